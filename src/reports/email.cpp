/*
 * Builds "mailto:" addresses, joins the recipients of a serial mail, stores mail templates as rows
 * of the table Einstellungen and fills variables in braces from a record. A template's subject and
 * text share one memo, which memowertBilden joins and memowertZerlegen splits, so both must keep
 * to the same escaping. Template keys are a prefix plus a five-digit number; saving and deleting
 * read the rows afresh inside their transaction before they choose a key. Variable names come from
 * variablenName in the selection, the filling and the check alike, so what is offered is also what
 * is found.
 */
#include "reports/email.h"

#include "core/mandant.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/field.h"
#include "platform/db/jetsql.h"
#include "platform/db/tabledef.h"
#include "platform/db/transaktion.h"
#include "platform/vb/konvertierung.h"

#include <QSet>

namespace berichte {

QString mailtoKodieren(const QString& text)
{
    QString t = text;
    // The order gives one CR LF for each kind of break. If a lone CR were handled first, "\r\n"
    // would turn into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\n', QStringLiteral("\r\n"));
    static const QByteArray frei = "-._~!$'()*,;:@";
    QString aus;
    // Works on UTF-8 bytes, not characters: "ü" is the two bytes C3 BC and becomes "%C3%BC", and a
    // space becomes "%20".
    for (const char c : t.toUtf8()) {
        const uchar b = uchar(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || frei.contains(c)) aus += QChar(b);
        else aus += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return aus;
}

QString mailtoAdresse(const QString& an, const QString& cc, const QString& bcc, const QString& betreff, const QString& text)
{
    QString teile;
    const std::pair<const char*, const QString*> liste[] = {{"CC", &cc}, {"BCC", &bcc}, {"Subject", &betreff}, {"Body", &text}};
    for (const auto& [name, wert] : liste)
        if (!wert->isEmpty()) teile += u'&' + QLatin1String(name) + u'=' + mailtoKodieren(*wert);
    // Every part was added with a leading "&", so only the first needs changing: subject "A" and
    // body "B" give "?Subject=A&Body=B".
    if (!teile.isEmpty()) teile[0] = u'?';
    return QStringLiteral("mailto:") + mailtoKodieren(an) + teile;
}

Empfaenger empfaengerFuer(const QString& adressfeld, Serienart art)
{
    Empfaenger e;
    // Einzeln and Keine both leave the address in the To field.
    if (art == Serienart::Cc) e.cc = adressfeld;
    else if (art == Serienart::Bcc) e.bcc = adressfeld;
    else e.an = adressfeld;
    return e;
}

QString serienAdressen(db::Recordset& rs, const QList<QByteArray>& lesezeichen, bool selektiv, const QString& trenner)
{
    QString liste;
    auto anfuegen = [&] {
        // The separator is written before the Null test: "a", Null, "b" with ";" give "a;;b". Null
        // rows before the first address add nothing, because the list is still empty.
        if (!liste.isEmpty()) liste += trenner;
        const QVariant a = rs.Fields(QStringLiteral("Email")).Value();
        if (!vb::IsNull(a)) liste += vb::CStr(a);
    };
    try {
        if (selektiv) {
            for (const QByteArray& b : lesezeichen) {
                if (b.isEmpty()) continue;
                try {
                    rs.setBookmark(b);
                } catch (const db::Fehler&) {
                    continue;   // a row that is gone is passed over
                }
                anfuegen();
            }
        } else if (!(rs.Bof() && rs.Eof())) {
            // This walks the caller's own record, not a copy, so its current row is past the end
            // afterwards.
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) anfuegen();
        }
    } catch (const db::Fehler&) {
        // A record without an "Email" field gives what was joined so far.
    }
    return liste;
}

Vorlagenfamilie vorlagenfamilie(int art)
{
    const QString familie = art == 6 ? QStringLiteral("Kunden") : QStringLiteral("SerienBrief");
    return {QStringLiteral("EMailVorlage") + familie, QStringLiteral("EMailZuletztBenutzt") + familie};
}

QString memowertBilden(const QString& betreff, const QString& text)
{
    QString b = betreff;
    b.replace(u'\\', QStringLiteral("\\\\"));
    b.replace(u'|', QStringLiteral("\\|"));
    return b + u'|' + text;
}

void memowertZerlegen(const QString& memo, QString& betreff, QString& text)
{
    betreff.clear();
    text.clear();
    int i = 0;
    for (; i < memo.size(); ++i) {
        const QChar c = memo[i];
        // A backslash counts as an escape only before a bar or another backslash. Before any other
        // character, or at the end of the memo, it is taken as it stands.
        if (c == u'\\' && i + 1 < memo.size() && (memo[i + 1] == u'|' || memo[i + 1] == u'\\')) {
            betreff += memo[++i];
        } else if (c == u'|') {
            break;
        } else {
            betreff += c;
        }
    }
    // Bars after the separating one belong to the text and need no escape. A memo without such a
    // bar is all subject. Trimming below means that blanks and line breaks at the edges of both
    // parts do not survive a round trip.
    if (i < memo.size()) text = memo.mid(i + 1);
    betreff = betreff.trimmed();
    text = text.trimmed();
}

namespace {

// The leading zeros make the text order of the keys the numeric order: 00002 sorts before 00010.
// Loading and renumbering rely on this.
QString vorlagenSchluessel(const QString& praefix, int nummer) { return praefix + QStringLiteral("%1").arg(nummer, 5, 10, QLatin1Char('0')); }

// The family's rows in key order as the file holds them; an engine error leaves.
QList<Vorlage> vorlagenLesen(db::Database& datenbank, const QString& praefix)
{
    QList<Vorlage> aus;
    db::Recordset rs = datenbank.OpenRecordset(QStringLiteral("SELECT * FROM Einstellungen WHERE Einstellung LIKE ") +
                                                   db::sql::literal(praefix + u'*') + QStringLiteral(" ORDER BY Einstellung"),
                                               db::dbOpenDynaset);
    for (; !rs.Eof(); rs.MoveNext()) {
        Vorlage v;
        v.schluessel = vb::CStr(rs(QStringLiteral("Einstellung")).Value());
        memowertZerlegen(vb::CStr(vb::Nz(rs(QStringLiteral("memowert")).Value())), v.betreff, v.text);
        v.name = vb::CStr(vb::Nz(rs(QStringLiteral("Wert")).Value()));
        aus << v;
    }
    rs.Close();
    return aus;
}

}  // namespace

QList<Vorlage> vorlagenLaden(db::Database& datenbank, const QString& praefix)
{
    try {
        return vorlagenLesen(datenbank, praefix);
    } catch (const vb::NummerFehler&) {
        // The list then offers no templates; the window shows no message for it.
        return {};
    }
}

bool vorlageSpeichern(db::Database& datenbank, const QString& praefix, const QString& name, const QString& betreff, const QString& text,
                      vb::NummerFehler* fehler)
{
    bool gelungen = true;
    // Later failures do not overwrite the first one, which is usually the cause the caller wants
    // to show.
    const auto merken = [&](const vb::NummerFehler& f) {
        if (gelungen && fehler) *fehler = f;
        gelungen = false;
    };
    try {
        // Counted and written under the write lock: no other workstation saves in between.
        db::Transaktion t;
        QSet<QString> belegt;
        for (const Vorlage& v : vorlagenLesen(datenbank, praefix)) belegt.insert(v.schluessel.toUpper());
        // Counting gives only the starting point, since the numbers may have gaps: with 00001 and
        // 00003 held the search starts at 3, finds it taken and uses 4. Upper case on both sides
        // keeps keys that differ only in case from passing as free.
        int nummer = int(belegt.size()) + 1;
        while (belegt.contains(vorlagenSchluessel(praefix, nummer).toUpper())) ++nummer;
        db::Recordset rs = datenbank.OpenRecordset(QStringLiteral("Einstellungen"), db::dbOpenTable);
        rs.AddNew();
        rs.Fields(QStringLiteral("Einstellung")).setValue(vorlagenSchluessel(praefix, nummer));
        // A failure in either value is noted and the row is still written, so a result of false
        // does not mean that nothing was saved. An error in opening, adding or updating skips the
        // commit instead.
        vb::weiterBeiFehler([&] { rs.Fields(QStringLiteral("Wert")).setValue(name); }, merken);
        vb::weiterBeiFehler([&] { rs.Fields(QStringLiteral("memowert")).setValue(memowertBilden(betreff, text)); }, merken);
        rs.Update();
        rs.Close();
        t.commit();
    } catch (const vb::NummerFehler& f) {
        merken(f);
    }
    return gelungen;
}

int vorlagenNamenGroesse(db::Database& datenbank)
{
    int n = 0;
    // The size stays 0 when the field cannot be read.
    vb::weiterBeiFehler([&] { n = datenbank.TableDefs().Item(QStringLiteral("Einstellungen")).Fields().Item(QStringLiteral("Wert")).Size(); });
    return n;
}

bool vorlageLoeschen(db::Database& datenbank, const QString& praefix, const Vorlage& gezeigt)
{
    try {
        db::Transaktion t;
        QList<Vorlage> rest = vorlagenLesen(datenbank, praefix);
        const auto wieGezeigt = [&](const Vorlage& v) { return v.name == gezeigt.name && v.betreff == gezeigt.betreff && v.text == gezeigt.text; };
        qsizetype weg = -1;
        // The shown key is tried first, so that among templates with equal content the selected
        // one goes. Only if that row has changed or moved does the second pass take the first
        // equal row in key order.
        for (qsizetype j = 0; j < rest.size() && weg < 0; ++j)
            if (rest[j].schluessel == gezeigt.schluessel && wieGezeigt(rest[j])) weg = j;
        for (qsizetype j = 0; j < rest.size() && weg < 0; ++j)
            if (wieGezeigt(rest[j])) weg = j;
        if (weg < 0) return false;
        datenbank.Execute(QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung = ") + db::sql::literal(rest[weg].schluessel),
                          db::dbFailOnError);
        rest.removeAt(weg);
        // In key order each new number is free when it is written.
        for (int j = 0; j < rest.size(); ++j) {
            // With 1, 2, 3 and 4 stored and 2 deleted, row 1 is left alone, 3 becomes 2 and then 4
            // becomes 3. Going upwards matters, as 4 can take 3 only after that key was given up.
            const QString neu = vorlagenSchluessel(praefix, j + 1);
            if (rest[j].schluessel == neu) continue;
            datenbank.Execute(QStringLiteral("UPDATE Einstellungen SET Einstellung = ") + db::sql::literal(neu) +
                                  QStringLiteral(" WHERE Einstellung = ") + db::sql::literal(rest[j].schluessel),
                              db::dbFailOnError);
        }
        t.commit();
        return true;
    } catch (const vb::NummerFehler&) {
        // The rows stay as they were; the list is reloaded all the same.
        return false;
    }
}

QString variablenName(const db::Field& feld)
{
    const QString name = feld.Name();
    // In a joined record the engine may already name a field with its table, as in
    // "OPVorgang.Mahnstufe"; a second prefix would spoil the name.
    if (name.contains(u'.')) return name;
    return feld.SourceTable() + u'.' + name;
}

QStringList variablenAuswahl(db::Recordset& rs)
{
    QStringList aus;
    const db::FieldCollection felder = rs.Fields();
    for (int i = 0; i < felder.Count(); ++i)
        if (!felder[i].SourceField().isEmpty()) aus << variablenName(felder[i]);
    return aus;
}

namespace {

QString ersetzen(const QString& text, const QString& suche, const QString& ersatz)
{
    QString aus;
    int ab = 0;
    for (;;) {
        const int i = text.indexOf(suche, ab, Qt::CaseInsensitive);
        if (i < 0) break;
        aus += text.mid(ab, i - ab) + ersatz;
        // The search goes on behind the match in the source text, so an inserted value that
        // contains the searched name is not replaced again and cannot cause an endless loop. The
        // searched text must not be empty, or the position would never advance.
        ab = i + suche.size();
    }
    return aus + text.mid(ab);
}

}  // namespace

QString VariablenErsetzen(const QString& text, db::Recordset& rs, bool mitDatensatz, const QDate& reportdatum)
{
    QString aus = text;
    if (mitDatensatz && !rs.isNothing()) {
        const db::FieldCollection felder = rs.Fields();
        for (int i = 0; i < felder.Count(); ++i) {
            const QString name = u'{' + variablenName(felder[i]) + u'}';
            // Tested first so that only the values of fields used in the text are read.
            if (!aus.contains(name, Qt::CaseInsensitive)) continue;
            try {
                const QVariant v = felder[i].Value();
                aus = ersetzen(aus, name, vb::IsNull(v) ? QString() : vb::CStr(v));
            } catch (const vb::NummerFehler&) {
                // No current row: the variable stays as typed.
            }
        }
    }
    // Runs last and without needing a record, so the date is also filled when there is no row, and
    // when a field's value brought the variable in.
    return ersetzen(aus, u'{' + kDatumsvariable + u'}', vb::CStr(QVariant(reportdatum)));
}

bool hatDatensatzvariablen(const QString& text, db::Recordset& rs)
{
    if (rs.isNothing()) return false;
    const db::FieldCollection felder = rs.Fields();
    // Only names are compared and no value is read, so this needs no current row. The report date
    // does not count as a record variable here.
    for (int i = 0; i < felder.Count(); ++i)
        if (text.contains(u'{' + variablenName(felder[i]) + u'}', Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace berichte

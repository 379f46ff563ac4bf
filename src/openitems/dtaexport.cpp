/*
 * Turns the rows of a payment list into records of a separate bank-transfer database. oeffnen
 * yields that database with its senders, pruefen counts what is wrong with the list, and
 * exportieren writes it; the export does not call the checks itself, so a caller that wants them
 * has to run pruefen first and look at erlaubt. zahlungAusZeile does the conversion of one row,
 * and passend decides in both the check and the export whether an account number or bank code fits
 * its field. Both walk a clone of the list.
 */
#include "openitems/dtaexport.h"

#include "core/helfer.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/db/workspace.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"

namespace openitems::dta {

namespace {

const QString kZeichensatz = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,&-+*%/$ÄÖÜß");
constexpr int kZweckLaenge = 27;

// Null becomes an empty text, so the callers can measure and trim a field without testing for Null
// first.
QString text(const QVariant& v) { return vb::IsNull(v) ? QString() : v.toString(); }

// Null or an empty text count as 0.
vb::Currency betrag(const QVariant& v)
{
    if (vb::IsNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) return {};
    return vb::CCur(v);
}

vb::Currency absolut(vb::Currency b) { return b < vb::Currency() ? -b : b; }

// Reads from the current row of rs. The name is decoded as Latin-1, so a UTF-8 literal with an
// umlaut would not match its field; the names passed in this namespace are plain ASCII.
QVariant feld(const db::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).Value(); }

// Capitals of the bank format; "ß" has no capital there and stays.
QString grossschreiben(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) r += c == QChar(0xDF) ? c : c.toUpper();
    return r;
}

}  // namespace

// The comparison is exact and case-sensitive: "RL" gives "Rücklage", while "rl" or " RL" gives the
// empty text.
QString hausVorgangText(const QString& code)
{
    static const std::pair<const char*, const char*> kTexte[] = {{"HG", "Hausgeld"},  {"RL", "Rücklage"},
                                                                 {"MI", "Miete"},     {"GM", "Garagenmiete"},
                                                                 {"NK", "Nebenkosten"}, {"HK", "Heizkosten"},
                                                                 {"AB", "Abrechnung"}};
    for (const auto& [c, t] : kTexte)
        if (code == QLatin1String(c)) return QString::fromUtf8(t);
    return {};
}

QString verwendungszweck(const QVariant& hausVorgang, const QVariant& vorgangsNr)
{
    // Capitals come first because the character set holds no small letters: unconverted ones would
    // all be dropped by the filter below. An unknown code leaves just the blank in front of the
    // item number.
    const QString roh = grossschreiben(hausVorgangText(text(hausVorgang)) + u' ' + text(vorgangsNr));
    QString zweck;
    for (QChar c : roh)
        if (kZeichensatz.contains(c)) zweck += c;
    // The cut comes after the filter, so dropped characters use up none of the 27 places. "RL"
    // with item "RL-2024/03" becomes "RÜCKLAGE RL-2024/03", 19 characters, and stays whole.
    return zweck.left(kZweckLaenge);
}

bool blzFehlerhaft(const QVariant& blz)
{
    if (vb::IsNull(blz)) return true;
    const QString s = blz.toString();
    if (s.trimmed().size() != 8) return true;
    return s.startsWith(u'0') || s.startsWith(u'9');
}

Zahlung zahlungAusZeile(const db::Recordset& zeile)
{
    // The sign of Rest alone decides the direction, and the amounts are then stored without it. A
    // Rest of 200.00 on a Betrag of 500.00 gives Art "L", ZahlungGesamt 200.00 and OPBetrag
    // 500.00; a Rest of -120.50 gives Art "G" and 120.50. A Rest of zero also takes the "G"
    // branch.
    Zahlung z;
    const vb::Currency rest = betrag(feld(zeile, "Rest"));
    if (rest > vb::Currency()) {
        z.Art = QStringLiteral("L");
        const QVariant art = feld(zeile, "Zahlungsart");
        // Null and blank are ruled out before the conversion to a number and count as not 2, which
        // leads to "05000".
        const bool abbuchung = !vb::IsNull(art) && !art.toString().trimmed().isEmpty() && vb::CLng(art) == 2;
        z.Textschluessel = abbuchung ? QStringLiteral("04000") : QStringLiteral("05000");
    } else {
        z.Art = QStringLiteral("G");
        z.Textschluessel = QStringLiteral("51000");
    }
    z.ZahlungGesamt = absolut(rest);
    z.OPBetrag = absolut(betrag(feld(zeile, "Betrag")));
    z.Name1 = text(feld(zeile, "BankEmpfaenger"));
    z.BLZ = text(feld(zeile, "BankBLZ"));
    z.KontoNr = text(feld(zeile, "BankKontoNr"));
    z.Verwendungszweck = verwendungszweck(feld(zeile, "OPHausVorgang"), feld(zeile, "VorgangsNr"));
    return z;
}

QString Pruefung::text() const
{
    QString t = QStringLiteral("Aktuell vorhandene Zahlungsvorgänge: ") + QString::number(anzahl) + u'\r' +
                QStringLiteral("Gesamtwert der Zahlungsvorgänge: ") + vb::Format(QVariant::fromValue(gesamt), Zahlenformate(0));
    const std::pair<int, const char*> zeilen[] = {{blzUnbekannt, "Fehlende oder falsche BLZ: "},
                                                  {ohneEmpfaenger, "Fehlende Empfängerangabe: "},
                                                  {ohneKonto, "Fehlende Kontonummer: "},
                                                  {blzFalsch, "Fehlerhafte BLZ: "},
                                                  {kontoZuLang, "Kontonummer zu lang: "},
                                                  {blzZuLang, "BLZ zu lang: "}};
    for (const auto& [zahl, kopf] : zeilen)
        if (zahl > 0) t += u'\r' + QString::fromUtf8(kopf) + QString::number(zahl);
    return t;
}

// Trailing blanks are removed only as far as the size demands: "123  " for size 4 comes back as
// "123 ". For size 10, "1234567890  " loses both blanks, while "12345678901" gives nullopt because
// its last character is a digit.
std::optional<QString> passend(const QString& wert, int groesse)
{
    if (groesse <= 0 || wert.size() <= groesse) return wert;
    qsizetype n = wert.size();
    while (n > groesse && wert.at(n - 1) == u' ') --n;
    if (n > groesse) return std::nullopt;
    return wert.left(n);
}

Pruefung pruefen(const db::Recordset& zahlungen, db::Database bank, bool blzPruefen, bool zahlungPruefen)
{
    Pruefung p;
    if (zahlungen.isNothing()) return p;
    // The sizes of the fields the payments go into; unknown (0) when the database is not open.
    int blzGroesse = 0, kontoGroesse = 0;
    if (!bank.isNothing()) {
        // If the table or a field cannot be read, the size not yet assigned stays 0, and passend
        // then accepts a value of any length.
        vb::weiterBeiFehler([&] {
            db::Recordset z = bank.OpenRecordset(QStringLiteral("Zahlungen"), db::dbOpenTable);
            blzGroesse = z.Fields(QStringLiteral("BLZ")).Size();
            kontoGroesse = z.Fields(QStringLiteral("KontoNr")).Size();
            z.Close();
        });
    }
    db::Recordset verzeichnis;
    // Seek needs a table-type recordset with its index set, hence dbOpenTable and setIndex. While
    // verzeichnis stays Nothing, the loop skips the directory test and blzUnbekannt stays 0.
    if (blzPruefen && !bank.isNothing()) {
        vb::weiterBeiFehler([&] {
            verzeichnis = bank.OpenRecordset(QStringLiteral("Bankverbindung"), db::dbOpenTable);
            verzeichnis.setIndex(QStringLiteral("PrimaryKey"));
        });
    }
    // The clone has a position of its own, so the walk does not move the caller's current row. It
    // has to be placed on the first row explicitly, which an empty list does not have; there Bof
    // and Eof are both true.
    db::Recordset rs = zahlungen.Clone();
    if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        ++p.anzahl;
        p.gesamt += betrag(feld(rs, "Rest"));
        const QVariant blz = feld(rs, "BankBLZ");
        if (!verzeichnis.isNothing()) {
            // Starts as not found for each row, so a bank code that is Null, or whose Seek does
            // not complete, is counted as unknown.
            bool gefunden = false;
            if (!vb::IsNull(blz)) {
                vb::weiterBeiFehler([&] {
                    verzeichnis.Seek(QStringLiteral("="), QVariantList{blz});
                    gefunden = !verzeichnis.NoMatch();
                });
            }
            if (!gefunden) ++p.blzUnbekannt;
        }
        if (zahlungPruefen) {
            if (text(feld(rs, "BankEmpfaenger")).trimmed().isEmpty()) ++p.ohneEmpfaenger;
            if (text(feld(rs, "BankKontoNr")).trimmed().isEmpty()) ++p.ohneKonto;
            // One row can raise several counts: with both checks on, a Null bank code adds to
            // blzUnbekannt and to blzFalsch. The counts are therefore numbers of findings, not of
            // rows.
            if (blzFehlerhaft(blz)) ++p.blzFalsch;
        }
        if (!passend(text(feld(rs, "BankKontoNr")), kontoGroesse)) ++p.kontoZuLang;
        if (!passend(text(blz), blzGroesse)) ++p.blzZuLang;
    }
    // The sum is formed before the comparison. An empty list has no findings and so is allowed
    // with anzahl 0; a caller that wants at least one payment must test anzahl.
    p.erlaubt = p.blzUnbekannt + p.ohneEmpfaenger + p.ohneKonto + p.blzFalsch + p.kontoZuLang + p.blzZuLang == 0;
    return p;
}

Bankdatenbank oeffnen(const QString& pfad, qint32 gewaehlterAbsender)
{
    Bankdatenbank b;
    // The prompt row goes in before any early return, so auswahl 0 refers to an existing row in
    // every outcome.
    b.absender.push_back({QStringLiteral("Bitte wählen Sie hier einen Absender zur Kontoauswahl aus"), -1});
    if (pfad.isEmpty()) {
        b.zustand = QStringLiteral("<noch nicht eingestellt>");
        return b;
    }
    if (!DateiVorhanden(pfad)) {
        b.zustand = QStringLiteral("<nicht vorhanden> ") + pfad;
        return b;
    }
    try {
        // The hand-over file lies in the program folder, or wherever the user keeps it, often a
        // folder the office shares: the payments go into that file itself, never into what a
        // link laid under its name points at.
        b.datenbank = db::workspace().EigeneDateiOeffnen(pfad, false, false);
    } catch (const vb::NummerFehler& f) {
        // A file of another program's format says so here, beside the number.
        b.zustand = QStringLiteral("<Fehler beim Öffnen: ") + QString::number(f.nummer) + QStringLiteral("> ") + f.beschreibung;
        return b;
    }
    try {
        db::Recordset rs = b.datenbank.OpenRecordset(QStringLiteral("SELECT * FROM Absender Order By AbsenderNr"),
                                                     db::dbOpenDynaset, db::dbReadOnly);
        // The senders are collected apart and handed over once all are read. When reading fails
        // midway, the list still holds just the prompt and auswahl stays 0, though datenbank
        // remains set.
        std::vector<Absender> liste;
        int auswahl = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint32 nr = vb::CLng(feld(rs, "AbsenderNr"));
            liste.push_back({QStringLiteral("Nr: ") + QString::number(nr) + u' ' + text(feld(rs, "Name1")) + QStringLiteral(" Bank: ") +
                                 text(feld(rs, "Bank")) + QStringLiteral(" Kto: ") + text(feld(rs, "KontoNr")),
                             nr});
            // The size after the insertion is the row's index in b.absender, because the prompt
            // takes index 0 there: the second sender read gives 2.
            if (nr == gewaehlterAbsender) auswahl = int(liste.size());
        }
        rs.Close();
        b.absender.insert(b.absender.end(), liste.begin(), liste.end());
        b.auswahl = auswahl;
        b.zustand = pfad;
    } catch (const vb::NummerFehler& f) {
        b.zustand = QStringLiteral("<Fehler beim Lesen der Absenderdaten: ") + QString::number(f.nummer) + u'>';
    }
    return b;
}

QString Exportfehler::meldung() const
{
    return kopf + QStringLiteral("\r\rFehler: ") + QString::number(nummer) + QStringLiteral("\rBeschreibung: ") + beschreibung;
}

std::optional<Exportfehler> exportieren(db::Database bank, const db::Recordset& zahlungen, qint32 absenderNr)
{
    QString kopf;
    // kopf is captured by reference, so the result carries the headline that was set last before
    // the error. A new step needs its headline assigned before its first engine call.
    const auto fehler = [&](const vb::NummerFehler& f) { return Exportfehler{kopf, f.nummer, f.beschreibung}; };
    db::Recordset z, v;
    try {
        kopf = QStringLiteral("Fehler beim Öffnen der Zahlungsdaten in QX-DTA!");
        if (bank.isNothing() || !bank.isOpen()) throw db::Fehler(3420);
        z = bank.OpenRecordset(QStringLiteral("Zahlungen"), db::dbOpenTable);
        kopf = QStringLiteral("Fehler beim Öffnen der Verwendungszweckdaten in QX-DTA!");
        v = bank.OpenRecordset(QStringLiteral("Verwendungszweck"), db::dbOpenTable);
    } catch (const vb::NummerFehler& f) {
        return fehler(f);
    }

    kopf = QStringLiteral("Fehler beim Durchführen der Transaktion in QX-DTA!");
    try {
        // The transaction lives inside the try block: on an error it is destroyed before the
        // handler runs, so the rollback is done by the time the caller gets the result.
        db::Transaktion t(db::workspace());
        const int nameGroesse = z.Fields(QStringLiteral("Name1")).Size();
        const int blzGroesse = z.Fields(QStringLiteral("BLZ")).Size();
        const int kontoGroesse = z.Fields(QStringLiteral("KontoNr")).Size();
        // Used for the recipient's name only. A size of 0 or less leaves the text whole, as in
        // passend.
        const auto kuerzen = [](const QString& s, int groesse) { return groesse > 0 ? s.left(groesse) : s; };
        if (!zahlungen.isNothing()) {
            db::Recordset rs = zahlungen.Clone();
            if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
            for (; !rs.Eof(); rs.MoveNext()) {
                const Zahlung w = zahlungAusZeile(rs);
                kopf = QStringLiteral("Fehler beim Hinzufügen der Zahlungsdaten in QX-DTA!");
                z.AddNew();
                z.Fields(QStringLiteral("AbsenderNr")).setValue(absenderNr);
                z.Fields(QStringLiteral("Art")).setValue(w.Art);
                z.Fields(QStringLiteral("Währung")).setValue(true);
                z.Fields(QStringLiteral("Name1")).setValue(kuerzen(w.Name1, nameGroesse));
                // A bank code or account number that does not fit is refused by the field (3163).
                z.Fields(QStringLiteral("BLZ")).setValue(passend(w.BLZ, blzGroesse).value_or(w.BLZ));
                z.Fields(QStringLiteral("KontoNr")).setValue(passend(w.KontoNr, kontoGroesse).value_or(w.KontoNr));
                z.Fields(QStringLiteral("Textschlüssel")).setValue(w.Textschluessel);
                z.Fields(QStringLiteral("ZahlungGesamt")).setValue(QVariant::fromValue(w.ZahlungGesamt));
                z.Fields(QStringLiteral("Verwendungszweck1")).setValue(w.Verwendungszweck);
                // The engine assigns this number on AddNew. It must be read before Update, after
                // which the new record is no longer the current one, and it ties the purpose line
                // below to its payment.
                const QVariant nr = z.Fields(QStringLiteral("ZahlungNr")).Value();
                kopf = QStringLiteral("Fehler beim Speichern der Zahlungsdaten in QX-DTA!");
                z.Update();
                kopf = QStringLiteral("Fehler beim Hinzufügen der Verwendungszweckdaten in QX-DTA!");
                v.AddNew();
                v.Fields(QStringLiteral("ZahlungNr")).setValue(nr);
                v.Fields(QStringLiteral("ZeilenNr")).setValue(1);
                v.Fields(QStringLiteral("Verwendungszweck")).setValue(w.Verwendungszweck);
                v.Fields(QStringLiteral("OPBetrag")).setValue(QVariant::fromValue(w.OPBetrag));
                v.Fields(QStringLiteral("Zahlungsbetrag")).setValue(QVariant::fromValue(w.ZahlungGesamt));
                kopf = QStringLiteral("Fehler beim Speichern der Verwendungszweckdaten in QX-DTA!");
                v.Update();
            }
        }
        // The loop leaves the headline of the last purpose line behind; without this reset a
        // failing commit would be reported as a failure to save that line.
        kopf = QStringLiteral("Fehler beim Durchführen der Transaktion in QX-DTA!");
        t.commit();
    } catch (const vb::NummerFehler& f) {
        // The guard has rolled back every row of this export.
        return fehler(f);
    }
    return std::nullopt;
}

// The parts are simply joined, so ProgrammVerzeichnis has to end in a path separator for the
// result to lie inside that folder.
QString vorgabePfad() { return programm().ProgrammVerzeichnis + QStringLiteral("QXDTA.MDB"); }

}  // namespace openitems::dta

/*
 * Helpers that lists and forms call to look something up: some hand over to a service registered
 * in gridkit::dienste() and do nothing while it is unset, others fill a combo or a column's value
 * list. The type-ahead exists twice, over a recordset and over rows reached through a callback,
 * with the same rules for both. Its only memory between key strokes is the caller's `Text`, so the
 * caller must pass the same string each time. Database errors are not passed on as such: a failed
 * search counts as no match, and a failed read leaves the caller with what was there or an empty
 * list.
 */
#include "gridkit/nachschlagen.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <QComboBox>
#include <algorithm>

namespace {

// "[Feld]" or "Tabelle.[Feld]".
QString feldInKlammern(const QString& feld)
{
    // Only the first dot splits: "Konten.Name" becomes "Konten.[Name]", and "Name" becomes
    // "[Name]".
    const int p = feld.indexOf(QLatin1Char('.'));
    if (p < 0) return QLatin1Char('[') + feld + QLatin1Char(']');
    return feld.left(p) + QStringLiteral(".[") + feld.mid(p + 1) + QLatin1Char(']');
}

// A criterion the database rejects gives false like a search without a hit, so callers need only
// one way back.
bool finden(db::Recordset& rs, const QString& kriterium, bool weiter)
{
    try {
        if (weiter) rs.FindNext(kriterium);
        else rs.FindFirst(kriterium);
        return !rs.NoMatch();
    } catch (const vb::NummerFehler&) {
        return false;
    }
}

} // namespace

void KontoblattOeffnen(const QString& KontoNr, bool QXVerbindung, int Jahr, bool OP)
{
    if (KontoNr.isEmpty()) return;
    ui::Sanduhr sanduhr;
    if (const auto& f = gridkit::dienste().kontoblatt) f(KontoNr, QXVerbindung, Jahr, OP);
}

void DiagrammtypenFuellen(QComboBox* Combo)
{
    if (!Combo) return;
    // The order is the meaning: "3D Bar" is index 0 and "3D XYZ" index 26. Entries are appended
    // without clearing, so the indices hold only if the combo was empty before.
    static const char* const typen[] = {
        "3D Bar", "2D Bar", "3D Line", "2D Line", "3D Area", "2D Area", "3D Step", "2D Step", "3D Combination",
        "2D Combination", "3D Horizontal Bar", "2D Horizontal Bar", "3D Clustered Bar", "3D Pie", "2D Pie",
        "2D Doughnut", "2D XY", "2D Polar", "2D Radar", "2D Bubble", "2D Hi-Lo", "2D Gantt", "3D Gantt",
        "3D Surface", "2D Contour", "3D Scatter", "3D XYZ"};
    for (const char* t : typen) Combo->addItem(QString::fromLatin1(t));
}

void SpeicherfeldWaehlen(const db::Recordset& Rs, QString& Speicherfeld)
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup || Rs.isNothing()) return;
    // Two entries precede the fields, "none" and an empty one, hence the offset of 2 when the
    // current field is marked below.
    QStringList eintraege{QStringLiteral("Kein Speicherfeld benutzen"), QString()};
    QStringList namen;
    try {
        const auto felder = Rs.Fields();
        for (int i = 0; i < felder.Count(); ++i) namen << felder.Item(i).Name();
    } catch (const vb::NummerFehler&) {
        return;
    }
    eintraege << namen;
    const QString haken = QStringLiteral(";;;1");
    if (Speicherfeld.isEmpty()) eintraege[0] += haken;
    else
        for (int i = 0; i < namen.size(); ++i)
            if (namen[i] == Speicherfeld) eintraege[i + 2] += haken;
    // The result counts from 1: the second field is eintraege[3], comes back as 4 and is read as
    // namen[1]. Any other result, such as 2 for the empty entry, leaves the storage field as it
    // was.
    const int r = popup(eintraege, false, nullptr, QStringLiteral("Speicherfeld"), 0, 0, -1);
    if (r == 1) Speicherfeld.clear();
    else if (r >= 3 && r - 3 < namen.size()) Speicherfeld = namen[r - 3];
}

void Buchstabensuche(int KeyAscii, QString& Text, db::Recordset& Rs, const QString& Feld)
{
    if (Rs.isNothing() || Feld.isEmpty()) return;
    try {
        if (Rs.Bof() && Rs.Eof()) return;
    } catch (const vb::NummerFehler&) {
        return;
    }
    ui::Sanduhr sanduhr;
    QByteArray vorher;
    // A bookmark exists only on a row; without one, `vorher` stays empty and zurueck() only clears
    // the buffer.
    vb::weiterBeiFehler([&] {
        if (!Rs.Eof() && !Rs.Bof()) vorher = Rs.Bookmark();
    });
    auto zurueck = [&] {
        vb::weiterBeiFehler([&] {
            if (!vorher.isEmpty()) Rs.setBookmark(vorher);
        });
        Text.clear();
    };
    const QString zeichen = QString(QChar(char16_t(KeyAscii)));
    if (!programm().ProgrammOptionen.ErweiterteBuchstabensuche) {
        // The apostrophe is doubled to stay inside the SQL literal: typing ' on the field Name
        // gives LEFT([Name],1) = ''''.
        const QString kriterium = QStringLiteral("LEFT(") + feldInKlammern(Feld) + QStringLiteral(",1) = '") +
                                  gridkit::apostropheVerdoppelt(zeichen) + QLatin1Char('\'');
        bool gefunden;
        // A different letter starts at the first row; the same one again goes on from the current
        // row and wraps to the top after the last hit.
        if (Text != zeichen) {
            Text = zeichen;
            gefunden = finden(Rs, kriterium, false);
        } else {
            gefunden = finden(Rs, kriterium, true);
            if (!gefunden) gefunden = finden(Rs, kriterium, false);
        }
        if (!gefunden) zurueck();
        return;
    }
    // The longer prefix is searched from the top and kept only on a hit. With "Me" in the buffer,
    // "i" looks for "Mei"; if no row has it, the buffer is emptied and the next letter starts
    // afresh.
    const QString praefix = Text + zeichen;
    const QString kriterium =
        feldInKlammern(Feld) + QStringLiteral(" LIKE '") + gridkit::likeText(praefix) + QStringLiteral("*'");
    if (finden(Rs, kriterium, false)) Text = praefix;
    else zurueck();
}

qint64 Buchstabensuche(int KeyAscii, QString& Text, qint64 anzahl, qint64 aktuell, const std::function<QString(qint64)>& text)
{
    const QString zeichen = QString(QChar(char16_t(KeyAscii)));
    // as the recordset's search compares: without case
    auto erste = [&](const QString& praefix, qint64 ab) {
        // With no current row (-1) the caller's aktuell + 1 gives 0, so the search begins at the
        // first row.
        for (qint64 z = std::max<qint64>(ab, 0); z < anzahl; ++z)
            if (text(z).startsWith(praefix, Qt::CaseInsensitive)) return z;
        return qint64(-1);
    };
    qint64 gefunden;
    if (!programm().ProgrammOptionen.ErweiterteBuchstabensuche) {
        if (Text != zeichen) {
            Text = zeichen;
            gefunden = erste(zeichen, 0);
        } else {
            // the same letter again: its next row, then from the top
            gefunden = erste(zeichen, aktuell + 1);
            // The second pass includes the current row, so a sole match is found again instead of
            // giving -1.
            if (gefunden < 0) gefunden = erste(zeichen, 0);
        }
    } else {
        const QString praefix = Text + zeichen;
        gefunden = erste(praefix, 0);
        if (gefunden >= 0) Text = praefix;
    }
    if (gefunden < 0) Text.clear();
    return gefunden;
}

QString Suchtext(const QVariant& Wert)
{
    if (!Wert.isValid()) return QString();
    try {
        return vb::CStr(Wert);
    } catch (const vb::NummerFehler&) {
        return Wert.toString();
    }
}

void BriefvorlagenWerte(QStringList& Werte, const QString& Feldname)
{
    // Element 0 is set before the query, so callers can count from 1 even if it fails.
    Werte = QStringList{QString()};
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT DISTINCT ") + Feldname + QStringLiteral(" FROM Briefvorlagen WHERE Trim(") + Feldname +
                QStringLiteral(") <> ''"),
            db::dbOpenDynaset);
        while (!rs.Eof()) {
            Werte << rs.Fields(0).Value().toString();
            rs.MoveNext();
        }
        rs.Close();
    });
}

void BriefvorlagenListeFuellen(ui::Column* Spalte, const QString& Feldname)
{
    if (!Spalte) return;
    QStringList werte;
    BriefvorlagenWerte(werte, Feldname);
    Spalte->ValueItems.Clear();
    Spalte->ValueItems.Presentation = 3;
    // Starts at 1 to leave out the empty element 0; stored value and shown text are the same.
    for (int i = 1; i < werte.size(); ++i) Spalte->ValueItems.Add(werte[i], werte[i]);
}

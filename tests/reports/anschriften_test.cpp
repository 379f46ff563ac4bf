// Every shipped report file that prints an address prints all five of its lines, and no line of
// it lies under another text of its band.
#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/print/reportdatei.h"
#include "support/pfade.h"

namespace {

// The files that print an address, and whose address each prints ("" for the fields of the
// report's own rows).
const QMap<QString, QStringList> kAnschriften = {
    {QStringLiteral("AbrgEigentümer1.LST"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("AbrgMehrhausEigentümer1.LST"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("AbrgMieter1.LST"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("AbrgRücklagen1.LST"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("BelegdruckJournal1.LST"), {QStringLiteral("Mandant")}},
    {QStringLiteral("BriefErhöhung1.CRD"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("GebäudeBrief1.CRD"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("Konto1.LST"), {QStringLiteral("Mandant")}},
    {QStringLiteral("Mandant1.CRD"), {QStringLiteral("Mandant")}},
    {QStringLiteral("OPAdr1.CRD"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("OPAdr1.LBL"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("OPAdr1.LST"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("OPBrf1.CRD"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("OPMahn1.LST"), {QString()}},
    {QStringLiteral("OPVorg1.CRD"), {QStringLiteral("Personenkonten")}},
    {QStringLiteral("QXBuchBelegdruckJournal1.LST"), {QStringLiteral("Mandant")}},
    {QStringLiteral("QXKasseBelegdruckJournal1.LST"), {QStringLiteral("Mandant")}},
    {QStringLiteral("WohnungBrief1.CRD"), {QStringLiteral("Personenkonten")}},
};

// Splits the name of an address field into its owner and its line number.
// "Personenkonten.Adresse3" gives captured(1) "Personenkonten" and captured(2) "3"; a bare
// "Adresse3" gives an empty owner, which is the "" of the table above. The match is anchored at
// both ends and takes one digit, so "Adresse10" is no address line.
const QRegularExpression& adressfeld()
{
    static const QRegularExpression re(QStringLiteral("^(?:(.+)\\.)?Adresse(\\d)$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

TEST(Anschriften, EveryReportThatPrintsAnAddressPrintsItsFiveLines)
{
    const QDir ordner(testpfade::quelle(u"/data/Reports"));
    QMap<QString, QStringList> gefunden;
    int dateien = 0;
    for (const QString& datei : ordner.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(datei.toStdString());
        const auto def = druck::reportDateiLesen(ordner.filePath(datei));
        // ASSERT leaves the test here, because def is dereferenced from now on.
        ASSERT_TRUE(def);
        ++dateien;
        QMap<QString, QSet<int>> zeilen;   // owner -> the address lines the file binds
        for (const QString& name : def->benutzteNamen())
            if (const auto m = adressfeld().match(name); m.hasMatch()) zeilen[m.captured(1)].insert(m.captured(2).toInt());
        for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it) {
            EXPECT_EQ(*it, (QSet<int>{1, 2, 3, 4, 5})) << "Anschrift von \"" << it.key().toStdString() << "\"";
            gefunden[datei] << it.key();
        }

        // A line of an address is never printed under or over another text of its band.
        for (const druck::Band* band : {&def->briefkopf, &def->seitenkopf, &def->seitenfuss, &def->tabellenfuss, &def->karte, &def->etikett})
            for (const druck::Objekt& a : band->objekte) {
                // Only a text that holds an address placeholder can be the first of a pair; the
                // second may be a text or an RTF object.
                if (a.art != druck::Objekt::Text) continue;
                bool anschrift = false;
                for (const QString& n : druck::platzhalterNamen(a.inhalt)) anschrift = anschrift || adressfeld().match(n).hasMatch();
                if (!anschrift) continue;
                for (const druck::Objekt& b : band->objekte) {
                    // An object is told from itself by its address, which works because both loops
                    // go by reference through the same list.
                    if (&b == &a || (b.art != druck::Objekt::Text && b.art != druck::Objekt::Rtf)) continue;
                    const QRectF schnitt = a.rechteck.intersected(b.rechteck);
                    // Boxes that only touch have no common area: one that ends at y = 15 and one
                    // that starts there pass. Both sides of the overlap must exceed the tolerance,
                    // so rounding in the coordinates doesn't count as overlap.
                    EXPECT_FALSE(schnitt.width() > 1e-6 && schnitt.height() > 1e-6) << a.inhalt.toStdString() << " und " << b.inhalt.toStdString();
                }
            }
    }
    EXPECT_GT(dateien, 50);
    // Compares in both directions: a file that newly prints an address fails until it is entered
    // in the table, and so does a listed file that no longer prints one.
    EXPECT_EQ(gefunden, kAnschriften);
}

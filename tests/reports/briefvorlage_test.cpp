// The letter merge on rows of the sample client, and a merged letter through the engine.
#include <QFile>
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "platform/richtext/rtf.h"
#include "reports/briefvorlage.h"
#include "reports/reportausgabe.h"

using namespace berichte;
using namespace druck;

namespace {

// The text for %1 stands between \b and \b0 in a single paragraph. This lets the tests see whether
// data broke out of its place: a control word taken from a value would end the bold or open
// another paragraph.
const QString kRtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\b %1\\b0\\par}");

class Briefvorlage : public BerichtTest {
protected:
    db::Recordset zeile(const QString& sql) { return datenbank().OpenRecordset(sql, db::dbOpenDynaset); }
    // Takes the template by value because BriefvorlageFuellen replaces the placeholders in the
    // string it is given; the caller's template stays as it was. The recordset is opened anew on
    // each call, so it sees the updates made before.
    QString gefuellt(QString vorlage, const QString& sql)
    {
        db::Recordset rs = zeile(sql);
        BriefvorlageFuellen(vorlage, rs);
        return vorlage;
    }
};

}  // namespace

TEST_F(Briefvorlage, PlaceholdersByTableAndFoldedFieldName)
{
    // Both tables have a Suchname, so the result holds two fields of that name, and only the table
    // in front of the placeholder's point can tell them apart.
    const QString wohnung = QStringLiteral("SELECT Wohnung.*, Objekt.Suchname, Objekt.Hausmeister FROM Wohnung INNER JOIN Objekt ON "
                                           "Wohnung.ObjektNr = Objekt.Nr WHERE Wohnung.Nr = 1");
    struct Fall {
        QString vorlage, erwartet;
    };
    // Fields are found without regard to case and with umlauts written out: "wohnflaeche" finds
    // Wohnfläche, while a placeholder spelled with the umlaut itself stays in the text. A Null
    // leaves nothing behind, as the "<" shows. A placeholder whose field or table the row doesn't
    // have stays as it is, so it can be seen in the letter.
    const QList<Fall> faelle{
        {QStringLiteral("ohne Platzhalter"), QStringLiteral("ohne Platzhalter")},
        {QStringLiteral("[wohnung.wohnflaeche] m² / [WOHNUNG.WohnFläche]"), QStringLiteral("68,5 m² / [WOHNUNG.WohnFläche]")},
        {QStringLiteral("[Wohnung.Ruecklagenanteil]|[Wohnung.Ruecklagenanteil]"), QStringLiteral("95|95")},
        {QStringLiteral("[Objekt.Suchname] und [Wohnung.Suchname]"), QStringLiteral("Lindenstraße 12 und EG links")},
        {QStringLiteral("[Wohnung.Bemerkung]<"), QStringLiteral("<")},
        {QStringLiteral("[Wohnung.GibtEsNicht] [Personenkonten.Suchname]"), QStringLiteral("[Wohnung.GibtEsNicht] [Personenkonten.Suchname]")},
    };
    // Has to run before the loop, whose queries read these values. SQL takes the number with a
    // point, 68.5; the letter shows it with a comma, 68,5.
    datenbank().Execute(QStringLiteral("UPDATE Wohnung SET [Wohnfläche] = 68.5, [Rücklagenanteil] = 95, Bemerkung = Null, Suchname = 'EG links' WHERE Nr = 1"));
    for (const Fall& f : faelle) EXPECT_EQ(gefuellt(f.vorlage, wohnung), f.erwartet) << f.vorlage.toStdString();
}

TEST_F(Briefvorlage, ValuesGoIntoRtfEscaped)
{
    // The values hold what could upset RTF or the merge: umlauts, braces, a backslash in front of
    // real control words, a line break, and a placeholder that names another field of the same
    // row.
    datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = 'Müller & Söhne {GmbH}', Adresse1 = 'c:\\par\\b0}', "
                                       "Bemerkung = 'Zeile 1' & Chr(13) & Chr(10) & 'Zeile [Personenkonten.Adresse1]' WHERE OPKontoNr = '00001'"));
    const QString sql = QStringLiteral("SELECT * FROM Personenkonten WHERE OPKontoNr = '00001'");
    const QString brief = gefuellt(kRtf.arg(QStringLiteral("[Personenkonten.Suchname] [Personenkonten.Adresse1] [Personenkonten.Bemerkung]")), sql);
    // In code page 1252, which the template declares, ü is FC and ö is F6. The braces get a
    // backslash and so remain text instead of opening a group.
    EXPECT_TRUE(brief.contains(QStringLiteral("M\\'fcller & S\\'f6hne \\{GmbH\\}"))) << brief.toStdString();
    // The document stays whole: one paragraph per memo line, no control word from the data.
    const rtf::Dokument d = rtf::lesen(brief);
    // Two paragraphs come from the one line break in Bemerkung; the "\par" inside Adresse1 must
    // not add a third. ASSERT, because the paragraphs are accessed by index below.
    ASSERT_EQ(d.absaetze.size(), 2);
    EXPECT_EQ(d.absaetze[0].text(), QStringLiteral("Müller & Söhne {GmbH} c:\\par\\b0} Zeile 1"));
    // A placeholder inside a value is not filled from the row: the merge goes on behind it.
    EXPECT_EQ(d.absaetze[1].text(), QStringLiteral("Zeile [Personenkonten.Adresse1]"));
    // The "\b0" in Adresse1 would switch the bold off in the middle of the paragraph if it took
    // effect as a control word.
    for (const rtf::Lauf& l : d.absaetze[0].laeufe) EXPECT_TRUE(l.format.fett);
    // A memo in a plain text template: its lines become paragraphs as the letter expects.
    datenbank().Execute(QStringLiteral("UPDATE Briefvorlagen SET [Text] = 'a' & Chr(13) & Chr(10) & 'b' WHERE Nr = 1"));
    // This template has no RTF header, yet the line break of the value still becomes "\par"
    // followed by the break itself.
    EXPECT_EQ(gefuellt(QStringLiteral("[Briefvorlagen.Text]"), QStringLiteral("SELECT * FROM Briefvorlagen WHERE Nr = 1")),
              QStringLiteral("a\\par\r\nb"));
}

TEST_F(Briefvorlage, MergedLetterPrints)
{
    // Sends the output to the fixture's job, from which the finished document is read back below.
    setDruckJob(&job);
    datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = 'Müller & Söhne {GmbH}' WHERE OPKontoNr IN ('00001', '00002')"));
    // A card with a single text field. Its placeholder is where the merged letter appears, so the
    // text found at the end has gone through both the merge and the print engine.
    const QString report = ordner.write(QStringLiteral("Brief1.CRD"),
                                        "[Report]\nArt=Karte\n[Karte]\nText=0 0 170 40 | umbruch | {OPBriefVorlage.RTFText}\n");
    auto& dp = DruckParameter();
    dp.Reportdatei = report;
    dp.Projektart = LL_PROJECT_CARD;
    dp.Ausgabeziel = ZielVorschau;
    dp.MitBriefvorlage = true;
    // The letter template reaches the engine through DruckParameter() alone; unlike the report
    // file and the output target, it isn't among the arguments of ReportAusgeben.
    dp.Briefvorlage = kRtf.arg(QStringLiteral("An [Personenkonten.Suchname], Konto [Personenkonten.OPKontoNr]"));
    db::Recordset rs = zeile(QStringLiteral("SELECT * FROM Personenkonten WHERE OPKontoNr IN ('00001', '00002') ORDER BY OPKontoNr"));
    ReportVariablen v{ReportVariable{}};
    ASSERT_EQ(ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien, nullptr,
                             nullptr, QString()),
              Ausgabeergebnis::Abgeschlossen);
    const QString text = dokumentText(job.letztesDokument());
    // "Konto 0000" is the common start of 00001 and 00002, so the count of 2 stands for one letter
    // per row.
    EXPECT_EQ(text.count(QStringLiteral("An Müller & Söhne {GmbH}, Konto 0000")), 2) << text.toStdString();
    // Shows that the second letter was filled from its own row, and not printed again with the
    // values of the first.
    EXPECT_TRUE(text.contains(QStringLiteral("Konto 00002"))) << text.toStdString();
}

// Amounts go in with two places and the thousands point, whatever the stored value's places; the
// stored value stays. Other numbers keep their plain form.
TEST_F(Briefvorlage, AmountsGoInWithTwoPlaces)
{
    // One stored place against two printed ones: 807.3 has to become 807,30, while the area in the
    // same row keeps its single place as 68,4.
    datenbank().Execute(QStringLiteral("UPDATE Wohnung SET ErhöhungGeplant = 807.3, [Wohnfläche] = 68.4 WHERE Nr = 1"));
    datenbank().Execute(QStringLiteral("UPDATE Wohnung SET ErhöhungGeplant = 1250 WHERE Nr = 2"));
    datenbank().Execute(QStringLiteral("UPDATE Wohnung SET ErhöhungGeplant = Null WHERE Nr = 3"));
    // The second row needs both the thousands point and the added places, 1250 becoming 1.250,00.
    // The third has Null, which gives an empty text and not 0,00, so only the blank and the sign
    // after it remain.
    const struct {
        int wohnung;
        const char* vorlage;
        const char* erwartet;
    } faelle[] = {
        {1, "[Wohnung.ErhoehungGeplant] € für [Wohnung.Wohnflaeche] m²", "807,30 € für 68,4 m²"},
        {2, "[Wohnung.ErhoehungGeplant] €", "1.250,00 €"},
        {3, "[Wohnung.ErhoehungGeplant] €", " €"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(gefuellt(QString::fromUtf8(f.vorlage), QStringLiteral("SELECT * FROM Wohnung WHERE Nr = %1").arg(f.wohnung)),
                  QString::fromUtf8(f.erwartet))
            << f.vorlage;
    // Reads the field back after the merge: the two places belong to the letter's text and are not
    // written to the table.
    EXPECT_DOUBLE_EQ(datenbank().OpenRecordset(QStringLiteral("SELECT ErhöhungGeplant FROM Wohnung WHERE Nr = 1"), db::dbOpenSnapshot)
                         .Fields(0).Value().toDouble(),
                     807.3);
    // The rent index of a flat and of a building is an amount per m² kept in a number field.
    datenbank().Execute(QStringLiteral("UPDATE Wohnung SET Mietspiegel = 7.5 WHERE Nr = 1"));
    datenbank().Execute(QStringLiteral("UPDATE Objekt SET Mietspiegel = 8 WHERE Nr = 1"));
    // Wohnfläche, also a number, keeps its plain form above, so the type of the field alone
    // doesn't decide: 7.5 becomes 7,50 here.
    EXPECT_EQ(gefuellt(QStringLiteral("[Wohnung.Mietspiegel] EUR/m²"), QStringLiteral("SELECT * FROM Wohnung WHERE Nr = 1")),
              QStringLiteral("7,50 EUR/m²"));
    EXPECT_EQ(gefuellt(QStringLiteral("[Objekt.Mietspiegel] EUR/m²"), QStringLiteral("SELECT * FROM Objekt WHERE Nr = 1")),
              QStringLiteral("8,00 EUR/m²"));
    // A money field of the row: an open item's amount.
    datenbank().Execute(QStringLiteral("UPDATE OPVorgang SET Betrag = 1086.1 WHERE OPKontoNr = '00008' AND VorgangsNr = 'HG-2026/03'"));
    // Needs thousands point and second place together: 1086.1 becomes 1.086,10.
    EXPECT_EQ(gefuellt(QStringLiteral("[OPVorgang.Betrag]"),
                       QStringLiteral("SELECT * FROM OPVorgang WHERE OPKontoNr = '00008' AND VorgangsNr = 'HG-2026/03'")),
              QStringLiteral("1.086,10"));
}

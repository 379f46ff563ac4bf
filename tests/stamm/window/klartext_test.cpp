// Stored text that looks like markup, shown by the master data window: as typed, on every road.
#include "maskenfixture.h"

#include "platform/ui/tdbgrid.h"
#include "support/markupfalle.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>

// A name and an account's Bezeichnung holding markup, saved by F9: the record's name, the list's
// cell and the cell's tip show them as typed, and no picture named in them is opened.
TEST_F(StammMaskeTest, StoredMarkupIsShownAsTextInTheRecordTheListAndItsTip)
{
    markupfalle::Falle falle;
    ASSERT_TRUE(falle.bereit());
    struct Fall {
        int art;
        const char* schluessel;
        const char* feld;
        QString text;
    };
    const QString bank = markupfalle::Falle::bild(falle.pfeife(), QStringLiteral("Bank"));
    const Fall faelle[] = {
        {stamm::ArtPersonenkonten, "10002", "Suchname", markupfalle::Falle::bild(falle.pfeife(), QStringLiteral("Hausverwaltung S"))},
        {stamm::ArtKonten, "1200", "Bezeichnung", bank},
        {stamm::ArtKonten, "1200", "Bezeichnung", QStringLiteral("<b>FETT</b>")},
        // the endless link only once the pipe has shown that nothing is opened
        {stamm::ArtKonten, "1200", "Bezeichnung", markupfalle::Falle::bild(falle.endlos(), QStringLiteral("Bank"))},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        StammMaske m(f.art);
        zeigen(m);
        m.liste()->setFocus();
        m.zeileSetzen(zeileVon(m, QString::fromLatin1(f.schluessel)));
        QTest::keyClick(m.liste(), Qt::Key_Return);
        ASSERT_TRUE(m.eingabemodus());
        tippen(eingabe(m, f.feld), f.text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        const QString tabelle = f.art == stamm::ArtKonten ? QStringLiteral("Konten WHERE KontoNr") : QStringLiteral("Personenkonten WHERE OPKontoNr");
        EXPECT_EQ(wert(QStringLiteral("SELECT %1 FROM %2 = '%3'").arg(QString::fromLatin1(f.feld), tabelle, QString::fromLatin1(f.schluessel))).toString(), f.text);

        auto* name = m.findChild<QLabel*>(QStringLiteral("SSDBData1"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(markupfalle::zeigtWoertlich(name, f.text)) << markupfalle::gemalt(name).join(u'|').toStdString();
        QTableView* v = m.liste()->ansicht();
        int spalte = -1;
        for (int s = 0; s < v->model()->columnCount(); ++s)
            if (v->model()->headerData(s, Qt::Horizontal).toString() == QString::fromLatin1(f.feld)) spalte = s;
        ASSERT_GE(spalte, 0);
        const QModelIndex zelle = v->model()->index(m.aktuelleZeile(), spalte);
        ASSERT_EQ(zelle.data().toString(), f.text);
        // widened by the user, the cell shows its text whole
        v->setColumnWidth(spalte, v->fontMetrics().horizontalAdvance(f.text) + 30);
        v->scrollTo(zelle);
        EXPECT_TRUE(markupfalle::zeigtWoertlich(v->viewport(), f.text)) << markupfalle::gemalt(v->viewport()).join(u'|').toStdString();
        // narrowed by the user, the cell shows its text whole as its tip
        v->setColumnWidth(spalte, 40);
        const QPoint mitte = v->visualRect(zelle).center();
        QToolTip::hideText();
        QHelpEvent tip(QEvent::ToolTip, mitte, v->viewport()->mapToGlobal(mitte));
        QApplication::sendEvent(v->viewport(), &tip);
        QLabel* tipp = markupfalle::tippLabel();
        ASSERT_NE(tipp, nullptr);
        EXPECT_TRUE(markupfalle::zeigtWoertlich(tipp, f.text));
        QToolTip::hideText();
        if (f.art == stamm::ArtPersonenkonten) foto(m, QStringLiteral("markup_adressen"));
        ASSERT_EQ(falle.geoeffnet(), 0) << "das Bild im Text wurde geöffnet";
    }
}

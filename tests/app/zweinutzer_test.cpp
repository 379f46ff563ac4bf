// Two workstations on one client (two connections to the sample client file), through the
// windows that write a changed field at once: the other workstation acts between this window's
// reading of a row and the user's change. Only what the user changed is written, and only to the
// row the window shows; a row changed there in the same field, moved or deleted is not written,
// without a message, and the window then shows it as stored.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "abrechnung/window/abrgpositionen.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "support/testfolder.h"
#include "support/verwaist.h"
#include "verbrauch/window/verbrauchsstellenfenster.h"

using abrechnung::AbrgPositionen;
using verbrauch::Verbrauchsstellen;

namespace {

// Both workstations on a fresh copy of the sample client.
struct Arbeitsplaetze {
    TestFolder ordner;
    db::Database dort;
    bool offen = false;
    explicit Arbeitsplaetze(int modus)
    {
        kernZuruecksetzen();
        offen = beispielmandantOeffnen(ordner);
        programm().SatzsperreModus = modus;
        if (offen) dort = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    }
    ~Arbeitsplaetze()
    {
        if (dort) dort.Close();
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        kernZuruecksetzen();
    }
};

// The rows a statement reads, each as its fields joined by "|", the rows by " / ".
QString gespeichert(const QString& sql)
{
    QStringList zeilen;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.Fields().Count(); ++i) f << rs.Fields(i).Value().toString();
        zeilen << f.join(u'|');
    }
    return zeilen.join(QStringLiteral(" / "));
}

void zeigen(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

void zeileKlicken(QTableWidget* t, int zeile, int spalte)
{
    t->scrollToItem(t->item(zeile, spalte));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(zeile, spalte)).center());
}

int zeileMit(const QTableWidget* t, int spalte, const QString& text)
{
    for (int z = 0; z < t->rowCount(); ++z)
        if (t->item(z, spalte) && t->item(z, spalte)->text() == text) return z;
    return -1;
}

void anhaengen(QLineEdit* e, const QString& text)
{
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

// The consumption points window on "Stromzähler Keller" (Nr 5); the other workstation acts; the
// user appends "2" to the name and leaves the input. What the window then shows: the name input
// and the list's names.
QString punktUmbenennen(db::Database& dort, const std::function<void(db::Database&)>& anderer)
{
    Verbrauchsstellen f;
    f.Daten(QFont(), false, 0);
    f.resize(900, 600);
    zeigen(f);
    const int z = zeileMit(f.liste(), 0, QStringLiteral("Stromzähler Keller"));
    EXPECT_GE(z, 0);
    zeileKlicken(f.liste(), z, 0);
    anderer(dort);
    auto* name = f.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
    anhaengen(name, QStringLiteral("2"));
    QStringList liste;
    for (int i = 0; i < f.liste()->rowCount(); ++i) liste << f.liste()->item(i, 0)->text();
    return name->text() + QStringLiteral(" [") + liste.join(u',') + u']';
}

// The consumption points window on "Stromzähler Keller" (Nr 5); the other workstation acts; the
// user clicks the button `knopf` (a question answered by default: Yes). What the window then
// shows, as punktUmbenennen.
QString punktKnopf(db::Database& dort, const std::function<void(db::Database&)>& anderer, const QString& knopf)
{
    Verbrauchsstellen f;
    f.Daten(QFont(), false, 0);
    f.resize(900, 600);
    zeigen(f);
    const int z = zeileMit(f.liste(), 0, QStringLiteral("Stromzähler Keller"));
    EXPECT_GE(z, 0);
    zeileKlicken(f.liste(), z, 0);
    anderer(dort);
    QTest::mouseClick(f.findChild<QPushButton*>(knopf), Qt::LeftButton);
    QStringList liste;
    for (int i = 0; i < f.liste()->rowCount(); ++i) liste << f.liste()->item(i, 0)->text();
    return f.findChild<QLineEdit*>(QStringLiteral("TDBText1"))->text() + QStringLiteral(" [") + liste.join(u',') + u']';
}

// The positions editor on "Wasser und Abwasser" (Nr 20, first of the costs); the other
// workstation acts; the user does `aendern`. What the editor then shows: `zeigt`.
QString positionAendern(db::Database& dort, const std::function<void(db::Database&)>& anderer, const std::function<void(AbrgPositionen&)>& aendern,
                        const std::function<QString(AbrgPositionen&)>& zeigt)
{
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    EXPECT_EQ(d.TDBGrid1->item(0, 1)->text(), QStringLiteral("Wasser und Abwasser"));
    zeileKlicken(d.TDBGrid1, 0, 1);
    anderer(dort);
    aendern(d);
    QApplication::processEvents();
    return zeigt(d);
}

// The tenant's key text typed, then another row clicked.
void mieterTextTippen(AbrgPositionen& d)
{
    QLineEdit* e = d.TDBText1[1];
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClicks(e, QStringLiteral("A-Text"));
    zeileKlicken(d.TDBGrid1, 2, 1);
}

// The free account 4400 added to the position with "Hinzufügen".
void kontoHinzufuegen(AbrgPositionen& d)
{
    QListWidget* frei = d.KontenListen[1];
    const auto treffer = frei->findItems(QStringLiteral("4400"), Qt::MatchStartsWith);
    ASSERT_EQ(treffer.size(), 1);
    QTest::mouseClick(frei->viewport(), Qt::LeftButton, {}, frei->visualItemRect(treffer.front()).center());
    QTest::mouseClick(d.Command1[6], Qt::LeftButton);
}

// The list's first rows ("Zeile" and text) and the inputs of the row the editor shows.
QString positionGezeigt(AbrgPositionen& d)
{
    QStringList z;
    for (int i = 0; i < 2 && i < d.TDBGrid1->rowCount(); ++i) z << d.TDBGrid1->item(i, 0)->text() + u':' + d.TDBGrid1->item(i, 1)->text();
    return z.join(u',') + QStringLiteral(" [") + d.TDBText1[0]->text() + u'|' + d.TDBText1[1]->text() + u']';
}

// Back on the first row: what its inputs show.
QString ersteZeileGezeigt(AbrgPositionen& d)
{
    zeileKlicken(d.TDBGrid1, 0, 1);
    return positionGezeigt(d);
}

void sql(db::Database& d, const QString& s) { d.Execute(s, db::dbFailOnError); }
void sql(db::Database& d, const char* s) { sql(d, QString::fromUtf8(s)); }

// What the other workstation's move leaves in the file: the contents of two numbered rows
// swapped, each keeping its number, and what refers to them re-pointed. Done statement by
// statement: this process cannot hold a second write transaction on the file.
void tauschen(db::Database& d, const QString& tabelle, int a, int b, const QString& bezug, const QString& feld)
{
    auto lesen = [&](int nr) {
        QVariantList werte;
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Nr = %2").arg(tabelle).arg(nr), db::dbOpenSnapshot);
        for (int i = 0; i < rs.Fields().Count(); ++i) werte << rs.Fields(i).Value();
        return werte;
    };
    auto schreiben = [&](int nr, const QVariantList& werte) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Nr = %2").arg(tabelle).arg(nr), db::dbOpenDynaset);
        rs.Edit();
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const QString n = rs.Fields(i).Name();
            if (n != u"Nr" && n != u"Zeile") rs.Fields(i).setValue(werte.value(i));
        }
        rs.Update();
        rs.Close();
    };
    const QVariantList x = lesen(a), y = lesen(b);
    schreiben(a, y);
    schreiben(b, x);
    const QString u = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4").arg(bezug, feld);
    sql(d, u.arg(-1).arg(a));
    sql(d, u.arg(a).arg(b));
    sql(d, u.arg(b).arg(-1));
}

// What deleting a position there leaves: its accounts free, the rest of its kind numbered 1, 2 ...
void positionLoeschen(db::Database& d, int nr)
{
    sql(d, QStringLiteral("UPDATE Konten SET Abrechnungsposition = NULL WHERE Abrechnungsposition = %1").arg(nr));
    sql(d, QStringLiteral("DELETE FROM Abrechnungspositionen WHERE Nr = %1").arg(nr));
    QList<int> rest;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nr FROM Abrechnungspositionen WHERE Art = 'A' ORDER BY Zeile"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) rest << rs.Fields(0).Value().toInt();
    rs.Close();
    for (int i = 0; i < rest.size(); ++i) sql(d, QStringLiteral("UPDATE Abrechnungspositionen SET Zeile = %1 WHERE Nr = %2").arg(i + 1).arg(rest[i]));
}

void punkteTauschen(db::Database& d) { tauschen(d, QStringLiteral("Verbrauchsstellen"), 5, 3, QStringLiteral("Verbrauchswerte"), QStringLiteral("VerbrauchsstellenNr")); }
void positionenTauschen(db::Database& d) { tauschen(d, QStringLiteral("Abrechnungspositionen"), 20, 21, QStringLiteral("Konten"), QStringLiteral("Abrechnungsposition")); }

} // namespace

TEST(ZweiArbeitsplaetze, AWindowWritesOnlyWhatItsUserChangedToTheRowItShows)
{
    const QString stellen = QStringLiteral("SELECT Nr, Bezeichnung, Kategorie FROM Verbrauchsstellen WHERE Nr IN (3, 5) ORDER BY Nr");
    const QString positionen = QStringLiteral("SELECT Nr, Zeile, [Text], TextMieterschlüssel1, TextEigentümerschlüssel1 FROM Abrechnungspositionen"
                                              " WHERE Nr IN (20, 21) ORDER BY Nr");
    const QString konten = QStringLiteral("SELECT KontoNr, Abrechnungsposition FROM Konten WHERE KontoNr IN ('4000', '4010', '4400') ORDER BY KontoNr");
    const struct Fall {
        const char* name;
        std::function<QString(db::Database& dort)> ablauf;   // what the window shows at the end
        QString abfrage;
        const char* gespeichert;
        const char* gezeigt;
    } faelle[] = {
        {"point moved up there: nothing written, the number shown as stored",
         [](db::Database& dort) { return punktUmbenennen(dort, punkteTauschen); },
         stellen, "3|Stromzähler Keller|S / 5|Kaltwasserzähler|K",
         "Kaltwasserzähler [Heizkostenverteiler,Warmwasserzähler,Stromzähler Keller,Kaltwasserzähler]"},
        {"point moved up there: it is not deleted here in its place",
         [](db::Database& dort) { return punktKnopf(dort, punkteTauschen, QStringLiteral("Command1_2")); },
         stellen, "3|Stromzähler Keller|S / 5|Kaltwasserzähler|K",
         "Kaltwasserzähler [Heizkostenverteiler,Warmwasserzähler,Stromzähler Keller,Kaltwasserzähler]"},
        {"point moved up there: it is not moved here in its place",
         [](db::Database& dort) { return punktKnopf(dort, punkteTauschen, QStringLiteral("Command1_3")); },
         stellen, "3|Stromzähler Keller|S / 5|Kaltwasserzähler|K",
         "Kaltwasserzähler [Heizkostenverteiler,Warmwasserzähler,Stromzähler Keller,Kaltwasserzähler]"},
        {"point renamed there: the second name is refused",
         [](db::Database& dort) { return punktUmbenennen(dort, [](db::Database& d) { sql(d, "UPDATE Verbrauchsstellen SET Bezeichnung = 'Strom B' WHERE Nr = 5"); }); },
         stellen, "3|Kaltwasserzähler|K / 5|Strom B|S", "Strom B [Heizkostenverteiler,Warmwasserzähler,Kaltwasserzähler,Strom B]"},
        {"point's kind changed there: the name given here over the point as shown is refused",
         [](db::Database& dort) { return punktUmbenennen(dort, [](db::Database& d) { sql(d, "UPDATE Verbrauchsstellen SET Kategorie = 'H' WHERE Nr = 5"); }); },
         stellen, "3|Kaltwasserzähler|K / 5|Stromzähler Keller|H",
         "Stromzähler Keller [Heizkostenverteiler,Warmwasserzähler,Kaltwasserzähler,Stromzähler Keller]"},
        {"point deleted there: nothing written",
         [](db::Database& dort) {
             // As the program deletes a point: with its readings.
             return punktUmbenennen(dort, [](db::Database& d) {
                 sql(d, "DELETE * FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 5");
                 sql(d, "DELETE * FROM Verbrauchsstellen WHERE Nr = 5");
             });
         },
         stellen, "3|Kaltwasserzähler|K", "Kaltwasserzähler [Heizkostenverteiler,Warmwasserzähler,Kaltwasserzähler]"},
        {"position moved down there: the key text is not written",
         [](db::Database& dort) {
             return positionAendern(dort, positionenTauschen, mieterTextTippen,
                                    positionGezeigt);
         },
         positionen, "20|200|Müllabfuhr|| / 21|210|Wasser und Abwasser||", "200:Müllabfuhr,210:Wasser und Abwasser [Treppenhausreinigung|]"},
        {"position moved down there: the account added goes nowhere",
         [](db::Database& dort) {
             return positionAendern(dort, positionenTauschen, kontoHinzufuegen,
                                    positionGezeigt);
         },
         konten, "4000|21 / 4010|20 / 4400|", "200:Müllabfuhr,210:Wasser und Abwasser [Müllabfuhr|]"},
        {"position's key text typed there too: the second is refused",
         [](db::Database& dort) {
             return positionAendern(dort, [](db::Database& d) { sql(d, "UPDATE Abrechnungspositionen SET TextMieterschlüssel1 = 'B-Text' WHERE Nr = 20"); },
                                    mieterTextTippen, ersteZeileGezeigt);
         },
         positionen, "20|200|Wasser und Abwasser|B-Text| / 21|210|Müllabfuhr||", "200:Wasser und Abwasser,210:Müllabfuhr [Wasser und Abwasser|B-Text]"},
        {"position's owner key text typed there: the tenant's typed here over the row as shown is refused",
         [](db::Database& dort) {
             return positionAendern(dort, [](db::Database& d) { sql(d, "UPDATE Abrechnungspositionen SET TextEigentümerschlüssel1 = 'B-Text' WHERE Nr = 20"); },
                                    mieterTextTippen, ersteZeileGezeigt);
         },
         positionen, "20|200|Wasser und Abwasser||B-Text / 21|210|Müllabfuhr||", "200:Wasser und Abwasser,210:Müllabfuhr [Wasser und Abwasser|]"},
        {"position deleted there: nothing written, the row leaves the list when current",
         [](db::Database& dort) {
             return positionAendern(dort, [](db::Database& d) { positionLoeschen(d, 20); }, mieterTextTippen, ersteZeileGezeigt);
         },
         positionen, "21|1|Müllabfuhr||", "1:Müllabfuhr,2:Treppenhausreinigung [Müllabfuhr|]"},
        {"position above deleted there: the list follows the position moved down here",
         [](db::Database& dort) {
             AbrgPositionen d(mandant().Hauptdatenbank, 0);
             zeigen(d);
             zeileKlicken(d.TDBGrid1, 2, 1);
             positionLoeschen(dort, 20);
             QTest::mouseClick(d.Command1[3], Qt::LeftButton);
             QApplication::processEvents();
             const int z = d.TDBGrid1->currentRow();
             return d.TDBGrid1->item(z, 0)->text() + u':' + d.TDBGrid1->item(z, 1)->text() + QStringLiteral(" [") + d.TDBText1[0]->text() + u']';
         },
         QStringLiteral("SELECT Nr, Zeile, [Text] FROM Abrechnungspositionen WHERE Nr IN (22, 23) ORDER BY Nr"),
         "22|2|Gartenpflege / 23|3|Treppenhausreinigung", "3:Treppenhausreinigung [Treppenhausreinigung]"},
        {"general text typed there too: the second is refused",
         [](db::Database& dort) {
             AbrgPositionen d(mandant().Hauptdatenbank, 0);
             zeigen(d);
             QTest::mouseClick(d.C1Tab1, Qt::LeftButton, {}, d.C1Tab1->tabRect(4).center());
             d.Texte->setFocus();
             d.Texte->setCurrentCell(0, 1);
             sql(dort, "UPDATE Abrechnungspositionen SET [Text] = 'Kosten B' WHERE Art = 'KAM'");
             QTest::keyClick(d.Texte, Qt::Key_F2);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Kosten A"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QApplication::processEvents();
             return d.Texte->item(0, 1)->text();
         },
         QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Art = 'KAM'"), "Kosten B", "Kosten B"},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            const QStringList geerbt = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::ScriptedScope antworten;
            EXPECT_EQ(f.ablauf(p.dort), QString::fromUtf8(f.gezeigt));
            EXPECT_EQ(gespeichert(f.abfrage), QString::fromUtf8(f.gespeichert));
            EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt), QStringList());
        }
}

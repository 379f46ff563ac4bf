// Two workstations on one client: the other one (this test program started again, posting
// through the program's own code on its own connection) reverses a booking, changes it, deletes
// it, closes its month or saves a new booking, before or while this booking window acts on the
// same row from what it read earlier. The window decides on the row as stored: the journal and the open
// item end as after one of the two actions alone, the user is told what the window's own
// messages say, and the journal shows the bookings as stored afterwards.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

#include "buchung/schreiben.h"
#include "buchung/window/buchungsmaske.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "mainwindow/umgebung.h"
#include "mandantfixture.h"
#include "platform/db/dao.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/meldung/modalschleife.h"
#include "platform/toolbar/activebar.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/konvertierung.h"
#include "posting/korrektur.h"
#include "posting/opverbuchen.h"
#include "support/modalschleife.h"
#include "support/verwaist.h"
#include "support/zweiterarbeitsplatz.h"

using buchung::Buchungsmaske;

// A namespace of its own: the test programs are built in unity batches.
namespace zweinutzer_buchung {

const QString kHelfer = QStringLiteral("ZweiterBuchungsplatz.Helfer");
const QString kUmkehrFehler = QStringLiteral("Die Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!");
const QString kUmkehrFrage = QStringLiteral("Möchten Sie eine Korrekturbuchung als Generalumkehr durchführen?");
const QString kLoeschFrage = QStringLiteral("Möchten Sie eine Korrekturbuchung durchführen?");
const QString kKeineAenderung = QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!");
const QString kKeineBuchung = QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist keine Buchung mehr möglich!");
const QString kDezemberGesperrt = QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;1;");

// The journal as stored: per row LfdNr, date, document number, gross amount, and "K" for a
// correction booking.
QString journalGespeichert()
{
    QStringList zeilen;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        QStringLiteral("SELECT LfdNr, Belegdatum, Belegnummer, Brutto, Korrekturbuchung FROM Journal ORDER BY LfdNr"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QString z = rs.Fields(0).Value().toString() + u' ' + rs.Fields(1).Value().toDate().toString(QStringLiteral("dd.MM")) + u' '
                    + rs.Fields(2).Value().toString() + u' ' + vb::CStr(rs.Fields(3).Value());
        if (vb::CBool(vb::Nz(rs.Fields(4).Value(), false))) z += QStringLiteral(" K");
        zeilen << z;
    }
    return zeilen.join(QStringLiteral(" | "));
}

QString restGespeichert()
{
    db::Recordset rs =
        mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT Rest FROM OPVorgang WHERE VorgangsNr = 'R1'"), db::dbOpenSnapshot);
    return rs.Eof() ? QStringLiteral("kein Posten") : vb::CStr(rs.Fields(0).Value());
}

QTableView* ansicht(Buchungsmaske& m) { return m.journal()->ansicht(); }

// The LfdNr of every row the journal grid shows.
QStringList gridNummern(Buchungsmaske& m)
{
    QStringList n;
    const int spalte = m.journal()->Columns().Item(QStringLiteral("LfdNr"))->ColIndex();
    QAbstractItemModel* modell = ansicht(m)->model();
    for (int z = 0; z < modell->rowCount(); ++z) n << modell->index(z, spalte).data().toString();
    return n;
}

QStringList gespeicherteNummern()
{
    QStringList n;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT LfdNr FROM Journal ORDER BY LfdNr"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) n << rs.Fields(0).Value().toString();
    return n;
}

// Clicks the grid's row of that booking.
void zeileKlicken(Buchungsmaske& m, int lfdNr)
{
    QTableView* v = ansicht(m);
    const int z = int(gridNummern(m).indexOf(QString::number(lfdNr)));
    ASSERT_GE(z, 0) << lfdNr;
    const QModelIndex i = v->model()->index(z, m.journal()->Columns().Item(QStringLiteral("Buchungstext"))->ColIndex());
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    ASSERT_EQ(m.aktuelleLfdNr(), lfdNr);
}

// Types into an input of the entry as a user does: a click, everything selected, the text.
void eintippen(Buchungsmaske& m, const char* feld, const QString& text)
{
    QWidget* w = m.findChild<QWidget*>(QString::fromLatin1(feld));
    QLineEdit* zeile = nullptr;
    if (auto* c = qobject_cast<ui::TDBCombo*>(w)) zeile = c->editFeld();
    else if (auto* d = qobject_cast<ui::TDBDate*>(w)) zeile = d->editFeld();
    ASSERT_TRUE(zeile) << feld;
    QTest::mouseClick(zeile, Qt::LeftButton);
    zeile->selectAll();
    QTest::keyClicks(zeile, text);
}

// What the other workstation does; "neu" keeps a new booking open until told to save it;
// "aendern" raises the booking's amount to 60 through the booking window's own change.
enum class Andere { umkehren, loeschen, sperren, neu, aendern };

const char* name(Andere a)
{
    switch (a) {
    case Andere::umkehren: return "umkehren";
    case Andere::loeschen: return "loeschen";
    case Andere::sperren: return "sperren";
    case Andere::neu: return "neu";
    case Andere::aendern: return "aendern";
    }
    return "";
}

// The other workstation: started and ready at once, acting when told.
struct AndererPlatz {
    ZweiterProzess p;
    AndererPlatz(Andere a, int lfdNr, int modus, const QString& ordner)
        : p(kHelfer, QStringLiteral("%1:%2:%3:").arg(QString::fromLatin1(name(a))).arg(lfdNr).arg(modus) + ordner)
    {
    }
    QByteArray tun()
    {
        p.senden("los");
        return p.abwarten();
    }
};

} // namespace zweinutzer_buchung

using namespace zweinutzer_buchung;

// Task "aktion:lfd:modus:ordner": opens the client in ordner in locking mode modus, says "bereit",
// and when told reverses booking lfd, deletes it (taking its open item back), closes December of
// the booking year, saves the new booking it holds, or changes booking lfd's amount to 60,
// through the program's own code. Says "fertig" and its result.
TEST(ZweiterBuchungsplatz, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const QString aktion = auftrag.section(u':', 0, 0);
    const int lfd = auftrag.section(u':', 1, 1).toInt();
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag.section(u':', 3)));
    programm().SatzsperreModus = auftrag.section(u':', 2, 2).toInt();
    ui::ScriptedScope antworten;
    std::optional<buchung::OffeneBuchung> neu;
    if (aktion == u"neu") {
        neu = buchung::OffeneBuchung::neu({{QStringLiteral("Belegdatum"), QDate(2020, 12, 5)}, {QStringLiteral("EA"), false}});
        ASSERT_TRUE(neu);
        std::cout << "nummer " << neu->lfdNr() << std::endl;
    }
    ZweiterProzess::bereitMeldenUndWarten();
    bool ok = false;
    if (aktion == u"umkehren") {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd),
                                                                   db::dbOpenDynaset, 0, programm().SatzsperreModus);
        ok = KorrekturbuchungErstellen(rs);
    } else if (aktion == u"loeschen") {
        ok = buchung::buchungLoeschen(lfd);
    } else if (aktion == u"sperren") {
        ok = EinstellungSchreiben(QStringLiteral("MonatSperre2020"), kDezemberGesperrt);
    } else if (aktion == u"neu") {
        const QVariantMap felder{{QStringLiteral("Belegnummer"), QStringLiteral("A-%1").arg(neu->lfdNr())},
                                 {QStringLiteral("Ausgangskonto"), QStringLiteral("1200")},
                                 {QStringLiteral("Gegenkonto"), QStringLiteral("8400")},
                                 {QStringLiteral("Brutto"), QVariant::fromValue(geld(20))},
                                 {QStringLiteral("Netto"), QVariant::fromValue(geld(20))},
                                 {QStringLiteral("UStBetrag"), QVariant::fromValue(geld(0))}};
        ok = neu->schreiben(felder, BuchungsPaar());
        neu.reset();
    } else if (aktion == u"aendern") {
        std::optional<buchung::OffeneBuchung> b = buchung::OffeneBuchung::aendern(lfd);
        if (b) {
            BuchungsPaar paar;
            BuchungLesen(1, paar, nullptr, &b->zeile(), nullptr);
            paar.neu = paar.alt;
            paar.neu.Brutto = paar.neu.Netto = geld(60);
            const QVariant sechzig = QVariant::fromValue(geld(60));
            ok = b->schreiben({{QStringLiteral("Brutto"), sechzig}, {QStringLiteral("Netto"), sechzig}}, paar);
        }
    }
    std::cout << "fertig " << ok << " " << antworten->texte().join(u'|').toStdString() << std::endl;
    mandantZuruecksetzen();
}

namespace zweinutzer_buchung {

class ZweiArbeitsplaetzeTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        hauptfenster::umgebung().programmVerzeichnis = programm().ProgrammVerzeichnis;
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        belegkreislaufZuruecksetzen();
        auto& po = programm().ProgrammOptionen;
        po.KontenSaldoAnzeige = true;
        po.VideoleisteOhneMerker = true;
        po.NeuEingabeFortsetzen = false;
        ZahlenformateSetzen();
        EingabefelderAnbinden();
    }
    void TearDown() override
    {
        eingabefelderZustandZuruecksetzen();
        hauptfenster::umgebung().programmVerzeichnis.clear();
        setTorvalaIniPfad(QString());
        MandantTest::TearDown();
    }

    // An invoice of 119 (item R1), its payment of 50 and a booking without an item, in December:
    // the item's rest is 69.
    void buchungenAnlegen()
    {
        for (const char* sql : {"DELETE FROM Journal", "DELETE FROM OPVorgang", "DELETE FROM Einstellungen WHERE Einstellung LIKE 'MonatSperre*'",
                                "DELETE FROM Konten", "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Bank', 'B')",
                                "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('8400', 'Erlöse', 'E')",
                                "DELETE FROM Personenkonten", "INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('10001', 1, 'Kunde')"})
            ausfuehren(QString::fromUtf8(sql));
        buchen({1, QDate(2020, 12, 2), "1200", "8400", "", 119, 119, 0, false, "10001", "R1", "KRN", "R1"});
        buchen({2, QDate(2020, 12, 3), "1200", "8400", "", 50, 50, 0, true, "10001", "R1", "KRZ", "Z1"});
        buchen({3, QDate(2020, 12, 4), "1200", "8400", "", 10, 10, 0, false, "", "", "", "B-3"});
        for (int lfd : {1, 2}) {
            db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenDynaset);
            BuchungsPaar p;
            BuchungLesen(2, p, nullptr, &rs, nullptr);
            ASSERT_TRUE(OPVerbuchen(p, nullptr, 1, true));
        }
        MonatSperreLesen();
        ASSERT_EQ(restGespeichert(), QStringLiteral("69"));
    }

    void zeigen(Buchungsmaske& m)
    {
        m.resize(1000, 700);
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        QApplication::processEvents();
    }

    ui::ScriptedScope antworten;
};

// What this window does with booking 2.
enum class Hier {
    korrektur,           // Alt+K, answered Yes when asked
    aendern,             // Alt+E
    aendernUndSpeichern, // Alt+E, a new document number (or date), F9
};

// When the other workstation acts: after this window read the journal, while the question of
// "Korrektur" is open, or while this window's change is open.
enum class Wann { vorher, beiDerFrage, inDerAenderung };

struct Fall {
    const char* name;
    int modus;   // 0 both locking modes, else only this one
    bool belegorientiert;
    Andere andere;
    Wann wann;
    Hier hier;
    QString datum;   // typed in place of the document number when not empty
    QStringList meldungen;
    QString journal;
    QString rest;
    bool eingabemodus;
};

const QString kStand = QStringLiteral("1 02.12 R1 119 | 2 03.12 Z1 50 | 3 04.12 B-3 10");
const QString kUmgekehrt = QStringLiteral("1 02.12 R1 119 | 2 03.12 Z1 50 K | 3 04.12 B-3 10 | 4 03.12 Z1 -50 K");
const QString kGeloescht = QStringLiteral("1 02.12 R1 119 | 3 04.12 B-3 10");
const QString kGeaendert = QStringLiteral("1 02.12 R1 119 | 2 03.12 Z1 60 | 3 04.12 B-3 10");

} // namespace zweinutzer_buchung

TEST_F(ZweiArbeitsplaetzeTest, TheBookingWindowDecidesOnTheBookingAsStored)
{
    const Fall faelle[] = {
        // Reversed there: not reversed a second time, nor changed.
        {"umgekehrt, dann Korrektur", 0, true, Andere::umkehren, Wann::vorher, Hier::korrektur, {}, {kUmkehrFrage, kUmkehrFehler},
         kUmgekehrt, "119", false},
        {"umgekehrt bei der Frage", 0, true, Andere::umkehren, Wann::beiDerFrage, Hier::korrektur, {}, {kUmkehrFrage, kUmkehrFehler},
         kUmgekehrt, "119", false},
        {"umgekehrt, dann Ändern", 0, true, Andere::umkehren, Wann::vorher, Hier::aendern, {}, {}, kUmgekehrt, "119", false},
        // Held by this change, the booking cannot be reversed there; without record locks it is,
        // and this change is then not saved.
        {"Umkehr während der Änderung", 2, true, Andere::umkehren, Wann::inDerAenderung, Hier::aendernUndSpeichern, {}, {},
         QStringLiteral("1 02.12 R1 119 | 2 03.12 X8 50 | 3 04.12 B-3 10"), "69", false},
        {"Umkehr während der Änderung", 3, true, Andere::umkehren, Wann::inDerAenderung, Hier::aendernUndSpeichern, {}, {}, kUmgekehrt,
         "119", false},
        // December closed there: nothing changes in it any more.
        {"gesperrt, dann Korrektur", 0, true, Andere::sperren, Wann::vorher, Hier::korrektur, {}, {kKeineAenderung}, kStand, "69", false},
        {"gesperrt bei der Frage", 0, true, Andere::sperren, Wann::beiDerFrage, Hier::korrektur, {}, {kUmkehrFrage, kKeineAenderung},
         kStand, "69", false},
        {"gesperrt, dann Löschen", 0, false, Andere::sperren, Wann::vorher, Hier::korrektur, {}, {kKeineAenderung}, kStand, "69", false},
        {"gesperrt bei der Löschfrage", 0, false, Andere::sperren, Wann::beiDerFrage, Hier::korrektur, {}, {kLoeschFrage, kKeineAenderung},
         kStand, "69", false},
        {"gesperrt, dann Ändern", 0, true, Andere::sperren, Wann::vorher, Hier::aendern, {}, {kKeineAenderung}, kStand, "69", false},
        // Moved out of the closed month by the change begun before the lock: refused as the
        // save refuses a date in a closed month, the entry stays.
        {"gesperrt während der Änderung", 0, true, Andere::sperren, Wann::inDerAenderung, Hier::aendernUndSpeichern,
         QStringLiteral("30.11.2020"), {kKeineBuchung}, kStand, "69", true},
        // Deleted there: nothing to correct; a reversal says it was not made.
        {"gelöscht, dann Umkehr", 0, true, Andere::loeschen, Wann::vorher, Hier::korrektur, {}, {kUmkehrFehler}, kGeloescht, "119", false},
        {"gelöscht, dann Löschen", 0, false, Andere::loeschen, Wann::vorher, Hier::korrektur, {}, {}, kGeloescht, "119", false},
        // Its amount changed there: not the booking the user chose; a reversal says it was not
        // made, a delete says nothing, and the entry shows the booking as stored.
        {"geändert, dann Umkehr", 0, true, Andere::aendern, Wann::vorher, Hier::korrektur, {}, {kUmkehrFrage, kUmkehrFehler}, kGeaendert,
         "59", false},
        {"geändert bei der Frage", 0, true, Andere::aendern, Wann::beiDerFrage, Hier::korrektur, {}, {kUmkehrFrage, kUmkehrFehler},
         kGeaendert, "59", false},
        {"geändert, dann Löschen", 0, false, Andere::aendern, Wann::vorher, Hier::korrektur, {}, {kLoeschFrage}, kGeaendert, "59", false},
        {"geändert bei der Löschfrage", 0, false, Andere::aendern, Wann::beiDerFrage, Hier::korrektur, {}, {kLoeschFrage}, kGeaendert,
         "59", false},
    };
    const auto schleife = echteModalschleife(*antworten);
    const std::function<void(const ui::Meldung&)> echteBox = ui::modalSchleife();
    for (const int modus : {int(db::dbPessimistic), int(db::dbOptimistic)}) {
        for (const Fall& fall : faelle) {
            if (fall.modus != 0 && fall.modus != modus) continue;
            SCOPED_TRACE(std::string(fall.name) + (modus == db::dbPessimistic ? ", Satzsperre" : ", NOSATZSPERRE"));
            programm().SatzsperreModus = modus;
            mandant().MandantOptionen.Belegorientiert = fall.belegorientiert;
            buchungenAnlegen();
            const QStringList geerbt = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            AndererPlatz anderer(fall.andere, 2, modus, ordner.path());
            ASSERT_TRUE(anderer.p.bereit()) << anderer.p.bisher().toStdString();
            QByteArray dort;
            int offeneTransaktionen = 0;   // while a box waits for the user, nobody's writes wait for it
            ui::modalSchleife() = [&](const ui::Meldung& meldung) {
                offeneTransaktionen += db::workspace().transaktionsTiefe();
                if (fall.wann == Wann::beiDerFrage && dort.isEmpty() && (meldung.text == kUmkehrFrage || meldung.text == kLoeschFrage))
                    dort = anderer.tun();
                echteBox(meldung);
            };
            antworten->clear();
            antworten->antworten = {ui::vbYes};

            Buchungsmaske m;
            zeigen(m);
            zeileKlicken(m, 2);
            if (fall.wann == Wann::vorher) dort = anderer.tun();
            switch (fall.hier) {
            case Hier::korrektur: QTest::keyClick(ansicht(m), Qt::Key_K, Qt::AltModifier); break;
            case Hier::aendern: QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier); break;
            case Hier::aendernUndSpeichern:
                QTest::keyClick(ansicht(m), Qt::Key_E, Qt::AltModifier);
                ASSERT_TRUE(m.eingabemodus());
                if (fall.datum.isEmpty()) eintippen(m, "BelegNummer", QStringLiteral("X8"));
                else eintippen(m, "TDBDate1", fall.datum);
                if (fall.wann == Wann::inDerAenderung) dort = anderer.tun();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
                break;
            }
            EXPECT_TRUE(dort.contains("fertig")) << dort.toStdString();
            EXPECT_EQ(antworten->texte(), fall.meldungen);
            EXPECT_EQ(journalGespeichert(), fall.journal);
            EXPECT_EQ(restGespeichert(), fall.rest);
            EXPECT_EQ(m.eingabemodus(), fall.eingabemodus);
            if (!fall.eingabemodus) {
                // The journal as stored, on the booking where it still is.
                EXPECT_EQ(gridNummern(m), gespeicherteNummern());
                if (fall.journal != kGeloescht) {
                    EXPECT_EQ(m.aktuelleLfdNr(), 2);
                }
                if (fall.journal == kGeaendert) {
                    EXPECT_EQ(m.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"))->Text(), QStringLiteral("60,00"));
                }
                // A correction booking is not changed, nor, voucher by voucher, reversed again.
                if (fall.journal == kUmgekehrt && m.aktuelleLfdNr() == 2) {
                    EXPECT_FALSE(m.tool(QStringLiteral("Ändern"))->Enabled);
                    EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->Enabled);
                }
            }
            EXPECT_EQ(offeneTransaktionen, 0);
            EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt), QStringList());
            m.close();
            ui::modalSchleife() = echteBox;
        }
    }
}

// The clean-up of abandoned new bookings removes only rows that are still unfinished when it
// deletes them: a new booking the other workstation saves after the clean-up looked for such rows
// stays, in either locking mode.
TEST_F(ZweiArbeitsplaetzeTest, TheCleanUpOfAbandonedBookingsLeavesOneSavedMeanwhile)
{
    const auto schleife = echteModalschleife(*antworten);
    for (const int modus : {int(db::dbPessimistic), int(db::dbOptimistic)}) {
        SCOPED_TRACE(modus == db::dbPessimistic ? "Satzsperre" : "NOSATZSPERRE");
        programm().SatzsperreModus = modus;
        buchungenAnlegen();
        ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Neubuchung) VALUES (5, #12/05/2020#, True)"));   // abandoned
        AndererPlatz anderer(Andere::neu, 0, modus, ordner.path());
        ASSERT_TRUE(anderer.p.bereit()) << anderer.p.bisher().toStdString();
        ASSERT_TRUE(anderer.p.bisher().contains("nummer 6")) << anderer.p.bisher().toStdString();
        QByteArray dort;
        static AndererPlatz* jetzt = nullptr;
        static QByteArray* ausgabe = nullptr;
        jetzt = &anderer;
        ausgabe = &dort;
        buchung::verwaisteNeubuchungenHaken = [] { *ausgabe = jetzt->tun(); };
        antworten->clear();
        antworten->antworten = {ui::vbYes};

        Buchungsmaske m;
        zeigen(m);
        zeileKlicken(m, 5);
        QTest::keyClick(ansicht(m), Qt::Key_K, Qt::AltModifier);
        buchung::verwaisteNeubuchungenHaken = nullptr;
        EXPECT_TRUE(dort.contains("fertig 1")) << dort.toStdString();
        ASSERT_EQ(antworten->texte().size(), 1);
        EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Achtung! Die aktuelle Buchung ist eine abgebrochene Neubuchung.")));
        EXPECT_EQ(journalGespeichert(), kStand + QStringLiteral(" | 6 05.12 A-6 20"));
        EXPECT_EQ(gridNummern(m), gespeicherteNummern());
        m.close();
    }
}

namespace zweinutzer_buchung {

// Types an account number into an account field and leaves it with Tab, as a user does.
void kontoWaehlen(Buchungsmaske& m, const char* feld, const char* nr)
{
    auto* c = m.findChild<ui::TDBCombo*>(QString::fromLatin1(feld));
    ASSERT_TRUE(c) << feld;
    QTest::mouseClick(c->editFeld(), Qt::LeftButton);
    c->editFeld()->selectAll();
    QTest::keyClicks(c->editFeld(), QString::fromLatin1(nr));
    QTest::keyClick(c->editFeld(), Qt::Key_Tab);
}

} // namespace zweinutzer_buchung

// A new booking on accounts the user chose from the lists; its VAT account is one of input VAT on
// an income, so the save asks first, and while that question is open the other workstation
// deletes one of the accounts. The save is then refused as the checks refuse an account missing
// there: nothing is written, the entry stays with the focus on that account, whose list no
// longer offers it. Nothing deleted, the booking is saved after the question.
TEST_F(ZweiArbeitsplaetzeTest, ABookingIsNotSavedOnAnAccountDeletedThere)
{
    const QString frage = QStringLiteral("Warnung! Es wird eine Einnahme mit einem Vorsteuerkonto\rbzw. Ausgabe mit einem "
                                         "Mehrwertsteuerkonto bebucht!\r\rMöchten Sie die Eingabe korrigieren?");
    const QString korrigieren = QStringLiteral("\r\rBitte korrigieren Sie die Eingabe.");
    const struct Fall {
        const char* konto;   // deleted there; none: nothing
        const char* feld;    // the account's field, whose list no longer offers it
        const char* fokus;   // where the focus goes: to the field, unless it is one the user never enters
        QString meldung;
    } faelle[] = {
        {"0900", "KontoAusgang", "KontoAusgang", QStringLiteral("Das Konto für das Ausgangskonto fehlt!") + korrigieren},
        {"4910", "KontoGegen", "KontoGegen", QStringLiteral("Das Konto für das Gegenkonto fehlt!") + korrigieren},
        {"1576", "KontoUSt", "TDBNumber1_0", QStringLiteral("Für den USt-Betrag ist kein USt-Konto angegeben!") + korrigieren},
        {nullptr, nullptr, nullptr, QString()},
    };
    programm().ProgrammOptionen.BuchungUStSeitePruefen = true;   // as a fresh installation has it
    const auto schleife = echteModalschleife(*antworten);
    const std::function<void(const ui::Meldung&)> echteBox = ui::modalSchleife();
    for (const int modus : {int(db::dbPessimistic), int(db::dbOptimistic)}) {
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.konto ? fall.konto : "nichts") + (modus == db::dbPessimistic ? ", Satzsperre" : ", NOSATZSPERRE"));
            programm().SatzsperreModus = modus;
            buchungenAnlegen();
            for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('0900', 'Gemeinschaftsvermögen', 'B')",
                                    "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, AutomatikUSt) VALUES ('4910', 'Zinsabschlagsteuer', 'A', '1576')",
                                    "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, UStProzent) VALUES ('1576', 'Vorsteuer 19%', 'V', 19)"})
                ausfuehren(QString::fromUtf8(sql));
            db::Database dort = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
            int offeneTransaktionen = 0;
            // What the delete leaves naming the account gone (an account's automatic VAT account) is
            // history; a row this window writes naming it is not.
            QStringList geerbt = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::modalSchleife() = [&](const ui::Meldung& meldung) {
                offeneTransaktionen += db::workspace().transaktionsTiefe();
                if (meldung.text == frage && fall.konto) {
                    dort.Execute(QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '%1'").arg(QString::fromLatin1(fall.konto)), db::dbFailOnError);
                    geerbt = verwaisteNachlassZeilen(dort);
                }
                echteBox(meldung);
            };
            antworten->clear();
            antworten->antworten = {ui::vbNo, ui::vbOK};

            Buchungsmaske m;
            zeigen(m);
            zeileKlicken(m, 3);
            QTest::keyClick(ansicht(m), Qt::Key_F9);
            ASSERT_TRUE(m.eingabemodus());
            eintippen(m, "TDBDate1", QStringLiteral("15.12.2020"));
            kontoWaehlen(m, "KontoAusgang", "0900");
            kontoWaehlen(m, "KontoGegen", "4910");   // brings its VAT account 1576 and rate
            auto* brutto = m.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"));
            QTest::mouseClick(brutto->editFeld(), Qt::LeftButton);
            brutto->editFeld()->selectAll();
            QTest::keyClicks(brutto->editFeld(), QStringLiteral("10"));
            ui::TDBCombo* gewaehlt = fall.feld ? m.findChild<ui::TDBCombo*>(QString::fromLatin1(fall.feld)) : nullptr;
            const int angeboten = gewaehlt ? gewaehlt->ListCount() : 0;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);

            const QString gebucht = QStringLiteral("SELECT Ausgangskonto, Gegenkonto, UStKonto, Brutto, UStBetrag FROM Journal WHERE LfdNr > 3"
                                                   " AND NOT Neubuchung");
            if (fall.konto) {
                EXPECT_EQ(antworten->texte(), (QStringList{frage, fall.meldung}));
                EXPECT_FALSE(wert(gebucht).isValid());
                EXPECT_TRUE(m.eingabemodus());
                // The window has the focus back once the box is gone and it is active again: the
                // second of two boxes in a row had no window under it to give the activation back
                // to, which the desktop's window manager does.
                if (!QApplication::activeWindow()) QApplication::setActiveWindow(&m);
                QWidget* fokus = m.findChild<QWidget*>(QString::fromLatin1(fall.fokus));
                const auto aufKonto = [&] {
                    QWidget* f = QApplication::focusWidget();
                    return f && (f == fokus || fokus->isAncestorOf(f));
                };
                QElapsedTimer uhr;
                uhr.start();
                while (!aufKonto() && uhr.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
                EXPECT_TRUE(aufKonto()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "kein Fokus");
                EXPECT_EQ(gewaehlt->ListCount(), angeboten - 1);
            } else {
                EXPECT_EQ(antworten->texte(), QStringList{frage});
                db::Recordset rs = datenbank().OpenRecordset(gebucht, db::dbOpenSnapshot);
                ASSERT_FALSE(rs.Eof());
                EXPECT_EQ(QStringList({rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(), rs.Fields(2).Value().toString(),
                                       vb::CCur(rs.Fields(3).Value()).toInvariantString(), vb::CCur(rs.Fields(4).Value()).toInvariantString()}),
                          QStringList({"0900", "4910", "1576", "10", "1.6"}));
                EXPECT_FALSE(m.eingabemodus());
            }
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt), QStringList());
            EXPECT_EQ(offeneTransaktionen, 0);
            EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
            m.close();
            ui::modalSchleife() = echteBox;
            dort.Close();
        }
    }
}

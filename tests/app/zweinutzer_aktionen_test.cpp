// Two workstations on one client (two connections to the sample client file), through the windows
// whose action decides on the state of a row: the automatic open-item postings (an item charged,
// an item's rest), the increase assistant (a flat's open rent row) and the delete of an account
// (its bookings, a person's occupancy and open items), and the plan figures of an account. The
// other workstation acts while this one's question is open, so this window acts from what it read
// before: the rows stored are those after the other's action alone, and the window says only what
// its own messages and counts say.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "gebaeude/window/mietassistent.h"
#include "kontoblatt/window/planzahlendialog.h"
#include "mainwindow/umgebung.h"
#include "mandant_umgebung.h"
#include "openitems/window/opautomatikfenster.h"
#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/konvertierung.h"
#include "stamm/modus.h"
#include "stamm/window/stammmaske.h"
#include "openitems/window/opbrieftext.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "support/testfolder.h"
#include "support/verwaist.h"
#include "support/warten.h"
#include "support/pfade.h"

// A namespace of its own: the test programs are built in unity batches beside the other
// two-workstation tests.
namespace zweinutzer_aktionen {

// Both workstations on a fresh copy of the sample client, in the booking year given.
struct Arbeitsplaetze {
    // Members are destroyed in reverse order, so the folder declared first outlives `dort`, the
    // second connection to the client file inside it.
    TestFolder ordner;
    db::Database dort;
    // Tells the test whether the sample client opened, since the constructor cannot return a
    // result. It stays false when the constructor leaves early, and the tests assert it before
    // they touch either connection.
    bool offen = false;
    Arbeitsplaetze(int modus, int jahr)
    {
        // The client and the program settings are global, so they are reset before the sample
        // opens and again in the destructor. Without that, options one case sets, such as
        // `Beleghoch`, could carry over into the next.
        kernZuruecksetzen();
        offen = beispielmandantOeffnen(ordner);
        // Nothing further is set up without a client. `dort` then stays unopened, which is why the
        // destructor tests it before closing.
        if (!offen) return;
        // The booking year comes from the case: the charges of January 2027 run in 2027, while the
        // payments, increases and deletes run in 2026.
        buchungsjahrOeffnen(jahr);
        FesteListenSetzen();   // the open-item kinds, as the program's start sets them
        // The lock mode is a global program setting, put in place before a window is built, so
        // that the window under test works in the mode of this run. The tests pass pessimistic and
        // optimistic in turn.
        programm().SatzsperreModus = modus;
        // The master data window's band keeps its layout in the program folder.
        auto& u = hauptfenster::umgebung();
        // Pointing the program folder at the test folder keeps what the windows store there out of
        // the real program folder. The destructor undoes these settings through
        // `umgebungZuruecksetzen`.
        u.programmVerzeichnis = ordner.path() + QStringLiteral("/");
        u.grafikVerzeichnis = testpfade::programm(u"/Grafik/");
        u.wert = [](const QString& n) { return ProgrammOptionWert(n); };
        // The second workstation is a second connection to the same file, opened by the name of
        // the first one's database. It comes last, after the booking year and the fixed lists are
        // set up through the first connection.
        dort = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    }
    ~Arbeitsplaetze()
    {
        // The other connection goes first, then transactions still open, then the globals. A case
        // that ends in the middle of a transaction would otherwise leave it to the next one; the
        // loop rolls back one level after another until the depth is zero.
        if (dort) dort.Close();
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        hauptfenster::umgebungZuruecksetzen();
        kernZuruecksetzen();
    }
};

// Turns a field into text that does not depend on how the column stores it, so that a whole table
// can be compared as one string. Null gives an empty text, so an open rent row of 700 reads
// "2|2021-04-01||700", with nothing between the bars where its end date is missing.
QString feldText(const QVariant& v)
{
    if (vb::IsNull(v)) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    // Only the day is kept. A date column read as date and time then compares equal to the plain
    // dates written in the expected rows.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(Qt::ISODate);
    // Numbers take the form `CStr` gives them, with a decimal comma: the expected rows say
    // "720,5", not "720.5".
    return vb::CStr(v);
}

// The rows statements read, each as its fields joined by "|", the rows by " / ", the statements by " # ".
QString gespeichert(const QStringList& abfragen)
{
    // Reads through this workstation's own connection, after the window has finished. A statement
    // without rows still keeps its place: two empty statements give " # " and three give " #  # ",
    // so an expected text must have one separator fewer than there are statements.
    QStringList teile;
    for (const QString& sql : abfragen) {
        QStringList zeilen;
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.Fields().Count(); ++i) f << feldText(rs.Fields(i).Value());
            zeilen << f.join(u'|');
        }
        teile << zeilen.join(QStringLiteral(" / "));
    }
    return teile.join(QStringLiteral(" # "));
}

// With `dbFailOnError` a statement that fails raises an error. A case therefore cannot pass merely
// because the other workstation's change was silently not made.
void sql(db::Database& d, const QString& s) { d.Execute(s, db::dbFailOnError); }
using Handlung = std::function<void(db::Database&)>;
// Packs statements into an action that runs later, while the question is open. They run in the
// order given, which matters where dependent rows must go first, as the values of an account
// before the account itself.
Handlung dort(std::initializer_list<const char*> anweisungen)
{
    QStringList l;
    for (const char* s : anweisungen) l << QString::fromUtf8(s);
    // The list is captured by value, because the action is called long after this function has
    // returned.
    return [l](db::Database& d) {
        for (const QString& s : l) sql(d, s);
    };
}
// The other workstation does nothing. The control cases pass this and go through exactly the same
// steps, which shows that the window's own action works when nobody interferes.
void nichts(db::Database&) {}

// A journal row of the other workstation, numbered after the last one.
QString buchung(db::Database& d, const QString& felder, const QString& werte)
{
    // The number is taken when the action runs, not when the case is written, so it follows
    // whatever is stored by then. On an empty journal `Max` is Null, `toInt` gives 0 and the first
    // row gets 1.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Max(LfdNr) FROM Journal"), db::dbOpenSnapshot);
    const int lfdNr = rs.Fields(0).Value().toInt() + 1;
    // Returns the statement without running it, so the caller must execute it before asking for
    // another, or both would carry the same number. The voucher number is the row number padded to
    // eight digits: 901 becomes '00000901'. `werte` is inserted last, so a percent sign in it is
    // not taken for a marker.
    return QStringLiteral("INSERT INTO Journal (LfdNr, Belegnummer, %1) VALUES (%2, '%3', %4)")
        .arg(felder)
        .arg(lfdNr)
        .arg(lfdNr, 8, 10, QLatin1Char('0'))
        .arg(werte);
}
// The other workstation pays `betrag` of an item, as a payment posting leaves it.
Handlung zahlt(const char* konto, const char* vorgang, const char* hausVorgang, int objekt, int wohnung, double betrag)
{
    // Capturing by value copies the pointers, not the texts, so the arguments must outlive the
    // action; the cases pass string literals, which do.
    return [=](db::Database& d) {
        // SQL needs a decimal point whatever the display uses, so 279 becomes "279.00". The same
        // text goes into the gross amount, the net amount and the reduction of the rest.
        const QString b = QString::number(betrag, 'f', 2);
        sql(d, buchung(d,
                       QStringLiteral("Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, UStProzent, EA, "
                                      "Rechenart, Buchungsart, ObjektNr, WohnungNr, OPKontoNr, OPVorgangsNr, OPKontoArt, OPVorgangsArt, "
                                      "OPZahlungsArt, OPHausVorgang"),
                       QStringLiteral("#12-03-2026#, 'Zahlung dort', '1200', '1400', %1, %1, 0, 0, False, 'B', 'ZA', %2, %3, '%4', '%5', "
                                      "'K', 'R', 'Z', '%6'")
                           .arg(b)
                           .arg(objekt)
                           .arg(wohnung)
                           .arg(QString::fromUtf8(konto), QString::fromUtf8(vorgang), QString::fromUtf8(hausVorgang))));
        // The journal row and the item's rest have to change together, or the item would
        // contradict its payments. With 100 paid of 279 the rest becomes 179, and with 279 paid it
        // becomes 0; those are the values the cases expect.
        sql(d, QStringLiteral("UPDATE OPVorgang SET Rest = Rest - %1 WHERE OPKontoNr = '%2' AND VorgangsNr = '%3'")
                   .arg(b, QString::fromUtf8(konto), QString::fromUtf8(vorgang)));
    };
}
// The other workstation charges Wagner's garage of a month of 2027, as a debit posting leaves it.
Handlung garageBelastet(int monat)
{
    // Month 1 gives the item number "GM-2027/01" and the day #01-01-2027#. Date literals put the
    // month first, so month 2 gives #02-01-2027#, the first of February. The number has the form
    // the window gives its own charge, so the same month collides and another month does not.
    return [=](db::Database& d) {
        const QString nr = QStringLiteral("GM-2027/%1").arg(monat, 2, 10, QLatin1Char('0'));
        const QString tag = QStringLiteral("#%1-01-2027#").arg(monat, 2, 10, QLatin1Char('0'));
        sql(d, buchung(d,
                       QStringLiteral("Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, UStProzent, EA, "
                                      "Rechenart, Buchungsart, ObjektNr, WohnungNr, OPKontoNr, OPVorgangsNr, OPVorgangsDatum, OPFaelligDatum, "
                                      "OPKontoArt, OPVorgangsArt, OPZahlungsArt, OPHausVorgang, OPVorgangsNrIntern"),
                       QStringLiteral("%1, 'Garage dort', '1410', '8110', 55, 55, 0, 0, False, 'B', 'SO', 1, 2, '00011', '%2', %1, %1, "
                                      "'K', 'R', 'N', 'GM', '%2'")
                           .arg(tag, nr)));
        // The item carries the same number and the same 55 as the journal row. Nothing is paid
        // yet, so amount and rest are equal.
        sql(d, QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, OPVorgangsNrIntern, "
                              "ObjektNr, WohnungNr, VorgangsDatum, FaelligDatum, Betrag, Rest) "
                              "VALUES ('00011', '%1', 'K', 'R', 'GM', '%1', 1, 2, %2, %2, 55, 55)")
                   .arg(nr, tag));
    };
}

// Real boxes for the messages; the other workstation acts while the first of them (the action's
// question) is open.
class WaehrendDerFrage {
public:
    // `m_boxen` is initialised before the body runs, so the handler copied into `echt` is the one
    // in force with the real boxes in place. The new handler wraps it and keeps `this` and a
    // reference to the database, so this object and the connection must live as long as messages
    // can come up.
    WaehrendDerFrage(db::Database& d, Handlung andere) : m_boxen(std::make_unique<Modalschleife>())
    {
        std::function<void(const ui::Meldung&)> echt = ui::modalSchleife();
        ui::modalSchleife() = [this, &d, andere, echt](const ui::Meldung& m) {
            if (!m_getan) {
                // Set before the action runs, so that the other workstation acts once, at the
                // first message, even if its action were to bring up a message itself.
                m_getan = true;
                andere(d);
            }
            // The box is run only after the other's change. Its text was made beforehand, so it
            // still gives the old count, and the answer reaches a window whose data is already out
            // of date.
            echt(m);
        };
    }
    bool getan() const { return m_getan; }

private:
    std::unique_ptr<Modalschleife> m_boxen;
    bool m_getan = false;
};

// Key presses and focus changes reach a widget dependably only in an active window, so the helpers
// wait here before they type. The assertion needs a function returning void and ends only this
// helper.
void zeigen(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Finds a button by what the user reads on it: the access key mark and outer blanks are removed,
// so "&Buchen" matches "Buchen". The first match counts. Without one the test is marked as failed
// and null comes back, which the callers can pass on to `klicken`.
template <class T>
T* mitText(QWidget& w, const QString& text)
{
    for (T* k : w.findChildren<T*>())
        if (QString(k->text()).remove(u'&').trimmed() == text) return k;
    ADD_FAILURE() << "nothing reads " << text.toStdString();
    return nullptr;
}

// A click on a button; a radio button takes it on its mark, at the left.
void klicken(QAbstractButton* k)
{
    // A button that `mitText` did not find has already been reported as a failure, so there is
    // nothing to add and nothing to click.
    if (!k) return;
    // A radio button reacts on its mark and text, not across its whole width. A click in the
    // middle, the default of `mouseClick`, could miss the short text of a wide button.
    if (qobject_cast<QRadioButton*>(k)) QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(8, k->height() / 2));
    else QTest::mouseClick(k, Qt::LeftButton);
}

void tippen(QWidget* feld, const QString& text)
{
    QLineEdit* e = qobject_cast<QLineEdit*>(feld);
    // The number and date controls are typed into through their inner line edit. A missing or
    // different widget leaves `e` null and fails at the assertion below.
    if (auto* n = qobject_cast<ui::TDBNumber*>(feld)) e = n->editFeld();
    if (auto* d = qobject_cast<ui::TDBDate*>(feld)) e = d->editFeld();
    ASSERT_NE(e, nullptr);
    e->setFocus();
    // What is typed must replace the old content, not join it. The Tab at the end then leaves the
    // field, so that the window takes over the value as it does for a user.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

// ---- the automatic open-item postings --------------------------------------------------------

QString statusText()
{
    // The cast needs a `ScriptedResponder` to be installed, so a `ScriptedScope` must exist in the
    // calling test.
    auto& r = static_cast<ui::ScriptedResponder&>(ui::responder());
    return r.statusTexte.isEmpty() ? QString() : r.statusTexte.last();
}

// Mode, kind and period row chosen as the user chooses them; "Buchen" clicked (the test answers). `betrag`,
// when given, is typed over the first row's amount first; `gegenkonto`, when given, as the default
// counter account before. Shows the proposal read after the run.
QString opBuchen(db::Database& d, const Handlung& andere, const char* modus, const char* art, int zeitraum, const char* betrag = nullptr,
                 const char* gegenkonto = nullptr)
{
    // Drives the window from the choice of mode to "Buchen" and returns the text and amount of the
    // rows still proposed. An empty result means that nothing is left to post, as after a payment
    // in full; an item still open by 179 comes back as a row with "179,00".
    openitems::OPAutomatikFenster f;
    f.Daten(QFont(), -1);
    f.resize(1024, 703);
    zeigen(f);
    klicken(mitText<QRadioButton>(f, QString::fromUtf8(modus)));
    klicken(mitText<QRadioButton>(f, QString::fromUtf8(art)));
    auto* combo = f.findChild<QComboBox*>(QStringLiteral("TDBCombo1_2"));
    // The period is reached with the Down key, one entry at a time, so the window reacts as it
    // does to a user. The loop ends only when the index arrives, so `zeitraum` must be a row the
    // list really has.
    combo->setFocus();
    while (combo->currentIndex() < zeitraum) QTest::keyClick(combo, Qt::Key_Down);
    auto* grid = f.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    // Typed before the amount and left with Tab, so the default counter account is in place when
    // "Buchen" is clicked.
    if (gegenkonto) tippen(f.findChild<QLineEdit*>(QStringLiteral("TDBText1_1")), QString::fromUtf8(gegenkonto));
    if (betrag) {
        grid->setFocus();
        // Column 7 holds the amount and column 2 the booking text; the result below is read from
        // the same two columns.
        grid->setCurrentCell(0, 7);
        // The first character goes to the grid and opens the cell's editor, which then has the
        // focus and takes the rest: of "100", the "1" goes to the grid and "00" to the editor. Tab
        // ends the entry.
        QTest::keyClicks(grid, QString::fromUtf8(betrag).left(1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(betrag).mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Installed only now, after the proposal has been read and the inputs made, so that the first
    // message seen is the question of "Buchen". Any earlier, and a message during the set-up would
    // set off the other workstation too soon.
    WaehrendDerFrage frage(d, andere);
    auto* buchen = mitText<QPushButton>(f, QStringLiteral("Buchen"));
    // A locked button would swallow the click and leave the case without a reason. The status text
    // returned instead shows up in the failed comparison.
    if (!buchen || !buchen->isEnabled()) return QStringLiteral("Buchen gesperrt: ") + statusText();
    klicken(buchen);
    QStringList zeilen;
    // The click returns once its messages have been answered, so these are the rows the window
    // shows after the run.
    for (int z = 0; z < grid->rowCount(); ++z) zeilen << grid->item(z, 2)->text() + u'|' + grid->item(z, 7)->text();
    return zeilen.join(QStringLiteral(" / "));
}

// ---- the increase assistant ---------------------------------------------------------------------

// Rent of the sample's flat 2 (or every flat of its building) raised by 10 % from 01.01.2027,
// "Erhöhung vornehmen" clicked (the test answers); with `brief` "Erhöhungsschreiben" instead,
// whose letter templates are then closed without printing.
QString erhoehen(db::Database& d, const Handlung& andere, bool ganzesGebaeude, bool brief = false)
{
    // Flat 2 of building 1, or the whole building. Ten percent on the rent of 690 gives 759 from
    // 01.01.2027, so the old row has to end on 31.12.2026.
    gebaeude::MietAssistent a;
    a.Daten(QFont(), 1, 2, ganzesGebaeude);
    zeigen(a);
    tippen(a.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0")), QStringLiteral("10"));
    tippen(a.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0")), QStringLiteral("01.01.2027"));
    // The consent deadline the sample keeps from its last increase lies before that day.
    tippen(a.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1")), QStringLiteral("31.01.2027"));
    // Created after the entries are typed, so the other's change falls between what the assistant
    // has read and what it is about to store.
    WaehrendDerFrage frage(d, andere);
    // Arranged before the click, because the click itself brings up the letter templates and does
    // not come back until they are closed.
    if (brief) imFenster<openitems::OPBrieftext>([](openitems::OPBrieftext* t) { t->close(); });
    klicken(a.findChild<QPushButton*>(brief ? QStringLiteral("Command1_2") : QStringLiteral("Command1_1")));
    // The increase closes the assistant and the letter leaves it open. A flat that is left out
    // closes it too, so whether a rent was raised shows only in the stored rows.
    return a.isVisible() ? QStringLiteral("offen") : QStringLiteral("geschlossen");
}

// ---- the delete of an account -------------------------------------------------------------------

void werkzeugKlicken(QWidget& fenster, const QString& name)
{
    // Looks the tool up by its object name and clicks its button on the bar instead of triggering
    // the action, so a tool the window has locked does nothing, as for a user.
    for (QToolBar* leiste : fenster.findChildren<QToolBar*>())
        for (QAction* a : leiste->actions())
            if (a->objectName() == name) {
                QTest::mouseClick(leiste->widgetForAction(a), Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no tool " << name.toStdString();
}

// The account of that key chosen in the master data window's list and "Löschen" clicked (the
// test answers).
// Shows the key of the record the window shows afterwards.
QString kontoLoeschen(db::Database& d, const Handlung& andere, int art, const QString& schluessel)
{
    stamm::StammMaske m(art);
    m.resize(1100, 760);
    zeigen(m);
    // The row is searched by key, since its place depends on the list's order. An account that is
    // not listed ends the run with a text no case expects, before any question comes up.
    int zeile = -1;
    for (int z = 0; z < m.zeilenAnzahl(); ++z)
        if (m.zeilenSchluessel(z) == schluessel) zeile = z;
    if (zeile < 0) return QStringLiteral("nicht in der Liste");
    m.zeileSetzen(zeile);
    // Set up after the row is chosen, so the window has already read the record that the other
    // workstation now changes.
    WaehrendDerFrage frage(d, andere);
    werkzeugKlicken(m, QStringLiteral("Löschen"));
    // Read after the delete has ended one way or the other: the number shown tells whether the
    // window stayed on its record, followed it to a new number or moved to a neighbour.
    QWidget* feld = m.feld(art == stamm::ArtKonten          ? QStringLiteral("KontoNr")
                           : art == stamm::ArtPersonenkonten ? QStringLiteral("OPKontoNr")
                                                             : QStringLiteral("Buchungstext"));
    auto* e = qobject_cast<QLineEdit*>(feld);
    QString gezeigt = e ? e->text() : QString();
    // A template's list shows the row after it too, which a move there changed.
    if (art == stamm::ArtVorlagen && zeile + 1 < m.zeilenAnzahl())
        gezeigt += QStringLiteral(" / ") + m.liste()->Columns().Item(QStringLiteral("Buchungstext"))->CellText(m.liste()->RowBookmark(zeile + 1));
    // For a template the text holds two rows, the one at the old place and the one after it. After
    // a real delete the next template has moved up; after a refused one both are shown as the
    // other workstation left them.
    return gezeigt;
}

// The other workstation moves the booking template 6 one place down, as "Nr + 1" moves it: the
// numbers stay with their places, the contents and their standing bookings change places.
void vorlageVerschieben(db::Database& d)
{
    // The order by number matters: the first content read belongs to 6 and the second to 7, and
    // the loop that writes relies on it.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen WHERE Nr IN (6, 7) ORDER BY Nr"), db::dbOpenDynaset);
    QList<QVariantMap> inhalt;
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantMap m;
        // The number is left out, because it stays with the place and only the other fields move.
        for (int i = 0; i < rs.Fields().Count(); ++i)
            if (rs.Fields(i).Name() != QStringLiteral("Nr")) m.insert(rs.Fields(i).Name(), rs.Fields(i).Value());
        inhalt << m;
    }
    ASSERT_EQ(inhalt.size(), 2);
    // The reading loop ended behind the last row, so writing has to start again at number 6.
    rs.MoveFirst();
    // The contents are walked backwards while the rows go forwards: row 6 receives the content of
    // 7, then row 7 that of 6. Both were read in full beforehand, so the first write cannot spoil
    // the second.
    for (int z = 1; z >= 0; --z, rs.MoveNext()) {
        rs.Edit();
        for (auto it = inhalt[z].cbegin(); it != inhalt[z].cend(); ++it) rs.Fields(it.key()).setValue(it.value());
        rs.Update();
    }
    // One statement is enough for the sample, where only template 6 has standing bookings: the
    // control case deletes 6 and no standing booking is left. Moved, the twelve read as "7|12".
    sql(d, QStringLiteral("UPDATE Dauerbuchungen SET VorlagenNr = 7 WHERE VorlagenNr = 6"));
}

const char* const kFrageKonto = "Möchten Sie das folgende Konto wirklich löschen?\r\rKonto: 4920   Bezeichnung: Solidaritätszuschlag Rücklage";
const char* const kFragePerson = "Möchten Sie das folgende Konto wirklich löschen?\r\rKonto: 00026   Suchname: Neu, Nora";


// Each action of a row's state, this workstation acting from what its window read while the
// other acted meanwhile: the rows stored are as after the other's action alone (a control case
// each shows the action's own effect), the messages and counts are the windows' own.
TEST(ZweiArbeitsplaetzeAktionen, AnActionDecidesOnTheRowAsStoredInsideItsTransaction)
{
    // The item and the payments made on it are read together. A second payment would show as
    // another amount in the second part, even if the rest looked right.
    const QStringList becker{
        QStringLiteral("SELECT Betrag, Rest FROM OPVorgang WHERE OPKontoNr = '00009' AND VorgangsNr = 'HG-2026/12'"),
        QStringLiteral("SELECT Brutto FROM Journal WHERE OPKontoNr = '00009' AND OPVorgangsNr = 'HG-2026/12' AND OPZahlungsArt = 'Z'"
                       " ORDER BY LfdNr")};
    // The items are sorted by number but the journal by row number, so the second part also shows
    // who posted first. With February charged there, it reads "GM-2027/02" before "GM-2027/01".
    const QStringList garage{
        QStringLiteral("SELECT VorgangsNr, Betrag, Rest FROM OPVorgang WHERE OPKontoNr = '00011' AND OPHausVorgang = 'GM'"
                       " AND VorgangsDatum >= #01-01-2027# ORDER BY VorgangsNr"),
        QStringLiteral("SELECT OPVorgangsNr, Brutto FROM Journal WHERE OPKontoNr = '00011' AND OPHausVorgang = 'GM'"
                       " AND Belegdatum >= #01-01-2027# ORDER BY LfdNr")};
    const QStringList miete{QStringLiteral("SELECT WohnungNr, Von, Bis, Wert FROM Belegung WHERE Art = 'I' AND WohnungNr = 2 ORDER BY Von")};
    const QStringList offeneMieten{
        QStringLiteral("SELECT WohnungNr, Von, Wert FROM Belegung WHERE Art = 'I' AND Bis IS NULL ORDER BY WohnungNr, Von")};
    // Four fields that are empty as long as no increase is planned, which reads "|||".
    const QStringList geplant{
        QStringLiteral("SELECT ErhöhungGeplant, ErhöhungArt, ErhöhungZustimmfrist, ErhöhungAb FROM Wohnung WHERE Nr = 2")};
    // The account, its yearly values and its bookings. Both numbers are asked for, because one
    // case renames 4920 to 4921 and has to find the rows again.
    const QStringList konto{QStringLiteral("SELECT KontoNr FROM Konten WHERE KontoNr IN ('4920', '4921')"),
                            QStringLiteral("SELECT KontoNr, Buchungsjahr FROM Kontenwerte WHERE KontoNr IN ('4920', '4921')"),
                            QStringLiteral("SELECT Ausgangskonto, Belegdatum FROM Journal WHERE Ausgangskonto IN ('4920', '4921')")};
    const QStringList vorlagen{QStringLiteral("SELECT Nr, Buchungstext FROM Buchungsvorlagen WHERE Nr IN (6, 7) ORDER BY Nr"),
                               QStringLiteral("SELECT VorlagenNr, Count(*) FROM Dauerbuchungen GROUP BY VorlagenNr")};
    const QStringList person{QStringLiteral("SELECT OPKontoNr FROM Personenkonten WHERE AdressNr = 26")};
    // %1 takes the postings made and %2 those that failed, so `arg(0).arg(1)` means that the one
    // proposed payment was refused.
    const QString zahlungen = QStringLiteral("Zahlungsbuchungen\r\rErzeugte Buchungen: %1\rFehlerhafte Buchungen: %2\r"
                                             "Nicht gebucht wegen aktiviertem Monatsabschluss: 0");
    const QString sollstellungen = QStringLiteral("Sollstellungen (neue OP's)\r\rErzeugte Buchungen: %1\rFehlerhafte Buchungen: %2\r"
                                                  "Nicht gebucht wegen aktiviertem Monatsabschluss: 0");
    const QString zahlungFrage = QStringLiteral("Zahlungsbuchungen\r\rMöchten Sie die automatische Verbuchung der\r1 ermittelten "
                                                "Buchungen jetzt vornehmen?");
    const QString sollFrage = QStringLiteral("Sollstellungen (neue OP's)\r\rMöchten Sie die automatische Verbuchung der\r1 ermittelten "
                                             "Buchungen jetzt vornehmen?");
    const QString erhoehungFrage = QStringLiteral("Es wurden %1 zu ändernde Werte festgestellt.\r\rSollen die Angaben jetzt in eine "
                                                  "Erhöhung umgesetzt werden?");
    const QString briefFrage = QStringLiteral("Es wurden 1 zu ändernde Werte festgestellt.\r\rSollen die Angaben jetzt an die "
                                              "Briefausgabe übergeben werden?");
    const QString verbucht = QStringLiteral("Auf dem Konto sind bereits Beträge verbucht!\rDas Konto wurde zuletzt bebucht am: %1\r\r"
                                            "Es ist daher keine Löschung möglich.");
    // The column list ends with the booking kind, so the case of the person account can append ",
    // OPKontoNr" and one more value.
    const QString kontoBuchung = QStringLiteral("Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, UStProzent, "
                                                "EA, Rechenart, Buchungsart");
    const QStringList mieten{
        QStringLiteral("SELECT OPKontoNr, Brutto FROM Journal WHERE OPHausVorgang = 'MI' AND Belegdatum >= #01-01-2027# ORDER BY OPKontoNr"),
        QStringLiteral("SELECT OPKontoNr, Betrag FROM OPVorgang WHERE OPHausVorgang = 'MI' AND VorgangsDatum >= #01-01-2027# "
                       "ORDER BY OPKontoNr")};
    const QString mietFrage = QStringLiteral("Sollstellungen (neue OP's)\r\rMöchten Sie die automatische Verbuchung der\r%1 ermittelten "
                                             "Buchungen jetzt vornehmen?");
    // %1 is the table the missing record belongs to. The case of the deleted person expects
    // `Personenkonten` there.
    const QString opFehler = QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)\r\rNr: 3201\r"
                                            "Beschreibung: Sie können keinen Datensatz hinzufügen oder ändern, da ein Datensatz in der "
                                            "Tabelle '%1' mit diesem Datensatz in Beziehung stehen muss.");
    // Nora Neu moves into flat 7 at the start of 2026, for a rent of 500.
    const auto mieterinEinziehen = [] {
        // Entered through this workstation's connection before the window opens, so the tenant
        // belongs to the proposal: five charges instead of four. The row 'M' names the person, the
        // row 'I' holds the rent.
        sql(mandant().Hauptdatenbank,
            QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von, AdressNr, Leerstand) VALUES (7, 'M', #01-01-2026#, 26, False)"));
        sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von, Wert) VALUES (7, 'I', #01-01-2026#, 500)"));
    };
    const Handlung opBeiPerson = [](db::Database& d) {
        sql(d, QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) "
                              "VALUES ('00026', 'R-1', 'K', 'R', 10, 10)"));
    };

    // One case: `ablauf` runs the window and returns what it shows at the end, `abfragen` are then
    // read and compared with `gespeichert`, and `meldungen` must match the messages in number and
    // order, the question included.
    const struct Fall {
        const char* name;
        int jahr;
        std::function<QString(db::Database&)> ablauf;   // what the window shows at the end
        QStringList abfragen;
        QString gespeichert;
        QStringList meldungen;
        QString gezeigt;
    } faelle[] = {
        // The automatic open-item postings.
        {"item paid there: the payment is not made again", 2026,
         [&](db::Database& d) { return opBuchen(d, zahlt("00009", "HG-2026/12", "HG", 1, 8, 279), "Zahlungsbuchungen", "Hausgeld", 13); },
         becker, QStringLiteral("279|0 # 279"), {zahlungFrage, zahlungen.arg(0).arg(1)}, QString()},
        {"item paid in part there: the rest proposed here is not paid over it", 2026,
         [&](db::Database& d) { return opBuchen(d, zahlt("00009", "HG-2026/12", "HG", 1, 8, 100), "Zahlungsbuchungen", "Hausgeld", 13); },
         becker, QStringLiteral("279|179 # 100"), {zahlungFrage, zahlungen.arg(0).arg(1)},
         QStringLiteral("Zahlung Hausgeld 2026/12 Becker, Sabine|179,00")},
        {"nothing there: a part payment typed here is made", 2026,
         [&](db::Database& d) { return opBuchen(d, nichts, "Zahlungsbuchungen", "Hausgeld", 13, "100"); },
         becker, QStringLiteral("279|179 # 100"), {zahlungFrage, zahlungen.arg(1).arg(0)},
         QStringLiteral("Zahlung Hausgeld 2026/12 Becker, Sabine|179,00")},
        {"vouchers numbered past this proposal there: the number circle does not go back", 2026,
         [&](db::Database& d) {
             // Counting on, as the sample's client options have it when the program runs.
             mandant().MandantOptionen.Beleghoch = true;
             // The statement of this case reads the first nine characters of the setting, the
             // first number with its semicolon. The payment is made, and the number must still be
             // the 900 stored there, not a lower one counted on from this window's older state.
             mandant().MandantOptionen.AktuellerBelegkreislauf = 0;
             return opBuchen(d,
                             dort({"UPDATE Einstellungen SET Wert = '00000900;00000000;00000000;00000000;00000000;00000000;00000000;"
                                   "00000000;00000000;00000000;' WHERE Einstellung = 'BelegKreislauf2026'"}),
                             "Zahlungsbuchungen", "Hausgeld", 13);
         },
         QStringList{becker[0], QStringLiteral("SELECT Left(Wert, 9) FROM Einstellungen WHERE Einstellung = 'BelegKreislauf2026'")},
         QStringLiteral("279|0 # 00000900;"), {zahlungFrage, zahlungen.arg(1).arg(0)}, QString()},
        {"month charged there: it is not charged again", 2027,
         [&](db::Database& d) { return opBuchen(d, garageBelastet(1), "Sollstellungen (neue OP's)", "Garage", 2); },
         garage, QStringLiteral("GM-2027/01|55|55 # GM-2027/01|55"), {sollFrage, sollstellungen.arg(0).arg(1)}, QString()},
        {"another month charged there: this month is charged", 2027,
         [&](db::Database& d) { return opBuchen(d, garageBelastet(2), "Sollstellungen (neue OP's)", "Garage", 2); },
         garage, QStringLiteral("GM-2027/01|55|55 / GM-2027/02|55|55 # GM-2027/02|55 / GM-2027/01|55"),
         {sollFrage, sollstellungen.arg(1).arg(0)}, QString()},
        // A row naming a person or an account deleted there.
        {"tenant taken out and person deleted there: the run fails her row and charges the others", 2027,
         [&](db::Database& d) {
             // The tenant must be there before the window reads its proposal and be gone before it
             // posts, so she is entered here and deleted by the action on the next line.
             mieterinEinziehen();
             return opBuchen(d, dort({"DELETE * FROM Belegung WHERE WohnungNr = 7 AND Art IN ('M', 'I')",
                                      "DELETE * FROM Personenkonten WHERE AdressNr = 26"}),
                             "Sollstellungen (neue OP's)", "Miete", 2);
         },
         mieten, QStringLiteral("00011|690 / 00013|655 / 00014|665 / 00015|780 # 00011|690 / 00013|655 / 00014|665 / 00015|780"),
         {mietFrage.arg(5), opFehler.arg(QStringLiteral("Personenkonten")), sollstellungen.arg(4).arg(1)}, QString()},
        {"counter account deleted there: no row is posted, each fails", 2027,
         [&](db::Database& d) {
             // 4920 is typed as the default counter account and then deleted there, so each of the
             // four rows refers to an account that no longer exists. None is stored, neither item
             // nor journal row, and the proposal still lists all four.
             return opBuchen(d, dort({"DELETE * FROM Kontenwerte WHERE KontoNr = '4920'", "DELETE * FROM Konten WHERE KontoNr = '4920'"}),
                             "Sollstellungen (neue OP's)", "Miete", 2, nullptr, "4920");
         },
         mieten, QStringLiteral(" # "), {mietFrage.arg(4), sollstellungen.arg(0).arg(4)},
         QStringLiteral("Miete 2027/01 Wagner, Lisa|690,00 / Miete 2027/01 Fischer, Anna und Tim|655,00 / Miete 2027/01 Richter, Elke|665,00"
                        " / Miete 2027/01 Wolf, Daniel|780,00")},
        {"nothing there: the new tenant is charged with the others", 2027,
         [&](db::Database& d) {
             // The same tenant as in the case of the deleted person, this time left in place: her
             // 500 is charged with the other four, which shows that it was the delete that made
             // her row fail.
             mieterinEinziehen();
             return opBuchen(d, nichts, "Sollstellungen (neue OP's)", "Miete", 2);
         },
         mieten,
         QStringLiteral("00011|690 / 00013|655 / 00014|665 / 00015|780 / 00026|500 # 00011|690 / 00013|655 / 00014|665 / 00015|780 / 00026|500"),
         {mietFrage.arg(5), sollstellungen.arg(5).arg(0)}, QString()},
        // The increase assistant.
        {"rent raised there: the flat is left out", 2026,
         [&](db::Database& d) {
             // The other makes exactly the increase proposed here, so the stored rows equal those
             // of the control case. Raising once more would show as a further row or as a value
             // above 759.
             return erhoehen(d,
                             dort({"UPDATE Belegung SET Bis = #12-31-2026# WHERE Nr = 17",
                                   "INSERT INTO Belegung (Art, Wert, Von, WohnungNr) VALUES ('I', 759, #01-01-2027#, 2)"}),
                             false);
         },
         miete, QStringLiteral("2|2021-04-01|2026-12-31|690 / 2|2027-01-01||759"), {erhoehungFrage.arg(1)}, QStringLiteral("geschlossen")},
        {"rent raised there from a later day: the flat is left out", 2026,
         [&](db::Database& d) {
             // Row 17 still covers 01.01.2027 but now ends on 28.02.2027, with a new rent after
             // it. It is no longer the open row the assistant read, so it must not be split again.
             return erhoehen(d,
                             dort({"UPDATE Belegung SET Bis = #02-28-2027# WHERE Nr = 17",
                                   "INSERT INTO Belegung (Art, Wert, Von, WohnungNr) VALUES ('I', 700, #03-01-2027#, 2)"}),
                             false);
         },
         miete, QStringLiteral("2|2021-04-01|2027-02-28|690 / 2|2027-03-01||700"), {erhoehungFrage.arg(1)}, QStringLiteral("geschlossen")},
        {"open rent row corrected there: the flat is left out", 2026,
         [&](db::Database& d) { return erhoehen(d, dort({"UPDATE Belegung SET Wert = 700 WHERE Nr = 17"}), false); },
         miete, QStringLiteral("2|2021-04-01||700"), {erhoehungFrage.arg(1)}, QStringLiteral("geschlossen")},
        {"one flat raised there: the building's other flats are raised here", 2026,
         [&](db::Database& d) {
             // The question still counts four flats. Flat 2 keeps the 759 stored there, and the
             // others go up by ten percent: 655 to 720,5, 665 to 731,5 and 780 to 858.
             return erhoehen(d,
                             dort({"UPDATE Belegung SET Bis = #12-31-2026# WHERE Nr = 17",
                                   "INSERT INTO Belegung (Art, Wert, Von, WohnungNr) VALUES ('I', 759, #01-01-2027#, 2)"}),
                             true);
         },
         offeneMieten, QStringLiteral("2|2027-01-01|759 / 5|2027-01-01|720,5 / 6|2027-01-01|731,5 / 9|2027-01-01|858"),
         {erhoehungFrage.arg(4)}, QStringLiteral("geschlossen")},
        {"nothing there: the flat is raised", 2026, [&](db::Database& d) { return erhoehen(d, nichts, false); },
         miete, QStringLiteral("2|2021-04-01|2026-12-31|690 / 2|2027-01-01||759"), {erhoehungFrage.arg(1)}, QStringLiteral("geschlossen")},
        // The increase letter: what it plans is decided by the flat's rows as stored, as the increase is.
        {"rent raised there: no letter plans the increase again", 2026,
         [&](db::Database& d) {
             // The letter writes its plan into the flat's record, so an outdated proposal would
             // leave 759 planned there for a rent that is already 759. The planning fields must
             // stay empty.
             return erhoehen(d,
                             dort({"UPDATE Belegung SET Bis = #12-31-2026# WHERE Nr = 17",
                                   "INSERT INTO Belegung (Art, Wert, Von, WohnungNr) VALUES ('I', 759, #01-01-2027#, 2)"}),
                             false, true);
         },
         geplant, QStringLiteral("|||"), {briefFrage}, QStringLiteral("offen")},
        {"open rent row corrected there: no letter plans a raise of the old rent", 2026,
         [&](db::Database& d) { return erhoehen(d, dort({"UPDATE Belegung SET Wert = 700 WHERE Nr = 17"}), false, true); },
         geplant, QStringLiteral("|||"), {briefFrage}, QStringLiteral("offen")},
        {"nothing there: the letter plans the increase", 2026, [&](db::Database& d) { return erhoehen(d, nichts, false, true); },
         geplant, QStringLiteral("759|Miete|2027-01-31|2027-01-01"), {briefFrage}, QStringLiteral("offen")},
        // The delete of an account.
        {"account booked there: it is not deleted", 2026,
         [&](db::Database& d) {
             return kontoLoeschen(d,
                                  [&](db::Database& d) {
                                      // Built while the question is open, so the booking gets the
                                      // next free row number at that moment. The literal is the
                                      // fifth of December, which the refusal shows as 05.12.2026.
                                      sql(d, buchung(d, kontoBuchung,
                                                     QStringLiteral("#12-05-2026#, 'dort', '4920', '1200', 10, 10, 0, 0, False, 'B', 'MA'")));
                                  },
                                  stamm::ArtKonten, QStringLiteral("4920"));
         },
         konto, QStringLiteral("4920 # 4920|2026 # 4920|2026-12-05"),
         {QString::fromUtf8(kFrageKonto), verbucht.arg(QStringLiteral("05.12.2026"))}, QStringLiteral("4920")},
        {"account renamed and booked there: it is not deleted, the window shows it as stored", 2026,
         [&](db::Database& d) {
             // No row has the key 4920 any more, yet the window finds its record again under 4921.
             // No message follows the question, although the account is also booked.
             return kontoLoeschen(d,
                                  [&](db::Database& d) {
                                      sql(d, QStringLiteral("UPDATE Konten SET KontoNr = '4921' WHERE KontoNr = '4920'"));
                                      sql(d, QStringLiteral("UPDATE Kontenwerte SET KontoNr = '4921' WHERE KontoNr = '4920'"));
                                      sql(d, buchung(d, kontoBuchung,
                                                     QStringLiteral("#12-05-2026#, 'dort', '4921', '1200', 10, 10, 0, 0, False, 'B', 'MA'")));
                                  },
                                  stamm::ArtKonten, QStringLiteral("4920"));
         },
         konto, QStringLiteral("4921 # 4921|2026 # 4921|2026-12-05"), {QString::fromUtf8(kFrageKonto)}, QStringLiteral("4921")},
        {"account deleted there: nothing more is done, without a word, the list read again", 2026,
         [&](db::Database& d) {
             // Rows and window end up as in the control case; what matters here is that the window
             // adds no message when the record is already gone.
             return kontoLoeschen(d,
                                  dort({"DELETE * FROM Kontenwerte WHERE KontoNr = '4920'", "DELETE * FROM Konten WHERE KontoNr = '4920'"}),
                                  stamm::ArtKonten, QStringLiteral("4920"));
         },
         konto, QStringLiteral(" #  # "), {QString::fromUtf8(kFrageKonto)}, QStringLiteral("8000")},
        {"account's name changed there: it is not deleted, the window shows it as stored", 2026,
         [&](db::Database& d) {
             // No booking stands in the way here; the changed name alone stops the delete, because
             // the record is no longer the one the user was asked about.
             return kontoLoeschen(d, dort({"UPDATE Konten SET Bezeichnung = 'Soli' WHERE KontoNr = '4920'"}), stamm::ArtKonten,
                                  QStringLiteral("4920"));
         },
         konto, QStringLiteral("4920 # 4920|2026 # "), {QString::fromUtf8(kFrageKonto)}, QStringLiteral("4920")},
        {"nothing there: the account goes with its values", 2026,
         [&](db::Database& d) { return kontoLoeschen(d, nichts, stamm::ArtKonten, QStringLiteral("4920")); },
         konto, QStringLiteral(" #  # "), {QString::fromUtf8(kFrageKonto)}, QStringLiteral("8000")},
        // The delete of a booking template.
        {"template moved there: the template now under that number is not deleted", 2026,
         [&](db::Database& d) { return kontoLoeschen(d, vorlageVerschieben, stamm::ArtVorlagen, QStringLiteral("6")); },
         vorlagen, QStringLiteral("6|Überweisung an Lieferanten / 7|Kontoführungsgebühren # 7|12"),
         {QStringLiteral("Möchten Sie die Buchungsvorlage löschen?")}, QStringLiteral("Überweisung an Lieferanten / Kontoführungsgebühren")},
        {"nothing there: the template goes with its standing bookings", 2026,
         [&](db::Database& d) { return kontoLoeschen(d, nichts, stamm::ArtVorlagen, QStringLiteral("6")); },
         vorlagen, QStringLiteral("7|Überweisung an Lieferanten # "), {QStringLiteral("Möchten Sie die Buchungsvorlage löschen?")},
         QStringLiteral("Überweisung an Lieferanten / Übertrag auf das Rücklagenkonto")},
        {"person booked there: it is not deleted", 2026,
         [&](db::Database& d) {
             return kontoLoeschen(d,
                                  [&](db::Database& d) {
                                      // The two ledger accounts of the row are ordinary ones. Only
                                      // the appended field ties the booking to the person account,
                                      // so the check has to look there too.
                                      sql(d, buchung(d, kontoBuchung + QStringLiteral(", OPKontoNr"),
                                                     QStringLiteral("#12-06-2026#, 'dort', '1200', '8000', 10, 10, 0, 0, False, 'B', 'MA', '00026'")));
                                  },
                                  stamm::ArtPersonenkonten, QStringLiteral("00026"));
         },
         person, QStringLiteral("00026"), {QString::fromUtf8(kFragePerson), verbucht.arg(QStringLiteral("06.12.2026"))},
         QStringLiteral("00026")},
        {"person entered as a tenant there: it is not deleted", 2026,
         [&](db::Database& d) {
             // The occupancy refers to the person by address number 26 and not by the account
             // number 00026, so this tie is found only through the address.
             return kontoLoeschen(
                 d, dort({"INSERT INTO Belegung (WohnungNr, Art, Von, AdressNr, Leerstand) VALUES (1, 'M', #01-01-2027#, 26, False)"}),
                 stamm::ArtPersonenkonten, QStringLiteral("00026"));
         },
         person, QStringLiteral("00026"),
         {QString::fromUtf8(kFragePerson),
          QStringLiteral("Das Personenkonto ist als Mieter oder Eigentümer einer Wohnung eingetragen!\r\rEs ist daher keine Löschung möglich.")},
         QStringLiteral("00026")},
        {"open item of the person there: it is not deleted", 2026,
         [&](db::Database& d) { return kontoLoeschen(d, opBeiPerson, stamm::ArtPersonenkonten, QStringLiteral("00026")); },
         person, QStringLiteral("00026"),
         {QString::fromUtf8(kFragePerson),
          QStringLiteral("Zu dem Personenkonto sind noch OP-Vorgänge vorhanden!\r\rEs ist daher keine Löschung möglich.")},
         QStringLiteral("00026")},
        {"nothing there: the person goes", 2026,
         [&](db::Database& d) { return kontoLoeschen(d, nichts, stamm::ArtPersonenkonten, QStringLiteral("00026")); },
         person, QString(), {QString::fromUtf8(kFragePerson)}, QStringLiteral("00025")},
    };
    // Each case runs once per lock mode, on a fresh copy, and must give the same rows, messages
    // and display in both.
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus, f.jahr);
            ASSERT_TRUE(p.offen);
            // An account that no booking names yet, with a value of its own; a person account
            // nothing refers to.
            sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll) VALUES ('4920', 2026, 5)"));
            sql(mandant().Hauptdatenbank,
                QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('00026', 26, 'Neu, Nora')"));
            // The sample may hold orphaned rows of its own. They are noted after the set-up and
            // before the action, so that the last check reports only those the action has added.
            const QStringList geerbt = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::ScriptedScope antworten;
            // "Yes" is for the action's question and "OK" for the message that follows it. The
            // scope has to be in place before a window opens, because the windows report through
            // it.
            antworten->antworten = {ui::vbYes, ui::vbOK};
            // The window lives only inside the call, so the rows below are read after it has been
            // closed and destroyed.
            EXPECT_EQ(f.ablauf(p.dort), f.gezeigt);
            EXPECT_EQ(gespeichert(f.abfragen), f.gespeichert);
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt), QStringList());
        }
}

// A person who is a tenant already cannot be deleted, whatever the window hands over of the
// person's row: its number is read from the row itself.
TEST(ZweiArbeitsplaetzeAktionen, APersonInAnOccupancyIsNotDeleted)
{
    // Here the occupancy is stored before the window opens and the other workstation does nothing.
    // The refusal is therefore the only message: the question does not come up at all.
    Arbeitsplaetze p(db::dbPessimistic, 2026);
    ASSERT_TRUE(p.offen);
    sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('00026', 26, 'Neu, Nora')"));
    sql(mandant().Hauptdatenbank,
        QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von, AdressNr, Leerstand) VALUES (1, 'M', #01-01-2027#, 26, False)"));
    ui::ScriptedScope antworten;
    EXPECT_EQ(kontoLoeschen(p.dort, nichts, stamm::ArtPersonenkonten, QStringLiteral("00026")), QStringLiteral("00026"));
    EXPECT_EQ(gespeichert({QStringLiteral("SELECT OPKontoNr FROM Personenkonten WHERE AdressNr = 26")}), QStringLiteral("00026"));
    EXPECT_EQ(antworten->texte(),
              QStringList{QStringLiteral("Das Personenkonto ist als Mieter oder Eigentümer einer Wohnung eingetragen!\r\r"
                                         "Es ist daher keine Löschung möglich.")});
}

// A plan figure typed for an account the other workstation deleted since the grid was read is
// not written (it would pass to a new account of that number); the grid then shows the accounts
// as stored, and nothing is said. A figure for an account still stored is written.
TEST(ZweiArbeitsplaetzeAktionen, APlanFigureForAnAccountDeletedThereWritesNothing)
{
    for (const int modus : {db::dbPessimistic, db::dbOptimistic}) {
        SCOPED_TRACE(modus);
        Arbeitsplaetze p(modus, 2026);
        ASSERT_TRUE(p.offen);
        ui::ScriptedScope antworten;
        // Kept in a variable so that the real boxes stay in force until the end of the pass.
        const auto boxen = echteModalschleife(*antworten);
        kontoblatt::Planzahlen d;
        d.setDaten(QApplication::font(), 1, {{QStringLiteral("Lindenstraße 12"), 1}}, 2026);
        zeigen(d);
        const auto zeileVon = [&](const QString& konto) {
            for (int r = 0; r < d.TDBGrid1->rowCount(); ++r)
                if (d.TDBGrid1->item(r, 0)->text() == konto) return r;
            return -1;
        };
        // Hides the function of the same name: this one types into the plan column of a grid row.
        // The first character opens the cell's editor, the rest goes to that editor and Return
        // ends the entry; then pending events run.
        const auto tippen = [&](int zeile, const QString& text) {
            d.TDBGrid1->setFocus();
            d.TDBGrid1->setCurrentCell(zeile, 3);
            QTest::keyClicks(d.TDBGrid1, text.left(1));
            QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        };
        const int zeile = zeileVon(QStringLiteral("4920"));
        ASSERT_GE(zeile, 0);
        const int zeilen = d.TDBGrid1->rowCount();
        // The account goes after the grid has been filled, so `zeile` still points to a row whose
        // account no longer exists.
        sql(p.dort, QStringLiteral("DELETE * FROM Kontenwerte WHERE KontoNr = '4920'"));
        sql(p.dort, QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '4920'"));
        tippen(zeile, QStringLiteral("777"));
        // An empty result means that no row was created for the deleted number; a figure written
        // after all would show up here with its 777.
        EXPECT_EQ(gespeichert({QStringLiteral("SELECT KontoNr, Buchungsjahr, Planzahl FROM Kontenwerte WHERE KontoNr = '4920'")}), QString());
        // Waits for the grid to be read again, one row shorter. It has to be an assertion, since
        // the lines below use rows of the new grid.
        ASSERT_BALD_EQ(d.TDBGrid1->rowCount(), zeilen - 1);
        EXPECT_EQ(zeileVon(QStringLiteral("4920")), -1);
        // The cursor keeps its place, not its account: the next account has moved up into the row,
        // and the user goes on typing there.
        EXPECT_EQ(d.TDBGrid1->currentRow(), zeile);
        EXPECT_EQ(d.TDBGrid1->currentColumn(), 3);
        // The account now in that row takes a figure.
        const QString naechstes = d.TDBGrid1->item(zeile, 0)->text();
        tippen(zeile, QStringLiteral("12"));
        // One field is read, so "1; 12" is the text of that single field: the 12 typed is stored
        // behind "1; ".
        EXPECT_EQ(gespeichert({QStringLiteral("SELECT Planzahl FROM Kontenwerte WHERE KontoNr = '%1' AND Buchungsjahr = 2026").arg(naechstes)}),
                  QStringLiteral("1; 12"));
        // Checked at the end, so it covers both entries: neither the discarded figure nor the
        // stored one brings up a message.
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    }
}

} // namespace zweinutzer_aktionen

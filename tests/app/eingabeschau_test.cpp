// The input sweep: every number and date input of every window of the window sweep's list (see
// fensterliste.cpp), opened on the sample client as the user opens it. Into each input goes an
// entry the input refuses; the range message is answered in a real box, the entry corrected, and
// the field left as a user leaves it: by Tab, by a click into another field, by the window's save
// and by closing the window. What the client file holds afterwards is what the window stores on
// that path: the corrected value, or the old one where closing cancels the edit.
//
// A window that gains number or date inputs needs its way of storing in kSpeicherwege below.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <iostream>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/database.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"
#include "buchung/window/buchungsmaske.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "stamm/window/stammmaske.h"
#include "support/modalschleife.h"

using namespace hauptfenster;

namespace {

using Eingabeschau = fensterliste::Beispielmandant;

enum class Weg { Tab, Klick, Speichern, Schliessen };
const char* wegName(Weg w)
{
    switch (w) {
    case Weg::Tab: return "Tab";
    case Weg::Klick: return "Klick";
    case Weg::Speichern: return "Speichern";
    case Weg::Schliessen: return "Schließen";
    }
    return "";
}

QVariant abfrage(const QString& sql)
{
    QVariant v;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        if (!rs.Eof()) v = rs.Fields(0).Value();
    });
    return v;
}

// The window of that class in an MDI child (itself or inside it).
template <typename T>
T* als(QWidget* w)
{
    if (auto* t = dynamic_cast<T*>(w)) return t;
    for (QWidget* k : w->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(k)) return t;
    return nullptr;
}

// How a window stores what is typed into its inputs.
struct Speicherweg {
    // Brings the window into editing; false when it has nothing to edit.
    std::function<bool(QWidget*)> bearbeiten;
    // The window's save; empty when the window has none.
    std::function<void(QWidget*)> speichern;
    bool speichertBeimVerlassen = false;   // leaving a field writes it
    bool schliessenSpeichert = true;       // closing writes the edit (after a Yes where it asks)
    // The query that reads the input's field back from the client file; empty where the input is
    // not stored there (a filter of a list): then the input's own value is what counts.
    std::function<QString(QWidget* fenster, QWidget* eingabe)> abfrage;
    // Inputs left out, with the reason where the table is filled.
    QStringList ausgenommen;
};

// The master data window: a row chosen (the first that meets bedingung), edited after Enter, F9
// saves, closing asks and saves.
Speicherweg stammmaske(const QString& tabelle, const QString& schluessel, bool text, const QString& bedingung = QString())
{
    Speicherweg s;
    s.bearbeiten = [tabelle, schluessel, text, bedingung](QWidget* w) {
        auto* m = als<stamm::StammMaske>(w);
        if (m->eingabemodus()) return true;
        int zeile = m->zeilenAnzahl() > 0 ? 0 : -1;
        for (int z = 0; !bedingung.isEmpty() && z < m->zeilenAnzahl(); ++z) {
            const QString k = m->zeilenSchluessel(z);
            if (abfrage(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 = %3 AND %4")
                            .arg(tabelle, schluessel, text ? u'\'' + k + u'\'' : k, bedingung))
                    .toInt() > 0) {
                zeile = z;
                break;
            }
        }
        if (zeile < 0) return false;
        m->zeileSetzen(zeile);
        m->liste()->setFocus();
        QTest::keyClick(m->liste(), Qt::Key_Return);
        return m->eingabemodus();
    };
    s.speichern = [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); };
    s.abfrage = [tabelle, schluessel, text](QWidget* w, QWidget* e) {
        auto* m = als<stamm::StammMaske>(w);
        const QString feld = e->property("DataField").toString();
        if (feld.isEmpty()) return QString();
        const QString wert = m->zeilenSchluessel(m->aktuelleZeile() < 0 ? 0 : m->aktuelleZeile());
        return QStringLiteral("SELECT [%1] FROM %2 WHERE %3 & '' = '%4'").arg(feld, tabelle, schluessel, wert);
    };
    return s;
}

// The booking window: a booking chosen and changed, F9 saves; closing an entry cancels it.
Speicherweg buchungsfenster()
{
    Speicherweg s;
    s.bearbeiten = [](QWidget* w) {
        auto* m = als<buchung::Buchungsmaske>(w);
        if (m->eingabemodus()) return true;
        if (m->aktuelleLfdNr() <= 0) return false;
        m->befehl(QStringLiteral("Ändern"));
        return m->eingabemodus();
    };
    s.speichern = [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); };
    s.schliessenSpeichert = false;
    s.abfrage = [](QWidget* w, QWidget* e) {
        const QString feld = e->property("DataField").toString();
        if (feld.isEmpty()) return QString();
        return QStringLiteral("SELECT [%1] FROM Journal WHERE LfdNr = %2").arg(feld).arg(als<buchung::Buchungsmaske>(w)->aktuelleLfdNr());
    };
    return s;
}

// The building window: leaving a field writes it, so does moving to another record and closing.
Speicherweg gebaeudefenster()
{
    Speicherweg s;
    s.speichertBeimVerlassen = true;
    // Moving to another record of the input's list.
    s.speichern = [](QWidget* w) {
        QWidget* fokus = QApplication::focusWidget();
        const bool wohnung = fokus && fokus->objectName().startsWith(u"Wohnung.");
        auto* liste = w->findChild<ui::TDBGrid*>(wohnung ? QStringLiteral("TDBGrid2") : QStringLiteral("TDBGrid1"));
        QAbstractItemView* ansicht = liste->findChild<QAbstractItemView*>();
        const QModelIndex ziel = ansicht->model()->index(ansicht->currentIndex().row() == 0 ? 1 : 0, 0);
        QTest::mouseClick(ansicht->viewport(), Qt::LeftButton, {}, ansicht->visualRect(ziel).center());
    };
    s.abfrage = [](QWidget* w, QWidget* e) {
        auto* g = als<gebaeude::Gebaeude>(w);
        const QString tabelle = e->objectName().section(u'.', 0, 0);
        const int nr = tabelle == u"Wohnung" ? g->aktuelleWohnungNr() : g->aktuelleObjektNr();
        return QStringLiteral("SELECT [%1] FROM %2 WHERE Nr = %3").arg(e->objectName().section(u'.', 1), tabelle).arg(nr);
    };
    return s;
}

const QMap<QString, Speicherweg>& speicherwege()
{
    static const QMap<QString, Speicherweg> wege = [] {
        QMap<QString, Speicherweg> m;
        m.insert(QStringLiteral("StammdatenKonten"), stammmaske(QStringLiteral("Konten"), QStringLiteral("KontoNr"), true));
        // A template's number is its key: a new one renumbers with its own questions (tested with the
        // window). Its rate is stored as 0 without a VAT account, which the sample's templates lack.
        Speicherweg vorlagen = stammmaske(QStringLiteral("Buchungsvorlagen"), QStringLiteral("Nr"), false);
        vorlagen.ausgenommen << QStringLiteral("Nr") << QStringLiteral("UStProzent");
        m.insert(QStringLiteral("StammdatenVorlagen"), vorlagen);
        m.insert(QStringLiteral("OPPersonenkonten"), stammmaske(QStringLiteral("Personenkonten"), QStringLiteral("OPKontoNr"), true));
        m.insert(QStringLiteral("OPVorgang"), stammmaske(QStringLiteral("OPVorgang"), QStringLiteral("VorgangsNr"), false));
        // The client's years are changed by the year commands, whose checks the record does not
        // repeat; the other numbers of the record are typed here.
        Speicherweg mandant = stammmaske(QStringLiteral("Mandant"), QStringLiteral("MandantNr"), false);
        mandant.ausgenommen << QStringLiteral("Buchungsjahr") << QStringLiteral("ErstesBuchungsjahr");
        m.insert(QStringLiteral("StammdatenMandantenAllgemein"), mandant);
        m.insert(QStringLiteral("BuchenBearbeiten"), buchungsfenster());
        // The settlement's period dates check themselves when left and give no range message; the
        // total consumption is typed here.
        for (const char* name : {"AuswertenAbrechnung", "AuswertenRücklagen"}) {
            Speicherweg abrechnung;
            abrechnung.ausgenommen << QStringLiteral("TDBDate1_0") << QStringLiteral("TDBDate1_1");
            m.insert(QString::fromUtf8(name), abrechnung);
        }
        m.insert(QStringLiteral("StammdatenGebäude"), gebaeudefenster());
        return m;
    }();
    return wege;
}

// The number and date inputs of a window, as far as the user can reach them.
QList<QAbstractSpinBox*> eingabenVon(QWidget* w)
{
    QList<QAbstractSpinBox*> r;
    for (QAbstractSpinBox* s : w->findChildren<QAbstractSpinBox*>())
        if (qobject_cast<ui::TDBNumber*>(s) || qobject_cast<ui::TDBDate*>(s)) r << s;
    return r;
}

// The page of every tab and stack that holds the input is brought to the front.
void sichtbarMachen(QWidget* e)
{
    for (QWidget* kind = e, *p = e->parentWidget(); p; kind = p, p = p->parentWidget()) {
        if (auto* stapel = qobject_cast<QStackedWidget*>(p)) {
            if (auto* tab = qobject_cast<QTabWidget*>(stapel->parentWidget())) tab->setCurrentWidget(kind);
            else stapel->setCurrentWidget(kind);
        }
    }
    QApplication::processEvents();
}

QLineEdit* editVon(QAbstractSpinBox* s)
{
    if (auto* n = qobject_cast<ui::TDBNumber*>(s)) return n->editFeld();
    return static_cast<ui::TDBDate*>(s)->editFeld();
}

QVariant wertVon(QAbstractSpinBox* s)
{
    if (auto* n = qobject_cast<ui::TDBNumber*>(s)) return n->Value();
    return static_cast<ui::TDBDate*>(s)->Value();
}

// A text field beside the input that a click can go to.
QWidget* klickziel(QWidget* fenster, QAbstractSpinBox* e)
{
    for (QWidget* k = e->nextInFocusChain(); k && k != e; k = k->nextInFocusChain()) {
        if (!fenster->isAncestorOf(k) || e->isAncestorOf(k) || !k->isVisible() || !k->isEnabled()) continue;
        if (!qobject_cast<QLineEdit*>(k) || (k->focusPolicy() & Qt::ClickFocus) == 0) continue;
        bool inListe = false;
        for (QWidget* p = k->parentWidget(); p && p != fenster; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p)) inListe = true;
        if (!inListe) return k;
    }
    return nullptr;
}

// An entry the input refuses and a value it takes that differs from the one it holds.
std::pair<QString, QVariant> richtigerWert(QAbstractSpinBox* s)
{
    if (auto* n = qobject_cast<ui::TDBNumber*>(s)) {
        const double min = n->MinValue().isValid() ? n->MinValue().toDouble() : -1e9;
        const double max = n->MaxValue().isValid() ? n->MaxValue().toDouble() : 1e9;
        for (double k : {7.0, 3.0, 1.0, 2.0, 0.0, max})
            if (k >= min && k <= max && !(n->Value().isValid() && n->Value().toDouble() == k))
                return {QString::number(k, 'f', 0), k};
        return {};
    }
    auto* d = static_cast<ui::TDBDate*>(s);
    const QDate min = d->MinDate().isValid() ? d->MinDate() : QDate(2026, 1, 1);
    QDate k = min.addDays(40);
    if (d->Value().toDate() == k) k = k.addDays(1);
    if (d->MaxDate().isValid() && k > d->MaxDate()) k = d->MaxDate();
    return {k.toString(QStringLiteral("dd.MM.yyyy")), k};
}

bool grenzenGesetzt(QAbstractSpinBox* s)
{
    if (auto* n = qobject_cast<ui::TDBNumber*>(s)) return n->MinValue().isValid() && n->MaxValue().isValid();
    auto* d = static_cast<ui::TDBDate*>(s);
    return d->MinDate().isValid() && d->MaxDate().isValid();
}

bool gleich(const QVariant& gespeichert, const QVariant& erwartet)
{
    if (erwartet.typeId() == QMetaType::QDate)
        return gespeichert.toDateTime().date() == erwartet.toDate() || gespeichert.toDate() == erwartet.toDate();
    bool ok = false;
    const double g = gespeichert.toDouble(&ok);
    return ok && std::abs(g - erwartet.toDouble()) < 1e-9;
}

void tippen(QLineEdit* edit, const QString& text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

QString anzeigen(const QVariant& v)
{
    return v.isValid() ? v.toString() : QStringLiteral("<Null>");
}

} // namespace

TEST_F(Eingabeschau, EineKorrigierteEingabeWirdGespeichertWieDasFensterSpeichert)
{
    // Open items may be changed in their window.
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('OPVorgangEdit', '1')"));
    const auto boxen = echteModalschleife(*antworten);
    MDIForm1 f;
    f.resize(1024, 819);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QMdiArea* mdi = f.mdiArea();

    QStringList befunde, abgedeckt;
    // An edit still open is cancelled first, so closing asks nothing and stores nothing.
    auto alleSchliessen = [&] {
        for (QMdiSubWindow* s : mdi->subWindowList()) {
            if (auto* m = als<stamm::StammMaske>(s->widget()); m && m->eingabemodus()) m->befehl(QStringLiteral("Schließen"));
            if (auto* b = als<buchung::Buchungsmaske>(s->widget()); b && b->eingabemodus()) b->befehl(QStringLiteral("Schließen"));
            s->close();
        }
        QTest::qWait(30);
        if (QWidget* m = QApplication::activeModalWidget()) {
            befunde << QStringLiteral("offen nach dem Schließen: ") + m->windowTitle();
            m->close();
        }
        antworten->clear();
    };
    // One window only, while looking into it: TORVALA_EINGABESCHAU=StammdatenGebäude.
    const QString nur = qEnvironmentVariable("TORVALA_EINGABESCHAU");
    for (const fensterliste::Fenster& fenster : fensterliste::alle()) {
        if (!nur.isEmpty() && fenster.name != nur) continue;
        SCOPED_TRACE(fenster.name.toStdString());
        // How many inputs: a dialog with inputs has no way of storing here yet, so it is named.
        int anzahl = 0;
        const fensterliste::Geoeffnet erst = fensterliste::oeffnen(f, fenster, [&](QWidget* m) {
            if (!eingabenVon(m).isEmpty()) befunde << fenster.name + QStringLiteral(": Dialog mit Zahl- oder Datumsfeldern, hier nicht geprüft");
        });
        if (erst.fenster && erst.fenster->widget()) anzahl = int(eingabenVon(erst.fenster->widget()).size());
        alleSchliessen();
        if (anzahl == 0) continue;
        const auto gefunden = speicherwege().constFind(fenster.name);
        const Speicherweg* weg = gefunden == speicherwege().cend() ? nullptr : &gefunden.value();
        for (Weg art : {Weg::Tab, Weg::Klick, Weg::Speichern, Weg::Schliessen}) {
            SCOPED_TRACE(wegName(art));
            if (art == Weg::Speichern && !(weg && weg->speichern)) continue;
            if (art == Weg::Schliessen && !(weg && weg->abfrage)) continue;
            // Each input in a window opened afresh for this way of leaving.
            for (int i = 0; i < anzahl; ++i) {
                const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, fenster, {});
                QPointer<QMdiSubWindow> sw = g.fenster;
                if (!sw || !sw->widget()) {
                    befunde << fenster.name + QStringLiteral(": öffnet nicht");
                    break;
                }
                QWidget* w = sw->widget();
                if (weg && weg->bearbeiten && !weg->bearbeiten(w)) {
                    befunde << fenster.name + QStringLiteral(": nichts zu bearbeiten");
                    alleSchliessen();
                    break;
                }
                const auto eingaben = eingabenVon(w);
                if (i >= eingaben.size()) {
                    alleSchliessen();
                    break;
                }
                QAbstractSpinBox* e = eingaben[i];
                const QString name = e->objectName().isEmpty() ? e->property("DataField").toString() : e->objectName();
                SCOPED_TRACE(name.toStdString());
                sichtbarMachen(e);
                if (!e->isVisible() || !e->isEnabled() || editVon(e)->isReadOnly() || (weg && weg->ausgenommen.contains(name))) {
                    alleSchliessen();
                    continue;
                }
                const QString wo = fenster.name + u'/' + name + u' ' + QString::fromUtf8(wegName(art)) + QStringLiteral(": ");
                if (art == Weg::Tab) abgedeckt << fenster.name + QStringLiteral(": ") + name;
                QLineEdit* edit = editVon(e);
                const QString sql = weg && weg->abfrage ? weg->abfrage(w, e) : QString();
                const QVariant vorher = sql.isEmpty() ? QVariant() : abfrage(sql);
                const auto [text, richtig] = richtigerWert(e);

                // Refused: the message in a real box, the focus back in the input.
                QTest::mouseClick(edit, Qt::LeftButton);
                tippen(edit, QStringLiteral("abc"));
                const int gezeigt = boxen->gezeigt;
                QTest::keyClick(edit, Qt::Key_Tab);
                if (!QTest::qWaitFor([&] { return boxen->gezeigt > gezeigt && boxen->offen == 0 && edit->hasFocus(); }, 3000)) {
                    befunde << wo + QStringLiteral("keine Meldung oder der Cursor kommt nicht zurück (") + antworten->texte().join(u" | ") + u')';
                    antworten->clear();
                    alleSchliessen();
                    continue;
                }
                QTest::qWait(30);
                // The message names the bounds the input has, for text that is no number or date too.
                if (const QString meldung = antworten->texte().value(0); grenzenGesetzt(e)
                    && (meldung.contains(QStringLiteral("Minimalwert: \r")) || meldung.contains(QStringLiteral("Maximalwert: \r"))))
                    befunde << wo + QStringLiteral("Meldung ohne Grenzen: ") + QString(meldung).replace(u'\r', u' ');
                // Corrected and left.
                tippen(edit, text);
                QWidget* ziel = klickziel(w, e);
                if (art == Weg::Klick && !ziel) {
                    befunde << wo + QStringLiteral("kein Feld zum Klicken");
                    alleSchliessen();
                    continue;
                }
                switch (art) {
                case Weg::Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
                case Weg::Klick: QTest::mouseClick(ziel, Qt::LeftButton); break;
                case Weg::Speichern: weg->speichern(w); break;
                case Weg::Schliessen: sw->close(); break;
                }
                QTest::qWait(80);
                // One range message for the one refusal; closing an edit may ask whether to save.
                QStringList andere;
                int bereich = 0;
                for (const QString& t : antworten->texte()) {
                    if (t.startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!"))) ++bereich;
                    else if (!(art == Weg::Schliessen && t.startsWith(QStringLiteral("Die Daten werden gerade bearbeitet!")))) andere << t;
                }
                if (bereich != 1 || !andere.isEmpty())
                    befunde << wo + QStringLiteral("Meldungen: ") + antworten->texte().join(u" | ").replace(u'\r', u' ');
                if ((art == Weg::Tab || art == Weg::Klick) && sw) {
                    if (!gleich(wertVon(e), richtig)) befunde << wo + QStringLiteral("Eingabe hält ") + anzeigen(wertVon(e));
                    if ((art == Weg::Tab || art == Weg::Klick) && weg && weg->speichern && !weg->speichertBeimVerlassen) {
                        weg->speichern(w);
                        QTest::qWait(80);
                    }
                }
                if (!sql.isEmpty()) {
                    const QVariant erwartet = art == Weg::Schliessen && !weg->schliessenSpeichert ? vorher : richtig;
                    const QVariant jetzt = abfrage(sql);
                    if (!gleich(jetzt, erwartet) && !(jetzt == erwartet))
                        befunde << wo + QStringLiteral("gespeichert ") + anzeigen(jetzt) + QStringLiteral(", erwartet ") + anzeigen(erwartet);
                }
                antworten->clear();
                alleSchliessen();
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            }
        }
    }
    std::cout << "Abgedeckt:\n" << abgedeckt.join(u'\n').toStdString() << std::endl;
    EXPECT_EQ(befunde, QStringList());
}

// After F9 the master data window shows the row it wrote, a number field with the value stored.
TEST_F(Eingabeschau, NachDemSpeichernZeigtDieStammmaskeDenGespeichertenWert)
{
    MDIForm1 f;
    f.resize(1024, 819);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    fensterliste::Fenster konten;
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == u"StammdatenKonten") konten = e;
    QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, konten, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    auto* m = als<stamm::StammMaske>(sw->widget());
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(speicherwege().value(QStringLiteral("StammdatenKonten")).bearbeiten(m));
    auto* ust = qobject_cast<ui::TDBNumber*>(m->feld(QStringLiteral("UStProzent")));
    ASSERT_NE(ust, nullptr);
    sichtbarMachen(ust);
    const QString schluessel = m->zeilenSchluessel(m->aktuelleZeile());
    QTest::mouseClick(ust->editFeld(), Qt::LeftButton);
    tippen(ust->editFeld(), QStringLiteral("7"));
    QTest::keyClick(ust->editFeld(), Qt::Key_F9);
    QTest::qWait(50);
    EXPECT_FALSE(m->eingabemodus());
    EXPECT_EQ(abfrage(QStringLiteral("SELECT UStProzent FROM Konten WHERE KontoNr = '%1'").arg(schluessel)).toDouble(), 7.0);
    EXPECT_EQ(m->zeilenSchluessel(m->aktuelleZeile()), schluessel);
    EXPECT_EQ(ust->Value().toDouble(), 7.0);
    EXPECT_EQ(ust->Text(), QStringLiteral("7,00 %"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    sw->close();
}

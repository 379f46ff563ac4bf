// The input sweep: every number and date input of every window of the window sweep's list (see
// fensterliste.cpp), opened on the sample client as the user opens it. Into each input goes an
// entry the input refuses; the range message is answered in a real box, the correction typed as
// the user types it (over the refused entry, which the input hands back selected), and the field
// left as a user leaves it: by Tab, by a click into another field, by the window's save
// and by closing the window. What the client file holds afterwards is what the window stores on
// that path: the corrected value, or the old one where closing cancels the edit. A number input
// takes no letter typed: "1O0" shows as "10", and where 10 is the correction, 10 is stored.
//
// Every text input the sweep opens (an editable combo's among them), where it knows the field the
// input writes, is typed and pasted past that field's size, on the window's first opening, and so
// is the edit window its drop-down key (F8) opens: each holds no more than the field. The paths of
// their own (F8 in a master data input, the name boxes of a saved query and of an e-mail template)
// are typed past their field and saved, and what was shown is what is stored.
//
// A window that gains number or date inputs needs its way of storing in kSpeicherwege below; a
// dialog whose text input writes a field needs it in dialogTextfelder.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <iostream>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "fensterliste.h"
#include "tastenhilfe.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/tabledef.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"
#include "abrechnung/window/abrechnungsfenster.h"
#include "buchung/window/buchungsmaske.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "stamm/window/stammmaske.h"
#include "verbrauch/window/verbrauchswertefenster.h"
#include "verbrauch/window/zeitumlagenfenster.h"
#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/helfer.h"
#include "gebaeude/erhoehung.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "support/zeichentippen.h"
#include "gridkit/datsuche.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/dialogantwort.h"
#include "reports/window/emailversand.h"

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
    // The table whose field an input with a DataField writes.
    std::function<QString(QWidget* eingabe)> tabelle;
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
    s.tabelle = [tabelle](QWidget*) { return tabelle; };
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
    s.tabelle = [](QWidget*) { return QStringLiteral("Journal"); };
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
    s.tabelle = [](QWidget* e) { return e->objectName().section(u'.', 0, 0); };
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
    // A window whose only other fields are lists: a click into a list.
    for (QAbstractItemView* liste : fenster->findChildren<QAbstractItemView*>())
        if (liste->isVisible() && liste->isEnabled() && (liste->focusPolicy() & Qt::ClickFocus) && liste->model() && liste->model()->rowCount() > 0)
            return liste->viewport();
    return nullptr;
}

// An entry the input refuses and a value it takes that differs from the one it holds.
std::pair<QString, QVariant> richtigerWert(QAbstractSpinBox* s)
{
    if (auto* n = qobject_cast<ui::TDBNumber*>(s)) {
        const double min = n->MinValue().isValid() ? n->MinValue().toDouble() : -1e9;
        const double max = n->MaxValue().isValid() ? n->MaxValue().toDouble() : 1e9;
        // Typed with a letter in it, where 10 may be typed: the letter is not taken.
        for (double k : {10.0, 7.0, 3.0, 1.0, 2.0, 0.0, max})
            if (k >= min && k <= max && !(n->Value().isValid() && n->Value().toDouble() == k))
                return {k == 10.0 ? QStringLiteral("1O0") : QString::number(k, 'f', 0), k};
        return {};
    }
    auto* d = static_cast<ui::TDBDate*>(s);
    const QDate min = d->MinDate().isValid() ? d->MinDate() : QDate(2026, 1, 1);
    QDate k = min.addDays(40);
    if (d->Value().toDate() == k) k = k.addDays(1);
    if (d->MaxDate().isValid() && k > d->MaxDate()) k = d->MaxDate();
    return {k.toString(QStringLiteral("dd.MM.yyyy")), k};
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

// A text that is no number, into an input that takes it: a number input takes no letters by keys,
// so they are pasted there.
void keinWert(QAbstractSpinBox* e, QLineEdit* edit)
{
    if (!qobject_cast<ui::TDBNumber*>(e)) return tippen(edit, QStringLiteral("abc"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

QString anzeigen(const QVariant& v)
{
    return v.isValid() ? v.toString() : QStringLiteral("<Null>");
}

// How a dialog opened from a window stores what is typed into it. A dialog runs its own loop, so
// every step is taken while it is shown.
struct Dialogweg {
    // Brings the dialog to the input (a row chosen, a mode switched); false when there is nothing
    // to edit.
    std::function<bool(QWidget* dialog, const QString& eingabe)> bearbeiten;
    // The dialog's save ("Speichern", "Erhöhung vornehmen", moving to another row); empty where
    // it has none.
    std::function<void(QWidget* dialog)> speichern;
    bool schliessenSpeichert = false;   // Esc ("Schließen ", "Abbruch") stores the edit
    bool abbruchBleibtOffen = false;    // Esc cancels the entry and leaves the dialog open
    // The value stored for the input: in the client file, or in the settings file where the
    // dialog keeps it there.
    std::function<QVariant(QWidget* dialog, QAbstractSpinBox* e)> gespeichert;
    // The corrected value, where the dialog takes only values near the one it proposes.
    std::function<std::pair<QString, QVariant>(QAbstractSpinBox*)> wert;
    // Messages of the save path besides the range message; they get their default answer.
    QStringList fragen;
    std::vector<int> antworten;   // answers to those messages, where not the default
    QString tabelle;              // the table of dated rows the save adds to, put back afterwards
};

void knopfKlicken(QWidget* d, const char* name)
{
    auto* k = d->findChild<QPushButton*>(QString::fromLatin1(name));
    if (k && k->isVisible() && k->isEnabled()) QTest::mouseClick(k, Qt::LeftButton);
    QTest::qWait(50);
}

// A field of the row a dialog added last to a table (the highest key).
std::function<QVariant(QWidget*, QAbstractSpinBox*)> neuesteZeile(const QString& tabelle, const QMap<QString, QString>& felder,
                                                                 const QString& bedingung)
{
    return [=](QWidget*, QAbstractSpinBox* e) {
        return abfrage(QStringLiteral("SELECT [%1] FROM %2 WHERE Nr = (SELECT Max(Nr) FROM %2 WHERE %3)")
                           .arg(felder.value(e->objectName()), tabelle, bedingung));
    };
}

// The rows of a table with dated rows as they were before a dialog saved: what the save added is
// removed and the ends it set are put back, so that each opening starts from the sample.
struct Zeilenstand {
    QString tabelle;
    int hoechste = 0;
    QMap<int, QVariant> bis;
};

Zeilenstand zeilenMerken(const QString& tabelle)
{
    Zeilenstand z{tabelle, abfrage(QStringLiteral("SELECT Max(Nr) FROM ") + tabelle).toInt(), {}};
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT Nr, Bis FROM ") + tabelle, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) z.bis.insert(rs.Fields(0).Value().toInt(), rs.Fields(1).Value());
    return z;
}

void zeilenZuruecksetzen(const Zeilenstand& z)
{
    db::Database& d = mandant().Hauptdatenbank;
    d.Execute(QStringLiteral("DELETE * FROM %1 WHERE Nr > %2").arg(z.tabelle).arg(z.hoechste));
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nr, Bis FROM ") + z.tabelle, db::dbOpenSnapshot);
    QStringList aenderungen;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int nr = rs.Fields(0).Value().toInt();
        const QVariant alt = z.bis.value(nr);
        if (alt.isNull() != rs.Fields(1).Value().isNull() || (!alt.isNull() && alt.toDate() != rs.Fields(1).Value().toDate()))
            aenderungen << QStringLiteral("UPDATE %1 SET Bis = %2 WHERE Nr = %3").arg(z.tabelle, alt.isNull() ? QStringLiteral("Null") : SQLDatum(alt)).arg(nr);
    }
    rs = db::Recordset();
    for (const QString& sql : aenderungen) d.Execute(sql);
}

// A row of a list clicked as the user does.
void zeileKlicken(QTableWidget* t, int zeile)
{
    int spalte = 0;
    while (spalte < t->columnCount() - 1 && t->isColumnHidden(spalte)) ++spalte;
    t->scrollToItem(t->item(zeile, spalte));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(zeile, spalte)).center());
    QTest::qWait(50);
}

// A date beside the one the input holds, within its bounds.
std::pair<QString, QVariant> naheamWert(QAbstractSpinBox* s, int tage)
{
    auto* d = static_cast<ui::TDBDate*>(s);
    QDate k = d->Value().toDate().addDays(tage);
    if (d->MaxDate().isValid() && k > d->MaxDate()) k = d->MaxDate();
    if (d->MinDate().isValid() && k < d->MinDate()) k = d->MinDate();
    return {k.toString(QStringLiteral("dd.MM.yyyy")), k};
}

// "abc" typed into the input and Tab: the range message in a real box, the focus back.
bool ablehnenUndWarten(QAbstractSpinBox* e, Modalschleife& boxen)
{
    QLineEdit* edit = editVon(e);
    QTest::mouseClick(edit, Qt::LeftButton);
    keinWert(e, edit);
    const int gezeigt = boxen.gezeigt;
    QTest::keyClick(edit, Qt::Key_Tab);
    return QTest::qWaitFor([&] { return boxen.gezeigt > gezeigt && boxen.offen == 0 && edit->hasFocus(); }, 3000);
}

// The position the editor's sweep types into: one with keys on both sides and for both splits,
// so that the checks of the row pass and the row is written.
constexpr int kPosition = 24;

const QMap<QString, Dialogweg>& dialogwege()
{
    static const QMap<QString, Dialogweg> wege = [] {
        QMap<QString, Dialogweg> m;
        // Plan figures: no save button; closing stores the number of comparison years.
        {
            Dialogweg d;
            d.schliessenSpeichert = true;
            d.gespeichert = [](QWidget*, QAbstractSpinBox*) {
                return abfrage(QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = 'PlanzahlenVergleichsjahre'"));
            };
            m.insert(QStringLiteral("AuswertenWirtschaftsplan.Planzahlen"), d);
        }
        // Positions editor: the row is written when another row is chosen and when it closes.
        {
            Dialogweg d;
            d.schliessenSpeichert = true;
            auto zeile = [](QWidget* dlg, bool andere) {
                auto* liste = dlg->findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
                for (int z = 0; liste && z < liste->rowCount(); ++z)
                    if (QTableWidgetItem* i = liste->item(z, 1); i && (i->text() == u"Hausmeister") != andere) {
                        zeileKlicken(liste, z);
                        return true;
                    }
                return false;
            };
            d.bearbeiten = [zeile](QWidget* dlg, const QString&) { return zeile(dlg, false); };
            d.speichern = [zeile](QWidget* dlg) { zeile(dlg, true); };
            d.gespeichert = [](QWidget*, QAbstractSpinBox* e) {
                static const QStringList felder{QStringLiteral("Mieteranteil"),       QStringLiteral("Eigentümeranteil"),
                                                QStringLiteral("Mieteraufteilung1"),  QStringLiteral("Mieteraufteilung2"),
                                                QStringLiteral("Eigentümeraufteilung1"), QStringLiteral("Eigentümeraufteilung2")};
                const QString feld = felder.value(e->objectName().section(u'_', 1).toInt());
                return abfrage(QStringLiteral("SELECT [%1] FROM Abrechnungspositionen WHERE Nr = %2").arg(feld).arg(kPosition));
            };
            m.insert(QStringLiteral("AuswertenAbrechnung.Ändern"), d);
        }
        // Meter readings: a period is entered for an occupancy not yet read to its end and stored
        // by "Speichern" with a reading; closing drops it.
        {
            Dialogweg d;
            d.bearbeiten = [](QWidget* dlg, const QString&) {
                auto* v = als<verbrauch::Verbrauchswerte>(dlg);
                auto* von = dlg->findChild<QAbstractSpinBox*>(QStringLiteral("TDBDate1_0"));
                for (int z = 0; z < v->belegungen()->rowCount() && !von->isEnabled(); ++z) zeileKlicken(v->belegungen(), z);
                return von->isEnabled() && v->eingabe()->rowCount() > 0;
            };
            d.speichern = [](QWidget* dlg) {
                QTableWidget* eingabe = als<verbrauch::Verbrauchswerte>(dlg)->eingabe();
                eingabe->item(0, 3)->setText(QStringLiteral("100"));
                eingabe->item(0, 4)->setText(QStringLiteral("112"));
                knopfKlicken(dlg, "Command1_1");
            };
            // The period starts a day after the last one (the gap is asked about and kept) and ends a
            // day before the occupancy's end.
            d.wert = [](QAbstractSpinBox* e) { return naheamWert(e, e->objectName() == u"TDBDate1_0" ? 1 : -1); };
            d.fragen << QStringLiteral("Achtung! Die chronologische Reihenfolge wird nicht eingehalten!");
            d.antworten = {ui::vbNo};
            d.gespeichert = neuesteZeile(QStringLiteral("Verbrauchswerte"),
                                         {{QStringLiteral("TDBDate1_0"), QStringLiteral("Von")}, {QStringLiteral("TDBDate1_1"), QStringLiteral("Bis")}},
                                         QStringLiteral("Zeitschlüssel = False"));
            d.tabelle = QStringLiteral("Verbrauchswerte");
            m.insert(QStringLiteral("StammdatenGebäude.Verbrauchswerte"), d);
        }
        // Time values: "Neuer Wert<F9>", then "Speichern" stores; "Abbruch" drops the entry and the
        // window stays open.
        {
            Dialogweg d;
            d.abbruchBleibtOffen = true;
            d.bearbeiten = [](QWidget* dlg, const QString&) {
                knopfKlicken(dlg, "Command1_3");
                auto* ab = dlg->findChild<QAbstractSpinBox*>(QStringLiteral("TDBDate1"));
                return ab && ab->isEnabled();
            };
            d.speichern = [](QWidget* dlg) {
                auto* wert = dlg->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"));
                if (!wert->Value().isValid() && wert->Text().trimmed().isEmpty()) {
                    QTest::mouseClick(wert->editFeld(), Qt::LeftButton);
                    tippen(wert->editFeld(), QStringLiteral("5"));
                }
                knopfKlicken(dlg, "Command1_1");
            };
            d.gespeichert = neuesteZeile(QStringLiteral("Verbrauchswerte"),
                                         {{QStringLiteral("TDBDate1"), QStringLiteral("Von")}, {QStringLiteral("TDBNumber1"), QStringLiteral("Verbrauch")}},
                                         QStringLiteral("Zeitschlüssel = True"));
            d.tabelle = QStringLiteral("Verbrauchswerte");
            m.insert(QStringLiteral("StammdatenGebäude.Zeitumlagen"), d);
        }
        // Change of occupancy (tenant, and a rent): "Speichern" asks and writes; "Abbruch" drops it.
        for (const char* name : {"StammdatenGebäude.Belegungswechsel", "StammdatenGebäude.Mietwechsel"}) {
            Dialogweg d;
            // "Speichern" takes an amount other than 0, so one is typed where the sweep types the date.
            d.speichern = [](QWidget* dlg) {
                auto* betrag = dlg->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"));
                if (betrag->isVisible() && betrag->Value().toDouble() == 0 && !betrag->textWert().value_or(0)) {
                    QTest::mouseClick(betrag->editFeld(), Qt::LeftButton);
                    tippen(betrag->editFeld(), QStringLiteral("650"));
                }
                knopfKlicken(dlg, "Speichern");
            };
            d.fragen << QStringLiteral("Wechsel für folgende Daten durchführen:");
            d.gespeichert = neuesteZeile(QStringLiteral("Belegung"),
                                         {{QStringLiteral("TDBDate1"), QStringLiteral("Von")}, {QStringLiteral("TDBNumber1"), QStringLiteral("Wert")}},
                                         QStringLiteral("Nr > 0"));
            d.tabelle = QStringLiteral("Belegung");
            m.insert(QString::fromUtf8(name), d);
        }
        // Increase assistant: "Erhöhung vornehmen" asks, writes the new rows from the change date and
        // keeps the settings of the increase in the settings file; "Schließen " drops it.
        {
            Dialogweg d;
            d.bearbeiten = [](QWidget* dlg, const QString& eingabe) {
                // The amount is offered by the method "Betrag".
                if (eingabe == u"TDBNumber1_1")
                    if (auto* b = dlg->findChild<QRadioButton*>(QStringLiteral("Option1_1")))
                        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));   // on its round box
                QTest::qWait(30);
                return true;
            };
            // Without a percentage nothing changes, so one is typed where the sweep types a date.
            d.speichern = [](QWidget* dlg) {
                auto* prozent = dlg->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"));
                if (prozent->isEnabled() && prozent->Text().trimmed().isEmpty()) {
                    QTest::mouseClick(prozent->editFeld(), Qt::LeftButton);
                    tippen(prozent->editFeld(), QStringLiteral("2"));
                }
                knopfKlicken(dlg, "Command1_1");
            };
            d.fragen << QStringLiteral("Sollen die Angaben jetzt in eine Erhöhung umgesetzt werden?");
            // A change date after the start of every flat's current value of the sample.
            d.wert = [](QAbstractSpinBox* e) {
                if (e->objectName() != u"TDBDate1_0") return richtigerWert(e);
                return std::pair<QString, QVariant>{QStringLiteral("01.12.2026"), QDate(2026, 12, 1)};
            };
            d.gespeichert = [](QWidget* dlg, QAbstractSpinBox* e) -> QVariant {
                if (e->objectName() == u"TDBDate1_0")
                    return abfrage(QStringLiteral("SELECT Von FROM Belegung WHERE Nr = (SELECT Max(Nr) FROM Belegung WHERE Art <> 'Ö')"));
                int art = 0;
                for (int i = 0; i < 6; ++i)
                    if (auto* b = dlg->findChild<QRadioButton*>(QStringLiteral("Option0_%1").arg(i)); b && b->isChecked()) art = i;
                const QStringList teile = INILesen(QString(), QStringLiteral("Erhöhungs-Assistent"),
                                                   QStringLiteral("LetzteEinstellung") + gebaeude::ErhoehungsArtName(art), QString())
                                              .split(u';');
                const int teil = e->objectName() == u"TDBNumber1_0" ? 2 : e->objectName() == u"TDBNumber1_1" ? 3 : 5;
                const QString t = teile.value(teil).trimmed();
                if (t.isEmpty()) return {};
                if (teil == 5) return QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
                return t.toDouble();
            };
            d.tabelle = QStringLiteral("Belegung");
            m.insert(QStringLiteral("StammdatenGebäude.Erhöhen"), d);
        }
        return m;
    }();
    return wege;
}

// The fields the text inputs of dialogs write, by the sweep's name of the dialog and the input's
// name: a dialog's inputs carry no field of their own.
const QMap<QString, QString>& dialogTextfelder()
{
    static const QMap<QString, QString> felder = {
        {QStringLiteral("StammdatenMandantNeu/Suchname"), QStringLiteral("Mandant.Suchname")},
        {QStringLiteral("StammdatenGebäude.OPBuchen/TDBText1_0"), QStringLiteral("Journal.Ausgangskonto")},
        {QStringLiteral("StammdatenGebäude.OPBuchen/TDBText1_1"), QStringLiteral("Journal.Ausgangskonto")},
        {QStringLiteral("StammdatenGebäude.Verbrauchsstellen/TDBText1"), QStringLiteral("Verbrauchsstellen.Bezeichnung")},
        {QStringLiteral("AuswertenAbrechnung.Ändern/TDBText1_0"), QStringLiteral("Abrechnungspositionen.Text")},
        {QStringLiteral("AuswertenAbrechnung.Ändern/TDBText1_1"), QStringLiteral("Abrechnungspositionen.TextMieterschlüssel1")},
        {QStringLiteral("AuswertenAbrechnung.Ändern/TDBText1_2"), QStringLiteral("Abrechnungspositionen.TextMieterschlüssel2")},
        {QStringLiteral("AuswertenAbrechnung.Ändern/TDBText1_3"), QStringLiteral("Abrechnungspositionen.TextEigentümerschlüssel1")},
        {QStringLiteral("AuswertenAbrechnung.Ändern/TDBText1_4"), QStringLiteral("Abrechnungspositionen.TextEigentümerschlüssel2")},
    };
    return felder;
}

// The text inputs of a window, an editable combo's among them: not the line of a number, date or
// drop-down input, nor a cell's editor.
QList<QLineEdit*> texteingabenVon(QWidget* w)
{
    QList<QLineEdit*> r;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        bool teil = false;
        for (QWidget* p = e->parentWidget(); p && p != w && !teil; p = p->parentWidget()) {
            auto* combo = qobject_cast<QComboBox*>(p);
            teil = qobject_cast<QAbstractSpinBox*>(p) || (combo && !(combo->isEditable() && combo->lineEdit() == e && p == e->parentWidget()))
                   || qobject_cast<QAbstractItemView*>(p);
        }
        if (!teil) r << e;
    }
    return r;
}

// How many characters a text field of the client file holds; 0 for any other field.
int feldGroesse(const QString& tabelle, const QString& feld)
{
    int n = 0;
    vb::weiterBeiFehler([&] {
        const db::Field f = mandant().Hauptdatenbank.TableDefs().Item(tabelle).Fields().Item(feld);
        if (f.Type() == db::dbText) n = f.Size();
    });
    return n;
}

// The control a text input is the text line of (a drop-down's), or the input itself.
QWidget* steuerelementVon(QLineEdit* e, QWidget* fenster)
{
    for (QWidget* w = e; w && w != fenster; w = w->parentWidget())
        if (dynamic_cast<ui::Gebunden*>(w) || !w->property("DataField").toString().isEmpty() || qobject_cast<QComboBox*>(w)) return w;
    return e;
}

// The name the sweep lists an input by.
QString eingabeName(QWidget* s)
{
    if (!s->objectName().isEmpty()) return s->objectName();
    if (const QString feld = s->property("DataField").toString(); !feld.isEmpty()) return feld;
    if (auto* g = dynamic_cast<ui::Gebunden*>(s); g && !g->DataField().isEmpty()) return g->DataField();
    const QString tipp = s->toolTip().isEmpty() && s->parentWidget() ? s->parentWidget()->toolTip() : s->toolTip();
    return QString::fromLatin1(s->metaObject()->className()) + (tipp.isEmpty() ? QString() : QStringLiteral(" \"") + tipp + u'"');
}

// "Tabelle.Feld" of what a text input writes, where the sweep knows it: a dialog's from the table
// above, a work window's input (or the drop-down it belongs to) by its DataField in the window's
// table; empty otherwise, and for a drop-down limited to its list.
QString feldVon(const QString& fenster, QWidget* s, const Speicherweg* weg)
{
    if (const auto d = dialogTextfelder().constFind(fenster + u'/' + s->objectName()); d != dialogTextfelder().cend()) return d.value();
    // A drop-down limited to its list writes the chosen row's value, not the text typed to find it.
    if (auto* c = qobject_cast<ui::TDBCombo*>(s); c && c->LimitToList) return {};
    QString feld = s->property("DataField").toString();
    if (auto* g = dynamic_cast<ui::Gebunden*>(s); g && !g->DataField().isEmpty()) feld = g->DataField();
    if (feld.isEmpty() || !weg || !weg->tabelle) return {};
    return weg->tabelle(s) + u'.' + feld;
}

void einfuegen(QLineEdit* e, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
}

// The edit window of a text input's drop-down key (F8), pasted past the field's size and typed
// past it: it holds no more than the field, and Enter hands the input what it showed.
QStringList aufklappPruefen(const QString& wo, ui::TDBText* t, const QString& feld, int groesse)
{
    static const QRegularExpression fTaste(QStringLiteral("^\\{F(\\d{1,2})\\}$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch taste = fTaste.match(t->Key().Assignment(1).trimmed());
    if (!taste.hasMatch()) return {};
    QStringList befunde;
    for (const bool einfuegenJa : {true, false}) {
        t->setFocus();
        QApplication::processEvents();
        QTest::keyClick(t, Qt::Key(Qt::Key_F1 + taste.captured(1).toInt() - 1));
        auto* aufklapp = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
        if (!aufklapp || !t->aufklappFeld() || !t->aufklappFeld()->isAncestorOf(aufklapp)) {
            befunde << wo + QStringLiteral(": F8 öffnet kein Eingabefenster");
            return befunde;
        }
        QTest::keyClick(aufklapp, Qt::Key_A, Qt::ControlModifier);
        const QString zuLang(groesse + 10, u'1');
        if (einfuegenJa) {
            QApplication::clipboard()->setText(zuLang);
            QTest::keyClick(aufklapp, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(aufklapp, zuLang);
        }
        const QString gezeigt = aufklapp->toPlainText();
        QTest::keyClick(aufklapp, Qt::Key_Return);
        // The test platform has no window manager to give the window its activation back.
        if (!QApplication::activeWindow()) {
            t->window()->activateWindow();
            (void)QTest::qWaitForWindowActive(t->window());
        }
        const QString wie = einfuegenJa ? QStringLiteral(" eingefügt") : QStringLiteral(" getippt");
        if (gezeigt.size() > groesse)
            befunde << wo + QStringLiteral(": F8-Fenster hält ") + QString::number(gezeigt.size()) + QStringLiteral(" Zeichen") + wie
                           + QStringLiteral(", das Feld ") + feld + u' ' + QString::number(groesse);
        if (t->text() != gezeigt)
            befunde << wo + QStringLiteral(": F8-Fenster zeigte ") + QString::number(gezeigt.size()) + QStringLiteral(" Zeichen") + wie
                           + QStringLiteral(", die Eingabe hält ") + QString::number(t->text().size());
    }
    return befunde;
}

// Each text input that writes a text field, pasted past its size and typed past it: what it holds
// afterwards is no longer than the field. Its text is put back, so that nothing changes. The
// inputs checked go to `geprueft`, those whose field is unknown to `ohneFeld`, those that cannot be
// typed into as the window opens to `nichtOffen`.
QStringList textePruefen(const QString& fenster, QWidget* w, const Speicherweg* weg, QStringList& geprueft, QStringList& ohneFeld,
                         QStringList& nichtOffen)
{
    QStringList befunde;
    for (QLineEdit* e : texteingabenVon(w)) {
        QWidget* steuerelement = steuerelementVon(e, w);
        const QString name = eingabeName(steuerelement);
        const QString feld = feldVon(fenster, steuerelement, weg);
        if (feld.isEmpty()) {
            ohneFeld << fenster + QStringLiteral(": ") + name;
            continue;
        }
        const int groesse = feldGroesse(feld.section(u'.', 0, 0), feld.section(u'.', 1));
        if (groesse <= 0) continue;   // a memo or no text at all
        sichtbarMachen(e);
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) {
            nichtOffen << fenster + QStringLiteral(": ") + name;
            continue;
        }
        geprueft << fenster + QStringLiteral(": ") + name;
        e->setFocus();
        QApplication::processEvents();
        const QString alt = e->text();
        // Digits pass the inputs that take numbers only.
        einfuegen(e, QString(groesse + 10, u'1'));
        const int eingefuegt = int(e->text().size());
        einfuegen(e, QString(groesse - 1, u'1'));
        QTest::keyClicks(e, QStringLiteral("234"));
        const int getippt = int(e->text().size());
        for (const auto& [wie, n] : {std::pair{"eingefügt", eingefuegt}, std::pair{"getippt", getippt}})
            if (n > groesse)
                befunde << fenster + u'/' + name + QStringLiteral(" hält ") + QString::number(n) + QStringLiteral(" Zeichen ") + QString::fromUtf8(wie)
                               + QStringLiteral(", das Feld ") + feld + u' ' + QString::number(groesse);
        if (auto* t = qobject_cast<ui::TDBText*>(steuerelement)) befunde << aufklappPruefen(fenster + u'/' + name, t, feld, groesse);
        einfuegen(e, alt);
    }
    return befunde;
}

} // namespace

TEST_F(Eingabeschau, EineKorrigierteEingabeWirdGespeichertWieDasFensterSpeichert)
{
    // Open items may be changed in their window.
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('OPVorgangEdit', '1')"));
    // The position typed into has both keys on both sides.
    mandant().Hauptdatenbank.Execute(QStringLiteral(
        "UPDATE Abrechnungspositionen SET Mieterschlüssel2 = 'Wohnungen', ArtMieterschlüssel2 = 1, Mieteraufteilung1 = 50, "
        "Mieteraufteilung2 = 50, Eigentümerschlüssel2 = 'Wohnungen', ArtEigentümerschlüssel2 = 1, Eigentümeraufteilung1 = 50, "
        "Eigentümeraufteilung2 = 50 WHERE Nr = %1").arg(kPosition));
    // The days the dialogs propose follow the program's clock.
    setHeute([] { return QDate(2026, 12, 14); });
    struct UhrZurueck {
        ~UhrZurueck() { setHeute({}); }
    } uhrZurueck;
    const auto boxen = echteModalschleife(*antworten);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();

    QStringList befunde, abgedeckt, textePrueft, ohneFeld, nichtOffen;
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
    // Refused: the message in a real box, the focus back in the input.
    auto ablehnen = [&](QAbstractSpinBox* e, const QString& wo) {
        QLineEdit* edit = editVon(e);
        QTest::mouseClick(edit, Qt::LeftButton);
        // Typed key by key, a letter does not land in a number input.
        if (qobject_cast<ui::TDBNumber*>(e)) {
            tippen(edit, QStringLiteral("1O0"));
            if (edit->text() != u"10") befunde << wo + QStringLiteral("\"1O0\" getippt zeigt ") + edit->text();
        }
        keinWert(e, edit);
        const int gezeigt = boxen->gezeigt;
        QTest::keyClick(edit, Qt::Key_Tab);
        if (!QTest::qWaitFor([&] { return boxen->gezeigt > gezeigt && boxen->offen == 0 && edit->hasFocus(); }, 3000)) {
            befunde << wo + QStringLiteral("keine Meldung oder der Cursor kommt nicht zurück (") + antworten->texte().join(u" | ") + u')';
            antworten->clear();
            return false;
        }
        QTest::qWait(30);
        // The message names the bounds the input has, for text that is no number or date too; an
        // input without bounds of its own names those of its kind.
        if (const QString meldung = antworten->texte().value(0);
            meldung.contains(QStringLiteral("Minimalwert: \r")) || meldung.contains(QStringLiteral("Maximalwert: \r")))
            befunde << wo + QStringLiteral("Meldung ohne Grenzen: ") + QString(meldung).replace(u'\r', u' ');
        return true;
    };
    // The correction typed as the user types it once the box has gone: over the refused entry,
    // which the input hands back selected.
    auto korrigieren = [&](QLineEdit* edit, const QString& text, const QString& wo) {
        if (edit->selectedText() != edit->text())
            befunde << wo + QStringLiteral("nach der Meldung nicht markiert: \"") + edit->text() + QStringLiteral("\", Cursor ")
                           + QString::number(edit->cursorPosition());
        QTest::keyClicks(edit, text);
    };
    // A dialog: each input in the dialog opened afresh for each way of leaving, typed into while it
    // is shown; what the client file (or the settings file) holds is read before the next opening.
    auto dialogPruefen = [&](const fensterliste::Fenster& fenster, int anzahl, const Dialogweg& weg) {
        for (Weg art : {Weg::Tab, Weg::Klick, Weg::Speichern, Weg::Schliessen}) {
            SCOPED_TRACE(wegName(art));
            if (art == Weg::Speichern && !weg.speichern) continue;
            for (int i = 0; i < anzahl; ++i) {
                fensterliste::oeffnen(f, fenster, [&](QWidget* d) {
                    const auto eingaben = eingabenVon(d);
                    if (i >= eingaben.size()) return;
                    QAbstractSpinBox* e = eingaben[i];
                    const QString name = e->objectName();
                    SCOPED_TRACE(name.toStdString());
                    if (weg.bearbeiten && !weg.bearbeiten(d, name)) {
                        befunde << fenster.name + QStringLiteral(": nichts zu bearbeiten");
                        return;
                    }
                    sichtbarMachen(e);
                    if (!e->isVisible() || !e->isEnabled() || editVon(e)->isReadOnly()) return;
                    const QString wo = fenster.name + u'/' + name + u' ' + QString::fromUtf8(wegName(art)) + QStringLiteral(": ");
                    if (art == Weg::Tab) abgedeckt << fenster.name + QStringLiteral(": ") + name;
                    QLineEdit* edit = editVon(e);
                    const QVariant vorher = weg.gespeichert(d, e);
                    const Zeilenstand stand = weg.tabelle.isEmpty() ? Zeilenstand{} : zeilenMerken(weg.tabelle);
                    const auto [text, richtig] = weg.wert ? weg.wert(e) : richtigerWert(e);
                    if (!ablehnen(e, wo)) return;
                    korrigieren(edit, text, wo);
                    QWidget* ziel = klickziel(d, e);
                    if (art == Weg::Klick && !ziel) {
                        befunde << wo + QStringLiteral("kein Feld zum Klicken");
                        return;
                    }
                    auto speichernOderSchliessen = [&](bool speichern) {
                        antworten->antworten = weg.antworten;
                        if (speichern) weg.speichern(d);
                        else QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : edit, Qt::Key_Escape);
                        QTest::qWait(80);
                    };
                    switch (art) {
                    case Weg::Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
                    case Weg::Klick: QTest::mouseClick(ziel, Qt::LeftButton); break;
                    case Weg::Speichern: speichernOderSchliessen(true); break;
                    case Weg::Schliessen: speichernOderSchliessen(false); break;
                    }
                    QTest::qWait(80);
                    if (art == Weg::Tab || art == Weg::Klick) {
                        if (!gleich(wertVon(e), richtig)) befunde << wo + QStringLiteral("Eingabe hält ") + anzeigen(wertVon(e));
                        speichernOderSchliessen(bool(weg.speichern));
                    }
                    if (art == Weg::Schliessen && d->isVisible() && !weg.abbruchBleibtOffen) befunde << wo + QStringLiteral("Dialog bleibt offen");
                    QStringList andere;
                    int bereich = 0;
                    for (const QString& t : antworten->texte()) {
                        if (t.startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!"))) ++bereich;
                        else if (std::none_of(weg.fragen.begin(), weg.fragen.end(), [&](const QString& fr) { return t.contains(fr); }))
                            andere << t;
                    }
                    if (bereich != 1 || !andere.isEmpty())
                        befunde << wo + QStringLiteral("Meldungen: ") + antworten->texte().join(u" | ").replace(u'\r', u' ');
                    const QVariant erwartet = art == Weg::Schliessen && !weg.schliessenSpeichert ? vorher : richtig;
                    const QVariant jetzt = weg.gespeichert(d, e);
                    if (!gleich(jetzt, erwartet) && !(jetzt == erwartet))
                        befunde << wo + QStringLiteral("gespeichert ") + anzeigen(jetzt) + QStringLiteral(", erwartet ") + anzeigen(erwartet);
                    antworten->clear();
                    if (!weg.tabelle.isEmpty()) zeilenZuruecksetzen(stand);
                });
                alleSchliessen();
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            }
        }
    };
    // One window only, while looking into it: TORVALA_EINGABESCHAU=StammdatenGebäude.
    const QString nur = qEnvironmentVariable("TORVALA_EINGABESCHAU");
    // The window list, and the change of occupancy once more on a time line of amounts: the one in
    // the list changes the tenant, whose dialog has no amount input.
    std::vector<fensterliste::Fenster> liste = fensterliste::alle();
    liste.push_back({QStringLiteral("StammdatenGebäude.Mietwechsel"), QStringLiteral("StammdatenGebäude"), {}, fensterliste::aufWohnung("Command1_4")});
    for (const fensterliste::Fenster& fenster : liste) {
        if (!nur.isEmpty() && fenster.name != nur) continue;
        // Two dialogs that store nothing of their own: the open-item part of a booking shows no
        // message box (a date that is none keeps "OK" off) and hands its values to the booking, and
        // the print dialog's "OK" runs the report. Their own tests type their dates and copies.
        if (fenster.name == u"BuchenBearbeiten.OPAngaben" || fenster.name == u"StammdatenKonten.Drucken") continue;
        SCOPED_TRACE(fenster.name.toStdString());
        // How many inputs, in the work window or in the dialog it is; a dialog without its way of
        // storing below is named.
        int anzahl = 0, imDialog = 0;
        const auto gefunden = speicherwege().constFind(fenster.name);
        const Speicherweg* weg = gefunden == speicherwege().cend() ? nullptr : &gefunden.value();
        // The first opening also types past the size of every text field.
        const fensterliste::Geoeffnet erst = fensterliste::oeffnen(f, fenster, [&](QWidget* m) {
            imDialog = int(eingabenVon(m).size());
            befunde << textePruefen(fenster.name, m, nullptr, textePrueft, ohneFeld, nichtOffen);
        });
        if (erst.fenster && erst.fenster->widget()) {
            QWidget* w = erst.fenster->widget();
            anzahl = int(eingabenVon(w).size());
            if (!weg || !weg->bearbeiten || weg->bearbeiten(w)) befunde << textePruefen(fenster.name, w, weg, textePrueft, ohneFeld, nichtOffen);
        }
        alleSchliessen();
        if (imDialog > 0) {
            if (const auto d = dialogwege().constFind(fenster.name); d != dialogwege().cend()) dialogPruefen(fenster, imDialog, d.value());
            else befunde << fenster.name + QStringLiteral(": Dialog mit Zahl- oder Datumsfeldern, hier nicht geprüft");
            continue;
        }
        if (anzahl == 0) continue;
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

                if (!ablehnen(e, wo)) {
                    alleSchliessen();
                    continue;
                }
                // Corrected and left.
                korrigieren(edit, text, wo);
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
                    else if (!(art == Weg::Schliessen && (t.startsWith(QStringLiteral("Die Daten werden gerade bearbeitet!")) ||
                                                          t.startsWith(QStringLiteral("Die Jahresdaten wurden bearbeitet!")))))
                        andere << t;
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
    std::cout << "Textfelder über ihre Größe getippt:\n" << textePrueft.join(u'\n').toStdString() << std::endl;
    std::cout << "Texteingaben ohne Feld:\n" << ohneFeld.join(u'\n').toStdString() << std::endl;
    std::cout << "Textfelder, die das Fenster beim Öffnen nicht bearbeiten lässt:\n" << nichtOffen.join(u'\n').toStdString() << std::endl;
    EXPECT_EQ(befunde, QStringList());
}

// A value the program proposes and hands the focus to is selected, so that what the user types
// replaces it: the change of occupancy opening on its date (on a time line of amounts and on the
// tenants'), the booking window's "Ändern" on the date, the building window's new flat on its
// number, and the readings' start after the question about a gap is answered "Ja" in a real box.
// What is typed the normal way is what is stored.
TEST_F(Eingabeschau, EinVorschlagAufDemDerFokusStehtWirdUeberschrieben)
{
    setHeute([] { return QDate(2026, 12, 14); });
    struct UhrZurueck {
        ~UhrZurueck() { setHeute({}); }
    } uhrZurueck;
    const auto boxen = echteModalschleife(*antworten);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList befunde;
    const QString haus = QStringLiteral("StammdatenGebäude");

    // The input the program pointed at has the focus and its proposal selected; then the user types.
    auto ueberschreiben = [&](const QString& fall, QWidget* eingabe, const QString& text) {
        QTest::qWait(30);
        QLineEdit* zeile = eingabe ? ui::eingabeZeile(eingabe->focusProxy() ? eingabe->focusProxy() : eingabe) : nullptr;
        if (!zeile || !zeile->hasFocus()) {
            QWidget* fokus = QApplication::focusWidget();
            befunde << fall + QStringLiteral(": der Fokus steht nicht im Feld, sondern in ") + (fokus ? eingabeName(fokus) : QStringLiteral("keinem"));
            return false;
        }
        if (zeile->text().isEmpty() || zeile->selectedText() != zeile->text())
            befunde << fall + QStringLiteral(": Vorschlag \"") + zeile->text() + QStringLiteral("\" nicht markiert, Cursor ")
                           + QString::number(zeile->cursorPosition());
        QTest::keyClicks(QApplication::focusWidget(), text);
        if (zeile->text() != text) befunde << fall + QStringLiteral(": \"") + text + QStringLiteral("\" getippt, das Feld zeigt \"") + zeile->text() + u'"';
        return true;
    };
    auto gespeichert = [&](const QString& fall, const QVariant& jetzt, const QVariant& erwartet) {
        if (!gleich(jetzt, erwartet) && jetzt != erwartet)
            befunde << fall + QStringLiteral(": gespeichert ") + anzeigen(jetzt) + QStringLiteral(", erwartet ") + anzeigen(erwartet);
    };
    auto alleSchliessen = [&] {
        for (QMdiSubWindow* s : f.mdiArea()->subWindowList()) {
            if (auto* b = als<buchung::Buchungsmaske>(s->widget()); b && b->eingabemodus()) b->befehl(QStringLiteral("Schließen"));
            s->close();
        }
        QTest::qWait(30);
        antworten->clear();
        // The test platform has no window manager to give the main window its activation back
        // when a dialog has closed.
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    };

    // The change of occupancy on both of its buttons' time lines: its date is proposed as it opens.
    auto wechsel = [&](const QString& fall, const char* knopf, const QString& name) {
        const Dialogweg weg = dialogwege().value(name);
        const Zeilenstand stand = zeilenMerken(QStringLiteral("Belegung"));
        bool gesehen = false;
        fensterliste::oeffnen(f, {name, haus, {}, fensterliste::aufWohnung(knopf)}, [&](QWidget* d) {
            gesehen = true;
            auto* datum = d->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
            const QDate neu = datum->Value().toDate().addDays(18);
            if (!ueberschreiben(fall, datum, neu.toString(QStringLiteral("d.M.yy")))) return;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            weg.speichern(d);
            gespeichert(fall, weg.gespeichert(d, datum), neu);
        });
        if (!gesehen) befunde << fall + QStringLiteral(": öffnet nicht");
        zeilenZuruecksetzen(stand);
    };

    struct Fall {
        QString name;
        std::function<void(const QString&)> pruefen;
    };
    const std::vector<Fall> faelle = {
        {QStringLiteral("Wechsel der Miete"), [&](const QString& fall) { wechsel(fall, "Command1_4", haus + QStringLiteral(".Mietwechsel")); }},
        {QStringLiteral("Wechsel des Mieters"), [&](const QString& fall) { wechsel(fall, "Command1_3", haus + QStringLiteral(".Belegungswechsel")); }},
        {QStringLiteral("Buchung ändern"), [&](const QString& fall) {
             QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
             const Speicherweg weg = buchungsfenster();
             if (!sw || !weg.bearbeiten(sw->widget())) {
                 befunde << fall + QStringLiteral(": keine Buchung zu ändern");
                 return;
             }
             QWidget* w = sw->widget();
             auto* datum = w->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
             const auto [text, richtig] = richtigerWert(datum);
             if (!ueberschreiben(fall, datum, text)) return;
             const int lfdNr = als<buchung::Buchungsmaske>(w)->aktuelleLfdNr();
             weg.speichern(w);
             QTest::qWait(80);
             gespeichert(fall, abfrage(QStringLiteral("SELECT Belegdatum FROM Journal WHERE LfdNr = %1").arg(lfdNr)), richtig);
         }},
        {QStringLiteral("Neue Wohnung"), [&](const QString& fall) {
             QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {haus, haus, {}, {}}, {}).fenster;
             if (!sw) return void(befunde << fall + QStringLiteral(": öffnet nicht"));
             auto* g = als<gebaeude::Gebaeude>(sw->widget());
             // "Neu" asks by the main window's pop-up; its access key chooses the new flat, once the
             // pop-up is there as the user has it.
             QTimer waehlen;
             QObject::connect(&waehlen, &QTimer::timeout, [] {
                 if (auto* m = qobject_cast<QMenu*>(tastenhilfe::bereitesPopup())) QTest::keyClick(m, Qt::Key_W);
             });
             waehlen.start(10);
             QWidget* fokus = QApplication::focusWidget();
             QTest::keyClick(fokus && g->isAncestorOf(fokus) ? fokus : g, Qt::Key_F9);
             waehlen.stop();
             // The new flat's page is built after the pop-up has closed; on a slow machine the
             // focus reaches its number a moment later.
             (void)QTest::qWaitFor([] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == u"Wohnung.WohnungNr"; });
             QWidget* nummer = QApplication::focusWidget();
             if (!nummer || nummer->objectName() != u"Wohnung.WohnungNr")
                 return void(befunde << fall + QStringLiteral(": der Fokus steht nicht auf der Wohnungsnummer"));
             if (!ueberschreiben(fall, nummer, QStringLiteral("7"))) return;
             QTest::keyClick(nummer, Qt::Key_Tab);
             QTest::qWait(30);
             gespeichert(fall, abfrage(QStringLiteral("SELECT WohnungNr FROM Wohnung WHERE Nr = %1").arg(g->aktuelleWohnungNr())), QStringLiteral("7"));
         }},
        {QStringLiteral("Verbrauchswerte nach der Frage zur Lücke"), [&](const QString& fall) {
             const QString name = haus + QStringLiteral(".Verbrauchswerte");
             const Dialogweg weg = dialogwege().value(name);
             const Zeilenstand stand = zeilenMerken(QStringLiteral("Verbrauchswerte"));
             bool gesehen = false;
             fensterliste::oeffnen(f, {name, haus, {}, fensterliste::aufWohnung("Command1_17")}, [&](QWidget* d) {
                 gesehen = true;
                 auto* von = d->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0"));
                 if (!weg.bearbeiten(d, von->objectName())) return void(befunde << fall + QStringLiteral(": nichts zu bearbeiten"));
                 const QDate vorschlag = von->Value().toDate();
                 // Two days after the day proposed: a gap after the last period.
                 QTest::mouseClick(von->editFeld(), Qt::LeftButton);
                 tippen(von->editFeld(), vorschlag.addDays(2).toString(QStringLiteral("dd.MM.yyyy")));
                 QTableWidget* eingabe = als<verbrauch::Verbrauchswerte>(d)->eingabe();
                 eingabe->item(0, 3)->setText(QStringLiteral("100"));
                 eingabe->item(0, 4)->setText(QStringLiteral("112"));
                 antworten->antworten = {ui::vbYes};
                 const int gezeigt = boxen->gezeigt;
                 knopfKlicken(d, "Command1_1");
                 if (!QTest::qWaitFor([&] { return boxen->gezeigt > gezeigt && boxen->offen == 0 && von->editFeld()->hasFocus(); }, 3000))
                     return void(befunde << fall + QStringLiteral(": keine Frage, oder der Fokus kommt nicht nach Von (") + antworten->texte().join(u" | ") + u')');
                 if (!ueberschreiben(fall, von, vorschlag.toString(QStringLiteral("d.M.yy")))) return;
                 antworten->antworten.clear();
                 knopfKlicken(d, "Command1_1");
                 gespeichert(fall, weg.gespeichert(d, von), vorschlag);
             });
             if (!gesehen) befunde << fall + QStringLiteral(": öffnet nicht");
             zeilenZuruecksetzen(stand);
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name.toStdString());
        fall.pruefen(fall.name);
        alleSchliessen();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(befunde, QStringList()) << befunde.join(u'\n').toStdString();
}

// A number typed the normal way after a click into a number input showing zero is the number the
// window stores, wherever the click put the caret and whichever key gives the decimal comma (the
// main keys' or the keypad's, which gives "." on some layouts); the input shows what is stored.
TEST_F(Eingabeschau, EineNachEinemKlickGetippteZahlWirdGespeichertWieSieGezeigtWird)
{
    const auto boxen = echteModalschleife(*antworten);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList befunde;
    struct Eingabe {
        const char* fenster;
        const char* feld;      // its DataField or its name
        const char* getippt;   // "," the decimal key
        const char* gezeigt;   // once left
        double wert;
    };
    const Eingabe eingaben[] = {
        {"BuchenBearbeiten", "Brutto", "116,5", "116,50", 116.5},
        {"StammdatenVorlagen", "Brutto", "116,5", "116,50", 116.5},
        {"StammdatenGebäude", "Wohnung.Wohnfläche", "72,5", "72,50 m²", 72.5},
        {"StammdatenGebäude", "Wohnung.Zimmer", "4", "4", 4},
    };
    enum class Stelle { Anfang, Komma, Ende };
    enum class Taste { Haupttasten, BlockKomma, BlockPunkt };
    const std::pair<const char*, Stelle> stellen[] = {{"Anfang", Stelle::Anfang}, {"vor dem Komma", Stelle::Komma}, {"Ende", Stelle::Ende}};
    const std::pair<const char*, Taste> tasten[] = {{"Komma", Taste::Haupttasten}, {"Komma des Blocks", Taste::BlockKomma}, {"Punkt des Blocks", Taste::BlockPunkt}};
    auto alleSchliessen = [&] {
        for (QMdiSubWindow* s : f.mdiArea()->subWindowList()) {
            if (auto* m = als<stamm::StammMaske>(s->widget()); m && m->eingabemodus()) m->befehl(QStringLiteral("Schließen"));
            if (auto* b = als<buchung::Buchungsmaske>(s->widget()); b && b->eingabemodus()) b->befehl(QStringLiteral("Schließen"));
            s->close();
        }
        QTest::qWait(30);
        antworten->clear();
    };
    // The point before character `stelle` of the line as it shows its text, or its right end.
    auto punkt = [](QLineEdit* zeile, Stelle stelle) {
        const int y = zeile->height() / 2;
        const qsizetype komma = zeile->text().indexOf(u',');
        const int ziel = stelle == Stelle::Anfang ? 0 : stelle == Stelle::Komma && komma >= 0 ? int(komma) : -1;
        if (ziel < 0) return QPoint(zeile->width() - 3, y);
        for (int x = 0; x < zeile->width(); ++x)
            if (zeile->cursorPositionAt(QPoint(x, y)) == ziel) return QPoint(x, y);
        return QPoint(zeile->width() / 2, y);
    };
    for (const Eingabe& eingabe : eingaben) {
        const QString fenster = QString::fromUtf8(eingabe.fenster);
        const Speicherweg weg = speicherwege().value(fenster);
        for (const auto& [stelleName, stelle] : stellen) {
            for (const auto& [tasteName, taste] : tasten) {
                if (taste != Taste::Haupttasten && !QByteArray(eingabe.getippt).contains(',')) continue;
                const QString fall = fenster + u'/' + QString::fromUtf8(eingabe.feld) + QStringLiteral(", Klick ") + QString::fromUtf8(stelleName)
                                     + QStringLiteral(", ") + QString::fromUtf8(tasteName) + QStringLiteral(": ");
                SCOPED_TRACE(fall.toStdString());
                QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {fenster, fenster, {}, {}}, {}).fenster;
                if (!sw || !sw->widget() || (weg.bearbeiten && !weg.bearbeiten(sw->widget()))) {
                    befunde << fall + QStringLiteral("nichts zu bearbeiten");
                    alleSchliessen();
                    continue;
                }
                QWidget* w = sw->widget();
                ui::TDBNumber* zahl = nullptr;
                for (QAbstractSpinBox* e : eingabenVon(w))
                    if (auto* n = qobject_cast<ui::TDBNumber*>(e); n && (n->objectName() == QString::fromUtf8(eingabe.feld) || n->DataField() == QString::fromUtf8(eingabe.feld)))
                        zahl = n;
                if (!zahl) {
                    befunde << fall + QStringLiteral("kein Feld");
                    alleSchliessen();
                    continue;
                }
                sichtbarMachen(zahl);
                QLineEdit* zeile = zahl->editFeld();
                // The input at zero first, left by Tab.
                QTest::mouseClick(zeile, Qt::LeftButton);
                tippen(zeile, QStringLiteral("0"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::qWait(30);
                QTest::mouseClick(zeile, Qt::LeftButton, {}, punkt(zeile, stelle));
                if (!zeile->hasFocus() || zeile->hasSelectedText() || !zahl->Text().startsWith(u'0')) {
                    befunde << fall + QStringLiteral("nach dem Klick: \"") + zahl->Text() + QStringLiteral("\", markiert \"") + zeile->selectedText() + u'"';
                    alleSchliessen();
                    continue;
                }
                for (const QChar c : QString::fromUtf8(eingabe.getippt)) {
                    QWidget* ziel = QApplication::focusWidget();
                    if (c != u',' || taste == Taste::Haupttasten) QTest::keyClick(ziel, char(c.unicode()));
                    else if (taste == Taste::BlockKomma) QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier);
                    else QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
                }
                // A picture of each input as typed: TORVALA_BILDSCHIRMFOTOS=<folder>.
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty() && stelle == Stelle::Anfang
                    && taste == Taste::Haupttasten)
                    w->grab().save(ordner + QStringLiteral("/getippt_") + QString::fromUtf8(eingabe.fenster) + u'_' + QString::fromUtf8(eingabe.feld) + QStringLiteral(".png"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::qWait(30);
                if (zahl->Text() != QString::fromUtf8(eingabe.gezeigt))
                    befunde << fall + QStringLiteral("zeigt \"") + zahl->Text() + QStringLiteral("\", erwartet \"") + QString::fromUtf8(eingabe.gezeigt) + u'"';
                // The row is known before it is written.
                QString sql = weg.abfrage(w, zahl);
                if (auto* b = als<buchung::Buchungsmaske>(w))
                    sql = QStringLiteral("SELECT [%1] FROM Journal WHERE LfdNr = %2").arg(zahl->DataField()).arg(b->aktuelleLfdNr());
                if (!weg.speichertBeimVerlassen) weg.speichern(w);
                QTest::qWait(80);
                const QVariant gespeichert = abfrage(sql);
                if (!gleich(gespeichert, eingabe.wert))
                    befunde << fall + QStringLiteral("gespeichert ") + anzeigen(gespeichert) + QStringLiteral(", erwartet ") + QString::number(eingabe.wert);
                if (!antworten->texte().isEmpty()) befunde << fall + QStringLiteral("Meldungen: ") + antworten->texte().join(u" | ").replace(u'\r', u' ');
                alleSchliessen();
            }
        }
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(befunde, QStringList()) << befunde.join(u'\n').toStdString();
}

// After F9 the master data window shows the row it wrote, a number field with the value stored.
TEST_F(Eingabeschau, NachDemSpeichernZeigtDieStammmaskeDenGespeichertenWert)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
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
    (void)QTest::qWaitFor([m] { return !m->eingabemodus(); });
    EXPECT_FALSE(m->eingabemodus());
    EXPECT_EQ(abfrage(QStringLiteral("SELECT UStProzent FROM Konten WHERE KontoNr = '%1'").arg(schluessel)).toDouble(), 7.0);
    EXPECT_EQ(m->zeilenSchluessel(m->aktuelleZeile()), schluessel);
    EXPECT_EQ(ust->Value().toDouble(), 7.0);
    EXPECT_EQ(ust->Text(), QStringLiteral("7,00 %"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    sw->close();
}

namespace {

// Input boxes as the user has them: a real box to type or paste into; every message still goes to
// the test's script, which also notes the most each box took.
class EchteEingabeboxen : public ui::Responder {
public:
    explicit EchteEingabeboxen(ui::ScriptedResponder& skript) : m_skript(skript) {}
    int message(const ui::Meldung& m) override { return m_skript.message(m); }
    std::optional<QString> input(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens) override
    {
        m_skript.eingabePrompts << prompt;
        m_skript.eingabeGrenzen.push_back(hoechstens);
        return m_dialoge.input(prompt, titel, vorgabe, hoechstens);
    }
    void status(const QString& text) override { m_skript.status(text); }
    void hourglass(bool an) override { m_skript.hourglass(an); }

private:
    ui::ScriptedResponder& m_skript;
    ui::DialogResponder m_dialoge;
};

// A text past a field of `groesse` characters: an umlaut at its start, "ß€" at the limit, and an
// end that must not be lost without a word.
QString ueberlang(int groesse)
{
    return QStringLiteral("Ä") + QString(groesse - 3, u'z') + QStringLiteral("ß€") + QStringLiteral("ÖÜ-ENDE-TEXT-XYZ");
}

// Typed or pasted over what the input holds.
void eingeben(QWidget* e, const QString& text, bool einfuegen)
{
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (einfuegen) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    } else {
        zeichenTippen(e, text);
    }
}

// The input box, once it is shown: typed or pasted into and confirmed with Enter; what it showed
// then goes to `gezeigt`.
void inDieEingabebox(const QString& text, bool einfuegen, QString& gezeigt)
{
    imFenster<QInputDialog>([text, einfuegen, &gezeigt](QInputDialog* d) {
        QLineEdit* e = d->findChild<QLineEdit*>();
        if (!e) {
            d->reject();
            return;
        }
        eingeben(e, text, einfuegen);
        gezeigt = e->text();
        QTest::keyClick(e, Qt::Key_Return);
    });
}

fensterliste::Fenster fensterNamens(const QString& name)
{
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == name) return e;
    return {name, name, {}, {}};
}

struct Gespeichert {
    QString gezeigt;       // what the input showed when it was confirmed
    QString gespeichert;   // what the client file holds afterwards
};

} // namespace

// The text inputs that take a text past their field on a way of their own, typed and pasted past
// the field's size: F8's edit window of a master data input, the name boxes of a saved query and of
// an e-mail template. Each holds no more than its field (the limit on an umlaut or "€"), and what
// it showed is what is stored, without a message.
TEST_F(Eingabeschau, EinTextUeberSeinFeldHinausWirdGespeichertWieErGezeigtWird)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    struct SkriptZurueck {
        std::unique_ptr<ui::Responder> skript;
        ~SkriptZurueck() { ui::setResponder(std::move(skript)); }
    } zurueck{ui::setResponder(std::make_unique<EchteEingabeboxen>(*antworten))};
    const auto alleSchliessen = [&] {
        for (QMdiSubWindow* s : f.mdiArea()->subWindowList()) s->close();
        QTest::qWait(30);
    };
    struct Fall {
        const char* name;
        QString feld;   // "Tabelle.Feld" the input writes
        std::function<Gespeichert(const QString& text, bool einfuegen)> weg;
    };
    const std::vector<Fall> faelle = {
        {"Konten › Bezeichnung › F8", QStringLiteral("Konten.Bezeichnung"), [&](const QString& text, bool einfuegen) {
             Gespeichert g;
             QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, fensterNamens(QStringLiteral("StammdatenKonten")), {}).fenster;
             if (!sw || !sw->widget()) return g;
             auto* m = als<stamm::StammMaske>(sw->widget());
             if (!speicherwege().value(QStringLiteral("StammdatenKonten")).bearbeiten(m)) return g;
             auto* bezeichnung = qobject_cast<ui::TDBText*>(m->feld(QStringLiteral("Bezeichnung")));
             if (!bezeichnung) return g;
             const QString schluessel = m->zeilenSchluessel(m->aktuelleZeile());
             sichtbarMachen(bezeichnung);
             QTest::mouseClick(bezeichnung, Qt::LeftButton);
             QTest::keyClick(bezeichnung, Qt::Key_End);
             QTest::keyClick(bezeichnung, Qt::Key_F8);
             auto* fenster = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
             if (!fenster) return g;
             eingeben(fenster, text, einfuegen);
             g.gezeigt = fenster->toPlainText();
             QTest::keyClick(fenster, Qt::Key_Return);
             if (bezeichnung->Text() != g.gezeigt) g.gezeigt = QStringLiteral("Eingabe: ") + bezeichnung->Text();
             QTest::keyClick(bezeichnung, Qt::Key_F9);
             QTest::qWait(50);
             g.gespeichert = abfrage(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '%1'").arg(schluessel)).toString();
             alleSchliessen();
             return g;
         }},
        {"Datensuche › Filtersuche › Speichern...", QStringLiteral("Filtervorlagen.Suchname"), [&](const QString& text, bool einfuegen) {
             Gespeichert g;
             QString liste;
             fensterliste::oeffnen(f, fensterNamens(QStringLiteral("AuswertenKontenplan.Suchen")), [&](QWidget* w) {
                 auto* d = qobject_cast<gridkit::datsuche*>(w);
                 if (!d) return;
                 d->VSIndexTab1->setCurrentIndex(2);
                 QTest::qWait(20);
                 d->List2->setCurrentRow(0);
                 d->TDBText1->setFocus();
                 QTest::keyClicks(d->TDBText1, QStringLiteral("1"));
                 QTest::mouseClick(d->commaskHinzufuegen, Qt::LeftButton);
                 if (!d->commaskSpeichern->isEnabled()) return;
                 inDieEingabebox(text, einfuegen, g.gezeigt);
                 QTest::mouseClick(d->commaskSpeichern, Qt::LeftButton);
                 liste = d->Suchanfrage->itemText(d->Suchanfrage->count() - 1);
             });
             alleSchliessen();
             if (liste != g.gezeigt) g.gezeigt = QStringLiteral("Liste: ") + liste;
             g.gespeichert = abfrage(QStringLiteral("SELECT TOP 1 Suchname FROM Filtervorlagen ORDER BY Nummer DESC")).toString();
             return g;
         }},
        {"Personenkonten › E-Mail › Speichern...", QStringLiteral("Einstellungen.Wert"), [&](const QString& text, bool einfuegen) {
             Gespeichert g;
             QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, fensterNamens(QStringLiteral("OPPersonenkonten")), {}).fenster;
             if (!sw || !sw->widget()) return g;
             auto* m = als<stamm::StammMaske>(sw->widget());
             m->zeileSetzen(0);
             QString liste;
             imFenster<berichte::EmailVersand>([&](berichte::EmailVersand* d) {
                 inDieEingabebox(text, einfuegen, g.gezeigt);
                 QTest::mouseClick(d->Command1[2], Qt::LeftButton);
                 liste = d->Combo1[1]->itemText(d->Combo1[1]->count() - 1);
                 QTest::mouseClick(d->Command1[0], Qt::LeftButton);
             });
             m->befehl(QStringLiteral("EMail"));
             alleSchliessen();
             if (liste != g.gezeigt) g.gezeigt = QStringLiteral("Liste: ") + liste;
             g.gespeichert = abfrage(QStringLiteral("SELECT TOP 1 Wert FROM Einstellungen WHERE Einstellung LIKE 'EMailVorlage*' "
                                                    "ORDER BY Einstellung DESC"))
                                 .toString();
             return g;
         }},
    };
    for (const Fall& fall : faelle) {
        const int groesse = feldGroesse(fall.feld.section(u'.', 0, 0), fall.feld.section(u'.', 1));
        ASSERT_GT(groesse, 0) << fall.feld.toStdString();
        const QString text = ueberlang(groesse);
        for (const bool einfuegen : {false, true}) {
            SCOPED_TRACE(std::string(fall.name) + (einfuegen ? " eingefügt" : " getippt"));
            antworten->clear();
            const Gespeichert g = fall.weg(text, einfuegen);
            EXPECT_EQ(g.gezeigt, text.left(groesse));
            EXPECT_EQ(g.gespeichert, g.gezeigt);
            EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        }
    }
}

// The settlement's period inputs have no range message: one left without a date takes the start
// or end of the settlement year, a corrected one becomes the settlement's period, however it is
// left.
TEST_F(Eingabeschau, DerAbrechnungszeitraumNimmtStattKeinesDatumsDasAbrechnungsjahr)
{
    const auto boxen = echteModalschleife(*antworten);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    fensterliste::Fenster abrechnung;
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == u"AuswertenAbrechnung") abrechnung = e;
    QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, abrechnung, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    auto* w = als<abrechnung::Abrechnungsfenster>(sw->widget());
    ASSERT_NE(w, nullptr);
    // The settlement opens on its year's period.
    const int jahr = w->rechnung().AbrechnungsJahr;
    const QDate jahrVon = w->rechnung().PeriodeVon, jahrBis = w->rechnung().PeriodeBis;
    ASSERT_EQ(jahrVon.year(), jahr);
    for (const bool klick : {false, true}) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::string(klick ? "Klick " : "Tab ") + std::to_string(i));
            auto* d = w->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_%1").arg(i));
            auto* anderes = w->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_%1").arg(1 - i));
            ASSERT_TRUE(d && anderes);
            auto verlassen = [&] {
                if (klick) QTest::mouseClick(anderes->editFeld(), Qt::LeftButton);
                else QTest::keyClick(d->editFeld(), Qt::Key_Tab);
                QTest::qWait(80);
            };
            QTest::mouseClick(d->editFeld(), Qt::LeftButton);
            tippen(d->editFeld(), QStringLiteral("abc"));
            verlassen();
            EXPECT_EQ(d->Value().toDate(), i == 0 ? jahrVon : jahrBis);
            EXPECT_EQ(i == 0 ? w->rechnung().PeriodeVon : w->rechnung().PeriodeBis, i == 0 ? jahrVon : jahrBis);
            const QDate neu = i == 0 ? QDate(jahr, 3, 1) : QDate(jahr, 11, 30);
            QTest::mouseClick(d->editFeld(), Qt::LeftButton);
            tippen(d->editFeld(), neu.toString(QStringLiteral("dd.MM.yyyy")));
            verlassen();
            EXPECT_EQ(d->Value().toDate(), neu);
            EXPECT_EQ(i == 0 ? w->rechnung().PeriodeVon : w->rechnung().PeriodeBis, neu);
            EXPECT_EQ(boxen->gezeigt, 0) << antworten->texte().join(u'|').toStdString();
        }
    }
    sw->close();
}

// A refused percentage replaced by "Letzte Werte einlesen" is no refused entry any more: the increase
// is made with the value shown, without the field being left once more.
TEST_F(Eingabeschau, EinVonDenLetztenWertenErsetzterAbgelehnterProzentsatzWirdUmgesetzt)
{
    setHeute([] { return QDate(2026, 12, 14); });
    struct UhrZurueck {
        ~UhrZurueck() { setHeute({}); }
    } uhrZurueck;
    INISchreiben(QString(), QStringLiteral("Erhöhungs-Assistent"), QStringLiteral("LetzteEinstellung") + gebaeude::ErhoehungsArtName(0),
                 QStringLiteral("0;0; 3; 0;14.12.2026;15.12.2026"));
    const auto boxen = echteModalschleife(*antworten);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    fensterliste::Fenster erhoehen;
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == u"StammdatenGebäude.Erhöhen") erhoehen = e;
    const int vorher = abfrage(QStringLiteral("SELECT Count(*) FROM Belegung")).toInt();
    bool gezeigt = false;
    fensterliste::oeffnen(f, erhoehen, [&](QWidget* d) {
        gezeigt = true;
        auto* prozent = d->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"));
        ASSERT_NE(prozent, nullptr);
        ASSERT_TRUE(ablehnenUndWarten(prozent, *boxen));
        knopfKlicken(d, "Command1_3");
        (void)QTest::qWaitFor([&] { return boxen->offen == 0 && prozent->Value().toDouble() == 3.0; }, 3000);
        EXPECT_DOUBLE_EQ(prozent->Value().toDouble(), 3.0);
        antworten->clear();
        knopfKlicken(d, "Command1_1");
        (void)QTest::qWaitFor([&] { return !d->isVisible(); }, 3000);
        EXPECT_FALSE(d->isVisible()) << antworten->texte().join(u'|').toStdString();
    });
    EXPECT_TRUE(gezeigt);
    EXPECT_GT(abfrage(QStringLiteral("SELECT Count(*) FROM Belegung")).toInt(), vorher);
}

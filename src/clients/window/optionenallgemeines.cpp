/*
 * Shows a modal tabbed dialog that edits program-wide options, a few settings of the current
 * client and the passwords of the menu functions, and lists the record counts of the client
 * database. The constructor builds the widgets first and then fills them from programm(),
 * mandant() and the stored settings. Edits stay in the widgets and in member copies until ok()
 * carries them over, so Abbruch drops them. Deleting saved toolbars or table layouts is different:
 * it removes the data at once, after a question, and Abbruch does not bring it back. The font,
 * colour and popup choosers go through replaceable functions shared by all instances of the
 * dialog.
 */
#include "clients/window/optionenallgemeines.h"
#include "core/window/grafik.h"

#include "core/mandant.h"
#include "core/passwort.h"
#include "core/programm.h"
#include "core/window/schrift.h"
#include "gridkit/fokushilfe.h"
#include "platform/db/dao.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/fenstertasten.h"
#include "platform/ui/schriftwahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/layouts.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"

#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The chooser lives in a function-local static, created at the first call. The returned reference
// lets setSchriftwahl() replace it, and the replacement then holds for every dialog in the process
// until the next one is set.
OptionenAllgemeines::Schriftwahl& schriftwahl()
{
    static OptionenAllgemeines::Schriftwahl w = [](QWidget* owner, const QString& name, int punkte, int groesste) {
        return ui::schriftWaehlen(owner, name, punkte, 4, groesste);
    };
    return w;
}

// Yields the chosen colour, or nullopt when the colour dialog is cancelled, which farbeWaehlen()
// takes as "keep the old colour". A replacement must be callable, because farbeWaehlen() calls it
// without testing it first.
OptionenAllgemeines::Farbwahl& farbwahl()
{
    static OptionenAllgemeines::Farbwahl w = [](QWidget* owner, const QColor& start) -> std::optional<QColor> {
        QColorDialog wahl(start, owner);
        ui::eigeneZugriffstasten(&wahl);
        if (wahl.exec() != QDialog::Accepted) return std::nullopt;
        return wahl.selectedColor();
    };
    return w;
}

// Yields the position of the chosen entry counted from 1, or 0 when the menu is closed without a
// choice. Empty strings become separators but still count: for {"A", "B", "", "C"} the possible
// results are 1, 2 and 4. A replacement has to keep this numbering.
OptionenAllgemeines::Popupwahl& popupwahl()
{
    static OptionenAllgemeines::Popupwahl w = [](QWidget* owner, const QStringList& eintraege, const QPoint& ort) {
        QMenu menue(owner);
        for (int i = 0; i < eintraege.size(); ++i) {
            if (eintraege[i].isEmpty()) menue.addSeparator();
            else menue.addAction(eintraege[i])->setData(i + 1);
        }
        // The action belongs to the local menu, so its number has to be read before the menu goes
        // out of scope.
        const QAction* a = menue.exec(ort);
        return a ? a->data().toInt() : 0;
    };
    return w;
}

// The option keys of the check boxes; empty where the box is not a program option.
const char* const kOptionen[20] = {"",
                                   "Child State",
                                   "ModaleFensterPositionen",
                                   "TabellenOhneZebramuster",
                                   "VariableFontGröße",
                                   "LöschsperreStammdaten",
                                   "EingabefelderHervorheben",
                                   "",
                                   "AlleMandantenEinlesen",
                                   "DruckKopienManuell",
                                   "ReportdateiNichtÄnderbar",
                                   "ReportZielSpeichern",
                                   "EMailDruckMitDialog",
                                   "IconFensterToolbarKlein",
                                   "IconFensterBefehleEntfernbar",
                                   "IconFensterLeisteSchliessbar",
                                   "IconFensterFixierenAktuell",
                                   "IconFensterFixierenKomplett",
                                   "",
                                   "AbrechnungenMehrfachAufrufbar"};

// The index ties a caption to its option key in kOptionen and to its place in Vx3dCheck1, so the
// arrays must be changed together. Index 19, for example, is the caption whose value is kept under
// "AbrechnungenMehrfachAufrufbar". The caption also serves as the help text of the box, with "
// ein/aus" added.
const char* const kBoxen[20] = {"Statuszeile anzeigen",
                                "Arbeitsfenster in Maximalgröße starten",
                                "Modale Fensterpositonen speichern",
                                "Tabellen ohne Zebramuster",
                                "Variable Schriftgrößen",
                                "Löschsperre für Stammdaten",
                                "Eingabefelder farblich hervorheben",
                                "Belegorientiert (GoS)",
                                "Alle Mandanten beim Start einlesen",
                                "Druckerkopien manuell versuchen",
                                "Reportdateien nicht änderbar",
                                "Reportausgabeziel speichern",
                                "Email-Druckausgaben mit Mail-Dialog",
                                "Kleine Symbole als Voreinstellung",
                                "Befehle entfernbar",
                                "Symbolleisten schließbar",
                                "Symbolleisten aktuell fixieren",
                                "Symbolleisten komplett fixieren",
                                "OP-Vorgänge in Stamm-Maske änderbar",
                                "Abrechnungen mehrfach aufrufbar"};

// The position in this array is the row in the password grid and also the number handed to
// PasswortSchluessel() and FunktionPasswortSetzen(). Moving an entry would therefore put a stored
// password under another menu function.
const char* const kFunktionen[OptionenAllgemeines::kPasswoerter] = {
    "Mandantwechsel bzw. -Aktivierung", "Buchen / Bearbeiten", "Buchen / Dauerbuchungen", "Buchen / Hochzählautomatik",
    "Buchen / Datenimport", "Buchen / Buchungsjahr einstellen", "Auswerten / Jahresabrechnung", "Auswerten / Wirtschaftsplan",
    "Auswerten / Rücklagenübersicht", "Auswerten / Kontoblatt", "Auswerten / OP-Kontoblatt", "Auswerten / Journal",
    "Auswerten / BWA", "Auswerten / Summen- u. Saldenliste", "Auswerten / OP-Saldenliste",
    "Auswerten / Adressenliste /Serienbriefe", "Auswerten / Mahnwesen", "Auswerten / OP-Liste",
    "Auswerten / Rechnungsbuch / OP-Journal", "Auswerten / Zahlungsverkehr", "Auswerten / Wohnungsliste",
    "Auswerten / Kontenplan", "Auswerten / Vorlagenliste", "Auswerten / Grafische Gesamtübersicht", "Stammdaten / Gebäude",
    "Stammdaten / Konten", "Stammdaten / Personenkonten (Adressen)", "Stammdaten / OP-Vorgänge", "Stammdaten / Vorlagen",
    "Stammdaten / Mandanten Allg. Angaben", "Stammdaten / Mandantenwechsel", "Stammdaten / Neuen Mandanten anlegen",
    "Stammdaten / Vorhandenen Mandanten löschen", "Stammdaten / Buchungsjahr löschen", "Stammdaten / Reparatur",
    "Optionen / Allgemeines", "Optionen / Datenlaufwerk", "Optionen / Externe Datenbank einstellen",
    "Optionen / Verbindung zu QX-DTA einstellen", "Optionen / Datensicherung", "Optionen / Datenrücksicherung",
    "Optionen / Erweitertes Sicherheitskonzept", "Stammdaten / Archivierung / Betriebsprüfung"};

// What the password column shows for a set password: never the password, nor its length.
const QString kVerdeckt = QStringLiteral("*****");

const QString kTitelLoeschen = QStringLiteral("Symbolleisten-Datei löschen");

// Both kinds of deletion share one text. For table layouts the words "die Symbolleiste" are
// exchanged, so that "für die Symbolleiste erfolgen" becomes "für Tabellenaufbau und Sortierung
// erfolgen". Rewording the base text without keeping that phrase would leave the layout question
// speaking of toolbars.
QString hinweis(bool layout)
{
    QString t = QStringLiteral("Beim nächsten Öffnen des jeweiligen Arbeitsfensters würde\r"
                               "dann eine Grundeinstellung für die Symbolleiste erfolgen.\r\r"
                               "Beachten Sie bitte, dass das jeweilige Arbeitsfenster\r"
                               "geschlossen sein muss, damit die Grundeinstellung wirksam\r"
                               "werden kann.");
    if (layout) t.replace(QStringLiteral("die Symbolleiste"), QStringLiteral("Tabellenaufbau und Sortierung"), Qt::CaseInsensitive);
    return t;
}

// Only an explicit Yes counts as consent; every other result of the box means that nothing is
// deleted. Yes is the preselected button, so Enter confirms.
bool fragen(const QString& frage, bool layout)
{
    return ui::MsgBox(frage + QStringLiteral("\r\r") + hinweis(layout), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1,
                      kTitelLoeschen)
           == ui::vbYes;
}

// The settings file keeps colours as the old platform did: red in the lowest byte.
QColor ausFarbwert(qint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
// Reverse of ausFarbwert(). QColor(0, 128, 255) gives 0 + 128 * 256 + 255 * 65536 = 16744448, and
// reading that back yields the same three parts. Alpha is not kept.
qint32 alsFarbwert(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Call it after an entry was removed, with the row the entry had. The follower has moved up into
// that row and gets selected; if the last entry was removed, the new last one is taken. With three
// entries and row 2 removed, min(2, 1) selects row 1. An emptied list is left without a selection.
void reselect(QListWidget* l, int zeile)
{
    if (l->count() == 0) return;
    l->setCurrentRow(std::min(zeile, l->count() - 1));
}

// The name is appended without a separator, so ProgrammVerzeichnis has to end with one. All table
// layouts share this single file, which is why layoutLoeschen() can drop them all by removing it.
QString layoutDatei() { return programm().ProgrammVerzeichnis + QStringLiteral("TorvalaTabellenLayout.GRD"); }

} // namespace

// The password cell: typed hidden, at most five characters, never filled with what is stored.
class PasswortZelle : public QStyledItemDelegate {
public:
    // The dialog is passed twice: as the QObject parent that owns the delegate, and as the target
    // for the typed passwords.
    explicit PasswortZelle(OptionenAllgemeines* d) : QStyledItemDelegate(d), m_dialog(d) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(5);
        return e;
    }
    // The base class would load the cell text into the editor. For a set password that is the mask
    // of asterisks, and committing it would make the mask itself the new password.
    void setEditorData(QWidget* editor, const QModelIndex&) const override { static_cast<QLineEdit*>(editor)->clear(); }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The plain text goes to the dialog and the model gets just the mask, so the password
        // cannot be read back from the grid. An empty editor that is committed counts as a change
        // too: the row then holds an empty password and the cell becomes blank.
        const QString text = static_cast<QLineEdit*>(editor)->text();
        m_dialog->passwortGeaendert(index.row(), text);
        model->setData(index, text.isEmpty() ? QString() : kVerdeckt);
    }

protected:
    // Tab keeps the password typed and goes on to the next control, as it does from the grid.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                auto* editor = static_cast<QWidget*>(o);
                // Fetched before the editor is closed, since the key has to be delivered to the
                // grid afterwards. The order matters: commitData runs setModelData() while the
                // editor still holds its text, and NoHint keeps the view from opening the next
                // cell, which the base class would do on Tab.
                QWidget* grid = m_dialog->TDBGrid1[0];
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                QKeyEvent weiter(QEvent::KeyPress, k->key(), k->modifiers());
                QCoreApplication::sendEvent(grid, &weiter);
                // Reports the key as handled, otherwise the editor would process the same Tab a
                // second time.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    OptionenAllgemeines* m_dialog;
};

// The three setters act on the process-wide choosers, not on one dialog, and can be called before
// any dialog exists.
void OptionenAllgemeines::setSchriftwahl(Schriftwahl w) { schriftwahl() = std::move(w); }
void OptionenAllgemeines::setFarbwahl(Farbwahl w) { farbwahl() = std::move(w); }
void OptionenAllgemeines::setPopupwahl(Popupwahl w) { popupwahl() = std::move(w); }

// Numbers outside 0 to kPasswoerter - 1 give a null string instead of reading past the array.
QString OptionenAllgemeines::funktionText(int n)
{
    return n >= 0 && n < kPasswoerter ? QString::fromUtf8(kFunktionen[n]) : QString();
}

OptionenAllgemeines::OptionenAllgemeines(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionenAllgemeines"));
    ui::hilfeKontext(this, 610);
    setWindowTitle(QStringLiteral("Allgemeine Einstellungen"));
    setModal(true);
    setWindowIcon(GrafikSymbol(QStringLiteral("Optionen32.ico")));
    // The order is fixed: laden() writes into the widgets that aufbauen() creates.
    aufbauen();
    laden();
}

// Creates every widget, tab page and connection, but reads no settings. The numbers of Commask1,
// Vx3dCheck1 and List1 used here are relied on by laden(), ok() and the deletion methods.
void OptionenAllgemeines::aufbauen()
{
    auto* aussen = new QVBoxLayout(this);
    VSIndexTab1 = new QTabWidget(this);
    VSIndexTab1->setObjectName(QStringLiteral("VSIndexTab1"));
    aussen->addWidget(VSIndexTab1);
    for (size_t i = 0; i < Vx3dCheck1.size(); ++i) {
        Vx3dCheck1[i] = new QCheckBox(QString::fromUtf8(kBoxen[i]), this);
        Vx3dCheck1[i]->setObjectName(QStringLiteral("Vx3dCheck1_%1").arg(i));
    }
    // Moves the given widgets into a new titled box and stacks them in list order. Because it sets
    // the parent itself, the controls may be created without one, as the radio buttons and Combo3
    // are, or with the dialog as a temporary parent, as the check boxes are.
    auto gruppe = [](const QString& titel, QWidget* eltern, std::initializer_list<QWidget*> inhalt) {
        auto* g = new QGroupBox(titel, eltern);
        auto* l = new QVBoxLayout(g);
        for (QWidget* w : inhalt) {
            w->setParent(g);
            l->addWidget(w);
        }
        return g;
    };

    // "&Allgemeines"
    auto* allgemein = new QWidget(VSIndexTab1);
    auto* a = new QGridLayout(allgemein);
    a->addWidget(gruppe(QStringLiteral("Haupt-/Arbeitsfenster"), allgemein,
                        {Vx3dCheck1[0], Vx3dCheck1[1], Vx3dCheck1[2], Vx3dCheck1[3], Vx3dCheck1[4], Vx3dCheck1[19]}),
                 0, 0);
    a->addWidget(gruppe(QStringLiteral("Stammdaten/Buchungsart/Drucken"), allgemein,
                        {Vx3dCheck1[5], Vx3dCheck1[6], Vx3dCheck1[7], Vx3dCheck1[8], Vx3dCheck1[9], Vx3dCheck1[10],
                         Vx3dCheck1[11], Vx3dCheck1[12], Vx3dCheck1[18]}),
                 0, 1, 2, 1);
    // Both buttons end up in the same group box, and radio buttons with a common parent exclude
    // each other. That is why laden() sets just one of them and ok() looks at number 1 alone.
    SSDBOptSet1[0] = new QRadioButton(QStringLiteral("Sollversteuerung"));
    SSDBOptSet1[1] = new QRadioButton(QStringLiteral("Istversteuerung"));
    TDBNumber1 = new QSpinBox;
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    TDBNumber1->setRange(0, 999);
    a->addWidget(gruppe(QStringLiteral("OP-Einstellungen"), allgemein, {SSDBOptSet1[0], SSDBOptSet1[1], TDBNumber1}), 1, 0);
    auto* schriften = new QGroupBox(QStringLiteral("Schriften"), allgemein);
    auto* s = new QGridLayout(schriften);
    SchriftInfo = new QLabel(schriften);
    SchriftInfo->setObjectName(QStringLiteral("SchriftInfo"));
    SchriftInfo->setToolTip(QStringLiteral("Schrift für Arbeitsfenster (Auswahl per Mausclick)"));
    SchriftInfoSymbolleiste = new QLabel(schriften);
    SchriftInfoSymbolleiste->setObjectName(QStringLiteral("SchriftInfoSymbolleiste"));
    SchriftInfoSymbolleiste->setToolTip(QStringLiteral("Schrift für Symbolleisten (Auswahl per Mausclick)"));
    for (QLabel* l : {SchriftInfo, SchriftInfoSymbolleiste}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // Labels have no click signal, so the dialog watches their mouse events in eventFilter().
        l->installEventFilter(this);
    }
    Commask1[2] = new QPushButton(QStringLiteral("Auswählen..."), schriften);
    Commask1[2]->setToolTip(QStringLiteral("Auswahl der Bildschirmschrift"));
    Commask1[3] = new QPushButton(QStringLiteral("Auswählen..."), schriften);
    Commask1[3]->setToolTip(QStringLiteral("Auswahl der Symbolleistenschrift"));
    s->addWidget(SchriftInfo, 0, 0);
    s->addWidget(Commask1[2], 0, 1);
    s->addWidget(SchriftInfoSymbolleiste, 1, 0);
    s->addWidget(Commask1[3], 1, 1);
    a->addWidget(schriften, 2, 0, 1, 2);
    VSIndexTab1->addTab(allgemein, GrafikSymbol(QStringLiteral("Optionen32.ico")), QStringLiteral("&Allgemeines"));

    // "&Menü / Layout"
    auto* menue = new QWidget(VSIndexTab1);
    auto* m = new QGridLayout(menue);
    Vx3dCheck1[16]->setToolTip(QStringLiteral("Symbolleisten in aktuellem Zustand einlesen, aber keine weiteren Änderungen speichern"));
    Vx3dCheck1[17]->setToolTip(QStringLiteral("Änderungen an Symbolleisten weder einlesen noch speichern"));
    Combo3 = new QComboBox;
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setToolTip(QStringLiteral("Voreinstellung Textanzeige in Arbeitsfenster-Symbolleisten"));
    // The position of an entry is the stored value, 0 for "Aus" up to 4 for "Unten". Inserting or
    // reordering entries changes the meaning of values already saved and also needs the limit in
    // laden() adjusted.
    Combo3->addItems({QStringLiteral("Aus"), QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Oben"), QStringLiteral("Unten")});
    m->addWidget(gruppe(QStringLiteral("Symbolleisten in Arbeitsfenstern"), menue,
                        {Vx3dCheck1[13], Vx3dCheck1[14], Vx3dCheck1[15], Vx3dCheck1[16], Vx3dCheck1[17], Combo3}),
                 0, 0);
    VideoleisteFarbe = new QLabel(QStringLiteral("Farbeinstellungen"));
    VideoleisteFarbe->setObjectName(QStringLiteral("VideoleisteFarbe"));
    VideoleisteFarbe->setAlignment(Qt::AlignCenter);
    VideoleisteFarbe->setAutoFillBackground(true);
    VideoleisteFarbe->setMinimumHeight(24);
    VideoleisteFarbe->installEventFilter(this);
    m->addWidget(gruppe(QStringLiteral("Videoleiste"), menue, {VideoleisteFarbe}), 1, 0);
    const char* const listen[2] = {"Gespeicherte Symbolleisten", "Gespeicherte Tabellen-Layouts"};
    const char* const tipps[4] = {"Löschen der oben gewählten Symbolleiste", "Alle Symbolleisten löschen",
                                  "Löschen des oben gewählten Tabellen-Layouts", "Alle Tabellen-Layouts löschen"};
    for (int i = 0; i < 2; ++i) {
        auto* g = new QGroupBox(QString::fromUtf8(listen[i]), menue);
        auto* l = new QGridLayout(g);
        List1[size_t(i)] = new QListWidget(g);
        List1[size_t(i)]->setObjectName(QStringLiteral("List1_%1").arg(i));
        List1[size_t(i)]->setSortingEnabled(true);
        l->addWidget(List1[size_t(i)], 0, 0, 1, 2);
        for (int k = 0; k < 2; ++k) {
            // Buttons 4 and 5 belong to the toolbar list, 6 and 7 to the layout list. For the
            // second list and "Löschen", i = 1 and k = 0 give 4 + 2 + 0 = 6, whose tooltip is
            // tipps[2]. The connections at the end of the method rely on the same numbers.
            const size_t nr = size_t(4 + 2 * i + k);
            Commask1[nr] = new QPushButton(k == 0 ? QStringLiteral("Löschen") : QStringLiteral("Alle Löschen"), g);
            Commask1[nr]->setToolTip(QString::fromUtf8(tipps[nr - 4]));
            l->addWidget(Commask1[nr], 1, k);
        }
        m->addWidget(g, i, 1);
    }
    VSIndexTab1->addTab(menue, GrafikSymbol(QStringLiteral("Generator32.ico")), QStringLiteral("&Menü / Layout"));

    // "&Passwörter"
    TDBGrid1[0] = new QTableWidget(kPasswoerter, 2, VSIndexTab1);
    TDBGrid1[0]->setObjectName(QStringLiteral("TDBGrid1_0"));
    TDBGrid1[0]->setHorizontalHeaderLabels({QStringLiteral("Menüfunktion"), QStringLiteral("Passwort")});
    // A delegate set for a column takes precedence over the one for the whole view, so the general
    // delegate assigned to both grids further down does not displace the hidden entry of
    // passwords.
    TDBGrid1[0]->setItemDelegateForColumn(1, new PasswortZelle(this));
    TDBGrid1[0]->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    VSIndexTab1->addTab(TDBGrid1[0], QStringLiteral("&Passwörter"));

    // "Info"
    auto* info = new QWidget(VSIndexTab1);
    auto* i = new QVBoxLayout(info);
    DatenbankInfo = new QLabel(info);
    DatenbankInfo->setObjectName(QStringLiteral("DatenbankInfo"));
    TDBGrid1[1] = new QTableWidget(0, 2, info);
    TDBGrid1[1]->setObjectName(QStringLiteral("TDBGrid1_1"));
    TDBGrid1[1]->setHorizontalHeaderLabels({QStringLiteral("Tabelle"), QStringLiteral("Datensätze")});
    TDBGrid1[1]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    i->addWidget(DatenbankInfo);
    i->addWidget(TDBGrid1[1]);
    VSIndexTab1->addTab(info, GrafikSymbol(QStringLiteral("Info32.ico")), QStringLiteral("Info"));
    for (QTableWidget* g : TDBGrid1) {
        g->setItemDelegate(new ui::ZahlZelle(g));   // the passwords keep their own column
        // One column to type in at most: Tab goes on to the next control, the arrows go from cell to cell.
        g->setTabKeyNavigation(false);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    TDBGrid1[0]->setColumnWidth(0, 300);
    TDBGrid1[1]->setColumnWidth(0, 300);

    auto* leiste = new QHBoxLayout;
    leiste->addStretch(1);
    Commask1[1] = new QPushButton(QStringLiteral("OK"), this);
    Commask1[0] = new QPushButton(QStringLiteral("Abbruch"), this);
    leiste->addWidget(Commask1[1]);
    leiste->addWidget(Commask1[0]);
    aussen->addLayout(leiste);
    // A dialog's push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them. Here Enter moves the focus instead, see keyPressEvent().
    for (QPushButton* b : Commask1) b->setAutoDefault(false);
    // The boxes were made in the order of their numbers; the last one stands in the first group.
    QWidget::setTabOrder(Vx3dCheck1[4], Vx3dCheck1[19]);

    // Each control says in the status band what it does: the boxes their caption, the buttons and
    // lists their tooltip, the rest a text of its own; the days field has none (the band idles).
    FokusHilfeEinrichten(this, [this](const QWidget* c) {
        if (c == Commask1[1]) return QStringLiteral("Speichert die Einstellungen");
        if (c == Commask1[0]) return QStringLiteral("Abbruch ohne Speicherung");
        if (c == VSIndexTab1) return QStringLiteral("Wählen der Einstell-Optionen");
        for (const QCheckBox* b : Vx3dCheck1)
            if (c == b) return b->text() + QStringLiteral(" ein/aus");
        // The title comes from the list's parent, so each list must stay a direct child of its
        // group box. The static cast does not check this.
        for (size_t i = 0; i < List1.size(); ++i)
            if (c == List1[i]) return static_cast<const QGroupBox*>(List1[i]->parentWidget())->title() + QStringLiteral(" bearbeiten");
        // A password is typed in an editor inside its grid.
        if (c == TDBGrid1[0] || TDBGrid1[0]->isAncestorOf(c)) return QStringLiteral("Passwörter bearbeiten");
        if (c == TDBGrid1[1] || TDBGrid1[1]->isAncestorOf(c)) return QStringLiteral("Statusinformationen der aktuellen Mandanten-Datenbank");
        return QString();
    });

    connect(Commask1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Commask1[1], &QPushButton::clicked, this, &OptionenAllgemeines::ok);
    connect(Commask1[2], &QPushButton::clicked, this, [this] { schriftWaehlen(false); });
    connect(Commask1[3], &QPushButton::clicked, this, [this] { schriftWaehlen(true); });
    connect(Commask1[4], &QPushButton::clicked, this, [this] { symbolleisteLoeschen(false); });
    connect(Commask1[5], &QPushButton::clicked, this, [this] { symbolleisteLoeschen(true); });
    connect(Commask1[6], &QPushButton::clicked, this, [this] { layoutLoeschen(false); });
    connect(Commask1[7], &QPushButton::clicked, this, [this] { layoutLoeschen(true); });
}

// Fills the widgets and takes the working copies that ok() later compares or writes. It is meant
// to run once per dialog: the rows of the record count table are appended without clearing it
// first.
void OptionenAllgemeines::laden()
{
    const auto& p = programm();
    const auto& m = mandant();
    // Copies, so that choosing a font changes only the preview until ok() writes the names and
    // sizes back.
    m_programmSchrift = p.ProgrammSchrift;
    m_symbolleistenSchrift = p.SymbolleistenSchrift;
    SchriftInfoAnzeigen();

    Vx3dCheck1[0]->setChecked(m_statuszeile);
    for (size_t i = 0; i < Vx3dCheck1.size(); ++i)
        if (*kOptionen[i]) Vx3dCheck1[i]->setChecked(ProgrammOptionWert(QString::fromUtf8(kOptionen[i])).toBool());
    Vx3dCheck1[7]->setChecked(m.MandantOptionen.Belegorientiert);
    // The setting is text read as a number: "1" and "-1" both tick the box, while "0" or text that
    // is no number leaves it clear.
    Vx3dCheck1[18]->setChecked(EinstellungLesen(QStringLiteral("OPVorgangEdit"), QStringLiteral("0")).toDouble() != 0);
    TDBNumber1->setValue(m.MandantOptionen.OPStandardFaelligTage);
    SSDBOptSet1[m.MandantOptionen.OPBuchungsart ? 1 : 0]->setChecked(true);
    // Taken from the widgets after they were filled, not from the settings, because a widget may
    // have adjusted the value. A stored 1200 days would appear as 999 in the 0 to 999 field; since
    // 999 is also remembered here, ok() does not mistake that for an edit by the user.
    m_gezeigt = {Vx3dCheck1[7]->isChecked(), Vx3dCheck1[18]->isChecked(), SSDBOptSet1[1]->isChecked(), TDBNumber1->value()};
    m_hintergrund = ausFarbwert(p.ProgrammOptionen.VideoleisteFarbeHintergrund);
    m_text = ausFarbwert(p.ProgrammOptionen.VideoleisteFarbeText);
    VideoleisteFarbe->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }").arg(m_hintergrund.name(), m_text.name()));
    // A stored value outside the list is pulled to the nearest entry, so 7 shows "Unten". Without
    // the limit the box would have no selection, and ok() would store -1.
    Combo3->setCurrentIndex(std::clamp(p.ProgrammOptionen.IconFensterToolbarTextanzeige, 0, 4));

    for (int n = 0; n < kPasswoerter; ++n) {
        // Each row starts as unchanged with an empty new password. The stored value may be absent,
        // meaning it could not be read, and this is kept apart from a value that was read and is
        // empty.
        m_passwoerter[size_t(n)] = {EinstellungLesenGeprueft(PasswortSchluessel(n), false, true), false, QString()};
        auto* funktion = new QTableWidgetItem(funktionText(n));
        funktion->setFlags(funktion->flags() & ~Qt::ItemIsEditable);
        TDBGrid1[0]->setItem(n, 0, funktion);
        // The cell is blank only if the setting was read and is empty. A value that could not be
        // read shows the mask as well, so the grid does not claim that the function has no
        // password.
        const auto& g = m_passwoerter[size_t(n)].gespeichert;
        TDBGrid1[0]->setItem(n, 1, new QTableWidgetItem(g && g->isEmpty() ? QString() : kVerdeckt));
    }

    DatenbankInfo->setText(QStringLiteral("Datenbank:") + QStringLiteral(" ") + p.DatenVerzeichnis + m.MandantDatei);
    // The rest of the page is information only; nothing that ok() saves depends on it, and without
    // an open database the table simply stays empty.
    if (m.Hauptdatenbank) {
        vb::weiterBeiFehler([&] {
            db::TableDefCollection defs = m.Hauptdatenbank.TableDefs();
            defs.Refresh();
            for (int k = 0; k < defs.Count(); ++k) {
                const db::TableDef t = defs[k];
                // Skips a table as soon as one of the two bits in this mask is set. The target row
                // is taken from the grid's own count rather than from k, so skipped tables leave
                // no gaps.
                if (t.Attributes() & 0x80000002u) continue;
                const int zeile = TDBGrid1[1]->rowCount();
                TDBGrid1[1]->insertRow(zeile);
                TDBGrid1[1]->setItem(zeile, 0, new QTableWidgetItem(t.Name()));
                auto* anzahl = new QTableWidgetItem(QString::number(t.RecordCount()));
                anzahl->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                TDBGrid1[1]->setItem(zeile, 1, anzahl);
            }
        });
    }
    symbolleistenLesen();
    layoutsLesen();
}

// Box 0 mirrors a value held by the caller, not a program option. The constructor has already
// filled the box, so both the member and the box must be set here. After OK, statuszeile() returns
// the user's choice; after Abbruch it still returns what was set here.
void OptionenAllgemeines::setStatuszeile(bool sichtbar)
{
    m_statuszeile = sichtbar;
    Vx3dCheck1[0]->setChecked(sichtbar);
}

bool OptionenAllgemeines::statuszeile() const { return m_statuszeile; }

void OptionenAllgemeines::SchriftInfoAnzeigen()
{
    // Each label previews its font in that font. A size of 0 or less is not applied, because QFont
    // accepts only positive point sizes, though the text still shows the number. The decimal point
    // becomes a comma: 8.25 is shown as "8,25".
    auto zeigen = [](QLabel* l, const Schrift& s) {
        QFont f = l->font();
        f.setFamily(s.Name);
        if (s.Groesse > 0) f.setPointSizeF(s.Groesse);
        l->setFont(f);
        l->setText(s.Name + QStringLiteral("   Größe: ") + QString::number(s.Groesse).replace(QLatin1Char('.'), QLatin1Char(',')));
    };
    zeigen(SchriftInfo, m_programmSchrift);
    zeigen(SchriftInfoSymbolleiste, m_symbolleistenSchrift);
}

// Works on a reference to one of the two working copies, so the choice reaches the program only
// through ok(). The chooser is offered a whole size, 8 for a stored 8.25; if it is cancelled, the
// copy keeps its 8.25.
void OptionenAllgemeines::schriftWaehlen(bool symbolleiste)
{
    Schrift& s = symbolleiste ? m_symbolleistenSchrift : m_programmSchrift;
    if (!schriftwahl()) return;
    // The sizes the program reads back at its next start.
    const auto r = schriftwahl()(this, s.Name, int(std::lround(s.Groesse)), symbolleiste ? 20 : 30);
    if (!r) return;
    s.Name = r->first;
    s.Groesse = r->second;
    SchriftInfoAnzeigen();
}

// The popup numbers 1 and 2 are the two colour entries. The separator is number 3 and "Abbruch"
// number 4, so 4 leaves the colours alone just as 0, a dismissed menu, does.
void OptionenAllgemeines::farbeWaehlen(const QPoint& ort)
{
    const int wahl = popupwahl()(this,
                                 {QStringLiteral("Farbe für den Hintergrund auswählen"), QStringLiteral("Farbe für die Textanzeige auswählen"),
                                  QString(), QStringLiteral("Abbruch")},
                                 ort);
    if (wahl != 1 && wahl != 2) return;
    QColor& ziel = wahl == 1 ? m_hintergrund : m_text;
    const auto c = farbwahl()(this, ziel);
    if (!c) return;
    ziel = *c;
    // Style sheet text holds both colours, so it is rebuilt from both even though one changed. The
    // program's own values follow in ok().
    VideoleisteFarbe->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }").arg(m_hintergrund.name(), m_text.name()));
}

// Reads the folder anew, so it serves both the first filling and the refresh after deleting
// everything.
void OptionenAllgemeines::symbolleistenLesen()
{
    List1[0]->clear();
    QDir ordner(programm().ProgrammVerzeichnis);
    const QStringList dateien = ordner.entryList({QStringLiteral("Menu*.cb2")}, QDir::Files);
    for (const QString& d : dateien) {
        if (!d.startsWith(QStringLiteral("Menu"), Qt::CaseInsensitive) || !d.endsWith(QStringLiteral(".cb2"), Qt::CaseInsensitive)) continue;
        // Cuts the four characters "Menu" in front and the four of ".cb2" behind: "MenuBuchen.cb2"
        // has 14 characters, so mid(4, 6) leaves "Buchen". The check above guarantees both ends.
        // The full file name goes into UserRole, because deletion needs it exactly as it is on
        // disk.
        auto* e = new QListWidgetItem(d.mid(4, d.size() - 8));
        e->setData(Qt::UserRole, d);
        List1[0]->addItem(e);
    }
    if (List1[0]->count() > 0) List1[0]->setCurrentRow(0);
}

void OptionenAllgemeines::layoutsLesen()
{
    List1[1]->clear();
    List1[1]->addItems(ui::layoutdatei::namen(layoutDatei()));
    if (List1[1]->count() > 0) List1[1]->setCurrentRow(0);
}

// Each toolbar is a file of its own. After a single deletion only that entry is taken out and its
// neighbour selected; after deleting all, the folder is read again.
void OptionenAllgemeines::symbolleisteLoeschen(bool alle)
{
    QListWidget* l = List1[0];
    const QString ordner = programm().ProgrammVerzeichnis;
    if (alle) {
        if (l->count() == 0 || !fragen(QStringLiteral("Möchten Sie alle vorhandenen Menüdateien löschen?"), false)) return;
        for (int i = 0; i < l->count(); ++i) QFile::remove(ordner + l->item(i)->data(Qt::UserRole).toString());
        // What could not be deleted stays in the list.
        symbolleistenLesen();
        return;
    }
    QListWidgetItem* e = l->currentItem();
    if (!e) return;
    if (!fragen(QStringLiteral("Möchten Sie die Menüdatei '") + e->text() + QStringLiteral("' löschen?"), false)) return;
    // If the file cannot be removed, the entry stays, so the list keeps matching the folder.
    if (!QFile::remove(ordner + e->data(Qt::UserRole).toString())) return;
    const int zeile = l->row(e);
    // takeItem() hands over ownership, hence the delete. The row has to be determined before that,
    // since the item is gone afterwards.
    delete l->takeItem(zeile);
    reselect(l, zeile);
}

// Unlike the toolbars, the layouts are sections of one file: "all" removes the file, a single one
// is taken out of it by name. In both cases the list changes only after the file operation has
// succeeded.
void OptionenAllgemeines::layoutLoeschen(bool alle)
{
    QListWidget* l = List1[1];
    if (l->count() == 0) return;
    if (alle) {
        if (!fragen(QStringLiteral("Möchten Sie alle vorhandenen Tabellen-Layouts löschen?"), true)) return;
        if (QFile::remove(layoutDatei())) l->clear();
        return;
    }
    QListWidgetItem* e = l->currentItem();
    if (!e) return;
    if (!fragen(QStringLiteral("Möchten Sie das Tabellen-Layout '") + e->text() + QStringLiteral("' löschen?"), true)) return;
    if (!ui::layoutdatei::entfernen(layoutDatei(), e->text())) return;
    const int zeile = l->row(e);
    delete l->takeItem(zeile);
    reselect(l, zeile);
}

// Called by the password cell on each commit, so the last text typed for a row wins. Nothing is
// stored yet; the plain text waits in memory for ok(). The flag is needed because an empty text is
// a valid change, namely to an empty password.
void OptionenAllgemeines::passwortGeaendert(int zeile, const QString& klartext)
{
    if (zeile < 0 || zeile >= kPasswoerter) return;
    auto& p = m_passwoerter[size_t(zeile)];
    p.geaendert = true;
    p.neu = klartext;
}

// Carries the widgets and working copies over to programm(), the client options and the stored
// settings, and closes the dialog last. Program options are set whether or not they were changed,
// whereas client settings are written only if they differ from m_gezeigt.
void OptionenAllgemeines::ok()
{
    auto& p = programm();
    auto& mo = mandant().MandantOptionen;
    // Another workstation may have stored a client setting since the dialog opened: what the
    // user here left alone is not written back over it.
    if (Vx3dCheck1[7]->isChecked() != m_gezeigt.belegorientiert) {
        mo.Belegorientiert = Vx3dCheck1[7]->isChecked();
        EinstellungSchreiben(QStringLiteral("Belegorientiert"), mo.Belegorientiert ? QStringLiteral("1") : QStringLiteral("0"));
    }
    p.ProgrammSchrift.Name = m_programmSchrift.Name;
    p.ProgrammSchrift.Groesse = m_programmSchrift.Groesse;
    p.SymbolleistenSchrift.Name = m_symbolleistenSchrift.Name;
    p.SymbolleistenSchrift.Groesse = m_symbolleistenSchrift.Groesse;
    // Box 0 is handed back through statuszeile(), and boxes 7 and 18 are client settings with a
    // comparison of their own, so these three are treated outside the loop over the option keys.
    m_statuszeile = Vx3dCheck1[0]->isChecked();
    for (size_t i = 0; i < Vx3dCheck1.size(); ++i)
        if (*kOptionen[i]) ProgrammOptionSetzen(QString::fromUtf8(kOptionen[i]), Vx3dCheck1[i]->isChecked());
    p.ProgrammOptionen.IconFensterToolbarTextanzeige = Combo3->currentIndex();
    p.ProgrammOptionen.VideoleisteFarbeHintergrund = alsFarbwert(m_hintergrund);
    p.ProgrammOptionen.VideoleisteFarbeText = alsFarbwert(m_text);

    // A cell still being typed was written into its row when the editor lost the focus.
    for (int n = 0; n < kPasswoerter; ++n) {
        const Passwort& pw = m_passwoerter[size_t(n)];
        // A typed password takes precedence, even in a row whose stored value could not be read.
        // Otherwise the stored value decides: empty adds the row, an old scrambled value is
        // converted, and a value that is already a hash matches neither branch and is not written.
        if (pw.geaendert) {
            FunktionPasswortSetzen(n, pw.neu);
        } else if (pw.gespeichert) {
            // A password left alone: a missing row is added as empty, a value of older files,
            // which is only scrambled, is kept from now on as a hash; either only while the file
            // still holds what the dialog read, so that another workstation's password stays.
            const QString& g = *pw.gespeichert;
            if (g.isEmpty()) EinstellungAnlegen(PasswortSchluessel(n), QString());
            else if (!istPasswortHash(g)) EinstellungErsetzen(PasswortSchluessel(n), g, PasswortHash(PasswortVerwuerfeln(g)));
        }
        // A setting that could not be read is left as it is: nobody saw it here.
    }

    // If 30 days were shown and the field still says 30, nothing is written, even if the stored
    // value has meanwhile become 14. A change to 21 updates the options in memory and the setting
    // together.
    if (TDBNumber1->value() != m_gezeigt.faelligTage) {
        mo.OPStandardFaelligTage = TDBNumber1->value();
        EinstellungSchreiben(QStringLiteral("OPStandardFaelligTage"), QString::number(mo.OPStandardFaelligTage));
    }
    if (SSDBOptSet1[1]->isChecked() != m_gezeigt.istversteuerung) {
        mo.OPBuchungsart = SSDBOptSet1[1]->isChecked();
        // True is stored as "-1" here, while the settings for boxes 7 and 18 use "1". Keep the
        // spelling of each key.
        EinstellungSchreiben(QStringLiteral("OPBuchungsart"), mo.OPBuchungsart ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    if (Vx3dCheck1[18]->isChecked() != m_gezeigt.opVorgangEdit)
        EinstellungSchreiben(QStringLiteral("OPVorgangEdit"), Vx3dCheck1[18]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    accept();
}

// Lets plain Enter walk through the controls; other keys go to QDialog, so Escape still cancels.
void OptionenAllgemeines::keyPressEvent(QKeyEvent* e)
{
    if (ui::enterAllein(e)) {
        // Enter moves on as Tab does, except in the grids.
        for (QWidget* w = focusWidget(); w; w = w->parentWidget())
            if (qobject_cast<QTableWidget*>(w)) return;
        // Reached only if no table was found on the way up from the focused widget. The walk over
        // the parents is needed because a password editor sits inside the grid, not beside it. In
        // a grid the key is swallowed, so it does not reach QDialog either.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Opens the choosers when the left button is released over one of the three watched labels. The
// event is still passed on to the base class, so the label handles it as usual. The popup needs
// screen coordinates, hence the global position.
bool OptionenAllgemeines::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            if (o == SchriftInfo) schriftWaehlen(false);
            else if (o == SchriftInfoSymbolleiste) schriftWaehlen(true);
            else if (o == VideoleisteFarbe) farbeWaehlen(m->globalPosition().toPoint());
        }
    }
    return QDialog::eventFilter(o, e);
}

/*
 * Runs a modal search over the fields of a recordset and turns the user's input into an SQL
 * condition. SucheAufrufen creates the dialog, SuchInit loads the earlier search into it, and the
 * button handlers leave their result in m_satz, which is copied back once exec() returns. SuchArt
 * carries the outcome: 0 to 2 name the tab that produced the condition, -1 means no search and -2
 * means cancelled. m_felder ties the controls together, since rows of both field lists and of the
 * from/to grid are indexes into it. An application-wide event filter handles the keys while the
 * dialog is visible.
 */
#include "gridkit/datsuche.h"
#include "core/window/grafik.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "platform/com/label3d.h"
#include "platform/db/dao.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/datum.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace gridkit {

namespace {

// Column positions in TDBGrid1; they must match the order of the header labels set in the
// constructor. spTyp shows the field's type number as text.
enum Spalte { spName = 0, spVon = 1, spBis = 2, spTyp = 3 };

// The window named by the aktivesFenster service takes precedence; Qt's active window is asked
// only when that service is unset or returns null. Without either, the title is empty.
QString aktiverTitel()
{
    if (const auto& f = dienste().aktivesFenster) {
        if (QWidget* w = f()) return w->windowTitle();
    }
    if (QWidget* w = QApplication::activeWindow()) return w->windowTitle();
    return QString();
}

} // namespace

void SucheAufrufen(SuchSatz& satz, const db::Recordset& rs, const QFont& schrift, const QString& titel)
{
    if (satz.SuchArt < 0) satz.SuchArt = 0;
    // Determined before the dialog exists, so the dialog's own caption cannot be picked up. The
    // title is also part of the key under which the last search field is remembered.
    const QString t = titel.isEmpty() ? aktiverTitel() : titel;
    QWidget* eltern = dienste().hauptfenster ? dienste().hauptfenster() : QApplication::activeWindow();
    auto* dialog = new datsuche(eltern);
    dialog->SuchInit(satz.SuchVolltextForm, satz.SuchArt, satz.Suchunterart, satz.Suchwert, t, schrift, rs);
    dialog->exec();
    // On -2 nothing is copied, so the caller's earlier search stays in force. An accepted dialog
    // and a switched-off search both pass through here.
    if (dialog->SuchArt() != -2) {
        satz.SuchArt = dialog->SuchArt();
        satz.Suchwert = dialog->Suchwert();
        satz.Suchunterart = dialog->Suchunterart();
        satz.suchsql = dialog->suchsql();
        satz.SuchVolltextForm = dialog->SuchVolltextForm();
    }
    // hide() and done() raise no close event, so this call is what runs closeEvent after a button
    // has ended the dialog. Qt sends the event to a hidden widget too.
    dialog->close();
    delete dialog;
    // -1 can only come from the dialog here, because negative values were raised to 0 on entry. It
    // stands for "Suche ausschalten" as well as for OK without any input.
    if (satz.SuchArt == -1) satz = SucheZuruecksetzen(satz);
    // Pending events, such as repaints of the area the dialog covered, are delivered before the
    // caller goes on. Other handlers of the program may therefore run inside this call.
    QCoreApplication::processEvents();
}

datsuche::datsuche(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("datsuche"));
    ui::hilfeKontext(this, 906);
    setWindowTitle(QStringLiteral("Datensuche"));
    setModal(true);
    if (const QIcon icon = GrafikSymbol(QStringLiteral("Suchen32.ico")); !icon.isNull()) setWindowIcon(icon);

    VSIndexTab1 = new ui::C1Tab(this);
    // The order of the captions fixes the tab indexes 0, 1 and 2, and these are the SuchArt
    // values: OK_Click stores the current tab as SuchArt and showEvent selects the tab from it.
    VSIndexTab1->setCaption(QStringLiteral("1-&Feldsuche|&2-Von/Bis-Suche|&3-Filtersuche"));

    // Tab 0: one field or all of them
    QWidget* seite0 = VSIndexTab1->widget(0);
    List1 = new QListWidget(seite0);
    Text1 = new QLineEdit(seite0);
    Text1->setToolTip(QStringLiteral("Suchtext eingeben"));
    Vx3dCheck1 = new ui::Vx3dCheck(seite0);
    Vx3dCheck1->setCaption(QStringLiteral("Volltextsuche auf alle Felder"));
    Vx3dCheck1->setToolTip(QStringLiteral("Suchtext auf alle Felder anwenden"));
    const QString erklaerung =
        QStringLiteral("Der Such-Text wird in Form einer Volltextsuche in eine Suchanfrage umgesetzt.\n\n"
                       "Die Groß-/Kleinschreibung ist hierbei ohne Bedeutung. Der Such-Text kann zudem an jeder "
                       "beliebigen Stelle im Suchfeld enthalten sein.\n\n"
                       "Die Option 'Volltextsuche auf alle Felder' sucht den Suchtext im gesamten Datensatz und "
                       "nicht nur im gewählten Einzelfeld.");
    QString fehler;
    Vx3dLabel1 = com::labelErzeugen(seite0, {{QStringLiteral("Caption"), erklaerung}, {QStringLiteral("Multiline"), true},
                                             {QStringLiteral("Alignment"), 0}},
                                    &fehler);
    Vx3dLabel1->setObjectName(QStringLiteral("Vx3dLabel1"));
    // Only a plain QLabel needs word wrap switched on here; the other kind of label was given its
    // Multiline property above.
    if (auto* schlicht = qobject_cast<QLabel*>(Vx3dLabel1)) schlicht->setWordWrap(true);
    // A plain label stands in; the user hears once why.
    if (!fehler.isEmpty()) ui::MsgBox(fehler, ui::vbExclamation);
    auto* l0 = new QHBoxLayout(seite0);
    l0->addWidget(List1, 1);
    auto* rechts0 = new QVBoxLayout;
    rechts0->addWidget(Text1);
    rechts0->addWidget(Vx3dCheck1);
    rechts0->addWidget(Vx3dLabel1, 1);
    l0->addLayout(rechts0, 1);

    // Tab 1: from/to per field
    QWidget* seite1 = VSIndexTab1->widget(1);
    TDBGrid1 = new QTableWidget(0, 4, seite1);
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Feldname"), QStringLiteral("Von"), QStringLiteral("Bis"),
                                         QStringLiteral("FeldType")});
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid when no cell is open, instead of walking through its cells.
    TDBGrid1->setTabKeyNavigation(false);
    auto* l1 = new QVBoxLayout(seite1);
    l1->addWidget(TDBGrid1);
    // cellChanged also fires for changes made by code, so gitterFuellen and gitterGeaendert raise
    // m_fuellt around their own writes.
    connect(TDBGrid1, &QTableWidget::cellChanged, this, &datsuche::gitterGeaendert);

    // Tab 2: the condition, its builder and the saved queries
    QWidget* seite2 = VSIndexTab1->widget(2);
    List2 = new QListWidget(seite2);
    List2->setToolTip(QStringLiteral("Datenfeld für den SQL-Befehl auswählen"));
    Relation = new QComboBox(seite2);
    Relation->addItems(relationen());
    Relation->setToolTip(QStringLiteral("Relation für das Datenfeld auswählen"));
    Verknuepfung = new QComboBox(seite2);
    Verknuepfung->setObjectName(QStringLiteral("Verknüpfung"));
    Verknuepfung->addItems(verknuepfungen());
    Verknuepfung->setToolTip(QStringLiteral("Verknüpfung, falls mehrere Relationen aneinandergefügt werden"));
    TDBText1 = new QLineEdit(seite2);
    TDBText1->setToolTip(QStringLiteral("Suchbegriff für das gewählte Datenfeld eingeben"));
    commaskHinzufuegen = new QPushButton(QStringLiteral("Hinzufügen"), seite2);
    commaskHinzufuegen->setToolTip(QStringLiteral("Suchbegriff in der gewählten Relation dem SQL-Befehl hinzufügen"));
    Text2 = new QPlainTextEdit(seite2);
    Text2->setToolTip(QStringLiteral("SQL-Befehl"));
    Text2->setTabChangesFocus(true);
    Suchanfrage = new QComboBox(seite2);
    Suchanfrage->setToolTip(QStringLiteral("Einsetzen aus gespeicherter Suchanfrage"));
    commaskSpeichern = new QPushButton(QStringLiteral("Speichern..."), seite2);
    commaskSpeichern->setToolTip(QStringLiteral("Den aktuellen SQL-Befehl als neue Suchanfrage speichern"));
    commaskLoeschen = new QPushButton(QStringLiteral("Löschen"), seite2);
    commaskLoeschen->setToolTip(QStringLiteral("Die gewählte Suchanfrage löschen"));
    for (QPushButton* b : {commaskHinzufuegen, commaskSpeichern, commaskLoeschen}) {
        b->setEnabled(false);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // trigger them.
        b->setAutoDefault(false);
    }
    auto* l2 = new QGridLayout(seite2);
    l2->addWidget(List2, 0, 0, 3, 1);
    l2->addWidget(Relation, 0, 1);
    l2->addWidget(Verknuepfung, 0, 2);
    l2->addWidget(TDBText1, 1, 1);
    l2->addWidget(commaskHinzufuegen, 1, 2);
    l2->addWidget(Text2, 3, 0, 1, 3);
    l2->addWidget(Suchanfrage, 4, 0);
    l2->addWidget(commaskSpeichern, 4, 1);
    l2->addWidget(commaskLoeschen, 4, 2);
    connect(TDBText1, &QLineEdit::textChanged, this, &datsuche::knoepfeSetzen);
    connect(Text2, &QPlainTextEdit::textChanged, this, &datsuche::knoepfeSetzen);
    // activated fires only on a choice by the user, also when the same entry is picked again,
    // which reloads its text. Filling the list or setting its index in code does not overwrite
    // Text2.
    connect(Suchanfrage, &QComboBox::activated, this, &datsuche::Suchanfrage_Click);
    connect(commaskHinzufuegen, &QPushButton::clicked, this, &datsuche::Hinzufuegen_Click);
    connect(commaskSpeichern, &QPushButton::clicked, this, &datsuche::Speichern_Click);
    connect(commaskLoeschen, &QPushButton::clicked, this, &datsuche::Loeschen_Click);

    SucheAus = new QPushButton(QStringLiteral("Suche ausschalten"), this);
    OK = new QPushButton(QStringLiteral("OK <F9>"), this);
    Abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    for (QPushButton* b : {SucheAus, OK, Abbruch}) b->setAutoDefault(false);
    connect(SucheAus, &QPushButton::clicked, this, &datsuche::SucheAus_Click);
    connect(OK, &QPushButton::clicked, this, &datsuche::OK_Click);
    connect(Abbruch, &QPushButton::clicked, this, &datsuche::Abbruch_Click);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(VSIndexTab1, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(SucheAus);
    unten->addStretch(1);
    unten->addWidget(OK);
    unten->addWidget(Abbruch);
    haupt->addLayout(unten);

    resize(560, 400);
    FensterPosition(this, false, false, 70);

}

// Covers a dialog that is destroyed without a close event. After a normal run closeEvent has
// already called schliessen(), so it has to bear repeated calls.
datsuche::~datsuche() { m_vorlagen.schliessen(); }

void datsuche::SuchInit(bool SuchVolltext, int SuchArt, int Suchunterart, const QVariant& Suchwert,
                        const QString& SuchFldTitel, const QFont& mfnt, const db::Recordset& SuchRecset)
{
    setFont(mfnt);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(mfnt);
    m_satz.SuchArt = SuchArt < 0 ? 0 : SuchArt;
    m_satz.Suchunterart = Suchunterart;
    m_satz.Suchwert = Suchwert;
    // The flag is set anew by OK_Click; the value passed in only decides the state of the check
    // box further down.
    m_satz.SuchVolltextForm = false;
    m_titel = SuchFldTitel;

    m_felder = suchfelderLesen(SuchRecset);
    // The earlier limits go into m_felder before gitterFuellen copies them into the cells. For the
    // other search kinds Suchwert is plain text or a condition and is not read as limits.
    if (m_satz.SuchArt == 1) vonBisEinlesen(Suchwert.toString(), m_felder);
    for (const SuchFeld& f : m_felder) {
        List1->addItem(f.name);
        List2->addItem(f.name);
    }
    gitterFuellen();

    // OK_Click writes this setting per window title. A remembered field that the present recordset
    // lacks is ignored, and the first row is selected instead.
    const QString gemerkt = EinstellungLesen(m_titel + QStringLiteral("Suchfeld"), QString());
    if (!gemerkt.isEmpty()) {
        const auto treffer = List1->findItems(gemerkt, Qt::MatchExactly);
        if (!treffer.isEmpty()) List1->setCurrentItem(treffer.first());
    }
    if (List1->currentRow() < 0 && List1->count() > 0) List1->setCurrentRow(0);
    if (List2->count() > 0) List2->setCurrentRow(0);

    // Saved queries of the source table (the table of the first listed field).
    const QString tabelle = m_felder.isEmpty() ? QString() : m_felder.first().name.section(QLatin1Char('.'), 0, 0);
    // The placeholder occupies index 0, so combo index i belongs to entry i - 1 of m_vorlagen: the
    // third line, index 2, is entry 1. Suchanfrage_Click and Loeschen_Click count on this offset.
    Suchanfrage->addItem(QStringLiteral("Keine Suchanfrage gewählt"));
    if (m_vorlagen.laden(mandant().Hauptdatenbank, tabelle)) {
        for (const gridkit::Suchanfrage& a : m_vorlagen.eintraege()) Suchanfrage->addItem(a.Suchname);
    }
    Suchanfrage->setCurrentIndex(0);

    if (m_satz.SuchArt == 0) {
        Text1->setText(Suchwert.toString());
        Vx3dCheck1->setValue(SuchVolltext ? 1 : 0);
    } else if (m_satz.SuchArt == 2) {
        Text2->setPlainText(Suchwert.toString());
    }
    knoepfeSetzen();
}

void datsuche::gitterFuellen()
{
    m_fuellt = true;
    TDBGrid1->setRowCount(int(m_felder.size()));
    for (int i = 0; i < m_felder.size(); ++i) {
        const SuchFeld& f = m_felder[i];
        auto* name = new QTableWidgetItem(f.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        auto* typ = new QTableWidgetItem(QString::number(f.typ));
        typ->setFlags(typ->flags() & ~Qt::ItemIsEditable);
        TDBGrid1->setItem(i, spName, name);
        TDBGrid1->setItem(i, spVon, new QTableWidgetItem(f.von));
        TDBGrid1->setItem(i, spBis, new QTableWidgetItem(f.bis));
        TDBGrid1->setItem(i, spTyp, typ);
    }
    m_fuellt = false;
}

QList<SuchFeld> datsuche::gitterFelder() const
{
    // Names and types come from m_felder, and only the limits are read from the cells. Row i must
    // therefore stay field i, so the grid must not be sorted.
    QList<SuchFeld> felder = m_felder;
    for (int i = 0; i < felder.size(); ++i) {
        felder[i].von = TDBGrid1->item(i, spVon) ? TDBGrid1->item(i, spVon)->text() : QString();
        felder[i].bis = TDBGrid1->item(i, spBis) ? TDBGrid1->item(i, spBis)->text() : QString();
    }
    return felder;
}

void datsuche::gitterGeaendert(int zeile, int spalte)
{
    // The row is checked here because the next line uses it as an index into m_felder. Changes to
    // the name or type column are of no interest.
    if (m_fuellt || (spalte != spVon && spalte != spBis) || zeile >= m_felder.size()) return;
    if (m_felder[zeile].typ != db::dbDate) return;
    QTableWidgetItem* zelle = TDBGrid1->item(zeile, spalte);
    const auto d = zelle ? vb::datumAusText(zelle->text().trimmed()) : std::nullopt;
    if (!d) return;   // no date: left as typed
    m_fuellt = true;
    // Writing the text fires cellChanged again, and m_fuellt makes that nested call return at
    // once. If the typed text is read as 1 February 2024, the cell then shows 01.02.2024.
    zelle->setText(d->date().toString(QStringLiteral("dd.MM.yyyy")));
    m_fuellt = false;
}

void datsuche::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The dialog sees every key before its controls (cell editors too), and names each control
    // in the status band.
    qApp->installEventFilter(this);
    // Tab changes can resize the grid, and the filter installed just before already catches that.
    // The call below accounts for sizes the grid received earlier, when nobody was listening.
    VSIndexTab1->setCurrTab(qBound(0, m_satz.SuchArt, 2));
    spaltenVerteilen();
}

// The type as wide as its heading, of the rest the name five ninths, from and to two ninths each.
// Taken whenever the grid gets its size: on a tab not yet shown it has none worth sharing out.
void datsuche::spaltenVerteilen()
{
    const int b = TDBGrid1->viewport()->width();
    const QHeaderView* kopf = TDBGrid1->horizontalHeader();
    const QString typKopf = TDBGrid1->horizontalHeaderItem(spTyp) ? TDBGrid1->horizontalHeaderItem(spTyp)->text() : QString();
    // The type column gets at least a tenth of the width, and more when its heading with both
    // margins needs it.
    const int typ = std::max(b / 10, kopf->fontMetrics().horizontalAdvance(typKopf) +
                                         2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf) + 4);
    // A viewport narrower than the type column would give a negative rest; 0 keeps the widths
    // valid.
    const int rest = std::max(0, b - typ);
    TDBGrid1->setColumnWidth(spVon, rest * 2 / 9);
    TDBGrid1->setColumnWidth(spBis, rest * 2 / 9);
    // The name takes what integer division leaves over, so the widths add up exactly. With 500
    // pixels and a type column of 60, rest is 440, from and to get 97 each and the name 246.
    TDBGrid1->setColumnWidth(spName, rest - 2 * (rest * 2 / 9));
    TDBGrid1->setColumnWidth(spTyp, typ);
}

void datsuche::hideEvent(QHideEvent* e)
{
    // Counterpart to showEvent: a hidden dialog no longer sits in the path of every event in the
    // application.
    qApp->removeEventFilter(this);
    QDialog::hideEvent(e);
}

// Closing by the title bar arrives here while the dialog is still visible, and QDialog::closeEvent
// then calls reject(). SucheAufrufen closes once more afterwards, so this body can run twice for
// one dialog.
void datsuche::closeEvent(QCloseEvent* e)
{
    FensterPosition(this, true, false, 70);
    m_vorlagen.schliessen();
    QDialog::closeEvent(e);
}

// Every rejection has to set SuchArt to -2. Otherwise it would keep the value from SuchInit, and
// SucheAufrufen would take the cancelled dialog for an accepted one.
void datsuche::reject() { Abbruch_Click(); }

void datsuche::knoepfeSetzen()
{
    // Saving requires the placeholder to be selected and Text2 to hold text. To save a variant of
    // a stored query, the user picks it, returns to the placeholder, which leaves the text alone,
    // and edits it.
    commaskHinzufuegen->setEnabled(!TDBText1->text().isEmpty());
    commaskLoeschen->setEnabled(Suchanfrage->currentIndex() > 0);
    commaskSpeichern->setEnabled(Suchanfrage->currentIndex() == 0 && !Text2->toPlainText().isEmpty());
}

void datsuche::OK_Click()
{
    // Work happens on a copy, so a rejected condition can return early and leave m_satz unchanged
    // with the dialog open.
    SuchSatz s = m_satz;
    // Only the visible tab counts; input on the other two is ignored. Suchunterart stays -1 until
    // that tab turns out to hold a usable entry.
    s.SuchArt = VSIndexTab1->CurrTab();
    s.Suchunterart = -1;
    s.SuchVolltextForm = false;
    switch (s.SuchArt) {
    case 0:
        if (!Text1->text().isEmpty() && List1->count() > 0) {
            s.Suchwert = Text1->text();
            s.Suchunterart = 1;
            if (Vx3dCheck1->Value() == 0) {
                const QString feld = List1->currentItem() ? List1->currentItem()->text() : List1->item(0)->text();
                s.suchsql = feldsucheBedingung(feld, Text1->text());
            } else {
                QStringList alle;
                for (int i = 0; i < List1->count(); ++i) alle << List1->item(i)->text();
                s.suchsql = volltextBedingung(alle, Text1->text());
                s.SuchVolltextForm = true;
            }
            if (List1->currentItem()) EinstellungSchreiben(m_titel + QStringLiteral("Suchfeld"), List1->currentItem()->text());
        }
        break;
    case 1: {
        // a cell still being edited counts
        ui::zelleUebernehmen(TDBGrid1);
        const QList<SuchFeld> felder = gitterFelder();
        // Suchwert keeps the limits in the form that vonBisEinlesen reads when the dialog is next
        // opened with SuchArt 1, while suchsql holds the condition itself.
        s.Suchwert = vonBisSuchwert(felder);
        const QString b = vonBisBedingung(felder);
        if (!b.isEmpty()) {
            s.Suchunterart = 1;
            s.suchsql = b;
        }
        break;
    }
    case 2: {
        const QString b = Text2->toPlainText();
        if (!b.isEmpty()) {
            // The user's own condition, but only ever one condition.
            if (!bedingungPruefenMelden(b)) {
                Text2->setFocus();
                return;
            }
            s.Suchwert = b;
            s.suchsql = b;
            s.Suchunterart = 2;
        }
        break;
    }
    default: break;
    }
    // OK on an empty tab switches the search off: with no limits on tab 1, SuchArt goes from 1 to
    // -1 and the caller's record is reset.
    if (s.Suchunterart == -1) s.SuchArt = -1;
    m_satz = s;
    hide();
    done(QDialog::Accepted);
}

void datsuche::SucheAus_Click()
{
    m_satz.SuchArt = -1;
    m_satz.Suchwert = QString();
    m_satz.suchsql.clear();
    hide();
    done(QDialog::Accepted);
}

void datsuche::Abbruch_Click()
{
    m_satz.SuchArt = -2;
    hide();
    // Calls done() directly, since reject() is overridden to come back to this method.
    QDialog::done(QDialog::Rejected);
}

void datsuche::Hinzufuegen_Click()
{
    const int i = List2->currentRow();
    // List2 was filled in the order of m_felder, so its row gives both the name and the type of
    // the field. Without a selection the row is -1 and nothing is added.
    if (i < 0 || i >= m_felder.size()) return;
    Text2->setPlainText(bausteinAnfuegen(Text2->toPlainText(), m_felder[i].name, Relation->currentText(), TDBText1->text(),
                                         m_felder[i].typ, Verknuepfung->currentText()));
}

void datsuche::Suchanfrage_Click()
{
    const int i = Suchanfrage->currentIndex();
    if (i > 0 && i - 1 < m_vorlagen.eintraege().size()) Text2->setPlainText(m_vorlagen.eintraege()[i - 1].SQLBefehl);
    knoepfeSetzen();
}

void datsuche::Speichern_Click()
{
    const QString bedingung = Text2->toPlainText();
    // The condition is checked before a name is asked for, so nobody names a query that will be
    // refused.
    if (!bedingungPruefenMelden(bedingung)) return;
    const auto name = ui::InputBoxOptional(QStringLiteral("Bitte geben Sie einen Suchnamen für die neue Suchanfrage ein:"),
                                           QStringLiteral("Neue Suchanfrage speichern"), QString(), m_vorlagen.namensGroesse());
    if (!name || name->isEmpty()) return;
    // The name enters the list only after a successful save, which keeps the combo box and
    // m_vorlagen in step. The name's length was already limited to namensGroesse().
    if (!m_vorlagen.speichern(*name, bedingung)) return;
    Suchanfrage->addItem(*name);
    OK->setFocus();
}

void datsuche::Loeschen_Click()
{
    const int i = Suchanfrage->currentIndex();
    // Index 0 is the placeholder and never reaches loeschen(). If deleting fails, the list and the
    // text stay as they are.
    if (i > 0 && m_vorlagen.loeschen(i - 1)) {
        Suchanfrage->removeItem(i);
        Suchanfrage->setCurrentIndex(0);
        Text2->clear();
    }
    // Setting the index in code does not fire activated, so the buttons are updated by hand.
    knoepfeSetzen();
    OK->setFocus();
}

void datsuche::hilfeZeigen(QObject* o)
{
    QString text;
    // Depending on where the focus lands, the sender is the tab control or its inner tab bar.
    // Controls without a text of their own fall through to the tooltip branch, which is limited to
    // the third tab; if that gives nothing, the status band keeps its last text.
    if (o == VSIndexTab1 || o == VSIndexTab1->tabBar()) text = QStringLiteral("Suchart einstellen");
    else if (o == List1) text = QStringLiteral("Datenfeld für eine Einzelfeldsuche auswählen");
    else if (o == Text1) text = QStringLiteral("Suchangabe für das Suchfeld");
    else if (o == Vx3dCheck1) text = QStringLiteral("Volltextsuchform ein/ausschalten");
    else if (o == TDBGrid1) text = QStringLiteral("Suchangaben in Von/Bis-Form eingeben");
    else if (o == Abbruch) text = QStringLiteral("Ohne Änderung zurück");
    else if (o == OK) text = QStringLiteral("Suche durchführen");
    else if (o == SucheAus) text = QStringLiteral("Suche ausschalten");
    else if (o == Text2) text = QStringLiteral("Suchabfrage als SQL-Befehl direkt bearbeiten");
    else if (auto* w = qobject_cast<QWidget*>(o); w && VSIndexTab1->widget(2)->isAncestorOf(w) && !w->toolTip().isEmpty())
        text = w->toolTip();
    if (!text.isEmpty()) ui::StatusText(text);
}

bool datsuche::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    // isAncestorOf stops at window borders, so message boxes and input boxes opened from here keep
    // their own Enter and Escape.
    if (!w || (w != this && !isAncestorOf(w))) return false;
    if (e->type() == QEvent::Resize && w == TDBGrid1->viewport()) spaltenVerteilen();
    if (e->type() == QEvent::FocusIn) hilfeZeigen(o);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter never presses a button: it moves on as Tab does, in the from/to grid as the
        // grid's Tab does (from an open cell to the next one).
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (!((w == TDBGrid1 || TDBGrid1->isAncestorOf(w)) && ui::enterAlsTab(TDBGrid1, k, ui::EnterTab::Ueberall))) focusNextChild();
            // Enter is consumed in either case, which also means that it inserts no line break in
            // Text2.
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Abbruch->click();
            return true;
        }
        // The press is swallowed so that no control reacts to it; the search starts on release,
        // further down.
        if (k->key() == Qt::Key_F9) return true;
        // Left and Right open a from or to value for correcting.
        if (o == TDBGrid1 && (TDBGrid1->currentColumn() == spVon || TDBGrid1->currentColumn() == spBis) && ui::pfeilOeffnetZelle(TDBGrid1, k))
            return true;
    }
    if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9) {
        OK->click();
        return true;
    }
    return false;
}

} // namespace gridkit

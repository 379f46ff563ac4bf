/*
 * Draws the chart windows of the program: one for a table of values handed over by setDaten, one
 * with four charts of income and expenses, and the dialog for their common style. Both windows
 * share a base that supplies the toolbar, the context menu and the key handling; tool clicks, keys
 * and the menu's print entry all end in the window's befehl(). The first showEvent builds the
 * charts from the lists and switches, and a later change of these builds them again, with
 * mGrafikAufgebaut telling the first build from the rest. On closing, a window writes its toolbar
 * layout, its chart style and its view to the settings, where the next window reads style and
 * view.
 */
#include "kontoblatt/window/grafikfenster.h"

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "core/window/eingabefelder.h"
#include "core/window/fensterhilfen.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "platform/ui/flusslayout.h"
#include "mainwindow/clsmenubar.h"
#include "mainwindow/umgebung.h"
#include "platform/chart/window/vtchart.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/print/window/maler.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/werkzeugtaste.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/twips.h"
#include "platform/ui/wiederaktivierung.h"
#include "platform/vb/fehler.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace kontoblatt {

namespace {

const QString kApp = QStringLiteral("Torvala für Windows");
// The style defaults, the view of the four-chart window and the views of the general window are
// entries of this one section, so the SpeicherTitelText given to setDaten must differ from
// "Vorgaben" and "GesamtÜbersicht".
const QString kAbschnitt = QStringLiteral("Grafik1");

// Holds the colour chooser in a local static that is returned by reference, so that setFarbwahl
// can exchange it for the whole process. A chooser returns false to refuse, and then must leave
// rgb as it was.
std::function<bool(QWidget*, quint32&)>& farbwahl()
{
    static std::function<bool(QWidget*, quint32&)> f = [](QWidget* eltern, quint32& rgb) {
        const QColor c = QColorDialog::getColor(chart::farbe(rgb), eltern);
        // The Qt dialog reports a cancel as an invalid colour.
        if (!c.isValid()) return false;
        rgb = chart::rgbWert(c);
        return true;
    };
    return f;
}

QCheckBox* schalter(QWidget* eltern, const QString& name, const QString& text, const QString& tip)
{
    auto* c = new QCheckBox(text, eltern);
    c->setObjectName(name);
    c->setToolTip(tip);
    return c;
}

// The size from the program settings, or 9 when none above 0 is set, so that a chart model never
// gets a size of 0.
double programmSchriftgroesse()
{
    const double s = programm().ProgrammSchrift.Groesse;
    return s > 0 ? s : 9;
}

// Prints chart pictures through a card report: the pictures as variables, the client's row as data.
void grafikDrucken(berichte::Reportaufruf aufruf, const QList<std::pair<QString, QImage>>& bilder)
{
    // The selection dialog and the report share this one parameter object: the dialog's choices
    // are read from it further down. It is held by reference, so each round sees the newest ones.
    auto& dp = DruckParameter();
    // One round per output. After a round in design mode the selection comes up again, so that the
    // changed report can be printed straight away; any other output ends the loop.
    for (;;) {
        dp.Kontoblattdruck = false;
        if (berichte::ReportAuswahlDialog(aufruf)) break;
        ReportVariablen v{ReportVariable{}};
        // The report gets the number of the registered picture as text, not the picture itself. As
        // this stands inside the loop, every round registers the pictures anew.
        for (const auto& [name, bild] : bilder)
            v << ReportVariable{name, QString::number(druck::bildRegistrieren(bild)), druck::LL_DRAWING_HBITMAP};
        v << ReportVariable{QStringLiteral("Allgemeines.AusgabeReportDatum"), tagesnummer(QVariant(programm().ReportAusgabeDatum)),
                            druck::LL_DATE_OLE};
        // Stays false when an error leaves the block below early, so a failed output ends the loop
        // instead of asking again.
        bool weiter = false;
        vb::weiterBeiFehler([&] {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT * FROM Mandant WHERE MandantNr = ") + QString::number(mandant().AktuelleMandantNr), db::dbOpenDynaset,
                db::dbReadOnly);
            berichte::ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien,
                                     nullptr, nullptr, QString());
            rs.Close();
            weiter = dp.Design;
        });
        if (!weiter) break;
    }
    // Reached on every way out of the loop, so no message of the output stays in the status line.
    ui::StatusText(QString());
}

} // namespace

// ---- defaults ---------------------------------------------------------------------------------

chart::Stil grafikVorgabenLesen() { return chart::stilAusText(INILesen(kApp, kAbschnitt, QStringLiteral("Vorgaben"), QString())); }
// Both chart windows call this on closing with the style they hold, so the window closed last
// decides the defaults for the next one.
void grafikVorgabenSchreiben(const chart::Stil& s) { INISchreiben(kApp, kAbschnitt, QStringLiteral("Vorgaben"), chart::stilText(s)); }

// Applies to every options dialog from now on. An empty function is allowed: a click on a colour
// field then only moves the focus there.
void OptionenGrafik::setFarbwahl(std::function<bool(QWidget*, quint32&)> f) { farbwahl() = std::move(f); }

// Creates the controls without values; these come with setStil, which has to be called before the
// dialog is shown.
OptionenGrafik::OptionenGrafik(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionenGrafik"));
    ui::hilfeKontext(this, 916);
    setWindowTitle(QStringLiteral("Optionen Grafikanzeige"));
    auto* l = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Hiermit können Sie einige Vorgabewerte für die Grafikanzeige einstellen, die für alle Grafiken benutzt werden sollen. "
        "Wählen Sie eine Hintergrundfarbe und Gradzahlen für den Blickwinkel und die Rotation aus. Wenn der Farbverlauf "
        "eingeschaltet wird,sollte auch die Verlaufsfarbe gewählt werden, bis zu der der Verlauf gemacht werden soll."), this);
    text->setWordWrap(true);
    l->addWidget(text);
    auto* raster = new QGridLayout;
    const char* farbNamen[2] = {"Hintergrundfarbe", "Verlaufsfarbe"};
    for (int i = 0; i < 2; ++i) {
        raster->addWidget(new QLabel(QString::fromLatin1(farbNamen[i]), this), i, 0);
        Farbe[i] = new QFrame(this);
        Farbe[i]->setObjectName(QStringLiteral("Farbe%1").arg(i));
        Farbe[i]->setFrameShape(QFrame::Box);
        Farbe[i]->setMinimumSize(60, 22);
        // farbeSetzen shows the colour through the palette's window role, which a child frame
        // paints only with this setting.
        Farbe[i]->setAutoFillBackground(true);
        // A frame takes no keyboard focus by default, so Tab and Enter would pass over the colour
        // fields.
        Farbe[i]->setFocusPolicy(Qt::StrongFocus);
        // A frame has no click signal; eventFilter below picks out the mouse release.
        Farbe[i]->installEventFilter(this);
        raster->addWidget(Farbe[i], i, 1);
    }
    // Whole degrees: an entry outside the bounds gets the range message and stays in its input,
    // which has the focus again, to be corrected.
    const char* zahlNamen[2] = {"Blickwinkel 0-90 Grad", "Rotation 0-360 Grad"};
    for (int i = 0; i < 2; ++i) {
        raster->addWidget(new QLabel(QString::fromLatin1(zahlNamen[i]), this), 2 + i, 0);
        auto* n = TDBNumber1[i] = new ui::TDBNumber(this);
        n->setObjectName(QStringLiteral("TDBNumber1_%1").arg(i));
        n->Tag = QString::fromLatin1(zahlNamen[i]);
        n->setMinValue(0);
        n->setMaxValue(i == 0 ? 90 : 360);
        n->setDisplayFormat(QStringLiteral("##0"));
        n->setEditFormat(QStringLiteral("##0"));
        connect(n, &ui::TDBNumber::InvalidRange, this, [n] { ui::ablehnen(n, BereichsfehlerText(n)); });
        raster->addWidget(n, 2 + i, 1);
    }
    Check1 = new QCheckBox(QStringLiteral("Farbverlauf benutzen"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    raster->addWidget(Check1, 4, 0, 1, 2);
    l->addLayout(raster);
    auto* knoepfe = new QHBoxLayout;
    auto* grund = new QPushButton(QStringLiteral("auf Grundwerte zurücksetzen"), this);
    grund->setObjectName(QStringLiteral("Command1_2"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1_1"));
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Command1_0"));
    // With autoDefault, which is on for buttons in a dialog, a focused button would take Enter as
    // a click before keyPressEvent of the dialog could move the focus on.
    for (QPushButton* k : {grund, ok, abbruch}) k->setAutoDefault(false), knoepfe->addWidget(k);
    // Only fills the controls with the values of a default Stil. Nothing changes for the caller
    // until OK, and Abbruch still drops it.
    connect(grund, &QPushButton::clicked, this, [this] { setStil(chart::Stil{}); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // An angle refused or left empty is not confirmed: the dialog stays with it to be corrected,
        // and says why (the range message, once for the entry however the focus left it).
        for (ui::TDBNumber* n : TDBNumber1) {
            // Each angle is taken over first, as its text may still be unconfirmed; the first one
            // that fails stops the loop, so one message appears and not two.
            if (!n->uebernehmen()) return;
            if (!n->Value().isValid()) {
                ui::ablehnen(n, BereichsfehlerText(n));
                return;
            }
        }
        // The caller goes by this flag and not by the result of exec().
        m_bestaetigt = true;
        accept();
    });
    connect(abbruch, &QPushButton::clicked, this, [this] {
        m_bestaetigt = false;
        reject();
    });
    l->addLayout(knoepfe);
}

// m_farbe holds the value that stil() returns, the palette only displays it. Colours should change
// through this method alone, or the two drift apart.
void OptionenGrafik::farbeSetzen(int i, quint32 rgb)
{
    m_farbe[i] = rgb;
    QPalette p = Farbe[i]->palette();
    p.setColor(QPalette::Window, chart::farbe(rgb));
    Farbe[i]->setPalette(p);
}

void OptionenGrafik::setStil(const chart::Stil& s)
{
    farbeSetzen(0, s.Hintergrundfarbe);
    farbeSetzen(1, s.Verlaufsfarbe);
    TDBNumber1[0]->setValue(s.Blickwinkel);
    TDBNumber1[1]->setValue(s.Rotation);
    Check1->setChecked(s.Farbverlauf);
}

// The values are given by position, so their order must follow the members of chart::Stil:
// background, viewing angle, rotation, gradient switch, gradient colour. An empty angle would
// become 0 here; the OK button lets none through.
chart::Stil OptionenGrafik::stil() const
{
    return chart::Stil{m_farbe[0], TDBNumber1[0]->Value().toDouble(), TDBNumber1[1]->Value().toDouble(), Check1->isChecked(), m_farbe[1]};
}

void OptionenGrafik::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on; it never presses a button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Opens the colour chooser when a mouse button is released over one of the two colour fields. The
// chooser works on a copy, so a cancelled choice leaves m_farbe and the display alone.
bool OptionenGrafik::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < 2; ++i) {
        if (o == Farbe[i] && e->type() == QEvent::MouseButtonRelease) {
            quint32 rgb = m_farbe[i];
            if (farbwahl() && farbwahl()(this, rgb)) farbeSetzen(i, rgb);
            // The focus goes to the clicked field whether or not a colour was chosen, so that Tab
            // continues from there.
            Farbe[i]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- general chart window ----------------------------------------------------------------------

namespace {

// The options dialog on the chart style; true when it was confirmed and `stil` took its choice.
bool stilWaehlen(QWidget* fenster, chart::Stil& stil)
{
    OptionenGrafik dialog(fenster);
    dialog.setStil(stil);
    dialog.exec();
    if (!dialog.bestaetigt()) return false;
    // Taken only after the confirmation; on a cancel the caller's style stays untouched.
    stil = dialog.stil();
    return true;
}

} // namespace

// ---- what both chart windows share ------------------------------------------------------------

GrafikFensterBasis::GrafikFensterBasis(QWidget* parent) : QWidget(parent)
{
    // Closing deletes the window, so it must be created with new, and a pointer to it is invalid
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    // The tool band lives in a frame of its own, as the toolbar control fills a main window.
    mRahmen = new QMainWindow(this);
    // A QMainWindow is a window of its own by default; this flag turns it into a plain child that
    // the layout can hold.
    mRahmen->setWindowFlags(Qt::Widget);
    mRahmen->setObjectName(QStringLiteral("ActiveBar21"));
    aussen->addWidget(mRahmen, 1);
}

// Null as long as no toolbar has been set up. tool() passes the null on and befehl() ignores it,
// so callers need no check of their own.
toolbar::Band* GrafikFensterBasis::band() const { return ActiveBar21 ? ActiveBar21->Bands(QStringLiteral("mitb")) : nullptr; }

toolbar::Tool* GrafikFensterBasis::tool(const QString& name) const
{
    toolbar::Band* b = band();
    return b ? b->Tools(name) : nullptr;
}

QToolBar* GrafikFensterBasis::bandLeiste() const { return ActiveBar21 ? ActiveBar21->toolBarOf(QStringLiteral("mitb")) : nullptr; }

// Called at the end of the derived constructors. The bar must exist before theBar fills it, and
// the file name is kept because symbolleisteSpeichern writes the layout back under the same name.
void GrafikFensterBasis::symbolleisteEinrichten(const QString& datei, const QString& werkzeuge)
{
    mSymbolleistenDatei = datei;
    // The bar reports a tool by its name, which goes to the befehl() of the actual window.
    ActiveBar21 = hauptfenster::clsMenuBar::fensterLeisteAnlegen(this, mRahmen, [this](const QString& name) { befehl(name); });
    mSymbolleiste = new hauptfenster::clsMenuBar(this);
    mSymbolleiste->theBar(datei, werkzeuge, ActiveBar21);
}

// Writes the layout only when the program directory is known and the setting that fixes the window
// toolbars is off. Directory and file name are joined as they stand, so the directory text has to
// end in its separator.
void GrafikFensterBasis::symbolleisteSpeichern()
{
    if (const QString ordner = hauptfenster::umgebung().programmVerzeichnis;
        ActiveBar21 && !ordner.isEmpty() && !hauptfenster::wahr(QStringLiteral("IconFensterFixierenAktuell")))
        ActiveBar21->Save(ordner + mSymbolleistenDatei);
}

void GrafikFensterBasis::kontextmenueAn(QWidget* w)
{
    if (!w) return;
    w->installEventFilter(this);
    // A QGraphicsView receives its mouse events in its viewport, so a filter on the outer widget
    // alone would miss right clicks on the drawing.
    if (auto* ansicht = w->findChild<QGraphicsView*>()) ansicht->viewport()->installEventFilter(this);
}

// Shows the context menu through the popup service and does nothing when none is set. The service
// returns the number of the chosen entry, counted from 1.
void GrafikFensterBasis::GrafikKontextmenueZeigen()
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    toolbar::Band* b = band();
    const QStringList eintraege = {QStringLiteral("Drucken;Drucken"),
                                   QStringLiteral("Symbolleiste ausblenden;;;") + (b && !b->Visible ? QStringLiteral("1") : QStringLiteral("0")),
                                   QString(), QStringLiteral("Abbruch;Ende")};
    // The numbers follow the order of the list above: inserting an entry before these two means
    // changing the cases as well.
    switch (popup(eintraege, true, this, QString(), 0, 0, -1)) {
    case 1: befehl(QStringLiteral("Drucken")); break;
    case 2:
        if (b) {
            // The entry works as a toggle, so the same menu that hides the band also brings it
            // back. The bar shows the change only after RecalcLayout.
            b->Visible = !b->Visible;
            ActiveBar21->RecalcLayout();
        }
        break;
    default: break;
    }
}

QString GrafikFensterBasis::werkzeugZurTaste(const QKeyEvent* k) const { return toolbar::werkzeugZurTaste(band(), k, true); }

bool GrafikFensterBasis::event(QEvent* e)
{
    // The tools' keys and Esc go to the window before a list or switch takes them.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F11 || !werkzeugZurTaste(k).isEmpty()) {
            // Accepting the override makes Qt send the key as a normal key press instead of
            // running a shortcut; fensterTaste then acts on that press.
            k->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

// Esc, F11 and the tools' keys, wherever the focus is in the window.
bool GrafikFensterBasis::fensterTaste(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F11: NaechstesFensterAktivieren(this); return true;
    case Qt::Key_Escape:
        // Inside an MDI area the surrounding subwindow is closed, which in turn closes this
        // widget; elsewhere the window closes itself. Either way closeEvent runs and saves the
        // settings.
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
        else close();
        return true;
    default: break;
    }
    // A tool the layout lacks or hides takes no key; a disabled one does nothing.
    const QString name = werkzeugZurTaste(e);
    // False tells the caller that the key is free, so the focused control gets it as usual.
    if (name.isEmpty()) return false;
    befehl(name);
    return true;
}

// The lists and switches would take the keys for themselves (a letter searches a list): the
// window looks at them first.
void GrafikFensterBasis::tastenAbfangen()
{
    // Covers the children that exist at this moment, at all depths. It runs on every show, which
    // is harmless: Qt moves a filter that is already installed instead of adding it twice.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// For keys that reach the window itself; those of its children come through eventFilter.
void GrafikFensterBasis::keyPressEvent(QKeyEvent* e)
{
    if (!fensterTaste(e)) QWidget::keyPressEvent(e);
}

// Sees the events of every widget that kontextmenueAn or tastenAbfangen has registered. Keys the
// window uses and right clicks are consumed; focus changes only set the help text and go on to the
// widget.
bool GrafikFensterBasis::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(o);
        // Not in a list's open drop-down: Esc closes only that.
        if (w && w != this && w->window() == window() && fensterTaste(static_cast<QKeyEvent*>(e))) return true;
        // Keys the window has no use for reach the widget unchanged.
        return QWidget::eventFilter(o, e);
    }
    // An empty help text leaves the status line as it is, so controls without help do not wipe a
    // message.
    if (e->type() == QEvent::FocusIn)
        if (const QString t = fokusHilfe(qobject_cast<QWidget*>(o)); !t.isEmpty()) ui::StatusText(t);
    // Since tastenAbfangen puts the filter on all children, a right click opens this menu over the
    // lists and switches too, not just over the chart.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        GrafikKontextmenueZeigen();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---- general chart window ----------------------------------------------------------------------

Grafik1::Grafik1(QWidget* parent) : GrafikFensterBasis(parent)
{
    setObjectName(QStringLiteral("Grafik1"));
    ui::hilfeKontext(this, 904);
    VideoSoftElastic1 = new QWidget(this);
    VideoSoftElastic1->setObjectName(QStringLiteral("VideoSoftElastic1"));
    auto* el = new QHBoxLayout(VideoSoftElastic1);
    el->setContentsMargins(4, 0, 4, 0);
    // Index 1 is the chart type and index 0 the choice of values; the stored view and
    // GrafikAufbauen rely on these places.
    Combo1[1] = new QComboBox(VideoSoftElastic1);
    Combo1[1]->setObjectName(QStringLiteral("Combo1_1"));
    Combo1[1]->setToolTip(QStringLiteral("Anzeigestil"));
    Combo1[1]->addItems(chart::Diagrammtypen());
    Combo1[0] = new QComboBox(VideoSoftElastic1);
    Combo1[0]->setObjectName(QStringLiteral("Combo1_0"));
    Combo1[0]->setToolTip(QStringLiteral("Welche Werte sollen angezeigt werden"));
    SchalterWertanzeige = schalter(VideoSoftElastic1, QStringLiteral("SchalterWertanzeige"), QStringLiteral("Werte"),
                                   QStringLiteral("Zahlenreihen mit Werten anzeigen"));
    SchalterLegend = schalter(VideoSoftElastic1, QStringLiteral("SchalterLegend"), QStringLiteral("Legende"), QStringLiteral("Erläuterungslegende anzeigen"));
    SchalterLabel = schalter(VideoSoftElastic1, QStringLiteral("SchalterLabel"), QStringLiteral("Label"), QStringLiteral("Beschriftungslabel anzeigen"));
    // Label and legend are on unless setDaten finds a stored view that says otherwise.
    SchalterLabel->setChecked(true);
    SchalterLegend->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1[1], Combo1[0], SchalterWertanzeige, SchalterLabel, SchalterLegend}) el->addWidget(w);
    // The panel belongs to no layout here and would lie over the window's corner; the tool
    // "Einstellungen" takes it in further down.
    VideoSoftElastic1->hide();
    for (QComboBox* c : Combo1)
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Before the first build there is nothing to redraw; showEvent reads all controls at
            // once.
            if (mGrafikAufgebaut) GrafikAufbauen();
        });
    for (QCheckBox* c : {SchalterWertanzeige, SchalterLabel, SchalterLegend})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (mGrafikAufgebaut) GrafikAufbauen();
        });
    const QVariant schrift = hauptfenster::wert(QStringLiteral("SymbolleistenSchrift"));
    if (schrift.canConvert<QFont>()) VideoSoftElastic1->setFont(schrift.value<QFont>());

    auto* flaeche = new QWidget(mRahmen);
    flaeche->setObjectName(QStringLiteral("VSElastic1"));
    mRahmen->setCentralWidget(flaeche);
    auto* l = new QVBoxLayout(flaeche);
    l->setContentsMargins(2, 2, 2, 2);
    VtChart1 = new chart::VtChart(flaeche);
    VtChart1->setObjectName(QStringLiteral("VtChart1"));
    l->addWidget(VtChart1, 1);
    kontextmenueAn(flaeche);
    kontextmenueAn(VtChart1);
    // Only the chart's panel follows the window; the settings in the band keep the toolbar font.
    // The panel draws in the program font's face always, at the size of its own unless the
    // fonts follow the window.
    if (!programm().ProgrammSchrift.Name.isEmpty()) {
        QFont f = flaeche->font();
        f.setFamily(programm().ProgrammSchrift.Name);
        flaeche->setFont(f);
    }
    if (programm().ProgrammOptionen.VariableFontGroesse) SchriftEinrichten(flaeche);

    // The first field of each entry is the name that befehl() compares with, so renaming a tool
    // means changing both places.
    symbolleisteEinrichten(QStringLiteral("MenuGrafik.cb2"),
                           QStringLiteral("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|"
                                          "Optionen;&Optionen;;Grafik-Optionen einstellen;Alt+O||"
                                          "Schließen;;;Arbeitsfenster schließen|"));
    // The settings panel rides in the band as the tool "Einstellungen": the stored layout's, or
    // one added at the band's end.
    if (toolbar::Band* b = band()) {
        toolbar::Tool* t = b->Tools(QStringLiteral("Einstellungen"));
        if (!t) {
            toolbar::Tool vorlage(b->Tools.Count() + 1, QStringLiteral("Einstellungen"));
            t = b->Tools.Insert(b->Tools.Count(), vorlage);
        }
        t->Caption = QStringLiteral("Einstellungen");
        t->Steuerelement = VideoSoftElastic1;
    }
    ActiveBar21->RecalcLayout();
    // Back from another window, as on opening.
    ui::beiWiederaktivierung(this, [this] { titelErneuern(); });
}

// Takes over the data, the defaults and the stored view, but draws nothing: the first showEvent
// does that. It therefore belongs between the constructor and the first show.
void Grafik1::setDaten(const Wertetabelle& Werte, const QString& SpeicherTitelText, bool MitWertAuswahlAnzeige,
                       const QString& WertAuswahlTexte, const QString& Titel)
{
    mWerte = Werte;
    mSpeicherTitelText = SpeicherTitelText;
    mMitWertAuswahl = MitWertAuswahlAnzeige;
    mWertAuswahlTexte = WertAuswahlTexte;
    mTitel = Titel;
    setWindowTitle(mTitel);
    mStil = grafikVorgabenLesen();
    const QString ansicht = INILesen(kApp, kAbschnitt, mSpeicherTitelText, QString());
    // The blockers last to the end of the method, so refilling the value list below is covered
    // too; otherwise every single step could set off a build with half the settings.
    const QSignalBlocker s0(Combo1[0]), s1(Combo1[1]), s2(SchalterWertanzeige), s3(SchalterLabel), s4(SchalterLegend);
    if (!ansicht.trimmed().isEmpty()) {
        // The order is the one closeEvent writes: type, values, label, legend. "5;0;1;1" gives the
        // sixth chart type, no values, label and legend shown.
        const QList<int> w = chart::ansichtAusText(ansicht, 4);
        // Keeps a stored number within 0 to 26: 30 becomes 26, and the -1 of a list without a
        // selection becomes 0.
        Combo1[1]->setCurrentIndex(std::clamp(w[0], 0, 26));
        SchalterWertanzeige->setChecked(w[1] != 0);
        SchalterLabel->setChecked(w[2] != 0);
        SchalterLegend->setChecked(w[3] != 0);
    }
    Combo1[0]->setVisible(mMitWertAuswahl);
    Combo1[0]->clear();
    // The position of a text is the number of its series: "Soll;Ist" gives 0 for Soll and 1 for
    // Ist. Empty parts are kept and so do not shift the ones after them.
    if (mMitWertAuswahl) Combo1[0]->addItems(mWertAuswahlTexte.split(QLatin1Char(';')));
}

void Grafik1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    tastenAbfangen();
    if (!mGrafikAufgebaut) {
        GrafikAufbauen();
        // The window opens on its chart, not in a list whose help would stand in the band the
        // opening empties.
        VtChart1->setFocus();
    }
    // Set only after the build, because GrafikAufbauen hands mStil to the chart just as long as
    // this is false.
    mGrafikAufgebaut = true;
    titelErneuern();
}

void Grafik1::titelErneuern()
{
    setWindowTitle(QStringLiteral("Grafik: ") + mTitel);
    ui::StatusText(QString());
}

QString Grafik1::fokusHilfe(const QWidget* w) const
{
    if (w == Combo1[0]) return QStringLiteral("Einstellung, welche Werte angezeigt werden sollen");
    if (w == Combo1[1]) return QStringLiteral("Einstellung der Grafikform");
    if (w == SchalterWertanzeige || w == SchalterLabel || w == SchalterLegend) return w->toolTip();
    return {};
}

// Builds the chart from the present state of the controls. Without a choice of values the list is
// empty and series 0 is shown.
void Grafik1::GrafikAufbauen()
{
    Ansicht a;
    a.Typ = Combo1[1]->currentIndex();
    a.Label = SchalterLabel->isChecked();
    a.Wertanzeige = SchalterWertanzeige->isChecked();
    a.Legende = SchalterLegend->isChecked();
    a.Schriftgroesse = programmSchriftgroesse();
    const int reihe = mMitWertAuswahl ? Combo1[0]->currentIndex() : 0;
    VtChart1->setModell(TabellenModell(mWerte, mTitel, reihe, a));
    // Later builds leave the chart's style alone, so a click on a switch does not bring back
    // mStil. To apply a new style the flag has to be cleared first, as befehl() does.
    if (!mGrafikAufgebaut) VtChart1->setStil(mStil);
}

// Tool, key and context menu all end here, so this check holds for each of them: a command whose
// tool is missing, hidden or disabled does nothing, printing from the menu included.
void Grafik1::befehl(const QString& name)
{
    toolbar::Tool* t = tool(name);
    if (!t || !t->Enabled || !t->Visible) return;
    if (name == u"Schließen") {
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
        else close();
    } else if (name == u"Optionen") {
        if (stilWaehlen(this, mStil)) {
            // Makes the build count as the first one, so that it gives the chosen style to the
            // chart.
            mGrafikAufgebaut = false;
            GrafikAufbauen();
            mGrafikAufgebaut = true;
        }
        setFocus();
    } else if (name == u"Drucken") {
        drucken();
    }
}

// The picture is taken at the chart's size on the screen, so a larger window gives a larger
// picture.
void Grafik1::drucken() { grafikDrucken(berichte::Reportaufruf::Grafik, {{QStringLiteral("GrafikAllgemein.Grafik"), VtChart1->bild(VtChart1->size())}}); }

void Grafik1::closeEvent(QCloseEvent* e)
{
    symbolleisteSpeichern();
    grafikVorgabenSchreiben(mStil);
    // Must keep the order that setDaten reads. The choice of values is not stored, so the next
    // window starts with the first series.
    INISchreiben(kApp, kAbschnitt, mSpeicherTitelText,
                 QStringLiteral("%1;%2;%3;%4")
                     .arg(Combo1[1]->currentIndex())
                     .arg(SchalterWertanzeige->isChecked() ? 1 : 0)
                     .arg(SchalterLabel->isChecked() ? 1 : 0)
                     .arg(SchalterLegend->isChecked() ? 1 : 0));
    ui::StatusText(QString());
    QWidget::closeEvent(e);
}

// ---- income and expense chart window -----------------------------------------------------------

namespace {
// The charts' places on the designed panel of 8760 x 4992 twips: upper left, lower left, upper
// right, lower right.
constexpr double kPanelBreite = 8760, kPanelHoehe = 4992;
// The index order, down the left column and then down the right one, is what zoom() builds on when
// it looks for the neighbours of a chart.
const QRectF kEntwurf[4] = {{60, 60, 5256, 2388}, {60, 2544, 5256, 2388}, {5400, 60, 3300, 2388}, {5400, 2544, 3300, 2388}};
} // namespace

GrafikEA::GrafikEA(QWidget* parent) : GrafikFensterBasis(parent)
{
    setObjectName(QStringLiteral("GrafikEA"));
    setWindowTitle(QStringLiteral("Einnahme-Ausgaben-Grafik"));
    ui::hilfeKontext(this, 380);
    auto* flaeche = new QWidget(mRahmen);
    flaeche->setObjectName(QStringLiteral("VSElastic1"));
    mRahmen->setCentralWidget(flaeche);
    auto* l = new QVBoxLayout(flaeche);
    l->setContentsMargins(2, 2, 2, 2);
    // The row of lists close above the charts: in the program font's usual size on a screen of
    // 1024 × 703 the charts keep the room their labels are laid out for.
    l->setSpacing(5);
    // The lists and switches go on in a second row where a large font leaves them no room.
    auto* leiste = new ui::Flusslayout;
    Combo1[0] = new QComboBox(flaeche);
    Combo1[0]->setObjectName(QStringLiteral("Combo1_0"));
    Combo1[0]->setToolTip(QStringLiteral("Auswertungszeitraum"));
    Combo1[1] = new QComboBox(flaeche);
    Combo1[1]->setObjectName(QStringLiteral("Combo1_1"));
    Combo1[1]->setToolTip(QStringLiteral("Anzeigestil"));
    Combo1[1]->addItems(chart::Diagrammtypen());
    SchalterWertanzeige = schalter(flaeche, QStringLiteral("SchalterWertanzeige"), QStringLiteral("Werte anzeigen"), QStringLiteral("Zahlenwerte anzeigen"));
    SchalterLabel = schalter(flaeche, QStringLiteral("SchalterLabel"), QStringLiteral("Label und Legende anzeigen"),
                             QStringLiteral("Label und Legende anzeigen"));
    SchalterVorjahr = schalter(flaeche, QStringLiteral("SchalterVorjahr"), QStringLiteral("mit Vorjahreswerten"),
                               QStringLiteral("Vorjahreswerte mit auswerten"));
    SchalterUSt = schalter(flaeche, QStringLiteral("SchalterUSt"), QStringLiteral("mit USt-Konten"), QStringLiteral("USt-Konten einbeziehen"));
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1[0], Combo1[1], SchalterWertanzeige, SchalterLabel, SchalterVorjahr, SchalterUSt})
        leiste->addWidget(w);
    l->addLayout(leiste);
    // The chart panel places its charts itself: each keeps its share of the panel, and "Zoom"
    // gives one of them the whole panel.
    VSElastic2 = new QWidget(flaeche);
    VSElastic2->setObjectName(QStringLiteral("VSElastic2"));
    VSElastic2->installEventFilter(this);
    l->addWidget(VSElastic2, 1);
    for (int i = 0; i < 4; ++i) {
        VtChart1[i] = new chart::VtChart(VSElastic2);
        VtChart1[i]->setObjectName(QStringLiteral("VtChart1_%1").arg(i));
        // Kept as shares of the panel, so the places hold at any size. Chart 0 has the width 5256
        // / 8760 = 0.6, which is 600 pixels on a panel 1000 pixels wide.
        mPlatz[i] = QRectF(kEntwurf[i].x() / kPanelBreite, kEntwurf[i].y() / kPanelHoehe, kEntwurf[i].width() / kPanelBreite,
                           kEntwurf[i].height() / kPanelHoehe);
        connect(VtChart1[i], &chart::VtChart::geklickt, this, [this, i] { VtChart1_Click(i); });
        kontextmenueAn(VtChart1[i]);
    }
    kontextmenueAn(flaeche);
    kontextmenueAn(VSElastic2);

    mAuswertungsjahr = mandant().AktuellesBuchungsjahr;
    // Entry 0 stands for the whole year and entries 1 to 16 for the period codes added next, so
    // the index of the list is the code itself. An entry put in between would shift all later
    // ones.
    Combo1[0]->addItem(QStringLiteral("Jahr %1").arg(mAuswertungsjahr));
    for (int code = 1; code <= 16; ++code) Combo1[0]->addItem(ZeitraumText(code, true));
    mStil = grafikVorgabenLesen();
    const QString ansicht = INILesen(kApp, kAbschnitt, QStringLiteral("GesamtÜbersicht"), QString());
    if (!ansicht.trimmed().isEmpty()) {
        // Order as written by closeEvent: type, values, label, previous year, USt accounts.
        // "3;1;1;0;0" gives the fourth type with values and labels, without the other two. As the
        // signals are connected only further down, nothing is built here.
        const QList<int> w = chart::ansichtAusText(ansicht, 5);
        Combo1[1]->setCurrentIndex(std::clamp(w[0], 0, 26));
        SchalterWertanzeige->setChecked(w[1] != 0);
        SchalterLabel->setChecked(w[2] != 0);
        SchalterVorjahr->setChecked(w[3] != 0);
        SchalterUSt->setChecked(w[4] != 0);
    } else {
        SchalterLabel->setChecked(true);
    }
    // A list keeps the focus while its choice is drawn, so that Down and Up go on through it one
    // entry after the other (a switch hands it to the current chart).
    for (QComboBox* c : Combo1)
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // True stands for a change made in a list, which keeps the focus there.
            if (mGrafikAufgebaut) GrafikAufbauen(true);
        });
    for (QCheckBox* c : {SchalterWertanzeige, SchalterLabel, SchalterVorjahr, SchalterUSt})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (mGrafikAufgebaut) GrafikAufbauen();
        });
    SchriftEinrichten(this);

    symbolleisteEinrichten(QStringLiteral("MenuGrafikEA.cb2"),
                           QStringLiteral("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|"
                                          "Optionen;&Optionen;;Grafik-Optionen einstellen;Alt+O||"
                                          "Jahr - 1;Jahr - 1;Pfeillinks;Das Auswertungsjahr um 1 Jahr reduzieren;|"
                                          "Jahr + 1;Jahr + 1;Pfeilrechts;Das Auswertungsjahr um 1 Jahr erhöhen;||"
                                          "Zoom;&Zoom;Suchen;Die aktuelle Grafik vergrößern oder verkleinern;Alt+Z||"
                                          "Schließen;;;Arbeitsfenster schließen"));
    ActiveBar21->RecalcLayout();
}

// Turns the shares in mPlatz into pixels. It has to run after every change of mPlatz or of the
// panel's size, as no layout manages the charts.
void GrafikEA::grafikenAnordnen()
{
    const QSize p = VSElastic2->size();
    for (int i = 0; i < 4; ++i) {
        const QRectF& r = mPlatz[i];
        VtChart1[i]->setGeometry(qRound(r.x() * p.width()), qRound(r.y() * p.height()), qRound(r.width() * p.width()),
                                 qRound(r.height() * p.height()));
    }
}

bool GrafikEA::eventFilter(QObject* o, QEvent* e)
{
    // The event is passed on afterwards, so the shared handling of keys, focus and right clicks
    // still applies to the panel.
    if (o == VSElastic2 && e->type() == QEvent::Resize) grafikenAnordnen();
    return GrafikFensterBasis::eventFilter(o, e);
}

void GrafikEA::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    tastenAbfangen();
    grafikenAnordnen();
    // A window shown again keeps its charts and its current chart; only the filters and the
    // arrangement are renewed.
    if (mGrafikAufgebaut) return;
    GrafikAufbauen();
    mGrafikAufgebaut = true;
    // The window opens on the current chart, where every later build puts the focus, so that
    // "Aktuelle Grafik 1" stays in the band rather than a list's help.
    VtChart1[mAktuelleGrafik]->setFocus();
    // Comes after the focus and the build, so the status line ends up with the current chart, and
    // the caption of "Zoom" gets its number.
    VtChart1_Click(mAktuelleGrafik);
}

// A chart says nothing of its own on focus: the band keeps "Aktuelle Grafik n" or what a build
// put back.
QString GrafikEA::fokusHilfe(const QWidget* w) const
{
    if (w == Combo1[0]) return QStringLiteral("Einstellung des Auswertungszeitraums");
    if (w == Combo1[1]) return QStringLiteral("Einstellung der Grafikform");
    if (w == SchalterWertanzeige || w == SchalterLabel || w == SchalterVorjahr || w == SchalterUSt)
        return w->toolTip() + QStringLiteral(" ein/aus");
    return {};
}

void GrafikEA::GrafikAufbauen(bool ausListe)
{
    ui::Sanduhr sanduhr;
    // The wait is shown over what the band said before, which comes back afterwards.
    const QString vorher = ui::StatusTextLesen();
    ui::StatusText(QStringLiteral("Werte werden ermittelt. Bitte warten ..."));
    setWindowTitle(QStringLiteral("Grafische Gesamtübersicht %1").arg(mAuswertungsjahr));
    const int code = Combo1[0]->currentIndex();
    const bool vorjahr = SchalterVorjahr->isChecked();
    // The values are determined anew on every build, so even a change of chart type or style costs
    // the full evaluation.
    mWerte = EAWerteErmitteln(mAuswertungsjahr, code, Combo1[0]->currentText(), vorjahr, SchalterUSt->isChecked());
    Ansicht a;
    a.Typ = Combo1[1]->currentIndex();
    a.Label = SchalterLabel->isChecked();
    // One switch controls both here, unlike in the general window.
    a.Legende = a.Label;
    a.Wertanzeige = SchalterWertanzeige->isChecked();
    a.Schriftgroesse = programmSchriftgroesse();
    const auto modelle = EAModelle(mWerte, mAuswertungsjahr, vorjahr, a);
    for (int i = 0; i < 4; ++i) {
        VtChart1[i]->setModell(modelle[i]);
        // On the first build, or after new options, all four charts take mStil. Otherwise each
        // gets its own present style again after the new model, so charts whose styles differ stay
        // different.
        if (!mGrafikAufgebaut) VtChart1[i]->setStil(mStil);
        else VtChart1[i]->setStil(VtChart1[i]->stil());
    }
    // The focus first: the chart names nothing of its own, so what the band said stays after it.
    if (mGrafikAufgebaut && !ausListe) VtChart1[mAktuelleGrafik]->setFocus();
    // Last, since moving the focus can itself write to the status line.
    ui::StatusText(vorher);
}

// Makes chart n, counted from 0, the current one for zoom and focus, and renews the caption. For n
// = 2 without zoom it reads "&Zoom(3) ein", with zoom "&Zoom(3) aus".
void GrafikEA::VtChart1_Click(int n)
{
    mAktuelleGrafik = n;
    ui::StatusText(QStringLiteral("Aktuelle Grafik %1").arg(n + 1));
    if (toolbar::Tool* t = tool(QStringLiteral("Zoom"))) {
        t->Caption = QStringLiteral("&Zoom(%1) %2").arg(n + 1).arg(mZoomAktiv ? QStringLiteral("aus") : QStringLiteral("ein"));
        ActiveBar21->RecalcLayout();
    }
}

// Switches the current chart between its quadrant and the whole panel by changing its entry in
// mPlatz only. While it is enlarged the others are hidden and cannot be clicked, so the current
// chart is still the enlarged one when zoom is switched off.
void GrafikEA::zoom()
{
    const int c = mAktuelleGrafik;
    if (!mZoomAktiv) {
        // The whole panel less 60 twips on every side.
        const QSize p = VSElastic2->size();
        // For a panel of 6000 x 3000 twips the place becomes x 0.01, y 0.02, width 0.98 and height
        // 0.96.
        const double rand = 60, breite = ui::pixelZuTwipsX(p.width()), hoehe = ui::pixelZuTwipsY(p.height());
        // On a panel of 120 twips or less nothing would remain between the margins, and a size of
        // 0 would be a divisor; the chart then keeps its old place, though the others are still
        // hidden.
        if (breite > 2 * rand && hoehe > 2 * rand)
            mPlatz[c] = QRectF(rand / breite, rand / hoehe, (breite - 2 * rand) / breite, (hoehe - 2 * rand) / hoehe);
        for (int i = 0; i < 4; ++i) VtChart1[i]->setVisible(i == c);
        mZoomAktiv = true;
    } else {
        // Back into its quadrant: left and width from the other chart of its column, top and
        // height from the other chart of its row.
        const int spalte[4] = {1, 0, 3, 2}, zeile[4] = {2, 3, 0, 1};
        // For chart 0, chart 1 below it gives left edge and width, chart 2 beside it gives top and
        // height. This works because the entries of the other three are unchanged during the zoom.
        const QRectF& s = mPlatz[spalte[c]];
        const QRectF& z = mPlatz[zeile[c]];
        mPlatz[c] = QRectF(s.x(), z.y(), s.width(), z.height());
        for (chart::VtChart* g : VtChart1) g->setVisible(true);
        mZoomAktiv = false;
    }
    grafikenAnordnen();
    // Called with the same chart to bring the caption in line with the new mZoomAktiv.
    VtChart1_Click(c);
}

void GrafikEA::befehl(const QString& name)
{
    toolbar::Tool* t = tool(name);
    if (!t || !t->Enabled || !t->Visible) return;
    if (name == u"Schließen") {
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
        else close();
    } else if (name == u"Jahr - 1" || name == u"Jahr + 1") {
        mAuswertungsjahr += name == u"Jahr + 1" ? 1 : -1;
        // A new text for an entry does not change the index and sends no signal, hence the
        // explicit build below. The text must be set first, because GrafikAufbauen passes the
        // selected one on to the evaluation.
        Combo1[0]->setItemText(0, QStringLiteral("Jahr %1").arg(mAuswertungsjahr));
        GrafikAufbauen();
    } else if (name == u"Zoom") {
        zoom();
    } else if (name == u"Optionen") {
        if (stilWaehlen(this, mStil)) {
            // Lets the build hand the new style to all four charts. It also skips the focus step
            // in GrafikAufbauen, which is made up for below.
            mGrafikAufgebaut = false;
            GrafikAufbauen();
        }
        mGrafikAufgebaut = true;
        VtChart1[mAktuelleGrafik]->setFocus();
    } else if (name == u"Drucken") {
        drucken();
    }
}

// Prints all four charts, also those hidden by the zoom. The variables are numbered from 1, the
// charts from 0.
void GrafikEA::drucken()
{
    QList<std::pair<QString, QImage>> bilder;
    for (int i = 0; i < 4; ++i)
        bilder << std::pair{QStringLiteral("GrafikAllgemein.Grafik%1").arg(i + 1), VtChart1[i]->bild(VtChart1[i]->size().expandedTo(QSize(400, 300)))};
    grafikDrucken(berichte::Reportaufruf::GrafikEA, bilder);
    VtChart1[mAktuelleGrafik]->setFocus();
}

// Year and period are not stored, so the next window starts with the client's current booking year
// and the whole of it.
void GrafikEA::closeEvent(QCloseEvent* e)
{
    symbolleisteSpeichern();
    // The five numbers must keep the order in which the constructor reads them.
    INISchreiben(kApp, kAbschnitt, QStringLiteral("GesamtÜbersicht"),
                 QStringLiteral("%1;%2;%3;%4;%5")
                     .arg(Combo1[1]->currentIndex())
                     .arg(SchalterWertanzeige->isChecked() ? 1 : 0)
                     .arg(SchalterLabel->isChecked() ? 1 : 0)
                     .arg(SchalterVorjahr->isChecked() ? 1 : 0)
                     .arg(SchalterUSt->isChecked() ? 1 : 0));
    grafikVorgabenSchreiben(mStil);
    ui::StatusText(QString());
    QWidget::closeEvent(e);
}

} // namespace kontoblatt

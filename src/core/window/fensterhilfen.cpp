/*
 * Works out pop-up positions, keeps grid column widths as percentages, moves on to the next open
 * window, clears grid filters and turns colour codes into RGB values. Only the window change
 * depends on shared state: it takes its list from fensterZustand, where the program may put in its
 * own. The other functions work on their arguments, and positions leave here in twips while Qt
 * counts in pixels.
 */
#include "core/window/fensterhilfen.h"

#include "platform/ui/fensterfokus.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <cmath>

namespace {
FensterZustand vorgaben()
{
    FensterZustand z;
    // Stops at the first main window found. Its MDI windows are added only when its central widget
    // is an MDI area; with no main window the list is empty.
    z.GeladeneFenster = [] {
        QList<QWidget*> liste;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<QMainWindow*>(w)) {
                liste << h;
                if (auto* mdi = qobject_cast<QMdiArea*>(h->centralWidget()))
                    for (QMdiSubWindow* s : mdi->subWindowList(QMdiArea::CreationOrder)) liste << s;
                break;
            }
        return liste;
    };
    return z;
}
} // namespace

FensterZustand& fensterZustand()
{
    static FensterZustand z = vorgaben();
    return z;
}

void fensterZustandZuruecksetzen() { fensterZustand() = vorgaben(); }

// Finds the screen position for Form at the control's lower left corner, or near its upper left
// corner when Zentriert is set. X and Y stay untouched when an argument or the reference window is
// missing.
void PopupPositionErmitteln(QWidget* Form, QWidget* Steuerelement, qint32& X, qint32& Y, bool Zentriert, qint64 hWnd)
{
    if (!Form || !Steuerelement) return;
    const double tx = ui::twipsProPixelX(), ty = ui::twipsProPixelY();
    const double left = ui::pixelZuTwipsX(Steuerelement->x());
    const double top = ui::pixelZuTwipsY(Steuerelement->y());
    const double hoehe = ui::pixelZuTwipsY(Steuerelement->height());
    // The point is relative to the control's parent and goes back to pixels, because mapToGlobal
    // expects them.
    const QPoint punkt(int(std::lround(left / tx)), int(std::lround((top + (Zentriert ? 0 : hoehe)) / ty)));
    // A positive hWnd replaces the parent as reference; find returns null for a handle that
    // belongs to no widget of this program.
    QWidget* bezug = hWnd > 0 ? QWidget::find(WId(hWnd)) : Steuerelement->parentWidget();
    if (!bezug) return;
    const QPoint bild = bezug->mapToGlobal(punkt);
    double x = tx * bild.x(), y = ty * bild.y();
    if (Zentriert) {
        // Dividing by 2.5 shifts by 40 percent of the form's size: a width of 3000 twips adds
        // 1200.
        x += ui::pixelZuTwipsX(Form->width()) / 2.5;
        y += ui::pixelZuTwipsY(Form->height()) / 2.5;
    }
    X = qint32(std::lround(x));
    Y = qint32(std::lround(y));
}

// With Speichern the widths go into Breiten as percentages; without it they are applied from there
// to the grid's present width.
void SpaltenbreitenProzent(ui::TDBGrid* Grid, std::vector<float>& Breiten, bool Speichern)
{
    if (!Grid) return;
    ui::Columns spalten = Grid->Columns();
    if (Speichern) {
        if (spalten.Count() == 0) return;
        // The reference width is read from the first column's default value, after the semicolon
        // if there is one. With "a;6000", a column 1500 wide is stored as 25.
        const QString text = spalten[0].DefaultValue;
        if (text.isEmpty()) return;
        const int semi = text.indexOf(QLatin1Char(';'));
        bool ok = false;
        const double r = (semi >= 0 ? text.mid(semi + 1) : text).trimmed().toDouble(&ok);
        // Without a usable reference width the proportions cannot be known: keep what was saved.
        if (!ok || r <= 0) return;
        Breiten.assign(size_t(spalten.Count()), 0.0f);
        for (int i = 0; i < spalten.Count(); ++i) Breiten[size_t(i)] = float(spalten[i].Width() * 100.0 / r);
        return;
    }
    const double breite = Grid->Width();
    // At a grid width of 8000, a stored 25 gives 2000. Columns without a stored percentage keep
    // their width.
    for (int i = 0; i < spalten.Count(); ++i)
        if (size_t(i) < Breiten.size()) spalten[i].setWidth(breite * Breiten[size_t(i)] / 100.0);
    // The percentages are used up here. Breiten must be filled again before the next restore, as
    // the remaining 0 would give the first column no width.
    Breiten.assign(1, 0.0f);
}

// Cycles through the windows from index 1 on, leaving out the main window at 0. With three
// entries, 1 leads to 2 and 2 back to 1; a Form not in the list leaves p at 0 and leads to 1.
void NaechstesFensterAktivieren(QWidget* Form)
{
    const QList<QWidget*> fenster = fensterZustand().GeladeneFenster();
    if (fenster.size() < 2) return;
    int p = 0;
    for (int i = 1; i < fenster.size(); ++i) {
        QWidget* f = fenster[i];
        // Form may be the listed window itself or sit inside it, as a form in its MDI frame does.
        if (f == Form || (Form && (f->isAncestorOf(Form) || (qobject_cast<QMdiSubWindow*>(f) &&
                                                              static_cast<QMdiSubWindow*>(f)->widget() == Form)))) {
            p = i;
            break;
        }
    }
    QWidget* ziel = p == fenster.size() - 1 ? fenster[1] : fenster[p + 1];
    if (auto* s = qobject_cast<QMdiSubWindow*>(ziel); s && s->mdiArea()) {
        ui::fensterAktivieren(s);
    } else {
        ziel->activateWindow();
        ui::fensterFokusGeben(ziel);
    }
}

void GridFilterLoeschen(QString& Filtertext, ui::TDBGrid* Grid)
{
    // The caller's text is cleared even when there is no grid.
    Filtertext.clear();
    if (!Grid) return;
    ui::Columns spalten = Grid->Columns();
    for (int i = 0; i < spalten.Count(); ++i) spalten[i].setFilterText(QString());
}

// A top byte of 0 marks a plain RGB value, which is returned as it is. A top byte of 0x80 marks a
// system colour whose index is in the lower bytes: 0x8000000F is index 15, the button face.
qint32 FarbwertUmsetzen(qint32 Farbe)
{
    // Unsigned, because shifting a negative value would carry the sign down and the top byte would
    // never equal 0x80.
    const quint32 f = quint32(Farbe);
    const quint32 art = f >> 24;
    if (art == 0) return qint32(f);
    if (art != 0x80) return 0;   // a palette index needs a palette: not translatable here
    const quint32 index = f & 0x00FFFFFF;
    using R = QPalette::ColorRole;
    struct Eintrag { QPalette::ColorGroup g; R r; };
    static const Eintrag tabelle[] = {
        {QPalette::Active, R::Mid},            // 0 scroll bar
        {QPalette::Active, R::Dark},           // 1 desktop
        {QPalette::Active, R::Highlight},      // 2 active caption
        {QPalette::Inactive, R::Highlight},    // 3 inactive caption
        {QPalette::Active, R::Window},         // 4 menu
        {QPalette::Active, R::Base},           // 5 window
        {QPalette::Active, R::Shadow},         // 6 window frame
        {QPalette::Active, R::WindowText},     // 7 menu text
        {QPalette::Active, R::Text},           // 8 window text
        {QPalette::Active, R::HighlightedText},// 9 caption text
        {QPalette::Active, R::Window},         // 10 active border
        {QPalette::Inactive, R::Window},       // 11 inactive border
        {QPalette::Active, R::Mid},            // 12 application workspace
        {QPalette::Active, R::Highlight},      // 13 highlight
        {QPalette::Active, R::HighlightedText},// 14 highlighted text
        {QPalette::Active, R::Button},         // 15 button face
        {QPalette::Active, R::Dark},           // 16 button shadow
        {QPalette::Disabled, R::Text},         // 17 grey text
        {QPalette::Active, R::ButtonText},     // 18 button text
        {QPalette::Inactive, R::HighlightedText}, // 19 inactive caption text
        {QPalette::Active, R::Light},          // 20 button highlight
        {QPalette::Active, R::Shadow},         // 21 3D dark shadow
        {QPalette::Active, R::Midlight},       // 22 3D light
        {QPalette::Active, R::ToolTipText},    // 23 info text
        {QPalette::Active, R::ToolTipBase},    // 24 info background
    };
    if (index >= std::size(tabelle)) return 0;
    const QColor c = QApplication::palette().color(tabelle[index].g, tabelle[index].r);
    // Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

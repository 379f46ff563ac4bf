/*
 * Gives windows their font, field locking, status band help and remembered placement. The control
 * helpers rest on tagVon and datenfeldVon, which read label and data field from whichever control
 * class is at hand. FensterPosition both saves and restores a place in the INI file, in twips,
 * under the window's object name or caption; DialogPlatzieren calls it through an event filter,
 * restoring at the first show and saving at each later hide. Name or caption must therefore be set
 * before a place is restored and stay the same until it is saved.
 */
#include "gridkit/formhilfen.h"

#include "core/einstellungsdatei.h"
#include "core/helfer.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/schriftmitfenster.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <cmath>

namespace {

// A form inside the MDI area is moved, sized and maximized through its QMdiSubWindow, so placement
// has to act on that frame instead of the form.
QWidget* rahmenVon(QWidget* form)
{
    if (auto* sw = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sw;
    return form;
}

// Falls back in steps: the main window's frame, the primary screen's usable area, then a fixed
// rectangle, so centring has something to work with at any time.
QRect hauptRechteck()
{
    if (const auto& h = gridkit::dienste().hauptfenster)
        if (QWidget* w = h()) return w->frameGeometry();
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

// Empty, unreadable and non-finite text all give nullopt, so a damaged stored place can be told
// from a real 0.
std::optional<double> zahl(const QString& t)
{
    if (t.trimmed().isEmpty()) return std::nullopt;
    try {
        const double v = vb::CDbl(QVariant(t));
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const vb::NummerFehler&) {
        return std::nullopt;
    }
}

} // namespace

QString feldBezeichnung(const QString& tag)
{
    // Two characters go, the backslash and the one after it: \n&Konto becomes Konto.
    QString t = tag.startsWith(QLatin1Char('\\')) ? tag.mid(2) : tag;
    t.remove(QLatin1Char('&'));
    return t;
}

QString tagVon(const QWidget* c)
{
    if (!c) return QString();
    // The input classes share this base beside their widget class, hence dynamic_cast; a control
    // of no known class is asked for a dynamic property, and a missing one gives an empty text.
    if (auto* e = dynamic_cast<const ui::EingabeGemeinsam*>(c)) return e->Tag;
    if (auto* k = qobject_cast<const ui::TDBCombo*>(c)) return k->Tag;
    if (auto* k = qobject_cast<const ui::Vx3dCheck*>(c)) return k->Tag;
    if (auto* o = qobject_cast<const ui::SSDBOptSet*>(c)) return o->Tag;
    return c->property("Tag").toString();
}

QString datenfeldVon(const QWidget* c)
{
    if (!c) return QString();
    if (auto* g = dynamic_cast<const ui::Gebunden*>(c)) return g->DataField();
    return c->property("DataField").toString();
}

void SchriftAnwenden(QWidget* Form)
{
    if (!Form) return;
    const Schrift& f = programm().ProgrammSchrift;
    // Reaches nested controls too, but not Form's own font. Each control keeps its other font
    // traits, such as bold, and an empty name or a size of 0 leaves that part as it is.
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        // The tool band keeps the toolbar font its control gives it.
        if (ui::imWerkzeugband(w, Form)) continue;
        QFont neu = w->font();
        if (!f.Name.isEmpty()) neu.setFamily(f.Name);
        if (f.Groesse > 0) neu.setPointSizeF(f.Groesse);
        w->setFont(neu);
    }
}

void SchriftEinrichten(QWidget* Form, std::function<void()> Danach)
{
    if (!Form) return;
    const auto& p = programm();
    // On this path the fonts are set once and Danach is not called.
    if (!p.ProgrammOptionen.VariableFontGroesse) return SchriftAnwenden(Form);
    QFont f = Form->font();
    if (!p.ProgrammSchrift.Name.isEmpty()) f.setFamily(p.ProgrammSchrift.Name);
    f.setPointSizeF(p.ProgrammSchrift.Groesse > 0 ? p.ProgrammSchrift.Groesse : QApplication::font().pointSizeF());
    ui::schriftFolgtFenster(Form, f, std::move(Danach));
}

void EingabefelderSperren(QWidget* Form, bool Gesperrt)
{
    if (!Form) return;
    // Controls without a data field keep their state, so buttons stay usable while the inputs are
    // locked.
    for (QWidget* w : Form->findChildren<QWidget*>())
        if (!datenfeldVon(w).isEmpty()) w->setEnabled(!Gesperrt);
}

void FeldHilfeAnzeigen(QWidget* Control, const QString& Text)
{
    if (!Control) return;
    QString bezeichnung;
    const QString tag = tagVon(Control);
    if (!tag.isEmpty()) bezeichnung = feldBezeichnung(tag);
    else if (!datenfeldVon(Control).isEmpty()) bezeichnung = datenfeldVon(Control);
    else bezeichnung = Text;
    // With no tag, data field or text the status band is left as it stands.
    if (!tag.isEmpty() || !datenfeldVon(Control).isEmpty() || !Text.isEmpty())
        ui::StatusText(QString(QStringLiteral("Eingabefeld ") + bezeichnung).remove(QLatin1Char('&')));
    // Only the plain one-line text box: typing then replaces the old value.
    if (auto* le = qobject_cast<QLineEdit*>(Control); le && le->metaObject() == &QLineEdit::staticMetaObject)
        le->setSelection(0, le->text().size());
}

void FensterPosition(QWidget* Form, bool Speichern, bool NachCaption, int Prozent)
{
    if (!Form) return;
    QWidget* r = rahmenVon(Form);
    const QString abschnitt = NachCaption ? r->windowTitle() : Form->objectName();
    const QString kPosition = QStringLiteral("Position"), kState = QStringLiteral("State");
    if (Speichern) {
        // A minimized window has no place worth keeping: both entries are emptied, and the next
        // restore centres it.
        if (r->isMinimized()) {
            INISchreiben(QString(), abschnitt, kPosition, QString());
            INISchreiben(QString(), abschnitt, kState, QString());
        } else if (r->isMaximized()) {
            // Only the state is written, so the last normal place stays stored as the one to
            // return to from maximized.
            INISchreiben(QString(), abschnitt, kState, QStringLiteral("2"));
        } else {
            const QRect g = r->geometry();
            const QStringList teile{QString::number(std::lround(ui::pixelZuTwipsX(g.x()))),
                                    QString::number(std::lround(ui::pixelZuTwipsY(g.y()))),
                                    QString::number(std::lround(ui::pixelZuTwipsX(g.width()))),
                                    QString::number(std::lround(ui::pixelZuTwipsY(g.height())))};
            INISchreiben(QString(), abschnitt, kPosition, teile.join(QLatin1Char(';')));
            INISchreiben(QString(), abschnitt, kState, QStringLiteral("0"));
        }
        return;
    }
    QString state = INILesen(QString(), abschnitt, kState, QString());
    // A window sized by percentage ignores its stored place unless the option asks for it; the
    // cleared state leads into the centring below.
    if (Prozent > 0 && !programm().ProgrammOptionen.ModaleFensterPositionen) state.clear();
    if (state.isEmpty()) {
        const QRect h = hauptRechteck();
        QSize groesse = r->size();
        // For a main window of 1200 x 800 at (100, 50), Prozent 75 gives 900 x 600, which the move
        // below puts at (250, 150).
        if (Prozent > 0) groesse = QSize(h.width() * Prozent / 100, h.height() * Prozent / 100);
        r->resize(groesse);
        // Centred with the size it took: a window cannot become smaller than its contents allow.
        groesse = r->size();
        r->move((h.width() - groesse.width()) / 2 + h.x(), (h.height() - groesse.height()) / 2 + h.y());
        return;
    }
    const int zustand = WertImBereich(int(vb::Val(state)), 0, 2, 1);
    const QString position = INILesen(QString(), abschnitt, kPosition, QString());
    if (!position.isEmpty()) {
        QStringList teile;
        TextZerlegen(position, QStringLiteral(";"), teile);
        while (teile.size() < 5) teile.append(QString());
        // The four numbers are read from index 1 to 4, which is why the list is first padded to
        // five entries.
        const auto l = zahl(teile[1]), t = zahl(teile[2]), w = zahl(teile[3]), hh = zahl(teile[4]);
        // One bad number or a size of 0 drops the whole stored place; the window keeps its present
        // geometry.
        if (l && t && w && hh && *w > 0 && *hh > 0)
            r->setGeometry(ui::twipsZuPixelX(*l), ui::twipsZuPixelY(*t), ui::twipsZuPixelX(*w), ui::twipsZuPixelY(*hh));
    }
    // After setGeometry, so that the normal place is already set when the window is maximized.
    if (zustand == 2) r->showMaximized();
    else if (zustand == 1) r->showMinimized();
}

namespace {
// Watches one dialog and belongs to it as its child, so it goes when the dialog goes. Place and
// size are restored at the first Show only; a dialog hidden and shown again stays where the user
// left it.
class Dialogplatz : public QObject {
public:
    Dialogplatz(QWidget* dialog, bool nachCaption, int prozent)
        : QObject(dialog)
        , m_nachCaption(nachCaption)
        , m_prozent(prozent)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* d = qobject_cast<QWidget*>(o);
        if (d && e->type() == QEvent::Show && !m_platziert) {
            // Raised before the call, which may itself show the window maximized, so that a nested
            // Show does not place it twice.
            m_platziert = true;
            FensterPosition(d, false, m_nachCaption, m_prozent);
        } else if (d && e->type() == QEvent::Hide && m_platziert && !e->spontaneous()) {
            FensterPosition(d, true, m_nachCaption, m_prozent);
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_nachCaption;
    int m_prozent;
    bool m_platziert = false;
};
} // namespace

void DialogPlatzieren(QWidget* Dialog, bool NachCaption, int Prozent)
{
    if (Dialog) new Dialogplatz(Dialog, NachCaption, Prozent);
}

int TabulatorSenden()
{
    if (QWidget* f = QApplication::focusWidget()) {
        // Posted, not sent: the Tab is handled only after the key event now in progress, and Qt's
        // queue deletes both events. Without a focused control nothing happens.
        QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
    }
    return 0;
}

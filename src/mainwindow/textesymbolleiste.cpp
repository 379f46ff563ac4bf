/*
 * Lets the user retype the captions and tool tips of one toolbar band, with the band refreshed on
 * each change. setDatenband lists the band's tools; choosing a row copies that tool's texts into
 * the two input fields, and typing there writes them back through MskInp_Change. The flag m_bereit
 * tells typing apart from fields being filled by code. Independently of this, the constructor
 * restores the window's place through the settings hooks of umgebung() and the destructor stores
 * it.
 */
#include "mainwindow/textesymbolleiste.h"

#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace hauptfenster {

using namespace toolbar;

namespace {

// The place of the window in the settings file, under the window's name, as every window keeps it.
const QString kAbschnitt = QStringLiteral("TexteSymbolleiste");

} // namespace

TexteSymbolleiste::TexteSymbolleiste(QWidget* parent) : QDialog(parent)
{
    setObjectName(kAbschnitt);
    setWindowTitle(QStringLiteral("Texte für Symbolleiste ändern"));
    ui::hilfeKontext(this, 922);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* g = new QGridLayout(this);
    List1 = new QListWidget(this);
    List1->setProperty("Tag", QStringLiteral("Schaltfläche"));
    MskInp[0] = new QLineEdit(this);
    MskInp[0]->setProperty("Tag", QStringLiteral("Text"));
    MskInp[1] = new QLineEdit(this);
    MskInp[1]->setProperty("Tag", QStringLiteral("Quickinfo"));
    Command1 = new QPushButton(QStringLiteral("Schließen"), this);
    Command1->setAutoDefault(false);
    ui::enterDrueckt(Command1);
    g->addWidget(List1, 0, 0, 3, 1);
    g->addWidget(Command1, 0, 1, Qt::AlignTop);
    g->addWidget(MskInp[0], 3, 0);
    g->addWidget(MskInp[1], 4, 0, 1, 2);
    g->setColumnStretch(0, 1);
    resize(435, 234);   // 6520 × 3510 twips
    const QVariant schrift = wert(QStringLiteral("SymbolleistenSchrift"));
    if (schrift.canConvert<QFont>()) setFont(schrift.value<QFont>());
    for (QLineEdit* e : MskInp) e->installEventFilter(this);
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(MskInp[0], &QLineEdit::textChanged, this, [this] { MskInp_Change(0); });
    connect(MskInp[1], &QLineEdit::textChanged, this, [this] { MskInp_Change(1); });
    // "Schließen" is also the cancel button: Esc ends the dialog through reject().
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because a stored place replaces the design size set above, while without one that
    // size is what gets centred.
    positionLaden();
}

TexteSymbolleiste::~TexteSymbolleiste()
{
    positionSpeichern();
}

void TexteSymbolleiste::positionLaden()
{
    const auto& lesen = umgebung().iniLesen;
    // An empty State means that nothing was stored or that the dialog was last closed minimised;
    // either way the centred design size is used.
    const QString state = lesen ? lesen(kAbschnitt, QStringLiteral("State"), QString()).trimmed() : QString();
    QStringList teile = lesen ? lesen(kAbschnitt, QStringLiteral("Position"), QString()).split(u';') : QStringList();
    std::vector<double> zahlen;
    // A decimal comma is read too: "97,5" gives 97.5. Of the four parts positionSpeichern writes,
    // a single unreadable, infinite or oversized one leaves three, so the whole Position is
    // rejected instead of its values shifting.
    for (QString& t : teile) {
        bool ok = false;
        const double v = t.trimmed().replace(u',', u'.').toDouble(&ok);
        if (ok && std::isfinite(v) && std::abs(v) < 1e7) zahlen.push_back(v);
    }
    if (!state.isEmpty() && zahlen.size() == 4 && zahlen[2] > 0 && zahlen[3] > 0) {
        setGeometry(ui::twipsZuPixelX(zahlen[0]), ui::twipsZuPixelY(zahlen[1]), ui::twipsZuPixelX(zahlen[2]),
                    ui::twipsZuPixelY(zahlen[3]));
        // The geometry is set before this so that leaving the maximised state has a normal size to
        // return to.
        if (state == u"2") setWindowState(Qt::WindowMaximized);
        return;
    }
    // Nothing stored: the design size, centred on the main window.
    QRect h;
    if (QWidget* p = parentWidget()) h = p->window()->frameGeometry();
    else if (const QScreen* s = QGuiApplication::primaryScreen()) h = s->availableGeometry();
    // With a main window 1000 pixels wide at x = 100, a dialog 435 wide lands at 100 + 565 / 2 =
    // 382.
    if (h.isValid()) move(h.x() + (h.width() - width()) / 2, h.y() + (h.height() - height()) / 2);
}

void TexteSymbolleiste::positionSpeichern()
{
    const auto& schreiben = umgebung().iniSchreiben;
    if (!schreiben) return;
    // A settings file that cannot be written costs the place only.
    vb::weiterBeiFehler([&] {
        if (isMinimized()) {
            schreiben(kAbschnitt, QStringLiteral("Position"), QString());
            schreiben(kAbschnitt, QStringLiteral("State"), QString());
        } else if (isMaximized()) {
            // Position is not written, so it keeps what an earlier closing stored and not the size
            // of the maximised window.
            schreiben(kAbschnitt, QStringLiteral("State"), QStringLiteral("2"));
        } else {
            const QRect g = geometry();
            // Left, top, width and height, in the order positionLaden reads them.
            const QStringList teile{QString::number(std::lround(ui::pixelZuTwipsX(g.x()))),
                                    QString::number(std::lround(ui::pixelZuTwipsY(g.y()))),
                                    QString::number(std::lround(ui::pixelZuTwipsX(g.width()))),
                                    QString::number(std::lround(ui::pixelZuTwipsY(g.height())))};
            schreiben(kAbschnitt, QStringLiteral("Position"), teile.join(u';'));
            schreiben(kAbschnitt, QStringLiteral("State"), QStringLiteral("0"));
        }
    });
}

// The band is kept as a plain pointer and not owned, so it must outlive the editing. Null is
// allowed and leaves the list and both fields empty.
void TexteSymbolleiste::setDatenband(Band* tBand)
{
    m_bereit = false;
    m_band = tBand;
    List1->clear();
    MskInp[0]->clear();
    MskInp[1]->clear();
    // Separators are skipped, so a row number is not a tool's index in the band; the handlers look
    // tools up by name instead.
    if (m_band)
        for (const auto& t : m_band->Tools)
            if (t->ToolType != ddTTSeparator) List1->addItem(t->Name);
    // Changes the current row from none to 0, which runs List1_Click and fills the fields. That is
    // why m_band has to be set before.
    if (List1->count() > 0) List1->setCurrentRow(0);
    m_bereit = true;
}

void TexteSymbolleiste::List1_Click()
{
    // setText emits textChanged just as typing does. Without the flag, MskInp_Change would write
    // the same texts back and refresh the band for each field.
    m_bereit = false;
    Tool* t = (m_band && List1->currentItem()) ? m_band->Tools(List1->currentItem()->text()) : nullptr;
    MskInp[0]->setText(t ? t->Caption : QString());
    MskInp[1]->setText(t ? t->ToolTipText : QString());
    m_bereit = true;
}

// Writes straight into the tool, so there is nothing to confirm or undo: closing with Esc keeps
// the changes, and an emptied field stores an empty text.
void TexteSymbolleiste::MskInp_Change(int index)
{
    if (!m_bereit || !m_band || !List1->currentItem()) return;
    Tool* t = m_band->Tools(List1->currentItem()->text());
    if (!t) return;
    if (index == 0) t->Caption = MskInp[0]->text();
    else t->ToolTipText = MskInp[1]->text();
    m_band->Refresh();
}

// Installed on the two input fields only. Enter moves the focus on, as Tab does, and is consumed
// here so that it reaches neither the field nor the dialog.
bool TexteSymbolleiste::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Handles keys the focused child left unaccepted. Enter must not reach QDialog, which would look
// for a default button to press; other keys must, since Esc closes the dialog there.
void TexteSymbolleiste::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace hauptfenster

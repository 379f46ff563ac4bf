#include "mainwindow/textesymbolleiste.h"

#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace hauptfenster {

using namespace toolbar;

TexteSymbolleiste::TexteSymbolleiste(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Texte für Symbolleiste ändern"));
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
}

void TexteSymbolleiste::setDatenband(Band* tBand)
{
    m_bereit = false;
    m_band = tBand;
    List1->clear();
    MskInp[0]->clear();
    MskInp[1]->clear();
    if (m_band)
        for (const auto& t : m_band->Tools)
            if (t->ToolType != ddTTSeparator) List1->addItem(t->Name);
    if (List1->count() > 0) List1->setCurrentRow(0);
    m_bereit = true;
}

void TexteSymbolleiste::List1_Click()
{
    m_bereit = false;
    Tool* t = (m_band && List1->currentItem()) ? m_band->Tools(List1->currentItem()->text()) : nullptr;
    MskInp[0]->setText(t ? t->Caption : QString());
    MskInp[1]->setText(t ? t->ToolTipText : QString());
    m_bereit = true;
}

void TexteSymbolleiste::MskInp_Change(int index)
{
    if (!m_bereit || !m_band || !List1->currentItem()) return;
    Tool* t = m_band->Tools(List1->currentItem()->text());
    if (!t) return;
    if (index == 0) t->Caption = MskInp[0]->text();
    else t->ToolTipText = MskInp[1]->text();
    m_band->Refresh();
}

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

void TexteSymbolleiste::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        if (!umgebung().hilfeDatei.isEmpty())
            if (const auto& f = umgebung().plattform.HtmlHelp) f(umgebung().hilfeDatei, 15, 922);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace hauptfenster

/*
 * Edits one RTF text in a modal dialog. bearbeiten fills the text field through setRtf, runs the
 * dialog and reads the result back through rtf; in between, the document inside m_text holds the
 * text and its formats. Toolbar actions change it through formatAnwenden or setAlignment, and
 * anzeigeAbgleichen carries the format at the cursor back to the toolbar. The two directions do
 * not loop, because the toolbar is wired to signals that setting a value from code does not send.
 */
#include "platform/richtext/window/editor.h"
#include "platform/ui/abbau.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/richtext/window/textdokument.h"

namespace rtf {

namespace {

QToolButton* knopf(QWidget* eltern, const QString& text, const QString& name, const QString& tipp, const QKeySequence& taste)
{
    auto* k = new QToolButton(eltern);
    k->setText(text);
    k->setObjectName(name);
    k->setToolTip(tipp);
    k->setCheckable(true);
    if (!taste.isEmpty()) k->setShortcut(taste);
    return k;
}

}  // namespace

Editor::Editor(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("RTFEditor"));
    setWindowTitle(QStringLiteral("Text bearbeiten"));
    resize(720, 520);
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setAcceptRichText(false);
    m_text->setTabChangesFocus(false);
    m_schrift = new QFontComboBox(this);
    m_schrift->setObjectName(QStringLiteral("Schriftart"));
    m_groesse = new QDoubleSpinBox(this);
    m_groesse->setObjectName(QStringLiteral("Schriftgroesse"));
    m_groesse->setRange(4, 96);
    m_groesse->setDecimals(1);
    m_groesse->setSingleStep(1);
    m_fett = knopf(this, QStringLiteral("F"), QStringLiteral("Fett"), QStringLiteral("Fett"), QKeySequence::Bold);
    m_kursiv = knopf(this, QStringLiteral("K"), QStringLiteral("Kursiv"), QStringLiteral("Kursiv"), QKeySequence::Italic);
    m_unterstrichen = knopf(this, QStringLiteral("U"), QStringLiteral("Unterstrichen"), QStringLiteral("Unterstrichen"), QKeySequence::Underline);
    m_links = knopf(this, QStringLiteral("Links"), QStringLiteral("Linksbuendig"), QStringLiteral("Linksbündig"), {});
    m_mitte = knopf(this, QStringLiteral("Mitte"), QStringLiteral("Zentriert"), QStringLiteral("Zentriert"), {});
    m_rechts = knopf(this, QStringLiteral("Rechts"), QStringLiteral("Rechtsbuendig"), QStringLiteral("Rechtsbündig"), {});
    m_block = knopf(this, QStringLiteral("Block"), QStringLiteral("Blocksatz"), QStringLiteral("Blocksatz"), {});
    QFont f = m_fett->font();
    f.setBold(true);
    m_fett->setFont(f);
    f = m_kursiv->font();
    f.setItalic(true);
    m_kursiv->setFont(f);
    f = m_unterstrichen->font();
    f.setUnderline(true);
    m_unterstrichen->setFont(f);

    auto* leiste = new QHBoxLayout;
    leiste->addWidget(m_schrift, 1);
    leiste->addWidget(m_groesse);
    for (QToolButton* k : {m_fett, m_kursiv, m_unterstrichen, m_links, m_mitte, m_rechts, m_block}) leiste->addWidget(k);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    auto* l = new QVBoxLayout(this);
    l->addLayout(leiste);
    l->addWidget(m_text, 1);
    l->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Each handler sets a single property, so that merging leaves the others as they are: making a
    // word bold keeps its font and size.
    connect(m_fett, &QToolButton::clicked, this, [this](bool an) {
        QTextCharFormat cf;
        cf.setFontWeight(an ? QFont::Bold : QFont::Normal);
        formatAnwenden(cf);
    });
    connect(m_kursiv, &QToolButton::clicked, this, [this](bool an) {
        QTextCharFormat cf;
        cf.setFontItalic(an);
        formatAnwenden(cf);
    });
    connect(m_unterstrichen, &QToolButton::clicked, this, [this](bool an) {
        QTextCharFormat cf;
        cf.setFontUnderline(an);
        formatAnwenden(cf);
    });
    connect(m_schrift, &QFontComboBox::textActivated, this, [this](const QString& name) {
        QTextCharFormat cf;
        cf.setFontFamilies({name});
        formatAnwenden(cf);
    });
    // editingFinished comes on Enter or when the field loses focus, so typing 48 does not first
    // apply a size of 4.
    connect(m_groesse, &QDoubleSpinBox::editingFinished, this, [this] {
        QTextCharFormat cf;
        cf.setFontPointSize(m_groesse->value());
        formatAnwenden(cf);
    });
    const QList<QPair<QToolButton*, Qt::Alignment>> ausrichtungen{
        {m_links, Qt::AlignLeft}, {m_mitte, Qt::AlignHCenter}, {m_rechts, Qt::AlignRight}, {m_block, Qt::AlignJustify}};
    for (const auto& [k, a] : ausrichtungen) {
        const Qt::Alignment ausrichtung = a;
        connect(k, &QToolButton::clicked, this, [this, ausrichtung] {
            m_text->setAlignment(ausrichtung);
            // The buttons are no exclusive group: clicking the one that is already down releases
            // it. Comparing with the text again presses it back, and after a real change releases
            // the former one.
            anzeigeAbgleichen();
        });
    }
    connect(m_text, &QTextEdit::cursorPositionChanged, this, &Editor::anzeigeAbgleichen);
    connect(m_text, &QTextEdit::currentCharFormatChanged, this, &Editor::anzeigeAbgleichen);
    m_text->setFocus();
}

Editor::~Editor()
{
    // Belongs in this body: the child widgets are deleted only later, by the base class, and a
    // signal from them would then reach an Editor whose own part is already gone.
    ui::kinderSignaleTrennen(this);
}

void Editor::formatAnwenden(const QTextCharFormat& f)
{
    QTextCursor c = m_text->textCursor();
    // textCursor returns a copy, so selecting the word here formats it without changing the
    // selection the user sees.
    if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(f);
    // Sets the format for text typed next as well, which matters where the cursor stands on no
    // word.
    m_text->mergeCurrentCharFormat(f);
    m_text->setFocus();
}

void Editor::anzeigeAbgleichen()
{
    const QTextCharFormat cf = m_text->currentCharFormat();
    m_fett->setChecked(cf.fontWeight() >= QFont::DemiBold);
    m_kursiv->setChecked(cf.fontItalic());
    m_unterstrichen->setChecked(cf.fontUnderline());
    // Text without a font or size of its own is written in the document's standard font.
    const QFont standard = m_text->document()->defaultFont();
    const QStringList familien = cf.fontFamilies().toStringList();
    m_schrift->setCurrentFont(QFont(familien.isEmpty() ? standard.family() : familien.first()));
    // A point size of 0 means the text sets none. The standard font gives -1 if its size is set in
    // pixels; the field then keeps its value.
    const qreal groesse = cf.fontPointSize() > 0 ? cf.fontPointSize() : standard.pointSizeF();
    if (groesse > 0) m_groesse->setValue(groesse);
    const Qt::Alignment a = m_text->alignment();
    // Left is what remains when none of the other three is set, so text without an alignment shows
    // as left too.
    m_links->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    m_mitte->setChecked(a & Qt::AlignHCenter);
    m_rechts->setChecked(a & Qt::AlignRight);
    m_block->setChecked(a & Qt::AlignJustify);
}

void Editor::setRtf(const QString& rtf)
{
    inDokument(rtf, *m_text->document());
    m_text->moveCursor(QTextCursor::Start);
    // Needed in its own right: the cursor may already stand at the start, and then moving it sends
    // no signal.
    anzeigeAbgleichen();
}

QString Editor::rtf() const
{
    return ausDokument(*m_text->document());
}

// rtf is both input and result. It is replaced only on OK; Cancel or closing the window leaves it
// untouched and returns false. An empty title keeps the one set by the constructor.
bool bearbeiten(QWidget* eltern, const QString& titel, QString& rtf)
{
    Editor e(eltern);
    if (!titel.isEmpty()) e.setWindowTitle(titel);
    e.setRtf(rtf);
    if (e.exec() != QDialog::Accepted) return false;
    rtf = e.rtf();
    return true;
}

}  // namespace rtf

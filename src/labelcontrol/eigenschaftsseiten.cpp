/*
 * Builds the label's tabbed property dialog from pages laid out by hand in dialog units. A page
 * constructor creates its fields with the helpers of Eigenschaftsseite and registers them through
 * binden, which ties a field to a property name and a change mark. laden copies the property
 * values into the fields and clears the marks; a user edit sets the mark and emits aenderung, on
 * which the dialog enables Apply. anwenden writes the marked fields in binding order, and a
 * refusal ends the run and keeps the dialog open on that page.
 */
#include "labelcontrol/eigenschaftsseiten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "labelcontrol/intern.h"

namespace vx3dlbl {

namespace {

// A property by name, found without regard to case ("Wallpaper" reaches WallPaper).
QMetaProperty eigenschaftNamens(const QObject* o, const QString& name)
{
    const QMetaObject* mo = o->metaObject();
    // The search starts at propertyOffset, so inherited properties are not considered; a class
    // derived from the label would hide the label's own properties from it. No match gives an
    // invalid QMetaProperty, which the callers test for.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        if (name.compare(QLatin1String(mo->property(i).name()), Qt::CaseInsensitive) == 0)
            return mo->property(i);
    return {};
}

} // namespace

// The first three ids also stand in the class table of vx3dlabel.cpp, from which the pages are
// created by id, so both places have to agree.
QStringList seitenIds()
{
    return {QStringLiteral("{886939C4-7807-101C-BB03-00AA00575482}"),
            QStringLiteral("{91D8DC02-FFF2-11CE-A72D-00AA00623EA5}"),
            QStringLiteral("{91D8DC04-FFF2-11CE-A72D-00AA00623EA5}"),
            QStringLiteral("{0BE35201-8F91-11CE-9DE3-00AA004BB851}"),
            QStringLiteral("{0BE35200-8F91-11CE-9DE3-00AA004BB851}"),
            QStringLiteral("{0BE35202-8F91-11CE-9DE3-00AA004BB851}")};
}

// --- one page --------------------------------------------------------------------------------

Eigenschaftsseite::Eigenschaftsseite(const QString& titel, QWidget* parent) : QWidget(parent), m_titel(titel)
{
    // The font has to be set before einheiten is called, since that measures with font() and the
    // minimum size would otherwise not fit the fields placed later.
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    const QRect r = einheiten(0, 0, 250, 110);
    setMinimumSize(r.size());
}

// Scales by the page's font: four horizontal units make one average character widened by 15
// percent, eight vertical units one line height. With a character width of 6 and a height of 13
// pixels, 250 by 110 units become 250 * 1.725 = 431 by 110 * 1.625 = 179 pixels.
QRect Eigenschaftsseite::einheiten(int x, int y, int b, int h) const
{
    const QFontMetrics fm(font());
    // Wider than a dialog unit strictly is: the free fonts run wider than the texts were laid out for.
    const double ex = fm.averageCharWidth() * 1.15 / 4.0, ey = fm.height() / 8.0;
    return QRect(qRound(x * ex), qRound(y * ey), qRound(b * ex), qRound(h * ey));
}

// The partner becomes the label's buddy, so the letter after & in the text moves the focus to it.
// It therefore has to be created before this call.
QLabel* Eigenschaftsseite::text(const QString& inhalt, int x, int y, int b, int h, QWidget* partner)
{
    auto* l = new QLabel(inhalt, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned: a font wider than the dialog units were made for grows the text leftwards.
    QRect r = einheiten(x, y, b, h);
    // right() is the last pixel inside the rectangle. With left 71 and width 79 it is 149; a text
    // needing 100 moves left to 49 while the right edge stays. The qMax stops the growth at the
    // page's left edge.
    const int noetig = l->sizeHint().width();
    if (noetig > r.width())
        r.setLeft(qMax(0, r.right() - noetig));
    r.setHeight(qMax(r.height(), l->sizeHint().height()));
    l->setGeometry(r);
    l->setBuddy(partner);
    return l;
}

QComboBox* Eigenschaftsseite::liste(const QStringList& eintraege, int x, int y, int b)
{
    auto* c = new QComboBox(this);
    c->addItems(eintraege);
    // addItems selects the first row by itself; -1 takes that back until laden sets the row. Row
    // numbers double as property values, so the entries have to be given in value order from 0.
    c->setCurrentIndex(-1);
    const QRect r = einheiten(x, y, b, 12);
    c->setGeometry(r.x(), r.y(), r.width(), qMax(r.height(), c->sizeHint().height()));
    return c;
}

QLineEdit* Eigenschaftsseite::eingabe(int x, int y, int b, int h)
{
    auto* e = new QLineEdit(this);
    const QRect r = einheiten(x, y, b, h);
    e->setGeometry(r.x(), r.y(), r.width(), qMax(r.height(), e->sizeHint().height()));
    return e;
}

QCheckBox* Eigenschaftsseite::schalter(const QString& inhalt, int x, int y, int b, int h)
{
    auto* c = new QCheckBox(inhalt, this);
    const QRect r = einheiten(x, y, b, h);
    c->setGeometry(r.x(), r.y(), qMax(r.width(), c->sizeHint().width()), qMax(r.height(), c->sizeHint().height()));
    return c;
}

void Eigenschaftsseite::binden(const char* eigenschaft, QWidget* feld)
{
    // The handler keeps the index and not the address of the binding: later calls append to the
    // list, which may move its elements.
    const int nr = int(m_bindungen.size());
    m_bindungen.append({QString::fromLatin1(eigenschaft), feld, false});
    auto markieren = [this, nr] {
        m_bindungen[nr].geaendert = true;
        emit aenderung();
    };
    // Only what the user does marks a field: loading does not.
    if (auto* c = qobject_cast<QComboBox*>(feld))
        connect(c, &QComboBox::activated, this, markieren);
    else if (auto* e = qobject_cast<QLineEdit*>(feld))
        connect(e, &QLineEdit::textEdited, this, markieren);
    else if (auto* s = qobject_cast<QCheckBox*>(feld))
        connect(s, &QCheckBox::clicked, this, markieren);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(feld))
        connect(t, &QPlainTextEdit::textChanged, this, [this, t, markieren] {
            if (!t->signalsBlocked())
                markieren();
        });
}

// Fills the fields and makes the page count as unchanged. A property the object lacks reads as an
// empty QVariant: a list then shows row 0, a text field is emptied and a check box cleared. The
// object must not be null.
void Eigenschaftsseite::laden(QObject* steuerelement)
{
    for (Bindung& b : m_bindungen) {
        const QMetaProperty p = eigenschaftNamens(steuerelement, b.eigenschaft);
        const QVariant wert = p.isValid() ? p.read(steuerelement) : QVariant();
        // Holds back the field's signals for this pass of the loop. QPlainTextEdit emits
        // textChanged for setPlainText too, so without the blocker loading would mark the caption
        // as changed.
        const QSignalBlocker sperre(b.feld);
        if (auto* c = qobject_cast<QComboBox*>(b.feld)) {
            // A value the list does not offer leaves nothing chosen.
            const int i = wert.toInt();
            c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        } else if (auto* e = qobject_cast<QLineEdit*>(b.feld)) {
            e->setText(wert.toString());
        } else if (auto* s = qobject_cast<QCheckBox*>(b.feld)) {
            s->setChecked(wert.toBool());
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(b.feld)) {
            t->setPlainText(wert.toString());
        }
        b.geaendert = false;
    }
}

bool Eigenschaftsseite::geaendert() const
{
    for (const Bindung& b : m_bindungen)
        if (b.geaendert)
            return true;
    return false;
}

void Eigenschaftsseite::melden(const QString& inhalt)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vx3dLabel"), inhalt, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);   // the refused entry is the user's text, not markup
    box.exec();
}

namespace {
// The refused entry handed back with the focus and selected whole, so that what the user types
// next replaces it.
void fokusZurueck(QWidget* feld)
{
    feld->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(feld)) e->selectAll();
}
} // namespace

// Writes in binding order and stops at the first refusal. Fields written before it keep their new
// values in the control and have lost their mark, so the next attempt starts at the refused one.
// Unmarked fields are left alone, which preserves values changed elsewhere since loading.
bool Eigenschaftsseite::anwenden(QObject* steuerelement)
{
    for (Bindung& b : m_bindungen) {
        if (!b.geaendert)
            continue;
        const QMetaProperty p = eigenschaftNamens(steuerelement, b.eigenschaft);
        if (!p.isValid())
            continue;
        QVariant wert;
        bool zahlFalsch = false;
        if (auto* c = qobject_cast<QComboBox*>(b.feld)) {
            if (c->currentIndex() < 0)
                continue;
            wert = c->currentIndex();
        } else if (auto* e = qobject_cast<QLineEdit*>(b.feld)) {
            // A 16-bit property needs a whole number: " 12 " gives 12, while "12a" and an empty
            // field set zahlFalsch. Other properties take the text unchanged.
            if (p.metaType().id() == QMetaType::Short) {
                bool ok = false;
                const int zahl = e->text().trimmed().toInt(&ok);
                zahlFalsch = !ok;
                wert = zahl;
            } else {
                wert = e->text();
            }
        } else if (auto* s = qobject_cast<QCheckBox*>(b.feld)) {
            wert = s->isChecked();
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(b.feld)) {
            wert = t->toPlainText();
        }
        if (zahlFalsch) {
            melden(QStringLiteral("Geben Sie eine ganze Zahl ein."));
            fokusZurueck(b.feld);
            return false;
        }
        // A refusal arrives as a Fehler, from the range check here or out of the property's
        // setter. 40000 parses as a number but lies above 32767 and fails here; -1 as a bevel size
        // passes this check and is refused by the label's own range.
        try {
            // Beyond 16 bits no value is accepted; the conversion would wrap it.
            if (p.metaType().id() == QMetaType::Short && (wert.toInt() < SHRT_MIN || wert.toInt() > SHRT_MAX))
                throw Fehler(FehlerUngueltigerWert, QStringLiteral("Ungültiger Eigenschaftswert"));
            p.write(steuerelement, wert);
        } catch (const Fehler& f) {
            melden(f.text());
            fokusZurueck(b.feld);
            return false;
        }
        b.geaendert = false;
    }
    return true;
}

// --- the three pages ---------------------------------------------------------------------------

Vx3dLabelPropPage::Vx3dLabelPropPage(QWidget* parent) : Eigenschaftsseite(QStringLiteral("General"), parent)
{
    // The group boxes are made first because later siblings are stacked above earlier ones; made
    // last, they would lie over the fields and take their mouse clicks. The fields are children of
    // the page, so their coordinates count from the page's corner and not from a box.
    auto* gruppe1 = new QGroupBox(this);
    gruppe1->setGeometry(einheiten(2, 0, 133, 105));
    auto* gruppe2 = new QGroupBox(this);
    gruppe2->setGeometry(einheiten(141, 0, 105, 75));
    Alignment = liste({QStringLiteral("0 - Left"), QStringLiteral("1 - Right"), QStringLiteral("2 - Center")}, 46, 10, 84);
    text(QStringLiteral("A&lignment:"), 4, 10, 38, 11, Alignment);
    VAlignment = liste({QStringLiteral("0 - Top"), QStringLiteral("1 - Bottom"), QStringLiteral("2 - Center")}, 46, 26, 84);
    text(QStringLiteral("&VAlignment:"), 4, 26, 38, 11, VAlignment);
    Caption = new QPlainTextEdit(this);
    Caption->setGeometry(einheiten(46, 42, 84, 39));
    Caption->setTabChangesFocus(true);
    Caption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Caption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text(QStringLiteral("&Caption:"), 12, 42, 30, 9, Caption);
    Wallpaper = liste({QStringLiteral("0 - StrBlt"), QStringLiteral("1 - BitBlt"), QStringLiteral("2 - Replicate")}, 46, 86, 84);
    Wallpaper->setCurrentIndex(0);
    text(QStringLiteral("&Wallpaper:"), 6, 88, 36, 9, Wallpaper);
    Autosize = schalter(QStringLiteral("Autosize"), 166, 12, 46, 10);
    GlobalMem = schalter(QStringLiteral("&GlobalMem"), 165, 27, 46, 10);
    Multiline = schalter(QStringLiteral("&MultiLine"), 165, 42, 46, 10);
    NoPrefix = schalter(QStringLiteral("&NoPrefix"), 165, 57, 46, 10);
    About = new QPushButton(QStringLiteral("A&bout..."), this);
    About->setGeometry(einheiten(185, 87, 55, 15));
    connect(About, &QPushButton::clicked, this, [] {
        // A temporary control shows the box; the raised count keeps it from making another.
        AboutAnfrage anfrage;
        Vx3dLabel vorlage;
        vorlage.AboutBox();
    });
    for (auto [name, feld] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Wallpaper", Wallpaper}, {"VAlignment", VAlignment}, {"Alignment", Alignment}, {"Caption", Caption},
             {"Autosize", Autosize}, {"GlobalMem", GlobalMem}, {"Multiline", Multiline}, {"NoPrefix", NoPrefix}})
        binden(name, feld);
}

// A label whose BevelStyle is 3 or 4 shows no choice in the list, because laden finds no such row.
// The field stays unmarked, so OK leaves the value in place unless the user picks a row.
Vx3dLabelPropPage1::Vx3dLabelPropPage1(QWidget* parent) : Eigenschaftsseite(QStringLiteral("Bevels And Borders"), parent)
{
    BorderStyle = liste({QStringLiteral("0 - No border"), QStringLiteral("1 - Single line"),
                         QStringLiteral("2 - Single line with rounded corners")}, 92, 12, 107);
    text(QStringLiteral("B&orderStyle:"), 41, 13, 46, 12, BorderStyle);
    BevelSize = eingabe(91, 30, 53, 12);
    text(QStringLiteral("BevelSi&ze:"), 49, 31, 38, 12, BevelSize);
    // Only the first three outer and two inner styles are offered; the others only as properties.
    BevelStyle = liste({QStringLiteral("0 - Lowered"), QStringLiteral("1 - Raised"), QStringLiteral("2 - Chiseled")}, 92, 48, 107);
    text(QStringLiteral("Bevel&Style:"), 44, 49, 44, 12, BevelStyle);
    BevelSizeInside = eingabe(92, 66, 53, 12);
    text(QStringLiteral("Be&velSizeInner:"), 31, 67, 57, 12, BevelSizeInside);
    BevelStyleInside = liste({QStringLiteral("0 - Lowered"), QStringLiteral("1 - Raised")}, 92, 84, 107);
    text(QStringLiteral("BevelStyle&Inner:"), 11, 85, 76, 11, BevelStyleInside);
    for (auto [name, feld] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"BevelSize", BevelSize}, {"BevelStyle", BevelStyle}, {"BevelSizeInside", BevelSizeInside},
             {"BorderStyle", BorderStyle}, {"BevelStyleInside", BevelStyleInside}})
        binden(name, feld);
}

// The angles are bound first and FormatString last. With FontEscapement changed to 150 and
// FontOrientation to 3601, the escapement is written, the orientation is refused, and changes to
// the other three fields wait for the next attempt.
Vx3dLabelPropPage2::Vx3dLabelPropPage2(QWidget* parent) : Eigenschaftsseite(QStringLiteral("Label"), parent)
{
    FormatString = eingabe(103, 12, 91, 12);
    text(QStringLiteral("Format&String:"), 31, 12, 66, 10, FormatString);
    FontStyle = liste({QStringLiteral("0 - None"), QStringLiteral("1 - Raised"), QStringLiteral("2 - Raised with more shading"),
                       QStringLiteral("3 - Lowered"), QStringLiteral("4 - Lowered with more shading")}, 101, 30, 94);
    text(QStringLiteral("&FontStyle:"), 59, 30, 37, 10, FontStyle);
    FontEscapement = eingabe(101, 48, 35, 12);
    text(QStringLiteral("Font&Escapement:"), 37, 49, 60, 9, FontEscapement);
    FontOrientation = eingabe(101, 66, 35, 12);
    text(QStringLiteral("Font&Orientation:"), 39, 67, 58, 9, FontOrientation);
    FontTransparent = schalter(QStringLiteral("Font&Transparent"), 39, 84, 71, 8);
    FontTransparent->setLayoutDirection(Qt::RightToLeft);   // the text left of the box
    for (auto [name, feld] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"FontEscapement", FontEscapement}, {"FontOrientation", FontOrientation}, {"FontStyle", FontStyle},
             {"FontTransparent", FontTransparent}, {"FormatString", FormatString}})
        binden(name, feld);
}

// --- the dialog ----------------------------------------------------------------------------------

Eigenschaftsdialog::Eigenschaftsdialog(QObject* steuerelement, QWidget* parent)
    : QDialog(parent), m_steuerelement(steuerelement)
{
    setWindowTitle(QStringLiteral("Vx3dLabel Properties"));
    auto* l = new QVBoxLayout(this);
    Seiten = new QTabWidget(this);
    Allgemein = new Vx3dLabelPropPage(this);
    Rahmen = new Vx3dLabelPropPage1(this);
    Beschriftung = new Vx3dLabelPropPage2(this);
    // The pages are filled here, so the control must not be null in the constructor; later the
    // QPointer tells whether it still exists.
    for (Eigenschaftsseite* s : std::initializer_list<Eigenschaftsseite*>{Allgemein, Rahmen, Beschriftung}) {
        Seiten->addTab(s, s->titel());
        s->laden(steuerelement);
    }
    l->addWidget(Seiten);
    Knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    l->addWidget(Knoepfe);
    QPushButton* uebernehmen = Knoepfe->button(QDialogButtonBox::Apply);
    uebernehmen->setEnabled(false);
    for (Eigenschaftsseite* s : std::initializer_list<Eigenschaftsseite*>{Allgemein, Rahmen, Beschriftung})
        connect(s, &Eigenschaftsseite::aenderung, uebernehmen, [uebernehmen] { uebernehmen->setEnabled(true); });
    connect(Knoepfe, &QDialogButtonBox::accepted, this, &Eigenschaftsdialog::accept);
    connect(Knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply has neither the accept nor the reject role, so it needs its own connection. What it
    // has written stays in the control even if the dialog is then cancelled.
    connect(uebernehmen, &QPushButton::clicked, this, [this, uebernehmen] {
        if (anwenden())
            uebernehmen->setEnabled(false);
    });
}

// True means nothing holds the dialog open, which includes a control destroyed meanwhile. The
// pages are written in tab order; the failing one is brought to the front, the ones after it are
// not tried, and earlier ones remain applied.
bool Eigenschaftsdialog::anwenden()
{
    if (!m_steuerelement)
        return true;
    for (Eigenschaftsseite* s : std::initializer_list<Eigenschaftsseite*>{Allgemein, Rahmen, Beschriftung})
        if (!s->anwenden(m_steuerelement)) {
            Seiten->setCurrentWidget(s);
            return false;
        }
    return true;
}

void Eigenschaftsdialog::accept()
{
    if (anwenden())
        QDialog::accept();
}

// --- about box -----------------------------------------------------------------------------------

int aboutDialogZeigen(QWidget* steuerelement)
{
    // Runs modally over the given widget. The result is QDialog::Accepted for OK and
    // QDialog::Rejected when the box is closed another way.
    QDialog box(steuerelement);
    box.setObjectName(QStringLiteral("VxAbout"));
    box.setWindowTitle(QStringLiteral("About Vx3dLabel"));
    auto* l = new QVBoxLayout(&box);
    l->addWidget(new QLabel(QStringLiteral("Quenby Vx3dLabel Control"), &box));
    l->addWidget(new QLabel(QStringLiteral("Version 5.01.00.01"), &box));
    auto* knopf = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(knopf, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    l->addWidget(knopf);
    return box.exec();
}

} // namespace vx3dlbl

/*
 * Builds the frameless window that serves as splash and as about box. The constructor paints its
 * picture in code, sets the caption from the application's version and places the window on the
 * primary screen. The button starts hidden in both uses, so the caller has to switch it on for the
 * about box. The version must therefore be set on the application before the window is
 * constructed, because the caption is taken once and not refreshed.
 */
#include "mainwindow/about.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/print/typen.h"

namespace hauptfenster {

namespace {

// Credit lines the product owner supplies; empty until then.
const QString kHerstellerZeile;
const QString kHerstellerAnschrift;
const QString kDruckHerstellerZeile;

// All measures derive from the height, so the drawing scales with it. At 282 by 190, s is 57 and
// the eaves lie at y = 76; the roof peaks at about 30, the walls end at about 124 and the name's
// band starts at about 141, clear of the house.
QPixmap produktbild(int breite, int hoehe)
{
    QPixmap pm(breite, hoehe);
    pm.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A house over an open ledger, the name below.
    const double cx = breite / 2.0, s = hoehe * 0.3, basis = hoehe * 0.4;
    QPainterPath dach;
    dach.moveTo(cx - s, basis);
    dach.lineTo(cx, basis - s * 0.8);
    dach.lineTo(cx + s, basis);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Drawn before a brush is set, so the open path is only stroked and not filled.
    p.drawPath(dach);
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    p.drawRect(QRectF(cx - s * 0.7, basis, s * 1.4, s * 0.85));
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 3));
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(cx - s * 0.5, basis + s * 0.21 * i), QPointF(cx + s * 0.5, basis + s * 0.21 * i));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(hoehe / 7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, hoehe * 0.74, breite, hoehe * 0.22), Qt::AlignCenter, QStringLiteral("Torvala"));
    return pm;
}

} // namespace

QString about::beschriftung(const QString& programmVersion)
{
    // Fields count from 0, so "2.0.17" gives 17. A missing or non-numeric third part gives 0.
    const int revision = programmVersion.section(u'.', 2, 2).toInt();
    return QStringLiteral("Torvala 2.0  Release: ") + QString::number(revision) + u'\r' + kHerstellerZeile + u'\r'
           + kHerstellerAnschrift + u'\r' + druck::versionszeile() + u'\r'
           + kDruckHerstellerZeile;
}

about::about(QWidget* parent, bool alsSplash)
    : QDialog(parent, (alsSplash ? Qt::SplashScreen : Qt::Dialog) | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("about"));
    // Closing only hides the dialog; its owner decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QSize groesse(306, 339);   // 4590 × 5090 twips
    setFixedSize(groesse);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    // Without a title bar the window needs an edge of its own.
    auto* VSElastic1 = new QFrame(this);
    VSElastic1->setFrameShape(QFrame::Box);
    aussen->addWidget(VSElastic1);
    auto* l = new QVBoxLayout(VSElastic1);
    Picture2 = new QLabel(this);
    Picture2->setPixmap(produktbild(groesse.width() - 24, 190));
    Picture2->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(this);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    Label1->setFont(tahoma);
    Label1->setWordWrap(true);
    // The label shows carriage returns as line breaks.
    Label1->setText(QString(beschriftung(QCoreApplication::applicationVersion())).replace(u'\r', u'\n'));
    Command1 = new QPushButton(QStringLiteral("Weiter"), this);
    Command1->setDefault(true);
    Command1->setVisible(false);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(Picture2);
    l->addWidget(Label1, 1);
    l->addWidget(Command1, 0, Qt::AlignRight);
    // Without a primary screen the position is left to the window system. On a 1920 by 1080 screen
    // at the origin the window lands at 807, 222: centred across, 30 percent of the free height
    // above it.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect sg = s->geometry();
        move(sg.x() + (sg.width() - width()) / 2, sg.y() + int((sg.height() - height()) * 0.3));
    }
}

void about::setWeiterSichtbar(bool sichtbar)
{
    Command1->setVisible(sichtbar);
    // Focus goes to the button only once it is visible, since a hidden widget cannot take it.
    if (sichtbar) Command1->setFocus();
}

} // namespace hauptfenster

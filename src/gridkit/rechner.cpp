#include "gridkit/rechner.h"
#include "core/window/grafik.h"

#include "core/programm.h"
#include "core/rechenausdruck.h"
#include "core/zahlenformate.h"
#include "gridkit/formhilfen.h"
#include "platform/com/label3d.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/textsenden.h"
#include "platform/vb/format.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace gridkit {

namespace {

// "(" to "9" are the codes 40 to 57: ( ) * + , - . / and the digits.
bool erlaubt(QChar c)
{
    return (c.unicode() >= 40 && c.unicode() <= 57) || c == u'=';
}

} // namespace

Rechner::Rechner(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Rechner"));
    ui::hilfeKontext(this, 908);
    setWindowTitle(QStringLiteral("Rechner"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    if (const QIcon symbol = GrafikSymbol(QStringLiteral("Rechner32.ico")); !symbol.isNull()) setWindowIcon(symbol);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(QFont(QStringLiteral("Tahoma"), 10));
    Text1->setTabChangesFocus(true);
    Text1->installEventFilter(this);
    QString fehler;
    Vx3dLabel1 = com::labelErzeugen(this, {{QStringLiteral("BevelSize"), 1}, {QStringLiteral("BevelStyle"), 0},
                                           {QStringLiteral("Alignment"), 1}, {QStringLiteral("Caption"), QString()}},
                                    &fehler);
    Vx3dLabel1->setObjectName(QStringLiteral("Vx3dLabel1"));
    Vx3dLabel1->setMinimumHeight(Vx3dLabel1->fontMetrics().height() + 8);
    // A plain label stands in; the user hears once why.
    if (!fehler.isEmpty()) ui::MsgBox(fehler, ui::vbExclamation);
    const QFont knopf(QStringLiteral("Tahoma"), 8);
    auto machen = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(knopf);
        b->setAutoDefault(false);
        // The second Enter on the tape leads here; the next one takes the result.
        ui::enterDrueckt(b);
        return b;
    };
    CommandUebernehmen = machen(QStringLiteral("Übernehmen"), "CommandUebernehmen");
    CommandNeu = machen(QStringLiteral("&Neu"), "CommandNeu");
    CommandAbbruch = machen(QStringLiteral("Abbruch"), "CommandAbbruch");

    auto* raster = new QGridLayout(this);
    raster->addWidget(Text1, 0, 0, 1, 2);
    raster->addWidget(Vx3dLabel1, 1, 0, 1, 2);
    raster->addWidget(CommandUebernehmen, 2, 0);
    raster->addWidget(CommandNeu, 3, 0);
    raster->addWidget(CommandAbbruch, 3, 1);
    raster->setRowStretch(0, 1);
    resize(260, 300);

    connect(Text1, &QPlainTextEdit::textChanged, this, &Rechner::Text1_Change);
    connect(CommandNeu, &QPushButton::clicked, this, &Rechner::Neu_Click);
    connect(CommandUebernehmen, &QPushButton::clicked, this, &Rechner::Uebernehmen_Click);
    connect(CommandAbbruch, &QPushButton::clicked, this, &QDialog::reject);

    FensterPosition(this, false, false, 0);
}

Rechner::~Rechner() = default;

void Rechner::setUebernahme(bool cFlag)
{
    CommandUebernehmen->setEnabled(cFlag);
}

bool Rechner::eventFilter(QObject* o, QEvent* e)
{
    if (o == Text1 && e->type() == QEvent::KeyPress) return Text1_KeyPress(static_cast<QKeyEvent*>(e));
    return QDialog::eventFilter(o, e);
}

bool Rechner::Text1_KeyPress(QKeyEvent* k)
{
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        QString tape = Text1->toPlainText();
        if (tape.endsWith(u'\n')) {
            // A second Enter in a row finishes the calculation.
            (CommandUebernehmen->isEnabled() ? CommandUebernehmen : CommandAbbruch)->setFocus();
            return true;
        }
        // Each new line continues from the total of the lines above it.
        tape = tape.trimmed();
        if (!tape.endsWith(u')')) Text1->setPlainText(u'(' + tape + u')');
        Text1->moveCursor(QTextCursor::End);
        Text1->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) return false;
    const QString text = k->text();
    if (text.isEmpty() || !text[0].isPrint()) return false;   // moves, shortcuts
    if (text.size() != 1 || !erlaubt(text[0])) return true;
    if (text[0] == u',') {
        Text1->insertPlainText(QStringLiteral("."));
        return true;
    }
    return false;
}

void Rechner::Text1_Change()
{
    QString tape = Text1->toPlainText();
    tape.replace(u'\n', QStringLiteral("\r\n"));
    const Rechenergebnis r = RechenausdruckAuswerten(tape);
    // An incomplete line keeps the last good result.
    if (r.fehler != 0) return;
    Vx3dLabel1->setProperty("Caption", vb::Format(QVariant::fromValue(r.wert), Zahlenformate(0)));
    Vx3dLabel1->repaint();
}

void Rechner::Neu_Click()
{
    Vx3dLabel1->setProperty("Caption", QString());
    Text1->clear();
    Text1->setFocus();
}

void Rechner::Uebernehmen_Click()
{
    // Queued key strokes: they arrive once this window is gone, in the caller's active control.
    ui::TextSenden(Vx3dLabel1->property("Caption").toString());
    accept();
}

void Rechner::done(int r)
{
    FensterPosition(this, true, false, 0);
    QDialog::done(r);
}

void RechnerAufrufen(QWidget* fenster, bool Uebernahme)
{
    QPointer<QWidget> aktiv = QApplication::focusWidget();
    {
        Rechner r(fenster);
        r.setUebernahme(Uebernahme);
        r.exec();
    }
    if (aktiv) {
        aktiv->activateWindow();
        aktiv->setFocus();
        // The caller's window becomes active again asynchronously; the taken-over keys wait for
        // it, and so does the caller, so that they have arrived when it goes on.
        QElapsedTimer uhr;
        uhr.start();
        while (aktiv && QApplication::focusWidget() != aktiv && uhr.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The keys look for the focus every 10 ms; give them a few turns.
        uhr.restart();
        while (uhr.elapsed() < 50) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QApplication::processEvents();
}

} // namespace gridkit

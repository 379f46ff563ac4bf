/*
 * Lets the user edit a report definition as plain text beside a picture of its first page, filled
 * with sample values. Typing marks the text as changed and restarts a short timer; when it runs
 * out, the text is parsed, laid out and painted. Saving runs the same parse first, so text that
 * does not parse never reaches the file. The changed flag ties loading, saving and closing
 * together: closing asks a question only while it is set.
 */
#include "platform/print/window/designer.h"

#include "platform/datei/arbeitsordner.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/print/window/maler.h"
#include "platform/print/satz.h"
#include "platform/print/typen.h"
#include "platform/ui/meldung.h"

namespace druck {

Designer::Designer(const QString& datei, int projektart, const Definitionen& definitionen, QWidget* eltern)
    : QDialog(eltern)
    , m_datei(datei)
    , m_definitionen(definitionen)
{
    setObjectName(QStringLiteral("Designer"));
    setWindowTitle(QStringLiteral("Report-Designer - ") + QFileInfo(datei).fileName());
    auto* l = new QVBoxLayout(this);
    auto* teiler = new QSplitter(this);
    auto* links = new QWidget(teiler);
    auto* ll = new QVBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);
    Quelltext = new QPlainTextEdit(links);
    Quelltext->setObjectName(QStringLiteral("Quelltext"));
    Quelltext->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Quelltext->setLineWrapMode(QPlainTextEdit::NoWrap);
    ll->addWidget(Quelltext, 3);
    ll->addWidget(new QLabel(QStringLiteral("Felder und Variablen (Doppelklick oder Eingabetaste fügt ein):"), links));
    Namen = new QListWidget(links);
    Namen->setObjectName(QStringLiteral("Namen"));
    // The two blanks around the equals sign are the separator the insert handler below cuts at, so
    // both places must change together.
    for (const auto& [name, wert] : definitionen.felder + definitionen.variablen)
        Namen->addItem(name + QStringLiteral("  =  ") + darstellen(wert));
    ll->addWidget(Namen, 1);
    auto* flaeche = new QScrollArea(teiler);
    flaeche->setObjectName(QStringLiteral("Vorschauflaeche"));
    Vorschau = new QLabel;
    Vorschau->setObjectName(QStringLiteral("Vorschau"));
    flaeche->setWidget(Vorschau);
    flaeche->setWidgetResizable(false);
    teiler->addWidget(links);
    teiler->addWidget(flaeche);
    l->addWidget(teiler, 1);
    auto* unten = new QHBoxLayout;
    Meldung = new QLabel(this);
    Meldung->setObjectName(QStringLiteral("Meldung"));
    unten->addWidget(Meldung, 1);
    Speichern = new QPushButton(QStringLiteral("&Speichern"), this);
    Schliessen = new QPushButton(QStringLiteral("S&chließen"), this);
    unten->addWidget(Speichern);
    unten->addWidget(Schliessen);
    l->addLayout(unten);

    if (const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(datei, datei::kTextdateiGrenze)) {
        Quelltext->setPlainText(QString::fromUtf8(*inhalt));
    } else {
        // With no content to load, the editor starts from a new report of the requested kind. It
        // counts as changed, so closing offers to save it.
        Quelltext->setPlainText(reportText(neuerReport(projektart)));
        m_geaendert = true;
    }
    m_verzoegerung = new QTimer(this);
    m_verzoegerung->setSingleShot(true);
    m_verzoegerung->setInterval(300);
    connect(m_verzoegerung, &QTimer::timeout, this, &Designer::vorschauAktualisieren);
    // Connected only after the text is loaded, so loading does not count as a change. Each edit
    // restarts the 300 ms, so the preview is rebuilt once typing pauses.
    connect(Quelltext, &QPlainTextEdit::textChanged, this, [this] {
        m_geaendert = true;
        m_verzoegerung->start();
    });
    connect(Namen, &QListWidget::itemActivated, this, [this](QListWidgetItem* e) {
        // Takes the part before the separator: an entry "Name  =  Muster" inserts "{Name}" at the
        // cursor, replacing a selection.
        Quelltext->insertPlainText(u'{' + e->text().section(QStringLiteral("  =  "), 0, 0) + u'}');
    });
    connect(Speichern, &QPushButton::clicked, this, &Designer::speichern);
    connect(Schliessen, &QPushButton::clicked, this, &Designer::reject);
    resize(1200, 800);
    // Text and preview share the window half and half, also when it is resized.
    teiler->setStretchFactor(0, 1);
    teiler->setStretchFactor(1, 1);
    teiler->setSizes({600, 600});
    vorschauAktualisieren();
}

// Text that does not parse leaves the last good picture standing and shows the line of the error;
// speichern relies on the return value.
bool Designer::vorschauAktualisieren()
{
    Lesefehler fehler;
    const auto def = reportLesen(Quelltext->toPlainText(), &fehler);
    if (!def) {
        Meldung->setText(QStringLiteral("Zeile %1: %2").arg(fehler.zeile).arg(fehler.text));
        return false;
    }
    Meldung->setText(def->beschreibung);
    // Names match in any case. Fields are searched before variables, so a field hides a variable
    // of the same name.
    auto suchen = [this](const QString& name) -> std::optional<Wert> {
        for (const auto& [n, w] : m_definitionen.felder + m_definitionen.variablen)
            if (n.compare(name, Qt::CaseInsensitive) == 0) return w;
        return std::nullopt;
    };
    Setzer s(*def, suchen);
    // A list gets one page with three sample rows and its table end; labels get three records, so
    // that their arrangement shows, and cards one.
    if (def->art == LL_PROJECT_LIST) {
        s.seite();
        for (int i = 0; i < 3; ++i) s.zeile();
        s.tabellenende();
    } else {
        for (int i = 0; i < (def->art == LL_PROJECT_LABEL ? 3 : 1); ++i) s.datensatz();
    }
    // Only the first page is painted, at 3 pixels per mm: a page of 210 x 297 mm becomes 630 x 891
    // pixels.
    const QImage b = seitenBild(s.abschliessen(), 0, 3.0);
    Vorschau->setPixmap(QPixmap::fromImage(b));
    // The scroll area does not resize its widget, so the label must take the size of the new
    // picture itself.
    Vorschau->adjustSize();
    return true;
}

bool Designer::speichern()
{
    // Parses the text now instead of waiting for the timer, so edits of the last moment are
    // checked too; on failure Meldung already holds the reason.
    if (!vorschauAktualisieren()) {
        ui::MsgBox(QStringLiteral("Der Report enthält Fehler und wurde nicht gespeichert.\r") + Meldung->text(), ui::vbExclamation, windowTitle());
        return false;
    }
    // The report files lie in the program folder, which the office may share: written anew and
    // put in place in one step, a link under the name replaced, never written through.
    QString grund;
    if (!datei::ganzErsetzen(m_datei, Quelltext->toPlainText().toUtf8(), &grund)) {
        ui::MsgBox(QStringLiteral("Die Reportdatei kann nicht geschrieben werden:\r") + m_datei
                       + (grund.isEmpty() ? QString() : QStringLiteral("\r\r") + grund),
                   ui::vbExclamation, windowTitle());
        return false;
    }
    // Cleared only after the file is written; after a failed save, closing still asks.
    m_geaendert = false;
    return true;
}

// Esc and the window's close button end up here as well as Schliessen, so each of them asks about
// unsaved changes.
void Designer::reject()
{
    if (m_geaendert) {
        const int a = ui::MsgBox(QStringLiteral("Sollen die Änderungen gespeichert werden?"), ui::vbYesNoCancel + ui::vbQuestion,
                                 windowTitle());
        if (a == ui::vbCancel) return;
        // A failed save keeps the window open, so the text is not lost; "No" goes on and drops the
        // changes.
        if (a == ui::vbYes && !speichern()) return;
    }
    QDialog::reject();
}

}  // namespace druck

#pragma once
// What the engine shows the user and what needs painting: status box, options dialog, file
// choice, designer, preview, printer, PDF and mail. The window library installs the real ones;
// without it every dialog answers as a user who presses Enter would, nothing waits, and nothing
// can be painted (PDF and printer fail).

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <memory>

#include "platform/print/seite.h"
#include "platform/print/werte.h"

namespace druck {

struct Ausgabeeinstellungen {
    int ziel = 2;                 // 1 printer, 2 preview, 8 export, 16 fax
    int kopien = 1;
    bool druckerKopien = true;    // the printer makes the copies itself
    QString exportformat = QStringLiteral("PDF");
};

// Names and sample values as the designer shows them.
struct Definitionen {
    QList<QPair<QString, Wert>> felder;
    QList<QPair<QString, Wert>> variablen;
};

struct Mail {
    QString datei, an, betreff, text;
    bool mitDialog = false;
};

class Oberflaeche {
public:
    virtual ~Oberflaeche() = default;
    // false: cancelled.
    virtual bool dateiWaehlen(QObject* eltern, const QString& titel, int projektart, bool neuErlaubt, QString& datei);
    // 0 when the designer was closed; the file may have been created or changed.
    virtual int designer(QObject* eltern, const QString& titel, int projektart, const QString& datei,
                         const Definitionen& definitionen);
    // false: cancelled.
    virtual bool optionen(QObject* eltern, const QString& titel, const QString& text, Ausgabeeinstellungen& e);
    virtual void boxOeffnen(QObject* eltern, const QString& titel);
    // false: the user pressed cancel.
    virtual bool boxText(const QString& text, int prozent);
    virtual void boxSchliessen();
    // 0, or an engine error such as -11.
    virtual int drucken(const Dokument& dok, int kopien, QObject* eltern);
    // The export file when the caller gave none; false: cancelled.
    virtual bool exportdateiWaehlen(QObject* eltern, const QString& format, QString& datei);
    virtual int vorschauZeigen(const QString& datei, QObject* eltern);
    // false: not sent.
    virtual bool mailSenden(const Mail& mail, QObject* eltern);
    // Writes the pages as PDF into the work file `datei` the job puts in place as a preview file or
    // the PDF export; painting needs the window library.
    virtual bool pdfSchreiben(const Dokument& dok, const QString& datei);
};

Oberflaeche& oberflaeche();
// Installs the surface; returns the previous one.
std::unique_ptr<Oberflaeche> setOberflaeche(std::unique_ptr<Oberflaeche> neu);

}  // namespace druck

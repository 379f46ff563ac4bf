#pragma once
// The page model: what the engine has laid out, in millimetres from the page's top left corner.
// Every output (preview, printer, PDF, the plain text of the tests, the exports) reads this.

#include <QDate>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "platform/print/reportdatei.h"

namespace druck {

struct Element {
    enum Art { Text, Linie, Rahmen, Bild } art = Text;
    QRectF rechteck;
    QLineF linie;
    double staerke = 0.2;
    Schrift schrift;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    bool umbruch = false;
    QString text;     // Text: the finished text; Bild: a picture file, or empty with bild set
    int bild = 0;     // Bild: a handle of the picture registry
};

struct Seite {
    QList<Element> elemente;
};

// One cell of the data an export writes as a table.
struct Zelle {
    QString text;                    // as printed
    std::optional<double> zahl;      // numbers
    std::optional<QDate> datum;      // dates
    QString format;                  // the Format pattern of the column, if any
};

struct Dokument {
    QString titel;
    QSizeF format{210, 297};
    QList<Seite> seiten;
    QStringList tabellenKopf;        // captions of the exported columns
    QList<QList<Zelle>> tabelle;     // one row per printed row or record
};

}  // namespace druck

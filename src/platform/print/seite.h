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

// A stretch of one line of rich text in its own font, from x mm after the line's left edge.
struct Abschnitt {
    QString text;
    Schrift schrift;
    double x = 0;
    bool operator==(const Abschnitt&) const = default;
};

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
    QList<Abschnitt> abschnitte;   // Text of a rich text line: its stretches (text holds them joined)
    // Text: drawn this far (mm) below the rectangle's top. A figure set smaller than its line
    // keeps the line's baseline.
    double absenkung = 0;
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

// A text the layout had to cut because it did not fit its place.
struct Kuerzung {
    int seite = 0;    // from 1
    QString text;     // the whole text
    QString gezeigt;  // what was printed
};

struct Dokument {
    QString titel;
    QSizeF format{210, 297};
    QList<Seite> seiten;
    QStringList tabellenKopf;        // captions of the exported columns
    QList<QList<Zelle>> tabelle;     // one row per printed row or record
    QList<Zelle> summenzeile;        // the sums of the table's footer, when it has any
    QList<Kuerzung> gekuerzt;        // every text that had to be cut
};

}  // namespace druck

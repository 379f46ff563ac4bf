#pragma once
// RTF as the letter templates keep it: paragraphs of runs with font, size, bold, italic and
// underline, paragraph alignment and tab stops. The reader takes what word processors write
// (code pages through \ansicpg, \'xx, \uN with \ucN, groups and destinations); the writer writes
// 7-bit RTF that every reader takes, and never splits a placeholder "[Table.Field]" over two runs,
// so a merge finds it as plain text.

#include <QList>
#include <QString>

namespace rtf {

enum class Ausrichtung { Links, Rechts, Mitte, Block };

struct Zeichenformat {
    QString schrift;        // font name; empty: the document's default font
    double groesse = 0;     // points; 0: RTF's default of 12 points
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool operator==(const Zeichenformat&) const = default;
};

// A stretch of text in one format; "\t" is a tab, U+2028 a line break inside the paragraph.
struct Lauf {
    QString text;
    Zeichenformat format;
    bool operator==(const Lauf&) const = default;
};

struct Absatz {
    Ausrichtung ausrichtung = Ausrichtung::Links;
    QList<int> tabstopps;   // twips from the left margin
    QList<Lauf> laeufe;
    QString text() const;
    bool operator==(const Absatz&) const = default;
};

struct Dokument {
    QString standardSchrift = QStringLiteral("Arial");   // font 0 of the table
    QList<Absatz> absaetze;
    QString text() const;   // paragraphs joined by "\n"
};

// Text that is not RTF becomes one paragraph per line.
Dokument lesen(const QString& rtf);
QString schreiben(const Dokument& dok);

// The readable text: paragraphs and line breaks as "\n", tabs as "\t".
QString klartext(const QString& rtf);

// Plain text as RTF text inside a document: "\", "{" and "}" escaped, characters outside ASCII
// as \'xx (Windows-1252) or \uN?, line breaks as \par. Data merged into a letter goes through it,
// so a value can neither break the document nor bring control words of its own.
QString maskieren(const QString& text);

// Runs merged so that each placeholder "[Table.Field]" lies in one run, in the format of its
// first character; neighbouring runs of equal format are joined.
void platzhalterZusammenhalten(Absatz& absatz);

}  // namespace rtf

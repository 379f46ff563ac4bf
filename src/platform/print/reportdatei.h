#pragma once
#include <functional>
// Report files: a text format of our own, readable as a settings file for its header. One object per
// line, measures in millimetres, placeholders in braces:
//
//   [Description]
//   Text=Kontenliste
//   [Report]
//   Art=Liste                     ; Liste, Karte or Etikett
//   Seite=A4  Ausrichtung=Hochformat  Raender=15 15 20 15   (top bottom left right)
//   [Seitenkopf] / [Seitenfuss] / [Tabellenfuss] / [Karte] / [Etikett]
//   [Briefkopf]: when there is one, the first page of a run (a letter, one statement) takes it in
//   place of [Seitenkopf], so address, salutation and introduction print once
//   Hoehe=30
//   Text=x y b h | fett 11 rechts umbruch | Seite {Seite} von {Seiten}
//   Rtf=x y b h | 10 | {OPBriefVorlage.RTFText}        ; rich text: bold, italic, underline kept
//   (a text with "umbruch" and a rich text grow downwards as far as they need; what lies below
//   them in the band moves down with them, and a page foot rises by them; a text with "ganz" sets
//   a line too wide for its room whole in the size that fits it, as an address line must print)
//   Linie=x1 y1 x2 y2 | 0.3
//   Rahmen=x y b h | 0.2
//   Bild=x y b h | | {GrafikAllgemein.Grafik}
//   [Tabelle]
//   Zeilenhoehe=4.5  Kopfhoehe=6  Gruppe=Feld  Gruppenkopf=fett | {Feld}  Gruppenfuss=rechts | …
//   Spalte=25 | rechts | Betrag | {Journal.Brutto:#,##0.00}     ("umbruch": the row grows)
//   [Etiketten]
//   Spalten=3  Zeilen=8  Breite=63.5  Hoehe=33.9  AbstandX=2.5  AbstandY=0
//
// A placeholder is {Name}, {Name:Format} (the Format language), {Summe(Name)} over all rows,
// {Gruppensumme(Name)} over the current group, {Seite} and {Seiten}; "{{" is a brace. A text
// value's format may be a code list, {Art:B=Bestand|A=Aufwand|=Sonstige}: the text of its code;
// a pattern, {Strasse:", "@;}: the text in place of "@", the section after ";" for an empty one;
// or quoted words alone, {Art1:"Aufteilung nach Arten";}: the words where there is a text.

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

namespace druck {

enum class Ausrichtung { Links, Rechts, Mitte };

struct Schrift {
    double groesse = 9;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool operator==(const Schrift&) const = default;
};

struct Objekt {
    enum Art { Text, Linie, Rahmen, Bild, Rtf } art = Text;
    QRectF rechteck;   // Text, Rahmen, Bild, Rtf
    QLineF linie;      // Linie
    double staerke = 0.2;
    Schrift schrift;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    bool umbruch = false;
    bool ganz = false;   // Text: a line too wide for its room is set whole, in the size that fits it
    QString inhalt;    // with placeholders
};

struct Band {
    double hoehe = 0;
    QList<Objekt> objekte;
};

struct Spalte {
    double breite = 20;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    bool umbruch = false;
    QString titel;
    QString inhalt;
};

struct Tabelle {
    double zeilenhoehe = 4.5;
    double kopfhoehe = 6;
    Schrift schrift;
    QString gruppe;        // field name; empty: no groups
    QString gruppenkopf;   // a line of text before each group
    QString gruppenfuss;   // after each group
    Ausrichtung gruppenfussAusrichtung = Ausrichtung::Links;
    QList<Spalte> spalten;
};

struct Etiketten {
    int spalten = 1;
    int zeilen = 1;
    double breite = 60;
    double hoehe = 30;
    double abstandX = 0;
    double abstandY = 0;
};

struct ReportDefinition {
    QString beschreibung;
    int art = 2;                       // project kind 1 label, 2 list, 3 card
    QSizeF format{210, 297};           // mm, after orientation
    double randOben = 15, randUnten = 15, randLinks = 20, randRechts = 15;
    QString sortierung;                // the sort order chosen for the report
    Band seitenkopf, seitenfuss, tabellenfuss, karte, etikett;
    Band briefkopf;   // first page only, in place of seitenkopf; none when it has no objects
    Tabelle tabelle;
    Etiketten etiketten;

    double innenBreite() const { return format.width() - randLinks - randRechts; }
    // Every name a placeholder or the group refers to.
    QSet<QString> benutzteNamen() const;
};

struct Lesefehler {
    int zeile = 0;
    QString text;
};

// Parses a report file's text; nullopt and the fault when it is not one.
std::optional<ReportDefinition> reportLesen(const QString& text, Lesefehler* fehler = nullptr);
std::optional<ReportDefinition> reportDateiLesen(const QString& datei, Lesefehler* fehler = nullptr);
QString reportText(const ReportDefinition& def);
bool reportDateiSchreiben(const ReportDefinition& def, const QString& datei);

// The starting point of a new report of the kind, as the designer creates it.
ReportDefinition neuerReport(int projektart);

// Section "Description", key "Text"; "ohne Beschreibung" when missing, empty or "? (default)".
QString reportBeschreibung(const QString& datei);

// One placeholder of a template: {Name} or {Name:Format}.
struct Platzhalter {
    QString name;
    QString format;
};

// Walks a template in order: literal text and placeholders. "{{" and "}}" are literal braces,
// "\n" a line break; a "{" without its "}" is literal up to the end. Filling in, the names a
// report uses and the sums it keeps all read templates through this one walk.
void vorlageDurchlaufen(const QString& vorlage, const std::function<void(const QString& text)>& text,
                        const std::function<void(const Platzhalter& p)>& platzhalter);

// The names a template refers to ({Name}, {Summe(Name)} …).
QStringList platzhalterNamen(const QString& vorlage);

}  // namespace druck

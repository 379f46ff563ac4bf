#pragma once
// Lays a report out on pages as the print calls come: a page head, a table row, the end of the
// table, a card or a label. A row or table end that no longer fits answers -998 and prints
// nothing; the caller starts the next page and offers it again.
//
// Texts are measured with the widths of the painter's font. A text that may wrap breaks at
// blanks and after the hyphen of a compound, a word wider than its line between two graphemes,
// and takes the lines it needs (its band or table row grows); any other text that does not fit is
// cut with "…", and the document records it, so a layout that cuts shows in the tests; so is a
// text that reaches past the printable width, which the paper would cut.
//
// A figure is never cut or split: a field whose values print as numbers (amounts, dates, page and
// account numbers) sets a line that does not fit its room whole, in the size that fits it. So
// does a label's one-line text and a text the report file marks "ganz": an address must reach its
// addressee.

#include <QHash>
#include <functional>
#include <optional>

#include "platform/print/reportdatei.h"
#include "platform/print/seite.h"
#include "platform/print/werte.h"

namespace druck {

class Setzer {
public:
    using Nachschlagen = std::function<std::optional<Wert>(const QString& name)>;

    Setzer(ReportDefinition def, Nachschlagen werte);

    int seite();          // list: closes the open page and starts the next one
    int zeile();          // list: one table row from the current fields
    int tabellenende();   // list: last group footer and the table footer
    int datensatz();      // card and label: one record

    int aktuelleSeite() const { return m_seitenNr; }
    // Closes the last page and fills in the page count.
    Dokument abschliessen();

    // The text of a template with the current values (also used by the designer's preview).
    QString ausfuellen(const QString& vorlage) const;

private:
    void seiteOeffnen();
    const Band& kopfband() const;   // the first page's letter head, else the page head
    void seiteSchliessen();
    // Places the band's objects; answers how far the band grew beyond its height. `trocken` only
    // measures; a band that may not grow keeps its wrapping texts to their rectangles.
    double bandSetzen(const Band& band, double x, double y, bool wachsen = true, bool trocken = false);
    // Sets a text in the rectangle: wrapped into as many lines as it needs, or one line cut to the
    // width; a figure, and a line `ganz` keeps whole, set smaller instead. `vorlage` is the template
    // the text was filled from. Answers the height used.
    double textSetzen(const QRectF& r, const QString& text, const QString& vorlage, const Schrift& s, Ausrichtung a,
                      bool umbruch = false, int hoechstensZeilen = -1, bool ganz = false);
    // The lines the text of a field takes. A field of figures keeps a word wider than its line whole
    // and a figure with its side or unit on one line, and wraps into no more than `hoechstensZeilen`.
    QStringList feldZeilen(const QString& text, const QString& vorlage, double breite, const Schrift& s, bool umbruch,
                           bool* zerteilt = nullptr, int hoechstensZeilen = -1) const;
    bool ziffernfeld(const QString& vorlage) const;
    double rtfSetzen(const QRectF& r, const QString& rtf, const Schrift& s, bool trocken, int hoechstensZeilen = -1);
    void kuerzen(const QString& text, const QString& gezeigt);
    void randPruefen(const Element& e);
    void kopfVermessen();
    void summenzeileMerken();
    QString rohwert(const QString& vorlage) const;
    void tabellenkopf();
    void kopfSetzen();
    double verfuegbar() const { return m_unten - m_y; }
    bool frischeSeite() const { return m_zeilenAufSeite == 0; }
    void zeileMerken();
    QString wertText(const QString& name, const QString& format) const;
    // The table's last row never stands alone under the heads of the page it ends on: the row
    // before it joins it there when both fit with what `noetig` still needs (a result row read
    // without the rows it sums up is misread).
    void vorletzteZeileHolen(double noetig);

    // Where a table row was set: its page, its elements and cuts there, its top and height.
    struct Zeilenlage {
        qsizetype seite = 0;
        qsizetype von = 0, bis = 0;
        qsizetype kuerzungVon = 0, kuerzungBis = 0;
        double oben = 0, hoehe = 0;
    };

    ReportDefinition m_def;
    Nachschlagen m_werte;
    Dokument m_dok;
    bool m_offen = false;
    int m_seitenNr = 0;
    double m_y = 0;
    double m_unten = 0;
    double m_fussMehr = 0;                  // what the page foot grows by on this page
    int m_zeilenAufSeite = 0;
    int m_zeilenVorseite = 0;               // rows the page before holds
    std::optional<Zeilenlage> m_letzteZeile, m_vorletzteZeile;
    bool m_fussSummiert = false;            // the page foot prints a sum of the rows so far
    bool m_kopfOffen = false;
    bool m_ohneTabellenkopf = false;        // the page's table head is left out
    int m_zeilen = 0;                      // table rows so far
    bool m_kopfVermessen = false;
    double m_kopfY = 0;
    double m_kopfhoehe = 0;                // table head, grown by titles that wrap
    int m_etikett = 0;                     // next free label cell of the page
    std::optional<QString> m_gruppe;        // value of the current group
    QHash<QString, vb::Currency> m_summen, m_gruppensummen;
};

// Marks the place of the page count until the last page is known.
inline const QString kSeitenMarke = QStringLiteral("\x01Seiten\x01");

}  // namespace druck

#pragma once
// The grid's print settings and its print preview through Qt's print support.

#include <QFont>
#include <QLineF>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QPainter;
class QPaintDevice;

namespace ui {

class TDBGrid;

// One printed page laid out: texts in their boxes and ruled lines, in the device's units.
struct DruckText {
    QRectF rect;
    QString text;
    Qt::Alignment ausrichtung = Qt::AlignLeft;
    QFont schrift;
    // The grid's row (its column footers: the row after the last) and column the text prints;
    // -1 for the headings' row and for the page's header and footer.
    int zeile = -1;
    int spalte = -1;
};
struct DruckSeite {
    std::vector<DruckText> texte;
    std::vector<QLineF> linien;
    // The page as text: one line per printed line, top to bottom, its texts left to right
    // separated by " | ".
    QStringList zeilen() const;
};

class PrintInfo {
public:
    explicit PrintInfo(TDBGrid* g) : m_g(g) {}

    // "\t" divides the header and footer into left, centre and right; "\p" is the page number,
    // "\P" the page count.
    QString PageHeader;
    QString PageFooter;
    QFont PageHeaderFont;
    QString PreviewCaption;
    QString PreviewPageOf = QStringLiteral("Seite \\p von \\P");
    bool RepeatColumnHeaders = true;
    bool PreviewAllowFileOps = true;   // the preview offers to save its pages and to read saved ones
    int PreviewProzent = 100;          // share of the screen the preview window takes

    // The page settings: four whole numbers (margins in millimetres: left, top, right, bottom),
    // a small whole number (orientation: 0 portrait, 1 landscape) and a text (the printer).
    int PageSetting[4] = {15, 15, 15, 15};
    short Orientation = 0;
    QString PrinterName;
    // A free text handed over before the preview (the whole stored page set-up).
    QString SettingsText;

    void setMenuText(int nummer, const QString& text) { m_menuTexte[nummer] = text; }
    QString MenuText(int nummer) const { return m_menuTexte.value(nummer); }

    // Opens the preview window modally.
    void PrintPreview();
    // Prints straight to a printer (or a PDF printer); returns the number of pages.
    int PrintData(QPrinter& drucker);

    // The grid laid out on pages of `flaeche`, measured on `geraet`. Columns take their widths in
    // the grid, a text column at least its longest word: a longer text is wrapped there between
    // words or after a hyphen (its row grows), figures are never narrower than they need, headings
    // keep the lines the grid shows. A word wider than half the page takes what room the page
    // leaves, breaking inside only where the page has none for it, and leaving three letters or
    // more to its last line where the lines before can give them up. Where the page is narrower, the
    // texts wrap narrower down to their longest word; where the figures whole and the texts at their
    // narrowest fit one page across, the texts share the room the figures leave, the widest words
    // breaking inside first, where that prints on fewer pages than a split. Only columns that do not
    // fit go on further pages, each beginning with the columns that name the rows: the first column
    // and the columns of names up to the first that, with those before it, tells the rows apart, each
    // only where it tells rows apart that those before it do not (where no row's names are its own, up
    // to the first that gives every row a name), and where those name a row by numbers alone (an
    // account's, a booking's date and number), the column of names in words that tells most such rows
    // apart, so that every page names its figures' rows in words. Every page holds them and at least
    // one column beside them (with its set's name): where their longest words leave no room for that, those
    // words break inside (only where that is not enough, the longest words of the other texts too),
    // so that no column runs past the margin and no naming column is left out. Their over-long
    // words (wider than a quarter of the page) break inside too where that prints on fewer pages,
    // and so do those of every text, so that names break rather than fill a page of their own and
    // leave the figures to the next. A word so broken takes back the room its pages leave free.
    // A row is as high on every such page as on the first, and stands at the same place. Where the
    // grid repeats a set of columns (statements side by side), every page that holds a column of a
    // set holds the set's first column, its name, beside the rows' names. The page header's left
    // part wraps where it is longer than its room.
    std::vector<DruckSeite> Seiten(QPaintDevice* geraet, const QRectF& flaeche) const;

    // The three parts of a header or footer text on page `seite` of `seiten`.
    static QStringList teile(const QString& text, int seite, int seiten);

private:
    int seitenZeichnen(QPagedPaintDevice& geraet, int aufloesung);
    // The pages as the preview shows them, as a PDF file's content.
    QByteArray alsPdf(const QPrinter& drucker);
    TDBGrid* m_g;
    QMap<int, QString> m_menuTexte;
};

} // namespace ui

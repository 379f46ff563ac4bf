#pragma once
// The grid's print settings and its print preview through Qt's print support.

#include <QFont>
#include <QMap>
#include <QString>

class QPrinter;
class QPainter;

namespace ui {

class TDBGrid;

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
    bool PreviewAllowFileOps = true;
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

    // The three parts of a header or footer text on page `seite` of `seiten`.
    static QStringList teile(const QString& text, int seite, int seiten);

private:
    int seitenZeichnen(QPrinter& drucker, bool zaehlen);
    TDBGrid* m_g;
    QMap<int, QString> m_menuTexte;
};

} // namespace ui

#pragma once
// The function band "mitb" of a work window, built from the window's text list, with the
// window's own layout file and the program's toolbar options.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMainWindow;
class QWidget;

namespace toolbar {
class ActiveBar;
class Band;
class Tool;
}

namespace hauptfenster {

// One entry of a text list "Name;Caption;Icon;ToolTip;Shortcut,Shortcut|...".
struct MenuEintrag {
    int id = 0;                // 1, 2, 3 ... in list order, separators included
    bool trennlinie = false;
    QString name;              // "Trennlinie" for a separator
    QString caption;           // else the name
    QString icon;              // else the name
    QString tooltip;
    QStringList kuerzel;
};

std::vector<MenuEintrag> menutextZerlegen(const QString& mMenutext);

class clsMenuBar : public QObject {
    Q_OBJECT
public:
    explicit clsMenuBar(QObject* parent = nullptr);

    // The bands a work window's toolbar control brings: "mitb" and the two look pop-ups.
    static void fensterBandsAnlegen(toolbar::ActiveBar* bar);

    // A work window's toolbar control in its frame, with those bands, keys that stay inside the
    // window, and each tool's name handed to befehl; theBar then fills "mitb".
    static toolbar::ActiveBar* fensterLeisteAnlegen(QWidget* fenster, QMainWindow* rahmen,
                                                    std::function<void(const QString&)> befehl);

    // Builds band "mitb" of mToolbar from the list, or loads the window's saved layout.
    void theBar(const QString& mMenudatei, const QString& mMenutext, toolbar::ActiveBar* mToolbar);
    void setAendernSperre(bool SperrFlag) { m_aendernSperre = SperrFlag; }
    void setKorrekturSperre(bool KorrekturFlag) { m_korrekturSperre = !KorrekturFlag; }

private:
    void pToolbar_BandOpen(toolbar::Band* band, bool* cancel);
    void pToolbar_BandClose(toolbar::Band* band);
    void pToolbar_Reset(const QString& bandName);
    void pToolbar_ToolClick(toolbar::Tool* tool);
    void bildLaden(toolbar::Tool* t, const QString& endung) const;
    void sperrenAnwenden(toolbar::Band* mitb) const;

    QPointer<toolbar::ActiveBar> pToolbar;
    QString m_endung = QStringLiteral("32.ICO");
    bool m_aendernSperre = false;
    bool m_korrekturSperre = false;
};

} // namespace hauptfenster

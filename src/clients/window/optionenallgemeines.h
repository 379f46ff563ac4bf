#pragma once
// "Allgemeine Einstellungen": the program options, four client settings, the passwords of the
// menu functions, the row counts of the client database and the stored toolbar and grid layouts.
#include <QDialog>
#include <QPoint>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/programm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

class OptionenAllgemeines : public QDialog {
    Q_OBJECT
public:
    explicit OptionenAllgemeines(QWidget* parent = nullptr);

    // The status band of the main window: shown at load, read after OK.
    void setStatuszeile(bool sichtbar);
    bool statuszeile() const;

    // The outside choosers, replaced by tests: the font chooser (name, whole points, the largest
    // size the font may take → the chosen name and points), the colour chooser (start → the chosen colour) and the pop-up of the
    // colour box (entries → the number of the chosen entry, 0 for none).
    using Schriftwahl = std::function<std::optional<std::pair<QString, int>>(QWidget*, const QString&, int, int)>;
    using Farbwahl = std::function<std::optional<QColor>(QWidget*, const QColor&)>;
    using Popupwahl = std::function<int(QWidget*, const QStringList&, const QPoint&)>;
    static void setSchriftwahl(Schriftwahl w);
    static void setFarbwahl(Farbwahl w);
    static void setPopupwahl(Popupwahl w);

    static constexpr int kPasswoerter = 43;
    // The caption of password row n (0 to 42).
    static QString funktionText(int n);

    QTabWidget* VSIndexTab1 = nullptr;
    std::array<QCheckBox*, 20> Vx3dCheck1{};
    std::array<QRadioButton*, 2> SSDBOptSet1{};
    QSpinBox* TDBNumber1 = nullptr;
    QLabel* SchriftInfo = nullptr;
    QLabel* SchriftInfoSymbolleiste = nullptr;
    QComboBox* Combo3 = nullptr;
    QLabel* VideoleisteFarbe = nullptr;
    std::array<QListWidget*, 2> List1{};
    std::array<QTableWidget*, 2> TDBGrid1{};
    QLabel* DatenbankInfo = nullptr;
    std::array<QPushButton*, 8> Commask1{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aufbauen();
    void laden();
    void SchriftInfoAnzeigen();
    void schriftWaehlen(bool symbolleiste);
    void farbeWaehlen(const QPoint& ort);
    void symbolleistenLesen();
    void layoutsLesen();
    void symbolleisteLoeschen(bool alle);
    void layoutLoeschen(bool alle);
    void passwortGeaendert(int zeile, const QString& klartext);
    void ok();

    struct Passwort {
        std::optional<QString> gespeichert;   // nullopt: the setting could not be read
        bool geaendert = false;
        QString neu;
    };
    std::array<Passwort, kPasswoerter> m_passwoerter;
    // The client settings as the dialog showed them: OK writes only those the user changed.
    struct Mandanteinstellungen {
        bool belegorientiert = false, opVorgangEdit = false, istversteuerung = false;
        int faelligTage = 0;
    };
    Mandanteinstellungen m_gezeigt;
    Schrift m_programmSchrift;
    Schrift m_symbolleistenSchrift;
    QColor m_hintergrund, m_text;
    bool m_statuszeile = true;

    friend class PasswortZelle;
};

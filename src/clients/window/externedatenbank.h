#pragma once
// "Externe Datenbank einstellen" / "Verbindung zu QX-DTA einstellen": the path of the link
// database of the bookkeeping or cash-book program, or of the bank-transfer program's database,
// kept as a client setting.
#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

class ExterneDatenbank : public QDialog {
    Q_OBJECT
public:
    explicit ExterneDatenbank(QWidget* parent = nullptr);

    // False (the default) = link database, true = bank-transfer database. Set before showing.
    void Daten(bool dta);

    // The file chooser (title, filter description, pattern, starting folder) → the chosen path,
    // empty when cancelled. Tests put their own in place.
    using Dateiwahl = std::function<QString(QWidget* owner, const QString& titel, const QString& beschreibung,
                                            const QString& muster, const QString& ordner)>;
    static void setDateiwahl(Dateiwahl wahl);

    std::array<QRadioButton*, 3> SSDBOptSet1{};
    QLabel* Verbindungsinfo = nullptr;
    QLabel* C1Elastic2 = nullptr;
    std::array<QPushButton*, 3> Command1{};

private:
    int option() const;
    void laden();
    void auswaehlen();
    void ok();

    bool m_dta = false;
    QString m_schluessel;
};

#pragma once
// "Datenimport": master data from another client file, the sample database or a sibling
// program's client file into the current client.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class DatenImport : public QDialog {
    Q_OBJECT
public:
    explicit DatenImport(QWidget* parent = nullptr);

    // True: opened right after a new client was created; the sample database is preselected.
    void Daten(bool neu) { m_neu = neu; }
    // The file chooser (title, filter description, pattern, start folder) -> chosen path, empty
    // when cancelled. A file dialog unless set.
    using Dateiwahl = std::function<QString(const QString&, const QString&, const QString&, const QString&)>;
    void setDateiwahl(Dateiwahl w) { m_dateiwahl = std::move(w); }

    std::array<QRadioButton*, 5> SSDBOptSet1{};
    std::array<QCheckBox*, 7> KopierAction{};
    QLabel* ImportMDB = nullptr;
    std::array<QPushButton*, 3> Command1{};

    int format() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AuswahlFreigeben();
    void auswaehlen();
    void importieren();

    bool m_neu = false;
    Dateiwahl m_dateiwahl;
};

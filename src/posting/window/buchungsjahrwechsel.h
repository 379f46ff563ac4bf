#pragma once
// The modal dialog "Buchungsjahr einstellen": raises or lowers the client's booking year by one,
// keeps the month locks of the booking year and, when raising, can carry the balances forward.
#include <QDialog>
#include <array>

#include "platform/db/recordset.h"

class QCheckBox;
class QLabel;
class QPushButton;

class BuchungsjahrWechsel : public QDialog {
    Q_OBJECT
public:
    explicit BuchungsjahrWechsel(QWidget* parent = nullptr);

    int jahr() const { return m_jahr; }

    std::array<QPushButton*, 3> Commask{};
    QCheckBox* Vx3dCheck1 = nullptr;
    std::array<QCheckBox*, 12> monat{};
    std::array<QWidget*, 6> Vx3dLabel1{};   // 3D labels; their text is the property "Caption"

public slots:
    void Commask_Click(int index);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void reject() override;

private:
    void fensterAuffrischen();
    void sperrenSpeichern();
    void nachAenderung();
    std::array<bool, 13> gesperrt() const;

    int m_jahr = 0;
    // The locks the boxes showed when they were last read: only what the user changed is saved.
    std::array<bool, 13> m_gezeigt{};
    db::Recordset m_data1;
    bool m_geschlossen = false;
};

#pragma once
// "Export nach QX-DTA": hands the open items of the payment list over to the bank-transfer
// program's database after the checks the user chose, for the sender chosen there.
#include <QDialog>
#include <QFont>
#include <functional>

#include "openitems/dtaexport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace openitems {

class DTADirektExport : public QDialog {
    Q_OBJECT
public:
    explicit DTADirektExport(QWidget* eltern = nullptr);
    ~DTADirektExport() override;

    // The font and the payment list (the window works on a clone of it).
    void Daten(const QFont& mFt, const db::Recordset& mRS);

    // The file chooser of "Auswählen...": title, filter, start file; the chosen path or "".
    // Unset: the system's file dialog.
    using DateiAuswahl = std::function<QString(QWidget* owner, const QString& titel, const QString& filter, const QString& start)>;
    static void setDateiAuswahl(DateiAuswahl auswahl);

    QLabel* DTADatenbank = nullptr;
    QComboBox* AbsenderNr = nullptr;
    QCheckBox* BLZPruefen = nullptr;
    QCheckBox* ZahlungPruefen = nullptr;
    QLabel* Statusanzeige = nullptr;
    QLabel* Statusband = nullptr;
    QPushButton* Command1[3] = {};   // "Abbruch", "&Export durchführen", "Auswählen..."

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void DTADatenbankOeffnen();
    void ZahlungenPruefen(bool fokus);
    void auswaehlen();
    void exportieren();
    void entladen();

    db::Recordset m_rs;
    QString m_pfad;
    dta::Bankdatenbank m_bank;
    qint32 m_absender = 0;
    bool m_aktiviert = false;
    bool m_fuellen = false;
    bool m_entladen = false;
};

// Shows the window modally for the payment list, as the list window's payment list does.
void DTADirektExportZeigen(QWidget* eltern, const QFont& schrift, const db::Recordset& zahlungen);

}  // namespace openitems

#pragma once
// The change of occupancy of one time line of a flat: from a date a new owner, tenant, vacancy
// or amount. Below, the rows of the line so far, whose dates can be corrected and which can be
// deleted.
#include <QDialog>
#include <QFont>
#include <QList>

#include "gebaeude/belegung.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class clsGrid;

namespace ui {
class Data;
class TDBDate;
class TDBGrid;
class TDBNumber;
}

namespace gebaeude {

class BelegungsWechsel : public QDialog {
    Q_OBJECT
public:
    explicit BelegungsWechsel(QWidget* parent = nullptr);
    // The flat's Nr, the font, the caption of the caller's grid and the kind 2 to 9.
    void Daten(int wohnungNr, const QFont& Ft, const QString& gridTitel, int datenart);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void adressenLaden();
    // Whether the address list holds rows (a row deleted meanwhile counts: the list was read with it).
    bool adressenDa() const;
    bool gewaehltePerson(QVariant& adressNr, QString& text) const;
    void zeilenLaden();
    void spaltenBreitenSetzen();
    void speichern();
    void zeileGeaendert(int zeile, int spalte);
    void zeilenLoeschen(const QList<int>& zeilen);
    void datumAusFeld();
    void betragGeaendert();

    int m_wohnungNr = 0;
    int m_datenart = 4;
    QString m_titel;
    bool m_laden = false;
    QCalendarWidget* TDBCalendar1 = nullptr;
    ui::TDBDate* TDBDate1 = nullptr;
    ui::TDBNumber* TDBNumber1 = nullptr;
    QCheckBox* Leerstand = nullptr;
    QPushButton* Speichern = nullptr;
    QPushButton* Abbruch = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* m_adressenTitel = nullptr;
    ui::Data* Data1 = nullptr;          // the address list's rows
    ui::TDBGrid* TDBGrid1 = nullptr;    // addresses
    clsGrid* m_adressenHuelle = nullptr;
    QString m_sortFeld = QStringLiteral("AdressNr"), m_sortRichtung = QStringLiteral("ASC"), m_filter;
    QTableWidget* TDBGrid2 = nullptr;   // rows so far
    QList<BelegungsZeile> m_zeilen;     // as stored, in the grid's order
};

} // namespace gebaeude

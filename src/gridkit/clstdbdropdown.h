#pragma once
// The wrapper of a grid column's drop-down whose rows come from a query of its own: stored
// layout, header sort, size of the drop-down window, F4 to open and close, F3/F5 search list
// and the chosen value written into the owning grid's cell.

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace ui {
class Data;
class TDBDropDown;
class TDBGrid;
}

class clsTDBDropDown : public QObject {
    Q_OBJECT
public:
    explicit clsTDBDropDown(QObject* parent = nullptr) : QObject(parent) {}

    void theCombo(ui::Data* mRS, const QString& mSQL, QString mSortFeld, QString mSortRichtung, const QString& mLayout,
                  int mStammTabelle, const QString& mListColumn, const QString& AufrufSuchVorgabe, ui::TDBGrid* mGrid,
                  ui::TDBDropDown* mCombo);
    void theComboResize(const QFont& Ft, float mMaxControlBreite);
    void theComboDataRefresh(bool ActionFlag = true);
    void theComboKeyDown(int& KeyCode, int Shift);

    QString ListenSQL() const;
    QString SortFeld() const { return m_sortFeld; }
    QString SortRichtung() const { return m_sortRichtung; }
    int Zeilenanzahl() const { return m_zeilen; }

    void DropDown_HeadClick(int ColIndex);
    void DropDown_Close();
    void DropDown_MouseUp(int Button);

    // Typed text as a value of a field of that type (DataTypeEnum); invalid when it is none.
    static QVariant alsFeldwert(const QString& text, int feldtyp);

private:
    void oeffnen(const QString& sql);
    void zeilenZaehlen(bool bisZumEnde);
    void hoeheSetzen();
    void breiteSetzen(double kappe);
    void zelleSetzen(const QVariant& wert);
    QVariant listenWert() const;
    void layoutSpeichern();
    static QString feldInKlammern(const QString& feld);

    QPointer<ui::TDBDropDown> m_dd;
    QPointer<ui::Data> m_data;
    QPointer<ui::TDBGrid> m_grid;
    QString m_sql, m_bedingung, m_sortFeld, m_sortRichtung, m_layout, m_gemerkt;
    int m_liste = 0, m_zeilen = 0;
    double m_maxBreite = 0;
    bool m_spalteGeaendert = false, m_popupOffen = false;
};

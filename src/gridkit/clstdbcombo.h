#pragma once
// The wrapper of a bound multi-column combo whose list comes from a query of its own: fixed
// condition, sort by header, stored layout, list width, marking of input not in the list, F3/F5
// search list, Enter as Tab or as the save command, colours and field help on focus.

#include "platform/db/recordset.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

namespace ui {
class Data;
class TDBCombo;
}

class clsTDBCombo : public QObject {
    Q_OBJECT
public:
    explicit clsTDBCombo(QObject* parent = nullptr) : QObject(parent) {}

    // Set-up; the arguments in the old order, the combo itself before the optional ones.
    void theCombo(ui::Data* mRS, const QString& mSQL, QString mSortFeld, QString mSortRichtung, const QString& mLayout,
                  int mStammTabelle, const QString& mBoundColumn, const QString& mListColumn, const QString& mHilfsText,
                  ui::TDBCombo* mCombo, const QString& mUnsichtbarColumn = QString(),
                  const QString& AufrufSuchVorgabe = QString(), bool EingabeHervorheben = false,
                  bool NichtVorhFlag = false, const QColor& NormalFarbe = QColor(), const QColor& EingabeFarbe = QColor(),
                  const QString& Speicherfeld = QString());
    void theComboResize(const QFont& Ft, float mMaxControlBreite);
    void theComboNeuSelektion(const QString& NeueSuchVorgabe);
    void theComboDataRefresh(bool ActionFlag = true);
    // A colour of 0 (invalid) and a blank help text keep what is there.
    void theComboNeuesSpeicherfeld(const QString& Speicherfeld, const QColor& NeueFarbeNormal = QColor(),
                                   const QColor& NeueFarbeEingabe = QColor(), const QString& mHilfsText = QString());

    QString ListenSQL() const;
    QString SortFeld() const { return m_sortFeld; }
    QString SortRichtung() const { return m_sortRichtung; }
    int Zeilenanzahl() const { return m_zeilen; }
    double MaximaleListenbreite() const { return m_maxBreite; }

    // The combo's events.
    void Combo_GotFocus();
    void Combo_LostFocus();
    void Combo_KeyDown(int& KeyCode, int Shift);
    void Combo_KeyUp(int& KeyCode, int Shift);
    void Combo_NotInList();
    void Combo_HeadClick(int ColIndex);
    void Combo_PostEvent(int MsgId);
    void Combo_ColResize();
    void Combo_MouseUp(int Button);

    // The width of the opened list from the visible columns, capped at the maximum list width.
    void listenbreiteSetzen();

signals:
    void ComboSpeicherfeld();

private:
    void oeffnen(const QString& sql);
    void zeilenSetzen();
    void layoutSpeichern();
    void suchliste(int taste);

    QPointer<ui::TDBCombo> m_combo;
    QPointer<ui::Data> m_data;
    QString m_sql, m_bedingung, m_sortFeld, m_sortRichtung, m_layout, m_hilfe, m_speicherfeld;
    QString m_gebunden, m_text;
    int m_liste = 0;
    int m_zeilen = 0;
    int m_editHoehe = 0;
    double m_maxBreite = 0;
    QColor m_normal, m_eingabe;
    bool m_hervorheben = false, m_markieren = false, m_popupOffen = false;
    // No stored layout: the columns take the width of their content at each resize.
    bool m_spaltenNachInhalt = false;
};

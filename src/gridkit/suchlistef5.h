#pragma once
// The F5 search list: a read-only grid over one table with header sort, filter bar and the
// table's saved queries. The chosen row is found in the caller's recordset; its bookmark, or
// Null, is the answer.

#include "gridkit/clsgrid.h"
#include "gridkit/dienste.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <QFont>
#include <QVariant>

namespace ui {
class C1Elastic;
class Data;
class SSDBData;
class TDBCombo;
class TDBGrid;
}

namespace gridkit {

class SuchlisteF5 : public QDialog {
    Q_OBJECT
public:
    explicit SuchlisteF5(QWidget* parent = nullptr);
    ~SuchlisteF5() override;

    // The caller's recordset is moved to the chosen row; it must outlive the list.
    void SuchArt(db::Recordset* RecSet, const QString& SuchFeld, const QString& SQLText, const QFont& Ft,
                 const QVariant& VorgabeSuchRec = QVariant(), const QString& AufrufSuchVorgabe = QString(),
                 const QString& F3SuchText = QString(), const QString& Videofeld = QString(), int StammArt = 0);
    void SonderTitel(const QString& titel);
    // The caller's bookmark of the chosen row, or Null.
    QVariant SuchBookmark() const;

    QString statement() const { return m_statement; }

    ui::C1Elastic* C1Elastic1;
    ui::TDBGrid* TDBGrid1;
    ui::SSDBData* SSDBData1;
    ui::TDBCombo* TDBCombo1;
    ui::C1Elastic* Statusbar;
    ui::Data* Data1;
    ui::Data* Data2;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void laden();
    void aktivieren();
    void SuchdatenErmitteln();
    void AuswahlUebernehmen(bool gewaehlt);
    void GridNeuSort_GridNeuSortieren();
    void gespeicherteLeeren();
    void entladen();

    QString m_titel;
    int m_art = 0;
    db::Recordset* m_aufrufer = nullptr;
    QString m_suchFeld, m_sql, m_vorgabe, m_aufruf, m_filter, m_sortFeld, m_sortRichtung, m_suchSpalte;
    QString m_layout, m_videofeld, m_tabelle, m_statement;
    QFont m_font;
    bool m_gewaehlt = false, m_aktiviert = false, m_layoutGeladen = false, m_geladen = false, m_entladen = false;
    QVariant m_bookmark;
    clsGrid* GridNeuSort = nullptr;
};

// Shows the list for a wrapper's call and returns SuchBookmark (the dienste entry).
QVariant SuchlisteZeigen(const SuchlisteAufruf& a);

} // namespace gridkit

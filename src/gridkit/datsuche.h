#pragma once
// The search dialog "Datensuche": field search, from/to search and the freely written condition
// with its builder and saved queries. SucheAufrufen shows it for a window's search record.

#include "gridkit/filtervorlagen.h"
#include "gridkit/suchsatz.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class C1Tab;
class Vx3dCheck;
}

namespace gridkit {

// Shows the dialog over the caller's recordset and updates the record; a cancelled dialog leaves
// it as it was (a negative SuchArt becomes 0). `titel` empty: the caption of the active window.
void SucheAufrufen(SuchSatz& satz, const db::Recordset& rs, const QFont& schrift, const QString& titel = QString());

class datsuche : public QDialog {
    Q_OBJECT
public:
    explicit datsuche(QWidget* parent = nullptr);
    ~datsuche() override;

    void SuchInit(bool SuchVolltext, int SuchArt, int Suchunterart, const QVariant& Suchwert, const QString& SuchFldTitel,
                  const QFont& mfnt, const db::Recordset& SuchRecset);

    int SuchArt() const { return m_satz.SuchArt; }
    QVariant Suchwert() const { return m_satz.Suchwert; }
    int Suchunterart() const { return m_satz.Suchunterart; }
    QString suchsql() const { return m_satz.suchsql; }
    bool SuchVolltextForm() const { return m_satz.SuchVolltextForm; }

    // The controls, by the names the users' help and the tests know.
    ui::C1Tab* VSIndexTab1;
    QListWidget* List1;
    QLineEdit* Text1;
    ui::Vx3dCheck* Vx3dCheck1;
    QWidget* Vx3dLabel1;   // a 3D label
    QTableWidget* TDBGrid1;
    QListWidget* List2;
    QComboBox* Relation;
    QComboBox* Verknuepfung;
    QLineEdit* TDBText1;
    QPushButton* commaskHinzufuegen;
    QPlainTextEdit* Text2;
    QComboBox* Suchanfrage;
    QPushButton* commaskSpeichern;
    QPushButton* commaskLoeschen;
    QPushButton* SucheAus;
    QPushButton* OK;
    QPushButton* Abbruch;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void hideEvent(QHideEvent* e) override;

private:
    void OK_Click();
    void SucheAus_Click();
    void Abbruch_Click();
    void Hinzufuegen_Click();
    void Speichern_Click();
    void Loeschen_Click();
    void Suchanfrage_Click();
    void knoepfeSetzen();
    void gitterGeaendert(int zeile, int spalte);
    void gitterFuellen();
    QList<SuchFeld> gitterFelder() const;
    void hilfeZeigen(QObject* o);
    void spaltenVerteilen();

    SuchSatz m_satz;
    QString m_titel;
    QList<SuchFeld> m_felder;
    Filtervorlagen m_vorlagen;
    bool m_fuellt = false;
};

} // namespace gridkit

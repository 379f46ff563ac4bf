#pragma once
// The letter and dunning texts window: a list of the client's templates with name, category and
// author edited in place, the text shown below and edited in the RTF editor. Mode 0 keeps the
// letter templates, mode 1 the dunning texts per level. On closing it leaves the current
// template's number and RTF in the client settings, where the caller takes the text from.

#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>
#include <optional>

class QTextEdit;
class QMainWindow;
class clsGrid;

namespace toolbar {
class ActiveBar;
}
namespace hauptfenster {
class clsMenuBar;
}
namespace ui {
class Data;
class TDBGrid;
class Zeilenentwurf;
}

namespace openitems {

class OPBrieftext : public QDialog {
    Q_OBJECT
public:
    explicit OPBrieftext(QWidget* eltern = nullptr);
    ~OPBrieftext() override;

    void Daten(const QFont& Ft, int Art);
    void VariablenErlaubt(bool GebaeudeFlag, bool WohnungFlag);
    // True when closed through "Drucken". Reading it ends the window's work: the settings are
    // written (as on closing by the frame).
    bool DruckenFlag();

    // The pop-up of the panel and the preview, its entries in order ("text;picture"); the pick
    // runs as chosen.
    QStringList kontextmenueEintraege() const;
    void kontextmenueWahl(int wahl);
    // The pop-up of a table's fields; its pick goes to the clipboard as placeholder.
    void variableWaehlen(bool gebaeude);

    // Tests stand in for the RTF editor: the new text, or nothing when cancelled.
    static void setEditor(std::function<std::optional<QString>(const QString& rtf)> f);

    int aktuelleVorlage() const { return m_nr; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void werkzeug(const QString& name);
    QString werkzeugZurTaste(const QKeyEvent* k) const;
    void listeLesen();
    void listenFuellen();
    void zeileGewaehlt();
    bool aufNr(int nr);
    int neueZeile(const QString& suchname, const QString& text, const QString& kategorie, const QString& verfasser);
    void zeileLoeschen();
    void nachLoeschen(int zeile);
    void vorlagentextBearbeiten();
    void gridTaste(int& KeyCode, int Shift);
    bool bearbeitet() const;
    void bearbeitenBeginnen(bool fokus);
    // Takes what the open cell holds, writes the row and stops editing.
    void bearbeitenBeenden();
    // Writes the row typed into: the fields the user changed, to the template the grid showed.
    void zeileSchreiben();
    int linkeSpalte() const;
    void entladen();
    int popup(const QString& titel, const QStringList& eintraege);

    int m_art = 0;
    QString m_schluessel = QStringLiteral("OPAktuelleBriefvorlage");
    QFont m_schrift;
    int m_nr = 0;
    QString m_vorschauRtf;
    bool m_aktiviert = false;
    bool m_drucken = false;
    bool m_entladen = false;
    bool m_gebaeude = false;
    bool m_wohnung = false;
    bool m_lesen = false;       // the list is being read: no row changes of the user
    bool m_gelesen = false;     // the list has been read once (layout, columns, wrapper)
    QString m_sortFeld = QStringLiteral("Nr");
    QString m_sortRichtung = QStringLiteral("ASC");
    QString m_filter;
    int m_hoechsteSpalte = -1;
    // What the user typed into the row being edited, until the row is written or Esc drops it.
    std::shared_ptr<ui::Zeilenentwurf> m_entwurf;
    QMainWindow* m_rahmen;
    toolbar::ActiveBar* m_leiste;
    hauptfenster::clsMenuBar* m_menuleiste;
    ui::Data* Data1;
    ui::TDBGrid* TDBGrid1;
    clsGrid* m_grid = nullptr;
    QTextEdit* m_vorschau;
};

}  // namespace openitems

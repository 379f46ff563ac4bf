#pragma once
// The customise dialog of the toolbar host: band visibility, new, renamed and deleted bands,
// commands by category added to or removed from a band, and the display options.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace toolbar {

class ActiveBar;

class AnpassenDialog : public QDialog {
    Q_OBJECT
public:
    explicit AnpassenDialog(ActiveBar* bar, QWidget* parent = nullptr);
    bool geaendert() const { return m_geaendert; }

    // Actions of the dialog, also used by tests.
    void bandSichtbarSetzen(const QString& bandName, bool sichtbar);
    void befehlHinzufuegen(const QString& bandName, const QString& toolName);
    void toolEntfernen(const QString& bandName, int index);

    QTabWidget* tabs() const { return m_tabs; }

private:
    QString text(int nr, const QString& vorgabe) const;
    void bandsFuellen();
    void kategorienFuellen();
    void befehleFuellen();
    void bandToolsFuellen();
    void neu();
    void umbenennen();
    void loeschen();
    void zuruecksetzen();
    QString gewaehltesBand() const;

    ActiveBar* m_bar;
    bool m_geaendert = false;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_bands = nullptr;
    QListWidget* m_kategorien = nullptr;
    QListWidget* m_befehle = nullptr;
    QLabel* m_beschreibung = nullptr;
    QComboBox* m_zielBand = nullptr;
    QListWidget* m_bandTools = nullptr;
    QCheckBox* m_personalisiert = nullptr;
    QCheckBox* m_quickinfo = nullptr;
    QCheckBox* m_tastenQuickinfo = nullptr;
    QCheckBox* m_gross = nullptr;
};

} // namespace toolbar

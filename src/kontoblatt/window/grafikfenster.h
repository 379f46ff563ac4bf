#pragma once
// The chart windows: "Grafik1" draws a value table another window hands over; "GrafikEA" the
// four income and expense charts of a year; "OptionenGrafik" sets the backdrop and 3-D defaults
// that every chart shares (key "Vorgaben" of section "Grafik1").
#include <QDialog>
#include <QWidget>
#include <array>

#include "kontoblatt/grafik.h"
#include "platform/chart/modell.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QMainWindow;
class QToolBar;

namespace chart {
class VtChart;
}
namespace hauptfenster {
class clsMenuBar;
}
namespace ui {
class TDBNumber;
}
namespace toolbar {
class ActiveBar;
class Band;
class Tool;
}

namespace kontoblatt {

class OptionenGrafik : public QDialog {
    Q_OBJECT
public:
    explicit OptionenGrafik(QWidget* parent = nullptr);
    void setStil(const chart::Stil& s);
    chart::Stil stil() const;
    bool bestaetigt() const { return m_bestaetigt; }
    // The colour chooser; tests put their own in place. Answers false when nothing was chosen.
    static void setFarbwahl(std::function<bool(QWidget*, quint32&)> f);

    QFrame* Farbe[2] = {};
    ui::TDBNumber* TDBNumber1[2] = {};
    QCheckBox* Check1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void farbeSetzen(int i, quint32 rgb);
    quint32 m_farbe[2] = {16777215, 8421504};
    bool m_bestaetigt = false;
};

// Reads and writes the shared style defaults of the settings file.
chart::Stil grafikVorgabenLesen();
void grafikVorgabenSchreiben(const chart::Stil& s);

// What both chart windows share: the program's tool band in a frame of its own, its keys, the
// pop-up menu over the charts and the band's layout file.
class GrafikFensterBasis : public QWidget {
    Q_OBJECT
public:
    explicit GrafikFensterBasis(QWidget* parent = nullptr);
    virtual void befehl(const QString& tool) = 0;
    toolbar::Band* band() const;
    toolbar::Tool* tool(const QString& name) const;
    // The band as drawn (tests, pictures).
    QToolBar* bandLeiste() const;

    toolbar::ActiveBar* ActiveBar21 = nullptr;

protected:
    // Builds band "mitb" from the tool list, or loads the layout the user left in the file.
    void symbolleisteEinrichten(const QString& datei, const QString& werkzeuge);
    // The pop-up "Drucken", "Symbolleiste ausblenden", "Abbruch" (right button over the charts).
    void GrafikKontextmenueZeigen();
    void kontextmenueAn(QWidget* w);
    void symbolleisteSpeichern();
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The help a list or switch puts into the status band when it gets the focus; empty for a
    // control that leaves the band as it is.
    virtual QString fokusHilfe(const QWidget* w) const = 0;
    QString werkzeugZurTaste(const QKeyEvent* k) const;
    bool fensterTaste(QKeyEvent* e);
    void tastenAbfangen();

    QMainWindow* mRahmen = nullptr;   // hosts the band; its central widget is the work area
    hauptfenster::clsMenuBar* mSymbolleiste = nullptr;
    QString mSymbolleistenDatei;
};

class Grafik1 : public GrafikFensterBasis {
    Q_OBJECT
public:
    explicit Grafik1(QWidget* parent = nullptr);
    // The table (Werte[i][0] series labels, Werte[0][j] category labels), the settings key of
    // the view, whether a series choice is offered and its entries ("Alle;Soll;Haben"), the title.
    void setDaten(const Wertetabelle& Werte, const QString& SpeicherTitelText, bool MitWertAuswahlAnzeige,
                  const QString& WertAuswahlTexte, const QString& Titel);
    void befehl(const QString& tool) override;

    // The settings panel the band's tool "Einstellungen" carries.
    QWidget* VideoSoftElastic1 = nullptr;
    QComboBox* Combo1[2] = {};
    QCheckBox* SchalterWertanzeige = nullptr;
    QCheckBox* SchalterLabel = nullptr;
    QCheckBox* SchalterLegend = nullptr;
    chart::VtChart* VtChart1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    QString fokusHilfe(const QWidget* w) const override;

private:
    void GrafikAufbauen();
    // Its caption, and the band no longer speaks of the window left.
    void titelErneuern();
    void drucken();

    Wertetabelle mWerte;
    QString mTitel, mSpeicherTitelText, mWertAuswahlTexte;
    bool mMitWertAuswahl = false;
    bool mGrafikAufgebaut = false;
    chart::Stil mStil;
};

class GrafikEA : public GrafikFensterBasis {
    Q_OBJECT
public:
    explicit GrafikEA(QWidget* parent = nullptr);
    void befehl(const QString& tool) override;
    int auswertungsjahr() const { return mAuswertungsjahr; }
    int aktuelleGrafik() const { return mAktuelleGrafik; }
    bool zoomAktiv() const { return mZoomAktiv; }
    const EAWerte& werte() const { return mWerte; }

    QComboBox* Combo1[2] = {};
    QCheckBox* SchalterWertanzeige = nullptr;
    QCheckBox* SchalterLabel = nullptr;
    QCheckBox* SchalterVorjahr = nullptr;
    QCheckBox* SchalterUSt = nullptr;
    QWidget* VSElastic2 = nullptr;   // the chart panel
    std::array<chart::VtChart*, 4> VtChart1{};

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    QString fokusHilfe(const QWidget* w) const override;

private:
    // `ausListe`: started by a list's choice, whose list keeps the focus.
    void GrafikAufbauen(bool ausListe = false);
    void VtChart1_Click(int n);
    void zoom();
    void drucken();
    // Each chart's place as shares of the chart panel, so that it grows and shrinks with it.
    void grafikenAnordnen();

    std::array<QRectF, 4> mPlatz;
    EAWerte mWerte;
    int mAuswertungsjahr = 0;
    int mAktuelleGrafik = 0;
    bool mZoomAktiv = false;
    bool mGrafikAufgebaut = false;
    chart::Stil mStil;
};

} // namespace kontoblatt

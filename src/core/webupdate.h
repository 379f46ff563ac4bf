#pragma once
// The program's side of the web update: the automatic check at the end of start-up and
// WebUpdateStarten, which calls the update component and hands a downloaded update to the
// updater program of the program folder.
//
// The settings file's section "WebUpdate": "AutoPrüfung" (days between automatic checks),
// "Zuletztgeprüftam" (date of the last check), "WebupdateV4", "WebupdateV4_DateiAktion" (the
// downloaded file's name) and "WebupdateV4_Prüfsumme" (its SHA-256 as the update source's
// manifest gives it; the program starts nothing whose bytes do not match it).
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// What the update component is given, in the order of its arguments.
struct WebUpdateAufruf {
    QString produkt = QStringLiteral("Torvala");
    QString leer;
    QString programmVerzeichnis;
    QString exeName;                 // the executable's name without extension
    QString versionsProdukt;         // product name of the version information
    int hauptversion = 0;
    int revision = 0;
    QString beschreibungsDatei = QStringLiteral("Torvala2.Txt");
    QString iniDatei;
    QString titel = QStringLiteral("Torvala für Windows");
    float hoehe = 0, breite = 0, links = 0, oben = 0;   // the main window, twips
    bool modaleFensterPositionen = false;
    int hilfeKontext = 695;
    bool variableFontGroesse = false;
    QString hilfeDatei;
};

struct WebUpdateDienste {
    // The update component: returns when its dialog is closed, having left the downloaded file's
    // name (and checksum) in the settings file, or nothing.
    std::function<void(const WebUpdateAufruf&)> komponente;
    // Starts a program with its arguments as a list (no shell); false when it did not start.
    std::function<bool(const QString& programm, const QStringList& argumente, const QString& ordner)> starten;
    // Closes the main window, which ends the program as its normal closing does.
    std::function<void()> programmBeenden;
    // The main window's height, width, left and top in twips.
    std::function<void(float& hoehe, float& breite, float& links, float& oben)> hauptfensterMasse;
};

// Set by the program (src/app); until then there is no component and starting runs the process.
WebUpdateDienste& webUpdateDienste();
void webUpdateDiensteZuruecksetzen();

// True when "AutoPrüfung" is 1 or more and "Zuletztgeprüftam" is a date at least that many
// days before `heute`.
bool UpdatePruefungFaellig(const QDate& heute = QDate::currentDate());
// The check at the end of start-up: when due, asks and on Yes runs WebUpdateStarten.
void AutomatischeUpdatePruefung(const QDate& heute = QDate::currentDate());
void WebUpdateStarten();

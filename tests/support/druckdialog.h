#pragma once
// The print road of window tests without the modal print dialog: a stand-in for the dialog that
// chooses a shipped report, and a real print job on the painting surface whose last document is
// what was printed. Each is installed while its object lives.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/programm.h"
#include "platform/print/job.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "support/druckfixture.h"

namespace drucktest {

// Answers the print dialog as a user would: records every base name it is opened for and, unless
// `abbrechen` is set, chooses "<basis>1.LST" of the program folder (or `report`) for `ziel`.
// Keeps the real dialog's odd answer: true when the user cancelled.
class Druckdialog {
public:
    explicit Druckdialog(int ziel = druck::ZielVorschau) : ziel(ziel)
    {
        berichte::setAuswahldialog([this](const QString& basis) { return oeffnen(basis); });
    }
    ~Druckdialog() { berichte::setAuswahldialog(nullptr); }
    Druckdialog(const Druckdialog&) = delete;
    Druckdialog& operator=(const Druckdialog&) = delete;

    int ziel;
    bool abbrechen = false;
    QString report;                                         // a file of the program folder instead of "<basis>1.LST"
    std::function<void(DruckParameterTyp&)> weitereWahl;    // export file, account range … after file and destination

    QStringList basisnamen;                  // every opening, in order
    QList<DruckParameterTyp> vorgefunden;    // the print record as each opening found it
    QString basis() const { return basisnamen.isEmpty() ? QString() : basisnamen.last(); }

private:
    bool oeffnen(const QString& basis)
    {
        basisnamen << basis;
        vorgefunden << DruckParameter();
        DruckParameterDialogStart();
        if (abbrechen) {
            DruckParameterDialogAbbruch();
            return true;
        }
        auto& dp = DruckParameter();
        const QString datei = report.isEmpty() ? basis + QStringLiteral("1.LST") : report;
        dp.Reportdatei = programm().ProgrammVerzeichnis + datei;
        dp.Projektart = berichte::projektartVonEndung(datei);
        dp.Ausgabeziel = ziel;
        if (weitereWahl) weitereWahl(dp);
        return false;
    }
};

// A real job on the window painting surface as the program's print engine; gives the one before
// back at the end.
class Druckausgabe {
public:
    Druckausgabe() : m_alt(setDruckJob(&job)) {}
    ~Druckausgabe() { setDruckJob(m_alt); }
    Druckausgabe(const Druckausgabe&) = delete;
    Druckausgabe& operator=(const Druckausgabe&) = delete;

    // The pages of the last document as text.
    QString text() const { return druck::dokumentText(job.letztesDokument()); }
    bool leer() const { return job.letztesDokument().seiten.isEmpty(); }

    druck::Job job;

private:
    druck::Engine* m_alt;
    Flaeche<druck::Druckflaeche> m_flaeche;
};

}  // namespace drucktest

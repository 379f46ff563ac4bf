/*
 * Keeps the state that one program run shares for printing: the print record, the dunning flag and
 * the current engine job. Each lives in a function-local static created at first use, and callers
 * change it through the returned reference or pointer. The three resets clear different parts of
 * the record, so they cannot replace one another. The job the program opens is owned here, while
 * the current job is a plain pointer that may also name a foreign engine.
 */
#include "reports/druckparameter.h"

#include <memory>

#include "platform/print/job.h"
#include "platform/print/typen.h"

DruckParameterTyp& DruckParameter()
{
    static DruckParameterTyp d;
    return d;
}

bool& Mahnmodus()
{
    static bool m = false;
    return m;
}

void DruckParameterDialogStart()
{
    // What the caller prepared, such as Briefhistorie, KontoblattFilter or the e-mail members,
    // survives this reset.
    auto& d = DruckParameter();
    d.Reportdatei.clear();
    d.Exportformat.clear();
    d.Exportdatei.clear();
    d.Exportpfad.clear();
    d.Dialogaktion = 0;
    d.Ausgabeziel = 0;
    d.Kopien = 1;
    d.Design = false;
}

void DruckParameterDialogAbbruch()
{
    auto& d = DruckParameter();
    d.OhneReportSortierung = d.Personenkonten = d.Kontoblattdruck = d.Verbindungskonten = false;
    d.AlsEMailSenden = d.Briefhistorie = d.FeldnamenMitTabelle = d.MitBriefvorlage = d.Abrechnungsdruck = false;
    d.Exportformat.clear();
    d.Exportdatei.clear();
    d.Exportpfad.clear();
    d.EMailAdresse.clear();
    d.EMailBetreff.clear();
    d.EMailText.clear();
    d.Briefvorlage.clear();
}

void DruckParameterAusgabeEnde()
{
    // Unlike the cancel, this leaves Briefhistorie set but clears VorschauArchivieren.
    auto& d = DruckParameter();
    d.OhneReportSortierung = d.Kontoblattdruck = d.Verbindungskonten = d.Personenkonten = false;
    d.Exportdatei.clear();
    d.Exportformat.clear();
    d.Exportpfad.clear();
    d.EMailAdresse.clear();
    d.EMailBetreff.clear();
    d.EMailText.clear();
    d.AlsEMailSenden = d.FeldnamenMitTabelle = d.MitBriefvorlage = false;
    d.Briefvorlage.clear();
    d.VorschauArchivieren = d.Abrechnungsdruck = false;
}

namespace {

std::unique_ptr<druck::Job>& eigenerJob()
{
    static std::unique_ptr<druck::Job> j;
    return j;
}

druck::Engine*& aktuellerJob()
{
    static druck::Engine* j = nullptr;
    return j;
}

}  // namespace

druck::Engine* DruckJob()
{
    return aktuellerJob();
}

void DruckJobOeffnen()
{
    // A second call destroys the earlier own job and makes the new one current.
    eigenerJob() = std::make_unique<druck::Job>();
    druck::Job& j = *eigenerJob();
    for (auto [option, wert] : {std::pair{10, -1}, {19, -1}, {21, -1}, {9, -1}, {44, 1025}, {102, -1}, {100, -1}, {99, 2}})
        j.SetOption(option, wert);
    aktuellerJob() = &j;
}

void DruckJobSchliessen()
{
    // Compared before the reset; an engine placed by setDruckJob stays current.
    if (aktuellerJob() == eigenerJob().get()) aktuellerJob() = nullptr;
    eigenerJob().reset();
}

druck::Engine* setDruckJob(druck::Engine* job)
{
    druck::Engine* alt = aktuellerJob();
    aktuellerJob() = job;
    return alt;
}

QString NullZeichenAbschneiden(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

/*
 * Keeps the one surface the whole program shares, together with the base-class answers that apply
 * while no window library is installed. oberflaeche() hands out a reference to the current object
 * and setOberflaeche() exchanges it, so a reference taken earlier belongs to the object the
 * exchange returns and lives no longer than that. A null argument puts a fresh base object in
 * place, which leaves callers with something to call.
 */
#include "platform/print/oberflaeche.h"

#include <QFileInfo>

#include "platform/print/reportdatei.h"
#include "platform/print/typen.h"

namespace druck {

bool Oberflaeche::dateiWaehlen(QObject*, const QString&, int, bool, QString&)
{
    return false;
}

int Oberflaeche::designer(QObject*, const QString&, int projektart, const QString& datei, const Definitionen&)
{
    // Without windows the designer can only create the file, so that a new report prints at once.
    if (!QFileInfo::exists(datei)) reportDateiSchreiben(neuerReport(projektart), datei);
    return 0;
}

bool Oberflaeche::optionen(QObject*, const QString&, const QString&, Ausgabeeinstellungen&)
{
    return true;
}

void Oberflaeche::boxOeffnen(QObject*, const QString&) {}

bool Oberflaeche::boxText(const QString&, int)
{
    return true;
}

void Oberflaeche::boxSchliessen() {}

int Oberflaeche::drucken(const Dokument&, int, QObject*)
{
    return LL_ERR_NO_PRINTER;
}

bool Oberflaeche::exportdateiWaehlen(QObject*, const QString&, QString&)
{
    return false;
}

int Oberflaeche::vorschauZeigen(const QString&, QObject*)
{
    return 0;
}

bool Oberflaeche::mailSenden(const Mail&, QObject*)
{
    return false;
}

bool Oberflaeche::pdfSchreiben(const Dokument&, const QString&)
{
    return false;
}

namespace {

std::unique_ptr<Oberflaeche>& aktuelle()
{
    static std::unique_ptr<Oberflaeche> o = std::make_unique<Oberflaeche>();
    return o;
}

}  // namespace

Oberflaeche& oberflaeche()
{
    return *aktuelle();
}

std::unique_ptr<Oberflaeche> setOberflaeche(std::unique_ptr<Oberflaeche> neu)
{
    // Moved out before the slot is refilled: assigning first would destroy the old surface, and
    // the caller could not put it back later.
    auto alt = std::move(aktuelle());
    aktuelle() = neu ? std::move(neu) : std::make_unique<Oberflaeche>();
    return alt;
}

}  // namespace druck

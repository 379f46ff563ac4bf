/*
 * Gives each grid test a new database inside a test folder and a known global state. SetUp resets
 * the program, client and service globals first, then points the paths and the settings file at
 * the folder and creates the database that sql() and oeffnen() use. TearDown resets client and
 * services again, so service lambdas that capture a test's locals do not outlive it.
 */
#pragma once
// A small client database in a test folder, program folder and settings file pointed there.

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "gridkit/dienste.h"
#include "platform/db/workspace.h"
#include "platform/ui/datacontrol.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tdbgrid.h"
#include "support/testfolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

class GridkitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programmZuruecksetzen();
        mandantZuruecksetzen();
        gridkit::diensteZuruecksetzen();
        programm().ProgrammVerzeichnis = ordner.path() + QLatin1Char('/');
        programm().GrafikVerzeichnis = ordner.path() + QStringLiteral("/Grafik/");
        programm().ProgrammOptionen.MaximalZeilenSuchlisten = 15;
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        zahlenformatstand() = Zahlenformatstand{};
        dbDatei = ordner.file(QStringLiteral("TORV001.MDB"));
        datenbank = db::workspace().CreateDatabase(dbDatei);
        mandant().Hauptdatenbank = datenbank;
    }
    void TearDown() override
    {
        mandantZuruecksetzen();
        gridkit::diensteZuruecksetzen();
    }
    void sql(const QString& text) { datenbank.Execute(text, db::dbFailOnError); }
    db::Recordset oeffnen(const QString& text) { return datenbank.OpenRecordset(text, db::dbOpenDynaset); }
    static void warten()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Declared before the database, so it is destroyed after it and the folder outlasts the
    // handle.
    TestFolder ordner;
    QString dbDatei;
    db::Database datenbank;
};

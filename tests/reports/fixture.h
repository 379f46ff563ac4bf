#pragma once
// The sample client as the active client in a program folder of its own with the shipped report
// files, a real engine job and a recording stand-in for it.
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

#include "platform/db/database.h"
#include "platform/print/engine.h"
#include "platform/print/job.h"
#include "platform/print/oberflaeche.h"
#include "reports/druckparameter.h"
#include "support/druckfixture.h"
#include "support/testfolder.h"
#include "support/pfade.h"

// Logs every call; scripted answers for the ones the report output tests.
class Aufzeichnung : public druck::Engine {
public:
    QStringList log;
    int seiteVoll = 0;                 // PrintFields answers -998 for every n-th row once
    std::map<int, int> feldErgebnis;   // n-th PrintFields call -> result
    int startErgebnis = 0;
    int endeErgebnis = 0;
    int optionenErgebnis = 0;
    std::map<int, qint64> dialogOptionen;   // what the options dialog sets
    QString sortierung;
    QSet<QString> benutzt;                   // empty: every name is used
    QString gewaehlteDatei;                  // file dialog; empty = cancel

    int SetOption(int o, qint64 w) override { return opt[o] = w, 0; }
    qint64 GetOption(int o) const override { return opt.value(o); }
    QString GetOptionString(int o) const override;
    int DefineFieldStart() override { return eintrag("DefineFieldStart"); }
    int DefineVariableStart() override { return eintrag("DefineVariableStart"); }
    int DefineFieldExt(const QString& n, const QString& w, int t) override;
    int DefineVariableExt(const QString& n, const QString& w, int t) override;
    int DefineVariableExtHandle(const QString& n, qint32 h, int t) override;
    int DefineSortOrderStart() override { return eintrag("DefineSortOrderStart"); }
    int DefineSortOrder(const QString& k, const QString&) override { return eintrag("DefineSortOrder " + k); }
    int PrintIsFieldUsed(const QString& n) override { return benutzt.isEmpty() || benutzt.contains(n) ? 1 : 0; }
    int PrintIsVariableUsed(const QString& n) override { return PrintIsFieldUsed(n); }
    int SelectFileDlgTitleEx(QObject*, const QString& titel, int art, QString& datei) override;
    int PrintWithBoxStart(int art, const QString& datei, int, int, QObject*, const QString&) override;
    int DefineLayout(QObject*, const QString& titel, int art, const QString& datei) override;
    int PrintOptionsDialogTitle(QObject*, const QString& titel, const QString& text) override;
    int PrintSetOption(int o, qint64 w) override;
    qint64 PrintGetOption(int o) const override { return popt.value(o); }
    int PrintSetOptionString(int o, const QString& w) override { return eintrag(QStringLiteral("PrintSetOptionString %1 %2").arg(o).arg(w)); }
    int XSetParameter(int, const QString& m, const QString& k, const QString& w) override { return eintrag(QStringLiteral("X %1 %2=%3").arg(m, k, w)); }
    QString PrintGetSortOrder() override { return sortierung; }
    int PrintGetCurrentPage() const override { return seite; }
    int Print() override;
    int PrintFields() override;
    int PrintFieldsEnd() override { return eintrag("PrintFieldsEnd"); }
    int PrintSetBoxText(const QString&, int p) override { return eintrag(QStringLiteral("Box %1").arg(p)) , boxAbbruch && p >= boxAbbruch ? -99 : 0; }
    int PrintResetProjectState() override { return eintrag("PrintResetProjectState"); }
    int PrintResetObjectStates() override { return eintrag("PrintResetObjectStates"); }
    int PrintEnd(int) override { return eintrag("PrintEnd"), endeErgebnis; }
    int PreviewDisplay(const QString& d, const QString&, QObject*) override { return eintrag("PreviewDisplay " + d); }
    int PreviewDeleteFiles(const QString& d, const QString&) override { return eintrag("PreviewDeleteFiles " + d); }

    int boxAbbruch = 0;   // the box answers -99 from this percentage on
    QHash<QString, QString> definiert;   // last value per name
    QHash<QString, int> typen;
    QHash<int, qint64> opt, popt;
    int seite = 0;
    int felder = 0;

private:
    int eintrag(const QString& s) { log << s; return 0; }
};

// Stands in for painting in logic tests: a "PDF" is a marker file, the printer always works.
struct Testflaeche : druck::Oberflaeche {
    bool pdfSchreiben(const druck::Dokument& dok, const QString& datei) override;
    int drucken(const druck::Dokument&, int, QObject*) override { return 0; }
};

class BerichtTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Database& datenbank();
    // The calls of the log that start with one of the prefixes.
    QStringList aufrufe(const QStringList& praefixe) const;

    TestFolder ordner;
    Aufzeichnung fake;
    druck::Job job;
    drucktest::Flaeche<Testflaeche> flaeche;
};

// The stored page texts of the golden-file tests.
inline const QString kErwartet = testpfade::quelle(u"/tests/reports/erwartet/");

/*
 * Answers the report code's engine calls from scripted values and logs them as text, and sets up
 * the program state around each report test. SetUp resets the globals, opens the sample client and
 * installs the fake as print job. A test then sets the fake's answers, runs the output and reads
 * the log through aufrufe. TearDown takes the globals back while the fixture's members still
 * exist.
 */
#include "fixture.h"

#include <QDir>
#include <QFile>

#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "mandant_umgebung.h"
#include "platform/db/workspace.h"
#include "platform/print/typen.h"
#include "platform/vb/zahlenschreibweise.h"
#include "reports/druckauswahl.h"
#include "reports/reportausgabe.h"

QString Aufzeichnung::GetOptionString(int o) const
{
    return o == 0 ? QStringLiteral("LBL") + QString(250, QChar(0)) : o == 3 ? QStringLiteral("CRD") : QStringLiteral("LST");
}

int Aufzeichnung::DefineFieldExt(const QString& n, const QString& w, int t)
{
    // Fields and variables share this map, so a variable replaces the value of a field with the
    // same name.
    definiert[n] = w;
    typen[n] = t;
    return eintrag("F " + n + "=" + w);
}

int Aufzeichnung::DefineVariableExt(const QString& n, const QString& w, int t)
{
    definiert[n] = w;
    typen[n] = t;
    return eintrag("V " + n + "=" + w);
}

int Aufzeichnung::DefineVariableExtHandle(const QString& n, qint32 h, int t)
{
    // The handle goes to the log only; definiert gets no entry for it.
    typen[n] = t;
    return eintrag(QStringLiteral("H %1=%2").arg(n).arg(h));
}

int Aufzeichnung::SelectFileDlgTitleEx(QObject*, const QString& titel, int art, QString& datei)
{
    eintrag(QStringLiteral("SelectFile %1 %2 %3").arg(titel).arg(art, 0, 16).arg(datei));
    // An empty choice stands for cancel and leaves the caller's datei as it was.
    if (gewaehlteDatei.isEmpty()) return druck::LL_ERR_USER_ABORTED;
    datei = gewaehlteDatei;
    return 0;
}

int Aufzeichnung::PrintWithBoxStart(int art, const QString& datei, int, int, QObject*, const QString&)
{
    eintrag(QStringLiteral("PrintWithBoxStart %1 %2").arg(art).arg(QFileInfo(datei).fileName()));
    seite = 1;
    felder = 0;
    // Replaces the whole map, so print options set before the start are gone.
    popt = {{druck::LL_PRNOPT_COPIES, 1}, {druck::LL_PRNOPT_COPIES_SUPPORTED, 1}, {druck::LL_PRNOPT_LASTPAGE, 9999}};
    return startErgebnis;
}

int Aufzeichnung::DefineLayout(QObject*, const QString&, int art, const QString& datei)
{
    return eintrag(QStringLiteral("DefineLayout %1 %2").arg(art).arg(QFileInfo(datei).fileName()));
}

int Aufzeichnung::PrintOptionsDialogTitle(QObject*, const QString& titel, const QString& text)
{
    eintrag("OptionsDialog " + titel + " / " + text);
    for (auto [o, w] : dialogOptionen) popt[o] = w;
    return optionenErgebnis;
}

int Aufzeichnung::PrintSetOption(int o, qint64 w)
{
    popt[o] = w;
    return eintrag(QStringLiteral("PrintSetOption %1 %2").arg(o).arg(w));
}

int Aufzeichnung::Print()
{
    // A Print before the first row stays on page 1; each one after a row turns the page.
    if (felder > 0) ++seite;
    return eintrag("Print");
}

int Aufzeichnung::PrintFields()
{
    // Counts calls, not rows. With seiteVoll 3, calls 4 and 8 ask for a repeat, so call 5 brings
    // the row of call 4 again. A scripted feldErgebnis for a call wins over this.
    ++felder;
    const auto it = feldErgebnis.find(felder);
    if (it != feldErgebnis.end()) return eintrag("PrintFields"), it->second;
    // Every n-th row meets a full page once: it must come again after Print.
    if (seiteVoll && felder % (seiteVoll + 1) == 0) return eintrag("PrintFields"), druck::LL_WRN_REPEAT_DATA;
    return eintrag("PrintFields " + definiert.value(QStringLiteral("Nr")));
}

bool Testflaeche::pdfSchreiben(const druck::Dokument& dok, const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("%PDF- " + QByteArray::number(dok.seiten.size()));
    return true;
}

void BerichtTest::SetUp()
{
    kernZuruecksetzen();
    vb::setZahlenschreibweise({});
    programm().ReportAusgabeDatum = QDate(2026, 3, 15);
    // Lists dated "today" print the same day whenever the suite runs.
    setHeute([] { return QDate(2026, 12, 13); });
    // A failure leaves SetUp here; gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(beispielmandantOeffnen(ordner, true));
    mandant().AktuelleMandantNr = 0;
    DruckParameter() = DruckParameterTyp{};
    Mahnmodus() = false;
    setDruckJob(&fake);
}

void BerichtTest::TearDown()
{
    // The fake dies with the fixture, so the global pointer must not outlast it.
    setDruckJob(nullptr);
    berichte::setAuswahldialog(nullptr);
    while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
    mandantZuruecksetzen();
    setHeute({});
}

db::Database& BerichtTest::datenbank()
{
    return mandant().Hauptdatenbank;
}

QStringList BerichtTest::aufrufe(const QStringList& praefixe) const
{
    QStringList aus;
    for (const QString& z : fake.log)
        for (const QString& p : praefixe)
            if (z.startsWith(p)) {
                aus << z;
                // Lists a call once even if several prefixes match. The prefix "PrintFields" also
                // finds "PrintFieldsEnd".
                break;
            }
    return aus;
}

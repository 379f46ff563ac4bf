/*
 * Opens the table Bankverbindung of a bank file and remembers the file's path in the settings.
 * bankverbindungenOeffnen() first sends the path through bankverbindungQuelle(), which may
 * exchange it for a converted copy, and then runs the query on the main database. The converter is
 * shared by the whole process; until setBankdateiUmwandler() sets one, paths are used as they are.
 */
#include "stamm/bankleitzahlen.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/datenbankdatei.h"
#include <unistd.h>

#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"

#include <QFileInfo>

namespace stamm {

namespace {
BankdateiUmwandler& umwandler()
{
    static BankdateiUmwandler u;
    return u;
}

// The engine's own client files start with SQLite's header; every other file goes to the reader.
bool eigenesFormat(const QString& pfad)
{
    const std::optional<QByteArray> kopf = datei::anfangLesen(pfad, 16);
    if (!kopf) return true;   // let the engine name what is wrong
    return datei::sqliteAnfang(*kopf);
}
} // namespace

QString bankverbindungSQL(const QString& pfad)
{
    return QStringLiteral("SELECT * FROM Bankverbindung IN ") + db::sql::literal(pfad);
}

void setBankdateiUmwandler(BankdateiUmwandler u) { umwandler() = std::move(u); }

QString bankverbindungQuelle(const QString& pfad)
{
    // A missing file and an empty result of the converter also lead to the given path, so the
    // failure is reported when the query is opened.
    if (QFileInfo::exists(pfad) && !eigenesFormat(pfad) && umwandler()) {
        const QString kopie = umwandler()(pfad);
        if (!kopie.isEmpty()) return kopie;
    }
    return pfad;
}

db::Recordset bankverbindungenOeffnen(const QString& pfad, QString* sql)
{
    const QString text = bankverbindungSQL(bankverbindungQuelle(pfad));
    // Set before opening, so the caller has the query text even if opening fails.
    if (sql) *sql = text;
    try {
        return mandant().Hauptdatenbank.OpenRecordset(text, db::dbOpenSnapshot);
    } catch (const db::Fehler& e) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: ") + QString::number(e.nummer)
                   + QStringLiteral("\rBeschreibung: ") + e.beschreibung);
    }
    return {};
}

void bankdateiMerken(const QString& pfad)
{
    mandant().DTADatenbankPfad = pfad;
    EinstellungSchreiben(QStringLiteral("QX-DTA-Datenbank"), pfad);
}

} // namespace stamm

/*
 * Moves an account's references to a new number by running one UPDATE per table and field inside a
 * single transaction, with OP choosing between the person list and the ledger list. A database
 * error in one statement undoes them all and is then reported in a message box or through the
 * caller's string.
 */
#include "posting/kontonr.h"

#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "posting/journalsql.h"
#include "posting/opabfragen.h"
#include "posting/opverbuchen.h"

#include <QList>
#include <QPair>
#include <optional>

void KontoNrAendern(const QString& NeueNr, const QString& AlteNr, bool& Ok, bool OP, QString* Meldung)
{
    posting::hilfeText(QStringLiteral("Daten werden geändert. Bitte warten..."));
    std::optional<ui::Sanduhr> sanduhr;
    sanduhr.emplace();

    // Table and field of every reference, in the order they are rewritten.
    static const QList<QPair<QString, QString>> personen = {
        {QStringLiteral("OPVorgang"), QStringLiteral("OPKontoNr")},
        {QStringLiteral("Journal"), QStringLiteral("OPKontoNr")},
    };
    // The account's own number in Konten is not changed here. KontenWerte is unique per account
    // and year, so a new number that already has a row for the same year makes that UPDATE fail
    // and undoes the whole change.
    static const QList<QPair<QString, QString>> konten = {
        {QStringLiteral("Konten"), QStringLiteral("AutomatikUST")},
        {QStringLiteral("KontenWerte"), QStringLiteral("KontoNr")},
        {QStringLiteral("Buchungsvorlagen"), QStringLiteral("AusgangsKonto")},
        {QStringLiteral("Buchungsvorlagen"), QStringLiteral("GegenKonto")},
        {QStringLiteral("Buchungsvorlagen"), QStringLiteral("USTKonto")},
        {QStringLiteral("Journal"), QStringLiteral("AusgangsKonto")},
        {QStringLiteral("Journal"), QStringLiteral("GegenKonto")},
        {QStringLiteral("Journal"), QStringLiteral("USTKonto")},
    };

    // Declared outside the try so that the handler can roll back, and still empty there if
    // beginning the transaction was what failed.
    std::optional<db::Transaktion> transaktion;
    try {
        transaktion.emplace(posting::arbeitsbereich());
        const QString N = posting::sqlText(NeueNr), A = posting::sqlText(AlteNr);
        for (const auto& [tabelle, feld] : OP ? personen : konten)
            mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE ") + tabelle + QStringLiteral(" SET ") + feld
                                                 + QStringLiteral(" = ") + N + QStringLiteral(" WHERE ") + feld
                                                 + QStringLiteral(" = ") + A,
                                             db::dbFailOnError);
        transaktion->commit();
    } catch (const db::Fehler& f) {
        // Rolled back before the box: no other workstation's write waits for its answer.
        if (transaktion) transaktion->rollback();
        sanduhr.reset();
        // Success leaves Ok as it was, so the caller sets it to true beforehand.
        Ok = false;
        const QString text = QStringLiteral("Beim Ändern der mit der Konto-Nr verbundenen Daten sind Fehler aufgetreten!\r\r")
                             + vb::fehlerZeilen(f);
        if (Meldung) *Meldung = text;
        else ui::MsgBox(text);
    }
    sanduhr.reset();
    posting::hilfeText(QString());
}

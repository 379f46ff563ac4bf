#include "posting/kontosaldo.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/gehalten.h"
#include "posting/journalsql.h"
#include "posting/kontensummen.h"
#include "posting/tabellen.h"

#include <optional>
#include <sqlite3.h>

namespace {

// Whether the condition only says that the account is one of the row's accounts: the sums of
// JournalSQL(4) are then the account's month sums.
bool nurDasKonto(const QString& Bedingung, const QString& KontoNr)
{
    const QString k = posting::sqlText(KontoNr);
    const QString b = Bedingung.trimmed();
    for (const QString& form : {QStringLiteral("%1 IN (Ausgangskonto, Gegenkonto, UStKonto)"),
                                QStringLiteral("%1 IN(Ausgangskonto, Gegenkonto, UStKonto)")}) {
        const QString f = form.arg(k);
        // the engine compares names and account numbers without case: so may this
        if (b.compare(f, Qt::CaseInsensitive) == 0 || b.compare(QLatin1Char('(') + f + QLatin1Char(')'), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The row of Kontenwerte that a Seek on its unique index "Buchen" (KontoNr, Buchungsjahr) finds,
// read through a statement the connection keeps prepared: a balance per keystroke would otherwise
// open a table cursor and prepare its statements anew each time. False where the statement cannot
// be prepared (the table missing); the caller then seeks as before and meets the error.
bool eroeffnungLesen(db::Database datenbank, const QString& KontoNr, int J, vb::Currency& soll, vb::Currency& haben)
{
    static const QString sql = QStringLiteral("SELECT ABSoll, ABHaben FROM Kontenwerte WHERE KontoNr = ?1 AND Buchungsjahr = ?2"
                                              " ORDER BY rowid LIMIT 1");
    db::GehalteneAnweisung a(datenbank, sql);
    if (!a) return false;
    const QByteArray k = KontoNr.toUtf8();
    sqlite3_bind_text(a.st(), 1, k.constData(), int(k.size()), SQLITE_STATIC);
    sqlite3_bind_int(a.st(), 2, J);
    const int rc = sqlite3_step(a.st());
    if (rc == SQLITE_ROW) {
        soll = posting::betrag(a.Wert(0));
        haben = posting::betrag(a.Wert(1));
        return true;
    }
    if (rc == SQLITE_DONE) return true;   // no row: a real 0
    a.verwerfen();
    return false;
}

} // namespace

void KontoSaldoErmitteln(const QString& KontoNr, const QDate& Datum, const QDate&, vb::Currency& ABSoll,
                         vb::Currency& ABHaben, vb::Currency& VortragSoll, vb::Currency& VortragHaben,
                         vb::Currency& Soll, vb::Currency& Haben, bool OhneSummen, const QString& Bedingung,
                         const QString& Zusatzbedingung, bool OP, int Quelle)
{
    ABSoll = ABHaben = VortragSoll = VortragHaben = Soll = Haben = vb::Currency();
    const auto& m = mandant();
    const Geschaeftsjahr gj = m.geschaeftsjahr();
    const int J = gj.buchungsjahr(Datum);
    // Opening value, carry-forward and the period are read from one state of the file.
    const db::Lesestand stand(posting::datenbankDerQuelle(0));
    std::optional<db::Lesestand> standDerQuelle;
    if (Quelle != 0) standDerQuelle.emplace(posting::datenbankDerQuelle(Quelle));

    // Opening balance; a missing row is a real 0.
    if (OP) {
        db::Recordset p = posting::tabellenCursor(posting::datenbankDerQuelle(0), QStringLiteral("Personenkonten"),
                                                  QStringLiteral("OPKontoNr"));
        p.Seek(QStringLiteral("="), QVariantList{KontoNr});
        if (!p.NoMatch()) {
            ABSoll = posting::betrag(p.Fields(QStringLiteral("ABSoll")).Value());
            ABHaben = posting::betrag(p.Fields(QStringLiteral("ABHaben")).Value());
        }
    } else if (Quelle != 0) {
        db::Recordset rs = posting::datenbankDerQuelle(Quelle).OpenRecordset(
            QStringLiteral("SELECT ABSoll, ABHaben FROM Kontenwerte WHERE Buchungsjahr = ") + QString::number(J)
                + QStringLiteral(" AND KontoNr = ") + posting::sqlText(KontoNr),
            db::dbOpenDynaset, db::dbReadOnly);
        if (!rs.Eof()) {
            ABSoll = posting::betrag(rs.Fields(QStringLiteral("ABSoll")).Value());
            ABHaben = posting::betrag(rs.Fields(QStringLiteral("ABHaben")).Value());
        }
        rs.Close();
    } else if (!eroeffnungLesen(posting::datenbankDerQuelle(0), KontoNr, J, ABSoll, ABHaben)) {
        db::Recordset kw = posting::tabellenCursor(posting::datenbankDerQuelle(0), QStringLiteral("Kontenwerte"),
                                                   QStringLiteral("Buchen"));
        kw.Seek(QStringLiteral("="), QVariantList{KontoNr, J});
        if (!kw.NoMatch()) {
            ABSoll = posting::betrag(kw.Fields(QStringLiteral("ABSoll")).Value());
            ABHaben = posting::betrag(kw.Fields(QStringLiteral("ABHaben")).Value());
        }
    }

    // Carry-forward.
    if (OP) {
        posting::summenLesen(posting::datenbankDerQuelle(0),
                             JournalSQL(6, KontoNr, false, 0) + QStringLiteral(" WHERE ") + Bedingung
                                 + QStringLiteral(" AND (Belegdatum < ") + SQLDatum(Datum) + QStringLiteral(")"),
                             VortragSoll, VortragHaben);
    } else {
        const QDate E = Datum.addDays(-1);
        const QDate B = gj.beginn(J);
        if (E >= B
            && !(Quelle == 0 && nurDasKonto(Bedingung, KontoNr)
                 && posting::kontensummenLesen(posting::datenbankDerQuelle(0), KontoNr, B, E, VortragSoll, VortragHaben)))
            posting::summenLesen(posting::datenbankDerQuelle(Quelle),
                                 JournalSQL(4, KontoNr, false, Quelle) + QStringLiteral(" WHERE ") + Bedingung
                                     + QStringLiteral(" AND (Belegdatum BETWEEN ") + SQLDatum(B) + QStringLiteral(" AND ")
                                     + SQLDatum(E) + QStringLiteral(")"),
                                 VortragSoll, VortragHaben);
    }

    if (OhneSummen) return;
    QString sql = JournalSQL(OP ? 6 : 4, KontoNr, false, Quelle) + QStringLiteral(" WHERE ") + Bedingung;
    if (!Zusatzbedingung.isEmpty()) sql += QStringLiteral(" AND (") + Zusatzbedingung + QStringLiteral(")");
    posting::summenLesen(posting::datenbankDerQuelle(Quelle), sql, Soll, Haben);
}

#include "gridkit/filtervorlagen.h"

#include "core/programm.h"
#include "core/satzschreiben.h"

#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

namespace gridkit {

QString filtervorlagenSQL(const QString& tabelle)
{
    return QStringLiteral("SELECT * FROM Filtervorlagen WHERE Tabelle = ") + db::sql::literal(tabelle);
}

bool Filtervorlagen::laden(const db::Database& datenbank, const QString& tabelle)
{
    schliessen();
    m_db = datenbank;
    m_tabelle = tabelle;
    try {
        m_rs = m_db.OpenRecordset(filtervorlagenSQL(tabelle), db::dbOpenDynaset);
        while (!m_rs.Eof()) {
            m_eintraege.append({qint32(vb::Val(vb::Nz(m_rs(QStringLiteral("Nummer")).Value(), 0).toString())),
                                vb::Nz(m_rs(QStringLiteral("Suchname")).Value()).toString(),
                                vb::Nz(m_rs(QStringLiteral("SQLBefehl")).Value()).toString()});
            m_rs.MoveNext();
        }
        return true;
    } catch (const db::Fehler&) {
        m_eintraege.clear();
        m_rs = db::Recordset();
        return false;
    }
}

bool Filtervorlagen::speichern(const QString& name, const QString& bedingung)
{
    try {
        if (m_rs.isNothing()) throw db::Fehler(db::errObjektFehlt, QStringLiteral("Filtervorlagen"));
        // The highest number is read under the write that takes the next one: two workstations
        // saving at once never take one number.
        db::Transaktion t;
        m_rs.AddNew();
        // The table's number is a plain whole number in the client files: without an engine
        // counter, the next number is given here so that the query can be found again.
        db::Field nummer = m_rs(QStringLiteral("Nummer"));
        if (!(nummer.Attributes() & db::dbAutoIncrField)) {
            db::Recordset hoechste = m_db.OpenRecordset(QStringLiteral("SELECT Max(Nummer) AS H FROM Filtervorlagen"),
                                                        db::dbOpenSnapshot);
            const QVariant h = hoechste.Eof() ? QVariant() : hoechste(0).Value();
            hoechste.Close();
            nummer.setValue(qint32(vb::Val(vb::Nz(h, 0).toString())) + 1);
        }
        m_rs(QStringLiteral("Suchname")).setValue(name);
        m_rs(QStringLiteral("SQLBefehl")).setValue(bedingung);
        m_rs(QStringLiteral("Tabelle")).setValue(m_tabelle);
        m_rs.Update();
        t.commit();
        m_rs.setBookmark(m_rs.LastModified());
        m_eintraege.append({qint32(vb::Val(vb::Nz(m_rs(QStringLiteral("Nummer")).Value(), 0).toString())),
                            vb::Nz(m_rs(QStringLiteral("Suchname")).Value()).toString(),
                            vb::Nz(m_rs(QStringLiteral("SQLBefehl")).Value()).toString()});
        return true;
    } catch (const db::Fehler& e) {
        try {
            if (!m_rs.isNothing() && m_rs.EditMode() != db::dbEditNone) m_rs.CancelUpdate();
        } catch (const db::Fehler&) {
            // the failed row is dropped either way
        }
        ui::MsgBox(QStringLiteral("Fehler beim Speichern der Suchanfrage!") + QLatin1Char('\r') + QStringLiteral("Nr: ") +
                       QString::number(e.nummer) + QLatin1Char('\r') + QStringLiteral("Beschreibung: ") + e.beschreibung,
                   ui::vbOKOnly);
        return false;
    }
}

int Filtervorlagen::namensGroesse() const
{
    int n = 0;
    if (!m_rs.isNothing()) vb::weiterBeiFehler([&] { n = m_rs.Fields(QStringLiteral("Suchname")).Size(); });
    return n;
}

bool Filtervorlagen::loeschen(int index)
{
    if (index < 0 || index >= m_eintraege.size() || m_rs.isNothing()) return false;
    const Suchanfrage& gezeigt = m_eintraege[index];
    try {
        // Only the row that still holds the name and the statement the list shows goes: another
        // workstation may have deleted it and saved another query under its freed number, or
        // changed it; two queries saved at once by an older release may share a number.
        db::Transaktion t;
        db::Recordset rs = m_db.OpenRecordset(filtervorlagenSQL(m_tabelle) + QStringLiteral(" AND Nummer = ") + QString::number(gezeigt.Nummer),
                                              db::dbOpenDynaset, 0, programm().SatzsperreModus);
        for (; !rs.Eof(); rs.MoveNext())
            if (WieGezeigt(rs(QStringLiteral("Suchname")).Value(), gezeigt.Suchname) && WieGezeigt(rs(QStringLiteral("SQLBefehl")).Value(), gezeigt.SQLBefehl))
                break;
        if (rs.Eof()) {
            rs.Close();
            return false;
        }
        rs.Delete();
        rs.Close();
        t.commit();
    } catch (const vb::NummerFehler&) {
        return false;
    }
    m_eintraege.removeAt(index);
    return true;
}

void Filtervorlagen::schliessen()
{
    try {
        if (!m_rs.isNothing()) m_rs.Close();
    } catch (const db::Fehler&) {
    }
    m_rs = db::Recordset();
    m_eintraege.clear();
}

} // namespace gridkit

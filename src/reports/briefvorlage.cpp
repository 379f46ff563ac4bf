#include "reports/briefvorlage.h"

#include "platform/db/dao.h"
#include "platform/richtext/rtf.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"

QString platzhalterFeldname(const QString& feld)
{
    QString s = feld;
    s.replace(QStringLiteral("ü"), QStringLiteral("ue"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ä"), QStringLiteral("ae"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ö"), QStringLiteral("oe"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ß"), QStringLiteral("ss"), Qt::CaseInsensitive);
    return s;
}

namespace {

// Amounts go into a letter with two places, as every amount prints ("807,30 €" where the plain
// number reads "807,3"); what is stored stays as it is. The planned increase of a flat and the
// rent index of a flat or a building are amounts kept in number fields.
bool istBetrag(const db::Field& f)
{
    if (f.Type() == db::dbCurrency) return true;
    const auto ist = [&f](const char* tabelle, const char* feld) {
        return f.SourceTable().compare(QString::fromUtf8(tabelle), Qt::CaseInsensitive) == 0
               && f.SourceField().compare(QString::fromUtf8(feld), Qt::CaseInsensitive) == 0;
    };
    return ist("Wohnung", "ErhöhungGeplant") || ist("Wohnung", "Mietspiegel") || ist("Objekt", "Mietspiegel");
}

} // namespace

void BriefvorlageFuellen(QString& Vorlage, const db::Recordset& Rs)
{
    const bool alsRtf = Vorlage.trimmed().startsWith(QStringLiteral("{\\rtf"));
    db::FieldCollection felder;
    try {
        felder = Rs.Fields();
    } catch (const vb::NummerFehler&) {
        return;
    }
    for (int i = 0; i < felder.Count(); ++i) {
        if (!Vorlage.contains(u'[')) return;
        try {
            const db::Field f = felder.Item(i);
            const QString tabelle = f.SourceTable();
            if (tabelle.isEmpty()) continue;
            const QString platzhalter = u'[' + tabelle + u'.' + platzhalterFeldname(f.SourceField()) + u']';
            if (!Vorlage.contains(platzhalter, Qt::CaseInsensitive)) continue;
            const QVariant wert = f.Value();
            QString text = vb::IsNull(wert) ? QString() : istBetrag(f) ? vb::Format(wert, QStringLiteral("#,##0.00")) : vb::CStr(wert);
            if (alsRtf) text = rtf::maskieren(text);
            else if (f.Type() == db::dbMemo) text.replace(QStringLiteral("\r\n"), QStringLiteral("\\par\r\n"));
            Vorlage.replace(platzhalter, text, Qt::CaseInsensitive);
        } catch (const vb::NummerFehler&) {
            // A value that cannot be read leaves its placeholder in the letter.
        }
    }
}

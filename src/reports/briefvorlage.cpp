#include "reports/briefvorlage.h"

#include "platform/db/dao.h"
#include "platform/richtext/rtf.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/fehler.h"

QString platzhalterFeldname(const QString& feld)
{
    QString s = feld;
    s.replace(QStringLiteral("ü"), QStringLiteral("ue"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ä"), QStringLiteral("ae"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ö"), QStringLiteral("oe"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("ß"), QStringLiteral("ss"), Qt::CaseInsensitive);
    return s;
}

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
            QString text = vb::IsNull(wert) ? QString() : vb::CStr(wert);
            if (alsRtf) text = rtf::maskieren(text);
            else if (f.Type() == db::dbMemo) text.replace(QStringLiteral("\r\n"), QStringLiteral("\\par\r\n"));
            Vorlage.replace(platzhalter, text, Qt::CaseInsensitive);
        } catch (const vb::NummerFehler&) {
            // A value that cannot be read leaves its placeholder in the letter.
        }
    }
}

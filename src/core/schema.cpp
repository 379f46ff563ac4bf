/*
 * Splits a Jet script into statements with a character scanner and runs them in order, and adds
 * missing Boolean fields to a client database. The two parts treat errors in opposite ways: a
 * script stops at its first failing statement and throws, while the upgrade carries on. No
 * transaction is opened here for a script, so a failure does not itself undo the statements before
 * it.
 */
#include "core/schema.h"
#include "platform/datei/arbeitsordner.h"

#include <QFile>

#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/vb/fehler.h"

QStringList SkriptAnweisungen(const QString& skript)
{
    QStringList anweisungen;
    QString aktuell;
    QChar quote;            // ' or " while inside a literal
    bool inKlammer = false; // inside [name]
    for (qsizetype i = 0; i < skript.size(); ++i) {
        const QChar c = skript.at(i);
        if (!quote.isNull()) {
            aktuell += c;
            if (c == quote) {
                // In 'a'';b' the pair is taken in one step and the literal stays open, so the ";"
                // does not split.
                if (i + 1 < skript.size() && skript.at(i + 1) == quote)
                    aktuell += skript.at(++i);  // doubled quote stays inside
                else
                    quote = QChar();
            }
            continue;
        }
        if (inKlammer) {
            aktuell += c;
            if (c == u']') inKlammer = false;
            continue;
        }
        if (c == u'-' && i + 1 < skript.size() && skript.at(i + 1) == u'-') {
            while (i < skript.size() && skript.at(i) != u'\n') ++i;
            // The loop stops on the line feed and the for loop steps over it; without this one,
            // "a--x" and "b" on the next line would join to "ab".
            aktuell += u'\n';
            continue;
        }
        if (c == u';') {
            if (!aktuell.trimmed().isEmpty()) anweisungen << aktuell.trimmed();
            aktuell.clear();
            continue;
        }
        if (c == u'\'' || c == u'"') quote = c;
        if (c == u'[') inKlammer = true;
        aktuell += c;
    }
    // The last statement needs no ";". An unclosed quote or bracket also ends here, with the rest
    // of the script in one piece.
    if (!aktuell.trimmed().isEmpty()) anweisungen << aktuell.trimmed();
    return anweisungen;
}

void SkriptAusfuehren(db::Database& datenbank, const QString& datei)
{
    const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(datei);
    if (!inhalt) throw db::Fehler(db::errDateiFehlt, datei);
    const QStringList anweisungen = SkriptAnweisungen(QString::fromUtf8(*inhalt));
    for (qsizetype i = 0; i < anweisungen.size(); ++i) {
        try {
            datenbank.Execute(anweisungen.at(i), db::dbFailOnError);
        } catch (const db::Fehler& e) {
            // The statement's text goes in last, so that a "%1" inside it is not taken for a
            // placeholder. The number counts from 1 and leaves out empty statements.
            throw db::Fehler(e.nummer,
                             QStringLiteral("%1 (%2, Anweisung %3: %4)")
                                 .arg(e.beschreibung, datei)
                                 .arg(i + 1)
                                 .arg(anweisungen.at(i).left(200)),
                             true);
        }
    }
}

namespace {

void booleschesFeldSicherstellen(db::Database& datenbank, const QString& tabelle, const QString& feld)
{
    // A file opened read-only or a missing table: the table is used without the field.
    vb::weiterBeiFehler([&] {
        db::TableDef td = datenbank.TableDefs().Item(tabelle);
        db::FieldCollection felder = td.Fields();
        for (int i = 0; i < felder.Count(); ++i)
            if (felder.Item(i).Name().toUpper() == feld.toUpper()) return;
        felder.Append(td.CreateField(feld, db::dbBoolean));
    });
}

} // namespace

void SchemaAktualisieren(db::Database& datenbank)
{
    // Each field has its own error guard, so a failure at one table does not keep the other from
    // its field.
    booleschesFeldSicherstellen(datenbank, QStringLiteral("Personenkonten"), QStringLiteral("UStAusweisung"));
    booleschesFeldSicherstellen(datenbank, QStringLiteral("Abrechnungspositionen"), QStringLiteral("MehrhausAnlage"));
}

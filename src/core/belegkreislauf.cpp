/*
 * Keeps one shared set of ten document-number circles in step with a setting stored per booking
 * year, and finds next or free keys through table indexes. The circles travel as one
 * semicolon-separated text built by kreiseAlsText and taken apart by kreiseAusText.
 * BelegkreislaufLesenSchreiben moves the whole held set one way or the other, while
 * BelegkreislaeufeAendern rereads the stored text in a transaction before changing single circles.
 * The key functions take table, index and field from art and search with a cursor on the client's
 * main database.
 */
#include "core/belegkreislauf.h"

#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

namespace {

// Describes the key search in one table: `grenze` is the highest key considered, `erster` the
// answer when no key lies at or below it.
struct Schluesselart {
    QString tabelle;
    QString index;
    QString feld;
    QVariant grenze;
    QVariant erster;
};

// Text keys are limited in text order: ten nines leave out account numbers that begin with a
// letter, ten z let such building and flat keys take part.
std::optional<Schluesselart> art(int nr)
{
    const QString zehnNeunen = QStringLiteral("9999999999");
    const QString zehnZ = QString(10, QLatin1Char('z'));
    switch (nr) {
    case ArtKonten: return Schluesselart{QStringLiteral("Konten"), QStringLiteral("PrimaryKey"), QStringLiteral("KontoNr"), zehnNeunen, QStringLiteral("0001")};
    case ArtJournal: return Schluesselart{QStringLiteral("Journal"), QStringLiteral("PrimaryKey"), QStringLiteral("LfdNr"), 2000000000, 1};
    case ArtVorlagen: return Schluesselart{QStringLiteral("Buchungsvorlagen"), QStringLiteral("VorlagenNr"), QStringLiteral("Nr"), 10000, 1};
    case ArtPersonenkonten: return Schluesselart{QStringLiteral("Personenkonten"), QStringLiteral("OPKontoNr"), QStringLiteral("OPKontoNr"), zehnNeunen, QStringLiteral("00001")};
    case ArtObjekt: return Schluesselart{QStringLiteral("Objekt"), QStringLiteral("GebäudeNr"), QStringLiteral("GebäudeNr"), zehnZ, QStringLiteral("00001")};
    case ArtWohnung: return Schluesselart{QStringLiteral("Wohnung"), QStringLiteral("WohnungNr"), QStringLiteral("WohnungNr"), zehnZ, QStringLiteral("00001")};
    default: return std::nullopt;
    }
}

// Gives 0 when the database is not open or the field cannot be read; NeueNummerErmitteln then
// never lengthens a key.
int feldgroesse(const QString& tabelle, const QString& feld)
{
    try {
        db::Database& datenbank = mandant().Hauptdatenbank;
        if (!datenbank) return 0;
        return datenbank.TableDefs().Item(tabelle).Fields().Item(feld).Size();
    } catch (const db::Fehler&) {
        return 0;
    }
}

// Seek needs a table-type recordset with a current index, so the index is set before the cursor is
// handed out. Errors pass to the caller.
db::Recordset cursor(const Schluesselart& a)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(a.tabelle, db::dbOpenTable);
    rs.setIndex(a.index);
    return rs;
}

} // namespace

BelegkreislaufZustand& belegkreislauf()
{
    static BelegkreislaufZustand z;
    return z;
}

void belegkreislaufZuruecksetzen()
{
    belegkreislauf() = BelegkreislaufZustand{};
}

QString BelegkreislaufSchluessel(int jahr)
{
    return QStringLiteral("BelegKreislauf") + QString::number(jahr);
}

namespace {

// Every circle is followed by a semicolon, the last one too, so splitting gives an eleventh, empty
// part that kreiseAusText ignores. A number must not contain a semicolon itself.
QString kreiseAlsText()
{
    QString wert;
    for (const QString& k : belegkreislauf().Belegkreislaeufe) wert += k + QLatin1Char(';');
    return wert;
}

// Fills all ten circles whatever the text holds. With a field width of 5, "123;;ABCDEFG" gives
// "123", "00000", "ABCDE" and seven more times "00000".
void kreiseAusText(const QString& wert)
{
    auto& kreise = belegkreislauf().Belegkreislaeufe;
    const int w = feldgroesse(QStringLiteral("Journal"), QStringLiteral("Belegnummer"));
    const QStringList teile = wert.isEmpty() ? QStringList() : wert.split(QLatin1Char(';'));
    for (int i = 0; i < 10; ++i) {
        const QString teil = i < teile.size() ? teile[i].trimmed() : QString();
        kreise[i] = teil.isEmpty() ? QString(w, QLatin1Char('0')) : teil.left(w);
    }
}

void speichernMisslungen(const vb::NummerFehler& f)
{
    ui::MsgBox(QStringLiteral("Die Belegkreisläufe konnten nicht gespeichert werden!\r\r") + vb::fehlerZeilen(f));
}

} // namespace

bool BelegkreislaufLesenSchreiben(bool speichern)
{
    const QString schluessel = BelegkreislaufSchluessel(mandant().AktuellesBuchungsjahr);
    if (speichern) {
        try {
            EinstellungSpeichern(schluessel, kreiseAlsText());
        } catch (const db::Fehler& f) {
            speichernMisslungen(f);
            return false;
        }
        return true;
    }
    kreiseAusText(EinstellungLesen(schluessel, QString()));
    return true;
}

bool BelegkreislaeufeAendern(const QMap<int, QString>& neu, const std::function<bool(const QString&, const QString&)>& nehmen)
{
    auto& kreise = belegkreislauf().Belegkreislaeufe;
    // Copied before kreiseAusText overwrites the shared circles, so that a failure can put them
    // back.
    const auto vorher = kreise;
    const QString schluessel = BelegkreislaufSchluessel(mandant().AktuellesBuchungsjahr);
    try {
        // Begun before the read, so that reading and writing belong together. It lives only in the
        // try block and is gone before the catch block reads the setting again.
        db::Transaktion t;
        // Unreadable is not empty: ten circles of zeros would set every circle back.
        const std::optional<QString> gespeichert = EinstellungLesenGeprueft(schluessel);
        if (!gespeichert) throw db::Fehler(db::errObjektFehlt, QStringLiteral("Einstellungen"));
        kreiseAusText(*gespeichert);
        bool geaendert = false;
        for (auto it = neu.cbegin(); it != neu.cend(); ++it) {
            // Numbers outside 0 to 9 are skipped before they can index the array. `nehmen` is not
            // asked when the stored number already equals the new one; if no circle changes,
            // nothing is written, yet the held copy is refreshed.
            if (it.key() < 0 || it.key() > 9) continue;
            QString& kreis = kreise[size_t(it.key())];
            if (kreis == it.value() || (nehmen && !nehmen(it.value(), kreis))) continue;
            kreis = it.value();
            geaendert = true;
        }
        if (geaendert) EinstellungSpeichern(schluessel, kreiseAlsText());
        t.commit();
        return true;
    } catch (const db::Fehler& f) {
        speichernMisslungen(f);
        // What is stored, where it can be read; else the copy held before.
        kreise = vorher;
        if (const auto gespeichert = EinstellungLesenGeprueft(schluessel)) kreiseAusText(*gespeichert);
        return false;
    }
}

QVariant NeueNummerErmitteln(int nr, bool stellenerweiterung)
{
    const auto a = art(nr);
    if (!a) return QVariant();
    QVariant ergebnis;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = cursor(*a);
        // Seek with "<=" lands on the highest key not above the limit, in index order.
        rs.Seek(QStringLiteral("<="), QVariantList{a->grenze});
        if (rs.NoMatch()) {
            ergebnis = a->erster;
        } else {
            QVariant k = rs.Fields(a->feld).Value();
            QVariant n = k;
            Hochzaehlen(n);
            // A smaller text after counting means that all places wrapped round. "999" becomes
            // "000", so with room in the field a zero is appended and "9990" counted to "9991",
            // which still sorts after "999"; "1000" would sort before it.
            if (stellenerweiterung && k.metaType().id() == QMetaType::QString
                && QString::compare(n.toString(), k.toString(), Qt::CaseSensitive) < 0
                && k.toString().size() < feldgroesse(a->tabelle, a->feld)) {
                QVariant laenger = k.toString() + QLatin1Char('0');
                ergebnis = Hochzaehlen(laenger);
            } else {
                ergebnis = n;
            }
        }
        rs.Close();
    });
    return ergebnis;
}

// False also covers kinds other than these three, an empty key and a failed lookup, so only true
// is a statement about the table.
bool SchluesselFrei(int nr, const QVariant& wert)
{
    if (nr != ArtKonten && nr != ArtJournal && nr != ArtVorlagen) return false;
    if (!wert.isValid() || (wert.metaType().id() == QMetaType::QString && wert.toString().isEmpty())) return false;
    const auto a = art(nr);
    try {
        db::Recordset rs = cursor(*a);
        rs.Seek(QStringLiteral("="), QVariantList{wert});
        const bool frei = rs.NoMatch();
        rs.Close();
        return frei;
    } catch (const db::Fehler&) {
        return false;
    }
}

#include "core/belegkreislauf.h"

#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

namespace {

struct Schluesselart {
    QString tabelle;
    QString index;
    QString feld;
    QVariant grenze;
    QVariant erster;
};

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

bool BelegkreislaufLesenSchreiben(bool speichern)
{
    auto& kreise = belegkreislauf().Belegkreislaeufe;
    const int w = feldgroesse(QStringLiteral("Journal"), QStringLiteral("Belegnummer"));
    const QString schluessel = BelegkreislaufSchluessel(mandant().AktuellesBuchungsjahr);
    if (speichern) {
        QString wert;
        for (const QString& k : kreise) wert += k + QLatin1Char(';');
        try {
            EinstellungSpeichern(schluessel, wert);
        } catch (const db::Fehler& f) {
            ui::MsgBox(QStringLiteral("Die Belegkreisläufe konnten nicht gespeichert werden!\r\r") + vb::fehlerZeilen(f));
            return false;
        }
        return true;
    }
    const QString wert = EinstellungLesen(schluessel, QString());
    const QStringList teile = wert.isEmpty() ? QStringList() : wert.split(QLatin1Char(';'));
    for (int i = 0; i < 10; ++i) {
        const QString teil = i < teile.size() ? teile[i].trimmed() : QString();
        kreise[i] = teil.isEmpty() ? QString(w, QLatin1Char('0')) : teil.left(w);
    }
    return true;
}

QVariant NeueNummerErmitteln(int nr, bool stellenerweiterung)
{
    const auto a = art(nr);
    if (!a) return QVariant();
    QVariant ergebnis;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = cursor(*a);
        rs.Seek(QStringLiteral("<="), QVariantList{a->grenze});
        if (rs.NoMatch()) {
            ergebnis = a->erster;
        } else {
            QVariant k = rs.Fields(a->feld).Value();
            QVariant n = k;
            Hochzaehlen(n);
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

/*
 * Lists and deletes the stored letters of a flat or building, and supplies the addressees and
 * queries for new ones. Briefhistorie keeps the raw field values of each row beside the display
 * texts, and BriefhistorieLoeschen hands them back so that the deletion applies to the row as it
 * was listed. Briefadressen builds on the occupancy time lines, and the two query functions return
 * SQL text with fields of person, flat and building for the letter report.
 */
#include "gebaeude/briefhistorie.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"

namespace gebaeude {

// `nr` is matched against the flat or the building column depending on `wohnung`. The left join
// keeps a letter in the list when its person has no account row; the name is then empty.
QList<HistorieZeile> Briefhistorie(db::Database& d, bool wohnung, int nr)
{
    const QString bedingung = wohnung ? QStringLiteral("Briefhistorie.HistorieArt = 'W' AND Briefhistorie.WohnungNr = %1").arg(nr)
                                      : QStringLiteral("Briefhistorie.HistorieArt IN ('E', 'M') AND Briefhistorie.GebäudeNr = %1").arg(nr);
    QList<HistorieZeile> zeilen;
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Briefhistorie.Nr, Briefhistorie.Datum, Briefhistorie.Bemerkung, Briefhistorie.Kategorie, "
                       "Briefhistorie.Verfasser, Briefhistorie.Reportdatei, Personenkonten.Suchname, Briefhistorie.HistorieArt, "
                       "Briefhistorie.AdressNr, Briefhistorie.WohnungNr, Briefhistorie.GebäudeNr FROM Briefhistorie LEFT JOIN "
                       "Personenkonten ON Briefhistorie.AdressNr = Personenkonten.AdressNr WHERE %1 "
                       "ORDER BY Briefhistorie.Datum DESC, Briefhistorie.Nr DESC")
            .arg(bedingung),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        HistorieZeile z;
        // Fields are read by position, here and in the table below, so a change to the SELECT
        // order must be followed in both places.
        z.Nr = rs.Fields(0).Value().toInt();
        const QVariant datum = rs.Fields(1).Value();
        // A Null date leaves Datum invalid instead of being converted.
        if (!vb::IsNull(datum)) z.Datum = vb::CDate(datum).date();
        z.Bemerkung = rs.Fields(2).Value().toString();
        z.Kategorie = rs.Fields(3).Value().toString();
        z.Verfasser = rs.Fields(4).Value().toString();
        z.Reportdatei = rs.Fields(5).Value().toString();
        const QString art = rs.Fields(7).Value().toString();
        // A building's letters went to all its tenants or all its owners.
        z.Adressat = wohnung ? rs.Fields(6).Value().toString()
                             : art == u"M" ? QStringLiteral("Mieter") : art == u"E" ? QStringLiteral("Eigentümer") : QString();
        // Collects the stored values for the later comparison. Position 6 is missing on purpose:
        // Suchname comes from the joined table and is no field of Briefhistorie. Nr is the key and
        // is passed separately.
        for (const auto& [feld, i] : {std::pair{"Datum", 1}, {"Bemerkung", 2}, {"Kategorie", 3}, {"Verfasser", 4}, {"Reportdatei", 5},
                                      {"HistorieArt", 7}, {"AdressNr", 8}, {"WohnungNr", 9}, {"GebäudeNr", 10}})
            z.gelesen << qMakePair(QString::fromUtf8(feld), rs.Fields(i).Value());
        zeilen.append(z);
    }
    return zeilen;
}

bool HistoriedateiGueltig(const QString& name)
{
    // The anchors demand that the whole name fits: "H12345678901234.LL" matches in either case,
    // while a name with a folder in front does not.
    static const QRegularExpression muster(QStringLiteral("^H\\d{14}\\.LL$"), QRegularExpression::CaseInsensitiveOption);
    return muster.match(name).hasMatch();
}

Satzschreiben BriefhistorieLoeschen(db::Database& d, const HistorieZeile& gezeigt, const QString& ordner)
{
    // Older rows may hold the path with the folder; only the name counts, and only a preview name.
    // The name is the one read with the row, which the delete finds still stored.
    QString name = gezeigt.Reportdatei.trimmed();
    // Cuts after the last slash or backslash. Without one the search gives -1, and -1 + 1 = 0
    // keeps the whole name.
    name = name.mid(name.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
    // A row without a file name is still deleted; only the file step is skipped.
    const bool mitDatei = !name.isEmpty();
    if (mitDatei && !HistoriedateiGueltig(name)) {
        ui::MsgBox(QStringLiteral("Die Datei \"%1\" liegt nicht im Historie-Ordner und wird nicht gelöscht.").arg(name), ui::vbOKOnly);
        return Satzschreiben::veraltet;
    }
    const Satzschreiben s = SatzLoeschen(d, QStringLiteral("Briefhistorie"), QStringLiteral("Nr"), gezeigt.Nr, gezeigt.gelesen);
    // The file goes only after the row was really deleted, so a row that stays keeps its preview.
    // The result of the removal is not checked, which is why an absent file does no harm.
    if (s == Satzschreiben::geschrieben && mitDatei) QFile::remove(QDir(ordner).filePath(name));
    return s;
}

} // namespace gebaeude

#include "gebaeude/belegung.h"

namespace gebaeude {

// Each period gives its own entry, so a person who was first tenant and later owner appears twice.
// The order of the outer loop puts owners before tenants, and Zeitlinie supplies newest first
// within each.
QList<Briefadresse> Briefadressen(db::Database& d, int wohnungNr)
{
    QList<Briefadresse> adressen;
    const QString format = QStringLiteral("dd.MM.yyyy");
    for (const QChar art : {QLatin1Char('E'), QLatin1Char('M')}) {
        const bool mieter = art == QLatin1Char('M');
        for (const BelegungsZeile& b : Zeitlinie(d, wohnungNr, art)) {
            if (vb::IsNull(b.AdressNr)) continue;
            db::Recordset rs = d.OpenRecordset(
                QStringLiteral("SELECT OPKontoNr, Suchname FROM Personenkonten WHERE AdressNr = %1").arg(vb::CLng(b.AdressNr)),
                db::dbOpenSnapshot);
            // A period whose person has no row in Personenkonten is left out, as there is no name
            // or account to show.
            if (rs.Eof()) continue;
            Briefadresse a;
            a.OPKontoNr = rs.Fields(0).Value().toString();
            a.Suchname = rs.Fields(1).Value().toString();
            a.AdressNr = vb::CLng(b.AdressNr);
            const QString rolle = mieter ? QStringLiteral("Mieter") : QStringLiteral("Eigentümer");
            // An open period is described by its start, a closed one by its end, even when that
            // end lies in the future.
            a.Adressart = b.offen() ? QStringLiteral("Aktueller ") + rolle + QStringLiteral(" ab ") + b.Von.toString(format)
                                    : rolle + QStringLiteral(" bis ") + b.Bis.toString(format);
            adressen.append(a);
        }
    }
    return adressen;
}

// The three tables are not joined to each other; each is narrowed by its own number. The caller
// must therefore pass the building the flat belongs to, as a different one would be combined
// without an error.
QString WohnungsbriefAbfrage(int adressNr, int wohnungNr, int objektNr)
{
    return QStringLiteral("SELECT Personenkonten.*, Objekt.*, Wohnung.* FROM Personenkonten, Objekt, Wohnung WHERE "
                          "Personenkonten.AdressNr = %1 AND Wohnung.Nr = %2 AND Objekt.Nr = %3")
        .arg(adressNr)
        .arg(wohnungNr)
        .arg(objektNr);
}

// Gives one row per open occupancy, so a person holding two flats in the building gets two
// letters, placed together by the sort on OPKontoNr.
QString GebaeudebriefAbfrage(int objektNr, bool mieter)
{
    return QStringLiteral("SELECT Personenkonten.*, Wohnung.*, Objekt.* FROM Belegung, Personenkonten, Wohnung, Objekt "
                          "WHERE Belegung.WohnungNr = Wohnung.Nr AND Wohnung.ObjektNr = Objekt.Nr AND "
                          "Belegung.AdressNr = Personenkonten.AdressNr AND Belegung.Art = '%1' AND %2 AND "
                          "NOT Belegung.Leerstand AND Objekt.Nr = %3 ORDER BY Personenkonten.OPKontoNr, Wohnung.WohnungNr")
        .arg(mieter ? QStringLiteral("M") : QStringLiteral("E"), OffeneZeilenBedingung())
        .arg(objektNr);
}

} // namespace gebaeude

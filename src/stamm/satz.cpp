#include "stamm/satz.h"

#include "core/belegkreislauf.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "posting/kontonr.h"
#include "posting/opverbuchen.h"
#include "stamm/jahreswerte.h"
#include "stamm/modus.h"
#include "stamm/vorlagenbetraege.h"

namespace stamm {

namespace {

db::Database& hdb() { return mandant().Hauptdatenbank; }

QString text(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

bool leer(const QVariant& v) { return text(v).trimmed().isEmpty(); }

QVariant ersteSpalte(const QString& sql)
{
    db::Recordset rs = hdb().OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

bool vorhanden(const QString& sql) { return ersteSpalte(sql).isValid(); }

QString schluesselFeld(int art) { return modus(art) ? modus(art)->SchluesselFeld : QString(); }

// Accounts and person accounts: is the key taken by another row? Compared as the engine
// compares text, so a key changed only in case finds itself.
bool kontoVorhanden(int art, const QString& nr)
{
    const QString tabelle = art == ArtKonten ? QStringLiteral("Konten") : QStringLiteral("Personenkonten");
    return vorhanden(QStringLiteral("SELECT ") + schluesselFeld(art) + QStringLiteral(" FROM ") + tabelle
                     + QStringLiteral(" WHERE ") + schluesselFeld(art) + QStringLiteral(" = ") + db::sql::literal(nr));
}

Ergebnis ablehnen(const QString& meldung, const QString& feld, QString* fokus)
{
    ui::MsgBox(meldung);
    if (fokus) *fokus = feld;
    return Ergebnis::Abgelehnt;
}

Ergebnis kontoPruefen(Speicherauftrag& a, QString* fokus)
{
    const QString feld = schluesselFeld(a.art);
    const QString nr = text(a.felder.value(feld)).trimmed();
    const bool geaendert = nr != a.schluesselAlt;
    const QString was = a.art == ArtKonten ? QStringLiteral("Konto-Nr") : QStringLiteral("Personenkonto-Nr");
    if (nr.isEmpty())
        return ablehnen(QStringLiteral("Bitte geben Sie eine ") + was + QStringLiteral(" ein und speichern dann erneut."),
                        feld, fokus);
    if (geaendert || a.neu) {
        bool belegt = false;
        vb::weiterBeiFehler([&] { belegt = kontoVorhanden(a.art, nr); });
        if (belegt) {
            const QString A = a.neu ? QStringLiteral("angegebene") : QStringLiteral("geänderte");
            const QString B = a.neu ? QString() : QStringLiteral("bzw. die alte ");
            return ablehnen(QStringLiteral("Die ") + A + u' ' + was + QStringLiteral(" ist bereits vorhanden!\r")
                                + QStringLiteral("Bitte geben Sie eine noch nicht vorhandene ") + B
                                + QStringLiteral("Konto-Nr ein und speichern dann erneut."),
                            feld, fokus);
        }
    }
    if (geaendert && !a.neu && a.schliessen) {
        ui::MsgBox(QStringLiteral("Beim Schließen des Fensters und gleichzeitiger Änderung der\r"
                                  "Konto-Nr können die Änderungen leider nicht abgespeichert werden!\r\r"
                                  "Die Daten werden daher auf die alten Werte zurückgesetzt!"));
        return Ergebnis::Verworfen;
    }
    if (a.art == ArtPersonenkonten && leer(a.felder.value(QStringLiteral("Zahlungsart"))))
        a.felder.insert(QStringLiteral("Zahlungsart"), QVariant());
    return Ergebnis::Gespeichert;
}

Ergebnis vorlagePruefen(Speicherauftrag& a, QString* fokus)
{
    auto& f = a.felder;
    const QString aus = text(f.value(QStringLiteral("Ausgangskonto")));
    const QString gegen = text(f.value(QStringLiteral("Gegenkonto")));
    const QString ust = text(f.value(QStringLiteral("UStKonto")));
    if ((aus == gegen && !aus.isEmpty()) || (!ust.isEmpty() && (ust == aus || ust == gegen)))
        return ablehnen(QStringLiteral("Die Konten für Ausgangs-, Gegen- u. Umsatzsteuer-Konto\r"
                                       "müssen unterschiedlich zugewiesen sein!\r\rBitte korrigieren Sie die Eingabe."),
                        QStringLiteral("Ausgangskonto"), fokus);
    if (ust.isEmpty()) {
        f.insert(QStringLiteral("UStProzent"), 0.0);
        auto geld = [&](const char* n) {
            const QVariant v = f.value(QString::fromLatin1(n));
            return v.isValid() && !v.isNull() ? v.value<vb::Currency>() : vb::Currency();
        };
        VorlagenBetraege b{geld("Brutto"), geld("UStBetrag"), geld("Netto")};
        vorlagenBetraegeBerechnen(b, -1, rechenartPosition(text(f.value(QStringLiteral("Rechenart")))), 0.0);
        f.insert(QStringLiteral("Brutto"), QVariant::fromValue(b.Brutto));
        f.insert(QStringLiteral("UStBetrag"), QVariant::fromValue(b.UStBetrag));
        f.insert(QStringLiteral("Netto"), QVariant::fromValue(b.Netto));
    }
    const QVariant nr = f.value(QStringLiteral("Nr"));
    const bool geaendert = leer(nr) || nr.toInt() != a.alteVorlagenNr;
    if ((geaendert && !a.neu) || a.neu) {
        if (leer(nr) || !SchluesselFrei(ArtVorlagen, nr.toInt())) {
            const QString A = a.neu ? QStringLiteral("angegebene") : QStringLiteral("geänderte");
            const QString B = a.neu ? QString() : QStringLiteral("bzw. die alte ");
            return ablehnen(QStringLiteral("Die ") + A + QStringLiteral(" Vorlagen-Nr ist bereits vorhanden!\r")
                                + (a.schliessen ? QStringLiteral("Das Speichern muß daher abgebrochen werden.")
                                                : QStringLiteral("Bitte geben Sie eine noch nicht vorhandene ") + B
                                                      + QStringLiteral("Vorlagen-Nr ein und speichern dann erneut.")),
                            QStringLiteral("Nr"), fokus);
        }
    }
    return Ergebnis::Gespeichert;
}

Ergebnis mandantPruefen(Speicherauftrag& a, QString* fokus)
{
    const QVariant ab = a.felder.value(QStringLiteral("AbweichendesGeschäftsjahr"));
    if (!ab.isValid() || ab.isNull() || ab.toInt() == 0) return Ergebnis::Gespeichert;
    const QVariant m = a.felder.value(QStringLiteral("AbweichenderMonat"));
    bool zahl = false;
    const int monat = text(m).toInt(&zahl);
    if (zahl && monat >= 2 && monat <= 12) return Ergebnis::Gespeichert;
    return ablehnen(QStringLiteral("Der Startmonat eines abweichenden Geschäftsjahres muss zwischen 2 und 12 liegen!\r\r"
                                   "Bitte korrigieren Sie die Eingabe."),
                    QStringLiteral("AbweichenderMonat"), fokus);
}

void dauerSchreiben(const Speicherauftrag& a, int neueNr)
{
    const QString neu = QString::number(neueNr);
    if (a.dauer) {
        hdb().Execute(QStringLiteral("DELETE * FROM Dauerbuchungen WHERE VorlagenNr = ") + QString::number(a.alteVorlagenNr),
                      db::dbFailOnError);
        for (const Dauerzeile& z : *a.dauer)
            hdb().Execute(QStringLiteral("INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (%1, %2, %3, %4)")
                              .arg(neu)
                              .arg(z.Monat)
                              .arg(z.Tag)
                              .arg(z.Status ? QStringLiteral("True") : QStringLiteral("False")),
                          db::dbFailOnError);
    } else if (neueNr != a.alteVorlagenNr) {
        hdb().Execute(QStringLiteral("UPDATE Dauerbuchungen SET VorlagenNr = ") + neu + QStringLiteral(" WHERE VorlagenNr = ")
                          + QString::number(a.alteVorlagenNr),
                      db::dbFailOnError);
    }
}

} // namespace

QList<Dauerzeile> dauerbuchungenLesen(int vorlagenNr)
{
    QList<Dauerzeile> zeilen;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = hdb().OpenRecordset(QStringLiteral("SELECT * FROM Dauerbuchungen WHERE VorlagenNr = ")
                                                   + QString::number(vorlagenNr) + QStringLiteral(" ORDER BY Monat, Tag"),
                                               db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            zeilen.append({rs.Fields(QStringLiteral("Monat")).Value().toInt(), rs.Fields(QStringLiteral("Tag")).Value().toInt(),
                           rs.Fields(QStringLiteral("Status")).Value().toInt() != 0});
    });
    return zeilen;
}

int jahresDauerbuchungenErgaenzen(QList<Dauerzeile>& zeilen)
{
    int neu = 0;
    for (int m = 1; m <= 12; ++m) {
        if (std::any_of(zeilen.begin(), zeilen.end(), [m](const Dauerzeile& z) { return z.Monat == m; })) continue;
        zeilen.append({m, 1, false});
        ++neu;
    }
    std::stable_sort(zeilen.begin(), zeilen.end(),
                     [](const Dauerzeile& x, const Dauerzeile& y) { return std::pair(x.Monat, x.Tag) < std::pair(y.Monat, y.Tag); });
    return neu;
}

bool dauerMonatGueltig(int monat) { return monat >= 1 && monat <= 12; }
bool dauerTagGueltig(int tag) { return tag >= 1 && tag <= 31; }

Ergebnis datensatzPruefen(Speicherauftrag& a, QString* fokus)
{
    switch (a.art) {
    case ArtKonten:
    case ArtPersonenkonten: return kontoPruefen(a, fokus);
    case ArtVorlagen: return vorlagePruefen(a, fokus);
    case ArtMandant: return mandantPruefen(a, fokus);
    default: return Ergebnis::Gespeichert;
    }
}

Ergebnis datensatzSpeichern(db::Recordset& rs, Speicherauftrag& a, QString* fokus)
{
    const Ergebnis geprueft = datensatzPruefen(a, fokus);
    if (geprueft != Ergebnis::Gespeichert) return geprueft;

    const bool konto = a.art == ArtKonten || a.art == ArtPersonenkonten;
    const QString neuerSchluessel = konto ? text(a.felder.value(schluesselFeld(a.art))).trimmed() : QString();
    const bool schluesselGeaendert = konto && !a.neu && neuerSchluessel != a.schluesselAlt;
    if (schluesselGeaendert && !a.schliessen) {
        const int antwort = ui::MsgBox(
            QStringLiteral("Die Konto-Nr wurde geändert!\rBitte bestätigen Sie noch einmal die Speicherung.\r\r"
                           "Die verbundenen Daten, Buchungen, Vorlagen etc., müssen auf die neue\r"
                           "Konto-Nr geändert werden, falls Verbindungen vorhanden sind.\r\r"
                           "Möchten Sie die Änderung jetzt durchführen?"),
            ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1);
        if (antwort != ui::vbYes) return Ergebnis::Abgelehnt;
    }
    if (konto) a.felder.insert(schluesselFeld(a.art), neuerSchluessel);
    const int neueVorlagenNr = a.art == ArtVorlagen ? a.felder.value(QStringLiteral("Nr")).toInt() : 0;

    // The row, its opening balance, its schedule and every reference to a changed key stand or
    // fall together.
    std::optional<db::Transaktion> t;
    bool zeileGeschrieben = false;
    try {
        t.emplace(posting::arbeitsbereich());
        if (a.neu) rs.AddNew();
        else rs.Edit();
        for (auto it = a.felder.cbegin(); it != a.felder.cend(); ++it) {
            const QVariant& v = it.value();
            rs.Fields(it.key()).setValue(v.isValid() && !(v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
                                             ? v
                                             : QVariant());
        }
        rs.Update();
        zeileGeschrieben = true;
        if (schluesselGeaendert) {
            bool ok = true;
            KontoNrAendern(neuerSchluessel, a.schluesselAlt, ok, a.art == ArtPersonenkonten);
            if (!ok) return Ergebnis::Fehlgeschlagen;   // reported there; the guard rolls the row back
        }
        if (a.art == ArtKonten && a.mitAB) JahreswerteSpeichern(neuerSchluessel, a.wertejahr, a.abSoll, a.abHaben, a.abManuell);
        if (a.art == ArtVorlagen) {
            try {
                dauerSchreiben(a, neueVorlagenNr);
            } catch (const db::Fehler& f) {
                ui::MsgBox(QStringLiteral("Beim Ändern der mit der Vorlagen-Nr verbundenen Daten sind Fehler aufgetreten!\r\r")
                           + vb::fehlerZeilen(f));
                return Ergebnis::Fehlgeschlagen;
            }
        }
        t->commit();
    } catch (const db::Fehler& f) {
        if (!zeileGeschrieben) vb::weiterBeiFehler([&] { rs.CancelUpdate(); });
        if (t) t->rollback();
        ui::MsgBox(QStringLiteral("Fehler beim Speichern der Daten!\r") + vb::fehlerZeilen(f), ui::vbInformation, a.titel);
        return Ergebnis::Fehlgeschlagen;
    }
    if (konto) a.schluesselAlt = neuerSchluessel;
    if (a.art == ArtVorlagen) a.alteVorlagenNr = neueVorlagenNr;
    return Ergebnis::Gespeichert;
}

bool datensatzLoeschen(db::Recordset& rs, int art, const QVariantMap& werte, const QString& titel)
{
    const QString frageTitel = ui::kStandardTitel + QStringLiteral(" - ") + titel;
    const int jaNein = ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1;
    QString vorher;   // removes the dependent rows, in the same transaction as the row
    if (art == ArtVorlagen) {
        if (ui::MsgBox(QStringLiteral("Möchten Sie die Buchungsvorlage löschen?"), jaNein, frageTitel) != ui::vbYes) return false;
        vorher = QStringLiteral("DELETE * FROM Dauerbuchungen WHERE VorlagenNr = ")
            + QString::number(werte.value(QStringLiteral("Nr")).toInt());
    } else if (art == ArtKonten || art == ArtPersonenkonten) {
        const QString K = text(werte.value(schluesselFeld(art)));
        const QString k = db::sql::literal(K);
        const QString sql = art == ArtKonten
            ? QStringLiteral("SELECT TOP 1 Belegdatum FROM Journal WHERE Ausgangskonto = ") + k
                + QStringLiteral(" OR Gegenkonto = ") + k + QStringLiteral(" OR USTKonto = ") + k
                + QStringLiteral(" ORDER BY Belegdatum DESC")
            : QStringLiteral("SELECT TOP 1 Belegdatum FROM Journal WHERE OPKontoNr = ") + k
                + QStringLiteral(" ORDER BY Belegdatum DESC");
        // A check that cannot run does not let the deletion go ahead unchecked.
        QVariant zuletzt;
        QString grund;
        const bool geprueft = vb::weiterBeiFehler(
            [&] {
                zuletzt = ersteSpalte(sql);
                if (art == ArtPersonenkonten && !zuletzt.isValid()) {
                    if (vorhanden(QStringLiteral("SELECT TOP 1 Nr FROM Belegung WHERE AdressNr = ")
                                  + db::sql::literal(werte.value(QStringLiteral("AdressNr")))))
                        grund = QStringLiteral("Das Personenkonto ist als Mieter oder Eigentümer einer Wohnung eingetragen!");
                    else if (vorhanden(QStringLiteral("SELECT TOP 1 VorgangsNr FROM OPVorgang WHERE OPKontoNr = ") + k))
                        grund = QStringLiteral("Zu dem Personenkonto sind noch OP-Vorgänge vorhanden!");
                }
            },
            [&](const vb::NummerFehler& f) {
                ui::MsgBox(QStringLiteral("Fehler beim Löschen: ") + QString::number(f.nummer)
                           + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
            });
        if (!geprueft) return false;
        if (zuletzt.isValid()) {
            ui::MsgBox(QStringLiteral("Auf dem Konto sind bereits Beträge verbucht!\rDas Konto wurde zuletzt bebucht am: ")
                           + zuletzt.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                           + QStringLiteral("\r\rEs ist daher keine Löschung möglich."),
                       ui::vbInformation, titel);
            return false;
        }
        if (!grund.isEmpty()) {
            ui::MsgBox(grund + QStringLiteral("\r\rEs ist daher keine Löschung möglich."), ui::vbInformation, titel);
            return false;
        }
        const QString zusatz = art == ArtKonten
            ? QStringLiteral("   Bezeichnung: ") + text(werte.value(QStringLiteral("Bezeichnung")))
            : QStringLiteral("   Suchname: ") + text(werte.value(QStringLiteral("Suchname")));
        if (ui::MsgBox(QStringLiteral("Möchten Sie das folgende Konto wirklich löschen?\r\rKonto: ") + K + zusatz, jaNein,
                       frageTitel)
            != ui::vbYes)
            return false;
        if (art == ArtKonten) vorher = QStringLiteral("DELETE * FROM Kontenwerte WHERE KontoNr = ") + k;
    } else if (art == ArtOPVorgang) {
        if (ui::MsgBox(QStringLiteral("Möchten Sie den Datensatz löschen?"), jaNein, frageTitel) != ui::vbYes) return false;
    } else {
        return false;
    }
    try {
        db::Transaktion t(posting::arbeitsbereich());
        if (!vorher.isEmpty()) hdb().Execute(vorher, db::dbFailOnError);
        rs.Delete();
        t.commit();
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Löschen: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ")
                   + f.beschreibung);
        return false;
    }
    return true;
}

void mandantZustandUebernehmen(const QVariantMap& felder)
{
    auto& m = mandant();
    m.AktuellesBuchungsjahr = felder.value(QStringLiteral("Buchungsjahr")).toInt();
    m.GeschaeftsjahrAbweichend = felder.value(QStringLiteral("AbweichendesGeschäftsjahr")).toInt() != 0;
    m.GeschaeftsjahrStartmonat = 1;
    if (m.GeschaeftsjahrAbweichend) {
        const int monat = felder.value(QStringLiteral("AbweichenderMonat")).toInt();
        if (monat >= 2 && monat <= 12) m.GeschaeftsjahrStartmonat = monat;
        else m.GeschaeftsjahrAbweichend = false;
    }
    MonatSperreLesen();
    const QString suchname = text(felder.value(QStringLiteral("Suchname")));
    MandantenlisteAktualisieren(m.AktuelleMandantNr, suchname, m.AktuellesBuchungsjahr);
    MandantAnzeigen(true, suchname);
}

QVariantMap kopierwerte(const db::Recordset& rs, int art)
{
    QVariantMap werte;
    const int n = rs.Fields().Count();
    for (int i = 0; i < n; ++i) {
        const db::Field f = rs.Fields(i);
        if (art == ArtPersonenkonten && f.Name().compare(QStringLiteral("AdressNr"), Qt::CaseInsensitive) == 0) continue;
        werte.insert(f.Name(), f.Value());
    }
    return werte;
}

} // namespace stamm

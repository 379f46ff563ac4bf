#include "stamm/satz.h"

#include "core/belegkreislauf.h"
#include "core/bezuege.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/satzschreiben.h"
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

// The rows of a changed template's schedule that the user added, changed or removed, written to
// the rows as stored: untouched rows, and what was not changed in a changed row (the posted mark
// of list 802), stay as they are. The stored rows are those read when the change began, in the
// same order; when their months and days differ now, another workstation changed the schedule
// meanwhile and the save is refused as a row changed since it was read.
void dauerAbgleichen(const Speicherauftrag& a)
{
    const QList<Dauerzeile>& gelesen = a.dauerGelesen;
    db::Recordset rs = hdb().OpenRecordset(QStringLiteral("SELECT * FROM Dauerbuchungen WHERE VorlagenNr = ")
                                               + QString::number(a.alteVorlagenNr) + QStringLiteral(" ORDER BY Monat, Tag"),
                                           db::dbOpenDynaset);
    QList<QByteArray> satz;
    for (; !rs.Eof(); rs.MoveNext()) {
        const qsizetype i = satz.size();
        if (i >= gelesen.size() || rs.Fields(QStringLiteral("Monat")).Value().toInt() != gelesen[i].Monat
            || rs.Fields(QStringLiteral("Tag")).Value().toInt() != gelesen[i].Tag)
            throw db::Fehler(3197);
        satz << rs.Bookmark();
    }
    if (satz.size() != gelesen.size()) throw db::Fehler(3197);

    QList<bool> bleibt(satz.size(), false);
    for (const Dauerzeile& z : *a.dauer) {
        if (z.gelesen < 0 || z.gelesen >= satz.size()) {
            rs.AddNew();
            rs.Fields(QStringLiteral("VorlagenNr")).setValue(a.alteVorlagenNr);
            rs.Fields(QStringLiteral("Monat")).setValue(z.Monat);
            rs.Fields(QStringLiteral("Tag")).setValue(z.Tag);
            rs.Fields(QStringLiteral("Status")).setValue(z.Status);
            rs.Update();
            continue;
        }
        bleibt[z.gelesen] = true;
        const Dauerzeile& vorher = gelesen[z.gelesen];
        if (z.Monat == vorher.Monat && z.Tag == vorher.Tag && z.Status == vorher.Status) continue;
        rs.setBookmark(satz[z.gelesen]);
        rs.Edit();
        if (z.Monat != vorher.Monat) rs.Fields(QStringLiteral("Monat")).setValue(z.Monat);
        if (z.Tag != vorher.Tag) rs.Fields(QStringLiteral("Tag")).setValue(z.Tag);
        if (z.Status != vorher.Status) rs.Fields(QStringLiteral("Status")).setValue(z.Status);
        rs.Update();
    }
    for (qsizetype i = 0; i < satz.size(); ++i) {
        if (bleibt[i]) continue;
        rs.setBookmark(satz[i]);
        rs.Delete();
    }
}

// The schedule rows of the template as the user left them; errors leave as the row's own.
void dauerSchreiben(const Speicherauftrag& a, int neueNr)
{
    if (!a.dauer) return;
    if (!a.neu) {
        dauerAbgleichen(a);
        return;
    }
    // A new template: whatever stands under its number belongs to no template yet.
    hdb().Execute(QStringLiteral("DELETE * FROM Dauerbuchungen WHERE VorlagenNr = ") + QString::number(a.alteVorlagenNr),
                  db::dbFailOnError);
    for (const Dauerzeile& z : *a.dauer)
        hdb().Execute(QStringLiteral("INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (%1, %2, %3, %4)")
                          .arg(neueNr)
                          .arg(z.Monat)
                          .arg(z.Tag)
                          .arg(z.Status ? QStringLiteral("True") : QStringLiteral("False")),
                      db::dbFailOnError);
}

// A changed template number carries its schedule along, rows untouched and written alike.
void dauerUmnummerieren(const Speicherauftrag& a, int neueNr)
{
    if (a.neu || neueNr == a.alteVorlagenNr) return;
    hdb().Execute(QStringLiteral("UPDATE Dauerbuchungen SET VorlagenNr = ") + QString::number(neueNr)
                      + QStringLiteral(" WHERE VorlagenNr = ") + QString::number(a.alteVorlagenNr),
                  db::dbFailOnError);
}

// A value as it is stored: an empty text is Null.
QVariant speicherwert(const QVariant& v)
{
    return v.isValid() && !v.isNull() && !(v.metaType().id() == QMetaType::QString && v.toString().isEmpty()) ? v : QVariant();
}

bool gleich(const QVariant& x, const QVariant& y)
{
    const QVariant a = speicherwert(x), b = speicherwert(y);
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    return a == b;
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
                           rs.Fields(QStringLiteral("Status")).Value().toInt() != 0, int(zeilen.size())});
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

bool datensatzBearbeiten(db::Recordset& rs)
{
    return vb::weiterBeiFehler([&] { rs.Edit(); },
                               [](const vb::NummerFehler& f) {
                                   ui::MsgBox(QStringLiteral("Fehler beim Versuch, die Daten zu ändern!\r\r") + vb::fehlerZeilen(f));
                               });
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
    // fall together. The transaction begins here, never while the user edits: the row is held by
    // its record lock alone.
    std::optional<db::Transaktion> t;
    bool zeileGeschrieben = false;
    // What this attempt put into the open change, to be taken back when it is not written: a
    // field the user then sets back to what it showed is not written by the next attempt.
    QList<QPair<QString, QVariant>> gesetzt;
    Ergebnis e = Ergebnis::Gespeichert;
    // What went wrong is told once the transaction has ended: a box waiting for its answer under
    // the write lock would hold up every other workstation's writes.
    QStringList meldungen;
    QString speicherfehler;
    const auto unveraendert = [&](const QString& feld, const QVariant& wert) {
        return !a.neu && a.gezeigt.contains(feld) && gleich(wert, a.gezeigt.value(feld));
    };
    try {
        t.emplace(posting::arbeitsbereich());
        // The rows the record names (an account's reserve building and automatic VAT account) as
        // stored now: another workstation may have deleted one since the window's list was read.
        if (modus(a.art)) {
            Feldwerte bezuege;
            for (auto it = a.felder.cbegin(); it != a.felder.cend(); ++it)
                if (!unveraendert(it.key(), it.value())) bezuege << qMakePair(it.key(), speicherwert(it.value()));
            BezuegePruefen(hdb(), modus(a.art)->Tabelle, bezuege);
        }
        if (a.neu) rs.AddNew();
        for (auto it = a.felder.cbegin(); it != a.felder.cend(); ++it) {
            if (unveraendert(it.key(), it.value())) continue;
            db::Field f = rs.Fields(it.key());
            if (!a.neu) gesetzt.append({it.key(), f.Value()});
            f.setValue(speicherwert(it.value()));
        }
        rs.Update();
        zeileGeschrieben = true;
        if (schluesselGeaendert) {
            bool ok = true;
            QString meldung;
            KontoNrAendern(neuerSchluessel, a.schluesselAlt, ok, a.art == ArtPersonenkonten, &meldung);
            if (!ok) {
                e = Ergebnis::Fehlgeschlagen;
                if (!meldung.isEmpty()) meldungen << meldung;
            }
        }
        if (e == Ergebnis::Gespeichert && a.art == ArtKonten && a.mitAB)
            JahreswerteSpeichern(neuerSchluessel, a.wertejahr, a.abSoll, a.abHaben, a.abManuell);
        if (e == Ergebnis::Gespeichert && a.art == ArtVorlagen) {
            dauerSchreiben(a, neueVorlagenNr);
            try {
                dauerUmnummerieren(a, neueVorlagenNr);
            } catch (const db::Fehler& f) {
                meldungen << QStringLiteral("Beim Ändern der mit der Vorlagen-Nr verbundenen Daten sind Fehler aufgetreten!\r\r")
                                 + vb::fehlerZeilen(f);
                e = Ergebnis::Fehlgeschlagen;
            }
        }
        if (e == Ergebnis::Gespeichert) t->commit();
    } catch (const db::Fehler& f) {
        speicherfehler = QStringLiteral("Fehler beim Speichern der Daten!\r") + vb::fehlerZeilen(f);
        e = Ergebnis::Fehlgeschlagen;
    }
    if (e == Ergebnis::Gespeichert) {
        if (konto) a.schluesselAlt = neuerSchluessel;
        if (a.art == ArtVorlagen) a.alteVorlagenNr = neueVorlagenNr;
        return e;
    }
    // Nothing of it stands: the change stays open with what the user typed.
    if (t) t->rollback();
    for (const QString& m : std::as_const(meldungen)) ui::MsgBox(m);
    if (!speicherfehler.isEmpty()) ui::MsgBox(speicherfehler, ui::vbInformation, a.titel);
    if (a.neu) {
        if (!zeileGeschrieben) vb::weiterBeiFehler([&] { rs.CancelUpdate(); });
    } else if (zeileGeschrieben) {
        // Written and rolled back: the row is opened again (and held again) as it was.
        vb::weiterBeiFehler([&] { rs.Edit(); });
    } else {
        vb::weiterBeiFehler([&] {
            for (const auto& [name, wert] : gesetzt) rs.Fields(name).setValue(wert);
        });
    }
    return e;
}

bool datensatzLoeschen(db::Recordset& rs, int art, const QVariantMap& werte, const QString& titel)
{
    const QString frageTitel = ui::kStandardTitel + QStringLiteral(" - ") + titel;
    const int jaNein = ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1;
    const auto fehlerMelden = [](const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Löschen: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ")
                   + f.beschreibung);
    };
    const bool konto = art == ArtKonten || art == ArtPersonenkonten;
    const QString K = konto ? text(werte.value(schluesselFeld(art))) : QString();
    const QString k = db::sql::literal(K);
    // What keeps an account: a booking on it (its latest date) or, for a person account, an
    // occupancy or an open item. Asked before the question and again inside the delete, where
    // another workstation's booking since the question is seen.
    struct Verwendung {
        QVariant zuletzt;
        QString grund;
        bool haelt() const { return zuletzt.isValid() || !grund.isEmpty(); }
    };
    const auto verwendung = [&] {
        Verwendung v;
        v.zuletzt = ersteSpalte(art == ArtKonten
                                    ? QStringLiteral("SELECT TOP 1 Belegdatum FROM Journal WHERE Ausgangskonto = ") + k
                                          + QStringLiteral(" OR Gegenkonto = ") + k + QStringLiteral(" OR USTKonto = ") + k
                                          + QStringLiteral(" ORDER BY Belegdatum DESC")
                                    : QStringLiteral("SELECT TOP 1 Belegdatum FROM Journal WHERE OPKontoNr = ") + k
                                          + QStringLiteral(" ORDER BY Belegdatum DESC"));
        if (art == ArtPersonenkonten && !v.zuletzt.isValid()) {
            // The person's number from the row itself: the values a window hands over may leave
            // it out (a copy never takes it).
            if (vorhanden(QStringLiteral("SELECT TOP 1 Nr FROM Belegung WHERE AdressNr = ")
                          + db::sql::literal(rs.Fields(QStringLiteral("AdressNr")).Value())))
                v.grund = QStringLiteral("Das Personenkonto ist als Mieter oder Eigentümer einer Wohnung eingetragen!");
            else if (vorhanden(QStringLiteral("SELECT TOP 1 VorgangsNr FROM OPVorgang WHERE OPKontoNr = ") + k))
                v.grund = QStringLiteral("Zu dem Personenkonto sind noch OP-Vorgänge vorhanden!");
        }
        return v;
    };
    const auto verwendungMelden = [&](const Verwendung& v) {
        if (v.zuletzt.isValid())
            ui::MsgBox(QStringLiteral("Auf dem Konto sind bereits Beträge verbucht!\rDas Konto wurde zuletzt bebucht am: ")
                           + v.zuletzt.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                           + QStringLiteral("\r\rEs ist daher keine Löschung möglich."),
                       ui::vbInformation, titel);
        else
            ui::MsgBox(v.grund + QStringLiteral("\r\rEs ist daher keine Löschung möglich."), ui::vbInformation, titel);
    };

    QString vorher;   // removes the dependent rows, in the same transaction as the row
    if (art == ArtVorlagen) {
        if (ui::MsgBox(QStringLiteral("Möchten Sie die Buchungsvorlage löschen?"), jaNein, frageTitel) != ui::vbYes) return false;
        vorher = QStringLiteral("DELETE * FROM Dauerbuchungen WHERE VorlagenNr = ")
            + QString::number(werte.value(QStringLiteral("Nr")).toInt());
    } else if (konto) {
        // A check that cannot run does not let the deletion go ahead unchecked.
        Verwendung v;
        if (!vb::weiterBeiFehler([&] { v = verwendung(); }, fehlerMelden)) return false;
        if (v.haelt()) {
            verwendungMelden(v);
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
    Verwendung spaeter;
    try {
        db::Transaktion t(posting::arbeitsbereich());
        // The record as stored now, under the write lock. Deleted meanwhile, it is gone as the
        // user asked, and the window reads its list as after a delete. Otherwise it goes only
        // while it holds what the window showed of it: an account renamed there is not the one
        // the question named, and a template moved there ("Nr + 1") stands with other contents
        // under the same number; such a record is not deleted (as a refused write, without a word).
        bool wieGezeigt = true;
        try {
            rs.setBookmark(rs.Bookmark());
            for (auto it = werte.cbegin(); it != werte.cend(); ++it)
                if (!WieGezeigt(rs.Fields(it.key()).Value(), it.value())) wieGezeigt = false;
            if (konto && text(rs.Fields(schluesselFeld(art)).Value()) != K) return false;
        } catch (const db::Fehler& f) {
            if (f.nummer == 3167) return true;
            throw;
        }
        // An account's use is told first: a booking there is what keeps it.
        if (konto) {
            spaeter = verwendung();
            if (spaeter.haelt()) t.rollback();
        }
        if (!spaeter.haelt()) {
            if (!wieGezeigt) return false;
            if (!vorher.isEmpty()) hdb().Execute(vorher, db::dbFailOnError);
            rs.Delete();
            t.commit();
        }
    } catch (const vb::NummerFehler& f) {
        fehlerMelden(f);
        return false;
    }
    // Told once the write lock is given up, so that no other workstation waits on the message.
    if (spaeter.haelt()) {
        verwendungMelden(spaeter);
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
    m.MandantSuchname = suchname;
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

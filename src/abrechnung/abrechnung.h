#pragma once
// The settlement calculation: one object per settlement window, holding the window state that
// every step reads and writes (mode, year, period, selection and result arrays, the current
// occupancy and its days) and the steps themselves. The window sets the state of its controls
// (period dates, combo rows, check boxes, grid widths) here and shows what the steps leave in
// Ergebnis; nothing here knows a widget.
//
// Error style: no step shows a message or passes an error on; a failing query contributes
// nothing and the results hold what could be computed.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

#include "abrechnung/feld.h"
#include "platform/db/database.h"
#include "platform/vb/currency.h"

namespace abrechnung {

// One row of Abrechnungspositionen as read by a statement.
struct Positionszeile {
    QVariantHash felder;   // by field name
    QVariant operator[](const QString& name) const { return felder.value(name); }
};

// The six key fields of one side (owners or tenants), by field name.
struct Seitenfelder {
    QString Schluessel1, Schluessel2, Aufteilung1, Aufteilung2, SchluesselArt1, SchluesselArt2;
    QString TextSchluessel1, TextSchluessel2;
    QString seite;   // "Mieter" or "Eigentümer"
};

// The rows the heating tab shows and the two totals the statements use.
struct Heizkostenergebnis {
    double heizkosten = 0;
    double warmwasserkosten = 0;
};

class Abrechnung {
public:
    Abrechnung();
    ~Abrechnung();
    Abrechnung(const Abrechnung&) = delete;
    Abrechnung& operator=(const Abrechnung&) = delete;

    // ---- state shared with the window ----
    int Auswertungsart = 0;
    int TabAnzahl = 0;
    QString AbrechnungsTitel;
    int AbrechnungsJahr = 0;
    QDate PeriodeVon, PeriodeBis;   // the window's two period date fields
    qint32 ZeitraumTage = 0;
    std::array<Feld, 7> Ergebnis;
    std::array<Feld, 7> Auswahl;
    std::array<bool, 8> TabAktuell{};
    bool Bereit = false;
    qint32 AktObjektNr = 0;
    qint32 AktWohnungNr = 0;
    QString AktOPKontoNr;
    qint32 AktBelegungNr = 0;
    QVariant AktBelegungVon, AktBelegungBis;
    QDate BelegungVon, BelegungBis;
    qint32 Belegungstage = 0;
    double Zeitfaktor = 0;
    std::vector<qint32> MieterTage{0};
    qint32 MieterBelegungstage = 0;
    qint32 NebeneinanderObjektNr = 0;
    std::array<qint32, 2> ErgebnisZeile{-1, -1};
    bool VerbrauchAlleBelegungen = false;
    qint32 SpaltenVersatz = 0;

    // What the window's controls hold and the calculation reads.
    std::array<int, 7> AuswahlZeile{};          // current row of each tab's selection combo
    std::array<int, 7> GridSpalten{};           // columns of each tab's result grid
    std::array<bool, 7> LeerzeilenAusblenden{}; // "&Leerzeilen ausblenden"
    std::array<bool, 7> AlleAbrechnungen{};     // "Alle Abrech&nungen anzeigen"
    std::array<bool, 7> MehrhausAnlage{};       // "Mehrhaus-Anlage"
    bool BelegungsdatenAusblenden = false;      // tab "Gesamt"
    std::array<int, 7> ComboIndex{};            // rounding (tabs 0, 1) or sort order (tabs 5, 6)
    double Gesamtverbrauch = 0;                 // total consumption field of tab 4
    QString Fenstertitel;
    std::array<bool, 2> BuchenMoeglich{};       // "Buchen" of tabs 0 and 1
    // What the calculation tells the window besides the arrays.
    std::array<bool, 7> WarmwasserFehler{};     // the warm-water share could not be computed
    std::array<int, 7> AuswahlAnzeigeZeilen{};  // rows a selection drop-down shows at once
    std::array<QString, 7> AuswahlText{};       // text of a selection combo
    std::array<bool, 7> AuswahlErneuert{};      // the list, or a row's occupancy dates, were read anew: the combo shows them
    std::array<std::array<int, 2>, 7> Spaltenposition{};   // display positions of tab 5/6 columns 2, 3
    // Column layout of tab "Gesamt" chosen by the calculation: per caption, visible and width.
    struct Spaltenbreite {
        QString titel;
        int sichtbar = -1;   // -1 unchanged, 0 hidden, 1 shown
        double anteil = 0;   // share of the grid's width
    };
    std::vector<Spaltenbreite> GesamtSpalten;

    // Trailing-column positions of the array being written.
    int SpalteZeilenart = 0, SpalteAufteilung = 0, SpalteSchluesselArt = 0, SpaltePositionNr = 0,
        SpalteSchluessel = 0, SpalteAnteil = 0, SpalteSchluesselText = 0, SpalteOPKontoNr = 0,
        SpalteWohnungNr = 0, SpalteBelegungstage = 0, SpalteMieterBelegungstage = 0, SpalteVon = 0,
        SpalteBis = 0, SpalteFrei = 0, SpalteMehrhausAnlage = 0, SpalteMehrhausBetrag = 0;

    static QStringList Tabtitel();
    QString Tabtitel(int tab) const;

    // ---- state, period and occupancy ----
    void Daten(int mAuswertungsart);
    // The period is refused when a date is missing or its end lies before its start.
    bool ZeitraumGueltig() const;
    void BelegungSetzen(int Tab, int AuswahlZeile);
    qint32 BelegungstageErmitteln(const QVariant& Von, const QVariant& Bis, bool MitMieterTagen);
    static QString BelegungZeitraumSQL(const QVariant& VonDatum, const QVariant& BisDatum);
    static QString VerbrauchZeitraumSQL(const QVariant& VonDatum, const QVariant& BisDatum);

    // ---- keys and units ----
    QVariant UmlageWertErmitteln(const QVariant& Bezeichnung, const QVariant& SchluesselArt, bool GesamtFlag,
                                 bool LeerstandFlag, bool MehrhausFlag);
    void ZeitfaktorSetzen(const QVariant& SchluesselArt, double& AlterZeitfaktor);
    // The unit fields of Wohnung a key of code 0 may name.
    static const QStringList& Flaechenschluessel();

    // ---- position amounts ----
    vb::Currency PositionsbetragErmitteln(qint32 SuchPosNr, const QVariant& SchluesselArt, bool GesamtFlag,
                                          bool AbrechnungsZeitFlag, bool SminusHFlag, const QString& ZeilenArt,
                                          const QString& OPKontoNr, bool MehrhausFlag);
    vb::Currency MieterAnteilErmitteln(qint32 SuchPosNr, const QVariant& SchluesselArt, bool GesamtFlag,
                                       bool AbrechnungsZeitFlag, bool SminusHFlag, const QString& ZeilenArt);
    static Seitenfelder PositionsFelderBinden(const QString& Seite);

    // ---- heating and warm water ----
    void HeizkostenErmitteln(bool Anzeigen, double& HeizkostenGesamt, double& WarmwasserkostenGesamt, bool& Mehrhaus,
                             bool Einzeln);

    // ---- tabs ----
    void KontennachweisErstellen(int Tab);
    void GesamtabrechnungErstellen(int Tab);
    void EinzelabrechnungErstellen(int Tab);
    void WohnungsAnteileErmitteln(int& Zeile, bool MieterKostenFlag, qint32 SuchPosNr, bool SminusHFlag,
                                  bool MieterZahlungFlag, bool MehrhausFlag);

    // ---- row services ----
    void SummenzeileBerechnen(int Zeile, int Tab, int VonSpalte, int BisSpalte);
    void ZeilenwerteSammeln(int Tab, int Zeile, int Spalte, bool Nebeneinander, std::vector<double>& Summen,
                            bool Addieren);
    void SummenEintragen(int Tab, int Zeile, int Spalte, bool Nebeneinander, const std::vector<double>& Summen);
    void VorauszahlungEintragen(int Tab, int Zeile, int Spalte, bool Nebeneinander, const std::vector<double>& Summen);
    void BelegungsdatenEintragen(int Tab, int Zeile);
    // The new monthly advance of an annual sum: index 0 "Ohne Rundung", 1 "Aufrunden", 2 "Abrunden".
    static vb::Currency NeueVorauszahlung(double summe, int rundung);

    // ---- the run ----
    void AbrechnungAktualisieren(int Tab);
    void AuswahlListenFuellen(bool NurBelegungen);
    void GesamtverbrauchSpeichern(bool Speichern);
    QString GesamtverbrauchSchluessel(int objektTeil, const QDate& bis) const;
    // Drops what the runs keep of the database; the next recompute reads afresh. The window
    // calls it with every change that marks all tabs stale (Ctrl+R, positions, plan figures);
    // posted bookings and a change of period, mode or year drop it by themselves, and a recompute
    // drops it whenever a row of the file changed since it was read, here or at another workstation.
    void ZwischenspeicherLeeren();
    // Queries run on the database since the object was made (for the benchmark).
    qint64 abfragen() const { return m_abfragen; }

private:
    // The control columns at the right end of a result, common to every tab; returns the last column.
    int steuerspaltenSetzen(const Feld& f);
    struct Einzellauf;
    // Statement helpers.
    void zeilenartSchreiben(Einzellauf& l, int Tab, const QString& code, const QString& vorgabe,
                            const QString& anteilfeld, bool tenantPart, bool leerzeile);
    void positionszeile(Einzellauf& l, int Tab, const Positionszeile& p);
    void positionszeileBerechnen(Einzellauf& l, int Tab, int zeile, const Positionszeile& p, int block);
    void anteilBerechnen(Einzellauf& l, int Tab, int zeile, int block);
    bool leereZeileEntfernen(Einzellauf& l, int Tab);
    int ergebnisSpalte(int Tab) const;
    std::vector<int> blockZeilen(int Tab) const;
    void summenZeile(Einzellauf& l, int Tab, int zeile);
    // Building total helpers.
    struct Gesamtlauf;
    void gesamtGruppe(Gesamtlauf& g, const QString& art, const QString& vorgabe, const QString& anteilfeld);
    void mehrhausBestimmen(Gesamtlauf& g, int zeile);
    void zeilenbetragSetzen(Gesamtlauf& g, int zeile);
    void gebaeudeZeilen(Gesamtlauf& g, int vorlage);

    // Reading.
    void belegungAuffrischen(int Tab, int zeile);
    // Every occupancy stored now, by its Nr: its Von and Bis.
    const QHash<qint32, QVariant>& gespeicherteBelegungen();
    // Whether the occupancies the tab's statement would be computed for are all stored.
    bool belegungenGespeichert(int Tab);
    // The occupancy lists read again, as when they are filled; each keeps its occupancy while it
    // is listed, else its first row.
    void belegungslistenNeuLesen();
    std::vector<Positionszeile> positionen(const QString& art, const QString& anteilfeld);
    std::vector<std::vector<QVariant>> zeilenLesen(const QString& sql);
    // The same, kept without copying: for the rows of a whole building that each flat reads.
    const std::vector<std::vector<QVariant>>& gebaeudezeilen(const QString& sql);
    QVariant skalar(const QString& sql);
    void heizkostenKonten(int kontenart, vb::Currency& summe, const QString& kostentext, bool ueberschrift,
                          bool auflisten, bool mehrhaus, int tab);
    void heizkostenRechnen(bool anzeigen, bool mehrhaus, const QVariantHash& objekt, double G, vb::Currency& AH,
                           vb::Currency& DH, vb::Currency& AW, vb::Currency& DW);
    vb::Currency kontenbetrag(const QString& kontenSql, bool SminusHFlag, const QDate& von, const QDate& bis,
                              const QString& bedingung, bool mehrhaus);
    // Debit and credit of one account over the bookings of one building ("ObjektNr = n"), read
    // from the building's rows of the period; false when the condition is another.
    bool gebaeudeKontosumme(const QString& konto, const QDate& von, const QDate& bis, const QString& bedingung,
                            vb::Currency& soll, vb::Currency& haben);
    vb::Currency ruecklagenSaldo(qint32 objektNr, bool ende, bool SminusHFlag);
    void opSummen(const QString& opKontoNr, const QString& codes, const QDate& von, const QDate& bis,
                  const QString& bedingung, bool neu, vb::Currency& soll, vb::Currency& haben);
    int anhaengen(int Tab, int& zeile);

    QHash<QString, QVariant> m_skalare;
    QHash<QString, std::vector<std::vector<QVariant>>> m_zeilen;
    QHash<QString, std::vector<Positionszeile>> m_positionen;
    QHash<QString, std::shared_ptr<const std::vector<std::vector<QVariant>>>> m_gebaeudezeilen;
    QHash<QString, QHash<qint32, QVariant>> m_wohnungswerte;
    QString m_speicherFuer;                              // period, mode and year the kept values belong to
    db::Datenstand m_gelesenBei;                         // the file's state the kept values were read in
    QMetaObject::Connection m_buchungen;
    qint64 m_abfragen = 0;
    double m_heizkosten = 0, m_warmwasserkosten = 0;   // of the building, for the statements
    bool m_heizFehler = false;                           // the last heating computation could not split warm water
    int m_zeile = -1;                                    // current row of the array being written
};

} // namespace abrechnung

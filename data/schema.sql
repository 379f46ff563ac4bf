-- Client database structure of Torvala. Every client file is a copy of the sample
-- BeispielTorvala.MDB, which is built from this script; the program itself never
-- creates a table or an index of a client file (except the two Boolean fields
-- that the upgrade on opening appends to old files).
--
-- Jet SQL, one statement per ";". Type words: BIT yes/no (true = -1), SHORT 16-bit,
-- LONG 32-bit, COUNTER assigned by the engine, CURRENCY four decimals, DOUBLE,
-- DATETIME (dates are stored without a time of day), TEXT(n), MEMO.
-- References between tables are by value: buildings and flats by their counter Nr,
-- accounts by KontoNr, person accounts by OPKontoNr, persons in time lines by AdressNr.

-- The one row of the client.
CREATE TABLE Mandant (
  MandantNr SHORT,                      -- 0 to 9999, the number in the file name
  Suchname TEXT(50),
  SteuerNr TEXT(30),
  Adresse1 TEXT(50),
  Adresse2 TEXT(50),
  Adresse3 TEXT(50),
  Adresse4 TEXT(50),
  Adresse5 TEXT(50),
  FormularKopfzeile TEXT(255),
  FormularFusszeile TEXT(255),
  FormularAdresszeile TEXT(255),
  Bemerkung TEXT(255),
  Buchungsjahr SHORT,                   -- 1900 to 2100
  ErstesBuchungsjahr SHORT,
  [AbweichendesGeschäftsjahr] BIT,
  AbweichenderMonat SHORT,              -- first month of a deviating fiscal year, 2 to 12
  BankName TEXT(50),
  BankBLZ TEXT(20),
  BankKontoNr TEXT(34),
  BankEmpfaenger TEXT(50)
);
CREATE INDEX MandantNr ON Mandant (MandantNr);

-- Key/value settings of the client. Composed keys put the variable part last
-- ("MonatSperre" + year, "BelegKreislauf" + year, "FormStatus" + two digits + ":").
CREATE TABLE Einstellungen (
  Einstellung TEXT(50),
  Wert TEXT(255),
  memowert MEMO
);
CREATE UNIQUE INDEX PrimaryKey ON Einstellungen (Einstellung) WITH PRIMARY;

-- The chart of accounts.
CREATE TABLE Konten (
  KontoNr TEXT(10),                     -- compared as text
  Bezeichnung TEXT(50),
  Kontoart TEXT(1),                     -- B Bestand, A Aufwand, E Erlös, V Vorsteuer,
                                        -- M Mehrwertsteuer, S Sonstiges (empty counts as S)
  AutomatikUSt TEXT(10),                -- VAT account booked automatically with this one
  UStProzent DOUBLE,                    -- rate of a VAT account
  QXVerbindung BIT,                     -- values come from the linked sibling database
  Ausblenden BIT,
  Saldierung BIT,                       -- balance carried into the next booking year
  MitNullSaldo BIT,
  Heizkostenkonto SHORT,                -- 0 no, 1 shared heating-plant costs,
                                        -- 2 direct heating costs, 3 direct warm-water costs
  [Rücklagenkonto] SHORT,               -- 0 no, 1 Zuführungen, 2 Zinserträge,
                                        -- 3 Zinsabschlagsteuer, 4 Solidaritätszuschlag, 5 Rücklage
  [RücklageObjektNr] LONG,              -- Objekt.Nr of a type-5 account's building
  Abrechnungsposition LONG,             -- Abrechnungspositionen.Nr, Null when none
  AbrechnungspositionWiPlan LONG
);
CREATE UNIQUE INDEX PrimaryKey ON Konten (KontoNr) WITH PRIMARY;

-- Opening balance and budget per account and booking year; no monthly totals.
CREATE TABLE Kontenwerte (
  KontoNr TEXT(10),
  Buchungsjahr SHORT,
  ABSoll CURRENCY,
  ABHaben CURRENCY,
  ManuellerABWert BIT,
  Planzahl TEXT(255)                    -- "building;amount;" pairs, amounts with a point
);
CREATE UNIQUE INDEX Buchen ON Kontenwerte (KontoNr, Buchungsjahr);

-- The bookings. Debit is Gegenkonto (Netto) when EA is true, else Ausgangskonto
-- (Brutto); credit the other one with the other amount; UStBetrag goes to UStKonto
-- on the debit side when EA is true, else on the credit side.
CREATE TABLE Journal (
  LfdNr LONG,                           -- highest number + 1, never a counter
  Belegdatum DATETIME,
  Belegnummer TEXT(8),                  -- its size is the width of the number circles
  Buchungstext TEXT(100),
  Ausgangskonto TEXT(10),
  Gegenkonto TEXT(10),
  UStKonto TEXT(10),                    -- empty: no VAT
  UStProzent DOUBLE,
  Brutto CURRENCY,
  Netto CURRENCY,
  UStBetrag CURRENCY,
  EA BIT,                               -- false Einnahme/Soll, true Ausgabe/Haben
  Rechenart TEXT(1),                    -- B Brutto, U Br+USt, N Netto, S Ne+USt
  Vorlagennummer SHORT,
  Buchungsart TEXT(2),                  -- empty normal, FR free booking, DA standing booking,
                                        -- SO debit posting, ZA payment of the automatic run
  ObjektNr LONG,
  WohnungNr LONG,
  [Rücklagenausgabe] BIT,
  Neubuchung BIT,
  Korrekturbuchung BIT,
  OPKontoNr TEXT(10),                   -- Null or empty: no open-item part
  OPVorgangsNr TEXT(20),
  OPVorgangsDatum DATETIME,
  OPFaelligDatum DATETIME,
  OPKontoArt TEXT(1),                   -- K Kunde, L Lieferant
  OPVorgangsArt TEXT(1),                -- R Rechnung, G Gutschrift, A Anzahlung
  OPZahlungsArt TEXT(1),                -- N new item, Z payment. The three letters decide the
                                        -- person account's side: KRN LRZ KGZ LGN LAN KAZ debit,
                                        -- KRZ LRN KGN LGZ KAN LAZ credit
  OPHausVorgang TEXT(2),                -- MI Miete, GM Garagenmiete, HK Heizkosten,
                                        -- NK Nebenkosten, HG Hausgeld, RL Rücklage, AB Abrechnung
  OPVorgangsNrIntern TEXT(20)
);
CREATE UNIQUE INDEX PrimaryKey ON Journal (LfdNr) WITH PRIMARY;
CREATE INDEX Belegdatum ON Journal (Belegdatum);
-- Every balance, account sheet and sum looks an account up on one of its three sides, or the
-- person account of the open-item part, within a date range.
CREATE INDEX Ausgangskonto ON Journal (Ausgangskonto, Belegdatum);
CREATE INDEX Gegenkonto ON Journal (Gegenkonto, Belegdatum);
CREATE INDEX UStKonto ON Journal (UStKonto, Belegdatum);
CREATE INDEX OPKontoNr ON Journal (OPKontoNr, Belegdatum);

-- Persons: tenants, owners, customers, suppliers. AdressNr is the counter every
-- occupancy and letter refers to; the key is OPKontoNr.
CREATE TABLE Personenkonten (
  OPKontoNr TEXT(10),
  AdressNr COUNTER,
  Suchname TEXT(50),
  Adresse1 TEXT(50),
  Adresse2 TEXT(50),
  Adresse3 TEXT(50),
  Adresse4 TEXT(50),
  Adresse5 TEXT(50),
  Telefon1 TEXT(30),
  Telefon2 TEXT(30),
  Telefax TEXT(30),
  Email TEXT(100),
  Ansprechpartner TEXT(50),
  Briefanrede TEXT(100),
  Bemerkung TEXT(255),
  BankName TEXT(50),
  BankBLZ TEXT(20),
  BankKontoNr TEXT(34),
  BankEmpfaenger TEXT(50),
  Zahlungsart SHORT,                    -- 1 Einzug DTA, 2 Abbuchung DTA, 3 Bar, 4 Scheck, 5 Überweisung
  OPKontoArt TEXT(1),                   -- K Kunde, L Lieferant, B Beides; empty Sonstige
  Mahnstufe SHORT,
  Mahnsperre BIT,
  Ausblenden BIT,
  Mieter BIT,
  [Eigentümer] BIT,
  Handwerker BIT,
  [Behörde] BIT,
  UStAusweisung BIT,                    -- appended on opening when missing
  ABSoll CURRENCY,
  ABHaben CURRENCY
);
CREATE UNIQUE INDEX OPKontoNr ON Personenkonten (OPKontoNr);

-- Open items, written only by posting bookings: Betrag is the sum of the gross amounts
-- of the item's new-item bookings (third letter N), Rest that less its payments.
CREATE TABLE OPVorgang (
  OPKontoNr TEXT(10),
  VorgangsNr TEXT(20),
  OPKontoArt TEXT(1),                   -- K, L as in Journal
  Vorgangsart TEXT(1),                  -- R, G, A as OPVorgangsArt of Journal
  OPHausVorgang TEXT(2),
  OPVorgangsNrIntern TEXT(20),
  ObjektNr LONG,
  WohnungNr LONG,
  Betrag CURRENCY,
  Rest CURRENCY,
  VorgangsDatum DATETIME,
  FaelligDatum DATETIME,
  Mahnstufe SHORT,
  Mahnsperre BIT
);
CREATE UNIQUE INDEX PrimaryKey ON OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart) WITH PRIMARY;

-- Booking templates.
CREATE TABLE Buchungsvorlagen (
  Nr SHORT,                             -- 1 to 10000
  Buchungstext TEXT(100),
  Ausgangskonto TEXT(10),
  Gegenkonto TEXT(10),
  UStKonto TEXT(10),
  UStProzent DOUBLE,
  Brutto CURRENCY,
  Netto CURRENCY,
  UStBetrag CURRENCY,
  Rechenart TEXT(1),                    -- as in Journal
  EA BIT,
  FreieBuchung BIT,
  Dauerbuchung BIT
);
CREATE UNIQUE INDEX VorlagenNr ON Buchungsvorlagen (Nr);

-- Schedule of the standing bookings of a template.
CREATE TABLE Dauerbuchungen (
  VorlagenNr SHORT,                     -- Buchungsvorlagen.Nr
  Monat SHORT,                          -- 1 to 12
  Tag SHORT,
  Status BIT                            -- posted in the current cycle
);

-- Buildings.
CREATE TABLE Objekt (
  Nr COUNTER,                           -- used by every reference
  [GebäudeNr] TEXT(10),                 -- the user's number
  Suchname TEXT(50),
  Strasse TEXT(50),
  PLZ TEXT(10),
  Ort TEXT(50),
  Baujahr SHORT,
  [Grundstücksgröße] DOUBLE,
  Hausmeister TEXT(50),
  Versammlungsort TEXT(100),
  Mietspiegel DOUBLE,
  [Fernwärme] BIT,
  Heizkostenabrechnung TEXT(1),         -- S own settlement, F external settlement firm
  Heizkostenverteilung TEXT(1),         -- H heating-cost ordinance, P percentage split
  Brauchwasserprozent DOUBLE,
  Heizungprozent DOUBLE,
  Brauchwassergrad DOUBLE,              -- °C
  Heizwert DOUBLE,                      -- kWh per fuel unit
  Bemerkung TEXT(255),
  [Beschlüsse] TEXT(255),
  Belegenheitsort TEXT(50),
  Gemarkung TEXT(50),
  Flur TEXT(20),
  [Grundbuchblätter] TEXT(100)
);
CREATE INDEX [GebäudeNr] ON Objekt ([GebäudeNr]);

-- Flats and other units.
CREATE TABLE Wohnung (
  Nr COUNTER,                           -- used by every reference
  ObjektNr LONG,                        -- Objekt.Nr
  WohnungNr TEXT(10),                   -- the user's number
  Suchname TEXT(50),
  [Wohnfläche] DOUBLE,
  [Heizfläche] DOUBLE,
  Rauminhalt DOUBLE,
  Miteigentumsanteil DOUBLE,
  [Rücklagenanteil] DOUBLE,
  Zimmer SHORT,
  Garagen SHORT,
  [Stellplätze] SHORT,
  [Wasserzähler] SHORT,
  Stockwerk SHORT,
  [Lage im Objekt] TEXT(50),
  Mietspiegel DOUBLE,
  Aufzug BIT,
  Bemerkung TEXT(255),
  Grundbuchangaben TEXT(100),
  [ErhöhungGeplant] DOUBLE,
  [ErhöhungArt] TEXT(50),
  [ErhöhungZustimmfrist] DATETIME,
  [ErhöhungAb] DATETIME
);
CREATE INDEX WohnungNr ON Wohnung (WohnungNr);

-- Time lines of a flat. A change from a date closes the newest row of its kind with
-- Bis = date - 1 and adds a row from the date.
CREATE TABLE Belegung (
  Nr COUNTER,
  WohnungNr LONG,                       -- Wohnung.Nr
  Art TEXT(1),                          -- E Eigentümer, M Mieter, I Miete, G Garagenmiete,
                                        -- H Heizkosten, N Nebenkosten, A Hausgeld, R Rücklage;
                                        -- Ö temporary rows of the increase letters
  Von DATETIME,
  Bis DATETIME,                         -- Null for the current row
  AdressNr LONG,                        -- Personenkonten.AdressNr (kinds E and M)
  Leerstand BIT,
  Wert CURRENCY                         -- periodic amount of the amount kinds
);

-- User-defined extra columns of flats.
CREATE TABLE Zusatzwerte (
  Nr COUNTER,
  Bezeichnung TEXT(50),
  Art TEXT(1)                           -- U allocation key, I information text
);

CREATE TABLE ZusatzwerteWohnung (
  Nr COUNTER,
  ZusatzwerteNr LONG,                   -- Zusatzwerte.Nr
  WohnungNr LONG,                       -- Wohnung.Nr
  Wert DOUBLE,                          -- kind U
  Info TEXT(255)                        -- kind I
);

-- Meters and time-dependent allocation keys.
CREATE TABLE Verbrauchsstellen (
  Nr COUNTER,                           -- also the display order
  Bezeichnung TEXT(50),
  WohnungNr LONG,
  [GültigfürAlleWohnungen] BIT,
  [Zeitschlüssel] BIT,
  Kategorie TEXT(1)                     -- meters: H Heizung, W Warmwasser, K Kaltwasser, S Strom;
                                        -- time keys: B Belegungstage, F Festwert
);

-- Readings and time-key values per tenant occupancy.
CREATE TABLE Verbrauchswerte (
  Nr COUNTER,
  VerbrauchsstellenNr LONG,
  BelegungNr LONG,                      -- Belegung.Nr
  WohnungNr LONG,
  [Zeitschlüssel] BIT,
  Von DATETIME,
  Bis DATETIME,
  [ZählerAlt] DOUBLE,
  [ZählerNeu] DOUBLE,
  Umlagefaktor DOUBLE,
  Verbrauch DOUBLE                      -- (ZählerNeu - ZählerAlt) * Umlagefaktor
);

-- Positions, text rows and reserve rows of the settlement, budget plan and reserve overview.
-- Art: A, EE, EM settlement positions; AW, EW budget plan; RL1 to RL8 reserve rows; text rows
-- KAM FAM KAE FAE KEE FEE KEM FEM TSM TSE KAR FAR EAE AAE EAM AAM (settlement),
-- KUW FUW KNW FNW KEW FEW TSW TNW ETW ATW (budget plan), KRL KRS ETI ATI KBR TRE (reserve).
-- Kinds of the keys: -99 none, 0 a flat field, 1 number of flats, -1 a user-defined key,
-- -2 and -3 time keys, 2 electricity, 3 cold water, 5 heating, 6 warm water,
-- 4 expense as booked, 101 to 109 amounts from open items and accounts.
CREATE TABLE Abrechnungspositionen (
  Nr COUNTER,
  Zeile SHORT,
  Art TEXT(3),
  [Text] TEXT(100),
  [Eigentümeranteil] DOUBLE,
  Mieteranteil DOUBLE,
  [Eigentümerschlüssel1] TEXT(50),
  [Eigentümerschlüssel2] TEXT(50),
  [Mieterschlüssel1] TEXT(50),
  [Mieterschlüssel2] TEXT(50),
  [ArtEigentümerschlüssel1] SHORT,
  [ArtEigentümerschlüssel2] SHORT,
  [ArtMieterschlüssel1] SHORT,
  [ArtMieterschlüssel2] SHORT,
  [Eigentümeraufteilung1] DOUBLE,
  [Eigentümeraufteilung2] DOUBLE,
  Mieteraufteilung1 DOUBLE,
  Mieteraufteilung2 DOUBLE,
  [TextEigentümerschlüssel1] TEXT(50),
  [TextEigentümerschlüssel2] TEXT(50),
  [TextMieterschlüssel1] TEXT(50),
  [TextMieterschlüssel2] TEXT(50),
  Heizkosten BIT,
  Warmwasserkosten BIT,
  MehrhausAnlage BIT                    -- appended on opening when missing
);

-- Letter texts in RTF with placeholders [Objekt.field] and [Wohnung.field];
-- dunning texts have the category "Mahnung".
CREATE TABLE Briefvorlagen (
  Nr COUNTER,
  Suchname TEXT(50),
  Kategorie TEXT(50),
  Verfasser TEXT(50),
  [Text] MEMO
);

-- Letters that were output.
CREATE TABLE Briefhistorie (
  Nr COUNTER,
  Kategorie TEXT(50),
  Verfasser TEXT(50),
  Datum DATETIME,
  Bemerkung TEXT(255),
  HistorieArt TEXT(1),                  -- W letter to a flat's occupant, else to a building
  Reportdatei TEXT(255),                -- stored preview in the folder "Historie\"
  AdressNr LONG,
  WohnungNr LONG,                       -- Wohnung.Nr
  [GebäudeNr] LONG                      -- Objekt.Nr, not the user's number
);

-- Saved queries of the search dialog.
CREATE TABLE Filtervorlagen (
  Nummer LONG,
  Suchname TEXT(50),
  SQLBefehl TEXT(255),                  -- the condition without WHERE
  Tabelle TEXT(50)
);

-- The settlement asks the journal for one flat's bookings and a flat's occupancies and readings.
CREATE INDEX ObjektWohnung ON Journal (ObjektNr, WohnungNr, Belegdatum);
CREATE INDEX WohnungArt ON Belegung (WohnungNr, Art);
CREATE INDEX VerbrauchswerteWohnung ON Verbrauchswerte (WohnungNr, BelegungNr);
-- ... and for one building's bookings of a period.
CREATE INDEX ObjektDatum ON Journal (ObjektNr, Belegdatum);

-- The bank-transfer program's database QXDTA.MDB as Torvala reads and writes it: senders and
-- the bank-code directory are read, payments with one purpose line each are appended.
-- Jet SQL as in ../schema.sql.

CREATE TABLE Absender (
  AbsenderNr LONG,
  Name1 TEXT(27),
  Bank TEXT(27),
  BLZ TEXT(8),
  KontoNr TEXT(34)                      -- as long as an account number of the client (IBAN)
);
CREATE UNIQUE INDEX PrimaryKey ON Absender (AbsenderNr) WITH PRIMARY;

-- The bank-code directory, searched by BLZ.
CREATE TABLE Bankverbindung (
  BLZ TEXT(8),
  Bank TEXT(50),
  Ort TEXT(30)
);
CREATE UNIQUE INDEX PrimaryKey ON Bankverbindung (BLZ) WITH PRIMARY;

CREATE TABLE Zahlungen (
  ZahlungNr COUNTER,
  AbsenderNr LONG,
  Art TEXT(1),                          -- L direct debit, G credit transfer
  [Währung] BIT,
  Name1 TEXT(27),
  BLZ TEXT(8),
  KontoNr TEXT(34),                     -- the account as the person account holds it, never cut
  [Textschlüssel] TEXT(5),
  ZahlungGesamt CURRENCY,
  Verwendungszweck1 TEXT(27)
);
CREATE UNIQUE INDEX PrimaryKey ON Zahlungen (ZahlungNr) WITH PRIMARY;

CREATE TABLE Verwendungszweck (
  ZahlungNr LONG,
  ZeilenNr SHORT,
  Verwendungszweck TEXT(27),
  OPBetrag CURRENCY,
  Zahlungsbetrag CURRENCY
);
CREATE UNIQUE INDEX PrimaryKey ON Verwendungszweck (ZahlungNr, ZeilenNr) WITH PRIMARY;

-- Sample senders and bank codes of QXDTA.MDB in the program folder.
INSERT INTO Absender (AbsenderNr, Name1, Bank, BLZ, KontoNr) VALUES (1, 'WEG Lindenstraße 12', 'Kasseler Sparkasse', '52050353', '1004711');
INSERT INTO Absender (AbsenderNr, Name1, Bank, BLZ, KontoNr) VALUES (2, 'Hausverwaltung Sommer GmbH', 'Evangelische Bank', '52060410', '2004712');
INSERT INTO Bankverbindung (BLZ, Bank, Ort) VALUES ('52050353', 'Kasseler Sparkasse', 'Kassel');
INSERT INTO Bankverbindung (BLZ, Bank, Ort) VALUES ('52060410', 'Evangelische Bank', 'Kassel');
INSERT INTO Bankverbindung (BLZ, Bank, Ort) VALUES ('52040021', 'Commerzbank Kassel', 'Kassel');
INSERT INTO Bankverbindung (BLZ, Bank, Ort) VALUES ('52080080', 'Commerzbank vormals Dresdner Bank', 'Kassel');

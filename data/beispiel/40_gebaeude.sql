-- Sample client: the extra values of the flats (a cable-TV key and the key-ring numbers) and
-- letters already sent for the building and one flat (no preview kept for them).
INSERT INTO Zusatzwerte ([Nr], [Bezeichnung], [Art]) VALUES (1, 'Kabelanschlüsse', 'U');
INSERT INTO Zusatzwerte ([Nr], [Bezeichnung], [Art]) VALUES (2, 'Schließanlage Nr.', 'I');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (1, 1, 1, 1, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (2, 2, 1, Null, 'SL-12-01');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (3, 1, 2, 2, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (4, 2, 2, Null, 'SL-12-02');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (5, 1, 3, 1, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (6, 2, 3, Null, 'SL-12-03');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (7, 1, 4, 1, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (8, 2, 4, Null, 'SL-12-04');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (9, 1, 5, 2, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (10, 2, 5, Null, 'SL-12-05');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (11, 1, 6, 1, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (12, 2, 6, Null, 'SL-12-06');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (13, 1, 7, 1, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (14, 2, 7, Null, 'SL-12-07');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (15, 1, 8, 1, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (16, 2, 8, Null, 'SL-12-08');
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (17, 1, 9, 2, Null);
INSERT INTO ZusatzwerteWohnung ([Nr], [ZusatzwerteNr], [WohnungNr], [Wert], [Info]) VALUES (18, 2, 9, Null, 'SL-12-09');
INSERT INTO Briefhistorie ([Nr], [Kategorie], [Verfasser], [Datum], [Bemerkung], [HistorieArt], [Reportdatei], [AdressNr], [WohnungNr], [GebäudeNr]) VALUES (1, 'Einladung', 'Sommer', #04-20-2026#, 'Einladung zur Eigentümerversammlung am 12.05.2026', 'E', Null, Null, Null, 1);
INSERT INTO Briefhistorie ([Nr], [Kategorie], [Verfasser], [Datum], [Bemerkung], [HistorieArt], [Reportdatei], [AdressNr], [WohnungNr], [GebäudeNr]) VALUES (2, 'Erhöhung', 'Sommer', #03-15-2026#, 'Erhöhung Miete ab 01.06.2026', 'W', Null, 13, 5, Null);

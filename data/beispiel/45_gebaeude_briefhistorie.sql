-- Sample client: more letters already sent to the first building's owners and tenants, so its
-- letter history is long enough to search by typing the first letters of a remark.
INSERT INTO Briefhistorie ([Nr], [Kategorie], [Verfasser], [Datum], [Bemerkung], [HistorieArt], [Reportdatei], [AdressNr], [WohnungNr], [GebäudeNr]) VALUES (3, 'Information', 'Sommer', #02-10-2026#, 'Baumfällarbeiten im Innenhof', 'M', Null, Null, Null, 1);
INSERT INTO Briefhistorie ([Nr], [Kategorie], [Verfasser], [Datum], [Bemerkung], [HistorieArt], [Reportdatei], [AdressNr], [WohnungNr], [GebäudeNr]) VALUES (4, 'Abrechnung', 'Sommer', #01-15-2026#, 'Betriebskostenabrechnung 2025 folgt', 'M', Null, Null, Null, 1);
INSERT INTO Briefhistorie ([Nr], [Kategorie], [Verfasser], [Datum], [Bemerkung], [HistorieArt], [Reportdatei], [AdressNr], [WohnungNr], [GebäudeNr]) VALUES (5, 'Information', 'Sommer', #11-03-2025#, 'Wartung der Heizungsanlage', 'E', Null, Null, Null, 1);

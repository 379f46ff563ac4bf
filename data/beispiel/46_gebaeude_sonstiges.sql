-- Sample client: a remark on the "Sonstiges" page of the first flat (the building's page is
-- filled by its record, the flats' land register entries too).
UPDATE Wohnung SET Bemerkung = 'Balkon 2025 saniert; Zweitschlüssel beim Hausmeister' WHERE Nr = 1;

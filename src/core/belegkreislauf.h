#pragma once
// Counting keys up and down, the ten document-number circles of a booking year, the next free
// key of a table and the test whether a key is free.

#include <QMap>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

struct BelegkreislaufZustand {
    std::array<QString, 10> Belegkreislaeufe;   // last document number of each circle
};

BelegkreislaufZustand& belegkreislauf();
void belegkreislaufZuruecksetzen();

// Numbers by one, dates by a day, texts like an odometer from the right. Changes `wert` in place
// and returns it; other kinds of value stay as they are.
QVariant Hochzaehlen(QVariant& wert);
QVariant Herunterzaehlen(QVariant& wert);

// Kinds of key: the list numbers of the tables.
enum SchluesselArt : int {
    ArtKonten = 1, ArtJournal = 2, ArtVorlagen = 3, ArtPersonenkonten = 6, ArtObjekt = 8, ArtWohnung = 10
};

// true stores the circles of the current booking year, false loads them. A failed store is
// reported and gives false.
bool BelegkreislaufLesenSchreiben(bool speichern);
// Changes circles of the current booking year over what is stored now rather than over the copy
// read here, which another workstation may have outrun since: each entry of `neu` (circle 0 to
// 9 → number) replaces its stored circle, where `nehmen` is given only when it agrees (called
// with the new number and the stored one); the other circles stay as stored. Read and written in
// one transaction; `Belegkreislaeufe` then holds what is stored. A failed store is reported as
// above and gives false.
bool BelegkreislaeufeAendern(const QMap<int, QString>& neu,
                             const std::function<bool(const QString& neu, const QString& gespeichert)>& nehmen = {});
QString BelegkreislaufSchluessel(int jahr);
// The next key of kind `art` (Null for an unknown kind).
QVariant NeueNummerErmitteln(int art, bool stellenerweiterung);
bool SchluesselFrei(int art, const QVariant& wert);

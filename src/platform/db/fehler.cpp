/*
 * Turns an error number into its German message with the arguments filled in. A table maps each
 * number to a text in which "|" marks the place of an argument; text() looks the number up, and
 * both constructors start from its result. They give the base class the number with an empty
 * description and set beschreibung themselves once the places are filled. A number without an
 * entry falls back to the text of 3000, so that entry must stay in the table.
 */
#include "platform/db/fehler.h"

#include <QHash>

namespace db {

namespace {

const QHash<int, QString>& texte()
{
    // Built on the first call and constant from then on, so the reference stays valid while the
    // program runs and several threads may read it at once. Lookup goes by number, so the order of
    // the entries has no meaning. The bars in a text do: 3186 and 3260 have two, user before
    // machine, and their arguments must come in that order.
    static const QHash<int, QString> t{
        {3000, QStringLiteral("Reservierter Fehler (|); zu diesem Fehler gibt es keine Meldung.")},
        {3001, QStringLiteral("Ungültiges Argument.")},
        {3008, QStringLiteral("Die Tabelle '|' ist bereits von einem anderen Benutzer exklusiv geöffnet.")},
        {3010, QStringLiteral("Die Tabelle '|' ist bereits vorhanden.")},
        {3011, QStringLiteral("Das Objekt '|' wurde nicht gefunden. Bitte prüfen Sie, ob es vorhanden ist und ob Name und Pfad richtig geschrieben sind.")},
        {3012, QStringLiteral("Das Objekt '|' ist bereits vorhanden.")},
        {3015, QStringLiteral("'|' ist kein Index dieser Tabelle.")},
        {3019, QStringLiteral("Ohne aktuellen Index ist diese Operation nicht möglich.")},
        {3020, QStringLiteral("Aktualisieren oder Abbrechen ohne vorheriges Hinzufügen oder Bearbeiten.")},
        {3021, QStringLiteral("Kein aktueller Datensatz.")},
        {3022, QStringLiteral("Die Änderungen wurden nicht gespeichert, weil sie im Index, im Primärschlüssel oder in einer Beziehung doppelte Werte erzeugen würden. Bitte ändern Sie die Daten in den Feldern mit doppelten Werten.")},
        {3024, QStringLiteral("Die Datei '|' wurde nicht gefunden.")},
        {3026, QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger.")},
        {3065, QStringLiteral("Eine Auswahlabfrage kann nicht ausgeführt werden.")},
        {3142, QStringLiteral("Zeichen nach dem Ende der SQL-Anweisung gefunden.")},
        {3204, QStringLiteral("Die Datenbank ist bereits vorhanden.")},
        {3349, QStringLiteral("Überlauf im numerischen Feld.")},
        {3420, QStringLiteral("Das Objekt ist ungültig oder nicht mehr festgelegt.")},
        {3421, QStringLiteral("Fehler bei der Umwandlung des Datentyps.")},
        {3027, QStringLiteral("Aktualisieren nicht möglich: Die Datenbank oder das Objekt ist schreibgeschützt.")},
        {3034, QStringLiteral("Eine Transaktion wurde bestätigt oder zurückgesetzt, ohne dass sie begonnen wurde.")},
        {3044, QStringLiteral("'|' ist kein gültiger Pfad. Bitte prüfen Sie die Schreibweise des Pfades und ob die Verbindung zum Rechner besteht, auf dem die Datei liegt.")},
        {3045, QStringLiteral("Die Datei '|' kann nicht verwendet werden; sie wird bereits benutzt.")},
        {3049, QStringLiteral("Die Datenbank '|' kann nicht geöffnet werden. Sie ist keine Datenbank dieses Programms, oder die Datei ist beschädigt.")},
        {3050, QStringLiteral("Die Datei konnte nicht gesperrt werden.")},
        {3051, QStringLiteral("Die Datei '|' kann nicht geöffnet werden. Sie ist bereits von einem anderen Benutzer exklusiv geöffnet, oder Ihnen fehlt die Berechtigung, ihre Daten zu lesen.")},
        {3058, QStringLiteral("Ein Index oder Primärschlüssel darf keinen Nullwert enthalten.")},
        {3061, QStringLiteral("Zu wenig Parameter. | erwartet.")},
        {3070, QStringLiteral("'|' ist kein gültiger Feldname oder Ausdruck.")},
        {3075, QStringLiteral("Syntaxfehler (fehlender Operator) in Abfrageausdruck '|'.")},
        {3078, QStringLiteral("Die Eingabetabelle oder -abfrage '|' wurde nicht gefunden. Bitte prüfen Sie, ob sie vorhanden und ihr Name richtig geschrieben ist.")},
        {3127, QStringLiteral("Die INSERT INTO-Anweisung enthält den unbekannten Feldnamen '|'. Bitte prüfen Sie die Schreibweise und versuchen Sie es erneut.")},
        {3131, QStringLiteral("Syntaxfehler in der FROM-Klausel.")},
        {3134, QStringLiteral("Syntaxfehler in der INSERT INTO-Anweisung.")},
        {3144, QStringLiteral("Syntaxfehler in der UPDATE-Anweisung.")},
        {3159, QStringLiteral("Ungültiges Lesezeichen.")},
        {3163, QStringLiteral("Das Feld ist zu klein für die eingegebene Datenmenge. Bitte geben Sie weniger Daten ein.")},
        {3164, QStringLiteral("Das Feld kann nicht aktualisiert werden.")},
        {3167, QStringLiteral("Der Datensatz ist gelöscht.")},
        {3186, QStringLiteral("Speichern nicht möglich; zurzeit gesperrt von Benutzer '|' an Rechner '|'.")},
        {3191, QStringLiteral("Ein Feld kann nicht mehrfach definiert werden.")},
        {3196, QStringLiteral("Die Datenbank '|' wird bereits von einer anderen Person oder einem anderen Vorgang benutzt. Bitte versuchen Sie es erneut, sobald sie wieder frei ist.")},
        {3197, QStringLiteral("Der Vorgang wurde abgebrochen, weil Sie und ein anderer Benutzer gleichzeitig dieselben Daten ändern.")},
        {3201, QStringLiteral("Sie können keinen Datensatz hinzufügen oder ändern, da ein Datensatz in der Tabelle '|' mit diesem Datensatz in Beziehung stehen muss.")},
        {3219, QStringLiteral("Ungültige Operation.")},
        {3251, QStringLiteral("Diese Operation wird für diesen Objekttyp nicht unterstützt.")},
        {3259, QStringLiteral("Ungültiger Felddatentyp.")},
        {3260, QStringLiteral("Aktualisieren nicht möglich; zurzeit gesperrt von Benutzer '|' an Rechner '|'.")},
        {3265, QStringLiteral("Das Element wurde in dieser Auflistung nicht gefunden.")},
        {3314, QStringLiteral("Das Feld '|' darf keinen Nullwert enthalten, weil es ein Pflichtfeld ist. Bitte geben Sie einen Wert ein.")},
        {3464, QStringLiteral("Datentypen in Kriterienausdruck unverträglich.")},
    };
    return t;
}

} // namespace

// A number missing from the table, say 3999, yields the text of 3000 with its bar still in place,
// so the result is never empty. A number newly added to the enum needs an entry above to get a
// message of its own.
QString Fehler::text(int nummer)
{
    return texte().value(nummer, texte().value(3000));
}

// Meant for texts with one place at most: 3024 with "a.db" gives "Die Datei 'a.db' wurde nicht
// gefunden." Where the text has no bar, as for 3021, the argument goes unused.
Fehler::Fehler(int nr, const QString& argument) : NummerFehler(nr, QString())
{
    QString t = text(nr);
    if (nr == 3000 && !texte().contains(nr)) t = text(3000);
    if (t.contains(QLatin1Char('|'))) {
        // 3000 without an argument puts its own number in the brackets, "Reservierter Fehler
        // (3000)"; with any other number an empty argument leaves the place empty.
        const QString arg = nr == 3000 && argument.isEmpty() ? QString::number(nr) : argument;
        const int erstes = int(t.indexOf(QLatin1Char('|')));
        t.replace(erstes, 1, arg);
        // Clears places the single argument could not fill: 3260 with "A" ends in "von Benutzer
        // 'A' an Rechner ''."
        t.replace(QLatin1Char('|'), QString());
    }
    beschreibung = t;
}

Fehler::Fehler(int nr, const QStringList& argumente) : NummerFehler(nr, QString())
{
    QString t = text(nr);
    // The message grows in a second string while the text is only read, so a bar inside an
    // argument is kept and not taken for another place.
    QString aus;
    qsizetype n = 0;
    for (const QChar c : t) {
        // Each bar takes the next argument: 3186 with "A" and "PC1" ends in "von Benutzer 'A' an
        // Rechner 'PC1'." Past the end of the list value() returns an empty string, so too few
        // arguments leave empty places and surplus ones go unused.
        if (c == QLatin1Char('|')) aus += argumente.value(n++);
        else aus += c;
    }
    beschreibung = aus;
}

} // namespace db

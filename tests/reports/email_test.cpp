// The e-mail window's logic: mailto addresses, stored templates, variables, address lists.
#include <gtest/gtest.h>
#include <iostream>

#include "core/mandant.h"
#include "fixture.h"
#include "platform/db/dao.h"
#include "reports/email.h"
#include "support/golden.h"
#include "support/zweiterarbeitsplatz.h"

using namespace berichte;

// Empty parts are left out with their key, and the first one present follows "?", the others "&".
// Inside an address "@", "," and ";" stay readable while "&" becomes %26. A line break is written
// as %0D%0A whether it came as LF or CR LF, and letters are encoded byte by byte in UTF-8, so ö
// gives %C3%B6.
TEST(Mailto, JederTeilVollstaendigInUtf8Kodiert)
{
    struct Fall {
        QString an, cc, bcc, betreff, text, erwartet;
    } faelle[] = {
        {"x", "", "", "Test", "", "mailto:x?Subject=Test"},
        {"x", "", "", "", "A\r\nB", "mailto:x?Body=A%0D%0AB"},
        {"x", "", "", "", "A\nB\n", "mailto:x?Body=A%0D%0AB%0D%0A"},
        {"", "", "", "Größe & Preis", "", "mailto:?Subject=Gr%C3%B6%C3%9Fe%20%26%20Preis"},
        {"", "a@x.de,b@y.de,c@z.de", "", "", "", "mailto:?CC=a@x.de,b@y.de,c@z.de"},
        {"", "", "a@x.de;b@y.de", "Info", "", "mailto:?BCC=a@x.de;b@y.de&Subject=Info"},
        {"a&b@x.de", "", "", "?=#%+/", "", "mailto:a%26b@x.de?Subject=%3F%3D%23%25%2B%2F"},
        {"m@x.de", "c@x.de", "b@x.de", "S", "T", "mailto:m@x.de?CC=c@x.de&BCC=b@x.de&Subject=S&Body=T"},
        {"m@x.de", "", "", "", "", "mailto:m@x.de"},
    };
    // Collects the built addresses so that one Python run can take them apart together.
    QStringList zurueck;
    for (const Fall& f : faelle) {
        const QString m = mailtoAdresse(f.an, f.cc, f.bcc, f.betreff, f.text);
        EXPECT_EQ(m, f.erwartet);
        zurueck << m;
    }
    // Python's URL parser gets every value back as it was typed.
    const QString skript = R"(
import sys, urllib.parse
for m in sys.argv[1:]:
    teil = urllib.parse.urlsplit(m)
    werte = urllib.parse.parse_qs(teil.query, keep_blank_values=True)
    print(repr(urllib.parse.unquote(teil.path)), {k: v[0] for k, v in werte.items()})
)";
    // The parser turns a bare "+" into a space, so this would fail if "+" were not sent as %2B.
    // Line breaks are the one value that may differ from the input: "A\nB\n" comes back with CR
    // LF.
    EXPECT_EQ(programmAusgabe("/usr/bin/python3", QStringList{"-c", skript} + zurueck),
              "'x' {'Subject': 'Test'}\n"
              "'x' {'Body': 'A\\r\\nB'}\n"
              "'x' {'Body': 'A\\r\\nB\\r\\n'}\n"
              "'' {'Subject': 'Größe & Preis'}\n"
              "'' {'CC': 'a@x.de,b@y.de,c@z.de'}\n"
              "'' {'BCC': 'a@x.de;b@y.de', 'Subject': 'Info'}\n"
              "'a&b@x.de' {'Subject': '?=#%+/'}\n"
              "'m@x.de' {'CC': 'c@x.de', 'BCC': 'b@x.de', 'Subject': 'S', 'Body': 'T'}\n"
              "'m@x.de' {}\n");
}

// The list goes whole into the one field the kind selects, and with Cc the "to" field stays empty.
TEST(Mailto, EmpfaengerEinerMailAnAlle)
{
    EXPECT_EQ(empfaengerFuer("a,b", Serienart::Cc).cc, "a,b");
    EXPECT_EQ(empfaengerFuer("a,b", Serienart::Bcc).bcc, "a,b");
    EXPECT_EQ(empfaengerFuer("a", Serienart::Keine).an, "a");
    EXPECT_TRUE(empfaengerFuer("a", Serienart::Cc).an.isEmpty());
}

TEST(Vorlagen, BetreffMitStrichUeberstehtSpeichernUndLesen)
{
    // The memo holds subject and text in one string with a bar between them, so a bar or backslash
    // in the subject must not be taken for the divider. The hard cases are a subject that ends in
    // a backslash, right before the divider, and one that is a backslash followed by a bar.
    struct Fall {
        QString betreff, text;
    } faelle[] = {{"a|b", "Text | mit || Strichen"}, {"Pfad C:\\", "|x"}, {"\\|", "\\"}, {"", ""}, {"nur Betreff", ""}};
    for (const Fall& f : faelle) {
        QString b, t;
        memowertZerlegen(memowertBilden(f.betreff, f.text), b, t);
        EXPECT_EQ(b, f.betreff);
        EXPECT_EQ(t, f.text);
    }
    // Rows written before read as they always did; a bar in their text no longer cuts it.
    struct Alt {
        // In these rows the first bar divides and later ones belong to the text. Blanks around
        // both parts are trimmed, a backslash before an ordinary letter stays, and a memo without
        // a bar is all subject.
        QString memo, betreff, text;
    } alte[] = {{" Mahnung | Sehr geehrte Damen ", "Mahnung", "Sehr geehrte Damen"},
                {"Betreff|Text mit | Strich", "Betreff", "Text mit | Strich"},
                {"C:\\temp\\x|y", "C:\\temp\\x", "y"},
                {"ohne Strich", "ohne Strich", ""}};
    for (const Alt& a : alte) {
        QString b, t;
        memowertZerlegen(a.memo, b, t);
        EXPECT_EQ(b, a.betreff);
        EXPECT_EQ(t, a.text);
    }
}

TEST_F(BerichtTest, VorlagenJeFamilieNummeriertUndNachLoeschenLueckenlos)
{
    // The number passed in selects the family, and its prefix starts the keys of the stored
    // templates.
    const Vorlagenfamilie kunden = vorlagenfamilie(6), serie = vorlagenfamilie(-1);
    EXPECT_EQ(kunden.praefix, "EMailVorlageKunden");
    EXPECT_EQ(kunden.zuletzt, "EMailZuletztBenutztKunden");
    EXPECT_EQ(vorlagenfamilie(3).praefix, "EMailVorlageSerienBrief");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(vorlageSpeichern(datenbank(), kunden.praefix, QStringLiteral("V%1").arg(i + 1), "B|etreff", "Text"));
    ASSERT_TRUE(vorlageSpeichern(datenbank(), serie.praefix, "Serie", "S", "T"));
    QList<Vorlage> v = vorlagenLaden(datenbank(), kunden.praefix);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[3].schluessel, "EMailVorlageKunden00004");
    EXPECT_EQ(v[0].betreff, "B|etreff");
    // The series template is stored in the same database but counted under its own prefix, so the
    // families do not mix.
    EXPECT_EQ(vorlagenLaden(datenbank(), serie.praefix).size(), 1);

    // Removes V2, the second of four. V3 and V4 then move up to 00002 and 00003, so keys read
    // before a deletion can be out of date after it.
    ASSERT_TRUE(vorlageLoeschen(datenbank(), kunden.praefix, v[1]));
    v = vorlagenLaden(datenbank(), kunden.praefix);
    QStringList ist;
    for (const Vorlage& x : v) ist << x.schluessel.right(5) + "=" + x.name;
    EXPECT_EQ(ist, QStringList({"00001=V1", "00002=V3", "00003=V4"}));
}

// Saving makes its two writes each on its own: a name the field cannot hold fails and is named as
// the failure, subject and text are written all the same; a name that fits stores both.
TEST_F(BerichtTest, VorlageSpeichernSchreibtNameUndTextJeFuerSichUndNenntDenFehler)
{
    const Vorlagenfamilie kunden = vorlagenfamilie(6);
    const int groesse = vorlagenNamenGroesse(datenbank());
    // The lengths below are built from this size: 256 characters must fail and 255 must fit.
    ASSERT_EQ(groesse, 255);
    vb::NummerFehler fehler;
    EXPECT_FALSE(vorlageSpeichern(datenbank(), kunden.praefix, QString(groesse + 1, u'N'), "Betreff", "Text", &fehler));
    EXPECT_EQ(fehler.nummer, 3163);
    QList<Vorlage> v = vorlagenLaden(datenbank(), kunden.praefix);
    ASSERT_EQ(v.size(), 1);
    // The failed name leaves a template without a name, and it still occupies number 1. That is
    // why the next one is found at index 1.
    EXPECT_EQ(v[0].name, QString());
    EXPECT_EQ(v[0].betreff, "Betreff");

    EXPECT_TRUE(vorlageSpeichern(datenbank(), kunden.praefix, QString(groesse, u'N'), "B", "T", &fehler));
    v = vorlagenLaden(datenbank(), kunden.praefix);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[1].name, QString(groesse, u'N'));
}

// Task "folder|tag": another workstation saves twelve customer templates "tag 1" … "tag 12" and
// deletes every third one again as it finds it; it names the templates that stay.
TEST(MailvorlagenLaeufer, Helfer)
{
    const QStringList auftrag = ZweiterProzess::auftrag().split(u'|');
    // In an ordinary run there is no task with two parts, so the test skips itself and does its
    // work only when started by the test below.
    if (auftrag.size() != 2) GTEST_SKIP() << "runs only as the second process";
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag[0]));
    const QString praefix = vorlagenfamilie(6).praefix;
    // The database is opened before this point, so both processes begin saving together once the
    // parent gives the word.
    ZweiterProzess::bereitMeldenUndWarten();
    for (int i = 1; i <= 12; ++i) {
        const QString name = auftrag[1] + QStringLiteral(" %1").arg(i);
        ASSERT_TRUE(vorlageSpeichern(mandant().Hauptdatenbank, praefix, name, name, name));
        // Numbers 3, 6, 9 and 12 are deleted again, so 8 of the 12 stay.
        if (i % 3 != 0) {
            // The parent looks for this prefix in the output; endl flushes the line at once.
            std::cout << "bleibt " << name.toStdString() << std::endl;
            continue;
        }
        // Loads the list anew and searches by name, because the other process may have deleted a
        // template meanwhile and shifted the numbers.
        for (const Vorlage& v : vorlagenLaden(mandant().Hauptdatenbank, praefix))
            if (v.name == name) {
                ASSERT_TRUE(vorlageLoeschen(mandant().Hauptdatenbank, praefix, v));
                break;
            }
    }
    mandantZuruecksetzen();
}

// Two workstations save and delete templates of one family at the same time: every template saved
// and not deleted is kept whole under a number of its own, and the numbers run 1 to n.
TEST_F(BerichtTest, VorlagenZweierArbeitsplaetzeZugleichBleibenLueckenlosNummeriert)
{
    // The tags A and B keep the names of the two processes apart, so each name in the result has
    // one source.
    ZweiterProzess a(QStringLiteral("MailvorlagenLaeufer.Helfer"), ordner.path() + QStringLiteral("|A"));
    ZweiterProzess b(QStringLiteral("MailvorlagenLaeufer.Helfer"), ordner.path() + QStringLiteral("|B"));
    // Both must report ready before either gets its start word; otherwise one could finish before
    // the other begins and nothing would overlap.
    ASSERT_TRUE(a.bereit()) << a.bisher().toStdString();
    ASSERT_TRUE(b.bereit()) << b.bisher().toStdString();
    a.senden("los");
    b.senden("los");
    QStringList bleiben;
    for (ZweiterProzess* p : {&a, &b})
        for (const QByteArray& zeile : p->abwarten().split('\n'))
            if (zeile.startsWith("bleibt ")) bleiben << QString::fromUtf8(zeile.mid(7).trimmed());
    // Two processes with 8 remaining templates each.
    ASSERT_EQ(bleiben.size(), 16);
    const QList<Vorlage> v = vorlagenLaden(datenbank(), vorlagenfamilie(6).praefix);
    QStringList namen;
    for (qsizetype i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].schluessel, QStringLiteral("EMailVorlageKunden%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        // The helper saved the name as subject and text too, so a row mixed from two templates
        // would show here.
        EXPECT_EQ(v[i].betreff, v[i].name);
        EXPECT_EQ(v[i].text, v[i].name);
        namen << v[i].name;
    }
    // The order in which the two processes got their numbers is not fixed, so both lists are
    // sorted before they are compared.
    namen.sort();
    bleiben.sort();
    EXPECT_EQ(namen, bleiben);
}

TEST_F(BerichtTest, VariablenAusDemDatensatzUndDasReportdatum)
{
    // Rechnung is a computed column without a source table, so it must not be offered among the
    // variables, which are named table.field.
    db::Recordset rs = datenbank().OpenRecordset(
        "SELECT Personenkonten.*, 1 + 1 AS Rechnung FROM Personenkonten WHERE OPKontoNr = '00002'", db::dbOpenDynaset);
    const QStringList auswahl = variablenAuswahl(rs);
    EXPECT_TRUE(auswahl.contains("Personenkonten.Briefanrede"));
    EXPECT_FALSE(auswahl.filter("Rechnung").size());

    const QString text = "{personenkonten.briefanrede} {Personenkonten.Email} {Unbekannt.Feld} {Allgemeines.AusgabeReportDatum}";
    // Variables are matched without regard to case, and an unknown one stays in the text as it was
    // written.
    EXPECT_EQ(VariablenErsetzen(text, rs, true, QDate(2026, 3, 15)),
              "Sehr geehrte Frau Schäfer, schaefer@example.de {Unbekannt.Feld} 15.03.2026");
    // With the flag off the record's fields stay as placeholders, but the report date is still
    // filled in.
    EXPECT_EQ(VariablenErsetzen(text, rs, false, QDate(2026, 3, 15)),
              "{personenkonten.briefanrede} {Personenkonten.Email} {Unbekannt.Feld} 15.03.2026");
    // Only fields of the record count; the report date and an unknown name do not make a text
    // depend on the record.
    EXPECT_TRUE(hatDatensatzvariablen(text, rs));
    EXPECT_FALSE(hatDatensatzvariablen("{Allgemeines.AusgabeReportDatum} {Unbekannt.Feld}", rs));
}

TEST_F(BerichtTest, AdresslisteEinerSerienmail)
{
    datenbank().Execute("CREATE TABLE Adressen (Nr LONG, Email TEXT(100))", db::dbFailOnError);
    datenbank().Execute("INSERT INTO Adressen VALUES (1, Null)", db::dbFailOnError);
    datenbank().Execute("INSERT INTO Adressen VALUES (2, 'b')", db::dbFailOnError);
    datenbank().Execute("INSERT INTO Adressen VALUES (3, 'c')", db::dbFailOnError);
    datenbank().Execute("INSERT INTO Adressen VALUES (4, 'd')", db::dbFailOnError);
    db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Adressen ORDER BY Nr", db::dbOpenDynaset);
    // The Null in the first row adds neither an entry nor a separator, so the list starts with b.
    EXPECT_EQ(serienAdressen(rs, {}, false, ";"), "b;c;d");
    datenbank().Execute("UPDATE Adressen SET Email = 'a' WHERE Nr = 1", db::dbFailOnError);
    datenbank().Execute("UPDATE Adressen SET Email = Null WHERE Nr = 2", db::dbFailOnError);
    rs.Requery();
    // A Null further on does leave its place empty: after a comes the separator, then nothing,
    // then the separator before c.
    EXPECT_EQ(serienAdressen(rs, {}, false, ";"), "a;;c;d");
    rs.MoveFirst();
    const QByteArray erste = rs.Bookmark();
    rs.MoveLast();
    // With the flag set, only the marked rows are taken, and in the order of the marks: the last
    // row first, so "d,a" and not "a,d".
    EXPECT_EQ(serienAdressen(rs, {rs.Bookmark(), erste}, true, ","), "d,a");
}

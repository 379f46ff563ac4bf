/*
 * Turns the text of a report file into a ReportDefinition and back, and takes apart the templates
 * that the definition's texts are made of. Reading goes from the file through reportLesen(), which
 * splits sections and entries and hands each value to a Leser; the first refused line ends the
 * reading with its number and reason. reportText() writes the same words that Leser understands,
 * so a new option or entry has to be added on both sides. Templates stay raw in the definition,
 * and vorlageDurchlaufen() is the one place that knows their syntax.
 */
#include "platform/print/reportdatei.h"

#include "platform/datei/arbeitsordner.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <cmath>

#include "platform/ini/profil.h"
#include "platform/print/typen.h"

namespace druck {

namespace {

const QString kOhneBeschreibung = QStringLiteral("ohne Beschreibung");

QString zahlText(double z)
{
    // Ten significant digits without trailing zeros, and a decimal point whatever the locale: 63.5
    // gives "63.5" and 210 gives "210". Both the written file and the range messages use it.
    return QString::number(z, 'g', 10);
}

// What a number of the file may be. A value outside is refused as a malformed line is: the layout
// computes with it (in whole numbers, too), and a report file may come from anywhere.
struct Bereich {
    // Both bounds belong to the range. With `ganz` set the value must also be a whole number, so
    // 2.5 labels across are refused, not rounded.
    double von, bis;
    bool ganz = false;
};
constexpr double kHoechstesMass = 2000;                 // mm: more than any paper
constexpr Bereich kLage{-kHoechstesMass, kHoechstesMass}; // a place on the page
constexpr Bereich kAusdehnung{0, kHoechstesMass};        // widths, heights, margins, gaps
constexpr Bereich kPapier{10, kHoechstesMass};
constexpr Bereich kSchriftgroesse{1, 400};               // points
constexpr Bereich kStrich{0, 20};
constexpr Bereich kAnzahl{1, 100, true};                 // labels across and down a page

// Carries the error and the current line through the reading. Its methods return false exactly
// when they have noted an error through fehlt(), and reportLesen() counts `zeile` up before each
// line, so no method has to know where it is. Output arguments may be partly filled after a
// failure and are then not to be used.
struct Leser {
    Lesefehler fehler;
    int zeile = 0;

    // Returns false so that a caller can note the reason and give up in one statement. The text
    // must not be empty, since reportLesen() recognises a failure by it.
    bool fehlt(const QString& text)
    {
        fehler = {zeile, text};
        return false;
    }

    bool imBereich(const QString& t, double z, const Bereich& b)
    {
        // Written so that "nan" is outside as well.
        if (z >= b.von && z <= b.bis && (!b.ganz || z == std::floor(z))) return true;
        return fehlt(QStringLiteral("Wert außerhalb des Bereichs von %1 bis %2: %3").arg(zahlText(b.von), zahlText(b.bis), t));
    }

    // Reads exactly `anzahl` numbers separated by white space and appends them to `aus`, which
    // callers pass in empty. A decimal comma counts as a point, so "63,5" is 63.5 and "10,20" is
    // the single number 10.2, not two numbers.
    bool zahlen(const QString& text, int anzahl, QList<double>& aus, const Bereich& b)
    {
        const QStringList teile = text.simplified().split(u' ', Qt::SkipEmptyParts);
        if (teile.size() != anzahl) return fehlt(QStringLiteral("%1 Zahlen erwartet").arg(anzahl));
        for (const QString& t : teile) {
            bool ok = false;
            aus << QString(t).replace(u',', u'.').toDouble(&ok);
            if (!ok) return fehlt(QStringLiteral("keine Zahl: ") + t);
            if (!imBereich(t, aus.last(), b)) return false;
        }
        return true;
    }

    bool zahl(const QString& text, double& aus, const Bereich& b)
    {
        QList<double> z;
        if (!zahlen(text, 1, z, b)) return false;
        aus = z[0];
        return true;
    }

    // x y width height: the place may lie off the page, the size is never negative.
    bool rechteck(const QString& text, QRectF& aus)
    {
        QList<double> z;
        // All four numbers first pass the wide range for places, which admits negatives; width and
        // height are then checked again from 0 up. "10 5 -3 4" gets through here and is refused at
        // the width, -3. Simplifying the text makes sections 2 and 3 the third and fourth number.
        if (!zahlen(text, 4, z, kLage)) return false;
        if (!imBereich(text.simplified().section(u' ', 2, 2), z[2], kAusdehnung)) return false;
        if (!imBereich(text.simplified().section(u' ', 3, 3), z[3], kAusdehnung)) return false;
        aus = QRectF(z[0], z[1], z[2], z[3]);
        return true;
    }

    // Options: font size, "fett", "kursiv", "unterstrichen", "links", "rechts", "zentriert", "umbruch",
    // "ganz".
    bool optionen(const QString& text, Schrift& s, Ausrichtung& a, bool* umbruch = nullptr, bool* ganz = nullptr)
    {
        // The words may stand in any order and an empty text is valid. Whatever is not mentioned
        // keeps the value the caller's `s` and `a` came with, and of two sizes or alignments the
        // later one wins. Where a caller passes no pointer for "umbruch" or "ganz", that word is
        // refused as unknown.
        for (const QString& t : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
            const QString k = t.toLower();
            bool ok = false;
            const double g = QString(t).replace(u',', u'.').toDouble(&ok);
            if (ok && !imBereich(t, g, kSchriftgroesse)) return false;
            if (ok) s.groesse = g;
            else if (k == u"fett") s.fett = true;
            else if (k == u"kursiv") s.kursiv = true;
            else if (k == u"unterstrichen") s.unterstrichen = true;
            else if (k == u"links") a = Ausrichtung::Links;
            else if (k == u"rechts") a = Ausrichtung::Rechts;
            else if (k == u"zentriert") a = Ausrichtung::Mitte;
            else if (k == u"umbruch" && umbruch) *umbruch = true;
            else if (k == u"ganz" && ganz) *ganz = true;
            else return fehlt(QStringLiteral("unbekannte Option: ") + t);
        }
        return true;
    }

    bool objekt(const QString& art, const QString& wert, Band& band)
    {
        // An entry reads geometry | options | content. Content is joined again from the third part
        // on, so it may hold bars itself: "0 0 80 5 | fett | A|B" yields the content "A|B".
        const QStringList teile = wert.split(u'|');
        const QString geometrie = teile.value(0);
        const QString opt = teile.value(1);
        const QString inhalt = teile.size() > 2 ? teile.mid(2).join(u'|').trimmed() : QString();
        Objekt o;
        QList<double> z;
        if (art == u"text" || art == u"rahmen" || art == u"bild" || art == u"rtf") {
            if (!rechteck(geometrie, o.rechteck)) return false;
        } else if (art == u"linie") {
            if (!zahlen(geometrie, 4, z, kLage)) return false;
            o.linie = QLineF(z[0], z[1], z[2], z[3]);
        }
        if (art == u"text") {
            o.art = Objekt::Text;
            if (!optionen(opt, o.schrift, o.ausrichtung, &o.umbruch, &o.ganz)) return false;
            o.inhalt = inhalt;
        } else if (art == u"rtf") {
            o.art = Objekt::Rtf;
            // Rich text always wraps. The word "umbruch" is therefore not accepted for it, and
            // bandText() must not write it.
            o.umbruch = true;
            if (!optionen(opt, o.schrift, o.ausrichtung)) return false;
            o.inhalt = inhalt;
        } else if (art == u"linie" || art == u"rahmen") {
            o.art = art == u"linie" ? Objekt::Linie : Objekt::Rahmen;
            // An empty part keeps the default thickness of Objekt.
            if (!opt.trimmed().isEmpty() && !zahl(opt, o.staerke, kStrich)) return false;
        } else if (art == u"bild") {
            o.art = Objekt::Bild;
            o.inhalt = inhalt;
        } else {
            return fehlt(QStringLiteral("unbekannter Eintrag: ") + art);
        }
        // Reached only when every part was read, so a refused entry leaves no half-filled object
        // in the band.
        band.objekte << o;
        return true;
    }

    bool spalte(const QString& wert, Tabelle& t)
    {
        // Four parts at least, as in "20 | rechts | Betrag | {Betrag}"; further bars belong to the
        // content. Columns keep the order of their lines in the file.
        const QStringList teile = wert.split(u'|');
        if (teile.size() < 4) return fehlt(QStringLiteral("Spalte braucht Breite | Optionen | Titel | Inhalt"));
        Spalte s;
        if (!zahl(teile[0], s.breite, kAusdehnung)) return false;
        // Font words in a column's options are checked like others and then dropped; the column
        // keeps just alignment and wrapping.
        Schrift unbenutzt;
        if (!optionen(teile[1], unbenutzt, s.ausrichtung, &s.umbruch)) return false;
        s.titel = teile[2].trimmed();
        s.inhalt = teile.mid(3).join(u'|').trimmed();
        t.spalten << s;
        return true;
    }

    bool tabelle(const QString& k, const QString& wert, Tabelle& t)
    {
        if (k == u"zeilenhoehe") return zahl(wert, t.zeilenhoehe, kAusdehnung);
        if (k == u"kopfhoehe") return zahl(wert, t.kopfhoehe, kAusdehnung);
        if (k == u"schrift") {
            Ausrichtung a;
            return optionen(wert, t.schrift, a);
        }
        // The comma operator assigns first and then returns true; report() uses the same form.
        if (k == u"gruppe") return t.gruppe = wert.trimmed(), true;
        if (k == u"gruppenkopf" || k == u"gruppenfuss") {
            // The options before the bar may be missing. indexOf() then gives -1, and mid(0) below
            // takes the whole value as content. Of the options, the alignment of the group foot is
            // kept; the rest are checked and dropped.
            const int strich = wert.indexOf(u'|');
            Schrift s;
            Ausrichtung a = Ausrichtung::Links;
            if (strich >= 0 && !optionen(wert.left(strich), s, a)) return false;
            const QString inhalt = wert.mid(strich + 1).trimmed();
            if (k == u"gruppenkopf") t.gruppenkopf = inhalt;
            else t.gruppenfuss = inhalt, t.gruppenfussAusrichtung = a;
            return true;
        }
        if (k == u"spalte") return spalte(wert, t);
        return fehlt(QStringLiteral("unbekannter Eintrag: ") + k);
    }

    bool etiketten(const QString& k, const QString& wert, Etiketten& e)
    {
        double z = 0;
        // The key decides the range before the number is read: counts must be whole and from 1 to
        // 100, which makes the int conversions below exact. The number is checked before the key,
        // so an unknown key with a bad number is reported for the number.
        const bool anzahl = k == u"spalten" || k == u"zeilen";
        if (!zahl(wert, z, anzahl ? kAnzahl : kAusdehnung)) return false;
        if (k == u"spalten") e.spalten = int(z);
        else if (k == u"zeilen") e.zeilen = int(z);
        else if (k == u"breite") e.breite = z;
        else if (k == u"hoehe") e.hoehe = z;
        else if (k == u"abstandx") e.abstandX = z;
        else if (k == u"abstandy") e.abstandY = z;
        else return fehlt(QStringLiteral("unbekannter Eintrag: ") + k);
        return true;
    }

    bool report(const QString& k, const QString& wert, ReportDefinition& d, bool& quer)
    {
        const QString w = wert.trimmed();
        if (k == u"art") {
            const QString a = w.toLower();
            if (a == u"liste") d.art = LL_PROJECT_LIST;
            else if (a == u"karte") d.art = LL_PROJECT_CARD;
            else if (a == u"etikett") d.art = LL_PROJECT_LABEL;
            else return fehlt(QStringLiteral("unbekannte Art: ") + w);
            return true;
        }
        if (k == u"seite") {
            if (w.compare(u"A4", Qt::CaseInsensitive) == 0) d.format = {210, 297};
            else if (w.compare(u"A5", Qt::CaseInsensitive) == 0) d.format = {148, 210};
            else {
                QList<double> z;
                if (!zahlen(w, 2, z, kPapier)) return false;
                d.format = {z[0], z[1]};
            }
            return true;
        }
        // Just noted here, because "Seite" may come later in the file; reportLesen() turns the
        // format at the end. Any word other than "Querformat" means upright.
        if (k == u"ausrichtung") return quer = w.compare(u"Querformat", Qt::CaseInsensitive) == 0, true;
        if (k == u"raender") {
            QList<double> z;
            if (!zahlen(w, 4, z, kAusdehnung)) return false;
            // The order is top, bottom, left, right, and reportText() writes it the same way.
            d.randOben = z[0], d.randUnten = z[1], d.randLinks = z[2], d.randRechts = z[3];
            return true;
        }
        if (k == u"sortierung") return d.sortierung = w, true;
        return fehlt(QStringLiteral("unbekannter Eintrag: ") + k);
    }
};

// Appends the names of the fields and variables a template needs, in order of appearance and with
// repeats. "{Summe(Betrag)}" gives Betrag, "{Text{Stufe}}" gives Stufe, and the page numbers Seite
// and Seiten are left out. The recursion ends because a name is shorter than the template it was
// found in.
void platzhalterSammeln(const QString& vorlage, QStringList& aus)
{
    static const QRegularExpression summe(QStringLiteral("^(?:Summe|Gruppensumme)\\((.+)\\)$"));
    vorlageDurchlaufen(vorlage, {}, [&aus](const Platzhalter& p) {
        // A name made of others: those are used; the name itself is known only when printing.
        if (p.name.contains(u'{')) {
            platzhalterSammeln(p.name, aus);
            return;
        }
        const auto m = summe.match(p.name);
        const QString name = m.hasMatch() ? m.captured(1).trimmed() : p.name;
        if (name != u"Seite" && name != u"Seiten") aus << name;
    });
}

QString optionenText(const Schrift& s, Ausrichtung a, bool umbruch, bool ganz = false)
{
    QStringList t;
    if (s.fett) t << QStringLiteral("fett");
    if (s.kursiv) t << QStringLiteral("kursiv");
    if (s.unterstrichen) t << QStringLiteral("unterstrichen");
    // Size 9 and left alignment are not written. A line without them reads back unchanged only as
    // long as the defaults of Schrift and Objekt are the same, so a changed default must be
    // followed here.
    if (s.groesse != 9) t << zahlText(s.groesse);
    if (a == Ausrichtung::Rechts) t << QStringLiteral("rechts");
    if (a == Ausrichtung::Mitte) t << QStringLiteral("zentriert");
    if (umbruch) t << QStringLiteral("umbruch");
    if (ganz) t << QStringLiteral("ganz");
    return t.join(u' ');
}

void bandText(QStringList& z, const QString& name, const Band& b, bool mitHoehe = true)
{
    z << QString() << u'[' + name + u']';
    if (mitHoehe) z << QStringLiteral("Hoehe=") + zahlText(b.hoehe);
    for (const Objekt& o : b.objekte) {
        const QRectF& r = o.rechteck;
        const QString rechteck = QStringList{zahlText(r.x()), zahlText(r.y()), zahlText(r.width()), zahlText(r.height())}.join(u' ');
        switch (o.art) {
        case Objekt::Text:
            // The three values go into one arg() call on purpose: it replaces the markers in a
            // single pass. With chained calls a "%1" inside an earlier value would be taken for a
            // marker and filled.
            z << QStringLiteral("Text=%1 | %2 | %3").arg(rechteck, optionenText(o.schrift, o.ausrichtung, o.umbruch, o.ganz), o.inhalt);
            break;
        case Objekt::Linie:
            z << QStringLiteral("Linie=%1 %2 %3 %4 | %5")
                     .arg(zahlText(o.linie.x1()), zahlText(o.linie.y1()), zahlText(o.linie.x2()), zahlText(o.linie.y2()), zahlText(o.staerke));
            break;
        case Objekt::Rahmen: z << QStringLiteral("Rahmen=%1 | %2").arg(rechteck, zahlText(o.staerke)); break;
        // The options part stays empty but has to be there, since objekt() takes the content from
        // the third part.
        case Objekt::Bild: z << QStringLiteral("Bild=%1 | | %2").arg(rechteck, o.inhalt); break;
        case Objekt::Rtf:
            z << QStringLiteral("Rtf=%1 | %2 | %3").arg(rechteck, optionenText(o.schrift, o.ausrichtung, false), o.inhalt);
            break;
        }
    }
}

}  // namespace

// Looks through every band and the table whatever the kind of report. Names keep the spelling of
// the file, and the set removes repeats. Column titles are not searched.
QSet<QString> ReportDefinition::benutzteNamen() const
{
    QStringList namen;
    for (const Band* b : {&briefkopf, &seitenkopf, &seitenfuss, &tabellenfuss, &karte, &etikett})
        for (const Objekt& o : b->objekte) platzhalterSammeln(o.inhalt, namen);
    for (const Spalte& s : tabelle.spalten) platzhalterSammeln(s.inhalt, namen);
    platzhalterSammeln(tabelle.gruppenkopf, namen);
    platzhalterSammeln(tabelle.gruppenfuss, namen);
    // The group entry is a bare name, not a template, so it is added as it stands.
    if (!tabelle.gruppe.isEmpty()) namen << tabelle.gruppe;
    return QSet<QString>(namen.begin(), namen.end());
}

// Walks the template once from left to right and hands over text and placeholders in their order;
// either callback may be empty. "Nr. {Nummer:5} {{x}}" gives the text "Nr. ", the placeholder
// Nummer with format "5", and the text " {x}". Text is collected and handed over in one piece
// before the next placeholder or at the end.
void vorlageDurchlaufen(const QString& vorlage, const std::function<void(const QString&)>& text,
                        const std::function<void(const Platzhalter&)>& platzhalter)
{
    QString literal;
    auto literalAbgeben = [&] {
        if (!literal.isEmpty() && text) text(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < vorlage.size(); ++i) {
        const QChar c = vorlage[i];
        // Tested before the placeholder, so doubled braces win: "{{Stufe}}" is the text "{Stufe}".
        // A single closing brace without an opening one falls through to plain text.
        if ((c == u'{' || c == u'}') && i + 1 < vorlage.size() && vorlage[i + 1] == c) {
            literal += c;
            ++i;
        } else if (c == u'{') {
            // Braces nest: {Text{Stufe}} is one placeholder whose name holds another.
            qsizetype ende = -1;
            qsizetype doppel = -1;
            int tiefe = 0;
            // Finds the matching closing brace and the first colon outside nested braces. `doppel`
            // counts from behind the opening brace: in "{Datum:dd.MM}" the colon is at 6, so
            // `doppel` is 5, the name is "Datum" and the format "dd.MM". Later colons stay in the
            // format.
            for (qsizetype k = i; k < vorlage.size() && ende < 0; ++k) {
                if (vorlage[k] == u'{') ++tiefe;
                else if (vorlage[k] == u'}' && --tiefe == 0) ende = k;
                else if (vorlage[k] == u':' && tiefe == 1 && doppel < 0) doppel = k - i - 1;
            }
            // Without a matching brace the rest of the template is taken as text, escapes
            // included, and handed over after the loop.
            if (ende < 0) {
                literal += vorlage.mid(i);
                break;
            }
            const QString innen = vorlage.mid(i + 1, ende - i - 1);
            literalAbgeben();
            if (platzhalter)
                platzhalter({(doppel < 0 ? innen : innen.left(doppel)).trimmed(), doppel < 0 ? QString() : innen.mid(doppel + 1)});
            i = ende;
        } else if (c == u'\\' && i + 1 < vorlage.size() && vorlage[i + 1] == u'n') {
            // The line break is made here and not when the file is read: the definition keeps the
            // two characters, so an entry stays on one line when written back.
            literal += u'\n';
            ++i;
        } else {
            literal += c;
        }
    }
    literalAbgeben();
}

QStringList platzhalterNamen(const QString& vorlage)
{
    QStringList namen;
    platzhalterSammeln(vorlage, namen);
    return namen;
}

std::optional<ReportDefinition> reportLesen(const QString& text, Lesefehler* fehler)
{
    ReportDefinition d;
    Leser l;
    QString abschnitt;
    bool quer = false;
    bool gesehen = false;
    const QStringList zeilen = text.split(u'\n');
    for (const QString& roh : zeilen) {
        // Counts blank and comment lines too, so that the number matches the line in an editor.
        ++l.zeile;
        const QString z = roh.trimmed();
        if (z.isEmpty() || z.startsWith(u';')) continue;
        if (z.startsWith(u'[') && z.endsWith(u']')) {
            // A section name is not checked here. An unknown section is refused at its first
            // entry, and so is an entry that stands before any section.
            abschnitt = z.mid(1, z.size() - 2).trimmed().toLower();
            continue;
        }
        // Split at the first '=', so the value may contain more of them.
        const int gleich = z.indexOf(u'=');
        if (gleich < 0) {
            l.fehlt(QStringLiteral("Zeile ohne '='"));
            break;
        }
        const QString k = z.left(gleich).trimmed().toLower();
        const QString w = z.mid(gleich + 1);
        bool ok = true;
        Band* band = nullptr;
        if (abschnitt == u"description") {
            if (k == u"text") d.beschreibung = w.trimmed();
        } else if (abschnitt == u"report") {
            ok = l.report(k, w, d, quer);
            gesehen = true;
        } else if (abschnitt == u"tabelle") {
            ok = l.tabelle(k, w, d.tabelle);
        } else if (abschnitt == u"etiketten") {
            ok = l.etiketten(k, w, d.etiketten);
        } else if (abschnitt == u"seitenkopf") band = &d.seitenkopf;
        else if (abschnitt == u"briefkopf") band = &d.briefkopf;
        else if (abschnitt == u"seitenfuss") band = &d.seitenfuss;
        else if (abschnitt == u"tabellenfuss") band = &d.tabellenfuss;
        else if (abschnitt == u"karte") band = &d.karte;
        else if (abschnitt == u"etikett") band = &d.etikett;
        else ok = l.fehlt(QStringLiteral("unbekannter Abschnitt: ") + abschnitt);
        // All bands share the same entries: Hoehe sets the height, any other key adds an object.
        // Repeated object lines therefore add up, while a repeated Hoehe replaces the earlier one.
        if (band) ok = k == u"hoehe" ? l.zahl(w, band->hoehe, kAusdehnung) : l.objekt(k, w, *band);
        if (!ok) break;
    }
    if (l.fehler.text.isEmpty() && !gesehen) l.fehler = {0, QStringLiteral("Abschnitt [Report] fehlt")};
    if (!l.fehler.text.isEmpty()) {
        if (fehler) *fehler = l.fehler;
        return std::nullopt;
    }
    // A format that is already wider than high stays as it is; 210 x 297 becomes 297 x 210.
    if (quer && d.format.width() < d.format.height()) d.format.transpose();
    return d;
}

std::optional<ReportDefinition> reportDateiLesen(const QString& datei, Lesefehler* fehler)
{
    // The program folder is the office's: a pipe laid under a report's name is not waited on, nor
    // is a file far beyond any report read.
    const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(datei, datei::kTextdateiGrenze);
    if (!inhalt) {
        if (fehler) *fehler = {0, QStringLiteral("Datei nicht lesbar")};
        return std::nullopt;
    }
    return reportLesen(QString::fromUtf8(*inhalt), fehler);
}

// Writes the sections that belong to the report's kind; any kind other than list and card is
// written as labels. Band, table and label entries go out in the form Leser reads.
QString reportText(const ReportDefinition& d)
{
    QStringList z;
    z << QStringLiteral("; Torvala-Report") << QStringLiteral("[Description]") << QStringLiteral("Text=") + d.beschreibung;
    z << QString() << QStringLiteral("[Report]");
    z << QStringLiteral("Art=") + (d.art == LL_PROJECT_LIST ? QStringLiteral("Liste") : d.art == LL_PROJECT_CARD ? QStringLiteral("Karte") : QStringLiteral("Etikett"));
    const bool quer = d.format.width() > d.format.height();
    // Sizes are written upright and the orientation separately, so that a landscape A4 page is
    // still recognised: 297 x 210 is turned to 210 x 297 and written as "A4" with "Querformat",
    // which reading turns back.
    const QSizeF hoch = quer ? d.format.transposed() : d.format;
    z << QStringLiteral("Seite=") + (hoch == QSizeF(210, 297) ? QStringLiteral("A4") : hoch == QSizeF(148, 210) ? QStringLiteral("A5") : zahlText(hoch.width()) + u' ' + zahlText(hoch.height()));
    z << QStringLiteral("Ausrichtung=") + (quer ? QStringLiteral("Querformat") : QStringLiteral("Hochformat"));
    z << QStringLiteral("Raender=%1 %2 %3 %4").arg(zahlText(d.randOben), zahlText(d.randUnten), zahlText(d.randLinks), zahlText(d.randRechts));
    if (!d.sortierung.isEmpty()) z << QStringLiteral("Sortierung=") + d.sortierung;
    if (!d.briefkopf.objekte.isEmpty()) bandText(z, QStringLiteral("Briefkopf"), d.briefkopf);
    bandText(z, QStringLiteral("Seitenkopf"), d.seitenkopf);
    if (d.art == LL_PROJECT_LIST) {
        const Tabelle& t = d.tabelle;
        z << QString() << QStringLiteral("[Tabelle]") << QStringLiteral("Zeilenhoehe=") + zahlText(t.zeilenhoehe)
          << QStringLiteral("Kopfhoehe=") + zahlText(t.kopfhoehe);
        Ausrichtung a = Ausrichtung::Links;
        if (!(t.schrift == Schrift{})) z << QStringLiteral("Schrift=") + optionenText(t.schrift, a, false);
        if (!t.gruppe.isEmpty()) z << QStringLiteral("Gruppe=") + t.gruppe;
        // The reader checks "fett" and drops it, but the part must be written: without it a
        // heading that contains a bar would be cut at its first one.
        if (!t.gruppenkopf.isEmpty()) z << QStringLiteral("Gruppenkopf=fett | ") + t.gruppenkopf;
        if (!t.gruppenfuss.isEmpty())
            z << QStringLiteral("Gruppenfuss=%1 | %2").arg(optionenText({}, t.gruppenfussAusrichtung, false), t.gruppenfuss);
        for (const Spalte& s : t.spalten)
            z << QStringLiteral("Spalte=%1 | %2 | %3 | %4").arg(zahlText(s.breite), optionenText({}, s.ausrichtung, s.umbruch), s.titel, s.inhalt);
        bandText(z, QStringLiteral("Tabellenfuss"), d.tabellenfuss);
    } else if (d.art == LL_PROJECT_CARD) {
        bandText(z, QStringLiteral("Karte"), d.karte, false);
    } else {
        const Etiketten& e = d.etiketten;
        z << QString() << QStringLiteral("[Etiketten]") << QStringLiteral("Spalten=%1").arg(e.spalten)
          << QStringLiteral("Zeilen=%1").arg(e.zeilen) << QStringLiteral("Breite=") + zahlText(e.breite)
          << QStringLiteral("Hoehe=") + zahlText(e.hoehe) << QStringLiteral("AbstandX=") + zahlText(e.abstandX)
          << QStringLiteral("AbstandY=") + zahlText(e.abstandY);
        bandText(z, QStringLiteral("Etikett"), d.etikett, false);
    }
    bandText(z, QStringLiteral("Seitenfuss"), d.seitenfuss);
    return z.join(u'\n') + u'\n';
}

bool reportDateiSchreiben(const ReportDefinition& def, const QString& datei)
{
    // The report files lie in the program folder, which the office may share: written anew and
    // put in place in one step, a link under the name replaced, never followed.
    return datei::ganzErsetzen(datei, reportText(def).toUtf8());
}

// The starting point for a report file that does not exist yet. For a list or card,
// benutzteNamen() finds just Mandant.Suchname in the two bands filled here, as the page numbers do
// not count.
ReportDefinition neuerReport(int projektart)
{
    ReportDefinition d;
    d.art = projektart;
    d.beschreibung = QStringLiteral("Neuer Report");
    Objekt titel;
    titel.rechteck = QRectF(0, 0, d.innenBreite(), 6);
    titel.schrift = {12, true, false};
    titel.inhalt = QStringLiteral("{Mandant.Suchname}");
    d.seitenkopf.hoehe = 12;
    d.seitenkopf.objekte << titel;
    Objekt seite;
    seite.rechteck = QRectF(0, 2, d.innenBreite(), 4);
    seite.schrift.groesse = 8;
    seite.ausrichtung = Ausrichtung::Mitte;
    seite.inhalt = QStringLiteral("Seite {Seite} von {Seiten}");
    d.seitenfuss.hoehe = 8;
    d.seitenfuss.objekte << seite;
    if (projektart == LL_PROJECT_LABEL) {
        // Labels start without page head and foot, so the title and page number built above are
        // discarded.
        d.seitenkopf = d.seitenfuss = {};
        d.etiketten = {3, 8, 63.5, 33.9, 2.5, 0};
        d.randLinks = 7, d.randRechts = 7, d.randOben = 13, d.randUnten = 13;
    }
    return d;
}

// Reads the one entry without parsing the report, so a file that reportLesen() refuses can still
// show its description. At most 1023 characters are returned; a blank or missing text gives the
// fixed substitute.
QString reportBeschreibung(const QString& datei)
{
    const QString text = ini::lesen(datei, QStringLiteral("Description"), QStringLiteral("Text"), QString()).left(1023);
    if (text.trimmed().isEmpty() || text == u"? (default)") return kOhneBeschreibung;
    return text;
}

}  // namespace druck

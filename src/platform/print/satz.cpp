#include "platform/print/satz.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <cmath>

#include "platform/print/schriftmass.h"
#include "platform/print/typen.h"
#include "platform/richtext/rtf.h"
#include "platform/vb/format.h"

namespace druck {

namespace {

const QString kSummenFormat = QStringLiteral("#,##0.00");
// The painter keeps half a millimetre free on each side of a text.
constexpr double kRand = 1.0;
constexpr double kToleranz = 1e-6;
// RTF measures tab stops in twips.
constexpr double kTwipsProMm = 1440 / 25.4;
constexpr double kStandardTab = 12.7;

double nutzbreite(double breite)
{
    return breite - kRand;
}

bool passt(const QString& text, double breite, const Schrift& s)
{
    // The page count is measured as two digits; it is known only at the end.
    return textBreite(QString(text).replace(kSeitenMarke, QStringLiteral("99")), s) <= nutzbreite(breite) + kToleranz;
}

// A tab moves to the next stop of the standard RTF grid; the painter knows no tab stops of ours,
// so it gets blanks up to there (a blank is about a millimetre wide).
QString tabsAusdehnen(const QString& absatz, const Schrift& s)
{
    if (!absatz.contains(u'\t')) return absatz;
    QString aus;
    double e = 0;   // the width so far, added up as it grows: a paragraph of many tabs stays one pass
    for (const QChar c : absatz) {
        if (c != u'\t') {
            aus += c;
            e += einheiten(c, s);
            continue;
        }
        const double stopp = (std::floor(breiteAusEinheiten(e, s) / kStandardTab + kToleranz) + 1) * kStandardTab;
        do {
            aus += u' ';
            e += einheiten(u' ', s);
        } while (breiteAusEinheiten(e, s) < stopp - kToleranz);
    }
    return aus;
}

QString tabsAusdehnenJeAbsatz(const QString& text, const Schrift& s)
{
    if (!text.contains(u'\t')) return text;
    QStringList absaetze = text.split(u'\n');
    for (QString& a : absaetze) a = tabsAusdehnen(a, s);
    return absaetze.join(u'\n');
}

// The characters of a word that are never parted: the page count's mark, else one grapheme (a
// letter with its marks, a surrogate pair). A letter set apart from its accents or an emoji split
// in halves prints as other text. The boundaries of the word are found once, when it must be
// split: a word of many thousand characters stays one pass.
class Zeichenfolge {
public:
    explicit Zeichenfolge(QStringView wort)
        : m_wort(wort)
        , m_grenzen(QTextBoundaryFinder::Grapheme, wort)
    {
    }
    // The length of the characters from `ab` on; adds their width to `e`.
    qsizetype laenge(qsizetype ab, const Schrift& s, double& e)
    {
        if (m_wort.mid(ab).startsWith(kSeitenMarke)) {
            // Measured as two digits, as passt does.
            e += 2 * einheiten(u'9', s);
            return kSeitenMarke.size();
        }
        m_grenzen.setPosition(ab);
        qsizetype bis = m_grenzen.toNextBoundary();
        if (bis <= ab) bis = ab + 1;
        // The mark's first character is a boundary of its own; a grapheme never swallows it.
        for (qsizetype i = ab; i < bis; ++i) e += einheiten(m_wort[i], s);
        return bis - ab;
    }

private:
    QStringView m_wort;
    QTextBoundaryFinder m_grenzen;
};

double wortEinheiten(QStringView wort, const Schrift& s)
{
    double e = 0;
    for (qsizetype i = 0; i < wort.size();) {
        if (wort[i] == kSeitenMarke.front() && wort.mid(i).startsWith(kSeitenMarke)) {
            e += 2 * einheiten(u'9', s);
            i += kSeitenMarke.size();
            continue;
        }
        e += einheiten(wort[i], s);
        ++i;
    }
    return e;
}

// A word breaks after a hyphen that joins two words ("Schwarzenberger-Hohenzollern"), not after
// a minus or a dash of figures ("-1.234,56", "2026-0815"). Answers the word's parts, each hyphen
// kept at the end of its part.
QList<QStringView> bindestrichTeile(QStringView wort)
{
    QList<QStringView> teile;
    qsizetype ab = 0;
    for (qsizetype i = 1; i + 1 < wort.size(); ++i)
        if (wort[i] == u'-' && (wort[i - 1].isLetter() || wort[i - 1].isMark()) && wort[i + 1].isLetter()) {
            teile << wort.mid(ab, i + 1 - ab);
            ab = i + 1;
        }
    teile << wort.mid(ab);
    return teile;
}

// Breaks a text into lines that fit the width: at blanks and after the hyphen of a compound, and a
// word longer than a line at its characters (which `zerteilt` tells: a number or word split over
// two lines is misread) unless `ganzeWoerter` keeps it whole on a line of its own. Widths are added
// up as the line grows, each character measured once: a word of many thousand characters takes no
// longer than its length.
QStringList umbrechen(const QString& text, double breite, const Schrift& s, bool* zerteilt = nullptr, bool ganzeWoerter = false)
{
    const auto passtIn = [&](double e) { return breiteAusEinheiten(e, s) <= nutzbreite(breite) + kToleranz; };
    const double blank = einheiten(u' ', s);
    QStringList aus;
    for (const QString& absatz : tabsAusdehnenJeAbsatz(text, s).split(u'\n')) {
        QString zeile;
        double zeileE = 0;
        bool leer = true;
        for (const QString& ganzesWort : absatz.split(u' ')) {
            bool ersterTeil = true;
            for (const QStringView wort : bindestrichTeile(ganzesWort)) {
                // The part after a hyphen joins its line without a blank.
                const double fuge = ersterTeil ? blank : 0;
                const bool mitBlank = ersterTeil;
                ersterTeil = false;
                const double wortE = wortEinheiten(wort, s);
                const double probeE = leer ? wortE : zeileE + fuge + wortE;
                if (passtIn(probeE)) {
                    if (!leer && mitBlank) zeile += u' ';
                    zeile += wort;
                    zeileE = probeE;
                    leer = false;
                    continue;
                }
                if (!leer) aus << zeile;
                qsizetype ab = 0;      // the start of the word's rest
                double restE = wortE;
                if (!ganzeWoerter && !passtIn(restE)) {
                    Zeichenfolge zeichen(wort);
                    while (!passtIn(restE)) {
                        double e = 0;
                        qsizetype n = ab + zeichen.laenge(ab, s, e);   // a line holds one character at least
                        if (n >= wort.size()) break;
                        if (zerteilt) *zerteilt = true;
                        for (;;) {
                            double mehr = e;
                            const qsizetype naechste = n + zeichen.laenge(n, s, mehr);
                            if (naechste >= wort.size() || !passtIn(mehr)) break;
                            e = mehr;
                            n = naechste;
                        }
                        aus << wort.mid(ab, n - ab).toString();
                        restE -= e;
                        ab = n;
                    }
                }
                zeile = wort.mid(ab).toString();
                zeileE = restE;
                leer = false;
            }
        }
        aus << zeile;
    }
    return aus;
}

// The lines a text takes: wrapped, or as its own line breaks give them.
QStringList textZeilen(const QString& text, double breite, const Schrift& s, bool umbruch, bool* zerteilt = nullptr,
                       bool ganzeWoerter = false)
{
    return umbruch ? umbrechen(text, breite, s, zerteilt, ganzeWoerter) : tabsAusdehnenJeAbsatz(text, s).split(u'\n');
}

// A value printed as a number: sign, digits with their separators, perhaps brackets and a short
// unit ("1.234,56 S", "12,5 %", "80,00 m²"); a date and an account number are such too.
bool zahlGedruckt(const QString& wert)
{
    static const QRegularExpression re(QStringLiteral(R"(^[-+\x{2212}]?\(?[-+]?\d[\d.,']*\)?(?: ?[^\s\d]{1,6})?$)"));
    return re.match(wert).hasMatch();
}

// One line of rich text, its stretches placed.
struct RtfZeile {
    QList<Abschnitt> abschnitte;
    QString text;
    double hoehe = 0;
    Ausrichtung ausrichtung = Ausrichtung::Links;
};

// Breaks rich text into lines of the width; each character keeps the font of its run (bold,
// italic, underline and size; the report gives size and face where the text has none).
QList<RtfZeile> rtfUmbrechen(const rtf::Dokument& dok, double breite, const Schrift& basis)
{
    const double b = nutzbreite(breite);
    QList<RtfZeile> aus;
    struct Zeichen {
        QChar c;
        Schrift s;
        double x = 0, w = 0;
    };
    for (const rtf::Absatz& absatz : dok.absaetze) {
        QList<Zeichen> alle;
        for (const rtf::Lauf& l : absatz.laeufe) {
            Schrift s = basis;
            if (l.format.groesse > 0) s.groesse = l.format.groesse;
            s.fett = basis.fett || l.format.fett;
            s.kursiv = basis.kursiv || l.format.kursiv;
            s.unterstrichen = basis.unterstrichen || l.format.unterstrichen;
            for (const QChar c : l.text) alle << Zeichen{c, s};
        }
        const Ausrichtung a = absatz.ausrichtung == rtf::Ausrichtung::Rechts ? Ausrichtung::Rechts
                              : absatz.ausrichtung == rtf::Ausrichtung::Mitte ? Ausrichtung::Mitte
                                                                             : Ausrichtung::Links;
        auto naechsterStopp = [&absatz](double x) {
            for (const int t : absatz.tabstopps)
                if (t / kTwipsProMm > x + kToleranz) return t / kTwipsProMm;
            return (std::floor(x / kStandardTab + kToleranz) + 1) * kStandardTab;
        };
        QList<Zeichen> zeile;
        double x = 0;
        int fertig = 0;   // lines of the paragraph already finished
        auto abschliessen = [&] {
            ++fertig;
            while (!zeile.isEmpty() && zeile.last().c == u' ') zeile.removeLast();
            RtfZeile z;
            z.ausrichtung = a;
            z.hoehe = zeilenhoehe(basis);
            double rechts = 0;
            for (const Zeichen& c : zeile) {
                z.hoehe = qMax(z.hoehe, zeilenhoehe(c.s));
                rechts = qMax(rechts, c.x + c.w);
            }
            const double versatz = a == Ausrichtung::Rechts ? b - rechts : a == Ausrichtung::Mitte ? (b - rechts) / 2 : 0;
            for (int i = 0; i < zeile.size(); ++i) {
                const Zeichen& c = zeile[i];
                z.text += c.c == u'\t' ? QChar(u' ') : c.c;
                if (c.c == u'\t') continue;
                const bool weiter = !z.abschnitte.isEmpty() && i > 0 && zeile[i - 1].c != u'\t' && z.abschnitte.last().schrift == c.s;
                if (weiter) z.abschnitte.last().text += c.c;
                else z.abschnitte << Abschnitt{QString(c.c), c.s, c.x + qMax(0.0, versatz)};
            }
            aus << z;
            zeile.clear();
            x = 0;
        };
        qsizetype i = 0;
        while (i < alle.size()) {
            const QChar c = alle[i].c;
            if (c == QChar(0x2028)) {
                abschliessen();
                ++i;
                continue;
            }
            if (c == u' ') {
                // Blanks at the start of a wrapped line are dropped; those a paragraph starts with stay.
                if (!zeile.isEmpty() || fertig == 0) {
                    Zeichen z = alle[i];
                    z.x = x;
                    z.w = textBreite(QStringLiteral(" "), z.s);
                    x += z.w;
                    zeile << z;
                }
                ++i;
                continue;
            }
            if (c == u'\t') {
                Zeichen z = alle[i];
                z.x = x;
                x = naechsterStopp(x);
                zeile << z;
                ++i;
                continue;
            }
            qsizetype ende = i;
            double w = 0;
            while (ende < alle.size() && alle[ende].c != u' ' && alle[ende].c != u'\t' && alle[ende].c != QChar(0x2028)) {
                w += textBreite(QString(alle[ende].c), alle[ende].s);
                ++ende;
            }
            bool inhalt = false;
            for (const Zeichen& z : zeile) inhalt = inhalt || z.c != u' ';
            if (x + w > b + kToleranz && inhalt) {
                abschliessen();
                continue;   // the word starts the next line
            }
            const auto anfuegen = [&](qsizetype k) {
                Zeichen z = alle[k];
                z.w = textBreite(QString(z.c), z.s);
                z.x = x;
                x += z.w;
                zeile << z;
            };
            if (x + w <= b + kToleranz) {
                for (qsizetype k = i; k < ende; ++k) anfuegen(k);
                i = ende;
                continue;
            }
            // A word wider than the whole line breaks between its graphemes: a letter set apart
            // from its accents or an emoji split in halves prints as other text.
            QString wort;
            wort.reserve(ende - i);
            for (qsizetype k = i; k < ende; ++k) wort += alle[k].c;
            QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, wort);
            for (qsizetype k = i; k < ende;) {
                grenzen.setPosition(k - i);
                qsizetype bis = i + grenzen.toNextBoundary();
                if (bis <= k) bis = k + 1;
                double breite = 0;
                for (qsizetype m = k; m < bis; ++m) breite += textBreite(QString(alle[m].c), alle[m].s);
                if (x + breite > b + kToleranz && !zeile.isEmpty()) abschliessen();
                for (; k < bis; ++k) anfuegen(k);
            }
            i = ende;
        }
        abschliessen();
    }
    return aus;
}

// The placeholder a template consists of, when it is nothing else.
std::optional<Platzhalter> einzigerPlatzhalter(const QString& vorlage)
{
    std::optional<Platzhalter> einziger;
    int teile = 0;
    vorlageDurchlaufen(vorlage.trimmed(), [&teile](const QString&) { ++teile; }, [&](const Platzhalter& p) {
        ++teile;
        einziger = p;
    });
    if (teile != 1) return std::nullopt;
    return einziger;
}

const QRegularExpression& summenMuster()
{
    static const QRegularExpression re(QStringLiteral("^(Summe|Gruppensumme)\\((.+)\\)$"));
    return re;
}

}  // namespace

Setzer::Setzer(ReportDefinition def, Nachschlagen werte)
    : m_def(std::move(def))
    , m_werte(std::move(werte))
{
    m_dok.format = m_def.format;
    m_dok.titel = m_def.beschreibung;
    m_kopfhoehe = m_def.tabelle.kopfhoehe;
    if (m_def.art == LL_PROJECT_LIST) {
        Schrift fett = m_def.tabelle.schrift;
        fett.fett = true;
        for (const Spalte& s : m_def.tabelle.spalten) {
            m_dok.tabellenKopf << s.titel;
            const qsizetype zeilen = umbrechen(s.titel, s.breite, fett).size();
            m_kopfhoehe = qMax(m_kopfhoehe, m_def.tabelle.kopfhoehe + (zeilen - 1) * zeilenhoehe(fett));
        }
    }
    // The names that sums run over.
    QStringList vorlagen{m_def.tabelle.gruppenfuss};
    for (const Objekt& o : m_def.tabellenfuss.objekte) vorlagen << o.inhalt;
    for (const Objekt& o : m_def.seitenfuss.objekte) vorlagen << o.inhalt;
    for (const QString& v : vorlagen)
        vorlageDurchlaufen(v, {}, [this](const Platzhalter& p) {
            const auto m = summenMuster().match(p.name);
            if (m.hasMatch()) m_summen.insert(m.captured(2).trimmed(), vb::Currency());
        });
    for (const Objekt& o : m_def.seitenfuss.objekte)
        vorlageDurchlaufen(o.inhalt, {}, [this](const Platzhalter& p) { m_fussSummiert = m_fussSummiert || summenMuster().match(p.name).hasMatch(); });
}

QString Setzer::wertText(const QString& name, const QString& format) const
{
    if (name == u"Seite") return QString::number(m_seitenNr);
    if (name == u"Seiten") return kSeitenMarke;
    const auto m = summenMuster().match(name);
    if (m.hasMatch()) {
        const auto& tafel = m.captured(1) == u"Summe" ? m_summen : m_gruppensummen;
        return vb::Format(QVariant::fromValue(tafel.value(m.captured(2).trimmed())), format.isEmpty() ? kSummenFormat : format);
    }
    const auto w = m_werte(name);
    return w ? darstellen(*w, format) : QString();
}

QString Setzer::ausfuellen(const QString& vorlage) const
{
    QString aus;
    // A placeholder may name another one inside it: {Text{Stufe}} is the value of the name that
    // "Text" followed by the value of Stufe gives.
    vorlageDurchlaufen(vorlage, [&aus](const QString& text) { aus += text; }, [&](const Platzhalter& p) {
        aus += wertText(p.name.contains(u'{') ? ausfuellen(p.name).trimmed() : p.name, p.format);
    });
    aus.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return aus;
}

bool Setzer::ziffernfeld(const QString& vorlage) const
{
    bool ziffern = false, text = false;
    vorlageDurchlaufen(vorlage, {}, [&](const Platzhalter& p) {
        if (text) return;
        const QString name = p.name.contains(u'{') ? ausfuellen(p.name).trimmed() : p.name;
        const QString wert = name == u"Seiten" ? QStringLiteral("99") : wertText(name, p.format).trimmed();
        if (wert.isEmpty()) return;
        if (zahlGedruckt(wert)) ziffern = true;
        else text = true;
    });
    return ziffern && !text;
}

QStringList Setzer::feldZeilen(const QString& text, const QString& vorlage, double breite, const Schrift& s, bool umbruch,
                               bool* zerteilt, int hoechstensZeilen) const
{
    bool geteilt = false;
    const QStringList zeilen = textZeilen(text, breite, s, umbruch, &geteilt);
    const bool zuViele = hoechstensZeilen >= 0 && zeilen.size() > qMax(1, hoechstensZeilen);
    if (umbruch && zeilen.size() > 1 && ziffernfeld(vorlage)) {
        // A figure keeps its sign, side and unit on its line ("1.234,56" over "S" reads as another
        // value), and a field whose lines its room cannot hold loses none of them: set unwrapped,
        // the lines are made smaller instead.
        if (zuViele || zahlGedruckt(text.trimmed())) return textZeilen(text, breite, s, false);
        return textZeilen(text, breite, s, true, nullptr, true);
    }
    if (zerteilt) *zerteilt = geteilt;
    return zeilen;
}

double Setzer::textSetzen(const QRectF& r, const QString& text, const QString& vorlage, const Schrift& s, Ausrichtung a,
                          bool umbruch, int hoechstensZeilen, bool ganz)
{
    bool zerteilt = false;
    QStringList zeilen = feldZeilen(text, vorlage, r.width(), s, umbruch, &zerteilt, hoechstensZeilen);
    std::optional<bool> ziffern;
    const double h = zeilenhoehe(s);
    if (hoechstensZeilen >= 0 && zeilen.size() > qMax(1, hoechstensZeilen)) {
        zeilen = zeilen.mid(0, qMax(1, hoechstensZeilen));
        zeilen.last() += QStringLiteral("…");
        kuerzen(text, zeilen.join(u'\n'));
    } else if (zerteilt) {
        kuerzen(text, zeilen.join(u'\n'));
    }
    for (int i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].isEmpty()) continue;
        Schrift schrift = s;
        if (!passt(zeilen[i], r.width(), s)) {
            // A label's line that keeps to one line, and a line the report keeps whole, is set whole
            // as a figure is: an address cut short may not reach its addressee.
            if (!ziffern) ziffern = ganz || ziffernfeld(vorlage) || (m_def.art == LL_PROJECT_LABEL && !umbruch);
            if (*ziffern) {
                schrift = passendeSchrift(QString(zeilen[i]).replace(kSeitenMarke, QStringLiteral("99")), nutzbreite(r.width()), s);
            } else {
                const QString kurz = gekuerzt(zeilen[i], nutzbreite(r.width()), s);
                kuerzen(zeilen[i], kurz);
                zeilen[i] = kurz;
            }
        }
        Element e;
        e.art = Element::Text;
        e.rechteck = QRectF(r.x(), r.y() + i * h, r.width(), zeilen.size() > 1 ? h : qMax(h, r.height()));
        e.schrift = schrift;
        e.absenkung = oberlaenge(s) - oberlaenge(schrift);
        e.ausrichtung = a;
        e.text = zeilen[i];
        randPruefen(e);
        m_dok.seiten.last().elemente << e;
    }
    return zeilen.size() * h;
}

// A text that reaches past the printable width loses what lies outside it on paper; the document
// records it as it records a cut text.
void Setzer::randPruefen(const Element& e)
{
    const QString text = QString(e.text).replace(kSeitenMarke, QStringLiteral("99"));
    const double breite = textBreite(text, e.schrift);
    const QRectF innen = e.rechteck.adjusted(kRand / 2, 0, -kRand / 2, 0);
    const double links = e.ausrichtung == Ausrichtung::Rechts  ? innen.right() - breite
                         : e.ausrichtung == Ausrichtung::Mitte ? innen.center().x() - breite / 2
                                                               : innen.left();
    const double randLinks = m_def.randLinks, randRechts = m_def.format.width() - m_def.randRechts;
    if (links >= randLinks - kToleranz && links + breite <= randRechts + kToleranz) return;
    // What the printable width shows: the characters that lie wholly inside it.
    QString gezeigt;
    double x = links;
    for (const QChar c : text) {
        const double w = textBreite(QString(c), e.schrift);
        if (x >= randLinks - kToleranz && x + w <= randRechts + kToleranz) gezeigt += c;
        x += w;
    }
    kuerzen(e.text, gezeigt);
}

double Setzer::rtfSetzen(const QRectF& r, const QString& text, const Schrift& s, bool trocken, int hoechstensZeilen)
{
    QList<RtfZeile> zeilen = rtfUmbrechen(rtf::lesen(text), r.width(), s);
    if (hoechstensZeilen >= 0 && zeilen.size() > qMax(1, hoechstensZeilen)) {
        if (!trocken) {
            QStringList gezeigt;
            for (int i = 0; i < qMax(1, hoechstensZeilen); ++i) gezeigt << zeilen[i].text;
            kuerzen(rtf::klartext(text), gezeigt.join(u'\n'));
        }
        zeilen = zeilen.mid(0, qMax(1, hoechstensZeilen));
    }
    double y = r.y();
    for (const RtfZeile& z : zeilen) {
        if (!trocken && !z.abschnitte.isEmpty()) {
            Element e;
            e.art = Element::Text;
            e.rechteck = QRectF(r.x(), y, r.width(), z.hoehe);
            e.schrift = z.abschnitte.first().schrift;
            e.ausrichtung = z.ausrichtung;
            e.text = z.text;
            e.abschnitte = z.abschnitte;
            m_dok.seiten.last().elemente << e;
        }
        y += z.hoehe;
    }
    return y - r.y();
}

void Setzer::kuerzen(const QString& text, const QString& gezeigt)
{
    m_dok.gekuerzt << Kuerzung{m_seitenNr, text, gezeigt};
}

QString Setzer::rohwert(const QString& vorlage) const
{
    // Rich text reaches the element as it came; any other value as it prints.
    if (const auto p = einzigerPlatzhalter(vorlage)) {
        const QString name = p->name.contains(u'{') ? ausfuellen(p->name).trimmed() : p->name;
        const auto w = m_werte(name);
        if (w && w->typ == LL_RTF) return w->text;
    }
    return ausfuellen(vorlage);
}

double Setzer::bandSetzen(const Band& band, double x, double y, bool wachsen, bool trocken)
{
    const qsizetype n = band.objekte.size();
    QList<QString> texte(n);
    QList<double> mehr(n, 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        const Objekt& o = band.objekte[i];
        if (o.art == Objekt::Text) {
            texte[i] = ausfuellen(o.inhalt);
            if (wachsen) mehr[i] = feldZeilen(texte[i], o.inhalt, o.rechteck.width(), o.schrift, o.umbruch).size() * zeilenhoehe(o.schrift);
        } else if (o.art == Objekt::Rtf) {
            texte[i] = rohwert(o.inhalt);
            if (wachsen) mehr[i] = rtfSetzen(o.rechteck, texte[i], o.schrift, true);
        }
        mehr[i] = qMax(0.0, mehr[i] - o.rechteck.height());
    }
    // What lies below a growing object moves down with it, by the most any object above it grew.
    auto oben = [](const Objekt& o) { return o.art == Objekt::Linie ? qMin(o.linie.y1(), o.linie.y2()) : o.rechteck.top(); };
    auto unten = [](const Objekt& o) { return o.art == Objekt::Linie ? qMax(o.linie.y1(), o.linie.y2()) : o.rechteck.bottom(); };
    QList<qsizetype> folge(n);
    for (qsizetype i = 0; i < n; ++i) folge[i] = i;
    std::stable_sort(folge.begin(), folge.end(), [&](qsizetype a, qsizetype b) { return oben(band.objekte[a]) < oben(band.objekte[b]); });
    QList<double> versatz(n, 0.0);
    double wachstum = 0;
    for (const qsizetype i : folge) {
        for (const qsizetype j : folge) {
            if (j == i || mehr[j] <= 0) continue;
            if (unten(band.objekte[j]) <= oben(band.objekte[i]) + kToleranz) versatz[i] = qMax(versatz[i], versatz[j] + mehr[j]);
        }
        wachstum = qMax(wachstum, versatz[i] + mehr[i]);
    }
    if (trocken) return wachstum;
    // A frame around growing objects grows with them.
    QList<double> rahmenMehr(n, 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        const Objekt& r = band.objekte[i];
        if (r.art != Objekt::Rahmen) continue;
        for (qsizetype j = 0; j < n; ++j)
            if (mehr[j] > 0 && oben(band.objekte[j]) >= r.rechteck.top() - kToleranz && unten(band.objekte[j]) <= r.rechteck.bottom() + kToleranz)
                rahmenMehr[i] = qMax(rahmenMehr[i], versatz[j] + mehr[j] - versatz[i]);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const Objekt& o = band.objekte[i];
        const double dy = y + versatz[i];
        // A band that keeps its height keeps each text to the lines its rectangle holds.
        const int zeilen = wachsen ? -1 : int(std::floor((o.rechteck.height() + 0.5) / zeilenhoehe(o.schrift)));
        Element e;
        e.staerke = o.staerke;
        switch (o.art) {
        case Objekt::Text:
            textSetzen(o.rechteck.translated(x, dy), texte[i], o.inhalt, o.schrift, o.ausrichtung, o.umbruch, zeilen, o.ganz);
            continue;
        case Objekt::Rtf:
            rtfSetzen(o.rechteck.translated(x, dy), texte[i], o.schrift, false, zeilen);
            continue;
        case Objekt::Linie:
            e.art = Element::Linie;
            e.linie = o.linie.translated(x, dy);
            break;
        case Objekt::Rahmen:
            e.art = Element::Rahmen;
            e.rechteck = o.rechteck.translated(x, dy).adjusted(0, 0, 0, rahmenMehr[i]);
            break;
        case Objekt::Bild: {
            e.art = Element::Bild;
            e.rechteck = o.rechteck.translated(x, dy);
            const auto p = einzigerPlatzhalter(o.inhalt);
            const auto w = p ? m_werte(p->name) : std::nullopt;
            if (w && w->typ == LL_DRAWING_HBITMAP) e.bild = w->text.toInt();
            else e.text = ausfuellen(o.inhalt);
            break;
        }
        }
        m_dok.seiten.last().elemente << e;
    }
    return wachstum;
}

void Setzer::tabellenkopf()
{
    const Tabelle& t = m_def.tabelle;
    if (t.spalten.isEmpty()) return;
    Schrift fett = t.schrift;
    fett.fett = true;
    double x = m_def.randLinks;
    for (const Spalte& s : t.spalten) {
        // A title wider than its column takes a second line; the head grows for it.
        textSetzen(QRectF(x, m_y, s.breite, t.kopfhoehe - 1), s.titel, QString(), fett, s.ausrichtung, true);
        x += s.breite;
    }
    Element linie;
    linie.art = Element::Linie;
    linie.linie = QLineF(m_def.randLinks, m_y + m_kopfhoehe - 0.5, x, m_y + m_kopfhoehe - 0.5);
    m_dok.seiten.last().elemente << linie;
    m_y += m_kopfhoehe;
}

void Setzer::seiteOeffnen()
{
    ++m_seitenNr;
    m_dok.seiten << Seite();
    m_offen = true;
    m_zeilenVorseite = m_zeilenAufSeite;
    m_zeilenAufSeite = 0;
    m_etikett = 0;
    m_y = m_def.randOben;
    m_unten = m_def.format.height() - m_def.randUnten - m_def.seitenfuss.hoehe;
    if (m_def.art == LL_PROJECT_LABEL) return;
    // A page foot whose text wraps rises by its further lines: the page's rows end above it.
    m_fussMehr = bandSetzen(m_def.seitenfuss, m_def.randLinks, m_unten, true, true);
    m_unten -= m_fussMehr;
    if (m_def.art == LL_PROJECT_LIST) {
        // The head is drawn with the values of the page's first row: fields in it then show that row.
        m_kopfY = m_y;
        m_kopfOffen = true;
        m_kopfVermessen = false;
        m_ohneTabellenkopf = false;
        m_y += kopfband().hoehe + (m_def.tabelle.spalten.isEmpty() ? 0 : m_kopfhoehe);
        return;
    }
    m_y += kopfband().hoehe + bandSetzen(kopfband(), m_def.randLinks, m_y);
}

const Band& Setzer::kopfband() const
{
    return m_seitenNr == 1 && !m_def.briefkopf.objekte.isEmpty() ? m_def.briefkopf : m_def.seitenkopf;
}

void Setzer::kopfVermessen()
{
    // The head's texts may need more room with the values of the page's first row.
    if (!m_kopfOffen || m_kopfVermessen) return;
    m_kopfVermessen = true;
    m_y += bandSetzen(kopfband(), m_def.randLinks, m_kopfY, true, true);
}

void Setzer::kopfSetzen()
{
    if (!m_kopfOffen) return;
    kopfVermessen();
    m_kopfOffen = false;
    const double y = m_y;
    m_y = m_kopfY;
    m_y += kopfband().hoehe + bandSetzen(kopfband(), m_def.randLinks, m_y);
    if (!m_ohneTabellenkopf) tabellenkopf();
    m_y = y;
}

void Setzer::seiteSchliessen()
{
    if (!m_offen) return;
    kopfSetzen();
    // What would run into the page foot or off the page is cut as well.
    for (const Element& e : m_dok.seiten.last().elemente)
        if (e.art == Element::Text && e.rechteck.top() + zeilenhoehe(e.schrift) > m_unten + 0.5 && m_def.art != LL_PROJECT_LABEL)
            kuerzen(e.text, QString());
    if (m_def.art != LL_PROJECT_LABEL) {
        // A foot whose values now need more lines than the page kept for it keeps to its room.
        const bool wachsen = bandSetzen(m_def.seitenfuss, m_def.randLinks, m_unten, true, true) <= m_fussMehr + 1e-9;
        bandSetzen(m_def.seitenfuss, m_def.randLinks, m_unten, wachsen);
    }
    m_offen = false;
}

int Setzer::seite()
{
    seiteSchliessen();
    seiteOeffnen();
    return 0;
}

int Setzer::zeile()
{
    if (!m_offen) seiteOeffnen();
    kopfVermessen();
    const Tabelle& t = m_def.tabelle;
    std::optional<QString> gruppe;
    if (!t.gruppe.isEmpty()) gruppe = wertText(t.gruppe, QString());
    const bool wechsel = gruppe && gruppe != m_gruppe;
    // A cell that may wrap takes the lines it needs; the row grows with the tallest.
    QStringList zellen;
    double hoehe = t.zeilenhoehe;
    for (const Spalte& s : t.spalten) {
        zellen << ausfuellen(s.inhalt);
        if (s.umbruch)
            hoehe = qMax(hoehe, t.zeilenhoehe + (feldZeilen(zellen.last(), s.inhalt, s.breite, t.schrift, true).size() - 1) * zeilenhoehe(t.schrift));
    }
    double noetig = hoehe;
    if (wechsel && m_gruppe && !t.gruppenfuss.isEmpty()) noetig += t.zeilenhoehe;
    if (wechsel && !t.gruppenkopf.isEmpty()) noetig += t.zeilenhoehe + 1;
    if (noetig > verfuegbar() + 1e-9 && !frischeSeite()) return LL_WRN_REPEAT_DATA;
    kopfSetzen();
    Zeilenlage lage;
    lage.seite = m_dok.seiten.size() - 1;
    lage.von = m_dok.seiten.last().elemente.size();
    lage.kuerzungVon = m_dok.gekuerzt.size();
    lage.oben = m_y;
    Schrift fett = t.schrift;
    fett.fett = true;
    if (wechsel) {
        if (m_gruppe && !t.gruppenfuss.isEmpty()) {
            textSetzen(QRectF(m_def.randLinks, m_y, m_def.innenBreite(), t.zeilenhoehe), ausfuellen(t.gruppenfuss), t.gruppenfuss,
                       fett, t.gruppenfussAusrichtung);
            m_y += t.zeilenhoehe;
        }
        m_gruppensummen.clear();
        m_gruppe = gruppe;
        if (!t.gruppenkopf.isEmpty()) {
            m_y += 1;
            textSetzen(QRectF(m_def.randLinks, m_y, m_def.innenBreite(), t.zeilenhoehe), ausfuellen(t.gruppenkopf), t.gruppenkopf,
                       fett, Ausrichtung::Links);
            m_y += t.zeilenhoehe;
        }
    }
    double x = m_def.randLinks;
    for (int i = 0; i < t.spalten.size(); ++i) {
        const Spalte& s = t.spalten[i];
        textSetzen(QRectF(x, m_y, s.breite, t.zeilenhoehe), zellen[i], s.inhalt, t.schrift, s.ausrichtung, s.umbruch);
        x += s.breite;
    }
    m_y += hoehe;
    lage.bis = m_dok.seiten.last().elemente.size();
    lage.kuerzungBis = m_dok.gekuerzt.size();
    lage.hoehe = m_y - lage.oben;
    m_vorletzteZeile = std::exchange(m_letzteZeile, lage);
    ++m_zeilenAufSeite;
    ++m_zeilen;
    for (auto it = m_summen.begin(); it != m_summen.end(); ++it) {
        const auto w = m_werte(it.key());
        if (!w) continue;
        const vb::Currency betrag = summand(w->text);
        *it = *it + betrag;
        m_gruppensummen[it.key()] = m_gruppensummen.value(it.key()) + betrag;
    }
    zeileMerken();
    return 0;
}

void Setzer::zeileMerken()
{
    QList<Zelle> zeile;
    auto zelle = [this](const QString& vorlage) {
        Zelle z;
        z.text = ausfuellen(vorlage);
        const auto p = einzigerPlatzhalter(vorlage);
        const auto w = p ? m_werte(p->name) : std::nullopt;
        if (w && w->typ == LL_NUMERIC) z.zahl = alsZahl(w->text);
        if (w && w->typ == LL_DATE_OLE)
            if (const auto d = alsDatum(w->text)) z.datum = d->date();
        if (p) z.format = p->format;
        return z;
    };
    if (m_def.art == LL_PROJECT_LIST) {
        for (const Spalte& s : m_def.tabelle.spalten) zeile << zelle(s.inhalt);
    } else {
        const Band& b = m_def.art == LL_PROJECT_CARD ? m_def.karte : m_def.etikett;
        for (const Objekt& o : b.objekte)
            if (o.art == Objekt::Text || o.art == Objekt::Rtf) zeile << zelle(o.inhalt);
    }
    m_dok.tabelle << zeile;
}

void Setzer::summenzeileMerken()
{
    // The sums of the footer under the columns they add up, for the exports that carry the table.
    QList<Zelle> zeile;
    bool summe = false;
    for (const Spalte& s : m_def.tabelle.spalten) {
        Zelle z;
        const auto p = einzigerPlatzhalter(s.inhalt);
        if (p && m_summen.contains(p->name)) {
            const double wert = m_summen.value(p->name).toDouble();
            z.zahl = wert;
            z.format = p->format.isEmpty() ? kSummenFormat : p->format;
            z.text = vb::Format(wert, z.format);
            summe = true;
        }
        zeile << z;
    }
    if (!summe) return;
    if (!zeile.first().zahl) zeile.first().text = QStringLiteral("Summe");
    m_dok.summenzeile = zeile;
}

int Setzer::tabellenende()
{
    if (!m_offen) seiteOeffnen();
    kopfVermessen();
    const Tabelle& t = m_def.tabelle;
    // A page that holds only the table's end, its rows all on the pages before, has no column
    // heads over nothing.
    if (m_kopfOffen && !m_ohneTabellenkopf && frischeSeite() && m_zeilen > 0 && !t.spalten.isEmpty()) {
        m_ohneTabellenkopf = true;
        m_y -= m_kopfhoehe;
    }
    const bool fuss = m_gruppe && !t.gruppenfuss.isEmpty();
    const double noetig =
        (fuss ? t.zeilenhoehe : 0) + m_def.tabellenfuss.hoehe + bandSetzen(m_def.tabellenfuss, m_def.randLinks, m_y, true, true);
    if (noetig > verfuegbar() + 1e-9 && !frischeSeite()) return LL_WRN_REPEAT_DATA;
    vorletzteZeileHolen(noetig);
    kopfSetzen();
    if (fuss) {
        Schrift fett = t.schrift;
        fett.fett = true;
        textSetzen(QRectF(m_def.randLinks, m_y, m_def.innenBreite(), t.zeilenhoehe), ausfuellen(t.gruppenfuss), t.gruppenfuss, fett,
                   t.gruppenfussAusrichtung);
        m_y += t.zeilenhoehe;
    }
    m_gruppe.reset();
    m_y += m_def.tabellenfuss.hoehe + bandSetzen(m_def.tabellenfuss, m_def.randLinks, m_y);
    ++m_zeilenAufSeite;
    if (m_def.art == LL_PROJECT_LIST) summenzeileMerken();
    return 0;
}

void Setzer::vorletzteZeileHolen(double noetig)
{
    // Only the table's last row stands on this page, under its heads, and the page before keeps
    // rows of its own when this row's neighbour leaves it.
    if (!m_letzteZeile || !m_vorletzteZeile || m_zeilenAufSeite != 1 || m_zeilenVorseite < 2) return;
    // The page before has printed its foot: a total there counts the row, which must then stay.
    if (m_fussSummiert) return;
    const Zeilenlage letzte = *m_letzteZeile, vor = *m_vorletzteZeile;
    if (letzte.seite != m_dok.seiten.size() - 1 || vor.seite != letzte.seite - 1) return;
    if (noetig + vor.hoehe > verfuegbar() + 1e-9) return;
    const auto verschieben = [](Element& e, double dy) {
        e.rechteck.translate(0, dy);
        e.linie.translate(0, dy);
    };
    QList<Element>& dort = m_dok.seiten[vor.seite].elemente;
    QList<Element> zug = dort.mid(vor.von, vor.bis - vor.von);
    dort.remove(vor.von, vor.bis - vor.von);
    QList<Element>& hier = m_dok.seiten.last().elemente;
    for (qsizetype i = letzte.von; i < letzte.bis; ++i) verschieben(hier[i], vor.hoehe);
    for (Element& e : zug) verschieben(e, letzte.oben - vor.oben);
    hier.insert(letzte.von, zug.size(), Element());
    std::copy(zug.cbegin(), zug.cend(), hier.begin() + letzte.von);
    for (qsizetype k = vor.kuerzungVon; k < vor.kuerzungBis; ++k) m_dok.gekuerzt[k].seite = m_seitenNr;
    m_y += vor.hoehe;
    ++m_zeilenAufSeite;
    m_vorletzteZeile.reset();
}

int Setzer::datensatz()
{
    if (m_def.art == LL_PROJECT_LABEL) {
        const Etiketten& e = m_def.etiketten;
        if (!m_offen || m_etikett >= e.spalten * e.zeilen) {
            seiteSchliessen();
            seiteOeffnen();
        }
        const double x = m_def.randLinks + (m_etikett % e.spalten) * (e.breite + e.abstandX);
        const double y = m_def.randOben + (m_etikett / e.spalten) * (e.hoehe + e.abstandY);
        bandSetzen(m_def.etikett, x, y, false);
        ++m_etikett;
    } else {
        seiteSchliessen();
        seiteOeffnen();
        m_y += bandSetzen(m_def.karte, m_def.randLinks, m_y);
    }
    zeileMerken();
    return 0;
}

Dokument Setzer::abschliessen()
{
    seiteSchliessen();
    const QString anzahl = QString::number(m_dok.seiten.size());
    for (Seite& s : m_dok.seiten)
        for (Element& e : s.elemente) e.text.replace(kSeitenMarke, anzahl);
    return m_dok;
}

}  // namespace druck

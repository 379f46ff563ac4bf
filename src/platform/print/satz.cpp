#include "platform/print/satz.h"

#include <QRegularExpression>

#include "platform/print/typen.h"
#include "platform/vb/format.h"

namespace druck {

namespace {

const QString kSummenFormat = QStringLiteral("#,##0.00");

// Height of one text line in mm for a font size in points.
double zeilenhoehe(const Schrift& s)
{
    return s.groesse * 0.3528 * 1.25;
}

// Breaks a text into lines that fit the width, judged by an average character width, so the layout
// does not depend on the fonts of the machine.
QStringList umbrechen(const QString& text, double breite, const Schrift& s)
{
    const int zeichen = qMax(1, int(breite / (s.groesse * 0.19)));
    QStringList aus;
    for (const QString& absatz : text.split(u'\n')) {
        QString zeile;
        for (const QString& wort : absatz.split(u' ')) {
            if (!zeile.isEmpty() && zeile.size() + 1 + wort.size() > zeichen) {
                aus << zeile;
                zeile.clear();
            }
            zeile += (zeile.isEmpty() ? QString() : QStringLiteral(" ")) + wort;
        }
        aus << zeile;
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
    if (m_def.art == LL_PROJECT_LIST)
        for (const Spalte& s : m_def.tabelle.spalten) m_dok.tabellenKopf << s.titel;
    // The names that sums run over.
    QStringList vorlagen{m_def.tabelle.gruppenfuss};
    for (const Objekt& o : m_def.tabellenfuss.objekte) vorlagen << o.inhalt;
    for (const Objekt& o : m_def.seitenfuss.objekte) vorlagen << o.inhalt;
    for (const QString& v : vorlagen)
        vorlageDurchlaufen(v, {}, [this](const Platzhalter& p) {
            const auto m = summenMuster().match(p.name);
            if (m.hasMatch()) m_summen.insert(m.captured(2).trimmed(), vb::Currency());
        });
}

QString Setzer::wertText(const QString& name, const QString& format) const
{
    if (name == u"Seite") return QString::number(m_seitenNr);
    if (name == u"Seiten") return kSeitenMarke;
    const auto m = summenMuster().match(name);
    if (m.hasMatch()) {
        const auto& tafel = m.captured(1) == u"Summe" ? m_summen : m_gruppensummen;
        return vb::Format(tafel.value(m.captured(2).trimmed()).toDouble(), format.isEmpty() ? kSummenFormat : format);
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

void Setzer::textSetzen(const QRectF& r, const QString& text, const Schrift& s, Ausrichtung a, bool umbruch)
{
    const QStringList zeilen = umbruch ? umbrechen(text, r.width(), s) : text.split(u'\n');
    const double h = zeilenhoehe(s);
    for (int i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].isEmpty()) continue;
        Element e;
        e.art = Element::Text;
        e.rechteck = QRectF(r.x(), r.y() + i * h, r.width(), zeilen.size() > 1 ? h : qMax(h, r.height()));
        e.schrift = s;
        e.ausrichtung = a;
        e.text = zeilen[i];
        m_dok.seiten.last().elemente << e;
    }
}

void Setzer::bandSetzen(const Band& band, double x, double y)
{
    for (const Objekt& o : band.objekte) {
        Element e;
        e.staerke = o.staerke;
        switch (o.art) {
        case Objekt::Text:
            textSetzen(o.rechteck.translated(x, y), ausfuellen(o.inhalt), o.schrift, o.ausrichtung, o.umbruch);
            continue;
        case Objekt::Linie:
            e.art = Element::Linie;
            e.linie = o.linie.translated(x, y);
            break;
        case Objekt::Rahmen:
            e.art = Element::Rahmen;
            e.rechteck = o.rechteck.translated(x, y);
            break;
        case Objekt::Bild: {
            e.art = Element::Bild;
            e.rechteck = o.rechteck.translated(x, y);
            const auto p = einzigerPlatzhalter(o.inhalt);
            const auto w = p ? m_werte(p->name) : std::nullopt;
            if (w && w->typ == LL_DRAWING_HBITMAP) e.bild = w->text.toInt();
            else e.text = ausfuellen(o.inhalt);
            break;
        }
        }
        m_dok.seiten.last().elemente << e;
    }
}

void Setzer::tabellenkopf()
{
    const Tabelle& t = m_def.tabelle;
    if (t.spalten.isEmpty()) return;
    Schrift fett = t.schrift;
    fett.fett = true;
    double x = m_def.randLinks;
    for (const Spalte& s : t.spalten) {
        textSetzen(QRectF(x, m_y, s.breite, t.kopfhoehe - 1), s.titel, fett, s.ausrichtung);
        x += s.breite;
    }
    Element linie;
    linie.art = Element::Linie;
    linie.linie = QLineF(m_def.randLinks, m_y + t.kopfhoehe - 0.5, x, m_y + t.kopfhoehe - 0.5);
    m_dok.seiten.last().elemente << linie;
    m_y += t.kopfhoehe;
}

void Setzer::seiteOeffnen()
{
    ++m_seitenNr;
    m_dok.seiten << Seite();
    m_offen = true;
    m_zeilenAufSeite = 0;
    m_etikett = 0;
    m_y = m_def.randOben;
    m_unten = m_def.format.height() - m_def.randUnten - m_def.seitenfuss.hoehe;
    if (m_def.art == LL_PROJECT_LABEL) return;
    if (m_def.art == LL_PROJECT_LIST) {
        // The head is drawn with the values of the page's first row: fields in it then show that row.
        m_kopfY = m_y;
        m_kopfOffen = true;
        m_y += m_def.seitenkopf.hoehe + (m_def.tabelle.spalten.isEmpty() ? 0 : m_def.tabelle.kopfhoehe);
        return;
    }
    bandSetzen(m_def.seitenkopf, m_def.randLinks, m_y);
    m_y += m_def.seitenkopf.hoehe;
}

void Setzer::kopfSetzen()
{
    if (!m_kopfOffen) return;
    m_kopfOffen = false;
    const double y = m_y;
    m_y = m_kopfY;
    bandSetzen(m_def.seitenkopf, m_def.randLinks, m_y);
    m_y += m_def.seitenkopf.hoehe;
    tabellenkopf();
    m_y = y;
}

void Setzer::seiteSchliessen()
{
    if (!m_offen) return;
    kopfSetzen();
    if (m_def.art != LL_PROJECT_LABEL) bandSetzen(m_def.seitenfuss, m_def.randLinks, m_unten);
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
    const Tabelle& t = m_def.tabelle;
    std::optional<QString> gruppe;
    if (!t.gruppe.isEmpty()) gruppe = wertText(t.gruppe, QString());
    const bool wechsel = gruppe && gruppe != m_gruppe;
    double noetig = t.zeilenhoehe;
    if (wechsel && m_gruppe && !t.gruppenfuss.isEmpty()) noetig += t.zeilenhoehe;
    if (wechsel && !t.gruppenkopf.isEmpty()) noetig += t.zeilenhoehe + 1;
    if (noetig > verfuegbar() + 1e-9 && !frischeSeite()) return LL_WRN_REPEAT_DATA;
    kopfSetzen();
    Schrift fett = t.schrift;
    fett.fett = true;
    if (wechsel) {
        if (m_gruppe && !t.gruppenfuss.isEmpty()) {
            textSetzen(QRectF(m_def.randLinks, m_y, m_def.innenBreite(), t.zeilenhoehe), ausfuellen(t.gruppenfuss), fett,
                       t.gruppenfussAusrichtung);
            m_y += t.zeilenhoehe;
        }
        m_gruppensummen.clear();
        m_gruppe = gruppe;
        if (!t.gruppenkopf.isEmpty()) {
            m_y += 1;
            textSetzen(QRectF(m_def.randLinks, m_y, m_def.innenBreite(), t.zeilenhoehe), ausfuellen(t.gruppenkopf), fett,
                       Ausrichtung::Links);
            m_y += t.zeilenhoehe;
        }
    }
    double x = m_def.randLinks;
    for (const Spalte& s : t.spalten) {
        textSetzen(QRectF(x, m_y, s.breite, t.zeilenhoehe), ausfuellen(s.inhalt), t.schrift, s.ausrichtung);
        x += s.breite;
    }
    m_y += t.zeilenhoehe;
    ++m_zeilenAufSeite;
    for (auto it = m_summen.begin(); it != m_summen.end(); ++it) {
        const auto w = m_werte(it.key());
        const auto betrag = w ? alsBetrag(w->text) : std::nullopt;
        if (!betrag) continue;
        *it = *it + *betrag;
        m_gruppensummen[it.key()] = m_gruppensummen.value(it.key()) + *betrag;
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
            if (o.art == Objekt::Text) zeile << zelle(o.inhalt);
    }
    m_dok.tabelle << zeile;
}

int Setzer::tabellenende()
{
    if (!m_offen) seiteOeffnen();
    const Tabelle& t = m_def.tabelle;
    const bool fuss = m_gruppe && !t.gruppenfuss.isEmpty();
    const double noetig = (fuss ? t.zeilenhoehe : 0) + m_def.tabellenfuss.hoehe;
    if (noetig > verfuegbar() + 1e-9 && !frischeSeite()) return LL_WRN_REPEAT_DATA;
    kopfSetzen();
    if (fuss) {
        Schrift fett = t.schrift;
        fett.fett = true;
        textSetzen(QRectF(m_def.randLinks, m_y, m_def.innenBreite(), t.zeilenhoehe), ausfuellen(t.gruppenfuss), fett,
                   t.gruppenfussAusrichtung);
        m_y += t.zeilenhoehe;
    }
    m_gruppe.reset();
    bandSetzen(m_def.tabellenfuss, m_def.randLinks, m_y);
    m_y += m_def.tabellenfuss.hoehe;
    ++m_zeilenAufSeite;
    return 0;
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
        bandSetzen(m_def.etikett, x, y);
        ++m_etikett;
    } else {
        seiteSchliessen();
        seiteOeffnen();
        bandSetzen(m_def.karte, m_def.randLinks, m_y);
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

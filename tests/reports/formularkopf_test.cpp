// The client's form texts hold 255 characters each: the heading line over every report, the sender
// line over a letter's address and the footer line under every page. Every shipped report file that
// prints one prints one of that length whole: it wraps, and what lies below it moves down, over
// nothing and off no page.
#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/print/reportdatei.h"
#include "platform/print/satz.h"
#include "platform/print/schriftmass.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "support/pfade.h"

namespace {

// As long as the fields hold, of words and compounds.
QString langerKopf()
{
    return QStringLiteral("Wohnungseigentümergemeinschaft Schwarzenberger-Hohenzollern-Straße 117–119, vertreten durch die "
                          "Hausverwaltungsgesellschaft Brandenburg-Kleinmachnow mbH & Co. KG, Geschäftsführer Dr. Maximilian "
                          "Freiherr von Wartensleben, Registergericht Potsdam HRB 471108");
}

QString langerFuss()
{
    return QStringLiteral("Hausverwaltungsgesellschaft Brandenburg-Kleinmachnow mbH & Co. KG · Friedrich-Ebert-Straße 88 · "
                          "34119 Kassel · Tel. 0561 7654320 · Fax 0561 7654321 · Geschäftsführer Dr. Maximilian Freiherr "
                          "von Wartensleben · Registergericht Potsdam HRB 471108 · USt-Id DE");
}

QString langerAbsender()
{
    return QStringLiteral("Hausverwaltungsgesellschaft Brandenburg-Kleinmachnow mbH & Co. KG, vertreten durch Dr. Maximilian "
                          "Freiherr von Wartensleben, Friedrich-Ebert-Straße 88, Hinterhaus, Aufgang B, "
                          "34119 Kassel-Wilhelmshöhe, Postfach 10 20 30, 34021 Kassel, Deutschland, Europa.");
}

bool druecktFeld(const druck::ReportDefinition& def, const QString& feld)
{
    for (const QString& n : def.benutzteNamen())
        if (n.endsWith(feld, Qt::CaseInsensitive)) return true;
    return false;
}

// The page's span from top to bottom of an element.
std::pair<double, double> senkrecht(const druck::Element& e)
{
    if (e.art == druck::Element::Linie) return {qMin(e.linie.y1(), e.linie.y2()), qMax(e.linie.y1(), e.linie.y2())};
    return {e.rechteck.top(), e.rechteck.bottom()};
}

std::pair<double, double> waagerecht(const druck::Element& e)
{
    if (e.art == druck::Element::Linie) return {qMin(e.linie.x1(), e.linie.x2()), qMax(e.linie.x1(), e.linie.x2())};
    return {e.rechteck.left(), e.rechteck.right()};
}

// An address as wide as its five fields hold: fifty capitals a line.
const QStringList kAnschrift = {QStringLiteral("WOHNUNGSEIGENTÜMERGEMEINSCHAFT SCHWARZENBERGER-HOH"),
                                QStringLiteral("C/O HAUSVERWALTUNGSGESELLSCHAFT BRANDENBURG MBH &."),
                                QStringLiteral("SCHWARZENBERGER-HOHENZOLLERN-STRASSE 117-119, HH B"),
                                QStringLiteral("35390 GIESSEN-KLEINLINDEN-ALLENDORF AN DER LAHN OT"),
                                QStringLiteral("BUNDESREPUBLIK DEUTSCHLAND / FEDERAL REPUBLIC GERM")};

// The address line a name stands for: Adresse1 to Adresse5 of the person or the client.
std::optional<int> anschriftZeile(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("(^|\\.)Adresse([1-5])$"));
    const auto m = re.match(name);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(2).toInt() - 1;
}

// The font sizes the report file sets the field in.
QList<double> groessen(const druck::ReportDefinition& def, const QString& feld)
{
    QList<double> aus;
    for (const druck::Band* b : {&def.seitenkopf, &def.briefkopf, &def.seitenfuss, &def.tabellenfuss, &def.karte, &def.etikett})
        for (const druck::Objekt& o : b->objekte)
            if (o.inhalt.contains(feld, Qt::CaseInsensitive)) aus << o.schrift.groesse;
    return aus;
}

}  // namespace

TEST(Formularkopf, EveryLayoutPrintsTheClientsFormTextsAsLongAsTheirFieldsWhole)
{
    const struct {
        QString feld;
        QString wert;
    } faelle[] = {
        {QStringLiteral("FormularKopfzeile"), langerKopf()},
        {QStringLiteral("FormularFusszeile"), langerFuss()},
        {QStringLiteral("FormularAdresszeile"), langerAbsender()},
    };
    const QDir ordner(testpfade::quelle(u"/data/Reports"));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.feld.toStdString());
        ASSERT_EQ(f.wert.size(), 255);
        int geprueft = 0;
        for (const QString& datei : ordner.entryList(QDir::Files, QDir::Name)) {
            SCOPED_TRACE(datei.toStdString());
            const auto def = druck::reportDateiLesen(ordner.filePath(datei));
            ASSERT_TRUE(def);
            // A label keeps its size: what it cannot hold is its layout's choice.
            if (!druecktFeld(*def, f.feld) || def->art == druck::LL_PROJECT_LABEL) continue;
            ++geprueft;
            // One layout's faults end only its own check.
            [&] {
                druck::Setzer s(*def, [&f](const QString& name) -> std::optional<druck::Wert> {
                    if (name.endsWith(f.feld, Qt::CaseInsensitive)) return druck::Wert{f.wert, druck::LL_TEXT};
                    return std::nullopt;
                });
                if (def->art == druck::LL_PROJECT_LIST) {
                    s.seite();
                    while (s.zeile() == druck::LL_WRN_REPEAT_DATA) s.seite();
                    while (s.tabellenende() == druck::LL_WRN_REPEAT_DATA) s.seite();
                } else {
                    s.datensatz();
                }
                const druck::Dokument dok = s.abschliessen();
                // Nothing cut, nothing pushed into the page foot.
                for (const druck::Kuerzung& k : dok.gekuerzt) ADD_FAILURE() << k.text.toStdString() << " → " << k.gezeigt.toStdString();
                // The field's lines in order give it whole, inside the page's margins.
                const QList<double> g = groessen(*def, f.feld);
                QList<druck::Element> zeilen, andere;
                for (const druck::Element& e : dok.seiten.value(0).elemente) {
                    if (e.art == druck::Element::Text && g.contains(e.schrift.groesse) && e.text.size() > 1 && f.wert.contains(e.text)) zeilen << e;
                    else if (e.art != druck::Element::Rahmen) andere << e;
                }
                ASSERT_GT(zeilen.size(), 1);
                // A field printed twice (the client's card) gives each of its prints whole.
                QMap<std::pair<double, double>, QStringList> texte;
                for (const druck::Element& e : zeilen) {
                    texte[{e.rechteck.left(), e.schrift.groesse}] << e.text;
                    EXPECT_GE(e.rechteck.top(), def->randOben - 1e-6) << e.text.toStdString();
                    EXPECT_LE(e.rechteck.bottom(), def->format.height() - def->randUnten + 1e-6) << e.text.toStdString();
                }
                for (const QStringList& t : texte) EXPECT_EQ(t.join(u' ').remove(u' '), QString(f.wert).remove(u' '));
                // Nothing else of the page lies on it.
                for (const druck::Element& z : zeilen)
                    for (const druck::Element& e : andere) {
                        const auto [oben, unten] = senkrecht(e);
                        const auto [links, rechts] = waagerecht(e);
                        const bool ueber = oben < z.rechteck.bottom() - 1e-6 && unten > z.rechteck.top() + 1e-6 && links < z.rechteck.right() - 1e-6
                                           && rechts > z.rechteck.left() + 1e-6;
                        EXPECT_FALSE(ueber) << "\"" << e.text.toStdString() << "\" auf \"" << z.text.toStdString() << "\"";
                    }
            }();
        }
        EXPECT_GT(geprueft, f.feld == u"FormularAdresszeile" ? 8 : 40);
    }
}

// Every shipped report file that prints an address prints one as wide as its fields hold whole: a
// line of its own stays one line, in a smaller size where it must, inside its room and the page's
// margins; an address joined into one text wraps. A letter whose address is cut may not arrive.
TEST(Formularkopf, EveryLayoutPrintsAnAddressAsWideAsItsFieldsWhole)
{
    for (const QString& z : kAnschrift) ASSERT_EQ(z.size(), 50);
    const QDir ordner(testpfade::quelle(u"/data/Reports"));
    int geprueft = 0;
    for (const QString& datei : ordner.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(datei.toStdString());
        const auto def = druck::reportDateiLesen(ordner.filePath(datei));
        ASSERT_TRUE(def);
        bool anschrift = false;
        for (const QString& n : def->benutzteNamen()) anschrift = anschrift || anschriftZeile(n).has_value();
        if (!anschrift) continue;
        ++geprueft;
        druck::Setzer s(*def, [](const QString& name) -> std::optional<druck::Wert> {
            if (const auto i = anschriftZeile(name)) return druck::Wert{kAnschrift[*i], druck::LL_TEXT};
            return std::nullopt;
        });
        if (def->art == druck::LL_PROJECT_LIST) {
            s.seite();
            while (s.zeile() == druck::LL_WRN_REPEAT_DATA) s.seite();
            while (s.tabellenende() == druck::LL_WRN_REPEAT_DATA) s.seite();
        } else {
            s.datensatz();
        }
        const druck::Dokument dok = s.abschliessen();
        for (const druck::Kuerzung& k : dok.gekuerzt) ADD_FAILURE() << k.text.toStdString() << " → " << k.gezeigt.toStdString();
        // A line printed on its own is one element, the whole line, inside its room and the page.
        for (const druck::Element& e : dok.seiten.value(0).elemente) {
            if (e.art != druck::Element::Text || !kAnschrift.contains(e.text)) continue;
            EXPECT_LE(druck::textBreite(e.text, e.schrift), e.rechteck.width() - 1 + 1e-6) << e.text.toStdString();
            EXPECT_GE(e.rechteck.left(), def->randLinks - 1e-6);
            EXPECT_LE(e.rechteck.right(), def->format.width() - def->randRechts + 1e-6);
        }
    }
    EXPECT_GT(geprueft, 15);
}

// The template labels hold a booking text as long as its field, of words and of wide capitals,
// whole inside each label, over nothing else of it.
TEST(Formularkopf, TheTemplateLabelHoldsABookingTextAsLongAsItsFieldWhole)
{
    const auto def = druck::reportDateiLesen(testpfade::quelle(u"/data/Reports/Vorl1.LBL"));
    ASSERT_TRUE(def);
    for (const QString& text : {QStringLiteral("Rechnung Nr. 2026-0815 der Firma Schwarzenberger-Hohenzollern Haustechnik GmbH, Wartung Heizung 3/26"),
                                QStringLiteral("WARTUNGSVERTRAG HEIZUNGSANLAGE UND WARMWASSERBEREITUNG GEMAESS ANGEBOT 2026-0815 VOM 15.01.2026 ABS.")}) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(text.size(), 100);
        const QHash<QString, druck::Wert> werte = {
            {QStringLiteral("Buchungsvorlagen.Nr"), {QStringLiteral("12"), druck::LL_NUMERIC}},
            {QStringLiteral("Buchungsvorlagen.Buchungstext"), {text, druck::LL_TEXT}},
            {QStringLiteral("Buchungsvorlagen.Ausgangskonto"), {QStringLiteral("4110"), druck::LL_TEXT}},
            {QStringLiteral("Buchungsvorlagen.Gegenkonto"), {QStringLiteral("1200"), druck::LL_TEXT}},
            {QStringLiteral("Buchungsvorlagen.UStKonto"), {QStringLiteral("1576"), druck::LL_TEXT}},
            {QStringLiteral("Buchungsvorlagen.Brutto"), {QStringLiteral("1234567,89"), druck::LL_NUMERIC}},
        };
        druck::Setzer s(*def, [&werte](const QString& name) -> std::optional<druck::Wert> {
            if (!werte.contains(name)) return std::nullopt;
            return werte.value(name);
        });
        s.datensatz();
        const druck::Dokument dok = s.abschliessen();
        for (const druck::Kuerzung& k : dok.gekuerzt) ADD_FAILURE() << k.text.toStdString() << " → " << k.gezeigt.toStdString();
        QList<druck::Element> texte;
        for (const druck::Element& e : dok.seiten.value(0).elemente)
            if (e.art == druck::Element::Text) texte << e;
        for (qsizetype i = 0; i < texte.size(); ++i) {
            const QRectF& r = texte[i].rechteck;
            // Inside the label: the first label's top is the page's top margin.
            EXPECT_GE(r.top(), def->randOben - 1e-6) << texte[i].text.toStdString();
            EXPECT_LE(r.top() + druck::zeilenhoehe(texte[i].schrift), def->randOben + def->etiketten.hoehe + 1e-6) << texte[i].text.toStdString();
            for (qsizetype j = i + 1; j < texte.size(); ++j) {
                const QRectF& o = texte[j].rechteck;
                const bool ueber = r.top() < o.top() + druck::zeilenhoehe(texte[j].schrift) - 1e-6 && o.top() < r.top() + druck::zeilenhoehe(texte[i].schrift) - 1e-6;
                EXPECT_FALSE(ueber) << texte[i].text.toStdString() << " / " << texte[j].text.toStdString();
            }
        }
    }
}

// The further pages of a statement name its person and flat in their head: a name as long as its
// field beside the flat's name stands there whole on one line, within the page and clear of the page
// number beside it, and a flat's name as long as its field too, in a smaller size where it must.
TEST(Formularkopf, AStatementsFurtherPagesNameAPersonAsLongAsTheFieldWhole)
{
    const QString name = QStringLiteral("Bergmann-Wüstenhöfer von Schönebeck, Klaus-Günther");
    ASSERT_EQ(name.size(), 50);
    const QDir ordner(testpfade::quelle(u"/data/Reports"));
    int geprueft = 0;
    for (const QString& datei : ordner.entryList(QDir::Files, QDir::Name)) {
        const auto def = druck::reportDateiLesen(ordner.filePath(datei));
        ASSERT_TRUE(def);
        bool nennt = false;
        for (const druck::Objekt& o : def->seitenkopf.objekte) nennt = nennt || o.inhalt.contains(QStringLiteral("{Personenkonten.Suchname}"));
        if (!nennt || def->art != druck::LL_PROJECT_LIST) continue;
        ++geprueft;
        for (const QString& wohnung : {QStringLiteral("WE 01 Erdgeschoss links"), kAnschrift[2]}) {
            SCOPED_TRACE((datei + u' ' + wohnung).toStdString());
            druck::Setzer s(*def, [&](const QString& feld) -> std::optional<druck::Wert> {
                if (feld == u"Personenkonten.Suchname") return druck::Wert{name, druck::LL_TEXT};
                if (feld == u"Wohnung.Suchname") return druck::Wert{wohnung, druck::LL_TEXT};
                if (feld == u"Abrechnung.Seite") return druck::Wert{QStringLiteral("12"), druck::LL_NUMERIC};
                return std::nullopt;
            });
            s.seite();
            while (s.aktuelleSeite() < 2)
                if (s.zeile() == druck::LL_WRN_REPEAT_DATA) s.seite();
            while (s.tabellenende() == druck::LL_WRN_REPEAT_DATA) s.seite();
            const druck::Dokument dok = s.abschliessen();
            for (const druck::Kuerzung& k : dok.gekuerzt) ADD_FAILURE() << k.text.toStdString() << " → " << k.gezeigt.toStdString();
            ASSERT_GE(dok.seiten.size(), 2);
            const druck::Element* kopf = nullptr;
            const druck::Element* seite = nullptr;
            for (const druck::Element& e : dok.seiten[1].elemente) {
                if (e.art != druck::Element::Text) continue;
                if (e.text.contains(name)) kopf = &e;
                if (e.text == u"Seite 12") seite = &e;
            }
            ASSERT_TRUE(kopf && seite);
            EXPECT_EQ(kopf->text, name + QStringLiteral(" - ") + wohnung);
            const double rechts = kopf->rechteck.left() + druck::textBreite(kopf->text, kopf->schrift);
            EXPECT_LE(rechts, kopf->rechteck.right() + 1e-6);
            EXPECT_LE(rechts, def->format.width() - def->randRechts + 1e-6);
            EXPECT_LE(rechts, seite->rechteck.right() - druck::textBreite(seite->text, seite->schrift) + 1e-6);
        }
    }
    EXPECT_EQ(geprueft, 4);
}

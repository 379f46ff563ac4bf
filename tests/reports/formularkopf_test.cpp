// The client's heading line holds 255 characters. Every shipped report file that prints it prints
// one of that length whole: it wraps, and what lies below it moves down, over nothing.
#include <QDir>
#include <gtest/gtest.h>

#include "platform/print/reportdatei.h"
#include "platform/print/satz.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"

namespace {

// As long as the field holds, of words and compounds.
QString langerKopf()
{
    return QStringLiteral("Wohnungseigentümergemeinschaft Schwarzenberger-Hohenzollern-Straße 117–119, vertreten durch die "
                          "Hausverwaltungsgesellschaft Brandenburg-Kleinmachnow mbH & Co. KG, Geschäftsführer Dr. Maximilian "
                          "Freiherr von Wartensleben, Registergericht Potsdam HRB 471108");
}

bool druecktKopf(const druck::ReportDefinition& def)
{
    for (const QString& n : def.benutzteNamen())
        if (n.endsWith(QStringLiteral("FormularKopfzeile"), Qt::CaseInsensitive)) return true;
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

}  // namespace

TEST(Formularkopf, EveryLayoutPrintsAHeadingAsLongAsItsFieldWhole)
{
    const QString kopf = langerKopf();
    ASSERT_EQ(kopf.size(), 255);
    const QDir ordner(QStringLiteral(TORVALA_SOURCE_DIR "/data/Reports"));
    int geprueft = 0;
    for (const QString& datei : ordner.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(datei.toStdString());
        const auto def = druck::reportDateiLesen(ordner.filePath(datei));
        ASSERT_TRUE(def);
        if (!druecktKopf(*def)) continue;
        ++geprueft;
        druck::Setzer s(*def, [&kopf](const QString& name) -> std::optional<druck::Wert> {
            if (name.endsWith(QStringLiteral("FormularKopfzeile"), Qt::CaseInsensitive)) return druck::Wert{kopf, druck::LL_TEXT};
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
        // The heading's lines in order give it whole.
        QList<druck::Element> zeilen, andere;
        for (const druck::Element& e : dok.seiten.value(0).elemente) {
            // The heading is the page's only text of 12 points and more that is part of it.
            if (e.art == druck::Element::Text && e.schrift.groesse >= 12 && kopf.contains(e.text)) zeilen << e;
            else if (e.art != druck::Element::Rahmen) andere << e;
        }
        ASSERT_GT(zeilen.size(), 1) << druck::dokumentText(dok).toStdString();
        QStringList texte;
        for (const druck::Element& e : zeilen) texte << e.text;
        EXPECT_EQ(texte.join(u' ').remove(u' '), QString(kopf).remove(u' '));
        // Nothing else of the page lies on it.
        for (const druck::Element& z : zeilen)
            for (const druck::Element& e : andere) {
                const auto [oben, unten] = senkrecht(e);
                const auto [links, rechts] = waagerecht(e);
                const bool ueber = oben < z.rechteck.bottom() - 1e-6 && unten > z.rechteck.top() + 1e-6 && links < z.rechteck.right() - 1e-6
                                   && rechts > z.rechteck.left() + 1e-6;
                EXPECT_FALSE(ueber) << "\"" << e.text.toStdString() << "\" auf \"" << z.text.toStdString() << "\"";
            }
    }
    EXPECT_GT(geprueft, 40);
}

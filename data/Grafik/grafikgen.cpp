// Draws the program's icon set at build time: every key as <key>16.ICO and <key>32.ICO, and
// the two sort pictures of the grid headings. One style for all: a rounded tile in the colour
// of the command's group with a white pictogram.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

using Zeichnen = std::function<void(QPainter&)>;   // on a 64 × 64 canvas

// Tile colours named by the table in main. The blue of the small plus in designer repeats the
// kBlau value as a literal, so changing kBlau here leaves that plus as it is.
const QColor kBlau(0x2b, 0x6c, 0xb0), kGruen(0x2e, 0x8b, 0x57), kOrange(0xd9, 0x7a, 0x1c), kRot(0xc0, 0x39, 0x2b),
    kGrau(0x5d, 0x6d, 0x7e), kViolett(0x7d, 0x4e, 0xa8), kPetrol(0x1a, 0x7f, 0x8e);

QPen stift(double breite = 5) { return QPen(Qt::white, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void dokument(QPainter& p)
{
    p.setPen(stift(4));
    // The painter arrives from kachel with the tile's gradient as its brush and no pen, so an
    // outlined pictogram has to set both, or its closed shapes would be filled with the gradient.
    p.setBrush(Qt::NoBrush);
    QPainterPath d;
    d.moveTo(18, 10); d.lineTo(38, 10); d.lineTo(48, 20); d.lineTo(48, 54); d.lineTo(18, 54); d.closeSubpath();
    p.drawPath(d);
    for (int y : {28, 36, 44}) p.drawLine(25, y, 41, y);
}
void haus(QPainter& p)
{
    p.setPen(stift());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(10, 32), QPointF(32, 12), QPointF(54, 32)}));
    p.drawRect(QRectF(18, 30, 28, 22));
    p.drawRect(QRectF(28, 38, 8, 14));
}
void person(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 22), 9, 9);
    QPainterPath k;
    // Both control points lie at y 34, but the curve only rises to y 39 in its middle ((54 + 3·34
    // + 3·34 + 54) / 8). That leaves 8 units below the head, which ends at y 31, and so a gap of 2
    // pixels at size 16.
    k.moveTo(14, 54); k.cubicTo(14, 34, 50, 34, 50, 54); k.closeSubpath();
    p.drawPath(k);
}
void buch(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(12, 14, 40, 36));
    p.drawLine(32, 14, 32, 50);
    for (int y : {24, 32, 40}) {
        p.drawLine(17, y, 27, y);
        p.drawLine(37, y, 47, y);
    }
}
void balken(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The bars share the base line y 52, so top and height change together: 34 + 18, 22 + 30, 12 +
    // 40.
    p.drawRect(QRectF(12, 34, 9, 18));
    p.drawRect(QRectF(27, 22, 9, 30));
    p.drawRect(QRectF(42, 12, 9, 40));
}
void liste(QPainter& p)
{
    p.setPen(stift(5));
    for (int y : {18, 32, 46}) {
        p.drawPoint(14, y);
        p.drawLine(23, y, 50, y);
    }
}
void zahnrad(QPainter& p)
{
    p.setPen(stift(7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 10, 10);
    for (int i = 0; i < 8; ++i) {
        // Saving and restoring makes each turn start from the upright canvas; otherwise shifts and
        // angles would add up from tooth to tooth. With the 7 wide pen a tooth begins at radius
        // 11.5 and the ring ends at 13.5, so the two merge.
        p.save();
        p.translate(32, 32);
        p.rotate(i * 45);
        p.drawLine(0, 15, 0, 20);
        p.restore();
    }
}
void diskette(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(12, 12, 40, 40));
    p.drawRect(QRectF(21, 12, 20, 13));
    p.drawRect(QRectF(19, 34, 26, 18));
}
// Draws an arrow to the right around the canvas centre and turns it by `winkel` degrees. As y
// grows downwards, positive angles turn clockwise: 0 is right, 90 down, 180 left, -90 up. The
// turned coordinates stay on the painter, so anything drawn after it would be turned too.
void pfeil(QPainter& p, double winkel)
{
    p.translate(32, 32);
    p.rotate(winkel);
    p.setPen(stift(6));
    p.drawLine(-16, 0, 16, 0);
    p.drawPolyline(QPolygonF({QPointF(4, -12), QPointF(16, 0), QPointF(4, 12)}));
}
void fragezeichen(QPainter& p)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel size counts canvas units here, which keeps the glyph independent of the screen's
    // resolution. If the named family is not installed, Qt substitutes another font and the
    // picture changes with the build machine.
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("?"));
}
void buchstaben(QPainter& p, const QString& t)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Three or more characters need the smaller size to fit the tile: "BWA" gets 20, while "Aa",
    // "+1" and "Σ" get 30.
    f.setPixelSize(t.size() > 2 ? 20 : 30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, t);
}
void tuer(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(16, 10, 22, 44));
    p.drawLine(38, 32, 54, 32);
    p.drawPolyline(QPolygonF({QPointF(47, 25), QPointF(54, 32), QPointF(47, 39)}));
}
// `art` chooses the arrangement: 0 overlapping, 1 one above the other, any other value side by
// side. With no brush set, the overlapping frames show through one another.
void fenster(QPainter& p, int art)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    if (art == 0) {
        p.drawRect(QRectF(10, 10, 28, 24));
        p.drawRect(QRectF(18, 20, 28, 24));
        p.drawRect(QRectF(26, 30, 28, 24));
    } else if (art == 1) {
        p.drawRect(QRectF(12, 10, 40, 20));
        p.drawRect(QRectF(12, 34, 40, 20));
    } else {
        p.drawRect(QRectF(10, 12, 20, 40));
        p.drawRect(QRectF(34, 12, 20, 40));
    }
}
void lupe(QPainter& p)
{
    p.setPen(stift(6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(27, 27), 13, 13);
    // The handle starts about 14.1 units from the lens centre, inside the ring's stroke of 10 to
    // 16, so no gap opens between them.
    p.drawLine(37, 37, 52, 52);
}
void drucker(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(20, 10, 24, 14));
    p.drawRect(QRectF(10, 24, 44, 20));
    p.drawRect(QRectF(20, 38, 24, 16));
}
void kreuz(QPainter& p)
{
    p.setPen(stift(7));
    p.drawLine(18, 18, 46, 46);
    p.drawLine(46, 18, 18, 46);
}
void plus(QPainter& p)
{
    p.setPen(stift(7));
    p.drawLine(32, 14, 32, 50);
    p.drawLine(14, 32, 50, 32);
}
void haken(QPainter& p)
{
    p.setPen(stift(7));
    p.drawPolyline(QPolygonF({QPointF(14, 33), QPointF(27, 46), QPointF(50, 18)}));
}
void brief(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(10, 16, 44, 32));
    p.drawPolyline(QPolygonF({QPointF(10, 16), QPointF(32, 34), QPointF(54, 16)}));
}
void schloss(QPainter& p)
{
    p.setPen(stift(5));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, counted anticlockwise from three o'clock, so this is
    // the upper half of the ellipse. It ends at y 23, where the two straight sides take over down
    // to the body at y 30.
    p.drawArc(QRectF(20, 10, 24, 26), 0, 180 * 16);
    p.drawLine(20, 23, 20, 30);
    p.drawLine(44, 23, 44, 30);
    // The brush turns white only now, so that the body is solid while the shackle stays an
    // outline.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 30, 36, 24));
}
void ordner(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    QPainterPath o;
    o.moveTo(10, 18); o.lineTo(26, 18); o.lineTo(30, 24); o.lineTo(54, 24); o.lineTo(54, 50); o.lineTo(10, 50);
    o.closeSubpath();
    p.drawPath(o);
}
void werkzeug(QPainter& p)
{
    p.setPen(stift(7));
    p.drawLine(18, 46, 40, 24);
    p.setBrush(Qt::NoBrush);
    p.setPen(stift(5));
    // The arc runs from -60 over 270 degrees to 210 and leaves the ring open from 210 to 300. The
    // handle comes in from the lower left, at 225 degrees, through that opening.
    p.drawArc(QRectF(34, 10, 20, 20), -60 * 16, 270 * 16);
}
void kalender(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(12, 14, 40, 38));
    p.drawLine(12, 24, 52, 24);
    p.setPen(stift(5));
    for (int x : {22, 32, 42})
        for (int y : {33, 43}) p.drawPoint(x, y);
}
void tabelle(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(10, 14, 44, 36));
    p.drawLine(10, 26, 54, 26);
    p.drawLine(10, 38, 54, 38);
    p.drawLine(25, 14, 25, 50);
    p.drawLine(40, 14, 40, 50);
}
void zeichenstift(QPainter& p)
{
    p.setPen(stift(4));
    p.setBrush(Qt::NoBrush);
    QPainterPath s;
    s.moveTo(14, 50); s.lineTo(18, 38); s.lineTo(42, 14); s.lineTo(50, 22); s.lineTo(26, 46); s.closeSubpath();
    p.drawPath(s);
    p.drawLine(18, 38, 26, 46);
    p.drawLine(37, 19, 45, 27);
}
void designer(QPainter& p)
{
    tabelle(p);
    p.setPen(Qt::NoPen);
    // The solid disc covers the lower right of the grid, so the table must be drawn first. The
    // plus on it needs a colour of its own, since white would vanish on the disc.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(47, 44), 9, 9);
    p.setPen(QPen(QColor(0x2b, 0x6c, 0xb0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(47, 39), QPointF(47, 49));
    p.drawLine(QPointF(42, 44), QPointF(52, 44));
}

// One icon: `key` is both the start of the file name and the name by which the single pictures in
// main find their drawing. It is a bare pointer, so the text has to outlive the entry, as the
// string literals of the table do.
struct Eintrag {
    const char16_t* key;
    QColor farbe;
    Zeichnen zeichnen;
};

// Paints the tile and its pictogram at 64 × 64 and then shrinks the result, so one set of
// coordinates serves both sizes and the smoothing averages the fine edges. At size 16, one pixel
// stands for 4 × 4 canvas units.
QImage kachel(const Eintrag& e, int groesse)
{
    QImage gross(64, 64, QImage::Format_ARGB32_Premultiplied);
    gross.fill(Qt::transparent);
    {
        QPainter p(&gross);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QLinearGradient g(0, 0, 0, 64);
        g.setColorAt(0, e.farbe.lighter(125));
        g.setColorAt(1, e.farbe.darker(115));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        // Runs last, over the finished tile, and inherits the painter's state: antialiasing on, no
        // pen, gradient brush.
        e.zeichnen(p);
    }
    return gross.scaled(groesse, groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// Drawn directly at its final 9 × 9 size, unlike the tiles. `auf` gives the triangle with its tip
// at the top, otherwise the tip is at the bottom.
QImage sortBild(bool auf)
{
    QImage img(9, 9, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    if (auf) p.drawPolygon(QPolygonF({QPointF(4.5, 1), QPointF(8.5, 8), QPointF(0.5, 8)}));
    else p.drawPolygon(QPolygonF({QPointF(0.5, 1), QPointF(8.5, 1), QPointF(4.5, 8)}));
    return img;
}

} // namespace

// Creates the output folder, writes both sizes of every table entry, then the singly named icons
// and the two sort pictures. A failed write is counted and the rest still goes on. The exit code
// is 2 without a folder argument, 1 if a file could not be written and 0 otherwise.
int main(int argc, char** argv)
{
    // The application object must exist before the pictograms with letters are painted, because
    // Qt's fonts depend on it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: grafikgen <output folder>\n");
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(ziel.path());
    using namespace std::placeholders;
    // These three helpers bind an argument to a drawing function to fit the one-parameter
    // Zeichnen. They capture by value, so the stored functions do not refer to the helpers'
    // parameters.
    const auto text = [](const char16_t* t) { return [s = QString::fromUtf16(t)](QPainter& p) { buchstaben(p, s); }; };
    const auto pf = [](double w) { return [w](QPainter& p) { pfeil(p, w); }; };
    const auto fe = [](int a) { return [a](QPainter& p) { fenster(p, a); }; };
    // Keys must be unique: a second entry with the same key would write over the files of the
    // first.
    const Eintrag eintraege[] = {
        {u"Torvala", kBlau, haus},
        {u"BuchenMaske", kBlau, buch},
        {u"Import", kGrau, pf(90)},
        {u"Export", kGrau, pf(-90)},
        {u"Ende", kRot, tuer},
        {u"Haus", kGruen, haus},
        {u"Konten", kBlau, liste},
        {u"Adressen", kPetrol, person},
        {u"OPVorgang", kPetrol, dokument},
        {u"Vorlagen", kBlau, dokument},
        {u"Mandant", kViolett, person},
        {u"Reparatur", kGrau, werkzeug},
        {u"Optionen", kGrau, zahnrad},
        {u"Datenlaufwerk", kGrau, ordner},
        {u"Sichern", kOrange, diskette},
        {u"Rücksichern", kOrange, pf(180)},
        {u"FensterGestapelt", kGrau, fe(0)},
        {u"FensterUntereinander", kGrau, fe(1)},
        {u"FensterNebeneinander", kGrau, fe(2)},
        {u"Hilfe", kBlau, fragezeichen},
        {u"Direkthilfe", kPetrol, fragezeichen},
        {u"Abrechnung", kGruen, dokument},
        {u"Kontoblatt", kBlau, dokument},
        {u"Journal", kBlau, liste},
        {u"SuSa", kBlau, text(u"Σ")},
        {u"Grafik", kOrange, balken},
        {u"Schrift", kGrau, text(u"Aa")},
        {u"BWA", kOrange, text(u"BWA")},
        {u"ListeKonten", kBlau, liste},
        {u"ListeVorgang", kPetrol, liste},
        {u"ListeWohnung", kGruen, liste},
        {u"ListeVorlagen", kBlau, liste},
        {u"Briefmahnung", kRot, brief},
        {u"Brief", kPetrol, brief},
        {u"Brieftext", kBlau, brief},
        {u"Email", kPetrol, brief},
        {u"Dauerbuchungen", kBlau, kalender},
        {u"Hochzählautomatik", kBlau, text(u"+1")},
        {u"Sicherheit", kViolett, schloss},
        {u"Neu", kGruen, plus},
        {u"Ändern", kBlau, werkzeug},
        {u"Löschen", kRot, kreuz},
        {u"Korrektur", kRot, pf(180)},
        {u"Speichern", kGruen, diskette},
        {u"Abbruch", kRot, kreuz},
        {u"Schließen", kRot, tuer},
        {u"Drucken", kGrau, drucker},
        {u"Suchen", kPetrol, lupe},
        {u"PfeilRechts", kGrau, pf(0)},
        {u"PfeilLinks", kGrau, pf(180)},
        {u"PfeilOben", kGrau, pf(-90)},
        {u"PfeilUnten", kGrau, pf(90)},
        {u"MarkierenEin", kGruen, haken},
        {u"MarkierenAus", kGrau, kreuz},
        {u"OPAufteilung", kPetrol, balken},
        {u"Mahnabgleich", kRot, haken},
        {u"Buchen", kBlau, buch},
        {u"Kalender", kGrau, kalender},
        {u"Generator", kViolett, designer},
        {u"Gestalten", kViolett, zeichenstift},
        {u"Eigentümer", kViolett, person},
        {u"Mieter", kPetrol, person},
        {u"Feuer", kRot, text(u"°C")},
        {u"Verbrauch", kOrange, balken},
        {u"Schlüssel", kGrau, schloss},
        {u"Prüfen", kGruen, haken},
        {u"Wohnung", kPetrol, haus},
        {u"Belegung", kViolett, kalender},
        {u"Kosten", kOrange, text(u"€")},
    };
    int fehler = 0;
    for (const Eintrag& e : eintraege) {
        const QString key = QString::fromUtf16(e.key);
        for (int g : {16, 32}) {
            // The format is passed explicitly, so it does not have to be derived from the file
            // name's suffix.
            QImageWriter w(ziel.filePath(key + QString::number(g) + QStringLiteral(".ICO")), "ico");
            if (!w.write(kachel(e, g))) ++fehler;
        }
    }
    // Pictures the windows load by a plain file name, without a size in it.
    const struct { const char16_t* datei; const char16_t* wie; } einzeln[] = {
        {u"Fehler.ico", u"Abbruch"}, {u"Hand.ico", u"PfeilRechts"},
        {u"Saldoform.ico", u"SuSa"}, {u"Email.ico", u"Email"},
    };
    // `wie` must match a key of the table exactly, for without a match no file is written and no
    // failure counted. Hand.ico, for example, becomes the PfeilRechts tile at 32 pixels.
    for (const auto& e : einzeln)
        for (const Eintrag& vorlage : eintraege)
            if (QString::fromUtf16(vorlage.key) == QString::fromUtf16(e.wie)) {
                QImageWriter w(ziel.filePath(QString::fromUtf16(e.datei)), "ico");
                if (!w.write(kachel(vorlage, 32))) ++fehler;
            }
    if (!sortBild(true).save(ziel.filePath(QStringLiteral("SortAufsteigend.bmp")), "BMP")) ++fehler;
    if (!sortBild(false).save(ziel.filePath(QStringLiteral("SortAbsteigend.bmp")), "BMP")) ++fehler;
    if (fehler) std::fprintf(stderr, "grafikgen: %d files not written\n", fehler);
    return fehler ? 1 : 0;
}

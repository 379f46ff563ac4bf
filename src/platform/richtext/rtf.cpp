/*
 * Turns RTF into paragraphs of runs and writes such paragraphs back as RTF. Reading is one pass
 * over the characters: the loop in Leser::lesen hands backslashes to steuerung, which hands
 * control words to steuerwort, and decoded characters end in text(), which fills the current run.
 * Whatever a group may change lies on a stack of Zustand, copied at "{" and dropped at "}". Bytes
 * from \'xx wait in a buffer, so steps that change the font or the group flush it first. Writing
 * goes the other way and escapes each run on its own.
 */
#include "platform/richtext/rtf.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace rtf {

namespace {

constexpr QChar kZeilenumbruch(0x2028);

// Windows-1252 in 0x80 to 0x9F; 0xA0 to 0xFF are Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Gives the Windows-1252 byte of a character, or -1 if there is none: U+20AC sits at index 0 and
// gives 0x80. Zeros in the table are bytes without a character, and the test on c keeps U+0000
// from matching them. ASCII gives -1 too, so the caller handles it first.
int cp1252Byte(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF) return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252[i] == c && c) return 0x80 + i;
    return -1;
}

QByteArray codepageName(int cp)
{
    switch (cp) {
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1257: return "windows-" + QByteArray::number(cp);
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 65001: return "UTF-8";
    default: return "windows-1252";
    }
}

// 0 means that the charset names no page of its own here, and bytesAusgeben then falls back to the
// document's page.
int codepageVonZeichensatz(int charset)
{
    switch (charset) {
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 186: return 1257;
    default: return 0;
    }
}

// What a group can change and its closing brace undoes. Copying it whole at "{" also hands
// auslassen down, so everything nested in a skipped group is skipped as well.
struct Zustand {
    Zeichenformat format;
    int schrift = -1;        // font number
    double groesse = 0;
    bool auslassen = false;  // the group's text is not part of the document
    bool schrifttabelle = false;
    int uc = 1;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    QList<int> tabstopps;
};

class Leser {
public:
    // Keeps only a reference, so the string must outlive the reader.
    explicit Leser(const QString& text) : t(text) {}

    Dokument lesen()
    {
        stapel << Zustand();
        for (i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c == u'{') {
                // Decoded before the group opens, because a \* right after the brace would
                // otherwise discard bytes that stand in front of it.
                bytesAusgeben();
                stapel << stapel.last();
                stapel.last().schrifttabelle = false;
                if (stapel.size() > 2 && stapel[stapel.size() - 2].schrifttabelle) stapel.last().schrifttabelle = true;
            } else if (c == u'}') {
                // The waiting bytes need the font of the group that is closing, so they are
                // decoded before its state goes. A font name that lacks its final ";" is stored at
                // the brace.
                bytesAusgeben();
                schriftnameAbschliessen();
                if (stapel.size() > 1) stapel.removeLast();
                ueberspringen = 0;
            } else if (c == u'\\') {
                steuerung();
            } else if (c == u'\r' || c == u'\n') {
                continue;
            } else {
                zeichen(c);
            }
        }
        bytesAusgeben();
        // Text after the last \par still becomes a paragraph; a document that ends with \par gains
        // no empty one.
        if (!absatz.laeufe.isEmpty()) absatzAbschliessen();
        if (schriften.contains(standardNr)) dok.standardSchrift = schriften.value(standardNr);
        return dok;
    }

private:
    Zustand& z() { return stapel.last(); }

    void zeichen(QChar c)
    {
        if (ueberspringen > 0) {
            --ueberspringen;
            return;
        }
        bytesAusgeben();
        text(QString(c));
    }

    // In a font table the text builds a name up to ";"; elsewhere it goes into the current run,
    // and a new run starts only when the format differs from the last one. The font's name is
    // looked up now, so a font table must come before the text that uses it.
    void text(const QString& s)
    {
        if (z().auslassen) return;
        if (z().schrifttabelle) {
            schriftname += s;
            if (schriftname.endsWith(u';')) {
                schriftname.chop(1);
                schriftnameAbschliessen();
            }
            return;
        }
        Zeichenformat f = z().format;
        f.schrift = schriften.value(z().schrift < 0 ? standardNr : z().schrift);
        f.groesse = z().groesse;
        if (absatz.laeufe.isEmpty() || !(absatz.laeufe.last().format == f)) absatz.laeufe << Lauf{QString(), f};
        absatz.laeufe.last().text += s;
    }

    // Stores the name under the number of the last \f. In "{\f0 Arial{\* X};}" the inner closing
    // brace stores "Arial", and the ";" after it leaves an empty name, which must not overwrite
    // the stored one.
    void schriftnameAbschliessen()
    {
        if (schriftNr >= 0 && !schriftname.trimmed().isEmpty()) schriften.insert(schriftNr, schriftname.trimmed());
        schriftname.clear();
    }

    // Alignment and tab stops are taken as they stand at the paragraph's end, so \qc may also come
    // after the text. They stay in the state for the next paragraph until \pard.
    void absatzAbschliessen()
    {
        absatz.ausrichtung = z().ausrichtung;
        absatz.tabstopps = z().tabstopps;
        dok.absaetze << absatz;
        absatz = Absatz();
    }

    // Decodes the waiting bytes together, because one character can take several: with code page
    // 65001, \'c3\'a4 is the single letter ä. The current font's page comes before the document's,
    // so this must run before a font change.
    void bytesAusgeben()
    {
        if (bytes.isEmpty()) return;
        const QByteArray b = bytes;
        bytes.clear();
        int cp = codepage;
        if (z().schrift >= 0 && schriftCodepage.value(z().schrift)) cp = schriftCodepage.value(z().schrift);
        auto decoder = QStringDecoder(codepageName(cp).constData());
        text(decoder.isValid() ? decoder.decode(b) : QString::fromLatin1(b));
    }

    // Starts with i on the backslash and must leave it on the last character used, since the loop
    // in lesen adds one.
    void steuerung()
    {
        const QChar n = i + 1 < t.size() ? t[i + 1] : QChar();
        if (n == u'\'') {
            bool ok = false;
            const int wert = t.mid(i + 2, 2).toInt(&ok, 16);
            i += 3;
            if (ueberspringen > 0) {
                --ueberspringen;
                return;
            }
            if (ok) bytes += char(wert);
            return;
        }
        if (!n.isLetter()) {
            ++i;
            if (n == u'*') {
                z().auslassen = true;
                return;
            }
            if (ueberspringen > 0) {
                --ueberspringen;
                return;
            }
            bytesAusgeben();
            // An optional hyphen \- and other symbols match nothing here and give no text. A
            // backslash before CR LF ends just one paragraph, as the loop ignores the LF that
            // follows.
            if (n == u'\\' || n == u'{' || n == u'}') text(QString(n));
            else if (n == u'~') text(QString(QChar(0xA0)));
            else if (n == u'_') text(QStringLiteral("-"));
            else if (n == u'\r' || n == u'\n') absatzEnde();
            else if (n == u'\t') text(QStringLiteral("\t"));
            return;
        }
        // In "\fs24 Text" the word is "fs" and the number 24. The one blank after it belongs to
        // the control word, and i ends on it so that the loop goes on with "T"; a second blank
        // would be text.
        qsizetype j = i + 1;
        while (j < t.size() && t[j].isLetter() && t[j].unicode() < 128) ++j;
        const QString wort = t.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < t.size() && t[k] == u'-') ++k;
        while (k < t.size() && t[k].isDigit()) ++k;
        const QString zahlText = t.mid(j, k - j);
        const bool hatZahl = !zahlText.isEmpty() && zahlText != u"-";
        const int zahl = hatZahl ? zahlText.toInt() : 0;
        if (k < t.size() && t[k] == u' ') ++k;
        i = k - 1;
        if (wort != u"u" && ueberspringen > 0) {
            // A control word in the fallback of \u counts as one of its characters.
            --ueberspringen;
            return;
        }
        steuerwort(wort, hatZahl, zahl);
    }

    void absatzEnde()
    {
        if (z().auslassen || z().schrifttabelle) return;
        absatzAbschliessen();
    }

    void steuerwort(const QString& w, bool hatZahl, int zahl)
    {
        // Destinations whose content is no body text. Of a field only the instruction, fldinst, is
        // listed, so its result is still read.
        static const QHash<QString, int> auslassen{{QStringLiteral("colortbl"), 1}, {QStringLiteral("stylesheet"), 1},
            {QStringLiteral("info"), 1}, {QStringLiteral("pict"), 1}, {QStringLiteral("object"), 1}, {QStringLiteral("header"), 1},
            {QStringLiteral("footer"), 1}, {QStringLiteral("headerl"), 1}, {QStringLiteral("headerr"), 1},
            {QStringLiteral("headerf"), 1}, {QStringLiteral("footerl"), 1}, {QStringLiteral("footerr"), 1},
            {QStringLiteral("footerf"), 1}, {QStringLiteral("listtable"), 1}, {QStringLiteral("listoverridetable"), 1},
            {QStringLiteral("revtbl"), 1}, {QStringLiteral("rsidtbl"), 1}, {QStringLiteral("xmlnstbl"), 1},
            {QStringLiteral("fldinst"), 1}, {QStringLiteral("footnote"), 1}, {QStringLiteral("themedata"), 1},
            {QStringLiteral("colorschememapping"), 1}, {QStringLiteral("latentstyles"), 1}, {QStringLiteral("datastore"), 1},
            {QStringLiteral("generator"), 1}};
        bytesAusgeben();
        const bool an = !hatZahl || zahl != 0;
        if (w == u"fonttbl") {
            z().schrifttabelle = true;
        } else if (auslassen.contains(w)) {
            z().auslassen = true;
        } else if (w == u"ansicpg") {
            codepage = zahl;
        } else if (w == u"deff") {
            standardNr = zahl;
        } else if (w == u"f") {
            if (z().schrifttabelle) {
                schriftnameAbschliessen();
                schriftNr = zahl;
            } else {
                z().schrift = zahl;
            }
        } else if (w == u"fcharset") {
            if (z().schrifttabelle && schriftNr >= 0) schriftCodepage.insert(schriftNr, codepageVonZeichensatz(zahl));
        } else if (w == u"uc") {
            z().uc = zahl;
        } else if (w == u"u") {
            text(QString(QChar(char16_t(zahl < 0 ? zahl + 65536 : zahl))));
            ueberspringen = z().uc;
        } else if (w == u"par" || w == u"sect" || w == u"page" || w == u"row") {
            absatzEnde();
        } else if (w == u"line") {
            text(QString(kZeilenumbruch));
        } else if (w == u"tab" || w == u"cell") {
            // Cells end in a tab and a row ends as a paragraph, so a row with cells a and b is
            // read as a, tab, b, tab.
            text(QStringLiteral("\t"));
        } else if (w == u"emdash") {
            text(QString(QChar(0x2014)));
        } else if (w == u"endash") {
            text(QString(QChar(0x2013)));
        } else if (w == u"bullet") {
            text(QString(QChar(0x2022)));
        } else if (w == u"lquote") {
            text(QString(QChar(0x2018)));
        } else if (w == u"rquote") {
            text(QString(QChar(0x2019)));
        } else if (w == u"ldblquote") {
            text(QString(QChar(0x201C)));
        } else if (w == u"rdblquote") {
            text(QString(QChar(0x201D)));
        } else if (w == u"emspace" || w == u"enspace" || w == u"qmspace") {
            text(QStringLiteral(" "));
        } else if (w == u"plain") {
            z().format = Zeichenformat();
            z().schrift = -1;
            z().groesse = 0;
        } else if (w == u"b") {
            z().format.fett = an;
        } else if (w == u"i") {
            z().format.kursiv = an;
        } else if (w == u"ul" || w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"uldash" || w == u"ulth") {
            z().format.unterstrichen = an;
        } else if (w == u"ulnone") {
            z().format.unterstrichen = false;
        } else if (w == u"fs") {
            // \fs counts half points: 23 gives 11.5.
            z().groesse = hatZahl ? zahl / 2.0 : 0;
        } else if (w == u"pard") {
            z().ausrichtung = Ausrichtung::Links;
            z().tabstopps.clear();
        } else if (w == u"ql") {
            z().ausrichtung = Ausrichtung::Links;
        } else if (w == u"qr") {
            z().ausrichtung = Ausrichtung::Rechts;
        } else if (w == u"qc") {
            z().ausrichtung = Ausrichtung::Mitte;
        } else if (w == u"qj") {
            z().ausrichtung = Ausrichtung::Block;
        } else if (w == u"tx") {
            z().tabstopps << zahl;
        }
    }

    const QString& t;
    qsizetype i = 0;
    QList<Zustand> stapel;
    Dokument dok;
    Absatz absatz;
    QByteArray bytes;
    int codepage = 1252;
    int standardNr = 0;
    int ueberspringen = 0;
    QHash<int, QString> schriften;
    QHash<int, int> schriftCodepage;
    int schriftNr = -1;
    QString schriftname;
};

QString zeichenMaskieren(QChar c)
{
    const char16_t u = c.unicode();
    switch (u) {
    case u'\\': return QStringLiteral("\\\\");
    case u'{': return QStringLiteral("\\{");
    case u'}': return QStringLiteral("\\}");
    case u'\t': return QStringLiteral("\\tab ");
    case u'\n': return QStringLiteral("\\par\r\n");
    case 0x2028: return QStringLiteral("\\line ");
    case 0xA0: return QStringLiteral("\\~");
    default: break;
    }
    if (u < 0x20) return QString();
    if (u < 0x7F) return QString(c);
    const int b = cp1252Byte(u);
    if (b >= 0) return QStringLiteral("\\'%1").arg(b, 2, 16, QChar(u'0'));
    return QStringLiteral("\\u%1?").arg(qint16(u));
}

// A run's text as the reader gives it back: control characters, line feeds and carriage
// returns among them, are characters of the run there, never paragraph ends.
QString laufMaskieren(const QString& text)
{
    QString aus;
    aus.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t') aus += QStringLiteral("\\u%1?").arg(int(c.unicode()));
        else aus += zeichenMaskieren(c);
    }
    return aus;
}

}  // namespace

QString Absatz::text() const
{
    QString s;
    for (const Lauf& l : laeufe) s += l.text;
    return s;
}

QString Dokument::text() const
{
    QStringList zeilen;
    for (const Absatz& a : absaetze) zeilen << a.text();
    return zeilen.join(u'\n');
}

Dokument lesen(const QString& rtf)
{
    if (!rtf.trimmed().startsWith(u"{\\rtf")) {
        Dokument d;
        QString s = rtf;
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (s.isEmpty()) return d;
        for (const QString& zeile : s.split(u'\n')) {
            Absatz a;
            if (!zeile.isEmpty()) a.laeufe << Lauf{zeile, {}};
            d.absaetze << a;
        }
        return d;
    }
    return Leser(rtf).lesen();
}

QString klartext(const QString& rtf)
{
    QString s = lesen(rtf).text();
    s.replace(kZeilenumbruch, u'\n');
    return s;
}

QString maskieren(const QString& text)
{
    QString aus;
    aus.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            // In CR LF only the LF writes \par; a lone CR is treated as a line feed.
            if (i + 1 < text.size() && text[i + 1] == u'\n') continue;
            aus += zeichenMaskieren(QChar(u'\n'));
            continue;
        }
        aus += zeichenMaskieren(text[i]);
    }
    return aus;
}

void platzhalterZusammenhalten(Absatz& absatz)
{
    static const QRegularExpression platzhalter(QStringLiteral("\\[[^\\[\\]\\.\\s]+\\.[^\\[\\]\\r\\n]+\\]"));
    QString text;
    // One format per character of text, so that positions found by the pattern are indexes into
    // this list too.
    QList<Zeichenformat> formate;
    for (const Lauf& l : absatz.laeufe) {
        text += l.text;
        for (qsizetype k = 0; k < l.text.size(); ++k) formate << l.format;
    }
    auto it = platzhalter.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // In "An [A.B]" the match runs from 3 to 8, so characters 4 to 7 take the format of
        // character 3.
        for (qsizetype k = m.capturedStart() + 1; k < m.capturedEnd(); ++k) formate[k] = formate[m.capturedStart()];
    }
    QList<Lauf> neu;
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (neu.isEmpty() || !(neu.last().format == formate[k])) neu << Lauf{QString(), formate[k]};
        neu.last().text += text[k];
    }
    absatz.laeufe = neu;
}

QString schreiben(const Dokument& dok)
{
    // Index 0 is the standard font, matching \deff0 and the runs without a font name.
    QStringList schriften{dok.standardSchrift.isEmpty() ? QStringLiteral("Arial") : dok.standardSchrift};
    for (const Absatz& a : dok.absaetze)
        for (const Lauf& l : a.laeufe)
            if (!l.format.schrift.isEmpty() && !schriften.contains(l.format.schrift)) schriften << l.format.schrift;
    QString aus = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int k = 0; k < schriften.size(); ++k) aus += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(k).arg(laufMaskieren(schriften[k]));
    aus += QStringLiteral("}\r\n\\uc1\r\n");
    // A copy, since merging the placeholders changes the runs. It can only spread fonts already
    // used in the paragraph, so indexOf below finds each name.
    for (Absatz a : dok.absaetze) {
        platzhalterZusammenhalten(a);
        aus += QStringLiteral("\\pard");
        switch (a.ausrichtung) {
        case Ausrichtung::Rechts: aus += QStringLiteral("\\qr"); break;
        case Ausrichtung::Mitte: aus += QStringLiteral("\\qc"); break;
        case Ausrichtung::Block: aus += QStringLiteral("\\qj"); break;
        case Ausrichtung::Links: break;
        }
        for (int tab : a.tabstopps) aus += QStringLiteral("\\tx%1").arg(tab);
        for (const Lauf& l : a.laeufe) {
            const int nr = l.format.schrift.isEmpty() ? 0 : int(schriften.indexOf(l.format.schrift));
            // \plain clears what the previous run set, so only the properties this run has need
            // writing. The blank added before the text ends the last control word and is not read
            // as text.
            aus += QStringLiteral("\\plain\\f%1").arg(nr);
            if (l.format.groesse > 0) aus += QStringLiteral("\\fs%1").arg(qRound(l.format.groesse * 2));
            if (l.format.fett) aus += QStringLiteral("\\b");
            if (l.format.kursiv) aus += QStringLiteral("\\i");
            if (l.format.unterstrichen) aus += QStringLiteral("\\ul");
            aus += u' ' + laufMaskieren(l.text);
        }
        aus += QStringLiteral("\\par\r\n");
    }
    aus += u'}';
    return aus;
}

}  // namespace rtf

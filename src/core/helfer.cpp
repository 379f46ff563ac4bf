/*
 * Splits and replaces text and turns loosely typed values into amounts, date literals and paths.
 * The splitting functions share zerlegen and the replacing ones share ersetzen, so a change there
 * reaches all their public forms. Values that cannot be converted end in a neutral result, such as
 * 0, the empty text or the literal Null, and not in an error for the caller.
 */
#include "core/helfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "core/zahlenformate.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"

namespace {

// `schritt` is how far the search moves on behind a hit and has to match the separator's length.
// With ";" the text "a;;b" gives element 0 as it was, then "a", "" and "b".
void zerlegen(const QString& text, const QString& trenner, Qt::CaseSensitivity fall, qsizetype schritt,
              QStringList& teile)
{
    if (teile.isEmpty()) teile.append(QString());
    // The parts gather in a list of their own, so a `text` that is itself an element of `teile`
    // stays valid until the assignment at the end.
    QStringList ergebnis{teile.first()};
    if (trenner.isEmpty()) {
        ergebnis.append(text);
        teile = ergebnis;
        return;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype p = text.indexOf(trenner, start, fall);
        if (p < 0) {
            ergebnis.append(text.mid(start));
            break;
        }
        ergebnis.append(text.mid(start, p - start));
        start = p + schritt;
    }
    teile = ergebnis;
}

// Blanks only, as the old runtime's Trim: tabs and line breaks stay part of a part.
QString ohneLeerzeichen(const QString& s)
{
    qsizetype a = 0, e = s.size();
    while (a < e && s.at(a) == u' ') ++a;
    while (e > a && s.at(e - 1) == u' ') --e;
    return s.mid(a, e - a);
}

// Returns false when Text is Null or holds no Suchtext (Text untouched).
bool ersetzen(QVariant& text, const QString& such, const QString& ersatz)
{
    if (vb::IsNull(text) || such.isEmpty()) return false;
    QString s;
    try {
        // A value that has no text form is left as it is and counts as not replaced.
        s = vb::CStr(text);
    } catch (const vb::Laufzeitfehler&) {
        return false;
    }
    qsizetype start = 0;
    bool geaendert = false;
    for (;;) {
        const qsizetype p = s.indexOf(such, start, Qt::CaseInsensitive);
        if (p < 0) break;
        s = s.left(p) + ersatz + s.mid(p + such.size());
        // The search goes on behind the inserted text. Replacing "a" by "aa" turns "bab" into
        // "baab" and ends; from the old position it would find its own insertion again and never
        // stop.
        start = p + ersatz.size();
        geaendert = true;
    }
    if (geaendert) text = s;
    return geaendert;
}

} // namespace

void TextZerlegen(QString Text, QString Trenner, QStringList& Teile)
{
    zerlegen(Text, Trenner, Qt::CaseSensitive, Trenner.size(), Teile);
    // Starts at 1, because element 0 belongs to the caller and is not trimmed.
    for (qsizetype i = 1; i < Teile.size(); ++i) Teile[i] = ohneLeerzeichen(Teile[i]);
}

void TextZerlegenText(const QString& Text, const QString& Trenner, QStringList& Teile)
{
    // Only the first character of Trenner counts, which is why the step is 1.
    zerlegen(Text, Trenner.left(1), Qt::CaseInsensitive, 1, Teile);
    for (qsizetype i = 1; i < Teile.size(); ++i) Teile[i] = ohneLeerzeichen(Teile[i]);
}

void Ersetzen(QVariant& Text, const QString& Suchtext, const QString& Ersatz)
{
    ersetzen(Text, Suchtext, Ersatz);
}

void ErsetzenIn(const QString& Suchtext, const QString& Ersatz, QVariant& Text)
{
    ersetzen(Text, Suchtext, Ersatz);
}

QVariant ErsetzenVariant(const QVariant& Text, QString Suchtext, QString Ersatz)
{
    QVariant kopie = Text;
    ersetzen(kopie, Suchtext, Ersatz);
    return kopie;
}

QString TextErsetzen(const QVariant& Text, QString Suchtext, QString Ersatz)
{
    if (vb::IsNull(Text)) return QString();
    QVariant kopie = Text;
    ersetzen(kopie, Suchtext, Ersatz);
    try {
        return vb::CStr(kopie);
    } catch (const vb::Laufzeitfehler&) {
        return QString();
    }
}

QVariant NullZuNull(const QVariant& Wert)
{
    return vb::IsNull(Wert) ? QVariant(int(0)) : Wert;
}

QVariant NullLeerZuNull(const QVariant& Wert)
{
    if (vb::IsNull(Wert)) return QVariant(int(0));
    if (Wert.typeId() == QMetaType::QString && Wert.toString().isEmpty()) return QVariant(int(0));
    return Wert;
}

vb::Currency TextZuBetrag(const QString& Text)
{
    if (ohneLeerzeichen(Text).isEmpty()) return vb::Currency();
    try {
        return vb::CCur(QVariant(Text));
    } catch (const vb::Laufzeitfehler&) {
        return vb::Currency();
    }
}

vb::Currency BetragRunden(const QVariant& Wert)
{
    if (vb::IsNull(Wert)) return vb::Currency();
    try {
        if (!vb::IsNumeric(Wert)) return vb::Currency();
        const QString muster = Zahlenformate(0);
        if (muster.isEmpty()) return vb::CCur(Wert);
        // Rounds by formatting the value and reading the text back, so the number of places
        // follows the client's format. The format's text must stay readable for vb::CCur, or the
        // result is 0.
        return vb::CCur(QVariant(vb::Format(Wert, muster)));
    } catch (const vb::Laufzeitfehler&) {
        return vb::Currency();
    }
}

vb::Currency GanzeEinheitenRunden(vb::Currency Betrag, int Art)
{
    if (Art != 1 && Art != 2) return Betrag;
    // Currency holds ten-thousandths, so after rounding to two places the division by 100 gives
    // exact cents.
    const qint64 cent = vb::runden(Betrag, 2, vb::Rundung::HalbWegVonNull).raw() / 100;
    qint64 ganz = cent / 100;
    const qint64 rest = cent % 100;
    // The division cuts towards zero, so only one sign needs a correction in each direction. Art 1
    // takes 12.01 (1201 cents, rest 1) to 13 and -12.50 to -12; Art 2 takes -12.01 to -13 and
    // 12.50 to 12.
    if (Art == 1 && rest > 0) ++ganz;
    if (Art == 2 && rest < 0) --ganz;
    // The amount comes back as it was passed in, without the rounding to cents: 0.40 with Art 2
    // stays 0.40.
    if (ganz == 0) return Betrag;
    return vb::Currency::fromInt(ganz);
}

QString SQLDatum(const QVariant& Datum)
{
    QDate d;
    vb::weiterBeiFehler([&] {
        // A failed conversion leaves `d` invalid, which the check below turns into Null.
        if (!vb::IsNull(Datum)) d = vb::CDate(Datum).date();
    });
    if (!d.isValid()) return QStringLiteral("Null");
    // Month first, padded with zeros: 5 March 2024 gives #03-05-2024#.
    return QStringLiteral("#%1-%2-%3#")
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString VerzeichnisVon(QString Pfad)
{
    qsizetype p = Pfad.size() - 1;
    while (p >= 0 && Pfad.at(p) != u'\\' && Pfad.at(p) != u'/' && Pfad.at(p) != u':') --p;
    QString ordner = p >= 0 ? Pfad.left(p + 1) : QCoreApplication::applicationDirPath();
    // A path cut at a drive colon still needs a separator: "C:x.dat" gives "C:/".
    if (!ordner.endsWith(u'\\') && !ordner.endsWith(u'/')) ordner += u'/';
    return ordner;
}

bool DateiVorhanden(QString Pfad)
{
    if (Pfad.isEmpty()) return false;
    // The program builds its paths with "\"; this platform's separator is "/".
    const QFileInfo info(QDir::fromNativeSeparators(QString(Pfad).replace(u'\\', u'/')));
    const QString muster = info.fileName();
    // A path that ends in a separator names a folder and has no file name to look for.
    if (muster.isEmpty()) return false;
    if (!muster.contains(u'*') && !muster.contains(u'?')) return info.isFile() && !info.isHidden();
    QDir ordner = info.dir();
    if (!ordner.exists()) return false;
    // Only "*" and "?" are wildcards of the old look-up; every other character stands for itself.
    QString ausdruck;
    for (const QChar c : muster) {
        if (c == u'*')
            ausdruck += QStringLiteral(".*");
        else if (c == u'?')
            ausdruck += u'.';
        else
            ausdruck += QRegularExpression::escape(QString(c));
    }
    QRegularExpression::PatternOptions optionen = QRegularExpression::NoPatternOption;
#ifdef Q_OS_WIN
    optionen |= QRegularExpression::CaseInsensitiveOption;
#endif
    // The pattern has to cover the whole name, so "*.md" does not match "x.mdb".
    const QRegularExpression re(QRegularExpression::anchoredPattern(ausdruck), optionen);
    // Without QDir::Hidden the list leaves out hidden files, in line with the check for names
    // without wildcards. Wildcards work in the file name only, not in the folder part.
    const QStringList namen = ordner.entryList(QDir::Files);
    return std::any_of(namen.begin(), namen.end(), [&](const QString& n) { return re.match(n).hasMatch(); });
}

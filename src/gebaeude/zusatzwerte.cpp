/*
 * Loads, defines, deletes and stores user-defined extra values kept in two tables: Zusatzwerte
 * holds the definitions, ZusatzwerteWohnung the value of one flat for one definition. Changes to
 * stored rows carry back what the window showed, and FelderSchreiben or SatzLoeschen compares it
 * with the row before anything is altered. Typed text is turned into a value by ZusatzwertLesen
 * before ZusatzwertSpeichern takes it. The kind goes along because it picks the value column and
 * is itself part of the comparison.
 */
#include "gebaeude/zusatzwerte.h"

#include <QLocale>

#include "core/bezuege.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/tabledef.h"
#include "platform/db/transaktion.h"
#include "platform/vb/fehler.h"

namespace gebaeude {

namespace {
// Kind U keeps its value in Wert, any other kind in Info. The name goes into the SQL unquoted, so
// it has to stay one of these fixed column names.
QString feld(QChar art) { return art == QLatin1Char('U') ? QStringLiteral("Wert") : QStringLiteral("Info"); }
}

QList<Zusatzwert> Zusatzwerte(db::Database& d, QChar art, int wohnungNr)
{
    QList<Zusatzwert> werte;
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Nr, Bezeichnung FROM Zusatzwerte WHERE Art = %1 ORDER BY Nr").arg(db::sql::literal(QString(art))),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) werte.append({rs.Fields(0).Value().toInt(), rs.Fields(1).Value().toString(), {}});
    rs.Close();
    // Without a flat the definitions go back with Wert still an invalid QVariant, the same state a
    // definition keeps below when the flat has no row for it.
    if (wohnungNr <= 0) return werte;
    for (Zusatzwert& z : werte) {
        db::Recordset w = d.OpenRecordset(QStringLiteral("SELECT %1 FROM ZusatzwerteWohnung WHERE ZusatzwerteNr = %2 AND WohnungNr = %3 "
                                                         "ORDER BY Nr DESC")
                                              .arg(feld(art))
                                              .arg(z.Nr)
                                              .arg(wohnungNr),
                                          db::dbOpenSnapshot);
        if (!w.Eof()) z.Wert = w.Fields(0).Value();
    }
    return werte;
}

int ZusatzwertDefinieren(db::Database& d, int nr, QChar art, const QString& bezeichnung, const QString& gezeigt)
{
    // A new name writes the kind beside it, as it was shown: a definition that has moved to the
    // other kind meanwhile is left as it is.
    if (nr > 0)
        return FelderSchreiben(d, QStringLiteral("Zusatzwerte"), QStringLiteral("Nr"), nr,
                               {qMakePair(QStringLiteral("Bezeichnung"), QVariant(gezeigt)), qMakePair(QStringLiteral("Art"), QVariant(QString(art)))},
                               {qMakePair(QStringLiteral("Bezeichnung"), QVariant(bezeichnung)), qMakePair(QStringLiteral("Art"), QVariant(QString(art)))})
                       == Satzschreiben::geschrieben
                   ? nr
                   : 0;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Zusatzwerte"), db::dbOpenTable);
    rs.AddNew();
    rs.Fields(QStringLiteral("Bezeichnung")).setValue(bezeichnung);
    rs.Fields(QStringLiteral("Art")).setValue(QString(art));
    rs.Update();
    // After Update the record set does not stand on the added row. The bookmark leads there, so
    // that the Nr read next is the one the engine has just given.
    rs.setBookmark(rs.LastModified());
    return rs.Fields(QStringLiteral("Nr")).Value().toInt();
}

Satzschreiben ZusatzwertDefinitionLoeschen(db::Database& d, int nr, QChar art, const QString& gezeigt)
{
    // The callback removes the flats' values that refer to the definition; dbFailOnError turns a
    // refused delete into an error instead of passing over it.
    return SatzLoeschen(d, QStringLiteral("Zusatzwerte"), QStringLiteral("Nr"), nr,
                        {qMakePair(QStringLiteral("Bezeichnung"), QVariant(gezeigt)), qMakePair(QStringLiteral("Art"), QVariant(QString(art)))},
                        [&] { d.Execute(QStringLiteral("DELETE * FROM ZusatzwerteWohnung WHERE ZusatzwerteNr = %1").arg(nr), db::dbFailOnError); });
}

std::optional<QVariant> ZusatzwertLesen(QChar art, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    // Trimming serves only the empty test and the number: a text of another kind keeps its blanks.
    // For kind U " 12,5 " gives 12.5 and "abc" gives nullopt, while blanks alone have already
    // given Null for both kinds.
    if (art != QLatin1Char('U')) return QVariant(text);
    bool ok = false;
    const double zahl = QLocale(QLocale::German).toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return QVariant(zahl);
}

int ZusatztextLaenge(db::Database& d, const QString& tabelle, const QString& feld)
{
    int n = 0;
    // A lookup that fails leaves n at 0, the same answer as for a field that is not dbText, such
    // as a memo.
    vb::weiterBeiFehler([&] {
        const db::Field f = d.TableDefs().Item(tabelle).Fields().Item(feld);
        if (f.Type() == db::dbText) n = f.Size();
    });
    return n;
}

Satzschreiben ZusatzwertSpeichern(db::Database& d, int zusatzwerteNr, int wohnungNr, QChar art, const QString& gezeigteBezeichnung,
                                  const QVariant& gezeigt, const QVariant& wert)
{
    db::Transaktion t;
    // The definition as the window showed it beside the value, and the flat: a value is never
    // written for a definition or a flat deleted meanwhile, nor under a name the user did not see.
    const Satzschreiben definition = FelderSchreiben(d, QStringLiteral("Zusatzwerte"), QStringLiteral("Nr"), zusatzwerteNr,
                                                     {qMakePair(QStringLiteral("Bezeichnung"), QVariant(gezeigteBezeichnung)),
                                                      qMakePair(QStringLiteral("Art"), QVariant(QString(art)))},
                                                     {});
    // The empty list of new values makes the call above a mere check. This return and the next one
    // leave before the commit.
    if (definition != Satzschreiben::geschrieben) return definition;
    if (!BezugVorhanden(d, QStringLiteral("ZusatzwerteWohnung"), QStringLiteral("WohnungNr"), wohnungNr)) return Satzschreiben::fehlt;
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Nr FROM ZusatzwerteWohnung WHERE ZusatzwerteNr = %1 AND WohnungNr = %2 ORDER BY Nr").arg(zusatzwerteNr).arg(wohnungNr),
        db::dbOpenSnapshot);
    // 0 means that flat and definition have no row yet, and decides between changing and
    // inserting.
    const int nr = rs.Eof() ? 0 : rs.Fields(0).Value().toInt();
    rs.Close();
    Satzschreiben s = Satzschreiben::geschrieben;
    if (nr > 0) {
        s = FelderSchreiben(d, QStringLiteral("ZusatzwerteWohnung"), QStringLiteral("Nr"), nr, {qMakePair(feld(art), gezeigt)},
                            {qMakePair(feld(art), wert)});
    } else if (!WieGezeigt(QVariant(), gezeigt)) {
        // The value shown is no longer stored: another workstation took it away.
        s = Satzschreiben::veraltet;
    } else {
        d.Execute(QStringLiteral("INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, %1) VALUES (%2, %3, %4)")
                      .arg(feld(art))
                      .arg(zusatzwerteNr)
                      .arg(wohnungNr)
                      .arg(db::sql::literal(wert)),
                  db::dbFailOnError);
    }
    if (s == Satzschreiben::geschrieben) t.commit();
    return s;
}

} // namespace gebaeude

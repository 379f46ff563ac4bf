#include "reports/reportausgabe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/print/engine.h"
#include "platform/print/typen.h"
#include "platform/print/werte.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"

namespace berichte {

using namespace druck;

namespace {

const QString kUeberschrift = QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\r");

Briefvorlagenfueller& fueller()
{
    static Briefvorlagenfueller f;
    return f;
}

// One column of the main source as handed to the engine.
struct Spalte {
    QString name;
    int typ = 0;        // engine type
    int daoTyp = 0;     // recordset fields
    int index = 0;
    QString format;     // grid columns
    int rasterTyp = 0;
};

int rasterTypcode(int typ)
{
    switch (typ) {
    case 9: return LL_TEXT;
    case 3: case 5: case 6: case 7: case 8: return LL_NUMERIC;
    case 4: return LL_DATE_OLE;
    case 1: return LL_BOOLEAN;
    default: return 0;
    }
}

QString heuteAlsTagesnummer()
{
    return oleTagesnummer(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

QString musterwert(const Spalte& s)
{
    switch (s.typ) {
    case LL_TEXT: return s.name;
    case LL_NUMERIC: return QStringLiteral("12345");
    case LL_DATE_OLE: return heuteAlsTagesnummer();
    default: return QStringLiteral("T");
    }
}

QString rasterwert(const Rasterquelle& g, const Spalte& s, int zeile)
{
    const QVariant w = g.zelle(zeile, s.index);
    switch (s.typ) {
    case LL_NUMERIC: {
        if (vb::IsNull(w) || w.toString().trimmed().isEmpty()) return QStringLiteral("0");
        double z = vb::CDbl(w);
        if (s.format.contains(u'%')) z *= 100;
        return vb::CStr(z);
    }
    case LL_DATE_OLE: {
        const QString t = vb::IsNull(w) ? QString() : vb::CStr(w).trimmed();
        if (t.isEmpty() || !vb::IsDate(w)) return QStringLiteral(" 1E+100");
        return oleTagesnummer(QDateTime(vb::CDate(w).date(), QTime(0, 0)));
    }
    default: return vb::IsNull(w) ? QString() : vb::CStr(w);
    }
}

// Rounds halves to the even number, as the old runtime did.
int prozent(int zeile, int anzahl)
{
    if (anzahl <= 0) return 0;
    return int(std::nearbyint(zeile * 100.0 / anzahl));
}

QString ersetzenOhneGrossKlein(QString text, const QString& alt, const QString& neu)
{
    return text.replace(alt, neu, Qt::CaseInsensitive);
}

// One run of the output; the members are the working values of the Parts' run.
class Lauf {
public:
    Lauf(const db::Recordset& rs, qint32& projektart, bool nurMarkierte, const QList<QByteArray>& bookmarks, bool& design,
         QString& reportdatei, qint32& ausgabeziel, const ReportVariablen& variablen, qint16& kopien, QObject* aufruf,
         const Rasterquelle* grid, const QString& sortFolge)
        : m_rsQuelle(rs), m_projektart(projektart), m_nurMarkierte(nurMarkierte), m_bookmarks(bookmarks), m_design(design),
          m_reportdatei(reportdatei), m_ausgabeziel(ausgabeziel), m_variablen(variablen), m_kopien(kopien), m_aufruf(aufruf),
          m_grid(grid), m_sortFolge(sortFolge)
    {
    }

    Ausgabeergebnis ausfuehren();

private:
    Ausgabeergebnis ende(Ausgabeergebnis e);
    void spaltenErmitteln();
    void sortierungenDefinieren();
    void definieren(const QString& name, const QString& wert, int typ);
    void variablenDefinieren();
    void musterDurchgang();
    // Each column once per grid row, named column + row number ("Betrag01").
    void rasterFelder(int von, int bis, const std::function<void(const Spalte& s, const QString& name, int zeile)>& f) const;
    void datenDurchgang(int zeile);
    void kopienRegel();
    void exportEinstellungen();
    bool neuSortieren(const QString& sortierung);
    void fehlerMelden(int ergebnis);
    void vorschau();
    bool positionieren(int zeile);

    Engine& e = *DruckJob();
    db::Recordset m_rsQuelle;
    qint32& m_projektart;
    bool m_nurMarkierte;
    const QList<QByteArray>& m_bookmarks;
    bool& m_design;
    QString& m_reportdatei;
    qint32& m_ausgabeziel;
    const ReportVariablen& m_variablen;
    qint16& m_kopien;
    QObject* m_aufruf;
    const Rasterquelle* m_grid;
    QString m_sortFolge;

    db::Recordset m_rs;
    QString m_titel;
    QString m_datei;
    bool m_feldmodus = false;
    int m_ziel = 0;
    int m_wiederholen = 0;
    int m_letztes = 0;
    int m_anzahl = 0;
    bool m_fehlerGezeigt = false;
    QList<Spalte> m_spalten;
};

void Lauf::definieren(const QString& name, const QString& wert, int typ)
{
    if (m_feldmodus) e.DefineFieldExt(name, wert, typ);
    else e.DefineVariableExt(name, wert, typ);
}

void Lauf::spaltenErmitteln()
{
    if (m_grid) {
        for (int i = 0; i < m_grid->spalten(); ++i) {
            Spalte s{m_grid->spaltenname(i), rasterTypcode(m_grid->spaltentyp(i)), 0, i, m_grid->spaltenformat(i), m_grid->spaltentyp(i)};
            if (s.typ) m_spalten << s;
        }
        return;
    }
    const auto& dp = DruckParameter();
    const db::FieldCollection felder = m_rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const db::Field f = felder.Item(i);
        Spalte s;
        s.daoTyp = f.Type();
        s.typ = feldtyp(s.daoTyp);
        s.index = i;
        s.name = dp.FeldnamenMitTabelle && !f.SourceTable().isEmpty() ? f.SourceTable() + u'.' + f.SourceField() : f.Name();
        if (s.typ) m_spalten << s;
    }
}

void Lauf::sortierungenDefinieren()
{
    e.DefineSortOrderStart();
    const db::FieldCollection felder = m_rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const db::Field f = felder.Item(i);
        if (f.SourceTable().trimmed().isEmpty()) continue;
        const QString name = f.Name().contains(u'.') ? f.Name() : f.SourceTable() + u'.' + f.Name();
        for (const char* richtung : {" ASC", " DESC"}) {
            const QString s = name + QLatin1String(richtung);
            e.DefineSortOrder(s, s);
        }
    }
    if (m_sortFolge.isEmpty()) return;
    for (const QString& teil : m_sortFolge.split(u';')) e.DefineSortOrder(teil, teil);
}

void Lauf::variablenDefinieren()
{
    for (int i = 1; i < m_variablen.size(); ++i) {
        const ReportVariable& v = m_variablen[i];
        // A value that cannot be converted leaves that one name undefined.
        vb::weiterBeiFehler([&] {
            if (v.Typ == LL_DRAWING_HBITMAP) e.DefineVariableExtHandle(v.Name, vb::CLng(v.Wert), v.Typ);
            else e.DefineVariableExt(v.Name, vb::IsNull(v.Wert) ? QString() : vb::CStr(v.Wert), v.Typ);
        });
    }
    const auto& dp = DruckParameter();
    if (dp.MitBriefvorlage) e.DefineVariableExt(QStringLiteral("OPBriefVorlage.RTFText"), dp.Briefvorlage, LL_RTF);
}

void Lauf::rasterFelder(int von, int bis, const std::function<void(const Spalte&, const QString&, int)>& f) const
{
    for (int z = von; z <= bis; ++z)
        for (const Spalte& s : m_spalten) f(s, s.name + vb::Format(z, QStringLiteral("00")), z);
}

void Lauf::musterDurchgang()
{
    if (m_grid && !m_feldmodus) {
        rasterFelder(m_grid->untereZeile(), m_anzahl, [this](const Spalte& s, const QString& name, int) { definieren(name, musterwert(s), s.typ); });
        return;
    }
    for (const Spalte& s : m_spalten) definieren(s.name, musterwert(s), s.typ);
}

void Lauf::datenDurchgang(int zeile)
{
    auto benutzt = [this](const QString& name) {
        return (m_feldmodus ? e.PrintIsFieldUsed(name) : e.PrintIsVariableUsed(name)) == 1;
    };
    if (m_grid && !m_feldmodus) {
        rasterFelder(m_grid->untereZeile(), m_grid->obereZeile(), [&](const Spalte& s, const QString& name, int z) {
            if (benutzt(name)) definieren(name, rasterwert(*m_grid, s, z), s.typ);
        });
        m_anzahl = 1;   // all rows at once: one record
        return;
    }
    for (const Spalte& s : m_spalten) {
        if (!benutzt(s.name)) continue;
        // A field that cannot be read keeps its earlier value.
        vb::weiterBeiFehler([&] {
            definieren(s.name, m_grid ? rasterwert(*m_grid, s, zeile) : feldwert(m_rs.Fields(s.index).Value(), s.daoTyp), s.typ);
        });
    }
}

void Lauf::kopienRegel()
{
    const bool druckerKopien = e.PrintGetOption(LL_PRNOPT_COPIES_SUPPORTED) != 0;
    if (druckerKopien && programm().ProgrammOptionen.DruckKopienManuell) m_wiederholen = 0;
    if (!druckerKopien) e.PrintSetOption(LL_PRNOPT_COPIES, 1);
}

void Lauf::exportEinstellungen()
{
    const auto& dp = DruckParameter();
    const QString modul = dp.Exportformat;
    e.PrintSetOptionString(LL_PRNOPTSTR_EXPORT, modul);
    auto eins = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString vorgabe = QStringLiteral("Reportausgabe");
    const QList<QPair<QString, QString>> werte{
        {QStringLiteral("Export.Path"), dp.Exportpfad},
        {QStringLiteral("Export.File"), dp.Exportdatei},
        {QStringLiteral("Export.Quiet"), eins(!dp.Exportdatei.isEmpty())},
        {QStringLiteral("Export.SendAsMail"), eins(dp.AlsEMailSenden)},
        {QStringLiteral("Export.Mail.ShowDialog"), eins(programm().ProgrammOptionen.EMailDruckMitDialog)},
        {QStringLiteral("Export.Mail.To"), dp.EMailAdresse},
        {QStringLiteral("Export.Mail.BCC"), QString()},
        {QStringLiteral("Export.Mail.Subject"), dp.AlsEMailSenden && dp.EMailBetreff.isEmpty() ? vorgabe : dp.EMailBetreff},
        {QStringLiteral("Export.Mail.Body"), dp.AlsEMailSenden && dp.EMailText.isEmpty() ? vorgabe : dp.EMailText},
    };
    for (const auto& [k, w] : werte) e.XSetParameter(1, modul, k, w);
}

bool Lauf::neuSortieren(const QString& sortierung)
{
    ui::Sanduhr sanduhr;
    try {
        // The source statement with the engine's order in place of its own.
        QString sql = m_rs.Name();
        static const QRegularExpression orderBy(QStringLiteral("\\s+ORDER\\s+BY\\s+(?!.*\\bFROM\\b).*$"),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        sql.remove(orderBy);
        if (!sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            sql = QStringLiteral("SELECT * FROM [") + sql + u']';
        db::Database& db = DruckParameter().Verbindungskonten ? mandant().VerbindungsDB : mandant().Hauptdatenbank;
        db::Recordset neu = db.OpenRecordset(sql + QStringLiteral(" ORDER BY ") + sortierung, db::dbOpenSnapshot, db::dbReadOnly);
        m_rs.Close();
        m_rs = neu;
        return true;
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Neusortieren der Daten!\r\rNr: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
    } catch (const vb::Laufzeitfehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Neusortieren der Daten!\r\rNr: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
    }
    return false;
}

void Lauf::fehlerMelden(int ergebnis)
{
    m_fehlerGezeigt = true;
    ui::MsgBox(kUeberschrift + fehlertext(ergebnis));
}

bool Lauf::positionieren(int zeile)
{
    try {
        m_rs.setBookmark(m_bookmarks.value(zeile));
        return true;
    } catch (const vb::NummerFehler&) {
        return false;
    }
}

void Lauf::vorschau()
{
    auto& dp = DruckParameter();
    QCoreApplication::processEvents();
    const QString endung = m_projektart == LL_PROJECT_LIST ? QStringLiteral(".LST") : m_projektart == LL_PROJECT_CARD ? QStringLiteral(".CRD") : QStringLiteral(".LBL");
    const QString vorschaudatei = ersetzenOhneGrossKlein(NullZeichenAbschneiden(m_datei), endung, QStringLiteral(".LL"));
    if (!dp.VorschauArchivieren) {
        dp.Vorschaudatei = vorschaudatei;
        e.PreviewDisplay(m_datei, QString(), m_aufruf);
    } else {
        // The archive copy gets a name of its own: a history row must never name another letter's copy.
        const QDir historie(programm().ProgrammVerzeichnis + QStringLiteral("Historie"));
        QDir().mkpath(historie.path());
        QDateTime zeit = QDateTime::currentDateTime();
        QString ziel;
        do {
            ziel = historie.filePath(QStringLiteral("H") + zeit.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".LL"));
            zeit = zeit.addSecs(1);
        } while (QFile::exists(ziel));
        if (QFile::copy(vorschaudatei, ziel)) dp.Vorschaudatei = ziel;
    }
    e.PreviewDeleteFiles(m_datei, QString());
}

Ausgabeergebnis Lauf::ende(Ausgabeergebnis ergebnis)
{
    const int r = e.PrintEnd(0);
    if (m_ziel == ZielVorschau && r == LL_ERR_USER_ABORTED) e.PreviewDeleteFiles(m_datei, QString());
    vb::weiterBeiFehler([&] {
        if (m_rs) m_rs.Close();
    });
    DruckParameterAusgabeEnde();
    QCoreApplication::processEvents();
    return ergebnis;
}

Ausgabeergebnis Lauf::ausfuehren()
{
    auto& dp = DruckParameter();
    const auto& optionen = programm().ProgrammOptionen;
    // 1
    m_titel = m_aufruf ? m_aufruf->property("windowTitle").toString() : QString();
    if (dp.Verbindungskonten && mandant().Verbindungsart == 0) dp.Verbindungskonten = false;
    if (dp.VorschauArchivieren) dp.Vorschaudatei.clear();
    // 2
    const int option = m_projektart == LL_PROJECT_LABEL ? LL_OPTIONSTR_LABEL_PRJEXT
                       : m_projektart == LL_PROJECT_LIST ? LL_OPTIONSTR_LIST_PRJEXT : LL_OPTIONSTR_CARD_PRJEXT;
    const QString endung = NullZeichenAbschneiden(e.GetOptionString(option));
    m_feldmodus = m_projektart == LL_PROJECT_LIST && !dp.Kontoblattdruck && !Mahnmodus();
    // 3
    m_datei = m_reportdatei;
    if (m_datei.isEmpty()) {
        m_datei = programm().ProgrammVerzeichnis + QStringLiteral("*.") + endung;
        if (e.SelectFileDlgTitleEx(m_aufruf, QStringLiteral("Reportdatei wählen [") + m_titel + u']', m_projektart + 0x8000, m_datei)
            == LL_ERR_USER_ABORTED)
            return ende(Ausgabeergebnis::Abgebrochen);
    }
    // 4
    try {
        m_rs = m_rsQuelle.Clone();
    } catch (const vb::NummerFehler&) {
        m_rs = m_rsQuelle;
    }
    if (m_grid) m_anzahl = m_grid->obereZeile();
    spaltenErmitteln();
    if (!dp.OhneReportSortierung && m_projektart == LL_PROJECT_LIST && !m_grid) sortierungenDefinieren();
    e.DefineFieldStart();
    e.DefineVariableStart();
    variablenDefinieren();
    musterDurchgang();
    // 5, 6
    m_letztes = e.PrintWithBoxStart(m_projektart, m_datei, 0x800, 0, m_aufruf, QStringLiteral("Reportausgabe"));
    if (m_design || m_letztes == LL_ERR_NO_PROJECT) {
        m_letztes = e.DefineLayout(m_aufruf, m_titel, m_projektart, m_datei);
        if (m_design) return ende(Ausgabeergebnis::Design);
    }
    // 7 to 10
    if (optionen.DruckKopienManuell) m_wiederholen = m_kopien;
    if (m_ausgabeziel == ZielAbfragen) {
        if (e.PrintOptionsDialogTitle(m_aufruf, QStringLiteral("Ausgabeeinstellungen"), QStringLiteral("Datenquelle: ") + m_titel)
            == LL_ERR_USER_ABORTED)
            return ende(Ausgabeergebnis::Abgebrochen);
        m_ziel = int(e.PrintGetOption(LL_PRNOPT_PRINTDLG_DEST));
        if (m_ziel == ZielDrucker) {
            m_kopien = qint16(e.PrintGetOption(LL_PRNOPT_COPIES));
            e.PrintSetOption(LL_PRNOPT_COPIES, m_kopien);
            kopienRegel();
        }
    } else {
        m_ziel = m_ausgabeziel;
        e.PrintSetOption(LL_PRNOPT_PRINTDLG_DEST, m_ziel);
        if (m_kopien > 1 && m_ziel == ZielDrucker) {
            e.PrintSetOption(LL_PRNOPT_COPIES, m_kopien);
            kopienRegel();
        }
        if (m_ziel == ZielExport) exportEinstellungen();
    }
    if (m_letztes != LL_ERR_BAD_PROJECTFILE) m_letztes = 0;
    if (m_ziel != ZielDrucker || !optionen.DruckKopienManuell) m_wiederholen = 0;
    // A file the engine cannot read prints nothing.
    if (m_letztes < 0) {
        fehlerMelden(m_letztes);
        return ende(Ausgabeergebnis::Fehler);
    }
    // 11
    if (!dp.OhneReportSortierung && m_projektart == LL_PROJECT_LIST && !m_grid) {
        const QString s = NullZeichenAbschneiden(e.PrintGetSortOrder()).trimmed();
        if (!s.isEmpty() && !neuSortieren(s)) return ende(Ausgabeergebnis::Fehler);
    }
    // 12 to 18
    for (int kopie = 1;; ++kopie) {
        int zeile = 1;
        if (!m_grid) {
            if (!m_nurMarkierte) {
                if (!m_rs.Eof() || !m_rs.Bof()) {
                    m_rs.MoveLast();
                    m_anzahl = m_rs.RecordCount();
                    m_rs.MoveFirst();
                } else {
                    m_anzahl = 0;
                }
            } else {
                m_anzahl = int(m_bookmarks.size()) - 1;
                if (m_anzahl >= 1) positionieren(1);
            }
        } else {
            m_anzahl = m_grid->obereZeile();
            zeile = m_grid->untereZeile();
        }
        const QString boxtext = QStringLiteral("Datenquelle: ") + m_titel + QStringLiteral("\r\rAnzahl Datensätze: ") + QString::number(m_anzahl);
        auto seiteErlaubt = [this] { return e.PrintGetCurrentPage() <= e.PrintGetOption(LL_PRNOPT_LASTPAGE); };
        bool markiertLeer = m_nurMarkierte && !m_grid && m_anzahl < 1;
        while (!markiertLeer && !m_rs.Eof() && seiteErlaubt()) {
            if (m_feldmodus) {
                m_letztes = e.Print();
                if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
            }
            while (!m_rs.Eof() && m_letztes == 0 && seiteErlaubt()) {
                if (dp.MitBriefvorlage) {
                    const QString text = fueller() ? fueller()(dp.Briefvorlage, m_rs) : dp.Briefvorlage;
                    e.DefineVariableExt(QStringLiteral("OPBriefVorlage.RTFText"), text, LL_RTF);
                }
                datenDurchgang(zeile);
                if (e.PrintSetBoxText(boxtext, prozent(zeile, m_anzahl)) == LL_ERR_USER_ABORTED)
                    return ende(Ausgabeergebnis::Abgebrochen);
                do {
                    if (m_feldmodus) {
                        m_letztes = e.PrintFields();
                        while (m_letztes == LL_WRN_REPEAT_DATA) {
                            e.Print();
                            m_letztes = e.PrintFields();
                        }
                    } else {
                        m_letztes = e.Print();
                    }
                } while (m_letztes == LL_WRN_REPEAT_DATA);
                if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
                if (m_letztes == 0) {
                    ++zeile;
                    if (!m_grid && !m_nurMarkierte) {
                        m_rs.MoveNext();
                    } else if (!m_grid) {
                        if (zeile > m_anzahl) break;
                        positionieren(zeile);
                    } else if (zeile > m_anzahl) {
                        break;
                    }
                }
                if (m_letztes < 0) break;
            }
            if ((m_nurMarkierte && !m_grid && zeile > m_anzahl) || (m_grid && (zeile > m_anzahl || m_anzahl == 0))) break;
            if (m_letztes < 0) {
                fehlerMelden(m_letztes);
                break;
            }
        }
        // 16, 17
        if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
        do {
            if (m_feldmodus) {
                m_letztes = e.PrintFieldsEnd();
                if (m_letztes == LL_WRN_REPEAT_DATA) m_letztes = e.PrintFieldsEnd();
            } else if (m_letztes == LL_WRN_REPEAT_DATA) {
                m_letztes = e.Print();
            }
        } while (m_letztes == LL_WRN_REPEAT_DATA);
        if (m_letztes == LL_ERR_USER_ABORTED) return ende(Ausgabeergebnis::Abgebrochen);
        // 18
        if (m_ziel == ZielDrucker && m_wiederholen > 1 && kopie + 1 <= m_wiederholen) {
            e.PrintResetProjectState();
            if (!m_grid && !m_nurMarkierte) {
                vb::weiterBeiFehler([&] {
                    m_rs.MoveFirst();
                });
            }
            continue;
        }
        break;
    }
    // 19
    vb::weiterBeiFehler([&] {
        m_rs.Close();
    });
    m_rs = db::Recordset();
    m_letztes = e.PrintEnd(0);
    if (m_letztes == LL_ERR_USER_ABORTED) {
        if (m_ziel == ZielVorschau) e.PreviewDeleteFiles(m_datei, QString());
        return ende(Ausgabeergebnis::Abgebrochen);
    }
    // The engine writes the output at its end; a failure there is an error like any other.
    if (m_letztes < 0 && !m_fehlerGezeigt) fehlerMelden(m_letztes);
    // 20
    if (m_ziel == ZielVorschau && m_letztes >= 0) vorschau();
    return ende(m_fehlerGezeigt ? Ausgabeergebnis::Fehler : Ausgabeergebnis::Abgeschlossen);
}

}  // namespace

void setBriefvorlagenfueller(Briefvorlagenfueller f)
{
    fueller() = std::move(f);
}

int feldtyp(int daoTyp)
{
    switch (daoTyp) {
    case db::dbText: case db::dbMemo: return LL_TEXT;
    case db::dbInteger: case db::dbLong: case db::dbCurrency: case db::dbSingle: case db::dbDouble: return LL_NUMERIC;
    case db::dbDate: return LL_DATE_OLE;
    case db::dbBoolean: return LL_BOOLEAN;
    default: return 0;
    }
}

QString feldwert(const QVariant& wert, int daoTyp)
{
    switch (feldtyp(daoTyp)) {
    case LL_NUMERIC: return vb::IsNull(wert) ? QStringLiteral("0") : vb::CStr(wert);
    case LL_DATE_OLE: return vb::IsNull(wert) ? QStringLiteral(" 1E+100") : oleTagesnummer(vb::CDate(wert));
    case LL_BOOLEAN: return !vb::IsNull(wert) && vb::CBool(wert) ? QStringLiteral("T") : QStringLiteral("F");
    default: return vb::IsNull(wert) ? QString() : vb::CStr(wert);
    }
}

QString fehlertext(int ergebnis)
{
    switch (ergebnis) {
    case LL_ERR_BAD_PROJECTFILE: return QStringLiteral("Die Reportdatei ist defekt oder hat ein falsches Format.");
    case LL_ERR_PRINTING:
        return QStringLiteral("Eventuell ist der Druckspooler voll oder es ist ein\rPapierstau aufgetreten oder ein allgemeiner Druckerfehler.");
    case LL_ERR_NO_PRINTER: return QStringLiteral("Der Drucker konnte nicht angesprochen werden.\rSie sollten die Druckersteuerung überprüfen.");
    case LL_ERR_BAD_OBJECT:
        return QStringLiteral("Sie sollten den Report im Designer aufrufen und auf\reventuelle Fehler überprüfen. Eventuell enthält der\r"
                              "Report Felder aus einer anderen Datenquelle oder ähnliches.");
    default: return QStringLiteral("Der Fehler Nummer: %1 ist aufgetreten!").arg(ergebnis);
    }
}

Ausgabeergebnis ReportAusgeben(const db::Recordset& Rs, qint32& Projektart, bool NurMarkierte, const QList<QByteArray>& Bookmarks,
                               bool& Design, QString& Reportdatei, qint32& Ausgabeziel, const ReportVariablen& Variablen,
                               qint16& Kopien, QObject* AufrufForm, const Rasterquelle* Grid, const QString& SortFolge)
{
    if (!DruckJob()) {
        DruckParameterAusgabeEnde();
        return Ausgabeergebnis::Fehler;
    }
    Lauf lauf(Rs, Projektart, NurMarkierte, Bookmarks, Design, Reportdatei, Ausgabeziel, Variablen, Kopien, AufrufForm, Grid, SortFolge);
    return lauf.ausfuehren();
}

}  // namespace berichte

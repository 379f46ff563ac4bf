/*
 * Shows a grid in its own print preview and offers the pop-up menus that lead there. A plain table
 * widget takes the same path: its shown columns are copied into a temporary grid, which goes to
 * the grid overload. That overload fills the grid's print settings, applies the stored page
 * set-up, opens the preview and then writes the set-up back. The menus use the service
 * popupAuswahl; if it is missing or fails, nothing counts as chosen.
 */
#include "gridkit/tabellendruck.h"

#include "core/einstellungsdatei.h"
#include "core/helfer.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kAbschnitt = QStringLiteral("AlleMandanten");
const QString kSchluessel = QStringLiteral("TabellenDruckSeitenaufbau");

// Text whose value is not finite or lies beyond two billion either way gives 0. That bound fits
// into int, so the cast cannot overflow.
int ganzeZahl(const QString& t)
{
    const double v = vb::Val(t);
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9) return 0;
    return int(std::nearbyint(v));
}

} // namespace

void TabelleDrucken(ui::TDBGrid* Grid, const QString& Titel)
{
    if (!Grid) return;
    ui::PrintInfo& p = Grid->PrintInfo();
    p.PreviewAllowFileOps = true;
    p.PreviewCaption = Titel;
    p.PreviewPageOf = QStringLiteral("Seite \\p von \\P");
    p.PreviewProzent = 90;
    const QDate datum = programm().ReportAusgabeDatum;
    // Backslash and letter reach the print settings as two characters; C++ makes no tab of them.
    // An invalid report date leaves its place empty.
    p.PageHeader = Titel + QStringLiteral("\\t\\t") + (datum.isValid() ? vb::CStr(QVariant(datum)) : QString()) +
                   QStringLiteral(" Seite:\\p");
    p.PageHeaderFont = Grid->font();
    p.RepeatColumnHeaders = true;
    static const struct { int nummer; const char* text; } menue[] = {
        {0, "Datei"}, {1, "Drucken"}, {2, "Ende"}, {3, "Anzeige"}, {4, "Vergrößern"}, {5, "Verkleinern"},
        {6, "an Fenstergröße anpassen"}, {7, "Erste Seite"}, {8, "Vorherige Seite"}, {9, "Nächste Seite"},
        {10, "Letzte Seite"}, {17, "Drucken"}, {18, "Vergrößern"}, {19, "Verkleinern"},
        {20, "an Fenstergröße anpassen"}, {21, "Vergrößerungsstufe"}, {22, "Erste Seite"}, {23, "Vorherige Seite"},
        {24, "Nächste Seite"}, {25, "Letzte Seite"}, {26, "Aktuelle Seite"}, {27, "Seitenumbruch stoppen"},
        {28, "Einlesen"}, {29, "Speichern unter"}, {30, "Seite einrichten"}, {31, "Einlesen aus gespeicherter Tabelle"},
        {32, "Aktuelle Tabelle speichern"}, {52, "Schließen"}, {55, "an Tabellengröße anpassen"},
        {56, "auf aktuelle Größe anpassen"}, {57, "an Tabellengröße anpassen"}, {58, "auf aktuelle Größe anpassen"},
    };
    for (const auto& m : menue) p.setMenuText(m.nummer, QString::fromUtf8(m.text));

    const QString gespeichert = INILesen(QString(), kAbschnitt, kSchluessel, QString());
    if (!gespeichert.isEmpty()) {
        QStringList teile;
        // Indexes 1 to 6 are read below, so a shorter text is padded to seven parts; a missing
        // number then reads as 0 and a missing printer name as empty.
        TextZerlegen(gespeichert, QStringLiteral(";"), teile);
        while (teile.size() < 7) teile.append(QString());
        for (int i = 0; i < 4; ++i) p.PageSetting[i] = ganzeZahl(teile[i + 1]);
        p.Orientation = short(ganzeZahl(teile[5]));
        p.PrinterName = teile[6];
    }
    p.SettingsText = gespeichert;

    p.PrintPreview();

    // Read only after the preview has returned, so the settings held by then are the ones stored:
    // four page settings, orientation, printer name.
    const QStringList zurueck{QString::number(p.PageSetting[0]), QString::number(p.PageSetting[1]),
                              QString::number(p.PageSetting[2]), QString::number(p.PageSetting[3]),
                              QString::number(p.Orientation), p.PrinterName};
    INISchreiben(QString(), kAbschnitt, kSchluessel, zurueck.join(QLatin1Char(';')));
}

void TabelleDrucken(QTableWidget* Tabelle, const QString& Titel, const QStringList& Fusszeile)
{
    if (!Tabelle) return;
    // Maps the printed grid's columns to those of the table. With four columns and the second
    // hidden it holds 0, 2, 3, so grid column 1 shows table column 2.
    QList<int> spalten;
    for (int s = 0; s < Tabelle->columnCount(); ++s)
        if (!Tabelle->isColumnHidden(s)) spalten << s;
    // Declared before the grid that gets its address, so it is destroyed after it.
    ui::XArrayDB werte;
    werte.ReDim(0, Tabelle->rowCount() - 1, 0, int(spalten.size()) - 1);
    for (int z = 0; z < Tabelle->rowCount(); ++z)
        for (int i = 0; i < spalten.size(); ++i) {
            const QTableWidgetItem* item = Tabelle->item(z, spalten[i]);
            QString text = item ? item->text() : QString();
            // A check box prints as the grid prints one: "X" when ticked.
            if (item && text.isEmpty() && item->data(Qt::CheckStateRole).isValid())
                text = item->checkState() == Qt::Checked ? QStringLiteral("X") : QString();
            werte.setValue(z, i, text);
        }
    // A hidden copy under the table: the preview opens over the table's window.
    ui::TDBGrid druck(Tabelle);
    druck.hide();
    druck.setFont(Tabelle->font());
    druck.setArray(&werte);
    druck.setColumnFooters(!Fusszeile.isEmpty());
    int kopfZeilen = 1;
    for (int i = 0; i < spalten.size(); ++i) {
        ui::Column& c = druck.Columns()[i];
        const QTableWidgetItem* kopf = Tabelle->horizontalHeaderItem(spalten[i]);
        c.setCaption(kopf ? kopf->text() : QString());
        // The tallest heading sets the line count for all of them: a caption with one line break
        // asks for two lines.
        kopfZeilen = std::max(kopfZeilen, int(c.Caption().count(QLatin1Char('\n'))) + 1);
        c.setWidth(ui::pixelZuTwipsX(Tabelle->columnWidth(spalten[i])));
        const QTableWidgetItem* erste = Tabelle->rowCount() > 0 ? Tabelle->item(0, spalten[i]) : nullptr;
        // The first row's item decides for the whole column; without rows or without that item the
        // value is 0.
        c.Alignment = erste && (erste->textAlignment() & Qt::AlignRight) ? 1 : 0;
        // Fusszeile is indexed by the table's column number, hidden columns included; a shorter
        // list leaves the remaining footers unset.
        if (spalten[i] < Fusszeile.size()) c.setFooterText(Fusszeile[spalten[i]]);
    }
    // The headings in their lines, as the table shows them.
    druck.setHeadLines(kopfZeilen);
    TabelleDrucken(&druck, Titel);
}

namespace {
// "Tabelle ausdrucken" or "Abbruch" from the pop-up "Tabellen-Funktionen"; true for printing.
bool druckenGewaehlt()
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    int wahl = 0;
    if (popup)
        vb::weiterBeiFehler([&] {
            // Positions count from 1, so printing is 1 and cancel 2; an error in the pop-up leaves
            // wahl at 0, which prints nothing.
            wahl = popup({QStringLiteral("Tabelle ausdrucken;Drucken"), QStringLiteral("Abbruch;Ende")}, true, nullptr,
                         QStringLiteral("Tabellen-Funktionen"), 0, 0, -1);
        });
    return wahl == 1;
}
} // namespace

void TabellenDruckPopup(ui::TDBGrid* Grid, const QString& Titel)
{
    if (druckenGewaehlt()) TabelleDrucken(Grid, Titel);
}

void TabellenDruckPopup(QTableWidget* Tabelle, const QString& Titel)
{
    if (druckenGewaehlt()) TabelleDrucken(Tabelle, Titel);
}

// An entry is one text with fields parted by semicolons; the third carries the lock, the fourth
// the tick. Locked, with DesignHaken and a DesignModus of 2, the second entry is
// "Design-Modus;Gestalten;1;1"; without DesignHaken the fourth field is left out rather than "0".
QStringList TabellenPopupEintraege(bool DruckenAnbieten, bool DesignHaken, int DesignModus, bool DesignerGesperrt)
{
    const QString gesperrt = DesignerGesperrt ? QStringLiteral("1") : QString();
    QStringList e;
    e << QStringLiteral("Tabellen-Designer aufrufen;Generator;") + gesperrt;
    QString design = QStringLiteral("Design-Modus;Gestalten;") + gesperrt;
    if (DesignHaken) design += QLatin1Char(';') + QString(DesignModus != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    e << design;
    if (DruckenAnbieten) {
        e << QStringLiteral("Tabelle ausdrucken;Drucken");
        e << QStringLiteral("Erweiterte Buchstabensuche;Suchen;;") +
                 (programm().ProgrammOptionen.ErweiterteBuchstabensuche ? QStringLiteral("1") : QString());
    }
    // The empty entry takes a position of its own, which is why cancel is 6 with printing and 4
    // without.
    e << QString() << QStringLiteral("Abbruch;Ende");
    return e;
}

int TabellenPopup(QWidget* Fenster, bool DruckenAnbieten, bool DesignHaken, int DesignModus, bool DesignerGesperrt)
{
    Q_UNUSED(Fenster);
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return 0;
    try {
        return popup(TabellenPopupEintraege(DruckenAnbieten, DesignHaken, DesignModus, DesignerGesperrt), true, nullptr,
                     QStringLiteral("Tabellen-Funktionen"), 0, 0, -1);
    } catch (const vb::NummerFehler&) {
        return 0;
    }
}

#include "gebaeude/window/belegungswechsel.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/bezuege.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "core/zahlenformate.h"
#include "gebaeude/belegung.h"
#include "gebaeude/window/datumsfeld.h"
#include "gridkit/formhilfen.h"
#include "gridkit/clsgrid.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "platform/db/fehler.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/eingabetabelle.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/ui/tagtasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/zellpfeile.h"
#include "platform/vb/currency.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"

namespace gebaeude {

namespace {

const QString kDatum = QStringLiteral("dd.MM.yyyy");
db::Database& datenbank() { return mandant().Hauptdatenbank; }
// A cell's date in every form a date input takes ("2.4.2021", "01.04.21", "2.4."); a time of
// day alone is no date.
QDate datumLesen(const QString& text)
{
    if (text.contains(u':')) return {};
    const auto d = vb::datumAusText(text);
    return d ? d->date() : QDate();
}

} // namespace

BelegungsWechsel::BelegungsWechsel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BelegungsWechsel"));
    ui::hilfeKontext(this, 910);
    setWindowTitle(QStringLiteral("Wechsel"));
    // Where the user left it, or else 80 per cent of the main window, centred over it.
    DialogPlatzieren(this, false, 80);
    auto* raster = new QGridLayout(this);
    TDBCalendar1 = new QCalendarWidget(this);
    TDBCalendar1->setObjectName(QStringLiteral("TDBCalendar1"));
    TDBDate1 = datumsfeldAnlegen(this, QStringLiteral("TDBDate1"), QStringLiteral("Wechseldatum"));
    TDBDate1->Tag = QStringLiteral("&Wechseldatum");
    // The amount in the program's amount format, arrows as the options allow.
    TDBNumber1 = new ui::TDBNumber(this);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    BetragsfeldEinrichten(TDBNumber1, 5, true, QString(), true);
    connect(TDBNumber1, &ui::TDBNumber::InvalidRange, this, [this] { ui::ablehnen(TDBNumber1, BereichsfehlerText(TDBNumber1)); });
    // A change date before the day after the newest start is refused as the field is left.
    connect(TDBDate1, &ui::TDBDate::InvalidRange, this, [this] { ui::ablehnen(TDBDate1, BereichsfehlerText(TDBDate1)); });
    Leerstand = new QCheckBox(QStringLiteral("&Leerstand"), this);
    Leerstand->setObjectName(QStringLiteral("Leerstand"));
    Leerstand->setToolTip(QStringLiteral("Die neue Belegung als Leerstand erzeugen"));
    Speichern = new QPushButton(QStringLiteral("Speichern"), this);
    Speichern->setObjectName(QStringLiteral("Speichern"));
    Abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    // Enter moves on only from the date, the amount and the vacancy box: on a button it presses it.
    for (QPushButton* b : {Speichern, Abbruch}) {
        b->setAutoDefault(false);
        ui::enterDrueckt(b);
    }
    Label1 = new QLabel(this);
    Label1->setFrameShape(QFrame::Box);
    Label1->setWordWrap(true);
    // The address list on the grid framework: header sort, filter bar, stored layout.
    Data1 = new ui::Data(this);
    TDBGrid1 = new ui::TDBGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setDataSource(Data1);
    TDBGrid1->setAllowUpdate(false);
    TDBGrid1->setMarqueeStyle(3);
    TDBGrid1->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    // Only the dates are edited: the amount or the person beside them never takes the cell cursor.
    TDBGrid2 = new ui::NurEingaben<QTableWidget>(this);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setItemDelegate(new ui::ZahlZelle(TDBGrid2));
    TDBGrid2->setAlternatingRowColors(true);
    TDBGrid2->installEventFilter(this);
    raster->addWidget(TDBCalendar1, 0, 0, 3, 1);
    raster->addWidget(TDBDate1, 0, 1);
    raster->addWidget(TDBNumber1, 1, 1);
    raster->addWidget(Leerstand, 1, 1);
    raster->addWidget(Speichern, 0, 2);
    raster->addWidget(Abbruch, 1, 2);
    raster->addWidget(Label1, 2, 1, 1, 2);
    m_adressenTitel = new QLabel(QStringLiteral("Adressen"), this);
    m_adressenTitel->setObjectName(QStringLiteral("AdressenTitel"));
    raster->addWidget(m_adressenTitel, 3, 0, 1, 3);
    raster->addWidget(TDBGrid1, 4, 0, 1, 3);
    raster->addWidget(new QLabel(QStringLiteral("Bisherige Belegung"), this), 5, 0, 1, 3);
    raster->addWidget(TDBGrid2, 6, 0, 1, 3);
    for (QWidget* w : {static_cast<QWidget*>(TDBDate1), static_cast<QWidget*>(TDBNumber1), static_cast<QWidget*>(Leerstand)})
        w->installEventFilter(this);

    connect(TDBCalendar1, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_laden) return;
        m_laden = true;
        TDBDate1->setValue(TDBCalendar1->selectedDate());
        m_laden = false;
    });
    connect(TDBCalendar1, &QCalendarWidget::activated, this, [this] { Speichern->setFocus(); });
    connect(TDBDate1, &ui::TDBDate::Change, this, &BelegungsWechsel::datumAusFeld);
    connect(TDBNumber1, &ui::TDBNumber::Change, this, &BelegungsWechsel::betragGeaendert);
    connect(Speichern, &QPushButton::clicked, this, &BelegungsWechsel::speichern);
    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // Written as the grid takes the cell, also when a save or closing takes it: the window may be
    // gone before anything queued runs.
    connect(TDBGrid2, &QTableWidget::cellChanged, this, &BelegungsWechsel::zeileGeaendert);
}

void BelegungsWechsel::Daten(int wohnungNr, const QFont& Ft, const QString& gridTitel, int datenart)
{
    m_wohnungNr = wohnungNr;
    m_datenart = datenart;
    m_titel = QString(gridTitel).replace(QStringLiteral("-Belegung"), QString(), Qt::CaseInsensitive);
    setFont(Ft);
    const bool person = istPersonenart(datenart);
    setWindowTitle(QStringLiteral("Wechsel ") + m_titel + QStringLiteral("-Belegung"));
    TDBNumber1->setVisible(!person);
    Leerstand->setVisible(datenart == 3);
    TDBGrid1->setVisible(person);
    m_adressenTitel->setVisible(person);   // a value has no address list, so no heading either
    TDBNumber1->setToolTip(m_titel + QStringLiteral(" eingeben"));
    TDBNumber1->Tag = m_titel;
    TDBNumber1->setValue(0.0);
    const QString rolle = datenart == 3 ? QStringLiteral("Mieter") : QStringLiteral("Eigentümer");
    Label1->setText(person ? QStringLiteral("Bitte geben Sie oben das Wechseldatum ein, in der Adressenliste markieren Sie den neuen ")
                                 + rolle + QStringLiteral(".\rMit 'Speichern' wird die gewählte Adresse als neuer ") + rolle
                                 + QStringLiteral(" eingesetzt. \rZur Kontrolle wird die bisherige Belegung unten angezeigt.")
                           : QStringLiteral("Bitte geben Sie oben das Wechseldatum ein, darunter geben Sie den neuen Wert für ")
                                 + m_titel + QStringLiteral(" ein.\rMit 'Speichern' wird der eingegebene Wert eingesetzt. \r"
                                                            "Zur Kontrolle wird die bisherige Belegung unten angezeigt."));
    // The calendar starts today, but never before the day after the newest start.
    QDate start = Heute();
    const QDate fruehestens = FruehesterWechsel(datenbank(), wohnungNr, BelegungsArt(datenart));
    if (fruehestens.isValid()) {
        TDBCalendar1->setMinimumDate(fruehestens);
        TDBDate1->setMinDate(fruehestens);
        if (start < fruehestens) start = fruehestens;
    }
    m_laden = true;
    TDBCalendar1->setSelectedDate(start);
    TDBDate1->setValue(start);
    m_laden = false;
    if (person) adressenLaden();
    zeilenLaden();
    betragGeaendert();
    if (!person) Speichern->setEnabled(false);
    ui::fokusGeben(TDBDate1);
}

void BelegungsWechsel::adressenLaden()
{
    const bool erstes = !m_adressenHuelle;
    bool nichtGeladen = true;
    if (erstes) LayoutLaden(TDBGrid1, QStringLiteral("BelegungslisteAdressen"), m_sortFeld, m_sortRichtung, nichtGeladen);
    QString sql = QStringLiteral("SELECT * FROM Personenkonten WHERE (%1)")
                      .arg(m_datenart == 2 ? QStringLiteral("Eigentümer") : QStringLiteral("Mieter"));
    if (!m_filter.isEmpty()) sql += QStringLiteral(" AND (") + m_filter + u')';
    sql += QStringLiteral(" ORDER BY ") + m_sortFeld + u' ' + m_sortRichtung;
    db::Recordset rs;
    // An address list that cannot be read stays empty; saving then says so.
    vb::weiterBeiFehler([&] { rs = datenbank().OpenRecordset(sql, db::dbOpenDynaset); });
    if (!erstes || !nichtGeladen) TDBGrid1->HoldFields();
    Data1->setRecordset(rs);
    TDBGrid1->ReBind();
    if (erstes) {
        if (nichtGeladen) {
            GridSpaltenEinrichten(6, rs, TDBGrid1, m_sortFeld, m_sortRichtung, false, false, 0);
            TDBGrid1->setFilterBar(true);
        }
        NegativRotSetzen(TDBGrid1, rs);
        m_adressenHuelle = new clsGrid(this);
        m_adressenHuelle->theGrid(TDBGrid1, rs, m_sortFeld, m_sortRichtung, windowTitle(), QStringLiteral("Auswahl der Adresse"), false);
        connect(m_adressenHuelle, &clsGrid::GridNeuSortieren, this, [this] {
            m_filter = m_adressenHuelle->FilterSuchText();
            m_sortFeld = m_adressenHuelle->GridSortFeld();
            m_sortRichtung = m_adressenHuelle->GridSortRichtung();
            adressenLaden();
        });
    } else {
        m_adressenHuelle->theGridRs(rs, QString());
    }
}

// The person on the current row of the address list; false when the list has none.
bool BelegungsWechsel::adressenDa() const
{
    db::Recordset rs = Data1->Recordset();
    bool da = false;
    vb::weiterBeiFehler([&] { da = !rs.isNothing() && !(rs.Bof() && rs.Eof()); });
    return da;
}

bool BelegungsWechsel::gewaehltePerson(QVariant& adressNr, QString& text) const
{
    db::Recordset rs = Data1->Recordset();
    bool da = false;
    vb::weiterBeiFehler([&] {
        if (rs.isNothing() || rs.Bof() || rs.Eof()) return;
        adressNr = rs.Fields(QStringLiteral("AdressNr")).Value();
        text = rs.Fields(QStringLiteral("OPKontoNr")).Value().toString() + QStringLiteral(" / ") + rs.Fields(QStringLiteral("Suchname")).Value().toString();
        da = true;
    });
    return da;
}

void BelegungsWechsel::zeilenLaden()
{
    const bool person = istPersonenart(m_datenart);
    const bool alt = TDBGrid2->blockSignals(true);
    TDBGrid2->clear();
    TDBGrid2->setColumnCount(3);
    TDBGrid2->setHorizontalHeaderLabels(
        {QStringLiteral("Von"), QStringLiteral("Bis"),
         person ? (m_datenart == 2 ? QStringLiteral("Eigentümer") : QStringLiteral("Mieter")) : m_titel});
    m_zeilen = Zeitlinie(datenbank(), m_wohnungNr, BelegungsArt(m_datenart));
    const auto& zeilen = m_zeilen;
    TDBGrid2->setRowCount(int(zeilen.size()));
    for (int z = 0; z < zeilen.size(); ++z) {
        const BelegungsZeile& b = zeilen[z];
        auto* von = new QTableWidgetItem(b.Von.toString(kDatum));
        von->setData(Qt::UserRole, b.Nr);
        TDBGrid2->setItem(z, 0, von);
        TDBGrid2->setItem(z, 1, new QTableWidgetItem(b.Bis.toString(kDatum)));
        QString text;
        // Amounts with two decimals, 0 left blank, as the program's amount format shows them.
        if (!person && b.Wert != vb::Currency()) text = vb::Format(QVariant::fromValue(b.Wert), QStringLiteral("#,##0.00"));
        else if (b.Leerstand && m_datenart == 3) text = QStringLiteral("Leerstand");
        else if (!vb::IsNull(b.AdressNr)) {
            db::Recordset rs = datenbank().OpenRecordset(
                QStringLiteral("SELECT Suchname FROM Personenkonten WHERE AdressNr = %1").arg(vb::CLng(b.AdressNr)), db::dbOpenSnapshot);
            if (!rs.Eof()) text = rs.Fields(0).Value().toString();
        }
        auto* drei = new QTableWidgetItem(text);
        drei->setFlags(drei->flags() & ~Qt::ItemIsEditable);
        if (!person) drei->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (b.Leerstand && m_datenart == 3) {
            for (QTableWidgetItem* i : {von, TDBGrid2->item(z, 1), drei}) i->setForeground(QColor(255, 0, 0));
        }
        TDBGrid2->setItem(z, 2, drei);
    }
    TDBGrid2->horizontalHeader()->setStretchLastSection(true);
    spaltenBreitenSetzen();
    TDBGrid2->blockSignals(alt);
}

void BelegungsWechsel::datumAusFeld()
{
    // Only a date the field takes; one before the minimum is refused when the field is left.
    const auto d = TDBDate1->textWert();
    if (!d || m_laden) return;
    m_laden = true;
    TDBCalendar1->setSelectedDate(*d);
    m_laden = false;
}

void BelegungsWechsel::betragGeaendert()
{
    if (istPersonenart(m_datenart)) {
        Speichern->setEnabled(true);
        return;
    }
    const auto betrag = TDBNumber1->textWert();
    Speichern->setEnabled(betrag && *betrag != 0);
}

void BelegungsWechsel::speichern()
{
    ui::zelleUebernehmen(TDBGrid2);
    const bool person = istPersonenart(m_datenart);
    QVariant adressNr;
    QString personText;
    const bool gewaehlt = person && gewaehltePerson(adressNr, personText);
    if (person && !gewaehlt && !adressenDa()) {
        ui::MsgBox(QStringLiteral("Bitte erzeugen Sie zuerst einen Adress-Datensatz mit\rStammdaten/Personenkonten, damit eine "
                                  "Personen-Zuordnung erfolgen kann."),
                   ui::vbOKOnly);
        return;
    }
    // The list has rows, but the chosen one can no longer be read: another workstation deleted
    // that person since the list was read. The change fails as its new row fails for a person
    // deleted meanwhile, and the list shows who is stored now; a vacancy needs no person.
    if (person && !gewaehlt && !(m_datenart == 3 && Leerstand->isChecked())) {
        ui::MsgBox(NeueBelegungFehler(db::Fehler(db::errBezugFehlt, QStringLiteral("Personenkonten"))), ui::vbOKOnly);
        adressenLaden();
        return;
    }
    const QDate ab = TDBCalendar1->selectedDate();
    if (datumImFeld(TDBDate1) != ab) {
        ui::MsgBox(QStringLiteral("Bitte geben Sie ein gültiges Wechseldatum ein."), ui::vbOKOnly);
        ui::fokusGeben(TDBDate1);
        return;
    }
    NeueBelegung neu;
    QString fuer;
    if (!person) {
        if (!TDBNumber1->uebernehmen()) return;
        neu.Wert = vb::Currency::fromDouble(TDBNumber1->Value().toDouble());
        // The amount as the field shows it.
        fuer = vb::Format(TDBNumber1->Value(), Zahlenformate(5).isEmpty() ? QStringLiteral("#,##0.00") : Zahlenformate(5))
               + QStringLiteral("  als: ") + m_titel;
    } else if (m_datenart == 3 && Leerstand->isChecked()) {
        neu.Leerstand = true;
        fuer = QStringLiteral("Leerstand");
    } else {
        neu.AdressNr = adressNr;
        fuer = personText;
    }
    const int antwort = ui::MsgBox(QStringLiteral("Wechsel für folgende Daten durchführen:\r\n\r\nAb : ") + ab.toString(kDatum)
                                       + QStringLiteral("\r\nfür: ") + fuer,
                                   ui::vbYesNoCancel + ui::vbQuestion, windowTitle());
    if (antwort == ui::vbCancel) return;
    if (antwort == ui::vbNo) {
        reject();
        return;
    }
    if (WechselSchreiben(datenbank(), m_wohnungNr, m_datenart, ab, neu)) {
        accept();
        return;
    }
    // Refused, the window stays open; a person another workstation deleted meanwhile is no
    // longer offered (the question names whoever is chosen next).
    bool gegangen = false;
    if (person && !neu.Leerstand)
        vb::weiterBeiFehler([&] { gegangen = !BezugVorhanden(datenbank(), QStringLiteral("Belegung"), QStringLiteral("AdressNr"), neu.AdressNr); });
    if (gegangen) adressenLaden();
}

void BelegungsWechsel::zeileGeaendert(int zeile, int spalte)
{
    if (spalte > 1 || zeile < 0 || zeile >= m_zeilen.size()) return;
    QTableWidgetItem* von = TDBGrid2->item(zeile, 0);
    QTableWidgetItem* bis = TDBGrid2->item(zeile, 1);
    if (!von || !bis) return;
    BelegungsZeile& z = m_zeilen[zeile];
    const QDate v = datumLesen(von->text());
    const QDate b = datumLesen(bis->text());
    // A start must be a date; an end may be empty (the row is open again). A refused cell shows
    // its old value at once.
    if (v.isValid() && (b.isValid() || bis->text().trimmed().isEmpty())) {
        // Written only over what the grid showed. A write that does not happen (the row changed
        // or held by another workstation meanwhile, or refused) is not reported: the row shows
        // what is stored; a row deleted there keeps what it showed until the window is opened
        // again.
        Satzschreiben s = Satzschreiben::gesperrt;
        vb::weiterBeiFehler([&] { s = ZeileKorrigieren(datenbank(), z, v, b); });
        if (s == Satzschreiben::geschrieben) {
            z.Von = v;
            z.Bis = b;
        } else {
            vb::weiterBeiFehler([&] {
                for (const BelegungsZeile& neu : Zeitlinie(datenbank(), m_wohnungNr, BelegungsArt(m_datenart)))
                    if (neu.Nr == z.Nr) z = neu;
            });
        }
    }
    // Only the texts change: the editor that handed the cell over may still be open on it.
    const QSignalBlocker sperre(TDBGrid2);
    von->setText(z.Von.toString(kDatum));
    bis->setText(z.Bis.toString(kDatum));
}

// Deletes the rows with these numbers at once, without a question, and shows what is left.
void BelegungsWechsel::zeilenLoeschen(const QList<int>& zeilen)
{
    if (zeilen.isEmpty()) return;
    for (int zeile : zeilen) {
        if (zeile < 0 || zeile >= m_zeilen.size()) continue;
        // Only the row shown goes; a delete that does not happen (the row changed, held or
        // deleted by another workstation meanwhile, or refused) is not reported.
        vb::weiterBeiFehler([&] { ZeileLoeschen(datenbank(), m_zeilen[zeile]); });
    }
    zeilenLaden();
}

// "Von" and "Bis" take 0.3 of the list's width each, a value 0.2 (the last column keeps at least
// that and takes what is left); a person's name keeps the rest.
void BelegungsWechsel::spaltenBreitenSetzen()
{
    const int breite = TDBGrid2->width();
    if (breite <= 0 || TDBGrid2->columnCount() < 3) return;
    TDBGrid2->setColumnWidth(0, qRound(0.3 * breite));
    TDBGrid2->setColumnWidth(1, qRound(0.3 * breite));
    if (!istPersonenart(m_datenart)) TDBGrid2->setColumnWidth(2, qRound(0.2 * breite));
}

bool BelegungsWechsel::eventFilter(QObject* o, QEvent* e)
{
    if (o == TDBGrid2 && e->type() == QEvent::Resize) spaltenBreitenSetzen();
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == TDBGrid2) {
        // Del with Shift, Ctrl or Alt deletes the current row alone; Del by itself deletes only the
        // rows selected by their row selectors, so that a Del meant for a date never takes a row.
        if (ui::entfMitUmschalt(k)) {
            const int zeile = TDBGrid2->currentRow();
            TDBGrid2->clearSelection();
            if (zeile >= 0) zeilenLoeschen({zeile});
            return true;
        }
        if (ui::entfAllein(k)) {
            zeilenLoeschen(ui::gewaehlteZeilen(TDBGrid2));
            return true;
        }
        return ui::pfeilOeffnetZelle(TDBGrid2, k);
    }
    if (o == TDBDate1 && ui::tagWeiter(TDBDate1, k, TDBCalendar1->minimumDate())) return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void BelegungsWechsel::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    kalenderBemessen(TDBDate1, font());
}

void BelegungsWechsel::done(int r)
{
    // "Speichern", "Abbruch" and closing the window each take a cell still being edited first.
    ui::zelleUebernehmen(TDBGrid2);
    QDialog::done(r);
}

void BelegungsWechsel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace gebaeude

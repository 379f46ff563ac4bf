/*
 * Shows the bookings of one account for a chosen period, with a running balance, and lets the user
 * sort, search, print, export or open them. SuchAngaben or OPSuchAngaben may hand in an account
 * before the first show; showEvent then runs Form_Load once, which reads the account list. A move
 * in that list goes through Data1_Reposition to KontoBuchungenErmitteln, the common reading step
 * for account, period, filter, search and sort. It leaves its result in mZeilen, mSalden and
 * mAbfrage, on which the grids, print, export and voucher commands rely. Controls may send signals
 * while they are set up; mAktiviert holds those back until Form_Load is done.
 */
#include "kontoblatt/window/kontoblattfenster.h"

#include "buchung/window/buchungsmaske.h"
#include "core/einstellungsdatei.h"
#include "core/geschaeftsjahr.h"
#include "core/helfer.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "core/window/eingabefelder.h"
#include "core/window/fensterhilfen.h"
#include "gridkit/clsgrid.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "platform/ui/nachschrift.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/nachschlagen.h"
#include "gridkit/suchlistef5.h"
#include "gridkit/rechner.h"
#include "gridkit/sortierung.h"
#include "mainwindow/clsmenubar.h"
#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"
#include "kontoblatt/druck.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/ui/zeilenquelle.h"
#include "platform/vb/fehler.h"
#include "platform/vb/datum.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "reports/belegdruck.h"
#include "reports/window/dateiexportfenster.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace kontoblatt {

namespace {

const QString kAbschnitt = QStringLiteral("Kontoblatt");
// Application key that goes with kAbschnitt in the INILesen and INISchreiben calls here. Changing
// one of the two strings makes the switches stored at the workstations unfindable, and the
// defaults come back.
const QString kApp = QStringLiteral("Torvala für Windows");

// Holds the host's way of showing a window. The function-local static is constructed at the first
// call, so setFensterZeigen may run during start-up without depending on the order of static
// objects. While it is empty, buchungOeffnen shows the booking form with a plain show().
std::function<void(QWidget*, const QString&)>& fensterZeigen()
{
    static std::function<void(QWidget*, const QString&)> f;
    return f;
}

// Both spellings have to be accepted because both are written: gridSchalterSpeichern stores "1" or
// "0", closeEvent stores "Wahr" or "Falsch". Text outside the four accepted forms, an empty one
// included, counts as false.
bool iniWahr(const QString& schluessel, const QString& vorgabe)
{
    const QString w = INILesen(kApp, kAbschnitt, schluessel, vorgabe).trimmed();
    return w == u"1" || w == u"-1" || w.compare(QStringLiteral("Wahr"), Qt::CaseInsensitive) == 0
        || w.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

// Field name of the running balance. It serves as grid column, as sort field and as the column
// that takes the remaining width, but the query does not know it, so it must not reach an SQL sort
// or filter.
const QString kSaldo = QStringLiteral("Saldo");

// The SQL expressions behind the computed columns of the bookings grid: a header click sorts and
// a filter cell selects by them, as the query computes them for the account.
QList<std::pair<QString, QString>> spaltenAusdruecke(const QString& kontoNr, bool op, bool monatssummen, int quelle)
{
    // In monthly sums just the month and the year are computed from the voucher date; the two
    // amounts get no expression here, and ausdrueckeSetzen clears what their columns may still
    // carry.
    if (monatssummen) return {{QStringLiteral("Monat"), QStringLiteral("Month(Belegdatum)")}, {QStringLiteral("Jahr"), QStringLiteral("Year(Belegdatum)")}};
    const QString k = db::sql::literal(kontoNr);
    if (op) {
        // Builds the amount for one side: the three kind fields are joined to one key, and Brutto
        // counts when that key is in the list handed in, otherwise 0. Debit and credit differ in
        // nothing but this list.
        auto betrag = [](const QString& arten) {
            return QStringLiteral("IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + OPVorgangsArt + OPZahlungsArt IN (")
                + arten + QStringLiteral("), Brutto, 0))");
        };
        return {{QStringLiteral("Sachkonten"),
                 QStringLiteral(" IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', Ausgangskonto + IIF(ISNULL(GegenKonto) OR "
                                "TRIM(GegenKonto) = '', '', ',' + Gegenkonto) +  IIF(ISNULL(UStkonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), '')")},
                {QStringLiteral("Sollbetrag"), betrag(programm().OPSollArtenSQL)},
                {QStringLiteral("Habenbetrag"), betrag(programm().OPHabenArtenSQL)}};
    }
    // The accounts on the other side, seen from the sheet's account. For a booking with
    // Ausgangskonto 1200, Gegenkonto 4400 and UStKonto 1776, the sheet of 1200 shows "4400,1776",
    // that of 4400 shows "1200,1776" and that of 1776 shows "1200,4400". Without a tax account the
    // comma and the last part fall away.
    const QString gegen = QStringLiteral("IIF(Ausgangskonto = %1, Gegenkonto + IIF(ISNULL(UStKonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), "
                                         "IIF(Gegenkonto = %1, Ausgangskonto + IIF(ISNULL(UStkonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), "
                                         "IIF(UStkonto = %1, Ausgangskonto + ',' + Gegenkonto, '')))")
                              .arg(k);
    // EA decides the side. With EA set, Brutto 119, Netto 100 and UStBetrag 19, the Gegenkonto
    // gets 100 and the UStKonto 19 in debit, while the Ausgangskonto gets 0 here and 119 in the
    // credit expression below. Without EA the sides swap. The two expressions must stay mirror
    // images, or the debits and credits of a booking no longer match.
    const QString soll = QStringLiteral("IIF(Ausgangskonto = %1, IIF(EA, 0, Brutto), IIF(Gegenkonto = %1, IIF(EA, Netto, 0), "
                                        "IIF(UStKonto = %1, IIF(EA, UStBetrag, 0))))")
                             .arg(k);
    const QString haben = QStringLiteral("IIF(Ausgangskonto = %1, IIF(EA, Brutto, 0), IIF(Gegenkonto = %1, IIF(EA, 0, Netto), "
                                         "IIF(UStKonto = %1, IIF(EA, 0, UStBetrag))))")
                              .arg(k);
    // Source 1 has split bookings, whose row carries its own Soll and Haben. These are taken as
    // they stand, and the other accounts are shown as 'SSSS' because no single one can be named.
    if (quelle == 1)
        return {{QStringLiteral("Gegenkonten"), QStringLiteral("IIF(NOT Splittbuchung, ") + gegen + QStringLiteral(", 'SSSS')")},
                {QStringLiteral("Sollbetrag"), QStringLiteral("IIF(NOT Splittbuchung,") + soll + QStringLiteral(" , IIF(Soll <> 0, Soll, 0))")},
                {QStringLiteral("Habenbetrag"), QStringLiteral("IIF(NOT Splittbuchung,") + haben + QStringLiteral(" , IIF(Haben <> 0, Haben, 0))")}};
    return {{QStringLiteral("Gegenkonten"), gegen}, {QStringLiteral("Sollbetrag"), soll}, {QStringLiteral("Habenbetrag"), haben}};
}

} // namespace

// The rows the sheet has read, as the bookings grid's source: the query's columns by their names
// and the running balance beside them. A row's bookmark is its place in the list.
class Kontoblatt::BuchungsQuelle : public ui::Zeilenquelle {
public:
    // One grid field. The reader is a plain function pointer, so its lambda cannot capture
    // anything; what depends on the mode or the source has to be settled in setze, by the choice
    // of name or by leaving the field out.
    struct Feld {
        QString name;
        int typ;
        QVariant (*wert)(const Zeile&);
    };
    // Rebuilds the field list for the kind of sheet and keeps just a pointer to the rows. The
    // field names are those by which the columns and their expressions are found, hence
    // "Sachkonten" in OP mode and "BuchungText" for source 1.
    void setze(const QList<Zeile>* zeilen, bool monatssummen, bool op, int quelle)
    {
        m_zeilen = zeilen;
        m_felder.clear();
        if (monatssummen) {
            m_felder = {{QStringLiteral("Monat"), ui::dbText, [](const Zeile& z) { return QVariant(z.text(Zeile::Monat)); }},
                        {QStringLiteral("Jahr"), ui::dbText, [](const Zeile& z) { return QVariant(z.text(Zeile::Jahr)); }}};
        } else {
            m_felder = {{QStringLiteral("Belegdatum"), ui::dbDate, [](const Zeile& z) { return z.Belegdatum.isValid() ? QVariant(z.Belegdatum) : QVariant(); }},
                        {op ? QStringLiteral("Sachkonten") : QStringLiteral("Gegenkonten"), ui::dbText,
                         [](const Zeile& z) { return QVariant(z.text(Zeile::Gegenkonten)); }},
                        {quelle == 1 ? QStringLiteral("BuchungText") : QStringLiteral("Buchungstext"), ui::dbText,
                         [](const Zeile& z) { return QVariant(z.text(Zeile::Buchungstext)); }},
                        {QStringLiteral("Belegnummer"), ui::dbText, [](const Zeile& z) { return QVariant(z.text(Zeile::Belegnummer)); }}};
        }
        m_felder.push_back({QStringLiteral("Sollbetrag"), ui::dbCurrency, [](const Zeile& z) { return QVariant::fromValue(z.Soll); }});
        m_felder.push_back({QStringLiteral("Habenbetrag"), ui::dbCurrency, [](const Zeile& z) { return QVariant::fromValue(z.Haben); }});
        m_felder.push_back({kSaldo, ui::dbCurrency, [](const Zeile& z) { return QVariant::fromValue(z.Saldo); }});
        // Monthly rows stand for many bookings, so they have no running number, and the OP fields
        // exist in OP mode alone.
        if (!monatssummen) {
            m_felder.push_back({QStringLiteral("LfdNr"), ui::dbLong, [](const Zeile& z) { return QVariant(z.LfdNr); }});
            if (op) {
                m_felder.push_back({QStringLiteral("OPVorgNr"), ui::dbText, [](const Zeile& z) { return QVariant(z.text(Zeile::OPVorgangsNr)); }});
                m_felder.push_back({QStringLiteral("OPArt"), ui::dbText, [](const Zeile& z) { return QVariant(z.text(Zeile::OPArt)); }});
            }
        }
    }
    int feldAnzahl() const override { return int(m_felder.size()); }
    QString feldName(int feld) const override { return feld >= 0 && feld < feldAnzahl() ? m_felder[size_t(feld)].name : QString(); }
    int feldTyp(int feld) const override { return feld >= 0 && feld < feldAnzahl() ? m_felder[size_t(feld)].typ : ui::dbText; }
    qint64 zeilenAnzahl() override { return m_zeilen ? m_zeilen->size() : 0; }
    QVariant wert(qint64 zeile, int feld) override
    {
        // A row or field out of range gives an empty value. The grid may thus ask for a row that a
        // shorter reading no longer has.
        if (!m_zeilen || zeile < 0 || zeile >= m_zeilen->size() || feld < 0 || feld >= feldAnzahl()) return {};
        return m_felder[size_t(feld)].wert((*m_zeilen)[zeile]);
    }
    QVariant bookmark(qint64 zeile) override { return zeile >= 0 && zeile < zeilenAnzahl() ? QVariant(zeile) : QVariant(); }
    // Reverse of bookmark(): a value that is no number, or a place beyond the list, gives -1. As a
    // bookmark is merely a position, it does not follow its booking: after a new reading or a
    // sort, bookmark 0 means whichever row now comes first.
    qint64 zeileVon(const QVariant& bookmark) override
    {
        bool ok = false;
        const qint64 z = bookmark.toLongLong(&ok);
        return ok && z >= 0 && z < zeilenAnzahl() ? z : -1;
    }

private:
    // Not owned. It points at the window's mZeilen, which is replaced in place, so the pointer
    // stays good while its contents change with a new reading.
    const QList<Zeile>* m_zeilen = nullptr;
    std::vector<Feld> m_felder;
};

void Kontoblatt::setFensterZeigen(std::function<void(QWidget*, const QString&)> f) { fensterZeigen() = std::move(f); }

// Builds the controls and the tool band but reads no accounts. That waits for the first show, so
// that the caller can still name account, year and mode in between.
Kontoblatt::Kontoblatt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Kontoblatt"));
    // The help number is worked out when it is asked for, because OPSuchAngaben sets the mode
    // after this constructor has run.
    ui::hilfeKontext(this, [this] { return mOPModus ? 250 : 240; });
    setWindowTitle(QStringLiteral("Kontoblatt"));
    // The window deletes itself on closing. It must therefore be created with new, and a caller
    // must not use its pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    aufbauen();
    symbolleisteEinrichten();
}

Kontoblatt::~Kontoblatt() = default;

// To be called before the first show, since Form_Load reads these values once. The year counts
// just together with an account: with an empty account Form_Load takes the client's current
// booking year, and a year of 0 is replaced by it too. SuchQXVerbindung starts the list with the
// external accounts.
void Kontoblatt::SuchAngaben(const QString& SuchenKonto, bool SuchQXVerbindung, int SuchenJahr)
{
    mKontoNr = SuchenKonto;
    mJahr = SuchenJahr;
    mQXVerbindung = SuchQXVerbindung;
}

// Turns the sheet to open items. The choice between internal and external accounts is hidden in
// this mode, and externeKonten() answers false whatever the buttons say.
void Kontoblatt::OPSuchAngaben(const QString& SuchenKonto, int SuchenJahr)
{
    mOPModus = true;
    mKontoNr = SuchenKonto;
    mJahr = SuchenJahr;
}

void Kontoblatt::aufbauen()
{
    // The tool band lives in a frame of its own, as the toolbar control fills a main window.
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    mRahmen = new QMainWindow(this);
    mRahmen->setWindowFlags(Qt::Widget);   // the constructor makes it a window of its own
    mRahmen->setObjectName(QStringLiteral("ActiveBar21"));
    aussen->addWidget(mRahmen, 1);
    auto* inhalt = new QWidget(mRahmen);
    inhalt->setObjectName(QStringLiteral("C1Elastic1"));
    // A right click the controls leave to the panel opens the window's menu as it is let go.
    inhalt->installEventFilter(this);
    C1Elastic1 = inhalt;
    mRahmen->setCentralWidget(inhalt);
    auto* haupt = new QVBoxLayout(inhalt);
    haupt->setContentsMargins(2, 2, 2, 2);

    auto* oben = new QGridLayout;
    Data1 = new ui::Data(this);
    Data1->hide();
    // Moves of the cursor while the list is being replaced would each read the bookings of some
    // passing account. KontenlisteErmitteln calls Data1_Reposition itself once the row is settled.
    connect(Data1, &ui::Data::Reposition, this, [this] {
        if (mAktiviert && !m_kontenLaden) Data1_Reposition();
    });
    TDBGrid1 = new ui::TDBGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setDataSource(Data1);
    connect(TDBGrid1, &ui::TDBGrid::GotFocus, this, [] { ui::StatusText(QStringLiteral("Vorhandene Konten")); });
    oben->addWidget(TDBGrid1, 0, 0, 6, 1);

    Zeitraum = new QComboBox(this);
    Zeitraum->setObjectName(QStringLiteral("Zeitraum"));
    Zeitraum->setToolTip(QStringLiteral("Selektion der Buchungen auf Jahr/Monat/Quartal"));
    Zeitraum->installEventFilter(this);
    // The signal activated comes from a choice by the user, not from setCurrentIndex. So Form_Load
    // and VonBisDatum_LostFocus can move the chooser without starting a reading or overwriting the
    // dates.
    connect(Zeitraum, &QComboBox::activated, this, [this](int i) { Zeitraum_ItemChange(i); });
    oben->addWidget(Zeitraum, 0, 1, 1, 2);
    const char* tags[2] = {"Von-Datum", "Bis-Datum"};
    for (int i = 0; i < 2; ++i) {
        VonBisDatum[i] = new ui::TDBDate(this);
        VonBisDatum[i]->setObjectName(QStringLiteral("VonBisDatum%1").arg(i));
        VonBisDatum[i]->Tag = QString::fromLatin1(tags[i]);
        DatumsfeldEinrichten(VonBisDatum[i], false, true);
        // The sheet gives F8 no calendar here.
        VonBisDatum[i]->Key().setAssignment(1, QString());
        VonBisDatum[i]->installEventFilter(this);
        // A text that is no date: the range message, and the date from before comes back.
        connect(VonBisDatum[i], &ui::TDBDate::InvalidRange, this, [this, i] {
            ui::TDBDate* f = VonBisDatum[i];
            // No message while the window closes or while the focus has merely gone to the frame.
            // In the second case the input is still being edited and is judged when a command
            // takes it over.
            if (mSchliesst || ui::fokusNurBeimRahmen(f)) return;
            // The earlier text is copied now, because the answer to the message comes later and
            // what is remembered for the field may have changed by then.
            const QString alt = mAlterWert.wert(f).toString();
            ui::ablehnen(f, BereichsfehlerText(f), ui::vbOKOnly, QString(), [f, alt](int) { f->setText(alt); });
        });
        oben->addWidget(VonBisDatum[i], 1, 1 + i);
    }
    Monatsgruppierung = new QCheckBox(QStringLiteral("&Monatssummen"), this);
    Monatsgruppierung->setObjectName(QStringLiteral("Monatsgruppierung"));
    Monatsgruppierung->setToolTip(QStringLiteral("Umschalten zwischen Einzelbuchungen u. Monatsgruppierung"));
    // Unlike activated, toggled also fires when the program sets the box; mAktiviert keeps that
    // from reading before the window is ready. neuAufbau has to come first, as months and single
    // bookings have different columns.
    connect(Monatsgruppierung, &QCheckBox::toggled, this, [this] {
        if (!mAktiviert) return;
        neuAufbau();
        KontoBuchungenErmitteln();
    });
    oben->addWidget(Monatsgruppierung, 2, 1);
    AktiveKonten = new QCheckBox(QStringLiteral("&Aktive Konten"), this);
    AktiveKonten->setObjectName(QStringLiteral("AktiveKonten"));
    AktiveKonten->setToolTip(QStringLiteral("Einstellung, ob nur aktive Konten angezeigt werden sollen"));
    connect(AktiveKonten, &QCheckBox::toggled, this, [this] {
        if (mAktiviert) KontenlisteErmitteln();
    });
    oben->addWidget(AktiveKonten, 2, 2);
    auto* gruppe = new QGroupBox(this);
    gruppe->setObjectName(QStringLiteral("SSDBOptSet1"));
    auto* gl = new QHBoxLayout(gruppe);
    SSDBOptSet1[0] = new QRadioButton(QStringLiteral("Interne Konten"), gruppe);
    SSDBOptSet1[1] = new QRadioButton(QStringLiteral("Externe Konten"), gruppe);
    SSDBOptSet1[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        gl->addWidget(SSDBOptSet1[i]);
        // Both buttons report a switch, one going off and one going on. Acting on the one that
        // goes on reads the account list once instead of twice.
        connect(SSDBOptSet1[i], &QRadioButton::toggled, this, [this](bool an) {
            if (!an || !mAktiviert) return;
            neuAufbau();
            KontenlisteErmitteln();
        });
    }
    oben->addWidget(gruppe, 3, 1, 1, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{Monatsgruppierung, AktiveKonten, SSDBOptSet1[0], SSDBOptSet1[1]}) w->installEventFilter(this);
    SortErweiterung = new QLabel(this);
    SortErweiterung->setObjectName(QStringLiteral("SortErweiterung"));
    SortErweiterung->setFrameShape(QFrame::Panel);
    SortErweiterung->setWordWrap(true);
    SortErweiterung->setToolTip(QStringLiteral("Erweiterte Sortierung Ein/Aus durch Links-Click, festlegen durch Rechts-Click"));
    SortErweiterung->installEventFilter(this);
    oben->addWidget(SortErweiterung, 4, 1, 1, 2);
    oben->setColumnStretch(0, 3);
    haupt->addLayout(oben, 2);

    m_buchungen = std::make_shared<BuchungsQuelle>();
    TDBGrid2 = new ui::TDBGrid(this);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    connect(TDBGrid2, &ui::TDBGrid::DblClick, this, [this] { befehl(QStringLiteral("Buchung")); });
    connect(TDBGrid2, &ui::TDBGrid::KeyPress, this, [this](int& KeyAscii) { tippsuche(KeyAscii); });
    connect(TDBGrid2, &ui::TDBGrid::GotFocus, this,
            [] { ui::StatusText(QStringLiteral("Vorhandene Buchungen für das gewählte Konto")); });
    haupt->addWidget(TDBGrid2, 3);

    // The four balances: one row of an array, captions and the debit/credit mark of the program.
    mSummenArray = new ui::XArrayDB(this);
    // Bounds are inclusive: one row numbered 1 and the columns 0 to 3. summenZeigen writes to row
    // 1 accordingly.
    mSummenArray->ReDim(1, 1, 0, 3);
    for (int i = 0; i < 4; ++i) mSummenArray->setDefaultColumnType(i, ui::xtypBetrag);
    TDBGrid3 = new ui::TDBGrid(this);
    TDBGrid3->setObjectName(QStringLiteral("TDBGrid3"));
    TDBGrid3->setArray(mSummenArray);
    TDBGrid3->setFocusPolicy(Qt::NoFocus);
    TDBGrid3->setAllowUpdate(false);
    TDBGrid3->setRecordSelectors(false);
    TDBGrid3->setMarqueeStyle(5);
    TDBGrid3->EmptyRows = false;
    const QStringList titel = {QStringLiteral("AB Saldo"), QStringLiteral("Vorsaldo"), QStringLiteral("Umsatz"), QStringLiteral("Neusaldo")};
    for (int i = 0; i < 4 && i < TDBGrid3->spaltenAnzahl(); ++i) {
        ui::Column* c = TDBGrid3->spalte(i);
        c->setCaption(titel[i]);
        c->Alignment = 1;
        c->HeaderClickSort = false;
        c->AllowFocus = false;
        if (i == 3) c->ForeColor = QColor(0, 0, 255);
    }
    // Room for two text lines and 24 pixels of borders: a font 15 pixels high gives 15 * 2 + 24 =
    // 54. Being a function of the font, it still fits when SchriftEinrichten changes the font
    // later.
    ui::hoechsthoeheFolgtSchrift(TDBGrid3, [](const QFontMetrics& m) { return m.height() * 2 + 24; });
    haupt->addWidget(TDBGrid3);
    TDBGrid3->installEventFilter(this);
}

toolbar::Band* Kontoblatt::band() const { return ActiveBar21 ? ActiveBar21->Bands(QStringLiteral("mitb")) : nullptr; }

// Gives null when the band or the tool does not exist, for instance before symbolleisteEinrichten
// has run, so callers have to test the result.
toolbar::Tool* Kontoblatt::tool(const QString& name) const
{
    toolbar::Band* b = band();
    return b ? b->Tools(name) : nullptr;
}

// Band "mitb" from the tool list, or the layout the user saved in "MenuKontoblatt.cb2".
void Kontoblatt::symbolleisteEinrichten()
{
    // The band's clicks end in befehl, just like most keys and the double click, so one place
    // decides whether a command may run.
    ActiveBar21 = hauptfenster::clsMenuBar::fensterLeisteAnlegen(this, mRahmen, [this](const QString& name) { befehl(name); });
    mMenuleiste = new hauptfenster::clsMenuBar(this);
    // The first part of an entry is the tool's name, by which befehl and SymbolleisteFreigeben
    // tell the commands apart. Renaming one here means renaming it there as well. The Alt keys
    // named here are answered in keyPressEvent.
    mMenuleiste->theBar(QStringLiteral("MenuKontoblatt.cb2"),
                        QStringLiteral("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|"
                                       "Suchen;Suche<F3>;;Datensuche aufrufen;F3||"
                                       "Belegdruck;&Belegdruck;Drucken;Den aktuellen Beleg als Einzel-Belegdruck ausgeben;Alt+B|"
                                       "Buchung;B&uchung;BuchenMaske;Die aktuelle Buchung in der Buchungsmaske anzeigen;Alt+U|"
                                       "Export;&Export;Export;Allgemeinen Datenexport durchführen;Alt+E||"
                                       "Schließen;;;Arbeitsfenster schließen"),
                        ActiveBar21);
}

void Kontoblatt::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_geladen) return;
    // A show event comes again whenever the window reappears, and a message box inside Form_Load
    // can let further events through. Setting the flag before the call keeps the loading to one
    // run.
    m_geladen = true;
    Form_Load();
    TDBGrid1->setFocus();
    // Set last: Form_Load ticks boxes and moves choosers, and their handlers must do nothing until
    // the first reading is complete.
    mAktiviert = true;
}

bool Kontoblatt::externeKonten() const { return !mOPModus && SSDBOptSet1[1]->isChecked(); }
int Kontoblatt::quelle() const { return Quelle(mOPModus, externeKonten(), mandant().Verbindungsart); }

// Prefers what the text says now over the accepted value, so a date typed but not yet left already
// counts.
QDate Kontoblatt::datum(int index) const
{
    // A refused text is put back once its message is answered; a sheet read before that keeps
    // the period the input last took.
    if (const auto d = VonBisDatum[index]->textWert()) return *d;
    return VonBisDatum[index]->Value().toDate();
}

void Kontoblatt::Form_Load()
{
    // The program font before the lists are read: their columns are measured in it.
    SchriftEinrichten(this);
    mKontenBereichKlein = iniWahr(QStringLiteral("KontenBereichVerkleinern"), QStringLiteral("0"));
    SortErweiterung->setVisible(!mKontenBereichKlein);
    AktiveKonten->setChecked(INILesen(kApp, kAbschnitt, QStringLiteral("AktiveKonten"), QStringLiteral("0")).trimmed() == u"1");
    QString titel = QStringLiteral("Kontoblatt");
    auto& m = mandant();
    // Two ways to open. Without an account the sheet shares the client's period, and -1 marks that
    // closeEvent may store the one chosen here. With an account it starts on the whole year and
    // keeps the client's period aside: if that was 3, then 3 is put back on closing, whatever was
    // chosen in between.
    if (mKontoNr.isEmpty()) {
        mZeitraumMerken = -1;
        mJahr = m.AktuellesBuchungsjahr;
    } else {
        mZeitraumMerken = m.MandantOptionen.AktuellerZeitraum;
        m.MandantOptionen.AktuellerZeitraum = 0;
        titel = QStringLiteral("Einzel-Kontoblatt");
    }
    if (mJahr == 0) mJahr = m.AktuellesBuchungsjahr;
    setWindowTitle((mOPModus ? QStringLiteral("OP-") : QStringLiteral("Sach-")) + titel);

    // Period chooser: the year, the sixteen periods with the year, the free span.
    mZeitraum = m.MandantOptionen.AktuellerZeitraum;
    // The free span is kept as the number 17 without its two dates, so a new window cannot restore
    // it and starts with the whole year.
    if (mZeitraum == 17) mZeitraum = 0;
    if (mZeitraum < 0) mZeitraum = m.geschaeftsjahr().fiskalMonat(Heute().month());
    Zeitraum->clear();
    Zeitraum->addItem(QStringLiteral("Jahr %1").arg(mJahr));
    // The place in the list is the period code itself: 0 the year, 1 to 16 the periods, 17 the
    // free span. Another order or an extra entry would break ZeitraumDatenSetzen and the tests for
    // 17.
    for (int code = 1; code <= 16; ++code) Zeitraum->addItem(ZeitraumText(code, true) + QLatin1Char(' ') + QString::number(mJahr));
    Zeitraum->addItem(QStringLiteral("<Von/Bis-Datum>"));
    Zeitraum->setCurrentIndex(mZeitraum);
    // The chooser sent no signal for the line above, so the two dates have to be filled here,
    // before the first reading takes them.
    ZeitraumDatenSetzen(mZeitraum);

    for (int i = 0; i < TDBGrid3->spaltenAnzahl(); ++i) TDBGrid3->spalte(i)->NumberFormat = Zahlenformate(1);
    summenBreitenSetzen();
    mKontenSortFeld = mOPModus ? QStringLiteral("OPKontoNr") : QStringLiteral("KontoNr");
    mKontenSortRichtung = QStringLiteral("ASC");
    mKontenSQL = KontenSQL(mOPModus);
    // Hides the group box around the buttons, frame included. In OP mode the buttons have no
    // effect.
    if (mOPModus) SSDBOptSet1[0]->parentWidget()->hide();
    else SSDBOptSet1[mQXVerbindung ? 1 : 0]->setChecked(true);
    neuAufbau();
    KontenlisteErmitteln();
}

// Another kind of bookings grid (monthly sums, internal or external): the next reading builds
// the grid afresh with that kind's layout and extended sort, without filter or search.
void Kontoblatt::neuAufbau() { mNeuAufbau = true; }

// The grid switches of the bookings grid and of the account list are kept per workstation.
void Kontoblatt::gridSchalterSpeichern()
{
    auto wahr = [](bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); };
    // A grid is written back just when its wrapper exists. Before that its switches have not been
    // read from the settings, and saving would replace the stored ones with the control's initial
    // state.
    if (Grid1NeuSortSelekt) INISchreiben(kApp, kAbschnitt, QStringLiteral("FilterBarKonten"), wahr(TDBGrid1->FilterBar()));
    if (Grid2NeuSortSelekt) {
        INISchreiben(kApp, kAbschnitt, QStringLiteral("FilterBarBuchungen"), wahr(TDBGrid2->FilterBar()));
        INISchreiben(kApp, kAbschnitt, QStringLiteral("SummenZeileBuchungen"), wahr(TDBGrid2->ColumnFooters()));
    }
}

// Reads the account list under its filter, switches and sort, then the bookings of the account it
// lands on. The first run also lays out the grid and creates the wrapper; later runs exchange the
// recordset. Whether it is the first run is told by the wrapper, so a query that fails at the
// start is followed by another first run.
void Kontoblatt::KontenlisteErmitteln()
{
    const QString layout = (mOPModus ? QStringLiteral("OP") : QString()) + QStringLiteral("KontoblattKonten");
    const QString schluessel = mOPModus ? QStringLiteral("OPKontoNr") : QStringLiteral("KontoNr");
    const bool erstesMal = !Grid1NeuSortSelekt;
    bool nichtGeladen = true;
    // Comes before the query is built, so that a sort stored with the layout already counts for
    // the first reading.
    if (erstesMal) LayoutLaden(TDBGrid1, layout, mKontenSortFeld, mKontenSortRichtung, nichtGeladen);
    mKontenBedingung = KontenBedingung(mOPModus, mKontenFilter, AktiveKonten->isChecked(), externeKonten());
    QString bedingung = mKontenBedingung;
    // An account handed in that the list does not show (hidden, or of the other kind) is added
    // to it, so that the sheet never shows one account's bookings under another one's row.
    if (erstesMal && !mKontoNr.isEmpty()) {
        const QString gleich = schluessel + QStringLiteral(" = ") + db::sql::literal(mKontoNr);
        auto anzahl = [&](const QString& b) {
            qint64 n = 0;
            vb::weiterBeiFehler([&] {
                db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                    QStringLiteral("SELECT Count(*) AS Anzahl FROM ") + (mOPModus ? QStringLiteral("Personenkonten") : QStringLiteral("Konten"))
                        + QStringLiteral(" WHERE ") + b,
                    db::dbOpenSnapshot);
                n = vb::CLng(rs.Fields(0).Value());
                rs.Close();
            });
            return n;
        };
        // Two counts tell two cases apart: without the list's condition, whether the account
        // exists at all; with it, whether the list would show it. An unknown account is cleared,
        // and the sheet then opens on the first row.
        if (anzahl(gleich) == 0) {
            ui::MsgBox(QStringLiteral("Das Konto ") + mKontoNr + QStringLiteral(" ist nicht vorhanden!"), ui::vbOKOnly);
            mKontoNr.clear();
        } else if (!bedingung.isEmpty() && anzahl(QStringLiteral("(") + gleich + QStringLiteral(") AND ") + bedingung) == 0) {
            // For account 1200 the result is "(condition) OR (KontoNr = '1200')". The brackets
            // keep an AND or OR inside the condition from binding to the addition.
            // mKontenBedingung stays without it, so the account drops out again when the list is
            // read anew.
            bedingung = QStringLiteral("(") + bedingung + QStringLiteral(") OR (") + gleich + QLatin1Char(')');
        }
    }
    mKontenAbfrage = KontenAbfrage(mOPModus, bedingung, mKontenSortFeld, mKontenSortRichtung);
    db::Recordset rs;
    try {
        // Opened into a local recordset before the grid or m_kontenLaden is touched, so a failure
        // leaves the list shown before in place and its cursor working.
        rs = mandant().Hauptdatenbank.OpenRecordset(mKontenAbfrage, db::dbOpenDynaset, db::dbReadOnly);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Ermitteln der Konten-Daten!\r") + vb::fehlerZeilen(f) + QStringLiteral("\r\r") + mKontenAbfrage,
                   ui::vbOKOnly);
        return;
    }
    m_kontenLaden = true;
    // Columns from an earlier run or a stored layout are held across the new recordset. Otherwise
    // there is nothing to hold, and GridSpaltenEinrichten makes them below.
    if (!erstesMal || !nichtGeladen) TDBGrid1->HoldFields();
    Data1->setRecordset(rs);
    TDBGrid1->ReBind();
    if (erstesMal) {
        if (nichtGeladen) {
            GridSpaltenEinrichten(mOPModus ? 6 : 1, rs, TDBGrid1, mKontenSortFeld, mKontenSortRichtung, true, false, 0);
            // Made before the window is laid out: numbers and names must still show whole.
            SpaltenNachInhaltVerbreitern(TDBGrid1, 300);
            // Once shown, a long name takes what room the list still has.
            SpaltenImRaumNachInhalt(TDBGrid1, 300);
        }
        TDBGrid1->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
        TDBGrid1->setFilterBar(iniWahr(QStringLiteral("FilterBarKonten"), QStringLiteral("1")));
        TDBGrid1->ExposeCellMode = 2;
        TDBGrid1->setMultiSelect(0);
        TDBGrid1->setAllowUpdate(false);
        TDBGrid1->setMarqueeStyle(3);
        NegativRotSetzen(TDBGrid1, rs);
        // Created once, and its signals are connected once. Connecting in later runs would make
        // one header click read the list several times.
        Grid1NeuSortSelekt = new clsGrid(this);
        Grid1NeuSortSelekt->theGrid(TDBGrid1, rs, mKontenSortFeld, mKontenSortRichtung, layout, QStringLiteral("Vorhandene Konten"), true);
        connect(Grid1NeuSortSelekt, &clsGrid::GridNeuSelektieren, this, [this] {
            mKontenFilter = Grid1NeuSortSelekt->FilterSuchText();
            KontenlisteErmitteln();
        });
        // A header click can come with text in the filter row, so the filter is taken over
        // together with the new sort field and direction.
        connect(Grid1NeuSortSelekt, &clsGrid::GridNeuSortieren, this, [this] {
            mKontenFilter = Grid1NeuSortSelekt->FilterSuchText();
            mKontenSortFeld = Grid1NeuSortSelekt->GridSortFeld();
            mKontenSortRichtung = Grid1NeuSortSelekt->GridSortRichtung();
            KontenlisteErmitteln();
        });
    } else {
        Grid1NeuSortSelekt->theGridRs(rs, layout);
    }
    // Puts the list on the account handed in. As m_kontenLaden is still set, this move reads no
    // bookings; without a match the cursor stays where the new recordset put it.
    if (erstesMal && !mKontoNr.isEmpty()) {
        vb::weiterBeiFehler([&] {
            rs.FindFirst(schluessel + QStringLiteral(" = ") + db::sql::literal(mKontoNr));
            if (!rs.NoMatch()) Data1->setBookmark(rs.Bookmark());
        });
    }
    m_kontenLaden = false;
    // Called directly and not left to the signal, which is still blocked by mAktiviert during the
    // first loading.
    Data1_Reposition();
}

bool Kontoblatt::kontenVorhanden() const
{
    // A recordset without rows stands at its beginning and its end at once; testing one of the two
    // would not tell an empty list from a cursor at its edge.
    const db::Recordset rs = Data1->Recordset();
    return !rs.isNothing() && !(rs.Bof() && rs.Eof());
}

// Takes the account number from the current row. Without a row the number becomes empty and the
// bookings are read all the same, so the rows of the account before do not stay on show.
void Kontoblatt::Data1_Reposition()
{
    QString nr;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = Data1->Recordset();
        if (!rs.isNothing() && !rs.Eof() && !rs.Bof())
            nr = vb::CStr(NullLeerZuNull(rs.Fields(mOPModus ? QStringLiteral("OPKontoNr") : QStringLiteral("KontoNr")).Value()));
    });
    mKontoNr = nr;
    KontoBuchungenErmitteln();
}

// The grid's bookmark is usable as an index because its source reads mZeilen itself, in the same
// order. -1 means no current booking, and callers have to test for it.
int Kontoblatt::aktuelleBuchung() const
{
    const qint64 z = m_buchungen ? m_buchungen->zeileVon(TDBGrid2->Bookmark()) : -1;
    return z >= 0 && z < mZeilen.size() ? int(z) : -1;
}

// Reads the sheet in a fixed order: settle the kind of grid and the sort, adapt the computed
// columns to the account, read balances and rows, hand the rows to the grid, then refresh sums and
// tools. Callers set mNeuAufbau or mSortGeaendert beforehand to have the grid rebuilt or the sort
// display and its stored setting renewed. When the reading fails both flags stay set, and the next
// reading makes up for it.
void Kontoblatt::KontoBuchungenErmitteln()
{
    ui::Sanduhr sanduhr;
    const int q = quelle();
    const bool monatssummen = Monatsgruppierung->isChecked();
    const QString layout = LayoutName(mOPModus, monatssummen, externeKonten(), q);
    // Another kind of grid: built afresh with its own layout, its own stored extended sort, and
    // without the filter and search of the grid before.
    const bool erstaufbau = mNeuAufbau || layout != mLayoutName || !Grid2NeuSortSelekt;
    if (erstaufbau) {
        // Must precede the rebuild: buchungsgridEinrichten reads the switches back from the
        // settings, and a filter row just hidden would otherwise reappear.
        gridSchalterSpeichern();
        // The old filter and search name columns that the new kind of grid may not have; carried
        // along, they could make the query fail.
        mBuchungenFilter.clear();
        mSuche = gridkit::SucheZuruecksetzen(mSuche);
        mMonatsansicht = monatssummen;
        mLayoutName = layout;
        mBuchungenSortFeld.clear();
        mBuchungenSortRichtung = QStringLiteral("ASC");
        bool nichtGeladen = true;
        LayoutLaden(TDBGrid2, mLayoutName, mBuchungenSortFeld, mBuchungenSortRichtung, nichtGeladen);
        m_layoutGeladen = !nichtGeladen;
        mErwSortierung = StandardSortierung(q);
        mErwSortierungAn = false;
        const QString gespeichert = EinstellungLesen(QStringLiteral("ErweiterteSortierung") + mLayoutName, QString(), true);
        if (!gespeichert.isEmpty()) {
            // The first character is the switch and the rest the sort itself: "1Belegdatum" means
            // switched on and sorted by Belegdatum, "0Belegdatum" the same sort kept but switched
            // off.
            mErwSortierungAn = gespeichert.startsWith(QLatin1Char('1'));
            mErwSortierung = gespeichert.mid(1);
        }
    }
    if (mErwSortierung.isEmpty()) mErwSortierung = StandardSortierung(q);
    // With neither a sort column nor the extended sort there would be nothing to order by, so the
    // extended one, by now filled at least with the standard sort, is switched on.
    if (mBuchungenSortFeld.isEmpty() && !mErwSortierungAn) mErwSortierungAn = true;
    if (monatssummen) {
        mErwSortierungAn = true;
        mErwSortierung = kMonatsSortierung;
    }
    // The wrapper may still hold the expression of the account shown before. It is fetched here,
    // and ausdrueckeSetzen translates it to the present account.
    if (!erstaufbau) mBuchungenSortFeld = Grid2NeuSortSelekt->GridSortFeld();
    ausdrueckeSetzen(monatssummen, q);
    // The sort was translated for another account, so the wrapper is told. If it was clicked on
    // Sollbetrag for account 1200 and the list now stands on 1400, its expression must name 1400
    // too, or it would no longer match the column.
    if (!erstaufbau && Grid2NeuSortSelekt->GridSortFeld() != mBuchungenSortFeld)
        Grid2NeuSortSelekt->theGrid(TDBGrid2, m_strukturRs, mBuchungenSortFeld, mBuchungenSortRichtung, mLayoutName,
                                    QStringLiteral("Vorhandene Buchungen für das gewählte Konto"), true);

    Auswahl a;
    a.KontoNr = mKontoNr;
    a.OPModus = mOPModus;
    a.ExterneKonten = externeKonten();
    a.Verbindungsart = mandant().Verbindungsart;
    a.Monatssummen = monatssummen;
    a.Von = datum(0);
    a.Bis = datum(1);
    a.Filter = mBuchungenFilter;
    a.Suche = mSuche.suchsql;
    // The running balance is no column of the query: the rows are read in the sheet's own order
    // and then put in the order of their balances.
    const bool nachSaldo = !mErwSortierungAn && mBuchungenSortFeld == kSaldo;
    // Order of precedence: the extended sort, then the standard sort when the user sorts by
    // balance or by nothing, then the clicked column. The balance has to go this way because the
    // database cannot sort by it.
    if (mErwSortierungAn && !mErwSortierung.isEmpty()) a.Sortierung = mErwSortierung;
    else if (nachSaldo || mBuchungenSortFeld.isEmpty()) a.Sortierung = StandardSortierung(q);
    else a.Sortierung = mBuchungenSortFeld + QLatin1Char(' ') + mBuchungenSortRichtung;
    const Abfrage abfrage = BuchungenAbfrage(a);
    try {
        // The balances come first, as the balance before the period is the starting value of the
        // running balance in the rows. The members are assigned after their calls return, so an
        // error while reading keeps the former rows, balances and query together.
        const Salden s = SaldenErmitteln(a, abfrage);
        mZeilen = ZeilenLesen(abfrage, a.Monatssummen, mOPModus, s.Vorsaldo());
        mSalden = s;
        mAbfrage = abfrage;
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Ermitteln der Konten-Buchungen!\r") + vb::fehlerZeilen(f) + QStringLiteral("\r\r") + abfrage.sql,
                   ui::vbOKOnly);
        SymbolleisteFreigeben(false);
        return;
    }
    if (nachSaldo) {
        const bool ab = mBuchungenSortRichtung != u"DESC";
        // The rows keep the balance they got in reading order; just their places change. The
        // stable sort leaves rows of equal balance in that order, and swapping x and y for the
        // descending case, instead of negating the result, keeps the comparison valid for equal
        // values.
        std::stable_sort(mZeilen.begin(), mZeilen.end(), [ab](const Zeile& x, const Zeile& y) { return ab ? x.Saldo < y.Saldo : y.Saldo < x.Saldo; });
    }
    // After sorting and before the grid binds again, so that the positions the grid uses as
    // bookmarks fit the final order.
    m_buchungen->setze(&mZeilen, monatssummen, mOPModus, q);
    // The letters typed so far belong to the former rows; the next search starts afresh.
    mTipppuffer.clear();
    if (erstaufbau) {
        buchungsgridEinrichten(abfrage);
    } else {
        TDBGrid2->HoldFields();
        TDBGrid2->ReBind();
        Grid2NeuSortSelekt->theGridRs(m_strukturRs, mLayoutName);
    }
    // A second pass, because on a first build the columns may come into being only in
    // buchungsgridEinrichten, too late for the first pass to write to them.
    ausdrueckeSetzen(monatssummen, q);
    if (mSortGeaendert || erstaufbau) {
        sortMarkeSetzen();
        SortErweiterung->setText(QStringLiteral("Erweiterte Sortierung: ") + (mErwSortierungAn ? QStringLiteral("Ein") : QStringLiteral("Aus"))
                                 + QStringLiteral("\r\n") + (mErwSortierung.isEmpty() ? QStringLiteral("<nicht festgelegt>") : mErwSortierung));
        // The sort of the monthly sums is forced and not chosen by the user, so it is not stored.
        if (!monatssummen)
            EinstellungSchreiben(QStringLiteral("ErweiterteSortierung") + mLayoutName,
                                 (mErwSortierungAn ? QStringLiteral("1") : QStringLiteral("0")) + mErwSortierung, true);
    }
    fussSummenSetzen();
    summenZeigen();
    SymbolleisteFreigeben(false);
    // A monthly row is no single booking that could be printed or opened. This has to follow
    // SymbolleisteFreigeben, which switches both tools on as soon as there are rows.
    if (a.Monatssummen) {
        for (const char* n : {"Belegdruck", "Buchung"})
            if (toolbar::Tool* t = tool(QString::fromLatin1(n))) t->Enabled = false;
        if (toolbar::Band* b = band()) b->Refresh();
    }
    mNeuAufbau = false;
    mSortGeaendert = false;
}

// The computed columns carry the expressions of the present account. A sort by such a column
// (the wrapper's, or one stored with the layout) names the account it was clicked for: it is
// taken over to the same column's expression for this account.
void Kontoblatt::ausdrueckeSetzen(bool monatssummen, int quelle)
{
    // Matches an SQL text literal with its doubled quotes. Emptying the literals makes expressions
    // comparable across accounts: "Ausgangskonto = '1200'" and "Ausgangskonto = '1400'" both
    // become "Ausgangskonto = ''".
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    auto ohneWerte = [](QString t) { return t.replace(literal, QStringLiteral("''")); };
    const auto ausdruecke = spaltenAusdruecke(mKontoNr, mOPModus, monatssummen, quelle);
    bool gefunden = false;
    QString neueSortierung;
    for (const auto& [feld, ausdruck] : ausdruecke) {
        ui::Column* c = TDBGrid2->Columns().Item(feld);
        if (!c) continue;
        const QString alt = spaltenAusdruck(*c);
        // The old expression has to be compared before it is overwritten below. The new one is
        // tested too, for a sort that already names the present account.
        if (!mBuchungenSortFeld.isEmpty() && (alt == mBuchungenSortFeld || ausdruck == mBuchungenSortFeld)) {
            gefunden = true;
            neueSortierung = ausdruck;
        }
        // Just the part before the first semicolon is the expression; what follows belongs to the
        // column and is kept.
        const qsizetype rest = c->DefaultValue.indexOf(QLatin1Char(';'));
        c->DefaultValue = ausdruck + (rest >= 0 ? c->DefaultValue.mid(rest) : QString());
    }
    // No column carried this sort, as can happen with one stored in a layout for another account.
    // It is then recognised by its shape with the literals emptied. Plain field names contain no
    // quote and are left alone.
    if (!gefunden && !mBuchungenSortFeld.isEmpty() && mBuchungenSortFeld.contains(QLatin1Char('\''))) {
        const QString muster = ohneWerte(mBuchungenSortFeld);
        for (const auto& [feld, ausdruck] : ausdruecke)
            if (ohneWerte(ausdruck) == muster) {
                gefunden = true;
                neueSortierung = ausdruck;
                break;
            }
    }
    if (gefunden) mBuchungenSortFeld = neueSortierung;
    // The amounts of the monthly sums are sorted by their field names; an expression left over in
    // a stored layout would name something else.
    if (monatssummen)
        for (const char* feld : {"Sollbetrag", "Habenbetrag"})
            if (ui::Column* c = TDBGrid2->Columns().Item(QString::fromLatin1(feld))) c->DefaultValue.clear();
}

// First build of the bookings grid: its stored layout or the columns of its list, its switches,
// and the wrapper that turns header clicks and the filter bar into a new reading.
void Kontoblatt::buchungsgridEinrichten(const Abfrage& abfrage)
{
    const bool monatssummen = Monatsgruppierung->isChecked();
    // Same kind of sheet but without account, dates, filter or sort: this query serves for the
    // names and types of the columns, while the rows shown come from m_buchungen.
    Auswahl leer;
    leer.OPModus = mOPModus;
    leer.ExterneKonten = externeKonten();
    leer.Verbindungsart = mandant().Verbindungsart;
    leer.Monatssummen = monatssummen;
    // Emptied first, so that a failed opening does not leave the columns of the former kind of
    // grid behind.
    m_strukturRs = db::Recordset();
    vb::weiterBeiFehler([&] {
        m_strukturRs = posting::datenbankDerQuelle(abfrage.quelle).OpenRecordset(BuchungenAbfrage(leer).sql, db::dbOpenDynaset, db::dbReadOnly);
    });
    if (m_layoutGeladen) TDBGrid2->HoldFields();
    TDBGrid2->setDatenquelle(m_buchungen);
    ui::Column* saldo = TDBGrid2->Columns().Item(kSaldo);
    if (!m_layoutGeladen) {
        const int liste = monatssummen ? (mOPModus ? 1102 : 902) : (mOPModus ? 1101 : 901);
        GridSpaltenEinrichten(liste, m_strukturRs, TDBGrid2, mBuchungenSortFeld, mBuchungenSortRichtung, true, false, abfrage.quelle);
        // The running balance stands last beside the list's own columns and takes only the room
        // they leave.
        if (saldo && !monatssummen) {
            // Finds the last visible place, as hidden columns may stand further back. With the
            // visible columns at 0 to 5, the balance goes to 6.
            int letzte = 0;
            for (int i = 0; i < TDBGrid2->spaltenAnzahl(); ++i)
                if (TDBGrid2->spalte(i)->Visible()) letzte = std::max(letzte, TDBGrid2->spalte(i)->Order());
            saldo->setVisible(true);
            saldo->setCaption(kSaldo);
            saldo->NumberFormat = Zahlenformate(1);
            saldo->Alignment = 1;
            saldo->setOrder(letzte + 1);
        }
    }
    // The months show the list's four columns, without a balance.
    if (saldo && monatssummen) saldo->setVisible(false);
    TDBGrid2->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid2->setFilterBar(iniWahr(QStringLiteral("FilterBarBuchungen"), QStringLiteral("1")));
    TDBGrid2->setColumnFooters(iniWahr(QStringLiteral("SummenZeileBuchungen"), QStringLiteral("1")));
    TDBGrid2->ExposeCellMode = 2;
    TDBGrid2->setMultiSelect(0);
    TDBGrid2->CellTips = monatssummen ? 0 : 1;
    TDBGrid2->setAllowUpdate(false);
    TDBGrid2->setMarqueeStyle(3);
    // The running balance is no column of the query: nothing to filter by.
    for (int i = 0; i < TDBGrid2->spaltenAnzahl(); ++i)
        if (QLineEdit* f = TDBGrid2->filterFeld(i)) f->setEnabled(TDBGrid2->spalte(i)->DataField() != kSaldo);
    NegativRotSetzen(TDBGrid2, m_strukturRs);
    // The wrapper outlives a change between kinds of grid. It is given the new layout, but its
    // signals are connected just the first time, or each header click would read the bookings
    // repeatedly.
    const bool neu = !Grid2NeuSortSelekt;
    if (neu) Grid2NeuSortSelekt = new clsGrid(this);
    Grid2NeuSortSelekt->theGrid(TDBGrid2, m_strukturRs, mBuchungenSortFeld, mBuchungenSortRichtung, mLayoutName,
                                QStringLiteral("Vorhandene Buchungen für das gewählte Konto"), true);
    // Without a stored layout the columns keep their shares of the width, the figures and sums
    // whole. The balance, no column of the list's own, shows only in the room they leave.
    if (!m_layoutGeladen) SpaltenAnteileImRaum(TDBGrid2, 300);
    TDBGrid2->setRestSpalte(monatssummen ? QString() : kSaldo);
    if (!neu) return;
    // KontoBuchungenErmitteln builds its query from the members, so the wrapper's filter and sort
    // must be copied over before it is called.
    auto uebernehmen = [this] {
        mBuchungenFilter = Grid2NeuSortSelekt->FilterSuchText();
        mBuchungenSortFeld = Grid2NeuSortSelekt->GridSortFeld();
        mBuchungenSortRichtung = Grid2NeuSortSelekt->GridSortRichtung();
    };
    connect(Grid2NeuSortSelekt, &clsGrid::GridNeuSelektieren, this, [this, uebernehmen] {
        uebernehmen();
        KontoBuchungenErmitteln();
    });
    connect(Grid2NeuSortSelekt, &clsGrid::GridNeuSortieren, this, [this, uebernehmen] {
        uebernehmen();
        // The extended sort takes precedence over a column, so without switching it off a click on
        // a heading would change nothing.
        mErwSortierungAn = false;
        mSortGeaendert = true;
        KontoBuchungenErmitteln();
    });
}

// The heading of the sort column: by its name, by its name without the table, or by the
// expression it sorts by; none under the extended sort or monthly sums.
void Kontoblatt::sortMarkeSetzen()
{
    // An extended sort without text cannot be on. Clearing the switch here lets the column heading
    // show the sort that is in effect.
    if (mErwSortierung.isEmpty()) mErwSortierungAn = false;
    for (int i = 0; i < TDBGrid2->spaltenAnzahl(); ++i) TDBGrid2->spalte(i)->HeadingStyle = QStringLiteral("Heading");
    if (mErwSortierungAn || mMonatsansicht || mBuchungenSortFeld.isEmpty()) return;
    ui::Column* c = nullptr;
    for (int i = 0; i < TDBGrid2->spaltenAnzahl() && !c; ++i)
        if (TDBGrid2->spalte(i)->DataField().compare(mBuchungenSortFeld, Qt::CaseInsensitive) == 0) c = TDBGrid2->spalte(i);
    // "Buchungen.Belegdatum" becomes "Belegdatum". A name without a dot gives an empty text, and
    // the pass below is skipped. The passes run while no column has been found, so an exact name
    // wins.
    const QString ohneTabelle = mBuchungenSortFeld.section(QLatin1Char('.'), 1);
    for (int i = 0; i < TDBGrid2->spaltenAnzahl() && !c && !ohneTabelle.isEmpty(); ++i)
        if (TDBGrid2->spalte(i)->DataField().compare(ohneTabelle, Qt::CaseInsensitive) == 0) c = TDBGrid2->spalte(i);
    for (int i = 0; i < TDBGrid2->spaltenAnzahl() && !c; ++i)
        if (spaltenAusdruck(*TDBGrid2->spalte(i)) == mBuchungenSortFeld) c = TDBGrid2->spalte(i);
    if (c) c->HeadingStyle = mBuchungenSortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
    TDBGrid2->Refresh();
}

// The grid shows the sheet's own rows, not a recordset: the letters are looked for in them, as
// the grid's shown text of the current column.
void Kontoblatt::tippsuche(int KeyAscii)
{
    // Accepts printable characters of the one-byte range. In the filter row or an editable grid
    // the same keys are input and must not move the cursor.
    if (KeyAscii < 32 || KeyAscii > 255 || TDBGrid2->FilterActive() || TDBGrid2->AllowUpdate()) return;
    const ui::Column* c = TDBGrid2->spalte(TDBGrid2->Col());
    if (!c) return;
    const qint64 zeile = Buchstabensuche(KeyAscii, mTipppuffer, mZeilen.size(), aktuelleBuchung(),
                                         [c](qint64 z) { return Suchtext(c->CellValue(QVariant(z))); });
    if (zeile >= 0) TDBGrid2->setBookmark(QVariant(zeile));
}

// The footer row: the debit and credit sums of the rows shown (blank when 0).
void Kontoblatt::fussSummenSetzen()
{
    // Hidden footers are not computed, so whoever switches them on has to call this again, as the
    // pop-up menu does.
    if (!TDBGrid2->ColumnFooters()) return;
    vb::Currency soll, haben;
    for (const Zeile& z : mZeilen) {
        soll += z.Soll;
        haben += z.Haben;
    }
    for (int i = 0; i < TDBGrid2->spaltenAnzahl(); ++i) {
        ui::Column* c = TDBGrid2->spalte(i);
        // The amount columns are found by field name, because their place depends on the layout.
        const QString f = c->DataField();
        const bool istSoll = f == u"Sollbetrag";
        if (!istSoll && f != u"Habenbetrag") continue;
        const vb::Currency summe = istSoll ? soll : haben;
        c->setFooterText(summe == vb::Currency() ? QString() : vb::Format(QVariant::fromValue(summe), c->NumberFormat));
    }
}

void Kontoblatt::summenZeigen()
{
    // The order must match the captions given to the grid in aufbauen.
    const vb::Currency werte[4] = {mSalden.ABSaldo(), mSalden.Vorsaldo(), mSalden.Umsatz(), mSalden.Neusaldo()};
    for (int i = 0; i < 4; ++i) mSummenArray->setValue(1, i, QVariant::fromValue(werte[i]));
    TDBGrid3->HoldFields();
    TDBGrid3->ReBind();
}

// The four balances share the width of their grid.
void Kontoblatt::summenBreitenSetzen()
{
    // A resize can arrive before the grid has been built.
    if (!TDBGrid3) return;
    const double breite = TDBGrid3->Width();
    // Four times 0.248 is 0.992: of a width of 1000 the columns take 992 and leave 8 for the
    // borders, so the last one is not pushed out of view.
    for (int i = 0; i < TDBGrid3->spaltenAnzahl(); ++i) TDBGrid3->spalte(i)->setWidth(breite * 0.248);
}

void Kontoblatt::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    summenBreitenSetzen();
}

QString Kontoblatt::summenText(int spalte) const
{
    const ui::Column* c = TDBGrid3->spalte(spalte);
    return c ? c->CellText(TDBGrid3->RowBookmark(0)) : QString();
}

// Sets the tools by what the sheet has to offer: with Alle false by rows and accounts, with Alle
// true everything enabled and visible.
void Kontoblatt::SymbolleisteFreigeben(bool Alle)
{
    const bool aktiv = Alle || !mZeilen.isEmpty();
    toolbar::Band* b = band();
    if (!b) return;
    for (const auto& t : b->Tools) {
        const QString& n = t->Name;
        // These keep their state. Searching has to stay possible on an empty sheet, since the
        // search itself may be what left no rows.
        if (t->ToolType == toolbar::ddTTSeparator || n == u"Suchen" || n == u"Schließen") {
        } else if (n == u"Drucken") {
            // Printing depends on the account list and not on the rows shown, as the print job is
            // also given the query of the accounts.
            t->Enabled = Alle || kontenVorhanden();
        } else {
            t->Enabled = aktiv;
        }
        if (Alle) t->Enabled = true, t->Visible = true;
    }
    // The booking form is not offered for external accounts, even when there are rows.
    if (toolbar::Tool* buchung = tool(QStringLiteral("Buchung")); buchung && buchung->Enabled && !Alle) buchung->Enabled = !externeKonten();
    b->Refresh();
}

void Kontoblatt::ZeitraumDatenSetzen(int code)
{
    // The free span has no dates of its own, so the two fields keep what they show.
    if (code == 17) return;
    const auto [von, bis] = ZeitraumDaten(code, mJahr, mandant().geschaeftsjahr().startmonat());
    VonBisDatum[0]->setText(von.toString(QStringLiteral("dd.MM.yyyy")));
    VonBisDatum[1]->setText(bis.toString(QStringLiteral("dd.MM.yyyy")));
}

void Kontoblatt::Zeitraum_ItemChange(int index)
{
    if (!mAktiviert || index == mZeitraum) return;
    mZeitraum = index;
    mandant().MandantOptionen.AktuellerZeitraum = index;
    ZeitraumDatenSetzen(mZeitraum);
    // On a change to the free span the dates are still the former ones and the rows still fit
    // them; reading waits until a date is altered.
    if (index != 17) KontoBuchungenErmitteln();
}

// Takes a date over when its input is left, and reads just if the text differs from the one
// remembered on entering. eingabeUebernehmen calls it as well, for commands that run while the
// input keeps the focus.
void Kontoblatt::VonBisDatum_LostFocus(int index)
{
    if (mSchliesst) return;
    ui::TDBDate* f = VonBisDatum[index];
    const QString alt = mAlterWert.wert(f).toString();
    if (!mAktiviert || f->text() == alt) return;
    // A text that is no date is the input's own refusal (its range message).
    if (!f->text().trimmed().isEmpty() && !f->textWert()) return;
    if (f->text().trimmed().isEmpty()) {
        // Nothing is read with the refused date; the box comes once the focus has settled.
        ui::ablehnen(f, QStringLiteral("Eine Leereingabe ist nicht zulässig!\r\rBitte korrigieren Sie die Eingabe."), ui::vbOKOnly,
                     QString(), [f, alt](int) { f->setText(alt); });
        return;
    }
    // A date entered by hand fits no listed period, so the chooser moves to the free span. Index
    // and client option are set by hand, because setCurrentIndex does not start
    // Zeitraum_ItemChange.
    if (Zeitraum->currentIndex() != 17) {
        Zeitraum->setCurrentIndex(17);
        mZeitraum = 17;
        mandant().MandantOptionen.AktuellerZeitraum = 17;
    }
    // The accepted text becomes the one to compare with, so when the focus really leaves after a
    // command has taken the date over, the sheet is not read a second time.
    mAlterWert.merken(f, f->text());
    KontoBuchungenErmitteln();
}

// Finishes a date still in editing before a command uses the period. False means it was refused,
// and the caller has to drop its command.
bool Kontoblatt::eingabeUebernehmen()
{
    for (int i = 0; i < 2; ++i) {
        if (ui::eingabeImFokus(this) != VonBisDatum[i]) continue;
        ui::TDBDate* f = VonBisDatum[i];
        if (!f->text().trimmed().isEmpty() && !f->uebernehmen()) return false;
        VonBisDatum_LostFocus(i);
        // An empty date is refused inside VonBisDatum_LostFocus, which returns nothing; the open
        // refusal is how it is noticed here.
        return !ui::ablehnungOffen(f);
    }
    return true;
}

// Common gate for the tool band, most keys, the double click and the pop-up menu: a command whose
// tool is absent, disabled or hidden does nothing. The state set by SymbolleisteFreigeben thus
// holds for all these ways.
void Kontoblatt::befehl(const QString& name)
{
    toolbar::Tool* t = tool(name);
    if (!t || !t->Enabled || !t->Visible) return;
    // Handled before the dates are taken over, so that an unfinished date cannot keep the window
    // open.
    if (name == u"Schließen") {
        // Inside the main window the surrounding subwindow is closed, or its empty frame would
        // stay behind.
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
        else close();
        return;
    }
    // The sheet, its print and its export are those of the period the dates show.
    if (!eingabeUebernehmen()) return;
    if (name == u"Suchen") suchen();
    else if (name == u"Export") exportieren();
    else if (name == u"Belegdruck") belegdruck();
    else if (name == u"Buchung") buchungOeffnen();
    else if (name == u"Drucken") drucken();
}

// Opens a recordset of its own from the last successful query, so moving or searching in it does
// not shift the grid. The query's source decides which database it belongs to.
db::Recordset Kontoblatt::buchungenRecordset() const
{
    return posting::datenbankDerQuelle(mAbfrage.quelle).OpenRecordset(mAbfrage.sql, db::dbOpenDynaset, db::dbReadOnly);
}

void Kontoblatt::suchen()
{
    const QString alt = mSuche.suchsql;
    vb::weiterBeiFehler([&] { gridkit::SucheAufrufen(mSuche, buchungenRecordset(), font()); });
    // The sheet is read again just when the search condition has changed; a cancelled dialog costs
    // no reading.
    if (mSuche.suchsql != alt) {
        ui::StatusText(QStringLiteral("Es wird gesucht..."));
        KontoBuchungenErmitteln();
    }
    TDBGrid2->setFocus();
}

void Kontoblatt::exportieren()
{
    vb::weiterBeiFehler([&] {
        berichte::DateiExport fenster(this);
        fenster.setRsDaten(mAbfrage.sql, mAbfrage.quelle != 0, buchungenRecordset());
        fenster.exec();
    });
    TDBGrid2->setFocus();
}

void Kontoblatt::belegdruck()
{
    const int r = aktuelleBuchung();
    if (r < 0) return;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = buchungenRecordset();
        // Looked up by running number and not by row position: after a sort by balance the grid's
        // order differs from that of the query.
        rs.FindFirst(QStringLiteral("LfdNr = ") + QString::number(mZeilen[r].LfdNr));
        if (!rs.NoMatch()) berichte::BelegDrucken(rs, this, mAbfrage.quelle != 0);
    });
    TDBGrid2->setFocus();
}

void Kontoblatt::buchungOeffnen()
{
    const int r = aktuelleBuchung();
    if (r < 0) return;
    const Zeile& z = mZeilen[r];
    const int jahr = mandant().AktuellesBuchungsjahr;
    // The booking form works in the booking year set for the client, so a booking of another year
    // is declined with a message.
    if (mandant().geschaeftsjahr().buchungsjahr(z.Belegdatum) != jahr) {
        ui::MsgBox(QStringLiteral("Die direkte Buchungsanzeige kann nur für das \reingestellte Buchungsjahr %1 erfolgen!").arg(jahr), ui::vbOKOnly);
        return;
    }
    ui::Sanduhr sanduhr;
    ui::StatusText(QStringLiteral("Buchung wird in der Buchungsmaske geladen..."));
    auto* maske = new buchung::Buchungsmaske;
    // Once shown, the form has no owner here and deletes itself when it is closed. The booking is
    // loaded before it becomes visible.
    maske->setAttribute(Qt::WA_DeleteOnClose);
    maske->Daten(z.LfdNr);
    if (fensterZeigen()) fensterZeigen()(maske, QStringLiteral("Buchungsmaske"));
    else maske->show();
    maske->activateWindow();
    maske->setFocus();
}

void Kontoblatt::drucken()
{
    Druckauftrag d;
    d.auswahl.KontoNr = mKontoNr;
    d.auswahl.OPModus = mOPModus;
    d.auswahl.ExterneKonten = externeKonten();
    d.auswahl.Verbindungsart = mandant().Verbindungsart;
    d.auswahl.Monatssummen = Monatsgruppierung->isChecked();
    d.auswahl.Von = datum(0);
    d.auswahl.Bis = datum(1);
    // Query and balances are those of the last reading. They agree with the dates read above
    // because befehl has taken over an open date before it comes here.
    d.abfrage = mAbfrage;
    d.salden = mSalden;
    d.zeitraumText = Zeitraum->currentText();
    d.kontenAbfrage = KontenAbfrage(mOPModus, mKontenBedingung, mKontenSortFeld, mKontenSortRichtung);
    KontoblattDrucken(d);
    // Gives the focus back to the control that had it in this window before the print.
    if (QWidget* w = focusWidget()) w->setFocus();
}

void Kontoblatt::SortErweiterung_MouseUp(Qt::MouseButton knopf)
{
    // The right button chooses a sort, the left one switches it on and off. With nothing chosen
    // yet there is nothing to switch, so the left button chooses too. Monthly sums have a fixed
    // sort and offer no choice.
    if (knopf == Qt::RightButton || (knopf == Qt::LeftButton && mErwSortierung.isEmpty())) {
        if (Monatsgruppierung->isChecked()) return;
        std::optional<QString> neu;
        vb::weiterBeiFehler([&] { neu = gridkit::SortierungWaehlen(buchungenRecordset(), font(), mErwSortierung); });
        // No value means the choice was cancelled and the sort stays. An empty text is a value:
        // the next reading replaces it with the standard sort.
        if (!neu) return;
        mErwSortierung = *neu;
        mErwSortierungAn = true;
    } else if (knopf == Qt::LeftButton) {
        mErwSortierungAn = !mErwSortierungAn;
    } else {
        return;
    }
    mSortGeaendert = true;
    KontoBuchungenErmitteln();
}

void Kontoblatt::KontoblattKontextmenue()
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    auto marke = [](bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); };
    const QStringList eintraege = {
        QStringLiteral("Drucken;Drucken"), QStringLiteral("Suchmenü aufrufen;Suchen"), QStringLiteral("Suche ausschalten"),
        QStringLiteral("Symbolleiste ausblenden;;;") + marke(band() && !band()->Visible), QString(),
        QStringLiteral("Suchzeile Kontenliste ausblenden;;;") + marke(!TDBGrid1->FilterBar()),
        QStringLiteral("Suchzeile Buchungen ausblenden;;;") + marke(!TDBGrid2->FilterBar()),
        QStringLiteral("Summenzeile Buchungen ausblenden;;;") + marke(!TDBGrid2->ColumnFooters()),
        QStringLiteral("Kontenlisten-Bereich verkleinern;;;") + marke(mKontenBereichKlein), QString(), QStringLiteral("Abbruch;Ende")};
    // The answer is the entry's place in the list, counted from 1 with the empty entries included;
    // hence 5, 10 and the closing entry 11 have no case. A new entry in the middle shifts the
    // numbers below it.
    switch (popup(eintraege, true, nullptr, QString(), 0, 0, -1)) {
    case 1: befehl(QStringLiteral("Drucken")); break;
    case 2: befehl(QStringLiteral("Suchen")); break;
    case 3:
        mSuche = gridkit::SucheZuruecksetzen(mSuche);
        KontoBuchungenErmitteln();
        break;
    case 4:
        if (toolbar::Band* b = band()) {
            b->Visible = !b->Visible;
            ActiveBar21->RecalcLayout();
        }
        break;
    case 6: TDBGrid1->setFilterBar(!TDBGrid1->FilterBar()); break;
    case 7: TDBGrid2->setFilterBar(!TDBGrid2->FilterBar()); break;
    case 8:
        TDBGrid2->setColumnFooters(!TDBGrid2->ColumnFooters());
        // The sums were not kept up while the row was hidden, so they are filled in as it appears.
        fussSummenSetzen();
        break;
    case 9:
        mKontenBereichKlein = !mKontenBereichKlein;
        SortErweiterung->setVisible(!mKontenBereichKlein);
        break;
    default: break;
    }
}

// F5: the search list over the accounts; the chosen one becomes the sheet's account.
void Kontoblatt::suchlisteF5()
{
    db::Recordset rs = Data1->Recordset();
    gridkit::SuchlisteAufruf a;
    // The request holds addresses of the local recordset and, below, of the local font. Both live
    // until this method ends, so the search list has to be finished with them when its call
    // returns.
    a.RecSet = &rs;
    a.SuchFeld = mOPModus ? QStringLiteral("OPKontoNr") : QStringLiteral("KontoNr");
    a.SQLText = mKontenSQL;
    const QFont schrift = font();
    a.Ft = &schrift;
    a.VorgabeSuchRec = mKontoNr;
    a.AufrufSuchVorgabe = mKontenBedingung;
    a.Videofeld = mOPModus ? QStringLiteral("Suchname") : QStringLiteral("Bezeichnung");
    a.StammArt = mOPModus ? 6 : 1;
    const auto& liste = gridkit::dienste().suchliste;
    QVariant lesezeichen;
    vb::weiterBeiFehler([&] { lesezeichen = liste ? liste(a) : gridkit::SuchlisteZeigen(a); });
    // An empty answer means nothing was chosen and leaves the account as it is. Otherwise setting
    // the bookmark moves the list, whose Reposition signal reads the bookings.
    if (lesezeichen.isValid() && !lesezeichen.isNull()) {
        if (TDBGrid1->SelBookmarks().Count() > 0) TDBGrid1->SelBookmarks().Clear();
        Data1->setBookmark(lesezeichen.toByteArray());
    }
    TDBGrid1->setFocus();
}

void Kontoblatt::keyPressEvent(QKeyEvent* e)
{
    // Keeps the three modifiers that matter and drops others such as the keypad flag, so that the
    // comparisons below hold for an exact combination: Ctrl+Shift+R does not match.
    const auto mod = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_Escape: befehl(QStringLiteral("Schließen")); return;
    case Qt::Key_F2: gridkit::RechnerAufrufen(this, false); return;
    case Qt::Key_F3: befehl(QStringLiteral("Suchen")); return;
    case Qt::Key_F5:
        if (!kontenVorhanden()) break;
        suchlisteF5();
        return;
    case Qt::Key_F7:
        // F7 calls the print directly and not through befehl, so it needs its own test for monthly
        // sums and for an empty sheet.
        if (!Monatsgruppierung->isChecked() && !mZeilen.isEmpty()) belegdruck();
        return;
    case Qt::Key_F11: NaechstesFensterAktivieren(this); return;
    case Qt::Key_R:
        if (mod == Qt::ControlModifier) {
            // Read for the dates as shown: a date typed and not left counts, a refused one keeps
            // the rows.
            if (eingabeUebernehmen()) KontoBuchungenErmitteln();
            return;
        }
        break;
    case Qt::Key_D:
        if (mod == Qt::AltModifier) return befehl(QStringLiteral("Drucken"));
        break;
    case Qt::Key_B:
        if (mod == Qt::AltModifier) return befehl(QStringLiteral("Belegdruck"));
        break;
    case Qt::Key_U:
        if (mod == Qt::AltModifier) return befehl(QStringLiteral("Buchung"));
        break;
    case Qt::Key_E:
        if (mod == Qt::AltModifier) return befehl(QStringLiteral("Export"));
        break;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

bool Kontoblatt::eventFilter(QObject* o, QEvent* e)
{
    // The balances take their shares of the width the layout gave their grid.
    if (o == TDBGrid3 && e->type() == QEvent::Resize) summenBreitenSetzen();
    for (int i = 0; i < 2; ++i) {
        if (o != VonBisDatum[i]) continue;
        // Sorts the event into focus gained, focus left or neither; the key test below is reached
        // in the last case.
        const ui::Fokus fokus = ui::fokusArt(VonBisDatum[i], e);
        if (fokus == ui::Fokus::Erhalten) {
            ui::StatusText(QString::fromLatin1(i == 0 ? "Von-Datum eingeben" : "Bis-Datum eingeben"));
            // When the focus merely went to the frame and comes back, the date is still the same
            // unfinished edit. The text from before it must be kept for the comparison, so it is
            // not remembered anew, and the flag is cleared for the next time.
            if (!std::exchange(mNurAmRahmen, false)) mAlterWert.merken(VonBisDatum[i], VonBisDatum[i]->text());
        } else if (fokus == ui::Fokus::Verlassen) {
            // A click on a tool or a label keeps the date in its editing: the commands take it
            // over themselves, and "Schließen" drops it.
            if (ui::fokusNurBeimRahmen(VonBisDatum[i])) mNurAmRahmen = true;
            else VonBisDatum_LostFocus(i);
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                // Enter goes on to the next control, and leaving the date takes it over. Returning
                // true keeps the key from being handled a second time.
                focusNextChild();
                return true;
            }
        }
    }
    if (o == Zeitraum && e->type() == QEvent::FocusIn) ui::StatusText(QStringLiteral("Anzeigezeitraum auswählen (Jahr/Monat/Quartal)"));
    if (e->type() == QEvent::FocusIn) {
        if (o == Monatsgruppierung || o == AktiveKonten) ui::StatusText(static_cast<QWidget*>(o)->toolTip());
        else if (o == SSDBOptSet1[0] || o == SSDBOptSet1[1]) ui::StatusText(QStringLiteral("Umschalten zwischen internen und externen Konten"));
    }
    if (o == Zeitraum && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (o == SortErweiterung && e->type() == QEvent::MouseButtonRelease) {
        // The label has no click handling of its own, so the release of the button is caught here
        // and consumed.
        SortErweiterung_MouseUp(static_cast<QMouseEvent*>(e)->button());
        return true;
    }
    if (o == C1Elastic1 && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        KontoblattKontextmenue();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void Kontoblatt::closeEvent(QCloseEvent* e)
{
    // The focus leaves its date as the sheet goes: that reads, asks and changes nothing.
    mSchliesst = true;
    // On an empty sheet tools are disabled. They are enabled before the band is saved below, so
    // that this passing state does not end up in the layout file.
    if (mZeilen.isEmpty()) SymbolleisteFreigeben(true);
    auto& m = mandant();
    // -1 stands for a sheet opened without an account, whose period becomes the client's.
    // Otherwise the period set aside in Form_Load is restored.
    m.MandantOptionen.AktuellerZeitraum = mZeitraumMerken == -1 ? mZeitraum : mZeitraumMerken;
    INISchreiben(kApp, kAbschnitt, QStringLiteral("AktiveKonten"), AktiveKonten->isChecked() ? 1 : 0);
    INISchreiben(kApp, kAbschnitt, QStringLiteral("KontenBereichVerkleinern"), mKontenBereichKlein ? QStringLiteral("Wahr") : QStringLiteral("Falsch"));
    gridSchalterSpeichern();
    // The band is saved just when the program directory is known and the setting that fixes the
    // icons is not on.
    if (const QString ordner = hauptfenster::umgebung().programmVerzeichnis;
        ActiveBar21 && !ordner.isEmpty() && !hauptfenster::wahr(QStringLiteral("IconFensterFixierenAktuell")))
        ActiveBar21->Save(ordner + QStringLiteral("MenuKontoblatt.cb2"));
    ui::StatusText(QString());
    e->accept();
}

} // namespace kontoblatt

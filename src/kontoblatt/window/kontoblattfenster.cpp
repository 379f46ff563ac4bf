#include "kontoblatt/window/kontoblattfenster.h"

#include "buchung/window/buchungsmaske.h"
#include "core/einstellungsdatei.h"
#include "core/geschaeftsjahr.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "core/window/fensterhilfen.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/rechner.h"
#include "gridkit/sortierung.h"
#include "kontoblatt/druck.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kontoblatt {

namespace {

const QString kAbschnitt = QStringLiteral("Kontoblatt");
const QString kApp = QStringLiteral("Torvala für Windows");

std::function<void(QWidget*, const QString&)>& fensterZeigen()
{
    static std::function<void(QWidget*, const QString&)> f;
    return f;
}

bool iniWahr(const QString& schluessel, const QString& vorgabe)
{
    const QString w = INILesen(kApp, kAbschnitt, schluessel, vorgabe).trimmed();
    return w == u"1" || w == u"-1" || w.compare(QStringLiteral("Wahr"), Qt::CaseInsensitive) == 0
        || w.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

QString betragText(const vb::Currency& c) { return vb::Format(QVariant::fromValue(c), Zahlenformate(1)); }

} // namespace

void ZeilenModell::setze(const QStringList& kopf, const QList<QVariantList>& zeilen, const QList<int>& rechts)
{
    beginResetModel();
    m_kopf = kopf;
    m_zeilen = zeilen;
    m_rechts = rechts;
    endResetModel();
}

QVariant ZeilenModell::data(const QModelIndex& i, int rolle) const
{
    if (!i.isValid() || i.row() >= m_zeilen.size()) return {};
    const QVariant& w = m_zeilen[i.row()].value(i.column());
    if (rolle == Qt::DisplayRole) {
        if (w.typeId() == qMetaTypeId<vb::Currency>()) {
            const vb::Currency c = w.value<vb::Currency>();
            return c == vb::Currency() ? QString() : vb::Format(w, QStringLiteral("#,##0.00"));
        }
        if (w.typeId() == QMetaType::QDate) return w.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return w;
    }
    if (rolle == Qt::TextAlignmentRole && m_rechts.contains(i.column())) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (rolle == Qt::ForegroundRole && w.typeId() == qMetaTypeId<vb::Currency>() && w.value<vb::Currency>() < vb::Currency())
        return QColor(Qt::red);
    return {};
}

QVariant ZeilenModell::headerData(int s, Qt::Orientation o, int rolle) const
{
    if (o == Qt::Horizontal && rolle == Qt::DisplayRole) return m_kopf.value(s);
    return QAbstractTableModel::headerData(s, o, rolle);
}

void Kontoblatt::setFensterZeigen(std::function<void(QWidget*, const QString&)> f) { fensterZeigen() = std::move(f); }

Kontoblatt::Kontoblatt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Kontoblatt"));
    setWindowTitle(QStringLiteral("Kontoblatt"));
    setAttribute(Qt::WA_DeleteOnClose);
    aufbauen();
}

Kontoblatt::~Kontoblatt() = default;

void Kontoblatt::SuchAngaben(const QString& SuchenKonto, bool SuchQXVerbindung, int SuchenJahr)
{
    mKontoNr = SuchenKonto;
    mJahr = SuchenJahr;
    mQXVerbindung = SuchQXVerbindung;
}

void Kontoblatt::OPSuchAngaben(const QString& SuchenKonto, int SuchenJahr)
{
    mOPModus = true;
    mKontoNr = SuchenKonto;
    mJahr = SuchenJahr;
}

void Kontoblatt::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(2, 2, 2, 2);
    mBand = new QToolBar(this);
    mBand->setObjectName(QStringLiteral("mitb"));
    struct Werkzeug {
        const char* name;
        QString caption, tip;
    };
    const Werkzeug werkzeuge[] = {
        {"Drucken", QStringLiteral("&Drucken"), QStringLiteral("Daten mit Reportdatei ausdrucken")},
        {"Suchen", QStringLiteral("Suche<F3>"), QStringLiteral("Datensuche aufrufen")},
        {nullptr, {}, {}},
        {"Belegdruck", QStringLiteral("&Belegdruck"), QStringLiteral("Den aktuellen Beleg als Einzel-Belegdruck ausgeben")},
        {"Buchung", QStringLiteral("B&uchung"), QStringLiteral("Die aktuelle Buchung in der Buchungsmaske anzeigen")},
        {"Export", QStringLiteral("&Export"), QStringLiteral("Allgemeinen Datenexport durchführen")},
        {nullptr, {}, {}},
        {"Schließen", QStringLiteral("Schließen"), QStringLiteral("Arbeitsfenster schließen")},
    };
    for (const Werkzeug& w : werkzeuge) {
        if (!w.name) {
            mBand->addSeparator();
            continue;
        }
        QAction* a = mBand->addAction(w.caption);
        a->setObjectName(QString::fromUtf8(w.name));
        a->setToolTip(w.tip);
        const QString name = QString::fromUtf8(w.name);
        connect(a, &QAction::triggered, this, [this, name] { befehl(name); });
    }
    haupt->addWidget(mBand);

    auto* oben = new QGridLayout;
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_konten = new ZeilenModell(this);
    TDBGrid1->setModel(m_konten);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    TDBGrid1->installEventFilter(this);
    connect(TDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Data1_Reposition(); });
    oben->addWidget(TDBGrid1, 0, 0, 6, 1);

    Zeitraum = new QComboBox(this);
    Zeitraum->setObjectName(QStringLiteral("Zeitraum"));
    Zeitraum->setToolTip(QStringLiteral("Selektion der Buchungen auf Jahr/Monat/Quartal"));
    Zeitraum->installEventFilter(this);
    connect(Zeitraum, &QComboBox::activated, this, [this](int i) { Zeitraum_ItemChange(i); });
    oben->addWidget(Zeitraum, 0, 1, 1, 2);
    const char* tags[2] = {"Von-Datum", "Bis-Datum"};
    for (int i = 0; i < 2; ++i) {
        VonBisDatum[i] = new QLineEdit(this);
        VonBisDatum[i]->setObjectName(QStringLiteral("VonBisDatum%1").arg(i));
        VonBisDatum[i]->setPlaceholderText(QString::fromLatin1(tags[i]));
        VonBisDatum[i]->installEventFilter(this);
        oben->addWidget(VonBisDatum[i], 1, 1 + i);
    }
    Monatsgruppierung = new QCheckBox(QStringLiteral("&Monatssummen"), this);
    Monatsgruppierung->setObjectName(QStringLiteral("Monatsgruppierung"));
    Monatsgruppierung->setToolTip(QStringLiteral("Umschalten zwischen Einzelbuchungen u. Monatsgruppierung"));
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
        connect(SSDBOptSet1[i], &QRadioButton::toggled, this, [this](bool an) {
            if (!an || !mAktiviert) return;
            neuAufbau();
            KontenlisteErmitteln();
        });
    }
    oben->addWidget(gruppe, 3, 1, 1, 2);
    SortErweiterung = new QLabel(this);
    SortErweiterung->setObjectName(QStringLiteral("SortErweiterung"));
    SortErweiterung->setFrameShape(QFrame::Panel);
    SortErweiterung->setWordWrap(true);
    SortErweiterung->setToolTip(QStringLiteral("Erweiterte Sortierung Ein/Aus durch Links-Click, festlegen durch Rechts-Click"));
    SortErweiterung->installEventFilter(this);
    oben->addWidget(SortErweiterung, 4, 1, 1, 2);
    oben->setColumnStretch(0, 3);
    haupt->addLayout(oben, 2);

    TDBGrid2 = new QTableView(this);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    m_buchungen = new ZeilenModell(this);
    TDBGrid2->setModel(m_buchungen);
    TDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid2->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid2->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    TDBGrid2->installEventFilter(this);
    connect(TDBGrid2, &QTableView::doubleClicked, this, [this] { befehl(QStringLiteral("Buchung")); });
    connect(TDBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int spalte) {
        // A sort by column header switches the extended sort off.
        static const QStringList felder = {"Journal.Belegdatum", "Journal.LfdNr", "Belegnummer", "Buchungstext"};
        if (Monatsgruppierung->isChecked() || spalte >= felder.size()) return;
        mBuchungenSortRichtung = felder[spalte] == mBuchungenSortFeld && mBuchungenSortRichtung == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
        mBuchungenSortFeld = felder[spalte];
        mErwSortierungAn = false;
        KontoBuchungenErmitteln();
    });
    haupt->addWidget(TDBGrid2, 3);

    TDBGrid3 = new QTableWidget(1, 4, this);
    TDBGrid3->setObjectName(QStringLiteral("TDBGrid3"));
    TDBGrid3->setHorizontalHeaderLabels({QStringLiteral("AB Saldo"), QStringLiteral("Vorsaldo"), QStringLiteral("Umsatz"), QStringLiteral("Neusaldo")});
    TDBGrid3->verticalHeader()->hide();
    TDBGrid3->setFocusPolicy(Qt::NoFocus);
    TDBGrid3->setShowGrid(false);
    TDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid3->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TDBGrid3->setMaximumHeight(TDBGrid3->horizontalHeader()->sizeHint().height() + fontMetrics().height() + 12);
    for (int i = 0; i < 4; ++i) {
        auto* z = new QTableWidgetItem;
        z->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (i == 3) z->setForeground(QColor(0, 0, 255));
        TDBGrid3->setItem(0, i, z);
    }
    haupt->addWidget(TDBGrid3);
}

QAction* Kontoblatt::tool(const QString& name) const { return mBand->findChild<QAction*>(name, Qt::FindDirectChildrenOnly); }

void Kontoblatt::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_geladen) return;
    m_geladen = true;
    Form_Load();
    TDBGrid1->setFocus();
    mAktiviert = true;
}

bool Kontoblatt::externeKonten() const { return !mOPModus && SSDBOptSet1[1]->isChecked(); }
int Kontoblatt::quelle() const { return Quelle(mOPModus, externeKonten(), mandant().Verbindungsart); }

QDate Kontoblatt::datum(int index) const
{
    const auto d = vb::datumAusText(VonBisDatum[index]->text().trimmed());
    return d ? d->date() : QDate();
}

void Kontoblatt::Form_Load()
{
    mKontenBereichKlein = iniWahr(QStringLiteral("KontenBereichVerkleinern"), QStringLiteral("0"));
    SortErweiterung->setVisible(!mKontenBereichKlein);
    AktiveKonten->setChecked(INILesen(kApp, kAbschnitt, QStringLiteral("AktiveKonten"), QStringLiteral("0")).trimmed() == u"1");
    QString titel = QStringLiteral("Kontoblatt");
    auto& m = mandant();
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
    if (mZeitraum == 17) mZeitraum = 0;
    if (mZeitraum < 0) mZeitraum = m.geschaeftsjahr().fiskalMonat(QDate::currentDate().month());
    Zeitraum->clear();
    Zeitraum->addItem(QStringLiteral("Jahr %1").arg(mJahr));
    for (int code = 1; code <= 16; ++code) Zeitraum->addItem(ZeitraumText(code, true) + QLatin1Char(' ') + QString::number(mJahr));
    Zeitraum->addItem(QStringLiteral("<Von/Bis-Datum>"));
    Zeitraum->setCurrentIndex(mZeitraum);
    ZeitraumDatenSetzen(mZeitraum);

    mKontenSortFeld = mOPModus ? QStringLiteral("OPKontoNr") : QStringLiteral("KontoNr");
    mKontenSortRichtung = QStringLiteral("ASC");
    if (mOPModus) SSDBOptSet1[0]->parentWidget()->hide();
    else SSDBOptSet1[mQXVerbindung ? 1 : 0]->setChecked(true);
    neuAufbau();
    KontenlisteErmitteln();
}

// Another kind of bookings grid (monthly sums, internal or external): its own stored extended
// sort, and no search or column sort carried over.
void Kontoblatt::neuAufbau()
{
    mSuche = gridkit::SucheZuruecksetzen(mSuche);
    mBuchungenSortFeld.clear();
    mBuchungenSortRichtung = QStringLiteral("ASC");
    mErwSortierungAn = false;
    mErwSortierung = EinstellungLesen(QStringLiteral("ErweiterteSortierung")
                                          + LayoutName(mOPModus, Monatsgruppierung->isChecked(), externeKonten(), quelle()),
                                      QString(), true);
    if (!mErwSortierung.isEmpty()) {
        mErwSortierungAn = mErwSortierung.startsWith(QLatin1Char('1'));
        mErwSortierung = mErwSortierung.mid(1);
    }
}

void Kontoblatt::KontenlisteErmitteln()
{
    const QString bedingung = KontenBedingung(mOPModus, QString(), AktiveKonten->isChecked(), externeKonten());
    mKontenBedingung = bedingung;
    const QString sql = KontenAbfrage(mOPModus, bedingung, mKontenSortFeld, mKontenSortRichtung);
    const QString schluessel = mOPModus ? QStringLiteral("OPKontoNr") : QStringLiteral("KontoNr");
    const QString name = mOPModus ? QStringLiteral("Suchname") : QStringLiteral("Bezeichnung");
    QList<QVariantList> zeilen;
    mKontoNummern.clear();
    auto lesen = [&](const QString& abfrage) {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(abfrage, db::dbOpenDynaset, db::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString nr = vb::CStr(NullLeerZuNull(rs.Fields(schluessel).Value()));
            const QVariant n = rs.Fields(name).Value();
            zeilen << QVariantList{nr, vb::IsNull(n) ? QString() : vb::CStr(n)};
            mKontoNummern << nr;
        }
        rs.Close();
    };
    try {
        lesen(sql);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Ermitteln der Konten-Daten!\r") + vb::fehlerZeilen(f) + QStringLiteral("\r\r") + sql, ui::vbOKOnly);
        return;
    }
    // An account handed in that the list does not show (hidden, or of the other kind) is added
    // to it, so that the sheet never shows one account's bookings under another one's row.
    const bool erstesMal = !mAktiviert;
    if (erstesMal && !mKontoNr.isEmpty() && !mKontoNummern.contains(mKontoNr)) {
        const int vorher = int(zeilen.size());
        vb::weiterBeiFehler([&] { lesen(KontenSQL(mOPModus) + QStringLiteral(" WHERE ") + schluessel + QStringLiteral(" = ") + db::sql::literal(mKontoNr)); });
        if (zeilen.size() == vorher) {
            ui::MsgBox(QStringLiteral("Das Konto ") + mKontoNr + QStringLiteral(" ist nicht vorhanden!"), ui::vbOKOnly);
            mKontoNr.clear();
        }
    }
    const QString behalten = mKontoNr;
    {
        const QSignalBlocker sperre(TDBGrid1->selectionModel());
        m_konten->setze({mOPModus ? QStringLiteral("OP-Konto") : QStringLiteral("Konto"), name}, zeilen);
    }
    TDBGrid1->resizeColumnToContents(0);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    int zeile = 0;
    if (erstesMal && !behalten.isEmpty()) zeile = std::max(0, int(mKontoNummern.indexOf(behalten)));
    if (zeilen.isEmpty()) {
        mKontoNr.clear();
        KontoBuchungenErmitteln();
        return;
    }
    const QModelIndex i = m_konten->index(zeile, 0);
    TDBGrid1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    TDBGrid1->scrollTo(i);
    Data1_Reposition();
}

void Kontoblatt::Data1_Reposition()
{
    const int r = TDBGrid1->currentIndex().row();
    mKontoNr = r >= 0 && r < mKontoNummern.size() ? mKontoNummern[r] : QString();
    KontoBuchungenErmitteln();
}

void Kontoblatt::KontoBuchungenErmitteln()
{
    ui::Sanduhr sanduhr;
    Auswahl a;
    a.KontoNr = mKontoNr;
    a.OPModus = mOPModus;
    a.ExterneKonten = externeKonten();
    a.Verbindungsart = mandant().Verbindungsart;
    a.Monatssummen = Monatsgruppierung->isChecked();
    a.Von = datum(0);
    a.Bis = datum(1);
    a.Suche = mSuche.suchsql;
    const int q = quelle();
    if (mErwSortierungAn && !mErwSortierung.isEmpty()) a.Sortierung = mErwSortierung;
    else if (!mBuchungenSortFeld.isEmpty()) a.Sortierung = mBuchungenSortFeld + QLatin1Char(' ') + mBuchungenSortRichtung;
    else a.Sortierung = StandardSortierung(q);
    const Abfrage abfrage = BuchungenAbfrage(a);
    try {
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
    QStringList kopf;
    QList<QVariantList> zeilen;
    QList<int> rechts;
    auto geld = [](const vb::Currency& c) { return QVariant::fromValue(c); };
    if (a.Monatssummen) {
        kopf = {QStringLiteral("Monat"), QStringLiteral("Jahr"), QStringLiteral("Soll"), QStringLiteral("Haben"), QStringLiteral("Saldo")};
        rechts = {2, 3, 4};
        for (const Zeile& z : mZeilen) zeilen << QVariantList{z.Monat, z.Jahr, geld(z.Soll), geld(z.Haben), geld(z.Saldo)};
    } else {
        kopf = {QStringLiteral("Datum"), QStringLiteral("Lfd.Nr."), QStringLiteral("Beleg"), QStringLiteral("Buchungstext"),
                mOPModus ? QStringLiteral("Sachkonten") : QStringLiteral("Gegenkonten"), QStringLiteral("Soll"), QStringLiteral("Haben"),
                QStringLiteral("Saldo")};
        rechts = {1, 5, 6, 7};
        if (mOPModus) kopf << QStringLiteral("Vorgang") << QStringLiteral("OP-Art");
        for (const Zeile& z : mZeilen) {
            QVariantList r{z.Belegdatum, z.LfdNr, z.Belegnummer, z.Buchungstext, z.Gegenkonten, geld(z.Soll), geld(z.Haben), geld(z.Saldo)};
            if (mOPModus) r << z.OPVorgangsNr << z.OPArt;
            zeilen << r;
        }
    }
    m_buchungen->setze(kopf, zeilen, rechts);
    TDBGrid2->resizeColumnsToContents();
    TDBGrid2->horizontalHeader()->setStretchLastSection(true);
    if (!zeilen.isEmpty()) TDBGrid2->setCurrentIndex(m_buchungen->index(0, 0));
    SortErweiterung->setText(QStringLiteral("Erweiterte Sortierung: ") + (mErwSortierungAn ? QStringLiteral("Ein") : QStringLiteral("Aus"))
                             + QStringLiteral("\r\n") + (mErwSortierung.isEmpty() ? QStringLiteral("<nicht festgelegt>") : mErwSortierung));
    summenZeigen();
    SymbolleisteFreigeben(false);
    if (a.Monatssummen) {
        tool(QStringLiteral("Belegdruck"))->setEnabled(false);
        tool(QStringLiteral("Buchung"))->setEnabled(false);
    }
}

void Kontoblatt::summenZeigen()
{
    const vb::Currency werte[4] = {mSalden.ABSaldo(), mSalden.Vorsaldo(), mSalden.Umsatz(), mSalden.Neusaldo()};
    for (int i = 0; i < 4; ++i) TDBGrid3->item(0, i)->setText(betragText(werte[i]));
}

void Kontoblatt::SymbolleisteFreigeben(bool Alle)
{
    const bool aktiv = Alle || !mZeilen.isEmpty();
    for (QAction* t : mBand->actions()) {
        const QString n = t->objectName();
        if (n == u"Suchen" || n == u"Schließen") {
        } else if (n == u"Drucken") {
            t->setEnabled(Alle || !mKontoNummern.isEmpty());
        } else {
            t->setEnabled(aktiv);
        }
        if (Alle) t->setEnabled(true), t->setVisible(true);
    }
    QAction* buchung = tool(QStringLiteral("Buchung"));
    if (buchung->isEnabled() && !Alle) buchung->setEnabled(!externeKonten());
}

void Kontoblatt::ZeitraumDatenSetzen(int code)
{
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
    if (index != 17) KontoBuchungenErmitteln();
}

void Kontoblatt::VonBisDatum_LostFocus(int index)
{
    QLineEdit* f = VonBisDatum[index];
    if (!mAktiviert || f->text() == mAlterWert) return;
    if (f->text().trimmed().isEmpty() || !datum(index).isValid()) {
        ui::MsgBox(QStringLiteral("Eine Leereingabe ist nicht zulässig!\r\rBitte korrigieren Sie die Eingabe."), ui::vbOKOnly);
        f->setText(mAlterWert);
        f->setFocus();
        return;
    }
    if (Zeitraum->currentIndex() != 17) {
        Zeitraum->setCurrentIndex(17);
        mZeitraum = 17;
        mandant().MandantOptionen.AktuellerZeitraum = 17;
    }
    mAlterWert = f->text();
    KontoBuchungenErmitteln();
}

void Kontoblatt::befehl(const QString& name)
{
    QAction* t = tool(name);
    if (!t || !t->isEnabled() || !t->isVisible()) return;
    if (name == u"Schließen") {
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
        else close();
    }
    else if (name == u"Suchen") suchen();
    else if (name == u"Export") exportieren();
    else if (name == u"Belegdruck") belegdruck();
    else if (name == u"Buchung") buchungOeffnen();
    else if (name == u"Drucken") drucken();
}

db::Recordset Kontoblatt::buchungenRecordset() const
{
    return posting::datenbankDerQuelle(mAbfrage.quelle).OpenRecordset(mAbfrage.sql, db::dbOpenDynaset, db::dbReadOnly);
}

void Kontoblatt::suchen()
{
    const QString alt = mSuche.suchsql;
    vb::weiterBeiFehler([&] { gridkit::SucheAufrufen(mSuche, buchungenRecordset(), font()); });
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
    const int r = TDBGrid2->currentIndex().row();
    if (r < 0 || r >= mZeilen.size()) return;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = buchungenRecordset();
        rs.FindFirst(QStringLiteral("LfdNr = ") + QString::number(mZeilen[r].LfdNr));
        if (!rs.NoMatch()) berichte::BelegDrucken(rs, this, mAbfrage.quelle != 0);
    });
    TDBGrid2->setFocus();
}

void Kontoblatt::buchungOeffnen()
{
    const int r = TDBGrid2->currentIndex().row();
    if (r < 0 || r >= mZeilen.size()) return;
    const Zeile& z = mZeilen[r];
    const int jahr = mandant().AktuellesBuchungsjahr;
    if (mandant().geschaeftsjahr().buchungsjahr(z.Belegdatum) != jahr) {
        ui::MsgBox(QStringLiteral("Die direkte Buchungsanzeige kann nur für das \reingestellte Buchungsjahr %1 erfolgen!").arg(jahr), ui::vbOKOnly);
        return;
    }
    ui::Sanduhr sanduhr;
    ui::StatusText(QStringLiteral("Buchung wird in der Buchungsmaske geladen..."));
    auto* maske = new buchung::Buchungsmaske;
    maske->setAttribute(Qt::WA_DeleteOnClose);
    maske->buchungenLaden(z.LfdNr);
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
    d.abfrage = mAbfrage;
    d.salden = mSalden;
    d.zeitraumText = Zeitraum->currentText();
    d.kontenAbfrage = KontenAbfrage(mOPModus, mKontenBedingung, mKontenSortFeld, mKontenSortRichtung);
    KontoblattDrucken(d);
    if (QWidget* w = focusWidget()) w->setFocus();
}

void Kontoblatt::SortErweiterung_MouseUp(Qt::MouseButton knopf)
{
    if (knopf == Qt::RightButton || (knopf == Qt::LeftButton && mErwSortierung.isEmpty())) {
        if (Monatsgruppierung->isChecked()) return;
        std::optional<QString> neu;
        vb::weiterBeiFehler([&] { neu = gridkit::SortierungWaehlen(buchungenRecordset(), font(), mErwSortierung); });
        if (!neu) return;
        mErwSortierung = *neu;
        mErwSortierungAn = true;
    } else if (knopf == Qt::LeftButton) {
        mErwSortierungAn = !mErwSortierungAn;
    } else {
        return;
    }
    EinstellungSchreiben(QStringLiteral("ErweiterteSortierung") + mAbfrage.layoutName,
                         (mErwSortierungAn ? QStringLiteral("1") : QStringLiteral("0")) + mErwSortierung, true);
    KontoBuchungenErmitteln();
}

void Kontoblatt::KontoblattKontextmenue()
{
    const auto& popup = gridkit::dienste().popupAuswahl;
    if (!popup) return;
    auto marke = [](bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); };
    const QStringList eintraege = {
        QStringLiteral("Drucken;Drucken"), QStringLiteral("Suchmenü aufrufen;Suchen"), QStringLiteral("Suche ausschalten"),
        QStringLiteral("Symbolleiste ausblenden;;;") + marke(mBand->isHidden()), QString(),
        QStringLiteral("Kontenlisten-Bereich verkleinern;;;") + marke(mKontenBereichKlein), QString(), QStringLiteral("Abbruch;Ende")};
    switch (popup(eintraege, true, nullptr, QString(), 0, 0, -1)) {
    case 1: befehl(QStringLiteral("Drucken")); break;
    case 2: befehl(QStringLiteral("Suchen")); break;
    case 3:
        mSuche = gridkit::SucheZuruecksetzen(mSuche);
        KontoBuchungenErmitteln();
        break;
    case 4: mBand->setVisible(mBand->isHidden()); break;
    case 6:
        mKontenBereichKlein = !mKontenBereichKlein;
        SortErweiterung->setVisible(!mKontenBereichKlein);
        break;
    default: break;
    }
}

void Kontoblatt::contextMenuEvent(QContextMenuEvent* e)
{
    KontoblattKontextmenue();
    e->accept();
}

void Kontoblatt::keyPressEvent(QKeyEvent* e)
{
    const auto mod = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_Escape: befehl(QStringLiteral("Schließen")); return;
    case Qt::Key_F2: gridkit::RechnerAufrufen(this, false); return;
    case Qt::Key_F3: befehl(QStringLiteral("Suchen")); return;
    case Qt::Key_F7:
        if (!Monatsgruppierung->isChecked() && !mZeilen.isEmpty()) belegdruck();
        return;
    case Qt::Key_F11: NaechstesFensterAktivieren(this); return;
    case Qt::Key_R:
        if (mod == Qt::ControlModifier) {
            KontoBuchungenErmitteln();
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
    for (int i = 0; i < 2; ++i) {
        if (o != VonBisDatum[i]) continue;
        if (e->type() == QEvent::FocusIn) {
            ui::StatusText(QString::fromLatin1(i == 0 ? "Von-Datum eingeben" : "Bis-Datum eingeben"));
            mAlterWert = VonBisDatum[i]->text();
        } else if (e->type() == QEvent::FocusOut) {
            VonBisDatum_LostFocus(i);
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    if (o == Zeitraum && e->type() == QEvent::FocusIn) ui::StatusText(QStringLiteral("Anzeigezeitraum auswählen (Jahr/Monat/Quartal)"));
    if (o == Zeitraum && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (o == SortErweiterung && e->type() == QEvent::MouseButtonRelease) {
        SortErweiterung_MouseUp(static_cast<QMouseEvent*>(e)->button());
        return true;
    }
    if ((o == TDBGrid1 || o == TDBGrid2) && e->type() == QEvent::FocusIn)
        ui::StatusText(o == TDBGrid1 ? QStringLiteral("Vorhandene Konten") : QStringLiteral("Vorhandene Buchungen für das gewählte Konto"));
    return QWidget::eventFilter(o, e);
}

void Kontoblatt::closeEvent(QCloseEvent* e)
{
    if (mZeilen.isEmpty()) SymbolleisteFreigeben(true);
    auto& m = mandant();
    m.MandantOptionen.AktuellerZeitraum = mZeitraumMerken == -1 ? mZeitraum : mZeitraumMerken;
    INISchreiben(kApp, kAbschnitt, QStringLiteral("AktiveKonten"), AktiveKonten->isChecked() ? 1 : 0);
    INISchreiben(kApp, kAbschnitt, QStringLiteral("KontenBereichVerkleinern"), mKontenBereichKlein ? QStringLiteral("Wahr") : QStringLiteral("Falsch"));
    ui::StatusText(QString());
    e->accept();
}

} // namespace kontoblatt

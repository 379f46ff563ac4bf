#include "buchung/window/buchungsmaske.h"
#include "platform/ui/abbau.h"

#include "buchung/belegnummer.h"
#include "buchung/pruefung.h"
#include "buchung/salden.h"
#include "buchung/vorlage.h"
#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/opangaben.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "gridkit/clstdbcombo.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/f6kopie.h"
#include "gridkit/formhilfen.h"
#include "gridkit/rechner.h"
#include "gridkit/suchlistef5.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/korrektur.h"
#include "reports/belegdruck.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace buchung {

namespace {

const char* const kSpalten[] = {"LfdNr", "Belegdatum", "Belegnummer", "Buchungstext", "Ausgangskonto", "Gegenkonto",
                                "UStKonto", "Brutto", "UStBetrag", "Netto"};
const QString kDatumFormat = QStringLiteral("dd.MM.yyyy");
const QString kKontenSQL = QStringLiteral(
    "SELECT Konten.*, (KontoNr + ' ' + IIF(ISNULL(Bezeichnung), '', Bezeichnung)) AS KontoNrBezeichnung FROM Konten ");
const QString kNichtQX = QStringLiteral(" AND (NOT QXVerbindung)");
const QString kINI = QStringLiteral("Torvala für Windows");

QString betragText(vb::Currency c)
{
    return QLocale(QLocale::German).toString(c.toDouble(), 'f', 2);
}

vb::Currency betragLesen(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    t.remove(QLatin1Char('.'));
    const auto c = vb::Currency::parseInvariant(t.replace(QLatin1Char(','), QLatin1Char('.')));
    return c ? vb::runden(*c, 2, vb::Rundung::HalbWegVonNull) : vb::Currency();
}

QString feldText(const db::Recordset& rs, const QString& feld)
{
    const QVariant v = rs.Fields(feld).Value();
    return vb::IsNull(v) ? QString() : v.toString();
}

QVariant leerZuNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

QString kontoBezeichnung(const QString& nr)
{
    QString text;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = %1").arg(db::sql::literal(nr)), db::dbOpenSnapshot);
        if (!rs.Eof()) text = feldText(rs, QStringLiteral("Bezeichnung"));
    });
    return text;
}

// The F5 list as the grid framework offers it (replaceable by the wiring and the tests).
QVariant suchlisteZeigen(const gridkit::SuchlisteAufruf& a)
{
    const auto& f = gridkit::dienste().suchliste;
    return f ? f(a) : gridkit::SuchlisteZeigen(a);
}

// After a modal dialog the window is active again only later; the focus waits for it.
void fokusZurueck(QWidget* w)
{
    if (!w) return;
    w->activateWindow();
    w->setFocus();
}

bool istLesezeichen(const QVariant& bm) { return bm.isValid() && !bm.isNull() && !bm.toByteArray().isEmpty(); }

} // namespace

Buchungsmaske::Buchungsmaske(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Buchungsmaske"));
    setWindowTitle(QStringLiteral("Buchungen bearbeiten"));
    m_speicherfeld = INILesen(kINI, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), QStringLiteral("Brutto"));
    m_fensterZeitraum = mandant().MandantOptionen.AktuellerZeitraum;
    if (m_fensterZeitraum < 0 || m_fensterZeitraum > 16) m_fensterZeitraum = 0;
    BelegkreislaufLesenSchreiben(false);
    aufbauen();
    buchungenLaden();
    eingabemodusSetzen(false, false);
}

namespace {
Buchungsmaske::OPAutomatikAufruf& opAutomatikAufruf()
{
    static Buchungsmaske::OPAutomatikAufruf f;
    return f;
}
} // namespace

Buchungsmaske::~Buchungsmaske()
{
    ui::kinderSignaleTrennen(this);
    INISchreiben(kINI, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), m_speicherfeld);
    if (m_offen) m_offen->verwerfen();
}

void Buchungsmaske::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    m_band = new QToolBar(this);
    m_band->setObjectName(QStringLiteral("mitb"));
    struct Tool {
        const char* name;
        QString caption, tipp, tasten;
    };
    const Tool tools[] = {
        {"Neu", QStringLiteral("Neu<F9>"), QStringLiteral("Neuen Datensatz eingeben"), QStringLiteral("F9")},
        {"Ändern", QStringLiteral("Änd&ern"), QStringLiteral("Aktuellen Datensatz ändern"), QStringLiteral("Alt+E")},
        {"Korrektur", QStringLiteral("&Korrektur"), QStringLiteral("Korrektur-Buchung vornehmen"), QStringLiteral("Alt+K")},
        {nullptr, {}, {}, {}},
        {"Suchen", QStringLiteral("Suche<F3>"), QStringLiteral("Datensuche aufrufen"), QStringLiteral("F3")},
        {"Optionen", QStringLiteral("&Optionen"), QStringLiteral("Buchungsoptionen einstellen"), QStringLiteral("Alt+O")},
        {"Belegdruck", QStringLiteral("&Belegdruck"), QStringLiteral("Den aktuellen Beleg als Einzel-Belegdruck ausgeben"),
         QStringLiteral("Alt+B, F8")},
        {"OP", QStringLiteral("O&P's"), QStringLiteral("Automatische OP-Buchungen durchführen (Sollstellungen/Zahlungen)"),
         QStringLiteral("Alt+P")},
        {nullptr, {}, {}, {}},
        {"Schließen", QStringLiteral("Schließen"), QStringLiteral("Arbeitsfenster schließen"), QString()},
    };
    for (const Tool& t : tools) {
        if (!t.name) {
            m_band->addSeparator();
            continue;
        }
        QAction* a = m_band->addAction(t.caption);
        a->setObjectName(QString::fromUtf8(t.name));
        // The keys are the window's own (keyPressEvent), so they act only inside this window.
        a->setToolTip(t.tasten.isEmpty() ? t.tipp : t.tipp + QStringLiteral(" (") + t.tasten + u')');
        a->setProperty("Tasten", t.tasten);
        const QString name = QString::fromUtf8(t.name);
        connect(a, &QAction::triggered, this, [this, name] { befehl(name); });
    }
    tool(QStringLiteral("OP"))->setEnabled(bool(opAutomatikAufruf()));
    haupt->addWidget(m_band);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setColumnCount(int(std::size(kSpalten)));
    QStringList koepfe;
    for (const char* s : kSpalten) koepfe << QString::fromUtf8(s);
    m_grid->setHorizontalHeaderLabels(koepfe);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { befehl(QStringLiteral("Ändern")); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int zeile, int, int alteZeile, int) {
        if (m_eingabemodus || zeile == alteZeile) return;
        const qint32 lfd = aktuelleLfdNr();
        if (lfd <= 0) return;
        vb::weiterBeiFehler([&] {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenSnapshot);
            if (!rs.Eof()) felderAusZeile(rs);
        });
        korrektursperreSetzen();
        if (programm().ProgrammOptionen.KontenSaldoAnzeige) kontensaldenAnzeigen();
    });
    haupt->addWidget(m_grid, 1);

    // Period, number circle, building and flat.
    auto* auswahl = new QHBoxLayout;
    auto* zeitraumBox = new QGroupBox(QStringLiteral("&Zeitraum"), this);
    auto* zl = new QHBoxLayout(zeitraumBox);
    m_zeitraum = new QComboBox(zeitraumBox);
    m_zeitraum->setObjectName(QStringLiteral("Zeitraum"));
    m_zeitraum->setToolTip(QStringLiteral("Selektion der Buchungen auf Jahr/Monat/Quartal"));
    for (int code = 0; code <= 16; ++code) m_zeitraum->addItem(ZeitraumText(code, true), code);
    m_zeitraum->setCurrentIndex(m_fensterZeitraum);
    connect(m_zeitraum, &QComboBox::activated, this, &Buchungsmaske::zeitraumGewechselt);
    zl->addWidget(m_zeitraum);
    auswahl->addWidget(zeitraumBox);

    auto* belegBox = new QGroupBox(QStringLiteral("Beleg &hochzählen"), this);
    auto* bl = new QHBoxLayout(belegBox);
    m_beleghoch = new QComboBox(belegBox);
    m_beleghoch->setObjectName(QStringLiteral("Beleghoch"));
    m_beleghoch->setToolTip(QStringLiteral("Einstellung ob und aus welchem Kreislauf die Beleg-Nr hochgezählt werden soll"));
    m_beleghoch->addItem(QStringLiteral("ausgeschaltet"), -1);
    for (int n = 0; n < 10; ++n)
        m_beleghoch->addItem(QStringLiteral("aus Kreislauf %1  %2").arg(n).arg(belegkreislauf().Belegkreislaeufe[size_t(n)]), n);
    const auto& mo = mandant().MandantOptionen;
    m_beleghoch->setCurrentIndex(mo.Beleghoch ? mo.AktuellerBelegkreislauf + 1 : 0);
    connect(m_beleghoch, &QComboBox::activated, this, &Buchungsmaske::belegkreisGewechselt);
    bl->addWidget(m_beleghoch);
    auswahl->addWidget(belegBox);

    auto* objektBox = new QGroupBox(QStringLiteral("Gebäude / &Wohnung"), this);
    auto* ol = new QHBoxLayout(objektBox);
    m_gebaeude = new QComboBox(objektBox);
    m_gebaeude->setObjectName(QStringLiteral("Gebäude"));
    m_gebaeude->setToolTip(QStringLiteral("Auswahl des zu bebuchenden Gebäudes"));
    m_gebaeude->installEventFilter(this);
    m_wohnung = new QComboBox(objektBox);
    m_wohnung->setObjectName(QStringLiteral("Wohnung"));
    m_wohnung->setToolTip(QStringLiteral("Auswahl der zu bebuchenden Wohnung"));
    m_wohnung->installEventFilter(this);
    gebaeudeListeLaden();
    wohnungListeLaden();
    connect(m_gebaeude, &QComboBox::activated, this, [this] {
        // Another building leaves no flat of the former one on the booking.
        if (m_eingabemodus && !m_laedt) m_wohnung->setCurrentIndex(0);
    });
    connect(m_wohnung, &QComboBox::activated, this, [this](int i) {
        if (!m_eingabemodus || i <= 0) return;
        const QVariant objekt = m_wohnung->itemData(i, Qt::UserRole + 1);
        const int g = m_gebaeude->findData(objekt);
        if (g >= 0) m_gebaeude->setCurrentIndex(g);
    });
    ol->addWidget(m_gebaeude);
    ol->addWidget(m_wohnung);
    auswahl->addWidget(objektBox, 1);
    haupt->addLayout(auswahl);

    auto* eingabe = new QGridLayout;
    auto feld = [this](const char* name, const char* datenfeld) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QString::fromUtf8(name));
        f->setProperty("DataField", QString::fromUtf8(datenfeld));
        f->installEventFilter(this);
        return f;
    };
    int z = 0;
    m_datum = feld("TDBDate1", "Belegdatum");
    m_datum->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    m_datum->setToolTip(QStringLiteral("Belegdatum"));
    eingabe->addWidget(new QLabel(QStringLiteral("&Datum"), this), z, 0);
    eingabe->addWidget(m_datum, z, 1);
    m_belegNummer = feld("BelegNummer", "Belegnummer");
    m_belegNummer->setToolTip(QStringLiteral("Beleg-Nr"));
    m_belegNummer->setMaxLength(belegnummerLaenge());
    eingabe->addWidget(new QLabel(QStringLiteral("Beleg-&Nr"), this), z, 2);
    eingabe->addWidget(m_belegNummer, z, 3);
    ++z;
    m_vorlageNr = feld("VorlageNr", "Vorlagennummer");
    m_vorlageNr->setToolTip(QStringLiteral("Nr einer gespeicherten Buchungsvorlage"));
    eingabe->addWidget(new QLabel(QStringLiteral("&Vorlage"), this), z, 0);
    eingabe->addWidget(m_vorlageNr, z, 1);
    connect(m_vorlageNr, &QLineEdit::editingFinished, this, &Buchungsmaske::vorlageGewechselt);
    m_vorlageText = feld("VorlageText", "Buchungstext");
    m_vorlageText->setToolTip(QStringLiteral("Buchungstext"));
    m_vorlageText->setMaxLength(100);
    eingabe->addWidget(new QLabel(QStringLiteral("&Text"), this), z, 2);
    eingabe->addWidget(m_vorlageText, z, 3, 1, 3);
    ++z;
    auto* eaBox = new QGroupBox(this);
    eaBox->setToolTip(QStringLiteral("Buchungsseite für das Ausgangskonto"));
    auto* eaLayout = new QHBoxLayout(eaBox);
    m_ea = new QButtonGroup(this);
    const char* eaNamen[] = {"&Einnahme", "&Ausgabe"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(eaNamen[i]), eaBox);
        r->setObjectName(QStringLiteral("SSDBOptSet1_0_%1").arg(i));
        r->installEventFilter(this);
        m_ea->addButton(r, i);
        eaLayout->addWidget(r);
    }
    connect(m_ea, &QButtonGroup::idClicked, this, [this] { kontensaldenAnzeigen(); });
    eingabe->addWidget(eaBox, z, 0, 1, 3);
    m_freieBuchung = new QCheckBox(QStringLiteral("&Freie Buchung"), this);
    m_freieBuchung->setObjectName(QStringLiteral("FreieBuchung"));
    m_freieBuchung->setToolTip(QStringLiteral("Freie Buchung mit beliebigen Konten"));
    m_freieBuchung->setFocusPolicy(Qt::NoFocus);
    connect(m_freieBuchung, &QCheckBox::clicked, this, [this] {
        if (!m_eingabemodus) return;
        // Only this click writes the kind: "FR", or an empty text (never Null).
        m_buchungsart = m_freieBuchung->isChecked() ? QStringLiteral("FR") : QString();
        freieBuchungUmschalten();
    });
    eingabe->addWidget(m_freieBuchung, z, 3);
    m_ruecklage = new QCheckBox(QStringLiteral("Ausgabe aus Rücklage"), this);
    m_ruecklage->setObjectName(QStringLiteral("Rücklagenausgabe"));
    m_ruecklage->setProperty("DataField", QStringLiteral("Rücklagenausgabe"));
    m_ruecklage->setToolTip(QStringLiteral("Buchung ist eine Ausgabe aus der Instandhaltungsrücklage"));
    m_ruecklage->installEventFilter(this);
    eingabe->addWidget(m_ruecklage, z, 5);
    m_opKnopf = new QPushButton(QStringLiteral("OP?"), this);
    m_opKnopf->setObjectName(QStringLiteral("Command1"));
    m_opKnopf->setToolTip(QStringLiteral("OP-Eingabehilfe aufrufen (auch per F7)"));
    m_opKnopf->setFocusPolicy(Qt::NoFocus);
    connect(m_opKnopf, &QPushButton::clicked, this, &Buchungsmaske::opAngaben);
    eingabe->addWidget(m_opKnopf, z, 4);
    ++z;
    const char* kontoNamen[] = {"KontoAusgang", "KontoGegen", "KontoUSt"};
    const char* kontoFelder[] = {"Ausgangskonto", "Gegenkonto", "UStKonto"};
    const char* kontoTitel[] = {"Ausg-&Kto", "&Geg-Kto", "&USt-Kto"};
    const char* kontoTipps[] = {"Ausgangskonto", "Gegenkonto", "Umsatzsteuerkonto"};
    for (int i = 0; i < 3; ++i) {
        m_kontoListe[i] = new ui::Data(this);
        m_kontoListe[i]->hide();
        m_konto[i] = new ui::TDBCombo(this);
        m_konto[i]->setObjectName(QString::fromUtf8(kontoNamen[i]));
        m_konto[i]->setDataField(QString::fromUtf8(kontoFelder[i]));
        m_konto[i]->setToolTip(QString::fromUtf8(kontoTipps[i]));
        m_konto[i]->LimitToList = true;
        m_konto[i]->BoundColumn = QStringLiteral("KontoNr");
        m_konto[i]->ListField = QStringLiteral("KontoNrBezeichnung");
        eingabe->addWidget(new QLabel(QString::fromUtf8(kontoTitel[i]), this), z, 0);
        eingabe->addWidget(m_konto[i], z, 1, 1, 3);
        ++z;
    }
    connect(m_konto[0], &ui::TDBCombo::ItemChange, this, [this] { if (!m_laedt) kontoGewechselt(0); });
    connect(m_konto[1], &ui::TDBCombo::ItemChange, this, [this] { if (!m_laedt) kontoGewechselt(1); });
    connect(m_konto[2], &ui::TDBCombo::ItemChange, this, [this] { if (!m_laedt) ustKontoGewechselt(); });
    m_ustProzent = new QLabel(QStringLiteral("0"), this);
    m_ustProzent->setObjectName(QStringLiteral("UStProzentSatz"));
    m_ustProzent->setToolTip(QStringLiteral("USt-Prozentsatz"));
    eingabe->addWidget(m_ustProzent, z - 1, 4);
    eingabe->addWidget(new QLabel(QStringLiteral("%"), this), z - 1, 5);

    auto* raBox = new QGroupBox(this);
    raBox->setToolTip(QStringLiteral("Rechenart für die Buchungsbeträge"));
    auto* raLayout = new QHBoxLayout(raBox);
    m_rechenart = new QButtonGroup(this);
    const char* raNamen[] = {"Brutto", "Br+USt", "Netto", "Ne+USt"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(raNamen[i]), raBox);
        r->setObjectName(QStringLiteral("SSDBOptSet1_1_%1").arg(i));
        r->installEventFilter(this);
        m_rechenart->addButton(r, i);
        raLayout->addWidget(r);
    }
    connect(m_rechenart, &QButtonGroup::idClicked, this, [this] { betragsfelderFreigeben(); });
    eingabe->addWidget(raBox, z++, 0, 1, 6);
    const char* betragTitel[] = {"&Brutto", "USt", "Netto"};
    const char* betragFelder[] = {"Brutto", "UStBetrag", "Netto"};
    const char* betragTipps[] = {"Bruttobetrag", "Umsatzsteuer-Betrag", "Nettobetrag"};
    for (int i = 0; i < 3; ++i) {
        m_betrag[i] = feld(QStringLiteral("TDBNumber1_%1").arg(i).toLatin1().constData(), betragFelder[i]);
        m_betrag[i]->setAlignment(Qt::AlignRight);
        m_betrag[i]->setToolTip(QString::fromUtf8(betragTipps[i]));
        eingabe->addWidget(new QLabel(QString::fromUtf8(betragTitel[i]), this), z, i * 2);
        eingabe->addWidget(m_betrag[i], z, i * 2 + 1);
        connect(m_betrag[i], &QLineEdit::textEdited, this, [this, i] { betragGeaendert(i); });
    }
    ++z;

    auto* unten = new QHBoxLayout;
    unten->addLayout(eingabe, 3);
    for (int s = 0; s < 2; ++s) {
        m_saldo[s] = new QTableWidget(3, 2, this);
        m_saldo[s]->setObjectName(QStringLiteral("KontoGrid%1").arg(s));
        m_saldo[s]->setHorizontalHeaderLabels({QStringLiteral("Soll"), QStringLiteral("Haben")});
        m_saldo[s]->setVerticalHeaderLabels({QStringLiteral("Vorsaldo"), QStringLiteral("Buchung"), QStringLiteral("Neusaldo")});
        m_saldo[s]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_saldo[s]->setFocusPolicy(Qt::NoFocus);
        m_saldo[s]->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        unten->addWidget(m_saldo[s], 1);
    }
    haupt->addLayout(unten);

    setTabOrder(m_datum, m_belegNummer);
    setTabOrder(m_belegNummer, m_vorlageNr);
    setTabOrder(m_vorlageNr, m_vorlageText);
    setTabOrder(m_vorlageText, m_ea->button(0));
    setTabOrder(m_ea->button(0), m_konto[0]->editFeld());
    setTabOrder(m_konto[0]->editFeld(), m_konto[1]->editFeld());
    setTabOrder(m_konto[1]->editFeld(), m_konto[2]->editFeld());
    setTabOrder(m_konto[2]->editFeld(), m_rechenart->button(0));
    for (ui::TDBCombo* k : m_konto) k->editFeld()->installEventFilter(this);
    setTabOrder(m_rechenart->button(0), m_betrag[0]);
    setTabOrder(m_betrag[0], m_betrag[1]);
    setTabOrder(m_betrag[1], m_betrag[2]);
    setTabOrder(m_betrag[2], m_ruecklage);
}

void Buchungsmaske::gebaeudeListeLaden()
{
    m_gebaeude->clear();
    m_gebaeude->addItem(QString());
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Nr, [GebäudeNr], Suchname FROM Objekt ORDER BY [GebäudeNr]"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            m_gebaeude->addItem((feldText(rs, QStringLiteral("GebäudeNr")) + u' ' + feldText(rs, QStringLiteral("Suchname"))).trimmed(),
                                rs.Fields(QStringLiteral("Nr")).Value());
    });
}

void Buchungsmaske::wohnungListeLaden()
{
    m_wohnung->clear();
    m_wohnung->addItem(QString());
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Nr, ObjektNr, WohnungNr, Suchname FROM Wohnung ORDER BY ObjektNr, WohnungNr"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            m_wohnung->addItem((feldText(rs, QStringLiteral("WohnungNr")) + u' ' + feldText(rs, QStringLiteral("Suchname"))).trimmed(),
                               rs.Fields(QStringLiteral("Nr")).Value());
            m_wohnung->setItemData(m_wohnung->count() - 1, rs.Fields(QStringLiteral("ObjektNr")).Value(), Qt::UserRole + 1);
        }
    });
}

QVariant Buchungsmaske::gebaeudeWert() const
{
    return m_gebaeude->currentIndex() > 0 ? m_gebaeude->currentData() : QVariant();
}

QVariant Buchungsmaske::wohnungWert() const
{
    return m_wohnung->currentIndex() > 0 ? m_wohnung->currentData() : QVariant();
}

QAction* Buchungsmaske::tool(const QString& name) const
{
    return m_band->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

qint32 Buchungsmaske::aktuelleLfdNr() const
{
    const int z = m_grid->currentRow();
    if (z < 0 || !m_grid->item(z, 0)) return 0;
    return m_grid->item(z, 0)->text().toInt();
}

QString Buchungsmaske::journalBedingung() const
{
    const auto& zr = zeitraum();
    QString b = QStringLiteral("Neubuchung = False");
    if (zr.ZeitraumVon.isValid())
        b += QStringLiteral(" AND (Belegdatum BETWEEN %1 AND %2)").arg(db::sql::literal(zr.ZeitraumVon), db::sql::literal(zr.ZeitraumBis));
    if (!m_suche.suchsql.isEmpty()) b += QStringLiteral(" AND (") + m_suche.suchsql + u')';
    return b;
}

db::Recordset Buchungsmaske::journalRecordset(qint32 lfdNr) const
{
    const QString sql = lfdNr > 0 ? QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfdNr)
                                  : QStringLiteral("SELECT * FROM Journal WHERE ") + journalBedingung() +
                                        QStringLiteral(" ORDER BY LfdNr ASC");
    return mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenDynaset);
}

void Buchungsmaske::buchungenLaden(qint32 positionieren)
{
    const qint32 vorher = positionieren > 0 ? positionieren : aktuelleLfdNr();
    const QSignalBlocker sperre(m_grid);
    m_grid->setRowCount(0);
    ZeitraumSetzen(m_fensterZeitraum);
    auto lesen = [this](const QString& bedingung) {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Journal WHERE ") + bedingung + QStringLiteral(" ORDER BY LfdNr ASC"), db::dbOpenSnapshot);
        int z = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++z) {
            m_grid->insertRow(z);
            for (int s = 0; s < int(std::size(kSpalten)); ++s) {
                const QVariant v = rs.Fields(QString::fromUtf8(kSpalten[s])).Value();
                QString t;
                if (vb::IsNull(v)) t.clear();
                else if (s == 1) t = v.toDate().toString(kDatumFormat);
                else if (s >= 7) t = betragText(vb::CCur(v));
                else t = v.toString();
                m_grid->setItem(z, s, new QTableWidgetItem(t));
            }
        }
    };
    try {
        lesen(journalBedingung());
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung),
                   ui::vbOKOnly, windowTitle());
        m_grid->setRowCount(0);
        // The period alone; the search stays for the next query.
        gridkit::SuchSatz suche = m_suche;
        m_suche.suchsql.clear();
        vb::weiterBeiFehler([&] { lesen(journalBedingung()); });
        m_suche = suche;
    }
    int ziel = m_grid->rowCount() - 1;
    for (int z = 0; z < m_grid->rowCount(); ++z)
        if (m_grid->item(z, 0)->text().toInt() == vorher) ziel = z;
    if (ziel >= 0) m_grid->setCurrentCell(ziel, 0);
    const qint32 lfd = aktuelleLfdNr();
    if (lfd > 0 && !m_eingabemodus) {
        vb::weiterBeiFehler([&] {
            db::Recordset rs = journalRecordset(lfd);
            if (!rs.Eof()) felderAusZeile(rs);
        });
    } else if (!m_eingabemodus) {
        felderLeeren();
    }
    // Tools that need a row.
    for (const char* t : {"Ändern", "Korrektur", "Belegdruck"})
        if (QAction* a = tool(QString::fromUtf8(t))) a->setEnabled(m_grid->rowCount() > 0);
    korrektursperreSetzen();
    if (!m_eingabemodus && programm().ProgrammOptionen.KontenSaldoAnzeige) kontensaldenAnzeigen();
}

void Buchungsmaske::korrektursperreSetzen()
{
    if (m_grid->rowCount() == 0) return;
    tool(QStringLiteral("Ändern"))->setEnabled(!m_korrekturbuchung);
    tool(QStringLiteral("Korrektur"))->setEnabled(!m_korrekturbuchung || !mandant().MandantOptionen.Belegorientiert);
}

void Buchungsmaske::zeitraumGewechselt(int code)
{
    if (code == m_fensterZeitraum || code < 0) return;
    m_fensterZeitraum = code;
    mandant().MandantOptionen.AktuellerZeitraum = code;
    buchungenLaden();
}

void Buchungsmaske::eingabemodusSetzen(bool ein, bool neu)
{
    // Balances are read afresh for every entry: others may have booked meanwhile.
    m_salden.leeren();
    m_eingabemodus = ein;
    m_neueingabe = ein && neu;
    // While a booking is edited only "Neu" (save) and "Schließen" (cancel) act.
    for (QAction* a : m_band->actions()) {
        if (a->isSeparator()) continue;
        const QString n = a->objectName();
        a->setVisible(!ein || n == u"Neu" || n == u"Schließen");
    }
    tool(QStringLiteral("Neu"))->setText(ein ? QStringLiteral("Speichern<F9>") : QStringLiteral("Neu<F9>"));
    tool(QStringLiteral("Schließen"))->setText(ein ? QStringLiteral("Abbruch") : QStringLiteral("Schließen"));
    tool(QStringLiteral("Korrektur"))->setVisible(!ein && (!programm().ProgrammOptionen.LoeschsperreStammdaten ||
                                                           mandant().MandantOptionen.Belegorientiert));
    for (QLineEdit* f : {m_datum, m_belegNummer, m_vorlageNr, m_vorlageText}) f->setReadOnly(!ein);
    for (ui::TDBCombo* k : m_konto) k->setEnabled(ein);
    for (QAbstractButton* b : m_ea->buttons()) b->setEnabled(ein);
    for (QAbstractButton* b : m_rechenart->buttons()) b->setEnabled(ein);
    m_freieBuchung->setEnabled(ein);
    m_ruecklage->setEnabled(ein);
    m_grid->setEnabled(!ein);
    m_zeitraum->setEnabled(!ein);
    // A booking with a person account keeps the building and flat of its open item.
    const bool ohneOP = m_opFelder.value(QStringLiteral("OPKontoNr")).toString().isEmpty();
    m_gebaeude->setEnabled(ein && ohneOP);
    m_wohnung->setEnabled(ein && ohneOP);
    if (ein) {
        if (!m_suchlistenEingerichtet) suchlistenInitialisieren();
        freieBuchungUmschalten();
        betragsfelderFreigeben();
    } else {
        for (QLineEdit* f : m_betrag) f->setReadOnly(true);
    }
}

void Buchungsmaske::suchlistenInitialisieren()
{
    ui::Sanduhr sanduhr;
    ui::StatusText(QStringLiteral("Konten-Suchlisten werden initialisiert..."));
    const auto& po = programm().ProgrammOptionen;
    const QColor normal = palette().color(QPalette::Window);
    const float breite = float(ui::pixelZuTwipsX(width()));
    const char* hilfe[] = {"Ausgangs-Konto", "Gegen-Konto"};
    for (int i = 0; i < 2; ++i) {
        const QVariant gebunden = m_konto[i]->BoundText();
        const QString text = m_konto[i]->Text();
        m_kontoCombos[i] = new clsTDBCombo(this);
        m_kontoCombos[i]->theCombo(m_kontoListe[i], kKontenSQL, QStringLiteral("KontoNr"), QStringLiteral("ASC"),
                                   QStringLiteral("KontenSuchlisteBuchmaske%1").arg(i), 1, QStringLiteral("KontoNr"),
                                   QStringLiteral("KontoNrBezeichnung"), QString::fromUtf8(hilfe[i]), m_konto[i],
                                   QStringLiteral("KontoNrBezeichnung"), programm().KontoartFilter[size_t(i)] + kNichtQX,
                                   po.EingabefelderHervorheben, true, normal, QColor(Qt::yellow), m_speicherfeld);
        m_kontoCombos[i]->theComboResize(font(), breite);
        connect(m_kontoCombos[i], &clsTDBCombo::ComboSpeicherfeld, this, [this] { befehl(QStringLiteral("Neu")); });
        // The set-up leaves the row being edited as it was.
        m_laedt = true;
        m_konto[i]->setBoundText(gebunden);
        if (!text.isEmpty()) m_konto[i]->editFeld()->setText(text);
        m_konto[i]->setDataChanged(false);
        m_laedt = false;
    }
    // The VAT account has its list but no wrapper.
    vb::weiterBeiFehler([&] {
        m_kontoListe[2]->setRecordset(mandant().Hauptdatenbank.OpenRecordset(
            kKontenSQL + QStringLiteral(" WHERE ") + programm().KontoartFilter[2] + kNichtQX + QStringLiteral(" ORDER BY KontoNr"),
            db::dbOpenDynaset, db::dbReadOnly));
        const QVariant gebunden = m_konto[2]->BoundText();
        m_konto[2]->setRowSource(m_kontoListe[2]);
        if (ui::Column* c = m_konto[2]->Columns().Item(QStringLiteral("KontoNrBezeichnung"))) c->setVisible(false);
        m_laedt = true;
        m_konto[2]->setBoundText(gebunden);
        m_laedt = false;
    });
    ui::StatusText(QString());
    m_suchlistenEingerichtet = true;
}

void Buchungsmaske::freieBuchungUmschalten()
{
    if (!m_suchlistenEingerichtet || !m_eingabemodus) return;
    const bool frei = m_freieBuchung->isChecked();
    const QString gebunden[] = {kontoNr(0), kontoNr(1)};
    if (frei && m_freieBuchungStatus != 2) {
        for (clsTDBCombo* c : m_kontoCombos) c->theComboNeuSelektion(QStringLiteral("(NOT QXVerbindung)"));
        m_freieBuchungStatus = 2;
    } else if (!frei && m_freieBuchungStatus != 1) {
        for (int i = 0; i < 2; ++i) m_kontoCombos[i]->theComboNeuSelektion(programm().KontoartFilter[size_t(i)] + kNichtQX);
        m_freieBuchungStatus = 1;
    }
    // An account the new list no longer holds stays on the booking.
    for (int i = 0; i < 2; ++i)
        if (kontoNr(i).isEmpty() && !gebunden[i].isEmpty()) kontoSetzen(i, gebunden[i]);
}

QString Buchungsmaske::kontoNr(int i) const
{
    const QVariant b = m_konto[i]->BoundText();
    return vb::IsNull(b) ? QString() : b.toString().trimmed();
}

void Buchungsmaske::kontoSetzen(int i, const QString& nr)
{
    m_laedt = true;
    m_konto[i]->setBoundText(nr.isEmpty() ? QVariant() : QVariant(nr));
    // Not in the list (yet): the number and the name as the list would show them.
    if (!nr.isEmpty() && !m_konto[i]->Bookmark().isValid()) m_konto[i]->editFeld()->setText(nr + u' ' + kontoBezeichnung(nr));
    m_konto[i]->setDataChanged(false);
    m_laedt = false;
}

bool Buchungsmaske::eventFilter(QObject* o, QEvent* e)
{
    // Input fields keep their key releases to themselves: the window's function keys are
    // taken here.
    if (e->type() == QEvent::KeyRelease && o != m_grid) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat() && funktionstaste(k)) return true;
        return QWidget::eventFilter(o, e);
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    // The account combos handle their keys themselves (Enter through their wrapper).
    for (ui::TDBCombo* c : m_konto)
        if (o == c->editFeld()) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int taste = k->key();
    if (o == m_grid) {
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            befehl(QStringLiteral("Ändern"));
            return true;
        }
        if (taste == Qt::Key_Delete) {
            befehl(QStringLiteral("Korrektur"));
            return true;
        }
        if (taste == Qt::Key_Escape) {
            befehl(QStringLiteral("Schließen"));
            return true;
        }
        return false;
    }
    if (o == m_gebaeude || o == m_wohnung) {
        if (taste == Qt::Key_Delete && m_eingabemodus) {
            // Without a building there is no flat either; the flat alone leaves the building.
            if (o == m_gebaeude) m_gebaeude->setCurrentIndex(0);
            m_wohnung->setCurrentIndex(0);
            return true;
        }
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return false;
    }
    if (o == m_belegNummer && m_eingabemodus && (k->text() == u"+" || k->text() == u"-")) {
        m_belegNummer->setText(belegnummerZaehlen(m_belegNummer->text(), k->text() == u"+"));
        kontensaldenAnzeigen();
        return true;
    }
    if (taste == Qt::Key_Escape && m_eingabemodus) {
        befehl(QStringLiteral("Schließen"));
        return true;
    }
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        const QString feldname = datenfeldVon(qobject_cast<QWidget*>(o));
        if (m_eingabemodus && !feldname.isEmpty() && feldname.compare(m_speicherfeld, Qt::CaseInsensitive) == 0) {
            if (auto* f = qobject_cast<QLineEdit*>(o)) emit f->editingFinished();
            befehl(QStringLiteral("Neu"));
        } else {
            focusNextChild();
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}

QString Buchungsmaske::werkzeugZurTaste(const QKeyEvent* k) const
{
    if (k->key() == 0 || k->key() == Qt::Key_unknown) return {};
    const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeyCombination gedrueckt(mod, Qt::Key(k->key()));
    // A hidden tool has no key: while an entry is open the fields' access keys act.
    for (QAction* a : m_band->actions()) {
        if (!a->isVisible()) continue;
        for (const QString& t : a->property("Tasten").toString().split(u',', Qt::SkipEmptyParts))
            if (const QKeySequence s(t.trimmed(), QKeySequence::PortableText); !s.isEmpty() && s[0] == gedrueckt) return a->objectName();
    }
    return {};
}

// The tools' keys belong to this window: taken before the main window's menus see them.
bool Buchungsmaske::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!werkzeugZurTaste(k).isEmpty() || (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier)) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void Buchungsmaske::keyPressEvent(QKeyEvent* e)
{
    const auto mod = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (const QString name = werkzeugZurTaste(e); !name.isEmpty()) befehl(name);
    else if (e->key() == Qt::Key_Escape && mod == Qt::NoModifier) befehl(QStringLiteral("Schließen"));
    else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void Buchungsmaske::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat() && funktionstaste(e)) e->accept();
    else QWidget::keyReleaseEvent(e);
}

// The window's function keys act when the key is let go, after the focused field had it.
bool Buchungsmaske::funktionstaste(QKeyEvent* e)
{
    const auto mod = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* fokus = QApplication::focusWidget();
    // A combo's edit part stands for its combo.
    QWidget* steuerelement = fokus;
    ui::TDBCombo* combo = nullptr;
    for (ui::TDBCombo* k : m_konto)
        if (fokus && fokus == k->editFeld()) combo = k;
    if (combo) steuerelement = combo;
    const int taste = e->key();
    if (taste == Qt::Key_F2 && mod == Qt::NoModifier) {
        gridkit::RechnerAufrufen(this, m_eingabemodus);
        if (m_eingabemodus) {
            for (int i = 0; i < 3; ++i)
                if (fokus == m_betrag[i]) betragGeaendert(i);
        }
    } else if (taste == Qt::Key_F5 && mod == Qt::NoModifier) {
        // The account combos open their own list.
        if (m_eingabemodus && combo && combo != m_konto[2]) return false;
        if (!m_eingabemodus) journalSuchliste();
        else vorlagenSuchlisteZeigen();
    } else if (taste == Qt::Key_F6 && mod == Qt::NoModifier) {
        if (m_eingabemodus && !datenfeldVon(steuerelement).isEmpty()) {
            vb::weiterBeiFehler([&] {
                gridkit::FeldwerteKopieren(steuerelement, journalRecordset(), mandant().Hauptdatenbank);
            });
            fokusZurueck(fokus);
            for (int i = 0; i < 3; ++i)
                if (fokus == m_betrag[i]) betragGeaendert(i);
            if (fokus == m_vorlageNr) vorlageGewechselt();
        }
    } else if (taste == Qt::Key_F7 && mod == Qt::NoModifier) {
        if (fokus != m_datum && m_opKnopf->isEnabled()) opAngaben();
    } else if (taste == Qt::Key_F9 && mod == Qt::AltModifier) {
        if (m_eingabemodus) {
            m_druckNachSpeichern = true;
            befehl(QStringLiteral("Neu"));
        }
    } else if (taste == Qt::Key_R && mod == Qt::ControlModifier) {
        if (!m_eingabemodus) buchungenLaden();
    } else {
        return false;
    }
    return true;
}

void Buchungsmaske::closeEvent(QCloseEvent* e)
{
    if (m_eingabemodus) {
        schliessen();
        if (m_eingabemodus) {
            e->ignore();
            return;
        }
    }
    QWidget::closeEvent(e);
}

void Buchungsmaske::befehl(const QString& name)
{
    QAction* a = tool(name);
    if (!a || !a->isVisible() || !a->isEnabled()) return;
    if (name == u"Schließen") schliessen();
    else if (name == u"Neu") {
        a->setEnabled(false);
        if (m_eingabemodus) speichern();
        else neueBuchung();
        a->setEnabled(true);
    } else if (name == u"Ändern") aendern();
    else if (name == u"Korrektur") korrektur();
    else if (name == u"Belegdruck") belegdruck();
    else if (name == u"Suchen") suchen();
    else if (name == u"Optionen") optionen();
    else if (name == u"OP") opAutomatik();
}

void Buchungsmaske::suchen()
{
    const QString alt = m_suche.suchsql;
    vb::weiterBeiFehler([&] { gridkit::SucheAufrufen(m_suche, journalRecordset(), font(), windowTitle()); });
    if (m_suche.suchsql != alt) buchungenLaden();
    fokusZurueck(m_grid);
}

void Buchungsmaske::journalSuchliste()
{
    vb::weiterBeiFehler([&] {
        db::Recordset rs = journalRecordset();
        gridkit::SuchlisteAufruf a;
        a.RecSet = &rs;
        a.SuchFeld = QStringLiteral("LfdNr");
        a.SQLText = QStringLiteral("SELECT * FROM Journal");
        const QFont schrift = font();
        a.Ft = &schrift;
        if (const qint32 lfd = aktuelleLfdNr(); lfd > 0) a.VorgabeSuchRec = QString::number(lfd);
        a.AufrufSuchVorgabe = journalBedingung();
        a.StammArt = 2;
        const QVariant bm = suchlisteZeigen(a);
        if (!istLesezeichen(bm)) return;
        rs.setBookmark(bm.toByteArray());
        const qint32 lfd = vb::CLng(rs.Fields(QStringLiteral("LfdNr")).Value());
        for (int z = 0; z < m_grid->rowCount(); ++z)
            if (m_grid->item(z, 0)->text().toInt() == lfd) m_grid->setCurrentCell(z, 0);
    });
    fokusZurueck(m_grid);
}

void Buchungsmaske::vorlagenSuchlisteZeigen()
{
    QWidget* fokus = QApplication::focusWidget();
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr"),
                                                                   db::dbOpenDynaset, db::dbReadOnly);
        gridkit::SuchlisteAufruf a;
        a.RecSet = &rs;
        a.SuchFeld = QStringLiteral("Nr");
        a.SQLText = QStringLiteral("SELECT * FROM Buchungsvorlagen ");
        const QFont schrift = font();
        a.Ft = &schrift;
        a.VorgabeSuchRec = m_vorlageNr->text().trimmed();
        a.StammArt = 3;
        const QVariant bm = suchlisteZeigen(a);
        if (!istLesezeichen(bm)) return;
        rs.setBookmark(bm.toByteArray());
        m_vorlageNr->setText(feldText(rs, QStringLiteral("Nr")));
        vorlageGewechselt();
    });
    fokusZurueck(fokus);
}

void Buchungsmaske::belegdruck()
{
    const qint32 lfd = aktuelleLfdNr();
    if (lfd > 0) {
        vb::weiterBeiFehler([&] {
            db::Recordset rs = journalRecordset(lfd);
            if (!rs.Eof()) berichte::BelegDrucken(rs, this, false);
        });
    }
    fokusZurueck(m_grid);
}

void Buchungsmaske::optionen()
{
    if (m_eingabemodus) return;
    QWidget* fokus = QApplication::focusWidget();
    INISchreiben(kINI, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), m_speicherfeld);
    {
        BuchungsOptionen dialog(this);
        dialog.exec();
    }
    QApplication::processEvents();
    m_speicherfeld = INILesen(kINI, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), QStringLiteral("Brutto"));
    if (m_suchlistenEingerichtet)
        for (clsTDBCombo* c : m_kontoCombos) c->theComboNeuesSpeicherfeld(m_speicherfeld);
    // The number circles may have been set anew.
    for (int i = 1; i <= 10; ++i)
        m_beleghoch->setItemText(i, QStringLiteral("aus Kreislauf %1  %2").arg(i - 1).arg(belegkreislauf().Belegkreislaeufe[size_t(i - 1)]));
    fokusZurueck(fokus);
}

void Buchungsmaske::setOPAutomatik(OPAutomatikAufruf f) { opAutomatikAufruf() = std::move(f); }
bool Buchungsmaske::opAutomatikVerbunden() { return bool(opAutomatikAufruf()); }

void Buchungsmaske::opAutomatik()
{
    if (m_eingabemodus || !opAutomatikAufruf()) return;
    const qint32 vorher = aktuelleLfdNr();
    opAutomatikAufruf()(this, font(), -1);
    QApplication::processEvents();
    // The postings add journal rows and may advance the number circles.
    buchungenLaden(vorher > 0 ? vorher : 0);
    BelegkreislaufLesenSchreiben(false);
    for (int i = 1; i <= 10; ++i)
        m_beleghoch->setItemText(i, QStringLiteral("aus Kreislauf %1  %2").arg(i - 1).arg(belegkreislauf().Belegkreislaeufe[size_t(i - 1)]));
    fokusZurueck(m_grid);
}

void Buchungsmaske::opAngaben()
{
    OPAngabenWerte w;
    w.ObjektNr = gebaeudeWert();
    w.WohnungNr = wohnungWert();
    w.OPKontoNr = m_opFelder.value(QStringLiteral("OPKontoNr"));
    w.OPVorgangsNr = m_opFelder.value(QStringLiteral("OPVorgangsNr"));
    w.OPVorgangsDatum = m_opFelder.value(QStringLiteral("OPVorgangsDatum"));
    w.OPFaelligDatum = m_opFelder.value(QStringLiteral("OPFaelligDatum"));
    w.OPHausVorgang = m_opFelder.value(QStringLiteral("OPHausVorgang"));
    w.OPZahlungsArt = m_opFelder.value(QStringLiteral("OPZahlungsArt"));
    w.OPVorgangsNrIntern = m_opFelder.value(QStringLiteral("OPVorgangsNrIntern"));
    QWidget* fokus = QApplication::focusWidget();
    QAction* schliessenTool = tool(QStringLiteral("Schließen"));
    schliessenTool->setEnabled(false);
    bool ok = false;
    {
        BuchungOPAngaben dialog(this);
        dialog.Daten(font(), w, m_neueingabe, m_eingabemodus, QDate::fromString(m_datum->text().trimmed(), kDatumFormat));
        dialog.exec();
        QApplication::processEvents();
        ok = dialog.Rueckwerte(w);
    }
    QApplication::processEvents();
    if (m_eingabemodus && ok) {
        m_laedt = true;
        m_gebaeude->setCurrentIndex(std::max(0, vb::IsNull(w.ObjektNr) ? 0 : m_gebaeude->findData(w.ObjektNr)));
        m_wohnung->setCurrentIndex(std::max(0, vb::IsNull(w.WohnungNr) ? 0 : m_wohnung->findData(w.WohnungNr)));
        m_laedt = false;
        m_opFelder.insert(QStringLiteral("OPKontoNr"), w.OPKontoNr);
        m_opFelder.insert(QStringLiteral("OPVorgangsNr"), w.OPVorgangsNr);
        m_opFelder.insert(QStringLiteral("OPVorgangsDatum"), w.OPVorgangsDatum);
        m_opFelder.insert(QStringLiteral("OPFaelligDatum"), w.OPFaelligDatum);
        m_opFelder.insert(QStringLiteral("OPHausVorgang"), w.OPHausVorgang);
        m_opFelder.insert(QStringLiteral("OPZahlungsArt"), w.OPZahlungsArt);
        m_opFelder.insert(QStringLiteral("OPVorgangsNrIntern"), w.OPVorgangsNrIntern);
        const bool mitKonto = !vb::IsNull(w.OPKontoNr) && !w.OPKontoNr.toString().isEmpty();
        // A booking of this window always books a customer's invoice: a new item on the debit
        // side of the person account, a payment on its credit side.
        m_opFelder.insert(QStringLiteral("OPKontoArt"), mitKonto ? QStringLiteral("K") : QString());
        m_opFelder.insert(QStringLiteral("OPVorgangsArt"), mitKonto ? QStringLiteral("R") : QString());
        m_gebaeude->setEnabled(!mitKonto);
        m_wohnung->setEnabled(!mitKonto);
    }
    schliessenTool->setEnabled(true);
    fokusZurueck(fokus);
}

void Buchungsmaske::felderLeeren()
{
    for (QLineEdit* f : {m_datum, m_belegNummer, m_vorlageNr, m_vorlageText, m_betrag[0], m_betrag[1], m_betrag[2]}) f->clear();
    for (int i = 0; i < 3; ++i) kontoSetzen(i, QString());
    m_ustProzent->setText(QStringLiteral("0"));
    m_ea->button(0)->setChecked(true);
    m_rechenart->button(0)->setChecked(true);
    m_freieBuchung->setChecked(false);
    m_ruecklage->setChecked(false);
    m_korrekturbuchung = false;
    m_buchungsart = QVariant();
    m_gebaeude->setCurrentIndex(0);
    m_wohnung->setCurrentIndex(0);
    m_opFelder.clear();
}

void Buchungsmaske::felderAusZeile(const db::Recordset& rs)
{
    const QVariant datum = rs.Fields(QStringLiteral("Belegdatum")).Value();
    m_datum->setText(vb::IsNull(datum) ? QString() : datum.toDate().toString(kDatumFormat));
    m_belegNummer->setText(feldText(rs, QStringLiteral("Belegnummer")));
    m_vorlageNr->setText(feldText(rs, QStringLiteral("Vorlagennummer")));
    m_vorlageText->setText(feldText(rs, QStringLiteral("Buchungstext")));
    kontoSetzen(0, feldText(rs, QStringLiteral("Ausgangskonto")));
    kontoSetzen(1, feldText(rs, QStringLiteral("Gegenkonto")));
    kontoSetzen(2, feldText(rs, QStringLiteral("UStKonto")));
    const QVariant p = rs.Fields(QStringLiteral("UStProzent")).Value();
    m_ustProzent->setText(vb::IsNull(p) ? QStringLiteral("0") : QString::number(p.toDouble()));
    const char* betraege[] = {"Brutto", "UStBetrag", "Netto"};
    for (int i = 0; i < 3; ++i) {
        const QVariant v = rs.Fields(QString::fromLatin1(betraege[i])).Value();
        m_betrag[i]->setText(betragText(vb::IsNull(v) ? vb::Currency() : vb::CCur(v)));
    }
    m_ea->button(vb::CBool(rs.Fields(QStringLiteral("EA")).Value()) ? 1 : 0)->setChecked(true);
    const int k = rechenartIndex(feldText(rs, QStringLiteral("Rechenart")));
    m_rechenart->button(k < 0 ? 0 : k)->setChecked(true);
    m_buchungsart = rs.Fields(QStringLiteral("Buchungsart")).Value();
    m_freieBuchung->setChecked(feldText(rs, QStringLiteral("Buchungsart")).toUpper() == u"FR");
    m_ruecklage->setChecked(vb::CBool(vb::Nz(rs.Fields(QStringLiteral("Rücklagenausgabe")).Value(), false)));
    m_korrekturbuchung = vb::CBool(vb::Nz(rs.Fields(QStringLiteral("Korrekturbuchung")).Value(), false));
    m_laedt = true;
    const QVariant objekt = rs.Fields(QStringLiteral("ObjektNr")).Value();
    const QVariant wohnung = rs.Fields(QStringLiteral("WohnungNr")).Value();
    m_gebaeude->setCurrentIndex(vb::IsNull(objekt) ? 0 : std::max(0, m_gebaeude->findData(objekt)));
    m_wohnung->setCurrentIndex(vb::IsNull(wohnung) ? 0 : std::max(0, m_wohnung->findData(wohnung)));
    m_laedt = false;
    m_opFelder.clear();
    for (const char* f : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt", "OPVorgangsDatum",
                          "OPFaelligDatum", "OPHausVorgang", "OPVorgangsNrIntern"})
        m_opFelder.insert(QString::fromLatin1(f), rs.Fields(QString::fromLatin1(f)).Value());
}

int Buchungsmaske::rechenart() const
{
    return m_rechenart->checkedId();
}

Betraege Buchungsmaske::betraegeAusFeldern() const
{
    return {betragLesen(m_betrag[0]->text()), betragLesen(m_betrag[1]->text()), betragLesen(m_betrag[2]->text())};
}

void Buchungsmaske::betraegeAnzeigen(const Betraege& b)
{
    m_rechnet = true;
    const vb::Currency werte[] = {b.Brutto, b.UStBetrag, b.Netto};
    for (int i = 0; i < 3; ++i) {
        // The field being typed in keeps the user's text.
        if (m_betrag[i]->hasFocus() && betragLesen(m_betrag[i]->text()) == werte[i]) continue;
        m_betrag[i]->setText(betragText(werte[i]));
    }
    m_rechnet = false;
}

void Buchungsmaske::betragGeaendert(int feld)
{
    if (!m_eingabemodus || m_rechnet) return;
    Betraege b = betraegeAusFeldern();
    betraegeBerechnen(b, feld, rechenart(), m_ustProzent->text().toDouble());
    betraegeAnzeigen(b);
    kontensaldenAnzeigen();
}

void Buchungsmaske::betragsfelderFreigeben()
{
    if (!m_eingabemodus) return;
    bool bekannt = false;
    const auto frei = betragsfelderFreigabe(rechenart(), bekannt);
    if (bekannt)
        for (int i = 0; i < 3; ++i) {
            m_betrag[i]->setReadOnly(!frei[size_t(i)]);
            m_betrag[i]->setFocusPolicy(frei[size_t(i)] ? Qt::StrongFocus : Qt::NoFocus);
        }
    betragGeaendert(FeldKeins);
}

void Buchungsmaske::kontoGewechselt(int seite)
{
    if (!m_eingabemodus) return;
    if (const auto u = ustVonKonto(kontoNr(seite))) {
        kontoSetzen(2, u->UStKonto);
        m_ustProzent->setText(QString::number(u->UStProzent));
    }
    betragGeaendert(FeldKeins);
}

void Buchungsmaske::ustKontoGewechselt()
{
    if (!m_eingabemodus) return;
    m_ustProzent->setText(QString::number(ustProzentVonKonto(kontoNr(2))));
    betragGeaendert(FeldKeins);
}

void Buchungsmaske::vorlageGewechselt()
{
    if (!m_eingabemodus) return;
    const QString nr = m_vorlageNr->text().trimmed();
    if (nr == m_vorlageNrAlt) return;
    if (nr.isEmpty() || nr == u"0") {
        m_vorlageNrAlt = nr;
        m_konto[0]->setEnabled(true);
        m_konto[1]->setEnabled(true);
        return;
    }
    bool zahl = false;
    const int n = nr.toInt(&zahl);
    const std::optional<Vorlage> v = zahl ? vorlageLesen(n) : std::nullopt;
    if (!v) {
        m_vorlageNr->clear();   // no such template
        m_vorlageNrAlt.clear();
        return;
    }
    Eingabe e;
    e.Buchungstext = m_vorlageText->text();
    e.KontoAusgang = kontoNr(0);
    e.KontoGegen = kontoNr(1);
    e.KontoUSt = kontoNr(2);
    e.betraege = betraegeAusFeldern();
    e.rechenart = rechenart();
    e.EA = m_ea->checkedId() == 1;
    vorlageEinsetzen(*v, e, programm().ProgrammOptionen.VorlagenEinsetzungMitLoeschung);
    m_vorlageText->setText(e.Buchungstext);
    kontoSetzen(0, e.KontoAusgang);
    kontoSetzen(1, e.KontoGegen);
    kontoSetzen(2, e.KontoUSt);
    m_konto[0]->setEnabled(!e.KontoAusgangGesperrt);
    m_konto[1]->setEnabled(!e.KontoGegenGesperrt);
    m_ustProzent->setText(QString::number(e.UStProzent));
    m_rechenart->button(e.rechenart < 0 ? 0 : e.rechenart)->setChecked(true);
    m_ea->button(e.EA ? 1 : 0)->setChecked(true);
    if (m_freieBuchung->isChecked() != e.FreieBuchung) {
        m_freieBuchung->setChecked(e.FreieBuchung);
        m_buchungsart = e.FreieBuchung ? QStringLiteral("FR") : QString();
    }
    m_vorlageNrAlt = nr;
    freieBuchungUmschalten();
    betragsfelderFreigeben();
    betraegeAnzeigen(e.betraege);
    kontensaldenAnzeigen();
}

BuchungsSatz Buchungsmaske::satzAusFeldern() const
{
    BuchungsSatz b;
    b.LfdNr = m_offen ? m_offen->lfdNr() : aktuelleLfdNr();
    b.EA = m_ea->checkedId() == 1;
    const Betraege w = betraegeAusFeldern();
    b.Brutto = w.Brutto;
    b.Netto = w.Netto;
    b.UStBetrag = w.UStBetrag;
    b.Ausgangskonto = leerZuNull(kontoNr(0));
    b.Gegenkonto = leerZuNull(kontoNr(1));
    b.UStKonto = leerZuNull(kontoNr(2));
    const QDate d = QDate::fromString(m_datum->text().trimmed(), kDatumFormat);
    if (d.isValid()) b.Belegdatum = d;
    auto text = [this](const char* f) { return m_opFelder.value(QString::fromLatin1(f)); };
    b.OPKontoNr = vb::IsNull(text("OPKontoNr")) || text("OPKontoNr").toString().isEmpty() ? QVariant() : text("OPKontoNr");
    b.OPVorgangsNr = text("OPVorgangsNr");
    if (b.OPKontoNr.isValid()) {
        QString art;
        for (const char* f : {"OPKontoArt", "OPVorgangsArt", "OPZahlungsArt"}) {
            const QString s = text(f).toString();
            art += s.isEmpty() ? QStringLiteral(" ") : s.left(1);
        }
        b.OPArt = art;
    }
    if (text("OPVorgangsDatum").toDate().isValid()) b.OPVorgangsDatum = text("OPVorgangsDatum").toDate();
    if (text("OPFaelligDatum").toDate().isValid()) b.OPFaelligDatum = text("OPFaelligDatum").toDate();
    b.OPHausVorgang = text("OPHausVorgang");
    b.OPVorgangsNrIntern = text("OPVorgangsNrIntern");
    b.ObjektNr = gebaeudeWert();
    b.WohnungNr = wohnungWert();
    return b;
}

void Buchungsmaske::kontensaldenAnzeigen()
{
    const BuchungsSatz b = satzAusFeldern();
    const QString konten[] = {kontoNr(0), kontoNr(1)};
    for (int s = 0; s < 2; ++s) {
        m_saldo[s]->clearContents();
        if (konten[s].isEmpty()) continue;
        vb::weiterBeiFehler([&] {
            const Kontosalden k = m_salden.fuer(konten[s], b, m_belegNummer->text());
            for (int z = 0; z < 3; ++z) {
                m_saldo[s]->setItem(z, 0, new QTableWidgetItem(k.soll[z] != vb::Currency() ? betragText(k.soll[z]) : QString()));
                m_saldo[s]->setItem(z, 1, new QTableWidgetItem(k.haben[z] != vb::Currency() ? betragText(k.haben[z]) : QString()));
            }
        });
    }
}

void Buchungsmaske::belegkreisGewechselt(int zeile)
{
    auto& mo = mandant().MandantOptionen;
    if (zeile <= 0) {
        mo.Beleghoch = false;
        return;
    }
    mo.Beleghoch = true;
    mo.AktuellerBelegkreislauf = zeile - 1;
    if (m_eingabemodus) m_belegNummer->setText(naechsteBelegnummern().value(zeile - 1));
}

void Buchungsmaske::neueBuchung()
{
    // The copy fields come from the row the grid stands on.
    QVariantMap vorbelegung{{QStringLiteral("EA"), false}, {QStringLiteral("Rechenart"), QStringLiteral("B")}};
    const auto& kopier = programm().ProgrammOptionen.BuchungsMaskeKopierfeld;
    const char* kopierfelder[] = {"Belegdatum", "Belegnummer", "EA", "Buchungstext", "Ausgangskonto", "Gegenkonto",
                                  "UStKonto", "Vorlagennummer", "Buchungsart", "ObjektNr", "WohnungNr"};
    if (const qint32 vorige = aktuelleLfdNr(); vorige > 0) {
        try {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(vorige), db::dbOpenSnapshot);
            for (int i = 0; i < 11 && !rs.Eof(); ++i) {
                if (!kopier[size_t(i)]) continue;
                const QString f = QString::fromLatin1(kopierfelder[i]);
                QVariant v = rs.Fields(f).Value();
                // Only a free booking's kind goes on into the next booking; any other becomes empty.
                if (f == u"Buchungsart") v = v.toString().toUpper() == u"FR" ? QVariant(QStringLiteral("FR")) : QVariant(QString());
                if (!vb::IsNull(v)) vorbelegung.insert(f, v);
            }
        } catch (const db::Fehler&) {
        }
    }
    const auto& zr = zeitraum();
    QDate datum = vorbelegung.value(QStringLiteral("Belegdatum")).toDate();
    if (!datum.isValid() || datum < zr.GeschaeftsjahrBeginn || datum > zr.GeschaeftsjahrEnde) {
        const QDate heute = QDate::currentDate();
        datum = QDate(mandant().AktuellesBuchungsjahr, heute.month(), 1).addDays(heute.day() - 1);
        vorbelegung.insert(QStringLiteral("Belegdatum"), datum);
    }
    if (mandant().MandantOptionen.Beleghoch)
        vorbelegung.insert(QStringLiteral("Belegnummer"),
                           naechsteBelegnummern().value(mandant().MandantOptionen.AktuellerBelegkreislauf));

    m_druckNachSpeichern = false;
    m_offen = OffeneBuchung::neu(vorbelegung);
    if (!m_offen) return;
    m_buchung = BuchungsPaar();
    felderAusZeile(m_offen->zeile());
    m_betrag[0]->setText(betragText({}));
    m_betrag[1]->setText(betragText({}));
    m_betrag[2]->setText(betragText({}));
    m_vorlageNrAlt = m_vorlageNr->text();
    eingabemodusSetzen(true, true);
    if (!kontoNr(2).isEmpty()) ustKontoGewechselt();
    kontensaldenAnzeigen();
    m_datum->setFocus();
    m_datum->selectAll();
}

void Buchungsmaske::speichern()
{
    // Whatever happens, a print asked for with this save is not asked for with the next one.
    const bool drucken = std::exchange(m_druckNachSpeichern, false);
    vorlageGewechselt();
    // An account typed but not yet left counts as chosen.
    for (ui::TDBCombo* k : m_konto)
        if (QApplication::focusWidget() == k->editFeld() && !k->Text().isEmpty()) k->setText(k->Text());
    Pruefeingabe e;
    const QDate d = QDate::fromString(m_datum->text().trimmed(), kDatumFormat);
    if (d.isValid()) e.Belegdatum = d;
    const QString konten[] = {kontoNr(0), kontoNr(1), kontoNr(2)};
    auto gebunden = [](const QString& nr) {
        if (nr.isEmpty()) return QString();
        try {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT KontoNr FROM Konten WHERE KontoNr = %1").arg(db::sql::literal(nr)), db::dbOpenSnapshot);
            return rs.Eof() ? QString() : nr;
        } catch (const db::Fehler&) {
            return QString();
        }
    };
    e.KontoAusgangText = m_konto[0]->Text();
    e.KontoAusgang = gebunden(konten[0]);
    e.KontoGegenText = m_konto[1]->Text();
    e.KontoGegen = gebunden(konten[1]);
    e.KontoUStText = m_konto[2]->Text();
    e.KontoUSt = gebunden(konten[2]);
    const Betraege b = betraegeAusFeldern();
    e.Brutto = b.Brutto;
    e.UStBetrag = b.UStBetrag;
    e.BruttoFreigegeben = !m_betrag[0]->isReadOnly();
    e.Ausgabe = m_ea->checkedId() == 1;
    for (const char* f : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt"}) {
        const QVariant v = m_opFelder.value(QString::fromLatin1(f));
        const QString s = vb::IsNull(v) ? QString() : v.toString();
        if (qstrcmp(f, "OPKontoNr") == 0) e.OPKontoNr = s;
        else if (qstrcmp(f, "OPVorgangsNr") == 0) e.OPVorgangsNr = s;
        else if (qstrcmp(f, "OPKontoArt") == 0) e.OPKontoArt = s;
        else if (qstrcmp(f, "OPVorgangsArt") == 0) e.OPVorgangsArt = s;
        else e.OPZahlungsArt = s;
    }
    const BuchungsSatz satz = satzAusFeldern();
    for (int s = 0; s < 2; ++s) {
        try {
            e.NeusaldoHaben[size_t(s)] = m_salden.fuer(konten[s], satz, m_belegNummer->text()).haben[2];
        } catch (const db::Fehler&) {
        }
    }

    const Pruefergebnis r = buchungPruefen(e);
    if (!r.ok) {
        QWidget* ziel = nullptr;
        switch (r.fokus) {
        case Fokus::Datum: ziel = m_datum; break;
        case Fokus::KontoAusgang: ziel = m_konto[0]->editFeld(); break;
        case Fokus::KontoGegen: ziel = m_konto[1]->editFeld(); break;
        case Fokus::KontoUSt: ziel = m_konto[2]->editFeld(); break;
        case Fokus::Brutto: ziel = m_betrag[0]; break;
        case Fokus::Netto: ziel = m_betrag[2]; break;
        default: break;
        }
        if (ziel && ziel->isEnabled()) ziel->setFocus();
        return;
    }

    const QString vorlage = m_vorlageNr->text().trimmed();
    QVariantMap felder{
        {QStringLiteral("Belegdatum"), d},
        {QStringLiteral("Belegnummer"), leerZuNull(belegnummerKuerzen(m_belegNummer->text()))},
        {QStringLiteral("Buchungstext"), leerZuNull(m_vorlageText->text().left(100))},
        {QStringLiteral("Ausgangskonto"), r.KontenLeeren ? QVariant() : leerZuNull(e.KontoAusgang)},
        {QStringLiteral("Gegenkonto"), r.KontenLeeren ? QVariant() : leerZuNull(e.KontoGegen)},
        {QStringLiteral("UStKonto"), r.KontenLeeren ? QVariant() : leerZuNull(e.KontoUSt)},
        {QStringLiteral("UStProzent"), m_ustProzent->text().toDouble() == 0 ? QVariant() : QVariant(m_ustProzent->text().toDouble())},
        {QStringLiteral("Brutto"), QVariant::fromValue(b.Brutto)},
        {QStringLiteral("UStBetrag"), QVariant::fromValue(b.UStBetrag)},
        {QStringLiteral("Netto"), QVariant::fromValue(b.Netto)},
        {QStringLiteral("EA"), e.Ausgabe},
        {QStringLiteral("Rechenart"), rechenartCode(rechenart() < 0 ? 0 : rechenart())},
        {QStringLiteral("Vorlagennummer"), vorlage.isEmpty() || !vorlage.toInt() ? (vorlage == u"0" ? QVariant(0) : QVariant())
                                                                                 : QVariant(vorlage.toInt())},
        {QStringLiteral("Buchungsart"), m_buchungsart},
        {QStringLiteral("Rücklagenausgabe"), m_ruecklage->isChecked()},
        {QStringLiteral("ObjektNr"), gebaeudeWert()},
        {QStringLiteral("WohnungNr"), wohnungWert()},
    };
    for (const char* f : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt", "OPVorgangsDatum",
                          "OPFaelligDatum", "OPHausVorgang", "OPVorgangsNrIntern"})
        felder.insert(QString::fromLatin1(f), m_opFelder.value(QString::fromLatin1(f)));
    BuchungsPaar paar;
    if (!m_offen->istNeu()) BuchungLesen(1, paar, nullptr, &m_offen->zeile(), nullptr);
    paar.neu = satz;
    if (r.KontenLeeren) paar.neu.Ausgangskonto = paar.neu.Gegenkonto = paar.neu.UStKonto = QVariant();
    const bool neu = m_offen->istNeu();
    if (!m_offen->schreiben(felder, paar)) return;
    if (neu) belegkreislaufFortschreiben(m_belegNummer->text());
    const qint32 lfd = m_offen->lfdNr();
    m_offen.reset();
    const bool fortsetzen = neu && programm().ProgrammOptionen.NeuEingabeFortsetzen;
    if (neu && programm().ProgrammOptionen.VorlagenSpeicherung > 0) vorlageSpeichern();
    eingabemodusSetzen(false, false);
    buchungenLaden(lfd);
    if (drucken) belegdruck();
    for (int i = 1; i <= 10; ++i)
        m_beleghoch->setItemText(i, QStringLiteral("aus Kreislauf %1  %2").arg(i - 1).arg(belegkreislauf().Belegkreislaeufe[size_t(i - 1)]));
    if (fortsetzen) {
        neueBuchung();
        return;
    }
    m_grid->setFocus();
}

void Buchungsmaske::schliessen()
{
    if (m_eingabemodus) {
        if (m_offen) m_offen->verwerfen();
        m_offen.reset();
        eingabemodusSetzen(false, false);
        buchungenLaden();
        m_grid->setFocus();
        return;
    }
    if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow")) w->close();
    else close();
}

void Buchungsmaske::aendern()
{
    const qint32 lfd = aktuelleLfdNr();
    if (lfd <= 0) return;
    const QDate d = QDate::fromString(m_datum->text(), kDatumFormat);
    if (!buchungAenderbar(d)) return;
    m_offen = OffeneBuchung::aendern(lfd);
    if (!m_offen) return;
    felderAusZeile(m_offen->zeile());
    m_vorlageNrAlt = m_vorlageNr->text();
    eingabemodusSetzen(true, false);
    kontensaldenAnzeigen();
    m_datum->setFocus();
}

// A booking typed without a template becomes one, asked or not as the options say.
void Buchungsmaske::vorlageSpeichern()
{
    const auto& po = programm().ProgrammOptionen;
    // Only a booking typed without a template; a new row has no template number (Null) or 0.
    if (const QString nr = m_vorlageNr->text().trimmed(); !nr.isEmpty() && nr != u"0") return;
    if (po.VorlagenSpeicherung == 2) {
        if (ui::MsgBox(QStringLiteral("Soll diese Buchung als Vorlage gespeichert werden?"), ui::vbYesNo + ui::vbQuestion,
                       QStringLiteral("Automatische Vorlagenspeicherung")) != ui::vbYes)
            return;
    } else if (po.VorlagenSpeicherung != 1) {
        return;
    }
    vb::weiterBeiFehler([&] {
        const qint16 nr = qint16(vb::CLng(NeueNummerErmitteln(3, false)));
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("Buchungsvorlagen"), db::dbOpenTable);
        rs.AddNew();
        rs.Fields(QStringLiteral("Nr")).setValue(nr);
        rs.Fields(QStringLiteral("EA")).setValue(m_ea->checkedId() == 1);
        rs.Fields(QStringLiteral("Buchungstext")).setValue(m_vorlageText->text());
        rs.Fields(QStringLiteral("Gegenkonto")).setValue(leerZuNull(kontoNr(1)));
        if (!kontoNr(2).isEmpty()) {
            rs.Fields(QStringLiteral("UStKonto")).setValue(kontoNr(2));
            rs.Fields(QStringLiteral("UStProzent")).setValue(m_ustProzent->text().toDouble());
        }
        if (po.VorlageMitAusgkto) rs.Fields(QStringLiteral("Ausgangskonto")).setValue(leerZuNull(kontoNr(0)));
        rs.Fields(QStringLiteral("Rechenart")).setValue(rechenartCode(rechenart() < 0 ? 0 : rechenart()));
        rs.Update();
        rs.Close();
    });
}

void Buchungsmaske::korrektur()
{
    const qint32 lfd = aktuelleLfdNr();
    if (lfd <= 0) return;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd),
                                                               db::dbOpenDynaset);
    if (rs.Eof()) return;
    if (vb::CBool(rs.Fields(QStringLiteral("Neubuchung")).Value())) {
        if (ui::MsgBox(QStringLiteral("Achtung! Die aktuelle Buchung ist eine abgebrochene Neubuchung.\rDiese kann nicht per "
                                      "Korrekturbuchung bearbeitet werden.\r\rSollen jetzt solche Buchungen entfernt werden?"),
                       ui::vbYesNo + ui::vbQuestion, windowTitle()) == ui::vbYes) {
            ui::Sanduhr sanduhr;
            verwaisteNeubuchungenEntfernen();
            buchungenLaden();
        }
        return;
    }
    const QString titel = ui::kStandardTitel + QStringLiteral(" - ") + windowTitle();
    if (buchungAenderbar(rs.Fields(QStringLiteral("Belegdatum")).Value().toDate())) {
        if (mandant().MandantOptionen.Belegorientiert) {
            if (ui::MsgBox(QStringLiteral("Möchten Sie eine Korrekturbuchung als Generalumkehr durchführen?"),
                           ui::vbYesNo + ui::vbQuestion, titel) == ui::vbYes) {
                if (KorrekturbuchungErstellen(rs)) {
                    const QVariant max = mandant().Hauptdatenbank
                                             .OpenRecordset(QStringLiteral("SELECT MAX(LfdNr) FROM Journal WHERE Korrekturbuchung = True"),
                                                            db::dbOpenSnapshot)
                                             .Fields(0)
                                             .Value();
                    buchungenLaden(vb::IsNull(max) ? lfd : vb::CLng(max));
                }
            }
        } else if (ui::MsgBox(QStringLiteral("Möchten Sie eine Korrekturbuchung durchführen?"), ui::vbYesNo + ui::vbQuestion,
                              titel) == ui::vbYes) {
            const int zeile = m_grid->currentRow();
            if (buchungLoeschen(lfd)) {
                rs.Close();
                buchungenLaden(-1);
                if (m_grid->rowCount() > 0) {
                    m_grid->setCurrentCell(std::min(zeile, m_grid->rowCount() - 1), 0);
                }
            }
        }
    }
    m_grid->setFocus();
}

} // namespace buchung

#include "buchung/window/buchungsmaske.h"

#include "buchung/belegnummer.h"
#include "buchung/pruefung.h"
#include "buchung/salden.h"
#include "buchung/vorlage.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"
#include "posting/korrektur.h"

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

namespace buchung {

namespace {

const char* const kSpalten[] = {"LfdNr", "Belegdatum", "Belegnummer", "Buchungstext", "Ausgangskonto", "Gegenkonto",
                                "UStKonto", "Brutto", "UStBetrag", "Netto"};
const QString kDatumFormat = QStringLiteral("dd.MM.yyyy");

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

} // namespace

Buchungsmaske::Buchungsmaske(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Buchungsmaske"));
    setWindowTitle(QStringLiteral("Buchungen"));
    m_speicherfeld = INILesen(QStringLiteral("Torvala für Windows"), QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"),
                              QStringLiteral("Brutto"));
    BelegkreislaufLesenSchreiben(false);
    aufbauen();
    buchungenLaden();
    eingabemodusSetzen(false, false);
}

Buchungsmaske::~Buchungsmaske()
{
    if (m_offen) m_offen->verwerfen();
}

void Buchungsmaske::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    m_band = new QToolBar(this);
    m_band->setObjectName(QStringLiteral("mitb"));
    struct Tool {
        const char* name;
        QString caption, tipp;
        QKeySequence taste;
    };
    const Tool tools[] = {
        {"Neu", QStringLiteral("Neu<F9>"), QStringLiteral("Neuen Datensatz eingeben"), QKeySequence(Qt::Key_F9)},
        {"Ändern", QStringLiteral("Änd&ern"), QStringLiteral("Aktuellen Datensatz ändern"), QKeySequence(Qt::ALT | Qt::Key_E)},
        {"Korrektur", QStringLiteral("&Korrektur"), QStringLiteral("Korrektur-Buchung vornehmen"), QKeySequence(Qt::ALT | Qt::Key_K)},
        {nullptr, {}, {}, {}},
        {"Schließen", QStringLiteral("Schließen"), QStringLiteral("Arbeitsfenster schließen"), QKeySequence()},
    };
    for (const Tool& t : tools) {
        if (!t.name) {
            m_band->addSeparator();
            continue;
        }
        QAction* a = m_band->addAction(t.caption);
        a->setObjectName(QString::fromUtf8(t.name));
        a->setToolTip(t.tipp);
        // The keys are the window's own (keyPressEvent), so they act only inside this window.
        if (!t.taste.isEmpty()) a->setToolTip(t.tipp + QStringLiteral(" (") + t.taste.toString(QKeySequence::NativeText) + u')');
        const QString name = QString::fromUtf8(t.name);
        connect(a, &QAction::triggered, this, [this, name] { befehl(name); });
    }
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
        try {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenSnapshot);
            if (!rs.Eof()) felderAusZeile(rs);
        } catch (const db::Fehler&) {
        }
    });
    haupt->addWidget(m_grid, 1);

    auto* eingabe = new QGridLayout;
    auto feld = [this](const char* name) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QString::fromUtf8(name));
        f->installEventFilter(this);
        return f;
    };
    int z = 0;
    m_datum = feld("TDBDate1");
    m_datum->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    eingabe->addWidget(new QLabel(QStringLiteral("Datum"), this), z, 0);
    eingabe->addWidget(m_datum, z, 1);
    m_belegNummer = feld("BelegNummer");
    m_belegNummer->setToolTip(QStringLiteral("Beleg-Nr"));
    m_belegNummer->setMaxLength(belegnummerLaenge());
    eingabe->addWidget(new QLabel(QStringLiteral("Beleg-&Nr"), this), z, 2);
    eingabe->addWidget(m_belegNummer, z, 3);
    m_beleghoch = new QComboBox(this);
    m_beleghoch->setObjectName(QStringLiteral("Beleghoch"));
    m_beleghoch->setToolTip(QStringLiteral("Einstellung ob und aus welchem Kreislauf die Beleg-Nr hochgezählt werden soll"));
    m_beleghoch->addItem(QStringLiteral("ausgeschaltet"), -1);
    for (int n = 0; n < 10; ++n)
        m_beleghoch->addItem(QStringLiteral("aus Kreislauf %1  %2").arg(n).arg(belegkreislauf().Belegkreislaeufe[size_t(n)]), n);
    const auto& mo = mandant().MandantOptionen;
    m_beleghoch->setCurrentIndex(mo.Beleghoch ? mo.AktuellerBelegkreislauf + 1 : 0);
    connect(m_beleghoch, &QComboBox::activated, this, &Buchungsmaske::belegkreisGewechselt);
    eingabe->addWidget(m_beleghoch, z, 4, 1, 2);
    ++z;
    m_vorlageNr = feld("VorlageNr");
    eingabe->addWidget(new QLabel(QStringLiteral("Vorlage"), this), z, 0);
    eingabe->addWidget(m_vorlageNr, z, 1);
    connect(m_vorlageNr, &QLineEdit::editingFinished, this, &Buchungsmaske::vorlageGewechselt);
    m_vorlageText = feld("VorlageText");
    m_vorlageText->setMaxLength(100);
    eingabe->addWidget(m_vorlageText, z, 2, 1, 4);
    ++z;
    auto* eaBox = new QGroupBox(this);
    auto* eaLayout = new QHBoxLayout(eaBox);
    m_ea = new QButtonGroup(this);
    const char* eaNamen[] = {"Einnahme", "Ausgabe"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(eaNamen[i]), eaBox);
        r->setObjectName(QStringLiteral("SSDBOptSet1_0_%1").arg(i));
        r->installEventFilter(this);
        m_ea->addButton(r, i);
        eaLayout->addWidget(r);
    }
    connect(m_ea, &QButtonGroup::idClicked, this, [this] { kontensaldenAnzeigen(); });
    eingabe->addWidget(eaBox, z, 0, 1, 3);
    m_freieBuchung = new QCheckBox(QStringLiteral("Freie Buchung"), this);
    m_freieBuchung->setObjectName(QStringLiteral("FreieBuchung"));
    m_freieBuchung->setFocusPolicy(Qt::NoFocus);
    eingabe->addWidget(m_freieBuchung, z, 3);
    m_opKnopf = new QPushButton(QStringLiteral("OP?"), this);
    m_opKnopf->setObjectName(QStringLiteral("Command1"));
    m_opKnopf->setFocusPolicy(Qt::NoFocus);
    // The open-item details dialog comes with the open-item subsystem; until then the row keeps
    // what it holds.
    m_opKnopf->setEnabled(false);
    eingabe->addWidget(m_opKnopf, z, 4);
    ++z;
    const char* kontoNamen[] = {"KontoAusgang", "KontoGegen", "KontoUSt"};
    const char* kontoTitel[] = {"Ausgangskonto", "Gegenkonto", "USt-Konto"};
    for (int i = 0; i < 3; ++i) {
        m_konto[i] = feld(kontoNamen[i]);
        m_konto[i]->setMaxLength(10);
        m_kontoText[i] = new QLabel(this);
        eingabe->addWidget(new QLabel(QString::fromUtf8(kontoTitel[i]), this), z, 0);
        eingabe->addWidget(m_konto[i], z, 1);
        eingabe->addWidget(m_kontoText[i], z, 2, 1, 2);
        ++z;
    }
    connect(m_konto[0], &QLineEdit::editingFinished, this, [this] { kontoGewechselt(0); });
    connect(m_konto[1], &QLineEdit::editingFinished, this, [this] { kontoGewechselt(1); });
    connect(m_konto[2], &QLineEdit::editingFinished, this, [this] { ustKontoGewechselt(); });
    m_ustProzent = new QLabel(QStringLiteral("0"), this);
    m_ustProzent->setObjectName(QStringLiteral("UStProzentSatz"));
    eingabe->addWidget(m_ustProzent, z - 1, 4);
    eingabe->addWidget(new QLabel(QStringLiteral("%"), this), z - 1, 5);

    auto* raBox = new QGroupBox(this);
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
    const char* betragTitel[] = {"Brutto", "USt-Betrag", "Netto"};
    for (int i = 0; i < 3; ++i) {
        m_betrag[i] = feld(QStringLiteral("TDBNumber1_%1").arg(i).toLatin1().constData());
        m_betrag[i]->setAlignment(Qt::AlignRight);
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
    setTabOrder(m_ea->button(0), m_konto[0]);
    setTabOrder(m_konto[0], m_konto[1]);
    setTabOrder(m_konto[1], m_konto[2]);
    setTabOrder(m_konto[2], m_rechenart->button(0));
    setTabOrder(m_rechenart->button(0), m_betrag[0]);
    setTabOrder(m_betrag[0], m_betrag[1]);
    setTabOrder(m_betrag[1], m_betrag[2]);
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

void Buchungsmaske::buchungenLaden(qint32 positionieren)
{
    const qint32 vorher = positionieren > 0 ? positionieren : aktuelleLfdNr();
    const QSignalBlocker sperre(m_grid);
    m_grid->setRowCount(0);
    try {
        const auto& zr = zeitraum();
        QString sql = QStringLiteral("SELECT * FROM Journal WHERE Neubuchung = False");
        if (zr.GeschaeftsjahrBeginn.isValid())
            sql += QStringLiteral(" AND (Belegdatum BETWEEN %1 AND %2)")
                       .arg(db::sql::literal(zr.GeschaeftsjahrBeginn), db::sql::literal(zr.GeschaeftsjahrEnde));
        sql += QStringLiteral(" ORDER BY LfdNr ASC");
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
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
    } catch (const db::Fehler&) {
    }
    int ziel = m_grid->rowCount() - 1;
    for (int z = 0; z < m_grid->rowCount(); ++z)
        if (m_grid->item(z, 0)->text().toInt() == vorher) ziel = z;
    if (ziel >= 0) m_grid->setCurrentCell(ziel, 0);
    const qint32 lfd = aktuelleLfdNr();
    if (lfd > 0 && !m_eingabemodus) {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd),
                                                                   db::dbOpenSnapshot);
        if (!rs.Eof()) felderAusZeile(rs);
    } else if (!m_eingabemodus) {
        felderLeeren();
    }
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
    for (QLineEdit* f : {m_datum, m_belegNummer, m_vorlageNr, m_vorlageText, m_konto[0], m_konto[1], m_konto[2]})
        f->setReadOnly(!ein);
    for (QAbstractButton* b : m_ea->buttons()) b->setEnabled(ein);
    for (QAbstractButton* b : m_rechenart->buttons()) b->setEnabled(ein);
    m_freieBuchung->setEnabled(ein);
    m_grid->setEnabled(!ein);
    if (ein) {
        betragsfelderFreigeben();
    } else {
        for (QLineEdit* f : m_betrag) f->setReadOnly(true);
    }
}

bool Buchungsmaske::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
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
    if (o == m_belegNummer && m_eingabemodus && (k->text() == u"+" || k->text() == u"-")) {
        m_belegNummer->setText(belegnummerZaehlen(m_belegNummer->text(), k->text() == u"+"));
        kontensaldenAnzeigen();
        return true;
    }
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        const QString feldname = o == m_betrag[0] ? QStringLiteral("Brutto")
                               : o == m_betrag[1] ? QStringLiteral("UStBetrag")
                               : o == m_betrag[2] ? QStringLiteral("Netto")
                               : o == m_belegNummer ? QStringLiteral("Belegnummer")
                               : QString();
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

void Buchungsmaske::keyPressEvent(QKeyEvent* e)
{
    const auto mod = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (e->key() == Qt::Key_F9 && mod == Qt::NoModifier) befehl(QStringLiteral("Neu"));
    else if (e->key() == Qt::Key_E && mod == Qt::AltModifier) befehl(QStringLiteral("Ändern"));
    else if (e->key() == Qt::Key_K && mod == Qt::AltModifier) befehl(QStringLiteral("Korrektur"));
    else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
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
}

void Buchungsmaske::felderLeeren()
{
    for (QLineEdit* f : {m_datum, m_belegNummer, m_vorlageNr, m_vorlageText, m_konto[0], m_konto[1], m_konto[2], m_betrag[0],
                         m_betrag[1], m_betrag[2]})
        f->clear();
    for (QLabel* l : m_kontoText) l->clear();
    m_ustProzent->setText(QStringLiteral("0"));
    m_ea->button(0)->setChecked(true);
    m_rechenart->button(0)->setChecked(true);
    m_freieBuchung->setChecked(false);
    m_opFelder.clear();
}

void Buchungsmaske::felderAusZeile(const db::Recordset& rs)
{
    const QVariant datum = rs.Fields(QStringLiteral("Belegdatum")).Value();
    m_datum->setText(vb::IsNull(datum) ? QString() : datum.toDate().toString(kDatumFormat));
    m_belegNummer->setText(feldText(rs, QStringLiteral("Belegnummer")));
    m_vorlageNr->setText(feldText(rs, QStringLiteral("Vorlagennummer")));
    m_vorlageText->setText(feldText(rs, QStringLiteral("Buchungstext")));
    m_konto[0]->setText(feldText(rs, QStringLiteral("Ausgangskonto")));
    m_konto[1]->setText(feldText(rs, QStringLiteral("Gegenkonto")));
    m_konto[2]->setText(feldText(rs, QStringLiteral("UStKonto")));
    for (int i = 0; i < 3; ++i) kontoTextZeigen(m_konto[i], m_kontoText[i]);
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
    m_freieBuchung->setChecked(feldText(rs, QStringLiteral("Buchungsart")).toUpper() == u"FR");
    m_opFelder.clear();
    for (const char* f : {"OPKontoNr", "OPVorgangsNr", "OPKontoArt", "OPVorgangsArt", "OPZahlungsArt", "OPVorgangsDatum",
                          "OPFaelligDatum", "OPHausVorgang", "OPVorgangsNrIntern", "ObjektNr", "WohnungNr"})
        m_opFelder.insert(QString::fromLatin1(f), rs.Fields(QString::fromLatin1(f)).Value());
}

void Buchungsmaske::kontoTextZeigen(QLineEdit* feld, QLabel* text)
{
    text->clear();
    if (feld->text().isEmpty()) return;
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = %1").arg(db::sql::literal(feld->text())),
            db::dbOpenSnapshot);
        if (!rs.Eof()) text->setText(feldText(rs, QStringLiteral("Bezeichnung")));
    } catch (const db::Fehler&) {
    }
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
    kontoTextZeigen(m_konto[seite], m_kontoText[seite]);
    if (!m_eingabemodus) return;
    if (const auto u = ustVonKonto(m_konto[seite]->text())) {
        m_konto[2]->setText(u->UStKonto);
        kontoTextZeigen(m_konto[2], m_kontoText[2]);
        m_ustProzent->setText(QString::number(u->UStProzent));
    }
    betragGeaendert(FeldKeins);
}

void Buchungsmaske::ustKontoGewechselt()
{
    kontoTextZeigen(m_konto[2], m_kontoText[2]);
    if (!m_eingabemodus) return;
    m_ustProzent->setText(QString::number(ustProzentVonKonto(m_konto[2]->text())));
    betragGeaendert(FeldKeins);
}

void Buchungsmaske::vorlageGewechselt()
{
    if (!m_eingabemodus) return;
    const QString nr = m_vorlageNr->text().trimmed();
    if (nr == m_vorlageNrAlt) return;
    if (nr.isEmpty() || nr == u"0") {
        m_vorlageNrAlt = nr;
        m_konto[0]->setReadOnly(false);
        m_konto[1]->setReadOnly(false);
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
    e.KontoAusgang = m_konto[0]->text();
    e.KontoGegen = m_konto[1]->text();
    e.KontoUSt = m_konto[2]->text();
    e.betraege = betraegeAusFeldern();
    e.rechenart = rechenart();
    e.EA = m_ea->checkedId() == 1;
    vorlageEinsetzen(*v, e, programm().ProgrammOptionen.VorlagenEinsetzungMitLoeschung);
    m_vorlageText->setText(e.Buchungstext);
    m_konto[0]->setText(e.KontoAusgang);
    m_konto[1]->setText(e.KontoGegen);
    m_konto[2]->setText(e.KontoUSt);
    m_konto[0]->setReadOnly(e.KontoAusgangGesperrt);
    m_konto[1]->setReadOnly(e.KontoGegenGesperrt);
    for (int i = 0; i < 3; ++i) kontoTextZeigen(m_konto[i], m_kontoText[i]);
    m_ustProzent->setText(QString::number(e.UStProzent));
    m_rechenart->button(e.rechenart < 0 ? 0 : e.rechenart)->setChecked(true);
    m_ea->button(e.EA ? 1 : 0)->setChecked(true);
    m_freieBuchung->setChecked(e.FreieBuchung);
    m_vorlageNrAlt = nr;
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
    b.Ausgangskonto = leerZuNull(m_konto[0]->text());
    b.Gegenkonto = leerZuNull(m_konto[1]->text());
    b.UStKonto = leerZuNull(m_konto[2]->text());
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
    b.ObjektNr = text("ObjektNr");
    b.WohnungNr = text("WohnungNr");
    return b;
}

void Buchungsmaske::kontensaldenAnzeigen()
{
    const BuchungsSatz b = satzAusFeldern();
    const QString konten[] = {m_konto[0]->text(), m_konto[1]->text()};
    for (int s = 0; s < 2; ++s) {
        m_saldo[s]->clearContents();
        if (konten[s].isEmpty()) continue;
        try {
            const Kontosalden k = m_salden.fuer(konten[s], b);
            for (int z = 0; z < 3; ++z) {
                m_saldo[s]->setItem(z, 0, new QTableWidgetItem(k.soll[z] != vb::Currency() ? betragText(k.soll[z]) : QString()));
                m_saldo[s]->setItem(z, 1, new QTableWidgetItem(k.haben[z] != vb::Currency() ? betragText(k.haben[z]) : QString()));
            }
        } catch (const db::Fehler&) {
        }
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
                // A standing booking's kind is not carried into a booking typed by hand.
                if (f == u"Buchungsart" && v.toString().toUpper() == u"DA") v = QString();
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

    m_offen = OffeneBuchung::neu(vorbelegung);
    if (!m_offen) return;
    m_buchung = BuchungsPaar();
    felderAusZeile(m_offen->zeile());
    m_betrag[0]->setText(betragText({}));
    m_betrag[1]->setText(betragText({}));
    m_betrag[2]->setText(betragText({}));
    m_vorlageNrAlt = m_vorlageNr->text();
    eingabemodusSetzen(true, true);
    if (!m_konto[2]->text().isEmpty()) ustKontoGewechselt();
    kontensaldenAnzeigen();
    m_datum->setFocus();
    m_datum->selectAll();
}

void Buchungsmaske::speichern()
{
    vorlageGewechselt();
    Pruefeingabe e;
    const QDate d = QDate::fromString(m_datum->text().trimmed(), kDatumFormat);
    if (d.isValid()) e.Belegdatum = d;
    const QString konten[] = {m_konto[0]->text().trimmed(), m_konto[1]->text().trimmed(), m_konto[2]->text().trimmed()};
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
    e.KontoAusgangText = konten[0] + u' ' + m_kontoText[0]->text();
    e.KontoAusgang = gebunden(konten[0]);
    e.KontoGegenText = konten[1] + u' ' + m_kontoText[1]->text();
    e.KontoGegen = gebunden(konten[1]);
    e.KontoUStText = konten[2];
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
            e.NeusaldoHaben[size_t(s)] = m_salden.fuer(konten[s], satz).haben[2];
        } catch (const db::Fehler&) {
        }
    }

    const Pruefergebnis r = buchungPruefen(e);
    if (!r.ok) {
        QWidget* ziel = nullptr;
        switch (r.fokus) {
        case Fokus::Datum: ziel = m_datum; break;
        case Fokus::KontoAusgang: ziel = m_konto[0]; break;
        case Fokus::KontoGegen: ziel = m_konto[1]; break;
        case Fokus::KontoUSt: ziel = m_konto[2]; break;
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
        {QStringLiteral("Buchungsart"), m_freieBuchung->isChecked() ? QVariant(QStringLiteral("FR")) : QVariant()},
    };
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
    eingabemodusSetzen(false, false);
    buchungenLaden(lfd);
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

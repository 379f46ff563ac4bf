/*
 * Lets the user change the options of the booking window in a modal-style dialog and stores them
 * on OK. The constructor builds the controls, has them filled from the program options held in
 * memory, the number circles and the INI settings, and then sizes the dialog to that content.
 * Confirming checks the two number inputs before anything is written, then puts the values into
 * the same shared options and the INI settings; cancelling just rejects the dialog. List rows are
 * tied to options by position, so the tables at the top and the loops that load and store must
 * stay in step. An event filter on the controls supplies the status help and makes Enter move the
 * focus.
 */
#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/dialogknoepfe.h"

#include "buchung/belegnummer.h"
#include "core/belegkreislauf.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace buchung {

namespace {

const QString kApp = QStringLiteral("Torvala für Windows");
// Second argument of most INI calls here; the save field is the exception and goes under
// "Buchungsmaske".
const QString kAlle = QStringLiteral("AlleMandanten");
// Entry 0 of the save field list. Journal fields therefore start at entry 1, and choosing this one
// stores an empty name.
const QString kKeinSpeicherfeld = QStringLiteral("Kein Speicherfeld");

// Row i belongs to BuchungsMaskeKopierfeld[i] and to the INI key ending in i, e.g. "Buchungstext"
// to number 3. Reordering the texts would give settings already stored another meaning; a new
// entry also needs the loops up to 11 raised.
const char* const kKopierfelder[] = {"Datum", "Beleg-Nr", "EA-Kürzel", "Buchungstext", "Ausgangskonto", "Gegenkonto",
                                     "USt-Konto", "Vorlagen-Nr", "Freie Buchung", "Gebäude-Nr", "Wohnung-Nr"};

// One row of the further options: the caption, the INI key and the flag in the program options, so
// that loading and storing run over the same table.
struct Sonstige {
    const char* text;
    const char* schluessel;
    bool ProgrammOptionenTyp::*member;
};
// The keys are spelled with umlauts where the members are not, so neither can be derived from the
// other. Loading walks the whole table, storing counts to 8: a ninth row needs that bound raised,
// or it would be shown but not stored.
const Sonstige kSonstige[] = {
    {"EA-Anzeigeseiten tauschen", "EASeitentausch", &ProgrammOptionenTyp::EASeitentausch},
    {"Prüfen USt-Buchungsseiten", "BuchungUStSeitePrüfen", &ProgrammOptionenTyp::BuchungUStSeitePruefen},
    {"Prüfen Minusbestand *barkasse*", "BuchungMinusBestandPrüfen", &ProgrammOptionenTyp::BuchungMinusBestandPruefen},
    {"Buchungstext ohne Vorlage einsetzen", "BuchungstextAutoFüllohneVorlageneinsetzung",
     &ProgrammOptionenTyp::BuchungstextAutoFuellohneVorlageneinsetzung},
    {"Buchungstext ohne Auto-Füll", "BuchungstextohneAutoFüll", &ProgrammOptionenTyp::BuchungstextohneAutoFuell},
    {"Videoleiste ohne Merker anzeigen", "VideoleisteOhneMerker", &ProgrammOptionenTyp::VideoleisteOhneMerker},
    {"Vorlagen einsetzen mit Leereingaben", "VorlagenEinsetzungMitLöschung", &ProgrammOptionenTyp::VorlagenEinsetzungMitLoeschung},
    {"Vorlagen einsetzen bei Feldwechsel", "VorlagenEinsetzungbeiFeldwechsel", &ProgrammOptionenTyp::VorlagenEinsetzungbeiFeldwechsel},
};

// Flags are written in the Visual Basic form, where True is -1. The copy fields are the exception,
// they are written as 1 or 0.
QString wahr(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

// The field names of Journal in the table's order; empty when the table cannot be read.
QStringList journalFelder()
{
    QStringList namen;
    vb::weiterBeiFehler([&] {
        // The condition is never true, so no rows are fetched; the field list is all that is
        // wanted.
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE 1 = 0"),
                                                                   db::dbOpenSnapshot);
        for (int i = 0; i < rs.Fields().Count(); ++i) namen << rs.Fields(i).Name();
    });
    return namen;
}

// A list of options with check boxes: it asks for the room to show every entry whole, and makes
// do with less where the dialog has not got it (a long entry then scrolls).
class Optionsliste : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Height is taken from the first row, so the rows are assumed equally high: 8 rows of 18
    // pixels with a frame of 1 ask for 8 * 18 + 2 = 146. The scroll bar's width is included even
    // when no bar shows, so its appearance does not cover an entry.
    QSize sizeHint() const override
    {
        const int rand = 2 * frameWidth();
        return {sizeHintForColumn(0) + rand + verticalScrollBar()->sizeHint().width(),
                count() * std::max(sizeHintForRow(0), 1) + rand};
    }
    // Kept small on purpose of layout: without it the full size above could not be undercut when
    // the owner's window is small.
    QSize minimumSizeHint() const override { return {fontMetrics().averageCharWidth() * 8, fontMetrics().height() * 3}; }
};

// The item's constructor appends it to the list, which then owns it. The order of the calls thus
// decides the row by which ok() finds the option again.
QListWidgetItem* ankreuzbar(QListWidget* l, const QString& text, bool an)
{
    auto* e = new QListWidgetItem(text, l);
    e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
    e->setCheckState(an ? Qt::Checked : Qt::Unchecked);
    return e;
}

// What the control holding `w` sets, for the status band; empty for the buttons.
QString statushilfe(const BuchungsOptionen& d, const QWidget* w)
{
    // Climbs from the focused widget to the dialog, because the focus may sit on an inner part of
    // a compound control. A null widget or one without a text of its own ends with an empty
    // string.
    for (; w && w != &d; w = w->parentWidget()) {
        if (w == d.Kopierfelder) {
            // Names the row that is current when the focus arrives; moving through the list
            // afterwards does not ask for the text again.
            const QListWidgetItem* eintrag = d.Kopierfelder->currentItem();
            return (eintrag ? eintrag->text() : QString()) + QStringLiteral(" bei neuen Buchungen kopieren ein/aus");
        }
        if (w == d.SonstigeOptionen) return QStringLiteral("Weitere Optionen einstellen");
        if (w == d.Combo2) return QStringLiteral("Anzeigeformat für das EA-Kürzel auswählen");
        if (w == d.Combo3) return QStringLiteral("Speicherfeld für die automatische Speicherung auswählen");
        if (w == d.TDBNumber1[0]) return QStringLiteral("Maximale Anzahl von Zeilen in Suchlisten");
        if (w == d.TDBNumber1[1]) return QStringLiteral("Maximale Breite von Suchliste in % der Fenstergröße");
        if (w == d.Vorlageausgkto) return d.Vorlageausgkto->text() + QStringLiteral(" ein/aus");
        for (const QRadioButton* r : d.Vorlage)
            if (w == r) return QStringLiteral("automatische Vorlagenspeicherung einstellen");
        // Slots 1, 2 and 8 are the ones the constructor fills; the others must be null for this
        // test to pass over them.
        for (const QCheckBox* c : d.WeitereOptionen)
            if (c && w == c) return c->text() + QStringLiteral(" ein/aus");
        for (int i = 0; i < 10; ++i)
            if (w == d.bKreis[i]) return QStringLiteral("Startbeleg-Nr für den Kreislauf %1 angeben").arg(i);
    }
    return {};
}

} // namespace

// The window hints leave a title bar without a close button, so the dialog is left through its
// buttons or with Escape.
BuchungsOptionen::BuchungsOptionen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("BuchungsOptionen"));
    ui::hilfeKontext(this, 902);
    setWindowTitle(QStringLiteral("Optionen Buchungsmaske"));
    // The five panels in three columns, read as the options are listed: the copy fields; the side
    // code with the other options above the save field; the template saving above the number
    // circles.
    auto* haupt = new QGridLayout(this);
    QVBoxLayout* spalten[3];
    for (int i = 0; i < 3; ++i) {
        spalten[i] = new QVBoxLayout;
        haupt->addLayout(spalten[i], 0, i);
    }

    auto* kopier = new QGroupBox(QStringLiteral("Kopierfelder für neue Buchungen"), this);
    auto* kl = new QVBoxLayout(kopier);
    Kopierfelder = new Optionsliste(kopier);
    Kopierfelder->setObjectName(QStringLiteral("Kopierfelder"));
    kl->addWidget(Kopierfelder);
    spalten[0]->addWidget(kopier);

    auto* ea = new QGroupBox(QStringLiteral("Anzeigeformat EA-Kürzel / Weiteres"), this);
    auto* el = new QVBoxLayout(ea);
    Combo2 = new QComboBox(ea);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    SonstigeOptionen = new Optionsliste(ea);
    SonstigeOptionen->setObjectName(QStringLiteral("SonstigeOptionen"));
    el->addWidget(Combo2);
    el->addWidget(SonstigeOptionen);
    // The stretch gives this panel the column's spare height, which its list can use, while the
    // save field panel below keeps its natural height.
    spalten[1]->addWidget(ea, 1);

    auto* speicher = new QGroupBox(QStringLiteral("Speicherfeld / Eingabehilfe"), this);
    auto* sl = new QVBoxLayout(speicher);
    Combo3 = new QComboBox(speicher);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    // The journal's field names do not set the panel's width.
    Combo3->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo3->setMinimumContentsLength(12);
    sl->addWidget(new QLabel(QStringLiteral("Speicherfeld"), speicher));
    sl->addWidget(Combo3);
    // The number is the slot in WeitereOptionen that laden() and ok() address; the order of the
    // rows is merely the order on screen.
    const std::pair<int, const char*> weitere[] = {{2, "Neueingabe fortsetzen"}, {8, "Permanente Saldenanzeige"},
                                                   {1, "Auf/Ab-Pfeile verwenden"}};
    for (const auto& [i, text] : weitere) {
        WeitereOptionen[i] = new QCheckBox(QString::fromUtf8(text), speicher);
        WeitereOptionen[i]->setObjectName(QStringLiteral("WeitereOptionen_%1").arg(i));
        sl->addWidget(WeitereOptionen[i]);
    }
    spalten[1]->addWidget(speicher);

    auto* vorlage = new QGroupBox(QStringLiteral("Automatische Vorlagenspeicherung"), this);
    auto* vl = new QVBoxLayout(vorlage);
    const char* vorlagenTexte[] = {"Nein", "Ja ohne Abfrage", "Ja mit Abfrage"};
    for (int i = 0; i < 3; ++i) {
        Vorlage[i] = new QRadioButton(QString::fromUtf8(vorlagenTexte[i]), vorlage);
        Vorlage[i]->setObjectName(QStringLiteral("Vorlage_%1").arg(i));
        vl->addWidget(Vorlage[i]);
    }
    Vorlageausgkto = new QCheckBox(QStringLiteral("Wenn ja, Speicherung mit Ausgangskonto"), vorlage);
    Vorlageausgkto->setObjectName(QStringLiteral("Vorlageausgkto"));
    vl->addWidget(Vorlageausgkto);
    spalten[2]->addWidget(vorlage);

    auto* kreis = new QGroupBox(QStringLiteral("Belegkreislauf / Suchlisten"), this);
    auto* kr = new QGridLayout(kreis);
    for (int i = 0; i < 10; ++i) {
        bKreis[i] = new QLineEdit(kreis);
        bKreis[i]->setObjectName(QStringLiteral("bKreis_%1").arg(i));
        bKreis[i]->setMaxLength(belegnummerLaenge());
        // room for a number of the whole length, frame and margins beside it
        const int ziffern = bKreis[i]->fontMetrics().horizontalAdvance(QString(std::max(belegnummerLaenge(), 8), QLatin1Char('0')));
        // Measured for at least 8 digits even if numbers are shorter. With digits 7 pixels wide
        // and a frame of 1 this gives 56 + 4 + 2 + 4 = 66.
        bKreis[i]->setMinimumWidth(ziffern + 2 * 2 + 2 * bKreis[i]->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);
        // Two blocks of five rows, a label and an input column in each: circle 7 has its label in
        // row 2, column 2 and its input in column 3.
        kr->addWidget(new QLabel(QStringLiteral("%1:").arg(i), kreis), i % 5, (i / 5) * 2);
        kr->addWidget(bKreis[i], i % 5, (i / 5) * 2 + 1);
    }
    const char* tags[] = {"Zeilen in Suchlisten", "Breite in %"};
    const char* tipps[] = {"Maximalanzahl der Zeilen in Suchlisten", "Suchlistenbreite in % der Fensterbreite"};
    for (int i = 0; i < 2; ++i) {
        auto* n = TDBNumber1[i] = new ui::TDBNumber(kreis);
        n->setObjectName(QStringLiteral("TDBNumber1_%1").arg(i));
        n->Tag = QString::fromUtf8(tags[i]);
        // Lines run from 2 to 99, the width from 20 to 100 percent.
        n->setMinValue(i == 0 ? 2 : 20);
        n->setMaxValue(i == 0 ? 99 : 100);
        n->setDisplayFormat(QStringLiteral("####0"));
        n->setEditFormat(QStringLiteral("####0"));
        n->setToolTip(QString::fromUtf8(tipps[i]));
        // The refusal is remembered by the control: ok() asks Abgelehnt() and does not close over
        // it.
        connect(n, &ui::TDBNumber::InvalidRange, this, [n] { ui::ablehnen(n, BereichsfehlerText(n)); });
        kr->addWidget(new QLabel(QString::fromUtf8(tags[i]), kreis), 5 + i, 0, 1, 2);
        kr->addWidget(TDBNumber1[i], 5 + i, 2, 1, 2);
    }
    spalten[2]->addWidget(kreis, 1);

    haupt->addLayout(okAbbruchZeile(this, Command1), 1, 0, 1, 3);
    // Command1[1] confirms and Command1[0] cancels, contrary to what the order of the indices
    // suggests.
    connect(Command1[1], &QPushButton::clicked, this, &BuchungsOptionen::ok);
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);

    // Must come before the sizing and the tool tips below, as both depend on the entries being in
    // the lists.
    laden();
    // Where a list is narrower than an entry, its tool tip shows the entry whole.
    for (QListWidget* l : {Kopierfelder, SonstigeOptionen}) {
        l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int i = 0; i < l->count(); ++i) l->item(i)->setToolTip(l->item(i)->text());
    }
    // The size of its design, or what its panels ask for, within its owner's window.
    QSize groesse = sizeHint().expandedTo(QSize(ui::twipsZuPixelX(9270), ui::twipsZuPixelY(6680)));
    // The owner's window caps the wish, but the minimum wins over the cap: a wish of 700 pixels in
    // an owner of 640 gives 640, and with a minimum of 660 it gives 660.
    if (parent) groesse = groesse.boundedTo(parent->window()->size());
    resize(groesse.expandedTo(minimumSizeHint()));
    // Focus and key events go to the child controls, not to the dialog. Done last, since a control
    // created later would not be watched.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Meant to run once, from the constructor: it appends to the lists and combos, so a second call
// would double their entries and shift the rows ok() relies on.
void BuchungsOptionen::laden()
{
    const auto& o = programm().ProgrammOptionen;
    for (int i = 0; i < 11; ++i) ankreuzbar(Kopierfelder, QString::fromUtf8(kKopierfelder[i]), o.BuchungsMaskeKopierfeld[size_t(i)]);
    // Gives the list a current row from the start, so the status help has an entry to name.
    Kopierfelder->setCurrentRow(0);
    // A stored value outside 0 to 2 would index past the buttons; it selects "Nein" instead.
    Vorlage[o.VorlagenSpeicherung >= 1 && o.VorlagenSpeicherung <= 2 ? o.VorlagenSpeicherung : 0]->setChecked(true);
    Vorlageausgkto->setChecked(o.VorlageMitAusgkto);
    Combo2->addItems({QStringLiteral("Einnahme/Ausgabe"), QStringLiteral("Soll/Haben"), QStringLiteral("+/-")});
    Combo2->setCurrentIndex(o.EAFormat >= 0 && o.EAFormat <= 2 ? o.EAFormat : 0);
    for (const Sonstige& s : kSonstige) ankreuzbar(SonstigeOptionen, QString::fromUtf8(s.text), o.*s.member);
    SonstigeOptionen->setCurrentRow(0);
    BelegkreislaufLesenSchreiben(false);
    // Remembers the numbers as shown. ok() compares against this copy to tell which circles were
    // edited here.
    m_kreiseGezeigt = belegkreislauf().Belegkreislaeufe;
    for (int i = 0; i < 10; ++i) bKreis[i]->setText(belegkreislauf().Belegkreislaeufe[size_t(i)]);
    TDBNumber1[0]->setValue(o.MaximalZeilenSuchlisten);
    // The option is a fraction, the input shows percent: 0.4 appears as 40. Rounding absorbs the
    // inexactness of the floating-point value.
    TDBNumber1[1]->setValue(qRound(o.MaximalBreiteSuchlisten * 100));
    // Values set by the program are not to count as input by the user.
    for (ui::TDBNumber* n : TDBNumber1) n->setDataChanged(false);
    WeitereOptionen[2]->setChecked(o.NeuEingabeFortsetzen);
    WeitereOptionen[1]->setChecked(o.AufAbPfeileVerwenden);
    WeitereOptionen[8]->setChecked(o.KontenSaldoAnzeige);
    const QString feld = INILesen(kApp, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), QStringLiteral("Brutto"));
    Combo3->addItem(kKeinSpeicherfeld);
    Combo3->addItems(journalFelder());
    // Compared exactly: a name in another letter case is no field here.
    const int i = Combo3->findText(feld, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A name not found gives -1 and, like entry 0 itself, leads to "Kein Speicherfeld".
    Combo3->setCurrentIndex(i > 0 ? i : 0);
}

// Both numbers are checked before the first option is touched, so a refusal leaves memory and INI
// settings unchanged and the dialog open.
void BuchungsOptionen::ok()
{
    // A refused entry stays for correcting (its message has been given when it was left).
    for (ui::TDBNumber* n : TDBNumber1)
        if (n->Abgelehnt() || !n->uebernehmen()) {
            ui::fokusGeben(n);
            return;
        }
    auto& o = programm().ProgrammOptionen;
    for (int i = 0; i < 11; ++i) {
        o.BuchungsMaskeKopierfeld[size_t(i)] = Kopierfelder->item(i)->checkState() == Qt::Checked;
        // The key number is the row number, unlike the named keys of the further options.
        INISchreiben(kApp, kAlle, QStringLiteral("BuchungsMaskeKopierfeld%1").arg(i), o.BuchungsMaskeKopierfeld[size_t(i)] ? 1 : 0);
    }
    // The buttons exclude one another, so at most one assignment happens; with none checked the
    // old value stays.
    for (int i = 0; i < 3; ++i)
        if (Vorlage[i]->isChecked()) o.VorlagenSpeicherung = i;
    INISchreiben(kApp, kAlle, QStringLiteral("VorlagenSpeicherung"), o.VorlagenSpeicherung);
    o.VorlageMitAusgkto = Vorlageausgkto->isChecked();
    INISchreiben(kApp, kAlle, QStringLiteral("VorlageMitAusgkto"), wahr(o.VorlageMitAusgkto));
    o.EAFormat = Combo2->currentIndex();
    INISchreiben(kApp, kAlle, QStringLiteral("EAFormat"), o.EAFormat);
    // Another workstation may have numbered on since the dialog opened: a circle left alone here
    // is not set back to what was shown.
    QMap<int, QString> kreise;
    // Suppose circle 3 was shown as 41 and another workstation has since moved it to 42. Untouched
    // here, it still equals the copy and is left out, so 42 stays; changed here to 50, it is
    // passed on as 50.
    for (int i = 0; i < 10; ++i)
        if (bKreis[i]->text() != m_kreiseGezeigt[size_t(i)]) kreise.insert(i, bKreis[i]->text());
    if (!kreise.isEmpty()) BelegkreislaeufeAendern(kreise);
    // An empty input leaves its option as it was; the width's key then keeps its old value too.
    if (TDBNumber1[0]->Value().isValid()) o.MaximalZeilenSuchlisten = qRound(TDBNumber1[0]->Value().toDouble());
    // Written in any case; with an empty input this stores the unchanged value again.
    INISchreiben(kApp, kAlle, QStringLiteral("MaximalZeilenSuchlisten"), o.MaximalZeilenSuchlisten);
    if (TDBNumber1[1]->Value().isValid()) {
        const int prozent = qRound(TDBNumber1[1]->Value().toDouble());
        // Memory holds the fraction, the INI key the whole percentage: an input of 40 becomes 0.4
        // here and 40 there. Whoever reads the key has to divide.
        o.MaximalBreiteSuchlisten = float(prozent) / 100.0f;
        INISchreiben(kApp, kAlle, QStringLiteral("MaximalBreiteSuchlisten"), prozent);
    }
    for (int i = 0; i < 8; ++i) {
        // The row number picks the same entry of kSonstige that laden() used to create the row.
        o.*kSonstige[i].member = SonstigeOptionen->item(i)->checkState() == Qt::Checked;
        INISchreiben(kApp, kAlle, QString::fromUtf8(kSonstige[i].schluessel), wahr(o.*kSonstige[i].member));
    }
    o.AufAbPfeileVerwenden = WeitereOptionen[1]->isChecked();
    o.NeuEingabeFortsetzen = WeitereOptionen[2]->isChecked();
    o.KontenSaldoAnzeige = WeitereOptionen[8]->isChecked();
    INISchreiben(kApp, kAlle, QStringLiteral("AufAbPfeileVerwenden"), wahr(o.AufAbPfeileVerwenden));
    INISchreiben(kApp, kAlle, QStringLiteral("NeuEingabeFortsetzen"), wahr(o.NeuEingabeFortsetzen));
    INISchreiben(kApp, kAlle, QStringLiteral("KontenSaldoAnzeige"), wahr(o.KontenSaldoAnzeige));
    QString feld;
    if (Combo3->currentIndex() > 0) {
        // Read again from the table, as it is now.
        const QStringList felder = journalFelder();
        // One less than the combo's index, because entry 0 is no field: index 3 is the third name.
        // value() returns an empty name when the list is too short, as after a failed read, where
        // plain indexing would be invalid.
        feld = felder.value(Combo3->currentIndex() - 1);
    }
    INISchreiben(kApp, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), feld);
    // Comes after everything is stored, so a caller that sees the dialog accepted finds the new
    // options in place.
    accept();
}

// Focus events are merely observed and passed on; an Enter that moves the focus is the one event
// swallowed here.
bool BuchungsOptionen::eventFilter(QObject* o, QEvent* e)
{
    // Controls without a help text, such as the buttons, leave the status band as it is.
    if (e->type() == QEvent::FocusIn)
        if (const QString hilfe = statushilfe(*this, qobject_cast<QWidget*>(o)); !hilfe.isEmpty()) ui::StatusText(hilfe);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (ui::enterAllein(k)) {
            // Enter moves on, as Tab does, also from a button.
            focusNextChild();
            // Reporting the key as handled keeps it from the control and from the dialog, where
            // Enter would press the default button and close it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace buchung

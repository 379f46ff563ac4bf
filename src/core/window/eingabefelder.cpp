/*
 * Fills the period list, gives amount, date and text inputs their formats, keys and limits, and
 * words the message for a value out of range. The set-up functions reach client and program state
 * through one shared set of accessors, which holds defaults until EingabefelderAnbinden replaces
 * them. Separators and the date format come from zahlenformatstand; where these are still empty,
 * the control keeps what it has. The functions that take a control do nothing to it when it is
 * null.
 */
#include "core/window/eingabefelder.h"

#include "core/heute.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"

#include "core/zahlenformate.h"
#include "platform/db/field.h"
#include "platform/ui/eingaben.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbcombo.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

namespace {
const char* const kMonate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                               "August", "September", "Oktober", "November", "Dezember"};

EingabefelderZustand vorgaben()
{
    EingabefelderZustand z;
    z.AktuellerZeitraum = [] { return 0; };
    z.AktuellesBuchungsjahr = [] { return Heute().year(); };
    // Codes 1 to 12 are months and 13 to 16 quarters, so 14 gives "2. Quartal". Any other code
    // gives an empty text.
    z.ZeitraumTextLang = [](int code) {
        if (code >= 1 && code <= 12) return QString::fromUtf8(kMonate[code - 1]);
        if (code >= 13 && code <= 16) return QString::number(code - 12) + QStringLiteral(". Quartal");
        return QString();
    };
    z.GeschaeftsjahrBeginn = [] { return QDate(Heute().year(), 1, 1); };
    z.GeschaeftsjahrEnde = [] { return QDate(Heute().year(), 12, 31); };
    z.AufAbPfeileVerwenden = [] { return true; };
    return z;
}

// The common presentation of the three input kinds.
constexpr int kDarstellung = 3;
} // namespace

EingabefelderZustand& eingabefelderZustand()
{
    // Built on first use and handed out by reference, so an accessor replaced here takes effect
    // for every later reader.
    static EingabefelderZustand z = vorgaben();
    return z;
}

void eingabefelderZustandZuruecksetzen() { eingabefelderZustand() = vorgaben(); }

void EingabefelderAnbinden()
{
    // The accessors look up the client and options at each call instead of storing values now, so
    // later changes are seen without binding again.
    auto& e = eingabefelderZustand();
    e.AktuellerZeitraum = [] { return mandant().MandantOptionen.AktuellerZeitraum; };
    e.AktuellesBuchungsjahr = [] { return mandant().AktuellesBuchungsjahr; };
    e.ZeitraumTextLang = [](int code) { return ZeitraumText(code, true); };
    e.GeschaeftsjahrBeginn = [] { return zeitraum().GeschaeftsjahrBeginn; };
    e.GeschaeftsjahrEnde = [] { return zeitraum().GeschaeftsjahrEnde; };
    e.AufAbPfeileVerwenden = [] { return programm().ProgrammOptionen.AufAbPfeileVerwenden; };
}

// The list index equals the period code: row 0 is the whole year, rows 1 to 16 follow
// ZeitraumTextLang and row 17 is the optional from/to entry. Adding or moving a row breaks that
// match. Zeitraum is purely an output and is set even when there is no list.
void ZeitraumListeFuellen(qint16& Zeitraum, ui::TDBCombo* Combo, bool MitJahr, bool MitVonBis, qint16 Jahr)
{
    const EingabefelderZustand& z = eingabefelderZustand();
    int code = z.AktuellerZeitraum();
    // A negative code stands for the current month, so in March it becomes 3.
    if (code < 0) code = Heute().month();
    // Row 17 exists only with MitVonBis, so a stored 17 opens as the whole year instead.
    if (code == 17) code = 0;
    Zeitraum = qint16(code);
    if (!Combo) return;
    // Jahr 0 means the current booking year.
    const int jahr = Jahr != 0 ? Jahr : z.AktuellesBuchungsjahr();
    Combo->RemoveAll();
    Combo->AddItem(QStringLiteral("Jahr ") + QString::number(jahr));
    for (int c = 1; c <= 16; ++c)
        Combo->AddItem(z.ZeitraumTextLang(c) + (MitJahr ? QStringLiteral(" ") + QString::number(jahr) : QString()));
    if (MitVonBis) Combo->AddItem(QStringLiteral("<Von/Bis-Datum>"));
    Combo->setListIndex(Zeitraum);
}

// The formats are applied in layers: Formatindex 0 to 5 sets display and editing alike, then a
// non-empty Format overrides the display and, with AuchBearbeitung, the editing too. An index
// outside that range, such as -1, leaves the formats to Format alone.
void BetragsfeldEinrichten(ui::TDBNumber* s, qint16 Formatindex, bool MitAufAbPfeilen, const QString& Format,
                           bool AuchBearbeitung)
{
    if (!s) return;
    const Zahlenformatstand& f = zahlenformatstand();
    if (!f.Dezimaltrenner.isEmpty()) s->DecimalPoint = f.Dezimaltrenner.at(0);
    if (!f.Tausendertrenner.isEmpty()) s->Separator = f.Tausendertrenner.at(0);
    s->Appearance = kDarstellung;
    s->Key().setAssignment(1, QStringLiteral("{F8}"));
    s->Key().setAssignment(2, QString());
    if (MitAufAbPfeilen) s->Spin().SpinButton = eingabefelderZustand().AufAbPfeileVerwenden() ? 1 : 0;
    if (Formatindex >= 0 && Formatindex <= 5) {
        s->setDisplayFormat(Zahlenformate(Formatindex));
        s->setEditFormat(Zahlenformate(Formatindex));
    }
    if (!Format.isEmpty()) {
        s->setDisplayFormat(Format);
        // Takes the format back from the control, so editing uses exactly what the display holds.
        if (AuchBearbeitung) s->setEditFormat(s->DisplayFormat());
    }
    s->setValue(s->Value());   // shows the value in the new formats
    // Comes after the value is assigned again, so that the set-up does not count as an entry by
    // the user.
    s->setDataChanged(false);
}

void DatumsfeldEinrichten(ui::TDBDate* s, bool GeschaeftsjahrGrenzen, bool MitAufAbPfeilen)
{
    if (!s) return;
    const QString datum = zahlenformatstand().DatumsFormat;
    if (!datum.isEmpty()) {
        s->setDisplayFormat(datum);
        s->setEditFormat(datum);
    }
    s->Appearance = kDarstellung;
    s->Key().setAssignment(6, QStringLiteral("{F7}"));
    s->Key().setAssignment(1, QStringLiteral("{F8}"));
    s->Key().setAssignment(2, QString());
    if (MitAufAbPfeilen) s->Spin().SpinButton = eingabefelderZustand().AufAbPfeileVerwenden() ? 1 : 0;
    // The limits are set before the value is assigned again below. Without the flag the control
    // keeps the limits it already has.
    if (GeschaeftsjahrGrenzen) {
        s->setMinDate(eingabefelderZustand().GeschaeftsjahrBeginn());
        s->setMaxDate(eingabefelderZustand().GeschaeftsjahrEnde());
    }
    s->setValue(s->Value());
    s->setDataChanged(false);
}

// Takes the maximum length from the database field the control is bound to. The keys and
// appearance are set outside the guarded part, so they apply even when the field lookup fails.
void TextfeldEinrichten(const db::Recordset& Rs, ui::TDBText* s)
{
    if (!s) return;
    // a field the recordset lacks: the length stays
    vb::weiterBeiFehler([&] {
        if (!Rs.isNothing() && !s->DataField().isEmpty()) {
            const db::Field f = Rs.Fields(s->DataField());
            // Only a text field with a positive size gives a limit; otherwise the control's length
            // stays.
            if (f.Type() == db::dbText && f.Size() > 0) s->setMaxLength(f.Size());
        }
    });
    s->Key().setAssignment(2, QString());
    s->Key().setAssignment(1, QStringLiteral("{F8}"));
    s->Appearance = kDarstellung;
}

void NavigationsTipSetzen(ui::SSDBData* s, float X, float Y)
{
    if (!s) return;
    static const QMap<int, QString> tips = {
        {0, QString()},
        {1, QStringLiteral("Aktueller Modus")},
        {3, QStringLiteral("Erster Datensatz")},
        {4, QStringLiteral("Letzter Datensatz")},
        {5, QStringLiteral("Vorherige Seite")},
        {6, QStringLiteral("Nächste Seite")},
        {7, QStringLiteral("Vorheriger Datensatz")},
        {8, QStringLiteral("Nächster Datensatz")},
        {16, QStringLiteral("Lesezeichen setzen")},
        {17, QStringLiteral("Lesezeichen löschen")},
        {18, QStringLiteral("zu einem Lesezeichen springen")},
    };
    const int teil = s->HitTest(X, Y);
    // A part missing from the table leaves the previous tip in place, whereas part 0 clears it.
    if (tips.contains(teil)) s->setToolTipText(tips.value(teil));
}

namespace {
QString alsText(const QVariant& v)
{
    if (!v.isValid()) return {};
    // A value vb::CStr refuses is shown in Qt's own wording, so that building the message does not
    // fail over a limit.
    try {
        return vb::CStr(v);
    } catch (const vb::NummerFehler&) {
        return v.toString();
    }
}
} // namespace

void BereichsfehlerMelden(QWidget* s)
{
    if (!s) return;
    // The focus goes back to the input only after the message is closed, so the user can correct
    // the value there.
    ui::MsgBox(BereichsfehlerText(s), ui::vbOKOnly);
    ui::fokusGeben(s);
}

QString BereichsfehlerText(QWidget* s)
{
    if (!s) return QString();
    const QString CR = QStringLiteral("\r");
    QString tag, dataField, eingabe;
    // The four control types are tried in turn. Any other widget leaves all three texts empty, and
    // the message then names no field.
    if (auto* z = dynamic_cast<ui::TDBNumber*>(s)) { tag = z->Tag; dataField = z->DataField(); eingabe = z->Text(); }
    else if (auto* d = dynamic_cast<ui::TDBDate*>(s)) { tag = d->Tag; dataField = d->DataField(); eingabe = d->Text(); }
    else if (auto* t = dynamic_cast<ui::TDBText*>(s)) { tag = t->Tag; dataField = t->DataField(); eingabe = t->Text(); }
    else if (auto* c = dynamic_cast<ui::TDBCombo*>(s)) { tag = c->Tag; dataField = c->DataField(); eingabe = c->Text(); }

    QString text = QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!") + CR + CR;
    if (!tag.isEmpty()) {
        // A leading backslash is dropped together with the character after it: "\1Be&trag" gives
        // "Be&trag", and the next step removes the ampersand.
        const QString label = tag.startsWith(QLatin1Char('\\')) ? tag.mid(2) : tag;
        text += QStringLiteral("Eingabefeld: ") + label;
        // Runs before the input is appended, so an ampersand the user typed is kept.
        text.remove(QLatin1Char('&'));
    } else if (!dataField.isEmpty()) {
        text += QStringLiteral("Eingabefeld: ") + dataField;
    }
    text += CR + QStringLiteral("Ihre Eingabe: ") + eingabe + CR + CR;
    // Only number and date inputs have limits to show; for the others the text ends after the
    // input.
    if (auto* z = dynamic_cast<ui::TDBNumber*>(s)) {
        text += QStringLiteral("Minimalwert: ") + alsText(z->Untergrenze()) + CR + QStringLiteral("Maximalwert: ") +
                alsText(z->Obergrenze()) + CR + CR + QStringLiteral("Bitte korrigieren Sie die Eingabe.");
    } else if (auto* d = dynamic_cast<ui::TDBDate*>(s)) {
        text += QStringLiteral("Minimalwert: ") + alsText(QVariant(d->Untergrenze())) + CR + QStringLiteral("Maximalwert: ") +
                alsText(QVariant(d->Obergrenze())) + CR + CR + QStringLiteral("Bitte korrigieren Sie die Eingabe.");
    }
    return text;
}

/*
 * Builds the mail window, fills it on its first show and turns addresses, subject and text into a
 * mail, handed over as a mailto: address or given to the mail module. Callers pass in the record,
 * and for a serial mail the bookmarks, before showing the window, because laden() reads them a
 * single time. From the send button, senden() chooses between one mail and one per row, and
 * MailSenden() fills the variables and hands the mail over. Closing or destroying the window runs
 * entladen(), which stores the settings and releases the row set.
 */
#include "reports/window/emailversand.h"
#include "core/window/grafik.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/mail/window/mailfenster.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/knopfenter.h"
#include "platform/vb/konvertierung.h"

namespace berichte {

namespace {

const QString kAbschnitt = QStringLiteral("EMail");

// Returns a reference to a function-local static, so setMailtoOeffner() replaces the very object
// that MailSenden() calls. The default expects an address that is already percent-encoded:
// toLatin1() would lose characters outside Latin-1, and strict mode yields an invalid URL for
// malformed text instead of repairing it.
std::function<bool(const QString&)>& mailtoOeffner()
{
    static std::function<bool(const QString&)> o = [](const QString& adresse) { return QDesktopServices::openUrl(QUrl::fromEncoded(adresse.toLatin1(), QUrl::StrictMode)); };
    return o;
}

QString lesen(const QString& schluessel, const QString& vorgabe)
{
    return INILesen(QString(), kAbschnitt, schluessel, vorgabe);
}

void schreiben(const QString& schluessel, const QString& wert)
{
    INISchreiben(QString(), kAbschnitt, schluessel, wert);
}

// A Boolean of the settings file; what is not one reads as True.
bool wahrheitswert(const QString& t)
{
    // Blanks and case do not matter: " Falsch " becomes "falsch" and reads as False, while "-1",
    // "1" and even "nein" read as True.
    const QString w = t.trimmed().toLower();
    return !(w == u"0" || w == u"false" || w == u"falsch");
}

QString hinweis(const QString& text)
{
    return QStringLiteral("Hinweis:\n") + text;
}

}  // namespace

// An empty function brings the desktop's opener back, so the stored one stays callable; calling an
// empty std::function would throw in MailSenden(). The opener is shared by all instances of the
// window and stays until it is set again.
void EmailVersand::setMailtoOeffner(std::function<bool(const QString&)> oeffner)
{
    mailtoOeffner() = oeffner ? std::move(oeffner) : [](const QString& adresse) { return QDesktopServices::openUrl(QUrl::fromEncoded(adresse.toLatin1(), QUrl::StrictMode)); };
}

// Creates and connects the controls but reads no settings: stored values, the template list and
// the visibility of the serial group come from laden(), when the caller has handed in its data.
// The controls belong to their Qt parents and are deleted with the window, so the member pointers
// own nothing.
EmailVersand::EmailVersand(QWidget* eltern) : QDialog(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("EmailVersand"));
    ui::hilfeKontext(this, 950);
    setWindowTitle(QStringLiteral("EMail"));
    setWindowIcon(GrafikSymbol(QStringLiteral("Email32.ico")));
    auto* l = new QVBoxLayout(this);

    AdressLabel = new QLabel(QStringLiteral("&An"), this);
    MskText0 = new QLineEdit(this);
    MskText0->setObjectName(QStringLiteral("MskText0"));
    AdressSuche = new QToolButton(this);
    AdressSuche->setObjectName(QStringLiteral("AdressSuche"));
    AdressSuche->setArrowType(Qt::DownArrow);
    // The arrow belongs to "An": Enter and Tab go on from there to "Betreff".
    AdressSuche->setFocusPolicy(Qt::NoFocus);
    AdressLabel->setBuddy(MskText0);
    auto* adresse = new QHBoxLayout;
    adresse->addWidget(MskText0, 1);
    adresse->addWidget(AdressSuche);
    l->addWidget(AdressLabel);
    l->addLayout(adresse);

    auto* betreffLabel = new QLabel(QStringLiteral("&Betreff (Auswahlliste mit verfügbaren Variablen per F5)"), this);
    MskText1 = new QLineEdit(this);
    MskText1->setObjectName(QStringLiteral("MskText1"));
    betreffLabel->setBuddy(MskText1);
    l->addWidget(betreffLabel);
    l->addWidget(MskText1);
    auto* textLabel = new QLabel(QStringLiteral("&Text (Auswahlliste mit verfügbaren Variablen per F5)"), this);
    MskText2 = new QPlainTextEdit(this);
    MskText2->setObjectName(QStringLiteral("MskText2"));
    textLabel->setBuddy(MskText2);
    l->addWidget(textLabel);
    l->addWidget(MskText2, 1);

    C1Elastic2[1] = new QGroupBox(QStringLiteral("Gespeicherte &Vorlagen"), this);
    auto* vl = new QHBoxLayout(C1Elastic2[1]);
    Combo1[1] = new QComboBox(C1Elastic2[1]);
    Combo1[1]->setObjectName(QStringLiteral("Combo1_1"));
    // Builds button i, keeps it in Command1 and returns it for the layout. The numbers do not
    // follow the order of creation, so an element may be used for a tooltip or a connection only
    // after its knopf() call; before that it is null. With autoDefault left on, QDialog could
    // press one of these buttons when Enter is hit in a field.
    auto knopf = [&](int i, const QString& text, const QString& bild, QWidget* eltern) {
        Command1[i] = new QPushButton(GrafikSymbol(bild), text, eltern);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        ui::enterDrueckt(Command1[i]);
        return Command1[i];
    };
    vl->addWidget(Combo1[1], 1);
    vl->addWidget(knopf(2, QStringLiteral("Speichern..."), QStringLiteral("DateiSpeichern16.ico"), C1Elastic2[1]));
    vl->addWidget(knopf(3, QStringLiteral("Löschen"), QStringLiteral("Löschen16.ico"), C1Elastic2[1]));
    Command1[3]->setToolTip(QStringLiteral("Löscht die gewählte Vorlage"));
    l->addWidget(C1Elastic2[1]);

    auto* unten = new QHBoxLayout;
    C1Elastic2[2] = new QGroupBox(QStringLiteral("Aufruf EMail-Programm"), this);
    auto* pl = new QGridLayout(C1Elastic2[2]);
    auto* wege = new QButtonGroup(this);
    Option1[0] = new QRadioButton(QStringLiteral("mit Windows-Funktionen"), C1Elastic2[2]);
    Option1[1] = new QRadioButton(QStringLiteral("mit Report-Funktionen (LL)"), C1Elastic2[2]);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        wege->addButton(Option1[i], i);
        // The signal clicked comes from the user's choice and not from setChecked(). laden() can
        // therefore preset a way without running optionGeklickt(), and sets the state of
        // "Konfigurieren..." itself.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { optionGeklickt(i); });
    }
    knopf(4, QStringLiteral("Konfigurieren..."), QStringLiteral("Optionen16.ico"), C1Elastic2[2]);
    Command1[4]->setToolTip(QStringLiteral("Einstellungen für den Versand der Mails"));
    SonderzeichenUmwandeln = new QCheckBox(QStringLiteral("Sonderzeichen umwandeln"), C1Elastic2[2]);
    SonderzeichenUmwandeln->setObjectName(QStringLiteral("SonderzeichenUmwandeln"));
    MitEmailDialog = new QCheckBox(QStringLiteral("mit EMail-Dialog"), C1Elastic2[2]);
    MitEmailDialog->setObjectName(QStringLiteral("MitEmailDialog"));
    pl->addWidget(Option1[0], 0, 0);
    pl->addWidget(Option1[1], 1, 0);
    pl->addWidget(Command1[4], 0, 1, 2, 1);
    pl->addWidget(SonderzeichenUmwandeln, 2, 0);
    pl->addWidget(MitEmailDialog, 2, 1);
    unten->addWidget(C1Elastic2[2]);

    C1Elastic2[0] = new QGroupBox(QStringLiteral("Serien-EMails"), this);
    auto* sl = new QGridLayout(C1Elastic2[0]);
    auto* serie = new QButtonGroup(this);
    // The order gives the indexes their meaning: serienart() casts a button's index to Serienart,
    // senden() takes index 2 for single mails, and entladen() writes the index to the settings.
    // Reordering the texts would change what a stored value selects.
    const QString serienTexte[3] = {QStringLiteral("Sichtbarer Verteiler (CC)"), QStringLiteral("Unsichtbarer Verteiler (BCC)"),
                                    QStringLiteral("Einzelne Mails mit Variablen-Einfügung")};
    for (int i = 0; i < 3; ++i) {
        SerienMail[i] = new QRadioButton(serienTexte[i], C1Elastic2[0]);
        SerienMail[i]->setObjectName(QStringLiteral("SerienMail_%1").arg(i));
        serie->addButton(SerienMail[i], i);
        sl->addWidget(SerienMail[i], i, 0);
    }
    Combo1[0] = new QComboBox(C1Elastic2[0]);
    Combo1[0]->setObjectName(QStringLiteral("Combo1_0"));
    sl->addWidget(new QLabel(QStringLiteral("Adresstrenner"), C1Elastic2[0]), 0, 1);
    sl->addWidget(Combo1[0], 1, 1);
    unten->addWidget(C1Elastic2[0]);
    l->addLayout(unten);

    LetzteEMailSpeichern = new QCheckBox(QStringLiteral("Letzte Mail speichern und wiederherstellen"), this);
    LetzteEMailSpeichern->setObjectName(QStringLiteral("LetzteEMailSpeichern"));
    LetzteEMailSpeichern->setToolTip(QStringLiteral("Betreff und Text werden beim Schließen gespeichert und beim nächsten Öffnen wiederhergestellt"));
    l->addWidget(LetzteEMailSpeichern, 0, Qt::AlignRight);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(knopf(1, QStringLiteral("&Mail senden"), QStringLiteral("EMail16.ico"), this));
    Command1[1]->setToolTip(QStringLiteral("Sendet die Mail mit den angezeigten Daten und Optionen"));
    knoepfe->addWidget(knopf(0, QStringLiteral("Schließen"), QStringLiteral("Schließen16.ico"), this));
    Command1[0]->setToolTip(QStringLiteral("Schließt das Fenster"));
    knoepfe->addStretch();
    l->addLayout(knoepfe);

    // The hints of the window's controls.
    const QString f5 = QStringLiteral("\nMit F5 öffnen Sie eine Liste der Variablen; die gewählte wird an der Schreibmarke eingefügt "
                                      "und beim Senden durch die gespeicherten Daten ersetzt. Eine Variable steht in geschweiften "
                                      "Klammern; die Liste bietet nur die Variablen dieses Zusammenhangs an. In einer Serienmail werden "
                                      "Variablen nur mit \"Einzelne Mails mit Variablen-Einfügung\" ersetzt.");
    MskText0->setToolTip(hinweis(QStringLiteral("An diese Adresse geht die Mail. In einer Serienmail folgen die Adressen mit dem unten "
                                                "gewählten Trenner aufeinander. Ohne Adresse fragt das Mailprogramm beim Senden danach.")));
    MskText1->setToolTip(hinweis(QStringLiteral("Der Betreff dieser Mail.") + f5));
    MskText2->setToolTip(hinweis(QStringLiteral("Der Text dieser Mail.") + f5));
    Combo1[1]->setToolTip(hinweis(QStringLiteral("Eine gespeicherte Vorlage übernimmt ihren Betreff und Text in die Felder.")));
    Combo1[0]->setToolTip(hinweis(QStringLiteral("Trennt die Adressen einer Serienmail: Komma oder Semikolon, je nach Mailprogramm. "
                                                 "Nur für eine Mail an einen Verteiler (CC oder BCC).")));
    Command1[2]->setToolTip(hinweis(QStringLiteral("Speichert Betreff und Text als neue Vorlage; ihr Name wird erfragt.")));
    Option1[0]->setToolTip(hinweis(QStringLiteral("Das Standard-Mailprogramm des Systems öffnet eine neue Mail, die Sie von Hand senden. "
                                                  "Die Länge des Textes ist begrenzt.")));
    Option1[1]->setToolTip(hinweis(QStringLiteral("Die Mail geht über das Mailmodul (SMTP): einzelne Serienmails sind möglich, ohne "
                                                  "Grenze der Textlänge, mit oder ohne Dialog. \"Konfigurieren...\" stellt den "
                                                  "Postausgangsserver ein.")));
    SonderzeichenUmwandeln->setToolTip(hinweis(QStringLiteral("Über das Mailmodul wird der Text mit Umlauten als 7-Bit-Text "
                                                              "(quoted-printable) gesendet, auch wenn der Server 8 Bit annimmt. "
                                                              "Einschalten, wenn Umlaute nicht ankommen.")));
    MitEmailDialog->setToolTip(hinweis(QStringLiteral("Zeigt die Mail vor dem Senden noch einmal an. Fehlen Angaben wie die Adresse, "
                                                      "erscheint der Dialog in jedem Fall.")));
    SerienMail[0]->setToolTip(hinweis(QStringLiteral("Eine Mail mit einem für alle Empfänger sichtbaren Verteiler (CC).")));
    SerienMail[1]->setToolTip(hinweis(QStringLiteral("Eine Mail mit einem für die Empfänger unsichtbaren Verteiler (BCC).")));
    SerienMail[2]->setToolTip(hinweis(QStringLiteral("Je Empfänger eine Mail mit eingefügten Variablen, für persönliche Mails "
                                                     "(zum Beispiel die Briefanrede aus dem Datensatz).")));

    // reject() leads to done(), so this button stores the settings just as Escape and the title
    // bar's close button do.
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &EmailVersand::senden);
    connect(Command1[2], &QPushButton::clicked, this, &EmailVersand::vorlageSpeichern);
    connect(Command1[3], &QPushButton::clicked, this, &EmailVersand::vorlageLoeschen);
    connect(Command1[4], &QPushButton::clicked, this, [this] {
        mail::konfigurieren(this);
        Command1[4]->setFocus();
    });
    // The signal activated is sent for a choice by the user, not for changes made by code. With
    // currentIndexChanged, refilling the list in VorlagenLaden() would run vorlageGewaehlt() as
    // well.
    connect(Combo1[1], &QComboBox::activated, this, &EmailVersand::vorlageGewaehlt);
    // Another separator means joining the address list anew, which replaces addresses edited by
    // hand. The box sits in the group that is hidden for a single mail, so a single address is not
    // touched by this.
    connect(Combo1[0], &QComboBox::activated, this, [this] {
        if (m_geladen) SerienAdressenFuellen();
    });
    connect(AdressSuche, &QToolButton::clicked, this, &EmailVersand::adresseSuchen);
    // These three fields are the objects the filter is installed on. eventFilter() relies on it
    // when it treats an object other than the address field as subject or text.
    MskText0->installEventFilter(this);
    MskText1->installEventFilter(this);
    MskText2->installEventFilter(this);
    resize(648, 586);
}

// Covers a window destroyed without done() having run. The controls read by entladen() still exist
// here, because Qt deletes child widgets in the base class destructor, after this body.
EmailVersand::~EmailVersand()
{
    entladen();
}

// Works on a clone so that moving through the rows while sending leaves the caller's position
// alone. The clone has a current row of its own, set here from the caller's bookmark, because a
// single mail fills its variables from the current row. m_rs is emptied first: without a row set
// from the caller it stays nothing, which the other methods test for.
void EmailVersand::EmailAufruf(const QFont& Ft, const db::Recordset& mRS, const QString& myEmail, int myArt)
{
    m_schrift = Ft;
    m_einzelAdresse = myEmail;
    m_familie = vorlagenfamilie(myArt);
    m_rs = db::Recordset();
    if (mRS.isNothing()) return;
    m_rs = mRS.Clone();
    try {
        m_rs.setBookmark(mRS.Bookmark());
    } catch (const vb::NummerFehler&) {
        // The caller stands on no row: the clone has none either.
    }
}

// Drops the unused element 0: a list of three leaves two bookmarks, an empty list stays empty.
// mySelektivFlag later decides in senden() between these rows and a walk through the whole row
// set. Must be called before the first show, since laden() sets up the serial group from m_serie.
void EmailVersand::EmailSerienAufruf(const QList<QByteArray>& myBookmarks, bool mySelektivFlag, bool mySerienEmail)
{
    m_lesezeichen = myBookmarks.mid(1);
    m_selektiv = mySelektivFlag;
    m_serie = mySerienEmail;
}

void EmailVersand::showEvent(QShowEvent* e)
{
    // A window can receive further show events, for example when it is restored after minimising;
    // the flag keeps those from overwriting what the user has entered.
    if (!m_geladen) laden();
    QDialog::showEvent(e);
}

void EmailVersand::changeEvent(QEvent* e)
{
    // Whenever the window becomes active again, also after a message box or another dialog,
    // deleting is locked until a template is chosen anew. "Konfigurieren..." follows the chosen
    // way of sending, because its settings concern the mail module.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        Command1[3]->setEnabled(false);
        Command1[4]->setEnabled(Option1[1]->isChecked());
    }
    QDialog::changeEvent(e);
}

// The order matters: the separator has to be selected before SerienAdressenFuellen() joins the
// addresses with it, and the last mail is put into the fields after the template list is built.
// m_geladen is set at the end, because handlers test it and entladen() stores nothing from a
// window that was not loaded.
void EmailVersand::laden()
{
    C1Elastic2[0]->setVisible(m_serie);
    Combo1[0]->addItems({QStringLiteral(","), QStringLiteral(";")});
    Combo1[0]->setCurrentIndex(Combo1[0]->findText(lesen(QStringLiteral("EMailSerienAdresstrenner"), QStringLiteral(","))));
    // Equality with a default QFont means that no special font was handed in; the controls then
    // keep the one they have.
    if (m_schrift != QFont()) {
        for (QWidget* w : findChildren<QWidget*>()) w->setFont(m_schrift);
    }
    if (m_serie) {
        bool ok = false;
        // Without a stored value, button 2 (single mails) is preselected. A value that is not a
        // number or lies outside 0 to 2, such as "7", checks no button, and serienart() then
        // answers Keine.
        const int art = lesen(QStringLiteral("EMailSerienMail"), QStringLiteral("2")).toInt(&ok);
        if (ok && art >= 0 && art <= 2) SerienMail[art]->setChecked(true);
        SerienAdressenFuellen();
    } else {
        MskText0->setText(m_einzelAdresse);
    }
    // The setting is a Boolean for the Windows functions: "-1" gives index 0, "0" gives index 1,
    // the mail module. entladen() writes the same two values.
    Option1[wahrheitswert(lesen(QStringLiteral("EMailFunktionWindows"), QStringLiteral("-1"))) ? 0 : 1]->setChecked(true);
    MitEmailDialog->setChecked(lesen(QStringLiteral("EMailmitDialog"), QStringLiteral("1")).trimmed() == u"1");
    SonderzeichenUmwandeln->setChecked(lesen(QStringLiteral("EMailmitSonderzeichenUmwandeln"), QStringLiteral("0")).trimmed() == u"1");
    LetzteEMailSpeichern->setChecked(lesen(QStringLiteral("EMailLetzteEMailSpeichern"), QStringLiteral("0")).trimmed() == u"1");
    VorlagenLaden();
    if (LetzteEMailSpeichern->isChecked()) {
        // The key comes from the template family, so families with different keys keep separate
        // last mails. An empty value leaves subject and text untouched.
        const QString memo = EinstellungLesen(m_familie.zuletzt, QString(), true);
        if (!memo.isEmpty()) {
            QString betreff, text;
            memowertZerlegen(memo, betreff, text);
            MskText1->setText(betreff);
            MskText2->setPlainText(text);
        }
    }
    Command1[3]->setEnabled(false);
    Command1[4]->setEnabled(Option1[1]->isChecked());
    m_geladen = true;
}

// QDialog sends accepting, rejecting and closing through done(), which makes this the common place
// for storing. entladen() runs first, before the base class hides the window and lets a waiting
// exec() return.
void EmailVersand::done(int r)
{
    entladen();
    QDialog::done(r);
}

// Stores the settings once: done() and the destructor both call it, and m_entladen makes the
// second call return. A window that was never shown has no loaded values, so writing them would
// overwrite the stored settings with empty controls. Neither flag is reset, so an instance serves
// one opening and a new one is needed for the next.
void EmailVersand::entladen()
{
    if (!m_geladen || m_entladen) return;
    m_entladen = true;
    auto haken = [](QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    schreiben(QStringLiteral("EMailFunktionWindows"), Option1[0]->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    schreiben(QStringLiteral("EMailmitDialog"), haken(MitEmailDialog));
    schreiben(QStringLiteral("EMailmitSonderzeichenUmwandeln"), haken(SonderzeichenUmwandeln));
    schreiben(QStringLiteral("EMailLetzteEMailSpeichern"), haken(LetzteEMailSpeichern));
    // With the box unchecked, an earlier stored mail is left as it is rather than deleted; laden()
    // ignores it as long as the box stays off.
    if (LetzteEMailSpeichern->isChecked())
        EinstellungSchreiben(m_familie.zuletzt, memowertBilden(MskText1->text(), MskText2->toPlainText()), true);
    // For a single mail the serial group is hidden and none of its buttons is preset. Writing it
    // then would store 0 and lose the user's last choice for serial mails.
    if (m_serie) {
        int art = 0;
        for (int i = 0; i < 3; ++i)
            if (SerienMail[i]->isChecked()) art = i;
        schreiben(QStringLiteral("EMailSerienMail"), QString::number(art));
        schreiben(QStringLiteral("EMailSerienAdresstrenner"), Combo1[0]->currentText());
    }
    m_rs = db::Recordset();
}

// Fills the box and m_vorlagen in the same order, with a placeholder as the first entry. An index
// of the box is therefore one higher than that of its template: entry 3 shows m_vorlagen[2]. The
// choice goes back to the placeholder, so there is nothing to delete until the user chooses again.
void EmailVersand::VorlagenLaden()
{
    Combo1[1]->clear();
    Combo1[1]->addItem(QStringLiteral("keine Mail-Vorlage gewählt"));
    m_vorlagen = vorlagenLaden(mandant().Hauptdatenbank, m_familie.praefix);
    for (const Vorlage& v : m_vorlagen) Combo1[1]->addItem(v.name);
    Combo1[1]->setCurrentIndex(0);
    Command1[3]->setEnabled(false);
}

// The placeholder has index 0 and gives i = -1: the fields keep their contents and deleting is
// locked. An empty subject or text in a template does not clear the field, so a template holding
// only a text leaves the subject already typed.
void EmailVersand::vorlageGewaehlt(int index)
{
    const int i = index - 1;
    if (i >= 0 && i < m_vorlagen.size()) {
        if (!m_vorlagen[i].betreff.isEmpty()) MskText1->setText(m_vorlagen[i].betreff);
        if (!m_vorlagen[i].text.isEmpty()) MskText2->setPlainText(m_vorlagen[i].text);
    }
    if (m_geladen) Command1[3]->setEnabled(i >= 0);
}

void EmailVersand::vorlageSpeichern()
{
    const QString name = ui::InputBox(QStringLiteral("Bitte geben Sie einen Suchnamen für die neue EMail-Vorlage ein:"),
                                      QStringLiteral("Neue EMail-Vorlage speichern"), QString(),
                                      berichte::vorlagenNamenGroesse(mandant().Hauptdatenbank));
    if (name.isEmpty()) return;
    vb::NummerFehler fehler;
    // The qualification with berichte:: is needed: inside the class the plain name would find this
    // method and hide the function of the namespace. After a failure the list is reloaded as well,
    // and the typed subject and text remain in the fields for another try.
    if (!berichte::vorlageSpeichern(mandant().Hauptdatenbank, m_familie.praefix, name, MskText1->text(), MskText2->toPlainText(), &fehler))
        ui::MsgBox(QStringLiteral("Fehler beim Speichern der EMail-Vorlage!\r") + vb::fehlerZeilen(fehler));
    VorlagenLaden();
}

void EmailVersand::vorlageLoeschen()
{
    const int i = Combo1[1]->currentIndex() - 1;
    // Guards against the placeholder (i = -1) and an index beyond the loaded templates, since
    // m_vorlagen[i] is read right below.
    if (i < 0 || i >= m_vorlagen.size()) return;
    if (ui::MsgBox(QStringLiteral("Möchten Sie die folgende gespeicherte Vorlage löschen?\r\n\r\n") + m_vorlagen[i].name,
                   ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return;
    // Only the template shown goes; one another workstation deleted meanwhile leaves the rest alone,
    // and the list then shows the templates as stored.
    berichte::vorlageLoeschen(mandant().Hauptdatenbank, m_familie.praefix, m_vorlagen[i]);
    VorlagenLaden();
}

// Rebuilds the address field of a serial mail from the row set, the bookmarks and the separator.
// It runs on loading, after a change of separator and after a run of single mails, which uses the
// field for one address at a time. The new label keeps Alt+A as the shortcut to the field.
void EmailVersand::SerienAdressenFuellen()
{
    AdressLabel->setText(QStringLiteral("Vers&and an diese Adressen"));
    if (m_rs.isNothing()) {
        MskText0->clear();
        return;
    }
    MskText0->setText(serienAdressen(m_rs, m_lesezeichen, m_selektiv, Combo1[0]->currentText()));
}

// Single mails, the mail dialog and the configuration need the mail module, so they are available
// with index 1 alone. Disabling leaves a button checked, which is why senden() asks for both
// states.
void EmailVersand::optionGeklickt(int i)
{
    if (!m_geladen) return;
    const bool modul = i == 1;
    Command1[4]->setEnabled(modul);
    MitEmailDialog->setEnabled(modul);
    SerienMail[2]->setEnabled(modul);
}

// Relies on the values 0, 1 and 2 of Serienart matching the order of the buttons. Outside the
// serial mode the buttons are ignored.
Serienart EmailVersand::serienart() const
{
    if (!m_serie) return Serienart::Keine;
    for (int i = 0; i < 3; ++i)
        if (SerienMail[i]->isChecked()) return Serienart(i);
    return Serienart::Keine;
}

// Runs through the rows for single mails, otherwise sends one mail. If the user chose single mails
// and then switched to the Windows functions, the button is checked but disabled, and one mail
// goes out for the whole list. The same happens when there is no row set.
void EmailVersand::senden()
{
    const bool einzeln = m_serie && SerienMail[2]->isChecked() && SerienMail[2]->isEnabled();
    if (einzeln && !m_rs.isNothing()) {
        // MailSenden() takes the recipient from the address field and the variables from the
        // current row, so both have to be set to the same row before the call. Its result is not
        // used: a mail that fails or is cancelled does not stop the run.
        auto eine = [this] {
            const QVariant a = m_rs.Fields(QStringLiteral("Email")).Value();
            MskText0->setText(vb::IsNull(a) ? QString() : vb::CStr(a));
            MailSenden(true);
        };
        try {
            if (m_selektiv) {
                for (const QByteArray& b : m_lesezeichen) {
                    if (b.isEmpty()) continue;
                    try {
                        m_rs.setBookmark(b);
                    } catch (const db::Fehler&) {
                        continue;   // a row that is gone is passed over
                    }
                    eine();
                    // Lets the window redraw between two mails, so the address being worked on can
                    // be seen.
                    QApplication::processEvents();
                }
            } else if (!(m_rs.Bof() && m_rs.Eof())) {
                // MoveFirst() needs at least one row, hence the test for Bof and Eof together,
                // which holds for an empty row set. Starting at the first row makes the run
                // independent of the row the caller stood on.
                for (m_rs.MoveFirst(); !m_rs.Eof(); m_rs.MoveNext()) {
                    eine();
                    QApplication::processEvents();
                }
            }
        } catch (const vb::NummerFehler&) {
            // The run ends with the rows sent so far.
        }
        // The field still holds the address of the last row handled; the full list is put back,
        // also when the run ended early.
        SerienAdressenFuellen();
    } else {
        // One mail: to one record, or to all addresses of a serial mail, which then fills no
        // variable of a record (whose values would not fit every recipient).
        MailSenden(!m_serie);
    }
    Command1[0]->setFocus();
}

// Reads the templates from the fields, fills the variables into copies and hands the mail over;
// the fields keep their variables, which is what lets a serial run use the same text for the next
// row. Returns false when the user cancels or no mail program takes the address.
bool EmailVersand::MailSenden(bool mitDatensatz)
{
    const QString betreffVorlage = MskText1->text();
    const QString textVorlage = MskText2->toPlainText();
    // The question comes before anything is replaced or handed over, so cancelling has no effect
    // outside the window. Texts without record variables pass without a question.
    if (!mitDatensatz && (hatDatensatzvariablen(betreffVorlage, m_rs) || hatDatensatzvariablen(textVorlage, m_rs))) {
        if (ui::MsgBox(QStringLiteral("In einer Mail an alle Empfänger wird nur {Allgemeines.AusgabeReportDatum} eingesetzt; "
                                      "die Variablen der Datensätze bleiben stehen.\r\rFür persönliche Mails wählen Sie "
                                      "\"Einzelne Mails mit Variablen-Einfügung\".\r\rMail trotzdem senden?"),
                       ui::vbOKCancel + ui::vbExclamation) != ui::vbOK)
            return false;
    }
    const QDate datum = programm().ReportAusgabeDatum;
    const QString betreff = VariablenErsetzen(betreffVorlage, m_rs, mitDatensatz, datum);
    const QString text = VariablenErsetzen(textVorlage, m_rs, mitDatensatz, datum);
    const Empfaenger e = empfaengerFuer(MskText0->text(), serienart());
    if (Option1[0]->isChecked()) {
        // True means that the desktop accepted the address, not that a mail was sent: the user
        // still sends it from the mail program. The dialog and 7-bit options play no part on this
        // way.
        if (!mailtoOeffner()(mailtoAdresse(e.an, e.cc, e.bcc, betreff, text))) {
            ui::MsgBox(QStringLiteral("Es gibt keine Assoziierung mit einem Email-Programm."));
            return false;
        }
        return true;
    }
    // The module takes its recipients as lists, so the joined address strings are split again for
    // each of the three kinds of recipient.
    mail::Nachricht n;
    n.an = mail::adressenZerlegen(e.an);
    n.cc = mail::adressenZerlegen(e.cc);
    n.bcc = mail::adressenZerlegen(e.bcc);
    n.betreff = betreff;
    n.text = text;
    n.siebenBit = SonderzeichenUmwandeln->isChecked();
    return mail::senden(n, MitEmailDialog->isChecked(), this);
}

// Lets the user pick a person with an address and replaces the content of the address field with
// it. The condition in the query drops persons whose address is NULL, empty or made of blanks.
// Cancelling leaves the field unchanged.
void EmailVersand::adresseSuchen()
{
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Personenkonten WHERE Trim('' + EMail) <> ''"), db::dbOpenDynaset);
        if (rs.Bof() && rs.Eof()) return;
        QVariant lesezeichen;
        // The search list is a service that may not be installed. It gets pointers to the local
        // row set and to the font, and its result is used as a bookmark of that row set, so rs
        // must stay open until the row has been read.
        if (gridkit::dienste().suchliste) {
            gridkit::SuchlisteAufruf a;
            a.RecSet = &rs;
            a.SuchFeld = QStringLiteral("OPKontoNr");
            a.SQLText = QStringLiteral("SELECT * FROM Personenkonten");
            a.Ft = &m_schrift;
            a.AufrufSuchVorgabe = QStringLiteral("Trim('' + EMail) <> ''");
            a.Videofeld = QStringLiteral("Suchname");
            a.StammArt = 6;
            lesezeichen = gridkit::dienste().suchliste(a);
        } else {
            // Without the search list: a plain choice of the persons with an address.
            QStringList namen;
            // Runs parallel to namen: both lists grow by one in each pass, so the position of the
            // chosen text is also that of its bookmark.
            QList<QByteArray> marken;
            for (; !rs.Eof(); rs.MoveNext()) {
                namen << vb::CStr(vb::Nz(rs(QStringLiteral("Suchname")).Value())) + QStringLiteral(" <") +
                             vb::CStr(vb::Nz(rs(QStringLiteral("Email")).Value())) + u'>';
                marken << rs.Bookmark();
            }
            bool ok = false;
            const QString wahl = QInputDialog::getItem(this, QStringLiteral("EMail-Adresse"), QStringLiteral("Person:"), namen, 0, false, &ok);
            // Two equal entries lead to the first one. That makes no difference for the mail,
            // because the address is part of the text.
            if (ok && namen.contains(wahl)) lesezeichen = marken[namen.indexOf(wahl)];
        }
        if (!lesezeichen.isNull() && lesezeichen.isValid()) {
            rs.setBookmark(lesezeichen.toByteArray());
            MskText0->setText(vb::CStr(vb::Nz(rs(QStringLiteral("Email")).Value())));
        }
        rs.Close();
    } catch (const vb::NummerFehler&) {
        // No persons to choose from.
    }
    ui::fokusGeben(MskText0);
}

// Offers the fields of the row set and the report date variable and inserts the choice in braces,
// the form VariablenErsetzen() works on. Does nothing without a row set or without the popup
// service. A selection in the field is replaced by the inserted text.
void EmailVersand::variableEinfuegen(QWidget* feld)
{
    if (m_rs.isNothing() || !gridkit::dienste().popupAuswahl) return;
    QStringList eintraege = variablenAuswahl(m_rs);
    const int felder = int(eintraege.size());
    eintraege << QString() << kDatumsvariable << QString() << QStringLiteral("Abbruch;Ende");
    const int wahl = gridkit::dienste().popupAuswahl(eintraege, true, nullptr, QStringLiteral("Variable einfügen"), 0, 0, -1);
    // The choice counts from 1 and includes the blank entries. With five fields, 1 to 5 are
    // fields, 6 is blank, 7 is the date variable, 8 is blank and 9 is the cancel entry; so 5 and 7
    // pass, 6, 8 and 9 do not, and 7 reads eintraege[6].
    if (wahl < 1 || (wahl > felder && wahl != felder + 2)) return;
    const QString variable = u'{' + eintraege[wahl - 1] + u'}';
    if (auto* zeile = qobject_cast<QLineEdit*>(feld)) zeile->insert(variable);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(feld)) text->insertPlainText(variable);
}

bool EmailVersand::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves on like Tab in the two single-line fields. The text field is left out,
        // because Enter has to start a new line there.
        if ((o == MskText0 || o == MskText1) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    // F5 acts on release of the key. In the address field it opens the choice of persons, in
    // subject and text the list of variables. Returning true ends the handling of the event here.
    if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        if (o == MskText0) adresseSuchen();
        else variableEinfuegen(static_cast<QWidget*>(o));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace berichte

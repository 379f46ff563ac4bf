/*
 * Puts the mail module's dialogs in front of its account store and its sending. KontoDialog loads
 * the stored account, and its accept writes the account back and then settles the password. The
 * free function senden shows SendeDialog when needed, takes the edited mail from it, passes it to
 * versenden and reports a failure. mailfensterInstallieren must have run before a password can be
 * asked for through the dialog defined here.
 */
#include "platform/mail/window/mailfenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/meldung/meldung.h"

namespace mail {

namespace {

// The comma is one of the separators adressenZerlegen splits at, so a list shown in a field can be
// read back from it.
QString verbunden(const QStringList& adressen)
{
    return adressen.join(QStringLiteral(", "));
}

}  // namespace

// Fills the fields from the stored account. The password field stays empty even when a password is
// known, and accept reads an empty field as "not changed".
KontoDialog::KontoDialog(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("EMailKonto"));
    setWindowTitle(QStringLiteral("EMail-Versand konfigurieren"));
    const Konto k = kontoLesen();
    auto* form = new QFormLayout;
    Server = new QLineEdit(k.server, this);
    Server->setObjectName(QStringLiteral("Server"));
    Port = new QSpinBox(this);
    Port->setObjectName(QStringLiteral("Port"));
    // The range fits the 16-bit port number the SMTP code casts to, and leaves out 0.
    Port->setRange(1, 65535);
    Port->setValue(k.port);
    Verschluesselung = new QComboBox(this);
    Verschluesselung->setObjectName(QStringLiteral("Verschluesselung"));
    // The entries must stand in the order of Sicherheit, because the index is cast to the enum and
    // back: index 1, "STARTTLS", is StartTls.
    Verschluesselung->addItems({QStringLiteral("keine"), QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});
    Verschluesselung->setCurrentIndex(int(k.sicherheit));
    Benutzer = new QLineEdit(k.benutzer, this);
    Benutzer->setObjectName(QStringLiteral("Benutzer"));
    Kennwort = new QLineEdit(this);
    Kennwort->setObjectName(QStringLiteral("Kennwort"));
    Kennwort->setEchoMode(QLineEdit::Password);
    const bool ablage = geheimnisablage().verfuegbar();
    KennwortSpeichern = new QCheckBox(QStringLiteral("Kennwort im Schlüsselbund des Systems speichern"), this);
    KennwortSpeichern->setObjectName(QStringLiteral("KennwortSpeichern"));
    KennwortSpeichern->setEnabled(ablage);
    // Ticked only when a password for this account is already in the keyring. The tests run left
    // to right, so the keyring is not read when there is none or when no user is set.
    KennwortSpeichern->setChecked(ablage && !k.benutzer.isEmpty() && geheimnisablage().lesen(geheimnisSchluessel(k)).has_value());
    if (!ablage)
        KennwortSpeichern->setToolTip(QStringLiteral("Es gibt keinen Schlüsselbund: das Kennwort gilt nur bis zum Programmende."));
    Absender = new QLineEdit(k.absender, this);
    Absender->setObjectName(QStringLiteral("Absender"));
    form->addRow(QStringLiteral("Postausgangsserver (SMTP):"), Server);
    form->addRow(QStringLiteral("Port:"), Port);
    form->addRow(QStringLiteral("Verschlüsselung:"), Verschluesselung);
    form->addRow(QStringLiteral("Benutzer:"), Benutzer);
    form->addRow(QStringLiteral("Kennwort:"), Kennwort);
    form->addRow(QString(), KennwortSpeichern);
    form->addRow(QStringLiteral("Absenderadresse:"), Absender);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbruch"));
    // accept is virtual, so this connection reaches KontoDialog::accept although it names the base
    // class.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(knoepfe);
}

// Stores the account first, then handles the password under the account as just entered, not as it
// was loaded. A typed password is passed on with the state of the box. With an empty field and the
// box cleared, the keyring entry is deleted. Without a user the password is left alone.
void KontoDialog::accept()
{
    Konto k;
    k.server = Server->text().trimmed();
    k.port = Port->value();
    k.sicherheit = Sicherheit(Verschluesselung->currentIndex());
    k.benutzer = Benutzer->text().trimmed();
    k.absender = Absender->text().trimmed();
    kontoSchreiben(k);
    // An empty field keeps the password that is known; a typed one replaces it.
    if (!k.benutzer.isEmpty() && !Kennwort->text().isEmpty()) kennwortSetzen(k, Kennwort->text(), KennwortSpeichern->isChecked());
    else if (!k.benutzer.isEmpty() && !KennwortSpeichern->isChecked() && geheimnisablage().verfuegbar())
        geheimnisablage().loeschen(geheimnisSchluessel(k));
    // The base method closes the dialog with Accepted; without it the window would stay open after
    // saving.
    QDialog::accept();
}

// Keeps a copy of the mail besides the fields, because the attachment's path and siebenBit have no
// editable field and must survive until nachricht() is called.
SendeDialog::SendeDialog(const Nachricht& n, QWidget* eltern) : QDialog(eltern), m_n(n)
{
    setObjectName(QStringLiteral("EMailSenden"));
    setWindowTitle(QStringLiteral("EMail senden"));
    auto* form = new QFormLayout;
    auto feld = [&](const QString& name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        return e;
    };
    An = feld(QStringLiteral("An"), verbunden(n.an));
    Cc = feld(QStringLiteral("Cc"), verbunden(n.cc));
    Bcc = feld(QStringLiteral("Bcc"), verbunden(n.bcc));
    Betreff = feld(QStringLiteral("Betreff"), n.betreff);
    Text = new QPlainTextEdit(n.text, this);
    Text->setObjectName(QStringLiteral("Text"));
    // Shows just the file name; the full path stays in m_n and is what gets sent.
    Anhang = new QLabel(n.anhang.isEmpty() ? QStringLiteral("(keiner)") : QFileInfo(n.anhang).fileName(), this);
    Anhang->setObjectName(QStringLiteral("Anhang"));
    form->addRow(QStringLiteral("An:"), An);
    form->addRow(QStringLiteral("CC:"), Cc);
    form->addRow(QStringLiteral("BCC:"), Bcc);
    form->addRow(QStringLiteral("Betreff:"), Betreff);
    form->addRow(QStringLiteral("Text:"), Text);
    form->addRow(QStringLiteral("Anhang:"), Anhang);
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* senden = knoepfe->addButton(QStringLiteral("Senden"), QDialogButtonBox::AcceptRole);
    senden->setObjectName(QStringLiteral("Senden"));
    // Enter in one of the single-line fields sends the mail, while in the text field it starts a
    // new line.
    senden->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(knoepfe);
    resize(560, 420);
}

Nachricht SendeDialog::nachricht() const
{
    Nachricht n = m_n;
    n.an = adressenZerlegen(An->text());
    n.cc = adressenZerlegen(Cc->text());
    n.bcc = adressenZerlegen(Bcc->text());
    n.betreff = Betreff->text();
    n.text = Text->toPlainText();
    return n;
}

// The mail is taken by value, since the dialog's version replaces it. A cancelled dialog and a
// failed sending both return false; the difference for the user is that just the failure shows a
// box.
bool senden(Nachricht n, bool mitDialog, QWidget* eltern)
{
    // A mail without any recipient opens the dialog even when none was asked for, so that one can
    // be entered.
    if (mitDialog || (n.an.isEmpty() && n.cc.isEmpty() && n.bcc.isEmpty())) {
        SendeDialog d(n, eltern);
        if (d.exec() != QDialog::Accepted) return false;
        n = d.nachricht();
    }
    Ergebnis e;
    {
        // The inner block ends the hourglass before the message box below opens; otherwise the box
        // would appear with the waiting cursor still on.
        ui::Sanduhr sanduhr;
        ui::StatusText(QStringLiteral("Bitte warten! EMail wird gesendet..."));
        e = versenden(n);
        ui::StatusText(QString());
    }
    // The error text follows after a blank line; fehler in the SMTP code uses the same "\r" as its
    // line break.
    if (!e.ok) ui::MsgBox(QStringLiteral("Die EMail konnte nicht gesendet werden.\r\r") + e.fehler, ui::vbExclamation);
    return e.ok;
}

// The dialog's result is not needed: accept has already stored everything, and cancelling stores
// nothing.
void konfigurieren(QWidget* eltern)
{
    KontoDialog d(eltern);
    d.exec();
}

void mailfensterInstallieren()
{
    // The active window is looked up when the question is asked, not at installation. Cancel gives
    // nullopt, whereas OK on an empty field gives an empty password, so the asker can tell the two
    // apart.
    setKennwortAbfrage([](const Konto& k) -> std::optional<QString> {
        bool ok = false;
        const QString pw = QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("EMail-Kennwort"),
                                                 QStringLiteral("Kennwort für %1 auf %2:").arg(k.benutzer, k.server),
                                                 QLineEdit::Password, QString(), &ok);
        if (!ok) return std::nullopt;
        return pw;
    });
}

}  // namespace mail

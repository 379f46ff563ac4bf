#pragma once
// The report engine: one job per program run. A print is started on a report file, fed with
// field and variable definitions and the page, row and record calls, and ended; the end sends the
// laid-out pages to the destination (preview file, printer, export file).

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

#include "platform/print/engine.h"
#include "platform/print/oberflaeche.h"
#include "platform/print/reportdatei.h"
#include "platform/print/satz.h"
#include "platform/print/seite.h"
#include "platform/print/werte.h"

namespace druck {

// The preview file of a report file: its project extension (any case) replaced by ".LL".
QString vorschaudatei(const QString& reportdatei);

class Job : public Engine {
public:
    Job();
    ~Job() override;

    int SetOption(int option, qint64 wert) override;
    qint64 GetOption(int option) const override;
    QString GetOptionString(int option) const override;

    int DefineFieldStart() override;
    int DefineVariableStart() override;
    int DefineFieldExt(const QString& name, const QString& wert, int typ) override;
    int DefineVariableExt(const QString& name, const QString& wert, int typ) override;
    int DefineVariableExtHandle(const QString& name, qint32 handle, int typ) override;
    int DefineSortOrderStart() override;
    int DefineSortOrder(const QString& kennung, const QString& text) override;
    int PrintIsFieldUsed(const QString& name) override;
    int PrintIsVariableUsed(const QString& name) override;

    int SelectFileDlgTitleEx(QObject* eltern, const QString& titel, int art, QString& datei) override;
    int PrintWithBoxStart(int projektart, const QString& datei, int optionen, int box, QObject* eltern,
                          const QString& titel) override;
    int DefineLayout(QObject* eltern, const QString& titel, int projektart, const QString& datei) override;
    int PrintOptionsDialogTitle(QObject* eltern, const QString& titel, const QString& text) override;
    int PrintSetOption(int option, qint64 wert) override;
    qint64 PrintGetOption(int option) const override;
    int PrintSetOptionString(int option, const QString& wert) override;
    int XSetParameter(int typ, const QString& modul, const QString& schluessel, const QString& wert) override;
    QString PrintGetSortOrder() override;
    int PrintGetCurrentPage() const override;
    int Print() override;
    int PrintFields() override;
    int PrintFieldsEnd() override;
    int PrintSetBoxText(const QString& text, int prozent) override;
    int PrintResetProjectState() override;
    int PrintResetObjectStates() override;
    int PrintEnd(int seiten) override;

    QString Fehlergrund() const override { return m_fehlergrund; }

    int PreviewDisplay(const QString& datei, const QString& pfad, QObject* eltern) override;
    int PreviewDeleteFiles(const QString& datei, const QString& pfad) override;

    // What the last print produced, and the file it wrote (preview or export).
    const Dokument& letztesDokument() const { return m_letztes; }
    QString letzteDatei() const { return m_letzteDatei; }
    // The cells the last spreadsheet export had to shorten; empty when it holds every text whole.
    QStringList letzteKuerzungen() const { return m_letzteKuerzungen; }
    Definitionen definitionen() const;

private:
    struct Liste {
        QList<QPair<QString, Wert>> eintraege;
        QHash<QString, int> index;   // lower-case name
        void leeren();
        void setzen(const QString& name, const Wert& w);
        std::optional<Wert> wert(const QString& name) const;
    };
    int starten();
    // A layout step; a value it cannot work out (a sum beyond the largest amount) ends the print
    // with its reason: the later calls answer the same error and the end writes nothing.
    int setzen(const std::function<int()>& schritt);
    int ausgeben(const Dokument& dok);
    int exportieren(const Dokument& dok);
    // The pages as PDF under `datei` (a preview or the PDF export); false with m_fehlergrund
    // where the file could not take its name.
    bool pdfAblegen(const Dokument& dok, const QString& datei);

    QHash<int, qint64> m_optionen;
    QHash<int, qint64> m_druckoptionen;
    QHash<int, QString> m_druckoptionTexte;
    QHash<QString, QString> m_export;
    Liste m_felder, m_variablen;
    QStringList m_sortierungen;

    bool m_gestartet = false;
    bool m_abgebrochen = false;
    int m_startfehler = 0;   // what the print start answered, for the calls that follow it
    int m_satzfehler = 0;    // what a failed layout step answered
    int m_art = 0;
    QString m_datei;
    QObject* m_eltern = nullptr;
    std::optional<ReportDefinition> m_def;
    QSet<QString> m_benutzt;   // lower-case names
    std::unique_ptr<Setzer> m_setzer;
    QList<Dokument> m_durchgaenge;   // passes finished by PrintResetProjectState

    Dokument m_letztes;
    QString m_letzteDatei;
    QStringList m_letzteKuerzungen;
    QString m_fehlergrund;
};

}  // namespace druck

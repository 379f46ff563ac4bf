#pragma once
// The calls the report output makes of the print engine, one method per call, each answering with
// the integer the callers test. `Job` is the engine; tests put a recording stand-in in its place.

#include <QObject>
#include <QString>

namespace druck {

class Engine {
public:
    virtual ~Engine() = default;

    virtual int SetOption(int option, qint64 wert) = 0;
    virtual qint64 GetOption(int option) const = 0;
    // The project file extensions: options 0 (label), 3 (card), 6 (list).
    virtual QString GetOptionString(int option) const = 0;

    virtual int DefineFieldStart() = 0;
    virtual int DefineVariableStart() = 0;
    virtual int DefineFieldExt(const QString& name, const QString& wert, int typ) = 0;
    virtual int DefineVariableExt(const QString& name, const QString& wert, int typ) = 0;
    virtual int DefineVariableExtHandle(const QString& name, qint32 handle, int typ) = 0;
    virtual int DefineSortOrderStart() = 0;
    virtual int DefineSortOrder(const QString& kennung, const QString& text) = 0;
    virtual int PrintIsFieldUsed(const QString& name) = 0;
    virtual int PrintIsVariableUsed(const QString& name) = 0;

    // `datei` holds the preset ("dir/*.LST") and receives the chosen file; -99 on cancel.
    virtual int SelectFileDlgTitleEx(QObject* eltern, const QString& titel, int art, QString& datei) = 0;
    virtual int PrintWithBoxStart(int projektart, const QString& datei, int optionen, int box, QObject* eltern,
                                  const QString& titel) = 0;
    virtual int DefineLayout(QObject* eltern, const QString& titel, int projektart, const QString& datei) = 0;
    virtual int PrintOptionsDialogTitle(QObject* eltern, const QString& titel, const QString& text) = 0;
    virtual int PrintSetOption(int option, qint64 wert) = 0;
    virtual qint64 PrintGetOption(int option) const = 0;
    virtual int PrintSetOptionString(int option, const QString& wert) = 0;
    virtual int XSetParameter(int typ, const QString& modul, const QString& schluessel, const QString& wert) = 0;
    virtual QString PrintGetSortOrder() = 0;
    virtual int PrintGetCurrentPage() const = 0;
    virtual int Print() = 0;
    virtual int PrintFields() = 0;
    virtual int PrintFieldsEnd() = 0;
    virtual int PrintSetBoxText(const QString& text, int prozent) = 0;
    virtual int PrintResetProjectState() = 0;
    // After each group of a grouped run (an account, a person): the next group starts on a new
    // page with its head objects, page count and sums afresh.
    virtual int PrintResetObjectStates() { return 0; }
    virtual int PrintEnd(int seiten) = 0;

    // Why the last output failed, in the system's words, where the error number does not tell
    // (an export whose work folder was swapped); empty otherwise.
    virtual QString Fehlergrund() const { return QString(); }

    virtual int PreviewDisplay(const QString& datei, const QString& pfad, QObject* eltern) = 0;
    virtual int PreviewDeleteFiles(const QString& datei, const QString& pfad) = 0;
};

}  // namespace druck

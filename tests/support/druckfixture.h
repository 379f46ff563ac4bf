#pragma once
// Shared by the print and report tests: a painting surface installed for a test's lifetime, a
// job started on a report file of the test folder, and the row protocol of the report output.
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/print/job.h"
#include "platform/print/oberflaeche.h"
#include "platform/print/typen.h"
#include "support/testfolder.h"

namespace drucktest {

// Installs a surface of type T while the object lives, then gives the old one back.
template <typename T>
class Flaeche {
public:
    Flaeche()
    {
        auto f = std::make_unique<T>();
        m_flaeche = f.get();
        m_alt = druck::setOberflaeche(std::move(f));
    }
    ~Flaeche() { druck::setOberflaeche(std::move(m_alt)); }
    Flaeche(const Flaeche&) = delete;
    Flaeche& operator=(const Flaeche&) = delete;
    T* operator->() const { return m_flaeche; }

private:
    T* m_flaeche = nullptr;
    std::unique_ptr<druck::Oberflaeche> m_alt;
};

// Writes a report file into the folder and starts the job on it with its kind (by extension)
// and a destination; the start's answer.
inline int starten(druck::Job& j, const TestFolder& ordner, const QString& name, const QByteArray& inhalt,
                   int ziel = druck::ZielVorschau)
{
    const QString datei = ordner.write(name, inhalt);
    const int r = j.PrintWithBoxStart(druck::projektartVonDatei(datei), datei, 0x800, 0, nullptr, QStringLiteral("Reportausgabe"));
    if (r == 0) j.PrintSetOption(druck::LL_PRNOPT_PRINTDLG_DEST, ziel);
    return r;
}

// Feeds one row: PrintFields, and after each -998 Print and the same row again.
inline int zeileDrucken(druck::Engine& e, int* umbrueche = nullptr)
{
    int r = e.PrintFields();
    while (r == druck::LL_WRN_REPEAT_DATA) {
        if (umbrueche) ++*umbrueche;
        e.Print();
        r = e.PrintFields();
    }
    return r;
}

// The table's end: repeated while the footer moved to a new page.
inline int tabelleBeenden(druck::Engine& e)
{
    int r = e.PrintFieldsEnd();
    while (r == druck::LL_WRN_REPEAT_DATA) r = e.PrintFieldsEnd();
    return r;
}

}  // namespace drucktest

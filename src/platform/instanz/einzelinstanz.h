#pragma once
// One running copy per program folder and user: a lock file in a folder of the user's own, named
// after the program folder, held for the life of the process (a crashed copy's lock is taken over).

#include <QString>
#include <memory>

class QLockFile;

namespace instanz {

class EinzelInstanz {
public:
    explicit EinzelInstanz(const QString& programmOrdner);
    ~EinzelInstanz();
    EinzelInstanz(const EinzelInstanz&) = delete;
    EinzelInstanz& operator=(const EinzelInstanz&) = delete;

    // true when this is the only running copy; the lock is then held until destruction.
    bool sichern();
    QString sperrdatei() const;

private:
    std::unique_ptr<QLockFile> m_sperre;
    QString m_datei;
};

} // namespace instanz

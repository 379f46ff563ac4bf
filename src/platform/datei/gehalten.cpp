#include "platform/datei/gehalten.h"

#include <QFile>

#include <cerrno>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace datei {

namespace {

using Kennung = std::pair<dev_t, ino_t>;

struct Stand {
    std::mutex m;
    // The engine's descriptors and the file of each.
    std::unordered_map<int, Kennung> offen;
    // How many of them each file has.
    std::map<Kennung, int> anzahl;
    // The program's own descriptors of such files, waiting for the engine to let go.
    std::multimap<Kennung, int> zurueck;
};

// Never destroyed: the engine may still close files while the program ends.
Stand& stand()
{
    static Stand* s = new Stand;
    return *s;
}

// Under the lock: `k` has one descriptor of the engine less. When that was its last, the engine's
// locks on the file have gone with it, and the program's own descriptors kept for it go too, before
// the engine can open the file again and lock it anew.
void abgeben(Stand& s, const Kennung& k)
{
    auto a = s.anzahl.find(k);
    if (a == s.anzahl.end() || --a->second > 0) return;
    s.anzahl.erase(a);
    auto [von, bis] = s.zurueck.equal_range(k);
    for (auto it = von; it != bis; ++it) ::close(it->second);
    s.zurueck.erase(von, bis);
}

} // namespace

void gehaltenAnmelden(int fd, const struct stat& st)
{
    // A folder the engine opens to make a new file's name durable holds no lock.
    if (fd < 0 || !S_ISREG(st.st_mode)) return;
    const Kennung k{st.st_dev, st.st_ino};
    Stand& s = stand();
    std::lock_guard halt(s.m);
    // A number the engine got again without its close having passed here.
    if (auto alt = s.offen.find(fd); alt != s.offen.end()) {
        const Kennung vorher = alt->second;
        s.offen.erase(alt);
        abgeben(s, vorher);
    }
    s.offen.emplace(fd, k);
    ++s.anzahl[k];
}

int gehaltenSchliessen(int fd)
{
    Stand& s = stand();
    // Closed under the lock: nobody else may take the number between the close and its record
    // going, nor close a descriptor of the file believing it free meanwhile.
    std::lock_guard halt(s.m);
    const auto it = s.offen.find(fd);
    if (it == s.offen.end()) return ::close(fd);
    const Kennung k = it->second;
    s.offen.erase(it);
    const int rc = ::close(fd);
    const int e = errno;
    abgeben(s, k);
    errno = e;
    return rc;
}

bool gehalten(const struct stat& st)
{
    Stand& s = stand();
    std::lock_guard halt(s.m);
    return s.anzahl.count({st.st_dev, st.st_ino}) > 0;
}

bool gehalten(const QString& pfad, bool ohneVerweis)
{
    struct stat st {};
    const QByteArray n = QFile::encodeName(pfad);
    if ((ohneVerweis ? ::lstat(n.constData(), &st) : ::stat(n.constData(), &st)) != 0) return false;
    return gehalten(st);
}

void schliessen(int fd)
{
    if (fd < 0) return;
    struct stat st {};
    Stand& s = stand();
    const bool bekannt = ::fstat(fd, &st) == 0;
    // Under the lock, so that the engine cannot open the file and lock it between the look and
    // the close: its open is recorded before it takes any lock.
    std::lock_guard halt(s.m);
    const Kennung k{st.st_dev, st.st_ino};
    if (bekannt && s.anzahl.count(k) > 0) {
        s.zurueck.emplace(k, fd);
        return;
    }
    ::close(fd);
}

int zurueckgehalten()
{
    Stand& s = stand();
    std::lock_guard halt(s.m);
    return int(s.zurueck.size());
}

} // namespace datei

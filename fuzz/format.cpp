// Format with any value and any pattern: the first byte chooses the kind of value, the next
// eight give it, the rest is the pattern (for a text value: the text, a zero byte, the pattern).
// Runtime errors are the function's answer; anything else is a fault.
#include "gemeinsam.h"
#include "platform/vb/currency.h"
#include "platform/vb/format.h"
#include "platform/vb/laufzeitfehler.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    if (groesse < 9) return 0;
    qint64 roh;
    std::memcpy(&roh, daten + 1, 8);
    const char* rest = reinterpret_cast<const char*>(daten + 9);
    qsizetype restLaenge = qsizetype(groesse - 9);
    QVariant wert;
    switch (daten[0] % 11) {
    case 0: {
        double d;
        std::memcpy(&d, &roh, 8);
        wert = d;
        break;
    }
    case 1: wert = QVariant::fromValue(vb::Currency::fromRaw(roh)); break;
    case 2: wert = QDate::fromJulianDay(roh % 10000000); break;
    case 3: wert = QDateTime(QDate::fromJulianDay(2400000 + roh % 1000000), QTime::fromMSecsSinceStartOfDay(int((roh >> 20) & 0x3ffffff) % 86400000)); break;
    case 4: wert = QTime::fromMSecsSinceStartOfDay(int(quint64(roh) % 86400000)); break;
    case 5: wert = bool(roh & 1); break;
    case 6: break;   // Null
    case 7: wert = int(roh); break;
    case 8: wert = roh; break;
    case 9: {
        float f;
        std::memcpy(&f, &roh, 4);
        wert = f;
        break;
    }
    default: {
        const void* null = std::memchr(rest, 0, size_t(restLaenge));
        const qsizetype n = null ? static_cast<const char*>(null) - rest : restLaenge;
        wert = QString::fromUtf8(rest, n);
        rest += null ? n + 1 : n;
        restLaenge -= null ? n + 1 : n;
        break;
    }
    }
    const QString muster = QString::fromUtf8(rest, restLaenge);
    try {
        vb::Format(wert, muster);
    } catch (const vb::Laufzeitfehler&) {
    }
    return 0;
}

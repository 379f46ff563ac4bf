#pragma once
// The runtime error number a call raises, 0 when it raises none.
#include "platform/vb/laufzeitfehler.h"

#include <functional>

inline int fehlerVon(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Laufzeitfehler& e) {
        return e.nummer;
    }
    return 0;
}

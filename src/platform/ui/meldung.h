#pragma once
// Window code may keep this include; the message interface lives in platform/meldung.
#include "platform/meldung/meldung.h"

#pragma once
// An option of the scripted responder for window tests: when set, every scripted message runs
// it before it answers. tests/support/modalschleife.h puts a real modal box there, whose own
// event loop moves the focus as the user's box does; the answer still comes from the script.

#include "platform/meldung/meldung.h"

#include <functional>

namespace ui {

std::function<void(const Meldung&)>& modalSchleife();

} // namespace ui

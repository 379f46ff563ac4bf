#pragma once
// Hands the client state to the helpers that read it through accessors, so that they see the
// open client. The window helpers are bound by EingabefelderAnbinden (core/window).

void ZustandAnbinden();

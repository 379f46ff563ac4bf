#pragma once
// Hands the client and program state to the helpers that read it through accessors (input
// control set-up, window helpers), so that they see the open client.

void ZustandAnbinden();

#pragma once
// Changing the booking year: saving the month locks, and the carry-forward of the balances of
// the balance-carrying accounts into the opening balances of the next year.
#include <QString>
#include <array>
#include <optional>

namespace posting {

// Writes the twelve lock flags (by fiscal month, [0] unused) as the setting of the current
// booking year, rereads the locks and sets the current period code to 0. Throws db::Fehler when
// the setting cannot be written. With `gezeigt`, the flags a dialog showed, only the months whose
// flag differs from it are written, over the locks as stored then: a month another workstation
// locked or opened meanwhile keeps what it did there.
void MonatSperrenSpeichern(const std::array<bool, 13>& gesperrt, const std::optional<std::array<bool, 13>>& gezeigt = std::nullopt);
// The same for the booking-year dialog: a write that fails is reported, the stored locks are read
// back and the result is false.
bool MonatSperrenSichern(const std::array<bool, 13>& gesperrt, const std::optional<std::array<bool, 13>>& gezeigt = std::nullopt);

// Carries year Y into Y + 1 in one transaction (the locks of the current year are saved inside
// it, as MonatSperrenSpeichern saves them). True when committed. On any failure the message is
// shown, everything is rolled back and the result is false.
bool SaldierungDurchfuehren(int Y, const std::array<bool, 13>& gesperrt,
                            const std::optional<std::array<bool, 13>>& gezeigt = std::nullopt);

} // namespace posting

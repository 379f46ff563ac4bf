#pragma once
// The program's answer to the message interface: real message boxes and input boxes, the
// hourglass as the override cursor, status texts to the status sink.

#include "platform/meldung/meldung.h"

namespace ui {

class DialogResponder : public Responder {
public:
    int message(const Meldung& m) override;
    std::optional<QString> input(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens) override;
    void status(const QString& text) override;
    void hourglass(bool an) override;
};

// Installs the dialog responder (main, before anything can speak to the user).
void dialogeVerwenden();

} // namespace ui

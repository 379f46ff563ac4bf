/*
 * Cuts the connections from a window's descendants, at any depth, to the window itself.
 */
#include "platform/ui/abbau.h"

#include <QObject>

namespace ui {

void kinderSignaleTrennen(QObject* fenster)
{
    for (QObject* kind : fenster->findChildren<QObject*>()) QObject::disconnect(kind, nullptr, fenster, nullptr);
}

} // namespace ui

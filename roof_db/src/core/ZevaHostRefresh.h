#pragma once
// Asking an object dormers are placed on (a roof, roof slab or mass element) to renew what it
// shows, under its drawing's update switch, which is left as it was found.
#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDrawingState.h"

namespace zr {
inline void refreshHost(const QelDbGeo* host) {
    if (host == nullptr) return;
    QelDrawingState* state = QelDrawingState::of(host->database());
    const bool switchOn = state != nullptr && !state->isBulkChange();
    if (switchOn) state->setBulkChange(true);
    host->refresh();
    if (switchOn) state->setBulkChange(false);
}
} // namespace zr

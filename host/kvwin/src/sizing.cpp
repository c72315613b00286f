// Deferred window positioning.
#include <vector>

#include "kvwin/sizing.h"

struct KvDeferTag {
    struct Move {
        HWND hwnd, insertAfter;
        int x, y, cx, cy;
        UINT flags;
    };
    std::vector<Move> moves;
};

HDWP BeginDeferWindowPos(int count) {
    if (count < 0) return nullptr;
    auto* batch = new KvDeferTag;
    batch->moves.reserve(static_cast<size_t>(count));
    return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!batch) return nullptr;
    if (!IsWindow(hwnd)) {
        delete batch;
        return nullptr;
    }
    batch->moves.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
    return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
    if (!batch) return FALSE;
    BOOL ok = TRUE;
    for (const auto& m : batch->moves)
        if (!IsWindow(m.hwnd) || !SetWindowPos(m.hwnd, m.insertAfter, m.x, m.y, m.cx, m.cy, m.flags)) ok = FALSE;
    delete batch;
    return ok;
}

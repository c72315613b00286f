// Drawing status bars of the documents.
#include "kvcore/KvStatusBar.h"

#include <algorithm>

#include "kvcore/KvApDocManager.h"

KvPane* KvDrawingStatusBar::pane(int index) const {
    return index >= 0 && index < count() ? mPanes[static_cast<size_t>(index)] : nullptr;
}

int KvDrawingStatusBar::index(const KvPane* pane) const {
    auto it = std::find(mPanes.begin(), mPanes.end(), pane);
    return it == mPanes.end() ? -1 : static_cast<int>(it - mPanes.begin());
}

int KvDrawingStatusBar::insert(int at, KvPane* pane, bool update) {
    if (pane == nullptr || index(pane) >= 0) return -1;
    const int position = std::clamp(at, 0, count());
    mPanes.insert(mPanes.begin() + position, pane);
    if (update) refresh();
    return position;
}

bool KvDrawingStatusBar::remove(KvPane* pane, bool update) {
    const int at = index(pane);
    if (at < 0) return false;
    mPanes.erase(mPanes.begin() + at);
    if (update) refresh();
    return true;
}

std::wstring KvDrawingStatusBar::rowText() const {
    std::wstring row;
    for (const KvPane* p : mPanes) {
        if (!p->visible()) continue;
        if (!row.empty()) row += L" | ";
        row += p->text();
    }
    return row;
}

KvDrawingStatusBar* kvedDrawingStatusBar(KvApDocument* doc) { return doc ? doc->drawingStatusBar() : nullptr; }

// The editor's message filters.
#include "kvcore/KvEdMessageFilter.h"

#include <algorithm>
#include <vector>

#include "kvwin/headless.h"

namespace {
std::vector<KvEdMessageFilterFn>& filters() {
    static auto* list = new std::vector<KvEdMessageFilterFn>();
    return *list;
}
} // namespace

bool kvedRegisterFilterWinMsg(KvEdMessageFilterFn filter) {
    if (filter == nullptr || kvedIsFilterWinMsgInstalled(filter)) return false;
    filters().push_back(filter);
    // The host's message loop asks the editor's filters from the first one on.
    kvwin::setMessageLoopFilter(&kvedFilterWinMsg);
    return true;
}

bool kvedRemoveFilterWinMsg(KvEdMessageFilterFn filter) {
    auto& list = filters();
    auto it = std::find(list.begin(), list.end(), filter);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool kvedIsFilterWinMsgInstalled(KvEdMessageFilterFn filter) {
    const auto& list = filters();
    return filter != nullptr && std::find(list.begin(), list.end(), filter) != list.end();
}

bool kvedFilterWinMsg(MSG* message) {
    if (message == nullptr) return false;
    // A filter may take itself out while it runs: ask a copy of the list.
    const std::vector<KvEdMessageFilterFn> snapshot = filters();
    for (KvEdMessageFilterFn filter : snapshot)
        if (kvedIsFilterWinMsgInstalled(filter) && filter(message)) return true;
    return false;
}

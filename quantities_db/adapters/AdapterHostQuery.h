#pragma once
// What the adapters' host body queries share: the cache text of an operation and its
// switches, and the one retry at a finer modeler epsilon.
#include <initializer_list>
#include <utility>

#include "EpsAbsScope.h"
#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "volumod/Body.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

namespace qzadapters {

// The operation's name followed by the letters of each set switch, in parameter order.
inline CString cacheText(const wchar_t* name, std::initializer_list<std::pair<bool, const wchar_t*>> switches) {
    CString text(name);
    for (const auto& [on, letters] : switches)
        if (on) text += letters;
    return text;
}

// Runs the host query; an exception counts as a modeler failure. On any failure the
// output is reset and the query asked once more at 1e-11, the caller's epsilon put back
// afterwards; the second status is the answer.
template <class Query, class Reset>
Korv::ErrorStatus queryWithRetry(Query query, Reset reset) {
    auto guarded = [&]() {
        try {
            return query();
        } catch (...) {
            return Korv::eModelerFailed;
        }
    };
    Korv::ErrorStatus es = guarded();
    if (es == Korv::eOk) return es;
    reset();
    EpsAbsScope fine(1e-11);
    return guarded();
}

// A cached single body (a shrink-wrap body): true and `body` a copy of it (empty when the
// entry holds none) while the cache is on and holds the key.
inline bool lookupBody(const QzAdapterBodyCache& cache, const JnCacheData& key, Volumod::Body& body) {
    QzArray<Volumod::Body*> cached;
    KvArray<int> numbers;
    if (!cache.lookup(key, cached, numbers)) return false;
    if (cached.GetSize() > 0) body = *cached[0];
    for (INT_PTR i = 0; i < cached.GetSize(); ++i) delete cached[i];
    return true;
}

// Keeps a copy of the single body under the key (component number 0) while the cache is on.
inline void storeBody(QzAdapterBodyCache& cache, const JnCacheData& key, Volumod::Body& body) {
    if (!cache.isActive()) return;
    QzArray<Volumod::Body*> list;
    list.Add(&body);
    KvArray<int> zero;
    zero.append(0);
    cache.store(key, list, zero);
}

} // namespace qzadapters

#pragma once
// What the adapters' host body queries share: the cache text of an operation and its
// switches, the one retry at a finer modeler epsilon, and the cached body queries of slabs
// and roof slabs.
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

// The host's component bodies of a slab or roof slab (its own coordinates, one per
// component, null for one without body; the caller passes an empty list and owns them),
// cached per object and switch set while the cache is on and retried once at a finer
// epsilon: 15 without object, 153 when the host threw, else the host's status (the list
// empty on failure).
template <class Slab>
Korv::ErrorStatus slabComponentBodies(QzAdapterBodyCache& cache, Slab* slab, bool i, bool fs, bool bm, bool h,
                                      KvArray<Volumod::Body*>& bodies) {
    auto freeAll = [&bodies]() {
        for (int k = 0; k < bodies.length(); ++k) delete bodies[k];
        bodies.removeAll();
    };
    bodies.removeAll();
    if (slab == nullptr) return Korv::eNothingThere;
    const JnCacheData key(slab->objectId(),
                          cacheText(L"getIfComponentBodies", {{i, L"_i"}, {fs, L"_fs"}, {bm, L"_bm"}, {h, L"_h"}}));
    QzArray<Volumod::Body*> cached;
    KvArray<int> numbers;
    if (cache.lookup(key, cached, numbers)) {
        for (INT_PTR k = 0; k < cached.GetSize(); ++k) bodies.append(cached[k]);
        return Korv::eOk;
    }
    const Korv::ErrorStatus es =
        queryWithRetry([&]() { return slab->getComponentBodies(bodies, i, fs, bm, h); }, freeAll);
    if (es != Korv::eOk) {
        freeAll(); // what a failed query left is nobody's
        return es;
    }
    QzArray<Volumod::Body*> list;
    for (int k = 0; k < bodies.length(); ++k) list.Add(bodies[k]);
    cache.store(key, list, KvArray<int>());
    return es;
}

// The host's shrink-wrap body of a slab or roof slab in its own coordinates, cached and
// retried the same way.
template <class Slab>
Korv::ErrorStatus slabShrinkWrapBody(QzAdapterBodyCache& cache, Slab* slab, bool i, bool fs, bool sf, bool bm, bool h,
                                     Volumod::Body& body) {
    body.init(true);
    if (slab == nullptr) return Korv::eNothingThere;
    const JnCacheData key(
        slab->objectId(),
        cacheText(L"getIfShrinkWrapBody", {{i, L"_i"}, {fs, L"_fs"}, {sf, L"_sf"}, {bm, L"_bm"}, {h, L"_h"}}));
    if (lookupBody(cache, key, body)) return Korv::eOk;
    const Korv::ErrorStatus es =
        queryWithRetry([&]() { return slab->getShrinkWrapBody(body, i, fs, sf, bm, h); }, [&]() { body.init(true); });
    if (es == Korv::eOk) storeBody(cache, key, body);
    return es;
}

} // namespace qzadapters

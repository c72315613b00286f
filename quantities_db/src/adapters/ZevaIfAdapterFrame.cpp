// The body cache and the refurbishment component filter the building-part adapters share.
#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"

#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "volumod/Body.h"

QzAdapterBodyCache::~QzAdapterBodyCache() { setActive(false, true); }

void QzAdapterBodyCache::release(JnDbComponentsBody& entry) {
    // The record never deletes its bodies: whoever clears the cache does.
    for (INT_PTR i = 0; i < entry.mBodies.GetSize(); ++i) delete entry.mBodies[i];
    entry.mBodies.RemoveAll();
    entry.mComponents.removeAll();
}

void QzAdapterBodyCache::setActive(bool active, bool clear) {
    mActive = active;
    if (!clear) return;
    for (auto& [key, entry] : mEntries) release(entry);
    mEntries.clear();
}

bool QzAdapterBodyCache::lookup(const JnCacheData& key, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers) const {
    if (!mActive) return false;
    const auto it = mEntries.find(key);
    if (it == mEntries.end()) return false;
    const JnDbComponentsBody& entry = it->second;
    for (INT_PTR i = 0; i < entry.mBodies.GetSize(); ++i) {
        const Volumod::Body* body = entry.mBodies[i];
        bodies.Add(body != nullptr ? new Volumod::Body(*body) : new Volumod::Body());
    }
    numbers.append(entry.mComponents);
    return true;
}

void QzAdapterBodyCache::store(const JnCacheData& key, const QzArray<Volumod::Body*>& bodies,
                               const KvArray<int>& numbers) {
    if (!mActive) return;
    JnDbComponentsBody copies(bodies, numbers);
    auto it = mEntries.find(key);
    if (it != mEntries.end()) {
        release(it->second);
        it->second = copies;
    } else {
        mEntries.emplace(key, copies);
    }
    // `copies` shares its bodies with the stored entry; its destructor deletes none.
}

QzRefurbishFilter::QzRefurbishFilter(bool noRefurbishFilter, ZevaIfRefurbish* service, const KvDbObject* style,
                                     const KvDbObject* object, const QzArray<uint16_t>& refurbishStates) {
    if (noRefurbishFilter || service == nullptr) return;
    KvArray<int> second;
    (void)service->getComponentLists(style, mFirst, second); // an unanswered query leaves the lists empty
    mApplies = service->getRefurbishMode(object, 0) == 1;
    for (INT_PTR i = 0; i < refurbishStates.GetSize(); ++i) {
        mKeepListed = mKeepListed || refurbishStates[i] == 2;
        mKeepOthers = mKeepOthers || refurbishStates[i] == 0;
    }
}

bool QzRefurbishFilter::keeps(int component) const {
    if (!mApplies) return true;
    return mFirst.contains(component) ? mKeepListed : mKeepOthers;
}

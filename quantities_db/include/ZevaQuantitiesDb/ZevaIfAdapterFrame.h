#pragma once
/// \file What the building-part adapters share: the body cache keyed by object id and
/// operation text, and the refurbishment component filter of the ply records.
#include <map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"

class KvDbObject;
class ZevaIfRefurbish;
namespace Volumod {
class Body;
}

/// Solid bodies per (object id, operation text). Entries are stored only while the
/// cache is on and handed out as copies, so a cached body always stays the cache's.
/// Switching off without clearing keeps the entries for the next time it is on.
class ZEVA_QNTDB_API QzAdapterBodyCache {
public:
    QzAdapterBodyCache() = default;
    QzAdapterBodyCache(const QzAdapterBodyCache&) = delete;
    QzAdapterBodyCache& operator=(const QzAdapterBodyCache&) = delete;
    ~QzAdapterBodyCache();

    /// Stores the switch, then (clear) deletes every cached body and empties the map.
    void setActive(bool active, bool clear);
    bool isActive() const { return mActive; }
    bool empty() const { return mEntries.empty(); }

    /// While on and the key is cached: appends copies of its bodies (an empty cached
    /// body as an empty body) and its numbers, answers true. Otherwise false, outputs untouched.
    bool lookup(const JnCacheData& key, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers) const;
    /// While on: keeps copies of the bodies (null as an empty body) with their numbers under
    /// the key, replacing an older entry. Off: nothing.
    void store(const JnCacheData& key, const QzArray<Volumod::Body*>& bodies, const KvArray<int>& numbers);

private:
    static void release(JnDbComponentsBody& entry);
    std::map<JnCacheData, JnDbComponentsBody> mEntries;
    bool mActive = false;
};

/// The refurbishment component filter of the ply records and reveal lists. It applies
/// when the caller does not switch it off, the service is there and the object's mode is 1;
/// a component then stays when it is in the style's first list and state 2 is asked for,
/// or when it is not in that list and state 0 is asked for.
class ZEVA_QNTDB_API QzRefurbishFilter {
public:
    /// Asks `service` (may be null) for the style's lists and the object's mode.
    QzRefurbishFilter(bool noRefurbishFilter, ZevaIfRefurbish* service, const KvDbObject* style,
                      const KvDbObject* object, const QzArray<uint16_t>& refurbishStates);
    bool applies() const { return mApplies; }
    bool keeps(int component) const;

private:
    bool mApplies = false;
    bool mKeepListed = false;
    bool mKeepOthers = false;
    KvArray<int> mFirst;
};

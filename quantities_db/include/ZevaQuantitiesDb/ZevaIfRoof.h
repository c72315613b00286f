#pragma once
/// \file The roof and roof-slab adapter: pointed at one host roof or roof slab with setObject, it measures it for the
/// quantity take-off. It never opens, closes or owns the object; the caller keeps it open
/// for read while it asks. Bodies are cached per object and operation while the cache is on.
#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"

class KvRxObject;

class ZEVA_QNTDB_API ZevaIfRoof {
public:
    virtual ~ZevaIfRoof();
    /// The adapter singleton, created on first use.
    static ZevaIfRoof* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }
    /// Switches the body cache; `clear` deletes what it holds.
    void setBodyCacheActive(bool active, bool clear) { mBodyCache.setActive(active, clear); }
    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }

protected:
    ZevaIfRoof();
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;

private:
    static QzAutoPtr<ZevaIfRoof> mInstance;
};

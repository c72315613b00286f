#pragma once
/// \file The structural-member adapter: pointed at one host member with setObject, it
/// answers the member's plan outline. The adapter refers to the object; it never opens,
/// closes or owns it.
#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "kvbase/ErrorStatus.h"

class KvRxObject;
class QelDbGeo;
class QelsDbMember;
class QelGeProfile;

class ZEVA_QNTDB_API ZevaIfStructure {
public:
    virtual ~ZevaIfStructure();
    /// The adapter singleton, created on first use.
    static ZevaIfStructure* instance();

    /// The object the following calls work on (null: none).
    virtual void setObject(KvRxObject* object);
    /// A new plan outline of the member's cross-section at its place in drawing
    /// coordinates (the caller deletes it), or null when the member has none (it is not
    /// vertical): 3 for a null member, 2 without outline.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(const QelsDbMember* member, QelGeProfile*& profile);
    /// The bodies of the current member or slab, appended (the caller owns them and frees
    /// them with QzDbBodyUtils::killBodyArray): its model body as component 0, with `cut`
    /// cut by the objects of higher display priority, with `displayed` adjusted to the
    /// displayed geometry. Cached per object and switch set while the cache is on. False
    /// without a member or slab, or when the model body cannot be had (nothing appended).
    bool components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool cut, bool displayed);
    /// Switches the body cache; `clear` deletes what it holds.
    void setBodyCacheActive(bool active, bool clear) { mBodyCache.setActive(active, clear); }
    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }

protected:
    ZevaIfStructure();
    /// The model body of a member or slab in the drawing as the current model display set
    /// shows it, with `cut` cut by objects of higher display priority. Cached while the
    /// cache is on, also when the host gives no body (a later call then answers true with
    /// that empty body). False for a null object, when the host answers false or throws
    /// (then nothing is cached).
    bool getModelBody(QelDbGeo* geo, Volumod::Body& body, bool cut);
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;

private:
    static QzAutoPtr<ZevaIfStructure> mInstance;
};

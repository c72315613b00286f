#pragma once
/// \file The structural-member adapter: pointed at one host member with setObject, it
/// answers the member's plan outline. The adapter refers to the object; it never opens,
/// closes or owns it.
#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "kvbase/ErrorStatus.h"

class KvRxObject;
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
    /// The member's component bodies in world coordinates (the caller owns them; one
    /// body, component 0); the switches change nothing for members. False without a
    /// member or body (the lists are then empty).
    virtual bool components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR, bool flagS);
    /// Switches the body cache; `clear` deletes what it holds.
    void setBodyCacheActive(bool active, bool clear) { mBodyCache.setActive(active, clear); }
    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }

protected:
    ZevaIfStructure();
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;

private:
    static QzAutoPtr<ZevaIfStructure> mInstance;
};

#pragma once
/// \file The bodies with which the plan display cuts a building object: the union of what cuts
/// it by priority (filtered by class, member kind and a real overlap with its own bodies), the
/// roofs' cutting body of a wall (the lifted bodies of its umbrella cutters) and a stair's lifted
/// body; results can be cached per object and key text. One per process.
#include <map>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "mfcx/CString.h"
#include "volumod/Body.h"

class QelDbGeo;
class QelGeProfile;
class QelDbStair;
class QelDbWall;

class ZEVA_PRIORITIESDB_API JnDbPriorityBodyMgr {
public:
    static JnDbPriorityBodyMgr& instance();
    virtual ~JnDbPriorityBodyMgr();

    /// Switches the cache (`empty`: its entries go first).
    void setCuttingBodyCache(bool on, bool empty);
    void emptyCuttingBodyCache();
    bool isCacheEnabled() const { return mCacheEnabled; }
    size_t cacheSize() const { return mCache.size(); }

    /// The union of the bodies of the object's cutters. A cutter of a class in `excludedClasses`
    /// is left out, unless it is a structural member of a kind the key text does not name
    /// ("Beam", "Column", "Brace"); with `ownBodies` a cutter counts only when it overlaps one by
    /// more than 1e-5. World coordinates with `keepWorld`, else the object's own.
    void getCuttingBody(const QelDbGeo* object, const QzArray<Volumod::Body*>& ownBodies, Volumod::Body& result,
                        const QzArray<KvRxClass*>& excludedClasses, bool keepWorld, const CString& keyText);
    /// The union of the lifted bodies of the wall's umbrella cutters.
    void getRoofsCuttingBody(const QelDbWall* wall, Volumod::Body& result, bool keepWorld);
    /// The stair's outline, cleaned up, extruded along its normal over its cached height and
    /// placed with its bottom at its cached bottom (world coordinates). Where the modeler
    /// refuses the outline, its arcs are replaced by chords (facetArcs) and it is extruded once
    /// more. Empty without cached extents or an outline.
    void getStairLiftedBody(const QelDbStair* stair, Volumod::Body& result);
    /// Replaces every arc of the profile (curvature 1e-5 or more) by the 29 chords between 30
    /// points evenly spread along it, rings and segments walked from the last to the first.
    static void facetArcs(QelGeProfile& profile);

private:
    JnDbPriorityBodyMgr();
    bool fromCache(const QelDbGeo* object, const CString& key, Volumod::Body& result, bool keepWorld) const;
    void toCache(const QelDbGeo* object, const CString& key, const Volumod::Body& result);

    std::map<JnCacheData, std::unique_ptr<Volumod::Body>> mCache;
    bool mCacheEnabled = false;
};

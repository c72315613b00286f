#pragma once
/// \file The elevation engine's per-drawing object cache: for every object of a class that takes
/// part in a registered class relation a record with its extents, base contour and elevation,
/// and for every relation the pairs of objects that overlap in plan. The cache answers which
/// slab top lies nearest to a roof's bottom and which roofs stand on a slab; it computes no
/// geometry in a search. It is rebuilt from the drawing, never filed.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "kvge/KvGePoint3d.h"
#include "qelprofile/QelGeProfile.h"

class KvDbEntity;
class KvDbExtents;
class KvDbObject;

using JnDbIdPair = std::pair<KvDbObjectId, KvDbObjectId>;

/// Two classes whose objects relate, with the pairs of related objects, each stored once as
/// (object updated later, object already cached).
struct ZEVA_PRIORITIESDB_API JnDbClassRelation {
    KvRxClass* first = nullptr;
    KvRxClass* second = nullptr;
    std::set<JnDbIdPair> pairs;
};

namespace zp {
/// The pairs of the first relation of the table between a and b (either order); null when a or
/// b is null or there is none. Both engines' caches keep their relations in such tables.
template <class Relation>
auto relationPairs(std::vector<Relation>& table, const KvRxClass* a, const KvRxClass* b) -> decltype(&table[0].pairs) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (Relation& r : table)
        if ((r.first == a && r.second == b) || (r.first == b && r.second == a)) return &r.pairs;
    return nullptr;
}
/// The other class of every relation of the table that holds `cls`, in table order (the class
/// itself for a relation of a class with itself).
template <class Relation>
void relatedClasses(const std::vector<Relation>& table, const KvRxClass* cls, std::vector<KvRxClass*>& out) {
    out.clear();
    for (const Relation& r : table) {
        if (r.first == cls) out.push_back(r.second);
        else if (r.second == cls) out.push_back(r.first);
    }
}
} // namespace zp

/// What the cache keeps of one object.
struct ZEVA_PRIORITIESDB_API JnDbElevationRecord {
    KvGePoint3d minPoint = KvGePoint3d::kOrigin;
    KvGePoint3d maxPoint = KvGePoint3d::kOrigin;
    bool isRoof = false;    ///< exactly the host's roof, roof slab or mass element class
    bool isSlab = false;    ///< exactly the host's slab class
    double elevation = 0.0; ///< roof-like: z of the lower corner; slab: z of the upper corner
    QelGeProfile baseContour;
    double contourArea = 0.0;
    /// Both corners equal within the global tolerance.
    bool sameExtents(const JnDbElevationRecord& other) const;
};

class ZEVA_PRIORITIESDB_API JnDbElevationCache {
public:
    using RecordMap = std::map<KvDbObjectId, JnDbElevationRecord>;

    /// The manager's part in filling the cache: the per-object record update and the redraw of
    /// the roofs marked meanwhile.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void updateRecord(const KvDbObjectId& id) = 0;
        virtual void redrawRoofs(const std::set<KvDbObjectId>& roofs) = 0;
    };

    JnDbElevationCache();
    ~JnDbElevationCache();
    JnDbElevationCache(const JnDbElevationCache&) = delete;
    JnDbElevationCache& operator=(const JnDbElevationCache&) = delete;

    std::vector<JnDbClassRelation>& relations() { return mRelations; }
    /// Appends the relation when it is new (true), then keeps one record map for every class of
    /// a relation and none for any other class.
    bool addRelation(KvRxClass* a, KvRxClass* b);
    /// Removes the relation (true when there was one) and brings the record maps in line.
    bool removeRelation(KvRxClass* a, KvRxClass* b);
    void removeAllRelations();

    std::set<JnDbIdPair>* relationPairs(const KvRxClass* a, const KvRxClass* b);
    /// Erases every pair of the relation (a, b) that holds the object.
    void removePairsWith(const KvDbObjectId& id, const KvRxClass* a, const KvRxClass* b);
    void relatedClasses(const KvRxClass* cls, std::vector<KvRxClass*>& out) const;
    RecordMap* findClassRecords(const KvRxClass* cls);
    JnDbElevationRecord* findRecord(const KvDbObjectId& id, const KvRxClass* cls);
    void cachedClasses(std::vector<KvRxClass*>& out) const;

    /// Adds a roof-like object (exact class roof, roof slab or mass element) to the roofs to
    /// refresh once; anything else is ignored.
    void markRoof(const KvDbObjectId& id);
    void clearMarkedRoofs() { mMarkedRoofs.clear(); }
    const std::set<KvDbObjectId>& markedRoofs() const { return mMarkedRoofs; }

    /// The top of the related slab nearest to the roof-like object's bottom (above or below;
    /// the first met among equally near ones). False with 0 for an object that is not roof-like
    /// or has no record, false with -1e10 when no related slab has a record.
    bool closestSlabTopElevation(const KvDbObject* object, double& elevation);
    bool closestSlabTopElevationOfId(const KvDbObjectId& id, double& elevation);
    /// The roofs paired with a slab that have records (none for anything else).
    void relatedRoofsOfSlab(const KvDbObject* object, KvDbObjectIdArray& roofs);
    void relatedRoofsOfSlabId(const KvDbObjectId& id, KvDbObjectIdArray& roofs);
    /// The extents the object shows under the working drawing's current display configuration,
    /// drawn with the relation engine's cutting switched off; false without object or
    /// configuration.
    static bool objectExtents(const KvDbEntity* object, KvDbExtents& extents);
    /// Hands every entity of the drawing's layouts and loaded attached references (walking the
    /// block table backwards) to the owner's record update, marks the roof-like ones and has the
    /// owner redraw them once.
    void cacheAllObjects(Owner& owner);

    /// Whether the class is exactly the host's roof, roof slab or mass element class / slab class.
    static bool isRoofClass(const KvRxClass* cls);
    static bool isSlabClass(const KvRxClass* cls);

private:
    void syncRecordMaps();
    /// Calls `visit(partner, record)` for every live partner of `self` (of class `cls`) over
    /// all relations of the class that has a record.
    template <class Visit>
    void forEachCachedPartner(const KvDbObjectId& self, const KvRxClass* cls, Visit visit);

    std::vector<JnDbClassRelation> mRelations;
    std::map<KvRxClass*, RecordMap> mRecords;
    std::set<KvDbObjectId> mMarkedRoofs;
};

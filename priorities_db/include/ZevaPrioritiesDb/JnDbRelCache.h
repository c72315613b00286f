#pragma once
/// \file The relation engine's cache: for every object of a related class its box, priority,
/// umbrella flag, refurbishment classification and lifted body, and for every related class pair
/// the pairs of objects whose boxes overlap. It answers which objects cut an object and collects
/// the objects to redraw after a change. Rebuilt from the drawing, never filed.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "volumod/Body.h"

class KvDbObject;
class ZevaIfRefurbish;

/// What the cache keeps of one object; it owns its lifted body (which may head a chain).
struct ZEVA_PRIORITIESDB_API JnDbRelCacheEntry {
    KvGePoint3d minPoint = KvGePoint3d::kOrigin;
    KvGePoint3d maxPoint = KvGePoint3d::kOrigin;
    KvGePoint3d centre = KvGePoint3d::kOrigin;
    KvGeVector3d halfSize = KvGeVector3d(0, 0, 0);
    unsigned short priority = 65535;
    bool umbrella = false;
    signed char refurbishClassification = -1;
    Volumod::Body* liftedBody;

    JnDbRelCacheEntry();
    JnDbRelCacheEntry(const JnDbRelCacheEntry& other);
    JnDbRelCacheEntry& operator=(const JnDbRelCacheEntry& other);
    ~JnDbRelCacheEntry();
    /// Sets both corners and the centre and half size they give.
    void setExtents(const KvGePoint3d& lower, const KvGePoint3d& upper);
    /// Boxes closer than 1e-6 on every axis overlap (touching boxes do).
    bool overlaps(const JnDbRelCacheEntry& other) const;
};

/// Two related classes (in either order the same pair) with their overlapping object pairs.
struct ZEVA_PRIORITIESDB_API JnDbRelClassPair {
    KvRxClass* classA = nullptr;
    KvRxClass* classB = nullptr;
    std::vector<std::pair<KvDbObjectId, KvDbObjectId>> pairs;
};

class ZEVA_PRIORITIESDB_API JnDbRelCache {
public:
    using EntryMap = std::map<KvDbObjectId, JnDbRelCacheEntry>;
    using PairList = std::vector<std::pair<KvDbObjectId, KvDbObjectId>>;

    JnDbRelCache();
    ~JnDbRelCache();
    JnDbRelCache(const JnDbRelCache&) = delete;
    JnDbRelCache& operator=(const JnDbRelCache&) = delete;

    // ---- class pairs ----
    /// Appends the pair (false when it is there in either order) and brings the class maps in line.
    bool addClassPair(KvRxClass* a, KvRxClass* b);
    bool removeClassPair(KvRxClass* a, KvRxClass* b);
    /// Drops every class pair and class map.
    void removeAllClassPairs();
    const std::vector<JnDbRelClassPair>& classPairs() const { return mClassPairs; }
    /// The classes that take part in a pair (the keys of the class maps).
    void getClasses(std::vector<KvRxClass*>& classes) const;
    /// The partner of every pair that holds the class, in pair order; returns how many.
    int getRelatedClasses(const KvRxClass* cls, std::vector<KvRxClass*>& classes) const;
    PairList* findPairSet(const KvRxClass* a, const KvRxClass* b);

    // ---- entries ----
    EntryMap* findClassMap(const KvRxClass* cls);
    JnDbRelCacheEntry* findEntry(const KvDbObjectId& id, const KvRxClass* cls);
    /// The class is the object's own (erased objects included).
    JnDbRelCacheEntry* findEntry(const KvDbObjectId& id);
    bool getCachedExtents(const KvDbObjectId& id, KvGePoint3d& minPoint, KvGePoint3d& maxPoint);
    /// The entry's own body: the caller neither keeps nor frees it.
    bool getCachedLiftedBody(const KvDbObjectId& id, Volumod::Body*& body);
    /// Empties every entry and object pair; the class pairs stay.
    void clearEntries();

    // ---- cutters ----
    /// Direction 1: the related objects that cut `object` (lower priority number); 0: those it
    /// cuts. `ids` is emptied; one umbrella flag per result is appended to `flags` when given.
    /// Unless `ignoreRenovation`, demolished (0) and new (2) parts never cut each other.
    void collectCuttersByPriority(const KvDbObject* object, KvDbObjectIdArray& ids, int direction,
                                  std::vector<bool>* flags, bool ignoreRenovation);
    void collectCuttersByPriority(const KvDbObjectId& id, KvDbObjectIdArray& ids, int direction,
                                  std::vector<bool>* flags, bool ignoreRenovation);

    // ---- updates ----
    /// Re-caches one object: removes an erased one, skips what is not cached (invisible, opening
    /// bodies, volume rooms, excluded elements), rebuilds the object's pairs and marks what must
    /// be redrawn. `initialPass` during cacheAll.
    void updateObject(const KvDbObjectId& id, bool initialPass);
    /// Re-caches every entity of the working drawing's layouts and loaded references, then redraws.
    void cacheAll();
    /// A changed refurbishment classification of an object; the objects it cuts are handed to the
    /// refurbishment service.
    void refurbModified(const KvDbObject* object, int classification);

    // ---- redraw ----
    void markForRedraw(const KvDbObjectId& id) { mRedrawSet.insert(id); }
    const std::set<KvDbObjectId>& redrawSet() const { return mRedrawSet; }
    void clearRedrawSet() { mRedrawSet.clear(); }
    /// Regenerates every marked object (with a wall its anchored openings) under the document
    /// lock, layers unlocked and notifications suppressed; the set is kept.
    void redrawChanged();
    /// The redraw of both engines: each object opened for write and its graphics marked changed.
    static void redrawObjects(const std::set<KvDbObjectId>& ids);

    /// The extents of an object as drawn with cutting off; false without any.
    static bool computeObjectExtents(const KvDbObject* object, KvGePoint3d& minPoint, KvGePoint3d& maxPoint);

    /// The cached objects of the class whose boxes may overlap the entry's, in ascending
    /// identifier order (the class map's order): found through a plan grid of the class.
    void overlapCandidates(const KvRxClass* cls, const JnDbRelCacheEntry& entry, std::vector<KvDbObjectId>& out) const;

private:
    /// A plan grid per class: each indexed box is listed in the cells it covers; a box that
    /// would cover too many cells is kept apart and always a candidate.
    struct PlanGrid {
        double cell = 0.0;
        std::map<std::pair<long long, long long>, std::vector<KvDbObjectId>> cells;
        std::set<KvDbObjectId> oversize;
    };
    void indexEntry(const KvRxClass* cls, const KvDbObjectId& id, const JnDbRelCacheEntry& entry, bool add);
    void rebuildClassMaps();
    void removeObjectPairs(const KvDbObjectId& id, const KvRxClass* cls, bool redrawPartners);
    ZevaIfRefurbish* refurbish();

    std::vector<JnDbRelClassPair> mClassPairs;
    std::map<KvRxClass*, EntryMap> mClassMaps;
    std::map<const KvRxClass*, PlanGrid> mGrids;
    std::set<KvDbObjectId> mRedrawSet;
};

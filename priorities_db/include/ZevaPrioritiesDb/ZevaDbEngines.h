#pragma once
/// \file The module's two engine objects, one of each per drawing under "QZ_DIX" of the
/// named-objects dictionary: the relation engine (which object cuts which; key
/// "ZINTARELX_REL_ENGINE") and the elevation engine (slab tops under roofs; key
/// "ZINTARELX_ELEV_ENGINE"). Both file only their framework version and rebuild their content
/// when the drawing's relations are registered; each runs a 500 ms window timer.
#include <memory>
#include <set>
#include <vector>

#include "ZevaPrioritiesDb/JnDbElevationCache.h"
#include "ZevaPrioritiesDb/JnDbRelCache.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "qelbase/QelDbGeo.h"

class QzProgressMeter;

/// What the two engines share: the attachment to a drawing, the filing and the timer.
class KvDbAuditInfo;

class ZEVA_PRIORITIESDB_API ZevaDbEngineBase : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(ZevaDbEngineBase);
    static constexpr short kVersion = 80;
    ZevaDbEngineBase();
    ~ZevaDbEngineBase() override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return kVersion; }
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    /// The host's audit: an engine holds nothing an audit could check beyond it.
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);

    /// The sub-dictionary of the named-objects dictionary that holds the engines.
    static const wchar_t* dictionaryKey() { return L"QZ_DIX"; }
    /// Drops every class relation (the engine is open for write).
    virtual void dropAllRelations() = 0;

protected:
    /// Makes sure "QZ_DIX" holds an engine under `key`: an engine filed directly in the
    /// named-objects dictionary moves there, else a new one made by `make` is filed. 15 without
    /// a drawing, 26 when "QZ_DIX" holds one already (nothing changes).
    static Korv::ErrorStatus attachEngine(KvDbDatabase* db, const wchar_t* key, KvRxClass* cls,
                                          ZevaDbEngineBase* (*make)());
    /// Opens the engine for write, drops its relations, erases it. 15 when the drawing has none.
    static Korv::ErrorStatus detachEngine(KvDbDatabase* db, const wchar_t* key, KvRxClass* cls);
    /// The engine under `key` of "QZ_DIX" opened in `mode` and of class `cls`; null otherwise.
    static ZevaDbEngineBase* getEngine(KvDbDatabase* db, const wchar_t* key, KvRxClass* cls, KvDb::OpenMode mode);
};

class ZEVA_PRIORITIESDB_API ZevaDbRelManager : public ZevaDbEngineBase {
public:
    ZP_DECLARE_MEMBERS(ZevaDbRelManager);
    static const wchar_t* key() { return L"ZINTARELX_REL_ENGINE"; }
    ZevaDbRelManager();
    ~ZevaDbRelManager() override;
    const wchar_t* displayName() const { return L"Zeva RelEngine"; }

    [[nodiscard]] static Korv::ErrorStatus attach(KvDbDatabase* db);
    [[nodiscard]] static Korv::ErrorStatus detach(KvDbDatabase* db);
    /// The drawing's engine (null: the working drawing) open in `mode`; the caller closes it.
    static ZevaDbRelManager* get(KvDbDatabase* db, KvDb::OpenMode mode);
    static void startTimer();
    static void stopTimer();
    static bool isTimerRunning();

    // ---- priorities and umbrella flags (stored in "ZintarelXData" at the priority location) ----
    /// The object's style for walls, members, mass elements, slabs, stairs and roof slabs (exact
    /// classes), else the object itself.
    static KvDbObjectId priorityLocation(const KvDbObject* object);
    /// The priority at the priority location (lower cuts higher, 65535 none); 65535 for a null or
    /// unopenable object, 0 when the location does not open.
    static unsigned short objPriority(const KvDbObject* object);
    static unsigned short objPriority(const KvDbObjectId& id);
    /// Writes the priority at the priority location unless it reads so already (so a default is
    /// never stored): 123 without the document lock, 100 when the object itself holds the value
    /// and cannot be written, else the location's open or write status.
    [[nodiscard]] static Korv::ErrorStatus setObjPriority(KvDbObject* object, unsigned short priority);
    [[nodiscard]] static Korv::ErrorStatus setObjPriority(const KvDbObjectId& id, unsigned short priority);
    /// Only a stored 1 is on; without a value the class default (roofs and roof-slab styles on).
    static bool hasUmbrella(const KvDbObject* object);
    static bool hasUmbrella(const KvDbObjectId& id);
    /// As setObjPriority; 15 for a null object.
    [[nodiscard]] static Korv::ErrorStatus setHasUmbrella(KvDbObject* object, bool umbrella);
    [[nodiscard]] static Korv::ErrorStatus setHasUmbrella(const KvDbObjectId& id, bool umbrella);
    /// The style class of an object class that keeps its priority on its style; null otherwise.
    static KvRxClass* getStyleOf(const KvRxClass* cls);

    /// The objects that cut the object (lower priority number, related class, overlapping box),
    /// each with its umbrella flag when `flags` is given; empty while cutting is off. The object
    /// form also keeps a dormer's walls from being cut by the roof that carries the dormer.
    void getEntitiesThatCutMe(const KvDbObjectId& id, KvDbObjectIdArray& ids, std::vector<bool>* flags);
    void getEntitiesThatCutMe(const QelDbGeo* geo, KvDbObjectIdArray& ids, std::vector<bool>* flags);

    // ---- message queue ----
    /// Queues the object once, in ascending identifier order.
    void markModified(const KvDbObjectId& id);
    Korv::Int64 messageCount() const { return static_cast<Korv::Int64>(mMessageQueue.size()); }
    const std::vector<KvDbObjectId>& messageQueue() const { return mMessageQueue; }
    void resetModified() { mMessageQueue.clear(); }
    /// A changed object: queued (a style queues the objects that keep their priority on it) and,
    /// outside a command, processed at once or at the last selected object's message.
    void message(const KvDbObject* object);
    /// Re-caches every queued object with undo recording off, redraws what changed and empties
    /// the queue; with `progress` the registered meter runs from 0 to 100.
    void processMessages(bool progress);
    static void registerProgressMeter(QzProgressMeter* meter);
    static QzProgressMeter* unregisterProgressMeter();

    // ---- class relations ----
    /// A new class pair of the cache (false when known); its classes and their styles are watched
    /// for client 1.
    bool registerClassRelation(KvRxClass* a, KvRxClass* b);
    bool unregisterClassRelation(KvRxClass* a, KvRxClass* b);
    void unregisterAllRelations();
    void dropAllRelations() override { unregisterAllRelations(); }
    /// Watched classes of the working drawing's engine for client 1 (relation engine), 2 (planes
    /// module) or 3 (elevation engine); a class watched by any client is reported once by the
    /// drawing's relation graph.
    static void registerClassRelation(KvRxClass* cls, int client);
    static void unRegisterClassRelation(KvRxClass* cls, int client);
    const std::vector<KvRxClass*>& watchedClasses(int client) const;
    /// This engine's watch lists (the static forms work on the working drawing's engine).
    void watch(KvRxClass* cls, int client);
    void unwatch(KvRxClass* cls, int client);

    // ---- cutting switch: a stack whose bottom entry (on) stays ----
    void pushCutting(bool cutting) { mCuttingStack.push_back(cutting); }
    void popCutting() {
        if (mCuttingStack.size() > 1) mCuttingStack.pop_back();
    }
    bool isCutting() const { return mCuttingStack.back(); }

    // ---- caches ----
    JnDbRelCache& cache() { return *mCache; }
    void cacheAll();
    void clearCache() { mCache->clearEntries(); }
    bool getCachedExtents(const KvDbObjectId& id, KvGePoint3d& minPoint, KvGePoint3d& maxPoint) {
        return mCache->getCachedExtents(id, minPoint, maxPoint);
    }
    bool getCachedLiftedBody(const KvDbObjectId& id, Volumod::Body*& body) {
        return mCache->getCachedLiftedBody(id, body);
    }
    void refurbModified(const KvDbObject* object, int classification) {
        mCache->refurbModified(object, classification);
    }

    /// The relation graph's report of a watched class's object (the framework's message hook).
    static void onWatchMessage(const KvDbObject* changed, int event, int instance, int& result);
    /// The timer's work: unless a tick is running already, no drawing is current or a command
    /// is active, the working drawing's queue is processed with progress.
    static void onTimerTick();

private:
    std::unique_ptr<JnDbRelCache> mCache;
    std::vector<KvDbObjectId> mMessageQueue;
    std::vector<bool> mCuttingStack{true};
    std::vector<KvRxClass*> mClients[3];
};

class ZEVA_PRIORITIESDB_API ZevaDbElevManager : public ZevaDbEngineBase, public JnDbElevationCache::Owner {
public:
    ZP_DECLARE_MEMBERS(ZevaDbElevManager);
    static const wchar_t* key() { return L"ZINTARELX_ELEV_ENGINE"; }
    ZevaDbElevManager();
    ~ZevaDbElevManager() override;

    [[nodiscard]] static Korv::ErrorStatus attach(KvDbDatabase* db);
    [[nodiscard]] static Korv::ErrorStatus detach(KvDbDatabase* db);
    static ZevaDbElevManager* get(KvDbDatabase* db, KvDb::OpenMode mode);
    static void startTimer();
    static void stopTimer();
    static bool isTimerRunning();

    JnDbElevationCache& cache() { return *mCache; }
    /// A new relation (true) gets its record maps.
    /// A new relation (true) gets its record maps; its classes and their styles are watched for
    /// client 3 through the relation engine.
    bool registerClassRelation(KvRxClass* a, KvRxClass* b);
    bool unregisterClassRelation(KvRxClass* a, KvRxClass* b);
    void unregisterAllRelations();
    static KvRxClass* getStyleOf(const KvRxClass* cls);
    void dropAllRelations() override { unregisterAllRelations(); }
    /// Fills the cache from the whole drawing.
    void cacheAll() { mCache->cacheAllObjects(*this); }
    bool getClosestSlabTopElevation(const KvDbObjectId& id, double& elevation) {
        return mCache->closestSlabTopElevationOfId(id, elevation);
    }
    bool getClosestSlabTopElevation(const KvDbObject* object, double& elevation) {
        return mCache->closestSlabTopElevation(object, elevation);
    }
    /// Queues the object for its record update once.
    void markModified(const KvDbObjectId& id) { mModified.insert(id); }
    const std::set<KvDbObjectId>& modifiedIds() const { return mModified; }
    void resetModified() { mModified.clear(); }
    /// A changed roof-like object or slab (not in a block definition; a mass element only as a
    /// composite roof) is queued and, outside a command, processed at once or at the last
    /// selected object's message.
    void message(const KvDbObject* object);
    /// Re-caches the queued objects with undo recording off and redraws the roofs marked.
    void processMessages();
    /// The timer's work (never re-entered, never during a command).
    static void onTimerTick();
    /// The plan contour of a roof (its largest ring), slab or roof slab (first outline ring) or
    /// mass element (its downward faces united), counter-clockwise in world coordinates.
    static void getBaseContour(const QelDbGeo* object, QelGeProfile& profile);
    /// Whether the object counts for the engine: exactly a roof, roof slab, slab or a mass
    /// element that forms a composite roof.
    static bool takesPart(const KvDbObject* object);

    // JnDbElevationCache::Owner: re-caches one object and pairs it anew; a gone object leaves
    // with its pairs, its former roof partners redrawn.
    void updateRecord(const KvDbObjectId& id) override;
    /// Regenerates the roofs under the document lock, notifications suppressed, layers unlocked.
    void redrawRoofs(const std::set<KvDbObjectId>& roofs) override;

private:
    std::unique_ptr<JnDbElevationCache> mCache;
    std::set<KvDbObjectId> mModified;
};

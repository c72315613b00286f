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
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "qelbase/QelDbGeo.h"

/// What the two engines share: the attachment to a drawing, the filing and the timer.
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

    [[nodiscard]] static Korv::ErrorStatus attach(KvDbDatabase* db);
    [[nodiscard]] static Korv::ErrorStatus detach(KvDbDatabase* db);
    /// The drawing's engine (null: the working drawing) open in `mode`; the caller closes it.
    static ZevaDbRelManager* get(KvDbDatabase* db, KvDb::OpenMode mode);
    static void startTimer();
    static void stopTimer();
    static bool isTimerRunning();

    /// Saves the cutting switch and sets it; popCutting restores the saved one (nothing for an
    /// empty stack).
    void pushCutting(bool cutting);
    void popCutting();
    bool isCutting() const { return mCutting; }

    /// The class relations of the objects that cut each other.
    bool registerClassRelation(KvRxClass* a, KvRxClass* b);
    const std::vector<JnDbClassRelation>& relations() const { return mRelations; }
    void dropAllRelations() override { mRelations.clear(); }

private:
    std::vector<JnDbClassRelation> mRelations;
    std::vector<bool> mCuttingStack;
    bool mCutting = true;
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
    bool registerClassRelation(KvRxClass* a, KvRxClass* b) { return mCache->addRelation(a, b); }
    bool unregisterClassRelation(KvRxClass* a, KvRxClass* b) { return mCache->removeRelation(a, b); }
    void unregisterAllRelations() { mCache->removeAllRelations(); }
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

    // JnDbElevationCache::Owner: the record of a single object is worked out by the update that
    // follows the object notifications; until that exists an object keeps the record it has.
    void updateRecord(const KvDbObjectId& id) override;
    /// Opens each roof for write and marks its graphics modified.
    void redrawRoofs(const std::set<KvDbObjectId>& roofs) override;

private:
    std::unique_ptr<JnDbElevationCache> mCache;
    std::set<KvDbObjectId> mModified;
};

#pragma once
/// \file The object-material cache of tender work: per drawing object its display name,
/// whether it is an entity, its component plies and the materials assigned to it through
/// its work-position property sets, found by object identifier and material key.
#include <vector>

#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnFastList.h"

/// One material of a cached object, ordered by its material key.
class ZEVA_GAEBDB_API JnDbDataCacheMaterial : public JnFastListNode<JnDbDataCacheMaterial> {
public:
    JnDbDataCacheMaterial() = default;
    JnDbExtCatalogData mData;
    KvDbObjectId mPropertySetId; ///< the property set the material was read from; null when none
    bool operator==(const JnDbDataCacheMaterial& o) const { return mData.getMatId() == o.mData.getMatId(); }
    bool operator<(const JnDbDataCacheMaterial& o) const { return mData.getMatId() < o.mData.getMatId(); }
    bool operator>(const JnDbDataCacheMaterial& o) const { return mData.getMatId() > o.mData.getMatId(); }
    JnFastKey fastKey() const { return mData.getMatId().fastKey(); }
};

/// One cached drawing object, ordered by its identifier.
class ZEVA_GAEBDB_API JnDbDataCacheObject : public JnFastListNode<JnDbDataCacheObject> {
public:
    explicit JnDbDataCacheObject(const KvDbObjectId& id = KvDbObjectId());
    JnDbDataCacheObject(const JnDbDataCacheObject&) = delete;
    JnDbDataCacheObject& operator=(const JnDbDataCacheObject&) = delete;

    /// Reads the object's kind, name (while name reading is on), plies and materials.
    void init();
    /// False (and `out` = the cached entry) when a material of that key is cached already.
    bool addMaterial(const JnDbExtCatalogData& data, const KvDbObjectId& propertySetId,
                     JnDbDataCacheMaterial** out = nullptr);
    /// The cached material of that key or null; without a find and with `out`, the fresh
    /// entry made for the look-up is handed over (the caller inserts or frees it).
    JnDbDataCacheMaterial* getMaterial(const JnDbMatId& materialId, JnDbDataCacheMaterial** out = nullptr);

    /// Takes the material of that key out of the entry and frees it; false when there is none.
    bool removeMaterial(const JnDbMatId& materialId);

    const CString& getName() const { return mName; }
    void setName(const wchar_t* name) {
        if (name) mName = name;
    }
    const KvDbObjectId& getId() const { return mId; }
    void setId(const KvDbObjectId& id) { mId = id; }
    const JnDbDataPlies& getPlies() const { return mPlies; }
    void setPlies(const JnDbDataPlies& plies) { mPlies = plies; }
    bool getIsEntity() const { return mIsEntity; }
    bool getHasPlies() const { return mHasPlies; }
    const JnFastList<JnDbDataCacheMaterial>& materials() const { return mMaterials; }
    /// The object's work-position sets that could not be read: their materials are missing.
    const std::vector<JnDbPropertySetManager::UnreadableSet>& unreadableSets() const { return mUnreadable; }
    static void setGetName(bool on) { mbGetName = on; }
    static bool getGetName() { return mbGetName; }

    bool operator==(const JnDbDataCacheObject& o) const { return mId == o.mId; }
    bool operator<(const JnDbDataCacheObject& o) const { return mId < o.mId; }
    bool operator>(const JnDbDataCacheObject& o) const { return o.mId < mId; }

private:
    static bool mbGetName;
    CString mName;
    KvDbObjectId mId;
    JnDbDataPlies mPlies;
    JnFastList<JnDbDataCacheMaterial> mMaterials{true, 0};
    std::vector<JnDbPropertySetManager::UnreadableSet> mUnreadable;
    bool mIsEntity = false;
    bool mHasPlies = false;
};

class ZEVA_GAEBDB_API JnDbDataCacheObjects : public JnDbData {
public:
    JnDbDataCacheObjects() = default;
    JnDbDataCacheObjects(const JnDbDataCacheObjects&) = delete;
    JnDbDataCacheObjects& operator=(const JnDbDataCacheObjects&) = delete;
    ~JnDbDataCacheObjects() { clear(); }

    /// The cached entry of the object, made and read on first request; null for a null id.
    JnDbDataCacheObject* getObject(const KvDbObjectId& id);
    void clear() { mObjects.clear(); }
    const JnFastList<JnDbDataCacheObject>& objects() const { return mObjects; }
    /// The work-position sets of the cached objects that could not be read, in the cache's order.
    std::vector<JnDbPropertySetManager::UnreadableSet> unreadableSets() const;

private:
    JnFastList<JnDbDataCacheObject> mObjects{true, 0};
};

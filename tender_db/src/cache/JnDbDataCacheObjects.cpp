/// \file The object-material cache.
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvbase/format.h"
#include "kvdb/KvDbObject.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"

bool JnDbDataCacheObject::mbGetName = false;

namespace {

// The record that groups objects of one kind for numbering: the style, else the class.
struct StyleKey {
    KvDbObjectId style;
    KvRxClass* cls = nullptr;
    bool found = false;
    bool operator==(const StyleKey& o) const { return style.isNull() ? cls == o.cls : style == o.style; }
};

StyleKey styleKeyOf(const KvDbObjectId& id) {
    StyleKey key;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return key;
    key.found = true;
    if (auto* geo = QelDbGeo::cast(object)) key.style = geo->styleId();
    if (key.style.isNull()) key.cls = object->isA();
    object->close();
    return key;
}

} // namespace

JnDbDataCacheObject::JnDbDataCacheObject(const KvDbObjectId& id) : mId(id) {}

void JnDbDataCacheObject::init() {
    KvRxClass* cls = QzDbUtils::getClass(mId, false);
    if (cls == nullptr) return;
    mIsEntity = !cls->isDerivedFrom(QelDbObject::desc());
    int kind = -1;
    if (mIsEntity) {
        kind = QzDbDefinesManager::instance().objectFromKvDbObject(mId, true);
        if (mbGetName) {
            const wchar_t* base = JnDbExtCatalogsManager::getWorkWithEntityName(kind);
            const StyleKey own = styleKeyOf(mId);
            int number = 1;
            JnDbObjectDatas* list = nullptr;
            if (QzDbObjectIdManager::instance().getObjectIds(kind, list) == Korv::eOk && list != nullptr) {
                for (int i = 0; i < list->QelStrObjIdList::length(); ++i) {
                    const KvDbObjectId& other = list->idAt(i);
                    if (other.isNull() || !other.isValid() || other.isErased()) continue;
                    if (other == mId) break;
                    const StyleKey key = styleKeyOf(other);
                    if (key.found && key == own) ++number;
                }
            }
            mName = kv::format(L"%s %d", base ? base : L"", number).c_str();
        }
    } else {
        std::wstring record;
        if (mbGetName && QelDict::recordName(mId, record) == Korv::eOk) mName = record.c_str();
        kind = JnDbExtCatalogsManager::getWorkWithEntityFromStyleClass(cls);
    }
    mHasPlies = kind >= 0 && JnDbExtCatalogsManager::getWorkWithEntityHasPlyes(kind);
    if (mHasPlies) (void)mPlies.initPlies(mId);
    // The materials are the object's work positions, read from its property sets.
    JnDbExtCatalogDataGroup positions;
    KvDbObjectIdArray sets;
    mUnreadable.clear();
    // Every work position it can read is appended; a set it cannot read is kept in the list for the
    // runs to name, and its status (the first such set's) says no more than that list.
    (void)JnDbPropertySetManager::instance().getPropertySetDataFromObject(mId, positions, sets, &mUnreadable);
    for (INT_PTR i = 0; i < positions.getChilds().GetSize() && i < sets.length(); ++i)
        // False only for a material already cached: the first set that carries it stays its source.
        (void)addMaterial(positions.getChilds()[i], sets[static_cast<int>(i)]);
}

JnDbDataCacheMaterial* JnDbDataCacheObject::getMaterial(const JnDbMatId& materialId, JnDbDataCacheMaterial** out) {
    auto* fresh = new JnDbDataCacheMaterial;
    fresh->mData.setMatId(materialId);
    JnDbDataCacheMaterial* found = mMaterials.find(*fresh);
    if (found != nullptr || out == nullptr) delete fresh;
    else *out = fresh;
    return found;
}

bool JnDbDataCacheObject::addMaterial(const JnDbExtCatalogData& data, const KvDbObjectId& propertySetId,
                                      JnDbDataCacheMaterial** out) {
    JnDbDataCacheMaterial* fresh = nullptr;
    if (JnDbDataCacheMaterial* found = getMaterial(data.getMatId(), &fresh)) {
        if (out) *out = found;
        return false;
    }
    fresh->mData = data;
    fresh->mPropertySetId = propertySetId;
    mMaterials.insert(fresh);
    if (out) *out = fresh;
    return true;
}

bool JnDbDataCacheObject::removeMaterial(const JnDbMatId& materialId) {
    JnDbDataCacheMaterial* found = getMaterial(materialId);
    if (found == nullptr || !mMaterials.remove(found)) return false;
    delete found;
    return true;
}

JnDbDataCacheObject* JnDbDataCacheObjects::getObject(const KvDbObjectId& id) {
    if (id.isNull()) return nullptr;
    auto* fresh = new JnDbDataCacheObject(id);
    if (JnDbDataCacheObject* found = mObjects.find(*fresh)) {
        delete fresh;
        return found;
    }
    mObjects.insert(fresh);
    fresh->init();
    return fresh;
}

std::vector<JnDbPropertySetManager::UnreadableSet> JnDbDataCacheObjects::unreadableSets() const {
    std::vector<JnDbPropertySetManager::UnreadableSet> out;
    for (const JnDbDataCacheObject* o = mObjects.first(); o != nullptr; o = o->next())
        out.insert(out.end(), o->unreadableSets().begin(), o->unreadableSets().end());
    return out;
}

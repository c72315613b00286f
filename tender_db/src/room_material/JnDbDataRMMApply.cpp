/// \file Room mode: giving catalogue materials to the selected sub-areas of the
/// room-material model, and writing each sub-area's materials onto the object that
/// carries it as work-position property sets, with the object-material cache in step.
#include <set>
#include <string>

#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnDbSelectionDataComponent.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObject.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "../selection_tree/TreeApplyRules.h"

namespace {

using RmmSt = JnDbExtCatalogDataStatus;

bool rmmHas(const JnDbExtCatalogData& m, int bit) { return m.getStatus().isModified(bit); }

bool inWorkingDrawing(const KvDbObjectId& id) {
    return !id.isNull() && id.database() == kvdbHostApplicationServices()->workingDatabase();
}

template <class List>
Korv::ErrorStatus assignAll(List& children, const QzArray<JnDbExtCatalogData>& materials,
                            JnDbMatToEquivalentMatsPairs& pairs) {
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) es = children[i].assign(materials, pairs);
    return es;
}

} // namespace

// ---- assigning ----

Korv::ErrorStatus JnDbDataRMM::assign(QzArray<JnDbExtCatalogData>& materials, JnDbMatToEquivalentMatsPairs& pairs) {
    for (INT_PTR i = 0; i < materials.GetSize(); ++i) {
        JnDbMatId key = materials[i].getMatId();
        key.setApplySrc(JnDbMatId::kRoom);
        materials[i].setMatId(key);
    }
    return assignAll(children, materials, pairs);
}

Korv::ErrorStatus JnDbDataRMMRoomDescription::assign(const QzArray<JnDbExtCatalogData>& materials,
                                                     JnDbMatToEquivalentMatsPairs& pairs) {
    const Korv::ErrorStatus es = assignAll(children, materials, pairs);
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbDataRMMRoom::assign(const QzArray<JnDbExtCatalogData>& materials,
                                          JnDbMatToEquivalentMatsPairs& pairs) {
    mContextMaterialId.setRoomId(mId);
    const Korv::ErrorStatus es = assignAll(children, materials, pairs);
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbDataRMMQuantityType::assign(const QzArray<JnDbExtCatalogData>& materials,
                                                  JnDbMatToEquivalentMatsPairs& pairs) {
    JnDbDataRMMRoom::mContextMaterialId.setRoomQntType(mRoomQuantityType);
    const Korv::ErrorStatus es = assignAll(children, materials, pairs);
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbDataRMMObjectType::assign(const QzArray<JnDbExtCatalogData>& materials,
                                                JnDbMatToEquivalentMatsPairs& pairs) {
    const Korv::ErrorStatus es = assignAll(children, materials, pairs);
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbDataRMMStyle::assign(const QzArray<JnDbExtCatalogData>& materials,
                                           JnDbMatToEquivalentMatsPairs& pairs) {
    // The style entry comes first and receives the new materials; the objects after it
    // receive the style entry's material of the same code instead.
    QzArray<JnDbExtCatalogData*> styleMaterials;
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR o = 0; o < children.GetSize(); ++o) {
        JnDbDataRMMObject& object = children[o];
        es = object.assign(materials, pairs, styleMaterials);
        if (styleMaterials.GetSize() > 0 || object.getType() != JnDbSelectionDataObject::kStyleEntry) continue;
        styleMaterials.SetSize(materials.GetSize());
        for (INT_PTR i = 0; i < materials.GetSize(); ++i) {
            styleMaterials[i] = nullptr;
            for (INT_PTR s = 0; s < object.children.GetSize() && styleMaterials[i] == nullptr; ++s) {
                QzArray<JnDbExtCatalogData>& held = object.children[s].materialArray;
                for (INT_PTR m = 0; m < held.GetSize(); ++m)
                    if (held[m].getCode() == materials[i].getCode()) {
                        styleMaterials[i] = &held[m];
                        break;
                    }
            }
        }
    }
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbDataRMMObject::assign(const QzArray<JnDbExtCatalogData>& materials,
                                            JnDbMatToEquivalentMatsPairs& pairs,
                                            const QzArray<JnDbExtCatalogData*>& styleMaterials) {
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i].getStatus().isModified(RmmSt::kSelected))
            es = children[i].assign(materials, pairs, styleMaterials);
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbDataRMMSubArea::assign(const QzArray<JnDbExtCatalogData>& materials,
                                             JnDbMatToEquivalentMatsPairs& pairs,
                                             const QzArray<JnDbExtCatalogData*>& styleMaterials) {
    JnDbDataRMMRoom::mContextMaterialId.setAutomatic(mAutomatic);
    JnDbDataRMMRoom::mContextMaterialId.setQntId(mSubAreaId);
    const Korv::ErrorStatus es =
        JnDbSelectionDataComponent::assign(materialArray, materials, pairs, styleMaterials, -1);
    mStatus.setNoneModified();
    return es;
}

// ---- writing to the drawing ----

Korv::ErrorStatus JnDbDataRMM::apply(CString* failedObject) { return zg::tree::applyAll(children, failedObject); }
Korv::ErrorStatus JnDbDataRMMRoomDescription::apply(CString* failedObject) {
    return zg::tree::applyAll(children, failedObject);
}
Korv::ErrorStatus JnDbDataRMMQuantityType::apply(CString* failedObject) {
    return zg::tree::applyAll(children, failedObject);
}
Korv::ErrorStatus JnDbDataRMMObjectType::apply(CString* failedObject) {
    return zg::tree::applyAll(children, failedObject);
}
Korv::ErrorStatus JnDbDataRMMStyle::apply(CString* failedObject) { return zg::tree::applyAll(children, failedObject); }

Korv::ErrorStatus JnDbDataRMMRoom::apply(CString* failedObject) {
    if (!inWorkingDrawing(mId)) return Korv::eOk;
    return zg::tree::applyAll(children, failedObject);
}

Korv::ErrorStatus JnDbDataRMMObject::apply(CString* failedObject) {
    if (!inWorkingDrawing(mId)) return Korv::eOk;
    Korv::ErrorStatus result = Korv::eOk;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) zg::tree::keepFirst(result, children[i].apply(mType));
    return zg::tree::nameFailure(result, getName(), failedObject);
}

Korv::ErrorStatus JnDbDataRMMSubArea::apply(int type) {
    if (!inWorkingDrawing(mId)) return Korv::eOk;
    JnDbDataCacheObject* stored = JnDbExtCatalogsManager::instance().objects().getObject(mId);
    if (stored == nullptr) return Korv::eNothingThere;

    // Gathering: one working material per key; a later one of the same key passes its
    // added or removed mark on.
    JnDbDataCacheObject work(mId);
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i) {
        const JnDbExtCatalogData& m = materialArray[i];
        JnDbDataCacheMaterial* held = nullptr;
        if (work.addMaterial(m, KvDbObjectId(), &held)) continue;
        if (rmmHas(m, RmmSt::kApplied)) held->mData.getStatus().setModified(RmmSt::kApplied, true);
        else if (rmmHas(m, RmmSt::kRemove)) held->mData.getStatus().setModified(RmmSt::kRemove, true);
    }

    JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
    const bool forStyles = type == JnDbSelectionDataObject::kStyleEntry;
    Korv::ErrorStatus result = Korv::eOk;
    std::set<const JnDbDataCacheMaterial*> failed;
    for (JnDbDataCacheMaterial* e = const_cast<JnDbDataCacheMaterial*>(work.materials().first()); e != nullptr;
         e = e->next()) {
        JnDbExtCatalogData& data = e->mData;
        JnDbDataCacheMaterial* s = stored->getMaterial(data.getMatId());
        if (s != nullptr && s->mData == data) continue;
        if (rmmHas(data, RmmSt::kRemove)) {
            if (s != nullptr) {
                const Korv::ErrorStatus es = zg::tree::eraseSet(s->mPropertySetId);
                zg::tree::keepFirst(result, es);
                if (es != Korv::eOk) {
                    failed.insert(e); // still on the object: the tree keeps the mark
                    continue;
                }
                stored->removeMaterial(data.getMatId());
                s = nullptr;
            }
        }
        if (!rmmHas(data, RmmSt::kApplied) && !rmmHas(data, RmmSt::kBit16)) continue;
        if (s != nullptr && rmmHas(data, RmmSt::kBit16) && s->mData.getName() != data.getName() &&
            s->mData.getInternalCode() == data.getInternalCode()) {
            CString oldName, newName;
            if (JnDbPropertySetManager::getValidMaterialDefinitionName(s->mData, oldName, forStyles) == Korv::eOk &&
                JnDbPropertySetManager::getValidMaterialDefinitionName(data, newName, forStyles) == Korv::eOk)
                (void)sets.renamePropertySetDefinition(oldName, newName, s->mData, data, forStyles, s->mPropertySetId);
        }
        KvDbObjectId setId;
        const bool wasAdded = rmmHas(data, RmmSt::kApplied);
        data.getStatus().setModified(RmmSt::kApplied, false);
        const Korv::ErrorStatus es = sets.setPropertySetDefinitionOnObject(mId, data, setId);
        zg::tree::keepFirst(result, es);
        if (es != Korv::eOk) {
            // Not stored: the cache stays as the drawing is and the tree keeps the marks.
            data.getStatus().setModified(RmmSt::kApplied, wasAdded);
            failed.insert(e);
            continue;
        }
        if (s != nullptr) {
            s->mData = data;
            if (!setId.isNull()) s->mPropertySetId = setId;
        } else {
            stored->addMaterial(data, setId);
        }
    }

    // Tidying: written materials lose their marks, removed ones leave the list.
    for (INT_PTR i = materialArray.GetSize() - 1; i >= 0; --i) {
        JnDbExtCatalogData& m = materialArray[i];
        const JnDbDataCacheMaterial* e = work.getMaterial(m.getMatId());
        if (e == nullptr || failed.count(e) != 0) continue;
        if (rmmHas(m, RmmSt::kApplied)) m.getStatus().setNoneModified();
        else if (rmmHas(m, RmmSt::kRemove)) materialArray.RemoveAt(i);
    }
    return result;
}

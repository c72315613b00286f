/// \file Writing the materials of a selection tree to the drawing as work-position
/// property sets, with the object-material cache kept in step.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"

#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "TreeApplyRules.h"

#include <set>

namespace {

using zg::tree::applyAll;
using zg::tree::eraseSet;
using zg::tree::keepFirst;
using St = JnDbExtCatalogDataStatus;

bool hasBit(const JnDbExtCatalogData& m, int bit) { return m.getStatus().isModified(bit); }

/// A key's identity for the set of materials whose write failed.
std::wstring keyText(const JnDbMatId& key) {
    CString text;
    text.Format(L"%d|%s|%d", key.getApplySrc(), key.getCode().GetString(), key.getObjectType());
    return text.GetString();
}

} // namespace

Korv::ErrorStatus JnDbSelectionDataObject::apply(CString* failedObject) {
    if (mId.database() != kvdbHostApplicationServices()->workingDatabase()) return Korv::eOk;
    JnDbDataCacheObject* stored = JnDbExtCatalogsManager::instance().objects().getObject(mId);
    if (stored == nullptr) return zg::tree::nameFailure(Korv::eNothingThere, mName, failedObject);
    const bool plied = stored->getHasPlies();
    const JnDbDataPlies& table = stored->getPlies();
    const auto plyName = [&](int c) -> CString {
        if (c >= 1 && c - 1 < table.getPlyNames().GetSize()) return table.getPlyNames()[c - 1];
        return JnDbUtils::loadText(8583);
    };
    const auto plyId = [&](int c) {
        return c >= 1 && c - 1 < table.getPlyIds().GetSize() ? table.getPlyIds()[c - 1] : -1;
    };

    // Merging: one working material per key, with the plies it lies on now.
    JnDbDataCacheObject work(mId);
    for (INT_PTR c = 0; c < componentArray.GetSize(); ++c) {
        const int ply = componentArray[c].getIndex();
        QzArray<JnDbExtCatalogData>& materials = componentArray[c].materialArray;
        for (INT_PTR i = 0; i < materials.GetSize(); ++i) {
            const JnDbExtCatalogData& m = materials[i];
            JnDbDataCacheMaterial* e = nullptr;
            if (work.addMaterial(m, KvDbObjectId(), &e)) e->mData.getPlies().reset();
            JnDbDataPlies& plies = e->mData.getPlies();
            if (hasBit(m, St::kApplied)) {
                e->mData.getStatus().setModified(St::kApplied, true);
                if (plied) plies.addPly(ply - 1, plyName(ply), plyId(ply));
            } else if (hasBit(m, St::kBit16)) {
                if (plied) plies.addPly(ply - 1, plyName(ply), plyId(ply));
            } else if (hasBit(m, St::kRemove)) {
                e->mData.getStatus().setModified(St::kRemove, true);
                if (plied) plies.removePly(ply - 1);
            } else if (plied) {
                plies.addPly(ply - 1, plyName(ply), plyId(ply));
            }
        }
    }

    // Writing: each working material whose stored form differs.
    JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
    const bool forStyles = mType == kStyleEntry;
    Korv::ErrorStatus result = Korv::eOk;
    std::set<std::wstring> failed;
    for (JnDbDataCacheMaterial* e = const_cast<JnDbDataCacheMaterial*>(work.materials().first()); e != nullptr;
         e = e->next()) {
        JnDbExtCatalogData& data = e->mData;
        JnDbDataCacheMaterial* s = stored->getMaterial(data.getMatId());
        if (s != nullptr && s->mData == data) continue;
        bool update = false;
        KvDbObjectId setId;
        Korv::ErrorStatus es = Korv::eOk;
        if (hasBit(data, St::kRemove)) {
            if (plied && data.getPlies().getPlies().GetSize() > 0) {
                es = sets.setPropertySetDefinitionOnObject(mId, data, setId);
                update = es == Korv::eOk;
            } else {
                CString name;
                es = JnDbPropertySetManager::getValidMaterialDefinitionName(data, name, forStyles);
                if (s != nullptr) {
                    es = eraseSet(s->mPropertySetId);
                    if (es == Korv::eOk) stored->removeMaterial(data.getMatId());
                }
                s = nullptr;
            }
        }
        if (hasBit(data, St::kApplied) || hasBit(data, St::kBit16)) {
            if (s != nullptr && hasBit(data, St::kBit16) && s->mData.getName() != data.getName() &&
                s->mData.getInternalCode() == data.getInternalCode()) {
                CString oldName, newName;
                if (JnDbPropertySetManager::getValidMaterialDefinitionName(s->mData, oldName, forStyles) == Korv::eOk &&
                    JnDbPropertySetManager::getValidMaterialDefinitionName(data, newName, forStyles) == Korv::eOk)
                    (void)sets.renamePropertySetDefinition(oldName, newName, s->mData, data, forStyles,
                                                           s->mPropertySetId);
            }
            es = sets.setPropertySetDefinitionOnObject(mId, data, setId);
            if (es == Korv::eOk) {
                data.getStatus().setModified(St::kApplied, false);
                update = true;
            }
        }
        keepFirst(result, es);
        if (es != Korv::eOk) {
            // Not stored: the tree keeps the material's bits and the cache stays as the drawing is.
            failed.insert(keyText(data.getMatId()));
            continue;
        }
        if (!update) continue;
        if (s != nullptr) {
            s->mData = data;
            if (!setId.isNull()) s->mPropertySetId = setId;
        } else {
            stored->addMaterial(data, setId);
        }
    }

    // Tidying the tree: written materials lose their bits, removed ones leave it.
    for (INT_PTR c = 0; c < componentArray.GetSize(); ++c) {
        const int ply = componentArray[c].getIndex();
        QzArray<JnDbExtCatalogData>& materials = componentArray[c].materialArray;
        for (INT_PTR i = materials.GetSize() - 1; i >= 0; --i) {
            JnDbExtCatalogData& m = materials[i];
            if (failed.count(keyText(m.getMatId())) != 0) continue;
            const JnDbDataCacheMaterial* e = work.getMaterial(m.getMatId());
            const bool onPly = e != nullptr && e->mData.getPlies().getPlies().contains(ply);
            if (hasBit(m, St::kApplied)) {
                if (!(plied && !onPly)) m.getStatus().setNoneModified();
            } else if (!hasBit(m, St::kSelected) && hasBit(m, St::kRemove)) {
                if (plied && onPly) continue;
                const JnDbMatId key = m.getMatId();
                materials.RemoveAt(i);
                if (JnDbDataCacheMaterial* s = stored->getMaterial(key))
                    s->mData.getStatus().setModified(St::kRemove, false);
            }
        }
    }
    return zg::tree::nameFailure(result, mName, failedObject);
}

Korv::ErrorStatus JnDbSelectionDataStyle::apply(CString* failedObject) { return applyAll(objectArray, failedObject); }
Korv::ErrorStatus JnDbSelectionDataObjectType::apply(CString* failedObject) {
    return applyAll(styleArray, failedObject);
}
Korv::ErrorStatus JnDbSelectionData_::apply(CString* failedObject) { return applyAll(objectTypeArray, failedObject); }

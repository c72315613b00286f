/// \file Keeping assigned materials current: the positions that can replace them (on their
/// style entry or in the cached outside-materials catalogue), and their component plies
/// following the styles of walls, slabs and roof slabs.
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"

namespace {

using Pairs = JnDbMatToEquivalentMatsPairs;

/// Whether a material under an entry of this type can be replaced: style entries only
/// when overridden at the style, object entries only when overridden at the object.
bool qualifies(const JnDbExtCatalogData& material, int entryType) {
    const int state = material.getState();
    if (entryType == JnDbSelectionDataObject::kStyleEntry) return state == 3 || state == 5;
    if (entryType == JnDbSelectionDataObject::kObjectEntry) return state == 4 || state == 6;
    return true;
}

/// First the pairs with several equivalents, then one, then none, each to the front.
void mergeInto(Pairs& pairs, Pairs& none, Pairs& one, Pairs& several) {
    for (Pairs* group : {&several, &one, &none})
        for (JnDbMatToEquivalentMatsPair& pair : *group) pairs.push_front(pair);
}

template <class StyleEntry>
void equivalents(const JnDbExtMaterialStyleManager& manager, JnDbExtCatalogData& material, int entryType,
                 const QzArray<StyleEntry>& styleEntry, bool useStyleEntry, Pairs& none, Pairs& one, Pairs& several) {
    if (!qualifies(material, entryType)) return;
    QzArray<JnDbExtCatalogData*> found;
    if (useStyleEntry) {
        for (INT_PTR i = 0; i < styleEntry.GetSize() && found.GetSize() == 0; ++i) {
            const auto& materials = styleEntry[i].materialArray;
            for (INT_PTR m = 0; m < materials.GetSize(); ++m) {
                if (materials[m].getMatId() == material.getMatId()) {
                    found.Add(const_cast<JnDbExtCatalogData*>(&materials[m]));
                    break;
                }
            }
        }
    }
    if (found.GetSize() == 0) manager.updateExternalMaterialFromCatalog(material, found);
    Pairs& into = found.GetSize() == 0 ? none : found.GetSize() == 1 ? one : several;
    into.push_back(JnDbMatToEquivalentMatsPair{&material, found});
}

/// A path of child positions from the node up to the top level: the element for `level`
/// (0 the top) when it exists and fits `count` children; -1 otherwise.
int step(const QzArray<int>& path, int level, INT_PTR count) {
    const INT_PTR at = path.GetSize() - 1 - level;
    if (at < 0) return -2; // the path ends above this level: every child
    const int index = path[at];
    return index >= 0 && index < count ? index : -1;
}

/// Visits the children a path step selects: all of them below the path's end, the one it
/// names, none for a position outside the list.
template <class List, class F>
void eachSelected(const QzArray<int>& path, int level, List& list, F&& visit) {
    const int index = step(path, level, list.GetSize());
    if (index == -1) return; // does not fit the tree: skipped
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (index == -2 || index == i) visit(list[i], i);
}

/// Rewrites the material's property set on the object, or erases it when no ply is left.
void rewriteOrErase(JnDbDataCacheObject& entry, JnDbDataCacheMaterial& m) {
    JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
    if (m.mData.getPlies().getPlies().GetSize() > 0) {
        KvDbObjectId setId;
        if (sets.setPropertySetDefinitionOnObject(entry.getId(), m.mData, setId) == Korv::eOk && !setId.isNull())
            m.mPropertySetId = setId;
        return;
    }
    if (sets.erasePropertySet(m.mPropertySetId) == Korv::eOk) return;
    KvDbObject* set = nullptr;
    if (kvdbOpenObject(set, m.mPropertySetId, KvDb::kForWrite) == Korv::eOk) {
        (void)set->erase();
        set->close();
    }
}

/// Brings the plies of the entry's materials in line with `plies` (room-mode materials too
/// unless `buildingPartsOnly`), rewriting or erasing what changed.
void followPlies(JnDbDataCacheObject& entry, const JnDbDataPlies& plies, bool buildingPartsOnly) {
    for (JnDbDataCacheMaterial* m = entry.materials().first(); m != nullptr; m = m->next()) {
        if (buildingPartsOnly && m->mData.getMatId().getApplySrc() == JnDbMatId::kRoom) continue;
        bool changed = false;
        JnDbDataPlies own = m->mData.getPlies();
        (void)own.sincronize(plies, changed);
        if (!changed) continue;
        m->mData.setPlies(own);
        rewriteOrErase(entry, *m);
    }
}

} // namespace

// ---- equivalents ----

void JnDbExtMaterialStyleManager::updateExternalMaterials(JnDbExtCatalogData& material, int entryType,
                                                          const QzArray<JnDbDataRMMSubArea>& styleEntry,
                                                          bool useStyleEntry, Pairs& none, Pairs& one, Pairs& several) {
    equivalents(*this, material, entryType, styleEntry, useStyleEntry, none, one, several);
}

void JnDbExtMaterialStyleManager::updateExternalMaterials(JnDbExtCatalogData& material, int entryType,
                                                          const QzArray<JnDbSelectionDataComponent>& styleEntry,
                                                          bool useStyleEntry, Pairs& none, Pairs& one, Pairs& several) {
    equivalents(*this, material, entryType, styleEntry, useStyleEntry, none, one, several);
}

void JnDbExtMaterialStyleManager::updateExternalMaterialFromCatalog(const JnDbExtCatalogData& material,
                                                                    QzArray<JnDbExtCatalogData*>& found) const {
    found.RemoveAll();
    CString style = material.getWPSource();
    const int open = style.ReverseFind(L'(');
    if (open >= 0) style = style.Mid(open + 1);
    if (style.Find(L')') >= 0) style = style.Left(style.GetLength() - 1);
    for (INT_PTR i = 0; i < mCatalogCache.GetSize(); ++i) {
        const JnDbExtMaterialStyleData& cached = mCatalogCache[i];
        if (cached.getCatalogType() == material.getCatalogType() && cached.getName() == style)
            updateExternalMaterialFromGroup(material, cached.getMaterials(), found);
    }
}

void JnDbExtMaterialStyleManager::updateExternalMaterialFromGroup(const JnDbExtCatalogData& material,
                                                                  const JnDbExtCatalogDataGroup& group,
                                                                  QzArray<JnDbExtCatalogData*>& found) const {
    if (group.getType() == JnDbExtCatalogDataGroup::kGroup) {
        for (INT_PTR i = 0; i < group.getChilds().GetSize(); ++i)
            updateExternalMaterialFromGroup(material, group.getChilds()[i], found);
        return;
    }
    if (group.getType() != JnDbExtCatalogDataGroup::kPosition) return;
    const bool matches = group.getInternalCode() == material.getInternalCode() || group.getCode() == material.getCode();
    if (matches && !JnDbExtCatalogData::containsMat(group, found))
        found.Add(const_cast<JnDbExtCatalogDataGroup*>(&group));
}

void JnDbExtMaterialStyleManager::updateExternalMaterials(const QzArray<int>& path, JnDbDataRMM& model, Pairs& pairs) {
    if (path.GetSize() < 1 || path.GetSize() > 8) return;
    Pairs none, one, several;
    eachSelected(path, 0, model.children, [&](JnDbDataRMMRoomDescription& d, INT_PTR) {
        eachSelected(path, 1, d.children, [&](JnDbDataRMMRoom& r, INT_PTR) {
            eachSelected(path, 2, r.children, [&](JnDbDataRMMQuantityType& q, INT_PTR) {
                const bool roomSurface = q.getRoomQuantityType() != 4 && q.getRoomQuantityType() != 5;
                eachSelected(path, 3, q.children, [&](JnDbDataRMMObjectType& t, INT_PTR) {
                    eachSelected(path, 4, t.children, [&](JnDbDataRMMStyle& e, INT_PTR) {
                        if (e.children.GetSize() == 0) return;
                        const JnDbDataRMMObject& first = e.children[0];
                        eachSelected(path, 5, e.children, [&](JnDbDataRMMObject& o, INT_PTR) {
                            eachSelected(path, 6, o.children, [&](JnDbDataRMMSubArea& s, INT_PTR) {
                                eachSelected(path, 7, s.materialArray, [&](JnDbExtCatalogData& m, INT_PTR at) {
                                    const bool useStyle =
                                        roomSurface && o.getType() == JnDbSelectionDataObject::kObjectEntry &&
                                        first.getType() == JnDbSelectionDataObject::kStyleEntry && at == 0;
                                    updateExternalMaterials(m, o.getType(), first.children, useStyle, none, one,
                                                            several);
                                });
                            });
                        });
                    });
                });
            });
        });
    });
    mergeInto(pairs, none, one, several);
}

void JnDbExtMaterialStyleManager::updateExternalMaterials(const QzArray<int>& path, JnDbSelectionDataObjectType& kind,
                                                          Pairs& pairs) {
    if (path.GetSize() < 1 || path.GetSize() > 4) return;
    Pairs none, one, several;
    eachSelected(path, 0, kind.styleArray, [&](JnDbSelectionDataStyle& e, INT_PTR) {
        if (e.objectArray.GetSize() == 0) return;
        const JnDbSelectionDataObject& first = e.objectArray[0];
        eachSelected(path, 1, e.objectArray, [&](JnDbSelectionDataObject& o, INT_PTR) {
            const bool useStyle = o.getType() == JnDbSelectionDataObject::kObjectEntry &&
                                  first.getType() == JnDbSelectionDataObject::kStyleEntry;
            eachSelected(path, 2, o.componentArray, [&](JnDbSelectionDataComponent& c, INT_PTR) {
                eachSelected(path, 3, c.materialArray, [&](JnDbExtCatalogData& m, INT_PTR) {
                    updateExternalMaterials(m, o.getType(), first.componentArray, useStyle, none, one, several);
                });
            });
        });
    });
    mergeInto(pairs, none, one, several);
}

// ---- material plies ----

Korv::ErrorStatus JnDbExtMaterialStyleManager::updateEntitiesMaterialPlies(bool second) {
    KvDbObjectIdArray& list = second ? mSecond : mFirst;
    const KvDbObjectIdArray queued = list;
    list.removeAll();
    Korv::ErrorStatus result = Korv::eOk;
    for (int i = 0; i < queued.length(); ++i) {
        if (queued[i].isNull() || queued[i].isErased()) continue;
        JnDbObjectData style;
        result = QzDbObjectIdManager::instance().getStyleId(queued[i], style);
        if (result == Korv::eOk && style.styleKind == 0) result = updateEntityMaterialPlies(queued[i], style.styleId);
    }
    return result;
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::updateEntityMaterialPlies(const KvDbObjectId& objectId,
                                                                         const KvDbObjectId& styleId) {
    (void)JnDbPropertySetManager::instance().initMaterialDefinitionCache(false);
    JnDbDataPlies plies;
    (void)plies.initPlies(styleId);
    JnDbDataCacheObjects fresh;
    JnDbDataCacheObject* style = fresh.getObject(styleId);
    JnDbDataCacheObject* object = fresh.getObject(objectId);
    if (style == nullptr || object == nullptr) return Korv::eNothingThere;
    followPlies(*object, plies, true);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::updateEntitiesMaterialPlies(const KvDbObjectId& styleId,
                                                                           const JnDbDataPlies& plies,
                                                                           const QzArray<int>&) {
    KvRxClass* styleClass = QzDbUtils::getClass(styleId, false);
    KvRxClass* objectClass = styleClass == QelDbWallStyle::desc()       ? QelDbWall::desc()
                             : styleClass == QelDbSlabStyle::desc()     ? QelDbSlab::desc()
                             : styleClass == QelDbRoofSlabStyle::desc() ? QelDbRoofSlab::desc()
                                                                        : nullptr;
    KvDbObjectIdArray ids;
    QzDbCacheManager::instance().getObjectsOfType(objectClass, true, false, false, false, false, ids);
    (void)JnDbPropertySetManager::instance().initMaterialDefinitionCache(false);
    JnDbDataCacheObjects fresh;
    JnDbDataCacheObject* style = fresh.getObject(styleId);
    if (style == nullptr) return Korv::eNothingThere;
    followPlies(*style, plies, false);
    for (int i = 0; i < ids.length(); ++i) {
        JnDbObjectData data;
        if (QzDbObjectIdManager::instance().getStyleId(ids[i], data) != Korv::eOk || data.styleKind != 0 ||
            data.styleId != styleId)
            continue;
        if (JnDbDataCacheObject* entry = fresh.getObject(ids[i])) followPlies(*entry, plies, false);
    }
    return Korv::eOk;
}

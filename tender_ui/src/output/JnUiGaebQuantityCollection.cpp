/// \file Quantity collection and grouping: the quantities of the areas service, the
/// ranges that decide what is written, the merging of equal building parts and the
/// room walls cut at the room's height value.
#include <cmath>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiDlgGaebSettings.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "output/GaebSelectionRules.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntGroupBuckets.h"
#include "kvrx/KvRxDictionary.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelDict.h"

namespace {

constexpr unsigned kTenderCalculationName = 5326;
constexpr unsigned int kWallRowExcluded = 0x400;


KvRxClass* recordClassNamed(const wchar_t* name) {
    KvRxDictionary* classes = kvrxClassDictionary();
    return classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(name)) : nullptr;
}

// The record of `name` in the dictionary `key` of records of `className` in the working
// drawing; null when the class, the dictionary or the record is missing.
KvDbObjectId dictionaryRecord(const wchar_t* key, const wchar_t* className, const CString& name) {
    KvRxClass* recordClass = recordClassNamed(className);
    if (recordClass == nullptr || name.IsEmpty()) return KvDbObjectId();
    QelDict dict(key, recordClass);
    if (!dict.isUsable()) return KvDbObjectId();
    return dict.getAt(name.GetString());
}

// Two quantity records describe the same building part; two missing records count as
// equal, a missing and a present one as different.
bool sameQuantities(const QzQuantitiesData* a, const QzQuantitiesData* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->isEqual(b);
}

void appendEntries(QzQuantitiesData* target, const QzQuantitiesData* source) {
    if (target == nullptr || source == nullptr) return;
    target->mainIds.Append(source->mainIds);
}

// Every material of `later`'s object is also on `earlier`'s object under the same key.
bool materialsContained(JnDbDataCacheObject* later, JnDbDataCacheObject* earlier) {
    if (later == nullptr) return true;
    for (JnDbDataCacheMaterial* m = later->materials().first(); m != nullptr; m = m->next()) {
        JnDbDataCacheMaterial* other = earlier != nullptr ? earlier->getMaterial(m->mData.getMatId()) : nullptr;
        if (other == nullptr || !(*other == *m)) return false;
    }
    return true;
}

bool sameBuildingPart(const QzQntEntityData& later, const QzQntEntityData& earlier) {
    if (later.type() != earlier.type()) return false;
    const QzArray<QzQntSubAreaData>& a = later.subAreaArray();
    const QzArray<QzQntSubAreaData>& b = earlier.subAreaArray();
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(a[i] == b[i])) return false;
    return a.GetSize() != 0 || sameQuantities(later.quantities(), earlier.quantities());
}

// Merges the parts `later` (in their order) into `earlier`: their identifiers follow its own,
// their descriptions its description, each after ", ". The description and the sub-areas are
// set once for all of them, so that a group of many parts is not copied once per part.
void mergeInto(QzQntEntityData& earlier, const std::vector<const QzQntEntityData*>& later) {
    if (later.empty()) return;
    std::wstring description(earlier.description().GetString());
    bool withSubAreas = false;
    for (const QzQntEntityData* part : later) {
        appendEntries(earlier.quantities(), part->quantities());
        description += L", ";
        description += part->description().GetString();
        withSubAreas = withSubAreas || part->subAreaArray().GetSize() != 0;
    }
    earlier.setDescription(CString(description.c_str()));
    if (!withSubAreas) return;
    QzArray<QzQntSubAreaData> subAreas = earlier.subAreaArray();
    for (const QzQntEntityData* part : later)
        for (INT_PTR i = 0; i < subAreas.GetSize() && i < part->subAreaArray().GetSize(); ++i)
            appendEntries(subAreas[i].quantities(), part->subAreaArray()[i].quantities());
    earlier.setSubAreaArray(subAreas);
}

// Stores a copy of the record's quantities with the description `text`.
template <class Record>
void describeQuantities(QzQntEntityData& entity, const Record& record, const CString& text) {
    Record copy(record);
    copy.description = text;
    entity.setQuantities(&copy);
}

double notBelowZero(double value) { return value < 0.0 ? 0.0 : value; }

} // namespace

int JnUiGaebOutputManager::collectBuildingPartQuantities(QzArray<QzQntEntityData>& records) {
    ZevaIfAreas* areas = queryIfAreas();
    if (areas == nullptr) return 2;
    QzProgressBar meter;
    return static_cast<int>(areas->collectBpQuantities(records, zeva::gaebui::text(kTenderCalculationName), &meter));
}

int JnUiGaebOutputManager::collectRoomQuantities(JnDbQntRoomCalculationData& rooms) {
    ZevaIfAreas* areas = queryIfAreas();
    if (areas == nullptr) return 2;
    QzProgressBar meter;
    return static_cast<int>(areas->collectRoomQuantities(rooms, zeva::gaebui::text(kTenderCalculationName), &meter));
}

void JnUiGaebOutputManager::getRoomRangeFlags(const KvDbObjectId& rangeId, unsigned short& flags) {
    ZevaIfAreas* areas = queryIfAreas();
    flags = 0;
    if (areas == nullptr || !areas->getRoomRangeType(rangeId, flags)) flags = 0x1F;
}

KvDbObjectId JnUiGaebOutputManager::getBuildPartsRangeId(bool automatic) {
    ZevaIfAreas* areas = queryIfAreas();
    if (automatic) {
        const KvDbObjectId record = dictionaryRecord(L"QZ_QUANTITIES_BP_CALCULATION", L"ZevaDbQntBpCalculation",
                                                     zeva::gaebui::text(kTenderCalculationName));
        if (record.isNull() || areas == nullptr) return KvDbObjectId();
        return areas->getCalculationRangeId(record);
    }
    // The range chooser of the open building-part page, in the active window or, while
    // the settings dialog is active, in the window below it.
    CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
    if (active != nullptr && dynamic_cast<JnUiDlgGaebSettings*>(active) != nullptr) active = active->GetParent();
    auto* composite = dynamic_cast<QzUiCompositeProperty*>(active);
    if (composite == nullptr) return KvDbObjectId();
    QzUiAbstractProperty* page = composite->getProperty(1004);
    QzUiCompositeProperty* pageComposite = page != nullptr ? page->getComposite() : nullptr;
    auto* chooser =
        pageComposite != nullptr ? dynamic_cast<QzUiCatalogGroup*>(pageComposite->getProperty(1097)) : nullptr;
    if (chooser == nullptr) return KvDbObjectId();
    return dictionaryRecord(L"QZ_QUANTITIES_BUILD_PARTS_RANGE", L"ZevaDbBuildPartsRange", chooser->getSelectedName());
}

void JnUiGaebOutputManager::getBuildPartsRangeFlags(const KvDbObjectId& rangeId, QzArray<unsigned int>& flags1,
                                                    QzArray<unsigned int>& flags2) {
    ZevaIfAreas* areas = queryIfAreas();
    flags1.RemoveAll();
    flags2.RemoveAll();
    if (areas != nullptr && areas->getBuildPartsRange(rangeId, flags1, flags2)) return;
    flags1.RemoveAll();
    flags2.RemoveAll();
    // Every quantity of every kind, except the one wall quantity of bit 0x400.
    for (int row = 0; row < kOptionRows; ++row) {
        flags1.Add(0xFFFFFFFFu);
        flags2.Add(0xFFFFFFFFu);
    }
    flags1[0] &= ~kWallRowExcluded;
    flags2[0] &= ~kWallRowExcluded;
}

void JnUiGaebOutputManager::collectEntityMaterials(QzArray<QzQntEntityData>& records) {
    JnDbDataCacheObjects& cache = JnDbExtCatalogsManager::instance().objects();
    QzArray<QzQntEntityData> groups;
    QzArray<JnDbDataCacheObject*> groupObjects;
    // Each part is compared only with the groups that can be the same part, first found
    // first; merging adds identifiers and descriptions, which no comparison looks at.
    QzQntGroupBuckets buckets;
    std::vector<std::vector<const QzQntEntityData*>> mergedInto;
    auto keyOf = [](const QzQntEntityData& entity) {
        QzQntGroupBuckets::Key key = QzQntGroupBuckets::keyOf(entity.subAreaArray(), entity.quantities());
        key.hash ^= static_cast<std::size_t>(entity.type()) * 0x9e3779b97f4a7c15ull;
        return key;
    };
    for (INT_PTR e = 0; e < records.GetSize(); ++e) {
        const QzQntEntityData& entity = records[e];
        JnDbDataCacheObject* object = cache.getObject(entity.entityId().getId());
        const QzQntGroupBuckets::Key key = keyOf(entity);
        bool merged = false;
        for (int g : buckets.candidates(key)) {
            if (!sameBuildingPart(entity, groups[g]) || !materialsContained(object, groupObjects[g])) continue;
            mergedInto[static_cast<size_t>(g)].push_back(&entity);
            merged = true;
            break;
        }
        if (merged) continue;
        buckets.add(key, static_cast<int>(groups.GetSize()));
        groups.Add(entity);
        groupObjects.Add(object);
        mergedInto.emplace_back();
    }
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) mergeInto(groups[g], mergedInto[static_cast<size_t>(g)]);

    // Each group is described, or dropped, in one pass; the kept ones move on in their order.
    records.RemoveAll();
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        QzQntEntityData& entity = groups[i];
        bool keep = true;
        const QzQuantitiesData* quantities = entity.quantities();
        switch (entity.type()) {
        case QzQntEntityType::kRoof:
            if (const auto* roof = dynamic_cast<const QzQntRoofData*>(quantities))
                describeQuantities(entity, *roof, getRoofSubTypeText(roof->shape));
            break;
        case QzQntEntityType::kOpening:
            if (const auto* opening = dynamic_cast<const QzQntOpeningData*>(quantities))
                describeQuantities(entity, *opening,
                                   opening->shape == 13 ? opening->profileName : getOpeningShapeText(opening->shape));
            break;
        case QzQntEntityType::k2dElement:
            if (quantities != nullptr) {
                QzQuantitiesData* copy = nullptr;
                quantities->clone(copy);
                if (copy != nullptr) {
                    copy->description = getEntityClassText(entity.entityId().getId());
                    entity.setQuantities(copy);
                    delete copy;
                }
            }
            break;
        case QzQntEntityType::kBlock:
            if (zeva::gaebui::filterOutBlock(entity.description())) {
                keep = false;
                break;
            }
            if (entity.quantities() != nullptr) entity.quantities()->description = entity.description();
            break;
        case QzQntEntityType::kMassGroup:
        case QzQntEntityType::kVirtualBoundary: keep = false; break;
        default: break;
        }
        if (keep) records.Add(std::move(entity));
    }
}

void JnUiGaebOutputManager::collectRoomMaterials(JnDbQntRoomCalculationData& rooms) {
    ZevaIfAreas* areas = queryIfAreas();
    for (int i = 0; i < static_cast<int>(rooms.rooms().GetSize()); ++i) {
        for (INT_PTR j = 0; j < rooms.rooms()[i].faces.GetSize();) {
            const QzQntRoomData& room = rooms.rooms()[i];
            const QzQntSubEntityData& face = room.faces[j];
            if (face.type() == QzQntEntityType::kVirtualBoundary) {
                QzQntRoomData copy = room;
                copy.faces.RemoveAt(j);
                rooms.setRoomAt(i, copy);
                continue;
            }
            const double h = room.reduction;
            if (std::fabs(h) > 1e-12 && face.roomObjType() == zeva::kRoomWalls && face.subAreaArray().GetSize() > 0 &&
                areas != nullptr) {
                QzQntRoomData copy = room;
                double area = 0.0;
                if (areas->getWallAreaBelowHeight(copy.faces[j], h, area) == Korv::eOk) {
                    QzQntSubEntityData& cut = copy.faces[j];
                    // Heights and areas lowered past the wall's foot stay at zero.
                    if (auto* wall = dynamic_cast<QzQntWallData*>(cut.quantities())) {
                        wall->height = notBelowZero(wall->height - h);
                        wall->area = notBelowZero(area);
                    }
                    QzArray<QzQntSubAreaData> subAreas = cut.subAreaArray();
                    if (auto* filling = dynamic_cast<QzQntFilingData*>(subAreas[0].quantities())) {
                        filling->height = notBelowZero(filling->height - h);
                        filling->area = filling->height * filling->width;
                        cut.setSubAreaArray(subAreas);
                    }
                    rooms.setRoomAt(i, copy);
                }
            }
            ++j;
        }
    }
}

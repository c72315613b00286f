/// \file The user-interface services of the tender plug-in.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaGaebExportUi/ZevaIfUiGaeDbUiInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <memory>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPageRMM.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"

namespace {

bool inObjectList(int kind) {
    // The list is stable for the module's life.
    static const std::list<int>* kinds = QzDbDefinesManager::instance().objectList(QzDbDefinesManager::kBuildingParts);
    return kinds != nullptr && std::find(kinds->begin(), kinds->end(), kind) != kinds->end();
}

int dialogMode() { return JnUiGaebDialogManager::instance()->getMode(); }

// The number of components of the object's wall or slab style; 0 for other styles.
int styleComponents(const KvDbObjectId& styleId) {
    KvDbObject* style = nullptr;
    if (styleId.isNull() || kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return 0;
    int count = 0;
    if (const auto* wall = QelDbWallStyle::cast(style)) count = static_cast<int>(wall->wallComponents().size());
    else if (const auto* slab = QelDbSlabStyle::cast(style)) count = static_cast<int>(slab->slabComponents().size());
    style->close();
    return count;
}

KvDbObjectId objectStyle(const KvDbObjectId& id) {
    JnDbObjectData data;
    if (QzDbObjectIdManager::instance().getStyleId(id, data) != Korv::eOk || data.styleKind != 0) return KvDbObjectId();
    return data.styleId;
}

CString formatted(const wchar_t* format, double value) {
    wchar_t buffer[512];
    std::swprintf(buffer, 512, format, value);
    return CString(buffer);
}

bool inWorkingDrawing(const KvDbObjectId& id) {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services != nullptr && id.database() == services->workingDatabase();
}

template <class Kind>
bool objectOf(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool is = object->isKindOf(Kind::desc());
    object->close();
    return is;
}

// Keeps the entries (and their names) whose material key, with the entry's own code, is `key`.
void keepMatching(JnDbExtCatalogDataGroup& group, QzArray<CString>& names, JnDbMatId key) {
    QzArray<JnDbExtCatalogDataGroup>& entries = group.getChilds();
    for (INT_PTR i = entries.GetSize() - 1; i >= 0; --i) {
        key.setCode(entries[i].getCode().GetString());
        if (entries[i].getMatId() != key) {
            entries.RemoveAt(i);
            if (i < names.GetSize()) names.RemoveAt(i);
        }
    }
}

} // namespace

ZevaIfUiGaeDbUiInterface::~ZevaIfUiGaeDbUiInterface() = default;

void ZevaIfUiGaeDbUiInterface::runOutput() { (void)JnUiGaebOutputManager::instance()->runOutput(); }

void ZevaIfUiGaeDbUiInterface::setQuantityData(void* data) { JnUiGaebDialogManager::instance()->setData(data); }

void* ZevaIfUiGaeDbUiInterface::createAppliedMaterialsPage(unsigned short mode) {
    const short signedMode = static_cast<short>(mode);
    JnUiGaebDialogManager::instance()->setMode(signedMode);
    if (signedMode == JnUiGaebDialogManager::kBuildingParts)
        return static_cast<QzUiPropertyPage*>(new JnUiGaebAppliedMaterialsPage(L"ZevaGaebExportUi", 10005, 10014));
    if (signedMode == JnUiGaebDialogManager::kRooms)
        return static_cast<QzUiPropertyPage*>(new JnUiGaebAppliedMaterialsPageRMM(L"ZevaGaebExportUi", 10007, 10015));
    return nullptr;
}

Korv::ErrorStatus ZevaIfUiGaeDbUiInterface::getMaterialQuantities(QzQuantitiesData* record, short kind, int index,
                                                                  QzArray<double>& quantities, QzArray<double>& costs) {
    if (dialogMode() != JnUiGaebDialogManager::kBuildingParts) return Korv::eBadInput;
    quantities.RemoveAll();
    costs.RemoveAll();
    if (record == nullptr || index < 0 || index >= static_cast<int>(record->propertySets.GetSize()))
        return Korv::eBadInput;
    const int objectKind = QzDbDefinesManager::instance().objectFromKvDbObject(record->objectId, true);
    if (!inObjectList(objectKind)) return Korv::eBadInput;
    const KvDbObjectId style = objectStyle(record->objectId);
    JnDbMatId key;
    key.setApplySrc(JnDbMatId::kObjectSelection);
    key.setObjectType(objectKind);

    JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
    const CString& setName = record->propertySets[index].name;
    JnDbExtCatalogData data;
    // An object without that set leaves `data` empty: its key does not match below, which answers the failure.
    (void)sets.getPropertySetDataNamedFromObject(record->objectId, setName.GetString(), data);
    key.setCode(data.getCode().GetString());
    if (data.getMatId() != key) {
        JnDbExtCatalogDataGroup all;
        QzArray<CString> names;
        // An object without sets lists none: the style's set is read next.
        (void)sets.getPropertySetDataNamedFromObject(record->objectId, all, names);
        const QzArray<JnDbExtCatalogDataGroup>& own = all.getChilds();
        for (INT_PTR i = own.GetSize() - 1; i >= 0; --i)
            if (own[i].getMatId().getObjectType() == objectKind &&
                own[i].getMatId().getApplySrc() == JnDbMatId::kObjectSelection)
                return Korv::eBadInput; // assigned to the part itself, but under another name
        // A style without that set leaves `data` empty: its key does not match below, which answers the failure.
        (void)sets.getPropertySetDataNamedFromObject(style, setName.GetString(), data);
    }
    key.setCode(data.getCode().GetString());
    if (data.getMatId() != key) return Korv::eBadInput;

    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    auto quantityFor = [&](int ply) {
        return data.getFormula().IsEmpty()
                   ? data.getQuantity()
                   : output->computeMaterialQuantity(&data, record, zq::entityTypeOfFiled(kind), ply);
    };
    if (kind == 1 || kind == 4 || kind == 21) {
        const QzArray<int>& plies = data.getPlies().getPlies();
        if (plies.GetSize() == 0) return Korv::eBadInput;
        int plyCount = plies[plies.GetSize() - 1] + 1;
        if (const int components = styleComponents(style); components > 0) plyCount = components + 1;
        spreadOverPlies(plies, plyCount, data.getPrice(), quantityFor, quantities, costs);
        return Korv::eOk;
    }
    const double q = quantityFor(-1);
    quantities.Add(q);
    costs.Add(data.getPrice() * q);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfUiGaeDbUiInterface::getRoomMaterialPropertySets(const QzQntRoomData* room,
                                                                        const QzQntSubEntityData* subEntity,
                                                                        const QzQntSubAreaData* subArea,
                                                                        QzArray<QzPropSetData>& records) {
    if (dialogMode() != JnUiGaebDialogManager::kRooms) return Korv::eBadInput;
    records.RemoveAll();
    if (room == nullptr || subEntity == nullptr) return Korv::eBadInput;
    const KvDbObjectId object = subArea != nullptr && !subArea->entityId().getId().isNull()
                                    ? subArea->entityId().getId()
                                    : subEntity->entityId().getId();
    if (object.isNull()) return Korv::eBadInput;
    if (!inObjectList(QzDbDefinesManager::instance().objectFromKvDbObject(object, true))) return Korv::eBadInput;
    const KvDbObjectId& roomId = room->room.getId();
    if (!object.isValid() || object.database() != roomId.database()) return Korv::eBadInput;
    if (subEntity->calculationType() == 2 && !inWorkingDrawing(subEntity->entityId().getId())) return Korv::eBadInput;
    if (subArea != nullptr && subArea->type() == 2 && !inWorkingDrawing(subArea->entityId().getId()))
        return Korv::eBadInput;
    if (subArea != nullptr && subArea->type() == 3 && !inWorkingDrawing(subEntity->entityId().getId()))
        return Korv::eBadInput;

    JnDbMatId key;
    key.setApplySrc(JnDbMatId::kRoom);
    key.setRoomId(roomId);
    key.setRoomQntType(subEntity->roomObjType());
    const QzQuantitiesData* quantities = nullptr;
    std::unique_ptr<QzQuantitiesData> clone;
    if (subArea != nullptr) {
        const QzQuantitiesData* own = subArea->quantities();
        key.setAutomatic(subArea->type() == 1);
        key.setQntId(own != nullptr ? own->intQntId : 0);
        quantities = own;
        if (subArea->type() == 1 || key.getQntId() == 0 || subArea->subtract() || !subArea->vobArea(0)) {
            const bool roofPart = subEntity->roomObjType() == zeva::kRoomCeilingSide && subArea->type() == 1 &&
                                  !subArea->subtract() && subArea->vobArea(0) &&
                                  (objectOf<QelDbRoof>(object) || objectOf<QelDbMassElem>(object));
            if (!roofPart) return Korv::eBadInput;
            key.setQntId(static_cast<unsigned>(subEntity->entityId().getId().handle().low()));
        }
    } else {
        key.setAutomatic(subEntity->calculationType() == 1);
        key.setQntId(subEntity->quantities() != nullptr ? subEntity->quantities()->intQntId : 0);
        quantities = subEntity->quantities();
        if (std::fabs(room->reduction) > 1e-12 && subEntity->roomObjType() == zeva::kRoomWalls) {
            quantities = nullptr;
            QzQntSubEntityData copy(*subEntity);
            QzQuantitiesData* cloned = nullptr;
            if (subEntity->quantities() != nullptr) subEntity->quantities()->clone(cloned);
            clone.reset(cloned);
            auto* wall = dynamic_cast<QzQntWallData*>(cloned);
            ZevaIfAreas* areas = queryIfAreas();
            double area = 0.0;
            if (wall != nullptr && areas != nullptr &&
                areas->getWallAreaBelowHeight(copy, room->reduction, area) == Korv::eOk) {
                wall->area = area;
                wall->height -= room->reduction;
                quantities = cloned;
            }
        }
    }
    if (quantities == nullptr) return Korv::eBadInput;

    JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
    JnDbExtCatalogDataGroup found;
    QzArray<CString> names;
    // An object without sets lists none: the style's sets are read next, or the answer is a failure.
    (void)sets.getPropertySetDataNamedFromObject(object, found, names);
    keepMatching(found, names, key);
    if (names.GetSize() == 0 && subArea == nullptr) {
        // A style without sets lists none, which answers the failure below.
        (void)sets.getPropertySetDataNamedFromObject(objectStyle(object), found, names);
        keepMatching(found, names, key);
    }
    if (names.GetSize() == 0) return Korv::eBadInput;

    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    const QzArray<JnDbExtCatalogDataGroup>& entries = found.getChilds();
    for (INT_PTR i = 0; i < entries.GetSize() && i < names.GetSize(); ++i) {
        JnDbExtCatalogData entry = entries[i];
        double q = entry.getQuantity();
        if (entry.getFormula().IsEmpty()) entry.setFormula(zeva::gaebui::dbText(1030).GetString());
        else q = output->computeRoomMaterialQuantity(&entry, quantities, subEntity);
        QzPropSetData record;
        record.name = names[i];
        for (int m = 0; m <= 11; ++m) {
            _variant_t value;
            Jn_String_Bool_Int_Long member;
            if (entry.getMember(m, value, member) != Korv::eOk) continue;
            CString text;
            if (m == 6 && value.vt == VT_R8) text = formatted(L"%.20f", value.dblVal);
            else if (m == 2 && (value.vt == VT_I4 || value.vt == VT_INT))
                text.Format(L"%d", static_cast<int>(value.lVal));
            else if (value.vt == VT_BSTR) text = value.bstrVal != nullptr ? value.bstrVal : L"";
            record.propNames.Add(member.mString);
            record.propValues.Add(text);
            if (m == 6) {
                record.propNames.Add(zeva::gaebui::dbText(1031));
                record.propValues.Add(formatted(L"%.20f", entry.getPrice() * q));
            }
            if (m == 8) {
                record.propNames.Add(zeva::gaebui::dbText(1025));
                record.propValues.Add(formatted(L"%.20f", q));
            }
        }
        records.Add(record);
    }
    return records.GetSize() > 0 ? Korv::eOk : Korv::eBadInput;
}

void ZevaIfUiGaeDbUiInterface::spreadOverPlies(const QzArray<int>& plies, int plyCount, double price,
                                               const std::function<double(int)>& quantity, QzArray<double>& quantities,
                                               QzArray<double>& costs) {
    for (int i = 0; i < plyCount; ++i) {
        quantities.Add(0.0);
        costs.Add(0.0);
    }
    if (plies.GetSize() == 0) return;
    if (plies[0] == 0) {
        if (plyCount <= 0) return;
        quantities[0] = quantity(-1);
        costs[0] = price * quantities[0];
        return;
    }
    for (INT_PTR i = 0; i < plies.GetSize(); ++i) {
        const int p = plies[i];
        if (p < 0 || p >= plyCount) continue;
        quantities[p] = quantity(p - 1);
        costs[p] = price * quantities[p];
    }
}

CString ZevaIfUiGaeDbUiInterface::getRoomCalculationName() {
    const JnDbQntRoomCalculationData* rooms = JnUiGaebDialogManager::instance()->getRoomData();
    return rooms != nullptr ? rooms->name() : CString();
}

Korv::ErrorStatus ZevaIfUiGaeDbUiInterface::getObjectPropertyData(const KvDbObjectId&, unsigned short, int,
                                                                  QzArray<CString>&, QzArray<CString>&) {
    return Korv::eBadInput;
}

Korv::ErrorStatus ZevaIfUiGaeDbUiInterface::getRoomPropertySetData(void*, void*, void*, void*) {
    return Korv::eBadInput;
}

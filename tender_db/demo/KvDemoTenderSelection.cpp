// Sample module of the tender database's selection engine, for the main job:
//   TENDERSELECT  stores the selection style "Wand 30" in the working drawing (its story,
//                 all its layers, walls of width 0.30) and prints the walls it selects,
//                 with their width, layer and object kind, and the drawing's styles.
//   TENDERROOMS   the room mode on the drawing's area rooms: the rooms grouped by their
//                 description, every surface of every room given one position, applied, and
//                 the room positions each bounding object carries afterwards.
#include <set>

#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelStrObjIdList.h"

namespace {

JnDbExtMatSelectionData wallsOfWidth(double width) {
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    JnDbExtMatSelectionData style;
    style.setStyleName(L"Wand 30");
    style.setDescription(L"Wände 0,30 m");
    JnDbSelectionDataObjects& criteria = style.getObjectSelection();
    engine.getAllDwgStories(criteria.getStoryArray());
    engine.getAllDwgLayers(criteria.getLayerArray());
    criteria.getRefurbishClassificationArray().setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
    JnDbSelectionDataBPProps walls;
    walls.setType(41);
    JnDbSelectionDataBPProp criterion;
    criterion.property = 5;
    criterion.propOperator = JnDbSelectionCriterion::kEqual;
    criterion.valueKind = JnDbSelectionCriterion::kKindDouble;
    criterion.setDoubleValue(width);
    walls.propArray.Add(criterion);
    criteria.getBuildPartsArray().propsArray.Add(walls);
    return style;
}

void tenderSelect() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) {
        kvutPrintf(L"No drawing.\n");
        return;
    }
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    const JnDbExtMatSelectionData style = wallsOfWidth(0.30);
    if (Korv::ErrorStatus es = engine.applyStyleData(style); es != Korv::eOk) {
        kvutPrintf(L"TENDERSELECT: the style could not be stored (%d).\n", static_cast<int>(es));
        return;
    }
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    const Korv::ErrorStatus es = engine.doSelectionByCriteria(style.getStyleName(), ids, kinds, 1);
    kvutPrintf(L"TENDERSELECT: style \"%s\" (story \"%s\", walls of width 0.30) selects %d object(s), status %d\n",
               style.getStyleName().GetString(), JnDbExtMatSelectionManager::storyText().GetString(), ids.length(),
               static_cast<int>(es));
    for (int i = 0; i < ids.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, ids[i], KvDb::kForRead) != Korv::eOk) {
            kvutPrintf(L"  object %s, kind %d\n", ids[i].handle().ascii().c_str(), kinds[i]);
            continue;
        }
        kvutPrintf(L"  wall %s: width %.3f, layer %s, kind %d\n", ids[i].handle().ascii().c_str(), wall->width(),
                   wall->layer().c_str(), kinds[i]);
        wall->close();
    }
    QelStrObjIdList styles;
    if (engine.getAllStyles(styles) == Korv::eOk)
        for (int i = 0; i < styles.length(); ++i) kvutPrintf(L"  selection style \"%s\"\n", styles.nameAt(i).c_str());
}

/// Every surface of the room, as the room's calculation found it; `visit` sees each one.
template <class Visit>
void eachSurface(JnDbDataRMMRoom& room, Visit visit) {
    for (auto& type : room.children)
        for (auto& kind : type.children)
            for (auto& style : kind.children)
                for (auto& object : style.children)
                    if (object.getType() == JnDbSelectionDataObject::kObjectEntry)
                        for (auto& place : object.children) visit(object, place);
}

void tenderRooms() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) {
        kvutPrintf(L"No drawing.\n");
        return;
    }
    QzDbObjectIdManager& objectIds = QzDbObjectIdManager::instance();
    objectIds.resetIds();
    KvDbObjectIdArray rooms;
    JnDbObjectDatas* list = nullptr;
    if (objectIds.getObjectIds(67, list) == Korv::eOk && list != nullptr)
        QzDbObjectIdManager::getObjectIds(*list, rooms);
    JnDbExtMatSelectionManager::instance().initRoomsCache(true);

    JnDbDataRMM root;
    root.setContext(0);
    root.init(rooms);
    kvutPrintf(L"TENDERROOMS: %d area room(s) in %d description(s)\n", rooms.length(),
               static_cast<int>(root.children.GetSize()));
    std::set<KvDbObjectId> bounding;
    int surfaces = 0;
    for (auto& description : root.children) {
        kvutPrintf(L"  description \"%s\": %d room(s)\n", description.getName().GetString(),
                   static_cast<int>(description.children.GetSize()));
        for (auto& room : description.children) {
            int own = 0;
            eachSurface(room, [&](JnDbDataRMMObject& object, JnDbDataRMMSubArea& place) {
                place.setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
                bounding.insert(object.getId());
                ++own;
            });
            kvutPrintf(L"    %s: %d quantity type(s), %d surface(s)\n", room.getName().GetString(),
                       static_cast<int>(room.children.GetSize()), own);
            surfaces += own;
        }
    }

    JnDbExtCatalogData plaster;
    plaster.setCatalogType(0);
    plaster.setName(L"Innenputz");
    plaster.setCode(L"023.100");
    plaster.setInternalCode(L"023.100");
    plaster.setQuantityUnit(L"m2");
    plaster.setFormula(L"AREA");
    plaster.setWPSource(L"Putz\\Innen (Raum)");
    QzArray<JnDbExtCatalogData> positions;
    positions.Add(plaster);
    JnDbMatToEquivalentMatsPairs pairs;
    const Korv::ErrorStatus assigned = root.assign(positions, pairs);
    const Korv::ErrorStatus applied = assigned == Korv::eOk ? root.apply() : assigned;
    kvutPrintf(L"TENDERROOMS: position %s on %d surface(s), apply status %d\n", plaster.getCode().GetString(), surfaces,
               static_cast<int>(applied));

    // What the drawing carries now, read afresh from the objects' property sets.
    JnDbDataCacheObjects cache;
    for (const KvDbObjectId& id : bounding) {
        JnDbDataCacheObject* entry = cache.getObject(id);
        int count = 0;
        CString kinds;
        for (const JnDbDataCacheMaterial* m = entry ? entry->materials().first() : nullptr; m != nullptr;
             m = m->next()) {
            if (m->mData.getMatId().getApplySrc() != JnDbMatId::kRoom) continue;
            CString kind;
            kind.Format(L" %d", m->mData.getMatId().getRoomQntType());
            kinds += kind;
            ++count;
        }
        std::wstring className = L"?";
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk) {
            className = object->isA()->name();
            object->close();
        }
        kvutPrintf(L"  %s %s: %d room position(s), quantity type(s)%s\n", className.c_str(),
                   id.handle().ascii().c_str(), count, kinds.GetString());
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOTENDERSELECTION", L"TENDERSELECT", L"TENDERSELECT",
                                                    KvEd::kModal, &tenderSelect) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOTENDERSELECTION", L"TENDERROOMS", L"TENDERROOMS",
                                                    KvEd::kModal, &tenderRooms) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOTENDERSELECTION");
    }
    return KvRx::kRetOK;
}

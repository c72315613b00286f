/// \file "ZEVA_AREA_MANUAL_UPDATE" (the selected rooms, groups and floor areas
/// recalculated in selection order) and "ZEVA_AREA_HBO" (the objects that bound
/// rooms shown highlighted until the user answers).
#include <vector>

#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

// The classes whose objects can bound rooms, tested by exact class.
const std::vector<KvRxClass*>& boundaryClasses() {
    static const std::vector<KvRxClass*> classes = [] {
        std::vector<KvRxClass*> list;
        for (const wchar_t* name :
             {L"QelDbWall", L"QelDbCurtainWallLayout", L"QelDbCurtainWallUnit", L"QelDbWindowAssembly", L"QelsDbMember",
              L"ZevaDbVB", L"KvDbPolyline", L"KvDbLine", L"KvDbCircle", L"KvDbArc", L"KvDbEllipse"})
            if (KvRxClass* cls = kvrxFindKvRxClass(name)) list.push_back(cls);
        return list;
    }();
    return classes;
}

bool isBoundaryClass(const KvRxClass* cls) {
    for (const KvRxClass* c : boundaryClasses())
        if (c == cls) return true;
    return false;
}

// Opens the object for write as T and runs `update` on it; skipped when it does not open.
template <class T, class Update>
void updateObject(const KvDbObjectId& id, Update update) {
    T* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
    update(object);
    object->recordGraphicsModified(true);
    object->close();
}

} // namespace

void JnUiAreasDialogManager::highlightObject(const KvDbObjectId& id, bool on) {
    ads_name name = {0, 0};
    if (kvdbGetAdsName(name, id) != Korv::eOk) return;
    (void)kvedRedraw(name, on ? 3 : 4);
}

void JnUiAreasDialogManager::collectBoundaryObjects() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = space->entityIds();
    space->close();
    std::vector<KvDbObjectId> shown;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isErased()) continue;
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool bounds = isBoundaryClass(e->isA()) && QzGeContourEng::canBoundSpaces(e);
        e->close();
        if (!bounds) continue;
        highlightObject(ids[i], true);
        shown.push_back(ids[i]);
    }
    wchar_t answer[512] = {0};
    (void)kvedGetString(1, (L"\n" + zeva::areas::text(1062)).GetString(), answer, 512);
    for (const KvDbObjectId& id : shown) highlightObject(id, false);
}

namespace zeva::areas::cmd {

void areaManualUpdate() {
    if (!JnUiCmdAreas::editGuard()) return;
    const KvArray<KvDbObjectId> objects = selectObjects(1039, L"ZevaDbAreaRoom,ZevaDbRoomGroup,ZevaDbFloorArea");
    if (objects.isEmpty()) return;
    ZevaDbApp::updateXRefsData();
    QzGeContourEng::setDirty(true);
    QzDbCacheManager::instance().setActive(true, true);
    for (int i = 0; i < objects.length(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, objects[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* cls = object->isA();
        object->close();
        if (cls == ZevaDbAreaRoom::desc()) {
            updateObject<ZevaDbAreaRoom>(
                objects[i], [](ZevaDbAreaRoom* room) { (void)room->updateDirtyAreaRoom(false, true, false); });
        } else if (cls == ZevaDbRoomGroup::desc()) {
            updateObject<ZevaDbRoomGroup>(objects[i], [](ZevaDbRoomGroup* group) { group->updateData(); });
        } else if (cls == ZevaDbFloorArea::desc()) {
            updateObject<ZevaDbFloorArea>(objects[i], [](ZevaDbFloorArea* floor) { floor->updateData(); });
        }
    }
    QzGeContourEng::setDirty(true);
    QzDbCacheManager::instance().setActive(false, true);
}

// Without the guard: it only shows what is there.
void areaHbo() { JnUiAreasDialogManager::instance().collectBoundaryObjects(); }

} // namespace zeva::areas::cmd

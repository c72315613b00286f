// Sample commands of the main job. ROOMGROUP gathers every area room of the
// drawing into the room group "Wohnung EG" and prints its four totals and the
// living area it shows for each member. FLOORAREA creates the floor area of
// the story (gross area from the outer walls' contour, construction area from
// the walls, net area from the rooms), recalculates it and prints the totals
// with their shares of the gross floor area. AREAEVAL prints the area
// evaluation list: the groups and rooms of the drawing with their areas, and
// the rooms and groups of the drawing file named after the command (those with
// a story text), all chosen and stored in the drawing.
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelRmCString.h"
#include "qelarch/QelDbWall.h"

namespace {
KvArray<KvDbObjectId> objectsOf(KvRxClass* cls) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, false, false, ids);
    return ids;
}

bool append(KvDbEntity* e) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectId id;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return false;
    const bool ok = ms->appendKvDbEntity(id, e) == Korv::eOk;
    ms->close();
    return ok;
}
} // namespace

void kvDemoRoomGroup() {
    auto* group = new ZevaDbRoomGroup;
    group->setRoomGroupNumber(L"1");
    group->setDescription(L"Wohnung EG");
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    const KvArray<KvDbObjectId> rooms = objectsOf(ZevaDbAreaRoom::desc());
    for (int i = 0; i < rooms.length(); ++i) {
        JnDbAreaRoomGroupData::SubRoom m;
        m.roomId = rooms[i];
        m.handle = rooms[i].handle();
        m.initData(-1.0);
        members.Add(m);
    }
    group->setSubRooms(members);
    if (!append(group)) {
        delete group;
        kvutPrintf(L"ROOMGROUP: not added to the drawing.\n");
        return;
    }
    group->updateData();
    kvutPrintf(L"Room group %s %s: area %.2f, living area %.2f, unfinished area %.2f, perimeter %.2f\n",
               group->roomGroupNumber().GetString(), group->description().GetString(), group->area(),
               group->livingArea(), group->unfinishedArea(), group->perimeter());
    for (INT_PTR i = 0; i < group->subRooms().GetSize(); ++i) {
        const JnDbAreaRoomGroupData::SubRoom& m = group->subRooms()[i];
        kvutPrintf(L"  member %s %s: living area %.2f\n", m.number.GetString(), m.description.GetString(), m.area);
    }
    group->close();
}

void kvDemoFloorArea() {
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    if (walls.isEmpty()) {
        kvutPrintf(L"FLOORAREA: the drawing has no walls.\n");
        return;
    }
    JnDbAreaFloorData data;
    JnDbAreaFloorData::FloorArea gfa, cfa;
    // As the floor-area sheet names them when a user picks them: each entry on the drawing's
    // (first) story, the outline taken at a wall "Kontur_1", each wall "Wand<n>_<style>" in the
    // order picked (the form puts "BGF-" or "KGF-" in front of the name).
    std::vector<std::wstring> stories;
    // The answer only tells host stories from the stories file's; no story gives an empty one.
    (void)JnDbAreaStoryManager::instance().getStories(stories, false);
    const CString story = stories.empty() ? CString() : CString(stories.front().c_str());
    QelRmCString wallText, contourText;
    (void)wallText.loadString(L"ZevaQuantitiesDb", 8054);
    (void)contourText.loadString(L"ZevaQuantitiesDb", 8100);
    JnDbFloorPlanAreaDwgData outer;
    outer.name.Format(L"%s_1", static_cast<const wchar_t*>(contourText));
    outer.objectId = walls[0];
    outer.story = story;
    gfa.dwgData.Add(outer);
    ZevaIfWall* adapter = ZevaIfWall::instance();
    for (int i = 0; i < walls.length(); ++i) {
        JnDbFloorPlanAreaDwgData wall;
        QelRmCString style;
        KvDbEntity* entity = nullptr;
        if (adapter != nullptr && kvdbOpenObject(entity, walls[i], KvDb::kForRead) == Korv::eOk) {
            // A wall whose style cannot be read is listed without a style name.
            (void)adapter->getStyleName(entity, style);
            entity->close();
        }
        wall.name.Format(L"%s%d_%s", static_cast<const wchar_t*>(wallText), i + 1, static_cast<const wchar_t*>(style));
        wall.objectId = walls[i];
        wall.initData(kCFA);
        wall.story = story;
        cfa.dwgData.Add(wall);
    }
    JnDbAreaFloorData::FloorAreaNFA nfa;
    JnDbAreaFloorManager& manager = JnDbAreaFloorManager::instance();
    (void)manager.collectRoomData(nfa.dwgData);
    data.setGFA(gfa);
    data.setCFA(cfa);
    data.setNFA(nfa);
    ZevaDbFloorArea* floor = nullptr;
    if (manager.createFloorArea(data, floor) != Korv::eOk || floor == nullptr || !append(floor)) {
        delete floor;
        kvutPrintf(L"FLOORAREA: not created.\n");
        return;
    }
    floor->updateData();
    const bool rules2016 = ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2;
    double g = 0, c = 0, n = 0;
    if (rules2016) {
        double r = 0, s = 0;
        floor->areaGFA_2016(r, s);
        g = r + s;
        floor->areaCFA_2016(r, s);
        c = r + s;
        floor->areaNFA_2016(r, s);
        n = r + s;
    } else {
        double a = 0, b = 0, k = 0;
        floor->areaGFA(a, b, k);
        g = a + b + k;
        floor->areaCFA(a, b, k);
        c = a + b + k;
        floor->areaNFA(a, b, k);
        n = a + b + k;
    }
    kvutPrintf(L"Floor area (%d gross, %d construction, %d net entries): GFA %.2f, CFA %.2f (%.2f %%), NFA %.2f "
               L"(%.2f %%)\n",
               static_cast<int>(floor->getGFA().dwgData.GetSize()), static_cast<int>(floor->getCFA().dwgData.GetSize()),
               static_cast<int>(floor->getNFA().dwgData.GetSize()), g, c, g > 0 ? c / g * 100.0 : 0.0, n,
               g > 0 ? n / g * 100.0 : 0.0);
    floor->close();
}

void kvDemoAreaEvaluation() {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    QzArray<AreaEvalData> list;
    int groups = 0;
    const Korv::ErrorStatus es = manager.getAreaEvaluation(list, groups);
    QzArray<AreaEvalData> groupList, roomList;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) (i < groups ? groupList : roomList).Add(list[i]);
    wchar_t path[512] = {0};
    if (kvedGetString(1, L"\nDrawing file of further rooms: ", path, 512) == RTNORM && path[0] != 0) {
        const Korv::ErrorStatus added = manager.addExternalAreaEvaluation(roomList, groupList, path, L"");
        if (added != Korv::eOk)
            kvutPrintf(L"AREAEVAL: %s cannot be read (status %d).\n", path, static_cast<int>(added));
    }
    kvutPrintf(L"Area evaluation (status %d): %d groups, %d rooms\n", static_cast<int>(es),
               static_cast<int>(groupList.GetSize()), static_cast<int>(roomList.GetSize()));
    for (QzArray<AreaEvalData>* part : {&groupList, &roomList}) {
        for (INT_PTR i = 0; i < part->GetSize(); ++i) {
            AreaEvalData& e = (*part)[i];
            e.selected = true;
            e.initData(-1.0); // rooms show their living area, groups their area
            kvutPrintf(L"  %s %s %s [%s]%s: %.2f\n", part == &groupList ? L"group" : L"room", e.number.GetString(),
                       e.description.GetString(), e.level.GetString(), e.xrefName.IsEmpty() ? L"" : L" from a file",
                       e.area);
        }
    }
    if (manager.saveGroupsForAreaEval(groupList) != Korv::eOk || manager.saveRoomsForAreaEval(roomList) != Korv::eOk)
        kvutPrintf(L"AREAEVAL: the choice was not stored.\n");
}

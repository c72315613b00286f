// Sample command of the main job. VOLUMEROOM makes a volume room of height
// 2.50 from the contour of the leftmost area room of the drawing (its outline
// as a polyline in the drawing, taken by the volume-room manager and erased
// afterwards) and prints the room's volume as the manager reads it back.
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"

#include <string>

namespace {
// The outline of the leftmost room in world coordinates, its name and story; false when the
// drawing has none.
bool leftRoomOutline(QelGeProfile& outline, CString& name, std::wstring& story) {
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    double left = 0.0;
    bool found = false;
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (kvdbOpenObject(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        QelGeProfile world;
        room->getProfile(world, true);
        KvGePoint2d low, high;
        world.getExtents(low, high);
        if (world.numRings() > 0 && (!found || low.x < left)) {
            left = low.x;
            outline = world;
            name.Format(L"%s %s", room->roomNumber().GetString(), room->description().GetString());
            story = room->level();
            found = true;
        }
        room->close();
    }
    return found;
}
} // namespace

void kvDemoVolumeRoom() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    QelGeProfile outline;
    CString name;
    std::wstring story;
    if (db == nullptr || !leftRoomOutline(outline, name, story)) {
        kvutPrintf(L"VOLUMEROOM: the drawing has no area room.\n");
        return;
    }
    QzArray<KvDbPolyline*> polylines;
    QzDbGeometryUtils::convertProfileToPoly(&outline, polylines);
    KvDbObjectId contour;
    KvDbBlockTableRecord* ms = nullptr;
    if (polylines.GetSize() > 0 && kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) == Korv::eOk) {
        if (ms->appendKvDbEntity(contour, polylines[0]) == Korv::eOk) {
            polylines[0]->close();
            polylines[0] = nullptr;
        }
        ms->close();
    }
    for (INT_PTR i = 0; i < polylines.GetSize(); ++i) delete polylines[i];
    JnDbVolumeRoomData data;
    data.setDescription(name);
    data.setHeight(2.5);
    // The volume room stands on the story of the room it was made from, as the evaluations by
    // story expect.
    if (!story.empty()) data.setStory(QelRmCString(story.c_str()));
    QelDbMassGroup* group = nullptr;
    JnDbVolumeRoomManager& manager = *JnDbVolumeRoomManager::instance();
    const Korv::ErrorStatus es = manager.createVolumeRoomFromObject(data, group, contour, KvGeMatrix3d());
    // The contour polyline was only the room's outline handed over: it goes again.
    KvDbEntity* helper = nullptr;
    if (!contour.isNull() && kvdbOpenObject(helper, contour, KvDb::kForWrite) == Korv::eOk) {
        (void)helper->erase();
        helper->close();
    }
    if (es != Korv::eOk || group == nullptr) {
        kvutPrintf(L"VOLUMEROOM: not created (status %d).\n", static_cast<int>(es));
        return;
    }
    JnDbVolumeRoomData back;
    const Korv::ErrorStatus read = manager.getVolumeRoomData(group, back);
    group->close();
    const Volumod::Body body = back.body();
    const Volumod::Interval3d box = body.isNull() ? Volumod::Interval3d() : body.interval();
    if (read != Korv::eOk || body.isNull()) {
        kvutPrintf(L"VOLUMEROOM: the room reads back without a body.\n");
        return;
    }
    kvutPrintf(L"Volume room %s: %.2f x %.2f x %.2f m, volume %.3f m3\n", back.description().GetString(),
               box.upper().x - box.lower().x, box.upper().y - box.lower().y, back.height(), body.volume());
}

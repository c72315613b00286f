// Sample commands of the main job (module KvDemoRoomTakeOff): ROOMSURFACES measures the
// room-side surfaces of every area room (after the room take-off of the calculation
// service ran over them) and prints per room every room object with its kind, entity
// type, numbered name, area, height and length, its sub-areas with their VOB flags and
// piece counts, and the VOB sum. ROOMCALCRUN runs the room calculation "EG" the room-quantities
// sheet stored again (the main job does so in a second process, after saving and reopening)
// and prints its room objects and the names it kept.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {

constexpr const wchar_t* kCalculationName = L"EG";

JnDbQntRoomCalculationManager* roomManager() {
    return dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
}

// The main values of a room object's record.
void recordValues(const QzQuantitiesData* q, double& area, double& height, double& length) {
    area = height = length = 0.0;
    if (const auto* wall = dynamic_cast<const QzQntWallData*>(q)) {
        area = wall->area, height = wall->height, length = wall->length;
    } else if (const auto* slab = dynamic_cast<const QzQntSlabData*>(q)) {
        area = slab->area;
    } else if (const auto* pline = dynamic_cast<const QzQntPLineData*>(q)) {
        area = pline->area, length = pline->length;
    }
}

double subAreaValue(const QzQntSubAreaData& sub) {
    const QzQuantitiesData* q = sub.quantities();
    if (const auto* filing = dynamic_cast<const QzQntFilingData*>(q)) return filing->area;
    if (const auto* pline = dynamic_cast<const QzQntPLineData*>(q)) return pline->area;
    if (const auto* column = dynamic_cast<const QzQntColumnData*>(q))
        return dynamic_cast<const QzQntBeamData*>(q) != nullptr ? column->area : column->footingArea;
    return 0.0;
}

void printRoomObjects(const QzArray<QzQntSubEntityData>& faces) {
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        const QzQntSubEntityData& face = faces[i];
        double area = 0, height = 0, length = 0;
        recordValues(face.quantities(), area, height, length);
        kvutPrintf(L"  object %d: kind %d, type %d \"%s\", area %.4f, height %.4f, length %.4f\n", static_cast<int>(i),
                   face.roomObjType(), face.type(), face.description().GetString(), area, height, length);
        for (INT_PTR s = 0; s < face.subAreaArray().GetSize(); ++s) {
            const QzQntSubAreaData& sub = face.subAreaArray()[s];
            const INT_PTR pieces = sub.quantities() != nullptr && sub.quantities()->mainIds.GetSize() > 1
                                       ? sub.quantities()->mainIds.GetSize()
                                       : 1;
            kvutPrintf(L"    sub %d \"%s\": entity %d, %s, area %.4f, VOB %s, %d piece(s)\n", static_cast<int>(s),
                       sub.name().GetString(), sub.subEntity(), sub.subtract() ? L"subtracted" : L"added",
                       subAreaValue(sub), sub.vobAreaArray().GetSize() > 0 && sub.vobArea(0) ? L"on" : L"off",
                       static_cast<int>(pieces));
        }
        kvutPrintf(L"    VOB sum %.4f\n", area);
    }
}

// The body caches of the calculation on for a measure when they are off, and off again after it.
class BodyCaches {
public:
    explicit BodyCaches(JnDbQntRoomCalculationManager& manager)
        : mManager(manager), mSwitched(!manager.areCachesActive() && manager.activateBodyCaches() == Korv::eOk) {}
    ~BodyCaches() {
        if (mSwitched) (void)mManager.deactivateBodyCaches();
    }
    BodyCaches(const BodyCaches&) = delete;
    BodyCaches& operator=(const BodyCaches&) = delete;

private:
    JnDbQntRoomCalculationManager& mManager;
    bool mSwitched;
};

// Every area room of the drawing with its measured room objects. The rooms are measured as the
// calculation itself measures them, in one room run with the body caches on: the drawing's
// objects of each class, their bodies and their labels are found once for all rooms, not once
// per room.
bool measureRooms(JnDbQntRoomCalculationManager& manager, QzArray<QzQntRoomData>& out) {
    const BodyCaches caches(manager);
    QzArray<QzRoomQntData> rooms;
    (void)manager.calculateRooms(KvDbObjectIdArray(), rooms, CString()); // always 0; the list is the result
    if (manager.readRoomSettings() != Korv::eOk) return false;
    const JnDbQntRoomCalculationManager::RoomRun run(manager);
    for (INT_PTR r = 0; r < rooms.GetSize(); ++r) {
        QzQntRoomData room;
        room.room = QzDbObjectId(rooms[r].room, KvDbHandle(), QzArray<KvDbHandle>());
        if (manager.prepareRoomContext(room.room) != Korv::eOk) continue;
        if (manager.collectRoomSubEntities(room.room, 0xF, room.faces) != Korv::eOk) continue;
        out.Add(room);
    }
    return true;
}

void roomSurfaces() {
    JnDbQntRoomCalculationManager* manager = roomManager();
    QzArray<QzQntRoomData> rooms;
    if (manager == nullptr || kvdbHostApplicationServices()->workingDatabase() == nullptr ||
        !measureRooms(*manager, rooms)) {
        kvutPrintf(L"ROOMSURFACES: no room take-off.\n");
        return;
    }
    kvutPrintf(L"ROOMSURFACES: %d room(s)\n", static_cast<int>(rooms.GetSize()));
    for (INT_PTR r = 0; r < rooms.GetSize(); ++r) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[r].room.getId(), KvDb::kForRead) == Korv::eOk) {
            kvutPrintf(L"Room %s, %d room object(s)\n", room->roomNumber().GetString(),
                       static_cast<int>(rooms[r].faces.GetSize()));
            room->close();
        }
        printRoomObjects(rooms[r].faces);
    }
}

void runRoomCalculation() {
    JnDbQntRoomCalculationManager* manager = roomManager();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId id = db != nullptr ? ZevaDictRoomCalculation(db).getAt(kCalculationName) : KvDbObjectId();
    JnDbQntRoomCalculationData data;
    const Korv::ErrorStatus es = manager == nullptr ? Korv::eNotApplicable
                                 : id.isNull()      ? Korv::eKeyAbsent
                                                    : manager->collectRoomsOfCalculation(id, data);
    if (es != Korv::eOk) {
        kvutPrintf(L"ROOMCALCRUN: the room calculation \"%s\" did not run (%d)\n", kCalculationName,
                   static_cast<int>(es));
        return;
    }
    kvutPrintf(L"ROOMCALCRUN: \"%s\", %d room(s)\n", kCalculationName, static_cast<int>(data.rooms().GetSize()));
    for (INT_PTR r = 0; r < data.rooms().GetSize(); ++r) {
        printRoomObjects(data.rooms()[r].faces);
        for (INT_PTR f = 0; f < data.rooms()[r].faces.GetSize(); ++f)
            if (data.rooms()[r].faces[f].descriptionState() == 1)
                kvutPrintf(L"  kept name: \"%s\"\n", data.rooms()[r].faces[f].description().GetString());
    }
}

} // namespace

namespace kvdemoroomqnt {
bool registerRoomSurfaces() {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    return commands.addCommand(L"KVDEMOROOMQNT", L"ROOMSURFACES", L"ROOMSURFACES", KvEd::kModal, &roomSurfaces) ==
               Korv::eOk &&
           commands.addCommand(L"KVDEMOROOMQNT", L"ROOMCALCRUN", L"ROOMCALCRUN", KvEd::kModal, &runRoomCalculation) ==
               Korv::eOk;
}
} // namespace kvdemoroomqnt

// Sample command of the main job: ROOMTAKEOFF runs the room take-off of the calculation
// service on every area room of the drawing and prints, per room, its kinds with their
// objects (name and surface entries) and, for the walls, the length of the room's
// boundary along each of them and whether the wall bounds the room in several directions.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "qelprofile/QelGeProfile.h"

namespace {

const wchar_t* kindName(int kind) {
    switch (kind) {
    case zeva::kRoomWalls: return L"walls";
    case zeva::kRoomFloorSide: return L"floor side";
    case zeva::kRoomCeilingSide: return L"ceiling side";
    case zeva::kRoomOutline: return L"room floor";
    default: return L"furnishing";
    }
}

void printWallLength(JnDbQntRoomCalculationManager& manager, const QelGeProfile& contour, const KvDbObjectId& wallId) {
    KvDbEntity* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return;
    bool several = false;
    double area = 0.0, length = 0.0;
    const QzDbObjectId id(wallId, KvDbHandle(), QzArray<KvDbHandle>());
    const Korv::ErrorStatus es = manager.getRoomBoundaryLengthAlongObject(contour, wall, id, several, area, length);
    wall->close();
    if (es != Korv::eOk) {
        kvutPrintf(L"      boundary length: none (%d)\n", static_cast<int>(es));
        return;
    }
    kvutPrintf(L"      boundary length %.2f, several directions %s\n", length, several ? L"yes" : L"no");
}

void roomTakeOff() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) {
        kvutPrintf(L"ROOMTAKEOFF: no drawing.\n");
        return;
    }
    // The service object, or the room manager itself while the service object's class
    // does not derive from it yet.
    JnDbQntRoomCalculationStandIn own;
    auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    if (manager == nullptr) manager = &own;
    QzArray<QzRoomQntData> rooms;
    (void)manager->calculateRooms(KvDbObjectIdArray(), rooms, CString()); // always 0; the list is the result
    kvutPrintf(L"Room take-off: %d room(s)\n", static_cast<int>(rooms.GetSize()));
    for (INT_PTR r = 0; r < rooms.GetSize(); ++r) {
        const QzRoomQntData& room = rooms[r];
        kvutPrintf(L"Room %s %s\n", room.roomNumber.GetString(), room.roomDescription.GetString());
        QelGeProfile contour;
        const bool haveContour =
            manager->getRoomBoundarySegments(QzDbObjectId(room.room, KvDbHandle(), QzArray<KvDbHandle>()), &contour) ==
            Korv::eOk;
        for (INT_PTR k = 0; k < room.kinds.GetSize(); ++k) {
            const QzRoomQntTypeData& kind = room.kinds[k];
            kvutPrintf(L"  kind %d (%s): %d object(s)\n", kind.kind, kindName(kind.kind),
                       static_cast<int>(kind.objects.GetSize()));
            for (INT_PTR o = 0; o < kind.objects.GetSize(); ++o) {
                const QzRoomQntEntityData& object = kind.objects[o];
                kvutPrintf(L"    %s\n", object.name.GetString());
                for (INT_PTR s = 0; s < object.surfaces.GetSize(); ++s)
                    kvutPrintf(L"      surface \"%s\", whole object %s, number %d\n",
                               object.surfaces[s].text.GetString(), object.surfaces[s].wholeObject ? L"yes" : L"no",
                               object.surfaces[s].number);
                if (kind.kind == zeva::kRoomWalls && haveContour) printWallLength(*manager, contour, object.object);
            }
        }
    }
}

} // namespace

namespace kvdemoroomqnt {
bool registerRoomSurfaces();
}

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOROOMQNT", L"ROOMTAKEOFF", L"ROOMTAKEOFF", KvEd::kModal,
                                                    &roomTakeOff) != Korv::eOk ||
            !kvdemoroomqnt::registerRoomSurfaces())
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOROOMQNT"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}

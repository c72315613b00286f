// Which outlines a floor area hatches, component by component.
#include "ZevaFloorAreaHatches.h"

#include <memory>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelprofile/QelGeProfile.h"

namespace zq::floorhatch {
namespace {
// A full deduction takes its whole outline out of the room.
bool isFullDeduction(const JnDbAreaRoomData::SubAreaData& sub) { return sub.sign == '-' && sub.accountability == 100; }

// The placement of an object of the floor area's lists in the working drawing:
// the identity when the floor area itself lies in another drawing (it is then
// seen through a reference), else the placement of the reference the object
// is seen through (the identity for objects of the working drawing).
KvGeMatrix3d placementOf(bool floorElsewhere, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                         const QzArray<KvDbHandle>& xrefPath) {
    if (floorElsewhere) return KvGeMatrix3d::kIdentity;
    return ZevaDbApp::getMatFor(id, xrefHandle, xrefPath);
}

void planOutlines(const JnDbAreaFloorData::FloorArea& list, int component, bool floorElsewhere, const HatchSink& sink) {
    for (INT_PTR i = 0; i < list.dwgData.GetSize(); ++i) {
        const JnDbFloorPlanAreaDwgData& entry = list.dwgData[i];
        if (entry.profile == nullptr || entry.profile->isEmpty()) continue;
        QelGeProfile outline(*entry.profile);
        outline.transformBy(placementOf(floorElsewhere, entry.objectId, entry.xrefHandle, entry.xrefPath));
        sink(component, outline, KvGeMatrix3d::kIdentity);
    }
}

void planRoom(const KvDbObjectId& roomId, const KvGeMatrix3d& placement, int component, const HatchSink& sink) {
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) return;
    planRoomHatches(*room, placement, component, sink);
    room->close();
}
} // namespace

void planRoomHatches(const ZevaDbAreaRoom& room, const KvGeMatrix3d& placement, int component, const HatchSink& sink) {
    // Everything is compared in the room's own coordinates; the placement of a
    // reference applies after the room's coordinate system.
    const KvGeMatrix3d transform = placement * room.getEcs();
    QelGeProfile outline(room.profile());
    const QzArray<JnDbAreaRoomData::SubAreaData>& subs = room.subAreas();
    const KvGeTol cutTol(1e-5, 1e-6);
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        if (!isFullDeduction(subs[i]) || subs[i].profile.isEmpty()) continue;
        std::unique_ptr<QelGeProfile> cut(outline.subtract(subs[i].profile, cutTol));
        if (cut) outline = *cut;
    }
    sink(component, outline, transform);

    const KvGeTol overlapTol(1e-6, 1e-6);
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const QelGeProfile& sub = subs[i].profile;
        if (isFullDeduction(subs[i]) || sub.isEmpty()) continue;
        std::unique_ptr<QelGeProfile> common(sub.intersect(outline, overlapTol));
        const bool overlaps = common && !common->isEmpty();
        if (overlaps || outline.pointLocation(sub.startPoint(), overlapTol) == QelGeProfile::kOutside)
            sink(component, sub, transform);
    }
}

void planHatches(const ZevaDbFloorArea& floor, bool rules2016, const ComponentFilter& used, const HatchSink& sink) {
    const bool elsewhere = floor.database() != kvdbHostApplicationServices()->workingDatabase();
    if (used(kGross)) planOutlines(floor.getGFA(), kGross, elsewhere, sink);
    if (used(kConstruction)) planOutlines(floor.getCFA(), kConstruction, elsewhere, sink);

    const JnDbAreaFloorData::FloorAreaNFA& net = floor.getNFA();
    auto placementOfRoom = [&](const KvDbObjectId& roomId) {
        for (INT_PTR i = 0; i < net.dwgData.GetSize(); ++i)
            if (net.dwgData[i].roomId == roomId)
                return placementOf(elsewhere, roomId, net.dwgData[i].xrefHandle, net.dwgData[i].xrefPath);
        return KvGeMatrix3d::kIdentity;
    };
    if (used(kNet))
        for (INT_PTR i = 0; i < net.dwgData.GetSize(); ++i)
            planRoom(net.dwgData[i].roomId, placementOfRoom(net.dwgData[i].roomId), kNet, sink);

    auto planCategories = [&](const QzArray<CString>& keys, int first) {
        for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
            const int component = first + static_cast<int>(k);
            if (!used(component)) continue;
            KvArray<KvDbObjectId> rooms;
            floor.getRoomsOnCategory(keys[k], rooms);
            for (int r = 0; r < rooms.length(); ++r) planRoom(rooms[r], placementOfRoom(rooms[r]), component, sink);
        }
    };
    QzArray<CString> usageTypes;
    ZevaDbFloorArea::getStandardUsageType(usageTypes);
    planCategories(usageTypes, kUsageType);
    if (!rules2016) {
        QzArray<CString> divisions;
        ZevaDbFloorArea::getStandardNFADivision(divisions);
        planCategories(divisions, kDivision);
    }
}

} // namespace zq::floorhatch

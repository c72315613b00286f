#pragma once
/// \file A generated area evaluation for the output benchmarks: n rooms of 4 x 3 m on
/// one story of a new metre drawing, in room groups of ten, every group listed.
#include <functional>
#include <memory>
#include <vector>

#include "BenchSetup.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeRing.h"

inline QelGeProfile groupedRoomBox(double x, double y) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p :
         {KvGePoint2d(x, y), KvGePoint2d(x + 4, y), KvGePoint2d(x + 4, y + 3), KvGePoint2d(x, y + 3)})
        pts.append(p);
    QelGeProfile profile;
    need(profile.appendRing(QelGeRing(pts)));
    return profile;
}

/// The drawing is the working drawing while the object lives. `decorate` sets
/// further fields of room k before it is added.
struct GroupedRooms {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase(true, true)};
    std::vector<KvDbObjectId> rooms;
    QzArray<AreaEvalData> groups;
    explicit GroupedRooms(int n, const std::function<void(ZevaDbAreaRoom&, int)>& decorate = {}) {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        need(db->setInsunits(6));
        const int type = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite));
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        for (int k = 0; k < n; ++k) {
            auto* r = new ZevaDbAreaRoom;
            r->setProfile(groupedRoomBox((k % 50) * 5.0, (k / 50) * 4.0));
            CString number;
            number.Format(L"R%d", k);
            r->setRoomNumber(number.GetString());
            r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(type));
            need(r->setLevel(L"EG"));
            if (decorate) decorate(*r, k);
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, r));
            r->close();
            rooms.push_back(id);
            JnDbAreaRoomGroupData::SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            members.Add(m);
            if (members.GetSize() == 10 || k == n - 1) {
                auto* g = new ZevaDbRoomGroup;
                g->setSubRooms(members);
                need(g->setLevel(L"EG"));
                KvDbObjectId gid;
                need(ms->appendKvDbEntity(gid, g));
                g->close();
                AreaEvalData e;
                e.objectId = gid;
                e.handle = gid.handle();
                e.level = L"EG";
                groups.Add(e);
                members.RemoveAll();
            }
        }
        ms->close();
    }
    ~GroupedRooms() { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    GroupedRooms(const GroupedRooms&) = delete;
    GroupedRooms& operator=(const GroupedRooms&) = delete;
};

#pragma once
// Fixture of the room calculation tests: a metre drawing with the sample house (four
// walls 0.30 x 2.50 on the 10 x 8 centre lines, the floor slab under them with its top
// at 0, a hip roof on the wall tops) and the area room between the inner faces
// (9.70 x 7.70), and a room manager whose output operations do nothing.
#include <memory>
#include <string>

#include "ContourTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvmksample/SampleScene.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelbase/QelResMgr.h"

/// The room manager whose output operations output nothing.
using RoomManagerUnderTest = JnDbQntRoomCalculationStandIn;
/// The room calculation's manager, whose class operations the tests call.
using RoomCalcManager = JnDbQntRoomCalculationManager;

namespace roomtest {

inline const char* houseScene() {
    return "units metres\n"
           "wall 0 0 10 0 0.3 2.5\n"
           "wall 10 0 10 8 0.3 2.5\n"
           "wall 10 8 0 8 0.3 2.5\n"
           "wall 0 8 0 0 0.3 2.5\n"
           "slab -0.2 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n"
           "roof 2.5 30 30 30 30 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n";
}

/// The module's resource text.
inline CString moduleText(unsigned id) {
    std::wstring text;
    if (!QelResMgr::loadString(L"ZevaQuantitiesDb", id, text)) text.clear();
    return CString(text.c_str());
}

/// The faceting of the working drawing when made; `unchanged` compares it with the
/// faceting the drawing has then (a drawing without settings faces with the standard).
class FacetDeviation {
public:
    FacetDeviation() { read(mDeviation, mMaxSegments); }
    bool unchanged() const {
        double deviation = 0.0;
        short maxSegments = 0;
        read(deviation, maxSegments);
        return deviation == mDeviation && maxSegments == mMaxSegments;
    }

private:
    static void read(double& deviation, short& maxSegments) {
        (void)qelbase::facetingOf(kvdbHostApplicationServices()->workingDatabase(), deviation, maxSegments);
    }
    double mDeviation = 0.0;
    short mMaxSegments = 0;
};

/// The entry of the kind in the room's record; null when it has none.
inline const QzRoomQntTypeData* kindIn(const QzRoomQntData& room, int kind) {
    for (INT_PTR i = 0; i < room.kinds.GetSize(); ++i)
        if (room.kinds[i].kind == kind) return &room.kinds[i];
    return nullptr;
}

} // namespace roomtest

struct RoomCalcTest : StoryTest {
    /// Builds the house into `target` (the working drawing when null).
    void buildHouse(KvDbDatabase* target = nullptr) {
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(target ? target : db.get(), roomtest::houseScene(), result), Korv::eOk)
            << result.error;
    }
    /// The area room around the point, appended to the model space; number and name given.
    KvDbObjectId addRoom(double x, double y, const wchar_t* number = L"0.01", const wchar_t* name = L"Wohnen") {
        JnDbAreaRoomData data;
        data.setRoomNo(number);
        data.setDescription(name);
        ZevaDbAreaRoom* room = nullptr;
        EXPECT_EQ(
            JnDbAreaRoomManager::instance().createAreaRoom(data, room, KvGePoint3d(x, y, 0), KvDbObjectId(), false),
            Korv::eOk);
        if (room == nullptr) return KvDbObjectId();
        return add(room);
    }
    /// Ids of the model space's objects of the class, in creation order.
    KvArray<KvDbObjectId> objectsOf(KvRxClass* cls) const {
        KvArray<KvDbObjectId> found;
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            if (obj->isA() == cls) found.append(ids[i]);
            obj->close();
        }
        return found;
    }
    int entityCount() const {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const int n = ms->entityIds().length();
        ms->close();
        return n;
    }
};

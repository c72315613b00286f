#pragma once
// The areas plug-in loaded through the host's dynamic linker into a test host
// with one new drawing, and helpers to build walls and read the rooms back.
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace areastest {

struct RoomFacts {
    std::wstring number;
    double area = 0, unfinishedArea = 0, perimeter = 0;
};

class AreasHostTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaAreasUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << std::string(error.begin(), error.end());
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
        // One story from 0 to 2.75 m that the room search looks in.
        planes.top = 2.75;
        attachedPlanes =
            std::make_unique<testkit::AttachedService<ZevaIfPlanes>>(L"ZevaDbVarsPlanes", &planes);
    }
    void TearDown() override {
        attachedPlanes.reset();
        HostFixture::TearDown();
    }

    // Runs script lines; a failing script fails the test.
    void run(const std::string& lines) {
        std::wstring error;
        EXPECT_TRUE(runScriptText(lines, &error)) << std::string(error.begin(), error.end());
    }

    // Walls 0.2 thick whose inner faces enclose x0..x1, y0..y1.
    void wallBox(double x0, double y0, double x1, double y1) {
        const double t = 0.1;
        const double p[4][4] = {{x0 - t, y0 - t, x1 + t, y0 - t},
                                {x1 + t, y0 - t, x1 + t, y1 + t},
                                {x1 + t, y1 + t, x0 - t, y1 + t},
                                {x0 - t, y1 + t, x0 - t, y0 - t}};
        for (const auto& w : p) {
            auto* wall = new QelDbWall;
            EXPECT_EQ(wall->set(KvGePoint3d(w[0], w[1], 0), KvGePoint3d(w[2], w[3], 0), 0.2, 2.5), Korv::eOk);
            walls.push_back(testkit::addEntity(db, wall));
        }
    }

    void setNextRoomNumber(const wchar_t* number) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setRoomNumber(number);
        vars->close();
    }

    std::wstring nextRoomNumber() {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
        if (vars == nullptr) return L"";
        std::wstring n = vars->roomNumber().GetString();
        vars->close();
        return n;
    }

    std::vector<RoomFacts> rooms() {
        std::vector<RoomFacts> out;
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return out;
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            out.push_back(
                {room->roomNumber().GetString(), room->area(), room->unfinishedArea(), room->perimeter()});
            room->close();
        }
        return out;
    }

    KvDbDatabase* db = nullptr;
    std::vector<KvDbObjectId> walls;
    testkit::PlanesDouble planes;
    std::unique_ptr<testkit::AttachedService<ZevaIfPlanes>> attachedPlanes;
};

} // namespace areastest

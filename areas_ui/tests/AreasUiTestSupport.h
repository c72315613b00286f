#pragma once
// The areas plug-in loaded through the host's dynamic linker into a test host
// with one new drawing, and helpers to build walls and read the rooms back.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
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
        attachedPlanes = std::make_unique<testkit::AttachedService<ZevaIfPlanes>>(L"ZevaDbVarsPlanes", &planes);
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

    // A wall 0.3 thick and 2.8 high from a to b (curved by the bulge).
    KvDbObjectId wall03(const KvGePoint3d& a, const KvGePoint3d& b, double bulge = 0.0) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(a, b, 0.3, 2.8, bulge), Korv::eOk);
        return testkit::addEntity(db, wall);
    }
    // A round house with one square corner, placed by `at` (house coordinates to the drawing's):
    // curved walls of centre-line radius 5 about the house's origin between the angles `stops`
    // (degrees, from 0 to 270), after (0, -5)-(4.85, -5) and (5, -5.15)-(5, 0), which close the corner
    // from the curved walls' end face at 270 degrees to that at 0; all 0.3 thick.
    template <class At>
    std::vector<KvDbObjectId> roundHouse(const std::vector<double>& stops, const At& at) {
        std::vector<KvDbObjectId> house{wall03(at(0, -5), at(4.85, -5)), wall03(at(5, -5.15), at(5, 0))};
        for (size_t k = 0; k + 1 < stops.size(); ++k) {
            const double a = stops[k] * M_PI / 180, b = stops[k + 1] * M_PI / 180;
            house.push_back(wall03(at(5 * std::cos(a), 5 * std::sin(a)), at(5 * std::cos(b), 5 * std::sin(b)),
                                   std::tan((b - a) / 4)));
        }
        return house;
    }
    static void eraseAll(const std::vector<KvDbObjectId>& ids) {
        for (const KvDbObjectId& id : ids) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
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

    // A finishing deduction on a room: `distance` off every side, or `percent` off its area.
    static void reduceOnEverySide(const KvDbObjectId& roomId, double distance) {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, roomId, KvDb::kForWrite), Korv::eOk);
        r->setIsFixedReduction(true);
        r->setIsGlobalFixedReduction(true);
        r->setFixedReduction(distance);
        r->close();
    }
    static void reduceProportionally(const KvDbObjectId& roomId, double percent) {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, roomId, KvDb::kForWrite), Korv::eOk);
        r->setIsFixedReduction(false);
        r->setPropReduction(percent);
        r->close();
    }

    // Walls around x 0..4, y 0..3 and the room "R1.01" picked inside them; null
    // (and a failure) when the room was not made.
    KvDbObjectId roomIn4x3() {
        wallBox(0, 0, 4, 3);
        setNextRoomNumber(L"R1.01");
        run("ZEVA_AREA_ROOM\n2,1.5\n\n");
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
        EXPECT_EQ(ids.length(), 1);
        return ids.length() == 1 ? ids[0] : KvDbObjectId();
    }

    // Walls around x 0..4 and x 5..8 (y 0..3) and the rooms "R1.01" and "R1.02"
    // picked inside them, in the drawing's order.
    std::vector<KvDbObjectId> twoRooms() {
        wallBox(0, 0, 4, 3);
        wallBox(5, 0, 8, 3);
        setNextRoomNumber(L"R1.01");
        run("ZEVA_AREA_ROOM\n2,1.5\n6,1.5\n\n");
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
        std::vector<KvDbObjectId> out;
        for (int i = 0; i < ids.length(); ++i) out.push_back(ids[i]);
        return out;
    }

    // A volume room "Hall" of story "EG", 2.5 high, on the closed outline
    // x 0..4, y 0..3; null (and a failure) when it was not made.
    KvDbObjectId volumeRoom4x3() {
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        const KvDbObjectId outlineId = testkit::addEntity(db, outline);
        JnDbVolumeRoomData data;
        data.setHeight(2.5);
        data.setStory(L"EG");
        data.setDescription(L"Hall");
        data.setMainVolName(L"Main");
        QelDbMassGroup* group = nullptr;
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, outlineId, KvGeMatrix3d()),
                  Korv::eOk);
        if (group == nullptr) return KvDbObjectId();
        const KvDbObjectId id = group->objectId();
        group->close();
        return id;
    }

    // The selected objects edited through the plug-in's command object, as the
    // framework's modify command hands them over.
    bool modify(const std::vector<KvDbObjectId>& ids) {
        KvDbObjectIdArray selection;
        for (const KvDbObjectId& id : ids) selection.append(id);
        int result = 0;
        JnUiCmdAreas* cmd = dynamic_cast<JnUiCmdAreas*>(ZevaUiAppAreas::getApp()->cmdObjects().front());
        return cmd != nullptr && cmd->modifyObjects(nullptr, selection, false, result);
    }

    std::wstring nextRoomNumber() {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
        if (vars == nullptr) return L"";
        std::wstring n = vars->roomNumber().GetString();
        vars->close();
        return n;
    }

    // Each room of the drawing's model space in the drawing's order, opened for `mode`, handed to
    // `use` and closed; a model space that does not open is a test failure (and no room is visited).
    template <class Use>
    void forEachRoom(KvDb::OpenMode mode, Use&& use) {
        KvDbBlockTableRecord* ms = nullptr;
        const Korv::ErrorStatus opened = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead);
        EXPECT_EQ(opened, Korv::eOk) << "the model space does not open";
        if (opened != Korv::eOk) return;
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, ids[i], mode) != Korv::eOk) continue;
            use(*room);
            room->close();
        }
    }

    std::vector<RoomFacts> rooms() {
        std::vector<RoomFacts> out;
        forEachRoom(KvDb::kForRead, [&](ZevaDbAreaRoom& room) {
            out.push_back({room.roomNumber().GetString(), room.area(), room.unfinishedArea(), room.perimeter()});
        });
        return out;
    }

    KvDbDatabase* db = nullptr;
    std::vector<KvDbObjectId> walls;
    testkit::PlanesDouble planes;
    std::unique_ptr<testkit::AttachedService<ZevaIfPlanes>> attachedPlanes;
};

// The loaded plug-ins as given, with or without the planes plug-in (which the areas plug-in
// requires, so it is on the list as loaded).
inline QzArray<CString> withPlanesUi(const QzArray<CString>& modules, bool withPlanes) {
    QzArray<CString> out;
    for (INT_PTR i = 0; i < modules.GetSize(); ++i)
        if (modules[i] != L"ZevaPlanesUi") out.Add(modules[i]);
    if (withPlanes) out.Add(L"ZevaPlanesUi");
    return out;
}

// Rounds the working drawing's areas to the nearest step of `step` (the options' "in steps").
inline void roundAreasToSteps(double step) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setUseAreaRounding(true);
    vars->setAreaRoundingType(ZevaDbVarsAreasQuantities::kRoundNearest);
    vars->setAreaRoundingValue(step);
    vars->close();
}

} // namespace areastest

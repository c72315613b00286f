// Picking of the dialog manager: building-part type counts, the numbering
// counters of sub-areas, slab holes (also of a slab away from the origin and
// turned) with their tolerance, a wall contour pick ended by Escape, picks that
// reach into blocks and external references (also unloaded ones), and the block
// references a pick leaves out.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"

namespace {

// A 10 x 6 slab with a 2 x 2 hole at (4..6, 2..4) in its own coordinates.
KvDbObjectId addSlabWithHole(KvDbDatabase* db, const KvGeMatrix3d& placement) {
    QelGeProfile outline;
    KvArray<KvGePoint2d> outer, hole;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 6.0}, {0.0, 6.0}}) outer.append(KvGePoint2d(x, y));
    for (auto [x, y] : {std::pair{4.0, 2.0}, {4.0, 4.0}, {6.0, 4.0}, {6.0, 2.0}}) hole.append(KvGePoint2d(x, y));
    EXPECT_EQ(outline.appendRing(QelGeRing(outer)), Korv::eOk);
    EXPECT_EQ(outline.appendRing(QelGeRing(hole)), Korv::eOk);
    auto* slab = new QelDbSlab;
    EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
    EXPECT_EQ(slab->setEcs(placement), Korv::eOk);
    return testkit::addEntity(db, slab);
}

class PickingTest : public qntuitest::QuantitiesHostTest {
protected:
    JnUiQuantitiesDialogManager& dialogs() { return JnUiQuantitiesDialogManager::instance(); }
    static std::wstring qdbText(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesDb", id); }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    static KvDbObjectId addWall(KvDbDatabase* into, double y) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, y, 0), KvGePoint3d(4, y, 0), 0.2, 2.5), Korv::eOk);
        return testkit::addEntity(into, wall);
    }
    KvDbObjectId addWallTo(KvDbObjectId block) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
        return testkit::addEntity(db, wall, block);
    }
    // "walls.dwg" with one wall, attached as a reference inside "outer.dwg", which
    // the drawing attaches at (100, 0) turned by a right angle: the outer insert,
    // the map entries of both inserts and the wall as the drawing sees it.
    void attachNestedWalls() {
        {
            KvDbDatabase walls(true, true);
            addWall(&walls, 0);
            auto* outline = new KvDbPolyline;
            for (unsigned i = 0; i < 4; ++i)
                EXPECT_EQ(outline->addVertexAt(i, KvGePoint2d(i == 1 || i == 2 ? 1 : 0, i >= 2 ? 1 : 0)), Korv::eOk);
            outline->setClosed(true);
            testkit::addEntity(&walls, outline);
            ASSERT_EQ(walls.saveAs(file("walls.dwg").c_str()), Korv::eOk);
            KvDbDatabase outer(true, true);
            KvDbObjectId block;
            ASSERT_EQ(kvdbAttachXref(&outer, file("walls.dwg").c_str(), L"WALLS", block), Korv::eOk);
            testkit::addEntity(&outer, new KvDbBlockReference({10, 0, 0}, block));
            ASSERT_EQ(outer.saveAs(file("outer.dwg").c_str()), Korv::eOk);
        }
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(db, file("outer.dwg").c_str(), L"OUTER", block), Korv::eOk);
        auto* insert = new KvDbBlockReference({100, 0, 0}, block);
        ASSERT_EQ(insert->setRotation(std::acos(-1.0) / 2), Korv::eOk);
        outerInsert = testkit::addEntity(db, insert);
        ZevaDbApp::updateXRefsData();
        const QzArray<xref>& map = ZevaDbApp::getXRefsMap();
        for (INT_PTR i = 0; i < map.GetSize(); ++i) (map[i].path.GetSize() == 0 ? outerEntry : innerEntry) = map[i];
        ASSERT_EQ(outerEntry.refId, outerInsert);
        ASSERT_FALSE(innerEntry.refId.isNull()) << "the inner insert seen through the outer one";
        for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap()) {
            if (QzDbUtils::getClass(entry.first) == QelDbWall::desc()) wall = entry.first;
            if (QzDbUtils::getClass(entry.first) == KvDbPolyline::desc()) outline = entry.first;
        }
        ASSERT_FALSE(wall.isNull());
        ASSERT_FALSE(outline.isNull());
    }
    KvDbObjectId outerInsert, wall, outline;
    xref outerEntry, innerEntry;
};

TEST_F(PickingTest, BuildingPartTypesAreCountedByClassAndMemberType) {
    KvArray<KvDbObjectId> ids;
    for (int type : {1, 0}) {
        auto* member = new QelsDbMember;
        ASSERT_EQ(member->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 3), type), Korv::eOk);
        ids.append(testkit::addEntity(db, member));
    }
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    ids.append(testkit::addEntity(db, wall));
    ids.append(KvDbObjectId()); // what does not open is skipped
    QzArray<int> counts;
    dialogs().countBuildingPartTypes(ids, counts);
    ASSERT_EQ(counts.GetSize(), 23);
    EXPECT_EQ(counts[7], 1);
    EXPECT_EQ(counts[8], 1);
    EXPECT_EQ(counts[0], 1);
    int total = 0;
    for (INT_PTR i = 0; i < counts.GetSize(); ++i) total += counts[i];
    EXPECT_EQ(total, 3);
}

// A mass element with the given items (group code 70) in its props record.
KvDbObjectId massElementWithProps(KvDbDatabase* db, std::initializer_list<int> items) {
    auto* mass = new QelDbMassElem;
    EXPECT_EQ(mass->setBox(2, 2, 1), Korv::eOk);
    const KvDbObjectId id = testkit::addEntity(db, mass);
    resbuf* chain = nullptr;
    resbuf* tail = nullptr;
    for (int v : items) {
        resbuf* rb = kvutNewRb(70);
        rb->resval.rint = static_cast<short>(v);
        (tail ? tail->rbnext : chain) = rb;
        tail = rb;
    }
    EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
    return id;
}

// A mass element is a composite roof by the third item of its props record (19),
// and counts as one only while the roof module's service is there; a volume room
// of the areas module is not taken by the pick at all.
TEST_F(PickingTest, ACompositeRoofMassElementCountsUnderRoofsWithTheRoofService) {
    const KvDbObjectId roof = massElementWithProps(db, {0, 0, 19});
    KvArray<KvDbObjectId> ids;
    ids.append(roof);
    QzArray<int> counts;
    dialogs().countBuildingPartTypes(ids, counts);
    ASSERT_EQ(counts.GetSize(), 23);
    EXPECT_EQ(counts[15], 1) << "without the roof module a mass element is a plain mass element";
    EXPECT_EQ(counts[12], 0);
    testkit::RoofDouble roofService;
    testkit::AttachedService<ZevaIfDormex> attachedRoof(L"ZevaDbVarsRoof", &roofService);
    dialogs().countBuildingPartTypes(ids, counts);
    EXPECT_EQ(counts[12], 1);
    EXPECT_EQ(counts[15], 0);

    const KvDbObjectId volumeRoom = massElementWithProps(db, {7});
    testkit::AreasDouble areas;
    testkit::AttachedService<ZevaIfAreas> attachedAreas(L"ZevaDbVarsAreasQuantities", &areas);
    KvArray<KvDbObjectId> picked;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    kvcore::InputQueue::instance().select({volumeRoom, roof});
    dialogs().pickBuildingParts(picked, counts, handles, paths);
    ASSERT_EQ(picked.length(), 1) << "the volume room is left out";
    EXPECT_EQ(picked[0], roof);
    EXPECT_EQ(counts[12], 1);
    EXPECT_EQ(counts[15], 0);
}

// Picked block references are left out as the take-off's own selection leaves them out:
// the framework's helper blocks and an external reference being edited in place.
TEST_F(PickingTest, PickedHelperBlocksAndReferencesEditedInPlaceAreLeftOut) {
    {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    const KvDbObjectId refEdit = testkit::addLayer(*db, L"RefEdit_1", false);
    KvDbObjectId xref;
    ASSERT_EQ(kvdbAttachXref(db, file("part.dwg").c_str(), L"PART", xref), Korv::eOk);
    auto* edited = new KvDbBlockReference({0, 0, 0}, xref);
    ASSERT_EQ(edited->setLayer(refEdit), Korv::eOk);
    const std::tuple<const char*, KvDbObjectId, bool> cases[] = {
        {"a plain block", testkit::addEntity(db, new KvDbBlockReference({0, 0, 0}, testkit::addBlock(*db, L"Tisch"))),
         true},
        {"a helper block of the framework",
         testkit::addEntity(db, new KvDbBlockReference({0, 0, 0}, testkit::addBlock(*db, L"Achse_Origin"))), false},
        {"an external reference", testkit::addEntity(db, new KvDbBlockReference({0, 0, 0}, xref)), true},
        {"an external reference being edited in place", testkit::addEntity(db, edited), false},
    };
    for (const auto& [what, insert, kept] : cases) {
        KvArray<KvDbObjectId> picked;
        QzArray<KvDbHandle> handles;
        QzArray<QzArray<KvDbHandle>> paths;
        QzArray<int> counts;
        kvcore::InputQueue::instance().select({insert});
        dialogs().pickBuildingParts(picked, counts, handles, paths);
        EXPECT_EQ(picked.length(), kept ? 1 : 0) << what;
        if (kept && picked.length() == 1) {
            EXPECT_EQ(counts[18], 1) << what;
        }
    }
}

TEST_F(PickingTest, SubAreaCountersFromTheNamesOfTheGridsSubAreas) {
    JnUiRoomQntSubAreasGrid grid(1138, false, QzQntEntityType::kSlab);
    const std::wstring opening = qdbText(8056);
    ASSERT_FALSE(opening.empty());
    for (int i = 0; i < 3; ++i) {
        QzQntSubAreaData record;
        record.setName((opening + L" " + std::to_wstring(i)).c_str());
        grid.records().Add(record);
    }
    dialogs().setSubAreasGrid(&grid);
    QzArray<int> counters;
    dialogs().countSubAreaNumbers(counters);
    ASSERT_EQ(counters.GetSize(), 9);
    EXPECT_EQ(counters[0], 4);
    EXPECT_EQ(counters[1], 1);
    dialogs().setSubAreasGrid(nullptr);
}

TEST_F(PickingTest, AHoleRingIsFoundWithinItsToleranceAlsoOnAMovedAndTurnedSlab) {
    const KvGeMatrix3d moved = KvGeMatrix3d::translation(KvGeVector3d(100, 50, 3)) *
                               KvGeMatrix3d::rotation(30.0 * std::acos(-1.0) / 180.0, KvGeVector3d(0, 0, 1));
    for (const KvGeMatrix3d& placement : {KvGeMatrix3d(), moved}) {
        const KvDbObjectId slab = addSlabWithHole(db, placement);
        auto world = [&](double x, double y) {
            KvGePoint3d p(x, y, 0);
            p.transformBy(placement);
            return p;
        };
        EXPECT_EQ(dialogs().findSlabHoleRing(slab, world(5, 3)), 1) << "inside the hole";
        EXPECT_EQ(dialogs().findSlabHoleRing(slab, world(3.96, 3)), 1) << "0.04 outside the hole";
        EXPECT_EQ(dialogs().findSlabHoleRing(slab, world(3.94, 3)), -1) << "0.06 outside the hole";
        EXPECT_EQ(dialogs().findSlabHoleRing(slab, world(1, 1)), -1) << "the slab itself";
    }
}

TEST_F(PickingTest, APickedSlabHoleBecomesASubAreaOfTheGrid) {
    const KvDbObjectId slab = addSlabWithHole(db, KvGeMatrix3d());
    JnUiRoomQntSubAreasGrid grid(1138, false, QzQntEntityType::kSlab);
    dialogs().setSubAreasGrid(&grid);
    kvcore::InputQueue::instance().pick(slab, KvGePoint3d(3.96, 3, 0));
    kvcore::InputQueue::instance().pick(slab, KvGePoint3d(3.94, 3, 0));
    kvcore::InputQueue::instance().enter();
    dialogs().pickSlabHoles();
    dialogs().setSubAreasGrid(nullptr);
    ASSERT_EQ(grid.records().GetSize(), 1) << kv::toUtf8(transcript());
    const QzQntSubAreaData& record = grid.records()[0];
    EXPECT_EQ(std::wstring(record.name().GetString()).find(qntuitest::moduleText(L"ZevaQuantitiesUi", 5203)), 0u);
    EXPECT_EQ(record.type(), 2);
    EXPECT_EQ(record.subEntity(), zeva::kSubAreaPolyline);
    EXPECT_EQ(record.ply(), 1);
    EXPECT_EQ(record.entityId().getId(), slab);
    EXPECT_NE(transcript().find(qntuitest::moduleText(L"ZevaQuantitiesUi", 4034)), std::wstring::npos);
}

TEST_F(PickingTest, AWallContourPickEndedByEscapeLeavesNothing) {
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    const KvDbObjectId id = testkit::addEntity(db, wall);
    KvArray<KvDbObjectId> ids;
    ids.append(id); // what an earlier pick of the call left
    QzArray<KvDbHandle> handles;
    handles.Add(KvDbHandle());
    QzArray<QzArray<KvDbHandle>> paths;
    paths.Add(QzArray<KvDbHandle>());
    allowUnexpectedPrompts = true;
    kvcore::InputQueue::instance().pick(id, KvGePoint3d(2, 0, 0));
    kvcore::InputQueue::instance().escape();
    dialogs().pickWallContour(ids, handles, paths);
    EXPECT_EQ(ids.length(), 0);
    EXPECT_EQ(handles.GetSize(), 0);
    EXPECT_EQ(paths.GetSize(), 0);
}

// A pick the prompt for a wall of the outer contour or a slab around a hole cannot use is
// refused, and the prompt asks again: a script's pick ends the run at its line with the message,
// and the next line (the Enter that would have ended the prompt) is not read. Inside a plain
// block (4010) for both; an open polyline bounds no contour (4002); the slab picked away from
// its hole (4034). The last two were said, and the next line answered the prompt.
TEST_F(PickingTest, APickThePromptCannotUseEndsTheRunAtItsLine) {
    const KvDbObjectId block = testkit::addBlock(*db, L"Tisch");
    const KvDbObjectId inside = addWallTo(block);
    const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({30, 5, 0}, block));
    const KvDbObjectId slab = addSlabWithHole(db, KvGeMatrix3d());
    auto* open = new KvDbPolyline;
    for (unsigned i = 0; i < 3; ++i) ASSERT_EQ(open->addVertexAt(i, KvGePoint2d(40 + i, i * i)), Korv::eOk);
    const KvDbObjectId polyline = testkit::addEntity(db, open);
    const auto handle = [](const KvDbObjectId& id) { return kv::toUtf8(id.handle().ascii()); };
    const std::string inBlock = "@pick h:" + handle(inside) + " in h:" + handle(insert) + " @ 32,5\n";
    const auto contour = [this] {
        KvArray<KvDbObjectId> ids;
        QzArray<KvDbHandle> handles;
        QzArray<QzArray<KvDbHandle>> paths;
        dialogs().pickWallContour(ids, handles, paths);
        EXPECT_EQ(ids.length(), 0);
    };
    const auto holes = [this] { dialogs().pickSlabHoles(); };
    const struct {
        const wchar_t* command;
        std::function<void()> prompt;
        std::string pick;
        unsigned message;
    } cases[] = {
        {L"QNTTESTCONTOUR", contour, inBlock, 4010},
        {L"QNTTESTHOLES", holes, inBlock, 4010},
        {L"QNTTESTOPEN", contour, "@pick h:" + handle(polyline) + " @ 41,1\n", 4002},
        {L"QNTTESTNOHOLE", holes, "@pick h:" + handle(slab) + " @ 1,1\n", 4034},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"QNTTEST", c.command, c.command, 0, c.prompt), Korv::eOk);
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer(kv::toUtf8(c.command) + "\n" + c.pick + "\n", 2, c.command,
                                     qntuitest::moduleText(L"ZevaQuantitiesUi", c.message), &said))
            << kv::toUtf8(c.command) << ": " << kv::toUtf8(said);
    }
    (void)KvEdCommandStack::instance().removeGroup(L"QNTTEST");
}

TEST_F(PickingTest, AnOpenPolylineIsLeftOutOfTheFloorWhileTheSlabStays) {
    const KvDbObjectId slab = addSlabWithHole(db, KvGeMatrix3d());
    auto* open = new KvDbPolyline;
    for (unsigned i = 0; i < 3; ++i) ASSERT_EQ(open->addVertexAt(i, KvGePoint2d(i, i * i)), Korv::eOk);
    const KvDbObjectId polyline = testkit::addEntity(db, open);
    kvcore::InputQueue::instance().select({slab, polyline});
    KvArray<KvDbObjectId> ids;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    dialogs().pickRoomSubEntities(5067, ids, handles, paths);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], slab);
    EXPECT_EQ(handles.GetSize(), 1);
    EXPECT_NE(transcript().find(qntuitest::moduleText(L"ZevaQuantitiesUi", 4007)), std::wstring::npos);
}

TEST_F(PickingTest, TheSlabHoleKeywordRunsTheHolePickAndAsksForSubAreasAgain) {
    kvcore::InputQueue::instance().type(qntuitest::moduleText(L"ZevaQuantitiesUi", 1010));
    kvcore::InputQueue::instance().enter(); // no hole picked
    kvcore::InputQueue::instance().enter(); // the sub-area prompt again: nothing
    KvArray<KvDbObjectId> ids;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    dialogs().pickSubAreaObjects(1, KvArray<KvDbObjectId>(), ids, handles, paths);
    EXPECT_EQ(ids.length(), 0);
    const std::wstring said = transcript();
    EXPECT_NE(said.find(qntuitest::moduleText(L"ZevaQuantitiesUi", 1012)), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_NE(said.find(qntuitest::moduleText(L"ZevaQuantitiesUi", 4009)), std::wstring::npos);
}

TEST_F(PickingTest, TheRoomTakeOffsRefurbishmentSwitchesLeaveObjectsOut) {
    KvDbObjectId walls[2];
    for (int i = 0; i < 2; ++i) {
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set(KvGePoint3d(0, i * 5.0, 0), KvGePoint3d(4, i * 5.0, 0), 0.2, 2.5), Korv::eOk);
        walls[i] = testkit::addEntity(db, wall);
    }
    testkit::RefurbishDouble refurbish;
    refurbish.states[walls[0]] = 0; // demolished
    refurbish.states[walls[1]] = 1;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setConsiderRFBToRMM(true);
    vars->setIgnoreDemolishedToRMM(true);
    vars->close();
    kvcore::InputQueue::instance().select({walls[0], walls[1]});
    KvArray<KvDbObjectId> ids;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    dialogs().pickRoomSubEntities(5066, ids, handles, paths);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], walls[1]);
    EXPECT_NE(transcript().find(qntuitest::moduleText(L"ZevaQuantitiesUi", 4011)), std::wstring::npos);
}

// A wall of a reference attached inside another: picked for the take-off, it is
// identified through the inner insert with the outer one as its path, so that it
// is measured with the transformation of both; a reference the drawing does not
// know leaves the wall as one of the drawing.
TEST_F(PickingTest, AWallInsideNestedReferencesIsTakenWithItsReferenceAndPath) {
    attachNestedWalls();
    KvArray<KvDbObjectId> ids;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    QzArray<int> counts;
    kvcore::InputQueue::instance().pickNested(wall, {outerInsert, innerEntry.refId}, 2, KvGePoint3d(100, 12, 0));
    dialogs().pickBuildingParts(ids, counts, handles, paths);
    ASSERT_EQ(ids.length(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(ids[0], wall);
    EXPECT_EQ(handles[0], innerEntry.refHandle);
    ASSERT_EQ(paths[0].GetSize(), 1);
    EXPECT_EQ(paths[0][0], outerInsert.handle());
    EXPECT_EQ(counts[0], 1) << "counted as a wall";
    const KvGeMatrix3d& measured = ZevaDbApp::getMatFor(QzDbObjectId(ids[0], handles[0], paths[0]));
    EXPECT_TRUE(measured.isEqualTo(innerEntry.mat));
    KvGePoint3d start(0, 0, 0);
    start.transformBy(measured);
    EXPECT_NEAR(start.x, 100, 1e-9) << "the inner insert at 10 along x, turned with the outer one";
    EXPECT_NEAR(start.y, 10, 1e-9);

    kvcore::InputQueue::instance().pickNested(wall, {outerInsert, innerEntry.refId}, 2, KvGePoint3d(100, 12, 0));
    dialogs().pickBuildingParts(ids, counts, handles, paths);
    EXPECT_EQ(ids.length(), 1) << "the same wall through the same references is there already";

    // The rooms' floor kinds: the same identification; a wall in a plain block is no wall of the drawing.
    const KvDbObjectId unknown = testkit::addEntity(db, new KvDbBlockReference({0, 0, 0}, outerEntry.defId));
    KvArray<KvDbObjectId> walls;
    QzArray<KvDbHandle> wallHandles;
    QzArray<QzArray<KvDbHandle>> wallPaths;
    kvcore::InputQueue::instance().pickNested(wall, {unknown}, 1, KvGePoint3d(2, 0, 0));
    kvcore::InputQueue::instance().pickNested(wall, {unknown, innerEntry.refId}, 2, KvGePoint3d(2, 0, 0));
    dialogs().pickRoomSubEntities(5066, walls, wallHandles, wallPaths);
    ASSERT_EQ(walls.length(), 1) << "the plain-block pick is ignored and the prompt comes back";
    EXPECT_EQ(walls[0], wall);
    EXPECT_TRUE(wallHandles[0].isNull()) << "an insert the map does not know: seen as the drawing's own";
    EXPECT_EQ(wallPaths[0].GetSize(), 0);

    // A sub-area outline of the attached drawing: the same identification.
    KvArray<KvDbObjectId> subAreas;
    QzArray<KvDbHandle> subHandles;
    QzArray<QzArray<KvDbHandle>> subPaths;
    kvcore::InputQueue::instance().pickNested(outline, {outerInsert, innerEntry.refId}, 2, KvGePoint3d(99, 10, 0));
    dialogs().pickSubAreaObjects(0, KvArray<KvDbObjectId>(), subAreas, subHandles, subPaths);
    ASSERT_EQ(subAreas.length(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(subAreas[0], outline);
    EXPECT_EQ(subHandles[0], innerEntry.refHandle);
    ASSERT_EQ(subPaths[0].GetSize(), 1);
    EXPECT_EQ(subPaths[0][0], outerInsert.handle());
}

// A pick into a reference that was unloaded since the drawing showed it: its
// objects went with its drawing, so the host's selection filters the pick out.
// Each pick then says that nothing was chosen (4001, 4004) or ends without a
// selection; the caller's lists keep what they held and the drawing is unchanged.
TEST_F(PickingTest, APickIntoAnUnloadedReferenceTakesNothingAndChangesNothing) {
    attachNestedWalls();
    const KvDbObjectId own = addWall(db, 20);
    KvDbObjectIdArray blocks;
    blocks.append(outerEntry.defId);
    ASSERT_EQ(kvdbUnloadXrefs(db, blocks), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    const auto modelSpaceCount = [this] {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        const int n = ms->entityIds().length();
        ms->close();
        return n;
    };
    const int before = modelSpaceCount();
    kvcore::InputQueue& queue = kvcore::InputQueue::instance();
    const std::vector<KvDbObjectId> chain{outerInsert, innerEntry.refId};
    const auto said = [this](unsigned id) {
        return transcript().find(qntuitest::moduleText(L"ZevaQuantitiesUi", id)) != std::wstring::npos;
    };
    // What an earlier pick of the sheet left in the caller's lists.
    KvArray<KvDbObjectId> ids;
    ids.append(own);
    QzArray<KvDbHandle> handles;
    handles.Add(KvDbHandle());
    QzArray<QzArray<KvDbHandle>> paths;
    paths.Add(QzArray<KvDbHandle>());
    const auto unchanged = [&](const char* what) {
        ASSERT_EQ(ids.length(), 1) << what;
        EXPECT_EQ(ids[0], own) << what;
        EXPECT_EQ(handles.GetSize(), 1) << what;
        EXPECT_EQ(paths.GetSize(), 1) << what;
    };

    QzArray<int> counts;
    queue.pickNested(wall, chain, 2, KvGePoint3d(100, 12, 0));
    queue.escape();
    dialogs().pickBuildingParts(ids, counts, handles, paths);
    unchanged("building parts");
    EXPECT_TRUE(said(4001));

    queue.pickNested(wall, chain, 2, KvGePoint3d(100, 12, 0));
    dialogs().pickRoomSubEntities(5066, ids, handles, paths);
    unchanged("room walls");

    queue.pickNested(outline, chain, 2, KvGePoint3d(99, 10, 0));
    dialogs().pickSubAreaObjects(0, KvArray<KvDbObjectId>(), ids, handles, paths);
    unchanged("sub-area outlines");

    QzArray<QzDbObjectId> rooms, groups;
    queue.pickNested(wall, chain, 2, KvGePoint3d(100, 12, 0));
    queue.escape();
    dialogs().pickRooms(rooms, groups);
    EXPECT_EQ(rooms.GetSize(), 0);
    EXPECT_EQ(groups.GetSize(), 0);
    EXPECT_TRUE(said(4004));
    EXPECT_EQ(modelSpaceCount(), before) << "the drawing is unchanged";
}

TEST_F(PickingTest, PickedRoomsAndGroupsAreLeftOutByTheirRoomsRefurbishment) {
    auto room = [this](double x, ZevaDbAreaRoom::RefurbishClassification classification) {
        auto* r = new ZevaDbAreaRoom;
        QelGeProfile profile;
        KvArray<KvGePoint2d> corners;
        for (auto [cx, cy] : {std::pair{x, 0.0}, {x + 4, 0.0}, {x + 4, 3.0}, {x, 3.0}})
            corners.append(KvGePoint2d(cx, cy));
        EXPECT_EQ(profile.appendRing(QelGeRing(corners)), Korv::eOk);
        r->setProfile(profile);
        r->setRefurbishClassification(classification);
        return testkit::addEntity(db, r);
    };
    auto group = [this](std::initializer_list<KvDbObjectId> rooms) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        for (const KvDbObjectId& r : rooms) {
            JnDbAreaRoomGroupData::SubRoom m;
            m.roomId = r;
            m.handle = r.handle();
            members.Add(m);
        }
        g->setSubRooms(members);
        return testkit::addEntity(db, g);
    };
    const KvDbObjectId fresh = room(0, ZevaDbAreaRoom::kRefurbishClass1),
                       fresh2 = room(10, ZevaDbAreaRoom::kRefurbishClass1);
    const KvDbObjectId plain = room(20, ZevaDbAreaRoom::kUnclassified);
    const KvDbObjectId allFresh = group({fresh, fresh2}), mixed = group({fresh, plain});
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setConsiderRFBToRMM(true);
    vars->setIgnoreDemolishedToRMM(true);
    vars->close();
    kvcore::InputQueue::instance().select({fresh, plain, allFresh, mixed});
    QzArray<QzDbObjectId> rooms, groups;
    dialogs().pickRooms(rooms, groups);
    ASSERT_EQ(rooms.GetSize(), 1);
    EXPECT_EQ(rooms[0].getId(), plain);
    ASSERT_EQ(groups.GetSize(), 1) << "the group whose rooms are all left out goes too";
    EXPECT_EQ(groups[0].getId(), mixed);
}

} // namespace

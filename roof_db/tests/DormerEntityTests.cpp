// The dormer entity's parameters: defaults, the setters that check their values, and the filing
// of every class version.
#include <cmath>

#include "RoofTestUtil.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbRoof.h"

namespace {

using DormerEntityTest = RoofTest;

// A dormer as an older (or newer) build filed it: the class versions 1 to 4 file fewer fields,
// a version above 5 comes from a newer build. Registered under "ZevaDbDormer" while the
// module's own class is away.
class StandInDormer : public QelDbLayoutGrid2d {
public:
    static KvRxClass* standIn;
    static short version;
    KvRxClass* isA() const override { return standIn; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbLayoutGrid2d::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(80);
        f->writeInt16(version);
        f->writeInt32(ZevaDbDormer::kHip);
        f->writeDouble(1.5);
        for (int i = 0; i < 6; ++i) f->writeBool(i % 2 == 0);
        f->writeSoftPointerId(KvDbSoftPointerId());
        f->writeInt32(2);
        f->writeSoftPointerId(KvDbSoftPointerId());
        for (int i = 0; i < 11; ++i) f->writeDouble(0.1 * (i + 1));
        f->writeUInt16(12);
        f->writeInt32(0); // walls
        f->writeInt32(0); // windows
        f->writeInt32(0);
        f->writeBool(false);
        for (int i = 0; i < 3; ++i) f->writeDouble(0.4);
        if (version >= 2) f->writeBool(false);
        if (version >= 3) {
            f->writeDouble(2.1);
            f->writeDouble(2.2);
        }
        if (version >= 4) {
            f->writeBool(true);
            f->writeBool(true);
        }
        if (version >= 5) f->writeDouble(0.9);
        return f->filerStatus();
    }
};
KvRxClass* StandInDormer::standIn = nullptr;
short StandInDormer::version = 5;

// Files a stand-in dormer of StandInDormer::version in a drawing of its own (`setup` may add to it
// and anchor the dormer, open for write), then reads that drawing back as the working drawing.
template <class Setup>
void fileStandIn(DormerEntityTest& t, Setup setup, KvDbObjectId& id) {
    const std::wstring path = t.file("dormer.dwg");
    ZevaDbDormer::rxUninit();
    StandInDormer::standIn = newKvRxClass(
        L"ZevaDbDormer", L"QelDbLayoutGrid2d", 33, 0, 895, [] { return static_cast<KvRxObject*>(new StandInDormer); },
        nullptr, nullptr);
    KvDbHandle handle;
    {
        KvDbDatabase side;
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, side.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* e = new StandInDormer;
        ASSERT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        ms->close();
        setup(side, e);
        e->close();
        handle = id.handle();
        ASSERT_EQ(side.saveAs(path.c_str()), Korv::eOk);
    }
    deleteKvRxClass(StandInDormer::standIn);
    ZevaDbDormer::rxInit();
    kvrxBuildClassHierarchy();
    t.reopen("dormer.dwg");
    ASSERT_EQ(t.db->getKvDbObjectId(id, false, handle), Korv::eOk);
}

} // namespace

TEST_F(DormerEntityTest, ANewDormerHoldsItsDefaults) {
    const ZevaDbDormer d;
    EXPECT_EQ(d.shapeType(), ZevaDbDormer::kShaded);
    EXPECT_EQ(d.height(), 0.0);
    EXPECT_DOUBLE_EQ(d.insertionHeight(), 0.5);
    EXPECT_NEAR(d.roofFront1stAngle(), 0.7853981634, 1e-10);
    EXPECT_NEAR(d.roofSide1stAngle(), 0.7853981634, 1e-10);
    EXPECT_NEAR(d.roofFront2ndAngle(), 0.5235987756, 1e-10);
    EXPECT_NEAR(d.roofSide2ndAngle(), 0.5235987756, 1e-10);
    EXPECT_DOUBLE_EQ(d.roofFrontExtention(), 0.2);
    EXPECT_DOUBLE_EQ(d.roofSideExtention(), 0.2);
    EXPECT_DOUBLE_EQ(d.roofCuttingHeigth(), 0.5);
    EXPECT_EQ(d.roofSegmentsNo(), 30);
    for (double v : {d.windowDistFromTop(), d.windowDistFromBottom(), d.windowDistFromSide()}) EXPECT_DOUBLE_EQ(v, 0.3);
    EXPECT_EQ(d.roofEaveType(), JnDbDormerRoofData::kEaveType1);
    EXPECT_EQ(d.windowBuildingPart(), JnDbDormerWindowAssemblyData::kWindow);
    EXPECT_TRUE(d.createWalls());
    EXPECT_TRUE(d.isClockWise());
    EXPECT_TRUE(d.windowCreateStyle());
    EXPECT_TRUE(d.windowAdjustSize());
    EXPECT_FALSE(d.wallsOnTop());
    EXPECT_FALSE(d.isDirty());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextNone);
}

TEST_F(DormerEntityTest, SettersRefuseBadValuesAndTheHeightGoesToTheShapesElevation) {
    ZevaDbDormer d;
    d.setShapeType(ZevaDbDormer::kGable);
    ASSERT_EQ(d.setHeight(2.5), Korv::eOk);
    EXPECT_DOUBLE_EQ(d.roofSideElevation(), 2.5);
    EXPECT_DOUBLE_EQ(d.roofFrontElevation(), 0.0);
    d.setShapeType(ZevaDbDormer::kRound);
    ASSERT_EQ(d.setHeight(1.5), Korv::eOk);
    EXPECT_DOUBLE_EQ(d.roofFrontElevation(), 1.5);
    EXPECT_DOUBLE_EQ(d.roofSideElevation(), 2.5);

    EXPECT_EQ(static_cast<int>(d.setHeight(-0.1)), 3);
    EXPECT_DOUBLE_EQ(d.height(), 1.5);
    EXPECT_EQ(static_cast<int>(d.setInsertionHeight(-0.1)), 3);
    EXPECT_DOUBLE_EQ(d.insertionHeight(), 0.5);
    KvArray<KvDbObjectId> walls;
    for (int i = 0; i < 3; ++i) walls.append(db->modelSpaceId());
    ASSERT_EQ(d.setWallIds(walls), Korv::eOk);
    walls.append(db->modelSpaceId());
    EXPECT_EQ(static_cast<int>(d.setWallIds(walls)), 3);
    EXPECT_EQ(d.wallIds().length(), 3);
}

TEST_F(DormerEntityTest, EveryFiledFieldComesBackThroughASave) {
    auto* d = new ZevaDbDormer;
    d->setShapeType(ZevaDbDormer::kCompass);
    ASSERT_EQ(d->setHeight(1.8), Korv::eOk);
    ASSERT_EQ(d->setInsertionHeight(0.7), Korv::eOk);
    d->setWallsOnTop(true);
    d->setInterruptEave(true);
    d->setCreateWindows(true);
    d->setFrontWallIsDifferent(true);
    d->setIsClockWise(false);
    d->setRoofId(db->modelSpaceId());
    d->setRoofEaveType(JnDbDormerRoofData::kEaveType2);
    d->setRoofThickness(0.25);
    d->setRoofFront1stAngle(0.6);
    d->setRoofSide2ndAngle(0.4);
    d->setRoofCutHeight(0.45);
    d->setRoofGableExt(0.15);
    d->setRoofSegmentsNo(24);
    KvArray<KvDbObjectId> ids;
    ids.append(db->modelSpaceId());
    ASSERT_EQ(d->setWallIds(ids), Korv::eOk);
    d->setWindowIds(ids);
    d->setWallSideElevation(2.4);
    d->setWallFrontElevation(2.6);
    d->setWallSideReversed(true);
    d->setWindowBuildingPart(JnDbDormerWindowAssemblyData::kWindowAssembly);
    d->setWindowCreateStyle(false);
    d->setWindowDistFromBotton(0.35);
    const KvDbHandle space = db->modelSpaceId().handle();
    const KvDbObjectId id = add(d);
    const KvDbHandle handle = id.handle();
    saveAndReopen();
    KvDbObjectId back;
    ASSERT_EQ(db->getKvDbObjectId(back, false, handle), Korv::eOk);
    ZevaDbDormer* r = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(r, back, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(r->shapeType(), ZevaDbDormer::kCompass);
    EXPECT_DOUBLE_EQ(r->height(), 1.8);
    EXPECT_DOUBLE_EQ(r->roofSideElevation(), 1.8);
    EXPECT_DOUBLE_EQ(r->insertionHeight(), 0.7);
    EXPECT_TRUE(r->wallsOnTop() && r->interruptEave() && r->createWindow() && r->frontWallIsDifferent());
    EXPECT_FALSE(r->isClockWise());
    EXPECT_EQ(r->roofId().handle(), space);
    EXPECT_EQ(r->roofEaveType(), JnDbDormerRoofData::kEaveType2);
    EXPECT_DOUBLE_EQ(r->roofThickness(), 0.25);
    EXPECT_DOUBLE_EQ(r->roofFront1stAngle(), 0.6);
    EXPECT_DOUBLE_EQ(r->roofSide2ndAngle(), 0.4);
    EXPECT_DOUBLE_EQ(r->roofCuttingHeigth(), 0.45);
    EXPECT_DOUBLE_EQ(r->roofGableExtention(), 0.15);
    EXPECT_EQ(r->roofSegmentsNo(), 24);
    ASSERT_EQ(r->wallIds().length(), 1);
    EXPECT_EQ(r->wallIds()[0].handle(), space);
    ASSERT_EQ(r->windowIds().length(), 1);
    EXPECT_DOUBLE_EQ(r->wallSideElevation(), 2.4);
    EXPECT_DOUBLE_EQ(r->wallFrontElevation(), 2.6);
    EXPECT_TRUE(r->wallSideReversed());
    EXPECT_FALSE(r->wallFrontReversed());
    EXPECT_EQ(r->windowBuildingPart(), JnDbDormerWindowAssemblyData::kWindowAssembly);
    EXPECT_FALSE(r->windowCreateStyle());
    EXPECT_DOUBLE_EQ(r->windowDistFromBottom(), 0.35);
    r->close();
}

TEST_F(DormerEntityTest, OlderClassVersionsKeepTheDefaultsOfWhatTheyDoNotFileAndNewerOnesStayProxies) {
    struct Case {
        short version;
        bool createStyle;  // filed false from version 2
        double sideWall;   // filed 2.1 from version 3
        bool sideReversed; // filed true from version 4
        double insertion;  // filed 0.9 from version 5
    };
    for (const Case& c :
         {Case{1, true, 0.0, false, 0.5}, Case{2, false, 0.0, false, 0.5}, Case{3, false, 2.1, false, 0.5},
          Case{4, false, 2.1, true, 0.5}, Case{5, false, 2.1, true, 0.9}, Case{6, false, 0, false, 0}}) {
        SCOPED_TRACE(c.version);
        StandInDormer::version = c.version;
        KvDbObjectId id;
        ASSERT_NO_FATAL_FAILURE(fileStandIn(
            *this, [](KvDbDatabase&, StandInDormer*) {}, id));
        ZevaDbDormer* d = nullptr;
        const Korv::ErrorStatus es = ZevaDbDormer::open(d, id, KvDb::kForRead);
        if (c.version > 5) {
            EXPECT_EQ(es, Korv::eWrongClass) << "kept as a proxy";
            continue;
        }
        ASSERT_EQ(es, Korv::eOk);
        EXPECT_EQ(d->shapeType(), ZevaDbDormer::kHip);
        EXPECT_DOUBLE_EQ(d->height(), 1.5);
        EXPECT_EQ(d->roofSegmentsNo(), 12);
        EXPECT_DOUBLE_EQ(d->roofGableExtention(), 1.1);
        EXPECT_EQ(d->windowCreateStyle(), c.createStyle);
        EXPECT_DOUBLE_EQ(d->wallSideElevation(), c.sideWall);
        EXPECT_EQ(d->wallSideReversed(), c.sideReversed);
        EXPECT_DOUBLE_EQ(d->insertionHeight(), c.insertion);
        d->close();
    }
}

TEST_F(DormerEntityTest, DormerStatusesHaveTheirTextsAndOthersNone) {
    EXPECT_EQ(std::wstring(JnDormerErrorStatus::errorMessageDormer(10009).GetString()), zr::moduleText(4048));
    EXPECT_FALSE(zr::moduleText(4048).empty());
    for (int status : {10000, 10022, 10023})
        EXPECT_FALSE(JnDormerErrorStatus::errorMessageDormer(status).IsEmpty()) << status;
    for (int status : {10003, 3, 9999, 10024})
        EXPECT_TRUE(JnDormerErrorStatus::errorMessageDormer(status).IsEmpty()) << status;
}

TEST_F(DormerEntityTest, AnOldDormerTakesItsInsertionHeightFromTheMasterRoof) {
    StandInDormer::version = 1;
    struct Case {
        bool roofErased;
        double insertion;
    };
    for (const Case& c : {Case{true, 0.5}, Case{false, 0.7}}) { // unopenable roof first
        SCOPED_TRACE(c.roofErased);
        KvDbHandle roofHandle;
        KvDbObjectId id;
        ASSERT_NO_FATAL_FAILURE(fileStandIn(
            *this,
            [&](KvDbDatabase& side, StandInDormer* dormer) {
                auto* roof = new QelDbRoof;
                const QelRoofEdge sloped{0.5, false};
                ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {sloped, sloped, sloped, sloped}, 12.0),
                          Korv::eOk);
                KvDbBlockTableRecord* ms = nullptr;
                ASSERT_EQ(kvdbOpenObject(ms, side.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
                KvDbObjectId roofId;
                ASSERT_EQ(ms->appendKvDbEntity(roofId, roof), Korv::eOk);
                ms->close();
                if (c.roofErased) {
                    ASSERT_EQ(roof->erase(true), Korv::eOk);
                }
                roof->close();
                roofHandle = roofId.handle();
                auto* anchor = new ZevaDbAnchorDormerToRoof;
                ASSERT_EQ(anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference), Korv::eOk);
                ASSERT_EQ(dormer->setAnchor(anchor), Korv::eOk);
                anchor->close();
                ASSERT_EQ(dormer->setLocation(KvGePoint3d(3, 1, 12.7)), Korv::eOk);
            },
            id));
        if (!c.roofErased) {
            KvDbObjectId roofId;
            ASSERT_EQ(db->getKvDbObjectId(roofId, false, roofHandle), Korv::eOk);
            QelDbGeo* roof = nullptr;
            ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
            double elevation = 0.0;
            const bool known = JnDbDormerManager::instance().getMasterRoofElevation(roof, elevation);
            roof->close();
            ASSERT_TRUE(known);
            ASSERT_NEAR(elevation, 12.0, 1e-9);
        }
        ZevaDbDormer* d = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(d, id, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(d->insertionHeight(), c.insertion, 1e-9);
        d->close();
    }
}

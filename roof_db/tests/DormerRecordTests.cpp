// The dormer's value record: defaults, the modified mask of its setters, assignment with the
// master roof's body, and the comparison into the multiple-selection mask.
#include <gtest/gtest.h>

#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"

namespace {

using Data = JnDbDormerData;

TEST(DormerRecord, ANewRecordHoldsItsDefaults) {
    const Data d;
    EXPECT_EQ(d.shape(), ZevaDbDormer::kShaded);
    EXPECT_EQ(d.lastShape(), -2);
    EXPECT_TRUE(d.wallsOnTop());
    EXPECT_TRUE(d.createWalls());
    EXPECT_TRUE(d.isClockWise());
    for (bool flag : {d.interruptEave(), d.createWindows(), d.frontWallIsDifferent(), d.mustRecreateIfDemaged(),
                      d.mouseHeight(), d.wasModified(), d.pickFirstPoint(), d.pickSecondPoint(), d.recreateOnApply})
        EXPECT_FALSE(flag);
    for (double v :
         {d.length(), d.height(), d.insertionHeight(), d.width(), d.masterRoofElevation(), d.roofEdgeDistance()})
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(d.masterRoofId().isNull());
    EXPECT_EQ(d.wallsId().length(), 0);
    EXPECT_EQ(d.selectedFaces().GetSize(), 0);
    EXPECT_EQ(d.roofData().segmentsNo(), 30);
    EXPECT_EQ(d.windowData().buildingPart(), JnDbDormerWindowAssemblyData::kWindow);
    EXPECT_EQ(d.state(), 0u);
}

TEST(DormerRecord, SettersMarkTheirBitsAndCarryTheirSideEffects) {
    Data d;
    d.setShape(ZevaDbDormer::kGable);
    EXPECT_EQ(d.lastShape(), ZevaDbDormer::kShaded);
    EXPECT_EQ(d.state(), 0x1u);

    d.resetModifiedFlag();
    d.setFirstPoint(KvGePoint2d(0, 0));
    d.setSecondPoint(KvGePoint2d(3, 4));
    EXPECT_DOUBLE_EQ(d.length(), 5.0);
    EXPECT_EQ(d.state(), 0x28u);

    d.resetModifiedFlag();
    d.setInsertionHeight(0.5);
    EXPECT_EQ(d.state(), Data::kPointsMod | Data::kInsertionHeightMod);

    // Setters of results and identifiers mark nothing.
    d.resetModifiedFlag();
    d.setMasterRoofElevation(12.0);
    KvArray<KvDbObjectId> walls;
    walls.append(KvDbObjectId());
    d.setWallsId(walls);
    d.setWallsDirection(KvGeVector2d(0, 1));
    d.setRecreateFlag(true);
    EXPECT_EQ(d.state(), 0u);

    struct Case {
        ZevaDbDormer::DormerShape shape;
        bool side; // the height goes to the side elevation, else to the front one
    };
    for (const Case& c : {Case{ZevaDbDormer::kHip, true}, Case{ZevaDbDormer::kTriangle, false},
                          Case{ZevaDbDormer::kCompass, true}, Case{ZevaDbDormer::kRound, false}}) {
        Data r;
        r.setShape(c.shape);
        r.setHeight(2.5);
        EXPECT_DOUBLE_EQ(r.height(), 2.5);
        EXPECT_DOUBLE_EQ(r.roofData().sideElevation(), c.side ? 2.5 : 0.0) << c.shape;
        EXPECT_DOUBLE_EQ(r.roofData().frontElevation(), c.side ? 0.0 : 2.5) << c.shape;
        EXPECT_TRUE(r.state() & Data::kHeightMod);
    }

    // A wall record's setter leaves the difference flag of its field: the flag says that the
    // walls the record sums up disagree, whatever value the record holds.
    JnDbDormerWallData wall;
    wall.setDataDifference(JnDbDormerWallData::kCleanupRadius, true);
    EXPECT_TRUE(wall.isDataDifferent(JnDbDormerWallData::kCleanupRadius));
    wall.setCleanupRadius(0.1);
    EXPECT_TRUE(wall.isDataDifferent(JnDbDormerWallData::kCleanupRadius));
}

TEST(DormerRecord, AssignmentKeepsWidthAndPickFlagsAndACopysFacesAreItsOwn) {
    Data source;
    source.setWidth(1.2);
    source.setPickFirstPoint(true);
    source.setDescription(L"north");
    source.setMasterRoofBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 3, 1)));
    QzArray<Volumod::Face*> faces;
    Volumod::Face* second = source.masterRoofBody().faceList()->next();
    faces.Add(second);
    source.setSelectedFaces(faces);

    Data target;
    target.setWidth(0.8);
    target = source;
    EXPECT_DOUBLE_EQ(target.width(), 0.8);
    EXPECT_FALSE(target.pickFirstPoint());
    EXPECT_EQ(target.description(), source.description());
    EXPECT_EQ(target.state(), source.state()) << "the masks come with the base part";
    ASSERT_EQ(target.masterRoofBody().faceCount(), 6);
    ASSERT_EQ(target.selectedFaces().GetSize(), 1);
    EXPECT_NE(target.selectedFaces()[0], second);
    EXPECT_EQ(target.selectedFaces()[0], target.masterRoofBody().faceList()->next()) << "the same face by order";
    EXPECT_EQ(target.selectedFaces()[0]->body(), &target.masterRoofBody());

    const Data copy(source);
    EXPECT_DOUBLE_EQ(copy.width(), 0.0) << "the copy keeps the default width";
    ASSERT_EQ(copy.selectedFaces().GetSize(), 1);
    EXPECT_EQ(copy.selectedFaces()[0]->body(), &const_cast<Data&>(copy).masterRoofBody());

    // A new body: the faces of the old one are gone with it.
    source.setMasterRoofBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 3, 1)));
    EXPECT_EQ(source.selectedFaces().GetSize(), 0);
}

TEST(DormerRecord, CompareMarksTheDifferingFieldsBeyondTheTolerance) {
    struct Case {
        const char* what;
        void (*change)(Data&);
        uint64_t bits;
    };
    const Case cases[] = {
        {"length 5e-6 apart", [](Data& d) { d.setLength(5.0 + 5e-6); }, 0},
        {"length 2e-5 apart", [](Data& d) { d.setLength(5.0 + 2e-5); }, Data::kLengthMod},
        {"master roof only",
         [](Data& d) {
             d.setMasterRoofId(d.dormerId());
             d.setDormerId(KvDbObjectId());
         },
         0},
        {"points only", [](Data& d) { d.setFirstPointTransf(KvGePoint3d(1, 2, 3)); }, 0},
        {"description", [](Data& d) { d.setDescription(L"North"); }, Data::kDescriptionMod},
        {"shape", [](Data& d) { d.setShape(ZevaDbDormer::kHip); }, Data::kShapeMod},
        {"height", [](Data& d) { d.setHeight(1.0); }, Data::kHeightMod | Data::kRoofDataMod},
        {"front wall",
         [](Data& d) {
             JnDbDormerWallData w;
             w.setBaseWidth(0.3);
             d.setFrontWall(w);
         },
         Data::kFrontWallMod},
        {"walls switch", [](Data& d) { d.setCreateWalls(false); }, Data::kCreateWallsMod},
    };
    for (const Case& c : cases) {
        Data a, b;
        a.setLength(5.0);
        b.setLength(5.0);
        b.setDescription(L"north");
        a.setDescription(L"north");
        c.change(b);
        a.setMultipleSelState(0);
        a.compare(b);
        EXPECT_EQ(a.multipleSelState(), c.bits) << c.what;
    }
    // Bits are never cleared by a comparison.
    Data a, b;
    a.setMultipleSelState(Data::kWidthMod);
    a.compare(b);
    EXPECT_EQ(a.multipleSelState(), Data::kWidthMod);
}

TEST(RoofWindowRecord, EachSetterMarksItsBitsAndAFreeWindowIsPlacedByItsParapet) {
    using W = JnDbRoofWindowData;
    struct Case {
        const char* field;
        void (*set)(W&);
        uint64_t bits;
    };
    const Case cases[] = {
        {"style", [](W& w) { w.setStyleId(KvDbObjectId()); }, 0x1},
        {"description", [](W& w) { w.setDescription(L"Dachfenster"); }, 0x2},
        {"master roof", [](W& w) { w.setMasterRoofId(KvDbObjectId()); }, 0x4},
        {"width", [](W& w) { w.setWidth(0.78); }, 0x8},
        {"height", [](W& w) { w.setHeight(1.18); }, 0x10},
        {"position", [](W& w) { w.setPosition(KvGePoint2d(1, 2)); }, 0x20},
        {"justify", [](W& w) { w.setJustify(2); }, 0x40 | 0x20},
        {"parapet", [](W& w) { w.setParapetDist(0.9); }, 0x80},
        {"head", [](W& w) { w.setHeadDist(2.0); }, 0x100},
        {"from parapet", [](W& w) { w.setFromParapet(true); }, 0x200},
        {"free", [](W& w) { w.setFree(true); }, 0x400 | 0x200},
        {"not free", [](W& w) { w.setFree(false); }, 0x400},
        {"rise", [](W& w) { w.setRise(0.1); }, 0x800},
        {"upper side", [](W& w) { w.setOpUppSide(1); }, 0x1000 | 0x20},
        {"lower side", [](W& w) { w.setOpLowSide(1); }, 0x2000},
        {"drawn size", [](W& w) { w.setUseDrawnSize(true); }, 0x4000},
    };
    for (const Case& c : cases) {
        W w;
        c.set(w);
        EXPECT_EQ(w.state(), c.bits) << c.field;
    }
    W w;
    w.setFree(true);
    EXPECT_TRUE(w.free());
    EXPECT_TRUE(w.fromParapet()) << "a free window is placed by its parapet distance";
    w.setDescription(L"Dachfenster");
    QelRmCString copy = w.description();
    copy += L" 2";
    EXPECT_EQ(w.description(), QelRmCString(L"Dachfenster")) << "the getter gives a copy";
}

} // namespace

// The dormer-window manager: the window record, making, replacing and reading back the window or
// window assembly of a dormer's front wall, the style questions, the size from the wall's face,
// the dormer style copies; and the plan cut plane of dormer walls. Millimetre drawings.
#include <memory>

#include "RoofTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

struct WindowTest : RoofTest {
    JnDbDormerWindowAssemblyManagerImp& windows =
        static_cast<JnDbDormerWindowAssemblyManagerImp&>(JnDbDormerWindowAssemblyManager::instance());
    KvDbObjectId wallId;

    void SetUp() override {
        RoofTest::SetUp();
        setUnit(QelUnit::kMillimeter);
        wallId = addWall(0.0);
    }
    void TearDown() override {
        windows.setOwnerObject(nullptr);
        RoofTest::TearDown();
    }
    void setUnit(int unit) {
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(unit), Korv::eOk);
        setup->close();
    }
    /// A front wall 3000 long, 240 thick, 2500 high, standing at the height, of a wall style.
    KvDbObjectId addWall(double z, bool styled = true) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, 0, z), KvGePoint3d(3000, 0, z), 240, 2500), Korv::eOk);
        if (styled) {
            QelDict styles(qelarch::styleDictionaryName(QelDbWallStyle::desc()), QelDbWallStyle::desc(), db.get());
            KvDbObjectId style = styles.getAt(L"Dormer walls");
            if (style.isNull()) {
                EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Dormer walls", style), Korv::eOk);
            }
            EXPECT_EQ(wall->setStyleId(style), Korv::eOk);
        }
        return add(wall);
    }
    KvDbObjectId addStyle(KvRxClass* cls, const wchar_t* name, int shape = 0) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), cls, name, id), Korv::eOk);
        if (cls == QelDbWindowStyle::desc()) {
            QelDbWindowStyle* s = nullptr;
            EXPECT_EQ(kvdbOpenObject(s, id, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(s->setShapeType(shape), Korv::eOk);
            s->close();
        }
        return id;
    }
    /// A gable dormer record with walls and a window of the given size in the wall.
    void fill(JnDbDormerData& data,
              JnDbDormerWindowAssemblyData::BuildingType part = JnDbDormerWindowAssemblyData::kWindow) {
        data.setShape(ZevaDbDormer::kGable);
        data.setCreateWalls(true);
        data.setCreateWindows(true);
        KvArray<KvDbObjectId> walls;
        walls.append(wallId);
        data.setWallsId(walls);
        JnDbDormerWindowAssemblyData& w = data.windowData();
        w.setBuildingPart(part);
        w.setLength(1010);
        w.setHeight(1250);
        w.setRise(0);
        w.setParapetHeight(900);
        w.setFrameDistance(125);
    }
    int modelSpaceCount() const {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const int n = ms->entityIds().length();
        ms->close();
        return n;
    }
    /// The made object, filed and closed.
    KvDbObjectId make(JnDbDormerData& data) {
        QelDbGeo* object = nullptr;
        EXPECT_EQ(windows.createEntity(data, object), Korv::eOk);
        if (object == nullptr) return KvDbObjectId();
        const KvDbObjectId id = object->objectId();
        object->close();
        return id;
    }
    QelAnchorPositionSetting setting(const KvDbObjectId& id, QelDbAnchorOpeningToWall::PositionKind kind,
                                     bool* has = nullptr) {
        QelDbGeo* object = nullptr;
        EXPECT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        QelDbAnchor* anchor = nullptr;
        EXPECT_EQ(object->openAnchor(anchor, KvDb::kForRead), Korv::eOk);
        auto* opening = QelDbAnchorOpeningToWall::cast(anchor);
        EXPECT_NE(opening, nullptr);
        QelAnchorPositionSetting s;
        if (opening) {
            s = opening->positionSetting(kind);
            if (has) *has = opening->hasPositionSetting(kind);
        }
        object->closeAnchor(anchor);
        object->close();
        return s;
    }
};

QelGeProfile polygon(std::initializer_list<KvGePoint2d> points) {
    KvArray<KvGePoint2d> at;
    for (const KvGePoint2d& p : points) at.append(p);
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(at)), Korv::eOk);
    return profile;
}

TEST_F(WindowTest, TheRecordsDefaultsAndComparison) {
    const JnDbDormerWindowAssemblyData w;
    EXPECT_EQ(w.buildingPart(), JnDbDormerWindowAssemblyData::kWindow);
    EXPECT_DOUBLE_EQ(w.parapetHeight(), 0.2);
    EXPECT_TRUE(w.createStyle());
    EXPECT_FALSE(w.adjustSize());
    EXPECT_TRUE(w.styleId().isNull());
    EXPECT_TRUE(w.endcapStyleId().isNull());
    EXPECT_TRUE(w.layer().IsEmpty());
    EXPECT_TRUE(w.assLayer().IsEmpty());
    JnDbRevealsData reveals;
    (void)reveals.init();
    EXPECT_TRUE(w.revealsData() == reveals);
    EXPECT_FALSE(w.hasReveals());

    JnDbDormerWindowAssemblyData other = w;
    other.setLayer(QelRmCString(L"A"));
    other.setAssLayer(QelRmCString(L"B"));
    EXPECT_TRUE(w.compare(other)) << "the layers take no part";
    other.setHeight(1e-5);
    EXPECT_TRUE(w.compare(other));
    other.setHeight(2e-5);
    EXPECT_FALSE(w.compare(other));
    JnDbRevealsData shaped = reveals;
    shaped.bevel = JnDbRevealsData::kBevel1;
    other = w;
    other.setRevealsData(shaped);
    EXPECT_TRUE(other.hasReveals());
    EXPECT_FALSE(w.compare(other));
    other.initWithDefaults();
    EXPECT_TRUE(w.compare(other));
}

TEST_F(WindowTest, CreationNeedsWindowsAndAFrontWallAndLeavesNothingHalfMade) {
    const int before = modelSpaceCount();
    struct Case {
        bool createWindows;
        bool withWall;
        bool wallIsALine;
        Korv::ErrorStatus expected;
    };
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    for (const Case& c : {Case{false, true, false, Korv::eDataMissing}, Case{true, false, false, Korv::eDataMissing},
                          Case{true, true, true, Korv::eWrongClass}}) {
        JnDbDormerData data;
        fill(data);
        data.setCreateWindows(c.createWindows);
        KvArray<KvDbObjectId> walls;
        if (c.withWall) walls.append(c.wallIsALine ? line : wallId);
        data.setWallsId(walls);
        QelDbGeo* object = nullptr;
        EXPECT_EQ(windows.createEntity(data, object), c.expected);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(modelSpaceCount(), before + 1) << "only the line: a window in no wall is gone again";
    }
}

TEST_F(WindowTest, ANewAssemblyTakesItsLayerNameAndStandsInTheFrontWall) {
    JnDbDormerData data;
    fill(data, JnDbDormerWindowAssemblyData::kWindowAssembly);
    data.windowData().setLayer(QelRmCString(L"Mine"));
    const KvDbObjectId id = make(data);
    EXPECT_EQ(data.windowData().assLayer(), QelRmCString(QzDbUtils::getLayerByKey(qelarch::layerKeyOfNumber(91))));
    EXPECT_EQ(data.windowData().layer(), QelRmCString(L"Mine"));
    QelDbWindowAssembly* a = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(a->wallId(), wallId);
    EXPECT_TRUE(a->cutsWallHole());
    EXPECT_DOUBLE_EQ(a->width(), 1010);
    EXPECT_DOUBLE_EQ(a->height(), 1250);
    a->close();
    EXPECT_DOUBLE_EQ(setting(id, QelDbAnchorOpeningToWall::kVertical).distance, 900);
    EXPECT_DOUBLE_EQ(setting(id, QelDbAnchorOpeningToWall::kInWall).distance, 125);
    // The wall leaves the assembly's box out.
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
    Volumod::Body body;
    ASSERT_EQ(wall->bodyLocal(body), Korv::eOk);
    wall->close();
    EXPECT_NEAR(body.volume(), 3000.0 * 240 * 2500 - 1010.0 * 240 * 1250, 1.0);
}

TEST_F(WindowTest, AnAssemblyRecordReplacesAResidentWindow) {
    JnDbDormerData data;
    fill(data);
    const KvDbObjectId old = make(data);
    KvArray<KvDbObjectId> ids;
    ids.append(old);
    data.setWindowsId(ids);
    data.windowData().setBuildingPart(JnDbDormerWindowAssemblyData::kWindowAssembly);
    QelDbGeo* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, old, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(windows.applyEntityData(object, data, false), Korv::eOk);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(QelDbWindowAssembly::cast(object), nullptr);
    EXPECT_TRUE(object->isWriteEnabled());
    ASSERT_EQ(data.windowsId().length(), 1);
    EXPECT_EQ(data.windowsId()[0], object->objectId());
    object->close();
    EXPECT_TRUE(old.isErased());

    // A new object of the wrong class cannot be replaced.
    QelDbGeo* loose = new QelDbWindow;
    EXPECT_EQ(windows.applyEntityData(loose, data, false), Korv::eNotCreated);
    delete loose;
}

TEST_F(WindowTest, WithoutAdjustingTheWindowTakesTheRecordAndReadsItBack) {
    const KvDbObjectId style = addStyle(QelDbWindowStyle::desc(), L"Plain");
    const KvDbObjectId endcap = [&] {
        KvDbObjectId id;
        EXPECT_EQ(QelDbOpeningEndcapStyle::create(db.get(), L"Cap", id), Korv::eOk);
        return id;
    }();
    JnDbDormerData data;
    fill(data);
    data.windowData().setStyleId(style);
    data.windowData().setRise(300);
    data.windowData().setEndcapStyleId(endcap);
    const KvDbObjectId id = make(data);
    QelDbGeo* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
    JnDbDormerData back;
    back.setWallsOnTop(true);
    EXPECT_EQ(windows.getEntityData(object, back), Korv::eOk);
    object->close();
    const JnDbDormerWindowAssemblyData& w = back.windowData();
    EXPECT_EQ(w.styleId(), style);
    EXPECT_DOUBLE_EQ(w.length(), 1010);
    EXPECT_DOUBLE_EQ(w.height(), 1250);
    EXPECT_DOUBLE_EQ(w.rise(), 300);
    EXPECT_DOUBLE_EQ(w.parapetHeight(), 900);
    EXPECT_DOUBLE_EQ(w.frameDistance(), 125);
    EXPECT_EQ(w.endcapStyleId(), endcap);
    EXPECT_FALSE(w.layer().IsEmpty()) << "the window's layer";

    // Reveals: the in-wall distance is not written, and the end cap goes only when asked.
    JnDbRevealsData shaped;
    (void)shaped.init();
    shaped.quoin = JnDbRevealsData::kQuoin1;
    data.windowData().setRevealsData(shaped);
    data.windowData().setFrameDistance(50);
    for (bool clear : {false, true}) {
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(windows.applyEntityData(object, data, clear), Korv::eOk);
        object->close();
        EXPECT_DOUBLE_EQ(setting(id, QelDbAnchorOpeningToWall::kInWall).distance, 125);
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(windows.getEntityData(object, back), Korv::eOk);
        object->close();
        EXPECT_EQ(back.windowData().endcapStyleId().isNull(), clear);
    }
}

TEST_F(WindowTest, TheSillLeavesOutHowFarTheDormerStandsAboveTheWallsBottom) {
    // The dormer's lowest point lies 300 above the wall's bottom.
    auto* dormer = new ZevaDbDormer;
    ASSERT_EQ(dormer->setLength(2000), Korv::eOk);
    ASSERT_EQ(dormer->setWidth(1500), Korv::eOk);
    ASSERT_EQ(dormer->setStartPoint(KvGePoint3d(0, 0, 1000)), Korv::eOk);
    const KvDbObjectId dormerId = add(dormer);
    ZevaDbDormer* owner = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(owner, dormerId, KvDb::kForRead), Korv::eOk);
    KvDbExtents box;
    const double lowest = kvdbGetGeomExtents(owner, box) == Korv::eOk ? box.minPoint().z : owner->location().z;
    wallId = addWall(lowest - 300);
    JnDbDormerData data;
    fill(data);
    const KvDbObjectId id = make(data);
    windows.setOwnerObject(owner);
    for (bool onTop : {false, true}) {
        JnDbDormerData back;
        back.setWallsOnTop(onTop);
        QelDbGeo* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(windows.getEntityData(object, back), Korv::eOk);
        object->close();
        EXPECT_NEAR(back.windowData().parapetHeight(), onTop ? 900 : 600, 1e-9);
    }
    // Written back with the dormer as owner, the anchor gets the correction added again.
    QelDbGeo* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForWrite), Korv::eOk);
    data.windowData().setParapetHeight(600);
    data.setWallsOnTop(false);
    EXPECT_EQ(windows.applyEntityData(object, data, false), Korv::eOk);
    object->close();
    EXPECT_NEAR(setting(id, QelDbAnchorOpeningToWall::kVertical).distance, 900, 1e-9);
    owner->close();
}

TEST_F(WindowTest, StyleShapeByDormerShape) {
    struct Case {
        ZevaDbDormer::DormerShape shape;
        int styleShape;
        bool fits;
        int required;
    };
    const Case cases[] = {{ZevaDbDormer::kShaded, 0, true, 0},       {ZevaDbDormer::kHip, 10, false, 0},
                          {ZevaDbDormer::kTrapezoid, 13, false, 13}, {ZevaDbDormer::kTriangle, 8, true, 8},
                          {ZevaDbDormer::kGable, 10, true, 10},      {ZevaDbDormer::kGable, 13, false, 10},
                          {ZevaDbDormer::kRound, 2, true, 2},        {ZevaDbDormer::kCompass, 2, false, 5},
                          {ZevaDbDormer::kNoShape, 0, false, -7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        JnDbDormerData data;
        fill(data);
        data.setShape(c.shape);
        data.windowData().setStyleId(addStyle(
            QelDbWindowStyle::desc(),
            (L"S" + std::to_wstring(c.shape + 2) + L"_" + std::to_wstring(c.styleShape)).c_str(), c.styleShape));
        int required = -7;
        EXPECT_EQ(windows.checkStyleShape(data, required), c.fits);
        EXPECT_EQ(required, c.required);
    }
    JnDbDormerData none;
    none.setShape(ZevaDbDormer::kGable);
    int required = -7;
    EXPECT_FALSE(windows.checkStyleShape(none, required)) << "no style";
    EXPECT_EQ(required, -7);
}

TEST_F(WindowTest, AssemblyStyleSizeFromItsCustomShape) {
    const KvDbObjectId style = addStyle(QelDbWindowAssemblyStyle::desc(), L"Band");
    double height = -1, width = -1;
    EXPECT_FALSE(windows.getStyleSize(style, height, width)) << "no custom shape";
    EXPECT_FALSE(windows.getStyleSize(KvDbObjectId(), height, width));
    auto shape = std::make_unique<QelAssemblyCustomShape>();
    QelAssemblyShapeElement element;
    ASSERT_EQ(element.curve.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(1200, 0.0005), 0.0)),
              Korv::eOk);
    shape->elements().push_back(element);
    QelDbWindowAssemblyStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(s->setCustomShapeData(std::move(shape)), Korv::eOk);
    s->close();
    EXPECT_TRUE(windows.getStyleSize(style, height, width));
    EXPECT_NEAR(width, 1200, 1e-9);
    EXPECT_NEAR(height, 1200, 1e-9) << "a flat shape stands for a square";
}

TEST_F(WindowTest, OpeningSizeFromTheShrunkenWallFace) {
    struct Case {
        const char* name;
        QelGeProfile face;
        double side, top, bottom;
        double width, height, rise;
    };
    const Case cases[] = {
        {"rectangle, its bottom below the axis", polygon({{-1000, -100}, {1000, -100}, {1000, 1500}, {-1000, 1500}}),
         100, 200, 300, 1800, 1100, 0},
        {"gable", polygon({{-1000, 0}, {1000, 0}, {1000, 1000}, {0, 1600}, {-1000, 1000}}), 0, 0, 0, 2000, 1600, 600},
        // The signed ordinates count: the eaves below the axis are the low points.
        {"centred gable",
         polygon({{-500, -800}, {500, -800}, {500, -100}, {400, -50}, {0, 800}, {-400, -50}, {-500, -100}}), 0, 0, 0,
         1000, 1600, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QelGeProfile face = c.face;
        ASSERT_EQ(windows.offsetOpeningProfile(face, c.side, c.top, c.bottom), Korv::eOk);
        double width = 0, height = 0, rise = -1;
        ASSERT_TRUE(windows.computeOpeningSize(&face, width, height, rise));
        EXPECT_NEAR(width, c.width, 1e-6);
        EXPECT_NEAR(height, c.height, 1e-6);
        EXPECT_NEAR(rise, c.rise, 1e-6);
    }
    QelGeProfile empty;
    EXPECT_EQ(windows.offsetOpeningProfile(empty, 1, 1, 1), Korv::eBadInput);
    double width = 7, height = 7, rise = 7;
    EXPECT_FALSE(windows.computeOpeningSize(&empty, width, height, rise));
    EXPECT_FALSE(windows.computeOpeningSize(nullptr, width, height, rise));
    EXPECT_EQ(width, 7);
}

TEST_F(WindowTest, DormerStyleCopiesTakeTheNextFreeNumber) {
    const std::wstring marker = L"_" + zr::moduleText(8303) + L"_";
    const KvDbObjectId source = addStyle(QelDbWindowStyle::desc(), L"Fenster", 3);
    for (const std::wstring& taken : {L"Fenster" + marker + L"1", L"Fenster" + marker + L"3", L"Fenster" + marker})
        (void)addStyle(QelDbWindowStyle::desc(), taken.c_str());
    KvDbObjectId first, second;
    ASSERT_EQ(windows.createDormerStyle(1, source, first), Korv::eOk);
    std::wstring name;
    ASSERT_TRUE(windows.getStyleName(1, first, name));
    EXPECT_EQ(name, L"Fenster" + marker + L"4");
    QelDbWindowStyle* copy = nullptr;
    ASSERT_EQ(kvdbOpenObject(copy, first, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(copy->shapeType(), 3) << "a copy of the source";
    copy->close();
    ASSERT_EQ(windows.createDormerStyle(1, first, second), Korv::eOk);
    ASSERT_TRUE(windows.getStyleName(1, second, name));
    EXPECT_EQ(name, L"Fenster" + marker + L"5");

    KvDbObjectId made;
    EXPECT_EQ(windows.createDormerStyle(1, KvDbObjectId(), made), Korv::eBadInput);
    EXPECT_FALSE(windows.getStyleName(3, first, name));
    std::wstring wall;
    EXPECT_TRUE(windows.buildProfileDefinitionName(wallId, wall));
    EXPECT_EQ(wall, wallId.handle().ascii() + L"_" + zr::moduleText(5057));
    EXPECT_FALSE(windows.buildProfileDefinitionName(KvDbObjectId(), wall));
}

TEST_F(WindowTest, ASizedWindowOfAGableDormerGetsAShapedCopyUnlessItsStyleFits) {
    const KvDbObjectId plain = addStyle(QelDbWindowStyle::desc(), L"Plain", 0);
    const KvDbObjectId gable = addStyle(QelDbWindowStyle::desc(), L"Gable", 10);
    struct Case {
        KvDbObjectId style;
        bool createStyle;
        bool copied;
    };
    for (const Case& c : {Case{plain, true, true}, Case{gable, true, false}, Case{plain, false, false}}) {
        JnDbDormerData data;
        fill(data);
        data.windowData().setStyleId(c.style);
        data.windowData().setCreateStyle(c.createStyle);
        data.windowData().setAdjustSize(true);
        data.windowData().setDistFromBottom(400);
        const KvDbObjectId id = make(data);
        QelDbWindow* window = nullptr;
        ASSERT_EQ(kvdbOpenObject(window, id, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId used = window->styleId();
        window->close();
        EXPECT_EQ(used != c.style, c.copied);
        EXPECT_DOUBLE_EQ(setting(id, QelDbAnchorOpeningToWall::kVertical).distance, 400)
            << "the sill follows the distance from the bottom";
    }
    // In a preview a temporary copy is made whatever the style.
    ZevaDbDormer::setIsInPreview(true);
    JnDbDormerData data;
    fill(data);
    data.windowData().setStyleId(gable);
    data.windowData().setAdjustSize(true);
    const KvDbObjectId id = make(data);
    ZevaDbDormer::setIsInPreview(false);
    QelDbWindow* window = nullptr;
    ASSERT_EQ(kvdbOpenObject(window, id, KvDb::kForRead), Korv::eOk);
    std::wstring name;
    EXPECT_TRUE(windows.getStyleName(1, window->styleId(), name));
    window->close();
    EXPECT_EQ(name, L"TemporaryStyle4PreviewObject");

    QelDbWindow* none = nullptr;
    EXPECT_EQ(windows.applyWindowData(none, data, false), Korv::eNothingThere);
    QelDbGeo* wall = new QelDbWall;
    EXPECT_EQ(windows.getEntityData(wall, data), Korv::eBadInput) << "neither window nor assembly";
    delete wall;
}

// ---- the plan cut of dormer walls

struct CutPlaneTest : WindowTest {
    KvDbObjectIdArray planReps() {
        KvDbObjectIdArray all, plans;
        EXPECT_EQ(QelDispRepManager::getDispReps(db.get(), QelDbWall::desc(), all), Korv::eOk);
        for (int i = 0; i < all.length(); ++i) {
            QelDbDispRep* rep = nullptr;
            if (qeldisplay::openDispRep(all[i], rep, KvDb::kForRead) != Korv::eOk) continue;
            if (QelDbDispRepWallPlan::cast(rep)) plans.append(all[i]);
            rep->close();
        }
        return plans;
    }
    int overridesOf(const KvDbObjectId& id) {
        KvDbObject* object = nullptr;
        EXPECT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        const int n = qeldisplay::numDispPropsOverrides(object);
        object->close();
        return n;
    }
    /// The wall's plan properties for the representation.
    QelDbDispPropsWallPlan* planProps(const KvDbObjectId& rep) {
        QelDbWall* wall = nullptr;
        EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForRead), Korv::eOk);
        KvDbObjectId props;
        EXPECT_EQ(qeldisplay::getOverride(wall, rep, props), Korv::eOk);
        wall->close();
        QelDbDispPropsWallPlan* p = nullptr;
        EXPECT_EQ(kvdbOpenObject(p, props, KvDb::kForRead), Korv::eOk);
        return p;
    }
};

TEST_F(CutPlaneTest, EachWallPlanRepresentationGetsOneOverrideCutAboveTheBase) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    // Modules loaded with the product (the priorities module) may bring wall plan representations
    // of their own; the copy adds one more.
    KvDbObjectIdArray plans = planReps();
    ASSERT_GE(plans.length(), 1);
    const int before = plans.length();
    KvDbObjectId copyRep, copyProps;
    ASSERT_EQ(QelDispRepManager::copyDispRep(db.get(), plans[0], L"Dormer plan", copyRep, copyProps), Korv::eOk);
    plans = planReps();
    ASSERT_EQ(plans.length(), before + 1);
    // The wall has a plan override of its own already; the style two for the first representation.
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    QelDbDispProps own;
    ASSERT_EQ(qeldisplay::setOverride(wall, plans[0], own), Korv::eOk);
    const KvDbObjectId styleId = wall->styleId();
    wall->close();
    ASSERT_FALSE(styleId.isNull());
    KvDbObject* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    for (const wchar_t* name : {L"First", L"Second"}) {
        auto* props = new QelDbDispProps;
        ASSERT_EQ(props->appendComponent(new QelDispCompEnt(name, 1)), Korv::eOk);
        KvDbObjectId propsId;
        ASSERT_EQ(qeldisplay::storeOverrideDispProps(style, props, propsId), Korv::eOk);
        auto* record = new QelDbDispPropsOverride;
        ASSERT_EQ(record->setDispRepId(plans[0]), Korv::eOk);
        ASSERT_EQ(record->setDispPropsId(propsId), Korv::eOk);
        ASSERT_EQ(qeldisplay::appendDispPropsOverride(style, record), Korv::eOk);
    }
    style->close();

    JnDbDormerData data;
    EXPECT_TRUE(JnDbDormerWallManager::instance().setWallCutPlane(wallId, true, data));
    EXPECT_EQ(overridesOf(wallId), plans.length()) << "one per plan representation";
    for (int i = 0; i < plans.length(); ++i) {
        QelDbDispPropsWallPlan* p = planProps(plans[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->hasOwnCutPlane());
        EXPECT_DOUBLE_EQ(p->cutPlaneHeight(), 200);
        EXPECT_FALSE(p->secondCutPlane());
        if (i == 0) {
            ASSERT_GT(p->numComponents(), 0);
            EXPECT_EQ(p->componentAt(0)->name(), L"First") << "the style's first override wins";
        }
        p->close();
    }
    // Again: still one each.
    EXPECT_TRUE(JnDbDormerWallManager::instance().setWallCutPlane(wallId, true, data));
    EXPECT_EQ(overridesOf(wallId), plans.length());

    // A front wall re-created for a dormer with windows is cut 100 above the window's sill.
    data.setCreateWindows(true);
    data.windowData().setParapetHeight(300);
    EXPECT_TRUE(JnDbDormerWallManager::instance().setWallCutPlane(wallId, false, data));
    QelDbDispPropsWallPlan* p = planProps(plans[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->cutPlaneHeight(), 400);
    p->close();
    data.windowData().setAdjustSize(true);
    data.windowData().setDistFromBottom(500);
    EXPECT_TRUE(JnDbDormerWallManager::instance().setWallCutPlaneForPreview(wallId, false, data));
    EXPECT_EQ(overridesOf(wallId), 1) << "a preview covers the top view's representation only";
    p = planProps(plans[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->cutPlaneHeight(), 600);
    p->close();
}

TEST_F(CutPlaneTest, MetreDrawingsAndBadInput) {
    setUnit(QelUnit::kMeter);
    JnDbDormerData data;
    EXPECT_TRUE(JnDbDormerWallManager::instance().setWallCutPlane(wallId, true, data));
    KvDbObjectIdArray plans = planReps();
    ASSERT_FALSE(plans.isEmpty());
    QelDbDispPropsWallPlan* p = planProps(plans[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->cutPlaneHeight(), 0.2);
    p->close();

    EXPECT_FALSE(JnDbDormerWallManager::instance().setWallCutPlane(KvDbObjectId(), true, data));
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    EXPECT_FALSE(JnDbDormerWallManager::instance().setWallCutPlane(line, true, data)) << "no wall";
    EXPECT_FALSE(JnDbDormerWallManager::instance().setWallCutPlane(addWall(0, false), true, data)) << "no style";
    double scale = 7;
    EXPECT_FALSE(JnDbDormerWallManager::getMetersScale(nullptr, scale));
    EXPECT_EQ(scale, 1.0);
    setUnit(QelUnit::kMillimeter);
    EXPECT_TRUE(JnDbDormerWallManager::getMetersScale(db.get(), scale));
    EXPECT_DOUBLE_EQ(scale, 1000.0);
}

} // namespace

namespace {
TEST_F(WindowTest, AnAssemblyStyleWithASizeOfItsOwnIsNeitherCopiedNorResized) {
    for (bool sized : {true, false}) {
        SCOPED_TRACE(sized);
        const KvDbObjectId style = addStyle(QelDbWindowAssemblyStyle::desc(), sized ? L"Fixed band" : L"Free band");
        if (sized) {
            auto shape = std::make_unique<QelAssemblyCustomShape>();
            QelAssemblyShapeElement element;
            ASSERT_EQ(element.curve.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(1200, 900), 0.0)),
                      Korv::eOk);
            shape->elements().push_back(element);
            QelDbWindowAssemblyStyle* s = nullptr;
            ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(s->setCustomShapeData(std::move(shape)), Korv::eOk);
            s->close();
        }
        JnDbDormerData data;
        fill(data, JnDbDormerWindowAssemblyData::kWindowAssembly);
        data.windowData().setStyleId(style);
        data.windowData().setAdjustSize(true);
        const KvDbObjectId id = make(data);
        QelDbWindowAssembly* a = nullptr;
        ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(a->styleId() == style, sized) << "only a style without a size of its own is copied";
        if (sized) {
            EXPECT_DOUBLE_EQ(a->width(), 1010);
            EXPECT_DOUBLE_EQ(a->height(), 1250);
        }
        a->close();
    }
}
} // namespace

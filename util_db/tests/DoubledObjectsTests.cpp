// The doubled-object check: doubles by kind on one layer, the one with the greater id moved to
// the doubles layer (its name made free with a suffix), solids that hold one another, and bad
// input.

#include <memory>

#include "UtilTestUtil.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaUtilDb/QzDbDoubledObjManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXline.h"
#include "qelarch/QelDbPolygon.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"

struct DoubledObjectsTest : UtilTest {
    void SetUp() override {
        UtilTest::SetUp();
        for (const wchar_t* layer : {L"A", L"B"})
            ASSERT_EQ(QzDbLayerManager_::instance().createLayer(layer, L"", 7, L"Continuous", -3, L"Normal", true,
                                                                false, false, false, false),
                      Korv::eOk);
    }
    void TearDown() override {
        QzDbDoubledObjManager::killInstance();
        UtilTest::TearDown();
    }
    KvDbObjectId onLayer(KvDbEntity* e, const wchar_t* layer) {
        EXPECT_EQ(e->setLayer(layer), Korv::eOk);
        return add(e);
    }
    std::wstring layerOf(KvDbObjectId id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const std::wstring name = e->layer();
        e->close();
        return name;
    }
    int check(std::initializer_list<KvRxClass*> kinds, const CString& layer = L"Doubles",
              Korv::ErrorStatus expected = Korv::eOk) {
        QzDbDoubledObjManager& manager = QzDbDoubledObjManager::instance();
        manager.clearAllowedClassesArray();
        for (KvRxClass* k : kinds) manager.addAllowedClass(k);
        int count = -1;
        EXPECT_EQ(manager.startChecking(layer, KvArray<KvDbObjectId>(), count), expected);
        return count;
    }
    bool hasLayer(const wchar_t* name) {
        KvDbObjectId id;
        return QzDbLayerManager_::instance().getLayerKeyStyleId(id, name) == Korv::eOk;
    }
};

TEST_F(DoubledObjectsTest, EqualLinesOnOneLayerAreDoubledAndTheLaterOneMoves) {
    const KvDbObjectId first = onLayer(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 1, 0)), L"A");
    const KvDbObjectId reversed = onLayer(new KvDbLine(KvGePoint3d(3, 1, 0), KvGePoint3d(0, 0, 0)), L"A");
    const KvDbObjectId elsewhere = onLayer(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 1, 0)), L"B");
    EXPECT_EQ(check({KvDbLine::desc()}), 1);
    EXPECT_EQ(layerOf(first), L"A");
    EXPECT_EQ(layerOf(reversed), L"Doubles");
    EXPECT_EQ(layerOf(elsewhere), L"B") << "on another layer it is no double";
}

TEST_F(DoubledObjectsTest, ThreeEqualCirclesGiveTwoDoublesAndATakenNameGetsASuffix) {
    ASSERT_EQ(QzDbLayerManager_::instance().createLayer(L"Doubles", L"", 7, L"Continuous", -3, L"Normal", true, false,
                                                        false, false, false),
              Korv::eOk);
    std::vector<KvDbObjectId> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(onLayer(new KvDbCircle(KvGePoint3d(1, 1, 0), KvGeVector3d(0, 0, 1), 2), L"A"));
    const CString name = L"Doubles";
    EXPECT_EQ(check({KvDbCircle::desc(), KvDbCircle::desc()}, name), 2);
    EXPECT_EQ(std::wstring(name.GetString()), L"Doubles") << "the caller's name is unchanged";
    EXPECT_EQ(layerOf(ids[0]), L"A");
    EXPECT_EQ(layerOf(ids[1]), L"Doubles_1");
    EXPECT_EQ(layerOf(ids[2]), L"Doubles_1");
}

// A ray is doubled only from the same base point; a construction line also from another base
// point on it. A reversed direction or a parallel line is no double.
TEST_F(DoubledObjectsTest, RaysAndConstructionLinesAreDoubledByDirectionAndBase) {
    const KvGePoint3d base(1, 2, 0);
    const KvGeVector3d dir(1, 1, 0);
    const KvDbObjectId ray = onLayer(new KvDbRay(base, dir), L"A");
    const KvDbObjectId xline = onLayer(new KvDbXline(base, dir), L"A");
    const struct {
        bool isRay;
        KvGePoint3d base;
        KvGeVector3d dir;
        bool doubled;
    } cases[] = {{true, base, dir * 3, true},       {true, {3, 4, 0}, dir, false},    {true, base, -dir, false},
                 {false, {3, 4, 0}, dir * 2, true}, {false, {3, 4.1, 0}, dir, false}, {false, base, -dir, false}};
    for (const auto& c : cases) {
        KvDbEntity* other =
            c.isRay ? static_cast<KvDbEntity*>(new KvDbRay(c.base, c.dir)) : new KvDbXline(c.base, c.dir);
        const KvDbObjectId id = onLayer(other, L"A");
        EXPECT_EQ(check({c.isRay ? KvDbRay::desc() : KvDbXline::desc()}), c.doubled ? 1 : 0)
            << (c.isRay ? "ray " : "xline ") << c.base.x << "," << c.base.y << " dir " << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(layerOf(c.isRay ? ray : xline), L"A");
        EXPECT_EQ(layerOf(id) != L"A", c.doubled) << "a double moves to the doubles layer";
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->erase(), Korv::eOk);
        e->close();
    }
}

TEST_F(DoubledObjectsTest, AWallInsideAnotherIsDoubledOnePartlyOverlappingIsNot) {
    auto wall = [&](double x0, double x1, double width, double height) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(x0, 0, 0), KvGePoint3d(x1, 0, 0), width, height), Korv::eOk);
        return onLayer(w, L"A");
    };
    const KvDbObjectId large = wall(0, 4, 0.3, 3);
    const KvDbObjectId inside = wall(1, 2, 0.2, 2);
    const KvDbObjectId partly = wall(3, 6, 0.3, 3);
    QzDbDoubledObjManagerImp imp;
    EXPECT_TRUE(imp.areDoubled(QelDbWall::desc(), large, inside));
    EXPECT_FALSE(imp.areDoubled(QelDbWall::desc(), large, partly));
    EXPECT_EQ(check({QelDbWall::desc()}), 1);
    EXPECT_EQ(layerOf(inside), L"Doubles");
    EXPECT_EQ(layerOf(partly), L"A");
}

TEST_F(DoubledObjectsTest, NothingDoubledMakesNoLayerAndBadInputChangesNothing) {
    onLayer(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), L"A");
    onLayer(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0)), L"A");
    onLayer(new KvDbText(KvGePoint3d(0, 0, 0), L"x"), L"A");
    onLayer(new KvDbText(KvGePoint3d(0, 0, 0), L"x"), L"A");
    EXPECT_EQ(check({KvDbLine::desc(), KvDbText::desc()}), 0) << "texts have no comparison";
    EXPECT_FALSE(hasLayer(L"Doubles"));
    EXPECT_EQ(check({KvDbLine::desc()}, L"", static_cast<Korv::ErrorStatus>(200)), 0);
    EXPECT_EQ(check({}), 0) << "no kind allowed";
}

// Curtain walls as the check dialog hands them over (the layout class): one lying on another is
// doubled; one moved 0.2 along its baseline overlaps it only partly and is no double.
TEST_F(DoubledObjectsTest, ACurtainWallOnAnotherIsDoubledOneMovedAlongItIsNot) {
    // Their solids are what the model display draws of them, in a drawing in metres.
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    auto curtainWall = [&](double x0, double x1) {
        auto* cw = new QelDbCurtainWallLayout;
        EXPECT_EQ(cw->setBaseline(KvGePoint3d(x0, 0, 0), KvGePoint3d(x1, 0, 0)), Korv::eOk);
        EXPECT_EQ(cw->setHeight(2.75), Korv::eOk);
        return onLayer(cw, L"A");
    };
    const KvDbObjectId first = curtainWall(0, 4);
    const KvDbObjectId same = curtainWall(0, 4);
    const KvDbObjectId moved = curtainWall(0.2, 4.2);
    QzDbDoubledObjManagerImp imp;
    EXPECT_TRUE(imp.areDoubled(QelDbCurtainWallLayout::desc(), first, same));
    EXPECT_FALSE(imp.areDoubled(QelDbCurtainWallLayout::desc(), first, moved));
    EXPECT_EQ(check({QelDbCurtainWallLayout::desc()}), 1);
    EXPECT_EQ(layerOf(first), L"A");
    EXPECT_EQ(layerOf(same), L"Doubles");
    EXPECT_EQ(layerOf(moved), L"A");
}

// Polygons (the profile objects): a 4 x 3 outline with a 1 x 1 hole at (10, 20), turned 30
// degrees. The same again is doubled; moved by 0.05, turned by 0.05 more (both beyond the point
// tolerance in the drawing's units), facing down or with the hole 0.1 further right it is not.
TEST_F(DoubledObjectsTest, APolygonIsDoubledByLocationNormalRotationAndOutline) {
    auto polygon = [&](KvGePoint3d at, double turn, bool down, double holeX) {
        auto rect = [](double x0, double y0, double x1, double y1) {
            KvArray<KvGePoint2d> corners;
            for (const KvGePoint2d& p :
                 {KvGePoint2d(x0, y0), KvGePoint2d(x1, y0), KvGePoint2d(x1, y1), KvGePoint2d(x0, y1)})
                corners.append(p);
            return corners;
        };
        QelGeProfile profile;
        EXPECT_EQ(profile.appendRing(QelGeRing(rect(0, 0, 4, 3))), Korv::eOk);
        auto* hole = new QelGeRing(rect(holeX, 1, holeX + 1, 2));
        hole->setOrientation(false);
        EXPECT_EQ(profile.appendRing(hole), Korv::eOk);
        auto* p = new QelDbPolygon;
        EXPECT_EQ(p->setProfile(profile), Korv::eOk);
        const KvGeVector3d z = down ? -KvGeVector3d::kZAxis : KvGeVector3d::kZAxis;
        KvGeMatrix3d ecs = KvGeMatrix3d::rotation(turn, z, KvGePoint3d::kOrigin);
        ecs = KvGeMatrix3d::translation(at - KvGePoint3d::kOrigin) * ecs;
        EXPECT_EQ(p->setEcs(ecs), Korv::eOk);
        return onLayer(p, L"A");
    };
    const double turn = M_PI / 6;
    const KvGePoint3d at(10, 20, 0);
    const KvDbObjectId first = polygon(at, turn, false, 1);
    const struct {
        const char* what;
        KvGePoint3d at;
        double turn;
        bool down;
        double holeX;
        bool doubled;
    } cases[] = {{"the same", at, turn, false, 1, true},
                 {"moved by 0.05", KvGePoint3d(10.05, 20, 0), turn, false, 1, false},
                 {"turned by 0.05", at, turn + 0.05, false, 1, false},
                 {"facing down", at, turn, true, 1, false},
                 {"the hole moved", at, turn, false, 1.1, false}};
    QzDbDoubledObjManagerImp imp;
    for (const auto& c : cases) {
        const KvDbObjectId other = polygon(c.at, c.turn, c.down, c.holeX);
        EXPECT_EQ(imp.areDoubled(QelDbPolygon::desc(), first, other), c.doubled) << c.what;
        EXPECT_EQ(check({QelDbPolygon::desc()}), c.doubled ? 1 : 0) << c.what;
        EXPECT_EQ(layerOf(first), L"A");
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, other, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->erase(), Korv::eOk);
        e->close();
    }
}

// Among a row of 200 distinct lines 1 apart, doubles far from one another: at x 10 an equal line,
// at x 120 one drawn the other way round, at x 150 one 5e-6 off (within the check's 1e-5), at x 180
// one 0.01 off (no double), and three equal lines at x 199 (two doubles); off the row a circle with
// its double at (5000, -3000). Five doubled lines and the circle: six, each the later one moved; the
// near miss stays.
TEST_F(DoubledObjectsTest, DoublesAnywhereInALargeDrawingAreFoundAndNearMissesAreNot) {
    for (int i = 0; i < 200; ++i) (void)onLayer(new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 1, 0)), L"A");
    struct Extra {
        KvGePoint3d from, to;
        bool doubled;
    };
    const Extra extras[] = {{{10, 0, 0}, {10, 1, 0}, true},
                            {{120, 1, 0}, {120, 0, 0}, true},
                            {{150 + 5e-6, 0, 0}, {150 + 5e-6, 1, 0}, true},
                            {{180.01, 0, 0}, {180.01, 1, 0}, false},
                            {{199, 0, 0}, {199, 1, 0}, true},
                            {{199, 0, 0}, {199, 1, 0}, true}};
    std::vector<std::pair<KvDbObjectId, bool>> added;
    for (const Extra& e : extras) added.emplace_back(onLayer(new KvDbLine(e.from, e.to), L"A"), e.doubled);
    (void)onLayer(new KvDbCircle(KvGePoint3d(5000, -3000, 0), KvGeVector3d::kZAxis, 2.0), L"A");
    const KvDbObjectId circle = onLayer(new KvDbCircle(KvGePoint3d(5000, -3000, 0), KvGeVector3d::kZAxis, 2.0), L"A");
    EXPECT_EQ(check({KvDbLine::desc(), KvDbCircle::desc()}), 6);
    for (const auto& [id, doubled] : added) EXPECT_EQ(layerOf(id), doubled ? L"Doubles" : L"A");
    EXPECT_EQ(layerOf(circle), L"Doubles");
}

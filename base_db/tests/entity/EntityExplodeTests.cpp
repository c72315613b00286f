// Entities broken into simple curves, the red marker and the infill test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbWall.h"

namespace {
struct Pieces {
    KvArray<void*> list;
    ~Pieces() {
        for (void* p : list) {
            KvDbEntity* e = static_cast<KvDbEntity*>(p);
            if (e->objectId().isNull()) delete e;
        }
    }
    int count(KvRxClass* cls) const {
        int n = 0;
        for (void* p : list) n += static_cast<KvDbEntity*>(p)->isA() == cls;
        return n;
    }
    KvDbLine* line(int i) const { return KvDbLine::cast(static_cast<KvDbEntity*>(list[i])); }
};

struct InfillAnchorName {
    static const wchar_t* className() { return L"QelDbAnchorEntToLayoutCell"; }
};
} // namespace

/// A stand-in object of the framework's infill anchor class.
class TestCellAnchor : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(TestCellAnchor);
    TestCellAnchor() = default;
};
KV_DEFINE_MEMBERS_CREATABLE(TestCellAnchor, InfillAnchorName, 0, 0, 0, nullptr, nullptr)

struct ExplodeTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    KvDbObjectId block(const wchar_t* name, std::initializer_list<KvDbEntity*> entities) {
        KvDbObjectPointer<KvDbBlockTable> bt(db->blockTableId(), KvDb::kForWrite);
        auto* b = new KvDbBlockTableRecord();
        EXPECT_EQ(b->setName(name), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(bt->add(id, b), Korv::eOk);
        for (KvDbEntity* e : entities) {
            EXPECT_EQ(b->appendKvDbEntity(e), Korv::eOk);
            e->close();
        }
        b->close();
        return id;
    }
};

TEST_F(ExplodeTest, PolylineArcsBecomeTwentyChords) {
    KvDbPolyline pl;
    EXPECT_EQ(pl.addVertexAt(0, {0, 0}), Korv::eOk);
    EXPECT_EQ(pl.addVertexAt(1, {4, 0}, 1.0), Korv::eOk); // half circle to (4,4)
    EXPECT_EQ(pl.addVertexAt(2, {4, 4}), Korv::eOk);
    EXPECT_EQ(pl.addVertexAt(3, {0, 4}), Korv::eOk);
    Pieces p;
    p.list = QzDbGeometryUtils::explodeEnt(&pl, false);
    ASSERT_EQ(p.list.length(), 22);
    EXPECT_EQ(p.count(KvDbLine::desc()), 22);
    // The two lines keep their places; the arc's chords are appended after them.
    EXPECT_TRUE(p.line(1)->startPoint().isEqualTo(KvGePoint3d(4, 4, 0)));
    EXPECT_TRUE(p.line(2)->startPoint().isEqualTo(KvGePoint3d(4, 0, 0)));
    EXPECT_TRUE(p.line(21)->endPoint().isEqualTo(KvGePoint3d(4, 4, 0)));
    EXPECT_NEAR(p.line(11)->endPoint().x, 6.0, 1e-9) << "the middle of the half circle";

    KvDbPolyline empty;
    EXPECT_EQ(QzDbGeometryUtils::explodeEnt(&empty, false).length(), 0);
}

TEST_F(ExplodeTest, CurvesComeBackAsThemselvesFacesAsLines) {
    KvDbArc arc({0, 0, 0}, 1, 0, 1);
    KvArray<void*> r = QzDbGeometryUtils::explodeEnt(&arc, false);
    ASSERT_EQ(r.length(), 1);
    EXPECT_EQ(r[0], &arc);
    KvDbCircle circle({0, 0, 0}, KvGeVector3d::kZAxis, 2);
    r = QzDbGeometryUtils::explodeEnt(&circle, false);
    ASSERT_EQ(r.length(), 1);
    EXPECT_EQ(r[0], &circle);

    struct {
        KvDbFace face;
        int lines;
    } cases[] = {
        {KvDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), 3},
        {KvDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}), 4},
    };
    for (auto& c : cases) {
        Pieces p;
        p.list = QzDbGeometryUtils::explodeEnt(&c.face, false);
        EXPECT_EQ(p.count(KvDbLine::desc()), c.lines);
        EXPECT_TRUE(p.line(c.lines - 1)->endPoint().isEqualTo(KvGePoint3d(0, 0, 0)));
    }
    KvDbText text({0, 0, 0}, L"x");
    EXPECT_EQ(QzDbGeometryUtils::explodeEnt(&text, false).length(), 0);
}

TEST_F(ExplodeTest, NamedBlocksAreDroppedAnonymousOnesExploded) {
    KvDbObjectId named = block(L"DOOR", {new KvDbLine({0, 0, 0}, {1, 0, 0}), new KvDbArc({0, 0, 0}, 1, 0, M_PI / 2)});
    KvDbBlockReference ref({10, 0, 0}, named);
    EXPECT_EQ(QzDbGeometryUtils::explodeEnt(&ref, true).length(), 0);
    {
        Pieces p;
        p.list = QzDbGeometryUtils::explodeEnt(&ref, false);
        EXPECT_EQ(p.list.length(), 21) << "a line and 20 chords";
        EXPECT_TRUE(p.line(0)->startPoint().isEqualTo(KvGePoint3d(10, 0, 0)));
    }
    auto* nested = new KvDbBlockReference({0, 0, 0}, named);
    KvDbObjectId anon = block(L"*U1", {new KvDbLine({0, 0, 0}, {0, 5, 0}), nested});
    KvDbBlockReference aref({0, 0, 0}, anon);
    Pieces p;
    p.list = QzDbGeometryUtils::explodeEnt(&aref, true);
    ASSERT_EQ(p.list.length(), 1);
    EXPECT_TRUE(p.line(0)->endPoint().isEqualTo(KvGePoint3d(0, 5, 0)));
}

TEST_F(ExplodeTest, BodiesGiveTheirSectionAtMidHeight) {
    KvDbBody body;
    EXPECT_EQ(body.setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 3, 4))), Korv::eOk);
    Pieces p;
    p.list = QzDbGeometryUtils::explodeEnt(&body, false);
    ASSERT_EQ(p.count(KvDbLine::desc()), 4);
    for (void* e : p.list) EXPECT_NEAR(KvDbLine::cast(static_cast<KvDbEntity*>(e))->startPoint().z, 2.0, 1e-9);
    KvDbBody empty;
    EXPECT_EQ(QzDbGeometryUtils::explodeEnt(&empty, false).length(), 0);
}

TEST_F(ExplodeTest, RedCrossCircleIsAppendedAndLeftOpen) {
    QzArray<KvDbEntity*> ents;
    ASSERT_EQ(QzDbGeometryUtils::createRedCrossCircle({0, 0, 0}, {2, 0, 0}, ents), Korv::eOk);
    ASSERT_EQ(ents.GetSize(), 3);
    KvDbCircle* c = KvDbCircle::cast(ents[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->center().isEqualTo(KvGePoint3d(1, 0, 0)));
    EXPECT_DOUBLE_EQ(c->radius(), 1.0);
    KvDbLine* l1 = KvDbLine::cast(ents[1]);
    KvDbLine* l2 = KvDbLine::cast(ents[2]);
    EXPECT_TRUE(l1->endPoint().isEqualTo(KvGePoint3d(2, 0, 0)));
    EXPECT_NEAR(l2->startPoint().distanceTo(l2->endPoint()), 2.0, 1e-12);
    EXPECT_NEAR(l2->startPoint().x, 1.0, 1e-12);
    for (INT_PTR i = 0; i < ents.GetSize(); ++i) {
        EXPECT_EQ(ents[i]->colorIndex(), 1);
        EXPECT_EQ(ents[i]->database(), db.get());
        EXPECT_TRUE(ents[i]->isWriteEnabled());
        ents[i]->close();
    }
}

TEST_F(ExplodeTest, InfillEntitiesAreThoseOnTheInfillAnchor) {
    if (!kvrxFindKvRxClass(L"QelDbAnchorEntToLayoutCell")) newKvRxClass(L"QelDbAnchorEntToLayoutCell", L"KvDbObject");
    TestCellAnchor::rxInit();
    kvrxBuildClassHierarchy();

    auto* wall = new QelDbWall();
    KvDbObjectPointer<KvDbBlockTableRecord> ms(db->modelSpaceId(), KvDb::kForWrite);
    KvDbObjectId wallId;
    ASSERT_EQ(ms->appendKvDbEntity(wallId, wall), Korv::eOk);
    ms.close();
    EXPECT_FALSE(QzDbGeometryUtils::isInfillEntity(wall)) << "no anchor";
    EXPECT_FALSE(QzDbGeometryUtils::isInfillEntity(nullptr));

    KvDbObjectId anchorId;
    auto* anchor = new TestCellAnchor();
    ASSERT_EQ(db->addKvDbObject(anchorId, anchor), Korv::eOk);
    anchor->close();
    EXPECT_EQ(wall->setAnchorId(anchorId), Korv::eOk);
    EXPECT_TRUE(QzDbGeometryUtils::isInfillEntity(wall));
    wall->close();
    EXPECT_FALSE(QzDbGeometryUtils::isInfillEntity(wall)) << "not open for read";

    KvDbObjectId other;
    auto* xrec = new KvDbXrecord();
    EXPECT_EQ(db->addKvDbObject(other, xrec), Korv::eOk);
    xrec->close();
    KvDbObjectPointer<QelDbWall> w(wallId, KvDb::kForWrite);
    EXPECT_EQ(w->setAnchorId(other), Korv::eOk);
    EXPECT_FALSE(QzDbGeometryUtils::isInfillEntity(w.object()));
    TestCellAnchor::rxUninit();
}

#include "qeldisplay/QelDispRepManager.h"

// Framework objects explode through their display: a wall in plan gives lines
// around its outline, within its extents.
TEST_F(ExplodeTest, FrameworkObjectsExplodeThroughTheirDisplay) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    auto* wall = new QelDbWall();
    EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(db->modelSpaceId(), KvDb::kForWrite);
    KvDbObjectId id;
    ASSERT_EQ(ms->appendKvDbEntity(id, wall), Korv::eOk);
    ms.close();
    wall->close();
    KvDbObjectPointer<QelDbWall> w(id, KvDb::kForRead);
    Pieces p;
    p.list = QzDbGeometryUtils::explodeEnt(w.object(), false);
    ASSERT_GT(p.list.length(), 0);
    double maxX = -1e9;
    for (void* e : p.list) {
        auto* ent = static_cast<KvDbEntity*>(e);
        EXPECT_NE(ent, w.object()) << "the wall itself is not handed back";
        EXPECT_TRUE(ent->objectId().isNull());
        if (auto* l = KvDbLine::cast(ent)) maxX = std::max({maxX, l->startPoint().x, l->endPoint().x});
    }
    EXPECT_NEAR(maxX, 5.0, 1e-6);
}

#include "qelarch/QelDbStair.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelStreamKorv.h"

// An object drawn under a clip boundary explodes into what the boundary keeps: the stair class's
// drawing here pushes the boundary x 0..2, y -1..1 and draws the line from (-1, 0) to (4, 0), the
// circle of radius 0.5 about (2, 0) and the hatch of the square -1..1: the line keeps 0..2, the
// circle its left half (counter-clockwise from (2, 0.5) to (2, -0.5)), the hatch the part x 0..1,
// area 2. Drawn again outside the boundary, the line comes whole.
TEST_F(ExplodeTest, WhatIsDrawnUnderAClipBoundaryExplodesAsTheBoundaryKeepsIt) {
    QelStreamKorv::setClassDrawer(L"QelDbStair", [](const KvDbEntity*, QelStreamKorv* stream) {
        KvGiClipBoundary window;
        window.points = {{0, -1}, {2, -1}, {2, 1}, {0, 1}};
        stream->pushClipBoundary(&window);
        stream->stream(KvGePoint3d(-1, 0, 0), KvGePoint3d(4, 0, 0));
        stream->streamWcsCircle(KvGePoint3d(2, 0, 0), 0.5, KvGeVector3d(0, 0, 1));
        stream->streamWcsHatch(
            {{KvGePoint3d(-1, -1, 0), KvGePoint3d(1, -1, 0), KvGePoint3d(1, 1, 0), KvGePoint3d(-1, 1, 0)}}, L"SOLID",
            1.0, 0.0);
        stream->popClipBoundary();
        stream->stream(KvGePoint3d(-1, 5, 0), KvGePoint3d(4, 5, 0));
        return true;
    });
    struct DrawerReset {
        ~DrawerReset() { QelStreamKorv::setClassDrawer(L"QelDbStair", nullptr); }
    } reset;
    auto* stair = new QelDbStair();
    EXPECT_EQ(stair->setStraight(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 3, 0), 1.0, 16, 0.175), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(db->modelSpaceId(), KvDb::kForWrite);
    KvDbObjectId id;
    ASSERT_EQ(ms->appendKvDbEntity(id, stair), Korv::eOk);
    ms.close();
    stair->close();
    Pieces p;
    {
        KvDbObjectPointer<QelDbStair> w(id, KvDb::kForRead);
        ASSERT_EQ(w->explode(p.list), Korv::eOk) << "the host's explode through the display";
    }
    std::vector<KvDbLine*> lines;
    std::vector<KvDbArc*> arcs;
    double hatchEdges = 0.0;
    for (void* e : p.list) {
        auto* ent = static_cast<KvDbEntity*>(e);
        if (auto* l = KvDbLine::cast(ent)) lines.push_back(l);
        if (auto* a = KvDbArc::cast(ent)) arcs.push_back(a);
        EXPECT_EQ(KvDbCircle::cast(ent), nullptr) << "no whole circle";
    }
    // The lines: the kept piece, the far line whole, and the hatch's loop 0..1 x -1..1 (perimeter 6).
    bool piece = false, far = false;
    for (KvDbLine* l : lines) {
        if (l->startPoint().isEqualTo(KvGePoint3d(0, 0, 0)) && l->endPoint().isEqualTo(KvGePoint3d(2, 0, 0)))
            piece = true;
        else if (l->startPoint().isEqualTo(KvGePoint3d(-1, 5, 0)) && l->endPoint().isEqualTo(KvGePoint3d(4, 5, 0)))
            far = true;
        else hatchEdges += l->startPoint().distanceTo(l->endPoint());
    }
    EXPECT_TRUE(piece);
    EXPECT_TRUE(far);
    EXPECT_NEAR(hatchEdges, 6.0, 1e-9);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_TRUE(arcs[0]->center().isEqualTo(KvGePoint3d(2, 0, 0)));
    EXPECT_NEAR(arcs[0]->startAngle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(arcs[0]->endAngle(), 3 * M_PI / 2, 1e-9);
}

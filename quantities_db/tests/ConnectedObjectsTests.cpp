// Columns and grid assemblies as room boundaries, and the connected-object search: which
// walls and assemblies the first object of a run pulls in.
#include <cmath>

#include <gtest/gtest.h>

#include "ContourTestUtil.h"
#include "kvge/KvGeTol.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "qelarch/QelDbMembers.h"
#include "kvdb/KvDbXref.h"
#include "volumod/Body.h"

namespace {

struct BoundaryObjectsTest : ContourTest {
    KvDbObjectId member(double x, double y, double z0, double z1, int type = QelsDbMember::kColumn, double dx = 0) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(x, y, z0), KvGePoint3d(x + dx, y, z1), type), Korv::eOk);
        EXPECT_EQ(m->setSection(0.3, 0.3), Korv::eOk);
        return add(m);
    }
    template <class T>
    KvDbObjectId assembly(const KvGePoint3d& s, const KvGePoint3d& e, double bulge = 0.0, double depth = 0.24) {
        auto* a = new T;
        EXPECT_EQ(a->setBaseline(s, e, bulge), Korv::eOk);
        EXPECT_EQ(a->setDepth(depth), Korv::eOk);
        EXPECT_EQ(a->setHeight(2.5), Korv::eOk);
        EXPECT_EQ(a->setFrameWidth(0.05), Korv::eOk);
        return add(a);
    }
    // The objects named by the general result of a run from one object.
    static std::set<KvDbObjectId> collectedFrom(KvDbObjectId first, bool wallsOnly, bool noAssemblies) {
        QzGeContourEng::setDirty(true);
        QzGeContourEng eng(first, true, false, wallsOnly, noAssemblies, false, KvDbObjectId());
        EXPECT_EQ(eng.isValid(), QzGeContourEng::kContourOk);
        return creators(*QzGeContourEng::contoursProfile());
    }
};

TEST_F(BoundaryObjectsTest, FreeColumnLeavesTheRoomAndBeamsAreNoBoundaries) {
    KvArray<KvDbObjectId> ids = box(4.74, 3.44);
    const KvDbObjectId column = member(3.0, 2.0, 0, 2.5);
    ids.append(column);
    ids.append(member(0.5, 0.5, 2.5, 2.5, QelsDbMember::kBeam, 3.0)); // a beam: no plan outline
    QelGeProfile room;
    ASSERT_EQ(roomAt(ids, 1.5, 1.72, room), QzGeContourEng::kContourOk);
    EXPECT_NEAR(room.ringAt(0)->area(), -14.40, 1e-9) << "the free column is an island, not part of the ring";
    EXPECT_EQ(roomAt(ids, 3.05, 2.05, room), QzGeContourEng::kNoContour) << "a point inside the column";

    // The column's own ring is its cross-section, every segment naming it.
    QzGeContourEng::setDirty(true);
    QzGeContourEng one(column, false, false, false, false, false, KvDbObjectId());
    ASSERT_EQ(one.isValid(), QzGeContourEng::kContourOk);
    QelGeProfile outline;
    ASSERT_EQ(one.getExteriorContour(outline, ZevaGeSegment2d::desc()), QzGeContourEng::kContourOk);
    EXPECT_NEAR(std::fabs(outline.ringAt(0)->area()), 0.09, 1e-12);
    EXPECT_EQ(creators(outline), std::set<KvDbObjectId>{column});
}

TEST_F(BoundaryObjectsTest, CurtainWallsCloseARoom) {
    // South, east and north walls; the west side is a curtain wall on the centre line, 0.24
    // deep, its end faces meeting the walls' square ends.
    struct Case {
        const char* what;
        double bulge;
        double area;
    } cases[] = {
        {"straight", 0.0, 4.50 * 3.20},
        // Half circle bulging out: radius 1.72, inner face 1.60; the room reaches x = 0.
        {"half circle", -1.0, 4.62 * 3.20 + KvGe::kPi * 1.60 * 1.60 / 2},
    };
    for (const Case& c : cases) {
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        KvArray<KvDbObjectId> ids;
        ids.append(wall(0, 0, 4.74, 0));
        ids.append(wall(4.74, 0, 4.74, 3.44));
        ids.append(wall(4.74, 3.44, 0, 3.44));
        const KvDbObjectId cw =
            assembly<QelDbCurtainWallLayout>(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 3.44, 0), c.bulge);
        ids.append(cw);
        QelGeProfile room;
        ASSERT_EQ(roomAt(ids, 2.0, 1.72, room), QzGeContourEng::kContourOk) << c.what;
        EXPECT_NEAR(std::fabs(room.ringAt(0)->area()), c.area, 1e-6) << c.what;
        EXPECT_EQ(creators(*room.ringAt(0)).count(cw), 1u) << c.what;
    }
}

TEST_F(BoundaryObjectsTest, AdaptersAnswerOnlyForTheirObjects) {
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter, ZevaIfAssembly::instance());
    Volumod::Body body;
    double frame = -1;
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getBodyWithoutHoles(body), Korv::eNothingThere);
    EXPECT_EQ(adapter->getFrameWidth(frame), Korv::eNothingThere);
    EXPECT_EQ(frame, 0.0);
    QelDbWall notAnAssembly;
    adapter->setObject(&notAnAssembly);
    EXPECT_EQ(adapter->getBodyWithoutHoles(body), Korv::eWrongClass);
    QelDbWindowAssembly window;
    ASSERT_EQ(window.setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(1.5, 0, 0)), Korv::eOk);
    ASSERT_EQ(window.setFrameWidth(0.07), Korv::eOk);
    adapter->setObject(&window);
    EXPECT_EQ(adapter->getFrameWidth(frame), Korv::eOk);
    EXPECT_EQ(frame, 0.0); // no style: no frame members (AssemblyAdapterTests measures one)
    EXPECT_EQ(adapter->getBodyWithoutHoles(body), Korv::eOk);
    adapter->setObject(nullptr);

    QelsDbMember brace;
    ASSERT_EQ(brace.set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 1), QelsDbMember::kBrace), Korv::eOk);
    QelGeProfile* profile = reinterpret_cast<QelGeProfile*>(&brace); // overwritten
    EXPECT_EQ(ZevaIfStructure::instance()->getProfile(&brace, profile), Korv::eNotApplicable);
    EXPECT_EQ(profile, nullptr);

    // Bad input: a wall or member of no length is refused.
    QelDbWall w;
    EXPECT_EQ(w.set(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 0), 0.24, 2.5), Korv::eBadInput);
    EXPECT_EQ(brace.set(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 0), QelsDbMember::kColumn), Korv::eBadInput);
}

TEST_F(BoundaryObjectsTest, ConnectedObjectsAreCollectedButNotThoseStandingOnTop) {
    const KvDbObjectId a = wall(0, 0, 4, 0);
    const KvDbObjectId c = wall(4, 0, 4, 3);                // L-joined with a
    const KvDbObjectId onTop = wall(0, 0, 0, 3, 0.24, 2.5); // standing on a's west end
    const KvDbObjectId far = wall(10, 10, 12, 10);
    // A window assembly overlapping c's north end, reached only through c.
    const KvDbObjectId window = assembly<QelDbWindowAssembly>(KvGePoint3d(4, 3, 0), KvGePoint3d(2, 3, 0));
    // A curtain-wall unit standing on c and reaching beyond it: the bodies touch, but only
    // one on top of the other.
    const KvDbObjectId unitOnTop = assembly<QelDbCurtainWallUnit>(KvGePoint3d(4, 0, 2.5), KvGePoint3d(4, 5, 2.5));
    struct Case {
        const char* what;
        bool wallsOnly, noAssemblies;
        std::set<KvDbObjectId> expected;
    } cases[] = {
        {"everything connected", false, false, {a, c, window}},
        {"walls only", true, false, {a, c}},
        {"no assembly connections", false, true, {a, c}},
    };
    for (const Case& k : cases) EXPECT_EQ(collectedFrom(a, k.wallsOnly, k.noAssemblies), k.expected) << k.what;
    (void)onTop;
    (void)far;
    (void)unitOnTop;
}

TEST_F(BoundaryObjectsTest, ObjectsOfAnExternalReferenceJoinAsTemporaryCopies) {
    // The attached drawing: a curtain wall and, far off, the wall whose copy is being
    // processed (it is not copied again).
    KvDbHandle curtainHandle, sourceHandle;
    {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.setInsunits(6), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)), Korv::eOk);
        ASSERT_EQ(cw->setDepth(0.24), Korv::eOk);
        ASSERT_EQ(cw->setHeight(2.5), Korv::eOk);
        ASSERT_EQ(cw->setFrameWidth(0.05), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, cw), Korv::eOk);
        curtainHandle = id.handle();
        cw->close();
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(20, 0, 0), KvGePoint3d(22, 0, 0), 0.24, 2.5), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(id, w), Korv::eOk);
        sourceHandle = id.handle();
        w->close();
        ms->close();
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    const KvDbObjectId insert = add(new KvDbBlockReference({0, 3, 0}, block));
    const KvDbObjectId host = wall(0, 0, 0, 3); // meets the curtain wall's start as inserted
    ASSERT_EQ(db->saveAs(file("host.dwg").c_str()), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    KvDbObjectId curtain, source;
    KvDbBlockTableRecord* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* part = def->xrefDatabase();
    def->close();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->getKvDbObjectId(curtain, false, curtainHandle), Korv::eOk);
    ASSERT_EQ(part->getKvDbObjectId(source, false, sourceHandle), Korv::eOk);

    // Walls only: the drawing's own curtain walls would not count, copies of attached ones do.
    QzGeContourEng::setDirty(true);
    QzGeContourEng eng(host, true, false, true, false, true, source);
    ASSERT_EQ(eng.isValid(), QzGeContourEng::kContourOk);
    const std::map<KvDbObjectId, xrefIds> copies = ZevaDbApp::getIdToTempIdMap();
    ASSERT_EQ(copies.size(), 1u) << "the source is not copied";
    const KvDbObjectId copy = copies.begin()->first;
    EXPECT_EQ(copies.begin()->second.id, curtain);
    EXPECT_EQ(copies.begin()->second.xrefId, insert);
    EXPECT_EQ(copy.database(), db.get());
    EXPECT_EQ(creators(*QzGeContourEng::contoursProfile()), (std::set<KvDbObjectId>{host, copy}));
    QelDbCurtainWallLayout* placed = nullptr;
    ASSERT_EQ(kvdbOpenObject(placed, copy, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(placed->location().isEqualTo(KvGePoint3d(0, 3, 0))) << "moved by the insert";
    placed->close();
}

} // namespace

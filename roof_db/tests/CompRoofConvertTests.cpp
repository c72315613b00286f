// Composite roofs taken apart again: the roof slab made from a face pair, the conversion into
// roof slabs and the transfer of roof windows to the roof or slab that replaces theirs.
#include <cmath>
#include <vector>

#include "MasterRoofTestUtil.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbAnchor.h"
#include "volumod/Body.h"

// The manager's private steps of the conversion, for the tests.
struct JnDbCompRoofManagerAccess {
    static JnDbCompRoofManager& m() { return JnDbCompRoofManager::instance(); }
    static void correctVertices(KvArray<KvGePoint3d>& p) { m().correctVertices(p); }
    static bool split(KvArray<KvGePoint3d>& outline, KvArray<KvGePoint3d>& hole) { return m().split(outline, hole); }
    static void upVertices(const KvArray<KvGePoint3d>& lower, const KvArray<KvGePoint3d>& upper, double t,
                           const KvGeVector3d& n, KvArray<KvGePoint3d>& out) {
        m().getCorrespondentUpVertices(lower, upper, t, n, out);
    }
    static Korv::ErrorStatus addRoofSlab(KvArray<KvGePoint3d>& lower, KvArray<KvGePoint3d>& upper, double t,
                                         KvGeVector3d n, double z0) {
        return m().addRoofSlab(lower, upper, t, n, KvDbObjectId(), KvDbObjectId(), false, nullptr, z0);
    }
    static int pendingSlabs() { return m().mSlabIds.length(); }
};
using Access = JnDbCompRoofManagerAccess;

namespace {

KvArray<KvGePoint3d> points(std::initializer_list<KvGePoint3d> list) {
    KvArray<KvGePoint3d> out;
    for (const KvGePoint3d& p : list) out.append(p);
    return out;
}

KvArray<KvGePoint3d> lifted(const KvArray<KvGePoint3d>& p, double dz) {
    KvArray<KvGePoint3d> out;
    for (int i = 0; i < p.length(); ++i) out.append(p[i] + KvGeVector3d(0, 0, dz));
    return out;
}

} // namespace

struct CompRoofConvertTest : MasterRoofTest {
    std::vector<KvDbObjectId> slabsInDrawing() {
        std::vector<KvDbObjectId> ids;
        for (const KvDbObjectId& id : db->allObjectIds()) {
            QelDbRoofSlab* slab = nullptr;
            if (id.isErased() || kvdbOpenObject(slab, id, KvDb::kForRead) != Korv::eOk) continue;
            ids.push_back(id);
            slab->close();
        }
        return ids;
    }
    KvDbObjectId addRoofWindow(const KvGePoint3d& at) {
        auto* window = new ZevaDbRoofWindow;
        EXPECT_EQ(window->setLocation(at), Korv::eOk);
        return add(window);
    }
    KvDbObjectId anchoredTo(const KvDbObjectId& object) {
        QelDbGeo* geo = openFor<QelDbGeo>(object);
        KvDbObjectId ref;
        if (geo == nullptr) return ref;
        QelDbAnchor* anchor = nullptr;
        if (geo->openAnchor(anchor, KvDb::kForRead) == Korv::eOk) {
            if (auto* toRef = QelDbAnchorToRef::cast(anchor)) ref = toRef->referenceId();
            geo->closeAnchor(anchor);
        }
        geo->close();
        return ref;
    }
    // A gable roof over (0,0)-(6,4) at `x`: its two roof faces slope up from y = 0 and y = 4.
    KvDbObjectId addGable(double x) {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) {
            edges[i].slope = kSlope;
            edges[i].gable = i % 2 == 1;
        }
        EXPECT_EQ(roof->set({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, edges, 2.5), Korv::eOk);
        EXPECT_EQ(roof->setLocation(KvGePoint3d(x, 0, 0)), Korv::eOk);
        return add(roof);
    }
};

TEST_F(CompRoofConvertTest, CorrectingVertices) {
    // A point within 0.001 of the straight path goes.
    KvArray<KvGePoint3d> p = points({{0, 0, 0}, {2, 0.0005, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
    Access::correctVertices(p);
    ASSERT_EQ(p.length(), 4);
    EXPECT_TRUE(p[1].isEqualTo(KvGePoint3d(4, 0, 0)));
    // An edge of 0.04 between two edges that are not parallel: its neighbours meet.
    p = points({{0, 0, 0}, {4, 0, 0}, {4.03, 0.025, 0}, {4, 3, 0}, {0, 3, 0}});
    Access::correctVertices(p);
    ASSERT_EQ(p.length(), 4);
    // The line along y = 0 meets the line from (4.03, 0.025) towards (4, 3).
    EXPECT_TRUE(p[1].isEqualTo(KvGePoint3d(4.03 + 0.03 * 0.025 / 2.975, 0, 0), KvGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(p[2].isEqualTo(KvGePoint3d(4, 3, 0)));
    // Below three points nothing is cleaned (and nothing divides by zero).
    for (int n : {0, 1, 2}) {
        KvArray<KvGePoint3d> few;
        for (int i = 0; i < n; ++i) few.append(KvGePoint3d(i * 0.01, 0, 0));
        Access::correctVertices(few);
        EXPECT_EQ(few.length(), n);
    }
}

TEST_F(CompRoofConvertTest, TheTopPointAboveEachBottomPoint) {
    // t 0.2 at 45 degrees: a top point farther than 2.7 t = 0.54 is not used; the bottom point
    // is raised by t / cos 45 = 0.282843 instead.
    const KvGeVector3d normal(0, -std::sqrt(0.5), std::sqrt(0.5));
    const KvArray<KvGePoint3d> lower = points({{0, 0, 0}, {5, 0, 0}});
    KvArray<KvGePoint3d> out;
    Access::upVertices(lower, points({{0, 0.3, 0.3}, {5, 0.4, 0.4}}), 0.2, normal, out);
    ASSERT_EQ(out.length(), 2);
    EXPECT_TRUE(out[0].isEqualTo(KvGePoint3d(0, 0.3, 0.3))) << "0.42 away";
    EXPECT_TRUE(out[1].isEqualTo(KvGePoint3d(5, 0, 0.282843), KvGeTol(1e-6, 1e-6))) << "0.57 away";
    // Two bottom points that would take the same top point both take their raised points.
    Access::upVertices(points({{0, 0, 0}, {0.1, 0, 0}}), points({{0.05, 0.2, 0.2}}), 0.2, normal, out);
    ASSERT_EQ(out.length(), 2);
    EXPECT_TRUE(out[0].isEqualTo(KvGePoint3d(0, 0, 0.282843), KvGeTol(1e-6, 1e-6)));
    EXPECT_TRUE(out[1].isEqualTo(KvGePoint3d(0.1, 0, 0.282843), KvGeTol(1e-6, 1e-6)));
}

// A keyhole outline (the outer ring, a bridge in, the inner ring, the bridge out) is refused by
// the slab with 150 and becomes the outer ring with the inner one, reversed, as a hole; five
// points are never split.
// A bottom face with a short edge of its own: the 4 x 4 square whose corner (0, 4) is cut by the
// edge from (0.02, 4) to (0, 3.99), 0.0224 long. The clean-up would let its neighbours meet at
// (0, 4) again and the slab would cover the whole square; it keeps the face's outline instead:
// 16 - 0.02 x 0.01 / 2 = 15.9999, and 0.2 thick and level it holds 15.9999 x 0.2 = 3.19998.
TEST_F(CompRoofConvertTest, ASlabKeepsAShortEdgeOfItsFace) {
    KvArray<KvGePoint3d> lower = points({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0.02, 4, 0}, {0, 3.99, 0}});
    KvArray<KvGePoint3d> upper = lifted(lower, 0.2);
    ASSERT_EQ(Access::addRoofSlab(lower, upper, 0.2, KvGeVector3d(0, 0, 1), 0.0), Korv::eOk);
    const std::vector<KvDbObjectId> slabs = slabsInDrawing();
    ASSERT_EQ(slabs.size(), 1u);
    QelDbRoofSlab* slab = openFor<QelDbRoofSlab>(slabs[0]);
    ASSERT_EQ(slab->outline().numRings(), 1);
    EXPECT_NEAR(std::fabs(slab->outline().ringAt(0)->area()), 15.9999, 1e-9);
    Volumod::Body body;
    EXPECT_EQ(slab->bodyWorld(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 3.19998, 1e-9);
    slab->close();
}

TEST_F(CompRoofConvertTest, AKeyholeBecomesOutlineAndHole) {
    KvArray<KvGePoint3d> lower = points({{0, 0, 0},
                                         {10, 0, 0},
                                         {10, 10, 0},
                                         {0, 10, 0},
                                         {0, 0, 0},
                                         {4, 4, 0},
                                         {4, 6, 0},
                                         {6, 6, 0},
                                         {6, 4, 0},
                                         {4, 4, 0}});
    KvArray<KvGePoint3d> upper = lifted(lower, 0.2);
    ASSERT_EQ(Access::addRoofSlab(lower, upper, 0.2, KvGeVector3d(0, 0, 1), 0.5), Korv::eOk);
    const std::vector<KvDbObjectId> slabs = slabsInDrawing();
    ASSERT_EQ(slabs.size(), 1u);
    QelDbRoofSlab* slab = openFor<QelDbRoofSlab>(slabs[0]);
    ASSERT_EQ(slab->outline().numRings(), 2);
    EXPECT_NEAR(std::fabs(slab->outline().ringAt(0)->area()), 100.0, 1e-9);
    EXPECT_NEAR(std::fabs(slab->outline().ringAt(1)->area()), 4.0, 1e-9);
    EXPECT_NEAR(slab->thickness(), 0.2, 1e-12);
    double overhang = 0.0;
    resbuf* xdata = slab->xData(L"ZintarelXData");
    EXPECT_TRUE(QzDbXdata::readDouble(xdata, L"OVERHANG", overhang));
    EXPECT_DOUBLE_EQ(overhang, 0.5);
    kvutRelRb(xdata);
    slab->close();

    KvArray<KvGePoint3d> five = points({{0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 4, 0}, {2, 2, 0}});
    KvArray<KvGePoint3d> hole;
    EXPECT_FALSE(Access::split(five, hole));
    EXPECT_EQ(five.length(), 5);
}

TEST_F(CompRoofConvertTest, TwoGableRoofsGiveOneSlabPerTopPlane) {
    testkit::RoofDouble roofs;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofs);
    const KvDbObjectId first = addGable(0.0), second = addGable(20.0);
    QelDbMassElem* element = nullptr;
    ASSERT_EQ(JnDbCompRoofManager::instance().createEntity(element), QzDbFreeformData::eOk);
    const KvDbObjectId id = add(element);
    ASSERT_EQ(kvdbOpenObject(element, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(JnDbCompRoofManager::instance().completeRoof(element, first, second), QzDbFreeformData::eOk);
    element->close();
    element = openFor<QelDbMassElem>(id);
    const double z0 = element->location().z;
    EXPECT_EQ(JnDbCompRoofManager::instance().convertComplexRoof(element, KvDbObjectId(), KvDbObjectId()), Korv::eOk);
    element->close();
    const std::vector<KvDbObjectId> slabs = slabsInDrawing();
    ASSERT_EQ(slabs.size(), 4u);
    for (const KvDbObjectId& slabId : slabs) {
        QelDbRoofSlab* slab = openFor<QelDbRoofSlab>(slabId);
        EXPECT_NEAR(slab->thickness(), 0.2, 1e-6);
        EXPECT_NEAR(slab->slope(), kSlope, 1e-6);
        double overhang = -1.0;
        resbuf* xdata = slab->xData(L"ZintarelXData");
        EXPECT_TRUE(QzDbXdata::readDouble(xdata, L"OVERHANG", overhang));
        EXPECT_NEAR(overhang, z0 - slab->location().z, 1e-9);
        kvutRelRb(xdata);
        slab->close();
    }
    // A pyramid: its base faces none of its upward faces, so no slab is made.
    Volumod::Point3d base[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 2}};
    auto* pyramid = new QelDbMassElem;
    ASSERT_EQ(pyramid->setBody(Volumod::Body::convexHull(base, 5)), Korv::eOk);
    const KvDbObjectId pyramidId = add(pyramid);
    pyramid = openFor<QelDbMassElem>(pyramidId);
    EXPECT_EQ(JnDbCompRoofManager::instance().convertComplexRoof(pyramid, KvDbObjectId(), KvDbObjectId()),
              Korv::eBadInput);
    pyramid->close();
    EXPECT_EQ(slabsInDrawing().size(), 4u);
    EXPECT_EQ(JnDbCompRoofManager::instance().convertComplexRoof(nullptr, KvDbObjectId(), KvDbObjectId()),
              Korv::eNothingThere);
}

// Each roof window goes onto the slab under it and stays where it stood; one over no slab cannot
// be placed, and the transfer says so.
TEST_F(CompRoofConvertTest, RoofWindowsGoToTheSlabUnderThem) {
    testkit::RoofDouble roofs;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofs);
    const KvDbObjectId composite = addCompositeRoof();
    const KvDbObjectId slab1 = addSlab(KvGePoint3d(0, 0, 0)), slab2 = addSlab(KvGePoint3d(20, 0, 0));
    const KvGePoint3d onSecond(22, 2, 0);
    const KvDbObjectId overSecond = addRoofWindow(onSecond);
    roofs.windowsOfRoof[composite] = {overSecond};
    KvArray<KvDbObjectId> oldIds, newIds;
    oldIds.append(composite);
    newIds.append(slab1);
    newIds.append(slab2);
    // Composite mode takes one new roof only.
    KvArray<KvDbObjectId> two;
    two.append(composite);
    two.append(composite);
    EXPECT_EQ(JnDbCompRoofManager::instance().transferAnchoredObjects(oldIds, two), Korv::eBadInput);
    EXPECT_TRUE(anchoredTo(overSecond).isNull()) << "nothing changed";
    EXPECT_EQ(JnDbCompRoofManager::instance().transferAnchoredObjects(KvArray<KvDbObjectId>(), newIds),
              Korv::eBadInput);

    ASSERT_EQ(JnDbCompRoofManager::instance().transferAnchoredObjects(oldIds, newIds), Korv::eOk);
    EXPECT_EQ(anchoredTo(overSecond), slab2);
    QelDbGeo* window = openFor<QelDbGeo>(overSecond);
    EXPECT_NEAR(window->location().x, onSecond.x, 1e-9) << "where it stood";
    EXPECT_NEAR(window->location().y, onSecond.y, 1e-9);
    window->close();

    const KvDbObjectId overNone = addRoofWindow(KvGePoint3d(50, 50, 0));
    roofs.windowsOfRoof[composite] = {overSecond, overNone};
    EXPECT_NE(JnDbCompRoofManager::instance().transferAnchoredObjects(oldIds, newIds), Korv::eOk);

    // A slab that does not open is a failure that stays the result, though the rest is done.
    roofs.windowsOfRoof[composite] = {overSecond};
    KvDbEntity* gone = openFor<KvDbEntity>(slab2, KvDb::kForWrite);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();
    const Korv::ErrorStatus status = JnDbCompRoofManager::instance().transferAnchoredObjects(oldIds, newIds);
    EXPECT_NE(status, Korv::eOk);
}

// A slab that cannot be made makes the conversion fail and leaves nothing half done: the slab
// of the good pair goes again (the caller would erase a roof only partly converted); the list of
// new slabs is empty afterwards either way.
TEST_F(CompRoofConvertTest, AFailedSlabFailsTheConversion) {
    testkit::RoofDouble roofs;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofs);
    Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 4, 0.2));
    // A sliver whose outline cleans away to nothing.
    body += Volumod::Body::box(Volumod::Point3d(10, 0, 0), Volumod::Vector3d(4, 0.0005, 0.2));
    auto* element = new QelDbMassElem;
    ASSERT_EQ(element->setBody(body), Korv::eOk);
    const KvDbObjectId id = add(element);
    const KvDbObjectId window = addRoofWindow(KvGePoint3d(2, 2, 0.2));
    roofs.windowsOfRoof[id] = {window};
    element = openFor<QelDbMassElem>(id);
    EXPECT_EQ(JnDbCompRoofManager::instance().convertComplexRoof(element, KvDbObjectId(), KvDbObjectId()),
              Korv::eBadInput);
    element->close();
    EXPECT_TRUE(slabsInDrawing().empty()) << "the good pair's slab went again";
    EXPECT_TRUE(anchoredTo(window).isNull()) << "nothing was moved onto the slabs";
    EXPECT_EQ(Access::pendingSlabs(), 0);
}

// A roof window that no slab can take fails the conversion as a whole, as a slab that cannot be
// made does: the slabs go again and the window that did fit stays as it was.
TEST_F(CompRoofConvertTest, AnObjectNoSlabTakesFailsTheConversion) {
    testkit::RoofDouble roofs;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofs);
    auto* element = new QelDbMassElem;
    ASSERT_EQ(element->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 4, 0.2))), Korv::eOk);
    const KvDbObjectId id = add(element);
    const KvDbObjectId fits = addRoofWindow(KvGePoint3d(2, 2, 0.2));
    const KvDbObjectId off = addRoofWindow(KvGePoint3d(50, 50, 0.2));
    roofs.windowsOfRoof[id] = {fits, off};
    element = openFor<QelDbMassElem>(id);
    EXPECT_NE(JnDbCompRoofManager::instance().convertComplexRoof(element, KvDbObjectId(), KvDbObjectId()), Korv::eOk);
    element->close();
    EXPECT_TRUE(slabsInDrawing().empty()) << "the slab went again";
    EXPECT_TRUE(anchoredTo(fits).isNull()) << "the window that fitted is not left on a slab";
    QelDbGeo* window = openFor<QelDbGeo>(fits);
    EXPECT_TRUE(window->location().isEqualTo(KvGePoint3d(2, 2, 0.2)));
    window->close();
    EXPECT_EQ(Access::pendingSlabs(), 0);

    // Without it the conversion takes the other onto the slab, where it stood.
    roofs.windowsOfRoof[id] = {fits};
    element = openFor<QelDbMassElem>(id);
    EXPECT_EQ(JnDbCompRoofManager::instance().convertComplexRoof(element, KvDbObjectId(), KvDbObjectId()), Korv::eOk);
    element->close();
    const std::vector<KvDbObjectId> slabs = slabsInDrawing();
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_EQ(anchoredTo(fits), slabs[0]);
    window = openFor<QelDbGeo>(fits);
    EXPECT_NEAR(window->location().x, 2.0, 1e-9);
    EXPECT_NEAR(window->location().y, 2.0, 1e-9);
    window->close();
}

// Joined roofs: a roof window that still lies on the new composite roof at its head height is
// anchored to it; one whose head height the roof does not reach there is erased.
TEST_F(CompRoofConvertTest, RoofWindowsOnTheCompositeRoofStayTheOthersGo) {
    testkit::RoofDouble roofs;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofs);
    const KvDbObjectId old = addRoof(true);
    const KvDbObjectId composite = addCompositeRoof();
    const auto window = [&](const KvGePoint3d& at, double head) {
        auto* w = new ZevaDbRoofWindow;
        EXPECT_EQ(w->setLocation(at), Korv::eOk);
        w->setFromParapet(false); // placed by its head
        w->setHeadDist(head);
        return add(w);
    };
    // The composite roof's surface is at 1 + x for x up to 3.
    const KvDbObjectId onIt = window(KvGePoint3d(1, 5, 2), 2.0);
    const KvDbObjectId above = window(KvGePoint3d(1, 5, 5), 5.0);
    roofs.windowsOfRoof[old] = {onIt, above};
    KvArray<KvDbObjectId> oldIds, newIds;
    oldIds.append(old);
    newIds.append(composite);
    EXPECT_EQ(JnDbCompRoofManager::instance().transferAnchoredObjects(oldIds, newIds), Korv::eOk);
    EXPECT_EQ(anchoredTo(onIt), composite);
    KvDbObject* gone = nullptr;
    EXPECT_EQ(kvdbOpenObject(gone, above, KvDb::kForRead), Korv::eWasErased);
}

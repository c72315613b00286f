// Functions on architecture objects: anchors, coordinate systems, styles,
// visibility, roof shapes, railing splits, projections, and the relation graph
// they ask.
#include <gtest/gtest.h>

#include <cmath>

#include "../display/DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelStreamGi.h"
#include "qelprofile/QelGeProfile.h"

using namespace QzDbEntityUtils;

/// An anchor that refuses every move of its object.
class ArchUtilsStuckAnchor : public QelDbAnchor {
public:
    KV_DECLARE_MEMBERS(ArchUtilsStuckAnchor);
    Korv::ErrorStatus transformBy(const KvGeMatrix3d&, QelEcsData&) override { return Korv::eNotApplicable; }
    Korv::ErrorStatus setEcs(const KvGeMatrix3d&, QelEcsData&) override { return Korv::eNotApplicable; }
};
KV_DEFINE_MEMBERS(ArchUtilsStuckAnchor, QelDbAnchor)

namespace {
KvGeMatrix3d moved(double x, double y) {
    KvGeMatrix3d m;
    m.setToTranslation(KvGeVector3d(x, y, 0));
    return m;
}
} // namespace

struct ArchUtilsTest : DisplayDrawing {
    KvDbObjectId wall(double x0 = 0, double x1 = 6) {
        auto* w = new QelDbWall();
        EXPECT_EQ(w->set({x0, 0, 0}, {x1, 0, 0}, 0.24, 2.75), Korv::eOk);
        return append(w);
    }
    KvDbObjectId box(double w = 1, double d = 1, double h = 1, KvGeMatrix3d ecs = KvGeMatrix3d()) {
        auto* m = new QelDbMassElem();
        EXPECT_EQ(m->setBox(w, d, h), Korv::eOk);
        EXPECT_EQ(m->setEcs(ecs), Korv::eOk);
        return append(m);
    }
    KvDbObjectId railing(std::initializer_list<KvGePoint2d> points) {
        QelGePolyline2d path;
        const KvGePoint2d* prev = nullptr;
        for (const KvGePoint2d& p : points) {
            if (prev) {
                EXPECT_EQ(path.appendSegment(QelGeSegment2d(*prev, p)), Korv::eOk);
            }
            prev = &p;
        }
        auto* r = new QelDbRailing();
        EXPECT_EQ(r->setPath(path), Korv::eOk);
        return append(r);
    }
    KvDbObjectId anchorOf(KvDbObjectId object) {
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, object, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId a = geo ? geo->anchorId() : KvDbObjectId();
        if (geo) geo->close();
        return a;
    }
    KvDbObjectId referenceOf(KvDbObjectId anchor) {
        QelDbAnchorToRef* a = nullptr;
        if (kvdbOpenObject(a, anchor, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        const KvDbObjectId r = a->referenceId();
        a->close();
        return r;
    }
};

TEST_F(ArchUtilsTest, AnchorToAnotherObjectKeepsTheReferenceAndItsSystem) {
    const KvDbObjectId ref = box(1, 1, 1, moved(5, 2));
    const KvDbObjectId obj = box();
    ASSERT_EQ(anchorEntToEnt(obj, ref), Korv::eOk);
    const KvDbObjectId anchor = anchorOf(obj);
    ASSERT_FALSE(anchor.isNull());
    QelDbAnchorToRef* a = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, anchor, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(a->referenceId(), ref);
    EXPECT_DOUBLE_EQ(a->refEcs()(0, 3), 5.0);
    EXPECT_EQ(a->tiedObjects().length(), 1);
    a->close();
    EXPECT_NE(anchorEntToEnt(obj, KvDbObjectId()), Korv::eOk) << "a reference that cannot be opened";
    EXPECT_EQ(anchorOf(obj), anchor) << "a failed anchoring leaves the old anchor";
}

TEST_F(ArchUtilsTest, CopyWithAnchorGivesTheCopyItsOwnAnchorToTheSameReference) {
    const KvDbObjectId ref = box(1, 1, 1, moved(3, 0));
    const KvDbObjectId src = box(2, 2, 2);
    const KvDbObjectId dst = box();
    ASSERT_EQ(anchorEntToEnt(src, ref), Korv::eOk);
    QelDbGeo* source = nullptr;
    QelDbGeo* target = nullptr;
    ASSERT_EQ(kvdbOpenObject(source, src, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(target, dst, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(copyFromWithAnchor(target, source), Korv::eOk);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isWriteEnabled()) << "reopened for write";
    EXPECT_DOUBLE_EQ(QelDbMassElem::cast(target)->width(), 2.0) << "copied";
    const KvDbObjectId copyAnchor = target->anchorId();
    target->close();
    source->close();
    EXPECT_NE(copyAnchor, anchorOf(src)) << "an anchor of its own";
    EXPECT_EQ(referenceOf(copyAnchor), ref);

    // Without an anchor the copy is a plain copy; bad input is refused.
    const KvDbObjectId free = box(4, 4, 4);
    ASSERT_EQ(kvdbOpenObject(source, free, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(target, dst, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(copyFromWithAnchor(target, source), Korv::eOk);
    EXPECT_DOUBLE_EQ(QelDbMassElem::cast(target)->width(), 4.0);
    QelDbGeo* none = nullptr;
    EXPECT_EQ(copyFromWithAnchor(none, source), Korv::eBadInput);
    EXPECT_EQ(copyFromWithAnchor(target, nullptr), Korv::eBadInput);
    source->close();
    EXPECT_EQ(copyFromWithAnchor(target, source), Korv::eBadInput) << "source not open";
    target->close();
}

TEST_F(ArchUtilsTest, CopyWithAnchorClearsTheTargetWhenItCannotBeReopened) {
    const KvDbObjectId ref = box();
    const KvDbObjectId src = box(2, 2, 2);
    const KvDbObjectId dst = box();
    ASSERT_EQ(anchorEntToEnt(src, ref), Korv::eOk);
    QelDbGeo *source = nullptr, *target = nullptr;
    ASSERT_EQ(kvdbOpenObject(source, src, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(target, dst, KvDb::kForWrite), Korv::eOk);
    // An erased target copies and anchors, but cannot be reopened at the end.
    ASSERT_EQ(target->erase(), Korv::eOk);
    const Korv::ErrorStatus es = copyFromWithAnchor(target, source);
    EXPECT_NE(es, Korv::eOk);
    EXPECT_EQ(target, nullptr) << "no pointer to a closed object";
    source->close();
}

TEST_F(ArchUtilsTest, SetEcsOfAnAnchoredObjectLandsOnTheGivenSystem) {
    const KvDbObjectId ref = railing({{0, 0}, {4, 0}});
    const KvDbObjectId obj = box(1, 1, 1, moved(1, 1));
    ASSERT_EQ(anchorEntToEnt(obj, ref), Korv::eOk);
    QelDbGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, obj, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(setEcs(geo, moved(7, 3)), Korv::eOk);
    EXPECT_DOUBLE_EQ(geo->getEcs()(0, 3), 7.0);
    EXPECT_DOUBLE_EQ(geo->getEcs()(1, 3), 3.0);
    geo->close();
    ASSERT_EQ(kvdbOpenObject(geo, obj, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(setEcs(geo, moved(9, 9)), Korv::eNeedsWriteOpen) << "not open for write: left alone";
    EXPECT_DOUBLE_EQ(geo->getEcs()(0, 3), 7.0);
    geo->close();
    EXPECT_EQ(setEcs(nullptr, moved(1, 1)), Korv::eNullPointer);

    // A railing whose anchor refuses the move stays where it was, and says so.
    ArchUtilsStuckAnchor::rxInit();
    kvrxBuildClassHierarchy();
    const KvDbObjectId stuck = railing({{1, 1}, {5, 1}});
    ASSERT_EQ(kvdbOpenObject(geo, stuck, KvDb::kForWrite), Korv::eOk);
    auto* anchor = new ArchUtilsStuckAnchor;
    ASSERT_EQ(geo->setAnchor(anchor), Korv::eOk);
    ASSERT_EQ(anchor->close(), Korv::eOk);
    const KvGeMatrix3d before = geo->getEcs();
    EXPECT_EQ(setEcs(geo, moved(7, 3)), Korv::eNotApplicable);
    EXPECT_TRUE(geo->getEcs() == before);
    KvGeMatrix3d flat = moved(7, 3);
    flat(2, 2) = 0.0;
    EXPECT_EQ(setEcs(geo, flat), Korv::eBadInput) << "a singular system is no place";
    geo->close();
}

TEST_F(ArchUtilsTest, StyleClassesAndStyles) {
    EXPECT_EQ(getStyleClass(QelDbWall::desc()), QelDbWallStyle::desc());
    EXPECT_EQ(getStyleClass(QelDbMassElem::desc()), QelDbMassElemStyle::desc());
    EXPECT_EQ(getStyleClass(QelDbRailing::desc()), QelDbRailingStyle::desc());
    EXPECT_EQ(getStyleClass(KvDbLine::desc()), nullptr);
    EXPECT_EQ(getStyleClass(nullptr), nullptr);

    KvDbObjectId style;
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Aussen", style), Korv::eOk);
    const KvDbObjectId w = wall();
    QelDbGeo* geo = nullptr;
    EXPECT_EQ(setStyleId(nullptr, style), Korv::eNothingThere);
    ASSERT_EQ(kvdbOpenObject(geo, w, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(setStyleId(geo, style), Korv::eBadInput) << "open for read";
    ASSERT_EQ(geo->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(setStyleId(geo, style), Korv::eOk);
    EXPECT_EQ(getStyleId(geo), style);
    geo->close();
    EXPECT_EQ(getStyleId(w), style);
    EXPECT_TRUE(getStyleId(KvDbObjectId()).isNull());
    EXPECT_TRUE(getStyleId(static_cast<QelDbGeo*>(nullptr)).isNull());

    // The relation graph sees the wall refer to its style.
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    ASSERT_NE(graph, nullptr);
    KvDbObjectIdArray referrers;
    ASSERT_EQ(graph->getReferrers(style, referrers), Korv::eOk);
    ASSERT_EQ(referrers.length(), 1);
    EXPECT_EQ(referrers[0], w);
    EXPECT_EQ(graph->hold(w), Korv::eOk);
    EXPECT_TRUE(graph->isHeld(w));
    EXPECT_EQ(graph->release(w), Korv::eOk);
    EXPECT_FALSE(graph->isHeld(w));
    EXPECT_EQ(graph->release(w), Korv::eNotApplicable);
}

TEST_F(ArchUtilsTest, VisibilityFlagAndTheIgnoreSwitch) {
    const KvDbObjectId w = wall();
    QelDbGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, w, KvDb::kForWrite), Korv::eOk);
    EXPECT_FALSE(isVisible(nullptr));
    EXPECT_TRUE(isVisible(geo)) << "no xrecord";
    EXPECT_EQ(setVisibility(geo, false), Korv::eOk);
    EXPECT_FALSE(isVisible(geo));
    EXPECT_EQ(setIgnoreVisibility(true), Korv::eOk);
    EXPECT_TRUE(isVisible(geo));
    EXPECT_EQ(setIgnoreVisibility(false), Korv::eOk);
    EXPECT_EQ(setVisibility(geo, true), Korv::eOk);
    EXPECT_TRUE(isVisible(geo));
    EXPECT_EQ(setVisibility(nullptr, true), Korv::eBadInput);
    geo->close();
}

TEST_F(ArchUtilsTest, RoofShapes) {
    struct Case {
        const char* what;
        std::vector<QelRoofFace> faces;
        std::vector<QelRoofEdge> edges;
        short shape;
    };
    const QelRoofEdge hip{0.5, false, 0}, gable{0.0, true, 0}, mansard{0.5, false, 1}, third{0.5, false, 2};
    const std::vector<Case> cases = {
        {"flat single face", {{{{0.0}, {0.0}}}}, {hip, hip, hip, hip}, kRoofShapeFlat},
        {"shed single face", {{{{0.5}, {0.5}}}}, {hip, hip, hip, hip}, kRoofShapeShed},
        {"single face, two slopes", {{{{0.5}, {0.6}}}}, {hip, hip, hip, hip}, kRoofShapeUnknown},
        {"hip", {}, {hip, hip, hip, hip}, kRoofShapeHip},
        {"gable", {}, {hip, gable, hip, gable}, kRoofShapeGable},
        {"mansard", {}, {mansard, mansard, hip, hip}, kRoofShapeMansard},
        {"three slopes", {}, {mansard, third, hip, hip}, kRoofShapeUnknown},
    };
    for (const Case& c : cases) {
        QelDbRoof roof;
        ASSERT_EQ(roof.set({{0, 0}, {8, 0}, {8, 6}, {0, 6}}, c.edges, 3.0), Korv::eOk) << c.what;
        ASSERT_EQ(roof.setFaces(c.faces), Korv::eOk);
        short shape = 99;
        EXPECT_EQ(getRoofShape(&roof, shape), Korv::eOk) << c.what;
        EXPECT_EQ(shape, c.shape) << c.what;
    }
    short shape = 0;
    EXPECT_EQ(getRoofShape(nullptr, shape), Korv::eBadInput);
    EXPECT_EQ(shape, kRoofShapeUnknown);
    QelDbRoof oneEdgedFace;
    ASSERT_EQ(oneEdgedFace.setFaces({{{{0.5}}}}), Korv::eOk);
    EXPECT_EQ(getRoofShape(&oneEdgedFace, shape), Korv::eDataMissing) << "the second edge is missing";
}

TEST_F(ArchUtilsTest, RailingSplitAtOneAndTwoPoints) {
    const KvDbObjectId r = railing({{0, 0}, {10, 0}});
    QelDbRailing first, second, third;
    QelGePolyline2d untouched;
    ASSERT_EQ(untouched.appendSegment(QelGeSegment2d(KvGePoint2d(0, 5), KvGePoint2d(1, 5))), Korv::eOk);
    ASSERT_EQ(second.setPath(untouched), Korv::eOk);
    // Coinciding points: two pieces, to the first and the third railing.
    ASSERT_EQ(splitRailing(&first, &second, &third, r, {4, 0, 0}, {4, 0, 0}), Korv::eOk);
    EXPECT_DOUBLE_EQ(first.pathPolyline().length(), 4.0);
    EXPECT_DOUBLE_EQ(third.pathPolyline().length(), 6.0);
    EXPECT_DOUBLE_EQ(second.pathPolyline().length(), 1.0) << "the second railing is left as it was";
    // Two points given against the path's direction still follow it.
    ASSERT_EQ(splitRailing(&first, &second, &third, r, {7, 0, 0}, {2, 0, 0}), Korv::eOk);
    EXPECT_DOUBLE_EQ(first.pathPolyline().length(), 2.0);
    EXPECT_DOUBLE_EQ(second.pathPolyline().length(), 5.0);
    EXPECT_DOUBLE_EQ(third.pathPolyline().startPoint().x, 7.0);
    EXPECT_NE(splitRailing(&first, nullptr, nullptr, KvDbObjectId(), {1, 0, 0}, {2, 0, 0}), Korv::eOk);

    QelGePolyline2d* copy = nullptr;
    EXPECT_EQ(copyPolyline(nullptr, copy), Korv::eNothingThere);
    ASSERT_EQ(copyPolyline(&untouched, copy), Korv::eOk);
    EXPECT_EQ(copy->numSegments(), 1);
    ASSERT_EQ(copyPolyline(&first.pathPolyline(), copy), Korv::eOk) << "the old copy is replaced";
    EXPECT_DOUBLE_EQ(copy->length(), 2.0);
    delete copy;
}

TEST_F(ArchUtilsTest, ProjectionOfAMassElementAndTestsOnWalls) {
    const KvDbObjectId m = box(2, 3, 1, moved(10, 0));
    QelDbGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, m, KvDb::kForRead), Korv::eOk);
    QelGeProfile profile;
    getObjectProjectionProfile(geo, profile, 1);
    EXPECT_NEAR(std::fabs(profile.area()), 6.0, 1e-9);
    geo->close();
    ASSERT_EQ(kvdbOpenObject(geo, wall(), KvDb::kForRead), Korv::eOk);
    getObjectProjectionProfile(geo, profile, 1);
    EXPECT_EQ(profile.numRings(), 0) << "walls give nothing";
    QzArray<QelWallInterference*> interferences;
    EXPECT_FALSE(getWallInterferences(QelDbWall::cast(geo), interferences));
    EXPECT_EQ(interferences.GetSize(), 0);
    geo->close();

    bool never = true;
    ASSERT_EQ(wallNeverCleanup(never), Korv::eOk);
    EXPECT_FALSE(never);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(wallNeverCleanup(never), Korv::eNoDrawing);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
}

TEST(ArchUtilsStreams, WhichStreamsLeaveOutTheClipBoundary) {
    EXPECT_FALSE(shouldSkipPushPopClipboundary(nullptr));
    QelStreamKorv plain;
    EXPECT_FALSE(shouldSkipPushPopClipboundary(&plain));
    plain.setPassThrough(true);
    EXPECT_TRUE(shouldSkipPushPopClipboundary(&plain));
    QelStreamExtent extent;
    EXPECT_TRUE(shouldSkipPushPopClipboundary(&extent));
    QelStreamCurves curves;
    EXPECT_FALSE(shouldSkipPushPopClipboundary(&curves));
    curves.setStreamMode(QelStreamKorv::kModeSelect);
    EXPECT_TRUE(shouldSkipPushPopClipboundary(&curves));
    // Graphics-interface streams by their drawing mode; the earlier tests win.
    struct Case {
        int drawingMode;
        bool passThrough, skip;
    } cases[] = {{QelStreamGi::kGiNormal, false, false},
                 {1, false, false},
                 {QelStreamGi::kGiHiddenLine, false, true},
                 {QelStreamGi::kGiThumbnail, false, true},
                 {QelStreamGi::kGiNormal, true, true}};
    for (const Case& c : cases) {
        QelStreamGi gi;
        gi.setDrawingMode(c.drawingMode);
        gi.setPassThrough(c.passThrough);
        EXPECT_EQ(shouldSkipPushPopClipboundary(&gi), c.skip) << c.drawingMode << " " << c.passThrough;
    }
    // Only a plain stream's mode counts outside the graphics interface.
    plain.setPassThrough(false);
    plain.setStreamMode(2);
    EXPECT_FALSE(shouldSkipPushPopClipboundary(&plain));
}

TEST_F(ArchUtilsTest, SuppressedNotificationsSuspendTheRelationGraph) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(nullptr);
    ASSERT_EQ(graph, QelObjRelGraph::graphOf(&db)) << "the working drawing's";
    ZevaDbApp::pushSuppressNotification(false);
    EXPECT_FALSE(graph->isSuspended());
    ZevaDbApp::pushSuppressNotification(true);
    ZevaDbApp::pushSuppressNotification(true);
    EXPECT_TRUE(graph->isSuspended());
    ZevaDbApp::popSuppressNotification();
    EXPECT_TRUE(graph->isSuspended()) << "nested";
    ZevaDbApp::popSuppressNotification();
    EXPECT_FALSE(graph->isSuspended());
    ZevaDbApp::popSuppressNotification();
    EXPECT_FALSE(graph->isSuspended());
}

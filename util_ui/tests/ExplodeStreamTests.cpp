// The explode stream: its class, the routing of produced entities (traits, projection, clipping,
// key) and the entity-level operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXline.h"
#include "kvge/KvGePoint2d.h"
#include "qelarch/QelCornerWindow.h"
#include "qelarch/QelDbPolygon.h"
#include "PolygonFixture.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/KvGiTextStyle.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

class ExplodeStreamTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error));
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        ZevaUiConversionJob::resetClassSets();
    }
    void TearDown() override {
        for (auto& entry : output) delete entry.second;
        output.clear();
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        HostFixture::TearDown();
    }
    ZevaUiExplodeStream makeStream(bool keyBySource = false) {
        return ZevaUiExplodeStream(db, nullptr, &output, false, false, keyBySource, false);
    }
    KvDbObjectId layer(const wchar_t* name, int colour = 7) {
        KvDbObjectId id = testkit::addLayer(*db, name, false);
        KvDbLayerTableRecord* record = nullptr;
        if (kvdbOpenObject(record, id, KvDb::kForWrite) == Korv::eOk) {
            record->setColorIndex(colour);
            record->close();
        }
        return id;
    }
    // The lines of the output map, in key order.
    std::vector<const KvDbLine*> lines() const {
        std::vector<const KvDbLine*> found;
        for (const auto& entry : output)
            if (const KvDbLine* l = KvDbLine::cast(entry.second)) found.push_back(l);
        return found;
    }
    template <class T>
    int count() const {
        int n = 0;
        for (const auto& entry : output) n += T::cast(entry.second) != nullptr ? 1 : 0;
        return n;
    }

    KvDbDatabase* db = nullptr;
    ZevaUiOutputMap output;
};

// An entity opened for read for as long as the test needs it.
struct OpenEntity {
    explicit OpenEntity(KvDbObjectId id) { EXPECT_EQ(kvdbOpenObject(entity, id, KvDb::kForRead), Korv::eOk); }
    ~OpenEntity() {
        if (entity != nullptr) entity->close();
    }
    KvDbEntity* entity = nullptr;
};

TEST_F(ExplodeStreamTest, TheModuleRegistersTheClassOnceAndAForeignClassUnderItsNameAborts) {
    KvRxClass* cls = kvrxFindKvRxClass(L"ZevaUiExplodeStream");
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->parentName(), L"QelStreamKorv");
    ZevaUiExplodeStream stream = makeStream();
    EXPECT_EQ(stream.isA(), cls);
    EXPECT_TRUE(stream.isStreamClass(L"QelStreamKorv"));
    ZevaUiExplodeStream::rxInit();
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaUiExplodeStream"), cls) << "registering again changes nothing";

    kv::setAbortThrows(true);
    deleteKvRxClass(cls); // gone behind the module's back: registered anew
    ZevaUiExplodeStream::rxInit();
    ASSERT_NE(kvrxFindKvRxClass(L"ZevaUiExplodeStream"), nullptr);

    ZevaUiExplodeStream::rxUninit();
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaUiExplodeStream"), nullptr);
    KvRxClass* foreign = newKvRxClass(L"ZevaUiExplodeStream", L"QelStreamKorv", 0, nullptr);
    bool aborted = false;
    try {
        ZevaUiExplodeStream::rxInit();
    } catch (const kv::HostAbort& abort) {
        aborted = true;
        EXPECT_EQ(abort.message, L"Class mismatch");
    }
    EXPECT_TRUE(aborted);
    ZevaUiExplodeStream::rxUninit();
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaUiExplodeStream"), foreign) << "another module's class is left alone";
    deleteKvRxClass(foreign);
    ZevaUiExplodeStream::rxInit();
    EXPECT_EQ(ZevaUiExplodeStream::desc(), kvrxFindKvRxClass(L"ZevaUiExplodeStream"));
}

TEST_F(ExplodeStreamTest, PlanViewFollowsTheViewDirectionAtConstruction) {
    const struct {
        KvGeVector3d dir;
        bool plan;
    } cases[] = {{{0, 0, 1}, true}, {{0, 0, -1}, true}, {{1, 0, 0}, false}, {{0, 1, 1}, false}};
    for (const auto& c : cases) {
        QelDispRepManager::setCurrentViewDirection(c.dir);
        ZevaUiExplodeStream stream = makeStream();
        EXPECT_EQ(stream.planView(), c.plan) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        EXPECT_TRUE(stream.fillMode());
    }
}

TEST_F(ExplodeStreamTest, TheColourIsTheTopmostEntryThatIsNotByBlockOrTheBottomOne) {
    const struct {
        std::vector<int> stack;
        int expected;
    } cases[] = {{{1, 0, 0}, 1}, {{0, 0, 0}, 0}, {{3, 5, 0}, 5}, {{3, 256}, 256}, {{}, 2}};
    for (const auto& c : cases) {
        ZevaUiExplodeStream stream = makeStream();
        for (int colour : c.stack) stream.pushColor(colour);
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        (void)line->setColorIndex(2);
        stream.postEntity(line);
        for (size_t i = 0; i < c.stack.size(); ++i) stream.popColor();
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines().front()->colorIndex(), c.expected) << "stack of " << c.stack.size();
        for (auto& entry : output) delete entry.second;
        output.clear();
    }
}

TEST_F(ExplodeStreamTest, LayersComeFromTheStreamTheDrawingObjectOnLayerZeroOrTheInnermostReference) {
    const KvDbObjectId walls = layer(L"WALLS"), refs = layer(L"REFS"), own = layer(L"OWN");
    KvDbObjectId layerZero;
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(table->getAt(L"0", layerZero), Korv::eOk);
    table->close();

    auto* wallLine = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(wallLine->setLayer(walls), Korv::eOk);
    OpenEntity object(testkit::addEntity(db, wallLine));
    const KvDbObjectId block = testkit::addBlock(*db, L"B");
    auto* reference = new KvDbBlockReference(KvGePoint3d(0, 0, 0), block);
    ASSERT_EQ(reference->setLayer(refs), Korv::eOk);
    (void)reference->setLineWeight(50);
    (void)reference->setLinetypeScale(3.0);
    OpenEntity ref(testkit::addEntity(db, reference));

    auto post = [&](KvDbObjectId streamLayer, std::vector<const KvDbEntity*> nesting, KvDbEntity* entity) {
        ZevaUiExplodeStream stream = makeStream();
        stream.pushLayer(streamLayer);
        for (const KvDbEntity* e : nesting) stream.pushObject(e);
        (void)entity->setLayer(own);
        stream.postEntity(entity);
        for (size_t i = 0; i < nesting.size(); ++i) stream.popObject();
        stream.popLayer();
    };
    post(layerZero, {object.entity}, new KvDbLine(KvGePoint3d(), KvGePoint3d(1, 1, 0)));
    post(walls, {}, new KvDbLine(KvGePoint3d(), KvGePoint3d(1, 2, 0)));
    post(refs, {object.entity}, new KvDbLine(KvGePoint3d(), KvGePoint3d(1, 3, 0)));
    post(layerZero, {ref.entity, object.entity}, new KvDbLine(KvGePoint3d(), KvGePoint3d(1, 4, 0)));
    post(layerZero, {object.entity}, new KvDbPoint(KvGePoint3d(5, 5, 0)));

    std::vector<const KvDbEntity*> posted;
    for (const auto& entry : output) posted.push_back(entry.second);
    ASSERT_EQ(posted.size(), 5u);
    std::sort(posted.begin(), posted.end(), [](const KvDbEntity* a, const KvDbEntity* b) {
        const KvDbLine* la = KvDbLine::cast(a);
        const KvDbLine* lb = KvDbLine::cast(b);
        return (la ? la->endPoint().y : 9.0) < (lb ? lb->endPoint().y : 9.0);
    });
    EXPECT_EQ(posted[0]->layerId(), walls) << "layer 0 of the stream gives the drawing object's layer";
    EXPECT_EQ(posted[1]->layerId(), walls) << "the stream's layer";
    EXPECT_EQ(posted[2]->layerId(), refs) << "another stream layer stays";
    EXPECT_EQ(posted[3]->layerId(), refs) << "the innermost reference's layer";
    EXPECT_EQ(posted[3]->lineWeight(), 50);
    EXPECT_DOUBLE_EQ(posted[3]->linetypeScale(), 3.0);
    EXPECT_EQ(posted[4]->layerId(), own) << "a point drawn inside an object keeps its layer";
}

// A produced entity's linetype scale: the object's own times the one its display component pushed
// (the drawing's "LTSCALE" stays in the header), so a reader draws the picture's product; inside a
// block reference the reference's own, as before. A roof of scale 2 whose lines above the cut are
// at 1.5: 3.0.
TEST_F(ExplodeStreamTest, AnEntityTakesTheObjectsLinetypeScaleTimesItsComponents) {
    const KvDbObjectId block = testkit::addBlock(*db, L"B");
    auto* reference = new KvDbBlockReference(KvGePoint3d(0, 0, 0), block);
    (void)reference->setLinetypeScale(4.0);
    OpenEntity ref(testkit::addEntity(db, reference));
    const struct {
        double object;    // the drawn object's own scale
        double component; // pushed by its component (0: none pushed, its layer only)
        bool inReference;
        double expected;
    } cases[] = {{1.0, 1.5, false, 1.5},
                 {2.0, 1.5, false, 3.0},
                 {2.0, 0.0, false, 2.0},
                 {0.5, 2.0, false, 1.0},
                 {2.0, 1.5, true, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.object << " x " << c.component
                                        << (c.inReference ? " in a reference" : ""));
        auto* drawn = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        (void)drawn->setLinetypeScale(c.object);
        OpenEntity object(testkit::addEntity(db, drawn));
        ZevaUiExplodeStream stream = makeStream();
        if (c.inReference) stream.pushObject(ref.entity);
        stream.pushObject(object.entity);
        stream.pushLayer(object.entity->layerId());
        if (c.component > 0.0) stream.pushLinetypeScale(c.component);
        stream.postEntity(new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)));
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_DOUBLE_EQ(lines().front()->linetypeScale(), c.expected);
        for (auto& entry : output) delete entry.second;
        output.clear();
    }
}

// Every boundary in force clips: the square (0,0)-(100,100) and inside it the square
// (-50,-50)-(10,10), which reaches out of the first; the line from (-5,5) to (15,5) keeps what both
// hold, (0,5)-(10,5) (the second alone would keep (-5,5)-(10,5)).
TEST_F(ExplodeStreamTest, EveryClipBoundaryInForceClipsAndWhatLiesOutsideIsDropped) {
    ZevaUiExplodeStream stream = makeStream();
    auto boundary = [](double from, double to) {
        KvGiClipBoundary b;
        b.points = {KvGePoint2d(from, from), KvGePoint2d(to, from), KvGePoint2d(to, to), KvGePoint2d(from, to)};
        b.drawBoundary = true;
        return b;
    };
    KvGiClipBoundary outer = boundary(0, 100), inner = boundary(-50, 10);
    stream.pushClipBoundary(&outer);
    stream.pushClipBoundary(&inner);
    stream.pushClipBoundary(nullptr);
    EXPECT_EQ(stream.clipBoundaryCount(), 2u);
    EXPECT_FALSE(inner.drawBoundary) << "the stream draws no boundary";
    stream.stream(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0));
    stream.stream(KvGePoint3d(20, 20, 0), KvGePoint3d(30, 30, 0));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(lines().front()->startPoint().isEqualTo(KvGePoint3d(0, 5, 0)));
    EXPECT_TRUE(lines().front()->endPoint().isEqualTo(KvGePoint3d(10, 5, 0)));
    stream.popClipBoundary();
    stream.stream(KvGePoint3d(20, 20, 0), KvGePoint3d(30, 30, 0));
    EXPECT_EQ(lines().size(), 2u) << "the outer boundary holds the second line";
    stream.popClipBoundary();
    stream.popClipBoundary();
    stream.stream(KvGePoint3d(200, 0, 0), KvGePoint3d(300, 0, 0));
    EXPECT_EQ(lines().size(), 3u) << "nothing clips without boundaries";
}

// A closed polyline is an object's outline, line work: a boundary crossing it keeps the pieces of
// its segments inside and draws no line along its own edge; one the boundaries keep whole stays
// one closed polyline. Each row: the square (0,0)-(10,10) moved by `at`, its closing segment
// (0,10)-(0,0) straight or a half circle about (0,5) bulging to x -5 (bulge 1), clipped by the
// box from (x0, -5) to (20, 20) and the kept length by hand:
// - cut at x 5: the bottom's and the top's halves and the right side, 5 + 10 + 5 = 20 (as an area
//   the cut's edge x 5 came too: 30);
// - inside: the whole square, 40, one closed polyline;
// - the same far from the origin;
// - the half circle cut at x -2: its ends where 5 cos(a) = -2, a = 113.578 and 246.422 degrees,
//   two arcs of 113.578 - 90 = 23.578 degrees on radius 5, 2 x 5 x 0.411517 = 4.115168, and the
//   three sides, 30: 34.115168.
TEST_F(ExplodeStreamTest, AClosedPolylineCrossedByABoundaryKeepsItsOwnLinesOnly) {
    struct Row {
        const char* name;
        KvGePoint2d at;
        double bulge, x0, kept;
        bool whole;
    };
    const Row rows[] = {{"cut at x 5", {0, 0}, 0.0, 5.0, 20.0, false},
                        {"inside", {0, 0}, 0.0, -5.0, 40.0, true},
                        {"cut far out", {3500000, 5800000}, 0.0, 5.0, 20.0, false},
                        {"half circle cut", {0, 0}, 1.0, -2.0, 34.115168, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (auto& entry : output) delete entry.second;
        output.clear();
        auto* square = new KvDbPolyline;
        const KvGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (unsigned i = 0; i < 4; ++i)
            ASSERT_EQ(square->addVertexAt(i, corners[i] + row.at.asVector(), i == 3 ? row.bulge : 0.0), Korv::eOk);
        square->setClosed(true);
        OpenEntity outline(testkit::addEntity(db, square));
        ZevaUiExplodeStream stream = makeStream();
        KvGiClipBoundary box;
        box.points = {KvGePoint2d(row.x0, -5) + row.at.asVector(), KvGePoint2d(20, -5) + row.at.asVector(),
                      KvGePoint2d(20, 20) + row.at.asVector(), KvGePoint2d(row.x0, 20) + row.at.asVector()};
        stream.pushClipBoundary(&box);
        stream.stream(outline.entity);
        stream.popClipBoundary();
        double kept = 0.0;
        int closed = 0;
        for (const auto& entry : output) {
            const auto* piece = KvDbCurve::cast(entry.second);
            ASSERT_NE(piece, nullptr);
            double end = 0.0, length = 0.0;
            ASSERT_EQ(piece->getEndParam(end), Korv::eOk);
            ASSERT_EQ(piece->getDistAtParam(end, length), Korv::eOk);
            kept += length;
            if (const auto* pl = KvDbPolyline::cast(piece); pl != nullptr && pl->isClosed()) ++closed;
            // Inside each piece (its ends may lie on the edge) no point on the boundary's edge.
            for (int k = 1; k < 10; ++k) {
                KvGePoint3d p;
                ASSERT_EQ(piece->getPointAtDist(length * k / 10, p), Korv::eOk);
                EXPECT_FALSE(std::fabs(p.x - row.at.x - row.x0) < 1e-6 && p.y - row.at.y > 1e-6 &&
                             p.y - row.at.y < 10 - 1e-6)
                    << "a line along the boundary's edge at (" << p.x << ", " << p.y << ")";
            }
        }
        EXPECT_NEAR(kept, row.kept, 1e-5);
        EXPECT_EQ(closed, row.whole ? 1 : 0);
        if (row.whole) {
            EXPECT_EQ(output.size(), 1u);
        }
    }
}

TEST_F(ExplodeStreamTest, PlanViewFlattensAndOtherViewsKeepTheHeight) {
    for (bool plan : {true, false}) {
        QelDispRepManager::setCurrentViewDirection(plan ? KvGeVector3d::kZAxis : KvGeVector3d(1, 0, 0));
        ZevaUiExplodeStream stream = makeStream();
        stream.stream(KvGePoint3d(0, 0, 5), KvGePoint3d(1, 0, 3));
        stream.streamCircle(KvGePoint3d(2, 2, 4), 1.0, KvGeVector3d::kZAxis);
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_DOUBLE_EQ(lines().front()->startPoint().z, plan ? 0.0 : 5.0);
        EXPECT_DOUBLE_EQ(lines().front()->endPoint().z, plan ? 0.0 : 3.0);
        ASSERT_EQ(count<KvDbCircle>(), 1) << "a full circle stays a circle";
        for (auto& entry : output) delete entry.second;
        output.clear();
    }
}

// The quarter about the origin, r 2, from (2, 0) to (0, 2), under a reference's transform and
// scale: as it is; mirrored in z (the same quarter in plan, run back); turned over in plan as
// MIRROR in x = 0 turns a reference over (X factor -1): the quarter from (-2, 0) to (0, 2), run
// back from the image of the start, so anticlockwise from (0, 2) to (-2, 0).
TEST_F(ExplodeStreamTest, AnArcUnderAMirroringScaleCoversTheSameQuarter) {
    struct Case {
        double sx, sz;
        KvGePoint3d from, to;
        bool forward;
    };
    for (const Case& c : {Case{1.0, 1.0, {2, 0, 0}, {0, 2, 0}, true}, Case{1.0, -1.0, {2, 0, 0}, {0, 2, 0}, false},
                          Case{-1.0, 1.0, {-2, 0, 0}, {0, 2, 0}, false}}) {
        const double z = c.sz;
        ZevaUiExplodeStream stream = makeStream();
        KvGeMatrix3d mirror;
        mirror.entry[0][0] = c.sx;
        mirror.entry[2][2] = z;
        stream.pushTransform(mirror);
        stream.pushScale(KvGeScale3d(c.sx, 1, z));
        stream.streamArc(KvGePoint3d(0, 0, 0), 2.0, KvGeVector3d::kZAxis, 0.0, M_PI / 2);
        stream.popScale();
        stream.popTransform();
        ASSERT_EQ(output.size(), 1u);
        const KvDbArc* arc = KvDbArc::cast(output.begin()->second);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->radius(), 2.0, 1e-12);
        KvGePoint3d s, e, middle;
        ASSERT_EQ(arc->getStartPoint(s), Korv::eOk);
        ASSERT_EQ(arc->getEndPoint(e), Korv::eOk);
        // The quarter between the two points, in either direction.
        const bool forward = s.isEqualTo(c.from, KvGeTol(1e-9, 1e-9));
        EXPECT_TRUE(forward ? e.isEqualTo(c.to, KvGeTol(1e-9, 1e-9))
                            : s.isEqualTo(c.to, KvGeTol(1e-9, 1e-9)) && e.isEqualTo(c.from, KvGeTol(1e-9, 1e-9)))
            << "sx " << c.sx << ", z " << z << ": " << s.x << "," << s.y << " to " << e.x << "," << e.y;
        EXPECT_EQ(forward, c.forward) << "a mirrored arc runs back from the start";
        for (auto& entry : output) delete entry.second;
        output.clear();
    }
}

TEST_F(ExplodeStreamTest, AnArcThroughThreePointsRunsThroughThemWhereverTheTransformPutsThem) {
    KvGeMatrix3d turned; // a quarter turn about Z, then a shift by (5, 5)
    turned.setToRotation(M_PI / 2, KvGeVector3d::kZAxis);
    turned = KvGeMatrix3d::translation(KvGeVector3d(5, 5, 0)) * turned;
    KvGeMatrix3d mirrored;
    mirrored.entry[0][0] = -1;
    struct Case {
        const char* name;
        KvGeMatrix3d transform;
    };
    const Case cases[] = {{"identity", KvGeMatrix3d()},
                          {"scaled", KvGeMatrix3d::scaling(2.0)},
                          {"turned", turned},
                          {"mirrored", mirrored}};
    const KvGePoint3d start(2, 0, 0), through(0, 2, 0), end(-2, 0, 0);
    const KvGeTol tol(1e-9, 1e-9);
    for (const Case& c : cases) {
        ZevaUiExplodeStream stream = makeStream();
        stream.pushTransform(c.transform);
        stream.streamArc(start, through, end);
        stream.popTransform();
        ASSERT_EQ(output.size(), 1u) << c.name;
        const KvDbArc* arc = KvDbArc::cast(output.begin()->second);
        ASSERT_NE(arc, nullptr) << c.name;
        KvGePoint3d s, e;
        ASSERT_EQ(arc->getStartPoint(s), Korv::eOk);
        ASSERT_EQ(arc->getEndPoint(e), Korv::eOk);
        EXPECT_TRUE(s.isEqualTo(c.transform * start, tol)) << c.name << ": " << s.x << "," << s.y;
        EXPECT_TRUE(e.isEqualTo(c.transform * end, tol)) << c.name << ": " << e.x << "," << e.y;
        // Through the middle point: on the circle, and a half turn from end to end.
        EXPECT_NEAR(arc->center().distanceTo(c.transform * through), arc->radius(), 1e-9) << c.name;
        EXPECT_NEAR(arc->endAngle() - arc->startAngle(), M_PI, 1e-9) << c.name;
        for (auto& entry : output) delete entry.second;
        output.clear();
    }
    // Three points on one line draw the line from the first to the last.
    ZevaUiExplodeStream stream = makeStream();
    stream.streamArc(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0), KvGePoint3d(3, 3, 0));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]->endPoint(), KvGePoint3d(3, 3, 0));
    EXPECT_EQ(output.size(), 1u);
}

TEST_F(ExplodeStreamTest, CopiedClassesAreClonedKeyedBySourceAndTakeTheReferencesColour) {
    const KvDbObjectId red = layer(L"RED", 1);
    const KvDbObjectId block = testkit::addBlock(*db, L"PARTS");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), block); // layer 0, by layer
    auto* byBlock = new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0));
    (void)byBlock->setColorIndex(KVDB_COLOR_BYBLOCK);
    testkit::addEntity(db, byBlock, block);
    auto* onRed = new KvDbLine(KvGePoint3d(0, 2, 0), KvGePoint3d(1, 2, 0));
    (void)onRed->setLayer(red);
    testkit::addEntity(db, onRed, block);
    auto* reference = new KvDbBlockReference(KvGePoint3d(10, 0, 0), block);
    (void)reference->setColorIndex(3);
    OpenEntity ref(testkit::addEntity(db, reference));

    ZevaUiExplodeStream stream = makeStream(true);
    stream.stream(ref.entity);
    std::vector<const KvDbLine*> found = lines();
    ASSERT_EQ(found.size(), 3u);
    std::sort(found.begin(), found.end(),
              [](const KvDbLine* a, const KvDbLine* b) { return a->startPoint().y < b->startPoint().y; });
    EXPECT_TRUE(found[0]->startPoint().isEqualTo(KvGePoint3d(10, 0, 0))) << "moved by the reference";
    EXPECT_EQ(found[0]->colorIndex(), 3) << "layer 0 by layer: the reference's colour";
    EXPECT_EQ(found[1]->colorIndex(), 3) << "by block: the reference's colour";
    EXPECT_EQ(found[2]->colorIndex(), 1) << "by layer elsewhere: its layer's colour";
    for (const auto& entry : output) EXPECT_FALSE(entry.first.isNull()) << "keyed by the source line";

    OpenEntity line(testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 5, 0))));
    ZevaUiExplodeStream unkeyed = makeStream(false);
    unkeyed.stream(line.entity);
    EXPECT_EQ(output.count(KvDbObjectId()), 1u) << "without keyBySource under the null id";
}

TEST_F(ExplodeStreamTest, AnUnevenlyScaledReferenceGivesEachEntityOnceAndItsTextsFromTheExplode) {
    const KvDbObjectId block = testkit::addBlock(*db, L"LABELLED");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), block);
    testkit::addEntity(db, new KvDbText(KvGePoint3d(0, 1, 0), L"A", KvDbObjectId(), 0.5), block);
    testkit::addEntity(db, new KvDbAttributeDefinition(KvGePoint3d(0, 2, 0), L"v", L"TAG", L"?"), block);
    auto* reference = new KvDbBlockReference(KvGePoint3d(0, 0, 0), block);
    ASSERT_EQ(reference->setScaleFactors(KvGeScale3d(1, 2, 1)), Korv::eOk);
    OpenEntity ref(testkit::addEntity(db, reference));

    ZevaUiExplodeStream stream = makeStream();
    stream.stream(ref.entity);
    EXPECT_EQ(count<KvDbLine>(), 1) << "the contents are drawn once";
    EXPECT_EQ(count<KvDbText>(), 1) << "the text once, from the explode; no attribute definition";
    EXPECT_EQ(count<KvDbAttributeDefinition>(), 0);
    EXPECT_FALSE(stream.dropText());
    EXPECT_FALSE(stream.explodeAfterwards());
    EXPECT_EQ(stream.stackDepth(), 1) << "only the fill mode the stream pushed";

    ZevaUiExplodeStream even = makeStream();
    (void)ref.entity->upgradeOpen();
    ASSERT_EQ(KvDbBlockReference::cast(ref.entity)->setScaleFactors(KvGeScale3d(2, 2, 2)), Korv::eOk);
    (void)ref.entity->downgradeOpen();
    for (auto& entry : output) delete entry.second;
    output.clear();
    even.stream(ref.entity);
    EXPECT_EQ(count<KvDbLine>(), 1);
    EXPECT_EQ(count<KvDbText>(), 2) << "an evenly scaled reference copies its text and its definition";
}

// A hatch in a reference scaled (2, 1) at (10, 5), as the 2D conversion streams it: the loop
// (0, 0)-(4, 2) becomes (10, 5)-(18, 7); its user-defined lines at 45 degrees, 0.5 apart (offset
// 0.5 (-√½, √½)), go where the matrix puts them: direction (√2, √½), at atan(½) = 26.5651
// degrees, from (10, 5), offset (-√½, √⅛) = (-0.707107, 0.353553), that is -0.474342 along and
// 2 · 0.5 / √2.5 = 0.632456 across. Before, only the loop moved and the lines stayed at 45 degrees.
TEST_F(ExplodeStreamTest, AHatchInAnUnevenlyScaledReferenceTakesItsLinesWithIt) {
    const KvDbObjectId block = testkit::addBlock(*db, L"HATCHED");
    auto* hatch = new KvDbHatch;
    KvArray<KvGePoint2d> corners;
    KvArray<double> bulges;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 2), KvGePoint2d(0, 2)})
        corners.append(p), bulges.append(0.0);
    ASSERT_EQ(hatch->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, corners, bulges), Korv::eOk);
    ASSERT_EQ(hatch->setPattern(KvDbHatchDefs::kUserDefined, L"_USER"), Korv::eOk);
    ASSERT_EQ(hatch->setPatternSpace(0.5), Korv::eOk);
    ASSERT_EQ(hatch->setPatternAngle(M_PI / 4), Korv::eOk);
    testkit::addEntity(db, hatch, block);
    auto* reference = new KvDbBlockReference(KvGePoint3d(10, 5, 0), block);
    ASSERT_EQ(reference->setScaleFactors(KvGeScale3d(2, 1, 1)), Korv::eOk);
    OpenEntity ref(testkit::addEntity(db, reference));

    ZevaUiExplodeStream stream = makeStream();
    stream.stream(ref.entity);
    ASSERT_EQ(count<KvDbHatch>(), 1);
    const KvDbHatch* drawn = KvDbHatch::cast(output.begin()->second);
    int type = 0;
    KvArray<KvGePoint2d> moved;
    ASSERT_EQ(drawn->getLoopAt(0, type, moved, bulges), Korv::eOk);
    ASSERT_EQ(moved.length(), 4);
    const KvGePoint2d want[] = {{10, 5}, {18, 5}, {18, 7}, {10, 7}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(moved[i].isEqualTo(want[i])) << i;
    ASSERT_EQ(drawn->ownPatternLines().size(), 1u);
    const kvdb::HatchFamily& line = drawn->ownPatternLines()[0];
    EXPECT_NEAR(line.angle, std::atan(0.5) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(line.baseX, 10, 1e-9);
    EXPECT_NEAR(line.baseY, 5, 1e-9);
    EXPECT_NEAR(line.offsetX, -0.3 * std::sqrt(2.5), 1e-9);
    EXPECT_NEAR(line.offsetY, 1.0 / std::sqrt(2.5), 1e-9);
}

// A circle about (1, 0) r 1 and an arc about the origin r 1 from 0 to 90 degrees in a reference at
// (10, 5) scaled (2, 1): p goes to (10 + 2 p.x, 5 + p.y), so the circle is the ellipse about
// (12, 5) with half-axes 2 along x and 1 along y (ratio 0.5), and the arc the elliptical arc about
// (10, 5) of the same axes from (12, 5) to (10, 6) through (10 + √2, 5 + √½). The copy of a circle
// of radius 2 would stand 1 off the drawn figure at (12, 6).
TEST_F(ExplodeStreamTest, ACircleAndAnArcInAnUnevenlyScaledReferenceBecomeTheirEllipses) {
    const KvDbObjectId block = testkit::addBlock(*db, L"ROUND");
    testkit::addEntity(db, new KvDbCircle(KvGePoint3d(1, 0, 0), KvGeVector3d::kZAxis, 1.0), block);
    testkit::addEntity(db, new KvDbArc(KvGePoint3d(0, 0, 0), 1.0, 0.0, M_PI / 2), block);
    auto* reference = new KvDbBlockReference(KvGePoint3d(10, 5, 0), block);
    ASSERT_EQ(reference->setScaleFactors(KvGeScale3d(2, 1, 1)), Korv::eOk);
    OpenEntity ref(testkit::addEntity(db, reference));

    ZevaUiExplodeStream stream = makeStream();
    stream.stream(ref.entity);
    ASSERT_EQ(count<KvDbEllipse>(), 2);
    EXPECT_EQ(count<KvDbCircle>() + count<KvDbArc>(), 0);
    const KvGeTol tol(1e-9, 1e-9);
    for (const auto& entry : output) {
        const KvDbEllipse* e = KvDbEllipse::cast(entry.second);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->majorAxis().isEqualTo(KvGeVector3d(2, 0, 0), tol));
        EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-12);
        if (e->isClosed()) {
            EXPECT_TRUE(e->center().isEqualTo(KvGePoint3d(12, 5, 0), tol));
            EXPECT_TRUE(e->pointAt(M_PI / 2).isEqualTo(KvGePoint3d(12, 6, 0), tol));
        } else {
            EXPECT_TRUE(e->center().isEqualTo(KvGePoint3d(10, 5, 0), tol));
            EXPECT_TRUE(e->pointAt(e->startAngle()).isEqualTo(KvGePoint3d(12, 5, 0), tol));
            EXPECT_TRUE(e->pointAt((e->startAngle() + e->endAngle()) / 2)
                            .isEqualTo(KvGePoint3d(10 + std::sqrt(2.0), 5 + std::sqrt(0.5), 0), tol));
            EXPECT_TRUE(e->pointAt(e->endAngle()).isEqualTo(KvGePoint3d(10, 6, 0), tol));
        }
    }

    // The same figures drawn by an object under that transform: the same two ellipses.
    for (auto& entry : output) delete entry.second;
    output.clear();
    KvGeMatrix3d scaled;
    scaled.entry[0][0] = 2;
    scaled.entry[0][3] = 10;
    scaled.entry[1][3] = 5;
    ZevaUiExplodeStream drawn = makeStream();
    drawn.pushTransform(scaled);
    drawn.pushScale(KvGeScale3d(2, 1, 1));
    drawn.streamCircle(KvGePoint3d(1, 0, 0), 1.0, KvGeVector3d::kZAxis);
    drawn.streamArc(KvGePoint3d(0, 0, 0), 1.0, KvGeVector3d::kZAxis, 0.0, M_PI / 2);
    drawn.popScale();
    drawn.popTransform();
    ASSERT_EQ(count<KvDbEllipse>(), 2);
    for (const auto& entry : output) {
        const KvDbEllipse* e = KvDbEllipse::cast(entry.second);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->majorAxis().isEqualTo(KvGeVector3d(2, 0, 0), tol) ||
                    e->majorAxis().isEqualTo(KvGeVector3d(-2, 0, 0), tol));
        EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-12);
        const KvGePoint3d end = e->isClosed() ? e->pointAt(e->startAngle() + M_PI / 2) : e->pointAt(e->endAngle());
        if (e->isClosed()) EXPECT_TRUE(e->center().isEqualTo(KvGePoint3d(12, 5, 0), tol));
        else EXPECT_TRUE(end.isEqualTo(KvGePoint3d(10, 6, 0), tol));
    }
}

} // namespace

namespace {

KvArray<KvGePoint3d> pointList(std::initializer_list<KvGePoint3d> points) {
    KvArray<KvGePoint3d> list;
    for (const KvGePoint3d& p : points) list.append(p);
    return list;
}

TEST_F(ExplodeStreamTest, PointListsBecomePolylinesLinesOrChainsByTheirType) {
    const KvGePoint3d a(0, 0, 0), b(2, 0, 0), c(2, 1, 0), d(0, 1, 0), mid(1, 0, 0);
    const struct {
        const char* name;
        KvArray<KvGePoint3d> points;
        bool closed;
        int kind;
        int polylines, lines;
    } cases[] = {
        {"rectangle with its first point repeated", pointList({a, b, c, d, a}), false, 0, 1, 0},
        {"three collinear points", pointList({a, mid, b}), false, 0, 0, 1},
        {"two points", pointList({a, b}), false, 0, 0, 1},
        {"one point", pointList({a}), false, 0, 0, 0},
        {"segments of one point", pointList({a}), false, 1, 0, 1},
        {"segments: a closed chain", pointList({a, b, c}), false, 1, 0, 3},
        {"type 2: the base's lines", pointList({a, b, c}), false, 2, 0, 2},
        {"unknown type", pointList({a, b, c}), true, 7, 0, 0},
    };
    for (const auto& t : cases) {
        ZevaUiExplodeStream stream = makeStream();
        stream.streamPolyline(t.points, t.closed, t.kind);
        EXPECT_EQ(count<KvDbPolyline>(), t.polylines) << t.name;
        EXPECT_EQ(count<KvDbLine>(), t.lines) << t.name;
        for (auto& entry : output) {
            if (const KvDbPolyline* p = KvDbPolyline::cast(entry.second)) {
                EXPECT_TRUE(p->isClosed()) << t.name;
                EXPECT_EQ(p->numVerts(), 4u) << t.name;
                double area = 0;
                ASSERT_EQ(p->getArea(area), Korv::eOk);
                EXPECT_NEAR(std::fabs(area), 2.0, 1e-9) << t.name;
            }
        }
        if (t.lines == 1 && t.kind == 0) {
            EXPECT_TRUE(lines().front()->startPoint().isEqualTo(a)) << t.name;
            EXPECT_TRUE(lines().front()->endPoint().isEqualTo(b)) << t.name;
        }
        for (auto& entry : output) delete entry.second;
        output.clear();
    }
}

TEST_F(ExplodeStreamTest, TheSegmentsOfACornerWindowRunOpen) {
    QelDbWindow window;
    QelCornerWindowRecord corner;
    corner.currentWallId = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    ASSERT_EQ(window.setCornerRecord(corner), Korv::eOk);
    const KvArray<KvGePoint3d> legs = pointList({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    ZevaUiExplodeStream stream = makeStream();
    stream.pushObject(&window);
    stream.streamPolyline(legs, false, 1);
    EXPECT_EQ(count<KvDbLine>(), 2);
    stream.streamPolyline(legs, true, 1);
    EXPECT_EQ(count<KvDbLine>(), 5) << "a closed list stays a closed chain";
    stream.popObject();
}

TEST_F(ExplodeStreamTest, ShellAndMeshEdgesAreLinesOfTheirOwnVisibility) {
    ZevaUiExplodeStream stream = makeStream();
    const KvGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int hole[5] = {-4, 0, 1, 2, 3};
    stream.streamShellWcs(4, square, 5, hole);
    EXPECT_TRUE(output.empty()) << "without edge data nothing";
    const unsigned char oneHidden[4] = {1, 1, 0, 1};
    KvGiEdgeData edges;
    edges.visibility = oneHidden;
    stream.streamShellWcs(4, square, 5, hole, &edges);
    EXPECT_EQ(count<KvDbLine>(), 3) << "a face of count -4 has four edges, one hidden";
    for (auto& entry : output) delete entry.second;
    output.clear();

    // 4 rows of 3: 8 row edges (indexes 0-7), then 9 column edges (8-16).
    std::vector<KvGePoint3d> grid;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) grid.emplace_back(c, r, 0);
    std::vector<unsigned char> visible(17, 1);
    edges.visibility = visible.data();
    stream.streamMeshWcs(4, 3, grid.data(), &edges);
    EXPECT_EQ(count<KvDbLine>(), 17);
    for (auto& entry : output) delete entry.second;
    output.clear();
    visible[8] = 0;
    stream.streamMeshWcs(4, 3, grid.data(), &edges);
    EXPECT_EQ(count<KvDbLine>(), 16) << "hiding one column edge hides that edge only";
    for (auto& entry : output) delete entry.second;
    output.clear();
    stream.streamMeshWcs(4, 3, grid.data());
    EXPECT_TRUE(output.empty());
}

TEST_F(ExplodeStreamTest, WorldArcsKeepTheirEndsAndAClosedOneIsACircle) {
    ZevaUiExplodeStream stream = makeStream();
    stream.streamWcsArc(KvGePoint3d(5, 5, 0), 2.0, KvGeVector3d::kZAxis, KvGePoint3d(7, 5, 0), KvGePoint3d(5, 7, 0));
    stream.streamWcsArc(KvGePoint3d(5, 5, 0), 2.0, KvGeVector3d::kZAxis, KvGePoint3d(7, 5, 0), KvGePoint3d(7, 5, 0));
    ASSERT_EQ(count<KvDbArc>(), 1);
    EXPECT_EQ(count<KvDbCircle>(), 1);
    for (const auto& entry : output) {
        const KvDbArc* arc = KvDbArc::cast(entry.second);
        if (arc == nullptr) continue;
        KvGePoint3d s, e;
        ASSERT_EQ(arc->getStartPoint(s), Korv::eOk);
        ASSERT_EQ(arc->getEndPoint(e), Korv::eOk);
        EXPECT_TRUE(s.isEqualTo(KvGePoint3d(7, 5, 0), KvGeTol(1e-9, 1e-9)));
        EXPECT_TRUE(e.isEqualTo(KvGePoint3d(5, 7, 0), KvGeTol(1e-9, 1e-9)));
    }
}

TEST_F(ExplodeStreamTest, TextsNeedADrawnObjectAndAMissingStyleMakesTheFallbackOnce) {
    OpenEntity object(testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0))));
    KvDbObjectId standard;
    {
        KvDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db->getTextStyleTable(table, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(table->getAt(L"Standard", standard), Korv::eOk);
        table->close();
    }
    ZevaUiExplodeStream stream = makeStream();
    stream.streamWcsText(KvGePoint3d(1, 1, 0), L"none", 0.5, KvGeVector3d(1, 0, 0));
    EXPECT_TRUE(output.empty()) << "no object is drawn";

    stream.pushObject(object.entity);
    KvGiTextStyle missing(L"x.shx", 0.25), named(L"txt.shx", 0.35);
    missing.setStyleName(L"GONE");
    named.setStyleName(L"Standard");
    stream.streamWcsStyledText(KvGePoint3d(1, 1, 0), KvGeVector3d::kZAxis, KvGeVector3d(0, 1, 0), L"A", true, missing);
    stream.streamWcsStyledText(KvGePoint3d(2, 1, 0), KvGeVector3d::kZAxis, KvGeVector3d(1, 0, 0), L"B", true, missing);
    stream.streamWcsStyledText(KvGePoint3d(3, 1, 0), KvGeVector3d::kZAxis, KvGeVector3d(1, 0, 0), L"C", true, named);
    stream.popObject();
    ASSERT_EQ(count<KvDbText>(), 3);
    KvDbObjectId fallback;
    {
        KvDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db->getTextStyleTable(table, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(table->getAt(L"TrelvoARIAL", fallback), Korv::eOk);
        table->close();
        KvDbTextStyleTableRecord* record = nullptr;
        ASSERT_EQ(kvdbOpenObject(record, fallback, KvDb::kForRead), Korv::eOk);
        EXPECT_DOUBLE_EQ(record->textSize(), 200.0);
        record->close();
    }
    for (const auto& entry : output) {
        const KvDbText* text = KvDbText::cast(entry.second);
        const std::wstring s = text->textStringConst();
        EXPECT_EQ(text->textStyle(), s == L"C" ? standard : fallback) << kv::toUtf8(s);
        EXPECT_DOUBLE_EQ(text->height(), s == L"C" ? 0.35 : 0.25);
        if (s == L"A") {
            EXPECT_NEAR(text->rotation(), M_PI / 2, 1e-12);
        }
    }
}

TEST_F(ExplodeStreamTest, BodyFacesAreFacesOrTheirRealEdgesAndTheirTriangulationsDiagonalsStayHidden) {
    // An eight-sided prism: eight quadrilaterals and two octagons, which are triangulated.
    const Volumod::Body prism =
        Volumod::Body::cylinder(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1)), 1.0, 8);
    for (bool asLines : {true, false}) {
        // A view from aside (the stream takes the view as it is made).
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, 1, 1));
        ZevaUiExplodeStream stream(db, nullptr, &output, false, asLines, false, false);
        stream.streamWcs(prism, nullptr);
        if (asLines) {
            EXPECT_EQ(count<KvDbLine>(), 8 * 4 + 2 * 8) << "no diagonal of the octagons";
        } else {
            EXPECT_EQ(count<KvDbFace>(), 8 + 2 * 6);
            int hidden = 0;
            for (const auto& entry : output) {
                const int flags = KvDbFace::cast(entry.second)->invisibleEdges();
                for (int bit = 0; bit < 4; ++bit) hidden += (flags >> bit) & 1;
            }
            EXPECT_EQ(hidden, 2 * (6 * 3 - 8) + 2 * 6) << "the diagonals twice, and each triangle's fourth edge";
        }
        for (auto& entry : output) delete entry.second;
        output.clear();
    }
}

// In plan the same prism is seen from above: only its top octagon, 6 triangles (or its 8 edges),
// at and off the origin; its sides on edge and its bottom under the top give nothing.
TEST_F(ExplodeStreamTest, InPlanABodyGivesTheFacesSeenFromAboveOnce) {
    for (const double x : {0.0, 37.5}) {
        const Volumod::Body prism = Volumod::Body::cylinder(
            Volumod::Line3d(Volumod::Point3d(x, -14.25, 2), Volumod::Vector3d(0, 0, 1)), 1.0, 8);
        for (bool asLines : {true, false}) {
            SCOPED_TRACE(testing::Message() << "at x " << x << (asLines ? ", as lines" : ", as faces"));
            QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
            ZevaUiExplodeStream stream(db, nullptr, &output, false, asLines, false, false);
            stream.streamWcs(prism, nullptr);
            if (asLines) EXPECT_EQ(count<KvDbLine>(), 8) << "the octagon's edges, no diagonal";
            else EXPECT_EQ(count<KvDbFace>(), 6) << "the octagon's triangles";
            for (auto& entry : output) delete entry.second;
            output.clear();
        }
    }
}

TEST_F(ExplodeStreamTest, ACopiedFaceDrawnAsLinesGivesItsVisibleEdgesWithItsTraits) {
    const KvDbObjectId red = layer(L"FACES", 1);
    auto* quad = new KvDbFace(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(1, 1, 0), KvGePoint3d(0, 1, 0));
    ASSERT_EQ(quad->setInvisibleEdges(2), Korv::eOk);
    (void)quad->setLayer(red);
    OpenEntity face(testkit::addEntity(db, quad));
    OpenEntity triangle(
        testkit::addEntity(db, new KvDbFace(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0))));
    ZevaUiExplodeStream stream(db, nullptr, &output, false, true, false, false);
    stream.stream(face.entity);
    EXPECT_EQ(count<KvDbLine>(), 3);
    for (const auto& entry : output) EXPECT_EQ(entry.second->layerId(), red);
    stream.stream(triangle.entity);
    EXPECT_EQ(count<KvDbLine>(), 6) << "a face whose last corners meet is a triangle";
    EXPECT_EQ(count<KvDbFace>(), 0);
}

TEST_F(ExplodeStreamTest, AFieldTextsPiecesGoStraightIntoTheMapUnderItsOwnId) {
    auto* field = new ZevaDbMText;
    (void)field->setContents(L"Plan");
    (void)field->setLocation(KvGePoint3d(50, 50, 0));
    const KvDbObjectId id = testkit::addEntity(db, field);
    OpenEntity text(id);
    ZevaUiExplodeStream stream = makeStream(true);
    KvGiClipBoundary box;
    box.points = {KvGePoint2d(0, 0), KvGePoint2d(10, 0), KvGePoint2d(10, 10), KvGePoint2d(0, 10)};
    stream.pushClipBoundary(&box);
    stream.stream(text.entity);
    stream.popClipBoundary();
    ASSERT_EQ(output.count(id), 1u) << "neither clipped nor keyed anew";
    EXPECT_EQ(output.find(id)->second->isA(), KvDbMText::desc()) << "the plain text of the explode";
}

TEST_F(ExplodeStreamTest, EllipsesConstructionLinesAndRaysDrawnByTheBaseBecomeTheirOwnKinds) {
    ZevaUiConversionJob::removeCopiedClass(L"KvDbEllipse");
    ZevaUiConversionJob::removeCopiedClass(L"KvDbXline");
    ZevaUiConversionJob::removeCopiedClass(L"KvDbRay");
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, 0, 0));
    OpenEntity ellipse(testkit::addEntity(
        db, new KvDbEllipse(KvGePoint3d(1, 2, 0), KvGeVector3d::kZAxis, KvGeVector3d(4, 0, 0), 0.5, 0.0, M_PI)));
    OpenEntity xline(testkit::addEntity(db, new KvDbXline(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 1, 0))));
    OpenEntity ray(testkit::addEntity(db, new KvDbRay(KvGePoint3d(1, 1, 0), KvGeVector3d(1, 0, 0))));
    ZevaUiExplodeStream stream = makeStream();
    stream.pushTransform(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0)));
    for (const OpenEntity* e : {&ellipse, &xline, &ray}) stream.stream(e->entity);
    stream.popTransform();
    ASSERT_EQ(count<KvDbEllipse>(), 1);
    ASSERT_EQ(count<KvDbXline>(), 1);
    ASSERT_EQ(count<KvDbRay>(), 1);
    for (const auto& entry : output) {
        if (const KvDbEllipse* el = KvDbEllipse::cast(entry.second)) {
            EXPECT_TRUE(el->center().isEqualTo(KvGePoint3d(11, 2, 0)));
            EXPECT_DOUBLE_EQ(el->radiusRatio(), 0.5);
            EXPECT_TRUE(el->majorAxis().isEqualTo(KvGeVector3d(4, 0, 0)));
            EXPECT_DOUBLE_EQ(el->endAngle(), M_PI);
        } else if (const KvDbRay* r = KvDbRay::cast(entry.second)) {
            EXPECT_TRUE(r->basePoint().isEqualTo(KvGePoint3d(11, 1, 0)));
            EXPECT_TRUE(r->unitDir().isEqualTo(KvGeVector3d(1, 0, 0)));
        } else if (const KvDbXline* x = KvDbXline::cast(entry.second)) {
            EXPECT_TRUE(x->basePoint().isEqualTo(KvGePoint3d(10, 0, 0)));
            EXPECT_TRUE(x->unitDir().isEqualTo(KvGeVector3d(0, 1, 0)));
        }
    }
}

TEST_F(ExplodeStreamTest, APolygonBecomesSolidHatchesOfItsOutlineAndShellClippedByTheWindow) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    // A 20 x 10 polygon with a 2 x 2 hole; the detail window covers its left half.
    const KvDbObjectId id = utilui_testing::addPolygonWithHole(db);
    ASSERT_FALSE(id.isNull());
    KvGiClipBoundary window;
    window.points = {KvGePoint2d(-1, -1), KvGePoint2d(10, -1), KvGePoint2d(10, 11), KvGePoint2d(-1, 11)};
    for (const bool clipped : {false, true}) {
        for (auto& entry : output) delete entry.second;
        output.clear();
        ZevaUiExplodeStream stream = makeStream();
        if (clipped) stream.pushClipBoundary(&window);
        OpenEntity open(id);
        stream.stream(open.entity);
        if (clipped) stream.popClipBoundary();
        // The outlines of both rings as solid hatches of one loop each, the shell as one hatch
        // with the hole; no lines of the outline stay behind.
        std::vector<int> loops;
        double maxX = 0;
        for (const auto& entry : output) {
            ASSERT_NE(KvDbHatch::cast(entry.second), nullptr) << "only hatches come out, clipped " << clipped;
            const KvDbHatch* hatch = KvDbHatch::cast(entry.second);
            EXPECT_STREQ(hatch->patternName(), L"SOLID");
            loops.push_back(hatch->numLoops());
            KvDbExtents extents;
            ASSERT_EQ(kvdbGetGeomExtents(hatch, extents), Korv::eOk);
            maxX = std::max(maxX, extents.maxPoint().x);
        }
        std::sort(loops.begin(), loops.end());
        EXPECT_EQ(loops, (std::vector<int>{1, 1, 2})) << "clipped " << clipped;
        EXPECT_NEAR(maxX, clipped ? 10.0 : 20.0, 1e-6);
    }
}

TEST_F(ExplodeStreamTest, ClosedTypeFourListsOfOtherObjectsStayWithTheBaseAndTinyPolygonListsGiveNothing) {
    QelDbPolygon polygon;
    QelDbWindow window;
    const KvArray<KvGePoint3d> square = pointList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const KvArray<KvGePoint3d> repeats = pointList({{0, 0, 0}, {1, 0, 0}, {1, 0.000001, 0}});
    ZevaUiExplodeStream stream = makeStream();
    stream.pushObject(&window);
    stream.streamPolyline(square, true, 4);
    stream.popObject();
    EXPECT_EQ(count<KvDbHatch>(), 0);
    EXPECT_EQ(count<KvDbLine>(), 4) << "the base draws the outline";
    stream.pushObject(&polygon);
    stream.streamPolyline(repeats, true, 4);
    EXPECT_EQ(output.size(), 4u) << "a corner within 1e-5 of the one before is no corner";
    stream.streamPolyline(square, false, 4);
    EXPECT_EQ(count<KvDbHatch>(), 0) << "an open list is no outline";
    stream.streamPolyline(square, true, 4);
    stream.popObject();
    EXPECT_EQ(count<KvDbHatch>(), 1);
}

} // namespace

// A polygon representation that is no fill representation, though it draws the same outline
// and shell as the plan representation.
class ExplPolygonOutlineRep : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(ExplPolygonOutlineRep);
    KvRxClass* worksWith() const override { return QelDbPolygon::desc(); }
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override {
        QelDbDispRepPolygonPlan().draw(object, stream, props);
    }
};
KV_DEFINE_MEMBERS_CREATABLE(ExplPolygonOutlineRep, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

namespace {

TEST_F(ExplodeStreamTest, APolygonDrawnByNoFillRepresentationLosesItsShellButKeepsItsOutlines) {
    ExplPolygonOutlineRep::rxInit();
    kvrxBuildClassHierarchy();
    qeldisplay::registerDispRepClass(ExplPolygonOutlineRep::desc(), QelDbPolygon::desc(), qeldisplay::kPlanView);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    // Only the outline representation is left in the plan set.
    const KvDbObjectId plan = QelDispRepManager::getDispRep(db, QelDbDispRepPolygonPlan::desc());
    const KvDbObjectId planSet = QelDispRepManager::displaySetFor(db, KvGeVector3d::kZAxis);
    {
        QelDbDispRepSet* set = nullptr;
        ASSERT_EQ(kvdbOpenObject(set, planSet, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(set->removeDispRep(plan), Korv::eOk);
        ASSERT_TRUE(set->isDisplayed(QelDispRepManager::getDispRep(db, ExplPolygonOutlineRep::desc())));
        set->close();
    }
    const KvDbObjectId id = utilui_testing::addPolygonWithHole(db);
    ASSERT_FALSE(id.isNull());
    {
        ZevaUiExplodeStream stream = makeStream();
        OpenEntity open(id);
        stream.stream(open.entity);
    }
    qeldisplay::unregisterDispRepClass(ExplPolygonOutlineRep::desc());
    std::vector<int> loops;
    for (const auto& entry : output) {
        const KvDbHatch* hatch = KvDbHatch::cast(entry.second);
        ASSERT_NE(hatch, nullptr) << "neither shell lines nor outline lines";
        loops.push_back(hatch->numLoops());
    }
    EXPECT_EQ(loops, (std::vector<int>{1, 1})) << "the two ring outlines; no shell hatch";
}

} // namespace

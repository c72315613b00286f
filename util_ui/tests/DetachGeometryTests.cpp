// The detail detach's geometry: entities flattened into the view plane and cut at the outline
// of the square (0,0)–(10,10).
#include <cmath>
#include <memory>

#include "UtilUiDrawingTest.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "qelprofile/QelGeProfile.h"

namespace {

KvDbPolyline* detachTestRectangle(double x0, double y0, double x1, double y1) {
    auto* p = new KvDbPolyline;
    const double xy[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& v : xy) (void)p->addVertexAt(p->numVerts(), KvGePoint2d(v[0], v[1]));
    p->setClosed(true);
    return p;
}

// The area of every loop of the hatch (polyline form), summed.
double detachTestHatchArea(const KvDbHatch* hatch) {
    double area = 0;
    for (int i = 0; i < hatch->numLoops(); ++i) {
        int type = 0;
        KvArray<KvGePoint2d> v;
        KvArray<double> bulges;
        if (hatch->getLoopAt(i, type, v, bulges) != Korv::eOk) continue;
        double twice = 0;
        for (int k = 0; k < v.length(); ++k) {
            const KvGePoint2d& a = v[k];
            const KvGePoint2d& b = v[(k + 1) % v.length()];
            twice += a.x * b.y - b.x * a.y;
        }
        area += std::fabs(twice) / 2;
    }
    return area;
}

class DetachGeometryTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        manager = QzUiDetachManager::instance();
        manager->clearEntities();
        manager->viewPlane = KvGePlane();
        manager->boundary = detachTestRectangle(0, 0, 10, 10);
    }
    void TearDown() override {
        manager->clearEntities();
        delete manager->boundary;
        manager->boundary = nullptr;
        UtilUiDrawingTest::TearDown();
    }
    // The collected lines as (start, end) and the other entities counted.
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> lines() const {
        std::vector<std::pair<KvGePoint3d, KvGePoint3d>> out;
        for (const auto& e : manager->entities)
            if (const KvDbLine* l = KvDbLine::cast(e.second)) out.emplace_back(l->startPoint(), l->endPoint());
        return out;
    }
    QzUiDetachManager* manager = nullptr;
    const KvDbObjectId key;
};

TEST_F(DetachGeometryTest, ALineKeepsItsInsidePieceAndATouchAtItsEndDoesNotSplitIt) {
    const struct {
        KvGePoint3d a, b;
        int kept;
        KvGePoint3d keptA, keptB;
    } cases[] = {
        {{-5, 5, 0}, {15, 5, 0}, 1, {0, 5, 0}, {10, 5, 0}},              // crosses twice
        {{2, 2, 0}, {8, 3, 0}, 1, {2, 2, 0}, {8, 3, 0}},                 // wholly inside: whole
        {{12, 2, 0}, {18, 3, 0}, 0, {}, {}},                             // wholly outside
        {{5, 5, 0}, {10, 5, 0}, 1, {5, 5, 0}, {10, 5, 0}},               // ends on the outline
        {{10, 5, 0}, {15, 5, 0}, 0, {}, {}},                             // starts on it, runs outside
        {{5, 5, 0}, {10 + 1e-8, 5, 0}, 1, {5, 5, 0}, {10 + 1e-8, 5, 0}}, // ends a hair beyond it
    };
    for (const auto& c : cases) {
        manager->clearEntities();
        KvDbLine line(c.a, c.b);
        (void)line.setColorIndex(4);
        EXPECT_EQ(manager->clipToBoundary(&line, key), Korv::eOk);
        const auto kept = lines();
        ASSERT_EQ(static_cast<int>(kept.size()), c.kept) << c.a.x << "," << c.a.y;
        ASSERT_EQ(manager->entities.size(), kept.size());
        if (c.kept == 0) continue;
        EXPECT_NEAR(kept[0].first.distanceTo(c.keptA), 0, 1e-9);
        EXPECT_NEAR(kept[0].second.distanceTo(c.keptB), 0, 1e-9);
        EXPECT_EQ(manager->entities.begin()->second->colorIndex(), 4);
    }
}

TEST_F(DetachGeometryTest, ACircleCutByTheOutlineBecomesItsInsideArc) {
    KvDbCircle circle(KvGePoint3d(10, 5, 0), KvGeVector3d::kZAxis, 2);
    EXPECT_EQ(manager->clipToBoundary(&circle, key), Korv::eOk);
    ASSERT_EQ(manager->entities.size(), 1u);
    const KvDbArc* arc = KvDbArc::cast(manager->entities.begin()->second);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->startAngle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(arc->endAngle(), 3 * M_PI / 2, 1e-9);
    EXPECT_NEAR(arc->radius() * (arc->endAngle() - arc->startAngle()), 2 * M_PI, 1e-9);
    manager->clearEntities();
    KvDbCircle inside(KvGePoint3d(5, 5, 0), KvGeVector3d::kZAxis, 1);
    EXPECT_EQ(manager->clipToBoundary(&inside, key), Korv::eOk);
    ASSERT_EQ(manager->entities.size(), 1u);
    EXPECT_NE(KvDbCircle::cast(manager->entities.begin()->second), nullptr) << "wholly inside: the circle itself";
}

TEST_F(DetachGeometryTest, AHatchKeepsOnlyItsInsidePartAndTheInsulationOriginComesBack) {
    std::unique_ptr<KvDbPolyline> square(detachTestRectangle(5, 5, 15, 15));
    KvDbHatch hatch;
    KvArray<KvGePoint2d> v;
    KvArray<double> b;
    for (unsigned i = 0; i < 4; ++i) {
        KvGePoint2d p;
        (void)square->getPointAt(i, p);
        v.append(p);
        b.append(0);
    }
    ASSERT_EQ(hatch.appendLoop(KvDbHatchDefs::kExternal, v, b), Korv::eOk);
    ASSERT_EQ(hatch.setElevation(4), Korv::eOk);
    EXPECT_EQ(manager->clipToBoundary(&hatch, key), Korv::eOk);
    ASSERT_EQ(manager->entities.size(), 1u);
    const KvDbHatch* cut = KvDbHatch::cast(manager->entities.begin()->second);
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(detachTestHatchArea(cut), 25, 1e-6);
    EXPECT_EQ(cut->elevation(), 0);

    // Wholly outside: no hatch.
    std::unique_ptr<KvDbHatch> far(static_cast<KvDbHatch*>(hatch.clone()));
    std::unique_ptr<KvDbPolyline> away(detachTestRectangle(20, 20, 30, 30));
    std::unique_ptr<KvDbHatch> none(manager->clipHatchToBoundary([&] {
        (void)far->removeLoopAt(0);
        KvArray<KvGePoint2d> w;
        for (unsigned i = 0; i < 4; ++i) {
            KvGePoint2d p;
            (void)away->getPointAt(i, p);
            w.append(p);
        }
        (void)far->appendLoop(KvDbHatchDefs::kExternal, w, KvArray<double>());
        return far.get();
    }()));
    EXPECT_EQ(none, nullptr);

    // The insulation pattern is set again at the cut loop; the snap base returns.
    resbuf before{};
    before.restype = RTPOINT;
    before.resval.rpoint[0] = 7;
    before.resval.rpoint[1] = 8;
    before.resval.rpoint[2] = 0;
    ASSERT_EQ(kvedSetVar(L"SNAPBASE", &before), RTNORM);
    ASSERT_EQ(hatch.setPattern(KvDbHatchDefs::kCustomDefined, L"TrelvoINSULATION"), Korv::eOk);
    std::unique_ptr<KvDbHatch> insulation(manager->clipHatchToBoundary(&hatch));
    ASSERT_NE(insulation, nullptr);
    EXPECT_EQ(std::wstring(insulation->patternName()), L"TrelvoINSULATION");
    EXPECT_EQ(insulation->patternType(), KvDbHatchDefs::kCustomDefined);
    resbuf after{};
    ASSERT_EQ(kvedGetVar(L"SNAPBASE", &after), RTNORM);
    EXPECT_EQ(after.resval.rpoint[0], 7);
    EXPECT_EQ(after.resval.rpoint[1], 8);
}

TEST_F(DetachGeometryTest, AFaceGivesItsRunsOfVisibleEdges) {
    KvDbFace face(KvGePoint3d(1, 1, 0), KvGePoint3d(4, 1, 0), KvGePoint3d(4, 4, 0), KvGePoint3d(1, 4, 0));
    ASSERT_EQ(face.setInvisibleEdges(2), Korv::eOk); // corner 1 to corner 2
    EXPECT_EQ(manager->clipToBoundary(&face, key), Korv::eOk);
    const auto kept = lines();
    ASSERT_EQ(kept.size(), 3u);
    ASSERT_EQ(manager->entities.size(), 3u);
    const KvGePoint3d c[4] = {{1, 1, 0}, {4, 1, 0}, {4, 4, 0}, {1, 4, 0}};
    const int expected[3][2] = {{0, 1}, {2, 3}, {3, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(kept[i].first.distanceTo(c[expected[i][0]]), 0, 1e-9) << i;
        EXPECT_NEAR(kept[i].second.distanceTo(c[expected[i][1]]), 0, 1e-9) << i;
    }
}

TEST_F(DetachGeometryTest, ThePlanViewFlattensAndAFrontViewTurnsIntoXYWithChordsForArcs) {
    KvDbEntity* line = new KvDbLine(KvGePoint3d(1, 2, 3), KvGePoint3d(4, 5, 6));
    ASSERT_EQ(manager->projectToViewPlane(line), Korv::eOk);
    EXPECT_EQ(KvDbLine::cast(line)->startPoint(), KvGePoint3d(1, 2, 0));
    EXPECT_EQ(KvDbLine::cast(line)->endPoint(), KvGePoint3d(4, 5, 0));
    delete line;

    // Seen from the front (looking along +y), height becomes the y of the plane.
    manager->viewPlane = KvGePlane(KvGePoint3d::kOrigin, KvGeVector3d(0, -1, 0));
    KvDbEntity* post = new KvDbLine(KvGePoint3d(2, 7, 0), KvGePoint3d(2, 7, 5));
    ASSERT_EQ(manager->projectToViewPlane(post), Korv::eOk);
    const KvGePoint3d s = KvDbLine::cast(post)->startPoint(), e = KvDbLine::cast(post)->endPoint();
    EXPECT_NEAR(s.z, 0, 1e-9);
    EXPECT_NEAR(e.z, 0, 1e-9);
    EXPECT_NEAR(s.distanceTo(e), 5, 1e-9);
    EXPECT_NEAR(std::fabs(e.y - s.y), 5, 1e-9) << "the vertical stays vertical in the plane";
    delete post;

    manager->viewPlane = KvGePlane();
    auto* bow = new KvDbPolyline;
    (void)bow->addVertexAt(0, KvGePoint2d(0, 0), 1);
    (void)bow->addVertexAt(1, KvGePoint2d(2, 0));
    bow->setElevation(3);
    KvDbEntity* entity = bow;
    ASSERT_EQ(manager->projectToViewPlane(entity), Korv::eOk);
    const KvDbPolyline* chords = KvDbPolyline::cast(entity);
    ASSERT_NE(chords, nullptr);
    EXPECT_GT(chords->numVerts(), 3u);
    EXPECT_FALSE(chords->hasBulges());
    EXPECT_EQ(chords->elevation(), 0);
    delete entity;

    std::unique_ptr<KvDbEntity> notHatch(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbEntity* kept = notHatch.get();
    EXPECT_EQ(manager->projectHatch(kept, KvGeMatrix3d(), KvGeMatrix3d()), Korv::eDataMissing);
    EXPECT_EQ(kept, notHatch.get()) << "another class stays as it is";
}

TEST_F(DetachGeometryTest, WhatCannotBeProjectedOrClippedIsMissingDataAndStaysAsItWas) {
    // A polyline of a derived class is no lightweight polyline of its own.
    const std::unique_ptr<KvDbPolyline> square(detachTestRectangle(1, 1, 2, 2));
    auto* marker = new ZevaDbDetailMarker(square.get());
    KvDbPolyline* derived = marker;
    EXPECT_EQ(manager->projectPolyline(derived, KvGeMatrix3d(), KvGeMatrix3d()), Korv::eDataMissing);
    EXPECT_EQ(derived, marker);
    delete marker;

    // A hatch whose only loop has two vertices keeps nothing to project.
    auto* thin = new KvDbHatch;
    KvArray<KvGePoint2d> two;
    two.append(KvGePoint2d(0, 0));
    two.append(KvGePoint2d(1, 0));
    ASSERT_EQ(thin->appendLoop(KvDbHatchDefs::kPolyline, two, KvArray<double>()), Korv::eOk);
    KvDbEntity* hatch = thin;
    EXPECT_EQ(manager->projectHatch(hatch, KvGeMatrix3d(), KvGeMatrix3d()), Korv::eDataMissing);
    EXPECT_EQ(hatch, thin) << "the hatch stays";
    delete thin;

    // Without a closed outline no curve is clipped.
    const KvDbLine line(KvGePoint3d(1, 1, 0), KvGePoint3d(2, 2, 0));
    manager->boundary->setClosed(false);
    EXPECT_EQ(manager->clipCurveToBoundary(&line, key), Korv::eDataMissing);
    EXPECT_TRUE(manager->entities.empty());
}

TEST_F(DetachGeometryTest, AProfileRingNeedsTwoPiecesBeforeTheClosingLineOfAnOpenPolyline) {
    struct Case {
        std::vector<KvGePoint2d> vertices;
        bool closed;
        bool ring;
    };
    const Case cases[] = {
        {{{0, 0}, {4, 0}}, false, false},         // one piece: no ring of its own
        {{{0, 0}, {4, 0}}, true, true},           // there and back
        {{{0, 0}, {4, 0}, {4, 3}}, false, true},  // closed by a line back to (0,0)
        {{{0, 0}, {4, 0}, {0, 0}}, false, true},  // ends on its start
        {{{0, 0}, {0, 0}, {4, 0}}, false, false}, // the coincident piece adds nothing
        {{{0, 0}}, true, false},
    };
    for (const Case& c : cases) {
        KvDbPolyline polyline;
        for (const KvGePoint2d& v : c.vertices) (void)polyline.addVertexAt(polyline.numVerts(), v);
        polyline.setClosed(c.closed);
        QelGeProfile profile;
        EXPECT_EQ(QzUiDetachManager::polylineToProfile(&polyline, profile), c.ring)
            << c.vertices.size() << " vertices, closed " << c.closed;
        EXPECT_EQ(profile.numRings(), c.ring ? 1 : 0);
    }
}

} // namespace

#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSpace.h"
#include "testkit/ModelSpace.h"

namespace {

using DetachCollectionTest = DetachGeometryTest;

bool detachTestHas(const KvArray<KvDbObjectId>& ids, const KvDbObjectId& id) {
    for (const KvDbObjectId& each : ids)
        if (each == id) return true;
    return false;
}

TEST_F(DetachCollectionTest, ThePlanWindowTakesWhatItsExtentsMeetAndAllTakesEveryDetachable) {
    const KvDbObjectId inside = testkit::addEntity(db, new KvDbLine(KvGePoint3d(2, 2, 0), KvGePoint3d(3, 3, 0)));
    const KvDbObjectId far = testkit::addEntity(db, new KvDbLine(KvGePoint3d(20, 20, 0), KvGePoint3d(30, 30, 0)));
    const KvDbObjectId across = testkit::addEntity(db, new KvDbLine(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0)));
    const KvDbObjectId around = testkit::addEntity(db, new KvDbLine(KvGePoint3d(-5, -5, 0), KvGePoint3d(15, 15, 0)));
    const KvDbObjectId space = testkit::addEntity(db, new QelDbSpace);
    KvArray<KvDbObjectId> byWindow;
    ASSERT_EQ(manager->collectByExtents(manager->boundary, byWindow), Korv::eOk);
    EXPECT_TRUE(detachTestHas(byWindow, inside));
    EXPECT_FALSE(detachTestHas(byWindow, far));
    EXPECT_TRUE(detachTestHas(byWindow, across)) << "a flat box that crosses the outline";
    EXPECT_TRUE(detachTestHas(byWindow, around)) << "the window lies in its box";
    EXPECT_FALSE(detachTestHas(byWindow, space));
    KvArray<KvDbObjectId> all;
    ASSERT_EQ(manager->collectAll(all), Korv::eOk);
    EXPECT_EQ(all.length(), 4);
    EXPECT_FALSE(detachTestHas(all, space)) << "host spaces never enter a detail";
}

TEST_F(DetachCollectionTest, TheRunExplodesNestedBlocksAndClosed3dPolylinesIntoClippedPlainLines) {
    const KvDbObjectId inner = testkit::addBlock(*db, L"INNER");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(-5, 5, 2), KvGePoint3d(15, 5, 2)), inner);
    const KvDbObjectId outerSpace = testkit::addBlock(*db, L"WITHSPACE");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(1, 1, 0), KvGePoint3d(2, 1, 0)), outerSpace);
    const KvDbObjectId hiddenSpace = testkit::addEntity(db, new QelDbSpace, outerSpace);
    const KvDbObjectId spaceRef = testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(0, 0, 0), outerSpace));
    const KvDbObjectId middle = testkit::addBlock(*db, L"MIDDLE");
    testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(0, 0, 0), inner), middle);
    const KvDbObjectId outer = testkit::addBlock(*db, L"OUTER");
    testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(0, 0, 0), middle), outer);
    const KvDbObjectId reference = testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(0, 0, 0), outer));
    KvArray<KvGePoint3d> corners;
    for (const auto& p : {KvGePoint3d(1, 1, 0), KvGePoint3d(4, 1, 1), KvGePoint3d(4, 4, 2), KvGePoint3d(1, 4, 3)})
        corners.append(p);
    const KvDbObjectId poly3d = testkit::addEntity(db, new KvDb3dPolyline(KvDb::k3dSimplePoly, corners, true));
    KvArray<KvDbObjectId> ids;
    ids.append(reference);
    ids.append(poly3d);
    ids.append(spaceRef);
    (void)manager->runDetach(ids);
    EXPECT_FALSE(hiddenSpace.isErased()) << "the block's space is back in its block";
    int fromReference = 0, fromPolyline = 0, fromSpaceBlock = 0;
    for (const auto& e : manager->entities) {
        const KvDbLine* line = KvDbLine::cast(e.second);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->startPoint().z, 0);
        if (e.first == reference) {
            ++fromReference;
            EXPECT_NEAR(line->startPoint().distanceTo(KvGePoint3d(0, 5, 0)), 0, 1e-9);
            EXPECT_NEAR(line->endPoint().distanceTo(KvGePoint3d(10, 5, 0)), 0, 1e-9);
        } else if (e.first == poly3d) {
            ++fromPolyline;
        } else if (line->startPoint().distanceTo(KvGePoint3d(1, 1, 0)) < 1e-9) {
            ++fromSpaceBlock;
        }
    }
    EXPECT_EQ(manager->entities.size(), 6u);
    EXPECT_EQ(fromSpaceBlock, 1) << "the line of the block, not its space";
    EXPECT_EQ(fromReference, 1) << "three levels down to the line, cut at the outline";
    EXPECT_EQ(fromPolyline, 4) << "a closed 3D polyline of four corners gives four lines";
}

} // namespace

namespace {

using DetachOutputTest = DetachGeometryTest;

TEST_F(DetachOutputTest, TheBlockTakesAFreeNameAndItsReferenceIsScaledAboutTheBasePoint) {
    const KvDbObjectId userBlock = testkit::addBlock(*db, L"Detail");
    const KvDbObjectId userRef = testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(30, 0, 0), userBlock));
    manager->entities.emplace(KvDbObjectId(), new KvDbLine(KvGePoint3d(1, 1, 0), KvGePoint3d(2, 1, 0)));
    manager->label = L"Detail";
    manager->setScale(10);
    manager->setBasePoint(KvGePoint3d(5, 5, 3));
    manager->setTranslation(KvGePoint3d::kOrigin, KvGePoint3d(1, 1, 0));
    KvDbObjectId refId;
    ASSERT_EQ(manager->buildBlock(refId), Korv::eOk);
    EXPECT_EQ(std::wstring(manager->getLabel().GetString()), L"Detail_1");
    KvDbBlockReference* ref = nullptr;
    ASSERT_EQ(kvdbOpenObject(ref, refId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ref->position(), KvGePoint3d(5, 5, 0));
    EXPECT_NEAR(ref->scaleFactors().sx, 10, 1e-12);
    const KvDbObjectId detailBlock = ref->blockTableRecord();
    (void)ref->close();
    EXPECT_EQ(manager->entities.size(), 1u) << "the output copies, the record keeps its entities";
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, detailBlock, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Korv::eOk);
    ASSERT_FALSE(it->done());
    KvDbEntity* first = nullptr;
    ASSERT_EQ(it->getEntity(first, KvDb::kForRead), Korv::eOk);
    ASSERT_NE(KvDbLine::cast(first), nullptr);
    EXPECT_EQ(KvDbLine::cast(first)->startPoint(), KvGePoint3d(0, 0, 0)) << "moved by the translation";
    (void)first->close();
    delete it;
    (void)block->close();

    // The run's reference takes its own block along, never a user's block or its reference.
    const KvDbObjectId userRefInDetail =
        testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(), userBlock), detailBlock);
    ASSERT_EQ(eraseDeep(refId), Korv::eOk);
    EXPECT_TRUE(refId.isErased());
    EXPECT_TRUE(detailBlock.isErased());
    EXPECT_TRUE(userRefInDetail.isErased());
    EXPECT_FALSE(userBlock.isErased());
    EXPECT_FALSE(userRef.isErased());
    // A user block reference given to it goes alone.
    ASSERT_EQ(eraseDeep(userRef), Korv::eOk);
    EXPECT_FALSE(userBlock.isErased());
}

TEST_F(DetachOutputTest, ADrawingNameThatExistsGetsTheNextNumber) {
    const std::string folder = tempDir();
    std::wstring base = L"Z:" + kv::fromUtf8(folder) + L"/Detail 01";
    for (wchar_t& c : base)
        if (c == L'/') c = L'\\';
    EXPECT_EQ(uniqueDrawingPath(base), base + L".dwg");
    for (const char* taken : {"/Detail 01.dwg", "/Detail 01_1.dwg"}) {
        FILE* f = std::fopen((folder + taken).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_EQ(uniqueDrawingPath(base), base + L"_2.dwg");
}

} // namespace

namespace {

using DetachEntryTest = DetachGeometryTest;

TEST_F(DetachEntryTest, AWindowCutsThePlanAndItsOutlineJoinsTheDetail) {
    delete manager->boundary;
    manager->boundary = nullptr;
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0)));
    testkit::addEntity(db, new KvDbCircle(KvGePoint3d(10, 5, 0), KvGeVector3d::kZAxis, 2));
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(20, 20, 0), KvGePoint3d(30, 30, 0)));
    KvCmColor red;
    (void)red.setColorIndex(1);
    // Picked from lower right to upper left: the same window, the first corner is the reference.
    ASSERT_EQ(manager->detachByWindow(KvGePoint3d(10, 0, 4), KvGePoint3d(0, 10, 4), red), Korv::eOk);
    EXPECT_EQ(manager->boundary, nullptr);
    int lines = 0, arcs = 0, outlines = 0;
    for (const auto& e : manager->entities) {
        if (const KvDbLine* line = KvDbLine::cast(e.second)) {
            ++lines;
            EXPECT_NEAR(std::fabs(line->endPoint().x - line->startPoint().x), 10, 1e-9);
        } else if (KvDbArc::cast(e.second) != nullptr) {
            ++arcs;
        } else if (const KvDbPolyline* outline = KvDbPolyline::cast(e.second)) {
            ++outlines;
            EXPECT_TRUE(e.first.isNull());
            EXPECT_EQ(outline->colorIndex(), 1);
            double area = 0;
            ASSERT_EQ(outline->getArea(area), Korv::eOk);
            EXPECT_NEAR(area, 100, 1e-9);
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(KvGePoint3d(10, 0, 0).transformBy(manager->transform), KvGePoint3d(0, 0, 0));
}

TEST_F(DetachEntryTest, APickedPolylineIsNotItsOwnDetailAndItsArcsBecomeChords) {
    delete manager->boundary;
    manager->boundary = nullptr;
    auto* picked = new KvDbPolyline;
    (void)picked->addVertexAt(0, KvGePoint2d(0, 0));
    (void)picked->addVertexAt(1, KvGePoint2d(10, 0), 0.5);
    (void)picked->addVertexAt(2, KvGePoint2d(10, 10));
    (void)picked->addVertexAt(3, KvGePoint2d(0, 10));
    picked->setClosed(true);
    const KvDbObjectId pickedId = testkit::addEntity(db, picked);
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(2, 2, 0), KvGePoint3d(3, 3, 0)));
    KvDbPolyline* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, pickedId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(manager->detachByBoundary(open, KvCmColor()), Korv::eOk);
    (void)open->close();
    EXPECT_EQ(manager->entities.count(pickedId), 0u) << "the outline is not detached";
    const auto outline = manager->entities.find(KvDbObjectId());
    ASSERT_NE(outline, manager->entities.end());
    const KvDbPolyline* copy = KvDbPolyline::cast(outline->second);
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(copy->numVerts(), 5u);
    EXPECT_FALSE(copy->hasBulges());
    EXPECT_EQ(manager->entities.size(), 2u) << "the inside line and the outline";
}

} // namespace

#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvcore/KvEdDisplay.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

TEST_F(DetachCollectionTest, TheSecondMeterOfFiftyEntriesStepsThroughEachPositionBelow99ThenEnds) {
    KvArray<KvDbObjectId> ids;
    for (int i = 0; i < 50; ++i)
        ids.append(
            testkit::addEntity(db, new KvDbLine(KvGePoint3d(1, 0.1 * i + 1, 0), KvGePoint3d(2, 0.1 * i + 1, 0))));
    (void)manager->runDetach(ids);
    ASSERT_EQ(manager->entities.size(), 50u);
    std::vector<int> expected;
    for (int n = 0; n <= 98; ++n) expected.push_back(n);
    expected.push_back(100);
    const kvcore::DisplayRecord& shown = kvcore::displayRecord();
    EXPECT_EQ(shown.meterPositions, expected) << "projection and clipping share one meter of 100 steps";
    EXPECT_EQ(shown.meterMax, 100);
    EXPECT_FALSE(shown.meterShown) << "the status bar is restored";
}

TEST_F(DetachCollectionTest, AreaRoomsInsideADetachedBlockStayOutAndTheBlockKeepsThem) {
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
    ASSERT_NE(kvrxClassDictionary()->at(L"ZevaDbAreaRoom"), nullptr) << "the areas classes are loaded";
    const KvDbObjectId rooms = testkit::addBlock(*db, L"ROOMS");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(1, 1, 0), KvGePoint3d(2, 1, 0)), rooms);
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(1, 1), KvGePoint2d(5, 1), KvGePoint2d(5, 6), KvGePoint2d(1, 6)})
        corners.append(p);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(QelGeRing(corners)), Korv::eOk);
    auto* room = new ZevaDbAreaRoom;
    room->setProfile(outline);
    const KvDbObjectId roomId = testkit::addEntity(db, room, rooms);
    KvArray<KvDbObjectId> ids;
    ids.append(testkit::addEntity(db, new KvDbBlockReference(KvGePoint3d(0, 0, 0), rooms)));
    (void)manager->runDetach(ids);
    ASSERT_EQ(manager->entities.size(), 1u) << "only the block's line, none of the room's outline";
    const KvDbLine* line = KvDbLine::cast(manager->entities.begin()->second);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->startPoint().isEqualTo(KvGePoint3d(1, 1, 0)));
    EXPECT_FALSE(roomId.isErased()) << "the room is back in its block";
    EXPECT_EQ(utilui_testing::entitiesInBlock(rooms), 2);
}

} // namespace

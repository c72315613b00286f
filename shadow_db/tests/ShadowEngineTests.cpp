// The explode stream and the shadow engine: polygons handed to the library, the light input,
// the classification and order of objects, the hatch planes, the progress, and shadows posted
// into the drawing as a numbered block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ShadowTestUtil.h"
#include "ZevaShadowDb/JnDbExplodeStream.h"
#include "ZevaShadowDb/JnDbShadowEngine.h"
#include "ZevaShadowDb/JnDbShadowSolids.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbPolygonMesh.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"

namespace {

using ShadowEngineTest = ShadowTest;

// A stand-in library that records what it is handed: polygon sizes in order, the cone ring,
// and a fixed number of empty face groups.
struct Recorder {
    std::vector<int> polygons;
    std::vector<point3d> firstPoints;
    std::vector<double> ring;
    int ringCount = 0;
    int groups = 0;
    std::vector<struct Polygon> faces;
    int initCalls = 0, delCalls = 0;
    double lightGiven[3] = {0, 0, 0};
    double planeD = 0;
};
Recorder rec;

zs::ShadowMathApi recordingApi() {
    zs::ShadowMathApi api{};
    api.initVals = [](int, double, int, double, const double* light, double d, const double*) {
        ++rec.initCalls;
        for (int i = 0; i < 3; ++i) rec.lightGiven[i] = light[i];
        rec.planeD = d;
    };
    api.createLightCone = [](const double* ring, int n) {
        rec.ringCount = n;
        rec.ring.assign(ring, ring + 3 * (n + 1));
    };
    api.createXOYplane = [](double, double) {};
    api.createPoints = [] { return new PointNode{nullptr, new point3d{0, 0, 0}}; };
    api.addPointsToTree = [](PointNode* list) {
        int n = 0;
        if (list) rec.firstPoints.push_back(*list->point);
        while (list) {
            PointNode* next = list->next;
            delete list->point;
            delete list;
            list = next;
            ++n;
        }
        rec.polygons.push_back(n);
    };
    api.scaleAndCalcAngles = [] {};
    api.filter = [](int) { return 0; };
    api.createTree = [] { return 0; };
    api.getFaces = []() -> struct Polygon* {
        rec.faces.assign(static_cast<size_t>(rec.groups), (struct Polygon){nullptr, nullptr, 0, 0.0, nullptr, nullptr});
        for (size_t i = 0; i + 1 < rec.faces.size(); ++i) rec.faces[i].next = &rec.faces[i + 1];
        return rec.faces.empty() ? nullptr : &rec.faces[0];
    };
    api.computeFaces = [](PointNode*) -> Segment* { return nullptr; };
    api.deleteSegment = [](Segment*) {};
    api.deleteSegments = [](Segment*) {};
    api.distanceToLight = [](double* box) { return box[2]; }; // lower z first
    api.delVals = [] { ++rec.delCalls; };
    return api;
}

struct Meter : JnDbProgressMeter {
    std::vector<int>* positions;
    bool* stopped;
    Meter(std::vector<int>* p, bool* s) : positions(p), stopped(s) {}
    int start() override { return 0; }
    int setPosition(int position) override {
        positions->push_back(position);
        return 0;
    }
    void stop() override { *stopped = true; }
};

KvDbObjectId addToModelSpace(KvDbDatabase* db, KvDbEntity* e) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
    e->close();
    ms->close();
    return id;
}

KvDbObjectId addBox(KvDbDatabase* db, const Volumod::Point3d& corner, const Volumod::Vector3d& size) {
    auto* solid = new KvDb3dSolid;
    EXPECT_EQ(solid->setBody(Volumod::Body::box(corner, size)), Korv::eOk);
    return addToModelSpace(db, solid);
}

JnDbShadowStyleData* standardStyle() { return new JnDbShadowStyleData(JnDbShadowStyleData::standard()); }

// The blocks of the drawing whose name starts with `base`, with their hatch area and line lengths.
struct ShadowBlock {
    std::wstring name;
    int hatches = 0;
    double area = 0;
    std::vector<double> lines;
    std::vector<std::wstring> lineLayers;
    KvGePoint2d lo{1e300, 1e300}, hi{-1e300, -1e300}; // the extents of the hatches on the ground
};

double loopArea(const KvArray<KvGePoint2d>& v) {
    double a = 0;
    for (int i = 0; i + 1 < v.length(); ++i) a += v[i].x * v[i + 1].y - v[i + 1].x * v[i].y;
    return std::fabs(a) / 2;
}

std::vector<ShadowBlock> shadowBlocks(KvDbDatabase* db, const std::wstring& base) {
    std::vector<ShadowBlock> out;
    KvDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
    KvDbSymbolTableIterator* it = nullptr;
    EXPECT_EQ(table->newIterator(it), Korv::eOk);
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        (void)it->getRecordId(id);
        KvDbBlockTableRecord* record = nullptr;
        if (kvdbOpenObject(record, id, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name;
        (void)record->getName(name);
        if (name.rfind(base, 0) == 0) {
            ShadowBlock block{name};
            for (const KvDbObjectId& e : record->entityIds()) {
                KvDbEntity* entity = nullptr;
                if (kvdbOpenObject(entity, e, KvDb::kForRead) != Korv::eOk) continue;
                if (KvDbHatch* h = KvDbHatch::cast(entity)) {
                    ++block.hatches;
                    for (int i = 0; i < h->numLoops(); ++i) {
                        int type = 0;
                        KvArray<KvGePoint2d> v;
                        KvArray<double> b;
                        (void)h->getLoopAt(i, type, v, b);
                        block.area += loopArea(v);
                        const bool onGround =
                            std::fabs(std::fabs(h->normal().z) - 1.0) < 1e-9 && std::fabs(h->elevation()) < 1e-9;
                        for (const KvGePoint2d& p : onGround ? v : KvArray<KvGePoint2d>()) {
                            block.lo = KvGePoint2d(std::min(block.lo.x, p.x), std::min(block.lo.y, p.y));
                            block.hi = KvGePoint2d(std::max(block.hi.x, p.x), std::max(block.hi.y, p.y));
                        }
                    }
                } else if (KvDbLine* l = KvDbLine::cast(entity)) {
                    block.lines.push_back(l->startPoint().distanceTo(l->endPoint()));
                    block.lineLayers.push_back(l->layer());
                }
                entity->close();
            }
            out.push_back(block);
        }
        record->close();
    }
    delete it;
    table->close();
    return out;
}

int referencesIn(KvDbDatabase* db) {
    int n = 0;
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    for (const KvDbObjectId& e : ms->entityIds()) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, e, KvDb::kForRead) != Korv::eOk) continue;
        if (KvDbBlockReference* r = KvDbBlockReference::cast(entity)) {
            ++n;
            EXPECT_EQ(r->position(), KvGePoint3d::kOrigin);
        }
        entity->close();
    }
    ms->close();
    return n;
}

} // namespace

TEST_F(ShadowEngineTest, BodiesAndShellFacesBecomePolygons) {
    rec = Recorder();
    const zs::ShadowMathApi api = recordingApi();
    // A quadrilateral and a convex hexagon: 4 points, then the hexagon's 4 triangles.
    Volumod::Body body;
    const Volumod::Point3d quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Volumod::Point3d hexagon[6];
    for (int i = 0; i < 6; ++i) hexagon[i] = Volumod::Point3d(5 + std::cos(i * M_PI / 3), std::sin(i * M_PI / 3), 1);
    new Volumod::Face(quad, 4, 0, false, &body);
    new Volumod::Face(hexagon, 6, 0, false, &body);
    zs::handBodyFaces(api, body, 1);
    EXPECT_EQ(rec.polygons, (std::vector<int>{4, 3, 3, 3, 3}));

    // A shell face of five points goes whole; lines and texts give nothing.
    rec = Recorder();
    JnDbExplodeStream stream(db.get(), api);
    const KvGePoint3d five[] = {{0, 0, 2}, {2, 0, 2}, {3, 1, 2}, {1, 2, 2}, {-1, 1, 2}};
    const int faceList[] = {5, 0, 1, 2, 3, 4};
    stream.streamShellWcs(5, five, 6, faceList);
    stream.streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    stream.streamWcsText(KvGePoint3d(0, 0, 0), L"text", 1, KvGeVector3d(1, 0, 0));
    EXPECT_EQ(rec.polygons, (std::vector<int>{5}));

    // An accumulating object hands over its united body once it is drawn; the flag goes.
    rec = Recorder();
    auto* element = new QelDbMassElem;
    ASSERT_EQ(element->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
    const KvDbObjectId id = addToModelSpace(db.get(), element);
    const KvDbObjectId model = QelDispRepManager::displaySetFor(db.get(), KvGeVector3d(-1, -1, 1).normal());
    stream.pushDisplaySet(model);
    KvDbEntity* entity = nullptr;
    ASSERT_EQ(kvdbOpenObject(entity, id, KvDb::kForRead), Korv::eOk);
    stream.setAccumulate(true);
    stream.stream(entity);
    entity->close();
    stream.popDisplaySet();
    EXPECT_FALSE(stream.accumulate());
    EXPECT_EQ(rec.polygons, std::vector<int>(6, 4)) << "the six faces of the united body";
}

TEST_F(ShadowEngineTest, LightInputIsCheckedBeforeTheLibraryStarts) {
    rec = Recorder();
    const zs::ShadowMathApi api = recordingApi();
    struct Case {
        int kind;
        point3d light, target;
        double angle;
        bool accepted;
        unsigned said; // the text that names what is wrong with a light refused
    };
    const double nan = std::nan("");
    for (const Case& c : {Case{0, {0, 0, 0}, {}, 0, false, 1013}, Case{0, {0, 0, 1e-7}, {}, 0, false, 1013},
                          Case{0, {nan, 0, 1}, {}, 0, false, 1013}, Case{1, {0, 0, nan}, {}, 0, false, 1014},
                          Case{2, {0, 0, 5}, {0, 0, 5}, 30, false, 1015}, Case{2, {0, 0, 5}, {0, 0, 0}, 0, false, 1016},
                          Case{2, {0, 0, 5}, {0, 0, 0}, 180, false, 1016}, Case{7, {0, 0, 5}, {}, 0, false, 1017},
                          Case{0, {0, -1, 1}, {}, 0, true, 0}, Case{2, {0, 0, 5}, {0, 0, 0}, 30, true, 0}}) {
        JnDbShadowEngine engine;
        engine.setLibrary(&api);
        JnDbShadowStyleData* style = standardStyle();
        style->lightKind = c.kind;
        engine.setStyleData(style);
        const int before = rec.initCalls;
        kv::Transcript::instance().clear();
        const int refusedBefore = kv::refusedCommandCount();
        const Korv::ErrorStatus es = engine.builtUSVBSP(KvArray<KvDbObjectId>(), c.light, c.target, c.angle, 10);
        EXPECT_EQ(es, c.accepted ? Korv::eOk : Korv::eBadInput) << c.kind << " " << c.angle;
        EXPECT_EQ(rec.initCalls - before, c.accepted ? 1 : 0);
        // A light refused is named and counted: a korvex script run ends with status 1.
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.accepted ? 0 : 1) << c.kind << " " << c.angle;
        if (!c.accepted) {
            EXPECT_NE(kv::Transcript::instance().text().find(zs::moduleText(c.said)), std::wstring::npos)
                << c.kind << " " << c.angle;
        }
    }
    // A parallel light: the far plane's unit normal −P/|P| is the light point.
    const double r = std::sqrt(0.5);
    JnDbShadowEngine engine;
    engine.setLibrary(&api);
    engine.setStyleData(standardStyle());
    ASSERT_EQ(engine.builtUSVBSP(KvArray<KvDbObjectId>(), {0, -1, 1}, {}, 0, 10), Korv::eOk);
    EXPECT_NEAR(engine.lightPoint().x, 0, 1e-12);
    EXPECT_NEAR(engine.lightPoint().y, r, 1e-12);
    EXPECT_NEAR(engine.lightPoint().z, -r, 1e-12);
    EXPECT_NEAR(rec.lightGiven[1], r, 1e-12);
    EXPECT_NEAR(rec.planeD, 1e6 * std::sqrt(2.0), 1e-3) << "100000 × scale along the light";
}

// With a ground plane a light that does not come from above it casts no shadow: a sun on or below
// the horizon, a point or spot light not above the ground elevation. The library never starts,
// nothing is written and the command line says why; without a ground plane the light is taken.
TEST_F(ShadowEngineTest, ALightFromBelowTheGroundPlaneCastsNoShadowAndSaysSo) {
    const zs::ShadowMathApi api = recordingApi();
    const struct {
        int kind;
        point3d light, target;
        double groundElevation;
        bool groundPlane, refused;
    } cases[] = {
        {0, {0, -1, -1}, {}, 0, true, true},    {0, {0, -1, -0.01}, {}, 0, true, true},
        {0, {1, 0, 0}, {}, 0, true, true},      {1, {0, 0, -2}, {}, 0, true, true},
        {1, {3, 4, 0.5}, {}, 1.0, true, true},  {2, {0, 0, 1}, {0, 0, -5}, 1.0, true, true},
        {1, {3, 4, 1.5}, {}, 1.0, true, false}, {0, {0, -1, 0.01}, {}, 0, true, false},
        {0, {0, -1, -1}, {}, 0, false, false},
    };
    const std::wstring message = zs::moduleText(1010);
    ASSERT_FALSE(message.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " z " + std::to_string(c.light.z) + " ground " +
                     std::to_string(c.groundElevation) + (c.groundPlane ? "" : " (no ground plane)"));
        rec = Recorder();
        JnDbShadowEngine engine;
        engine.setLibrary(&api);
        JnDbShadowStyleData* style = standardStyle();
        style->lightKind = c.kind;
        style->groundPlane = c.groundPlane;
        style->groundElevation = c.groundElevation;
        engine.setStyleData(style);
        kv::Transcript::instance().clear();
        const int refusedBefore = kv::refusedCommandCount();
        EXPECT_EQ(engine.builtUSVBSP(KvArray<KvDbObjectId>(), c.light, c.target, 30, 10), Korv::eOk);
        EXPECT_EQ(rec.initCalls, c.refused ? 0 : 1);
        EXPECT_EQ(kv::Transcript::instance().text().find(message) != std::wstring::npos, c.refused);
        // A refused run counts: a korvex script run ends with status 1.
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.refused ? 1 : 0);
    }
    // The real computation of a box under a sun below the horizon writes no shadow block.
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    KvArray<KvDbObjectId> ids;
    ids.append(addBox(db.get(), {3, 0, 0}, {1.0, 0.3, 1.5}));
    JnDbShadowEngine engine;
    engine.setStyleData(standardStyle());
    ASSERT_EQ(engine.builtUSVBSP(ids, {0, -1, -1}, {}, 0, 10), Korv::eOk);
    EXPECT_TRUE(shadowBlocks(db.get(), zs::moduleText(8226)).empty());
}

TEST_F(ShadowEngineTest, TheSpotConeRingClosesAndItsSegmentsAreClamped) {
    const zs::ShadowMathApi api = recordingApi();
    for (auto [requested, used] : {std::pair(12, 12), std::pair(0, 3), std::pair(-5, 3), std::pair(500, 300)}) {
        rec = Recorder();
        JnDbShadowEngine engine;
        engine.setLibrary(&api);
        JnDbShadowStyleData* style = standardStyle();
        style->lightKind = 2;
        style->coneSegments = requested;
        engine.setStyleData(style);
        ASSERT_EQ(engine.builtUSVBSP(KvArray<KvDbObjectId>(), {0, 0, 40}, {0, 0, 0}, 90, 10), Korv::eOk);
        ASSERT_EQ(rec.ringCount, used) << requested;
        ASSERT_EQ(rec.ring.size(), static_cast<size_t>(3 * (used + 1)));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(rec.ring[static_cast<size_t>(3 * used + k)], rec.ring[static_cast<size_t>(k)]);
        // Library units, one unit below the light, radius tan(45°) = 1.
        EXPECT_NEAR(rec.ring[2], 3.0, 1e-12);
        EXPECT_NEAR(std::hypot(rec.ring[0], rec.ring[1]), 1.0, 1e-12);
    }
}

TEST_F(ShadowEngineTest, ObjectsAreClassifiedAndOrderedNearestFirst) {
    rec = Recorder();
    const zs::ShadowMathApi api = recordingApi();
    // Boxes at heights 3, 1, 1 (equal distances keep their order), a stair, an invisible box,
    // a box on a layer that is off, one on a frozen layer and a 3D polyline.
    KvArray<KvDbObjectId> ids;
    ids.append(addBox(db.get(), {0, 0, 3}, {1, 1, 1}));
    ids.append(addBox(db.get(), {10, 0, 1}, {1, 1, 2}));
    ids.append(addBox(db.get(), {20, 0, 1}, {1, 1, 3}));
    auto* stair = new QelDbStair;
    ids.append(addToModelSpace(db.get(), stair));
    const KvDbObjectId hidden = addBox(db.get(), {30, 0, 0}, {1, 1, 1});
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, hidden, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->setVisibility(1), Korv::eOk);
    e->close();
    ids.append(hidden);
    for (auto [name, off, frozen] : {std::tuple(L"Off", true, false), std::tuple(L"Frozen", false, true)}) {
        KvDbLayerTable* layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KvDb::kForWrite), Korv::eOk);
        auto* layer = new KvDbLayerTableRecord;
        ASSERT_EQ(layer->setName(name), Korv::eOk);
        layer->setIsOff(off);
        ASSERT_EQ(layer->setIsFrozen(frozen), Korv::eOk);
        ASSERT_EQ(layers->add(layer), Korv::eOk);
        layer->close();
        layers->close();
        const KvDbObjectId box = addBox(db.get(), {40, 0, frozen ? 0.5 : 0.0}, {1, 1, 1});
        ASSERT_EQ(kvdbOpenObject(e, box, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->setLayer(name), Korv::eOk);
        e->close();
        ids.append(box);
    }
    KvArray<KvGePoint3d> corners;
    corners.append(KvGePoint3d(0, 0, -1));
    corners.append(KvGePoint3d(1, 0, -1));
    ids.append(addToModelSpace(db.get(), new KvDb3dPolyline(KvDb::k3dSimplePoly, corners)));

    std::vector<int> positions;
    bool stopped = false;
    JnDbShadowEngine engine;
    engine.setLibrary(&api);
    engine.setStyleData(standardStyle());
    engine.setProgressMeter(new Meter(&positions, &stopped));
    ASSERT_EQ(engine.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eOk);
    EXPECT_TRUE(stopped);
    // Six faces per box, first polygon's first point tells the box: frozen (z 0.5), z 1 twice
    // in selection order, z 3; the stair draws nothing here.
    ASSERT_EQ(rec.firstPoints.size(), 24u);
    std::vector<double> xs;
    for (size_t i = 0; i < rec.firstPoints.size(); i += 6) xs.push_back(std::floor(rec.firstPoints[i].x / 10) * 10);
    EXPECT_EQ(xs, (std::vector<double>{40, 10, 20, 0}));
    EXPECT_TRUE(engine.hadUnsupportedObjects() == false);
}

TEST_F(ShadowEngineTest, HatchPlanesFollowTheAxesAndTheLight) {
    struct Case {
        KvGePoint3d p0, p1, p2, light;
        KvGeVector3d normal;
        double elevation;
    };
    const double h = 2.5;
    for (const Case& c : {
             Case{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {5, 5, 5}, {1, 0, 0}, 0},
             Case{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {5, 5, 5}, {0, 1, 0}, 0},
             Case{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {5, 5, 5}, {0, 0, 1}, 0},
             Case{{1, 1, h}, {2, 1, h}, {2, 2, h}, {1, 1, 10}, {0, 0, 1}, h},              // point light above
             Case{{1, 1, h}, {2, 1, h}, {2, 2, h}, {0, 0.6, -0.8}, {0, 0, -1}, -h},        // parallel from above
             Case{{1, -1, 1e-9}, {1, 1, -1e-9}, {-1, 1, 1e-9}, {0, 0, -1}, {0, 0, -1}, 0}, // through the
                                                                                           // origin
         }) {
        KvGeVector3d normal;
        double elevation = 99;
        ASSERT_TRUE(zs::hatchPlane(c.p0, c.p1, c.p2, c.light, normal, elevation));
        EXPECT_NEAR((normal - c.normal).length(), 0, 1e-6) << c.normal.x << c.normal.y << c.normal.z;
        EXPECT_NEAR(elevation, c.elevation, 1e-9);
    }
    KvGeVector3d normal;
    double elevation = 0;
    EXPECT_FALSE(zs::hatchPlane({1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {0, 0, 1}, normal, elevation));
}

// The hatch loops as the posting first chained them: for each loop, the rest of the list walked
// from its start for the first segment with an end at the loop's last point.
std::vector<std::vector<const point3d*>> loopsByWalk(std::vector<const Segment*> list, double tol) {
    const auto coincide = [&](const point3d* a, const point3d* b) {
        return std::fabs(a->x - b->x) < tol && std::fabs(a->y - b->y) < tol && std::fabs(a->z - b->z) < tol;
    };
    std::vector<std::vector<const point3d*>> loops;
    while (!list.empty()) {
        std::vector<const point3d*> loop{list.front()->start};
        const point3d* cur = list.front()->end;
        list.erase(list.begin());
        for (;;) {
            size_t found = 0;
            const point3d* other = nullptr;
            for (; found < list.size(); ++found) {
                if (coincide(list[found]->start, cur)) {
                    other = list[found]->end;
                    break;
                }
                if (coincide(list[found]->end, cur)) {
                    other = list[found]->start;
                    break;
                }
            }
            if (found == list.size()) break;
            loop.push_back(cur);
            cur = other;
            list.erase(list.begin() + static_cast<long>(found));
        }
        loop.push_back(cur);
        loops.push_back(loop);
    }
    return loops;
}

// The loops of a face group's outline are those of the walk, point for point, on sets of
// segments in shuffled order and direction: rooms' outlines in rows whose ends meet a hair
// (below, at and above the tolerance) apart, a star of spokes through one corner, open chains,
// a point not finite, the same far from the origin, and rows of rings whose corners lie on
// the borders of the search's cells.
TEST(ShadowHatchLoops, TheChainsAreThoseOfTheWalkOverTheList) {
    uint64_t state = 5;
    const auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (const double tol : {1e-4, 0.1}) {
        for (const double far : {0.0, 3.7e6}) {
            std::vector<point3d> points;
            points.reserve(20000); // the segments point into it
            std::vector<std::pair<size_t, size_t>> ends;
            const auto ring = [&](const std::vector<point3d>& corners) {
                const size_t base = points.size();
                for (const point3d& c : corners) points.push_back(c);
                for (size_t i = 0; i < corners.size(); ++i) {
                    // Each segment ends at its own copy of the next corner, moved by a hair.
                    const point3d& c = corners[(i + 1) % corners.size()];
                    const double hair = tol * (0.3 * (i % 4)); // 0, 0.3, 0.6, 0.9 tolerances
                    points.push_back({c.x + hair, c.y - hair, c.z});
                    ends.push_back({base + i, points.size() - 1});
                }
            };
            for (int j = 0; j < 6; ++j)
                for (int i = 0; i < 10; ++i) {
                    const double x = far + 1.0 * i, y = far + 0.8 * j;
                    ring({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 0.8, 0}, {x, y + 0.8, 0}});
                }
            // Corners on the borders of the search's cells (64 tolerances wide), and a hair less
            // than a tolerance to either side.
            for (int i = 0; i < 12; ++i) {
                const double x = far + 64 * tol * (i - 6) + tol * (i % 3 - 1) * (1 - 1e-9), y = far + 20 + 64 * tol;
                ring({{x, y, 0}, {x + 4 * tol, y, 0}, {x + 4 * tol, y + 4 * tol * (i % 2 + 1), 0}});
            }
            // A star: spokes out of one corner and back, and open chains.
            const size_t centre = points.size();
            points.push_back({far + 30, far, 0});
            for (int k = 0; k < 24; ++k) {
                points.push_back({far + 30 + std::cos(k * 0.26), far + std::sin(k * 0.26), 0});
                ends.push_back({k % 2 ? centre : points.size() - 1, k % 2 ? points.size() - 1 : centre});
            }
            for (int k = 0; k < 20; ++k) {
                points.push_back({far + 40 + k, far + 0.5 * (k % 2), 0});
                points.push_back({far + 41 + k + (k % 3 == 0 ? 1.5 * tol : 0.5 * tol), far + 0.5 * ((k + 1) % 2), 0});
                ends.push_back({points.size() - 2, points.size() - 1});
            }
            points.push_back({std::nan(""), far, 0});
            ends.push_back({centre, points.size() - 1});
            ends.push_back({points.size() - 1, centre});
            // Shuffled, a third of them turned round.
            for (size_t i = ends.size(); i > 1; --i)
                std::swap(ends[i - 1], ends[static_cast<size_t>(next() * static_cast<double>(i))]);
            std::vector<Segment> store(ends.size());
            std::vector<const Segment*> segments;
            for (size_t i = 0; i < ends.size(); ++i) {
                const bool turned = next() < 1.0 / 3.0;
                store[i] = Segment{nullptr, &points[turned ? ends[i].second : ends[i].first],
                                   &points[turned ? ends[i].first : ends[i].second], nullptr};
                segments.push_back(&store[i]);
            }
            const auto walked = loopsByWalk(segments, tol);
            const auto chained = zs::hatchLoops(segments, tol);
            EXPECT_EQ(chained, walked) << "tolerance " << tol << ", at " << far;
            size_t longest = 0;
            for (const auto& loop : walked) longest = std::max(longest, loop.size());
            // Rooms sharing corners chain into each other; the open chains and spokes stay apart.
            EXPECT_GT(walked.size(), 20u);
            EXPECT_GE(longest, 5u);
        }
    }
}

TEST_F(ShadowEngineTest, TheMeterRunsThroughThePostingOfEachFaceGroup) {
    rec = Recorder();
    rec.groups = 4;
    const zs::ShadowMathApi api = recordingApi();
    std::vector<int> positions;
    bool stopped = false;
    JnDbShadowEngine engine;
    engine.setLibrary(&api);
    engine.setStyleData(standardStyle());
    engine.setProgressMeter(new Meter(&positions, &stopped));
    ASSERT_EQ(engine.builtUSVBSP(KvArray<KvDbObjectId>(), {0, -1, 1}, {}, 0, 10), Korv::eOk);
    EXPECT_EQ(positions, (std::vector<int>{0, 50, 62, 75, 87}));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(rec.delCalls, 1);
}

TEST_F(ShadowEngineTest, ASolidBoxCastsItsShadowIntoANumberedBlock) {
    ASSERT_NE(zs::shadowMath(), nullptr);
    const std::wstring base = zs::moduleText(8226);
    ASSERT_FALSE(base.empty());
    struct Case {
        int insunits;
        double unit;
    };
    for (const Case& c : {Case{6, 1.0}, Case{4, 1000.0}}) {
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        const double u = c.unit;
        KvArray<KvDbObjectId> ids;
        ids.append(addBox(db.get(), {12 * u, 3 * u, 0}, {1.5 * u, 2.5 * u, 3 * u}));
        for (int run = 1; run <= 2; ++run) {
            JnDbShadowEngine engine;
            engine.setStyleData(standardStyle());
            ASSERT_EQ(engine.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10 * u), Korv::eOk);
        }
        const std::vector<ShadowBlock> blocks = shadowBlocks(db.get(), base);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].name, base + L"1");
        EXPECT_EQ(blocks[1].name, base + L"2");
        const ShadowBlock& b = blocks[0];
        EXPECT_EQ(b.hatches, 1);
        EXPECT_NEAR(b.area, 8.25 * u * u, 1e-6 * u * u);
        std::vector<double> lengths = b.lines;
        std::sort(lengths.begin(), lengths.end());
        ASSERT_EQ(lengths.size(), 4u);
        EXPECT_NEAR(lengths[0], 1.5 * u, 1e-6 * u);
        EXPECT_NEAR(lengths[3], 5.5 * u, 1e-6 * u);
        for (const std::wstring& layer : b.lineLayers) EXPECT_EQ(layer, L"0");
        EXPECT_EQ(referencesIn(db.get()), 2);
    }
}

TEST_F(ShadowEngineTest, SwitchesDecideWhatIsPostedAndAnAttachedBlockTakesItsNumber) {
    const std::wstring base = zs::moduleText(8226);
    KvArray<KvDbObjectId> ids;
    ids.append(addBox(db.get(), {12, 3, 0}, {1.5, 2.5, 3}));
    // A block of an attached drawing named like the first shadow block.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* attached = new KvDbBlockTableRecord;
    ASSERT_EQ(attached->setName((L"X|" + base + L"1").c_str()), Korv::eOk);
    ASSERT_EQ(table->add(attached), Korv::eOk);
    attached->close();
    table->close();

    JnDbShadowEngine linesOnly;
    JnDbShadowStyleData* style = standardStyle();
    style->createHatches = false;
    linesOnly.setStyleData(style);
    ASSERT_EQ(linesOnly.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eOk);
    std::vector<ShadowBlock> blocks = shadowBlocks(db.get(), base);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].name, base + L"2");
    EXPECT_EQ(blocks[0].hatches, 0);
    EXPECT_EQ(blocks[0].lines.size(), 4u);

    // Both off: nothing is written.
    JnDbShadowEngine nothing;
    style = standardStyle();
    style->createHatches = style->createLines = false;
    nothing.setStyleData(style);
    ASSERT_EQ(nothing.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eOk);
    EXPECT_EQ(shadowBlocks(db.get(), base).size(), 1u);
    EXPECT_EQ(referencesIn(db.get()), 1);
}

TEST_F(ShadowEngineTest, ABlockOnALayerThatIsOffSkipsItsLayerZeroContents) {
    rec = Recorder();
    const zs::ShadowMathApi api = recordingApi();
    KvDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KvDb::kForWrite), Korv::eOk);
    for (auto [name, off] : {std::pair(L"Off", true), std::pair(L"Other", false)}) {
        auto* layer = new KvDbLayerTableRecord;
        ASSERT_EQ(layer->setName(name), Korv::eOk);
        layer->setIsOff(off);
        ASSERT_EQ(layers->add(layer), Korv::eOk);
        layer->close();
    }
    layers->close();
    // A block of two boxes, one on layer "0" and one on "Other", referenced 100 up.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"TWO"), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Korv::eOk);
    table->close();
    for (auto [x, layer] : {std::pair(0.0, L"0"), std::pair(5.0, L"Other")}) {
        auto* solid = new KvDb3dSolid;
        ASSERT_EQ(solid->setBody(Volumod::Body::box(Volumod::Point3d(x, 0, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
        ASSERT_EQ(solid->setLayer(layer), Korv::eOk);
        ASSERT_EQ(block->appendKvDbEntity(solid), Korv::eOk);
        solid->close();
    }
    block->close();
    auto* reference = new KvDbBlockReference(KvGePoint3d(0, 0, 100), blockId);
    ASSERT_EQ(reference->setLayer(L"Off"), Korv::eOk);
    KvArray<KvDbObjectId> ids;
    ids.append(addToModelSpace(db.get(), reference));
    JnDbShadowEngine engine;
    engine.setLibrary(&api);
    engine.setStyleData(standardStyle());
    ASSERT_EQ(engine.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eOk);
    ASSERT_EQ(rec.polygons.size(), 6u) << "only the box on its own layer";
    for (const point3d& p : rec.firstPoints) {
        EXPECT_GE(p.x, 5.0);
        EXPECT_GE(p.z, 100.0) << "under the block transform";
    }
}

// An attached drawing's block is streamed from its own drawing, under the reference's
// transform: a solid and a mass element of the attached model space cast, the host drawing's
// own box beside them too.
TEST_F(ShadowEngineTest, AnAttachedDrawingIsStreamedFromItsOwnDrawing) {
    rec = Recorder();
    const zs::ShadowMathApi api = recordingApi();
    const std::wstring attached = file("attached.dwg");
    {
        KvDbDatabase other;
        (void)addBox(&other, Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
        auto* element = new QelDbMassElem;
        ASSERT_EQ(element->setBody(Volumod::Body::box(Volumod::Point3d(3, 0, 0), Volumod::Vector3d(1, 1, 1))),
                  Korv::eOk);
        (void)addToModelSpace(&other, element);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&other), Korv::eOk);
        ASSERT_EQ(other.saveAs(attached.c_str()), Korv::eOk);
    }
    KvDbObjectId blockId;
    ASSERT_EQ(kvdbAttachXref(db.get(), attached.c_str(), L"X", blockId), Korv::eOk);
    {
        KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kForRead);
        ASSERT_EQ(block->xrefStatus(), 1) << "resolved";
    }
    KvArray<KvDbObjectId> ids;
    ids.append(addToModelSpace(db.get(), new KvDbBlockReference(KvGePoint3d(0, 0, 100), blockId)));
    ids.append(addBox(db.get(), Volumod::Point3d(10, 0, 0), Volumod::Vector3d(1, 1, 1)));
    JnDbShadowEngine engine;
    engine.setLibrary(&api);
    engine.setStyleData(standardStyle());
    ASSERT_EQ(engine.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eOk);
    ASSERT_EQ(rec.polygons.size(), 18u) << "six faces of each of the three bodies";
    int raised = 0;
    for (const point3d& p : rec.firstPoints)
        if (p.z >= 100.0) ++raised;
    EXPECT_EQ(raised, 12) << "the attached bodies under the reference's transform";
}

// A wall whose style has two components is handed over as one united body.
TEST_F(ShadowEngineTest, AWallOfTwoComponentsCastsAsOneBody) {
    rec = Recorder();
    const zs::ShadowMathApi api = recordingApi();
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Zweischalig", styleId), Korv::eOk);
    {
        KvDbObjectPointer<QelDbWallStyle> style(styleId, KvDb::kForWrite);
        style->addComponent(L"Innen");
        style->addComponent(L"Aussen");
        ASSERT_EQ(style->numComponents(), 2);
    }
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
    ASSERT_EQ(wall->setStyleId(styleId), Korv::eOk);
    KvArray<KvDbObjectId> ids;
    ids.append(addToModelSpace(db.get(), wall));
    JnDbShadowEngine engine;
    engine.setLibrary(&api);
    engine.setStyleData(standardStyle());
    ASSERT_EQ(engine.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eOk);
    EXPECT_EQ(rec.polygons, std::vector<int>(6, 4)) << "the six faces of the wall's united body";
}

TEST_F(ShadowEngineTest, BadInputGivesAClearStatusAndNothingHalfDone) {
    // A face of 2000 points goes to the library whole.
    rec = Recorder();
    const zs::ShadowMathApi api = recordingApi();
    JnDbExplodeStream stream(db.get(), api);
    std::vector<KvGePoint3d> ring;
    std::vector<int> faceList{2000};
    for (int i = 0; i < 2000; ++i) {
        ring.emplace_back(std::cos(i * 2 * M_PI / 2000), std::sin(i * 2 * M_PI / 2000), 1);
        faceList.push_back(i);
    }
    stream.streamShellWcs(2000, ring.data(), 2001, faceList.data());
    EXPECT_EQ(rec.polygons, (std::vector<int>{2000}));

    // Without the library: status 3 and the drawing unchanged.
    KvArray<KvDbObjectId> ids;
    ids.append(addBox(db.get(), {12, 3, 0}, {1.5, 2.5, 3}));
    zs::freeShadowMath();
    ASSERT_EQ(zs::shadowMath(), nullptr);
    {
        JnDbShadowEngine engine;
        engine.setStyleData(standardStyle());
        EXPECT_EQ(engine.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eBadInput);
        EXPECT_EQ(referencesIn(db.get()), 0);
    }
    zs::loadShadowMath(app()->appFolder());
    ASSERT_NE(zs::shadowMath(), nullptr);
    // Without a style record: 3 as well.
    JnDbShadowEngine noStyle;
    EXPECT_EQ(noStyle.builtUSVBSP(ids, {0, -1, 1}, {}, 0, 10), Korv::eBadInput);
    EXPECT_EQ(referencesIn(db.get()), 0);
}

TEST_F(ShadowEngineTest, ThePreviewHandsOverHatchesAndLinesOfItsFacesOnly) {
    // A square at height 2 under a point light at (0.5, 0.5, 4), as a 3D face and as a mesh of
    // 2 x 2 cells: its shadow on the ground is the square (-0.5, -0.5)-(1.5, 1.5); a solid
    // beside it is not taken by the preview.
    KvDbFace face;
    const KvGePoint3d corners[4] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(face.setVertexAt(i, corners[i]), Korv::eOk);
    KvArray<KvGePoint3d> grid;
    for (int m = 0; m < 3; ++m)
        for (int n = 0; n < 3; ++n) grid.append(KvGePoint3d(n / 2.0, m / 2.0, 2));
    KvDbPolygonMesh mesh(3, 3, grid);
    KvDb3dSolid solid;
    ASSERT_EQ(solid.setBody(Volumod::Body::box(Volumod::Point3d(5, 5, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
    for (KvDbEntity* square : {static_cast<KvDbEntity*>(&face), static_cast<KvDbEntity*>(&mesh)}) {
        SCOPED_TRACE(square == &face ? "face" : "mesh");
        KvArray<KvDbEntity*> entities;
        entities.append(square);
        entities.append(&solid);
        JnDbShadowEngine engine;
        JnDbShadowStyleData* style = standardStyle();
        style->lightKind = 1;
        style->createHatches = style->createLines = false; // the preview makes both whatever the style says
        engine.setStyleData(style);
        KvArray<KvDbHatch*> hatches;
        KvArray<KvDbLine*> lines;
        ASSERT_EQ(engine.builtPreviewUSVBSP(entities, {0.5, 0.5, 4}, {}, 0, 10, hatches, lines), Korv::eOk);
        ASSERT_EQ(hatches.length(), 1);
        double total = 0;
        for (int i = 0; i < lines.length(); ++i) total += lines[i]->startPoint().distanceTo(lines[i]->endPoint());
        EXPECT_NEAR(total, 8.0, 1e-9);
        int type = 0;
        KvArray<KvGePoint2d> loop;
        KvArray<double> bulges;
        ASSERT_EQ(hatches[0]->getLoopAt(0, type, loop, bulges), Korv::eOk);
        EXPECT_NEAR(loopArea(loop), 4.0, 1e-9);
        EXPECT_EQ(hatches[0]->normal(), KvGeVector3d(0, 0, 1));
        for (int i = 0; i < hatches.length(); ++i) delete hatches[i];
        for (int i = 0; i < lines.length(); ++i) delete lines[i];
    }
}


// Under a distant light of elevation e a body of height h and depth d along the light casts a
// shadow d + h / tan(e) long, whatever it is: a solid box, a window without a style (its frame
// sizes are built-in millimetres, in a metre drawing 0.1 deep) and a curtain wall of the
// built-in depth. Light (0, -k, 1) has tan(e) = 1 / k.
TEST_F(ShadowEngineTest, ABodyCastsItsHeightOverTheTangentOfTheLightsElevation) {
    struct Object {
        const char* what;
        std::function<KvDbObjectId(KvDbDatabase*)> make;
        double width, depth, height;
    };
    const Object objects[] = {
        {"a solid box",
         [](KvDbDatabase* d) {
             return addBox(d, {3, 0, 0}, {1.0, 0.3, 1.5});
         },
         1.0, 0.3, 1.5},
        {"a window without a style in a wall",
         [](KvDbDatabase* d) {
             auto* wall = new QelDbWall;
             EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
             const KvDbObjectId wallId = addToModelSpace(d, wall);
             auto* w = new QelDbWindow;
             EXPECT_EQ(w->setSize(1.26, 1.51), Korv::eOk);
             const KvDbObjectId id = addToModelSpace(d, w);
             KvDbObjectPointer<QelDbWall> host(wallId, KvDb::kForWrite);
             KvDbObjectPointer<QelDbWindow> window(id, KvDb::kForWrite);
             EXPECT_EQ(window->anchorTo(host.object(), 1.0, 0.9), Korv::eOk);
             return id;
         },
         1.26, 0.1, 1.51},
        // Legs 1.0 along the first wall up to the corner (5, 0) and 0.8 up the second: each leg's
        // frame 0.1 deep, both run on to the mitre from (4.95, 0.05) to (5.05, -0.05), so together
        // they span x 4 to 5.05 and y -0.05 to 0.8: 1.05 wide, 0.85 deep.
        {"a corner window in two walls",
         [](KvDbDatabase* d) {
             KvDbObjectId walls[2];
             const KvGePoint3d ends[3] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}};
             for (int k = 0; k < 2; ++k) {
                 auto* wall = new QelDbWall;
                 EXPECT_EQ(wall->set(ends[k], ends[k + 1], 0.3, 2.5), Korv::eOk);
                 walls[k] = addToModelSpace(d, wall);
             }
             auto* w = new QelDbWindow;
             EXPECT_EQ(w->setSize(1.0, 1.51), Korv::eOk);
             const KvDbObjectId id = addToModelSpace(d, w);
             KvDbObjectPointer<QelDbWall> first(walls[0], KvDb::kForWrite);
             KvDbObjectPointer<QelDbWindow> window(id, KvDb::kForWrite);
             EXPECT_EQ(window->anchorTo(first.object(), 4.0, 0.9), Korv::eOk);
             QelCornerWindowRecord corner;
             corner.currentWallId = walls[0];
             corner.connectedWallId = walls[1];
             corner.jointPoint = KvGePoint3d(1.0, 0, 0);
             corner.currentWallFlipped = true;
             corner.currentLegLength = 1.0;
             corner.connectedLegLength = 0.8;
             EXPECT_EQ(window->setCornerRecord(corner), Korv::eOk);
             KvDbObjectPointer<QelDbWall> second(walls[1], KvDb::kForWrite);
             EXPECT_EQ(second->addOpening(id), Korv::eOk);
             return id;
         },
         1.05, 0.85, 1.51},
        {"a curtain wall of the built-in depth",
         [](KvDbDatabase* d) {
             auto* cw = new QelDbCurtainWallLayout;
             EXPECT_EQ(cw->setBaseline(KvGePoint3d(12, 0, 0), KvGePoint3d(16.2, 0, 0)), Korv::eOk);
             EXPECT_EQ(cw->setHeight(2.75), Korv::eOk);
             return addToModelSpace(d, cw);
         },
         4.2, 0.1, 2.75},
    };
    for (const Object& o : objects)
        for (double k : {1.0, 2.0, 0.5}) {
            SCOPED_TRACE(std::string(o.what) + ", light (0, -" + std::to_string(k) + ", 1)");
            db.reset(new KvDbDatabase());
            kvdbHostApplicationServices()->setWorkingDatabase(db.get());
            ASSERT_EQ(db->setInsunits(6), Korv::eOk);
            KvArray<KvDbObjectId> ids;
            ids.append(o.make(db.get()));
            JnDbShadowEngine engine;
            engine.setStyleData(standardStyle());
            ASSERT_EQ(engine.builtUSVBSP(ids, {0, -k, 1}, {}, 0, 10), Korv::eOk);
            const std::vector<ShadowBlock> blocks = shadowBlocks(db.get(), zs::moduleText(8226));
            ASSERT_EQ(blocks.size(), 1u);
            ASSERT_GT(blocks[0].hatches, 0);
            EXPECT_NEAR(blocks[0].hi.x - blocks[0].lo.x, o.width, 1e-6);
            EXPECT_NEAR(blocks[0].hi.y - blocks[0].lo.y, o.depth + o.height * k, 1e-6);
        }
}

namespace {

// The area of the polygons handed to the library (each measured from its first point, so that
// site coordinates keep their digits).
double handedArea = 0;

zs::ShadowMathApi areaApi() {
    zs::ShadowMathApi api = recordingApi();
    api.addPointsToTree = [](PointNode* list) {
        std::vector<point3d> p;
        while (list) {
            PointNode* next = list->next;
            p.push_back(*list->point);
            delete list->point;
            delete list;
            list = next;
        }
        double x = 0, y = 0, z = 0;
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            const double ax = p[i].x - p[0].x, ay = p[i].y - p[0].y, az = p[i].z - p[0].z;
            const double bx = p[i + 1].x - p[0].x, by = p[i + 1].y - p[0].y, bz = p[i + 1].z - p[0].z;
            x += ay * bz - az * by;
            y += az * bx - ax * bz;
            z += ax * by - ay * bx;
        }
        handedArea += std::sqrt(x * x + y * y + z * z) / 2;
    };
    return api;
}

} // namespace

// Boxes of two objects held back and handed over: what one covers of the other, or what both
// hand over of one face, is handed over no more. A is [0,2] x [0,1] x [0,1] (surface 10); by hand:
// - B [0.5,1.5] x [1,2] x [0,0.5] against A's face y 1 (surface 4): each loses the 1.0 x 0.5
//   they share: 9.5 + 3.5 = 13.0;
// - B [0.5,1.5] x [0.5,1.5] x [0,1] half in A: the union's surface, 12.0 (A loses its face y 1
//   within B, 1.0; B its face y 0.5 within A, 1.0, its sides' halves within A, 2 x 0.5, and the
//   top and bottom over A, 2 x 0.5, which A hands over already: 9.0 + 3.0);
// - B 0.1 beyond A's face, or touching it but of the same object: nothing goes, 10 + 4 = 14;
// - A an L, not convex (the box and [0,1] x [1,2] x [0,1]), B [0.5,1.5] x [0.5,1.5] x [0,1]
//   running into both its legs: the union's surface, the L and B's corner [1,1.5]^2 outside it,
//   of plan area 3.25 and outline 8: 2 x 3.25 + 8 x 1 = 14.5.
// The same at the origin and turned 30 degrees at (3,500,000, 5,800,000).
TEST_F(ShadowEngineTest, AFacePartAnotherObjectsSolidCoversIsNotHandedOver) {
    const zs::ShadowMathApi api = areaApi();
    const struct {
        const char* what;
        Volumod::Point3d corner;
        Volumod::Vector3d size;
        bool sameObject;
        double area;
        bool lShaped = false;
    } cases[] = {
        {"against A's face", {0.5, 1, 0}, {1, 1, 0.5}, false, 13.0},
        {"half in A", {0.5, 0.5, 0}, {1, 1, 1}, false, 12.0},
        {"apart", {0.5, 1.1, 0}, {1, 1, 0.5}, false, 14.0},
        {"against A's face, of the same object", {0.5, 1, 0}, {1, 1, 0.5}, true, 14.0},
        {"into both legs of an L", {0.5, 0.5, 0}, {1, 1, 1}, false, 14.5, true},
    };
    const struct {
        const char* where;
        Volumod::Transf3d to;
    } places[] = {
        {"at the origin", Volumod::Transf3d()},
        {"turned far out", Volumod::Transf3d::translation({3500000, 5800000, 0}) *
                               Volumod::Transf3d::rotation(Volumod::Line3d({0, 0, 0}, {0, 0, 1}), M_PI / 6)},
    };
    for (const auto& place : places) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + place.where);
            JnDbShadowSolids solids(api, 1e-6);
            Volumod::Body a = Volumod::Body::box({0, 0, 0}, {2, 1, 1});
            if (c.lShaped) a += Volumod::Body::box({0, 1, 0}, {1, 1, 1});
            Volumod::Body b = Volumod::Body::box(c.corner, c.size);
            a.transform(place.to);
            b.transform(place.to);
            solids.beginObject();
            solids.addBody(a, 1);
            if (!c.sameObject) solids.beginObject();
            solids.addBody(b, 1);
            handedArea = 0;
            solids.handOver();
            EXPECT_NEAR(handedArea, c.area, 1e-6);
        }
    }
}

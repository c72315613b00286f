// Composite roofs built: the body check, the joined body of two roofs, the marked mass elements
// and the free roofs swept along curves.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MasterRoofTestUtil.h"
#include "kvge/KvGePlane.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/resbuf.h"
#include "kvwin/headless.h"
#include "kvwin/user.h"
#include "volumod/Body.h"

namespace {

JnDbCompRoofManager& compRoofs() { return JnDbCompRoofManager::instance(); }

using Loop = std::vector<Volumod::Point3d>;

// A body made of the given face loops, as they stand (no clean-up of the points).
Volumod::Body faces(const std::vector<Loop>& loops) {
    Volumod::Body body;
    for (const Loop& loop : loops) new Volumod::Face(loop.data(), static_cast<int>(loop.size()), 0, false, &body);
    body.stitchFaces();
    return body;
}

// The six loops of the unit cube at `o` with edge s (outward normals); `top` replaces the top.
std::vector<Loop> cube(Volumod::Point3d o = {0, 0, 0}, double s = 1.0, const Loop* top = nullptr) {
    const auto p = [&](double x, double y, double z) {
        return Volumod::Point3d(o.x + x * s, o.y + y * s, o.z + z * s);
    };
    std::vector<Loop> loops = {
        {p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)}, {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)},
        {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, {p(1, 1, 0), p(0, 1, 0), p(0, 1, 1), p(1, 1, 1)},
        {p(0, 1, 0), p(0, 0, 0), p(0, 0, 1), p(0, 1, 1)}, {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}};
    if (top != nullptr) loops[5] = *top;
    return loops;
}

int markItem(const KvDbObjectId& id, int position, resbuf*& chain) {
    chain = nullptr;
    return QzVoDRecordManager::instance().getXRecord(id, position, chain, L"ZINTARELX2000_PROPS");
}

} // namespace

struct CompRoofBuildTest : MasterRoofTest {
    // A new composite-roof element in the drawing, open for write.
    QelDbMassElem* newElement(KvDbObjectId& id) {
        QelDbMassElem* element = nullptr;
        EXPECT_EQ(compRoofs().createEntity(element), QzDbFreeformData::eOk);
        EXPECT_NE(element, nullptr);
        id = add(element);
        EXPECT_EQ(kvdbOpenObject(element, id, KvDb::kForWrite), Korv::eOk);
        return element;
    }
    QzDbFreeformData::ErrorStatus freeRoof(const KvDbObjectId& curve, double width, double height,
                                           KvDbObjectId* out = nullptr) {
        KvDbObjectId id;
        QelDbMassElem* element = newElement(id);
        QzLineToSolidData data;
        data.mSourceId = curve;
        data.mWidth = width;
        data.mHeight = height;
        const QzDbFreeformData::ErrorStatus status = compRoofs().completeFreeRoof(element, data);
        element->close();
        if (out != nullptr) *out = id;
        return status;
    }
    Volumod::Body worldBody(const KvDbObjectId& id) {
        QelDbGeo* geo = openFor<QelDbGeo>(id);
        Volumod::Body body;
        if (geo != nullptr) {
            EXPECT_EQ(geo->bodyWorld(body), Korv::eOk);
            geo->close();
        }
        return body;
    }
    void setSurfaceTabulation(int count) {
        ASSERT_EQ(db->setHeaderVar(L"SURFTAB1", std::to_wstring(count).c_str()), Korv::eOk);
    }
    KvDbObjectId addArc(double radius) { return add(new KvDbArc(KvGePoint3d(0, 0, 0), radius, 0.0, KvGe::kPi)); }
};

TEST_F(CompRoofBuildTest, TheBodyCheckFindsEachFault) {
    const Loop raised = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1.0001}, {0, 1, 1}};
    const Loop slightly = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1.000001}, {0, 1, 1}};
    const Loop repeated = {{0, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const Loop bowTie = {{0, 0, 1}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}};
    std::vector<Loop> pierced = cube();
    for (const Loop& loop : cube({0.5, 0.25, 0.5}, 1.0)) pierced.push_back(loop);
    struct Case {
        const char* name;
        Volumod::Body body;
        int full, quick;
    };
    const Case cases[] = {
        {"box", faces(cube()), 1, 1},
        {"volume below 1e-6", faces(cube({0, 0, 0}, 0.005)), -1, -1},
        {"a face 1e-4 off its plane", faces(cube({0, 0, 0}, 1.0, &raised)), -2, -2},
        {"a face 1e-6 off its plane passes", faces(cube({0, 0, 0}, 1.0, &slightly)), 1, 1},
        {"a repeated loop point", faces(cube({0, 0, 0}, 1.0, &repeated)), -3, -3},
        {"a bow-tie face", faces(cube({0, 0, 0}, 1.0, &bowTie)), -4, -4},
        {"an edge through a face", faces(pierced), -5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compRoofs().isValid(c.body, true), c.full);
        EXPECT_EQ(compRoofs().isValid(c.body, false), c.quick);
    }
    // Escape held down cancels the full check (polled once per face), never the quick one.
    const Volumod::Body box = faces(cube());
    kvwin::holdKey(VK_ESCAPE, 1);
    EXPECT_EQ(compRoofs().isValid(box, false), 1);
    EXPECT_EQ(compRoofs().isValid(box, true), -6);
    EXPECT_EQ(compRoofs().isValid(box, true), 1) << "the key was let go";
}

// The full check against every edge tested on every face, on bodies of cubes at positions and
// sizes of a fixed pseudo-random table: apart, piercing each other, touching face to face,
// nested, and long sloped slabs with short posts through them near their far ends. Where the
// quick check passes, the full one is -5 exactly when some edge meets some face inside it.
TEST_F(CompRoofBuildTest, TheEdgeCheckAnswersAsTheWalkOverEveryPair) {
    const auto walk = [](const Volumod::Body& body) {
        std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
        for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
            const Volumod::Edge* first = f->edgeLoop();
            const Volumod::Edge* e = first;
            if (e == nullptr) continue;
            do {
                if (!e->isBridge())
                    edges.emplace_back(KvGePoint3d(e->point().x, e->point().y, e->point().z),
                                       KvGePoint3d(e->next()->point().x, e->next()->point().y, e->next()->point().z));
                e = e->next();
            } while (e != nullptr && e != first);
        }
        for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
            KvArray<KvGePoint3d> points;
            if (const Volumod::Edge* first = f->edgeLoop()) {
                const Volumod::Edge* e = first;
                do {
                    points.append(KvGePoint3d(e->point().x, e->point().y, e->point().z));
                    e = e->next();
                } while (e != nullptr && e != first);
            }
            if (points.length() < 3) continue;
            const KvGeVector3d normal = (points[1] - points[0]).crossProduct(points[2] - points[1]);
            if (!(normal.length() > 0.0)) continue;
            const KvGePlane plane(points[0], normal.normal());
            for (const auto& edge : edges) {
                const KvGeVector3d along = edge.second - edge.first;
                const double denominator = plane.normal().dotProduct(along);
                if (std::fabs(denominator) < 1e-12) continue;
                const KvGePoint3d x =
                    edge.first + along * (plane.normal().dotProduct(points[0] - edge.first) / denominator);
                const double slack = x.distanceTo(edge.first) + x.distanceTo(edge.second) - along.length();
                if (std::fabs(slack) <= 1e-6 && compRoofs().pointPositionToDomain(x, points) == 1) return -5;
            }
        }
        return 1;
    };
    uint64_t state = 11;
    const auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    struct Case {
        std::string name;
        std::vector<Loop> loops;
    };
    std::vector<Case> cases;
    for (int k = 0; k < 6; ++k) {
        Case apart{"cubes apart " + std::to_string(k), {}}, crossing{"cubes crossing " + std::to_string(k), {}};
        for (int i = 0; i < 30; ++i) {
            const double size = 0.2 + next();
            for (const Loop& l : cube({3.0 * i, 3.0 * (k % 2), 0.0}, size)) apart.loops.push_back(l);
            // Every third cube moved into its neighbour by a random fraction (or just touching).
            const double shift = i % 3 == 0 ? (k == 0 ? 1.0 : 0.3 + 0.6 * next()) : 2.0;
            for (const Loop& l : cube({1.0 * i + (shift - 1.0), 0.25 * next(), 0.25 * next()}, 1.0))
                crossing.loops.push_back(l);
        }
        cases.push_back(apart);
        cases.push_back(crossing);
    }
    {
        Case nested{"a cube within a cube", cube({0, 0, 0}, 10.0)};
        for (const Loop& l : cube({4, 4, 4}, 1.0)) nested.loops.push_back(l);
        cases.push_back(nested);
    }
    for (double far : {0.5, 19.0, 19.9, 20.5}) {
        // A slab 20 long, 1 wide, rising 2 over its length, and a post standing at x = far.
        Case slab{"a post at " + std::to_string(far) + " under a long slab", {}};
        const auto p = [](double x, double y, double z) { return Volumod::Point3d(x, y, z + 0.1 * x); };
        slab.loops = {{p(0, 0, 1), p(0, 1, 1), p(20, 1, 1), p(20, 0, 1)},
                      {p(0, 0, 1.2), p(20, 0, 1.2), p(20, 1, 1.2), p(0, 1, 1.2)},
                      {p(0, 0, 1), p(20, 0, 1), p(20, 0, 1.2), p(0, 0, 1.2)},
                      {p(20, 0, 1), p(20, 1, 1), p(20, 1, 1.2), p(20, 0, 1.2)},
                      {p(20, 1, 1), p(0, 1, 1), p(0, 1, 1.2), p(20, 1, 1.2)},
                      {p(0, 1, 1), p(0, 0, 1), p(0, 0, 1.2), p(0, 1, 1.2)}};
        const double z = 0.1 * far;
        const Loop post[] = {
            {{far, 0.4, z}, {far, 0.6, z}, {far + 0.1, 0.6, z}, {far + 0.1, 0.4, z}},
            {{far, 0.4, z}, {far + 0.1, 0.4, z}, {far + 0.1, 0.4, z + 4}, {far, 0.4, z + 4}},
            {{far + 0.1, 0.4, z}, {far + 0.1, 0.6, z}, {far + 0.1, 0.6, z + 4}, {far + 0.1, 0.4, z + 4}},
            {{far + 0.1, 0.6, z}, {far, 0.6, z}, {far, 0.6, z + 4}, {far + 0.1, 0.6, z + 4}},
            {{far, 0.6, z}, {far, 0.4, z}, {far, 0.4, z + 4}, {far, 0.6, z + 4}},
            {{far, 0.4, z + 4}, {far + 0.1, 0.4, z + 4}, {far + 0.1, 0.6, z + 4}, {far, 0.6, z + 4}}};
        for (const Loop& l : post) slab.loops.push_back(l);
        cases.push_back(slab);
    }
    int pierced = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Volumod::Body body = faces(c.loops);
        const int quick = compRoofs().isValid(body, false);
        const int expected = quick == 1 ? walk(body) : quick;
        EXPECT_EQ(compRoofs().isValid(body, true), expected);
        pierced += expected == -5;
    }
    EXPECT_GE(pierced, 8) << "the table is to hold pierced bodies";
    EXPECT_LE(pierced, static_cast<int>(cases.size()) - 8) << "and sound ones";
}

TEST_F(CompRoofBuildTest, PointsAgainstAPolygonAndTheRingArea) {
    KvArray<KvGePoint3d> square;
    for (const KvGePoint3d& p :
         {KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), KvGePoint3d(1, 1, 0), KvGePoint3d(0, 1, 0)})
        square.append(p);
    struct Case {
        KvGePoint3d point;
        int expected;
    };
    const Case cases[] = {{{0.5, 0.5, 0}, 1}, {{1, 1, 0}, 0}, {{0.5, 0, 0}, 0}, {{2, 0.5, 0}, 2}, {{0.5, 0.5, 10}, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(compRoofs().pointPositionToDomain(c.point, square), c.expected) << c.point.x << " " << c.point.z;
    EXPECT_TRUE(compRoofs().area3d(square).isEqualTo(KvGeVector3d(0, 0, 2)));
    square.setLogicalLength(2);
    EXPECT_TRUE(compRoofs().area3d(square).isEqualTo(KvGeVector3d(0, 0, 0)));
}

// The free roof of the Done-when list, in millimetres: the line along the middle of the box's
// bottom face, the element at the line's centre, the mark of a free roof kept through a save.
TEST_F(CompRoofBuildTest, AFreeRoofAlongALine) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5000, 0, 0)));
    KvDbObjectId id;
    ASSERT_EQ(freeRoof(line, 300, 200, &id), QzDbFreeformData::eOk);
    const KvDbHandle handle = id.handle();
    saveAndReopen("free-roof.dwg");
    ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
    QelDbMassElem* element = openFor<QelDbMassElem>(id);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->location().isEqualTo(KvGePoint3d(2500, 0, 0)));
    element->close();
    const Volumod::Body body = worldBody(id);
    const Volumod::Interval3d box = body.interval();
    EXPECT_TRUE(KvGePoint3d(box.lower()).isEqualTo(KvGePoint3d(0, -150, 0), KvGeTol(1e-6, 1e-6)));
    EXPECT_TRUE(KvGePoint3d(box.upper()).isEqualTo(KvGePoint3d(5000, 150, 200), KvGeTol(1e-6, 1e-6)));
    EXPECT_NEAR(body.volume(), 3.0e8, 1.0);
    resbuf* chain = nullptr;
    ASSERT_EQ(markItem(id, 0, chain), Korv::eOk);
    const int codes[] = {70, 70, 70, 290, 70};
    int values[] = {1, 0, 16, 0};
    int k = 0;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext, ++k) {
        if (k < 3) {
            EXPECT_EQ(rb->restype, codes[k]);
            EXPECT_EQ(rb->resval.rint, values[k]) << k;
        } else if (k == 3) {
            EXPECT_EQ(rb->restype, 290);
            EXPECT_EQ(rb->resval.rint, 0);
        } else {
            EXPECT_EQ(rb->restype, 40);
            EXPECT_EQ(rb->resval.rreal, 0.0);
        }
    }
    EXPECT_EQ(k, 5);
    kvutRelRb(chain);
}

// The user's polyline is read where it stands: a closed rectangle gives a closed frame and keeps
// its id and class; a last vertex repeating the first closes it too.
TEST_F(CompRoofBuildTest, APolylineIsReadNotRewritten) {
    for (const bool repeatFirst : {false, true}) {
        SCOPED_TRACE(repeatFirst ? "last vertex repeats the first" : "closed");
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        if (repeatFirst) ASSERT_EQ(outline->addVertexAt(4, corners[0]), Korv::eOk);
        else outline->setClosed(true);
        const KvDbObjectId source = add(outline);
        KvDbObjectId id;
        ASSERT_EQ(freeRoof(source, 0.2, 0.5, &id), QzDbFreeformData::eOk);
        // A frame of mitred corners: the path's length times the section.
        EXPECT_NEAR(worldBody(id).volume(), 14.0 * 0.2 * 0.5, 1e-9);
        KvDbPolyline* after = openFor<KvDbPolyline>(source);
        ASSERT_NE(after, nullptr) << "still the same lightweight polyline";
        EXPECT_EQ(after->numVerts(), repeatFirst ? 5u : 4u);
        after->close();
    }
}

TEST_F(CompRoofBuildTest, TheFineSegmentationQuestion) {
    struct Case {
        const char* name;
        int tabulation;
        double radius;
        int answer; // 0: no user interface
        QzDbFreeformData::ErrorStatus status;
        size_t asked;
        int segments; // of the half circle
    };
    const Case cases[] = {
        {"No: 18 chords per turn", 100, 1.0, IDNO, QzDbFreeformData::eOk, 1, 9},
        {"Yes: the count stays", 100, 1.0, IDYES, QzDbFreeformData::eOk, 1, 50},
        {"Cancel", 100, 1.0, IDCANCEL, QzDbFreeformData::eCancelled, 1, 0},
        {"radius 10 is not asked about", 100, 10.0, IDNO, QzDbFreeformData::eOk, 0, 50},
        {"18 per turn is not asked about", 18, 1.0, IDNO, QzDbFreeformData::eOk, 0, 9},
        {"without a user interface: the default Yes", 100, 1.0, 0, QzDbFreeformData::eOk, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSurfaceTabulation(c.tabulation);
        std::unique_ptr<testkit::DwgManagerDouble> dwg;
        if (c.answer != 0) {
            dwg = std::make_unique<testkit::DwgManagerDouble>();
            dwg->messageAnswer = c.answer;
        }
        KvDbObjectId id;
        ASSERT_EQ(freeRoof(addArc(c.radius), 0.1, 0.1, &id), c.status);
        if (dwg) {
            EXPECT_EQ(dwg->messages.size(), c.asked);
        }
        // Four side faces per path segment and the two ends.
        if (c.status == QzDbFreeformData::eOk) {
            EXPECT_EQ(worldBody(id).faceCount(), 4 * c.segments + 2);
        }
    }
}

TEST_F(CompRoofBuildTest, BadSourcesGiveAStatusAndNoBody) {
    KvArray<KvGePoint3d> same;
    for (int i = 0; i < 3; ++i) same.append(KvGePoint3d(1, 1, 0));
    const KvDbObjectId coincident = add(new KvDb3dPolyline(KvDb::k3dSimplePoly, same));
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId noCurve = add(box);
    const KvDbObjectId vertical = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 3)));
    struct Case {
        const char* name;
        KvDbObjectId source;
        QzDbFreeformData::ErrorStatus status;
    };
    const Case cases[] = {{"three equal points", coincident, QzDbFreeformData::eBadBody},
                          {"a source that is no curve", noCurve, QzDbFreeformData::eGeometryFailed},
                          {"a path along the Z axis", vertical, QzDbFreeformData::eSectionFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbObjectId id;
        EXPECT_EQ(freeRoof(c.source, 0.3, 0.2, &id), c.status);
        resbuf* chain = nullptr;
        EXPECT_NE(markItem(id, 0, chain), Korv::eOk) << "nothing written";
        kvutRelRb(chain);
        QelDbMassElem* element = openFor<QelDbMassElem>(id);
        EXPECT_NE(element->shape(), QelDbMassElem::kFreeForm);
        element->close();
    }
    // A flat section gives a body the element refuses: 8, with the mark written all the same.
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0)));
    KvDbObjectId id;
    EXPECT_EQ(freeRoof(line, 0.3, 0.0, &id), QzDbFreeformData::eBadBody);
    resbuf* chain = nullptr;
    ASSERT_EQ(markItem(id, 0, chain), Korv::eOk);
    EXPECT_EQ(chain->resval.rint, 0) << "not valid";
    EXPECT_EQ(chain->rbnext->rbnext->resval.rint, 16);
    kvutRelRb(chain);
}

// Two hip roofs joined: the element's world body is the joined body, placed at the first roof's
// centre at its eave elevation, marked kind 19 and valid; the second roof's representation
// record comes along when the first has none.
TEST_F(CompRoofBuildTest, TwoRoofsJoinedIntoACompositeRoof) {
    const KvDbObjectId first = addRoof(true, KvGePoint3d(0, 0, 0), 2.5);
    const KvDbObjectId second = addRoof(true, KvGePoint3d(6, 3, 0), 2.0);
    resbuf* representation = kvutBuildList(1, L"rep", 70, 7, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(second, 0, representation, L"GERMAN_ROOF_REP_DATA"),
              Korv::eOk);
    kvutRelRb(representation);
    Volumod::Body joined, a, b;
    ASSERT_EQ(compRoofs().computeGeometry(joined, first, second), QzDbFreeformData::eOk);
    ASSERT_TRUE(compRoofs().getRoofBody(first, a));
    ASSERT_TRUE(compRoofs().getRoofBody(second, b));
    EXPECT_LT(joined.volume(), a.volume() + b.volume() - 1e-3) << "the overlap counts once";
    EXPECT_GT(joined.volume(), std::max(a.volume(), b.volume()));

    KvDbObjectId id;
    QelDbMassElem* element = newElement(id);
    ASSERT_EQ(compRoofs().completeRoof(element, first, second), QzDbFreeformData::eOk);
    // The centre of the first roof's extents (its pieces reach a little beyond the outline).
    EXPECT_TRUE(element->location().isEqualTo(KvGePoint3d(5, 3, 2.5), KvGeTol(1e-3, 1e-6)));
    element->close();
    const Volumod::Body world = worldBody(id);
    EXPECT_NEAR(world.volume(), joined.volume(), 1e-9);
    const Volumod::Interval3d got = world.interval(), expected = joined.interval();
    EXPECT_TRUE(KvGePoint3d(got.lower()).isEqualTo(KvGePoint3d(expected.lower())));
    EXPECT_TRUE(KvGePoint3d(got.upper()).isEqualTo(KvGePoint3d(expected.upper())));
    resbuf* chain = nullptr;
    ASSERT_EQ(markItem(id, 0, chain), Korv::eOk);
    // Valid as the check finds the placed body (the modeler's union may leave a doubled-back edge).
    EXPECT_EQ(chain->resval.rint, compRoofs().isValid(world, true) == 1 ? 1 : 0);
    EXPECT_EQ(chain->rbnext->rbnext->resval.rint, 19);
    kvutRelRb(chain);
    ASSERT_EQ(QzVoDRecordManager::instance().getXRecord(id, 0, chain, L"GERMAN_ROOF_REP_DATA"), Korv::eOk);
    EXPECT_EQ(chain->rbnext->resval.rint, 7);
    kvutRelRb(chain);
}

TEST_F(CompRoofBuildTest, TheGeometryFailsWithoutBodiesAndBelowItsWorkingHeight) {
    const KvDbObjectId roof = addRoof(true);
    const KvDbObjectId empty = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    EXPECT_EQ(compRoofs().computeGeometry(body, roof, empty), QzDbFreeformData::eGeometryFailed);
    EXPECT_TRUE(body.isNull());
    // Roofs whose tops lie below -100 would turn the lifted bodies inside out.
    const KvDbObjectId low = addRoof(true, KvGePoint3d(0, 0, 0), -500.0);
    const KvDbObjectId lower = addRoof(true, KvGePoint3d(3, 0, 0), -500.0);
    EXPECT_EQ(compRoofs().computeGeometry(body, low, lower), QzDbFreeformData::eGeometryFailed);
    // Roofs apart stay whole, united.
    const KvDbObjectId apart = addRoof(true, KvGePoint3d(50, 0, 0));
    Volumod::Body a, b;
    ASSERT_TRUE(compRoofs().getRoofBody(roof, a));
    ASSERT_TRUE(compRoofs().getRoofBody(apart, b));
    ASSERT_EQ(compRoofs().computeGeometry(body, roof, apart), QzDbFreeformData::eOk);
    EXPECT_NEAR(body.volume(), a.volume() + b.volume(), 1e-6);
    // A null first roof: 1 and nothing written.
    KvDbObjectId id;
    QelDbMassElem* element = newElement(id);
    EXPECT_EQ(compRoofs().completeRoof(element, KvDbObjectId(), roof), QzDbFreeformData::eGeometryFailed);
    element->close();
    resbuf* chain = nullptr;
    EXPECT_NE(markItem(id, 0, chain), Korv::eOk);
    kvutRelRb(chain);
    // Without a working drawing no element is made.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    QelDbMassElem* none = nullptr;
    EXPECT_EQ(compRoofs().createEntity(none), QzDbFreeformData::eOk);
    EXPECT_EQ(none, nullptr);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

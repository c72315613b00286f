// Composite roofs wherever the second roof stands: the sample house's hip roof joined with a hip
// or a gable wing at every half metre along its south eave, at two pitches.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "MasterRoofTestUtil.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbSlab.h"
#include "volumod/Body.h"

namespace {

struct Wing {
    const char* name;
    double south, north; // its y range; x from x to x + 4
    bool gableEnds;      // its south and north edges are gables (a ridge along y)
};
const Wing kHipWing = {"hip wing", -4.0, 2.0, false};
const Wing kGableWing = {"gable wing", -5.0, 3.0, true};

// Every half metre from x = 0 to 6, and the wing flush with the house's west end (its west side
// on the house's outline at -0.15) and with its east end (its east side at 10.15, x = 6.15).
std::vector<double> wingPositions() {
    std::vector<double> xs = {-0.15};
    for (int k = 0; k <= 12; ++k) xs.push_back(0.5 * k);
    xs.push_back(6.15);
    return xs;
}

} // namespace

struct CompRoofPositionTest : MasterRoofTest {
    // A roof at `plate` over the rectangle, 0.2 thick, every edge at `pitch` unless a gable.
    KvDbObjectId addRoof(double x0, double y0, double x1, double y1, double pitch, bool gableSouthNorth,
                         bool gableEastWest = false, double plate = 2.5) {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) {
            edges[i].slope = pitch;
            edges[i].gable = i % 2 == 0 ? gableSouthNorth : gableEastWest;
        }
        EXPECT_EQ(roof->set({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, edges, plate), Korv::eOk);
        return add(roof);
    }
    // The sample house: hipped, or with gables at its east and west ends.
    KvDbObjectId addHouse(double pitch, bool gableEnds = false) {
        return addRoof(-0.15, -0.15, 10.15, 8.15, pitch, false, gableEnds);
    }
    KvDbObjectId addWing(const Wing& wing, double x, double pitch, double plate = 2.5) {
        return addRoof(x, wing.south, x + 4.0, wing.north, pitch, wing.gableEnds, false, plate);
    }
    // The composite roof of the two through the manager, as the join command makes it.
    QzDbFreeformData::ErrorStatus join(const KvDbObjectId& first, const KvDbObjectId& second, KvDbObjectId& id) {
        QelDbMassElem* element = nullptr;
        EXPECT_EQ(JnDbCompRoofManager::instance().createEntity(element), QzDbFreeformData::eOk);
        id = add(element);
        EXPECT_EQ(kvdbOpenObject(element, id, KvDb::kForWrite), Korv::eOk);
        const QzDbFreeformData::ErrorStatus status =
            JnDbCompRoofManager::instance().completeRoof(element, first, second);
        element->close();
        return status;
    }
    double volumeOf(const KvDbObjectId& id) {
        QelDbGeo* geo = openFor<QelDbGeo>(id);
        Volumod::Body body;
        if (geo != nullptr) {
            EXPECT_EQ(geo->bodyWorld(body), Korv::eOk);
            geo->close();
        }
        return body.volume();
    }
    short validity(const KvDbObjectId& id) {
        resbuf* chain = nullptr;
        short valid = -1;
        if (QzVoDRecordManager::instance().getXRecord(id, 0, chain, L"ZINTARELX2000_PROPS") == Korv::eOk &&
            chain != nullptr)
            valid = static_cast<short>(chain->resval.rint);
        kvutRelRb(chain);
        return valid;
    }
    void eraseAll() {
        for (const KvDbObjectId& id : db->allObjectIds()) {
            KvDbEntity* e = nullptr;
            if (id.isErased() || kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) continue;
            (void)e->erase();
            e->close();
        }
    }
};

// Every vertical line over the union of the two plans keeps one roof thickness: the 0.2 of the
// roofs measured square to their faces, t = 0.2 / cos(pitch) plumb. So the composite roof holds
// t times the union's plan area, wherever the wing stands along the eave (x = 0 to 6):
//   house (-0.15,-0.15)-(10.15,8.15): 10.3 x 8.3 = 85.49;
//   hip wing (x,-4)-(x+4,2): 4 x 6 = 24, over the house 4 x (2 + 0.15) = 8.6, union 100.89;
//   gable wing (x,-5)-(x+4,3): 4 x 8 = 32, over the house 4 x 3.15 = 12.6, union 104.89.
// At 30 degrees t = 0.230940, the unions 23.2996 and 24.2233; at 45 degrees t = 0.282843, the
// unions 28.5360 and 29.6673. The join is valid, in either pick order. The wing flush with the
// house's end (x = -0.15 or 6.15) has its end face in the plane of the house's hip end (both rise
// from the same eave line at the same pitch): the two faces become one without a seam, and the
// figures stay those of the plans. A house with gables at its ends (its plan the same, each
// vertical line over it one thickness, so the same figures) meets the flush wing's side at its
// gable. A wing 0.1 higher (plate 2.6) at the same pitch keeps that too: where its top lies above
// the house's, the composite roof keeps the house roof above the wing's underside and the wing
// above the house's top, one thickness from the wing's underside up; where it lies below, the
// house roof alone. The same figures.
TEST_F(CompRoofPositionTest, EveryPositionAlongTheEaveJoins) {
    struct Row {
        double degrees;
        const Wing* wing;
        double unionArea;
        bool houseGables;
        double wingPlate;
    };
    const Row rows[] = {{30, &kHipWing, 100.89, false, 2.5}, {30, &kGableWing, 104.89, false, 2.5},
                        {45, &kHipWing, 100.89, false, 2.5}, {45, &kGableWing, 104.89, false, 2.5},
                        {30, &kHipWing, 100.89, true, 2.5},  {45, &kGableWing, 104.89, true, 2.5},
                        {30, &kHipWing, 100.89, false, 2.6}, {45, &kGableWing, 104.89, false, 2.6}};
    for (const Row& row : rows) {
        const double pitch = row.degrees * KvGe::kPi / 180.0;
        const double expected = 0.2 / std::cos(pitch) * row.unionArea;
        for (const double x : wingPositions()) {
            for (const bool wingFirst : {false, true}) {
                SCOPED_TRACE(std::string(row.wing->name) + " at " + std::to_string(row.degrees) + " degrees, x " +
                             std::to_string(x) + (wingFirst ? ", wing picked first" : "") +
                             (row.houseGables ? ", house with gable ends" : "") + ", wing plate " +
                             std::to_string(row.wingPlate));
                eraseAll();
                const KvDbObjectId house = addHouse(pitch, row.houseGables),
                                   wing = addWing(*row.wing, x, pitch, row.wingPlate);
                KvDbObjectId joined;
                ASSERT_EQ(wingFirst ? join(wing, house, joined) : join(house, wing, joined), QzDbFreeformData::eOk);
                EXPECT_NEAR(volumeOf(joined), expected, 1e-6);
                EXPECT_EQ(validity(joined), 1);
            }
        }
    }
}

// The joined roofs converted back into roof slabs: each pair of a top face and the bottom face
// under it becomes a slab, and the slabs hold the composite roof's volume (the flush wings and
// the house with gable ends as well). The higher hip wing at 30 degrees with its west side at
// x = 0 (its east side at 10, x = 6) stands out of the house's top along that side by
// 2.6 + t - (2.5 + 0.15 tan 30 + t) = 0.0134; the underside of the house's hip end there keeps a
// short edge from the wing's eave corner (0.0134 / tan 30 = 0.0232, 2, 2.6) to (0, 2, 2.5866),
// 0.0268 long, and its slab keeps it too: cut off by the lines of its neighbours meeting at
// (0, 2.0232) it would take 0.0232^2 / 2 / cos 30 x 0.2 = 6.2e-5 off the slabs.
TEST_F(CompRoofPositionTest, EveryJoinConvertsIntoSlabsThatHoldItsVolume) {
    for (const double wingPlate : {2.5, 2.6})
        for (const bool houseGables : {false, true})
            for (const double degrees : {30.0, 45.0}) {
                const double pitch = degrees * KvGe::kPi / 180.0;
                for (const Wing* wing : {&kHipWing, &kGableWing}) {
                    for (const double x : wingPositions()) {
                        if (houseGables && (wingPlate > 2.5 || (x > -0.1 && x < 6.1))) continue;
                        SCOPED_TRACE(std::string(wing->name) + " at " + std::to_string(degrees) + " degrees, x " +
                                     std::to_string(x) + (houseGables ? ", house with gable ends" : "") +
                                     ", wing plate " + std::to_string(wingPlate));
                        eraseAll();
                        KvDbObjectId joined;
                        ASSERT_EQ(join(addHouse(pitch, houseGables), addWing(*wing, x, pitch, wingPlate), joined),
                                  QzDbFreeformData::eOk);
                        EXPECT_EQ(validity(joined), 1);
                        QelDbMassElem* element = openFor<QelDbMassElem>(joined);
                        ASSERT_NE(element, nullptr);
                        EXPECT_EQ(
                            JnDbCompRoofManager::instance().convertComplexRoof(element, KvDbObjectId(), KvDbObjectId()),
                            Korv::eOk);
                        element->close();
                        double sum = 0.0;
                        for (const KvDbObjectId& id : db->allObjectIds()) {
                            QelDbRoofSlab* slab = nullptr;
                            if (id.isErased() || kvdbOpenObject(slab, id, KvDb::kForRead) != Korv::eOk) continue;
                            slab->close();
                            sum += volumeOf(id);
                        }
                        EXPECT_NEAR(sum, volumeOf(joined), 1e-6);
                    }
                }
            }
}
// The slabs take the composite roof's shape, not only its volume: each slab's edges are cut as the
// roof's are (plumb at the eaves, plumb at a gable roof's ridge, in the plumb plane of a hip), so
// no slab reaches out of the composite roof and together they span its box. A slab left square
// to its face would stand out of a plumb eave by the triangle t^2 tan(pitch) / 2 per metre (t =
// 0.2: 0.0115 at 30 degrees, 0.02 at 45), and its box with it by t sin(pitch) (0.10, 0.14); at a
// ridge it would stop below the roof's top, by t / cos(pitch) - t cos(pitch) (0.06, 0.14).
// The house hipped and with gable ends, a hip wing at x = 2 and a gable wing at x = 3, at 30 and
// 45 degrees, as drawn and turned 30 degrees about the origin and moved to (25, 12).
TEST_F(CompRoofPositionTest, ConvertedSlabsStayInsideTheCompositeRoofAndSpanIt) {
    const KvGeMatrix3d turned = KvGeMatrix3d::translation(KvGeVector3d(25, 12, 0)) *
                                KvGeMatrix3d::rotation(KvGe::kPi / 6.0, KvGeVector3d::kZAxis);
    for (const bool turn : {false, true})
        for (const double degrees : {30.0, 45.0})
            for (const bool houseGables : {false, true})
                for (const Wing* wing : {&kHipWing, &kGableWing}) {
                    const double pitch = degrees * KvGe::kPi / 180.0;
                    SCOPED_TRACE(std::string(wing->name) + " at " + std::to_string(degrees) + " degrees" +
                                 (houseGables ? ", house with gable ends" : "") + (turn ? ", turned and moved" : ""));
                    eraseAll();
                    const KvDbObjectId house = addHouse(pitch, houseGables),
                                       other = addWing(*wing, wing == &kHipWing ? 2.0 : 3.0, pitch);
                    for (const KvDbObjectId& id : {house, other}) {
                        if (!turn) continue;
                        QelDbRoof* roof = openFor<QelDbRoof>(id, KvDb::kForWrite);
                        ASSERT_NE(roof, nullptr);
                        ASSERT_EQ(roof->transformBy(turned), Korv::eOk);
                        roof->close();
                    }
                    KvDbObjectId joined;
                    ASSERT_EQ(join(house, other, joined), QzDbFreeformData::eOk);
                    Volumod::Body composite;
                    QelDbGeo* geo = openFor<QelDbGeo>(joined);
                    ASSERT_NE(geo, nullptr);
                    ASSERT_EQ(geo->bodyWorld(composite), Korv::eOk);
                    ASSERT_EQ(JnDbCompRoofManager::instance().convertComplexRoof(static_cast<QelDbMassElem*>(geo),
                                                                                 KvDbObjectId(), KvDbObjectId()),
                              Korv::eOk);
                    geo->close();
                    Volumod::Interval3d span;
                    int slabs = 0;
                    for (const KvDbObjectId& id : db->allObjectIds()) {
                        QelDbRoofSlab* slab = nullptr;
                        if (id.isErased() || kvdbOpenObject(slab, id, KvDb::kForRead) != Korv::eOk) continue;
                        Volumod::Body body;
                        EXPECT_EQ(slab->bodyWorld(body), Korv::eOk);
                        slab->close();
                        ++slabs;
                        const Volumod::Interval3d box = body.interval();
                        span.extend(box);
                        Volumod::Body outside;
                        try {
                            outside = body - composite;
                        } catch (...) {
                            ADD_FAILURE() << "the modeler could not take the composite roof from slab " << slabs;
                        }
                        EXPECT_NEAR(outside.isNull() ? 0.0 : outside.volume(), 0.0, 1e-6) << "slab " << slabs;
                    }
                    EXPECT_GE(slabs, 4);
                    const Volumod::Interval3d whole = composite.interval();
                    EXPECT_TRUE(span.lower().isEqual(whole.lower(), 1e-6) && span.upper().isEqual(whole.upper(), 1e-6))
                        << "slabs (" << span.lower().x << ", " << span.lower().y << ", " << span.lower().z << ") to ("
                        << span.upper().x << ", " << span.upper().y << ", " << span.upper().z << "), roof ("
                        << whole.lower().x << ", " << whole.lower().y << ", " << whole.lower().z << ") to ("
                        << whole.upper().x << ", " << whole.upper().y << ", " << whole.upper().z << ")";
                }
}

// The joined body depends on the roofs alone: the same join after other work of the modeler
// (which leaves its pools in another state) gives the same faces with the same points.
TEST_F(CompRoofPositionTest, TheSameJoinGivesTheSameBody) {
    const double pitch = 30.0 * KvGe::kPi / 180.0;
    const KvDbObjectId house = addHouse(pitch), wing = addWing(kHipWing, 3.0, pitch);
    const auto points = [](const Volumod::Body& body) {
        std::vector<double> out;
        for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
            Volumod::Edge* first = f->edgeLoop();
            Volumod::Edge* e = first;
            do {
                out.push_back(e->point().x);
                out.push_back(e->point().y);
                out.push_back(e->point().z);
                e = e->next();
            } while (e != nullptr && e != first);
        }
        return out;
    };
    Volumod::Body once;
    ASSERT_EQ(JnDbCompRoofManager::instance().computeGeometry(once, house, wing), QzDbFreeformData::eOk);
    {
        // Other bodies in between, every second one freed again, and another join: the modeler's
        // pools and the heap hold other blocks in other places for the second run.
        std::vector<Volumod::Body> other;
        for (int k = 0; k < 50; ++k)
            other.push_back(Volumod::Body::box(Volumod::Point3d(k, 0, 0), Volumod::Vector3d(0.5 + k, 1, 1)) +
                            Volumod::Body::box(Volumod::Point3d(k + 0.25, 0.5, 0.5), Volumod::Vector3d(1, 1, 1)));
        for (size_t k = 0; k < other.size(); k += 2) other[k].init(true);
        Volumod::Body gable;
        ASSERT_EQ(JnDbCompRoofManager::instance().computeGeometry(gable, house, addWing(kGableWing, 1.5, pitch)),
                  QzDbFreeformData::eOk);
    }
    Volumod::Body again;
    ASSERT_EQ(JnDbCompRoofManager::instance().computeGeometry(again, house, wing), QzDbFreeformData::eOk);
    const std::vector<double> first = points(once), second = points(again);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "coordinate " << i;
}

// The hip wing flush with the house's west end (x = -0.15) or its east end (x = 6.15) at 30
// degrees: its end face and the house's hip end lie in one plane and meet along the wing's hip,
// and the joined body has one face there, not two. Its plan: the house's hip end, the triangle
// 8.3 x 4.15 / 2 = 17.2225, and the wing's end, the trapezoid (6 + 2) / 2 x 2 = 8, overlap over
// y = -0.15 .. 2 out to the nearer of the two hips: two triangles of 1.075^2 / 2 = 0.577813, so
// the face covers 17.2225 + 8 - 1.155625 = 24.066875 in plan and 24.066875 / cos 30 = 27.790036.
TEST_F(CompRoofPositionTest, AWingFlushWithTheHipEndSharesOneFaceWithIt) {
    const double pitch = 30.0 * KvGe::kPi / 180.0;
    for (const double x : {-0.15, 6.15}) {
        SCOPED_TRACE(x);
        eraseAll();
        Volumod::Body body;
        ASSERT_EQ(JnDbCompRoofManager::instance().computeGeometry(body, addHouse(pitch), addWing(kHipWing, x, pitch)),
                  QzDbFreeformData::eOk);
        const double side = x < 0.0 ? -1.0 : 1.0;
        const Volumod::Vector3d n(side * std::sin(pitch), 0.0, std::cos(pitch));
        std::vector<double> areas;
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
            if (f->plane().normal().isEqual(n, 1e-6) && f->interval().upper().z > 2.75) areas.push_back(f->area());
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_NEAR(areas[0], 24.066875 / std::cos(pitch), 1e-6);
        EXPECT_NEAR(body.volume(), 0.2 / std::cos(pitch) * 100.89, 1e-6);
    }
}

// The storeys' hip house and its garage, joined as the command joins them, turned -20 degrees and
// moved to each place: the house's 45-degree hip roof over (-0.15, -0.15)-(11.15, 9.15) at 6.30,
// the garage's 30-degree saddle (gables east and west) over (14, 0)-(17, 3) at 2.50, 0.2 thick,
// both standing on the storey at 5.70. They do not meet, so the composite roof is both whole:
// 0.2 / cos 45 x 11.3 x 9.3 + 0.2 / cos 30 x 3 x 3 = 29.723940 + 2.078461 = 31.802401. At
// (40, -25) the house was lost (the space under the garage, taken as its outline's prism less
// what lies above it, kept a sheet along the gable ends up to the prism's top); at 3,500 km the
// join failed. Far out the body is the one made at (15, 8), moved: the same faces, each point
// within the last digit of the site coordinates.
TEST_F(CompRoofPositionTest, TheHipHouseAndItsGarageJoinWholeWhereverTheyStand) {
    const auto joinAt = [&](double dx, double dy, KvDbObjectId& joined) {
        const double a = -20.0 * KvGe::kPi / 180.0;
        const auto xy = [&](double x, double y) {
            return KvGePoint2d(x * std::cos(a) - y * std::sin(a) + dx, x * std::sin(a) + y * std::cos(a) + dy);
        };
        const auto roof = [&](std::vector<KvGePoint2d> corners, double degrees, bool gables, double plate) {
            auto* r = new QelDbRoof;
            std::vector<QelRoofEdge> edges(4);
            for (int i = 0; i < 4; ++i) {
                edges[i].slope = degrees * KvGe::kPi / 180.0;
                edges[i].gable = gables && i % 2 == 1;
            }
            EXPECT_EQ(r->set(corners, edges, plate - 5.7), Korv::eOk);
            EXPECT_EQ(r->setLocation(KvGePoint3d(0, 0, 5.7)), Korv::eOk);
            return add(r);
        };
        const KvDbObjectId house =
            roof({xy(-0.15, -0.15), xy(11.15, -0.15), xy(11.15, 9.15), xy(-0.15, 9.15)}, 45, false, 6.3);
        const KvDbObjectId garage = roof({xy(14, 0), xy(17, 0), xy(17, 3), xy(14, 3)}, 30, true, 2.5);
        return join(house, garage, joined);
    };
    const auto corners = [&](const KvDbObjectId& id, double dx, double dy) {
        std::vector<Volumod::Point3d> out;
        Volumod::Body body;
        if (QelDbGeo* geo = openFor<QelDbGeo>(id)) {
            EXPECT_EQ(geo->bodyWorld(body), Korv::eOk);
            geo->close();
        }
        for (const Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next())
            out.emplace_back(v->point().x - dx, v->point().y - dy, v->point().z);
        return std::make_pair(body.faceCount(), out);
    };
    KvDbObjectId near;
    ASSERT_EQ(joinAt(15, 8, near), QzDbFreeformData::eOk);
    const auto atHome = corners(near, 15, 8);
    for (const auto& at : std::vector<std::array<double, 2>>{
             {15, 8}, {40, -25}, {-300, 420}, {3500000, 5800000}, {1000000, 5400000}, {-2000000, 600000}}) {
        SCOPED_TRACE(std::to_string(at[0]) + ", " + std::to_string(at[1]));
        eraseAll();
        KvDbObjectId joined;
        ASSERT_EQ(joinAt(at[0], at[1], joined), QzDbFreeformData::eOk);
        EXPECT_NEAR(volumeOf(joined), 0.2 / std::cos(KvGe::kPi / 4) * 105.09 + 0.2 / std::cos(KvGe::kPi / 6) * 9.0,
                    1e-6);
        EXPECT_EQ(validity(joined), 1);
        const auto here = corners(joined, at[0], at[1]);
        EXPECT_EQ(here.first, atHome.first);
        ASSERT_EQ(here.second.size(), atHome.second.size());
        for (const Volumod::Point3d& p : here.second) {
            double nearest = 1e300;
            for (const Volumod::Point3d& q : atHome.second) nearest = std::min(nearest, p.dist(q));
            EXPECT_LE(nearest, 1e-8) << p.x << ", " << p.y << ", " << p.z;
        }
    }
}

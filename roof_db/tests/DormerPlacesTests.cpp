// Dormer roofs in drawings of other units and at other places on a roof: the same dormer in a
// millimetre drawing gives the metre drawing's roof scaled by 1000, and the shapes build
// wherever they fit on a roof standing on the ground, on a raised roof and on the sample
// house's roof.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>
#include <vector>

#include "DormerFixture.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"

namespace {

constexpr double kPlacesDegree = 0.017453292519943295;

struct DormerPlacesTest : DormerFixture {
    /// A hipped roof at 30 degrees over the plan rectangle, its plate at `plate` and 0.2 thick,
    /// all lengths in metres times `scale`.
    KvDbObjectId addHippedRoof(double x0, double y0, double x1, double y1, double plate, double scale) {
        auto* roof = new QelDbRoof;
        const QelRoofEdge sloped{30 * kPlacesDegree, false};
        EXPECT_EQ(roof->set({{x0 * scale, y0 * scale},
                             {x1 * scale, y0 * scale},
                             {x1 * scale, y1 * scale},
                             {x0 * scale, y1 * scale}},
                            {sloped, sloped, sloped, sloped}, plate * scale),
                  Korv::eOk);
        EXPECT_EQ(roof->setThickness(0.2 * scale), Korv::eOk);
        return add(roof);
    }
    /// A dormer 2 long from (x, 0.5) on the roof's south face, 0.5 above the eave, its roof
    /// 0.2 thick; the sizes of each shape fit a 30-degree roof. Lengths in metres times `scale`.
    static void fillShape(JnDbDormerData& data, const KvDbObjectId& roof, ZevaDbDormer::DormerShape shape, double x,
                          double scale) {
        data.setCreateWalls(false);
        data.setCreateWindows(false);
        data.setMasterRoofId(roof);
        data.setShape(shape);
        data.setFirstPoint(KvGePoint2d(x * scale, 0.5 * scale));
        data.setSecondPoint(KvGePoint2d((x + 2) * scale, 0.5 * scale));
        data.setInsertionHeight(0.5 * scale);
        data.setLength(2.0 * scale);
        data.setWallsDirection(KvGeVector2d(0, 1));
        data.setWidth(1.5 * scale);
        data.setHeight(1.2 * scale);
        JnDbDormerRoofData r = data.roofData();
        r.setThickness(0.2 * scale);
        r.setSide1stAngle(30 * kPlacesDegree);
        r.setSide2ndAngle(30 * kPlacesDegree);
        // A shed's or trapezoid's slab rises less steeply than the roof it meets.
        const bool slab = shape == ZevaDbDormer::kShaded || shape == ZevaDbDormer::kTrapezoid;
        r.setFront1stAngle(slab ? 0.25 : 30 * kPlacesDegree);
        r.setFront2ndAngle(45 * kPlacesDegree);
        const bool arched = shape == ZevaDbDormer::kRound || shape == ZevaDbDormer::kCompass;
        // The round arch rises less than a half circle: a half circle's facet count sits on the
        // truncation, and the rounding of the place gives 60 facets at one and 59 at the next.
        r.setFrontElevation((shape == ZevaDbDormer::kRound ? 0.9 : arched ? 1.0 : 0.3) * scale);
        // A trapezoid's sides stand lower than its front: its slopes rise from them to the front.
        r.setSideElevation((arched ? 0.5 : shape == ZevaDbDormer::kTrapezoid ? 0.1 : 0.3) * scale);
        data.setRoofData(r);
        if (shape == ZevaDbDormer::kDoubleHip) kneeDoubleHip(data, scale, 0.45, 20);
        JnDbDormerWallData w = data.sideWalls();
        w.setBaseWidth(0.1 * scale);
        data.setSideWalls(w);
    }
    /// A double hip needs a knee: its front `front` above the eave, each plane steeper below the
    /// knee (60 degrees) than above it (`upper` degrees at the sides, 30 at the front).
    static void kneeDoubleHip(JnDbDormerData& data, double scale, double front, double upper) {
        JnDbDormerRoofData r = data.roofData();
        r.setFrontElevation(front * scale);
        r.setSide1stAngle(60 * kPlacesDegree);
        r.setSide2ndAngle(upper * kPlacesDegree);
        r.setFront1stAngle(60 * kPlacesDegree);
        r.setFront2ndAngle(30 * kPlacesDegree);
        data.setRoofData(r);
    }
    /// Creates and finalises the dormer; the status of the first step that fails.
    Korv::ErrorStatus build(JnDbDormerData& data, KvDbObjectId& id) {
        ZevaDbDormer* dormer = nullptr;
        if (Korv::ErrorStatus es = manager.createEntity(data, dormer); es != Korv::eOk) return es;
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(ms->appendKvDbEntity(id, dormer), Korv::eOk);
        ms->close();
        const Korv::ErrorStatus es = manager.finalizeEntity(data, dormer);
        dormer->close();
        return es;
    }
    /// The volume of the dormer's roof; -1 without one.
    double roofVolume(const KvDbObjectId& dormerId) {
        ZevaDbDormer* d = nullptr;
        if (ZevaDbDormer::open(d, dormerId, KvDb::kForRead) != Korv::eOk) return -1;
        const KvDbObjectId roofOfDormer = d->roofId();
        d->close();
        QelDbMassElem* roof = nullptr;
        if (kvdbOpenObject(roof, roofOfDormer, KvDb::kForRead) != Korv::eOk) return -1;
        Volumod::Body body;
        (void)roof->bodyWorld(body);
        roof->close();
        return body.isNull() ? -1 : body.volume();
    }
    /// The roof volume of the dormer built from `data`; -1 when it is refused.
    double builtVolume(JnDbDormerData& data, Korv::ErrorStatus& es) {
        KvDbObjectId id;
        es = build(data, id);
        return es == Korv::eOk ? roofVolume(id) : -1;
    }
};

const ZevaDbDormer::DormerShape kPlacesShapes[] = {
    ZevaDbDormer::kShaded, ZevaDbDormer::kTrapezoid, ZevaDbDormer::kTriangle,  ZevaDbDormer::kGable,
    ZevaDbDormer::kRound,  ZevaDbDormer::kHip,       ZevaDbDormer::kDoubleHip, ZevaDbDormer::kCompass};

TEST_F(DormerPlacesTest, AMillimetreDrawingGivesTheMetreDrawingsRoofScaledByAThousand) {
    struct Drawing {
        int insunits;
        double scale;
    };
    for (const ZevaDbDormer::DormerShape shape : kPlacesShapes) {
        SCOPED_TRACE(testing::Message() << "shape " << shape);
        double volumes[2] = {-1, -1};
        int i = 0;
        for (const Drawing d : {Drawing{6, 1.0}, Drawing{4, 1000.0}}) {
            ASSERT_EQ(db->setInsunits(d.insunits), Korv::eOk);
            const KvDbObjectId roof = addHippedRoof(0, 0, 20, 6, 0.0, d.scale);
            JnDbDormerData data;
            fillShape(data, roof, shape, 5.0, d.scale);
            Korv::ErrorStatus es = Korv::eOk;
            volumes[i] = builtVolume(data, es);
            EXPECT_EQ(es, Korv::eOk) << "units " << d.insunits;
            // The record's sizes follow the unit as well.
            EXPECT_NEAR(data.length(), 2.0 * d.scale, 1e-9 * d.scale);
            EXPECT_NEAR(data.firstPointTransf().z, 0.5 * d.scale, 1e-6 * d.scale);
            ++i;
        }
        ASSERT_GT(volumes[0], 0.0);
        EXPECT_NEAR(volumes[1] / volumes[0], 1e9, 1e9 * 1e-6);
    }
}

// On the ground, raised 2.5 and on the sample house's roof (its plan and plate), the shapes build
// the same roof wherever they lie wholly on the south face; the modeler refused some of these
// places once (at a union of pieces sharing faces, or at a cut of the united body). On the house
// roof in a millimetre drawing they build the metre drawing's roofs, scaled; the arches' hollow
// tube was refused there once (its axis a rounding off the drawing's axes).
TEST_F(DormerPlacesTest, EveryShapeBuildsTheSameRoofAtEveryPlaceOnTheFace) {
    struct Roof {
        const char* name;
        double x0, y0, x1, y1, plate;
        std::vector<double> xs;
        int insunits = 6;
        double scale = 1.0;
        // The row in metres whose roofs this row's are, scaled; -1 for none.
        int metreRow = -1;
    };
    const Roof roofs[] = {
        {"ground 20 x 6", 0, 0, 20, 6, 0.0, {3, 5, 8, 10, 12, 15}},
        {"raised 20 x 6", 0, 0, 20, 6, 2.5, {3, 5, 8, 10, 12, 15}},
        {"sample house", -0.15, -0.15, 10.15, 8.15, 2.5, {3, 4, 5, 6}},
        {"sample house in millimetres", -0.15, -0.15, 10.15, 8.15, 2.5, {3, 4, 5, 6}, 4, 1000.0, 2},
    };
    constexpr size_t kShapes = sizeof(kPlacesShapes) / sizeof(kPlacesShapes[0]);
    std::vector<std::vector<double>> firsts(std::size(roofs), std::vector<double>(kShapes, -1));
    for (size_t row = 0; row < std::size(roofs); ++row) {
        const Roof& r = roofs[row];
        ASSERT_EQ(db->setInsunits(r.insunits), Korv::eOk);
        const KvDbObjectId roof = addHippedRoof(r.x0, r.y0, r.x1, r.y1, r.plate, r.scale);
        for (size_t k = 0; k < kShapes; ++k) {
            const ZevaDbDormer::DormerShape shape = kPlacesShapes[k];
            double& first = firsts[row][k];
            for (const double x : r.xs) {
                SCOPED_TRACE(testing::Message() << r.name << ", shape " << shape << ", x " << x);
                JnDbDormerData data;
                fillShape(data, roof, shape, x, r.scale);
                Korv::ErrorStatus es = Korv::eOk;
                const double volume = builtVolume(data, es);
                EXPECT_EQ(es, Korv::eOk);
                if (first < 0) first = volume;
                EXPECT_NEAR(volume, first, 1e-6 * r.scale * r.scale * r.scale);
            }
            if (r.metreRow >= 0) {
                const double metres = firsts[static_cast<size_t>(r.metreRow)][k];
                ASSERT_GT(metres, 0.0) << r.name << ", shape " << shape;
                EXPECT_NEAR(first / metres, r.scale * r.scale * r.scale, 1e-6 * r.scale * r.scale * r.scale)
                    << r.name << ", shape " << shape;
            }
        }
    }
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    // A gable has no front slope: its front angle left at 0, as new placements leave it, builds
    // the same roof (the front's thickness run of the hipped shapes once refused it).
    {
        const KvDbObjectId plain = addHippedRoof(0, 40, 20, 46, 0.0, 1.0);
        double volumes[2] = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            JnDbDormerData data;
            fillShape(data, plain, ZevaDbDormer::kGable, 5.0, 1.0);
            data.setFirstPoint(KvGePoint2d(5.0, 40.5));
            data.setSecondPoint(KvGePoint2d(7.0, 40.5));
            if (i == 1) data.roofData().setFront1stAngle(0.0);
            Korv::ErrorStatus es = Korv::eOk;
            volumes[i] = builtVolume(data, es);
            EXPECT_EQ(es, Korv::eOk) << i;
        }
        EXPECT_GT(volumes[0], 0.0);
        EXPECT_NEAR(volumes[1], volumes[0], 1e-9);
    }
    // Where the dormer reaches over the hip onto the next face, it is refused as before.
    const KvDbObjectId roof = addHippedRoof(0, 20, 20, 26, 0.0, 1.0);
    JnDbDormerData data;
    fillShape(data, roof, ZevaDbDormer::kGable, 17.5, 1.0);
    data.setFirstPoint(KvGePoint2d(17.5, 20.5));
    data.setSecondPoint(KvGePoint2d(19.5, 20.5));
    Korv::ErrorStatus es = Korv::eOk;
    (void)builtVolume(data, es);
    EXPECT_EQ(es, static_cast<Korv::ErrorStatus>(10002));
}

// The double hip unites six pieces, and where the modeler refuses that union it is built by a
// subtraction; a refused union or a subtraction answered with a body missing a piece gives a
// refusal (or another way), never a smaller roof reported as built. These sizes once gave a roof
// a fifth smaller at most places, and one at a quarter of its volume at a few. The places listed
// must build: the modeler once refused every way of uniting there (its union of two pieces meeting
// along a line was an open body).
TEST_F(DormerPlacesTest, ADoubleHipIsBuiltWholeOrRefusedNeverWithAPieceLeftOut) {
    struct Sizes {
        double front, upper;
        std::vector<double> builtOnTheHouseInMetres;
    };
    for (const Sizes& sizes : {Sizes{0.6, 30, {4.0}}, Sizes{0.5, 20, {4.0}}}) {
        for (const int insunits : {6, 4}) {
            const double scale = insunits == 6 ? 1.0 : 1000.0;
            ASSERT_EQ(db->setInsunits(insunits), Korv::eOk);
            const KvDbObjectId raised = addHippedRoof(0, 0, 20, 6, 2.5, scale);
            const KvDbObjectId house = addHippedRoof(-0.15, -0.15, 10.15, 8.15, 2.5, scale);
            std::vector<double> built;
            for (const KvDbObjectId& roof : {raised, house}) {
                for (const double x : {3.0, 4.0, 5.0, 6.0}) {
                    SCOPED_TRACE(testing::Message() << "front " << sizes.front << ", upper " << sizes.upper
                                                    << ", units " << insunits << ", x " << x);
                    JnDbDormerData data;
                    fillShape(data, roof, ZevaDbDormer::kDoubleHip, x, scale);
                    kneeDoubleHip(data, scale, sizes.front, sizes.upper);
                    Korv::ErrorStatus es = Korv::eOk;
                    const double volume = builtVolume(data, es);
                    // A refusal is allowed (every way of uniting may be refused); a smaller
                    // roof reported as built is not.
                    if (es == Korv::eOk) built.push_back(volume / (scale * scale * scale));
                    const std::vector<double>& listed = sizes.builtOnTheHouseInMetres;
                    if (insunits == 6 && roof == house && std::find(listed.begin(), listed.end(), x) != listed.end()) {
                        EXPECT_EQ(es, Korv::eOk);
                    }
                }
            }
            ASSERT_FALSE(built.empty());
            for (const double v : built) EXPECT_NEAR(v, built.front(), 1e-6) << insunits;
        }
    }
}


// A new dormer whose walls cannot be made is not reported as made. A trapezoid with its sides as
// high as its front has no slopes to rise from them (its top and bottom points answer 10008),
// so the walls' frame is refused: finalising answers the failure and leaves neither the dormer
// roof it had built nor a wall in the drawing. The same dormer with its sides 0.2 lower is made.
TEST_F(DormerPlacesTest, ANewDormerWhoseWallsCannotBeMadeIsRefusedAndLeavesNothing) {
    const KvDbObjectId roof = addHippedRoof(0, 0, 20, 6, 0.0, 1.0);
    const auto count = [&](auto* kind) {
        using T = std::remove_pointer_t<decltype(kind)>;
        int n = 0;
        for (const KvDbObjectId& id : db->allObjectIds()) {
            T* object = nullptr;
            if (id.isErased() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
            object->close();
            ++n;
        }
        return n;
    };
    for (const bool walls : {false, true}) {
        SCOPED_TRACE(walls ? "with walls" : "without walls");
        const int rooves = count(static_cast<QelDbMassElem*>(nullptr));
        const int wallsBefore = count(static_cast<QelDbWall*>(nullptr));
        JnDbDormerData data;
        fillShape(data, roof, ZevaDbDormer::kTrapezoid, 5.0, 1.0);
        data.setCreateWalls(walls);
        data.roofData().setSideElevation(data.roofData().frontElevation());
        Korv::ErrorStatus es = Korv::eOk;
        EXPECT_EQ(builtVolume(data, es), -1.0);
        EXPECT_EQ(es, Korv::eBadInput);
        EXPECT_EQ(count(static_cast<QelDbMassElem*>(nullptr)), rooves);
        EXPECT_EQ(count(static_cast<QelDbWall*>(nullptr)), wallsBefore);

        JnDbDormerData sound;
        fillShape(sound, roof, ZevaDbDormer::kTrapezoid, 5.0, 1.0);
        sound.setCreateWalls(walls);
        EXPECT_GT(builtVolume(sound, es), 0.0);
        EXPECT_EQ(es, Korv::eOk);
        EXPECT_EQ(count(static_cast<QelDbMassElem*>(nullptr)), rooves + 1);
        EXPECT_EQ(count(static_cast<QelDbWall*>(nullptr)), wallsBefore + (walls ? 3 : 0));
    }
}

} // namespace

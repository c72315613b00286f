// The roof adapter on metre drawings: roof records of gable and hip roofs (lines, areas,
// volume, shape), statuses, roof-slab records with their plies, touching roof slabs, the
// cached and retried host bodies, and the drawing left as it was by the ply measures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/RoofModuleClasses.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvbase/transcript.h"
#include "kvdump/KvDump.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr uint64_t kAllBits = ~uint64_t{0};
const double kSlope = 30 * kDeg;

// Opens the protected line measures to the tests.
struct RoofProbe : ZevaIfRoof {
    using ZevaIfRoof::getFirstRidges;
    using ZevaIfRoof::getRidgesLength;
    using ZevaIfRoof::getValleyRidgesFromPnts;
};

std::unique_ptr<QzQuantitiesData> roofQuantities(ZevaIfRoof* adapter, KvDbObject* object, uint64_t word1,
                                                 Korv::ErrorStatus& es, bool noFilter = true,
                                                 QzArray<unsigned short> states = QzArray<unsigned short>()) {
    adapter->setObject(object);
    QzQuantitiesData* record = nullptr;
    es = adapter->getQuantities(word1, 0, record, noFilter, states);
    adapter->setObject(nullptr);
    return std::unique_ptr<QzQuantitiesData>(record);
}

QelGeRing* newRectRing(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> p;
    p.append(KvGePoint2d(x0, y0));
    p.append(KvGePoint2d(x1, y0));
    p.append(KvGePoint2d(x1, y1));
    p.append(KvGePoint2d(x0, y1));
    return new QelGeRing(p);
}

struct RoofAdapterTest : QntTest {
    ZevaIfRoof* adapter = ZevaIfRoof::instance();

    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    }
    void TearDown() override {
        adapter->setBodyCacheActive(false, true);
        QntTest::TearDown();
    }

    // The 12 x 7 plan at the plate height, sloped at 30 degrees, with gables on the 7 m sides or hipped.
    KvDbObjectId addRoof(bool gables, double plate = 0.0, std::vector<double> overhangs = {}) {
        auto* roof = new QelDbRoof;
        const QelRoofEdge sloped{kSlope, false}, gable{0, true};
        EXPECT_EQ(roof->set({{0, 0}, {12, 0}, {12, 7}, {0, 7}},
                            {sloped, gables ? gable : sloped, sloped, gables ? gable : sloped}, plate),
                  Korv::eOk);
        EXPECT_EQ(roof->setThickness(0.25), Korv::eOk);
        for (size_t i = 0; i < overhangs.size(); ++i)
            EXPECT_EQ(roof->setEdgeOverhang(static_cast<int>(i), overhangs[i]), Korv::eOk);
        return add(roof);
    }

    // A roof-slab style of the given component thicknesses ("Ply 0", "Ply 1" ...).
    KvDbObjectId addStyle(const std::vector<double>& thicknesses, const wchar_t* name = L"Sparren") {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbRoofSlabStyle::desc(), name, id), Korv::eOk);
        QelDbRoofSlabStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        std::vector<QelSlabComponent> comps;
        for (size_t i = 0; i < thicknesses.size(); ++i)
            comps.push_back({L"Ply " + std::to_wstring(i), thicknesses[i], 0, L"Material " + std::to_wstring(i)});
        EXPECT_EQ(style->setSlabComponents(comps), Korv::eOk);
        EXPECT_EQ(style->setDescription(L"Rafters and boards"), Korv::eOk);
        style->close();
        return id;
    }

    // A roof slab over [x0, x1] x [0, 4] of the style, tilted about X by `tilt`.
    KvDbObjectId addRoofSlab(KvDbObjectId styleId, double x0 = 0, double x1 = 5, double tilt = 0.0) {
        auto* rs = new QelDbRoofSlab;
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(newRectRing(x0, 0, x1, 4)), Korv::eOk);
        EXPECT_EQ(rs->setOutline(outline), Korv::eOk);
        EXPECT_EQ(rs->setThickness(0.24), Korv::eOk);
        QelDbRoofSlabStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(rs->applyStyle(style), Korv::eOk);
        style->close();
        KvGeMatrix3d m;
        m.setCoordSystem(KvGePoint3d(0, 0, 3), KvGeVector3d(1, 0, 0), KvGeVector3d(0, std::cos(tilt), std::sin(tilt)),
                         KvGeVector3d(0, -std::sin(tilt), std::cos(tilt)));
        EXPECT_EQ(rs->setEcs(m), Korv::eOk);
        return add(rs);
    }

    template <class T>
    T* openRead(KvDbObjectId id) {
        T* object = nullptr;
        EXPECT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        return object;
    }
};

TEST_F(RoofAdapterTest, GableAndHipRoofRecordsTakeLinesAreasAndVolumeFromTheFaces) {
    struct Case {
        const char* name;
        bool gables;
        short hostShape;
        int shape;
        double ridge, eave, gable, hips;
    };
    const double hip = std::sqrt(2 * 3.5 * 3.5 + std::pow(3.5 * std::tan(kSlope), 2));
    for (const Case& c : {Case{"gable", true, 2, 3, 12.0, 24.0, 4 * 3.5 / std::cos(kSlope), 0.0},
                          Case{"hip", false, 0, 9, 5.0, 38.0, 0.0, 4 * hip}}) {
        SCOPED_TRACE(c.name);
        QelDbRoof* roof = openRead<QelDbRoof>(addRoof(c.gables));
        short shape = -7;
        EXPECT_EQ(adapter->getShape(roof, shape), Korv::eOk);
        EXPECT_EQ(shape, c.hostShape);
        Korv::ErrorStatus es;
        const auto record = roofQuantities(adapter, roof, kAllBits, es);
        ASSERT_EQ(es, Korv::eOk);
        const auto* r = dynamic_cast<const QzQntRoofData*>(record.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->shape, c.shape);
        EXPECT_NEAR(r->angle, 30.0, 1e-9);
        ASSERT_EQ(r->angles.GetSize(), 1);
        EXPECT_NEAR(r->ridgeLength, c.ridge, 1e-6);
        EXPECT_NEAR(r->eaveLength, c.eave, 1e-6);
        EXPECT_NEAR(r->gableLength, c.gable, 1e-6);    // 16.166 for the gable roof
        EXPECT_NEAR(r->hipRafterLength, c.hips, 1e-6); // 21.385 for the hip roof
        EXPECT_NEAR(r->valleyLength, 0.0, 1e-9);
        EXPECT_NEAR(r->interiorSurface, 84.0 / std::cos(kSlope), 1e-6); // 96.995
        EXPECT_NEAR(r->exteriorSurface, 84.0 / std::cos(kSlope), 1e-6);
        EXPECT_NEAR(r->volume, 84.0 * 0.25 / std::cos(kSlope), 1e-6);                        // 24.249
        EXPECT_NEAR(r->ridgeHeight, 3.5 * std::tan(kSlope) + 0.25 / std::cos(kSlope), 1e-6); // 2.309
        EXPECT_NEAR(r->thickness, 0.25, 1e-12);
        EXPECT_NEAR(r->elevation, 0.0, 1e-12);

        // Only the interior bit: the interior area, volume and shape; no exterior area or lines.
        const auto interiorOnly = roofQuantities(adapter, roof, 0x400000, es);
        const auto* ri = dynamic_cast<const QzQntRoofData*>(interiorOnly.get());
        ASSERT_NE(ri, nullptr);
        EXPECT_NEAR(ri->interiorSurface, 84.0 / std::cos(kSlope), 1e-6);
        EXPECT_NEAR(ri->volume, r->volume, 1e-9);
        EXPECT_EQ(ri->shape, c.shape);
        EXPECT_EQ(ri->exteriorSurface, 0.0);
        EXPECT_EQ(ri->ridgeLength + ri->eaveLength + ri->gableLength + ri->hipRafterLength, 0.0);
        roof->close();
    }
}

TEST_F(RoofAdapterTest, FacesAreMatchedToTheirSectionPlanesBySignedPlaneConstant) {
    // Plate height -t / (2 cos 30): the origin lies midway between the underside and the top
    // of the face over the first edge, so the top's plane constant is the underside's negated.
    // Matching the constants by absolute value would count that top face as underside.
    QelDbRoof* roof = openRead<QelDbRoof>(addRoof(true, -0.25 / (2 * std::cos(kSlope))));
    double interior = 0, exterior = 0, middle = 7, side = 1;
    EXPECT_EQ(adapter->getArea(roof, interior, exterior, middle, side, true, {}, false), Korv::eOk);
    EXPECT_NEAR(interior, 84.0 / std::cos(kSlope), 1e-6);
    EXPECT_NEAR(exterior, 84.0 / std::cos(kSlope), 1e-6);
    EXPECT_EQ(middle, 7.0) << "a roof leaves the middle area alone";
    EXPECT_EQ(side, 0.0);
    roof->close();
}

TEST_F(RoofAdapterTest, StatusesOfRoofsWithoutAShapeAndOfWrongObjects) {
    // Eave overhangs 0.60 and 0.75: no common extension, no shape.
    QelDbRoof* roof = openRead<QelDbRoof>(addRoof(false, 0.0, {0.60, 0.75, 0.60, 0.75}));
    double extension = -1;
    EXPECT_EQ(adapter->getExtension(roof, extension), Korv::eNotApplicable);
    short shape = 5;
    EXPECT_EQ(adapter->getShape(roof, shape), Korv::eOk);
    EXPECT_EQ(shape, -1);
    kv::Transcript::instance().clear();
    Korv::ErrorStatus es;
    const auto record = roofQuantities(adapter, roof, kAllBits, es);
    EXPECT_EQ(es, Korv::eOk);
    const auto* r = dynamic_cast<const QzQntRoofData*>(record.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape, 0);
    EXPECT_EQ(r->eaveLength + r->gableLength + r->ridgeLength + r->hipRafterLength + r->valleyLength, 0.0);
    EXPECT_FALSE(kv::Transcript::instance().text().empty()) << "a diagnostic tells of the undetermined shape";
    CString text = L"stale";
    EXPECT_EQ(adapter->getStyle(roof, text), Korv::eWrongClass);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(adapter->getStyleDescription(roof, text), Korv::eNothingThere);
    QelGeProfile* none = nullptr;
    EXPECT_EQ(adapter->getProfile(roof, none, false), Korv::eNothingThere);
    QelGeProfile outline;
    QelGeProfile* given = &outline;
    EXPECT_EQ(adapter->getProfile(roof, given, false), Korv::eOk);
    EXPECT_NEAR(outline.area(), (12 + 1.5) * (7 + 1.2), 1e-6);
    roof->close();

    QzQuantitiesData* nothing = reinterpret_cast<QzQuantitiesData*>(1);
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getQuantities(kAllBits, 0, nothing, true, {}), Korv::eDataMissing);
    EXPECT_EQ(nothing, nullptr);
    const KvDbObjectId lineId = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbLine* line = openRead<KvDbLine>(lineId);
    const auto wrong = roofQuantities(adapter, line, kAllBits, es);
    EXPECT_EQ(es, Korv::eWrongClass);
    EXPECT_EQ(wrong, nullptr);
    double value = 0;
    EXPECT_EQ(adapter->getVolume(line, value), Korv::eWrongClass);
    EXPECT_EQ(adapter->getThickness(nullptr, value), Korv::eBadInput);
    line->close();
}

// A roof slab whose style has no components of its own (as the slabs a composite roof is
// converted into get) is one ply of its own thickness: 5 x 4 in its plane and 0.24 thick, the ply
// has surface, interior and exterior 20 and volume 4.80, wherever the slab lies and however it is
// tilted. Without that ply nothing of the record was present to the net take-off, so a dormer's
// or roof window's opening through the slab was listed but never taken off.
TEST_F(RoofAdapterTest, ARoofSlabOfAStyleWithoutComponentsIsOnePlyOfItsThickness) {
    const KvDbObjectId styleId = addStyle({}, L"Ohne Schichten");
    const struct { double x0, tilt; } cases[] = {{0.0, 0.0}, {12.0, 30.0 * kDeg}, {-40.0, 45.000008 * kDeg}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x0);
        QelDbRoofSlab* slab = openRead<QelDbRoofSlab>(addRoofSlab(styleId, c.x0, c.x0 + 5, c.tilt));
        Korv::ErrorStatus es;
        const auto record = roofQuantities(adapter, slab, kAllBits, es);
        slab->close();
        ASSERT_EQ(es, Korv::eOk);
        const auto* r = dynamic_cast<const QzQntRoofSlabData*>(record.get());
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->plies.GetSize(), 1);
        const QzQntRoofSlabPlyData& ply = r->plies[0];
        EXPECT_EQ(ply.index, 0);
        EXPECT_NEAR(ply.thickness, 0.24, 1e-9);
        EXPECT_NEAR(ply.volume, 4.80, 1e-6);
        EXPECT_NEAR(ply.surface, 20.0, 1e-6);
        EXPECT_NEAR(ply.interiorSurface, 20.0, 1e-6);
        EXPECT_NEAR(ply.exteriorSurface, 20.0, 1e-6);
        EXPECT_NEAR(r->volume, 4.80, 1e-6);
    }
}

TEST_F(RoofAdapterTest, RoofSlabRecordWithOnePlyPerStyleComponent) {
    const KvDbObjectId styleId = addStyle({0.18, 0.06});
    QelDbRoofSlab* slab = openRead<QelDbRoofSlab>(addRoofSlab(styleId, 0, 5, 45.000008 * kDeg));
    Korv::ErrorStatus es;
    const auto record = roofQuantities(adapter, slab, kAllBits, es);
    ASSERT_EQ(es, Korv::eOk);
    const auto* r = dynamic_cast<const QzQntRoofSlabData*>(record.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->area, 20.0, 1e-6);
    EXPECT_NEAR(r->interiorSurface, 20.0, 1e-6);
    EXPECT_NEAR(r->exteriorSurface, 20.0, 1e-6);
    EXPECT_NEAR(r->volume, 4.80, 1e-6);
    EXPECT_NEAR(r->sideArea, 4.32, 1e-6); // edges cut square to the slab plane
    EXPECT_NEAR(r->circumference, 18.0, 1e-6);
    EXPECT_NEAR(r->thickness, 0.24, 1e-12);
    EXPECT_EQ(r->angle, 45.0);
    const double tilt = 45.000008 * kDeg;
    EXPECT_NEAR(r->elevation, 3.0, 1e-12);
    EXPECT_NEAR(r->ridgeHeight, 3.0 + 4 * std::sin(tilt) + 0.24 * std::cos(tilt), 1e-6);
    EXPECT_STREQ(static_cast<const wchar_t*>(r->styleName), L"Sparren");
    EXPECT_STREQ(static_cast<const wchar_t*>(r->description), L"Rafters and boards");
    EXPECT_STREQ(static_cast<const wchar_t*>(r->material), L"Material 0") << "the first component's material";
    QelRmCString text;
    EXPECT_EQ(adapter->getMaterial(slab, text, true), Korv::eOk);
    EXPECT_STREQ(static_cast<const wchar_t*>(text), L"Ply 0: Material 0\nPly 1: Material 1");
    ASSERT_EQ(r->plies.GetSize(), 2);
    const double volumes[2] = {3.60, 1.20}, thick[2] = {0.18, 0.06};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QzQntRoofSlabPlyData& ply = r->plies[i];
        EXPECT_EQ(ply.index, i);
        EXPECT_STREQ(static_cast<const wchar_t*>(ply.componentName), i == 0 ? L"Ply 0" : L"Ply 1");
        EXPECT_STREQ(static_cast<const wchar_t*>(ply.material), i == 0 ? L"Material 0" : L"Material 1");
        EXPECT_NEAR(ply.volume, volumes[i], 1e-6);
        EXPECT_NEAR(ply.thickness, thick[i], 1e-12);
        EXPECT_NEAR(ply.surface, 20.0, 1e-6);
        EXPECT_NEAR(ply.interiorSurface, 20.0, 1e-6);
        EXPECT_NEAR(ply.exteriorSurface, 20.0, 1e-6);
        EXPECT_NEAR(ply.sideArea, 18.0 * thick[i], 1e-6);
        EXPECT_NEAR(ply.circumference, 18.0, 1e-6);
        EXPECT_EQ(ply.angle, 45.0);
        EXPECT_EQ(ply.ridgeHeight, r->ridgeHeight);
    }
    double total = 0;
    EXPECT_EQ(adapter->getVolume(slab, total), Korv::eOk);
    EXPECT_NEAR(total, 4.80, 1e-6);
    slab->close();

    // More components than the working tables of old held: every one is measured.
    QelDbRoofSlab* many = openRead<QelDbRoofSlab>(addRoofSlab(addStyle(std::vector<double>(22, 0.01), L"Many")));
    const auto manyRecord = roofQuantities(adapter, many, 0x40, es);
    const auto* m = dynamic_cast<const QzQntRoofSlabData*>(manyRecord.get());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->plies.GetSize(), 22);
    EXPECT_NEAR(m->plies[21].volume, 0.2, 1e-9);
    EXPECT_NEAR(m->volume, 22 * 0.2, 1e-6);
    many->close();
}

TEST_F(RoofAdapterTest, PliesFollowTheRefurbishmentStatesAsked) {
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    const KvDbObjectId styleId = addStyle({0.1, 0.1, 0.04});
    const KvDbObjectId slabId = addRoofSlab(styleId);
    refurbish.componentLists[styleId] = {1};
    refurbish.modes[slabId] = 1;
    struct Case {
        std::vector<unsigned short> states;
        std::vector<int> plies;
    };
    QelDbRoofSlab* slab = openRead<QelDbRoofSlab>(slabId);
    for (const Case& c : {Case{{0}, {0, 2}}, Case{{2}, {1}}, Case{{0, 2}, {0, 1, 2}}, Case{{}, {}}}) {
        QzArray<unsigned short> states;
        for (unsigned short s : c.states) states.Add(s);
        Korv::ErrorStatus es;
        const auto record = roofQuantities(adapter, slab, 0x40, es, false, states);
        const auto* r = dynamic_cast<const QzQntRoofSlabData*>(record.get());
        ASSERT_NE(r, nullptr);
        std::vector<int> got;
        for (INT_PTR k = 0; k < r->plies.GetSize(); ++k) got.push_back(r->plies[k].index);
        EXPECT_EQ(got, c.plies);
    }
    slab->close();
}

TEST_F(RoofAdapterTest, TouchingRoofSlabsOfOneBlockShareNoSideArea) {
    const KvDbObjectId styleId = addStyle({0.18, 0.06});
    const KvDbObjectId left = addRoofSlab(styleId, 0, 5);
    addRoofSlab(styleId, 5, 8); // meets the first along x = 5
    QelDbRoofSlab* slab = openRead<QelDbRoofSlab>(left);
    Korv::ErrorStatus es;
    const auto record = roofQuantities(adapter, slab, 0x2000, es);
    const auto* r = dynamic_cast<const QzQntRoofSlabData*>(record.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->sideArea, 4.32 - 4 * 0.24, 1e-6);
    ASSERT_EQ(r->plies.GetSize(), 2);
    EXPECT_NEAR(r->plies[0].sideArea, (18 - 4) * 0.18, 1e-6);
    EXPECT_NEAR(r->plies[1].sideArea, (18 - 4) * 0.06, 1e-6);
    slab->close();
}

TEST_F(RoofAdapterTest, PliesOfASlabWithAColumnItemLeaveTheDrawingAsItWas) {
    const KvDbObjectId slabId = addRoofSlab(addStyle({0.18, 0.06}));
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(1, 1, -1), KvGePoint3d(1, 1, 5), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
    const KvDbObjectId columnId = add(column);
    QelDbRoofSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(slab->addInterferenceItem(1, columnId), Korv::eOk);
    slab->close();

    // 0: the host query succeeds; 1: it throws inside the transaction, after the item was
    // removed; 2: as 0 with the drawing's switch off, which stays off.
    for (int fail : {0, 1, 2}) {
        SCOPED_TRACE(fail);
        qelarch::setDrawingSwitch(db.get(), fail != 2);
        const std::wstring before = kvdump::dumpDatabase(db.get());
        slab = openRead<QelDbRoofSlab>(slabId);
        adapter->setObject(slab);
        QzArray<QzQntRoofSlabPlyData> plies;
        qelarch::testing::failNthBodyQuery(fail == 1 ? 1 : 0);
        EXPECT_EQ(adapter->getPlyQuantities(0x40, plies, true, {}), Korv::eOk);
        qelarch::testing::failNthBodyQuery(0);
        adapter->setObject(nullptr);
        ASSERT_EQ(plies.GetSize(), 2);
        EXPECT_EQ(qelarch::isDrawingSwitchOn(db.get()), fail != 2);
        if (fail != 1) {
            EXPECT_NEAR(plies[0].volume, 3.60, 1e-6) << "the column's cut is not taken off";
        }
        EXPECT_EQ(slab->numInterferenceItems(), 1);
        slab->close();
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
    qelarch::setDrawingSwitch(db.get(), true);
}

TEST_F(RoofAdapterTest, HostBodiesAreCachedPerSwitchSetAndRetriedOnce) {
    QelDbRoofSlab* slab = openRead<QelDbRoofSlab>(addRoofSlab(addStyle({0.18, 0.06})));
    adapter->setBodyCacheActive(true, true);
    KvArray<Volumod::Body*> bodies;
    auto freeAll = [&bodies]() {
        for (int i = 0; i < bodies.length(); ++i) delete bodies[i];
        bodies.removeAll();
    };
    const double eps = Volumod::gEpsAbs;
    qelarch::testing::failNthBodyQuery(1);
    EXPECT_EQ(adapter->getIfComponentBodies(slab, true, true, true, false, bodies), Korv::eOk);
    qelarch::testing::failNthBodyQuery(0);
    EXPECT_EQ(Volumod::gEpsAbs, eps) << "the retry's epsilon is put back";
    ASSERT_EQ(bodies.length(), 2);
    freeAll();
    const long long asked = qelarch::testing::bodyQueryCount();
    EXPECT_EQ(adapter->getIfComponentBodies(slab, true, true, true, false, bodies), Korv::eOk);
    EXPECT_EQ(qelarch::testing::bodyQueryCount(), asked) << "the same switches come from the cache";
    ASSERT_EQ(bodies.length(), 2);
    EXPECT_NEAR(bodies[0]->volume(), 3.60, 1e-9);
    freeAll();
    Volumod::Body wrap;
    EXPECT_EQ(adapter->getIfShrinkWrapBody(slab, false, true, false, false, false, wrap), Korv::eOk);
    EXPECT_NEAR(wrap.volume(), 4.80, 1e-9);
    EXPECT_EQ(adapter->getIfComponentBodies(nullptr, true, true, true, false, bodies), Korv::eNothingThere);
    slab->close();

    // Roof face bodies: a second call asks the roof nothing, and switching the cache off
    // without clearing keeps the entries for the next time it is on.
    QelDbRoof* roof = openRead<QelDbRoof>(addRoof(false));
    adapter->setObject(roof);
    QzArray<Volumod::Body*> faces;
    KvArray<int> numbers;
    EXPECT_TRUE(adapter->components(faces, numbers, false, false));
    ASSERT_EQ(faces.GetSize(), 4);
    EXPECT_EQ(numbers.length(), 4);
    QzDbBodyUtils::killBodyArray(faces);
    adapter->setBodyCacheActive(false, false);
    adapter->setBodyCacheActive(true, false);
    numbers.removeAll();
    EXPECT_TRUE(adapter->components(faces, numbers, false, false));
    ASSERT_EQ(faces.GetSize(), 4);
    EXPECT_EQ(numbers[3], 3);
    QzDbBodyUtils::killBodyArray(faces);
    adapter->setObject(nullptr);
    EXPECT_FALSE(adapter->components(faces, numbers, false, false)) << "no current roof";
    roof->close();
}

TEST_F(RoofAdapterTest, ShapeFollowsGablesEdgeKindsAndTheNumberOfFaces) {
    struct Case {
        const char* name;
        std::vector<bool> gables;
        std::vector<int> kinds;
        short shape;
        int recordShape;
    };
    const Case cases[] = {
        // The record keeps the form (hip 9, gable 3, mansard 1, shed 5) that the outputs name.
        {"hip", {false, false, false, false}, {0, 0, 0, 0}, 0, 9},
        {"gable", {false, true, false, true}, {0, 0, 0, 0}, 2, 3},
        {"mansard edge", {false, false, false, false}, {1, 0, 0, 0}, 3, 1},
        {"both edge kinds", {false, false, false, false}, {1, 2, 0, 0}, -1, 0},
        {"shed", {false, true, true, true}, {0, 0, 0, 0}, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* made = new QelDbRoof;
        std::vector<QelRoofEdge> edges;
        for (bool g : c.gables) edges.push_back(QelRoofEdge{g ? 0.0 : kSlope, g});
        ASSERT_EQ(made->set({{0, 0}, {12, 0}, {12, 7}, {0, 7}}, edges, 0.0), Korv::eOk);
        for (int i = 0; i < 4; ++i) ASSERT_EQ(made->setEdgeKind(i, c.kinds[static_cast<size_t>(i)]), Korv::eOk);
        QelDbRoof* roof = openRead<QelDbRoof>(add(made));
        short shape = 7;
        EXPECT_EQ(adapter->getShape(roof, shape), Korv::eOk);
        EXPECT_EQ(shape, c.shape);
        Korv::ErrorStatus es;
        const auto record = roofQuantities(adapter, roof, 0x10000000, es);
        const auto* r = dynamic_cast<const QzQntRoofData*>(record.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->shape, c.recordShape);
        roof->close();
    }
}

// The form the record keeps and the name every output gives it, over a 12 x 7 plan (edges in
// order: south 12, east 7, north 12, west 7), at the origin, far out and turned. By hand: with all
// four edges sloped the east and west faces are triangles rising to the ridge's ends (hip, 9,
// "Walmdach"); gables east and west leave two faces along the ridge (gable, 3, "Satteldach"); a
// gable at one end only leaves the other end a triangle between two sloped edges: a roof hipped
// at one end, which the form list does not name (0, "Sonstiges"), whichever end it is; one sloped
// edge with three gables is one face (5, "Pultdach"), of slope 1e-6 flat (2, "Flachdach").
// Turning or moving the roof changes none of this. (A hip roof is hipped at its ends too; only
// with gables beside does that make a form of its own.)
TEST_F(RoofAdapterTest, TheRecordNamesTheRoofFormAtAnyPlaceAndTurn) {
    struct Form {
        const char* name;
        std::vector<bool> gables;
        double slope;
        bool hippedEnd;
        int recordShape;
        const wchar_t* text;
        double eastSlope = 0.0; // the east edge's own slope, where it has one
    };
    const Form forms[] = {
        {"hip both ends", {false, false, false, false}, kSlope, true, 9, L"Walmdach"},
        {"gable both ends", {false, true, false, true}, kSlope, false, 3, L"Satteldach"},
        {"hip east, gable west", {false, false, false, true}, kSlope, true, 0, L"Sonstiges"},
        {"gable east, hip west", {false, true, false, false}, kSlope, true, 0, L"Sonstiges"},
        {"mono-pitch", {false, true, true, true}, kSlope, false, 5, L"Pultdach"},
        {"flat", {false, true, true, true}, 1e-6, false, 2, L"Flachdach"},
        {"hip east at 15 degrees reaching the west gable",
         {false, false, false, true},
         45 * kDeg,
         true,
         0,
         L"Sonstiges",
         15 * kDeg},
    };
    struct Place {
        const char* name;
        double x, y, degrees;
    };
    const Place places[] = {
        {"origin", 0, 0, 0}, {"far out", 3500000, 5800000, 0}, {"turned off the origin", 40, 20, 30}};
    for (const Place& place : places) {
        const double c = std::cos(place.degrees * kDeg), s = std::sin(place.degrees * kDeg);
        std::vector<KvGePoint2d> plan;
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {12, 0}, {12, 7}, {0, 7}})
            plan.emplace_back(place.x + x * c - y * s, place.y + x * s + y * c);
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(place.name) + ", " + form.name);
            auto* made = new QelDbRoof;
            std::vector<QelRoofEdge> edges;
            for (bool g : form.gables) edges.push_back(QelRoofEdge{g ? 0.0 : form.slope, g});
            if (form.eastSlope > 0.0) edges[1].slope = form.eastSlope;
            ASSERT_EQ(made->set(plan, edges, 0.0), Korv::eOk);
            QelDbRoof* roof = openRead<QelDbRoof>(add(made));
            EXPECT_EQ(ZevaIfRoof::hasHippedEnd(*roof), form.hippedEnd);
            Korv::ErrorStatus es;
            const auto record = roofQuantities(adapter, roof, 0x10000000, es);
            const auto* r = dynamic_cast<const QzQntRoofData*>(record.get());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->shape, form.recordShape);
            EXPECT_EQ(std::wstring(QzQntRoofData::formName(r->shape).GetString()), form.text);
            roof->close();
        }
    }
}

// Gable roofs over an L, a T and a U, each wing ending in a gable: the faces along the wings
// meet at hips and valleys in the corners but close at no end, so each is a gable roof (3,
// "Satteldach"); the U's bottom wing, between two sloped edges, reaches its ridge along a line.
// The same outlines with the gables sloped instead are hip roofs.
TEST_F(RoofAdapterTest, AGableRoofOverWingsIsHippedAtNoEnd) {
    struct Outline {
        const char* name;
        std::vector<KvGePoint2d> plan;
        std::vector<bool> gables;
    };
    const Outline outlines[] = {
        {"L", {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {0, 4}}, {false, false, true, false, false, true}},
        {"T",
         {{0, 0}, {12, 0}, {12, 4}, {8, 4}, {8, 10}, {4, 10}, {4, 4}, {0, 4}},
         {false, true, false, false, true, false, false, true}},
        {"U",
         {{0, 0}, {12, 0}, {12, 10}, {8, 10}, {8, 4}, {4, 4}, {4, 10}, {0, 10}},
         {false, false, true, false, false, false, true, false}},
    };
    for (const Outline& o : outlines) {
        for (const bool gabled : {true, false}) {
            SCOPED_TRACE(std::string(o.name) + (gabled ? ", gabled" : ", hipped"));
            auto* made = new QelDbRoof;
            std::vector<QelRoofEdge> edges;
            for (bool g : o.gables) edges.push_back(QelRoofEdge{g && gabled ? 0.0 : kSlope, g && gabled});
            ASSERT_EQ(made->set(o.plan, edges, 0.0), Korv::eOk);
            QelDbRoof* roof = openRead<QelDbRoof>(add(made));
            Korv::ErrorStatus es;
            const auto record = roofQuantities(adapter, roof, 0x10000000, es);
            const auto* r = dynamic_cast<const QzQntRoofData*>(record.get());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->shape, gabled ? 3 : 9);
            roof->close();
        }
    }
}

TEST_F(RoofAdapterTest, DormerAndRoofWindowOpeningsAreCutOutOfRoofs) {
    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> withRoof(L"ZevaDbVarsRoof", &service);
    const KvDbObjectId roofId = addRoof(true);
    // A dormer's cut body through the face over y = 0, 2 x 1 in plan; a roof window's body
    // that only touches that face's eave side.
    const KvDbObjectId dormer = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId window = add(new KvDbLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0)));
    service.dormersOfRoof[roofId] = {dormer};
    service.windowsOfRoof[roofId] = {window};
    service.cutBodies[dormer] = Volumod::Body::box(Volumod::Point3d(4, 0.5, -1), Volumod::Vector3d(2, 1, 5));
    service.cutBodies[window] = Volumod::Body::box(Volumod::Point3d(7, -1, 0), Volumod::Vector3d(1, 1, 0.1));
    service.states[dormer] = 1;
    service.states[window] = 1;
    QelDbRoof* roof = openRead<QelDbRoof>(roofId);
    const double cosS = std::cos(kSlope), full = 84.0 / cosS;
    struct Case {
        const char* name;
        bool noFilter;
        std::vector<unsigned short> states;
        double openingArea;
    };
    for (const Case& c : {Case{"all openings", true, {}, 2.0 / cosS}, Case{"state 1 asked", false, {1}, 2.0 / cosS},
                          Case{"state 1 not asked", false, {0}, 0.0}}) {
        SCOPED_TRACE(c.name);
        QzArray<unsigned short> states;
        for (unsigned short s : c.states) states.Add(s);
        const double eps = Volumod::gEpsAbs;
        Korv::ErrorStatus es;
        const auto record = roofQuantities(adapter, roof, kAllBits, es, c.noFilter, states);
        EXPECT_EQ(Volumod::gEpsAbs, eps) << "the subtraction's epsilon is put back";
        const auto* r = dynamic_cast<const QzQntRoofData*>(record.get());
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->interiorSurface, full - c.openingArea, 1e-6);
        EXPECT_NEAR(r->exteriorSurface, full - c.openingArea, 1e-6);
        EXPECT_NEAR(r->volume, (84.0 - (c.openingArea > 0 ? 2.0 : 0.0)) * 0.25 / cosS, 1e-6)
            << "the touching window takes nothing off";
    }
    roof->close();
}

// A roof slab whose outline is a circle of radius r cut by a chord r / 2 below its centre (an
// arc of 240 degrees, bulge tan 60), its arc leaning in by 30 degrees and the chord (which does
// not run towards the centre) leaning in by 20, out by 25 or upright; in the slab's own plane
// off the origin at (12.5, -7.25), turned by 35 degrees, the slab at a pitch of 30, two plies
// (0.08 on top, 0.12 below). At the height z over the underside the arc's radius is
// R = r - z tan 30 and the chord lies d = r / 2 - z tan(beta) from the centre, so the level
// outline there is the disc less the segment beyond the chord:
//   A(z) = pi R^2 - (R^2 acos(d / R) - d sqrt(R^2 - d^2)).
// A ply from z0 to z1: top A(z1), underside A(z0), volume the integral of A(z), side area the
// cone's band, the integral of R (2 pi - 2 acos(d / R)) / cos 30, and the chord's leaning face,
// the integral of 2 sqrt(R^2 - d^2) / cos(beta) (the integrals by Simpson's rule, 2000 steps).
// All to 1e-6 relative. The chords at the arc's ends met the chord edge off the faceted circle
// and kept their chord figures: top and underside about 1e-3 short at r 3 and 7e-3 at r 8, the
// volume 1e-4 and the sides up to 9e-4 off.
TEST_F(RoofAdapterTest, ALeaningArcMeetingAnEdgeThatLeansOtherwiseIsTakenOffOnTheArcToItsEnds) {
    const KvDbObjectId styleId = addStyle({0.08, 0.12}, L"Schale");
    const double alpha = 30 * kDeg, turn = 35 * kDeg, cx = 12.5, cy = -7.25;
    for (const double r : {3.0, 8.0})
        for (const double beta : {20 * kDeg, -25 * kDeg, 0.0}) {
            SCOPED_TRACE(testing::Message() << "r " << r << ", chord leaning " << beta / kDeg);
            const auto at = [&](double x, double y) {
                return KvGePoint2d(cx + x * std::cos(turn) - y * std::sin(turn),
                                   cy + x * std::sin(turn) + y * std::cos(turn));
            };
            KvArray<KvGePoint2d> corners;
            KvArray<double> bulges;
            corners.append(at(-r * std::sqrt(3.0) / 2, -r / 2));
            bulges.append(0.0);
            corners.append(at(r * std::sqrt(3.0) / 2, -r / 2));
            bulges.append(std::sqrt(3.0));
            QelGeProfile outline;
            ASSERT_EQ(outline.appendRing(new QelGeRing(corners, bulges)), Korv::eOk);
            auto* rs = new QelDbRoofSlab;
            ASSERT_EQ(rs->setOutline(outline), Korv::eOk);
            ASSERT_EQ(rs->setThickness(0.2), Korv::eOk);
            QelDbRoofSlabStyle* style = openRead<QelDbRoofSlabStyle>(styleId);
            ASSERT_EQ(rs->applyStyle(style), Korv::eOk);
            style->close();
            const double tilt = 30 * kDeg;
            KvGeMatrix3d m;
            m.setCoordSystem(KvGePoint3d(0, 0, 4), KvGeVector3d(1, 0, 0),
                             KvGeVector3d(0, std::cos(tilt), std::sin(tilt)),
                             KvGeVector3d(0, -std::sin(tilt), std::cos(tilt)));
            ASSERT_EQ(rs->setEcs(m), Korv::eOk);
            rs->updateEdges();
            ASSERT_EQ(rs->setEdgeAngle(0, beta), Korv::eOk);
            ASSERT_EQ(rs->setEdgeAngle(1, alpha), Korv::eOk);
            const KvDbObjectId id = add(rs);
            QelDbRoofSlab* slab = nullptr;
            ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(slab->recompute(), Korv::eOk);
            slab->close();

            const auto radius = [&](double z) { return r - z * std::tan(alpha); };
            const auto distance = [&](double z) { return r / 2 - z * std::tan(beta); };
            const auto area = [&](double z) {
                const double R = radius(z), d = distance(z);
                return M_PI * R * R - (R * R * std::acos(d / R) - d * std::sqrt(R * R - d * d));
            };
            const auto side = [&](double z) {
                const double R = radius(z), d = distance(z);
                return R * (2 * M_PI - 2 * std::acos(d / R)) / std::cos(alpha) +
                       2 * std::sqrt(R * R - d * d) / std::cos(beta);
            };
            const auto perimeter = [&](double z) {
                const double R = radius(z), d = distance(z);
                return R * (2 * M_PI - 2 * std::acos(d / R)) + 2 * std::sqrt(R * R - d * d);
            };
            const auto simpson = [](const auto& f, double a, double b) {
                const int n = 2000;
                const double h = (b - a) / n;
                double sum = f(a) + f(b);
                for (int i = 1; i < n; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * f(a + i * h);
                return sum * h / 3.0;
            };
            slab = openRead<QelDbRoofSlab>(id);
            Korv::ErrorStatus es;
            const auto record = roofQuantities(adapter, slab, kAllBits, es);
            slab->close();
            ASSERT_EQ(es, Korv::eOk);
            const auto* data = dynamic_cast<const QzQntRoofSlabData*>(record.get());
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(data->plies.GetSize(), 2);
            const double bounds[2][2] = {{0.12, 0.2}, {0.0, 0.12}};
            double total = 0.0;
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i == 0 ? "top ply" : "lower ply");
                const double z0 = bounds[i][0], z1 = bounds[i][1];
                const QzQntRoofSlabPlyData& ply = data->plies[i];
                const double top = area(z1), under = area(z0), volume = simpson(area, z0, z1),
                             sides = simpson(side, z0, z1);
                total += volume;
                EXPECT_NEAR(ply.exteriorSurface, top, 1e-6 * top);
                EXPECT_NEAR(ply.interiorSurface, under, 1e-6 * under);
                EXPECT_NEAR(ply.volume, volume, 1e-6 * volume);
                EXPECT_NEAR(ply.sideArea, sides, 1e-6 * sides);
                const double around = std::max(perimeter(z0), perimeter(z1));
                EXPECT_NEAR(ply.circumference, around, 1e-6 * around);
            }
            EXPECT_NEAR(data->volume, total, 1e-6 * total);
            const double sides = simpson(side, 0.0, 0.2);
            EXPECT_NEAR(data->sideArea, sides, 1e-6 * sides) << "the whole slab's side faces";
        }
}

TEST_F(RoofAdapterTest, RoofSlabAreasWithARoofWindowNetAndGross) {
    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> withRoof(L"ZevaDbVarsRoof", &service);
    const KvDbObjectId slabId = addRoofSlab(addStyle({0.18, 0.06}));
    const KvDbObjectId window = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    service.windowsOfRoof[slabId] = {window};
    service.cutBodies[window] = Volumod::Body::box(Volumod::Point3d(1, 1, 2), Volumod::Vector3d(1, 1, 2));
    QelDbRoofSlab* slab = openRead<QelDbRoofSlab>(slabId);
    struct Case {
        bool gross;
        double face, side;
    };
    for (const Case& c : {Case{false, 19.0, 4.32 + 4 * 0.24}, Case{true, 20.0, 4.32}}) {
        SCOPED_TRACE(c.gross);
        double interior = -1, exterior = -1, middle = 0, side = -1;
        EXPECT_EQ(adapter->getArea(slab, interior, exterior, middle, side, true, {}, c.gross), Korv::eOk);
        EXPECT_NEAR(interior, c.face, 1e-6);
        EXPECT_NEAR(exterior, c.face, 1e-6);
        EXPECT_NEAR(middle, c.face, 1e-6);
        EXPECT_NEAR(side, c.side, 1e-6) << "the window's reveals are side faces";
    }
    // The middle area is added to what the caller passes; a failing section gives the mean.
    double interior = 0, exterior = 0, middle = 5, side = 0;
    EXPECT_EQ(adapter->getArea(slab, interior, exterior, middle, side, true, {}, true), Korv::eOk);
    EXPECT_NEAR(middle, 25.0, 1e-6);
    Volumod::testing::failNextSections(1);
    middle = 5;
    EXPECT_EQ(adapter->getArea(slab, interior, exterior, middle, side, true, {}, true), Korv::eOk);
    Volumod::testing::failNextSections(0);
    EXPECT_NEAR(middle, (interior + exterior) / 2, 1e-9);
    slab->close();
}

// Hips and valleys of L roofs, every edge at one pitch p (u = tan p), no overhang. A line
// running l in plan at 45 degrees to the eaves rises l u / sqrt 2: it is l sqrt(1 + u^2 / 2) long.
// - 10 x 8 less the 4 x 4 notch at its north-east corner, corners (0,0) (10,0) (10,4) (6,4) (6,8)
//   (0,8) at (20, 10): the 4 wide wing's ridge y = 2 from (8,2) to (4,2), the 6 wide wing's ridge
//   x = 3 from (3,3) to (3,5) (ridges 4 + 2). Hips from (10,0), (10,4), (0,0), (0,8), (6,8)
//   (2, 2, 3, 3, 3 sqrt 2 in plan) and the short hip (4,2)-(3,3) (sqrt 2) between the south face
//   and the notch's west face, which fold outwards there (each below the other's plane carried
//   over): 14 sqrt 2. The valley (6,4)-(4,2), 2 sqrt 2, ends below the highest ridge; the line
//   above it is that hip, so the valley is not followed on.
// - The same L turned half round about (50, 40) (notch at the south-west), its outline started two
//   corners on: the same lines.
// - 10 x 10 less the 5 x 5 notch (wings of one width): both ridges 5 long meet the valley from
//   (5,5) at (2.5,2.5) at the roof's top; hips 5 x 2.5 sqrt 2, the valley 2.5 sqrt 2.
TEST_F(RoofAdapterTest, LRoofsHipsAreWhereTheFacesFoldOutwardsAndValleysWhereTheyFoldInwards) {
    struct Case {
        const char* name;
        std::vector<KvGePoint2d> corners;
        double pitch, ridges, hipsPlan, valleysPlan;
    };
    const std::vector<KvGePoint2d> l{{20, 10}, {30, 10}, {30, 14}, {26, 14}, {26, 18}, {20, 18}};
    const std::vector<KvGePoint2d> turned{{40, 36}, {44, 36}, {44, 32}, {50, 32}, {50, 40}, {40, 40}};
    const std::vector<KvGePoint2d> even{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    const double r2 = std::sqrt(2.0);
    for (const Case& c : {Case{"L at 30", l, 30, 6, 14 * r2, 2 * r2}, Case{"L at 45", l, 45, 6, 14 * r2, 2 * r2},
                          Case{"L turned half round at 45", turned, 45, 6, 14 * r2, 2 * r2},
                          Case{"L turned half round at 30", turned, 30, 6, 14 * r2, 2 * r2},
                          Case{"L of even wings at 35", even, 35, 10, 12.5 * r2, 2.5 * r2}}) {
        SCOPED_TRACE(c.name);
        auto* roof = new QelDbRoof;
        const QelRoofEdge sloped{c.pitch * kDeg, false};
        ASSERT_EQ(roof->set(c.corners, std::vector<QelRoofEdge>(c.corners.size(), sloped), 2.5), Korv::eOk);
        ASSERT_EQ(roof->setThickness(0.2), Korv::eOk);
        QelDbRoof* open = openRead<QelDbRoof>(add(roof));
        RoofProbe probe;
        probe.setObject(open);
        double valleys = 0, first = 0, hips = 0;
        EXPECT_EQ(probe.getRidgesLength(valleys, first, hips), Korv::eOk);
        probe.setObject(nullptr);
        open->close();
        const double u = std::tan(c.pitch * kDeg), along = std::sqrt(1 + u * u / 2);
        EXPECT_NEAR(first, c.ridges, 1e-6);
        EXPECT_NEAR(hips, c.hipsPlan * along, 1e-6);
        EXPECT_NEAR(valleys, c.valleysPlan * along, 1e-6);
    }
}

TEST_F(RoofAdapterTest, ALineBetweenFacesOfDifferentPitchesIsCountedOnce) {
    // Faces of different pitches, each 0.2 thick across its slope, have their tops at different
    // heights over the line they meet on (0.2 / cos p above it): the line is one, by plan.
    // Figures by hand:
    // - Hip roof 10 x 6 at (15, -4), the long sides at 45, the ends at 60 degrees: a long side's
    //   plane reaches the ridge height 3 at y = 3, an end's at 3 / tan 60 = sqrt 3 in from it:
    //   ridge 10 - 2 sqrt 3, hips from each corner sqrt 3 and 3 across in plan, rising 3:
    //   4 sqrt(3 + 9 + 9) = 4 sqrt 21; no valley.
    // - L (0,0) (10,0) (10,8) (6,8) (6,4) (0,4) at (60, 10), the long wing's edges (south, west
    //   end, the notch's south face) at 45, the short wing's at 30 (c = 2 / sqrt 3): ridges
    //   (2 + c) + (8 - 2 sqrt 3); hips 2 sqrt 12 + sqrt 20 + 2 sqrt(8 + c^2) + (2 - c) sqrt 5;
    //   valley (6,4)-(8, 4 - c) sqrt(4 + 2 c^2) (the host roof test's L "B").
    struct Case {
        const char* name;
        std::vector<KvGePoint2d> corners;
        std::vector<double> pitches;
        double ridges, hips, valleys;
    };
    const double r3 = std::sqrt(3.0), c = 2 / r3;
    for (const Case& k :
         {Case{"hip roof of 45 and 60 degrees",
               {{15, -4}, {25, -4}, {25, 2}, {15, 2}},
               {45, 60, 45, 60},
               10 - 2 * r3,
               4 * std::sqrt(21.0),
               0},
          Case{"L of 45 and 30 degrees",
               {{60, 10}, {70, 10}, {70, 18}, {66, 18}, {66, 14}, {60, 14}},
               {45, 30, 30, 30, 45, 45},
               (2 + c) + (8 - 2 * r3),
               2 * std::sqrt(12.0) + std::sqrt(20.0) + 2 * std::sqrt(8 + c * c) + (2 - c) * std::sqrt(5.0),
               std::sqrt(4 + 2 * c * c)}}) {
        SCOPED_TRACE(k.name);
        std::vector<QelRoofEdge> edges;
        for (double p : k.pitches) edges.push_back(QelRoofEdge{p * kDeg, false});
        auto* roof = new QelDbRoof;
        ASSERT_EQ(roof->set(k.corners, edges, 3.0), Korv::eOk);
        ASSERT_EQ(roof->setThickness(0.2), Korv::eOk);
        QelDbRoof* open = openRead<QelDbRoof>(add(roof));
        RoofProbe probe;
        probe.setObject(open);
        double valleys = 0, first = 0, hips = 0;
        EXPECT_EQ(probe.getRidgesLength(valleys, first, hips), Korv::eOk);
        probe.setObject(nullptr);
        open->close();
        EXPECT_NEAR(first, k.ridges, 1e-6);
        EXPECT_NEAR(hips, k.hips, 1e-6);
        EXPECT_NEAR(valleys, k.valleys, 1e-6);
    }
}

TEST_F(RoofAdapterTest, RoofsOfMoreFacesThanTheOldVolumeTableHeldAreMeasuredWhole) {
    // A regular 260-gon with equal slopes: a pyramid of 260 faces.
    const int n = 260;
    std::vector<KvGePoint2d> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(10 * std::cos(2 * M_PI * i / n), 10 * std::sin(2 * M_PI * i / n));
    auto* made = new QelDbRoof;
    ASSERT_EQ(made->set(pts, std::vector<QelRoofEdge>(n, QelRoofEdge{40 * kDeg, false}), 0.0), Korv::eOk);
    ASSERT_EQ(made->setThickness(0.2), Korv::eOk);
    QelDbRoof* roof = openRead<QelDbRoof>(add(made));
    ASSERT_EQ(roof->numRoofFaces(), n);
    Korv::ErrorStatus es;
    const auto record = roofQuantities(adapter, roof, 0, es);
    const auto* r = dynamic_cast<const QzQntRoofData*>(record.get());
    ASSERT_NE(r, nullptr);
    const double plan = 0.5 * n * 100 * std::sin(2 * M_PI / n);
    EXPECT_NEAR(r->volume, plan * 0.2 / std::cos(40 * kDeg), 1e-6);
    roof->close();
}

TEST_F(RoofAdapterTest, FirstRidgesValleysAndLineSumsOnGivenSegments) {
    RoofProbe probe;
    const KvGeLineSeg3d top(KvGePoint3d(0, 0, 5), KvGePoint3d(4, 0, 5));
    const KvGeLineSeg3d risingLeft(KvGePoint3d(-1, 0, 6), KvGePoint3d(0, 0, 5));
    const KvGeLineSeg3d risingRight(KvGePoint3d(4, 0, 5), KvGePoint3d(5, 0, 6));
    const KvGeLineSeg3d falling(KvGePoint3d(4, 0, 5), KvGePoint3d(5, 1, 3));
    struct Case {
        const char* name;
        bool filter;
        std::vector<KvGeLineSeg3d> others;
        int first;
    };
    // A horizontal top line with rising ridges at both ends is no first ridge when filtering.
    for (const Case& c : {Case{"rising at both ends", true, {risingLeft, risingRight}, 0},
                          Case{"rising at one end", true, {risingLeft, falling}, 1},
                          Case{"not filtered", false, {risingLeft, risingRight}, 1}}) {
        SCOPED_TRACE(c.name);
        QzArray<KvGeLineSeg3d> ridges, first;
        ridges.Add(top);
        for (const KvGeLineSeg3d& o : c.others) ridges.Add(o);
        EXPECT_EQ(probe.getFirstRidges(c.filter, ridges, first), Korv::eOk);
        EXPECT_EQ(first.GetSize(), c.first);
        EXPECT_EQ(ridges.GetSize(), 2) << "the horizontal line leaves the ridges either way";
    }

    // The first segment above a plan point moves to the valleys (which are emptied first
    // unless kept).
    QzArray<KvGeLineSeg3d> ridges, valleys;
    ridges.Add(KvGeLineSeg3d(KvGePoint3d(8, 8, 0), KvGePoint3d(9, 9, 1)));
    ridges.Add(KvGeLineSeg3d(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 4, 2)));
    valleys.Add(top);
    KvArray<KvGePoint2d> points;
    points.append(KvGePoint2d(2, 2));
    EXPECT_EQ(probe.getValleyRidgesFromPnts(points, ridges, valleys, false), Korv::eOk);
    ASSERT_EQ(valleys.GetSize(), 1);
    EXPECT_NEAR(valleys[0].endPoint().z, 2.0, 1e-12);
    EXPECT_EQ(ridges.GetSize(), 1);
    EXPECT_EQ(probe.getValleyRidgesFromPnts(points, ridges, valleys, true), Korv::eOk);
    EXPECT_EQ(valleys.GetSize(), 1) << "no segment left above the point";

    // The line sums add to what the caller passes.
    QelDbRoof* roof = openRead<QelDbRoof>(addRoof(false));
    probe.setObject(roof);
    double v = 0, f = 0, h = 0;
    EXPECT_EQ(probe.getRidgesLength(v, f, h), Korv::eOk);
    EXPECT_EQ(probe.getRidgesLength(v, f, h), Korv::eOk);
    EXPECT_NEAR(f, 2 * 5.0, 1e-6);
    EXPECT_NEAR(h, 2 * 4 * std::sqrt(2 * 3.5 * 3.5 + std::pow(3.5 * std::tan(kSlope), 2)), 1e-6);
    EXPECT_EQ(v, 0.0);
    probe.setObject(nullptr);
    roof->close();
}

// A roof slab of two components (0.12 on 0.06) 5.40 wide, sloped at 35°, with a hole ring
// 1.20 × 0.90, and what cuts through it.
struct RoofSlabHoleTest : RoofAdapterTest {
    const double kTilt = 35 * kDeg;
    testkit::RoofModuleClasses roofClasses; // outlives the drawing (QntTest::TearDown deletes it)
    KvDbObjectId slabId;
    testkit::RoofDouble roofService;

    void SetUp() override {
        RoofAdapterTest::SetUp();
        slabId = addRoofSlab(addStyle({0.12, 0.06}), 0.0, 5.4, kTilt);
    }
    void addHole(double x0, double y0, double x1, double y1) {
        QelDbRoofSlab* slab = nullptr;
        ASSERT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForWrite), Korv::eOk);
        QelGeProfile outline(slab->outline());
        QelGeRing* hole = newRectRing(x0, y0, x1, y1);
        hole->setOrientation(false);
        EXPECT_EQ(outline.appendRing(hole), Korv::eOk);
        EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
        slab->close();
    }
    // A mass element of the given body (world coordinates).
    KvDbObjectId mass(const Volumod::Body& body) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBody(body), Korv::eOk);
        return add(e);
    }
    // A vertical prism over the plan rectangle, from z0 up to z1 or, with `slopedTop`, up to
    // the plane `slopedTop` above the slab plane, measured square to it.
    Volumod::Body prism(double x0, double y0, double x1, double y1, double z0, double z1) const {
        const Volumod::Point3d base[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
        return Volumod::Body::extrusion(base, nullptr, 4, Volumod::Vector3d(0, 0, z1 - z0));
    }
    Volumod::Body prismToSlabOffset(double x0, double y0, double x1, double y1, double offset) const {
        // The slab plane through (0, 0, 3) rising along Y at the tilt; `offset` square to it.
        const auto top = [&](double x, double y) {
            return Volumod::Point3d(x, y, 3 + y * std::tan(kTilt) + offset / std::cos(kTilt));
        };
        const Volumod::Point3d corners[4] = {top(x0, y0), top(x0, y1), top(x1, y1), top(x1, y0)};
        return Volumod::Body::extrusion(corners, nullptr, 4, Volumod::Vector3d(0, 0, -6));
    }
    QzDbObjectId seen(KvDbObjectId id) const { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }
    struct Result {
        Korv::ErrorStatus status;
        std::vector<std::unique_ptr<QzQntRoofSlabData>> records;
        std::vector<KvDbObjectId> ids;
        int nulls = 0;
    };
    Result holes(std::vector<KvDbObjectId> given) {
        QelDbRoofSlab* slab = openRead<QelDbRoofSlab>(slabId);
        adapter->setObject(slab);
        QzArray<QzQuantitiesData*> records;
        QzArray<QzDbObjectId> ids;
        for (KvDbObjectId id : given) ids.Add(seen(id));
        Result r;
        r.status = adapter->getHoleQuantities(records, ids, seen(slabId));
        adapter->setObject(nullptr);
        slab->close();
        for (INT_PTR k = 0; k < records.GetSize(); ++k) {
            r.nulls += records[k] == nullptr ? 1 : 0;
            r.records.emplace_back(dynamic_cast<QzQntRoofSlabData*>(records[k]));
        }
        for (INT_PTR k = 0; k < ids.GetSize(); ++k) r.ids.push_back(ids[k].getId());
        return r;
    }
};

TEST_F(RoofSlabHoleTest, HoleRingsComeFirstThenTheOpeningsOfWhatCutsThrough) {
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofService);
    addHole(2.0, 1.0, 3.2, 1.9);
    // Plan y of the slab at in-plane y: y cos 35°; the boxes stand clear of the hole.
    const KvDbObjectId through = mass(prism(0.5, 1.0, 1.0, 1.5, 0.0, 10.0));
    const KvDbObjectId endsInside = mass(prismToSlabOffset(4.0, 1.0, 4.5, 1.5, 0.12));
    const KvDbObjectId window = add(new testkit::ZevaDbRoofWindow);
    roofService.cutBodies[window] = prism(1.5, 2.0, 2.0, 2.5, 0.0, 10.0);
    const KvDbObjectId empty = add(new testkit::ZevaDbRoofWindow);
    roofService.cutBodies[empty] = Volumod::Body();
    const KvDbObjectId dormer = add(new testkit::ZevaDbDormer);
    roofService.cutBodies[dormer] = prism(3.5, 2.0, 3.9, 2.4, 0.0, 10.0);

    Result r = holes({window, empty, dormer, through, endsInside});
    EXPECT_EQ(r.status, Korv::eOk);
    ASSERT_EQ(r.records.size(), 5u) << "a hole, two mass elements, a dormer, a roof window; the empty body gets none";
    EXPECT_EQ(r.ids, (std::vector<KvDbObjectId>{through, endsInside, dormer, window}))
        << "mass elements first, then dormers, then roof windows";

    const QzQntRoofSlabData& hole = *r.records[0];
    ASSERT_EQ(hole.plies.GetSize(), 2);
    const double thick[2] = {0.12, 0.06};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const QzQntRoofSlabPlyData& w = hole.plies[k];
        EXPECT_NEAR(w.thickness, thick[k], 1e-9);
        EXPECT_NEAR(w.volume, 1.08 * thick[k], 1e-6);
        EXPECT_NEAR(w.exteriorSurface, 1.08, 1e-6);
        EXPECT_NEAR(w.interiorSurface, 1.08, 1e-6);
        EXPECT_NEAR(w.surface, 1.08, 1e-6);
        EXPECT_NEAR(w.sideArea, 4.20 * thick[k], 1e-6);
        EXPECT_NEAR(w.circumference, 4.20, 1e-6);
    }
    EXPECT_NEAR(hole.volume, 0.1944, 1e-6);
    EXPECT_NEAR(hole.sideArea, 0.756, 1e-6);
    EXPECT_NEAR(hole.area, 1.08, 1e-6);
    EXPECT_NEAR(hole.circumference, 4.20, 1e-6);
    EXPECT_NEAR(hole.thickness, 0.18, 1e-9);

    const double slanted = 0.25 / std::cos(kTilt);
    const QzQntRoofSlabData& box = *r.records[1];
    ASSERT_EQ(box.plies.GetSize(), 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(box.plies[k].volume, slanted * thick[k], 1e-5);
        EXPECT_NEAR(box.plies[k].exteriorSurface, slanted, 1e-4);
        EXPECT_NEAR(box.plies[k].interiorSurface, slanted, 1e-4);
    }
    // Its top inside the upper component: that face lies on no component plane.
    const QzQntRoofSlabData& inside = *r.records[2];
    ASSERT_EQ(inside.plies.GetSize(), 2);
    EXPECT_NEAR(inside.plies[0].exteriorSurface, 0.0, 1e-9);
    EXPECT_NEAR(inside.plies[0].interiorSurface, slanted, 1e-4);
    EXPECT_NEAR(inside.plies[0].volume, slanted * 0.06, 1e-5);
    EXPECT_NEAR(inside.plies[1].exteriorSurface, slanted, 1e-4);
    // The dormer's and the roof window's cuts count every face along the normal.
    EXPECT_NEAR(r.records[3]->plies[0].exteriorSurface, 0.16 / std::cos(kTilt), 1e-4);
    EXPECT_NEAR(r.records[4]->plies[0].exteriorSurface, slanted, 1e-4);
    EXPECT_NEAR(r.records[4]->plies[1].interiorSurface, slanted, 1e-4);
}

// A vertical box 0.5 x 0.5 in plan through the slab rising at 35 degrees: each component
// loses 0.5 x 0.5 / cos 35 = 0.30519 m2 of face (the plan area over the slope), times its
// thickness 0.12 or 0.06 in volume. When the modeler refuses both tries on the first
// component, that ply keeps 0, the second is measured, and the status says the cut is missing.
TEST_F(RoofSlabHoleTest, AnOpeningTheModelerCannotIntersectIsPassedOnAsAFailure) {
    const KvDbObjectId through = mass(prism(0.5, 1.0, 1.0, 1.5, 0.0, 10.0));
    const double slanted = 0.25 / std::cos(kTilt);
    struct Case {
        int failedBooleans;
        Korv::ErrorStatus status;
        double outer, inner;
    } cases[] = {{0, Korv::eOk, slanted * 0.12, slanted * 0.06},
                 {1, Korv::eOk, slanted * 0.12, slanted * 0.06}, // the second try, a hair lower, measures it
                 {2, Korv::eModelerFailed, 0.0, slanted * 0.06}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failedBooleans);
        Volumod::testing::failNextBooleans(c.failedBooleans);
        Result r = holes({through});
        Volumod::testing::failNextBooleans(0);
        EXPECT_EQ(r.status, c.status);
        ASSERT_EQ(r.records.size(), 1u);
        ASSERT_EQ(r.records[0]->plies.GetSize(), 2);
        EXPECT_NEAR(r.records[0]->plies[0].volume, c.outer, 1e-5);
        EXPECT_NEAR(r.records[0]->plies[1].volume, c.inner, 1e-5);
    }
}

TEST_F(RoofSlabHoleTest, NothingToMeasureAndNoCurrentRoofSlab) {
    Result r = holes({});
    EXPECT_EQ(r.status, Korv::eOk);
    EXPECT_TRUE(r.records.empty());
    EXPECT_TRUE(r.ids.empty());
    QzArray<QzQuantitiesData*> records;
    QzArray<QzDbObjectId> ids;
    adapter->setObject(nullptr);
    EXPECT_EQ(adapter->getHoleQuantities(records, ids, seen(slabId)), Korv::eDataMissing);
    QelDbRoof* roof = openRead<QelDbRoof>(addRoof(false));
    adapter->setObject(roof);
    EXPECT_EQ(adapter->getHoleQuantities(records, ids, seen(slabId)), Korv::eDataMissing);
    adapter->setObject(nullptr);
    roof->close();
    EXPECT_EQ(records.GetSize(), 0);
}

TEST_F(RoofSlabHoleTest, EveryComponentOfALargeStyleIsMeasured) {
    // 25 components of 0.01: more than a fixed table of 20 would hold.
    slabId = addRoofSlab(addStyle(std::vector<double>(25, 0.01), L"Lagen"), 0.0, 5.4, kTilt);
    addHole(2.0, 1.0, 3.2, 1.9);
    Result r = holes({});
    ASSERT_EQ(r.records.size(), 1u);
    ASSERT_EQ(r.records[0]->plies.GetSize(), 25);
    for (INT_PTR k = 0; k < 25; ++k) EXPECT_NEAR(r.records[0]->plies[k].volume, 1.08 * 0.01, 1e-6) << k;
    EXPECT_NEAR(r.records[0]->volume, 1.08 * 0.25, 1e-6);
}

TEST_F(RoofSlabHoleTest, TheDrawingIsLeftAsItWasAlsoWhenABodyQueryThrows) {
    addHole(2.0, 1.0, 3.2, 1.9);
    addHole(0.5, 2.5, 1.5, 3.5);
    qelarch::setDrawingSwitch(db.get(), false);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    Result r = holes({});
    EXPECT_EQ(r.status, Korv::eOk);
    EXPECT_EQ(r.records.size(), 2u);
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    EXPECT_FALSE(qelarch::isDrawingSwitchOn(db.get())) << "switched on for the holes and back off";
    // The second hole's copy throws in its body query (the slab's own query is the first):
    // that hole gets a record of zeros, which the status passes on as a failure (the take-off
    // names the slab's area and volume), the switch is off again and nothing changed.
    qelarch::testing::failNthBodyQuery(3);
    r = holes({});
    qelarch::testing::failNthBodyQuery(0);
    EXPECT_EQ(r.status, Korv::eModelerFailed);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_NEAR(r.records[0]->volume, 1.08 * 0.18, 1e-6);
    EXPECT_EQ(r.records[1]->volume, 0.0);
    EXPECT_EQ(r.records[1]->plies.GetSize(), 0);
    EXPECT_FALSE(qelarch::isDrawingSwitchOn(db.get()));
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    qelarch::setDrawingSwitch(db.get(), true);
}

} // namespace

// The freeform adapter: the solid record of mass elements and groups, a mass element
// against the components of a wall, and break-through records through the refurbishment
// service.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AdapterTestUtil.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace {

struct FreeformTest : AdapterTest {
    ZevaIfFreeform* adapter = ZevaIfFreeform::instance();
    void TearDown() override {
        adapter->setObject(nullptr);
        AdapterTest::TearDown();
    }
    KvDbObjectId box(double w, double d, double h, const KvGePoint3d& at = KvGePoint3d(0, 0, 0)) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(w, d, h), Korv::eOk);
        EXPECT_EQ(e->setEcs(KvGeMatrix3d::translation(at.asVector())), Korv::eOk);
        return add(e);
    }
    template <class Measure>
    std::unique_ptr<QzQuantitiesData> measure(KvDbObjectId id, Measure call) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        adapter->setObject(o);
        QzQuantitiesData* rec = nullptr;
        call(rec);
        adapter->setObject(nullptr);
        o->close();
        return std::unique_ptr<QzQuantitiesData>(rec);
    }
    std::unique_ptr<QzQuantitiesData> solid(KvDbObjectId id, unsigned long long flags) {
        return measure(id, [&](QzQuantitiesData*& rec) {
            EXPECT_EQ(adapter->getQuantities(flags, 0, rec, false, false, QzArray<uint16_t>()), Korv::eOk);
        });
    }
};

TEST_F(FreeformTest, MassElementAndGroupRecords) {
    const KvDbObjectId e = box(1.50, 2.50, 3.00);
    auto rec = solid(e, 0x80000000ull | 0x40 | 0x200 | 0x80 | 0x100);
    auto* r = dynamic_cast<QzQnt3dSolidData*>(rec.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->surface, 31.50, 1e-9);
    EXPECT_NEAR(r->volume, 11.25, 1e-9);
    EXPECT_NEAR(r->length, 2.50, 1e-9);
    EXPECT_NEAR(r->width, 1.50, 1e-9);
    EXPECT_NEAR(r->height, 3.00, 1e-9);
    EXPECT_EQ(r->shape, QelMassElem::kBox);
    rec = solid(e, 0x40000000ull);
    EXPECT_EQ(dynamic_cast<QzQnt3dSolidData*>(rec.get())->surface, 0.0) << "only bits from 31 up ask for it";

    auto* g = new QelDbMassGroup;
    ASSERT_EQ(g->addMember(e, QelDbMassGroup::kAdd), Korv::eOk);
    g->setDescription(L"Anbau");
    const KvDbObjectId group = add(g);
    rec = solid(group, 0x40 | 0x80);
    r = dynamic_cast<QzQnt3dSolidData*>(rec.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape, 15);
    EXPECT_EQ(r->description, L"Anbau");
    EXPECT_NEAR(r->volume, 11.25, 1e-9);
    EXPECT_EQ(r->width, 0.0) << "a group has no sizes";

    QzQuantitiesData* none = nullptr;
    EXPECT_EQ(adapter->getQuantities(0, 0, none, false, false, QzArray<uint16_t>()), Korv::eDataMissing);
}

TEST_F(FreeformTest, MassElementAgainstTheComponentsOfAWall) {
    // Components y in [-0.2, 0], [0, 0.1], [0.1, 0.2]; the element fills the middle one only.
    const KvDbObjectId w = wall({0.2, 0.1, 0.1});
    const KvDbObjectId e = box(1.0, 0.1, 2.0, KvGePoint3d(2.0, 0.0, 0.0));
    QelDbWall* wallObj = nullptr;
    ASSERT_EQ(kvdbOpenObject(wallObj, w, KvDb::kForRead), Korv::eOk);
    auto rec = measure(e, [&](QzQuantitiesData*& out) {
        EXPECT_EQ(adapter->getMassQuantities(wallObj, adaptertest::seen(w), adaptertest::seen(e), 0x40, 0, out, false),
                  Korv::eOk);
    });
    wallObj->close();
    auto* r = dynamic_cast<QzQnt3dSolidData*>(rec.get());
    ASSERT_NE(r, nullptr);
    const QzArray<double>* lists[] = {&r->plyLengthsA, &r->plyLengths,  &r->plyLengthsB, &r->plyHeightsA,
                                      &r->plyHeights,  &r->plyHeightsB, &r->plyAreasA,   &r->plyAreas,
                                      &r->plyAreasB,   &r->plyVolumes};
    for (const QzArray<double>* list : lists) {
        ASSERT_EQ(list->GetSize(), 3);
        EXPECT_EQ((*list)[0], 0.0);
        EXPECT_EQ((*list)[2], 0.0);
    }
    EXPECT_NEAR(r->plyVolumes[1], 0.2, 1e-9);
    EXPECT_NEAR(r->plyAreasA[1], 2.0, 1e-9);
    EXPECT_NEAR(r->plyAreas[1], 2.0, 1e-9) << "equal sides: the second side's value";
    EXPECT_NEAR(r->plyLengthsB[1], 1.0, 1e-9);
    EXPECT_NEAR(r->plyHeights[1], 2.0, 1e-9);
}

TEST_F(FreeformTest, BreakThroughsInWallsAndSlabs) {
    const KvDbObjectId w = wall({0.30});
    auto* slab = new QelDbSlab;
    const KvDbObjectId s = add(slab);
    const KvDbObjectId inWall = box(0.8, 0.3, 1.2);
    const KvDbObjectId inSlab = box(0.8, 0.6, 0.25);
    const unsigned long long word = 0x2000 | 0x80 | 0x100 | 0x200000;

    // Without the refurbishment module: 2 and no record.
    auto rec = measure(inWall, [&](QzQuantitiesData*& out) {
        EXPECT_EQ(adapter->getBreakThroughQuantities(word, 0, out), Korv::eNotApplicable);
    });
    EXPECT_EQ(rec, nullptr);

    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    refurbish.breakThroughs = {inWall, inSlab};
    refurbish.breakThroughData[inWall] = {w, 0, L"Mauerwerk", 0.96};
    refurbish.breakThroughData[inSlab] = {s, -1, L"", 0.48};
    struct Case {
        KvDbObjectId id;
        double height, thickness, area;
    };
    for (const Case& c : {Case{inWall, 1.2, 0.3, 0.96}, Case{inSlab, 0.6, 0.25, 0.48}}) {
        rec = measure(c.id, [&](QzQuantitiesData*& out) {
            EXPECT_EQ(adapter->getBreakThroughQuantities(word, 0, out), Korv::eOk);
        });
        auto* r = dynamic_cast<QzQntBreakThroughData*>(rec.get());
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->height, c.height, 1e-9);
        EXPECT_NEAR(r->thickness, c.thickness, 1e-9);
        EXPECT_NEAR(r->width, 0.8, 1e-9);
        EXPECT_NEAR(r->area, c.area, 1e-9);
    }

    QzQntBreakThroughData a, b;
    a.area = 1.0;
    b.area = 1.0 + 5e-7;
    const QzQuantitiesData* pb = &b;
    EXPECT_TRUE(a.isEqual(pb));
    b.area = 1.0 + 2e-6;
    EXPECT_FALSE(a.isEqual(pb));
}

// Opens the roof measurement to the tests.
struct FreeformProbe : ZevaIfFreeform {
    using ZevaIfFreeform::getAngles;
    using ZevaIfFreeform::getExteriorFaces;
    using ZevaIfFreeform::getInteriorFaces;
    using ZevaIfFreeform::getThickness;
};

TEST_F(FreeformTest, CompositeRoofFacesThicknessAndAngles) {
    FreeformProbe probe;
    const Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 3, 0.4));
    QzArray<Volumod::Face*> exterior, interior;
    ASSERT_EQ(probe.getExteriorFaces(box, exterior), Korv::eOk);
    ASSERT_EQ(exterior.GetSize(), 1);
    EXPECT_NEAR(exterior[0]->plane().normal().z, 1.0, 1e-12) << "the top, as the only upward face";
    ASSERT_EQ(probe.getInteriorFaces(box.faceList(), exterior, interior), Korv::eOk);
    ASSERT_EQ(interior.GetSize(), 1);
    EXPECT_NEAR(interior[0]->plane().normal().z, -1.0, 1e-12) << "the bottom";
    double thickness = 0.0;
    ASSERT_EQ(probe.getThickness(exterior, interior, thickness, false), Korv::eOk);
    EXPECT_NEAR(thickness, 0.4, 1e-9);
    EXPECT_EQ(probe.getInteriorFaces(box.faceList(), QzArray<Volumod::Face*>(), interior), Korv::eBadInput);

    // Slopes of 30, 30 and 45 degrees, in face order: (30, 45).
    auto slopes = [](double degrees, double shift) {
        const double t = std::tan(degrees * M_PI / 180.0);
        const Volumod::Point3d gable[3] = {{shift, 0, 0}, {shift + 2, 0, 0}, {shift + 1, 0, t}};
        return Volumod::Body::extrusion(gable, nullptr, 3, Volumod::Vector3d(0, 2, 0));
    };
    const Volumod::Body a = slopes(30, 0), b = slopes(45, 5);
    QzArray<Volumod::Face*> sloped;
    for (const Volumod::Body* body : {&a, &b})
        for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next())
            if (f->plane().normal().z > 1e-6 && f->plane().normal().z < 1 - 1e-6) sloped.Add(f);
    ASSERT_EQ(sloped.GetSize(), 4);
    QzArray<double> angles;
    ASSERT_EQ(probe.getAngles(sloped, angles), Korv::eOk);
    ASSERT_EQ(angles.GetSize(), 2);
    EXPECT_NEAR(angles[0], 30.0, 1e-9);
    EXPECT_NEAR(angles[1], 45.0, 1e-9);
}

TEST_F(FreeformTest, CompositeRoofRecordTakesTheServicesThickness) {
    const KvDbObjectId roof = box(4.0, 3.0, 0.4, KvGePoint3d(0, 0, 2.5));
    qnttest::markCompositeRoof(roof);
    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &service);
    service.roofThickness[roof] = 0.35;
    const unsigned long long word = 0x80000000ull | 0x400000 | 0x200000 | 0x100 | 0x40;
    auto rec = solid(roof, word);
    auto* r = dynamic_cast<QzQntRoofData*>(rec.get());
    ASSERT_NE(r, nullptr) << "a composite roof gets the roof record";
    EXPECT_EQ(r->shape, 6);
    EXPECT_NEAR(r->thickness, 0.35, 1e-9);
    EXPECT_NEAR(r->exteriorSurface, 12.0, 1e-9);
    EXPECT_NEAR(r->interiorSurface, 12.0, 1e-9);
    EXPECT_NEAR(r->ridgeHeight, 2.9, 2e-5); // the bounding interval carries ten modeler epsilons
    EXPECT_NEAR(r->volume, 4.8, 1e-9);

    // Measured against a wall the roof record takes no wall lists: 34, nothing written.
    const KvDbObjectId w = wall({0.3});
    QelDbWall* wallObj = nullptr;
    ASSERT_EQ(kvdbOpenObject(wallObj, w, KvDb::kForRead), Korv::eOk);
    auto mass = measure(roof, [&](QzQuantitiesData*& out) {
        EXPECT_EQ(
            adapter->getMassQuantities(wallObj, adaptertest::seen(w), adaptertest::seen(roof), word, 0, out, false),
            Korv::eNotInDatabase);
    });
    wallObj->close();
    EXPECT_NE(dynamic_cast<QzQntRoofData*>(mass.get()), nullptr);
}

TEST_F(FreeformTest, ACompositeRoofInSiteCoordinatesLosesWhatItsDormerCutsAtTheOrigin) {
    // A roof plate over x0 .. x0 + 16, y0 .. y0 + 8 rising north at 22 degrees from its eave at
    // 2.63, 0.2 thick (cos 22 = 0.927184, tan 22 = 0.404026, vertically t / cos = 0.215707): top
    // and underside 128 / cos 22 = 138.052447 each, volume 0.2 x 138.052447 = 27.610489.
    // A gable dormer's cut: the prism over x0 + 4.88 .. x0 + 7.12 (2.24 wide) from its front
    // y0 + 0.1 northwards, up to 3.81 over its sides and 4.93 over its middle (45 degrees). A roof
    // plane of height b at the eave meets the prism's top H(u) = 4.93 - |u| (u from the middle)
    // at (H(u) - b) / tan 22 from the eave, so it loses in plan
    //   (integral of (4.93 - |u| - b) du over |u| <= 1.12) / tan 22 - 2.24 x 0.1
    //   = (2.24 (4.93 - b) - 1.2544) / tan 22 - 0.224,
    // on the face that / cos 22: the top (b 2.845707) 8.873081, the underside (b 2.63)
    // 10.162923, and, linear between them, 0.2 x (8.873081 + 10.162923) / 2 = 1.903600 of the
    // volume: exterior 129.179366, interior 127.889524, volume 25.706889 wherever the roof stands.
    // (Cut in site coordinates, the underside at (500,000, 3,000,000) came out 134.709605.)
    const double c = std::cos(22.0 * M_PI / 180.0), t = std::tan(22.0 * M_PI / 180.0), v = 0.2 / c;
    const double rise = 8.0 * t;
    const Volumod::Point3d plate[] = {
        {0, 0, 2.63},     {16, 0, 2.63},     {16, 8, 2.63 + rise},     {0, 8, 2.63 + rise},
        {0, 0, 2.63 + v}, {16, 0, 2.63 + v}, {16, 8, 2.63 + rise + v}, {0, 8, 2.63 + rise + v}};
    // The cut ends on the roof's underside, as a dormer's does.
    const double front = 2.63 + 0.1 * t, side = (3.81 - 2.63) / t, ridge = (4.93 - 2.63) / t;
    const Volumod::Point3d prism[] = {{4.88, 0.1, front}, {7.12, 0.1, front}, {7.12, 0.1, 3.81},  {6.0, 0.1, 4.93},
                                      {4.88, 0.1, 3.81},  {4.88, side, 3.81}, {7.12, side, 3.81}, {6.0, ridge, 4.93}};
    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &service);
    const unsigned long long word = 0x80000000ull | 0x400000 | 0x40;
    for (const KvGePoint3d& at : {KvGePoint3d(0, 0, 0), KvGePoint3d(500000, 800000, 0), KvGePoint3d(500000, 3000000, 0),
                                  KvGePoint3d(3500000, 5800000, 0)}) {
        // Placed as the join places a composite roof: its body about its location.
        auto* element = new QelDbMassElem;
        ASSERT_EQ(element->setLocation(at), Korv::eOk);
        ASSERT_EQ(element->setBody(Volumod::Body::convexHull(plate, 8)), Korv::eOk);
        const KvDbObjectId roof = add(element);
        qnttest::markCompositeRoof(roof);
        const KvDbObjectId dormer = box(0.1, 0.1, 0.1, KvGePoint3d(at.x + 40, at.y, 0));
        Volumod::Body cut = Volumod::Body::convexHull(prism, 8);
        cut.translate(Volumod::Vector3d(at.x, at.y, 0));
        service.dormersOfRoof[roof] = {dormer};
        service.cutBodies[dormer] = cut;
        auto rec = solid(roof, word);
        auto* r = dynamic_cast<QzQntRoofData*>(rec.get());
        ASSERT_NE(r, nullptr) << at.x;
        EXPECT_NEAR(r->exteriorSurface, 129.179366, 1e-6) << at.x << ", " << at.y;
        EXPECT_NEAR(r->interiorSurface, 127.889524, 1e-6) << at.x << ", " << at.y;
        EXPECT_NEAR(r->volume, 25.706889, 1e-6) << at.x << ", " << at.y;
    }
}

TEST_F(FreeformTest, TheRoofOverARoomUnderACompositeRoofIsTheSameWhereverTheyStand) {
    // The roof plate of the test above (16 x 8 from x0, y0, rising north at 22 degrees, its
    // underside at 2.63 over the eave, tan 22 = 0.404026) over a room x0 + 2 .. x0 + 10, y0 + 1
    // .. y0 + 6 on the floor at 0, measured on the underside the room sees:
    //   - the roof over the room: 8 x 5 / cos 22 = 43.141390;
    //   - the part of it above a plane at 4.0 (as a slab plane is given, here kept upwards): the
    //     underside reaches 4.0 at y0 + (4.0 - 2.63) / tan 22 = y0 + 3.390869, so 8 x (6 -
    //     3.390869) / cos 22 = 22.512308 (the top, which reaches 4.0 further south, gave 27.118888);
    //   - below a ceiling at 2.0 nothing of the roof: 0.
    // All of it turned -20 degrees about the roof's location, as the hip house stands; a turn
    // keeps every figure. (In site coordinates the prism and the plane left the whole roof.)
    const double c = std::cos(22.0 * M_PI / 180.0), t = std::tan(22.0 * M_PI / 180.0), v = 0.2 / c;
    const double rise = 8.0 * t;
    const Volumod::Point3d plate[] = {
        {0, 0, 2.63},     {16, 0, 2.63},     {16, 8, 2.63 + rise},     {0, 8, 2.63 + rise},
        {0, 0, 2.63 + v}, {16, 0, 2.63 + v}, {16, 8, 2.63 + rise + v}, {0, 8, 2.63 + rise + v}};
    // The garage's lean-to beside it (x0 + 20 .. x0 + 26, y0 .. y0 + 4, 0.2 thick, falling south
    // at 30 degrees), joined with it into one body of two pieces; it lies outside the room.
    const double g = std::tan(30.0 * M_PI / 180.0) * 4.0, w = 0.2 / std::cos(30.0 * M_PI / 180.0);
    const Volumod::Point3d lean[] = {{20, 0, 2.5},     {26, 0, 2.5},     {26, 4, 2.5 + g},     {20, 4, 2.5 + g},
                                     {20, 0, 2.5 + w}, {26, 0, 2.5 + w}, {26, 4, 2.5 + g + w}, {20, 4, 2.5 + g + w}};
    const double turn = -20.0 * M_PI / 180.0, ct = std::cos(turn), st = std::sin(turn);
    // The join leaves its body in site coordinates, its element at the origin.
    auto turned = [&](const Volumod::Point3d* p, const KvGePoint3d& at) {
        std::vector<Volumod::Point3d> q;
        for (int k = 0; k < 8; ++k)
            q.emplace_back(at.x + p[k].x * ct - p[k].y * st, at.y + p[k].x * st + p[k].y * ct, p[k].z);
        return Volumod::Body::convexHull(q.data(), 8);
    };
    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &service);
    QzArray<Volumod::Plane> none, aboveFour, belowTwo;
    aboveFour.Add(Volumod::Plane(Volumod::Point3d(0, 0, 4.0), Volumod::Vector3d(0, 0, -1)));
    belowTwo.Add(Volumod::Plane(Volumod::Point3d(0, 0, 2.0), Volumod::Vector3d(0, 0, 1)));
    const struct {
        const QzArray<Volumod::Plane>* planes;
        double area;
    } cases[] = {{&none, 43.141390}, {&aboveFour, 22.512308}, {&belowTwo, 0.0}};
    for (const KvGePoint3d& at : {KvGePoint3d(0, 0, 0), KvGePoint3d(3500000, 5800000, 0),
                                  KvGePoint3d(1000000, 5400000, 0), KvGePoint3d(-2000000.5, 600000.25, 0)}) {
        auto* element = new QelDbMassElem;
        ASSERT_EQ(element->setBody(turned(plate, at) + turned(lean, at)), Korv::eOk);
        const KvDbObjectId roof = add(element);
        qnttest::markCompositeRoof(roof);
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& q : {KvGePoint2d(2, 1), KvGePoint2d(10, 1), KvGePoint2d(10, 6), KvGePoint2d(2, 6)})
            corners.append(KvGePoint2d(at.x + q.x * ct - q.y * st, at.y + q.x * st + q.y * ct));
        QelGeProfile room;
        ASSERT_EQ(room.appendRing(new QelGeRing(corners)), Korv::eOk);
        for (const auto& k : cases) {
            double area = -1.0;
            measure(roof, [&](QzQuantitiesData*&) {
                EXPECT_EQ(adapter->calcCompositeRoofRoomArea(room, 0.0, *k.planes, area, KvGeMatrix3d()), Korv::eOk);
            });
            EXPECT_NEAR(area, k.area, 1e-6) << at.x << ", " << at.y << ", planes " << k.planes->GetSize();
        }
    }
}

TEST_F(FreeformTest, BreakThroughStyleNamesNameWhatTheyPassThrough) {
    const KvDbObjectId w = wall({0.175, 0.125});
    auto* roofSlab = new QelDbRoofSlab;
    ASSERT_EQ(roofSlab->setSlabComponents({{L"Sparren", 0.2, 1, L""}, {L"Latten", 0.04, 2, L""}}), Korv::eOk);
    const KvDbObjectId rs = add(roofSlab);
    setStyle<QelDbRoofSlab>(rs, style<QelDbRoofSlabStyle>(L"Steildach", [](QelDbRoofSlabStyle&) {}));
    const KvDbObjectId roof = add(new QelDbRoof);
    const KvDbObjectId host = box(2.0, 2.0, 2.0);
    setStyle<QelDbMassElem>(host, style<QelDbMassElemStyle>(L"Block", [](QelDbMassElemStyle&) {}));
    const KvDbObjectId cut = box(0.8, 0.3, 1.2);

    auto nameOf = [&]() {
        QelDbMassElem* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, cut, KvDb::kForRead), Korv::eOk);
        QelRmCString name = L"old";
        EXPECT_EQ(adapter->getStyleName(e, name), Korv::eOk);
        e->close();
        return std::wstring(static_cast<const wchar_t*>(name));
    };
    EXPECT_EQ(nameOf(), L"") << "without the refurbishment module a break-through has no name";

    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    refurbish.breakThroughs = {cut};
    struct Case {
        testkit::RefurbishDouble::BreakThrough data;
        const wchar_t* name;
    } cases[] = {
        {{w, 0, L"Mauerwerk", 0.0}, L"Wand (Mauerwerk)"},
        {{w, 1, L"", 0.0}, L"Wand (Schicht2)"},
        {{rs, 1, L"", 0.0}, L"Steildach (Latten)"},
        {{rs, -1, L"", 0.0}, L"Steildach"},
        {{roof, -1, L"", 0.0}, nullptr}, // the roof text and its kind's, in the module's language
        {{host, 0, L"", 0.0}, L"Block"},
    };
    for (const Case& c : cases) {
        refurbish.breakThroughData[cut] = c.data;
        const std::wstring name = nameOf();
        if (c.name != nullptr) EXPECT_EQ(name, c.name);
        else EXPECT_TRUE(name == L"Roof_Other" || name == L"Dach_Sonstiges") << name;
    }
    // A roof gabled at both ends is named by its form; one hipped at the east end and gabled at
    // the west names no form of the list, as its quantity record does not.
    const double slope = 30 * M_PI / 180;
    for (const bool hippedEast : {false, true}) {
        SCOPED_TRACE(hippedEast ? "hipped east, gabled west" : "gabled at both ends");
        auto* made = new QelDbRoof;
        ASSERT_EQ(made->set({{0, 0}, {12, 0}, {12, 7}, {0, 7}},
                            {{slope, false}, {hippedEast ? slope : 0.0, !hippedEast}, {slope, false}, {0.0, true}},
                            0.0),
                  Korv::eOk);
        refurbish.breakThroughData[cut] = {add(made), -1, L"", 0.0};
        const std::wstring name = nameOf();
        EXPECT_EQ(name == L"Roof_Other" || name == L"Dach_Sonstiges", hippedEast) << name;
    }
}

// The adapter lives as long as the module, the refurbishment service only as long as its
// own module: a name is asked of the service attached at that moment.
TEST_F(FreeformTest, BreakThroughNamesComeFromTheServiceAttachedNow) {
    const KvDbObjectId w = wall({0.175, 0.125});
    const KvDbObjectId cut = box(0.8, 0.3, 1.2);
    auto nameOf = [&]() {
        QelDbMassElem* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, cut, KvDb::kForRead), Korv::eOk);
        QelRmCString name;
        EXPECT_EQ(adapter->getStyleName(e, name), Korv::eOk);
        e->close();
        return std::wstring(static_cast<const wchar_t*>(name));
    };
    testkit::RefurbishDouble first, second;
    first.breakThroughs = second.breakThroughs = {cut};
    first.breakThroughData[cut] = {w, 0, L"Mauerwerk", 0.0};
    second.breakThroughData[cut] = {w, 1, L"", 0.0};
    {
        testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &first);
        EXPECT_EQ(nameOf(), L"Wand (Mauerwerk)");
    }
    EXPECT_EQ(nameOf(), L"") << "the first service is gone";
    {
        testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &second);
        EXPECT_EQ(nameOf(), L"Wand (Schicht2)");
    }
}

TEST_F(FreeformTest, CompositeRoofAreaAboveARoomAndTheGableTest) {
    // A flat roof body 4 x 3, 0.4 thick at 2.5; the room below takes x 0..2.
    const KvDbObjectId roof = box(4.0, 3.0, 0.4, KvGePoint3d(0, 0, 2.5));
    qnttest::markCompositeRoof(roof);
    const KvDbObjectId plain = box(1.0, 1.0, 1.0);
    auto room = [](double x0, double x1) {
        QelGeProfile p;
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& q : {KvGePoint2d(x0, 0), KvGePoint2d(x1, 0), KvGePoint2d(x1, 3), KvGePoint2d(x0, 3)})
            pts.append(q);
        EXPECT_EQ(p.appendRing(new QelGeRing(pts)), Korv::eOk);
        return p;
    };
    double area = -1.0;
    QzArray<Volumod::Plane> noPlanes;
    EXPECT_EQ(adapter->calcCompositeRoofRoomArea(room(0, 2), 0.0, noPlanes, area, KvGeMatrix3d()), Korv::eNothingThere);
    auto areaOf = [&](KvDbObjectId id, const QelGeProfile& outline, const QzArray<Volumod::Plane>& planes,
                      const KvGeMatrix3d& m, Korv::ErrorStatus expected) {
        measure(id, [&](QzQuantitiesData*&) {
            EXPECT_EQ(adapter->calcCompositeRoofRoomArea(outline, 0.0, planes, area, m), expected);
        });
        return area;
    };
    EXPECT_EQ(areaOf(roof, room(0, 2), noPlanes, KvGeMatrix3d(), Korv::eNotInDatabase), 0.0)
        << "the strict roof test needs the roof service";

    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &service);
    EXPECT_EQ(areaOf(plain, room(0, 2), noPlanes, KvGeMatrix3d(), Korv::eNotInDatabase), 0.0);
    EXPECT_NEAR(areaOf(roof, room(0, 2), noPlanes, KvGeMatrix3d(), Korv::eOk), 6.0, 1e-9);
    EXPECT_NEAR(areaOf(roof, room(10, 12), noPlanes, KvGeMatrix3d(), Korv::eOk), 0.0, 1e-12) << "outside the roof";
    QzArray<Volumod::Plane> cutAtOne;
    cutAtOne.Add(Volumod::Plane(Volumod::Point3d(1, 0, 0), Volumod::Vector3d(1, 0, 0)));
    EXPECT_NEAR(areaOf(roof, room(0, 2), cutAtOne, KvGeMatrix3d(), Korv::eOk), 3.0, 1e-9);
    EXPECT_NEAR(areaOf(roof, room(0, 2), noPlanes, KvGeMatrix3d::translation(KvGeVector3d(1, 0, 0)), Korv::eOk), 3.0,
                1e-9)
        << "the roof moved with its reference";
    // A roof window pocket 1 x 1 from the top down to 2.7 (its floor looks up but is a cut face)
    // stops 0.2 above the underside the room sees: 6.0 still. Through the roof, down to 2.4, it
    // opens the underside too: 6.0 - 1.0 = 5.0.
    const KvDbObjectId window = box(0.1, 0.1, 0.1, KvGePoint3d(20, 0, 0));
    service.windowsOfRoof[roof] = {window};
    service.cutBodies[window] = Volumod::Body::box(Volumod::Point3d(0.5, 1, 2.7), Volumod::Vector3d(1, 1, 1));
    EXPECT_NEAR(areaOf(roof, room(0, 2), noPlanes, KvGeMatrix3d(), Korv::eOk), 6.0, 1e-9);
    service.cutBodies[window] = Volumod::Body::box(Volumod::Point3d(0.5, 1, 2.4), Volumod::Vector3d(1, 1, 1));
    EXPECT_NEAR(areaOf(roof, room(0, 2), noPlanes, KvGeMatrix3d(), Korv::eOk), 5.0, 1e-9);

    // The gable test: 46 for another class, 3 for a mass element that is no composite roof.
    bool gable = false;
    adapter->setObject(nullptr);
    QelDbWall notAnElement;
    adapter->setObject(&notAnElement);
    EXPECT_EQ(adapter->isGableRoof(gable), Korv::eWrongClass);
    adapter->setObject(nullptr);
    measure(plain, [&](QzQuantitiesData*&) { EXPECT_EQ(adapter->isGableRoof(gable), Korv::eBadInput); });
    // A body whose walls stand upright has no part of its section inside just above it.
    const KvDbObjectId tall = box(4.0, 3.0, 2.0);
    qnttest::markCompositeRoof(tall);
    measure(tall, [&](QzQuantitiesData*&) { EXPECT_EQ(adapter->isGableRoof(gable), Korv::eOk); });
    EXPECT_TRUE(gable);
    // A body that widens upwards: every side of the section still lies inside just above it.
    const Volumod::Point3d corners[] = {{0, 0, 0},       {2, 0, 0},      {2, 2, 0},     {0, 2, 0},
                                        {-0.5, -0.5, 2}, {2.5, -0.5, 2}, {2.5, 2.5, 2}, {-0.5, 2.5, 2}};
    auto* widening = new QelDbMassElem;
    ASSERT_EQ(widening->setBody(Volumod::Body::convexHull(corners, 8)), Korv::eOk);
    const KvDbObjectId wide = add(widening);
    qnttest::markCompositeRoof(wide);
    measure(wide, [&](QzQuantitiesData*&) { EXPECT_EQ(adapter->isGableRoof(gable), Korv::eOk); });
    EXPECT_FALSE(gable);
}

TEST_F(FreeformTest, BreakThroughInACurvedWallMeasuresAlongTheArc) {
    // A quarter-circle wall about the origin, radius 4.15, 0.3 thick; the hole through it
    // spans 20 degrees between the radii 4.0 and 4.3.
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(4.15, 0, 0), KvGePoint3d(0, 4.15, 0), 0.30, 2.75, std::tan(M_PI / 8.0)), Korv::eOk);
    const KvDbObjectId wallId = add(w);
    const double a = 20.0 * M_PI / 180.0;
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    pts.append(KvGePoint2d(4.0, 0));
    bulges.append(0.0);
    pts.append(KvGePoint2d(4.3, 0));
    bulges.append(std::tan(a / 4.0));
    pts.append(KvGePoint2d(4.3 * std::cos(a), 4.3 * std::sin(a)));
    bulges.append(0.0);
    pts.append(KvGePoint2d(4.0 * std::cos(a), 4.0 * std::sin(a)));
    bulges.append(-std::tan(a / 4.0));
    QelGeProfile sector;
    ASSERT_EQ(sector.appendRing(new QelGeRing(pts, bulges)), Korv::eOk);
    auto* e = new QelDbMassElem;
    ASSERT_EQ(e->setExtrusion(sector, 1.2), Korv::eOk);
    const KvDbObjectId hole = add(e);

    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    refurbish.breakThroughs = {hole};
    refurbish.breakThroughData[hole] = {wallId, 0, L"", 0.0};
    struct Case {
        unsigned long long word;
        bool width, thickness;
    } cases[] = {{0x80 | 0x200000, true, true}, {0x200000, false, true}, {0x80, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        auto rec = measure(hole, [&](QzQuantitiesData*& out) {
            EXPECT_EQ(adapter->getBreakThroughQuantities(c.word, 0, out), Korv::eOk);
        });
        auto* r = dynamic_cast<QzQntBreakThroughData*>(rec.get());
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->thickness, c.thickness ? 0.3 : 0.0, 1e-9) << "the radial depth, not the element's";
        // The outer faces' length: the outer arc as the body's chords (longer than the inner).
        if (c.width) {
            EXPECT_NEAR(r->width, 4.3 * a, 0.01);
        } else {
            EXPECT_EQ(r->width, 0.0);
        }
    }
}

TEST_F(FreeformTest, FaceLengthCountsTheLowestEdgesAndCanDrawThem) {
    const Volumod::Body b = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 1, 1));
    KvArray<Volumod::Face*> sides;
    for (Volumod::Face* f = b.faceList(); f != nullptr; f = f->next())
        if (std::fabs(f->plane().normal().z) < 1e-9) sides.append(f);
    ASSERT_EQ(sides.length(), 4);
    double length = -1.0;
    adapter->getLength(KvArray<Volumod::Face*>(), length, true);
    EXPECT_EQ(length, 0.0);
    auto lines = [&]() {
        int n = 0;
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray ids = ms->entityIds();
        for (int i = 0; i < ids.length(); ++i) {
            const KvDbObjectId id = ids[i];
            KvDbLine* line = nullptr;
            if (kvdbOpenObject(line, id, KvDb::kForRead) != Korv::eOk) continue;
            n += line->colorIndex() == 12 ? 1 : 0;
            line->close();
        }
        ms->close();
        return n;
    };
    adapter->getLength(sides, length, false);
    EXPECT_NEAR(length, 6.0, 1e-9) << "the bottom edges of the four sides";
    EXPECT_EQ(lines(), 0);
    adapter->getLength(sides, length, true);
    EXPECT_NEAR(length, 6.0, 1e-9);
    EXPECT_EQ(lines(), 4) << "one line per counted edge";
    KvGePlane plane;
    EXPECT_EQ(adapter->getPlane(nullptr, plane), Korv::eBadInput);
    ASSERT_EQ(adapter->getPlane(sides[0], plane), Korv::eOk);
    EXPECT_NEAR(plane.pointOnPlane().z, 0.5, 1e-9) << "through the middle of the face";
}

} // namespace

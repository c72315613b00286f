// Outline rings of slabs and roof slabs: their numbers (kept through removal, copies and
// filing), ring removal under the drawing's switch, copies outside any drawing that answer
// the body queries, and the component offsets and thicknesses of slab styles.
#include <gtest/gtest.h>

#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbWall.h"
#include "kvge/KvGeMatrix3d.h"
#include <cmath>
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"
#include "QelArchTestSupport.h"

namespace {

using qelarchtest::append;
using qelarchtest::rectRing;

std::vector<int> numbers(const QelDbSlab& slab) {
    std::vector<int> out;
    for (int i = 0; i < slab.outline().numRings(); ++i) out.push_back(slab.ringNumber(i));
    return out;
}

double volumeOf(KvArray<Volumod::Body*>& bodies) {
    double v = 0;
    for (int i = 0; i < bodies.length(); ++i) {
        if (bodies[i] != nullptr) v += bodies[i]->volume();
        delete bodies[i];
    }
    bodies.setLogicalLength(0);
    return v;
}

} // namespace

TEST(QelSlabRings, NumbersFollowTheOrderOfAddingAndSurviveRemovalCopiesAndFiling) {
    testkit::TempDir dir;
    KvDbHandle handle;
    {
        KvDbDatabase db(true, true);
        auto* slab = new QelDbSlab;
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(rectRing(0, 0, 10, 8)), Korv::eOk);
        ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
        // Holes given counter-clockwise are made clockwise.
        ASSERT_EQ(slab->addHoleRing(*std::unique_ptr<QelGeRing>(rectRing(1, 1, 2, 2))), Korv::eOk);
        ASSERT_EQ(slab->addHoleRing(*std::unique_ptr<QelGeRing>(rectRing(3, 1, 4, 2, true))), Korv::eOk);
        ASSERT_EQ(slab->addHoleRing(*std::unique_ptr<QelGeRing>(rectRing(5, 1, 6, 2))), Korv::eOk);
        EXPECT_TRUE(slab->outline().ringAt(1)->isClockwise());
        EXPECT_EQ(numbers(*slab), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(slab->ringNumber(4), -1);
        EXPECT_EQ(slab->addHoleRing(QelGeRing()), Korv::eBadInput);
        const KvDbObjectId id = append(db, slab);
        handle = id.handle();

        ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForRead), Korv::eOk);
        std::unique_ptr<QelDbSlab> copy(slab->copyNotInDrawing());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->database(), nullptr);
        // Removing rings from the copy: the others keep their numbers, the original is untouched.
        EXPECT_EQ(copy->removeRing(0), Korv::eBadInput) << "the outline stays";
        EXPECT_EQ(copy->removeRing(4), Korv::eInvalidIndex);
        // The copy follows its original's drawing: while that drawing's switch is off, no ring goes.
        qelarch::setDrawingSwitch(&db, false);
        EXPECT_EQ(copy->removeRing(1), Korv::eNotApplicable);
        qelarch::setDrawingSwitch(&db, true);
        ASSERT_EQ(copy->removeRing(3), Korv::eOk);
        ASSERT_EQ(copy->removeRing(1), Korv::eOk);
        ASSERT_EQ(copy->updateGeometry(), Korv::eOk);
        EXPECT_EQ(numbers(*copy), (std::vector<int>{0, 2}));
        EXPECT_EQ(numbers(*slab), (std::vector<int>{0, 1, 2, 3}));
        // The copy answers the four-switch body query with only its one hole cut.
        KvArray<Volumod::Body*> bodies;
        ASSERT_EQ(copy->getComponentBodies(bodies, true, true, true, true), Korv::eOk);
        EXPECT_NEAR(volumeOf(bodies), (80 - 1) * 0.2, 1e-9);
        ASSERT_EQ(slab->getComponentBodies(bodies, true, true, true, true), Korv::eOk);
        EXPECT_NEAR(volumeOf(bodies), (80 - 3) * 0.2, 1e-9);
        // A hole added after a removal is numbered above the highest number left.
        ASSERT_EQ(copy->addHoleRing(*std::unique_ptr<QelGeRing>(rectRing(7, 1, 8, 2))), Korv::eOk);
        EXPECT_EQ(numbers(*copy), (std::vector<int>{0, 2, 3}));
        slab->close();

        // A removal in the drawing keeps the numbers through saving and reading.
        ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(slab->removeRing(2), Korv::eOk);
        slab->close();
        ASSERT_EQ(db.saveAs(dir.file("rings.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("rings.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, handle), Korv::eOk);
    QelDbSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(numbers(*slab), (std::vector<int>{0, 1, 3}));
    slab->close();
}

TEST(QelSlabRings, RoofSlabCopiesAndStyleComponentOffsets) {
    KvDbDatabase db(true, true);
    auto* rs = new QelDbRoofSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 5.4, 3.6)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(rectRing(1, 1, 2.2, 1.9, true)), Korv::eOk);
    ASSERT_EQ(rs->setOutline(outline), Korv::eOk);
    ASSERT_EQ(rs->setSlabComponents({{L"Sparren", 0.12}, {L"Schalung", 0.06}}), Korv::eOk);
    const KvDbObjectId id = append(db, rs);
    ASSERT_EQ(kvdbOpenObject(rs, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(rs->ringNumber(1), 1);
    std::unique_ptr<QelDbRoofSlab> copy(rs->copyNotInDrawing());
    rs->close();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->removeRing(1), Korv::eOk);
    KvArray<Volumod::Body*> bodies;
    ASSERT_EQ(copy->getComponentBodies(bodies, true, true, true, true), Korv::eOk);
    ASSERT_EQ(bodies.length(), 2);
    EXPECT_NEAR(volumeOf(bodies), 5.4 * 3.6 * 0.18, 1e-9);

    // Styles: components layered from the top, each offset measured from the location up to
    // its underside; a style without components stands for one layer of the base thickness.
    QelDbRoofSlabStyle style;
    ASSERT_EQ(style.setSlabComponents({{L"Sparren", 0.12}, {L"Schalung", 0.06}, {L"Lattung", 0.02}}), Korv::eOk);
    EXPECT_EQ(style.numComponentsFor(0.3), 3);
    EXPECT_NEAR(style.componentOffsetFromLocation(0, 0.3), 0.08, 1e-12);
    EXPECT_NEAR(style.componentOffsetFromLocation(1, 0.3), 0.02, 1e-12);
    EXPECT_NEAR(style.componentOffsetFromLocation(2, 0.3), 0.0, 1e-12);
    EXPECT_EQ(style.componentOffsetFromLocation(3, 0.3), -1.0);
    EXPECT_NEAR(style.componentThickness(1, 0.3), 0.06, 1e-12);
    QelDbSlabStyle plain;
    EXPECT_EQ(plain.numComponentsFor(0.25), 1);
    EXPECT_NEAR(plain.componentThickness(0, 0.25), 0.25, 1e-12);
    EXPECT_NEAR(plain.componentOffsetFromLocation(0, 0.25), 0.0, 1e-12);
    EXPECT_EQ(plain.componentThickness(-1, 0.25), -1.0);
}

TEST(QelSlabRings, SlabBaseKindPlaneAndPointSide) {
    KvDbDatabase db(true, true);
    auto* slab = new QelDbSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 4, 3)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    auto* roofSlab = new QelDbRoofSlab;
    ASSERT_EQ(roofSlab->setOutline(outline), Korv::eOk);
    // The roof slab rises 45 degrees about X and sits 2.5 up.
    KvGeMatrix3d tilt = KvGeMatrix3d::rotation(M_PI / 4, KvGeVector3d::kXAxis);
    tilt = KvGeMatrix3d::translation(KvGeVector3d(0, 0, 2.5)) * tilt;
    ASSERT_EQ(roofSlab->transformBy(tilt), Korv::eOk);
    const KvDbObjectId slabId = append(db, slab), roofId = append(db, roofSlab);
    for (const KvDbObjectId& id : {slabId, roofId}) {
        KvDbObject* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        const QelDbSlabBase* base = QelDbSlabBase::cast(object);
        ASSERT_NE(base, nullptr) << "slabs and roof slabs are of the slab-base kind";
        EXPECT_EQ(base->outline().numRings(), 1);
        const KvGePlane plane = base->plane();
        const KvGeVector3d n = plane.normal();
        const KvGePoint3d on = base->location();
        EXPECT_NEAR(plane.signedDistanceTo(on), 0.0, 1e-12);
        // True on the normal's side only; the plane itself and behind it are false.
        EXPECT_TRUE(qelarch::isOnNormalSide(plane, on + n * 1e-6));
        EXPECT_FALSE(qelarch::isOnNormalSide(plane, on));
        EXPECT_FALSE(qelarch::isOnNormalSide(plane, on - n * 1e-6));
        object->close();
    }
    KvDbObject* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, roofId, KvDb::kForRead), Korv::eOk);
    const KvGeVector3d n = QelDbSlabBase::cast(object)->plane().normal();
    EXPECT_NEAR(n.z, std::cos(M_PI / 4), 1e-12);
    object->close();
    // A wall is not of the kind.
    QelDbWall wall;
    EXPECT_EQ(QelDbSlabBase::cast(&wall), nullptr);
}

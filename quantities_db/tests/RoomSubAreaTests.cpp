// Sub-areas of room surfaces measured by the class of their object: polylines with arcs,
// slab rings by their ply, erased objects, and the main sub-area of a polyline room object.
#include <gtest/gtest.h>

#include <cmath>

#include "QntTestUtil.h"
#include "RoomCalcTestUtil.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "qelarch/QelDbSlab.h"

namespace {

struct SubAreaTest : RoomCalcTest {
    RoomManagerUnderTest manager;
    // A 6 x 2 rectangle with a half circle on its top side, open or closed.
    KvDbObjectId archedPolyline(bool closed) {
        auto* p = new KvDbPolyline();
        (void)p->addVertexAt(0, KvGePoint2d(0, 0));
        (void)p->addVertexAt(1, KvGePoint2d(6, 0));
        (void)p->addVertexAt(2, KvGePoint2d(6, 2), 1.0); // a half circle from (6, 2) to (0, 2)
        (void)p->addVertexAt(3, KvGePoint2d(0, 2));
        p->setClosed(closed);
        return add(p);
    }
};

const double kPi = 3.14159265358979323846;

TEST_F(SubAreaTest, PolylinesMeasureTheirArcs) {
    const struct {
        bool closed;
        double length, area;
    } cases[] = {{true, 10.0 + 3.0 * kPi, 12.0 + 4.5 * kPi}, {false, 8.0 + 3.0 * kPi, 0.0}};
    for (const auto& c : cases) {
        QzQntSubAreaData sub;
        sub.setEntityId(QzDbObjectId(archedPolyline(c.closed), KvDbHandle(), QzArray<KvDbHandle>()));
        EXPECT_EQ(manager.calculateSubArea(sub, L"Putz", true, false), Korv::eOk);
        const auto* pline = dynamic_cast<const QzQntPLineData*>(sub.quantities());
        ASSERT_NE(pline, nullptr);
        EXPECT_NEAR(pline->length, c.length, 1e-6) << c.closed;
        EXPECT_NEAR(pline->area, c.area, 1e-6) << c.closed;
        EXPECT_EQ(sub.name(), roomtest::moduleText(8074));
    }
}

TEST_F(SubAreaTest, SlabRingsByTheirPlyAndErasedObjects) {
    auto* slab = new QelDbSlab;
    QelGeProfile outline = qnttest::rectProfile(0, 0, 10, 8);
    ASSERT_EQ(outline.appendRing(qnttest::rectRing(2, 2, 3, 3, false)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    ASSERT_EQ(slab->setThickness(0.2), Korv::eOk);
    const QzDbObjectId slabId(add(slab), KvDbHandle(), QzArray<KvDbHandle>());

    QzQntSubAreaData ring;
    ring.setEntityId(slabId);
    ring.setPly(0);
    EXPECT_EQ(manager.calculateSubArea(ring, L"Putz", true, false), Korv::eOk);
    EXPECT_EQ(ring.ply(), 1) << "ring 0 is the outline itself";
    EXPECT_EQ(ring.subEntity(), zeva::kSubAreaPolyline);
    EXPECT_TRUE(ring.surface().IsEmpty());
    ASSERT_TRUE(RoomCalcManager::isSlabRingRecord(ring));
    EXPECT_NEAR(dynamic_cast<const QzQnt2dElementsData*>(ring.quantities())->area, 1.0, 1e-9);

    QzQntSubAreaData beyond;
    beyond.setEntityId(slabId);
    beyond.setPly(2);
    EXPECT_EQ(manager.calculateSubArea(beyond, L"Putz", true, false), Korv::eWasErased);
    EXPECT_EQ(beyond.quantities(), nullptr);

    // An erased object keeps what the sub-area held.
    const KvDbObjectId gone = archedPolyline(true);
    QzQntSubAreaData erased;
    erased.setEntityId(QzDbObjectId(gone, KvDbHandle(), QzArray<KvDbHandle>()));
    QzQntPLineData kept;
    kept.area = 3.0;
    erased.setQuantities(&kept);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    EXPECT_EQ(manager.calculateSubArea(erased, L"Putz", true, false), Korv::eNothingThere);
    EXPECT_NEAR(dynamic_cast<const QzQntPLineData*>(erased.quantities())->area, 3.0, 1e-12);
}

TEST_F(SubAreaTest, MainSubAreaOfAPolylineRoomObject) {
    const struct {
        short kind;
        double width;
    } cases[] = {{2, 0.0}, {4, 10.0 + 3.0 * kPi}};
    for (const auto& c : cases) {
        QzQntSubEntityData record;
        record.setEntityId(QzDbObjectId(archedPolyline(true), KvDbHandle(), QzArray<KvDbHandle>()));
        record.setRoomObjType(c.kind);
        const QelGeProfile none;
        ASSERT_EQ(manager.calculateBoundingObject(record, true, none, QzDbObjectId(), false, false, nullptr),
                  Korv::eOk);
        EXPECT_EQ(record.type(), QzQntEntityType::kPolyline);
        ASSERT_GE(record.subAreaArray().GetSize(), 1);
        const auto* main = dynamic_cast<const QzQntFilingData*>(record.subAreaArray()[0].quantities());
        ASSERT_NE(main, nullptr);
        EXPECT_NEAR(main->width, c.width, 1e-6) << c.kind;
        EXPECT_NEAR(main->area, 12.0 + 4.5 * kPi, 1e-6);
        // Run again: the main sub-area is not inserted twice.
        EXPECT_EQ(manager.addPolylineMainSubArea(record), Korv::eOk);
        EXPECT_EQ(record.subAreaArray().GetSize(), 1);
    }
}

} // namespace

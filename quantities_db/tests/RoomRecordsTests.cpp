// The room take-off's records: the VOB sum, the wall area above a band, merging equal
// sub-areas and room objects, the whole-surface sub-area, splitting records for the
// stored calculation and the numbered names of room objects.
#include <gtest/gtest.h>

#include "RoomCalcTestUtil.h"
#include "qelarch/QelDbWall.h"

namespace {

// A sub-area of the given kind holding a filing record of `area` with `numbers`.
QzQntSubAreaData filingSub(int kind, double area, std::initializer_list<unsigned> numbers, bool subtract,
                           bool vob = true) {
    QzQntFilingData filing;
    filing.area = area;
    for (unsigned n : numbers) filing.mainIds.Add(n);
    QzQntSubAreaData sub;
    sub.setSubEntity(kind);
    sub.setType(1);
    sub.setSubtract(subtract);
    sub.setVobArea(vob, 0);
    sub.setQuantities(&filing);
    return sub;
}

QzQntSubEntityData wallWith(double area, double height, std::initializer_list<QzQntSubAreaData> subs) {
    QzQntWallData wall;
    wall.area = area;
    wall.height = height;
    wall.mainIds.Add(7);
    QzQntSubEntityData record;
    record.setType(QzQntEntityType::kWall);
    record.setQuantities(&wall);
    QzArray<QzQntSubAreaData> list;
    for (const auto& s : subs) list.Add(s);
    record.setSubAreaArray(list);
    return record;
}

double wallArea(const QzQntEntityData& record) { return dynamic_cast<const QzQntWallData*>(record.quantities())->area; }

} // namespace

TEST_F(RoomCalcTest, VobSumCountsPiecesAndSkipsBlocks) {
    RoomManagerUnderTest manager;
    // The whole wall of 10 and three equal windows of 2 in one sub-area.
    QzQntSubEntityData wall = wallWith(0.0, 2.5, {filingSub(1, 10.0, {7}, false), filingSub(3, 2.0, {1, 2, 3}, true)});
    EXPECT_EQ(manager.sumSubAreaVobAreas(wall), Korv::eOk);
    EXPECT_NEAR(wallArea(wall), 4.0, 1e-9);
    // A deduction with its VOB flag off changes nothing.
    wall = wallWith(0.0, 2.5, {filingSub(1, 10.0, {7}, false), filingSub(3, 2.0, {1}, true, false)});
    EXPECT_EQ(manager.sumSubAreaVobAreas(wall), Korv::eOk);
    EXPECT_NEAR(wallArea(wall), 10.0, 1e-9);

    QzQntSubEntityData block;
    block.setType(QzQntEntityType::kBlock);
    QzQntBlockData blockRecord;
    block.setQuantities(&blockRecord);
    EXPECT_EQ(manager.sumSubAreaVobAreas(block), Korv::eNotApplicable);
    QzQntSubEntityData noRecord;
    noRecord.setType(QzQntEntityType::kWall);
    EXPECT_EQ(manager.sumSubAreaVobAreas(noRecord), Korv::eNothingThere);
}

TEST_F(RoomCalcTest, WallAreaAboveABand) {
    RoomManagerUnderTest manager;
    // 10.00 gross, one deducted window of 2.80: the wall record holds 7.20.
    const QzQntSubEntityData wall = wallWith(7.2, 2.5, {filingSub(1, 10.0, {7}, false), filingSub(3, 2.8, {4}, true)});
    const struct { double x, expected; } cases[] = {{0.0, 7.2}, {1.0, 3.2}, {2.5, -2.8}};
    for (const auto& c : cases) {
        double area = 99.0;
        EXPECT_EQ(manager.getWallAreaAboveHeight(wall, c.x, area), Korv::eOk);
        EXPECT_NEAR(area, c.expected, 1e-9) << c.x;
    }
    // The areas service's name of the operation answers the same.
    double area = 0.0;
    EXPECT_EQ(manager.getWallAreaBelowHeight(wall, 1.0, area), Korv::eOk);
    EXPECT_NEAR(area, 3.2, 1e-9);
    // A wall without height has nothing above a band; a slab is no wall.
    const QzQntSubEntityData flat = wallWith(7.2, 0.0, {});
    EXPECT_EQ(manager.getWallAreaAboveHeight(flat, 1.0, area), Korv::eNotApplicable);
    EXPECT_EQ(area, 0.0);
    QzQntSubEntityData slab = flat;
    slab.setType(QzQntEntityType::kSlab);
    EXPECT_EQ(manager.getWallAreaAboveHeight(slab, 1.0, area), Korv::eNotApplicable);
}

TEST_F(RoomCalcTest, EqualSubAreasMergeUnderOneNumberList) {
    RoomManagerUnderTest manager;
    QzQntSubEntityData wall = wallWith(
        0.0, 2.5, {filingSub(3, 2.56, {9}, true), filingSub(3, 2.56, {4}, true), filingSub(3, 2.56, {6}, true)});
    EXPECT_EQ(manager.mergeEqualSubAreas(wall), Korv::eOk);
    ASSERT_EQ(wall.subAreaArray().GetSize(), 1);
    const QzArray<unsigned int>& numbers = wall.subAreaArray()[0].quantities()->mainIds;
    ASSERT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(numbers[0], 4u);
    EXPECT_EQ(numbers[1], 6u);
    EXPECT_EQ(numbers[2], 9u);

    // Polyline pieces without a ply, and blank sub-areas, stay apart.
    QzQntSubAreaData piece = filingSub(4, 1.0, {1}, true);
    QzQntPLineData pline;
    pline.area = 1.0;
    pline.mainIds.Add(1);
    piece.setQuantities(&pline);
    QzQntSubAreaData other = piece;
    pline.mainIds[0] = 2;
    other.setQuantities(&pline);
    QzQntSubAreaData blank = filingSub(3, 2.0, {11}, true), blank2 = filingSub(3, 2.0, {12}, true);
    blank.setType(3);
    blank2.setType(3);
    QzQntSubEntityData mixed = wallWith(0.0, 2.5, {piece, other, blank, blank2});
    EXPECT_EQ(manager.mergeEqualSubAreas(mixed), Korv::eOk);
    EXPECT_EQ(mixed.subAreaArray().GetSize(), 4);

    // The whole-wall sub-area goes in front once.
    QzQntSubEntityData plain = wallWith(12.0, 2.5, {});
    EXPECT_EQ(manager.insertWholeWallSubArea(plain), Korv::eOk);
    EXPECT_EQ(manager.insertWholeWallSubArea(plain), Korv::eOk);
    ASSERT_EQ(plain.subAreaArray().GetSize(), 1);
    EXPECT_EQ(plain.subAreaArray()[0].name(), roomtest::moduleText(2004));
    EXPECT_EQ(plain.subAreaArray()[0].quantities()->mainIds[0], 7u);
}

TEST_F(RoomCalcTest, WholeSurfaceOfARecordWithoutNumbersGoesInFrontOnce) {
    // A wall of 12 gross, a slab of 20 and a polyline of 12, none numbered, each with a
    // deducted opening of 2 that is an object of its own: completing the record again, as the run that takes
    // a stored room over does, keeps one whole surface and the same VOB sum.
    buildHouse();
    RoomManagerUnderTest manager;
    QzQntSubAreaData opening = filingSub(3, 2.0, {}, true);
    opening.setEntityId(QzDbObjectId(objectsOf(QelDbWall::desc())[0], KvDbHandle(), QzArray<KvDbHandle>()));
    QzQntSubEntityData wall = wallWith(12.0, 2.5, {opening});
    const_cast<QzQuantitiesData*>(wall.quantities())->mainIds.RemoveAll();
    QzQntSubEntityData slab;
    slab.setType(QzQntEntityType::kFloorSlab);
    QzQntSlabData slabRecord;
    slabRecord.area = 20.0;
    slab.setQuantities(&slabRecord);
    QzArray<QzQntSubAreaData> holes;
    holes.Add(opening);
    slab.setSubAreaArray(holes);
    // A polyline room object of 12, unnumbered as drawn polylines usually are.
    QzQntSubEntityData polyline;
    polyline.setType(QzQntEntityType::kPolyline);
    QzQntPLineData plineRecord;
    plineRecord.area = 12.0;
    plineRecord.length = 4.0;
    polyline.setQuantities(&plineRecord);
    polyline.setSubAreaArray(holes);
    auto areaOf = [](const QzQntSubEntityData& record) {
        if (const auto* w = dynamic_cast<const QzQntWallData*>(record.quantities())) return w->area;
        if (const auto* p = dynamic_cast<const QzQntPLineData*>(record.quantities())) return p->area;
        return dynamic_cast<const QzQntSlabData*>(record.quantities())->area;
    };
    const struct {
        const char* name;
        QzQntSubEntityData record;
        double net;
    } cases[] = {{"wall", wall, 10.0}, {"slab", slab, 18.0}, {"polyline", polyline, 10.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QzQntSubEntityData record = c.record;
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            manager.completeSubEntity(record);
            const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
            ASSERT_EQ(subs.GetSize(), 2);
            EXPECT_EQ(subs[0].name(), roomtest::moduleText(2004));
            EXPECT_EQ(subs[1].entityId(), opening.entityId());
            EXPECT_NEAR(areaOf(record), c.net, 1e-9);
        }
    }
}

TEST_F(RoomCalcTest, RoomObjectsMergeOnlyWhereTheirNumberListGrows) {
    RoomManagerUnderTest manager;
    auto object = [](QzQntEntityType type, unsigned number) {
        QzQntSubEntityData record;
        record.setType(type);
        record.setDescription(L"A");
        if (type == QzQntEntityType::kPolyline) {
            QzQntPLineData pline;
            pline.area = 2.0;
            pline.mainIds.Add(number);
            record.setQuantities(&pline);
        } else {
            QzQntWallData wall;
            wall.area = 2.0;
            wall.mainIds.Add(number);
            record.setQuantities(&wall);
        }
        return record;
    };
    QzArray<QzQntSubEntityData> in, out;
    in.Add(object(QzQntEntityType::kPolyline, 8));
    in.Add(object(QzQntEntityType::kPolyline, 3));
    in.Add(object(QzQntEntityType::kCurtainWall, 5));
    in.Add(object(QzQntEntityType::kCurtainWall, 6));
    EXPECT_FALSE(manager.mergeRoomSubEntities(in, out));
    ASSERT_EQ(out.GetSize(), 3) << "the second curtain wall is kept as an entry of its own";
    const QzArray<unsigned int>& numbers = out[0].quantities()->mainIds;
    ASSERT_EQ(numbers.GetSize(), 2);
    EXPECT_EQ(numbers[0], 3u);
    EXPECT_EQ(numbers[1], 8u);

    // Stored, a wall listing three numbers is three records; a curtain wall stays one.
    QzQntSubEntityData wall = object(QzQntEntityType::kWall, 1);
    QzQntSubEntityData curtain = object(QzQntEntityType::kCurtainWall, 1);
    for (unsigned n : {2u, 3u}) {
        const_cast<QzQuantitiesData*>(wall.quantities())->mainIds.Add(n);
        const_cast<QzQuantitiesData*>(curtain.quantities())->mainIds.Add(n);
    }
    QzArray<QzQntSubEntityData> split;
    QzArray<QzQntSubEntityData> both;
    both.Add(wall);
    both.Add(curtain);
    manager.splitSubEntitiesByQuantityNumber(both, split);
    ASSERT_EQ(split.GetSize(), 4);
    for (INT_PTR i = 0; i < 3; ++i) EXPECT_EQ(split[i].quantities()->mainIds.GetSize(), 1);
    EXPECT_EQ(split[3].quantities()->mainIds.GetSize(), 3);
}

TEST_F(RoomCalcTest, RoomObjectNamesAreNumberedPerKind) {
    RoomManagerUnderTest manager;
    const CString wallText = roomtest::moduleText(8054), doorText = roomtest::moduleText(8056);
    auto wall = [&](const CString& description) {
        QzQntSubEntityData record = wallWith(1.0, 2.5, {});
        const_cast<QzQuantitiesData*>(record.quantities())->styleName = L"MW";
        record.setDescription(description);
        QzQntSubAreaData door = filingSub(1, 1.8, {1}, true);
        door.setName(doorText);
        QzArray<QzQntSubAreaData> subs;
        subs.Add(door);
        record.setSubAreaArray(subs);
        return record;
    };
    QzArray<QzQntSubEntityData> records;
    records.Add(wall(wallText));
    records.Add(wall(wallText));
    records.Add(wall(L"Mine"));
    records.Add(wall(wallText));
    // A start list shorter than the rules' indexes starts the missing ones at 1.
    QzArray<int> start;
    start.Add(1);
    EXPECT_EQ(manager.numberRoomEntityDescriptions(records, start, true), Korv::eOk);
    EXPECT_EQ(records[0].description(), wallText + L"1_MW");
    EXPECT_EQ(records[1].description(), wallText + L"2_MW");
    EXPECT_EQ(records[2].description(), CString(L"Mine"));
    EXPECT_EQ(records[3].description(), wallText + L"3_MW");
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        EXPECT_EQ(records[i].subAreaArray()[0].name(), doorText + L"1")
            << "door numbers restart per wall; a door without style ends at its number, as in the building-part "
               "take-off";
}

TEST_F(RoomCalcTest, FacesNotBelowAPlane) {
    const Volumod::Plane ground(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1));
    const struct {
        double bottom;
        int faces;
    } cases[] = {{-1e-9, 6}, {-1e-7, 1}};
    for (const auto& c : cases) {
        const Volumod::Body box =
            Volumod::Body::box(Volumod::Point3d(0, 0, c.bottom), Volumod::Vector3d(1, 1, 1 - c.bottom));
        QzArray<Volumod::Face*> faces;
        RoomCalcManager::getFacesNotBelowPlane(box, ground, faces);
        RoomCalcManager::getFacesNotBelowPlane(box, ground, faces);
        EXPECT_EQ(faces.GetSize(), c.faces) << c.bottom << ": each face once";
    }
}

TEST_F(RoomCalcTest, BlankSubAreasTakeAnInternalNumberEitherWay) {
    RoomManagerUnderTest manager;
    QzQntSubAreaData with, without;
    with.setType(3);
    without.setType(3);
    EXPECT_EQ(manager.createRoomSubAreaData(with, QzArray<int>(), true), Korv::eOk);
    EXPECT_EQ(manager.createRoomSubAreaData(without, QzArray<int>(), false), Korv::eOk);
    const auto* a = dynamic_cast<const QzQntPLineData*>(with.quantities());
    const auto* b = dynamic_cast<const QzQntPLineData*>(without.quantities());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->intQntId, 0u) << "the number goes into the quantities record";
    EXPECT_EQ(b->intQntId, 0u);
    EXPECT_TRUE(with.subtract());
    EXPECT_TRUE(with.vobArea(0));
    ASSERT_EQ(a->mainIds.GetSize(), 1);
    EXPECT_EQ(a->mainIds[0], 0u);
    // A third one shows that the second consumed a number as well.
    QzQntSubAreaData third;
    third.setType(3);
    EXPECT_EQ(manager.createRoomSubAreaData(third, QzArray<int>(), true), Korv::eOk);
    EXPECT_EQ(dynamic_cast<const QzQntPLineData*>(third.quantities())->intQntId, a->intQntId + 2);
}

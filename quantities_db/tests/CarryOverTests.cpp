// Carrying stored descriptions and sub-areas into the records of a new take-off:
// matching by the first quantity number, free and polyline sub-areas, edits of
// calculated sub-areas, and fresh rows that keep their own flags.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "testkit/ModelSpace.h"

namespace {

QzQntEntityData freshWall(unsigned number, std::initializer_list<std::initializer_list<unsigned>> deductions = {}) {
    QzQntWallData w;
    if (number != 0) w.mainIds.Add(number);
    w.area = 20;
    QzQntSubAreaData own;
    own.setType(2);
    own.setSubEntity(zeva::kSubAreaWall);
    own.setQuantities(&w);
    QzQntEntityData e;
    e.setType(QzQntEntityType::kWall);
    e.setDescription(L"Wand");
    e.addSubArea(own);
    for (auto ids : deductions) {
        QzQntWindowData win;
        for (unsigned id : ids) win.mainIds.Add(id);
        QzQntSubAreaData s;
        s.setType(2);
        s.setSubEntity(zeva::kSubAreaWindow);
        s.setSubtract(true);
        s.setName(L"Fenster");
        s.setQuantities(&win);
        e.addSubArea(s);
    }
    return e;
}

ZevaQntSubArea storedRow(int type, bool subtract, std::initializer_list<bool> vobArea,
                         std::initializer_list<bool> vobVolume, const wchar_t* name) {
    ZevaQntSubArea s;
    s.setType(type);
    s.setSubtract(subtract);
    QzArray<bool> a, v;
    for (bool b : vobArea) a.Add(b);
    for (bool b : vobVolume) v.Add(b);
    s.setVobArea(a);
    s.setFlags(v);
    s.setName(name);
    return s;
}

ZevaQntSubArea freeRow(std::initializer_list<double> values, double volume, bool subtract, const wchar_t* name) {
    ZevaQntSubArea s = storedRow(3, subtract, {true}, {true}, name);
    QzArray<double> v;
    for (double x : values) v.Add(x);
    s.setValues(v);
    s.setVolume(volume);
    return s;
}

ZevaQntEntity storedEntity(unsigned number, const wchar_t* description, std::initializer_list<ZevaQntSubArea> subs) {
    ZevaQntEntity e;
    if (number != 0) e.setSingleMainId(number);
    e.setName(description);
    QzArray<ZevaQntSubArea> list;
    for (const ZevaQntSubArea& s : subs) list.Add(s);
    e.setSubAreaArray(list);
    return e;
}

} // namespace

TEST(CarryOver, DescriptionsAndFreeSubAreasFollowTheFirstNumber) {
    QzArray<QzQntEntityData> fresh;
    fresh.Add(freshWall(11));
    fresh.Add(freshWall(0)); // no quantity number: never matched
    QzQntEntityData roof;
    roof.setType(QzQntEntityType::kRoof);
    roof.setDescription(L"Walmdach");
    QzQntRoofData roofRecord;
    roofRecord.mainIds.Add(12);
    QzQntSubAreaData roofOwn;
    roofOwn.setType(2);
    roofOwn.setSubEntity(zeva::kSubAreaRoof);
    roofOwn.setQuantities(&roofRecord);
    roof.addSubArea(roofOwn);
    fresh.Add(roof);
    QzQntEntityData breakThrough;
    breakThrough.setType(QzQntEntityType::kNewBreakThrough);
    QzQntBreakThroughData bt;
    bt.mainIds.Add(13);
    breakThrough.setQuantities(&bt);
    fresh.Add(breakThrough);

    QzArray<ZevaQntEntity> stored;
    stored.Add(storedEntity(11, L"Giebelwand Ost", {freeRow({1.2}, 0.36, true, L"Abzug")}));
    // A second stored entity with the same number feeds nothing more.
    stored.Add(storedEntity(11, L"Doppelt", {freeRow({5.0}, 1.0, true, L"Doppelt")}));
    stored.Add(storedEntity(0, L"Ohne Nummer", {freeRow({9.0}, 1.0, true, L"Ohne")}));
    stored.Add(storedEntity(12, L"Dach alt", {}));
    stored.Add(storedEntity(13, L"Durchbruch alt", {}));
    JnDbQntBpCalculationManager manager;
    ASSERT_EQ(manager.applyStoredEntityData(stored, fresh), Korv::eOk);

    EXPECT_EQ(fresh[0].description(), CString(L"Giebelwand Ost"));
    ASSERT_EQ(fresh[0].subAreaArray().GetSize(), 2);
    const QzQntSubAreaData& free = fresh[0].subAreaArray()[1];
    EXPECT_EQ(free.type(), 3);
    EXPECT_TRUE(free.subtract());
    EXPECT_TRUE(free.vobArea(0));
    EXPECT_TRUE(free.vobVolume(0));
    EXPECT_EQ(free.name(), CString(L"Abzug"));
    auto* freeWall = dynamic_cast<const QzQntWallData*>(free.quantities());
    ASSERT_NE(freeWall, nullptr);
    EXPECT_EQ(freeWall->area, 1.2);
    EXPECT_EQ(freeWall->volume, 0.36);
    EXPECT_EQ(fresh[1].description(), CString(L"Wand"));
    EXPECT_EQ(fresh[1].subAreaArray().GetSize(), 1);
    EXPECT_EQ(fresh[2].description(), CString(L"Walmdach")); // a roof keeps its own description
    EXPECT_EQ(fresh[3].description(), CString(L""));         // break-throughs never take one
}

TEST(CarryOver, CalculatedSubAreasTakeTheEditsInOrder) {
    // Two windows without numbers: the stored rows go to them in their order.
    QzArray<QzQntSubAreaData> subs = freshWall(1, {{4}, {}, {}}).subAreaArray();
    QzArray<ZevaQntSubArea> stored;
    ZevaQntSubArea numbered = storedRow(2, false, {false}, {false}, L"Fenster Süd");
    numbered.setSingleMainId(4);
    stored.Add(storedRow(2, false, {false}, {true}, L"erste"));
    stored.Add(storedRow(1, true, {true, false}, {false}, L"zweite"));
    stored.Add(numbered);
    ZevaQntSubArea unknown = storedRow(2, false, {true}, {true}, L"weg");
    unknown.setSingleMainId(99);
    stored.Add(unknown); // no counterpart: dropped
    JnDbQntBpCalculationManager manager;
    ASSERT_EQ(manager.restoreStoredSubAreas(stored, QzQntEntityType::kWall, subs), Korv::eOk);
    ASSERT_EQ(subs.GetSize(), 4);
    EXPECT_EQ(subs[1].name(), CString(L"Fenster Süd"));
    EXPECT_FALSE(subs[1].subtract());
    EXPECT_FALSE(subs[1].vobArea(0));
    EXPECT_EQ(subs[2].name(), CString(L"erste"));
    EXPECT_EQ(subs[3].name(), CString(L"zweite"));
    EXPECT_EQ(subs[3].type(), 1);
    EXPECT_EQ(subs[3].vobAreaArray().GetSize(), 2);
    EXPECT_FALSE(subs[3].vobArea(1));
}

TEST(CarryOver, EveryStoredRowStartsFresh) {
    KvDbDatabase db;
    auto* pline = new KvDbPolyline;
    ASSERT_EQ(pline->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(pline->addVertexAt(1, KvGePoint2d(2, 0)), Korv::eOk);
    ASSERT_EQ(pline->addVertexAt(2, KvGePoint2d(2, 1)), Korv::eOk);
    pline->setClosed(true);
    const KvDbObjectId id = testkit::appendToModelSpace(db, pline);
    ASSERT_FALSE(id.isNull());
    // A polyline row, then a free row, then a polyline that cannot be opened.
    ZevaQntSubArea polyRow = storedRow(4, true, {true}, {false}, L"Polylinie");
    polyRow.setEntityId(id);
    ZevaQntSubArea freeSub = freeRow({1, 2, 3, 4}, 5, false, L"frei");
    QzArray<bool> noFlags;
    noFlags.Add(false);
    freeSub.setVobArea(noFlags);
    ZevaQntSubArea lost = storedRow(4, false, {true}, {true}, L"verloren");
    QzArray<ZevaQntSubArea> stored;
    stored.Add(polyRow);
    stored.Add(freeSub);
    stored.Add(lost);
    QzArray<QzQntSubAreaData> subs;
    JnDbQntBpCalculationManager manager;
    ASSERT_EQ(manager.restoreStoredSubAreas(stored, QzQntEntityType::kBeam, subs), Korv::eOk);
    ASSERT_EQ(subs.GetSize(), 3);
    auto* poly = dynamic_cast<const QzQntPLineData*>(subs[0].quantities());
    ASSERT_NE(poly, nullptr);
    EXPECT_NEAR(poly->area, 1.0, 1e-12);
    EXPECT_NEAR(poly->length, 3.0 + std::sqrt(5.0), 1e-12);
    EXPECT_EQ(subs[0].entityId().getId(), id);
    // The free row of a beam: its four values and the volume; it keeps none of the
    // polyline row's fields and has its own flags.
    auto* beam = dynamic_cast<const QzQntBeamData*>(subs[1].quantities());
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->area, 1);
    EXPECT_EQ(beam->frontFaces, 2);
    EXPECT_EQ(beam->freeSurface, 3);
    EXPECT_EQ(beam->upperFace, 4);
    EXPECT_EQ(beam->volume, 5);
    EXPECT_TRUE(subs[1].entityId().isNull());
    EXPECT_FALSE(subs[1].subtract());
    EXPECT_FALSE(subs[1].vobArea(0));
    EXPECT_TRUE(subs[1].vobVolume(0));
    // The polyline that cannot be opened is restored without a record.
    EXPECT_EQ(subs[2].quantities(), nullptr);
    EXPECT_EQ(subs[2].type(), 4);
    EXPECT_EQ(subs[2].name(), CString(L"verloren"));

    // Too short a value list: what is missing keeps the record's default.
    QzQuantitiesData* made = nullptr;
    ASSERT_EQ(manager.createFreeSubAreaQuantities(QzArray<double>(), QzQntEntityType::kBeam, made), Korv::eOk);
    std::unique_ptr<QzQuantitiesData> shortBeam(made);
    ASSERT_NE(dynamic_cast<QzQntBeamData*>(shortBeam.get()), nullptr);
    EXPECT_EQ(dynamic_cast<QzQntBeamData*>(shortBeam.get())->frontFaces, 0);
    ASSERT_EQ(manager.createFreeSubAreaQuantities(QzArray<double>(), QzQntEntityType::kNewBreakThrough, made),
              Korv::eOk);
    EXPECT_EQ(made, nullptr);
}

TEST(CarryOver, PolylineLengthAlongArcs) {
    // An open polyline: a line of length 3, then a half circle of radius 2.
    KvDbDatabase db;
    auto* pline = new KvDbPolyline;
    ASSERT_EQ(pline->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(pline->addVertexAt(1, KvGePoint2d(3, 0), 1.0), Korv::eOk);
    ASSERT_EQ(pline->addVertexAt(2, KvGePoint2d(3, 4)), Korv::eOk);
    const KvDbObjectId id = testkit::appendToModelSpace(db, pline);
    JnDbQntBpCalculationManager manager;
    QzQntPLineData* record = nullptr;
    ASSERT_EQ(manager.calculatePolylineSubAreaQuantities(QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()), record),
              Korv::eOk);
    std::unique_ptr<QzQntPLineData> owned(record);
    const QzQntPLineData* p = record;
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->length, 3.0 + 2.0 * M_PI, 1e-9);
    EXPECT_EQ(p->area, 0);
    EXPECT_NE(manager.calculatePolylineSubAreaQuantities(QzDbObjectId(), record), Korv::eOk);
    EXPECT_EQ(record, nullptr);
}

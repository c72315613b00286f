// Stored building-part calculations through the calculation manager: saving and
// reading the calculation record, and merging new results into its entities.
#include <gtest/gtest.h>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "qelarch/QelDbWall.h"

namespace {

struct BpStoreTest : QntTest {
    JnDbQntBpCalculationManager manager;

    KvDbObjectId selectionId() const { return ZevaDictSelection::getStandardStyle(db.get()); }
    KvDbObjectId rangeId() const { return ZevaDictBuildPartsRange::getStandardStyle(db.get()); }

    // A wall record whose quantity numbers are `ids`.
    static QzQntWallData wallRecord(std::initializer_list<unsigned int> ids, double area = 0, double volume = 0) {
        QzQntWallData wall;
        for (unsigned int id : ids) wall.mainIds.Add(id);
        wall.area = area;
        wall.volume = volume;
        return wall;
    }
    static QzQntSubAreaData subArea(int type, const QzQuantitiesData* record, bool subtract = false) {
        QzQntSubAreaData s;
        s.setType(type);
        if (record != nullptr) s.setQuantities(record);
        s.setSubtract(subtract);
        EXPECT_TRUE(s.setVobAreaLength(1));
        EXPECT_TRUE(s.setVobVolumeLength(1));
        s.setVobArea(subtract, 0);
        s.setVobVolume(subtract, 0);
        return s;
    }
    // A wall entity whose own sub-area carries the quantity number `key`.
    static QzQntEntityData wallEntity(unsigned int key, const CString& description) {
        QzQntEntityData e;
        e.setType(QzQntEntityType::kWall);
        const QzQntWallData own = wallRecord({key}, 25.0, 7.5);
        QzQntSubAreaData wall = subArea(2, &own);
        wall.resetModifiedFlag(); // as a calculator leaves it
        e.addSubArea(wall);
        e.setDescription(description);
        return e;
    }
    static ZevaQntEntity storedEntity(std::initializer_list<unsigned int> ids, const wchar_t* name) {
        ZevaQntEntity s;
        QzArray<unsigned int> list;
        for (unsigned int id : ids) list.Add(id);
        s.setMainIds(list);
        s.setName(name);
        return s;
    }
    KvDbObjectId storedCalculation(const wchar_t* name) const { return ZevaDictQntBpCalculation(db.get()).getAt(name); }
};

TEST_F(BpStoreTest, SavingCreatesThenUpdatesInPlaceAndKeepsTheSelection) {
    JnDbQntBpCalculationData data;
    data.setName(L"Rohbau");
    data.setDescription(L"Waende und Decken");
    data.setOutput(L"rohbau.xml");
    data.setRangeId(rangeId());
    data.setSelectionId(selectionId());
    ASSERT_EQ(manager.saveBpCalculation(data), Korv::eOk);
    const KvDbObjectId id = storedCalculation(L"Rohbau");
    ASSERT_FALSE(id.isNull());

    // Saved again without a selection but with a hand-picked list: the same record,
    // which keeps its selection; the manager takes the measuring mode over.
    const KvDbObjectId wall = add(new QelDbWall);
    JnDbQntBpCalculationData manual;
    manual.setName(L"Rohbau");
    manual.setDescription(L"Nur Waende");
    manual.setRangeId(rangeId());
    KvArray<KvDbObjectId> parts;
    parts.append(wall);
    manual.setBpIdArray(parts);
    QzArray<KvDbHandle> handles;
    handles.Add(KvDbHandle());
    QzArray<QzArray<KvDbHandle>> paths;
    paths.Add(QzArray<KvDbHandle>());
    manual.setBpXRefHandles(handles);
    manual.setBpRefPathArray(paths);
    manual.setManual(false);
    ASSERT_EQ(manager.saveBpCalculation(manual), Korv::eOk);
    EXPECT_EQ(storedCalculation(L"Rohbau"), id);
    EXPECT_FALSE(manager.isManual());
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(ZevaDictQntBpCalculation(db.get()).getNameList(names, ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 1);

    saveAndReopen();
    JnDbQntBpCalculationData back;
    back.setName(L"Rohbau");
    ASSERT_EQ(manager.getBpCalculationData(back), Korv::eOk);
    EXPECT_EQ(back.selectionId(), selectionId()) << "the selection stays in use";
    EXPECT_EQ(back.description(), CString(L"Nur Waende"));
    EXPECT_EQ(back.output(), CString());
    EXPECT_EQ(back.rangeId(), rangeId());
    ZevaDbQntBpCalculation* calc = nullptr;
    ASSERT_EQ(ZevaDbQntBpCalculation::open(calc, storedCalculation(L"Rohbau"), KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(calc->bpIdArray().length(), 1);
    EXPECT_EQ(calc->bpHandles().GetSize(), 1);
    calc->close();
}

TEST_F(BpStoreTest, ReadingAndSavingRefuseWhatIsMissing) {
    JnDbQntBpCalculationData data;
    data.setName(L"Unbekannt");
    EXPECT_NE(manager.getBpCalculationData(data), Korv::eOk);
    EXPECT_EQ(manager.updateBpCalculationEntities(KvDbObjectId(), {}), Korv::eBadInput);
    // An id of something else opens as no calculation: refused, nothing written.
    QzArray<QzQntEntityData> records;
    records.Add(wallEntity(5, L"Wand"));
    EXPECT_EQ(manager.updateBpCalculationEntities(rangeId(), records), Korv::eWrongClass);
    EXPECT_EQ(manager.getBpCalculationEntities(rangeId(), data), Korv::eWrongClass);
    EXPECT_EQ(manager.readBpCalculationData(nullptr, data), Korv::eBadInput);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(manager.getBpCalculationData(data), Korv::eNoDrawing);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(BpStoreTest, MergeMatchesByTheOnlyNumberAndStopsAtTheFirstMatch) {
    QzArray<ZevaQntEntity> stored;
    stored.Add(storedEntity({5}, L"alt"));
    stored.Add(storedEntity({5}, L"doppelt")); // a second entity for the same part
    stored.Add(storedEntity({9}, L"weg"));     // no new record has its number
    stored.Add(storedEntity({3, 4}, L"zwei")); // key 0: matches nothing
    QzArray<QzQntEntityData> records;
    records.Add(wallEntity(5, L"Giebelwand Ost"));
    QzQntEntityData untouched = wallEntity(7, L"Wand");
    untouched.resetModifiedFlag();
    records.Add(untouched);     // unchanged and new: not stored
    QzQntEntityData unnumbered; // no quantity number: never matches
    unnumbered.setType(QzQntEntityType::kWall);
    unnumbered.setDescription(L"ohne Nummer");
    records.Add(unnumbered);
    manager.mergeEntities(stored, records);
    ASSERT_EQ(stored.GetSize(), 1);
    EXPECT_EQ(stored[0].name(), CString(L"Giebelwand Ost"));
    EXPECT_EQ(stored[0].singleMainId(), 5u);
}

TEST_F(BpStoreTest, EveryStoredSubAreaKeepsItsOwnFlagsValuesAndReference) {
    const QzQntWallData free1 = wallRecord({}, 1.20, 0.36), free2 = wallRecord({}, 0.50, 0.10);
    const KvDbObjectId polyline = add(new KvDbPolyline);
    QzQntEntityData record = wallEntity(5, L"Nordwand");
    record.addSubArea(subArea(3, &free1, true)); // a free deduction with VOB flags on
    QzQntSubAreaData polylineArea = subArea(4, nullptr);
    QzDbObjectId polylineId;
    polylineId.setId(polyline);
    polylineArea.setEntityId(polylineId);
    record.addSubArea(polylineArea);
    record.addSubArea(subArea(3, &free2, false)); // a free addition after the polyline
    const QzQntWallData unnumbered = wallRecord({});
    record.addSubArea(subArea(2, &unnumbered, true)); // no numbers: always kept

    QzArray<ZevaQntEntity> stored;
    ZevaQntEntity old = storedEntity({5}, L"Nordwand");
    ZevaQntSubArea oldFree;
    oldFree.setType(3);
    old.subAreaArray().Add(oldFree);
    stored.Add(old);
    QzArray<QzQntEntityData> records;
    records.Add(record);
    manager.mergeEntities(stored, records);
    ASSERT_EQ(stored.GetSize(), 1);
    const QzArray<ZevaQntSubArea>& subs = stored[0].subAreaArray();
    ASSERT_EQ(subs.GetSize(), 4) << "the old free sub-area is replaced by the new ones";
    EXPECT_EQ(subs[0].type(), 3);
    EXPECT_TRUE(subs[0].subtract());
    ASSERT_EQ(subs[0].vobArea().GetSize(), 1);
    EXPECT_TRUE(subs[0].vobArea()[0]);
    EXPECT_TRUE(subs[0].flags()[0]);
    ASSERT_EQ(subs[0].values().GetSize(), 1);
    EXPECT_DOUBLE_EQ(subs[0].values()[0], 1.20);
    EXPECT_DOUBLE_EQ(subs[0].volume(), 0.36);
    EXPECT_EQ(subs[1].type(), 4) << "polyline sub-areas are stored";
    EXPECT_EQ(subs[1].entityId(), polyline);
    EXPECT_EQ(subs[2].type(), 3);
    EXPECT_FALSE(subs[2].subtract()) << "no flags carried over from the row before";
    EXPECT_TRUE(subs[2].entityId().isNull()) << "no reference carried over from the polyline";
    EXPECT_DOUBLE_EQ(subs[2].volume(), 0.10);
    EXPECT_EQ(subs[3].type(), 2);
    EXPECT_TRUE(subs[3].subtract());
}

TEST_F(BpStoreTest, ResultsMergedIntoACalculationWithASelectionSurviveReopening) {
    JnDbQntBpCalculationData data;
    data.setName(L"Ausbau");
    data.setRangeId(rangeId());
    data.setSelectionId(selectionId());
    ASSERT_EQ(manager.saveBpCalculation(data), Korv::eOk);
    const QzQntWallData free1 = wallRecord({}, 1.20, 0.36);
    QzArray<QzQntEntityData> records;
    records.Add(wallEntity(11, L"Giebelwand Ost"));
    QzQntEntityData north = wallEntity(12, L"Nordwand");
    north.addSubArea(subArea(3, &free1, true));
    records.Add(north);
    ASSERT_EQ(manager.updateBpCalculationEntities(storedCalculation(L"Ausbau"), records), Korv::eOk);

    saveAndReopen();
    const KvDbObjectId id = storedCalculation(L"Ausbau");
    JnDbQntBpCalculationData back;
    ASSERT_EQ(manager.getBpCalculationEntities(id, back), Korv::eOk);
    EXPECT_EQ(back.name(), CString(L"Ausbau")) << "the calculation is read into the record";
    EXPECT_EQ(back.selectionId(), selectionId());
    ZevaDbQntBpCalculation* calc = nullptr;
    ASSERT_EQ(ZevaDbQntBpCalculation::open(calc, id, KvDb::kForRead), Korv::eOk);
    const QzArray<ZevaQntEntity> entities = calc->entityArray();
    calc->close();
    ASSERT_EQ(entities.GetSize(), 2);
    EXPECT_EQ(entities[0].name(), CString(L"Giebelwand Ost"));
    ASSERT_EQ(entities[1].subAreaArray().GetSize(), 1);
    const ZevaQntSubArea& free = entities[1].subAreaArray()[0];
    EXPECT_TRUE(free.subtract());
    EXPECT_TRUE(free.vobArea()[0]);
    EXPECT_DOUBLE_EQ(free.volume(), 0.36);

    // A later run whose records are unchanged keeps the stored edits.
    for (INT_PTR k = 0; k < records.GetSize(); ++k) records[k].resetModifiedFlag();
    ASSERT_EQ(manager.updateBpCalculationEntities(id, records), Korv::eOk);
    ASSERT_EQ(ZevaDbQntBpCalculation::open(calc, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(calc->entityArray().GetSize(), 2);
    EXPECT_EQ(calc->entityArray()[1].subAreaArray().GetSize(), 1);
    calc->close();
}

TEST_F(BpStoreTest, ACalculatedSubAreaUpdatesItsStoredEntryByItsNumbers) {
    // The stored window deduction (number 21) of wall 5 is switched off by the user.
    QzArray<ZevaQntEntity> stored;
    ZevaQntEntity wall = storedEntity({5}, L"Suedwand");
    ZevaQntSubArea window;
    window.setType(2);
    window.setSubtract(true);
    QzArray<unsigned int> numbers;
    numbers.Add(21);
    window.setMainIds(numbers);
    wall.subAreaArray().Add(window);
    ZevaQntSubArea vanished = window; // a deduction the new run no longer has
    numbers[0] = 22;
    vanished.setMainIds(numbers);
    wall.subAreaArray().Add(vanished);
    stored.Add(wall);

    QzQntEntityData record = wallEntity(5, L"Suedwand");
    const QzQntWallData windowRecord = wallRecord({21}, 1.56, 0.468);
    QzQntSubAreaData edited = subArea(2, &windowRecord, false);
    edited.setName(L"Fenster 1");
    record.addSubArea(edited);
    QzArray<QzQntEntityData> records;
    records.Add(record);
    manager.mergeEntities(stored, records);
    ASSERT_EQ(stored.GetSize(), 1);
    const QzArray<ZevaQntSubArea>& subs = stored[0].subAreaArray();
    ASSERT_EQ(subs.GetSize(), 1) << "matched once, the vanished one dropped, the unchanged own one not added";
    EXPECT_EQ(subs[0].mainIds()[0], 21u);
    EXPECT_FALSE(subs[0].subtract());
    EXPECT_EQ(subs[0].name(), CString(L"Fenster 1"));
}

} // namespace

// Field access of the room-group record and of the take-off records
// (calculation, range, selection): which setters mark which bit.
#include <functional>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {

template <class Record>
struct BitCase {
    const char* name;
    std::function<void(Record&)> set;
    uint64_t bit;
};

// Each setter, from a cleared mask, marks exactly its bit, and again when the
// value it stores is the one already there.
template <class Record>
void expectAlwaysMarked(const std::vector<BitCase<Record>>& cases) {
    Record record;
    for (const auto& c : cases) {
        record.resetModifiedFlag();
        c.set(record);
        EXPECT_EQ(record.state(), c.bit) << c.name;
        c.set(record);
        EXPECT_EQ(record.state(), c.bit) << c.name << ": the same value again";
    }
}

using Group = JnDbAreaRoomGroupData;
using RoomCalc = JnDbQntRoomCalculationData;
using RoomGroupAccessTest = QntTest;

} // namespace

TEST_F(RoomGroupAccessTest, ParentsLevelLayerKeyAndCast) {
    ZevaDbRoomGroup group;
    group.decrementParents();
    EXPECT_EQ(group.parents(), 0) << "never below 0";
    group.incrementParents();
    group.incrementParents();
    group.decrementParents();
    EXPECT_EQ(group.parents(), 1);

    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    long long index = -1;
    (void)JnDbAreaStoryManager::instance().getStoryList(nullptr, names, ids, index);
    ASSERT_GE(index, 0) << "the sample stories give a story";
    ASSERT_EQ(group.setLevel(L"Keller"), Korv::eOk);
    EXPECT_EQ(group.level(), L"Keller");
    ASSERT_EQ(group.setLevel(L""), Korv::eOk);
    EXPECT_EQ(group.level(), names[static_cast<size_t>(index)]) << "an empty text takes the group's story";

    QelRmCString key;
    EXPECT_EQ(std::wstring(group.getLayerKey(key)), L"ROOMGROUP");
    EXPECT_EQ(ZevaDbRoomGroup::cast(nullptr), nullptr);
    EXPECT_EQ(ZevaDbAreaRoom::cast(&group), nullptr);
    EXPECT_EQ(ZevaDbRoomGroup::cast(&group), &group);
}

TEST(RecordAccessTest, RoomGroupRecordSettersMarkTheirBitEvenForAnUnchangedValue) {
    expectAlwaysMarked<Group>({
        {"roomGroupNo", [](Group& d) { d.setRoomGroupNo(L"G1"); }, 0x1},
        {"description", [](Group& d) { d.setDescription(L""); }, 0x2},
        {"globalReduction", [](Group& d) { d.setGlobalReduction(0.0); }, 0x4},
        {"freeAttributes", [](Group& d) { d.setFreeAttributes(QzArray<Group::FreeAttr>()); }, 0x8},
        {"subRooms", [](Group& d) { d.setSubRooms(QzArray<Group::SubRoom>()); }, 0x10},
        {"isGlobalReduction", [](Group& d) { d.setIsGlobalReduction(false); }, 0x20},
        {"startPoint", [](Group& d) { d.setStartPoint(KvGePoint2d(1, 2)); }, 0x40},
        {"styleId", [](Group& d) { d.setStyleId(KvDbObjectId()); }, 0x100},
        {"rotation", [](Group& d) { d.setRotation(0.5); }, 0x200},
        {"level", [](Group& d) { d.setLevel(L"EG"); }, 0x400},
        {"filter", [](Group& d) { d.setFilter(3); }, 0},
        {"attribute", [](Group& d) { d.setAttribute(L"a"); }, 0},
        {"storyIndex", [](Group& d) { d.setStoryIndex(2); }, 0},
    });
}

TEST(RecordAccessTest, RoomGroupMembersDefaultEmptyAndCopiesAreIndependent) {
    const Group::SubRoom none;
    EXPECT_EQ(none.handle, KvDbHandle());
    EXPECT_EQ(none.xrefHandle, KvDbHandle());
    EXPECT_TRUE(none.roomId.isNull());
    EXPECT_TRUE(none.xrefId.isNull());
    EXPECT_TRUE(none.number.IsEmpty() && none.description.IsEmpty() && none.level.IsEmpty() && none.xrefName.IsEmpty());
    EXPECT_EQ(none.refPath.GetSize(), 0);
    EXPECT_EQ(none.area, 0.0);
    EXPECT_FALSE(none.updated);
    EXPECT_FALSE(none.xrefMissing);

    Group group;
    Group::SubRoom member;
    member.number = L"1.01";
    member.refPath.Add(KvDbHandle(0x2A));
    group.subRooms().Add(member);
    Group copy(group);
    copy.subRooms()[0].refPath[0] = KvDbHandle(0x2B);
    copy.subRooms()[0].number = L"1.02";
    EXPECT_EQ(group.subRooms()[0].refPath[0], KvDbHandle(0x2A));
    EXPECT_EQ(std::wstring(group.subRooms()[0].number.GetString()), L"1.01");
}

TEST(RecordAccessTest, CalculationBaseSettersMarkOnlyAChange) {
    JnDbQntCalculationData calc;
    calc.setName(L"Walls");
    calc.resetModifiedFlag();
    calc.setName(L"Walls");
    EXPECT_EQ(calc.state(), 0u) << "the same text marks nothing";
    calc.setName(L"WALLS");
    EXPECT_EQ(calc.state(), 0x8u) << "letter case counts";
    EXPECT_EQ(std::wstring(calc.name().GetString()), L"WALLS");

    calc.resetModifiedFlag();
    calc.setSelectionId(KvDbObjectId());
    calc.setRangeId(KvDbObjectId());
    calc.setOutput(L"");
    calc.setDescription(L"");
    EXPECT_EQ(calc.state(), 0u) << "defaults again mark nothing";
    calc.setOutput(L"out.csv");
    calc.setDescription(L"d");
    EXPECT_EQ(calc.state(), 0x14u);
}

TEST(RecordAccessTest, BuildingPartCalculationSettersLeaveTheMaskAlone) {
    JnDbQntBpCalculationData calc;
    EXPECT_FALSE(calc.manual());
    calc.setManual(true);
    calc.setBpXRefHandles(QzArray<KvDbHandle>());
    calc.setBpRefPathArray(QzArray<QzArray<KvDbHandle>>());
    calc.setBpIdArray(KvArray<KvDbObjectId>());
    EXPECT_TRUE(calc.manual());
    EXPECT_EQ(calc.state(), 0u);
}

TEST(RecordAccessTest, RoomCalculationSettersAndSetRoomAt) {
    RoomCalc calc;
    EXPECT_TRUE(calc.allSelected());
    expectAlwaysMarked<RoomCalc>({
        {"selection", [](RoomCalc& d) { d.setSelection(QzArray<RoomCalc::QzQntRoomSelectionData>()); }, 0x800},
        {"rooms", [](RoomCalc& d) { d.setRooms(QzArray<RoomCalc::QzQntRoomData>()); }, 0x1000},
        {"allSelected", [](RoomCalc& d) { d.setAllSelected(true); }, 0x2000},
    });

    RoomCalc::QzQntRoomData r1, r2, r3;
    r1.reduction = 1;
    r2.reduction = 2;
    r3.reduction = 3;
    calc.setRoomAt(-1, r1);
    EXPECT_EQ(calc.state(), 0x1000u);
    ASSERT_EQ(calc.rooms().GetSize(), 1);
    calc.setRoomAt(0, r2);
    ASSERT_EQ(calc.rooms().GetSize(), 1);
    EXPECT_EQ(calc.rooms()[0].reduction, 2.0);
    calc.setRoomAt(5, r3);
    ASSERT_EQ(calc.rooms().GetSize(), 2);
    EXPECT_EQ(calc.rooms()[1].reduction, 3.0);

    // Assignment takes the mask with the fields; self-assignment changes nothing.
    RoomCalc other;
    other = calc;
    EXPECT_EQ(other.state(), calc.state());
    EXPECT_EQ(other.rooms().GetSize(), 2);
    other = static_cast<const RoomCalc&>(other);
    EXPECT_EQ(other.rooms().GetSize(), 2);
}

TEST(RecordAccessTest, RangeAndSelectionSettersAlwaysMarkTheirBit) {
    using Range = JnDbRangeData;
    using Sel = JnDbSelectionData;
    expectAlwaysMarked<Range>({
        {"strRange", [](Range& d) { d.setStrRange(L"R"); }, 0x1},
        {"description", [](Range& d) { d.setDescription(L""); }, 0x2},
        {"rangeArray", [](Range& d) { d.setRangeArray(QzArray<QzArray<bool>>()); }, 0x4},
        {"roomRange", [](Range& d) { d.setRoomRange(QzArray<bool>()); }, 0x8},
        {"psRange", [](Range& d) { d.setPSRange(QzDbPropSetsRange()); }, 0x10},
        {"entityCheckAllWorkPositions", [](Range& d) { d.setEntityCheckAllWorkPositions(QzArray<bool>()); }, 0x20},
    });
    expectAlwaysMarked<Sel>({
        {"strSel", [](Sel& d) { d.setStrSel(L"S"); }, 0x1},
        {"description", [](Sel& d) { d.setDescription(L""); }, 0x2},
        {"storyArray", [](Sel& d) { d.setStoryArray(QzArray<QelRmCString>()); }, 0x4},
        {"layerArray", [](Sel& d) { d.setLayerArray(QzArray<QelRmCString>()); }, 0x8},
        {"buildPartsArray", [](Sel& d) { d.setBuildPartsArray(QzArray<JnBPSelection>()); }, 0x10},
        {"refurbishClassificationArray",
         [](Sel& d) { d.setRefurbishClassificationArray(QzArray<Sel::RefurbishClassification>()); }, 0x20},
    });

    Range a, b;
    a.setStrRange(L"A");
    b.setStrRange(L"B");
    a.setMultipleSelState(0);
    a.compare(b);
    EXPECT_EQ(a.multipleSelState(), 0u) << "comparing ranges marks no differing field";
}

TEST_F(RoomGroupAccessTest, StoredSelectionKeepsACopyAndCastsOnlyItsOwnClass) {
    ZevaDbSelection selection;
    QzArray<JnBPSelection> parts;
    JnBPSelection walls;
    walls.bpType = 4;
    walls.propArray.Add(JnBPProp());
    parts.Add(walls);
    selection.setBuildPartsArray(parts);
    parts[0].propArray.RemoveAll();
    ASSERT_EQ(selection.buildPartsArray().GetSize(), 1);
    EXPECT_EQ(selection.buildPartsArray()[0].bpType, 4);
    EXPECT_EQ(selection.buildPartsArray()[0].propArray.GetSize(), 1) << "the record keeps its own copy";
    selection.setStoryAll(true);
    EXPECT_TRUE(selection.storyAll());
    EXPECT_FALSE(selection.layerAll());

    ZevaDbRoomRange range;
    range.setRange(7);
    EXPECT_EQ(range.range(), 7);
    EXPECT_EQ(ZevaDbSelection::cast(nullptr), nullptr);
    EXPECT_EQ(ZevaDbSelection::cast(&range), nullptr);
    EXPECT_EQ(ZevaDbSelection::cast(&selection), &selection);
    EXPECT_EQ(std::wstring(ZevaDbBuildPartsRange::className()), L"ZevaDbBuildPartsRange");
}

TEST_F(RoomGroupAccessTest, StyleDisplayPropertiesAndBoundaryLayerKey) {
    ZevaDbAreaRoomStyle style;
    EXPECT_EQ(style.setExtDescription(L"Wohnen"), Korv::eOk);
    EXPECT_EQ(std::wstring(style.extDescription().GetString()), L"Wohnen");
    ZevaDbDispPropsAreaRoom room;
    ZevaDbDispPropsRoomGroup group;
    EXPECT_EQ(room.defaultFieldCount(), 13);
    EXPECT_EQ(room.defaultSubAreasFieldCount(), 5);
    EXPECT_EQ(group.defaultFieldCount(), 6);
    room.setAddStoryToNumber(true);
    EXPECT_TRUE(room.addStoryToNumber());
    EXPECT_FALSE(room.addStoryToName());
    QelRmCString key;
    EXPECT_EQ(std::wstring(ZevaDbVB().getLayerKey(key)), L"VIRTBOUND");
}

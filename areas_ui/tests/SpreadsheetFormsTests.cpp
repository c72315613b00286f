// The spreadsheet forms of the area evaluation: sheet names, the row texts of the
// living-area forms, the net-floor-area sums, orderings and collection.
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "ZevaAreasUi/JnUiFormWoflOutput.h"
#include "ZevaAreasUi/JnUiNFADin277Output.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbEntity.h"
#include "qelprofile/QelGeRing.h"

namespace {

using SubAreaData = JnDbAreaRoomData::SubAreaData;
using GroupMember = JnDbAreaRoomGroupData::SubRoom;

QelGeRing formsRing(std::initializer_list<KvGePoint2d> points) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : points) pts.append(p);
    return QelGeRing(pts);
}

// ---- sheet names ---------------------------------------------------------------------

TEST(SpreadsheetSheetNames, CleanedCutAndUniqueIgnoringCase) {
    const CString forty(L"A123456789B123456789C123456789D123456789");
    struct Case {
        const char* name;
        CString base;
        std::vector<CString> taken;
        int firstSuffix;
        CString expected;
    };
    const Case cases[] = {
        {"plain", L"Flat", {L"Wohnflächenberechnung"}, 1, L"Flat"},
        {"second of a name", L"Flat", {L"Flat"}, 2, L"Flat (2)"},
        {"third of a name", L"Flat", {L"Flat", L"Flat (2)"}, 3, L"Flat (3)"},
        {"forbidden characters", L"A/B*C:D?E\\F[G]", {}, 1, L"A_B_C_D_E_F_G_"},
        {"cut to 31", forty, {}, 1, forty.Left(31)},
        {"equal after cleaning", L"A_B", {L"A/B", L"a_b"}, 1, L"A_B (2)"},
        {"equal to the form's name ignoring case", L"WOHNFLÄCHENBERECHNUNG", {L"Wohnflächenberechnung"}, 1,
         L"WOHNFLÄCHENBERECHNUNG (2)"},
        {"suffix keeps its room in 31", forty, {forty.Left(31)}, 2, forty.Left(27) + L" (2)"},
        {"suffix taken as well", L"Flat", {L"Flat", L"flat (2)"}, 2, L"Flat (3)"},
        {"edge apostrophes and empty", L"''", {}, 1, L"_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString name = JnUiExcelAutomation::uniqueSheetName(c.base, c.taken, c.firstSuffix);
        EXPECT_EQ(std::wstring(name.GetString()), std::wstring(c.expected.GetString()));
        EXPECT_LE(name.GetLength(), JnUiExcelAutomation::kMaxSheetName);
    }
}

// ---- net-floor-area sums and orderings -------------------------------------------------

SubArea nfaEntry(double area, const wchar_t* heightClass, std::initializer_list<double> shapes = {}) {
    SubArea s;
    s.area = area;
    s.heightClass = heightClass;
    for (double a : shapes) {
        SubAreaDissection d;
        d.area = a;
        s.dissections.Add(d);
    }
    return s;
}

NFADin277Output nfaRow(const wchar_t* number, const wchar_t* usage, wchar_t sector, double propReduction,
                       std::initializer_list<SubArea> entries, const wchar_t* story = L"EG") {
    NFADin277Output row;
    row.roomNumber = number;
    row.usageType = usage;
    row.nfaDivision = usage;
    row.detailedUsage = usage;
    row.sector = sector;
    row.propReduction = propReduction;
    row.story = story;
    for (const SubArea& e : entries) row.subAreas.Add(e);
    return row;
}

TEST(NetFloorAreaSums, ReducedAreasByUsageSectorAndHeightClass) {
    QzArray<NFADin277Output> rows;
    rows.Add(nfaRow(L"1", L"NUF 1", L'a', 10,
                    {nfaEntry(20, JnUiNFADin277Output::kHigh, {12, 8}), nfaEntry(4, JnUiNFADin277Output::kLow),
                     nfaEntry(-1, JnUiNFADin277Output::kHigh)}));
    double sum = 0;
    JnUiNFADin277Output::sumOfUsage(rows, L"NUF 1", L'a', true, sum);
    EXPECT_NEAR(sum, 20.7, 1e-9);
    JnUiNFADin277Output::sumOfUsageAndHeightClass(rows, JnUiNFADin277Output::kHigh, L"NUF 1", L'a', true, sum);
    EXPECT_NEAR(sum, 17.1, 1e-9);
    JnUiNFADin277Output::sumOfUsageAndHeightClass(rows, JnUiNFADin277Output::kLow, L"NUF 1", L'a', true, sum);
    EXPECT_NEAR(sum, 3.6, 1e-9);
    JnUiNFADin277Output::sumOfUsage(rows, L"NUF 1", L'b', true, sum);
    EXPECT_EQ(sum, 0.0) << "another sector counts nothing";
    JnUiNFADin277Output::sumOfUsage(rows, L"nuf 1", L'a', true, sum);
    EXPECT_EQ(sum, 0.0) << "usage texts compare case-sensitively";
    // Without the area source the shapes count: 12 + 8 less 10 %.
    JnUiNFADin277Output::sumOfDivision(rows, L"NUF 1", L'a', false, 0, sum);
    EXPECT_NEAR(sum, 18.0, 1e-9);
    JnUiNFADin277Output::sumOfDivisionAndHeightClass(rows, JnUiNFADin277Output::kLow, L"NUF 1", L'a', false, 2, sum);
    EXPECT_EQ(sum, 0.0);
}

TEST(NetFloorAreaSums, StoryRowsByNumberTextAndGroupsByHeightClass) {
    QzArray<NFADin277Output> rows;
    rows.Add(nfaRow(L"2", L"B", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kLow)}));
    rows.Add(nfaRow(L"10", L"A", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kHigh)}));
    rows.Add(nfaRow(L"1", L"C", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kHigh)}, L"OG"));
    rows.Add(nfaRow(L"1", L"A", L'a', 0, {nfaEntry(1, JnUiNFADin277Output::kHigh)}));
    QzArray<NFADin277Output> selected;
    JnUiNFADin277Output::rowsOfStory(Story{L"EG", 0, CString()}, rows, selected);
    ASSERT_EQ(selected.GetSize(), 3);
    EXPECT_EQ(std::wstring(selected[0].roomNumber), L"1");
    EXPECT_EQ(std::wstring(selected[1].roomNumber), L"10");
    EXPECT_EQ(std::wstring(selected[2].roomNumber), L"2");

    QzArray<CString> usages;
    JnUiNFADin277Output::usageTypesByHeightClass(rows, usages);
    ASSERT_EQ(usages.GetSize(), 3);
    EXPECT_EQ(std::wstring(usages[0]), L"A");
    EXPECT_EQ(std::wstring(usages[1]), L"C");
    EXPECT_EQ(std::wstring(usages[2]), L"B") << "a type only below 1,50 m comes last";
}

// ---- rooms in a drawing --------------------------------------------------------------

class SpreadsheetFormsRoomsTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setLengthPrecision(2);
        vars->setAreaPrecision(2);
        vars->setUseAreaRounding(false);
        vars->setNeglectBelowFlag(false);
        vars->setCalculationType(static_cast<ZevaDbVarsAreasQuantities::CalculationType>(0));
        collectionType = static_cast<int>(vars->collectionType());
        vars->close();
    }

    KvDbObjectId room(const wchar_t* number, const QelGeProfile& outline, unsigned short accountability = 100,
                      QzArray<SubAreaData> subs = {}, const wchar_t* level = L"EG") {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(outline);
        r->setRoomNumber(number);
        r->setDescription(L"Room|A");
        r->setUsageType(L"NUF 1");
        r->setSector(collectionType == 2 ? L'R' : L'a');
        r->setAccountability(accountability);
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
        EXPECT_EQ(r->setLevel(level), Korv::eOk);
        r->setSubAreas(subs);
        return testkit::addEntity(db, r);
    }

    KvDbObjectId group(const wchar_t* description, std::initializer_list<KvDbObjectId> members) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<GroupMember> list;
        for (const KvDbObjectId& id : members) {
            GroupMember m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->setDescription(description);
        return testkit::addEntity(db, g);
    }

    void addMember(const KvDbObjectId& groupId, const KvDbObjectId& member) {
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
        QzArray<GroupMember> list = g->subRooms();
        GroupMember m;
        m.roomId = member;
        m.handle = member.handle();
        list.Add(m);
        g->setSubRooms(list);
        g->close();
    }

    static AreaEvalData entry(const KvDbObjectId& id, const wchar_t* description = L"") {
        AreaEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.description = description;
        return e;
    }

    int collectionType = 0;
};

TEST_F(SpreadsheetFormsRoomsTest, RowTextsJoinShapesWrapFactorsAndDeductInFull) {
    // A 4 x 3 rectangle and a right triangle of legs 2 and 3 apart from it.
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(formsRing({{0, 0}, {4, 0}, {4, 3}, {0, 3}})), Korv::eOk);
    ASSERT_EQ(outline.appendRing(formsRing({{10, 0}, {12, 0}, {10, 3}})), Korv::eOk);
    SubAreaData niche;
    niche.sign = '-';
    niche.accountability = 0;
    niche.profile = xmltest::box(1, 1, 2, 1);
    QzArray<SubAreaData> subs;
    subs.Add(niche);
    const KvDbObjectId id = room(L"1", outline, 50, subs);

    JnUiFormWoflOutput form(L"", L"", QzArray<AreaEvalData>(), QzArray<AreaEvalData>());
    ZevaDbAreaRoom* r = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
    FormRowData row;
    form.fillRowData(db, r, row);
    r->close();
    EXPECT_EQ(std::wstring(row.label), L"Room A");
    EXPECT_EQ(std::wstring(row.areaFormula), L"0,50*(4,00 * 3,00 + (2,00 * 3,00) / 2)");
    EXPECT_NEAR(row.area, 7.5, 1e-9);
    EXPECT_EQ(std::wstring(row.deductionFormula), L"2,00 * 1,00") << "a deduction at 0 % counts in full";
    EXPECT_NEAR(row.deduction, 2.0, 1e-9);
    EXPECT_NEAR(row.area - row.deduction, 5.5, 1e-9);
}

TEST_F(SpreadsheetFormsRoomsTest, CollectionTakesEachRoomOnceThroughCyclicGroupsAndSkipsStaleMembers) {
    const KvDbObjectId a = room(L"1", xmltest::box(0, 0, 4, 5));
    const KvDbObjectId b = room(L"2", xmltest::box(10, 0, 2, 5));
    const KvDbObjectId gone = room(L"3", xmltest::box(20, 0, 2, 2));
    const KvDbObjectId c = room(L"4", xmltest::box(30, 0, 3, 3));
    const KvDbObjectId outer = group(L"Outer", {a});
    const KvDbObjectId inner = group(L"Inner", {outer, gone, b});
    addMember(outer, inner);  // Outer holds Inner, which holds Outer again
    KvDbEntity* erased = nullptr;
    ASSERT_EQ(kvdbOpenObject(erased, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(erased->erase(), Korv::eOk);
    erased->close();

    QzArray<AreaEvalData> rooms, groups;
    rooms.Add(entry(b));
    rooms.Add(entry(c));
    groups.Add(entry(outer));
    JnUiNFADin277Output output(L"", L"", rooms, groups, nullptr);
    std::vector<std::wstring> numbers;
    for (INT_PTR i = 0; i < output.rows().GetSize(); ++i) numbers.push_back(output.rows()[i].roomNumber.GetString());
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"1", L"2", L"4"}))
        << "the group's rooms first, the erased member skipped, room 2 listed once";
    ASSERT_GE(output.stories().GetSize(), 1);
    EXPECT_EQ(std::wstring(output.stories()[0].name), L"EG");
}

} // namespace

// The template output base without a spreadsheet: addresses, identities of the
// selected rooms, the groups collected for writing and their order, side drawings
// read once, the error dump, and the emptied dissection ring.
#include <gtest/gtest.h>

#include <vector>

#include "TemplateOutputTestSupport.h"
#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "qelprofile/QelGeRing.h"

namespace {

using templatetest::TemplateOutputTest;

// The base with empty steps, its services opened up for the tests.
class ProbeOutput : public JnOutputTemplate {
public:
    ProbeOutput(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups)
        : JnOutputTemplate(L"C:\\none.xlsx", &mOutput, rooms, groups) {}
    QzArray<SubRoomGroup> groups() {
        collectGroups(m_writtenGroups);
        return m_writtenGroups.items();
    }
    QzArray<SubRoomGroup> roomsOf(INT_PTR index) {
        QzArray<SubRoomGroup> rooms;
        KvDbObjectId id;
        EXPECT_NE(databaseOf(m_writtenGroups[index], id), nullptr);
        ZevaDbRoomGroup* g = nullptr;
        EXPECT_EQ(ZevaDbRoomGroup::open(g, id, KvDb::kForRead), Korv::eOk);
        if (g != nullptr) {
            (void)collectGroupRooms(g, index, rooms);
            g->close();
        }
        return rooms;
    }

protected:
    void prepareSheet(IDispatch*) override {}
    int fillSheet(IDispatch*, int&) override { return 0; }
    void fillUngroupedRooms(IDispatch*, int&) override {}
    void writeTotals(IDispatch*, int&) override {}
    void getSheetNameIds(int& first, int& second) override {
        first = 8027;
        second = 8028;
    }

private:
    CString mOutput;
};

class TemplateBaseTest : public TemplateOutputTest {
protected:
    static CString numberOf(const SubRoomGroup& g) {
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, g.objectId, KvDb::kForRead) != Korv::eOk) return L"?";
        const CString n = group->roomGroupNumber();
        group->close();
        return n;
    }
};

TEST(TemplateCells, AddressesFromIndexAndRow) {
    struct Case {
        int c1, r1, c2, r2;
        const wchar_t* cell;
        const wchar_t* range;
    } cases[] = {
        {0, 1, 0, 1, L"A1", L"A1:A1"},
        {20, 10, 20, 10, L"U10", L"U10:U10"},
        {0, 10, 20, 10, L"A10", L"A10:U10"},
        {25, 2000, 11, 7, L"Z2000", L"Z2000:L7"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(JnOutputTemplate::cellAddress(c.c1, c.r1).GetString(), c.cell);
        EXPECT_STREQ(JnOutputTemplate::rangeAddress(c.c1, c.r1, c.c2, c.r2).GetString(), c.range);
    }
}

TEST(TemplateCells, ErrorDumpPrintsTheCodeAsThirtyTwoBits) {
    testing::internal::CaptureStdout();
    JnOutputTemplate::reportComError(_com_error(static_cast<HRESULT>(0x800A03EC), L"Die Zelle fehlt.", L"Sheet"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Oops - hit an error!\n\tCode = 800a03ec\n\tCode meaning = ", 0), 0u) << out;
    EXPECT_NE(out.find("\n\tSource = Sheet\n\tDescription = Die Zelle fehlt.\n"), std::string::npos) << out;
}

TEST_F(TemplateBaseTest, EveryRoomKeepsItsOwnFlag) {
    const KvDbObjectId a = room(L"1", L"EG");
    const KvDbObjectId gone = room(L"2", L"EG");
    const KvDbObjectId b = room(L"3", L"EG");
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    QzArray<AreaEvalData> side = sideFile("side.dwg", {L"7", L"8"});
    AreaEvalData unreadable = side[0];
    unreadable.xrefMissing = true;
    const QzArray<AreaEvalData> rooms =
        list({entry(a, L"EG"), unreadable, entry(gone, L"EG"), side[0], side[1], entry(b, L"EG")});
    ProbeOutput out(rooms, {});
    ASSERT_EQ(out.roomIdentities().size(), 6);
    EXPECT_EQ(out.roomIdentities()[1].dwgPath, unreadable.xrefName) << "only the path of an unreadable file";
    EXPECT_TRUE(out.roomIdentities()[1].handle.isNull());
    EXPECT_EQ(out.drawings().readCount(), 1) << "two rooms of one file read it once";

    EXPECT_TRUE(out.markRoomUsed(out.roomIdentities()[5]));
    EXPECT_TRUE(out.markRoomUsed(out.roomIdentities()[4]));
    SubRoomGroup stranger = out.roomIdentities()[0];
    stranger.handlePath.Add(KvDbHandle(0x99));
    EXPECT_FALSE(out.markRoomUsed(stranger)) << "a longer handle path is another room";
    const bool expected[] = {false, false, false, false, true, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out.roomUsed()[i], expected[i]) << "entry " << i;
}

TEST_F(TemplateBaseTest, IdentitiesCompareEverythingButTheObjectId) {
    SubRoomGroup a;
    a.objectId = room(L"1", L"EG");
    a.handle = KvDbHandle(0x2A);
    a.dwgPath = L"C:\\a.dwg";
    a.handlePath.Add(KvDbHandle(1));
    SubRoomGroup b = a;
    b.objectId = KvDbObjectId();
    EXPECT_EQ(a, b);
    SubRoomGroup c = a;
    c.dwgPath = L"C:\\A.dwg";
    EXPECT_NE(a, c) << "paths compare with case";
    SubRoomGroup d = a;
    d.handlePath[0] = KvDbHandle(2);
    EXPECT_NE(a, d);
    SubRoomGroupList listed;
    listed.add(c);
    listed.add(a);
    EXPECT_EQ(listed.find(b), 1);
    EXPECT_EQ(listed.find(d), -1);
}

TEST_F(TemplateBaseTest, GroupsAreCollectedOnceAndSortedAsText) {
    const KvDbObjectId r = room(L"1", L"EG");
    const KvDbObjectId inner = group(L"5", L"EG", {r});
    const KvDbObjectId nested = group(L"4", L"EG", {inner});
    const KvDbObjectId ten = group(L"10", L"EG", {nested, r});
    const KvDbObjectId two = group(L"2", L"EG", {nested});
    const KvDbObjectId twoA = group(L"2a", L"EG", {r});
    const KvDbObjectId threeA = group(L"3", L"EG", {r});
    const KvDbObjectId threeB = group(L"3", L"EG", {r});
    // The same group twice, and a nested group also selected itself.
    ProbeOutput out({}, list({entry(twoA, L"EG"), entry(ten, L"EG"), entry(two, L"EG"), entry(ten, L"EG"),
                              entry(threeB, L"EG"), entry(threeA, L"EG"), entry(inner, L"EG")}));
    const QzArray<SubRoomGroup> groups = out.groups();
    std::vector<std::wstring> numbers;
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) numbers.push_back(numberOf(groups[i]).GetString());
    const std::vector<std::wstring> expected = {L"10", L"2", L"2a", L"3", L"3", L"4", L"5"};
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(groups[3].objectId, threeB) << "equal numbers keep the selection order";
    EXPECT_EQ(out.groups().GetSize(), groups.GetSize()) << "collecting again adds nothing";
}

TEST_F(TemplateBaseTest, CyclicMembershipEnds) {
    const KvDbObjectId r = room(L"1", L"EG");
    const KvDbObjectId a = group(L"A", L"EG", {r});
    const KvDbObjectId b = group(L"B", L"EG", {a});
    setMembers(a, {r, b});
    ProbeOutput out({}, list({entry(a, L"EG")}));
    const QzArray<SubRoomGroup> groups = out.groups();
    ASSERT_EQ(groups.GetSize(), 2);
    EXPECT_EQ(groups[0].objectId, a);
    EXPECT_EQ(groups[1].objectId, b);
}

TEST_F(TemplateBaseTest, GroupRoomsOfTheCollectionTypeOnly) {
    const KvDbObjectId r1 = room(L"1", L"EG");
    const KvDbObjectId r2 = room(L"2", L"EG");
    collectionType = 2; // a room of another collection type
    const KvDbObjectId other = room(L"3", L"EG");
    collectionType = 0;
    const KvDbObjectId gone = room(L"4", L"EG");
    const KvDbObjectId g = group(L"1", L"EG", {r1, other, gone, r2});
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    ProbeOutput out({}, list({entry(g, L"EG")}));
    ASSERT_EQ(out.groups().GetSize(), 1);
    const QzArray<SubRoomGroup> rooms = out.roomsOf(0);
    ASSERT_EQ(rooms.GetSize(), 2) << "an erased member is skipped, the walk goes on";
    EXPECT_EQ(rooms[0].objectId, r1);
    EXPECT_EQ(rooms[1].objectId, r2);
}

TEST_F(TemplateBaseTest, LevelsOfRoomsThenGroupsOnce) {
    const KvDbObjectId a = room(L"1", L"EG");
    const KvDbObjectId b = room(L"2", L"EG");
    const KvDbObjectId g = group(L"1", L"OG", {a});
    ProbeOutput out(list({entry(a, L"EG"), entry(b, L"EG")}), list({entry(g, L"OG"), entry(g, L"EG")}));
    EXPECT_STREQ(out.levelList().GetString(), L"EG, OG");
}

// Parts printed so that they add up to the printed total: each part as a cell shows it, and each
// step the printed parts miss goes to the part that rounding moved furthest the other way.
// - four zones of an attic: 66.69, -2.24 twice, and two halves of 9.872690, 4.936345, shown
//   -4.94 (0.003655 past it): 52.33 under 52.34, so the first of those prints -4.93;
// - two shapes 16.367632 (16.37, 0.002368 over) and 2.607237 (2.61, 0.002763 over) under 18.97:
//   the second prints 2.60;
// - parts that add up already, and no parts, stay as they are;
// - four parts of 0.004 (each 0.00) under 0.016 (0.02): two steps, on the first two;
// - a rounding step of 0.5 to the nearest: 1.2 and 1.2 round to 1.0 each under 2.4 (2.5): the
//   first prints 1.5.
TEST_F(TemplateBaseTest, PartsPrintFiguresThatAddUpToTheTotal) {
    const struct {
        const char* name;
        std::vector<double> parts;
        double total, precision;
        short rounding;
        std::vector<double> printed;
    } cases[] = {
        {"attic",
         {66.69, -2.239074, -2.239074, -4.936345, -4.936345},
         52.339162,
         2,
         0,
         {66.69, -2.24, -2.24, -4.93, -4.94}},
        {"two shapes", {16.367632, 2.607237}, 18.974869, 2, 0, {16.37, 2.60}},
        {"adding up", {1.25, 2.5}, 3.75, 2, 0, {1.25, 2.5}},
        {"no parts", {}, 5, 2, 0, {}},
        {"two steps", {0.004, 0.004, 0.004, 0.004}, 0.016, 2, 0, {0.01, 0.01, 0, 0}},
        {"rounding step", {1.2, 1.2}, 2.4, 0.5, 3, {1.5, 1.0}},
    };
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setAreaPrecision(2);
    vars->close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> printed = shownCellParts(c.parts, c.total, c.precision, c.rounding);
        ASSERT_EQ(printed.size(), c.printed.size());
        for (std::size_t i = 0; i < printed.size(); ++i) EXPECT_NEAR(printed[i], c.printed[i], 1e-12) << i;
    }
}

TEST(TemplateRings, ClearedRingGivesAreaZero) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)})
        pts.append(p);
    QelGeRing ring(pts);
    ASSERT_NEAR(ring.area(), 12.0, 1e-9);
    JnDbAreaDissection::clearShapeRing(ring);
    CString formula;
    double area = -1;
    (void)JnDbAreaDissection::getShapeFormula(nullptr, ring, formula, area);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(ring.area(), 0.0);
}

} // namespace

// "ZEVA_AREA_GROUP": members picked one at a time and the group written at the
// stamp point, the numbers stepped, a member picked twice, an empty answer
// before any member, the undo keyword, a group the drawing refuses, the display
// properties the group takes after its settings sheet, and a new group's grips.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "korvex/Host.h"
#include "kvcore/KvEdGrips.h"
#include "kvui/UiDriver.h"
#include "qeldisplay/QelDispRepManager.h"
#include "kvbase/strings.h"

namespace {

class GroupPromptTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        const std::vector<KvDbObjectId> ids = twoRooms();
        ASSERT_EQ(ids.size(), 2u);
        for (size_t i = 0; i < ids.size(); ++i) pick[i] = "@pick h:" + handle(ids[i]) + " @ 1,1,0\n";
    }
    static std::string handle(const KvDbObjectId& id) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(id.handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    }
    void setNextGroupNumber(const wchar_t* number) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setGroupNumber(number);
        vars->close();
    }
    struct Group {
        std::wstring number;
        int members = 0;
        KvGePoint2d stamp; // the start point, which the stamp and its frame are drawn centred on
    };
    std::vector<Group> groups() {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, ids);
        std::vector<Group> out;
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbRoomGroup* group = nullptr;
            if (ids[i].isErased() || ZevaDbRoomGroup::open(group, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            out.push_back({group->roomGroupNumber().GetString(), static_cast<int>(group->subRooms().GetSize()),
                           group->startPoint()});
            group->close();
        }
        return out;
    }
    int count(unsigned id) {
        const std::wstring text = zeva::areas::text(id).GetString();
        int n = 0;
        for (size_t at = transcript().find(text); at != std::wstring::npos; at = transcript().find(text, at + 1)) ++n;
        return n;
    }
    std::string pick[2];
};

TEST_F(GroupPromptTest, PickedMembersMakeAGroupAndTheNumberSteps) {
    struct Case {
        const wchar_t* start;
        const wchar_t* second;
    } cases[] = {{L"09", L"10"}, {L"A1", L"A2"}};
    for (const Case& c : cases) {
        setNextGroupNumber(c.start);
        const size_t before = groups().size();
        // Two groups in one run: both rooms, then the first room alone.
        run("ZEVA_AREA_GROUP\n" + pick[0] + pick[1] + "\n4.5,5\n" + pick[0] + "\n4.5,6\n^C\n");
        const std::vector<Group> found = groups();
        ASSERT_EQ(found.size(), before + 2) << kv::toUtf8(transcript());
        EXPECT_EQ(found[before].number, c.start);
        EXPECT_EQ(found[before].members, 2);
        EXPECT_EQ(found[before + 1].number, c.second);
        EXPECT_EQ(found[before + 1].members, 1);
        // Each stamp stands where it was given, not at a member's corner or the members' centre.
        EXPECT_TRUE(found[before].stamp.isEqualTo(KvGePoint2d(4.5, 5)));
        EXPECT_TRUE(found[before + 1].stamp.isEqualTo(KvGePoint2d(4.5, 6)));
    }
}

// A group gives its grips as soon as the command made it, before anything drew it: in a drawing
// never drawn (it has no record of frames yet) and in one drawn before the group was made. The
// grips are the ones the next REGEN gives: the stamp's at the point typed, the four corners of its
// frame, which is centred on the stamp (opposite corners average to the stamp point), and where
// the line to each of the two members leaves the frame and meets the member's stamp (2 x 2).
// Dragging the stamp's grip by (1, 0) moves the stamp from (4.5, y) to (5.5, y).
TEST_F(GroupPromptTest, ANewGroupGivesItsGripsAtOnce) {
    const KvGePoint2d stamps[] = {{4.5, 5}, {4.5, 7}};
    for (const KvGePoint2d& at : stamps) {
        SCOPED_TRACE(at.y == 5 ? "a drawing never drawn" : "a drawing drawn before the group was made");
        if (at.y != 5) run("REGEN\n");
        const size_t before = groups().size();
        run("ZEVA_AREA_GROUP\n" + pick[0] + pick[1] + "\n" + std::to_string(at.x) + "," + std::to_string(at.y) +
            "\n^C\n");
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, ids);
        ASSERT_EQ(ids.length(), static_cast<int>(before) + 1) << kv::toUtf8(transcript());
        const KvDbObjectId id = ids[ids.length() - 1];
        KvArray<KvGePoint3d> atOnce, afterRegen;
        ASSERT_EQ(kvgrips::gripPoints(id, atOnce), Korv::eOk);
        ASSERT_EQ(atOnce.length(), 9);
        EXPECT_TRUE(KvGePoint2d(atOnce[0].x, atOnce[0].y).isEqualTo(at));
        EXPECT_NEAR((atOnce[1].x + atOnce[3].x) / 2, at.x, 1e-9);
        EXPECT_NEAR((atOnce[1].y + atOnce[3].y) / 2, at.y, 1e-9);
        EXPECT_GT(atOnce[2].x - atOnce[1].x, 0.0) << "a frame with a width";
        run("REGEN\n");
        ASSERT_EQ(kvgrips::gripPoints(id, afterRegen), Korv::eOk);
        ASSERT_EQ(afterRegen.length(), atOnce.length());
        for (int i = 0; i < atOnce.length(); ++i) EXPECT_TRUE(atOnce[i].isEqualTo(afterRegen[i])) << "grip " << i;
        KvArray<int> stampGrip;
        stampGrip.append(0);
        ASSERT_EQ(kvgrips::moveGripPoints(id, stampGrip, KvGeVector3d(1, 0, 0)), Korv::eOk);
        EXPECT_TRUE(groups().back().stamp.isEqualTo(KvGePoint2d(at.x + 1, at.y)));
    }
}

TEST_F(GroupPromptTest, AnEmptyAnswerBeforeAnyMemberCancelsAndARepeatedPickIsRefused) {
    run("ZEVA_AREA_GROUP\n\n");
    EXPECT_TRUE(groups().empty());
    // The repeated pick is refused: the script ends at its line with the message, and the
    // group being built is not written.
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_GROUP\n" + pick[0] + pick[0] + "\n4.5,5\n^C\n", 3, L"ZEVA_AREA_GROUP",
                                 zeva::areas::text(4008).GetString(), &said))
        << kv::toUtf8(said);
    EXPECT_EQ(count(4008), 1) << kv::toUtf8(transcript());
    EXPECT_TRUE(groups().empty());
    // Picked once, the room makes the group.
    run("ZEVA_AREA_GROUP\n" + pick[0] + "\n4.5,5\n^C\n");
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0].members, 1);
}

TEST_F(GroupPromptTest, UndoErasesTheLastGroupAndGivesItsNumberBack) {
    setNextGroupNumber(L"01");
    const std::string undo = kv::toUtf8(zeva::areas::baseUiText(10206).GetString()) + "\n";
    run("ZEVA_AREA_GROUP\n" + pick[0] + "\n4.5,5\n" + pick[1] + "\n4.5,6\n" + undo + pick[1] + "\n4.5,7\n^C\n");
    const std::vector<Group> found = groups();
    ASSERT_EQ(found.size(), 2u) << kv::toUtf8(transcript());
    EXPECT_EQ(found[0].number, L"01");
    EXPECT_EQ(found[1].number, L"02") << "the undone group's number is taken again";
}

// The model space held open for write by someone else: the group cannot be added.
TEST_F(GroupPromptTest, AGroupTheDrawingRefusesKeepsItsMembersAndNumber) {
    setNextGroupNumber(L"05");
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    // The stamp point that would write the group is refused: the script ends at its line.
    std::wstring said;
    const bool refused = runRefusedAnswer("ZEVA_AREA_GROUP\n" + pick[0] + "\n4.5,5\n^C\n", 4, L"ZEVA_AREA_GROUP",
                                          zeva::areas::text(4052).GetString(), &said);
    ms->close();
    EXPECT_TRUE(refused) << kv::toUtf8(said);
    EXPECT_EQ(count(4052), 1) << kv::toUtf8(transcript());
    EXPECT_TRUE(groups().empty());
    // The next run starts from the same number.
    run("ZEVA_AREA_GROUP\n" + pick[0] + "\n4.5,5\n^C\n");
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0].number, L"05");
}

// The palette beside the prompt writes what is typed into the group being built.
TEST_F(GroupPromptTest, ThePaletteEditsTheGroupBeingBuilt) {
    setNextGroupNumber(L"01");
    run("ZEVA_AREA_GROUP\n@window \"Raumgruppe\" { set 1110 \"Keller\"; set 1049 \"K\"; click 2147 }\n" + pick[0] +
        "\n4.5,5\n^C\n");
    const std::vector<Group> found = groups();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_EQ(found[0].number, L"K1") << "a number without a digit gets one";
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_STREQ(vars->groupNumber().GetString(), L"K2");
    vars->close();
}

// The settings keyword's sheet: after OK the group takes the display properties of the
// style the sheet chose, read into the display-properties tree ("@tree" looks while the
// prompt asks again); Cancel reads nothing.
TEST_F(GroupPromptTest, AfterTheSheetTheGroupReadsItsStylesDisplayProperties) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    bool read = false;
    kvhost::registerScriptCommand(
        L"tree",
        [&read](kvhost::Host&, const std::wstring&, std::wstring&) {
            int64_t index = -1;
            read = QzDbDispPropsManager::instance().findClassNode(ZevaDbRoomGroup::desc(), index) != nullptr;
            return true;
        },
        true);
    for (const bool ok : {false, true}) {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1028}, [ok](kvui::DialogDriver& d) {
            // Whatever the sheet's pages read goes: what stands afterwards is the prompt's.
            QzDbDispPropsManager::instance().createDisplayPropsTree();
            if (ok) d.ok();
            else d.cancel();
        });
        run("ZEVA_AREA_GROUP\n" + kv::toUtf8(zeva::areas::baseUiText(10205).GetString()) + "\n@tree\n^C\n");
        EXPECT_EQ(read, ok) << (ok ? "OK" : "Cancel");
    }
    kvhost::registerScriptCommand(L"tree", nullptr);
    QzDbDispPropsManager::instance().createDisplayPropsTree();
}

} // namespace

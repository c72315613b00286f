// Selected area objects edited through the framework's modify command: one room,
// several rooms in one sheet, the automatic switch and its recalculation, floor
// areas one at a time, and the refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntities.h"
#include "kvui/UiDriver.h"
#include "testkit/TempDir.h"

namespace {

void setSysVar(const wchar_t* name, const wchar_t* text) {
    resbuf rb = {};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(text);
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}

class RoomEditTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        roomIds = twoRooms();
        ASSERT_EQ(roomIds.size(), 2u) << kv::toUtf8(transcript());
    }

    struct Facts {
        std::wstring number, tlff;
        bool automatic = false;
        double area = 0;
    };
    Facts facts(const KvDbObjectId& id) {
        Facts f;
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return f;
        f.number = room->roomNumber().GetString();
        f.tlff = room->tlff().GetString();
        f.automatic = room->getIsAutomatic();
        f.area = room->area();
        room->close();
        return f;
    }
    int count(unsigned id) {
        const std::wstring text = zeva::areas::text(id).GetString();
        int n = 0;
        for (size_t at = transcript().find(text); at != std::wstring::npos; at = transcript().find(text, at + 1)) ++n;
        return n;
    }
    std::vector<KvDbObjectId> roomIds;
};

TEST_F(RoomEditTest, OneRoomTakesTheSheetsValuesAndCancelLeavesIt) {
    const std::wstring next = nextRoomNumber();
    for (bool ok : {false, true}) {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
            d.edit(1024).type(L"B7");
            ASSERT_TRUE(d.page(1));
            d.edit(1134).type(L"+0.12");
            if (ok) d.ok();
            else d.cancel();
        });
        EXPECT_TRUE(modify({roomIds[0]}));
        const Facts f = facts(roomIds[0]);
        EXPECT_EQ(f.number, ok ? L"B7" : L"R1.01") << ok;
        EXPECT_EQ(f.tlff, ok ? L"+0.12" : L"") << ok;
        EXPECT_NEAR(f.area, 12.0, 1e-9) << "the contour is kept";
        EXPECT_EQ(facts(roomIds[1]).number, L"R1.02") << "the other room is not touched";
        EXPECT_EQ(nextRoomNumber(), next) << "an edited room's number is not the next new room's";
    }
    EXPECT_TRUE(kvui::UiDriver::instance().pending().empty());
}

// The same edit while a reader holds the room from before the command: it cannot be opened for
// write, so the number typed is lost; the command says so with the status and counts as
// refused, and the room keeps R1.01. With nothing held: B7, silently.
TEST_F(RoomEditTest, OneRoomThatCannotTakeTheSheetsValuesIsNamedAndCountedAsFailed) {
    const std::wstring format = zeva::areas::text(4058).GetString();
    const std::wstring lead = format.substr(0, format.find(L'%'));
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "nothing held");
        ZevaDbAreaRoom* reader = nullptr;
        if (held) {
            ASSERT_EQ(ZevaDbAreaRoom::open(reader, roomIds[0], KvDb::kForRead), Korv::eOk);
        }
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [](kvui::DialogDriver& d) {
            d.edit(1024).type(L"B7");
            d.ok();
        });
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        EXPECT_TRUE(modify({roomIds[0]}));
        if (reader != nullptr) reader->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(lead) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        EXPECT_EQ(facts(roomIds[0]).number, held ? L"R1.01" : L"B7");
    }
}

TEST_F(RoomEditTest, SeveralRoomsKeepTheirNumbersAndAllTakeWhatWasSet) {
    std::wstring shownNumber;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
        shownNumber = d.text(1024);
        ASSERT_TRUE(d.page(1));
        d.edit(1134).type(L"+0.05");
        d.ok();
    });
    EXPECT_TRUE(modify({roomIds[0], roomIds[1]}));
    EXPECT_NE(shownNumber, L"R1.01") << "the numbers differ";
    EXPECT_EQ(facts(roomIds[0]).number, L"R1.01");
    EXPECT_EQ(facts(roomIds[1]).number, L"R1.02");
    EXPECT_EQ(facts(roomIds[0]).tlff, L"+0.05");
    EXPECT_EQ(facts(roomIds[1]).tlff, L"+0.05");
}

// The same with a reader holding the second room from before the command: it cannot be opened
// for write and keeps its empty level, the first takes +0.05; the command says so with the
// status and counts as refused. With nothing held both take +0.07, silently.
TEST_F(RoomEditTest, ARoomOfSeveralThatCannotTakeTheSheetsValuesIsNamedAndCountedAsFailed) {
    const std::wstring format = zeva::areas::text(4059).GetString();
    const std::wstring lead = format.substr(0, format.find(L'%'));
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "nothing held");
        ZevaDbAreaRoom* reader = nullptr;
        if (held) {
            ASSERT_EQ(ZevaDbAreaRoom::open(reader, roomIds[1], KvDb::kForRead), Korv::eOk);
        }
        const wchar_t* typed = held ? L"+0.05" : L"+0.07";
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [typed](kvui::DialogDriver& d) {
            ASSERT_TRUE(d.page(1));
            d.edit(1134).type(typed);
            d.ok();
        });
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        EXPECT_TRUE(modify({roomIds[0], roomIds[1]}));
        if (reader != nullptr) reader->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(lead) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        EXPECT_EQ(facts(roomIds[0]).tlff, typed);
        EXPECT_EQ(facts(roomIds[1]).tlff, held ? L"" : typed);
    }
}

// Three rooms with their own descriptions: the description combo shows the
// "varies" text; OK without touching it leaves each room its own, choosing a
// description gives it to all three.
TEST_F(RoomEditTest, SeveralRoomsKeepTheirDescriptionsUntilOneIsChosenForAll) {
    testkit::TempDir dir{"roomedit"};
    {
        std::ofstream table(dir.native("rooms.txt"));
        table << "Bad,Sanitaer,100,NUF,7-Sonstige,(S),Fliesen\n"
                 "Flur,Verkehr,100,VF,9-Verkehr,(R),Estrich\n";
    }
    {
        QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"Room parameters file", dir.file("rooms.txt").c_str()));
    }
    wallBox(10, 0, 14, 3);
    run("ZEVA_AREA_ROOM\n12,1.5\n\n");
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
    ASSERT_EQ(ids.length(), 3);
    const std::vector<std::wstring> names = {L"K\u00fcche", L"Bad", L"Flur"};
    std::vector<KvDbObjectId> three;
    for (int i = 0; i < 3; ++i) {
        three.push_back(ids[i]);
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[i], KvDb::kForWrite), Korv::eOk);
        room->setDescription(names[static_cast<size_t>(i)].c_str());
        room->close();
    }
    const auto description = [](const KvDbObjectId& id) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return std::wstring();
        const std::wstring text = room->description().GetString();
        room->close();
        return text;
    };
    for (const bool choose : {false, true}) {
        std::wstring shown;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070}, [&](kvui::DialogDriver& d) {
            shown = d.text(1036);
            if (choose) d.select(1036, std::wstring(L"Bad"));
            d.ok();
        });
        EXPECT_TRUE(modify(three));
        EXPECT_EQ(shown, std::wstring(zeva::areas::baseUiText(10571).GetString()));
        for (size_t i = 0; i < three.size(); ++i)
            EXPECT_EQ(description(three[i]), choose ? std::wstring(L"Bad") : names[i]) << choose << " " << i;
    }
}

TEST_F(RoomEditTest, SwitchingToManualDropsTheContourSearchAndBackRecalculates) {
    ASSERT_TRUE(facts(roomIds[0]).automatic);
    const std::wstring no = zeva::areas::baseUiText(10613).GetString();
    const std::wstring yes = zeva::areas::baseUiText(10614).GetString();
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070},
                                            [&](kvui::DialogDriver& d) { d.select(1054, no).ok(); });
    EXPECT_TRUE(modify({roomIds[0]}));
    EXPECT_FALSE(facts(roomIds[0]).automatic);
    EXPECT_EQ(count(1047), 1) << kv::toUtf8(transcript());

    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070},
                                            [&](kvui::DialogDriver& d) { d.select(1054, yes).ok(); });
    EXPECT_TRUE(modify({roomIds[0]}));
    EXPECT_TRUE(facts(roomIds[0]).automatic);
    EXPECT_EQ(count(1048), 1) << kv::toUtf8(transcript());
    EXPECT_NEAR(facts(roomIds[0]).area, 12.0, 1e-9);

    // Both rooms at once: one switch message after all rooms.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11070},
                                            [&](kvui::DialogDriver& d) { d.select(1054, no).ok(); });
    EXPECT_TRUE(modify({roomIds[0], roomIds[1]}));
    EXPECT_FALSE(facts(roomIds[0]).automatic);
    EXPECT_FALSE(facts(roomIds[1]).automatic);
    EXPECT_EQ(count(1047), 2);
}

TEST_F(RoomEditTest, RefusalsOpenNoSheet) {
    const KvDbObjectId floor1 = testkit::addEntity(db, new ZevaDbFloorArea);
    const KvDbObjectId floor2 = testkit::addEntity(db, new ZevaDbFloorArea);
    std::wstring boxText;
    kvui::UiDriver::instance().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        boxText = r.text;
        EXPECT_EQ(r.caption, L"Korvex");
        return IDOK;
    });
    EXPECT_FALSE(modify({floor1, floor2}));
    EXPECT_EQ(boxText, std::wstring(zeva::areas::baseUiText(10426).GetString()));

    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    EXPECT_FALSE(modify({line})) << "a class it does not edit";
    EXPECT_FALSE(modify({KvDbObjectId()})) << "an object that does not open";

    // While a reference is edited in place: the guard's message and nothing else.
    setSysVar(L"REFEDITNAME", L"Haus");
    EXPECT_FALSE(modify({roomIds[0]}));
    setSysVar(L"REFEDITNAME", L"");
    EXPECT_TRUE(kvui::UiDriver::instance().pending().empty());
}

} // namespace

// The room export from the user interface: the export dialog's counts, status and
// buttons, its settings dialog and their storage, the progress bar, the export and
// removal it runs, and the rooms/spaces switch.
#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/QzUiRoomToSpaceDlg.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaBaseUi/QzUiTaskDialog.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvui/UiDriver.h"
#include "kvwin/user.h"
#include "qelbase/QelRmCString.h"

namespace {

std::wstring exportText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaAreasUi", id);
    std::wstring text = s.GetString();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

bool enabled(kvui::DialogDriver& d, int id) { return IsWindowEnabled(d.control(id)) != FALSE; }

JnDbExportState exportState() {
    JnDbExportState state;
    JnDbExportManager::instance()->prepareExport(&state);
    return state;
}

class RoomExportTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        QzRegistry_ reg(CString(L"RoomExport"), KvDb::kForWrite, CString(L"ROOM_EXPORT"), false);
        (void)reg.removeSubkeys();
    }
    void TearDown() override {
        kvui::UiDriver::instance().clearHandlers();
        AreasHostTest::TearDown();
    }
    void oneRoom() {
        wallBox(0, 0, 4, 3);
        setNextRoomNumber(L"R1.01");
        run("ZEVA_AREA_ROOM\n2,1.5\n\n");
        ASSERT_EQ(rooms().size(), 1u);
    }
};

TEST(RoomExportProgressBar, StepWrapsOnlyPastTheUpperBound) {
    QzProgressBar bar;
    EXPECT_EQ(bar.lower(), 0);
    EXPECT_EQ(bar.upper(), 0);
    EXPECT_EQ(bar.position(), 0);
    bar.start(CString(L"Export"), 0, 3);
    EXPECT_EQ(bar.position(), 0);
    bar.step(3);
    EXPECT_EQ(bar.position(), 3) << "the upper bound itself does not wrap";
    bar.step(1);
    EXPECT_EQ(bar.position(), 0) << "one past the upper bound wraps";
    bar.stop();
}

TEST_F(RoomExportTest, StoredOptionsStartAtTheDefaultsAndRoundTrip) {
    const JnDbExportOptions fresh = QzUiRoomToSpaceDlg::readOptions();
    EXPECT_EQ(fresh.material, 0u);
    EXPECT_EQ(fresh.subareas, 0u);
    EXPECT_EQ(fresh.display, 0u);
    EXPECT_EQ(fresh.stampRoom, 0u);
    EXPECT_EQ(fresh.stampGroup, 1u);
    EXPECT_EQ(fresh.hide, 2u);
    EXPECT_FALSE(fresh.nonAssociative || fresh.erase || fresh.log);
    EXPECT_TRUE(fresh.logFile.IsEmpty());

    JnDbExportOptions o = fresh;
    o.material = 1;
    o.catalog = L"C:\\Kataloge\\Raumbuch.dwg";
    o.stampGroup = 2;
    o.hide = 0;
    o.log = 1;
    o.logFile = L"C:\\log.txt"; // a result of a run: never stored
    QzUiRoomToSpaceDlg::writeOptions(o);
    const JnDbExportOptions back = QzUiRoomToSpaceDlg::readOptions();
    EXPECT_EQ(back.material, 1u);
    EXPECT_EQ(std::wstring(back.catalog.GetString()), L"C:\\Kataloge\\Raumbuch.dwg");
    EXPECT_EQ(back.stampGroup, 2u);
    EXPECT_EQ(back.hide, 0u);
    EXPECT_EQ(back.log, 1);
    EXPECT_TRUE(back.logFile.IsEmpty());
}

TEST_F(RoomExportTest, NothingToExportDisablesRunAndSaysSo) {
    bool seen = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1559}, [&](kvui::DialogDriver& d) {
        seen = true;
        EXPECT_EQ(d.checked(1500), BST_CHECKED) << "export mode first";
        EXPECT_FALSE(enabled(d, 1497));
        EXPECT_TRUE(enabled(d, 1498));
        EXPECT_NE(d.text(1502).find(exportText(5093)), std::wstring::npos) << kv::toUtf8(d.text(1502));
        d.click(1501);
        EXPECT_FALSE(enabled(d, 1498)) << "no settings in remove mode";
        EXPECT_FALSE(enabled(d, 1497)) << "nothing exported yet";
        d.cancel();
    });
    run("ZEVA_AREA_REX\n");
    EXPECT_TRUE(seen);
}

TEST_F(RoomExportTest, ExportThenRemoveThroughTheDialog) {
    oneRoom();
    resbuf echo = {};
    echo.restype = RTSHORT;
    echo.resval.rint = 1;
    ASSERT_EQ(kvedSetVar(L"CMDECHO", &echo), RTNORM);
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1559}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(enabled(d, 1497));
        EXPECT_EQ(d.text(1502).find(exportText(5093)), std::wstring::npos);
        d.click(1497);
        d.click(1501);
        EXPECT_TRUE(enabled(d, 1497)) << "the export made spaces to remove";
        d.ok();
    });
    run("ZEVA_AREA_REX\n");
    EXPECT_EQ(exportState().spaces, 1) << kv::toUtf8(transcript());
    EXPECT_EQ(exportState().exportStatus, 1u);
    echo = {};
    ASSERT_EQ(kvedGetVar(L"CMDECHO", &echo), RTNORM);
    EXPECT_EQ(echo.resval.rint, 1) << "the echo comes back after the host commands of an associative export";

    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1559}, [&](kvui::DialogDriver& d) {
        d.click(1501);
        d.click(1497);
        EXPECT_FALSE(enabled(d, 1497)) << "everything removed";
        d.ok();
    });
    run("ZEVA_AREA_REX\n");
    EXPECT_EQ(exportState().spaces, 0);
    EXPECT_EQ(exportState().exportStatus, 2u);
    EXPECT_EQ(rooms().size(), 1u) << "the area room stays";
}

TEST_F(RoomExportTest, UnreadableCatalogueWarnsAndTheExportRunsWithItsLogShown) {
    oneRoom();
    JnDbExportOptions stored = QzUiRoomToSpaceDlg::defaultOptions();
    stored.material = 1;
    stored.catalog = L"";
    stored.log = 1;
    QzUiRoomToSpaceDlg::writeOptions(stored);
    std::wstring warning;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1559}, [&](kvui::DialogDriver& d) {
        d.click(1497);
        const std::wstring status = d.text(1502);
        std::wstring logLine = exportText(5110);
        logLine = logLine.substr(0, logLine.find(L"%s"));
        EXPECT_NE(status.find(logLine), std::wstring::npos) << kv::toUtf8(status);
        EXPECT_NE(status.find(L".log"), std::wstring::npos) << kv::toUtf8(status);
        EXPECT_FALSE(!status.empty() && (status.back() == L'\n' || status.back() == L'\r'));
        d.ok();
    });
    kvui::UiDriver::instance().expectDialog({L"ZevaBaseUi", QzUiTaskDialog::kTemplateId}, [&](kvui::DialogDriver& d) {
        warning = d.text(QzUiTaskDialog::kMainInstructionId);
        d.click(QzUiTaskDialog::kFirstButtonId);
    });
    kvui::UiDriver::instance().expectDialog({L"ZevaBaseUi", QzUiTaskDialog::kTemplateId},
                                            [&](kvui::DialogDriver& d) { d.click(QzUiTaskDialog::kFirstButtonId); });
    run("ZEVA_AREA_REX\n");
    EXPECT_EQ(warning, exportText(5100));
    EXPECT_EQ(exportState().spaces, 1) << "the export runs all the same";
}

TEST_F(RoomExportTest, SettingsAreStoredOnlyOnOk) {
    auto settings = [](bool ok) {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1559}, [](kvui::DialogDriver& d) {
            d.click(1498);
            d.cancel();
        });
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1556}, [ok](kvui::DialogDriver& d) {
            EXPECT_FALSE(enabled(d, 1487)) << "no catalogue without catalogue materials";
            d.select(1486, 1);
            EXPECT_TRUE(enabled(d, 1487));
            EXPECT_TRUE(enabled(d, 1488));
            d.type(1487, L"C:\\Kataloge\\Raumbuch.dwg");
            d.select(1490, 0);
            d.check(1495, true);
            ok ? d.ok() : d.cancel();
        });
    };
    settings(false);
    run("ZEVA_AREA_REX\n");
    EXPECT_EQ(QzUiRoomToSpaceDlg::readOptions().material, 0u) << "Cancel stores nothing";

    settings(true);
    run("ZEVA_AREA_REX\n");
    const JnDbExportOptions o = QzUiRoomToSpaceDlg::readOptions();
    EXPECT_EQ(o.material, 1u);
    EXPECT_EQ(std::wstring(o.catalog.GetString()), L"C:\\Kataloge\\Raumbuch.dwg");
    EXPECT_EQ(o.stampGroup, 0u);
    EXPECT_EQ(o.log, 1);
}

TEST_F(RoomExportTest, BrowseOffersDrawingsAndTemplatesAndKeepsThePathOnCancel) {
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1559}, [](kvui::DialogDriver& d) {
        d.click(1498);
        d.cancel();
    });
    kvui::FileRequest seen;
    kvui::UiDriver::instance().expectFile([&](const kvui::FileRequest& r) -> std::optional<std::wstring> {
        seen = r;
        return std::wstring(L"C:\\Kataloge\\Neu.dwt");
    });
    kvui::UiDriver::instance().expectFileCancel();
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1556}, [](kvui::DialogDriver& d) {
        d.select(1486, 1);
        d.type(1487, L"C:\\Kataloge\\Alt.dwg");
        d.click(1488);
        EXPECT_EQ(d.text(1487), L"C:\\Kataloge\\Neu.dwt");
        d.click(1488); // cancelled: the path stays
        EXPECT_EQ(d.text(1487), L"C:\\Kataloge\\Neu.dwt");
        d.ok();
    });
    run("ZEVA_AREA_REX\n");
    EXPECT_EQ(seen.proposed, L"C:\\Kataloge\\Alt.dwg");
    EXPECT_EQ(seen.defaultExtension, L"dwg");
    EXPECT_NE(seen.filter.find(L"(*.dwg)|*.dwg|"), std::wstring::npos) << kv::toUtf8(seen.filter);
    EXPECT_NE(seen.filter.find(L"(*.dwt)|*.dwt"), std::wstring::npos) << kv::toUtf8(seen.filter);
}

TEST_F(RoomExportTest, DefaultsAndTheEraseWarning) {
    JnDbExportOptions stored = QzUiRoomToSpaceDlg::defaultOptions();
    stored.subareas = 1;
    stored.display = 2;
    stored.hide = 0;
    stored.nonAssociative = 1;
    QzUiRoomToSpaceDlg::writeOptions(stored);
    int warnings = 0;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1559}, [](kvui::DialogDriver& d) {
        d.click(1498);
        d.cancel();
    });
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1556}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.selection(1482), 1);
        EXPECT_EQ(d.checked(1496), BST_CHECKED);
        d.check(1493, true);  // warns
        d.check(1493, false); // does not
        d.click(1494);
        EXPECT_EQ(d.selection(1482), 0);
        EXPECT_EQ(d.selection(1483), 0);
        EXPECT_EQ(d.selection(1484), 0);
        EXPECT_EQ(d.selection(1490), 1);
        EXPECT_EQ(d.selection(1485), 2);
        EXPECT_EQ(d.checked(1496), BST_UNCHECKED);
        d.ok();
    });
    kvui::UiDriver::instance().expectDialog({L"ZevaBaseUi", QzUiTaskDialog::kTemplateId}, [&](kvui::DialogDriver& d) {
        ++warnings;
        d.click(QzUiTaskDialog::kFirstButtonId);
    });
    run("ZEVA_AREA_REX\n");
    EXPECT_EQ(warnings, 1);
    const JnDbExportOptions o = QzUiRoomToSpaceDlg::readOptions();
    EXPECT_EQ(o.subareas, 0u);
    EXPECT_EQ(o.hide, 2u);
    EXPECT_EQ(o.nonAssociative, 0);
}

TEST_F(RoomExportTest, SwitchTwiceReturnsToTheFirstState) {
    oneRoom();
    auto roomShown = [this]() {
        ZevaDbAreaRoom* room = nullptr;
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
        if (ids.length() != 1 || ZevaDbAreaRoom::open(room, ids[0], KvDb::kForRead) != Korv::eOk) return false;
        const bool shown = room->visibility() == 0;
        room->close();
        return shown;
    };
    auto toggle = []() {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
        if (vars == nullptr) return -1;
        const int value = vars->getRoomsSpacesVisiblityToggle();
        vars->close();
        return value;
    };
    const int first = toggle();
    ASSERT_TRUE(first == 0 || first == 1);
    // 1 hides the spaces (5097), 0 the area rooms (5098).
    run("ZEVA_AREA_RSW\n");
    EXPECT_EQ(toggle(), 1 - first);
    EXPECT_NE(transcript().find(exportText(first == 0 ? 5097 : 5098)), std::wstring::npos) << kv::toUtf8(transcript());
    EXPECT_EQ(roomShown(), first == 0) << "mode 0 hides the area rooms";
    EXPECT_EQ(planes.classVisible[L"ZevaDbAreaRoom"], first == 0);
    EXPECT_EQ(planes.classVisible[L"ZevaDbVB"], first == 0);
    EXPECT_EQ(planes.classVisible[L"QelDbSpace"], first == 1);
    EXPECT_EQ(planes.classVisible[L"QelDbZone"], first == 1);
    run("ZEVA_AREA_RSW\n");
    EXPECT_EQ(toggle(), first);
    EXPECT_EQ(roomShown(), first == 1);
    EXPECT_EQ(planes.classVisible[L"ZevaDbRoomGroup"], first == 1);
    EXPECT_EQ(planes.classVisible[L"QelDbZone"], first == 0);
    EXPECT_NE(transcript().find(exportText(first == 0 ? 5098 : 5097)), std::wstring::npos);
}

} // namespace

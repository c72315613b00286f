// The area evaluation sheet: the type and folder from the stored settings, the
// template and output paths, the lists handed to the outputs, the output
// button rule, the proposed XML file and the display set after an output.
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include "kvbase/strings.h"

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <stdexcept>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreaEvalMainPage.h"
#include "ZevaAreasUi/JnUiAreaEvalOutputs.h"
#include "ZevaAreasUi/JnUiAreaEvalPropSheet.h"
#include "ZevaAreasUi/JnUiAreaEvalRoomsGrid.h"
#include "ZevaAreasUi/JnUiAreaEvalTableColPage.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "testkit/TempDir.h"
#include "kvui/UiDriver.h"
#include "kvwin/files.h"
#include "qeldisplay/QelDbDispRepConfig.h"

namespace {

// The representations of the view set for direction (1, 1, 1), which an output
// switches while it runs and must leave as it found them; false without that set.
bool isoViewSetReps(std::vector<KvDbObjectId>& out) {
    QelDbDispRepSet* set = QzDbEntityUtils::getViewSetByDirection(KvGeVector3d(1, 1, 1), KvDb::kForRead);
    if (!set) return false;
    out = set->dispReps();
    set->close();
    return true;
}

// Records what the sheet hands to the outputs.
struct RecordingOutputs : JnUiAreaEvalOutputs {
    std::vector<std::wstring> calls;
    CString templatePath, outputPath;
    int rooms = -1, groups = -1;
    std::vector<KvDbObjectId> setDuringOutput;
    void record(const wchar_t* name, const CString& t, const CString& o, int r, int g) {
        calls.emplace_back(name);
        templatePath = t;
        outputPath = o;
        rooms = r;
        groups = g;
        (void)isoViewSetReps(setDuringOutput);
    }
    bool formWofl(const CString& t, const CString& o, const QzArray<AreaEvalData>& r,
                  const QzArray<AreaEvalData>& g) override {
        record(L"wofl", t, o, static_cast<int>(r.GetSize()), static_cast<int>(g.GetSize()));
        return false;
    }
    bool formLiving(const CString& t, const CString& o, const QzArray<AreaEvalData>& r,
                    const QzArray<AreaEvalData>& g) override {
        record(L"living", t, o, static_cast<int>(r.GetSize()), static_cast<int>(g.GetSize()));
        return false;
    }
    bool template2BV(const CString& t, const CString& o, const QzArray<AreaEvalData>& r, const QzArray<AreaEvalData>& g,
                     CWnd*) override {
        record(L"2bv", t, o, static_cast<int>(r.GetSize()), static_cast<int>(g.GetSize()));
        return true;
    }
    bool grossVolume(const CString& t, const CString& o, const QzArray<VolumeEvalData>&,
                     const QzArray<VolumeEvalData>&) override {
        record(L"grv", t, o, 0, 0);
        return true;
    }
};

class AreaEvalSheetTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        JnUiAreaEvalOutputs::setInstance(&outputs);
        root = std::wstring(zeva::areas::evaluationOutputRoot().GetString());
    }
    void TearDown() override {
        JnUiAreaEvalOutputs::setInstance(nullptr);
        AreasHostTest::TearDown();
    }
    // A template file in a folder below the output root, which lies in the test
    // process's own product (testkit::usePrivateProduct) and goes with it.
    void makeTemplate(const std::wstring& folder, const std::wstring& name) {
        const std::wstring dir = root + folder;
        for (const std::wstring& f : {root + L"\\Projects", root + L"\\Projects\\V+U Veredevozuri", dir})
            (void)CreateDirectoryW(f.c_str(), nullptr); // an existing folder serves as well
        HANDLE f = CreateFileW((dir + name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }
    static AreaEvalData entry(const wchar_t* number, bool selected) {
        AreaEvalData e;
        e.number = number;
        e.selected = selected;
        return e;
    }
    // The table-column templates of both rule sets are looked up in `folder`.
    static void storeTableColumnFolder(const std::wstring& folder) {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"Din2016TableColPath", CString(folder.c_str())));
        ASSERT_TRUE(reg.setString(L"TableColPath", CString(folder.c_str())));
    }
    static void storePage(short index) {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setShort(L"ActivePage", index));
    }
    RecordingOutputs outputs;
    std::wstring root;
};

TEST_F(AreaEvalSheetTest, LivingAreaByDefaultWithTemplateAndOutputPathsAndTheDisplaySetRestored) {
    makeTemplate(L"\\Projects\\V+U Veredevozuri\\F II BV\\", L"Area.xlt");
    std::vector<KvDbObjectId> before;
    ASSERT_TRUE(isoViewSetReps(before));

    JnUiAreaEvalPropSheet sheet(nullptr);
    QzArray<AreaEvalData> rooms, groups;
    rooms.Add(entry(L"R1.02", true));
    rooms.Add(entry(L"R1.01", true));
    rooms.Add(entry(L"R1.03", false));
    ASSERT_TRUE(sheet.setEvaluationLists(rooms, groups, QzArray<VolumeEvalData>(), QzArray<VolumeEvalData>()));
    bool buttonEnabled = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.text(1344), std::wstring(zeva::areas::text(5032).GetString()));
        EXPECT_TRUE(d.page(1));
        d.select(1168, L"Area.xlt"); // the folder also holds the shipped templates
        buttonEnabled = IsWindowEnabled(d.control(1167)) != FALSE;
        d.click(1167);
        d.ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.evaluationType(), 5032);
    EXPECT_EQ(std::wstring(sheet.currentTemplateFolder().GetString()), L"\\Projects\\V+U Veredevozuri\\F II BV\\");
    EXPECT_TRUE(buttonEnabled) << "two selected rooms";
    ASSERT_EQ(outputs.calls, (std::vector<std::wstring>{L"wofl", L"living", L"2bv"}));
    EXPECT_EQ(std::wstring(outputs.templatePath.GetString()),
              root + L"\\Projects\\V+U Veredevozuri\\F II BV\\Area.xlt");
    EXPECT_EQ(std::wstring(outputs.outputPath.GetString()), root + L"\\Projects\\V+U Veredevozuri\\F II BV\\Area.xls");
    EXPECT_EQ(outputs.rooms, 2) << "only the selected rooms";
    std::vector<KvDbObjectId> after;
    ASSERT_TRUE(isoViewSetReps(after));
    EXPECT_EQ(after, before) << "the display set as before the output";

    QzArray<VolumeEvalData> own, other;
    ASSERT_TRUE(sheet.getEvaluationLists(rooms, groups, own, other));
    ASSERT_EQ(rooms.GetSize(), 3);
    EXPECT_EQ(std::wstring(rooms[0].number.GetString()), L"R1.01") << "sorted by number";
}

// An output that throws: the room representations of the model set are back as
// they were before the output.
TEST_F(AreaEvalSheetTest, AnOutputThatThrowsLeavesTheDisplaySetAsItWas) {
    struct Throwing : RecordingOutputs {
        bool formWofl(const CString& t, const CString& o, const QzArray<AreaEvalData>& r,
                      const QzArray<AreaEvalData>& g) override {
            (void)RecordingOutputs::formWofl(t, o, r, g);
            throw std::runtime_error("output failed");
        }
    } throwing;
    JnUiAreaEvalOutputs::setInstance(&throwing);
    makeTemplate(L"\\Projects\\V+U Veredevozuri\\F II BV\\", L"Area.xlt");
    std::vector<KvDbObjectId> before;
    ASSERT_TRUE(isoViewSetReps(before));
    JnUiAreaEvalPropSheet sheet(nullptr);
    QzArray<AreaEvalData> rooms;
    rooms.Add(entry(L"R1.01", true));
    ASSERT_TRUE(
        sheet.setEvaluationLists(rooms, QzArray<AreaEvalData>(), QzArray<VolumeEvalData>(), QzArray<VolumeEvalData>()));
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        d.select(1344, 0);
        EXPECT_TRUE(d.page(1));
        d.select(1168, L"Area.xlt");
        EXPECT_THROW(sheet.runOutput(), std::runtime_error);
        d.cancel();
    });
    (void)sheet.DoModal();
    JnUiAreaEvalOutputs::setInstance(&outputs);
    EXPECT_EQ(throwing.calls, std::vector<std::wstring>{L"wofl"});
    ASSERT_FALSE(throwing.setDuringOutput.empty());
    std::vector<KvDbObjectId> after;
    ASSERT_TRUE(isoViewSetReps(after));
    EXPECT_EQ(after, before) << "the display set as before the output";
}

TEST_F(AreaEvalSheetTest, RoomsUntickedPassEmptyListAndXltxBecomesXlts) {
    storePage(4);
    makeTemplate(L"\\Projects\\V+U Veredevozuri\\F DIN277_2016 BRI\\", L"Vorlage.xltx");
    JnUiAreaEvalPropSheet sheet(nullptr);
    QzArray<VolumeEvalData> own;
    VolumeEvalData v;
    v.selected = true;
    own.Add(v);
    ASSERT_TRUE(
        sheet.setEvaluationLists(QzArray<AreaEvalData>(), QzArray<AreaEvalData>(), own, QzArray<VolumeEvalData>()));
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(1));
        d.select(1168, L"Vorlage.xltx"); // the folder also holds the shipped templates
        EXPECT_TRUE(IsWindowEnabled(d.control(1167))) << "a selected volume of the current drawing";
        d.click(1167);
        d.cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.evaluationType(), 8042);
    ASSERT_EQ(outputs.calls, (std::vector<std::wstring>{L"grv"}));
    EXPECT_EQ(std::wstring(outputs.outputPath.GetString()),
              root + L"\\Projects\\V+U Veredevozuri\\F DIN277_2016 BRI\\Vorlage.xlts");

    // The living-area evaluation with the rooms check box cleared hands over no rooms.
    storePage(0);
    makeTemplate(L"\\Projects\\V+U Veredevozuri\\F II BV\\", L"Area.xlt");
    outputs.calls.clear();
    JnUiAreaEvalPropSheet living(nullptr);
    QzArray<AreaEvalData> rooms;
    rooms.Add(entry(L"1", true));
    QzArray<AreaEvalData> groups;
    groups.Add(entry(L"G1", true));
    ASSERT_TRUE(living.setEvaluationLists(rooms, groups, QzArray<VolumeEvalData>(), QzArray<VolumeEvalData>()));
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        d.check(1079, false);
        EXPECT_TRUE(d.page(1));
        d.select(1168, L"Area.xlt"); // the folder also holds the shipped templates
        d.click(1167);
        d.cancel();
    });
    living.DoModal();
    ASSERT_FALSE(outputs.calls.empty());
    EXPECT_EQ(outputs.rooms, 0);
    EXPECT_EQ(outputs.groups, 1);
}

TEST_F(AreaEvalSheetTest, AnIndexOutsideTheTypesStartsNothingAndGrossFloorAreaEnablesTheButton) {
    storePage(5);
    JnUiAreaEvalPropSheet none(nullptr);
    (void)none.setEvaluationLists(QzArray<AreaEvalData>(), QzArray<AreaEvalData>(), QzArray<VolumeEvalData>(),
                                  QzArray<VolumeEvalData>());
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(1));
        d.click(1167);
        d.cancel();
    });
    none.DoModal();
    EXPECT_EQ(none.evaluationType(), 0);
    EXPECT_TRUE(outputs.calls.empty());

    storePage(2);
    JnUiAreaEvalPropSheet gfa(nullptr);
    (void)gfa.setEvaluationLists(QzArray<AreaEvalData>(), QzArray<AreaEvalData>(), QzArray<VolumeEvalData>(),
                                 QzArray<VolumeEvalData>());
    bool enabled = false, gridEnabled = true;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        gridEnabled = IsWindowEnabled(d.control(1154)) != FALSE;
        EXPECT_TRUE(d.page(1));
        enabled = IsWindowEnabled(d.control(1167)) != FALSE;
        d.cancel();
    });
    gfa.DoModal();
    EXPECT_EQ(gfa.evaluationType(), 5034);
    EXPECT_TRUE(enabled) << "nothing selected";
    EXPECT_FALSE(gridEnabled) << "the room controls are off for the gross floor area";
}

TEST_F(AreaEvalSheetTest, TemplatesAreFilesEndingInXltAndTableColumnsOfferTheXmlOutput) {
    // A folder of this test process alone, below the output root.
    const std::wstring folder = L"\\Projects\\listing-" + std::to_wstring(::getpid()) + L"\\";
    makeTemplate(folder, L"table.xlt");
    // Written on the file system itself: two names that differ only in case.
    const std::string native = kv::WinPath::toNative(root + folder);
    for (const char* name : {"TABLE.XLT", "notes.txt", "axlt"}) std::ofstream(native + name).put('x');
    ASSERT_NO_FATAL_FAILURE(storeTableColumnFolder(folder));
    storePage(3);
    JnUiAreaEvalPropSheet sheet(nullptr);
    (void)sheet.setEvaluationLists(QzArray<AreaEvalData>(), QzArray<AreaEvalData>(), QzArray<VolumeEvalData>(),
                                   QzArray<VolumeEvalData>());
    std::vector<std::wstring> items;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(1));
        HWND list = d.control(1168);
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t item[64] = {0};
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            items.emplace_back(item);
        }
        d.cancel();
    });
    sheet.DoModal();
    std::error_code ignored;
    std::filesystem::remove_all(kv::WinPath::toNative(root + folder), ignored);
    ASSERT_EQ(items.size(), 4u);
    std::vector<std::wstring> files(items.begin(), items.end() - 1);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::wstring>{L"TABLE.XLT", L"axlt", L"table.xlt"}));
    EXPECT_EQ(items.back(), std::wstring(zeva::areas::text(5070).GetString())) << "the XML entry last";
}

// A folder without templates, or no folder at all, leaves the choice blank: it
// names no file, the description says so, and the output button starts nothing.
TEST_F(AreaEvalSheetTest, ABlankTemplateChoiceStartsNothing) {
    const std::wstring folder = L"\\Projects\\without-templates-" + std::to_wstring(::getpid()) + L"\\";
    ASSERT_NO_FATAL_FAILURE(storeTableColumnFolder(folder));
    for (const bool exists : {true, false}) {
        if (exists) {
            ASSERT_TRUE(CreateDirectoryW((root + folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        }
        storePage(3);
        JnUiAreaEvalPropSheet sheet(nullptr);
        QzArray<AreaEvalData> rooms;
        rooms.Add(entry(L"R1.01", true));
        (void)sheet.setEvaluationLists(rooms, QzArray<AreaEvalData>(), QzArray<VolumeEvalData>(),
                                       QzArray<VolumeEvalData>());
        std::wstring choice, description;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
            EXPECT_TRUE(d.page(1));
            choice = d.text(1168);
            description = d.text(1129);
            d.click(1167);
            d.cancel();
        });
        sheet.DoModal();
        std::error_code ignored;
        std::filesystem::remove_all(kv::WinPath::toNative(root + folder), ignored);
        EXPECT_TRUE(CString(choice.c_str()).Trim().IsEmpty()) << kv::toUtf8(choice);
        EXPECT_EQ(description, std::wstring(zeva::areas::text(4012).GetString())) << exists;
        EXPECT_TRUE(outputs.calls.empty()) << exists;
    }
}

TEST_F(AreaEvalSheetTest, TheProposedXmlFile) {
    const struct {
        const wchar_t* drawing;
        const wchar_t* expected;
    } cases[] = {{L"Haus.dwg", L"C:\\root\\Projects\\Xml\\Haus_Fla.xml"},
                 {L"a.b", L"C:\\root\\Projects\\Xml\\_Fla.xml"},
                 {L"", L"C:\\root\\Projects\\Xml\\_Fla.xml"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(
                      JnUiAreaEvalPropSheet::proposedXmlPath(L"C:\\root", L"\\Projects\\Xml\\", c.drawing).GetString()),
                  c.expected);
}

} // namespace

namespace {

// Button 1161: a room picked in the drawing is selected, nothing is deselected.
TEST_F(AreaEvalSheetTest, PickedRoomsAreSelectedAndNoneDeselected) {
    wallBox(0, 0, 4, 3);
    wallBox(5, 0, 8, 3);
    setNextRoomNumber(L"R1.01");
    run("ZEVA_AREA_ROOM\n2,1.5\n6,1.5\n\n");
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
    ASSERT_EQ(ids.length(), 2);
    QzArray<AreaEvalData> rooms, groups;
    const wchar_t* numbers[3] = {L"R1.01", L"R1.02", L"R1.03"};
    for (int i = 0; i < 3; ++i) {
        AreaEvalData e = entry(numbers[i], i == 2);
        if (i < 2) e.objectId = ids[i];
        rooms.Add(e);
    }
    JnUiAreaEvalPropSheet sheet(nullptr);
    ASSERT_TRUE(sheet.setEvaluationLists(rooms, groups, QzArray<VolumeEvalData>(), QzArray<VolumeEvalData>()));
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        d.check(1079);
        kvcore::InputQueue::instance().select({ids[0]});
        d.click(1161);
        d.ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    QzArray<VolumeEvalData> own, other;
    ASSERT_TRUE(sheet.getEvaluationLists(rooms, groups, own, other));
    ASSERT_EQ(rooms.GetSize(), 3);
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        const std::wstring number = rooms[i].number.GetString();
        EXPECT_EQ(rooms[i].selected, number != L"R1.02") << kv::toUtf8(number);
    }
}

// Ticking a group in grid 1164 selects its member rooms: a room of this drawing,
// and a room seen through references when the group's reference path followed by
// the member's path is the room entry's path; unticking deselects nothing.
TEST_F(AreaEvalSheetTest, TickingAGroupSelectsItsMemberRoomsAndUntickingKeepsThem) {
    const std::vector<KvDbObjectId> ids = twoRooms();
    ASSERT_EQ(ids.size(), 2u);
    const KvDbHandle outer(0x7A1), inner(0x7A2); // references the rooms are also seen through
    using SubRoom = JnDbAreaRoomGroupData::SubRoom;
    QzArray<SubRoom> members;
    SubRoom here;
    here.roomId = ids[0];
    here.handle = ids[0].handle();
    members.Add(here);
    SubRoom nested = here; // the second room, in a reference inside the group's drawing
    nested.roomId = ids[1];
    nested.handle = ids[1].handle();
    nested.refPath.Add(inner);
    members.Add(nested);
    auto* made = new ZevaDbRoomGroup;
    made->setSubRooms(members);
    made->setRoomGroupNumber(L"G1");
    const KvDbObjectId group = testkit::addEntity(db, made);

    const auto roomEntry = [](const KvDbObjectId& id, std::initializer_list<KvDbHandle> path) {
        AreaEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        for (const KvDbHandle& h : path) e.refPath.Add(h);
        return e;
    };
    // The group seen through `outer`; the entries of the rooms, each once as the
    // member is seen and once elsewhere.
    QzArray<AreaEvalData> rooms, groups;
    rooms.Add(roomEntry(ids[0], {outer}));        // selected: outer + member
    rooms.Add(roomEntry(ids[0], {}));             // the room itself, not through the group's reference
    rooms.Add(roomEntry(ids[1], {outer, inner})); // selected: outer + inner + member
    rooms.Add(roomEntry(ids[1], {inner}));
    AreaEvalData g;
    g.objectId = group;
    g.handle = group.handle();
    g.refPath.Add(outer);
    groups.Add(g);
    JnUiAreaEvalPropSheet sheet(nullptr);
    ASSERT_TRUE(sheet.setEvaluationLists(rooms, groups, QzArray<VolumeEvalData>(), QzArray<VolumeEvalData>()));
    std::vector<bool> afterTick, afterUntick;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        d.select(1344, 0);
        d.check(1079);
        d.check(1158);
        auto* page = dynamic_cast<JnUiAreaEvalMainPage*>(sheet.GetActivePage());
        ASSERT_NE(page, nullptr);
        auto* groupsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(page->getProperty(1164));
        auto* roomsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(page->getProperty(1154));
        ASSERT_NE(groupsGrid, nullptr);
        ASSERT_NE(roomsGrid, nullptr);
        // A click on the group's check mark: toggled, saved, reported to the page.
        const auto clickGroup = [&] {
            CString text;
            int image = groupsGrid->itemImage(QzCellID(1, 1));
            groupsGrid->getCheckBoxData(text, image);
            groupsGrid->setItemImage(QzCellID(1, 1), image);
            groupsGrid->setCurrentCell(QzCellID(1, 1));
            ASSERT_TRUE(page->UpdateData(TRUE));
            page->childWasChanged(groupsGrid, 0);
        };
        const auto selected = [&] {
            std::vector<bool> out;
            for (INT_PTR i = 0; i < roomsGrid->getVal().GetSize(); ++i) out.push_back(roomsGrid->getVal()[i].selected);
            return out;
        };
        clickGroup();
        ASSERT_TRUE(groupsGrid->getVal()[0].selected);
        afterTick = selected();
        clickGroup();
        ASSERT_FALSE(groupsGrid->getVal()[0].selected);
        afterUntick = selected();
        d.cancel();
    });
    (void)sheet.DoModal();
    // The rooms grid keeps its own order (by number); compare by paths.
    EXPECT_EQ(std::count(afterTick.begin(), afterTick.end(), true), 2);
    EXPECT_EQ(afterTick, afterUntick) << "unticking deselects nothing";
    QzArray<AreaEvalData> ownRooms, ownGroups;
    QzArray<VolumeEvalData> v1, v2;
    ASSERT_TRUE(sheet.getEvaluationLists(ownRooms, ownGroups, v1, v2));
    for (INT_PTR i = 0; i < ownRooms.GetSize(); ++i) {
        const AreaEvalData& e = ownRooms[i];
        const bool throughGroup = e.refPath.GetSize() >= 1 && e.refPath[0] == outer;
        EXPECT_EQ(e.selected, throughGroup) << i << " path length " << e.refPath.GetSize();
    }
}

TEST_F(AreaEvalSheetTest, ChosenTemplateShowsTheDescriptionOfItsPackage) {
    const std::wstring folder = L"\\Projects\\describing-" + std::to_wstring(::getpid()) + L"\\";
    makeTemplate(folder, L"empty.xlt");
    const std::string native = kv::WinPath::toNative(root + folder);
    lxw_workbook* wb = workbook_new((native + "Raumbuch.xlt").c_str());
    (void)workbook_add_worksheet(wb, "Blatt");
    lxw_doc_properties properties = {};
    properties.comments = const_cast<char*>("Raumbuch nach Geschossen");
    (void)workbook_set_properties(wb, &properties);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    ASSERT_NO_FATAL_FAILURE(storeTableColumnFolder(folder));
    storePage(3);
    JnUiAreaEvalPropSheet sheet(nullptr);
    (void)sheet.setEvaluationLists(QzArray<AreaEvalData>(), QzArray<AreaEvalData>(), QzArray<VolumeEvalData>(),
                                   QzArray<VolumeEvalData>());
    std::vector<std::wstring> shown;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1011}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(d.page(1));
        for (const std::wstring& choice : {std::wstring(L"Raumbuch.xlt"), std::wstring(L"empty.xlt"),
                                           std::wstring(zeva::areas::text(5070).GetString())}) {
            d.select(1168, choice.c_str());
            shown.push_back(d.text(1129));
        }
        d.cancel();
    });
    sheet.DoModal();
    std::error_code ignored;
    std::filesystem::remove_all(native, ignored);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], L"Raumbuch nach Geschossen");
    EXPECT_EQ(shown[1], std::wstring(zeva::areas::text(4012).GetString())) << "no package: no summary";
    EXPECT_EQ(shown[2], std::wstring(zeva::areas::text(5071).GetString())) << "the XML entry";
}

// The evaluation picks reach into external references: a room seen through one
// is listed with the handles of its block references, once; one inside a plain
// block is no evaluated room (message 4006 and the prompt again); an unloaded
// reference gives nothing.
TEST_F(AreaEvalSheetTest, PicksThroughReferencesKeepTheirPathAndPlainBlocksAreNotEvaluated) {
    testkit::TempDir dir("eval-xref");
    const std::wstring file = dir.file("rooms.dwg");
    {
        KvDbDatabase side(true, true);
        testkit::addEntity(&side, new ZevaDbAreaRoom);
        ASSERT_EQ(side.saveAs(file.c_str()), Korv::eOk);
    }
    KvDbObjectId xrefBlock;
    ASSERT_EQ(kvdbAttachXref(db, file.c_str(), L"ROOMS", xrefBlock), Korv::eOk);
    const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({50, 0, 0}, xrefBlock));
    ZevaDbApp::updateXRefsData();
    KvDbObjectId seen;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap())
        if (QzDbUtils::getClass(entry.first) == ZevaDbAreaRoom::desc()) seen = entry.first;
    ASSERT_FALSE(seen.isNull());
    KvDbObjectId plainBlock;
    {
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
        auto* record = new KvDbBlockTableRecord;
        ASSERT_EQ(record->setName(L"PLAIN"), Korv::eOk);
        ASSERT_EQ(table->add(plainBlock, record), Korv::eOk);
        record->close();
        table->close();
    }
    const KvDbObjectId inBlock = testkit::addEntity(db, new ZevaDbAreaRoom, plainBlock);
    const KvDbObjectId plainInsert = testkit::addEntity(db, new KvDbBlockReference({0, 20, 0}, plainBlock));

    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    KvArray<KvDbObjectId> roomIds, groupIds;
    QzArray<QzArray<KvDbHandle>> roomPaths, groupPaths;
    kvcore::InputQueue& queue = kvcore::InputQueue::instance();
    queue.pickNested(inBlock, {plainInsert}, 1, KvGePoint3d(1, 21, 0));
    queue.pickNested(seen, {insert}, 2, KvGePoint3d(51, 1, 0));
    manager.selectEvalRoomsAndGroups(roomIds, groupIds, roomPaths, groupPaths);
    EXPECT_NE(transcript().find(zeva::areas::text(4006).GetString()), std::wstring::npos) << "the plain block";
    ASSERT_EQ(roomIds.length(), 1);
    EXPECT_EQ(roomIds[0], seen);
    ASSERT_EQ(roomPaths[0].GetSize(), 1);
    EXPECT_EQ(roomPaths[0][0], insert.handle());
    EXPECT_EQ(groupIds.length(), 0);
    // The same pick again adds nothing.
    queue.pickNested(seen, {insert}, 2, KvGePoint3d(51, 1, 0));
    manager.selectEvalRoomsAndGroups(roomIds, groupIds, roomPaths, groupPaths);
    EXPECT_EQ(roomIds.length(), 1);

    KvDbObjectIdArray blocks;
    blocks.append(xrefBlock);
    ASSERT_EQ(kvdbUnloadXrefs(db, blocks), Korv::eOk);
    queue.pickNested(seen, {insert}, 2, KvGePoint3d(51, 1, 0));
    KvArray<KvDbObjectId> afterIds, afterGroups;
    QzArray<QzArray<KvDbHandle>> afterPaths, afterGroupPaths;
    manager.selectEvalRoomsAndGroups(afterIds, afterGroups, afterPaths, afterGroupPaths);
    EXPECT_EQ(afterIds.length(), 0);
    EXPECT_EQ(afterGroups.length(), 0);
}

} // namespace

namespace {

// A room group and a volume room of an external reference are picked with the
// handle of the reference they are seen through; a mass group of the reference
// that carries no volume room is no volume (message 4027 and the prompt again).
TEST_F(AreaEvalSheetTest, GroupsAndVolumeRoomsOfAReferenceArePickedWithTheirReference) {
    testkit::TempDir dir("eval-xref-groups");
    const std::wstring file = dir.file("groups.dwg");
    {
        KvDbDatabase side(true, true);
        ASSERT_EQ(side.setInsunits(6), Korv::eOk);
        auto* group = new ZevaDbRoomGroup;
        group->setRoomGroupNumber(L"G1");
        testkit::addEntity(&side, group);
        testkit::addEntity(&side, new QelDbMassGroup); // no volume room
        // The volume room is made where the plug-in makes it: in the working drawing.
        KvDbDatabase* own = db;
        kvdbHostApplicationServices()->setWorkingDatabase(&side);
        db = &side;
        const KvDbObjectId volume = volumeRoom4x3();
        db = own;
        kvdbHostApplicationServices()->setWorkingDatabase(own);
        ASSERT_FALSE(volume.isNull());
        ASSERT_EQ(side.saveAs(file.c_str()), Korv::eOk);
    }
    KvDbObjectId xrefBlock;
    ASSERT_EQ(kvdbAttachXref(db, file.c_str(), L"GROUPS", xrefBlock), Korv::eOk);
    const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({30, 10, 0}, xrefBlock));
    ZevaDbApp::updateXRefsData();
    KvDbObjectId group, volume, plainMass;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap()) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, entry.first, KvDb::kForRead) != Korv::eOk) continue;
        if (object->isA() == ZevaDbRoomGroup::desc()) group = entry.first;
        if (const auto* mass = QelDbMassGroup::cast(object))
            (QzDbDefinesManager::isVolumeRoom(mass, true) ? volume : plainMass) = entry.first;
        object->close();
    }
    ASSERT_FALSE(group.isNull());
    ASSERT_FALSE(volume.isNull());
    ASSERT_FALSE(plainMass.isNull());

    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    kvcore::InputQueue& queue = kvcore::InputQueue::instance();
    KvArray<KvDbObjectId> roomIds, groupIds;
    QzArray<QzArray<KvDbHandle>> roomPaths, groupPaths;
    queue.pickNested(group, {insert}, 2, KvGePoint3d(31, 11, 0));
    manager.selectEvalRoomsAndGroups(roomIds, groupIds, roomPaths, groupPaths);
    EXPECT_EQ(roomIds.length(), 0);
    ASSERT_EQ(groupIds.length(), 1);
    EXPECT_EQ(groupIds[0], group);
    ASSERT_EQ(groupPaths[0].GetSize(), 1);
    EXPECT_EQ(groupPaths[0][0], insert.handle());

    KvArray<KvDbObjectId> volumeIds;
    QzArray<QzArray<KvDbHandle>> volumePaths;
    queue.pickNested(plainMass, {insert}, 2, KvGePoint3d(32, 11, 0));
    queue.pickNested(volume, {insert}, 2, KvGePoint3d(32, 11, 0));
    manager.selectEvalVolumes(volumeIds, volumePaths);
    EXPECT_NE(transcript().find(zeva::areas::text(4027).GetString()), std::wstring::npos)
        << "the mass group without a volume room";
    ASSERT_EQ(volumeIds.length(), 1);
    EXPECT_EQ(volumeIds[0], volume);
    ASSERT_EQ(volumePaths[0].GetSize(), 1);
    EXPECT_EQ(volumePaths[0][0], insert.handle());
}

} // namespace

namespace {

// The sheet's pick buttons ask again for a selection they can evaluate nothing of: only a room
// inside a plain block for the rooms (4006), only a mass group that is no volume room for the
// volumes (4027). A script's selection ends the run at its line; before, the script's next line
// answered the prompt asked again.
TEST_F(AreaEvalSheetTest, APickButtonsSelectionOfNothingEvaluatedEndsAScriptAtItsLine) {
    const KvDbObjectId block = testkit::addBlock(*db, L"PLAIN");
    const KvDbObjectId inBlock = testkit::addEntity(db, new ZevaDbAreaRoom, block);
    const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({0, 20, 0}, block));
    const KvDbObjectId mass = testkit::addEntity(db, new QelDbMassGroup);
    auto handle = [](const KvDbObjectId& id) { return kv::toUtf8(id.handle().ascii()); };
    const struct {
        const char* sheet;
        std::string answer;
        unsigned message;
    } cases[] = {
        {"click 1161", "@pick h:" + handle(inBlock) + " in h:" + handle(insert) + " @ 1,21", 4006},
        {"select 1344 4; click 1193", "@select h:" + handle(mass), 4027},
    };
    for (const auto& c : cases) {
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer("@dialog ZevaAreasUi:1011 { " + std::string(c.sheet) +
                                         "; cancel }\nZEVA_AREA_EVAL\n" + c.answer + "\n\n",
                                     3, L"ZEVA_AREA_EVAL", zeva::areas::text(c.message).GetString(), &said))
            << c.message << ": " << kv::toUtf8(said);
    }
}

} // namespace

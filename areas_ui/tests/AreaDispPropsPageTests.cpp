// The display pages of area styles: the component grid (cells by component
// kind, refused values, order numbers, the font list with the host's shape
// fonts) and the page base (source levels by edit mode, the modified mark and
// the save question).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreaDispPropGrid.h"
#include "ZevaAreasUi/JnUiAreaRoomDispProps.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiAreaRoomStyleManager.h"
#include "ZevaAreasUi/JnUiFloorHatchDispPropGrid.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"
#include "ZevaAreasUi/JnUiRoomDispPropsPage.h"
#include "ZevaAreasUi/JnUiRoomGroupPropSheet.h"
#include "ZevaAreasUi/JnUiRoomGroupStyleManager.h"
#include "ZevaAreasUi/JnUiSubAreasDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispPropsAreaRoomOther.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdFrame.h"
#include "mfcx/CDialog.h"
#include "kvui/UiDriver.h"
#include "kvwin/registry.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using zeva::areas::text;

// A page of one kind with two text fields, a plain field and a hatch as rows.
class KindPage : public JnUiAreaRoomDispProps {
public:
    KindPage(UINT templateId, const KvRxClass* dictionary)
        : JnUiAreaRoomDispProps(L"ZevaAreasUi", templateId, 0, dictionary) {}
    unsigned getHelpId() override { return getId() + 10000; }
    CString saveStyle() override {
        ++saved;
        return L"Standard";
    }
    bool getComponentRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) override {
        for (int i = 0; i < componentCount; ++i) {
            JnUiAreaDispPropsGridUsedComp used;
            used.index = i;
            used.name.Format(L"C%d", i);
            rows.Add(used);
        }
        return true;
    }
    using JnUiAreaRoomDispProps::OnKillActive;
    int saved = 0;
    int componentCount = 0;
};

class PageSheet : public QzUiPropertySheet {
public:
    PageSheet(UINT templateId, const KvRxClass* dictionary) : QzUiPropertySheet(nullptr, 0, 10008) {
        enableMruAndPreview(false);
        page = new KindPage(templateId, dictionary);
        AddPage(page);
        addProperty(page);
    }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    KindPage* page;
};

class AreaDispPropGridTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        QzDispCompFieldTextData first(L"Nummer"), second(L"Fläche");
        first.order = 0;
        second.order = 1;
        second.type = 7;      // outside the known types
        second.alignment = 9; // outside the known alignments
        QzDispCompFieldData line(L"Linie");
        QzDispCompHatchData hatch(L"Schraffur");
        hatch.patternType = 3;
        hatch.patternName = L"SOLIDFILL";
        props.addData(&first);
        props.addData(&second);
        props.addData(&line);
        props.addData(&hatch);
    }
    void fill(JnUiAreaDispPropGrid& grid, int count = 4) {
        QzArray<JnUiAreaDispPropsGridUsedComp> rows;
        for (int i = 0; i < count; ++i) {
            JnUiAreaDispPropsGridUsedComp used;
            used.index = i;
            used.name.Format(L"K%d", i);
            rows.Add(used);
        }
        grid.setUsedComponents(rows);
        grid.setVal(QzDbPropsDataPtr(&props));
        grid.updateGridFromValue();
    }
    template <class T>
    T component(int64_t index) {
        QzDispCompData* copy = nullptr;
        EXPECT_TRUE(props.getDataAt(index, copy));
        std::unique_ptr<QzDispCompData> owned(copy);
        auto* typed = dynamic_cast<T*>(owned.get());
        return typed != nullptr ? *typed : T();
    }
    bool store(JnUiAreaDispPropGrid& grid, int row, int col, const wchar_t* shown) {
        (void)grid.setCurrentCell(QzCellID(row, col));
        (void)grid.setItemText(QzCellID(row, col), shown);
        return grid.storeCell(nullptr);
    }
    QzDbPropsData props;
};

TEST_F(AreaDispPropGridTest, CellsFollowTheComponentKindAndUnknownValuesShowTheFirstText) {
    JnUiAreaDispPropGrid grid(1116, true);
    ASSERT_EQ(grid.columns(), 13);
    fill(grid);
    ASSERT_EQ(grid.rows(), 5);
    const auto shows = [&](int row, int col) { return std::wstring(grid.itemText(QzCellID(row, col)).GetString()); };
    // Row 1 a field text, row 3 a plain field, row 4 a hatch.
    EXPECT_EQ(shows(1, 2), L"1");
    for (int c = 10; c <= 12; ++c) EXPECT_EQ(shows(1, c), L"-") << c;
    for (int c : {2, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(shows(3, c), L"-") << c;
    for (int c : {2, 5, 6, 7, 8, 9}) EXPECT_EQ(shows(4, c), L"-") << c;
    EXPECT_EQ(shows(4, 10), L"SOLIDFILL");
    EXPECT_EQ(grid.itemEditType(QzCellID(4, 10)), static_cast<UINT>(QzUiGridCtrl::editButton));
    EXPECT_EQ(grid.itemEditType(QzCellID(4, 2)), static_cast<UINT>(QzUiGridCtrl::editNone));
    EXPECT_EQ(shows(2, 8), std::wstring(text(1840).GetString())) << "type 7 shows the first type";
    EXPECT_EQ(shows(2, 9), std::wstring(text(1844).GetString())) << "alignment 9 shows the first alignment";
    EXPECT_EQ(grid.numberedRowCount(), 2);
    // A grid without hatch columns has ten.
    JnUiAreaDispPropGrid plain(1116, false);
    EXPECT_EQ(plain.columns(), 10);
}

TEST_F(AreaDispPropGridTest, RefusedValuesWriteNothingAndAcceptedOnesAreStored) {
    JnUiAreaDispPropGrid grid(1116, true);
    fill(grid);
    const struct {
        int row, col;
        const wchar_t* shown;
        bool taken;
    } cases[] = {{1, 7, L"49", false},  {1, 7, L"201", false}, {1, 7, L"x", false},   {1, 7, L"50", true},
                 {2, 7, L"200", true},  {1, 6, L"-1", false},  {1, 6, L"0.35", true}, {4, 11, L"0", false},
                 {4, 11, L"-2", false}, {4, 11, L"2.5", true}, {4, 12, L"400", true}, {2, 2, L"3", false},
                 {2, 2, L"0", false}};
    for (const auto& c : cases)
        EXPECT_EQ(store(grid, c.row, c.col, c.shown), c.taken) << c.row << "/" << c.col << " " << c.shown;
    EXPECT_DOUBLE_EQ(component<QzDispCompFieldTextData>(0).xScale, 0.5);
    EXPECT_DOUBLE_EQ(component<QzDispCompFieldTextData>(1).xScale, 2.0);
    EXPECT_DOUBLE_EQ(component<QzDispCompFieldTextData>(0).height, 0.35);
    EXPECT_DOUBLE_EQ(component<QzDispCompHatchData>(3).scale, 2.5);
    EXPECT_DOUBLE_EQ(component<QzDispCompHatchData>(3).angle, 0.0) << "400 degrees become 0";
    EXPECT_TRUE(store(grid, 4, 12, L"90"));
    EXPECT_NEAR(component<QzDispCompHatchData>(3).angle, std::atan(1.0) * 2, 1e-12);
    // "SOLIDFILL" keeps the solid type; another pattern makes it a pattern hatch.
    EXPECT_TRUE(store(grid, 4, 10, L"SOLIDFILL"));
    EXPECT_EQ(component<QzDispCompHatchData>(3).patternType, 3);
    EXPECT_TRUE(store(grid, 4, 10, L"ANSI31"));
    EXPECT_EQ(component<QzDispCompHatchData>(3).patternType, 1);
    // A type or alignment text nobody knows leaves the value.
    EXPECT_TRUE(store(grid, 1, 8, text(1841).GetString()));
    EXPECT_TRUE(store(grid, 1, 8, L"Fraktur"));
    EXPECT_EQ(component<QzDispCompFieldTextData>(0).type, 1);
}

// What the user is told about a refused cell: a width outside 50 ... 200 gets
// the range, a hatch scale of 0 the no-null message; neither is stored.
TEST_F(AreaDispPropGridTest, RefusedCellsTellTheRangeOrThatZeroIsNotAllowed) {
    JnUiAreaDispPropGrid grid(1116, true);
    fill(grid);
    const double width = component<QzDispCompFieldTextData>(0).xScale;
    const double scale = component<QzDispCompHatchData>(3).scale;
    const struct {
        int row, col;
        const wchar_t* shown;
        std::vector<std::wstring> told;
    } cases[] = {{1, 7, L"49", {L"50", L"200"}},
                 {1, 7, L"201", {L"50", L"200"}},
                 {4, 11, L"0", {std::wstring(zeva::areas::baseUiText(10406).GetString())}}};
    for (const auto& c : cases) {
        std::wstring message;
        kvui::UiDriver::instance().expectMessageBox([&message](const kvui::MessageBoxRequest& r) {
            message = r.text;
            return IDOK;
        });
        (void)grid.setCurrentCell(QzCellID(c.row, c.col));
        (void)grid.setItemText(QzCellID(c.row, c.col), c.shown);
        CDataExchange exchange(kvedGetKorvFrame(), TRUE);
        EXPECT_FALSE(grid.storeCell(&exchange)) << c.shown;
        for (const std::wstring& part : c.told)
            EXPECT_NE(message.find(part), std::wstring::npos) << kv::toUtf8(c.shown) << ": " << kv::toUtf8(message);
    }
    EXPECT_DOUBLE_EQ(component<QzDispCompFieldTextData>(0).xScale, width) << "unchanged";
    EXPECT_DOUBLE_EQ(component<QzDispCompHatchData>(3).scale, scale) << "unchanged";
}

TEST_F(AreaDispPropGridTest, AnOrderNumberTakenByAnotherFieldSwapsTheTwo) {
    JnUiAreaDispPropGrid grid(1116, true);
    fill(grid);
    EXPECT_TRUE(store(grid, 1, 2, L"2"));
    EXPECT_EQ(component<QzDispCompFieldTextData>(0).order, 1);
    EXPECT_EQ(component<QzDispCompFieldTextData>(1).order, 0);
    grid.updateGridFromValue();
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(2, 2)).GetString()), L"1");
}

TEST_F(AreaDispPropGridTest, ShapeFontsReplaceFacesOfTheirNameOrStandInOrder) {
    QzArray<CString> faces, shx;
    for (const wchar_t* f : {L"Verdana", L"Arial", L"Simplex"}) faces.Add(f);
    for (const wchar_t* f : {L"simplex.shx", L"txt.shx", L"zz.shx", L"b.shx", L"simplex.shx"}) shx.Add(f);
    JnUiAreaDispPropGrid::buildFontList(faces, shx);
    const QzArray<CString>& list = JnUiAreaDispPropGrid::fontList();
    std::vector<std::wstring> got;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) got.push_back(list[i].GetString());
    const std::vector<std::wstring> want = {L"Arial.ttf", L"b.shx",       L"simplex.shx", L"simplex.shx",
                                            L"txt.shx",   L"Verdana.ttf", L"zz.shx"};
    EXPECT_EQ(got, want);
}

TEST_F(AreaDispPropGridTest, TheFontListReadsAHostFolderOfAnyLength) {
    // The host's own folder: its TrueType faces and shape fonts.
    {
        JnUiAreaDispPropGrid grid(1116, true);
        const QzArray<CString>& list = JnUiAreaDispPropGrid::fontList();
        EXPECT_GE(list.find(L"simplex.shx"), 0);
        EXPECT_GE(list.find(L"Arial.ttf"), 0);
    }
    // A folder whose path is longer than 64 characters.
    const std::filesystem::path folder =
        std::filesystem::path(tempDir()) / "a-product-folder-with-a-rather-long-name-to-read-back-whole" / "Korv";
    std::filesystem::create_directories(folder / "Fonts");
    std::ofstream(folder / "Fonts" / "langschrift.shx") << "shape font\n";
    const std::wstring windows = kv::WinPath::toWindows(folder.string());
    ASSERT_GT(windows.size(), 64u);
    HKEY key = nullptr;
    const std::wstring sub = std::wstring(QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH()) + L"\\";
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, sub.c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"KorvLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(windows.c_str()),
                             static_cast<DWORD>((windows.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    JnUiAreaDispPropGrid grid(1116, true);
    EXPECT_GE(JnUiAreaDispPropGrid::fontList().find(L"langschrift.shx"), 0);
    EXPECT_LT(JnUiAreaDispPropGrid::fontList().find(L"simplex.shx"), 0);
}

TEST_F(AreaDispPropGridTest, DIN277Of2016SkipsTheComponentsTheRoomPageHides) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(2));
    vars->close();
    KindPage room(1025, ZevaDictAreaRoomStyle::desc());
    KindPage floor(1054, ZevaDictAreaFloorStyle::desc());
    for (KindPage* page : {&room, &floor}) {
        auto* grid = page->grid();
        ASSERT_NE(grid, nullptr);
        QzArray<JnUiAreaDispPropsGridUsedComp> rows;
        for (int i = 0; i < 14; ++i) {
            JnUiAreaDispPropsGridUsedComp used;
            used.index = i;
            rows.Add(used);
        }
        grid->setUsedComponents(rows);
    }
    const struct {
        int row;
        int64_t room, floor;
    } cases[] = {{8, 7, 7}, {9, 9, 9}, {10, 10, 10}, {11, 11, 12}, {13, 13, 15}, {14, 14, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(room.grid()->componentIndexOfRow(c.row), c.room) << c.row;
        EXPECT_EQ(floor.grid()->componentIndexOfRow(c.row), c.floor) << c.row;
    }
}

class AreaDispPropsPageTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
        QzDbDispPropsManager::instance().createDisplayPropsTree();
        QzDbTree* node = nullptr;
        ASSERT_EQ(QzDbDispPropsManager::instance().readClassFromDwg(ZevaDbAreaRoom::desc(), node, false), Korv::eOk);
    }
    void TearDown() override {
        JnUiAreasDialogManager::instance().editMode = 0;
        QzDbDispPropsManager::instance().createDisplayPropsTree();
        AreasHostTest::TearDown();
    }
    static int entries(kvui::DialogDriver& d, unsigned id) {
        return static_cast<int>(::SendMessageW(d.control(id), CB_GETCOUNT, 0, 0));
    }
};

TEST_F(AreaDispPropsPageTest, TheObjectLevelIsOfferedOnlyWhileExistingObjectsAreEdited) {
    for (int mode : {0, 1, 2}) {
        JnUiAreasDialogManager::instance().editMode = mode;
        PageSheet sheet(1025, ZevaDictAreaRoomStyle::desc());
        int shown = -1;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1025}, [&](kvui::DialogDriver& d) {
            shown = entries(d, JnUiAreaRoomDispProps::kSource);
            d.cancel();
        });
        (void)sheet.DoModal();
        EXPECT_EQ(shown, mode == 0 ? 2 : 3) << mode;
    }
}

TEST_F(AreaDispPropsPageTest, ASheetOpenedWithoutATreeReadsTheRepresentationsOfItsKind) {
    for (const KvRxClass* dictionary : {ZevaDictAreaRoomStyle::desc(), ZevaDictAreaRoomGroupStyle::desc()}) {
        QzDbDispPropsManager::instance().createDisplayPropsTree();
        PageSheet sheet(dictionary == ZevaDictAreaRoomStyle::desc() ? 1025 : 1035, dictionary);
        sheet.page->componentCount = 1;
        bool shown = false;
        kvui::UiDriver::instance().expectDialog(
            {L"ZevaAreasUi", dictionary == ZevaDictAreaRoomStyle::desc() ? 1025 : 1035}, [&](kvui::DialogDriver& d) {
                shown = sheet.page->grid()->getVal().get() != nullptr;
                d.cancel();
            });
        (void)sheet.DoModal();
        EXPECT_TRUE(shown) << (dictionary == ZevaDictAreaRoomStyle::desc() ? "rooms" : "room groups");
    }
}

TEST_F(AreaDispPropsPageTest, GridEditsAtStyleLevelMarkThePageAndLeavingAsksWhetherToSave) {
    PageSheet sheet(1025, ZevaDictAreaRoomStyle::desc());
    KindPage& page = *sheet.page;
    page.componentCount = 1;
    int questions = 0;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1025}, [&](kvui::DialogDriver& d) {
        ASSERT_NE(page.grid(), nullptr);
        ASSERT_NE(page.grid()->getVal().get(), nullptr) << "the grid shows the level's data";
        EXPECT_EQ(page.grid()->rows(), 2);
        page.setModified(false);
        page.childWasChanged(page.grid(), 0);
        EXPECT_FALSE(page.isModified()) << "an edit of the drawing default";
        // The same level again changes nothing and saves nothing.
        const int savedBefore = page.saved;
        d.select(JnUiAreaRoomDispProps::kSource, zeva::areas::baseUiText(10549).GetString());
        EXPECT_EQ(page.saved, savedBefore);
        d.select(JnUiAreaRoomDispProps::kSource, text(5005).GetString());
        EXPECT_EQ(page.currentSource(), 2);
        EXPECT_EQ(page.saved, savedBefore + 1) << "a new level goes into the style at once";
        page.setModified(false);
        page.childWasChanged(page.grid(), 0);
        EXPECT_TRUE(page.isModified());
        // Cancel keeps the page and the mark; Yes saves and lets the user go.
        for (int answer : {IDCANCEL, IDYES}) {
            kvui::UiDriver::instance().expectMessageBox([&, answer](const kvui::MessageBoxRequest& r) {
                ++questions;
                EXPECT_EQ(r.caption, std::wstring(text(5037).GetString()));
                return answer;
            });
            const int before = page.saved;
            const BOOL left = page.OnKillActive();
            EXPECT_EQ(left != FALSE, answer == IDYES);
            EXPECT_EQ(page.saved, before + (answer == IDYES ? 1 : 0));
            EXPECT_EQ(page.isModified(), answer == IDCANCEL);
        }
        d.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_EQ(questions, 2);
}

TEST_F(AreaDispPropsPageTest, RoomsThatDisagreeOnAnObjectOverrideShowTheVariesTextAndLockTheGrid) {
    for (double x0 : {0.0, 5.0, 10.0}) wallBox(x0, 0, x0 + 4, 3);
    setNextRoomNumber(L"R1.01");
    run("ZEVA_AREA_ROOM\n2,1.5\n7,1.5\n12,1.5\n\n");
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    ASSERT_EQ(rooms.length(), 3) << kv::toUtf8(transcript());
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    // The command rebuilt the tree; the sheet's caller reads the class again.
    manager.createDisplayPropsTree();
    QzDbTree* classNode = nullptr;
    ASSERT_EQ(manager.readClassFromDwg(ZevaDbAreaRoom::desc(), classNode, false), Korv::eOk);
    QzArray<CString> names;
    QzArray<bool> active;
    ASSERT_EQ(manager.getViewNames(ZevaDbAreaRoom::desc(), names, active), Korv::eOk);
    ASSERT_GT(names.GetSize(), 0);
    CString tested = names[0];
    for (INT_PTR i = names.GetSize() - 1; i >= 0; --i)
        if (active[i]) tested = names[i];
    // The first two rooms get an object override of that representation.
    ASSERT_NE(manager.getCurrentContent(ZevaDbAreaRoom::desc(), true), nullptr);
    QzDbPropsData* level = nullptr;
    manager.getSourceDispProps(tested, QzDispPropSourceData::kEntity, level, true);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(manager.saveCurrentContent());
    for (int i = 0; i < 2; ++i) {
        KvDbObject* room = nullptr;
        ASSERT_EQ(kvdbOpenObject(room, rooms[i], KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(manager.applyToEntity(room, false), Korv::eOk);
        if (room != nullptr) room->close();
    }
    manager.createDisplayPropsTree();
    QzDbTree* node = nullptr;
    ASSERT_EQ(manager.readClassFromDwg(ZevaDbAreaRoom::desc(), node, false), Korv::eOk);

    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    dialogs.editMode = 2;
    dialogs.setSelectedRooms(rooms);
    PageSheet sheet(1025, ZevaDictAreaRoomStyle::desc());
    sheet.page->enableMultiSelectMode(true);
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1025}, [&](kvui::DialogDriver& d) {
        auto* source = dynamic_cast<QzUiEnumCombo<QzDispPropSourceData::Source>*>(
            sheet.page->getProperty(JnUiAreaRoomDispProps::kSource));
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isMultiSelect()) << "two of three rooms have the override";
        sheet.page->UpdateData(FALSE);
        wchar_t shown[128] = {0};
        ::GetWindowTextW(d.control(JnUiAreaRoomDispProps::kSource), shown, 128);
        EXPECT_EQ(std::wstring(shown), std::wstring(QzUiUtils::getMultipleSelectionString().GetString()));
        EXPECT_FALSE(::IsWindowEnabled(d.control(JnUiAreaRoomDispProps::kGrid)));
        EXPECT_FALSE(::IsWindowEnabled(d.control(JnUiAreaRoomDispProps::kRepresentations)));
        EXPECT_TRUE(::IsWindowEnabled(d.control(JnUiAreaRoomDispProps::kSource))) << "the styles agree";
        d.cancel();
    });
    (void)sheet.DoModal();

    // With the override on all three rooms they agree again.
    ASSERT_NE(manager.getCurrentContent(ZevaDbAreaRoom::desc(), true), nullptr);
    manager.getSourceDispProps(tested, QzDispPropSourceData::kEntity, level, true);
    ASSERT_TRUE(manager.saveCurrentContent());
    KvDbObject* third = nullptr;
    ASSERT_EQ(kvdbOpenObject(third, rooms[2], KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(manager.applyToEntity(third, false), Korv::eOk);
    if (third != nullptr) third->close();
    manager.createDisplayPropsTree();
    ASSERT_EQ(manager.readClassFromDwg(ZevaDbAreaRoom::desc(), node, false), Korv::eOk);
    PageSheet again(1025, ZevaDictAreaRoomStyle::desc());
    again.page->enableMultiSelectMode(true);
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1025}, [&](kvui::DialogDriver& d) {
        auto* source = dynamic_cast<QzUiEnumCombo<QzDispPropSourceData::Source>*>(
            again.page->getProperty(JnUiAreaRoomDispProps::kSource));
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->isMultiSelect());
        EXPECT_TRUE(::IsWindowEnabled(d.control(JnUiAreaRoomDispProps::kGrid)));
        d.cancel();
    });
    (void)again.DoModal();
    dialogs.clearSelectedRooms();
}

} // namespace

// The room and room-group display pages.
namespace {

class StampPagesTest : public AreaDispPropsPageTest {
protected:
    void setCollectionType(int type) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(type));
        vars->close();
    }
    static std::vector<std::wstring> labels(const QzArray<JnUiAreaDispPropsGridUsedComp>& rows) {
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            EXPECT_EQ(rows[i].index, i) << "indexes count from 0 in row order";
            out.push_back(rows[i].name.GetString());
        }
        return out;
    }
};

TEST_F(StampPagesTest, RoomRowsFollowTheCollectionTypeAndGroupRowsAreTwentyNine) {
    const std::wstring firstAttribute = std::wstring(text(1814).GetString()) + L"1";
    for (int type : {0, 2}) {
        setCollectionType(type);
        JnUiAreaRoomPropSheet sheet(nullptr);
        auto* page = dynamic_cast<JnUiRoomDispPropsPage*>(sheet.getProperty(1025));
        ASSERT_NE(page, nullptr);
        QzArray<JnUiAreaDispPropsGridUsedComp> rows;
        ASSERT_TRUE(page->getComponentRows(rows));
        const std::vector<std::wstring> got = labels(rows);
        ASSERT_EQ(got.size(), type == 2 ? 39u : 40u);
        const size_t attribute = type == 2 ? 12 : 13;
        EXPECT_EQ(got[attribute], firstAttribute) << type;
        page->grid()->setUsedComponents(rows);
        EXPECT_EQ(page->grid()->componentIndexOfRow(static_cast<int>(attribute) + 1), 13)
            << "the first attribute row shows component 13 under every collection type";
        EXPECT_EQ(got.back(), std::wstring(text(1830).GetString()));
    }
    JnUiRoomGroupPropSheet groupSheet(nullptr);
    auto* groupPage = dynamic_cast<JnUiRoomGroupDispProps*>(groupSheet.getProperty(1035));
    ASSERT_NE(groupPage, nullptr);
    QzArray<JnUiAreaDispPropsGridUsedComp> rows;
    ASSERT_TRUE(groupPage->getComponentRows(rows));
    const std::vector<std::wstring> got = labels(rows);
    ASSERT_EQ(got.size(), 29u);
    EXPECT_EQ(got[6], firstAttribute);
    EXPECT_EQ(got[25], std::wstring(text(1814).GetString()) + L"20");
    EXPECT_EQ(got[28], std::wstring(text(1890).GetString()));
}

TEST_F(StampPagesTest, TheStorySwitchesChangeOnlyTheFurtherDataOfTheShownLevel) {
    class RoomSheet : public QzUiPropertySheet {
    public:
        RoomSheet() : QzUiPropertySheet(nullptr, 0, 10008) {
            enableMruAndPreview(false);
            page = new JnUiRoomDispPropsPage(L"ZevaAreasUi", 1025, 1538);
            AddPage(page);
            addProperty(page);
        }
        void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
        JnUiRoomDispPropsPage* page;
    } sheet;
    // The room sheet's caller builds the tree with the rooms' further display data.
    QzDbDispPropsManager::instance().createDisplayPropsTree();
    QzDbTree* tree = nullptr;
    ASSERT_EQ(JnDbAreaRoomDisplayManager::instance().buildDispPropsTree(tree), Korv::eOk);
    bool toNumber = false, toName = true;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1025}, [&](kvui::DialogDriver& d) {
        QzDbPropsData* data = sheet.page->grid()->getVal().get();
        ASSERT_NE(data, nullptr);
        const int components = countDisplayComponents(data);
        d.click(JnUiRoomDispPropsPage::kStoryToNumber);
        data = sheet.page->grid()->getVal().get();
        ASSERT_NE(data, nullptr);
        const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
        auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get());
        ASSERT_NE(room, nullptr) << "the room's display data carry the switches";
        toNumber = room->addStoryToNumber();
        toName = room->addStoryToName();
        EXPECT_EQ(countDisplayComponents(data), components) << "the components stay";
        EXPECT_FALSE(sheet.page->isModified()) << "the drawing default was edited";
        d.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_TRUE(toNumber);
    EXPECT_FALSE(toName);
}

TEST_F(StampPagesTest, SavingAStyleTakesOnlyTheStyleAttributesOfTheSheet) {
    JnDbAreaRoomData::FreeAttr own, styleValue, styleAttribute;
    own.name = L"Boden";
    own.kind = 0;
    styleValue.name = L"Nutzung";
    styleValue.kind = 1;
    styleAttribute.name = L"Kosten";
    styleAttribute.kind = 2;
    QzArray<JnDbAreaRoomData::FreeAttr> attributes;
    for (const auto& a : {own, styleValue, styleAttribute}) attributes.Add(a);
    const auto names = [](const QzArray<JnDbAreaRoomData::FreeAttr>& list) {
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list[i].name.GetString());
        return out;
    };
    const std::vector<std::wstring> expected = {L"Nutzung", L"Kosten"};
    {
        JnUiAreaRoomPropSheet sheet(nullptr);
        auto* page = dynamic_cast<JnUiRoomDispPropsPage*>(sheet.getProperty(1025));
        auto* grid = dynamic_cast<JnUiFreeAttributesGrid*>(sheet.getProperty(1152));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(grid, nullptr);
        grid->setVal(attributes);
        ASSERT_TRUE(page->catalogGroup()->combo() != nullptr);
        page->catalogGroup()->combo()->getVal() = L"Wohnen";
        EXPECT_EQ(std::wstring(page->saveStyle().GetString()), L"Wohnen");
        JnDbAreaRoomStyleData stored;
        stored.name = L"Wohnen";
        ASSERT_TRUE(JnUiAreaRoomStyleManager::instance().getStyleData(stored));
        EXPECT_EQ(names(stored.freeAttributes), expected);
    }
    {
        JnUiRoomGroupPropSheet sheet(nullptr);
        auto* page = dynamic_cast<JnUiRoomGroupDispProps*>(sheet.getProperty(1035));
        auto* grid = dynamic_cast<JnUiRGFreeAtribGrid*>(sheet.getProperty(1115));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(grid, nullptr);
        grid->setVal(attributes);
        page->catalogGroup()->combo()->getVal() = L"Wohnung";
        EXPECT_EQ(std::wstring(page->saveStyle().GetString()), L"Wohnung");
        JnDbAreaRoomGroupStyleData stored;
        stored.name = L"Wohnung";
        ASSERT_TRUE(JnUiRoomGroupStyleManager::instance().getStyleData(stored));
        EXPECT_EQ(names(stored.freeAttributes), expected);
    }
    // An empty name writes no style and comes back empty.
    JnUiAreaRoomPropSheet sheet(nullptr);
    auto* page = dynamic_cast<JnUiRoomDispPropsPage*>(sheet.getProperty(1025));
    ASSERT_NE(page, nullptr);
    page->catalogGroup()->combo()->getVal() = CString();
    EXPECT_TRUE(page->saveStyle().IsEmpty());
}

} // namespace

// The hatches of the floor-area usage types.
namespace {

class UsageHatchDialogTest : public areastest::AreasHostTest {
protected:
    static void addHatches(QzDbPropsData& data, int count) {
        for (int i = 0; i < count; ++i) {
            QzDispCompHatchData hatch(L"H");
            data.addData(&hatch);
        }
    }
    void setCollectionType(int type) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(type));
        vars->close();
    }
    static JnUiFloorHatchDispPropGrid* grid(JnUi_FA_DispPropsHatch& dialog) {
        return dynamic_cast<JnUiFloorHatchDispPropGrid*>(dialog.getProperty(JnUi_FA_DispPropsHatch::kGrid));
    }
};

TEST_F(UsageHatchDialogTest, UsageTypesAreNamedByCollectionTypeAndOnlyComponentsFrom16AreListed) {
    JnUi_FA_DispPropsHatch dialog(nullptr);
    EXPECT_FALSE(dialog.setPropsData(nullptr));
    QzDbPropsData fixedOnly;
    addHatches(fixedOnly, 16);
    ASSERT_TRUE(dialog.setPropsData(&fixedOnly));
    EXPECT_EQ(grid(dialog)->usedComponents().GetSize(), 0) << "16 fixed components list nothing";

    QzDbPropsData data;
    addHatches(data, 16 + 20);
    EXPECT_EQ(countDisplayComponents(&data), 36);
    const struct {
        int type;
        unsigned third, sixteenth;
    } cases[] = {{0, 8258, 8271}, {1, 8041, 8063}, {2, 8079, 8082}};
    for (const auto& c : cases) {
        setCollectionType(c.type);
        ASSERT_TRUE(dialog.setPropsData(&data));
        const QzArray<JnUiAreaDispPropsGridUsedComp>& used = grid(dialog)->usedComponents();
        ASSERT_EQ(used.GetSize(), 20);
        EXPECT_EQ(used[0].index, 16);
        EXPECT_EQ(used[2].name, zeva::areas::qntDbText(c.third)) << c.type;
        EXPECT_EQ(used[15].name, zeva::areas::qntDbText(c.sixteenth)) << c.type;
        EXPECT_EQ(used[19].name, CString(L"???")) << "past the 19 usage types";
    }
}

TEST_F(UsageHatchDialogTest, OnlyAnEditMarksTheDialogModified) {
    QzDbPropsData data;
    addHatches(data, 19);
    for (bool edit : {false, true}) {
        JnUi_FA_DispPropsHatch dialog(nullptr);
        ASSERT_TRUE(dialog.setPropsData(&data));
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1061}, [&](kvui::DialogDriver& d) {
            ASSERT_EQ(grid(dialog)->rows(), 6) << "three usage rows and the two blank rows";
            if (edit) dialog.childWasChanged(grid(dialog), 0);
            d.ok();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.isModified(), edit);
    }
}

} // namespace

// The display of the sub-areas.
namespace {

class SubAreaDisplayTest : public areastest::AreasHostTest {
protected:
    // 49 field texts; 34 stands for a field of the room, 40 and 41 for the sub-areas' first two.
    void SetUp() override {
        AreasHostTest::SetUp();
        for (int i = 0; i < 49; ++i) {
            QzDispCompFieldTextData field(L"F");
            field.order = static_cast<unsigned short>(i == 34 || i == 41 ? 1 : i == 40 ? 0 : 20);
            data.addData(&field);
        }
        ZevaDbDispPropsAreaRoomOther other;
        data.setOtherData(other);
    }
    unsigned short orderOf(int64_t index) {
        QzDispCompData* copy = nullptr;
        EXPECT_TRUE(data.getDataAt(index, copy));
        std::unique_ptr<QzDispCompData> owned(copy);
        auto* field = dynamic_cast<QzDispCompFieldData*>(owned.get());
        return field != nullptr ? field->order : 999;
    }
    QzDbPropsData data;
};

TEST_F(SubAreaDisplayTest, ANewOrderNumberSwapsOnlyWithASubAreaField) {
    JnUiSubAreasDispProps dialog(nullptr);
    ASSERT_TRUE(dialog.setData(&data));
    ASSERT_EQ(dialog.rows().GetSize(), 9);
    EXPECT_EQ(dialog.rows()[0].index, 40);
    EXPECT_EQ(dialog.rows()[8].index, 48);
    auto* grid = dynamic_cast<JnUiAreaDispPropGrid*>(dialog.getProperty(JnUiSubAreasDispProps::kGrid));
    ASSERT_NE(grid, nullptr);
    grid->updateGridFromValue();
    (void)grid->setCurrentCell(QzCellID(1, 2));
    (void)grid->setItemText(QzCellID(1, 2), L"2");
    EXPECT_TRUE(grid->storeCell(nullptr));
    EXPECT_EQ(orderOf(40), 1);
    EXPECT_EQ(orderOf(41), 0) << "the sub-area field that had the number takes the old one";
    EXPECT_EQ(orderOf(34), 1) << "a field of the room keeps its number";
}

TEST_F(SubAreaDisplayTest, TheRoomPageTakesBackOnlyAChangedDialogsSubAreaComponentsAndSwitch) {
    for (bool change : {false, true}) {
        JnUiRoomDispPropsPage page(L"ZevaAreasUi", 1025, 1538);
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1056}, [&](kvui::DialogDriver& d) {
            if (change) d.click(JnUiSubAreasDispProps::kNoHatchBelowText);
            d.ok();
        });
        EXPECT_EQ(page.callOthersDialog(&data), change);
        const std::unique_ptr<QzDbAbstractOtherData> other(data.otherData());
        auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get());
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->noHatchBelowText(), change);
    }
    JnUiRoomDispPropsPage page(L"ZevaAreasUi", 1025, 1538);
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1056}, [&](kvui::DialogDriver& d) {
        d.click(JnUiSubAreasDispProps::kNoHatchBelowText);
        d.cancel();
    });
    EXPECT_FALSE(page.callOthersDialog(&data)) << "Cancel takes nothing back";
    const std::unique_ptr<QzDbAbstractOtherData> other(data.otherData());
    EXPECT_TRUE(dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get())->noHatchBelowText());
}

} // namespace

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
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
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
        second.type = 7;       // outside the known types
        second.alignment = 9;  // outside the known alignments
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
    } cases[] = {{1, 7, L"49", false}, {1, 7, L"201", false}, {1, 7, L"x", false}, {1, 7, L"50", true},
                 {2, 7, L"200", true}, {1, 6, L"-1", false}, {1, 6, L"0.35", true}, {4, 11, L"0", false},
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
    const std::filesystem::path folder = std::filesystem::path(tempDir()) /
                                         "a-product-folder-with-a-rather-long-name-to-read-back-whole" / "Korv";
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
        ASSERT_EQ(QzDbDispPropsManager::instance().readClassFromDwg(ZevaDbAreaRoom::desc(), node, false),
                  Korv::eOk);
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

} // namespace

// The roof-window property sheet and its main page: the record in and out of the pages, the
// placement rules that follow the roof, the free switch and the edit mode, the profile's size,
// the recently used styles and their settings, deleting the current style and the help file.
#include <functional>
#include <memory>

#include "RoofWindowSheetTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaBaseUi/QzUiNotesButton.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiRWMainPage.h"
#include "ZevaRoofUi/JnUiRWMaterialPage.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "ZevaRoofUi/JnUiRWSizesCombo.h"
#include "ZevaRoofUi/JnUiRWStylePage.h"
#include "kvcore/KvEdInput.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelStyleSupport.h"
#include "testkit/ModelSpace.h"

namespace {

using roofuitest::baseUiText;
using roofuitest::roofUiText;
using roofuitest::sizeOf;

class RoofWindowSheetTest : public roofuitest::RoofWindowDialogTest {
protected:
    void SetUp() override {
        RoofWindowDialogTest::SetUp();
        QzRegistry_ mru(L"RoofWindow\\Dialog\\MRU", KvDb::kForWrite, CString(), false);
        (void)mru.removeSubkeys();
    }

    JnDbRoofWindowData record(bool free = false, bool fromParapet = true) {
        JnDbRoofWindowData d;
        d.setStyleId(standardStyle());
        d.setWidth(780);
        d.setHeight(1400);
        d.setRise(0);
        d.setFree(free);
        if (!free) d.setFromParapet(fromParapet);
        d.setParapetDist(900);
        d.setHeadDist(2100);
        d.setJustify(2);
        d.setOpUppSide(1);
        d.setOpLowSide(2);
        d.setNotes(QelRmCString(L"north face"));
        return d;
    }
    void run(JnUiRWPropertySheet& sheet, const std::function<void(kvui::DialogDriver&)>& body, bool ok = false) {
        runSheet(sheet, body, ok);
    }
    static bool enabled(JnUiRWPropertySheet& sheet, unsigned id) {
        auto* window = dynamic_cast<CWnd*>(sheet.getProperty(id));
        EXPECT_TRUE(window != nullptr && window->GetSafeHwnd() != nullptr) << id;
        return window != nullptr && window->GetSafeHwnd() && ::IsWindowEnabled(window->GetSafeHwnd());
    }
    static int value(JnUiRWPropertySheet& sheet, unsigned id) {
        auto* button = dynamic_cast<QzUiButton*>(sheet.getProperty(id));
        return button != nullptr ? button->getVal() : -1;
    }
    static JnUiRWMainGrid* grid(JnUiRWPropertySheet& sheet) {
        return dynamic_cast<JnUiRWMainGrid*>(sheet.getProperty(JnUiRWMainPage::kGrid));
    }
    static std::vector<std::wstring> buttons(JnUiRWPropertySheet& sheet) {
        std::vector<std::wstring> names;
        if (QzUiMRUButtonCollection* strip = sheet.mruButtons())
            for (QzUiPropertyIterator it = strip->getIterator(); !it.isDone(); it.next())
                if (auto* b = dynamic_cast<QzUiMRUButton*>(it.current()); b && !b->getVal().IsEmpty())
                    names.emplace_back(b->getVal().GetString());
        return names;
    }
    static std::wstring mainStyle(JnUiRWPropertySheet& sheet) {
        auto* combo = dynamic_cast<QzUiStyleCombo*>(sheet.getProperty(JnUiRWMainPage::kStyleCombo));
        return combo != nullptr ? std::wstring(combo->getVal().GetString()) : std::wstring();
    }
    // A flat roof slab: its lowest and highest points are at the same height.
    KvDbObjectId addFlatRoof() {
        auto* slab = new QelDbRoofSlab;
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p :
             {KvGePoint2d(0, 0), KvGePoint2d(6000, 0), KvGePoint2d(6000, 4000), KvGePoint2d(0, 4000)})
            pts.append(p);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
        EXPECT_EQ(slab->setLocation(KvGePoint3d(0, 0, 3000)), Korv::eOk);
        return testkit::addEntity(db, slab);
    }
    static QzDbMaterialData oneComponent(bool sourceEditable) {
        QzDbMaterialData m;
        m.compNames.Add(QelRmCString(L"Frame"));
        m.materialNames.Add(QelRmCString(L"Standard"));
        m.compIndices.append(1);
        m.sources.Add(QzDbMaterialCompData::kStyle);
        m.sourceEditable = sourceEditable;
        return m;
    }
};

TEST_F(RoofWindowSheetTest, ThePlacementFollowsTheFreeSwitchAndTheEditMode) {
    const struct {
        int mode;
        bool free, fromParapet;
        bool radios, parapetField, headField;
        int parapetRadio;
    } cases[] = {{0, true, true, false, false, false, 1},
                 {1, true, true, true, true, false, 1},
                 {0, false, false, true, false, true, 0},
                 {1, false, false, true, false, true, 0},
                 {0, false, true, true, true, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " free " << c.free << " parapet " << c.fromParapet);
        JnUiDormexDialogManager::instance().setEditMode(c.mode);
        JnUiRWPropertySheet sheet(nullptr, 0);
        sheet.setData(record(c.free, c.fromParapet), QzDbMaterialData());
        EXPECT_FALSE(sheet.noHeightRange()) << "no roof: 0 to 10000";
        run(sheet, [&](kvui::DialogDriver&) {
            EXPECT_EQ(value(sheet, JnUiRWMainPage::kParapetRadio), c.parapetRadio);
            EXPECT_EQ(value(sheet, JnUiRWMainPage::kHeadRadio), 1 - c.parapetRadio);
            EXPECT_EQ(enabled(sheet, JnUiRWMainPage::kParapetRadio), c.radios);
            EXPECT_EQ(enabled(sheet, JnUiRWMainPage::kHeadRadio), c.radios);
            EXPECT_EQ(enabled(sheet, JnUiRWMainPage::kParapetDist), c.parapetField);
            EXPECT_EQ(enabled(sheet, JnUiRWMainPage::kHeadDist), c.headField);
            auto* parapet = dynamic_cast<QzUiDistEdit*>(sheet.getProperty(JnUiRWMainPage::kParapetDist));
            EXPECT_EQ(parapet->isRangeEnabled(), c.parapetField) << "a disabled field checks no range";
            EXPECT_TRUE(enabled(sheet, JnUiRWMainPage::kFree));
            EXPECT_EQ(enabled(sheet, JnUiRWMainPage::kJustify), c.mode == 0) << "editing keeps the justification";
        });
    }
}

TEST_F(RoofWindowSheetTest, ARoofWithoutHeightRangeLocksThePlacementInBothModes) {
    const KvDbObjectId flat = addFlatRoof();
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        JnUiDormexDialogManager::instance().setEditMode(mode);
        JnUiRWPropertySheet sheet(nullptr, 0);
        JnDbRoofWindowData d = record(false, false);
        d.setMasterRoofId(flat);
        sheet.setData(d, QzDbMaterialData());
        EXPECT_TRUE(sheet.noHeightRange());
        run(sheet, [&](kvui::DialogDriver&) {
            EXPECT_EQ(value(sheet, JnUiRWMainPage::kParapetRadio), 1);
            for (const unsigned id : {JnUiRWMainPage::kFree, JnUiRWMainPage::kParapetRadio, JnUiRWMainPage::kHeadRadio,
                                      JnUiRWMainPage::kParapetDist, JnUiRWMainPage::kHeadDist})
                EXPECT_FALSE(enabled(sheet, id)) << id;
        });
    }
}

TEST_F(RoofWindowSheetTest, TheRecordGoesThroughThePagesAndADeletedStyleComesBackAsTheStandardOne) {
    addStyle(L"Arched", 5, {sizeOf(780, 1400, 300)});
    JnDbRoofWindowData in = record(false, false);
    in.setStyleId(QelDictWindowStyle(db).getAt(L"Arched"));
    in.setRise(300);
    in.setUseDrawnSize(true);
    in.setLayer(QelRmCString(L"A-ROOFWIN"));
    QzDbMaterialData materials;
    materials.sourceEditable = false;
    JnUiDormexDialogManager::instance().setEditMode(1);
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(in, materials);
    EXPECT_EQ(mainStyle(sheet), L"Arched");
    EXPECT_TRUE(grid(sheet)->getVal().hasRise);
    EXPECT_FALSE(grid(sheet)->sizesEditable()) << "the profile's size is used";

    JnDbRoofWindowData out;
    QzDbMaterialData back;
    ASSERT_TRUE(sheet.getData(out, back));
    EXPECT_EQ(out.styleId(), in.styleId());
    EXPECT_DOUBLE_EQ(out.width(), 780);
    EXPECT_DOUBLE_EQ(out.height(), 1400);
    EXPECT_DOUBLE_EQ(out.rise(), 300);
    EXPECT_EQ(out.opUppSide(), 1);
    EXPECT_EQ(out.opLowSide(), 2);
    EXPECT_EQ(out.justify(), 2);
    EXPECT_DOUBLE_EQ(out.parapetDist(), 900);
    EXPECT_DOUBLE_EQ(out.headDist(), 2100);
    EXPECT_FALSE(out.fromParapet());
    EXPECT_FALSE(out.free());
    EXPECT_TRUE(out.useDrawnSize());
    EXPECT_EQ(std::wstring(out.notes().GetString()), L"north face");
    EXPECT_EQ(std::wstring(out.layer().GetString()), L"A-ROOFWIN");
    EXPECT_FALSE(back.sourceEditable);

    auto* combo = dynamic_cast<QzUiStyleCombo*>(sheet.getProperty(JnUiRWMainPage::kStyleCombo));
    combo->setVal(L"Gone");
    ASSERT_TRUE(sheet.getData(out, back));
    EXPECT_EQ(out.styleId(), standardStyle());
}

TEST_F(RoofWindowSheetTest, TheProfileSizeBoxNeedsAProfileAndThenFixesTheSize) {
    addStyle(L"Profiled", 0, {}, addProfile(L"Skylight", 780, 1180));
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver&) {
        sheet.selectStyle(qelarch::standardStyleName());
        EXPECT_FALSE(enabled(sheet, JnUiRWMainPage::kProfileSize)) << "no profile";
        EXPECT_TRUE(grid(sheet)->sizesEditable());

        sheet.selectStyle(L"Profiled");
        EXPECT_TRUE(enabled(sheet, JnUiRWMainPage::kProfileSize));
        auto* page = dynamic_cast<JnUiRWMainPage*>(sheet.getProperty(JnUiRWPropertySheet::kMainPage));
        dynamic_cast<QzUiButton*>(sheet.getProperty(JnUiRWMainPage::kProfileSize))->setVal(1);
        page->childWasChanged(sheet.getProperty(JnUiRWMainPage::kProfileSize), 0);
        EXPECT_FALSE(grid(sheet)->sizesEditable());
        EXPECT_DOUBLE_EQ(grid(sheet)->getVal().size.width, 780);
        EXPECT_DOUBLE_EQ(grid(sheet)->getVal().size.height, 1180);
        dynamic_cast<QzUiButton*>(sheet.getProperty(JnUiRWMainPage::kProfileSize))->setVal(0);
        page->childWasChanged(sheet.getProperty(JnUiRWMainPage::kProfileSize), 0);
        EXPECT_TRUE(grid(sheet)->sizesEditable());
        EXPECT_DOUBLE_EQ(grid(sheet)->getVal().size.width, 780) << "clearing keeps the size";
    });
}

TEST_F(RoofWindowSheetTest, TheStripReadsNineKnownEntriesAndOkRewritesOnlyItsOwn) {
    for (const wchar_t* name : {L"A", L"B", L"C", L"Nine"}) addStyle(name, 0, {});
    {
        QzRegistry_ mru(L"RoofWindow\\Dialog\\MRU", KvDb::kForWrite, CString(), false);
        const wchar_t* seeded[] = {L"A", L"Missing", L"B", L"x3", L"x4", L"x5", L"x6", L"x7", L"x8", L"Nine"};
        for (int i = 0; i < 10; ++i) {
            CString entry;
            entry.Format(L"Entry%d", i);
            (void)mru.setString(entry.GetString(), seeded[i]);
        }
    }
    {
        JnUiRWPropertySheet sheet(nullptr, 0);
        sheet.setData(record(), QzDbMaterialData());
        run(
            sheet,
            [&](kvui::DialogDriver&) {
                const auto shown = buttons(sheet);
                EXPECT_EQ(std::count(shown.begin(), shown.end(), L"Nine"), 0) << "Entry9 is not read";
                EXPECT_EQ(std::count(shown.begin(), shown.end(), L"Missing"), 0) << "no such style";
                EXPECT_EQ(std::count(shown.begin(), shown.end(), L"A"), 1);
                EXPECT_EQ(std::count(shown.begin(), shown.end(), L"B"), 1);
                EXPECT_EQ(shown.size(), 3u) << "the record's style, A and B";
            },
            true);
    }
    QzRegistry_ mru(L"RoofWindow\\Dialog\\MRU", KvDb::kForRead, CString(), false);
    std::vector<std::wstring> stored;
    for (int i = 0; i < 10; ++i) {
        CString entry, name;
        entry.Format(L"Entry%d", i);
        (void)mru.getString(entry.GetString(), name);
        stored.emplace_back(name.GetString());
    }
    EXPECT_EQ(std::count(stored.begin(), stored.begin() + 3, L"A"), 1);
    EXPECT_EQ(std::count(stored.begin(), stored.begin() + 3, L"B"), 1);
    EXPECT_EQ(std::count(stored.begin(), stored.begin() + 3, std::wstring(qelarch::standardStyleName())), 1);
    EXPECT_EQ(stored[3], L"x3") << "entries above the strip's stay";
    EXPECT_EQ(stored[8], L"x8");
    EXPECT_EQ(stored[9], L"Nine");
}

TEST_F(RoofWindowSheetTest, DeletingTheCurrentStyleTakesItOffEveryListAndSelectsTheStripsNext) {
    addStyle(L"Old", 0, {});
    addStyle(L"Next", 0, {});
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver& dlg) {
        ASSERT_TRUE(dlg.page(1));
        sheet.selectStyle(L"Next");
        sheet.selectStyle(L"Old");
        ASSERT_EQ(mainStyle(sheet), L"Old");
        EXPECT_TRUE(sheet.removeStyle(L"Old"));
        const auto shown = buttons(sheet);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), L"Old"), 0);
        EXPECT_NE(mainStyle(sheet), L"Old");
        EXPECT_EQ(mainStyle(sheet), std::wstring(sheet.mruButtons()->getSelectedName().GetString()));
        auto* catalog = dynamic_cast<QzUiCatalogGroup*>(sheet.getProperty(JnUiRWStylePage::kCatalog));
        QzUiStyleCombo* list = catalog->combo();
        ASSERT_NE(list, nullptr);
        EXPECT_LT(list->FindStringExact(-1, L"Old"), 0) << "gone from the catalogue's list";
        auto* combo = dynamic_cast<QzUiStyleCombo*>(sheet.getProperty(JnUiRWMainPage::kStyleCombo));
        EXPECT_LT(combo->FindStringExact(-1, L"Old"), 0) << "gone from the main page's list";
    });
}

TEST_F(RoofWindowSheetTest, AStripPressWithUnsavedEditsAnsweredCancelKeepsTheStyle) {
    addStyle(L"First", 0, {});
    addStyle(L"Second", 0, {});
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver& dlg) {
        ASSERT_TRUE(dlg.page(1));
        sheet.selectStyle(L"Second");
        sheet.selectStyle(L"First");
        auto* page = dynamic_cast<JnUiRWStylePage*>(sheet.getProperty(JnUiRWPropertySheet::kStylePage));
        page->setModified(true);
        QzUiMRUButtonCollection* strip = sheet.mruButtons();
        ASSERT_TRUE(strip->select(L"Second"));
        int asked = 0;
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            ++asked;
            EXPECT_EQ(r.text, baseUiText(10429));
            EXPECT_EQ(r.type & MB_YESNOCANCEL, static_cast<UINT>(MB_YESNOCANCEL));
            return IDCANCEL;
        });
        sheet.childWasChanged(strip, 0);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(mainStyle(sheet), L"First");
        EXPECT_EQ(std::wstring(strip->getSelectedName().GetString()), L"First") << "the previous button again";
        EXPECT_TRUE(page->isModified());
    });
}

TEST_F(RoofWindowSheetTest, TheMaterialPageHasTheFrameworksHelpFileAndTheOthersTheRoofs) {
    addStyle(L"Other", 0, {});
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), oneComponent(false));
    run(sheet, [&](kvui::DialogDriver& dlg) {
        EXPECT_EQ(sheet.getHelpFileName(), QzUiUtils::getHelpFileNameRoof());
        ASSERT_TRUE(dlg.page(2));
        EXPECT_EQ(sheet.getHelpFileName(), QzUiUtils::getHelpFileNameBase());
        auto* materials = dynamic_cast<QzUiMaterialAssignGrid*>(sheet.getProperty(QzUiMaterialPage::kGrid));
        ASSERT_NE(materials, nullptr);
        materials->setVal(oneComponent(false));
        materials->updateGridFromValue();
        EXPECT_EQ(materials->columns(), 3) << "name, material and source; no component number";
        sheet.selectStyle(L"Other");
        EXPECT_FALSE(materials->getVal().sourceEditable) << "another style's materials keep the switch";
        ASSERT_TRUE(dlg.page(1));
        EXPECT_EQ(sheet.getHelpFileName(), QzUiUtils::getHelpFileNameRoof());
    });
}

TEST_F(RoofWindowSheetTest, ResizingTheSheetGrowsTheSizeGridAndKeepsTheButtonsBeside) {
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver& dlg) {
        auto* gridWindow = dynamic_cast<CWnd*>(sheet.getProperty(JnUiRWMainPage::kGrid));
        ASSERT_TRUE(gridWindow != nullptr && gridWindow->GetSafeHwnd());
        CRect sheetBefore, gridBefore, okBefore;
        sheet.GetWindowRect(&sheetBefore);
        gridWindow->GetWindowRect(&gridBefore);
        ::GetWindowRect(::GetDlgItem(sheet.GetSafeHwnd(), IDOK), &okBefore);
        dlg.resize(sheetBefore.Width() + 120, sheetBefore.Height() + 90);
        CRect gridAfter, okAfter;
        gridWindow->GetWindowRect(&gridAfter);
        ::GetWindowRect(::GetDlgItem(sheet.GetSafeHwnd(), IDOK), &okAfter);
        EXPECT_GT(gridAfter.Width(), gridBefore.Width());
        EXPECT_GT(gridAfter.Height(), gridBefore.Height());
        EXPECT_GE(okAfter.left, gridAfter.right) << "the side panel stays beside the pages";
    });
}

TEST_F(RoofWindowSheetTest, CancellingThePickOfARoofWindowSelectsTheStandardStyle) {
    addStyle(L"Chosen", 0, {});
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver&) {
        sheet.selectStyle(L"Chosen");
        ASSERT_EQ(mainStyle(sheet), L"Chosen");
        auto* page = dynamic_cast<JnUiRWMainPage*>(sheet.getProperty(JnUiRWPropertySheet::kMainPage));
        kvcore::InputQueue::instance().escape();
        page->matchRoofWindow();
        EXPECT_EQ(mainStyle(sheet), std::wstring(qelarch::standardStyleName()));
        EXPECT_TRUE(::IsWindowVisible(sheet.GetSafeHwnd())) << "the sheet is shown again";
    });
}

// ---- the main page and its grid, outside a sheet -----------------------------------------

class RoofWindowMainPageTest : public roofuitest::RoofWindowDialogTest {
protected:
    void SetUp() override {
        RoofWindowDialogTest::SetUp();
        mParent.Attach(
            CreateWindowExW(0, L"STATIC", L"Page", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr));
    }
    void TearDown() override {
        mParent.DestroyWindow();
        RoofWindowDialogTest::TearDown();
    }
    bool type(int row, const std::wstring& text, std::wstring* message = nullptr) {
        return typeInto(grid, mParent, row, 1, text, message);
    }
    void show(bool hasRise, bool editable) {
        JnUiGridSizeData value;
        value.size = sizeOf(780, 1400, 300);
        value.hasRise = hasRise;
        value.opUppSide = 1;
        value.opLowSide = 2;
        grid.setVal(value);
        grid.setSizesEditable(editable);
        grid.updateGridFromValue();
    }
    UINT editor(int row) { return grid.itemEditType(QzCellID(row, 1)); }

    CWnd mParent;
    JnUiRWMainGrid grid{JnUiRWMainPage::kGrid};
};

TEST_F(RoofWindowMainPageTest, TheRiseRowIsOnlyThereForAStyleWithARise) {
    show(false, true);
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_TRUE(grid.itemText(QzCellID(3, 1)).IsEmpty());
    EXPECT_EQ(editor(3), 0u);
    EXPECT_TRUE(type(3, L"500"));
    EXPECT_DOUBLE_EQ(grid.getVal().size.rise, 300) << "nothing typed there is stored";

    show(true, false);
    EXPECT_EQ(editor(1), 0u) << "the profile's size is fixed";
    EXPECT_EQ(editor(3), 1u) << "the rise stays editable";
    EXPECT_TRUE(type(3, L"350"));
    EXPECT_DOUBLE_EQ(grid.getVal().size.rise, 350);
    EXPECT_EQ(grid.itemText(QzCellID(4, 1)), JnUiRWMainGrid::sideText(1));
    EXPECT_EQ(grid.itemText(QzCellID(5, 1)), JnUiRWMainGrid::sideText(2));
}

TEST_F(RoofWindowMainPageTest, ZeroNegativeAndUnreadableSizesAreRefusedAndUnknownSidesIgnored) {
    show(true, true);
    const struct {
        int row;
        const wchar_t* text;
        unsigned message;
    } refused[] = {{1, L"0", 10406}, {2, L"-5", 10407}, {3, L"0", 10406}, {3, L"-5", 10407}, {1, L"wide", 0}};
    for (const auto& c : refused) {
        std::wstring message;
        EXPECT_FALSE(type(c.row, c.text, &message)) << c.row << " " << kv::toUtf8(c.text);
        if (c.message != 0) {
            EXPECT_EQ(message, baseUiText(c.message)) << c.row;
        }
    }
    EXPECT_DOUBLE_EQ(grid.getVal().size.width, 780);
    EXPECT_DOUBLE_EQ(grid.getVal().size.height, 1400);
    EXPECT_DOUBLE_EQ(grid.getVal().size.rise, 300);

    EXPECT_TRUE(type(4, L"sideways"));
    EXPECT_EQ(grid.getVal().opUppSide, 1) << "an unknown text leaves the side";
    EXPECT_TRUE(type(5, JnUiRWMainGrid::sideText(0).GetString()));
    EXPECT_EQ(grid.getVal().opLowSide, 0);
    (void)grid.setCurrentCell(QzCellID(4, 1));
    CStringArray items;
    grid.getComboBoxItems(items);
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(items[2], JnUiRWMainGrid::sideText(2));
}

TEST_F(RoofWindowMainPageTest, AStandardSizeKeepsTheSidesAndTheFreeSwitchLocksThePlacementWhilePlacing) {
    addStyle(L"Listed", 0, {sizeOf(940, 1600)});
    JnUiRWMainPage page;
    auto* g = dynamic_cast<JnUiRWMainGrid*>(page.getProperty(JnUiRWMainPage::kGrid));
    auto* sizes = dynamic_cast<JnUiRWSizesCombo*>(page.getProperty(JnUiRWMainPage::kSizesCombo));
    JnUiGridSizeData value;
    value.size = sizeOf(780, 1400);
    value.opUppSide = 2;
    value.opLowSide = 1;
    g->setVal(value);
    sizes->setStyle(L"Listed");
    sizes->getVal() = sizes->sizeText(sizeOf(940, 1600));
    page.childWasChanged(sizes, 0);
    EXPECT_DOUBLE_EQ(g->getVal().size.width, 940);
    EXPECT_DOUBLE_EQ(g->getVal().size.height, 1600);
    EXPECT_EQ(g->getVal().opUppSide, 2);
    EXPECT_EQ(g->getVal().opLowSide, 1);

    auto* head = dynamic_cast<QzUiDistEdit*>(page.getProperty(JnUiRWMainPage::kHeadDist));
    auto* parapet = dynamic_cast<QzUiDistEdit*>(page.getProperty(JnUiRWMainPage::kParapetDist));
    auto* free = dynamic_cast<QzUiButton*>(page.getProperty(JnUiRWMainPage::kFree));
    auto* headRadio = dynamic_cast<QzUiButton*>(page.getProperty(JnUiRWMainPage::kHeadRadio));
    auto* parapetRadio = dynamic_cast<QzUiButton*>(page.getProperty(JnUiRWMainPage::kParapetRadio));
    headRadio->setVal(1);
    free->setVal(1);
    page.childWasChanged(free, 0);
    EXPECT_EQ(parapetRadio->getVal(), 1);
    EXPECT_EQ(headRadio->getVal(), 0);
    EXPECT_FALSE(head->isRangeEnabled());
    EXPECT_FALSE(parapet->isRangeEnabled());
    free->setVal(0);
    page.childWasChanged(free, 0);
    EXPECT_TRUE(parapet->isRangeEnabled()) << "the parapet distance comes back";
    EXPECT_FALSE(head->isRangeEnabled());

    JnUiDormexDialogManager::instance().setEditMode(1);
    free->setVal(1);
    page.childWasChanged(free, 0);
    EXPECT_TRUE(parapet->isRangeEnabled()) << "editing: the free switch changes nothing else";
}

} // namespace

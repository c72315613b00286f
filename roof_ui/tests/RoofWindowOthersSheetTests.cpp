// The roof-window Others sheet: its block list (rows added for the drawing's first block, deleted,
// renamed by block name), the Others page's record in and out and its control rules, the muntin
// preview, and the display-properties page that opens the sheet and writes the result back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RoofWindowSheetTestSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDispPropPage.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiBlockInsertGrid.h"
#include "ZevaRoofUi/JnUiBlocksEditGrid.h"
#include "ZevaRoofUi/JnUiRWDispPropPage.h"
#include "ZevaRoofUi/JnUiRWOthersMain.h"
#include "ZevaRoofUi/JnUiRWOthersMuntin.h"
#include "ZevaRoofUi/JnUiRWOthersSheet.h"
#include "ZevaRoofUi/JnUiRWPreviewGroup.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"

namespace {

using Page = JnUiRWOthersMain;
// The representations go by the names of their views, from the roof module's resources.
CString viewText(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(L"ZevaRoofDb", id, text);
    return CString(text.c_str());
}
const CString& planRep() {
    static const CString name = viewText(8223);
    return name;
}
const CString& modelRep() {
    static const CString name = viewText(8224);
    return name;
}
const CString& sectionRep() {
    static const CString name = viewText(8021);
    return name;
}

// The page reporting every change it gets, as the Others sheet receives them.
struct RecordingPage : JnUiRWOthersMain {
    using JnUiRWOthersMain::JnUiRWOthersMain;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override {
        if (child != nullptr && child->getId() == kBlocksGrid) gridCodes.push_back(code);
        JnUiRWOthersMain::childWasChanged(child, code);
    }
    std::vector<unsigned> gridCodes;
};

// A plain sheet around one page.
struct PlainSheet : QzUiPropertySheet {
    PlainSheet() : QzUiPropertySheet(nullptr, 0, 10006, 3) {}
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
};

class RoofWindowOthersTest : public roofuitest::RoofWindowDialogTest {
protected:
    void SetUp() override {
        RoofWindowDialogTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
        QzDbTree* classNode = nullptr;
        ASSERT_EQ(JnDbRoofWindowDisplayManager::instance().createClassTree(classNode), Korv::eOk);
        ASSERT_NE(JnDbRoofWindowDisplayManager::baseInstance().getCurrentContent(ZevaDbRoofWindow::desc(), true),
                  nullptr);
    }

    KvDbObjectId addBlock(const wchar_t* name) { return testkit::addBlock(*db, name); }
    // A display-properties record with roof-window other data and custom blocks.
    static std::unique_ptr<QzDbPropsData> record(const std::vector<const QzDispCompCustomOpeningBlockData*>& blocks,
                                                 bool override = true, int percent = 40, bool cutPlane = true) {
        auto data = std::make_unique<QzDbPropsData>();
        ZevaDbDispPropsRoofWindowOther other;
        (void)other.setOverrideOpeningPercent(override);
        (void)other.setOpeningPctOverride(static_cast<uint8_t>(percent));
        (void)other.setRespectContainerCutPlane(cutPlane);
        (void)other.setDisableCustomBlocks(false);
        data->setOtherData(other);
        QzArray<QzDispCompCustomOpeningBlockData*> list;
        for (const auto* b : blocks) list.Add(const_cast<QzDispCompCustomOpeningBlockData*>(b));
        data->setDispCompCustomWindowBlockData(list);
        return data;
    }
    static ZevaDbDispPropsRoofWindowOther otherOf(const QzDbPropsData& data) {
        const std::unique_ptr<QzDbAbstractOtherData> other(data.otherData());
        const auto* rw = dynamic_cast<const ZevaDbDispPropsRoofWindowOther*>(other.get());
        return rw != nullptr ? *rw : ZevaDbDispPropsRoofWindowOther();
    }
    static QzDispCompCustomWindowBlockData windowBlock(const wchar_t* name, int mode = 1, unsigned char number = 0) {
        QzDispCompCustomWindowBlockData b(name);
        b.placementMode = mode;
        b.placementCount = number;
        return b;
    }
    static JnUiBlocksEditGrid& blocksGrid(JnUiRWOthersMain& page) {
        return *dynamic_cast<JnUiBlocksEditGrid*>(page.getProperty(Page::kBlocksGrid));
    }
    static int buttonValue(JnUiRWOthersMain& page, unsigned id) {
        auto* b = dynamic_cast<QzUiButton*>(page.getProperty(id));
        return b != nullptr ? b->getVal() : -1;
    }
    static bool enabled(CWnd& page, unsigned id) {
        CWnd* item = page.GetDlgItem(static_cast<int>(id));
        return item != nullptr && ::IsWindowEnabled(item->GetSafeHwnd());
    }
    // The page alone in a plain sheet, shown while `body` runs; OK at the end.
    void runPage(JnUiRWOthersMain* page, const std::function<void(kvui::DialogDriver&)>& body) {
        PlainSheet sheet;
        sheet.enableMruAndPreview(false);
        if (sheet.addProperty(page)) sheet.AddPage(page);
        bool ran = false;
        ui().expectDialog({L"ZevaRoofUi", 10012}, [&](kvui::DialogDriver& dlg) {
            ran = true;
            body(dlg);
            dlg.ok();
        });
        (void)sheet.DoModal();
        EXPECT_TRUE(ran) << "the page opened";
    }
};

// ---- the block list -------------------------------------------------------------------------

TEST_F(RoofWindowOthersTest, TheBlockListAddsTheFirstBlockDeletesAndRenamesRows) {
    JnUiBlockRecords none;
    EXPECT_EQ(JnUiBlocksEditGrid::getCustomBlocks(none, false), 0);
    {
        // Without blocks in the drawing a row is refused and the row the grid made goes again.
        RecordingPage page(1, modelRep());
        JnUiBlocksEditGrid& grid = blocksGrid(page);
        grid.updateGridFromValue();
        const int row = grid.insertRow(L"New row");
        EXPECT_FALSE(grid.afterInsertRowCol(QzCellID(row, -1)));
        EXPECT_EQ(grid.getVal().GetSize(), 0);
        EXPECT_EQ(grid.rows(), 1);
    }
    const KvDbObjectId sill = addBlock(L"Sill");
    const KvDbObjectId frame = addBlock(L"Frame");
    (void)addBlock(L"*U3");
    JnUiBlockRecords windows, fillers;
    ASSERT_EQ(JnUiBlocksEditGrid::getCustomBlocks(windows, false), 2);
    EXPECT_STREQ(windows[0]->name(), L"Sill");
    EXPECT_EQ(windows[0]->block, sill);
    EXPECT_EQ(windows[1]->block, frame);
    EXPECT_EQ(windows[0]->compType(), QzDispCompData::kCustomWindowBlock);
    ASSERT_EQ(JnUiBlocksEditGrid::getCustomBlocks(fillers, true), 2);
    EXPECT_EQ(fillers[1]->compType(), QzDispCompData::kCustomOpenFillerBlock);

    const QzDispCompCustomWindowBlockData a = windowBlock(L"A"), b = windowBlock(L"B"), c = windowBlock(L"C");
    const std::unique_ptr<QzDbPropsData> data = record({&a, &b, &c});
    auto* page = new RecordingPage(1, modelRep());
    ASSERT_TRUE(page->setDispPropsData(data.get()));
    runPage(page, [&](kvui::DialogDriver&) {
        JnUiBlocksEditGrid& grid = blocksGrid(*page);
        ASSERT_EQ(grid.rows(), 4);
        EXPECT_EQ(grid.itemText(QzCellID(0, 1)), roofuitest::roofUiText(1896).c_str());
        EXPECT_EQ(grid.itemText(QzCellID(0, 2)), roofuitest::roofUiText(1897).c_str());
        CStringArray items;
        (void)grid.setCurrentCell(QzCellID(1, 2));
        grid.getComboBoxItems(items);
        ASSERT_EQ(items.GetSize(), 2) << "no anonymous block";
        EXPECT_EQ(items[0], CString(L"Sill"));

        // A fourth row takes the first block with the framework's layer and linetype.
        const int row = grid.insertRow(L"New row");
        EXPECT_TRUE(grid.afterInsertRowCol(QzCellID(row, -1)));
        ASSERT_EQ(grid.getVal().GetSize(), 4);
        const auto* added = dynamic_cast<const QzDispCompCustomWindowBlockData*>(grid.getVal()[3].get());
        ASSERT_NE(added, nullptr);
        EXPECT_STREQ(added->name(), L"Sill");
        EXPECT_EQ(added->block, sill);
        EXPECT_EQ(grid.itemText(QzCellID(4, 1)), CString(L"4"));
        KvDbObjectId layer0, byBlock;
        ASSERT_EQ(QzDbLayerManager_::instance().getLayerId(layer0, L"0"), Korv::eOk);
        EXPECT_EQ(added->layer, layer0);
        EXPECT_EQ(added->linetype, db->byBlockLinetype());
        EXPECT_EQ(added->colorIndex, 0);
        EXPECT_EQ(added->lineweight, -2);

        // Typing a block's name gives the row that block; a name no block has changes nothing.
        std::wstring message;
        EXPECT_TRUE(typeInto(grid, *page, 1, 2, L"Frame", &message));
        EXPECT_STREQ(grid.getVal()[0].get()->name(), L"Frame");
        EXPECT_EQ(dynamic_cast<QzDispCompCustomOpeningBlockData*>(grid.getVal()[0].get())->block, frame);
        EXPECT_TRUE(typeInto(grid, *page, 2, 2, L"frame"));
        EXPECT_STREQ(grid.getVal()[1].get()->name(), L"B") << "names compare case-sensitively";

        // Deleting row 1 removes the first entry and reports 2 + 1 x 65536.
        page->gridCodes.clear();
        ASSERT_TRUE(grid.deleteRow(1));
        (void)grid.afterDeleteRowCol(QzCellID(1, -1));
        ASSERT_EQ(grid.getVal().GetSize(), 3);
        EXPECT_STREQ(grid.getVal()[0].get()->name(), L"B");
        EXPECT_EQ(page->gridCodes, (std::vector<unsigned>{65538}));
    });
}

// ---- the Others page -------------------------------------------------------------------------

TEST_F(RoofWindowOthersTest, TheRecordGoesInAndOutWithTheCutPlaneOnlyForPlanRepresentations) {
    struct Case {
        const CString& representation;
        bool plan;
    };
    for (const Case& c : {Case{planRep(), true}, Case{modelRep(), false}, Case{sectionRep(), false}}) {
        SCOPED_TRACE(CStringA(c.representation).GetString());
        QzDispCompCustomWindowBlockData a = windowBlock(L"A", 4, 3);
        QzDispCompCustomOpenFillerBlockData f(L"F");
        const std::unique_ptr<QzDbPropsData> data = record({&a, &f}, false, 40, true);
        JnUiRWOthersMain page(1, c.representation);
        EXPECT_EQ(page.isPlanRepresentation(), c.plan);
        EXPECT_EQ(page.getHelpId(), 36012u);
        ASSERT_TRUE(page.setDispPropsData(data.get()));
        EXPECT_EQ(buttonValue(page, Page::kCutPlane), c.plan ? 1 : 0);
        EXPECT_EQ(dynamic_cast<QzUiIntEdit*>(page.getProperty(Page::kPercent))->getVal(), 0)
            << "an override that is off shows 0";
        EXPECT_EQ(blocksGrid(page).getVal().GetSize(), 2);

        // Everything back: the switches written, the cut plane only for plans.
        ZevaDbDispPropsRoofWindowOther cleared = otherOf(*data);
        (void)cleared.setRespectContainerCutPlane(false);
        data->setOtherData(cleared);
        dynamic_cast<QzUiButton*>(page.getProperty(Page::kCutPlane))->setVal(1);
        dynamic_cast<QzUiButton*>(page.getProperty(Page::kOverridePercent))->setVal(1);
        dynamic_cast<QzUiIntEdit*>(page.getProperty(Page::kPercent))->setVal(75);
        dynamic_cast<QzUiButton*>(page.getProperty(Page::kBlocksOff))->setVal(1);
        ASSERT_TRUE(page.getDispPropsData(data.get()));
        const ZevaDbDispPropsRoofWindowOther back = otherOf(*data);
        EXPECT_EQ(back.respectContainerCutPlane(), c.plan);
        EXPECT_TRUE(back.overrideOpeningPercent());
        EXPECT_EQ(back.openingPctOverride(), 75);
        EXPECT_TRUE(back.disableCustomBlocks());
        QzArray<QzDispCompCustomOpeningBlockData*> blocks;
        ASSERT_EQ(data->getDispCompCustomWindowBlockData(blocks), 2);
        EXPECT_EQ(dynamic_cast<QzDispCompCustomWindowBlockData*>(blocks[0])->placementCount, 3);
        for (INT_PTR i = 0; i < blocks.GetSize(); ++i) delete blocks[i];
    }
    JnUiRWOthersMain page(1, planRep());
    EXPECT_FALSE(page.setDispPropsData(nullptr));
    EXPECT_FALSE(page.getDispPropsData(nullptr));
}

TEST_F(RoofWindowOthersTest, TheBlockControlsFollowTheListTheOptionsAndThePlacement) {
    // An empty list: every block control off, the reset state shown.
    auto* empty = new JnUiRWOthersMain(1, modelRep());
    const std::unique_ptr<QzDbPropsData> nothing = record({}, true, 40);
    ASSERT_TRUE(empty->setDispPropsData(nothing.get()));
    runPage(empty, [&](kvui::DialogDriver& dlg) {
        for (const unsigned id :
             {Page::kBlocksOff, Page::kBlockFlag1, Page::kMode2, Page::kSecondGroup, Page::kInsertGrid})
            EXPECT_FALSE(enabled(*empty, id)) << id;
        EXPECT_EQ(buttonValue(*empty, Page::kFirstGroup), 1);
        EXPECT_EQ(buttonValue(*empty, Page::kMode2), 1);
        EXPECT_EQ(dynamic_cast<QzUiIntEdit*>(empty->getProperty(Page::kPaneNumber))->getVal(), 1);
        EXPECT_FALSE(enabled(*empty, Page::kCutPlane)) << "a model representation";
        EXPECT_TRUE(enabled(*empty, Page::kPercent));
        dlg.check(Page::kOverridePercent, false);
        EXPECT_FALSE(enabled(*empty, Page::kPercent)) << "the percentage only while the override is ticked";
        dlg.check(Page::kOverridePercent, true);
        EXPECT_TRUE(enabled(*empty, Page::kPercent));
    });

    // A window block bound to pane 0 shows pane 1; choosing the every-pane choice stores mode 3.
    QzDispCompCustomWindowBlockData numbered = windowBlock(L"N", 4, 0);
    const std::unique_ptr<QzDbPropsData> data = record({&numbered});
    auto* page = new JnUiRWOthersMain(1, planRep());
    ASSERT_TRUE(page->setDispPropsData(data.get()));
    runPage(page, [&](kvui::DialogDriver& dlg) {
        EXPECT_TRUE(enabled(*page, Page::kCutPlane)) << "a plan representation";
        EXPECT_EQ(buttonValue(*page, Page::kSecondGroup), 1);
        EXPECT_EQ(buttonValue(*page, Page::kMode4), 1);
        EXPECT_EQ(dynamic_cast<QzUiIntEdit*>(page->getProperty(Page::kPaneNumber))->getVal(), 1);
        EXPECT_TRUE(enabled(*page, Page::kPaneNumber));
        dlg.check(Page::kMode3);
        auto* block = dynamic_cast<QzDispCompCustomWindowBlockData*>(blocksGrid(*page).getVal()[0].get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->placementMode, 3);
        EXPECT_EQ(block->placementCount, 1);
        EXPECT_FALSE(enabled(*page, Page::kPaneNumber));

        // The option boxes lock each other.
        struct Flags {
            bool first, second, fourth;
            unsigned disabled; // 0: none
        };
        for (const Flags& f : {Flags{true, true, false, Page::kBlockFlag4}, Flags{true, false, true, Page::kBlockFlag2},
                               Flags{false, false, true, Page::kBlockFlag1}, Flags{false, false, false, 0}}) {
            dlg.check(Page::kBlockFlag1, f.first);
            dlg.check(Page::kBlockFlag2, f.second);
            dlg.check(Page::kBlockFlag4, f.fourth);
            for (const unsigned id : {Page::kBlockFlag1, Page::kBlockFlag2, Page::kBlockFlag4})
                EXPECT_EQ(enabled(*page, id), id != f.disabled) << f.first << f.second << f.fourth << " box " << id;
        }
        dlg.check(Page::kBlockFlag3, true);
        EXPECT_TRUE(block->flags[5]) << "the third option";

        // Ticking "no custom blocks" disables the list and every block control; unticking restores.
        dlg.check(Page::kBlocksOff, true);
        EXPECT_FALSE(enabled(*page, Page::kBlocksGrid));
        EXPECT_FALSE(enabled(*page, Page::kMode3));
        dlg.check(Page::kBlocksOff, false);
        EXPECT_TRUE(enabled(*page, Page::kBlocksGrid));
        EXPECT_TRUE(enabled(*page, Page::kMode3));
        EXPECT_FALSE(enabled(*page, Page::kMode2)) << "the other group's choices stay off";
    });
}

TEST_F(RoofWindowOthersTest, ASelectedRowPastTheEndOfTheListTouchesNoBlock) {
    QzDispCompCustomWindowBlockData a = windowBlock(L"A", 2), b = windowBlock(L"B", 2);
    const std::unique_ptr<QzDbPropsData> data = record({&a, &b});
    auto* page = new JnUiRWOthersMain(1, modelRep());
    ASSERT_TRUE(page->setDispPropsData(data.get()));
    runPage(page, [&](kvui::DialogDriver& dlg) {
        JnUiBlocksEditGrid& grid = blocksGrid(*page);
        (void)grid.afterNewSelection(QzCellID(2, 2));
        ASSERT_EQ(grid.selectedBlock(), grid.getVal()[1].get());
        // The row above goes: the selection stays on row 2, past the one block left.
        ASSERT_TRUE(grid.deleteRow(1));
        (void)grid.afterDeleteRowCol(QzCellID(1, -1));
        (void)grid.afterNewSelection(QzCellID(2, 2));
        EXPECT_EQ(grid.selectedBlock(), nullptr);
        const auto* left = dynamic_cast<const QzDispCompCustomWindowBlockData*>(grid.getVal()[0].get());
        dlg.check(Page::kSecondGroup);
        dlg.check(Page::kMode3);
        EXPECT_EQ(left->placementMode, 2) << "the remaining block is not touched";
        // Deleting that phantom row removes nothing.
        (void)grid.afterDeleteRowCol(QzCellID(2, -1));
        EXPECT_EQ(grid.getVal().GetSize(), 1);
    });
}

// ---- the Others sheet and the display-properties page ---------------------------------------

class RoofWindowOthersSheetTest : public RoofWindowOthersTest {
protected:
    JnDbRoofWindowData windowRecord() {
        JnDbRoofWindowData d;
        d.setStyleId(standardStyle());
        d.setWidth(780);
        d.setHeight(1400);
        d.setParapetDist(900);
        return d;
    }
    std::vector<std::wstring> windowStyles() {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        EXPECT_EQ(QelDictWindowStyle(db).getNameList(names, ids), Korv::eOk);
        return names;
    }
    static QzDbPropsData* currentProps(const CString& representation) {
        QzDbPropsData* data = nullptr;
        JnDbRoofWindowDisplayManager::baseInstance().getCurrentDispProps(representation, data, true);
        return data;
    }
    // Runs the roof-window sheet and, inside it, the Others sheet of the representation from its
    // display-properties page; `others` acts in the nested sheet, which ends with OK or Cancel.
    bool runOthers(const CString& representation, QzDbPropsData* data, bool ok,
                   const std::function<void(JnUiRWOthersSheet&, kvui::DialogDriver&)>& others) {
        JnUiRWPropertySheet sheet(nullptr, 0);
        sheet.setData(windowRecord(), QzDbMaterialData());
        bool answer = false, opened = false;
        runSheet(sheet, [&](kvui::DialogDriver&) {
            auto* page =
                dynamic_cast<JnUiRWDispPropPage*>(sheet.getProperty(QzUiPropertySheet::kDisplayPropertiesPageId));
            ASSERT_NE(page, nullptr);
            ui().expectDialog({L"ZevaRoofUi", 10012}, [&](kvui::DialogDriver& dlg) {
                opened = true;
                auto* nested = dynamic_cast<JnUiRWOthersSheet*>(page->getProperty(JnUiRWDispPropPage::kOthersSheetId));
                ASSERT_NE(nested, nullptr);
                others(*nested, dlg);
                if (ok) dlg.ok();
                else dlg.cancel();
            });
            answer = page->showOthersDialog(representation, data);
            EXPECT_EQ(page->getProperty(JnUiRWDispPropPage::kOthersSheetId), nullptr) << "the nested sheet is gone";
        });
        EXPECT_TRUE(opened) << "the Others sheet opened";
        return answer;
    }
};

TEST_F(RoofWindowOthersSheetTest, ModelRepresentationsHaveTheMuntinsPageAndAPreviewThatFollowsEveryChange) {
    // Tabs by representation, the sheet not yet shown.
    for (const auto& [name, tabs] : {std::pair<CString, int>{modelRep(), 2},
                                     {planRep(), 1},
                                     {sectionRep(), 1},
                                     {CString(), 1},
                                     {CString(L"No such representation"), 1}}) {
        JnUiRWOthersSheet sheet(2, 1, name, nullptr, 0, JnUiRWDispPropPage::kOthersSheetId);
        EXPECT_EQ(sheet.GetPageCount(), tabs) << CStringA(name).GetString();
        EXPECT_EQ(JnUiRWOthersSheet::isModelRepresentation(name), tabs == 2);
    }
    EXPECT_FALSE(JnUiRWOthersSheet(2, 1, modelRep(), nullptr, 0, 10006).setData(nullptr));

    QzDbPropsData* data = currentProps(modelRep());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(QelDictWindowStyle(db).openDictionary(), Korv::eOk);
    const std::vector<std::wstring> styles = windowStyles();
    (void)runOthers(modelRep(), data, false, [&](JnUiRWOthersSheet& sheet, kvui::DialogDriver& dlg) {
        EXPECT_EQ(sheet.GetPageCount(), 2);
        CString title;
        sheet.GetWindowText(title);
        EXPECT_EQ(title, zeva::ui::text(10586));
        JnUiMuntinPreviewGroup* preview = sheet.previewGroup();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->previewsBuilt(), 1) << "once when the sheet opens";
        dlg.check(Page::kOverridePercent, true);
        EXPECT_EQ(preview->previewsBuilt(), 2) << "again after a change";
        EXPECT_EQ(windowStyles(), styles) << "no temporary style stays";
        // The side panel follows a wider sheet and its preview grows with a taller one.
        CRect frameBefore, frameAfter, sheetRect;
        ::GetWindowRect(::GetDlgItem(sheet.GetSafeHwnd(), JnUiMuntinPreviewGroup::kPreviewFrame), &frameBefore);
        sheet.GetWindowRect(&sheetRect);
        dlg.resize(sheetRect.Width() + 80, sheetRect.Height() + 60);
        ::GetWindowRect(::GetDlgItem(sheet.GetSafeHwnd(), JnUiMuntinPreviewGroup::kPreviewFrame), &frameAfter);
        EXPECT_GT(frameAfter.left, frameBefore.left);
        EXPECT_GT(frameAfter.Height(), frameBefore.Height());
    });
    EXPECT_EQ(windowStyles(), styles);

    // A plan representation: one tab, the plain buttons below it, no preview.
    (void)runOthers(planRep(), currentProps(planRep()), false, [&](JnUiRWOthersSheet& sheet, kvui::DialogDriver&) {
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.previewGroup(), nullptr);
        EXPECT_NE(::GetDlgItem(sheet.GetSafeHwnd(), IDOK), nullptr);
        EXPECT_NE(::GetDlgItem(sheet.GetSafeHwnd(), IDHELP), nullptr);
        EXPECT_EQ(sheet.getHelpFileName(), QzUiUtils::getHelpFileNameRoof());
    });
}

TEST_F(RoofWindowOthersSheetTest, CancelLeavesTheRecordAndOkWritesBothPages) {
    QzDbPropsData* data = currentProps(modelRep());
    ASSERT_NE(data, nullptr);
    // With a muntins block the muntins page offers its switch.
    QzArray<QzDispCompWindowMuntinsBlockData> muntins;
    QzDispCompWindowMuntinsBlockData m1(L"M1");
    m1.setBlockName(L"M1");
    m1.muntinWidth = m1.muntinDepth = 25;
    m1.muntinRadius = 150;
    m1.litesCountA = m1.litesCountB = m1.topPaneCount = m1.patternCount = 2;
    m1.patternMode = 1;
    muntins.Add(m1);
    data->setDispCompWindowMuntinsBlockData(muntins);
    const ZevaDbDispPropsRoofWindowOther before = otherOf(*data);
    const auto toggle = [&](JnUiRWOthersSheet&, kvui::DialogDriver& dlg) {
        dlg.check(Page::kOverridePercent, !before.overrideOpeningPercent());
        ASSERT_TRUE(dlg.page(1));
        dlg.check(JnUiRWOthersMuntin::kDisable, !before.disableMuntins());
    };
    EXPECT_FALSE(runOthers(modelRep(), data, false, toggle));
    EXPECT_EQ(otherOf(*data).overrideOpeningPercent(), before.overrideOpeningPercent());
    EXPECT_EQ(otherOf(*data).disableMuntins(), before.disableMuntins());

    EXPECT_TRUE(runOthers(modelRep(), data, true, toggle));
    EXPECT_NE(otherOf(*data).overrideOpeningPercent(), before.overrideOpeningPercent()) << "the Others page";
    EXPECT_NE(otherOf(*data).disableMuntins(), before.disableMuntins()) << "the muntins page";

    // Through the page's Others button: Cancel leaves the page unmodified, OK marks it.
    for (const bool ok : {false, true}) {
        JnUiRWPropertySheet sheet(nullptr, 0);
        sheet.setData(windowRecord(), QzDbMaterialData());
        bool opened = false;
        runSheet(sheet, [&](kvui::DialogDriver& dlg) {
            auto* page =
                dynamic_cast<JnUiRWDispPropPage*>(sheet.getProperty(QzUiPropertySheet::kDisplayPropertiesPageId));
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(dlg.page(3));
            dlg.select(QzUiDispPropPage::kRepCombo, 0); // the model representation, listed first
            dlg.select(QzUiDispPropPage::kSourceCombo, roofuitest::roofUiText(5047));
            page->setModified(false);
            ui().expectDialog({L"ZevaRoofUi", 10012}, [&](kvui::DialogDriver& others) {
                opened = true;
                others.check(Page::kOverridePercent, !before.overrideOpeningPercent());
                if (ok) others.ok();
                else others.cancel();
            });
            dlg.click(QzUiDispPropPage::kOthersButton);
            EXPECT_EQ(page->isModified(), ok) << (ok ? "OK" : "Cancel");
        });
        EXPECT_TRUE(opened);
    }

    // A page outside the roof-window sheet opens nothing.
    JnUiRWDispPropPage alone;
    EXPECT_FALSE(alone.showOthersDialog(modelRep(), data));
}

TEST_F(RoofWindowOthersSheetTest, TheDisplayPageOffersTheObjectLevelOnlyWhenEditing) {
    using Sources = QzUiEnumCombo<QzDispPropSourceData::Source>;
    for (const int mode : {0, 1}) {
        JnUiDormexDialogManager::instance().setEditMode(mode);
        JnUiRWDispPropPage page;
        auto* sources = dynamic_cast<Sources*>(page.getProperty(QzUiDispPropPage::kSourceCombo));
        ASSERT_NE(sources, nullptr);
        EXPECT_EQ(sources->getStringByValue(QzDispPropSourceData::kEntity).IsEmpty(), mode == 0) << "mode " << mode;
        EXPECT_FALSE(sources->getStringByValue(QzDispPropSourceData::kStyle).IsEmpty());
        EXPECT_EQ(sources->getVal(), QzDispPropSourceData::kSysDef);
        EXPECT_EQ(page.getHelpId(), 27011u);
    }
}

} // namespace

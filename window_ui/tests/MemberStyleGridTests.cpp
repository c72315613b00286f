// The value grid of the member-style page, inside the sheet on a millimetre
// drawing: the rows of each layout, the designation kept as typed, and the
// checks of an edited distance, angle or count cell.
#include <gtest/gtest.h>

#include <vector>

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "ZevaWindowUi/QzUiStructuralMembersStyleGrid.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qelarch/QelDbStyles.h"
#include "testkit/HostFixture.h"

namespace {

using Grid = QzUiStructuralMembersStyleGrid;

class MemberStyleGridTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        ASSERT_EQ(kvdbHostApplicationServices()->workingDatabase()->setInsunits(4), Korv::eOk);
        QzDbStrStyleData record;
        record.name = L"Stahl";
        ASSERT_TRUE(QzUiStructureStyleManager::instance().saveStyle(record, QelsDbMemberStyle::desc()));
    }
    // Runs a sheet of the member type; `work` edits its grid while it is shown.
    void withGrid(int memberType, const std::function<void(Grid&, QzUiStructuralMembersStylePage&)>& work) {
        QzUiStructuralMembersSheet sheet(memberType, nullptr, 0);
        QzDbStrData member;
        QzDbMaterialData materials;
        (void)sheet.readMemberData(member, materials);
        ui().expectDialog({L"ZevaWindowUi", 11019}, [&](kvui::DialogDriver& d) {
            QzUiStructuralMembersStylePage* page = sheet.stylePage();
            ASSERT_NE(page, nullptr);
            ASSERT_NE(page->grid(), nullptr);
            work(*page->grid(), *page);
            d.cancel();
        });
        (void)sheet.DoModal();
    }
    // Shows `layout`, types `text` into cell (row, 1) and ends the edit with Return.
    // The page's type and shape lists set to show `layout`, and the grid filled.
    static void show(Grid& grid, QzUiStructuralMembersStylePage& page, int layout) {
        using T = QzDbStructureStyleData::Type;
        using S = QzDbStructureStyleData::Shape;
        static const std::pair<int, int> lists[] = {{T::kCapitel, S::kCircular},   {T::kConsole, S::kCircular},
                                                    {T::kPolygonal, S::kCircular}, {T::kY, S::kCircular},
                                                    {T::kRegular, S::kCustom},     {T::kRegular, S::kElliptical},
                                                    {T::kRegular, S::kIBeam},      {T::kFreeComponents, S::kCircular},
                                                    {T::kRegular, S::kCircular},   {T::kRegular, S::kRectangular}};
        using List = QzUiEnumCombo<int32_t>;
        if (auto* types = dynamic_cast<List*>(page.getProperty(QzUiStructuralMembersStylePage::kTypeListId)))
            types->setVal(lists[layout].first);
        if (auto* shapes = dynamic_cast<List*>(page.getProperty(QzUiStructuralMembersStylePage::kShapeListId)))
            shapes->setVal(lists[layout].second);
        ASSERT_EQ(page.getGridLayout(), layout);
        grid.setLayout(layout);
        page.UpdateData(FALSE);
    }
    void edit(Grid& grid, QzUiStructuralMembersStylePage& page, int layout, int row, const wchar_t* text,
              bool refused = false) {
        if (refused)
            ui().expectMessageBox([this](const kvui::MessageBoxRequest& box) {
                messages.push_back(box.text);
                return IDOK;
            });
        show(grid, page, layout);
        const QzCellID cell(row, 1);
        const CString old = grid.itemText(cell);
        grid.setCurrentCell(cell);
        grid.beginInPlaceEdit(cell, VK_BACK);
        HWND editor = GetDlgItem(grid.GetSafeHwnd(), QzUiGridCtrl::kEditorId);
        ASSERT_NE(editor, nullptr);
        SetWindowTextW(editor, L"");
        for (const wchar_t* c = text; *c; ++c) SendMessageW(editor, WM_CHAR, *c, 0);
        (void)grid.endInPlaceEdit(cell, VK_RETURN);
        kvwin::pumpMessages();
        // A refused text keeps the editor open: the old text typed again ends it.
        editor = GetDlgItem(grid.GetSafeHwnd(), QzUiGridCtrl::kEditorId);
        if (refused && editor != nullptr) {
            SetWindowTextW(editor, old.GetString());
            (void)grid.endInPlaceEdit(cell, VK_RETURN);
            kvwin::pumpMessages();
        }
    }
    std::vector<std::wstring> messages;
};

TEST_F(MemberStyleGridTest, EveryLayoutHasItsRows) {
    const int expected[] = {5, 14, 4, 8, 4, 4, 5, 2, 4, 4};
    for (int layout = 0; layout < 10; ++layout) EXPECT_EQ(Grid::rowCount(layout), expected[layout]) << layout;
    EXPECT_EQ(Grid::rowCount(10), 1) << "an unknown layout shows the header only";
    withGrid(1, [](Grid& grid, QzUiStructuralMembersStylePage& page) {
        show(grid, page, Grid::kComponents);
        EXPECT_EQ(grid.rows(), 2);
        EXPECT_EQ(grid.itemText(QzCellID(1, 0)), zeva::window::text(11812));
        show(grid, page, Grid::kRegularCircular);
        EXPECT_EQ(grid.itemEditType(QzCellID(3, 1)), unsigned(QzUiGridCtrl::editNone)) << "the empty cell";
        EXPECT_EQ(grid.itemText(QzCellID(3, 1)), CString());
    });
}

TEST_F(MemberStyleGridTest, EditedCellsAreCheckedBeforeTheyAreStored) {
    CString one, four, three, big;
    (void)QzUiUtils::distToString(1.0, one);
    (void)QzUiUtils::distToString(4.0, four);
    const struct Case {
        int layout, row;
        const wchar_t* text;
        unsigned message; // 0: taken
    } cases[] = {
        {Grid::kConsole, 13, L"5", 10427},       {Grid::kConsole, 13, L"4", 0},
        {Grid::kConsole, 13, L"0", 10427},       {Grid::kPolygonal, 3, L"2", 10427},
        {Grid::kPolygonal, 3, L"257", 10427},    {Grid::kPolygonal, 3, L"3", 0},
        {Grid::kPolygonal, 3, L"256", 0},        {Grid::kRegularRectangular, 2, L"-1", 10407},
        {Grid::kRegularRectangular, 2, L"0", 0}, {Grid::kCapitel, 4, L"abc", 10404},
        {Grid::kPolygonal, 3, L"x", 10404},
    };
    withGrid(0, [&](Grid& grid, QzUiStructuralMembersStylePage& page) {
        for (const Case& c : cases) {
            messages.clear();
            const QzUiStructuralMembersStyleGridContent before = grid.getVal();
            edit(grid, page, c.layout, c.row, c.text, c.message != 0);
            const QzUiStructuralMembersStyleGridContent& after = grid.getVal();
            const std::string what = std::to_string(c.layout) + "/" + kv::toUtf8(c.text);
            if (c.message == 0) {
                EXPECT_TRUE(messages.empty()) << what;
                continue;
            }
            ASSERT_EQ(messages.size(), 1u) << what;
            if (c.message == 10427 && c.layout == Grid::kConsole) {
                CString range;
                range.Format(zeva::window::baseUiText(10427).GetString(), one.GetString(), four.GetString());
                EXPECT_EQ(messages[0], std::wstring(range.GetString())) << "the bounds 1 and 4";
            } else if (c.message != 10427) {
                EXPECT_EQ(messages[0], std::wstring(zeva::window::baseUiText(c.message).GetString())) << what;
            }
            EXPECT_EQ(after.console.count, before.console.count) << what;
            EXPECT_EQ(after.polygonal.sideCount, before.polygonal.sideCount) << what;
            EXPECT_DOUBLE_EQ(after.regular.depth, before.regular.depth) << what;
        }
        EXPECT_EQ(grid.getVal().polygonal.sideCount, 256);
        EXPECT_EQ(grid.getVal().console.count, 4);
        EXPECT_DOUBLE_EQ(grid.getVal().regular.depth, 0.0) << "zero is a distance";
        edit(grid, page, Grid::kComponents, 1, L"HEB 100% %d");
        EXPECT_EQ(grid.getVal().designation, CString(L"HEB 100% %d")) << "format marks are kept as typed";
    });
}

TEST_F(MemberStyleGridTest, AColumnsIBeamRowOneEditsTheFirstDistance) {
    for (int memberType : {0, 1, 2}) {
        withGrid(memberType, [&](Grid& grid, QzUiStructuralMembersStylePage& page) {
            const QzTypeRegularData before = grid.getVal().regular;
            edit(grid, page, Grid::kRegularIBeam, 2, L"123");
            const QzTypeRegularData& after = grid.getVal().regular;
            EXPECT_TRUE(messages.empty());
            if (memberType == 1) {
                EXPECT_DOUBLE_EQ(after.depth, 123.0);
                EXPECT_DOUBLE_EQ(after.width, before.width);
            } else {
                EXPECT_DOUBLE_EQ(after.width, 123.0) << memberType;
                EXPECT_DOUBLE_EQ(after.depth, before.depth);
            }
        });
    }
}

} // namespace

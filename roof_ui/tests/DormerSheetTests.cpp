// The dormer sheet and its main page: the main grid's length and insertion height,
// the record taken back on OK, the walls and windows switches, the shape buttons with
// the per-shape roof defaults, the question after failed trial builds, and the preview.
#include <algorithm>
#include <memory>
#include <string>

#include "RoofUiTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiDormerElementPages.h"
#include "ZevaRoofUi/JnUiDormerMainPage.h"
#include "ZevaRoofUi/JnUiDormerPreviewGroup.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "ZevaRoofUi/JnUiDormerRoofPage.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "kvwin/gdi.h"
#include "kvwin/headless.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"
#include "testkit/WindowPixels.h"

namespace {

using roofuitest::roofUiText;
using roofuitest::baseUiText;
using roofuitest::distText;


JnDbDormerData gable() {
    JnDbDormerData d;
    d.setShape(ZevaDbDormer::DormerShape(3));
    d.setFirstPointTransf(KvGePoint3d(0, 0, 0));
    d.setSecondPointTransf(KvGePoint3d(3, 0, 0));
    d.setLength(3.0);
    d.setDirectionX(KvGeVector3d(1, 0, 0));
    JnDbDormerRoofData roof;
    roof.setFrontElevation(2.5);
    roof.setSideElevation(1.75);
    roof.setThickness(0.2);
    d.setRoofData(roof);
    return d;
}

class DormerSheetTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
        mDialog.Attach(
            CreateWindowExW(0, L"STATIC", L"Sheet", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr));
        JnUiDormexDialogManager::instance().setEditMode(0);
    }
    void TearDown() override {
        JnUiDormexDialogManager::instance().setEditMode(0);
        mDialog.DestroyWindow();
        RoofUiHostTest::TearDown();
    }
    static int mode(int m) {
        JnUiDormexDialogManager::instance().setEditMode(m);
        return m;
    }
    template <class Grid>
    bool type(Grid& g, int row, const std::wstring& text) {
        const QzCellID at(row, 1);
        (void)g.setCurrentCell(at);
        (void)g.setItemText(at, text.c_str());
        ui().expectMessageBox([this](const kvui::MessageBoxRequest& r) {
            shown.push_back(r);
            return IDOK;
        });
        const size_t before = shown.size();
        bool accepted = true;
        CDataExchange dx(&mDialog, TRUE);
        try {
            g.updateValueFromGrid(&dx);
        } catch (CUserException&) {
            accepted = false;
        }
        if (shown.size() == before) ui().clearHandlers();
        return accepted;
    }
    template <class Grid>
    static UINT editor(Grid& g, int row) {
        QzCellData data;
        data.cell = QzCellID(row, 1);
        data.mask = QzUiGridCtrl::maskEditType;
        (void)g.getItemData(&data);
        return data.item.editType;
    }
    static QzUiButton* box(JnUiDormerPropertySheet& sheet, unsigned id, unsigned page = 0) {
        const QzUiCompositeProperty* owner = &sheet;
        if (page != 0) owner = dynamic_cast<QzUiCompositeProperty*>(sheet.getProperty(page));
        return owner != nullptr ? dynamic_cast<QzUiButton*>(owner->getProperty(id)) : nullptr;
    }
    static JnUiDormerWallGrid* wallGrid(JnUiDormerPropertySheet& sheet, unsigned id) {
        auto* page = dynamic_cast<JnUiDormerWallPage*>(sheet.getProperty(1016));
        return page != nullptr ? dynamic_cast<JnUiDormerWallGrid*>(page->getProperty(id)) : nullptr;
    }
    int modelSpaceCount() {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const int n = ms != nullptr ? ms->entityIds().length() : -1;
        if (ms != nullptr) ms->close();
        return n;
    }

    std::vector<kvui::MessageBoxRequest> shown;
    CWnd mDialog;
};

TEST_F(DormerSheetTest, TheLengthMovesTheSecondPointAndIsEditableOnlyWhenEditing) {
    JnUiDormerMainGrid grid(JnUiDormerMainPage::kGrid);
    grid.setVal(gable());
    mode(0);
    grid.updateGridFromValue();
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(editor(grid, 1), 0u) << "no length editor while placing";
    EXPECT_EQ(editor(grid, 2), 1u);
    EXPECT_EQ(editor(grid, 3), 0u);
    EXPECT_TRUE(type(grid, 1, L"6"));
    EXPECT_DOUBLE_EQ(grid.getVal().length(), 3.0) << "typed lengths never reach the record while placing";

    mode(1);
    grid.updateGridFromValue();
    EXPECT_EQ(editor(grid, 1), 1u);
    EXPECT_TRUE(type(grid, 1, distText(6.0)));
    EXPECT_DOUBLE_EQ(grid.getVal().length(), 6.0);
    EXPECT_TRUE(grid.getVal().secondPointTransf().isEqualTo(KvGePoint3d(6, 0, 0)));
    EXPECT_TRUE(grid.getVal().firstPointTransf().isEqualTo(KvGePoint3d(0, 0, 0)));
    for (const wchar_t* refused : {L"0", L"-1"}) {
        shown.clear();
        EXPECT_FALSE(type(grid, 1, refused)) << refused;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, baseUiText(refused[0] == L'0' ? 10406 : 10407));
    }
    EXPECT_DOUBLE_EQ(grid.getVal().length(), 6.0);
}

TEST_F(DormerSheetTest, TheInsertionHeightStaysInRangeAndBelowTheWalls) {
    JnUiDormerMainGrid grid(JnUiDormerMainPage::kGrid);
    grid.setVal(gable());
    grid.updateGridFromValue();
    EXPECT_FALSE(type(grid, 2, L"1000001"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(distText(1000000.0)), std::wstring::npos) << shown[0].text;
    EXPECT_TRUE(type(grid, 2, distText(0.5)));
    EXPECT_DOUBLE_EQ(grid.getVal().insertionHeight(), 0.5);

    // In edit mode the sheet's walls must stay below the master roof elevation plus the height.
    mode(1);
    JnDbDormerData d = gable();
    d.setWallsOnTop(false);
    d.setMasterRoofElevation(3.0);
    JnDbDormerWallData walls;
    walls.setWallElevation(4.0);
    d.setSideWalls(walls);
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(d));
    JnUiDormerMainGrid* main = sheet.mainGrid();
    ASSERT_NE(main, nullptr);
    main->updateGridFromValue();
    shown.clear();
    EXPECT_FALSE(type(*main, 2, distText(0.5)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, roofUiText(4018));
    EXPECT_EQ(shown[0].caption, baseUiText(10503));
    EXPECT_TRUE(type(*main, 2, distText(1.0))) << "4.0 is not above 3.0 + 1.0";
}

TEST_F(DormerSheetTest, OkWithoutChangesGivesTheHeightOfTheShape) {
    for (int shape : {3, 0}) {
        JnDbDormerData d = gable();
        d.setShape(ZevaDbDormer::DormerShape(shape));
        ui().expectDialog({L"ZevaRoofUi", 1013}, [](kvui::DialogDriver& dlg) { dlg.ok(); });
        ASSERT_TRUE(JnUiDormexDialogManager::instance().showDormerPropertySheet(0, d)) << shape;
        EXPECT_EQ(static_cast<int>(d.shape()), shape);
        EXPECT_DOUBLE_EQ(d.height(), shape == 3 ? 1.75 : 2.5) << shape;
        EXPECT_DOUBLE_EQ(d.roofData().thickness(), 0.2);
    }
    JnDbDormerData kept = gable();
    ui().expectDialog({L"ZevaRoofUi", 1013}, [](kvui::DialogDriver& dlg) { dlg.cancel(); });
    EXPECT_FALSE(JnUiDormexDialogManager::instance().showDormerPropertySheet(0, kept));
    EXPECT_DOUBLE_EQ(kept.height(), 0.0) << "Cancel leaves the record as it was";
}

TEST_F(DormerSheetTest, WallSwitchesDecideWhatTheWallGridsAndTheWindowBoxOffer) {
    JnDbDormerData d = gable();
    d.setCreateWalls(true);
    d.setCreateWindows(true);
    d.setWallsOnTop(false);
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(d));
    ASSERT_NE(sheet.roofGrid(), nullptr);
    EXPECT_TRUE(sheet.roofGrid()->wallsCreated());

    // Clearing "create walls" clears the windows and tells the roof grid.
    box(sheet, JnUiDormerWallPage::kCreateWalls, 1016)->setVal(0);
    sheet.childWasChanged(sheet.getProperty(1016), JnUiDormerWallPage::kCreateWalls);
    EXPECT_EQ(box(sheet, JnUiDormerWindowPage::kCreateWindows, 1024)->getVal(), 0);
    EXPECT_FALSE(sheet.roofGrid()->wallsCreated());

    // Walls on top without an interrupted eave: neither wall grid is editable.
    const struct {
        int onTop, interrupt;
        bool side, front;
    } cases[] = {{1, 0, false, false}, {1, 1, false, true}, {0, 0, true, true}, {0, 1, true, true}};
    for (const auto& c : cases) {
        box(sheet, JnUiDormerMainPage::kWallsOnTop)->setVal(c.onTop);
        box(sheet, JnUiDormerMainPage::kInterruptEave)->setVal(c.interrupt);
        sheet.childWasChanged(sheet.getProperty(1013), JnUiDormerMainPage::kWallsOnTop);
        EXPECT_EQ(wallGrid(sheet, JnUiDormerWallPage::kSideWalls)->elevationEditable(), c.side)
            << c.onTop << c.interrupt;
        EXPECT_EQ(wallGrid(sheet, JnUiDormerWallPage::kFrontWall)->elevationEditable(), c.front)
            << c.onTop << c.interrupt;
    }
}

TEST_F(DormerSheetTest, AShapeButtonSwapsTheRoofValuesThroughThePerShapeDefaults) {
    JnDbDormerData d = gable();
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(d));
    ASSERT_TRUE(sheet.restoreDialogSettings());
    QzUiMRUButtonCollection* buttons = sheet.shapeButtons();
    ASSERT_NE(buttons, nullptr);
    auto* combo = dynamic_cast<JnUiDormerShapeCombo*>(sheet.getProperty(JnUiDormerMainPage::kShapeCombo));
    ASSERT_NE(combo, nullptr);

    // The hip's stored defaults, then a press on the hip's button.
    JnDbDormerRoofData hip;
    hip.setThickness(0.35);
    hip.setSideElevation(0.9);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().saveRoofDefaults(4, hip));
    ASSERT_TRUE(buttons->select(roofUiText(5005).c_str()));
    sheet.childWasChanged(buttons, 0);
    EXPECT_EQ(static_cast<int>(combo->getVal()), 4) << "the button selects the combo's shape";
    EXPECT_EQ(sheet.currentShape(), 4);
    EXPECT_EQ(sheet.roofGrid()->shape(), 4);
    EXPECT_NEAR(sheet.roofGrid()->getVal().thickness(), 0.35, 1e-9);
    EXPECT_NEAR(sheet.roofGrid()->getVal().sideElevation(), 0.9, 1e-9);

    // Back to the gable: its values were stored when the hip came.
    ASSERT_TRUE(buttons->select(roofUiText(5004).c_str()));
    sheet.childWasChanged(buttons, 0);
    EXPECT_EQ(static_cast<int>(combo->getVal()), 3);
    EXPECT_NEAR(sheet.roofGrid()->getVal().thickness(), 0.2, 1e-9);
    EXPECT_NEAR(sheet.roofGrid()->getVal().frontElevation(), 2.5, 1e-9);
    EXPECT_NEAR(sheet.roofGrid()->getVal().sideElevation(), 0.9, 1e-9)
        << "a gable keeps no side elevation of its own: the hip's stays";

    // The main page's combo goes the same way and presses the shape's button.
    auto* mainPage = dynamic_cast<JnUiDormerMainPage*>(sheet.getProperty(1013));
    ASSERT_NE(mainPage, nullptr);
    combo->setVal(ZevaDbDormer::DormerShape(4));
    mainPage->childWasChanged(combo, 0);
    EXPECT_EQ(sheet.currentShape(), 4);
    EXPECT_EQ(sheet.roofGrid()->shape(), 4);
    EXPECT_NEAR(sheet.roofGrid()->getVal().thickness(), 0.35, 1e-9);
    EXPECT_EQ(std::wstring(buttons->getSelectedName().GetString()), roofUiText(5005));

    EXPECT_EQ(static_cast<int>(combo->getValueByString(L"typed text")), -1);
    EXPECT_EQ(JnUiDormerMRUButton::shapeOfName(roofUiText(5008).c_str()), 7);
    EXPECT_EQ(JnUiDormerMRUButton::shapeOfName(L"Pyramid"), -1);
}

TEST_F(DormerSheetTest, FailedTrialBuildsAskOnceAndNoRestoresTheLastValidValues) {
    JnUiDormerPropertySheet sheet(nullptr, 0);
    // Before any record: a failure disables OK and asks nothing.
    sheet.onCalculationStatus(10005);
    EXPECT_EQ(sheet.pendingStatus(), 0);

    JnDbDormerData d = gable();
    ASSERT_TRUE(sheet.setDormerData(d));
    EXPECT_EQ(static_cast<int>(sheet.lastValidData().shape()), 3) << "the opened record is the last valid data";
    std::wstring asked;
    int questions = 0;
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        HWND ok = ::GetDlgItem(sheet.GetSafeHwnd(), IDOK);
        JnDbDormerRoofData thick(sheet.roofGrid()->getVal());
        thick.setThickness(0.6);
        sheet.roofGrid()->setVal(thick);
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            asked = r.text;
            ++questions;
            EXPECT_EQ(r.caption, roofUiText(4046));
            EXPECT_EQ(r.type & MB_YESNO, static_cast<UINT>(MB_YESNO));
            return IDNO;
        });
        sheet.onCalculationStatus(10005);
        sheet.onCalculationStatus(10006);
        EXPECT_FALSE(::IsWindowEnabled(ok));
        EXPECT_TRUE(dlg.waitFor([&] { return questions == 1; }, L"the question"));
        EXPECT_NEAR(sheet.roofGrid()->getVal().thickness(), 0.2, 1e-9) << "No brings the last valid values back";
        EXPECT_EQ(sheet.pendingStatus(), 0);
        sheet.onCalculationStatus(16);
        EXPECT_FALSE(::IsWindowEnabled(ok)) << "16 leaves OK as it was";
        sheet.onCalculationStatus(0);
        EXPECT_TRUE(::IsWindowEnabled(ok));
        sheet.onCalculationStatus(16);
        EXPECT_TRUE(::IsWindowEnabled(ok));
        dlg.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_EQ(questions, 1) << "two failures in a row ask once";
    QelRmCString format;
    format.loadString(L"ZevaRoofDb", 4047);
    CString expected;
    expected.Format(CString(format.GetString()).GetString(), zeva::roofui::getDormerErrorText(10005).GetString());
    EXPECT_EQ(asked, std::wstring(expected.GetString()));
}

TEST_F(DormerSheetTest, WithoutARoofThePreviewShowsTheDormerOnADefaultRoofAndTheShapeAndLeavesNothing) {
    const int before = modelSpaceCount();
    JnDbDormerData d = gable();
    d.setRoofEdgeDistance(7.0);
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(d));
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        JnUiDormerPreviewGroup* group = sheet.previewGroup();
        ASSERT_NE(group, nullptr);
        JnUiDormerPreviewWnd* window = group->previewWindow();
        ASSERT_NE(window, nullptr);
        CRect placeholder, preview;
        ::GetWindowRect(::GetDlgItem(sheet.GetSafeHwnd(), JnUiDormerPreviewGroup::kPlaceholder), &placeholder);
        window->GetWindowRect(&preview);
        EXPECT_EQ(preview.left, placeholder.left + 3);
        EXPECT_EQ(preview.top, placeholder.top + 3);
        EXPECT_EQ(preview.right, placeholder.right - 3);
        EXPECT_EQ(preview.bottom, placeholder.bottom - 3);
        // The three view buttons stand side by side above the frame, over its whole width, each
        // wide enough for its box (17 px with the gap) and its whole text.
        const UINT views[] = {QzUiMainPreviewGroup::kFirstButton, QzUiMainPreviewGroup::kSecondButton,
                              QzUiMainPreviewGroup::kThirdButton};
        LONG left = placeholder.left;
        for (int i = 0; i < 3; ++i) {
            HWND item = ::GetDlgItem(sheet.GetSafeHwnd(), views[i]);
            CRect button;
            ASSERT_TRUE(::GetWindowRect(item, &button)) << i;
            EXPECT_EQ(button.left, left) << i;
            left = button.right;
            EXPECT_LE(button.bottom, placeholder.top) << i;
            EXPECT_GE(button.Width(), 17 + testkit::textExtent(item)) << i;
        }
        EXPECT_EQ(left, placeholder.right);
        group->refreshPreview();
        EXPECT_EQ(window->mode, 0) << "no master roof: the dormer on a default roof";
        dlg.click(QzUiMainPreviewGroup::kSecondButton);
        EXPECT_EQ(window->mode, 1) << "the shape's picture";
        EXPECT_EQ(window->bitmapId, 1053);
        EXPECT_DOUBLE_EQ(sheet.mainGrid()->getVal().roofEdgeDistance(), 0.0);
        EXPECT_DOUBLE_EQ(sheet.roofGrid()->getVal().ridgeHeight(), 0.0);
        EXPECT_DOUBLE_EQ(sheet.roofGrid()->getVal().calculatedWidth(), 0.0);
        dlg.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_EQ(modelSpaceCount(), before);
}

// As the user sees the sheet: the preview moved onto the sheet shows over the frame it was made
// in, the controls of the main page's layer group show through the group box, and the main
// grid's labels and values show whole.
TEST_F(DormerSheetTest, ThePreviewAndTheGroupedControlsShowInTheSheetsPicture) {
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(gable()));
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        JnUiDormerPreviewWnd* window = sheet.previewGroup()->previewWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(testkit::coveredPixels(sheet.GetSafeHwnd(), window->GetSafeHwnd()), 0);
        CPropertyPage* page = sheet.GetActivePage();
        ASSERT_NE(page, nullptr);
        const std::vector<HWND> grouped = testkit::groupedControls(page->GetSafeHwnd());
        ASSERT_EQ(grouped.size(), 2u) << "the layer list and the current-layer switch";
        for (HWND c : grouped) EXPECT_EQ(testkit::coveredPixels(sheet.GetSafeHwnd(), c), 0) << ::GetDlgCtrlID(c);
        // The main grid's columns, whose widths the sheet leaves to the grid, show their texts
        // whole once painted: the labels and the values.
        (void)kvwin::snapshot(sheet.GetSafeHwnd());
        QzUiGridCtrl* grid = sheet.mainGrid();
        ASSERT_NE(grid, nullptr);
        CClientDC dc(grid);
        for (int col = 0; col < grid->columns(); ++col)
            for (int row = 0; row < grid->rows(); ++row)
                EXPECT_GE(grid->columnWidth(col), grid->cellExtent(QzCellID(row, col), &dc).cx)
                    << "row " << row << ", column " << col;
        dlg.cancel();
    });
    (void)sheet.DoModal();
}

// The sheet opens with the switch of the view it shows marked, and only that one: the dynamic
// preview, the third switch.
TEST_F(DormerSheetTest, TheShownViewsSwitchIsMarked) {
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(gable()));
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        ASSERT_EQ(sheet.previewGroup()->getPreviewType(), QzUiMainPreviewGroup::kDynamic);
        EXPECT_EQ(sheet.IsDlgButtonChecked(static_cast<int>(QzUiMainPreviewGroup::kFirstButton)), BST_UNCHECKED);
        EXPECT_EQ(sheet.IsDlgButtonChecked(static_cast<int>(QzUiMainPreviewGroup::kSecondButton)), BST_UNCHECKED);
        EXPECT_EQ(sheet.IsDlgButtonChecked(static_cast<int>(QzUiMainPreviewGroup::kThirdButton)), BST_CHECKED);
        dlg.cancel();
    });
    (void)sheet.DoModal();
}

// Whatever the dormer's form, the mark follows the view the user switches to, one switch marked
// at a time, and a switch clicked twice keeps its view: for a shed, a gable, a hip and a round
// dormer, the switches clicked first, second, second again, third, first.
TEST_F(DormerSheetTest, TheMarkFollowsTheShownViewForEveryForm) {
    using G = QzUiMainPreviewGroup;
    const ZevaDbDormer::DormerShape forms[] = {ZevaDbDormer::kShaded, ZevaDbDormer::kGable, ZevaDbDormer::kHip,
                                               ZevaDbDormer::kRound};
    const struct {
        unsigned button;
        G::Preview shown;
    } clicks[] = {{G::kFirstButton, G::kFirst},
                  {G::kSecondButton, G::kSecond},
                  {G::kSecondButton, G::kSecond},
                  {G::kThirdButton, G::kDynamic},
                  {G::kFirstButton, G::kFirst}};
    const unsigned switches[] = {G::kFirstButton, G::kSecondButton, G::kThirdButton};
    for (const ZevaDbDormer::DormerShape form : forms) {
        JnUiDormerPropertySheet sheet(nullptr, 0);
        JnDbDormerData data = gable();
        data.setShape(form);
        ASSERT_TRUE(sheet.setDormerData(data)) << form;
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
            ASSERT_EQ(sheet.previewGroup()->getPreviewType(), G::kDynamic) << form;
            for (const auto& click : clicks) {
                dlg.click(click.button);
                EXPECT_EQ(sheet.previewGroup()->getPreviewType(), click.shown) << form << ", " << click.button;
                for (const unsigned s : switches)
                    EXPECT_EQ(sheet.IsDlgButtonChecked(static_cast<int>(s)),
                              s == click.button ? BST_CHECKED : BST_UNCHECKED)
                        << form << ", clicked " << click.button << ", switch " << s;
            }
            dlg.cancel();
        });
        (void)sheet.DoModal();
    }
}

// The main grid's value column as the sheet paints it: the longest value shows whole inside its
// column. Read from the sheet's picture: the dark pixels of that value's cell (inside its grid
// lines) are as many as the value has when drawn alone in the grid's font on white, with nothing
// to clip it; a column narrower than the value cuts it (or ends it in "...") and loses some.
TEST_F(DormerSheetTest, TheValueColumnShowsItsLongestValueWholeInTheSheetsPicture) {
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(gable()));
    auto darkPixels = [](const kvwin::Image& image, const RECT& r) {
        int dark = 0;
        for (int y = std::max<LONG>(0, r.top); y < std::min(static_cast<LONG>(image.height), r.bottom); ++y)
            for (int x = std::max<LONG>(0, r.left); x < std::min(static_cast<LONG>(image.width), r.right); ++x) {
                const COLORREF c = image.colorAt(x, y);
                if ((299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000 < 128) ++dark;
            }
        return dark;
    };
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        const kvwin::Image picture = kvwin::snapshot(sheet.GetSafeHwnd());
        QzUiGridCtrl* grid = sheet.mainGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->columns(), 2);
        const int value = grid->columns() - 1;
        // The longest value, in a row the focus frame is not drawn in.
        CClientDC dc(grid);
        int longest = -1, widest = 0;
        for (int row = grid->fixedRows(); row < grid->rows(); ++row) {
            const int extent = static_cast<int>(grid->cellExtent(QzCellID(row, value), &dc).cx);
            if (QzCellID(row, value) != grid->currentCell() && !grid->itemText(QzCellID(row, value)).IsEmpty() &&
                extent > widest) {
                widest = extent;
                longest = row;
            }
        }
        ASSERT_GE(longest, 0) << "no value in the grid";
        const QzCellID cell(longest, value);
        ASSERT_TRUE(grid->isCellVisible(cell));
        CRect inGrid;
        ASSERT_TRUE(grid->getCellRect(cell, &inGrid));
        // Inside the cell's grid lines (its rectangle includes its right and bottom line), in the
        // sheet's picture.
        POINT origin{inGrid.left, inGrid.top};
        ::ClientToScreen(grid->GetSafeHwnd(), &origin);
        ::ScreenToClient(sheet.GetSafeHwnd(), &origin);
        const RECT inSheet{origin.x + 1, origin.y + 1, origin.x + inGrid.Width(), origin.y + inGrid.Height()};
        // The value alone, in the cell's font, on white.
        const CString text = grid->itemText(cell);
        kvwin::Image alone;
        {
            HDC mem = ::CreateCompatibleDC(nullptr);
            HBITMAP bitmap = ::CreateCompatibleBitmap(nullptr, 400, 40);
            HGDIOBJ oldBitmap = ::SelectObject(mem, bitmap);
            RECT all{0, 0, 400, 40};
            ::FillRect(mem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            HFONT font = ::CreateFontIndirectW(grid->itemFont(cell));
            HGDIOBJ oldFont = ::SelectObject(mem, font);
            ::SetBkMode(mem, TRANSPARENT);
            RECT at{10, 10, 390, 30};
            ::DrawTextW(mem, text.GetString(), -1, &at, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            ::SelectObject(mem, oldFont);
            ::DeleteObject(font);
            ::SelectObject(mem, oldBitmap);
            ASSERT_TRUE(kvwin::imageOfBitmap(bitmap, alone));
            ::DeleteObject(bitmap);
            ::DeleteDC(mem);
        }
        const int whole = darkPixels(alone, RECT{0, 0, 400, 40});
        ASSERT_GT(whole, 0);
        EXPECT_EQ(darkPixels(picture, inSheet), whole) << "row " << longest << " \"" << kv::toUtf8(text.GetString())
                                                       << "\": column " << grid->columnWidth(value) << " px";
        dlg.cancel();
    });
    (void)sheet.DoModal();
}

// The shape pictures drawn at build time: the eight shape buttons (32 x 32) and the preview
// window's eight shape pictures with the main page's picture (96 x 72) load from the module, and
// no two shapes look alike.
TEST_F(DormerSheetTest, EveryShapeButtonAndPictureLoadsAndNoTwoShapesLookAlike) {
    QelRmResourceSwitch scope(L"ZevaRoofUi");
    const struct {
        std::vector<unsigned> ids;
        LONG width, height;
    } sets[] = {{{1040, 1041, 1042, 1044, 1045, 1046, 1047, 1048}, 32, 32},
                {{1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058}, 96, 72}};
    for (const auto& set : sets) {
        std::vector<std::vector<uint8_t>> seen;
        for (unsigned id : set.ids) {
            SCOPED_TRACE(id);
            HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
            ASSERT_NE(bitmap, nullptr);
            BITMAP info = {};
            EXPECT_EQ(::GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
            EXPECT_EQ(info.bmWidth, set.width);
            EXPECT_EQ(info.bmHeight, set.height);
            BITMAPINFO header = {};
            header.bmiHeader.biSize = sizeof(header.bmiHeader);
            header.bmiHeader.biWidth = set.width;
            header.bmiHeader.biHeight = set.height;
            header.bmiHeader.biPlanes = 1;
            header.bmiHeader.biBitCount = 32;
            std::vector<uint8_t> pixels(static_cast<size_t>(set.width * set.height * 4));
            HDC dc = ::CreateCompatibleDC(nullptr);
            EXPECT_EQ(::GetDIBits(dc, bitmap, 0, static_cast<UINT>(set.height), pixels.data(), &header, DIB_RGB_COLORS),
                      set.height);
            ::DeleteDC(dc);
            ::DeleteObject(bitmap);
            // The main page's picture is the gable's (1053) again.
            if (id != 1058) {
                for (const auto& other : seen) EXPECT_NE(other, pixels) << "two shapes look alike";
                seen.push_back(pixels);
            }
        }
    }
}

// The recreate switch is offered only for a dormer whose elements were changed by hand, and the
// notes only for a dormer that exists.
TEST_F(DormerSheetTest, TheRecreateSwitchNeedsAModifiedDormerAndTheNotesAnExistingOne) {
    for (const bool editing : {false, true}) {
        mode(editing ? 1 : 0);
        JnDbDormerData d = gable();
        d.setWasModified(editing);
        bool recreate = !editing, notes = !editing;
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
            recreate = ::IsWindowEnabled(dlg.control(JnUiDormerMainPage::kRecreate)) != FALSE;
            notes = ::IsWindowEnabled(dlg.control(JnUiDormerMainPage::kNotes)) != FALSE;
            dlg.cancel();
        });
        (void)JnUiDormexDialogManager::instance().showDormerPropertySheet(editing ? 1 : 0, d);
        EXPECT_EQ(recreate, editing) << editing;
        EXPECT_EQ(notes, editing) << editing;
    }
}

// The take-over button and the notes button are picture buttons: each names its picture by its
// caption (the take-over picture is the roof module's, the notes picture the framework's), and
// the sheet's picture shows that 16 x 16 bitmap whole in the middle of the button, at
// (left + (width - 16) / 2, top + (height - 16) / 2) of the button's rectangle. Before, both
// were plain push buttons without a caption and showed an empty face.
TEST_F(DormerSheetTest, TheTakeOverAndNotesButtonsShowTheirPicturesInTheSheetsPicture) {
    const struct {
        unsigned id;
        const wchar_t* module;
    } buttons[] = {{JnUiDormerMainPage::kTakeOver, L"ZevaRoofUi"}, {JnUiDormerMainPage::kNotes, L"ZevaBaseUi"}};
    for (const int editing : {0, 1}) {
        mode(editing);
        JnDbDormerData d = gable();
        int checked = 0;
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
            HWND sheet = ::GetAncestor(dlg.control(JnUiDormerMainPage::kTakeOver), GA_ROOT);
            ASSERT_NE(sheet, nullptr);
            const kvwin::Image image = kvwin::snapshot(sheet);
            for (const auto& b : buttons) {
                SCOPED_TRACE(std::to_string(b.id) + (editing ? " editing" : " new"));
                HWND button = dlg.control(b.id);
                ASSERT_NE(button, nullptr);
                wchar_t caption[64] = {};
                ::GetWindowTextW(button, caption, 64);
                ASSERT_NE(caption[0], L'\0') << "the caption names the picture and is the tooltip";
                kvwin::Image picture;
                {
                    QelRmResourceSwitch scope(b.module);
                    HBITMAP bitmap = ::LoadBitmapW(nullptr, (std::wstring(caption) + L"U").c_str());
                    ASSERT_NE(bitmap, nullptr) << kv::toUtf8(caption);
                    ASSERT_TRUE(kvwin::imageOfBitmap(bitmap, picture));
                    ::DeleteObject(bitmap);
                }
                ASSERT_EQ(picture.width, 16);
                ASSERT_EQ(picture.height, 16);
                RECT r{};
                ::GetWindowRect(button, &r);
                ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&r), 2);
                const int left = r.left + (r.right - r.left - 16) / 2, top = r.top + (r.bottom - r.top - 16) / 2;
                int differing = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        if (image.colorAt(left + x, top + y) != picture.colorAt(x, y)) ++differing;
                EXPECT_EQ(differing, 0) << "picture at (" << left << ", " << top << ")";
                ++checked;
            }
            dlg.cancel();
        });
        (void)JnUiDormexDialogManager::instance().showDormerPropertySheet(editing, d);
        EXPECT_EQ(checked, 2) << editing;
    }
}

} // namespace

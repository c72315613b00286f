// The framework's resize layouts: every layout its dialogs and pages pass, laid over
// its template and grown, and the two sheet layouts (button row, side panel) on a
// sheet that grows.
#include <gtest/gtest.h>

#include <functional>

#include "FrameworkDialogFixture.h"
#include "../ResizeLayoutCheck.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"

namespace {

class FrameworkResizeLayoutTest : public uitest::ResizeLayoutFixture {};

TEST_F(FrameworkResizeLayoutTest, EveryLayoutTheFrameworkPassesMovesOrGrowsItsControls) {
    const std::vector<uitest::LayoutCase> cases = {
        {12038, 10000}, {12041, 10011}, {12043, 10009}, {12046, 10002}, {12047, 10004}, {12048, 10005},
        {12052, 12060}, {12053, 12058}, {12054, 12057}, {12057, 12059}, {12058, 12026}, {12059, 1002},
        {12060, 12027}, {12061, 12028}, {12063, 12037}, {12064, 12029},
    };
    checkModule(zeva::ui::kResourceModule, ZEVA_SOURCE_ROOT "/base_ui", "ZevaBaseUi.kvr", ZEVA_SOURCE_ROOT "/base_ui",
                cases);
}

constexpr const wchar_t* kPageModule = L"KvTestResizePage";
constexpr UINT kPage = 300;

class Page : public QzUiPropertyPage {
public:
    Page() : QzUiPropertyPage(kPageModule, kPage) {}
    unsigned getHelpId() override { return 0; }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
};

class LayoutSheet : public QzUiPropertySheet {
public:
    LayoutSheet(UINT sheetId, UINT layout, bool sidePanel)
        : QzUiPropertySheet(nullptr, 0, sheetId, 3, CString(), layout) {
        enableMruAndPreview(sidePanel);
        auto* page = new Page;
        AddPage(page);
        addProperty(page);
    }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
};

class SheetResizeTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        addResourceModule(kPageModule, "[dialog 300]\ncaption = Seite\nsize = 180, 100\nstyle = WS_CHILD\n");
    }
    static CRect rectOf(HWND parent, HWND child) {
        CRect r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    }
    // Grows the sheet by 100 x 80 and answers how each control moved (dx, dy) and grew (dw, dh).
    struct Change {
        int dx, dy, dw, dh;
    };
    std::map<int, Change> grow(LayoutSheet& sheet, const std::vector<int>& ids) {
        std::map<int, Change> out;
        ui().expectDialog({kPageModule, static_cast<int>(kPage)}, [&](kvui::DialogDriver& d) {
            const HWND h = d.window();
            std::map<int, CRect> before;
            for (int id : ids) before[id] = rectOf(h, ::GetDlgItem(h, id));
            before[0] = rectOf(h, sheet.GetActivePage()->GetSafeHwnd());
            CRect outer;
            ::GetWindowRect(h, &outer);
            ::SetWindowPos(h, nullptr, 0, 0, outer.Width() + 100, outer.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
            sheet.RM_OnSize(0, 0, 0);
            for (auto& [id, b] : before) {
                const CRect a =
                    id == 0 ? rectOf(h, sheet.GetActivePage()->GetSafeHwnd()) : rectOf(h, ::GetDlgItem(h, id));
                out[id] = {a.left - b.left, a.top - b.top, a.Width() - b.Width(), a.Height() - b.Height()};
            }
            d.cancel();
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        return out;
    }
};

TEST_F(SheetResizeTest, TheButtonRowFollowsTheBottomRightCornerAndThePageGrows) {
    LayoutSheet sheet(10008, 12051, false);
    const auto change = grow(sheet, {IDOK, IDCANCEL, IDHELP});
    for (int id : {IDOK, IDCANCEL, IDHELP}) {
        EXPECT_NEAR(change.at(id).dx, 100, 4) << id;
        EXPECT_NEAR(change.at(id).dy, 80, 4) << id;
        EXPECT_EQ(change.at(id).dw, 0) << id;
    }
    EXPECT_NEAR(change.at(0).dw, 100, 4);
    EXPECT_NEAR(change.at(0).dh, 80, 4);
}

TEST_F(SheetResizeTest, TheSidePanelMovesRightAndItsPreviewGrowsDownwards) {
    LayoutSheet sheet(12025, 12045, true);
    const auto change = grow(sheet, {IDOK, IDCANCEL, IDHELP, 12088, 12090, 12100});
    for (int id : {IDOK, IDCANCEL, IDHELP, 12088, 12090, 12100}) {
        EXPECT_NEAR(change.at(id).dx, 100, 4) << id;
        EXPECT_EQ(change.at(id).dy, 0) << id;
    }
    EXPECT_NEAR(change.at(12100).dh, 80, 4);
    EXPECT_EQ(change.at(IDOK).dh, 0);
    EXPECT_NEAR(change.at(0).dh, 80, 4);
}

} // namespace

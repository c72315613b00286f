// The general bound combo boxes and the shared tooltip of cut combo texts:
// the varying value, the index binding, the tooltip's width tests, its timer,
// and the hooks put back when the last helper goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvwin/gdi.h"

namespace {

class ComboControlsTest : public controltest::ControlFixture {
protected:
    QzUiComboBox* combo(unsigned id, DWORD style = CBS_DROPDOWN, bool tooltips = true) {
        child(WC_COMBOBOXW, style, static_cast<int>(id), 10, 10 + 30 * static_cast<int>(id - 1001), 150, 100);
        auto* c = new QzUiComboBox(id);
        c->setShowTooltips(tooltips);
        return bind(c);
    }
    // The width of a text in the tooltip's normal or bold font.
    static int textWidth(const wchar_t* text, bool bold) {
        const bool wasBold = QzUiComboHelper::getBoldFont();
        QzUiComboHelper::setBoldFont(bold);
        HDC dc = QzUiComboHelper::getToolTipDC();
        HGDIOBJ old = ::SelectObject(dc, QzUiComboHelper::getCurrentFont());
        RECT r{0, 0, 0, 0};
        ::DrawTextW(dc, text, -1, &r, 0xC25);
        ::SelectObject(dc, old);
        ::ReleaseDC(QzUiComboHelper::getToolTipHWND(), dc);
        QzUiComboHelper::setBoldFont(wasBold);
        return r.right - r.left;
    }
    static int externalLeading() {
        HDC dc = QzUiComboHelper::getToolTipDC();
        QzUiComboHelper::setBoldFont(false);
        HGDIOBJ old = ::SelectObject(dc, QzUiComboHelper::getCurrentFont());
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(QzUiComboHelper::getToolTipHWND(), dc);
        return tm.tmExternalLeading;
    }
};

TEST_F(ComboControlsTest, VaryingValueAndIndexBinding) {
    QzUiComboBox* c = combo(1001);
    c->AddString(L"Wand");
    c->AddString(L"Decke");
    c->enableMultiSelectMode(true);
    c->setVal(1);
    c->setMultiSelect();
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(c->GetCount(), 3); // the varies text once
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_EQ(c->getVal(), 1);
    EXPECT_TRUE(c->isMultiSelect());

    c->SetCurSel(0);
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_FALSE(c->isMultiSelect());
    EXPECT_EQ(c->getVal(), 0);
    c->SetCurSel(-1);
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_EQ(c->getVal(), -1);
    EXPECT_EQ(c->getOldVal(), 0);
    c->setVal(7); // beyond the list: nothing selected
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(c->GetCurSel(), -1);
}

TEST_F(ComboControlsTest, TypedTextInOtherCaseSelectsTheItemOnFocusLoss) {
    QzUiComboBox* c = combo(1001);
    c->AddString(L"Wand");
    c->AddString(L"Decke");
    c->setVal(0);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    ::SetFocus(c->GetSafeHwnd());
    c->SetWindowText(L"decke");
    ::SetFocus(mOther);
    EXPECT_EQ(c->GetCurSel(), 1);
    EXPECT_EQ(c->getVal(), 1);
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 1}}));

    // Picking the same item again reports nothing; another one code 0.
    mRoot.changed.clear();
    ASSERT_TRUE(controltest::selectItem(c->GetSafeHwnd(), 1));
    EXPECT_TRUE(mRoot.changed.empty());
    ASSERT_TRUE(controltest::selectItem(c->GetSafeHwnd(), 0));
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 0}}));
}

class CountingHelperCombo : public QzUiHelperCombo {
public:
    void extendedChangeNotify() override { ++notified; }
    int notified = 0;
};

// A leaf whose save always fails, as a control with an invalid entry would.
class FailingLeaf : public QzUiLeafProperty<int> {
public:
    explicit FailingLeaf(unsigned id) : QzUiLeafProperty<int>(id) {}
    void exchangeData(CDataExchange* pDX) override {
        if (fail && pDX->m_bSaveAndValidate) pDX->Fail();
    }
    bool fail = false;
};

TEST_F(ComboControlsTest, HelperComboHearsOnlyOfSuccessfulExchanges) {
    HWND window = child(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1001, 10, 10, 150, 100);
    CountingHelperCombo c;
    c.SubclassWindow(window);
    c.AddString(L"A");
    c.AddString(L"B");
    auto* failing = new FailingLeaf(1500);
    mRoot.addProperty(failing);
    ASSERT_TRUE(controltest::selectItem(window, 1));
    EXPECT_EQ(c.notified, 1);
    failing->fail = true;
    ASSERT_TRUE(controltest::selectItem(window, 0));
    EXPECT_EQ(c.notified, 1);
    c.UnsubclassWindow();
}

TEST_F(ComboControlsTest, ListTooltipAtTheEdgeAndEditTooltipBeyondTheLimit) {
    QzUiComboBox* c = combo(1001);
    const wchar_t* longText = L"Stahlbetonwand tragend";
    c->AddString(longText);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(c->GetSafeHwnd(), &info));
    ASSERT_EQ(info.hwndList, c->helper().getComboInfo().hwndList);
    c->ShowDropDown(TRUE);
    c->helper().HandleOnDropDown(); // the list is open: this helper is the active one
    const int w = textWidth(longText, false);
    const auto listTipAt = [&](int clientWidth) {
        RECT r{}, client{};
        ::GetWindowRect(info.hwndList, &r);
        ::GetClientRect(info.hwndList, &client);
        const int frame = (r.right - r.left) - client.right;
        ::SetWindowPos(info.hwndList, nullptr, 0, 0, clientWidth + frame, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        ::SendMessageW(info.hwndList, WM_MOUSELEAVE, 0, 0); // the same item is worked out again
        ::SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        return QzUiComboHelper::isWindowVisible() != 0;
    };
    // The item's text starts 2 px in: ending exactly at the right edge shows the tip.
    EXPECT_TRUE(listTipAt(2 + w));
    EXPECT_FALSE(listTipAt(2 + w + 1));
    c->ShowDropDown(FALSE);
    ::ReleaseCapture();

    // The edit: room is the client width less (external leading + 10), the text counts 4 more.
    c->SetWindowText(longText);
    const int limit = w + 4 + externalLeading() + 10;
    const auto editTipAt = [&](int editWidth) {
        ::SetWindowPos(info.hwndItem, nullptr, 0, 0, editWidth, 20, SWP_NOMOVE | SWP_NOZORDER);
        c->helper().HandleOnMouseMove(0, CPoint(5, 5));
        ::SendMessageW(info.hwndItem, WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
        return QzUiComboHelper::isWindowVisible() != 0;
    };
    EXPECT_FALSE(editTipAt(limit));
    EXPECT_TRUE(editTipAt(limit - 1));
    EXPECT_FALSE(QzUiComboHelper::getBoldFont()); // an edit tip paints normal weight
    ::ReleaseCapture();
}

TEST_F(ComboControlsTest, ClosedComboTipHidesOnTheTimerOnceTheComboIsHidden) {
    // A fixed time: only the virtual advances move the clock, so a loaded machine's real
    // milliseconds between the steps cannot make the timer due early.
    ::setenv("KORVEX_FIXED_TIME", "2024-05-01T10:00:00", 1);
    struct Unfix {
        ~Unfix() { ::unsetenv("KORVEX_FIXED_TIME"); }
    } unfix;
    QzUiComboBox* c = combo(1001, CBS_DROPDOWNLIST);
    c->AddString(L"Ein sehr langer Eintrag der nicht in das Feld passt");
    c->SetCurSel(0);
    ::SendMessageW(c->GetSafeHwnd(), WM_MOUSEHOVER, 0, 0);
    ASSERT_TRUE(QzUiComboHelper::isWindowVisible());
    c->ShowWindow(SW_HIDE);
    kvwin::advanceTime(QzUiComboHelper::kTimerMs - 1);
    EXPECT_TRUE(QzUiComboHelper::isWindowVisible());
    kvwin::advanceTime(1);
    EXPECT_FALSE(QzUiComboHelper::isWindowVisible());
    ::ReleaseCapture();
}

TEST_F(ComboControlsTest, HooksGoBackAndTheLastHelperTakesTheTooltipWindow) {
    HWND plainWindow = child(WC_COMBOBOXW, CBS_DROPDOWN, 1003, 10, 100, 150, 100);
    COMBOBOXINFO plainInfo{};
    plainInfo.cbSize = sizeof(plainInfo);
    ASSERT_TRUE(::GetComboBoxInfo(plainWindow, &plainInfo));
    const LONG_PTR ownList = ::GetWindowLongPtrW(plainInfo.hwndList, GWLP_WNDPROC);
    const LONG_PTR ownEdit = ::GetWindowLongPtrW(plainInfo.hwndItem, GWLP_WNDPROC);

    // Tooltips off: no hook at all.
    auto* off = new QzUiComboBox(1003);
    off->setShowTooltips(false);
    const size_t before = QzUiComboHelper::helperWindowCount();
    bind(off);
    EXPECT_EQ(QzUiComboHelper::helperWindowCount(), before);
    EXPECT_EQ(::GetWindowLongPtrW(plainInfo.hwndList, GWLP_WNDPROC), ownList);

    auto first = std::make_unique<QzUiComboBox>(1001);
    auto second = std::make_unique<QzUiComboBox>(1002);
    HWND w1 = child(WC_COMBOBOXW, CBS_DROPDOWN, 1001, 10, 10, 150, 100);
    HWND w2 = child(WC_COMBOBOXW, CBS_DROPDOWN, 1002, 10, 40, 150, 100);
    first->SubclassWindow(w1);
    second->SubclassWindow(w2);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(w1, &info));
    ASSERT_EQ(QzUiComboHelper::helperWindowCount(), 4u);
    const HWND tip = QzUiComboHelper::getToolTipHWND();

    first->UnsubclassWindow();
    first.reset();
    EXPECT_TRUE(::IsWindow(tip));
    EXPECT_EQ(QzUiComboHelper::helperWindowCount(), 2u);
    // The list outlives its helper and still answers its own messages.
    ::SendMessageW(w1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Bleibt"));
    EXPECT_EQ(::SendMessageW(info.hwndList, LB_GETCOUNT, 0, 0), 1);

    // The helper of `off` holds no window; the tooltip goes with the last hooked one.
    second->UnsubclassWindow();
    second.reset();
    mRoot.removeProperty(1003);
    EXPECT_FALSE(::IsWindow(tip));
    EXPECT_EQ(QzUiComboHelper::hookedWindowCount(), 0u);
    EXPECT_EQ(QzUiComboHelper::helperWindowCount(), 0u);
    EXPECT_EQ(::GetWindowLongPtrW(plainInfo.hwndItem, GWLP_WNDPROC), ownEdit);
}

} // namespace

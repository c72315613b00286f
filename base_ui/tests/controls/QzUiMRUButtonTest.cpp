// Most-recently-used style buttons: the order of the names, the pressed button
// and the one before it, selecting with display markers, removing, clicks and
// the owner-drawn faces.
#include <gtest/gtest.h>

#include <vector>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "kvwin/controls.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"
#include "testkit/UiFixture.h"

namespace {

constexpr unsigned kFirstId = 12091;
constexpr int kButtons = 9;

// The dialog: root of the bound tree, records what its children report.
class MruRoot : public uitest::BoundRoot {
public:
    void childWasChanged(QzUiAbstractProperty* child, unsigned int) override { changed.push_back(child); }
    std::vector<QzUiAbstractProperty*> changed;
};

class MRUButtonTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mRow = new QzUiMRUButtonCollection(12101, nullptr);
        for (int i = 0; i < kButtons; ++i) {
            mButtons.push_back(new QzUiMRUButton(kFirstId + static_cast<unsigned>(i), QzUiMRUButton::kText));
            mRow->addProperty(mButtons.back());
        }
        mRoot.addProperty(mRow);
    }
    void TearDown() override {
        if (mRoot.m_hWnd) mRoot.DestroyWindow();
        UiFixture::TearDown();
    }
    // Windows for the buttons, bound by the first exchange.
    void createWindows() {
        mRoot.SubclassWindow(::CreateWindowExW(0, L"STATIC", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, nullptr,
                                               nullptr, nullptr, nullptr));
        for (int i = 0; i < kButtons; ++i)
            ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5 + 40 * i, 10, 36, 30,
                              mRoot.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + i)), nullptr,
                              nullptr);
        ASSERT_TRUE(mRoot.UpdateData(FALSE));
    }
    std::vector<CString> names() const {
        std::vector<CString> n;
        for (auto* b : mButtons) n.push_back(b->getVal());
        return n;
    }
    int pressedCount() const {
        int n = 0;
        for (auto* b : mButtons) n += b->isPressed();
        return n;
    }

    MruRoot mRoot;
    QzUiMRUButtonCollection* mRow = nullptr;
    std::vector<QzUiMRUButton*> mButtons;
};


TEST_F(MRUButtonTest, NamesFillTheFreePlacesInOrderAndTheLastAddedIsPressed) {
    EXPECT_EQ(mRow->add(L"Wand A"), mButtons[0]);
    EXPECT_EQ(mRow->add(L"Wand B"), mButtons[1]);
    EXPECT_EQ(mRow->add(L"Wand C"), mButtons[2]);
    EXPECT_TRUE(mButtons[2]->isPressed());
    EXPECT_EQ(pressedCount(), 1);
    EXPECT_EQ(mRow->getSelectedName(), L"Wand C");
    EXPECT_EQ(mRow->getButton(L"Wand B"), mButtons[1]);
    EXPECT_EQ(mRow->getButton(L"wand b"), nullptr);

    QzUiMRUButtonCollection empty(1, nullptr);
    EXPECT_EQ(empty.add(L"x"), nullptr);
}

TEST_F(MRUButtonTest, ATenthNameGoesToTheFrontAndTheNinthDropsOut) {
    for (int i = 1; i <= kButtons; ++i) mRow->add(CString(L"S") + CString(std::to_wstring(i).c_str()));
    EXPECT_TRUE(mButtons[8]->isPressed());
    EXPECT_EQ(mRow->add(L"S10"), mButtons[0]);
    const std::vector<CString> expected = {L"S10", L"S1", L"S2", L"S3", L"S4", L"S5", L"S6", L"S7", L"S8"};
    EXPECT_EQ(names(), expected);
    EXPECT_TRUE(mButtons[0]->isPressed());
    EXPECT_EQ(pressedCount(), 1);
    EXPECT_EQ(mRow->getSelectedName(), L"S10");
}

TEST_F(MRUButtonTest, SelectIgnoresTheDisplayMarkerButNotTheCase) {
    mRow->add(L"[x]Wand");
    mRow->add(L"Decke");
    EXPECT_TRUE(mRow->select(L"Wand"));
    EXPECT_TRUE(mButtons[0]->isPressed());
    EXPECT_FALSE(mButtons[1]->isPressed());
    EXPECT_FALSE(mRow->select(L"wand"));
    EXPECT_TRUE(mButtons[0]->isPressed());
    EXPECT_TRUE(mRow->select(L"[y]Decke")); // and the reverse
    EXPECT_EQ(mRow->getSelectedName(), L"Decke");
}

TEST_F(MRUButtonTest, RestoreLastSelectionPressesThePreviousButtonOnce) {
    mRow->add(L"A");
    mRow->add(L"B");
    mRow->add(L"C");
    ASSERT_TRUE(mRow->select(L"A"));
    mRow->restoreLastSelection();
    EXPECT_TRUE(mButtons[2]->isPressed());
    EXPECT_FALSE(mButtons[0]->isPressed());
    EXPECT_EQ(mRow->getSelectedName(), L"C");
    mRow->restoreLastSelection(); // a second call changes nothing
    EXPECT_TRUE(mButtons[2]->isPressed());
    EXPECT_EQ(pressedCount(), 1);
}

TEST_F(MRUButtonTest, RemovingMovesTheFollowingNamesUpAndKeepsThePressedPlace) {
    mRow->add(L"A");
    mRow->add(L"B");
    mRow->add(L"C"); // pressed: position 2
    EXPECT_FALSE(mRow->remove(L"X"));
    ASSERT_TRUE(mRow->remove(L"A"));
    EXPECT_EQ(names()[0], L"B");
    EXPECT_EQ(names()[1], L"C");
    EXPECT_TRUE(names()[2].IsEmpty());
    EXPECT_TRUE(mButtons[2]->isPressed()); // the flag stays at its place
    ASSERT_TRUE(mRow->remove(L"C"));       // a name that is not pressed
    ASSERT_TRUE(mRow->select(L"B"));
    ASSERT_TRUE(mRow->remove(L"B")); // the pressed name: position 0 is pressed
    EXPECT_TRUE(mButtons[0]->isPressed());
    EXPECT_EQ(mRow->lastPressedId(), kFirstId);

    mRow->add(L"D");
    mRow->removeAll();
    EXPECT_EQ(pressedCount(), 0);
    EXPECT_TRUE(mRow->getSelectedName().IsEmpty());
    EXPECT_EQ(mRow->lastPressedId(), 0u);
}

TEST_F(MRUButtonTest, AClickPressesANamedButtonAndTellsTheDialogAnEmptyOneDoesNothing) {
    createWindows();
    mRow->add(L"A");
    mRow->add(L"B");
    mRow->refresh();
    EXPECT_EQ(mButtons[0]->tooltipText(), L"A"); // without a style class the name itself
    kvwin::postClick(mButtons[0]->m_hWnd);
    MSG m{};
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    EXPECT_TRUE(mButtons[0]->isPressed());
    EXPECT_FALSE(mButtons[1]->isPressed());
    ASSERT_EQ(mRoot.changed.size(), 1u);
    EXPECT_EQ(mRoot.changed[0], mRow);

    kvwin::postClick(mButtons[5]->m_hWnd);
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    EXPECT_FALSE(mButtons[5]->isPressed());
    EXPECT_EQ(mRoot.changed.size(), 1u);
    EXPECT_EQ(mRow->getSelectedName(), L"A");
}

TEST_F(MRUButtonTest, PressedButtonsDrawSunkenAndReleasedOnesRaised) {
    createWindows();
    mRow->add(L"A");
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(nullptr, 40, 30);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT dis{ODT_BUTTON, kFirstId, 0, ODA_DRAWENTIRE, 0, mButtons[0]->m_hWnd, dc, RECT{0, 0, 40, 30}, 0};
    mButtons[0]->DrawItem(&dis);
    EXPECT_EQ(::GetPixel(dc, 1, 10), ::GetSysColor(COLOR_BTNSHADOW));     // sunken: shadow on the left
    EXPECT_EQ(::GetPixel(dc, 39, 10), ::GetSysColor(COLOR_BTNHIGHLIGHT)); // highlight on the right
    mButtons[0]->press(false);
    mButtons[0]->DrawItem(&dis);
    EXPECT_EQ(::GetPixel(dc, 0, 10), ::GetSysColor(COLOR_BTNHIGHLIGHT)); // raised: highlight on the left
    EXPECT_EQ(::GetPixel(dc, 38, 10), ::GetSysColor(COLOR_BTNSHADOW));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

// A plug-in's button draws a picture whose grey pixels take the button's background.
class PictureButton : public QzUiMRUButton {
public:
    using QzUiMRUButton::QzUiMRUButton;
    void drawPicture(CBitmap* bitmap) { drawTransparentBmp(2, 3, bitmap, RGB(192, 192, 192)); }
};

TEST_F(MRUButtonTest, TransparentPicturesShowTheBackgroundForTheKeyColour) {
    createWindows();
    auto* picture = new PictureButton(kFirstId + 20, QzUiMRUButton::kImage);
    ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5, 50, 36, 30, mRoot.GetSafeHwnd(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + 20)), nullptr, nullptr);
    mRow->addProperty(picture);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(::CreateCompatibleBitmap(nullptr, 3, 1)));
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap.m_hObject);
    ::SetPixel(dc, 0, 0, RGB(10, 20, 30));
    ::SetPixel(dc, 1, 0, RGB(192, 192, 192));
    ::SetPixel(dc, 2, 0, RGB(200, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    for (bool pressed : {false, true}) {
        picture->press(pressed);
        picture->drawPicture(&bitmap);
        HDC window = ::GetWindowDC(picture->m_hWnd);
        EXPECT_EQ(::GetPixel(window, 2, 3), RGB(10, 20, 30));
        EXPECT_EQ(::GetPixel(window, 3, 3), ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
        EXPECT_EQ(::GetPixel(window, 4, 3), RGB(200, 0, 0));
        ::ReleaseDC(picture->m_hWnd, window);
    }
}

} // namespace

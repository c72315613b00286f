// Caption buttons: attaching, the layout from the right end of the caption,
// hit tests, clicks, double and right clicks, presses released outside, the
// classic caption's background and a custom button's glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiCaptionBitmapButton.h"
#include "kvbase/strings.h"
#include "kvwin/modules.h"
#include "kvwin/windows.h"
#include "qelbase/QelResMgr.h"
#include "testkit/UiFixture.h"

namespace {

constexpr UINT kCustomId = 1;

// An owner window that records the notifications and system commands it gets.
class Owner : public CWnd {
public:
    struct Note {
        UINT code;
        UINT_PTR id;
        HWND from;
    };
    std::vector<Note> notes;
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* h = reinterpret_cast<const NMHDR*>(lParam);
            notes.push_back({h->code, h->idFrom, h->hwndFrom});
            return 0;
        }
        if (message == WM_SYSCOMMAND) {
            commands.push_back(wParam & 0xFFF0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CaptionButtonTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BOOL on = TRUE;
        ::SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &on, 0);
        mGradientWas = on;
    }
    void TearDown() override {
        if (mManager.isAttached()) {
            EXPECT_TRUE(mManager.detachFromWindow());
        }
        if (mOwner.m_hWnd) mOwner.DestroyWindow();
        ::SystemParametersInfoW(SPI_SETGRADIENTCAPTIONS, 0, reinterpret_cast<void*>(mGradientWas ? 1 : 0), 0);
        UiFixture::TearDown();
    }
    // Owner at (100, 100), 400 x 300, with a dialog frame (3) and the classic look.
    void createOwner(DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU, DWORD exStyle = 0) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = ::DefWindowProcW;
            wc.lpszClassName = L"KvCaptionOwner";
            ::RegisterClassW(&wc);
            registered = true;
        }
        ASSERT_TRUE(mOwner.CreateEx(exStyle, L"KvCaptionOwner", L"Raumdaten", style | WS_VISIBLE,
                                    CRect(100, 100, 500, 400), nullptr, 0));
    }
    void attachWithCustomButton() {
        createOwner();
        ASSERT_TRUE(mManager.attachToWindow(&mOwner, 0));
        ASSERT_TRUE(mManager.addButton(CRect(0, 0, 0, 0), kCustomId, 0, 0));
        paint();
    }
    void paint() { ::SendMessageW(mOwner.m_hWnd, WM_NCPAINT, 1, 0); }
    void pump() {
        MSG m{};
        while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    }
    void mouse(UINT message, POINT windowPoint) {
        kvwin::postMouseAt(message, POINT{100 + windowPoint.x, 100 + windowPoint.y});
        pump();
    }
    COLORREF pixel(int x, int y) {
        HDC dc = ::GetWindowDC(mOwner.m_hWnd);
        const COLORREF c = ::GetPixel(dc, x, y);
        ::ReleaseDC(mOwner.m_hWnd, dc);
        return c;
    }
    std::vector<UINT> codes() const {
        std::vector<UINT> c;
        for (const auto& n : mOwner.notes) c.push_back(n.code);
        return c;
    }

    // Classic layout in window coordinates: the strip starts at the frame (3); buttons are 19 x 17,
    // 2 below the strip's top, from the strip's right end with 2-pixel gaps.
    static constexpr POINT kCloseCentre{3 + 373 + 9, 3 + 2 + 8};
    static constexpr POINT kCustomCentre{3 + 352 + 9, 3 + 2 + 8};

    Owner mOwner;
    QzUiCaptionBitmapButton mManager;
    BOOL mGradientWas = TRUE;
};


TEST_F(CaptionButtonTest, AttachesOnlyToOwnersWithACaptionAndOnce) {
    createOwner(WS_POPUP);
    EXPECT_FALSE(mManager.attachToWindow(&mOwner, 0));
    EXPECT_FALSE(mManager.addButton(CRect(0, 0, 0, 0), kCustomId, 0, 0));
    mOwner.DestroyWindow();

    createOwner();
    const auto before = ::GetWindowLongPtrW(mOwner.m_hWnd, GWLP_WNDPROC);
    ASSERT_TRUE(mManager.attachToWindow(&mOwner, 0));
    EXPECT_EQ(mManager.buttonCount(), 4);
    QzUiCaptionBitmapButton second;
    EXPECT_FALSE(second.attachToWindow(&mOwner, 0));
    EXPECT_FALSE(mManager.attachToWindow(&mOwner, 0));
    ASSERT_TRUE(mManager.addButton(CRect(0, 0, 0, 0), 7, 3, 0));
    ASSERT_TRUE(mManager.addButton(CRect(0, 0, 0, 0), 8, -1, 0));
    EXPECT_EQ(mManager.buttonById(7)->kind(), QzUiCaptionBitmapButton::kStandardLook);
    EXPECT_EQ(mManager.buttonById(8)->kind(), QzUiCaptionBitmapButton::kStandardLook);
    EXPECT_EQ(mManager.buttonById(9), nullptr);
    EXPECT_FALSE(mManager.setGlyph(nullptr)); // a manager has no glyph
    ASSERT_TRUE(mManager.detachFromWindow());
    EXPECT_EQ(::GetWindowLongPtrW(mOwner.m_hWnd, GWLP_WNDPROC), before);
    EXPECT_EQ(mManager.buttonCount(), 0);
    EXPECT_EQ(mManager.buttonById(7), nullptr);
    EXPECT_FALSE(mManager.detachFromWindow());
}

TEST_F(CaptionButtonTest, HitTestAnswersCaptionOverACustomButtonAndCloseOverTheCloseBox) {
    attachWithCustomButton();
    EXPECT_EQ(mManager.buttonAt(QzUiCaptionBitmapButton::kCloseIndex)->buttonRect(), CRect(376, 5, 395, 22));
    EXPECT_EQ(mManager.buttonById(kCustomId)->buttonRect(), CRect(355, 5, 374, 22));
    auto hit = [&](POINT p) {
        return ::SendMessageW(mOwner.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(100 + p.x, 100 + p.y));
    };
    EXPECT_EQ(hit(kCustomCentre), HTCAPTION);
    EXPECT_EQ(hit(kCloseCentre), HTCLOSE);
    EXPECT_EQ(hit(POINT{200, 150}), HTCLIENT); // no button: the owner's own answer
}

TEST_F(CaptionButtonTest, LayoutWithoutSystemMenuAndWithMinimizeBoxOnly) {
    createOwner(WS_POPUP | WS_CAPTION);
    ASSERT_TRUE(mManager.attachToWindow(&mOwner, 0));
    ASSERT_TRUE(mManager.addButton(CRect(0, 0, 0, 0), kCustomId, 0, 0));
    paint();
    for (int i = 0; i < QzUiCaptionBitmapButton::kFirstCustom; ++i)
        EXPECT_TRUE(mManager.buttonAt(i)->buttonRect().IsRectEmpty());
    EXPECT_EQ(mManager.buttonById(kCustomId)->buttonRect().right, 3 + 394 - 2);
    ASSERT_TRUE(mManager.detachFromWindow());
    mOwner.DestroyWindow();

    createOwner(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    ASSERT_TRUE(mManager.attachToWindow(&mOwner, 0));
    paint();
    QzUiCaptionBitmapButton* maximize = mManager.buttonAt(QzUiCaptionBitmapButton::kMaximizeIndex);
    QzUiCaptionBitmapButton* minimize = mManager.buttonAt(QzUiCaptionBitmapButton::kMinimizeIndex);
    EXPECT_EQ(maximize->state(), QzUiCaptionBitmapButton::kDisabled);
    EXPECT_EQ(minimize->buttonRect().right, maximize->buttonRect().left); // classic: they touch
    const CRect r = maximize->buttonRect();
    mouse(WM_LBUTTONDOWN, r.CenterPoint());
    mouse(WM_LBUTTONUP, r.CenterPoint());
    EXPECT_TRUE(mOwner.commands.empty());
    EXPECT_EQ(::GetCapture(), nullptr);

    // The minimum tracking width leaves room for the icon, "W..." and the buttons.
    MINMAXINFO info{};
    ::SendMessageW(mOwner.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_GE(info.ptMinTrackSize.x, 16 + 6 + 3 + 3 * 21);
}

TEST_F(CaptionButtonTest, HelpStandsLeftOfCloseAndAMinimizedOwnerHasNoCustomButtons) {
    createOwner(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP);
    ASSERT_TRUE(mManager.attachToWindow(&mOwner, 0));
    ASSERT_TRUE(mManager.addButton(CRect(0, 0, 0, 0), kCustomId, 0, 0));
    paint();
    const CRect close = mManager.buttonAt(QzUiCaptionBitmapButton::kCloseIndex)->buttonRect();
    const CRect help = mManager.buttonAt(QzUiCaptionBitmapButton::kHelpIndex)->buttonRect();
    EXPECT_EQ(help.right + 2, close.left);
    EXPECT_TRUE(mManager.buttonAt(QzUiCaptionBitmapButton::kMaximizeIndex)->buttonRect().IsRectEmpty());
    mouse(WM_LBUTTONDOWN, help.CenterPoint());
    mouse(WM_LBUTTONUP, help.CenterPoint());
    EXPECT_EQ(mOwner.commands, (std::vector<WPARAM>{SC_CONTEXTHELP}));

    mOwner.ModifyStyle(0, WS_MINIMIZE);
    paint();
    const CRect custom = mManager.buttonById(kCustomId)->buttonRect();
    EXPECT_TRUE(custom.IsRectEmpty());
    EXPECT_EQ(::SendMessageW(mOwner.m_hWnd, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(150, 110)), 0);
}

TEST_F(CaptionButtonTest, ClicksDoubleClicksAndRightClicksReachTheOwner) {
    attachWithCustomButton();
    mouse(WM_LBUTTONDOWN, kCustomCentre);
    EXPECT_EQ(::GetCapture(), mOwner.m_hWnd);
    EXPECT_EQ(mManager.buttonById(kCustomId)->state(), QzUiCaptionBitmapButton::kPressed);
    mouse(WM_LBUTTONUP, kCustomCentre);
    mouse(WM_LBUTTONDBLCLK, kCustomCentre);
    mouse(WM_LBUTTONUP, kCustomCentre);
    EXPECT_EQ(codes(), (std::vector<UINT>{static_cast<UINT>(NM_CLICK), static_cast<UINT>(NM_DBLCLK)}));
    EXPECT_EQ(mOwner.notes[0].id, kCustomId);
    EXPECT_EQ(mOwner.notes[0].from, mManager.buttonById(kCustomId)->m_hWnd);
    EXPECT_EQ(::GetCapture(), nullptr);

    // A double click on the close box gives only the first click's command.
    mOwner.notes.clear();
    mouse(WM_LBUTTONDOWN, kCloseCentre);
    mouse(WM_LBUTTONUP, kCloseCentre);
    mouse(WM_LBUTTONDBLCLK, kCloseCentre);
    mouse(WM_LBUTTONUP, kCloseCentre);
    EXPECT_EQ(mOwner.commands, (std::vector<WPARAM>{SC_CLOSE}));
    EXPECT_TRUE(mOwner.notes.empty());

    // A right click on the close box: NM_RCLICK with control id 0.
    mouse(WM_RBUTTONDOWN, kCloseCentre);
    mouse(WM_RBUTTONUP, kCloseCentre);
    ASSERT_EQ(codes(), (std::vector<UINT>{static_cast<UINT>(NM_RCLICK)}));
    EXPECT_EQ(mOwner.notes[0].id, 0u);
}

TEST_F(CaptionButtonTest, APressReleasedOutsideSendsNothingAndFreesTheCapture) {
    attachWithCustomButton();
    QzUiCaptionBitmapButton* custom = mManager.buttonById(kCustomId);
    mouse(WM_LBUTTONDOWN, kCustomCentre);
    mouse(WM_MOUSEMOVE, POINT{200, 150});
    EXPECT_EQ(custom->state(), QzUiCaptionBitmapButton::kNormal);
    mouse(WM_MOUSEMOVE, kCustomCentre);
    EXPECT_EQ(custom->state(), QzUiCaptionBitmapButton::kPressed);
    mouse(WM_LBUTTONUP, POINT{200, 150});
    EXPECT_TRUE(mOwner.notes.empty());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(mManager.pressedIndex(), -1);
    EXPECT_EQ(custom->state(), QzUiCaptionBitmapButton::kNormal);

    // Hot while the mouse is over it, normal again when the mouse leaves the caption.
    mouse(WM_MOUSEMOVE, kCustomCentre);
    EXPECT_EQ(custom->state(), QzUiCaptionBitmapButton::kHot);
    EXPECT_EQ(mManager.hotIndex(), QzUiCaptionBitmapButton::kFirstCustom);
    mouse(WM_MOUSEMOVE, POINT{200, 150});
    EXPECT_EQ(custom->state(), QzUiCaptionBitmapButton::kNormal);
    EXPECT_EQ(mManager.hotIndex(), -1);
}

TEST_F(CaptionButtonTest, ClassicStripIsOneColourWithoutGradientAndEndsInColourTwoWithIt) {
    attachWithCustomButton();
    ::SystemParametersInfoW(SPI_SETGRADIENTCAPTIONS, 0, nullptr, 0);
    paint();
    const COLORREF one = ::GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_EQ(pixel(10, 13), one);
    EXPECT_EQ(pixel(200, 4), one);
    EXPECT_EQ(pixel(3 + 372, 13), one); // the gap between the custom button and the close box

    ::SystemParametersInfoW(SPI_SETGRADIENTCAPTIONS, 0, reinterpret_cast<void*>(1), 0);
    paint();
    const COLORREF two = ::GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    EXPECT_EQ(pixel(3, 13), one);       // the gradient starts at the strip's left end
    EXPECT_EQ(pixel(3 + 372, 13), two); // within the last `extent` columns, between buttons
    EXPECT_EQ(pixel(3 + 393, 3), two);  // right of the close box
    EXPECT_NE(pixel(3 + 100, 13), two);

    // Inactive: the inactive caption colours.
    ::SendMessageW(mOwner.m_hWnd, WM_ACTIVATE, 0, 0);
    paint();
    EXPECT_EQ(pixel(3 + 372, 13), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
}

TEST_F(CaptionButtonTest, TheTitleStaysLeftOfTheButtonsAndAlignsRightWithTheRightStyle) {
    // The columns of the strip left of the buttons where the title's pixels (caption text colour) are.
    auto textColumns = [&](int& first, int& last) {
        first = 1000;
        last = -1;
        const COLORREF text = ::GetSysColor(COLOR_CAPTIONTEXT);
        for (int x = 3; x < 3 + 352; ++x)
            for (int y = 4; y < 24; ++y)
                if (pixel(x, y) == text) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
    };
    attachWithCustomButton();
    int first = 0, last = 0;
    textColumns(first, last);
    EXPECT_GE(first, 3 + 4 + 16); // after the room of the icon
    EXPECT_LT(last, 200);
    mOwner.SetWindowText(CString(L"Raumdaten eines sehr langen Dialogtitels, der nicht in die Titelleiste passt"));
    paint();
    textColumns(first, last);
    EXPECT_LT(last, 3 + 352 - 2); // ends before the custom button (with "...")
    EXPECT_GT(last, 300);
    mOwner.SetWindowText(CString(L"Raumdaten"));
    mOwner.ModifyStyleEx(0, WS_EX_RIGHT);
    paint();
    textColumns(first, last);
    EXPECT_GT(first, 200);
    EXPECT_LT(last, 3 + 352 - 2);
}

TEST_F(CaptionButtonTest, ACustomButtonDrawsItsGlyphInTheButtonTextColour) {
    attachWithCustomButton();
    QzUiCaptionBitmapButton* custom = mManager.buttonById(kCustomId);
    // A 5 x 5 glyph: a black square with a white centre.
    HBITMAP glyph = ::CreateCompatibleBitmap(nullptr, 5, 5);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, glyph);
    RECT all{0, 0, 5, 5}, centre{2, 2, 3, 3};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::FillRect(dc, &centre, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ASSERT_TRUE(custom->setGlyph(glyph));
    ::DeleteObject(glyph);
    EXPECT_TRUE(custom->hasGlyph());
    EXPECT_TRUE(custom->setToolTipText(L"Aufrollen"));
    paint();
    // Button (355, 5)-(374, 22): the glyph's top-left at (355 + 7, 5 + 6).
    EXPECT_EQ(pixel(362, 11), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(pixel(364, 13), ::GetSysColor(COLOR_BTNFACE)); // the white centre shows the face
    EXPECT_FALSE(custom->hasFrameStrip());                   // no visual style: the system look
    EXPECT_EQ(mManager.toolTip().GetToolCount(), 1);
    ASSERT_TRUE(custom->setGlyph(nullptr));
    EXPECT_FALSE(custom->hasGlyph());
}

// The framework's own caption and collapse pictures load from its resource module.
TEST(CaptionBitmaps, TheFrameworkBitmapsLoadWithMappedColours) {
    QelResMgr::flush();
    QelRmResourceSwitch scope(L"ZevaBaseUi");
    for (const wchar_t* name : {L"BMP_ROLLUP", L"BMP_ROLLDOWN", L"BMP_EXPAND", L"BMP_COLLAPSE"}) {
        auto bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
        ASSERT_NE(bitmap, nullptr) << kv::toUtf8(name);
        BITMAP info{};
        ::GetObjectW(bitmap, sizeof info, &info);
        EXPECT_GT(info.bmWidth, 4);
        ::DeleteObject(bitmap);
    }
}

// ---------------------------------------------------------------- with a visual style


struct Drawn {
    int part, state;
};
std::vector<Drawn> gDrawn;
bool gEmptyGlyphFrame = false;

using uitest::proc;
bool gStyleActive = true;
BOOL styleActive() { return gStyleActive ? TRUE : FALSE; }
HTHEME styleOpen(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(static_cast<uintptr_t>(0x900)); }
HRESULT styleClose(HTHEME) { return 0; }
HRESULT styleName(LPWSTR file, int size, LPWSTR, int, LPWSTR, int) {
    std::wcsncpy(file, L"KvCaptionStyle.msstyles", static_cast<size_t>(size));
    return 0;
}
HRESULT styleDraw(HTHEME, HDC dc, int part, int state, const RECT* r, const RECT*) {
    gDrawn.push_back({part, state});
    HBRUSH b = ::CreateSolidBrush(RGB(part * 10, state * 10, 200));
    ::FillRect(dc, r, b);
    ::DeleteObject(b);
    return 0;
}
HRESULT styleEnum(HTHEME, int, int, int property, int* value) {
    *value = property == 4011 || property == 4012 ? 1 : 0; // horizontal strip, image glyph; image background
    return 0;
}
HRESULT styleInt(HTHEME, int part, int, int, int* value) {
    *value = part == 16 ? 4 : 8;
    return 0;
}
HRESULT styleFile(HTHEME, int, int, int property, LPWSTR buffer, int size) {
    const wchar_t* name = property == 3001 ? L"Strip.bmp" : gEmptyGlyphFrame ? L"Empty.bmp" : L"Glyphs.bmp";
    std::wcsncpy(buffer, name, static_cast<size_t>(size));
    return 0;
}
HRESULT styleMargins(HTHEME, HDC, int, int, int, const RECT*, MARGINS* m) {
    *m = MARGINS{2, 2, 2, 2};
    return 0;
}
HRESULT styleColour(HTHEME, int, int, int property, COLORREF* colour) {
    if (property == 3820) *colour = RGB(255, 0, 255);
    return 0;
}
HRESULT stylePosition(HTHEME, int, int, int, POINT* p) {
    *p = POINT{0, 0};
    return 0;
}
BOOL stylePartial(HTHEME, int, int) { return FALSE; }

// A strip of eight 8 x 8 frames, frame k in RGB(10 + 20k, 100, 100); glyph images of eight 4 x 4 frames on
// magenta, frame k mostly RGB(0, 0, 5 + 10k) with one pixel of another colour.
void writeStyle(const std::string& folder) {
    auto save = [&](const kvwin::Image& image, const char* name) {
        ASSERT_EQ(kvwin::saveBmp(image, folder + "/" + name), kvwin::ImageStatus::Ok);
    };
    auto pixel = [](COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    kvwin::Image strip;
    strip.width = 64;
    strip.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) strip.pixels.push_back(pixel(RGB(10 + 20 * (x / 8), 100, 100)));
    save(strip, "strip.bmp");
    kvwin::Image glyphs, empty;
    glyphs.width = empty.width = 32;
    glyphs.height = empty.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x) {
            const int k = x / 4, i = x % 4;
            COLORREF c = RGB(255, 0, 255);
            if (y >= 1 && y <= 2 && i >= 1) c = (y == 1 && i == 1) ? RGB(1, 1, 1) : RGB(0, 0, 5 + 10 * k);
            glyphs.pixels.push_back(pixel(c));
            empty.pixels.push_back(pixel(k == 3 ? RGB(255, 0, 255) : c));
        }
    save(glyphs, "glyphs.bmp");
    save(empty, "empty.bmp");
}

class ThemedCaptionTest : public CaptionButtonTest {
protected:
    void SetUp() override {
        CaptionButtonTest::SetUp();
        writeStyle(tempDir());
        // The style's pictures lie beside its resource file.
        const std::wstring folder = kv::fromUtf8(tempDir());
        kvwin::setResourceFinder(
            [folder](const std::wstring& module, const std::wstring& section, kvwin::ResourceSection& out) {
                if (module != L"KvCaptionStyle" || section.rfind(L"bitmap ", 0) != 0) return false;
                const std::wstring name = section.substr(7);
                const std::wstring file = name == L"Strip_bmp"    ? L"strip.bmp"
                                          : name == L"Glyphs_bmp" ? L"glyphs.bmp"
                                                                  : L"empty.bmp";
                out.file = folder + L"/KvCaptionStyle.kvr";
                out.lines = {L"file = " + file};
                return true;
            });
        kvwin::registerPseudoModule(L"KvCaptionStyle.msstyles");
        kvwin::registerPseudoModule(L"UxTheme.dll", {{"IsThemeActive", proc(&styleActive)},
                                                     {"OpenThemeData", proc(&styleOpen)},
                                                     {"CloseThemeData", proc(&styleClose)},
                                                     {"GetCurrentThemeName", proc(&styleName)},
                                                     {"DrawThemeBackground", proc(&styleDraw)},
                                                     {"GetThemeEnumValue", proc(&styleEnum)},
                                                     {"GetThemeInt", proc(&styleInt)},
                                                     {"GetThemeFilename", proc(&styleFile)},
                                                     {"GetThemeMargins", proc(&styleMargins)},
                                                     {"GetThemeColor", proc(&styleColour)},
                                                     {"GetThemePosition", proc(&stylePosition)},
                                                     {"IsThemeBackgroundPartiallyTransparent", proc(&stylePartial)}});
        gDrawn.clear();
        gEmptyGlyphFrame = false;
        gStyleActive = true;
    }
    void TearDown() override {
        gStyleActive = false; // later tests in this process see no visual style
        CaptionButtonTest::TearDown();
    }
    bool drawn(int part, int state) const {
        for (const Drawn& d : gDrawn)
            if (d.part == part && d.state == state) return true;
        return false;
    }
};


TEST_F(ThemedCaptionTest, ButtonsTakeTheStylesFramesAndGlyphColoursAndFollowTheActivation) {
    createOwner();
    QzUiCaptionBitmapButton manager; // made after the style library is there
    ASSERT_TRUE(manager.attachToWindow(&mOwner, 0));
    ASSERT_TRUE(manager.addButton(CRect(0, 0, 0, 0), kCustomId, 0, 0));
    QzUiCaptionBitmapButton* custom = manager.buttonById(kCustomId);
    ASSERT_TRUE(custom->hasFrameStrip());
    for (int k = 0; k < 8; ++k) EXPECT_EQ(custom->glyphColor(k), RGB(0, 0, 5 + 10 * k)) << k;
    paint();
    // Themed layout: buttons 17 wide from the window's right edge less the frame.
    EXPECT_EQ(custom->buttonRect(), CRect(359, 5, 376, 22));
    EXPECT_TRUE(drawn(7, 1) && drawn(8, 1) && drawn(9, 1)); // frame left, right, bottom, active
    EXPECT_TRUE(drawn(1, 1));                               // caption
    EXPECT_TRUE(drawn(18, 1));                              // close button
    EXPECT_EQ(pixel(367, 13), RGB(10, 100, 100));           // strip frame 0: active, normal
    ::SendMessageW(mOwner.m_hWnd, WM_ACTIVATE, 0, 0);
    gDrawn.clear();
    paint();
    EXPECT_TRUE(drawn(7, 2) && drawn(1, 2));
    EXPECT_TRUE(drawn(18, 5));                    // an inactive system button: state + 4
    EXPECT_EQ(pixel(367, 13), RGB(90, 100, 100)); // strip frame 4: inactive, normal
    ASSERT_TRUE(manager.detachFromWindow());
}

TEST_F(ThemedCaptionTest, AGlyphFrameWithoutGlyphPixelsFallsBackToTheSystemLook) {
    gEmptyGlyphFrame = true;
    createOwner();
    QzUiCaptionBitmapButton manager;
    ASSERT_TRUE(manager.attachToWindow(&mOwner, 0));
    ASSERT_TRUE(manager.addButton(CRect(0, 0, 0, 0), kCustomId, 0, 0));
    EXPECT_FALSE(manager.buttonById(kCustomId)->hasFrameStrip());
    ASSERT_TRUE(manager.detachFromWindow());
}

TEST_F(ThemedCaptionTest, NarrowButtonsGetNoBackgroundOrOnlyTheSidePieces) {
    createOwner();
    QzUiCaptionBitmapButton manager;
    ASSERT_TRUE(manager.attachToWindow(&mOwner, 0));
    ASSERT_TRUE(manager.addButton(CRect(0, 0, 3, 10), kCustomId, 0, 1));     // 3 < 2 + 2: no background
    ASSERT_TRUE(manager.addButton(CRect(0, 0, 6, 10), kCustomId + 1, 0, 1)); // 6 < 2 (2 + 2): the sides only
    paint();
    const CRect narrow = manager.buttonById(kCustomId)->buttonRect();
    const CRect side = manager.buttonById(kCustomId + 1)->buttonRect();
    EXPECT_EQ(narrow.Width(), 3);
    EXPECT_EQ(side.Width(), 6);
    EXPECT_NE(pixel(narrow.left + 1, narrow.top + 8), RGB(10, 100, 100));
    for (int x = side.left; x < side.right; ++x) EXPECT_EQ(pixel(x, side.top + 8), RGB(10, 100, 100)) << x;
    ASSERT_TRUE(manager.detachFromWindow());
}

} // namespace

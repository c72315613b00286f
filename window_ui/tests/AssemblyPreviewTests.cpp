// The component picture of the parametric assembly dialogs: stretched to the
// window, white shown as the button face, unknown kinds as "nothing".
#include <gtest/gtest.h>

#include "ZevaWindowUi/JnUiParamWDAPreviewWnd.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/gdi.h"
#include "kvwin/user.h"
#include "testkit/HostFixture.h"

namespace {

class AssemblyPreviewTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
    }
    // The window's drawing of `kind` into a memory bitmap of its size; the pixel at (x, y).
    struct Drawn {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
        ~Drawn() {
            SelectObject(dc, previous);
            DeleteObject(bitmap);
            DeleteDC(dc);
        }
        COLORREF at(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
    };
    static void draw(JnUiParamWDAPreviewWnd& preview, int kind, Drawn& out) {
        preview.setKind(kind);
        RECT client;
        ::GetClientRect(preview.GetSafeHwnd(), &client);
        HDC screen = GetDC(nullptr);
        out.dc = CreateCompatibleDC(screen);
        out.bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        out.previous = SelectObject(out.dc, out.bitmap);
        EXPECT_TRUE(preview.drawPicture(out.dc, client));
    }
};

TEST_F(AssemblyPreviewTest, ThePictureFillsTheWindowOverTheButtonFace) {
    JnUiParamWDAPreviewWnd preview;
    const RECT twice = {0, 0, 64, 96}; // the pictures are 32 x 48
    ASSERT_TRUE(preview.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER,
                                 twice, kvedGetKorvFrame(), 7001));
    RECT client;
    ::GetClientRect(preview.GetSafeHwnd(), &client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    EXPECT_EQ(face, RGB(240, 240, 240));

    Drawn window;
    draw(preview, 2, window);
    EXPECT_EQ(window.at(0, 0), face) << "white shows the button face";
    // The window picture's glass (x 4..27, y 10..37 of the picture), stretched.
    const double sx = client.right / 32.0, sy = client.bottom / 48.0;
    EXPECT_EQ(window.at(static_cast<int>(8 * sx), static_cast<int>(20 * sy)), RGB(120, 180, 230));
    EXPECT_EQ(window.at(static_cast<int>(2.5 * sx), static_cast<int>(20 * sy)), RGB(90, 60, 30)) << "the frame";
    EXPECT_EQ(window.at(client.right - 1, client.bottom - 1), face);

    Drawn door, nothing, unknown;
    draw(preview, 1, door);
    draw(preview, 0, nothing);
    draw(preview, 7, unknown);
    EXPECT_EQ(door.at(static_cast<int>(10 * sx), static_cast<int>(20 * sy)), RGB(200, 160, 110)) << "the door leaf";
    for (int y = 0; y < client.bottom; y += 5)
        for (int x = 0; x < client.right; x += 5) ASSERT_EQ(unknown.at(x, y), nothing.at(x, y)) << x << "," << y;
    EXPECT_EQ(preview.kind(), 7);
}

} // namespace

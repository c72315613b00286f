// Bitmaps of device contexts and windows: the memory block, the file layout,
// pixels read back, failed writes, and the clipboard copy of a window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "mfcx/CWnd.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"
#include "testkit/Canvas.h"
#include "testkit/TempDir.h"

namespace {

using testkit::Canvas;

std::vector<unsigned char> readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
uint32_t u32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<unsigned char>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

HWND popup(int w, int h) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = [](HWND hw, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(hw, m, wp, lp); };
        wc.lpszClassName = L"QzPicturesTest";
        RegisterClassExW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"QzPicturesTest", L"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr,
                           nullptr);
}

} // namespace

TEST(QzDbPictures, AContextWrittenAsBitmapFileReadsBackPixelForPixel) {
    testkit::TempDir dir("pictures");
    struct Case {
        int w, h;
    } cases[] = {{4, 3}, {128, 128}};
    for (const Case& k : cases) {
        Canvas c(k.w, k.h);
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) c.dc.SetPixel(x, y, RGB(x * 7 % 256, y * 11 % 256, (x + y) % 256));
        const std::string name = "dc" + std::to_string(k.w) + ".bmp";
        ASSERT_TRUE(QzDbUtils::writeDCToDIB(dir.file(name).c_str(), &c.dc, CRect(0, 0, k.w, k.h)));
        const std::vector<unsigned char> f = readAll(dir.native(name));
        const size_t block = 44 + static_cast<size_t>(k.w) * k.h * 4;
        ASSERT_EQ(f.size(), block + 14) << "file = block + 14";
        EXPECT_EQ(u16(f, 0), 0x4D42);
        EXPECT_EQ(u32(f, 2), f.size());
        EXPECT_EQ(u32(f, 10), 58u) << "one colour-table entry before the pixels";
        EXPECT_EQ(u32(f, 14), 40u);
        EXPECT_EQ(static_cast<int>(u32(f, 18)), k.w);
        EXPECT_EQ(static_cast<int>(u32(f, 22)), k.h) << "positive: bottom-up";
        EXPECT_EQ(u16(f, 28), 32);
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                const size_t at = 58 + (static_cast<size_t>(k.h - 1 - y) * k.w + x) * 4;
                ASSERT_EQ(RGB(f[at + 2], f[at + 1], f[at]), c.dc.GetPixel(x, y)) << x << "," << y;
            }
    }
}

TEST(QzDbPictures, BlocksRefuseBitFieldsAndFormatsThePixelsCannotHave) {
    Canvas c(5, 5);
    c.dc.SelectObject(c.old);
    CPalette none;
    EXPECT_EQ(QzDbUtils::DDBToDIB(c.bitmap, BI_BITFIELDS, &none), nullptr);
    EXPECT_EQ(QzDbUtils::DDBToDIB(c.bitmap, 1, nullptr), nullptr) << "run-length compression";
    HGLOBAL dib = QzDbUtils::DDBToDIB(c.bitmap, BI_RGB, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(GlobalSize(dib), 44u + 100u);
    GlobalFree(dib);
    EXPECT_FALSE(QzDbUtils::writeDIB(L"C:\\never.bmp", nullptr));
    c.old = c.dc.SelectObject(&c.bitmap);
}

TEST(QzDbPictures, AFailedWriteLeavesNoPartialFileAndTheOldOneIntact) {
    testkit::TempDir dir("pictures");
    Canvas c(8, 8);
    // A folder that does not exist: false, nothing written.
    EXPECT_FALSE(QzDbUtils::writeDCToDIB(dir.file("missing\\x.bmp").c_str(), &c.dc, CRect(0, 0, 8, 8)));
    EXPECT_EQ(GetFileAttributesW(dir.file("missing").c_str()), INVALID_FILE_ATTRIBUTES);

    std::ofstream(dir.native("old.bmp")) << "old";
    mfcx::failNthFileWrite(2); // the header goes out, the block fails
    EXPECT_FALSE(QzDbUtils::writeDCToDIB(dir.file("old.bmp").c_str(), &c.dc, CRect(0, 0, 8, 8)));
    mfcx::failNthFileWrite(0);
    std::ifstream back(dir.native("old.bmp"));
    std::string text((std::istreambuf_iterator<char>(back)), {});
    EXPECT_EQ(text, "old");
    EXPECT_EQ(GetFileAttributesW(dir.file("old.bmp.part").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(QzDbPictures, WindowsAsFilesAndOnTheClipboard) {
    testkit::TempDir dir("pictures");
    HWND hwnd = popup(200, 100);
    ASSERT_TRUE(hwnd);
    CWnd wnd;
    wnd.Attach(hwnd);
    ASSERT_TRUE(QzDbUtils::writeWindowToDIB(dir.file("window.bmp").c_str(), &wnd));
    const std::vector<unsigned char> f = readAll(dir.native("window.bmp"));
    ASSERT_GE(f.size(), 58u);
    EXPECT_EQ(u32(f, 18), 200u);
    EXPECT_EQ(u32(f, 22), 100u);

    QzDbUtils::copyWndToClipboard(&wnd);
    ASSERT_TRUE(OpenClipboard(nullptr));
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(static_cast<HGDIOBJ>(GetClipboardData(CF_BITMAP)), sizeof bm, &bm),
              static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 198);
    EXPECT_EQ(bm.bmHeight, 98);
    EmptyClipboard();
    // Held open by somebody else: nothing is placed on it.
    QzDbUtils::copyWndToClipboard(&wnd);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    CloseClipboard();
    wnd.Detach();
    DestroyWindow(hwnd);
}

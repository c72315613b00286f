// Windows metafiles made from recorded drawing calls: the header, the records
// a picture of a room needs, the end record, and a check by an independent
// reader (wmf2svg from libwmf) when it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "UiTestSupport.h"
#include "kvbase/WinPath.h"
#include "testkit/TempDir.h"

namespace {

uint16_t wordAt(const std::vector<BYTE>& b, size_t i) { return static_cast<uint16_t>(b[2 * i] | (b[2 * i + 1] << 8)); }

// The function numbers of the records, in file order.
std::vector<uint16_t> recordFunctions(const std::vector<BYTE>& b) {
    std::vector<uint16_t> functions;
    size_t w = 9;
    while (2 * (w + 3) <= b.size()) {
        const uint32_t size = wordAt(b, w) | (static_cast<uint32_t>(wordAt(b, w + 1)) << 16);
        functions.push_back(wordAt(b, w + 2));
        if (size < 3) break;
        w += size;
    }
    return functions;
}

std::vector<BYTE> roomPicture(RECT frame, int extraCoordinate = 0) {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    Rectangle(dc, 0, 0, 128, 128);
    POINT outline[] = {{10, 40}, {118, 40}, {118, 88}, {10, 88}, {10, 40 + extraCoordinate}};
    Polyline(dc, outline, 5);
    POINT rings[] = {{20, 50}, {60, 50}, {60, 80}, {30, 60}, {40, 60}, {40, 70}};
    int counts[] = {3, 3};
    PolyPolygon(dc, rings, counts, 2);
    HFONT font = CreateFontW(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 20, 20, L"R1.01", 5);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bytes;
    const UINT size = GetWinMetaFileBits(mf, 0, nullptr, MM_ANISOTROPIC, GetDC(nullptr));
    if (size > 0) {
        bytes.resize(size);
        EXPECT_EQ(GetWinMetaFileBits(mf, size, bytes.data(), MM_ANISOTROPIC, nullptr), size);
        EXPECT_EQ(GetWinMetaFileBits(mf, size - 2, bytes.data(), MM_ANISOTROPIC, nullptr), 0u) << "too small";
    }
    DeleteEnhMetaFile(mf);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
    return bytes;
}

TEST(WinMetafileTest, HeaderRecordsAndEndRecord) {
    std::vector<BYTE> b = roomPicture(RECT{0, 0, 128, 128});
    ASSERT_GE(b.size(), 18u + 6u);
    EXPECT_EQ(wordAt(b, 0), 1);
    EXPECT_EQ(wordAt(b, 1), 9);
    EXPECT_EQ(wordAt(b, 2), 0x0300);
    EXPECT_EQ((wordAt(b, 3) | (static_cast<size_t>(wordAt(b, 4)) << 16)) * 2, b.size()) << "size in words";
    EXPECT_EQ(wordAt(b, 5), 3) << "one pen, one brush, one font at a time";
    const size_t n = b.size() / 2;
    EXPECT_EQ(wordAt(b, n - 3), 3);
    EXPECT_EQ(wordAt(b, n - 2), 0);
    EXPECT_EQ(wordAt(b, n - 1), 0) << "end record";
    const std::vector<uint16_t> expected{0x0103, 0x020B, 0x020C, 0x02FA, 0x012D, 0x02FC, 0x012D, 0x041B,
                                         0x0325, 0x0538, 0x02FB, 0x012D, 0x0209, 0x0102, 0x0521, 0x0000};
    EXPECT_EQ(recordFunctions(b), expected);
    // The window extent is the frame.
    EXPECT_EQ(wordAt(b, 9 + 4 + 3), 0);
    EXPECT_EQ(wordAt(b, 9 + 4 + 5 + 3), 128);
    EXPECT_EQ(wordAt(b, 9 + 4 + 5 + 4), 128);
}

TEST(WinMetafileTest, OutOfRangeCoordinateOrUnknownHandleFails) {
    EXPECT_TRUE(roomPicture(RECT{0, 0, 128, 128}, 70000).empty());
    EXPECT_EQ(GetWinMetaFileBits(nullptr, 0, nullptr, MM_ANISOTROPIC, nullptr), 0u);
}

TEST(WinMetafileTest, AnIndependentReaderConvertsIt) {
    if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0) GTEST_SKIP() << "wmf2svg (libwmf-bin) missing";
    std::vector<BYTE> b = roomPicture(RECT{0, 0, 128, 128});
    testkit::TempDir dir("kvwin-wmf");
    const std::string wmf = kv::WinPath::toNative(dir.file("room.wmf"));
    const std::string svg = kv::WinPath::toNative(dir.file("room.svg"));
    {
        std::ofstream out(wmf, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    ASSERT_EQ(std::system(("wmf2svg -o '" + svg + "' '" + wmf + "' >/dev/null 2>&1").c_str()), 0);
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("R1.01"), std::string::npos);
}

} // namespace

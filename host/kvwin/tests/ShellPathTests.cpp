// The shell's path compaction: a path that fits stays; otherwise the folders before the file
// name give way to "...", then the file name is cut, each to the widest text that fits.
#include <gtest/gtest.h>

#include <string>

#include "kvwin/gdi.h"
#include "kvwin/shellpath.h"
#include "kvwin/user.h"

namespace {

int widthOf(HDC dc, const std::wstring& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size));
    return size.cx;
}

std::wstring compact(HDC dc, const std::wstring& path, int width) {
    std::wstring buffer = path;
    EXPECT_TRUE(PathCompactPathW(dc, buffer.data(), static_cast<UINT>(width)));
    return buffer.c_str();
}

TEST(ShellPath, APathIsShortenedWithAnEllipsisToTheWidestTextThatFits) {
    HDC dc = GetDC(nullptr);
    const std::wstring path = L"C:\\Projekte\\Haus 12\\Zeichnungen\\Detail 01.dwt";
    // Each budget is the width of the text it must give; one pixel less gives the next shorter.
    const struct {
        std::wstring fits;
    } cases[] = {{path},
                 {L"C:\\Projekte\\...\\Detail 01.dwt"},
                 {L"C:\\...\\Detail 01.dwt"},
                 {L"...\\Detail 01.dwt"},
                 {L"Deta..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fits.begin(), c.fits.end()));
        EXPECT_EQ(compact(dc, path, widthOf(dc, c.fits)), c.fits);
        const std::wstring less = compact(dc, path, widthOf(dc, c.fits) - 1);
        EXPECT_LT(widthOf(dc, less), widthOf(dc, c.fits));
        EXPECT_NE(less, c.fits);
    }
    EXPECT_EQ(compact(dc, path, 0), L"") << "not even the ellipsis fits";
    EXPECT_EQ(compact(dc, L"Detail 01.dwt", widthOf(dc, L"Detail 01.dwt")), L"Detail 01.dwt");
    EXPECT_EQ(compact(dc, L"Detail 01.dwt", widthOf(dc, L"Det...")), L"Det...") << "a name without folders";
    EXPECT_FALSE(PathCompactPathW(dc, nullptr, 100));
    ReleaseDC(nullptr, dc);
}

} // namespace

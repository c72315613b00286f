// Font families reported by EnumFontFamiliesExW: a fixed list the host can be
// given another one of, so that a test can show a system with many or no
// TrueType faces.
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <string>
#include <vector>

#include "kvwin/gdi.h"
#include "kvwin/headless.h"

namespace {

std::mutex& familiesMutex() {
    static std::mutex m;
    return m;
}

std::vector<kvwin::FontFamily>& currentFamilies() {
    static std::vector<kvwin::FontFamily> families = kvwin::defaultFontFamilies();
    return families;
}

bool sameFace(const std::wstring& a, const wchar_t* b) {
    size_t n = std::wcslen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

} // namespace

namespace kvwin {

const std::vector<FontFamily>& defaultFontFamilies() {
    // In the order the host reports them: system raster and vector fonts first,
    // then the TrueType faces.
    static const std::vector<FontFamily> families = {
        {L"System", RASTER_FONTTYPE, ANSI_CHARSET},
        {L"Terminal", RASTER_FONTTYPE, OEM_CHARSET},
        {L"Fixedsys", RASTER_FONTTYPE, ANSI_CHARSET},
        {L"Modern", 0, OEM_CHARSET},
        {L"Roman", 0, OEM_CHARSET},
        {L"Script", 0, OEM_CHARSET},
        {L"Arial", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {L"Courier New", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {L"Times New Roman", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {L"Symbol", TRUETYPE_FONTTYPE, SYMBOL_CHARSET},
        {L"Verdana", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {L"Calibri", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {L"Tahoma", TRUETYPE_FONTTYPE, ANSI_CHARSET},
    };
    return families;
}

void setFontFamilies(std::vector<FontFamily> families) {
    std::lock_guard<std::mutex> g(familiesMutex());
    currentFamilies() = std::move(families);
}

void resetFontFamilies() { setFontFamilies(defaultFontFamilies()); }

std::vector<FontFamily> fontFamilies() {
    std::lock_guard<std::mutex> g(familiesMutex());
    return currentFamilies();
}

} // namespace kvwin

int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM lParam, DWORD) {
    if (!dc || !font || !proc) return 0;
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc, &tm)) return 0;
    // A copy: the callback may change the list (a nested enumeration or a test).
    const std::vector<kvwin::FontFamily> families = kvwin::fontFamilies();
    int answer = 1;
    for (const kvwin::FontFamily& f : families) {
        if (font->lfFaceName[0] != 0 && !sameFace(f.name, font->lfFaceName)) continue;
        if (font->lfCharSet != DEFAULT_CHARSET && font->lfCharSet != f.charSet) continue;
        ENUMLOGFONTEXW elf{};
        elf.elfLogFont.lfHeight = tm.tmHeight;
        elf.elfLogFont.lfWidth = tm.tmAveCharWidth;
        elf.elfLogFont.lfWeight = FW_NORMAL;
        elf.elfLogFont.lfCharSet = f.charSet;
        elf.elfLogFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        std::wcsncpy(elf.elfLogFont.lfFaceName, f.name.c_str(), LF_FACESIZE - 1);
        std::wcsncpy(elf.elfFullName, f.name.c_str(), LF_FULLFACESIZE - 1);
        std::wcsncpy(elf.elfStyle, L"Regular", LF_FACESIZE - 1);
        std::wcsncpy(elf.elfScript,
                     f.charSet == SYMBOL_CHARSET ? L"Symbol"
                     : f.charSet == OEM_CHARSET  ? L"OEM/DOS"
                                                 : L"Western",
                     LF_FACESIZE - 1);
        NEWTEXTMETRICEXW ntm{};
        NEWTEXTMETRICW& n = ntm.ntmTm;
        n.tmHeight = tm.tmHeight;
        n.tmAscent = tm.tmAscent;
        n.tmDescent = tm.tmDescent;
        n.tmAveCharWidth = tm.tmAveCharWidth;
        n.tmMaxCharWidth = tm.tmMaxCharWidth;
        n.tmWeight = FW_NORMAL;
        n.tmDigitizedAspectX = tm.tmDigitizedAspectX;
        n.tmDigitizedAspectY = tm.tmDigitizedAspectY;
        n.tmFirstChar = tm.tmFirstChar;
        n.tmLastChar = tm.tmLastChar;
        n.tmDefaultChar = tm.tmDefaultChar;
        n.tmBreakChar = tm.tmBreakChar;
        n.tmCharSet = f.charSet;
        n.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
        n.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
        n.ntmSizeEM = 2048;
        answer = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&ntm), f.type, lParam);
        if (answer == 0) break;
    }
    return answer;
}

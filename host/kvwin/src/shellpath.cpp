// The shell's path compaction (shellpath.h).
#include "kvwin/shellpath.h"

#include <string>
#include <vector>

#include "kvwin/gdi.h"
#include "kvwin/user.h"

namespace {

int widthOf(HDC dc, const std::wstring& text) {
    SIZE size{};
    (void)GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::wstring compacted(HDC dc, const std::wstring& path, int width) {
    if (widthOf(dc, path) <= width) return path;
    const std::wstring dots = L"...";
    const size_t slash = path.find_last_of(L"\\/");
    // The file name with its separator ("\Detail 01.dwt"); a path without folders has none.
    const std::wstring file = slash == std::wstring::npos ? path : path.substr(slash);
    if (slash != std::wstring::npos)
        for (size_t keep = slash; keep-- > 0;) {
            const std::wstring candidate = path.substr(0, keep + 1) + dots + file;
            if (widthOf(dc, candidate) <= width) return candidate;
        }
    if (widthOf(dc, dots + file) <= width) return dots + file;
    // The file name alone is too wide: cut at its end.
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    for (size_t keep = name.size(); keep-- > 0;) {
        const std::wstring candidate = name.substr(0, keep) + dots;
        if (widthOf(dc, candidate) <= width) return candidate;
    }
    return std::wstring();
}

} // namespace

BOOL PathCompactPathW(HDC dc, LPWSTR path, UINT width) {
    if (path == nullptr) return FALSE;
    const std::wstring shorter = compacted(dc, path, static_cast<int>(width));
    // Never longer than the path: the buffer holds it.
    shorter.copy(path, shorter.size());
    path[shorter.size()] = L'\0';
    return TRUE;
}

BOOL PathSetDlgItemPathW(HWND dialog, int id, LPCWSTR path) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr || path == nullptr) return FALSE;
    RECT client{};
    (void)GetClientRect(item, &client);
    HDC dc = GetDC(item);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0));
    HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
    std::vector<wchar_t> text(path, path + std::wstring(path).size() + 1);
    (void)PathCompactPathW(dc, text.data(),
                           static_cast<UINT>(client.right - client.left > 0 ? client.right - client.left : 0));
    if (before != nullptr) (void)SelectObject(dc, before);
    (void)ReleaseDC(item, dc);
    return SetWindowTextW(item, text.data());
}

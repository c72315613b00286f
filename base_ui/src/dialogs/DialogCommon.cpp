// The placement text, help and showing of the framework's dialogs and sheets.
#include "dialogs/DialogCommon.h"

#include <algorithm>
#include <cwchar>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/dialogs.h"
#include "kvwin/placement.h"
#include "mfcx/gdi.h"

namespace zeva::ui::detail {

namespace {
constexpr const wchar_t* kPlacementFormat = L"%d,%d,%d,%d,%d,%d,%d";
} // namespace

bool parsePlacement(const CString& text, StoredPlacement& placement) {
    int f[7] = {};
    if (std::swscanf(text.GetString(), kPlacementFormat, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]) != 7)
        return false;
    placement.rect = RECT{f[0], f[1], f[2], f[3]};
    placement.showCmd = f[4];
    placement.flags = f[5];
    placement.fontHeight = f[6];
    return true;
}

CString placementText(HWND window, LONG fontHeight) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    if (!::GetWindowPlacement(window, &placement)) return CString();
    const RECT& r = placement.rcNormalPosition;
    CString text;
    text.Format(kPlacementFormat, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                static_cast<int>(r.bottom), static_cast<int>(placement.showCmd), static_cast<int>(placement.flags),
                static_cast<int>(fontHeight));
    return text;
}

LONG dialogFontHeight(const CWnd& window) {
    LOGFONTW font{};
    if (CFont* f = window.GetFont()) f->GetLogFont(&font);
    return font.lfHeight;
}

bool openHelp(HWND owner, const CString& fileName, unsigned long contextId) {
    const CString path = ZevaDbApp::helpPath() + fileName;
    return ::HtmlHelpW(owner, path.GetString(), HH_HELP_CONTEXT, contextId) != nullptr;
}

void displayInsteadOfHost(CWnd& dialog, bool show) {
    CWnd* frame = kvedGetKorvFrame();
    if (show) {
        if (frame) frame->EnableWindow(FALSE);
        dialog.ShowWindow(SW_SHOW);
        dialog.EnableWindow(TRUE);
        dialog.SetFocus();
    } else {
        if (frame) {
            frame->EnableWindow(TRUE);
            frame->SetFocus();
        }
        dialog.EnableWindow(FALSE);
        dialog.ShowWindow(SW_HIDE);
    }
}

void removeWindowIcons(CWnd& dialog) {
    dialog.SendMessage(WM_SETICON, ICON_BIG, 0);
    dialog.SendMessage(WM_SETICON, ICON_SMALL, 0);
}

} // namespace zeva::ui::detail

namespace zeva::ui::detail {

int textExtentWithMargin(CWnd& window, const QzArray<CString>& texts, int averageChars) {
    HDC dc = ::GetDC(window.GetSafeHwnd());
    if (!dc) return 0;
    HGDIOBJ old = nullptr;
    if (CFont* font = window.GetFont()) old = ::SelectObject(dc, static_cast<HFONT>(*font));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    int widest = 0;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, texts[i].GetString(), texts[i].GetLength(), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(window.GetSafeHwnd(), dc);
    return widest + averageChars * static_cast<int>(metrics.tmAveCharWidth);
}

} // namespace zeva::ui::detail

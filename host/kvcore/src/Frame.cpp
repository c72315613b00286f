#include "kvcore/KvEdFrame.h"

#include <string>
#include <vector>

#include "kvcore/KvApDocManager.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/resbuf.h"
#include "mfcx/CWnd.h"

namespace {

const wchar_t kFrameClass[] = L"KorvexFrame";
const wchar_t kCommandLineClass[] = L"KorvexCommandLine";
// The docked command line: a child of the main window along its bottom edge.
constexpr int kCommandLineId = 59422;
constexpr int kCommandLineHeight = 100;
bool gCommandLineDocked = true;
CWnd* gCommandLine = nullptr;

bool commandLineExists() {
    CWnd* frame = kvedGetKorvFrame();
    return gCommandLine && frame && ::IsWindow(gCommandLine->m_hWnd) &&
           ::GetParent(gCommandLine->m_hWnd) == frame->m_hWnd;
}

std::vector<std::wstring>& copiedTexts() {
    static auto* texts = new std::vector<std::wstring>();
    return *texts;
}

// Text for the command line handed over as copied data of kind 1.
bool takeCopiedCommandText(const COPYDATASTRUCT* data) {
    if (data == nullptr || data->dwData != 1 || data->lpData == nullptr || data->cbData < sizeof(wchar_t)) return false;
    const auto* chars = static_cast<const wchar_t*>(data->lpData);
    std::wstring text(chars, data->cbData / sizeof(wchar_t));
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    copiedTexts().push_back(text);
    const size_t first = text.find_first_not_of(L'\b');
    const std::wstring rest = first == std::wstring::npos ? std::wstring() : text.substr(first);
    KvApDocManager& docs = KvApDocManager::instance();
    if (!rest.empty() && docs.curDocument() != nullptr)
        (void)docs.sendStringToExecute(docs.curDocument(), rest.c_str(), false, true, false);
    return true;
}

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && takeCopiedCommandText(reinterpret_cast<const COPYDATASTRUCT*>(lParam))) return TRUE;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

const std::vector<std::wstring>& kvedCopiedCommandTexts() { return copiedTexts(); }
void kvedClearCopiedCommandTexts() { copiedTexts().clear(); }

CWnd* kvedGetKorvFrame() {
    static CWnd* frame = nullptr;
    if (frame && ::IsWindow(frame->m_hWnd)) return frame;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &frameProc;
    wc.lpszClassName = kFrameClass;
    ::RegisterClassExW(&wc); // a second registration fails harmlessly
    if (!frame) frame = new CWnd();
    if (!frame->CreateEx(0, kFrameClass, L"Korvex", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 1920, 1080),
                         nullptr, 0))
        return nullptr;
    return frame;
}

CWnd* kvedGetKorvDockCmdLine() {
    if (!gCommandLineDocked) return nullptr;
    CWnd* frame = kvedGetKorvFrame();
    if (!frame) return nullptr;
    if (commandLineExists()) return gCommandLine;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &frameProc;
    wc.lpszClassName = kCommandLineClass;
    ::RegisterClassExW(&wc); // a second registration fails harmlessly
    if (!gCommandLine) gCommandLine = new CWnd();
    CRect client;
    frame->GetClientRect(&client);
    const CRect bar(0, client.bottom - kCommandLineHeight, client.right, client.bottom);
    if (!gCommandLine->CreateEx(0, kCommandLineClass, L"", WS_CHILD | WS_VISIBLE, bar, frame, kCommandLineId))
        return nullptr;
    return gCommandLine;
}

void kvcore::setCommandLineDocked(bool docked) {
    gCommandLineDocked = docked;
    if (docked || !commandLineExists()) return;
    if (::GetFocus() == gCommandLine->m_hWnd) ::SetFocus(nullptr);
    gCommandLine->DestroyWindow();
}

bool kvedReturnFocusToCommandLine() {
    CWnd* frame = kvedGetKorvFrame();
    HWND owner = frame ? frame->GetSafeHwnd() : nullptr;
    HWND top = ::GetTopWindow(nullptr);
    for (HWND w = top ? ::GetWindow(top, GW_HWNDFIRST) : nullptr; w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        HWND by = ::GetWindow(w, GW_OWNER);
        if (!by) by = ::GetParent(w);
        if (w == owner || by != owner || !::IsWindowVisible(w)) continue;
        if (::SendMessageW(w, KV_WM_KEEPFOCUS, 0, 0) != 0) return true;
    }
    CWnd* target = kvedGetKorvDockCmdLine();
    if (!target) target = frame;
    if (target) target->SetFocus();
    return false;
}

int kvedGetFileNavDialog(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extension, const wchar_t*,
                         int flags, resbuf* result) {
    if (!result || result->restype != RTSTR) return RTERROR;
    std::wstring ext = extension ? extension : L"";
    // "DWG-Dateien (*.dwg)\0*.dwg\0\0"
    std::wstring upper = ext;
    for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    std::wstring filter =
        upper + L"-Dateien (*." + ext + L")" + std::wstring(1, L'\0') + L"*." + ext + std::wstring(2, L'\0');
    std::wstring buffer(defaultName ? defaultName : L"");
    buffer.resize(std::max<size_t>(buffer.size() + 1, 1024), L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = kvedGetKorvFrame() ? kvedGetKorvFrame()->m_hWnd : nullptr;
    ofn.lpstrFilter = ext.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    BOOL ok = (flags & 1) ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!ok) return RTCAN;
    delete[] result->resval.rstring;
    result->resval.rstring = kvutNewString(buffer.c_str());
    return RTNORM;
}

bool kvedSetColorDialogTrueColor(KvCmColor& color, bool, int, int) {
    CHOOSECOLORW cc{};
    COLORREF custom[16] = {};
    Korv::UInt32 rgb = color.entityColor().trueColor();
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = kvedGetKorvFrame() ? kvedGetKorvFrame()->m_hWnd : nullptr;
    cc.rgbResult = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!::ChooseColorW(&cc)) return false;
    color.setRGB(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
    return true;
}

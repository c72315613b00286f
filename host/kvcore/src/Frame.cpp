#include "kvcore/KvEdFrame.h"

#include "mfcx/CWnd.h"

namespace {

const wchar_t kFrameClass[] = L"KorvexFrame";

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

CWnd* kvedGetKorvFrame() {
    static CWnd* frame = nullptr;
    if (frame && ::IsWindow(frame->m_hWnd)) return frame;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &frameProc;
    wc.lpszClassName = kFrameClass;
    ::RegisterClassExW(&wc);  // a second registration fails harmlessly
    if (!frame) frame = new CWnd();
    if (!frame->CreateEx(0, kFrameClass, L"Korvex", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 1920, 1080),
                         nullptr, 0))
        return nullptr;
    return frame;
}

CWnd* kvedGetKorvDockCmdLine() { return nullptr; }

#include "DialogWindow.h"

namespace mfcx::detail {

namespace {
// The dialog procedure of framework dialogs: the object's window procedure
// (installed when the window was created) handles everything first.
INT_PTR frameworkDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
} // namespace

HWND createDialogWindow(CWnd* wnd, const kvwin::DialogTemplate& tpl, HINSTANCE instance, HWND parent) {
    mfcx::hookWindowCreate(wnd);
    HWND h = nullptr;
    try {
        h = kvwin::createDialogFromTemplate(tpl, instance, parent, &frameworkDialogProc, 0);
    } catch (...) {
        mfcx::unhookWindowCreate();
        if (wnd->m_hWnd) {
            HWND w = wnd->m_hWnd;
            wnd->UnsubclassWindow();
            ::DestroyWindow(w);
        }
        throw;
    }
    mfcx::unhookWindowCreate();
    if (!h && wnd->m_hWnd) wnd->Detach();
    return h;
}

INT_PTR runModal(CWnd* wnd, kvwin::ModalRequest& request) {
    wnd->ShowWindow(SW_SHOW);
    HWND self = wnd->m_hWnd;
    request.window = self;
    request.className = WC_DIALOGW;
    INT_PTR result = -1;
    try {
        result =
            kvwin::runModalLoop(self, request, [self](MSG& msg) { return CWnd::WalkPreTranslateTree(self, &msg); });
    } catch (...) {
        if (wnd->m_hWnd) wnd->DestroyWindow();
        throw;
    }
    if (wnd->m_hWnd) wnd->DestroyWindow(); // the virtual one: overrides see the end
    return result;
}

LRESULT defaultDialogProc(HWND dialog, WNDPROC previous, UINT message, WPARAM wParam, LPARAM lParam) {
    if (previous) return ::CallWindowProcW(previous, dialog, message, wParam, lParam);
    return ::DefDlgProcW(dialog, message, wParam, lParam);
}

} // namespace mfcx::detail

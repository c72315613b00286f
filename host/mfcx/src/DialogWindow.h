#pragma once
// What CDialog and CPropertySheet share: both are dialog windows of the
// dialog manager with an object attached before their first message.
#include "kvwin/headless.h"
#include "mfcx/CWnd.h"

namespace mfcx::detail {

// Creates the dialog window of `wnd` from the template; null when it cannot.
// An exception from the window's first messages (WM_INITDIALOG) destroys the
// half-made window and passes on.
HWND createDialogWindow(CWnd* wnd, const kvwin::DialogTemplate& tpl, HINSTANCE instance, HWND parent);

// Shows the dialog window of `wnd`, runs its modal loop (the PreTranslateMessage
// walk up to the dialog) and ends it through the virtual DestroyWindow.
INT_PTR runModal(CWnd* wnd, kvwin::ModalRequest& request);

// The default procedure of a dialog window: the one it had before the object
// subclassed it, else the dialog manager's.
LRESULT defaultDialogProc(HWND dialog, WNDPROC previous, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace mfcx::detail

#pragma once
// Typing into a value-bound grid of the roof plug-in as a user's edit ends: the cell takes
// the text and the grid reads it back through a dialog's data exchange, then refills.
#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "kvui/UiDriver.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"

namespace roofuitest {

// False when the grid refused the text; the texts of the message boxes it showed are
// appended to `shown`.
template <class Grid>
bool typeIntoGrid(Grid& grid, const QzCellID& at, const std::wstring& text, std::vector<std::wstring>& shown) {
    (void)grid.setCurrentCell(at);
    (void)grid.setItemText(at, text.c_str());
    kvui::UiDriver& ui = kvui::UiDriver::instance();
    ui.expectMessageBox([&shown](const kvui::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    const size_t before = shown.size();
    CWnd parent;
    parent.Attach(
        CreateWindowExW(0, L"STATIC", L"Dialog", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr));
    bool accepted = true;
    {
        CDataExchange dx(&parent, TRUE);
        try {
            grid.updateValueFromGrid(&dx);
        } catch (CUserException&) {
            accepted = false;
        }
    }
    parent.DestroyWindow();
    if (shown.size() == before) ui.clearHandlers();
    grid.updateGridFromValue();
    return accepted;
}

} // namespace roofuitest

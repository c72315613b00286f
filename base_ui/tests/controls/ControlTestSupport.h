#pragma once
// A dialog stand-in for the bound-control tests: a root window of a bound tree
// that records what its children report, controls created at ids, and a save
// that answers the message box and reports its text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/controls.h"
#include "kvwin/headless.h"
#include "kvwin/windows.h"
#include "testkit/UiFixture.h"

namespace controltest {

// The clicks a user makes to pick the item, processed.
inline bool selectItem(HWND control, int index) {
    if (!kvwin::postSelect(control, index)) return false;
    (void)kvwin::pumpMessages();
    return true;
}

class RecordingRoot : public uitest::BoundRoot {
public:
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override {
        changed.push_back({child->getId(), code});
    }
    std::vector<std::pair<unsigned, unsigned>> changed;
};

class ControlFixture : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mDb = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb.get());
        mRoot.SubclassWindow(CreateWindowExW(0, L"STATIC", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                             nullptr, nullptr, nullptr));
        mOther = child(L"BUTTON", 0, 1999, 300, 10, 40, 20);
    }
    void TearDown() override {
        // Fields losing the focus while the windows go may still check themselves.
        answerMessageBoxes(nullptr);
        mRoot.DestroyWindow();
        ui().clearHandlers();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        mDb.reset();
        UiFixture::TearDown();
    }
    HWND child(const wchar_t* cls, DWORD style, int id, int x, int y, int cx, int cy) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, cx, cy,
                               mRoot.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    }
    // Adds the control to the tree and runs the first (load) exchange.
    template <class Control>
    Control* bind(Control* control) {
        mRoot.addProperty(control);
        EXPECT_TRUE(mRoot.UpdateData(FALSE));
        return control;
    }
    // Saves; a message box shown on the way is answered and its text kept.
    bool save(std::wstring* message = nullptr) {
        answerMessageBoxes(message);
        ::SetFocus(mOther);
        if (message) message->clear(); // only what the save itself shows
        const bool saved = mRoot.UpdateData(TRUE) != FALSE;
        ui().clearHandlers();
        return saved;
    }
    // Answers the next message boxes with OK; the first text shown goes to `first`.
    void answerMessageBoxes(std::wstring* first) {
        ui().clearHandlers();
        for (int i = 0; i < 8; ++i)
            ui().expectMessageBox([first](const kvui::MessageBoxRequest& request) {
                if (first && first->empty()) *first = request.text;
                return IDOK;
            });
    }
    static std::wstring text(unsigned id) { return zeva::ui::text(id).GetString(); }
    static std::wstring filled(unsigned id, const wchar_t* argument) {
        CString t;
        t.Format(zeva::ui::text(id).GetString(), argument);
        return t.GetString();
    }
    static std::wstring windowText(HWND window) {
        wchar_t buffer[1024] = {};
        ::GetWindowTextW(window, buffer, 1024);
        return buffer;
    }

    std::unique_ptr<KvDbDatabase> mDb;
    RecordingRoot mRoot;
    HWND mOther = nullptr;
};

} // namespace controltest

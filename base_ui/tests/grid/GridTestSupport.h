#pragma once
// What the grid tests share: a parent window that records the grid's
// notifications, the user locale, and a registry in a temporary folder.
#include <cstdlib>
#include <string>
#include <vector>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "kvwin/headless.h"
#include "kvwin/registry.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

namespace gridtest {

using uitest::Locale;

// A top-level window that records the grid notification codes it gets.
class Parent : public CWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* notify = reinterpret_cast<const QzGridNotify*>(lParam);
        codes.push_back(static_cast<int>(notify->hdr.code));
        cells.push_back(notify->cell);
        *result = 0;
        return TRUE;
    }
    std::vector<int> codes;
    std::vector<QzCellID> cells;
};

class GridFixture : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        kvwin::registrySetFolder(mRegistry.path);
        mParent.CreateEx(0, L"STATIC", L"Dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
    }
    void TearDown() override {
        mParent.DestroyWindow();
        kvwin::registrySetFolder(std::string());
        UiFixture::TearDown();
    }
    // A grid window of the client size at the parent's top-left corner.
    void place(QzUiGridCtrl& grid, int width, int height, UINT id = 1114) {
        ASSERT_TRUE(grid.Create(CRect(0, 0, width, height), &mParent, id, WS_CHILD | WS_VISIBLE));
    }
    static CPoint centre(const QzUiGridCtrl& grid, const QzCellID& cell) {
        CRect rect;
        EXPECT_TRUE(grid.getCellRect(cell, &rect));
        return rect.CenterPoint();
    }
    testkit::TempDir mRegistry{"zeva-grid-reg"};
    Parent mParent;
};

} // namespace gridtest

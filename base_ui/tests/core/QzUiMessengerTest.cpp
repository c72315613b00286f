// Validation messages: texts from the resource module, arguments in order,
// per-object replacements, and nothing shown without a live dialog.
#include <gtest/gtest.h>

#include <vector>

#include "ZevaBaseUi/QzUiMessenger.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelResMgr.h"
#include "testkit/UiFixture.h"

namespace {

class Messenger : public QzUiMessenger {
public:
    using QzUiMessenger::invalidFormatMessage;
    using QzUiMessenger::noNullMessage;
    using QzUiMessenger::rangeMessage;
    using QzUiMessenger::rangeOverflowMessage;
};

class MessengerTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        QelResMgr::setLanguage(L"en-US");
        QelResMgr::flush();
        mDialog.Attach(CreateWindowExW(0, L"STATIC", L"Dialog", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                                       nullptr, nullptr));
    }
    void TearDown() override {
        mDialog.DestroyWindow();
        QelResMgr::setLanguage(L"de-DE");
        QelResMgr::flush();
        UiFixture::TearDown();
    }
    // Answers the next message box and keeps what it showed.
    void expectBox() {
        ui().expectMessageBox([this](const kvui::MessageBoxRequest& r) {
            mShown.push_back(r);
            return IDOK;
        });
    }
    CWnd mDialog;
    std::vector<kvui::MessageBoxRequest> mShown;
};

TEST_F(MessengerTest, ShowsWarningsWithTheFrameworkCaptionAndArgumentsInOrder) {
    Messenger m;
    EXPECT_EQ(m.getIntervalType(), QzUiMessenger::kClosed);
    CDataExchange dx(&mDialog, TRUE);
    expectBox();
    m.rangeMessage(&dx, L"1.5", L"7");
    expectBox();
    m.rangeOverflowMessage(&dx, L"3.5");
    ASSERT_EQ(mShown.size(), 2u);
    EXPECT_EQ(mShown[0].text, L"The value must lie between 1.5 and 7.");
    EXPECT_EQ(mShown[0].caption, L"Trelvo Extensions");
    EXPECT_EQ(mShown[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(mShown[1].text, L"The value must be less than 3.5.");
}

TEST_F(MessengerTest, AReplacedTextBelongsToItsObjectOnly) {
    Messenger changed, other;
    changed.setNoNullMessage(L"Null is no width.");
    CDataExchange dx(&mDialog, TRUE);
    expectBox();
    changed.noNullMessage(&dx);
    expectBox();
    other.noNullMessage(&dx);
    ASSERT_EQ(mShown.size(), 2u);
    EXPECT_EQ(mShown[0].text, L"Null is no width.");
    EXPECT_EQ(mShown[1].text, L"The value must not be zero.");
}

TEST_F(MessengerTest, NothingIsShownWithoutALiveDialog) {
    Messenger m;
    m.invalidFormatMessage(nullptr);
    CDataExchange noDialog(nullptr, TRUE);
    m.invalidFormatMessage(&noDialog);
    CWnd gone;
    gone.Attach(CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    CDataExchange dx(&gone, TRUE);
    gone.DestroyWindow();
    m.invalidFormatMessage(&dx);
    EXPECT_TRUE(mShown.empty()); // the fixture fails the test on any unexpected box
}

} // namespace

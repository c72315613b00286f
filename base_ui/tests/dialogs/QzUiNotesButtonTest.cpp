// The notes button: OK takes the edited text over and notifies, Cancel leaves
// everything unless the force flag is set.
#include <gtest/gtest.h>

#include "../UiTestSupport.h"
#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/QzUiNotesButton.h"
#include "kvwin/controls.h"

namespace {

class NotesRoot : public uitest::BoundRoot {
public:
    void childWasChanged(QzUiAbstractProperty*, unsigned int code) override { codes.push_back(code); }
    std::vector<unsigned> codes;
};

class NotesButtonTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        mRoot.SubclassWindow(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                               nullptr, nullptr, nullptr));
        ::CreateWindowExW(0, L"BUTTON", L"Notizen", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 30, 30,
                          mRoot.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
        mButton = new QzUiNotesButton(1001);
        mRoot.addProperty(mButton);
        ASSERT_TRUE(mRoot.UpdateData(FALSE));
    }
    void TearDown() override {
        mRoot.DestroyWindow();
        FrameworkDialogFixture::TearDown();
    }
    void click(const std::function<void(kvui::DialogDriver&)>& act) {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiNotesDialog::kTemplate)}, act);
        mButton->OnClicked();
    }
    NotesRoot mRoot;
    QzUiNotesButton* mButton = nullptr;
};

TEST_F(NotesButtonTest, OkTakesTheTextOverAndCancelOnlyWhenForced) {
    mButton->setVal(CString(L"Alt"));
    click([](kvui::DialogDriver& d) {
        EXPECT_EQ(d.edit(QzUiNotesDialog::kTextEdit).text(), L"Alt");
        d.ok();
    });
    EXPECT_EQ(mRoot.codes, (std::vector<unsigned>{0})) << "OK with an unchanged text still notifies";
    EXPECT_EQ(mButton->getOldVal(), mButton->getVal());

    click([](kvui::DialogDriver& d) {
        ::SetWindowTextW(d.control(QzUiNotesDialog::kTextEdit), L"Neu");
        d.cancel();
    });
    EXPECT_EQ(mRoot.codes.size(), 1u);
    EXPECT_EQ(std::wstring(mButton->getVal().GetString()), L"Alt");

    mButton->setForceChildWasChanged(true);
    click([](kvui::DialogDriver& d) { d.cancel(); });
    EXPECT_EQ(mRoot.codes.size(), 2u) << "forced: Cancel notifies once";
    EXPECT_EQ(std::wstring(mButton->getVal().GetString()), L"Alt");

    click([](kvui::DialogDriver& d) {
        ::SetWindowTextW(d.control(QzUiNotesDialog::kTextEdit), L"");
        d.ok();
    });
    EXPECT_TRUE(mButton->getVal().IsEmpty());
}

} // namespace

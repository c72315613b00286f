// Bound numeric edits: strict integer reading, range tests by interval type with
// and without the closed-bound tolerance, fixed-decimal display, the varying
// distance, the multiple-selection text and what leaving a field reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/controls.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"
#include "testkit/UiFixture.h"

namespace {

// A window that is the root of the bound tree and records what its children report.
class EditRoot : public uitest::BoundRoot {
public:
    void childWasChanged(QzUiAbstractProperty* child, unsigned int) override { changed.push_back(child->getId()); }
    std::vector<unsigned> changed;
};

class EditTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mDb = std::make_unique<KvDbDatabase>(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb.get());
        mRoot.SubclassWindow(CreateWindowExW(0, L"STATIC", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                             nullptr, nullptr, nullptr));
        // Another control to move the focus to.
        mOther = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 200, 10, 40, 20, mRoot.GetSafeHwnd(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(1999)), nullptr, nullptr);
    }
    void TearDown() override {
        mRoot.DestroyWindow();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        mDb.reset();
        UiFixture::TearDown();
    }
    // Binds a new edit of the type to a field with the id.
    template <class Edit>
    Edit* bind(Edit* edit, int id) {
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10 + 25 * (id - 1001), 120, 20,
                        mRoot.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        mRoot.addProperty(edit);
        EXPECT_TRUE(mRoot.UpdateData(FALSE));
        return edit;
    }
    // Types the text into a field without the focus (so that no focus loss
    // validates it on its own) and saves; the message shown goes to `message`.
    template <class Edit>
    bool save(Edit& edit, const wchar_t* text, std::wstring* message = nullptr) {
        edit.setModified(false);
        ::SetFocus(mOther);
        edit.SetWindowText(text);
        ui().expectMessageBox([message](const kvui::MessageBoxRequest& request) {
            if (message) *message = request.text;
            return IDOK;
        });
        const bool saved = mRoot.UpdateData(TRUE) != FALSE;
        // No message box: take the handler back so that it fails nothing.
        if (saved) ui().clearHandlers();
        return saved;
    }
    static std::wstring filled(unsigned id, const wchar_t* argument) {
        CString text;
        text.Format(zeva::ui::text(id).GetString(), argument);
        return text.GetString();
    }
    static std::wstring fieldText(CWnd& edit) {
        CString text;
        edit.GetWindowText(text);
        return text.GetString();
    }

    std::unique_ptr<KvDbDatabase> mDb;
    EditRoot mRoot;
    HWND mOther = nullptr;
};

TEST_F(EditTest, IntEditReadsOnlyWholeDecimalNumbers) {
    struct Case {
        const wchar_t* text;
        bool accepted;
        int value;
    };
    const Case cases[] = {
        {L" 15 ", true, 15}, {L"+3", true, 3},  {L"0042", true, 42}, {L"0", true, 0},
        {L"\t-8", true, -8}, {L"-0", false, 0}, {L"+0", false, 0},   {L"7kg", false, 0},
        {L"0x1F", false, 0}, {L"", false, 0},   {L"abc", false, 0},  {L"1 2", false, 0},
    };
    QzUiIntEdit* edit = bind(new QzUiIntEdit(1001), 1001);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.text).GetString());
        edit->setVal(99);
        edit->save();
        std::wstring message;
        EXPECT_EQ(save(*edit, c.text, &message), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(edit->getVal(), c.value);
            EXPECT_EQ(edit->getOldVal(), 99);
            continue;
        }
        EXPECT_EQ(message, std::wstring(zeva::ui::text(10404).GetString()));
        EXPECT_EQ(edit->getVal(), 99);
        // The focus is back in the field with the whole text selected.
        EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
        int start = -1, end = -1;
        edit->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, static_cast<int>(wcslen(c.text)));
    }
    EXPECT_TRUE(save(*edit, L"1")); // a refused text would be validated again when the focus leaves
}

TEST_F(EditTest, IntEditTestsTheClosedRangeWhateverTheIntervalType) {
    QzUiIntEdit* edit = bind(new QzUiIntEdit(1001), 1001);
    edit->setRangeLimits(1, 10);
    edit->setIntervalType(QzUiMessenger::kOpen);
    EXPECT_TRUE(save(*edit, L"10"));
    EXPECT_TRUE(save(*edit, L"1"));
    std::wstring message;
    EXPECT_FALSE(save(*edit, L"11", &message));
    EXPECT_EQ(message, filled(10416, L"10"));
    EXPECT_FALSE(save(*edit, L"0", &message));
    EXPECT_EQ(message, filled(10412, L"1"));

    // The same value loaded twice leaves the field's text alone.
    edit->setVal(7);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    edit->SetSel(1, 1);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(fieldText(*edit), L"7");
}

// One range case: the edit, its interval, the typed text and the message id (0: accepted).
struct RangeCase {
    const char* edit;
    QzUiMessenger::IntervalType type;
    double low, high;
    const wchar_t* text;
    unsigned message;
};

TEST_F(EditTest, DistanceRangesByIntervalTypeWithTheToleranceOfThePlainEdit) {
    const RangeCase cases[] = {
        {"dist", QzUiMessenger::kClosedOpen, 0.0, 3.5, L"3.5", 10414},
        {"dist", QzUiMessenger::kClosed, 0.0, 3.5, L"3.5", 0},
        {"dist", QzUiMessenger::kNotLow, 2.5, 0.0, L"2.5", 10408},
        {"dist", QzUiMessenger::kNotLow, 2.5, 0.0, L"2.51", 0},
        {"dist", QzUiMessenger::kNotLow, 0.0, 0.0, L"0.0000005", 10408},
        {"dist", QzUiMessenger::kNotLow, 0.0, 0.0, L"0.000002", 0},
        {"dist", QzUiMessenger::kNotLowNorHigh, 0.0, 4.0, L"4", 10408},
        // Closed bounds missed by at most 1e-6 pass the plain edit only.
        {"dist", QzUiMessenger::kClosed, 1.0, 10.0, L"0.9999995", 0},
        {"dist", QzUiMessenger::kClosedOpen, 1.0, 10.0, L"0.9999995", 0},
        {"prec", QzUiMessenger::kClosed, 1.0, 10.0, L"0.9999995", 10412},
        {"precise", QzUiMessenger::kClosed, 1.0, 10.0, L"0.9999995", 10412},
        {"dist", QzUiMessenger::kClosed, 1.0, 10.0, L"10.0000005", 0},
        {"dist", QzUiMessenger::kOpenClosed, 1.0, 10.0, L"10.0000005", 10416},
        {"dist", QzUiMessenger::kOpenClosed, 1.0, 10.0, L"1", 10410},
        {"dist", QzUiMessenger::kOpen, 1.0, 10.0, L"10", 10414},
        {"dist", QzUiMessenger::kClosed, 1.0, 10.0, L"-4", 10412},
    };
    int id = 1001;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " type " << c.type << " " << CString(c.text).GetString());
        const std::string kind = c.edit;
        QzUiDistEdit* edit = kind == "prec"      ? new QzUiDistPrecEdit(static_cast<unsigned>(id))
                             : kind == "precise" ? new QzUiDistPreciseEdit(static_cast<unsigned>(id))
                                                 : new QzUiDistEdit(static_cast<unsigned>(id));
        bind(edit, id++);
        edit->setRangeLimits(c.low, c.high);
        edit->setIntervalType(c.type);
        std::wstring message;
        EXPECT_EQ(save(*edit, c.text, &message), c.message == 0);
        if (c.message != 0) {
            // The argument is the bound, or the refused value, formatted as the field shows it.
            const double argument = c.message == 10408                         ? edit->getVal()
                                    : c.message == 10410 || c.message == 10412 ? c.low
                                                                               : c.high;
            CString text;
            if (kind == "prec") ASSERT_TRUE(QzUiUtils::round(0.01, argument, text, false));
            else ASSERT_TRUE(QzUiUtils::distToString(argument, text));
            EXPECT_EQ(message, filled(c.message, text.GetString()));
        }
        mRoot.removeProperty(edit->getId());
    }
}

TEST_F(EditTest, RefusalsNameTheBoundOrTheValueAsTheFieldShowsIt) {
    QzUiDistEdit* plain = bind(new QzUiDistEdit(1001), 1001);
    plain->setRangeLimits(0.0, 3.5);
    plain->setIntervalType(QzUiMessenger::kClosedOpen);
    CString bound;
    ASSERT_TRUE(QzUiUtils::distToString(3.5, bound));
    std::wstring message;
    EXPECT_FALSE(save(*plain, L"3.5", &message));
    EXPECT_EQ(message, filled(10414, bound.GetString()));
    // The refused value stays in the leaf until the next exchange.
    EXPECT_DOUBLE_EQ(plain->getVal(), 3.5);
    mRoot.removeProperty(1001);

    QzUiDistPrecEdit* prec = bind(new QzUiDistPrecEdit(1002), 1002);
    prec->setRangeLimits(2.5, 0.0);
    prec->setIntervalType(QzUiMessenger::kNotLow);
    EXPECT_FALSE(save(*prec, L"2.5", &message));
    EXPECT_EQ(message, filled(10408, L"2"));

    // A range switched off tests nothing.
    prec->enableRange(false);
    EXPECT_TRUE(save(*prec, L"2.5"));
}

TEST_F(EditTest, FixedDecimalsTruncateOnePlaceFurtherThenRound) {
    QzUiDistPrecEdit* edit = bind(new QzUiDistPrecEdit(1001), 1001);
    const std::pair<double, const wchar_t*> shown[] = {{4.46, L"4"}, {-4.66, L"-5"}, {2.75, L"3"}, {-2.75, L"-3"}};
    for (const auto& [value, text] : shown) {
        edit->setVal(value);
        ASSERT_TRUE(mRoot.UpdateData(FALSE));
        EXPECT_EQ(fieldText(*edit), text) << value;
    }
    edit->setPrecision(2);
    edit->setVal(3.14159);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(fieldText(*edit), L"3.14");
}

TEST_F(EditTest, DistanceTextThatDoesNotParseKeepsTheValue) {
    QzUiDistEdit* edit = bind(new QzUiDistEdit(1001), 1001);
    edit->setVal(1.5);
    std::wstring message;
    EXPECT_FALSE(save(*edit, L"2,5 m", &message));
    EXPECT_EQ(message, std::wstring(zeva::ui::text(10404).GetString()));
    EXPECT_DOUBLE_EQ(edit->getVal(), 1.5);
    EXPECT_TRUE(save(*edit, L"2.75"));
    EXPECT_DOUBLE_EQ(edit->getVal(), 2.75);
    EXPECT_DOUBLE_EQ(edit->getOldVal(), 1.5);
}

TEST_F(EditTest, TheMultipleSelectionTextKeepsTheValueAndSkipsTheRange) {
    QzUiDistEdit* edit = bind(new QzUiDistEdit(1001), 1001);
    edit->enableMultiSelectMode(true);
    edit->setRangeLimits(1.0, 2.0);
    edit->setVal(1.5);
    edit->setMultiSelect();
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(fieldText(*edit), std::wstring(QzUiUtils::getMultipleSelectionString().GetString()));
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(edit->getVal(), 1.5);
    EXPECT_TRUE(edit->isMultiSelect());

    EXPECT_TRUE(save(*edit, L"1.75"));
    EXPECT_FALSE(edit->isMultiSelect());
    EXPECT_DOUBLE_EQ(edit->getVal(), 1.75);
}

TEST_F(EditTest, TheVariesTextStoresZeroSkipsTheRangeAndShowsAgain) {
    QzUiDistEditVaries* edit = bind(new QzUiDistEditVaries(1001), 1001);
    const CString varies = zeva::ui::text(10649);
    edit->setRangeLimits(1.0, 2.0);
    edit->setVal(1.5);
    edit->setVaries(true, true);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(fieldText(*edit), std::wstring(varies.GetString()));
    EXPECT_TRUE(save(*edit, varies.GetString()));
    EXPECT_TRUE(edit->getVaries());
    EXPECT_DOUBLE_EQ(edit->getVal(), 0.0);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(fieldText(*edit), std::wstring(varies.GetString()));

    EXPECT_TRUE(save(*edit, L"1.25"));
    EXPECT_FALSE(edit->getVaries());
    edit->setPrecision(1, false);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(fieldText(*edit), L"1.2");

    // Without permission the varies text is only a text that does not parse.
    edit->setVaries(false, false);
    std::wstring message;
    EXPECT_FALSE(save(*edit, varies.GetString(), &message));
    EXPECT_EQ(message, std::wstring(zeva::ui::text(10404).GetString()));
    EXPECT_TRUE(save(*edit, L"1"));
}

TEST_F(EditTest, LeavingAFieldReportsChangedValues) {
    QzUiDistEdit* dist = bind(new QzUiDistEdit(1001), 1001);
    QzUiDistEditVaries* varies = bind(new QzUiDistEditVaries(1002), 1002);
    QzUiIntEdit* count = bind(new QzUiIntEdit(1003), 1003);
    QzUiAngleEdit* angle = bind(new QzUiAngleEdit(1004), 1004);
    const auto leave = [&](CWnd& edit, const wchar_t* text) {
        ::SetFocus(edit.GetSafeHwnd());
        if (text) edit.SetWindowText(text);
        ::SetFocus(mOther);
    };

    leave(*dist, L"2.5");
    EXPECT_EQ(mRoot.getLastModifiedChild(), 1001u);
    EXPECT_EQ(mRoot.changed, (std::vector<unsigned>{1001}));
    mRoot.changed.clear();
    leave(*dist, L"2.5"); // the same value again: nothing to report
    EXPECT_TRUE(mRoot.changed.empty());

    leave(*varies, nullptr); // not typed: still heard once
    EXPECT_EQ(mRoot.changed, (std::vector<unsigned>{1002}));
    mRoot.changed.clear();
    leave(*varies, L"3"); // changed: heard twice
    EXPECT_EQ(mRoot.changed, (std::vector<unsigned>{1002, 1002}));
    mRoot.changed.clear();

    leave(*count, L"4");
    EXPECT_EQ(mRoot.changed, (std::vector<unsigned>{1003}));
    EXPECT_EQ(mRoot.getLastModifiedChild(), 1002u); // only the distance edits record themselves
    mRoot.changed.clear();

    // A failing exchange reports nothing and keeps the field modified.
    ui().expectMessageBox(IDOK);
    leave(*count, L"x");
    EXPECT_TRUE(mRoot.changed.empty());
    EXPECT_TRUE(count->isModified());
    ui().clearHandlers();
    count->SetWindowText(L"4");
    mRoot.changed.clear();

    CString formatted;
    ASSERT_TRUE(QzUiUtils::angToString(0.0, formatted));
    leave(*angle, L"0.0000");
    // The same angle in another notation is worth a report; its own text is not.
    const bool sameText = formatted == L"0.0000";
    EXPECT_EQ(mRoot.changed.size(), sameText ? 0u : 1u);
    mRoot.changed.clear();
    leave(*angle, formatted.GetString());
    EXPECT_TRUE(mRoot.changed.empty());
}

} // namespace

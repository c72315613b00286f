// Text fields and text combo boxes: the whole-number range of the plain combo,
// the name and number checks of the validating one, Enter and the 255-character
// limit of the text field; the value statics.
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"

namespace {

class StringControlsTest : public controltest::ControlFixture {
protected:
    template <class Combo>
    Combo* combo(Combo* c) {
        child(WC_COMBOBOXW, CBS_DROPDOWN, static_cast<int>(c->getId()), 10, 10, 150, 100);
        return bind(c);
    }
    template <class Combo>
    bool typeAndSave(Combo& c, const wchar_t* typed, std::wstring* message) {
        c.SetCurSel(-1);
        c.SetWindowText(typed);
        return save(message);
    }
};

TEST_F(StringControlsTest, RangeOfTheTextComboIsAWholeNumberOfTheTypedText) {
    auto* c = combo(new QzUiStringComboBox(1001));
    c->setRangeLimits(CString(L"1"), CString(L"10"));
    struct Case {
        const wchar_t* typed;
        unsigned message; // 0: accepted
        const wchar_t* argument;
    };
    const Case cases[] = {
        {L"5", 0, nullptr},    {L"5.9", 0, nullptr},    {L"10", 0, nullptr},     {L"0.5", 10408, L"0.5"},
        {L"", 10408, L""},     {L"00", 10408, L"00"},   {L"0", 10412, L"1"},     {L"11", 10416, L"10"},
        {L"5.", 10408, L"5."}, {L"5\"", 10408, L"5\""}, {L"abc", 10408, L"abc"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << CString(k.typed).GetString());
        std::wstring message;
        const bool saved = typeAndSave(*c, k.typed, &message);
        EXPECT_EQ(saved, k.message == 0);
        // The typed text is stored even when the check fails.
        EXPECT_EQ(std::wstring(c->getVal().GetString()), k.typed);
        if (k.message) {
            EXPECT_EQ(message, filled(k.message, k.argument));
        }
    }
    // No range, or the multiple-selection mark: no check.
    c->enableRange(false);
    EXPECT_TRUE(typeAndSave(*c, L"abc", nullptr));
}

TEST_F(StringControlsTest, ValidatingComboChecksNumbersOrNames) {
    auto* c = combo(new QzUiStringComboBoxValidate(1001));
    c->setDoubleType(true);
    struct Case {
        const wchar_t* typed;
        std::wstring message; // empty: accepted
    };
    const Case numbers[] = {
        {L"0", L""},
        {L"1000000", L""},
        {L"0.25", L""},
        {L"-1", text(10407)},
        {L"1000000.5", filled(10416, L"1000000.00")},
        {L"zwei", text(10404)},
    };
    for (const Case& k : numbers) {
        SCOPED_TRACE(testing::Message() << CString(k.typed).GetString());
        std::wstring message;
        EXPECT_EQ(typeAndSave(*c, k.typed, &message), k.message.empty());
        EXPECT_EQ(c->validData(), k.message.empty());
        if (!k.message.empty()) {
            EXPECT_EQ(message, k.message);
        }
    }
    c->setDoubleType(false);
    const Case names[] = {
        {L"Wand", L""},
        {L"Wand/A", text(10650) + L"/\\|:`\";,*=?<>"},
        {L"", text(10651)},
        {L" Wand", text(10452)},
    };
    for (const Case& k : names) {
        SCOPED_TRACE(testing::Message() << CString(k.typed).GetString());
        std::wstring message;
        EXPECT_EQ(typeAndSave(*c, k.typed, &message), k.message.empty());
        if (!k.message.empty()) {
            EXPECT_EQ(message.rfind(k.message, 0), 0u) << CString(message.c_str()).GetString();
        }
    }
}

TEST_F(StringControlsTest, ComboSelectionsNotifyOnlyWhenChangedUnlessTold) {
    auto* plain = combo(new QzUiStringComboBox(1001));
    auto* validating = combo(new QzUiStringComboBoxValidate(1002));
    QzArray<CString> items;
    items.Add(CString(L"Alpha"));
    items.Add(CString(L"Beta"));
    ASSERT_TRUE(plain->AddStrings(items));
    ASSERT_TRUE(validating->AddStrings(items));
    validating->SetWindowText(L"Alpha"); // a valid name: the dialog's exchanges pass
    QzArray<CString> none;
    ASSERT_TRUE(plain->AddStrings(none));
    EXPECT_EQ(plain->GetCount(), 0);
    ASSERT_TRUE(plain->AddStrings(items));

    ASSERT_TRUE(controltest::selectItem(plain->GetSafeHwnd(), 1));
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 0}}));
    mRoot.changed.clear();
    ASSERT_TRUE(controltest::selectItem(plain->GetSafeHwnd(), 1)); // the same again
    EXPECT_TRUE(mRoot.changed.empty());
    plain->setCheckOldVal(false);
    ASSERT_TRUE(controltest::selectItem(plain->GetSafeHwnd(), 1));
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 0}}));
    mRoot.changed.clear();

    // The validating combo never reports an ended selection.
    ASSERT_TRUE(controltest::selectItem(validating->GetSafeHwnd(), 0));
    for (const auto& change : mRoot.changed) EXPECT_NE(change, (std::pair<unsigned, unsigned>{1002, 0}));
}

TEST_F(StringControlsTest, TextFieldEnterNotifiesFirstAndKeeps255Characters) {
    child(WC_EDITW, 0, 1001, 10, 10, 150, 20);
    auto* edit = bind(new QzUiStringEdit(1001));
    edit->SetWindowText(std::wstring(300, L'x').c_str());
    MSG enter{edit->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    (void)edit->PreTranslateMessage(&enter);
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 0}}));
    EXPECT_EQ(edit->getVal().GetLength(), 255);

    // Loading writes the value only when it differs from the field.
    edit->setVal(CString(L"Raum"));
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(windowText(edit->GetSafeHwnd()), L"Raum");
}

TEST_F(StringControlsTest, ValidatingTextFieldTrimsOnLoadAndRefusesOnLeave) {
    child(WC_EDITW, 0, 1001, 10, 10, 150, 20);
    auto* edit = bind(new QzUiStringEditValidate(1001));
    edit->setVal(CString(L"Decke "));
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(std::wstring(edit->getVal().GetString()), L"Decke");
    EXPECT_EQ(windowText(edit->GetSafeHwnd()), L"Decke");
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    EXPECT_FALSE(edit->isValid());

    mRoot.changed.clear();
    edit->SetWindowText(L"a:b");
    std::wstring message;
    answerMessageBoxes(&message);
    ::SetFocus(mOther);
    ui().clearHandlers();
    EXPECT_EQ(message.rfind(text(10650), 0), 0u);
    EXPECT_TRUE(mRoot.changed.empty());
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
}

TEST_F(StringControlsTest, StaticsShowTheirValueAndNeverChangeIt) {
    HWND distWindow = child(WC_STATICW, 0, 1001, 10, 10, 100, 20);
    child(WC_STATICW, 0, 1002, 10, 40, 100, 20);
    child(WC_STATICW, 0, 1003, 10, 70, 100, 20);
    auto* dist = new QzUiDistStatic(1001);
    auto* prec = new QzUiDistPrecStatic(1002);
    auto* str = new QzUiStringStatic(1003);
    dist->setVal(1.25);
    prec->setVal(1.25);
    str->setVal(CString(L"Flur"));
    bind(dist);
    mRoot.addProperty(prec);
    mRoot.addProperty(str);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(windowText(distWindow), L"1.25");
    EXPECT_EQ(windowText(prec->GetSafeHwnd()), L"1");
    EXPECT_EQ(windowText(str->GetSafeHwnd()), L"Flur");

    // The same value is not written again: a text put in between stays.
    ::SetWindowTextW(distWindow, L"1.25");
    int setTexts = 0;
    static int* counter = nullptr;
    counter = &setTexts;
    static WNDPROC previous = nullptr;
    previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        distWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_SETTEXT) ++*counter;
            return ::CallWindowProcW(previous, w, m, wp, lp);
        })));
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(setTexts, 0);
    ::SetWindowLongPtrW(distWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));

    prec->setPrecision(3);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(windowText(prec->GetSafeHwnd()), L"1.250");

    // Saving leaves every value; the multiple-selection mark shows its text.
    ::SetWindowTextW(distWindow, L"9");
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(dist->getVal(), 1.25);
    str->enableMultiSelectMode(true);
    str->setMultiSelect();
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(windowText(str->GetSafeHwnd()), std::wstring(QzUiUtils::getMultipleSelectionString().GetString()));
    EXPECT_EQ(std::wstring(str->getVal().GetString()), L"Flur");
}

} // namespace

// The foreign-drawing import dialog: its first state, picks that add up without repeats, the
// quick selection through the palette module, the checks of the number fields, the name of the
// clean copy and a cancelled file dialog that drops only the proxy step.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaUtilUi/JnUiImportAlienDwgDialog.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntity.h"
#include "kvui/UiDriver.h"
#include "qelbase/QelResMgr.h"
#include "UtilUiDrawingTest.h"
#include "testkit/ModelSpace.h"

namespace import_dialog_tests {

using D = JnUiImportAlienDwgDialog;

std::wstring utilText(unsigned id) { return QelResMgr::getString(L"ZevaUtilUi", id); }
std::wstring countText(int n) {
    wchar_t shown[128] = {0};
    std::swprintf(shown, 128, utilText(5024).c_str(), n);
    return shown;
}

class ImportDialogTest : public utilui_testing::UtilUiDrawingTest {
protected:
    INT_PTR run(D& dialog, const std::function<void(kvui::DialogDriver&)>& drive) {
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kTemplate)}, drive);
        return dialog.DoModal();
    }
    KvDbObjectId line(double y) {
        auto* l = new KvDbLine(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0));
        l->setDatabaseDefaults(db);
        return testkit::addEntity(db, l);
    }
    static bool enabled(kvui::DialogDriver& d, UINT id) {
        return ::IsWindowEnabled(d.control(static_cast<int>(id))) != 0;
    }
};

TEST(ImportDialog, TheNumberFieldsAndTheCopyName) {
    const struct {
        UINT field;
        const wchar_t* text;
        UINT message;
    } cases[] = {{D::kDigitsValue, L"16", 0},     {D::kDigitsValue, L"17", 5025}, {D::kDigitsValue, L"-1", 5025},
                 {D::kDigitsValue, L"2.5", 5025}, {D::kDigitsValue, L".5", 0},    {D::kConnectValue, L"-1", 5027},
                 {D::kMoveZValue, L"-1", 0},      {D::kSetZValue, L"abc", 5026},  {D::kConnectValue, L" 2 ", 0}};
    for (const auto& c : cases) EXPECT_EQ(D::checkValue(c.field, c.text), c.message) << kv::toUtf8(c.text);
    EXPECT_EQ(std::wstring(D::proposedCopyName(L"plan.dwg").GetString()), L"plan" + utilText(5029));
    EXPECT_EQ(std::wstring(D::proposedCopyName(L"plan").GetString()), utilText(5029));
}

// First use: every switch off, the values 0, the selected-objects radio on with its buttons.
// Two picks add up without repeats; a quick selection replaces the list and locks the pick.
TEST_F(ImportDialogTest, FirstUseAndTheSelectionList) {
    const KvDbObjectId a = line(0), b = line(1), c = line(2);
    D dialog(nullptr);
    EXPECT_NE(run(dialog,
                  [&](kvui::DialogDriver& d) {
                      for (UINT box : {D::kMoveZ, D::kCreateZ, D::kSetZ, D::kConnect, D::kDeleteProxy, D::kAudit,
                                       D::kPurge, D::kMeasurement, D::kDigits, D::kEntire})
                          EXPECT_EQ(d.checked(static_cast<int>(box)), 0) << box;
                      EXPECT_EQ(d.checked(D::kSelected), 1);
                      for (UINT field : {D::kMoveZValue, D::kSetZValue, D::kConnectValue, D::kDigitsValue}) {
                          EXPECT_EQ(std::wcstod(d.text(static_cast<int>(field)).c_str(), nullptr), 0.0) << field;
                          EXPECT_FALSE(enabled(d, field)) << field;
                      }
                      EXPECT_EQ(d.text(D::kCount), countText(0));
                      EXPECT_TRUE(enabled(d, D::kPick));
                      EXPECT_TRUE(enabled(d, D::kQuickSelect));
                      kvcore::InputQueue::instance().select({a, b});
                      d.click(D::kPick);
                      kvcore::InputQueue::instance().select({b, c});
                      d.click(D::kPick);
                      EXPECT_EQ(d.text(D::kCount), countText(3));
                      EXPECT_FALSE(enabled(d, D::kQuickSelect));
                      kvcore::InputQueue::instance().select({c});
                      d.click(D::kQuickSelect);
                      EXPECT_EQ(d.text(D::kCount), countText(1)) << "the quick selection replaces the list";
                      EXPECT_FALSE(enabled(d, D::kPick));
                      d.cancel();
                  }),
              IDOK);
    ASSERT_EQ(dialog.selectionList().length(), 1);
    EXPECT_EQ(dialog.selectionList()[0], c);
    EXPECT_EQ(dialog.selectionMode(), D::kQuickSelected);
}

// A refused value keeps the dialog open; a good one and a cancelled file dialog for the clean
// copy: the manager's record runs without the proxy step, the stored choice keeps it.
TEST_F(ImportDialogTest, OkChecksTheValuesAndACancelledCopyDropsOnlyTheProxyStep) {
    D dialog(nullptr);
    std::vector<std::wstring> messages;
    EXPECT_EQ(run(dialog,
                  [&](kvui::DialogDriver& d) {
                      d.click(D::kDigits);
                      EXPECT_TRUE(enabled(d, D::kDigitsValue));
                      d.setText(D::kDigitsValue, L"17");
                      ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
                          messages.push_back(r.text);
                          return IDOK;
                      });
                      d.ok();
                      EXPECT_TRUE(::IsWindow(d.window())) << "refused: the dialog stays";
                      d.setText(D::kDigitsValue, L"3");
                      d.click(D::kConnect);
                      d.setText(D::kConnectValue, L"0.5");
                      d.click(D::kDeleteProxy);
                      ui().expectFileCancel();
                      d.ok();
                  }),
              IDOK);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], utilText(5025));
    const JnDbImportData& handed = JnDbImportAlienDwgManager::instance().importData();
    EXPECT_EQ(handed.doDeleteProxy, 0);
    EXPECT_EQ(handed.doDigitsAfter, 1);
    EXPECT_EQ(handed.digitsAfterValue, 3);
    EXPECT_EQ(handed.doConnect, 1);
    EXPECT_DOUBLE_EQ(handed.connectValue, 0.5);
    EXPECT_EQ(handed.entireDwg, 0);
    QzRegistry_ reg(L"D2Utilities\\ImportAlienDwg", KvDb::kForRead, CString(), false);
    bool proxy = false;
    (void)reg.getBool(L"DeleteProxy", proxy, CString(L"0"));
    EXPECT_TRUE(proxy) << "the stored choice stays on";
    CString digits;
    ASSERT_TRUE(reg.getString(L"DigitsAfterValue", digits));
    EXPECT_EQ(std::wstring(digits.GetString()), L"3");
}

} // namespace import_dialog_tests

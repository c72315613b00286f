// The palette beside the insertion of parametric assemblies: first use, the
// parametric-only filter of its list (and of the dialog's), the settings it
// keeps, and the keyword its button types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiParamWDADialog.h"
#include "ZevaWindowUi/JnUiParamWDAModeless.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "testkit/HostFixture.h"

namespace {

class AssemblyPaletteTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        KvDbObjectId made, plain;
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().getParametricStandardStyle(made), Korv::eOk);
        ASSERT_EQ(JnDbAssemblyStyleManager::getStandardParametricStyleName(standardName), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(db, QelDbWindowAssemblyStyle::desc(), L"Schlicht", plain), Korv::eOk);
    }
    void TearDown() override {
        zeva::window::onlyParametricStyles() = false;
        kvcore::InputQueue::instance().clear();
        HostFixture::TearDown();
    }
    static std::vector<std::wstring> listed(JnUiParamWDAModeless& palette) {
        std::vector<std::wstring> out;
        HWND combo = palette.GetDlgItem(1033)->GetSafeHwnd();
        const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[128] = {0};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    static void click(JnUiParamWDAModeless& palette, int id) {
        palette.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(palette.GetDlgItem(id)->GetSafeHwnd()));
    }
    KvDbDatabase* db = nullptr;
    CString standardName;
};

TEST_F(AssemblyPaletteTest, TheFilterNarrowsTheListsAndIsKeptWithTheStyle) {
    {
        JnUiParamWDAModeless palette(nullptr);
        ASSERT_TRUE(palette.Create(1050, kvedGetKorvFrame()));
        EXPECT_EQ(static_cast<CButton*>(palette.GetDlgItem(1034))->GetCheck(), BST_UNCHECKED) << "first use";
        const std::vector<std::wstring> all = listed(palette);
        EXPECT_GE(all.size(), 2u) << "every assembly style";
        EXPECT_NE(std::find(all.begin(), all.end(), L"Schlicht"), all.end());
        EXPECT_EQ(palette.getStyleName(), standardName);
        static_cast<CButton*>(palette.GetDlgItem(1034))->SetCheck(BST_CHECKED);
        click(palette, 1034);
        EXPECT_TRUE(zeva::window::onlyParametricStyles());
        EXPECT_EQ(listed(palette), std::vector<std::wstring>{standardName.GetString()});
        EXPECT_FALSE(zeva::window::isParametricStyleName(L"Schlicht")) << "the dialog's list filters too";
        palette.setClosedByPrompt(true);
        palette.SendMessage(WM_CLOSE);
    }
    zeva::window::onlyParametricStyles() = false;
    JnUiParamWDAModeless again(nullptr);
    ASSERT_TRUE(again.Create(1050, kvedGetKorvFrame()));
    EXPECT_EQ(static_cast<CButton*>(again.GetDlgItem(1034))->GetCheck(), BST_CHECKED) << "restored";
    EXPECT_TRUE(zeva::window::onlyParametricStyles());
    EXPECT_EQ(again.getStyleName(), standardName);
    again.setClosedByPrompt(true);
}

TEST_F(AssemblyPaletteTest, AKeywordButtonTypesItsKeyword) {
    KvEdCommandStack::Scope running(L"ZEVA_PARAMETRICALWDA"); // the prompt the keyword goes to
    JnUiParamWDAModeless palette(nullptr);
    ASSERT_TRUE(palette.Create(1050, kvedGetKorvFrame()));
    click(palette, 1076);
    kvcore::InputItem item;
    ASSERT_TRUE(kvcore::InputQueue::instance().next(item, L""));
    EXPECT_EQ(item.kind, kvcore::InputItem::kText);
    EXPECT_FALSE(item.text.empty());
    EXPECT_NE(std::wstring(zeva::window::text(2013).GetString()).find(item.text), std::wstring::npos);
    palette.setClosedByPrompt(true);
}

} // namespace

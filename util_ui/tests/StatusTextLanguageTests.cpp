// A command that fails names the status beside its number in the language of its line: in the
// German product the whole line reads German, the host's English status text never shows in it.
#include <gtest/gtest.h>

#include <string>

#include "UtilUiDrawingTest.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbEntities.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"

namespace status_text_language_tests {

class StatusTextLanguageTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        QelResMgr::setLanguage(L"de-DE");
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        // A line inside the detail window (1,1)-(9,5), which the conversion also has to convert.
        testkit::addEntity(db, new KvDbLine(KvGePoint3d(2, 2, 0), KvGePoint3d(8, 2, 0)));
    }
    void TearDown() override {
        kvDocManager()->setRefuseLocks(false);
        QelResMgr::setLanguage(nullptr);
        UtilUiDrawingTest::TearDown();
    }
};

// Each command runs from a korvex script while the document refuses the lock its change needs
// (123, as when another process holds the drawing): the conversion in place and the detail
// detach into a block. Each names the status with its German short text "ungültiger
// Zusammenhang" in its German line, counts as refused, and the line holds no English status text.
TEST_F(StatusTextLanguageTest, AFailedCommandsLineNamesTheStatusInGerman) {
    CString detached;
    detached.Format(QelResMgr::getString(L"ZevaUtilUi", 4011).c_str(), 123, L"ungültiger Zusammenhang");
    const struct {
        const char* command;
        std::string script;
        std::wstring line;
    } rows[] = {
        {"ZEVA_2DCONVERSIONS in place",
         "@msgbox ok\n@dialog ZevaUtilUi:10056 { click 12196; ok }\n@msgbox ok\nZEVA_2DCONVERSIONS\n",
         QelResMgr::getString(L"ZevaBaseUi", 10591) + L" (ungültiger Zusammenhang)"},
        {"ZEVA_2D_DETACH",
         "@dialog ZevaUtilUi:1021 { set 1061 \"W1\"; click 1072; uncheck 1071; uncheck 1060; ok }\n"
         "ZEVA_2D_DETACH\n1,1\n9,5\n50,0\n",
         detached.GetString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        kvDocManager()->setRefuseLocks(true);
        const int refusedBefore = kv::refusedCommandCount();
        const size_t shown = transcript().size();
        std::wstring error;
        const bool ran = runScriptText(row.script, &error);
        kvDocManager()->setRefuseLocks(false);
        const std::wstring said = transcript().substr(shown);
        EXPECT_NE(said.find(row.line), std::wstring::npos) << kv::toUtf8(said) << (ran ? "" : kv::toUtf8(error));
        EXPECT_EQ(said.find(L"invalid context"), std::wstring::npos) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount(), refusedBefore + 1) << "a korvex script run ends with status 1";
    }
}

} // namespace status_text_language_tests

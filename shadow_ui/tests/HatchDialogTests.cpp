// The shadow hatch dialog: pattern names read from the pattern files, the list the dialog builds
// from the host's file and the pattern folder, and what OK takes over.
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ShadowUiTestUtil.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowUi/JnUiShadowHatchDialog.h"
#include "kvbase/strings.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"

namespace {

// The entries of a combo box of the running dialog.
std::vector<std::wstring> entries(kvui::DialogDriver& d, int id) {
    std::vector<std::wstring> out;
    HWND list = d.control(id);
    const int n = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

} // namespace

struct ShadowHatchDialogTest : ShadowUiTest {
    std::string support;
    void SetUp() override {
        ShadowUiTest::SetUp();
        support = tempDir() + "/root/support";
        std::filesystem::create_directories(support + "/pats");
        write("korviso.pat", "*ANSI31,ANSI Iron\n*ISO02W100, dashed\n;*HIDDEN,comment\n");
        write("korv.pat", "*ANSI31,ANSI Iron\n*BRICK,imperial\n");
        write("pats/korv.pat", "*TWICE,must not be read\n");
        write("pats/stones.pat", "*STONES,custom\n*  ,blank\n");
        resbuf root{};
        root.restype = RTSTR;
        const std::wstring folder = L"Z:" + kv::fromUtf8(tempDir()) + L"\\root\\";
        root.resval.rstring = const_cast<wchar_t*>(folder.c_str());
        ASSERT_EQ(kvedSetVar(L"ROAMABLEROOTPREFIX", &root), RTNORM);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(support + "/" + name) << text; }
    INT_PTR run(JnDbShadowHatchData& record, const std::function<void(kvui::DialogDriver&)>& drive,
                bool* modified = nullptr) {
        JnUiShadowHatchDialog dialog;
        dialog.setRecord(&record);
        ui().expectDialog({L"ZevaShadowUi", 1002}, drive);
        const INT_PTR result = dialog.DoModal();
        if (modified != nullptr) *modified = dialog.modified();
        return result;
    }
};

TEST_F(ShadowHatchDialogTest, PatternNamesComeFromTheStarLines) {
    write("lines.pat", "*ANSI31,ANSI Iron\n*  ,nothing\n;*COMMENT,skipped\nANSI32,no star\n*SOLID\n\n");
    QzArray<CString> names;
    const std::wstring path = L"Z:" + kv::fromUtf8(support) + L"\\lines.pat";
    ASSERT_TRUE(zeva::shadowui::readPatternNames(path, names));
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(std::wstring(names[0].GetString()), L"ANSI31");
    EXPECT_EQ(std::wstring(names[1].GetString()), L"SOLID");
    EXPECT_FALSE(zeva::shadowui::readPatternNames(path + L"x", names));
    EXPECT_EQ(names.GetSize(), 2);
    // Scales that read as 0 at the current precision get more decimals, 0 itself the smallest.
    EXPECT_EQ(std::wstring(zeva::shadowui::scaleText(0).GetString()), L"0.00000001");
    EXPECT_NE(std::wcstod(zeva::shadowui::scaleText(0.00002).GetString(), nullptr), 0.0);
}

TEST_F(ShadowHatchDialogTest, TheListHoldsTheHostsPatternsThenTheFoldersThenUserDefined) {
    struct Case {
        KvDb::MeasurementValue measurement;
        std::vector<std::wstring> predefined;
    };
    for (const Case& c : {Case{KvDb::kMetric, {L"SOLID", L"ANSI31", L"ISO02W100"}},
                          Case{KvDb::kEnglish, {L"SOLID", L"ANSI31", L"BRICK"}}}) {
        ASSERT_EQ(db->setMeasurement(c.measurement), Korv::eOk);
        JnDbShadowHatchData record = JnDbShadowStyleData::standard().hatch;
        EXPECT_EQ(run(record,
                      [&](kvui::DialogDriver& d) {
                          std::vector<std::wstring> expected = c.predefined;
                          expected.push_back(L"STONES");
                          std::wstring crossed, single;
                          QelResMgr::loadString(L"ZevaShadowDb", 5224, crossed);
                          QelResMgr::loadString(L"ZevaShadowDb", 5225, single);
                          expected.push_back(crossed);
                          expected.push_back(single);
                          EXPECT_EQ(entries(d, JnUiShadowHatchDialog::kPattern), expected);
                          EXPECT_EQ(d.text(JnUiShadowHatchDialog::kPattern), L"ANSI31");
                          EXPECT_FALSE(IsWindowEnabled(d.control(JnUiShadowHatchDialog::kPenWidth)));
                          d.select(JnUiShadowHatchDialog::kPattern, L"STONES");
                          EXPECT_EQ(d.selection(JnUiShadowHatchDialog::kPatternType), 1) << "custom";
                          d.cancel();
                      }),
                  IDCANCEL);
    }
}

TEST_F(ShadowHatchDialogTest, OkStoresTheAngleInATurnAndOneValueForScaleAndSpacing) {
    JnDbShadowHatchData record = JnDbShadowStyleData::standard().hatch;
    bool modified = false;
    EXPECT_EQ(run(
                  record,
                  [&](kvui::DialogDriver& d) {
                      d.select(JnUiShadowHatchDialog::kPattern, L"ISO02W100");
                      EXPECT_TRUE(IsWindowEnabled(d.control(JnUiShadowHatchDialog::kPenWidth)));
                      d.setText(JnUiShadowHatchDialog::kAngle, L"-30");
                      d.setText(JnUiShadowHatchDialog::kScale, L"0.5");
                      d.ok();
                  },
                  &modified),
              IDOK);
    EXPECT_TRUE(modified);
    EXPECT_EQ(record.patternName, L"ISO02W100");
    EXPECT_EQ(record.patternType, 1);
    EXPECT_NEAR(record.patternAngle, 330.0, 1e-6);
    EXPECT_DOUBLE_EQ(record.patternScale, 0.5);
    EXPECT_DOUBLE_EQ(record.patternSpace, 0.5) << "the spacing follows the scale";

    // A user-defined pattern: the scale follows the spacing.
    std::wstring crossed;
    QelResMgr::loadString(L"ZevaShadowDb", 5224, crossed);
    EXPECT_EQ(run(record,
                  [&](kvui::DialogDriver& d) {
                      d.select(JnUiShadowHatchDialog::kPattern, crossed);
                      EXPECT_EQ(d.checked(JnUiShadowHatchDialog::kCrossed), BST_CHECKED);
                      EXPECT_EQ(d.selection(JnUiShadowHatchDialog::kPatternType), 2) << "user-defined";
                      d.setText(JnUiShadowHatchDialog::kSpacing, L"0.2");
                      d.ok();
                  }),
              IDOK);
    EXPECT_EQ(record.patternType, 0);
    EXPECT_TRUE(record.patternDouble);
    EXPECT_DOUBLE_EQ(record.patternSpace, 0.2);
    EXPECT_DOUBLE_EQ(record.patternScale, 0.2);
}

// The hatch pattern dialog and its previews: pattern files of the support
// path, the preview scale of a pattern definition, the pages of twenty
// previews, the choice, and what a preview draws.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/QzUiHatchDialog.h"
#include "ZevaBaseUi/QzUiPreviewHatch.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntity.h"
#include "kvwin/headless.h"
#include "qelbase/QelResMgr.h"

namespace {

std::wstring baseDbKvr() {
    std::string path = ZEVA_BASEUI_KVR;
    const std::string tail = "base_ui/res/de-DE/ZevaBaseUi.kvr";
    path.replace(path.size() - tail.size(), tail.size(), "base_db/res/de-DE/ZevaBaseDb.kvr");
    return std::wstring(path.begin(), path.end());
}

CString dbText(unsigned id) { return CString(QelResMgr::getString(L"ZevaBaseDb", id).c_str()); }

void setSupportPath(const std::wstring& path) {
    resbuf rb{};
    rb.restype = RTSTR;
    std::wstring copy = path;
    rb.resval.rstring = copy.data();
    ASSERT_EQ(kvedSetVar(L"KORVPREFIX", &rb), RTNORM);
}

class HatchDialogTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        const std::wstring db = baseDbKvr();
        ASSERT_TRUE(addResourceFile(L"ZevaBaseDb", std::string(db.begin(), db.end())));
    }
    void TearDown() override {
        setSupportPath(L"");
        FrameworkDialogFixture::TearDown();
    }
    void writePattern(const std::string& file, const std::string& text) {
        std::ofstream out(mSupport.native(file));
        out << text;
    }
    // `count` one-family custom patterns P00, P01, … in the support folder.
    void writeMany(int count) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "P%02d", i % 100);
            writePattern(std::string(name) + ".pat", std::string("*") + name + ", Muster " + name + "\n0, 0,0, 0,2\n");
        }
    }
    std::wstring folder() const { return mSupport.file(""); }
    testkit::TempDir mSupport{"zeva-hatch"};
};

TEST(HatchPatternSettings, PreviewScaleFromTheFamiliesExtent) {
    QzArray<CString> lines;
    lines.Add(L"*ANSI31, Stahl");
    lines.Add(L"45, 0,0, 0,3.175");
    CString name = L"ansi31", description;
    double scale = 0;
    ASSERT_TRUE(QzUiHatchDialog::getPatternSettings(lines, name, description, scale, true));
    EXPECT_NEAR(scale, 2.8976, 1e-4);
    EXPECT_EQ(name, CString(L"ANSI31")) << "as the file spells it";
    EXPECT_EQ(description, CString(L"Stahl"));

    // A header of another name: nothing collected, no description.
    name = L"other";
    description.Empty();
    ASSERT_TRUE(QzUiHatchDialog::getPatternSettings(lines, name, description, scale, true));
    EXPECT_TRUE(description.IsEmpty());
    EXPECT_EQ(scale, 0.0) << "no lines give no extent: scale 0, never a non-finite one";

    // Dashes: the end point and the gap ratio decide the factor.
    QzArray<CString> dashed;
    dashed.Add(L"*D,dashed");
    dashed.Add(L"0, 0,0, 0,10, 10,-50");
    name = L"D";
    ASSERT_TRUE(QzUiHatchDialog::getPatternSettings(dashed, name, description, scale, false));
    // end (0, 60): extent 60; r = 50/10 = 5 → f = 0.07 for one line.
    EXPECT_NEAR(scale, 1.0 / 60 * 0.07 * 115, 1e-9);
}

TEST_F(HatchDialogTest, FamiliesPagesAndChoice) {
    writeMany(21);
    writePattern("korv.pat", "*KORVONLY, x\n0,0,0,0,1\n");
    writePattern("KORV.pat", "*KORV, upper-case name\n0,0,0,0,1\n");
    writePattern("ansi31.pat", "*ANSI31, eigenes\n45, 0,0, 0,3.175\n");
    writePattern("brick.pat", "*BRICK, Bricks\n0,0,0,0,6\n");
    setSupportPath(folder());

    CString chosen = L"P20";
    QzUiHatchDialog* seen = nullptr;
    ui().expectDialog(
        {zeva::ui::kResourceModule, static_cast<int>(QzUiHatchDialog::kTemplate)}, [&](kvui::DialogDriver& d) {
            QzUiHatchDialog& dlg = *seen;
            EXPECT_EQ(dlg.hatchType(), QzUiHatchDialog::predefined)
                << "ANSI31 is in the standard file, the first family in order";
            d.select(QzUiHatchDialog::kTypeCombo, 1);
            ASSERT_EQ(dlg.hatchType(), QzUiHatchDialog::custom);
            const auto& custom = dlg.patterns(QzUiHatchDialog::custom);
            EXPECT_EQ(custom.GetSize(), 24) << "21 + KORV + ansi31 + brick; korv.pat skipped";
            bool sawLower = false, sawUpper = false;
            for (INT_PTR i = 0; i < custom.GetSize(); ++i) {
                sawLower |= custom[i].name == L"KORVONLY";
                sawUpper |= custom[i].name == L"KORV";
                if (custom[i].name == L"ANSI31") {
                    EXPECT_NEAR(custom[i].previewScale, 2.8976, 1e-4);
                }
            }
            EXPECT_FALSE(sawLower);
            EXPECT_TRUE(sawUpper);
            EXPECT_TRUE(::IsWindowEnabled(d.control(QzUiHatchDialog::kNextButton)));
            EXPECT_FALSE(::IsWindowEnabled(d.control(QzUiHatchDialog::kPrevButton)));
            d.click(QzUiHatchDialog::kNextButton);
            EXPECT_EQ(dlg.page(), 1);
            EXPECT_FALSE(::IsWindowEnabled(d.control(QzUiHatchDialog::kNextButton)));
            EXPECT_EQ(CString(dlg.preview(4)->hatch()->patternName()), CString(L"SOLID")) << "empty slots show SOLID";
            EXPECT_TRUE(dlg.toolTipText(4).IsEmpty());
            // A brick entry's tip: description, blank, line break, full file name.
            d.select(QzUiHatchDialog::kPatternList, L"BRICK");
            const int k = dlg.highlightedButton();
            EXPECT_EQ(dlg.toolTipText(k).Left(8), CString(L"Bricks \n"));
            EXPECT_NE(dlg.toolTipText(k).Find(L"brick.pat"), -1);
            // Clicking a preview picks its entry.
            d.click(QzUiHatchDialog::kFirstPreview);
            d.ok();
        });
    QzUiHatchDialog dialog(chosen, nullptr);
    seen = &dialog;
    chosen = L"ANSI31";
    dialog.patternName = chosen;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.patternName, dialog.patterns(QzUiHatchDialog::custom)[dialog.page() * 20].name);
}

TEST_F(HatchDialogTest, UnknownNameOpensOnSolidAndItem45ShowsPage3) {
    writeMany(50);
    setSupportPath(folder());
    CString name = L"ansi31x";
    QzUiHatchDialog* seen = nullptr;
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiHatchDialog::kTemplate)},
                      [&](kvui::DialogDriver& d) {
                          QzUiHatchDialog& dlg = *seen;
                          EXPECT_EQ(dlg.patternName, dbText(5042)) << "not found: the solid entry";
                          EXPECT_EQ(::SendMessageW(d.control(QzUiHatchDialog::kPatternList), LB_GETCURSEL, 0, 0), 0);
                          d.select(QzUiHatchDialog::kTypeCombo, 1);
                          d.select(QzUiHatchDialog::kPatternList, 45);
                          EXPECT_EQ(dlg.page(), 2);
                          EXPECT_EQ(dlg.highlightedButton(), 5);
                          EXPECT_EQ(dlg.preview(5)->highlighted, 1);
                          d.cancel();
                      });
    QzUiHatchDialog dialog(name, nullptr);
    seen = &dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(HatchDialogTest, CaseDiffersNotFoundAndAnUnopenableFileIsReported) {
    setSupportPath(folder());
    writePattern("broken.pat", "*BROKEN, x\n0,0,0,0,1\n");
    ::chmod(mSupport.native("broken.pat").c_str(), 0);
    const bool readable = std::ifstream(mSupport.native("broken.pat")).good(); // root reads anyway
    std::wstring reported;
    if (!readable)
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            reported = r.text;
            return IDOK;
        });
    CString name = L"ansi31";
    QzUiHatchDialog* seen = nullptr;
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiHatchDialog::kTemplate)},
                      [&](kvui::DialogDriver& d) {
                          EXPECT_EQ(seen->patternName, dbText(5042)) << "the look-up by name is case-sensitive";
                          d.cancel();
                      });
    QzUiHatchDialog dialog(name, nullptr);
    seen = &dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(name, CString(L"ansi31")) << "Cancel leaves the caller's name";
    if (!readable) {
        EXPECT_NE(reported.find(L"broken.pat"), std::wstring::npos);
    }
}

class PreviewHatchTest : public HatchDialogTest {
protected:
    void SetUp() override {
        HatchDialogTest::SetUp();
        mParent.CreateEx(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0);
        CWnd placeholder;
        placeholder.CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 72, 72), &mParent, 100);
        placeholder.Detach();
    }
    void TearDown() override {
        mParent.DestroyWindow();
        HatchDialogTest::TearDown();
    }
    CWnd mParent;
};

TEST_F(PreviewHatchTest, DenseUserDefinedAndFlippedPreviews) {
    // 5000 lines on the 100 x 100 square: drawn at 2.5 times the scale, 5 times below 1.
    writePattern("dense.pat", "*DENSE, dicht\n0, 0,0, 0,0.02\n");
    writePattern("dense2.pat", "*DENSE2, dicht\n0, 0,0, 0,0.04\n");
    writePattern("diag.pat", "*DIAG, eine Linie\n45, 0,0, 0,1000\n");
    setSupportPath(folder());
    CString dense = L"DENSE";
    QzUiPreviewHatch preview(&mParent, 100, dense, 1.0, true);
    EXPECT_NEAR(preview.hatch()->patternScale(), 2.5, 1e-9);
    CRect rect;
    preview.GetWindowRect(&rect);
    mParent.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 10, 72, 72)) << "in the placeholder's place";
    CString coarser = L"DENSE2"; // 5000 lines at scale 0.5
    preview.setPreviewPattern(coarser, 0.5, true);
    EXPECT_NEAR(preview.hatch()->patternScale(), 2.5, 1e-9) << "five times 0.5";

    CString single = dbText(5224);
    preview.setPreviewPattern(single, 10, true);
    const int singleLines = preview.hatch()->numHatchLines();
    EXPECT_GT(singleLines, 4);
    CString crossed = dbText(5225);
    preview.setPreviewPattern(crossed, 10, true);
    EXPECT_NEAR(preview.hatch()->numHatchLines(), 2 * singleLines, 2);

    // One line from (0, 0) up to the right: after the flip it leaves the lower-left corner.
    CString diagonal = L"DIAG";
    preview.setPreviewPattern(diagonal, 1.0, true);
    ASSERT_EQ(preview.hatch()->numHatchLines(), 1);
    kvwin::Image image = kvwin::snapshot(preview.GetSafeHwnd());
    const int w = 62, h = 62;
    EXPECT_GT(testkit::countColor(image, RECT{4, h / 2, w / 2, h - 4}, RGB(0, 0, 0)), 10) << "lower left";
    EXPECT_EQ(testkit::countColor(image, RECT{4, 4, w / 2 - 4, h / 2 - 4}, RGB(0, 0, 0)), 0) << "upper left";
    EXPECT_EQ(preview.drawnLines(), 1);

    // Not usable: the red cross and no pattern lines.
    preview.setPreviewPattern(diagonal, 1.0, false);
    image = kvwin::snapshot(preview.GetSafeHwnd());
    EXPECT_GT(testkit::countColor(image, RECT{0, 0, w, h}, RGB(255, 0, 0)), 20);
    EXPECT_EQ(preview.drawnLines(), 0);
}

} // namespace

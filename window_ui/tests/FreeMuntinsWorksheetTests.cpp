// The free-muntins worksheet beside the drawing: the values it shows on first
// use, what it stores when it closes, and that a cancelled one stores nothing.
#include <gtest/gtest.h>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaWindowUi/JnUiFreeMuntinsModeless.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "testkit/HostFixture.h"

namespace {

class FreeMuntinsWorksheetTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
    }
    void TearDown() override {
        kvcore::InputQueue::instance().clear();
        HostFixture::TearDown();
    }
    static CString stored(const wchar_t* name) {
        QzRegistry_ reg(CString(L"Window\\FreeMuntins"), KvDb::kForRead, CString(), false);
        CString text;
        (void)reg.getString(name, text);
        return text;
    }
    static bool open(JnUiFreeMuntinsModeless& sheet) {
        sheet.setIsModeless(true);
        return sheet.Create(7, kvedGetKorvFrame()) != FALSE;
    }
    static double value(CKvUiNumericEdit& edit) {
        double v = -1;
        EXPECT_TRUE(edit.GetValue(v));
        return v;
    }
    KvDbDatabase* db = nullptr;
};

TEST_F(FreeMuntinsWorksheetTest, FirstUseShowsTheDefaultsInDrawingUnits) {
    const struct {
        int insunits;
        double length;
    } cases[] = {{4, 50.0}, {6, 0.05}};
    for (const auto& c : cases) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        JnUiFreeMuntinsModeless sheet(kvedGetKorvFrame());
        ASSERT_TRUE(open(sheet));
        EXPECT_NEAR(value(sheet.widthEdit()), c.length, 1e-9) << "units " << c.insunits;
        EXPECT_NEAR(value(sheet.depthEdit()), c.length, 1e-9);
        EXPECT_NEAR(sheet.width(), c.length, 1e-9);
        EXPECT_EQ(sheet.applyTo(), 1) << "button 1007 checked";
        EXPECT_EQ(static_cast<CButton*>(sheet.GetDlgItem(1008))->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(sheet.eraseGeometry(), 1);
        EXPECT_EQ(sheet.getHelpId(), 24007u);
        sheet.setWasCanceled(true); // nothing stored: the next case sees a fresh profile too
    }
    EXPECT_TRUE(stored(L"Width").IsEmpty());
}

TEST_F(FreeMuntinsWorksheetTest, ItsFieldsGrowWithTheWorksheet) {
    JnUiFreeMuntinsModeless sheet(kvedGetKorvFrame());
    ASSERT_TRUE(open(sheet));
    CRect before, edit, after;
    sheet.GetWindowRect(&before);
    sheet.GetDlgItem(1001)->GetWindowRect(&edit);
    sheet.MoveWindow(before.left, before.top, before.Width() + 80, before.Height() + 20);
    sheet.GetDlgItem(1001)->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), edit.Width() + 80);
    EXPECT_EQ(after.Height(), edit.Height()) << "the edit keeps its height";
    sheet.setWasCanceled(true);
}

TEST_F(FreeMuntinsWorksheetTest, ClosingStoresTheValuesForTheMeasurementSystemAndCancelStoresNothing) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
    {
        JnUiFreeMuntinsModeless sheet(kvedGetKorvFrame());
        ASSERT_TRUE(open(sheet));
        sheet.widthEdit().SetWindowText(L"0.03");
        static_cast<CButton*>(sheet.GetDlgItem(1007))->SetCheck(BST_UNCHECKED);
        static_cast<CButton*>(sheet.GetDlgItem(1008))->SetCheck(BST_CHECKED);
        static_cast<CButton*>(sheet.GetDlgItem(1011))->SetCheck(BST_UNCHECKED);
        EXPECT_NEAR(sheet.width(), 0.03, 1e-12) << "the command reads the controls while it runs";
        EXPECT_EQ(sheet.applyTo(), 0);
        sheet.setClosedByPrompt(true); // the command ends it
    }
    EXPECT_NEAR(std::wcstod(stored(L"Width").GetString(), nullptr), 30.0, 1e-9) << "stored in millimetres";
    EXPECT_NEAR(std::wcstod(stored(L"Depth").GetString(), nullptr), 50.0, 1e-9);
    EXPECT_STREQ(stored(L"ApplyTo").GetString(), L"0");
    EXPECT_STREQ(stored(L"EraseGeometry").GetString(), L"0");

    {
        KvEdCommandStack::Scope running(L"ZEVA_MUNTINS"); // what the Escape cancels
        JnUiFreeMuntinsModeless sheet(kvedGetKorvFrame());
        ASSERT_TRUE(open(sheet));
        EXPECT_NEAR(value(sheet.widthEdit()), 0.03, 1e-12);
        EXPECT_EQ(sheet.eraseGeometry(), 0);
        sheet.widthEdit().SetWindowText(L"0.2");
        MSG escape{sheet.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        EXPECT_TRUE(sheet.PreTranslateMessage(&escape));
        EXPECT_TRUE(sheet.wasCanceled());
    }
    EXPECT_NEAR(std::wcstod(stored(L"Width").GetString(), nullptr), 30.0, 1e-9) << "Cancel keeps the last values";

    // A refused length keeps the value it had.
    {
        JnUiFreeMuntinsModeless sheet(kvedGetKorvFrame());
        ASSERT_TRUE(open(sheet));
        sheet.depthEdit().SetWindowText(L"0");
        EXPECT_NEAR(sheet.depth(), 0.05, 1e-12);
        sheet.setClosedByPrompt(true);
    }
    EXPECT_NEAR(std::wcstod(stored(L"Depth").GetString(), nullptr), 50.0, 1e-9);
}

} // namespace

// The enumeration combo box and the units dialogs of the options page.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiUnitsDetailDlg.h"
#include "ZevaBaseUi/QzUiUnitsScaleDlg.h"

namespace {

enum class Fruit : int { apple = 1, pear = 2, plum = 3 };

class UnitsDialogsTest : public FrameworkDialogFixture {};

std::wstring windowText(HWND h) {
    wchar_t buffer[256] = {0};
    ::GetWindowTextW(h, buffer, 256);
    return buffer;
}

TEST(EnumCombo, FirstRegistrationWinsAndUnknownTextsGiveAllOnes) {
    QzUiEnumCombo<Fruit> combo(100);
    combo.registerString(L"Obst", Fruit::apple);
    combo.registerString(L"Obst", Fruit::pear);
    combo.registerString(L"Pflaume", Fruit::plum);
    combo.registerString(L"Birne", Fruit::pear);
    EXPECT_EQ(combo.getValueByString(L"Obst"), Fruit::apple);
    EXPECT_EQ(combo.getValueByString(L"obst"), static_cast<Fruit>(-1)) << "case-sensitive";
    EXPECT_EQ(combo.getStringByValue(Fruit::pear), CString(L"Obst"));
    EXPECT_TRUE(combo.getStringByValue(static_cast<Fruit>(9)).IsEmpty());
    EXPECT_EQ(combo.getVal(), static_cast<Fruit>(0));
}

TEST_F(UnitsDialogsTest, AreaUnitBringsItsPrecisionAndSuffix) {
    EXPECT_EQ(QzUiUnitsDetailDlg::getUnitSuffix(QelUnit::kCubicDecimeter), CString(L"dm3"));
    EXPECT_EQ(QzUiUnitsDetailDlg::getUnitSuffix(QelUnit::kSquareInch), CString(L" Sq.In."));
    EXPECT_TRUE(QzUiUnitsDetailDlg::getUnitSuffix(QelUnit::kMeter).IsEmpty());

    QzUiUnitsDetailDlg dialog;
    dialog.areaPrecision = static_cast<QzUiUnitsDetailDlg::AreaPrecision>(4);
    dialog.areaSuffix = L"qm";
    ui().expectDialog(
        {zeva::ui::kResourceModule, static_cast<int>(QzUiUnitsDetailDlg::kTemplate)}, [&](kvui::DialogDriver& d) {
            EXPECT_EQ(windowText(d.control(QzUiUnitsDetailDlg::kAreaSuffixEdit)), L"qm");
            EXPECT_EQ(::SendMessageW(d.control(QzUiUnitsDetailDlg::kVolumeUnitCombo), CB_GETCOUNT, 0, 0), 6)
                << "no 177 among the volumes";
            // A value without an entry keeps the selection.
            auto* volume = dynamic_cast<QzUiEnumCombo<QelUnit::BuiltinUnits>*>(
                dialog.getProperty(QzUiUnitsDetailDlg::kVolumeUnitCombo));
            ASSERT_NE(volume, nullptr);
            const LRESULT before = ::SendMessageW(d.control(QzUiUnitsDetailDlg::kVolumeUnitCombo), CB_GETCURSEL, 0, 0);
            volume->setVal(QelUnit::kCubicDecimeter);
            dialog.UpdateData(FALSE);
            EXPECT_EQ(::SendMessageW(d.control(QzUiUnitsDetailDlg::kVolumeUnitCombo), CB_GETCURSEL, 0, 0), before);
            volume->setVal(QelUnit::kCubicMeter);
            dialog.UpdateData(FALSE);

            d.select(QzUiUnitsDetailDlg::kAreaUnitCombo, zeva::ui::text(10635).GetString());
            EXPECT_EQ(windowText(d.control(QzUiUnitsDetailDlg::kAreaSuffixEdit)), L" Sq.In.");
            d.ok();
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.areaUnit, QelUnit::kSquareInch);
    EXPECT_EQ(static_cast<int>(dialog.areaPrecision), 2);
    EXPECT_EQ(dialog.areaSuffix, CString(L" Sq.In."));
    EXPECT_EQ(dialog.volumeUnit, QelUnit::kCubicMeter);
    EXPECT_EQ(dialog.volumeSuffix, CString(L"m3"));
}

TEST_F(UnitsDialogsTest, ScaleQuestionWithTheBoxCleared) {
    QzUiUnitsScaleDlg dialog;
    ui().expectDialog(
        {zeva::ui::kResourceModule, static_cast<int>(QzUiUnitsScaleDlg::kTemplate)}, [](kvui::DialogDriver& d) {
            EXPECT_EQ(::SendMessageW(d.control(QzUiUnitsScaleDlg::kScaleCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
            d.check(QzUiUnitsScaleDlg::kScaleCheck, false);
            d.ok();
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.scaleObjects, 0);
}

} // namespace

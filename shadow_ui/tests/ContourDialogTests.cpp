// The contour dialog on the working drawing's layers and linetypes: what it shows of the record,
// what OK takes over, and the values it refuses before anything reaches the record.
#include <functional>
#include <memory>

#include "ShadowUiTestUtil.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowUi/JnUiContourDialog.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelResMgr.h"

struct ContourDialogTest : ShadowUiTest {
    // Runs the dialog on the record with `drive` answering it; the dialog's result.
    INT_PTR run(JnDbShadowContourData& record, const std::function<void(kvui::DialogDriver&)>& drive,
                bool* modified = nullptr) {
        JnUiContourDialog dialog;
        dialog.setRecord(&record);
        ui().expectDialog({L"ZevaShadowUi", 1001}, drive);
        const INT_PTR result = dialog.DoModal();
        if (modified != nullptr) *modified = dialog.modified();
        return result;
    }
};

namespace {
JnDbShadowContourData standardContour() { return JnDbShadowStyleData::standard().contour; }
} // namespace

TEST_F(ContourDialogTest, OkWithoutChangesLeavesTheRecordUnmodified) {
    JnDbShadowContourData record = standardContour();
    record.layer = L"Shadow";
    bool modified = true;
    EXPECT_EQ(run(
                  record,
                  [&](kvui::DialogDriver& d) {
                      EXPECT_EQ(d.text(JnUiContourDialog::kLayer), L"Shadow");
                      EXPECT_EQ(d.text(JnUiContourDialog::kLinetypeScale), L"1.0000");
                      EXPECT_EQ(currentLayer(), L"Shadow") << "the chosen layer is current";
                      d.ok();
                  },
                  &modified),
              IDOK);
    EXPECT_FALSE(modified);
    EXPECT_EQ(record.layer, L"Shadow");

    // A record layer that begins a longer name takes the first match; one no layer begins with
    // leaves the record's layer empty.
    for (auto [given, taken] : {std::pair(L"ShadowL", L"ShadowLines"), std::pair(L"Nothing", L"")}) {
        record.layer = given;
        EXPECT_EQ(run(record, [](kvui::DialogDriver& d) { d.ok(); }), IDOK);
        EXPECT_EQ(record.layer, taken);
    }
}

TEST_F(ContourDialogTest, OkTakesTheFieldsAndColourDependentPlotStylesOfferOnlyByColor) {
    setPlotStyleMode(1);
    JnDbShadowContourData record = standardContour();
    bool modified = false;
    EXPECT_EQ(run(
                  record,
                  [&](kvui::DialogDriver& d) {
                      EXPECT_EQ(d.text(JnUiContourDialog::kPlotStyle), L"ByColor");
                      EXPECT_FALSE(IsWindowEnabled(d.control(JnUiContourDialog::kPlotStyle)));
                      d.select(JnUiContourDialog::kLayer, L"ShadowLines");
                      d.setText(JnUiContourDialog::kThickness, L"-2");
                      d.setText(JnUiContourDialog::kLinetypeScale, L"2.5");
                      d.ok();
                  },
                  &modified),
              IDOK);
    EXPECT_TRUE(modified);
    EXPECT_EQ(record.plotStyleName, L"ByColor");
    EXPECT_EQ(record.layer, L"ShadowLines");
    EXPECT_DOUBLE_EQ(record.thickness, -2.0) << "negative thicknesses are accepted";
    EXPECT_DOUBLE_EQ(record.linetypeScale, 2.5);
}

TEST_F(ContourDialogTest, RefusedValuesStayOutOfTheRecord) {
    struct Case {
        unsigned field;
        const wchar_t* text;
        unsigned message;
    };
    for (const Case& c :
         {Case{JnUiContourDialog::kLinetypeScale, L"0", 5008}, Case{JnUiContourDialog::kLinetypeScale, L"-1", 5008},
          Case{JnUiContourDialog::kLinetypeScale, L"abc", 5007}, Case{JnUiContourDialog::kThickness, L"x", 5007}}) {
        JnDbShadowContourData record = standardContour();
        record.layer = L"Shadow";
        int boxes = 0;
        EXPECT_EQ(run(record,
                      [&](kvui::DialogDriver& d) {
                          d.select(JnUiContourDialog::kLayer, L"ShadowLines");
                          d.setText(c.field, c.text);
                          ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                              ++boxes;
                              std::wstring expected;
                              QelResMgr::loadString(L"ZevaShadowUi", c.message, expected);
                              EXPECT_EQ(box.text, expected);
                              EXPECT_EQ(box.caption, L"Korvex");
                              return IDOK;
                          });
                          d.ok();
                          EXPECT_FALSE(d.ended()) << "the dialog stays open";
                          d.cancel();
                      }),
                  IDCANCEL);
        EXPECT_EQ(boxes, 1) << kv::toUtf8(c.text);
        EXPECT_EQ(record.layer, L"Shadow") << "nothing was written: " << kv::toUtf8(c.text);
        EXPECT_DOUBLE_EQ(record.linetypeScale, 1.0);
        EXPECT_DOUBLE_EQ(record.thickness, 0.0);
    }
}

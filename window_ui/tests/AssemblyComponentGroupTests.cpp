// One component of a parametric assembly style in the assembly dialog's
// template: the types each group offers, which controls a type enables, the
// change codes, and the infill record shown and filled.
#include <gtest/gtest.h>

#include <vector>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowUi/JnUiParamWDAComponentGroup.h"
#include "ZevaWindowUi/JnUiParamWDAPreviewWnd.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "testkit/HostFixture.h"

namespace {

using Driver = kvui::DialogDriver;

// The three groups of the assembly dialog on its template, recording what they report.
class GroupsDialog : public QzUiDialog {
public:
    GroupsDialog() : QzUiDialog(L"ZevaWindowUi", 1051) {
        const unsigned ids[3][10] = {{10012, 1043, 1044, 1045, 1046, 1047, 1081, 1082, 1048, 7000},
                                     {10013, 1054, 1055, 1056, 1057, 1058, 1079, 1080, 1062, 7001},
                                     {10014, 1084, 1085, 1086, 1087, 1088, 1077, 1078, 1092, 7002}};
        for (const auto& g : ids)
            addProperty(
                new JnUiParamWDAComponentGroup(this, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9]));
    }
    unsigned getHelpId() override { return 0; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override {
        if (child != nullptr) reports.push_back({child->getId(), code});
        UpdateData(FALSE);
    }
    JnUiParamWDAComponentGroup* group(unsigned id) const {
        return dynamic_cast<JnUiParamWDAComponentGroup*>(getProperty(id));
    }
    std::vector<std::pair<unsigned, unsigned>> reports;
};

class AssemblyComponentGroupTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk);
        for (const wchar_t* name : {L"Fenster A", L"Beide"})
            ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), name, windowStyle), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(db, QelDbDoorStyle::desc(), L"Tür A", doorStyle), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(db, QelDbDoorStyle::desc(), L"Beide", doorStyle), Korv::eOk);
    }
    // Runs the dialog with every group showing a component of valid sizes (as the assembly
    // dialog loads its style before the user acts: an exchange refuses sizes of 0).
    void run(const std::function<void(GroupsDialog&, Driver&)>& handler) {
        GroupsDialog dialog;
        ui().expectDialog({L"ZevaWindowUi", 1051}, [&](Driver& d) {
            JnDbAssemblyStyleInfillData valid;
            valid.setWidth(1000);
            valid.getHeight() = 1500;
            valid.getParapet() = 500;
            for (unsigned id : {10012u, 10013u, 10014u}) {
                valid.setType(id == 10013 ? JnDbAssemblyStyleInfillData::kDoor : JnDbAssemblyStyleInfillData::kNone);
                EXPECT_EQ(dialog.group(id)->loadFromData(valid), Korv::eOk);
            }
            dialog.UpdateData(FALSE);
            handler(dialog, d);
        });
        (void)dialog.DoModal();
    }
    static bool enabled(Driver& d, int id) { return IsWindowEnabled(d.control(id)) != FALSE; }
    static std::vector<std::wstring> items(Driver& d, int id) {
        std::vector<std::wstring> out;
        HWND combo = d.control(id);
        const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[128] = {0};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    static std::wstring kind(int type) { return JnUiParamWDAComponentGroup::kindText(type).GetString(); }

    KvDbDatabase* db = nullptr;
    KvDbObjectId windowStyle, doorStyle;
};

TEST_F(AssemblyComponentGroupTest, TypeTextsAreExactAndTheMainComponentCannotBeEmpty) {
    EXPECT_EQ(JnUiParamWDAComponentGroup::kindFromText(JnUiParamWDAComponentGroup::kindText(0)), 0);
    EXPECT_EQ(JnUiParamWDAComponentGroup::kindFromText(JnUiParamWDAComponentGroup::kindText(1)), 1);
    EXPECT_EQ(JnUiParamWDAComponentGroup::kindFromText(JnUiParamWDAComponentGroup::kindText(2)), 2);
    CString lower = JnUiParamWDAComponentGroup::kindText(0);
    lower.MakeLower();
    EXPECT_EQ(JnUiParamWDAComponentGroup::kindFromText(lower), -1) << "case counts";
    EXPECT_EQ(JnUiParamWDAComponentGroup::kindFromText(CString()), -1);
    EXPECT_TRUE(JnUiParamWDAComponentGroup::kindText(3).IsEmpty());

    run([&](GroupsDialog& dialog, Driver& d) {
        EXPECT_EQ(items(d, 1054), (std::vector<std::wstring>{kind(0), kind(1)})) << "door and window only";
        EXPECT_EQ(items(d, 1043), (std::vector<std::wstring>{kind(2), kind(0), kind(1)}));
        EXPECT_EQ(d.text(1054), kind(0));
        EXPECT_EQ(d.text(1043), kind(2)) << "the side groups start empty";
        // An empty component: only its type list can be used.
        EXPECT_TRUE(enabled(d, 1043));
        for (int id : {1044, 1045, 1046, 1047, 1081, 1082}) EXPECT_FALSE(enabled(d, id)) << id;
        ASSERT_NE(dialog.group(10012)->picture(), nullptr);
        EXPECT_EQ(dialog.group(10012)->picture()->kind(), 0);
        EXPECT_EQ(dialog.group(10013)->picture()->kind(), 1) << "a door";
        d.cancel();
    });
}

TEST_F(AssemblyComponentGroupTest, ATypeEnablesItsControlsAndSwitchesTheStyleList) {
    run([&](GroupsDialog& dialog, Driver& d) {
        d.select(1043, kind(1));
        ASSERT_FALSE(dialog.reports.empty());
        EXPECT_EQ(dialog.reports.back(), (std::pair<unsigned, unsigned>{10012, 1}));
        EXPECT_EQ(dialog.group(10012)->picture()->kind(), 2) << "a window";
        for (int id : {1043, 1044, 1045, 1081, 1082}) EXPECT_TRUE(enabled(d, id)) << id;
        EXPECT_NE(enabled(d, 1046), enabled(d, 1047)) << "height or parapet, as the radio buttons say";
        EXPECT_EQ(dialog.group(10012)->styleList()->getStyleClass(), QelDbWindowStyle::desc());
        d.select(1044, L"Beide");
        d.select(1043, kind(0));
        EXPECT_EQ(dialog.group(10012)->styleList()->getStyleClass(), QelDbDoorStyle::desc());
        EXPECT_EQ(d.text(1044), L"Beide") << "a name of both kinds stays";

        d.click(1082);
        EXPECT_TRUE(enabled(d, 1047));
        EXPECT_FALSE(enabled(d, 1046));
        EXPECT_EQ(dialog.reports.back(), (std::pair<unsigned, unsigned>{10012, 7}));
        d.click(1081);
        EXPECT_EQ(dialog.reports.back(), (std::pair<unsigned, unsigned>{10012, 6}));
        EXPECT_TRUE(enabled(d, 1046));
        d.select(1043, kind(2));
        for (int id : {1044, 1045, 1046, 1047, 1081, 1082}) EXPECT_FALSE(enabled(d, id)) << id;
        d.cancel();
    });
}

TEST_F(AssemblyComponentGroupTest, TheInfillRecordIsShownAndFilled) {
    JnDbAssemblyStyleData style;
    ASSERT_EQ(style.setHeight(2000), Korv::eOk);
    JnDbAssemblyStyleInfillData empty; // empty, but still naming a window style
    empty.setType(JnDbAssemblyStyleInfillData::kNone);
    empty.setStyle(windowStyle);
    empty.setWidth(900);
    empty.setHeightParameter(JnDbAssemblyStyleInfillData::kParapet);
    (void)empty.setParapet(800, style);
    run([&](GroupsDialog& dialog, Driver& d) {
        JnUiParamWDAComponentGroup* left = dialog.group(10012);
        ASSERT_EQ(left->loadFromData(empty), Korv::eOk);
        dialog.UpdateData(FALSE);
        EXPECT_EQ(d.text(1043), kind(2));
        EXPECT_EQ(d.text(1044), L"Beide") << "the style it had, greyed out";
        EXPECT_FALSE(enabled(d, 1044));
        EXPECT_EQ(d.checked(1082), 1);

        // As a window, the shown style and sizes go into the record.
        d.select(1043, kind(1));
        JnDbAssemblyStyleInfillData out;
        dialog.UpdateData(TRUE);
        ASSERT_EQ(left->storeToData(out, style), Korv::eOk);
        EXPECT_EQ(out.getType(), JnDbAssemblyStyleInfillData::kWindow);
        EXPECT_EQ(out.getStyle(), windowStyle);
        EXPECT_DOUBLE_EQ(out.getWidth(), 900);
        EXPECT_EQ(out.getHeightParameter(), JnDbAssemblyStyleInfillData::kParapet);

        // A style name that is not found keeps the record's style; type none keeps it too.
        left->styleList()->setVal(L"Fehlt");
        JnDbAssemblyStyleInfillData kept = out;
        ASSERT_EQ(left->storeToData(kept, style), Korv::eOk);
        EXPECT_EQ(kept.getStyle(), windowStyle);
        left->selectKind(2, true);
        ASSERT_EQ(left->storeToData(kept, style), Korv::eOk);
        EXPECT_EQ(kept.getType(), JnDbAssemblyStyleInfillData::kNone);
        EXPECT_EQ(kept.getStyle(), windowStyle);
        d.cancel();
    });
}

} // namespace

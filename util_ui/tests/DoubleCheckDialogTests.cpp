// The doubled-object check dialog: its first labels, the AllTypes switch locking the kinds, the
// start button needing a switch, the classes handed to the manager, the refusal of an existing
// layer, and settings stored only when a check starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaUtilUi/QzUiDoubleCheckDlg.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXline.h"
#include "kvrx/KvRxObject.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbPolygon.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"
#include "UtilUiDrawingTest.h"
#include "testkit/ModelSpace.h"

namespace double_check_tests {

using D = QzUiDoubleCheckDlg;

std::wstring baseText(unsigned id) { return QelResMgr::getString(L"ZevaBaseUi", id); }

bool storedText(const wchar_t* name) {
    QzRegistry_ reg(L"DoubleCheck", KvDb::kForRead, CString(), false);
    CString value;
    return reg.getString(name, value);
}
bool storedSwitch(const wchar_t* name) {
    QzRegistry_ reg(L"DoubleCheck", KvDb::kForRead, CString(), false);
    bool on = false;
    (void)reg.getBool(name, on, CString(L"FALSE"));
    return on;
}

class DoubleCheckDialogTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void run(const std::function<void(kvui::DialogDriver&, D&)>& drive) {
        D dialog(L"ZevaUtilUi", D::kTemplate, D::kLayout, nullptr);
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(D::kTemplate)},
                          [&](kvui::DialogDriver& d) { drive(d, dialog); });
        (void)dialog.DoModal();
    }
    static bool enabled(kvui::DialogDriver& d, UINT id) {
        return ::IsWindowEnabled(d.control(static_cast<int>(id))) != 0;
    }
};

// At start all kinds are on and AllTypes off; AllTypes on locks them on, off unlocks them and
// keeps them on; with every switch off the check cannot start. Closing stores nothing.
TEST_F(DoubleCheckDialogTest, AllTypesLocksTheKindsAndTheStartNeedsASwitch) {
    run([](kvui::DialogDriver& d, D&) {
        EXPECT_EQ(d.text(D::kSelectionLabel), L"0" + baseText(10670));
        EXPECT_EQ(d.text(D::kResultLabel), L"");
        EXPECT_EQ(d.text(D::kLayerName), baseText(10671));
        EXPECT_EQ(d.checked(D::kAllTypes), 0);
        d.click(D::kAllTypes);
        for (int i = 1; i < D::kSwitchCount; ++i) {
            EXPECT_EQ(d.checked(static_cast<int>(D::kSwitchButtons[i])), 1) << i;
            EXPECT_FALSE(enabled(d, D::kSwitchButtons[i])) << i;
        }
        d.click(D::kAllTypes);
        for (int i = 1; i < D::kSwitchCount; ++i) {
            EXPECT_EQ(d.checked(static_cast<int>(D::kSwitchButtons[i])), 1) << i;
            EXPECT_TRUE(enabled(d, D::kSwitchButtons[i])) << i;
        }
        d.click(D::kAllTypes); // on again, to see that closing does not store it
        d.click(D::kAllTypes);
        for (int i = 1; i < D::kSwitchCount; ++i) d.click(static_cast<int>(D::kSwitchButtons[i]));
        EXPECT_FALSE(enabled(d, D::kStart));
        d.click(static_cast<int>(D::kSwitchButtons[14]));
        EXPECT_TRUE(enabled(d, D::kStart));
        d.click(D::kCloseButton);
    });
    EXPECT_FALSE(storedSwitch(L"Hatches")) << "closing without a check stores nothing";
    EXPECT_FALSE(storedText(L"LayerName"));
}

// Every kind on hands 26 classes in the order of the kinds; a check moves one of two equal lines
// to the new layer and stores the settings; the same layer name is then refused.
TEST_F(DoubleCheckDialogTest, TheCheckHandsTheClassesInOrderAndRefusesAnExistingLayer) {
    for (int i = 0; i < 2; ++i) {
        auto* l = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0));
        l->setDatabaseDefaults(db);
        testkit::addEntity(db, l);
    }
    int warnings = 0;
    run([&](kvui::DialogDriver& d, D& dialog) {
        const std::vector<KvRxClass*> classes = dialog.checkedClasses();
        ASSERT_EQ(classes.size(), 26u);
        EXPECT_EQ(classes.front(), QelDbWall::desc());
        EXPECT_EQ(classes[11], kvrxFindKvRxClass(L"QelDbPolygon"));
        const KvRxClass* lines[] = {KvDbLine::desc(), KvDbXline::desc(), KvDbRay::desc(), KvDbMline::desc()};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(classes[12 + k], lines[k]) << k;
        EXPECT_EQ(classes[17], QelDbMvBlockRef::desc()) << "the multi-view block before the plain reference";
        EXPECT_EQ(classes[18], KvDbBlockReference::desc());
        EXPECT_EQ(classes.back(), KvDbSpline::desc());
        d.type(D::kLayerName, L"Doubles");
        d.click(D::kStart);
        EXPECT_EQ(d.text(D::kResultLabel), baseText(10672) + L"1");
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            ++warnings;
            EXPECT_EQ(r.text, baseText(10454));
            return IDOK;
        });
        d.click(D::kStart);
        EXPECT_EQ(d.text(D::kResultLabel), baseText(10672) + L"1") << "no second check";
        d.click(D::kCloseButton);
    });
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(storedSwitch(L"Walls"));
    QzRegistry_ reg(L"DoubleCheck", KvDb::kForRead, CString(), false);
    CString layer;
    ASSERT_TRUE(reg.getString(L"LayerName", layer));
    EXPECT_EQ(std::wstring(layer.GetString()), L"Doubles");
}

// A name the name check refuses brings its message and the previous name back into the field;
// the check then runs with that name.
TEST_F(DoubleCheckDialogTest, ARefusedLayerNameKeepsThePreviousOne) {
    std::vector<std::wstring> messages;
    run([&](kvui::DialogDriver& d, D& dialog) {
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            messages.push_back(r.text);
            return IDOK;
        });
        d.type(D::kLayerName, L"bad<name");
        d.click(D::kStart);
        EXPECT_EQ(std::wstring(dialog.layerName().GetString()), baseText(10671));
        EXPECT_EQ(d.text(D::kLayerName), baseText(10671));
        EXPECT_EQ(d.text(D::kResultLabel), baseText(10672) + L"0");
        d.click(D::kCloseButton);
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(QelResMgr::getString(L"ZevaBaseUi", 10650), 0), 0u) << kv::toUtf8(messages[0]);
}

// Curtain walls and polygons as the dialog hands them over: of two curtain walls on one another
// and a third moved 0.2 along, and of two equal 4 x 3 polygons at (10, 20) and a third 0.05 off,
// the check finds one doubled curtain wall and one doubled polygon.
TEST_F(DoubleCheckDialogTest, DoubledCurtainWallsAndPolygonsAreFoundNearMissesAreNot) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    for (const double x : {0.0, 0.0, 0.2}) {
        auto* cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaseline(KvGePoint3d(x, 0, 0), KvGePoint3d(x + 4, 0, 0)), Korv::eOk);
        ASSERT_EQ(cw->setHeight(2.75), Korv::eOk);
        cw->setDatabaseDefaults(db);
        testkit::addEntity(db, cw);
    }
    for (const double x : {10.0, 10.0, 10.05}) {
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)})
            corners.append(p);
        QelGeProfile profile;
        ASSERT_EQ(profile.appendRing(QelGeRing(corners)), Korv::eOk);
        auto* polygon = new QelDbPolygon;
        ASSERT_EQ(polygon->setProfile(profile), Korv::eOk);
        ASSERT_EQ(polygon->setLocation(KvGePoint3d(x, 20, 0)), Korv::eOk);
        polygon->setDatabaseDefaults(db);
        testkit::addEntity(db, polygon);
    }
    run([&](kvui::DialogDriver& d, D&) {
        d.type(D::kLayerName, L"Doubles");
        d.click(D::kStart);
        EXPECT_EQ(d.text(D::kResultLabel), baseText(10672) + L"2");
        d.click(D::kCloseButton);
    });
}

} // namespace double_check_tests

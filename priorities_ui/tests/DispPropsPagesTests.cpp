// The cut-plane and height-line pages of the display-properties sheets, driven through the UI
// driver: which display properties get which page, the configuration's cut plane shown when
// the override is cleared, and the height lines with their picture.
#include <functional>

#include "PrioritiesUiTestSupport.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZevaPrioritiesUi/JnUiDispPropsPages.h"
#include "kvdb/KvDbDictionary.h"
#include "kvui/HostControls.h"
#include "kvui/HostSheets.h"
#include "kvui/UiDriver.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

class DispPropsPagesTest : public prioritiesuitest::PrioritiesUiHostTest {
protected:
    // Files the display properties in the drawing (under a dictionary of the test's own).
    KvDbObjectId file(KvDbObject* props) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(nod->setAt((L"TEST_PROPS_" + std::to_wstring(++mFiled)).c_str(), props, id), Korv::eOk);
        props->close();
        nod->close();
        return id;
    }
    static std::vector<std::string> pagesOf(const KvDbObjectId& id, bool readOnly = false) {
        QelUiObjectSheet sheet(QelUiObjectSheet::kDisplayProperties, id, L"Darstellungseigenschaften");
        sheet.setReadOnly(readOnly);
        sheet.collectPages();
        std::vector<std::string> names;
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            CPropertyPage* page = sheet.GetPage(i);
            names.emplace_back(dynamic_cast<JnUiOtherPage*>(page)         ? "other"
                               : dynamic_cast<JnUiHeightLinesPage*>(page) ? "height lines"
                                                                          : "?");
        }
        return names;
    }
    void editProps(const KvDbObjectId& id, std::function<void(kvui::DialogDriver&, CPropertySheet&)> handler) {
        ui().expectDialogWithCaption(L"Darstellungseigenschaften", [handler](kvui::DialogDriver& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(d.window()));
            ASSERT_NE(sheet, nullptr);
            handler(d, *sheet);
        });
        (void)kvui::StyleManager::editDisplayProperties(id);
    }
    static double number(kvui::DialogDriver& d, int id) {
        double value = -1.0;
        EXPECT_TRUE(CKvUiNumericEdit::parse(d.edit(id).text(), CKvUiNumericEdit::kLength, value)) << id;
        return value;
    }
    int mFiled = 0;
};

using Pages = std::vector<std::string>;

TEST_F(DispPropsPagesTest, EachDisplayPropertiesClassGetsItsPagesAndTheMassElementItsHeightLinesWithTheRoofModule) {
    const KvDbObjectId roofSlab = file(new ZevaDbDispPropsRoofSlabPlan);
    const KvDbObjectId roof = file(new ZevaDbDispPropsRoof);
    const KvDbObjectId massElem = file(new ZevaDbDispPropsMassElemPlanX);
    EXPECT_EQ(pagesOf(roofSlab), (Pages{"other", "height lines"}));
    EXPECT_EQ(pagesOf(roof), Pages{"height lines"});
    EXPECT_EQ(pagesOf(massElem), Pages{"other"}) << "without the roof module";
    EXPECT_TRUE(pagesOf(roofSlab, true).empty()) << "a read-only sheet";
    ASSERT_TRUE(loadModule(L"ZevaRoofDb"));
    EXPECT_EQ(pagesOf(massElem), (Pages{"other", "height lines"})) << "the next sheet after the roof module came";
}

TEST_F(DispPropsPagesTest, ClearingTheOverrideShowsTheConfigurationsHeightGreyedAndApplyingStoresIt) {
    const double configured = QelDispRepManager::cutPlaneHeight(db);
    auto* props = new ZevaDbDispPropsRoofSlabPlan;
    props->setOverrideConfigCutPlane(true);
    props->setCutPlaneHeight(configured + 1.5);
    const KvDbObjectId id = file(props);
    editProps(id, [&](kvui::DialogDriver& d, CPropertySheet&) {
        EXPECT_DOUBLE_EQ(number(d, 12187), configured + 1.5);
        EXPECT_TRUE(::IsWindowEnabled(d.control(12187)));
        d.check(12186, false);
        EXPECT_DOUBLE_EQ(number(d, 12187), configured) << "the configuration's height at once";
        EXPECT_FALSE(::IsWindowEnabled(d.control(12187))) << "greyed";
        d.check(12186, true);
        EXPECT_DOUBLE_EQ(number(d, 12187), configured) << "kept for editing";
        d.check(12186, false).ok();
    });
    ZevaIfPriorities* service = queryIfPriorities();
    KvDbObjectPointer<QelDbDispProps> back(id, KvDb::kForRead);
    bool overrides = true;
    double height = 0.0;
    service->overrideConfigCutPlane(back.object(), overrides);
    service->cutPlaneHeight(back.object(), height);
    EXPECT_FALSE(overrides);
    EXPECT_DOUBLE_EQ(height, configured) << "the height shown is stored without the override too";
}

TEST_F(DispPropsPagesTest, TheHeightLinesRoundTripAndTheSwitchSwapsOnlyThePicture) {
    const KvDbObjectId id = file(new ZevaDbDispPropsRoofSlabPlan);
    {
        KvDbObjectPointer<KvDbObject> props(id, KvDb::kForWrite);
        JnDbRoofReprDataManager::instance().setCutPlaneElevation(props.object(), 1.0);
        JnDbRoofReprDataManager::instance().setSecondCutPlaneElevation(props.object(), 2.0);
    }
    editProps(id, [&](kvui::DialogDriver& d, CPropertySheet& sheet) {
        ASSERT_TRUE(d.page(1));
        auto* page = dynamic_cast<JnUiHeightLinesPage*>(sheet.GetPage(1));
        ASSERT_NE(page, nullptr);
        EXPECT_DOUBLE_EQ(number(d, 1025), 1.0);
        EXPECT_DOUBLE_EQ(number(d, 1024), 2.0);
        EXPECT_EQ(page->pictureId(), 12151u);
        d.check(1003, true);
        EXPECT_EQ(page->pictureId(), 1001u);
        EXPECT_DOUBLE_EQ(number(d, 1025), 1.0) << "the distances stay";
        EXPECT_DOUBLE_EQ(number(d, 1024), 2.0);
        d.type(1024, L"2.5").ok();
    });
    KvDbObjectPointer<KvDbObject> back(id, KvDb::kForRead);
    JnDbRoofReprDataManager& manager = JnDbRoofReprDataManager::instance();
    EXPECT_DOUBLE_EQ(manager.getCutPlaneElevation(back.object()), 1.0);
    EXPECT_DOUBLE_EQ(manager.getSecondCutPlaneElevation(back.object()), 2.5);
    EXPECT_TRUE(manager.getElevationFromSlab(back.object()));
}

TEST_F(DispPropsPagesTest, AHeightThatIsNoNumberKeepsTheSheetOpenAndWritesNothing) {
    const KvDbObjectId id = file(new ZevaDbDispPropsRoof);
    double before = 0.0;
    {
        KvDbObjectPointer<KvDbObject> props(id, KvDb::kForRead);
        before = JnDbRoofReprDataManager::instance().getCutPlaneElevation(props.object());
    }
    editProps(id, [&](kvui::DialogDriver& d, CPropertySheet&) {
        ui().expectMessageBox(IDOK);
        d.type(1025, L"1..2").ok(); // letters never reach the edit
        d.cancel();
    });
    KvDbObjectPointer<KvDbObject> back(id, KvDb::kForRead);
    EXPECT_DOUBLE_EQ(JnDbRoofReprDataManager::instance().getCutPlaneElevation(back.object()), before);
}

} // namespace

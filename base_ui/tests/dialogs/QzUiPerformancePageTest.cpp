// The performance page: partner ticks set both masks of a pair, the stair only
// the slab's, ignore-all disables the lists, and asymmetric masks show as stored.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiOptionsPropSheet.h"
#include "ZevaBaseUi/QzUiPerformancePage.h"

namespace {

class PerformancePageTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        mSavedModules = ZevaDbApp::loadedUiModules();
        QzArray<CString> modules;
        modules.Add(L"ZevaBaseUi");
        modules.Add(L"ZevaPrioritiesUi");
        ZevaDbApp::setLoadedUiModules(modules);
        mPriorities.version = 1;
    }
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(mSavedModules);
        FrameworkDialogFixture::TearDown();
    }
    // Runs the sheet on its performance page.
    INT_PTR run(std::function<void(kvui::DialogDriver&)> act) {
        ui().expectDialogOfClass(L"#32770", [&](kvui::DialogDriver& d) {
            ASSERT_TRUE(d.page(1));
            act(d);
        });
        QzUiOptionsPropSheet sheet(nullptr, 0, 10008);
        sheet.enableMruAndPreview(false);
        return sheet.DoModal();
    }
    static int checked(kvui::DialogDriver& d, const wchar_t* kind) {
        HWND list = d.control(QzUiPerformancePage::kPartnerList);
        const LRESULT at =
            ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kind));
        auto* box = dynamic_cast<CCheckListBox*>(CWnd::FromHandlePermanent(list));
        return box && at >= 0 ? box->GetCheck(static_cast<int>(at)) : -1;
    }
    QzArray<CString> mSavedModules;
    testkit::PrioritiesDouble mPriorities;
    testkit::AttachedService<ZevaIfPriorities> mAttached{L"ZevaDbVarsPriorities", &mPriorities};
};

TEST_F(PerformancePageTest, TicksKeepPairsSymmetricAndTheStairOneSided) {
    const CString slab = zeva::ui::text(10609), stair = zeva::ui::text(10618);
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  d.select(QzUiPerformancePage::kKindList, 0); // walls
                  d.select(QzUiPerformancePage::kPartnerList, slab.GetString());
                  d.chars(L" ");                               // the space ticks the selected row
                  d.select(QzUiPerformancePage::kKindList, 2); // slabs
                  EXPECT_EQ(checked(d, zeva::ui::text(10605).GetString()), 1) << "the wall is ticked for slabs too";
                  d.select(QzUiPerformancePage::kPartnerList, stair.GetString());
                  d.chars(L" "); // the space ticks the selected row
                  d.ok();
              }),
              IDOK);
    EXPECT_EQ(mPriorities.relationMasks[0], 0x4u);
    EXPECT_EQ(mPriorities.relationMasks[2], 0x1u | 0x40u);
    for (int k : {1, 3, 4, 5}) EXPECT_EQ(mPriorities.relationMasks[k], 0u) << k;
    EXPECT_EQ(mPriorities.relationUpdates, 1);
}

TEST_F(PerformancePageTest, IgnoreAllAndAsymmetricMasks) {
    mPriorities.relationMasks[0] = 0x2; // wall: the member is off, not the other way round
    EXPECT_EQ(run([&](kvui::DialogDriver& d) {
                  EXPECT_EQ(checked(d, zeva::ui::text(10608).GetString()), 1);
                  d.select(QzUiPerformancePage::kKindList, 1); // structural members
                  EXPECT_EQ(checked(d, zeva::ui::text(10605).GetString()), 0) << "as stored";
                  d.check(QzUiPerformancePage::kIgnoreAllCheck);
                  EXPECT_FALSE(::IsWindowEnabled(d.control(QzUiPerformancePage::kKindList)));
                  EXPECT_FALSE(::IsWindowEnabled(d.control(QzUiPerformancePage::kPartnerList)));
                  d.ok();
              }),
              IDOK);
    EXPECT_TRUE(mPriorities.ignoreAllRelations);
    EXPECT_EQ(mPriorities.relationMasks[0], 0x2u) << "written unchanged";
    EXPECT_EQ(mPriorities.relationMasks[1], 0u);
}

} // namespace

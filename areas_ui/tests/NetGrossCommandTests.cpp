// "ZEVA_AREA_NETGROSS": the floor area of the model space edited in its sheet,
// two of them refused, and a new one made through the sheet and placed at a
// picked point only when it lists something.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"

namespace {

class NetGrossCommandTest : public areastest::AreasHostTest {
protected:
    std::vector<KvDbObjectId> floorAreas() {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbFloorArea::desc(), true, false, false, false, false, ids);
        std::vector<KvDbObjectId> out;
        for (int i = 0; i < ids.length(); ++i)
            if (!ids[i].isErased()) out.push_back(ids[i]);
        return out;
    }
    static JnUiFloorAreasPropertySheet* sheetOf(kvui::DialogDriver& d) {
        JnUiFloorAreasPropertySheet* sheet = nullptr;
        for (HWND w = d.window(); w != nullptr && sheet == nullptr; w = ::GetParent(w))
            sheet = dynamic_cast<JnUiFloorAreasPropertySheet*>(CWnd::FromHandlePermanent(w));
        return sheet;
    }
};

TEST_F(NetGrossCommandTest, ANewFloorAreaIsPlacedOnlyWhenItListsSomething) {
    // Cancelled, then confirmed empty: nothing is added.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11072}, [](kvui::DialogDriver& d) { d.cancel(); });
    run("ZEVA_AREA_NETGROSS\n");
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11072}, [](kvui::DialogDriver& d) { d.ok(); });
    run("ZEVA_AREA_NETGROSS\n");
    EXPECT_TRUE(floorAreas().empty());

    // A gross floor area listed: the floor area goes to the picked point.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11072}, [](kvui::DialogDriver& d) {
        JnUiFloorAreasPropertySheet* sheet = sheetOf(d);
        ASSERT_NE(sheet, nullptr);
        JnDbAreaFloorData record;
        JnDbFloorPlanAreaDwgData entry;
        entry.name = L"EG";
        record.getGFA().dwgData.Add(entry);
        (void)sheet->setData(record);
        d.ok();
    });
    run("ZEVA_AREA_NETGROSS\n4,6\n");
    const std::vector<KvDbObjectId> found = floorAreas();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    ZevaDbFloorArea* floor = nullptr;
    ASSERT_EQ(ZevaDbFloorArea::open(floor, found[0], KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(floor->startPoint().x, 4.0, 1e-9);
    EXPECT_NEAR(floor->startPoint().y, 6.0, 1e-9);
    floor->close();

    // Now the command edits that one.
    bool edited = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11072}, [&](kvui::DialogDriver& d) {
        JnDbAreaFloorData record;
        if (sheetOf(d) != nullptr) (void)sheetOf(d)->getData(record);
        edited = record.getGFA().dwgData.GetSize() == 1;
        d.cancel();
    });
    run("ZEVA_AREA_NETGROSS\n");
    EXPECT_TRUE(edited);
    EXPECT_EQ(floorAreas().size(), 1u);
}

TEST_F(NetGrossCommandTest, TwoFloorAreasAreRefused) {
    (void)testkit::addEntity(db, new ZevaDbFloorArea);
    (void)testkit::addEntity(db, new ZevaDbFloorArea);
    std::wstring text;
    kvui::UiDriver::instance().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        text = r.text;
        return IDOK;
    });
    run("ZEVA_AREA_NETGROSS\n");
    EXPECT_EQ(text, std::wstring(zeva::areas::baseUiText(10426).GetString()));
}

} // namespace

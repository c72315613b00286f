// The range page: the columns of each building-part type, the property-set
// column's text with and without the tender export, and the flag words a
// stored choice of columns becomes.
#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQRangePage.h"

namespace {

class RangePageTest : public qntuitest::QuantitiesHostTest {
protected:
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(mLoaded);
        QuantitiesHostTest::TearDown();
    }
    // The two flag words of the walls of a range stored by the page with these wall columns.
    std::pair<unsigned, unsigned> wallWords(const wchar_t* name, const std::vector<bool>& walls) {
        JnUiBPQRangePage page;
        page.buildColumnLists();
        JnDbRangeData data;
        QzArray<QzArray<bool>> lists;
        for (int t = 0; t < JnUiBPQRangePage::kTypeCount; ++t) {
            QzArray<bool> list;
            for (INT_PTR c = 0; c < page.columns(t).GetSize(); ++c)
                list.Add(t == 0 && static_cast<size_t>(c) < walls.size() && walls[static_cast<size_t>(c)]);
            lists.Add(list);
        }
        data.setRangeArray(lists);
        page.showRangeData(data);
        page.catalogGroup()->combo()->setVal(name);
        page.catalogGroup()->description()->setVal(L"Wände");
        EXPECT_EQ(page.storeRange(), CString(name));
        ZevaDbBuildPartsRange* record = nullptr;
        EXPECT_EQ(kvdbOpenObject(record, ZevaDictBuildPartsRange(db).getAt(name), KvDb::kForRead), Korv::eOk);
        if (record == nullptr) return {0, 0};
        const std::pair<unsigned, unsigned> words(record->rangeArray()[0], record->secondRangeArray()[0]);
        record->close();
        return words;
    }
    QzArray<CString> mLoaded = ZevaDbApp::loadedUiModules();
};

TEST_F(RangePageTest, ColumnsPerTypeAndThePropertySetColumn) {
    JnUiBPQRangePage page;
    page.buildColumnLists();
    EXPECT_EQ(page.columns(0).GetSize(), 15) << "walls";
    EXPECT_EQ(page.columns(4).GetSize(), 18) << "doors";
    EXPECT_EQ(page.columns(18).GetSize(), 6) << "blocks";
    EXPECT_EQ(page.columns(0)[14].textId, 5217);
    EXPECT_FALSE(page.columns(0)[13].enabled) << "no refurbishment module";
    EXPECT_FALSE(page.columns(0)[8].enabled) << "5026 is shown greyed";
    QzArray<CString> loaded = mLoaded;
    loaded.Add(L"ZevaGaebExportUi");
    ZevaDbApp::setLoadedUiModules(loaded);
    page.buildColumnLists();
    EXPECT_EQ(page.columns(0)[14].textId, 5229) << "with the tender export";
}

TEST_F(RangePageTest, StoredWallColumnsBecomeTheFlagWords) {
    const auto all = wallWords(L"Alle", std::vector<bool>(15, true));
    EXPECT_EQ(all.first, 0x42FFFu);
    EXPECT_EQ(all.second, 0x2u);
    std::vector<bool> onlyP(15, false);
    onlyP[14] = true;
    const auto p = wallWords(L"Nur P", onlyP);
    EXPECT_EQ(p.first, 0x40000u);
    EXPECT_EQ(p.second, 0u);
}

} // namespace

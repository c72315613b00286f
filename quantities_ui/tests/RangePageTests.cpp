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
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"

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

// A range the drawing does not take (its record held open by another writer, so that neither a
// write open nor one in a transaction gets it): the store answers no name, says which range and why,
// in a box and on the command line, counts as refused and keeps the edits on the page; the
// record keeps the walls it had (all fifteen: 0x42FFF).
TEST_F(RangePageTest, ARangeTheDrawingDoesNotTakeIsNamedCountedAndKeepsTheEdits) {
    ASSERT_EQ(wallWords(L"Wände", std::vector<bool>(15, true)).first, 0x42FFFu);
    const KvDbObjectId id = ZevaDictBuildPartsRange(db).getAt(L"Wände");
    ZevaDbBuildPartsRange* holder = nullptr;
    ASSERT_EQ(kvdbOpenObject(holder, id, KvDb::kForWrite), Korv::eOk);
    JnUiBPQRangePage page;
    page.buildColumnLists();
    page.catalogGroup()->combo()->setVal(L"Wände");
    std::wstring box;
    ui().expectMessageBox([&box](const kvui::MessageBoxRequest& request) {
        box = request.text;
        return IDOK;
    });
    const size_t shown = transcript().size();
    const int refusedBefore = kv::refusedCommandCount();
    EXPECT_TRUE(page.storeRange().IsEmpty());
    holder->close();
    CString said;
    said.Format(zeva::quantities::text(4045).GetString(), L"Wände", zeva::quantities::text(4046).GetString());
    EXPECT_EQ(box, std::wstring(said.GetString()));
    EXPECT_NE(transcript().find(said.GetString(), shown), std::wstring::npos) << kv::toUtf8(transcript().substr(shown));
    EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
    EXPECT_TRUE(page.isModified()) << "the edits stay on the page";
    ZevaDbBuildPartsRange* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(record->rangeArray()[0], 0x42FFFu);
    record->close();
}

} // namespace

// The render-material choice: the starting entry and its shown name, OK on
// the first entry, and the preview blocks: only those the dialog made are
// removed, a user's block of the same name stays.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/QzUiSelectRenderingMaterialDlg.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMaterialDef.h"

namespace {

class SelectRenderingMaterialTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        for (const wchar_t* name : {L"Eiche", L"Stahl & Glas"}) {
            KvDbObjectId id;
            ASSERT_EQ(QelDbMaterialDef::create(mDb.get(), name, L"", id), Korv::eOk);
            mNames.Add(name);
            mIds.Add(id);
        }
    }
    bool hasBlock(const wchar_t* name) const {
        KvDbBlockTable* table = nullptr;
        if (mDb->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return false;
        const bool found = table->has(name);
        table->close();
        return found;
    }
    void addUserBlock(const wchar_t* name) {
        KvDbObjectPointer<KvDbBlockTable> table(mDb->blockTableId(), KvDb::kForWrite);
        auto* block = new KvDbBlockTableRecord();
        ASSERT_EQ(block->setName(name), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(table->add(id, block), Korv::eOk);
        block->close();
    }
    INT_PTR run(const KvDbObjectId& start, const std::function<void(kvui::DialogDriver&)>& act) {
        mDialog = std::make_unique<QzUiSelectRenderingMaterialDlg>(zeva::ui::kResourceModule, 12029, 12064, nullptr);
        mDialog->setData(start, mNames, mIds);
        ui().expectDialog({zeva::ui::kResourceModule, 12029}, act);
        return mDialog->DoModal();
    }
    QzArray<CString> mNames;
    QzArray<KvDbObjectId> mIds;
    std::unique_ptr<QzUiSelectRenderingMaterialDlg> mDialog;
};

TEST_F(SelectRenderingMaterialTest, StartsOnTheGivenMaterialAndOkOnTheFirstEntryGivesNone) {
    ASSERT_EQ(run(mIds[1],
                  [&](kvui::DialogDriver& d) {
                      EXPECT_EQ(d.selection(QzUiSelectRenderingMaterialDlg::kMaterialList), 2);
                      EXPECT_EQ(d.text(QzUiSelectRenderingMaterialDlg::kChosenName), L"Stahl && Glas")
                          << "the ampersand shows literally";
                      EXPECT_EQ(
                          ::SendMessageW(d.control(QzUiSelectRenderingMaterialDlg::kMaterialList), LB_GETCOUNT, 0, 0),
                          3);
                      EXPECT_TRUE(hasBlock(QzUiSelectRenderingMaterialDlg::kNewBlock));
                      EXPECT_TRUE(hasBlock(QzUiSelectRenderingMaterialDlg::kOldBlock));
                      // Both previews show their block's sample body in the host's visual style 8.
                      for (UINT id :
                           {QzUiSelectRenderingMaterialDlg::kNewPreview, QzUiSelectRenderingMaterialDlg::kOldPreview}) {
                          auto* preview = dynamic_cast<QzUiPreviewCtrl*>(CWnd::FromHandlePermanent(d.control(id)));
                          ASSERT_NE(preview, nullptr);
                          ASSERT_NE(preview->getModel(), nullptr);
                          EXPECT_EQ(preview->getModel()->lines().size(), 24u)
                              << "the four edges of each face of the unit box";
                          EXPECT_EQ(preview->getView()->visualStyle().type(), 8);
                          EXPECT_EQ(preview->getView()->visualStyle().traitOperation(7), KvGiVisualStyle::kDisable);
                      }
                      d.select(QzUiSelectRenderingMaterialDlg::kMaterialList, 0);
                      d.ok();
                  }),
              IDOK);
    KvDbObjectId chosen = mIds[0];
    ASSERT_TRUE(mDialog->getSelectedId(chosen));
    EXPECT_TRUE(chosen.isNull());
    mDialog->removeTempBlocks();
    EXPECT_FALSE(hasBlock(QzUiSelectRenderingMaterialDlg::kNewBlock));
    EXPECT_FALSE(hasBlock(QzUiSelectRenderingMaterialDlg::kOldBlock));
}

TEST_F(SelectRenderingMaterialTest, AnUnlistedStartAndAUsersBlockOfThePreviewName) {
    addUserBlock(QzUiSelectRenderingMaterialDlg::kNewBlock);
    KvDbObjectId unlisted;
    ASSERT_EQ(QelDbMaterialDef::create(mDb.get(), L"Fremd", L"", unlisted), Korv::eOk);
    ASSERT_EQ(run(unlisted,
                  [&](kvui::DialogDriver& d) {
                      EXPECT_EQ(d.selection(QzUiSelectRenderingMaterialDlg::kMaterialList), 0);
                      EXPECT_EQ(d.text(QzUiSelectRenderingMaterialDlg::kChosenName),
                                std::wstring(zeva::ui::text(10602).GetString()));
                      d.select(QzUiSelectRenderingMaterialDlg::kMaterialList, 1);
                      d.ok();
                  }),
              IDOK);
    KvDbObjectId chosen;
    ASSERT_TRUE(mDialog->getSelectedId(chosen));
    EXPECT_EQ(chosen, mIds[0]);
    mDialog->removeTempBlocks();
    EXPECT_TRUE(hasBlock(QzUiSelectRenderingMaterialDlg::kNewBlock)) << "the user's block stays";
    EXPECT_FALSE(hasBlock(QzUiSelectRenderingMaterialDlg::kOldBlock)) << "the one the dialog made goes";
}

} // namespace

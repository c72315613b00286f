// The further settings of a member display representation, driven through the
// UI driver: new custom blocks and their fresh display settings, deleting rows
// with and without a block, the stored mode and insertion point, and which
// plan settings each kind of representation writes back.
#include <memory>
#include <gtest/gtest.h>

#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersOtherDlg.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

using Driver = kvui::DialogDriver;
using Block = QzDispCompCustomMemberBlockData;

class MemberBlocksDialogTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    }
    static Block block(const wchar_t* name) {
        Block b(name);
        (void)b.color.setColorIndex(5);
        b.lineweight = 30;
        b.linetypeScale = 2.0;
        b.visible = false;
        return b;
    }
    static void giveBlocks(QzDbPropsData& node, std::initializer_list<const wchar_t*> names) {
        QzArray<Block> blocks;
        for (const wchar_t* name : names) blocks.Add(block(name));
        node.setDispCompCustomMemberData(blocks);
    }
    // Runs the dialog on the node; `handler` answers it; applied after OK.
    INT_PTR run(QzDbPropsData& node, const std::function<void(QzUiStructuralMembersOtherDlg&, Driver&)>& handler) {
        QzUiStructuralMembersOtherDlg dialog(L"Plan", nullptr);
        EXPECT_TRUE(dialog.loadFromProps(node));
        ui().expectDialog({L"ZevaWindowUi", 11018}, [&](Driver& d) { handler(dialog, d); });
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK) applied = dialog.applyToProps(node);
        return result;
    }
    static QzArray<Block> blocksOf(const QzDbPropsData& node) {
        QzArray<Block> blocks;
        (void)node.getDispCompCustomMemberData(blocks);
        return blocks;
    }
    KvDbDatabase* db = nullptr;
    bool applied = false;
};

TEST_F(MemberBlocksDialogTest, ANewRowAppendsTheFirstCustomBlockWithFreshDisplaySettings) {
    testkit::addBlock(*db, L"Anker");
    testkit::addBlock(*db, L"Kopf");
    QzDbPropsData node;
    node.setOtherData(QzDbDispPropsMemberOther());
    giveBlocks(node, {L"Kopf"});
    EXPECT_EQ(run(node,
                  [](QzUiStructuralMembersOtherDlg& dialog, Driver& d) {
                      QzUiBlocksGrid& grid = *dialog.grid();
                      CStringArray names;
                      grid.getComboBoxItems(names);
                      ASSERT_EQ(names.GetSize(), 2);
                      EXPECT_EQ(names[0], CString(L"Anker"));
                      // Inserted above the first block, the new block still goes to the end.
                      (void)grid.insertRow(L"", 1);
                      EXPECT_TRUE(grid.afterInsertRowCol(QzCellID(1, -1)));
                      dialog.UpdateData(FALSE);
                      EXPECT_EQ(grid.itemText(QzCellID(2, 2)), CString(L"Anker"));
                      EXPECT_EQ(grid.itemText(QzCellID(1, 2)), CString(L"Kopf"));
                      d.ok();
                  }),
              IDOK);
    ASSERT_TRUE(applied);
    const QzArray<Block> blocks = blocksOf(node);
    ASSERT_EQ(blocks.GetSize(), 2);
    const Block& added = blocks[1];
    EXPECT_STREQ(added.name(), L"Anker");
    EXPECT_EQ(added.color.colorIndex(), 0);
    EXPECT_EQ(added.lineweight, -2);
    EXPECT_DOUBLE_EQ(added.linetypeScale, 1.0);
    EXPECT_TRUE(added.visible);
    EXPECT_FALSE(added.block.isNull()) << "the block definition goes with the name";
}

TEST_F(MemberBlocksDialogTest, DeletingARowWithoutABlockRemovesNoBlock) {
    QzDbPropsData node;
    node.setOtherData(QzDbDispPropsMemberOther());
    giveBlocks(node, {L"Anker", L"Kopf"});
    EXPECT_EQ(run(node,
                  [](QzUiStructuralMembersOtherDlg& dialog, Driver& d) {
                      QzUiBlocksGrid& grid = *dialog.grid();
                      // No custom blocks in the drawing: the inserted row stays empty.
                      const int row = grid.insertRow(L"", -1);
                      EXPECT_FALSE(grid.afterInsertRowCol(QzCellID(row, -1)));
                      EXPECT_EQ(grid.getVal().GetSize(), 2);
                      EXPECT_TRUE(grid.deleteRow(row));
                      (void)grid.afterDeleteRowCol(QzCellID(row, -1));
                      EXPECT_EQ(grid.getVal().GetSize(), 2) << "the empty row held no block";
                      grid.setCurrentCell(QzCellID(1, 2));
                      EXPECT_TRUE(grid.deleteRow(1));
                      (void)grid.afterDeleteRowCol(QzCellID(1, -1));
                      ASSERT_EQ(grid.getVal().GetSize(), 1);
                      EXPECT_STREQ(grid.getVal()[0].name(), L"Kopf");
                      EXPECT_EQ(grid.currentBlock(), 0) << "the block now first is the current one";
                      d.ok();
                  }),
              IDOK);
    EXPECT_EQ(blocksOf(node).GetSize(), 1);
}

TEST_F(MemberBlocksDialogTest, TheModeAndInsertionPointAreStoredAsTheControlsGiveThem) {
    const struct {
        bool repeat, fit;
        int mode;
    } cases[] = {{true, true, 2}, {true, false, 1}, {false, true, 0}};
    for (const auto& c : cases) {
        QzDbPropsData node;
        node.setOtherData(QzDbDispPropsMemberOther());
        giveBlocks(node, {L"Anker"});
        EXPECT_EQ(run(node,
                      [&](QzUiStructuralMembersOtherDlg&, Driver& d) {
                          d.check(12114, true);
                          d.check(12113, true);
                          d.check(c.fit ? 12116 : 12117, true);
                          if (!c.repeat) d.check(12113, false);
                          d.select(12118, 1);
                          d.ok();
                      }),
                  IDOK);
        const QzArray<Block> blocks = blocksOf(node);
        ASSERT_EQ(blocks.GetSize(), 1);
        EXPECT_EQ(blocks[0].intValue, c.mode);
        EXPECT_TRUE(blocks[0].flags[3]);
        EXPECT_EQ(blocks[0].enumValue, 2) << "the list's second entry stands for value 2";
    }
}

TEST_F(MemberBlocksDialogTest, EachRepresentationWritesBackOnlyItsOwnPlanSettings) {
    struct Case {
        const char* kind;
        std::unique_ptr<QzDbAbstractOtherData> other;
        bool trueCutWritten, cutPlaneWritten;
    };
    Case cases[3] = {{"plan", std::make_unique<QzDbDispPropsMemberPlanOther>(), true, true},
                     {"sketch", std::make_unique<QzDbDispPropsMemberPlanSketchOther>(), false, true},
                     {"other", std::make_unique<QzDbDispPropsMemberOther>(), false, false}};
    for (Case& c : cases) {
        if (auto* plan = dynamic_cast<QzDbDispPropsMemberPlanOther*>(c.other.get())) {
            plan->setOverrideConfigCutPlane(false);
            plan->setCutPlaneElevation(1000.0);
        }
        QzDbPropsData node;
        node.setOtherData(*c.other);
        bool trueCutEnabled = false;
        EXPECT_EQ(run(node,
                      [&](QzUiStructuralMembersOtherDlg& dialog, Driver& d) {
                          trueCutEnabled = ::IsWindowEnabled(dialog.GetDlgItem(12106)->GetSafeHwnd()) != FALSE;
                          d.setCheck(12106, true);
                          d.setCheck(12215, true);
                          d.setText(12107, L"500");
                          d.setCheck(12109, true);
                          d.ok();
                      }),
                  IDOK);
        EXPECT_EQ(trueCutEnabled, c.trueCutWritten) << c.kind;
        const std::unique_ptr<QzDbAbstractOtherData> held(node.otherData());
        const QzDbAbstractOtherData* written = held.get();
        ASSERT_NE(written, nullptr);
        EXPECT_TRUE(written->disableCustomBlocks()) << c.kind;
        if (const auto* plan = dynamic_cast<const QzDbDispPropsMemberPlanOther*>(written)) {
            EXPECT_EQ(plan->trueCutBody(), c.trueCutWritten) << c.kind;
            EXPECT_EQ(plan->overrideConfigCutPlane(), c.cutPlaneWritten) << c.kind;
            EXPECT_DOUBLE_EQ(plan->cutPlaneElevation(), c.cutPlaneWritten ? 500.0 : 1000.0) << c.kind;
        }
    }
    QzDbPropsData bare;
    giveBlocks(bare, {L"Anker"});
    EXPECT_EQ(run(bare, [](QzUiStructuralMembersOtherDlg&, Driver& d) { d.ok(); }), IDOK);
    EXPECT_FALSE(applied) << "a node without other data takes nothing";
}

} // namespace

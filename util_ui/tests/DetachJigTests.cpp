// The section detach: selection, numbered detail blocks drawn through the detach stream, the drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UtilUiDrawingTest.h"
#include "ZevaUtilUi/QzUiJigDetach.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"

namespace {

class DetachJigTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        QzUiJigDetach::resetNameCounter();
        prefix = QzUiJigDetach::detailPrefix();
    }
    void TearDown() override {
        kvcore::InputQueue::instance().clear();
        UtilUiDrawingTest::TearDown();
    }
    // The block references of the model space by the name of their block.
    std::vector<std::pair<std::wstring, KvGePoint3d>> references() {
        std::vector<std::pair<std::wstring, KvGePoint3d>> out;
        for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(db)) {
            KvDbBlockReference* r = nullptr;
            if (kvdbOpenObject(r, id, KvDb::kForRead) != Korv::eOk) continue;
            KvDbBlockTableRecord* block = nullptr;
            const wchar_t* name = nullptr;
            if (kvdbOpenObject(block, r->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
                (void)block->getName(name);
                out.emplace_back(name != nullptr ? name : L"", r->position());
                block->close();
            }
            r->close();
        }
        return out;
    }
    int entitiesIn(const std::wstring& blockName) {
        KvDbBlockTable* table = nullptr;
        KvDbObjectId id;
        EXPECT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        const bool found = table->getAt(blockName.c_str(), id) == Korv::eOk;
        table->close();
        if (!found) return -1;
        return utilui_testing::entitiesInBlock(id);
    }
    std::wstring prefix;
};

TEST_F(DetachJigTest, EnterTakesTheVisibleObjectsIntoNumberedBlocksPlacedWhereTheDragEnds) {
    auto* hidden = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 9, 0));
    ASSERT_EQ(hidden->setVisibility(1), Korv::eOk);
    testkit::addEntity(db, hidden);
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    testkit::addEntity(db, new KvDbText(KvGePoint3d(1, 1, 0), L"A", db->textstyle(), 0.2, 0.0));
    testkit::addBlock(*db, (prefix + L"0").c_str());  // taken: the first run uses 1

    auto& input = kvcore::InputQueue::instance();
    input.enter();
    input.point(KvGePoint3d(20, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    auto placed = references();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, prefix + L"1");
    EXPECT_TRUE(placed[0].second.isEqualTo(KvGePoint3d(20, 0, 0)));
    EXPECT_EQ(entitiesIn(prefix + L"1"), 2) << "one group block for the line, one for the text; the hidden line is out";

    // The second run takes everything again, the first detail's reference aside.
    input.enter();
    input.point(KvGePoint3d(40, 0, 0));
    {
        QzUiJigDetach jig;
        jig.run();
    }
    placed = references();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].first, prefix + L"2");
    EXPECT_EQ(entitiesIn(prefix + L"2"), 2) << "a reference to an earlier detail is left out";
}

TEST_F(DetachJigTest, ACancelledDragKeepsTheBlockWithoutAReferenceAndACancelledSelectionMakesNothing) {
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0)));
    auto& input = kvcore::InputQueue::instance();
    input.select({line});
    input.escape();
    {
        QzUiJigDetach jig;
        jig.run();
    }
    EXPECT_TRUE(references().empty());
    EXPECT_EQ(entitiesIn(prefix + L"0"), 1) << "the block with its contents stays";

    input.escape();
    {
        QzUiJigDetach jig;
        jig.run();
    }
    EXPECT_EQ(entitiesIn(prefix + L"1"), -1) << "no block for a cancelled selection";
}

} // namespace

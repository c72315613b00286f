// Catalogue trees: the edit operations on ticked entries, their limits, and merging
// catalogue replies.
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "GaebTestUtil.h"

namespace {

using gaebtest::group;
using gaebtest::position;
using gaebtest::tick;

struct TreeTest : gaebtest::GaebTest {
    void SetUp() override {
        GaebTest::SetUp();
        JnDbExtCatalogDataGroup::clipboard().reset();
    }
    static QzArray<int> offered(JnDbExtCatalogDataGroup& tree) {
        QzArray<int> result;
        EXPECT_EQ(tree.checkOperations(result), Korv::eOk);
        return result;
    }
    static std::vector<int> list(const QzArray<int>& a) { return std::vector<int>(a.begin(), a.end()); }
    /// A chain of groups `depth` levels deep below the root; the deepest is returned.
    static JnDbExtCatalogDataGroup* chain(JnDbExtCatalogDataGroup& root, int depth) {
        JnDbExtCatalogDataGroup* at = &root;
        for (int i = 0; i < depth; ++i) {
            at->getChilds().Add(group(L"g"));
            at = &at->getChilds()[0];
        }
        return at;
    }
};

TEST_F(TreeTest, NothingTicked) {
    JnDbExtCatalogDataGroup root = group(L"root", {position(L"p", L"1")});
    EXPECT_EQ(list(offered(root)), (std::vector<int>{3, 3, 3, 3, 3, 3, 0}));
    EXPECT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kNewPosition, L"P"), 335);
    ASSERT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kNewGroup, L"G"), Korv::eOk);
    ASSERT_EQ(root.getChilds().GetSize(), 2);
    EXPECT_EQ(root.getChilds()[1].getName(), L"G");
    EXPECT_EQ(root.getChilds()[1].getType(), JnDbExtCatalogDataGroup::kGroup);
    EXPECT_EQ(root.getChilds()[1].getState(), JnDbExtCatalogData::kOwn);
}

TEST_F(TreeTest, TickedPositionBelowTheRootAndTwoTickedEntries) {
    JnDbExtCatalogDataGroup root = group(L"root", {position(L"p", L"1"), group(L"g", {position(L"q", L"2")})});
    tick(root.getChilds()[0]);
    EXPECT_EQ(list(offered(root)), (std::vector<int>{3, 3, 3, 3, 3, 3, 0}));
    tick(root.getChilds()[1]);
    EXPECT_EQ(list(offered(root)), (std::vector<int>{0, 0, 3, 3, 0, 3, 0}));
    EXPECT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kPaste, nullptr), 335);
}

TEST_F(TreeTest, GroupLevelLimit) {
    JnDbExtCatalogDataGroup root = group(L"root");
    JnDbExtCatalogDataGroup* level9 = chain(root, 9);
    tick(*level9);
    EXPECT_EQ(offered(root)[6], 0);
    ASSERT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kNewGroup, L"deep"), Korv::eOk);
    ASSERT_EQ(level9->getChilds().GetSize(), 1);
    EXPECT_FALSE(level9->getStatus().isModified(1)) << "new entries clear the ticks of their group";

    JnDbExtCatalogDataGroup root10 = group(L"root");
    JnDbExtCatalogDataGroup* level10 = chain(root10, 10);
    tick(*level10);
    EXPECT_EQ(offered(root10)[6], 3);
    EXPECT_EQ(root10.doOperation(JnDbExtCatalogDataGroup::kNewGroup, L"deeper"), 20076);
    EXPECT_EQ(level10->getChilds().GetSize(), 0);
}

TEST_F(TreeTest, CopyOfOneTickedPositionAndTwoPastes) {
    openCatalogue(); // the internal codes count in the catalogue
    JnDbExtCatalogDataGroup root =
        group(L"root", {group(L"a", {group(L"b", {position(L"p", L"1"), position(L"q", L"2")})})});
    tick(root.getChilds()[0].getChilds()[0].getChilds()[0]);
    ASSERT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kCopy, nullptr), Korv::eOk);
    JnDbExtCatalogDataGroup& clipboard = JnDbExtCatalogDataGroup::clipboard();
    ASSERT_EQ(clipboard.getChilds().GetSize(), 1) << "both groups collapse away";
    EXPECT_EQ(clipboard.getChilds()[0].getName(), L"p");
    EXPECT_EQ(clipboard.getChilds()[0].getState(), JnDbExtCatalogData::kOwn);

    JnDbExtCatalogDataGroup target = group(L"target", {group(L"into")});
    tick(target.getChilds()[0]);
    ASSERT_EQ(target.doOperation(JnDbExtCatalogDataGroup::kPaste, nullptr), Korv::eOk);
    // A pasted entry keeps the tick it was copied with: the user ticks the target again.
    target.setStatus(JnDbExtCatalogDataStatus::kSelected, false, true);
    tick(target.getChilds()[0]);
    ASSERT_EQ(target.doOperation(JnDbExtCatalogDataGroup::kPaste, nullptr), Korv::eOk);
    const auto& pasted = target.getChilds()[0].getChilds();
    ASSERT_EQ(pasted.GetSize(), 2);
    EXPECT_FALSE(pasted[0].getInternalCode().IsEmpty());
    EXPECT_NE(pasted[0].getInternalCode(), pasted[1].getInternalCode());
}

TEST_F(TreeTest, CutIsPastedOnce) {
    JnDbExtCatalogDataGroup root = group(L"root", {group(L"a", {position(L"p", L"1")}), group(L"b")});
    tick(root.getChilds()[0].getChilds()[0]);
    ASSERT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kCut, nullptr), Korv::eOk);
    EXPECT_EQ(root.getChilds()[0].getChilds().GetSize(), 0);
    tick(root.getChilds()[1]);
    ASSERT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kPaste, nullptr), Korv::eOk);
    EXPECT_EQ(root.getChilds()[1].getChilds().GetSize(), 1);
    EXPECT_EQ(offered(root)[3], 3) << "the clipboard is empty";
    root.getChilds()[1].getChilds()[0].getStatus().setNoneModified(); // the pasted position keeps its tick
    ASSERT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kPaste, nullptr), Korv::eOk);
    EXPECT_EQ(root.getChilds()[1].getChilds().GetSize(), 1);
}

TEST_F(TreeTest, PastedGroupsGetUniqueNames) {
    JnDbExtCatalogDataGroup source = group(L"src", {group(L"X", {position(L"p", L"1")})});
    tick(source.getChilds()[0]);
    ASSERT_EQ(source.doOperation(JnDbExtCatalogDataGroup::kCopy, nullptr), Korv::eOk);
    JnDbExtCatalogDataGroup target = group(L"t", {group(L"into", {group(L"X"), group(L"X (1)")})});
    tick(target.getChilds()[0]);
    ASSERT_EQ(target.doOperation(JnDbExtCatalogDataGroup::kPaste, nullptr), Korv::eOk);
    const auto& children = target.getChilds()[0].getChilds();
    ASSERT_EQ(children.GetSize(), 3);
    EXPECT_EQ(children[2].getName(), L"X (2)");

    // Paste as positions: only the positions, without their groups.
    target.setStatus(JnDbExtCatalogDataStatus::kSelected, false, true);
    tick(target.getChilds()[0].getChilds()[0]);
    ASSERT_EQ(target.doOperation(JnDbExtCatalogDataGroup::kPasteAsPositions, nullptr), Korv::eOk);
    const auto& positions = target.getChilds()[0].getChilds()[0].getChilds();
    ASSERT_EQ(positions.GetSize(), 1);
    EXPECT_EQ(positions[0].getType(), JnDbExtCatalogDataGroup::kPosition);
}

TEST_F(TreeTest, DeleteAndSelectedCounts) {
    JnDbExtCatalogDataGroup root =
        group(L"root", {group(L"a", {position(L"p", L"1"), position(L"q", L"2")}), group(L"b")});
    tick(root.getChilds()[0].getChilds()[1]);
    EXPECT_EQ(root.calculateChildNumber(false), 2);
    EXPECT_EQ(root.calculateSelectedChildNumber(false, true), 1);
    EXPECT_TRUE(root.getChilds()[0].getStatus().isModified(1));
    EXPECT_FALSE(root.getChilds()[1].getStatus().isModified(1));
    JnDbExtCatalogDataGroup pruned(root);
    EXPECT_EQ(pruned.calculateSelectedChildNumber(true, false), 1);
    EXPECT_EQ(pruned.getChilds()[0].getChilds().GetSize(), 1);
    root.getChilds()[0].getStatus().setNoneModified(); // the group was ticked by the count
    ASSERT_EQ(root.doOperation(JnDbExtCatalogDataGroup::kDelete, nullptr), Korv::eOk);
    ASSERT_EQ(root.getChilds()[0].getChilds().GetSize(), 1);
    EXPECT_EQ(root.getChilds()[0].getChilds()[0].getName(), L"p");
}

TEST_F(TreeTest, MergingAHeinzeReplyTwiceAddsItsCataloguePositionsOnce) {
    JnDbExtCatalogDataGroup style = group(L"style");
    style.setCatalogType(JnDbExtCatalogData::kHBO);
    auto reply = [] {
        JnDbExtCatalogDataGroup r =
            group(L"reply", {group(L"Mauern", {position(L"Ziegel", L"ab,cd,1")}), position(L"Putz", L"ab,cd,2")});
        r.getChilds()[1].setCurrency(L"EUR");
        return r;
    };
    JnDbExtCatalogDataGroup first = reply(), second = reply();
    ASSERT_EQ(style.addMaterialsFromExternalCatalog(first), Korv::eOk);
    ASSERT_EQ(style.addMaterialsFromExternalCatalog(second), Korv::eOk);
    ASSERT_EQ(style.getChilds().GetSize(), 2);
    EXPECT_EQ(style.getChilds()[0].getChilds().GetSize(), 1);

    JnDbExtCatalogDataGroup changed = reply();
    changed.getChilds()[1].setState(JnDbExtCatalogData::kChanged);
    ASSERT_EQ(style.addMaterialsFromExternalCatalog(changed), Korv::eOk);
    EXPECT_EQ(style.getChilds().GetSize(), 3) << "a changed position is added again";

    JnDbExtCatalogDataGroup sirados = group(L"s");
    sirados.setCatalogType(JnDbExtCatalogData::kSIRADOS);
    JnDbExtCatalogDataGroup r = reply();
    EXPECT_EQ(sirados.addMaterialsFromExternalCatalog(r), Korv::eBadInput);
}

TEST_F(TreeTest, WorkPositionSourcesAndStates) {
    JnDbExtCatalogDataGroup root = group(L"Root", {group(L"Wand", {position(L"p", L"1", 0)})});
    root.computeWPSource(L" (Stil A)");
    EXPECT_EQ(root.getChilds()[0].getChilds()[0].getWPSource(), L"Root\\Wand (Stil A)");
    root.setOverride();
    EXPECT_EQ(root.getChilds()[0].getChilds()[0].getState(), JnDbExtCatalogData::kChanged);
    EXPECT_FALSE(root.checkAndSetOverride());
    EXPECT_EQ(root.getState(), JnDbExtCatalogData::kChanged);

    JnDbExtCatalogDataGroup tree = group(L"t", {group(L"g", {position(L"p", L"1")})});
    EXPECT_EQ(tree.getParrent(&tree.getChilds()[0].getChilds()[0]), &tree.getChilds()[0]);
    EXPECT_EQ(tree.getParrent(&tree), nullptr);
    QzArray<JnDbExtCatalogData> none;
    EXPECT_EQ(tree.getMaterialsByStatus(0, none), 2);
}

} // namespace

// The display-properties tree: adding and removing children, status bits,
// cloning, node data ownership and the visitors.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"

namespace {
QzDbTree* viewWithLevels(const wchar_t* name) {
    auto* view = new QzDbTree(name);
    view->setNodeData(new QzDbViewData(name, nullptr, true));
    for (auto src : {QzDispPropSourceData::kSysDef, QzDispPropSourceData::kStyle, QzDispPropSourceData::kEntity}) {
        auto* level = new QzDbTree(QzDispPropSourceData::levelName(src));
        level->setNodeData(new QzDbPropsData(src));
        EXPECT_GE(view->add(level), 0);
    }
    return view;
}
} // namespace

TEST(QzDbTree, DuplicateNamesAreRefusedAndNothingChanges) {
    QzDbTree parent(L"view");
    auto* first = new QzDbTree(L"kStyle");
    ASSERT_EQ(parent.add(first), 0);
    parent.setStatus(QzDbAbstractTree::kUnchanged);
    QzDbTree second(L"kStyle");
    EXPECT_EQ(parent.add(&second), -1);
    EXPECT_EQ(parent.children().GetSize(), 1);
    EXPECT_EQ(parent.status(), QzDbAbstractTree::kUnchanged);
    EXPECT_EQ(second.owner(), nullptr);
    QzDbTree unnamed(L"");
    EXPECT_EQ(parent.add(&unnamed), -1);
    EXPECT_EQ(parent.child(L""), nullptr);
    EXPECT_EQ(parent.child(nullptr), nullptr);
    EXPECT_EQ(parent.child(L"kstyle"), nullptr) << "names are case-sensitive";
    QzDbTree other(L"other");
    EXPECT_EQ(other.add(first), -1) << "still a child of another node";
}

TEST(QzDbTree, RemovingMarksParentAndChild) {
    QzDbTree* view = viewWithLevels(L"Plan");
    view->setStatus(QzDbAbstractTree::kUnchanged);
    QzDbAbstractTree* entity = view->remove(L"kEntity");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(view->status() & QzDbAbstractTree::kModified, QzDbAbstractTree::kModified);
    EXPECT_EQ(entity->status() & QzDbAbstractTree::kRemoved, QzDbAbstractTree::kRemoved);
    EXPECT_EQ(entity->owner(), nullptr);
    delete entity;
    EXPECT_EQ(view->children().GetSize(), 2);
    // Deleting a node that is still a child takes it out of its owner's list.
    QzDbAbstractTree* style = view->child(L"kStyle");
    view->setStatus(QzDbAbstractTree::kSaved);
    delete style;
    EXPECT_EQ(view->children().GetSize(), 1);
    EXPECT_EQ(view->status(), QzDbAbstractTree::kSaved | QzDbAbstractTree::kModified);
    delete view;
}

TEST(QzDbTree, StatusBitsAndDirtiness) {
    QzDbTree n(L"n");
    struct Case {
        uint16_t status;
        bool dirty;
    } cases[] = {{0, false}, {4, false}, {1, true}, {2, true}, {5, true}, {8, true}, {9, true}};
    for (const Case& c : cases) {
        n.setStatus(static_cast<QzDbAbstractTree::Status>(c.status));
        EXPECT_EQ(n.isDirty(), c.dirty) << c.status;
    }
    n.setStatus(QzDbAbstractTree::kSaved);
    n.modifyStatus(QzDbAbstractTree::kModified, true);
    EXPECT_EQ(n.status(), 5);
    n.modifyStatus(QzDbAbstractTree::kModified, false);
    EXPECT_EQ(n.status(), 4);
}

TEST(QzDbTree, ClonesCarryTheirOwnStatus) {
    QzDbTree* view = viewWithLevels(L"Plan");
    struct Plain : QzDbAbstractTree {
        Plain() : QzDbAbstractTree(L"plain") {}
    };
    Plain* plain = new Plain();
    ASSERT_GE(view->add(plain), 0);
    QzDbTree leaf(L"leaf");
    std::unique_ptr<QzDbAbstractTree> leafCopy(leaf.clone());
    EXPECT_EQ(leafCopy->status(), QzDbAbstractTree::kCloned);
    std::unique_ptr<QzDbAbstractTree> copy(view->clone());
    auto* tree = static_cast<QzDbTree*>(copy.get());
    EXPECT_EQ(tree->status(), QzDbAbstractTree::kCloned | QzDbAbstractTree::kModified);
    EXPECT_EQ(tree->children().GetSize(), 3) << "plain nodes are not copied";
    EXPECT_EQ(tree->child(L"plain"), nullptr);
    EXPECT_NE(tree->nodeData(), view->nodeData());
    EXPECT_EQ(tree->child(L"kStyle")->status(), QzDbAbstractTree::kCloned | QzDbAbstractTree::kModified);
    view->remove(static_cast<QzDbAbstractTree*>(plain));
    delete plain;
    delete view;
}

// Handing a node the data it holds already must not free it.
TEST(QzDbTree, NodeDataOwnershipAndSameDataAgain) {
    QzDbTree n(L"n");
    auto* data = new QzDbPropsData(QzDispPropSourceData::kStyle);
    n.setNodeData(data);
    n.setStatus(QzDbAbstractTree::kUnchanged);
    n.setNodeData(data);
    EXPECT_EQ(n.nodeData(), data);
    EXPECT_EQ(static_cast<QzDbPropsData*>(n.nodeData())->source(), QzDispPropSourceData::kStyle);
    EXPECT_EQ(n.status(), QzDbAbstractTree::kUnchanged);
    EXPECT_EQ(data->ownerNode(), &n);
    n.setNodeData(nullptr);
    EXPECT_EQ(n.nodeData(), nullptr);
    EXPECT_EQ(n.status(), QzDbAbstractTree::kUnchanged) << "null data leaves the status";
}

TEST(QzDbTree, VisitorsHandOutTypedData) {
    QzDbTree root(L"DisplayPropsTree");
    auto* cls = new QzDbTree(L"QelDbWall");
    cls->setNodeData(new QzDbObjForData(nullptr));
    ASSERT_GE(root.add(cls), 0);
    QzDbTree* view = viewWithLevels(L"Plan");
    ASSERT_GE(cls->add(view), 0);
    QzDispViewVisitor v;
    view->accept(v);
    ASSERT_NE(v.view(), nullptr);
    EXPECT_FALSE(v.isRoot());
    EXPECT_FALSE(v.isLeaf());
    EXPECT_STREQ(v.nodeName(), L"Plan");
    ASSERT_NE(v.view()->styleDispPropsData(), nullptr);
    EXPECT_EQ(v.view()->styleDispPropsData()->source(), QzDispPropSourceData::kStyle);
    QzDispPropsVisitor p;
    cls->accept(p);
    EXPECT_EQ(p.displayProps(), nullptr) << "data of another class";
    EXPECT_STREQ(p.nodeName(), L"QelDbWall");
    QzDispWorkWithVisitor w;
    cls->accept(w);
    EXPECT_NE(w.worksWith(), nullptr);
    QzDbTree detached(L"d");
    detached.accept(w);
    EXPECT_TRUE(w.isRoot());
    EXPECT_TRUE(w.isLeaf());
    EXPECT_EQ(w.worksWith(), nullptr);
    QzDbViewData alone(L"x");
    EXPECT_EQ(alone.systemDispPropsData(), nullptr);
    QzDbViewData empty(L"");
    EXPECT_EQ(empty.viewName(), nullptr);
}

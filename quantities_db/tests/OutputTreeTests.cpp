// The attribute tree, the typed cells, the dispatch by building-part type, the
// story order and the property-set nodes of the quantity output.
#include <gtest/gtest.h>

#include "OutputTestUtil.h"
#include "qelbase/QelDbProject.h"
#include "qelproject/QelProjectDrawings.h"

// The shared helpers are used unqualified within this file only.
namespace outputtreetest {
using namespace outtest;

namespace {

struct CountedLeaf : QzAttrLeaf {
    int* deleted;
    explicit CountedLeaf(int* d) : deleted(d) {}
    ~CountedLeaf() override { ++*deleted; }
};

/// A wall record of one story and style with quantity number `id`.
QzQntEntityData wallRecord(unsigned id, const wchar_t* story, const wchar_t* style = L"Wand") {
    QzQntWallData q;
    q.mainIds.Add(id);
    q.story = story;
    q.styleName = style;
    QzQntEntityData e;
    e.setType(QzQntEntityType::kWall);
    e.setQuantities(&q);
    return e;
}

} // namespace

TEST(OutputTree, CellsCarryTheirTypesAndNodesOwnTheirChildren) {
    QzAttrNode root;
    using M = JnDbQntOutputCalcManagerImp;
    QzArray<unsigned int> ids;
    ids.Add(12);
    ids.Add(15);
    ASSERT_EQ(M::addTextLeaf(L"_Style", L"Außenwand", &root), Korv::eOk);
    ASSERT_EQ(M::addShortLeaf(L"_Number", 2, &root), Korv::eOk);
    ASSERT_EQ(M::addIntLeaf(L"_Steps", 70000, &root), Korv::eOk);
    ASSERT_EQ(M::addRealLeaf(L"_Area", 27.5, &root), Korv::eOk);
    ASSERT_EQ(M::addIdListLeaf(L"_ID", ids, &root), Korv::eOk);
    ASSERT_EQ(M::addUInt64Leaf(L"_Sketch", 0x1234567890ULL, &root), Korv::eOk);
    ASSERT_EQ(M::addBoolLeaf(L"_Operator", true, &root), Korv::eOk);
    ASSERT_EQ(M::addBoolLeaf(L"_VOBArea", false, &root), Korv::eOk);
    const struct {
        VARTYPE vt;
        const wchar_t* key;
    } expected[] = {{VT_BSTR, L"_Style"}, {VT_I2, L"_Number"},  {VT_I4, L"_Steps"},      {VT_R8, L"_Area"},
                    {VT_BSTR, L"_ID"},    {VT_UI8, L"_Sketch"}, {VT_BOOL, L"_Operator"}, {VT_BOOL, L"_VOBArea"}};
    ASSERT_EQ(root.childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(root.child(i)->value().vt, expected[i].vt) << i;
        EXPECT_EQ(key(root.child(i)), expected[i].key);
        EXPECT_EQ(root.child(i)->getNode(), nullptr) << "a cell is no node";
        EXPECT_TRUE(root.child(i)->id().isNull());
    }
    EXPECT_EQ(str(root.child(0)), L"Außenwand");
    EXPECT_EQ(root.child(1)->value().iVal, 2);
    EXPECT_EQ(root.child(2)->value().lVal, 70000);
    EXPECT_EQ(str(root.child(4)), L"12, 15");
    EXPECT_EQ(root.child(5)->value().ullVal, 0x1234567890ULL);
    EXPECT_EQ(root.child(6)->value().boolVal, -1);
    EXPECT_EQ(root.child(7)->value().boolVal, 0);
    EXPECT_EQ(root.getNode(), &root);

    EXPECT_EQ(M::addRealLeaf(L"_Area", 1.0, nullptr), Korv::eBadInput) << "no node, no leaf";

    int deleted = 0;
    {
        QzAttrNode parent;
        auto* inner = new QzAttrNode;
        inner->addChild(new CountedLeaf(&deleted));
        parent.addChild(inner);
        parent.addChild(new CountedLeaf(&deleted));
    }
    EXPECT_EQ(deleted, 2) << "deleting a node deletes its whole subtree";
}

TEST(OutputTree, FormattersAndRounding) {
    using M = JnDbQntOutputCalcManagerImp;
    QzArray<double> reals;
    for (double v : {2.5, 3.0, 0.125, 0.0}) reals.Add(v);
    EXPECT_EQ(std::wstring(M::formatRealList(reals).GetString()), L"2.5, 3, 0.125, 0");
    EXPECT_EQ(std::wstring(M::formatIdList(QzArray<unsigned int>()).GetString()), L"");
    EXPECT_EQ(M::roundToInt(-2.5), -3);
    EXPECT_EQ(M::roundToInt(2.5), 3);
    EXPECT_EQ(M::roundToInt(-2.4), -2);
}

TEST_F(OutputTest, ResultsByTypeCode) {
    QzArray<QzQntEntityData> records;
    QzAttrNode node;
    bool wp = true;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    EXPECT_EQ(out->outputEntityQuantities(records, &walls, &node, &wp), Korv::eNotApplicable) << "no records";
    records.Add(wallRecord(7, L"EG"));
    // 5, 14 and 20 have no writer (nor any other code outside the table).
    for (int code : {5, 14, 20, 99}) {
        const QzQntEntityType kind = zq::entityTypeOfFiled(code);
        EXPECT_EQ(out->outputEntityQuantities(records, &kind, &node, &wp), Korv::eBadInput) << code;
        EXPECT_EQ(key(&node), L"") << code;
        EXPECT_EQ(node.childCount(), 0) << code;
    }
    const QzQntEntityType none = QzQntEntityType::kCompositeRoof;
    EXPECT_EQ(out->outputEntityQuantities(records, &none, &node, &wp), Korv::eOk);
    EXPECT_EQ(key(&node), L"");
    EXPECT_EQ(out->outputEntityQuantities(records, &walls, nullptr, &wp), Korv::eBadInput) << "no node";
    EXPECT_EQ(out->outputEntityQuantities(records, nullptr, &node, &wp), Korv::eBadInput) << "no code";

    const QzQntEntityType curtainWalls = QzQntEntityType::kCurtainWall;
    EXPECT_EQ(out->outputEntityQuantities(records, &curtainWalls, &node, &wp), Korv::eOk);
    EXPECT_EQ(key(&node), L"_CurtainWalls");
    EXPECT_EQ(node.childCount(), 0) << "records of other types only: a bare type node";
    EXPECT_FALSE(wp);
    EXPECT_DOUBLE_EQ(out->lengthFactor(), 0.001);

    // The service object the plug-ins reach is this manager.
    JnDbQntCalculationManager& service = JnDbQntCalculationManager::instance();
    EXPECT_NE(dynamic_cast<JnDbQntOutputRoomCalcManagerImp*>(&service), nullptr);
    EXPECT_EQ(service.outputEntityQuantities(records, &curtainWalls, &node, &wp), Korv::eOk);
}

TEST_F(OutputTest, StoriesOutsideAProjectKeepTheirFirstAppearance) {
    QzArray<QzQntEntityData> records;
    records.Add(wallRecord(1, L"OG", L"A"));
    records.Add(wallRecord(2, L"EG", L"A"));
    records.Add(wallRecord(3, L"OG", L"B"));
    records.Add(wallRecord(4, L"OG", L"A"));
    QzAttrNode node;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    ASSERT_EQ(out->outputEntityQuantities(records, &walls, &node, nullptr), Korv::eOk);
    ASSERT_EQ(out->stories().GetSize(), 2);
    EXPECT_EQ(std::wstring(out->stories()[0].name.GetString()), L"OG");
    EXPECT_EQ(out->stories()[0].styleNames.GetSize(), 2) << "each style once";
    EXPECT_EQ(std::wstring(out->stories()[1].name.GetString()), L"EG");
    EXPECT_EQ(out->stories()[1].sortIndex, 0);
}

TEST_F(OutputTest, StoriesInAProjectPutTheDrawingsOwnFirst) {
    ASSERT_EQ(db->saveAs(file("house.dwg").c_str()), Korv::eOk);
    QelDbProject project;
    const int eg = project.addLevel(L"EG", 0.0);
    ASSERT_EQ(project.addElement(file("house.dwg").c_str(), L"house.dwg", {eg}), Korv::eOk);
    ASSERT_EQ(project.setElementPlacement(file("house.dwg").c_str(), L"Haus", 0.0), Korv::eOk);
    QelProjectServices::setCurrentProject(&project);
    const std::wstring none = text(5039);
    QzArray<QzQntEntityData> records;
    records.Add(wallRecord(1, none.c_str()));
    records.Add(wallRecord(2, L"Haus(EG)"));
    QzAttrNode node;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    const Korv::ErrorStatus es = out->outputEntityQuantities(records, &walls, &node, nullptr);
    QelProjectServices::setCurrentProject(nullptr);
    ASSERT_EQ(es, Korv::eOk);
    ASSERT_EQ(out->stories().GetSize(), 2);
    EXPECT_EQ(std::wstring(out->stories()[0].name.GetString()), L"Haus(EG)");
    EXPECT_EQ(std::wstring(out->stories()[1].name.GetString()), none);
}

TEST_F(OutputTest, PropertySetsGetTheTenderRowsOnlyWhileTheTenderPlugInIsLoaded) {
    QzQntWallData wall;
    QzPropSetData set;
    set.name = L"Ausschreibung";
    for (const std::wstring& n : {std::wstring(L"Position"), text(1015), std::wstring(L"Preis")})
        set.propNames.Add(n.c_str());
    for (const wchar_t* v : {L"01.02", L"4711", L"35"}) set.propValues.Add(v);
    wall.propertySets.Add(set);
    wall.wpQuantities.Add(12.5);
    wall.wpAmounts.Add(437.5);

    auto rows = [](const QzAttrNode& node) {
        std::wstring s;
        const QzAttrLeaf* setNode = at(&node, L"_PropertySets");
        const QzAttrNode* n = setNode ? setNode->getNode() : nullptr;
        for (int i = 0; n && i < n->childCount(); ++i) s += key(n->child(i)) + L"=" + str(n->child(i)) + L";";
        return s;
    };
    const std::wstring stored = L"Position=01.02;" + text(1015) + L"=4711;Preis=35;";
    {
        QzAttrNode node;
        ASSERT_EQ(out->outputPropertySets(&wall, &node), Korv::eOk);
        EXPECT_EQ(str(at(&node, L"_PropertySets")), L"Ausschreibung");
        EXPECT_EQ(rows(node), stored) << "without the tender plug-in: the stored rows";
    }
    tenderLoaded(true);
    {
        QzAttrNode node;
        ASSERT_EQ(out->outputPropertySets(&wall, &node), Korv::eOk);
        EXPECT_EQ(rows(node), L"Position=01.02;" + text(1023) + L"=0.000000;" + text(1024) + L"=12.500000;" +
                                  text(1025) + L"=437.500000;" + text(1015) + L"=4711;Preis=35;");
    }
    wall.wpQuantities[0] = -1.0;
    {
        QzAttrNode node;
        ASSERT_EQ(out->outputPropertySets(&wall, &node), Korv::eOk);
        EXPECT_EQ(rows(node), stored) << "a set that does not apply gets no rows";
    }
    // Fewer values than names: every name keeps its own value, the missing ones empty.
    wall.propertySets[0].propValues.RemoveAt(2);
    wall.propertySets[0].propValues.RemoveAt(1);
    wall.wpQuantities[0] = 2.0;
    {
        QzAttrNode node;
        ASSERT_EQ(out->outputPropertySets(&wall, &node), Korv::eOk);
        EXPECT_EQ(rows(node), L"Position=01.02;" + text(1023) + L"=0.000000;" + text(1024) + L"=2.000000;" +
                                  text(1025) + L"=437.500000;" + text(1015) + L"=;Preis=;");
    }
    QzAttrNode node;
    EXPECT_EQ(out->outputPropertySets(nullptr, &node), Korv::eKeyOrClassMissing);
    EXPECT_EQ(node.childCount(), 0);
}

} // namespace outputtreetest

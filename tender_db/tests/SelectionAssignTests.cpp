// Assigning materials in the selection tree: collisions with materials already there,
// the style entry's materials handed on to its objects, pairs that must keep pointing
// at their materials while lists grow, aliases within one object.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "GaebTestUtil.h"

namespace {

using St = JnDbExtCatalogDataStatus;

JnDbExtCatalogData coded(const wchar_t* code) {
    JnDbExtCatalogData m;
    m.setCode(code);
    m.setName(code);
    m.setCurrency(L"EUR Euro");
    return m;
}

QzArray<JnDbExtCatalogData> codes(std::initializer_list<const wchar_t*> list) {
    QzArray<JnDbExtCatalogData> out;
    for (const wchar_t* c : list) out.Add(coded(c));
    return out;
}

JnDbSelectionDataComponent tickedComponent(std::initializer_list<const wchar_t*> list) {
    JnDbSelectionDataComponent c;
    c.materialArray = codes(list);
    c.setStatus(St::kSelected, true, false);
    return c;
}

struct SelectionAssignTest : gaebtest::GaebTest {};

TEST_F(SelectionAssignTest, ACodeAlreadyThereBecomesACollisionNotACopy) {
    JnDbSelectionDataComponent c = tickedComponent({L"A"});
    JnDbMatToEquivalentMatsPairs pairs;
    QzArray<JnDbExtCatalogData> source = codes({L"A", L"B", L"B"});
    ASSERT_EQ(c.assign(source, pairs, {}, 41), Korv::eOk);
    ASSERT_EQ(c.materialArray.GetSize(), 3) << "A kept once, B twice";
    EXPECT_TRUE(c.materialArray[0].getStatus().isModified(St::kBit16));
    EXPECT_FALSE(c.materialArray[0].getStatus().isModified(St::kApplied));
    EXPECT_EQ(c.materialArray[1].getStatus().modified(), St::kApplied);
    EXPECT_EQ(c.materialArray[1].getMatId().getObjectType(), 41);
    EXPECT_EQ(c.getStatus().modified(), 0);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().material, &c.materialArray[0]);
    ASSERT_EQ(pairs.front().equivalents.GetSize(), 1);

    // The same code again in the same run: the pair already lists an equal material.
    ASSERT_EQ(c.assign(codes({L"A"}), pairs, {}, 41), Korv::eOk);
    EXPECT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().equivalents.GetSize(), 1);
}

TEST_F(SelectionAssignTest, PairsKeepPointingAtTheirMaterialsWhileTheListGrows) {
    JnDbSelectionDataComponent c = tickedComponent({L"A"});
    std::vector<std::wstring> many = {L"A"};
    for (int i = 0; i < 300; ++i) many.push_back(L"N" + std::to_wstring(i)); // beyond the grow step of 128
    QzArray<JnDbExtCatalogData> source;
    for (const auto& code : many) source.Add(coded(code.c_str()));
    JnDbMatToEquivalentMatsPairs pairs;
    ASSERT_EQ(c.assign(source, pairs, {}, 41), Korv::eOk);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().material, &c.materialArray[0]);
    EXPECT_EQ(pairs.front().material->getCode(), L"A");

    // Taken over from another component: the pair again points into the grown list.
    JnDbSelectionDataComponent other;
    other.materialArray = c.materialArray;
    JnDbSelectionDataComponent d;
    d.materialArray.Add(other.materialArray[0]);
    JnDbMatToEquivalentMatsPairs more;
    d.assignFrom(other, more);
    ASSERT_EQ(d.materialArray.GetSize(), 301);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more.front().material, &d.materialArray[0]);
}

TEST_F(SelectionAssignTest, AMaterialMarkedForRemovalComesBackAsAdded) {
    JnDbSelectionDataComponent c = tickedComponent({L"A"});
    c.materialArray[0].setStatus(St::kRemove, true, false);
    c.materialArray[0].setStatus(St::kBit16, true, false);
    JnDbMatToEquivalentMatsPairs pairs;
    ASSERT_EQ(c.assign(codes({L"A"}), pairs, {}, 41), Korv::eOk);
    const JnDbExtCatalogDataStatus& s = c.materialArray[0].getStatus();
    EXPECT_TRUE(s.isModified(St::kApplied));
    EXPECT_FALSE(s.isModified(St::kBit16));
    EXPECT_TRUE(s.isModified(St::kRemove)) << "until the material is written";
}

TEST_F(SelectionAssignTest, ObjectsOfAStyleTakeTheStyleEntrysMaterial) {
    JnDbSelectionDataStyle style;
    for (int type : {JnDbSelectionDataObject::kStyleEntry, JnDbSelectionDataObject::kObjectEntry,
                     JnDbSelectionDataObject::kObjectEntry}) {
        JnDbSelectionDataObject e;
        e.setType(type);
        e.componentArray.Add(tickedComponent({}));
        style.objectArray.Add(e);
    }
    style.objectArray[2].componentArray[0].setStatus(St::kSelected, false, false); // not ticked: nothing
    JnDbSelectionData_ branch;
    JnDbSelectionDataObjectType kind;
    kind.setType(41);
    kind.styleArray.Add(style);
    branch.objectTypeArray.Add(kind);
    branch.setStatus(St::kSelected, true, false);

    QzArray<JnDbExtCatalogData> source = codes({L"M"});
    source[0].setPrice(10);
    JnDbMatToEquivalentMatsPairs pairs;
    ASSERT_EQ(branch.assign(source, pairs), Korv::eOk);
    EXPECT_EQ(source[0].getMatId().getApplySrc(), JnDbMatId::kObjectSelection);
    const JnDbSelectionDataStyle& s = branch.objectTypeArray[0].styleArray[0];
    ASSERT_EQ(s.objectArray[0].componentArray[0].materialArray.GetSize(), 1);
    ASSERT_EQ(s.objectArray[1].componentArray[0].materialArray.GetSize(), 1);
    EXPECT_EQ(s.objectArray[2].componentArray[0].materialArray.GetSize(), 0);
    const JnDbExtCatalogData& handed = s.objectArray[1].componentArray[0].materialArray[0];
    EXPECT_EQ(handed.getMatId().getObjectType(), 41);
    EXPECT_EQ(handed.getStatus().modified(), St::kApplied);
    for (const JnDbTreeItem* item :
         {static_cast<const JnDbTreeItem*>(&branch.objectTypeArray[0]), static_cast<const JnDbTreeItem*>(&s),
          static_cast<const JnDbTreeItem*>(&s.objectArray[0])})
        EXPECT_EQ(item->getStatus().modified(), 0) << "containers lose their ticks";
}

TEST_F(SelectionAssignTest, AliasesLinkOneObjectsMaterialsOfACode) {
    JnDbSelectionData_ branch;
    JnDbSelectionDataObjectType kind;
    JnDbSelectionDataStyle style;
    JnDbSelectionDataObject e;
    e.componentArray.Add(tickedComponent({L"A", L"B"}));
    e.componentArray.Add(tickedComponent({L"C"}));
    e.componentArray.Add(tickedComponent({L"A"}));
    style.objectArray.Add(e);
    kind.styleArray.Add(style);
    branch.objectTypeArray.Add(kind);
    branch.setAliases();
    JnDbSelectionDataObject& obj = branch.objectTypeArray[0].styleArray[0].objectArray[0];
    const auto& a = obj.componentArray[0].materialArray[0].getAliases();
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], &obj.componentArray[2].materialArray[0]);
    EXPECT_EQ(obj.componentArray[0].materialArray[1].getAliases().GetSize(), 0);
    EXPECT_EQ(obj.componentArray[1].materialArray[0].getAliases().GetSize(), 0);

    // Walks: a reference of another length marks nothing; an edited price is marked.
    JnDbSelectionDataObject reference = obj;
    reference.componentArray[1].materialArray.Add(coded(L"X"));
    obj.componentArray[1].materialArray[0].setPrice(5);
    obj.checkIfEdited(reference);
    EXPECT_FALSE(obj.componentArray[1].materialArray[0].getStatus().isModified(St::kBit16));
    reference.componentArray[1].materialArray.RemoveAt(1);
    obj.checkIfEdited(reference);
    EXPECT_TRUE(obj.componentArray[1].materialArray[0].getStatus().isModified(St::kBit16));
    EXPECT_FALSE(obj.componentArray[0].materialArray[1].getStatus().isModified(St::kBit16));

    EXPECT_FALSE(JnDbSelectionData_().hasDifferentCurrency(L"CHF Franken"));
    EXPECT_TRUE(branch.hasDifferentCurrency(L"CHF Franken"));
    EXPECT_FALSE(branch.hasDifferentCurrency(L"EUR Euro"));
}

} // namespace

// The selection tree: which bits each level accepts and passes on, the child counts
// that drop empty containers, the tick counts with their pruning, and the kind criteria
// that keep the kind's tick and its criteria's ticks in step.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "GaebTestUtil.h"

#include <cmath>

namespace {

using St = JnDbExtCatalogDataStatus;

bool ticked(const JnDbTreeItem& item) { return item.getStatus().isModified(St::kSelected); }

JnDbExtCatalogData material(const wchar_t* code) {
    JnDbExtCatalogData m;
    m.setCode(code);
    m.setName(code);
    return m;
}

JnDbSelectionDataComponent component(std::initializer_list<const wchar_t*> codes, int index = 0) {
    JnDbSelectionDataComponent c;
    c.setIndex(index);
    for (const wchar_t* code : codes) c.materialArray.Add(material(code));
    return c;
}

JnDbSelectionDataObject entry(int type, std::initializer_list<const wchar_t*> codes) {
    JnDbSelectionDataObject o;
    o.setType(type);
    o.componentArray.Add(component(codes));
    return o;
}

/// A branch with one kind, one style and the given entries.
JnDbSelectionData_ branch(std::initializer_list<JnDbSelectionDataObject> entries) {
    JnDbSelectionDataStyle style;
    style.setName(L"S");
    for (const auto& e : entries) style.objectArray.Add(e);
    JnDbSelectionDataObjectType kind;
    kind.setType(41);
    kind.styleArray.Add(style);
    JnDbSelectionData_ b;
    b.objectTypeArray.Add(kind);
    return b;
}

TEST(SelectionTreeStatus, EachLevelTakesOnlyItsBits) {
    JnDbSelectionData_ b = branch({entry(JnDbSelectionDataObject::kObjectEntry, {L"A"})});
    JnDbSelectionDataObjectType& kind = b.objectTypeArray[0];
    // Added (2) is not a container bit: nothing changes anywhere below.
    kind.setStatus(St::kApplied, true, true);
    kind.styleArray[0].setStatus(St::kApplied, true, true);
    kind.styleArray[0].objectArray[0].setStatus(St::kApplied, true, true);
    EXPECT_EQ(kind.getStatus().modified(), 0);
    EXPECT_EQ(kind.styleArray[0].objectArray[0].componentArray[0].materialArray[0].getStatus().modified(), 0);

    // A component refuses 16, even for its materials; it passes others to them.
    JnDbSelectionDataComponent& comp = kind.styleArray[0].objectArray[0].componentArray[0];
    comp.setStatus(St::kBit16, true, true);
    EXPECT_EQ(comp.getStatus().modified(), 0);
    EXPECT_EQ(comp.materialArray[0].getStatus().modified(), 0);
    comp.setStatus(St::kApplied, true, true);
    EXPECT_TRUE(comp.materialArray[0].getStatus().isModified(St::kApplied));

    // Ticking a kind recursively reaches the material.
    b.setStatus(St::kSelected, true, true);
    EXPECT_TRUE(ticked(kind.styleArray[0].objectArray[0].componentArray[0].materialArray[0]));

    // The root sets its branches' own bits and goes no deeper.
    JnDbExtMatSelectionData root;
    root.getStyleSelection() = branch({entry(JnDbSelectionDataObject::kObjectEntry, {L"A"})});
    root.setStatus(St::kApplied, true, true);
    EXPECT_TRUE(root.getStatus().isModified(St::kApplied));
    EXPECT_TRUE(root.getStyleSelection().getStatus().isModified(St::kApplied));
    EXPECT_TRUE(root.getObjectSelection().getStatus().isModified(St::kApplied));
    EXPECT_EQ(root.getStyleSelection().objectTypeArray[0].getStatus().modified(), 0);
    EXPECT_EQ(root.getObjectSelection().getStoryArray().getStatus().modified(), 0);
    root.setStatus(St::kBit16, true, true);
    EXPECT_FALSE(root.getStatus().isModified(St::kBit16));
}

TEST(SelectionTreeStatus, MarkForDeleteMarksTickedMaterialsAndClearsContainers) {
    JnDbSelectionData_ b = branch({entry(JnDbSelectionDataObject::kObjectEntry, {L"A", L"B"})});
    JnDbSelectionDataComponent& comp = b.objectTypeArray[0].styleArray[0].objectArray[0].componentArray[0];
    comp.materialArray[0].setStatus(St::kSelected, true, false);
    comp.materialArray[0].setStatus(St::kApplied, true, false);
    b.setStatus(St::kOverridden, true, true); // containers carry a bit that must go
    ASSERT_EQ(b.markForDelete(), Korv::eOk);
    EXPECT_EQ(comp.materialArray[0].getStatus().modified(), St::kRemove);
    EXPECT_EQ(comp.materialArray[1].getStatus().modified(), St::kOverridden) << "an unticked material keeps its bits";
    EXPECT_EQ(comp.getStatus().modified(), 0);
    EXPECT_EQ(b.objectTypeArray[0].styleArray[0].objectArray[0].getStatus().modified(), 0);
    EXPECT_EQ(b.objectTypeArray[0].styleArray[0].getStatus().modified(), 0);
    EXPECT_EQ(b.objectTypeArray[0].getStatus().modified(), 0);
    EXPECT_EQ(b.getStatus().modified(), 0);
}

TEST(SelectionTreeCounts, EntriesUnderAStyleEntryInheritUnlessDropped) {
    const auto build = [] {
        return branch({entry(JnDbSelectionDataObject::kStyleEntry, {L"A", L"B"}),
                       entry(JnDbSelectionDataObject::kObjectEntry, {}),
                       entry(JnDbSelectionDataObject::kObjectEntry, {})});
    };
    JnDbSelectionData_ keep = build();
    EXPECT_EQ(keep.calculateChildNumber(false), 2);
    EXPECT_EQ(keep.objectTypeArray[0].styleArray[0].objectArray.GetSize(), 3);
    JnDbSelectionData_ drop = build();
    EXPECT_EQ(drop.calculateChildNumber(true), 2);
    EXPECT_EQ(drop.objectTypeArray[0].styleArray[0].objectArray.GetSize(), 1);

    // Under an object entry, empty entries go; empty styles and kinds always go.
    JnDbSelectionData_ objects = branch(
        {entry(JnDbSelectionDataObject::kObjectEntry, {L"A"}), entry(JnDbSelectionDataObject::kObjectEntry, {})});
    JnDbSelectionDataStyle empty;
    objects.objectTypeArray[0].styleArray.Add(empty);
    JnDbSelectionDataObjectType emptyKind;
    emptyKind.setType(49);
    objects.objectTypeArray.Add(emptyKind);
    EXPECT_EQ(objects.calculateChildNumber(false), 1);
    ASSERT_EQ(objects.objectTypeArray.GetSize(), 1);
    ASSERT_EQ(objects.objectTypeArray[0].styleArray.GetSize(), 1);
    EXPECT_EQ(objects.objectTypeArray[0].styleArray[0].objectArray.GetSize(), 1);
}

TEST(SelectionTreeCounts, EmptyStringListIsTicked) {
    JnDbSelectionDataStrings list;
    EXPECT_EQ(list.calculateSelectedChildNumber(false, true), 0);
    EXPECT_TRUE(ticked(list));

    JnDbSelectionDataString a, b;
    a.setName(L"EG");
    b.setName(L"OG");
    a.setStatus(St::kSelected, true, false);
    list.stringArray.Add(a);
    list.stringArray.Add(b);
    EXPECT_EQ(list.calculateSelectedChildNumber(false, true), 1);
    EXPECT_FALSE(ticked(list));
    EXPECT_EQ(list.calculateSelectedChildNumber(true, true), 1);
    ASSERT_EQ(list.stringArray.GetSize(), 1);
    EXPECT_EQ(list.stringArray[0].getName(), L"EG");
}

TEST(SelectionTreeCounts, StyleBranchCountsKindsWithStyles) {
    JnDbSelectionData_ b = branch({entry(JnDbSelectionDataObject::kObjectEntry, {L"A"})});
    b.objectTypeArray.Add(b.objectTypeArray[0]);
    b.objectTypeArray[1].setType(49);
    b.objectTypeArray[0].setStatus(St::kSelected, true, true);
    // Components of type 0 follow their own tick: tick them as the user would.
    b.objectTypeArray[0].styleArray[0].objectArray[0].componentArray[0].setStatus(St::kSelected, true, false);
    JnDbSelectionDataObjectType noStyles;
    noStyles.setType(42);
    b.objectTypeArray.Add(noStyles); // neither counted nor making the branch unticked
    EXPECT_EQ(b.calculateSelectedChildNumber(false, true), 1);
    EXPECT_FALSE(ticked(b));
    EXPECT_TRUE(ticked(b.objectTypeArray[0]));

    EXPECT_EQ(b.calculateSelectedChildNumber(true, true), 1);
    EXPECT_EQ(b.objectTypeArray.GetSize(), 2); // the unticked kind is pruned, the one without styles stays
}

TEST(SelectionTreeCounts, KindCriteriaFollowTheKind) {
    JnDbSelectionDataBPProps kind;
    kind.setType(41);
    JnDbSelectionDataBPProp p;
    p.property = 5;
    kind.propArray.Add(p);
    kind.propArray.Add(p);
    kind.setStatus(St::kSelected, true, true); // never passed on
    EXPECT_FALSE(ticked(kind.propArray[0]));
    kind.propArray[0].setStatus(St::kSelected, true, false);
    kind.propArray[1].setStatus(St::kSelected, true, false);

    // Unticking the kind unticks its criteria at the next count.
    kind.setStatus(St::kSelected, false, false);
    EXPECT_EQ(kind.calculateSelectedChildNumber(false, true), 0);
    EXPECT_FALSE(ticked(kind.propArray[0]));
    EXPECT_FALSE(ticked(kind.propArray[1]));
    EXPECT_EQ(kind.getPreviousStatus().modified(), 0);

    // A ticked criterion of an unticked kind ticks the kind.
    kind.propArray[1].setStatus(St::kSelected, true, false);
    EXPECT_EQ(kind.calculateSelectedChildNumber(false, false), 1);
    EXPECT_TRUE(ticked(kind));

    // A ticked kind prunes its unticked criteria; an unticked one loses them all.
    EXPECT_EQ(kind.calculateSelectedChildNumber(true, true), 1);
    EXPECT_EQ(kind.propArray.GetSize(), 1);
    kind.setStatus(St::kSelected, false, false);
    EXPECT_EQ(kind.calculateSelectedChildNumber(true, true), 0);
    EXPECT_EQ(kind.propArray.GetSize(), 0);
}

TEST(SelectionTreeCopies, CopiesCompareEqualAndParentsAreFoundByIdentity) {
    JnDbSelectionDataComponent c = component({L"A", L"B"}, 2);
    c.setSelectionDataType(kSelectionStyles);
    const JnDbSelectionDataComponent copied(c);
    JnDbSelectionDataComponent assigned;
    assigned = c;
    EXPECT_TRUE(copied == c);
    EXPECT_TRUE(assigned == c);
    EXPECT_EQ(copied.getSelectionDataType(), kSelectionStyles);
    EXPECT_EQ(assigned.getSelectionDataType(), kSelectionStyles);

    JnDbExtMatSelectionData root;
    root.getStyleSelection() = branch(
        {entry(JnDbSelectionDataObject::kObjectEntry, {L"A"}), entry(JnDbSelectionDataObject::kObjectEntry, {L"B"})});
    JnDbExtMatSelectionData other = root;
    EXPECT_TRUE(other == root);
    JnDbSelectionDataStyle& style = root.getStyleSelection().objectTypeArray[0].styleArray[0];
    JnDbExtCatalogData* second = &style.objectArray[1].componentArray[0].materialArray[0];
    EXPECT_EQ(root.getStyleSelection().getParrent(second), &style.objectArray[1].componentArray[0]);
    // An equal material elsewhere is not its parent's.
    const JnDbExtCatalogData lookalike = *second;
    EXPECT_EQ(root.getStyleSelection().getParrent(&lookalike), nullptr);

    // Order of entries does not matter for equality, their content does.
    std::swap(style.objectArray[0], style.objectArray[1]);
    EXPECT_TRUE(other == root);
    style.objectArray[0].setName(L"changed");
    EXPECT_FALSE(other == root);
}

TEST(SelectionTreeStrings, LookupsAreExact) {
    JnDbSelectionDataStrings list;
    JnDbSelectionDataString s;
    s.setName(L"A-Wall");
    list.stringArray.Add(s);
    JnDbSelectionDataString r;
    r.setRefurbishClassification(kRefurbishClass3);
    list.stringArray.Add(r);
    EXPECT_EQ(list.containsString(nullptr), -1);
    EXPECT_EQ(list.containsString(L"a-wall"), -1);
    EXPECT_EQ(list.containsString(L"A-Wall"), 0);
    EXPECT_EQ(list.containsRefurbishClasification(3), 1);
    EXPECT_EQ(list.containsRefurbishClasification(kRefurbishNone), 0);
    EXPECT_EQ(list.containsRefurbishClasification(0), -1);
}

TEST(SelectionTreeCriteria, ValuesCompareByTheirKind) {
    JnDbSelectionCriterion a, b;
    a.valueKind = b.valueKind = JnDbSelectionCriterion::kKindDouble;
    a.setDoubleValue(0.24);
    b.setDoubleValue(0.24);
    EXPECT_TRUE(a == b);
    a.setDoubleValue(std::nan(""));
    b.setDoubleValue(std::nan(""));
    EXPECT_FALSE(a == b);
    a.valueKind = b.valueKind = JnDbSelectionCriterion::kKindNone;
    EXPECT_TRUE(a == b); // no value compared
    a.valueKind = b.valueKind = JnDbSelectionCriterion::kKindInt16;
    a.setIntValue(-5);
    b.setIntValue(-5);
    EXPECT_TRUE(a == b);
    b.setIntValue(5);
    EXPECT_FALSE(a == b);
}

} // namespace

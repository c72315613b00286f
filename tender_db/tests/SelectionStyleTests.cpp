// The selection style record: what of a selection tree it files, how older data
// versions that did not know some kinds read, and streams it must refuse.
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "GaebTestUtil.h"

namespace {

using gaebtest::CountedTape;
using St = JnDbExtCatalogDataStatus;

struct SelectionStyleTest : gaebtest::GaebTest {};

bool isTicked(const JnDbTreeItem& item) { return item.getStatus().isModified(St::kSelected); }

JnDbSelectionDataString named(const wchar_t* name) {
    JnDbSelectionDataString s;
    s.setName(name);
    return s;
}

JnDbSelectionDataBPProp criterion(int property, int kind) {
    JnDbSelectionDataBPProp p;
    p.property = property;
    p.propOperator = JnDbSelectionCriterion::kLess;
    p.valueKind = kind;
    return p;
}

JnDbSelectionDataObjectType kindWithStyles(int kind, std::initializer_list<const wchar_t*> styles) {
    JnDbSelectionDataObjectType t;
    t.setType(kind);
    for (const wchar_t* name : styles) {
        JnDbSelectionDataStyle s;
        s.setName(name);
        JnDbSelectionDataObject entry;
        entry.setType(JnDbSelectionDataObject::kObjectEntry);
        entry.setName(L"entry");
        s.objectArray.Add(entry);
        t.styleArray.Add(s);
    }
    return t;
}

/// The head of a filed record: the framework part, class version and data version.
void writeHead(CountedTape& tape, short dataVersion, short classVersion = 80) {
    ZevaDbExtMatSelection base;
    ASSERT_EQ(base.QelDbDictRecord::dwgOutFields(&tape), Korv::eOk);
    tape.writeInt16(classVersion);
    if (classVersion >= 20 && classVersion <= 29) tape.writeBool(true);
    tape.writeInt16(dataVersion);
}

/// A stream with every criteria list ticked, building-part criteria for `bpKind` and the
/// style branch holding `kinds` unticked without styles.
void writeKinds(CountedTape& tape, short dataVersion, int bpKind, std::initializer_list<int> kinds) {
    writeHead(tape, dataVersion);
    auto& defines = QzDbDefinesManager::instance();
    tape.writeBool(true);  // criteria ticked: no lists
    tape.writeBool(false); // building parts
    tape.writeUInt16(1);
    tape.writeUInt32(defines.objectDbCode(static_cast<QzDbDefinesManager::Object>(bpKind)));
    tape.writeUInt16(0);
    tape.writeBool(false); // style branch
    tape.writeUInt16(static_cast<Korv::UInt16>(kinds.size()));
    for (int kind : kinds) {
        tape.writeUInt32(defines.objectDbCode(static_cast<QzDbDefinesManager::Object>(kind)));
        tape.writeBool(false);
        tape.writeUInt16(0);
    }
}

std::vector<int> styleKinds(const ZevaDbExtMatSelection& record) {
    std::vector<int> kinds;
    const auto& types = record.getData().getStyleSelection().objectTypeArray;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) kinds.push_back(types[i].getType());
    return kinds;
}

TEST_F(SelectionStyleTest, KeepsTheTickedPartOfATree) {
    ZevaDbExtMatSelection record;
    JnDbExtMatSelectionData tree;
    tree.setStyleName(L"name");
    tree.setDescription(L"text");
    JnDbSelectionDataObjects& criteria = tree.getObjectSelection();
    criteria.getStoryArray().stringArray.Add(named(L"EG"));
    criteria.getStoryArray().setStatus(St::kSelected, true, false); // ticked: names not kept
    criteria.getLayerArray().stringArray.Add(named(L"A-Wall"));
    criteria.getLayerArray().stringArray.Add(named(L"X"));
    JnDbSelectionDataString renovated;
    renovated.setName(L"not kept");
    renovated.setRefurbishClassification(3);
    criteria.getRefurbishClassificationArray().stringArray.Add(renovated);
    JnDbSelectionDataBPProps wall;
    wall.setType(41);
    JnDbSelectionDataBPProp p16 = criterion(5, JnDbSelectionCriterion::kKindInt16);
    p16.setIntValue(-5);
    JnDbSelectionDataBPProp pDouble = criterion(6, JnDbSelectionCriterion::kKindDouble);
    pDouble.setDoubleValue(0.24);
    JnDbSelectionDataBPProp pText = criterion(7, JnDbSelectionCriterion::kKindText);
    pText.textValue = L"Beton";
    JnDbSelectionDataBPProp pNone = criterion(8, JnDbSelectionCriterion::kKindNone);
    for (const auto* p : {&p16, &pDouble, &pText, &pNone}) wall.propArray.Add(*p);
    criteria.getBuildPartsArray().propsArray.Add(wall);
    criteria.getBuildPartsArray().setStatus(St::kSelected, true, false); // criteria filed all the same
    tree.getStyleSelection().objectTypeArray.Add(kindWithStyles(41, {L"W1", L"W2"}));
    tree.getStyleSelection().objectTypeArray.Add(kindWithStyles(49, {L"S1"}));
    tree.getStyleSelection().objectTypeArray[1].setStatus(St::kSelected, true, false);
    record.setData(tree);

    CountedTape tape;
    ASSERT_EQ(record.dwgOutFields(&tape), Korv::eOk);
    ZevaDbExtMatSelection back;
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    EXPECT_TRUE(tape.tape.empty()) << "reader and writer agree on every value";

    const JnDbExtMatSelectionData& data = back.getData();
    EXPECT_TRUE(data.getStyleName().IsEmpty());
    EXPECT_TRUE(data.getDescription().IsEmpty());
    const JnDbSelectionDataObjects& c = data.getObjectSelection();
    EXPECT_TRUE(isTicked(c.getStoryArray()));
    EXPECT_EQ(c.getStoryArray().stringArray.GetSize(), 0);
    ASSERT_EQ(c.getLayerArray().stringArray.GetSize(), 2);
    EXPECT_EQ(c.getLayerArray().stringArray[1].getName(), L"X");
    ASSERT_EQ(c.getRefurbishClassificationArray().stringArray.GetSize(), 1);
    EXPECT_EQ(c.getRefurbishClassificationArray().stringArray[0].getRefurbishClassification(), 3);
    EXPECT_TRUE(c.getRefurbishClassificationArray().stringArray[0].getName().IsEmpty());
    EXPECT_TRUE(isTicked(c.getBuildPartsArray()));
    ASSERT_EQ(c.getBuildPartsArray().propsArray.GetSize(), 1);
    const JnDbSelectionDataBPProps& props = c.getBuildPartsArray().propsArray[0];
    EXPECT_EQ(props.getType(), 41);
    ASSERT_EQ(props.propArray.GetSize(), 4);
    EXPECT_EQ(props.propArray[0].intValue(), -5);
    EXPECT_EQ(props.propArray[0].propOperator, JnDbSelectionCriterion::kLess);
    EXPECT_EQ(props.propArray[1].doubleValue(), 0.24);
    EXPECT_EQ(props.propArray[2].textValue, L"Beton");
    EXPECT_EQ(props.propArray[3].valueKind, JnDbSelectionCriterion::kKindNone);

    const JnDbSelectionData_& styles = data.getStyleSelection();
    EXPECT_EQ(styles.getSelectionDataType(), kSelectionStyles);
    ASSERT_EQ(styles.objectTypeArray.GetSize(), 2);
    ASSERT_EQ(styles.objectTypeArray[0].styleArray.GetSize(), 2);
    EXPECT_EQ(styles.objectTypeArray[0].styleArray[1].getName(), L"W2");
    EXPECT_TRUE(styles.objectTypeArray[0].styleArray[1].getIsValid());
    EXPECT_EQ(styles.objectTypeArray[0].styleArray[0].objectArray.GetSize(), 0) << "entries are not kept";
    EXPECT_TRUE(isTicked(styles.objectTypeArray[1]));
    EXPECT_EQ(styles.objectTypeArray[1].styleArray.GetSize(), 0);
}

TEST_F(SelectionStyleTest, TickedCriteriaBranchWritesNoLists) {
    ZevaDbExtMatSelection record;
    JnDbExtMatSelectionData tree;
    tree.getObjectSelection().getLayerArray().stringArray.Add(named(L"A-Wall"));
    tree.getObjectSelection().setStatus(St::kSelected, true, false);
    tree.getStyleSelection().setStatus(St::kSelected, true, false);
    tree.getStyleSelection().objectTypeArray.Add(kindWithStyles(41, {L"W"}));
    record.setData(tree);
    CountedTape tape;
    ASSERT_EQ(record.dwgOutFields(&tape), Korv::eOk);
    ZevaDbExtMatSelection back;
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(back.getData().getObjectSelection().getLayerArray().stringArray.GetSize(), 0);
    EXPECT_TRUE(isTicked(back.getData().getObjectSelection()));
    EXPECT_EQ(back.getData().getStyleSelection().objectTypeArray.GetSize(), 0);
}

TEST_F(SelectionStyleTest, OlderDataVersionsDropKindsTheyDidNotKnow) {
    struct Case {
        short version;
        int bpKind;
        std::vector<int> styleKinds;
        std::size_t bpKinds;
    };
    const Case cases[] = {
        {1, 67, {41}, 0},         // area rooms were no building part in version 1
        {2, 67, {41}, 1},         // openings, roofs and rooms in the style branch are unknown
        {3, 41, {41, 44, 51}, 1}, // openings and roofs known from 3
        {4, 41, {37, 41, 44, 51}, 1},
        {5, 41, {37, 41, 44, 51, 67}, 1},
    };
    for (const Case& c : cases) {
        CountedTape tape;
        writeKinds(tape, c.version, c.bpKind, {37, 41, 44, 51, 67});
        ZevaDbExtMatSelection back;
        ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk) << c.version;
        EXPECT_EQ(styleKinds(back), c.styleKinds) << "data version " << c.version;
        EXPECT_EQ(
            static_cast<std::size_t>(back.getData().getObjectSelection().getBuildPartsArray().propsArray.GetSize()),
            c.bpKinds)
            << "data version " << c.version;
    }
}

TEST_F(SelectionStyleTest, RefusesNewerAndBrokenStreams) {
    ZevaDbExtMatSelection record;
    JnDbExtMatSelectionData tree;
    tree.getObjectSelection().getLayerArray().stringArray.Add(named(L"keep"));
    record.setData(tree);
    const auto layers = [&] { return record.getData().getObjectSelection().getLayerArray().stringArray.GetSize(); };

    {
        CountedTape tape;
        writeHead(tape, 6);
        EXPECT_EQ(record.dwgInFields(&tape), Korv::eNewerVersion);
    }
    {
        CountedTape tape;
        writeHead(tape, 5, 81);
        EXPECT_EQ(record.dwgInFields(&tape), Korv::eNewerVersion);
    }
    { // class version 25 carries one boolean more, which is dropped
        CountedTape tape;
        writeKinds(tape, 5, 41, {41});
        CountedTape older;
        writeHead(older, 5, 25);
        for (std::size_t i = older.tape.size() - 1; i < tape.tape.size(); ++i) older.tape.push_back(tape.tape[i]);
        ZevaDbExtMatSelection back;
        ASSERT_EQ(back.dwgInFields(&older), Korv::eOk);
        EXPECT_EQ(styleKinds(back), std::vector<int>{41});
    }
    { // a huge count on a short stream: an error, the tree as it was, no endless loop
        CountedTape tape;
        writeHead(tape, 5);
        tape.writeBool(false);
        tape.writeBool(false);
        tape.writeUInt16(65535);
        tape.writeString(L"only one");
        EXPECT_NE(record.dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(layers(), 1);
    }
    { // a stream that ends in the style branch
        CountedTape tape;
        writeKinds(tape, 5, 41, {41, 49});
        tape.tape.pop_back();
        EXPECT_NE(record.dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(layers(), 1);
    }
}

TEST_F(SelectionStyleTest, CopiesOnlyFromSelectionStylesAndHasAStandardStyle) {
    ZevaDbExtMatSelection target;
    JnDbExtMatSelectionData tree;
    tree.getObjectSelection().getLayerArray().stringArray.Add(named(L"A-Wall"));
    ZevaDbExtMatSelection source;
    source.setData(tree);
    ZevaDbExtMaterialStyle other;
    EXPECT_EQ(target.copyFrom(&other), Korv::eBadInput);
    EXPECT_EQ(target.getData().getObjectSelection().getLayerArray().stringArray.GetSize(), 0);
    ASSERT_EQ(target.copyFrom(&source), Korv::eOk);
    EXPECT_TRUE(target.getData() == tree);

    const KvDbObjectId standard = ZevaDictExtMatSelection::getStandardStyle(db.get());
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(ZevaDictExtMatSelection::getStandardStyle(db.get()), standard);
    ZevaDbExtMatSelection* opened = nullptr;
    ASSERT_EQ(ZevaDbExtMatSelection::open(opened, standard, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(opened->getData().getStyleSelection().getSelectionDataType(), kSelectionStyles);
    opened->close();
    ZevaDbExtMatSelection* wrong = nullptr;
    EXPECT_EQ(ZevaDbExtMatSelection::open(wrong, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
}

} // namespace

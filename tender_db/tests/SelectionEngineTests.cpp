// The selection engine: selection styles in the drawing, and which objects a style's
// criteria select (story and layer, property criteria with their units and tolerance,
// value lists, materials, roofs), the hand-picked objects and the ticked styles.
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelproject/QelProjectDrawings.h"
#include "testkit/ModelSpace.h"
#include "GaebTestUtil.h"

#include <cmath>

namespace {

JnDbSelectionDataString entryNamed(const CString& name) {
    JnDbSelectionDataString s;
    s.setName(name);
    return s;
}

struct SelectionEngineTest : gaebtest::GaebTest {
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    KvDbObjectId wallStyle;

    void layer(const wchar_t* name) {
        KvDbLayerTable* layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KvDb::kForWrite), Korv::eOk);
        if (!layers->has(name)) {
            auto* record = new KvDbLayerTableRecord;
            EXPECT_EQ(record->setName(name), Korv::eOk);
            KvDbObjectId id;
            EXPECT_EQ(layers->add(id, record), Korv::eOk);
            record->close();
        }
        layers->close();
    }
    KvDbObjectId wall(double width, const wchar_t* onLayer, bool styled = false) {
        layer(onLayer);
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), width, 2.5), Korv::eOk);
        EXPECT_EQ(w->setLayer(onLayer), Korv::eOk);
        if (styled) {
            if (wallStyle.isNull()) {
                EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Ziegel", wallStyle), Korv::eOk);
            }
            EXPECT_EQ(w->setStyleId(wallStyle), Korv::eOk);
        }
        return testkit::addEntity(db.get(), w);
    }
    /// A style that ticks the drawing's story, the layers and one criterion on walls.
    JnDbExtMatSelectionData style(std::initializer_list<const wchar_t*> layers, int kind, int property, int op,
                                  int valueKind) {
        JnDbExtMatSelectionData tree;
        tree.setStyleName(L"Auswahl");
        JnDbSelectionDataObjects& c = tree.getObjectSelection();
        c.getStoryArray().stringArray.Add(entryNamed(JnDbExtMatSelectionManager::storyText()));
        for (const wchar_t* name : layers) c.getLayerArray().stringArray.Add(entryNamed(name));
        c.getRefurbishClassificationArray().setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
        JnDbSelectionDataBPProps props;
        props.setType(kind);
        JnDbSelectionDataBPProp p;
        p.property = property;
        p.propOperator = op;
        p.valueKind = valueKind;
        props.propArray.Add(p);
        c.getBuildPartsArray().propsArray.Add(props);
        return tree;
    }
    std::vector<std::pair<KvDbObjectId, int>> select(const JnDbExtMatSelectionData& tree, int source = 1) {
        // The object lists are collected once per session; the tests add objects between runs.
        QzDbObjectIdManager::instance().resetIds();
        EXPECT_EQ(engine.applyStyleData(tree), Korv::eOk);
        KvDbObjectIdArray ids;
        QzArray<int> kinds;
        EXPECT_EQ(engine.doSelectionByCriteria(tree.getStyleName(), ids, kinds, source), Korv::eOk);
        std::vector<std::pair<KvDbObjectId, int>> out;
        for (int i = 0; i < ids.length(); ++i) out.emplace_back(ids[i], kinds[i]);
        return out;
    }
    static JnDbSelectionDataBPProp& criterion(JnDbExtMatSelectionData& tree) {
        return tree.getObjectSelection().getBuildPartsArray().propsArray[0].propArray[0];
    }
};

TEST_F(SelectionEngineTest, WallWidthsByCriterionLayerAndStory) {
    const KvDbObjectId a = wall(0.24, L"A-Wall"), b = wall(0.365, L"A-Wall"), c = wall(0.24, L"A-Wall");
    wall(0.24, L"X");
    EXPECT_EQ(JnDbExtMatSelectionManager::storyText(), JnDbUtils::loadText(5039)) << "no project";
    const std::vector<std::pair<KvDbObjectId, int>> two{{a, 41}, {c, 41}};

    struct Case {
        int op;
        double value;
    };
    for (const Case& k : {Case{0, 0.24}, Case{2, 0.3}, Case{0, 0.2400005}}) {
        JnDbExtMatSelectionData tree = style({L"A-Wall"}, 41, 5, k.op, JnDbSelectionCriterion::kKindDouble);
        criterion(tree).setDoubleValue(k.value);
        EXPECT_EQ(select(tree), two) << "operator " << k.op << " value " << k.value;
    }
    { // greater than 0.3: the thick wall; not equal 0.24 the same
        JnDbExtMatSelectionData tree = style({L"A-Wall"}, 41, 5, 3, JnDbSelectionCriterion::kKindDouble);
        criterion(tree).setDoubleValue(0.3);
        EXPECT_EQ(select(tree), (std::vector<std::pair<KvDbObjectId, int>>{{b, 41}}));
    }
    { // another story selects nothing by criteria
        JnDbExtMatSelectionData tree = style({L"A-Wall"}, 41, 5, 0, JnDbSelectionCriterion::kKindDouble);
        criterion(tree).setDoubleValue(0.24);
        tree.getObjectSelection().getStoryArray().stringArray[0].setName(L"OG");
        EXPECT_TRUE(select(tree).empty());
    }
}

TEST_F(SelectionEngineTest, AMillimetreDrawingComparesInMetres) {
    const KvDbObjectId a = wall(240, L"A-Wall");
    wall(365, L"A-Wall");
    ASSERT_EQ(qelproject::setLengthUnitFactor(db.get(), 0.001), Korv::eOk);
    JnDbExtMatSelectionData tree = style({L"A-Wall"}, 41, 5, 0, JnDbSelectionCriterion::kKindDouble);
    criterion(tree).setDoubleValue(0.24);
    EXPECT_EQ(select(tree), (std::vector<std::pair<KvDbObjectId, int>>{{a, 41}}));
}

TEST_F(SelectionEngineTest, TickedStylesHandPickedObjectsAndRoomMode) {
    const KvDbObjectId a = wall(0.24, L"A-Wall", true);
    const KvDbObjectId picked = wall(0.5, L"X");
    JnDbExtMatSelectionData tree = style({L"A-Wall"}, 41, 5, 0, JnDbSelectionCriterion::kKindDouble);
    criterion(tree).setDoubleValue(0.24);
    JnDbSelectionDataObjectType walls;
    walls.setType(41);
    JnDbSelectionDataStyle ziegel;
    ziegel.setName(L"Ziegel");
    walls.styleArray.Add(ziegel);
    tree.getStyleSelection().objectTypeArray.Add(walls);
    // Picked by hand, and also selected: listed once.
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite, db.get());
    ASSERT_NE(vars, nullptr);
    KvDbObjectIdArray manual;
    manual.append(picked);
    manual.append(a);
    vars->setExtMatSelection(manual);
    vars->close();

    const int wallStyleKind = QzDbDefinesManager::instance().objectStyle(41);
    EXPECT_EQ(select(tree),
              (std::vector<std::pair<KvDbObjectId, int>>{{a, 41}, {picked, 41}, {wallStyle, wallStyleKind}}));
    EXPECT_TRUE(select(tree, 2).empty()) << "room mode: no rooms, no walls, no styles";
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    EXPECT_EQ(engine.doSelectionByCriteria(L"Auswahl", ids, kinds, 3), Korv::eBadInput);
    EXPECT_EQ(engine.doSelectionByCriteria(L"missing", ids, kinds, 1), static_cast<Korv::ErrorStatus>(22));
    EXPECT_EQ(ids.length(), 0);
}

TEST_F(SelectionEngineTest, MaterialTextsAndDoorTypesFromTheirLists) {
    const KvDbObjectId a = wall(0.24, L"A-Wall"), b = wall(0.3, L"A-Wall");
    for (int op : {0, 1}) {
        JnDbExtMatSelectionData tree = style({L"A-Wall"}, 41, 4, op, JnDbSelectionCriterion::kKindText);
        const auto got = select(tree);
        if (op == 0) EXPECT_EQ(got, (std::vector<std::pair<KvDbObjectId, int>>{{a, 41}, {b, 41}}));
        else EXPECT_TRUE(got.empty()) << "an empty text is contained in every material";
    }

    // A door whose style has type 8: the criterion chose entry 7 of the door types.
    layer(L"A-Door");
    KvDbObjectId doorStyle;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbDoorStyle::desc(), L"Tuer", doorStyle), Korv::eOk);
    QelDbDoorStyle* ds = nullptr;
    ASSERT_EQ(kvdbOpenObject(ds, doorStyle, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(ds->setDoorType(8), Korv::eOk);
    ds->close();
    auto* door = new QelDbDoor;
    ASSERT_EQ(door->setLayer(L"A-Door"), Korv::eOk);
    ASSERT_EQ(door->setStyleId(doorStyle), Korv::eOk);
    const KvDbObjectId doorId = testkit::addEntity(db.get(), door);
    JnDbExtMatSelectionData tree = style({L"A-Door"}, 42, 12, 0, JnDbSelectionCriterion::kKindInt16);
    criterion(tree).setIntValue(7);
    criterion(tree).setValueList(24);
    EXPECT_EQ(select(tree), (std::vector<std::pair<KvDbObjectId, int>>{{doorId, 42}}));
    criterion(tree).setIntValue(8); // the value itself is no entry's position: 8 means 9
    EXPECT_TRUE(select(tree).empty());
}

TEST_F(SelectionEngineTest, RoofOverhangsThatDifferReadZero) {
    layer(L"Dach");
    const auto roof = [&](double first, double second) {
        auto* r = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (QelRoofEdge& e : edges) e.slope = 0.5;
        edges[0].overhang = first;
        edges[1].overhang = second;
        edges[2].overhang = first;
        edges[3].overhang = first;
        EXPECT_EQ(r->set({{0, 0}, {8, 0}, {8, 6}, {0, 6}}, edges, 3.0), Korv::eOk);
        EXPECT_EQ(r->setLayer(L"Dach"), Korv::eOk);
        return testkit::addEntity(db.get(), r);
    };
    const KvDbObjectId differ = roof(0.5, 0.6), same = roof(0.5, 0.5);
    JnDbExtMatSelectionData tree = style({L"Dach"}, 51, 21, 0, JnDbSelectionCriterion::kKindDouble);
    criterion(tree).setDoubleValue(0.0);
    EXPECT_EQ(select(tree), (std::vector<std::pair<KvDbObjectId, int>>{{differ, 51}}));
    criterion(tree).setDoubleValue(0.5);
    EXPECT_EQ(select(tree), (std::vector<std::pair<KvDbObjectId, int>>{{same, 51}}));
    // The elevation of the lowest edge; the slope in degrees and never scaled.
    ASSERT_EQ(qelproject::setLengthUnitFactor(db.get(), 0.001), Korv::eOk);
    JnDbExtMatSelectionData slope = style({L"Dach"}, 51, 20, 0, JnDbSelectionCriterion::kKindDouble);
    criterion(slope).setDoubleValue(0.5 * 180.0 / M_PI);
    EXPECT_EQ(select(slope).size(), 2u);
}

TEST_F(SelectionEngineTest, RefurbishmentClassesOnlyWithTheService) {
    const KvDbObjectId a = wall(0.24, L"A-Wall"), b = wall(0.24, L"A-Wall");
    JnDbExtMatSelectionData tree = style({L"A-Wall"}, 41, 5, 0, JnDbSelectionCriterion::kKindDouble);
    criterion(tree).setDoubleValue(0.24);
    JnDbSelectionDataStrings& classes = tree.getObjectSelection().getRefurbishClassificationArray();
    classes.setStatus(JnDbExtCatalogDataStatus::kSelected, false, false);
    JnDbSelectionDataString demolished;
    demolished.setRefurbishClassification(1); // state code 0
    classes.stringArray.Add(demolished);
    EXPECT_EQ(select(tree).size(), 2u) << "without the refurbishment module everything passes";

    testkit::RefurbishDouble refurbish;
    refurbish.states[a] = 0;
    refurbish.states[b] = 2;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    EXPECT_EQ(select(tree), (std::vector<std::pair<KvDbObjectId, int>>{{a, 41}}));
}

TEST_F(SelectionEngineTest, StylesAndTheStandardSelection) {
    KvDbObjectId id;
    ASSERT_TRUE(engine.createStyle(L"S", id));
    const KvDbObjectId created = id;
    EXPECT_FALSE(engine.createStyle(L"S", id)) << "the name is taken";
    EXPECT_TRUE(id.isNull());
    QelStrObjIdList all;
    ASSERT_EQ(engine.getAllStyles(all), Korv::eOk);
    EXPECT_EQ(all.length(), 2) << "the framework's standard style and S";
    EXPECT_EQ(all.find(L"S"), created);
    EXPECT_EQ(engine.deleteStyle(L"S"), Korv::eOk);
    EXPECT_EQ(engine.deleteStyle(L"S"), static_cast<Korv::ErrorStatus>(22));

    // A new style's standard selection ticks the whole tree.
    const KvDbObjectId standard = ZevaDictExtMatSelection::getStandardStyle(db.get());
    ZevaDbExtMatSelection* record = nullptr;
    ASSERT_EQ(ZevaDbExtMatSelection::open(record, standard, KvDb::kForRead), Korv::eOk);
    const JnDbExtMatSelectionData data = record->getData();
    record->close();
    EXPECT_TRUE(data.getObjectSelection().getStatus().isModified(JnDbExtCatalogDataStatus::kSelected));
    EXPECT_TRUE(data.getStyleSelection().getStatus().isModified(JnDbExtCatalogDataStatus::kSelected));
    JnDbExtMatSelectionData manual;
    manual.getStyleSelection().setSelectionDataType(kSelectionManual);
    EXPECT_EQ(engine.setToStandard(manual), Korv::eBadInput);

    // An erased hand-picked object leaves the drawing's list when the style is read.
    const KvDbObjectId gone = wall(0.2, L"0");
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite, db.get());
    KvDbObjectIdArray picked;
    picked.append(gone);
    vars->setExtMatSelection(picked);
    vars->close();
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    JnDbExtMatSelectionData read;
    KvDbObjectIdArray list;
    EXPECT_EQ(engine.getStyleData(L"Standard", read, list), Korv::eOk);
    EXPECT_EQ(list.length(), 0);
    vars = ZevaDbVarsGaebExport::get(KvDb::kForRead, db.get());
    EXPECT_EQ(vars->getExtMatSelection().length(), 0);
    vars->close();
}

} // namespace

namespace {

TEST_F(SelectionEngineTest, HandPickedObjectsGoToTheTypeOfTheirKind) {
    const KvDbObjectId a = wall(0.24, L"A-Wall"), b = wall(0.3, L"A-Wall");
    // A branch without some kinds (their module not loaded): the walls' type is not at
    // the position walls have in the list of kinds.
    JnDbSelectionData_ branch;
    branch.setSelectionDataType(kSelectionManual);
    for (int kind : {49, 41}) {
        JnDbSelectionDataObjectType type;
        type.setType(kind);
        branch.objectTypeArray.Add(type);
    }
    KvDbObjectIdArray ids;
    ids.append(b);
    ids.append(a);
    ids.append(b);
    ASSERT_EQ(branch.addManualEntities(ids), Korv::eOk);
    EXPECT_EQ(branch.objectTypeArray[0].styleArray.GetSize(), 0);
    ASSERT_EQ(branch.objectTypeArray[1].styleArray.GetSize(), 1);
    const auto& entries = branch.objectTypeArray[1].styleArray[0].objectArray;
    ASSERT_EQ(entries.GetSize(), 2) << "each object once";
    EXPECT_TRUE(entries[0].getId() < entries[1].getId()) << "in ascending id order";
    ASSERT_EQ(branch.deleteManualEntities(), Korv::eOk);
    EXPECT_EQ(branch.objectTypeArray[1].styleArray[0].objectArray.GetSize(), 0);
}

} // namespace

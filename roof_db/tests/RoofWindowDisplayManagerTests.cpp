// The roof windows' display manager: roof-window records on the properties nodes of the trees,
// records written into properties and into a roof window's own level, and the default blocks.
#include <memory>
#include <string>

#include "RoofTestUtil.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbOverride.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

using Source = QzDispPropSourceData::Source;

ZevaDbDispPropsRoofWindowOther percentRecord(uint8_t percent) {
    ZevaDbDispPropsRoofWindowOther r;
    EXPECT_EQ(r.setOverrideOpeningPercent(true), Korv::eOk);
    EXPECT_EQ(r.setOpeningPctOverride(percent), Korv::eOk);
    return r;
}

// A properties node of a view node of a class node, the properties node with or without data.
struct SmallTree {
    std::unique_ptr<QzDbTree> root = std::make_unique<QzDbTree>(L"ZevaDbRoofWindow");
    QzDbTree* view = new QzDbTree(L"Plan");
    QzDbTree* bare = new QzDbTree(L"bare");
    QzDbTree* kept = new QzDbTree(L"kept");
    SmallTree() {
        view->setNodeData(new QzDbViewData(L"Plan", ZevaDbDispRepRoofWindowPlan::desc(), true));
        bare->setNodeData(new QzDbPropsData(QzDispPropSourceData::kSysDef));
        auto* withData = new QzDbPropsData(QzDispPropSourceData::kStyle);
        withData->setOtherData(QzDbDispPropsMaterialOther());
        kept->setNodeData(withData);
        EXPECT_GE(view->add(bare), 0);
        EXPECT_GE(view->add(kept), 0);
        EXPECT_GE(root->add(view), 0);
    }
    static std::unique_ptr<QzDbAbstractOtherData> otherOf(QzDbTree* node) {
        return std::unique_ptr<QzDbAbstractOtherData>(dynamic_cast<QzDbPropsData*>(node->nodeData())->otherData());
    }
};

} // namespace

struct RoofWindowDisplayManagerTest : RoofTest {
    KvDbObjectId styleId, windowId;
    JnDbRoofWindowDisplayManager& manager() { return JnDbRoofWindowDisplayManager::instance(); }
    void SetUp() override {
        RoofTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"Roof", styleId), Korv::eOk);
        auto* window = new ZevaDbRoofWindow;
        ASSERT_EQ(window->setStyleId(styleId), Korv::eOk);
        windowId = add(window);
    }
    CString planName() const {
        return JnDbRoofWindowDisplayManager::representationName(db.get(), ZevaDbDispRepRoofWindowPlan::desc());
    }
    // The roof window's own plan properties (null when it has none).
    QelDbDispProps* ownPlanProps() {
        QelDbDispProps* props = nullptr;
        ZevaDbRoofWindow* window = nullptr;
        EXPECT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForRead), Korv::eOk);
        (void)JnDbRoofWindowDisplayManager::baseInstance().openDispProps(QzDispPropSourceData::kEntity, KvDb::kForRead,
                                                                         styleId, ZevaDbDispRepRoofWindowPlan::desc(),
                                                                         planName(), props, window);
        window->close();
        return props;
    }
};

TEST_F(RoofWindowDisplayManagerTest, EveryPropertiesNodeGetsARoofWindowRecordOnceAndKeepsItsOwn) {
    SmallTree tree;
    EXPECT_EQ(JnDbRoofWindowDisplayManager::attachRoofWindowOtherData(nullptr), Korv::eCannotAdd);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(JnDbRoofWindowDisplayManager::attachRoofWindowOtherData(tree.root.get()), Korv::eOk);
        EXPECT_NE(dynamic_cast<ZevaDbDispPropsRoofWindowOther*>(SmallTree::otherOf(tree.bare).get()), nullptr);
        EXPECT_NE(dynamic_cast<QzDbDispPropsMaterialOther*>(SmallTree::otherOf(tree.kept).get()), nullptr)
            << "a node with a record of its own keeps it";
    }
    // The class tree of the drawing carries the records on every properties node.
    QzDbTree* classNode = nullptr;
    ASSERT_EQ(manager().createClassTree(classNode), Korv::eOk);
    ASSERT_NE(classNode, nullptr);
    int nodes = 0;
    for (QzDbAbstractTree* v : classNode->children())
        if (auto* view = dynamic_cast<QzDbTree*>(v))
            for (QzDbAbstractTree* p : view->children())
                if (auto* data = dynamic_cast<QzDbPropsData*>(dynamic_cast<QzDbTree*>(p)->nodeData())) {
                    ++nodes;
                    const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
                    EXPECT_NE(dynamic_cast<ZevaDbDispPropsRoofWindowOther*>(other.get()), nullptr);
                }
    EXPECT_GT(nodes, 0);
    EXPECT_FALSE(manager().prepareConfigurationNode(nullptr));
    EXPECT_FALSE(manager().prepareConfigurationNode(zr::moduleText(8021).c_str())) << "the section's name";
}

// Roof-window properties take the record's roof-window values; other properties never look at
// it, and roof-window properties refuse a record of another kind.
TEST_F(RoofWindowDisplayManagerTest, PropertiesTakeTheRecordOfTheirKind) {
    QzDbPropsData data;
    data.setOtherData(QzDbDispPropsMaterialOther());
    QelDbDispPropsWindow plain;
    QelDbDispProps* target = &plain;
    EXPECT_EQ(manager().getDispProps(&data, target), Korv::eOk);
    ZevaDbDispPropsRoofWindow roof;
    target = &roof;
    EXPECT_EQ(manager().getDispProps(&data, target), Korv::eBadInput);
    data.setOtherData(percentRecord(37));
    ASSERT_EQ(manager().getDispProps(&data, target), Korv::eOk);
    EXPECT_TRUE(roof.overridesOpeningPercentage());
    EXPECT_EQ(roof.openingPercentage(), 37.0);

    // The record loaded from roof-window properties carries their values.
    QzDbPropsData loaded;
    EXPECT_EQ(manager().setOtherData(nullptr, &loaded), Korv::eBadInput);
    EXPECT_EQ(manager().setOtherData(&plain, &loaded), Korv::eBadInput);
    ASSERT_EQ(manager().setOtherData(&roof, &loaded), Korv::eOk);
    const std::unique_ptr<QzDbAbstractOtherData> other(loaded.otherData());
    const auto* record = dynamic_cast<const ZevaDbDispPropsRoofWindowOther*>(other.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->openingPctOverride(), 37);
}

// The first record at the object's level makes the roof window's own properties; a second one
// writes them (26) and adds nothing; removing the level takes them away.
TEST_F(RoofWindowDisplayManagerTest, ARecordAtTheObjectsLevelMakesThenUpdatesItsProperties) {
    ASSERT_EQ(ownPlanProps(), nullptr);
    QzDbPropsData data(QzDispPropSourceData::kEntity);
    data.setOtherData(percentRecord(37));
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(manager().applyDispProps(window, &data, planName(), ZevaDbDispRepRoofWindowPlan::desc(), true),
              Korv::eOk);
    EXPECT_TRUE(window->isWriteEnabled()) << "open for write again, the same object";
    data.setOtherData(percentRecord(55));
    EXPECT_EQ(manager().applyDispProps(window, &data, planName(), ZevaDbDispRepRoofWindowPlan::desc(), true),
              Korv::eNullPointer);
    window->close();
    QelDbDispProps* props = ownPlanProps();
    ASSERT_NE(props, nullptr);
    ASSERT_NE(ZevaDbDispPropsRoofWindow::cast(props), nullptr);
    EXPECT_EQ(ZevaDbDispPropsRoofWindow::cast(props)->openingPercentage(), 55.0);
    props->close();

    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(manager().removeDispPropsAtLevel(4, ZevaDbDispRepRoofWindowPlan::desc(), planName(), window),
              Korv::eNotFound)
        << "100: not open for write";
    ASSERT_EQ(window->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(manager().removeDispPropsAtLevel(3, ZevaDbDispRepRoofWindowPlan::desc(), planName(), window),
              Korv::eBadInput);
    EXPECT_EQ(manager().removeDispPropsAtLevel(4, nullptr, planName(), window), Korv::eBadInput);
    EXPECT_EQ(manager().removeDispPropsAtLevel(4, ZevaDbDispRepRoofWindowPlan::desc(), planName(), window), Korv::eOk);
    window->close();
    EXPECT_EQ(ownPlanProps(), nullptr);

    // Without a representation of that name there is nothing to write to.
    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(manager().applyDispProps(window, &data, CString(L"Nowhere"), ZevaDbDispRepRoofWindowPlan::desc(), true),
              Korv::eNothingThere);
    EXPECT_EQ(manager().applyDispPropsToObject(&data, nullptr), Korv::eBadInput);
    window->close();
}

// The standard muntin block: "M_" 25 × 25 with a hub of 150 in a millimetre drawing, the same
// lengths in inches in an inch drawing.
TEST_F(RoofWindowDisplayManagerTest, TheDefaultMuntinBlockFollowsTheDrawingsUnits) {
    const struct {
        int unit;
        const wchar_t* name;
        const wchar_t* expectedName;
        double size, radius;
    } cases[] = {{QelUnit::kMillimeter, nullptr, L"M_", 25.0, 150.0},
                 {QelUnit::kMillimeter, L"Cross", L"Cross", 25.0, 150.0},
                 {QelUnit::kInch, L"", L"M_", 0.984251968503937, 5.905511811023622}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedName);
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(c.unit), Korv::eOk);
        setup->close();
        QelDbDispPropsWindow props;
        manager().addDefaultMuntinBlock(c.name, &props, nullptr);
        ASSERT_EQ(props.numMuntinsBlocks(), 1);
        const QelWindowMuntinsBlock* block = props.muntinsBlockAt(0);
        EXPECT_EQ(block->blockName(), c.expectedName);
        EXPECT_DOUBLE_EQ(block->muntinWidth(), c.size);
        EXPECT_DOUBLE_EQ(block->muntinDepth(), c.size);
        EXPECT_DOUBLE_EQ(block->hubRadius(), c.radius);
        EXPECT_EQ(block->colorIndex(), 24);
        EXPECT_TRUE(block->isVisible());
    }
    QelDbDispPropsWindow props;
    manager().addDefaultModelBlock(&props, nullptr);
    manager().addDefaultPlanBlock(&props, nullptr);
    ASSERT_EQ(props.numCustomBlocks(), 2);
    EXPECT_NE(QelCustomWindowBlock::cast(props.customBlockAt(0)), nullptr);
    EXPECT_EQ(QelCustomWindowBlock::cast(props.customBlockAt(1)), nullptr);
}

namespace {
// The visibility of a window display override's frame, sash and glass, as "FSG" with '-' for hidden.
std::wstring shownParts(const KvDbObject* object, int index) {
    const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(object, index);
    QelDbDispPropsWindow* props = nullptr;
    if (!record || kvdbOpenObject(props, record->dispPropsId(), KvDb::kForRead) != Korv::eOk) return L"?";
    std::wstring parts;
    for (const wchar_t* name : {L"Frame", L"Sash", L"Glass"}) {
        const QelDispComp* comp = props->findComponent(name);
        parts += comp != nullptr && comp->isVisible() ? name[0] : L'-';
    }
    props->close();
    return parts;
}

KvDbObjectIdArray prototypes() {
    KvDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(kvdbOpenObject(block, ZevaDbRoofWindow::getQelWindowsBlockId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray ids = block != nullptr ? block->entityIds() : KvDbObjectIdArray();
    if (block != nullptr) block->close();
    return ids;
}
} // namespace

// Each prototype gets an override of every host window representation: the first (the frame
// window's) shows what lies inside the frame, the second the frame alone. The reset switch
// renews them on the next access and is cleared.
TEST_F(RoofWindowDisplayManagerTest, ThePrototypesCarryOneOverrideOfEachWindowRepresentation) {
    KvDbObjectIdArray windowReps;
    ASSERT_EQ(QelDispRepManager::getDispReps(db.get(), QelDbWindow::desc(), windowReps), Korv::eOk);
    // Representations whose properties are no window properties give no override.
    int windowKinds = 0;
    for (int i = 0; i < windowReps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(qeldisplay::openDispRep(windowReps[i], rep, KvDb::kForRead), Korv::eOk);
        windowKinds += rep->displayPropsClass()->isDerivedFrom(QelDbDispPropsWindow::desc()) ? 1 : 0;
        rep->close();
    }
    ASSERT_GT(windowKinds, 0);
    const KvDbObjectIdArray ids = prototypes();
    ASSERT_EQ(ids.length(), 2);
    const std::wstring expected[] = {L"-SG", L"F--"};
    for (int p = 0; p < 2; ++p) {
        QelDbWindow* window = nullptr;
        ASSERT_EQ(kvdbOpenObject(window, ids[p], KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(qeldisplay::numDispPropsOverrides(window), windowKinds);
        EXPECT_EQ(shownParts(window, 0), expected[p]);
        window->close();
    }
    // An override changed by hand comes back with the reset switch.
    QelDbWindow* first = nullptr;
    ASSERT_EQ(kvdbOpenObject(first, ids[0], KvDb::kForRead), Korv::eOk);
    const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(first, 0);
    first->close();
    QelDbDispProps* props = nullptr;
    ASSERT_EQ(kvdbOpenObject(props, record->dispPropsId(), KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(props->findComponent(L"Frame")->setIsVisible(true), Korv::eOk);
    props->close();
    ZevaDbRoofWindow::resetOverrides = true;
    ZevaDbRoofWindow* roofWindow = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(roofWindow, windowId, KvDb::kForRead), Korv::eOk);
    std::unique_ptr<QelDbWindow> temporary(roofWindow->getQelWindow(true));
    roofWindow->close();
    EXPECT_FALSE(ZevaDbRoofWindow::resetOverrides);
    ASSERT_EQ(kvdbOpenObject(first, ids[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(shownParts(first, qeldisplay::numDispPropsOverrides(first) - 1), L"-SG");
    first->close();
}

// A plain window made from a roof window takes the roof window's own model properties as its
// host model override (nothing switched off, blocks copied) and its material overrides; the
// shared style trades its roof-window overrides for host window ones and keeps none of them.
TEST_F(RoofWindowDisplayManagerTest, APlainWindowTakesOverTheRoofWindowsDisplay) {
    const CString modelName =
        JnDbRoofWindowDisplayManager::representationName(db.get(), ZevaDbDispRepRoofWindowModel::desc());
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForWrite), Korv::eOk);
    for (Source level : {QzDispPropSourceData::kEntity, QzDispPropSourceData::kStyle}) {
        QzDbPropsData data(level);
        data.setOtherData(percentRecord(level == QzDispPropSourceData::kEntity ? 40 : 60));
        ASSERT_EQ(manager().applyDispProps(window, &data, modelName, ZevaDbDispRepRoofWindowModel::desc(), true),
                  Korv::eOk);
    }
    QelDbDispProps* own = nullptr;
    ASSERT_EQ(JnDbRoofWindowDisplayManager::baseInstance().openDispProps(QzDispPropSourceData::kEntity, KvDb::kForWrite,
                                                                         styleId, ZevaDbDispRepRoofWindowModel::desc(),
                                                                         modelName, own, window),
              Korv::eOk);
    manager().addDefaultMuntinBlock(nullptr, QelDbDispPropsWindow::cast(own), nullptr);
    own->close();
    auto* material = new QelDbMaterialOverride;
    ASSERT_EQ(material->setComponentIndex(2), Korv::eOk);
    ASSERT_EQ(window->addOverride(material), Korv::eOk);

    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId plainId;
    ASSERT_EQ(window->convertToWindow(ms, plainId), Korv::eOk);
    ms->close();
    window->close();

    // The host window representations by view; each override of the plain window is one of them.
    const auto hostModelProps = [](const KvDbObject* object, double& percent, int& muntins) {
        for (int i = 0; i < qeldisplay::numDispPropsOverrides(object); ++i) {
            const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(object, i);
            QelDbDispRep* rep = nullptr;
            if (qeldisplay::openDispRep(record->dispRepId(), rep, KvDb::kForRead) != Korv::eOk) continue;
            const bool hostModel = rep->isA() == QelDbDispRepWindowModel::desc();
            rep->close();
            QelDbDispPropsWindow* props = nullptr;
            if (!hostModel || kvdbOpenObject(props, record->dispPropsId(), KvDb::kForRead) != Korv::eOk) continue;
            percent = props->openingPercentage();
            muntins = props->numMuntinsBlocks();
            props->close();
            return true;
        }
        return false;
    };
    QelDbWindow* plain = nullptr;
    ASSERT_EQ(kvdbOpenObject(plain, plainId, KvDb::kForRead), Korv::eOk);
    double percent = 0;
    int muntins = 0;
    ASSERT_TRUE(hostModelProps(plain, percent, muntins));
    EXPECT_EQ(percent, 40.0);
    EXPECT_EQ(muntins, 1);
    int materials = 0;
    for (int i = 0; i < plain->numOverrides(); ++i)
        materials += QelDbMaterialOverride::cast(plain->overrideAt(i)) ? 1 : 0;
    EXPECT_EQ(materials, 1);
    plain->close();

    KvDbObject* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
    ASSERT_TRUE(hostModelProps(style, percent, muntins));
    EXPECT_EQ(percent, 60.0);
    for (int i = 0; i < qeldisplay::numDispPropsOverrides(style); ++i) {
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(qeldisplay::openDispRep(qeldisplay::dispPropsOverrideAt(style, i)->dispRepId(), rep, KvDb::kForRead),
                  Korv::eOk);
        EXPECT_NE(rep->isA(), ZevaDbDispRepRoofWindowModel::desc()) << "no roof-window override is left";
        rep->close();
    }
    style->close();
}

// Properties the manager makes for the plan representation (one of the host's opening
// representations) start with the opening's settings, which a record without roof-window data
// leaves as they are; they are filed with the roof window and read back.
TEST_F(RoofWindowDisplayManagerTest, NewPlanPropertiesKeepTheOpeningDefaultsAcrossSaving) {
    QzDbPropsData data(QzDispPropSourceData::kEntity);
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(manager().applyDispProps(window, &data, planName(), ZevaDbDispRepRoofWindowPlan::desc(), true),
              Korv::eBadInput)
        << "3: the record carries no roof-window data";
    window->close();
    const KvDbHandle handle = windowId.handle();
    saveAndReopen("opening-defaults.dwg");
    ASSERT_EQ(db->getKvDbObjectId(windowId, false, handle), Korv::eOk);
    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForRead), Korv::eOk);
    styleId = window->styleId();
    window->close();
    QelDbDispProps* props = ownPlanProps();
    ASSERT_NE(props, nullptr);
    const auto* plan = ZevaDbDispPropsRoofWindow::cast(props);
    ASSERT_NE(plan, nullptr);
    EXPECT_FALSE(plan->customBlocksDisabled());
    EXPECT_TRUE(plan->respectsContainerCutPlane());
    EXPECT_FALSE(plan->muntinsDisabled());
    props->close();
}

// Before the sheet edits a style's display: with the roof-window plan in view, the style gets
// one override per roof-window representation that a configuration shows (one it has already
// is kept), and the window loses its own overrides.
TEST_F(RoofWindowDisplayManagerTest, ApplyingTheStyleGivesItTheConfigurationsRepresentationsAndClearsTheWindow) {
    KvDbObjectId active;
    ASSERT_TRUE(JnDbRoofWindowDisplayManager::isDispRepActive(active));
    EXPECT_EQ(active, QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepRoofWindowPlan::desc()));
    const KvDbObjectId planRep = active;
    const KvDbObjectId modelRep = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepRoofWindowModel::desc());
    ASSERT_FALSE(modelRep.isNull());

    // The window has its own plan properties, the style already its own model properties.
    QzDbPropsData data(QzDispPropSourceData::kEntity);
    data.setOtherData(percentRecord(37));
    ZevaDbRoofWindow* window = nullptr;
    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(manager().applyDispProps(window, &data, planName(), ZevaDbDispRepRoofWindowPlan::desc(), true),
              Korv::eOk);
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(window), 1);
    window->close();
    const CString modelName =
        JnDbRoofWindowDisplayManager::representationName(db.get(), ZevaDbDispRepRoofWindowModel::desc());
    QzDbPropsData styleLevel(QzDispPropSourceData::kStyle);
    styleLevel.setOtherData(percentRecord(12));
    ASSERT_EQ(ZevaDbRoofWindow::open(window, windowId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(manager().applyDispProps(window, &styleLevel, modelName, ZevaDbDispRepRoofWindowModel::desc(), true),
              Korv::eOk);
    const auto styleOverride = [&](const KvDbObjectId& rep) {
        KvDbObject* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
        KvDbObjectId props;
        const bool has = style != nullptr && qeldisplay::getOverride(style, rep, props) == Korv::eOk;
        const int count = style != nullptr ? qeldisplay::numDispPropsOverrides(style) : -1;
        if (style != nullptr) style->close();
        return std::make_pair(has ? props : KvDbObjectId(), count);
    };
    const KvDbObjectId keptModel = styleOverride(modelRep).first;
    ASSERT_FALSE(keptModel.isNull());
    EXPECT_TRUE(styleOverride(planRep).first.isNull());

    manager().applyStyleDispProps(window);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(window), 0) << "the window's own plan properties are gone";
    window->close();
    EXPECT_EQ(ownPlanProps(), nullptr);
    const auto plan = styleOverride(planRep), model = styleOverride(modelRep);
    EXPECT_FALSE(plan.first.isNull()) << "made for the plan the configurations show";
    EXPECT_EQ(model.first, keptModel) << "an override the style has stays as it is";
    EXPECT_EQ(model.second, 2) << "one per representation, not one per configuration and direction";

    // Bad input and an unknown style.
    EXPECT_EQ(JnDbRoofWindowDisplayManager::removeOverrides(nullptr), Korv::eBadInput);
    EXPECT_NE(JnDbRoofWindowDisplayManager::createDispRepsInConfigs(CString(L"Nowhere")), Korv::eOk);
    manager().applyStyleDispProps(nullptr);
}

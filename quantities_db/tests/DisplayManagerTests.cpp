// The display managers of area rooms, room groups and floor areas: loading the
// tree with the rooms' further display data, applying edited levels to the
// drawing default, the style and one object, removing levels.
#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispPropsAreaRoomOther.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
// A plan representation of area rooms whose display properties are area-room
// display properties (what the area-room representation gives).
class TestRoomRep : public ZevaDbDispRepAreaRoom {
public:
    KV_DECLARE_MEMBERS(TestRoomRep);
    // Its own view name, so that the test finds its nodes apart from the module's representation.
    const wchar_t* displayName() const override { return L"TestRoomRep"; }
    KvRxClass* displayPropsClass() const override { return ZevaDbDispPropsAreaRoom::desc(); }
    QelDbDispProps* createNewDispProps() const override {
        if (failNew) throw Korv::eNothingThere;
        return new ZevaDbDispPropsAreaRoom;
    }
    Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps*) const override { return Korv::eOk; }
    static bool failNew;
};
bool TestRoomRep::failNew = false;
KV_DEFINE_MEMBERS_CREATABLE(TestRoomRep, ZevaDbDispRepAreaRoom, 0, 0, 0, nullptr, nullptr)

const CString kView(L"TestRoomRep");

QzDbDispPropsManager& base() { return JnDbAreaDisplayOperations::baseInstance(); }
JnDbAreaRoomDisplayManager& roomDisplays() { return JnDbAreaRoomDisplayManager::instance(); }

struct DisplayManagerTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        TestRoomRep::rxInit();
        kvrxBuildClassHierarchy();
        qeldisplay::registerDispRepClass(TestRoomRep::desc(), ZevaDbAreaRoom::desc(), qeldisplay::kPlanView);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        base().createDisplayPropsTree();
    }
    void TearDown() override {
        base().createDisplayPropsTree();
        qeldisplay::unregisterDispRepClass(TestRoomRep::desc());
        TestRoomRep::rxUninit();
        TestRoomRep::failNew = false;
        QntTest::TearDown();
    }
    KvDbObjectId newRoom() { return add(new ZevaDbAreaRoom); }
    QzDbTree* view() {
        int64_t index = -1;
        return base().findCurrentView(kView, index);
    }
    // The level data of the view in the class node (made when missing), with
    // further data carrying the given switches.
    QzDbPropsData* levelWith(QzDbDispPropsManager::Source level, bool toName, bool toNumber, bool noHatch) {
        QzDbPropsData* data = nullptr;
        base().getSourceDispProps(kView, level, data, false);
        EXPECT_NE(data, nullptr);
        if (data == nullptr) return nullptr;
        ZevaDbDispPropsAreaRoomOther other;
        other.setAddStoryToName(toName);
        other.setAddStoryToNumber(toNumber);
        other.setNoHatchBelowTextFlag(noHatch);
        data->setOtherData(other);
        return data;
    }
    std::pair<bool, bool> storyNaming(KvDbObjectId room) {
        bool toName = false, toNumber = false;
        EXPECT_EQ(JnDbAreaRoomManager::instance().getStoryNamingOfObject(room, toName, toNumber), Korv::eOk);
        return {toName, toNumber};
    }
    ZevaDbDispPropsAreaRoom* defaults(KvDb::OpenMode mode) {
        const KvDbObjectId rep = QelDispRepManager::getDispRep(db.get(), TestRoomRep::desc());
        ZevaDbDispPropsAreaRoom* props = nullptr;
        EXPECT_EQ(ZevaDbDispPropsAreaRoom::open(props, QelDispRepManager::dispPropsFor(nullptr, rep), mode), Korv::eOk);
        return props;
    }
};

// Every level node of the view, and how many of them carry further data.
std::pair<int, int> levelsWithData(QzDbTree* view) {
    int levels = 0, withData = 0;
    for (INT_PTR i = 0; view != nullptr && i < view->children().GetSize(); ++i) {
        auto* node = dynamic_cast<QzDbTree*>(view->children()[i]);
        if (node == nullptr) continue;
        QzDispPropsVisitor visitor;
        node->accept(visitor);
        if (visitor.displayProps() == nullptr) continue;
        ++levels;
        if (visitor.displayProps()->hasOtherData()) ++withData;
    }
    return {levels, withData};
}

TEST_F(DisplayManagerTest, LoadingGivesEveryRoomPlanLevelItsFurtherData) {
    QzDbTree* tree = nullptr;
    ASSERT_EQ(roomDisplays().buildDispPropsTree(tree), Korv::eOk);
    ASSERT_NE(tree, nullptr);
    int64_t index = -1;
    QzDbTree* classView = nullptr;
    QzArray<QzDbTree*> nodes;
    // The module's own three room plans and the test's.
    ASSERT_EQ(base().getViewNodes(ZevaDbAreaRoom::desc(), ZevaDbDispRepAreaRoom::desc(), nodes, true), 4);
    ASSERT_EQ(base().getViewNodes(ZevaDbAreaRoom::desc(), TestRoomRep::desc(), nodes, false), 1);
    classView = nodes[0];
    const auto [levels, withData] = levelsWithData(classView);
    EXPECT_GT(levels, 0);
    EXPECT_EQ(withData, levels);

    // The defaults' switches were read into the further data.
    ZevaDbDispPropsAreaRoom* props = defaults(KvDb::kForRead);
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->noHatchBelowText());
    props->close();
    QzDbPropsData* sys = nullptr;
    base().getSourceDispProps(kView, QzDispPropSourceData::kSysDef, sys, false);
    ASSERT_NE(sys, nullptr);
    std::unique_ptr<QzDbAbstractOtherData> other(sys->otherData());
    auto* roomData = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get());
    ASSERT_NE(roomData, nullptr);
    EXPECT_TRUE(roomData->noHatchBelowText());

    // addOtherData: only the area-room manager, only for room plan data.
    EXPECT_TRUE(roomDisplays().addOtherData(sys));
    EXPECT_FALSE(JnDbAreaFloorDisplayManager::instance().addOtherData(sys));
    EXPECT_FALSE(JnDbAreaRoomGroupDisplayManager::instance().addOtherData(sys));
    EXPECT_FALSE(JnDbAreaRoomGroupDisplayManager::instance().addOtherDataToView(kView.GetString()));
    (void)base().getCurrentContent(ZevaDbAreaRoom::desc(), true);
    EXPECT_TRUE(roomDisplays().addOtherDataToView(kView.GetString()));
    EXPECT_FALSE(roomDisplays().addOtherDataToView(L"NoSuchView"));
    EXPECT_FALSE(roomDisplays().addOtherDataToView(nullptr));
    (void)index;

    // loadDispProps with a null object only builds the tree.
    EXPECT_EQ(roomDisplays().loadDispProps(nullptr), Korv::eOk);
}

TEST_F(DisplayManagerTest, LevelsOneTwoAndFourAndAnObjectChangeLeavesTheOtherRoom) {
    const KvDbObjectId first = newRoom(), second = newRoom();
    QzDbTree* tree = nullptr;
    ASSERT_EQ(roomDisplays().buildDispPropsTree(tree), Korv::eOk);

    // Level 4: the first room only.
    QzDbPropsData* entity = levelWith(QzDispPropSourceData::kEntity, false, true, true);
    ASSERT_NE(entity, nullptr);
    {
        KvDbObjectPointer<ZevaDbAreaRoom> room(first, KvDb::kForWrite);
        ASSERT_EQ(roomDisplays().applyDispProps(room.object(), entity), Korv::eOk);
    }
    EXPECT_EQ(storyNaming(first), std::make_pair(false, true));
    EXPECT_EQ(storyNaming(second), std::make_pair(false, false)) << "the other room keeps the default";

    // Level 2: the style both rooms share; the first room's own level wins.
    QzDbPropsData* style = levelWith(QzDispPropSourceData::kStyle, true, false, true);
    ASSERT_NE(style, nullptr);
    {
        KvDbObjectPointer<ZevaDbAreaRoom> room(second, KvDb::kForWrite);
        ASSERT_EQ(roomDisplays().applyDispProps(room.object(), style), Korv::eOk);
    }
    EXPECT_EQ(storyNaming(second), std::make_pair(true, false));
    EXPECT_EQ(storyNaming(first), std::make_pair(false, true));

    // Level 1: the representation's defaults.
    QzDbPropsData* sys = levelWith(QzDispPropSourceData::kSysDef, false, false, false);
    ASSERT_NE(sys, nullptr);
    {
        KvDbObjectPointer<ZevaDbAreaRoom> room(second, KvDb::kForWrite);
        ASSERT_EQ(roomDisplays().applyDispProps(room.object(), sys), Korv::eOk);
    }
    ZevaDbDispPropsAreaRoom* props = defaults(KvDb::kForRead);
    ASSERT_NE(props, nullptr);
    EXPECT_FALSE(props->noHatchBelowText());
    props->close();

    // Removing: another level 3, a read-open object 100, then the object level goes.
    KvDbObjectPointer<ZevaDbAreaRoom> room(first, KvDb::kForRead);
    EXPECT_EQ(roomDisplays().removeDispProps(4, TestRoomRep::desc(), kView, room.object()), zq::eNotOpenForWrite);
    ASSERT_EQ(room->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(roomDisplays().removeDispProps(3, TestRoomRep::desc(), kView, room.object()), Korv::eBadInput);
    EXPECT_EQ(roomDisplays().removeDispProps(4, nullptr, kView, room.object()), Korv::eBadInput);
    EXPECT_EQ(roomDisplays().removeDispProps(4, TestRoomRep::desc(), kView, room.object()), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(room.object()), 0);
    room->close();
    EXPECT_EQ(storyNaming(first), std::make_pair(true, false)) << "now the style's";
    EXPECT_EQ(roomDisplays().applyDispProps(nullptr, entity), Korv::eBadInput);
}

TEST_F(DisplayManagerTest, PropsDataReadAndWrite) {
    QzDbTree* tree = nullptr;
    ASSERT_EQ(roomDisplays().buildDispPropsTree(tree), Korv::eOk);
    ZevaDbDispPropsAreaRoom props;
    props.setAddStoryToName(true);
    QzDbPropsData data(QzDispPropSourceData::kEntity);
    ZevaDbDispPropsAreaRoomOther stale;
    stale.setAddStoryToNumber(true);
    data.setOtherData(stale);
    ASSERT_EQ(roomDisplays().getPropsData(&props, &data), Korv::eOk);
    std::unique_ptr<QzDbAbstractOtherData> read(data.otherData());
    auto* other = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(read.get());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->addStoryToName());
    EXPECT_FALSE(other->addStoryToNumber()) << "a fresh record replaced the old one";
    EXPECT_EQ(roomDisplays().getPropsData(nullptr, &data), Korv::eBadInput);

    // Without further data the components are written, the result is 15.
    QzDbPropsData bare(QzDispPropSourceData::kEntity);
    ZevaDbDispPropsAreaRoom source;
    ASSERT_EQ(source.fieldPropsAt(0)->setHeight(420.0), Korv::eOk);
    ASSERT_EQ(JnDbAreaFloorDisplayManager::instance().getPropsData(&source, &bare), Korv::eOk);
    EXPECT_FALSE(bare.hasOtherData());
    QelDbDispProps* target = &props;
    EXPECT_EQ(roomDisplays().applyPropsData(&bare, target), zq::eNoDispProps);
    QelDbDispProps* none = nullptr;
    EXPECT_EQ(roomDisplays().applyPropsData(&data, none), zq::eNoDispProps);
}

TEST_F(DisplayManagerTest, AttachMakesNewPropertiesOnceAndFailedMakingGives15) {
    const KvDbObjectId id = newRoom();
    QzDbTree* tree = nullptr;
    ASSERT_EQ(roomDisplays().buildDispPropsTree(tree), Korv::eOk);
    QzDbPropsData* entity = levelWith(QzDispPropSourceData::kEntity, false, true, true);
    ASSERT_NE(entity, nullptr);
    KvDbObjectPointer<ZevaDbAreaRoom> room(id, KvDb::kForWrite);
    TestRoomRep::failNew = true;
    EXPECT_EQ(roomDisplays().attachDispProps(entity, room.object()), zq::eNoDispProps);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(room.object()), 0);
    TestRoomRep::failNew = false;
    EXPECT_EQ(roomDisplays().attachDispProps(entity, room.object()), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(room.object()), 1);
    EXPECT_EQ(roomDisplays().attachDispProps(entity, room.object()), Korv::eNullPointer) << "26: updated, not added";
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(room.object()), 1);
    EXPECT_EQ(JnDbAreaFloorDisplayManager::instance().attachDispProps(entity, room.object()), zq::eNoDispProps)
        << "no floor-area representation of that name";
}

TEST_F(DisplayManagerTest, RemovingARoomGroupsOverridesErasesTheirProperties) {
    auto* group = new ZevaDbRoomGroup;
    const KvDbObjectId id = add(group);
    KvDbObjectPointer<ZevaDbRoomGroup> open(id, KvDb::kForWrite);
    auto* props = new ZevaDbDispPropsRoomGroup;
    KvDbObjectId propsId;
    ASSERT_EQ(qeldisplay::storeOverrideDispProps(open.object(), props, propsId), Korv::eOk);
    props->close();
    auto* record = new QelDbDispPropsOverride;
    ASSERT_EQ(record->setDispPropsId(propsId), Korv::eOk);
    ASSERT_EQ(record->setDispRepId(QelDispRepManager::getDispRep(db.get(), TestRoomRep::desc())), Korv::eOk);
    ASSERT_EQ(qeldisplay::appendDispPropsOverride(open.object(), record), Korv::eOk);
    auto* orphan = new QelDbDispPropsOverride; // its representation is unknown
    ASSERT_EQ(qeldisplay::appendDispPropsOverride(open.object(), orphan), Korv::eOk);
    EXPECT_EQ(JnDbAreaRoomGroupDisplayManager::instance().removeOverrides(open.object()), Korv::eOk);
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(open.object()), 0);
    KvDbObject* gone = nullptr;
    EXPECT_NE(kvdbOpenObject(gone, propsId, KvDb::kForRead), Korv::eOk) << "erased with its override";
    EXPECT_EQ(JnDbAreaRoomGroupDisplayManager::instance().removeOverrides(nullptr), Korv::eBadInput);
}

} // namespace

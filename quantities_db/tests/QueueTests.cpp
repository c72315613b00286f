// The command stack, the room update queue and the free-attribute indexes.
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelResMgr.h"

namespace {
struct QueueTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        QzArray<CString> ui;
        ui.Add(L"ZevaAreasUi");
        ZevaDbApp::setLoadedUiModules(ui);
        ZevaDbAreaRoom::recalculations = 0;
        ZevaDbAreaRoom::recalculationsInTransaction = 0;
        ZevaDbFloorArea::recalculations = 0;
    }
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(QzArray<CString>());
        QntTest::TearDown();
    }
    // The plug-ins' reactor protocol.
    void commandWillStart(const wchar_t* name) {
        app()->setCommand(true);
        app()->pushCommand(name);
        app()->setNeedUpdateBeforeDraw(true);
    }
    Korv::ErrorStatus commandEnded() {
        Korv::ErrorStatus es = app()->updateAreas();
        app()->popCommand();
        app()->setNeedUpdateBeforeDraw(true);
        return es;
    }
    void commandCancelled() {
        app()->setCommand(false);
        app()->popCommand();
    }
};

TEST_F(QueueTest, NestedCommandsRecalculateOnceAtTheOuterEndInOneTransaction) {
    KvDbObjectId room = add(new ZevaDbAreaRoom), other = add(new ZevaDbAreaRoom), floor = add(new ZevaDbFloorArea);
    EXPECT_EQ(app()->updateAreas(), Korv::eNotApplicable) << "nothing queued";
    commandWillStart(L"STRETCH");
    EXPECT_EQ(app()->roomChanged(room), Korv::eOk);
    EXPECT_EQ(app()->roomChanged(room), Korv::eDuplicateKey);
    commandWillStart(L"'ZOOM");
    EXPECT_EQ(std::wstring(app()->pickCommand().GetString()), L"STRETCH");
    EXPECT_EQ(app()->roomChanged(other), Korv::eOk);
    EXPECT_EQ(app()->recordToUpdateFloorId(floor), Korv::eOk);
    EXPECT_EQ(commandEnded(), Korv::eNotApplicable) << "a nested command does not flush";
    EXPECT_EQ(app()->queuedRoomCount(), 2);
    EXPECT_EQ(ZevaDbAreaRoom::recalculations, 0);
    EXPECT_EQ(commandEnded(), Korv::eOk);
    EXPECT_EQ(ZevaDbAreaRoom::recalculations, 2);
    EXPECT_EQ(ZevaDbAreaRoom::recalculationsInTransaction, 2);
    EXPECT_EQ(ZevaDbFloorArea::recalculations, 1);
    EXPECT_EQ(app()->queuedRoomCount(), 0);
    EXPECT_TRUE(app()->queuedFloorArea().isNull());
    EXPECT_EQ(app()->pickCommand().GetLength(), 0);
    EXPECT_TRUE(ZevaDbAppQuantities::needUpdateBeforeDraw());
}

TEST_F(QueueTest, NothingIsQueuedAfterACancelOrInTheModifyCommands) {
    KvDbObjectId room = add(new ZevaDbAreaRoom);
    commandWillStart(L"MOVE");
    commandCancelled();
    EXPECT_FALSE(app()->command());
    EXPECT_EQ(app()->roomChanged(room), Korv::eNotApplicable);
    commandWillStart(L"zeva_modify");
    EXPECT_EQ(app()->roomChanged(room), Korv::eNotApplicable);
    EXPECT_EQ(commandEnded(), Korv::eNotApplicable);
    ZevaDbApp::setLoadedUiModules(QzArray<CString>());
    commandWillStart(L"MOVE");
    EXPECT_EQ(app()->recordToUpdateAreaId(room), Korv::eNotApplicable) << "without the areas plug-in";
    EXPECT_EQ(commandEnded(), Korv::eNotApplicable);
    EXPECT_EQ(ZevaDbAreaRoom::recalculations, 0);
}

TEST_F(QueueTest, AFailingRecalculationEndsTheTransactionAndEmptiesTheQueue) {
    KvDbObjectId room = add(new ZevaDbAreaRoom), other = add(new ZevaDbAreaRoom);
    commandWillStart(L"STRETCH");
    ASSERT_EQ(app()->roomChanged(room), Korv::eOk);
    ASSERT_EQ(app()->roomChanged(other), Korv::eOk);
    ZevaDbAreaRoom::throwOnNextUpdate = true;
    (void)commandEnded();
    EXPECT_EQ(app()->queuedRoomCount(), 0);
    EXPECT_EQ(db->transactionManager()->numActiveTransactions(), 0) << "no transaction left open";
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, room, KvDb::kForWrite), Korv::eOk) << "the room is not left open";
    obj->close();
    // The next command works normally.
    commandWillStart(L"STRETCH");
    ASSERT_EQ(app()->roomChanged(other), Korv::eOk);
    EXPECT_EQ(commandEnded(), Korv::eOk);
    EXPECT_EQ(ZevaDbAreaRoom::recalculations, 1);
}

TEST_F(QueueTest, FreeAttributeIndexesFillTheFirstGap) {
    struct Case {
        std::vector<int> list;
        int handedOut;
        std::vector<int> after;
    };
    for (const Case& c : {Case{{0, 1, 3}, 2, {0, 1, 2, 3}}, Case{{0, 1, 2}, 3, {0, 1, 2, 3}}, Case{{}, 0, {0}},
                          Case{{3, 1}, 0, {0, 3, 1}}}) {
        QzArray<int>& list = app()->freeAttrIndexes(true);
        list.RemoveAll();
        for (int v : c.list) list.Add(v);
        int index = -1;
        EXPECT_EQ(app()->generateFreeAttrIndex(index, true), Korv::eOk);
        EXPECT_EQ(index, c.handedOut);
        std::vector<int> after(list.GetData(), list.GetData() + list.GetSize());
        EXPECT_EQ(after, c.after);
    }
    EXPECT_EQ(app()->removeFreeAttrIndex(1, true), Korv::eOk);
    EXPECT_EQ(app()->removeFreeAttrIndex(1, true), Korv::eInvalidKey);
    app()->freeAttrIndexes(false).RemoveAll();
    int index = -1;
    EXPECT_EQ(app()->generateFreeAttrIndex(index, false), Korv::eOk);
    EXPECT_EQ(index, 0) << "the group list is its own";
}

TEST_F(QueueTest, PrefixesComeFromTheSettingsWithTheResourceTextsAsDefaults) {
    EXPECT_EQ(std::wstring(app()->LA().GetString()).empty(), false);
    ZevaDbAppQuantities::readPrefixFromReg();
    std::wstring expected;
    ASSERT_TRUE(QelResMgr::loadString(L"ZevaQuantitiesDb", 8078, expected));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(std::wstring(app()->RA().GetString()), expected);
}

TEST_F(QueueTest, WithAutomaticRoomUpdateTheRoomsHearOfTheirBoundariesBetweenSetUpAndClose) {
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelDbWall::desc()), -1) << "automatic update off";
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);

    ZevaDbGlobalAreasRecord* record = nullptr;
    ASSERT_EQ(ZevaDbGlobalAreasRecord::open(record, KvDb::kForWrite, db.get()), Korv::eOk);
    record->setRoomAutoUpdate(true);
    record->close();
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelDbWall::desc()), 3);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelsDbMember::desc()), 0);
    EXPECT_FALSE(graph->isSuspended());
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelDbWall::desc()), -1);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), kvrxFindKvRxClass(L"KvDbBlockReference")), -1);
}

TEST_F(QueueTest, DrawingSetUpRebuildsTheIndexListsAndDropsRepeatedFreeAttributes) {
    JnDbAreaRoomData::FreeAttr a, b;
    a.name = L"Floor";
    a.value = L"Oak";
    a.index = 0;
    b.name = L"Wall";
    b.value = L"White";
    b.index = 3;
    QzArray<JnDbAreaRoomData::FreeAttr> attrs;
    attrs.Add(a);
    attrs.Add(b);
    attrs.Add(a);
    auto* room = new ZevaDbAreaRoom;
    room->setFreeAttributes(attrs);
    KvDbObjectId roomId = add(room);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    std::vector<int> indexes(app()->freeAttrIndexes(true).GetData(),
                             app()->freeAttrIndexes(true).GetData() + app()->freeAttrIndexes(true).GetSize());
    EXPECT_EQ(indexes, (std::vector<int>{0, 3}));
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ZevaDbAreaRoom::cast(obj)->freeAttributes().GetSize(), 2) << "the first of the equal ones stays";
    obj->close();
    int index = -1;
    EXPECT_EQ(app()->generateFreeAttrIndex(index, true), Korv::eOk);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(app()->exitDwg(), KvRx::kRetOK);
}

} // namespace

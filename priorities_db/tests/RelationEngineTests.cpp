// The relation engine: priorities and umbrella flags at their location, the message queue and
// its processing, the watched classes, the cutting switch and the relation cache's cutters.
#include <algorithm>
#include <vector>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/resbuf.h"
#include "kvwin/headless.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelprofile/QelGeRing.h"

namespace {

// A progress meter that records every position it is set to.
struct RecordingMeter : QzProgressMeter {
    std::vector<int> positions;
    int setPosition(int position) override {
        positions.push_back(position);
        return QzProgressMeter::setPosition(position);
    }
};

// The value a key holds in the object's "ZintarelXData" chain; -1 when it holds none.
int storedValue(const KvDbObjectId& id, const wchar_t* key) {
    KvDbObject* o = nullptr;
    if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) return -2;
    resbuf* chain = o->xData(QzDbUtils::qzAppName());
    short value = -1;
    if (chain == nullptr || !QzDbXdata::readInt16(chain, key, value)) value = -1;
    QzDbXdata::killChain(chain);
    o->close();
    return value;
}

} // namespace

struct RelationEngineTest : PrioritiesTest {
    KvDbObjectId wallStyle, slabStyle;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
        wallStyle = style(QelDbWallStyle::desc(), L"Wand");
        slabStyle = style(QelDbSlabStyle::desc(), L"Decke");
    }
    /// The drawing the helpers build in: the fixture's, or a document's drawing.
    KvDbDatabase* target = nullptr;
    KvDbDatabase* dwg() const { return target != nullptr ? target : db.get(); }
    KvDbObjectId put(KvDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, dwg()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        ms->close();
        return id;
    }
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(dwg(), cls, name, id), Korv::eOk);
        return id;
    }
    template <class T>
    KvDbObjectId styled(T* object, const KvDbObjectId& styleId) {
        EXPECT_EQ(object->setStyleId(styleId), Korv::eOk);
        return put(object);
    }
    /// A wall along X from (x, y), `length` long, 0.24 wide and 4 high.
    KvDbObjectId wall(double x = 0, double y = 0, double length = 6.0) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(x, y, 0), KvGePoint3d(x + length, y, 0), 0.24, 4.0), Korv::eOk);
        return styled(w, wallStyle);
    }
    /// A slab `a` x `b` from (x, y) at height z, 0.2 thick.
    KvDbObjectId slab(double x, double y, double a, double b, double z = -0.2) {
        auto* s = new QelDbSlab;
        KvArray<KvGePoint2d> pts;
        pts.append(KvGePoint2d(0, 0));
        pts.append(KvGePoint2d(a, 0));
        pts.append(KvGePoint2d(a, b));
        pts.append(KvGePoint2d(0, b));
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        EXPECT_EQ(s->setOutline(outline), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.2), Korv::eOk);
        EXPECT_EQ(s->setLocation(KvGePoint3d(x, y, z)), Korv::eOk);
        return styled(s, slabStyle);
    }
    ZevaDbRelManager* engine(KvDb::OpenMode mode = KvDb::kForRead) {
        ZevaDbRelManager* rel = ZevaDbRelManager::get(dwg(), mode);
        EXPECT_NE(rel, nullptr);
        return rel;
    }
    /// Works off the queue, as the next message, tick or command end does.
    void refresh() {
        ZevaDbRelManager* rel = engine();
        ASSERT_NE(rel, nullptr);
        rel->processMessages(false);
        rel->close();
    }
    std::vector<KvDbObjectId> cutters(const KvDbObjectId& id, std::vector<bool>* flags = nullptr) {
        ZevaDbRelManager* rel = engine();
        KvDbObjectIdArray ids;
        if (rel == nullptr) return {};
        rel->getEntitiesThatCutMe(id, ids, flags);
        rel->close();
        return std::vector<KvDbObjectId>(ids.begin(), ids.end());
    }
    void setPriority(const KvDbObjectId& id, unsigned short priority) {
        ASSERT_EQ(ZevaDbRelManager::setObjPriority(id, priority), Korv::eOk);
    }
};

// ---- priorities and umbrella flags ----

TEST_F(RelationEngineTest, EachClassReadsItsDefaultAtItsPriorityLocation) {
    struct Case {
        KvRxClass* styleClass; // null: the object holds its values
        KvDbEntity* object;
        unsigned short priority;
        bool umbrella;
    };
    const Case cases[] = {
        {QelDbWallStyle::desc(), new QelDbWall, 500, false},
        {QelDbMassElemStyle::desc(), new QelDbMassElem, 50, false},
        {QelsDbMemberStyle::desc(), new QelsDbMember, 100, false},
        {QelDbSlabStyle::desc(), new QelDbSlab, 80, false},
        {QelDbStairStyle::desc(), new QelDbStair, 600, false},
        {QelDbRoofSlabStyle::desc(), new QelDbRoofSlab, 50, true},
        {nullptr, new QelDbRoof, 50, true},
        {nullptr, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), 65535, false},
    };
    for (const Case& c : cases) {
        KvDbObjectId id;
        if (c.styleClass != nullptr) id = styled(static_cast<QelDbGeo*>(c.object), style(c.styleClass, L"S"));
        else id = add(c.object);
        EXPECT_EQ(ZevaDbRelManager::objPriority(id), c.priority) << c.object->isA()->name();
        EXPECT_EQ(ZevaDbRelManager::hasUmbrella(id), c.umbrella) << c.object->isA()->name();
    }
    EXPECT_EQ(ZevaDbRelManager::objPriority(static_cast<const KvDbObject*>(nullptr)), 65535);
    EXPECT_EQ(ZevaDbRelManager::objPriority(KvDbObjectId()), 65535) << "an identifier that does not open";
    EXPECT_FALSE(ZevaDbRelManager::hasUmbrella(KvDbObjectId()));
    // A wall whose style cannot be opened reads 0 and no umbrella.
    auto* loose = new QelDbWall;
    const KvDbObjectId looseId = add(loose);
    EXPECT_EQ(ZevaDbRelManager::objPriority(looseId), 0);
    EXPECT_FALSE(ZevaDbRelManager::hasUmbrella(looseId));
    EXPECT_EQ(ZevaDbRelManager::getStyleOf(QelDbWall::desc()), QelDbWallStyle::desc());
    EXPECT_EQ(ZevaDbRelManager::getStyleOf(QelDbRoof::desc()), nullptr);
}

TEST_F(RelationEngineTest, PrioritiesAreStoredOnTheStyleOnlyWhenTheyDifferFromWhatItReads) {
    const KvDbObjectId first = wall(), second = wall(0, 5);
    setPriority(first, 500);
    EXPECT_EQ(storedValue(wallStyle, L"PRIORITY"), -1) << "the default is never stored";
    setPriority(first, 300);
    EXPECT_EQ(storedValue(wallStyle, L"PRIORITY"), 300);
    EXPECT_EQ(storedValue(first, L"PRIORITY"), -1) << "the wall itself carries nothing";
    EXPECT_EQ(ZevaDbRelManager::objPriority(second), 300) << "every wall of the style";

    // A class outside the table keeps its value on itself; a roof's "UMBRELLA" 2 reads off.
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    setPriority(line, 42);
    EXPECT_EQ(storedValue(line, L"PRIORITY"), 42);
    const KvDbObjectId roof = add(new QelDbRoof);
    ASSERT_EQ(ZevaDbRelManager::setHasUmbrella(roof, false), Korv::eOk);
    EXPECT_EQ(storedValue(roof, L"UMBRELLA"), 0);
    {
        QelDbRoof* r = nullptr;
        ASSERT_EQ(kvdbOpenObject(r, roof, KvDb::kForWrite), Korv::eOk);
        resbuf* chain = r->xData(QzDbUtils::qzAppName());
        ASSERT_TRUE(QzDbXdata::writeInt16(chain, L"UMBRELLA", 2));
        ASSERT_EQ(r->setXData(chain), Korv::eOk);
        QzDbXdata::killChain(chain);
        r->close();
    }
    EXPECT_FALSE(ZevaDbRelManager::hasUmbrella(roof)) << "only 1 is on";
}

TEST_F(RelationEngineTest, WritesReportANullObjectAReadOnlyObjectAndARefusedLock) {
    EXPECT_EQ(ZevaDbRelManager::setHasUmbrella(static_cast<KvDbObject*>(nullptr), true), Korv::eNothingThere);
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    // Two readers: the object cannot be upgraded to write.
    KvDbObject *a = nullptr, *b = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, line, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(b, line, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ZevaDbRelManager::setObjPriority(a, 7), Korv::eNotFound);
    b->close();
    a->close();
    EXPECT_EQ(storedValue(line, L"PRIORITY"), -1);

    // A drawing of a document whose lock is refused: 123, nothing written.
    KvApDocument* doc = nullptr;
    ASSERT_EQ(kvDocManager()->newDocument(doc), Korv::eOk);
    KvDbDatabase* docDb = doc->database();
    kvdbHostApplicationServices()->setWorkingDatabase(docDb);
    auto* l = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, docDb->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId docLine;
    ASSERT_EQ(ms->appendKvDbEntity(docLine, l), Korv::eOk);
    l->close();
    ms->close();
    kvDocManager()->setRefuseLocks(true);
    EXPECT_EQ(ZevaDbRelManager::setObjPriority(docLine, 7), Korv::eInvalidContext);
    kvDocManager()->setRefuseLocks(false);
    EXPECT_EQ(storedValue(docLine, L"PRIORITY"), -1);
    EXPECT_EQ(ZevaDbRelManager::setObjPriority(docLine, 7), Korv::eOk);
    EXPECT_EQ(storedValue(docLine, L"PRIORITY"), 7);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_EQ(kvDocManager()->closeDocument(doc), Korv::eOk);
}

// ---- engine: cutting switch, queue, watched classes ----

TEST_F(RelationEngineTest, TheCuttingStackKeepsItsBottomEntry) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ZevaDbRelManager* rel = engine();
    ASSERT_NE(rel, nullptr);
    rel->popCutting();
    EXPECT_TRUE(rel->isCutting()) << "the bottom entry stays";
    rel->pushCutting(false);
    rel->pushCutting(true);
    EXPECT_TRUE(rel->isCutting());
    rel->popCutting();
    EXPECT_FALSE(rel->isCutting());
    rel->popCutting();
    rel->popCutting();
    EXPECT_TRUE(rel->isCutting());
    EXPECT_STREQ(rel->displayName(), L"Zeva RelEngine");
    rel->close();
}

TEST_F(RelationEngineTest, TheQueueHoldsEachObjectOnceInOrderAndTheMeterRunsAcrossIt) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    std::vector<KvDbObjectId> walls;
    for (int i = 0; i < 5; ++i) walls.push_back(wall(0, 3.0 * i));
    RecordingMeter meter;
    ZevaDbRelManager::registerProgressMeter(&meter);
    ZevaDbRelManager* rel = engine();
    ASSERT_NE(rel, nullptr);
    for (auto it = walls.rbegin(); it != walls.rend(); ++it) rel->markModified(*it);
    rel->markModified(walls[2]);
    EXPECT_EQ(rel->messageCount(), 5);
    EXPECT_EQ(rel->messageQueue(), walls) << "ascending identifiers";
    rel->processMessages(true);
    EXPECT_EQ(meter.positions, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(rel->messageCount(), 0);
    meter.positions.clear();
    rel->markModified(walls[0]);
    rel->processMessages(true);
    EXPECT_EQ(meter.positions, (std::vector<int>{100}));
    rel->markModified(walls[0]);
    rel->resetModified();
    EXPECT_EQ(rel->messageCount(), 0);
    rel->close();
    EXPECT_EQ(ZevaDbRelManager::unregisterProgressMeter(), &meter);
    EXPECT_EQ(ZevaDbRelManager::unregisterProgressMeter(), nullptr);
}

TEST_F(RelationEngineTest, AClassWatchedByTwoClientsIsRegisteredWithTheGraphOnce) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->classWatchCount(QelDbWall::desc()), 1) << "client 1 watches walls after the start";
    EXPECT_EQ(graph->classWatchCount(QelDbWallStyle::desc()), 1) << "and their styles";
    ZevaDbRelManager::registerClassRelation(QelDbWall::desc(), 2);
    EXPECT_EQ(graph->classWatchCount(QelDbWall::desc()), 1);
    ZevaDbRelManager::unRegisterClassRelation(QelDbWall::desc(), 1);
    EXPECT_EQ(graph->classWatchCount(QelDbWall::desc()), 1) << "client 2 still watches";
    ZevaDbRelManager::unRegisterClassRelation(QelDbWall::desc(), 2);
    EXPECT_EQ(graph->classWatchCount(QelDbWall::desc()), 0);

    // A planes service hears of the changes of the classes it watches.
    testkit::PlanesDouble planes;
    testkit::AttachedService<ZevaIfPlanes> attached(L"ZevaDbVarsPlanes", &planes);
    ZevaDbRelManager::registerClassRelation(QelDbMassElem::desc(), 2);
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
    (void)add(box);
    EXPECT_GT(planes.changedNotices, 0);
}

TEST_F(RelationEngineTest, AWallStyleChangeQueuesItsWallsInLayoutsButNotInBlocks) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId a = wall(), b = wall(0, 5);
    const KvDbObjectId other = [&] {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 9, 0), KvGePoint3d(6, 9, 0), 0.24, 4.0), Korv::eOk);
        return styled(w, style(QelDbWallStyle::desc(), L"Andere"));
    }();
    // A wall of the style inside a block definition.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"Block"), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Korv::eOk);
    auto* inner = new QelDbWall;
    ASSERT_EQ(inner->set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 0.24, 4.0), Korv::eOk);
    ASSERT_EQ(inner->setStyleId(wallStyle), Korv::eOk);
    KvDbObjectId innerId;
    ASSERT_EQ(block->appendKvDbEntity(innerId, inner), Korv::eOk);
    inner->close();
    block->close();
    table->close();

    ZevaDbRelManager* rel = engine();
    ASSERT_NE(rel, nullptr);
    rel->resetModified();
    KvDbObject* styleObject = nullptr;
    ASSERT_EQ(kvdbOpenObject(styleObject, wallStyle, KvDb::kForRead), Korv::eOk);
    std::vector<KvDbObjectId> queued;
    {
        const KvEdCommandStack::Scope command(L"PROPERTIES"); // the queue waits during a command
        rel->message(styleObject);
        queued = rel->messageQueue();
    }
    styleObject->close();
    EXPECT_EQ(queued, (std::vector<KvDbObjectId>{a, b})) << "not the block's wall, not the other style's";
    (void)other;
    rel->resetModified();
    rel->close();
}

TEST_F(RelationEngineTest, FiveSelectedObjectsChangedOutsideACommandAreProcessedAtTheLastMessage) {
    // The selection is the current document's.
    KvApDocument* doc = nullptr;
    ASSERT_EQ(kvDocManager()->newDocument(doc), Korv::eOk);
    target = doc->database();
    kvdbHostApplicationServices()->setWorkingDatabase(target);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    wallStyle = style(QelDbWallStyle::desc(), L"Wand");
    std::vector<KvDbObjectId> walls;
    for (int i = 0; i < 5; ++i) walls.push_back(wall(0, 3.0 * i));
    refresh();
    kvcore::setPickFirst(walls);
    std::vector<Korv::Int64> counts;
    for (const KvDbObjectId& id : walls) {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
        w->recordGraphicsModified(true);
        w->close(); // the modification notice reaches the engine
        ZevaDbRelManager* rel = engine();
        ASSERT_NE(rel, nullptr);
        counts.push_back(rel->messageCount());
        rel->close();
    }
    kvcore::setPickFirst({});
    EXPECT_EQ(counts, (std::vector<Korv::Int64>{1, 2, 3, 4, 0}));
    target = nullptr;
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_EQ(kvDocManager()->closeDocument(doc), Korv::eOk);
}

TEST_F(RelationEngineTest, TheMasksChooseWhichOfTheNineteenPairsAndWhichClassesAreRegistered) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    struct Case {
        const char* what;
        bool ignoreAll;
        int maskIndex;
        unsigned int bits;
        size_t pairs, classes;
        bool wallMassOff;
    };
    const Case cases[] = {
        {"all on", false, 0, 0, 19, 13, false},           {"wall bit 5", false, 0, 1u << 5, 18, 13, true},
        {"slab bit 6", false, 2, 1u << 6, 18, 11, false}, {"slab bit 5", false, 2, 1u << 5, 19, 13, false},
        {"ignore all", true, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        unsigned int masks[6] = {};
        masks[c.maskIndex] = c.bits;
        service->setPrioritySettings(c.ignoreAll, masks);
        service->updateRelations();
        ZevaDbRelManager* rel = engine();
        ASSERT_NE(rel, nullptr);
        EXPECT_EQ(rel->cache().classPairs().size(), c.pairs) << c.what;
        EXPECT_EQ(rel->watchedClasses(1).size(), c.classes) << c.what;
        if (c.pairs == 19) {
            EXPECT_EQ(rel->cache().classPairs().front().classA, QelDbWall::desc());
            EXPECT_EQ(rel->cache().classPairs().front().classB, QelDbMassElem::desc()) << "wall-mass element first";
            EXPECT_EQ(rel->cache().classPairs().back().classB, QelDbRoofSlab::desc()) << "roof-roof slab last";
        }
        rel->close();
        EXPECT_EQ(service->isWallMassElemRelationOff(), c.wallMassOff) << c.what;
        ZevaDbElevManager* elev = ZevaDbElevManager::get(dwg(), KvDb::kForRead);
        ASSERT_NE(elev, nullptr);
        EXPECT_EQ(elev->cache().relations().size(), 3u) << c.what;
        elev->close();
    }
}

// ---- relation cache ----

TEST_F(RelationEngineTest, AWallOverASlabIsCutByTheSlabUntilTheirPrioritiesAreEqual) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId w = wall(0, 1);
    const KvDbObjectId s = slab(-1, -1, 8, 4);
    refresh();
    std::vector<bool> flags;
    EXPECT_EQ(cutters(w, &flags), (std::vector<KvDbObjectId>{s}));
    EXPECT_EQ(flags, (std::vector<bool>{false}));
    EXPECT_TRUE(cutters(s).empty()) << "the wall does not cut the slab";
    for (const KvDbObjectId& id : {w, s}) {
        KvDbObjectIdArray cut;
        ZevaDbRelManager* rel = engine();
        ASSERT_NE(rel, nullptr);
        rel->cache().collectCuttersByPriority(id, cut, 1, nullptr, false);
        rel->close();
        EXPECT_EQ(cut.length(), id == w ? 1 : 0) << "the cache holds both";
    }

    setPriority(w, 80); // the style at 80, as the slab
    EXPECT_TRUE(cutters(w).empty()) << "equal priorities never cut";
    EXPECT_TRUE(cutters(s).empty());

    // With cutting pushed off the list is empty.
    setPriority(w, 500);
    ZevaDbRelManager* rel = engine();
    ASSERT_NE(rel, nullptr);
    rel->pushCutting(false);
    KvDbObjectIdArray ids;
    rel->getEntitiesThatCutMe(w, ids, nullptr);
    EXPECT_EQ(ids.length(), 0);
    rel->popCutting();
    rel->getEntitiesThatCutMe(w, ids, nullptr);
    EXPECT_EQ(ids.length(), 1);
    rel->close();
}

namespace {
// A roof module whose dormer answers are scripted: the master roof of a dormer wall, the drag
// preview and the roof of the dormer a wall anchor ties its wall to.
struct DormerRoofs : testkit::RoofDouble {
    KvDbObjectId masterRoof, anchorRoof;
    bool preview = false;
    bool getMasterRoofOfElement(const KvDbObject*, KvDbObjectId& roofId) override {
        roofId = masterRoof;
        return !masterRoof.isNull();
    }
    bool isDormerInPreview() override { return preview; }
    bool getDormerRoofIdOfWallAnchor(const KvDbObjectId&, KvDbObjectId& roofId) override {
        roofId = anchorRoof;
        return !anchorRoof.isNull();
    }
};
} // namespace

TEST_F(RelationEngineTest, ADormerWallIsNotCutByItsMasterRoofAndInADragByItsDormerRoofAlone) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId w = wall(0, 1);
    const KvDbObjectId master = slab(-1, -1, 8, 4), dormerRoof = slab(-1, -1, 8, 4, 2.0),
                       other = slab(-1, -1, 8, 4, 3.0);
    refresh();
    DormerRoofs roofs;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofs);
    auto geoCutters = [&](std::vector<bool>& flags) {
        ZevaDbRelManager* rel = engine();
        QelDbGeo* geo = nullptr;
        KvDbObjectIdArray ids;
        EXPECT_EQ(kvdbOpenObject(geo, w, KvDb::kForRead), Korv::eOk);
        if (rel != nullptr && geo != nullptr) rel->getEntitiesThatCutMe(geo, ids, &flags);
        if (geo != nullptr) geo->close();
        if (rel != nullptr) rel->close();
        std::vector<KvDbObjectId> out(ids.begin(), ids.end());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<KvDbObjectId> all = [&] {
        std::vector<KvDbObjectId> v{master, dormerRoof, other};
        std::sort(v.begin(), v.end());
        return v;
    }();
    roofs.masterRoof = master;
    roofs.anchorRoof = dormerRoof;
    std::vector<bool> flags;
    EXPECT_EQ(geoCutters(flags), all) << "a wall without an anchor skips the dormer rules";

    {
        QelDbWall* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, w, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(open->setAnchorId(wallStyle), Korv::eOk);
        open->close();
    }
    struct Case {
        const char* what;
        bool preview;
        bool scripted;
        std::vector<KvDbObjectId> expected;
    };
    std::vector<KvDbObjectId> withoutMaster{dormerRoof, other};
    std::sort(withoutMaster.begin(), withoutMaster.end());
    const Case cases[] = {
        {"the master roof is taken out", false, true, withoutMaster},
        {"in a drag only the dormer's own roof stays", true, true, {dormerRoof}},
        {"a service that knows no dormer leaves the list", true, false, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roofs.preview = c.preview;
        roofs.masterRoof = c.scripted ? master : KvDbObjectId();
        roofs.anchorRoof = c.scripted ? dormerRoof : KvDbObjectId();
        flags.clear();
        EXPECT_EQ(geoCutters(flags), c.expected);
        EXPECT_EQ(flags.size(), c.expected.size()) << "the flags stay parallel";
    }
    // The identifier form does not apply the dormer rules.
    std::vector<KvDbObjectId> byId = cutters(w);
    std::sort(byId.begin(), byId.end());
    roofs.masterRoof = master;
    EXPECT_EQ(byId, all);
}

TEST_F(RelationEngineTest, RenovationClassesBoxTolerancesAndNoObjectCuttingItself) {
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId w = wall(0, 1);
    const KvDbObjectId s = slab(-1, -1, 8, 4);
    refresh();
    struct Case {
        int wallClass, slabClass;
        bool cut;
    };
    for (const Case& c :
         {Case{0, 2, false}, Case{2, 0, false}, Case{-1, 2, true}, Case{0, -1, true}, Case{1, 2, true}}) {
        ZevaDbRelManager* rel = engine();
        ASSERT_NE(rel, nullptr);
        for (const auto& [id, cls] : {std::pair{w, c.wallClass}, std::pair{s, c.slabClass}}) {
            KvDbObject* o = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
            rel->refurbModified(o, cls);
            o->close();
        }
        KvDbObjectIdArray ids;
        rel->getEntitiesThatCutMe(w, ids, nullptr);
        EXPECT_EQ(ids.length() == 1, c.cut) << c.wallClass << " against " << c.slabClass;
        KvDbObjectIdArray ignoring;
        rel->cache().collectCuttersByPriority(w, ignoring, 1, nullptr, true);
        EXPECT_EQ(ignoring.length(), 1) << "the rule ignored";
        rel->close();
    }
    ASSERT_FALSE(refurbish.updatedObjects.empty()) << "the slab's classification hands the wall over";
    EXPECT_EQ(refurbish.updatedObjects.back(), (std::vector<KvDbObjectId>{w}));

    // Boxes 0.5e-6 apart overlap, 2e-6 apart do not.
    JnDbRelCacheEntry a, b;
    a.setExtents(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 1));
    b.setExtents(KvGePoint3d(1 + 0.5e-6, 0, 0), KvGePoint3d(2, 1, 1));
    EXPECT_TRUE(a.overlaps(b));
    b.setExtents(KvGePoint3d(1 + 2e-6, 0, 0), KvGePoint3d(2, 1, 1));
    EXPECT_FALSE(a.overlaps(b));

    // Mass elements related to mass elements store the pair of one with itself; it never cuts itself.
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId m = put(box);
    refresh();
    ZevaDbRelManager* rel = engine();
    ASSERT_NE(rel, nullptr);
    const JnDbRelCache::PairList* masses = rel->cache().findPairSet(QelDbMassElem::desc(), QelDbMassElem::desc());
    ASSERT_NE(masses, nullptr);
    EXPECT_NE(std::find(masses->begin(), masses->end(), std::make_pair(m, m)), masses->end());
    KvDbObjectIdArray cutBy;
    rel->cache().collectCuttersByPriority(m, cutBy, 0, nullptr, true);
    EXPECT_FALSE(cutBy.contains(m));
    rel->cache().collectCuttersByPriority(m, cutBy, 1, nullptr, true);
    EXPECT_FALSE(cutBy.contains(m));
    rel->close();
}

TEST_F(RelationEngineTest, ErasingAnObjectRedrawsWhatItCutAndDropsItsPairs) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId w = wall(0, 1);
    const KvDbObjectId s = slab(-1, -1, 8, 4);
    refresh();
    ASSERT_EQ(cutters(w).size(), 1u);
    ZevaDbRelManager* rel = engine();
    ASSERT_NE(rel, nullptr);
    KvDbObject* slabObject = nullptr;
    ASSERT_EQ(kvdbOpenObject(slabObject, s, KvDb::kForWrite), Korv::eOk);
    {
        const KvEdCommandStack::Scope command(L"ERASE"); // keeps the notification from processing
        ASSERT_EQ(slabObject->erase(), Korv::eOk);
        slabObject->close();
    }
    rel->resetModified();
    rel->cache().clearRedrawSet();
    rel->cache().updateObject(s, false);
    EXPECT_EQ(rel->cache().redrawSet(), (std::set<KvDbObjectId>{w})) << "the wall it cut";
    const JnDbRelCache::PairList* pairs = rel->cache().findPairSet(QelDbWall::desc(), QelDbSlab::desc());
    ASSERT_NE(pairs, nullptr);
    EXPECT_TRUE(pairs->empty());
    EXPECT_EQ(rel->cache().findEntry(s, QelDbSlab::desc()), nullptr);
    rel->close();
    EXPECT_TRUE(cutters(w).empty());
}

TEST_F(RelationEngineTest, AnEqualPriorityOverlapIsRedrawnInTheFirstPassOnly) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId w = wall(0, 1);
    const KvDbObjectId s = slab(-1, -1, 8, 4);
    refresh();
    setPriority(w, 80);
    ZevaDbRelManager* rel = engine();
    ASSERT_NE(rel, nullptr);
    rel->clearCache();
    rel->cache().clearRedrawSet();
    rel->cache().updateObject(s, true);
    rel->cache().updateObject(w, true);
    EXPECT_TRUE(rel->cache().redrawSet().count(w)) << "first pass";
    rel->clearCache();
    rel->cache().clearRedrawSet();
    rel->cache().updateObject(s, false);
    rel->cache().updateObject(w, false);
    EXPECT_FALSE(rel->cache().redrawSet().count(w)) << "later passes";
    rel->close();
}

TEST_F(RelationEngineTest, TheTimerDrainsTheQueueOnlyOnceNoCommandRuns) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_TRUE(ZevaDbRelManager::isTimerRunning());
    const KvDbObjectId first = wall(), second = wall(0, 3.0);
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    {
        const KvEdCommandStack::Scope command(L"MOVE");
        service->markModified(first);
        service->markModified(second);
        kvwin::advanceTime(600);
        EXPECT_EQ(service->messageCount(), 2) << "the timer waits while a command runs";
    }
    kvwin::advanceTime(600); // "@time +600ms" after the command
    EXPECT_EQ(service->messageCount(), 0);
    service->markModified(first);
    service->resetModified();
    EXPECT_EQ(service->messageCount(), 0) << "a command start empties the queue";
}

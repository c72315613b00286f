// The nine dictionaries and the global areas record.
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXref.h"

namespace {
using DictionaryTest = QntTest;
using GlobalRecordTest = QntTest;

template <class Dict>
void checkDictionary(KvDbDatabase* db, KvDbObjectId (*getter)(KvDbDatabase*), KvRxClass* recordClass) {
    SCOPED_TRACE(kv::toUtf8(Dict::className()));
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(nod->has(Dict::dictionaryKey()));
    nod->close();
    KvDbObjectId first = getter(db);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(getter(db), first) << "the standard entry is made once";
    Dict dict(db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(dict.getNameList(names, ids), Korv::eOk);
    EXPECT_EQ(names.size(), 1u);
    KvDbObject* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, first, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(record->isKindOf(recordClass));
    record->close();
}
} // namespace

TEST_F(DictionaryTest, OpeningEachKeyCreatesItWithItsStandardEntryOnce) {
    checkDictionary<ZevaDictAreaRoomStyle>(db.get(), &ZevaDictAreaRoomStyle::getStandardStyle,
                                           ZevaDbAreaRoomStyle::desc());
    checkDictionary<ZevaDictAreaRoomGroupStyle>(db.get(), &ZevaDictAreaRoomGroupStyle::getStandardStyle,
                                                ZevaDbAreaRoomGroupStyle::desc());
    checkDictionary<ZevaDictAreaFloorStyle>(db.get(), &ZevaDictAreaFloorStyle::getStandardStyle,
                                            ZevaDbAreaFloorStyle::desc());
    checkDictionary<ZevaDictAreaRoom>(db.get(), &ZevaDictAreaRoom::getStandardRecord, QelDbDictRecord::desc());
    checkDictionary<ZevaDictQntBpCalculation>(db.get(), &ZevaDictQntBpCalculation::getStandardStyle,
                                              ZevaDbQntBpCalculation::desc());
    checkDictionary<ZevaDictBuildPartsRange>(db.get(), &ZevaDictBuildPartsRange::getStandardStyle,
                                             ZevaDbBuildPartsRange::desc());
    checkDictionary<ZevaDictRoomCalculation>(db.get(), &ZevaDictRoomCalculation::getStandardStyle,
                                             ZevaDbQntRoomCalculation::desc());
    checkDictionary<ZevaDictRoomRange>(db.get(), &ZevaDictRoomRange::getStandardStyle, ZevaDbRoomRange::desc());
    checkDictionary<ZevaDictSelection>(db.get(), &ZevaDictSelection::getStandardStyle, ZevaDbSelection::desc());
    saveAndReopen();
    EXPECT_FALSE(ZevaDictSelection::getStandardStyle(db.get()).isNull());
}

TEST_F(DictionaryTest, NoDrawingGivesTheNullIdentifier) {
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_TRUE(ZevaDictSelection::getStandardStyle(nullptr).isNull());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(GlobalRecordTest, CreatedOnceRoundTripsAndDetachingRemovesFromAllFiveLists) {
    ZevaDbGlobalAreasRecord* rec = nullptr;
    EXPECT_NE(ZevaDbGlobalAreasRecord::open(rec, KvDb::kForRead, db.get()), Korv::eOk) << "nothing is created";
    EXPECT_EQ(ZevaDbGlobalAreasRecord::open(rec, KvDb::kForRead, nullptr), Korv::eNothingThere);
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    ASSERT_EQ(ZevaDbGlobalAreasRecord::open(rec, KvDb::kForWrite, db.get()), Korv::eOk);
    EXPECT_TRUE(rec->roomGroupInfo());
    EXPECT_TRUE(rec->automaticStamp());
    KvDbObjectId ownGroup = add(new ZevaDbRoomGroup);
    KvDbObjectId blockA = db->modelSpaceId(), blockB = db->paperSpaceId();
    QzArray<KvDbObjectId> groups, xrefs;
    QzArray<KvDbHandle> handles, xrefHandles;
    QzArray<QzArray<KvDbHandle>> paths;
    for (int i = 0; i < 3; ++i) {
        groups.Add(i == 0 ? ownGroup : KvDbObjectId());
        xrefs.Add(i == 0 ? KvDbObjectId() : (i == 1 ? blockA : blockB));
        handles.Add(KvDbHandle(0x100 + i));
        xrefHandles.Add(KvDbHandle(0x200 + i));
        paths.Add(QzArray<KvDbHandle>());
    }
    rec->setSelHatchGroups(groups);
    rec->setSelHatchGroupsXRefs(xrefs);
    rec->setSelHatchGroupsHandles(handles);
    rec->setSelHatchGroupsXRefHandles(xrefHandles);
    rec->setSelHatchGroupsXRefPath(paths);
    rec->setGroupHatching(true);
    QzArray<KvDbObjectId> erased;
    erased.Add(blockA);
    rec->deleteRefToErasedXRef(erased);
    EXPECT_EQ(rec->selHatchGroups().GetSize(), 2);
    EXPECT_EQ(rec->selHatchGroupsXRefs().GetSize(), 2);
    EXPECT_EQ(rec->selHatchGroupsHandles().GetSize(), 2);
    EXPECT_EQ(rec->selHatchGroupsXRefHandles().GetSize(), 2);
    EXPECT_EQ(rec->selHatchGroupsXRefPath().GetSize(), 2);
    EXPECT_EQ(rec->selHatchGroupsXRefs()[1], blockB);
    rec->close();

    // Saved while another drawing is the working drawing: the group of the
    // record's own drawing keeps its identifier.
    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    ASSERT_EQ(db->saveAs(file("global.dwg").c_str()), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
    ASSERT_EQ(back->readDwgFile(file("global.dwg").c_str(), _SH_DENYNO), Korv::eOk);
    ASSERT_EQ(ZevaDbGlobalAreasRecord::open(rec, KvDb::kForRead, back.get()), Korv::eOk);
    EXPECT_TRUE(rec->groupHatching());
    ASSERT_EQ(rec->selHatchGroups().GetSize(), 2);
    EXPECT_FALSE(rec->selHatchGroups()[0].isNull());
    EXPECT_EQ(rec->selHatchGroups()[0].handle(), ownGroup.handle());
    EXPECT_EQ(rec->selHatchGroupsXRefHandles()[1], KvDbHandle(0x202));
    rec->close();
}

namespace {
// A global areas record of record version 6 as an earlier release filed it:
// the selections name block references of the external reference.
class Version6Record : public QelDbObject {
public:
    static KvRxClass* standIn;
    QzArray<KvDbObjectId> refs;
    QzArray<KvDbHandle> handles;
    KvRxClass* isA() const override { return standIn; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(80);
        f->writeInt16(6);
        for (int i = 0; i < 8; ++i) f->writeBoolean(i == 0 ? 1 : 0);
        f->writeBoolean(0); // hatch all
        f->writeUInt32(static_cast<Korv::UInt32>(refs.GetSize()));
        for (INT_PTR i = 0; i < refs.GetSize(); ++i) f->writeSoftPointerId(KvDbObjectId());
        f->writeUInt32(static_cast<Korv::UInt32>(refs.GetSize()));
        for (INT_PTR i = 0; i < refs.GetSize(); ++i) f->writeSoftPointerId(refs[i]);
        f->writeUInt32(static_cast<Korv::UInt32>(handles.GetSize()));
        for (INT_PTR i = 0; i < handles.GetSize(); ++i) f->writeKvDbHandle(handles[i]);
        return f->filerStatus();
    }
};
KvRxClass* Version6Record::standIn = nullptr;
} // namespace

TEST_F(GlobalRecordTest, AVersion6RecordGetsBlocksHandlesAndEmptyPaths) {
    std::vector<KvDbHandle> lines;
    {
        KvDbDatabase part(true, true);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        for (int i = 0; i < 2; ++i) {
            auto* line = new KvDbLine({0, double(i), 0}, {1, double(i), 0});
            KvDbObjectId id;
            ASSERT_EQ(ms->appendKvDbEntity(id, line), Korv::eOk);
            lines.push_back(id.handle());
            line->close();
        }
        ms->close();
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    KvDbObjectId ref1 = add(new KvDbBlockReference({0, 0, 0}, block));
    KvDbObjectId ref2 = add(new KvDbBlockReference({10, 0, 0}, block));

    ZevaDbGlobalAreasRecord::rxUninit();
    Version6Record::standIn = newKvRxClass(
        L"ZevaDbGlobalAreasRecord", L"QelDbObject", 33, 0, 895,
        [] { return static_cast<KvRxObject*>(new Version6Record); }, nullptr, nullptr);
    {
        auto* old = new Version6Record;
        old->refs.Add(ref1);
        old->refs.Add(ref2);
        old->handles.Add(lines[0]);
        old->handles.Add(lines[1]);
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* sub = new KvDbDictionary;
        ASSERT_EQ(nod->setAt(ZevaDbGlobalAreasRecord::dictionaryKey(), sub), Korv::eOk);
        nod->close();
        ASSERT_EQ(sub->setAt(ZevaDbGlobalAreasRecord::recordKey(), old), Korv::eOk);
        old->close();
        sub->close();
        ASSERT_EQ(db->saveAs(file("v6.dwg").c_str()), Korv::eOk);
    }
    // The drawing holding an object of the stand-in class goes before the class does.
    const KvDbHandle blockHandle = block.handle(), ref1Handle = ref1.handle(), ref2Handle = ref2.handle();
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    db.reset();
    deleteKvRxClass(Version6Record::standIn);
    ZevaDbGlobalAreasRecord::rxInit();
    kvrxBuildClassHierarchy();
    reopen("v6.dwg");

    ZevaDbGlobalAreasRecord* rec = nullptr;
    ASSERT_EQ(ZevaDbGlobalAreasRecord::open(rec, KvDb::kForRead, db.get()), Korv::eOk);
    EXPECT_TRUE(rec->roomHatching());
    ASSERT_EQ(rec->selHatchGroupsXRefs().GetSize(), 2);
    EXPECT_EQ(rec->selHatchGroupsXRefs()[0].handle(), blockHandle) << "the reference's block";
    EXPECT_EQ(rec->selHatchGroupsXRefHandles()[0], ref1Handle);
    EXPECT_EQ(rec->selHatchGroupsXRefHandles()[1], ref2Handle);
    ASSERT_EQ(rec->selHatchGroupsXRefPath().GetSize(), 2);
    EXPECT_EQ(rec->selHatchGroupsXRefPath()[0].GetSize(), 0);
    EXPECT_EQ(rec->selHatchGroupsHandles()[1], lines[1]);
    ASSERT_EQ(rec->selHatchGroups().GetSize(), 2);
    rec->close();
}

// Keys of several objects and inserts, paths in any order and with repeated handles: each
// look-up, replacement and removal meets the first stored key (in key order) that matches,
// as a walk over every key would.
TEST_F(GlobalRecordTest, GroupingManagerFindsTheFirstMatchingKeyOfItsObjectAndInsert) {
    ZevaDbAreasGroupingManager manager;
    const KvDbObjectId r1 = add(new ZevaDbAreaRoom), r2 = add(new ZevaDbAreaRoom), ms = db->modelSpaceId(), none;
    auto path = [](std::initializer_list<unsigned> handles) {
        QzArray<KvDbHandle> out;
        for (unsigned h : handles) out.Add(KvDbHandle(h));
        return out;
    };
    // A square of the side: the outline stored tells which store it came from.
    auto square = [](int side) {
        KvArray<KvGePoint2d> points;
        for (auto p : {KvGePoint2d(0, 0), KvGePoint2d(side, 0), KvGePoint2d(side, side), KvGePoint2d(0, side)})
            points.append(p);
        return QelGeRing(points);
    };
    auto side = [](const QelGeRing& ring) {
        int s = 0;
        while (s < 50 && ring.pointLocation(KvGePoint2d(s + 0.5, 0.5)) == QelGeRing::kInside) ++s;
        return s;
    };
    struct Store {
        KvDbObjectId id, insert;
        QzArray<KvDbHandle> path;
        int side;
    };
    const std::vector<Store> stores = {
        {r1, ms, path({0x10, 0x20}), 1},    {r1, ms, path({0x30}), 2},       {r1, none, path({0x10, 0x20}), 3},
        {r2, ms, path({0x20, 0x10}), 4},    {r2, ms, path({}), 5},           {r1, ms, path({0xA, 0xA, 0xB}), 6},
        {r1, ms, path({0xA, 0xB, 0xB}), 7}, {r2, ms, path({0x10, 0x20}), 8},
    };
    for (const Store& st : stores) manager.setGrouping(st.id, st.insert, st.path, square(st.side));
    EXPECT_EQ(manager.groupingCount(), 6) << "the last two replace the outlines of keys they match";
    struct Look {
        KvDbObjectId id, insert;
        QzArray<KvDbHandle> path;
        int side; // 0: none
    };
    const std::vector<Look> looks = {
        {r1, ms, path({0x20, 0x10}), 1},
        {r1, ms, path({0x30}), 2},
        {r1, ms, path({}), 0},
        {r1, none, path({0x20, 0x10}), 3},
        {r2, none, path({0x10, 0x20}), 0},
        {r2, ms, path({0x10, 0x20}), 8},
        {r2, ms, path({}), 5},
        {r1, ms, path({0xB, 0xA, 0xB}), 7},
        {r1, ms, path({0x10}), 0},
    };
    for (size_t i = 0; i < looks.size(); ++i) {
        QelGeRing found;
        const bool has = manager.findGrouping(looks[i].id, looks[i].insert, looks[i].path, found);
        EXPECT_EQ(has, looks[i].side != 0) << "look-up " << i;
        if (has) {
            EXPECT_EQ(side(found), looks[i].side) << "look-up " << i;
        }
    }
    manager.removeGrouping(r1, ms, path({0x20, 0x10}));
    manager.removeGrouping(r2, none, path({})); // matches nothing
    EXPECT_EQ(manager.groupingCount(), 5);
    QelGeRing found;
    EXPECT_FALSE(manager.findGrouping(r1, ms, path({0x10, 0x20}), found));
    ASSERT_TRUE(manager.findGrouping(r1, none, path({0x10, 0x20}), found));
    EXPECT_EQ(side(found), 3);
}

TEST_F(GlobalRecordTest, GroupingManagerKeepsOneOutlinePerKeyAndIsNotFiled) {
    auto* manager = new ZevaDbAreasGroupingManager;
    KvDbObjectId room = add(new ZevaDbAreaRoom), insert = db->modelSpaceId();
    QzArray<KvDbHandle> path;
    path.Add(KvDbHandle(0x10));
    path.Add(KvDbHandle(0x20));
    KvArray<KvGePoint2d> square, big;
    for (auto p : {KvGePoint2d(0, 0), KvGePoint2d(10, 0), KvGePoint2d(10, 10), KvGePoint2d(0, 10)}) square.append(p);
    for (auto p : {KvGePoint2d(0, 0), KvGePoint2d(20, 0), KvGePoint2d(20, 20), KvGePoint2d(0, 20)}) big.append(p);
    manager->setGrouping(room, insert, path, QelGeRing(square));
    manager->setGrouping(room, insert, path, QelGeRing(big));
    EXPECT_EQ(manager->groupingCount(), 1);
    QzArray<KvDbHandle> reversed;
    reversed.Add(KvDbHandle(0x20));
    reversed.Add(KvDbHandle(0x10));
    QelGeRing found;
    ASSERT_TRUE(manager->findGrouping(room, insert, reversed, found)) << "paths match in any order";
    QzArray<KvDbObjectId> ids, inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    EXPECT_TRUE(manager->getGroupingsOf(KvGePoint2d(15, 15), ids, inserts, paths)) << "the second outline is kept";
    EXPECT_TRUE(manager->getGroupingsOf(KvGePoint2d(0, 0), ids, inserts, paths)) << "on a vertex counts";
    EXPECT_FALSE(manager->getGroupingsOf(KvGePoint2d(30, 5), ids, inserts, paths));
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"GROUPING_TEST", manager), Korv::eOk);
    manager->close();
    nod->close();
    saveAndReopen();
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(nod->getAt(L"GROUPING_TEST", obj, KvDb::kForWrite), Korv::eOk);
    nod->close();
    auto* back = ZevaDbAreasGroupingManager::cast(obj);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->groupingCount(), 0) << "the outlines are not filed";
    obj->close();

    JnDbAreaRoomData data;
    KvDbObjectId roomId = add(new ZevaDbAreaRoom);
    ASSERT_EQ(kvdbOpenObject(obj, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(data.connectToDummyStory(obj, L"OG"));
    EXPECT_EQ(ZevaDbAreaRoom::cast(obj)->level(), L"OG");
    EXPECT_TRUE(obj->isReadEnabled() && !obj->isWriteEnabled()) << "open for read again";
    obj->close();
    EXPECT_FALSE(data.connectToDummyStory(nullptr, L"OG"));
    // The planes module comes with this one: its service is taken away for the case without it.
    KvRxClass* planesVars = kvrxFindKvRxClass(L"ZevaDbVarsPlanes");
    ASSERT_NE(planesVars, nullptr);
    KvRxObject* planes = planesVars->delX(ZevaIfPlanes::desc());
    EXPECT_FALSE(data.applyStoryConnectionData(nullptr, KvDbObjectId())) << "no planes service";
    if (planes != nullptr) planesVars->addX(ZevaIfPlanes::desc(), planes);
}

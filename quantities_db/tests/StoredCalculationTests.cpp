// Stored calculations and their filed results: save and reopen (also for a
// wall in an attached reference), streams of older and newer releases, bad
// streams, copies, reference upkeep and the DXF rules.
#include <functional>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationStandIn.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbWall.h"

namespace {

// A record whose stream the test writes by hand; reading hands the stream to `read`.
class RawRecord : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(RawRecord);
    static std::function<void(KvDbDwgFiler*)> write;
    static std::function<Korv::ErrorStatus(KvDbDwgFiler*)> read;
    static Korv::ErrorStatus lastRead;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (write) write(f);
        return f->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {
        lastRead = read ? read(f) : Korv::eOk;
        return Korv::eOk;
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawRecord, KvDbObject, 0, 0, 0, nullptr, nullptr)
std::function<void(KvDbDwgFiler*)> RawRecord::write;
std::function<Korv::ErrorStatus(KvDbDwgFiler*)> RawRecord::read;
Korv::ErrorStatus RawRecord::lastRead = Korv::eOk;

struct CalcTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        RawRecord::rxInit();
        kvrxBuildClassHierarchy();
    }
    void TearDown() override {
        RawRecord::write = nullptr;
        RawRecord::read = nullptr;
        RawRecord::rxUninit();
        QntTest::TearDown();
    }
    void putInNod(const wchar_t* key, KvDbObject* obj) {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        (void)nod->remove(key);
        KvDbObjectId id;
        ASSERT_EQ(nod->setAt(key, obj, id), Korv::eOk);
        obj->close();
        nod->close();
    }
    KvDbObjectId fromNod(const wchar_t* key) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObjectId id;
        (void)nod->getAt(key, id);
        nod->close();
        return id;
    }
    // Writes the stream by hand, saves, reopens and reads it with `read`.
    Korv::ErrorStatus roundTrip(std::function<void(KvDbDwgFiler*)> write,
                                std::function<Korv::ErrorStatus(KvDbDwgFiler*)> read) {
        RawRecord::write = std::move(write);
        RawRecord::read = std::move(read);
        RawRecord::lastRead = Korv::eNotImplemented;
        putInNod(L"RAW", new RawRecord);
        saveAndReopen();
        return RawRecord::lastRead;
    }
};

// The stream of a ZevaQntObject of version 3.
void writeObjectPart(KvDbDwgFiler* f, unsigned id = 5) {
    f->writeInt16(3);
    f->writeInt32(1);
    f->writeUInt32(id);
    f->writeString(L"Wand");
    f->writeUInt32(40);
}

// The head of a calculation record: description, framework and class version,
// ids and output file.
void writeCalcHead(KvDbDwgFiler* f, short framework = 80, short version = 2) {
    f->writeString(L"");
    f->writeInt16(framework);
    if (framework >= 20 && framework <= 29) f->writeBool(true);
    f->writeInt16(version);
    f->writeHardPointerId(KvDbObjectId());
    f->writeHardPointerId(KvDbObjectId());
    f->writeString(L"out.csv");
}

ZevaQntSubArea subAreaOn(const KvDbObjectId& id, const KvDbObjectId& xref, const KvDbHandle& refHandle,
                         const KvDbHandle& handle) {
    ZevaQntSubArea s;
    s.setEntityId(id);
    s.setEntityXRefId(xref);
    s.setEntityXRefHandle(refHandle);
    s.setEntityHandle(handle);
    QzArray<double> values;
    values.Add(2.5);
    values.Add(7.25);
    s.setValues(values);
    s.setSurface(L"Innenseite");
    s.setType(3);
    s.setPly(1);
    return s;
}

TEST_F(CalcTest, BuildingPartCalculationSurvivesSaveAndReopen) {
    auto* wall1 = new QelDbWall;
    ASSERT_EQ(wall1->set({0, 0, 0}, {4000, 0, 0}, 240, 2750), Korv::eOk);
    auto* wall2 = new QelDbWall;
    ASSERT_EQ(wall2->set({4000, 0, 0}, {4000, 3000, 0}, 175, 2750), Korv::eOk);
    const KvDbObjectId w1 = add(wall1), w2 = add(wall2);

    auto* calc = new ZevaDbQntBpCalculation;
    calc->setOutputFile(L"walls.csv");
    QzArray<ZevaQntEntity> entities;
    for (KvDbObjectId w : {w1, w2}) {
        ZevaQntEntity e;
        e.setSingleMainId(static_cast<unsigned>(w.handle().value()));
        e.setIntQntId(7);
        e.setName(L"Wand");
        QzArray<ZevaQntSubArea> subs;
        subs.Add(subAreaOn(w, KvDbObjectId(), KvDbHandle(), w.handle()));
        e.setSubAreaArray(subs);
        entities.Add(e);
    }
    calc->setEntityArray(entities);
    KvArray<KvDbObjectId> parts;
    parts.append(w1);
    parts.append(w2);
    calc->setBpIdArray(parts);
    putInNod(L"CALC", calc);

    saveAndReopen();
    ZevaDbQntBpCalculation* back = nullptr;
    ASSERT_EQ(ZevaDbQntBpCalculation::open(back, fromNod(L"CALC"), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(CString(back->outputFile()), CString(L"walls.csv"));
    ASSERT_EQ(back->entityArray().GetSize(), 2);
    ASSERT_EQ(back->bpIdArray().length(), 2);
    EXPECT_EQ(back->bpIdArray()[0].handle(), w1.handle());
    const ZevaQntEntity& e = back->entityArray()[1];
    EXPECT_EQ(e.singleMainId(), static_cast<unsigned>(w2.handle().value()));
    EXPECT_EQ(e.intQntId(), 7u);
    ASSERT_EQ(e.subAreaArray().GetSize(), 1);
    const ZevaQntSubArea& s = e.subAreaArray()[0];
    EXPECT_EQ(s.entityId().handle(), w2.handle());
    EXPECT_EQ(s.values().GetSize(), 2);
    EXPECT_DOUBLE_EQ(s.values()[1], 7.25);
    EXPECT_EQ(CString(s.surface()), CString(L"Innenseite"));
    EXPECT_EQ(s.type(), 3);
    EXPECT_EQ(s.ply(), 1);
    EXPECT_EQ(s.reservedValue(), 1);
    EXPECT_EQ(s.vobAreaUC().GetSize(), 1);
    EXPECT_TRUE(back->selection());
    back->close();
}

TEST_F(CalcTest, AWallInAnAttachedReferenceIsWrittenNullAndResolvedAgain) {
    KvDbHandle wallHandle;
    {
        KvDbDatabase part(true, true);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set({0, 0, 0}, {4000, 0, 0}, 240, 2750), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, wall), Korv::eOk);
        wallHandle = id.handle();
        wall->close();
        ms->close();
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    const KvDbObjectId insert = add(new KvDbBlockReference({0, 0, 0}, block));
    ZevaDbApp::updateXRefsData();
    const KvDbObjectId wall = qnttest::attachedObject(wallHandle);
    ASSERT_FALSE(wall.isNull());

    auto* calc = new ZevaDbQntBpCalculation;
    KvArray<KvDbObjectId> ids, xrefIds;
    ids.append(wall);
    xrefIds.append(block);
    QzArray<KvDbHandle> handles, refHandles;
    handles.Add(wallHandle);
    refHandles.Add(insert.handle());
    calc->setBpIdArray(ids);
    calc->setBpXRefIdArray(xrefIds);
    calc->setBpHandles(handles);
    calc->setBpXRefHandles(refHandles);
    QzArray<QzArray<KvDbHandle>> paths;
    paths.Add(QzArray<KvDbHandle>());
    calc->setBpRefPathArray(paths);
    ZevaQntEntity e;
    QzArray<ZevaQntSubArea> subs;
    subs.Add(subAreaOn(wall, block, insert.handle(), wallHandle));
    e.setSubAreaArray(subs);
    QzArray<ZevaQntEntity> entities;
    entities.Add(e);
    calc->setEntityArray(entities);
    ZevaDictQntBpCalculation dict(db.get());
    KvDbObjectId calcId;
    ASSERT_EQ(dict.openDictionary(), Korv::eOk);
    ASSERT_EQ(dict.addNewRecord(L"Waende", calc, calcId), Korv::eOk);

    saveAndReopen();
    // The host resolves the attached drawing after the records are read; the
    // drawing's initialisation finds the wall again by the reference's block
    // and the wall's handle.
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    const KvDbObjectId wallAgain = qnttest::attachedObject(wallHandle);
    ASSERT_FALSE(wallAgain.isNull());
    ZevaDbQntBpCalculation* back = nullptr;
    ASSERT_EQ(ZevaDbQntBpCalculation::open(back, ZevaDictQntBpCalculation(db.get()).getAt(L"Waende"), KvDb::kForWrite),
              Korv::eOk);
    ASSERT_EQ(back->bpIdArray().length(), 1);
    EXPECT_EQ(back->bpIdArray()[0], wallAgain);
    EXPECT_EQ(back->entityArray()[0].subAreaArray()[0].entityId(), wallAgain);
    EXPECT_EQ(back->bpXRefHandles()[0], insert.handle());

    back->close();

    // Detached: the part goes from all five lists, the sub-area too.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(table->getAt(L"PART", block), Korv::eOk);
    table->close();
    ASSERT_EQ(kvdbDetachXref(db.get(), block), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    ASSERT_EQ(ZevaDbQntBpCalculation::open(back, ZevaDictQntBpCalculation(db.get()).getAt(L"Waende"), KvDb::kForWrite),
              Korv::eOk);
    back->updateXRefIds();
    EXPECT_EQ(back->bpIdArray().length(), 0);
    EXPECT_EQ(back->bpXRefIdArray().length(), 0);
    EXPECT_EQ(back->bpHandles().GetSize(), 0);
    EXPECT_EQ(back->bpXRefHandles().GetSize(), 0);
    EXPECT_EQ(back->bpRefPathArray().GetSize(), 0);
    EXPECT_EQ(back->entityArray()[0].subAreaArray().GetSize(), 0);
    back->close();
}

TEST_F(CalcTest, StreamsOfOlderReleases) {
    // A sub-area of version 3: one flag each instead of the lists.
    ZevaQntSubArea sub;
    EXPECT_EQ(roundTrip(
                  [](KvDbDwgFiler* f) {
                      writeObjectPart(f);
                      f->writeInt16(3);
                      f->writeBool(true);  // subtract
                      f->writeBool(true);  // area flag
                      f->writeBool(false); // volume flag
                      f->writeInt32(1);
                      f->writeDouble(4.5);
                      f->writeString(L"Boden");
                      f->writeUInt8(2);
                      f->writeSoftPointerId(KvDbObjectId());
                      f->writeDouble(1.25);
                      f->writeUInt16(1);
                      f->writeInt16(0); // ply
                  },
                  [&](KvDbDwgFiler* f) { return sub.dwgInFields(f); }),
              Korv::eOk);
    EXPECT_TRUE(sub.subtract());
    ASSERT_EQ(sub.vobArea().GetSize(), 1);
    EXPECT_TRUE(sub.vobArea()[0]);
    ASSERT_EQ(sub.flags().GetSize(), 1);
    EXPECT_FALSE(sub.flags()[0]);
    EXPECT_EQ(sub.vobAreaUC().GetSize(), 1);
    EXPECT_EQ(sub.refType(), -1);
    EXPECT_EQ(sub.distinctionValue(), -1);
    EXPECT_DOUBLE_EQ(sub.volume(), 1.25);
    EXPECT_EQ(sub.singleMainId(), 5u);

    // A sub-entity of version 2: its room object type is its entity type.
    ZevaQntSubEntity entity;
    EXPECT_EQ(roundTrip(
                  [](KvDbDwgFiler* f) {
                      writeObjectPart(f);
                      f->writeInt16(1); // entity
                      f->writeInt32(0);
                      f->writeInt16(2);
                      f->writeSoftOwnershipId(KvDbObjectId());
                      f->writeString(L"Wand");
                      f->writeUInt16(1);
                      f->writeBool(false);
                      f->writeUInt16(5); // entity type
                  },
                  [&](KvDbDwgFiler* f) { return entity.dwgInFields(f); }),
              Korv::eOk);
    EXPECT_EQ(entity.entityType(), QzQntEntityType::kFloorSlab);
    EXPECT_EQ(entity.roomObjType(), zeva::kRoomFurnishing);
    EXPECT_EQ(entity.descriptionState(), 0);
    EXPECT_EQ(entity.refType(), -1);

    // A calculation with framework version 24 carries one bool more.
    ZevaDbQntRoomCalculation room;
    EXPECT_EQ(roundTrip(
                  [](KvDbDwgFiler* f) {
                      writeCalcHead(f, 24, 2);
                      f->writeInt16(80);
                      f->writeInt16(2); // no all-rooms flag yet
                      f->writeInt32(0);
                      f->writeInt32(0);
                  },
                  [&](KvDbDwgFiler* f) { return room.dwgInFields(f); }),
              Korv::eOk);
    EXPECT_EQ(room.qelVersion(), 80) << "the last level's framework version";
}

TEST_F(CalcTest, NewerAndDamagedStreamsAreRefused) {
    struct Case {
        const char* name;
        std::function<void(KvDbDwgFiler*)> write;
        bool room;
        Korv::ErrorStatus expected;
    };
    auto bp = [](short framework, short version, std::function<void(KvDbDwgFiler*)> rest) {
        return [=](KvDbDwgFiler* f) {
            writeCalcHead(f);
            f->writeInt16(framework);
            f->writeInt16(version);
            if (rest) rest(f);
        };
    };
    const Case cases[] = {
        {"building-part class version 5", bp(80, 5, nullptr), false, Korv::eNewerVersion},
        {"framework version 81", bp(81, 4, nullptr), false, Korv::eNewerVersion},
        {"room class version 4", bp(80, 4, nullptr), true, Korv::eNewerVersion},
        {"calculation version 3", [](KvDbDwgFiler* f) { writeCalcHead(f, 80, 3); }, false, Korv::eNewerVersion},
        {"ends before the manual flag",
         bp(80, 4,
            [](KvDbDwgFiler* f) {
                for (int i = 0; i < 5; ++i) f->writeInt32(0);
                f->writeUInt32(0);
            }),
         false, Korv::eEndOfFile},
        {"entity count past the data", bp(80, 4, [](KvDbDwgFiler* f) { f->writeInt32(1); }), false, Korv::eFileCorrupt},
        {"count past the data", bp(80, 4, [](KvDbDwgFiler* f) { f->writeInt32(100000); }), false, Korv::eFileCorrupt},
        {"negative count", bp(80, 4, [](KvDbDwgFiler* f) { f->writeInt32(-1); }), false, Korv::eFileCorrupt},
        {"filed object of a newer release",
         bp(80, 4,
            [](KvDbDwgFiler* f) {
                f->writeInt32(1);
                f->writeInt16(4);
                for (int i = 0; i < 4; ++i) f->writeDouble(0);
            }),
         false, Korv::eNewerVersion},
    };
    for (const Case& c : cases) {
        ZevaDbQntBpCalculation bpCalc;
        QzArray<ZevaQntEntity> kept;
        kept.SetSize(1);
        bpCalc.setEntityArray(kept);
        ZevaDbQntRoomCalculation roomCalc;
        roomCalc.setAllRoomsSelected(false);
        const Korv::ErrorStatus es = roundTrip(
            c.write, [&](KvDbDwgFiler* f) { return c.room ? roomCalc.dwgInFields(f) : bpCalc.dwgInFields(f); });
        EXPECT_EQ(es, c.expected) << c.name;
        EXPECT_EQ(bpCalc.entityArray().GetSize(), 1) << c.name << ": the results read before stay";
        EXPECT_FALSE(roomCalc.allRoomsSelected()) << c.name << ": nothing is taken over";
    }
}

TEST_F(CalcTest, CopiesAndTheManualList) {
    ZevaDbQntRoomCalculation room;
    room.setOutputFile(L"rooms.csv");
    room.setRangeId(KvDbObjectId(reinterpret_cast<KvDbStub*>(0x20)));
    ZevaQntRoom r;
    r.setReduction(0.5);
    r.setName(L"Küche");
    QzArray<ZevaQntRoom> rooms;
    rooms.Add(r);
    room.setRoomsArray(rooms);
    QzArray<ZevaQntRoomSelection> choices;
    choices.Add(ZevaQntRoomSelection());
    choices[0].setSelected(true);
    room.setSelectionArray(choices);
    room.setAllRoomsSelected(false);

    ZevaDbQntRoomCalculation copy;
    ASSERT_EQ(copy.copyFrom(&room), Korv::eOk);
    EXPECT_EQ(CString(copy.outputFile()), CString(L"rooms.csv"));
    EXPECT_EQ(copy.rangeId(), room.rangeId());
    ASSERT_EQ(copy.roomsArray().GetSize(), 1);
    EXPECT_DOUBLE_EQ(copy.roomsArray()[0].reduction(), 0.5);
    EXPECT_EQ(copy.selectionArray().GetSize(), 1);
    EXPECT_FALSE(copy.allRoomsSelected());

    ZevaDbQntBpCalculation bp;
    EXPECT_EQ(bp.copyFrom(&room), Korv::eWrongClass);
    EXPECT_EQ(copy.copyFrom(&bp), Korv::eWrongClass);

    // A manual list replaces the selection record.
    bp.setSelectionId(KvDbObjectId(reinterpret_cast<KvDbStub*>(0x30)));
    bp.setBpIdArray(KvArray<KvDbObjectId>());
    EXPECT_TRUE(bp.selectionId().isNull());
    bp.setSelectionId(KvDbObjectId(reinterpret_cast<KvDbStub*>(0x30)));
    bp.setSelection(false);
    EXPECT_TRUE(bp.selectionId().isNull());
    ASSERT_EQ(bp.setToStandard(db.get()), Korv::eOk);
    EXPECT_FALSE(bp.selectionId().isNull()) << "the standard selection";
    EXPECT_FALSE(bp.rangeId().isNull()) << "the standard range";
    EXPECT_TRUE(bp.selection());

    room.markAreaChangingFlag(false, false);
    EXPECT_FALSE(room.roomsArray()[0].wallAreaChanged());
    room.markAreaChangingFlag(true, false);
    EXPECT_TRUE(room.roomsArray()[0].wallAreaChanged());
    EXPECT_FALSE(room.roomsArray()[0].slabAreaChanged());

    ZevaQntObject object;
    EXPECT_EQ(object.singleMainId(), 0u);
    QzArray<unsigned int> two;
    two.Add(3);
    two.Add(4);
    object.setMainIds(two);
    EXPECT_EQ(object.singleMainId(), 0u);
}

TEST_F(CalcTest, RemovalByReferenceHandleAndPathInAnyOrder) {
    ZevaDbQntRoomCalculation calc;
    const KvDbHandle ref(0x51), a(0x61), b(0x62);
    QzArray<ZevaQntRoom> rooms;
    for (int i = 0; i < 3; ++i) {
        ZevaQntRoom r;
        r.setRoomXRefHandle(ref);
        QzArray<KvDbHandle> path;
        path.Add(a);
        if (i > 0) path.Add(b);
        r.setRoomXRefPath(path);
        rooms.Add(r);
    }
    calc.setRoomsArray(rooms);
    QzArray<KvDbHandle> reversed;
    reversed.Add(b);
    reversed.Add(a);
    calc.deleteRefToErasedXRefReference(ref, reversed);
    ASSERT_EQ(calc.roomsArray().GetSize(), 1) << "the path of another length stays";
    EXPECT_EQ(calc.roomsArray()[0].roomXRefPath().GetSize(), 1);
}

TEST_F(CalcTest, DxfCarriesTheRecordWithItsFiledData) {
    ZevaDbQntBpCalculation calc;
    KvDbDxfFiler file(db.get());
    EXPECT_EQ(calc.dxfOutFields(&file), Korv::eNotApplicable) << "kept by the host with its filed data";
    KvDbDxfFiler copy(db.get());
    copy.setFilerType(KvDb::kCopyFiler);
    EXPECT_EQ(calc.dxfOutFields(&copy), Korv::eOk);
    std::wstring marker;
    EXPECT_TRUE(copy.find(100, marker));
    EXPECT_EQ(marker, L"QelDbDictRecord");

    KvDbDxfFiler fresh(db.get());
    fresh.mutableItems() = copy.mutableItems();
    EXPECT_EQ(calc.dxfInFields(&fresh), Korv::eWrongDatabase);
    EXPECT_FALSE(fresh.errorMessage().empty());

    // The filed objects: marker and version, refused when newer, other groups pushed back.
    ZevaQntSubEntity entity;
    KvDbDxfFiler out(db.get());
    ASSERT_EQ(entity.dxfOutFields(&out), Korv::eOk);
    KvDbDxfFiler in(db.get());
    in.mutableItems() = out.mutableItems();
    EXPECT_EQ(entity.dxfInFields(&in), Korv::eOk);
    EXPECT_EQ(in.readPosition(), in.items().size());
    KvDbDxfFiler newer(db.get());
    newer.mutableItems() = {{100, L"ZevaQntObject"}, {170, L"4"}};
    EXPECT_EQ(ZevaQntObject().dxfInFields(&newer), Korv::eNewerVersion);
    KvDbDxfFiler bag(db.get());
    bag.setFilerType(KvDb::kBagFiler);
    ASSERT_EQ(ZevaQntRoomSelection().dxfOutFields(&bag), Korv::eOk);
    EXPECT_EQ(bag.items().size(), 1u) << "a bag filer gets no version";
}

TEST_F(CalcTest, TheServiceComesFromTheInstalledFactory) {
    struct Double : JnDbQntCalculationStandIn {
        int workPositionCalls = 0;
        void calculateWorkPositionValues(int, QzQuantitiesData*) override { ++workPositionCalls; }
        Korv::ErrorStatus markAreaChangingFlag(const KvDbObjectId&, bool, bool) override { return Korv::eOk; }
        Korv::ErrorStatus getAllRoomsSelected(const KvDbObjectId&, bool&) override { return Korv::eOk; }
        Korv::ErrorStatus reservedOperation1() override { return Korv::eNotImplemented; }
        Korv::ErrorStatus reservedOperation2() override { return Korv::eNotImplemented; }
        Korv::ErrorStatus reservedOperation3() override { return Korv::eNotImplemented; }
    };
    Double* made = nullptr;
    JnDbQntCalculationManager::setFactory([&made] {
        auto d = std::make_unique<Double>();
        made = d.get();
        return d;
    });
    JnDbQntCalculationManager& service = JnDbQntCalculationManager::instance();
    EXPECT_EQ(&service, made);
    EXPECT_EQ(&JnDbQntCalculationManager::instance(), made) << "made once";
    service.calculateWorkPositionValues(1, nullptr);
    EXPECT_EQ(made->workPositionCalls, 1);
    JnDbQntCalculationManager::setFactory(nullptr);
    EXPECT_EQ(JnDbQntCalculationManager::instance().reservedOperation2(), Korv::eNotImplemented);
}

TEST_F(CalcTest, RoomCalculationSurvivesSaveAndReopenAndDropsErasedRooms) {
    const KvDbObjectId kept = add(new KvDbLine({0, 0, 0}, {1, 0, 0}));
    const KvDbObjectId erased = add(new KvDbLine({0, 1, 0}, {1, 1, 0}));
    auto* calc = new ZevaDbQntRoomCalculation;
    QzArray<ZevaQntRoom> rooms;
    for (KvDbObjectId id : {kept, erased}) {
        ZevaQntRoom room;
        room.setRoomId(id);
        room.setRoomHandle(id.handle());
        room.setReduction(0.25);
        room.setSlabAreaChanged(true);
        ZevaQntSubEntity part;
        part.entityId(id);
        part.surface(L"Boden");
        part.setEntityType(QzQntEntityType::kSlab);
        part.setRoomObjType(zeva::kRoomCeilingSide);
        part.setDescriptionState(8);
        part.setRefType(2);
        QzArray<ZevaQntSubEntity> parts;
        parts.Add(part);
        room.setSubEntityArray(parts);
        rooms.Add(room);
    }
    calc->setRoomsArray(rooms);
    QzArray<ZevaQntRoomSelection> choices;
    choices.SetSize(1);
    choices[0].setEntityId(kept);
    choices[0].setSelected(true);
    calc->setSelectionArray(choices);
    calc->setAllRoomsSelected(false);
    putInNod(L"ROOMS", calc);

    saveAndReopen();
    ZevaDbQntRoomCalculation* back = nullptr;
    ASSERT_EQ(ZevaDbQntRoomCalculation::open(back, fromNod(L"ROOMS"), KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(back->roomsArray().GetSize(), 2);
    const ZevaQntRoom& room = back->roomsArray()[0];
    EXPECT_DOUBLE_EQ(room.reduction(), 0.25);
    EXPECT_TRUE(room.slabAreaChanged());
    EXPECT_FALSE(room.wallAreaChanged());
    ASSERT_EQ(room.subEntityArray().GetSize(), 1);
    const ZevaQntSubEntity& part = room.subEntityArray()[0];
    EXPECT_EQ(CString(part.surface()), CString(L"Boden"));
    EXPECT_EQ(part.roomObjType(), zeva::kRoomCeilingSide);
    EXPECT_EQ(part.descriptionState(), 8);
    EXPECT_EQ(part.refType(), 2);
    EXPECT_EQ(part.entityId().handle(), kept.handle());
    EXPECT_TRUE(back->selectionArray()[0].selected());
    EXPECT_FALSE(back->allRoomsSelected());
    const KvDbObjectId erasedAgain = back->roomsArray()[1].roomId();
    back->close();

    KvDbObject* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, erasedAgain, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(line->erase(), Korv::eOk);
    line->close();
    ASSERT_EQ(ZevaDbQntRoomCalculation::open(back, fromNod(L"ROOMS"), KvDb::kForWrite), Korv::eOk);
    back->updateXRefIds();
    EXPECT_EQ(back->roomsArray().GetSize(), 1) << "the erased room of the drawing goes";
    EXPECT_EQ(back->selectionArray().GetSize(), 1);
    back->close();
}

TEST_F(CalcTest, OlderRoomsNamedTheBlockReferenceOfTheirReference) {
    // A block with an insert, and a second insert that is erased.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* record = new KvDbBlockTableRecord;
    ASSERT_EQ(record->setName(L"TEIL"), Korv::eOk);
    KvDbObjectId block;
    ASSERT_EQ(table->add(block, record), Korv::eOk);
    record->close();
    table->close();
    const KvDbObjectId live = add(new KvDbBlockReference({0, 0, 0}, block));
    const KvDbObjectId gone = add(new KvDbBlockReference({5, 0, 0}, block));
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();

    const KvDbHandle liveHandle = live.handle();
    for (bool erased : {true, false}) {
        // Each round trip reopens the drawing: the live insert is looked up again.
        KvDbObjectId insert = gone;
        if (!erased) {
            ASSERT_EQ(db->getKvDbObjectId(insert, false, liveHandle), Korv::eOk);
        }
        ZevaQntRoom room;
        ASSERT_EQ(roundTrip(
                      [insert](KvDbDwgFiler* f) {
                          writeObjectPart(f);
                          f->writeInt16(3);
                          f->writeDouble(0.5);
                          f->writeSoftPointerId(KvDbObjectId());
                          f->writeSoftPointerId(insert);
                          f->writeKvDbHandle(KvDbHandle(0x77));
                          f->writeInt32(0);
                          f->writeBool(true);
                          f->writeBool(false);
                      },
                      [&](KvDbDwgFiler* f) { return room.dwgInFields(f); }),
                  Korv::eOk);
        EXPECT_EQ(room.roomHandle(), KvDbHandle(0x77));
        EXPECT_TRUE(room.wallAreaChanged());
        EXPECT_TRUE(room.roomXRefPath().GetSize() == 0);
        if (!erased) {
            EXPECT_FALSE(room.roomXRefId().isNull()) << "the insert's block";
            EXPECT_EQ(room.roomXRefHandle(), liveHandle);
        } else {
            EXPECT_TRUE(room.roomXRefId().isNull()) << "an erased insert leaves no reference";
            EXPECT_TRUE(room.roomXRefHandle().isNull());
            EXPECT_TRUE(room.roomId().isNull());
        }
    }
}

TEST_F(CalcTest, ADxfFileKeepsTheStoredCalculation) {
    auto* calc = new ZevaDbQntBpCalculation;
    calc->setOutputFile(L"dxf.csv");
    QzArray<ZevaQntEntity> entities;
    entities.SetSize(3);
    calc->setEntityArray(entities);
    putInNod(L"CALC", calc);
    ASSERT_EQ(db->dxfOut(file("calc.dxf").c_str()), Korv::eOk);
    std::unique_ptr<KvDbDatabase> reread(new KvDbDatabase(false, true));
    ASSERT_EQ(reread->dxfIn(file("calc.dxf").c_str()), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(reread.get());
    db = std::move(reread);
    ZevaDbQntBpCalculation* back = nullptr;
    ASSERT_EQ(ZevaDbQntBpCalculation::open(back, fromNod(L"CALC"), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(CString(back->outputFile()), CString(L"dxf.csv"));
    EXPECT_EQ(back->entityArray().GetSize(), 3);
    back->close();
}

} // namespace

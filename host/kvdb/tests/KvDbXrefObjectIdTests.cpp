// Identifiers of objects in attached drawings, the resolve events and the
// count check of filers.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "kvdb/KvDbXrecord.h"

namespace {
KvDbObjectId addLine(KvDbDatabase* db) { return addEntity(db, new KvDbLine({0, 0, 0}, {1, 0, 0})); }
} // namespace

TEST(KvDbXrefObjectIdTest, ResolvesHandleInAttachedDrawingAndNotifies) {
    testkit::TempDir dir("kvxid");
    KvDbHandle lineHandle;
    {
        KvDbDatabase part(true, true);
        lineHandle = addLine(&part).handle();
        ASSERT_EQ(part.saveAs(dir.file("part.kvd").c_str()), Korv::eOk);
    }
    KvDbDatabase host(true, true);
    int events = 0;
    int key = kvdbAddXrefResolveHandler([&](KvDbDatabase* db) { events += db == &host ? 1 : 100; });
    KvDbObjectId blk;
    ASSERT_EQ(kvdbAttachXref(&host, dir.file("part.kvd").c_str(), L"PART", blk), Korv::eOk);

    KvDbXrefObjectId xid;
    KvDbObjectId id;
    EXPECT_EQ(xid.resolveObjectId(id), Korv::eNullId);
    EXPECT_EQ(xid.setXrefId(blk, KvDbHandle()), Korv::eNullId);
    EXPECT_EQ(xid.setXrefId(host.modelSpaceId(), lineHandle), Korv::eNotApplicable) << "not a reference";
    ASSERT_EQ(xid.setXrefId(blk, lineHandle), Korv::eOk);
    ASSERT_EQ(xid.resolveObjectId(id), Korv::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_NE(id.database(), &host);
    EXPECT_EQ(id.handle(), lineHandle);

    KvDbXrefObjectId unknown;
    ASSERT_EQ(unknown.setXrefId(blk, KvDbHandle(0xFFFFF)), Korv::eOk);
    EXPECT_EQ(unknown.resolveObjectId(id), Korv::eNotFound);
    EXPECT_TRUE(id.isNull());

    const int before = events;
    KvDbObjectIdArray ids;
    ids.append(blk);
    ASSERT_EQ(kvdbUnloadXrefs(&host, ids), Korv::eOk);
    EXPECT_EQ(events, before + 1);
    EXPECT_EQ(xid.resolveObjectId(id), Korv::eNotApplicable) << "unloaded";
    ASSERT_EQ(kvdbReloadXrefs(&host, ids), Korv::eOk);
    EXPECT_EQ(xid.resolveObjectId(id), Korv::eOk);
    kvdbRemoveXrefResolveHandler(key);
    ASSERT_EQ(kvdbDetachXref(&host, blk), Korv::eOk);
    EXPECT_EQ(events, before + 2) << "no events after removal";
}

// A record whose count claims more elements than its data holds is refused
// before anything is allocated for them.
class CountRecord : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(CountRecord);
    static uint16_t claimed;
    static Korv::ErrorStatus lastStatus;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeUInt16(claimed);
        f->writeDouble(1.0);
        f->writeDouble(2.0);
        return f->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {
        if (Korv::ErrorStatus es = KvDbObject::dwgInFields(f); es != Korv::eOk) return es;
        uint16_t n = 0;
        f->readUInt16(&n);
        lastStatus = kvdbCheckCount(f, n, 9);
        for (uint16_t i = 0; lastStatus == Korv::eOk && i < n; ++i) {
            double d = 0;
            f->readDouble(&d);
        }
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(CountRecord, KvDbObject, 0, 0, 0, nullptr, nullptr)
uint16_t CountRecord::claimed = 0;
Korv::ErrorStatus CountRecord::lastStatus = Korv::eOk;

TEST(KvDbFilerCheckTest, CountsRunningPastTheDataAreRefused) {
    EXPECT_EQ(kvdbCheckCount(nullptr, 1, 1), Korv::eNullPointer);
    CountRecord::rxInit();
    kvrxBuildClassHierarchy();
    testkit::TempDir dir("kvcount");
    for (uint16_t claimed : {uint16_t(2), uint16_t(3), uint16_t(65535)}) {
        CountRecord::claimed = claimed;
        {
            KvDbDatabase db(true, true);
            KvDbDictionary* nod = nullptr;
            ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
            auto* rec = new CountRecord;
            ASSERT_EQ(nod->setAt(L"COUNT", rec), Korv::eOk);
            rec->close();
            nod->close();
            ASSERT_EQ(db.saveAs(dir.file("count.kvd").c_str()), Korv::eOk);
        }
        CountRecord::lastStatus = Korv::eNotImplemented;
        KvDbDatabase back(false, true);
        ASSERT_EQ(back.readDwgFile(dir.file("count.kvd").c_str()), Korv::eOk);
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(back.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        if (nod->getAt(L"COUNT", obj, KvDb::kForRead) == Korv::eOk) obj->close();
        nod->close();
        EXPECT_EQ(CountRecord::lastStatus, claimed == 2 ? Korv::eOk : Korv::eFileCorrupt) << claimed;
    }
    CountRecord::rxUninit();
}

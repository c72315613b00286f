// The sequential xrecord filer.
#include "StorageTestUtil.h"
#include "ZevaBaseDb/QelVoDRecordFiller.h"

namespace {
struct FillerTest : StorageTest {
    KvDbObjectId target;
    void SetUp() override {
        StorageTest::SetUp();
        target = db->modelSpaceId();
    }
    Korv::ErrorStatus store(QelVoDRecordFiller& f) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, target, KvDb::kForWrite), Korv::eOk);
        Korv::ErrorStatus es = f.writeDataToObj(o);
        o->close();
        return es;
    }
    Korv::ErrorStatus load(QelVoDRecordFiller& f) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, target, KvDb::kForRead), Korv::eOk);
        Korv::ErrorStatus es = f.readDataFromObj(o);
        o->close();
        return es;
    }
};

TEST_F(FillerTest, VersionItemThenValues) {
    QelVoDRecordFiller w(L"GERMAN_ROOF_REP_DATA_EX", true, 1);
    EXPECT_EQ(w.writeBool(true), Korv::eOk);
    ASSERT_EQ(store(w), Korv::eOk);
    QelVoDRecordFiller r(L"GERMAN_ROOF_REP_DATA_EX", false, 0);
    ASSERT_EQ(load(r), Korv::eOk);
    EXPECT_EQ(r.version(), 1);
    bool b = false;
    EXPECT_EQ(r.readBool(b), Korv::eOk);
    EXPECT_TRUE(b);
    EXPECT_EQ(r.readBool(b), Korv::eNothingThere) << "past the last value";
    EXPECT_EQ(r.filerStatus(), Korv::eOk);
    saveAndReopen();
    target = db->modelSpaceId();
    QelVoDRecordFiller again(L"GERMAN_ROOF_REP_DATA_EX", false, 0);
    ASSERT_EQ(load(again), Korv::eOk);
    EXPECT_EQ(again.readBool(b), Korv::eOk);
}

TEST_F(FillerTest, EveryTypeAndPointers) {
    auto writeEveryType = [&](QelVoDRecordFiller& w) {
        w.writeDouble(2.5);
        w.writeInt16(-4);
        w.writeInt32(123456);
        w.writeString(L"Text");
        w.writeHardPointerId(db->paperSpaceId());
        w.writeSoftPointerId(KvDbObjectId());
    };
    QelVoDRecordFiller w(L"DATA", true, 3);
    writeEveryType(w);
    ASSERT_EQ(store(w), Korv::eOk);
    QelVoDRecordFiller second(L"DATA", true, 4);
    ASSERT_EQ(store(second), Korv::eOk) << "storing again replaces the items";
    KvDbObject* o = nullptr;
    EXPECT_EQ(kvdbOpenObject(o, target, KvDb::kForRead), Korv::eOk);
    KvDbDictionary* x = nullptr;
    EXPECT_EQ(kvdbOpenObject(x, o->extensionDictionary(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(x->numEntries(), 1u);
    x->close();
    o->close();
    QelVoDRecordFiller w2(L"DATA", true, 3);
    writeEveryType(w2);
    store(w2);

    QelVoDRecordFiller r(L"DATA", false, 0);
    ASSERT_EQ(load(r), Korv::eOk);
    double d;
    short s;
    int i;
    CString t;
    KvDbObjectId hard, soft = db->modelSpaceId();
    r.readDouble(d);
    r.readInt16(s);
    r.readInt32(i);
    r.readString(t);
    r.readHardPointerId(hard);
    r.readSoftPointerId(soft);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, -4);
    EXPECT_EQ(i, 123456);
    EXPECT_EQ(CString(L"Text"), t);
    EXPECT_EQ(hard, db->paperSpaceId());
    EXPECT_TRUE(soft.isNull()) << "a null pointer is stored as the flag false alone";
    EXPECT_EQ(r.filerStatus(), Korv::eOk);
}

// The first failure stays, also across a pointer read that works.
TEST_F(FillerTest, StickyStatusKeepsTheFirstFailure) {
    QelVoDRecordFiller w(L"S", true, 1);
    w.writeDouble(1.0);
    w.writeHardPointerId(db->paperSpaceId());
    store(w);
    QelVoDRecordFiller r(L"S", false, 0);
    ASSERT_EQ(load(r), Korv::eOk);
    bool b = true;
    EXPECT_EQ(r.readBool(b), Korv::eWrongItemType);
    EXPECT_FALSE(b) << "the output is reset first";
    EXPECT_EQ(r.filerStatus(), Korv::eWrongItemType);
    double d;
    r.readDouble(d);
    KvDbObjectId id;
    r.readHardPointerId(id);
    EXPECT_EQ(id, db->paperSpaceId());
    EXPECT_EQ(r.filerStatus(), Korv::eWrongItemType);
    EXPECT_EQ(load(r), Korv::eWrongItemType) << "loading refuses while a failure is kept";
}

TEST_F(FillerTest, BadUse) {
    QelVoDRecordFiller empty(L"", true, 1);
    EXPECT_EQ(empty.filerStatus(), Korv::eDataMissing);
    EXPECT_EQ(store(empty), Korv::eDataMissing);
    QelVoDRecordFiller reader(L"R", false, 0);
    EXPECT_EQ(reader.writeBool(true), Korv::eNothingThere);
    EXPECT_EQ(store(reader), Korv::eNothingThere) << "a filer for reading stores nothing";
    QelVoDRecordFiller w(L"X", true, 1);
    EXPECT_EQ(w.writeDataToObj(nullptr), Korv::eDataMissing);
    QelVoDRecordFiller missing(L"NOPE", false, 0);
    w.writeBool(true);
    QelVoDRecordFiller make(L"OTHER", true, 1);
    store(make);
    EXPECT_EQ(load(missing), Korv::eKeyAbsent) << "the status of the failed look-up";
}

} // namespace

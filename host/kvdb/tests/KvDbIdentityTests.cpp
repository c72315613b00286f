// Identity: handles, identifiers, their 64-bit values, entity names and the handle index.
#include <map>
#include <memory>

#include "../src/KvDbImp.h" // the handle index, tested on its own at the end
#include "KvDbTestUtil.h"
#include "kvdb/KvDbXrecord.h"

TEST(KvDbHandle, PrintsUpperCaseHexAndParsesBack) {
    struct Case {
        uint64_t value;
        const wchar_t* text;
    } cases[] = {{0, L"0"}, {0x2A3, L"2A3"}, {0xFFFFFFFFFFFFFFFFull, L"FFFFFFFFFFFFFFFF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(KvDbHandle(c.value).ascii(), c.text);
        EXPECT_EQ(KvDbHandle(c.text).value(), c.value);
    }
    EXPECT_TRUE(KvDbHandle(L"12G").isNull()) << "invalid text gives the null handle";
    wchar_t small[3];
    EXPECT_FALSE(KvDbHandle(0x2A3).getIntoAsciiBuffer(small, 3));
}

TEST(KvDbObjectId, OrdersByCreationNotAddress) {
    KvDbDatabase db;
    std::vector<KvDbObjectId> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(addToNod(&db, (L"K" + std::to_wstring(i)).c_str(), new KvDbXrecord()));
    for (size_t i = 1; i < ids.size(); ++i) {
        EXPECT_LT(ids[i - 1], ids[i]);
        EXPECT_GT(ids[i], ids[i - 1]);
        EXPECT_LT(ids[i - 1].handle(), ids[i].handle());
    }
    std::map<KvDbObjectId, int> m;
    for (size_t i = 0; i < ids.size(); ++i) m[ids[ids.size() - 1 - i]] = static_cast<int>(i);
    EXPECT_EQ(m.begin()->first, ids.front());
}

TEST(KvDbObjectId, SixtyFourBitValueAndEntityNameRoundTrip) {
    KvDbDatabase db;
    KvDbObjectId id = addToNod(&db, L"X", new KvDbXrecord());
    EXPECT_EQ(KvDbObjectId::fromOldId(id.asOldId()), id);
    EXPECT_TRUE(KvDbObjectId::fromOldId(0).isNull());
    EXPECT_TRUE(KvDbObjectId::fromOldId(int64_t(1) << 60).isNull());

    ads_name name;
    ASSERT_EQ(kvdbGetAdsName(name, id), Korv::eOk);
    KvDbObjectId back;
    ASSERT_EQ(kvdbGetObjectId(back, name), Korv::eOk);
    EXPECT_EQ(back, id);

    EXPECT_EQ(kvdbGetAdsName(name, KvDbObjectId()), Korv::eNullId);
    ads_name bogus = {12345, 1};
    EXPECT_NE(kvdbGetObjectId(back, bogus), Korv::eOk);
}

TEST(KvDbObjectId, StaysComparableAfterItsDatabaseIsGone) {
    KvDbObjectId id;
    int64_t value;
    {
        KvDbDatabase db;
        id = addToNod(&db, L"X", new KvDbXrecord());
        value = id.asOldId();
        EXPECT_TRUE(id.isValid());
        EXPECT_EQ(id.database(), &db);
    }
    EXPECT_FALSE(id.isValid());
    EXPECT_EQ(id.database(), nullptr);
    EXPECT_EQ(id.asOldId(), value);
    KvDbObject* obj = nullptr;
    EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eNotInDatabase);
    EXPECT_EQ(obj, nullptr);
}

// An object of a drawing read from a file into a side database: once that
// database is deleted its identifier still compares and keeps its handle, and
// opening it answers "no object".
TEST(KvDbObjectId, AnObjectOfADeletedSideDatabaseAnswersNoObject) {
    TempDir dir;
    KvDbHandle handle;
    {
        KvDbDatabase db;
        handle = addToNod(&db, L"X", new KvDbXrecord()).handle();
        ASSERT_EQ(db.saveAs(dir.file("side.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId id, same;
    {
        auto side = std::make_unique<KvDbDatabase>(false, true);
        ASSERT_EQ(side->readDwgFile(dir.file("side.dwg").c_str()), Korv::eOk);
        ASSERT_EQ(side->getKvDbObjectId(id, false, handle), Korv::eOk);
        same = id;
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
        obj->close();
    }
    EXPECT_FALSE(id.isValid());
    EXPECT_FALSE(id.isNull()) << "the stub stays: not a null identifier";
    EXPECT_EQ(id, same);
    EXPECT_EQ(id.handle(), handle);
    EXPECT_EQ(id.database(), nullptr);
    KvDbObject* obj = nullptr;
    EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eNotInDatabase);
    EXPECT_EQ(obj, nullptr);
    // A new database reading the same file gives its objects identifiers of their own.
    KvDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(dir.file("side.dwg").c_str()), Korv::eOk);
    KvDbObjectId fresh;
    ASSERT_EQ(again.getKvDbObjectId(fresh, false, handle), Korv::eOk);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eNotInDatabase);
}

TEST(KvDbObjectId, HandlesOfNewObjectsStayAboveTheSeed) {
    KvDbDatabase db;
    KvDbHandle seed = db.handseed();
    KvDbObjectId far;
    ASSERT_EQ(db.getKvDbObjectId(far, true, KvDbHandle(seed.value() + 100)), Korv::eOk);
    KvDbObjectId id = addToNod(&db, L"X", new KvDbXrecord());
    EXPECT_GT(id.handle().value(), seed.value() + 100);
    KvDbObjectId again;
    EXPECT_EQ(db.getKvDbObjectId(again, false, id.handle()), Korv::eOk);
    EXPECT_EQ(again, id);
    EXPECT_EQ(db.getKvDbObjectId(again, false, KvDbHandle(seed.value() + 50)), Korv::eKeyAbsent);
}

TEST(KvDbObjectId, HandlesAskedForBelowTheSeedComeInInAnyOrder) {
    // A file's records may name handles it lacks: their stubs come in between
    // the handles in use, in whatever order they are met.
    KvDbDatabase db;
    const uint64_t seed = db.handseed().value();
    KvDbObjectId far;
    ASSERT_EQ(db.getKvDbObjectId(far, true, KvDbHandle(seed + 100)), Korv::eOk);
    std::map<uint64_t, KvDbObjectId> asked;
    for (uint64_t h : {seed + 50, seed + 10, seed + 99, seed, seed + 51, seed + 10, seed + 100}) {
        SCOPED_TRACE(h - seed);
        KvDbObjectId id;
        ASSERT_EQ(db.getKvDbObjectId(id, true, KvDbHandle(h)), Korv::eOk);
        EXPECT_EQ(id.handle().value(), h);
        EXPECT_EQ(asked.emplace(h, id).first->second, id) << "a handle asked for again gives the same identifier";
    }
    EXPECT_EQ(asked[seed + 100], far);
    const KvDbObjectId added = addToNod(&db, L"X", new KvDbXrecord());
    EXPECT_GT(added.handle().value(), seed + 100);
    KvDbObjectId again;
    for (const auto& [h, id] : asked) {
        ASSERT_EQ(db.getKvDbObjectId(again, false, KvDbHandle(h)), Korv::eOk);
        EXPECT_EQ(again, id);
    }
    EXPECT_EQ(db.getKvDbObjectId(again, false, KvDbHandle(seed + 52)), Korv::eKeyAbsent);
    // The drawing's objects are still found by handle and listed in handle order.
    const KvDbObjectIdArray all = db.allObjectIds();
    ASSERT_GT(all.length(), 2);
    EXPECT_EQ(all[all.length() - 1], added);
    for (int i = 0; i < all.length(); ++i) {
        if (i > 0) {
            EXPECT_LT(all[i - 1].handle(), all[i].handle());
        }
        ASSERT_EQ(db.getKvDbObjectId(again, false, all[i].handle()), Korv::eOk);
        EXPECT_EQ(again, all[i]);
    }
}

// The index itself (a host internal): a walk that adds handles on the way, as
// reading a pending record may, visits every handle once and in order, the
// ones added after its place as well.
TEST(KvDbHandleIndex, AWalkThatAddsHandlesVisitsEachOnceInOrder) {
    std::vector<KvDbStub> stubs(64);
    kvdbi::HandleIndex index;
    for (uint64_t h = 10; h <= 50; h += 10) index.insert(h, &stubs[h]);
    std::vector<uint64_t> visited;
    for (const auto& e : index) {
        visited.push_back(e.first);
        EXPECT_EQ(e.second, &stubs[e.first]);
        if (e.first == 30) {
            index.insert(5, &stubs[5]);   // before the walk's place: not visited
            index.insert(25, &stubs[25]); // just before it
            index.insert(35, &stubs[35]); // after it: visited
            index.insert(60, &stubs[60]); // at the end
        }
    }
    EXPECT_EQ(visited, (std::vector<uint64_t>{10, 20, 30, 35, 40, 50, 60}));
    visited.clear();
    for (const auto& e : index) visited.push_back(e.first);
    EXPECT_EQ(visited, (std::vector<uint64_t>{5, 10, 20, 25, 30, 35, 40, 50, 60}));
    index.insert(25, &stubs[26]);
    EXPECT_EQ(index.find(25), &stubs[26]) << "a handle added again names the new stub";
    EXPECT_EQ(index.size(), 9u);
    EXPECT_EQ(index.find(26), nullptr);
}

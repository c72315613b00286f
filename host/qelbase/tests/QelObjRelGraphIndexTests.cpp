// The relation graph's reverse reference index gives the referrers a filing of
// every object gives, in the same order, through every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelObjRelGraph.h"
#include "testkit/TempDir.h"

namespace {
// An object that refers to one other object, changed the way modules change theirs.
class IndexedReferrer : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(IndexedReferrer);
    KvDbObjectId target() const { return mTarget; }
    void setTarget(const KvDbObjectId& id) {
        assertWriteEnabled();
        mTarget = id;
    }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeSoftPointerId(mTarget);
        return f->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {
        if (Korv::ErrorStatus es = QelDbObject::dwgInFields(f); es != Korv::eOk) return es;
        KvDbSoftPointerId id;
        f->readSoftPointerId(&id);
        mTarget = id;
        return f->filerStatus();
    }

private:
    KvDbObjectId mTarget;
};
KV_DEFINE_MEMBERS_CREATABLE(IndexedReferrer, QelDbObject, 0, 0, 0, nullptr, nullptr)

// What the graph answered before it kept an index: every live object filed out.
std::vector<KvDbObjectId> scanned(KvDbDatabase& db, const KvDbObjectId& object) {
    std::vector<KvDbObjectId> found;
    const KvDbObjectIdArray all = db.allObjectIds();
    KvDbObjectIdArray refs;
    for (int i = 0; i < all.length(); ++i)
        if (all[i] != object && db.storedReferences(all[i], refs) == Korv::eOk && refs.contains(object))
            found.push_back(all[i]);
    return found;
}

std::vector<KvDbObjectId> indexed(KvDbDatabase& db, const KvDbObjectId& object) {
    KvDbObjectIdArray referrers;
    EXPECT_EQ(QelObjRelGraph::graphOf(&db)->getReferrers(object, referrers), Korv::eOk);
    return std::vector<KvDbObjectId>(referrers.asArrayPtr(), referrers.asArrayPtr() + referrers.length());
}

KvDbObjectId file(KvDbDatabase& db, const std::wstring& key, const KvDbObjectId& target) {
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* obj = new IndexedReferrer;
    obj->setTarget(target);
    KvDbObjectId id;
    EXPECT_EQ(nod->setAt(key.c_str(), obj, id), Korv::eOk);
    obj->close();
    nod->close();
    return id;
}

void retarget(const KvDbObjectId& id, const KvDbObjectId& target) {
    IndexedReferrer* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
    obj->setTarget(target);
    obj->close();
}

void erase(const KvDbObjectId& id, bool erasing = true) {
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite, true), Korv::eOk);
    ASSERT_EQ(obj->erase(erasing), Korv::eOk);
    obj->close();
}

void setUp() {
    qelbase::initFrameworkClasses();
    IndexedReferrer::rxInit();
    kvrxBuildClassHierarchy();
}
} // namespace

// After each step the index and a filing of every object agree for every target.
TEST(QelObjRelGraphIndexTest, ReferrersMatchAFilingOfEveryObjectThroughEveryChange) {
    setUp();
    KvDbDatabase db;
    db.setUndoRecording(true);
    const KvDbObjectId t = file(db, L"T", KvDbObjectId()), u = file(db, L"U", KvDbObjectId());
    std::vector<KvDbObjectId> r;
    for (int i = 0; i < 6; ++i) r.push_back(file(db, L"R" + std::to_wstring(i), i % 2 == 0 ? t : u));
    KvDbObjectId added, copy;
    IndexedReferrer* held = nullptr;
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<size_t> ofT; // which of r refer to t afterwards (the index's own answer is checked too)
    };
    const std::vector<Step> steps = {
        {"first question", [] {}, {0, 2, 4}},
        {"add", [&] { added = file(db, L"ADDED", t); }, {0, 2, 4}},
        {"change",
         [&] {
             retarget(r[0], u);
             retarget(r[1], t);
         },
         {1, 2, 4}},
        {"open for write, changed, not closed",
         [&] {
             ASSERT_EQ(kvdbOpenObject(held, r[3], KvDb::kForWrite), Korv::eOk);
             held->setTarget(t);
         },
         {1, 2, 3, 4}},
        {"cancelled", [&] { ASSERT_EQ(held->cancel(), Korv::eOk); }, {1, 2, 4}},
        {"erase in an undo group",
         [&] {
             ASSERT_EQ(db.beginUndoGroup(L"EDIT"), Korv::eOk);
             erase(r[2]);
             retarget(r[4], u);
             ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
         },
         {1}},
        {"undo", [&] { ASSERT_EQ(db.undo(), Korv::eOk); }, {1, 2, 4}},
        {"copy",
         [&] {
             KvDbDictionary* nod = nullptr;
             ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
             auto* dict = new KvDbDictionary;
             KvDbObjectId owner;
             ASSERT_EQ(nod->setAt(L"COPIED", dict, owner), Korv::eOk);
             dict->close();
             nod->close();
             KvDbObjectIdArray ids;
             ids.append(r[1]);
             KvDbIdMapping map;
             ASSERT_EQ(db.deepCloneObjects(ids, owner, map), Korv::eOk);
             KvDbIdPair pair(r[1], KvDbObjectId(), false);
             ASSERT_TRUE(map.compute(pair));
             copy = pair.value();
         },
         {1, 2, 4}},
        {"the referred object erased", [&] { erase(t); }, {1, 2, 4}},
        {"and un-erased", [&] { erase(t, false); }, {1, 2, 4}},
        {"changed in an aborted transaction",
         [&] {
             KvDbTransactionManager* tm = db.transactionManager();
             ASSERT_NE(tm->startTransaction(), nullptr);
             retarget(r[5], t);
             EXPECT_EQ(indexed(db, t), scanned(db, t)) << "inside the transaction";
             ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
         },
         {1, 2, 4}},
    };
    for (const Step& step : steps) {
        step.run();
        for (const KvDbObjectId& target : {t, u}) EXPECT_EQ(indexed(db, target), scanned(db, target)) << step.what;
        std::vector<KvDbObjectId> expected;
        for (size_t i : step.ofT) expected.push_back(r[i]);
        if (!added.isNull()) expected.push_back(added);
        if (!copy.isNull()) expected.push_back(copy);
        EXPECT_EQ(indexed(db, t), expected) << step.what;
    }
    KvDbObjectIdArray none;
    EXPECT_EQ(QelObjRelGraph::graphOf(&db)->getReferrers(KvDbObjectId(), none), Korv::eBadInput);
}

// The objects of a drawing read from a file, not yet loaded at the first question, are found.
TEST(QelObjRelGraphIndexTest, ReferrersOfADrawingReadFromAFileAreFound) {
    setUp();
    testkit::TempDir tmp("qelrefindex");
    const auto path = tmp.file("r.dwg");
    std::vector<KvDbHandle> expected;
    KvDbHandle target;
    {
        KvDbDatabase db;
        const KvDbObjectId t = file(db, L"T", KvDbObjectId());
        target = t.handle();
        for (int i = 0; i < 3; ++i) expected.push_back(file(db, L"R" + std::to_wstring(i), t).handle());
        ASSERT_EQ(db.saveAs(path.c_str()), Korv::eOk);
    }
    KvDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str()), Korv::eOk);
    KvDbObjectId t;
    ASSERT_EQ(read.getKvDbObjectId(t, false, target), Korv::eOk);
    std::vector<KvDbHandle> found;
    for (const KvDbObjectId& id : indexed(read, t)) found.push_back(id.handle());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(indexed(read, t), scanned(read, t));
}

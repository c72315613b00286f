// Dictionaries (their kept states for cancel, transactions and undo included),
// xrecords, result-buffer chains and the map journal a plug-in record may keep its states by.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <map>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbKeptJournal.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbXrecord.h"

TEST(KvDbDictionary, KeysCaseInsensitiveSortedAndReplaced) {
    KvDbDatabase db;
    KvDbObjectId d = addToNod(&db, L"D", new KvDbDictionary());
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(kvdbOpenObject(dict, d, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId b, a, a2;
    KvDbXrecord* xb = new KvDbXrecord();
    KvDbXrecord* xa = new KvDbXrecord();
    ASSERT_EQ(dict->setAt(L"beta", xb, b), Korv::eOk);
    ASSERT_EQ(dict->setAt(L"Alpha", xa, a), Korv::eOk);
    KvDbObject* oa = nullptr;
    EXPECT_EQ(kvdbOpenObject(oa, a, KvDb::kForRead), Korv::eNeedsReadOpen) << "a new entry stays open for write";
    xa->close();
    xb->close();
    KvDbXrecord* empty = new KvDbXrecord();
    EXPECT_EQ(dict->setAt(L"", empty), Korv::eInvalidKey);
    delete empty;
    KvDbObjectId got;
    EXPECT_EQ(dict->getAt(L"ALPHA", got), Korv::eOk);
    EXPECT_EQ(got, a);
    EXPECT_EQ(dict->getAt(L"gamma", got), Korv::eKeyAbsent);

    std::vector<std::wstring> keys;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) keys.push_back(it->name());
    delete it;
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Alpha", L"beta"}));

    KvDbXrecord* xa2 = new KvDbXrecord();
    ASSERT_EQ(dict->setAt(L"alpha", xa2, a2), Korv::eOk);
    xa2->close();
    EXPECT_NE(a2, a);
    EXPECT_TRUE(a.isErased()) << "setAt replaces the entry and erases the object it held";
    EXPECT_EQ(dict->numEntries(), 2u);
    dict->close();
}

TEST(KvDbDictionary, ErasedEntryAnswers81AndMissingKey22) {
    KvDbDatabase db;
    KvDbObjectId id = addToNod(&db, L"E", new KvDbXrecord());
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(o->erase(), Korv::eOk);
    o->close();
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk);
    KvDbObjectId got;
    EXPECT_EQ(nod->getAt(L"E", got), Korv::eErasedObject);
    EXPECT_EQ(got, id) << "the erased entry's identifier is handed out";
    EXPECT_EQ(nod->getAt(L"E", o, KvDb::kForRead), Korv::eErasedObject);
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(nod->getAt(L"missing", o, KvDb::kForRead), Korv::eKeyAbsent);
    EXPECT_FALSE(nod->has(L"E"));
    KvDbXrecord* f = new KvDbXrecord();
    EXPECT_EQ(nod->setAt(L"F", f), Korv::eNeedsWriteOpen);
    delete f;
    nod->close();
}

// Every item type an xrecord holds comes back unchanged.
TEST(KvDbXrecord, ChainsKeepEveryItemType) {
    KvDbDatabase db;
    KvDbObjectId target = addToNod(&db, L"T", new KvDbXrecord());
    ads_name en;
    EXPECT_EQ(kvdbGetAdsName(en, target), Korv::eOk);
    double pt[3] = {1.5, -2, 3};
    char bytes[3] = {1, 0, 2};
    ads_binary bin = {3, bytes};
    resbuf* in = kvutBuildList(1, L"Text ä", 40, 0.1, 70, -3, 90, 123456789, 160, int64_t(1) << 40, 170, 7, 280, -5,
                               290, 1, 330, en, 340, en, 10, pt, 310, &bin, 1000, L"x", 0);
    ASSERT_NE(in, nullptr);
    KvDbXrecord* x = new KvDbXrecord();
    KvDbObjectId id = addToNod(&db, L"X", x);
    ASSERT_EQ(kvdbOpenObject(x, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(x->setFromRbChain(in), Korv::eOk);
    x->close();
    resbuf* out = nullptr;
    ASSERT_EQ(kvdbOpenObject(x, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(x->rbChain(out), Korv::eOk);
    x->close();
    const resbuf* p = out;
    const resbuf* q = in;
    int n = 0;
    for (; p && q; p = p->rbnext, q = q->rbnext, ++n) {
        SCOPED_TRACE(q->restype);
        ASSERT_EQ(p->restype, q->restype);
        switch (kvdbGroupCodeType(q->restype)) {
        case RTSTR: EXPECT_STREQ(p->resval.rstring, q->resval.rstring); break;
        case RTREAL: EXPECT_EQ(p->resval.rreal, q->resval.rreal); break;
        case RTSHORT: EXPECT_EQ(p->resval.rint, q->resval.rint); break;
        case RTLONG: EXPECT_EQ(p->resval.rlong, q->resval.rlong); break;
        case RTINT64: EXPECT_EQ(p->resval.mnInt64, q->resval.mnInt64); break;
        case RTENAME: EXPECT_EQ(p->resval.rlname[0], q->resval.rlname[0]); break;
        case RT3DPOINT:
            for (int k = 0; k < 3; ++k) EXPECT_EQ(p->resval.rpoint[k], q->resval.rpoint[k]);
            break;
        case RTBINARY:
            ASSERT_EQ(p->resval.rbinary.clen, 3);
            EXPECT_EQ(0, memcmp(p->resval.rbinary.buf, bytes, 3));
            break;
        default: ADD_FAILURE();
        }
    }
    EXPECT_EQ(n, 13);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(in->rbnext->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rint, -5) << "280 is signed";
    kvutRelRb(in);
    kvutRelRb(out);
}

TEST(KvDbXrecord, BadItemsLeaveTheRecordUnchanged) {
    KvDbDatabase db;
    KvDbXrecord* x = new KvDbXrecord();
    KvDbObjectId id = addToNod(&db, L"X", x);
    ASSERT_EQ(kvdbOpenObject(x, id, KvDb::kForWrite), Korv::eOk);
    resbuf* good = kvutBuildList(70, 1, 0);
    ASSERT_EQ(x->setFromRbChain(good), Korv::eOk);
    resbuf* bad = kvutBuildList(330, nullptr, 0);
    bad->resval.rlname[0] = 999999999;
    bad->resval.rlname[1] = 77;
    EXPECT_EQ(x->setFromRbChain(bad), Korv::eWrongItemType);
    resbuf* unknown = kvutNewRb(-77);
    EXPECT_EQ(x->setFromRbChain(unknown), Korv::eWrongItemType);
    EXPECT_EQ(x->numItems(), 1);
    EXPECT_EQ(kvutBuildList(-77, 1, 0), nullptr) << "an unknown code builds no chain";
    kvutRelRb(good);
    kvutRelRb(bad);
    kvutRelRb(unknown);
    x->close();
}

TEST(KvDbSymbolTable, NamesAndRecords) {
    KvDbDatabase db;
    KvDbLayerTable* t = nullptr;
    ASSERT_EQ(db.getLayerTable(t, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(t->has(L"0"));
    auto* r = new KvDbLayerTableRecord();
    EXPECT_EQ(r->setName(L"a<b"), Korv::eInvalidKey);
    ASSERT_EQ(r->setName(L"Walls|Ext"), Korv::eOk) << "'|' is allowed in symbol names";
    ASSERT_EQ(t->add(r), Korv::eOk);
    r->close();
    auto* dup = new KvDbLayerTableRecord();
    EXPECT_EQ(dup->setName(L"WALLS|EXT"), Korv::eOk);
    EXPECT_EQ(t->add(dup), Korv::eDuplicateKey);
    delete dup;
    KvDbLinetypeTableRecord* wrong = new KvDbLinetypeTableRecord();
    EXPECT_EQ(wrong->setName(L"X"), Korv::eOk);
    EXPECT_EQ(t->add(wrong), Korv::eWrongClass);
    delete wrong;
    KvDbLayerTableRecord* got = nullptr;
    ASSERT_EQ(t->getAt(L"walls|ext", got, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(got->setName(L"0"), Korv::eDuplicateKey);
    EXPECT_EQ(got->setName(L"Renamed"), Korv::eOk);
    got->close();
    EXPECT_TRUE(t->has(L"RENAMED"));
    EXPECT_FALSE(t->has(L"walls|ext"));
    t->close();
    EXPECT_FALSE(db.modelSpaceId().isNull());
}

// Names that share their first letters, in any case, each find their own record.
TEST(KvDbSymbolTable, NamesFoundInAnyCaseAmongLikeNames) {
    KvDbDatabase db;
    KvDbLayerTable* t = nullptr;
    ASSERT_EQ(db.getLayerTable(t, KvDb::kForWrite), Korv::eOk);
    std::map<std::wstring, KvDbObjectId> ids;
    for (const wchar_t* name : {L"Ebene", L"EBENE2", L"ebene10", L"Eb", L"eBenE_a"}) {
        auto* r = new KvDbLayerTableRecord();
        ASSERT_EQ(r->setName(name), Korv::eOk);
        ASSERT_EQ(t->add(ids[name], r), Korv::eOk);
        r->close();
    }
    const struct {
        const wchar_t* asked;
        const wchar_t* found; // null: absent
    } cases[] = {{L"eBeNe", L"Ebene"},     {L"ebene2", L"EBENE2"}, {L"EBENE10", L"ebene10"}, {L"eb", L"Eb"},
                 {L"EBENE_A", L"eBenE_a"}, {L"Ebene1", nullptr},   {L"E", nullptr},          {L"Ebenen", nullptr}};
    for (const auto& c : cases) {
        KvDbObjectId got;
        const Korv::ErrorStatus es = t->getAt(c.asked, got);
        EXPECT_EQ(es, c.found ? Korv::eOk : Korv::eKeyAbsent) << kv::toUtf8(c.asked);
        if (c.found) {
            EXPECT_EQ(got, ids[c.found]) << kv::toUtf8(c.asked);
        }
    }
    t->close();
}

TEST(KvDbDictionary, RenderMaterialsAreFiledByNameInTheirDictionary) {
    EXPECT_EQ(std::wstring(KvDbMaterial::dictionaryName()), L"KORV_MATERIAL");
    KvDbObjectId id;
    EXPECT_EQ(KvDbMaterial::create(nullptr, L"Eiche", id), Korv::eNoDrawing);
    KvDbDatabase db;
    EXPECT_EQ(KvDbMaterial::create(&db, L"", id), Korv::eInvalidKey);
    ASSERT_EQ(KvDbMaterial::create(&db, L"Eiche", id), Korv::eOk) << "the dictionary is made on demand";
    KvDbObjectId again;
    EXPECT_EQ(KvDbMaterial::create(&db, L"EICHE", again), Korv::eDuplicateKey);
    KvDbMaterial* material = nullptr;
    ASSERT_EQ(kvdbOpenObject(material, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(material->setDescription(L"geölt"), Korv::eOk);
    material->close();
    KvDbDictionary* named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, KvDb::kForRead), Korv::eOk);
    KvDbObjectId dictId;
    EXPECT_EQ(named->getAt(L"KORV_MATERIAL", dictId), Korv::eOk);
    named->close();
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(kvdbOpenObject(dict, dictId, KvDb::kForRead), Korv::eOk);
    std::wstring key;
    EXPECT_EQ(dict->nameAt(id, key), Korv::eOk);
    EXPECT_EQ(key, L"Eiche");
    dict->close();
}

// ---- kept states of dictionaries ----------------------------------------------------
namespace {

using Entries = std::vector<std::pair<std::wstring, KvDbObjectId>>;

// Every key the cases below file under (keys compare without regard to case).
const wchar_t* const kKeys[] = {L"Alpha", L"beta", L"Gamma", L"delta", L"epsilon", L"omega",
                                L"zeta",  L"*U1",  L"*U2",   L"*U3",   L"x1",      L"x2"};

// What a dictionary holds: every entry as filed (erased objects' too) in key
// order, the entry count, and what an iterator lists.
struct Held {
    Entries all;
    uint32_t count = 0;
    Entries listed;
    bool operator==(const Held& o) const { return all == o.all && count == o.count && listed == o.listed; }
};

void PrintTo(const Held& h, std::ostream* os) {
    auto list = [os](const Entries& es) {
        for (const auto& e : es) *os << " " << kv::toUtf8(e.first) << "=" << e.second.handle().value();
    };
    *os << "all";
    list(h.all);
    *os << "; " << h.count << " entries; listed";
    list(h.listed);
}

std::wstring folded(const std::wstring& s) {
    std::wstring f;
    for (wchar_t c : s) f += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return f;
}

Held held(KvDbObjectId dictId) {
    Held h;
    KvDbDictionary* d = nullptr;
    EXPECT_EQ(kvdbOpenObject(d, dictId, KvDb::kForRead, true), Korv::eOk);
    if (!d) return h;
    for (const wchar_t* k : kKeys)
        if (const wchar_t* filed = d->filedKey(k)) {
            KvDbObjectId id;
            (void)d->getAt(k, id); // an erased object's entry answers 81 and hands out its id
            h.all.emplace_back(filed, id);
        }
    std::sort(h.all.begin(), h.all.end(),
              [](const auto& a, const auto& b) { return folded(a.first) < folded(b.first); });
    h.count = d->numEntries();
    KvDbDictionaryIterator* it = d->newIterator();
    for (; !it->done(); it->next()) h.listed.emplace_back(it->name(), it->objectId());
    delete it;
    d->close();
    return h;
}

// The entries of `before` an iterator lists now (objects erased since drop out).
Held listedNow(Held h) {
    h.listed.clear();
    for (const auto& e : h.all)
        if (!e.second.isErased()) h.listed.push_back(e);
    return h;
}

void file(KvDbDictionary* d, const wchar_t* key) {
    auto* x = new KvDbXrecord();
    ASSERT_EQ(d->setAt(key, x), Korv::eOk) << key;
    x->close();
}

} // namespace

// A write open keeps the dictionary's state as a position in its record of
// changes, not as a copy of its entries. Each change, taken back each way the
// host takes changes back, leaves the entries a full copy taken at that point
// holds: the same keys as filed, the same objects, the same order.
TEST(KvDbDictionary, KeptStatesGiveBackWhatAFullCopyHolds) {
    using Change = std::function<void(KvDbDictionary*, KvDbDatabase*)>;
    const struct {
        const char* what;
        Change change;
    } changes[] = {
        {"add", [](KvDbDictionary* d, KvDbDatabase*) { file(d, L"delta"); }},
        {"remove", [](KvDbDictionary* d, KvDbDatabase*) { ASSERT_EQ(d->remove(L"BETA"), Korv::eOk); }},
        {"rename", [](KvDbDictionary* d, KvDbDatabase*) { ASSERT_EQ(d->setName(L"Gamma", L"omega"), Korv::eOk); }},
        {"rename to another spelling",
         [](KvDbDictionary* d, KvDbDatabase*) { ASSERT_EQ(d->setName(L"alpha", L"ALPHA"), Korv::eOk); }},
        {"set-at over an existing name", [](KvDbDictionary* d, KvDbDatabase*) { file(d, L"BETA"); }},
        {"anonymous keys",
         [](KvDbDictionary* d, KvDbDatabase*) {
             file(d, L"*U");
             file(d, L"*U");
         }},
        {"add, remove, file again, rename there and back, remove another",
         [](KvDbDictionary* d, KvDbDatabase*) {
             file(d, L"delta");
             ASSERT_EQ(d->remove(L"delta"), Korv::eOk);
             file(d, L"Delta");
             ASSERT_EQ(d->setName(L"delta", L"zeta"), Korv::eOk);
             ASSERT_EQ(d->setName(L"ZETA", L"delta"), Korv::eOk);
             ASSERT_EQ(d->remove(L"Alpha"), Korv::eOk);
         }},
        {"all entries read over",
         [](KvDbDictionary* d, KvDbDatabase* db) {
             auto* other = new KvDbDictionary();
             KvDbObjectId otherId = addToNod(db, L"OTHER", other);
             KvDbDictionary* o = nullptr;
             ASSERT_EQ(kvdbOpenObject(o, otherId, KvDb::kForWrite), Korv::eOk);
             file(o, L"x1");
             file(o, L"x2");
             ASSERT_EQ(d->copyFrom(o), Korv::eOk);
             o->close();
         }},
    };
    // Each way runs the change on the dictionary and checks what it holds after each step back.
    using Way = std::function<void(KvDbDatabase&, KvDbObjectId, const Change&, const std::string&)>;
    auto openWrite = [](KvDbObjectId id) {
        KvDbDictionary* d = nullptr;
        EXPECT_EQ(kvdbOpenObject(d, id, KvDb::kForWrite), Korv::eOk);
        return d;
    };
    const struct {
        const char* what;
        Way way;
    } ways[] = {
        {"cancel",
         [&](KvDbDatabase& db, KvDbObjectId id, const Change& change, const std::string& at) {
             const Held before = held(id);
             KvDbDictionary* d = openWrite(id);
             change(d, &db);
             ASSERT_EQ(d->cancel(), Korv::eOk);
             EXPECT_EQ(held(id), listedNow(before)) << at;
         }},
        {"undo",
         [&](KvDbDatabase& db, KvDbObjectId id, const Change& change, const std::string& at) {
             const Held before = held(id);
             ASSERT_EQ(db.beginUndoGroup(L"CHANGE"), Korv::eOk);
             KvDbDictionary* d = openWrite(id);
             change(d, &db);
             d->close();
             ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
             ASSERT_EQ(db.undo(), Korv::eOk);
             EXPECT_EQ(held(id), before) << at;
         }},
        {"an aborted transaction",
         [&](KvDbDatabase& db, KvDbObjectId id, const Change& change, const std::string& at) {
             const Held before = held(id);
             KvDbTransactionManager* tm = db.transactionManager();
             tm->startTransaction();
             KvDbObject* o = nullptr;
             ASSERT_EQ(tm->getObject(o, id, KvDb::kForWrite), Korv::eOk);
             change(KvDbDictionary::cast(o), &db);
             ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
             EXPECT_EQ(held(id), before) << at;
         }},
        {"nested opens in one undo group, the second cancelled",
         [&](KvDbDatabase& db, KvDbObjectId id, const Change& change, const std::string& at) {
             const Held before = held(id);
             ASSERT_EQ(db.beginUndoGroup(L"CHANGE"), Korv::eOk);
             KvDbDictionary* d = openWrite(id);
             change(d, &db);
             d->close();
             const Held mid = held(id);
             d = openWrite(id);
             file(d, L"epsilon");
             (void)d->remove(L"beta"); // 22 where the change took it already
             ASSERT_EQ(d->cancel(), Korv::eOk);
             EXPECT_EQ(held(id), listedNow(mid)) << at << ": the second open cancelled";
             d = openWrite(id);
             file(d, L"epsilon");
             d->close();
             ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
             ASSERT_EQ(db.undo(), Korv::eOk);
             EXPECT_EQ(held(id), before) << at << ": the group undone";
         }},
        {"two undo groups undone one by one",
         [&](KvDbDatabase& db, KvDbObjectId id, const Change& change, const std::string& at) {
             const Held before = held(id);
             ASSERT_EQ(db.beginUndoGroup(L"ONE"), Korv::eOk);
             KvDbDictionary* d = openWrite(id);
             change(d, &db);
             d->close();
             ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
             const Held mid = held(id);
             ASSERT_EQ(db.beginUndoGroup(L"TWO"), Korv::eOk);
             d = openWrite(id);
             file(d, L"epsilon");
             (void)d->setName(L"epsilon", L"omega"); // 23 where the change filed omega
             d->close();
             ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
             ASSERT_EQ(db.undo(), Korv::eOk);
             EXPECT_EQ(held(id), mid) << at << ": the second group undone";
             ASSERT_EQ(db.undo(), Korv::eOk);
             EXPECT_EQ(held(id), before) << at << ": the first group undone";
         }},
        {"nested transactions: the inner one ended, the outer aborted",
         [&](KvDbDatabase& db, KvDbObjectId id, const Change& change, const std::string& at) {
             const Held before = held(id);
             KvDbTransactionManager* tm = db.transactionManager();
             tm->startTransaction();
             tm->startTransaction();
             KvDbObject* o = nullptr;
             ASSERT_EQ(tm->getObject(o, id, KvDb::kForWrite), Korv::eOk);
             change(KvDbDictionary::cast(o), &db);
             ASSERT_EQ(tm->endTransaction(), Korv::eOk);
             file(KvDbDictionary::cast(o), L"epsilon");
             ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
             EXPECT_EQ(held(id), before) << at;
         }},
        {"an aborted transaction holding an undo group, then undo",
         [&](KvDbDatabase& db, KvDbObjectId id, const Change& change, const std::string& at) {
             // The abort goes back past the state the group keeps, which undo then gives.
             const Held before = held(id);
             KvDbTransactionManager* tm = db.transactionManager();
             tm->startTransaction();
             KvDbDictionary* d = openWrite(id);
             change(d, &db);
             d->close();
             const Held mid = held(id);
             ASSERT_EQ(db.beginUndoGroup(L"INSIDE"), Korv::eOk);
             d = openWrite(id);
             file(d, L"epsilon");
             d->close();
             ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
             ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
             EXPECT_EQ(held(id), listedNow(before)) << at << ": aborted";
             ASSERT_EQ(db.undo(), Korv::eOk);
             EXPECT_EQ(held(id), listedNow(mid)) << at << ": the group undone after the abort";
         }},
    };
    for (const auto& w : ways)
        for (const auto& c : changes) {
            KvDbDatabase db;
            const KvDbObjectId id = addToNod(&db, L"D", new KvDbDictionary());
            KvDbDictionary* d = nullptr;
            ASSERT_EQ(kvdbOpenObject(d, id, KvDb::kForWrite), Korv::eOk);
            for (const wchar_t* k : {L"Alpha", L"beta", L"Gamma"}) file(d, k);
            d->close();
            const std::string at = std::string(w.what) + " / " + c.what;
            w.way(db, id, c.change, at);
            // The dictionary takes changes and gives them back again afterwards.
            const Held after = held(id);
            d = openWrite(id);
            file(d, L"x2");
            ASSERT_EQ(d->cancel(), Korv::eOk);
            EXPECT_EQ(held(id), after) << at << ": a later cancel";
        }
}

TEST(KvDbDictionary, PrefixIteratorAndEmptiness) {
    KvDbDatabase db;
    const KvDbObjectId id = addToNod(&db, L"D", new KvDbDictionary());
    KvDbDictionary* d = nullptr;
    ASSERT_EQ(kvdbOpenObject(d, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(d->isEmpty());
    for (const wchar_t* k : {L"Ab", L"ab1", L"AB2", L"abc", L"a", L"b", L"Aa9"}) file(d, k);
    KvDbObjectId gone;
    ASSERT_EQ(d->getAt(L"abc", gone), Korv::eOk);
    const struct {
        const wchar_t* prefix;
        std::vector<std::wstring> listed;
    } cases[] = {{L"ab", {L"Ab", L"ab1", L"AB2"}}, // abc's object is erased below
                 {L"A", {L"a", L"Aa9", L"Ab", L"ab1", L"AB2"}},
                 {L"aB2", {L"AB2"}},
                 {L"ab22", {}},
                 {L"c", {}},
                 {L"", {L"a", L"Aa9", L"Ab", L"ab1", L"AB2", L"b"}}};
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(o->erase(), Korv::eOk);
    o->close();
    for (const auto& c : cases) {
        std::vector<std::wstring> listed;
        KvDbDictionaryIterator* it = d->newIterator(c.prefix);
        for (; !it->done(); it->next()) listed.push_back(it->name());
        delete it;
        EXPECT_EQ(listed, c.listed) << kv::toUtf8(c.prefix);
    }
    EXPECT_FALSE(d->isEmpty());
    d->close();
    // Only erased objects: an iterator lists nothing.
    const KvDbObjectId only = addToNod(&db, L"E", new KvDbDictionary());
    ASSERT_EQ(kvdbOpenObject(d, only, KvDb::kForWrite), Korv::eOk);
    file(d, L"x");
    ASSERT_EQ(d->getAt(L"x", gone), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(o, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(o->erase(), Korv::eOk);
    o->close();
    EXPECT_TRUE(d->isEmpty());
    EXPECT_EQ(d->numEntries(), 1u);
    d->close();
}

// A record's own journal of a map (what a plug-in's large record files for its kept states):
// each hold puts back the map it was taken at, also when an older hold went back first while
// the newer one lived; a hold of another journal, or one whose steps were dropped, is refused.
TEST(KvDbKeptJournal, EachHoldPutsBackItsMapWhileNewerOnesLive) {
    using Map = std::map<int, int>;
    using Journal = kvdb::MapJournal<Map>;
    auto journal = std::make_shared<Journal>();
    Map map{{1, 10}, {2, 20}};
    auto set = [&](int key, int value) {
        journal->before(map, key);
        map[key] = value;
    };
    auto erase = [&](int key) {
        journal->before(map, key);
        map.erase(key);
    };
    set(3, 30); // no hold yet: not recorded
    auto older = Journal::keep(journal);
    set(1, 11);
    erase(2);
    auto newer = Journal::keep(journal);
    set(4, 40);
    journal->beforeAll(map);
    map = Map{{9, 90}};
    ASSERT_TRUE(Journal::revert(journal, map, older.get()));
    EXPECT_EQ(map, (Map{{1, 10}, {2, 20}, {3, 30}}));
    ASSERT_TRUE(Journal::revert(journal, map, newer.get())) << "the way back to the older hold was recorded";
    EXPECT_EQ(map, (Map{{1, 11}, {3, 30}}));
    auto other = Journal::keep(std::make_shared<Journal>());
    EXPECT_FALSE(Journal::revert(journal, map, other.get()));
    EXPECT_FALSE(Journal::revert(journal, map, nullptr));
    newer.reset();
    ASSERT_TRUE(Journal::revert(journal, map, older.get()));
    EXPECT_EQ(map, (Map{{1, 10}, {2, 20}, {3, 30}}));
    // With no hold left nothing is recorded, and a later hold starts from here.
    older.reset();
    set(5, 50);
    auto last = Journal::keep(journal);
    erase(5);
    ASSERT_TRUE(Journal::revert(journal, map, last.get()));
    EXPECT_EQ(map, (Map{{1, 10}, {2, 20}, {3, 30}, {5, 50}}));
}

// Dictionaries and xrecords.
#include "KvDbImp.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbDictionary, KvDbObject, 0, 0, 0, L"DICTIONARY", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbXrecord, KvDbObject, 0, 0, 0, L"XRECORD", nullptr)

namespace kvdbi {
using DictionaryEntries = std::map<std::wstring, KvDbObjectId, kvdbi::NoCaseLess>;

// The changes of a dictionary's entries from the oldest position a kept state
// (cancel, transaction, undo) holds on. A kept state is a position here, not a
// copy of the entries, so that a write open costs the same however many
// entries there are; restoring it takes back the changes after it, newest first.
// Nothing is recorded while no state is held.
struct DictionaryJournal {
    struct Step {
        // kAdded: the entry `key` / `id` came; kRemoved: it went; kReplaced: all
        // entries changed at once (a read), `before` holds them as they were.
        enum Kind : uint8_t { kAdded, kRemoved, kReplaced } kind = kAdded;
        std::wstring key;
        KvDbObjectId id;
        std::unique_ptr<DictionaryEntries> before;
    };
    std::deque<Step> steps;
    uint64_t base = 0;            // the position of steps.front()
    std::map<uint64_t, int> held; // the positions kept states hold, with their numbers
    uint64_t end() const { return base + steps.size(); }
    bool recording() const { return !held.empty(); }
    void release(uint64_t at) {
        auto it = held.find(at);
        if (it != held.end() && --it->second == 0) held.erase(it);
        // Steps before the oldest position still held take nobody back.
        const uint64_t keep = held.empty() ? end() : held.begin()->first;
        while (base < keep && !steps.empty()) {
            steps.pop_front();
            ++base;
        }
    }
};

// A kept state's position in a journal.
struct DictionaryJournalHold : KeptPart {
    explicit DictionaryJournalHold(std::shared_ptr<DictionaryJournal> j) : journal(std::move(j)), at(journal->end()) {
        ++journal->held[at];
    }
    ~DictionaryJournalHold() override { journal->release(at); }
    std::shared_ptr<DictionaryJournal> journal; // outlives the dictionary while a state holds it
    uint64_t at;
};

} // namespace kvdbi

namespace {
// The entry count an undo state files instead of the entries: they are in the journal.
constexpr uint32_t kInJournal = UINT32_MAX;
using Entries = kvdbi::DictionaryEntries;
using Journal = kvdbi::DictionaryJournal;
using JournalHold = kvdbi::DictionaryJournalHold;
} // namespace

struct KvDbDictionaryImp {
    Entries entries;
    std::shared_ptr<Journal> journal; // made when a state is first kept

    bool recording() const { return journal && journal->recording(); }
    void add(const std::wstring& key, KvDbObjectId id) {
        entries.emplace(key, id);
        if (recording()) journal->steps.push_back({Journal::Step::kAdded, key, id, nullptr});
    }
    void erase(Entries::iterator it) {
        if (recording()) journal->steps.push_back({Journal::Step::kRemoved, it->first, it->second, nullptr});
        entries.erase(it);
    }
    void replaceAll(Entries next) {
        if (recording())
            journal->steps.push_back({Journal::Step::kReplaced, {}, {}, std::make_unique<Entries>(std::move(entries))});
        entries = std::move(next);
    }
    kvdbi::KeptRef keep() {
        if (!journal) journal = std::make_shared<Journal>();
        return kvdbi::KeptRef(new JournalHold(journal));
    }
    // Takes the entries back to what they were at `at`. While a state is held
    // after `at`, the way back is recorded as changes of its own (that state
    // stays reachable); otherwise the steps after `at` are dropped.
    void revertTo(uint64_t at) {
        Journal& j = *journal;
        const bool keepSteps = j.held.upper_bound(at) != j.held.end();
        std::vector<Journal::Step> back;
        for (uint64_t pos = j.end(); pos > at; --pos) {
            Journal::Step& s = j.steps[pos - 1 - j.base];
            switch (s.kind) {
            case Journal::Step::kAdded:
                entries.erase(s.key);
                if (keepSteps) back.push_back({Journal::Step::kRemoved, s.key, s.id, nullptr});
                break;
            case Journal::Step::kRemoved:
                entries.emplace(s.key, s.id);
                if (keepSteps) back.push_back({Journal::Step::kAdded, s.key, s.id, nullptr});
                break;
            case Journal::Step::kReplaced: {
                auto now = std::make_unique<Entries>(std::move(entries));
                entries = *s.before;
                if (keepSteps) back.push_back({Journal::Step::kReplaced, {}, {}, std::move(now)});
                break;
            }
            }
            if (!keepSteps) j.steps.pop_back();
        }
        for (Journal::Step& s : back) j.steps.push_back(std::move(s));
    }
};

KvDbDictionary::KvDbDictionary() : mImp(new KvDbDictionaryImp) {}
KvDbDictionary::~KvDbDictionary() = default;

Korv::ErrorStatus KvDbDictionary::getAt(const wchar_t* key, KvDbObject*& obj, KvDb::OpenMode mode) const {
    obj = nullptr;
    KvDbObjectId id;
    Korv::ErrorStatus es = getAt(key, id);
    if (es != Korv::eOk) return es;
    return kvdbOpenObject(obj, id, mode);
}

Korv::ErrorStatus KvDbDictionary::getAt(const wchar_t* key, KvDbObjectId& id) const {
    id.setNull();
    if (!key) return Korv::eBadInput;
    auto it = mImp->entries.find(key);
    if (it == mImp->entries.end()) return Korv::eKeyAbsent;
    id = it->second;
    if (id.isErased()) return Korv::eErasedObject;
    return Korv::eOk;
}

const wchar_t* KvDbDictionary::filedKey(const wchar_t* key) const {
    if (!key) return nullptr;
    auto it = mImp->entries.find(key);
    return it == mImp->entries.end() ? nullptr : it->first.c_str();
}

Korv::ErrorStatus KvDbDictionary::nameAt(KvDbObjectId id, std::wstring& key) const {
    for (const auto& e : mImp->entries)
        if (e.second == id) {
            key = e.first;
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

bool KvDbDictionary::has(const wchar_t* key) const {
    KvDbObjectId id;
    return key && getAt(key, id) == Korv::eOk;
}

bool KvDbDictionary::has(KvDbObjectId id) const {
    for (const auto& e : mImp->entries)
        if (e.second == id) return !id.isErased();
    return false;
}

uint32_t KvDbDictionary::numEntries() const { return static_cast<uint32_t>(mImp->entries.size()); }

Korv::ErrorStatus KvDbDictionary::setAt(const wchar_t* key, KvDbObject* obj, KvDbObjectId& newId) {
    newId.setNull();
    if (!obj) return Korv::eBadInput;
    if (!key || !*key) return Korv::eInvalidKey;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    std::wstring k(key);
    if (k == L"*" || kvdbi::compareNoCase(k, L"*U") == 0) {
        // Anonymous entries get the next free key "*U<n>".
        for (int n = 1;; ++n) {
            std::wstring candidate = L"*U" + std::to_wstring(n);
            if (mImp->entries.find(candidate) == mImp->entries.end()) {
                k = candidate;
                break;
            }
        }
    }
    if (obj->isNewObject()) {
        KvDbDatabase* db = database();
        if (!db) return Korv::eNotInDatabase;
        Korv::ErrorStatus es = kvdbi::appendObject(db, obj, objectId(), newId);
        if (es != Korv::eOk) return es;
    } else {
        if (obj->database() != database() && database()) return Korv::eWrongDatabase;
        obj->state()->owner = objectId();
        newId = obj->objectId();
    }
    // Reactors hear of the open for write before the entries change.
    assertWriteEnabled();
    auto it = mImp->entries.find(k);
    if (it != mImp->entries.end()) {
        KvDbObjectId old = it->second;
        mImp->erase(it);
        if (old != newId) (void)kvdbi::eraseOwned(old, true); // an owned object already erased needs nothing more
    }
    mImp->add(k, newId);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDictionary::remove(const wchar_t* key) {
    KvDbObjectId id;
    return remove(key, id);
}

Korv::ErrorStatus KvDbDictionary::remove(const wchar_t* key, KvDbObjectId& removedId) {
    removedId.setNull();
    if (!key) return Korv::eBadInput;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    auto it = mImp->entries.find(key);
    if (it == mImp->entries.end()) return Korv::eKeyAbsent;
    removedId = it->second;
    assertWriteEnabled();
    mImp->erase(it);
    if (KvDbStub* s = removedId.stub())
        if (s->object) s->object->state()->owner.setNull();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDictionary::remove(KvDbObjectId id) {
    std::wstring key;
    if (nameAt(id, key) != Korv::eOk) return Korv::eKeyAbsent;
    return remove(key.c_str());
}

Korv::ErrorStatus KvDbDictionary::setName(const wchar_t* oldName, const wchar_t* newName) {
    if (!oldName || !newName || !*newName) return Korv::eInvalidKey;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    auto it = mImp->entries.find(oldName);
    if (it == mImp->entries.end()) return Korv::eKeyAbsent;
    auto other = mImp->entries.find(newName);
    if (other != mImp->entries.end() && other != it) return Korv::eDuplicateKey;
    KvDbObjectId id = it->second;
    assertWriteEnabled();
    mImp->erase(it);
    mImp->add(newName, id);
    return Korv::eOk;
}

KvDbDictionaryIterator* KvDbDictionary::newIterator() const {
    std::vector<std::pair<std::wstring, KvDbObjectId>> entries;
    for (const auto& e : mImp->entries)
        if (!e.second.isErased()) entries.push_back(e);
    return new KvDbDictionaryIterator(std::move(entries));
}

KvDbDictionaryIterator* KvDbDictionary::newIterator(const wchar_t* prefix) const {
    const std::wstring_view p = prefix ? prefix : L"";
    // Keys starting with the prefix follow one another in key order, from the first not below it.
    std::vector<std::pair<std::wstring, KvDbObjectId>> entries;
    for (auto it = mImp->entries.lower_bound(p); it != mImp->entries.end(); ++it) {
        if (kvdbi::compareNoCase(std::wstring_view(it->first).substr(0, p.size()), p) != 0) break;
        if (!it->second.isErased()) entries.push_back(*it);
    }
    return new KvDbDictionaryIterator(std::move(entries));
}

bool KvDbDictionary::isEmpty() const {
    for (const auto& e : mImp->entries)
        if (!e.second.isErased()) return false;
    return true;
}

Korv::ErrorStatus KvDbDictionary::subErase(bool erasing) {
    for (const auto& e : mImp->entries)
        (void)kvdbi::eraseOwned(e.second, erasing); // an owned object already erased needs nothing more
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDictionary::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    if (filer->filerType() == KvDb::kUndoFiler)
        if (auto* kept = dynamic_cast<kvdbi::ItemFiler*>(filer)) {
            kept->kept = mImp->keep();
            filer->writeUInt32(kInJournal);
            return filer->filerStatus();
        }
    bool file = filer->filerType() == KvDb::kFileFiler;
    uint32_t n = 0;
    for (const auto& e : mImp->entries)
        if (!file || !e.second.isErased()) ++n;
    filer->writeUInt32(n);
    for (const auto& e : mImp->entries) {
        if (file && e.second.isErased()) continue;
        filer->writeString(e.first.c_str());
        filer->writeHardOwnershipId(e.second);
    }
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbDictionary::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    uint32_t n = 0;
    if (filer->readUInt32(&n) != Korv::eOk) {
        mImp->replaceAll(Entries());
        return filer->filerStatus();
    }
    if (n == kInJournal && filer->filerType() == KvDb::kUndoFiler) {
        auto* f = dynamic_cast<kvdbi::ItemFiler*>(filer);
        auto* hold = f ? dynamic_cast<JournalHold*>(f->kept.get()) : nullptr;
        // A position of another dictionary's journal, or one without its journal: nothing to go back to.
        if (!hold || hold->journal != mImp->journal || hold->at < hold->journal->base) return Korv::eBadInput;
        mImp->revertTo(hold->at);
        return filer->filerStatus();
    }
    // What was read before a failure stays, as the entries read so far.
    Entries next;
    for (uint32_t i = 0; i < n; ++i) {
        std::wstring key;
        KvDbHardOwnershipId id;
        if (filer->readString(key) != Korv::eOk || filer->readHardOwnershipId(&id) != Korv::eOk) break;
        if (!id.isNull() && !key.empty()) next[key] = id;
    }
    mImp->replaceAll(std::move(next));
    return filer->filerStatus();
}

KvDbDictionaryIterator::KvDbDictionaryIterator(std::vector<std::pair<std::wstring, KvDbObjectId>> entries)
    : mEntries(std::move(entries)) {}
KvDbDictionaryIterator::~KvDbDictionaryIterator() = default;
bool KvDbDictionaryIterator::done() const { return mPos >= mEntries.size(); }
bool KvDbDictionaryIterator::next() {
    if (mPos < mEntries.size()) ++mPos;
    return !done();
}
const wchar_t* KvDbDictionaryIterator::name() const { return done() ? nullptr : mEntries[mPos].first.c_str(); }
KvDbObjectId KvDbDictionaryIterator::objectId() const { return done() ? KvDbObjectId() : mEntries[mPos].second; }
Korv::ErrorStatus KvDbDictionaryIterator::getObject(KvDbObject*& obj, KvDb::OpenMode mode) {
    obj = nullptr;
    if (done()) return Korv::eNothingThere;
    return kvdbOpenObject(obj, mEntries[mPos].second, mode);
}

// ---- xrecords ---------------------------------------------------------------------
KvDbXrecord::KvDbXrecord() : mItems(new KvDbItemList) {}
KvDbXrecord::~KvDbXrecord() = default;

Korv::ErrorStatus KvDbXrecord::rbChain(resbuf*& chain, KvDbDatabase*) const {
    chain = kvdbi::chainFromItems(mItems->items);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbXrecord::setFromRbChain(const resbuf* chain, KvDbDatabase*) {
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    std::vector<KvDbItem> items;
    Korv::ErrorStatus es = kvdbi::itemsFromChain(chain, items);
    if (es != Korv::eOk) return es;
    // The open-for-write notice goes out before the items change.
    assertWriteEnabled();
    mItems->items.swap(items);
    return Korv::eOk;
}

int KvDbXrecord::numItems() const { return static_cast<int>(mItems->items.size()); }

Korv::ErrorStatus KvDbXrecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    kvdbi::writeItems(filer, mItems->items);
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbXrecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    std::vector<KvDbItem> items;
    Korv::ErrorStatus es = kvdbi::readItems(filer, items);
    if (es == Korv::eOk) mItems->items.swap(items);
    return filer->filerStatus();
}

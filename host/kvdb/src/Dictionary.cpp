// Dictionaries and xrecords.
#include "KvDbImp.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXrecord.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbDictionary, KvDbObject, 0, 0, 0, L"DICTIONARY", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbXrecord, KvDbObject, 0, 0, 0, L"XRECORD", nullptr)

struct KvDbDictionaryImp {
    std::map<std::wstring, KvDbObjectId, kvdbi::NoCaseLess> entries;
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
        mImp->entries.erase(it);
        if (old != newId) (void)kvdbi::eraseOwned(old, true);  // an owned object already erased needs nothing more
    }
    mImp->entries[k] = newId;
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
    mImp->entries.erase(it);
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
    mImp->entries.erase(it);
    mImp->entries[newName] = id;
    return Korv::eOk;
}

KvDbDictionaryIterator* KvDbDictionary::newIterator() const {
    std::vector<std::pair<std::wstring, KvDbObjectId>> entries;
    for (const auto& e : mImp->entries)
        if (!e.second.isErased()) entries.push_back(e);
    return new KvDbDictionaryIterator(std::move(entries));
}

Korv::ErrorStatus KvDbDictionary::subErase(bool erasing) {
    for (const auto& e : mImp->entries) (void)kvdbi::eraseOwned(e.second, erasing);  // an owned object already erased needs nothing more
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDictionary::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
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
    mImp->entries.clear();
    uint32_t n = 0;
    if (filer->readUInt32(&n) != Korv::eOk) return filer->filerStatus();
    for (uint32_t i = 0; i < n; ++i) {
        std::wstring key;
        KvDbHardOwnershipId id;
        if (filer->readString(key) != Korv::eOk || filer->readHardOwnershipId(&id) != Korv::eOk)
            return filer->filerStatus();
        if (!id.isNull() && !key.empty()) mImp->entries[key] = id;
    }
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

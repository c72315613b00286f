#include "kvrx/KvRxDictionary.h"

#include <cwchar>

#include "ClassDictionary.h"
#include "PairList.h"
#include "kvrx/KvRxService.h"
#ifdef KVRX_HAS_LINKER
#include "kvrx/KvRxDynamicLinker.h"
#endif

KV_DEFINE_MEMBERS(KvRxDictionary, KvRxObject)
KV_DEFINE_MEMBERS(KvRxService, KvRxObject)

KvRxIterator::~KvRxIterator() = default;

KvRxDictionaryIterator::KvRxDictionaryIterator(std::vector<std::pair<std::wstring, KvRxObject*>> entries)
    : mEntries(std::move(entries)) {}
bool KvRxDictionaryIterator::done() const { return mPos >= mEntries.size(); }
bool KvRxDictionaryIterator::next() {
    if (mPos < mEntries.size()) ++mPos;
    return !done();
}
KvRxObject* KvRxDictionaryIterator::object() const { return done() ? nullptr : mEntries[mPos].second; }
const wchar_t* KvRxDictionaryIterator::key() const { return done() ? nullptr : mEntries[mPos].first.c_str(); }

KvRxDictionary::KvRxDictionary() = default;
KvRxDictionary::~KvRxDictionary() = default;

KvRxObject* KvRxDictionary::at(const wchar_t* key) const {
    if (key == nullptr) return nullptr;
    return kvrx::findPair(mEntries, key);
}

KvRxObject* KvRxDictionary::atPut(const wchar_t* key, KvRxObject* object) {
    if (key == nullptr || *key == 0) return nullptr;
    return kvrx::putPair(mEntries, key, object);
}

KvRxObject* KvRxDictionary::remove(const wchar_t* key) {
    if (key == nullptr) return nullptr;
    return kvrx::takePair(mEntries, key);
}

bool KvRxDictionary::has(const wchar_t* key) const {
    if (key == nullptr) return false;
    for (const auto& e : mEntries)
        if (e.first == key) return true;
    return false;
}

uint32_t KvRxDictionary::numEntries() const { return static_cast<uint32_t>(mEntries.size()); }

KvRxDictionaryIterator* KvRxDictionary::newIterator() const { return new KvRxDictionaryIterator(mEntries); }

namespace {

// "ClassDictionary" is a view on the class table: looking up, entering and
// removing go straight to the classes themselves.
class ClassDictionaryView : public KvRxDictionary {
public:
    KvRxObject* at(const wchar_t* key) const override { return kvrxFindKvRxClass(key); }
    KvRxObject* atPut(const wchar_t* key, KvRxObject* object) override {
        KvRxClass* cls = dynamic_cast<KvRxClass*>(object);
        if (key == nullptr || cls == nullptr || std::wcscmp(key, cls->name()) != 0) return nullptr;
        KvRxClass* old = kvrx::classDictionary().find(key);
        if (old == cls) return nullptr;
        if (old) kvrx::classDictionary().remove(old);
        kvrx::classDictionary().add(cls);
        return old;
    }
    KvRxObject* remove(const wchar_t* key) override {
        KvRxClass* cls = kvrx::classDictionary().find(key);
        if (cls) kvrx::classDictionary().remove(cls);
        return cls;
    }
    bool has(const wchar_t* key) const override { return kvrx::classDictionary().find(key) != nullptr; }
    uint32_t numEntries() const override { return static_cast<uint32_t>(kvrx::classDictionary().all().size()); }
    KvRxDictionaryIterator* newIterator() const override {
        std::vector<std::pair<std::wstring, KvRxObject*>> entries;
        for (KvRxClass* c : kvrx::classDictionary().all()) entries.emplace_back(c->name(), c);
        return new KvRxDictionaryIterator(std::move(entries));
    }
};

} // namespace

KvRxDictionary* kvrxSysRegistry() {
    // Entries made while the registry is set up (the linker registers services)
    // already find it; the host runs one user-interface thread.
    static KvRxDictionary* reg = nullptr;
    if (reg != nullptr) return reg;
    KvRxDictionary::rxInit();
    KvRxService::rxInit();
    reg = new KvRxDictionary(); // lives until the process ends
    reg->atPut(L"ClassDictionary", new ClassDictionaryView());
    reg->atPut(L"ServiceDictionary", new KvRxDictionary());
#ifdef KVRX_HAS_LINKER
    KvRxDynamicLinker::rxInit();
    reg->atPut(L"DynamicLinker", new KvRxDynamicLinker());
#endif
    return reg;
}

KvRxDictionary* kvrxClassDictionary() {
    return static_cast<KvRxDictionary*>(kvrxSysRegistry()->at(L"ClassDictionary"));
}

KvRxDictionary* kvrxServiceDictionary() {
    return static_cast<KvRxDictionary*>(kvrxSysRegistry()->at(L"ServiceDictionary"));
}

// ---- services ----------------------------------------------------------------

KvRxService::KvRxService() = default;
KvRxService::~KvRxService() = default;

KvRxObject* kvrxRegisterService(const wchar_t* name) {
    if (name == nullptr || *name == 0) return nullptr;
    KvRxDictionary* services = kvrxServiceDictionary();
    if (KvRxObject* existing = services->at(name)) return existing;
    auto* service = new KvRxService();
    services->atPut(name, service);
    return service;
}

bool kvrxServiceIsRegistered(const wchar_t* name) { return kvrxServiceDictionary()->has(name); }

bool kvrxUnregisterService(const wchar_t* name) {
    KvRxDictionary* services = kvrxServiceDictionary();
    auto* service = dynamic_cast<KvRxService*>(services->at(name));
    if (service == nullptr || !service->unloadable()) return false;
    services->remove(name);
    delete service;
    return true;
}

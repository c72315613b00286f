#include "kvrx/KvRxObject.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "ClassDictionary.h"
#include "PairList.h"
#include "kvbase/strings.h"

// ---- KvRxObject ------------------------------------------------------------

KvRxObject::~KvRxObject() = default;

KvRxClass* KvRxObject::desc() { return kvrx::classDictionary().rootObjectClass(); }
KvRxClass* KvRxObject::isA() const { return KvRxObject::desc(); }

bool KvRxObject::isKindOf(const KvRxClass* cls) const {
    KvRxClass* mine = isA();
    return mine != nullptr && cls != nullptr && mine->isDerivedFrom(cls);
}

KvRxObject* KvRxObject::subQueryX(const KvRxClass* protocolClass) const {
    KvRxClass* cls = isA();
    return cls ? cls->queryX(protocolClass) : nullptr;
}

KvRxObject* KvRxObject::queryX(const KvRxClass* protocolClass) const {
    if (protocolClass == nullptr) return nullptr;
    if (isKindOf(protocolClass)) return const_cast<KvRxObject*>(this);
    return subQueryX(protocolClass);
}

KvRxObject* KvRxObject::clone() const { return nullptr; }
Korv::ErrorStatus KvRxObject::copyFrom(const KvRxObject*) { return Korv::eNotApplicable; }
bool KvRxObject::isEqualTo(const KvRxObject* other) const { return other == this; }
int KvRxObject::comparedTo(const KvRxObject*) const { return 2; }
void KvRxObject::rxInit() { kvrx::classDictionary().rootObjectClass(); }

// ---- KvRxClass -------------------------------------------------------------

KvRxClass::KvRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion, int maintVersion, int proxyFlags,
                     KvRxPseudoConstructor ctor, const wchar_t* dxfName, const wchar_t* appName)
    : mName(name ? name : L""), mParentName(parentName ? parentName : L""), mDxfName(dxfName ? dxfName : L""),
      mAppName(appName ? appName : L""), mDwgVersion(dwgVersion), mMaintVersion(maintVersion), mProxyFlags(proxyFlags),
      mCtor(ctor) {}

KvRxClass::~KvRxClass() = default;

KvRxClass* KvRxClass::desc() { return kvrx::classDictionary().rootClassClass(); }
KvRxClass* KvRxClass::isA() const { return KvRxClass::desc(); }

Korv::ErrorStatus KvRxClass::getClassVersion(int& dwgVersion, int& maintVersion) const {
    dwgVersion = mDwgVersion;
    maintVersion = mMaintVersion;
    return Korv::eOk;
}

bool KvRxClass::isDerivedFrom(const KvRxClass* other) const {
    if (other == nullptr) return false;
    const unsigned long stamp = kvrx::hierarchyStamp();
    if (mLineStamp == stamp && other->mLineStamp == stamp)
        return other->mDepth <= mDepth && mLine[other->mDepth] == other;
    for (const KvRxClass* c = this; c != nullptr; c = c->mParent)
        if (c == other) return true;
    return false;
}

void KvRxClass::setParent(KvRxClass* p) {
    mParent = p;
    kvrx::hierarchyChanged();
}

void KvRxClass::relink(unsigned long stamp) {
    mLineStamp = 0;
    int depth = 0;
    for (const KvRxClass* c = mParent; c != nullptr; c = c->mParent)
        if (++depth >= kLineLength) return; // a deeper class (or a loop of parents) walks
    mDepth = depth;
    for (const KvRxClass* c = this; c != nullptr; c = c->mParent) mLine[depth--] = c;
    mLineStamp = stamp;
}

KvRxObject* KvRxClass::create() const { return mCtor ? mCtor() : nullptr; }

KvRxObject* KvRxClass::addX(KvRxClass* protocolClass, KvRxObject* ext) {
    if (protocolClass == nullptr) return nullptr;
    return kvrx::putPair(mExtensions, protocolClass, ext);
}

KvRxObject* KvRxClass::delX(KvRxClass* protocolClass) { return kvrx::takePair(mExtensions, protocolClass); }

KvRxObject* KvRxClass::getX(const KvRxClass* protocolClass) const { return kvrx::findPair(mExtensions, protocolClass); }

KvRxObject* KvRxClass::queryX(const KvRxClass* protocolClass) const {
    if (protocolClass == nullptr) return nullptr;
    for (const KvRxClass* c = this; c != nullptr; c = c->mParent)
        if (KvRxObject* x = c->getX(protocolClass)) return x;
    return nullptr;
}

// ---- free functions ---------------------------------------------------------

KvRxClass* newKvRxClass(const wchar_t* className, const wchar_t* parentClassName, int dwgVersion, int maintVersion,
                        int proxyFlags, KvRxPseudoConstructor ctor, const wchar_t* dxfName, const wchar_t* appName) {
    if (className == nullptr || *className == 0) return nullptr;
    auto& dict = kvrx::classDictionary();
    if (KvRxClass* existing = dict.find(className)) return existing;
    auto* cls = new KvRxClass(className, parentClassName, dwgVersion, maintVersion, proxyFlags, ctor, dxfName, appName);
    dict.add(cls);
    return cls;
}

KvRxClass* newKvRxClass(const wchar_t* className, const wchar_t* parentClassName, int dwgVersion, int maintVersion,
                        int proxyFlags, KvRxPseudoConstructor ctor, const wchar_t* dxfName, const wchar_t* appName,
                        KvRxAppNameChangeFuncPtr appNameChange) {
    if (className == nullptr || *className == 0) return nullptr;
    auto& dict = kvrx::classDictionary();
    if (KvRxClass* existing = dict.find(className)) return existing;
    KvRxClass* cls =
        newKvRxClass(className, parentClassName, dwgVersion, maintVersion, proxyFlags, ctor, dxfName, appName);
    dict.setAppNameChange(cls, appNameChange);
    return cls;
}

KvRxAppNameChangeFuncPtr kvrxAppNameChange(const KvRxClass* cls) {
    return cls == nullptr ? nullptr : kvrx::classDictionary().appNameChange(cls);
}

std::wstring kvrxAppNameForSave(const KvRxClass* cls, int saveVersion) {
    if (cls == nullptr) return std::wstring();
    std::wstring name = cls->appName();
    if (KvRxAppNameChangeFuncPtr change = kvrxAppNameChange(cls)) change(cls, name, saveVersion);
    return name;
}

KvRxClass* newKvRxClass(const wchar_t* className, const wchar_t* parentClassName, int proxyFlags,
                        KvRxPseudoConstructor ctor, const wchar_t* dxfName, const wchar_t* appName) {
    return newKvRxClass(className, parentClassName, 0, 0, proxyFlags, ctor, dxfName, appName);
}

void deleteKvRxClass(KvRxClass* cls) {
    if (cls == nullptr) return;
    kvrx::classDictionary().remove(cls);
    delete cls;
}

void kvrxBuildClassHierarchy() { kvrx::classDictionary().buildHierarchy(); }

KvRxClass* kvrxFindKvRxClass(const wchar_t* name) {
    if (name == nullptr) return nullptr;
    auto& dict = kvrx::classDictionary();
    if (KvRxClass* c = dict.find(name)) return c;
    return dict.findByDxfName(name);
}

unsigned long kvrxClassDictionaryRevision() { return kvrx::classDictionary().revision(); }

std::vector<KvRxClass*> kvrxAllClasses() { return kvrx::classDictionary().all(); }

// ---- abort ------------------------------------------------------------------

namespace kv {

static int gAbortThrows = -1; // -1: decide from KORVEX_TEST

void setAbortThrows(bool throws) { gAbortThrows = throws ? 1 : 0; }

HostAbort::HostAbort(std::wstring m) : message(std::move(m)), narrow(kv::toUtf8(message)) {}
const char* HostAbort::what() const noexcept { return narrow.c_str(); }

} // namespace kv

void kvrx_abort(const wchar_t* format, ...) {
    wchar_t buf[1024];
    va_list ap;
    va_start(ap, format);
    std::vswprintf(buf, 1024, format ? format : L"", ap);
    va_end(ap);
    bool throws = kv::gAbortThrows == 1 || (kv::gAbortThrows == -1 && std::getenv("KORVEX_TEST") != nullptr);
    if (throws) throw kv::HostAbort(buf);
    std::fprintf(stderr, "korvex: fatal: %s\n", kv::toUtf8(buf).c_str());
    std::fflush(stderr);
    std::abort();
}

#pragma once
// Run-time classes of the host: every persistent or protocol class registers a
// KvRxClass, found by name in the class dictionary, with protocol extensions
// attached by addX and found by queryX (which walks up the parents).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/compat.h"
#include "kvbase/export.h"

class KvRxClass;
namespace kvrx {
class ClassDictionary;
}

class KV_EXPORT KvRxObject {
public:
    virtual ~KvRxObject();

    static KvRxClass* desc();
    static const wchar_t* className() { return L"KvRxObject"; }
    static KvRxObject* cast(const KvRxObject* p) { return const_cast<KvRxObject*>(p); }
    virtual KvRxClass* isA() const;
    bool isKindOf(const KvRxClass* cls) const;

    // The extension object registered for `protocolClass` on this object's class
    // or one of its parents; the object itself when it already is of that class.
    KvRxObject* queryX(const KvRxClass* protocolClass) const;
    KvRxObject* x(const KvRxClass* protocolClass) const { return queryX(protocolClass); }

    virtual KvRxObject* clone() const;
    [[nodiscard]] virtual Korv::ErrorStatus copyFrom(const KvRxObject* other);
    virtual bool isEqualTo(const KvRxObject* other) const;
    // -1 less, 0 equal, 1 greater, 2 not ordered (the default).
    virtual int comparedTo(const KvRxObject* other) const;

    static void rxInit();

protected:
    KvRxObject() = default;
    virtual KvRxObject* subQueryX(const KvRxClass* protocolClass) const;
};

typedef KvRxObject* (*KvRxPseudoConstructor)();

class KV_EXPORT KvRxClass : public KvRxObject {
public:
    KvRxClass(const wchar_t* name, const wchar_t* parentName, int dwgVersion, int maintVersion, int proxyFlags,
              KvRxPseudoConstructor ctor, const wchar_t* dxfName, const wchar_t* appName);
    ~KvRxClass() override;

    static KvRxClass* desc();
    static const wchar_t* className() { return L"KvRxClass"; }
    KvRxClass* isA() const override;

    const wchar_t* name() const { return mName.c_str(); }
    const wchar_t* dxfName() const { return mDxfName.c_str(); }
    const wchar_t* appName() const { return mAppName.c_str(); }
    const wchar_t* parentName() const { return mParentName.c_str(); }
    KvRxClass* myParent() const { return mParent; }
    int proxyFlags() const { return mProxyFlags; }
    int dwgVersion() const { return mDwgVersion; }
    int maintenanceVersion() const { return mMaintVersion; }
    [[nodiscard]] Korv::ErrorStatus getClassVersion(int& dwgVersion, int& maintVersion) const;
    bool isDerivedFrom(const KvRxClass* other) const;
    KvRxPseudoConstructor constructor() const { return mCtor; }
    void setConstructor(KvRxPseudoConstructor ctor) { mCtor = ctor; }
    // Creates an instance through the creation function; null when the class has none.
    KvRxObject* create() const;

    // Attaches `ext` for `protocolClass` and returns the extension it replaces (not deleted).
    KvRxObject* addX(KvRxClass* protocolClass, KvRxObject* ext);
    // Detaches and returns the extension for `protocolClass` (the caller owns it).
    KvRxObject* delX(KvRxClass* protocolClass);
    // The extension on this class or the nearest parent that has one.
    KvRxObject* queryX(const KvRxClass* protocolClass) const;
    KvRxObject* getX(const KvRxClass* protocolClass) const;

    // Host internals. A parent set here makes every class walk its parents
    // until the class dictionary relinks them (relink).
    void setParent(KvRxClass* p);
    size_t extensionCount() const { return mExtensions.size(); }
    // Takes the parents as they are now into the line of ancestors, valid for
    // `stamp` (the hierarchy's stamp, see kvrx::hierarchyStamp).
    void relink(unsigned long stamp);

private:
    friend class kvrx::ClassDictionary; // links parents as classes come and go, then relinks
    std::wstring mName, mParentName, mDxfName, mAppName;
    KvRxClass* mParent = nullptr;
    // The ancestors from the root down, so that isDerivedFrom looks once
    // instead of walking the parents (a cast of a drawing's objects asks it by
    // the hundred thousand): mLine[d] is the ancestor at depth d, mLine[mDepth]
    // the class itself. Valid while mLineStamp is the hierarchy's stamp, which
    // every change of a parent moves on; otherwise the parents are walked.
    static constexpr int kLineLength = 16;
    const KvRxClass* mLine[kLineLength] = {};
    int mDepth = 0;
    unsigned long mLineStamp = 0;
    int mDwgVersion = 0, mMaintVersion = 0, mProxyFlags = 0;
    KvRxPseudoConstructor mCtor = nullptr;
    std::vector<std::pair<const KvRxClass*, KvRxObject*>> mExtensions;
};

// Creates and registers a class in the class dictionary. The parent is looked up by
// name; a parent registered later is linked by kvrxBuildClassHierarchy().
// A class of the same name that is already registered is returned unchanged.
KV_EXPORT KvRxClass* newKvRxClass(const wchar_t* className, const wchar_t* parentClassName, int dwgVersion,
                                  int maintVersion, int proxyFlags = 0, KvRxPseudoConstructor ctor = nullptr,
                                  const wchar_t* dxfName = nullptr, const wchar_t* appName = nullptr);
KV_EXPORT KvRxClass* newKvRxClass(const wchar_t* className, const wchar_t* parentClassName, int proxyFlags = 0,
                                  KvRxPseudoConstructor ctor = nullptr, const wchar_t* dxfName = nullptr,
                                  const wchar_t* appName = nullptr);
// Removes the class from the dictionary and deletes it. Extensions still attached
// are not deleted (their owners detach them). A null class is a no-op.
KV_EXPORT void deleteKvRxClass(KvRxClass* cls);
KV_EXPORT void kvrxBuildClassHierarchy();
// By class name, then by DXF name (legacy drawings name classes by DXF name).
KV_EXPORT KvRxClass* kvrxFindKvRxClass(const wchar_t* name);
/// A number that changes whenever a class enters or leaves the class dictionary (never 0):
/// a class pointer checked at one revision stays the registered class while it lasts.
KV_EXPORT unsigned long kvrxClassDictionaryRevision();
KV_EXPORT std::vector<KvRxClass*> kvrxAllClasses();

// Stops the host. In korvex the process aborts with the message on stderr; in test
// processes (KORVEX_TEST set, or kv::setAbortThrows(true)) it throws kv::HostAbort.
[[noreturn]] KV_EXPORT void kvrx_abort(const wchar_t* format, ...);

namespace kv {
struct KV_EXPORT HostAbort : std::exception {
    explicit HostAbort(std::wstring m);
    const char* what() const noexcept override;
    std::wstring message;
    std::string narrow;
};
KV_EXPORT void setAbortThrows(bool throws);
} // namespace kv

// ---- Class macros ---------------------------------------------------------
// KV_DECLARE_MEMBERS(Class) in the class body; KV_DEFINE_MEMBERS(Class, Parent) or
// KV_DEFINE_MEMBERS_EX(...) in one source file. rxInit() creates the class once;
// a second class object under the same name aborts with "Class mismatch".
// The definitions are [[maybe_unused]]: a class in an unnamed namespace (a test's
// own class) need not call every generated function.
#define KV_DECLARE_MEMBERS(CLASS_NAME)                                                                                 \
private:                                                                                                               \
    static KvRxClass* gpDesc;                                                                                          \
                                                                                                                       \
public:                                                                                                                \
    static CLASS_NAME* cast(const KvRxObject* inPtr) {                                                                 \
        return (inPtr == nullptr || !inPtr->isKindOf(CLASS_NAME::desc()))                                              \
                   ? nullptr                                                                                           \
                   : static_cast<CLASS_NAME*>(const_cast<KvRxObject*>(inPtr));                                         \
    }                                                                                                                  \
    static KvRxClass* desc();                                                                                          \
    KvRxClass* isA() const override;                                                                                   \
    static const wchar_t* className();                                                                                 \
    static void rxInit();                                                                                              \
    static void rxUninit()

#define KV_DEFINE_MEMBERS_EX(CLASS_NAME, PARENT_NAME, DWG_VER, MAINT_VER, PROXY_FLAGS, CTOR, DXF_NAME, APP_NAME)       \
    KvRxClass* CLASS_NAME::gpDesc = nullptr;                                                                           \
    KvRxClass* CLASS_NAME::desc() {                                                                                    \
        if (gpDesc) return gpDesc;                                                                                     \
        return kvrxFindKvRxClass(L## #CLASS_NAME);                                                                     \
    }                                                                                                                  \
    [[maybe_unused]] KvRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }                                 \
    [[maybe_unused]] const wchar_t* CLASS_NAME::className() { return L## #CLASS_NAME; }                                \
    [[maybe_unused]] void CLASS_NAME::rxInit() {                                                                       \
        KvRxClass* existing = kvrxFindKvRxClass(L## #CLASS_NAME);                                                      \
        if (gpDesc != nullptr && existing == gpDesc) return;                                                           \
        if (existing != nullptr) kvrx_abort(L"Class mismatch");                                                        \
        gpDesc = newKvRxClass(L## #CLASS_NAME, PARENT_NAME::className(), DWG_VER, MAINT_VER, PROXY_FLAGS, CTOR,        \
                              DXF_NAME, APP_NAME);                                                                     \
    }                                                                                                                  \
    [[maybe_unused]] void CLASS_NAME::rxUninit() {                                                                     \
        if (gpDesc && kvrxFindKvRxClass(L## #CLASS_NAME) == gpDesc) deleteKvRxClass(gpDesc);                           \
        gpDesc = nullptr;                                                                                              \
    }

#define KV_DEFINE_MEMBERS(CLASS_NAME, PARENT_NAME)                                                                     \
    KV_DEFINE_MEMBERS_EX(CLASS_NAME, PARENT_NAME, 0, 0, 0, nullptr, nullptr, nullptr)

// For classes that can be created by name (database objects read from files).
#define KV_DEFINE_MEMBERS_CREATABLE(CLASS_NAME, PARENT_NAME, DWG_VER, MAINT_VER, PROXY_FLAGS, DXF_NAME, APP_NAME)      \
    static KvRxObject* kvMake##CLASS_NAME() { return new CLASS_NAME(); }                                               \
    KV_DEFINE_MEMBERS_EX(CLASS_NAME, PARENT_NAME, DWG_VER, MAINT_VER, PROXY_FLAGS, kvMake##CLASS_NAME, DXF_NAME,       \
                         APP_NAME)

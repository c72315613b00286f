#pragma once
/// \file The guarded registration every feature module gives its run-time classes:
/// registering again while the class dictionary holds the same class object does
/// nothing, another object under the name ends the host with "Class mismatch";
/// desc() hands out a cached class only while the dictionary still holds it.
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvbase/compat.h"
#include "kvrx/KvRxObject.h"

namespace zeva {
/// The product description every module's registration descriptions carry.
inline constexpr const wchar_t* kProductDescription = L"Trelvo Extensions areas and quantities";
/// "<moduleOrPrefix>|Product Desc: <product> |Company: … |WEB Address: …" (at most 254 characters).
ZEVA_BASEDB_API std::wstring registrationDescription(const wchar_t* moduleOrPrefix, const wchar_t* product);
/// `name` in upper case, cut to 63 characters.
ZEVA_BASEDB_API std::wstring upperDxfName(const wchar_t* name);
/// True when `cached` is still the class registered under `name` (nothing to do);
/// aborts with "Class mismatch" on another class object under that name.
ZEVA_BASEDB_API bool alreadyRegistered(const wchar_t* name, KvRxClass* cached);
/// The cached class when the class dictionary still holds it under `name`; else the
/// cache is cleared and the dictionary's class (or null) returned.
ZEVA_BASEDB_API KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached);
/// The same, looking the name up only when the class dictionary changed since `checked`.
ZEVA_BASEDB_API KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached, unsigned long& checked);

/// One of a module's own run-time classes in its class table.
struct ClassRow {
    void (*rxInit)();
    void (*rxUninit)();
    KvRxClass* (*desc)();
};
/// The class table's row of a module class.
#define ZEVA_CLASS_ROW(CLASS_NAME)                                                                                     \
    zeva::ClassRow { &CLASS_NAME::rxInit, &CLASS_NAME::rxUninit, &CLASS_NAME::desc }

/// Registers the table's classes in table order: a parent stands before its children.
ZEVA_BASEDB_API void registerClassRows(const ClassRow* rows, size_t count);
/// The order the table's classes are removed in, as row indexes: from the last row to the first,
/// except that a class waits until every class of the table derived from it is gone (children
/// before parents). Taken from the registered classes' hierarchy, so no hand-kept list can go
/// stale; a row whose class is not registered keeps its place.
ZEVA_BASEDB_API std::vector<size_t> classRemovalOrder(const ClassRow* rows, size_t count);
/// Removes the table's classes in classRemovalOrder, each first dropped from the
/// display-properties tree, which outlives the module.
ZEVA_BASEDB_API void unregisterClassRows(const ClassRow* rows, size_t count);
template <size_t N>
void registerClassRows(const ClassRow (&rows)[N]) {
    registerClassRows(rows, N);
}
template <size_t N>
void unregisterClassRows(const ClassRow (&rows)[N]) {
    unregisterClassRows(rows, N);
}

/// Drops the module's framework classes (those its class registrars enter, which
/// QelAppMox::unRegisterClasses removes) from the display-properties tree, which outlives the
/// module; ZevaDbModuleApp::unRegisterClasses calls it right before that removal.
ZEVA_BASEDB_API void dropModuleClassesFromDisplayTree(HINSTANCE module);

/// One class name of an earlier release: a second run-time class beside a current class whose
/// creation function builds an object of the current class, so old drawings open with live objects.
struct LegacyClassRow {
    const wchar_t* suffix; ///< the legacy name is the table's prefix + suffix
    const wchar_t* parent; ///< as registered
    bool database;         ///< database kind (format 33/0, flags 0, DXF name, description); else plain (80)
    KvRxPseudoConstructor ctor;
};

/// A module's legacy class names in registration order, registered with the guarded rule of
/// every registration (registering again with the same class object does nothing).
///
/// The table owns nothing and has nothing to destroy: the module's stop drops its classes through
/// it, and a host shut down from the process's exit handlers (a session held in a static) stops
/// the module after the module's own statics are gone. So the class objects found are kept in an
/// array the module gives (one per row, zero-initialised), not in the table.
class ZEVA_BASEDB_API LegacyClassTable {
public:
    template <std::size_t N>
    constexpr LegacyClassTable(const wchar_t* prefix, const LegacyClassRow (&rows)[N], KvRxClass* (&cache)[N])
        : mPrefix(prefix ? prefix : L""), mRows(rows), mCount(static_cast<int>(N)), mCache(cache) {}
    int count() const { return mCount; }
    /// The legacy name of row `row` (0-based); empty outside the table.
    std::wstring name(int row) const;
    /// The cached class object of the row; looked up by name while the cache is empty.
    KvRxClass* cls(int row);
    void registerRow(int row);
    /// All rows in table order / all rows in reverse order.
    void registerAll();
    /// Each class first dropped from the display-properties tree, as for a class table.
    void unRegisterAll();

private:
    bool valid(int row) const { return row >= 0 && row < mCount; }
    const wchar_t* mPrefix;
    const LegacyClassRow* mRows;
    int mCount;
    KvRxClass** mCache;
};
static_assert(std::is_trivially_destructible<LegacyClassTable>::value,
              "a module may be stopped after its statics were destroyed");
} // namespace zeva

/// The run-time class members of a module class, registered through REGISTER_EXPR with the guarded
/// rule above; desc() hands out the cached class only while the class dictionary still holds it.
#define ZEVA_DEFINE_RX(CLASS_NAME, REGISTER_EXPR)                                                                      \
    KvRxClass* CLASS_NAME::gpDesc = nullptr;                                                                           \
    static unsigned long gDescChecked##CLASS_NAME = 0;                                                                 \
    KvRxClass* CLASS_NAME::desc() { return zeva::validDesc(L## #CLASS_NAME, gpDesc, gDescChecked##CLASS_NAME); }       \
    KvRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }                                                  \
    const wchar_t* CLASS_NAME::className() { return L## #CLASS_NAME; }                                                 \
    void CLASS_NAME::rxInit() {                                                                                        \
        if (zeva::alreadyRegistered(L## #CLASS_NAME, gpDesc)) return;                                                  \
        gpDesc = REGISTER_EXPR;                                                                                        \
    }                                                                                                                  \
    void CLASS_NAME::rxUninit() {                                                                                      \
        if (gpDesc != nullptr && kvrxFindKvRxClass(L## #CLASS_NAME) == gpDesc) deleteKvRxClass(gpDesc);                \
        gpDesc = nullptr;                                                                                              \
    }

/// In the class body of a module class: the host's run-time members and the class's one creation
/// function (shared with its legacy registrations).
#define ZEVA_DECLARE_RX_MEMBERS(CLASS_NAME)                                                                            \
    KV_DECLARE_MEMBERS(CLASS_NAME);                                                                                    \
                                                                                                                       \
public:                                                                                                                \
    static KvRxObject* pseudoConstructor()

/// The typed open of a module class (zeva::openAs: 16 null id, 46 another class).
#define ZEVA_DECLARE_OPEN(CLASS_NAME)                                                                                  \
    [[nodiscard]] static Korv::ErrorStatus open(CLASS_NAME*& out, KvDbObjectId id, KvDb::OpenMode mode,                \
                                                bool openErased = false) {                                             \
        return zeva::openAs(out, id, mode, openErased);                                                                \
    }

/// The typed fetch of a module class from its drawing's top transaction (zeva::openTransAs).
#define ZEVA_DECLARE_OPEN_TRANS(CLASS_NAME)                                                                            \
    [[nodiscard]] static Korv::ErrorStatus openTrans(CLASS_NAME*& out, KvDbObjectId id, KvDb::OpenMode mode,           \
                                                     bool openErased = false) {                                        \
        return zeva::openTransAs(out, id, mode, openErased);                                                           \
    }

/// The run-time members, the creation function and both typed opens.
#define ZEVA_DECLARE_MEMBERS(CLASS_NAME)                                                                               \
    ZEVA_DECLARE_RX_MEMBERS(CLASS_NAME);                                                                               \
    ZEVA_DECLARE_OPEN(CLASS_NAME)                                                                                      \
    ZEVA_DECLARE_OPEN_TRANS(CLASS_NAME)

/// The creation function: a new object built from the arguments; null when construction fails (a
/// constructor that finds no working drawing, or no memory).
#define ZEVA_DEFINE_CTOR(CLASS_NAME, ...)                                                                              \
    KvRxObject* CLASS_NAME::pseudoConstructor() {                                                                      \
        try {                                                                                                          \
            return new CLASS_NAME(__VA_ARGS__);                                                                        \
        } catch (...) {                                                                                                \
            return nullptr;                                                                                            \
        }                                                                                                              \
    }

#pragma once
/// \file Run-time class members of the priorities module's classes and the ways they register
/// with the host: database kind (drawing-format version 33, maintenance version 0, proxy flags
/// 895, DXF name = class name in upper case, description "ZevaPrioritiesDb|Product Desc: …") and
/// transient kind (80, no DXF name, no description). Registration is guarded as every module's
/// is (ZevaBaseDb/ZevaDbRx.h).
#include <string>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxAppNameChange.h"
#include "kvrx/KvRxObject.h"

#define ZEVA_PRIORITIESDB_API KV_EXPORT

class KvDbDatabase;
class KvDbDwgFiler;
class QelObjRelGraph;
class KvDbDxfFiler;

namespace zp {
/// The module's name, as it registers and loads its resources.
inline constexpr const wchar_t* kModuleName = L"ZevaPrioritiesDb";
ZEVA_PRIORITIESDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                                                KvRxAppNameChangeFuncPtr appNameChange = nullptr);
ZEVA_PRIORITIESDB_API KvRxClass* registerTransientKind(const wchar_t* name, const wchar_t* parent,
                                                       KvRxPseudoConstructor ctor);
ZEVA_PRIORITIESDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
/// The module's resource text `id` (the module takes its texts from the framework's resource
/// module); empty when it lacks it.
ZEVA_PRIORITIESDB_API std::wstring moduleText(unsigned id);
/// The working drawing of the host (null without one).
ZEVA_PRIORITIESDB_API KvDbDatabase* workingDrawing();
/// The version head of every filed class of the module, read after the base class's fields:
/// 301 for a framework version above 80 or a class version above `currentVersion`. Then the
/// object's drawing is migrated (ZevaDbVarsPriorities::migrateVars).
[[nodiscard]] ZEVA_PRIORITIESDB_API Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, const KvDbObject* object,
                                                                   short& frameworkVersion, short& classVersion,
                                                                   short currentVersion);

/// The entities of every layout and loaded external reference of the drawing, block by block
/// in block-table order (`forward`) or backwards; empty without a drawing.
ZEVA_PRIORITIESDB_API void layoutAndReferenceEntities(KvDbDatabase* db, bool forward, KvDbObjectIdArray& ids);

/// Opens the current record of a symbol-table iterator; the open status, `out` null on failure.
template <class Record, class Iterator>
[[nodiscard]] Korv::ErrorStatus openIteratorRecord(Iterator* it, Record*& out, KvDb::OpenMode mode,
                                                   bool openErased = false) {
    out = nullptr;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = it->getRecordId(id); es != Korv::eOk) return es;
    return kvdbOpenObject(out, id, mode, openErased);
}

/// Suspends the drawing's object relation graph for a scope unless it is suspended already;
/// resumes it at the end only when it suspended it.
class ZEVA_PRIORITIESDB_API GraphSuspension {
public:
    explicit GraphSuspension(KvDbDatabase* db = nullptr);
    ~GraphSuspension();
    GraphSuspension(const GraphSuspension&) = delete;
    GraphSuspension& operator=(const GraphSuspension&) = delete;
    bool suspendedHere() const { return mGraph != nullptr; }

private:
    QelObjRelGraph* mGraph = nullptr;
};
} // namespace zp

/// In the class body: the host's members plus the class's one creation function (shared with
/// its legacy registration) and the typed opens.
#define ZP_DECLARE_MEMBERS(CLASS_NAME)                                                                                 \
    ZEVA_DECLARE_RX_MEMBERS(CLASS_NAME);                                                                               \
    ZEVA_DECLARE_OPEN(CLASS_NAME)

#define ZP_DEFINE_CTOR(CLASS_NAME) ZEVA_DEFINE_CTOR(CLASS_NAME)

#define ZP_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                          \
    ZP_DEFINE_CTOR(CLASS_NAME)                                                                                         \
    ZEVA_DEFINE_RX(CLASS_NAME, zp::registerDbKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))
#define ZP_DEFINE_TRANSIENT(CLASS_NAME, PARENT_NAME)                                                                   \
    ZP_DEFINE_CTOR(CLASS_NAME)                                                                                         \
    ZEVA_DEFINE_RX(CLASS_NAME, zp::registerTransientKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))

#pragma once
/// \file Run-time class members of the roof module's classes and the ways they register with
/// the host: database kind (drawing-format version 33, maintenance version 0, proxy flags 895,
/// DXF name = class name in upper case, description "ZevaRoofDb|Product Desc: …"), transient
/// display data (80, no DXF name, no description) and classes without creation function.
/// Registration is guarded as every module's is (ZevaBaseDb/ZevaDbRx.h).
#include <string>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxAppNameChange.h"
#include "kvrx/KvRxObject.h"

#define ZEVA_ROOFDB_API KV_EXPORT

class KvDbDwgFiler;
class KvDbDxfFiler;

namespace zr {
/// The module's name, as it registers and loads its resources.
inline constexpr const wchar_t* kModuleName = L"ZevaRoofDb";
/// The database kind; `appNameChange` is the host's callback for changes of the registered
/// application name (null: none).
ZEVA_ROOFDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                                          KvRxAppNameChangeFuncPtr appNameChange = nullptr);
ZEVA_ROOFDB_API KvRxClass* registerTransientKind(const wchar_t* name, const wchar_t* parent,
                                                 KvRxPseudoConstructor ctor);
ZEVA_ROOFDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
/// The module's resource text `id` (empty when the resource module lacks it).
ZEVA_ROOFDB_API std::wstring moduleText(unsigned id);

/// The version head of every filed class of the module (ZevaBaseDb/ZevaDbFiling.h), read after
/// the base class's fields: 301 for a framework version above 80 or a class version above
/// `currentVersion`. Then the object's drawing is migrated (ZevaDbVarsRoof::migrateVars) before
/// the class reads its own fields.
[[nodiscard]] ZEVA_ROOFDB_API Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, const KvDbObject* object,
                                                             short& frameworkVersion, short& classVersion,
                                                             short currentVersion);

} // namespace zr

/// In the class body: the host's members plus the class's one creation function (shared with
/// its legacy registration) and the typed opens.
#define ZR_DECLARE_MEMBERS(CLASS_NAME) ZEVA_DECLARE_MEMBERS(CLASS_NAME)

#define ZR_DEFINE_CTOR(CLASS_NAME) ZEVA_DEFINE_CTOR(CLASS_NAME)

#define ZR_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                          \
    ZR_DEFINE_CTOR(CLASS_NAME)                                                                                         \
    ZEVA_DEFINE_RX(CLASS_NAME, zr::registerDbKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))
#define ZR_DEFINE_TRANSIENT(CLASS_NAME, PARENT_NAME)                                                                   \
    ZR_DEFINE_CTOR(CLASS_NAME)                                                                                         \
    ZEVA_DEFINE_RX(CLASS_NAME, zr::registerTransientKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))

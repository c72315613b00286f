#pragma once
/// \file Run-time class members of the shadow module's classes and the way they register with
/// the host: database kind (drawing-format version 33, maintenance version 0, proxy flags 895,
/// DXF name = class name in upper case, description "ZevaShadowDb|Product Desc: …"), guarded as
/// every module's registration is (ZevaBaseDb/ZevaDbRx.h).
#include <string>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxAppNameChange.h"
#include "kvrx/KvRxObject.h"

#define ZEVA_SHADOWDB_API KV_EXPORT

class KvDbDatabase;

namespace zs {
/// The module's name, as it registers and loads its resources.
inline constexpr const wchar_t* kModuleName = L"ZevaShadowDb";
/// The database kind; `appNameChange` is the host's callback for changes of the registered
/// application name (null: none).
ZEVA_SHADOWDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                                            KvRxAppNameChangeFuncPtr appNameChange = nullptr);
ZEVA_SHADOWDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
/// The module's resource text `id` (empty when the resource module lacks it).
ZEVA_SHADOWDB_API std::wstring moduleText(unsigned id);
/// The working drawing of the host (null without one).
ZEVA_SHADOWDB_API KvDbDatabase* workingDrawing();
/// Drawing units per metre of the working drawing's linear unit: 2 gives 1, 23 10, 24 100,
/// 25 1000, 30 3.28, 31 39.37, any other code (or no drawing) 1.
ZEVA_SHADOWDB_API double unitsPerMetre();
ZEVA_SHADOWDB_API double unitsPerMetre(int unitCode);
} // namespace zs

/// In the class body: the host's members plus the class's one creation function (shared with
/// its legacy registration) and the typed opens (16 null id, 46 another class, a proxy too).
#define ZS_DECLARE_MEMBERS(CLASS_NAME) ZEVA_DECLARE_MEMBERS(CLASS_NAME)

#define ZS_DEFINE_CTOR(CLASS_NAME) ZEVA_DEFINE_CTOR(CLASS_NAME)

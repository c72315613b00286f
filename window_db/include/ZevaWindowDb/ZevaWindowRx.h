#pragma once
/// \file Run-time class members of the window module's classes and the way its settings class
/// registers with the host: drawing-format version 33, maintenance version 0, proxy flags 895,
/// DXF name = class name in upper case, description "ZevaWindowDb|Product Desc: …".
/// Registration is guarded as every module's is (ZevaBaseDb/ZevaDbRx.h).
#include <string>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxAppNameChange.h"
#include "kvrx/KvRxObject.h"

#define ZEVA_WINDOWDB_API KV_EXPORT

namespace zw {
/// The module's name, as it registers and loads its resources.
inline constexpr const wchar_t* kModuleName = L"ZevaWindowDb";
/// The database kind; `appNameChange` is the host's callback for changes of the registered
/// application name (null: none).
ZEVA_WINDOWDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                                            KvRxAppNameChangeFuncPtr appNameChange = nullptr);
ZEVA_WINDOWDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
/// The module's resource text `id` (empty when the resource module lacks it).
ZEVA_WINDOWDB_API std::wstring moduleText(unsigned id);
} // namespace zw

/// In the class body: the host's members plus the class's creation function and the typed opens.
#define ZW_DECLARE_MEMBERS(CLASS_NAME) ZEVA_DECLARE_MEMBERS(CLASS_NAME)

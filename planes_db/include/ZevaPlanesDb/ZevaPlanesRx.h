#pragma once
/// \file Run-time class members of the planes module's classes and the way its filed classes
/// register with the host: drawing-format version 33, maintenance version 0, proxy flags 895,
/// DXF name = class name in upper case, description "ZevaPlanesDb|Product Desc: …".
/// Registration is guarded as every module's is (ZevaBaseDb/ZevaDbRx.h).
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvrx/KvRxAppNameChange.h"
#include "kvrx/KvRxObject.h"

#define ZEVA_PLANESDB_API KV_EXPORT

namespace zpl {
/// The module's name, as it registers and loads its resources.
inline constexpr const wchar_t* kModuleName = L"ZevaPlanesDb";
/// A filed kind of the module; `appNameChange` is the host's callback for changes of the
/// registered application name (null: none).
ZEVA_PLANESDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                                            KvRxAppNameChangeFuncPtr appNameChange = nullptr);
ZEVA_PLANESDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
} // namespace zpl

/// In the class body: the host's members plus the class's creation function and the typed opens.
#define ZPL_DECLARE_MEMBERS(CLASS_NAME) ZEVA_DECLARE_MEMBERS(CLASS_NAME)

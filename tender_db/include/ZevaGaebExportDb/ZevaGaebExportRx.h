#pragma once
/// \file Run-time class members of the module's classes: the filed classes register
/// as database kinds (version 33, maintenance 0, proxy flags 895, DXF name = class name
/// in upper case), the others without creation data. Registration is guarded (the same
/// class object again does nothing, another one ends the host with "Class mismatch").
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvrx/KvRxAppNameChange.h"

namespace zg {
/// "ZevaGaebExportDb|Product Desc: … " or the legacy form with `prefix`.
ZEVA_GAEBDB_API std::wstring registrationDescription(const wchar_t* prefix = L"ZevaGaebExportDb");
/// A filed class; `appNameChange` is the host's application-name change callback (null: none).
ZEVA_GAEBDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                                          KvRxAppNameChangeFuncPtr appNameChange = nullptr);
ZEVA_GAEBDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
} // namespace zg

#define ZG_DECLARE_MEMBERS(CLASS_NAME) ZEVA_DECLARE_RX_MEMBERS(CLASS_NAME)

/// The members of a filed class: also the registration with an application-name change callback.
#define ZG_DECLARE_DB_MEMBERS(CLASS_NAME)                                                                              \
    ZG_DECLARE_MEMBERS(CLASS_NAME);                                                                                    \
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange)

#define ZG_DEFINE_RX(CLASS_NAME, REGISTER_EXPR) ZEVA_DEFINE_RX(CLASS_NAME, REGISTER_EXPR)

#define ZG_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                          \
    ZEVA_DEFINE_CTOR(CLASS_NAME)                                                                                       \
    void CLASS_NAME::rxInit(KvRxAppNameChangeFuncPtr appNameChange) {                                                  \
        if (zeva::alreadyRegistered(L## #CLASS_NAME, gpDesc)) return;                                                  \
        gpDesc = zg::registerDbKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor, appNameChange);      \
    }                                                                                                                  \
    ZEVA_DEFINE_RX(CLASS_NAME, zg::registerDbKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))
#define ZG_DEFINE_NOCTOR(CLASS_NAME, PARENT_NAME)                                                                      \
    KvRxObject* CLASS_NAME::pseudoConstructor() { return nullptr; }                                                    \
    ZG_DEFINE_RX(CLASS_NAME, zg::registerNoCtor(L## #CLASS_NAME, PARENT_NAME))

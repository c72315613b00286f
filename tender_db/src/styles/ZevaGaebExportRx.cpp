/// \file Registration of the module's run-time classes.
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"

namespace zg {

std::wstring registrationDescription(const wchar_t* prefix) {
    return zeva::registrationDescription(prefix, L"Trelvo Extensions tender export");
}

KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                          KvRxAppNameChangeFuncPtr appNameChange) {
    return newKvRxClass(name, parent, 33, 0, 895, ctor, zeva::upperDxfName(name).c_str(),
                        registrationDescription().c_str(), appNameChange);
}

KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent) {
    return newKvRxClass(name, parent, 0, static_cast<KvRxPseudoConstructor>(nullptr), nullptr, nullptr);
}

} // namespace zg

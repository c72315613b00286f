/// \file Registration of the module's run-time classes with the host.
#include "ZevaPlanesDb/ZevaPlanesRx.h"

namespace zpl {

KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                          KvRxAppNameChangeFuncPtr appNameChange) {
    return newKvRxClass(name, parent, 33, 0, 895, ctor, zeva::upperDxfName(name).c_str(),
                        zeva::registrationDescription(kModuleName, zeva::kProductDescription).c_str(), appNameChange);
}

KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent) {
    return newKvRxClass(name, parent, 0, static_cast<KvRxPseudoConstructor>(nullptr), nullptr, nullptr);
}

} // namespace zpl

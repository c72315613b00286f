/// \file Registration of the module's run-time classes with the host, its resource texts and the
/// unit factor of the working drawing.
#include "ZevaShadowDb/ZevaShadowRx.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelResMgr.h"

namespace zs {

KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                          KvRxAppNameChangeFuncPtr appNameChange) {
    return newKvRxClass(name, parent, 33, 0, 895, ctor, zeva::upperDxfName(name).c_str(),
                        zeva::registrationDescription(kModuleName, zeva::kProductDescription).c_str(), appNameChange);
}

KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent) {
    return newKvRxClass(name, parent, 0, static_cast<KvRxPseudoConstructor>(nullptr), nullptr, nullptr);
}

std::wstring moduleText(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(kModuleName, id, text);
    return text;
}

KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

double unitsPerMetre(int unitCode) {
    switch (unitCode) {
    case 2: return 1.0;
    case 23: return 10.0;
    case 24: return 100.0;
    case 25: return 1000.0;
    case 30: return 3.28;
    case 31: return 39.37;
    default: return 1.0;
    }
}

double unitsPerMetre() {
    KvDbDatabase* db = workingDrawing();
    return db != nullptr ? unitsPerMetre(QzDbUtils::dwgUnitCode(db)) : 1.0;
}

} // namespace zs

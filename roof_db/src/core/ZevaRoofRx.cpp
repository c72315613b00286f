/// \file Registration of the module's run-time classes with the host, its resource texts and
/// the version head of its filed classes.
#include "ZevaRoofDb/ZevaRoofRx.h"

#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "qelbase/QelResMgr.h"

namespace zr {

KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                          KvRxAppNameChangeFuncPtr appNameChange) {
    return newKvRxClass(name, parent, 33, 0, 895, ctor, zeva::upperDxfName(name).c_str(),
                        zeva::registrationDescription(kModuleName, zeva::kProductDescription).c_str(), appNameChange);
}

KvRxClass* registerTransientKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor) {
    return newKvRxClass(name, parent, 80, ctor, nullptr, nullptr);
}

KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent) {
    return newKvRxClass(name, parent, 0, static_cast<KvRxPseudoConstructor>(nullptr), nullptr, nullptr);
}

std::wstring moduleText(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(kModuleName, id, text);
    return text;
}

Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, const KvDbObject* object, short& frameworkVersion,
                               short& classVersion, short currentVersion) {
    if (Korv::ErrorStatus es = zeva::readVersions(filer, frameworkVersion, classVersion, currentVersion);
        es != Korv::eOk)
        return es;
    ZevaDbVarsRoof::migrateVars(object != nullptr ? object->database() : nullptr);
    return Korv::eOk;
}

} // namespace zr

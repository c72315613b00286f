/// \file Registration of the module's run-time classes with the host and its resource texts.
#include "ZevaUtilDb/ZevaUtilRx.h"

#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelResMgr.h"

namespace zu {

KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor) {
    return newKvRxClass(name, parent, 33, 0, 895, ctor, zeva::upperDxfName(name).c_str(),
                        zeva::registrationDescription(kModuleName, zeva::kProductDescription).c_str());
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

KvDbDatabase* drawingOf(const KvDbObject* object) {
    if (object != nullptr && object->database() != nullptr) return object->database();
    return workingDrawing();
}

} // namespace zu

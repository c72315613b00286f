/// \file Registration of the module's run-time classes with the host.
#include "ZevaQuantitiesDb/ZevaQntRx.h"

#include "ZevaBaseDb/ZevaDbRx.h"

namespace zq {

std::wstring registrationDescription(const wchar_t* moduleOrPrefix) {
    return zeva::registrationDescription(moduleOrPrefix, zeva::kProductDescription);
}

std::wstring upperDxfName(const wchar_t* name) { return zeva::upperDxfName(name); }

KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor) {
    return newKvRxClass(name, parent, 33, 0, 895, ctor, upperDxfName(name).c_str(),
                        registrationDescription(L"ZevaQuantitiesDb").c_str());
}

KvRxClass* registerPlainKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor) {
    return newKvRxClass(name, parent, 80, ctor, nullptr, nullptr);
}

KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent) {
    return newKvRxClass(name, parent, 0, static_cast<KvRxPseudoConstructor>(nullptr), nullptr, nullptr);
}

bool alreadyRegistered(const wchar_t* name, KvRxClass* cached) { return zeva::alreadyRegistered(name, cached); }

KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached) { return zeva::validDesc(name, cached); }

KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached, unsigned long& checked) {
    return zeva::validDesc(name, cached, checked);
}

} // namespace zq

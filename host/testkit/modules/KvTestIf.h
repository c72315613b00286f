#pragma once
// The service shared by the linker test modules: KvTestProvider attaches an
// implementation to the run-time class of its settings class
// "KvTestVarsProvider"; anyone finds it by class names alone.
#include "kvrx/KvRxObject.h"

class KvTestIfAnswer : public KvRxObject {
public:
    static KvRxClass* desc() { return kvrxFindKvRxClass(L"KvTestIfAnswer"); }
    static KvTestIfAnswer* cast(const KvRxObject* o) {
        KvRxClass* d = desc();
        return o && d && o->isKindOf(d) ? static_cast<KvTestIfAnswer*>(const_cast<KvRxObject*>(o)) : nullptr;
    }
    KvRxClass* isA() const override { return desc(); }
    virtual int answer() const = 0;
};

// The service, or null when the provider is not loaded.
inline KvTestIfAnswer* queryTestAnswer() {
    KvRxClass* settings = kvrxFindKvRxClass(L"KvTestVarsProvider");
    KvRxClass* service = KvTestIfAnswer::desc();
    if (settings == nullptr || service == nullptr) return nullptr;
    return KvTestIfAnswer::cast(settings->queryX(service));
}

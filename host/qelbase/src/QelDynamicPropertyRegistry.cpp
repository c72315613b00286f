// The architecture framework's registry of dynamic properties.
#include "qelbase/QelDynamicPropertyRegistry.h"

#include <algorithm>
#include <memory>

#include "kvcore/KvOpm.h"
#include "kvwin/kernel.h"

namespace {
std::unique_ptr<QelDynamicPropertyRegistry>& registryHolder() {
    static std::unique_ptr<QelDynamicPropertyRegistry> holder;
    return holder;
}
} // namespace

QelDynamicPropertyRegistry* QelDynamicPropertyRegistry::get(bool create) {
    std::unique_ptr<QelDynamicPropertyRegistry>& holder = registryHolder();
    if (!holder && create) holder = std::make_unique<QelDynamicPropertyRegistry>();
    return holder.get();
}

void QelDynamicPropertyRegistry::reset() { registryHolder().reset(); }

bool QelDynamicPropertyRegistry::addProperty(const wchar_t* className, CQelDynamicProperty* property, long flags) {
    if (property == nullptr || className == nullptr || *className == L'\0') return false;
    for (const Attachment& a : mAttached)
        if (a.property == property && _wcsicmp(a.className.c_str(), className) == 0) return false;
    if (!kvopm::addProperty(className, property, flags)) return false;
    mAttached.push_back({className, property, flags});
    return true;
}

bool QelDynamicPropertyRegistry::removeProperty(const wchar_t* className, DISPID id) {
    if (className == nullptr) return false;
    auto it = std::find_if(mAttached.begin(), mAttached.end(), [&](const Attachment& a) {
        return a.property->dispId() == id && _wcsicmp(a.className.c_str(), className) == 0;
    });
    if (it == mAttached.end()) return false;
    const bool removed = kvopm::removeProperty(className, it->property);
    mAttached.erase(it);
    return removed;
}

long QelDynamicPropertyRegistry::flagsOf(const wchar_t* className, DISPID id) const {
    for (const Attachment& a : mAttached)
        if (a.property->dispId() == id && className != nullptr && _wcsicmp(a.className.c_str(), className) == 0)
            return a.flags;
    return -1;
}

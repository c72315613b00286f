// The framework's grip root class and its registry of grip factories.
#include "qelbase/QelGrip.h"

#include <algorithm>

#include "kvwin/kernel.h"

KV_DEFINE_MEMBERS(QelGrip, KvRxObject)

namespace {
std::unique_ptr<QelGripFactoryRegistry>& gripRegistryHolder() {
    static std::unique_ptr<QelGripFactoryRegistry> holder;
    return holder;
}

bool sameModule(const QelGripFactory& factory, const wchar_t* moduleName) {
    return moduleName != nullptr && _wcsicmp(factory.moduleName(), moduleName) == 0;
}
} // namespace

QelGripFactoryRegistry* QelGripFactoryRegistry::get(bool create) {
    std::unique_ptr<QelGripFactoryRegistry>& holder = gripRegistryHolder();
    if (!holder && create) {
        holder = std::make_unique<QelGripFactoryRegistry>();
        // Grip classes name "QelGrip" as their parent.
        QelGrip::rxInit();
    }
    return holder.get();
}

void QelGripFactoryRegistry::reset() { gripRegistryHolder().reset(); }

Korv::ErrorStatus QelGripFactoryRegistry::registerFactory(QelGripFactory* factory) {
    if (factory == nullptr) return Korv::eBadInput;
    if (factory->moduleName() == nullptr || *factory->moduleName() == L'\0') {
        delete factory;
        return Korv::eBadInput;
    }
    for (const auto& f : mFactories)
        if (f.get() == factory) return Korv::eDuplicateKey;
    mFactories.emplace_back(factory);
    return Korv::eOk;
}

int QelGripFactoryRegistry::removeFactories(const wchar_t* moduleName) {
    const auto before = mFactories.size();
    mFactories.erase(
        std::remove_if(mFactories.begin(), mFactories.end(),
                       [&](const std::unique_ptr<QelGripFactory>& f) { return sameModule(*f, moduleName); }),
        mFactories.end());
    return static_cast<int>(before - mFactories.size());
}

int QelGripFactoryRegistry::factoryCount(const wchar_t* moduleName) const {
    return static_cast<int>(
        std::count_if(mFactories.begin(), mFactories.end(),
                      [&](const std::unique_ptr<QelGripFactory>& f) { return sameModule(*f, moduleName); }));
}

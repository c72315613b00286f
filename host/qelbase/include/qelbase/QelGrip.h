#pragma once
// Grips of the architecture framework: the run-time root class "QelGrip" of the
// grip classes plug-ins register, and the registry of the grip factories that
// make them, kept per module so that a module takes its own factories out again.
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvrx/KvRxObject.h"

class KV_EXPORT QelGrip : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelGrip);
};

// A maker of grips for the objects of a plug-in; the registry owns it.
class KV_EXPORT QelGripFactory {
public:
    virtual ~QelGripFactory() = default;
    // The module whose grips it makes (its factories are removed by this name).
    virtual const wchar_t* moduleName() const = 0;
};

class KV_EXPORT QelGripFactoryRegistry {
public:
    // The registry; with `create` it is made on first use, without it null until then.
    static QelGripFactoryRegistry* get(bool create);
    // Forgets the registry and its factories (at the host's end and between tests).
    static void reset();

    // Takes the factory over. eBadInput for null or a factory without a module
    // name, eDuplicateKey when it is registered already.
    [[nodiscard]] Korv::ErrorStatus registerFactory(QelGripFactory* factory);
    // Deletes every factory registered for that module (case-insensitive); how many.
    int removeFactories(const wchar_t* moduleName);
    // How many factories the module has registered.
    int factoryCount(const wchar_t* moduleName) const;

private:
    std::vector<std::unique_ptr<QelGripFactory>> mFactories;
};

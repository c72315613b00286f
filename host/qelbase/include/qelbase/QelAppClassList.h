#pragma once
// The architecture framework's static list of application classes. Each module
// enters its classes by constructing one QelAppClassRegistrar per class at static
// initialisation (the module's only static constructors); the base
// QelAppMox::registerClasses runs the rxInit of every entry of its module, and
// unRegisterClasses deletes those classes again.
#include <typeinfo>
#include <vector>

#include "kvbase/compat.h"
#include "kvbase/export.h"

class KvRxClass;

struct KV_EXPORT QelAppClassRecord {
    const std::type_info* type = nullptr;
    const std::type_info* parentType = nullptr;
    void (*rxInit)() = nullptr;
    KvRxClass* (*desc)() = nullptr;
    // Address of the module's instance handle: the handle is only known after
    // the module's DllMain ran, the address is known at static initialisation.
    HINSTANCE* moduleInstance = nullptr;
    int localNameId = -1;   // resource text of the local class name; -1 none
    int descriptionId = -1; // resource text of the class description; -1 none
};

class KV_EXPORT QelAppClassRegistrar {
public:
    QelAppClassRegistrar(const std::type_info& type, const std::type_info& parentType, void (*rxInit)(),
                         KvRxClass* (*desc)(), HINSTANCE* moduleInstance, int localNameId = -1, int descriptionId = -1);
    ~QelAppClassRegistrar();
    QelAppClassRegistrar(const QelAppClassRegistrar&) = delete;
    QelAppClassRegistrar& operator=(const QelAppClassRegistrar&) = delete;

    const QelAppClassRecord& record() const { return mRecord; }

private:
    QelAppClassRecord mRecord;
};

namespace qel {
// Entries whose module instance handle is `module`, in registration order.
KV_EXPORT std::vector<QelAppClassRecord> appClassRecords(HINSTANCE module);
// Every entry, in registration order.
KV_EXPORT std::vector<QelAppClassRecord> allAppClassRecords();
} // namespace qel

#include "qelbase/QelAppClassList.h"

#include <algorithm>

namespace {
std::vector<const QelAppClassRegistrar*>& registrars() {
    // Used from static constructors of modules: constructed on first use and
    // never destroyed, so the order of static destruction cannot hurt it.
    static auto* list = new std::vector<const QelAppClassRegistrar*>();
    return *list;
}
} // namespace

QelAppClassRegistrar::QelAppClassRegistrar(const std::type_info& type, const std::type_info& parentType,
                                           void (*rxInit)(), KvRxClass* (*desc)(), HINSTANCE* moduleInstance,
                                           int localNameId, int descriptionId) {
    mRecord.type = &type;
    mRecord.parentType = &parentType;
    mRecord.rxInit = rxInit;
    mRecord.desc = desc;
    mRecord.moduleInstance = moduleInstance;
    mRecord.localNameId = localNameId;
    mRecord.descriptionId = descriptionId;
    registrars().push_back(this);
}

QelAppClassRegistrar::~QelAppClassRegistrar() {
    auto& list = registrars();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

namespace qel {

std::vector<QelAppClassRecord> appClassRecords(HINSTANCE module) {
    std::vector<QelAppClassRecord> out;
    if (module == nullptr) return out;
    for (const QelAppClassRegistrar* r : registrars())
        if (r->record().moduleInstance && *r->record().moduleInstance == module) out.push_back(r->record());
    return out;
}

std::vector<QelAppClassRecord> allAppClassRecords() {
    std::vector<QelAppClassRecord> out;
    for (const QelAppClassRegistrar* r : registrars()) out.push_back(r->record());
    return out;
}

} // namespace qel

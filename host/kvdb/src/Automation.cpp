#include "kvdb/KvDbAutomation.h"

#include <vector>

#include "kvdb/KvDbObject.h"
#include "kvbase/compat.h"

namespace kvdb {

namespace {
std::vector<AutomationLong>& automationAccesses() {
    static auto* list = new std::vector<AutomationLong>();
    return *list;
}
} // namespace

void registerAutomationLong(const AutomationLong& access) {
    for (AutomationLong& a : automationAccesses())
        if (_wcsicmp(a.iid.c_str(), access.iid.c_str()) == 0 && a.className == access.className) {
            a = access;
            return;
        }
    automationAccesses().push_back(access);
}

const AutomationLong* findAutomationLong(const std::wstring& iid, const KvDbObject* object) {
    if (object == nullptr) return nullptr;
    for (KvRxClass* cls = object->isA(); cls != nullptr; cls = cls->myParent())
        for (const AutomationLong& a : automationAccesses())
            if (a.className == cls->name() && _wcsicmp(a.iid.c_str(), iid.c_str()) == 0) return &a;
    return nullptr;
}

} // namespace kvdb

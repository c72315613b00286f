// The editor's answers to objects changed by a command.
#include "kvcore/KvEdEditorServices.h"

#include "kvcore/KvEdCommandStack.h"

namespace {
std::vector<KvDbObjectId>& transformSet() {
    static std::vector<KvDbObjectId> ids;
    return ids;
}
} // namespace

namespace kvcore {
Korv::ErrorStatus runningCommandName(std::wstring& name) {
    const std::vector<std::wstring>& active = KvEdCommandStack::instance().activeCommands();
    if (active.empty()) {
        name.clear();
        return Korv::eDataMissing;
    }
    name = active.back();
    return Korv::eOk;
}

const std::vector<KvDbObjectId>& transformedObjects() { return transformSet(); }

TransformSetScope::TransformSetScope(const std::vector<KvDbObjectId>& ids) : mPrevious(transformSet()) {
    transformSet() = ids;
}

TransformSetScope::~TransformSetScope() { transformSet() = mPrevious; }
} // namespace kvcore

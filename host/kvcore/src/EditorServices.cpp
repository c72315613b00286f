// The editor's answers to objects changed by a command.
#include "kvcore/KvEdEditorServices.h"

#include "kvcore/KvEdCommandStack.h"

namespace {
std::vector<KvDbObjectId>& transformSet() {
    static std::vector<KvDbObjectId> ids;
    return ids;
}

std::vector<KvDbObjectId>& selectionSet() {
    static std::vector<KvDbObjectId> ids;
    return ids;
}

int gGripDrags = 0;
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

const std::vector<KvDbObjectId>& selectedObjects() { return selectionSet(); }
bool isGripDragInProgress() { return gGripDrags > 0; }

SelectionScope::SelectionScope(const std::vector<KvDbObjectId>& ids) : mPrevious(selectionSet()) {
    selectionSet() = ids;
}
SelectionScope::~SelectionScope() { selectionSet() = mPrevious; }

GripDragScope::GripDragScope() { ++gGripDrags; }
GripDragScope::~GripDragScope() { --gGripDrags; }

TransformSetScope::TransformSetScope(const std::vector<KvDbObjectId>& ids) : mPrevious(transformSet()) {
    transformSet() = ids;
}

TransformSetScope::~TransformSetScope() { transformSet() = mPrevious; }

namespace {
ScaleStep gScaleStep = nullptr;
} // namespace
void setScaleStep(ScaleStep step) { gScaleStep = step; }
ScaleStep scaleStep() { return gScaleStep; }
} // namespace kvcore

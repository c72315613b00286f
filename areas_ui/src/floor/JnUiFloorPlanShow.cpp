/// \file Floor plans of the floor-areas sheet shown in the drawing: the
/// object, or a gross floor plan's source objects, highlighted (through the
/// external references that hold them) until the user answers.
#include <vector>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvdb/KvDbEntities.h"

namespace {

// What one show highlighted, to take it off again.
class ShownObjects {
public:
    explicit ShownObjects(JnUiAreasDialogManager& dialogs) : mDialogs(dialogs) {}
    ShownObjects(const ShownObjects&) = delete;
    ShownObjects& operator=(const ShownObjects&) = delete;
    ~ShownObjects() {
        for (const KvDbObjectId& id : mOwn) mDialogs.highlightObject(id, false);
        for (const KvDbFullSubentPath& path : mNested)
            (void)kvedHighlightSubentPath(path.objectIds.front(), path, false);
    }

    // `path`: the handles of the block references the object is seen through,
    // outermost first; empty for an object of the drawing itself.
    void add(const KvDbObjectId& id, const QzArray<KvDbHandle>& path) {
        if (path.GetSize() == 0) {
            mDialogs.highlightObject(id, true);
            mOwn.push_back(id);
            return;
        }
        const QzArray<xref>& map = ZevaDbApp::getXRefsMap();
        KvDbFullSubentPath full;
        for (INT_PTR i = 0; i < path.GetSize(); ++i) {
            KvDbObjectId reference;
            // Several entries may carry the handle: the last one counts.
            for (INT_PTR k = 0; k < map.GetSize(); ++k)
                if (map[k].refHandle == path[i]) reference = map[k].refId;
            full.objectIds.push_back(reference);
        }
        full.objectIds.push_back(id);
        if (kvedHighlightSubentPath(full.objectIds.front(), full, true) == RTNORM) mNested.push_back(full);
    }

private:
    JnUiAreasDialogManager& mDialogs;
    std::vector<KvDbObjectId> mOwn;
    std::vector<KvDbFullSubentPath> mNested;
};

// Prompt 1024 until the user cancels it or answers with Enter.
void waitForAnswer() {
    const CString prompt = L"\n" + zeva::areas::text(1024) + L": ";
    for (;;) {
        wchar_t answer[256] = {0};
        if (kvedGetString(0, prompt.GetString(), answer, 256) != RTNORM || answer[0] == L'\0') return;
    }
}

bool isErased(const KvDbObjectId& id) { return id.isNull() || id.isErased(); }

} // namespace

void JnUiAreasDialogManager::showFloorAreaObject(const KvDbObjectId& id, QzArray<KvDbHandle> path) {
    ShownObjects shown(*this);
    shown.add(id, path);
    waitForAnswer();
}

void JnUiAreasDialogManager::showGrossFloorContour(KvArray<KvDbObjectId> parts, QzArray<QzArray<KvDbHandle>> partPaths,
                                                   const KvDbObjectId& id, QzArray<KvDbHandle> path) {
    KvDbEntity* plan = nullptr;
    if (kvdbOpenObject(plan, id, KvDb::kForRead) != Korv::eOk) return;
    // A plan drawn as a polyline is shown itself; one found from bounding objects shows those.
    const bool polyline = plan->isA() == KvDbPolyline::desc();
    plan->close();
    ShownObjects shown(*this);
    if (polyline) {
        shown.add(id, path);
    } else {
        for (int i = 0; i < parts.length(); ++i)
            if (!isErased(parts[i])) shown.add(parts[i], i < partPaths.GetSize() ? partPaths[i] : QzArray<KvDbHandle>());
    }
    waitForAnswer();
}

// Write-block into another drawing with the editor reactors' announcements.
#include "kvcore/KvEdWblock.h"

#include <functional>

#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

// The copy into `to`'s model space, the translation announced, and the end or abort.
Korv::ErrorStatus writeBlock(KvDbDatabase* to, const KvDbObjectIdArray& ids,
                             const std::function<void(KvEditorReactor*)>& begin) {
    if (to == nullptr || ids.isEmpty()) return Korv::eBadInput;
    kvedEditor()->forEachReactor(begin);
    KvDbIdMapping map;
    map.setContext(KvDb::kDcWblock);
    Korv::ErrorStatus es = to->wblockCloneObjects(ids, to->modelSpaceId(), map, KvDb::kDrcIgnore);
    if (es == Korv::eOk) {
        kvedEditor()->forEachReactor([&](KvEditorReactor* r) {
            Korv::ErrorStatus answer = Korv::eOk;
            if (es == Korv::eOk) r->beginDeepCloneXlation(map, &answer);
            if (es == Korv::eOk && answer != Korv::eOk) es = answer;
        });
    }
    kvedEditor()->forEachReactor([&](KvEditorReactor* r) {
        if (es == Korv::eOk) r->endWblock(to);
        else r->abortWblock(to);
    });
    return es;
}

} // namespace

Korv::ErrorStatus kvcore::wblockObjects(KvDbDatabase* to, const KvDbObjectIdArray& ids,
                                        const KvGePoint3d& insertionPoint) {
    KvDbDatabase* from = ids.isEmpty() ? nullptr : ids[0].database();
    const KvGePoint3d* at = &insertionPoint;
    return writeBlock(to, ids, [&](KvEditorReactor* r) { r->beginWblock(to, from, at); });
}

Korv::ErrorStatus kvcore::wblockDrawing(KvDbDatabase* to, KvDbDatabase* from) {
    if (from == nullptr) return Korv::eBadInput;
    KvDbBlockTableRecord* ms = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(ms, from->modelSpaceId(), KvDb::kForRead); es != Korv::eOk) return es;
    KvDbObjectIdArray ids;
    for (const KvDbObjectId& id : ms->entityIds()) ids.append(id);
    ms->close();
    return writeBlock(to, ids, [&](KvEditorReactor* r) { r->beginWblock(to, from); });
}

#pragma once
/// \file Write-block: objects of one drawing, or all of its model space, written into another
/// drawing, announced to the editor reactors as the host's write-block does it.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbDatabase;

namespace kvcore {
/// Writes the objects (all of one drawing) into the model space of `to`: the reactors hear
/// beginWblock (to, from, insertion point), then, with the objects copied, beginDeepCloneXlation
/// with the mapping (context 7, write-block), then endWblock; abortWblock instead when the copy
/// fails or a reactor answers a status other than 0, whose status is then returned. 3 for a
/// null drawing or an empty list, else the copy's status.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus wblockObjects(KvDbDatabase* to, const KvDbObjectIdArray& ids,
                                                        const KvGePoint3d& insertionPoint);
/// The same for every entity of the model space of `from`, announced with beginWblock (to, from).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus wblockDrawing(KvDbDatabase* to, KvDbDatabase* from);
} // namespace kvcore

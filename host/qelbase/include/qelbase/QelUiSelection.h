#pragma once
// The architecture framework's entity-selection prompt restricted to classes, and its
// object isolation: the commands "QelIsolateObjects" (shows only the selected objects) and
// "QelUnIsolateObjects" (shows everything again), with the isolation state for tests.
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvRxClass;

namespace qel {

// Results of selectEntities.
enum SelectStatus : int { kSelectCancelled = 0, kSelectNothing = 1, kSelectDone = 3 };

// Shows the prompt and lets the user select objects; only objects whose class is one of
// `classes` or derives from one count (all objects with an empty list). kSelectDone with
// `ids` replaced by the selected objects; kSelectNothing when nothing (of those classes)
// was selected and kSelectCancelled when the prompt was cancelled, `ids` unchanged.
KV_EXPORT int selectEntities(const wchar_t* prompt, const std::vector<KvRxClass*>& classes, KvDbObjectIdArray& ids);

// The objects shown alone since the last "QelIsolateObjects"; empty while nothing is isolated.
KV_EXPORT const std::vector<KvDbObjectId>& isolatedObjects();
KV_EXPORT bool isIsolating();

} // namespace qel

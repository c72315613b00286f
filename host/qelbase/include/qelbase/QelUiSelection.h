#pragma once
// The architecture framework's entity-selection prompts restricted to classes (a selection
// of several objects, and the single-object prompt), and its
// object isolation: the commands "QelIsolateObjects" (shows only the selected objects) and
// "QelUnIsolateObjects" (shows everything again), with the isolation state for tests.
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvRxClass;

namespace qel {

// Results of selectEntities and selectEntity.
enum SelectStatus : int { kSelectCancelled = 0, kSelectNothing = 1, kSelectKeyword = 2, kSelectDone = 3 };

// Shows the prompt and lets the user select objects; only objects whose class is one of
// `classes` or derives from one count (all objects with an empty list). kSelectDone with
// `ids` replaced by the selected objects; kSelectNothing when nothing (of those classes)
// was selected and kSelectCancelled when the prompt was cancelled, `ids` unchanged.
KV_EXPORT int selectEntities(const wchar_t* prompt, const std::vector<KvRxClass*>& classes, KvDbObjectIdArray& ids);

// The single-object prompt: asks for one object with `prompt` until the user picks an object
// whose class is one of `classes` or derives from one (any object with an empty list).
// kSelectDone with `id` the picked object; a pick of another class prints "The object is not
// of an allowed type." and a pick of nothing "Nothing selected.", and the prompt asks again.
// kSelectNothing for Enter, kSelectKeyword for one of `keywords` (a `kvedInitGet` list, read
// the answer with `kvedGetInput`), kSelectCancelled for Escape; `id` unchanged then.
KV_EXPORT int selectEntity(const wchar_t* prompt, const std::vector<KvRxClass*>& classes, KvDbObjectId& id,
                           const wchar_t* keywords = nullptr);

// The objects shown alone since the last "QelIsolateObjects"; empty while nothing is isolated.
KV_EXPORT const std::vector<KvDbObjectId>& isolatedObjects();
KV_EXPORT bool isIsolating();

} // namespace qel

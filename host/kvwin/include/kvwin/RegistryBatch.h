#pragma once
// Batches of registry changes. Every change is written to its hive file at once (a temporary
// file flushed and renamed over the hive); while a batch lives, changes take effect in this
// process at once but their hives are written only when the outermost batch ends: each hive
// that changed once, in the same crash-safe way. Another process sees the changes from then
// on. A batch whose hive cannot be written drops its changes of that hive with the message of a
// failed write (kvwin::registryLastProblem). Loading a module is one batch.
#include "kvbase/export.h"

namespace kvwin {

class KV_EXPORT RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
};

// How many hive files this process has written (for tests and benchmarks).
KV_EXPORT long long registryHiveWrites();

} // namespace kvwin

// An empty stand-in for a module that is required by others but not built yet
// (testkit loads it from its stub folder; a real module in the product's Bin
// folder is found first). It starts and stops without doing anything.
#include "kvrx/KvRxApp.h"

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode, void*) { return KvRx::kRetOK; }

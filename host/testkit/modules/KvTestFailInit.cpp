// Test module whose start fails: kvrxEntryPoint answers kRetError to kInitAppMsg.
#include "kvbase/transcript.h"
#include "kvrx/KvRxApp.h"

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        kvutPrintf(L"KvTestFailInit: refusing to start\n");
        return KvRx::kRetError;
    }
    return KvRx::kRetOK;
}

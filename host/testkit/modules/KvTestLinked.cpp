// Test module that links KvTestProvider (a link dependency, not a required
// module): loading it maps the provider too, and the linker starts the
// provider's application before this one.
#include "kvbase/compat.h"
#include "kvbase/transcript.h"
#include "kvrx/KvRxApp.h"

extern "C" int kvTestProviderAnswer();

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) kvutPrintf(L"KvTestLinked: attach\n");
    if (reason == DLL_PROCESS_DETACH) kvutPrintf(L"KvTestLinked: detach\n");
    return TRUE;
}

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) kvutPrintf(L"KvTestLinked: initApp answer %d\n", kvTestProviderAnswer());
    if (msg == KvRx::kUnloadAppMsg) kvutPrintf(L"KvTestLinked: exitApp\n");
    return KvRx::kRetOK;
}

// Test module without kvrxEntryPoint: the linker refuses it.
#include "kvbase/compat.h"
#include "kvbase/transcript.h"

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) kvutPrintf(L"KvTestNoEntry: attach\n");
    if (reason == DLL_PROCESS_DETACH) kvutPrintf(L"KvTestNoEntry: detach\n");
    return TRUE;
}

#include "kvbase/compat.h"
#include "kvbase/transcript.h"

extern "C" int kvwinTestMidValue();

extern "C" KV_EXPORT int kvwinTestFailValue() { return kvwinTestMidValue(); }

// Refuses to attach.
extern "C" KV_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    kvutPrintf(L"fail %d\n", static_cast<int>(reason));
    return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}

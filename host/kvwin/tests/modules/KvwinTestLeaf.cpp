#include "kvbase/compat.h"
#include "kvbase/transcript.h"

extern "C" KV_EXPORT int kvwinTestLeafValue() { return 7; }

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    kvutPrintf(L"leaf %d\n", static_cast<int>(reason));
    return TRUE;
}

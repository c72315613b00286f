#include "kvbase/compat.h"
#include "kvbase/transcript.h"

extern "C" KV_EXPORT int kvwinTestMidValue() { return 3; }

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    kvutPrintf(L"mid %d\n", static_cast<int>(reason));
    return TRUE;
}

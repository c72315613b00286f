#include "kvbase/compat.h"
#include "kvbase/transcript.h"

extern "C" int kvwinTestLeafValue();

namespace {
// Set by a static constructor: DllMain must see it.
int gConstructed = 0;
struct Init {
    Init() { gConstructed = 1; }
} gInit;
} // namespace

extern "C" KV_EXPORT int kvwinTestTopValue() { return 100 + kvwinTestLeafValue(); }

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    kvutPrintf(L"top %d constructed %d\n", static_cast<int>(reason), gConstructed);
    return TRUE;
}

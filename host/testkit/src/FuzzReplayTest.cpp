// The one test of a fuzz target's replay program, named after the target (KV_FUZZ_SUITE):
// the seeds and minimised findings of the folders KV_FUZZ_SEEDS names go through its
// LLVMFuzzerTestOneInput (testkit/FuzzReplay.h).
#include <gtest/gtest.h>

#include "testkit/FuzzReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

#ifdef KV_FUZZ_NAMED_REFUSALS
constexpr bool kNamedRefusals = true;
#else
constexpr bool kNamedRefusals = false;
#endif

TEST(KV_FUZZ_SUITE, EveryFileGoesThroughTheReaderWithoutAFault) {
    testkit::replayFuzzSeeds(KV_FUZZ_SEEDS, kNamedRefusals, &LLVMFuzzerTestOneInput);
}

} // namespace

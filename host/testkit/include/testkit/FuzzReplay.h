#pragma once
// Replays a fuzz target's seeds and minimised findings as an ordinary test: every file of
// `folders` ("|" between folders), in name order, goes through `target` as the fuzzer hands
// it over, and the target must answer 0 for each. A crash, a trap or a sanitizer report fails
// the test. With `namedRefusals`, every seed whose name starts with "damaged" must be refused
// with a named error (testkit::fuzzRefused) and every other one read without one. Called from
// the one test of each replay program (src/FuzzReplayTest.cpp); compiled once for all of them.
#include <cstddef>
#include <cstdint>

namespace testkit {

void replayFuzzSeeds(const char* folders, bool namedRefusals, int (*target)(const uint8_t* data, size_t size));

} // namespace testkit

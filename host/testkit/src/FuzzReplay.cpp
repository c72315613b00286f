// Replays a fuzz target's seeds and minimised findings as an ordinary test: every file of
// the folders KV_FUZZ_SEEDS names ("|" between folders) goes through the target's
// LLVMFuzzerTestOneInput, as the fuzzer hands it over. A crash, a trap or a sanitizer report
// fails the test; the target answers 0 for every input it was given. The test is named after
// the target (KV_FUZZ_SUITE).
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> seedFiles() {
    std::vector<std::filesystem::path> files;
    std::stringstream folders(KV_FUZZ_SEEDS);
    for (std::string folder; std::getline(folders, folder, '|');) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end()); // the same order in every run
    return files;
}

TEST(KV_FUZZ_SUITE, EveryFileGoesThroughTheReaderWithoutAFault) {
    const std::vector<std::filesystem::path> files = seedFiles();
    ASSERT_FALSE(files.empty()) << "no seeds in " << KV_FUZZ_SEEDS;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        (void)testkit::takeFuzzRefusal();
        (void)testkit::takeUnnamedFuzzRefusal();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        const std::string refusal = testkit::takeFuzzRefusal();
        EXPECT_FALSE(testkit::takeUnnamedFuzzRefusal()) << "a refusal without a named error";
#ifdef KV_FUZZ_NAMED_REFUSALS
        // A damaged seed is there to be refused, with the error a user reads; the others are
        // read without one.
        if (file.filename().string().rfind("damaged", 0) == 0) {
            EXPECT_FALSE(refusal.empty()) << "a damaged input was taken";
            std::printf("%s: %s\n", file.filename().string().c_str(), refusal.c_str());
        } else {
            EXPECT_TRUE(refusal.empty()) << "a sound input was refused: " << refusal;
        }
#else
        (void)refusal;
#endif
    }
}

} // namespace

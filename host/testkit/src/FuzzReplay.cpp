// The replay of a fuzz target's seeds (testkit/FuzzReplay.h).
#include "testkit/FuzzReplay.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/TempDir.h"

namespace testkit {

namespace {

std::vector<std::filesystem::path> seedFiles(const char* folders) {
    std::vector<std::filesystem::path> files;
    std::stringstream list(folders);
    for (std::string folder; std::getline(list, folder, '|');) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end()); // the same order in every run
    return files;
}

} // namespace

void replayFuzzSeeds(const char* folders, bool namedRefusals, int (*target)(const uint8_t* data, size_t size)) {
    const std::vector<std::filesystem::path> files = seedFiles(folders);
    ASSERT_FALSE(files.empty()) << "no seeds in " << folders;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        (void)takeFuzzRefusal();
        (void)takeUnnamedFuzzRefusal();
        EXPECT_EQ(target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        const std::string refusal = takeFuzzRefusal();
        EXPECT_FALSE(takeUnnamedFuzzRefusal()) << "a refusal without a named error";
        if (!namedRefusals) continue;
        // A damaged seed is there to be refused, with the error a user reads; the others are
        // read without one.
        if (file.filename().string().rfind("damaged", 0) == 0) {
            EXPECT_FALSE(refusal.empty()) << "a damaged input was taken";
            std::printf("%s: %s\n", file.filename().string().c_str(), refusal.c_str());
        } else {
            EXPECT_TRUE(refusal.empty()) << "a sound input was refused: " << refusal;
        }
    }
}

} // namespace testkit

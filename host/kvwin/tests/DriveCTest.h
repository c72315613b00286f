#pragma once
// File shortcuts of the kvwin tests and a fixture with its own drive C:.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "testkit/TempDir.h"

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fixture whose drive C: is a fresh temp folder for the length of one test.
class DriveCTest : public ::testing::Test {
protected:
    explicit DriveCTest(const char* tag) : mTmp(std::string("kvwin-") + tag) {}
    void SetUp() override { ::setenv("KORVEX_DRIVE_C", mDir.c_str(), 1); }
    void TearDown() override { ::unsetenv("KORVEX_DRIVE_C"); }
    testkit::TempDir mTmp;
    const std::string& mDir = mTmp.path;
};

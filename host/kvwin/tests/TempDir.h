#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

// A fresh folder per test, left behind in the temp directory for inspection.
inline std::string makeTempDir(const char* tag) {
    std::string t = std::string("/tmp/kvwin-") + tag + "-XXXXXX";
    return ::mkdtemp(&t[0]);
}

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
    explicit DriveCTest(const char* tag) : mTag(tag) {}
    void SetUp() override {
        mDir = makeTempDir(mTag);
        ::setenv("KORVEX_DRIVE_C", mDir.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("KORVEX_DRIVE_C"); }
    std::string mDir;

private:
    const char* mTag;
};

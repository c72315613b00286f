#pragma once
/// \file A fixture on top of any test base: the migrator stand-in module (ZevaMigratorDb.mox)
/// loaded and answering from a JSON script in the test's folder; the test is skipped when the
/// stand-in is not built. The script is read at each call, so a test may change its answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "kvwin/modules.h"

namespace testkit {
template <class Base>
struct WithMigratorStandIn : Base {
    HMODULE module = nullptr;
    std::string script;

    void SetUp() override {
        Base::SetUp();
        module = LoadLibraryW(L"ZevaMigratorDb.mox");
        if (!module) GTEST_SKIP() << "the migrator stand-in is not built";
        script = testFolder<WithMigratorStandIn>(0) + "/migrator.json";
        setenv("KORVEX_FAKE_MIGRATOR", script.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("KORVEX_FAKE_MIGRATOR");
        if (module) FreeLibrary(module);
        module = nullptr;
        Base::TearDown();
    }
    // The folder the test base keeps its files in: its tempDir(), or else its `folder`.
    template <class Self>
    auto testFolder(int) -> decltype(std::string(std::declval<Self&>().tempDir())) {
        return this->tempDir();
    }
    template <class Self>
    auto testFolder(long) -> decltype(std::string(std::declval<Self&>().folder)) {
        return this->folder;
    }

    /// Replaces the script the stand-in answers from.
    void answer(const std::string& json) { std::ofstream(script) << json; }
    /// An export of the stand-in (null when it lacks it).
    template <class Fn>
    Fn fn(const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    /// How often the stand-in's export `name` was called so far (-1 without the counter).
    int calls(const char* name) {
        auto count = fn<int (*)(const char*)>("kvFakeMigratorCallCount");
        return count ? count(name) : -1;
    }
};
} // namespace testkit

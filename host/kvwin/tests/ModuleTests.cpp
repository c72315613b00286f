#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvwin/modules.h"

namespace {

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("KORVEX_MODULE_PATH", KVWIN_TEST_MODULE_DIR, 1);
        kv::Transcript::instance().clear();
    }
    std::wstring log() const { return kv::Transcript::instance().text(); }
};

TEST_F(ModuleTest, LoadAttachesDeepestFirstAfterConstructors) {
    std::vector<HMODULE> mapped;
    std::wstring error;
    HMODULE top = kvwin::loadModule(L"KvwinTestTop.mox", nullptr, &error, &mapped);
    ASSERT_NE(top, nullptr) << kv::toUtf8(error);
    EXPECT_EQ(log(), L"leaf 1\ntop 1 constructed 1\n");
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_EQ(mapped[1], top);
    EXPECT_EQ(GetModuleHandleW(L"kvwintesttop.MOX"), top);
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestTop"), top); // without extension
    HMODULE leaf = GetModuleHandleW(L"KvwinTestLeaf.dll");
    ASSERT_NE(leaf, nullptr);
    // GetProcAddress finds only the module's own exports
    auto topValue = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(top, "kvwinTestTopValue")));
    ASSERT_NE(topValue, nullptr);
    EXPECT_EQ(topValue(), 107);
    EXPECT_EQ(GetProcAddress(top, "kvwinTestLeafValue"), nullptr);
    EXPECT_NE(GetProcAddress(leaf, "kvwinTestLeafValue"), nullptr);
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(top, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(kv::WinPath::fileNameOf(path), L"KvwinTestTop.mox");
    EXPECT_EQ(kv::WinPath::toNative(path), std::string(KVWIN_TEST_MODULE_DIR) + "/KvwinTestTop.mox");
    wchar_t small[4];
    EXPECT_EQ(GetModuleFileNameW(top, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // reference counts: a second load needs a second free
    EXPECT_EQ(LoadLibraryW(L"KvwinTestTop.mox"), top);
    EXPECT_TRUE(FreeLibrary(top));
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestTop.mox"), top);
    kv::Transcript::instance().clear();
    EXPECT_TRUE(FreeLibrary(top));
    EXPECT_EQ(log(), L"top 0 constructed 1\nleaf 0\n");
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestTop.mox"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestLeaf.dll"), nullptr);
}

// A process that ends with modules loaded detaches them, the last attached
// first, with the reserved argument of an ending process.
TEST_F(ModuleTest, ExitDetachesTheModulesStillLoadedInReverseOrder) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(out[0]);
        kv::Transcript::instance().setEcho([fd = out[1]](const std::wstring& text) {
            std::string t = kv::toUtf8(text);
            if (write(fd, t.data(), t.size()) < 0) _exit(4);
        });
        if (!LoadLibraryW(L"KvwinTestTop.mox")) _exit(3);
        std::exit(0); // no FreeLibrary: exit has to detach
    }
    close(out[1]);
    std::string seen;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(seen, "leaf 1\ntop 1 constructed 1\ntop 0 constructed 1\nleaf 0\n");
}

// With KORVEX_KEEP_MODULES=1 a freed module is detached as usual but stays mapped (a
// leak checker at exit can still name its frames); loading it again attaches it again.
TEST_F(ModuleTest, KeepModulesLeavesAFreedModuleMappedAndAttachesItAgain) {
    ::setenv("KORVEX_KEEP_MODULES", "1", 1);
    HMODULE top = LoadLibraryW(L"KvwinTestTop.mox");
    ASSERT_NE(top, nullptr);
    kv::Transcript::instance().clear();
    EXPECT_TRUE(FreeLibrary(top));
    EXPECT_EQ(log(), L"top 0 constructed 1\nleaf 0\n");
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestTop.mox"), nullptr);
    const std::string path = std::string(KVWIN_TEST_MODULE_DIR) + "/KvwinTestTop.mox";
    void* mapped = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(mapped, nullptr) << "still mapped";
    if (mapped) ::dlclose(mapped);
    kv::Transcript::instance().clear();
    top = LoadLibraryW(L"KvwinTestTop.mox");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(log(), L"leaf 1\ntop 1 constructed 1\n") << "attached again, not constructed again";
    ::unsetenv("KORVEX_KEEP_MODULES");
    EXPECT_TRUE(FreeLibrary(top));
}

TEST_F(ModuleTest, ADependencyLoadedOnItsOwnStaysWhileNeeded) {
    HMODULE leaf = LoadLibraryW(L"KvwinTestLeaf"); // ".dll" appended
    ASSERT_NE(leaf, nullptr);
    HMODULE top = LoadLibraryW(L"KvwinTestTop.mox");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(FreeLibrary(leaf));
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestLeaf.dll"), leaf); // top still needs it
    kv::Transcript::instance().clear();
    EXPECT_TRUE(FreeLibrary(top));
    EXPECT_EQ(log(), L"top 0 constructed 1\nleaf 0\n");
}

TEST_F(ModuleTest, FailedDllMainLeavesNothingLoaded) {
    std::wstring error;
    EXPECT_EQ(kvwin::loadModule(L"KvwinTestFail.mox", nullptr, &error), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_NE(error.find(L"KvwinTestFail.mox"), std::wstring::npos);
    EXPECT_EQ(kvwin::lastModuleError(), error);
    EXPECT_EQ(log(), L"mid 1\nfail 1\nmid 0\n");
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestFail.mox"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"KvwinTestMid.dll"), nullptr);
}

TEST_F(ModuleTest, MissingModuleAndPseudoModules) {
    EXPECT_EQ(LoadLibraryW(L"NoSuchModule.mox"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_NE(kvwin::lastModuleError().find(L"NoSuchModule.mox"), std::wstring::npos);
    EXPECT_EQ(LoadLibraryW(L"C:\\nowhere\\x.dll"), nullptr);

    static int (*answer)() = [] { return 42; };
    HMODULE p = kvwin::registerPseudoModule(L"QelBase80.dll",
                                            {{"answer", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(answer))}});
    EXPECT_EQ(GetModuleHandleW(L"qelbase80"), p);
    EXPECT_EQ(GetModuleHandleW(L"QelBase80.DLL"), p);
    EXPECT_EQ(reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(p, "answer")))(), 42);
    EXPECT_EQ(GetProcAddress(p, "other"), nullptr);
    EXPECT_EQ(kvwin::registerPseudoModule(L"qelbase80.dll"), p);
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(p, path, MAX_PATH), 0u);
    EXPECT_EQ(kv::WinPath::fileNameOf(path), L"QelBase80.dll");

    HMODULE exe = GetModuleHandleW(nullptr);
    ASSERT_NE(exe, nullptr);
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    EXPECT_EQ(kv::WinPath::fileNameOf(path), L"kvwinTests");
    bool listed = false;
    for (HMODULE h : kvwin::moduleRecords()) listed = listed || h == p;
    EXPECT_TRUE(listed);
}

} // namespace

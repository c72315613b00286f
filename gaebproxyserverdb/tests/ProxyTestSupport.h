#pragma once
// What the proxy tests share: a registry of their own, the product's program
// path, the program run with a command line, and reading registry values back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

extern char** environ;

namespace proxytest {

inline std::string productBin() {
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    return std::string(product ? product : "") + "/Bin";
}
inline std::string programNative() { return productBin() + "/ZevaGaebProxyServer.exe"; }
inline std::wstring programPath() { return kv::WinPath::toWindows(programNative()); }
inline std::string fakeDbd(const char* variant) {
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    return std::string(product ? product : "") + "/Fakes/dbd/" + variant + "/dbdui.redirect.dll";
}

/// A registry folder of the test's own, for this process and the programs it starts.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin::registrySetFolder(mRegistry.path);
        kvwin::registrySetMachineReadOnly(false);
    }
    void TearDown() override {
        kvwin::registrySetMachineReadOnly(false);
        kvwin::registrySetFolder(std::string());
    }
    testkit::TempDir mRegistry{"gaebproxy-reg"};
};

/// The default (or a named) REG_SZ value of a classes-root key; "<missing>" without it.
inline std::wstring classesValue(const std::wstring& key, const wchar_t* name = nullptr,
                                 HKEY root = HKEY_CLASSES_ROOT) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return L"<missing>";
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t), type = 0;
    const LSTATUS rc = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::wstring(buffer) : std::wstring(L"<missing>");
}
inline bool keyExists(const std::wstring& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

struct ErrorRecord {
    DWORD code = 0xFFFFFFFF, line = 0xFFFFFFFF;
    std::wstring location = L"<missing>";
};
inline ErrorRecord errorRecord() {
    ErrorRecord r;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\GaebProxyServer", 0, KEY_READ, &h) != ERROR_SUCCESS) return r;
    DWORD size = sizeof(DWORD), type = 0;
    RegQueryValueExW(h, L"Error Code", nullptr, &type, reinterpret_cast<BYTE*>(&r.code), &size);
    size = sizeof(DWORD);
    RegQueryValueExW(h, L"Line number", nullptr, &type, reinterpret_cast<BYTE*>(&r.line), &size);
    RegCloseKey(h);
    r.location = classesValue(L"Software\\GaebProxyServer", L"Location", HKEY_CURRENT_USER);
    return r;
}

/// Runs a program with arguments in this test's registry and waits for its exit code
/// (-1 when it could not be started or did not end normally).
inline int runProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("KORVEX_REGISTRY_DIR=", 0) != 0 && std::string(*e).rfind("KORVEX_HOME=", 0) != 0)
            env.push_back(*e);
    env.push_back("KORVEX_REGISTRY_DIR=" + kvwin::registryFolder());
    env.push_back("KORVEX_HOME=" + kv::korvexHome());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argp.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    // The program wrote the hives; this process reads them afresh.
    kvwin::registryFlush();
    return WEXITSTATUS(status);
}

} // namespace proxytest

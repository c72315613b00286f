#pragma once
/// \file The in-process host of a benchmark: a temporary folder with a registry
/// and a C: drive, the host started quietly in it and one module loaded through
/// the dynamic linker; shut down when the session goes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "korvex/Host.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

/// The product folder the build made, beside the folder of the benchmark programs.
inline std::string benchBuiltProduct() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "product").string();
}

struct BenchHostSession {
    testkit::TempDir dir;
    std::unique_ptr<kvhost::Host> host;
    BenchHostSession(const char* folder, const wchar_t* module) : dir(folder) {
        kvhost::Options options;
        // Run from the build rather than by ctest, the modules are those of the product the
        // build made beside the benchmarks' folder: the host's own default, the program's
        // folder, holds none.
        if (const char* env = std::getenv("KORVEX_PRODUCT_DIR"); !env || !*env)
            options.productDir = benchBuiltProduct();
        options.registryDir = dir.path + "/registry";
        options.drives.emplace_back(L'C', dir.path);
        options.echo = false;
        host = std::make_unique<kvhost::Host>(options);
        if (!host->start()) throw std::runtime_error("the host did not start");
        if (!KvRxDynamicLinker::instance()->loadModule(module, false)) {
            const std::wstring& why = KvRxDynamicLinker::instance()->lastError();
            throw std::runtime_error("the module did not load: " + std::string(why.begin(), why.end()));
        }
    }
    // A benchmark may hold two sessions in one process (function statics that
    // go at exit): each host shuts down on its own registry, and the registry is
    // then let go, so nothing writes into a session folder after it was removed.
    ~BenchHostSession() {
        kvwin::registrySetFolder(dir.path + "/registry");
        host->shutdown();
        kvwin::registrySetFolder(std::string());
    }
    /// Runs the script text (written to a file of the session's folder) in the host.
    bool runScriptText(const std::string& text) {
        const std::string path = dir.path + "/session.kvs";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << text;
        }
        return host->runScript(path);
    }
    BenchHostSession(const BenchHostSession&) = delete;
    BenchHostSession& operator=(const BenchHostSession&) = delete;
};

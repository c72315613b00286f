#include "testkit/HostFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvrx/KvRxObject.h"
#include "kvbase/WinPath.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#ifdef KV_TESTKIT_HAS_INPUT
#include "kvcore/KvEdInput.h"
#endif
#include <fstream>

#ifndef KV_TESTKIT_STUB_DIR
#define KV_TESTKIT_STUB_DIR ""
#endif
#ifndef KV_TESTKIT_MODULE_DIR
#define KV_TESTKIT_MODULE_DIR ""
#endif

namespace fs = std::filesystem;

namespace testkit {

namespace {

// The record's file name moved from the real product's Bin folder to the own one; others stay.
void movedToOwnBin(HMODULE module, const fs::path& realBin, const fs::path& ownBin) {
    wchar_t name[4096] = {0};
    if (GetModuleFileNameW(module, name, 4096) == 0) return;
    std::error_code ec;
    const fs::path native = fs::weakly_canonical(kv::WinPath::toNative(name), ec);
    if (ec || native.parent_path() != realBin) return;
    kvwin::setModuleFileName(module, kv::WinPath::toWindows((ownBin / native.filename()).string()).c_str());
}

} // namespace

void usePrivateProduct() {
    static const bool done = [] {
        usePrivateTempFolder();
        // A test program started by hand, not by ctest, runs as ctest runs it: on the build's
        // product, and as a test process whose misuse of the open protocol throws.
        ::setenv("KORVEX_PRODUCT_DIR", KV_TESTKIT_PRODUCT_DIR, 0);
        ::setenv("KORVEX_TEST", "1", 0);
        const char* real = std::getenv("KORVEX_PRODUCT_DIR");
        const char* temp = std::getenv("TMPDIR");
        if (real == nullptr || *real == 0 || temp == nullptr || *temp == 0) return false;
        std::error_code ec;
        const fs::path realRoot = fs::canonical(real, ec);
        if (ec) return false;
        const fs::path own = fs::path(temp) / "product";
        fs::create_directories(own, ec);
        // Folders are made anew, so whatever a module writes lands in the own tree; files are
        // links to the real ones, except below "Projects", which modules change in place.
        for (auto it = fs::recursive_directory_iterator(realRoot, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path relative = it->path().lexically_relative(realRoot);
            const fs::path target = own / relative;
            std::error_code one;
            if (it->is_directory(one)) fs::create_directories(target, one);
            else if (*relative.begin() == "Projects") fs::copy_file(it->path(), target, one);
            else fs::create_symlink(it->path(), target, one);
            if (one) ADD_FAILURE() << "cannot give the test its own product: " << target << ": " << one.message();
        }
        if (ec) ADD_FAILURE() << "cannot read the product " << realRoot << ": " << ec.message();
        fs::create_directories(own / "Projects", ec);
        ::setenv("KORVEX_PRODUCT_DIR", own.c_str(), 1);
        const fs::path realBin = realRoot / "Bin", ownBin = own / "Bin";
        kvwin::addModuleObserver([realBin, ownBin](HMODULE m, bool attached) {
            if (attached) movedToOwnBin(m, realBin, ownBin);
        });
        for (HMODULE m : kvwin::moduleRecords()) movedToOwnBin(m, realBin, ownBin);
        return true;
    }();
    (void)done;
}

void HostFixture::SetUp() {
    usePrivateTempFolder();
    usePrivateProduct();
    mTempDir = std::make_unique<TempDir>("kvtest");
    mTemp = mTempDir->path;
    fs::create_directories(registryDir());
    fs::create_directories(driveC());
    kv::setAbortThrows(true);
    kv::Transcript::instance().clear();
    options.registryDir = registryDir();
    options.drives.emplace_back(L'C', driveC());
    options.echo = false;
    mHost = std::make_unique<kvhost::Host>(options);
    ASSERT_TRUE(mHost->start()) << kv::toUtf8(mHost->error());
#ifdef KV_TESTKIT_HAS_INPUT
    kvcore::InputQueue::instance().setUnexpectedHandler([this](const std::wstring& prompt) {
        if (!allowUnexpectedPrompts) ADD_FAILURE() << "unexpected prompt: " << kv::toUtf8(prompt);
    });
#endif
#ifdef KV_TESTKIT_HAS_UI
    ui().setSnapshotFolder(mTemp);
    ui().clearFailures();
#endif
    linker()->clearSearchFolders();
    linker()->addSearchFolder(testModuleDir());
    if (moduleStubs) linker()->addSearchFolder(KV_TESTKIT_STUB_DIR);
}

void HostFixture::TearDown() {
#ifdef KV_TESTKIT_HAS_INPUT
    kvcore::InputQueue::instance().setUnexpectedHandler(nullptr);
#endif
#ifdef KV_TESTKIT_HAS_UI
    for (const auto& f : ui().failures()) ADD_FAILURE() << "UI driver: " << kv::toUtf8(f);
    for (const auto& p : ui().pending()) ADD_FAILURE() << "no dialog used the handler for " << kv::toUtf8(p);
    ui().clearFailures();
    ui().clearHandlers();
#endif
    if (mHost) mHost->shutdown();
    mHost.reset();
    if (KvRxDynamicLinker* dl = linker()) dl->setStrictRequiredModules(false);
    kvwin::registrySetFolder(std::string());
    mTempDir.reset();
}

KvRxDynamicLinker* HostFixture::linker() const { return KvRxDynamicLinker::instance(); }

bool HostFixture::loadModule(const wchar_t* name) {
    bool ok = linker()->loadModule(name, false);
    if (!ok) ADD_FAILURE() << "loading " << kv::toUtf8(name) << ": " << kv::toUtf8(linker()->lastError());
    return ok;
}

bool HostFixture::unloadModule(const wchar_t* name) { return linker()->unloadModule(name); }

void HostFixture::setStrictRequiredModules(bool strict) { linker()->setStrictRequiredModules(strict); }

std::wstring HostFixture::transcript() const { return kv::Transcript::instance().text(); }

std::string HostFixture::testModuleDir() { return KV_TESTKIT_MODULE_DIR; }

void HostFixture::type(const std::wstring& line) {
#ifdef KV_TESTKIT_HAS_INPUT
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    if (line.empty()) q.enter();
    else if (line == L"^C") q.escape();
    else q.type(line);
#else
    (void)line;
    ADD_FAILURE() << "this host has no editor input";
#endif
}

bool HostFixture::runScriptText(const std::string& text, std::wstring* error) {
    static int n = 0;
    std::string path = mTemp + "/script-" + std::to_string(n++) + ".kvs";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    bool ok = mHost->runScript(path);
    if (error) *error = mHost->error();
    return ok;
}

bool HostFixture::runFailingCommand(const std::string& text, int line, const std::wstring& command,
                                    const std::wstring& message, std::wstring* said) {
    std::wstring error;
    const bool ran = runScriptText(text, &error);
    if (said) *said = error;
    const std::wstring want = L".kvs:" + std::to_wstring(line) + L": command " + command + L" failed: " + message;
    return !ran && error.size() >= want.size() && error.compare(error.size() - want.size(), want.size(), want) == 0;
}

bool HostFixture::runRefusedAnswer(const std::string& text, int line, const std::wstring& command,
                                   const std::wstring& message, std::wstring* said) {
    std::wstring error;
    const bool ran = runScriptText(text, &error);
    if (said) *said = error;
    const std::wstring at = L".kvs:" + std::to_wstring(line) + L": command " + command + L" refused the answer ";
    const std::wstring why = L": " + message;
    return !ran && error.find(at) != std::wstring::npos && error.size() >= why.size() &&
           error.compare(error.size() - why.size(), why.size(), why) == 0;
}

} // namespace testkit

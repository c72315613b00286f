#pragma once
// A test's own host: a temporary folder with a registry and a C: drive over the
// shared product tree, the in-process host started in it, and modules loaded
// through the dynamic linker so that their real entry points run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "korvex/Host.h"
#include "testkit/TempDir.h"
#ifdef KV_TESTKIT_HAS_UI
#include "kvui/UiDriver.h"
#endif

class KvRxDynamicLinker;

namespace testkit {

/// The product folder ($KORVEX_PRODUCT_DIR, the build's `product`) is shared by every test
/// program and by the user's runs, so no test may write into it. The first call gives this
/// process a product of its own in its private temporary folder (usePrivateTempFolder): the
/// real product's folders made anew with links to its files, the files of "Projects" (where
/// modules write their output, logs and templates below the module folder's parent) copied;
/// $KORVEX_PRODUCT_DIR and the file names of the modules linked into the process point there.
/// Without $KORVEX_PRODUCT_DIR (a test program started by hand) the build's product is taken,
/// and KORVEX_TEST is set, as ctest sets both. Later calls do nothing.
void usePrivateProduct();

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options used by SetUp's host; change them in the test's own SetUp before
    // calling HostFixture::SetUp.
    kvhost::Options options;
    // Empty stubs stand in for required modules that are not built yet
    // (ZevaPrioritiesDb, ZevaPrioritiesUi); without
    // them a missing required module is skipped with a warning, or fails the
    // load under setStrictRequiredModules(true).
    bool moduleStubs = true;

    // Loads a module through the dynamic linker (with its required modules).
    // On failure the linker's message is added to the test's failure output.
    bool loadModule(const wchar_t* name);
    bool unloadModule(const wchar_t* name);
    KvRxDynamicLinker* linker() const;
    // A missing required module fails the load instead of being skipped.
    void setStrictRequiredModules(bool strict);

    // The transcript written since SetUp.
    std::wstring transcript() const;
    // Native folders of this test.
    const std::string& tempDir() const { return mTemp; }
    std::string registryDir() const { return mTemp + "/registry"; }
    std::string driveC() const { return mTemp + "/c"; }
    // Native folder of the test modules built for linker tests.
    static std::string testModuleDir();

    kvhost::Host& host() { return *mHost; }

    // Input scripting (with the editor): what prompts read. A prompt that finds
    // the queue empty fails the test with its prompt text, unless the test
    // expects that (allowUnexpectedPrompts).
    bool allowUnexpectedPrompts = false;
    // Queues typed input ("12,3,0", a keyword, "" for Enter, "^C" for Escape).
    void type(const std::wstring& line);
    // Runs script text (lines separated by "\n") through the host's script
    // runner, as korvex runs a .kvs file. False with the runner's message.
    bool runScriptText(const std::string& text, std::wstring* error = nullptr);
    // Runs script text that a command fails: true when the run ends at line `line` with
    // "command COMMAND failed: MESSAGE" (the runner's message in `said` either way).
    bool runFailingCommand(const std::string& text, int line, const std::wstring& command, const std::wstring& message,
                           std::wstring* said = nullptr);
    // Runs script text whose prompt refuses an answer: true when the run ends at line `line` with
    // "command COMMAND refused the answer … : MESSAGE" (the runner's message in `said` either way).
    bool runRefusedAnswer(const std::string& text, int line, const std::wstring& command, const std::wstring& message,
                          std::wstring* said = nullptr);

#ifdef KV_TESTKIT_HAS_UI
    // The UI driver the host installed (policy "fail", snapshots in the test's
    // folder). Its failures and unused handlers fail the test at the end.
    kvui::UiDriver& ui() { return kvui::UiDriver::instance(); }
#endif

private:
    std::unique_ptr<TempDir> mTempDir;
    std::string mTemp;
    std::unique_ptr<kvhost::Host> mHost;
};

} // namespace testkit

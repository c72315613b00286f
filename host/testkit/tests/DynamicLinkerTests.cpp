// Loading and unloading through the dynamic linker with the real entry points
// of small test modules.
#include <algorithm>
#include <cstdlib>

#include "KvTestIf.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/modules.h"
#include "testkit/HostFixture.h"

namespace {

std::vector<std::wstring> lines(const std::wstring& text) {
    std::vector<std::wstring> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find(L'\n', pos);
        std::wstring l = text.substr(pos, nl == std::wstring::npos ? std::wstring::npos : nl - pos);
        if (!l.empty()) out.push_back(l);
        if (nl == std::wstring::npos) break;
        pos = nl + 1;
    }
    return out;
}

std::vector<std::wstring> classNames() {
    std::vector<std::wstring> out;
    for (KvRxClass* c : kvrxAllClasses()) out.emplace_back(c->name());
    return out;
}

} // namespace

class DynamicLinker : public testkit::HostFixture {};

TEST_F(DynamicLinker, RequiredModuleStartsFirstAndServiceIsFoundByClassName) {
    const auto classesBefore = classNames();
    const uint32_t servicesBefore = kvrxServiceDictionary()->numEntries();

    ASSERT_TRUE(loadModule(L"KvTestClient"));
    // DllMain of the client runs first (its application object answers the
    // required modules), then the provider loads and starts completely before
    // the client gets kInitAppMsg.
    const std::vector<std::wstring> expected = {L"KvTestClient: attach", L"KvTestProvider: attach",
                                                L"KvTestProvider: registerClasses", L"KvTestProvider: initApp",
                                                L"KvTestClient: initApp answer 42"};
    EXPECT_EQ(lines(transcript()), expected);
    EXPECT_EQ(linker()->loadedModules(), (std::vector<std::wstring>{L"KvTestProvider", L"KvTestClient"}));
    EXPECT_TRUE(linker()->isModuleRegistered(L"KvTestClient"));
    EXPECT_TRUE(linker()->isModuleLoaded(L"QelBase80")) << "host modules count as loaded";
    EXPECT_NE(GetModuleHandleW(L"QelSpaceExDb"), nullptr);

    EXPECT_FALSE(unloadModule(L"KvTestProvider")) << "a required module stays while its user is loaded";
    EXPECT_NE(linker()->lastError().find(L"required by KvTestClient"), std::wstring::npos);

    kv::Transcript::instance().clear();
    ASSERT_TRUE(unloadModule(L"KvTestClient"));
    const std::vector<std::wstring> unload = {L"KvTestClient: exitApp", L"KvTestProvider: exitApp",
                                              L"KvTestProvider: unRegisterClasses", L"KvTestProvider: detach",
                                              L"KvTestClient: detach"};
    EXPECT_EQ(lines(transcript()), unload) << "the provider was loaded only on the client's behalf";
    EXPECT_TRUE(linker()->loadedModules().empty());
    EXPECT_EQ(classNames(), classesBefore) << "class dictionary back as before";
    EXPECT_EQ(kvrxServiceDictionary()->numEntries(), servicesBefore);
    EXPECT_EQ(queryTestAnswer(), nullptr);
}

TEST_F(DynamicLinker, ExplicitlyLoadedProviderOutlivesItsUser) {
    ASSERT_TRUE(loadModule(L"KvTestProvider"));
    ASSERT_NE(queryTestAnswer(), nullptr);
    EXPECT_EQ(queryTestAnswer()->answer(), 42);
    ASSERT_TRUE(loadModule(L"KvTestClient"));
    ASSERT_TRUE(unloadModule(L"KvTestClient"));
    EXPECT_TRUE(linker()->isModuleLoaded(L"KvTestProvider"));
    ASSERT_TRUE(unloadModule(L"KvTestProvider"));
    EXPECT_EQ(queryTestAnswer(), nullptr);
    EXPECT_EQ(kvrxFindKvRxClass(L"KvTestVarsProvider"), nullptr);
}

TEST_F(DynamicLinker, FailuresGiveAMessageAndAStatus) {
    struct Case {
        const wchar_t* module;
        const wchar_t* messagePart;
    };
    const Case cases[] = {
        {L"KvTestDoesNotExist", L"Cannot load module KvTestDoesNotExist"},
        {L"KvTestNoEntry", L"has no entry point kvrxEntryPoint"},
        {L"KvTestFailInit", L"failed to start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.module));
        EXPECT_FALSE(linker()->loadModule(c.module, true));
        EXPECT_NE(linker()->lastError().find(c.messagePart), std::wstring::npos) << kv::toUtf8(linker()->lastError());
        EXPECT_NE(transcript().find(c.messagePart), std::wstring::npos) << "printed with printit";
        EXPECT_FALSE(linker()->isModuleLoaded(c.module));
        EXPECT_EQ(GetModuleHandleW((std::wstring(c.module) + L".mox").c_str()), nullptr) << "nothing stays mapped";
    }
    EXPECT_FALSE(unloadModule(L"KvTestNoEntry"));
    EXPECT_NE(linker()->lastError().find(L"is not loaded"), std::wstring::npos);
}

TEST_F(DynamicLinker, MissingRequiredModuleIsSkippedOrFailsWhenStrict) {
    // An absent module is information, given once per process however often it is
    // asked for, and no failed load; one that is there but fails says why each time.
    const std::wstring absent = L"Module KvTestNotInstalled is not installed; KvTestClient goes on without it.";
    setenv("KVTEST_EXTRA_REQUIRED", "KvTestNotInstalled", 1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(linker()->loadModule(L"KvTestClient", true)) << kv::toUtf8(linker()->lastError());
        ASSERT_TRUE(unloadModule(L"KvTestClient"));
    }
    const auto printed = lines(transcript());
    EXPECT_EQ(std::count(printed.begin(), printed.end(), absent), 1);
    EXPECT_EQ(transcript().find(L"Cannot load module"), std::wstring::npos);
    EXPECT_EQ(transcript().find(L"Warning"), std::wstring::npos);

    kv::Transcript::instance().clear();
    setenv("KVTEST_EXTRA_REQUIRED", "KvTestFailInit", 1);
    ASSERT_TRUE(linker()->loadModule(L"KvTestClient", true)) << kv::toUtf8(linker()->lastError());
    EXPECT_NE(transcript().find(L"Module KvTestFailInit failed to start"), std::wstring::npos);
    EXPECT_NE(transcript().find(L"Warning: module KvTestClient requires KvTestFailInit, which could not be loaded; "
                                L"skipped."),
              std::wstring::npos);
    EXPECT_FALSE(linker()->isModuleLoaded(L"KvTestFailInit"));
    ASSERT_TRUE(unloadModule(L"KvTestClient"));

    setenv("KVTEST_EXTRA_REQUIRED", "KvTestNotInstalled", 1);
    setStrictRequiredModules(true);
    EXPECT_FALSE(linker()->loadModule(L"KvTestClient", false));
    EXPECT_NE(linker()->lastError().find(L"required module KvTestNotInstalled is missing"), std::wstring::npos);
    EXPECT_TRUE(linker()->loadedModules().empty()) << "the provider loaded on the way is unloaded again";
    EXPECT_EQ(queryTestAnswer(), nullptr);
    unsetenv("KVTEST_EXTRA_REQUIRED");
}

TEST_F(DynamicLinker, ScriptCommandsLoadAndUnload) {
    EXPECT_TRUE(host().runLine(L"@load KvTestProvider"));
    EXPECT_TRUE(host().runLine(L"@echo hello"));
    EXPECT_TRUE(host().runLine(L"# a comment"));
    EXPECT_TRUE(host().runLine(L"@unload KvTestProvider"));
    EXPECT_FALSE(host().runLine(L"@unload KvTestProvider"));
    EXPECT_FALSE(host().runLine(L"@nosuchcommand"));
    EXPECT_NE(host().error().find(L"unknown script command @nosuchcommand"), std::wstring::npos);
    // (LINE is a host command now: an unknown name stands in for it.)
    EXPECT_FALSE(host().runLine(L"NOSUCHLINE"));
    EXPECT_NE(host().error().find(L"unknown command: NOSUCHLINE"), std::wstring::npos);
    EXPECT_NE(transcript().find(L"hello\n"), std::wstring::npos);
}

// @reg prints a key with its sub-keys; a path the registry calls would cut at
// a NUL (from a damaged script) is refused instead of recursing without end.
TEST_F(DynamicLinker, RegPrintsAKeyAndRefusesANulInItsPath) {
    EXPECT_TRUE(host().runLine(L"@reg HKLM\\SOFTWARE")) << kv::toUtf8(host().error());
    EXPECT_NE(transcript().find(L"[HKLM\\SOFTWARE"), std::wstring::npos);
    const std::wstring nul = std::wstring(L"@reg HKLM\\") + L'\0' + L"\\Classes";
    EXPECT_FALSE(host().runLine(nul));
    EXPECT_NE(host().error().find(L"holds a NUL character"), std::wstring::npos) << kv::toUtf8(host().error());
}

TEST_F(DynamicLinker, DrawingMessagesReachLoadedApplications) {
    if (!kvhost::hasScriptCommand(L"new")) GTEST_SKIP() << "built without the document manager";
    ASSERT_TRUE(host().runLine(L"@new")) << kv::toUtf8(host().error());
    ASSERT_TRUE(host().runLine(L"@new")) << kv::toUtf8(host().error());
    kv::Transcript::instance().clear();
    ASSERT_TRUE(host().runLine(L"@load KvTestProvider"));
    auto count = [&](const wchar_t* what) {
        size_t n = 0;
        for (const auto& l : lines(transcript())) n += l == what;
        return n;
    };
    EXPECT_EQ(count(L"KvTestProvider: initDwg"), 2u) << "initDwg once per open drawing at start";

    kv::Transcript::instance().clear();
    ASSERT_TRUE(host().runLine(L"@new"));
    EXPECT_EQ(count(L"KvTestProvider: initDwg"), 1u);
    ASSERT_TRUE(host().runLine(L"@saveas C:\\saved.dwg")) << kv::toUtf8(host().error());
    ASSERT_TRUE(host().runLine(L"@save")) << kv::toUtf8(host().error());
    EXPECT_EQ(count(L"KvTestProvider: saveDwg"), 2u);
    ASSERT_TRUE(host().runLine(L"@close"));
    EXPECT_EQ(count(L"KvTestProvider: exitDwg"), 1u);
    ASSERT_TRUE(host().runLine(L"@open C:\\saved.dwg")) << kv::toUtf8(host().error());
    EXPECT_EQ(count(L"KvTestProvider: initDwg"), 2u);
    ASSERT_TRUE(host().runLine(L"@open C:\\saved.dwg"));
    EXPECT_EQ(count(L"KvTestProvider: initDwg"), 2u) << "a drawing open already only becomes current";
    ASSERT_TRUE(host().runLine(L"@close"));
    EXPECT_FALSE(host().runLine(L"@open")) << "a file name is needed";
    EXPECT_FALSE(host().runLine(L"@open C:\\missing.dwg"));

    kv::Transcript::instance().clear();
    ASSERT_TRUE(host().runLine(L"@unload KvTestProvider"));
    EXPECT_EQ(count(L"KvTestProvider: exitDwg"), 2u) << "exitDwg for each drawing still open at the stop";
}

TEST_F(DynamicLinker, LinkDependencyIsStartedFirstAndStoppedAfter) {
    ASSERT_TRUE(loadModule(L"KvTestLinked"));
    const std::vector<std::wstring> load = {L"KvTestProvider: attach", L"KvTestLinked: attach",
                                            L"KvTestProvider: registerClasses", L"KvTestProvider: initApp",
                                            L"KvTestLinked: initApp answer 42"};
    EXPECT_EQ(lines(transcript()), load);
    EXPECT_EQ(linker()->loadedModules(), (std::vector<std::wstring>{L"KvTestProvider", L"KvTestLinked"}));
    kv::Transcript::instance().clear();
    ASSERT_TRUE(unloadModule(L"KvTestLinked"));
    auto out = lines(transcript());
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], L"KvTestLinked: exitApp");
    EXPECT_EQ(out[1], L"KvTestProvider: exitApp") << "the provider stops while it is still mapped";
    EXPECT_TRUE(linker()->loadedModules().empty());
    EXPECT_EQ(queryTestAnswer(), nullptr);
}

TEST_F(DynamicLinker, StubsStandInForRequiredModulesNotBuiltYet) {
    setenv("KVTEST_EXTRA_REQUIRED", "ZevaPrioritiesUi", 1);
    setStrictRequiredModules(true);
    ASSERT_TRUE(loadModule(L"KvTestClient")) << "strict: the stub (or the real module) is found";
    EXPECT_TRUE(linker()->isModuleLoaded(L"ZevaPrioritiesUi"));
    ASSERT_TRUE(unloadModule(L"KvTestClient"));
    EXPECT_FALSE(linker()->isModuleLoaded(L"ZevaPrioritiesUi"));
    unsetenv("KVTEST_EXTRA_REQUIRED");
}

TEST_F(DynamicLinker, UnknownCommandLoadsItsRegisteredApplication) {
    if (!kvhost::hasScriptCommand(L"new")) GTEST_SKIP() << "built without the editor";
    ASSERT_TRUE(loadModule(L"KvTestProvider")); // writes its demand-load record
    ASSERT_TRUE(unloadModule(L"KvTestProvider"));
    kv::Transcript::instance().clear();
    ASSERT_TRUE(host().runLine(L"kvtestantwort")) << kv::toUtf8(host().error());
    EXPECT_TRUE(linker()->isModuleLoaded(L"KvTestProvider"));
    EXPECT_NE(transcript().find(L"KvTestProvider: command answer 42"), std::wstring::npos);
    EXPECT_FALSE(host().runLine(L"KVTESTNOSUCHCOMMAND"));
    EXPECT_NE(host().error().find(L"unknown command: KVTESTNOSUCHCOMMAND"), std::wstring::npos);
}

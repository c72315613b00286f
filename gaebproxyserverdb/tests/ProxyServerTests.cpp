// The proxy object in its own server process, started by COM, against the four
// builds of the DBD library. Every test ends with no server process left: one
// still running after the time-out is killed and fails the test.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProxyTestSupport.h"
#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "ZevaGaebProxyServer/gae_dbserverregutil.h"
#include "kvcom/comdef.h"

namespace {

const HRESULT kFailed = KV_HR(0xFFFFFFFF);

class ProxyServer : public proxytest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        gaebproxy::registerServer(proxytest::programPath());
        ::mkdir(mWindows.native("script").c_str(), 0755);
        setenv("KORVEX_WINDIR", kv::toUtf8(mWindows.file("")).c_str(), 1);
        setenv("KORVEX_FAKE_DBD", mWindows.native("script").c_str(), 1);
    }
    void TearDown() override {
        if (mProxy) mProxy->Release();
        mProxy = nullptr;
        EXPECT_EQ(kvcom::endLocalServerStragglers(10000), 0) << "a server process outlived its clients";
        unsetenv("KORVEX_FAKE_DBD");
        unsetenv("KORVEX_WINDIR");
        unsetenv("KORVEX_COM_REFUSE_CLASS_OBJECTS");
        unsetenv("KORVEX_COM_FRAME_LIMIT");
        CoUninitialize();
        RegistryTest::TearDown();
    }

    // The build of the library installed as the Windows folder's dbdui.redirect.dll.
    std::wstring install(const char* variant, const char* folder = "") {
        const std::string target = mWindows.native(std::string(folder) + (*folder ? "/" : "") + "dbdui.redirect.dll");
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::copy_file(proxytest::fakeDbd(variant), target,
                                   std::filesystem::copy_options::overwrite_existing);
        return kv::WinPath::toWindows(target);
    }
    HRESULT create() {
        return CoCreateInstance(CLSID_GaebProxyServer, nullptr, CLSCTX_LOCAL_SERVER, IID_IGaebProxyServer,
                                reinterpret_cast<void**>(&mProxy));
    }
    HRESULT load(const std::wstring& path) {
        BSTR text = SysAllocString(path.c_str());
        const HRESULT hr = mProxy->LoadApiLibrary(text);
        SysFreeString(text);
        return hr;
    }
    // ProcessXML with a fresh request and three empty results.
    HRESULT process(const wchar_t* request, _variant_t results[3]) {
        _variant_t text(request);
        return mProxy->ProcessXML(&mCatalog, &text, &results[0], &results[1], &results[2]);
    }
    std::string calls() const {
        std::ifstream in(mWindows.native("script/calls.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Releases the last reference; the server process must then end with 0.
    void releaseAndExpectTheServerToEnd() {
        const int pid = kvcom::lastLocalServerProcess();
        ASSERT_GT(pid, 0);
        mProxy->Release();
        mProxy = nullptr;
        int code = -1;
        EXPECT_TRUE(kvcom::waitLocalServerEnd(pid, 10000, &code));
        EXPECT_EQ(code, 0);
    }

    testkit::TempDir mWindows{"gaebproxy-win"};
    IGaebProxyServer* mProxy = nullptr;
    _variant_t mCatalog;
};

TEST_F(ProxyServer, WithoutALibraryNothingIsForwarded) {
    ASSERT_EQ(create(), S_OK);
    _variant_t results[3];
    EXPECT_EQ(process(L"<Request><Edit/></Request>", results), S_OK);
    for (const _variant_t& r : results) EXPECT_EQ(r.vt, VT_EMPTY);
    EXPECT_EQ(mProxy->ResetActiveConnections(), S_OK);
    _variant_t list;
    EXPECT_EQ(mProxy->GetBTProductList(&list), kFailed);
    EXPECT_EQ(list.vt, VT_EMPTY);
    EXPECT_EQ(mProxy->FreeApiLibrary(), kFailed);
    // A path that names nothing loads nothing; the object stays without a library.
    EXPECT_EQ(load(mWindows.file("missing.dll")), kFailed);
    EXPECT_EQ(process(L"<Request><Edit/></Request>", results), S_OK);
    for (const _variant_t& r : results) EXPECT_EQ(r.vt, VT_EMPTY);
    releaseAndExpectTheServerToEnd();
}

TEST_F(ProxyServer, TheFullLibraryAnswersThroughTheResultsAndItsStatus) {
    const std::wstring library = install("full");
    std::ofstream(mWindows.native("script/clear.fail")) << "";
    ASSERT_EQ(create(), S_OK);
    ASSERT_EQ(load(library), S_OK);
    _variant_t list;
    ASSERT_EQ(mProxy->GetBTProductList(&list), S_OK);
    ASSERT_EQ(list.vt, VT_BSTR);
    EXPECT_NE(std::wstring(list.bstrVal).find(L"<GUID>"), std::wstring::npos);

    _variant_t results[3];
    EXPECT_EQ(process(L"<Request><Edit/></Request>", results), S_OK);
    EXPECT_EQ(results[0].vt, VT_EMPTY);
    ASSERT_EQ(results[1].vt, VT_BSTR);
    EXPECT_NE(std::wstring(results[1].bstrVal).find(L"UserAbort=\"No\""), std::wstring::npos);
    _variant_t gaeb[3];
    EXPECT_EQ(process(L"<Request><GAEBOut/></Request>", gaeb), S_OK);
    ASSERT_EQ(gaeb[2].vt, VT_BSTR);
    EXPECT_NE(std::wstring(gaeb[2].bstrVal).find(L"<GAEB>"), std::wstring::npos);
    // The library's 16-bit statuses arrive widened with their sign.
    _variant_t none[3];
    EXPECT_EQ(process(L"<Request><Clear/></Request>", none), S_FALSE);
    EXPECT_EQ(process(L"<Request><Unknown/></Request>", none), kFailed);
    // Texts with characters outside ASCII cross unchanged.
    EXPECT_EQ(process(L"<Request><SetVariables><Variable Name=\"Fläche €\"/></SetVariables></Request>", none), S_OK);
    EXPECT_NE(calls().find("Fläche €"), std::string::npos);

    EXPECT_EQ(mProxy->FreeApiLibrary(), S_OK);
    EXPECT_EQ(mProxy->FreeApiLibrary(), kFailed);
    releaseAndExpectTheServerToEnd();
    const std::string log = calls();
    // The second free called nothing in the library: one reset, one unload.
    EXPECT_EQ(log.find("ResetActiveConnections"), log.rfind("ResetActiveConnections"));
    EXPECT_LT(log.find("ResetActiveConnections"), log.find("unloaded"));
}

TEST_F(ProxyServer, EachIncompleteBuildAnswersAsItsEntryPointsAllow) {
    {
        SCOPED_TRACE("without ProcessXML");
        const std::wstring library = install("noprocessxml", "a");
        ASSERT_EQ(create(), S_OK);
        ASSERT_EQ(load(library), S_OK);
        _variant_t results[3];
        EXPECT_EQ(process(L"<Request><Edit/></Request>", results), S_OK);
        for (const _variant_t& r : results) EXPECT_EQ(r.vt, VT_EMPTY);
        EXPECT_EQ(mProxy->ResetActiveConnections(), S_OK);
        releaseAndExpectTheServerToEnd();
    }
    {
        SCOPED_TRACE("without ResetActiveConnections");
        const std::wstring library = install("noreset", "b");
        ASSERT_EQ(create(), S_OK);
        ASSERT_EQ(load(library), S_OK);
        EXPECT_EQ(mProxy->ResetActiveConnections(), kFailed);
        // Freeing still frees.
        EXPECT_EQ(mProxy->FreeApiLibrary(), S_OK);
        releaseAndExpectTheServerToEnd();
    }
    {
        SCOPED_TRACE("a product list that is no text");
        const std::wstring library = install("nontextlist", "c");
        ASSERT_EQ(create(), S_OK);
        ASSERT_EQ(load(library), S_OK);
        _variant_t list;
        ASSERT_EQ(mProxy->GetBTProductList(&list), S_OK);
        ASSERT_EQ(list.vt, VT_BSTR);
        // Converted, not relabelled: the number's text, which the client can read.
        EXPECT_STREQ(list.bstrVal, L"4711");
        releaseAndExpectTheServerToEnd();
    }
}

TEST_F(ProxyServer, TheLastReleaseResetsAndFreesTheLibraryAndEndsTheServer) {
    const std::wstring library = install("full");
    ASSERT_EQ(create(), S_OK);
    ASSERT_EQ(load(library), S_OK);
    _variant_t results[3];
    EXPECT_EQ(process(L"<Request><Edit/></Request>", results), S_OK);
    const int pid = kvcom::lastLocalServerProcess();
    mProxy->Release();
    mProxy = nullptr;
    // The server had reset and freed the library before Release returned.
    const std::string log = calls();
    ASSERT_NE(log.find("ResetActiveConnections"), std::string::npos);
    ASSERT_NE(log.find("unloaded"), std::string::npos);
    EXPECT_LT(log.find("ProcessXML"), log.find("ResetActiveConnections"));
    EXPECT_LT(log.find("ResetActiveConnections"), log.find("unloaded"));
    int code = -1;
    EXPECT_TRUE(kvcom::waitLocalServerEnd(pid, 10000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProxyServer, ASecondLibraryReplacesTheFirst) {
    const std::wstring first = install("full", "first");
    const std::wstring second = install("full", "second");
    ASSERT_EQ(create(), S_OK);
    ASSERT_EQ(load(first), S_OK);
    ASSERT_EQ(load(second), S_OK);
    EXPECT_EQ(calls(), "ResetActiveConnections\nunloaded\n");
    EXPECT_EQ(mProxy->FreeApiLibrary(), S_OK);
    EXPECT_EQ(mProxy->FreeApiLibrary(), kFailed);
    releaseAndExpectTheServerToEnd();
}

TEST_F(ProxyServer, OneServerServesEveryObjectAndEndsWithTheLast) {
    ASSERT_EQ(create(), S_OK);
    const int pid = kvcom::lastLocalServerProcess();
    IGaebProxyServer* second = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_GaebProxyServer, nullptr, CLSCTX_ALL, IID_IGaebProxyServer,
                               reinterpret_cast<void**>(&second)),
              S_OK);
    EXPECT_EQ(kvcom::lastLocalServerProcess(), pid);
    second->Release();
    EXPECT_FALSE(kvcom::waitLocalServerEnd(pid, 200));
    EXPECT_EQ(mProxy->ResetActiveConnections(), S_OK);
    releaseAndExpectTheServerToEnd();
}

TEST_F(ProxyServer, AnInterfaceTheObjectLacksEndsTheServer) {
    const IID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_GaebProxyServer, nullptr, CLSCTX_LOCAL_SERVER, unknown,
                               reinterpret_cast<void**>(&object)),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    int code = -1;
    EXPECT_TRUE(kvcom::waitLocalServerEnd(kvcom::lastLocalServerProcess(), 10000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(ProxyServer, AClassObjectCOMRefusesEndsTheServerAtOnce) {
    setenv("KORVEX_COM_REFUSE_CLASS_OBJECTS", "1", 1);
    EXPECT_EQ(create(), CO_E_SERVER_EXEC_FAILURE);
    int code = -1;
    EXPECT_TRUE(kvcom::waitLocalServerEnd(kvcom::lastLocalServerProcess(), 10000, &code));
    EXPECT_EQ(code, 0);
}

// A frame larger than the limit (KORVEX_COM_FRAME_LIMIT) is not read: the call
// fails, its results stay empty, and the server, its channel given up, ends.
TEST_F(ProxyServer, AFrameBeyondTheLimitFailsTheCall) {
    setenv("KORVEX_COM_FRAME_LIMIT", "65536", 1);
    ASSERT_EQ(create(), S_OK);
    _variant_t results[3];
    EXPECT_EQ(process(L"<Request><Edit/></Request>", results), S_OK) << "a small call passes";
    const std::wstring big = L"<Request><Edit/>" + std::wstring(100000, L'x') + L"</Request>";
    _variant_t more[3];
    EXPECT_TRUE(FAILED(process(big.c_str(), more)));
    for (const _variant_t& r : more) EXPECT_EQ(r.vt, VT_EMPTY);
    EXPECT_TRUE(FAILED(process(L"<Request><Edit/></Request>", results))) << "the channel is given up";
}

TEST_F(ProxyServer, AnUnregisteredServerCannotBeCreated) {
    gaebproxy::unregisterServer(proxytest::programPath());
    EXPECT_EQ(create(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(mProxy, nullptr);
}

} // namespace

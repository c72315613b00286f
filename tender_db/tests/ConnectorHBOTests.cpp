// The Heinze BauOffice connector against hbo_fake.py, and the connector manager.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ZevaGaebExportDb/JnDbExtCatalogHBO.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "GaebTestUtil.h"
#include "kvbase/WinPath.h"
#include "kvwin/files.h"
#include "kvwin/kernel.h"
#include "kvwin/user.h"
#include "msxml/msxml6.h"

namespace {

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

struct HboTest : gaebtest::GaebTest {
    int port = 0;
    std::string log, settings;
    std::wstring program;
    void SetUp() override {
        GaebTest::SetUp();
        port = freePort();
        setenv("KORVEX_LOOPBACK_PORTMAP", ("50001=" + std::to_string(port)).c_str(), 1);
        log = tempDir() + "/hbo-calls.log";
        settings = tempDir() + "/hbo.json";
        writeSettings("gaeb");
        setenv("KORVEX_FAKE_HBO", settings.c_str(), 1);
        const char* product = std::getenv("KORVEX_PRODUCT_DIR");
        program = kv::WinPath::toWindows(std::string(product ? product : "") + "/Bin/fakes/hbo_fake.py");
    }
    void TearDown() override {
        // A fake still running is asked to quit.
        if (listening(port)) quitFake();
        waitFor([&] { return !listening(port); }, 3000);
        unsetenv("KORVEX_LOOPBACK_PORTMAP");
        unsetenv("KORVEX_FAKE_HBO");
        GaebTest::TearDown();
    }
    static void quitFake() {
        IServerXMLHTTPRequest* request = nullptr;
        if (FAILED(CoCreateInstance(CLSID_ServerXMLHTTP60, nullptr, CLSCTX_INPROC_SERVER, IID_IServerXMLHTTPRequest,
                                    reinterpret_cast<void**>(&request))))
            return;
        request->setTimeouts(2000, 2000, 2000, 2000);
        VARIANT async, none, body;
        VariantInit(&async);
        async.vt = VT_BOOL;
        async.boolVal = VARIANT_FALSE;
        VariantInit(&none);
        BSTR method = SysAllocString(L"POST"), url = SysAllocString(L"http://localhost:50001/xmlrpc");
        if (SUCCEEDED(request->open(method, url, async, none, none))) {
            VariantInit(&body);
            body.vt = VT_BSTR;
            body.bstrVal = SysAllocString(JnDbExtCatalogHBO::requestDocument(JnDbExtCatalogHBO::kQuit).c_str());
            (void)request->send(body);
            VariantClear(&body);
        }
        SysFreeString(method);
        SysFreeString(url);
        request->Release();
    }
    void writeSettings(const char* reply) {
        std::ofstream(settings) << "{\"reply\": \"" << reply << "\", \"log\": \"" << log << "\"}";
    }
    void install() {
        wchar_t folder[260] = {};
        GetWindowsDirectoryW(folder, 260);
        const std::string native = kv::WinPath::toNative(std::wstring(folder));
        std::string mkdir = native;
        for (size_t p = 1; (p = mkdir.find('/', p)) != std::string::npos; ++p)
            ::mkdir(mkdir.substr(0, p).c_str(), 0755);
        ::mkdir(native.c_str(), 0755);
        std::ofstream(native + "/bdbtrans.ini") << "[ProgrammPfad]\r\nBDBProgPfad=" << kv::toUtf8(program) << "\r\n";
    }
    std::string calls() const {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void startFake() {
        const std::string line = "\"" + kv::toUtf8(program) + "\" XMLRPC";
        ASSERT_GT(WinExec(line.c_str(), SW_SHOWNORMAL), 31u);
        ASSERT_TRUE(waitFor([&] { return listening(port); }));
    }
};

TEST_F(HboTest, NotInstalledAndNoSession) {
    JnDbExtCatalogHBO hbo;
    JnDbExtCatalogDataGroup group;
    EXPECT_EQ(hbo.openClient(group), 374);
    EXPECT_EQ(hbo.startSession(), 2) << "not answering and not installed: nothing started";
    EXPECT_FALSE(hbo.programStarted());
    EXPECT_EQ(hbo.resincronize(group), 1);
    EXPECT_EQ(hbo.resincronize(group, 0), 1);

    install();
    JnDbExtCatalogHBO installed;
    EXPECT_EQ(installed.openClient(group), 506) << "before startSession";
    EXPECT_EQ(group.getType(), -1) << "and nothing changed";
}

TEST_F(HboTest, ProgramStartedByTheConnectorTransfersAndQuits) {
    install();
    JnDbExtCatalogHBO hbo;
    ASSERT_EQ(hbo.startSession(), Korv::eOk);
    ASSERT_TRUE(hbo.programStarted());
    ASSERT_TRUE(waitFor([&] { return listening(port); })) << "the program comes up on its own";
    JnDbExtCatalogDataGroup group;
    ASSERT_EQ(hbo.openClient(group), Korv::eOk);
    EXPECT_EQ(group.getType(), JnDbExtCatalogDataGroup::kGroup);
    const std::string seen = calls();
    EXPECT_NE(seen.find("HBO.localhost.leistungspositionen.uebertragen ({'format': 'GAEB83_XML30', 'preise': 'ja'},)"),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find("HBO.localhost.verbergen"), std::string::npos);
    ASSERT_EQ(group.getChilds().GetSize(), 1);
    const auto& walls = group.getChilds()[0].getChilds()[0];
    EXPECT_EQ(walls.getName(), L"Außenwände");
    ASSERT_EQ(walls.getChilds().GetSize(), 2);
    EXPECT_EQ(walls.getChilds()[0].getName(), L"Mauerwerk aus Hochlochziegeln, 36,5 cm");
    EXPECT_EQ(walls.getChilds()[0].getCode(), L"012,331,1,20");
    (void)hbo.endSession();
    EXPECT_NE(calls().find("HBO.localhost.beenden"), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return !listening(port); })) << "the program quit";
}

TEST_F(HboTest, ProgramAlreadyRunningMasterPositionsAndCancel) {
    install();
    startFake();
    JnDbExtCatalogHBO hbo;
    EXPECT_EQ(hbo.startSession(), 2) << "it answers: nothing to start";
    EXPECT_FALSE(hbo.programStarted());
    JnDbExtCatalogDataGroup group;
    group.setType(JnDbExtCatalogDataGroup::kGroup);
    ASSERT_EQ(hbo.openClient(group), Korv::eOk);
    EXPECT_NE(calls().find("HBO.localhost.stammpositionen.uebertragen"), std::string::npos);

    writeSettings("cancel");
    std::ofstream(log, std::ios::trunc).close();
    JnDbExtCatalogDataGroup cancelled;
    EXPECT_EQ(hbo.openClient(cancelled), 515);
    EXPECT_EQ(cancelled.getChilds().GetSize(), 0);
    EXPECT_EQ(calls().find("HBO.localhost.verbergen"), std::string::npos) << "the program stays visible";
    (void)hbo.endSession();
    EXPECT_NE(calls().find("HBO.localhost.enthuellen"), std::string::npos);
    EXPECT_EQ(calls().find("HBO.localhost.beenden"), std::string::npos);
}

TEST_F(HboTest, AProgramThatNeverAnswersEndsTheProbeAfterItsTimeOut) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(fd, 4); // accepts connections, never reads or answers
    JnDbExtCatalogHBO hbo;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(hbo.startSession(), 2);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_LE(seconds, 20);
    ::close(fd);
}

TEST_F(HboTest, TheManagerHandsOutItsConnectors) {
    JnDbExtCatalogsManager& m = JnDbExtCatalogsManager::instance();
    ASSERT_EQ(m.setExtCatalog(2), Korv::eOk);
    EXPECT_NE(m.getCurrentExtCatalog(), nullptr);
    EXPECT_EQ(m.getCurrentExtCatalog()->type(), 2);
    EXPECT_EQ(m.setExtCatalog(1), Korv::eNothingThere);
    EXPECT_EQ(m.currentExtCatalog(), 2);
    EXPECT_EQ(m.releaseExtCatalogs(), Korv::eOk);
    for (int type : {0, 1, 2}) EXPECT_EQ(m.setExtCatalog(type), type == 2 ? Korv::eOk : Korv::eNothingThere);
    EXPECT_EQ(m.getCurrentExtCatalog(), nullptr);
    EXPECT_EQ(m.endExtCatalogSesion(true), Korv::eNothingThere);
}

} // namespace

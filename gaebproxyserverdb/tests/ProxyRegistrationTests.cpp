// Registration and removal of the proxy server, its command line and exit code.
#include <fstream>
#include <iterator>
#include <sstream>

#include "ProxyTestSupport.h"
#include "ZevaGaebProxyServer/GaebProxyServerProcess.h"
#include "ZevaGaebProxyServer/gae_dbserverregutil.h"

namespace {

const std::wstring kClassKey = L"CLSID\\{BCCE5BEC-1FA7-443D-96AF-B137114D2635}";
const std::wstring kLibraryKey = L"TypeLib\\{114D465A-F0C3-4ADC-9CC8-9522286BCABC}";
const std::wstring kInterfaceKey = L"Interface\\{80EA463A-CAB1-4AF8-AC80-9A3ACC3E1126}";

using ProxyRegistration = proxytest::RegistryTest;

std::string machineHive(const std::string& folder) {
    std::ifstream in(folder + "/HKLM.reg", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ProxyCommandLine, SwitchIsASubstringOfTheFirst259CharactersUpperCased) {
    using gaebproxy::Mode;
    struct Case {
        std::string line;
        Mode mode;
    } cases[] = {
        {"\"C:\\Bin\\ZevaGaebProxyServer.exe\" /RegServer", Mode::Register},
        {"prog -regserver", Mode::Register},
        {"prog /UnregServer", Mode::Unregister},
        {"prog -unregserver /regserver", Mode::Unregister},
        {"prog -Embedding --kvcom-fd=3", Mode::Server},
        {"prog", Mode::Server},
        {"", Mode::Server},
        // The switch beyond the 259th character is cut away; nothing is overrun.
        {std::string(259, 'x') + " /RegServer", Mode::Server},
        {std::string(250, 'x') + "REGSERVER", Mode::Register},
        {std::string(5000, 'y') + " /UnregServer", Mode::Server},
    };
    for (const Case& c : cases) EXPECT_EQ(gaebproxy::modeOf(c.line.c_str()), c.mode) << c.line.substr(0, 60);
    EXPECT_EQ(gaebproxy::modeOf(nullptr), Mode::Server);
}

TEST_F(ProxyRegistration, WritesEveryKeyAndResetsTheErrorRecord) {
    gaebproxy::writeErrorRecord(5, 77, L"earlier");
    const std::wstring path = L"C:\\Programs\\Trelvo\\Bin\\ZEVAGAEBPROXYSERVER.EXE";
    gaebproxy::registerServer(path);
    using proxytest::classesValue;
    EXPECT_EQ(classesValue(kClassKey), L"GaebProxyServer object");
    // Capitals in the extension still make a local server.
    EXPECT_EQ(classesValue(kClassKey + L"\\LocalServer32"), path);
    EXPECT_FALSE(proxytest::keyExists(kClassKey + L"\\InprocServer32"));
    EXPECT_EQ(classesValue(kClassKey + L"\\ProgID"), L"GaebProxyServer.object.1");
    EXPECT_EQ(classesValue(kClassKey + L"\\VersionIndependentProgID"), L"GaebProxyServer.object");
    EXPECT_EQ(classesValue(kClassKey + L"\\TypeLib"), L"{114D465A-F0C3-4ADC-9CC8-9522286BCABC}");
    EXPECT_EQ(classesValue(L"GaebProxyServer.object"), L"GaebProxyServer object");
    EXPECT_EQ(classesValue(L"GaebProxyServer.object\\CLSID"), L"{BCCE5BEC-1FA7-443D-96AF-B137114D2635}");
    EXPECT_EQ(classesValue(L"GaebProxyServer.object\\CurVer"), L"GaebProxyServer.object.1");
    EXPECT_EQ(classesValue(L"GaebProxyServer.object.1"), L"GaebProxyServer object");
    EXPECT_EQ(classesValue(L"GaebProxyServer.object.1\\CLSID"), L"{BCCE5BEC-1FA7-443D-96AF-B137114D2635}");
    EXPECT_TRUE(proxytest::keyExists(kLibraryKey));
    EXPECT_EQ(classesValue(kLibraryKey + L"\\1.0"), L"GaebProxyServer object");
    // No type library beside this program: the path stays the program's.
    EXPECT_EQ(classesValue(kLibraryKey + L"\\1.0\\0\\win32"), path);
    const proxytest::ErrorRecord record = proxytest::errorRecord();
    EXPECT_EQ(record.code, 0u);
    EXPECT_EQ(record.line, 0u);
    EXPECT_EQ(record.location, L"");

    // A second registration rewrites the same values.
    const std::string before = machineHive(mRegistry.path);
    gaebproxy::registerServer(path);
    EXPECT_EQ(machineHive(mRegistry.path), before);
}

TEST_F(ProxyRegistration, AProgramNotEndingInExeIsAnInProcessServer) {
    const std::wstring path = L"C:\\Programs\\proxy.dll";
    gaebproxy::registerServer(path);
    EXPECT_EQ(proxytest::classesValue(kClassKey + L"\\InprocServer32"), path);
    EXPECT_EQ(proxytest::classesValue(kClassKey + L"\\InprocServer32", L"ThreadingModel"), L"Both");
    EXPECT_FALSE(proxytest::keyExists(kClassKey + L"\\LocalServer32"));
}

TEST_F(ProxyRegistration, ARefusedKeyFillsTheErrorRecordAndWritesNothingMore) {
    kvwin::registrySetMachineReadOnly(true);
    gaebproxy::registerServer(L"C:\\Programs\\ZevaGaebProxyServer.exe");
    kvwin::registrySetMachineReadOnly(false);
    const proxytest::ErrorRecord record = proxytest::errorRecord();
    EXPECT_EQ(record.code, 5u); // access denied
    EXPECT_GT(record.line, 0u);
    EXPECT_EQ(record.location, gaebproxy::kRegistrationUnit);
    EXPECT_FALSE(proxytest::keyExists(kClassKey));
    EXPECT_FALSE(proxytest::keyExists(L"GaebProxyServer.object"));
}

TEST_F(ProxyRegistration, RemovalTwiceFailsAtTheFirstKeyAndDeletesNothingElse) {
    gaebproxy::registerServer(L"C:\\Programs\\ZevaGaebProxyServer.exe");
    gaebproxy::unregisterServer(L"C:\\Programs\\ZevaGaebProxyServer.exe");
    for (const std::wstring& key :
         {kClassKey, std::wstring(L"GaebProxyServer.object"), std::wstring(L"GaebProxyServer.object.1"), kLibraryKey})
        EXPECT_FALSE(proxytest::keyExists(key)) << key;
    EXPECT_EQ(proxytest::errorRecord().code, 0u);

    // A ProgID key left by someone else shows that the second removal stops at once.
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"GaebProxyServer.object\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
    gaebproxy::unregisterServer(L"C:\\Programs\\ZevaGaebProxyServer.exe");
    const proxytest::ErrorRecord record = proxytest::errorRecord();
    EXPECT_EQ(record.code, 2u); // the class key is missing
    EXPECT_GT(record.line, 0u);
    EXPECT_EQ(record.location, gaebproxy::kRegistrationUnit);
    EXPECT_TRUE(proxytest::keyExists(L"GaebProxyServer.object\\CLSID"));
}

// The program itself: every run ends with 0; registration finds the type library
// beside the program and enters the interface for the marshaller.
TEST_F(ProxyRegistration, TheProgramRegistersAndRemovesItselfAndAlwaysExitsWithZero) {
    const std::string program = proxytest::programNative();
    ASSERT_EQ(proxytest::runProgram(program, {"/RegServer"}), 0);
    EXPECT_EQ(proxytest::classesValue(kClassKey + L"\\LocalServer32"), proxytest::programPath());
    const std::wstring tlb = kv::WinPath::toWindows(proxytest::productBin() + "/ZevaGaebProxyServer.tlb");
    EXPECT_EQ(proxytest::classesValue(kLibraryKey + L"\\1.0\\0\\win32"), tlb);
    EXPECT_EQ(proxytest::classesValue(kInterfaceKey), L"IGaebProxyServer");
    EXPECT_EQ(proxytest::classesValue(kInterfaceKey + L"\\TypeLib"), L"{114D465A-F0C3-4ADC-9CC8-9522286BCABC}");
    EXPECT_EQ(proxytest::classesValue(kInterfaceKey + L"\\ProxyStubClsid32"),
              L"{00020424-0000-0000-C000-000000000046}");

    EXPECT_EQ(proxytest::runProgram(program, {"-regserver"}), 0);
    EXPECT_EQ(proxytest::errorRecord().code, 0u);
    EXPECT_EQ(proxytest::runProgram(program, {"/UnregServer"}), 0);
    EXPECT_FALSE(proxytest::keyExists(kClassKey));
    EXPECT_FALSE(proxytest::keyExists(kLibraryKey));
    EXPECT_FALSE(proxytest::keyExists(kInterfaceKey));
    EXPECT_EQ(proxytest::runProgram(program, {"/UnregServer"}), 0);
    EXPECT_EQ(proxytest::errorRecord().code, 2u);
}

} // namespace

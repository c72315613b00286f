// libFuzzer target for the building-cost catalogue's answers as they come through the proxy
// server: the connector starts a session (the proxy class made through COM, its product list),
// asks for a building part (Clear, Edit, BTOut, GAEBOut) and refreshes the part it got. Any
// answers must give a catalogue tree or the connector's status, never a crash, a hang or a
// leak. The proxy is the in-process double the tests register, which answers from files; the
// module runs in a host of its own, started at the first input.
//
// The input holds the answers one after another, each ended by a line "====": the BTOut reply,
// the GAEBOut reply, the Edit reply and the product list. An answer not given is the double's
// own (none for BTOut and GAEBOut, "<Edit/>"), and the product list a sound one.
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz ZevaGaebExportDbCatalogueAnswerFuzz
//   build-fuzz/product/Bin/ZevaGaebExportDbCatalogueAnswerFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with tender_db/fuzz/seeds/catalogue; what a run finds, minimised, goes there too
// (ZevaGaebExportDbCatalogueAnswerFuzzReplay replays them in every build).
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ZevaGaebExportDb/JnDbExtCatalogDBD.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvwin/files.h"
#include "kvwin/registry.h"
#include "testkit/HostFixture.h"

namespace {

// The host with the bills module loaded, the proxy double registered and the catalogue
// installed, for the whole process.
class ModuleHost : public testkit::HostFixture {
public:
    bool start() {
        SetUp();
        if (!loadModule(L"ZevaGaebExportDb")) return false;
        answers = tempDir() + "/dbd";
        ::mkdir(answers.c_str(), 0755);
        setenv("KORVEX_FAKE_DBD", answers.c_str(), 1);
        const std::wstring server =
            kv::WinPath::toWindows(std::string(KV_PRODUCT_DIR) + "/Bin/GaebProxyServerDouble.dll");
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{BCCE5BEC-1FA7-443D-96AF-B137114D2635}\\InprocServer32", 0,
                            nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        const bool set = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                                        static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        RegCloseKey(key);
        // The catalogue counts as installed where its library stands in the Windows folder.
        wchar_t folder[260] = {};
        GetWindowsDirectoryW(folder, 260);
        const std::string windows = kv::WinPath::toNative(std::wstring(folder));
        for (size_t p = 1; (p = windows.find('/', p)) != std::string::npos; ++p)
            ::mkdir(windows.substr(0, p).c_str(), 0755);
        ::mkdir(windows.c_str(), 0755);
        std::ofstream(windows + "/dbdui.redirect.dll") << "library";
        return set;
    }
    void TestBody() override {}
    std::string answers;
};

const char* const kAnswerFiles[] = {"BTOut.xml", "GAEBOut.xml", "Edit.xml", "ProductList.xml"};

// Writes the answers of the input; those not given are removed (the product list: a sound one).
void writeAnswers(const std::string& folder, const std::string& input) {
    static const std::string kEnd = "\n====\n";
    size_t from = 0;
    for (size_t i = 0; i < sizeof kAnswerFiles / sizeof kAnswerFiles[0]; ++i) {
        const std::string file = folder + "/" + kAnswerFiles[i];
        if (from > input.size()) {
            std::remove(file.c_str());
            if (i == 3) std::ofstream(file) << "<ProductList><Product><GUID>{session}</GUID></Product></ProductList>";
            continue;
        }
        const size_t end = input.find(kEnd, from);
        const std::string answer = input.substr(from, end == std::string::npos ? std::string::npos : end - from);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << answer;
        from = end == std::string::npos ? input.size() + 1 : end + kEnd.size();
    }
    // The double appends every request to its log: a fresh one for each input.
    std::remove((folder + "/requests.log").c_str());
}

// Every node of the tree is read as the tender's tree shows it.
size_t walk(const JnDbExtCatalogDataGroup& node) {
    size_t seen = node.getName().GetLength() + node.getCode().GetLength() + node.getExtraCode().GetLength();
    for (int i = 0; i < node.getChilds().GetSize(); ++i) seen += walk(node.getChilds()[i]);
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ModuleHost* host = [] {
        auto* h = new ModuleHost; // lives as long as the process
        return h->start() ? h : nullptr;
    }();
    if (host == nullptr) __builtin_trap();
    // The messages of one input go with it: the transcript of a run of millions would grow without end.
    kv::Transcript::instance().clear();
    writeAnswers(host->answers, std::string(reinterpret_cast<const char*>(data), size));
    JnDbExtCatalogDBD dbd;
    JnDbExtCatalogDataGroup group;
    const Korv::ErrorStatus opened = dbd.openClient(group);
    if (opened != Korv::eOk) {
        if (group.getChilds().GetSize() != 0) __builtin_trap(); // a refused answer adds nothing
        testkit::fuzzRefused("the catalogue's answer was refused with status " + std::to_string(opened));
        (void)dbd.endSession();
        return 0;
    }
    (void)walk(group);
    for (int i = 0; i < group.getChilds().GetSize(); ++i) {
        JnDbExtCatalogDataGroup& part = group.getChilds()[i];
        if (part.getChilds().GetSize() > 0) part.getChilds()[0].setState(JnDbExtCatalogData::kChanged);
        (void)dbd.resincronize(part, 0);
        (void)walk(part);
    }
    (void)dbd.endSession();
    return 0;
}

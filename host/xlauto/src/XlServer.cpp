// The application as a COM class: creation, the running-object table, the
// programmatic identifier, and the process-wide access to open workbooks.
#include <filesystem>
#include <fstream>
#include <mutex>

#include "XlDispatch.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcom/objbase.h"
#include "kvdb/KvDbAtomicFile.h"
#include "kvwin/registry.h"
#include "xlauto/xlauto.h"

namespace xlauto {

const CLSID CLSID_SpreadsheetApplication = {
    0x6E3A91C4, 0x52D8, 0x4B0F, {0x9A, 0x61, 0x3C, 0x27, 0xE0, 0x5D, 0x8B, 0x14}};
const wchar_t* const kProgId = L"Excel.Application";

namespace {

std::mutex& versionLock() {
    static std::mutex m;
    return m;
}
std::wstring& versionText() {
    static std::wstring v = L"16.0";
    return v;
}

HRESULT makeApplication(REFIID riid, void** object) {
    auto app = std::make_shared<AppModel>();
    IDispatch* d = newApplication(app);
    // The started application announces itself, so that later clients attach to it.
    DWORD registration = 0;
    if (SUCCEEDED(RegisterActiveObject(d, CLSID_SpreadsheetApplication, ACTIVEOBJECT_STRONG, &registration)))
        app->registration = registration;
    runningApps().push_back(app);
    const HRESULT hr = d->QueryInterface(riid, object);
    d->Release();
    return hr;
}

std::wstring safeFileName(const std::wstring& name) {
    std::wstring out = name;
    for (wchar_t& c : out)
        if (c == L'/' || c == L'\\' || c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' ||
            c == L'|' || c < 32)
            c = L'_';
    if (out.empty() || out == L"." || out == L"..") out = L"_" + out;
    return out;
}

} // namespace

std::vector<std::shared_ptr<AppModel>>& runningApps() {
    static std::vector<std::shared_ptr<AppModel>> apps;
    return apps;
}

std::wstring currentVersion() {
    std::lock_guard<std::mutex> g(versionLock());
    return versionText();
}

void setVersion(const std::wstring& v) {
    std::lock_guard<std::mutex> g(versionLock());
    versionText() = v;
}

std::wstring version() { return currentVersion(); }

IDispatch* createApplication() {
    IDispatch* d = nullptr;
    return SUCCEEDED(makeApplication(IID_IDispatch, reinterpret_cast<void**>(&d))) ? d : nullptr;
}

void registerServer() {
    kvcom::registerBuiltInClass(CLSID_SpreadsheetApplication, &makeApplication);
    HKEY key = nullptr;
    const std::wstring path = std::wstring(kProgId) + L"\\CLSID";
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const std::wstring text = kvcom::guidToString(CLSID_SpreadsheetApplication);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void unregisterProgId() {
    const std::wstring path = std::wstring(kProgId) + L"\\CLSID";
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, kProgId);
}

void quitAll() {
    auto apps = runningApps();
    runningApps().clear();
    for (auto& app : apps) {
        for (auto& b : app->workbooks) b->closed = true;
        app->workbooks.clear();
        app->quit = true;
        if (app->registration != 0) {
            const DWORD r = app->registration;
            app->registration = 0;
            RevokeActiveObject(r, nullptr);
        }
    }
}

std::vector<std::wstring> openWorkbookNames() {
    std::vector<std::wstring> names;
    for (auto& app : runningApps())
        for (auto& b : app->workbooks) names.push_back(b->name);
    return names;
}

std::wstring dumpOpenWorkbooks() {
    std::wstring out;
    for (auto& app : runningApps())
        for (auto& b : app->workbooks) out += dumpWorkbook(*b);
    return out;
}

bool saveOpenWorkbooks(const std::string& folder, std::vector<std::string>* written, std::wstring* error) {
    try {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // Named with the reason, as a workbook that cannot be written is.
        if (!std::filesystem::is_directory(folder))
            raise(L"The folder cannot be made: " + kv::fromUtf8(folder) + L": " +
                  (std::filesystem::exists(folder) ? std::wstring(L"Der Pfad ist eine Datei")
                                                   : kv::writeFailureReason(ec.value())));
        std::vector<std::wstring> used;
        for (auto& app : runningApps())
            for (auto& b : app->workbooks) {
                // Two workbooks of one name (two applications) get "-2", "-3" ...
                std::wstring base = safeFileName(b->name);
                const std::wstring stem = std::filesystem::path(kv::toUtf8(base)).extension() == ".xlsx"
                                              ? base.substr(0, base.size() - 5)
                                              : base;
                base = stem;
                for (int n = 2; std::find_if(used.begin(), used.end(),
                                             [&](const std::wstring& u) { return sameText(u, base); }) != used.end();
                     ++n)
                    base = stem + L"-" + std::to_wstring(n);
                used.push_back(base);
                const std::string xlsx = (std::filesystem::path(folder) / kv::toUtf8(base + L".xlsx")).string();
                const std::string dump = (std::filesystem::path(folder) / kv::toUtf8(base + L".txt")).string();
                writeXlsx(*b, xlsx);
                // The dump is replaced as a whole too: a failed write keeps the old one.
                const std::string text = kv::toUtf8(dumpWorkbook(*b));
                const Korv::ErrorStatus dumped = kvdb::replaceFileAtomically(dump, {{text.data(), text.size()}}, false);
                if (dumped != Korv::eOk)
                    raise(L"The dump cannot be written: " + kv::fromUtf8(dump) + L": " +
                          kv::writeFailureReason(kv::lastWriteError(), dumped));
                if (written) written->push_back(xlsx);
            }
        return true;
    } catch (const XlError& e) {
        if (error) *error = e.description;
        return false;
    }
}

} // namespace xlauto

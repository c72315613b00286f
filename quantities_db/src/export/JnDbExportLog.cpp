// The export log: lines buffered in memory and appended to "REX_<drawing>.log" in
// the product's "Projects\Log" folder, with "_1" to "_11" when a name cannot be written.
#include <cwchar>
#include <string>
#include <vector>

#include "JnDbExportManagerImp.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "kvbase/strings.h"
#include "kvwin/files.h"
#include "kvwin/kernel.h"
#include "kvwin/modules.h"

namespace {
struct ExportLog {
    std::wstring path;
    bool failed = false;
    std::vector<std::wstring> lines;
};

ExportLog& theLog() {
    static ExportLog log;
    return log;
}

// "<Bin parent>\Projects\Log\": the module's folder without its last separator, cut at
// its last backslash.
std::wstring logFolder() {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    wchar_t buffer[1024] = {0};
    if (app == nullptr || GetModuleFileNameW(app->moduleInstance(), buffer, 1024) == 0) return std::wstring();
    std::wstring folder(buffer);
    const size_t sep = folder.find_last_of(L'\\');
    if (sep == std::wstring::npos) return std::wstring();
    folder.resize(sep + 1); // the module's folder with its separator
    folder.pop_back();
    const size_t parent = folder.find_last_of(L'\\');
    if (parent != std::wstring::npos) folder.resize(parent);
    return folder + L"\\Projects\\Log\\";
}

std::wstring drawingBaseName() {
    std::wstring name = ZevaDbApp::getCurDwgPathAndName().GetString();
    const size_t sep = name.find_last_of(L"\\/");
    if (sep != std::wstring::npos) name.erase(0, sep + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    return name;
}

std::wstring dateTime(const wchar_t* format) {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return buffer;
}

std::wstring number(const wchar_t* label, long long value) { return label + std::to_wstring(value); }
} // namespace

namespace jnexport {
std::set<std::wstring>& generatedMaterials() {
    static std::set<std::wstring> names;
    return names;
}
std::set<std::wstring>& missingMaterials() {
    static std::set<std::wstring> names;
    return names;
}
std::wstring logDateTimeLine() { return dateTime(L"\n%4d-%02d-%02d %02d:%02d:%02d"); }
} // namespace jnexport

void JnDbExportOptions::startLog(bool exporting) {
    jnexport::generatedMaterials().clear();
    jnexport::missingMaterials().clear();
    ExportLog& log = theLog();
    log.path.clear();
    log.failed = false;
    if (this->log) {
        log.lines.clear();
        const std::wstring folder = logFolder();
        CreateDirectoryW(folder.c_str(), nullptr); // an existing folder is fine
        const std::wstring base = folder + L"REX_" + drawingBaseName();
        log.path = base + L".log";
        // The lines go into the buffer without the leading line break exportLogLine adds.
        log.lines.push_back(exporting ? L"\nStart Trelvo Area Export\n" : L"\nStart Remove New Objects\n");
        log.lines.push_back(std::wstring(ZevaDbApp::getCurDwgPathAndName().GetString()) + L"\n");
        log.lines.push_back(dateTime(L"\n%4d-%02d-%02d %02d:%02d:%02d\n"));
        if (exporting) {
            log.lines.push_back(number(L"\nExport subareas: ", subareas));
            log.lines.push_back(number(L"\nExport to non-associative spaces: ", nonAssociative));
            log.lines.push_back(number(L"\nExport display: ", display));
            log.lines.push_back(number(L"\nExport room stamps: ", stampRoom));
            log.lines.push_back(number(L"\nExport group stamps: ", stampGroup));
            log.lines.push_back(number(L"\nHide objects: ", hide));
            log.lines.push_back(number(L"\nDelete area rooms: ", erase));
            log.lines.push_back(number(L"\nExport material: ", material));
            log.lines.push_back(std::wstring(L"\nMaterial catalog: ") + catalog.GetString());
        }
        bool written = exportLogFlush();
        for (int n = 1; !written && n <= 11; ++n) {
            log.path = base + L"_" + std::to_wstring(n) + L".log";
            written = exportLogFlush();
        }
        if (!written) {
            log.path = base + L".log";
            log.failed = true;
        }
    }
    logFile = log.path.c_str();
    logFailed = log.failed ? 1 : 0;
}

void exportLogLine(const wchar_t* text) {
    ExportLog& log = theLog();
    if (log.path.empty()) return;
    log.lines.push_back(std::wstring(L"\n") + (text ? text : L""));
}

bool exportLogFlush() {
    ExportLog& log = theLog();
    log.failed = false;
    if (log.path.empty()) return false;
    if (log.lines.empty()) return true;
    // Another program holding the file open refuses the write share.
    HANDLE file = CreateFileW(log.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    SetFilePointer(file, 0, nullptr, FILE_END);
    bool ok = true;
    for (const std::wstring& line : log.lines) {
        const std::string bytes = kv::toUtf8(line);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size())
            ok = false;
    }
    CloseHandle(file);
    if (ok) log.lines.clear();
    return ok;
}

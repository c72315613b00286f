#include "SpreadsheetCommands.h"

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "xlauto/xlauto.h"

namespace kvhost {

bool saveWorkbooks(const std::string& folder, std::wstring& error) {
    std::vector<std::string> written;
    const bool ok = xlauto::saveOpenWorkbooks(folder, &written, &error);
    // The workbooks written before a failure are in place and listed too.
    for (const std::string& path : written) kv::Transcript::instance().write(L"xl-save: " + kv::fromUtf8(path) + L"\n");
    return ok;
}

void installSpreadsheet(Host&) {
    xlauto::registerServer();
    // "@xlsave FOLDER" writes the open workbooks; "@xldump" prints their dump.
    registerScriptCommand(L"xlsave", [](Host&, const std::wstring& args, std::wstring& error) {
        const std::wstring folder = kv::trimmed(args);
        if (folder.empty()) {
            error = L"@xlsave needs a folder";
            return false;
        }
        return saveWorkbooks(kv::WinPath::toNative(folder), error);
    });
    registerScriptCommand(L"xldump", [](Host&, const std::wstring&, std::wstring&) {
        kv::Transcript::instance().write(xlauto::dumpOpenWorkbooks());
        return true;
    });
}

void uninstallSpreadsheet() { xlauto::quitAll(); }

} // namespace kvhost

/// \file Support files of the module: location and line-wise reading.
#include "ZevaQntSupportFiles.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "kvwin/files.h"
#include "kvwin/modules.h"
#include "mfcx/CFile.h"
#include "qelbase/QelResMgr.h"

namespace qnt {

std::wstring moduleText(unsigned id) {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), id, text)) text.clear();
    return text;
}

CString moduleCString(unsigned id) { return CString(moduleText(id).c_str()); }

std::wstring supportFilePath(const wchar_t* registryValue, const std::wstring& defaultName) {
    QzRegistry_ general(L"General", KvDb::kForWrite, L"", false);
    CString path;
    if (general.getString(registryValue, path) && !path.IsEmpty()) return path.GetString();
    CString fileName;
    QzRegistry_::getStringFromIniFile(L"GENERAL", registryValue, defaultName.c_str(), fileName);
    wchar_t module[1024] = {0};
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (app == nullptr || GetModuleFileNameW(app->moduleInstance(), module, 1023) == 0) return L"";
    std::wstring folder = module;
    const size_t slash = folder.find_last_of(L'\\');
    folder = slash == std::wstring::npos ? L"" : folder.substr(0, slash); // the module's folder
    const size_t parent = folder.find_last_of(L'\\');
    folder = parent == std::wstring::npos ? L"" : folder.substr(0, parent);
    std::wstring full = folder + L"\\support\\" + fileName.GetString();
    zeva::remembered(general.setString(registryValue, full.c_str()));
    return full;
}

Korv::ErrorStatus readTextLines(const wchar_t* path, std::size_t maxLine,
                                const std::function<void(const std::wstring&, int, bool)>& onLine) {
    if (path == nullptr || *path == 0 || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return Korv::eFileNotFound;
    std::wstring line;
    bool tooLong = false;
    int number = 0;
    auto endLine = [&]() {
        ++number;
        if (tooLong) line.clear();
        onLine(line, number, tooLong);
        line.clear();
        tooLong = false;
    };
    try {
        KvCFile file(path, CFile::modeRead | CFile::shareDenyNone);
        file.setFoldCrLf(true);
        wchar_t chunk[255];
        for (UINT n = file.readChars(chunk, 255); n > 0; n = file.readChars(chunk, 255)) {
            for (UINT i = 0; i < n; ++i) {
                if (chunk[i] == L'\n') {
                    endLine();
                } else if (!tooLong) {
                    if (maxLine != 0 && line.size() >= maxLine) {
                        tooLong = true;
                        line.clear();
                    } else {
                        line.push_back(chunk[i]);
                    }
                }
            }
        }
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return Korv::eFileCorrupt;
    } catch (...) {
        return Korv::eFileCorrupt;
    }
    endLine(); // the text after the last line feed
    return Korv::eOk;
}

} // namespace qnt

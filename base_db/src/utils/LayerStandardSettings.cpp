// The style catalogue drawing, the import of its layer key styles and the folder
// of the host's layer standards files.
#include "LayerStandardSettings.h"

#include <sys/stat.h>

#include <memory>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbAppBase.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// Paths here are Windows paths; the separators are the file layer's business.
bool fileExists(const std::wstring& path) {
    struct stat st;
    return !path.empty() && ::stat(kv::WinPath::toNative(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The framework module's folder, ending in a backslash ("" when unknown).
std::wstring moduleFolder() {
    wchar_t buf[1024] = {0};
    if (GetModuleFileNameW(zevaBaseDbInstance(), buf, 1024) == 0) return std::wstring();
    std::wstring path(buf);
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A string value of a registry key (at most 1024 characters); "" when it cannot be read.
std::wstring registryString(HKEY root, const std::wstring& subKey, const wchar_t* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::wstring();
    wchar_t buf[1025] = {0};
    DWORD type = 0, size = sizeof(wchar_t) * 1024;
    LSTATUS rc = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return std::wstring();
    return std::wstring(buf);
}

} // namespace

std::wstring QzDbLayerStandard::styleCatalogPath() {
    if (ZevaIfPriorities* priorities = queryIfPriorities()) {
        if (priorities->catalogFromDrawing()) {
            std::wstring name;
            priorities->styleCatalogName(name);
            return fileExists(name) ? name : std::wstring();
        }
    }
    std::wstring path = registeredCatalogName();
    return fileExists(path) ? path : std::wstring();
}

std::wstring QzDbLayerStandard::registeredCatalogName() {
    QzRegistry_ reg(L"General", KvDb::kForWrite, CString(), false);
    CString name;
    if (!reg.getString(L"Catalog name", name) || name.IsEmpty()) {
        // The module folder ends in a backslash; cut there, the catalogue folder lies in it.
        std::wstring folder = moduleFolder();
        if (!folder.empty()) folder.pop_back();
        CString file;
        QzRegistry_::getStringFromIniFile(L"GENERAL", L"CatalogName", L"Trelvo2020_Stile_Deu.dwg", file);
        if (file.IsEmpty()) file = L"Trelvo2020_Stile_Deu.dwg";
        name = (folder + L"\\catalog\\" + file.GetString()).c_str();
        reg.setString(L"Catalog name", name.GetString());
    }
    return name.GetString();
}

Korv::ErrorStatus QzDbLayerStandard::importLayerKeyStyles(bool all) {
    std::wstring catalog = styleCatalogPath();
    if (catalog.empty()) return Korv::eBadInput;
    KvDbDatabase* side = nullptr;
    if (!QzDbEntityUtils::readDrawingFromFile(catalog.c_str(), side, true, 64)) {
        delete side;
        // An unreadable catalogue is reported; nothing was copied.
        return Korv::eFileCorrupt;
    }
    std::unique_ptr<KvDbDatabase> owner(side);
    (void)QelDispRepManager::ensureDefaultDisplaySystem(side);
    KvDbDatabase* target = kvdbHostApplicationServices()->workingDatabase();
    QelDict source(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), side);
    QelDict dest(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), target);
    if (!target || !source.isUsable() || !dest.isUsable()) return Korv::eBadInput;
    KvDbObjectIdArray ids;
    if (all) {
        std::vector<std::wstring> names;
        Korv::ErrorStatus es = source.getNameList(names, ids);
        if (es != Korv::eOk) return es;
    } else {
        QzRegistry_ reg(L"General", KvDb::kForWrite, CString(), false);
        CString standard;
        if (reg.getString(L"Layer standard", standard) && source.has(standard.GetString()))
            ids.append(source.getAt(standard.GetString()));
    }
    if (ids.length() == 0) return Korv::eOk;
    KvDbObjectId destDict;
    Korv::ErrorStatus es = dest.dictionaryId(destDict, true);
    if (es != Korv::eOk) return es;
    KvDbIdMapping map;
    // Styles the drawing has already keep theirs (duplicate records ignored).
    return target->wblockCloneObjects(ids, destDict, map, KvDb::kDrcIgnore, false);
}

std::wstring QzDbLayerStandard::layerStandardsFolder() {
    std::wstring hostKey = QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH();
    std::wstring value = registryString(HKEY_CURRENT_USER, hostKey + L"\\qelProfile\\Macros\\", L"CD_LAYERS");
    std::wstring file;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    QelDbVarsDwgSetup* setup = nullptr;
    if (db && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, true) == Korv::eOk) {
        file = setup->layerStandardsFile();
        setup->close();
    }
    if (!value.empty() && fileExists(value + file)) return value;
    std::wstring rest = value;
    for (size_t semi; (semi = rest.rfind(L';')) != std::wstring::npos;) {
        std::wstring part = rest.substr(semi + 1);
        if (fileExists(part + file)) return part;
        if (fileExists(part + L"\\" + file)) return part + L"\\";
        rest = rest.substr(0, semi);
    }
    std::wstring root = registryString(HKEY_LOCAL_MACHINE, hostKey + L"\\", L"AllUsersRootFolder");
    return root.empty() ? std::wstring() : root + L"Layers\\";
}

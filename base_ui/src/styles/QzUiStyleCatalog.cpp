// The style catalogue for the import and export dialog: where it lies, a backup
// copy that makes exports into it revocable, one undo bracket around the imports
// into the working drawing, and the style names of a drawing file.
#include <memory>
#include <vector>

#include "StyleDrawings.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvwin/files.h"
#include "kvwin/modules.h"
#include "qelbase/QelDict.h"

namespace {

bool fileExists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool anythingAt(const CString& path) { return GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES; }

// The catalogue backup is gone once the export is kept or restored; its folder in the
// temporary path goes with it unless another run still keeps a backup there.
void dropBackup(const CString& path) {
    (void)_wremove(path.GetString());
    const int slash = path.ReverseFind(L'\\');
    if (slash > 0) (void)RemoveDirectoryW(path.Left(slash).GetString());
}

// The folder of the framework module, ending in a backslash: what the
// framework reports for the module's application object, or, before that object
// exists, the folder of the module file itself.
CString applicationFolder() {
    if (ZevaUiAppBase* app = ZevaUiAppBase::getApp()) {
        const std::wstring folder = app->appFolder();
        if (!folder.empty()) return CString(folder.c_str());
    }
    wchar_t buffer[MAX_PATH] = {};
    if (GetModuleFileNameW(zevaBaseUiInstance(), buffer, MAX_PATH) == 0) return CString();
    CString file = buffer;
    const int slash = file.ReverseFind(L'\\');
    return slash < 0 ? CString() : file.Left(slash + 1);
}

} // namespace

bool QzUiStyleManager::getCatalogPath(CString& path) {
    if (auto* priorities = zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities")) {
        if (priorities->catalogFromDrawing()) {
            std::wstring name;
            priorities->styleCatalogName(name);
            if (name.empty()) return false;
            path = name.c_str();
            return fileExists(path);
        }
    }
    QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
    CString name;
    if (!reg.getString(L"Catalog name", name)) {
        CString fileName;
        QzRegistry_::getStringFromIniFile(L"GENERAL", L"CatalogName", L"Trelvo2020_Stile_Deu.dwg", fileName);
        if (fileName.IsEmpty()) fileName = L"Trelvo2020_Stile_Deu.dwg";
        name = applicationFolder() + L"catalog\\" + fileName;
        zeva::remembered(reg.setString(L"Catalog name", name));
    }
    if (name.IsEmpty()) return false;
    path = name;
    return fileExists(path);
}

bool QzUiStyleManager::getStyleNamesFromFile(const CString& path, const KvRxClass* cls, QzArray<CString>& names) {
    zeva::ui::StyleDrawing drawing;
    if (!drawing.open(path)) return false;
    KvAxDocLock lock(drawing.get());
    if (lock.lockStatus() != Korv::eOk) return false;
    std::unique_ptr<QelDict> dict(getStyleDictionary(cls, drawing.get()));
    if (!dict) return false;
    // A drawing that never held a style of the kind lists none: a new, empty
    // catalogue is one to export into, not one that cannot be opened.
    if (!dict->isPresent()) return true;
    std::vector<std::wstring> found;
    KvDbObjectIdArray ids;
    if (dict->getNameList(found, ids) != Korv::eOk) return false;
    for (const std::wstring& name : found) names.Add(CString(name.c_str()));
    return true;
}

bool QzUiStyleManager::getStylesIE(CString& path, const KvRxClass* cls, QzArray<CString>& names) {
    return getStyleNamesFromFile(path, cls, names);
}

QzArray<CString>& QzUiStyleManager::getCatalogStyleNames(QzArray<CString>& names) {
    names = mCatalogStyleNames;
    return names;
}

QzArray<CString>& QzUiStyleManager::setCatalogStyleNames(const QzArray<CString>& names) {
    mCatalogStyleNames = names;
    return mCatalogStyleNames;
}

void QzUiStyleManager::resetImportExport() { mCatalogStyleNames.RemoveAll(); }

bool QzUiStyleManager::openCatalogIE(const CString& catalogPath) {
    mCatalogPath = catalogPath;
    zeva::ui::StyleDrawing catalog;
    if (!catalog.open(catalogPath)) return false;
    KvAxDocLock lock(catalog.get());
    if (lock.lockStatus() != Korv::eOk) return false;

    const int slash = mBackupPath.ReverseFind(L'\\');
    if (slash >= 0) {
        const CString folder = mBackupPath.Left(slash + 1);
        if (!anythingAt(folder.Left(slash))) (void)_wmkdir(folder.Left(slash).GetString());
        mBackupPath = folder + L"zeva_temp.kv$";
        for (int n = 1; anythingAt(mBackupPath); ++n) mBackupPath.Format(L"%szeva_temp%d.kv$", folder.GetString(), n);
    }
    if (catalogPath.IsEmpty()) return true;
    Korv::ErrorStatus status = Korv::eOk;
    try {
        status = zeva::ui::writeDrawingFile(catalog.get(), mBackupPath);
    } catch (...) {
        status = Korv::eNotApplicable;
    }
    if (status == Korv::eOk) return true;
    // Only releases the file kept open for reading: the database goes with it all the same.
    (void)catalog.get()->closeInput(true);
    dropBackup(mBackupPath);
    return false;
}

bool QzUiStyleManager::closeCatalogIE(bool keepChanges) {
    if (keepChanges) {
        dropBackup(mBackupPath);
        return true;
    }
    zeva::ui::StyleDrawing backup;
    if (!backup.open(mBackupPath)) {
        // Nothing could be restored: the catalogue keeps the exported changes,
        // which the caller must hear about.
        dropBackup(mBackupPath);
        return false;
    }
    Korv::ErrorStatus status = Korv::eOk;
    try {
        if (!mCatalogPath.IsEmpty()) {
            const DWORD attributes = GetFileAttributesW(mCatalogPath.GetString());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
                status = Korv::eAlreadyWriteOpen;
            else status = zeva::ui::writeDrawingFile(backup.get(), mCatalogPath);
        }
    } catch (...) {
        // Only releases the file kept open for reading: the database goes with it all the same.
        (void)backup.get()->closeInput(true);
        dropBackup(mBackupPath);
        return false;
    }
    // Only releases the file kept open for reading: the database goes with it all the same.
    (void)backup.get()->closeInput(true);
    dropBackup(mBackupPath);
    return status == Korv::eOk;
}

bool QzUiStyleManager::markForUndoIE() {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working != nullptr) (void)working->transactionManager()->startTransaction();
    mUndoDrawings.push_back(working);
    ++mOpenUndoMarks;
    return true;
}

bool QzUiStyleManager::endCopyStylesIE(bool undo) {
    // Each transaction ends on the drawing it was started on, whichever drawing
    // is current by now.
    while (mOpenUndoMarks > 0) {
        KvDbDatabase* drawing = mUndoDrawings.empty() ? nullptr : mUndoDrawings.back();
        if (!mUndoDrawings.empty()) mUndoDrawings.pop_back();
        if (drawing != nullptr) {
            if (undo) {
                (void)kvedSSSetFirst(nullptr, nullptr);
                (void)drawing->transactionManager()->abortTransaction();
            } else {
                (void)drawing->transactionManager()->endTransaction();
            }
        }
        --mOpenUndoMarks;
    }
    return true;
}

/// \file The output run: the stored settings, the file names, the writers and the message
/// listing the written files.
#include <errno.h>

#include <algorithm>
#include <memory>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiDlgGaebSettings.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputWriter.h"
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"
#include "ZevaGaebExportUi/JnUiGaebXMLOutput.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/files.h"
#include "kvwin/user.h"
#include "mfcx/CWnd.h"
#include "mfcx/controls.h"

namespace {

constexpr int kGaebInfoEntries = 5;
constexpr unsigned kNoDrawingFileName = 37400;

void padTo(QzArray<CString>& list, int count) {
    while (list.GetSize() < count) list.Add(CString());
}

// Cuts `text` at its last backslash, keeping what lies before it.
CString beforeLastBackslash(const CString& text) {
    const int cut = text.ReverseFind(L'\\');
    return cut < 0 ? text : text.Left(cut);
}

// The closing box's line for a bill that could not be written: "<path> konnte nicht geschrieben
// werden: <Grund>", the reason from the system error the host's writers recorded for it; a bill
// whose folder is missing (or is a file) names that. The recorded error is forgotten.
CString failedLine(const CString& path) {
    int error = kv::lastWriteError();
    kv::noteWriteError(0);
    const CString folder = beforeLastBackslash(path);
    const DWORD attributes = folder.IsEmpty() ? 0 : ::GetFileAttributesW(folder.GetString());
    if (error == 0 && !folder.IsEmpty() &&
        (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0))
        error = ENOENT;
    return kv::failedWriteMessage(path.GetString(), error).c_str();
}

KvDbDatabase* outputDrawing() {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

std::unique_ptr<JnUiGaebOutputWriter> writerOfFormat(int format) {
    if (format == JnUiGaebOutputSettingsData::kXml) return std::make_unique<JnUiGaebXMLOutput>();
    if (format == JnUiGaebOutputSettingsData::kGaeb2000) return std::make_unique<JnUiGaeb2000Output>();
    return nullptr;
}

// A damaged work-positions file was named with its line when it was read; the bills are
// still written where their formulas need nothing it lacks, but the run that wrote them
// is no success. A run a bill already refused (`refusedBefore` is the count of refused
// commands when it started) is counted once: it is one command.
void refuseWithDamagedDefaults(int refusedBefore) {
    if (kv::refusedCommandCount() > refusedBefore) return;
    const CString& damage = JnDbExtMaterialStyleManager::instance().defaultsDamage();
    if (!damage.IsEmpty()) kv::reportCommandRefused(damage.GetString());
}

bool refuseWithoutFileName(const CString& title) {
    if (!title.IsEmpty()) return false;
    kvutPrintf(L"\n%s", zeva::gaebui::text(kNoDrawingFileName).GetString());
    return true;
}

} // namespace

CString JnUiGaebOutputManager::tenderFolder() {
    CString folder;
    const QzRegistry_ registry(L"Area_Eval", KvDb::kForRead, L"AREA_EVAL", false);
    registry.getString(L"GAEBPath", folder, L"\\Projects\\Gaeb\\");
    return folder;
}

CString JnUiGaebOutputManager::baseFolder() {
    ZevaUiAppGaebExport* app = ZevaUiAppGaebExport::getApp();
    const CString folder = app != nullptr ? CString(app->appFolder().c_str()) : CString();
    return beforeLastBackslash(beforeLastBackslash(folder));
}

CString JnUiGaebOutputManager::outputExtension(const JnUiGaebOutputSettingsData& settings) {
    CString extension = settings.format == JnUiGaebOutputSettingsData::kGaeb2000 ? L".p" : L".x";
    extension += settings.phase == L"D81" ? L"81" : L"82";
    return extension;
}

CString JnUiGaebOutputManager::drawingFileTitle() {
    KvDbDatabase* db = outputDrawing();
    if (db == nullptr) return CString();
    CString title = db->filename().c_str();
    const int slash = std::max(title.ReverseFind(L'\\'), title.ReverseFind(L'/'));
    if (slash >= 0) title = title.Mid(slash + 1);
    const int dot = title.ReverseFind(L'.');
    if (dot >= 0) title = title.Left(dot);
    return title;
}

CString JnUiGaebOutputManager::pathStem(const CString& folder, const CString& base, const CString& title) {
    // A drive letter or a network share ("\\server\share\") makes the folder absolute.
    const bool absolute = folder.Find(L':') >= 0 || folder.Left(2) == L"\\\\";
    return (absolute ? folder : base + folder) + title;
}

bool JnUiGaebOutputManager::loadOutputSettings(JnUiGaebOutputSettingsData& settings) {
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
    if (vars == nullptr) return false;
    QzArray<CString> info = vars->getGAOgaebInfo();
    QzArray<CString> owner = vars->getGAOownerInfo();
    vars->close();
    padTo(info, kGaebInfoEntries);
    padTo(owner, JnUiGaebOutputSettingsData::kOwnerFieldCount);
    settings.phase = info[0];
    settings.projectName = info[1];
    settings.currency = info[2];
    settings.ownerAddress = info[3] == L"1";
    settings.format = info[4] == L"2000" ? JnUiGaebOutputSettingsData::kGaeb2000 : JnUiGaebOutputSettingsData::kXml;
    for (int i = 0; i < JnUiGaebOutputSettingsData::kOwnerFieldCount; ++i) settings.ownerField(i) = owner[i];
    return true;
}

bool JnUiGaebOutputManager::saveOutputSettings(const JnUiGaebOutputSettingsData& settings) {
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite);
    if (vars == nullptr) return false;
    QzArray<CString> info = vars->getGAOgaebInfo();
    QzArray<CString> owner = vars->getGAOownerInfo();
    padTo(info, kGaebInfoEntries);
    padTo(owner, JnUiGaebOutputSettingsData::kOwnerFieldCount);
    info[0] = settings.phase;
    info[1] = settings.projectName;
    info[2] = settings.currency;
    info[3] = settings.ownerAddress ? L"1" : L"0";
    info[4] = settings.format == JnUiGaebOutputSettingsData::kGaeb2000 ? L"2000" : L"XML";
    for (int i = 0; i < JnUiGaebOutputSettingsData::kOwnerFieldCount; ++i) owner[i] = settings.ownerField(i);
    vars->setGAOgaebInfo(info);
    vars->setGAOownerInfo(owner);
    vars->close();
    ZevaDbVarsGaebExport::migrateToOldVars(outputDrawing());
    return true;
}

bool JnUiGaebOutputManager::runOutput() {
    if (QzUiUtils::isRefeditActivated()) {
        QzUiUtils::printFailure(L"\n" + zeva::gaebui::baseUiText(10620));
        return false;
    }
    if (QzUiUtils::isDwgCompareActivated()) {
        QzUiUtils::printFailure(L"\n" + zeva::gaebui::baseUiText(10665));
        return false;
    }
    ZevaDbApp::updateXRefsData();
    JnUiGaebOutputSettingsData settings;
    (void)loadOutputSettings(settings);
    const int mode = JnUiGaebDialogManager::instance()->getMode();
    if ((mode == JnUiGaebDialogManager::kBuildingParts || mode == JnUiGaebDialogManager::kRooms) &&
        !settings.projectName.IsEmpty())
        return writeOutputFileAs(settings);
    JnUiDlgGaebSettings dialog(nullptr);
    dialog.settings = settings;
    if (dialog.DoModal() != IDOK) return false;
    // The choice counts even where the drawing cannot keep it.
    (void)saveOutputSettings(dialog.settings);
    return true;
}

bool JnUiGaebOutputManager::writeOutputFiles(JnUiGaebOutputSettingsData settings) {
    const int refusedBefore = kv::refusedCommandCount();
    if (JnUiGaebDialogManager::instance()->getMode() != JnUiGaebDialogManager::kNone) return false;
    const CString title = drawingFileTitle();
    if (refuseWithoutFileName(title)) return false;
    const CString extension = outputExtension(settings);
    const CString stem = pathStem(tenderFolder(), baseFolder(), title);
    const CString folder = beforeLastBackslash(stem);
    if (!folder.IsEmpty() && ::GetFileAttributesW(folder.GetString()) == INVALID_FILE_ATTRIBUTES)
        (void)::CreateDirectoryW(folder.GetString(), nullptr);

    mProgress = std::make_unique<QzProgressBar>();
    QzArray<CString> files;
    QzArray<CString> failed;
    if (std::unique_ptr<JnUiGaebOutputWriter> writer = writerOfFormat(settings.format)) {
        writer->settings = settings;
        writer->mode = JnUiGaebDialogManager::kRooms;
        JnDbQntRoomCalculationData rooms;
        (void)collectRoomQuantities(rooms);
        getRoomRangeFlags(rooms.rangeId(), writer->roomRangeFlags);
        beginProgress(static_cast<int>(rooms.rooms().GetSize()));
        const CString roomFile = stem + L"_rmm" + extension;
        kv::noteWriteError(0);
        writer->writeRooms(rooms, roomFile);
        // A bill without prices may have been written under the other phase's extension.
        if (writer->success) files.Add(writer->writtenPath);
        if (writer->writeFailed) failed.Add(failedLine(writer->writtenPath));

        writer->mode = JnUiGaebDialogManager::kBuildingParts;
        QzArray<QzQntEntityData> parts;
        (void)collectBuildingPartQuantities(parts);
        getBuildPartsRangeFlags(getBuildPartsRangeId(true), writer->bpRangeFlags1, writer->bpRangeFlags2);
        beginProgress(static_cast<int>(parts.GetSize()));
        const CString partFile = stem + L"_btm" + extension;
        kv::noteWriteError(0);
        writer->writeBuildingParts(parts, partFile);
        if (writer->success) files.Add(writer->writtenPath);
        if (writer->writeFailed) failed.Add(failedLine(writer->writtenPath));
    }
    endProgress();
    showResult(files, failed);
    refuseWithDamagedDefaults(refusedBefore);
    zeva::gaebui::nameUnreadableSets(zeva::gaebui::kUnreadableSetInBills, refusedBefore);
    mParentWindow = nullptr;
    return true;
}

bool JnUiGaebOutputManager::writeOutputFileAs(JnUiGaebOutputSettingsData settings) {
    const int refusedBefore = kv::refusedCommandCount();
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    const int mode = dialogs->getMode();
    if (mode != JnUiGaebDialogManager::kBuildingParts && mode != JnUiGaebDialogManager::kRooms) return false;
    const CString extension = outputExtension(settings);
    const CString proposed = pathStem(tenderFolder(), baseFolder(), drawingFileTitle()) +
                             (mode == JnUiGaebDialogManager::kBuildingParts ? L"_btm" : L"_rmm") + extension;
    const CString pattern = L"*" + extension;
    const CString filter = L"Gaeb Files (" + pattern + L")|" + pattern + L"|All Files (*.*)|*.*||";
    CFileDialog save(FALSE, extension.Mid(1).GetString(), proposed.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter.GetString(), nullptr);
    if (save.DoModal() != IDOK) return false;
    const CString path = save.GetPathName();

    mProgress = std::make_unique<QzProgressBar>();
    QzArray<CString> files;
    QzArray<CString> failed;
    if (std::unique_ptr<JnUiGaebOutputWriter> writer = writerOfFormat(settings.format)) {
        writer->settings = settings;
        writer->mode = mode;
        kv::noteWriteError(0);
        if (mode == JnUiGaebDialogManager::kRooms) {
            JnDbQntRoomCalculationData* rooms = dialogs->getRoomData();
            if (rooms == nullptr) {
                mProgress.reset();
                return false;
            }
            getRoomRangeFlags(rooms->rangeId(), writer->roomRangeFlags);
            beginProgress(static_cast<int>(rooms->rooms().GetSize()));
            writer->writeRooms(*rooms, path);
        } else {
            QzArray<QzQntEntityData>* parts = dialogs->getBuildingPartData();
            if (parts == nullptr) {
                mProgress.reset();
                return false;
            }
            getBuildPartsRangeFlags(getBuildPartsRangeId(false), writer->bpRangeFlags1, writer->bpRangeFlags2);
            beginProgress(static_cast<int>(parts->GetSize()));
            writer->writeBuildingParts(*parts, path);
        }
        if (writer->success) files.Add(writer->writtenPath);
        if (writer->writeFailed) failed.Add(failedLine(writer->writtenPath));
    }
    endProgress();
    showResult(files, failed);
    refuseWithDamagedDefaults(refusedBefore);
    zeva::gaebui::nameUnreadableSets(zeva::gaebui::kUnreadableSetInBills, refusedBefore);
    mParentWindow = nullptr;
    return true;
}

void JnUiGaebOutputManager::showResult(QzArray<CString> files, QzArray<CString> failed) {
    const CString caption = zeva::gaebui::text(5318);
    // The bills that could not be written follow, each by its path and reason: their
    // older files were kept.
    CString notWritten;
    if (failed.GetSize() > 0) {
        // Each one counts as a failed write of the run (a korvex script ends with status 1).
        for (INT_PTR i = 0; i < failed.GetSize(); ++i) kv::countFailedWrite();
        notWritten = L"\n\n" + zeva::gaebui::text(5320);
        for (INT_PTR i = 0; i < failed.GetSize(); ++i) notWritten += L"\n" + failed[i];
    }
    if (files.GetSize() == 0) {
        const CString text = zeva::gaebui::text(4052) + notWritten;
        (void)::MessageBoxW(mParentWindow, text.GetString(), caption.GetString(),
                            failed.GetSize() > 0 ? MB_OK | MB_ICONWARNING : MB_OK);
        return;
    }
    CString text = zeva::gaebui::text(5319);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) text += L"\n" + files[i];
    text += notWritten;
    HWND owner = ::GetActiveWindow();
    if (dynamic_cast<JnUiDlgGaebSettings*>(CWnd::FromHandlePermanent(owner)) != nullptr) owner = mParentWindow;
    (void)::MessageBoxW(owner, text.GetString(), caption.GetString(),
                        MB_OK | (failed.GetSize() > 0 ? MB_ICONWARNING : MB_ICONINFORMATION));
}

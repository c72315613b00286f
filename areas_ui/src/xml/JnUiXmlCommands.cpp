/// \file "ZEVA_AREA_EVAL_XML" and "ZEVA_XML_OUTPUT": the area evaluation and the
/// quantity files of the drawing as XML.
#include "../core/JnUiAreasCommands.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvwin/modules.h"
#include "qelbase/QelResMgr.h"
#include "volumod/Body.h"

#include <filesystem>

namespace {

struct Evaluation {
    QzArray<AreaEvalData> rooms, groups;
    QzArray<VolumeEvalData> own, files;
};

// The groups come first in the manager's list; the rooms follow them.
Evaluation collectEvaluation() {
    Evaluation e;
    int groupCount = 0;
    // The status of the last object that could not be read; such groups are listed by their body, as the volumes below.
    (void)JnDbAreaRoomGroupManager::instance().getAreaEvaluation(e.groups, groupCount);
    if (JnDbVolumeRoomManager* volumes = JnDbVolumeRoomManager::instance())
        (void)volumes->getVolumeEvaluation(e.own, e.files, 0); // every group listed, unreadable ones by their body
    for (INT_PTR i = groupCount; i < e.groups.GetSize(); ++i) e.rooms.Add(e.groups[i]);
    if (e.groups.GetSize() > groupCount) e.groups.SetSize(groupCount);
    return e;
}

// The folder above the product's module folder (the host base folder cut twice).
CString baseFolder() {
    wchar_t module[1024] = {0};
    if (GetModuleFileNameW(zevaAreasUiInstance(), module, 1023) == 0) return CString();
    CString folder = module;
    for (int cut = 0; cut < 2; ++cut) {
        const int slash = folder.ReverseFind(L'\\');
        folder = slash >= 0 ? folder.Left(slash) : CString();
    }
    return folder;
}

// The output folder: an absolute XML folder (with a drive) as it is, else below the base folder.
CString outputFolder(const CString& xmlFolder) {
    return xmlFolder.Find(L':') >= 0 ? xmlFolder : baseFolder() + xmlFolder;
}

// The folder of an output path, made with every missing parent.
void makeFolderOf(const CString& path) {
    const std::filesystem::path native(kv::WinPath::toNative(std::wstring(path.GetString())));
    std::error_code ec;
    if (native.has_parent_path()) std::filesystem::create_directories(native.parent_path(), ec);
}

CString documentStem() {
    KvApDocManager* docs = kvDocManagerPtr();
    KvApDocument* doc = docs != nullptr ? docs->curDocument() : nullptr;
    CString name = doc != nullptr ? CString(doc->fileName()) : CString();
    const int slash = name.ReverseFind(L'\\');
    if (slash >= 0) name = name.Mid(slash + 1);
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

// The line of an output the modeler broke off: the room it could not measure, with its storey,
// or the output as a whole when the error came from elsewhere; the modeler's status in the
// language of the texts. The command counts as refused.
void refuseOutput(Volumod::ErrorCode code) {
    const CString status = Volumod::errorCodeText(code, QelResMgr::germanTexts());
    CString message;
    auto* rooms = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    CString name, storey;
    if (rooms != nullptr && rooms->refusedRoomName(name, storey)) {
        if (storey.IsEmpty()) message.Format(zeva::areas::text(4068).GetString(), name.GetString(), status.GetString());
        else
            message.Format(zeva::areas::text(4069).GetString(), name.GetString(), storey.GetString(),
                           status.GetString());
    } else {
        message.Format(zeva::areas::text(4070).GetString(), status.GetString());
    }
    kv::reportCommandRefused(message.GetString());
    kvedCommandFailed(message.GetString());
}

} // namespace

namespace zeva::areas::cmd {

void xmlOutput() {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbApp::updateXRefsData();
    ZevaDbAppQuantities::readPrefixFromReg();
    CString xmlFolder;
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForRead, CString(L"AREA_EVAL"), false);
        reg.getString(L"XMLPath", xmlFolder, CString(L"\\Projects\\Xml\\"));
    }
    CString path = outputFolder(xmlFolder) + documentStem() + L"_fla.xml";
    try {
        // Every figure is worked out before the first file is written: an output the modeler
        // cannot finish leaves no file of this run behind (each file is saved whole at its end).
        const Evaluation e = collectEvaluation();
        JnUiQuaXMLOutput quantities(zeva::areas::quantitiesXmlConfig());
        JnDbQntRoomCalculationData roomData;
        (void)quantities.collectRooms(roomData);
        QzArray<QzQntEntityData> parts;
        (void)quantities.collectBuildParts(parts);
        makeFolderOf(path);
        // The area output keeps COM of the thread begun until both quantity files are written.
        JnUiXMLOutput output(&path, 0, e.rooms, e.groups, e.own, e.files);
        QzProgressBar bar;
        output.setProgressMeter(&bar);
        const int written = output.write();
        output.setProgressMeter(nullptr);
        if (written != 0) kvutPrintf(L"\nError creating areas XML output!");
        const CString stem = path.Left(path.ReverseFind(L'_'));
        quantities.writeRoomsFile(roomData, stem + L"_rmm.xml");
        quantities.writeBuildPartsFile(parts, stem + L"_btm.xml");
    } catch (const Volumod::ErrorCode& code) {
        refuseOutput(code);
    }
}

void areaEvalXml() {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    const wchar_t* const words[] = {L"2Bv", L"FormLACalc", L"TableCol", L"NFa", L"GFa", L"Grv", L"None"};
    const wchar_t* const globals[] = {L"ZEVA_2BV_KW",       L"ZEVA_FormLACalc_KW", L"ZEVA_TableCol_KW",
                                      L"ZEVA_DIN277NFA_KW", L"ZEVA_DIN277GFA_KW",  L"ZEVA_GRV_KW",
                                      L"ZEVA_NONE_KW"};
    CString local, global, shown;
    for (int i = 0; i < 7; ++i) {
        local += CString(words[i]) + L" ";
        global += CString(L" ") + globals[i];
        shown += (i ? L"/" : L"") + CString(words[i]);
    }
    const CString list = local + L"_" + global;
    const CString message = L"\nChoose template for output: [" + shown + L"] <None>: ";
    int templateIndex = 0;
    for (;;) {
        kvedInitGet(0, list.GetString());
        wchar_t answer[512] = {0};
        const int rc = kvedGetKword(message.GetString(), answer, 512);
        if (rc == RTCAN) return;
        if (rc == RTNONE) break;
        if (rc != RTNORM) continue;
        // Indexes 1 to 6 in table order; "None" and anything else give 0.
        for (int i = 0; i < 6; ++i)
            if (CString(answer) == globals[i]) templateIndex = i + 1;
        break;
    }
    const Evaluation e = collectEvaluation();
    resbuf rb = {};
    CString drawing;
    if (kvedGetVar(L"DWGNAME", &rb) == RTNORM && rb.restype == RTSTR) {
        drawing = rb.resval.rstring;
        kvutDelString(rb.resval.rstring);
    }
    drawing = drawing.Left(drawing.GetLength() > 4 ? drawing.GetLength() - 4 : 0);
    CString path = outputFolder(JnUiAreasDialogManager::instance().loadXmlPath()) + drawing + L"_Fla.xml";
    makeFolderOf(path);
    JnUiXMLOutput output(&path, templateIndex, e.rooms, e.groups, e.own, e.files);
    if (output.write() != 0) kvutPrintf(L"\nError creating XML output!");
}

} // namespace zeva::areas::cmd

// Sample module of the main job: WINDOWSTYLES makes the standard parametric window-assembly style
// of the current drawing, writes the style "Tuer_Fenster" from a parametric record (custom grid,
// a door 1.0 wide and a window 1.2 wide on a parapet of 0.8) and gives a new window assembly that
// style. WINDOWSTYLESSHOW prints both styles as the window plug-in reads them, the assemblies'
// sizes and the drawing's window settings.
#include <cwchar>
#include <string>

#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowDb/ZevaDbVarsWindow.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbQueries.h"
#include "qelprofile/QelGeProfile.h"

namespace {

constexpr const wchar_t* kStyles[] = {L"Standard_Parametrisch", L"Tuer_Fenster"};

JnDbAssemblyStyleManager& manager() { return JnDbAssemblyStyleManager::instance(); }

KvDbObjectId styleNamed(const wchar_t* name) {
    QelDictWindowAssemblyStyle dict;
    KvDbObjectId id;
    if (dict.openDictionary() != Korv::eOk || dict.getIdExact(name, id) != Korv::eOk) return KvDbObjectId();
    return id;
}

const wchar_t* typeName(JnDbAssemblyStyleInfillData::Type type) {
    switch (type) {
    case JnDbAssemblyStyleInfillData::kDoor: return L"door";
    case JnDbAssemblyStyleInfillData::kWindow: return L"window";
    default: return L"empty";
    }
}

void printStyle(const wchar_t* name) {
    const KvDbObjectId id = styleNamed(name);
    if (id.isNull()) {
        kvutPrintf(L"Style %ls: none\n", name);
        return;
    }
    JnDbAssemblyStyleData record;
    const Korv::ErrorStatus es = manager().getStyleData(id, record);
    kvutPrintf(L"Style %ls: parametric %ls, read %ls\n", name, manager().isParametricStyle(id) ? L"yes" : L"no",
               Korv::korvErrorStatusText(es));
    kvutPrintf(L"  type %ls, grid %ls, height %.4f, width %.4f\n",
               record.getType() == JnDbAssemblyStyleData::kParametric ? L"parametric" : L"standard",
               record.getGridType() == JnDbAssemblyStyleData::kGridCustom ? L"custom" : L"standard", record.getHeight(),
               record.getWidth());
    for (INT_PTR i = 0; i < record.getInfills().GetSize(); ++i) {
        const JnDbAssemblyStyleInfillData& infill = record.getInfills()[i];
        kvutPrintf(L"  infill %d: %ls, width %.4f, height %.4f, parapet %.4f, slot %d\n", static_cast<int>(i),
                   typeName(infill.getType()), infill.getWidth(), infill.getHeight(), infill.getParapet(),
                   infill.getIndex());
    }
    QelDbWindowAssemblyStyle* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return;
    const int shape = style->shapeType();
    const KvDbObjectId profileId = style->profileId();
    style->close();
    QelDbProfileDef* def = nullptr;
    if (shape == 13 && kvdbOpenObject(def, profileId, KvDb::kForRead) == Korv::eOk) {
        KvGePoint2d lo, hi;
        def->profile().getExtents(lo, hi);
        def->close();
        kvutPrintf(L"  outline (%.4f, %.4f) to (%.4f, %.4f), %.4f x %.4f\n", lo.x, lo.y, hi.x, hi.y, hi.x - lo.x,
                   hi.y - lo.y);
    } else {
        kvutPrintf(L"  outline: none (shape %d)\n", shape);
    }
}

void printAssemblies() {
    KvDbObjectIdArray assemblies;
    if (qelbase::getAllObjectsOfClass(QelDbWindowAssembly::desc(), assemblies) != Korv::eOk) return;
    for (int i = 0; i < assemblies.length(); ++i) {
        QelDbWindowAssembly* assembly = nullptr;
        if (kvdbOpenObject(assembly, assemblies[i], KvDb::kForRead) != Korv::eOk) continue;
        std::wstring styleName;
        for (const wchar_t* name : kStyles)
            if (styleNamed(name) == assembly->styleId()) styleName = name;
        kvutPrintf(L"Window assembly %d: style %ls, width %.4f, height %.4f\n", i,
                   styleName.empty() ? L"(other)" : styleName.c_str(), assembly->width(), assembly->height());
        assembly->close();
    }
}

void printSettings() {
    ZevaDbVarsWindow* vars = ZevaDbVarsWindow::get(KvDb::kForRead);
    if (vars == nullptr) {
        kvutPrintf(L"Window settings: none\n");
        return;
    }
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    kvutPrintf(L"Window settings: version %d, projection number %u, history %d entry(ies)\n", vars->getVersion(),
               vars->windowProjectionNumber(), static_cast<int>(history.GetSize()));
    for (INT_PTR i = 0; i < history.GetSize(); ++i) {
        const QzVarsVersionData& e = history[i];
        kvutPrintf(L"  %ls %ls %ls %ls %ls %ls\n", e.symbolicVersion.GetString(), e.majorVersion.GetString(),
                   e.minorVersion.GetString(), e.buildNumber.GetString(), e.patchNumber.GetString(),
                   e.comment.GetString());
    }
    vars->close();
}

void showStyles() {
    for (const wchar_t* name : kStyles) printStyle(name);
    printAssemblies();
    printSettings();
}

void makeStyles() {
    KvDbObjectId standard;
    Korv::ErrorStatus es = manager().getParametricStandardStyle(standard);
    kvutPrintf(L"Standard parametric style: %ls\n", Korv::korvErrorStatusText(es));
    // The style of the sample: custom grid, a door 1.0 wide and a window 1.2 wide on a parapet of 0.8.
    JnDbAssemblyStyleData record;
    record.setToStandard();
    record.setName(L"Tuer_Fenster");
    record.setDescription(L"Tür und Fenster");
    record.setGridType(JnDbAssemblyStyleData::kGridCustom);
    record.getInfills()[0].setWidth(1.0);
    record.getInfills()[1].setWidth(1.2);
    // 0.8 lies within the style's height.
    (void)record.getInfills()[1].setParapet(0.8, record);
    es = manager().setStyleData(KvDbObjectId(), record, L"Standard_Parametrisch");
    kvutPrintf(L"Tuer_Fenster written: %ls\n", Korv::korvErrorStatusText(es));
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    if (db == nullptr || kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return;
    auto* assembly = new QelDbWindowAssembly;
    (void)assembly->setBaseline(KvGePoint3d(0, -2, 0), KvGePoint3d(1, -2, 0));
    (void)assembly->setHeight(1.0);
    KvDbObjectId id;
    if (space->appendKvDbEntity(id, assembly) != Korv::eOk) {
        delete assembly;
        space->close();
        return;
    }
    assembly->close();
    space->close();
    KvDbObjectIdArray list;
    list.append(id);
    es = manager().applyStyle(styleNamed(L"Tuer_Fenster"), list);
    kvutPrintf(L"New window assembly styled: %ls\n", Korv::korvErrorStatusText(es));
    showStyles();
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        Korv::ErrorStatus es =
            commands.addCommand(L"KVDEMOWINDOW", L"WINDOWSTYLES", L"WINDOWSTYLES", KvEd::kModal, &makeStyles);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOWINDOW", L"WINDOWSTYLESSHOW", L"WINDOWSTYLESSHOW", KvEd::kModal,
                                     &showStyles);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOWINDOW"); // a group already gone is removed
    }
    return KvRx::kRetOK;
}

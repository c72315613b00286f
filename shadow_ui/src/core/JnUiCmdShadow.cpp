/// \file The shadow command: from the dialog through the selection to the engine, with the
/// drawing's relationship graph held while the shadow is computed.
#include "ZevaShadowUi/JnUiCmdShadow.h"

#include <memory>

#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaShadowUi/JnUiShadowDialog.h"
#include "core/ZevaShadowUiModule.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelUnit.h"

namespace sui = zeva::shadowui;

namespace {

const wchar_t* const kCommandName = L"ZEVA_SHADOW";
const int kCommandId = 7001;

// The classes whose objects cast shadows, in the prompt's order; the roof window follows when
// its module is loaded.
const wchar_t* const kCastingClasses =
    L"KvDbBlockReference,KvDb3dSolid,KvDbBody,KvDbPolygonMesh,QelDbMvBlockRef,QelDbMassElem,"
    L"QelDbMassGroup,QelDbWall,QelDbDoor,QelDbWindow,QelDbWindowAssembly,QelDbCurtainWallLayout,"
    L"QelDbCurtainWallUnit,QelsDbMember,QelDbSlab,QelDbRoofSlab,QelDbRoof,QelDbStair,QelDbRailing,"
    L"QelDbSpace";

// The relationship graph stays held while the shadow is computed and ends released however the
// run ends, also when it was held before the command started.
class GraphHold {
public:
    explicit GraphHold(KvDbDatabase* db) : mGraph(db != nullptr ? QelObjRelGraph::graphOf(db) : nullptr) {
        if (mGraph != nullptr && !mGraph->isSuspended()) mGraph->suspend();
    }
    GraphHold(const GraphHold&) = delete;
    GraphHold& operator=(const GraphHold&) = delete;
    // The engine's posting releases the graph; it is held again for the rest of the run.
    void holdAgain() {
        if (mGraph != nullptr && !mGraph->isSuspended()) mGraph->suspend();
    }
    ~GraphHold() {
        if (mGraph == nullptr) return;
        while (mGraph->isSuspended()) mGraph->resume();
    }

private:
    QelObjRelGraph* mGraph;
};

// The selection of the casting objects: false when the user cancelled.
bool selectCastingObjects(KvArray<KvDbObjectId>& ids) {
    std::wstring classes = kCastingClasses;
    if (kvrxFindKvRxClass(L"ZevaDbRoofWindow") != nullptr) classes += L",ZevaDbRoofWindow";
    const CString prompt = sui::text(1002);
    resbuf filter = {};
    filter.restype = 0;
    filter.resval.rstring = const_cast<wchar_t*>(classes.c_str());
    for (;;) {
        kvutPrintf(L"\n%s", prompt.GetString());
        ads_name ss = {0, 0};
        const int rc = kvedSSGet(nullptr, nullptr, nullptr, &filter, ss);
        if (rc == RTCAN) return false;
        if (rc != RTNORM) continue;
        int32_t length = 0;
        if (kvedSSLength(ss, &length) == RTNORM) {
            for (int32_t i = 0; i < length; ++i) {
                ads_name e = {0, 0};
                KvDbObjectId id;
                if (kvedSSName(ss, i, e) == RTNORM && kvdbGetObjectId(id, e) == Korv::eOk) ids.append(id);
            }
        }
        kvedSSFree(ss);
        return true;
    }
}

} // namespace

JnUiCmdShadow::~JnUiCmdShadow() = default;

void JnUiCmdShadow::registerCommands() {
    (void)QelUiCmd::addCommand(kCommandName, kCommandId, &JnUiCmdShadow::shadowCommand, 0, L"");
    const CString local = sui::text(static_cast<unsigned>(kCommandId));
    ZevaUiApp::registerCommand(sui::kModuleName, kCommandName, local.GetString());
}

void JnUiCmdShadow::unRegisterCommands() { removeCommands(); }

double JnUiCmdShadow::modelScale(int unitCode) {
    double factor = 1.0;
    switch (unitCode) {
    case QelUnit::kMeter: factor = 1.0; break;
    case QelUnit::kDecimeter: factor = 10.0; break;
    case QelUnit::kCentimeter: factor = 100.0; break;
    case QelUnit::kMillimeter: factor = 1000.0; break;
    case QelUnit::kFoot: factor = 3.28; break;
    case QelUnit::kInch: factor = 39.37; break;
    default: break;
    }
    return 10.0 * factor;
}

void JnUiCmdShadow::shadowCommand() {
    JnUiShadowDialog dialog(kvedGetKorvFrame());
    if (dialog.DoModal() != IDOK) return;
    KvArray<KvDbObjectId> ids;
    if (!selectCastingObjects(ids) || ids.isEmpty()) return;

    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    GraphHold graph(db);
    JnDbShadowEngine engine;
    engine.setStyleData(dialog.styleData);
    dialog.styleData = nullptr;
    engine.setProgressMeter(new JnUiProgressMeter);
    point3d light = {dialog.lightPosition[0], dialog.lightPosition[1], dialog.lightPosition[2]};
    point3d target = {dialog.lightTarget[0], dialog.lightTarget[1], dialog.lightTarget[2]};
    const Korv::ErrorStatus status =
        engine.builtUSVBSP(ids, light, target, dialog.falloffAngle, modelScale(QelUnit::linearUnitOf(db)));
    graph.holdAgain();
    if (status != Korv::eOk) kvutPrintf(L"\n%s", Korv::korvErrorStatusText(status));
}

int JnUiProgressMeter::start() {
    (void)kvedSetStatusBarProgressMeter(sui::text(5009).GetString(), 0, 100);
    return setPosition(0);
}

int JnUiProgressMeter::setPosition(int position) { return kvedSetStatusBarProgressMeterPos(position); }

void JnUiProgressMeter::stop() { kvedRestoreStatusBar(); }

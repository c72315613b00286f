/// \file The shadow command: from the dialog through the selection to the engine, with the
/// drawing's relationship graph held while the shadow is computed.
#include "ZevaShadowUi/JnUiCmdShadow.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaShadowUi/JnUiShadowDialog.h"
#include "core/ZevaShadowUiModule.h"
#include "dialogs/ShadowDialogSupport.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdFilteredMessage.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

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

// The name of the glass component of door, window and grid-assembly display properties.
const wchar_t* const kGlassComponent = L"Glass";

// The classes whose display properties carry glass, in the order they are looked at; the roof
// window follows when its module is loaded.
const wchar_t* const kGlassClasses[] = {L"QelDbWindowAssembly", L"QelDbCurtainWallLayout", L"QelDbCurtainWallUnit",
                                        L"QelDbDoor", L"QelDbWindow"};

// The glass hidden for the run is shown again however the run ends.
class GlassHold {
public:
    GlassHold() = default;
    GlassHold(const GlassHold&) = delete;
    GlassHold& operator=(const GlassHold&) = delete;
    void hide(const KvArray<KvDbObjectId>& ids) {
        if (JnUiCmdShadow::collectGlassDisplayProps(ids, mProps) == Korv::eOk && !mProps.isEmpty()) {
            (void)JnUiCmdShadow::setGlassVisibility(mProps, false);
            mHidden = true;
        }
    }
    void restore() {
        if (!mHidden) return;
        mHidden = false;
        (void)JnUiCmdShadow::setGlassVisibility(mProps, true);
    }
    ~GlassHold() { restore(); }

private:
    KvArray<KvDbObjectId> mProps;
    bool mHidden = false;
};

// Whether the entity is of one of the casting classes or derived from one.
bool castsShadow(const KvDbObjectId& id, const std::vector<KvRxClass*>& classes) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    bool casts = false;
    for (KvRxClass* cls : classes) casts = casts || (cls != nullptr && entity->isKindOf(cls));
    entity->close();
    return casts;
}

// The selection of the casting objects: false when the user cancelled. Objects of other classes
// are not taken, and said so as the plug-ins' selections say it; a selection that holds none of
// the casting classes is asked again.
bool selectCastingObjects(KvArray<KvDbObjectId>& ids) {
    std::vector<KvRxClass*> classes;
    std::wstring names = kCastingClasses;
    names += L",ZevaDbRoofWindow"; // while the roof module has registered its class
    for (size_t at = 0; at <= names.size();) {
        const size_t comma = std::min(names.find(L',', at), names.size());
        if (KvRxClass* cls = kvrxFindKvRxClass(names.substr(at, comma - at).c_str())) classes.push_back(cls);
        at = comma + 1;
    }
    const CString prompt = sui::text(1002);
    // The selection asks with the command's own prompt, not the host's English one.
    const wchar_t* prompts[2] = {prompt.GetString(), prompt.GetString()};
    const QzUiSelectionText::InForce selectionTexts;
    for (;;) {
        kvutPrintf(L"\n");
        ads_name ss = {0, 0};
        const int rc = kvedSSGet(L":$", prompts, nullptr, nullptr, ss);
        if (rc == RTCAN) return false;
        if (rc != RTNORM) continue;
        int32_t length = 0;
        int32_t others = 0;
        if (kvedSSLength(ss, &length) == RTNORM) {
            for (int32_t i = 0; i < length; ++i) {
                ads_name e = {0, 0};
                KvDbObjectId id;
                if (kvedSSName(ss, i, e) != RTNORM || kvdbGetObjectId(id, e) != Korv::eOk) continue;
                if (castsShadow(id, classes)) ids.append(id);
                else ++others;
            }
        }
        kvedSSFree(ss);
        if (others > 0) kvutPrintf(L"%s", kvcore::filteredOut(static_cast<std::size_t>(others)).c_str());
        if (ids.length() > 0) return true;
    }
}

// The light's own symbol (a block named as the light blocks) casts no shadow that counts here.
bool isLightSymbol(const KvDbEntity* entity) {
    const auto* reference = KvDbBlockReference::cast(entity);
    if (reference == nullptr) return false;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead) != Korv::eOk) return false;
    std::wstring name;
    // An open record has a name.
    (void)block->getName(name);
    block->close();
    return name == JnUiShadowDialog::kDistantBlock || name == JnUiShadowDialog::kPointBlock ||
           name == JnUiShadowDialog::kSpotBlock;
}

// A point light no higher than the top of an object that reaches down below it casts that
// object's shadow onto the ground plane without end: the ray through the object at the light's
// height runs level and meets the ground nowhere (a lamp inside the house, or beside it lower
// than its eaves). The ground rectangle the shadows are clipped to is 1e10 drawing units wide
// either way (10,000 km in a millimetre drawing), so what such a run hatches is no figure
// anyone can use: it is refused. True with the highest top among the objects that reach the
// light.
bool shadowsWithoutEnd(const KvArray<KvDbObjectId>& ids, const JnDbShadowStyleData& style, const point3d& light,
                       double& top) {
    if (style.lightKind != 1 || !style.groundPlane) return false;
    bool found = false;
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
        KvDbExtents extents;
        const bool measured = !isLightSymbol(entity) && kvdbGetGeomExtents(entity, extents) == Korv::eOk;
        entity->close();
        if (!measured || extents.isEmpty()) continue;
        const double low = extents.minPoint().z, high = extents.maxPoint().z;
        if (low < light.z && high >= light.z && (!found || high > top)) {
            top = high;
            found = true;
        }
    }
    return found;
}

} // namespace

JnUiCmdShadow::~JnUiCmdShadow() = default;

void JnUiCmdShadow::registerCommands() {
    static const zeva::ui::CommandRow kRows[] = {{kCommandName, kCommandId, 0, &JnUiCmdShadow::shadowCommand}};
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, sui::kModuleName, kRows, &sui::text);
}

void JnUiCmdShadow::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(sui::kModuleName);
}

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
    const INT_PTR answer = dialog.DoModal();
    // A style change the user chose to keep and the drawing refused is lost, also when the
    // dialog was cancelled afterwards; the shadow still runs with the values shown.
    if (dialog.unsavedStatus != Korv::eOk) {
        CString message;
        message.Format(sui::text(1012).GetString(), dialog.unsavedStyle.c_str(), static_cast<int>(dialog.unsavedStatus),
                       QelResMgr::statusText(dialog.unsavedStatus));
        kv::reportCommandRefused(message.GetString());
    }
    if (answer != IDOK) return;
    KvArray<KvDbObjectId> ids;
    if (!selectCastingObjects(ids) || ids.isEmpty()) return;

    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    point3d light = {dialog.lightPosition[0], dialog.lightPosition[1], dialog.lightPosition[2]};
    double top = 0.0;
    if (dialog.styleData != nullptr && shadowsWithoutEnd(ids, *dialog.styleData, light, top)) {
        CString message;
        message.Format(sui::text(1010).GetString(), sui::realText(light.z).GetString(), sui::realText(top).GetString());
        kv::reportCommandRefused(message.GetString()); // a script run ends with status 1
        return;
    }
    GraphHold graph(db);
    // Light passes through glass that the style calls transparent. Declared after the graph so
    // that the glass is shown again before the graph is released.
    GlassHold glass;
    if (dialog.styleData != nullptr && dialog.styleData->glassTransparent) glass.hide(ids);
    JnDbShadowEngine engine;
    engine.setStyleData(dialog.styleData);
    dialog.styleData = nullptr;
    engine.setProgressMeter(new JnUiProgressMeter);
    point3d target = {dialog.lightTarget[0], dialog.lightTarget[1], dialog.lightTarget[2]};
    const int refusedBefore = kv::refusedCommandCount();
    const Korv::ErrorStatus status =
        engine.builtUSVBSP(ids, light, target, dialog.falloffAngle, modelScale(QelUnit::linearUnitOf(db)));
    graph.holdAgain();
    glass.restore();
    // The engine names its own failures; a failing status it left unnamed still ends a script
    // run with status 1.
    if (status != Korv::eOk && kv::refusedCommandCount() == refusedBefore) {
        CString message;
        message.Format(sui::text(1011).GetString(), static_cast<int>(status), QelResMgr::statusText(status));
        kv::reportCommandRefused(message.GetString());
    }
}

Korv::ErrorStatus JnUiCmdShadow::collectGlassDisplayProps(const KvArray<KvDbObjectId>& ids,
                                                          KvArray<KvDbObjectId>& props) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    std::vector<KvRxClass*> classes;
    for (const wchar_t* name : kGlassClasses) classes.push_back(kvrxFindKvRxClass(name));
    classes.push_back(kvrxFindKvRxClass(L"ZevaDbRoofWindow"));

    // The representation that draws each class in the model set the engine streams with.
    std::vector<KvDbObjectId> reps(classes.size());
    const KvDbObjectId setId = QelDispRepManager::displaySetFor(db, KvGeVector3d(-1, -1, 1).normal());
    QelDbDispRepSet* set = nullptr;
    const Korv::ErrorStatus status = kvdbOpenObject(set, setId, KvDb::kForRead);
    if (status != Korv::eOk) return status;
    for (size_t c = 0; c < classes.size(); ++c)
        if (classes[c] != nullptr) reps[c] = set->dispRepFor(classes[c]);
    set->close();

    // Each object goes into the first group its class belongs to.
    std::vector<std::vector<KvDbObjectId>> groups(classes.size());
    for (const KvDbObjectId& id : ids) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
        for (size_t c = 0; c < classes.size(); ++c)
            if (classes[c] != nullptr && object->isKindOf(classes[c])) {
                groups[c].push_back(id);
                break;
            }
        object->close();
    }

    for (size_t c = 0; c < classes.size(); ++c) {
        if (reps[c].isNull()) continue;
        for (const KvDbObjectId& id : groups[c]) {
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
            // The object's override, else its style's, else the representation's defaults.
            const KvDbObjectId propsId = QelDispRepManager::dispPropsFor(object, reps[c]);
            object->close();
            if (propsId.isNull() || props.contains(propsId)) continue;
            QelDbDispProps* shown = nullptr;
            if (kvdbOpenObject(shown, propsId, KvDb::kForRead) != Korv::eOk) continue;
            const QelDispComp* glass = shown->findComponent(kGlassComponent);
            if (glass != nullptr && glass->isVisible()) props.append(propsId);
            shown->close();
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnUiCmdShadow::setGlassVisibility(const KvArray<KvDbObjectId>& props, bool visible) {
    Korv::ErrorStatus result = Korv::eOk;
    for (const KvDbObjectId& id : props) {
        QelDbDispProps* shown = nullptr;
        const Korv::ErrorStatus open = kvdbOpenObject(shown, id, KvDb::kForWrite);
        if (open != Korv::eOk) {
            result = open;
            continue;
        }
        if (QelDispComp* glass = shown->findComponent(kGlassComponent)) (void)glass->setIsVisible(visible);
        shown->close();
    }
    return result;
}

int JnUiProgressMeter::start() {
    (void)kvedSetStatusBarProgressMeter(sui::text(5009).GetString(), 0, 100);
    return setPosition(0);
}

int JnUiProgressMeter::setPosition(int position) { return kvedSetStatusBarProgressMeterPos(position); }

void JnUiProgressMeter::stop() { kvedRestoreStatusBar(); }

/// \file Per-drawing work of the application object: the roof settings at drawing start, the
/// module's representations in the display sets, and the build stamp on save.
#include <cwctype>
#include <string>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbAppDormex.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

std::wstring upper(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
    return out;
}

bool containsAny(const std::wstring& name, std::initializer_list<const wchar_t*> parts) {
    for (const wchar_t* part : parts)
        if (name.find(part) != std::wstring::npos) return true;
    return false;
}

// The drawing's representations of the class found by their view-type names (texts of the
// module's resource module): model, plan and, when asked, section.
struct ClassReps {
    KvDbObjectId model, plan, section;
};

ClassReps findReps(KvDbDatabase* db, const KvRxClass* objectClass, bool withSection) {
    ClassReps found;
    KvDbObjectIdArray reps;
    if (db == nullptr || objectClass == nullptr || QelDispRepManager::getDispReps(db, objectClass, reps) != Korv::eOk)
        return found;
    const std::wstring model = zr::moduleText(8224), plan = zr::moduleText(8223), section = zr::moduleText(8021);
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (qeldisplay::openDispRep(reps[i], rep, KvDb::kForRead) != Korv::eOk) continue;
        const std::wstring view = rep->viewTypeDisplayName() ? rep->viewTypeDisplayName() : L"";
        rep->close();
        if (view == model) found.model = reps[i];
        else if (view == plan) found.plan = reps[i];
        else if (withSection && view == section) found.section = reps[i];
    }
    return found;
}

// Whether the set shows any representation of the object class.
bool showsClass(KvDbDatabase* db, const QelDbDispRepSet* set, const KvRxClass* objectClass) {
    KvDbObjectIdArray reps;
    if (QelDispRepManager::getDispReps(db, objectClass, reps) != Korv::eOk) return false;
    for (int i = 0; i < reps.length(); ++i)
        if (set->isDisplayed(reps[i])) return true;
    return false;
}

// Every display set of the drawing, opened for write, with its name in upper case.
template <class Visit>
void forEachDisplaySet(KvDbDatabase* db, Visit visit) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(L"QEL_DISP_REP_SETS", obj, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return;
    auto* sets = KvDbDictionary::cast(obj);
    if (sets == nullptr) {
        obj->close();
        return;
    }
    KvDbDictionaryIterator* it = sets->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, it->objectId(), KvDb::kForWrite) != Korv::eOk) continue;
        visit(set, upper(set->name()));
        set->close();
    }
    delete it;
    sets->close();
}

// The dormers of the working drawing (none without one).
KvDbObjectIdArray drawingDormers() {
    KvDbObjectIdArray dormers;
    if (qelbase::getAllObjectsOfClass(ZevaDbDormer::desc(), dormers) != Korv::eOk) dormers.setLogicalLength(0);
    return dormers;
}

// Suspends the working drawing's relation graph for a scope, unless it is suspended already: the
// regeneration requests made meanwhile then run once each when the scope ends.
class GraphSuspension {
public:
    GraphSuspension() : mGraph(QelObjRelGraph::graphOf(nullptr)) {
        if (mGraph != nullptr && mGraph->isSuspended()) mGraph = nullptr;
        if (mGraph != nullptr) mGraph->suspend();
    }
    ~GraphSuspension() {
        if (mGraph != nullptr) mGraph->resume();
    }
    GraphSuspension(const GraphSuspension&) = delete;
    GraphSuspension& operator=(const GraphSuspension&) = delete;

private:
    QelObjRelGraph* mGraph;
};

// Asks the framework to regenerate each object of the list that opens as a T.
template <class T>
void requestRegenOf(const KvDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        T* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        (void)qel::requestRegen(ids[i]);
        object->close();
    }
}

// The cleanup group of the given name in the drawing, filed when the drawing's groups have none;
// null when the groups cannot be opened or the new one cannot be filed.
KvDbObjectId cleanupGroupNamed(KvDbDatabase* db, const wchar_t* name) {
    QelDict groups(QelDbCleanupGroupDef::dictionaryKey(), QelDbCleanupGroupDef::desc(), db);
    if (db == nullptr || groups.openDictionary(false, true) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId found = groups.getAt(name);
    if (!found.isNull()) return found;
    KvDbObjectId made;
    return QelDbCleanupGroupDef::create(db, name, made) == Korv::eOk ? made : KvDbObjectId();
}

// Roof-slab anchors filed before they kept the slab's rotation take it now (their dormers own
// them, so the dormers lead to every one).
void takeSlabRotations() {
    const KvDbObjectIdArray dormers = drawingDormers();
    for (int i = 0; i < dormers.length(); ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (ZevaDbDormer::open(dormer, dormers[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId anchorId = dormer->anchorId();
        dormer->close();
        ZevaDbAnchorDormerToRoofSlab* anchor = nullptr;
        if (ZevaDbAnchorDormerToRoofSlab::open(anchor, anchorId, KvDb::kForWrite) != Korv::eOk) continue;
        anchor->setRotation();
        anchor->close();
    }
}

} // namespace

KvRx::AppRetCode ZevaDbAppDormex::initDwg() {
    if (ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead)) vars->close();
    ZevaDbVarsRoof::migrateFromOldVars(workingDrawing());
    // A drawing of a newer build is left as it is.
    if (ZevaDbVarsRoof::getIsAProxy()) return QelAppMox::initDwg();
    recordForRegen();
    activateReps();
    takeSlabRotations();
    adjustDormerWallCleanupRadius();
    // What the regenerations and the activated representations changed is shown at once.
    (void)QelDispRepManager::updateDisplay(nullptr, true, true);
    return QelAppMox::initDwg();
}

void ZevaDbAppDormex::recordForRegen() {
    const KvDbObjectIdArray dormers = drawingDormers();
    KvDbObjectIdArray walls, roofs;
    for (int i = 0; i < dormers.length(); ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (ZevaDbDormer::open(dormer, dormers[i], KvDb::kForRead) != Korv::eOk) continue;
        if (!dormer->wallIds().isEmpty()) walls.append(dormer->wallIds()[0]);
        roofs.append(dormer->roofId());
        dormer->close();
    }
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const GraphSuspension suspension;
    requestRegenOf<QelDbMassElem>(roofs);
    requestRegenOf<QelDbWall>(walls);
}

void ZevaDbAppDormex::adjustDormerWallCleanupRadius() {
    // Dormer walls of drawings before settings version 50 had no cleanup radius of their own.
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead);
    if (vars == nullptr) return;
    const int version = vars->getVersion();
    vars->close();
    if (version >= 50) return;
    KvDbObjectIdArray walls;
    const KvDbObjectIdArray dormers = drawingDormers();
    for (int i = 0; i < dormers.length(); ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (ZevaDbDormer::open(dormer, dormers[i], KvDb::kForRead) != Korv::eOk) continue;
        walls.append(dormer->wallIds());
        dormer->close();
    }
    if (walls.isEmpty()) return;
    const GraphSuspension suspension;
    CString name = zr::moduleText(8387).c_str();
    // The count of characters read: the module's default name stays when none were.
    (void)QzRegistry_::getStringFromIniFile(L"DORMER_WALL", L"CleanupGroup", name.GetString(), name);
    KvDbDatabase* db = workingDrawing();
    const double radius = db != nullptr && db->measurement() == KvDb::kEnglish ? 3.937007874015748 : 0.1;
    const KvDbObjectId group = cleanupGroupNamed(db, name.GetString());
    for (int i = 0; i < walls.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, walls[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)wall->setCleanupRadius(radius);
        if (!group.isNull()) wall->setCleanupGroupId(group);
        wall->close();
    }
}

KvRx::AppRetCode ZevaDbAppDormex::exitDwg() {
    // A drawing that goes is forgotten, so that a new drawing at the same address is migrated again.
    if (ZevaDbVarsRoof::lastMigratedSerial() == zeva::serialOf(workingDrawing())) ZevaDbVarsRoof::migrateVars(nullptr);
    return QelAppMox::exitDwg();
}

KvRx::AppRetCode ZevaDbAppDormex::saveDwg() {
    zeva::stampBuild<ZevaDbVarsRoof>(workingDrawing());
    return QelAppMox::saveDwg();
}

void ZevaDbAppDormex::activateReps() {
    activateRWReps();
    activateDormerReps();
}

void ZevaDbAppDormex::activateRWReps() {
    KvDbDatabase* db = workingDrawing();
    const ClassReps reps = findReps(db, ZevaDbRoofWindow::desc(), true);
    if (reps.model.isNull() || reps.plan.isNull()) return;
    forEachDisplaySet(db, [&](QelDbDispRepSet* set, const std::wstring& name) {
        if (containsAny(name, {L"MODEL", L"MODELL", L"ANSICHT", L"ELEVATION"})) (void)set->addDispRep(reps.model);
        if (containsAny(name, {L"SECTION", L"SCHNITT"})) {
            (void)set->removeDispRep(reps.model);
            if (!reps.section.isNull()) (void)set->addDispRep(reps.section);
        }
        if (containsAny(name, {L"PLAN", L"SKETCH", L"SKIZZE"}) && !showsClass(db, set, ZevaDbRoofWindow::desc()))
            (void)set->addDispRep(reps.plan);
        if (containsAny(name, {L"SECTION"}) && !reps.section.isNull()) (void)set->addDispRep(reps.section);
    });
}

void ZevaDbAppDormex::activateDormerReps() {
    KvDbDatabase* db = workingDrawing();
    const ClassReps reps = findReps(db, ZevaDbDormer::desc(), false);
    if (reps.model.isNull() || reps.plan.isNull()) return;
    forEachDisplaySet(db, [&](QelDbDispRepSet* set, const std::wstring& name) {
        if (containsAny(name, {L"MODEL", L"MODELL", L"ANSICHT", L"ELEVATION", L"SECTION", L"SCHNITT"}))
            (void)set->addDispRep(reps.model);
        if (containsAny(name, {L"PLAN", L"SKETCH", L"SKIZZE"}) && !showsClass(db, set, ZevaDbDormer::desc()))
            (void)set->addDispRep(reps.plan);
    });
}

/// \file The priorities service: settings access, relation registration and body operations.
#include "ZevaPrioritiesDb/ZevaIfPrioritiesImp.h"

#include <cmath>
#include <memory>
#include <new>
#include <type_traits>

#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaPrioritiesDb/JnDbPriorityBodyMgr.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRepConfig.h"

ZevaIfPrioritiesImp::ZevaIfPrioritiesImp() = default;
ZevaIfPrioritiesImp::~ZevaIfPrioritiesImp() = default;

namespace {
// Runs `read` on the working drawing's settings open for read; false without them.
template <class Read>
bool withVars(KvDb::OpenMode mode, Read read) {
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(mode);
    if (vars == nullptr) return false;
    read(vars);
    vars->close();
    return true;
}
} // namespace

int ZevaIfPrioritiesImp::getVersion() {
    int version = -1;
    // Without the settings the version stays -1.
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { version = v->getVersion(); });
    return version;
}

void ZevaIfPrioritiesImp::getVersionHistory(QzArray<QzVarsVersionData>& history) {
    // Without the settings the history stays empty.
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { v->getVersionHistory(history); });
}

void ZevaIfPrioritiesImp::styleCatalogName(std::wstring& name) {
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { name = v->styleCatalogName(); });
}

bool ZevaIfPrioritiesImp::catalogFromDrawing() {
    bool on = false;
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { on = v->catalogFromDrawing(); });
    return on;
}

void ZevaIfPrioritiesImp::setStyleCatalogName(const std::wstring& name) {
    (void)withVars(KvDb::kForWrite, [&](ZevaDbVarsPriorities* v) { v->setStyleCatalogName(name); });
}

void ZevaIfPrioritiesImp::setCatalogFromDrawing(bool fromDrawing) {
    (void)withVars(KvDb::kForWrite, [&](ZevaDbVarsPriorities* v) { v->setCatalogFromDrawing(fromDrawing); });
}

void ZevaIfPrioritiesImp::setHideQELReps(bool hide) {
    (void)withVars(KvDb::kForWrite, [&](ZevaDbVarsPriorities* v) { v->setHideQELReps(hide); });
    ZevaDbVarsPriorities::migrateToOldVars(nullptr);
}

bool ZevaIfPrioritiesImp::hideQELReps() {
    bool hide = false;
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { hide = v->hideQELReps(); });
    return hide;
}

bool ZevaIfPrioritiesImp::getPrioritySettings(bool& ignoreAll, unsigned int masks[6]) {
    return withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) {
        ignoreAll = v->prioIgnoreAll();
        for (int i = 0; i < 6; ++i) masks[i] = static_cast<unsigned int>(v->mask(i));
    });
}

void ZevaIfPrioritiesImp::setPrioritySettings(bool ignoreAll, const unsigned int masks[6]) {
    (void)withVars(KvDb::kForWrite, [&](ZevaDbVarsPriorities* v) {
        v->setPrioIgnoreAll(ignoreAll);
        v->setPrioWall(static_cast<int>(masks[0]));
        v->setPrioStructural(static_cast<int>(masks[1]));
        v->setPrioSlab(static_cast<int>(masks[2]));
        v->setPrioRoof(static_cast<int>(masks[3]));
        v->setPrioRoofSlab(static_cast<int>(masks[4]));
        v->setPrioMasselement(static_cast<int>(masks[5]));
    });
    ZevaDbVarsPriorities::migrateToOldVars(nullptr);
}

bool ZevaIfPrioritiesImp::isWallMassElemRelationOff() {
    bool off = false;
    // Without the settings the relation counts as on.
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) {
        off = v->getRelation(ZevaDbVarsPriorities::kWall, ZevaDbVarsPriorities::kMassElement);
    });
    return off;
}

KvRxClass* ZevaIfPrioritiesImp::relationClass(int index) {
    switch (index) {
    case 0: return QelDbWall::desc();
    case 1: return kvrxFindKvRxClass(L"QelsDbMember");
    case 2: return QelDbSlab::desc();
    case 3: return QelDbRoof::desc();
    case 4: return QelDbRoofSlab::desc();
    case 5: return QelDbMassElem::desc();
    case 6: return kvrxFindKvRxClass(L"QelDbStair");
    default: return nullptr;
    }
}

void ZevaIfPrioritiesImp::updateRelations() {
    // The related class pairs by index, in registration order; each is read from the mask of the
    // class named first. Walls with walls, roofs with roofs, roof slabs with roof slabs and the
    // stair with anything but slabs stay unrelated.
    static const int kPairs[][2] = {{0, 5}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5},
                                    {1, 2}, {1, 3}, {1, 4}, {1, 1}, {2, 3}, {2, 4}, {2, 6}, {2, 2}, {3, 4}};
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead);
    if (vars == nullptr) return;
    const bool ignoreAll = vars->prioIgnoreAll();
    bool off[sizeof(kPairs) / sizeof(kPairs[0])];
    for (size_t i = 0; i < sizeof(kPairs) / sizeof(kPairs[0]); ++i)
        off[i] = vars->getRelation(kPairs[i][0], kPairs[i][1]);
    vars->close();
    if (ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForWrite)) {
        rel->unregisterAllRelations();
        for (size_t i = 0; i < sizeof(kPairs) / sizeof(kPairs[0]) && !ignoreAll; ++i)
            if (!off[i]) (void)rel->registerClassRelation(relationClass(kPairs[i][0]), relationClass(kPairs[i][1]));
        rel->cacheAll();
        rel->close();
    }
    if (ZevaDbElevManager* elev = ZevaDbElevManager::get(nullptr, KvDb::kForWrite)) {
        elev->unregisterAllRelations();
        (void)elev->registerClassRelation(QelDbSlab::desc(), QelDbRoof::desc());
        (void)elev->registerClassRelation(QelDbSlab::desc(), QelDbRoofSlab::desc());
        (void)elev->registerClassRelation(QelDbSlab::desc(), QelDbMassElem::desc());
        elev->cacheAll();
        elev->close();
    }
}

Korv::ErrorStatus ZevaIfPrioritiesImp::renameDictEntries(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    if (ZevaDbAppPriorities* app = ZevaDbAppPriorities::getApp()) app->renameDictEntries(db);
    return Korv::eOk;
}

void ZevaIfPrioritiesImp::pushCutting(bool cutting) {
    if (ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead)) {
        rel->pushCutting(cutting);
        rel->close();
    }
}

void ZevaIfPrioritiesImp::popCutting() {
    if (ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead)) {
        rel->popCutting();
        rel->close();
    }
}

bool ZevaIfPrioritiesImp::hasPriorityModelRep(const KvDbObjectId& displaySet, const KvRxClass* objectClass) {
    // The module's model representation of each class whose bodies it cuts.
    KvRxClass* model = nullptr;
    if (objectClass == nullptr) return false;
    if (objectClass == QelDbWall::desc()) model = ZevaDbDispRepWallModel::desc();
    else if (objectClass == QelDbMassElem::desc()) model = ZevaDbDispRepMassElemModel::desc();
    else if (objectClass == relationClass(1)) model = ZevaDbDispRepMemberModel::desc();
    else if (objectClass == QelDbRoof::desc()) model = ZevaDbDispRepRoofModel::desc();
    else if (objectClass == QelDbRoofSlab::desc()) model = ZevaDbDispRepRoofSlabModel::desc();
    else if (objectClass == QelDbSlab::desc()) model = ZevaDbDispRepSlabModel::desc();
    if (model == nullptr) return false;
    KvDbObjectPointer<QelDbDispRepSet> set(displaySet, KvDb::kForRead);
    if (set.openStatus() != Korv::eOk) return false;
    for (const KvDbObjectId& repId : set->dispReps()) {
        KvDbObjectPointer<KvDbObject> rep(repId, KvDb::kForRead);
        if (rep.openStatus() == Korv::eOk && rep->isA() == model) return true;
    }
    return false;
}

void ZevaIfPrioritiesImp::subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies) {
    subtractCuttingBody(object, bodies, QzArray<KvRxClass*>(), CString());
}

void ZevaIfPrioritiesImp::subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies,
                                              const QzArray<KvRxClass*>& classes, const CString& text) {
    Volumod::Body cutting;
    JnDbPriorityBodyMgr::instance().getCuttingBody(object, bodies, cutting, classes, true, text);
    if (cutting.isNull()) return;
    for (INT_PTR i = bodies.GetSize() - 1; i >= 0; --i) {
        Volumod::Body* body = bodies[i];
        if (body == nullptr || body->isNull()) continue;
        try {
            Volumod::Body rest = body->copy();
            rest -= cutting;
            // A body the cutting body does not really touch stays as it was.
            if (std::fabs(std::fabs(rest.volume()) - std::fabs(body->volume())) >= 1e-5) *body = std::move(rest);
        } catch (...) {
            // a failing subtraction leaves the body
        }
    }
}

void ZevaIfPrioritiesImp::subtractRoofsCuttingBody(QelDbWall* wall, QzArray<Volumod::Body*>& bodies) {
    const QzTolerance tolerance;
    if (wall == nullptr || bodies.GetSize() == 0) return;
    Volumod::Body roofs;
    JnDbPriorityBodyMgr::instance().getRoofsCuttingBody(wall, roofs, true);
    if (roofs.isNull()) return;
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        Volumod::Body* body = bodies[i];
        if (body == nullptr) continue;
        try {
            Volumod::Body rest = body->copy();
            rest -= roofs;
            if (std::fabs(std::fabs(rest.volume()) - std::fabs(body->volume())) > 1e-5) *body = std::move(rest);
        } catch (...) {
            // a failing subtraction leaves the body
        }
    }
}

void ZevaIfPrioritiesImp::setCuttingBodyCache(bool active, bool clear) {
    JnDbPriorityBodyMgr::instance().setCuttingBodyCache(active, clear);
}

unsigned short ZevaIfPrioritiesImp::objPriority(const KvDbObject* object) {
    return ZevaDbRelManager::objPriority(object);
}
unsigned short ZevaIfPrioritiesImp::objPriority(const KvDbObjectId& id) { return ZevaDbRelManager::objPriority(id); }

Korv::ErrorStatus ZevaIfPrioritiesImp::setObjPriority(KvDbObject* object, unsigned short priority) {
    return ZevaDbRelManager::setObjPriority(object, priority);
}
Korv::ErrorStatus ZevaIfPrioritiesImp::setObjPriority(const KvDbObjectId& id, unsigned short priority) {
    return ZevaDbRelManager::setObjPriority(id, priority);
}

bool ZevaIfPrioritiesImp::hasUmbrella(const KvDbObject* object) { return ZevaDbRelManager::hasUmbrella(object); }
bool ZevaIfPrioritiesImp::hasUmbrella(const KvDbObjectId& id) { return ZevaDbRelManager::hasUmbrella(id); }

Korv::ErrorStatus ZevaIfPrioritiesImp::setHasUmbrella(KvDbObject* object, bool umbrella) {
    return ZevaDbRelManager::setHasUmbrella(object, umbrella);
}
Korv::ErrorStatus ZevaIfPrioritiesImp::setHasUmbrella(const KvDbObjectId& id, bool umbrella) {
    return ZevaDbRelManager::setHasUmbrella(id, umbrella);
}

void ZevaIfPrioritiesImp::markModified(const KvDbObjectId& id) {
    if (ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead)) {
        rel->markModified(id);
        rel->close();
    }
}

namespace {
// Runs `work` on the working drawing's relation engine open for read; nothing without one.
template <class Work>
void withRelations(Work work) {
    if (ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead)) {
        work(rel);
        rel->close();
    }
}
template <class Work>
void withElevations(Work work) {
    if (ZevaDbElevManager* elev = ZevaDbElevManager::get(nullptr, KvDb::kForRead)) {
        work(elev);
        elev->close();
    }
}
} // namespace

void ZevaIfPrioritiesImp::resetModified() {
    withRelations([](ZevaDbRelManager* rel) { rel->resetModified(); });
    withElevations([](ZevaDbElevManager* elev) { elev->resetModified(); });
}

void ZevaIfPrioritiesImp::processMessages(bool progress) {
    withRelations([&](ZevaDbRelManager* rel) { rel->processMessages(progress); });
    withElevations([](ZevaDbElevManager* elev) { elev->processMessages(); });
}

void ZevaIfPrioritiesImp::message(const KvDbObject* object) {
    withRelations([&](ZevaDbRelManager* rel) { rel->message(object); });
    withElevations([&](ZevaDbElevManager* elev) { elev->message(object); });
}

Korv::Int64 ZevaIfPrioritiesImp::messageCount() {
    Korv::Int64 count = 0;
    withRelations([&](ZevaDbRelManager* rel) { count = rel->messageCount(); });
    return count;
}

void ZevaIfPrioritiesImp::refurbModified(const KvDbObject* object, Korv::Int8 state) {
    withRelations([&](ZevaDbRelManager* rel) { rel->refurbModified(object, state); });
}

bool ZevaIfPrioritiesImp::isCutting() {
    bool cutting = false;
    withRelations([&](ZevaDbRelManager* rel) { cutting = rel->isCutting(); });
    return cutting;
}

void ZevaIfPrioritiesImp::registerClassRelation(KvRxClass* cls, int client) {
    ZevaDbRelManager::registerClassRelation(cls, client);
}

void ZevaIfPrioritiesImp::unRegisterClassRelation(KvRxClass* cls, int client) {
    ZevaDbRelManager::unRegisterClassRelation(cls, client);
}

// ---- display properties ----

namespace {
// The module's height-line display properties the cut-plane operations act on; null otherwise.
template <class Props, class Work>
bool withHeightLines(Props* props, Work work) {
    using MassElem =
        std::conditional_t<std::is_const_v<Props>, const ZevaDbDispPropsMassElemPlanX, ZevaDbDispPropsMassElemPlanX>;
    using RoofSlab =
        std::conditional_t<std::is_const_v<Props>, const ZevaDbDispPropsRoofSlabPlan, ZevaDbDispPropsRoofSlabPlan>;
    if (auto* mass = static_cast<MassElem*>(ZevaDbDispPropsMassElemPlanX::cast(props))) {
        work(mass);
        return true;
    }
    if (auto* slab = static_cast<RoofSlab*>(ZevaDbDispPropsRoofSlabPlan::cast(props))) {
        work(slab);
        return true;
    }
    return false;
}
} // namespace

QelDbDispPropsMassElem* ZevaIfPrioritiesImp::createMassElemPlanXDispProps() {
    return new (std::nothrow) ZevaDbDispPropsMassElemPlanX;
}

QelDbDispPropsRoofSlabPlan* ZevaIfPrioritiesImp::createRoofSlabPlanDispProps() {
    return new (std::nothrow) ZevaDbDispPropsRoofSlabPlan;
}

QelDbDispPropsRoof* ZevaIfPrioritiesImp::createRoofDispProps() { return new (std::nothrow) ZevaDbDispPropsRoof; }

QelDbDispProps* ZevaIfPrioritiesImp::createGermanRoofPlanDispProps() {
    return new (std::nothrow) ZevaDbDispPropsGermanRoofPlan;
}

void ZevaIfPrioritiesImp::setOverrideConfigCutPlane(QelDbDispProps* props, bool overrideCut) {
    (void)withHeightLines(props, [&](auto* p) { p->setOverrideConfigCutPlane(overrideCut); });
}

void ZevaIfPrioritiesImp::overrideConfigCutPlane(const QelDbDispProps* props, bool& overrideCut) {
    (void)withHeightLines(props, [&](auto* p) { overrideCut = p->overrideConfigCutPlane(); });
}

void ZevaIfPrioritiesImp::setCutPlaneHeight(QelDbDispProps* props, double height) {
    (void)withHeightLines(props, [&](auto* p) { p->setCutPlaneHeight(height); });
}

void ZevaIfPrioritiesImp::cutPlaneHeight(const QelDbDispProps* props, double& height) {
    (void)withHeightLines(props, [&](auto* p) { height = p->cutPlaneHeight(); });
}

const QelDispCompEnt* ZevaIfPrioritiesImp::heightLineProps(const QelDbDispProps* props, bool first) {
    // The roof's first height line is the host's own component.
    if (const auto* roof = ZevaDbDispPropsRoof::cast(props))
        return first ? static_cast<const QelDispCompEnt*>(roof->heightLineProps()) : roof->secondHeightLineProps();
    const QelDispCompEnt* comp = nullptr;
    (void)withHeightLines(props,
                          [&](auto* p) { comp = first ? p->firstHeightLineProps() : p->secondHeightLineProps(); });
    return comp;
}

QelDispCompEnt* ZevaIfPrioritiesImp::heightLineProps(QelDbDispProps* props, bool first) {
    if (auto* roof = ZevaDbDispPropsRoof::cast(props))
        return first ? static_cast<QelDispCompEnt*>(roof->heightLineProps()) : roof->secondHeightLineProps();
    QelDispCompEnt* comp = nullptr;
    (void)withHeightLines(props,
                          [&](auto* p) { comp = first ? p->firstHeightLineProps() : p->secondHeightLineProps(); });
    return comp;
}

const QelDispCompEnt* ZevaIfPrioritiesImp::aboveCutPlaneProps(const QelDbDispProps* props) {
    if (const auto* mass = ZevaDbDispPropsMassElemPlanX::cast(props))
        return static_cast<const ZevaDbDispPropsMassElemPlanX*>(mass)->aboveCutPlaneProps();
    const auto* slab = ZevaDbDispPropsRoofSlabPlan::cast(props);
    return slab != nullptr ? slab->aboveCutPlaneComponent() : nullptr;
}

// Roof slabs hand out the host slab plan's own cut sides (the same component in both forms).
QelDispCompEnt* ZevaIfPrioritiesImp::aboveCutPlaneProps(QelDbDispProps* props) {
    if (auto* mass = ZevaDbDispPropsMassElemPlanX::cast(props)) return mass->aboveCutPlaneProps();
    auto* slab = ZevaDbDispPropsRoofSlabPlan::cast(props);
    return slab != nullptr ? slab->aboveCutPlaneComponent() : nullptr;
}

const QelDispCompEnt* ZevaIfPrioritiesImp::cutPlaneProps(const QelDbDispProps* props) {
    const auto* mass = ZevaDbDispPropsMassElemPlanX::cast(props);
    return mass != nullptr ? static_cast<const ZevaDbDispPropsMassElemPlanX*>(mass)->cutPlaneProps() : nullptr;
}

QelDispCompEnt* ZevaIfPrioritiesImp::cutPlaneProps(QelDbDispProps* props) {
    auto* mass = ZevaDbDispPropsMassElemPlanX::cast(props);
    return mass != nullptr ? mass->cutPlaneProps() : nullptr;
}

const QelDispCompEnt* ZevaIfPrioritiesImp::belowCutPlaneProps(const QelDbDispProps* props) {
    if (const auto* mass = ZevaDbDispPropsMassElemPlanX::cast(props))
        return static_cast<const ZevaDbDispPropsMassElemPlanX*>(mass)->belowCutPlaneProps();
    const auto* slab = ZevaDbDispPropsRoofSlabPlan::cast(props);
    return slab != nullptr ? slab->belowCutPlaneComponent() : nullptr;
}

QelDispCompEnt* ZevaIfPrioritiesImp::belowCutPlaneProps(QelDbDispProps* props) {
    if (auto* mass = ZevaDbDispPropsMassElemPlanX::cast(props)) return mass->belowCutPlaneProps();
    auto* slab = ZevaDbDispPropsRoofSlabPlan::cast(props);
    return slab != nullptr ? slab->belowCutPlaneComponent() : nullptr;
}

// ---- German roof representation (the roof-representation service answers these) ----

bool ZevaIfPrioritiesImp::isGermanRepOn() { return JnDbRoofReprDataManager::instance().isGermanRepOn(); }
void ZevaIfPrioritiesImp::toggleGermanRep() { JnDbRoofReprDataManager::instance().toggleGermanRep(); }

Korv::ErrorStatus ZevaIfPrioritiesImp::setRepAccToGermanStd(const KvDbObjectIdArray& ids) {
    return JnDbRoofReprDataManager::instance().setRepAccToGermanStd(ids);
}

Korv::ErrorStatus ZevaIfPrioritiesImp::removeRepAccToGermanStd(const KvDbObjectIdArray& ids) {
    return JnDbRoofReprDataManager::instance().removeRepAccToGermanStd(ids);
}

Korv::ErrorStatus ZevaIfPrioritiesImp::writeRoofRepData(const KvDbObjectIdArray& ids, double cutHeight,
                                                        const QelDbDispProps* props) {
    if (props == nullptr || props->isA() != ZevaDbDispPropsGermanRoofPlan::desc()) return Korv::eBadInput;
    return JnDbRoofReprDataManager::instance().writeRoofRepData(
        ids, cutHeight, static_cast<const ZevaDbDispPropsGermanRoofPlan*>(props));
}

void ZevaIfPrioritiesImp::applyRoofRepToDormer(const KvDbObjectId& masterRoofId, double masterRoofElevation,
                                               const KvDbObjectId& dormerRoofId, const KvDbObjectIdArray& wallIds,
                                               const KvDbObjectIdArray& windowIds) {
    JnDbRoofReprDataManager& rep = JnDbRoofReprDataManager::instance();
    ZevaDbDispPropsGermanRoofPlan props;
    double masterCut = 0.0;
    bool fromSlab = false;
    {
        KvDbObjectPointer<QelDbGeo> master(masterRoofId, KvDb::kForRead);
        if (master.openStatus() != Korv::eOk) return;
        if (rep.readRoofRepData(master.object(), masterCut, fromSlab, &props) != Korv::eOk) return;
    }
    double base = masterRoofElevation;
    if (fromSlab) {
        double slabTop = 0.0;
        if (rep.getClosestSlabTopElevation(masterRoofId, slabTop)) base = slabTop;
    }
    double dormerCut = 0.0;
    {
        KvDbObjectPointer<QelDbGeo> dormerRoof(dormerRoofId, KvDb::kForRead);
        if (dormerRoof.openStatus() != Korv::eOk) return;
        // Both cuts at the same absolute height.
        dormerCut = base - dormerRoof->location().z + masterCut;
    }
    KvDbObjectIdArray objects;
    objects.append(wallIds);
    objects.append(windowIds);
    {
        KvDbObjectPointer<KvDbObject> dormerRoof(dormerRoofId, KvDb::kForWrite);
        if (dormerRoof.openStatus() == Korv::eOk) {
            QelVoDRecordFiller filler(L"GERMAN_ROOF_REP_DATA_EX", true, 1);
            (void)filler.writeBool(fromSlab);
            (void)filler.writeDataToObj(dormerRoof.object());
        }
    }
    if (!objects.isEmpty()) (void)rep.setRepAccToGermanStd(objects);
    KvDbObjectIdArray dormerOnly;
    dormerOnly.append(dormerRoofId);
    (void)rep.writeRoofRepData(dormerOnly, dormerCut, &props);
    objects.append(dormerRoofId);
    for (int i = 0; i < objects.length(); ++i) {
        KvDbObjectPointer<KvDbEntity> entity(objects[i], KvDb::kForWrite);
        if (entity.openStatus() == Korv::eOk) entity->recordGraphicsModified(true);
    }
}

void ZevaIfPrioritiesImp::copyDispPropsExtendedData(const KvDbObjectId& source, const KvDbObjectId& target) {
    static const wchar_t* const kKey = L"QEL_TrelvoEXTENSION_EXTENDED_DATA1";
    QzVoDRecordManager& records = QzVoDRecordManager::instance();
    resbuf* chain = nullptr;
    if (records.getXRecord(source, 0, chain, kKey) == Korv::eOk && chain != nullptr)
        (void)records.setXRecordAt(target, 0, chain, kKey);
    kvutRelRb(chain);
}

// Other modules edit the components through copies they own and delete (the roof module's
// representation dialog does): handing out the held component would have it deleted under the
// display properties.
bool ZevaIfPrioritiesImp::getDataAt(QelDbDispProps* props, int index, QelDispComp*& component) {
    const auto* german = ZevaDbDispPropsGermanRoofPlan::cast(props);
    QelDispComp* held = nullptr;
    if (german == nullptr || !german->getDataAt(index, held)) return false;
    component = held->clone();
    return true;
}

// The caller keeps its component: the properties take a copy of it.
bool ZevaIfPrioritiesImp::setDataAt(QelDbDispProps* props, int index, QelDispComp* component) {
    auto* german = ZevaDbDispPropsGermanRoofPlan::cast(props);
    QelDispComp* held = nullptr;
    if (german == nullptr || component == nullptr || !german->getDataAt(index, held)) return false;
    if (held == component) return true;
    std::unique_ptr<QelDispComp> copy(component->clone());
    if (!german->setDataAt(index, copy.get())) return false;
    (void)copy.release(); // the properties own it now
    return true;
}

std::wstring ZevaIfPrioritiesImp::getCompNameAt(const QelDbDispProps* props, int index) {
    const auto* german = ZevaDbDispPropsGermanRoofPlan::cast(props);
    return german != nullptr ? german->getCompNameAt(index) : std::wstring();
}

/// \file The priorities service: settings access, relation registration and body operations.
#include "ZevaPrioritiesDb/ZevaIfPrioritiesImp.h"

#include <cmath>

#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaPrioritiesDb/JnDbPriorityBodyMgr.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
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
template <class Read> bool withVars(KvDb::OpenMode mode, Read read) {
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(mode);
    if (vars == nullptr) return false;
    read(vars);
    vars->close();
    return true;
}
} // namespace

int ZevaIfPrioritiesImp::getVarsVersion() {
    int version = -1;
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { version = v->classVersion(); });
    return version;
}

void ZevaIfPrioritiesImp::getVarsVersionHistory(QzArray<QzVarsVersionData>& history) {
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { v->getVersionHistory(history); });
}

void ZevaIfPrioritiesImp::getStyleCatalogName(std::wstring& name) {
    (void)withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) { name = v->styleCatalogName(); });
}

bool ZevaIfPrioritiesImp::isStyleCatalogFromDrawing() {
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

bool ZevaIfPrioritiesImp::getRelationSettings(bool& ignoreAll, unsigned int masks[6]) {
    return withVars(KvDb::kForRead, [&](ZevaDbVarsPriorities* v) {
        ignoreAll = v->prioIgnoreAll();
        for (int i = 0; i < 6; ++i) masks[i] = static_cast<unsigned int>(v->mask(i));
    });
}

void ZevaIfPrioritiesImp::setRelationSettings(bool ignoreAll, const unsigned int masks[6]) {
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
    for (size_t i = 0; i < sizeof(kPairs) / sizeof(kPairs[0]); ++i) off[i] = vars->getRelation(kPairs[i][0], kPairs[i][1]);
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

bool ZevaIfPrioritiesImp::isPriorityRepInSet(KvDbObjectId displaySet, const KvRxClass* objectClass) {
    KvDbObjectPointer<QelDbDispRepSet> set(displaySet, KvDb::kForRead);
    if (set.openStatus() != Korv::eOk || objectClass == nullptr) return false;
    const KvDbObjectId rep = set->dispRepFor(objectClass);
    KvDbObjectPointer<KvDbObject> repObject(rep, KvDb::kForRead);
    if (repObject.openStatus() != Korv::eOk || repObject->isA() == nullptr) return false;
    return std::wstring(repObject->isA()->name()).rfind(L"ZevaDbDispRep", 0) == 0;
}

void ZevaIfPrioritiesImp::cutBodies(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies,
                                    const QzArray<KvRxClass*>& classes, const CString& text) {
    subtractCuttingBody(object, bodies, classes, text);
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

unsigned short ZevaIfPrioritiesImp::objPriority(const KvDbObjectId& id) { return ZevaDbRelManager::objPriority(id); }
unsigned short ZevaIfPrioritiesImp::objPriority(const KvDbObject* object) {
    return ZevaDbRelManager::objPriority(object);
}

Korv::ErrorStatus ZevaIfPrioritiesImp::setObjPriority(KvDbObject* object, unsigned short priority) {
    return ZevaDbRelManager::setObjPriority(object, priority);
}

void ZevaIfPrioritiesImp::markModified(const KvDbObjectId& id) {
    if (ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead)) {
        rel->markModified(id);
        rel->close();
    }
}

void ZevaIfPrioritiesImp::processMessages(int argument) {
    if (ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead)) {
        rel->processMessages(argument != 0);
        rel->close();
    }
    if (ZevaDbElevManager* elev = ZevaDbElevManager::get(nullptr, KvDb::kForRead)) {
        elev->processMessages();
        elev->close();
    }
}

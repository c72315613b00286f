/// \file The wall plan representation: walls in plan cut by the objects of higher priority, and
/// its default display properties.
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelStreamTests.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"

ZP_DEFINE_TRANSIENT(ZevaDispRepTDataWallPlan, L"QelDispRepTDataWallPlan")
ZevaDispRepTDataWallPlan::ZevaDispRepTDataWallPlan() = default;
ZevaDispRepTDataWallPlan::~ZevaDispRepTDataWallPlan() { heldObjects.clear(); }

namespace {
bool isWorldDrawStream(const QelStreamKorv* stream) {
    KvRxDictionary* classes = kvrxClassDictionary();
    auto* worldDraw = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(L"QelStreamKvGi")) : nullptr;
    return worldDraw != nullptr && stream->isA() == worldDraw;
}

// A picking pass of the host's world-draw stream draws the wall as it is.
bool isWorldDrawPicking(const QelStreamKorv* stream) {
    if (!isWorldDrawStream(stream)) return false;
    const auto* kvgi = static_cast<const QelStreamKvGi*>(stream);
    return kvgi->streamMode() == QelStreamKorv::kModeSelect && kvgi->regenKind() == 1;
}

// Whether `prefix` is exactly the first `n` handles of `path`.
bool wallPlanPathStartsWith(const QzArray<KvDbHandle>& path, const QzArray<KvDbHandle>& prefix, int n) {
    if (prefix.GetSize() != n || path.GetSize() < n) return false;
    for (int i = 0; i < n; ++i)
        if (path[i] != prefix[i]) return false;
    return true;
}

// The block references through which a cutter of an external reference is seen, outermost first.
std::vector<KvDbObjectId> referenceChain(const QelDbWall* wall, const KvDbObjectId& cutter) {
    std::vector<KvDbObjectId> chain;
    if (cutter.database() == wall->database()) return chain;
    const QzXRefObjMap* objects = ZevaDbApp::getObjFromXRefsMap();
    const auto found = objects != nullptr ? objects->find(cutter) : QzXRefObjMap::const_iterator();
    if (objects == nullptr || found == objects->end() || found->second.GetSize() == 0 || found->second[0] == nullptr)
        return chain;
    const xref& record = *found->second[0];
    if (!record.refId.isNull()) chain.push_back(record.refId);
    // Handles are unique within one drawing only: the insertion at place i of the path is the
    // entry with that handle that is itself seen through the path's first i insertions.
    const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
    for (int i = record.path.GetSize() - 1; i >= 0; --i)
        for (int k = 0; k < references.GetSize(); ++k)
            if (references[k].refHandle == record.path[i] &&
                wallPlanPathStartsWith(record.path, references[k].path, i)) {
                chain.insert(chain.begin(), references[k].refId);
                break;
            }
    return chain;
}

void resumeUpdates(ZevaDispRepTDataWallPlan* data) {
    if (data->suspendedUpdates != nullptr) data->suspendedUpdates->resume();
    data->suspendedUpdates = nullptr;
}

// Upgrades the wall to write; outside a command without the document lock the lock is taken for
// the upgrade only.
Korv::ErrorStatus wallPlanUpgrade(QelDbWall* wall) {
    Korv::ErrorStatus es = wall->upgradeOpen();
    if (es == Korv::eLockViolation) {
        const KvAxDocLock lock(wall->database());
        es = wall->upgradeOpen();
    }
    return es;
}

// Plotting and its preview draw walls that other readers hold; only there the wall is opened for
// write through a transaction of its own.
bool wallPlanPlotting() {
    const std::vector<std::wstring>& active = KvEdCommandStack::instance().activeCommands();
    if (active.empty()) return false;
    const std::wstring& name = active.back();
    return name == L"PLOT" || name == L"PREVIEW" || name == L"PAGESETUP";
}

// Opens the wall, which other readers hold, for write in a new transaction and makes it the wall
// being drawn; on failure the read pointer is back and no transaction is left open.
QelDbWall* wallPlanOpenInTransaction(QelDbWall* wall, ZevaDispRepTDataWallPlan* data) {
    KvDbDatabase* db = wall->database();
    KvDbTransactionManager* tm = db != nullptr ? db->transactionManager() : nullptr;
    KvDbTransaction* transaction = tm != nullptr ? tm->startTransaction() : nullptr;
    if (transaction == nullptr) return nullptr;
    const KvDbObjectId id = wall->objectId();
    // The host's read open goes first: the transaction's write open takes over the wall, so the
    // pointer must not be closed while the transaction holds it.
    wall->close();
    KvDbObject* opened = nullptr;
    if (transaction->getObject(opened, id, KvDb::kForWrite) == Korv::eOk && QelDbWall::cast(opened) != nullptr) {
        data->transaction = transaction;
        data->setEntity(QelDbWall::cast(opened));
        return QelDbWall::cast(opened);
    }
    (void)tm->endTransaction();
    QelDbWall* again = nullptr;
    if (kvdbOpenObject(again, id, KvDb::kForRead) == Korv::eOk) data->setEntity(again);
    return nullptr;
}

// Gives the write access preDraw took back: the objects anchored to the wall are held open while
// the wall goes back to read (so that the wall's change does not reach them), then closed (or
// cancelled, when held for write). A wall opened in a transaction ends it and is opened for read
// again as the wall being drawn.
QelDbWall* wallPlanReleaseWrite(QelDbWall* wall, ZevaDispRepTDataWallPlan* data) {
    data->heldObjects.clear();
    for (const KvDbObjectId& id : wall->anchoredOpenings()) {
        KvDbObject* anchored = nullptr;
        if (kvdbOpenObject(anchored, id, KvDb::kForRead) != Korv::eOk) continue;
        if (data->holdForWrite) (void)anchored->upgradeOpen();
        data->heldObjects.push_back(anchored);
    }
    wall->recordGraphicsModified(false);
    if (data->transaction != nullptr) {
        const KvDbObjectId id = wall->objectId();
        KvDbTransactionManager* tm = wall->database()->transactionManager();
        if (tm != nullptr && tm->topTransaction() == data->transaction) (void)tm->endTransaction();
        data->transaction = nullptr;
        QelDbWall* again = nullptr;
        if (kvdbOpenObject(again, id, KvDb::kForRead) == Korv::eOk) {
            data->setEntity(again);
            wall = again;
        }
    } else {
        wall->downgradeOpen();
    }
    for (KvDbObject* anchored : data->heldObjects) {
        if (data->holdForWrite && anchored->isWriteEnabled()) (void)anchored->cancel();
        else anchored->close();
    }
    data->heldObjects.clear();
    data->upgradedHere = false;
    return wall;
}
} // namespace

KvRxClass* ZevaDbDispRepWallPlan::displayPropsClass() const { return QelDbDispPropsWallPlan::desc(); }

// New properties show every component hatch, no hatch at cleanups and the outline over cuts;
// properties that only get their defaults back keep these two switches as they are.
QelDbDispProps* ZevaDbDispRepWallPlan::createNewDispProps() const {
    QelDbDispProps* props = QelDbDispRepWallPlan::createNewDispProps();
    if (auto* wall = QelDbDispPropsWallPlan::cast(props)) {
        for (int j = 0; j < QelDbDispPropsWallPlan::kMaxStyleComponents; ++j)
            if (QelDispCompHatch* hatch = wall->componentHatch(j)) (void)hatch->setIsVisible(true);
        (void)wall->setHatchAtCleanups(false);
        (void)wall->setOutlineOverCuts(true);
    }
    return props;
}

Korv::ErrorStatus ZevaDbDispRepWallPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (Korv::ErrorStatus es = QelDbDispRepWallPlan::setOverriddenDispPropsDefaults(props); es != Korv::eOk) return es;
    if (auto* wall = QelDbDispPropsWallPlan::cast(props)) (void)wall->setDrawsCutEdges(true);
    return Korv::eOk;
}

KvRxClass* ZevaDbDispRepWallPlan::transientDataType() const { return ZevaDispRepTDataWallPlan::desc(); }

void ZevaDbDispRepWallPlan::filterCutters(const QelDbWall* wall, KvDbObjectIdArray& ids) {
    if (ZevaIfPriorities* service = queryIfPriorities())
        for (int i = ids.length() - 1; i >= 0; --i)
            if (service->hasUmbrella(ids[i])) ids.removeAt(i);
    // Roofs, slabs, roof slabs and composite roofs are drawn over walls, never cut out of them.
    for (int i = ids.length() - 1; i >= 0; --i) {
        KvDbEntity* cutter = nullptr;
        if (kvdbOpenObject(cutter, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* cls = cutter->isA();
        const auto* mass = QelDbMassElem::cast(cutter);
        const bool drop = cls == QelDbRoof::desc() || cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc() ||
                          (mass != nullptr && QzDbDefinesManager::isComplexRoof(mass, false, false, true));
        cutter->close();
        if (drop) ids.removeAt(i);
    }
    if (wall == nullptr) return;
    for (int r = 0; r < wall->numCutReferences(); ++r) {
        const int at = ids.find(wall->cutReferenceAt(r)->object);
        if (at >= 0) ids.removeAt(at);
    }
}

Korv::ErrorStatus ZevaDbDispRepWallPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    auto* own = ZevaDispRepTDataWallPlan::cast(data);
    if (own != nullptr) {
        own->cutReferenceBase = 0;
        own->upgradedHere = false;
        own->holdForWrite = false;
        own->suspendedUpdates = nullptr;
        own->transaction = nullptr;
        own->heldObjects.clear();
    }
    if (Korv::ErrorStatus es = QelDbDispRepWallPlan::preDraw(stream, data); es != Korv::eOk) return es;
    auto* wall = own != nullptr ? const_cast<QelDbWall*>(QelDbWall::cast(own->entity())) : nullptr;
    if (wall == nullptr) return Korv::eOk;
    own->cutReferenceBase = wall->numCutReferences();
    if (stream == nullptr || stream->isSpecialPurpose() || qelarch::isCollectingStreamTest(stream) ||
        isWorldDrawPicking(stream))
        return Korv::eOk;

    KvDbObjectIdArray cutters;
    ZevaIfDormex* roofs = queryIfDormex();
    if (roofs == nullptr || !roofs->isDormerWall(wall)) {
        if (ZevaDbRelManager* relations = ZevaDbRelManager::get(zp::workingDrawing(), KvDb::kForRead)) {
            relations->getEntitiesThatCutMe(wall, cutters, nullptr);
            relations->close();
        }
        filterCutters(wall, cutters);
    }
    if (cutters.isEmpty()) return Korv::eOk;

    own->suspendedUpdates = QelObjRelGraph::graphOf(wall->database());
    if (own->suspendedUpdates != nullptr) own->suspendedUpdates->suspend();
    if (!wall->isWriteEnabled()) {
        // The wall stays writable until postDraw, so that postDraw can always take the
        // references away again; a wall that cannot be written is drawn uncut.
        Korv::ErrorStatus es = wallPlanUpgrade(wall);
        if (es == Korv::eCannotRead && wallPlanPlotting()) {
            if (QelDbWall* opened = wallPlanOpenInTransaction(wall, own)) {
                wall = opened;
                es = Korv::eOk;
            }
        }
        if (es != Korv::eOk) {
            resumeUpdates(own);
            return Korv::eOk;
        }
        own->upgradedHere = true;
        own->holdForWrite = isWorldDrawStream(stream);
    }
    for (const KvDbObjectId& cutter : cutters) {
        QelWallCutReference reference;
        reference.object = cutter;
        reference.referenceChain = referenceChain(wall, cutter);
        reference.database = cutter.database();
        reference.kind = 2;
        (void)wall->addCutReference(reference); // a refused reference is left out
    }
    if (wall->numCutReferences() <= own->cutReferenceBase) {
        if (own->upgradedHere) (void)wallPlanReleaseWrite(wall, own);
        resumeUpdates(own);
    }
    return Korv::eOk;
}

void ZevaDbDispRepWallPlan::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    auto* own = ZevaDispRepTDataWallPlan::cast(data);
    auto* wall = own != nullptr ? const_cast<QelDbWall*>(QelDbWall::cast(own->entity())) : nullptr;
    if (wall != nullptr && wall->numCutReferences() > own->cutReferenceBase) {
        if (!wall->isWriteEnabled() && wallPlanUpgrade(wall) == Korv::eOk) own->upgradedHere = true;
        if (wall->isWriteEnabled())
            for (int i = wall->numCutReferences() - 1; i >= own->cutReferenceBase; --i)
                (void)wall->removeCutReferenceAt(i);
    }
    if (wall != nullptr && own->upgradedHere) (void)wallPlanReleaseWrite(wall, own);
    if (own != nullptr) {
        own->upgradedHere = false;
        resumeUpdates(own);
    }
    QelDbDispRepWallPlan::postDraw(stream, data);
}

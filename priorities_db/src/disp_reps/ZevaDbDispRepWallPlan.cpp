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
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelStreamTests.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"

ZP_DEFINE_TRANSIENT(ZevaDispRepTDataWallPlan, L"QelDispRepTData")
ZevaDispRepTDataWallPlan::ZevaDispRepTDataWallPlan() = default;
ZevaDispRepTDataWallPlan::~ZevaDispRepTDataWallPlan() = default;

namespace {
// A picking pass of the host's world-draw stream draws the wall as it is.
bool isWorldDrawPicking(const QelStreamKorv* stream) {
    KvRxDictionary* classes = kvrxClassDictionary();
    auto* worldDraw = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(L"QelStreamKvGi")) : nullptr;
    if (worldDraw == nullptr || stream->isA() != worldDraw) return false;
    const auto* kvgi = static_cast<const QelStreamKvGi*>(stream);
    return kvgi->streamMode() == QelStreamKorv::kModeSelect && kvgi->regenKind() == 1;
}

// The block references through which a cutter of an external reference is seen, outermost first.
std::vector<KvDbObjectId> referenceChain(const QelDbWall* wall, const KvDbObjectId& cutter) {
    std::vector<KvDbObjectId> chain;
    if (cutter.database() == wall->database()) return chain;
    const QzXRefObjMap* objects = ZevaDbApp::getObjFromXRefsMap();
    const auto found = objects != nullptr ? objects->find(cutter) : QzXRefObjMap::const_iterator();
    if (objects == nullptr || found == objects->end() || found->second.GetSize() == 0 ||
        found->second[0] == nullptr)
        return chain;
    const xref& record = *found->second[0];
    if (!record.refId.isNull()) chain.push_back(record.refId);
    const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
    for (int i = record.path.GetSize() - 1; i >= 0; --i)
        for (int k = 0; k < references.GetSize(); ++k)
            if (references[k].refHandle == record.path[i]) {
                chain.insert(chain.begin(), references[k].refId);
                break;
            }
    return chain;
}

void resumeUpdates(ZevaDispRepTDataWallPlan* data) {
    if (data->suspendedUpdates != nullptr) data->suspendedUpdates->resume();
    data->suspendedUpdates = nullptr;
}
} // namespace

KvRxClass* ZevaDbDispRepWallPlan::displayPropsClass() const { return QelDbDispPropsWallPlan::desc(); }

QelDbDispProps* ZevaDbDispRepWallPlan::createNewDispProps() const {
    auto* props = new QelDbDispPropsWallPlan;
    (void)setOverriddenDispPropsDefaults(props);
    return props;
}

Korv::ErrorStatus ZevaDbDispRepWallPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (Korv::ErrorStatus es = QelDbDispRepWallPlan::setOverriddenDispPropsDefaults(props); es != Korv::eOk)
        return es;
    if (auto* wall = QelDbDispPropsWallPlan::cast(props)) {
        if (Korv::ErrorStatus es = wall->setHatchAtCleanups(false); es != Korv::eOk) return es;
        return wall->setOutlineOverCuts(true);
    }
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
        const bool drop = cls == QelDbRoof::desc() || cls == QelDbSlab::desc() ||
                          cls == QelDbRoofSlab::desc() ||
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
        own->suspendedUpdates = nullptr;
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
        // references away again; a wall others hold is drawn uncut.
        if (wall->upgradeOpen() != Korv::eOk) {
            resumeUpdates(own);
            return Korv::eOk;
        }
        own->upgradedHere = true;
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
        if (own->upgradedHere) (void)wall->downgradeOpen();
        own->upgradedHere = false;
        resumeUpdates(own);
    }
    return Korv::eOk;
}

void ZevaDbDispRepWallPlan::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    auto* own = ZevaDispRepTDataWallPlan::cast(data);
    auto* wall = own != nullptr ? const_cast<QelDbWall*>(QelDbWall::cast(own->entity())) : nullptr;
    if (wall != nullptr && wall->numCutReferences() > own->cutReferenceBase) {
        if (!wall->isWriteEnabled() && wall->upgradeOpen() == Korv::eOk) own->upgradedHere = true;
        if (wall->isWriteEnabled())
            for (int i = wall->numCutReferences() - 1; i >= own->cutReferenceBase; --i)
                (void)wall->removeCutReferenceAt(i);
    }
    if (wall != nullptr && own->upgradedHere) (void)wall->downgradeOpen();
    if (own != nullptr) {
        own->upgradedHere = false;
        resumeUpdates(own);
    }
    QelDbDispRepWallPlan::postDraw(stream, data);
}

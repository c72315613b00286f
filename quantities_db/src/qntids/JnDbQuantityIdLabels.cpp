/// \file Quantity labels of building objects: numbering an object and placing
/// its label, finding the label of an identity, and renumbering repeats.
#include <map>
#include <tuple>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelEcsData.h"
#include "qntids/QntIdSupport.h"

namespace {

/// The labels of the working drawing by identity, kept while the object cache
/// runs (one take-off): a run that labels n objects then looks each label up
/// once instead of walking every label per object.
struct LabelIndex {
    using Key = std::tuple<KvDbObjectId, KvDbHandle, std::vector<KvDbHandle>>;
    const KvDbDatabase* db = nullptr;
    bool built = false;
    std::map<Key, KvDbObjectId> labels;

    static Key keyOf(const KvDbObjectId& id, const KvDbHandle& handle, const QzArray<KvDbHandle>& path) {
        std::vector<KvDbHandle> p;
        for (INT_PTR i = 0; i < path.GetSize(); ++i) p.push_back(path[i]);
        return Key(id, handle, p);
    }
};

LabelIndex& labelIndex() {
    static LabelIndex index;
    return index;
}

// Every quantity label (not surface label) of the drawing, with the cache's rules.
KvArray<KvDbObjectId> quantityLabels() {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbQuantityId::desc(), true, true, true, true, false, ids);
    return ids;
}

bool labelMatches(const ZevaDbQuantityId* label, const QzDbObjectId& identity) {
    return label->isA() == ZevaDbQuantityId::desc() && label->entityId() == identity.getId() &&
           qntids::sameReference(label->xrefHandle(), label->refPath(), identity);
}

// The anchor's placement: at the object's location for openings and for mass
// elements of shape 14, else the middle of the object's curve.
int placementMode(const KvDbEntity* object) {
    if (object->isKindOf(QelDbOpeningBase::desc())) return 0;
    if (const auto* mass = QelDbMassElem::cast(object); mass != nullptr && object->isA() == QelDbMassElem::desc())
        return mass->shape() == 14 ? 0 : 2;
    return 2;
}

// The label's layer from the layer standard, made when the drawing lacks it;
// failures leave the label where the host puts it.
void putOnLayer(ZevaDbQuantityId* label) {
    QelRmCString key;
    const std::wstring name = QzDbLayerName(label->getLayerKey(key), false, true).layerName();
    if (name.empty()) return;
    KvDbObjectId layer;
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    if (layers.getLayerId(layer, name.c_str()) != Korv::eOk || layer.isNull())
        (void)layers.createStandardLayer(name.c_str(), label);
    (void)label->setLayer(name.c_str(), true);
}

} // namespace

Korv::ErrorStatus JnDbQuantityIdManagerImp::findQuantityIdLabel(const QzDbObjectId& identity, KvDbObjectId& label) {
    label = KvDbObjectId();
    LabelIndex& index = labelIndex();
    const KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    const bool indexed = QzDbCacheManager::instance().isActive();
    if (!indexed || index.db != working) index = LabelIndex();
    if (indexed && index.built) {
        auto it =
            index.labels.find(LabelIndex::keyOf(identity.getId(), identity.getXRefHandle(), identity.getRefPath()));
        if (it != index.labels.end() && !it->second.isErased()) label = it->second;
        return Korv::eOk;
    }
    const KvArray<KvDbObjectId> ids = quantityLabels();
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbQuantityId* candidate = nullptr;
        if (ZevaDbQuantityId::open(candidate, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (indexed && candidate->isA() == ZevaDbQuantityId::desc())
            index.labels.emplace(
                LabelIndex::keyOf(candidate->entityId(), candidate->xrefHandle(), candidate->refPath()), ids[i]);
        const bool match = label.isNull() && labelMatches(candidate, identity);
        candidate->close();
        if (match) {
            label = ids[i];
            if (!indexed) break;
        }
    }
    if (indexed) {
        index.db = working;
        index.built = true;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::createQuantityId(KvDbEntity* object, const QzDbObjectId& identity,
                                                             bool forceNewNumber) {
    if (object == nullptr) return Korv::eNothingThere;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working == nullptr) return Korv::eNoDrawing;
    unsigned number = 0;
    if (forceNewNumber || readQuantityIdXRecord(object, identity, number) != Korv::eOk) {
        if (Korv::ErrorStatus es = allocateQuantityId(working, number); es != Korv::eOk) return es;
        // The number goes into the object's extension dictionary: the object is
        // opened for write for the store when the caller holds it for read.
        const bool upgraded = !object->isWriteEnabled() && object->upgradeOpen() == Korv::eOk;
        Korv::ErrorStatus es = writeQuantityIdXRecord(object, identity, number);
        if (upgraded) (void)object->downgradeOpen();
        if (es != Korv::eOk) {
            (void)releaseQuantityId(working);
            return es;
        }
    }
    KvDbObjectId existing;
    (void)findQuantityIdLabel(identity, existing);
    if (!existing.isNull()) return Korv::eNullPointer; // 26: labelled already
    if (const auto* line = KvDbLine::cast(object); line != nullptr && line->startPoint().isEqualTo(line->endPoint()))
        return Korv::eOk; // nothing to stand beside

    auto* label = new ZevaDbQuantityId;
    label->setEntityId(identity.getId());
    label->setHandle(object->objectId().handle());
    label->setXRefHandle(identity.getXRefHandle());
    label->setRefPath(identity.getRefPath());
    label->setXRefId(ZevaDbApp::getXRefDefIdFor(identity));
    label->setDatabaseDefaults(working);
    putOnLayer(label);
    label->setLabelOffset(KvGeVector2d(0.0, labelScale()));
    // The label starts at the object's location, or in the middle of its curve,
    // and the anchor keeps it there.
    KvGePoint3d at;
    if (const auto* geo = QelDbGeo::cast(object)) at = geo->location();
    else if (const auto* ref = KvDbBlockReference::cast(object)) at = ref->position();
    const auto* curve = KvDbCurve::cast(object);
    KvGePoint3d s, e;
    if (curve != nullptr && placementMode(object) == 2 && curve->getStartPoint(s) == Korv::eOk &&
        curve->getEndPoint(e) == Korv::eOk)
        at = KvGePoint3d((s.x + e.x) * 0.5, (s.y + e.y) * 0.5, (s.z + e.z) * 0.5);
    (void)label->setLocation(at);

    QelDbAnchor* anchor = nullptr;
    if (curve != nullptr) {
        auto* onCurve = new ZevaDbAnchorQuantityIdToGeo;
        (void)onCurve->setComponent(0, 0.0);
        (void)onCurve->setComponent(1, 1.0);
        Korv::ErrorStatus es = onCurve->setCurveId(identity.getId());
        if (es != Korv::eOk) {
            delete onCurve;
            delete label;
            return es;
        }
        anchor = onCurve;
    } else {
        auto* onBlock = new ZevaDbAnchorQuantityIdToBlock;
        (void)onBlock->setReferenceId(identity.getId()); // a new anchor takes any id
        anchor = onBlock;
    }

    const KvAxDocLock lock(working);
    KvDbObjectId labelId;
    Korv::ErrorStatus es = qntids::appendEntity(working, KvDbObjectId(), label, labelId);
    if (es != Korv::eOk) {
        delete anchor;
        delete label;
        return es;
    }
    es = label->setAnchor(anchor);
    if (es != Korv::eOk) {
        delete anchor;
        (void)label->erase();
        label->close();
        return es;
    }
    anchor->close();
    // The label hears of changes of its object (its own drawing's objects only).
    if (object->database() == working) {
        const bool upgraded = !object->isWriteEnabled() && object->upgradeOpen() == Korv::eOk;
        if (object->isWriteEnabled()) object->addPersistentReactor(labelId);
        if (upgraded) (void)object->downgradeOpen();
    }
    label->close();
    (void)qel::updateAnchoredEcs(labelId);
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    if (cache.isActive()) {
        cache.addObjectIdToCache(labelId);
        LabelIndex& index = labelIndex();
        if (index.built && index.db == working)
            index.labels.emplace(LabelIndex::keyOf(identity.getId(), identity.getXRefHandle(), identity.getRefPath()),
                                 labelId);
    }
    ZevaDbQuantityId* opened = nullptr;
    if ((es = ZevaDbQuantityId::open(opened, labelId, KvDb::kForWrite)) != Korv::eOk) return es;
    es = opened->updateLabel();
    opened->close();
    return es == Korv::eDataMissing ? Korv::eOk : es;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::makeQuantityIdsUnique() {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, working);
    if (vars == nullptr) return Korv::eNothingThere;
    const unsigned limit = vars->quantityId();
    vars->close();
    static const wchar_t* const kNumbered[] = {L"QelDbWall",
                                               L"QelDbCurtainWallLayout",
                                               L"QelDbCurtainWallUnit",
                                               L"QelDbWindow",
                                               L"QelDbDoor",
                                               L"QelDbOpening",
                                               L"QelDbWindowAssembly",
                                               L"QelsDbMember",
                                               L"QelDbSlab",
                                               L"QelDbStair",
                                               L"QelDbRailing",
                                               L"QelDbRoof",
                                               L"QelDbRoofSlab",
                                               L"QelDbMassElem",
                                               L"QelDbMassGroup",
                                               L"QelDbMvBlockRef",
                                               L"KvDbBlockReference",
                                               L"KvDbPolyline",
                                               L"KvDbLine",
                                               L"KvDbSpline",
                                               L"KvDbArc",
                                               L"KvDbCircle",
                                               L"KvDbEllipse",
                                               L"ZevaDbDormer",
                                               L"ZevaDbRoofWindow"};
    QzArray<KvRxClass*> classes;
    for (const wchar_t* name : kNumbered)
        if (KvRxClass* cls = kvrxFindKvRxClass(name)) classes.Add(cls);
    classes.Add(ZevaDbAreaRoom::desc());
    classes.Add(ZevaDbVB::desc());
    QzArray<QzDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(classes, true, false, false, true, false, ids);
    JnRBTree seen;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        KvDbEntity* object = nullptr;
        if (kvdbOpenObject(object, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        unsigned number = 0;
        if (readQuantityIdXRecord(object, ids[i], number) == Korv::eOk) {
            // Numbers the counter has not handed out yet are renumbered as well.
            if (number >= limit || seen.insert(number) == 2) (void)createQuantityId(object, ids[i], true);
        }
        object->close();
    }
    return Korv::eOk;
}

/// \file The building-part take-off run: collection by the standard selection or a
/// stored calculation, the labelling pass and the dispatch to the calculators.
#include <memory>
#include <set>
#include <vector>

#include "core/ZevaQntSupportFiles.h"
#include "core/ZevaQntGraphBracket.h"
#include "adapters/MissingMeasures.h"
#include "takeoff/SelectionSupport.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelObjectNotes.h"

namespace {

using Classifications = JnDbQntCalculationManagerImp::Classifications;
using RangeWords = JnDbQntCalculationManagerImp::RangeWords;

constexpr unsigned int kAllWordBits = 0xFFFFFFFFu;

// Switches the body caches on for a run when the caller has not, and back off on
// every way out of it.
class CacheScope {
public:
    explicit CacheScope(JnDbQntCalculationManagerImp& manager) : mManager(manager) {}
    void activate() {
        if (mManager.areCachesActive()) return;
        (void)mManager.activateBodyCaches();
        mSwitched = true;
    }
    ~CacheScope() {
        if (mSwitched) (void)mManager.deactivateBodyCaches();
    }
    CacheScope(const CacheScope&) = delete;
    CacheScope& operator=(const CacheScope&) = delete;

private:
    JnDbQntCalculationManagerImp& mManager;
    bool mSwitched = false;
};

// Closes an open record on every way out.
template <class T>
struct Closer {
    T* object = nullptr;
    ~Closer() {
        if (object != nullptr) object->close();
    }
    void close() {
        if (object != nullptr) object->close();
        object = nullptr;
    }
};

// Stops the meter of a run on every way out.
struct StoppedMeter {
    QzProgressMeter* meter = nullptr;
    ~StoppedMeter() {
        if (meter != nullptr) meter->stop();
    }
};

// A related object seen through the same reference as its owner.
QzDbObjectId relatedId(const KvDbObjectId& id, const QzDbObjectId& owner) {
    return QzDbObjectId(id, owner.getXRefHandle(), owner.getRefPath());
}

Classifications classificationsOf(const QzArray<JnDbSelectionData::RefurbishClassification>& list) {
    Classifications out;
    for (INT_PTR k = 0; k < list.GetSize(); ++k) out.Add(static_cast<uint16_t>(list[k]));
    return out;
}

} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::collectEntitiesByStandardSelection(QzArray<QzQntEntityData>& records) {
    records.RemoveAll();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvAxDocLock lock(db);
    ZevaDbSelection selection;
    selection.setToStandard(db);
    CacheScope caches(*this);
    caches.activate();
    QzArray<QzDbObjectId> candidates;
    if (Korv::ErrorStatus es = JnDbSelectionManager::instance().getAllEntities(candidates); es != Korv::eOk) return es;
    const Classifications classifications = classificationsOf(selection.refurbishClassificationArray());
    RangeWords word1, word2;
    for (int k = 0; k < kTypeCount; ++k) {
        word1.Add(k == 0 ? kAllWordBits & ~kThicknessRuleBit : kAllWordBits);
        word2.Add(k == 0 ? kAllWordBits & ~kThicknessRuleBit : kAllWordBits);
    }
    JnDbPropSetsManager::instance().setPropSetsData(QzDbPropSetsRange());
    return runTakeOff(word1, word2, candidates, QzArray<ZevaQntEntity>(), false, classifications, records);
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::collectEntitiesOfCalculation(const KvDbObjectId& id,
                                                                             QzArray<QzQntEntityData>& records) {
    records.RemoveAll();
    if (id.isNull()) return Korv::eBadInput;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvAxDocLock lock(db);
    Closer<ZevaDbQntBpCalculation> calculation;
    if (Korv::ErrorStatus es = ZevaDbQntBpCalculation::open(calculation.object, id, KvDb::kForRead); es != Korv::eOk)
        return es;
    const KvDbObjectId rangeId = calculation.object->rangeId();
    const KvDbObjectId selectionId = calculation.object->selectionId();
    QzArray<QzDbObjectId> candidates;
    bool explicitParts = false;
    if (selectionId.isNull()) {
        const KvArray<KvDbObjectId>& parts = calculation.object->bpIdArray();
        const QzArray<KvDbHandle>& handles = calculation.object->bpXRefHandles();
        const QzArray<QzArray<KvDbHandle>>& paths = calculation.object->bpRefPathArray();
        for (int i = 0; i < parts.length(); ++i)
            candidates.Add(QzDbObjectId(parts[i], i < handles.GetSize() ? handles[i] : KvDbHandle(),
                                        i < paths.GetSize() ? paths[i] : QzArray<KvDbHandle>()));
        manual = calculation.object->selection();
        explicitParts = true;
    } else {
        manual = true;
    }

    CacheScope caches(*this);
    RangeWords word1, word2;
    {
        Closer<ZevaDbBuildPartsRange> range;
        if (Korv::ErrorStatus es = ZevaDbBuildPartsRange::open(range.object, rangeId, KvDb::kForRead); es != Korv::eOk)
            return es;
        const QzArray<unsigned int>& first = range.object->rangeArray();
        const QzArray<unsigned int>& second = range.object->secondRangeArray();
        for (int k = 0; k < kTypeCount; ++k) {
            word1.Add(k < first.GetSize() ? first[k] : 0u);
            word2.Add(k < second.GetSize() ? second[k] : 0u);
        }
        caches.activate();
        JnDbPropSetsManager::instance().setPropSetsData(range.object->psRange());
    }

    Classifications classifications;
    if (!selectionId.isNull()) {
        Closer<ZevaDbSelection> selection;
        if (Korv::ErrorStatus es = ZevaDbSelection::open(selection.object, selectionId, KvDb::kForRead);
            es != Korv::eOk)
            return es;
        refreshAllFlaggedLists(selection.object);
        if (!JnDbSelectionManager::instance().doSelectionByCriteria(candidates, selection.object))
            return Korv::eNotApplicable;
        classifications = classificationsOf(selection.object->refurbishClassificationArray());
    }
    const QzArray<ZevaQntEntity> stored = calculation.object->entityArray();
    calculation.close();
    return runTakeOff(word1, word2, candidates, stored, explicitParts, classifications, records);
}

void JnDbQntCalculationManagerImp::refreshAllFlaggedLists(ZevaDbSelection* selection) {
    // A selection of "all" stories, layers or classifications takes the drawing's
    // present ones; once the record cannot be opened for write, the rest are skipped.
    JnDbSelectionManager& selections = JnDbSelectionManager::instance();
    bool upgraded = false;
    auto writable = [&]() {
        if (selection->isWriteEnabled()) return true;
        upgraded = selection->upgradeOpen() == Korv::eOk;
        return upgraded;
    };
    bool ok = true;
    if (selection->storyAll() && (ok = writable())) {
        QzArray<CString> labels;
        selections.getAllDwgStories(labels);
        QzArray<QelRmCString> list;
        for (INT_PTR k = 0; k < labels.GetSize(); ++k) list.Add(QelRmCString(labels[k].GetString()));
        selection->setStoryArray(list);
    }
    if (ok && selection->layerAll() && (ok = writable())) {
        QzArray<CString> names;
        selections.getAllDwgLayers(names);
        QzArray<QelRmCString> list;
        for (INT_PTR k = 0; k < names.GetSize(); ++k) list.Add(QelRmCString(names[k].GetString()));
        selection->setLayerArray(list);
    }
    if (ok && selection->refurbishClassificationAll() && writable()) {
        QzArray<JnDbSelectionData::RefurbishClassification> list;
        selections.getAllRefurbishClassifications(list);
        selection->setRefurbishClassificationArray(list);
    }
    if (upgraded) (void)selection->downgradeOpen();
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::runTakeOff(const RangeWords& word1, const RangeWords& word2,
                                                           const QzArray<QzDbObjectId>& input,
                                                           const QzArray<ZevaQntEntity>& stored, bool explicitParts,
                                                           const Classifications& classifications,
                                                           QzArray<QzQntEntityData>& records) {
    records.RemoveAll();
    if (input.GetSize() == 0) return Korv::eOk;
    // A measure the modeler could not make is named when the run ends, not passed as a 0.
    const qzadapters::MissingMeasures::Run missing;
    StoppedMeter meter;
    meter.meter = currentProgressMeter();
    if (meter.meter != nullptr)
        meter.meter->start(CString(qnt::moduleText(2006).c_str()), 0, static_cast<int>(2 * input.GetSize()));
    if (Korv::ErrorStatus es = bindAdapters(); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readSettings(); es != Korv::eOk) return es;
    {
        // Numbering changes no geometry a room or a room group follows: the relation
        // graphs of the drawings it writes to are suspended meanwhile, so that a number
        // does not set off a search of the drawing for the listeners of its part.
        std::vector<std::unique_ptr<zq::GraphBracket>> brackets;
        std::set<KvDbDatabase*> drawings{kvdbHostApplicationServices()->workingDatabase()};
        for (INT_PTR i = 0; i < input.GetSize(); ++i) drawings.insert(input[i].getId().database());
        for (KvDbDatabase* db : drawings)
            if (db != nullptr) brackets.push_back(std::make_unique<zq::GraphBracket>(db));
        (void)ensureQuantityNumbers(input, classifications, explicitParts);
    }
    if (!manual && !contourWallId.isNull()) buildExteriorContour();

    // Openings anchored in walls are measured alone; the other anchored objects come
    // back after the walls.
    QzArray<QzDbObjectId> candidates(input);
    QzArray<QzDbObjectId> openings, otherAnchored;
    std::set<QzDbObjectId> remaining;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) remaining.insert(candidates[i]);
    for (INT_PTR i = 0; i < input.GetSize(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, input[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        const std::vector<KvDbObjectId> anchored = wall->openings();
        wall->close();
        for (const KvDbObjectId& object : anchored) {
            const QzDbObjectId anchoredId = relatedId(object, input[i]);
            if (remaining.erase(anchoredId) == 0) continue;
            QelDbOpening* opening = nullptr;
            if (kvdbOpenObject(opening, object, KvDb::kForRead) == Korv::eOk) {
                opening->close();
                openings.Add(anchoredId);
            } else {
                otherAnchored.Add(anchoredId);
            }
        }
    }
    for (INT_PTR i = candidates.GetSize() - 1; i >= 0; --i)
        if (remaining.count(candidates[i]) == 0) candidates.RemoveAt(i);

    // Every entity opened here is closed again on every way out.
    EntityList opened;
    struct CloseAll {
        JnDbQntCalculationManagerImp& manager;
        EntityList& list;
        ~CloseAll() { manager.closeEntities(list); }
    } closeAll{*this, opened};
    // The drawing's story labels serve every record of this run.
    runStoryLabels = std::make_shared<const zq::takeoff::StoryLabels>();
    struct ForgetStories {
        std::shared_ptr<const zq::takeoff::StoryLabels>& labels;
        ~ForgetStories() { labels.reset(); }
    } forgetStories{runStoryLabels};
    EntityList entities;
    (void)openEntities(candidates, entities);
    opened.Append(entities);
    {
        QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
        dispatchCalculators(entities, candidates, opened, openings, otherAnchored, word1, word2, explicitParts,
                            classifications, records);
        closeEntities(opened);
        (void)applyStoredEntityData(stored, records);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) (void)calculateEntityQuantities(records[i]);
        numberEntityDescriptions(records);
        clearModifiedMarks(records);
    }
    return Korv::eOk;
}

void JnDbQntCalculationManagerImp::dispatchCalculators(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                       EntityList& opened, QzArray<QzDbObjectId>& openings,
                                                       QzArray<QzDbObjectId>& otherAnchored, const RangeWords& word1,
                                                       const RangeWords& word2, bool explicitParts,
                                                       const Classifications& classifications,
                                                       QzArray<QzQntEntityData>& records) {
    auto w1 = [&word1](int type) -> uint64_t { return type < word1.GetSize() ? word1[type] : 0u; };
    auto w2 = [&word2](int type) -> uint64_t { return type < word2.GetSize() ? word2[type] : 0u; };
    (void)calculateWallQuantities(entities, ids, word1, word2, records, explicitParts, classifications);

    // Each opening of a wall alone.
    for (INT_PTR i = 0; i < openings.GetSize(); ++i) {
        QelDbOpening* opening = nullptr;
        if (kvdbOpenObject(opening, openings[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        EntityList one;
        one.Add(opening);
        QzArray<QzDbObjectId> oneId;
        oneId.Add(openings[i]);
        uint64_t a = w1(static_cast<int>(QzRangeBpType::kOpening)), b = w2(static_cast<int>(QzRangeBpType::kOpening));
        (void)calculateOpeningQuantities(one, oneId, a, b, records);
        opening->close();
    }

    EntityList more;
    (void)openEntities(otherAnchored, more);
    entities.Append(more);
    ids.Append(otherAnchored);
    opened.Append(more);

    uint64_t a = 0, b = 0;
    auto words = [&](QzRangeBpType type) {
        a = w1(static_cast<int>(type));
        b = w2(static_cast<int>(type));
    };
    words(QzRangeBpType::kColumnMember);
    (void)calculateColumnQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kOtherMember);
    (void)calculateBeamQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kSlab);
    (void)calculateSlabQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kRoofSlab);
    (void)calculateRoofSlabQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kRoof);
    (void)calculateRoofQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kCompositeRoof);
    (void)calculateCompositeRoofQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kRoof);
    (void)calculateDormerRoofQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kMassElement);
    (void)calculateMassElementQuantities(entities, ids, a, b, records, explicitParts, classifications);
    words(QzRangeBpType::kNewBreakThrough);
    (void)calculateBreakThroughQuantities(entities, ids, a, b, records, QzRangeBpType::kNewBreakThrough);
    words(QzRangeBpType::kClosedBreakThrough);
    (void)calculateBreakThroughQuantities(entities, ids, a, b, records, QzRangeBpType::kClosedBreakThrough);
    words(QzRangeBpType::kWindow);
    (void)calculateWindowQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kDoor);
    (void)calculateDoorQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kMvBlock);
    (void)calculateMvBlockQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kBlockReference);
    (void)calculateBlockQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::k2dElement);
    (void)calculate2dElementQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kCurtainWall);
    (void)calculateCurtainWallQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kWindowAssembly);
    uint64_t further1 = ~uint64_t(0), further2 = ~uint64_t(0);
    (void)calculateWindowAssemblyQuantities(entities, ids, a, b, further1, further2, records);
    words(QzRangeBpType::kCurtainWallUnit);
    (void)calculateCurtainWallUnitQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kMassGroup);
    (void)calculateMassGroupQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kRailing);
    (void)calculateRailingQuantities(entities, ids, a, b, records);
    words(QzRangeBpType::kStair);
    (void)calculateStairQuantities(entities, ids, a, b, records);
}

void JnDbQntCalculationManagerImp::buildExteriorContour() {
    exteriorContour = QelGeProfile();
    {
        QzGeContourEng engine(contourWallId.getId(), true, true, false, false, true, KvDbObjectId());
        if (engine.isValid() == QzGeContourEng::kContourOk)
            (void)engine.getExteriorContour(
                exteriorContour, ZevaGeSegment2d::desc()); // no closed contour: empty, so no wall end counts as open
    }
    JnDbAreaRoomManager::instance().eraseObjects(ZevaDbApp::getIdToTempIdMap());
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::ensureQuantityNumbers(const QzArray<QzDbObjectId>& candidates,
                                                                      Classifications classifications,
                                                                      bool explicitParts) {
    (void)JnDbQuantityIdManager::instance().makeQuantityIdsUnique();
    contourWallId.setNull();
    // The relations of walls, slabs, roof slabs and roofs met for the first time. The
    // relation queries are asked once per object while the caches are on.
    QzArray<QzDbObjectId> newWalls, newSlabs, newRoofSlabs, newRoofs;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, candidates[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* cls = object->isA();
        object->close();
        if (cls == QelDbWall::desc() && wallRelations.count(candidates[i]) == 0) newWalls.Add(candidates[i]);
        else if (cls == QelDbSlab::desc() && slabColumns.count(candidates[i]) == 0) newSlabs.Add(candidates[i]);
        else if (cls == QelDbRoofSlab::desc() && roofSlabMassElements.count(candidates[i]) == 0)
            newRoofSlabs.Add(candidates[i]);
        else if (cls == QelDbRoof::desc() && roofMassElements.count(candidates[i]) == 0) newRoofs.Add(candidates[i]);
    }
    // The mass elements of the roofs and roof slabs met for the first time are numbered with
    // them; one without mass elements keeps an empty entry, so that it is asked once.
    if (roofAdapter != nullptr) {
        if (newRoofSlabs.GetSize() > 0)
            (void)roofAdapter->getMassElemFor(newRoofSlabs,
                                              roofSlabMassElements); // none: each keeps the empty entry below
        if (newRoofs.GetSize() > 0)
            (void)roofAdapter->getMassElemFor(newRoofs, roofMassElements); // none: each keeps an empty entry
    }
    for (INT_PTR i = 0; i < newRoofSlabs.GetSize(); ++i) (void)roofSlabMassElements[newRoofSlabs[i]];
    for (INT_PTR i = 0; i < newRoofs.GetSize(); ++i) (void)roofMassElements[newRoofs[i]];
    if (wallAdapter != nullptr && newWalls.GetSize() > 0)
        (void)wallAdapter->getSlabsAndMassElemFor(newWalls, wallRelations); // none: the walls touch no slab
    // The columns through the slabs met for the first time; a slab none passes through
    // gets an empty entry, so that it is asked once.
    if (slabAdapter != nullptr && newSlabs.GetSize() > 0) (void)slabAdapter->getColumnsFor(newSlabs, slabColumns);
    for (INT_PTR i = 0; i < newSlabs.GetSize(); ++i) (void)slabColumns[newSlabs[i]];

    const bool filter = !explicitParts && refurbishService != nullptr;
    auto selected = [&](const QzDbObjectId& id) {
        return !filter ||
               isClassificationSelected(classifications,
                                        classificationOfState(refurbishService->getRefurbishState(id.getId(), 0)));
    };
    QzProgressMeter* meter = currentProgressMeter();
    // The numbers of the run come from the drawing's counter, stored once at the end.
    const JnDbQuantityNumberRun numbers(kvdbHostApplicationServices()->workingDatabase());
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        const QzDbObjectId& id = candidates[i];
        if (meter != nullptr) meter->step(1);
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id.getId(), KvDb::kForRead) != Korv::eOk) continue;
        if (labelledSet.insert(id).second) {
            (void)JnDbQuantityIdManager::instance().createQuantityId(entity, id, false);
            labelledIds.Add(id);
        }
        QzArray<QzDbObjectId> toNumber;
        auto relate = [&](const QzDbObjectId& related, bool byClassification) {
            if (labelledSet.count(related) != 0) return;
            if (byClassification && !selected(related)) return;
            labelledSet.insert(related);
            labelledIds.Add(related);
            toNumber.Add(related);
        };
        auto relateAll = [&](const RelationMap& map) {
            const auto it = map.find(id);
            if (it == map.end()) return;
            for (INT_PTR k = 0; k < it->second.GetSize(); ++k) relate(it->second[k], true);
        };
        const KvRxClass* cls = entity->isA();
        if (cls == QelDbSlab::desc()) {
            relateAll(slabColumns);
        } else if (cls == QelDbRoofSlab::desc() || cls == QelDbRoof::desc()) {
            if (cls == QelDbRoofSlab::desc() && roofService != nullptr) {
                // These queries apply the classification filter themselves.
                KvDbObjectIdArray found;
                (void)roofService->getRoofWindowsOfRoof(entity, found, false, false, true, explicitParts,
                                                        classifications); // none: nothing anchored
                (void)roofService->getDormersOfRoof(entity, found, false, false, true, explicitParts,
                                                    classifications); // none: nothing anchored
                for (int k = 0; k < found.length(); ++k) relate(relatedId(found[k], id), false);
            }
            relateAll(cls == QelDbRoofSlab::desc() ? roofSlabMassElements : roofMassElements);
        } else if (cls == QelDbWall::desc()) {
            contourWallId = id;
            // Every object anchored in the wall is numbered with it.
            const QelDbWall* wall = QelDbWall::cast(entity);
            for (const KvDbObjectId& anchored : wall->openings()) {
                QelDbGeo* geo = nullptr;
                if (kvdbOpenObject(geo, anchored, KvDb::kForRead) != Korv::eOk) continue;
                geo->close();
                relate(relatedId(anchored, id), true);
            }
            relateAll(wallRelations);
        }
        entity->close();
        for (INT_PTR k = 0; k < toNumber.GetSize(); ++k) {
            KvDbEntity* related = nullptr;
            if (kvdbOpenObject(related, toNumber[k].getId(), KvDb::kForRead) != Korv::eOk) continue;
            (void)JnDbQuantityIdManager::instance().createQuantityId(related, toNumber[k], false);
            related->close();
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::openEntities(QzArray<QzDbObjectId>& ids, EntityList& entities) {
    for (INT_PTR i = 0; i < ids.GetSize();) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i].getId(), KvDb::kForRead) != Korv::eOk) {
            ids.RemoveAt(i);
            continue;
        }
        entities.Add(entity);
        ++i;
    }
    return Korv::eOk;
}

void JnDbQntCalculationManagerImp::closeEntities(EntityList& entities) {
    for (INT_PTR i = 0; i < entities.GetSize(); ++i)
        if (entities[i] != nullptr) entities[i]->close();
    entities.RemoveAll();
}

void JnDbQntCalculationManagerImp::clearModifiedMarks(QzArray<QzQntEntityData>& records) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        QzArray<QzQntSubAreaData> subAreas = records[i].subAreaArray();
        for (INT_PTR k = 0; k < subAreas.GetSize(); ++k) subAreas[k].resetModifiedFlag();
        records[i].setSubAreaArray(subAreas);
        records[i].resetModifiedFlag();
    }
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::fillCommonFields(KvDbEntity* entity, const uint64_t& word1,
                                                                 const uint64_t&, QzQuantitiesData* record,
                                                                 const QzDbObjectId& id) {
    if (entity == nullptr || record == nullptr) return Korv::eBadInput;
    unsigned int number = 0;
    if (JnDbQuantityIdManager::instance().readQuantityIdXRecord(entity, id, number) != Korv::eOk) number = 0;
    record->mainIds.Add(number);
    if ((word1 & kNotesBit) != 0) {
        std::wstring notes;
        if (qelarch::getNotes(entity, notes) == Korv::eOk) record->notes = CString(notes.c_str());
    }
    record->story = storyTextOf(id);
    record->objectId = entity->objectId();
    if ((word1 & kPropertySetsBit) != 0) {
        QzArray<QzPropSetData> values;
        if (JnDbPropSetsManager::instance().getEntityPropValues(entity, values) == Korv::eOk)
            record->propertySets = values;
    }
    return Korv::eOk;
}

CString JnDbQntCalculationManagerImp::storyTextOf(const QzDbObjectId& id) const {
    std::wstring label;
    const bool known =
        runStoryLabels != nullptr ? runStoryLabels->labelOf(id, label) : zq::takeoff::StoryLabels().labelOf(id, label);
    if (!known) label = qnt::moduleText(5039);
    return CString(label.c_str());
}

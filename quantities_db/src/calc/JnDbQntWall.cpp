/// \file The wall calculator of the building-part take-off: one entity record per
/// host wall with the wall's own quantities (sub-area 0) and one sub-area per door,
/// window, opening, window assembly and mass element that reduces them, with the VOB
/// flags that tell the net calculation which of their values are deducted.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "AdapterAsk.h"
#include "ParallelLists.h"
#include "SubAreaMerge.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvge/KvGeCircArc3d.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "adapters/MissingMeasures.h"

namespace {

using zq::calc::kAllBits;
constexpr double kZeroMiddleArea = 1e-10;
constexpr double kNothingTol = 1e-6;

// Resource texts of the wall's records.
enum WallText : unsigned {
    kWallDescription = 8054,
    kWallSubArea = 2003,
    kWindowName = 8055,
    kDoorName = 8056,
    kOpeningName = 8057,
    kAssemblyName = 8143,
    kWallMassElementName = 8059,
    kSlabName = 8028,
};

// A value of 1e-6 within 1e-6 counts as nothing.
bool isNothing(double v) { return std::fabs(v - 1e-6) <= 1e-6; }

// What one wall's walk keeps: measuring side, refurbishment state and the components
// in state 2.
struct WallState {
    bool outerSide = true;
    bool startOpen = false, endOpen = false;
    bool clockwise = false;
    int refurbishState = -1;
    KvArray<int> stateTwoComponents;
    bool sideB = false; // the chosen side
};

using zq::calc::askAdapter;

// Removes, from the last entry to the first, every per-ply entry whose component
// classification (2 for a component in state 2, else 0) is not selected.
void filterComponents(QzArray<double>& list, const KvArray<int>& stateTwo,
                      const JnDbQntCalculationManagerImp::Classifications& selected) {
    for (INT_PTR k = list.GetSize() - 1; k >= 0; --k) {
        const int classification = stateTwo.contains(static_cast<int>(k)) ? 2 : 0;
        if (!JnDbQntCalculationManagerImp::isClassificationSelected(selected, classification)) list.RemoveAt(k);
    }
}

// The deducted areas per ply: in middle mode the larger side (a corner window the mean
// of both), in contour mode the chosen side.
void chooseAreas(const QzArray<double>& sideA, const QzArray<double>& sideB, bool manual, bool sideBChosen, bool mean,
                 QzArray<double>& areas) {
    areas.RemoveAll();
    if (!manual) {
        areas.Copy(sideBChosen ? sideB : sideA);
        return;
    }
    for (INT_PTR k = 0; k < sideA.GetSize(); ++k) {
        const double a = sideA[k];
        const double b = k < sideB.GetSize() ? sideB[k] : a;
        areas.Add(mean ? 0.5 * (a + b) : (a > b ? a : b));
    }
}

// VOB flags of a deduction in a wall: an area (volume) below the minimum is not
// deducted while its rule is on.
void setWallVobFlags(QzQntSubAreaData& sub, const QzArray<double>& areas, const QzArray<double>& volumes, bool areaRule,
                     double minArea, bool volumeRule, double minVolume) {
    if (sub.setVobAreaLength(static_cast<int>(areas.GetSize())))
        for (INT_PTR k = 0; k < areas.GetSize(); ++k)
            sub.setVobArea(!(areaRule && minArea > areas[k]), static_cast<int>(k));
    if (sub.setVobVolumeLength(static_cast<int>(volumes.GetSize())))
        for (INT_PTR k = 0; k < volumes.GetSize(); ++k)
            sub.setVobVolume(!(volumeRule && minVolume > volumes[k]), static_cast<int>(k));
}

// What one call of the wall calculator works with: the manager's adapters, service and
// thresholds, the measuring mode and the run's refurbishment choice.
struct WallRun {
    JnDbQntCalculationManagerImp& manager;
    ZevaIfWall* wallAdapter;
    ZevaIfFilling* fillingAdapter;
    ZevaIfAssembly* assemblyAdapter;
    ZevaIfFreeform* freeformAdapter;
    ZevaIfRefurbish* refurbish;
    bool manual;
    bool wallArea;
    double minWallArea;
    bool wallVolume;
    double minWallVolume;
    double minWallWidth;
    bool vob2006;
    const QelGeProfile& exteriorContour;
    bool explicitParts;
    const JnDbQntCalculationManagerImp::Classifications& classifications;

    void measure(QelDbWall* wall, QzQntWallData& record, WallState& state) const;
    void thicknessRule(uint64_t word1, QzQntWallData& record) const;
    // The component filter applies to a wall whose components carry their own states.
    bool filtersComponents(const WallState& state) const { return !explicitParts && state.refurbishState == 1; }
    void refurbishFields(const KvDbObject* object, QzQntSubAreaData& sub, bool withRefType) const {
        if (refurbish == nullptr) return;
        sub.setIsReused(refurbish->isReused(object));
        if (withRefType) sub.setRefType(static_cast<short>(refurbish->getObjectRefurbishState(object, 0)));
    }
    void addFilling(QelDbWall* wall, const QzDbObjectId& id, const WallState& state,
                    QzArray<QzQntSubAreaData>& subs) const;
    void addAssembly(const QzDbObjectId& id, const WallState& state, QzArray<QzQntSubAreaData>& subs) const;
    void addMassElement(QelDbWall* wall, const QzDbObjectId& wallId, const QzDbObjectId& id, const WallState& state,
                        QzArray<QzQntSubAreaData>& subs) const;
    // Appends a deduction unless an equal one is there already: that one then takes the
    // new quantity number (its numbers kept ascending).
    void merge(const QzQntSubAreaData& sub, QzArray<QzQntSubAreaData>& subs) const;
    // The record `ask` fills for a deduction (an escaping exception counts as 335), with its
    // common fields; null (the deduction is dropped) when it fails or is of another kind.
    template <class Record, class Ask>
    std::unique_ptr<QzQuantitiesData> deductionRecord(KvDbEntity* object, const QzDbObjectId& id, Ask ask,
                                                      Record*& record) const {
        QzQuantitiesData* raw = nullptr;
        const Korv::ErrorStatus es = askAdapter([&] { return ask(raw); }, raw);
        std::unique_ptr<QzQuantitiesData> owned(raw);
        record = es == Korv::eOk ? dynamic_cast<Record*>(raw) : nullptr;
        if (record != nullptr) (void)manager.fillCommonFields(object, kAllBits, kAllBits, record, id);
        return owned;
    }
    // A deduction's sub-area: subtracting, of kind 2, a copy of the record, VOB flags of its
    // areas and volumes, refurbishment fields; then merged into the list.
    void addDeduction(QzQntSubAreaData& sub, const QzQuantitiesData* record, const QzArray<double>& areas,
                      const QzArray<double>& volumes, const KvDbObject* object, bool withRefType,
                      QzArray<QzQntSubAreaData>& subs) const {
        sub.setSubtract(true);
        sub.setType(2);
        sub.setQuantities(record);
        setWallVobFlags(sub, areas, volumes, wallArea, minWallArea, wallVolume, minWallVolume);
        refurbishFields(object, sub, withRefType);
        merge(sub, subs);
    }
};

void WallRun::measure(QelDbWall* wall, QzQntWallData& record, WallState& state) const {
    if (manual) {
        qzadapters::MissingMeasures::take(wallAdapter->getMiddleArea(wall, record.area, false, false), wall,
                                          qzadapters::Measure::kArea);
        if (std::fabs(record.area) < kZeroMiddleArea) {
            // A wall without a middle surface reports its largest ply area.
            for (INT_PTR k = 0; k < record.plies.GetSize(); ++k)
                if (record.plies[k].area > record.area) record.area = record.plies[k].area;
        }
        qzadapters::MissingMeasures::take(wallAdapter->getMiddleLength(wall, record.length, false, false), wall,
                                          qzadapters::Measure::kLength);
        return;
    }
    (void)manager.findOuterWallSide(wall, exteriorContour, state.outerSide);
    (void)manager.findOpenWallEnds(wall, exteriorContour, state.startOpen, state.endOpen);
    wallAdapter->setObject(wall);
    qzadapters::MissingMeasures::take(wallAdapter->getArea(record.area, record.height, state.outerSide, false), wall,
                                      qzadapters::Measure::kArea);
    if (wall->baselineKind() == 2) {
        (void)QzDbUtils::isClockwise(wall, state.clockwise);
        state.sideB = state.outerSide != state.clockwise;
        double discarded = 0;
        qzadapters::MissingMeasures::take(state.sideB ? wallAdapter->getLength(wall, record.length, discarded)
                                                      : wallAdapter->getLength(wall, discarded, record.length),
                                          wall, qzadapters::Measure::kLength);
    } else {
        state.sideB = !state.outerSide;
    }
    for (INT_PTR k = 0; k < record.plies.GetSize(); ++k) {
        QzQntWallPlyData& ply = record.plies[k];
        ply.area = state.sideB ? ply.areaSideB : ply.areaSideA;
        ply.length = state.sideB ? ply.lengthSideB : ply.lengthSideA;
        ply.height = state.sideB ? ply.heightSideB : ply.heightSideA;
        if (state.startOpen) ply.area += ply.frontAreaStart, ply.length += ply.width;
        if (state.endOpen) ply.area += ply.frontAreaEnd, ply.length += ply.width;
    }
}

void WallRun::thicknessRule(uint64_t word1, QzQntWallData& record) const {
    if ((word1 & JnDbQntCalculationManagerImp::kThicknessRuleBit) == 0 || vob2006) return;
    // A part no thicker than the minimum width counts by area, a thicker one by volume.
    auto thin = [this](double width) { return minWallWidth > width || std::fabs(width - minWallWidth) <= kNothingTol; };
    if (thin(record.width)) record.volume = 0;
    else record.area = 0;
    for (INT_PTR k = 0; k < record.plies.GetSize(); ++k) {
        QzQntWallPlyData& ply = record.plies[k];
        if (thin(ply.width)) ply.volume = 0;
        else ply.area = 0;
    }
}

void WallRun::merge(const QzQntSubAreaData& sub, QzArray<QzQntSubAreaData>& subs) const {
    (void)qntcalc::mergeSubArea(manager, sub, subs);
}

void WallRun::addFilling(QelDbWall* wall, const QzDbObjectId& id, const WallState& state,
                         QzArray<QzQntSubAreaData>& subs) const {
    QelDbOpeningBase* filling = nullptr;
    if (kvdbOpenObject(filling, id.getId(), KvDb::kForRead) != Korv::eOk) return;
    // Fillings in cells of an assembly are anchored to the assembly, never listed as the
    // wall's openings, so every object here belongs to the wall.
    QzQntSubAreaData sub;
    KvRxClass* kind = filling->isA();
    auto* window = QelDbWindow::cast(filling);
    if (kind == QelDbDoor::desc()) sub.setName(qnt::moduleCString(kDoorName)), sub.setSubEntity(zeva::kSubAreaDoor);
    else if (kind == QelDbOpening::desc())
        sub.setName(qnt::moduleCString(kOpeningName)), sub.setSubEntity(zeva::kSubAreaOpening);
    else if (kind == QelDbWindow::desc())
        sub.setName(qnt::moduleCString(kWindowName)), sub.setSubEntity(zeva::kSubAreaWindow);
    fillingAdapter->setObject(filling);
    const bool isCorner = window != nullptr && kind == QelDbWindow::desc() && window->isCornerWindow();
    if (isCorner) {
        fillingAdapter->setOwnerId(wall->objectId());
        KvGePoint3d corner = window->cornerRecord().jointPoint;
        corner.transformBy(window->getEcs());
        fillingAdapter->setOwnerLocation(corner);
    }
    QzQntFilingData* record = nullptr;
    const auto owned = deductionRecord(
        filling, id,
        [&](QzQuantitiesData*& raw) { return fillingAdapter->getQuantities(kAllBits, kAllBits, raw, KvDbObjectId()); },
        record);
    fillingAdapter->setOwnerId(KvDbObjectId());
    if (record == nullptr) {
        filling->close();
        return;
    }
    if (filtersComponents(state)) {
        filterComponents(record->plyFaceAreasA, state.stateTwoComponents, classifications);
        filterComponents(record->plyFaceAreasB, state.stateTwoComponents, classifications);
        filterComponents(record->plyVolumes, state.stateTwoComponents, classifications);
    }
    chooseAreas(record->plyFaceAreasA, record->plyFaceAreasB, manual, state.sideB, isCorner && manual,
                record->plyAreas);
    addDeduction(sub, record, record->plyAreas, record->plyVolumes, filling, true, subs);
    filling->close();
}

void WallRun::addAssembly(const QzDbObjectId& id, const WallState& state, QzArray<QzQntSubAreaData>& subs) const {
    QelDbWindowAssembly* assembly = nullptr;
    if (kvdbOpenObject(assembly, id.getId(), KvDb::kForRead) != Korv::eOk) return;
    assemblyAdapter->setObject(assembly);
    QzQntWindowAssemblyData* record = nullptr;
    const auto owned = deductionRecord(
        assembly, id, [&](QzQuantitiesData*& raw) { return assemblyAdapter->getQuantities(kAllBits, kAllBits, raw); },
        record);
    if (record == nullptr) {
        assembly->close();
        return;
    }
    if (filtersComponents(state)) {
        filterComponents(record->intersectionAreasA, state.stateTwoComponents, classifications);
        filterComponents(record->intersectionAreasB, state.stateTwoComponents, classifications);
        filterComponents(record->volumes, state.stateTwoComponents, classifications);
    }
    chooseAreas(record->intersectionAreasA, record->intersectionAreasB, manual, state.sideB, false, record->areas);
    QzQntSubAreaData sub;
    sub.setName(qnt::moduleCString(kAssemblyName));
    sub.setSubEntity(zeva::kSubAreaWindowAssembly);
    addDeduction(sub, record, record->areas, record->volumes, assembly, false, subs);
    assembly->close();
}

void WallRun::addMassElement(QelDbWall* wall, const QzDbObjectId& wallId, const QzDbObjectId& id,
                             const WallState& state, QzArray<QzQntSubAreaData>& subs) const {
    QelDbMassElem* element = nullptr;
    if (kvdbOpenObject(element, id.getId(), KvDb::kForRead) != Korv::eOk) return;
    freeformAdapter->setObject(element);
    QzQnt3dSolidData* record = nullptr;
    const auto owned = deductionRecord(
        element, id,
        [&](QzQuantitiesData*& raw) {
            return freeformAdapter->getMassQuantities(wall, wallId, id, kAllBits, kAllBits, raw, false);
        },
        record);
    if (record == nullptr) {
        element->close();
        return;
    }
    if (filtersComponents(state)) {
        for (QzArray<double>* list : {&record->plyLengthsA, &record->plyLengths, &record->plyLengthsB,
                                      &record->plyHeightsA, &record->plyHeights, &record->plyHeightsB,
                                      &record->plyAreasA, &record->plyAreas, &record->plyAreasB, &record->plyVolumes})
            filterComponents(*list, state.stateTwoComponents, classifications);
    }
    if (!manual) {
        const QzArray<double>& lengths = state.sideB ? record->plyLengthsB : record->plyLengthsA;
        const QzArray<double>& heights = state.sideB ? record->plyHeightsB : record->plyHeightsA;
        const QzArray<double>& areas = state.sideB ? record->plyAreasB : record->plyAreasA;
        for (INT_PTR k = 0; k < record->plyAreas.GetSize(); ++k) {
            if (k < lengths.GetSize() && k < record->plyLengths.GetSize()) record->plyLengths[k] = lengths[k];
            if (k < heights.GetSize() && k < record->plyHeights.GetSize()) record->plyHeights[k] = heights[k];
            if (k < areas.GetSize()) record->plyAreas[k] = areas[k];
        }
        for (INT_PTR k = 0; k < record->plyVolumes.GetSize() && k < record->plyAreas.GetSize(); ++k)
            if (isNothing(record->plyAreas[k])) record->plyVolumes[k] = 0;
    }
    QzQntSubAreaData sub;
    sub.setName(qnt::moduleCString(kWallMassElementName));
    sub.setSubEntity(zeva::kSubAreaMassElement);
    addDeduction(sub, record, record->plyAreas, record->plyVolumes, element, true, subs);
    element->close();
}

} // namespace

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateWallQuantities(
    EntityList& entities, QzArray<QzDbObjectId>& ids, const RangeWords& word1, const RangeWords& word2,
    QzArray<QzQntEntityData>& records, bool explicitParts, const Classifications& classifications) {
    if (wallAdapter == nullptr) return Korv::eNotApplicable;
    if (!manual && exteriorContour.numRings() == 0) return Korv::eNotApplicable;
    KvRxClass* wallClass = QelDbWall::desc();
    if (wallClass == nullptr) return Korv::eNotApplicable;
    const uint64_t w1 = word1.GetSize() > 0 ? word1[0] : 0, w2 = word2.GetSize() > 0 ? word2[0] : 0;
    const WallRun run{*this,   wallAdapter,     fillingAdapter, assemblyAdapter, freeformAdapter, refurbishService,
                      manual,  wallArea,        minWallArea,    wallVolume,      minWallVolume,   minWallWidth,
                      vob2006, exteriorContour, explicitParts,  classifications};

    // Every wall taken leaves both lists; the others keep their order. The lists are
    // compacted as the walk goes (the same result as removing each wall where it stands,
    // without moving the rest of a long list once per wall).
    zq::calc::ParallelLists<EntityList, QzArray<QzDbObjectId>> lists(entities, ids);
    const INT_PTR count = lists.count();
    auto keep = [&](INT_PTR i) { lists.keep(i); };
    for (INT_PTR i = 0; i < count; ++i) {
        KvDbEntity* entity = entities[i];
        if (entity == nullptr || entity->isA() != wallClass) {
            keep(i);
            continue;
        }
        QelDbWall* wall = QelDbWall::cast(entity);
        const QzDbObjectId wallId = ids[i];
        if (QzProgressMeter* meter = currentProgressMeter()) meter->step(1);

        WallState state;
        if (!explicitParts && refurbishService != nullptr) {
            state.refurbishState = refurbishService->getObjectRefurbishState(wall, 0);
            KvDbObject* style = nullptr;
            if (kvdbOpenObject(style, wall->styleId(), KvDb::kForRead) == Korv::eOk) {
                KvArray<int> second;
                (void)refurbishService->getComponentStates(style, state.stateTwoComponents,
                                                           second); // a style without states leaves the lists empty
                style->close();
            }
        }

        QzQntEntityData entityRecord;
        entityRecord.setType(QzQntEntityType::kWall);
        entityRecord.setEntityId(wallId);
        entityRecord.setDescription(qnt::moduleCString(kWallDescription));

        QzQuantitiesData* raw = nullptr;
        wallAdapter->setBCalcFromOwner(!manual);
        wallAdapter->setObject(wall);
        const Korv::ErrorStatus es =
            askAdapter([&] { return wallAdapter->getQuantities(w1, w2, raw, explicitParts, classifications); }, raw);
        wallAdapter->setBCalcFromOwner(true);
        std::unique_ptr<QzQuantitiesData> owned(raw);
        auto* record = dynamic_cast<QzQntWallData*>(raw);
        if (es != Korv::eOk || record == nullptr) {
            keep(i); // the wall stays in both lists
            continue;
        }

        run.measure(wall, *record, state);
        run.thicknessRule(w1, *record);
        (void)fillCommonFields(wall, w1, w2, record, wallId);

        // Sub-area 0: the wall itself, flags per ply.
        QzArray<QzQntSubAreaData> subs;
        QzQntSubAreaData own;
        own.setName(qnt::moduleCString(kWallSubArea));
        own.setSubEntity(zeva::kSubAreaWall);
        own.setSubtract(false);
        own.setType(2);
        own.setQuantities(record);
        const int plies = static_cast<int>(record->plies.GetSize());
        if (own.setVobAreaLength(plies) && own.setVobVolumeLength(plies)) {
            for (int k = 0; k < plies; ++k) {
                own.setVobArea(!isNothing(record->plies[k].area), k);
                own.setVobVolume(!isNothing(record->plies[k].volume), k);
            }
        }
        subs.Add(own);

        // Objects anchored in the wall, seen through the wall's reference.
        QzArray<QzDbObjectId> anchored;
        for (const KvDbObjectId& id : wall->openings())
            anchored.Add(QzDbObjectId(id, wallId.getXRefHandle(), wallId.getRefPath()));
        if (!explicitParts) (void)filterIdsAndTypesByRefurbishState(classifications, anchored);
        if (fillingAdapter != nullptr)
            for (INT_PTR k = 0; k < anchored.GetSize(); ++k) run.addFilling(wall, anchored[k], state, subs);
        if (assemblyAdapter != nullptr)
            for (INT_PTR k = 0; k < anchored.GetSize(); ++k) run.addAssembly(anchored[k], state, subs);

        // Slabs and mass elements the wall adapter related to the wall.
        QzArray<QzDbObjectId> related;
        if (auto it = wallRelations.find(wallId); it != wallRelations.end()) related.Copy(it->second);
        if (!explicitParts && refurbishService != nullptr) {
            for (INT_PTR k = related.GetSize() - 1; k >= 0; --k) {
                const int s = refurbishService->getRefurbishState(related[k].getId(), 0);
                if (!isClassificationSelected(classifications, classificationOfState(s))) related.RemoveAt(k);
            }
        }
        if (slabAdapter != nullptr)
            for (INT_PTR k = 0; k < related.GetSize(); ++k)
                addSlabDeductions(wall, wallId, related[k], *record, state.refurbishState == 1 && !explicitParts,
                                  state.stateTwoComponents, state.sideB, classifications, subs);
        if (freeformAdapter != nullptr)
            for (INT_PTR k = 0; k < related.GetSize(); ++k) run.addMassElement(wall, wallId, related[k], state, subs);

        entityRecord.setSubAreaArray(subs);
        records.Add(entityRecord);
    }
    lists.finish();
    return Korv::eOk;
}

void JnDbQntCalculationManagerImp::addSlabDeductions(QelDbWall* wall, const QzDbObjectId& wallId,
                                                     const QzDbObjectId& slabId, const QzQntWallData& wallRecord,
                                                     bool filterPairs, const KvArray<int>& stateTwoComponents,
                                                     bool sideB, const Classifications& classifications,
                                                     QzArray<QzQntSubAreaData>& subs) {
    QelDbSlab* slab = nullptr;
    if (kvdbOpenObject(slab, slabId.getId(), KvDb::kForRead) != Korv::eOk) return;
    QzArray<unsigned short> states;
    for (INT_PTR k = 0; k < classifications.GetSize(); ++k) states.Add(classifications[k]);
    slabAdapter->setObject(slab);
    // One deduction per slab ply: the pairs of that ply with the wall's plies.
    int plies = 1;
    for (int w = 0; w < plies; ++w) {
        QzQuantitiesData* raw = nullptr;
        const Korv::ErrorStatus es = askAdapter(
            [&] {
                return slabAdapter->getSlabQuantities(wall, wallId, slabId, wallRecord.plies, kAllBits, kAllBits, raw,
                                                      states, w, false);
            },
            raw);
        std::unique_ptr<QzQuantitiesData> owned(raw);
        auto* record = dynamic_cast<QzQntSlabData*>(raw);
        if (w == 0 && record != nullptr) plies = static_cast<int>(record->plies.GetSize());
        if (es != Korv::eOk || record == nullptr) continue;
        (void)fillCommonFields(slab, kAllBits, kAllBits, record, slabId);
        QzArray<QzQntSlabPlyWallPlyData>& pairs = record->wallPlys.plies;
        if (filterPairs)
            for (INT_PTR k = pairs.GetSize() - 1; k >= 0; --k)
                if (!isClassificationSelected(classifications,
                                              stateTwoComponents.contains(static_cast<int>(k)) ? 2 : 0))
                    pairs.RemoveAt(k);
        if (!manual)
            for (INT_PTR k = 0; k < pairs.GetSize(); ++k) {
                pairs[k].area = sideB ? pairs[k].areaSideB : pairs[k].areaSideA;
                if (std::fabs(pairs[k].area) <= kNothingTol) pairs[k].volume = 0;
            }
        QzQntSubAreaData sub;
        sub.setName(qnt::moduleCString(kSlabName));
        sub.setSubEntity(zeva::kSubAreaSlab);
        sub.setSubtract(true);
        sub.setType(2);
        sub.setQuantities(record);
        const int count = static_cast<int>(pairs.GetSize());
        if (sub.setVobAreaLength(count) && sub.setVobVolumeLength(count))
            for (int k = 0; k < count; ++k) {
                // Values within 1e-6 of the minimum count as reaching it.
                sub.setVobArea(!(wallArea && pairs[k].area < minWallArea - kNothingTol), k);
                sub.setVobVolume(!(wallVolume && pairs[k].volume < minWallVolume - kNothingTol), k);
            }
        if (refurbishService != nullptr) sub.setIsReused(refurbishService->isReused(slab));
        mergeDeduction(sub, subs);
    }
    (void)slab->close();
}

void JnDbQntCalculationManagerImp::mergeDeduction(const QzQntSubAreaData& sub, QzArray<QzQntSubAreaData>& subs) const {
    (void)qntcalc::mergeSubArea(*this, sub, subs);
}

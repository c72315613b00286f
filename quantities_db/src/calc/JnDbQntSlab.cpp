/// \file The slab and roof-slab calculators of the building-part take-off: one entity record
/// per host slab (roof slab) with its own quantities (sub-area 0), one subtracted sub-area per
/// hole of its outline (named with a running number) and one per object that pierces it
/// (columns through slabs; mass elements, dormers and roof windows through roof slabs), with
/// the VOB flags the net calculation applies.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "adapters/MissingMeasures.h"
#include "core/ZevaQntSupportFiles.h"
#include "records/QzQntOwnedRecords.h"
#include "AdapterAsk.h"
#include "ParallelLists.h"
#include "RingMarkers.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"

namespace {

using zq::calc::kAllBits;

enum SlabText : unsigned {
    kSlabDescription = 8028,
    kRoofSlabDescription = 8141,
    kOwnSubArea = 2003,
    kColumnName = 8026,
    kSlabMassElementName = 8059,
    kHoleName = 8150,
    kRoofWindowName = 8300,
    kDormerName = 8301,
};

using OwnedRecords = QzQntOwnedRecords;

// Closes an object opened for one step on every path.
template <class T>
struct StepOpened {
    T* object = nullptr;
    explicit StepOpened(const KvDbObjectId& id) {
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) object = nullptr;
    }
    StepOpened(const StepOpened&) = delete;
    StepOpened& operator=(const StepOpened&) = delete;
    ~StepOpened() {
        if (object != nullptr) (void)object->close();
    }
};

// A fresh sub-area of kind 2 with the given name, sub-entity and subtraction.
QzQntSubAreaData subArea(const CString& name, int subEntity, bool subtract) {
    QzQntSubAreaData sub;
    sub.setName(name);
    sub.setSubEntity(subEntity);
    sub.setSubtract(subtract);
    sub.setType(2);
    return sub;
}

// The first VOB area and volume flags true, no others written.
void firstFlagsTrue(QzQntSubAreaData& sub) {
    sub.setVobArea(true, 0);
    sub.setVobVolume(true, 0);
}

} // namespace

// The part both calculators share: the walk over the entities of one host class, the
// refurbishment rules and the naming and merging of hole sub-areas.
class JnDbQntCalculationManagerImp::SlabRun {
public:
    SlabRun(JnDbQntCalculationManagerImp& manager, bool explicitParts, const Classifications& classifications)
        : m(manager), explicitParts(explicitParts), classifications(classifications) {}

    JnDbQntCalculationManagerImp& m;
    const bool explicitParts;
    const Classifications& classifications;

    bool selected(const QzDbObjectId& id) const {
        if (explicitParts || m.refurbishService == nullptr) return true;
        return isClassificationSelected(classifications,
                                        classificationOfState(m.refurbishService->getRefurbishState(id.getId(), 0)));
    }

    void refurbishFields(const KvDbObject* object, QzQntSubAreaData& sub) const {
        if (m.refurbishService == nullptr) return;
        sub.setIsReused(m.refurbishService->isReused(object));
        sub.setRefType(static_cast<short>(m.refurbishService->getObjectRefurbishState(object, 0)));
    }

    // The first equal sub-area with the same refurbishment type takes the new record's
    // first quantity number; else the sub-area is appended. True when it merged.
    bool merge(QzQntSubAreaData& sub, QzArray<QzQntSubAreaData>& subs) const {
        for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
            if (!(subs[k] == sub) || subs[k].refType() != sub.refType()) continue;
            QzQuantitiesData* found = subs[k].quantities();
            const QzQuantitiesData* added = sub.quantities();
            if (found != nullptr && added != nullptr && added->mainIds.GetSize() > 0) {
                found->mainIds.Add(added->mainIds[0]);
                m.sortQuantityIds(found);
            }
            return true;
        }
        subs.Add(sub);
        return false;
    }

    // Holes of the outline, ring 1 .. rings - 1, from the first rings - 1 records. `Record`
    // is the record class the holes must have; `flags` writes a hole's VOB flags.
    template <class Record, class Flags>
    void addHoles(KvDbEntity* element, const QzDbObjectId& elementId, const QzQuantitiesData& own,
                  const OwnedRecords& records, int rings, int subEntity, Flags flags,
                  QzArray<QzQntSubAreaData>& subs) const {
        std::vector<int> marked;
        if (rings > 1) collectMarkedRings(elementId, marked);
        const int state = m.refurbishService != nullptr ? m.refurbishService->getObjectRefurbishState(element, 0) : -1;
        int running = 1;
        for (int ring = 1; ring < rings; ++ring) {
            const int number = ringNumberOf(element, ring);
            CString name = qnt::moduleCString(kHoleName);
            name.AppendFormat(L"%d", running++);
            auto* hole = dynamic_cast<Record*>(records.at(ring - 1));
            if (hole == nullptr) continue; // the number stays used
            hole->mainIds.RemoveAll();
            if (own.mainIds.GetSize() > 0) hole->mainIds.Add(own.mainIds[0]);
            QzQntSubAreaData sub = subArea(name, subEntity, true);
            sub.setConnected(true);
            if (m.refurbishService != nullptr) {
                short refType = -1;
                if (state == 1) {
                    refType = std::find(marked.begin(), marked.end(), number) != marked.end() ? 2 : 1;
                    if (!explicitParts && !isClassificationSelected(classifications, refType == 1 ? 0 : 2)) continue;
                } else if (state == 0 || state == 2) {
                    refType = static_cast<short>(state);
                }
                sub.setRefType(refType);
                if (refType != -1) {
                    const int index = refType == 1 ? 0 : refType == 0 ? 1 : 2;
                    name = m.refurbishPrefixFirst[index] ? m.refurbishPrefix[index] + name
                                                         : name + m.refurbishSuffix[index];
                    sub.setName(name);
                }
            }
            flags(sub, *hole);
            // The hole record carries the ring number it stands for; a merged hole gives
            // its running number back.
            bool merged = false;
            for (INT_PTR k = 0; k < subs.GetSize() && !merged; ++k) {
                auto* other = dynamic_cast<Record*>(subs[k].quantities());
                hole->number = other != nullptr ? other->number : -1;
                sub.setQuantities(hole);
                if (!(subs[k] == sub) || subs[k].refType() != sub.refType()) continue;
                merged = true;
                --running;
                if (other != nullptr && hole->mainIds.GetSize() > 0) {
                    other->mainIds.Add(hole->mainIds[0]);
                    m.sortQuantityIds(other);
                }
            }
            if (merged) continue;
            hole->number = number;
            sub.setQuantities(hole);
            subs.Add(sub);
        }
    }

    // The numbers of the rings of the element that marker mass elements name. The markers
    // of the drawing are read once per run, not once per element.
    void collectMarkedRings(const QzDbObjectId& elementId, std::vector<int>& marked) const {
        if (m.refurbishService == nullptr) return;
        if (!markersRead) {
            markersRead = true;
            markers = qntcalc::ringMarkers(m.refurbishService);
        }
        if (const auto it = markers.find(elementId); it != markers.end())
            marked.insert(marked.end(), it->second.begin(), it->second.end());
    }
    mutable bool markersRead = false;
    mutable std::map<QzDbObjectId, std::vector<int>> markers;

    static int ringNumberOf(const KvDbEntity* element, int ring) {
        if (const QelDbSlab* slab = QelDbSlab::cast(element)) return slab->ringNumber(ring);
        if (const QelDbRoofSlab* roofSlab = QelDbRoofSlab::cast(element)) return roofSlab->ringNumber(ring);
        return -1;
    }
    static int ringCountOf(const KvDbEntity* element) {
        if (const QelDbSlab* slab = QelDbSlab::cast(element)) return slab->outline().numRings();
        if (const QelDbRoofSlab* roofSlab = QelDbRoofSlab::cast(element)) return roofSlab->outline().numRings();
        return 0;
    }

    // The walk: every entity of exactly `cls` is measured by `own` (which fills the record
    // and sub-area 0) and `pierced` (holes and piercing objects); the taken ones leave both
    // lists.
    template <class Own, class Pierced>
    void walk(KvRxClass* cls, QzQntEntityType type, unsigned description, EntityList& entities,
              QzArray<QzDbObjectId>& ids, QzArray<QzQntEntityData>& out, Own own, Pierced pierced) const {
        zq::calc::ParallelLists<EntityList, QzArray<QzDbObjectId>> lists(entities, ids);
        const INT_PTR count = lists.count();
        auto keep = [&](INT_PTR i) { lists.keep(i); };
        for (INT_PTR i = 0; i < count; ++i) {
            KvDbEntity* element = entities[i];
            if (element == nullptr || element->isA() != cls) {
                keep(i);
                continue;
            }
            if (QzProgressMeter* meter = m.currentProgressMeter()) meter->step(1);
            const QzDbObjectId id = ids[i];
            QzQntEntityData record;
            record.setType(type);
            record.setEntityId(id);
            record.setDescription(qnt::moduleCString(description));
            QzQuantitiesData* raw = nullptr;
            const Korv::ErrorStatus es = zq::calc::askAdapter([&] { return own(element, raw); }, raw);
            std::unique_ptr<QzQuantitiesData> owned(raw);
            if (es != Korv::eOk || raw == nullptr) {
                keep(i); // the element stays in both lists
                continue;
            }
            (void)m.fillCommonFields(element, kAllBits, kAllBits, raw, id);
            QzArray<QzQntSubAreaData> subs;
            pierced(element, id, *raw, subs);
            record.setSubAreaArray(subs);
            out.Add(record);
        }
        lists.finish();
    }
};

Korv::ErrorStatus
JnDbQntCalculationManagerImp::calculateSlabQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                      uint64_t& word2, QzArray<QzQntEntityData>& records,
                                                      bool explicitParts, const Classifications& classifications) {
    if (slabAdapter == nullptr) return Korv::eNotApplicable;
    KvRxClass* cls = QelDbSlab::desc();
    if (cls == nullptr) return Korv::eAccessDenied;
    const SlabRun run(*this, explicitParts, classifications);
    QzArray<unsigned short> states;
    for (INT_PTR k = 0; k < classifications.GetSize(); ++k) states.Add(classifications[k]);

    // The slab-ply rule (columns too) and the hole-ply rule, over the slab's own ply count.
    auto slabFlags = [this](QzQntSubAreaData& sub, const QzQntSlabData& record, int plies, double volumeSlack) {
        if (!sub.setVobAreaLength(plies) || !sub.setVobVolumeLength(plies)) return;
        for (int j = 0; j < plies; ++j) {
            const QzQntSlabPlyData* ply = j < record.plies.GetSize() ? &record.plies[j] : nullptr;
            const double surface = ply != nullptr ? ply->surface : 0.0, volume = ply != nullptr ? ply->volume : 0.0;
            sub.setVobArea(!(floorSlabArea && minFloorSlabArea > surface), j);
            sub.setVobVolume(!(floorSlabVolume && minFloorSlabVolume > volume + volumeSlack), j);
        }
    };

    run.walk(
        cls, QzQntEntityType::kSlab, kSlabDescription, entities, ids, records,
        [&](KvDbEntity* element, QzQuantitiesData*& raw) {
            slabAdapter->setObject(element);
            return slabAdapter->getQuantities(word1, word2, raw, explicitParts, states);
        },
        [&](KvDbEntity* element, const QzDbObjectId& slabId, QzQuantitiesData& raw, QzArray<QzQntSubAreaData>& subs) {
            auto* own = dynamic_cast<QzQntSlabData*>(&raw);
            const int plies = own != nullptr ? static_cast<int>(own->plies.GetSize()) : 0;
            QzQntSubAreaData first = subArea(qnt::moduleCString(kOwnSubArea), zeva::kSubAreaSlab, false);
            first.setQuantities(&raw);
            if (own != nullptr) slabFlags(first, *own, plies, 0.0);
            subs.Add(first);

            const int rings = SlabRun::ringCountOf(element);
            QzArray<QzDbObjectId> columns;
            if (auto it = slabColumns.find(slabId); it != slabColumns.end())
                for (INT_PTR k = 0; k < it->second.GetSize(); ++k)
                    if (run.selected(it->second[k])) columns.Add(it->second[k]);
            OwnedRecords holes;
            (void)slabAdapter->getHoleQuantities(holes.list, columns, slabId); // a slab without holes gives none
            run.addHoles<QzQntSlabData>(
                element, slabId, raw, holes, rings, zeva::kSubAreaSlab,
                [&](QzQntSubAreaData& sub, const QzQntSlabData& hole) { slabFlags(sub, hole, plies, 1e-10); }, subs);

            // Columns: the records after the holes, one per entry of the column list. An
            // adapter that answered more records than that has the extras ignored.
            const INT_PTR firstColumn = std::max(rings - 1, 0);
            for (INT_PTR j = firstColumn; j < holes.list.GetSize(); ++j) {
                const INT_PTR c = j - firstColumn;
                if (c >= columns.GetSize()) break;
                auto* record = dynamic_cast<QzQntSlabData*>(holes.at(j));
                if (record == nullptr) continue;
                StepOpened<QelsDbMember> column(columns[c].getId());
                if (column.object == nullptr) continue;
                (void)fillCommonFields(column.object, kAllBits, kAllBits, record, columns[c]);
                // A column cut through the slab is filed as a slab piece, told apart by not being connected.
                QzQntSubAreaData sub = subArea(qnt::moduleCString(kColumnName), zeva::kSubAreaSlab, true);
                sub.setConnected(false);
                sub.setQuantities(record);
                slabFlags(sub, *record, plies, 0.0);
                run.refurbishFields(column.object, sub);
                (void)run.merge(sub, subs);
            }
        });
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateRoofSlabQuantities(
    EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
    QzArray<QzQntEntityData>& records, bool explicitParts, const Classifications& classifications) {
    if (roofAdapter == nullptr) return Korv::eNotApplicable;
    KvRxClass* cls = QelDbRoofSlab::desc();
    if (cls == nullptr) return Korv::eAccessDenied;
    const SlabRun run(*this, explicitParts, classifications);
    QzArray<unsigned short> states;
    for (INT_PTR k = 0; k < classifications.GetSize(); ++k) states.Add(classifications[k]);
    KvRxClass* layoutGrid = kvrxFindKvRxClass(L"QelDbLayoutGrid2d");

    run.walk(
        cls, QzQntEntityType::kRoofSlab, kRoofSlabDescription, entities, ids, records,
        [&](KvDbEntity* element, QzQuantitiesData*& raw) {
            roofAdapter->setObject(element);
            return roofAdapter->getQuantities(word1, word2, raw, explicitParts, states);
        },
        [&](KvDbEntity* element, const QzDbObjectId& roofSlabId, QzQuantitiesData& raw,
            QzArray<QzQntSubAreaData>& subs) {
            auto* own = dynamic_cast<QzQntRoofSlabData*>(&raw);
            const int plies = own != nullptr ? static_cast<int>(own->plies.GetSize()) : 0;
            QzQntSubAreaData first = subArea(qnt::moduleCString(kOwnSubArea), zeva::kSubAreaRoofSlab, false);
            first.setConnected(true);
            first.setQuantities(&raw);
            if (first.setVobAreaLength(plies) && first.setVobVolumeLength(plies))
                for (int j = 0; j < plies; ++j) first.setVobArea(true, j), first.setVobVolume(true, j);
            subs.Add(first);

            const int rings = SlabRun::ringCountOf(element);
            QzArray<QzDbObjectId> piercing;
            if (auto it = roofSlabMassElements.find(roofSlabId); it != roofSlabMassElements.end())
                for (INT_PTR k = 0; k < it->second.GetSize(); ++k)
                    if (run.selected(it->second[k])) piercing.Add(it->second[k]);
            if (roofService != nullptr) {
                KvDbObjectIdArray dormers, windows;
                (void)roofService->getDormersOfRoof(element, dormers, false, false, true, explicitParts,
                                                    states); // none: nothing anchored
                (void)roofService->getRoofWindowsOfRoof(element, windows, false, false, true, explicitParts,
                                                        states); // none: nothing anchored
                for (const KvDbObjectIdArray* list : {&dormers, &windows})
                    for (int k = 0; k < list->length(); ++k)
                        piercing.Add(QzDbObjectId((*list)[k], roofSlabId.getXRefHandle(), roofSlabId.getRefPath()));
            }
            OwnedRecords holes;
            // A roof slab without holes gives none; a hole or an object cutting through that
            // could not be measured leaves the slab's area and volume without its deduction.
            const Korv::ErrorStatus holesStatus = roofAdapter->getHoleQuantities(holes.list, piercing, roofSlabId);
            qzadapters::MissingMeasures::take(holesStatus, element, qzadapters::Measure::kArea);
            qzadapters::MissingMeasures::take(holesStatus, element, qzadapters::Measure::kVolume);
            run.addHoles<QzQntRoofSlabData>(
                element, roofSlabId, raw, holes, rings, zeva::kSubAreaRoofSlab,
                [](QzQntSubAreaData& sub, const QzQntRoofSlabData&) { firstFlagsTrue(sub); }, subs);

            const INT_PTR firstPiercing = std::max(rings - 1, 0);
            for (INT_PTR j = firstPiercing; j < holes.list.GetSize(); ++j) {
                const INT_PTR p = j - firstPiercing;
                if (p >= piercing.GetSize()) break;
                auto* record = dynamic_cast<QzQntRoofSlabData*>(holes.at(j));
                if (record == nullptr) continue;
                StepOpened<KvDbEntity> object(piercing[p].getId());
                if (object.object == nullptr) continue;
                (void)fillCommonFields(object.object, kAllBits, kAllBits, record, piercing[p]);
                const bool mass = QelDbMassElem::cast(object.object) != nullptr;
                const bool dormer = !mass && layoutGrid != nullptr && object.object->isKindOf(layoutGrid);
                QzQntSubAreaData sub = subArea(qnt::moduleCString(mass     ? kSlabMassElementName
                                                                  : dormer ? kDormerName
                                                                           : kRoofWindowName),
                                               15, true);
                sub.setConnected(!mass);
                sub.setQuantities(record);
                firstFlagsTrue(sub);
                run.refurbishFields(object.object, sub);
                (void)run.merge(sub, subs);
            }
        });
    return Korv::eOk;
}

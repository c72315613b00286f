/// \file The roof calculator of the building-part take-off: one record per host roof with
/// the roof's own quantities and one deduction per mass element (chimney, cut-out) that
/// pierces it.
#include <algorithm>
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "AdapterAsk.h"
#include "ParallelLists.h"
#include "SubAreaMerge.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"

namespace {

using zq::calc::kAllBits;

// Resource texts of the roof's records.
enum RoofText : unsigned {
    kRoofDescription = 8058,
    kRoofSubArea = 2003,
    kRoofMassElementName = 8059,
};
constexpr QzQntEntityType kRoofType = QzQntEntityType::kRoof;
constexpr int kRoofSubEntity = zeva::kSubAreaRoof;

// A fresh sub-area of the roof's entity record.
QzQntSubAreaData roofSubArea(unsigned name, bool subtract) {
    QzQntSubAreaData sub;
    sub.setName(qnt::moduleCString(name));
    sub.setSubEntity(kRoofSubEntity);
    sub.setSubtract(subtract);
    sub.setType(2);
    return sub;
}

} // namespace

Korv::ErrorStatus
JnDbQntCalculationManagerImp::calculateRoofQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                      uint64_t& word2, QzArray<QzQntEntityData>& records,
                                                      bool explicitParts, const Classifications& classifications) {
    if (roofAdapter == nullptr) return Korv::eNotApplicable;
    const QzArray<unsigned short> states(classifications);
    KvRxClass* roofClass = QelDbRoof::desc();

    // Every roof taken leaves both lists; the others keep their order.
    zq::calc::ParallelLists<EntityList, QzArray<QzDbObjectId>> lists(entities, ids);
    const auto keep = [&lists](INT_PTR i) { lists.keep(i); };
    for (INT_PTR i = 0; i < lists.count(); ++i) {
        KvDbEntity* entity = entities[i];
        if (entity == nullptr || roofClass == nullptr || entity->isA() != roofClass) {
            keep(i);
            continue;
        }
        const QzDbObjectId roofId = ids[i];
        if (QzProgressMeter* meter = currentProgressMeter()) meter->step(1);

        QzQntEntityData entityRecord;
        entityRecord.setDescription(qnt::moduleCString(kRoofDescription));
        entityRecord.setType(kRoofType);
        entityRecord.setEntityId(roofId);

        QzQuantitiesData* raw = nullptr;
        roofAdapter->setObject(entity);
        Korv::ErrorStatus es = zq::calc::askAdapter(
            [&] { return roofAdapter->getQuantities(word1, word2, raw, explicitParts, states); }, raw);
        std::unique_ptr<QzQuantitiesData> record(raw);
        if (es != Korv::eOk || record == nullptr) {
            keep(i); // the roof stays in both lists
            continue;
        }
        (void)fillCommonFields(entity, word1, word2, record.get(), roofId); // always eOk for an entity and a record

        QzArray<QzQntSubAreaData> subs;
        QzQntSubAreaData own = roofSubArea(kRoofSubArea, false);
        own.setQuantities(record.get());
        subs.Add(own);

        // The mass elements through the roof, with the classifications asked for.
        QzArray<QzDbObjectId> elements;
        if (const auto it = roofMassElements.find(roofId); it != roofMassElements.end()) elements.Copy(it->second);
        if (!explicitParts && refurbishService != nullptr) {
            for (INT_PTR k = elements.GetSize() - 1; k >= 0; --k) {
                const int s = refurbishService->getRefurbishState(elements[k].getId(), 0);
                if (!isClassificationSelected(classifications, classificationOfState(s))) elements.RemoveAt(k);
            }
        }
        for (INT_PTR k = 0; k < elements.GetSize(); ++k) {
            const QzDbObjectId& elementId = elements[k];
            double interior = 0.0, exterior = 0.0, volume = 0.0;
            try {
                es = roofAdapter->getMassQnt(entity, roofId, elementId, interior, exterior, volume);
            } catch (...) {
                es = Korv::eDataMissing;
            }
            if (es != Korv::eOk) continue;
            KvDbObjectPointer<QelDbMassElem> element(elementId.getId(), KvDb::kForRead);
            if (element.openStatus() != Korv::eOk) continue;
            QzQntRoofData cut;
            uint64_t allOfWord1 = kAllBits;
            if (fillCommonFields(element.object(), allOfWord1, word2, &cut, elementId) != Korv::eOk) continue;
            cut.interiorSurface = interior;
            cut.exteriorSurface = exterior;
            cut.volume = volume;
            QzQntSubAreaData sub = roofSubArea(kRoofMassElementName, true);
            sub.setQuantities(&cut);
            if (sub.setVobAreaLength(1) && sub.setVobVolumeLength(1)) {
                sub.setVobArea(true, 0);
                sub.setVobVolume(true, 0);
            }
            if (refurbishService != nullptr) {
                sub.setIsReused(refurbishService->isReused(element.object()));
                sub.setRefType(static_cast<short>(refurbishService->getObjectRefurbishState(element.object(), 0)));
            }
            element.close();
            (void)qntcalc::mergeSubArea(*this, sub, subs);
        }

        entityRecord.setSubAreaArray(subs);
        records.Add(entityRecord);
    }
    lists.finish();
    return Korv::eOk;
}

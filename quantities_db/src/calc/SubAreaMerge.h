#pragma once
// What the building-part calculators share when they add a deduction to an entity's
// sub-areas: an equal sub-area already in the list absorbs it.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntData.h"

namespace qntcalc {

// Appends `sub` unless an equal sub-area is in the list already: the first equal one then
// takes the new record's first quantity number, its numbers kept ascending. True when
// `sub` was appended.
inline bool mergeSubArea(const JnDbQntCalculationManagerImp& manager, const QzQntSubAreaData& sub,
                         QzArray<QzQntSubAreaData>& subs) {
    for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
        if (!(subs[k] == sub)) continue;
        QzQuantitiesData* found = subs[k].quantities();
        const QzQuantitiesData* added = sub.quantities();
        if (found != nullptr && added != nullptr && added->mainIds.GetSize() > 0) {
            found->mainIds.Add(added->mainIds[0]);
            manager.sortQuantityIds(found);
        }
        return false;
    }
    subs.Add(sub);
    return true;
}

} // namespace qntcalc

/// \file The calculation service's refurbishment filters of object lists: by
/// the state the refurbishment service gives an object. Without that service
/// nothing is removed; ids that do not open stay.
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {
const KvDbObjectId& hostIdOf(const KvDbObjectId& id) { return id; }
const KvDbObjectId& hostIdOf(const QzDbObjectId& id) { return id.getId(); }
void removeIdAt(KvDbObjectIdArray& ids, int i) { ids.removeAt(i); }
void removeIdAt(QzArray<QzDbObjectId>& ids, int i) { ids.RemoveAt(i); }
int lengthOf(const KvDbObjectIdArray& ids) { return ids.length(); }
int lengthOf(const QzArray<QzDbObjectId>& ids) { return static_cast<int>(ids.GetSize()); }

// Removes, from the last id to the first, those whose state `drop` selects.
template <class Ids, class Drop>
Korv::ErrorStatus filterByState(Ids& ids, const Drop& drop) {
    ZevaIfRefurbish* service = queryIfRefurbish();
    if (service == nullptr) return Korv::eOk;
    for (int i = lengthOf(ids) - 1; i >= 0; --i) {
        const int state = service->getRefurbishState(hostIdOf(ids[i]), 0);
        if (state >= 0 && drop(state)) removeIdAt(ids, i);
    }
    return Korv::eOk;
}

// Ignoring demolished objects drops state 0; otherwise state 2 goes.
template <class Ids>
Korv::ErrorStatus filterByDemolition(bool ignoreDemolished, Ids& ids) {
    return filterByState(ids, [ignoreDemolished](int state) { return state == (ignoreDemolished ? 0 : 2); });
}

// The contour switches or the room-material switches of the settings decide.
template <class Ids>
Korv::ErrorStatus filterBySettings(bool forContour, Ids& ids) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return Korv::eOk;
    const bool consider = forContour ? vars->considerRFBToContour() : vars->considerRFBToRMM();
    const bool ignore = forContour ? vars->ignoreDemolishedToContour() : vars->ignoreDemolishedToRMM();
    vars->close();
    return consider ? filterByDemolition(ignore, ids) : Korv::eOk;
}

template <class Ids, class Classes>
Korv::ErrorStatus filterByClassification(const Classes& selected, Ids& ids) {
    return filterByState(ids, [&selected](int state) {
        const int classification = JnDbQntCalculationManagerImp::classificationOfState(state);
        for (INT_PTR k = 0; k < selected.GetSize(); ++k)
            if (selected[k] == classification) return false;
        return true;
    });
}
} // namespace

uint16_t JnDbQntCalculationManagerImp::classificationOfState(int state) {
    return state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : 3;
}

bool JnDbQntCalculationManagerImp::isClassificationSelected(const Classifications& selected, int classification) {
    for (INT_PTR k = 0; k < selected.GetSize(); ++k)
        if (selected[k] == classification) return true;
    return false;
}

Korv::ErrorStatus JnDbQntCalculationStandIn::filterHostIdsByRefurbishState(bool ignoreDemolished,
                                                                           KvDbObjectIdArray& ids) {
    return filterByDemolition(ignoreDemolished, ids);
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::filterIdsByRefurbishState(bool ignoreDemolished,
                                                                          QzArray<QzDbObjectId>& ids) {
    return filterByDemolition(ignoreDemolished, ids);
}

Korv::ErrorStatus JnDbQntCalculationStandIn::filterHostIdsByRefurbishSettings(bool forContour, KvDbObjectIdArray& ids) {
    return filterBySettings(forContour, ids);
}

Korv::ErrorStatus JnDbQntCalculationStandIn::filterIdsByRefurbishSettings(int mode, QzArray<QzDbObjectId>& ids) {
    return filterBySettings(mode != 0, ids);
}

Korv::ErrorStatus JnDbQntCalculationStandIn::filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                                   KvDbObjectIdArray& ids) {
    return filterByClassification(states, ids);
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::filterIdsAndTypesByRefurbishState(const Classifications& selected,
                                                                                  QzArray<QzDbObjectId>& ids) {
    return filterByClassification(selected, ids);
}

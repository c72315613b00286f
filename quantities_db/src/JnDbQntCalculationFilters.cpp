/// \file The calculation service's refurbishment filters of object lists: by
/// the state the refurbishment service gives an object. Without that service
/// nothing is removed.
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {
// Removes, from the last id to the first, those whose state `drop` selects
// (ids that do not open stay).
template <class Drop>
Korv::ErrorStatus filterByState(KvDbObjectIdArray& ids, const Drop& drop) {
    ZevaIfRefurbish* service = queryIfRefurbish();
    if (service == nullptr) return Korv::eOk;
    for (int i = ids.length() - 1; i >= 0; --i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const int state = service->getRefurbishState(obj);
        obj->close();
        if (drop(state)) ids.removeAt(i);
    }
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus JnDbQntCalculationManager::filterHostIdsByRefurbishState(bool ignoreDemolished,
                                                                          KvDbObjectIdArray& ids) {
    // Ignoring demolished objects drops state 0; otherwise state 2 goes.
    return filterByState(ids, [ignoreDemolished](int state) { return state == (ignoreDemolished ? 0 : 2); });
}

Korv::ErrorStatus JnDbQntCalculationManager::filterHostIdsByRefurbishSettings(bool forContour, KvDbObjectIdArray& ids) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return Korv::eOk;
    const bool consider = forContour ? vars->considerRFBToContour() : vars->considerRFBToRMM();
    const bool ignore = forContour ? vars->ignoreDemolishedToContour() : vars->ignoreDemolishedToRMM();
    vars->close();
    return consider ? filterHostIdsByRefurbishState(ignore, ids) : Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManager::filterIdsByRefurbishSettings(int mode, QzArray<QzDbObjectId>& ids) {
    KvDbObjectIdArray plain;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) plain.append(ids[i].getId());
    const Korv::ErrorStatus es = filterHostIdsByRefurbishSettings(mode != 0, plain);
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i)
        if (!plain.contains(ids[i].getId())) ids.RemoveAt(i);
    return es;
}

Korv::ErrorStatus JnDbQntCalculationManager::filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                                  KvDbObjectIdArray& ids) {
    return filterByState(ids, [&states](int state) {
        const short classification = state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : 3;
        for (INT_PTR k = 0; k < states.GetSize(); ++k)
            if (states[k] == classification) return false;
        return true;
    });
}

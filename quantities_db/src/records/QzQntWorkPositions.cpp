/// \file Work-position values of the quantity records.
#include "ZevaQuantitiesDb/QzQntWorkPositions.h"

#include <functional>
#include <vector>

#include "ZevaBaseDb/ZevaIfGaebExport.h"

namespace zq {

namespace {
// The work-position fields of one ply, whatever its class.
struct PlyValues {
    double* total;
    QzArray<double>* amounts;
    QzArray<double>* quantities;
};

template <class Ply>
void collect(QzArray<Ply>& plies, std::vector<PlyValues>& out) {
    for (INT_PTR i = 0; i < plies.GetSize(); ++i)
        out.push_back({&plies[i].wpTotal, &plies[i].wpAmounts, &plies[i].wpQuantities});
}

std::vector<PlyValues> pliesOf(QzQuantitiesData& record) {
    std::vector<PlyValues> plies;
    if (auto* wall = dynamic_cast<QzQntWallData*>(&record)) collect(wall->plies, plies);
    else if (auto* slab = dynamic_cast<QzQntSlabData*>(&record)) collect(slab->plies, plies);
    else if (auto* roofSlab = dynamic_cast<QzQntRoofSlabData*>(&record)) collect(roofSlab->plies, plies);
    return plies;
}
} // namespace

void fillWorkPositionValues(QzQuantitiesData& record, ZevaIfGaebExport* service) {
    std::vector<PlyValues> plies = pliesOf(record);
    record.wpAmounts.RemoveAll();
    record.wpQuantities.RemoveAll();
    record.wpTotal = 0;
    for (PlyValues& p : plies) {
        p.amounts->RemoveAll();
        p.quantities->RemoveAll();
        *p.total = 0;
    }
    const int plyCount = static_cast<int>(plies.size());
    for (INT_PTR e = 0; e < record.propertySets.GetSize(); ++e) {
        QzArray<double> amounts, quantities;
        const bool ok =
            service != nullptr &&
            service->getWorkPositionValues(record.objectId, record.propertySets[e].name, static_cast<int>(e), plyCount,
                                           amounts, quantities) == Korv::eOk &&
            amounts.GetSize() > plyCount && quantities.GetSize() > plyCount;
        record.wpAmounts.Add(ok ? amounts[0] : -1.0);
        record.wpQuantities.Add(ok ? quantities[0] : -1.0);
        if (ok) record.wpTotal += amounts[0];
        for (int k = 0; k < plyCount; ++k) {
            plies[k].amounts->Add(ok ? amounts[k + 1] : -1.0);
            plies[k].quantities->Add(ok ? quantities[k + 1] : -1.0);
            if (ok) *plies[k].total += amounts[k + 1];
        }
    }
}

} // namespace zq

#pragma once
/// \file The building-part manager made concrete: fills the three output operations
/// (answering 1) so that it can serve, and be tested, before the output managers.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

class ZEVA_QNTDB_API JnDbQntBpCalculationManager : public JnDbQntCalculationManagerImp {
public:
    JnDbQntBpCalculationManager() = default;
    [[nodiscard]] Korv::ErrorStatus outputPropertySets(const QzQuantitiesData* quantities, QzAttrNode* node) override;
    [[nodiscard]] Korv::ErrorStatus outputRoomObject(const JnDbQntRoomCalculationData& data, int kind,
                                                     QzAttrNode* node) override;
    [[nodiscard]] Korv::ErrorStatus outputEntityQuantities(const QzArray<QzQntEntityData>& records,
                                                           const int* typeCode, QzAttrNode* node,
                                                           bool* wpWritten) override;
};

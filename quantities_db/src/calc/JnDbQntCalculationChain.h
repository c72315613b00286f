#pragma once
/// \file The building-part manager made concrete, so that it can serve, and be
/// tested, on its own; the output operations keep the interface's answers.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

class ZEVA_QNTDB_API JnDbQntBpCalculationManager : public JnDbQntCalculationManagerImp {
public:
    JnDbQntBpCalculationManager() = default;
};

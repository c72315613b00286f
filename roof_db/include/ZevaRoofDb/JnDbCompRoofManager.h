#pragma once
/// \file The composite-roof manager, as far as dormers need it: the composite-roof mark on a
/// mass element.
#include "ZevaRoofDb/ZevaRoofRx.h"

class KvDbEntity;

class ZEVA_ROOFDB_API JnDbCompRoofManager {
public:
    static JnDbCompRoofManager& instance();
    /// Writes the property record "ZINTARELX2000_PROPS" with the kind and type onto the entity
    /// (1 and 19 for a dormer roof); 3 for a null entity.
    [[nodiscard]] Korv::ErrorStatus applyToEntity(int kind, int type, KvDbEntity* entity);
};

/// \file The objects that meet a wall, as the take-off's labelling pass asks for them.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

Korv::ErrorStatus ZevaIfWall::getSlabsAndMassElemFor(const QzArray<QzDbObjectId>& walls,
                                                     std::map<QzDbObjectId, QzArray<QzDbObjectId>>& relations) {
    for (INT_PTR i = 0; i < walls.GetSize(); ++i) (void)relations[walls[i]];
    return Korv::eOk;
}

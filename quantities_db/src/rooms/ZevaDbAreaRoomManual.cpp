/// \file An area room that forgets its bounding objects.
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"

void ZevaDbAreaRoom::makeMeManual() {
    if (!isWriteEnabled()) return;
    assertWriteEnabled();
    for (INT_PTR i = mF.subAreas.GetSize() - 1; i >= 0; --i) {
        SubAreaData& sub = mF.subAreas[i];
        sub.ids.setLogicalLength(0);
        sub.handles.RemoveAll();
        sub.xRefIds.setLogicalLength(0);
        sub.xRefHandles.RemoveAll();
        sub.refPathArray.RemoveAll();
    }
    mF.walls.setLogicalLength(0);
    mF.wallHandles.RemoveAll();
    mF.wallXRefs.setLogicalLength(0);
    mF.wallXRefHandles.RemoveAll();
    mF.wallPaths.RemoveAll();
}

/// \file The working drawing, an object's drawing, and what the module reads of them in passing.
#include "ZevaQntDrawing.h"

#include <cmath>

#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"

namespace zq {

KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

KvDbDatabase* drawingOf(const KvDbObject* object) {
    KvDbDatabase* db = object != nullptr ? object->database() : nullptr;
    return db != nullptr ? db : workingDrawing();
}

int lengthPrecision() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return 2;
    const int precision = static_cast<int>(vars->lengthPrecision());
    vars->close();
    return precision;
}

int currentCollectionType() { return static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType()); }

double ucsAngle() {
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    kvcore::currentUcs().getCoordSystem(origin, x, y, z);
    return std::atan2(x.y, x.x);
}

bool samePath(const QzArray<KvDbHandle>& a, const QzArray<KvDbHandle>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace zq

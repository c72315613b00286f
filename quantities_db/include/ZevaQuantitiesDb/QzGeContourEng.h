#pragma once
/// \file The contour engine's results and the rule which objects may bound rooms.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;

class ZEVA_QNTDB_API QzGeContourEng {
public:
    /// Results of both contour engines.
    enum Error {
        kContourOk = 0,
        kNoContour = 8,
        kInvalidContour = 9,
    };
    /// Whether the object may bound rooms, seen through the inserts `containers`
    /// (none: the object lies in the drawing). False when the id does not open.
    static bool canBoundSpaces(KvDbObjectId id, const KvArray<KvDbObjectId>* containers = nullptr);
    static bool canBoundSpaces(const KvDbObject* obj, const KvArray<KvDbObjectId>* containers = nullptr);
};

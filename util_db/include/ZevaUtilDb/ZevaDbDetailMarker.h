#pragma once
/// \file The detail marker: a frame polyline with a label and the name of the detail drawing.
/// This stage registers the class (its own data follows with the marker's drawing and filing).
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvdb/KvDbEntity.h"

class ZEVA_UTILDB_API ZevaDbDetailMarker : public KvDbPolyline {
public:
    ZU_DECLARE_MEMBERS(ZevaDbDetailMarker);
    ZevaDbDetailMarker();
    ~ZevaDbDetailMarker() override;
};

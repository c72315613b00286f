#pragma once
/// \file Fills the work-position values of a quantity record (and of its
/// plies, for walls, slabs and roof slabs) from the tender export.
#include "ZevaQuantitiesDb/QzQntRecords.h"

class ZevaIfGaebExport;

namespace zq {
/// Empties the record's work-position lists (and every ply's, with the ply
/// totals at 0), then asks `service` once per property-set entry for the
/// amount and quantity of the whole part and of each ply. An entry whose
/// request fails (or answers too few values, or when there is no service)
/// gets -1 everywhere; the amounts of the other entries add up to `wpTotal`
/// of the record and of each ply.
ZEVA_QNTDB_API void fillWorkPositionValues(QzQuantitiesData& record, ZevaIfGaebExport* service);
} // namespace zq

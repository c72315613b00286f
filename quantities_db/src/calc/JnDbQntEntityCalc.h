#pragma once
/// \file The arithmetic of the building-part take-off that needs no drawing: the
/// area and volume lists of a sub-area, the net quantities of an entity from its
/// sub-areas, the work positions of a record, the match of a calculated sub-area
/// with a stored one, and the carrying of stored descriptions and sub-areas into
/// new results. The calculation manager's operations of the same names
/// (JnDbQntCalculationManagerImp) forward here.
#include <functional>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "kvbase/ErrorStatus.h"

class QzQntEntityData;
class QzQntPLineData;
class QzQntSubAreaData;
class QzQuantitiesData;
class ZevaIfGaebExport;
class ZevaQntEntity;
class ZevaQntSubArea;

namespace zq::calc {

/// Entity type codes of the parts whose own record is sub-area 0: walls (1),
/// columns (2), beams (3), slabs (4), roofs (6) and roof slabs (21).
bool carriesOwnSubArea(QzQntEntityType type);

/// The area values of a quantity record for an entity type code, in the order of
/// the stored value lists (JnDbQntCalculationManagerImp::getQuantityValueList).
[[nodiscard]] Korv::ErrorStatus quantityValues(const QzQuantitiesData* record, QzQntEntityType type,
                                               std::vector<double>& values);

/// The area list A and volume list V of a sub-area for an entity of the type
/// (both emptied first): 2 for kind 0, 15 for a record of the wrong class, 335
/// when either list stays empty, a polyline take-off's status; else 0. A polyline
/// sub-area without record gets the record of its polyline.
[[nodiscard]] Korv::ErrorStatus subAreaQuantityLists(QzQntSubAreaData& subArea, QzQntEntityType type,
                                                     std::vector<double>& areas, std::vector<double>& volumes);

/// The entity's net quantities: a copy of sub-area 0's record, changed by every
/// further sub-area by its sign, piece count, ply and VOB flags; then `plies`
/// (the work positions) with the entity type and the record. 2 (entity untouched)
/// for another type or no sub-areas; else 0.
[[nodiscard]] Korv::ErrorStatus entityQuantities(QzQntEntityData& entity,
                                                 const std::function<void(short, QzQuantitiesData*)>& plies);

/// The work positions of a record: per property-set entry the tender export's
/// quantity and amount for the whole part and each ply (−1 where it has none),
/// and the totals of what it answered. Nothing changes without a service.
void workPositionQuantities(ZevaIfGaebExport* service, short type, QzQuantitiesData* record);

/// Whether the calculated sub-area stands for the stored one: the same quantity
/// numbers in the same order, and for slabs and roof slabs the same ply.
bool sameSubArea(const QzQntSubAreaData& subArea, const ZevaQntSubArea& stored);

// ---- carrying stored edits into new results -------------------------------------

/// The record of a free sub-area of an entity of the type from its stored values
/// (a missing value keeps the record's default); null for another type.
QzQuantitiesData* freeSubAreaQuantities(const QzArray<double>& values, QzQntEntityType type);
/// The polyline record of a polyline sub-area: its length, its area when closed,
/// and its quantity number. The open's status (record null) when it cannot be
/// opened as a polyline; else 0.
[[nodiscard]] Korv::ErrorStatus polylineSubAreaQuantities(const QzDbObjectId& polyline, QzQntPLineData*& record);
/// Carries the stored sub-areas of one entity into the fresh sub-area list.
void restoreStoredSubAreas(const QzArray<ZevaQntSubArea>& stored, QzQntEntityType type,
                           QzArray<QzQntSubAreaData>& subAreas);
/// Carries the stored entities' descriptions and sub-areas into the fresh records
/// with the same first quantity number (0 never matches; a fresh record takes the
/// edits of the first stored entity that matches it only).
void applyStoredEntityData(const QzArray<ZevaQntEntity>& stored, QzArray<QzQntEntityData>& entities);

} // namespace zq::calc

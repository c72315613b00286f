#pragma once
/// \file What the export dialog shows before a run: the drawing's export status and
/// the numbers of area objects and of objects that earlier exports made.
#include <cstdint>

#include "ZevaQuantitiesDb/ZevaQntRx.h"

struct ZEVA_QNTDB_API JnDbExportState {
    /// 0 never exported, 1 exported, 2 exported objects removed (0 without settings).
    uint32_t exportStatus = 0;
    /// An attached external reference holds area rooms, room groups or virtual boundaries.
    uint8_t xrefAreaObjects = 0;
    /// An exported zone lists sources that lie in external references.
    uint8_t xrefZoneSources = 0;
    int32_t areaRooms = 0, roomGroups = 0, virtualBoundaries = 0;
    /// Marked spaces and zones; marked lines made from virtual boundaries; other
    /// marked lines, polylines and arcs.
    int32_t spaces = 0, zones = 0, lines = 0, other2d = 0;
};

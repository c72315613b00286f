#pragma once
/// \file The room quantity records as the areas service hands them to other modules
/// (the quantity take-off and the tender export): per room its number and description,
/// per room object kind (1 walls and wall-like objects, 2 floor side, 3 ceiling side,
/// 4 the room's own floor, 5 furnishing) the objects, and per object its surface
/// entries. Plain value records; they live here so that every module that reaches the
/// areas service can read them without linking the areas module.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

namespace zeva {
/// The room object kinds, as filed with every room object of a stored room calculation and
/// as the range word's bits (kind k is bit k - 1). The values are filed: never renumber.
enum RoomObjectKind : int {
    /// Walls and wall-like objects bounding the room (curtain walls, and the like).
    kRoomWalls = 1,
    /// What the room stands on: its floor slabs.
    kRoomFloorSide = 2,
    /// What closes the room above: ceiling slabs, or roofs and roof slabs.
    kRoomCeilingSide = 3,
    /// The room itself: its own floor outline, whose quantity is the circumference.
    kRoomOutline = 4,
    /// Furnishing objects in the room.
    kRoomFurnishing = 5,
};
} // namespace zeva

/// One surface entry of a room object. With `wholeObject` the entry stands for the
/// object itself and `number` is 0 or the low 32 bits of the handle of the object
/// that owns the entry; without it the entry stands for a stored sub-area and
/// `number` is that sub-area's quantity number.
struct ZEVA_BASEDB_API QzRoomQntSubAreaData {
    KvDbObjectId object;
    CString text;
    int number = 0;
    bool wholeObject = false;
};

/// One object of a room object kind with its surface entries.
struct ZEVA_BASEDB_API QzRoomQntEntityData {
    KvDbObjectId object;
    CString name;
    QzArray<QzRoomQntSubAreaData> surfaces;
};

/// One room object kind (`zeva::RoomObjectKind`) with its objects.
struct ZEVA_BASEDB_API QzRoomQntTypeData {
    int kind = 0;
    QzArray<QzRoomQntEntityData> objects;
};

/// The quantities of one room: the room, its number and its description (each with
/// the story in front when the room's style asks for it), and its room object kinds.
struct ZEVA_BASEDB_API QzRoomQntData {
    KvDbObjectId room;
    CString roomNumber, roomDescription;
    QzArray<QzRoomQntTypeData> kinds;
};

#pragma once
/// \file The kinds of a room take-off as the areas service hands them to other
/// modules: per room object kind (1 walls and wall-like objects, 2 floor side,
/// 3 ceiling side, 4 the room's own floor, 5 furnishing) the objects, and per
/// object its surface entries. Plain value records.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

/// One surface entry of a room object. With `wholeObject` the entry stands for the
/// object itself and `number` is 0 or the low 32 bits of the handle of the object
/// that owns the entry; without it the entry stands for a stored sub-area and
/// `number` is that sub-area's quantity number.
struct ZEVA_QNTDB_API QzRoomQntSubAreaData {
    KvDbObjectId object;
    CString text;
    int number = 0;
    bool wholeObject = false;
};

/// One object of a room object kind with its surface entries.
struct ZEVA_QNTDB_API QzRoomQntEntityData {
    KvDbObjectId object;
    CString name;
    QzArray<QzRoomQntSubAreaData> surfaces;
};

/// One room object kind (1 to 5) with its objects.
struct ZEVA_QNTDB_API QzRoomQntTypeData {
    int kind = 0;
    QzArray<QzRoomQntEntityData> objects;
};

#pragma once
/// \file The kinds of building part a quantity record stands for, with the numbers
/// drawings and files hold them as. The numbers are stored: an enumerator never changes
/// its value, and a kind read from a file keeps a number no enumerator names.
#include <optional>

#include "ZevaQuantitiesDb/ZevaQntRx.h"

enum class QzRangeBpType : int;

enum class QzQntEntityType : int {
    kNone = 0,
    kWall = 1,
    kColumn = 2,
    kBeam = 3,
    /// A slab; in the room calculation the slab above a room (its ceiling).
    kSlab = 4,
    /// The slab below a room (its floor), in the room calculation.
    kFloorSlab = 5,
    kRoof = 6,
    kCompositeRoof = 7,
    kMassElement = 8,
    kWindow = 9,
    kDoor = 10,
    kOpening = 11,
    kMvBlock = 12,
    kBlock = 13,
    kPolyline = 14,
    kMassGroup = 15,
    kCurtainWall = 16,
    kCurtainWallUnit = 17,
    kWindowAssembly = 18,
    k2dElement = 19,
    kVirtualBoundary = 20,
    kRoofSlab = 21,
    kRailing = 22,
    kStair = 23,
    kNewBreakThrough = 24,
    kClosedBreakThrough = 25,
};

namespace zq {
/// The number a kind is filed as.
constexpr int filedNumber(QzQntEntityType kind) { return static_cast<int>(kind); }
/// The kind a filed number stands for (a number no enumerator names is kept as it is).
constexpr QzQntEntityType entityTypeOfFiled(int number) { return static_cast<QzQntEntityType>(number); }
/// The column of a range's per-type lists (property sets, option rows) that a kind is
/// listed under; none for the kinds those lists have no column for (polylines, mass
/// groups, virtual boundaries, unknown numbers).
ZEVA_QNTDB_API std::optional<QzRangeBpType> rangeBpTypeOf(QzQntEntityType kind);
} // namespace zq

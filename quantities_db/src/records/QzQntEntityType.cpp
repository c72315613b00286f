// The one place the kinds of building part meet the per-type columns of a range.
#include "ZevaQuantitiesDb/QzQntEntityType.h"

#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"

namespace zq {

std::optional<QzRangeBpType> rangeBpTypeOf(QzQntEntityType kind) {
    using K = QzQntEntityType;
    using R = QzRangeBpType;
    switch (kind) {
    case K::kWall: return R::kWall;
    case K::kCurtainWall: return R::kCurtainWall;
    case K::kCurtainWallUnit: return R::kCurtainWallUnit;
    case K::kWindow: return R::kWindow;
    case K::kDoor: return R::kDoor;
    case K::kOpening: return R::kOpening;
    case K::kWindowAssembly: return R::kWindowAssembly;
    case K::kColumn: return R::kColumnMember;
    case K::kBeam: return R::kOtherMember;
    case K::kSlab:
    case K::kFloorSlab: return R::kSlab;
    case K::kStair: return R::kStair;
    case K::kRailing: return R::kRailing;
    case K::kRoof: return R::kRoof;
    case K::kRoofSlab: return R::kRoofSlab;
    case K::kCompositeRoof: return R::kCompositeRoof;
    case K::kMassElement: return R::kMassElement;
    case K::kMvBlock: return R::kMvBlock;
    case K::kBlock: return R::kBlockReference;
    case K::k2dElement: return R::k2dElement;
    case K::kNewBreakThrough: return R::kNewBreakThrough;
    case K::kClosedBreakThrough: return R::kClosedBreakThrough;
    default: return std::nullopt;
    }
}

} // namespace zq

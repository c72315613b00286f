#pragma once
/// \file The roof module's own statuses: the dormer geometry's failures (10000 to 10023) with
/// their texts, and the placement on a roof face.
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class ZEVA_ROOFDB_API JnDormerErrorStatus {
public:
    /// The message of a dormer status from the module's resource module; empty for 10003 and
    /// for every value outside 10000 to 10023.
    static CString errorMessageDormer(int status);
};

namespace zr {
/// The dormer geometry's failure statuses, each with its message (JnDormerErrorStatus); the
/// numbers are fixed, the messages are found by them (10003 has none and is not returned).
/// The dormer roof cannot be formed from the values.
constexpr Korv::ErrorStatus eDormerRoofNotFormed = static_cast<Korv::ErrorStatus>(10000);
/// The dormer roof body does not cut with the roof faces.
constexpr Korv::ErrorStatus eDormerRoofNotCut = static_cast<Korv::ErrorStatus>(10001);
/// The dormer roof body lies outside the roof faces.
constexpr Korv::ErrorStatus eDormerRoofOutsideRoof = static_cast<Korv::ErrorStatus>(10002);
/// The dormer is too wide for its height.
constexpr Korv::ErrorStatus eTooWideForItsHeight = static_cast<Korv::ErrorStatus>(10004);
/// The dormer roof does not join the main roof.
constexpr Korv::ErrorStatus eNotJoinedToMainRoof = static_cast<Korv::ErrorStatus>(10005);
/// The arc of the dormer roof cannot be formed.
constexpr Korv::ErrorStatus eArcNotFormed = static_cast<Korv::ErrorStatus>(10006);
/// The dormer walls are wider than the dormer.
constexpr Korv::ErrorStatus eWallsWiderThanDormer = static_cast<Korv::ErrorStatus>(10007);
/// The height at the dormer's sides is not below its front height.
constexpr Korv::ErrorStatus eSideNotBelowFront = static_cast<Korv::ErrorStatus>(10008);
/// The dormer does not fit on the main roof at this place.
constexpr Korv::ErrorStatus eDoesNotFitThere = static_cast<Korv::ErrorStatus>(10009);
/// The main roof has no face under the dormer.
constexpr Korv::ErrorStatus eNoFaceUnderDormer = static_cast<Korv::ErrorStatus>(10010);
/// The dormer roof meets no roof face below the ridge.
constexpr Korv::ErrorStatus eNoFaceBelowRidge = static_cast<Korv::ErrorStatus>(10011);
/// The dormer reaches beyond the main roof.
constexpr Korv::ErrorStatus eBeyondMainRoof = static_cast<Korv::ErrorStatus>(10012);
/// A hip dormer's ridge lies above the main roof's ridge.
constexpr Korv::ErrorStatus eHipRidgeAboveMainRidge = static_cast<Korv::ErrorStatus>(10013);
/// The dormer's ridge lies above the main roof's ridge (other shapes).
constexpr Korv::ErrorStatus eRidgeAboveMainRidge = static_cast<Korv::ErrorStatus>(10014);
/// The dormer's side slopes together are longer than its base line.
constexpr Korv::ErrorStatus eSideSlopesLongerThanBase = static_cast<Korv::ErrorStatus>(10015);
/// The dormer's base line leaves its roof face.
constexpr Korv::ErrorStatus eBaseLeavesItsFace = static_cast<Korv::ErrorStatus>(10016);
/// The dormer reaches higher at the front than the main roof's ridge.
constexpr Korv::ErrorStatus eFrontAboveMainRidge = static_cast<Korv::ErrorStatus>(10017);
/// The dormer's front height lies above the main roof's ridge.
constexpr Korv::ErrorStatus eFrontHeightAboveMainRidge = static_cast<Korv::ErrorStatus>(10018);
/// The dormer's side walls reach above the main roof's ridge.
constexpr Korv::ErrorStatus eSideWallsAboveMainRidge = static_cast<Korv::ErrorStatus>(10019);
/// The dormer's rise is greater than its length.
constexpr Korv::ErrorStatus eRiseLongerThanLength = static_cast<Korv::ErrorStatus>(10020);
/// The dormer window does not fit in the front wall.
constexpr Korv::ErrorStatus eWindowNotInFrontWall = static_cast<Korv::ErrorStatus>(10021);
/// The dormer's top edge cannot be found on the main roof.
constexpr Korv::ErrorStatus eTopEdgeNotFound = static_cast<Korv::ErrorStatus>(10022);
/// The dormer's rise must be above zero.
constexpr Korv::ErrorStatus eRiseNotPositive = static_cast<Korv::ErrorStatus>(10023);

/// No face of the roof takes the point a dormer or roof window is placed at (or the roof does
/// not open): the object keeps its place.
constexpr Korv::ErrorStatus eNoFaceAtPoint = static_cast<Korv::ErrorStatus>(155);
/// The roof window gives no host window to read its materials from (getQelWindow answered none).
constexpr Korv::ErrorStatus eNoWindowToRead = static_cast<Korv::ErrorStatus>(82);
} // namespace zr

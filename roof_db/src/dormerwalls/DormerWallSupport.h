#pragma once
// What the creation, placing and fitting of dormer walls share: the 1e-6 tolerance, the node of
// the dormer at a wall's first point, the base-line rule and the anchor set-up.
#include "JnDbDormerWallManagerImp.h"

class QelDbWall;
class ZevaDbAnchorWallToDormer;

namespace dormerwalls {
const KvGeTol& tolerance();
bool near(double a, double b);
/// The dormer's layout node nearest the point and its position; false without nodes.
bool nodeAtPoint(QelDbGeo* dormer, const KvGePoint3d& point, int& index, KvGePoint3d& position);
/// The node under the first point (its z replaced by the dormer's) within 1e-6 in x and y, and
/// in z when asked.
bool nodeCheck(QelDbGeo* dormer, const KvGePoint3d& first, bool withZ, int& index);
/// The base line of a wall on the path: both ends at the dormer's height (flat rule), or at the
/// lower end's height (roof rule).
ZEVA_ROOFDB_API void baseLine(const KvArray<KvGePoint3d>& path, bool roofRule, double zD, KvGePoint3d& start,
                              KvGePoint3d& end);
Korv::ErrorStatus setBaseLine(QelDbWall* wall, const KvArray<KvGePoint3d>& path, bool roofRule, double zD);
Korv::ErrorStatus setAnchorValues(ZevaDbAnchorWallToDormer* anchor, const DormerWallAnchorValues& values);
/// A new anchor tying the wall (open for write, in a drawing) to the dormer's node; the
/// anchor is freed on failure.
Korv::ErrorStatus attachNewAnchor(QelDbWall* wall, QelDbGeo* dormer, int node, const DormerWallAnchorValues& values);
} // namespace dormerwalls

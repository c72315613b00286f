#pragma once
// Interruptions of a straight wall's plan section: crossing walls and openings.
#include "kvbase/ErrorStatus.h"
#include <vector>

#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "qelarch/QelWallSection.h"

namespace qelarch {
/// A straight wall in plan: its baseline, unit direction and left normal, and the extent
/// of its components across the baseline.
struct StraightWall {
    KvGePoint2d s, e;
    KvGeVector2d d, n;
    double lo = 0, hi = 0;
};
StraightWall describeStraightWall(const QelDbWall* wall);

/// Whether the boxes around the two segments, grown by `margin`, miss each other: then no
/// point of one lies within `margin` of the other. The wall scans use it to skip the
/// exact tests (and their square roots) for walls far apart.
bool boxesApart(const KvGePoint2d& as, const KvGePoint2d& ae, const KvGePoint2d& bs, const KvGePoint2d& be,
                double margin);

/// The components of a straight wall's plan section with its ends joined to the straight
/// walls it touches (L mitred through the inner and outer corner, T stopped at the other
/// wall's face), before crossing walls or openings interrupt them; wall coordinates. 3 for a
/// null, curved or zero-length wall.
[[nodiscard]] Korv::ErrorStatus joinedStraightSection(const QelDbWall* wall, QelWallSection& section);

/// The band from y0 to y1 across the straight wall's baseline with its ends cut where the plan
/// section cuts them (L mitred, T stopped at the other wall's face), wall coordinates: the
/// start and the end at y0, the end and the start at y1. False for a curved wall, one without
/// length or components, ends whose cut lines run along the band, or an end stopped at a
/// curved face (`joinedArcBand`).
bool joinedBand(const QelDbWall* wall, double y0, double y1, KvGePoint2d (&q)[4]);

/// The joined section of a straight wall (`joinedStraightSection`) or of a curved one: each
/// component's band between the arcs of its faces, an end joined to another wall's end cut on
/// the line through the points where the two walls' inner faces and outer faces meet (on the
/// faces' arcs), an end joined to none radial; wall coordinates. 3 as the section gives it.
[[nodiscard]] Korv::ErrorStatus joinedSection(const QelDbWall* wall, QelWallSection& section);

/// The band from y0 to y1 across the wall with its ends cut where its plan section cuts them, where
/// that gives it an edge on a circle: a curved wall joined at an end, or a straight wall stopped at
/// a curved wall's face. World coordinates: the start and the end at y0, the end and the start at
/// y1, with the bulge of each edge from a corner to the next. False otherwise (`joinedBand` then
/// gives a straight wall's band).
bool joinedArcBand(const QelDbWall* wall, double y0, double y1, KvGePoint2d (&q)[4], double (&bulges)[4]);

/// Subtracts from every component of the straight wall's section the band of each straight
/// wall that crosses it and stands before it in the block, and (when the options ask) the
/// hole of each opening spanning the cut height. 153 when a subtraction fails.
[[nodiscard]] Korv::ErrorStatus cutWallSection(const QelDbWall* wall, const QelWallSectionOptions& options,
                                               QelWallSection& section);
} // namespace qelarch

namespace qelarch {
/// The other walls of the wall's block whose baseline boxes (the box of the two end
/// points, as `boxesApart` compares them) come within `margin` of the wall's own, in the
/// order of the block; with `onlyBefore` just those standing before the wall in it. The
/// walls come from a plan index of every drawing's walls, kept with the drawing's
/// appends, modifications and erasures, so that the wall scans cost what the walls near
/// the wall cost. Walls that cannot be opened for read are left out, as the scans skip them.
std::vector<KvDbObjectId> wallsNear(const QelDbWall* wall, double margin, bool onlyBefore);
} // namespace qelarch

#pragma once
/// \file The plan section of a wall: one outline per component, in the wall's own
/// coordinates (x along the baseline from the start, y to the left), cut at the wall's
/// base. Straight walls meeting end to end (L) are mitred on the bisector; a wall ending
/// on another wall's baseline (T) stops at that wall's face; of two straight walls crossing
/// each other (X) the later one in the block is interrupted by the earlier one's faces;
/// where a curved wall joins, the cut runs through the points where the faces' circles meet,
/// and a wall running into a curved wall's face ends on its arc. Openings cut the section only
/// when asked to, where their hole spans the cut height.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "qelprofile/QelGeProfile.h"

class QelDbWall;

struct QelWallSectionComponent {
    std::wstring name;
    QelGeProfile profile; ///< one counter-clockwise ring in wall coordinates
};

struct QelWallSection {
    std::vector<QelWallSectionComponent> components;
};

/// What a plan section shows; the defaults are those of room outlines.
struct QelWallSectionOptions {
    /// Height of the cut above the wall's base.
    double cutHeight = 0.0;
    /// Openings whose hole spans the cut height interrupt the components.
    bool cutOpenings = false;
};

/// The walls of the same drawing whose baselines touch this wall's baseline (an end of
/// one lying on the other), in the order of the owner block.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelWallConnections(const QelDbWall* wall, KvDbObjectIdArray& connected);
/// Whether the two walls' baselines touch, as the connection query decides it.
KV_EXPORT bool qelWallsTouch(const QelDbWall* wall, const QelDbWall* other);
/// Whether the two walls' heights overlap (more than 1e-6): walls of different storeys, standing
/// on one another or apart in height, neither join nor cut one another.
KV_EXPORT bool qelWallHeightsMeet(const QelDbWall* wall, const QelDbWall* other);
/// The plan section of the wall (open for read), joins with its connections taken into
/// account. 3 for a null wall, a wall of no length or a curved wall narrower than its
/// radius allows.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus qelWallPlanSection(const QelDbWall* wall, QelWallSection& section);
/// The same with the options given (a component may then consist of several rings).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus
qelWallPlanSection(const QelDbWall* wall, const QelWallSectionOptions& options, QelWallSection& section);

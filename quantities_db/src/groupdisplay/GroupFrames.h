#pragma once
/// \file Stamp frames of room groups and their members, as the grouping
/// manager keeps them, and the connection line between two frames.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "qelprofile/QelGeRing.h"

class KvDbObject;
class QelDbGeo;
class ZevaDbAreasGroupingManager;

namespace zq::groupframes {
/// The closed four-corner frame centred on `s`, from its top-left corner clockwise.
QelGeRing frameRing(const KvGePoint2d& s, double w, double h);
KvGePoint2d ringCentre(const QelGeRing& ring);
/// The ring turned by `angle` about the point.
QelGeRing rotated(const QelGeRing& ring, double angle, const KvGePoint2d& about);
/// The angle from the world X axis to the object's X axis.
double xAxisAngle(const QelDbGeo* geo);
/// A group member's stamp rotation: a group's rotation and stamp rotation, a room's stamp rotation.
double memberRotation(const KvDbObject* member);
/// The reference entry of a member seen through a reference (false for one of
/// the working drawing): its insert, path and transform.
bool memberReference(const JnDbAreaRoomGroupData::SubRoom& member, KvDbObjectId& insert, QzArray<KvDbHandle>& path,
                     KvGeMatrix3d& transform);
/// The member's kept frame with its elevation and rotation (kept when it does not open).
bool memberFrame(const ZevaDbAreasGroupingManager* groupings, const JnDbAreaRoomGroupData::SubRoom& member,
                 QelGeRing& frame, double& elevation, double& rotation);
/// The line from the group's frame (as shown) towards the member's frame centre:
/// it starts where it leaves the group's frame (at `corner` when it does not) and
/// ends where it meets the member's frame turned by its rotation (else at its centre).
bool connection(const QelGeRing& groupFrame, const KvGePoint2d& corner, const QelGeRing& memberFrame,
                double memberRotation, KvGePoint2d& start, KvGePoint2d& end);
} // namespace zq::groupframes

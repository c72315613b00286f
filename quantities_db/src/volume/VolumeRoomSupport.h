#pragma once
/// \file What the volume-room sources share: the tag record of members, body
/// boxes and bottom centres, and the layers of the rooms.
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"
#include "kvbase/ErrorStatus.h"
#include "volumod/Body.h"

class KvDbEntity;
class KvDbObject;
class QelDbMassGroup;

namespace zqvol {

/// The record key of groups and members.
inline constexpr const wchar_t* kPropsKey = L"ZINTARELX2000_PROPS";

/// Member tags.
enum Tag : short { kMainVolume = 0, kRoofProjection = 1, kFloorProjection = 2, kFirstSubVolume = 3 };

/// The member's tag; false when it has no record or the record holds no
/// 16-bit item first.
bool readTag(const KvDbObject* member, short& tag);
/// Replaces the member's record by one holding the tag (member open for write).
[[nodiscard]] Korv::ErrorStatus writeTag(KvDbObject* member, short tag);

/// The box of a body with the tolerance ten times the modeler's epsilon.
Volumod::Interval3d boxOf(const Volumod::Body& body);
/// x and y halfway between the corners of the box, z of its low corner.
KvGePoint3d bottomCentre(const Volumod::Body& body);
void moveBody(Volumod::Body& body, const KvGeVector3d& by);
void transformBody(Volumod::Body& body, const KvGeMatrix3d& m);

/// The layer of a standard key, created from the standard when missing;
/// `switchOffNew` switches the layers of that key off after creating it. Null
/// when neither exists nor can be made.
KvDbObjectId layerOfKey(const wchar_t* key, bool switchOffNew);
/// Puts the entity (open for write) on that layer; nothing when there is none.
void putOnLayerOfKey(KvDbEntity* entity, const wchar_t* key, bool switchOffNew);

/// The group's members in order.
KvDbObjectIdArray membersOf(const QelDbMassGroup* group);
/// The member of the group with that tag (searching from `from`); null when none.
KvDbObjectId memberWithTag(const QelDbMassGroup* group, short tag, int from = 0);

} // namespace zqvol

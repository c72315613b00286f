#pragma once
/// \file What the dormer anchors share: the running command, the selection, the filed head of
/// their classes, the offset's plane point and the placement of the dormer they place.
#include <functional>
#include <initializer_list>
#include <string>

#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeRing.h"

class KvDbDwgFiler;
class QelDbGeo;
class QelEcsData;

namespace zr::anchors {


/// The running command's name in upper case; empty (and 0) when no command runs. Another
/// failure of the editor is the result.
[[nodiscard]] Korv::ErrorStatus commandName(std::wstring& name);
/// Whether the name is one of the commands, typed with or without the leading "_".
bool isCommand(const std::wstring& name, std::initializer_list<const wchar_t*> commands);
/// Whether the object is among those selected for the running command.
bool isSelected(const KvDbObjectId& id);
/// Whether an object of exactly this class is selected for the running command.
bool isClassSelected(const KvRxClass* cls);

/// The point where the vertical line through `p` meets the plane through `on` with normal `n`;
/// `p` itself when it is closer than 1e-10 or the plane is vertical.
KvGePoint3d verticalOnPlane(const KvGePoint3d& p, const KvGePoint3d& on, const KvGeVector3d& n);
/// Turns the edge direction so that it runs left to right seen up the slope.
void orientEdge(ZevaDormerAnchorState& state);

/// The own version head after the base class's fields; the object's drawing is migrated
/// before the own fields are read. 301 for newer versions.
[[nodiscard]] Korv::ErrorStatus readHead(KvDbDwgFiler* filer, const KvDbObject* object, short currentVersion,
                                         short& classVersion);
[[nodiscard]] Korv::ErrorStatus writeHead(KvDbDwgFiler* filer, short classVersion);

/// Steps 8 and 9 of a placement: the dormer's position `d` (kept at the master roof elevation
/// plus its insertion height when `keepHeight`, or its insertion height taken from `d`), then
/// the record committed with the axes.
void placeDormer(const QelDbGeo* host, const ZevaDormerAnchorState& state, bool keepHeight, KvGePoint3d d,
                 const KvGeVector3d& x, const KvGeVector3d& y, const KvGeVector3d& z, QelEcsData& ecs, bool inDrawing);
/// Whether the record's owner is a dormer, and the dormer's context is the given one.
bool ownerIsDormer(const QelEcsData& ecs);

/// The start of every dormer anchor's placement update: while a grip drag runs, the objects
/// selected for it go to the dormer manager's list of grip-stretched objects.
void noteGripStretch();
/// The mirror test of the roof and composite-roof anchors' placement update: false when the
/// dormer is mirrored with its roof, so the mirror's placement stands.
bool followMirror(ZevaDormerAnchorState& state, const std::wstring& command);
/// The end of a roof or composite-roof anchor's placement on its face (steps 6 to 9): the
/// axes from the face, the last offset turned by the host's coordinate system when asked, and
/// the dormer placed at anchor point + last offset, keeping its insertion height while its
/// roof notifies or it regenerates, or after a mirror or a copy of a dormer moved alone.
void placeOnFace(const QelDbGeo* host, ZevaDormerAnchorState& state, bool turnOffset, QelEcsData& ecs, bool inDrawing);

/// When no face takes a dormer and it stays where the command put it, every dormer anchor lets
/// the offset follow it there (`recompute()`, with the recomputation asked for): the next move of
/// the dormer alone then starts from where it stands and not from its place before (for a copy,
/// from the original's). It is marked as standing on no face until it is placed on one again.
template <class Recompute>
void offsetFromWhereItStands(ZevaDormerAnchorState& s, Recompute recompute) {
    s.standsOnNoFace = true;
    s.recomputeOffset = true;
    (void)recompute();
}

/// The placement search of the roof and composite-roof anchors: the face of the first outline
/// (rebuilt by `rebuild`) that holds the point in plan is evaluated (`evaluate(point)`); a
/// dormer moved alone is looked for at anchor point + offset + translation; a kept offset
/// evaluates the face at once. `clearKeep` and `emptyFails` are the roof anchor's.
template <class Rebuild, class Evaluate>
bool searchFace(ZevaDormerAnchorState& s, KvGePoint3d point, bool clearKeep, bool emptyFails, QelGeProfile& profiles,
                Rebuild rebuild, Evaluate evaluate) {
    if (s.keepOffset && !s.movedAlone) {
        if (clearKeep) s.keepOffset = false;
        return evaluate(point);
    }
    if (!s.copiedAlone && s.movedAlone && !s.mirrored) {
        point = s.anchorPoint + (s.offset + s.lastTranslation);
        s.movedAlone = false;
        s.recomputeOffset = true;
    } else if (s.copiedAlone) {
        // A copy stands where the command put it (the point given): its move is done, and the
        // roof's next change must not move it by the command's translation once more.
        s.movedAlone = false;
        s.lastTranslation = KvGeVector3d();
    }
    rebuild(profiles);
    if (emptyFails && profiles.isEmpty()) return false;
    const KvGePoint2d plan(point.x, point.y);
    for (int i = 0; i < profiles.numRings(); ++i) {
        const QelGeRing* ring = profiles.ringAt(i);
        if (ring->pointLocation(plan) == QelGeRing::kOutside) continue;
        s.faceIndex = static_cast<Korv::Int16>(ring->id());
        return evaluate(point);
    }
    if (!s.recomputeOffset || s.mirrored) return evaluate(point);
    return false;
}

/// The transformation of a roof or composite-roof anchor's dormer: whether the dormer moved
/// without its roof, or was mirrored with it (the offset mirrored too), by the command; then the
/// framework's transformation (`base`). The status of the command name or of `base`.
[[nodiscard]] Korv::ErrorStatus transformWithRoof(KvDbObject* anchor, ZevaDormerAnchorState& s,
                                                  const KvDbObjectId& host, const KvGeMatrix3d& m, QelEcsData& ecs,
                                                  const std::function<Korv::ErrorStatus()>& base);

/// The anchor opened for write if it is not yet; false when the upgrade fails.
bool makeWritable(KvDbObject* anchor);

/// Moving a dormer anchor's placement point to `p`: the anchor opened for write (that status on
/// failure), the host opened (15 when it cannot be or is no geometry object) and searched
/// (`search`; 155 when no face takes the point); then the record's origin is `p`, committed,
/// with an update pending.
[[nodiscard]] Korv::ErrorStatus moveLocation(KvDbObject* anchor, const KvDbObjectId& host, const KvGePoint3d& p,
                                             QelEcsData& ecs, const std::function<bool(const QelDbGeo*)>& search);

/// Adds the host (the anchor's reference) to the referenced objects once.
void appendReference(KvDbObjectIdArray& ids, const KvDbObjectId& reference);

/// The scaling of a dormer anchor: the framework's scaling (`base`) unless the command is
/// "SCALE", and the offset multiplied by the description's length factor, but for a dormer that
/// SCALE takes without its roof (`hostSelected` false): its place on the roof was found from where
/// the scaling took it, and a scaled offset would move it again with the roof's next change.
template <class Base>
Korv::ErrorStatus scaleOffset(const QelScaleInfo& info, KvGeVector3d& offset, bool hostSelected, Base base) {
    std::wstring command;
    (void)commandName(command);
    const bool scale = isCommand(command, {L"SCALE"});
    const Korv::ErrorStatus es = scale ? Korv::eOk : base();
    if (!scale || hostSelected) offset *= info.lengthFactor();
    return es;
}

} // namespace zr::anchors

#pragma once
/// \file What the dormer anchors share: the running command, the selection, the filed head of
/// their classes, the offset's plane point and the placement of the dormer they place.
#include <initializer_list>
#include <string>

#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelScaleInfo.h"

class KvDbDwgFiler;
class QelDbGeo;
class QelEcsData;

namespace zr::anchors {

/// The status of the face search that finds no face under the point.
inline constexpr Korv::ErrorStatus eNoFacePlacement = static_cast<Korv::ErrorStatus>(155);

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
                 const KvGeVector3d& x, const KvGeVector3d& y, const KvGeVector3d& z, QelEcsData& ecs,
                 bool inDrawing);
/// Whether the record's owner is a dormer, and the dormer's context is the given one.
bool ownerIsDormer(const QelEcsData& ecs);

/// The anchor opened for write if it is not yet; false when the upgrade fails.
bool makeWritable(KvDbObject* anchor);

/// Adds the host (the anchor's reference) to the referenced objects once.
void appendReference(KvDbObjectIdArray& ids, const KvDbObjectId& reference);

/// The scaling of a dormer anchor: the framework's scaling (`base`) unless the command is
/// "SCALE", and the offset multiplied by the description's length factor in every case.
template <class Base>
Korv::ErrorStatus scaleOffset(const QelScaleInfo& info, KvGeVector3d& offset, Base base) {
    std::wstring command;
    (void)commandName(command);
    const Korv::ErrorStatus es = isCommand(command, {L"SCALE"}) ? Korv::eOk : base();
    offset *= info.lengthFactor();
    return es;
}

} // namespace zr::anchors

#pragma once
/// \file The parts building objects are made of: wall and slab components,
/// body modifiers, wall connections and interference items; and the hooks the
/// body queries of walls, slabs and roof slabs share.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "volumod/Body.h"

class KvDbDatabase;
class KvDbDwgFiler;

/// One component (ply) of a wall: it spans [edgeOffset, edgeOffset + width]
/// across the baseline (+Y, the left side, is positive) over the wall's length
/// and height. A component of width 0 has no body.
struct QelWallComponent {
    std::wstring name;
    double width = 0.0;
    /// Distance of the component's right edge from the baseline (negative: right of it).
    double edgeOffset = 0.0;
    /// Stable identifier within the style (0 until one is given out).
    Korv::UInt16 id = 0;
    std::wstring material;
};

/// One component (ply) of a slab or roof slab, layered from the top down in
/// component order. A component of thickness 0 has no body.
struct QelSlabComponent {
    std::wstring name;
    double thickness = 0.0;
    Korv::UInt16 id = 0;
    std::wstring material;
};

/// A change of one component's body. Operation codes: 0 add the body, 1
/// subtract it, 2 replace the component's body by it. A sweep modifier (a
/// profile definition set) replaces the component's body by the profile, given
/// in the wall's YZ plane, swept along the baseline.
struct QelBodyModifier {
    enum Op { kAdd = 0, kSubtract = 1, kReplace = 2 };
    int opCode = kReplace;
    Korv::UInt16 componentId = 0;
    Volumod::Body body; ///< in the object's own coordinates
    KvDbObjectId profileDef;
    bool isSweep() const { return !profileDef.isNull(); }
};

/// Where two walls meet: the position on this wall and on the other one
/// (1 its start, 2 between its ends, 3 its end) and the other wall.
struct QelWallConnection {
    enum Position { kStart = 1, kMiddle = 2, kEnd = 3 };
    KvDbObjectId other;
    int position = kStart;
    int otherPosition = kStart;
};

/// An object that interferes with a slab or roof slab. Kind 1: the referenced
/// object's body is cut out of the slab when its interference switch is set.
struct QelInterferenceItem {
    int kind = 1;
    KvDbObjectId object;
};

namespace qelarch {
/// The framework's per-drawing switch (on unless turned off): while it is off
/// the interference items of the drawing's slabs and roof slabs cannot be
/// changed. Drawings are told apart by address; a null drawing reads as on.
KV_EXPORT bool isDrawingSwitchOn(const KvDbDatabase* db);
KV_EXPORT void setDrawingSwitch(const KvDbDatabase* db, bool on);

namespace testing {
/// Makes the n-th body query of a wall, slab or roof slab from now on (1 the
/// next one) throw Volumod::eBooleanFailed; 0 switches the hook off.
KV_EXPORT void failNthBodyQuery(int n);
/// Called at the start of every body query: counts it and throws when the hook says so.
KV_EXPORT void bodyQueryHook();
/// How many wall, slab and roof-slab body queries were made since the process started.
KV_EXPORT long long bodyQueryCount();
} // namespace testing
} // namespace qelarch

/// A list of body parts an object carries beside its own body: each item a body in the
/// object's own coordinates with its operation code (register "body-part lists"); the
/// component identifier and profile definition stay unused.
using QelBodyPartList = std::vector<QelBodyModifier>;

namespace qelarch {
/// Appends a part: 3 (nothing added) for a code outside 0 to 2 or an empty body.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus addBodyPart(QelBodyPartList& list, int opCode, const Volumod::Body& body);
/// Files a list (its count, then per part its code and body).
KV_EXPORT void writeBodyParts(KvDbDwgFiler* filer, const QelBodyPartList& list);
/// Reads what writeBodyParts filed into `list` (replaced only when all of it reads): the
/// filer's status, or 358 for a count or code that cannot be.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus readBodyParts(KvDbDwgFiler* filer, QelBodyPartList& list);
} // namespace qelarch

#pragma once
/// \file What the plan representations of walls, doors, windows, openings and window assemblies
/// share when they draw under roofs of the German roof representation: the choice of that path,
/// the components that take their properties from a material, and the by-block rules by which
/// a roof's component takes the object's own values.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvDbEntity;
class ZevaDbDispPropsGermanRoofPlan;
class QelDispCompEnt;
class QelStreamKorv;

class QelDbRoofSlab;
class QelDbWall;

namespace zp {
/// Whether what lies under roofs of the German roof representation is drawn region by region
/// into `stream`: it is neither a collecting nor a special stream and the representation is on.
bool drawsUnderGermanRoofs(QelStreamKorv* stream);
/// Whether `entity` is drawn region by region after the German roof representation into
/// `stream`: as above, and the object carries the German standard's marker.
bool drawsAfterGermanRoofs(QelStreamKorv* stream, const KvDbEntity* entity);

/// Whether the wall is the wall of a dormer (false for none, or without the roof module).
bool isDormerWall(const QelDbWall* wall);
/// The same for the wall an opening or assembly sits in (false when it does not open).
bool isDormerWall(const KvDbObjectId& wallId);

/// Switches the roof-representation service's dormer handling off while the roof regions of an
/// object in a dormer wall are collected and drawn (the dormer is its roof there, not the master
/// roof it sits on), and back on when the scope ends, however it ends.
class DormerWallSwitch {
public:
    explicit DormerWallSwitch(bool inDormerWall);
    ~DormerWallSwitch();
    DormerWallSwitch(const DormerWallSwitch&) = delete;
    DormerWallSwitch& operator=(const DormerWallSwitch&) = delete;

private:
    bool mActive;
};

/// The drawing's by-block linetype (null without a drawing).
KvDbObjectId byBlockLinetypeOf(const KvDbEntity* entity);

/// `component` itself, or, when it takes its properties from the material, the plan line
/// component of `material`'s display properties (a copy kept in `holder`; null when the
/// material has none). `material` may be an entity standing for its own material.
const QelDispCompEnt* resolveMaterialComponent(const KvDbObjectId& material, QelStreamKorv* stream,
                                               const QelDispCompEnt* component,
                                               std::unique_ptr<QelDispCompEnt>& holder);

/// The material definitions of `db` filed under the names, one per name (null for an empty or
/// unknown name).
std::vector<KvDbObjectId> materialIdsByName(KvDbDatabase* db, const std::vector<std::wstring>& names);

/// Where `target`'s colour, lineweight or linetype is by block it takes `source`'s (a null
/// source changes nothing).
void applyByBlockProperties(const QelDispCompEnt* source, QelDispCompEnt* target, const KvDbObjectId& byBlockLinetype);
/// The same with the working drawing's by-block linetype, looked up at each call.
void applyByBlockProperties(const QelDispCompEnt* source, QelDispCompEnt* target);
/// Draws `entity` region by region after the German roof representation: `drawHost` (told
/// whether a clip boundary is pushed) once under each region outside every roof with the
/// object's own look, then, for each roof region,
/// `takeRoof` with that roof's settings and `drawHost` under the region; `leaveRoofs` after the
/// last. Without any region the object is drawn once, unclipped, with its own look; with
/// `wholeWithoutRoofs` also when no roof region came back.
void drawInRoofRegions(QelStreamKorv* stream, const KvDbEntity* entity, const std::function<void(bool)>& drawHost,
                       const std::function<void(const ZevaDbDispPropsGermanRoofPlan&)>& takeRoof,
                       const std::function<void()>& leaveRoofs, bool wholeWithoutRoofs = false);
} // namespace zp

#pragma once
/// \file Window display properties for free muntins: which display properties
/// apply to an object in a representation, copying them into a new override,
/// removing an override, muntin blocks and custom window blocks.
///
/// View directions used: (1, 1, 1) the model view, then +X, -X, +Y, -Y.
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"

class KvDbObject;
class KvRxClass;
class QelCustomWindowBlock;
class QelDbDispProps;
class QelDbDispRepSet;
namespace Volumod {
class Body;
}

namespace jnwindow {

/// The five view directions a custom window block is attached for.
ZEVA_BASEDB_API const KvGeVector3d* viewDirections();
constexpr int kViewDirectionCount = 5;

/// The ids of all display configurations of the working drawing; 124 without
/// one, 3 when the dictionary cannot be opened.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDisplayConfigurations(KvDbObjectIdArray& ids);
/// The set the configuration uses for the direction (the current one for a null
/// configuration), open for read; null when any step fails.
ZEVA_BASEDB_API QelDbDispRepSet* openViewRepSet(KvDbObjectId configId, const KvGeVector3d& direction);
/// The first representation of the class that the set holds. 15 no working
/// drawing, 3 set not opened, 335 none.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus findDisplayRep(const KvRxClass* cls, KvDbObjectId setId,
                                                               KvDbObjectId& rep);
/// The display properties that apply: with an object its own override for the
/// class's representation in the set (false when it has none); without, the
/// representation's defaults (`props` unchanged for the roof-window section
/// representation).
ZEVA_BASEDB_API bool findDisplayProps(const KvRxClass* cls, const KvDbObject* object, KvDbObjectId& props,
                                      KvDbObjectId configId, const KvGeVector3d& direction);
/// Adds `props` (not in a drawing) as the object's override for the
/// representation; on success `props` is the stored copy open for write.
/// 3 object not open for write or no properties, 46 not a framework entity or
/// style, 137 not in a drawing, 26 an override for the representation exists.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addDisplayPropsOverride(KvDbObject* object, QelDbDispProps*& props,
                                                                        KvDbObjectId rep);
/// New display properties for the class's representation (a copy of `source`
/// when given) added as the object's override; `out` open for write on success.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus createDisplayPropsOverride(const KvRxClass* cls, KvDbObject* object,
                                                                           const QelDbDispProps* source,
                                                                           QelDbDispProps*& out, KvDbObjectId configId,
                                                                           const KvGeVector3d& direction);
/// Removes the object's last override for the representation and erases its
/// properties. 100 when the object is not open for write.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus removeDisplayPropsOverride(KvDbObjectId rep, KvDbObject* object);
/// `base` + "_" + one more than the greatest number behind `base` among the
/// block names of the working drawing.
ZEVA_BASEDB_API void makeUniqueBlockName(const std::wstring& base, std::wstring& name);

/// A block holding the body as a free-form mass element (by block colour,
/// layer "0", linetype and lineweight), its origin at `point`.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus createMuntinBlock(const Volumod::Body& body, const KvGePoint3d& point,
                                                                  const std::wstring& baseName, KvDbObjectId windowId,
                                                                  KvDbObjectId& blockId);
/// A new custom window block for the block, bound to the pane (0: whole window).
/// 3 null block, 15 no working drawing.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus createCustomWindowBlock(KvDbObjectId blockId, int paneNumber,
                                                                        QelCustomWindowBlock*& block);
/// Hangs the block into the window's display properties (to the window's own
/// overrides, else to its style's) for every configuration and view direction;
/// takes the block over (also when it is not used).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus attachCustomWindowBlock(KvDbObject* window, QelCustomWindowBlock* block,
                                                                        int toObject);

} // namespace jnwindow

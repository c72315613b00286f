#pragma once
/// \file What the framework offers style dialogs beyond the style records: the
/// name of the style every drawing has, and the block lists of a drawing with
/// the filter that keeps a listed block offerable.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbBlockTableRecord;
class KvDbDatabase;
class KvRxClass;

namespace qelarch {

/// The standard style's name ("Standard"); it is never deleted.
KV_EXPORT const wchar_t* standardStyleName();

/// The drawing's standard style of a style class (wall, window, window assembly, mass
/// element ...): the record filed under standardStyleName() in the class's style dictionary,
/// made with the class's default values when the drawing has none (wall styles as
/// QelDbWallStyle::standardStyleId, opening end-cap styles as standardOpeningEndcapStyle;
/// clean-up group definitions in their own dictionary). Null without a drawing, for a class without a style
/// dictionary, or when the record cannot be made.
KV_EXPORT KvDbObjectId standardStyleId(KvDbDatabase* db, const KvRxClass* styleClass);

/// Block lists of a drawing. Only user blocks (kind 6) are listed.
enum class BlockListKind { kUserBlocks = 6 };

/// The blocks of the kind in the drawing, in table order: for user blocks every
/// block record that is neither a layout nor anonymous. 124 without a drawing,
/// 1 for a kind that is not listed.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus listBlocks(KvDbDatabase* db, BlockListKind kind, KvDbObjectIdArray& ids,
                                                     std::vector<std::wstring>& names);
/// Whether a listed block record may be offered by its own name: not an external
/// reference and not a block that came in with one ("xref|name").
KV_EXPORT bool acceptsBlockRecord(const KvDbBlockTableRecord* record);

} // namespace qelarch

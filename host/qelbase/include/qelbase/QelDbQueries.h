#pragma once
/// \file The framework's queries over a drawing: all objects of a class, and the
/// block definitions of a drawing as a list of names and ids.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvRxClass;
class QelStrObjIdList;

namespace qelbase {
/// The ids of all objects of `cls` (or a class derived from it) in the working drawing:
/// the entities of model space and of every layout, in block then entity order. 3 for
/// a null class, 124 without a working drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getAllObjectsOfClass(const KvRxClass* cls, KvDbObjectIdArray& ids);
/// The ids of every entity of model space and of the layouts of `db` (the working drawing
/// for null), in block then entity order. 124 without a drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getLayoutEntities(KvDbDatabase* db, KvDbObjectIdArray& ids);
/// The block definitions of `db` (the working drawing for null) by name, in table
/// order, leaving out with the switches the layouts (model and paper spaces), the
/// definitions of external references and the anonymous blocks. 124 without a drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus listBlockDefinitions(KvDbDatabase* db, QelStrObjIdList& list,
                                                               bool excludeLayouts, bool excludeXrefs,
                                                               bool excludeAnonymous);
} // namespace qelbase

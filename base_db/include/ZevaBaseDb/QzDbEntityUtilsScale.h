#pragma once
/// \file Scaling a drawing from one unit to another: the factor between two
/// units, and the scaling of blocks and their entities (with their overrides and
/// anchors), symbol tables, the default display properties and the overrides
/// of one object. Free functions of QzDbEntityUtils; a caller picks the parts.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"

class KvDbBlockTableRecord;
class KvDbDatabase;
class KvDbEntity;
class KvDbObject;

namespace QzDbEntityUtils {

/// The factor from the drawing's unit to `unit` (with `inverse` from `unit` to
/// the drawing's). 1.0 without drawing setup, for the drawing's own unit and
/// for a code that is no length unit.
ZEVA_BASEDB_API double scaleFactor(KvDbDatabase* db, QelUnit::BuiltinUnits unit, bool inverse);
/// Every block table record's entities; `flag` has no effect.
ZEVA_BASEDB_API void scaleBlockTable(QelScaleInfo scale, KvDbDatabase* db, bool flag);
/// The block's entities, their display-property overrides and their three-axis anchors.
ZEVA_BASEDB_API void scaleEntitiesFromBlockTableRecord(KvDbBlockTableRecord* block, QelScaleInfo scale,
                                                       KvDbDatabase* db);
/// When the entity (open for write) is an architecture object anchored by up to
/// three axis components, the anchor is opened for write and each component that
/// exists is scaled; an entity without such an anchor is left alone.
ZEVA_BASEDB_API void scaleAnchorAxes(KvDbEntity* entity, const QelScaleInfo& scale);
/// Text heights of text styles, seven lengths of dimension styles, linetypes.
ZEVA_BASEDB_API void scaleSymbolTables(QelScaleInfo scale, KvDbDatabase* db);
/// The entries of the working drawing's default display-properties dictionary.
ZEVA_BASEDB_API void scaleDispProps(QelScaleInfo scale);
/// The display properties in the object's override dictionary.
ZEVA_BASEDB_API void scaleDispPropsOverride(KvDbObject* object, QelScaleInfo scale);

} // namespace QzDbEntityUtils

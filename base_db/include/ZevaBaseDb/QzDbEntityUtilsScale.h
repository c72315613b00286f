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
/// The block's entities, their display-property overrides and their three-axis
/// anchors, as one run of the host's unit change (collection, preparation, each
/// object's step, finish and end), so that objects on locked layers are scaled
/// too and their layers locked again on every way out. Nothing without drawing,
/// block, drawing setup or the host's application services.
ZEVA_BASEDB_API void scaleEntitiesFromBlockTableRecord(KvDbBlockTableRecord* block, QelScaleInfo scale,
                                                       KvDbDatabase* db);
/// The object steps of the host's unit-change run for one block: the objects
/// the host's collector lists are made ready (the layers locking any of them
/// are unlocked for the run), then each is opened for write and scaled with its
/// three-axis anchor and, with `withOverrides`, its display-property overrides.
/// The caller finishes and ends the run (`ScaleRunEnd`). False, and nothing
/// scaled, without the host's collector or when the collection fails.
ZEVA_BASEDB_API bool scaleCollectedObjects(KvDbBlockTableRecord& record, const QelScaleInfo& scale, KvDbDatabase* db,
                                           bool withOverrides);

/// Finishes and ends the host's unit-change run of a drawing when it goes out of
/// scope, also after a step that stopped the run early or threw, so that no layer
/// stays unlocked for it. Finishing and ending again does nothing.
class ZEVA_BASEDB_API ScaleRunEnd {
public:
    ScaleRunEnd(const QelScaleInfo& scale, KvDbDatabase* db) : mScale(scale), mDb(db) {}
    ~ScaleRunEnd();
    ScaleRunEnd(const ScaleRunEnd&) = delete;
    ScaleRunEnd& operator=(const ScaleRunEnd&) = delete;

private:
    QelScaleInfo mScale;
    KvDbDatabase* mDb;
};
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

#pragma once
/// \file Clean-up groups: walls clean up (connect) only with walls of their own
/// group. Filed by name in "QEL_CLEANUP_GROUP_DEFS"; a wall without a group is
/// in the drawing's implicit group of walls without one.
#include "qelbase/QelDbGeo.h"

class QelDbWall;
class QelDbWallStyle;

class KV_EXPORT QelDbCleanupGroupDef : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbCleanupGroupDef);
    QelDbCleanupGroupDef();
    ~QelDbCleanupGroupDef() override;
    /// Cleans one wall of the group (open for write) up again with its style:
    /// its connections are recomputed. 3 for a null wall, 2 for a wall of another group.
    [[nodiscard]] Korv::ErrorStatus cleanupWall(QelDbWall* wall, const QelDbWallStyle* style) const;
    /// Files a new group under the name ("*U" files it under the next free anonymous name
    /// "*U<n>"); statuses of QelDict::addNewRecord, 124 without a drawing.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id);
    /// Files `group` (a new record outside any drawing, a clone for instance) under the
    /// name as create does; on failure the caller keeps it.
    [[nodiscard]] static Korv::ErrorStatus add(KvDbDatabase* db, const wchar_t* name, QelDbCleanupGroupDef* group,
                                               KvDbObjectId& id);
    /// The dictionary key of the groups.
    static const wchar_t* dictionaryKey() { return L"QEL_CLEANUP_GROUP_DEFS"; }
    /// The drawing's default group: the group filed under "Standard"; null (the implicit
    /// group of walls without one) when there is none or no drawing. Never makes one.
    static KvDbObjectId defaultGroupId(KvDbDatabase* db);
};

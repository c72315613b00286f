#pragma once
/// \file The object-identifier manager of the tender export: per object kind, the
/// identifiers of the working drawing's objects, collected on first use.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_GAEBDB_API QzDbObjectIdManager {
public:
    static constexpr int kKinds = 106;
    static QzDbObjectIdManager& instance();
    QzDbObjectIdManager(const QzDbObjectIdManager&) = delete;
    QzDbObjectIdManager& operator=(const QzDbObjectIdManager&) = delete;

    /// Empties the lists and marks every kind as not collected.
    void resetIds();
    /// Empties the lists; null collects every kind from the working drawing, a list is
    /// sorted into the lists of its objects' kinds.
    void initObjectIds(const KvDbObjectIdArray* list);
    /// 3 for a kind outside 0..105; the kind's identifiers (collected on first use).
    [[nodiscard]] Korv::ErrorStatus getObjectIds(int kind, const KvDbObjectIdArray*& list);
    bool isCollected(int kind) const { return kind >= 0 && kind < kKinds && mCollected[kind]; }

private:
    QzDbObjectIdManager() = default;
    void collect(int kind);
    KvDbObjectIdArray mIds[kKinds];
    bool mCollected[kKinds] = {};
};

#pragma once
/// \file The outlines the display representations of area objects drew last,
/// by object (with the reference insert and path it is seen through), so that
/// room groups find the rooms inside them. A run-time cache: not filed.
#include <map>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeRing.h"

class ZEVA_QNTDB_API ZevaDbAreasGroupingManager : public QelDbObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAreasGroupingManager);
    static constexpr short kVersion = 1;
    static const wchar_t* recordKey() { return L"GROUPING_MANAGER"; }
    ZevaDbAreasGroupingManager();
    ~ZevaDbAreasGroupingManager() override;

    /// The outline stored for the object seen through `insert` along `path`
    /// (paths match when they hold the same handles, order free).
    bool findGrouping(const KvDbObjectId& id, const KvDbObjectId& insert, const QzArray<KvDbHandle>& path,
                      QelGeRing& ring) const;
    /// Stores a copy of the outline, replacing the one of a matching key.
    void setGrouping(const KvDbObjectId& id, const KvDbObjectId& insert, const QzArray<KvDbHandle>& path,
                     const QelGeRing& ring);
    /// The objects whose outline holds the point (on a vertex or inside).
    bool getGroupingsOf(const KvGePoint2d& point, QzArray<KvDbObjectId>& ids, QzArray<KvDbObjectId>& inserts,
                        QzArray<QzArray<KvDbHandle>>& paths) const;
    void removeGrouping(const KvDbObjectId& id, const KvDbObjectId& insert, const QzArray<KvDbHandle>& path);
    int groupingCount() const { return static_cast<int>(mMap.size()); }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    struct Key {
        KvDbObjectId id, insert;
        QzArray<KvDbHandle> path;
        bool operator<(const Key& o) const;
        bool matches(const KvDbObjectId& i, const KvDbObjectId& ins, const QzArray<KvDbHandle>& p) const;
    };
    std::map<Key, std::unique_ptr<QelGeRing>> mMap;
};

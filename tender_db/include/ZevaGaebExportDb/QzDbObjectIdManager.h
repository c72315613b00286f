#pragma once
/// \file The object-identifier manager of the tender export: per object kind, a named
/// list of the working drawing's objects (object kinds), of a style dictionary's
/// entries (style kinds) or of fixed style values, collected on first use; the style
/// of one object; names and ids of styles; ids sorted by kind.
#include <cstdint>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelStrObjIdList.h"

class KvDbObject;
class KvRxClass;

/// The style of one object: `styleKind` -1 none found, 0 the style is `styleId`, 1 the
/// style is `styleValue` (a shape, a roof kind, a description's position, a class).
struct ZEVA_GAEBDB_API JnDbObjectData {
    QelRmCString name;
    KvDbObjectId styleId;
    int64_t styleValue = -1;
    int styleKind = -1;
};

/// A named id list of one object kind: entries of names and ids, one value per entry.
class ZEVA_GAEBDB_API JnDbObjectDatas : public QelStrObjIdList {
public:
    QzArray<int64_t> values;
    /// -1 not collected, 0 an object list, 1 a value list (null ids, `values`).
    int state = -1;

    JnDbObjectDatas() = default;
    JnDbObjectDatas(const JnDbObjectDatas& other) = default;
    JnDbObjectDatas& operator=(const JnDbObjectDatas& other);
    JnDbObjectDatas& operator+=(const JnDbObjectDatas& other);
    /// -1 not collected, the number of values for a value list, else of entries.
    int length() const;
    void add(const wchar_t* name, const KvDbObjectId& id, int64_t value);
    void clear();
};

class ZEVA_GAEBDB_API QzDbObjectIdManager {
public:
    static constexpr int kKinds = 106;
    using StyleGetter = void (*)(const KvDbObject* object, JnDbObjectData& data);
    using Collector = void (*)(int kind, JnDbObjectDatas& list);

    static QzDbObjectIdManager& instance();
    QzDbObjectIdManager(const QzDbObjectIdManager&) = default;
    QzDbObjectIdManager& operator=(const QzDbObjectIdManager&) = default;

    /// Empties every list and marks every kind as not collected.
    void resetIds();
    /// Empties the lists; without a list collects every kind of the working drawing,
    /// with one files each id's object under its kind (those kinds stay uncollected).
    void initObjectIds(const KvDbObjectIdArray* list);
    /// Adds an entry "<kind's name> <handle>" with the value 0.
    void addObjectId(int kind, const KvDbObjectId& id);
    /// Has no effect.
    void addObjectId(int kind, const JnDbObjectData& data);
    /// 3 outside 0..105 (`list` unchanged), 335 a kind without collector. A list of
    /// another drawing, or whose first object is gone, is collected again.
    [[nodiscard]] Korv::ErrorStatus getObjectIds(int kind, JnDbObjectDatas*& list);
    /// Appends the ids of every entry of `from`.
    static void getObjectIds(const QelStrObjIdList& from, KvDbObjectIdArray& ids);
    static void getObjectNames(const QelStrObjIdList& from, QzArray<CString>& names);
    /// The style of the object: its open's status, 15 null, 3 an unknown kind.
    [[nodiscard]] Korv::ErrorStatus getStyleId(const KvDbObjectId& id, JnDbObjectData& data);
    [[nodiscard]] Korv::ErrorStatus getStyleId(const KvDbObject* object, JnDbObjectData& data);
    /// 15 null name, 3 unknown kind or not an object list, 137 no entry of that name.
    [[nodiscard]] Korv::ErrorStatus getStyleIdFromName(int kind, const wchar_t* name, KvDbObjectId& id);
    /// The name under which the record's style is listed in the kind's list; 137 when
    /// there is no such entry; a record without style leaves `name` (0).
    [[nodiscard]] Korv::ErrorStatus getStyleNameFromId(int kind, QelRmCString& name, const JnDbObjectData& data);
    /// `groups` gets 106 id lists, one per kind: without ids each kind's collected
    /// list, with ids each id under its kind (refined, or by the parallel `kinds`).
    [[nodiscard]] Korv::ErrorStatus sortObjectIds(const KvDbObjectIdArray* ids, QzArray<KvDbObjectIdArray>& groups,
                                                  bool refine, const QzArray<int>* kinds = nullptr);
    /// The same with the ids' positions.
    [[nodiscard]] Korv::ErrorStatus sortObjectIds(const KvDbObjectIdArray* ids, QzArray<QzArray<int>>& groups,
                                                  bool refine);
    bool isCollected(int kind) const;

private:
    QzDbObjectIdManager();
    StyleGetter mStyleGetters[kKinds] = {};
    Collector mCollectors[kKinds] = {};
};

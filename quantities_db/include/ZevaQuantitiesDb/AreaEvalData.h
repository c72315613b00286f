#pragma once
/// \file The entries of the area and volume evaluation lists that the module
/// exchanges with the areas plug-in, and their conversion into the entries
/// the settings object stores.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class ZevaDbAreaRoom;
class ZevaDbRoomGroup;

/// One area room or room group of an area evaluation. Copies are deep (the
/// members own their texts and handle list).
struct ZEVA_QNTDB_API AreaEvalData {
    // Declared copies leave no implicit moves: a move copies and keeps the source.
    AreaEvalData() = default;
    AreaEvalData(const AreaEvalData&) = default;
    AreaEvalData& operator=(const AreaEvalData&) = default;
    ~AreaEvalData() = default;

    KvDbObjectId objectId;  ///< not used for entries found by reference name
    KvDbObjectId xrefId;    ///< the reference a loaded drawing shows the object through
    bool selected = false;
    CString number, description, level;
    bool hasXrefRooms = false;
    CString xrefName;       ///< the reference whose drawing holds the object
    KvDbHandle handle;      ///< in the drawing that holds the object
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> refPath;
    double area = 0.0;
    bool xrefMissing = false;

    /// Fills number, description, level, area and xrefMissing from the object.
    /// `reduction` is a percentage taken off a room's contour area; -1 asks for
    /// its living area. A room group ignores it.
    void initData(const double& reduction);
};

/// One volume room of a volume evaluation.
struct ZEVA_QNTDB_API VolumeEvalData {
    VolumeEvalData() = default;
    VolumeEvalData(const VolumeEvalData&) = default;
    VolumeEvalData& operator=(const VolumeEvalData&) = default;
    ~VolumeEvalData() = default;

    KvDbObjectId objectId;
    KvDbObjectId xrefId;
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> refPath;
    bool selected = false;
    CString description = L"Simple volume";
    QelRmCString story;
    bool flag1 = false;  ///< carried and copied only
    CString xrefName;
    KvDbHandle handle;
    bool flag2 = false;  ///< carried and copied only
};

/// The conversion between an edited evaluation list and the settings object's
/// stored entries.
struct ZEVA_QNTDB_API AreaEvalLists {
    using Vars = ZevaDbVarsAreasQuantities;
    /// Entries with a reference name become named entries (whatever their
    /// check mark); own and loaded-reference entries are kept only when
    /// selected, with their reference looked up again in the map.
    static void toStored(const QzArray<AreaEvalData>& list, QzArray<Vars::localAreaEval>& local,
                         QzArray<Vars::areaEval>& named);
    /// The same for volume rooms; named entries keep no texts.
    static void toStored(const QzArray<VolumeEvalData>& list, QzArray<Vars::localAreaEval>& local,
                         QzArray<Vars::areaEval>& named);
    /// A stored named entry as a list entry: its drawing is read when it can be
    /// opened (texts from the object, objectId left null), otherwise the entry
    /// is rebuilt from the stored texts and marked missing.
    static AreaEvalData fromStored(const Vars::areaEval& stored);
    /// Whether an own or loaded-reference object is in the stored local list.
    static bool isListed(const QzArray<Vars::localAreaEval>& local, const KvDbObjectId& id,
                         const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& refPath);
    /// The loaded drawing of the reference named `name` in the working drawing
    /// (owned by its reference); null when there is none.
    static KvDbDatabase* referencedDrawing(const CString& name);
    /// The candidates of an area evaluation: groups first (own, then seen
    /// through loaded references, then the stored named ones), then rooms in
    /// the same order; rooms only of the drawing's area-classification edition.
    /// Adds one to `groupCount` per group entry. The status of the last open
    /// of an own or referenced object (0 when there is none).
    [[nodiscard]] static Korv::ErrorStatus getAreaEvaluation(QzArray<AreaEvalData>& list, int& groupCount);
};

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

    KvDbObjectId objectId; ///< null for objects of other drawing files
    KvDbObjectId xrefId;   ///< the reference a loaded drawing shows the object through
    bool selected = false;
    CString number, description, level;
    bool hasXrefRooms = false; ///< a group with a member in another drawing file
    bool floorFinish = false;  ///< a group one of whose floor finishes has a text
    CString xrefName;          ///< the path of the drawing file holding the object; empty for this drawing
    KvDbHandle handle;         ///< in the drawing that holds the object
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> refPath;
    double area = 0.0;
    bool xrefMissing = false; ///< its drawing file cannot be read

    /// Fills number, description, level, area and xrefMissing from the object
    /// (reading its drawing file when it has one).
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
    bool flag1 = false; ///< carried and copied only
    CString xrefName;
    KvDbHandle handle;
    bool flag2 = false; ///< carried and copied only
};

/// The conversion between an edited evaluation list and the settings object's
/// stored entries, and the candidate lists the room-group manager hands out.
struct ZEVA_QNTDB_API AreaEvalLists {
    using Vars = ZevaDbVarsAreasQuantities;
    /// Entries of drawing files become stored file entries (whatever their
    /// check mark); own and loaded-reference entries are kept only when
    /// selected, with their reference looked up again in the map.
    static void toStored(const QzArray<AreaEvalData>& list, QzArray<Vars::localAreaEval>& local,
                         QzArray<Vars::areaEval>& named);
    /// The same for volume rooms; file entries keep no texts.
    static void toStored(const QzArray<VolumeEvalData>& list, QzArray<Vars::localAreaEval>& local,
                         QzArray<Vars::areaEval>& named);
    /// A stored file entry as a list entry with its stored texts and check mark.
    static AreaEvalData fromStored(const Vars::areaEval& stored);
    /// Whether an own or loaded-reference object is in the stored local list.
    static bool isListed(const QzArray<Vars::localAreaEval>& local, const KvDbObjectId& id,
                         const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& refPath);
    /// The candidates of an area evaluation: groups first (own, then seen
    /// through loaded references, then those of stored drawing files), then
    /// rooms in the same order; rooms only of the drawing's collection type.
    /// Adds one to `groupCount` per group entry. The status of the last open
    /// of an own or referenced object (0 when there is none).
    [[nodiscard]] static Korv::ErrorStatus getAreaEvaluation(QzArray<AreaEvalData>& list, int& groupCount);
    /// The rooms and groups of the drawing file at `path` added by number;
    /// see JnDbAreaRoomGroupManager::addExternalAreaEvaluation.
    [[nodiscard]] static Korv::ErrorStatus addExternal(QzArray<AreaEvalData>& rooms, QzArray<AreaEvalData>& groups,
                                                       const CString& path, const CString& story);
    /// Stores an edited room (or group) list in the working drawing's settings
    /// object and writes the older settings form; 335 without settings object.
    [[nodiscard]] static Korv::ErrorStatus save(const QzArray<AreaEvalData>& list, bool groups);
};

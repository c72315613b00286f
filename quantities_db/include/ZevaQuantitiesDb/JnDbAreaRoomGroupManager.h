#pragma once
/// \file The room-group manager: how the user interface turns a group record
/// into a room group and back, keeps the free attributes of groups in step with
/// their styles, filters members by attribute and switches group updates.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"

struct AreaEvalData;
class ZevaDbAreaRoomGroupStyle;
class ZevaDbAreasGroupingManager;
class ZevaDbGlobalAreasRecord;
class ZevaDbRoomGroup;
class KvDbDatabase;
class KvDbObject;

/// A member room and the room group through which the group hatching counts
/// it, with the reference insert and the path it is seen through (null and
/// empty for rooms of the drawing itself). Equal when all four are.
struct ZEVA_QNTDB_API roomId_XRefHandle {
    KvDbObjectId roomId, groupId;
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> refPath;
    bool operator==(const roomId_XRefHandle& o) const {
        return roomId == o.roomId && xrefHandle == o.xrefHandle && groupId == o.groupId && refPath == o.refPath;
    }
};

/// The data of a room-group style: its name, its extended description and its attributes.
struct ZEVA_QNTDB_API JnDbAreaRoomGroupStyleData {
    QelRmCString name, description;
    QzArray<JnDbAreaRoomGroupData::FreeAttr> freeAttributes;
};

class ZEVA_QNTDB_API JnDbAreaRoomGroupManager {
public:
    using FreeAttrs = QzArray<JnDbAreaRoomGroupData::FreeAttr>;
    static JnDbAreaRoomGroupManager& instance();
    virtual ~JnDbAreaRoomGroupManager();
    JnDbAreaRoomGroupManager(const JnDbAreaRoomGroupManager&) = delete;
    JnDbAreaRoomGroupManager& operator=(const JnDbAreaRoomGroupManager&) = delete;

    /// Fills `group` (a new one when null, not added to a drawing) from every
    /// field of the record; 15 without working drawing.
    [[nodiscard]] virtual Korv::ErrorStatus createRoomGroup(const JnDbAreaRoomGroupData& data,
                                                            ZevaDbRoomGroup*& group) = 0;
    /// Files a new style under the record's description (which also becomes
    /// its extended description) in the working drawing; true when one was
    /// added. An existing entry of that name is left alone: its id, false.
    virtual bool createStyle(const JnDbAreaRoomGroupStyleData& data, KvDbObjectId& id) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus newStyle(const JnDbAreaRoomGroupStyleData& data,
                                                     ZevaDbAreaRoomGroupStyle*& out) = 0;
    /// The record from the group (member texts refreshed); mask cleared.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomGroupData(const ZevaDbRoomGroup* group,
                                                             JnDbAreaRoomGroupData& data) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getStyleData(const ZevaDbAreaRoomGroupStyle* style,
                                                         JnDbAreaRoomGroupStyleData& data) = 0;
    virtual ZevaDbRoomGroup* currentRoomGroup() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getGroupAutoUpdate(bool& out) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getGroupHatching(bool& out) = 0;
    /// Writes the fields whose bits are set into a group open for write; the record's mask is cleared.
    [[nodiscard]] virtual Korv::ErrorStatus setRoomGroupData(ZevaDbRoomGroup* group, JnDbAreaRoomGroupData& data) = 0;
    virtual void setCurrentRoomGroup(ZevaDbRoomGroup* group) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setStyleData(ZevaDbAreaRoomGroupStyle* style,
                                                         const JnDbAreaRoomGroupStyleData& data) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setGroupAutoUpdate(bool value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus toggleGroupHatching() = 0;
    /// Recomputes the list of hatched rooms (with `clearOnly` only empties it); counted.
    virtual void updateAllRoomGroups(bool clearOnly) = 0;
    /// "name value" of every attribute of the drawing's groups and rooms, each once.
    virtual void collectFreeAttributes(QzArray<CString>& texts) = 0;
    /// The record's attributes merged with its style's; the style's list out.
    [[nodiscard]] virtual Korv::ErrorStatus mergeStyleFreeAttributes(JnDbAreaRoomGroupData& data,
                                                                     FreeAttrs& styleList) = 0;
    /// With `create`: a new group in the current space of the working drawing,
    /// the record's flagged fields applied, still open for write (the caller
    /// closes it); null when it cannot be made or added.
    virtual ZevaDbRoomGroup* newRoomGroup(const JnDbAreaRoomGroupData& data, bool create) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getStyleFreeAttributes(const KvDbObject* object, FreeAttrs& out) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getGroupFreeAttributes(const ZevaDbRoomGroup* group, FreeAttrs& out) = 0;

    // ---- area evaluation lists ----------------------------------------------------------
    /// The candidates: groups first (own, seen through references, then those
    /// of other drawing files), then rooms likewise; one added to `groupCount`
    /// per group. Status of the last open of an own or referenced object.
    [[nodiscard]] virtual Korv::ErrorStatus getAreaEvaluation(QzArray<AreaEvalData>& list, int& groupCount) = 0;
    /// Store the user's choice in the drawing's settings object; 335 without one.
    [[nodiscard]] virtual Korv::ErrorStatus saveRoomsForAreaEval(const QzArray<AreaEvalData>& list) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus saveGroupsForAreaEval(const QzArray<AreaEvalData>& list) = 0;
    /// Adds the rooms and groups of the drawing file at `path` (of story
    /// `story`; any story text when empty), ordered by number; 3 when the file
    /// cannot be read.
    [[nodiscard]] virtual Korv::ErrorStatus addExternalAreaEvaluation(QzArray<AreaEvalData>& rooms,
                                                                      QzArray<AreaEvalData>& groups,
                                                                      const CString& path, const CString& story) = 0;

    // ---- group switches, hatch selection and groupings ----------------------------------
    /// The record "HATCHING_INFO" of `db` (null: the working drawing) open in
    /// `mode`: 124 without drawing, 137 without "QZ_GLOBAL_AREAS", 46 for another class.
    [[nodiscard]] virtual Korv::ErrorStatus openGlobalAreasRecord(ZevaDbGlobalAreasRecord*& out, KvDb::OpenMode mode,
                                                                  KvDbDatabase* db) = 0;
    /// The working drawing's "GROUPING_MANAGER", with the same statuses.
    [[nodiscard]] virtual Korv::ErrorStatus openGroupingManager(ZevaDbAreasGroupingManager*& out,
                                                                KvDb::OpenMode mode) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getRoomGroupInfo(bool& out) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getSelHatchAll(bool& out) = 0;
    /// 335 (list untouched) while all groups are hatched.
    [[nodiscard]] virtual Korv::ErrorStatus getSelHatchGroups(QzArray<KvDbObjectId>& ids) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getSelHatchGroupsXRefPath(QzArray<KvDbHandle>& xrefHandles,
                                                                      QzArray<QzArray<KvDbHandle>>& paths) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus toggleRoomGroupInfo() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setSelHatchAll(bool value) = 0;
    /// Replaces the five lists of the hatch selection at once.
    [[nodiscard]] virtual Korv::ErrorStatus setSelHatchGroups(const QzArray<KvDbObjectId>& ids,
                                                              const QzArray<KvDbObjectId>& xrefIds,
                                                              const QzArray<KvDbHandle>& handles,
                                                              const QzArray<KvDbHandle>& xrefHandles,
                                                              const QzArray<QzArray<KvDbHandle>>& paths) = 0;
    /// Whether a stored outline under `pick` has its centroid within 1e-5 of `reference` in x and y.
    virtual bool hasGroupingAtPoint(const KvGePoint2d& pick, const KvGePoint2d& reference) = 0;
    /// The rooms the group hatching draws, each with the one hatched group holding it.
    virtual const QzArray<roomId_XRefHandle>& selectedRooms() = 0;
    virtual void setSelectedRooms(const QzArray<roomId_XRefHandle>& rooms) = 0;
    /// Recomputes the hatched rooms counting `extra` as members as well.
    virtual void updateRoomGroups(const QzArray<roomId_XRefHandle>& extra) = 0;

    /// How often updateAllRoomGroups ran (for tests of its callers).
    static int updateCount();

protected:
    JnDbAreaRoomGroupManager() = default;
};

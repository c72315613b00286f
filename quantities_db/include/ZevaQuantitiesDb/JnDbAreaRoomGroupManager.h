#pragma once
/// \file The room-group manager: how the user interface turns a group record
/// into a room group and back, keeps the free attributes of groups in step with
/// their styles, filters members by attribute and switches group updates.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class ZevaDbAreaRoomGroupStyle;
class ZevaDbRoomGroup;
class KvDbObject;
class KvDbObjectId;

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

    /// How often updateAllRoomGroups ran (for tests of its callers).
    static int updateCount();

protected:
    JnDbAreaRoomGroupManager() = default;
};

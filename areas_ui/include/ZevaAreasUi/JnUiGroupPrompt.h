#pragma once
/// \file The room-group creation prompt of "ZEVA_AREA_GROUP": members (area
/// rooms and room groups, also inside external references) are picked one at a
/// time and highlighted, an empty answer asks for the stamp point and writes
/// the group, and the next group is prepared with the next number. Keywords
/// take several members at once (and end the prompt) or take the last group
/// written back.
#include "ZevaBaseUi/QzUiSelectPrompt.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvdb/KvDbObjectId.h"

#include <vector>

class ZevaDbRoomGroup;

class KV_EXPORT JnUiGroupPrompt : public QzUiSelectPrompt {
public:
    enum Code { kDone = 10, kCancelled = 20, kAgain = 30 };

    /// Loads the last-used room-group settings (dialog mode 0) and prepares the
    /// first group in memory.
    JnUiGroupPrompt();
    /// Discards the pending group and saves the record as the last-used settings.
    ~JnUiGroupPrompt() override;
    JnUiGroupPrompt(const JnUiGroupPrompt&) = delete;
    JnUiGroupPrompt& operator=(const JnUiGroupPrompt&) = delete;

    /// 10 after the selection keyword made its group, 20 cancelled (also by an
    /// empty answer before any member).
    int doPrompt() override;
    int jigHandler() override { return kDone; }
    /// Writes the record's marked fields into the pending group.
    void applyDataChanges() override;
    void updatePromptKeywords(int) override {}

    // ---- keyword handlers ----
    /// Several members through one selection, the stamp point, the group; ends the prompt.
    int selectRooms(QzUiPromptItem* item);
    /// Erases the last group written; the next group takes its number again.
    int undoLastGroup(QzUiPromptItem* item);
    /// The room-group sheet on the record of the group being built; confirmed
    /// with members, the prompt goes on to the stamp point.
    int editProperties(QzUiPromptItem* item);

    JnDbAreaRoomGroupData& groupData() { return mGroupData; }
    /// The record into the palette's controls.
    void refreshPalette();
    const KvArray<KvDbObjectId>& createdGroups() const { return mCreatedGroups; }

private:
    /// The member for an object of the drawing (`containers` empty) or seen
    /// through external references (outermost first); false when the nesting
    /// is not one of an external reference.
    JnDbAreaRoomGroupData::SubRoom member(const KvDbObjectId& id, const std::vector<KvDbObjectId>& containers) const;
    bool hasMember(const JnDbAreaRoomGroupData::SubRoom& member);
    /// Asks for the stamp point; false when cancelled.
    bool askStampPoint();
    /// Writes the record into the pending group and adds it to the drawing; the
    /// members are emptied and the number stepped only when it was added.
    bool finishGroup(bool roomAdded);
    bool postRoomGroup();
    void prepareGroup();
    void unhighlight();

    ZevaDbRoomGroup* mGroup = nullptr;
    JnDbAreaRoomGroupData mGroupData;
    KvArray<KvDbObjectId> mCreatedGroups;
    std::vector<KvDbObjectId> mHighlighted;
    std::vector<KvDbFullSubentPath> mHighlightedPaths;
    bool mPlaceNow = false;
};

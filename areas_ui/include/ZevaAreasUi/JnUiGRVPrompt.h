#pragma once
/// \file The creation of one gross volume: the user picks a closed polyline or
/// a room-bounding object (or, through the keyword, a mass element), the
/// volume-room manager builds the volume room, the user may erase the source
/// and edits the new gross volume in its sheet. Whatever fails or is cancelled
/// leaves nothing of the new gross volume in the drawing.
#include <memory>

#include "ZevaBaseUi/QzUiSelectPrompt.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "kvbase/export.h"
#include "kvge/KvGeMatrix3d.h"

class QelDbMassGroup;
class QzUiPromptItem;

/// One pick of the prompt: the object, the point (snapped to the object), how
/// deep it lies (0 in the drawing, 1 in a block, 2 in an external reference)
/// and the placement of an object seen through an external reference.
struct JnUiGRVPick {
    KvDbObjectId id;
    KvGePoint3d point;
    int nesting = 0;
    KvGeMatrix3d matrix;
};

class KV_EXPORT JnUiGRVPrompt : public QzUiSelectPrompt {
public:
    JnUiGRVPrompt();
    ~JnUiGRVPrompt() override;

    /// 10 when a gross volume was created, 20 cancelled, 30 back to the caller.
    int doPrompt() override;
    /// Writes the whole record into the new volume room.
    void applyDataChanges() override;
    /// The keyword's handler: a mass element becomes the gross volume.
    int selectSolid(QzUiPromptItem* item);

    /// A new mass group with "GRV" = 1 in the current space (kept open); false
    /// when it cannot be appended (nothing is left then).
    bool appendVolumeRoom();
    /// Erases the new volume room with every member.
    void eraseVolumeRoom();
    /// Asks whether the source polyline or mass element is to be erased; false
    /// when the user cancelled (the new volume room is then erased).
    bool askEraseSource(const KvDbObjectId& source);

    const JnDbVolumeRoomData* record() const { return mRecord.get(); }
    /// The gross volume the last successful run made.
    const KvDbObjectId& createdVolumeRoom() const { return mCreated; }

private:
    enum class Source { kOutline, kBody };
    /// Steps 5 to 8 of a pick: the manager builds the volume room from it.
    int createFromPick(const JnUiGRVPick& pick);
    /// Steps 9 to 14 of a pick: erase question, sheet, writing, story, settings.
    int finishVolumeRoom(const KvDbObjectId& picked, Source source, bool solid, const CString& solidStory);
    void newRecord();
    void connectStory();

    std::unique_ptr<JnDbVolumeRoomData> mRecord;
    QelDbMassGroup* mVolumeRoom = nullptr;
    KvDbObjectId mPickedObject;
    KvGePoint3d mPickedPoint;
    KvDbObjectId mCreated;
    int mCollectionType = 0;
    /// The first write of the sheet's values the new volume room did not take (eOk: none).
    Korv::ErrorStatus mUnsaved = Korv::eOk;
};

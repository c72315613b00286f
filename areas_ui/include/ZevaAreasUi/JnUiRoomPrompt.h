#pragma once
/// \file The room prompt of "ZEVA_AREA_ROOM": asks for points inside the
/// boundaries of rooms, builds a room from the settings record for each point,
/// adds it to the drawing and steps the room number; keywords for the boundary
/// set and for taking the last step back.
#include <vector>

#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class ZevaDbAreaRoom;

class KV_EXPORT JnUiRoomPrompt {
public:
    /// Prompt codes of the prompt and its keyword handlers.
    enum Code { kDone = 10, kCancelled = 20, kAgain = 30 };

    /// Loads the last-used room settings (dialog mode 0) and marks the
    /// contour caches outdated.
    JnUiRoomPrompt();
    /// Discards an unfinished room and saves the record, with its stepped
    /// number, as the last-used room settings.
    virtual ~JnUiRoomPrompt();
    JnUiRoomPrompt(const JnUiRoomPrompt&) = delete;
    JnUiRoomPrompt& operator=(const JnUiRoomPrompt&) = delete;

    /// The prompt loop; Esc or Enter end it (20).
    virtual int doPrompt();
    /// Writes the record's modified fields into the room being built.
    virtual void applyDataChanges();

    /// Builds a room around `worldPoint` and adds it; false (with message 4001)
    /// when no room could be made there.
    bool pickRoom(const KvGePoint3d& worldPoint);

    // ---- keyword handlers ----
    int onBoundarySet();
    /// Takes the rooms of the last creation step back; the next room gets the
    /// number of the last one removed.
    int onUndo();

    JnDbAreaRoomData& roomData() { return mRoomData; }
    const KvDbObjectId& lastRoomId() const { return mLastRoomId; }
    const std::vector<KvArray<KvDbObjectId>>& undoGroups() const { return mUndoGroups; }

private:
    /// Adds the open room to the drawing (draw order, story, update); false when
    /// it cannot be appended (the room is then deleted).
    bool appendRoom();
    /// The keyword list of the point prompt ("Local ... _ Global ...").
    CString keywordList() const;
    int callKeyword(const CString& keyword);

    ZevaDbAreaRoom* mRoom = nullptr;
    JnDbAreaRoomData mRoomData;
    std::vector<KvArray<KvDbObjectId>> mUndoGroups;
    KvDbObjectId mLastRoomId;
    bool mFirstPick = true;
    bool mEscape = false;
    int mCollectionType = 2;
};

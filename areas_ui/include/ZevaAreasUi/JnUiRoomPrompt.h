#pragma once
/// \file The room prompt of "ZEVA_AREA_ROOM": asks for points inside the
/// boundaries of rooms, builds a room from the settings record for each point,
/// adds it to the drawing and steps the room number; keywords for rooms from a
/// picked closed object, from a drawn outline and from selected boundary
/// objects, for the boundary set, the room settings and taking the last step back.
#include <vector>

#include "ZevaBaseUi/QzUiSelectPrompt.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class JnUiRoomModeless;
class ZevaDbAreaRoom;

class KV_EXPORT JnUiRoomPrompt : public QzUiSelectPrompt {
public:
    /// Prompt codes of the prompt and its keyword handlers.
    enum Code { kDone = 10, kCancelled = 20, kAgain = 30 };

    /// Loads the last-used room settings (dialog mode 0) and marks the
    /// contour caches outdated.
    JnUiRoomPrompt();
    /// Discards an unfinished room and saves the record, with its stepped
    /// number, as the last-used room settings.
    ~JnUiRoomPrompt() override;

    /// The prompt loop; Esc or Enter end it (20).
    int doPrompt() override;
    /// The prompt never drags.
    int jigHandler() override { return kDone; }
    /// Writes the record's modified fields into the room being built.
    void applyDataChanges() override;
    void updatePromptKeywords(int) override {}

    /// Builds a room around `worldPoint` and adds it; false (with message 4001)
    /// when no room could be made there.
    bool pickRoom(const KvGePoint3d& worldPoint);

    // ---- keyword handlers ----
    /// Rooms from closed polylines, circles and ellipses picked one by one.
    int onPickObject(QzUiPromptItem* item);
    /// One room from an outline drawn point by point; the outline is erased
    /// when the room was made and stays when it was not.
    int onDrawOutline(QzUiPromptItem* item);
    /// Rooms from the contours of one selection of boundary objects (also
    /// inside external references), one per enclosed space; ends the prompt
    /// after a selection that gave a contour.
    int onSelectObjects(QzUiPromptItem* item);
    int onBoundarySet(QzUiPromptItem* item);
    /// Shows the objects that bound rooms until the user answers.
    int onBoundaryObjects(QzUiPromptItem* item);
    /// Takes the rooms of the last creation step back; the next room gets the
    /// number of the last one removed.
    int onUndo(QzUiPromptItem* item);
    /// The room sheet on the next room's record (a new room, with its display
    /// properties); the palette then shows the parameter row the record matches.
    int onSettings(QzUiPromptItem* item);

    /// The palette beside the prompt (null when it could not be made).
    JnUiRoomModeless* palette() const;
    /// The record into the palette's controls.
    void refreshPalette();

    JnDbAreaRoomData& roomData() { return mRoomData; }
    const KvDbObjectId& lastRoomId() const { return mLastRoomId; }
    const std::vector<KvArray<KvDbObjectId>>& undoGroups() const { return mUndoGroups; }
    /// Rooms this prompt added, and the points or outlines where it found no room.
    int roomsMade() const { return mRoomsMade; }
    int misses() const { return mMisses; }

private:
    /// Adds the open room to the drawing (draw order, story, update); false when
    /// it cannot be appended (the room is then deleted). With `holdBottomMove` its
    /// move to the bottom of the draw order may wait for the rooms picked after it.
    bool appendRoom(bool holdBottomMove);
    /// Asks for the stamp point when the automatic stamp is off; false when
    /// that was cancelled.
    bool placeStamp();
    /// Adds the room and steps the number; `group` gets the room. False when
    /// nothing was added.
    bool addRoom(KvArray<KvDbObjectId>& group, bool holdBottomMove = false);
    void addKeywords();
    void showPalette(bool shown);
    /// The palette's parameter row becomes the table row the record matches in
    /// every value; without one the record's name and percentage join its lists.
    void matchParameterRow();

    ZevaDbAreaRoom* mRoom = nullptr;
    JnDbAreaRoomData mRoomData;
    // The draw order moves of the rooms picked one after the other: done as one before
    // anything but the next pick, since a move per room rewrites the whole order.
    JnDbBottomMoves mBottomMoves;
    std::vector<KvArray<KvDbObjectId>> mUndoGroups;
    KvDbObjectId mLastRoomId;
    bool mFirstPick = true;
    int mCollectionType = 2;
    int mRoomsMade = 0;
    int mMisses = 0;
};

/// Asks the user to pick an area room with `prompt` and fills `data` from it;
/// false (and `data` untouched) when nothing or no area room was picked.
KV_EXPORT bool pickAreaRoomData(JnDbAreaRoomData& data, const CString& prompt);

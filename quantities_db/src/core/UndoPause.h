#pragma once
/// \file Switching a drawing's undo recording off for a scope.
#include "kvdb/KvDbDatabase.h"

namespace zq {

/// Switches undo recording off for its lifetime when the drawing records undo.
class UndoPause {
public:
    explicit UndoPause(KvDbDatabase* db) : mDb(db), mWasOn(db->undoRecording()) {
        if (mWasOn) mDb->setUndoRecording(false);
    }
    ~UndoPause() {
        if (mWasOn) mDb->setUndoRecording(true);
    }
    UndoPause(const UndoPause&) = delete;
    UndoPause& operator=(const UndoPause&) = delete;

private:
    KvDbDatabase* mDb;
    bool mWasOn;
};

} // namespace zq

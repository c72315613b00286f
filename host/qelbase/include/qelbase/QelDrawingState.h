#pragma once
/// \file The framework's per-drawing state object and its run switch.
///
/// A drawing's state object says whether the framework keeps track of the objects
/// that operations mark as modified (active) or not (inactive, the default). While
/// it is active, marking an object open for write records its state for undo, flags
/// it modified and remembers it; while inactive, marking does nothing. The run switch
/// is a process-wide flag that modules set around long runs; every change is recorded
/// so that callers can see it was set and set back.
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvDbObject;

class KV_EXPORT QelDrawingState {
public:
    /// The state object of the drawing (the working drawing for null), made on first
    /// use and dropped with the drawing; null without a drawing.
    static QelDrawingState* of(KvDbDatabase* db);

    bool isActive() const { return mActive; }
    void activate() { mActive = true; }
    void deactivate() { mActive = false; }
    /// The bulk-change flag: on while the framework changes many objects of the drawing
    /// at once (an import, a unit change); modules that follow single changes wait.
    bool isBulkChange() const { return mBulkChange; }
    void setBulkChange(bool on) { mBulkChange = on; }

    /// Marks an object of this drawing that is open for write as modified, with undo
    /// recording: 2 while inactive (nothing done), 3 for null, an object of another
    /// drawing or one not open for write.
    [[nodiscard]] Korv::ErrorStatus markModified(KvDbObject* object);
    /// The objects marked since the drawing's state object was made, in order.
    const std::vector<KvDbObjectId>& marked() const { return mMarked; }

    /// The run switch: on while a module's long run is in progress.
    static void setRunSwitch(bool on);
    static bool runSwitch();
    /// Every value the run switch was set to, in order (tests read it).
    static const std::vector<bool>& runSwitchHistory();
    static void clearRunSwitchHistory();

    explicit QelDrawingState(KvDbDatabase* db) : mDb(db) {}
    QelDrawingState(const QelDrawingState&) = delete;
    QelDrawingState& operator=(const QelDrawingState&) = delete;

private:
    KvDbDatabase* mDb;
    bool mBulkChange = false;
    bool mActive = false;
    std::vector<KvDbObjectId> mMarked;
};

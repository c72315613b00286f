#pragma once
/// \file What the editor shows, recorded for tests: redraw and highlighting of
/// entities, the status-bar progress meter, the drawing status bars, help
/// calls, the current colours and viewports.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/compat.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

/// Redraws an entity (null name: the whole drawing). Modes: 1 redraw, 2 hide
/// (undraw), 3 highlight, 4 take the highlight off. RTNORM, or RTERROR for a
/// name that names no object or another mode.
KV_EXPORT int kvedRedraw(const ads_name entity, int mode);

/// Shows the progress meter with a label and a range; 0.
KV_EXPORT int kvedSetStatusBarProgressMeter(const wchar_t* label, int minPos, int maxPos);
/// Moves the meter; 0, or -1 when no meter is shown.
KV_EXPORT int kvedSetStatusBarProgressMeterPos(int pos);
/// Takes the meter away.
KV_EXPORT void kvedRestoreStatusBar();

KV_EXPORT bool kvedDrawingStatusBarsVisible();
KV_EXPORT void kvedShowDrawingStatusBars(bool show);

/// Registers the help of a function; RTNORM.
KV_EXPORT int kvedSetFunHelp(const wchar_t* functionName, const wchar_t* helpFile, const wchar_t* topic, int command);
/// Opens a help file at a topic; RTNORM (the call is recorded).
KV_EXPORT int kvedHelp(const wchar_t* helpFile, const wchar_t* topic, int command);

/// The host's colours; the first is the model-space background (0x00BBGGRR).
struct KvColorSettings {
    DWORD dwGfxModelBkColor;
    DWORD dwGfxLayoutBkColor;
    DWORD dwParallelBkColor;
    DWORD dwModelCrossHairColor;
    DWORD dwLayoutCrossHairColor;
    DWORD dwTextForeColor;
    DWORD dwTextBkColor;
    DWORD dwCmdLineForeColor;
    DWORD dwCmdLineBkColor;
};
/// Fills the colours; true.
KV_EXPORT bool kvedGetCurrentColors(KvColorSettings* settings);

/// The viewport table record "*Active" of the working drawing.
KV_EXPORT KvDbObjectId kvedActiveViewportId();
/// The current viewport: on the Model tab the viewport table record "*Active"; on a layout tab
/// the drawing's current viewport entity, else the paper-space viewport (number 1); null when
/// there is none.
KV_EXPORT KvDbObjectId kvedGetCurViewportObjectId();
/// Writes the view of the screen (VIEWCTR and VIEWSIZE) into the working drawing's viewport
/// table record "*Active"; eNoDrawing without a working drawing, eKeyAbsent without the record.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvedVportsToVportTableRecords();

namespace kvcore {
/// What tests see.
struct KV_EXPORT DisplayRecord {
    std::vector<KvDbObjectId> highlighted; // in highlight order
    std::vector<KvDbObjectId> hidden;
    int redraws = 0;
    /// Drawing-wide display updates (QelDispRepManager::updateDisplay) and the objects the
    /// last one drew, in drawing order.
    int displayUpdates = 0;
    std::vector<KvDbObjectId> lastUpdateDrawn;
    /// The objects handed to the framework's object update (QelDispRepManager::updateObject), in order.
    std::vector<KvDbObjectId> updatedObjects;
    bool meterShown = false;
    std::wstring meterLabel;
    int meterMin = 0, meterMax = 0, meterPos = 0;
    std::vector<std::wstring> helpCalls; // "file|topic|command"
    std::vector<std::wstring> funHelp;   // "function|file|topic|command"
    bool drawingStatusBars = true;
    DWORD modelBackground = 0x000000; // settable by tests
    /// Tests: kvedGetCurrentColors answers false and fills nothing while set.
    bool colorsUnreadable = false;
    /// Every position the meter was moved to since it was last shown, in order.
    std::vector<int> meterPositions;
};
KV_EXPORT DisplayRecord& displayRecord();

/// The drawing-wide display update that REGEN and REGENALL run on the working drawing: the
/// display library installs it when it is loaded (the editor knows no representations). Null
/// (none installed): the commands only redraw the drawing.
using RegenHook = Korv::ErrorStatus (*)(KvDbDatabase* db);
KV_EXPORT void setRegenHook(RegenHook hook);
/// Runs the installed update on the drawing (null: the working one), else redraws the drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus regenerateDrawing(KvDbDatabase* db);
} // namespace kvcore

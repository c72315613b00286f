#pragma once
/// \file The dormer placement prompt: the state its palette mirrors (walls on
/// top, interrupt eave, the shape whose roof values the record holds) and the
/// record being placed. The interactive placement itself ends at once.
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiJigPromptDormer : public QzUiJigPrompt {
public:
    QzUiJigPromptDormer();
    ~QzUiJigPromptDormer() override;

    /// Ends at once: no dormer is placed.
    int doPrompt() override;
    void applyDataChanges() override {}

    JnDbDormerData& data() { return mData; }
    bool wallsOnTop() const { return mWallsOnTop; }
    void setWallsOnTop(bool on) { mWallsOnTop = on; }
    bool interruptEave() const { return mInterruptEave; }
    void setInterruptEave(bool on) { mInterruptEave = on; }
    int currentShape() const { return mCurrentShape; }
    void setCurrentShape(int shape) { mCurrentShape = shape; }
    /// Draws the dragged dormer again from the record; counted for the palette's sake.
    void refreshDragPreview() { ++mRefreshes; }
    int refreshes() const { return mRefreshes; }

private:
    JnDbDormerData mData;
    bool mWallsOnTop = true;
    bool mInterruptEave = false;
    int mCurrentShape = 0;
    int mRefreshes = 0;
};

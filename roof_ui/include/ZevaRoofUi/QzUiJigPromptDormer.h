#pragma once
/// \file The dormer placement prompt of "ZEVA_DORMER": it asks for a roof, then for each
/// dormer's first point, drags the second point with a live preview and creates the dormer
/// at the click, with keywords for the shape, insertion height, walls on top, interrupted
/// eave, mouse height, undo, taking over a dormer's values and the dormer sheet. Its palette
/// edits the same record.
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvbase/export.h"
#include "kvge/KvGePoint3d.h"

class JnUiDormerModeless;
class QzUiJigPromptDormer;
class ZevaDbDormer;

/// The shape keyword's own prompt: the eight shapes and the current one as its default.
class KV_EXPORT QzUiPromptShapeDormer : public QzUiPrompt {
public:
    QzUiPromptShapeDormer(QzUiJigPromptDormer* owner, const CString& currentShape, const CString& itemText,
                          const CString& baseText);
    /// Hands the chosen shape's name to the owner; 40, so the owner asks again.
    int onShapeItem(QzUiPromptItem* item);
    /// The default item again, named after the owner's current shape.
    void resetDefaultItem();

private:
    QzUiJigPromptDormer* mOwner;
};

class KV_EXPORT QzUiJigPromptDormer : public QzUiJigPrompt {
public:
    QzUiJigPromptDormer();
    ~QzUiJigPromptDormer() override;

    /// The whole placement: 10 after the drag ended, 20 when cancelled at a prompt.
    int doPrompt() override;
    int jigHandler() override;
    /// Rebuilds the preview from the record.
    void applyDataChanges() override;
    /// 0 the roof prompt's keywords, 1 first point, 2 drag, 3 mouse height on, 4 off.
    void updatePromptKeywords(int mode) override;
    DragStatus sampler() override;
    bool update() override;
    KvDbEntity* entity() const override;

    /// Creates the dormer at the dragged points; false when none could be made.
    bool createDormer();
    /// 1 when the drag ended with a point, 0 otherwise.
    int dragDormer();
    DragStatus acquireSecondPoint();
    /// The palette's name of the record's shape.
    CString currentShapeName() const;

    // Keyword actions: each answers 30, so the prompt or drag goes on.
    void setShapeByName(const CString& name);
    int onInsertionHeight(QzUiPromptItem* item);
    int onWallsOnTop(QzUiPromptItem* item);
    int onInterruptEave(QzUiPromptItem* item);
    int onMouseHeight(QzUiPromptItem* item);
    int onUndo(QzUiPromptItem* item);
    int onMatch(QzUiPromptItem* item);
    int onDialog(QzUiPromptItem* item);

    JnDbDormerData& data() { return mData; }
    bool wallsOnTop() const { return mWallsOnTop; }
    void setWallsOnTop(bool on) { mWallsOnTop = on; }
    bool interruptEave() const { return mInterruptEave; }
    void setInterruptEave(bool on) { mInterruptEave = on; }
    /// The shape whose roof values the record holds.
    int currentShape() const { return mRoofDataShape; }
    void setCurrentShape(int shape) { mRoofDataShape = shape; }
    /// Draws the dragged dormer again from the record (the palette's changes); counted.
    void refreshDragPreview() {
        ++mRefreshes;
        applyDataChanges();
    }
    int refreshes() const { return mRefreshes; }
    bool mouseHeight() const { return mMouseHeight; }
    const KvDbObjectIdArray& createdIds() const { return mCreatedIds; }
    JnUiDormerModeless* palette() const;

private:
    bool switchPrompt(unsigned message, bool& value);
    void leaveMouseHeight();
    void refreshPalette(bool enabling);

    ZevaDbDormer* mPreview = nullptr;
    JnDbDormerData mData;
    KvGePoint3d mBasePoint, mSecondPoint, mLastPoint, mPickedPoint;
    KvDbObjectIdArray mCreatedIds;
    bool mWallsOnTop = false;
    bool mInterruptEave = false;
    bool mMouseHeight = false;
    bool mPreviewValid = true;
    // Why the dormer service refused the last second point (while the preview is not valid).
    Korv::ErrorStatus mPreviewRefusal = Korv::eOk;
    int mLastStatus = 0;
    int mRoofDataShape = 0;
    int mRefreshes = 0;
};

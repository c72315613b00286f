#pragma once
/// \file The roof-window placement prompt of "ZEVA_ROOFWINDOW": it asks for a roof, drags a
/// preview window over it and places a window at every click, with keywords for free
/// placement, undo, taking over a roof window's values and the roof-window sheet. Its palette
/// edits the same record.
#include "ZevaBaseUi/QzUiJigPrompt.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "kvbase/export.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

class JnUiRWModeless;
class ZevaDbRoofWindow;

class KV_EXPORT QzUiJigPromptRW : public QzUiJigPrompt {
public:
    QzUiJigPromptRW();
    ~QzUiJigPromptRW() override;

    /// 10 when the drag ended, 20 when cancelled at the roof prompt.
    int doPrompt() override;
    int jigHandler() override;
    /// Applies the record to the preview; a refused record puts it at the roof's pick point.
    void applyDataChanges() override;
    /// 0 the roof prompt's keywords, 1 the drag's.
    void updatePromptKeywords(int mode) override;
    DragStatus sampler() override;
    bool update() override;
    KvDbEntity* entity() const override;

    DragStatus acquirePosition();
    /// Moves the point where the window can stand on the record's roof: 1 usable, 0 not.
    int snapToRoof(KvGePoint3d& point);
    /// Appends the preview where the drag ended and makes a fresh one; false when the record
    /// could not be placed there or the drag's last point could not be moved onto the roof
    /// (nothing placed, the refusal said).
    bool placeWindow();
    /// 1 when the drag ended with a point, 0 otherwise.
    int dragWindow();

    int onFree(QzUiPromptItem* item);
    int onUndo(QzUiPromptItem* item);
    int onMatch(QzUiPromptItem* item);
    int onDialog(QzUiPromptItem* item);

    /// The height the cursor is taken to: by the user system's X axis, a side of the roof's
    /// extents (the axis's components are compared exactly).
    static double depthFor(const KvDbExtents& extents, const KvGeVector3d& ucsXAxis);

    JnDbRoofWindowData& data() { return mData; }
    const KvDbObjectIdArray& createdIds() const { return mCreatedIds; }
    bool noHeightRange() const { return mNoHeightRange; }
    bool applyFailed() const { return mApplyFailed; }
    const KvGePoint3d& roofPickPoint() const { return mRoofPickPoint; }
    JnUiRWModeless* palette() const;

private:
    ZevaDbRoofWindow* mPreview = nullptr;
    JnDbRoofWindowData mData;
    KvGePoint3d mPosition, mLastPoint, mRoofPickPoint;
    KvDbObjectIdArray mCreatedIds;
    int mLastStatus = 0;
    bool mApplyFailed = false;
    bool mNoHeightRange = false;
    bool mOffRoof = false; // the last point the drag took could not be moved onto the roof
    // Whether the drawing held the window-style dictionary and its standard style when the prompt
    // started: a run that leaves no window in the drawing takes back what it made of them.
    bool mHadStyleDictionary = false;
    bool mHadStandardStyle = false;
    KvDbExtents mRoofExtents;
};

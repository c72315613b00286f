#pragma once
/// \file The dormer property sheet: shape buttons, the main, roof, walls and
/// window pages and the preview, on one dormer record. In edit mode every
/// change is built on trial; OK stays disabled while the values cannot be
/// built, and a failed build asks once whether to keep the values.
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvbase/export.h"

class JnUiDormerMainGrid;
class JnUiDormerPreviewGroup;
class JnUiDormerRoofGrid;
class QzUiButton;

/// A shape button: draws the bitmap of the shape its name names.
class KV_EXPORT JnUiDormerMRUButton : public QzUiMRUButton {
public:
    explicit JnUiDormerMRUButton(unsigned id);
    /// The shape (0–7) whose text is the name, -1 for none.
    static int shapeOfName(const CString& name);

protected:
    void drawCustomImage(const CRect& rect, CDC& dc, COLORREF background) override;
};

class KV_EXPORT JnUiDormerPropertySheet : public QzUiPropertySheet {
public:
    static constexpr UINT kSheetId = 10008, kShapeButtons = 12101, kPreviewGroup = 12127;
    static constexpr UINT kCalculationErrorMessage = 30000;

    JnUiDormerPropertySheet(CWnd* parent, UINT selectPage);
    ~JnUiDormerPropertySheet() override;

    void addPreviewGroup() override;
    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;
    /// The eight shape names into the button row.
    bool restoreDialogSettings() override;
    bool saveDialogSettings() override { return true; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    /// Record to controls; false when an expected control is missing (the rest is still set).
    bool setDormerData(const JnDbDormerData& data);
    /// Controls to record; false when an expected control is missing.
    bool getDormerData(JnDbDormerData& data);

    /// The status of each trial build: 0 keeps the values as the last valid ones and
    /// enables OK, 16 changes nothing, anything else disables OK and, once, asks.
    void onCalculationStatus(int status);
    /// The question after a failed build (posted, never asked from inside a build).
    void onCalculationError();

    int currentShape() const { return mCurrentShape; }
    void setCurrentShape(int shape) { mCurrentShape = shape; }
    double wallElevationLimit() const { return mWallElevationLimit; }
    void setWallElevationLimit(double z) { mWallElevationLimit = z; }
    const JnDbDormerData& lastValidData() const { return mLastValidData; }
    /// Takes the record as the last valid data only while there is none yet.
    void initLastValidData(const JnDbDormerData& data);
    int pendingStatus() const { return mPendingStatus; }

    /// Saves the roof grid's values under the current shape and shows the stored ones of `shape`.
    void swapRoofDefaults(int shape);
    /// The front-wall and side-wall grids follow walls on top (1004) and interrupt eave (1005).
    void updateWallGridsEditable();

    JnUiDormerRoofGrid* roofGrid() const;
    JnUiDormerMainGrid* mainGrid() const;
    JnUiDormerPreviewGroup* previewGroup() const;
    QzUiMRUButtonCollection* shapeButtons() const;

private:
    QzUiAbstractProperty* wallsPageChild(unsigned id) const;
    static bool isTicked(QzUiAbstractProperty* box);

    JnDbDormerData mLastValidData;
    int mPendingStatus = 0;
    int mCurrentShape = 0;
    double mWallElevationLimit = 0.0;
};

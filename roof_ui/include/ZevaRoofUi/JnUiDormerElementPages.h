#pragma once
/// \file The walls and window pages of the dormer property sheet: whether the dormer gets
/// walls and windows, the wall records of its side and front walls and the record of the
/// opening in its front wall.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaRoofDb/JnDbDormerWallData.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyData.h"
#include "kvbase/export.h"

struct JnUiDormerGridReader;

/// One wall record (the side walls, or the front wall) as a two-column grid: style, base
/// width, justification, graph line, clean-up, elevation and reversal, each row editable only
/// where the record's state allows it. A value that differs among the walls the record stands
/// for shows text 1851.
class KV_EXPORT JnUiDormerWallGrid : public QzUiGridProperty<JnDbDormerWallData> {
public:
    explicit JnUiDormerWallGrid(unsigned id);
    ~JnUiDormerWallGrid() override;
    /// Set by the sheet; in placing mode (edit mode 0) the grid clears it on every fill.
    void setElevationEditable(bool on) { mElevationEditable = on; }
    bool elevationEditable() const { return mElevationEditable; }
    /// Whether the wall style refers to the base width, as found by the last fill.
    bool baseWidthEditable() const { return mBaseWidthEditable; }
    void getComboBoxItems(CStringArray& items) const override;
    void updateGridFromValue() override;
    /// Reads the current cell's row back; a refused value fails the exchange and the record
    /// keeps its value.
    void updateValueFromGrid(CDataExchange* pDX) override;

private:
    friend struct JnUiDormerGridReader;
    bool mBaseWidthEditable = false;
    bool mElevationEditable = false;
};

class KV_EXPORT JnUiDormerWallPage : public QzUiPropertyPage {
public:
    static constexpr unsigned kCreateWalls = 1011, kFrontDifferent = 1015, kSideWalls = 1014, kFrontWall = 1013;
    explicit JnUiDormerWallPage(const CString& moduleName = CString(L"ZevaRoofUi"), UINT pageId = 1016,
                                UINT resizeLayoutId = 1069, UINT captionId = 0);
    ~JnUiDormerWallPage() override;
    unsigned getHelpId() override { return 1016 + 26000; }
    BOOL OnInitDialog() override;
    /// Refused while a grid holds a value that does not pass its checks.
    BOOL OnKillActive() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    /// Reloads the page and tells the sheet with the id of the control that changed.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The front-wall box and the side-walls grid follow the create-walls box.
    void updateWallControls();
    /// The front-wall grid is live while both boxes are ticked; just ticked (`initial` false),
    /// the front wall takes a starting elevation.
    void updateFrontWallControls(bool initial);
};

/// The dormer's opening as a two-column grid: window or window assembly, style, size or
/// distances from the wall's edges, parapet height, rise and frame distance.
class KV_EXPORT JnUiDormerWindowGrid : public QzUiGridProperty<JnDbDormerWindowAssemblyData> {
public:
    explicit JnUiDormerWindowGrid(unsigned id);
    ~JnUiDormerWindowGrid() override;
    void getComboBoxItems(CStringArray& items) const override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;

    bool createStyleActive() const { return mCreateStyleActive; }
    bool parapetHeightActive() const { return mParapetHeightActive; }
    bool riseActive() const { return mRiseActive; }
    bool frameDistanceActive() const { return mFrameDistanceActive; }
    bool fixedSizeStyle() const { return mFixedSizeStyle; }

private:
    friend struct JnUiDormerGridReader;
    bool mCreateStyleActive = false;
    bool mParapetHeightActive = false;
    bool mRiseActive = false;
    bool mFrameDistanceActive = false;
    bool mFixedSizeStyle = false;
};

class KV_EXPORT JnUiDormerWindowPage : public QzUiPropertyPage {
public:
    static constexpr unsigned kCreateWindows = 1008, kGrid = 1012, kReveals = 1009, kEndcaps = 1010, kPicture = 1031,
                              kCreateWalls = 1011;
    explicit JnUiDormerWindowPage(const CString& moduleName = CString(L"ZevaRoofUi"), UINT pageId = 1024,
                                  UINT resizeLayoutId = 1070, UINT captionId = 0);
    ~JnUiDormerWindowPage() override;
    unsigned getHelpId() override { return 1024 + 26000; }
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    /// Runs the reveals and end-caps dialogs from their buttons; reloads the page and tells the sheet.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The create-windows box follows the walls page's create-walls box; the grid and both
    /// buttons follow the create-windows box.
    void updateWindowControls();
    /// The end-caps button is live while windows are made and the opening has no reveals.
    void updateEndcapsButton(bool windowsOn);
    bool revealsPresent() const { return mRevealsPresent; }

private:
    JnUiDormerWindowGrid* grid() const;
    bool mRevealsPresent = false;
};

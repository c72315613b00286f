#pragma once
/// \file The walls and window pages of the dormer property sheet: whether the
/// dormer gets walls and windows, and the few wall and window values the
/// sheet exchanges with its record.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaRoofDb/JnDbDormerWallData.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyData.h"
#include "kvbase/export.h"

/// Wall elevation and base width of the side walls or the front wall.
class KV_EXPORT JnUiDormerWallGrid : public QzUiGridProperty<JnDbDormerWallData> {
public:
    explicit JnUiDormerWallGrid(unsigned id);
    ~JnUiDormerWallGrid() override;
    /// Read-only grids show their values without editors and take nothing.
    void setEditableGrid(bool on) { mEditable = on; }
    bool editableGrid() const { return mEditable; }
    void updateGridFromValue() override;
    /// A wall elevation above the sheet's limit by more than 0.00001 is refused (text 4017).
    void updateValueFromGrid(CDataExchange* pDX) override;

private:
    bool mEditable = true;
};

class KV_EXPORT JnUiDormerWallPage : public QzUiPropertyPage {
public:
    static constexpr unsigned kCreateWalls = 1011, kFrontDifferent = 1015, kSideWalls = 1014,
                              kFrontWall = 1013;
    explicit JnUiDormerWallPage(const CString& moduleName = CString(L"ZevaRoofUi"), UINT pageId = 1016,
                                UINT resizeLayoutId = 1069);
    ~JnUiDormerWallPage() override;
    unsigned getHelpId() override { return 1016 + 26000; }
    /// Tells the sheet with the id of the control that changed.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};

/// Height, length and parapet height of the dormer's window assembly.
class KV_EXPORT JnUiDormerWindowGrid : public QzUiGridProperty<JnDbDormerWindowAssemblyData> {
public:
    explicit JnUiDormerWindowGrid(unsigned id);
    ~JnUiDormerWindowGrid() override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
};

class KV_EXPORT JnUiDormerWindowPage : public QzUiPropertyPage {
public:
    static constexpr unsigned kCreateWindows = 1008, kGrid = 1012;
    explicit JnUiDormerWindowPage(const CString& moduleName = CString(L"ZevaRoofUi"), UINT pageId = 1024,
                                  UINT resizeLayoutId = 1070);
    ~JnUiDormerWindowPage() override;
    unsigned getHelpId() override { return 1024 + 26000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The window grid is enabled exactly while the create-windows box is ticked.
    void updateControls();
};

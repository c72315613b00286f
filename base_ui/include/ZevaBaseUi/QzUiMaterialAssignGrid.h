#pragma once
/// \file The grid in which the material of each component of a style or an
/// object is chosen, with where it comes from (style or object). Columns are
/// chosen by a mask; their widths are kept in the registry by column title.
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseUi/QzUiGridProperty.h"

class KV_EXPORT QzUiMaterialAssignGrid : public QzUiGridProperty<QzDbMaterialData> {
public:
    enum Column : int { colNumber = 0x1, colComponent = 0x2, colMaterial = 0x4, colSource = 0x8 };
    // Context-menu commands: all selected rows take their material from the
    // style (11) or the object (12), or one chosen material definition (14).
    enum MenuCommand : UINT { cmdSourceStyle = 11, cmdSourceObject = 12, cmdChooseMaterial = 14 };
    // The control id of the material pages' grids, also the registry value's name.
    static constexpr unsigned kGridId = 12170;

    explicit QzUiMaterialAssignGrid(unsigned id = kGridId);
    ~QzUiMaterialAssignGrid() override;

    /// Takes effect at the next load.
    void setColumnMask(int mask) { columnMask = mask; }
    void setObjectSourceAllowed(bool allowed) { objectSourceAllowed = allowed; }
    bool isObjectSourceAllowed() const { return objectSourceAllowed; }

    void getComboBoxItems(CStringArray& items) const override;
    void getComboBoxStyle(DWORD& style) const override { style = CBS_DROPDOWNLIST; }
    void getCheckBoxData(CString&, int&) const override {}
    void saveColumnSizesToReg(UINT id, const CString& section) override;
    void restoreColumnSizesFromReg(UINT id, const CString& section) override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    void updateGridFromValue() override;

    void OnContextMenu(CWnd* window, CPoint point);
    void OnMenuCommand(UINT id);

protected:
    void fillHeaderRow();
    void fillRow(int index, const QzDbMaterialCompData& comp);

    int columnMask = 0;
    bool objectSourceAllowed = false;
    bool rowsChanged = false;
    CString columnSizesKey;

    DECLARE_MESSAGE_MAP()
};

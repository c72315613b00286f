#pragma once
/// \file The grid in which display components of one representation are
/// edited: one row per component, one column per property chosen by a column
/// mask, the hatch columns only for hatch components. Column widths are kept
/// in the registry by column title, because the set of columns varies.
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"

#include <map>
#include <string>

class KV_EXPORT QzUiDispPropGrid : public QzUiGridProperty<QzDbPropsDataPtr> {
public:
    enum Column : int {
        colName = 0x001,
        colVisible = 0x002,
        colByMaterial = 0x004,
        colLayer = 0x008,
        colColor = 0x010,
        colLinetype = 0x020,
        colLinetypeScale = 0x040,
        colLineweight = 0x080,
        colHatchPattern = 0x100,
        colHatchScale = 0x200,
        colHatchAngle = 0x400,
        colHatchSwitch = 0x800,
    };
    static constexpr int kEntityColumns = 0x0FF, kAllColumns = 0xFFF, kNoMaterialColumns = 0xFFB;
    // The registry value's id (the control id of the pages' grids).
    static constexpr unsigned kWidthsId = 12131;

    explicit QzUiDispPropGrid(int id);

    /// Takes effect at the next load.
    void setColumnMask(int mask) { columnMask = mask; }
    int getColumnMask() const { return columnMask; }
    /// The column of a property bit under the current mask; -1 when not shown.
    int columnOf(int bit) const;
    /// The texts the name column shows for components of these names (the names themselves stay
    /// as they are filed, since drawing code finds components by them); other names are shown as
    /// they are.
    void setComponentTexts(std::map<std::wstring, CString> texts) { componentTexts = std::move(texts); }

    void getComboBoxItems(CStringArray& items) const override;
    void getComboBoxStyle(DWORD& style) const override { style = CBS_DROPDOWNLIST; }
    void callButtonDialog(CWnd* editor) override;
    void getCheckBoxData(CString& text, int& image) const override;
    void saveColumnSizesToReg(UINT id, const CString& key) override;
    void restoreColumnSizesFromReg(UINT id, const CString& key) override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    void updateGridFromValue() override;

protected:
    void fillHeaderRow(int mask);
    void fillRow(int index, QzDbPropsData* data);
    CString columnHeaderText(int column) const;

    int columnMask = 0;
    bool rowsChanged = true;
    CString columnSizesKey;
    std::map<std::wstring, CString> componentTexts;
};

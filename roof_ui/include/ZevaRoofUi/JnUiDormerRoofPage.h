#pragma once
/// \file The roof page of the dormer property sheet: a two-column grid bound to
/// the dormer's roof record. Which rows it shows, which of them are editable and
/// how a typed value is checked depends on the dormer shape; below the shape's
/// rows follow the eave type, the roof style and three read-only rows that
/// describe the style (display priority, material, umbrella flag).
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaRoofDb/JnDbDormerRoofData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiDormerRoofGrid : public QzUiGridProperty<JnDbDormerRoofData> {
public:
    explicit JnUiDormerRoofGrid(unsigned id);
    ~JnUiDormerRoofGrid() override;

    /// The shape (0 shed … 7 compass) whose rows the next refill shows.
    void setShape(int shape) { mShape = shape; }
    int shape() const { return mShape; }
    /// Whether the dormer gets walls: a trapezoid's side rows are editable only then.
    void setWallsCreated(bool on) { mWallsCreated = on; }
    bool wallsCreated() const { return mWallsCreated; }
    /// The compass rise (front minus side elevation) as last shown or typed.
    double compassRise() const { return mCompassRise; }

    /// The rows of a shape, the header included; 1 for an unknown shape.
    static int rowCount(int shape);
    /// The row of the style's name for a shape (the eave row is the one above, where shown).
    static int styleRow(int shape);

    /// Rebuilds the rows of the current shape from the bound record.
    void updateGridFromValue() override;
    /// Checks the current cell and writes it into the bound record; a refused
    /// value shows its message and fails the exchange, the record unchanged.
    void updateValueFromGrid(CDataExchange* pDX) override;
    /// The eave types on the eave row, the drawing's mass-element styles on the style row.
    void getComboBoxItems(CStringArray& items) const override;

private:
    void fillCommonRows(int row);
    [[noreturn]] void fail(CDataExchange* pDX);

    int mShape = 0;
    bool mWallsCreated = false;
    double mCompassRise = 0.0;
};

class KV_EXPORT JnUiDormerRoofPage : public QzUiPropertyPage {
public:
    static constexpr unsigned kGridId = 1006;

    explicit JnUiDormerRoofPage(const CString& moduleName = CString(L"ZevaRoofUi"), UINT pageId = 1014,
                                UINT resizeLayoutId = 1068);
    ~JnUiDormerRoofPage() override;

    unsigned getHelpId() override { return 1014 + 26000; }
    BOOL OnInitDialog() override;
    /// An open in-place edit is ended as with Enter first; a refused value keeps the page.
    BOOL OnKillActive() override;
    /// Refreshes the page (which refills the grid) and tells the sheet with the child's id.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Column widths and sort order of the grid under "Dormer\\Dialog".
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    JnUiDormerRoofGrid* grid() const;
};

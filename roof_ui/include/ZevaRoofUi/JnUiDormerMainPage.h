#pragma once
/// \file The main page of the dormer property sheet: the shape, the main
/// dimensions in a small grid, walls on top, interrupt eave, the recreate
/// switch, layer and notes, and the button that takes over an existing dormer.
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvbase/export.h"

/// The shape combo of the main page and the placement palette.
using JnUiDormerShapeCombo = QzUiEnumCombo<ZevaDbDormer::DormerShape>;

namespace zeva::roofui {
/// Registers the eight shapes (texts 5001–5008) in value order.
KV_EXPORT void addShapeItems(JnUiDormerShapeCombo& combo);
} // namespace zeva::roofui

class KV_EXPORT JnUiDormerMainGrid : public QzUiGridProperty<JnDbDormerData> {
public:
    explicit JnUiDormerMainGrid(unsigned id);
    ~JnUiDormerMainGrid() override;

    /// Length (editable only in edit mode), insertion height, roof edge distance (shown only).
    void updateGridFromValue() override;
    /// Takes the current cell: a new length moves the second point along the base line.
    void updateValueFromGrid(CDataExchange* pDX) override;

    double checkLength(CDataExchange* pDX, const CString& text);
    double checkInsertionHeight(CDataExchange* pDX, const CString& text);
};

class KV_EXPORT JnUiDormerMainPage : public QzUiPropertyPage {
public:
    static constexpr unsigned kShapeCombo = 1003, kGrid = 2016, kTakeOver = 2124, kNotes = 2025, kWallsOnTop = 1004,
                              kInterruptEave = 1005, kRecreate = 1082, kLayerGroup = 12139, kPicture = 1095;

    explicit JnUiDormerMainPage(const CString& moduleName = CString(L"ZevaRoofUi"), UINT pageId = 1013,
                                UINT resizeLayoutId = 1067);
    ~JnUiDormerMainPage() override;

    unsigned getHelpId() override { return 1013 + 26000; }
    /// Notes only in edit mode; the recreate switch only for a dormer whose elements were modified.
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    /// A new shape swaps the roof values through the per-shape defaults; 2124 takes over a
    /// dormer; then the page refreshes and tells the sheet with the child's id.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// Hides the sheet, lets the user pick a dormer and takes its values with this dormer's placement.
    void takeOverDormer();

    JnUiDormerMainGrid* grid() const;
    JnUiDormerShapeCombo* shapeCombo() const;
};

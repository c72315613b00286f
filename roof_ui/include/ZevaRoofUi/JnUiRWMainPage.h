#pragma once
/// \file The main page of the roof-window sheet (template 1022): window style, standard size,
/// the size grid (width, height, rise, opening sides), justification, placement by parapet or
/// head distance, free placement, the profile's size and the notes, and taking the values over
/// from a roof window picked in the drawing.
#include <cstdint>

#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

/// The value of the main page's size grid.
struct KV_EXPORT JnUiGridSizeData {
    JnUiGridSizeData() {
        size.width = 1.01;
        size.height = 1.25;
    }
    QzSizeData size;
    bool hasRise = false;
    int16_t opUppSide = 0;
    int16_t opLowSide = 0;
};

class KV_EXPORT JnUiRWMainGrid : public QzUiGridProperty<JnUiGridSizeData> {
public:
    explicit JnUiRWMainGrid(unsigned id);
    ~JnUiRWMainGrid() override;

    /// Whether width and height can be edited (shown at the next fill).
    void setSizesEditable(bool editable) { mSizesEditable = editable; }
    bool sizesEditable() const { return mSizesEditable; }
    /// The text of an opening-side value 0, 1 or 2 (empty for others).
    static CString sideText(int side);

    void getComboBoxItems(CStringArray& items) const override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;

private:
    bool mSizesEditable = false;
};

class KV_EXPORT JnUiRWMainPage : public QzUiPropertyPage {
public:
    enum ControlId : unsigned {
        kGrid = 1084,
        kPickButton = 2124,
        kNotes = 2025,
        kStyleCombo = 1028,
        kSizesCombo = 1029,
        kJustify = 1027,
        kProfileSize = 1025,
        kFree = 1026,
        kHeadRadio = 1030,
        kParapetRadio = 1081,
        kHeadDist = 1034,
        kParapetDist = 1032
    };

    JnUiRWMainPage(const CString& moduleName = L"ZevaRoofUi", UINT pageId = 1022, UINT resizeLayoutId = 1074,
                   UINT captionId = 0);
    ~JnUiRWMainPage() override;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return 26000 + mPageId; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// Takes over the values of a roof window picked in the drawing.
    void matchRoofWindow();

private:
    UINT mPageId;
};

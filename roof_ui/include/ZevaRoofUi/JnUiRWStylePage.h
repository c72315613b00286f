#pragma once
/// \file The style page of the roof-window sheet (template 1023): the window style itself, its
/// name and description, shape or custom profile, window type, five dimensions and standard
/// sizes, saved into the drawing, reverted or deleted; and the opening-shape group it uses.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

/// A standard opening shape or a custom profile: two lists and the radios between them.
class KV_EXPORT JnUiShapeGroup : public QzUiCompositeProperty {
public:
    JnUiShapeGroup(unsigned groupId, unsigned shapeComboId, unsigned profileComboId, unsigned shapeRadioId,
                   unsigned profileRadioId);
    ~JnUiShapeGroup() override;

    /// Rereads the drawing's profiles; false when a control is missing.
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    int shapeType() const;
    CString profileName() const;
    bool usesProfile() const;
    void setShape(int shape);
    void setProfile(const CString& name);
    void setProfileMode(bool profile);

private:
    unsigned mShapeCombo, mProfileCombo, mShapeRadio, mProfileRadio;
};

/// The five dimensions of the style record.
class KV_EXPORT JnUiRWStyleGrid : public QzUiGridProperty<QzDbFillingStyleData> {
public:
    explicit JnUiRWStyleGrid(unsigned id);
    ~JnUiRWStyleGrid() override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
};

class KV_EXPORT JnUiRWStylePage : public QzUiPropertyPage {
public:
    enum ControlId : unsigned {
        kCatalog = 2090,
        kStyleCombo = 2066,
        kDescription = 2067,
        kSaveAs = 2069,
        kDelete = 2070,
        kImportExport = 2071,
        kKeynote = 2077,
        kSizesButton = 2068,
        kShapeGroup = 2085,
        kShapeCombo = 2074,
        kProfileCombo = 2075,
        kShapeRadio = 2072,
        kProfileRadio = 2073,
        kWindowType = 2076,
        kGrid = 2089
    };
    /// What the page reports to the sheet.
    enum Code : unsigned { kEdited = 0, kStyleChosen = 1, kSavedAs = 2, kDeleted = 3, kImported = 4, kGridEdited = 5 };

    JnUiRWStylePage(const CString& moduleName = L"ZevaRoofUi", UINT pageId = 1023, UINT resizeLayoutId = 1075,
                    UINT captionId = 0);
    ~JnUiRWStylePage() override;

    BOOL OnKillActive() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return 26000 + mPageId; }
    /// Loads the style chosen in the catalogue group; false when it cannot be read.
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    CString currentStyleName() const;
    bool removeStyleFromList(const CString& name);
    /// Asks whether a modified style is saved or discarded; false: stay.
    bool confirmLeaveStyle();
    void getStyleData(QzDbFillingStyleData& style);
    /// Writes the page's style into the drawing; its name.
    CString saveStyle();
    void revertStyle();
    bool changeStyle(const CString& name);
    void editSizes();
    void checkSizes();
    /// Drops or corrects the sizes that do not fit the shape; true when something changed.
    static bool validateSizes(QzDbFillingStyleData& style);
    static bool isSizeValid(const QzDbFillingStyleData& style, const QzSizeData& size);
    /// The record into the working drawing's window style of its name, made when missing.
    static bool writeStyle(const QzDbFillingStyleData& style);

private:
    void showStyle(const QzDbFillingStyleData& style);

    UINT mPageId;
    bool mSwitchingStyle = false;
};

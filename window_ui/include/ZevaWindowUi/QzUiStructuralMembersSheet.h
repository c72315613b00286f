#pragma once
/// \file The member-style sheet: one member style of the working drawing and
/// the member record being prepared, the nine recently used styles (kept under
/// "StructuralMembers\Dialog\MRU", "Entry0" … "Entry8"), the style page with
/// its chooser, value grid and components, the material page and the
/// display-properties page. One style
/// selection is kept between the chooser, the buttons and the material page.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class KvDbCurve;
class QzDbStrData;
class QzUiCatalogGroup;
class QzUiMRUButtonCollection;
class QzUiStyleCombo;
class QzUiStructuralMembersPreview;
class QzUiStructuralMembersStyleGrid;
class QzUiStructuralMembersSheet;
class QzUiStructuralMembersDispPropsPage;
class QzDbStrStyleData;
struct QzDbMaterialData;

/// The style page: the chooser of the drawing's member styles (12067 with its
/// list 12066), the type (12047) and shape (12048) lists, the choice between a
/// shape (12054) and a profile definition (12049, 12055), the priority (12071),
/// the value grid (12068) and the components button. Pending edits are asked
/// about when the page is left or another style is chosen.
class KV_EXPORT QzUiStructuralMembersStylePage : public QzUiPropertyPage {
public:
    static constexpr unsigned kPageId = 11019;
    static constexpr unsigned kChooserId = 12067;
    static constexpr unsigned kStyleListId = 12066;
    static constexpr unsigned kGridId = 12068;
    static constexpr unsigned kTypeListId = 12047;
    static constexpr unsigned kShapeListId = 12048;
    static constexpr unsigned kPriorityId = 12071;
    static constexpr unsigned kDescriptionId = 12029;
    static constexpr unsigned kProfileListId = 12049;
    static constexpr unsigned kShapeChoiceId = 12054;
    static constexpr unsigned kProfileChoiceId = 12055;
    /// The shape list's entry of a section taken from a profile definition.
    static constexpr unsigned kCustomShapeText = 11544;

    QzUiStructuralMembersStylePage();
    unsigned getHelpId() override { return kPageId + 24000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnKillActive() override;
    /// The grid's column widths (and sort order) under "StructuralMembers\Dialog".
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    /// Shows the named style; with `askFlag` pending edits are asked about first
    /// (false, and the previous selection back, when the user cancels).
    bool loadStyle(const CString& name, unsigned askFlag);
    void setStyleData(const QzDbStrStyleData& record);
    /// The page's values; while a new style is being chosen, under the name of
    /// the one chosen before.
    void getStyleData(QzDbStrStyleData& record) const;
    /// Stores the page's values (and the sheet's materials) as the style of its name;
    /// empty when the style or its materials could not be stored (said, counted as
    /// refused, and the page keeps its edits).
    CString storeStyle();
    /// Yes stores, No discards (both reload the chosen style), Cancel keeps the edits: false.
    bool askSaveChanges();
    void reloadSelectedStyle();
    int getGridLayout() const;
    /// Enables the type, shape and profile controls and the components button
    /// for a layout, and gives the grid that layout.
    void updateControls(int layout);
    QzUiStructuralMembersStyleGrid* grid() const;
    /// The grid layout of a member type (and, for a regular member, its shape).
    static int layoutFor(int memberType, int shape);

private:
    QzUiStructuralMembersSheet* sheet() const;
    /// Names the style that was not stored with the status, counts it and keeps the edits.
    void refuseStore(const CString& name, Korv::ErrorStatus status);
    bool mSwitching = false;
};

class KV_EXPORT QzUiStructuralMembersSheet : public QzUiPropertySheet {
public:
    static constexpr unsigned kSheetId = 10008;

    QzUiStructuralMembersSheet(int memberType, CWnd* parent, UINT selectPage);
    ~QzUiStructuralMembersSheet() override;

    int memberType() const { return mMemberType; }
    /// Null changes nothing; otherwise the caption shown instead of the member type's.
    void setTitle(const wchar_t* title);
    const CString& title() const { return mTitle; }

    /// The record's base curve, geometry type and style into the sheet; false when
    /// the style's name cannot be found.
    bool readMemberData(const QzDbStrData& member, const QzDbMaterialData& materials);
    /// The sheet's values back into the record, with the fixed height, story
    /// connection and justification of a new member; false without a style list.
    bool writeMemberData(QzDbStrData& member, QzDbMaterialData& materials, bool forPreview);
    /// Selects the style among the buttons (unless they are the source) and lets
    /// the style page load it; false when the page refuses.
    bool activateStyle(const CString& name, unsigned source);
    bool removeStyle(const CString& name);
    void refreshStyleList();

    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The preview group over the side panel's preview place.
    void addPreviewGroup() override;
    /// Shows the sheet's current values in every preview mode.
    void updatePreview();

    QzUiStructuralMembersStylePage* stylePage() const;
    QzUiMRUButtonCollection* mruButtons() const;
    QzUiStructuralMembersDispPropsPage* displayPage() const;
    QzUiCatalogGroup* chooser() const;
    QzUiStyleCombo* styleList() const;
    QzUiStructuralMembersPreview* preview() const;

private:
    int mMemberType;
    int mGeomType = 0;
    KvDbCurve* mBaseCurve = nullptr;
    CString mTitle;
};

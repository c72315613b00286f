#pragma once
/// \file The apply page of the tender sheet: an object-selection style selects objects,
/// shown as building parts or as rooms; the user ticks objects and catalogue materials
/// of the material styles ticked in a check list and assigns them to the tree. Apply,
/// OK or a confirmed refresh writes the tree into the drawing.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "kvbase/export.h"

class JnUiGaebMaterialsTreeGrid;
class JnUiGaebObjectsTreeGrid;
class JnUiGaebObjectsTreeGridRMM;
class JnUiGaebPropSheet;
class QzUiGroupCheckComboBox;

class KV_EXPORT JnUiGaebApplyPage : public QzUiPropertyPage {
public:
    enum Control : unsigned {
        kStyleList = 1015,
        kSelectionStyle = 1016,
        kMaterials = 1017,
        kObjects = 1018,
        kApply = 1019,
        kAssign = 1020,
        kRemove = 1021,
        kRefresh = 1022,
        kView = 1023,
        kCheckRooms = 1024,
        kRooms = 1025,
    };
    /// Result codes of a refresh besides the selection engine's own.
    enum : int { kRefreshed = 0, kMissingControl = 15, kCancelled = 180 };

    JnUiGaebApplyPage(const CString& moduleName, UINT templateId, UINT captionId = 0);

    unsigned getHelpId() override { return 30000 + getId(); }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    const CString& getObjectFilter() const { return mCurrentView; }
    void setObjectFilter(const CString& filter) { mCurrentView = filter; }
    /// Whether the trees hold assignments or removals not yet written to the drawing.
    bool isDirty() const { return mDirty; }
    void setDirty(bool dirty) { mDirty = dirty; }
    bool isRoomsView() const;

    /// Re-reads the material styles of the drawing into the check list; false without it.
    bool buildStyleList();
    /// The ticked styles after the list was built (all standard-named styles when the
    /// catalogue changed or nothing is ticked).
    void applyTickedStyleDefault(bool catalogueChanged);
    /// The materials of the ticked styles, each named "material (style)".
    void rebuildMaterials(bool keepNodeState);
    /// Rebuilds the shown object tree from the selection style (asking first when the
    /// trees hold unapplied changes); one of the result codes or the engine's status.
    int refresh();
    /// Writes the shown tree into the drawing when dirty. False when the drawing refused an
    /// object's materials: that is named with the status and counts as refused, and the page
    /// stays dirty with the unwritten materials still marked.
    bool apply();
    /// Assigns the ticked materials to the ticked objects of the shown tree.
    void assign();
    /// Marks the ticked entries of the shown tree for removal.
    void remove();
    void showView();

    const QzArray<int>& tickedStyles() const { return mTickedStyles; }
    const JnDbSelectionData_& selection() const { return mSelection; }

private:
    JnUiGaebPropSheet* sheet() const;
    bool autoRefresh() const;
    QzUiGroupCheckComboBox* styleList();
    JnUiGaebMaterialsTreeGrid* materialsGrid();
    JnUiGaebObjectsTreeGrid* objectsGrid();
    JnUiGaebObjectsTreeGridRMM* roomsGrid();
    void reinitSelectionStyle();
    /// Writes the shown tree; a refusal is named and counted, and answers false.
    bool writeShownTree();
    void updateControls();

    bool mDirty = false;
    JnDbSelectionData_ mSelection;
    QzArray<int> mTickedStyles;
    int mCatalogueType = -1;
    CString mCurrentView;
    CString mPreviousSelectionStyle;
};

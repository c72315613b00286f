#pragma once
/// \file The object-selection-style page of the tender sheet: the drawing's named sets of
/// criteria (object types and styles, stories, layers, refurbishment classes, building-part
/// property criteria). A style chooser picks, saves as, deletes, imports and exports the
/// styles; the criteria grid edits the chosen one; objects are picked by hand in the
/// manual-selection dialog. Criteria of modules that are not loaded are hidden and kept
/// when the style is saved. The page asks before edits are lost.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "kvbase/export.h"

class JnDbExtMatSelectionData;
class JnDbSelectionDataObjects;
class JnUiGaebObjSelStyleGrid;
class QzUiCatalogGroup;

class KV_EXPORT JnUiGaebObjSelStylePage : public QzUiPropertyPage {
public:
    enum Control : unsigned {
        kChooser = 1008,
        kStyleList = 1009,
        kDescription = 1010,
        kSaveAs = 1011,
        kDeleteStyle = 1012,
        kImportExport = 1013,
        kKeynote = 2077,
        kGrid = 1077,
        kManualCount = 1076,
        kManualButton = 1074,
    };

    JnUiGaebObjSelStylePage(const CString& moduleName, UINT templateId, UINT captionId);

    unsigned getHelpId() override { return 30000 + getId(); }
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    bool rescanStyles();
    /// False for Cancel; Yes saves, No reverts.
    bool askSaveChanges();
    /// Shows the style of that name; false when the question was cancelled while another
    /// style was chosen (the previous style stays shown with its edits).
    bool loadStyle(const CString& name);
    void revertStyle();
    CString saveStyle();
    void collectStyleData(JnDbExtMatSelectionData& data);
    void applyStyle(JnDbExtMatSelectionData& data);
    bool deleteStyle(const CString& name);
    void pickByHand();

    static void filterObjectTypes(JnDbSelectionData_& styles);
    static void filterBuildingPartKinds(JnDbSelectionDataObjects& objects);
    static void restoreObjectTypes(JnDbSelectionData_& edited, const JnDbSelectionData_& stored);
    static void restoreBuildingPartKinds(JnDbSelectionDataObjects& edited, const JnDbSelectionDataObjects& stored);
    /// The number of hand-picked objects of the kinds shown.
    int manualCount() const;

    JnUiGaebObjSelStyleGrid* grid();
    QzUiCatalogGroup* chooser();
    const JnDbSelectionData_& manualSelection() const { return mManualSelection; }

private:
    // The fresh tree of the drawing with the stored style's ticks; false when the style
    // cannot be read (the fresh tree is built all the same).
    bool buildTree(const CString& name, JnDbExtMatSelectionData& fresh, bool initManual);
    void showCount();
    HWND sheetWindow() const;

    bool mStyleSwitching = false;
    JnDbSelectionData_ mManualSelection;
};

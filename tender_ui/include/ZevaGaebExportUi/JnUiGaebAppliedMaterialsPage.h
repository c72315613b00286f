#pragma once
/// \file The applied-materials page: the outside-catalogue materials assigned to the
/// building parts and rooms of the tender sheet (all objects, the palette's selection)
/// or of the records a quantities sheet handed over. Edits stay in the page; leaving it
/// asks once whether to write them to the drawing. The page resets the tender user
/// interface's mode when it goes.
#include <memory>

#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "kvbase/export.h"

class CToolTipCtrl;
class JnUiGaebObjectMaterialsTreeGrid;
class JnUiGaebObjectMaterialsRmmTreeGrid;

class KV_EXPORT JnUiGaebAppliedMaterialsPage : public QzUiPropertyPage {
public:
    enum Control : unsigned {
        kShowObjects = 1044,
        kCurrency = 1046,
        kRefreshRooms = 1024,
        kView = 10020,
        kObjectType = 1034,
        kObjectsGrid = 1033,
        kRoomsGrid = 10021,
    };

    JnUiGaebAppliedMaterialsPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT captionId = 0);
    /// Ends the catalogue work of the embedded modes and sets the dialog manager's mode back
    /// to "no tender dialog".
    ~JnUiGaebAppliedMaterialsPage() override;

    unsigned getHelpId() override { return 30000 + getId(); }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// Builds both views from the drawing and loads the grids.
    virtual void fillGrids();

    const CString& getObjectFilter() const { return mCurrentView; }
    void setObjectFilter(const CString& filter) { mCurrentView = filter; }

    /// Whether leaving the page would write something: the edited selection or room
    /// model differs from what the drawing holds (override flags do not count).
    bool hasChanges();
    /// Writes the edits into the drawing (the question answered Yes); false when the drawing
    /// refused an object's materials, which is said and counts as refused.
    bool commit();
    /// Shows the chosen object type; the edits of the one shown before stay in the
    /// edited selection.
    void switchObjectType(const CString& name);
    /// Merges rooms new in the drawing into both models, keeping the edits.
    void refreshRooms();
    /// Converts the prices of the shown grids to the drawing currency, asking first.
    void convertCurrency();
    bool noData() const { return mNoData; }
    bool isRoomsView() const;

    const JnDbSelectionData_& editedSelection() const { return mEdited; }
    const JnDbDataRMM& referenceRooms() const { return mReferenceRooms; }
    KvDbObjectIdArray& buildingPartIds() { return mBuildingPartIds; }
    KvDbObjectIdArray& roomIds() { return mRoomIds; }

protected:
    JnUiGaebObjectMaterialsTreeGrid* objectsGrid();
    JnUiGaebObjectMaterialsRmmTreeGrid* roomsGrid();
    int mode() const { return mMode; }

private:
    void loadCurrentObjectType();
    void showCurrentObjectType();
    // Writes the grid's object type back into the edited selection.
    void storeCurrentObjectType();
    void showView(const CString& view, bool enabled);
    HWND sheetWindow() const;

    int mMode;
    bool mNoData = false;
    JnDbSelectionData_ mReference;
    JnDbSelectionData_ mEdited;
    JnDbSelectionDataObjectType mCurrentType;
    int mCurrentKind = -1;
    JnDbDataRMM mReferenceRooms;
    KvDbObjectIdArray mBuildingPartIds;
    KvDbObjectIdArray mRoomIds;
    std::unique_ptr<CToolTipCtrl> mToolTip;
    CString mCurrentView;
};

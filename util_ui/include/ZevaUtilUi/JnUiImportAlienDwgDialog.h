#pragma once
/// \file The foreign-drawing import dialog: the objects to work on (all of model space, picked
/// or quick-selected), the cleaning steps with their values, and the checks run before. OK
/// hands a copy of the record to the import manager and stores the choices.
#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "ZevaUtilDb/JnDbImportAlienDwgManager.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"

class KV_EXPORT JnUiImportAlienDwgDialog : public JnUiDlgWorksheetModal {
public:
    static constexpr UINT kTemplate = 1045, kLayout = 1033;
    enum ControlId : UINT {
        kEntire = 1008,
        kSelected = 1013,
        kPick = 1014,
        kQuickSelect = 1015,
        kCount = 1023,
        kMoveZ = 1011,
        kCreateZ = 1012,
        kSetZ = 1016,
        kConnect = 1017,
        kDeleteProxy = 1019,
        kAudit = 1020,
        kPurge = 1021,
        kMeasurement = 1022,
        kDigits = 1025,
        kMoveZValue = 1024,
        kSetZValue = 1026,
        kConnectValue = 1027,
        kDigitsValue = 1028,
    };
    /// 0 nothing chosen yet, 1 picked (or an empty quick selection), 2 quick-selected.
    enum SelectionMode : int { kNone = 0, kPicked = 1, kQuickSelected = 2 };

    explicit JnUiImportAlienDwgDialog(CWnd* parent);
    ~JnUiImportAlienDwgDialog() override;

    /// 0 when the text of the number field passes, else the message that refuses it.
    static UINT checkValue(UINT field, const CString& text);
    /// The copy's proposed name for a drawing file name: the part before its last full stop
    /// (nothing without one), then text 5029.
    static CString proposedCopyName(const CString& dwgName);

    const KvArray<KvDbObjectId>& selectionList() const { return mSelection; }
    int selectionMode() const { return mSelectionMode; }

    JnDbImportData importData;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void OnOK() override;

protected:
    void pickObjects();
    void OnMoveZ();
    void OnSetZ();
    void OnConnect();
    void OnDigitsAfter();
    void OnEntireDwg();
    void OnSelection();
    void OnKillFocusValue();
    DECLARE_MESSAGE_MAP()

private:
    void fillControls();
    void showSelectionCount(int count);
    void addPickedObjects(const KvDbObjectIdArray& picked);
    void quickSelect();
    bool runQuickSelectPick();
    void checkDistanceField(CDataExchange* pDX, UINT field);
    void enable(UINT id, bool on);
    bool checked(UINT id);
    CString fieldText(UINT id);

    bool mCancelling = false;
    KvArray<KvDbObjectId> mSelection;
    int mSelectionMode = kNone;
};

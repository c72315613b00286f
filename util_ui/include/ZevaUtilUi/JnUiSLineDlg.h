#pragma once
/// \file The symbol-line style dialog (template 1018): chooses, defines, saves, deletes, imports
/// and exports the drawing's symbol-line styles, takes the settings of a picked symbol line, and
/// collects the curves that "ZEVA_2D_SLINE" turns into symbol lines after OK.
#include <memory>

#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "kvdb/KvDbObjectId.h"
#include "kvui/HostControls.h"

class CToolTipCtrl;
class JnDbSymLineStyleData;
class JnUiSLinePreviewWnd;

class KV_EXPORT JnUiSLineDlg : public JnUiDlgWorksheetModal {
public:
    enum ControlId : UINT {
        kTry = 1042,
        kFactor = 1044,
        kTurn = 1045,
        kAdjust = 1046,
        kCount = 1048,
        kPick = 1049,
        kStyleList = 1050,
        kDelete = 1051,
        kImportExport = 1052,
        kDescription = 1053,
        kSave = 1054,
        kDefine = 1055,
        kSelect = 1056,
        kPreviewPlace = 1073,
    };
    static constexpr UINT kTemplateId = 1018;
    static constexpr UINT kResizeLayoutId = 1035;
    static constexpr const wchar_t* kSettingsSection = L"D2Utilities\\LineStyle";

    explicit JnUiSLineDlg(CWnd* parent = nullptr);
    ~JnUiSLineDlg() override;

    // What the command reads after OK.
    const JnDbSymLineStyleData& workingStyle() const { return *mStyle; }
    const KvDbObjectIdArray& conversionList() const { return mConversion; }
    bool eraseChosen() const { return mEraseChosen; }
    bool turn() const { return mTurn; }
    bool adjust() const { return mAdjust; }
    double factor() const { return mFactor; }
    bool modified() const { return mModified; }
    JnUiSLinePreviewWnd* preview() const { return mPreview.get(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    /// Activates the button's tooltip and relays the mouse to it; the button's own
    /// pre-translation of the message.
    virtual BOOL relayToolTip(MSG* msg, CWqUiBitmapButton* button, CToolTipCtrl* tip);

protected:
    void onStyleChanged();
    void onTry();
    void onSelect();
    void onAdjust() {}
    void onTurn();
    void onFactorKillFocus();
    void onImportExport();
    void onDelete();
    void onSave();
    void onDefine();
    void onPick();
    DECLARE_MESSAGE_MAP()

private:
    void readControls();
    void showRecord();
    void refreshPreview();
    void fillStyleList();
    bool askToSaveChanges();
    void loadStyle(const CString& name);
    void saveSettings();
    CString styleListText();
    void selectStyle(const CString& name);
    bool checkFactor(CDataExchange* pDX);

    CWqUiBitmapButton mImportExportButton, mDeleteButton, mSaveButton, mDefineButton, mPickButton;
    std::unique_ptr<CToolTipCtrl> mTips[5];
    bool mModified = false;
    std::unique_ptr<JnUiSLinePreviewWnd> mPreview;
    bool mCancelPressed = false;
    std::unique_ptr<JnDbSymLineStyleData> mStyle;
    KvDbObjectIdArray mConversion;
    bool mEraseChosen = false;
    bool mTurn = false;
    bool mAdjust = false;
    double mFactor = 1.0;
};

#pragma once
/// \file The renumbering and story dialogs of the room commands: the start
/// number (typed, stepped with its up-down control or taken from a picked
/// room) with the step between successive rooms, and the story the selected
/// rooms and groups are connected to.
#include <vector>

#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"

class KV_EXPORT JnUiRoomRenumberDlg : public QzUiDialog {
public:
    JnUiRoomRenumberDlg(UINT templateId = 1547, UINT resizeLayoutId = 1551, CWnd* parent = nullptr);
    ~JnUiRoomRenumberDlg() override;

    unsigned getHelpId() override { return getId() + 10000; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// After OK: the first room's number and the single steps between rooms.
    CString startNumber;
    int step = 0;

protected:
    void OnStartNumberDeltaPos(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int typedStep() const;
    CSpinButtonCtrl mStartSpin, mStepSpin;
};

class KV_EXPORT JnUiRoomStoryDialog : public QzUiDialog {
public:
    JnUiRoomStoryDialog(UINT templateId = 1510, UINT resizeLayoutId = 1519, CWnd* parent = nullptr);
    ~JnUiRoomStoryDialog() override;

    unsigned getHelpId() override { return getId() + 10000; }
    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// No story, no assignment: OK waits for a name.
    void OnOK() override;
    void OnCancel() override;

    std::vector<CString> storyList;
    /// After OK: the story to assign.
    CString storyName;
    unsigned int storyControlId;

private:
    CString typedStory() const;
    void rememberTyped(const CString& name) const;
};

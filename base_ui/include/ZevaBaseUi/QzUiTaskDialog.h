#pragma once
/// \file The system's message dialog: icon, caption, a large main instruction,
/// a scrollable content text, up to three answer buttons in the combinations of
/// the Windows message box and a check box that remembers the answer per user
/// and unit system ("General\TaskDialogs").
#include "kvbase/export.h"
#include "kvui/QelRmDialogs.h"
#include "kvwin/placement.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

class KV_EXPORT QzUiTaskDialog : public QelRmCDialog {
public:
    // Item ids of template 12067 of "ZevaBaseUi".
    enum : int {
        kTemplateId = 12067,
        kMainInstructionId = 12277,
        kContentId = 12278,
        kIconId = 12279,
        kFirstButtonId = 12280,
        kSecondButtonId = 12281,
        kLastButtonId = 12282,
        kBandId = 12284,
        kRememberId = 12285
    };

    // `style`: the button set in bits 0-3 (the message box's MB_OK … MB_RETRYCANCEL),
    // the icon in bits 4-7 (16 error, 32 question, 48 warning, 64 information).
    // Answers IDOK … IDNO, or an answer remembered under `valueName` without
    // showing anything when `allowRemember` is set.
    static unsigned int ShowDialog(CWnd* parent, const CString& caption, const CString& mainInstruction,
                                   const CString& content, const CString& valueName, const CString& helpFile,
                                   unsigned long helpContextId, unsigned int style, bool allowRemember);
    // The answer of a button set when `pressed` ended the dialog (0: none did).
    static unsigned int answerFor(unsigned int style, int pressed);

    ~QzUiTaskDialog() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    virtual void OnPaint();

protected:
    explicit QzUiTaskDialog(CWnd* parent);

    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    void OnClose() { Default(); }
    void OnAnswer(UINT id);
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void layOut();
    void setUpButtons();

    CStatic mMainInstructionCtrl;
    CEdit mContentCtrl;
    CButton mButtons[3];
    CButton mRemember;
    CFont mMainInstructionFont;
    CFont mContentFont;
    CString mCaption;
    CString mMainInstruction;
    CString mContent;
    CString mHelpFile;
    unsigned int mStyle = 64;
    int mPressedButton = 0;
    bool mShowCheckBox = true;
    bool mChecked = false;
    unsigned long mHelpContextId = 0;
};

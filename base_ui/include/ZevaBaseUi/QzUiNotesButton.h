#pragma once
/// \file The notes of an object behind a bitmap button: a click opens the notes
/// dialog, and its OK makes the edited text the button's value.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvui/HostControls.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiNotesDialog : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 10004;
    static constexpr UINT kTextEdit = 12140;

    explicit QzUiNotesDialog(CWnd* parent);
    ~QzUiNotesDialog() override;

    unsigned getHelpId() override { return kTemplate + 12000; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CString m_notes;
};

class KV_EXPORT QzUiNotesButton : public CWqUiBitmapButton, public QzUiLeafProperty<CString> {
public:
    explicit QzUiNotesButton(unsigned int id);
    QzUiNotesButton(unsigned int id, const CString& moduleName);
    ~QzUiNotesButton() override;

    // The text is taken over and the container told however the dialog ends.
    void setForceChildWasChanged(bool force) { mForce = force; }

    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnClicked();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString mModuleName;
    CToolTipCtrl* mToolTip = nullptr;
    bool mForce = false;
};

#pragma once
/// \file The palette beside the insertion of parametric assemblies: the style
/// applied to picked assemblies, the parametric-only filter of the style lists,
/// and one button per keyword of the running prompt. It keeps the filter and
/// the style name from one use to the next.
#include "ZevaBaseUi/QzUiModeless.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class QzUiJigPrompt;

class KV_EXPORT JnUiParamWDAModeless : public QzUiModeless {
public:
    explicit JnUiParamWDAModeless(QzUiJigPrompt* prompt);
    ~JnUiParamWDAModeless() override;

    const CString& getStyleName() const { return mStyleName; }
    void setStyleName(const wchar_t* name) {
        if (name != nullptr) mStyleName = name;
    }
    bool onlyParametric() const { return mOnlyParametric; }
    /// The remembered name into the style list, then the controls read back.
    bool readControls();
    /// The style list shows the remembered name.
    void showStyleName();
    /// The style list filled again through the filter.
    void refreshStyleList();

    BOOL OnInitDialog() override;
    void OnClose() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return 1050 + 24000; }

protected:
    void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void focusCommandLine();

    bool mOnlyParametric = false;
    CString mStyleName;
};

#pragma once
/// \file The palette beside the dormer placement: shape, walls on top,
/// interrupt eave and insertion height go straight into the placed record, and
/// its buttons become keywords of the running prompt.
#include "ZevaBaseUi/QzUiModeless.h"
#include "kvbase/export.h"

class JnDbDormerData;
class QzUiJigPromptDormer;

class KV_EXPORT JnUiDormerModeless : public QzUiModeless {
public:
    static constexpr unsigned kTemplate = 7, kHeight = 1001, kInterruptEave = 1002, kShape = 1064, kWallsOnTop = 1077,
                              kTakeOver = 2124, kSecondKeyword = 2126, kHeightKeyword = 2127, kFirstKeyword = 2128;

    JnUiDormerModeless(QzUiJigPromptDormer* prompt, JnDbDormerData* data);
    ~JnUiDormerModeless() override;

    unsigned getHelpId() override { return kTemplate + 26000; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    /// The controls from the record and the prompt's state.
    void refreshFromData();
    /// The height field and its keyword button only while the height is not taken from the mouse.
    void enableHeightControls(int unused = 0);
    void setHeightRange(double lower, double upper);
    void markHeightModified();
    /// The combo's shape for a text, -2 without the combo.
    int shapeFromText(const CString& text) const;
    CString textFromShape(int shape) const;

    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Closing by hand ends the placement: one Escape, a second one inside a sub-prompt.
    void OnClose() override;

private:
    QzUiJigPromptDormer* mDormerPrompt;
    JnDbDormerData* mData;
};

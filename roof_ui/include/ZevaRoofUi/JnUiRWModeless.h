#pragma once
/// \file The palette beside the roof-window placement: style, standard size, justification
/// and placement by parapet or head distance go straight into the placed record, and its
/// buttons become keywords of the running prompt.
#include "ZevaBaseUi/QzUiModeless.h"
#include "kvbase/export.h"

class JnDbRoofWindowData;

class KV_EXPORT JnUiRWModeless : public QzUiModeless {
public:
    static constexpr unsigned kTemplate = 1019, kProperties = 2128, kUndo = 2126, kMatch = 2124, kFree = 2127,
                              kStyle = 1020, kSizes = 1061, kJustify = 1065, kParapetRadio = 1018, kHeadRadio = 1079,
                              kParapet = 1021, kHead = 1063;

    JnUiRWModeless(QzUiJigPrompt* prompt, JnDbRoofWindowData* data);
    ~JnUiRWModeless() override;

    unsigned getHelpId() override { return kTemplate + 26000; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    /// The controls from the record, and which of them the placement leaves live.
    void updateFromData() override;
    void updateEnabling(int) {}
    /// The range of both distance fields (values strictly between the two), then the controls.
    void setHeightRange(double lowest, double highest);
    /// Marks the distance field of the current placement as modified.
    void markActiveDistanceModified();

    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    JnDbRoofWindowData* mData;
};

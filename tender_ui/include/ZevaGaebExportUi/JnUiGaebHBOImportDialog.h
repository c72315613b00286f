#pragma once
/// \file The small dialog shown before a catalogue group is imported from the outside
/// product-catalogue program: a group or a single position.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebHBOImportDialog : public QzUiDialog {
public:
    enum : unsigned { kTemplate = 10018, kImportGroup = 10017, kImportPosition = 10019 };

    explicit JnUiGaebHBOImportDialog(CWnd* parent = nullptr);

    /// -1 until a button was pressed, 0 after the group button, 1 after the position button.
    int getChoice() const { return mChoice; }

    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return kTemplate + 30000; }

private:
    int mChoice = -1;
};

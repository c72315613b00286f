#pragma once
/// \file The hatch dialog of the floor-area display: the hatch components of
/// the given display properties, from index 16 on, in the hatch grid 1127.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class QzDbPropsData;

class KV_EXPORT JnUi_FA_DispPropsHatch : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 1055, kGrid = 1127;

    explicit JnUi_FA_DispPropsHatch(CWnd* parent);
    ~JnUi_FA_DispPropsHatch() override;

    /// The display properties the grid edits in place; the caller keeps them.
    void setDispProps(QzDbPropsData* data);
    unsigned getHelpId() override { return kTemplate + 10000; }
    /// An edit in the grid marks the dialog modified.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};

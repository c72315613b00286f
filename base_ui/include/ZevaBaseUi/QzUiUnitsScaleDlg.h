#pragma once
/// \file The question whether a change of the drawing unit scales the
/// drawing's objects.
#include "ZevaBaseUi/QzUiDialog.h"

/// Asks whether the drawing's objects are scaled after a change of the drawing unit.
class KV_EXPORT QzUiUnitsScaleDlg : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 12061;
    static constexpr UINT kScaleCheck = 2078;

    explicit QzUiUnitsScaleDlg(CWnd* parent = nullptr);
    ~QzUiUnitsScaleDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return kTemplate + 12000; }

    int scaleObjects = 1;
};

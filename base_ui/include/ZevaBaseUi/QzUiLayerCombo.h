#pragma once
/// \file A bound combo box of the working drawing's layers. The value is a
/// layer name; a typed new name is added to the list and becomes the value.
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiLayerCombo : public CComboBox, public QzUiLeafProperty<CString> {
public:
    // The value starts as the layer of the key in the drawing's layer standard.
    QzUiLayerCombo(unsigned int id, const CString& layerKey);
    ~QzUiLayerCombo() override;

    void setToCurrentLayer();
    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }
    const CString& getDefaultLayerName() const { return mDefaultLayer; }

    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronizeData(CDataExchange* pDX);
    void notifyContainer();

protected:
    void PreSubclassWindow() override;
    void OnSelChange();
    void OnEditChange();
    void OnCBKillfocus();
    void OnDropDown();
    void OnCloseUp();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnMouseOver(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    QzUiComboHelper mHelper;
    bool showTooltips = true;
    CString mDefaultLayer;
    bool mEdited = false;
};

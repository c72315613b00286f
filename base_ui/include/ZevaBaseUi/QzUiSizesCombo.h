#pragma once
/// \file A bound combo box of the size texts of a style; derived classes list
/// the sizes of the current style in initialize().
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"
#include "qelbase/QelRmCString.h"

class KvRxClass;

class KV_EXPORT QzUiSizesCombo : public CComboBox, public QzUiLeafProperty<CString> {
public:
    ~QzUiSizesCombo() override;

    /// The style whose sizes are listed (a display marker "[x]" is dropped); lists them.
    void setStyle(const QelRmCString& name);
    const QelRmCString& getStyle() const { return mStyleName; }
    virtual void setCustomSize(bool custom) { mCustomSize = custom; }
    bool haveCustomSize() const { return mCustomSize; }
    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    /// Fills the list with the sizes of the current style.
    bool initialize() override = 0;
    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronizeData(CDataExchange* pDX);

protected:
    explicit QzUiSizesCombo(unsigned int id);
    void PreSubclassWindow() override;
    void OnSelChange();
    void OnDropDown();
    void OnCloseUp();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnMouseOver(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    const KvRxClass* mStyleClass = nullptr;
    QelRmCString mStyleName;

private:
    QzUiComboHelper mHelper;
    bool showTooltips = true;
    bool mCustomSize = false;
};

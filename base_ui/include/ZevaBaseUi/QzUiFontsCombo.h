#pragma once
/// \file A bound combo box of the installed TrueType font families (the first
/// 500 the system reports); the value is a family name.
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiFontsCombo : public CComboBox, public QzUiLeafProperty<CString> {
public:
    /// At most this many families are listed, each name cut to kFaceLength - 1 characters.
    static constexpr int kMaxFonts = 500;
    static constexpr int kFaceLength = 300;

    explicit QzUiFontsCombo(unsigned int id);
    ~QzUiFontsCombo() override;

    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronizeData(CDataExchange* pDX);

protected:
    void PreSubclassWindow() override;
    void OnSelChange();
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
};

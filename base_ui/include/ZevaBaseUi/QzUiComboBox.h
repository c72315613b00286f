#pragma once
/// \file The framework's general combo boxes: `QzUiComboBox`, bound to the index
/// of the selected item; `QzUiHelperCombo`, unbound, whose subclasses bind
/// themselves and hear of every selection change; `QzUiHelperImageCombo`, the
/// same for an extended combo box with images.
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiComboBox : public CComboBox, public QzUiLeafProperty<int> {
public:
    explicit QzUiComboBox(unsigned int id);
    ~QzUiComboBox() override;

    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }
    QzUiComboHelper& helper() { return mHelper; }

    void exchangeData(CDataExchange* pDX) override;
    virtual void convert(CDataExchange* pDX);
    virtual void checkRange(CDataExchange* pDX);

protected:
    void PreSubclassWindow() override;
    void informTheParent(unsigned int code);

    void OnCBKillfocus();
    void OnCBSelendOk();
    void OnCBEditUpdate();
    void OnSelChange() {}
    void OnDropDown();
    void OnCloseUp();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnMouseOver(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    QzUiComboHelper mHelper;
    bool showTooltips = true;
};

class KV_EXPORT QzUiHelperCombo : public CComboBox {
public:
    QzUiHelperCombo();
    ~QzUiHelperCombo() override;

    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    // After a selection change whose parent exchange succeeded.
    virtual void extendedChangeNotify() = 0;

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

    QzUiComboHelper mHelper;
    bool showTooltips = true;
};

class KV_EXPORT QzUiHelperImageCombo : public CComboBoxEx {
public:
    QzUiHelperImageCombo();
    ~QzUiHelperImageCombo() override;

    // After a selection change whose parent exchange succeeded.
    virtual void imageChangeNotify() = 0;

protected:
    void OnSelChange();
    DECLARE_MESSAGE_MAP()
};

#pragma once
/// \file Bound text combo boxes: the plain one, whose range (two integer texts)
/// checks the typed text as a whole number, and the validating one, which checks
/// the typed text as a name or as a decimal number from 0 to 1000000.
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiMessenger.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiStringComboBox : public CComboBox, public QzUiLeafProperty<CString>, public QzUiMessenger {
public:
    explicit QzUiStringComboBox(unsigned int id);
    ~QzUiStringComboBox() override;

    // Empties the list and adds the texts in order; false at the first text the
    // list refuses (those added so far stay).
    bool AddStrings(QzArray<CString>& strings);
    void setCheckOldVal(bool check) { checkOldVal = check; }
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
    void OnDropDown();
    void OnCloseUp();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnMouseOver(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    bool checkOldVal = true;
    QzUiComboHelper mHelper;
    bool showTooltips = true;
    bool informOnSelEndOk = true;
};

class KV_EXPORT QzUiStringComboBoxValidate : public QzUiStringComboBox {
public:
    explicit QzUiStringComboBoxValidate(unsigned int id);
    ~QzUiStringComboBoxValidate() override;

    void setDoubleType(bool on) { doubleType = on; }
    void setValidData(bool valid) { m_validData = valid; }
    bool validData() const { return m_validData; }

    void checkRange(CDataExchange* pDX) override;

protected:
    // A decimal number from 0 to 1000000; otherwise a message and false.
    bool checkValidDouble(CString& text);
    void OnCBKillfocus();
    void OnKillFocus(CWnd* newWindow);
    DECLARE_MESSAGE_MAP()

private:
    bool m_validData = true;
    bool doubleType = false;
    bool killFocusPending = false;
};

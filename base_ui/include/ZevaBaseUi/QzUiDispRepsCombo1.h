#pragma once
/// \file A bound combo box of the display representations of an object class;
/// flagged representations show a suffix, and the value is the plain name.
#include <map>

#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class KvRxClass;

class KV_EXPORT QzUiDispRepsCombo1 : public CComboBox, public QzUiLeafProperty<CString> {
public:
    explicit QzUiDispRepsCombo1(unsigned int id);
    ~QzUiDispRepsCombo1() override;

    // Fills the names before the first exchange and chooses the initial value.
    void prepareComboContent(const KvRxClass* objectClass);
    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    virtual void convert(CDataExchange* pDX);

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
    CString getDisplayString(const CString& name) const;
    CString getRealString(const CString& display) const;

    QzUiComboHelper mHelper;
    bool showTooltips = true;
    std::map<std::wstring, CString> mNames; // name -> display text, by name (ordinal)
};

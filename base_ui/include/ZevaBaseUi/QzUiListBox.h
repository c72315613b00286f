#pragma once
/// \file Simple bound controls: a list box bound to its selected row (rows may
/// be disabled and drawn grey), a list view and a progress bar whose values the
/// dialog handles itself, and a slider bound to its thumb position.
#include "ZevaBaseUi/QzUiMessenger.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiListBox : public CListBox, public QzUiLeafProperty<int> {
public:
    explicit QzUiListBox(unsigned int id);
    ~QzUiListBox() override;

    int AddString(const wchar_t* text, bool enabled = true);
    int InsertString(int index, const wchar_t* text);
    int DeleteString(unsigned int index);
    void ResetContent();
    virtual BOOL IsItemEnabled(unsigned int index) const;
    int getMaxWidth() const { return m_maxWidth; }

    void exchangeData(CDataExchange* pDX) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT) override {}

protected:
    void PreSubclassWindow() override;
    void OnLBSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void convert(CDataExchange* pDX);
    void updateWidth(const CString& text);
    int m_maxWidth = 0;
};

class KV_EXPORT JnUiListCtrl : public CListCtrl, public QzUiLeafProperty<int> {
public:
    explicit JnUiListCtrl(unsigned int id);
    ~JnUiListCtrl() override;
    void exchangeData(CDataExchange* pDX) override;
};

class KV_EXPORT JnUiProgressCtrl : public CProgressCtrl, public QzUiLeafProperty<int> {
public:
    explicit JnUiProgressCtrl(unsigned int id);
    ~JnUiProgressCtrl() override;
    void exchangeData(CDataExchange* pDX) override;
};

class KV_EXPORT QzUiSliderCtrl : public CSliderCtrl, public QzUiLeafProperty<int>, public QzUiMessenger {
public:
    explicit QzUiSliderCtrl(unsigned int id);
    ~QzUiSliderCtrl() override;
    void exchangeData(CDataExchange* pDX) override;

protected:
    void HScroll(UINT code, UINT position);
    DECLARE_MESSAGE_MAP()

private:
    void convert(CDataExchange* pDX);
    void informTheParent(UINT code);
};

#pragma once
/// \file Bound check list boxes: one check state per row, the horizontal extent
/// kept wide enough for the longest row, and (JnUiCheckListBoxEx) a small push
/// button of the dialog kept at the right end of a row.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiXPThemeUtil.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class QzUiButton;

class KV_EXPORT QzUiCheckListBox : public CCheckListBox, public QzUiLeafProperty<QzArray<bool>> {
public:
    explicit QzUiCheckListBox(unsigned int id);
    ~QzUiCheckListBox() override;

    int AddString(const wchar_t* text, bool enabled = true);
    int DeleteString(unsigned int index);
    void ResetContent();
    // Sets the value of every enabled row; the rows show it at the next load exchange.
    void checkAll(bool check);
    int getMaxWidth() const { return m_maxWidth; }

    void exchangeData(CDataExchange* pDX) override;

protected:
    void updateScrollWidth();
    void updateScrollWidthForString(const CString& text);
    void OnCLSelChange();
    void OnLBCheckSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void convert(CDataExchange* pDX);
    void getValue(QzArray<bool>& states);
    int textWidth(const CString& text);

    int m_maxWidth = 0;
};

class KV_EXPORT JnUiCheckListBoxEx : public QzUiCheckListBox {
public:
    explicit JnUiCheckListBoxEx(unsigned int id);
    ~JnUiCheckListBoxEx() override;

    // `buttonId` names a bound QzUiButton of the same dialog (0: none).
    int AddString(const wchar_t* text, bool enabled, unsigned int buttonId);
    virtual void ResetContent();
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // The rectangle of a row's button: right - 28 to right - 4 over the row.
    static RECT buttonRect(const RECT& item);

protected:
    void moveButtons(bool force);
    void showButton(int row, int showCommand);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    QzArray<QzUiButton*> m_buttons;
    bool m_scrolling = false;
    QzUiXPThemeUtil m_themeUtil;
};

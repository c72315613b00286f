#pragma once
/// \file A drop-down list whose items carry check boxes and form numbered
/// groups, each led by a header: checking a header checks its group, and a
/// header is checked exactly when all its members are. The closed control shows
/// a title made of the checked items; the bound value lists the checked indices.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

// One list item of the group check combo box.
struct tagCHECKCOMBOITEM {
    COLORREF textColor = 0;
    COLORREF selTextColor = 0;
    int group = 0;
    DWORD flags = 0; // bit 0 header, bit 1 checked
    CString text;
    unsigned long long itemData = 0;
};

class QzUiGroupCheckComboBox;

// The helper of the group check combo box: texts and boldness of its items,
// and the checks toggled in its open list.
class KV_EXPORT QzUiGroupCheckComboHelper : public QzUiComboHelper {
public:
    explicit QzUiGroupCheckComboHelper(CComboBox* combo) : QzUiComboHelper(combo) {}

    CString GetItemText(int index) override;
    int GetListItemSpacer(int index) override;
    CString GetEditText() override;
    bool isItemBold(int index) override;
    LRESULT ListBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static QzUiGroupCheckComboBox* activeCombo();
};

class KV_EXPORT QzUiGroupCheckComboBox : public CComboBox, public QzUiLeafProperty<QzArray<int>> {
public:
    // Sent to the combo box by its list after a check changed; wParam = the item.
    static constexpr UINT kSelectionChanged = WM_USER + 102;
    static constexpr DWORD kHeaderFlag = 1;
    static constexpr DWORD kCheckedFlag = 2;

    QzUiGroupCheckComboBox(unsigned int id, CWnd* messageOwner);
    ~QzUiGroupCheckComboBox() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void setParent(CWnd* owner) { m_messageOwner = owner; }

    int AddString(const wchar_t* text, int group, COLORREF textColor = RGB(0, 0, 0),
                  COLORREF selTextColor = RGB(255, 255, 255));
    int DeleteString(unsigned int index);
    void ResetContent();
    CString GetText(int index);
    void SetText(int index, const CString& text);
    virtual int SetItemData(int index, unsigned long long data);
    virtual unsigned long long GetItemData(int index);
    tagCHECKCOMBOITEM* GetCurListItem() const { return m_curListItem; }
    int GetItemGroup(int index);
    bool isHeader(int index);
    int GetHeaderPos(int group);
    int GetGroupCount() const { return m_groupCount; }
    QzUiComboHelper& helper() { return mHelper; }
    HWND GetEditBox() const;
    HWND GetListBox() const;

    int GetCheck(int index);
    int SetCheck(int index, bool check, bool propagate, bool save);
    void SelectAll(bool check);
    bool toggleCheckedItem(int index);
    int getSelectionCount(bool includeHeaders);
    int getSelItemIndex(bool includeHeaders);
    int GetPreviousSelection() const { return m_previousSelection; }
    void SetPreviousSelection(int index) { m_previousSelection = index; }

    void updateTitleText();
    const CString& GetTitleText() const { return m_titleText; }
    void ChangeTitleWithSelection(bool on) { m_changeTitleWithSelection = on; }
    bool isChangeTitleWithSelection() const { return m_changeTitleWithSelection; }
    void IncludeGroupsInTitle(bool on) { m_includeGroupsInTitle = on; }
    bool isIncludeGroupsInTitle() const { return m_includeGroupsInTitle; }
    void showErrorOnEmptySelection(bool on) { m_showErrorOnEmptySelection = on; }
    bool isShowErrorOnEmptySelection() const { return m_showErrorOnEmptySelection; }
    void SetToolTip(int on) { m_toolTip = on; }
    void SetBackColor(COLORREF color);
    void SetFont(CFont* font, BOOL redraw = TRUE);

    virtual bool saveSelectionToReg(const CString& section);
    virtual bool restoreSelectionFromReg(const CString& section);

    void exchangeData(CDataExchange* pDX) override;
    void convert(CDataExchange* pDX);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

protected:
    tagCHECKCOMBOITEM* GetCustomItemData(int index);
    int SetCustomItemData(int index, tagCHECKCOMBOITEM* record);
    void PreSubclassWindow() override;

    int OnCreate(CREATESTRUCTW* cs);
    void OnDestroy();
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnMouseOver(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    void OnDropDown();
    void OnCloseUp();
    LRESULT OnSelectionChanged(WPARAM wParam, LPARAM lParam);
    HBRUSH CtlColor(CDC* dc, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    friend class QzUiGroupCheckComboHelper;
    void deleteRecords();
    // Where a member of `group` goes: the first item of a later group, -1 for the end.
    int memberPosition(int group);
    void saveDataFromCombo();
    void setDataInCombo();

    QzUiGroupCheckComboHelper mHelper;
    CString m_titleText;
    int m_groupCount = 0;
    // The number of items of each group (by group number) this box added and still holds:
    // their sum up to a group is where its next member goes, unless items came in otherwise.
    std::vector<int> m_groupSizes;
    int m_previousSelection = 0;
    CFont* m_normalFont = nullptr;
    CFont* m_boldFont = nullptr;
    CBrush* m_backBrush = nullptr;
    tagCHECKCOMBOITEM* m_curListItem = nullptr;
    CWnd* m_messageOwner;
    bool m_changeTitleWithSelection = true;
    bool m_includeGroupsInTitle = false;
    bool m_showErrorOnEmptySelection = false;
    int m_toolTip = 1;
};

#pragma once
/// \file The components of a member style: the style page's button (12075)
/// that runs the components dialog on a working copy of the list, the dialog
/// (names with in-place renaming, add, delete, move, the start and end
/// placements and the component value), its list box and the name editor.
/// Every change goes on to the style page at once; Cancel gives the page back
/// the list it had before.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "mfcx/controls.h"

using QzComponentList = QzArray<QzComponentData>;

class KV_EXPORT QzUiStructuralMembersComponentsButton : public CButton, public QzUiLeafProperty<QzComponentList> {
public:
    static constexpr unsigned kButtonId = 12075;
    explicit QzUiStructuralMembersComponentsButton(unsigned id);
    void exchangeData(CDataExchange* pDX) override;
    bool initialize() override { return true; }
    void onClicked();
    /// Runs the dialog on the button's list; true after OK. The list is the
    /// dialog's after OK and the one it had before after Cancel.
    bool runDialog();

protected:
    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT QzUiComponentsListBox : public CListBox, public QzUiLeafProperty<int> {
public:
    static constexpr int kMaxComponents = 10;
    QzUiComponentsListBox(unsigned id, QzComponentList& components);
    void exchangeData(CDataExchange* pDX) override;
    bool initialize() override;

    bool addComponent();
    bool deleteComponent();
    bool moveComponentUp();
    bool moveComponentDown();
    bool isFirstSelected() const { return getVal() == 0; }
    bool isLastSelected() const { return getVal() == static_cast<int>(mComponents.GetSize()) - 1; }
    bool beginRename(int index);
    /// The name editing's end: item and component `index` take the text.
    void rename(int index, const CString& name);
    void onSelChange();

protected:
    DECLARE_MESSAGE_MAP()

private:
    QzComponentList& mComponents;
};

class KV_EXPORT QzUiComponentsInplaceEdit : public CEdit {
public:
    explicit QzUiComponentsInplaceEdit(QzUiComponentsListBox& list);
    void setIndex(int index) { mIndex = index; }
    /// Ends the editing once; `take` gives the item and its component the text.
    void endEdit(bool take);

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    UINT OnGetDlgCode();
    void OnKillFocus(CWnd* next);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    QzUiComponentsListBox& mList;
    int mIndex = -1;
    bool mEnded = false;
};

class KV_EXPORT QzUiStructuralMembersComponentsDialog : public QzUiDialog {
public:
    static constexpr unsigned kDialogId = 11020;
    QzUiStructuralMembersComponentsDialog(UINT templateId, UINT resizeLayoutId, CWnd* parent);

    bool setComponents(const QzComponentList& list);
    bool getComponents(QzComponentList& list) const;
    const QzComponentList& components() const { return mComponents; }

    unsigned getHelpId() override { return kDialogId; }
    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    void updateButtons(QzUiComponentsListBox& list);
    void showComponent();
    void storeField(unsigned id);
    void copyStartToEnd();

private:
    template <class T>
    T* item(unsigned id) const {
        return dynamic_cast<T*>(getProperty(id));
    }
    QzComponentData* selected();
    QzComponentList mComponents;
};

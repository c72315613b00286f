#pragma once
/// \file A combo box bound to a value of an enumeration through registered
/// text and value pairs (entry i shows text i and stands for value i).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "mfcx/CDialog.h"

template <class E>
class QzUiEnumCombo : public QzUiHelperCombo, public QzUiLeafProperty<E> {
public:
    explicit QzUiEnumCombo(unsigned int id) : QzUiLeafProperty<E>(id) { this->initVal(static_cast<E>(0)); }

    /// Appends an entry; entries are registered before the control is initialised.
    void registerString(const CString& text, E value) {
        mTexts.Add(text);
        mValues.Add(value);
    }
    /// The text of the first entry of that value; empty when there is none.
    CString getStringByValue(E value) const {
        for (INT_PTR i = 0; i < mValues.GetSize(); ++i)
            if (mValues[i] == value) return mTexts[i];
        return CString();
    }
    /// The value of the first entry of exactly that text; -1 (all ones) when none.
    E getValueByString(const CString& text) const {
        for (INT_PTR i = 0; i < mTexts.GetSize(); ++i)
            if (mTexts[i] == text) return mValues[i];
        return static_cast<E>(-1);
    }
    int entryCount() const { return static_cast<int>(mTexts.GetSize()); }
    bool hasString(const CString& text) const {
        for (INT_PTR i = 0; i < mTexts.GetSize(); ++i)
            if (mTexts[i] == text) return true;
        return false;
    }
    /// Drops every entry of that value; when the value was the chosen one, the
    /// first remaining entry becomes chosen. Call initialize() to show the change.
    void removeValue(E value) {
        for (INT_PTR i = mValues.GetSize() - 1; i >= 0; --i)
            if (mValues[i] == value) {
                mTexts.RemoveAt(i);
                mValues.RemoveAt(i);
            }
        if (this->getVal() == value && mValues.GetSize() > 0) this->getVal() = mValues[0];
    }

    bool initialize() override {
        if (!GetSafeHwnd()) return true;
        ResetContent();
        for (INT_PTR i = 0; i < mTexts.GetSize(); ++i) AddString(mTexts[i]);
        return true;
    }

    void exchangeData(CDataExchange* pDX) override {
        if (!this->isInit()) {
            if (!GetSafeHwnd()) SubclassWindow(pDX->PrepareCtrl(static_cast<int>(this->getId())));
            if (GetSafeHwnd()) this->setInit();
            initialize();
        }
        if (!pDX->m_pDlgWnd || !pDX->m_pDlgWnd->GetSafeHwnd() || !GetSafeHwnd()) return;
        const CString multiple = QzUiUtils::getMultipleSelectionString();
        if (pDX->m_bSaveAndValidate) {
            CString shown;
            const int selected = GetCurSel();
            if (selected >= 0) GetLBText(selected, shown);
            else GetWindowText(shown);
            if (this->isMultiSelectModeEnabled()) {
                if (shown == multiple) {
                    this->setMultiSelect();
                    return;
                }
                this->resetMultiSelect();
            }
            pDX->PrepareCtrl(static_cast<int>(this->getId()));
            this->save();
            // The selected entry's text (the edit text when none is selected).
            this->getVal() = getValueByString(shown);
            return;
        }
        if (this->isMultiSelect()) {
            int at = FindStringExact(-1, multiple);
            if (at < 0) at = AddString(multiple);
            SetCurSel(at);
            return;
        }
        const int at = FindStringExact(-1, getStringByValue(this->getVal()));
        if (at >= 0) SetCurSel(at);
    }

    /// After a selection change whose parent exchange succeeded.
    void extendedChangeNotify() override {
        if (QzUiCompositeProperty* container = this->getContainer()) container->childWasChanged(this, 0);
    }

private:
    QzArray<CString> mTexts;
    QzArray<E> mValues;
};

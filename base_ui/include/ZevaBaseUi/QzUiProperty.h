#pragma once
/// \file The value-binding tree of dialogs, sheets, pages, groups, controls
/// and grid cells: composites hold children, leaves hold one value each.
#include <cstdint>
#include <type_traits>

#include "ZevaBaseDb/QzArray.h"
#include "kvbase/export.h"

class CDataExchange;
class CString;
class CWnd;
class QzUiCompositeProperty;

class KV_EXPORT QzUiAbstractProperty {
public:
    explicit QzUiAbstractProperty(unsigned int id);
    virtual ~QzUiAbstractProperty();
    QzUiAbstractProperty(const QzUiAbstractProperty&) = delete;
    QzUiAbstractProperty& operator=(const QzUiAbstractProperty&) = delete;

    virtual void enableMultiSelectMode(bool on);
    virtual QzUiCompositeProperty* getComposite() = 0;
    virtual void exchangeData(CDataExchange* pDX) = 0;
    virtual bool initialize();

    unsigned int getId() const { return mId; }
    void setId(unsigned int id) { mId = id; }
    QzUiCompositeProperty* getContainer() const { return mContainer; }
    // False, and no change, for null or the present container.
    bool setContainer(QzUiCompositeProperty* container);

    bool isInit() const { return (mFlags & kInit) != 0; }
    void setInit() { mFlags |= kInit; }
    void resetInit() { mFlags &= ~kInit; }
    bool isModified() const { return (mFlags & kModified) != 0; }
    void setModified(bool modified);
    bool isMultiSelectModeEnabled() const { return (mFlags & kMultiSelectMode) != 0; }
    bool isMultiSelect() const { return (mFlags & kMultiValue) != 0; }
    // Marks the value as differing; turns the multiple-selection mode on first.
    void setMultiSelect();
    void resetMultiSelect() { mFlags &= ~kMultiValue; }

protected:
    enum Flag : std::uint32_t { kInit = 1, kModified = 2, kMultiSelectMode = 4, kMultiValue = 8 };
    void setFlag(std::uint32_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }

private:
    unsigned int mId;
    QzUiCompositeProperty* mContainer = nullptr;
    std::uint32_t mFlags = 0;
};

class QzUiPropertyIterator;

class KV_EXPORT QzUiCompositeProperty : public QzUiAbstractProperty {
public:
    // 1: a child that stays disabled while its composite edits a multiple selection.
    enum Type { kOrdinary = 0, kSingleObjectOnly = 1 };

    explicit QzUiCompositeProperty(unsigned int id);
    ~QzUiCompositeProperty() override;

    void enableMultiSelectMode(bool on) override;
    QzUiCompositeProperty* getComposite() override { return this; }
    void exchangeData(CDataExchange* pDX) override;
    // What a change of one child means is the business of each dialog, sheet, page and group.
    virtual void childWasChanged(QzUiAbstractProperty* child, unsigned int code) = 0;

    // Takes ownership; false for a null child.
    bool addProperty(QzUiAbstractProperty* child, Type kind = kOrdinary);
    // Deletes the last direct child with the identifier; false when none.
    bool removeProperty(unsigned int id);
    // Depth first, a matching composite before its children; null when absent.
    QzUiAbstractProperty* getProperty(unsigned int id) const;
    QzUiPropertyIterator getIterator() const;

    // Enables or disables a bound window anywhere below, without the policy; false where no window
    // below has the id (a page without that control: nothing to enable, so callers need not test it).
    bool enableProperty(unsigned int id, bool enable);
    // The policy's answer for a direct child; no window changes.
    bool enableProperty(QzUiAbstractProperty* child, bool enable) const;
    bool showProperty(QzUiAbstractProperty* child, bool show) const;
    // A bound window gets the requested enabled state when the policy grants it, else the opposite.
    void enableProperty(CWnd* window, bool enable);
    void showProperty(CWnd* window, bool show);

    unsigned int getLastModifiedChild() const { return mLastModifiedChild; }
    void setLastModifiedChild(unsigned int id) { mLastModifiedChild = id; }

protected:
    friend class QzUiPropertyIterator;
    INT_PTR getChildCount() const { return mChildren.GetSize(); }
    QzUiAbstractProperty* getPropertyAt(INT_PTR index) const;

private:
    bool policy(QzUiAbstractProperty* child, int column) const;
    void applyPolicy(CWnd* window, bool request, int column);

    QzArray<QzUiAbstractProperty*> mChildren;
    QzArray<int> mKinds;
    unsigned int mLastModifiedChild = 0;
};

// Walks the direct children of a composite.
class KV_EXPORT QzUiPropertyIterator {
public:
    explicit QzUiPropertyIterator(const QzUiCompositeProperty* composite) : mComposite(composite) {}
    void first() { mPosition = 0; }
    void last() { mPosition = mComposite ? mComposite->getChildCount() - 1 : -1; }
    void next() { ++mPosition; }
    void previous() { --mPosition; }
    QzUiAbstractProperty* current() const { return mComposite ? mComposite->getPropertyAt(mPosition) : nullptr; }
    bool isDone() const { return current() == nullptr; }

private:
    const QzUiCompositeProperty* mComposite;
    std::int64_t mPosition = 0;
};

// One bound value. Numeric values start at 0, texts and records empty; the
// owning control sets the first value with initVal.
template <class T>
class QzUiLeafProperty : public QzUiAbstractProperty {
public:
    explicit QzUiLeafProperty(unsigned int id) : QzUiAbstractProperty(id), mValue(), mOldValue(), mLow(), mHigh() {}

    QzUiCompositeProperty* getComposite() override { return nullptr; }

    virtual T& getVal() { return mValue; }
    virtual T getVal() const { return mValue; }
    virtual T& getOldVal() { return mOldValue; }
    virtual T getOldVal() const { return mOldValue; }
    virtual void setVal(T value) {
        mOldValue = mValue;
        mValue = value;
    }

    void save() { mOldValue = mValue; }
    // A text goes back to its old value.
    template <class U = T, std::enable_if_t<std::is_same_v<U, CString>, int> = 0>
    void restore() {
        mValue = mOldValue;
    }
    T getLowRange() const { return mLow; }
    T getHighRange() const { return mHigh; }
    bool isRangeEnabled() const { return mRangeEnabled; }
    void setRangeLimits(T low, T high) {
        mLow = low;
        mHigh = high;
        mRangeEnabled = true;
    }
    void enableRange(bool on) { mRangeEnabled = on; }

protected:
    void initVal(T value) {
        mValue = value;
        mOldValue = value;
    }

private:
    T mValue;
    T mOldValue;
    T mLow;
    T mHigh;
    bool mRangeEnabled = false;
};

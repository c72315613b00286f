/// \file The value-binding tree: exchange order, look-up, ownership and the
/// enable policy of children in multiple-selection mode.
#include "ZevaBaseUi/QzUiProperty.h"

#include "mfcx/CDialog.h"
#include "mfcx/CWnd.h"

namespace {

// Rows: the child's kind; columns: 0 enable / 1 disable / 0 show / 2 hide, plus 4
// in multiple-selection mode. Only a single-object child asked to be enabled
// (or shown) in multiple-selection mode is refused.
constexpr bool kPolicy[2][8] = {
    {true, true, true, true, true, true, true, true},
    {true, true, true, true, false, true, true, true},
};

} // namespace

QzUiAbstractProperty::QzUiAbstractProperty(unsigned int id) : mId(id) {}
QzUiAbstractProperty::~QzUiAbstractProperty() = default;

void QzUiAbstractProperty::enableMultiSelectMode(bool on) { setFlag(kMultiSelectMode, on); }
bool QzUiAbstractProperty::initialize() { return true; }

bool QzUiAbstractProperty::setContainer(QzUiCompositeProperty* container) {
    if (!container || container == mContainer) return false;
    mContainer = container;
    return true;
}

void QzUiAbstractProperty::setModified(bool modified) { setFlag(kModified, modified); }

void QzUiAbstractProperty::setMultiSelect() {
    enableMultiSelectMode(true);
    setFlag(kMultiValue, true);
}

QzUiCompositeProperty::QzUiCompositeProperty(unsigned int id) : QzUiAbstractProperty(id) {}

QzUiCompositeProperty::~QzUiCompositeProperty() {
    for (INT_PTR i = mChildren.GetSize() - 1; i >= 0; --i) delete mChildren[i];
}

void QzUiCompositeProperty::enableMultiSelectMode(bool on) {
    QzUiAbstractProperty::enableMultiSelectMode(on);
    for (INT_PTR i = 0; i < mChildren.GetSize(); ++i) mChildren[i]->enableMultiSelectMode(on);
}

void QzUiCompositeProperty::exchangeData(CDataExchange* pDX) {
    for (INT_PTR i = 0; i < mChildren.GetSize(); ++i) mChildren[i]->exchangeData(pDX);
    if (isInit()) return;
    setInit();
    // The second pass brings the children into the state initialize() set up.
    if (initialize()) exchangeData(pDX);
}

bool QzUiCompositeProperty::addProperty(QzUiAbstractProperty* child, Type kind) {
    if (!child) return false;
    child->setContainer(this);
    mChildren.Add(child);
    mKinds.Add(static_cast<int>(kind));
    return true;
}

bool QzUiCompositeProperty::removeProperty(unsigned int id) {
    for (INT_PTR i = mChildren.GetSize() - 1; i >= 0; --i) {
        QzUiAbstractProperty* child = mChildren[i];
        if (child->getId() != id) continue;
        if (!child->getComposite()) {
            if (auto* window = dynamic_cast<CWnd*>(child); window && window->GetSafeHwnd()) window->UnsubclassWindow();
        }
        mChildren.RemoveAt(i);
        if (i < mKinds.GetSize()) mKinds.RemoveAt(i);
        delete child;
        return true;
    }
    return false;
}

QzUiAbstractProperty* QzUiCompositeProperty::getProperty(unsigned int id) const {
    for (INT_PTR i = 0; i < mChildren.GetSize(); ++i) {
        QzUiAbstractProperty* child = mChildren[i];
        if (child->getId() == id) return child;
        if (QzUiCompositeProperty* composite = child->getComposite())
            if (QzUiAbstractProperty* found = composite->getProperty(id)) return found;
    }
    return nullptr;
}

QzUiPropertyIterator QzUiCompositeProperty::getIterator() const { return QzUiPropertyIterator(this); }

QzUiAbstractProperty* QzUiCompositeProperty::getPropertyAt(INT_PTR index) const {
    if (index < 0 || index >= mChildren.GetSize()) return nullptr;
    return mChildren[index];
}

bool QzUiCompositeProperty::enableProperty(unsigned int id, bool enable) {
    auto* window = dynamic_cast<CWnd*>(getProperty(id));
    if (!window) return false;
    window->EnableWindow(enable ? TRUE : FALSE);
    return true;
}

bool QzUiCompositeProperty::policy(QzUiAbstractProperty* child, int column) const {
    if (!child) return false;
    INT_PTR index = mChildren.find(child);
    if (index < 0 || index >= mKinds.GetSize()) return false;
    const int kind = mKinds[index];
    if (kind < 0 || kind > 1) return false;
    return kPolicy[kind][column + (isMultiSelectModeEnabled() ? 4 : 0)];
}

bool QzUiCompositeProperty::enableProperty(QzUiAbstractProperty* child, bool enable) const {
    return policy(child, enable ? 0 : 1);
}

bool QzUiCompositeProperty::showProperty(QzUiAbstractProperty* child, bool show) const {
    return policy(child, show ? 0 : 2);
}

void QzUiCompositeProperty::applyPolicy(CWnd* window, bool request, int column) {
    auto* node = dynamic_cast<QzUiAbstractProperty*>(window);
    if (!node || !window->GetSafeHwnd()) return;
    const bool granted = policy(node, column);
    const bool enabled = granted ? request : !request;
    window->EnableWindow(enabled ? TRUE : FALSE);
}

void QzUiCompositeProperty::enableProperty(CWnd* window, bool enable) { applyPolicy(window, enable, enable ? 0 : 1); }
void QzUiCompositeProperty::showProperty(CWnd* window, bool show) { applyPolicy(window, show, show ? 0 : 2); }

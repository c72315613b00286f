/// \file The components dialog of the member-style page: its button, the list
/// box with add, delete, move and in-place renaming, the placements of the
/// selected component and the live hand-over of the list to the page.
#include "ZevaWindowUi/QzUiStructuralMembersComponents.h"

#include <algorithm>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "kvwin/user.h"
#include "mfcx/CDialog.h"
#include "qelarch/QelDbStyles.h"

namespace {

enum : unsigned {
    kList = 12076,
    kValue = 12095,
    kCopy = 12101,
    kAdd = 12097,
    kDelete = 12098,
    kUp = 12099,
    kDown = 12100,
    kStartShape = 12077,
    kStartEnd = 12078,
    kStartNode = 12079,
    kStartScale = 12080,
    kStartFlag = 12081,
    kStartRotation = 12082,
    kStartDistance = 12083,
    kStartX = 12084,
    kStartY = 12085,
    kEndShape = 12086,
    kEndEnd = 12087,
    kEndNode = 12088,
    kEndScale = 12089,
    kEndFlag = 12090,
    kEndRotation = 12091,
    kEndDistance = 12092,
    kEndX = 12093,
    kEndY = 12094
};
constexpr int kMaxComponentValue = 45575;

using RelativeEndCombo = QzUiEnumCombo<int32_t>;

// The item ids of one end's fields.
struct EndIds {
    unsigned shape, relativeEnd, node, scale, flag, rotation, distance, x, y;
};
constexpr EndIds kStartIds{kStartShape,    kStartEnd,      kStartNode, kStartScale, kStartFlag,
                           kStartRotation, kStartDistance, kStartX,    kStartY};
constexpr EndIds kEndIds{kEndShape, kEndEnd, kEndNode, kEndScale, kEndFlag, kEndRotation, kEndDistance, kEndX, kEndY};

QzUiStructuralMembersStylePage* pageOf(const QzUiAbstractProperty& property) {
    return dynamic_cast<QzUiStructuralMembersStylePage*>(property.getContainer());
}

// The first data exchange binds the control to its dialog item.
template <class Control, class Leaf>
bool bindOnce(Control& control, Leaf& leaf, CDataExchange* pDX) {
    if (leaf.isInit()) return true;
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || !pDX->m_pDlgWnd->GetSafeHwnd()) return false;
    DDX_Control(pDX, static_cast<int>(leaf.getId()), control);
    if (!control.GetSafeHwnd()) return false;
    leaf.setInit();
    (void)leaf.initialize();
    return true;
}

} // namespace

// ---- the button --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiStructuralMembersComponentsButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, onClicked)
END_MESSAGE_MAP()

QzUiStructuralMembersComponentsButton::QzUiStructuralMembersComponentsButton(unsigned id)
    : QzUiLeafProperty<QzComponentList>(id) {}

void QzUiStructuralMembersComponentsButton::exchangeData(CDataExchange* pDX) { (void)bindOnce(*this, *this, pDX); }

void QzUiStructuralMembersComponentsButton::onClicked() {
    const bool ok = runDialog();
    if (QzUiStructuralMembersStylePage* page = pageOf(*this)) {
        if (ok) page->setModified(true);
        page->childWasChanged(page, 0);
    }
}

bool QzUiStructuralMembersComponentsButton::runDialog() {
    auto* dialog =
        new QzUiStructuralMembersComponentsDialog(QzUiStructuralMembersComponentsDialog::kDialogId, 13003, nullptr);
    QzUiStructuralMembersStylePage* page = pageOf(*this);
    if (page != nullptr && !page->addProperty(dialog)) page = nullptr;
    QzComponentList list = getVal();
    (void)dialog->setComponents(list);
    const bool ok = dialog->DoModal() == IDOK;
    // Always true: it copies the dialog's list.
    if (ok) (void)dialog->getComponents(list);
    setVal(list);
    // Removing the child destroys it: the dialog lives for this run only.
    if (page != nullptr) (void)page->removeProperty(QzUiStructuralMembersComponentsDialog::kDialogId);
    else delete dialog;
    return ok;
}

// ---- the list box ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiComponentsListBox, CListBox)
ON_CONTROL_REFLECT(LBN_SELCHANGE, onSelChange)
END_MESSAGE_MAP()

QzUiComponentsListBox::QzUiComponentsListBox(unsigned id, QzComponentList& components)
    : QzUiLeafProperty<int>(id), mComponents(components) {
    initVal(0);
}

bool QzUiComponentsListBox::initialize() {
    for (INT_PTR i = 0; i < mComponents.GetSize(); ++i) AddString(mComponents[i].name.GetString());
    return true;
}

void QzUiComponentsListBox::exchangeData(CDataExchange* pDX) {
    if (!bindOnce(*this, *this, pDX)) return;
    if (pDX->m_bSaveAndValidate) {
        save();
        const int selected = GetCurSel();
        if (selected != LB_ERR && selected < mComponents.GetSize()) {
            setVal(selected);
            DeleteString(static_cast<UINT>(selected));
            InsertString(selected, mComponents[selected].name.GetString());
            SetCurSel(selected);
        }
        return;
    }
    if (GetCount() > 0) SetCurSel(getVal());
}

bool QzUiComponentsListBox::addComponent() {
    if (GetCount() >= kMaxComponents) return false;
    QzComponentData added = mComponents.GetSize() > 0 ? mComponents[mComponents.GetSize() - 1] : QzComponentData();
    added.name = zeva::window::text(11534);
    mComponents.Add(added);
    AddString(added.name.GetString());
    setVal(static_cast<int>(mComponents.GetSize()) - 1);
    return true;
}

bool QzUiComponentsListBox::deleteComponent() {
    const int s = getVal();
    if (s < 0 || s >= mComponents.GetSize() || mComponents.GetSize() <= 1) return false;
    mComponents.RemoveAt(s);
    DeleteString(static_cast<UINT>(s));
    const int count = GetCount();
    setVal(count > 0 ? s % count : 0);
    return true;
}

bool QzUiComponentsListBox::moveComponentUp() {
    const int s = getVal();
    if (s <= 0 || s >= mComponents.GetSize()) return false;
    const QzComponentData moved = mComponents[s];
    mComponents.RemoveAt(s);
    DeleteString(static_cast<UINT>(s));
    mComponents.InsertAt(s - 1, moved);
    InsertString(s - 1, moved.name.GetString());
    setVal(s - 1);
    return true;
}

bool QzUiComponentsListBox::moveComponentDown() {
    const int s = getVal();
    if (s < 0 || s + 1 >= mComponents.GetSize()) return false;
    const QzComponentData moved = mComponents[s];
    mComponents.RemoveAt(s);
    DeleteString(static_cast<UINT>(s));
    mComponents.InsertAt(s + 1, moved);
    InsertString(s + 1, moved.name.GetString());
    setVal(s + 1);
    return true;
}

void QzUiComponentsListBox::onSelChange() {
    save();
    setVal(GetCurSel());
    if (getVal() == getOldVal()) {
        (void)beginRename(getVal()); // the click on the selected name renames it
        return;
    }
    setModified(true);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

bool QzUiComponentsListBox::beginRename(int index) {
    if (index < 0 || index >= GetCount()) return false;
    CRect rect;
    GetItemRect(index, &rect);
    rect.InflateRect(1, 1);
    CString text;
    GetText(index, text);
    auto* editor = new QzUiComponentsInplaceEdit(*this);
    editor->setIndex(index);
    if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL, rect, this, 1)) {
        delete editor;
        return false;
    }
    editor->SetFont(GetFont());
    editor->SetWindowText(text);
    editor->SetCapture();
    editor->SetFocus();
    editor->SetSel(0, -1);
    return true;
}

void QzUiComponentsListBox::rename(int index, const CString& name) {
    if (index < 0 || index >= GetCount() || index >= mComponents.GetSize()) return;
    DeleteString(static_cast<UINT>(index));
    InsertString(index, name.GetString());
    SetCurSel(index);
    mComponents[index].name = name;
}

// ---- the name editor ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiComponentsInplaceEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_GETDLGCODE()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

QzUiComponentsInplaceEdit::QzUiComponentsInplaceEdit(QzUiComponentsListBox& list) : mList(list) {}

void QzUiComponentsInplaceEdit::endEdit(bool take) {
    if (mEnded) return;
    mEnded = true;
    ::ReleaseCapture();
    if (take) {
        CString text;
        GetWindowText(text);
        mList.rename(mIndex, text);
    }
    MSG pending;
    while (::PeekMessageW(&pending, GetSafeHwnd(), 0, 0, PM_REMOVE)) {}
    DestroyWindow();
}

void QzUiComponentsInplaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_TAB || key == VK_RETURN) return endEdit(true);
    if (key == VK_ESCAPE) return endEdit(false);
    CEdit::OnKeyDown(key, repeat, flags);
}

void QzUiComponentsInplaceEdit::OnLButtonDown(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    if (::WindowFromPoint(screen) == GetSafeHwnd()) {
        CEdit::OnLButtonDown(flags, point);
        return;
    }
    endEdit(true); // a click outside takes the name and goes no further
}

UINT QzUiComponentsInplaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void QzUiComponentsInplaceEdit::OnKillFocus(CWnd* next) {
    CEdit::OnKillFocus(next);
    endEdit(true);
}

void QzUiComponentsInplaceEdit::PostNcDestroy() { delete this; }

// ---- the dialog --------------------------------------------------------------------------

QzUiStructuralMembersComponentsDialog::QzUiStructuralMembersComponentsDialog(UINT templateId, UINT resizeLayoutId,
                                                                             CWnd* parent)
    : QzUiDialog(L"ZevaWindowUi", templateId, parent, 3, false, false, 0, 0, false, resizeLayoutId) {
    (void)addProperty(new QzUiComponentsListBox(kList, mComponents));
    (void)addProperty(new QzUiIntEdit(kValue));
    (void)addProperty(new QzUiButton(kCopy, false));
    for (unsigned id : {unsigned(kAdd), unsigned(kDelete), unsigned(kUp), unsigned(kDown)})
        (void)addProperty(new QzUiBitmapButton(id, L"ZevaWindowUi"));
    // In the order of the bound controls: the start end, then the end end with its
    // relative end before its shape.
    const auto addEnd = [this](const EndIds& ids, bool endFirst) {
        auto* shape = new QzUiStyleCombo(ids.shape, QelsDbMemberNodeShape::desc());
        auto* relative = new RelativeEndCombo(ids.relativeEnd);
        relative->registerString(zeva::window::text(11532), 0);
        relative->registerString(zeva::window::text(11533), 1);
        if (endFirst) {
            (void)addProperty(relative);
            (void)addProperty(shape);
        } else {
            (void)addProperty(shape);
            (void)addProperty(relative);
        }
        auto* node = new QzUiIntEdit(ids.node);
        node->setRangeLimits(0, 30000);
        node->enableRange(true);
        (void)addProperty(node);
        auto* scale = new QzUiDistEdit(ids.scale);
        scale->setUnitless(2);
        scale->setRangeLimits(0.0, 1000000.0);
        scale->setIntervalType(QzUiMessenger::kOpen);
        scale->enableRange(true);
        (void)addProperty(scale);
        (void)addProperty(new QzUiButton(ids.flag, false));
        (void)addProperty(new QzUiAngleEdit(static_cast<int>(ids.rotation)));
        for (unsigned id : {ids.distance, ids.x, ids.y}) (void)addProperty(new QzUiDistEdit(id));
    };
    addEnd(kStartIds, false);
    addEnd(kEndIds, true);
}

bool QzUiStructuralMembersComponentsDialog::setComponents(const QzComponentList& list) {
    mComponents.RemoveAll();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) mComponents.Add(list[i]);
    return true;
}

bool QzUiStructuralMembersComponentsDialog::getComponents(QzComponentList& list) const {
    list.RemoveAll();
    for (INT_PTR i = 0; i < mComponents.GetSize(); ++i) list.Add(mComponents[i]);
    return true;
}

BOOL QzUiStructuralMembersComponentsDialog::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"StructuralMembers\\Dialog", L"StructuralMembersComponentsDialog Position");
    return TRUE;
}

bool QzUiStructuralMembersComponentsDialog::initialize() {
    if (auto* list = item<QzUiComponentsListBox>(kList)) updateButtons(*list);
    showComponent();
    return true;
}

QzComponentData* QzUiStructuralMembersComponentsDialog::selected() {
    auto* list = item<QzUiComponentsListBox>(kList);
    if (list == nullptr || mComponents.GetSize() == 0) return nullptr;
    const int index = list->getVal();
    return index >= 0 && index < mComponents.GetSize() ? &mComponents[index] : nullptr;
}

void QzUiStructuralMembersComponentsDialog::updateButtons(QzUiComponentsListBox& list) {
    if (!GetSafeHwnd()) return;
    const int count = list.GetSafeHwnd() ? list.GetCount() : 0;
    const auto enable = [this](unsigned id, bool on) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(kUp, list.getVal() != 0);
    enable(kDown, count > 0 && !list.isLastSelected());
    enable(kDelete, count > 1);
    enable(kAdd, count < QzUiComponentsListBox::kMaxComponents);
}

void QzUiStructuralMembersComponentsDialog::showComponent() {
    const QzComponentData* current = selected();
    if (current == nullptr) return;
    const QzComponentData component = *current;
    const auto showEnd = [this](const EndIds& ids, const QzNodeComponent& end) {
        if (auto* c = item<QzUiStyleCombo>(ids.shape)) c->setVal(end.shapeName);
        if (auto* c = item<RelativeEndCombo>(ids.relativeEnd)) c->setVal(end.relativeEnd);
        if (auto* c = item<QzUiIntEdit>(ids.node)) c->setVal(end.nodeIndex);
        if (auto* c = item<QzUiDistEdit>(ids.scale)) c->setVal(end.secondReal);
        if (auto* c = item<QzUiButton>(ids.flag)) c->setVal(end.flag ? 1 : 0);
        if (auto* c = item<QzUiAngleEdit>(ids.rotation)) c->setVal(end.firstReal);
        if (auto* c = item<QzUiDistEdit>(ids.distance)) c->setVal(end.offset);
        if (auto* c = item<QzUiDistEdit>(ids.x)) c->setVal(end.x);
        if (auto* c = item<QzUiDistEdit>(ids.y)) c->setVal(end.y);
    };
    showEnd(kStartIds, component.start);
    showEnd(kEndIds, component.end);
    if (auto* c = item<QzUiIntEdit>(kValue)) c->setVal(static_cast<int>(component.componentNumber));
}

void QzUiStructuralMembersComponentsDialog::storeField(unsigned id) {
    QzComponentData* component = selected();
    if (component == nullptr || id < kStartShape || id > kValue) return;
    if (id == kValue) {
        auto* edit = item<QzUiIntEdit>(kValue);
        if (edit == nullptr) return;
        const int clamped = std::clamp(edit->getVal(), 0, kMaxComponentValue);
        component->componentNumber = static_cast<uint16_t>(clamped);
        edit->setVal(clamped);
        return;
    }
    const bool atStart = id <= kStartY;
    const EndIds& ids = atStart ? kStartIds : kEndIds;
    QzNodeComponent& end = atStart ? component->start : component->end;
    if (id == ids.shape) {
        if (auto* c = item<QzUiStyleCombo>(id)) end.shapeName = c->getVal();
    } else if (id == ids.relativeEnd) {
        if (auto* c = item<RelativeEndCombo>(id)) end.relativeEnd = c->getVal();
    } else if (id == ids.node) {
        if (auto* c = item<QzUiIntEdit>(id)) end.nodeIndex = static_cast<int16_t>(c->getVal());
    } else if (id == ids.scale) {
        if (auto* c = item<QzUiDistEdit>(id)) end.secondReal = c->getVal();
    } else if (id == ids.flag) {
        if (auto* c = item<QzUiButton>(id)) end.flag = c->getVal() == 1;
    } else if (id == ids.rotation) {
        if (auto* c = item<QzUiAngleEdit>(id)) end.firstReal = c->getVal();
    } else if (id == ids.distance) {
        if (auto* c = item<QzUiDistEdit>(id)) end.offset = c->getVal();
    } else if (id == ids.x) {
        if (auto* c = item<QzUiDistEdit>(id)) end.x = c->getVal();
    } else if (id == ids.y) {
        if (auto* c = item<QzUiDistEdit>(id)) end.y = c->getVal();
    }
}

void QzUiStructuralMembersComponentsDialog::copyStartToEnd() {
    QzComponentData* component = selected();
    if (component == nullptr) return;
    // Node index and relative end stay: they name the member node of the end itself.
    if (auto* from = item<QzUiStyleCombo>(kStartShape))
        if (auto* to = item<QzUiStyleCombo>(kEndShape)) to->setVal(from->getVal());
    const auto copyDist = [this](unsigned from, unsigned to) {
        auto* a = item<QzUiDistEdit>(from);
        auto* b = item<QzUiDistEdit>(to);
        if (a && b) b->setVal(a->getVal());
    };
    copyDist(kStartScale, kEndScale);
    copyDist(kStartDistance, kEndDistance);
    copyDist(kStartX, kEndX);
    copyDist(kStartY, kEndY);
    if (auto* a = item<QzUiButton>(kStartFlag))
        if (auto* b = item<QzUiButton>(kEndFlag)) b->setVal(a->getVal());
    if (auto* a = item<QzUiAngleEdit>(kStartRotation))
        if (auto* b = item<QzUiAngleEdit>(kEndRotation)) b->setVal(a->getVal());
    const QzNodeComponent& start = component->start;
    QzNodeComponent& end = component->end;
    end.shapeName = start.shapeName;
    end.secondReal = start.secondReal;
    end.flag = start.flag;
    end.firstReal = start.firstReal;
    end.offset = start.offset;
    end.x = start.x;
    end.y = start.y;
}

void QzUiStructuralMembersComponentsDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (GetSafeHwnd() && !UpdateData(TRUE)) return;
    auto* list = item<QzUiComponentsListBox>(kList);
    if (list == nullptr || child == nullptr) return;
    const unsigned id = child->getId();
    const auto refresh = [&] {
        updateButtons(*list);
        showComponent();
    };
    switch (id) {
    case kList: refresh(); break;
    case kAdd: (void)list->addComponent(), refresh(); break;
    case kDelete: (void)list->deleteComponent(), refresh(); break;
    case kUp: (void)list->moveComponentUp(), refresh(); break;
    case kDown: (void)list->moveComponentDown(), refresh(); break;
    case kCopy: copyStartToEnd(); break;
    default: storeField(id); break;
    }
    if (auto* page = dynamic_cast<QzUiStructuralMembersStylePage*>(getContainer()))
        if (QzUiAbstractProperty* button = page->getProperty(QzUiStructuralMembersComponentsButton::kButtonId))
            page->childWasChanged(button, code);
    if (GetSafeHwnd()) UpdateData(FALSE);
}

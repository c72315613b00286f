/// \file The preview group: its buttons choose between the sheet's external
/// preview window and the dynamic preview, which the group builds lazily over
/// the placeholder item and fills with the objects being edited.
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDynPreview.h"
#include "kvge/KvGeVector3d.h"
#include "mfcx/CWnd.h"
#include "volumod/Body.h"

namespace {

// Deletes the bodies chained after `body` and drops the link.
void freeChain(Volumod::Body& body) {
    Volumod::Body* next = body.next();
    body.setNext(nullptr);
    while (next) {
        Volumod::Body* after = next->next();
        delete next;
        next = after;
    }
}

} // namespace

QzUiMainPreviewGroup::QzUiMainPreviewGroup(CWnd* parent, unsigned groupId, unsigned first, unsigned second,
                                           unsigned third, unsigned previewId)
    : QzUiCompositeProperty(groupId), mFirst(first), mSecond(second), mThird(third), mPreviewId(previewId),
      mParent(parent), mBody(std::make_unique<Volumod::Body>()) {
    if (first) addProperty(new QzUiButton(kFirstButton, false));
    if (second) addProperty(new QzUiButton(kSecondButton, false));
    if (third) addProperty(new QzUiButton(kThirdButton, false));
}

QzUiMainPreviewGroup::~QzUiMainPreviewGroup() {
    mDynPreview.reset();
    freeChain(*mBody);
}

unsigned QzUiMainPreviewGroup::buttonOf(Preview type) const {
    return type == kFirst ? mFirst : type == kSecond ? mSecond : mThird;
}

void QzUiMainPreviewGroup::showDynamic(bool show) {
    if (mPreviewWnd && mPreviewWnd->GetSafeHwnd()) mPreviewWnd->ShowWindow(show ? SW_HIDE : SW_SHOW);
    if (mDynPreview && mDynPreview->GetSafeHwnd()) mDynPreview->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool QzUiMainPreviewGroup::initialize() {
    if (mParent && mParent->GetSafeHwnd()) {
        const unsigned arguments[3] = {mFirst, mSecond, mThird};
        const unsigned ids[3] = {kFirstButton, kSecondButton, kThirdButton};
        for (int i = 0; i < 3; ++i)
            if (arguments[i] == 0)
                if (HWND item = ::GetDlgItem(mParent->GetSafeHwnd(), static_cast<int>(ids[i])))
                    ::EnableWindow(item, FALSE);
    }
    if (mDynPreview) {
        showDynamic(true);
        if (mDynPreview->GetSafeHwnd())
            mDynPreview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        mType = kDynamic;
    }
    return true;
}

void QzUiMainPreviewGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int /*code*/) {
    if (!child) return;
    unsigned id = child->getId();
    if (child == this) id = buttonOf(mType);
    if (id == 0) return;
    if (id == mThird) {
        // The third view is the one a sheet opens with, the dynamic preview over the sheet's own
        // window once there is one: with none yet, the sheet's window shows that view again, so
        // that the marked switch and the view shown agree.
        showDynamic(mDynPreview != nullptr);
        mType = kDynamic;
    } else if (id == mFirst || id == mSecond) {
        mType = id == mFirst ? kFirst : kSecond;
        showDynamic(false);
    }
    // The container is not told: the sheet's values do not change.
}

void QzUiMainPreviewGroup::updatePreviewEntity(KvDbEntity* entity, int value, bool notify) {
    mNotify = notify;
    mValue = value;
    mEntity = entity;
    createPreview();
}

void QzUiMainPreviewGroup::updatePreviewEntity(KvArray<KvDbObject*>& objects, int value, bool notify) {
    mNotify = notify;
    mValue = value;
    mEntity = nullptr;
    mObjects = objects;
    createPreview();
}

void QzUiMainPreviewGroup::setBody(Volumod::Body& body) {
    if (mBody->isNull() && mDynPreview) resetPreview();
    freeChain(*mBody);
    mBody->init();
    *mBody = body;
    mBody->setNext(body.next());
    body.setNext(nullptr);
    createPreview();
}

void QzUiMainPreviewGroup::resetPreview() { mDynPreview.reset(); }

void QzUiMainPreviewGroup::setPreviewWnd(CWnd* window) { mPreviewWnd.reset(window); }

void QzUiMainPreviewGroup::placePreviewWnd(const std::function<CWnd*()>& make, unsigned windowId, int inset,
                                           const wchar_t* windowClass) {
    HWND placeholder = mParent != nullptr && mParent->GetSafeHwnd()
                           ? ::GetDlgItem(mParent->GetSafeHwnd(), static_cast<int>(mPreviewId))
                           : nullptr;
    if (placeholder == nullptr) return;
    CWnd* place = CWnd::FromHandle(placeholder);
    CRect client;
    place->GetClientRect(&client);
    CWnd* window = make();
    if (!window->CreateEx(0, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER,
                          client, place, windowId)) {
        delete window;
        return;
    }
    // Laid over the placeholder but a child of the sheet, which it reads when it paints.
    CRect placed;
    place->GetWindowRect(&placed);
    mParent->ScreenToClient(&placed);
    ::SetParent(window->GetSafeHwnd(), mParent->GetSafeHwnd());
    placed.DeflateRect(inset, inset);
    window->MoveWindow(&placed);
    setPreviewWnd(window);
}

void QzUiMainPreviewGroup::createPreview() {
    CWnd* placeholder = nullptr;
    CRect rect;
    if (mParent && mParent->GetSafeHwnd())
        if (HWND item = ::GetDlgItem(mParent->GetSafeHwnd(), static_cast<int>(mPreviewId))) {
            placeholder = CWnd::FromHandle(item);
            placeholder->GetClientRect(&rect);
        }
    try {
        if (!mDynPreview)
            mDynPreview = std::make_unique<QzUiDynPreview>(1, mBody.get(), mNotify, rect, placeholder, false);
        else mDynPreview->relayout(1, mBody.get(), mNotify, rect, placeholder, false);
        if (mEntity) mDynPreview->showEntity(mEntity);
        else mDynPreview->showObjects(mObjects);
    } catch (...) {
        // The group goes on without a preview.
        mDynPreview.reset();
    }
    if (mDynPreview && mDynPreview->GetSafeHwnd()) mDynPreview->ShowWindow(mType == kDynamic ? SW_SHOW : SW_HIDE);
    previewChanged();
}

int QzUiMainPreviewGroup::viewOfDirection(const KvGeVector3d& d) {
    const double x = d.x, y = d.y;
    if (d.isCodirectionalTo(KvGeVector3d(1, 0, 0)) || (x > 0 && y >= 0 && y < 0.5) || (x > 0.5 && y < 0)) return 1039;
    if (d.isCodirectionalTo(KvGeVector3d(-1, 0, 0)) || x < -0.5) return 1041;
    if (d.isCodirectionalTo(KvGeVector3d(0, 1, 0)) || (x > 0 && y >= 0.5) || (x < 0 && y > 0)) return 1040;
    if (d.isCodirectionalTo(KvGeVector3d(0, -1, 0)) || (x < 0 && y < 0) || (x > 0 && y < 0)) return 1042;
    return 1039;
}

void QzUiMainPreviewGroup::correctView() {
    if (mDynPreview) mDynPreview->runCommand(static_cast<UINT>(viewOfDirection(mCorrection)));
}

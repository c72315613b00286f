/// \file The most-recently-used style buttons: the row's order of names, the
/// pressed button and the one before it, and the owner-drawn buttons.
#include "ZevaBaseUi/QzUiMRUButton.h"

#include "ZevaBaseUi/QzUiStyleManager.h"
#include "controls/BoundControl.h"
#include "kvwin/gdiextra.h"

using zeva::ui::detail::liveDialog;

namespace {

constexpr int kCheckIndeterminate = 2;

CString withoutMarker(const CString& name) {
    CString copy = name;
    (void)QzUiStyleManager::instance().removeNamePrefix(copy);
    return copy;
}

void line(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    const POINT* p = points.begin();
    ::MoveToEx(dc, p->x, p->y, nullptr);
    for (++p; p != points.end(); ++p) ::LineTo(dc, p->x, p->y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

} // namespace

// ---------------------------------------------------------------- the row

QzUiMRUButtonCollection::QzUiMRUButtonCollection(unsigned int id, const KvRxClass* styleClass)
    : QzUiCompositeProperty(id), mStyleClass(styleClass) {}

QzUiMRUButtonCollection::~QzUiMRUButtonCollection() = default;

QzUiMRUButton* QzUiMRUButtonCollection::buttonAt(INT_PTR position) const {
    return dynamic_cast<QzUiMRUButton*>(getPropertyAt(position));
}

QzUiMRUButton* QzUiMRUButtonCollection::buttonWithId(unsigned int id) const {
    if (id == 0) return nullptr;
    return dynamic_cast<QzUiMRUButton*>(getProperty(id));
}

void QzUiMRUButtonCollection::setLastIdPressed(unsigned int id) {
    mPreviousPressedId = mLastPressedId;
    mLastPressedId = id;
}

QzUiMRUButton* QzUiMRUButtonCollection::getLastPressed() const { return buttonWithId(mLastPressedId); }

QzUiMRUButton* QzUiMRUButtonCollection::add(const CString& name) {
    const INT_PTR count = getChildCount();
    for (INT_PTR i = 0; i < count; ++i) {
        QzUiMRUButton* b = buttonAt(i);
        if (!b || !b->getVal().IsEmpty()) continue;
        b->setVal(name);
        if (QzUiMRUButton* last = getLastPressed()) last->press(false);
        b->press(true);
        setLastIdPressed(b->getId());
        return b;
    }
    // All places taken: every name moves one place towards the end, the last drops out.
    QzUiMRUButton* first = nullptr;
    for (INT_PTR i = 0; i < count && !first; ++i) first = buttonAt(i);
    if (!first) return nullptr;
    for (INT_PTR i = count - 1; i >= 1; --i) {
        QzUiMRUButton* to = buttonAt(i);
        QzUiMRUButton* from = buttonAt(i - 1);
        if (to && from) to->copyData(from);
    }
    QzUiMRUButton* zero = buttonAt(0);
    if (!zero) return nullptr; // position 0 holds another kind of child
    zero->setVal(name);
    if (QzUiMRUButton* last = getLastPressed()) last->press(false);
    else releaseAll();
    zero->press(true);
    setLastIdPressed(zero->getId());
    return zero;
}

bool QzUiMRUButtonCollection::select(const CString& name) {
    const CString wanted = withoutMarker(name);
    QzUiMRUButton* taken = nullptr;
    for (INT_PTR i = 0; i < getChildCount() && !taken; ++i)
        if (QzUiMRUButton* b = buttonAt(i); b && withoutMarker(b->getVal()) == wanted) taken = b;
    if (!taken) return false;
    taken->press(true);
    if (QzUiMRUButton* last = getLastPressed(); last && last->getId() != taken->getId()) {
        last->press(false);
        last->refresh();
    }
    setLastIdPressed(taken->getId());
    taken->refresh();
    return true;
}

bool QzUiMRUButtonCollection::remove(const CString& name) {
    const INT_PTR count = getChildCount();
    INT_PTR at = -1;
    for (INT_PTR i = 0; i < count && at < 0; ++i)
        if (QzUiMRUButton* b = buttonAt(i); b && b->getVal() == name) at = i;
    if (at < 0) return false;
    QzUiMRUButton* removed = buttonAt(at);
    removed->setVal(CString());
    if (removed->isPressed()) {
        removed->press(false);
        mLastPressedId = 0;
    }
    // The following names move up; the pressed flags stay where they are.
    INT_PTR lastButton = at;
    for (INT_PTR i = at; i + 1 < count; ++i) {
        QzUiMRUButton* to = buttonAt(i);
        QzUiMRUButton* from = buttonAt(i + 1);
        if (to && from) to->copyData(from);
        if (from) lastButton = i + 1;
    }
    if (QzUiMRUButton* last = buttonAt(lastButton)) last->setVal(CString());
    if (mLastPressedId == 0) {
        if (QzUiMRUButton* zero = buttonAt(0)) {
            zero->press(true);
            setLastIdPressed(zero->getId());
        }
    }
    refresh();
    return true;
}

void QzUiMRUButtonCollection::removeAll() {
    for (INT_PTR i = 0; i < getChildCount(); ++i)
        if (QzUiMRUButton* b = buttonAt(i)) {
            b->setVal(CString());
            b->press(false);
        }
    mLastPressedId = mPreviousPressedId = 0;
}

void QzUiMRUButtonCollection::releaseAll() {
    for (INT_PTR i = 0; i < getChildCount(); ++i)
        if (QzUiMRUButton* b = buttonAt(i)) b->press(false);
    mLastPressedId = mPreviousPressedId = 0;
}

void QzUiMRUButtonCollection::refresh() {
    for (INT_PTR i = 0; i < getChildCount(); ++i) {
        QzUiMRUButton* b = buttonAt(i);
        if (!b) continue;
        b->refresh();
        if (b->getVal().IsEmpty()) continue;
        if (mStyleClass) {
            CString description;
            if (!QzUiStyleManager::instance().getStyleDescription(mStyleClass, b->getVal(), description, nullptr))
                description.Empty();
            b->setTooltipText(description);
        } else {
            b->setTooltipText(b->getVal());
        }
    }
}

void QzUiMRUButtonCollection::restoreLastSelection() {
    QzUiMRUButton* last = getLastPressed();
    QzUiMRUButton* previous = buttonWithId(mPreviousPressedId);
    if (last && previous) {
        last->press(false);
        previous->press(true);
        previous->refresh();
        last->refresh();
    }
    mLastPressedId = mPreviousPressedId;
}

CString QzUiMRUButtonCollection::getSelectedName() const {
    if (mLastPressedId != 0) {
        QzUiMRUButton* last = getLastPressed();
        return last ? last->getVal() : CString();
    }
    for (INT_PTR i = 0; i < getChildCount(); ++i)
        if (QzUiMRUButton* b = buttonAt(i); b && b->isPressed()) return b->getVal();
    return CString();
}

QzUiMRUButton* QzUiMRUButtonCollection::getButton(const CString& name) const {
    for (INT_PTR i = 0; i < getChildCount(); ++i)
        if (QzUiMRUButton* b = buttonAt(i); b && b->getVal() == name) return b;
    return nullptr;
}

void QzUiMRUButtonCollection::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (auto* button = dynamic_cast<QzUiMRUButton*>(child)) {
        if (QzUiMRUButton* last = getLastPressed()) {
            last->press(false);
            last->refresh();
        } else {
            releaseAll();
        }
        button->press(true);
        button->refresh();
        setLastIdPressed(button->getId());
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

// ---------------------------------------------------------------- one button

BEGIN_MESSAGE_MAP(QzUiMRUButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

QzUiMRUButton::QzUiMRUButton(unsigned int id, Mode mode) : QzUiLeafProperty<CString>(id), mMode(mode) {}

QzUiMRUButton::~QzUiMRUButton() { delete mToolTip; }

void QzUiMRUButton::refresh() {
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) InvalidateRect(nullptr, TRUE);
}

void QzUiMRUButton::setTooltipText(const CString& text) {
    mTooltipText = text;
    if (mToolTip && mToolTip->GetSafeHwnd()) mToolTip->UpdateTipText(mTooltipText.GetString(), this);
}

void QzUiMRUButton::copyData(QzUiMRUButton* from) {
    if (from) setVal(from->getVal());
}

void QzUiMRUButton::OnClicked() {
    if (getVal().IsEmpty()) return;
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

BOOL QzUiMRUButton::PreTranslateMessage(MSG* msg) {
    if (m_hWnd && !mToolTip && !getVal().IsEmpty()) {
        mToolTip = new CToolTipCtrl;
        if (mToolTip->Create(this, TTS_ALWAYSTIP)) {
            mToolTip->AddTool(this, mTooltipText.GetString());
            mToolTip->Activate(TRUE);
        }
    }
    if (mToolTip && mToolTip->GetSafeHwnd() && msg) mToolTip->RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

void QzUiMRUButton::exchangeData(CDataExchange* pDX) {
    if (!isInit()) {
        if (!liveDialog(pDX)) return;
        DDX_Control(pDX, static_cast<int>(getId()), *this);
        if (GetSafeHwnd()) setInit();
        (void)initialize();
    }
    if (!liveDialog(pDX) || !GetSafeHwnd()) return;
    // The name is only drawn; the check state carries the multiple-selection mark.
    if (pDX->m_bSaveAndValidate) {
        if (isMultiSelectModeEnabled()) {
            if (GetCheck() == kCheckIndeterminate) setMultiSelect();
            else resetMultiSelect();
        }
    } else if (isMultiSelect()) {
        SetCheck(kCheckIndeterminate);
    }
}

void QzUiMRUButton::drawFace(HDC dc, const CRect& item, bool sunken) {
    const LONG l = item.left, t = item.top, r = item.right, b = item.bottom;
    HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldBrush = ::SelectObject(dc, face);
    ::Rectangle(dc, l, t, r, b);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(face);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (!sunken) {
        line(dc, light, {{l, t}, {r - 1, t}});
        line(dc, light, {{l, t}, {l, b - 1}});
        line(dc, shadow, {{r - 2, t + 1}, {r - 2, b - 2}, {l, b - 2}});
        return;
    }
    const COLORREF faceColour = ::GetSysColor(COLOR_BTNFACE);
    line(dc, light, {{r - 1, t - 1}, {r - 1, b}});
    line(dc, light, {{r - 1, b - 1}, {l - 1, b - 1}});
    line(dc, faceColour, {{r - 2, t + 1}, {r - 2, b - 1}});
    line(dc, faceColour, {{r - 2, b - 2}, {l, b - 2}});
    line(dc, shadow, {{l + 1, b - 3}, {l + 1, t}});
    line(dc, shadow, {{l + 2, t + 1}, {r - 2, t + 1}});
}

void QzUiMRUButton::drawContent(CDC& dc, CRect item, bool sunken) {
    const COLORREF background = ::GetSysColor(COLOR_BTNFACE);
    const bool named = !getVal().IsEmpty();
    const int shift = sunken ? 1 : 0;
    // The item deflated on every side, moved by one pixel in the sunken face.
    auto inset = [&](int by) {
        CRect r = item;
        r.DeflateRect(by, by);
        r.OffsetRect(shift, shift);
        return r;
    };
    switch (mMode) {
    case kText: drawCustomText(inset(2), dc, background); break;
    case kImage:
        if (named) drawCustomImage(inset(3), dc, background);
        break;
    case kImageAndText: {
        if (!named) break;
        const int h = item.Height();
        CRect text(item.left + 4, item.top + (h - h * 35 / 100), item.right - 4, item.bottom - 4);
        CRect image(item.left + 4, item.top + 4, item.right - 4, item.bottom - (h - h * 65 / 100));
        text.OffsetRect(shift, shift);
        image.OffsetRect(shift, shift);
        drawCustomText(text, dc, background);
        drawCustomImage(image, dc, background);
        break;
    }
    }
}

void QzUiMRUButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || !dis->hDC) return;
    CDC& dc = *CDC::FromHandle(dis->hDC);
    const CRect item(dis->rcItem);
    CRect focus = item;
    focus.DeflateRect(3, 3);
    const bool hasFocus = (dis->itemState & ODS_FOCUS) != 0;
    bool sunken = false;
    if (dis->itemAction & ODA_DRAWENTIRE) {
        sunken = mPressed;
    } else if (dis->itemAction & ODA_FOCUS) {
        if (hasFocus) ::DrawFocusRect(dis->hDC, &focus);
        return;
    } else if (dis->itemAction & ODA_SELECT) {
        sunken = (dis->itemState & ODS_SELECTED) != 0;
    } else {
        return;
    }
    drawFace(dis->hDC, item, sunken);
    drawContent(dc, item, sunken);
    if (hasFocus) ::DrawFocusRect(dis->hDC, &focus);
}

void QzUiMRUButton::drawCustomText(const CRect& rect, CDC& dc, COLORREF background) {
    HGDIOBJ oldFont = m_hWnd ? ::SelectObject(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT))) : nullptr;
    const CString name = withoutMarker(getVal());
    const COLORREF oldBackground = ::SetBkColor(dc.m_hDC, background);
    RECT r = rect;
    ::DrawTextW(dc.m_hDC, name.GetString(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::SetBkColor(dc.m_hDC, oldBackground);
    if (oldFont) ::SelectObject(dc.m_hDC, oldFont);
}

void QzUiMRUButton::drawCustomImage(const CRect& rect, CDC& dc, COLORREF) {
    ::MoveToEx(dc.m_hDC, rect.left, rect.top, nullptr);
    ::LineTo(dc.m_hDC, rect.right, rect.bottom);
    ::MoveToEx(dc.m_hDC, rect.left, rect.bottom, nullptr);
    ::LineTo(dc.m_hDC, rect.right, rect.top);
}

void QzUiMRUButton::drawTransparentBmp(int x, int y, CBitmap* bitmap, COLORREF transparent) {
    if (!m_hWnd || !bitmap || !bitmap->m_hObject) return;
    HDC window = ::GetWindowDC(m_hWnd);
    zeva::ui::detail::drawTransparent(window, x, y, static_cast<HBITMAP>(bitmap->m_hObject), transparent,
                                      ::GetSysColor(mPressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    ::ReleaseDC(m_hWnd, window);
}

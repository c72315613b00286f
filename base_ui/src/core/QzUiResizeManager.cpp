/// \file Resizable dialogs: layout resources, anchoring of controls per size
/// event in one deferred batch, the size grip and the size limits.
#include "ZevaBaseUi/QzUiResizeManager.h"

#include <cmath>

#include "kvui/QelRmDialogs.h"
#include "kvwin/controls.h"
#include "kvwin/dialogs.h"
#include "kvwin/gdi.h"
#include "kvwin/headless.h"

#include <string>

namespace {

constexpr unsigned kZOrderTopFrom = 60000; // such controls are brought to the top
constexpr WORD kOemSizeGrip = 32766;
constexpr WORD kCursorSizeNwSe = 32642;
constexpr WPARAM kSizeFromBottomRight = SC_SIZE + WMSZ_BOTTOMRIGHT;

bool isResourceDialog(CWnd* window) { return dynamic_cast<QelRmCDialog*>(window) != nullptr; }

std::wstring className(HWND hwnd) {
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

struct Axis {
    int near, far; // left/right or top/bottom
};

// One direction of an entry: the new near and far edge.
Axis layoutAxis(int mode, Axis stored, Axis live, bool active, int change, int totalChange, int size, int initialSize,
                double p1, double p2) {
    if (!active) return mode >= QzUiResizeManager::kZoom ? live : stored;
    const int extent = stored.far - stored.near;
    switch (mode) {
    case QzUiResizeManager::kGrow: return {stored.near, stored.far + change};
    case QzUiResizeManager::kMove: return {stored.near + change, stored.far + change};
    case QzUiResizeManager::kRelative: {
        const int near = static_cast<int>(p1 * size - extent / 2.0);
        return {near, near + extent};
    }
    case QzUiResizeManager::kZoom:
        if (initialSize == 0) return live;
        return {static_cast<int>(static_cast<double>(stored.near) * size / initialSize),
                static_cast<int>(static_cast<double>(stored.far) * size / initialSize)};
    case QzUiResizeManager::kDelta:
        return {stored.near + static_cast<int>(totalChange * p1),
                static_cast<int>(stored.near + totalChange * p1 + extent + totalChange * p2)};
    default: return stored;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiResizeIcon, CStatic)
ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

LRESULT QzUiResizeIcon::OnSetCursorMessage(WPARAM, LPARAM) {
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(kCursorSizeNwSe)));
    return TRUE;
}

void QzUiResizeIcon::OnLButtonDown(UINT, CPoint) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_SYSCOMMAND, kSizeFromBottomRight, 0);
}

QzUiResizeManager::QzUiResizeManager(int flags)
    : mVertical((flags & kVertical) != 0), mHorizontal((flags & kHorizontal) != 0) {}

QzUiResizeManager::~QzUiResizeManager() {
    if (mGrip.GetSafeHwnd()) mGrip.DestroyWindow();
}

void QzUiResizeManager::RM_Initialize(CWnd* window, CString moduleName, unsigned layoutId) {
    mWindow = window;
    mModuleName = moduleName;
    mLayoutId = layoutId;
}

CSize QzUiResizeManager::frameExtra() const {
    if (!isResourceDialog(mWindow)) return CSize(0, 0);
    return CSize(2 * (::GetSystemMetrics(SM_CXFRAME) - ::GetSystemMetrics(SM_CXDLGFRAME)),
                 2 * (::GetSystemMetrics(SM_CYFRAME) - ::GetSystemMetrics(SM_CYDLGFRAME)));
}

CRect QzUiResizeManager::clientOnScreen() const {
    CRect r;
    ::GetClientRect(mWindow->GetSafeHwnd(), &r);
    ::MapWindowPoints(mWindow->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

CRect QzUiResizeManager::controlRect(HWND control) const {
    CRect r;
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, mWindow->GetSafeHwnd(), reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

int QzUiResizeManager::RM_OnInitDialog(unsigned extraLayoutId) {
    if (!mWindow || !mWindow->GetSafeHwnd()) return 0;
    HWND hwnd = mWindow->GetSafeHwnd();
    mInitial = mPrevious = clientOnScreen();

    const CSize extra = frameExtra();
    HBITMAP gripBitmap = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(kOemSizeGrip));
    int gripWidth = ::GetSystemMetrics(SM_CXVSCROLL), gripHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    BITMAP info{};
    if (gripBitmap && ::GetObjectW(gripBitmap, sizeof info, &info)) {
        gripWidth = info.bmWidth;
        gripHeight = info.bmHeight;
    }
    CRect client;
    ::GetClientRect(hwnd, &client);
    const int x = client.Width() + extra.cx - gripWidth, y = client.Height() + extra.cy - gripHeight;
    if (!mGrip.GetSafeHwnd()) {
        mGrip.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(x, y, x + gripWidth, y + gripHeight), mWindow,
                     kGripId);
        if (gripBitmap) mGrip.SetBitmap(gripBitmap);
    }

    CRect outer;
    ::GetWindowRect(hwnd, &outer);
    mMinWidth = outer.Width() + extra.cx;
    mMinHeight = outer.Height() + extra.cy;

    if (mHorizontal || mVertical) ShowSizeIcon();
    else HideSizeIcon();

    if (mLayoutId != 0) ReadResizeLayout(mLayoutId, true);
    if (extraLayoutId != 0) ReadResizeLayout(extraLayoutId, false);
    if (mHorizontal || mVertical) AddControl(kGripId, kMove, kMove, false, -1.0, -1.0, -1.0, -1.0);
    return 1;
}

void QzUiResizeManager::ReadResizeLayout(unsigned layoutId, bool clear) {
    if (clear) mEntries.clear();
    // The layout of the module named at initialisation ("[resize N]" of its resource module).
    CString text;
    kvwin::ResourceSection section;
    if (kvwin::findResourceSection(mModuleName.GetString(), L"resize " + std::to_wstring(layoutId & 0xFFFF), section)) {
        std::wstring joined;
        for (const std::wstring& line : section.lines) joined += line + L"\r\n";
        text = CString(joined.c_str());
    }
    text.MakeUpper();
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(L'\n', start);
        if (end < 0) end = text.GetLength();
        const CString line = text.Mid(start, end - start);
        start = end + 1;
        const int bar1 = line.Find(L'|');
        if (bar1 < 0) continue;
        const int id = _wtoi(line.Left(bar1).GetString());
        const int bar2 = line.Find(L'|', bar1 + 1);
        const int bar3 = bar2 < 0 ? -1 : line.Find(L'|', bar2 + 1);
        if (id == 0 || bar3 < 0) continue;
        QzUiResizeItemData entry;
        CString horizontal = line.Mid(bar1 + 1, bar2 - bar1 - 1);
        CString vertical = line.Mid(bar2 + 1, bar3 - bar2 - 1);
        StringToFlag(horizontal.Trim(), entry, true);
        StringToFlag(vertical.Trim(), entry, false);
        AddControl(static_cast<unsigned>(id), entry.horizontalMode, entry.verticalMode, false, entry.horizontal1,
                   entry.horizontal2, entry.vertical1, entry.vertical2);
    }
}

void QzUiResizeManager::StringToFlag(CString token, QzUiResizeItemData& entry, bool horizontal) {
    token.MakeUpper();
    int mode = kFixed;
    double p1 = -1.0, p2 = -1.0;
    auto has = [&](const wchar_t* keyword) { return token.Find(keyword) >= 0; };
    if (has(L"RELATIVE")) mode = kRelative;
    if (has(L"FIXED") || has(L"NONE")) mode = kFixed;
    if (has(L"MOVE") || has(L"REPOS")) mode = kMove;
    if (has(L"RESIZE")) {
        mode = kDelta;
        p1 = 0.0;
        p2 = 1.0;
    }
    if (has(L"ZOOM")) mode = kZoom;
    if (has(L"DELTAZOOM") || has(L"DELTARESIZE")) mode = kDelta;
    if (mode == kDelta) {
        const int blank = token.Find(L' ');
        if (blank >= 0) {
            const CString numbers = token.Mid(blank + 1);
            const int next = numbers.Find(L' ');
            const int first = _wtoi((next < 0 ? numbers : numbers.Left(next)).GetString());
            const int second = next < 0 ? 0 : _wtoi(numbers.Mid(next).GetString());
            if (first >= 0 && first <= 100) p1 = static_cast<double>(static_cast<float>(first) / 100.0f);
            if (second >= 0 && second <= 100) p2 = static_cast<double>(static_cast<float>(second) / 100.0f);
        }
    }
    if (horizontal) {
        entry.horizontalMode = mode;
        entry.horizontal1 = p1;
        entry.horizontal2 = p2;
    } else {
        entry.verticalMode = mode;
        entry.vertical1 = p1;
        entry.vertical2 = p2;
    }
}

void QzUiResizeManager::AddControl(unsigned id, int horizontalMode, int verticalMode, bool flag, double hp1, double hp2,
                                   double vp1, double vp2) {
    if (!mWindow || !mWindow->GetSafeHwnd()) return;
    HWND control = ::GetDlgItem(mWindow->GetSafeHwnd(), static_cast<int>(id));
    if (!control) return;
    for (size_t i = mEntries.size(); i-- > 0;)
        if (mEntries[i].id == id) mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
    QzUiResizeItemData entry;
    entry.id = id;
    entry.horizontalMode = horizontalMode;
    entry.verticalMode = verticalMode;
    entry.flag = flag && (::GetWindowLongW(control, GWL_STYLE) & 7) == 0;
    entry.rect = controlRect(control);
    entry.horizontal1 = hp1;
    entry.horizontal2 = hp2;
    entry.vertical1 = vp1;
    entry.vertical2 = vp2;
    CRect client;
    ::GetClientRect(mWindow->GetSafeHwnd(), &client);
    if ((horizontalMode == kRelative || horizontalMode == kZoom) && client.Width() > 0)
        entry.horizontal1 = ((entry.rect.left + entry.rect.right) / 2.0) / client.Width();
    if ((verticalMode == kRelative || verticalMode == kZoom) && client.Height() > 0)
        entry.vertical1 = ((entry.rect.top + entry.rect.bottom) / 2.0) / client.Height();
    mEntries.push_back(entry);
}

void QzUiResizeManager::RM_OnSizing(unsigned edge, RECT*) { mSizingEdge = edge; }

void QzUiResizeManager::RM_OnSize(unsigned, int, int) {
    if (!mWindow || !mWindow->GetSafeHwnd()) return;
    if (mEntries.empty()) {
        mSizingEdge = 0;
        return;
    }
    CRect now = clientOnScreen();
    if (isResourceDialog(mWindow)) {
        const int fx = ::GetSystemMetrics(SM_CXFRAME) - ::GetSystemMetrics(SM_CXDLGFRAME);
        const int fy = ::GetSystemMetrics(SM_CYFRAME) - ::GetSystemMetrics(SM_CYDLGFRAME);
        now = CRect(now.left + fx, now.top + fy, now.right - fx, now.bottom - fy);
    }
    const bool onlyHorizontal = mSizingEdge == WMSZ_LEFT || mSizingEdge == WMSZ_RIGHT;
    const bool onlyVertical = mSizingEdge == WMSZ_TOP || mSizingEdge == WMSZ_BOTTOM;
    const bool horizontalActive = !onlyVertical, verticalActive = !onlyHorizontal;
    const int dx = now.Width() - mPrevious.Width(), dy = now.Height() - mPrevious.Height();
    const int totalDx = now.Width() - mInitial.Width(), totalDy = now.Height() - mInitial.Height();

    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(mEntries.size()));
    for (QzUiResizeItemData& entry : mEntries) {
        HWND control = ::GetDlgItem(mWindow->GetSafeHwnd(), static_cast<int>(entry.id));
        if (!control) continue;
        const CRect live = controlRect(control);
        const Axis h = layoutAxis(entry.horizontalMode, {entry.rect.left, entry.rect.right}, {live.left, live.right},
                                  horizontalActive, dx, totalDx, now.Width(), mInitial.Width(), entry.horizontal1,
                                  entry.horizontal2);
        const Axis v =
            layoutAxis(entry.verticalMode, {entry.rect.top, entry.rect.bottom}, {live.top, live.bottom}, verticalActive,
                       dy, totalDy, now.Height(), mInitial.Height(), entry.vertical1, entry.vertical2);
        const CRect target(h.near, v.near, h.far, v.far);
        CRect current = live;
        const bool followsH = entry.horizontalMode < kZoom, followsV = entry.verticalMode < kZoom;
        if (followsH) {
            current.left = entry.rect.left;
            current.right = entry.rect.right;
        }
        if (followsV) {
            current.top = entry.rect.top;
            current.bottom = entry.rect.bottom;
        }
        if (target == current) continue;

        UINT flags = entry.id < kZOrderTopFrom ? SWP_NOZORDER : 0;
        if (target.Width() == current.Width() && target.Height() == current.Height()) flags |= SWP_NOSIZE;
        CWnd* object = CWnd::FromHandlePermanent(control);
        if (target.left == current.left && target.top == current.top && !dynamic_cast<QelRmCPropertyPage*>(object))
            flags |= SWP_NOMOVE;
        if (auto* combo = dynamic_cast<CComboBox*>(object)) {
            combo->MoveWindow(&target, TRUE);
            combo->SetEditSel(0, 0);
        } else if (batch) {
            batch = ::DeferWindowPos(batch, control, nullptr, target.left, target.top, target.Width(), target.Height(),
                                     flags);
        }
        if (followsH) {
            entry.rect.left = target.left;
            entry.rect.right = target.right;
        }
        if (followsV) {
            entry.rect.top = target.top;
            entry.rect.bottom = target.bottom;
        }
    }
    if (batch) ::EndDeferWindowPos(batch);
    mPrevious = now;
    mSizingEdge = 0;
}

void QzUiResizeManager::RM_OnGetMinMaxInfo(MINMAXINFO* info) {
    if (!info || !mGrip.GetSafeHwnd()) return;
    info->ptMinTrackSize.x = mMinWidth;
    info->ptMinTrackSize.y = mMinHeight;
    if (!mHorizontal) info->ptMaxSize.x = info->ptMaxTrackSize.x = mMinWidth;
    if (!mVertical) info->ptMaxSize.y = info->ptMaxTrackSize.y = mMinHeight;
}

int QzUiResizeManager::UpdateControlRect(unsigned id, CRect* rect) {
    for (QzUiResizeItemData& entry : mEntries) {
        if (entry.id != id) continue;
        if (rect) {
            entry.rect = *rect;
        } else if (mWindow && mWindow->GetSafeHwnd()) {
            if (HWND control = ::GetDlgItem(mWindow->GetSafeHwnd(), static_cast<int>(id)))
                entry.rect = controlRect(control);
        }
        return 0;
    }
    return -1;
}

void QzUiResizeManager::ShowSizeIcon() {
    if (mGrip.GetSafeHwnd()) mGrip.ShowWindow(SW_SHOW);
}
void QzUiResizeManager::HideSizeIcon() {
    if (mGrip.GetSafeHwnd()) mGrip.ShowWindow(SW_HIDE);
}
int QzUiResizeManager::IsSizeIconVisible() {
    return mGrip.GetSafeHwnd() && ::IsWindowVisible(mGrip.GetSafeHwnd()) ? 1 : 0;
}

int QzUiResizeManager::LikesClipping(HWND hwnd) {
    const std::wstring name = className(hwnd);
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    const LONG kind = style & 0x1F;
    if (name == L"ToolbarWindow32") return (style & 0x8000) ? 0 : 1;
    if (name == L"Button") {
        if (kind == 7) return 0;                                // group box
        if ((style & 0xB) != 0xB && (style & 2) == 0) return 0; // neither owner-drawn nor check/radio-like
        return 1;
    }
    if (name == L"Static") {
        if (kind == 3 || kind == 15) return (style & 0x200) ? 0 : 1;
        return (kind == 4 || kind == 5 || kind == 6 || kind == 14 || kind == 16 || kind == 17) ? 1 : 0;
    }
    return 1;
}

int QzUiResizeManager::NeedsRefresh(HWND hwnd) {
    if (className(hwnd) != L"Static") return 0;
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    switch (style & 0x1F) {
    case 0:
    case 1:
    case 2:
    case 14:
    case 15: return 1;
    case 3:
    case 11:
    case 16:
    case 17: return 0;
    default: return (style & 0x200) ? 1 : 0;
    }
}

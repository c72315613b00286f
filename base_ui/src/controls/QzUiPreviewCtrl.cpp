/// \file The 3D preview control: a view of the host's graphics system the user
/// moves with the mouse (pan, zoom, a virtual trackball) and from a context menu.
#include "ZevaBaseUi/QzUiPreviewCtrl.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbGeo.h"
#include "volumod/Body.h"

namespace {

constexpr double kHalfPi = 1.570796326795;
constexpr int kModeCount = 5;
// Cursors of pan, zoom, free orbit, horizontal and vertical orbit.
constexpr int kModeCursors[kModeCount] = {12009, 12010, 12012, 12021, 12022};

struct FixedView {
    double eye[3];
    double up[3];
};
constexpr FixedView kFixedViews[10] = {
    {{0, 0, 2}, {0, -1, 0}}, {{0, 0, -2}, {0, 1, 0}},  {{-2, 0, 0}, {0, 0, -1}},  {{2, 0, 0}, {0, 0, 1}},
    {{0, 2, 0}, {0, 0, 1}},  {{0, -2, 0}, {0, 0, -1}}, {{1, -1, -1}, {0, 0, -1}}, {{-1, -1, -1}, {0, 0, -1}},
    {{1, 1, 1}, {0, 0, 1}},  {{-1, 1, 1}, {0, 0, 1}},
};

// A pointer offset from the trackball's centre as a point on the ball; outside
// the ball the point lies on its rim.
KvGeVector3d ballPoint(float x, float y, float radius) {
    KvGeVector3d q(x / radius, -y / radius, 0.0);
    const double squared = q.x * q.x + q.y * q.y;
    if (squared > 1.0) {
        const double l = std::sqrt(squared);
        q = KvGeVector3d(q.x / l, q.y / l, 0.0);
    } else {
        q.z = std::sqrt(1.0 - squared);
    }
    return q;
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiPreviewCtrl, CStatic)
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
ON_WM_SETFOCUS()
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivate)
ON_COMMAND_RANGE(1025, 1029, OnMode)
ON_COMMAND_RANGE(1031, 1032, OnImage)
ON_COMMAND_RANGE(1033, 1042, OnFixedView)
ON_COMMAND_RANGE(1043, 1047, OnZoomCommand)
END_MESSAGE_MAP()

QzUiPreviewCtrl::QzUiPreviewCtrl() = default;

QzUiPreviewCtrl::~QzUiPreviewCtrl() {
    if (mView) mView->eraseAll();
    if (mDevice && mView) (void)mDevice->erase(mView);
    if (mKernel) {
        if (mView) (void)mKernel->deleteView(mView);
        mView = nullptr;
        mKernel = nullptr;
    }
    if (mManager) {
        if (mModelOwned && mModel) mManager->destroyModel(mModel);
        mModel = nullptr;
        if (mDevice) mManager->destroyDevice(mDevice);
        mDevice = nullptr;
        mManager = nullptr;
    }
    for (CMenu** menu : {&mViewsMenu, &mZoomMenu, &mMainMenu}) {
        if (*menu == nullptr) continue;
        (*menu)->DestroyMenu();
        delete *menu;
        *menu = nullptr;
    }
    for (HCURSOR& cursor : mCursors) {
        if (cursor) ::DestroyCursor(cursor);
        cursor = nullptr;
    }
}

HCURSOR QzUiPreviewCtrl::getModeCursor(int mode) const {
    return mode >= kPan && mode <= kOrbitVertical ? mCursors[mode - kPan] : nullptr;
}

void QzUiPreviewCtrl::initGraphics(bool createModel) {
    HINSTANCE resources = zevaBaseUiInstance();
    for (int i = 0; i < kModeCount; ++i)
        if (!mCursors[i]) mCursors[i] = ::LoadCursorW(resources, MAKEINTRESOURCEW(kModeCursors[i]));
    // The cursor set on WM_SETCURSOR must not be replaced by the class cursor.
    if (GetSafeHwnd()) (void)::SetClassLongPtrW(GetSafeHwnd(), GCLP_HCURSOR, 0);
    if (mManager || !GetSafeHwnd()) return;

    mManager = kvgsGetGsManager(nullptr);
    KvGsKernelDescriptor wanted;
    wanted.addRequirement(KvGsKernelDescriptor::k3DDrawing);
    wanted.addRequirement(KvGsKernelDescriptor::k3DSelection);
    mKernel = mManager->acquireGraphicsKernel(wanted);
    mDevice = mManager->createDevice(GetSafeHwnd());
    if (!mKernel || !mDevice) return;
    CRect client;
    GetClientRect(&client);
    mDevice->onSize(client.Width(), client.Height());
    mView = mKernel->createView();
    if (createModel) {
        mModel = mManager->createModel(mKernel);
        mModelOwned = mModel != nullptr;
    }
    (void)mDevice->add(mView);

    // The drawing's current view: its centre; the host shows drawings in plan.
    KvGePoint3d centre(0, 0, 0);
    resbuf value{};
    if (kvedGetVar(L"VIEWCTR", &value) == RTNORM && value.restype == RT3DPOINT)
        centre = KvGePoint3d(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
    const KvGeVector3d direction(0, 0, 1);
    (void)mView->setView(centre + direction, centre, KvGeVector3d(0, 1, 0), 1.0, 1.0, false);
}

void QzUiPreviewCtrl::setVisualStyle(int type, int trait, int value, int operation) {
    if (!mView) return;
    KvGiVisualStyle style = mView->visualStyle();
    style.setType(type);
    (void)style.setTrait(trait, value, operation); // a trait the host does not know is left out
    mView->setVisualStyle(style);
}

bool QzUiPreviewCtrl::showBlock(const KvDbObjectId& block) {
    KvDbBlockTableRecord* record = nullptr;
    if (!mModel || kvdbOpenObject(record, block, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectIdArray ids = record->entityIds();
    record->close();
    mModel->clear();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (ids[i].isErased() || kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body body;
        if (auto* geo = dynamic_cast<QelDbGeo*>(entity); geo && geo->bodyWorld(body) == Korv::eOk && !body.isNull()) {
            mModel->addBody(body, RGB(0, 0, 0));
        } else if (auto* curve = KvDbCurve::cast(entity)) {
            KvGePoint3d from, to;
            if (curve->getStartPoint(from) == Korv::eOk && curve->getEndPoint(to) == Korv::eOk)
                mModel->addLine(from, to, RGB(0, 0, 0));
        }
        entity->close();
    }
    return true;
}

void QzUiPreviewCtrl::redraw() {
    if (!mView) return;
    mView->invalidate();
    mView->update();
}

void QzUiPreviewCtrl::OnSize(UINT type, int cx, int cy) {
    CStatic::OnSize(type, cx, cy);
    if (!mView || !mDevice) return;
    mDevice->onSize(cx, cy);
    redraw();
}

void QzUiPreviewCtrl::OnPaint() {
    { CPaintDC dc(this); }
    redraw();
}

void QzUiPreviewCtrl::buildMenus() {
    mMainMenu = new CMenu;
    mViewsMenu = new CMenu;
    mZoomMenu = new CMenu;
    mMainMenu->CreatePopupMenu();
    mViewsMenu->CreatePopupMenu();
    mZoomMenu->CreatePopupMenu();
    const struct {
        int id;
        unsigned text;
    } modes[] = {{kPan, 10504}, {kZoom, 10505}, {kOrbit, 10506}, {kOrbitHorizontal, 10526}, {kOrbitVertical, 10580}};
    for (const auto& m : modes) mMainMenu->AppendMenu(MF_STRING, m.id, zeva::ui::text(m.text).GetString());
    for (const auto& z : {std::pair<int, unsigned>{kZoomExtents, 10522}, {kZoomIn, 10524}, {kZoomOut, 10525}})
        mZoomMenu->AppendMenu(MF_STRING, z.first, zeva::ui::text(z.second).GetString());
    mMainMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mZoomMenu->GetSafeHmenu()),
                          zeva::ui::text(10520).GetString());
    mMainMenu->AppendMenu(MF_SEPARATOR);
    for (int id = kFirstView; id <= kLastView; ++id)
        mViewsMenu->AppendMenu(MF_STRING, id, zeva::ui::text(10509 + (id - kFirstView)).GetString());
    mMainMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mViewsMenu->GetSafeHmenu()),
                          zeva::ui::text(10508).GetString());
    if (mImageItems) {
        mMainMenu->AppendMenu(MF_STRING, kSaveImage, zeva::ui::text(10519).GetString());
        mMainMenu->AppendMenu(MF_STRING, kCopyImage, zeva::ui::text(10527).GetString());
    }
}

void QzUiPreviewCtrl::OnContextMenu(CWnd*, CPoint point) {
    if (!mMainMenu) buildMenus();
    if (mMode != 0) {
        for (UINT id = kPan; id <= 1030; ++id) mMainMenu->CheckMenuItem(id, MF_BYCOMMAND | MF_UNCHECKED);
        mMainMenu->CheckMenuItem(static_cast<UINT>(mMode), MF_BYCOMMAND | MF_CHECKED);
    }
    if (mViewDirection != 0) {
        for (UINT id = kFirstView; id <= kLastView; ++id) mViewsMenu->CheckMenuItem(id, MF_BYCOMMAND | MF_UNCHECKED);
        mViewsMenu->CheckMenuItem(static_cast<UINT>(mViewDirection), MF_BYCOMMAND | MF_CHECKED);
    }
    mMainMenu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void QzUiPreviewCtrl::takePointerPosition() {
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(GetSafeHwnd(), &p);
    mLastPoint = CPoint(p.x, p.y);
}

void QzUiPreviewCtrl::OnLButtonDown(UINT, CPoint) { Default(); }

void QzUiPreviewCtrl::OnLButtonUp(UINT, CPoint) { takePointerPosition(); }

LRESULT QzUiPreviewCtrl::OnMouseActivate(WPARAM, LPARAM) {
    takePointerPosition();
    return MA_ACTIVATE;
}

void QzUiPreviewCtrl::OnMouseMove(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) == 0) {
        takePointerPosition();
    } else if (mView) {
        switch (mMode) {
        case kPan: {
            const KvGeVector3d pixels(mLastPoint.x - point.x, point.y - mLastPoint.y, 0.0);
            mView->dolly(mView->pixelToView(pixels));
            redraw();
            mLastPoint = point;
            break;
        }
        case kZoom: {
            const int dy = point.y - mLastPoint.y;
            const double factor = dy > 0 ? 0.9 : 1.0 / 0.9;
            mZoomFactor = factor;
            mView->zoom(factor);
            redraw();
            mLastPoint = point;
            break;
        }
        case kOrbit:
        case kOrbitHorizontal:
        case kOrbitVertical: orbitTo(point); break;
        default: break;
        }
    }
    Default();
}

void QzUiPreviewCtrl::orbitTo(const CPoint& to) {
    const RECT viewport = mView->viewport();
    const int w = viewport.right - viewport.left + 1, h = viewport.bottom - viewport.top + 1;
    const int cx = static_cast<int>(static_cast<float>(viewport.left) + static_cast<float>(w) / 2.0f);
    const int cy = static_cast<int>(static_cast<float>(viewport.top) + static_cast<float>(h) / 2.0f);
    const float radius = static_cast<float>(std::min(w, h)) * 0.4f;
    float x0 = static_cast<float>(mLastPoint.x - cx), y0 = static_cast<float>(mLastPoint.y - cy);
    float x1 = static_cast<float>(to.x - cx), y1 = static_cast<float>(to.y - cy);
    if (mMode == kOrbitHorizontal) y0 = y1 = 0.0f;
    if (mMode == kOrbitVertical) x0 = x1 = 0.0f;
    const KvGeVector3d q0 = ballPoint(x0, y0, radius), q1 = ballPoint(x1, y1, radius);
    const KvGeVector3d axis = q0.crossProduct(q1);
    const double roll = std::atan2(axis.x, axis.y);
    const double length = axis.length();
    const double tilt = length != 0.0 ? std::acos(axis.z / length) + kHalfPi : kHalfPi;
    const double angle = std::asin(std::min(length, 1.0)) * mOrbitSpeed;
    mView->roll(roll);
    mView->orbit(0.0, tilt);
    mView->orbit(angle, 0.0);
    mView->orbit(0.0, -tilt);
    mView->roll(-roll);
    redraw();
    mLastPoint = to;
}

LRESULT QzUiPreviewCtrl::OnNcHitTest(WPARAM, LPARAM) { return HTCLIENT; }

void QzUiPreviewCtrl::OnSetFocus(CWnd*) {}

LRESULT QzUiPreviewCtrl::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(lParam) == HTCLIENT && mMode >= kPan && mMode <= kOrbitVertical) {
        (void)::SetClassLongPtrW(GetSafeHwnd(), GCLP_HCURSOR, 0);
        ::SetCursor(getModeCursor(mMode));
        return TRUE;
    }
    return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

void QzUiPreviewCtrl::OnMode(UINT id) { mMode = static_cast<int>(id); }

void QzUiPreviewCtrl::OnImage(UINT id) {
    if (id == kCopyImage) {
        QzDbUtils::copyWndToClipboard(this);
        return;
    }
    auto* dialog = new CFileDialog(FALSE, L"bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                   L"Bitmap Image (*.bmp)|*.bmp||", this);
    if (dialog->DoModal() == IDOK && !dialog->GetPathName().IsEmpty()) {
        Invalidate(TRUE);
        UpdateWindow();
        (void)QzDbUtils::writeWindowToDIB(dialog->GetPathName().GetString(), this);
    }
    delete dialog;
}

void QzUiPreviewCtrl::OnFixedView(UINT id) {
    mViewDirection = static_cast<int>(id);
    if (!mView) return;
    const FixedView& v = kFixedViews[id - kFirstView];
    (void)mView->setView(KvGePoint3d(v.eye[0], v.eye[1], v.eye[2]), KvGePoint3d(0, 0, 0),
                         KvGeVector3d(v.up[0], v.up[1], v.up[2]), 2.0, 2.0, false);
    redraw();
}

void QzUiPreviewCtrl::OnZoomCommand(UINT id) {
    mZoomCommand = static_cast<int>(id);
    if (!mView) return;
    switch (id) {
    case kZoomExtents:
        (void)mView->setView(mView->position(), mView->target(), mView->upVector(), 2.0, 2.0, false);
        redraw();
        break;
    case kZoomIn:
    case kZoomOut:
        mZoomFactor = id == kZoomIn ? 2.0 : 0.5;
        mView->zoom(mZoomFactor);
        redraw();
        break;
    default: break;
    }
}

/// \file The dynamic preview. While it measures the objects it fixes the
/// drawing's display configuration to one display set, and it gives the
/// configuration back as it found it on every path.
#include "ZevaBaseUi/QzUiDynPreview.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/ZevaDbReactor.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "glx/wgl.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

struct StandardView {
    double offset[3];
    double up[3];
};
// The commands 1033 to 1042: camera offsets from the box's centre and up vectors.
constexpr StandardView kStandardViews[10] = {
    {{0, 0, 2}, {0, 1, 0}},  {{0, 0, -2}, {0, -1, 0}}, {{-2, 0, 0}, {0, 0, 1}},  {{2, 0, 0}, {0, 0, 1}},
    {{0, -2, 0}, {0, 0, 1}}, {{0, 2, 0}, {0, 0, 1}},   {{-1, -1, 1}, {0, 0, 1}}, {{1, -1, 1}, {0, 0, 1}},
    {{1, 1, 1}, {0, 0, 1}},  {{-1, 1, 1}, {0, 0, 1}},
};
constexpr int kVisualStyleType = 8, kVisualStyleTrait = 7;

KvDbDatabase* workingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

QzUiPropertySheet* frameworkSheetOf(CWnd* placeholder) {
    return placeholder ? dynamic_cast<QzUiPropertySheet*>(placeholder->GetParent()) : nullptr;
}

// The placeholder's window rectangle in the client coordinates of its parent.
CRect rectInParent(CWnd* placeholder) {
    CRect r;
    placeholder->GetWindowRect(&r);
    if (CWnd* parent = placeholder->GetParent()) parent->ScreenToClient(&r);
    return r;
}

// Fixes the remembered configuration to its display set for the time of a
// measurement, without undo recording; the destructor puts back what it found.
class FixedConfiguration {
public:
    FixedConfiguration(const KvDbObjectId& config, const KvDbObjectId& set) : mConfig(config) {
        KvDbDatabase* db = workingDb();
        QelDbDispRepConfig* cfg = nullptr;
        if (!db || config.isNull() || kvdbOpenObject(cfg, config, KvDb::kForWrite) != Korv::eOk) return;
        mDb = db;
        mDb->disableUndoRecording(true);
        mFixedView = cfg->isFixedView();
        mCode = cfg->fixedViewCode();
        mFixedSet = cfg->fixedDisplaySet();
        (void)cfg->setFixedView(false);
        (void)cfg->setFixedViewCode(QelDbDispRepConfig::kAnyView);
        (void)cfg->setFixedDisplaySet(set);
        cfg->close();
        mChanged = true;
    }
    ~FixedConfiguration() {
        if (!mChanged) return;
        QelDbDispRepConfig* cfg = nullptr;
        if (kvdbOpenObject(cfg, mConfig, KvDb::kForWrite) == Korv::eOk) {
            (void)cfg->setFixedView(mFixedView);
            (void)cfg->setFixedViewCode(mCode);
            (void)cfg->setFixedDisplaySet(mFixedSet);
            cfg->close();
        }
        mDb->disableUndoRecording(false);
    }
    FixedConfiguration(const FixedConfiguration&) = delete;
    FixedConfiguration& operator=(const FixedConfiguration&) = delete;

private:
    KvDbObjectId mConfig, mFixedSet;
    KvDbDatabase* mDb = nullptr;
    bool mFixedView = false, mChanged = false;
    int mCode = 0;
};

} // namespace

BEGIN_MESSAGE_MAP(QzUiDynPreview, QzUiPreviewCtrl)
ON_WM_CREATE()
ON_COMMAND_RANGE(1025, 1047, OnCommandRange)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivate)
END_MESSAGE_MAP()

QzUiDynPreview::QzUiDynPreview(int /*unused*/, Volumod::Body* /*body*/, bool notify, const CRect& rect,
                               CWnd* placeholder, bool readOnly)
    : mReadOnly(readOnly) {
    mNotify = notify;
    mPlaceholder = placeholder;
    mRect = rect;
    setNavigationMode(kOrbit);
    setViewDirection(0);
    setZoomCommand(0);
    if (KvDbDatabase* db = workingDb()) {
        mConfig = QelDispRepManager::currentConfiguration(db);
        QelDbDispRepConfig* cfg = nullptr;
        if (!mConfig.isNull() && kvdbOpenObject(cfg, mConfig, KvDb::kForRead) == Korv::eOk) {
            mConfigSet = cfg->defaultSet();
            mConfigFixedView = cfg->isFixedView();
            mConfigViewCode = cfg->fixedViewCode();
            mConfigFixedSet = cfg->fixedDisplaySet();
            cfg->close();
        }
    }
    try {
        CWnd* parent = placeholder;
        CRect placed = rect;
        QzUiPropertySheet* sheet = frameworkSheetOf(placeholder);
        if (sheet) {
            parent = sheet;
            placed = rectInParent(placeholder);
            placed.DeflateRect(3, 3);
        }
        if (!parent) return;
        if (!Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, placed, parent,
                    kWindowId))
            return;
        if (sheet) {
            // A window made on the sheet comes below all its children, the placeholder among
            // them, which would paint over it: the preview goes directly above the placeholder.
            HWND above = ::GetWindow(placeholder->GetSafeHwnd(), GW_HWNDPREV);
            ::SetWindowPos(GetSafeHwnd(), above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            sheet->AddControl(kWindowId, 2, 1, false, -1, -1, -1, -1);
            Invalidate();
        }
    } catch (...) {
        // Without a window the preview shows nothing; the group goes on.
    }
}

QzUiDynPreview::~QzUiDynPreview() {
    if (KvGsView* view = getView()) view->eraseAll();
    restoreConfiguration(true);
    if (GetSafeHwnd()) DestroyWindow();
}

void QzUiDynPreview::restoreConfiguration(bool withDisplaySet) {
    KvDbDatabase* db = workingDb();
    QelDbDispRepConfig* cfg = nullptr;
    if (!db || mConfig.isNull() || kvdbOpenObject(cfg, mConfig, KvDb::kForWrite) != Korv::eOk) return;
    if (withDisplaySet) (void)cfg->setDefaultSet(mConfigSet);
    (void)cfg->setFixedView(mConfigFixedView);
    (void)cfg->setFixedViewCode(mConfigViewCode);
    (void)cfg->setFixedDisplaySet(mConfigFixedSet);
    cfg->close();
    (void)QelDispRepManager::setCurrentConfiguration(db, mConfig); // it was current when the preview began
}

int QzUiDynPreview::OnCreate(CREATESTRUCTW* cs) {
    if (CStatic::OnCreate(cs) == -1) return -1;
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    HDC dc = ::GetDC(GetSafeHwnd());
    if (!dc) return -1;
    if (::GetDeviceCaps(dc, NUMCOLORS) != -1) pfd.dwFlags |= 0x80; // the display needs a palette
    const int format = ::ChoosePixelFormat(dc, &pfd);
    const bool set = format != 0 && ::SetPixelFormat(dc, format, &pfd);
    ::ReleaseDC(GetSafeHwnd(), dc);
    if (!set) return -1;
    initGraphics(true);
    if (KvGsView* view = getView()) {
        KvGiVisualStyle style = view->visualStyle();
        style.setType(kVisualStyleType);
        (void)style.setTrait(kVisualStyleTrait, 0, KvGiVisualStyle::kDisable);
        view->setVisualStyle(style);
    }
    redraw();
    return 0;
}

KvArray<KvDbObject*> QzUiDynPreview::collectAttachedObjects(KvDbEntity* entity) {
    KvArray<KvDbObject*> found;
    std::set<KvDbObjectId> seen;
    std::vector<KvDbEntity*> pending{entity};
    if (entity) seen.insert(entity->objectId());
    while (!pending.empty()) {
        auto* geo = dynamic_cast<QelDbGeo*>(pending.back());
        pending.pop_back();
        KvDbObjectIdArray ids;
        if (!geo || geo->getAttachedObjects(ids) != Korv::eOk) continue;
        for (int i = 0; i < ids.length(); ++i) {
            // An object attached twice (or in a cycle) is collected once.
            if (!seen.insert(ids[i]).second) continue;
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            found.append(obj);
            if (auto* attached = dynamic_cast<QelDbGeo*>(obj)) pending.push_back(attached);
        }
    }
    return found;
}

void QzUiDynPreview::showEntity(KvDbEntity* entity) {
    if (!entity) return;
    KvArray<KvDbObject*> objects = collectAttachedObjects(entity);
    const int collected = objects.length();
    objects.append(entity);
    if (collected > 0) {
        showObjects(objects);
        for (int i = 0; i < collected; ++i) objects[i]->close();
        return;
    }
    // A single object is first seen from its own diagonal: the offset turns with the
    // object's coordinate system (its placement does not matter to a direction).
    KvGeVector3d offset(1, 1, 1);
    if (const auto* geo = dynamic_cast<const QelDbGeo*>(entity)) offset.transformBy(geo->getEcs());
    else if (const auto* reference = KvDbBlockReference::cast(entity)) offset.transformBy(reference->blockTransform());
    fill(objects, offset);
}

void QzUiDynPreview::computeExtents(const KvArray<KvDbObject*>& objects, KvGePoint3d& minimum, KvGePoint3d& maximum) {
    mLines.clear();
    KvDbDatabase* db = workingDb();
    ZevaDbReactorInstance reactor;
    const bool attached = db && reactor.createDatabaseReactor(db) == Korv::eOk;
    minimum = KvGePoint3d(1e300, 1e300, 1e300);
    maximum = KvGePoint3d(-1e300, -1e300, -1e300);
    auto grow = [&](const KvGePoint3d& p) {
        minimum = KvGePoint3d(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
        maximum = KvGePoint3d(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
    };
    for (int i = 0; i < objects.length(); ++i) {
        auto* entity = dynamic_cast<KvDbEntity*>(objects[i]);
        if (!entity) continue;
        KvArray<void*> pieces = QzDbGeometryUtils::explodeEnt(entity, false);
        for (int k = 0; k < pieces.length(); ++k) {
            auto* piece = static_cast<KvDbEntity*>(pieces[k]);
            if (auto* curve = KvDbCurve::cast(piece)) {
                KvGePoint3d from, to;
                if (curve->getStartPoint(from) == Korv::eOk && curve->getEndPoint(to) == Korv::eOk) {
                    grow(from);
                    grow(to);
                    mLines.emplace_back(from, to);
                }
            }
            if (piece != entity && piece->database() == nullptr) delete piece;
        }
    }
    if (!attached) return;
    // Whatever exploding left in the drawing goes again, with the relations held meanwhile.
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db);
    const bool wasHeld = graph && graph->isSuspended();
    if (graph && !wasHeld) graph->suspend();
    KvArray<KvDbObjectId> appended;
    // 15 only without a reactor: then nothing was appended to take out of the preview.
    (void)reactor.getLastObjectsAppended(appended, true);
    for (int i = 0; i < appended.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, appended[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)obj->erase();
        obj->close();
    }
    (void)reactor.eraseDatabaseReactor();
    if (graph && !wasHeld) graph->resume();
}

void QzUiDynPreview::showObjects(const KvArray<KvDbObject*>& objects) { fill(objects, KvGeVector3d(1, 1, 1)); }

void QzUiDynPreview::fill(const KvArray<KvDbObject*>& objects, const KvGeVector3d& firstOffset) {
    if (objects.length() == 0) return;
    KvGsModel* model = getModel();
    if (model) model->clear();
    if (KvGsView* view = getView()) view->eraseAll();
    KvGePoint3d lo, hi;
    {
        const FixedConfiguration fixed(mConfig, mConfigSet);
        computeExtents(objects, lo, hi);
    }
    if (lo.x > hi.x) return; // nothing measurable: the previous content stays
    const KvGePoint3d centre(lo.x + (hi.x - lo.x) / 2, lo.y + (hi.y - lo.y) / 2, lo.z + (hi.z - lo.z) / 2);
    const KvGeVector3d half((hi.x - lo.x) / 2 * 1.1, (hi.y - lo.y) / 2 * 1.1, (hi.z - lo.z) / 2 * 1.1);
    mMin = centre - half;
    mMax = centre + half;
    if (model) {
        for (int i = 0; i < objects.length(); ++i) {
            Volumod::Body body;
            auto* geo = dynamic_cast<QelDbGeo*>(objects[i]);
            if (geo && geo->bodyWorld(body) == Korv::eOk && !body.isNull()) model->addBody(body, RGB(0, 0, 0));
        }
        for (const auto& line : mLines) model->addLine(line.first, line.second, RGB(0, 0, 128));
    }
    if (!mViewInitialized && getView()) {
        mViewInitialized = true;
        // Refused only for a zero field or an up vector along the view, which these are not.
        (void)getView()->setView(centre + firstOffset, centre, KvGeVector3d(0, 0, 1), 1.0, 1.0, mReadOnly);
    }
    zoomToBox();
}

void QzUiDynPreview::zoomToBox() {
    KvGsView* view = getView();
    if (!view) return;
    const KvGePoint3d eye = view->position(), target = view->target();
    const KvGePoint3d centre(mMin.x + (mMax.x - mMin.x) / 2, mMin.y + (mMax.y - mMin.y) / 2,
                             mMin.z + (mMax.z - mMin.z) / 2);
    KvGeVector3d z = eye - target;
    if (z.length() < 1e-12) z = KvGeVector3d(0, 0, 1);
    z = z.normal();
    const KvGeVector3d x = view->upVector().crossProduct(z).normal(), y = z.crossProduct(x);
    double width = 0, height = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const KvGePoint3d p((corner & 1) ? mMax.x : mMin.x, (corner & 2) ? mMax.y : mMin.y,
                            (corner & 4) ? mMax.z : mMin.z);
        const KvGeVector3d d = p - centre;
        width = std::max(width, 2 * std::fabs(d.dotProduct(x)));
        height = std::max(height, 2 * std::fabs(d.dotProduct(y)));
    }
    // The field keeps the device's proportions and holds the whole box.
    const KvGsDevice* device = getDevice();
    const double aspect = device && device->width() > 0 && device->height() > 0
                              ? static_cast<double>(device->width()) / device->height()
                              : 1.0;
    width = std::max({width, height * aspect, 1e-9});
    height = width / aspect;
    const double distance = std::max((eye - target).length(), 1e-6);
    (void)view->setView(centre + z * distance, centre, view->upVector(), width, height, view->isPerspective());
    redraw();
}

void QzUiDynPreview::setStandardView() {
    const int id = getViewDirection();
    KvGsView* view = getView();
    if (id < kFirstView || id > kLastView || !view) return;
    const StandardView& v = kStandardViews[id - kFirstView];
    const KvGePoint3d centre(mMin.x + (mMax.x - mMin.x) / 2, mMin.y + (mMax.y - mMin.y) / 2,
                             mMin.z + (mMax.z - mMin.z) / 2);
    (void)view->setView(centre + KvGeVector3d(v.offset[0], v.offset[1], v.offset[2]), centre,
                        KvGeVector3d(v.up[0], v.up[1], v.up[2]), 1.0, 1.0, false);
    mViewInitialized = true;
    zoomToBox();
    notifyDisplaySet();
    redraw();
}

bool QzUiDynPreview::updateDisplaySet() {
    KvGsView* view = getView();
    if (!mViewInitialized || !view) return false;
    const KvGeVector3d direction = view->target() - view->position();
    QelDbDispRepConfig* cfg = nullptr;
    if (mConfig.isNull() || kvdbOpenObject(cfg, mConfig, KvDb::kForWrite) != Korv::eOk) return false;
    KvDbObjectId set;
    KvGeVector3d entry;
    (void)cfg->getDisplayRepSetOfView(direction, set, entry); // without a set the remembered one below
    // Side views, and directions the configuration names no set for, show its own display set.
    if (set.isNull() || entry.length() < 1e-12 || std::fabs(entry.x) >= 1e-6 || std::fabs(entry.y) >= 1e-6)
        set = mConfigSet;
    const bool changed = set != mLastSet;
    if (changed) {
        (void)cfg->setDefaultSet(set);
        mLastSet = set;
    }
    cfg->close();
    return changed;
}

void QzUiDynPreview::notifyDisplaySet() {
    if (mNotify && updateDisplaySet())
        if (CWnd* parent = GetParent()) parent->PostMessage(kDisplaySetChanged, 0, 0);
}

void QzUiDynPreview::runCommand(UINT id) {
    switch (id) {
    case kPan:
    case kZoom:
    case kOrbit:
    case kOrbitHorizontal:
    case kOrbitVertical:
    case kRedrawOnce: setNavigationMode(static_cast<int>(id)); break;
    case kSaveImage:
    case kCopyImage: OnImage(id); break;
    case kZoomExtents:
        setZoomCommand(static_cast<int>(id));
        zoomToBox();
        break;
    case kZoomIn:
    case kZoomOut: OnZoomCommand(id); break;
    case kZoomFirst:
    case 1045: setZoomCommand(static_cast<int>(id)); break;
    default:
        if (id >= static_cast<UINT>(kFirstView) && id <= static_cast<UINT>(kLastView)) {
            setViewDirection(static_cast<int>(id));
            setStandardView();
        }
        break;
    }
}

void QzUiDynPreview::OnCommandRange(UINT id) { runCommand(id); }

void QzUiDynPreview::resizePreview(const CRect& rect, bool repaint) {
    MoveWindow(rect, FALSE);
    if (KvGsDevice* device = getDevice()) device->onSize(rect.Width() - 3, rect.Height() - 3);
    if (repaint) redraw();
}

void QzUiDynPreview::place(bool notify, const CRect& rect, CWnd* placeholder) {
    mNotify = notify;
    mPlaceholder = placeholder;
    mRect = rect;
    setNavigationMode(kOrbit);
    setViewDirection(0);
    setZoomCommand(0);
    mLastSet = KvDbObjectId();
}

void QzUiDynPreview::relayout(int /*unused*/, Volumod::Body* /*body*/, bool notify, const CRect& /*rect*/,
                              CWnd* placeholder, bool /*readOnly*/) {
    if (!frameworkSheetOf(placeholder)) return;
    place(notify, rectInParent(placeholder), placeholder);
    if (GetSafeHwnd()) {
        PAINTSTRUCT ps{};
        ::BeginPaint(GetSafeHwnd(), &ps);
        ::EndPaint(GetSafeHwnd(), &ps);
    }
}

void QzUiDynPreview::OnLButtonDown(UINT flags, CPoint point) {
    if (mReadOnly) return;
    if (getNavigationMode() == kRedrawOnce) {
        redraw();
        setNavigationMode(kOrbit);
        return;
    }
    QzUiPreviewCtrl::OnLButtonDown(flags, point);
}

void QzUiDynPreview::OnLButtonUp(UINT flags, CPoint point) {
    if (mReadOnly) return;
    QzUiPreviewCtrl::OnLButtonUp(flags, point);
    notifyDisplaySet();
}

void QzUiDynPreview::OnMouseMove(UINT flags, CPoint point) {
    if (mReadOnly) return;
    const int mode = getNavigationMode();
    if ((flags & MK_LBUTTON) && mode >= kOrbit && mode <= kOrbitVertical) setOrbitSpeed(1.0);
    QzUiPreviewCtrl::OnMouseMove(flags, point);
}

void QzUiDynPreview::OnContextMenu(CWnd* window, CPoint point) {
    if (!mReadOnly) QzUiPreviewCtrl::OnContextMenu(window, point);
}

LRESULT QzUiDynPreview::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    return mReadOnly ? TRUE : QzUiPreviewCtrl::OnSetCursor(wParam, lParam);
}

LRESULT QzUiDynPreview::OnMouseActivate(WPARAM wParam, LPARAM lParam) {
    return mReadOnly ? 0 : QzUiPreviewCtrl::OnMouseActivate(wParam, lParam);
}

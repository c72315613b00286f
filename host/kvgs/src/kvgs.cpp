// The preview graphics system: camera arithmetic of views and a wireframe
// drawing of the kernel's models into the device's window.
#include "kvgs/kvgs.h"

#include <algorithm>
#include <cmath>

namespace {

// Rodrigues' rotation of v about the unit axis k by the angle.
KvGeVector3d rotated(const KvGeVector3d& v, const KvGeVector3d& k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1.0 - c));
}

KvGeVector3d unit(const KvGeVector3d& v) {
    const double l = v.length();
    return l > 0.0 ? v * (1.0 / l) : v;
}

} // namespace

// ---- kernel and models ------------------------------------------------------------------

KvGsView* KvGsGraphicsKernel::createView() {
    mViews.emplace_back(new KvGsView(this));
    return mViews.back().get();
}

bool KvGsGraphicsKernel::deleteView(KvGsView* view) {
    for (auto it = mViews.begin(); it != mViews.end(); ++it) {
        if (it->get() != view) continue;
        if (view->mDevice) (void)view->mDevice->erase(view);
        mViews.erase(it);
        return true;
    }
    return false;
}

void KvGsModel::addBody(const Volumod::Body& body, COLORREF color) {
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        Volumod::Edge* first = f->edgeLoop();
        if (first == nullptr) continue;
        Volumod::Edge* e = first;
        do {
            const Volumod::Point3d a = e->point(), b = e->next()->point();
            mLines.push_back({KvGePoint3d(a.x, a.y, a.z), KvGePoint3d(b.x, b.y, b.z), color});
            e = e->next();
        } while (e != nullptr && e != first);
    }
}

void KvGsModel::addLine(const KvGePoint3d& from, const KvGePoint3d& to, COLORREF color) {
    mLines.push_back({from, to, color});
}

// ---- views ------------------------------------------------------------------------------

bool KvGsView::setView(const KvGePoint3d& eye, const KvGePoint3d& target, const KvGeVector3d& up, double fieldWidth,
                       double fieldHeight, bool perspective) {
    const KvGeVector3d z = eye - target;
    if (z.length() <= 0.0 || !(fieldWidth > 0.0) || !(fieldHeight > 0.0)) return false;
    const KvGeVector3d zn = unit(z);
    const KvGeVector3d upInPlane = up - zn * up.dotProduct(zn);
    if (upInPlane.length() <= 1e-12) return false;
    mEye = eye;
    mTarget = target;
    mUp = unit(upInPlane);
    mFieldWidth = fieldWidth;
    mFieldHeight = fieldHeight;
    mPerspective = perspective;
    mValid = false;
    return true;
}

void KvGsView::axes(KvGeVector3d& x, KvGeVector3d& y, KvGeVector3d& z) const {
    z = unit(mEye - mTarget);
    y = mUp;
    x = y.crossProduct(z);
}

void KvGsView::dolly(const KvGeVector3d& v) {
    KvGeVector3d x, y, z;
    axes(x, y, z);
    const KvGeVector3d world = x * v.x + y * v.y + z * v.z;
    mEye += world;
    mTarget += world;
    mValid = false;
}

void KvGsView::zoom(double factor) {
    if (!(factor > 0.0)) return;
    mFieldWidth /= factor;
    mFieldHeight /= factor;
    mValid = false;
}

void KvGsView::roll(double angle) {
    KvGeVector3d x, y, z;
    axes(x, y, z);
    mUp = unit(rotated(mUp, z, angle));
    mValid = false;
}

void KvGsView::orbit(double xAngle, double yAngle) {
    KvGeVector3d x, y, z;
    axes(x, y, z);
    KvGeVector3d offset = mEye - mTarget;
    offset = rotated(offset, y, xAngle);
    x = rotated(x, y, xAngle);
    offset = rotated(offset, x, yAngle);
    mUp = unit(rotated(y, x, yAngle));
    mEye = mTarget + offset;
    mValid = false;
}

RECT KvGsView::viewport() const {
    const int w = mDevice ? mDevice->width() : 0, h = mDevice ? mDevice->height() : 0;
    return RECT{0, 0, std::max(0, w - 1), std::max(0, h - 1)};
}

KvGeVector3d KvGsView::pixelToView(const KvGeVector3d& pixels) const {
    const int w = mDevice ? std::max(1, mDevice->width()) : 1, h = mDevice ? std::max(1, mDevice->height()) : 1;
    return KvGeVector3d(pixels.x * mFieldWidth / w, pixels.y * mFieldHeight / h, 0.0);
}

POINT KvGsView::worldToDevice(const KvGePoint3d& point) const {
    KvGeVector3d x, y, z;
    axes(x, y, z);
    const int w = mDevice ? mDevice->width() : 0, h = mDevice ? mDevice->height() : 0;
    const KvGeVector3d d = point - mTarget;
    const double px = w / 2.0 + d.dotProduct(x) * w / mFieldWidth;
    const double py = h / 2.0 - d.dotProduct(y) * h / mFieldHeight;
    return POINT{static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(py))};
}

void KvGsView::eraseAll() {
    if (!mDevice || !mDevice->window()) return;
    HDC dc = GetDC(mDevice->window());
    if (!dc) return;
    RECT area{0, 0, mDevice->width(), mDevice->height()};
    HBRUSH brush = CreateSolidBrush(kBackground);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(mDevice->window(), dc);
    mValid = true;
}

void KvGsView::update() {
    if (mValid || !mDevice || !mDevice->window()) return;
    HDC dc = GetDC(mDevice->window());
    if (!dc) return;
    RECT area{0, 0, mDevice->width(), mDevice->height()};
    HBRUSH brush = CreateSolidBrush(kBackground);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    for (const KvGsModel* model : mKernel->models()) {
        for (const KvGsModel::Line& line : model->lines()) {
            HPEN pen = CreatePen(PS_SOLID, 1, line.color);
            HGDIOBJ old = SelectObject(dc, pen);
            const POINT a = worldToDevice(line.from), b = worldToDevice(line.to);
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
    ReleaseDC(mDevice->window(), dc);
    mValid = true;
    ++mDrawCount;
}

// ---- devices and the manager --------------------------------------------------------------

void KvGsDevice::onSize(int width, int height) {
    mWidth = std::max(0, width);
    mHeight = std::max(0, height);
    for (KvGsView* v : mViews) v->invalidate();
}

bool KvGsDevice::add(KvGsView* view) {
    if (!view || (view->mDevice && view->mDevice != this)) return false;
    if (view->mDevice == this) return true;
    view->mDevice = this;
    mViews.push_back(view);
    view->invalidate();
    return true;
}

bool KvGsDevice::erase(KvGsView* view) {
    auto it = std::find(mViews.begin(), mViews.end(), view);
    if (it == mViews.end()) return false;
    mViews.erase(it);
    view->mDevice = nullptr;
    return true;
}

KvGsGraphicsKernel* KvGsManager::acquireGraphicsKernel(const KvGsKernelDescriptor& descriptor) {
    const unsigned offered = KvGsKernelDescriptor::k3DDrawing | KvGsKernelDescriptor::k3DSelection;
    return (descriptor.requirements() & ~offered) == 0 ? &mKernel : nullptr;
}

KvGsDevice* KvGsManager::createDevice(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    mDevices.emplace_back(new KvGsDevice(window));
    return mDevices.back().get();
}

void KvGsManager::destroyDevice(KvGsDevice* device) {
    for (auto it = mDevices.begin(); it != mDevices.end(); ++it) {
        if (it->get() != device) continue;
        for (KvGsView* v : std::vector<KvGsView*>(device->mViews)) (void)device->erase(v);
        mDevices.erase(it);
        return;
    }
}

KvGsModel* KvGsManager::createModel(KvGsGraphicsKernel* kernel) {
    if (kernel != &mKernel) return nullptr;
    mModels.emplace_back(new KvGsModel);
    mKernel.mModels.push_back(mModels.back().get());
    return mModels.back().get();
}

void KvGsManager::destroyModel(KvGsModel* model) {
    auto& listed = mKernel.mModels;
    listed.erase(std::remove(listed.begin(), listed.end(), model), listed.end());
    mModels.erase(std::remove_if(mModels.begin(), mModels.end(),
                                 [model](const std::unique_ptr<KvGsModel>& m) { return m.get() == model; }),
                  mModels.end());
}

KvGsManager* kvgsGetGsManager(void*) {
    // Lives for the process: controls may release their objects during static destruction.
    static KvGsManager* manager = new KvGsManager;
    return manager;
}

// ---- visual styles -------------------------------------------------------------------------

void KvGiVisualStyle::setType(int type) {
    mType = type;
    for (int i = 0; i < kTraitCount; ++i) mValues[i] = mOperations[i] = 0;
}

bool KvGiVisualStyle::setTrait(int trait, int value, int operation) {
    if (trait < 0 || trait >= kTraitCount || operation < kInherit || operation > kKeep) return false;
    mValues[trait] = value;
    mOperations[trait] = operation;
    return true;
}

int KvGiVisualStyle::traitValue(int trait) const { return trait >= 0 && trait < kTraitCount ? mValues[trait] : 0; }

int KvGiVisualStyle::traitOperation(int trait) const {
    return trait >= 0 && trait < kTraitCount ? mOperations[trait] : kInherit;
}

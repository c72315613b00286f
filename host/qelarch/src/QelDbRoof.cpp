// Simple roofs.
#include "qelarch/QelDbRoof.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbRoof, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kRoofVersion = 1;
const double kMaxSlope = 89.0 * M_PI / 180.0;

double signedArea(const std::vector<KvGePoint2d>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const KvGePoint2d& u = p[i];
        const KvGePoint2d& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2.0;
}
} // namespace

QelDbRoof::QelDbRoof() = default;
QelDbRoof::~QelDbRoof() = default;

Korv::ErrorStatus QelDbRoof::set(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges,
                                 double plateHeight) {
    if (outline.size() < 3 || edges.size() != outline.size() || !std::isfinite(plateHeight) ||
        !(signedArea(outline) > 1e-9))
        return Korv::eBadInput;
    for (const QelRoofEdge& e : edges)
        if (!e.gable && !(e.slope > 0.0 && e.slope <= kMaxSlope)) return Korv::eBadInput;
    assertWriteEnabled();
    mOutline = outline;
    mEdges = edges;
    mPlate = plateHeight;
    return Korv::eOk;
}

std::vector<KvGePlane> QelDbRoof::facePlanes() const {
    std::vector<KvGePlane> planes;
    size_t n = mOutline.size();
    for (size_t i = 0; i < n && i < mEdges.size(); ++i) {
        if (mEdges[i].gable) continue;
        const KvGePoint2d& a = mOutline[i];
        const KvGePoint2d& b = mOutline[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < 1e-12) continue;
        // Inward normal of a counter-clockwise outline: the left normal.
        double ix = -dy / len, iy = dx / len, t = std::tan(mEdges[i].slope);
        KvGeVector3d normal(-t * ix, -t * iy, 1.0);
        normal.normalize();
        planes.emplace_back(KvGePoint3d(a.x, a.y, mPlate), normal);
    }
    return planes;
}

Korv::ErrorStatus QelDbRoof::bodyLocal(Volumod::Body& body) const {
    body.init(true);
    std::vector<KvGePlane> planes = facePlanes();
    if (mOutline.size() < 3 || planes.empty()) return Korv::eNotApplicable;
    // Prism tall enough for every plane to cut it: the outline's extent times the
    // steepest slope, plus one.
    double minX = mOutline[0].x, maxX = minX, minY = mOutline[0].y, maxY = minY, maxT = 0;
    for (const KvGePoint2d& p : mOutline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (const QelRoofEdge& e : mEdges)
        if (!e.gable) maxT = std::max(maxT, std::tan(e.slope));
    double h = std::hypot(maxX - minX, maxY - minY) * maxT + 1.0;
    try {
        body = qelarch::prism(mOutline, mPlate, h);
        for (const KvGePlane& p : planes) {
            if (body.isNull()) break;
            body.section(Volumod::Plane(p), true);
        }
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kRoofVersion);
    f->writeDouble(mPlate);
    f->writeInt32(static_cast<Korv::Int32>(mOutline.size()));
    for (size_t i = 0; i < mOutline.size(); ++i) {
        f->writePoint2d(mOutline[i]);
        f->writeDouble(mEdges[i].slope);
        f->writeBool(mEdges[i].gable);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbRoof::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kRoofVersion); ves != Korv::eOk) return ves;
    f->readDouble(&mPlate);
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    mOutline.assign(static_cast<size_t>(n), KvGePoint2d());
    mEdges.assign(static_cast<size_t>(n), QelRoofEdge());
    for (int i = 0; i < n; ++i) {
        f->readPoint2d(&mOutline[static_cast<size_t>(i)]);
        f->readDouble(&mEdges[static_cast<size_t>(i)].slope);
        f->readBool(&mEdges[static_cast<size_t>(i)].gable);
    }
    return f->filerStatus();
}

bool QelDbRoof::layerKey(std::wstring& key) const {
    key = L"ROOF";
    return true;
}

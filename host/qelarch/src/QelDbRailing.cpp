// Railings: path parameters and splitting.
#include "qelarch/QelDbRailing.h"

#include <algorithm>
#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelStreamKorv.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbRailing, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kRailingVersion = 1;

double dist(const KvGePoint2d& a, const KvGePoint2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Nearest point of the segment to p: its distance along the path from the
// segment's start and the distance to p. Arcs answer by their nearer end.
void nearest(const QelGeSegment2d& seg, const KvGePoint2d& p, double& along, double& off) {
    const KvGePoint2d a = seg.startPoint(), b = seg.endPoint();
    const double len = seg.length();
    if (seg.isArc()) {
        const double da = dist(a, p), db = dist(b, p);
        along = da <= db ? 0.0 : len;
        off = std::min(da, db);
        return;
    }
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    along = t * len;
    off = dist(KvGePoint2d(a.x + t * dx, a.y + t * dy), p);
}

// The part of the path between two parameters.
QelGePolyline2d subPath(const QelGePolyline2d& path, double from, double to) {
    QelGePolyline2d out;
    double start = 0.0;
    for (int i = 0; i < path.numSegments(); ++i) {
        const QelGeSegment2d* seg = path.segmentAt(i);
        const double len = seg->length(), end = start + len;
        const double a = std::max(from, start), b = std::min(to, end);
        if (b - a > 1e-9) {
            if (seg->isArc() || (a - start < 1e-9 && end - b < 1e-9)) {
                (void)out.appendSegment(*seg);
            } else {
                const KvGePoint2d p = seg->startPoint(), q = seg->endPoint();
                const double ta = (a - start) / len, tb = (b - start) / len;
                (void)out.appendSegment(QelGeSegment2d(KvGePoint2d(p.x + ta * (q.x - p.x), p.y + ta * (q.y - p.y)),
                                                       KvGePoint2d(p.x + tb * (q.x - p.x), p.y + tb * (q.y - p.y))));
            }
        }
        start = end;
    }
    return out;
}
} // namespace

QelDbRailing::QelDbRailing() = default;
QelDbRailing::~QelDbRailing() = default;

bool QelDbRailing::layerKey(std::wstring& key) const {
    key = L"RAILING";
    return true;
}

Korv::ErrorStatus QelDbRailing::setPath(const QelGePolyline2d& path) {
    if (path.isEmpty()) return Korv::eBadInput;
    for (int i = 0; i < path.numSegments(); ++i)
        if (!path.segmentAt(i)->isLine() && !path.segmentAt(i)->isArc()) return Korv::eBadInput;
    assertWriteEnabled();
    mPath = path;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRailing::setHeight(double height) {
    if (!(height > 0.0) || !std::isfinite(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mHeight = height;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRailing::getParameterAtPoint(const KvGePoint3d& point, double& param) const {
    assertReadEnabled();
    param = 0.0;
    if (mPath.isEmpty()) return Korv::eNotApplicable;
    const KvGePoint2d p(point.x, point.y);
    double best = -1.0, start = 0.0;
    for (int i = 0; i < mPath.numSegments(); ++i) {
        const QelGeSegment2d* seg = mPath.segmentAt(i);
        double along = 0.0, off = 0.0;
        nearest(*seg, p, along, off);
        if (best < 0.0 || off < best - 1e-12) {
            best = off;
            param = start + along;
        }
        start += seg->length();
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRailing::split(const std::vector<KvGePoint3d>& points,
                                      std::vector<QelDbRailing*>& pieces) const {
    assertReadEnabled();
    pieces.clear();
    if (mPath.isEmpty()) return Korv::eNotApplicable;
    const double total = mPath.length();
    std::vector<double> cuts{0.0};
    for (const KvGePoint3d& p : points) {
        double t = 0.0;
        (void)getParameterAtPoint(p, t); // the path is not empty
        if (t > cuts.back() + 1e-9 && t < total - 1e-9) cuts.push_back(t);
    }
    cuts.push_back(total);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        auto* piece = new QelDbRailing;
        piece->mPath = subPath(mPath, cuts[i], cuts[i + 1]);
        piece->mHeight = mHeight;
        (void)piece->QelDbGeo::setEcs(getEcs()); // a new object is open for write
        pieces.push_back(piece);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRailing::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    const double f = scale.scaleFactor();
    KvGeMatrix3d m;
    m.setToScaling(f);
    mPath.transformBy(m);
    mHeight *= f;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRailing::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kRailingVersion);
    f->writeDouble(mHeight);
    f->writeInt32(mPath.numSegments());
    for (int i = 0; i < mPath.numSegments(); ++i) {
        const QelGeSegment2d* seg = mPath.segmentAt(i);
        f->writePoint2d(seg->startPoint());
        f->writePoint2d(seg->endPoint());
        f->writeDouble(seg->bulge());
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbRailing::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kRailingVersion); ves != Korv::eOk) return ves;
    f->readDouble(&mHeight);
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 1000000) return Korv::eFileCorrupt;
    mPath.removeAllSegments();
    for (Korv::Int32 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        KvGePoint2d a, b;
        double bulge = 0.0;
        f->readPoint2d(&a);
        f->readPoint2d(&b);
        f->readDouble(&bulge);
        (void)mPath.appendSegment(QelGeSegment2d(a, b, bulge));
    }
    return f->filerStatus();
}

// ---- railing styles ------------------------------------------------------------------------
KV_DEFINE_MEMBERS_CREATABLE(QelDbRailingStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepRailingModel, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kRailingStyleVersion = 1;
bool validLength(double v) { return v >= 0.0 && std::isfinite(v); }
} // namespace

namespace qelarch {
void initRailingClasses() {
    // The class catalogue may have named the representation before this library loaded.
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbDispRepRailingModel::className()});
    }
    QelDbRailingStyle::rxInit();
    QelDbDispRepRailingModel::rxInit();
}
} // namespace qelarch

QelDbRailingStyle::QelDbRailingStyle() = default;
QelDbRailingStyle::~QelDbRailingStyle() = default;

Korv::ErrorStatus QelDbRailingStyle::setPart(int part, bool on, double width, double height) {
    if (part < 0 || part >= kNumParts) return Korv::eInvalidIndex;
    if (!validLength(width) || !validLength(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mParts[part] = {true, on, width, height};
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRailingStyle::removePart(int part) {
    if (part < 0 || part >= kNumParts) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mParts[part] = PartData();
    return Korv::eOk;
}

bool QelDbRailingStyle::hasPart(int part) const {
    assertReadEnabled();
    return part >= 0 && part < kNumParts && mParts[part].present;
}

bool QelDbRailingStyle::isPartOn(int part) const { return hasPart(part) && mParts[part].on; }

Korv::ErrorStatus QelDbRailingStyle::railWidth(int rail, double& width) const {
    width = 0.0;
    if (rail < kTopRail || rail > kBottomRail) return Korv::eInvalidIndex;
    if (!hasPart(rail)) return Korv::eNothingThere;
    width = mParts[rail].width;
    return Korv::eOk;
}

double QelDbRailingStyle::partWidth(int part) const {
    if (part < kPost || part > kBaluster || !hasPart(part)) return 0.0;
    return mParts[part].width;
}

double QelDbRailingStyle::drawnHeight() const {
    assertReadEnabled();
    double h = 0.0;
    for (const PartData& p : mParts)
        if (p.present && p.on) h = std::max(h, p.height);
    return h;
}

QelDbRailing* QelDbRailingStyle::newRailingEntity() const {
    auto* r = new QelDbRailing;
    QelGePolyline2d path;
    (void)path.appendSegment(QelGeSegment2d(KvGePoint2d(0, 0), KvGePoint2d(1, 0))); // two points apart
    (void)r->setPath(path);                                                         // a path of one line
    const double h = drawnHeight();
    if (h > 0.0) (void)r->setHeight(h);              // a positive height
    if (database()) (void)r->setStyleId(objectId()); // a style in a drawing names itself
    return r;
}

Korv::ErrorStatus QelDbRailingStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kRailingStyleVersion);
    for (const PartData& p : mParts) {
        f->writeBool(p.present);
        f->writeBool(p.on);
        f->writeDouble(p.width);
        f->writeDouble(p.height);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbRailingStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    for (PartData& p : mParts) p = PartData();
    // Styles filed before they had parts end after the style's fields.
    if (f->filerStatus() != Korv::eOk || f->bytesLeft() == 0) return f->filerStatus();
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kRailingStyleVersion); es != Korv::eOk) return es;
    PartData read[kNumParts];
    for (PartData& p : read) {
        f->readBool(&p.present);
        f->readBool(&p.on);
        f->readDouble(&p.width);
        f->readDouble(&p.height);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (!validLength(p.width) || !validLength(p.height)) return Korv::eFileCorrupt;
    }
    for (int i = 0; i < kNumParts; ++i) mParts[i] = read[i];
    return Korv::eOk;
}

// ---- the model representation ------------------------------------------------------------------
QelDbDispRepRailingModel::QelDbDispRepRailingModel() = default;
QelDbDispRepRailingModel::~QelDbDispRepRailingModel() = default;

void QelDbDispRepRailingModel::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps*) const {
    const QelDbRailing* r = QelDbRailing::cast(object);
    if (r == nullptr || stream == nullptr) return;
    const KvGeMatrix3d ecs = r->getEcs();
    const double h = r->height();
    const QelGePolyline2d& path = r->pathPolyline();
    auto world = [&](const KvGePoint2d& p, double z) { return ecs * KvGePoint3d(p.x, p.y, z); };
    for (int i = 0; i < path.numSegments(); ++i) {
        const QelGeSegment2d* seg = path.segmentAt(i);
        const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
        stream->streamWcs(world(a, 0), world(b, 0));
        stream->streamWcs(world(a, h), world(b, h));
        stream->streamWcs(world(a, 0), world(a, h));
        if (i + 1 == path.numSegments()) stream->streamWcs(world(b, 0), world(b, h));
    }
}

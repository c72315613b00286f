// Spaces and the space helpers of the room export.
#include "qelarch/QelDbSpace.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelArchGeometry.h"
#include "qelprofile/QelGeRing.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbSpace, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kSpaceVersion = 1;
// Upper bound on a filed source count or path length (a damaged count is refused).
constexpr Korv::Int32 kMaxSpaceItems = 1000000;

bool finiteAngle(double a) { return std::isfinite(a); }

QelGeSegment2d* segmentAt(QelGeProfile& p, int ring, int seg) {
    QelGeRing* r = p.ringAt(ring);
    return r == nullptr || seg < 0 || seg >= r->numSegments() ? nullptr : r->segmentAt(seg);
}
} // namespace

namespace qelarch {

double rotationOf(const KvGeMatrix3d& ecs) { return std::atan2(ecs(1, 0), ecs(0, 0)); }

KvGeMatrix3d placement(const KvGePoint3d& location, double angle) {
    KvGeMatrix3d m = KvGeMatrix3d::rotation(angle, KvGeVector3d(0, 0, 1), KvGePoint3d(0, 0, 0));
    m(0, 3) = location.x;
    m(1, 3) = location.y;
    m(2, 3) = location.z;
    return m;
}

KvDbPolyline* ringToPolyline(const QelGeRing& ring) {
    if (ring.numSegments() == 0) return nullptr;
    auto* pl = new KvDbPolyline();
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        // Appending at the end of a fresh polyline cannot fail.
        (void)pl->addVertexAt(static_cast<unsigned>(i), s->startPoint(), s->bulge());
    }
    pl->setClosed(true);
    return pl;
}

} // namespace qelarch

QelDbSpace::QelDbSpace() = default;
QelDbSpace::~QelDbSpace() = default;

bool QelDbSpace::layerKey(std::wstring& key) const {
    key = L"SPACE";
    return true;
}

Korv::ErrorStatus QelDbSpace::setName(const wchar_t* name) {
    assertWriteEnabled();
    mName = name ? name : L"";
    return Korv::eOk;
}

double QelDbSpace::rotation() const { return qelarch::rotationOf(getEcs()); }

Korv::ErrorStatus QelDbSpace::setRotation(double angle) {
    if (!finiteAngle(angle)) return Korv::eBadInput;
    return setEcs(qelarch::placement(location(), angle));
}

Korv::ErrorStatus QelDbSpace::setBaseBoundary(const QelGeProfile& boundary) {
    assertWriteEnabled();
    mBoundary = boundary;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbSpace::setAssociative(bool on) {
    assertWriteEnabled();
    mAssociative = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbSpace::setBoundaryMode(int mode) {
    if (mode != kBoundaryFree && mode != kBoundaryFromBase) return Korv::eBadInput;
    assertWriteEnabled();
    mMode = mode;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbSpace::getProfile(int kind, QelGeProfile& out) const {
    assertReadEnabled();
    if (kind != kBaseBoundaryWorld) return Korv::eNotApplicable;
    out = mBoundary;
    out.transformBy(getEcs());
    return Korv::eOk;
}

Korv::ErrorStatus QelDbSpace::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kSpaceVersion);
    f->writeString(mName);
    f->writeBool(mAssociative);
    f->writeInt32(mMode);
    qelarch::writeProfile(f, mBoundary);
    // The source references of this drawing: (ring, segment, object, path).
    struct Item {
        int ring, seg;
        const QelGeSegmentSource* src;
    };
    std::vector<Item> items;
    for (int r = 0; r < mBoundary.numRings(); ++r) {
        const QelGeRing* ring = mBoundary.ringAt(r);
        for (int s = 0; s < ring->numSegments(); ++s) {
            const QelGeSegmentSource* src = ring->segmentAt(s)->sourceReference();
            if (src != nullptr && src->objectId.database() == database()) items.push_back({r, s, src});
        }
    }
    f->writeInt32(static_cast<Korv::Int32>(items.size()));
    for (const Item& it : items) {
        f->writeInt32(it.ring);
        f->writeInt32(it.seg);
        f->writeSoftPointerId(KvDbSoftPointerId(it.src->objectId));
        f->writeInt32(it.src->path.length());
        for (int i = 0; i < it.src->path.length(); ++i) f->writeSoftPointerId(KvDbSoftPointerId(it.src->path[i]));
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbSpace::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kSpaceVersion); ves != Korv::eOk) return ves;
    std::wstring name;
    bool associative = false;
    Korv::Int32 mode = 0, count = 0;
    QelGeProfile boundary;
    f->readString(name);
    f->readBool(&associative);
    f->readInt32(&mode);
    qelarch::readProfile(f, boundary);
    f->readInt32(&count);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (count < 0 || count > kMaxSpaceItems) return Korv::eFileCorrupt;
    for (Korv::Int32 i = 0; i < count && f->filerStatus() == Korv::eOk; ++i) {
        Korv::Int32 ring = 0, seg = 0, len = 0;
        KvDbSoftPointerId id;
        f->readInt32(&ring);
        f->readInt32(&seg);
        f->readSoftPointerId(&id);
        f->readInt32(&len);
        if (len < 0 || len > kMaxSpaceItems) return Korv::eFileCorrupt;
        QelGeSegmentSource src;
        src.objectId = id;
        src.database = database();
        for (Korv::Int32 k = 0; k < len && f->filerStatus() == Korv::eOk; ++k) {
            KvDbSoftPointerId p;
            f->readSoftPointerId(&p);
            src.path.append(p);
        }
        if (QelGeSegment2d* s = segmentAt(boundary, ring, seg)) s->setSourceReference(&src);
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mName = name;
    mAssociative = associative;
    mMode = mode == kBoundaryFromBase ? kBoundaryFromBase : kBoundaryFree;
    mBoundary = boundary;
    return Korv::eOk;
}

// Leaders.
#include "kvdb/KvDbLeader.h"

#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbLeader, KvDbCurve, 0, 0, 0, L"LEADER", nullptr)

namespace {
constexpr Korv::Int32 kMaxLeaderVertices = 100000;
} // namespace

KvDbLeader::KvDbLeader() = default;
KvDbLeader::~KvDbLeader() = default;

KvGePoint3d KvDbLeader::vertexAt(int index) const {
    assertReadEnabled();
    return index >= 0 && index < static_cast<int>(mVertices.size()) ? mVertices[static_cast<size_t>(index)]
                                                                    : KvGePoint3d();
}

Korv::ErrorStatus KvDbLeader::appendVertex(const KvGePoint3d& point) {
    assertWriteEnabled();
    mVertices.push_back(point);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLeader::setVertexAt(int index, const KvGePoint3d& point) {
    if (index < 0 || index >= static_cast<int>(mVertices.size())) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mVertices[static_cast<size_t>(index)] = point;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLeader::setPlane(const KvGePlane& plane) {
    assertWriteEnabled();
    mPlane = plane;
    const KvGeVector3d n = plane.normal();
    for (KvGePoint3d& p : mVertices) p = p - n * plane.signedDistanceTo(p);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLeader::attachAnnotation(KvDbObjectId annotation) {
    assertWriteEnabled();
    mAnnotation = annotation;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLeader::getStartPoint(KvGePoint3d& p) const {
    if (mVertices.empty()) return Korv::eNothingThere;
    p = mVertices.front();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLeader::getEndPoint(KvGePoint3d& p) const {
    if (mVertices.empty()) return Korv::eNothingThere;
    p = mVertices.back();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLeader::transformBy(const KvGeMatrix3d& xform) {
    assertWriteEnabled();
    for (KvGePoint3d& p : mVertices) p = xform * p;
    const KvGePoint3d origin = xform * mPlane.pointOnPlane();
    const KvGeVector3d normal = xform * mPlane.normal();
    mPlane = KvGePlane(origin, normal.normal());
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLeader::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt32(static_cast<Korv::Int32>(mVertices.size()));
    for (const KvGePoint3d& p : mVertices) f->writePoint3d(p);
    f->writeBool(mArrow);
    f->writePoint3d(mPlane.pointOnPlane());
    f->writeVector3d(mPlane.normal());
    f->writeSoftPointerId(KvDbSoftPointerId(mAnnotation));
    return f->filerStatus();
}

Korv::ErrorStatus KvDbLeader::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxLeaderVertices) return Korv::eFileCorrupt;
    std::vector<KvGePoint3d> vertices(static_cast<size_t>(n));
    for (KvGePoint3d& p : vertices) f->readPoint3d(&p);
    bool arrow = true;
    KvGePoint3d origin;
    KvGeVector3d normal(0, 0, 1);
    KvDbSoftPointerId annotation;
    f->readBool(&arrow);
    f->readPoint3d(&origin);
    f->readVector3d(&normal);
    f->readSoftPointerId(&annotation);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mVertices = std::move(vertices);
    mArrow = arrow;
    mPlane = KvGePlane(origin, normal);
    mAnnotation = annotation;
    return Korv::eOk;
}

namespace kvdbi {
void initLeaderClasses() { KvDbLeader::rxInit(); }
} // namespace kvdbi

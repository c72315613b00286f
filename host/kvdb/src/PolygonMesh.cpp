// Polygon meshes: their vertex grid, filing and explode into 3D faces.
#include <cmath>

#include "KvDbImp.h"
#include "kvdb/KvDbPolygonMesh.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbPolygonMesh, KvDbEntity, 0, 0, 0, L"POLYLINE", nullptr)

namespace kvdbi {
void initPolygonMeshClasses() { KvDbPolygonMesh::rxInit(); }
} // namespace kvdbi

namespace {
const int kMaxMeshSize = 32767;

bool finite(const KvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
} // namespace

KvDbPolygonMesh::KvDbPolygonMesh() = default;
KvDbPolygonMesh::KvDbPolygonMesh(int mSize, int nSize, const KvArray<KvGePoint3d>& vertices, bool mClosed, bool nClosed)
    : mMClosed(mClosed), mNClosed(nClosed) {
    (void)setVertices(mSize, nSize, vertices); // a wrong grid leaves the mesh empty
}
KvDbPolygonMesh::~KvDbPolygonMesh() = default;

Korv::ErrorStatus KvDbPolygonMesh::setMClosed(bool closed) { KV_SET(mMClosed, closed); }
Korv::ErrorStatus KvDbPolygonMesh::setNClosed(bool closed) { KV_SET(mNClosed, closed); }

Korv::ErrorStatus KvDbPolygonMesh::setVertices(int mSize, int nSize, const KvArray<KvGePoint3d>& vertices) {
    assertWriteEnabled();
    if (mSize < 2 || nSize < 2 || mSize > kMaxMeshSize || nSize > kMaxMeshSize ||
        static_cast<long long>(mSize) * nSize != vertices.length())
        return Korv::eBadInput;
    for (const KvGePoint3d& p : vertices)
        if (!finite(p)) return Korv::eBadInput;
    mM = mSize;
    mN = nSize;
    mVertices.assign(vertices.begin(), vertices.end());
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolygonMesh::getVertexAt(int m, int n, KvGePoint3d& p) const {
    assertReadEnabled();
    if (m < 0 || n < 0 || m >= mM || n >= mN) return Korv::eInvalidIndex;
    p = mVertices[static_cast<size_t>(m) * mN + n];
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolygonMesh::setVertexAt(int m, int n, const KvGePoint3d& p) {
    if (m < 0 || n < 0 || m >= mM || n >= mN) return Korv::eInvalidIndex;
    if (!finite(p)) return Korv::eBadInput;
    KV_SET(mVertices[static_cast<size_t>(m) * mN + n], p);
}

Korv::ErrorStatus KvDbPolygonMesh::transformBy(const KvGeMatrix3d& xform) {
    assertWriteEnabled();
    for (KvGePoint3d& p : mVertices) p.transformBy(xform);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolygonMesh::explode(KvArray<void*>& entitySet) const {
    assertReadEnabled();
    if (mM < 2 || mN < 2) return Korv::eInvalidExtents;
    const int rows = mMClosed ? mM : mM - 1, columns = mNClosed ? mN : mN - 1;
    auto at = [this](int m, int n) { return mVertices[static_cast<size_t>(m % mM) * mN + n % mN]; };
    for (int m = 0; m < rows; ++m)
        for (int n = 0; n < columns; ++n) {
            auto* face = new KvDbFace(at(m, n), at(m + 1, n), at(m + 1, n + 1), at(m, n + 1));
            kvdbi::takeProperties(face, this);
            entitySet.append(face);
        }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolygonMesh::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(static_cast<Korv::Int16>(mM));
    f->writeInt16(static_cast<Korv::Int16>(mN));
    f->writeBool(mMClosed);
    f->writeBool(mNClosed);
    for (const KvGePoint3d& p : mVertices) f->writePoint3d(p);
    return f->filerStatus();
}

Korv::ErrorStatus KvDbPolygonMesh::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 m = 0, n = 0;
    bool mClosed = false, nClosed = false;
    f->readInt16(&m);
    f->readInt16(&n);
    f->readBool(&mClosed);
    f->readBool(&nClosed);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    // An empty mesh files 0 x 0; any other grid needs two rows and two columns.
    if (!((m == 0 && n == 0) || (m >= 2 && n >= 2))) return Korv::eBadInput;
    std::vector<KvGePoint3d> vertices(static_cast<size_t>(m) * n);
    for (KvGePoint3d& p : vertices) f->readPoint3d(&p);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mM = m;
    mN = n;
    mMClosed = mClosed;
    mNClosed = nClosed;
    mVertices = std::move(vertices);
    return Korv::eOk;
}

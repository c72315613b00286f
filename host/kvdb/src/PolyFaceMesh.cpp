// Poly-face meshes: vertices and the faces over them, filing and explode into 3D faces.
#include <cmath>

#include "KvDbImp.h"
#include "kvdb/KvDbPolyFaceMesh.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbPolyFaceMesh, KvDbEntity, 0, 0, 0, L"POLYLINE", nullptr)

namespace kvdbi {
void initPolyFaceMeshClasses() { KvDbPolyFaceMesh::rxInit(); }
} // namespace kvdbi

namespace {
namespace pface {
const int kMaxVertices = 32767;

bool finite(const KvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The faces of `corners` over `count` vertices; false for a wrong list.
bool toFaces(const int* corners, int n, int count, std::vector<std::array<int, 4>>& faces) {
    if (n % 4 != 0) return false;
    std::vector<std::array<int, 4>> out;
    for (int i = 0; i < n; i += 4) {
        std::array<int, 4> f{corners[i], corners[i + 1], corners[i + 2], corners[i + 3]};
        for (int k = 0; k < 4; ++k)
            if (f[k] > count || f[k] < (k == 3 ? 0 : 1)) return false;
        out.push_back(f);
    }
    faces = std::move(out);
    return true;
}
} // namespace pface
} // namespace

KvDbPolyFaceMesh::KvDbPolyFaceMesh() = default;
KvDbPolyFaceMesh::KvDbPolyFaceMesh(const KvArray<KvGePoint3d>& vertices, const KvArray<int>& corners) {
    (void)setMesh(vertices, corners); // a wrong mesh leaves it empty
}
KvDbPolyFaceMesh::~KvDbPolyFaceMesh() = default;

Korv::ErrorStatus KvDbPolyFaceMesh::setMesh(const KvArray<KvGePoint3d>& vertices, const KvArray<int>& corners) {
    assertWriteEnabled();
    if (vertices.length() > pface::kMaxVertices) return Korv::eBadInput;
    for (const KvGePoint3d& p : vertices)
        if (!pface::finite(p)) return Korv::eBadInput;
    std::vector<std::array<int, 4>> faces;
    if (!pface::toFaces(corners.asArrayPtr(), corners.length(), vertices.length(), faces)) return Korv::eBadInput;
    mVertices.assign(vertices.begin(), vertices.end());
    mFaces = std::move(faces);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyFaceMesh::getVertexAt(int index, KvGePoint3d& p) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mVertices.size())) return Korv::eInvalidIndex;
    p = mVertices[static_cast<size_t>(index)];
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyFaceMesh::setVertexAt(int index, const KvGePoint3d& p) {
    if (index < 0 || index >= static_cast<int>(mVertices.size())) return Korv::eInvalidIndex;
    if (!pface::finite(p)) return Korv::eBadInput;
    KV_SET(mVertices[static_cast<size_t>(index)], p);
}

Korv::ErrorStatus KvDbPolyFaceMesh::getFaceAt(int index, std::array<int, 4>& corners) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mFaces.size())) return Korv::eInvalidIndex;
    corners = mFaces[static_cast<size_t>(index)];
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyFaceMesh::transformBy(const KvGeMatrix3d& xform) {
    assertWriteEnabled();
    for (KvGePoint3d& p : mVertices) p.transformBy(xform);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyFaceMesh::explode(KvArray<void*>& entitySet) const {
    assertReadEnabled();
    if (mFaces.empty()) return Korv::eInvalidExtents;
    auto at = [this](int number) { return mVertices[static_cast<size_t>(number - 1)]; };
    for (const std::array<int, 4>& f : mFaces) {
        auto* face = new KvDbFace(at(f[0]), at(f[1]), at(f[2]), at(f[3] != 0 ? f[3] : f[2]));
        kvdbi::takeProperties(face, this);
        entitySet.append(face);
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyFaceMesh::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt32(static_cast<Korv::Int32>(mVertices.size()));
    f->writeInt32(static_cast<Korv::Int32>(mFaces.size()));
    for (const KvGePoint3d& p : mVertices) f->writePoint3d(p);
    for (const std::array<int, 4>& face : mFaces)
        for (int corner : face) f->writeInt16(static_cast<Korv::Int16>(corner));
    return f->filerStatus();
}

Korv::ErrorStatus KvDbPolyFaceMesh::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int32 nv = 0, nf = 0;
    f->readInt32(&nv);
    f->readInt32(&nf);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (nv < 0 || nv > pface::kMaxVertices || nf < 0 || nf > 1000000) return Korv::eBadInput;
    std::vector<KvGePoint3d> vertices(static_cast<size_t>(nv));
    for (KvGePoint3d& p : vertices) f->readPoint3d(&p);
    std::vector<int> corners(static_cast<size_t>(nf) * 4);
    for (int& c : corners) {
        Korv::Int16 v = 0;
        f->readInt16(&v);
        c = v;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    std::vector<std::array<int, 4>> faces;
    if (!pface::toFaces(corners.data(), static_cast<int>(corners.size()), nv, faces)) return Korv::eBadInput;
    mVertices = std::move(vertices);
    mFaces = std::move(faces);
    return Korv::eOk;
}

// What the objects that depend on a roof ask of it beside its faces: its mode,
// its pieces as bodies, the representation that draws it and its points there,
// and the request to refresh.
#include <algorithm>

#include "qelarch/QelDbRoof.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

Korv::ErrorStatus QelDbRoof::getPieceBodies(std::vector<Volumod::Body>& bodies, KvArray<int>& pieceIndices) const {
    bodies.clear();
    pieceIndices.setLogicalLength(0);
    const Volumod::Transf3d toWorld(getEcs());
    for (const QelRoofFaceGeometry& face : roofFaces()) {
        Volumod::Body body;
        if (face.buildBody(body) != 1) continue; // a face without area has no piece
        body.transform(toWorld);
        bodies.push_back(std::move(body));
        pieceIndices.append(face.edgeIndex());
    }
    return bodies.empty() ? Korv::eNotApplicable : Korv::eOk;
}

bool QelDbRoof::getEdgePieceBody(int edgeIndex, Volumod::Body& body) const {
    body.init(true);
    if (edgeIndex < 0 || edgeIndex >= static_cast<int>(edges().size())) return false;
    for (const QelRoofFaceGeometry& face : roofFaces())
        if (face.edgeIndex() == edgeIndex) {
            if (face.buildBody(body) != 1) body.init(true);
            break;
        }
    return true;
}

KvGeVector3d QelDbRoof::direction() const {
    const std::vector<KvGePoint2d>& points = outline();
    for (size_t i = 0; i < edges().size() && i < points.size(); ++i) {
        if (edges()[i].isGable(1e-9)) continue;
        const KvGePoint2d& a = points[i];
        const KvGePoint2d& b = points[(i + 1) % points.size()];
        // The outline runs counter-clockwise: the inside lies on the left of each edge.
        KvGeVector3d inward(-(b.y - a.y), b.x - a.x, 0.0);
        if (inward.length() == 0.0) continue;
        inward.normalize();
        return inward.transformBy(getEcs());
    }
    return KvGeVector3d(0, 0, 0);
}

Korv::ErrorStatus QelDbRoof::currentDispRepName(int selector, std::wstring& name) const {
    name.clear();
    if (selector != 1 && selector != 2) return Korv::eBadInput;
    KvDbDatabase* db = database();
    if (db == nullptr) return Korv::eNoDrawing;
    const KvGeVector3d view = selector == 1 ? KvGeVector3d::kZAxis : QelDispRepManager::currentViewDirection();
    QelDbDispRepSet* set = nullptr;
    if (kvdbOpenObject(set, QelDispRepManager::displaySetFor(db, view), KvDb::kForRead) != Korv::eOk)
        return Korv::eCannotAdd;
    const KvDbObjectId repId = set->dispRepFor(isA());
    set->close();
    QelDbDispRep* rep = nullptr;
    if (repId.isNull() || kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return Korv::eCannotAdd;
    name = rep->displayName();
    rep->close();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::getDispRepPoints(const QelDbDispRep* rep, std::vector<KvGePoint3d>& points) const {
    points.clear();
    if (rep == nullptr) return Korv::eBadInput;
    const KvRxClass* drawn = rep->worksWith();
    if (drawn == nullptr || !isA()->isDerivedFrom(drawn)) return Korv::eWrongClass;
    for (const QelRoofFaceGeometry& face : roofFaces()) {
        const QelRoofSection* under = face.section(0);
        if (under == nullptr) continue;
        for (const KvGePoint3d& p : under->vertexLoop())
            if (std::none_of(points.begin(), points.end(), [&p](const KvGePoint3d& q) { return q.isEqualTo(p); }))
                points.push_back(p);
    }
    return Korv::eOk;
}

void QelDbRoof::refresh() const {
    assertReadEnabled();
    mFaceCache.valid = false;
}

/// \file The explode stream and the hand-over of polygons to the shadow geometry library.
#include "ZevaShadowDb/JnDbExplodeStream.h"

#include <vector>

#include "ZevaShadowDb/JnDbShadowSolids.h"

namespace zs {

void handPolygon(const ShadowMathApi& api, const KvGePoint3d* points, int n) {
    if (points == nullptr || n < 3) return;
    PointNode* first = nullptr;
    PointNode* tail = nullptr;
    for (int i = 0; i < n; ++i) {
        PointNode* node = api.createPoints();
        node->point->x = points[i].x;
        node->point->y = points[i].y;
        node->point->z = points[i].z;
        if (tail == nullptr) first = node;
        else tail->next = node;
        tail = node;
    }
    // From here on the nodes belong to the library.
    api.addPointsToTree(first);
}

void handBodyFaces(const ShadowMathApi& api, const Volumod::Body& body, int triangulationType) {
    JnDbExplodeStream::Callback triangles(api);
    std::vector<KvGePoint3d> loop;
    for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
        const int edges = face->edgeCount();
        if (edges < 3) continue;
        if (edges > 4) {
            face->triangulate(&triangles, triangulationType);
            continue;
        }
        loop.clear();
        const Volumod::Edge* e = face->edgeLoop();
        for (int i = 0; i < edges && e != nullptr; ++i, e = e->next()) {
            const Volumod::Point3d p = e->point();
            loop.emplace_back(p.x, p.y, p.z);
        }
        handPolygon(api, loop.data(), static_cast<int>(loop.size()));
    }
}

} // namespace zs

void JnDbExplodeStream::Callback::outputTriangle(Volumod::Edge* edges[], int numEdges) {
    std::vector<KvGePoint3d> points;
    for (int i = 0; i < numEdges; ++i) {
        if (edges[i] == nullptr) continue;
        const Volumod::Point3d p = edges[i]->point();
        points.emplace_back(p.x, p.y, p.z);
    }
    zs::handPolygon(mApi, points.data(), static_cast<int>(points.size()));
}

JnDbExplodeStream::JnDbExplodeStream(KvDbDatabase* db, const zs::ShadowMathApi& api) : mApi(api), mCallback(api) {
    setDatabase(db);
}

JnDbExplodeStream::~JnDbExplodeStream() = default;

void JnDbExplodeStream::stream(const KvDbEntity* entity) {
    if (mAccumulate) mAccumulation.init();
    QelStreamKorv::stream(entity);
    if (mAccumulate) {
        mAccumulate = false;
        streamWcs(mAccumulation, nullptr);
        mAccumulation.init();
    }
}

void JnDbExplodeStream::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) {
    if (!mAccumulate) {
        if (mSolids != nullptr) mSolids->addBody(body, mTriangulationType);
        else zs::handBodyFaces(mApi, body, mTriangulationType);
        return;
    }
    if (mAccumulation.isNull()) {
        mAccumulation = body.copy();
        return;
    }
    const Volumod::Body saved = mAccumulation.copy();
    try {
        mAccumulation += body;
    } catch (...) {
        // A union that fails drops this body; the union of the earlier ones remains.
        mAccumulation = saved;
    }
}

void JnDbExplodeStream::streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, int) {
    if (faceList.isEmpty()) return;
    const int n = faceList[0] < points.length() ? faceList[0] : points.length();
    std::vector<KvGePoint3d> loop;
    for (int i = 0; i < n; ++i) loop.push_back(points[i]);
    if (mSolids != nullptr) mSolids->addPolygon(loop.data(), static_cast<int>(loop.size()));
    else zs::handPolygon(mApi, loop.data(), static_cast<int>(loop.size()));
}

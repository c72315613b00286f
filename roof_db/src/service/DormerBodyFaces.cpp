/// \file The roof service's state (two body caches and three switches) and its face selections:
/// the upward faces of a roof-like body and the faces under them that do not touch them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "comproof/JnCompRoofSupport.h"

ZevaIfDormexImp::ZevaIfDormexImp() = default;
ZevaIfDormexImp::~ZevaIfDormexImp() = default;

namespace {
// The unit normal's z, 0 for a degenerate normal.
double upwardRatio(const Volumod::Face* face) {
    const Volumod::Vector3d& n = face->plane().normal();
    const double length = n.length();
    return length > 0.0 ? n.z / length : 0.0;
}

std::vector<Volumod::Point3d> faceLoopPoints(const Volumod::Face* face) {
    std::vector<Volumod::Point3d> points;
    const Volumod::Edge* first = face->edgeLoop();
    const Volumod::Edge* e = first;
    if (e == nullptr) return points;
    do {
        points.push_back(e->point());
        e = e->next();
    } while (e != nullptr && e != first);
    return points;
}

} // namespace

bool ZevaIfDormexImp::getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces) {
    faces.RemoveAll();
    if (body.isNull()) return false;
    QzArray<Volumod::Face*> candidates;
    int faceCount = 0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        ++faceCount;
        if (f->plane().normal().normal().dist(Volumod::Vector3d(0, 0, 1)) <= 2e-6) faces.Add(f);
        if (upwardRatio(f) >= 1e-5) candidates.Add(f);
    }
    try {
        const bool levelFacesDo = faces.GetSize() > 0 && candidates.GetSize() <= faces.GetSize();
        if (!levelFacesDo) {
            faces.RemoveAll();
            bool done = false;
            // A hipped box-like body: its four steep upper faces are walls, not roof.
            if (faceCount == 12 && candidates.GetSize() == 5)
                for (INT_PTR i = candidates.GetSize() - 1; i >= 0; --i)
                    if (upwardRatio(candidates[i]) < 0.1) candidates.RemoveAt(i);
            if (faceCount == 6 && candidates.GetSize() == 2) {
                const double a0 = candidates[0]->area(), a1 = candidates[1]->area();
                if (std::fabs(a0 - a1) <= 1e-6) {
                    faces.Add(candidates[0]);
                    faces.Add(candidates[1]);
                } else {
                    faces.Add(a0 > a1 ? candidates[0] : candidates[1]);
                }
                done = true;
            } else if (faceCount == 6 && candidates.GetSize() == 1) {
                faces.Add(candidates[0]);
            }
            if (!done) {
                if (candidates.GetSize() > 2) {
                    // A lone triangle among the upper faces is a cut corner, not roof.
                    QzArray<Volumod::Face*> kept;
                    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
                        bool lone = candidates[i]->edgeCount() < 4;
                        for (INT_PTR k = 0; lone && k < candidates.GetSize(); ++k)
                            if (k != i && zr::facesMeetInPlan(candidates[i], candidates[k], 1e-6)) lone = false;
                        if (!lone) kept.Add(candidates[i]);
                    }
                    candidates.Copy(kept);
                }
                for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
                    if (!faces.contains(candidates[i])) faces.Add(candidates[i]);
            }
        }
    } catch (const Volumod::ErrorCode&) {}
    for (INT_PTR i = faces.GetSize() - 1; i >= 0; --i) {
        bool inside = false;
        if (QzDbBodyUtils::isInsideFace(faces[i], inside) != Korv::eOk || inside) faces.RemoveAt(i);
    }
    return true;
}

bool ZevaIfDormexImp::getUndersideFaces(const Volumod::Body& body, const QzArray<Volumod::Face*>& topFaces,
                                        QzArray<Volumod::Face*>& faces) const {
    faces.RemoveAll();
    if (body.isNull() || topFaces.GetSize() == 0) return false;
    std::vector<const Volumod::Face*> touching;
    for (INT_PTR t = 0; t < topFaces.GetSize(); ++t)
        for (const Volumod::Point3d& p : faceLoopPoints(topFaces[t]))
            for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
                if (topFaces.contains(const_cast<Volumod::Face*>(f))) continue;
                const Volumod::Edge* first = f->edgeLoop();
                const Volumod::Edge* e = first;
                bool touches = false;
                do {
                    if (e == nullptr) break;
                    if (std::fabs(e->line().dist(p) - 1e-6) <= 1e-6) touches = true;
                    e = e->next();
                } while (!touches && e != first);
                if (touches) touching.push_back(f);
            }
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (!topFaces.contains(f) && std::find(touching.begin(), touching.end(), f) == touching.end()) faces.Add(f);
    return true;
}

void ZevaIfDormexImp::emptyCacheA() {
    mCacheAKey = KvDbObjectId();
    mCacheAValid = false;
    mCacheABodies.RemoveAll();
    mCacheAFlags.RemoveAll();
}

void ZevaIfDormexImp::emptyCacheB() {
    mCacheBKey = KvDbObjectId();
    mCacheBValid = false;
    mCacheBBodies.RemoveAll();
}

void ZevaIfDormexImp::clearBodyCaches() {
    emptyCacheB();
    emptyCacheA();
}

void ZevaIfDormexImp::setBodyCacheDisabled(const bool& disabled) { mCachingDisabled = disabled; }

void ZevaIfDormexImp::setWallsOnTopMode(bool on) { mWallsOnTopMode = on; }

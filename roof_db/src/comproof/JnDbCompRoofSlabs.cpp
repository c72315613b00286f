/// \file Converting a composite roof back into roof slabs: one slab per upper face and the facing
/// lower face nearest to it, the slab's edges cut to meet the upper face.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbTransactionManager.h"
#include "comproof/JnCompRoofSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeLinearEnt3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {
constexpr double kTurnHalf = 3.14159265358979323846;

// The plan ring of a face's loop, each point first brought onto `plane` when one is given.
QelGeRing planRing(const Volumod::Face* face, const Volumod::Plane* plane) {
    KvArray<KvGePoint2d> points;
    zr::forEachLoopPoint(face, [&](const Volumod::Point3d& p) {
        const Volumod::Point3d q = plane != nullptr ? plane->project(p) : p;
        points.append(KvGePoint2d(q.x, q.y));
    });
    return QelGeRing(points);
}

// Whether two plan rings share an area, not only an edge or a corner.
bool shareArea(const QelGeRing& a, const QelGeRing& b) {
    QelGeRing first(a), second(b);
    first.setOrientation(true);
    second.setOrientation(true);
    QelGeProfile p, q;
    if (p.appendRing(first) != Korv::eOk || q.appendRing(second) != Korv::eOk) return false;
    const std::unique_ptr<QelGeProfile> common(p.intersect(q));
    return common != nullptr && std::fabs(common->area()) > 1e-6;
}

// Takes out the spikes of a face's loop: a run out along an edge and straight back (the point
// before and the point after a corner are one) encloses nothing, and an outline with one is
// refused. Repeated points that are left go as well.
void dropSpikes(KvArray<KvGePoint3d>& points) {
    for (bool changed = true; changed && points.length() >= 3;) {
        changed = false;
        for (int k = 0; k < points.length() && points.length() >= 3; ++k) {
            const int n = points.length();
            const int next = (k + 1) % n;
            if (points[k].isEqualTo(points[next])) {
                points.removeAt(next);
                changed = true;
            } else if (points[(k + n - 1) % n].isEqualTo(points[next])) {
                // The corner and the point after it go: the point before stays for both.
                const int first = std::max(k, next), second = std::min(k, next);
                points.removeAt(first);
                points.removeAt(second);
                changed = true;
            }
        }
    }
}

// The lean of the slab's edge `index` that brings its top edge onto the upper face: the angle,
// seen along the edge, from the slab's normal to the line from the bottom corner to the top point
// found for it, positive where the top point lies inside the slab (the slab's own sign). The
// slab may have turned the bottom face's ring round, so its edge is matched with the bottom
// points by place, not by number; of the two corners' leans the one leaning farther out is
// taken, as both lie on one cut plane where the faces are planar. False where the edge matches
// no pair of bottom points.
bool edgeLean(const QelDbRoofSlab& slab, int index, const KvArray<KvGePoint3d>& lower, const KvArray<KvGePoint3d>& tops,
              double& lean) {
    KvGePoint3d s, e;
    if (slab.getEdgePoints(1, index, 1, s, e) != Korv::eOk) return false;
    const KvGeMatrix3d toSlab = slab.getEcs().inverse();
    const KvGeVector3d along = e - s;
    if (!(along.length() > 0.0)) return false;
    const KvGeVector3d inside = KvGeVector3d(-along.y, along.x, 0.0).normal();
    bool found = false;
    for (const KvGePoint3d& corner : {s, e}) {
        int k = -1;
        for (int j = 0; j < lower.length() && j < tops.length() && k < 0; ++j)
            if (KvGePoint3d(lower[j]).transformBy(toSlab).distanceTo(corner) < 1e-6) k = j;
        if (k < 0) return false;
        const KvGeVector3d up = KvGePoint3d(tops[k]).transformBy(toSlab) - corner;
        if (!(up.z > 0.0)) return false;
        const double a = std::atan2(up.dotProduct(inside), up.z);
        lean = found ? std::min(lean, a) : a;
        found = true;
    }
    return std::fabs(lean) < 89.0 * kTurnHalf / 180.0;
}

bool sameBridge(const KvArray<KvGePoint3d>& p, int i, int j) {
    const int n = p.length();
    return p[i].isEqualTo(p[j]) && p[(i + 1) % n].isEqualTo(p[(j + n - 1) % n]);
}
} // namespace

void JnDbCompRoofManager::correctVertices(KvArray<KvGePoint3d>& points) {
    // Below three points there is no polygon to clean (and nothing to take modulo).
    for (int k = points.length() - 1; k >= 0 && points.length() >= 3; --k) {
        const int n = points.length();
        if (k >= n) continue;
        const KvGePoint3d& a = points[(k + n - 1) % n];
        const KvGePoint3d& b = points[k];
        const KvGePoint3d& c = points[(k + 1) % n];
        if (b.distanceTo(a) + c.distanceTo(b) - c.distanceTo(a) < 0.001) points.removeAt(k);
    }
    for (int k = points.length() - 1; k >= 0 && points.length() >= 3; --k) {
        const int n = points.length();
        if (k >= n) continue;
        const int next = (k + 1) % n;
        if (points[next].distanceTo(points[k]) >= 0.05) continue;
        const KvGeLine3d before(points[(k + n - 1) % n], points[k]);
        const KvGeLine3d after(points[next], points[(k + 2) % n]);
        KvGePoint3d meet;
        if (before.isParallelTo(after) || !before.intersectWith(after, meet)) continue;
        points[next] = meet;
        points.removeAt(k);
    }
}

bool JnDbCompRoofManager::split(KvArray<KvGePoint3d>& outline, KvArray<KvGePoint3d>& hole) {
    const int n = static_cast<short>(outline.length());
    if (n <= 5) return false;
    int bi = -1, bj = -1;
    for (int i = 0; i < n && bi < 0; ++i)
        for (int j = 0; j < n; ++j)
            if (std::abs(i - j) > 1 && sameBridge(outline, i, j)) {
                bi = i;
                bj = j;
                break;
            }
    if (bi < 0) return false;
    const KvGeVector3d normal = (outline[1] - outline[0]).crossProduct(outline[2] - outline[1]);
    if (!(normal.length() > 0.0)) return false;
    const KvGePlane plane(outline[0], normal.normal());
    KvArray<KvGePoint3d> inner, rest;
    KvArray<KvGePoint2d> inner2d, rest2d;
    const auto take = [&](int k, KvArray<KvGePoint3d>& to, KvArray<KvGePoint2d>& to2d) {
        to.append(outline[k]);
        const KvGePoint3d p = plane.closestPointTo(outline[k]);
        to2d.append(KvGePoint2d(p.x, p.y));
    };
    for (int k = 0; k < n; ++k) {
        const bool innerPart = bi < bj ? (k >= bi + 1 && k <= bj - 2) : (k >= bj + 1 && k <= bi);
        const bool removed = bi < bj ? (k >= bi + 1 && k <= bj) : (k >= bj && k <= bi + 1);
        if (innerPart) take(k, inner, inner2d);
        if (!removed) take(k, rest, rest2d);
    }
    if (inner2d.isEmpty() || rest2d.isEmpty()) return false;
    inner2d.append(inner2d[0]);
    rest2d.append(rest2d[0]);
    const QelGeRing innerRing(inner2d), restRing(rest2d);
    if (innerRing.isInside(restRing)) {
        outline = rest;
        hole = inner;
    } else if (restRing.isInside(innerRing)) {
        outline = inner;
        hole = rest;
    } else {
        return false;
    }
    const int m = hole.length();
    if (m > 3) {
        int ha = -1, hb = -1;
        for (int a = 0; a < m; ++a)
            for (int b = a + 1; b < m; ++b)
                if (sameBridge(hole, a, b)) {
                    ha = a;
                    hb = b;
                }
        if (ha >= 0) {
            KvArray<KvGePoint3d> part;
            for (int k = ha + 2; k <= hb - 1; ++k) part.append(hole[k]);
            hole = part;
        }
    }
    return true;
}

void JnDbCompRoofManager::getCorrespondentUpVertices(KvArray<KvGePoint3d> lower, KvArray<KvGePoint3d> upper,
                                                     double thickness, KvGeVector3d normal,
                                                     KvArray<KvGePoint3d>& result) {
    result.setLogicalLength(0);
    const double cosine = normal.length() > 0.0 ? normal.normal().z : 1.0;
    const double lift = std::fabs(cosine) > 1e-9 ? thickness / cosine : thickness;
    for (int l = 0; l < lower.length(); ++l) {
        const KvGePoint3d& low = lower[l];
        if (upper.isEmpty()) {
            result.append(low + KvGeVector3d(0, 0, lift));
            continue;
        }
        int best = 0;
        double d = upper[0].distanceTo(low);
        for (int k = 0; k < upper.length(); ++k) {
            const double e = upper[k].distanceTo(low);
            const double c = d - e;
            const bool higherNearby = c < 0.0 && std::fabs(c) < 0.05 && upper[k].z > upper[best].z;
            const bool nearer = c >= 0.05;
            const bool slightlyNearer = c > 0.0 && c < 0.05 && upper[best].z <= upper[k].z;
            if (higherNearby || nearer || slightlyNearer) {
                d = e;
                best = k;
            }
        }
        result.append(d < 2.7 * thickness ? upper[best] : low + KvGeVector3d(0, 0, lift));
    }
    // Two bottom points that found the same top point both take their lifted points.
    std::vector<bool> shared(static_cast<size_t>(result.length()), false);
    for (int a = 0; a < result.length(); ++a)
        for (int b = 0; b < result.length(); ++b)
            if (a != b && result[a].distanceTo(result[b]) < 1e-4) shared[static_cast<size_t>(a)] = true;
    for (int m = 0; m < result.length(); ++m)
        if (shared[static_cast<size_t>(m)]) result[m] = lower[m] + KvGeVector3d(0, 0, lift);
}

Korv::ErrorStatus JnDbCompRoofManager::addRoofSlab(KvArray<KvGePoint3d>& lower, KvArray<KvGePoint3d>& upper,
                                                   double thickness, KvGeVector3d& normal, KvDbObjectId styleId,
                                                   KvDbObjectId layerId, bool hasChain, const resbuf* chain,
                                                   double z0) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    if (lower.isEmpty()) return Korv::eBadInput;
    auto* slab = new QelDbRoofSlab;
    slab->setDatabaseDefaults(db);
    (void)slab->setLocation(lower[0]);
    (void)QzDbUtils::registerQZApp(db);
    resbuf* xdata = slab->xData(L"ZintarelXData");
    if (xdata == nullptr) xdata = QzDbXdata::createQzChain();
    (void)QzDbXdata::writeDouble(xdata, L"OVERHANG", z0 - lower[0].z);
    (void)slab->setXData(xdata);
    QzDbXdata::killChain(xdata);

    dropSpikes(lower);
    dropSpikes(upper);
    const KvGeVector3d up(0, 0, 1);
    std::vector<KvArray<KvGePoint3d>> holes;
    Korv::ErrorStatus st = slab->setOutline(lower, up, true);
    while (st == Korv::eInvalidFormat) {
        KvArray<KvGePoint3d> hole;
        if (!split(lower, hole)) break;
        holes.push_back(hole);
        correctVertices(lower);
        st = slab->setOutline(lower, up, true);
    }
    if (st == Korv::eOk) {
        // The slab took the bottom face's outline as it stands. The clean-up may still drop the
        // corners that change nothing, but not a short edge of the composite roof's own shape (the
        // eave corner of a wing a little higher than the house, standing out of the house's top):
        // the slab would silently cover less than the face, and the slabs hold less than the roof.
        // A face that cleans away to fewer than three points stays refused (the conversion fails).
        KvArray<KvGePoint3d> cleaned(lower);
        correctVertices(cleaned);
        const double areaChange = std::fabs(area3d(cleaned).z - area3d(lower).z) / 2.0;
        if (cleaned.length() < 3 || areaChange <= Volumod::gEpsAbs * Volumod::gEpsAbs) lower = cleaned;
        st = slab->setOutline(lower, up, true);
    }
    if (st == Korv::eOk) st = slab->setThickness(thickness);
    if (st != Korv::eOk) {
        delete slab;
        return st;
    }
    correctVertices(upper);
    KvArray<KvGePoint3d> tops;
    getCorrespondentUpVertices(lower, upper, thickness, normal, tops);
    slab->updateEdges();
    for (int i = 0; i < slab->numEdgeCuts(); ++i) {
        (void)slab->setEdgeCutSettings(i, true, true);
        double lean = 0.0;
        if (edgeLean(*slab, i, lower, tops, lean)) (void)slab->setEdgeAngle(i, lean);
    }
    (void)slab->recompute();
    if (!styleId.isNull()) (void)slab->setStyleId(styleId);
    if (!layerId.isNull()) zeva::putOnLayer(slab, layerId, true);

    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    st = kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite);
    if (st == Korv::eOk) {
        st = space->appendKvDbEntity(id, slab);
        space->close();
    }
    if (st != Korv::eOk) {
        delete slab;
        return st;
    }
    slab->close();
    Korv::ErrorStatus result = Korv::eOk;
    if (kvdbOpenObject(slab, id, KvDb::kForWrite) == Korv::eOk) {
        for (KvArray<KvGePoint3d>& hole : holes) {
            hole.reverse();
            if (!slab->addHole(hole, up, KvGeTol(1e-5, 1e-6))) result = Korv::eBadInput;
        }
        if (hasChain && chain != nullptr) {
            KvDbObject* object = slab;
            (void)QzVoDRecordManager::instance().setXRecordAt(object, 0, chain, zr::kRoofRepKey);
        }
        slab->close();
    }
    mSlabIds.append(id);
    return result;
}

bool JnDbCompRoofManager::eligibleFaces(Volumod::Face* a, Volumod::Face* b) {
    const QelGeRing first = planRing(a, nullptr);
    const QelGeRing second = planRing(b, &a->plane());
    int crossings = 0;
    KvArray<KvGePoint2d> points;
    for (int i = 0; i < second.numSegments() && crossings < 2; ++i) {
        points.setLogicalLength(0);
        crossings += first.crossings(*second.segmentAt(i), points);
    }
    // Faces that only touch in plan do not lie over each other: a wing standing a little higher
    // than the house, its underside's edge at the house's top face, would else be the nearer lower
    // face of that top face (the more so as a's plane moves b's points sideways), and the house
    // face's own underside would make no slab. So their plans, as they stand, must share an area.
    return (crossings >= 2 || second.isInside(first) || first.isInside(second)) &&
           shareArea(first, planRing(b, nullptr));
}

void JnDbCompRoofManager::findClosestParallelFaces(Volumod::Face* top, QzArray<Volumod::Face*> candidates,
                                                   QzArray<Volumod::Face*>& closest, double& distance) {
    const Volumod::Vector3d n = top->plane().normal();
    for (INT_PTR k = 0; k < candidates.GetSize(); ++k) {
        Volumod::Face* g = candidates[k];
        if (g == nullptr || g->edgeLoop() == nullptr) continue;
        const double facing = n.dist(-g->plane().normal());
        if (std::fabs(facing - 1e-6) > 1e-6 || !eligibleFaces(g, top)) continue;
        const Volumod::Point3d p = top->edgeLoop()->point();
        const double e = p.dist(g->plane().project(p));
        if (distance == 0.0) {
            distance = e;
            closest.Add(g);
        } else if (distance - e > 0.001) {
            distance = e;
            closest.RemoveAll();
            closest.Add(g);
        } else if (std::fabs(distance - e) < 1e-7) {
            closest.Add(g);
        }
    }
}

Korv::ErrorStatus JnDbCompRoofManager::convertComplexRoof(QelDbMassElem* massElem, KvDbObjectId styleId,
                                                          KvDbObjectId layerId) {
    mSlabIds.setLogicalLength(0);
    if (massElem == nullptr) return Korv::eNothingThere;
    resbuf* representation = nullptr;
    KvDbObject* object = massElem;
    const bool hasRepresentation =
        QzVoDRecordManager::instance().getXRecord(object, 0, representation, zr::kRoofRepKey) == Korv::eOk;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> indices;
    if (!components(massElem, bodies, indices) || bodies.GetSize() == 0 || bodies[0] == nullptr) {
        QzDbBodyUtils::killBodyArray(bodies);
        kvutRelRb(representation);
        return Korv::eBadInput;
    }
    const Volumod::Body body = bodies[0]->copy();
    QzArray<Volumod::Face*> tops, others;
    if (ZevaIfDormex* service = queryIfDormex()) service->getBodyTopFaces(body, tops);
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        bool isTop = false;
        for (INT_PTR k = 0; k < tops.GetSize() && !isTop; ++k) isTop = tops[k] == f;
        if (!isTop) others.Add(f);
    }
    if (tops.GetSize() == 0 || others.GetSize() == 0) {
        QzDbBodyUtils::killBodyArray(bodies);
        kvutRelRb(representation);
        return Korv::eBadInput;
    }
    // Slabs and transfer are one step: a failure rolls back every slab made and every dormer and
    // roof window moved, so the composite roof and what stands on it stay as they were.
    KvDbDatabase* db = massElem->database();
    KvDbTransactionManager* transactions = db != nullptr ? db->transactionManager() : nullptr;
    if (transactions != nullptr) transactions->startTransaction();
    const auto finish = [&](Korv::ErrorStatus es) {
        if (transactions != nullptr)
            (void)(es == Korv::eOk ? transactions->endTransaction() : transactions->abortTransaction());
        return es;
    };
    Korv::ErrorStatus slabFailure = Korv::eOk;
    const double z0 = massElem->location().z;
    // A lower face is one slab, however many upper faces find it: where the modeler keeps two
    // coplanar pieces of one upper face (a wing flush with the house's hip end), both find the
    // lower face under them, and a second slab of its outline would hold the same volume again.
    std::vector<const Volumod::Face*> slabbed;
    for (INT_PTR t = 0; t < tops.GetSize(); ++t) {
        Volumod::Face* top = tops[t];
        if (top == nullptr || top->edgeLoop() == nullptr) continue;
        double distance = 0.0;
        QzArray<Volumod::Face*> closest;
        findClosestParallelFaces(top, others, closest, distance);
        for (INT_PTR c = 0; c < closest.GetSize(); ++c) {
            Volumod::Face* bottom = closest[c];
            if (bottom->edgeLoop() == nullptr) continue;
            if (std::find(slabbed.begin(), slabbed.end(), bottom) != slabbed.end()) continue;
            slabbed.push_back(bottom);
            KvArray<KvGePoint3d> lower, upper;
            getFaceVertices(bottom, lower);
            getFaceVertices(top, upper);
            const Volumod::Vector3d& n = top->plane().normal();
            KvGeVector3d normal(n.x, n.y, n.z);
            const Korv::ErrorStatus es =
                addRoofSlab(lower, upper, distance, normal, styleId, layerId, hasRepresentation, representation, z0);
            if (slabFailure == Korv::eOk) slabFailure = es;
        }
    }
    kvutRelRb(representation);
    if (slabFailure != Korv::eOk) {
        // Nothing half done: the slabs made go again and nothing is moved onto them, so the
        // composite roof and its dormers and roof windows stay as they were.
        for (int i = 0; i < mSlabIds.length(); ++i) {
            KvDbObject* slab = nullptr;
            if (kvdbOpenObject(slab, mSlabIds[i], KvDb::kForWrite) != Korv::eOk) continue;
            zeva::eraseOpened(slab);
            slab->close();
        }
        mSlabIds.setLogicalLength(0);
        QzDbBodyUtils::killBodyArray(bodies);
        return finish(slabFailure);
    }
    KvArray<KvDbObjectId> oldIds;
    oldIds.append(massElem->objectId());
    const Korv::ErrorStatus transferred = transferAnchoredObjects(oldIds, mSlabIds);
    mSlabIds.setLogicalLength(0);
    QzDbBodyUtils::killBodyArray(bodies);
    return finish(transferred);
}

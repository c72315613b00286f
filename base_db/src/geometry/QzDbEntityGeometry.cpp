/// \file Geometry functions over drawing entities: profiles as polylines, polyline
/// points, polylines and hatch loops as rings, clipping, and equality of entities.

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzTolerance.h"

#include "QzGeomInternal.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"

#include <kvdb/KvDbEntity.h>
#include <kvdb/KvDbEntities.h>
#include <qelprofile/QelGeProfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
using G = QzDbGeometryUtils;

// A copy of the entity (same class, same filed state), not in a drawing; null on failure.
KvDbEntity* cloneEntity(const KvDbEntity* e) { return KvDbEntity::cast(e->clone()); }

// The common entity properties (layer, colour, linetype, scale, weight, visibility).
void copyProperties(KvDbEntity* to, const KvDbEntity* from) {
    if (!from->layerId().isNull()) zeva::putOnLayer(to, from->layerId());
    (void)to->setColor(from->color()); // a true colour stays true
    if (!from->linetypeId().isNull()) (void)to->setLinetype(from->linetypeId());
    (void)to->setLinetypeScale(from->linetypeScale());
    (void)to->setLineWeight(from->lineWeight());
    (void)to->setVisibility(from->visibility());
}

// The kind of segment of a lightweight polyline starting at a vertex.
enum SegmentKind { kNoSegment = 0, kLineSegment = 1, kArcSegment = 2, kCoincidentEnds = 3 };

// The segment of a lightweight polyline starting at vertex i.
SegmentKind segmentAt(const KvDbPolyline& pl, unsigned i, KvGePoint2d& a, KvGePoint2d& b, double& bulge) {
    unsigned n = pl.numVerts();
    if (i >= n) return kNoSegment;
    if (i + 1 >= n && !pl.isClosed()) return kNoSegment;
    if (n < 2) return kNoSegment;
    // i and (i + 1) mod n are vertices of a segment, checked above.
    (void)pl.getPointAt(i, a);
    (void)pl.getPointAt((i + 1) % n, b);
    (void)pl.getBulgeAt(i, bulge);
    if (a.isEqualTo(b)) return kCoincidentEnds;
    return bulge != 0.0 ? kArcSegment : kLineSegment;
}

std::unique_ptr<QelGeProfile> singleRingProfile(QelGeRing* ring) {
    ring->setOrientation(true);
    auto p = std::make_unique<QelGeProfile>();
    p->takeRing(ring);
    return p;
}

// Arc pieces of the auxiliary circle in every ring of the intersection.
std::vector<std::pair<KvGePoint2d, KvGePoint2d>> auxPieces(const QelGeProfile& p, const KvGeCircArc2d& aux,
                                                           bool counterClockwise) {
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> out;
    for (int r = 0; r < p.numRings(); ++r) {
        const QelGeRing* ring = p.ringAt(r);
        for (int i = ring->numSegments() - 1; i >= 0; --i) {
            const KvGeCircArc2d* a = ring->segmentAt(i)->arc();
            if (!a || !a->center().isEqualTo(aux.center()) || G::compareDouble(a->radius(), aux.radius(), 0) != 0)
                continue;
            KvGePoint2d s = a->startPoint(), e = a->endPoint();
            if (counterClockwise && a->isClockWise()) std::swap(s, e);
            out.emplace_back(s, e);
        }
    }
    return out;
}
} // namespace

// ================================================================ profiles and polylines
void QzDbGeometryUtils::convertProfileToPoly(const QelGeProfile* profile, QzArray<KvDbPolyline*>& polylines) {
    if (!profile || !qzgeom::workingDatabase()) return;
    for (int r = 0; r < profile->numRings(); ++r) {
        const QelGeRing* ring = profile->ringAt(r);
        auto* pl = new KvDbPolyline();
        for (int i = 0; i < ring->numSegments(); ++i) {
            const QelGeSegment2d* s = ring->segmentAt(i);
            (void)pl->addVertexAt(static_cast<unsigned>(i), s->startPoint(), s->bulge(), 0.0, 0.0);
        }
        pl->setClosed(true);
        pl->setElevation(0.0);
        polylines.Add(pl);
    }
}

namespace {
// Position and kind of one vertex of a heavy polyline.
struct HeavyVertex {
    KvGePoint3d position;
    int type = 0;
};
// The vertices of a heavy polyline in order, as `read` sees them. Vertices of a
// polyline in a drawing are opened for read one at a time; one that cannot be
// opened is left out.
template <class V, class Read>
std::vector<HeavyVertex> heavyVertices(const KvDbHeavyPolyline& pl, Read read) {
    std::vector<HeavyVertex> out;
    if (pl.database() == nullptr) {
        for (int i = 0; i < pl.vertexCount(); ++i)
            if (const V* v = V::cast(pl.vertexAt(i))) out.push_back(read(*v));
        return out;
    }
    std::unique_ptr<KvDbObjectIterator> it(pl.vertexIterator());
    for (; it && !it->done(); it->step()) {
        KvDbObjectPointer<V> v(it->objectId(), KvDb::kForRead);
        if (v.openStatus() == Korv::eOk) out.push_back(read(*v.object()));
    }
    return out;
}
// Points on one plane and not all on one line.
bool planarNotLinear(const std::vector<KvGePoint3d>& pts) {
    if (pts.size() < 3) return false;
    KvGeVector3d n;
    bool found = false;
    for (size_t i = 1; i < pts.size() && !found; ++i)
        for (size_t j = i + 1; j < pts.size() && !found; ++j) {
            n = (pts[i] - pts[0]).crossProduct(pts[j] - pts[0]);
            found = n.length() > KvGeContext::gTol.equalPoint() * std::max(1.0, (pts[i] - pts[0]).length());
        }
    if (!found) return false;
    n = n.normal();
    for (const KvGePoint3d& p : pts)
        if (std::fabs((p - pts[0]).dotProduct(n)) > KvGeContext::gTol.equalPoint()) return false;
    return true;
}
} // namespace

void QzDbGeometryUtils::plineToVertexData(const KvDbEntity* entity, KvArray<KvGePoint3d>& points) {
    points.removeAll();
    if (!entity || !entity->isReadEnabled()) return;
    if (entity->isA() == KvDb2dPolyline::desc()) {
        // Old-style 2D polylines: the vertices (spline-fit ones only for the spline
        // kinds), no points between the ends of arc segments, no closing point.
        const auto* pl = static_cast<const KvDb2dPolyline*>(entity);
        bool splined = pl->polyType() == KvDb::k2dQuadSplinePoly || pl->polyType() == KvDb::k2dCubicSplinePoly;
        auto read = [pl](const KvDb2dVertex& v) {
            return HeavyVertex{pl->vertexPosition(v), static_cast<int>(v.vertexType())};
        };
        for (const HeavyVertex& v : heavyVertices<KvDb2dVertex>(*pl, read)) {
            if (splined && v.type != KvDb::k2dSplineFitVertex) continue;
            points.append(v.position);
        }
        return;
    }
    if (entity->isA() == KvDb3dPolyline::desc()) {
        const auto* pl = static_cast<const KvDb3dPolyline*>(entity);
        auto read = [](const KvDb3dPolylineVertex& v) {
            return HeavyVertex{v.position(), static_cast<int>(v.vertexType())};
        };
        std::vector<HeavyVertex> vertices = heavyVertices<KvDb3dPolylineVertex>(*pl, read);
        std::vector<KvGePoint3d> all;
        for (const HeavyVertex& v : vertices) all.push_back(v.position);
        if (!planarNotLinear(all)) return;
        bool splined = pl->polyType() == KvDb::k3dQuadSplinePoly || pl->polyType() == KvDb::k3dCubicSplinePoly;
        for (const HeavyVertex& v : vertices) {
            if (splined && v.type != KvDb::k3dFitVertex) continue;
            points.append(v.position);
        }
        return;
    }
    if (entity->isA() != KvDbPolyline::desc()) return;
    const auto* pl = static_cast<const KvDbPolyline*>(entity);
    unsigned n = pl->numVerts();
    for (unsigned i = 0; i < n; ++i) {
        KvGePoint3d p;
        // i is a vertex of the polyline.
        (void)pl->getPointAt(i, p);
        points.append(p);
        KvGePoint2d a, b;
        double bulge = 0;
        if (segmentAt(*pl, i, a, b, bulge) != kArcSegment) continue;
        KvGeCircArc2d arc(a, b, bulge);
        for (int k = 1; k < 20; ++k) {
            KvGePoint2d q = arc.evalPoint(arc.startAng() + arc.sweep() * k / 20.0);
            points.append(KvGePoint3d(q.x, q.y, p.z));
        }
    }
    if (pl->isClosed() && n > 0) points.append(points.first());
}

Korv::ErrorStatus QzDbGeometryUtils::removePolylineArcs(KvDbPolyline& pl) {
    if (!pl.hasBulges()) return Korv::eOk;
    for (unsigned k = 0; k < pl.numVerts();) {
        KvGePoint2d a, b;
        double bulge = 0;
        if (segmentAt(pl, k, a, b, bulge) != kArcSegment) {
            ++k;
            continue;
        }
        KvGeCircArc2d arc;
        if (!arc.set(a, b, bulge)) return Korv::eBadInput;
        KvArray<KvGePoint2d> samples;
        // Circular arcs are always sampled (eOk).
        (void)getArcSegments(arc, samples, 3);
        (void)pl.removeVertexAt(k);
        for (int s = 0; s + 1 < samples.length(); ++s)
            (void)pl.addVertexAt(k + static_cast<unsigned>(s), samples[s], 0.0, -1.0, -1.0);
        k += static_cast<unsigned>(std::max(1, samples.length() - 1));
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbGeometryUtils::projectPoly(KvDbPolyline* pl, double elevation, const KvGePlane& plane) {
    if (!pl) return Korv::eNothingThere;
    std::vector<KvGePoint3d> world;
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
        KvGePoint3d p;
        // i is a vertex of the polyline.
        (void)pl->getPointAt(i, p);
        world.push_back(p);
    }
    (void)pl->setNormal(plane.normal());
    pl->setElevation(elevation);
    for (unsigned i = 0; i < world.size(); ++i) {
        KvGePoint3d q = world[i].orthoProject(plane);
        (void)pl->setPointAt(i, KvGePoint2d(q.x, q.y));
    }
    return Korv::eOk;
}

bool QzDbGeometryUtils::isClosed(const KvDbPolyline* pl) {
    if (!pl) return false;
    if (pl->isClosed()) return true;
    KvGePoint3d s, e;
    if (pl->getStartPoint(s) != Korv::eOk || pl->getEndPoint(e) != Korv::eOk) return false;
    return compareDouble(s.distanceTo(e), 1e-6, 0) <= 0;
}

bool QzDbProfileUtils::dbPolylineToRing(const KvDbPolyline& pl, QelGeRing& ring) {
    unsigned n = pl.numVerts();
    for (unsigned i = 0; i < n; ++i) {
        KvGePoint2d a, b;
        double bulge = 0;
        SegmentKind kind = segmentAt(pl, i, a, b, bulge);
        if (kind == kNoSegment) continue;
        KvGeCurve2d* curve = nullptr;
        if (!pl.hasBulges() || kind == kLineSegment) {
            curve = new KvGeLineSeg2d(a, b);
        } else if (kind == kArcSegment) {
            auto* arc = new KvGeCircArc2d();
            if (!arc->set(a, b, bulge)) {
                delete arc;
                ring.removeAllSegments();
                return false;
            }
            curve = arc;
        } else {
            continue; // coincident end points
        }
        (void)ring.appendSegment(new QelGeSegment2d(curve));
    }
    return true;
}

void QzDbProfileUtils::convertHatchLoopsToProfiles(KvDbHatch* hatch, QzArray<QelGeProfile*>& profiles) {
    if (!hatch) return;
    profiles.RemoveAll();
    for (int i = 0; i < hatch->numLoops(); ++i) {
        int type = 0;
        KvArray<void*> edges;
        KvArray<int> edgeTypes;
        QelGeProfile* prof = nullptr;
        if (hatch->getLoopAt(i, type, edges, edgeTypes) == Korv::eOk) {
            auto* ring = new QelGeRing();
            for (void* e : edges) {
                auto* c = static_cast<KvGeCurve2d*>(e);
                if (c) (void)ring->appendSegment(new QelGeSegment2d(static_cast<KvGeCurve2d*>(c->copy())));
            }
            prof = singleRingProfile(ring).release();
        } else {
            KvArray<KvGePoint2d> pts;
            KvArray<double> bulges;
            if (hatch->getLoopAt(i, type, pts, bulges) != Korv::eOk) continue;
            // A polyline loop is closed: repeat its first point for the ring.
            if (!pts.isEmpty() && !pts.first().isEqualTo(pts.last())) {
                pts.append(pts.first());
                bulges.append(0.0);
            }
            if (createProfile(pts, bulges, prof) != Korv::eOk) {
                delete prof;
                continue;
            }
        }
        if (prof) profiles.Add(prof);
    }
}

void QzDbProfileUtils::convertProfilesToHatchLoops(KvDbHatch* hatch, QzArray<QelGeProfile*>& profiles) {
    if (!hatch) return;
    while (hatch->numLoops() > 0) (void)hatch->removeLoopAt(0);
    for (INT_PTR i = 0; i < profiles.GetSize(); ++i) {
        QelGeProfile* p = profiles.GetAt(i);
        if (!p || p->numRings() == 0) continue;
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        if (convertRingToVertices(p->ringAt(0), pts, bulges) != Korv::eOk || pts.isEmpty()) continue;
        (void)hatch->appendLoop(KvDbHatchDefs::kPolyline, pts, bulges);
    }
}

// ================================================================ clipping
Korv::ErrorStatus QzDbProfileUtils::clipEntity(KvDbEntity*& entity, QelGeProfile* profile,
                                               KvArray<void*>& newEntities) {
    if (!entity) return Korv::eBadInput;
    if (auto* h = KvDbHatch::cast(entity)) {
        Korv::ErrorStatus es = clipHatch(h, profile, newEntities);
        entity = h;
        return es;
    }
    if (auto* a = KvDbArc::cast(entity)) {
        Korv::ErrorStatus es = clipArc(a, profile, newEntities);
        entity = a;
        return es;
    }
    if (auto* l = KvDbLine::cast(entity)) {
        Korv::ErrorStatus es = clipLine(l, profile, newEntities);
        entity = l;
        return es;
    }
    if (auto* p = KvDbPolyline::cast(entity)) {
        Korv::ErrorStatus es = clipPolyline(p, profile, newEntities);
        entity = p;
        return es;
    }
    return Korv::eOk; // other classes stay as they are, unclipped
}

Korv::ErrorStatus QzDbProfileUtils::clipLine(KvDbLine*& line, QelGeProfile* profile, KvArray<void*>& newEntities) {
    if (!line || !profile) return Korv::eBadInput;
    KvGePoint2d S = line->startPoint().convert2d(), E = line->endPoint().convert2d();
    if (S.isEqualTo(E)) return Korv::eBadInput;
    // A flat lens along the line: the line itself and an arc 0.001 to its left.
    KvGeVector2d d = (E - S).normal();
    KvGePoint2d M = midPoint2d(S, E) + KvGeVector2d(-d.y, d.x) * 0.001;
    KvGeCircArc2d aux(S, M, E);
    if (aux.radius() <= 0.0) return Korv::eBadInput;
    auto* ring = new QelGeRing();
    (void)ring->appendSegment(new QelGeSegment2d(E, S));
    (void)ring->appendSegment(new QelGeSegment2d(static_cast<KvGeCurve2d*>(aux.copy())));
    std::unique_ptr<QelGeProfile> lens = singleRingProfile(ring);
    std::unique_ptr<QelGeProfile> inter(profile->intersect(*lens));
    if (!inter || inter->numRings() == 0) return Korv::eBadInput;
    // Every piece of every ring (a line may leave and re-enter the profile), in order
    // along the line and in the line's direction.
    auto pieces = auxPieces(*inter, aux, false);
    // The auxiliary arc meets the boundary up to 0.001 beside the line: put each piece
    // end on the line, at the line's own end or where the line crosses the boundary.
    KvGeLine2d carrier(S, E);
    // The probe for the crossings runs along the line past both ends, just beyond the
    // profile's extents (a far longer one would cost the crossings their digits).
    KvGePoint2d lo, hi;
    profile->getExtents(lo, hi);
    const double reach = (hi - lo).length() + std::min(S.distanceTo(lo), E.distanceTo(lo)) + 1.0;
    auto onLine = [&](const KvGePoint2d& p) {
        if (p.isEqualTo(S, KvGeTol(0.002, 1e-6))) return S;
        if (p.isEqualTo(E, KvGeTol(0.002, 1e-6))) return E;
        KvGePoint2d best = carrier.closestPointTo(p);
        double bestD = 0.01;
        QelGeSegment2d probe(S - d * reach, E + d * reach);
        for (int r = 0; r < profile->numRings(); ++r) {
            KvArray<KvGePoint2d> xs;
            profile->ringAt(r)->crossings(probe, xs);
            // A corner of the boundary on the line itself (a line along the boundary's edge that
            // ends at its corner): far from the origin the probe along that edge may miss it.
            for (int k = 0; k < profile->ringAt(r)->numSegments(); ++k) {
                const KvGePoint2d corner = profile->ringAt(r)->segmentAt(k)->startPoint();
                if (carrier.closestPointTo(corner).distanceTo(corner) <= 1e-6) xs.append(corner);
            }
            for (const auto& x : xs)
                if (x.distanceTo(p) < bestD) {
                    bestD = x.distanceTo(p);
                    best = x;
                }
        }
        return best;
    };
    for (auto& pc : pieces) {
        pc.first = onLine(pc.first);
        pc.second = onLine(pc.second);
    }
    for (auto& pc : pieces)
        if ((pc.second - pc.first).dotProduct(E - S) < 0) std::swap(pc.first, pc.second);
    std::sort(pieces.begin(), pieces.end(),
              [&](const auto& a, const auto& b) { return (a.first - S).dotProduct(d) < (b.first - S).dotProduct(d); });
    if (pieces.empty()) return Korv::eBadInput;
    for (size_t k = 0; k < pieces.size(); ++k) {
        KvDbLine* target = line;
        if (k > 0) {
            target = KvDbLine::cast(cloneEntity(line));
            if (!target) continue;
            copyProperties(target, line);
        }
        (void)target->setStartPoint(KvGePoint3d(pieces[k].first.x, pieces[k].first.y, 0.0));
        (void)target->setEndPoint(KvGePoint3d(pieces[k].second.x, pieces[k].second.y, 0.0));
        if (k > 0) newEntities.append(target);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbProfileUtils::clipArc(KvDbArc*& arc, QelGeProfile* profile, KvArray<void*>& newEntities) {
    if (!arc || !profile) return Korv::eBadInput;
    KvGePoint3d s3, e3;
    // An arc always has its two ends.
    (void)arc->getStartPoint(s3);
    (void)arc->getEndPoint(e3);
    KvGePoint2d S = s3.convert2d(), E = e3.convert2d();
    double a0 = arc->startAngle(), a1 = arc->endAngle();
    while (a1 <= a0) a1 += KvGe::kTwoPi;
    double mid = 0.5 * (a0 + a1);
    double sx = arc->normal().z < 0 ? -1.0 : 1.0;
    KvGePoint2d M(arc->center().x + sx * arc->radius() * std::cos(mid),
                  arc->center().y + arc->radius() * std::sin(mid));
    KvGeCircArc2d aux;
    if (!aux.set(S, M, E)) return Korv::eBadInput;
    auto* ring = new QelGeRing();
    (void)ring->appendSegment(new QelGeSegment2d(E, S));
    (void)ring->appendSegment(new QelGeSegment2d(static_cast<KvGeCurve2d*>(aux.copy())));
    std::unique_ptr<QelGeProfile> seg = singleRingProfile(ring);
    std::unique_ptr<QelGeProfile> inter(profile->intersect(*seg));
    if (!inter || inter->numRings() == 0) return Korv::eBadInput;
    auto pieces = auxPieces(*inter, aux, true);
    if (pieces.empty()) return Korv::eBadInput;
    KvGePoint2d c = aux.center();
    auto angleOf = [&](const KvGePoint2d& p) { return (p - c).angle(); };
    double startRef = angleOf(S);
    std::sort(pieces.begin(), pieces.end(), [&](const auto& x, const auto& y) {
        double ax = std::fmod(angleOf(x.first) - startRef + 2 * KvGe::kTwoPi, KvGe::kTwoPi);
        double ay = std::fmod(angleOf(y.first) - startRef + 2 * KvGe::kTwoPi, KvGe::kTwoPi);
        return ax < ay;
    });
    for (size_t k = 0; k < pieces.size(); ++k) {
        KvDbArc* target = arc;
        if (k > 0) {
            target = KvDbArc::cast(cloneEntity(arc));
            if (!target) continue;
            copyProperties(target, arc);
        }
        (void)target->setStartAngle(angleOf(pieces[k].first));
        (void)target->setEndAngle(angleOf(pieces[k].second));
        (void)target->setNormal(KvGeVector3d::kZAxis);
        if (k > 0) newEntities.append(target);
    }
    return Korv::eOk;
}

namespace {
// One piece of an open polyline kept by a clip: from, to and the bulge between.
struct PolylinePiece {
    KvGePoint2d from, to;
    double bulge = 0.0;
};

// The pieces of the segment a -> b (bulge `bulge`) the profile keeps, in the segment's direction.
std::vector<PolylinePiece> keptPieces(const KvGePoint2d& a, const KvGePoint2d& b, double bulge, QelGeProfile* profile) {
    std::vector<PolylinePiece> out;
    if (a.isEqualTo(b)) return out;
    KvArray<void*> more;
    if (std::fabs(bulge) < 1e-12) {
        auto* line = new KvDbLine(KvGePoint3d(a.x, a.y, 0.0), KvGePoint3d(b.x, b.y, 0.0));
        if (QzDbProfileUtils::clipLine(line, profile, more) == Korv::eOk && line != nullptr) more.insertAt(0, line);
        else delete line;
        for (int i = 0; i < more.length(); ++i) {
            auto* piece = static_cast<KvDbLine*>(more[i]);
            out.push_back({piece->startPoint().convert2d(), piece->endPoint().convert2d(), 0.0});
            delete piece;
        }
        return out;
    }
    // The arc counter-clockwise from its first point: a -> b for a positive bulge, b -> a else.
    const double sweep = 4.0 * std::atan(std::fabs(bulge));
    const KvGePoint2d from = bulge > 0.0 ? a : b, to = bulge > 0.0 ? b : a;
    const KvGeVector2d chord = to - from;
    const double half = chord.length() / 2.0, radius = half / std::sin(sweep / 2.0);
    const KvGeVector2d left(-chord.y / chord.length(), chord.x / chord.length());
    const KvGePoint2d centre = from + chord * 0.5 + left * (radius * std::cos(sweep / 2.0));
    auto* arc =
        new KvDbArc(KvGePoint3d(centre.x, centre.y, 0.0), radius, (from - centre).angle(), (to - centre).angle());
    if (QzDbProfileUtils::clipArc(arc, profile, more) == Korv::eOk && arc != nullptr) more.insertAt(0, arc);
    else delete arc;
    for (int i = 0; i < more.length(); ++i) {
        auto* piece = static_cast<KvDbArc*>(more[i]);
        KvGePoint3d s3, e3;
        // An arc always has its two ends.
        (void)piece->getStartPoint(s3);
        (void)piece->getEndPoint(e3);
        double angle = piece->endAngle() - piece->startAngle();
        while (angle <= 0.0) angle += KvGe::kTwoPi;
        out.push_back({s3.convert2d(), e3.convert2d(), std::tan(angle / 4.0)});
        delete piece;
    }
    if (bulge < 0.0) {
        std::reverse(out.begin(), out.end());
        for (PolylinePiece& piece : out) {
            std::swap(piece.from, piece.to);
            piece.bulge = -piece.bulge;
        }
    }
    return out;
}
} // namespace

Korv::ErrorStatus QzDbProfileUtils::clipPolyline(KvDbPolyline*& pl, QelGeProfile* profile,
                                                 KvArray<void*>& newEntities) {
    if (!pl || !profile) return Korv::eBadInput;
    // An open polyline is line work, not an area: each segment keeps what the profile keeps of
    // it, and the pieces that meet go on as one polyline (closing it would draw a line along the
    // profile's edge, or across the plan, that the object never drew).
    if (!QzDbGeometryUtils::isClosed(pl)) {
        std::vector<std::vector<PolylinePiece>> runs;
        for (unsigned i = 0; i + 1 < pl->numVerts(); ++i) {
            KvGePoint2d a, b;
            double bulge = 0.0;
            // i and i + 1 are vertices of the polyline.
            (void)pl->getPointAt(i, a);
            (void)pl->getPointAt(i + 1, b);
            (void)pl->getBulgeAt(i, bulge);
            for (const PolylinePiece& piece : keptPieces(a, b, bulge, profile)) {
                if (runs.empty() || !runs.back().back().to.isEqualTo(piece.from)) runs.emplace_back();
                runs.back().push_back(piece);
            }
        }
        if (runs.empty()) return Korv::eBadInput;
        std::vector<KvDbPolyline*> made;
        for (const std::vector<PolylinePiece>& run : runs) {
            auto* part = new KvDbPolyline();
            unsigned k = 0;
            for (const PolylinePiece& piece : run) (void)part->addVertexAt(k++, piece.from, piece.bulge, 0.0, 0.0);
            (void)part->addVertexAt(k, run.back().to, 0.0, 0.0, 0.0);
            part->setClosed(false);
            part->setElevation(pl->elevation());
            copyProperties(part, pl);
            made.push_back(part);
        }
        delete pl;
        pl = made.front();
        for (size_t i = 1; i < made.size(); ++i) newEntities.append(made[i]);
        return Korv::eOk;
    }
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
        KvGePoint2d p;
        double b = 0;
        // i is a vertex of the polyline.
        (void)pl->getPointAt(i, p);
        (void)pl->getBulgeAt(i, b);
        pts.append(p);
        bulges.append(b);
    }
    if (pts.isEmpty()) return Korv::eBadInput;
    pts.append(pts.first());
    bulges.append(0.0);
    QelGeProfile* raw = nullptr;
    Korv::ErrorStatus es = createProfile(pts, bulges, raw);
    std::unique_ptr<QelGeProfile> area(raw);
    if (es != Korv::eOk) return es;
    std::unique_ptr<QelGeProfile> inter(profile->intersect(*area));
    if (!inter || inter->numRings() == 0) return Korv::eBadInput;
    QzArray<KvDbPolyline*> polys;
    QzDbGeometryUtils::convertProfileToPoly(inter.get(), polys);
    if (polys.GetSize() == 0) return Korv::eBadInput;
    for (INT_PTR i = 0; i < polys.GetSize(); ++i) copyProperties(polys[i], pl);
    delete pl;
    pl = polys[0];
    // Further rings (the polyline's area left and re-entered the profile) are kept too.
    for (INT_PTR i = 1; i < polys.GetSize(); ++i) newEntities.append(polys[i]);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbProfileUtils::clipHatch(KvDbHatch*& hatch, QelGeProfile* profile, KvArray<void*>& newEntities) {
    if (!hatch || !profile) return Korv::eBadInput;
    QzArray<QelGeProfile*> loops;
    convertHatchLoopsToProfiles(hatch, loops);
    QzArray<QelGeProfile*> pieces;
    for (INT_PTR i = 0; i < loops.GetSize(); ++i) {
        std::unique_ptr<QelGeProfile> loop(loops[i]);
        std::unique_ptr<QelGeProfile> inter(profile->intersect(*loop));
        if (!inter) continue; // the loop lies outside
        // Every ring of the result becomes a loop of its own.
        while (inter->numRings() > 0) {
            auto* one = new QelGeProfile();
            one->takeRing(inter->detachRingAt(0));
            pieces.Add(one);
        }
    }
    convertProfilesToHatchLoops(hatch, pieces);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) delete pieces[i];
    if (hatch->numLoops() > 0) return Korv::eOk;
    delete hatch;
    hatch = nullptr;
    return Korv::eBadInput;
}

// ================================================================ equality
namespace {
double pointTol() { return KvGeContext::gTol.equalPoint(); }
double vectorTol() { return KvGeContext::gTol.equalVector(); }
bool leq(double a, double b, double tol) { return std::fabs(a - b) <= tol; }
bool lt(double a, double b, double tol) { return std::fabs(a - b) < tol; }
} // namespace

bool QzDbGeometryUtils::equalLines(const KvDbLine& a, const KvDbLine& b) {
    if (!a.normal().isEqualTo(b.normal())) return false;
    return (a.startPoint().isEqualTo(b.startPoint()) && a.endPoint().isEqualTo(b.endPoint())) ||
           (a.startPoint().isEqualTo(b.endPoint()) && a.endPoint().isEqualTo(b.startPoint()));
}
bool QzDbGeometryUtils::equalArcs(const KvDbArc& a, const KvDbArc& b) {
    double t = pointTol();
    return a.normal().isEqualTo(b.normal()) && a.center().isEqualTo(b.center()) && lt(a.radius(), b.radius(), t) &&
           lt(a.startAngle(), b.startAngle(), t) && lt(a.endAngle(), b.endAngle(), t) &&
           lt(a.thickness(), b.thickness(), t);
}
bool QzDbGeometryUtils::equalPolylines(const KvDbPolyline& a, const KvDbPolyline& b) {
    QzTolerance scope;
    double t = pointTol();
    if (!a.normal().isEqualTo(b.normal())) return false;
    if (a.numVerts() != b.numVerts()) return false;
    if (!leq(a.thickness(), b.thickness(), t)) return false;
    for (unsigned i = 0; i < a.numVerts(); ++i) {
        double ba = 0, bb = 0;
        // Both have the vertex i: their counts are equal, checked above.
        (void)a.getBulgeAt(i, ba);
        (void)b.getBulgeAt(i, bb);
        // Segment kinds by the vertex's own data: the closed flag is not compared.
        if ((ba != 0.0) != (bb != 0.0)) return false;
        if (!leq(ba, bb, t)) return false;
        KvGePoint3d wa, wb;
        // The same vertex i of both.
        (void)a.getPointAt(i, wa);
        (void)b.getPointAt(i, wb);
        if (!wa.isEqualTo(wb)) return false;
    }
    return true;
}
bool QzDbGeometryUtils::equalCurves(const KvDbCurve& a, const KvDbCurve& b) {
    if (a.isA() != b.isA()) return false;
    if (auto* l = KvDbLine::cast(&a)) return equalLines(*l, *KvDbLine::cast(&b));
    if (auto* c = KvDbArc::cast(&a)) return equalArcs(*c, *KvDbArc::cast(&b));
    if (auto* p = KvDbPolyline::cast(&a)) return equalPolylines(*p, *KvDbPolyline::cast(&b));
    if (auto* p = KvDb2dPolyline::cast(&a)) return equal2dPolylines(*p, *KvDb2dPolyline::cast(&b));
    if (auto* p = KvDb3dPolyline::cast(&a)) return equal3dPolylines(*p, *KvDb3dPolyline::cast(&b));
    if (auto* p = KvDbSpline::cast(&a)) return equalSplines(*p, *KvDbSpline::cast(&b));
    if (auto* c = KvDbCircle::cast(&a)) {
        // Circles by their defining data (the host's generic equality is identity).
        const KvDbCircle* d = KvDbCircle::cast(&b);
        return c->center().isEqualTo(d->center()) && c->normal().isEqualTo(d->normal()) &&
               lt(c->radius(), d->radius(), pointTol()) && lt(c->thickness(), d->thickness(), pointTol());
    }
    return a.isEqualTo(&b);
}
// The vertices are read one pair at a time through the polylines' vertex
// iterators when the polylines are in a drawing (opened for read and closed
// again); a vertex that cannot be opened makes the polylines unequal.
namespace {
template <class V, class Cmp>
bool walkVertices(const KvDbHeavyPolyline& a, const KvDbHeavyPolyline& b, Cmp cmp) {
    if (a.database() == nullptr || b.database() == nullptr) {
        int n = a.vertexCount();
        if (n != b.vertexCount()) return false;
        for (int i = 0; i < n; ++i) {
            const V* va = V::cast(a.vertexAt(i));
            const V* vb = V::cast(b.vertexAt(i));
            if (!va || !vb || !cmp(*va, *vb)) return false;
        }
        return true;
    }
    std::unique_ptr<KvDbObjectIterator> ia(a.vertexIterator()), ib(b.vertexIterator());
    for (; !ia->done() && !ib->done(); ia->step(), ib->step()) {
        V* va = nullptr;
        V* vb = nullptr;
        if (kvdbOpenObject(va, ia->objectId(), KvDb::kForRead) != Korv::eOk) return false;
        if (kvdbOpenObject(vb, ib->objectId(), KvDb::kForRead) != Korv::eOk) {
            va->close();
            return false;
        }
        bool same = cmp(*va, *vb);
        va->close();
        vb->close();
        if (!same) return false;
    }
    return ia->done() && ib->done();
}
} // namespace

bool QzDbGeometryUtils::equal2dPolylines(const KvDb2dPolyline& a, const KvDb2dPolyline& b) {
    QzTolerance scope;
    double t = pointTol();
    if (a.polyType() != b.polyType()) return false;
    if (!leq(a.thickness(), b.thickness(), t)) return false;
    if (!a.normal().isEqualTo(b.normal())) return false;
    if (!leq(a.elevation(), b.elevation(), t)) return false;
    return walkVertices<KvDb2dVertex>(a, b, [&](const KvDb2dVertex& va, const KvDb2dVertex& vb) {
        return va.vertexType() == vb.vertexType() && va.position().isEqualTo(vb.position()) &&
               lt(va.bulge(), vb.bulge(), t) && lt(va.startWidth(), vb.startWidth(), t) &&
               lt(va.endWidth(), vb.endWidth(), t);
    });
}

bool QzDbGeometryUtils::equal3dPolylines(const KvDb3dPolyline& a, const KvDb3dPolyline& b) {
    if (a.polyType() != b.polyType()) return false;
    QzTolerance scope;
    return walkVertices<KvDb3dPolylineVertex>(a, b, [](const KvDb3dPolylineVertex& va, const KvDb3dPolylineVertex& vb) {
        return va.vertexType() == vb.vertexType() && va.position().isEqualTo(vb.position());
    });
}

bool QzDbGeometryUtils::equalSplines(const KvDbSpline& a, const KvDbSpline& b) {
    if (a.isNull() && b.isNull()) return true;
    QzTolerance scope;
    double t = pointTol();
    if (a.degree() != b.degree()) return false;
    if (a.isNull() != b.isNull()) return false;
    if (a.hasFitData() != b.hasFitData()) return false;
    if (a.hasFitData()) {
        if (!leq(a.fitTolerance(), b.fitTolerance(), t)) return false;
        if (a.numFitPoints() != b.numFitPoints()) return false;
        for (int i = 0; i < a.numFitPoints(); ++i) {
            KvGePoint3d pa, pb;
            // Both have the fit point i: their counts are equal, checked above.
            (void)a.getFitPointAt(i, pa);
            (void)b.getFitPointAt(i, pb);
            if (!pa.isEqualTo(pb)) return false;
        }
        return true;
    }
    if (a.isRational() != b.isRational()) return false;
    if (a.numControlPoints() != b.numControlPoints()) return false;
    for (int i = 0; i < a.numControlPoints(); ++i) {
        KvGePoint3d pa, pb;
        // Both have the control point i: the counts are equal.
        (void)a.getControlPointAt(i, pa);
        (void)b.getControlPointAt(i, pb);
        if (!pa.isEqualTo(pb) || !leq(a.weightAt(i), b.weightAt(i), t)) return false;
    }
    return true;
}

bool QzDbGeometryUtils::equalMlines(const KvDbMline& a, const KvDbMline& b) {
    QzTolerance scope;
    if (!a.normal().isEqualTo(b.normal())) return false;
    if (a.justification() != b.justification()) return false;
    if (a.style() != b.style()) return false;
    if (a.numVertices() != b.numVertices()) return false;
    for (int i = 0; i < a.numVertices(); ++i)
        if (!a.vertexAt(i).isEqualTo(b.vertexAt(i))) return false;
    return true;
}

bool QzDbGeometryUtils::equalHatches(const KvDbHatch& a, const KvDbHatch& b) {
    QzTolerance scope;
    double t = pointTol();
    if (!a.normal().isEqualTo(b.normal())) return false;
    if (!leq(a.elevation(), b.elevation(), t)) return false;
    if (a.hatchStyle() != b.hatchStyle()) return false;
    if (a.numLoops() != b.numLoops()) return false;
    for (int i = 0; i < a.numLoops(); ++i) {
        if (a.loopTypeAt(i) != b.loopTypeAt(i)) return false;
        if (a.loopTypeAt(i) & KvDbHatchDefs::kPolyline) {
            int ta = 0, tb = 0;
            KvArray<KvGePoint2d> va, vb;
            KvArray<double> ba, bb;
            if (a.getLoopAt(i, ta, va, ba) != Korv::eOk || b.getLoopAt(i, tb, vb, bb) != Korv::eOk) return false;
            if (va.length() != vb.length()) return false;
            for (int k = 0; k < va.length(); ++k)
                if (!va[k].isEqualTo(vb[k])) return false;
            if (ba.length() != bb.length()) return false;
            for (int k = 0; k < ba.length(); ++k)
                if (!leq(ba[k], bb[k], t)) return false;
            continue;
        }
        int ta = 0, tb = 0;
        KvArray<void*> ea, eb;
        KvArray<int> ka, kb;
        if (a.getLoopAt(i, ta, ea, ka) != Korv::eOk || b.getLoopAt(i, tb, eb, kb) != Korv::eOk) return false;
        if (ea.length() != eb.length()) return false;
        for (int k = 0; k < ea.length(); ++k) {
            if (ka[k] != kb[k]) return false;
            auto* ca = static_cast<const KvGeCurve2d*>(ea[k]);
            auto* cb = static_cast<const KvGeCurve2d*>(eb[k]);
            if (!ca || !cb) return false;
            KvGePoint2d sa, sb, xa, xb;
            ca->hasStartPoint(sa);
            cb->hasStartPoint(sb);
            ca->hasEndPoint(xa);
            cb->hasEndPoint(xb);
            if (ka[k] == KvDbHatchDefs::kLine) {
                if (!sa.isEqualTo(sb) || !xa.isEqualTo(xb)) return false;
            } else if (ka[k] == KvDbHatchDefs::kCirArc) {
                auto* aa = static_cast<const KvGeCircArc2d*>(ca);
                auto* ab = static_cast<const KvGeCircArc2d*>(cb);
                if (!sa.isEqualTo(sb) || !xa.isEqualTo(xb) || !aa->center().isEqualTo(ab->center())) return false;
                if (!leq(aa->startAng(), ab->startAng(), vectorTol()) || !leq(aa->endAng(), ab->endAng(), vectorTol()))
                    return false;
                if (!leq(aa->radius(), ab->radius(), t)) return false;
            } else if (ka[k] == KvDbHatchDefs::kEllArc || ka[k] == KvDbHatchDefs::kSpline) {
                if (!ca->isEqualTo(*cb)) return false;
            } else {
                return false;
            }
        }
    }
    return true;
}

// Offset curves of lines, arcs, circles and lightweight polylines.
#include "kvdb/KvDbCurveOffsets.h"

#include <cmath>
#include <memory>
#include <vector>

#include "kvdb/KvDbEntity.h"
#include "kvge/KvGePoint2d.h"

namespace {
constexpr double kTiny = 1e-9;

bool upright(const KvGeVector3d& normal) {
    const double len = normal.length();
    return len > 0.0 && std::fabs(normal.x) <= 1e-12 * len && std::fabs(normal.y) <= 1e-12 * len && normal.z > 0.0;
}

KvGePoint2d plus(const KvGePoint2d& p, double x, double y) { return KvGePoint2d(p.x + x, p.y + y); }

// One segment of a polyline offset: its ends and its bulge (0 straight).
struct Piece {
    KvGePoint2d start, end;
    double bulge = 0.0;
};

// The offset of one polyline segment from a to b with the bulge; false when it degenerates.
bool offsetPiece(const KvGePoint2d& a, const KvGePoint2d& b, double bulge, double d, Piece& out) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    out.bulge = bulge;
    if (bulge == 0.0) {
        const double rx = dy / len, ry = -dx / len; // to the right of travel
        out.start = plus(a, d * rx, d * ry);
        out.end = plus(b, d * rx, d * ry);
        return true;
    }
    // The arc's centre lies left of the chord for a counter-clockwise (positive) bulge.
    const double theta = 4.0 * std::atan(bulge);
    const double radius = len / (2.0 * std::fabs(std::sin(theta / 2.0)));
    const double h = radius * std::cos(theta / 2.0); // signed distance of the centre from the chord's middle
    const KvGePoint2d mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    const double lx = -dy / len, ly = dx / len; // to the left of travel
    const double side = bulge > 0.0 ? 1.0 : -1.0;
    const KvGePoint2d c = plus(mid, side * h * lx, side * h * ly);
    const double grown = bulge > 0.0 ? radius + d : radius - d; // right of travel: outward when counter-clockwise
    if (!(grown > kTiny)) return false;
    const double k = grown / radius;
    out.start = KvGePoint2d(c.x + (a.x - c.x) * k, c.y + (a.y - c.y) * k);
    out.end = KvGePoint2d(c.x + (b.x - c.x) * k, c.y + (b.y - c.y) * k);
    return true;
}

// Makes two consecutive pieces meet; false when they cannot.
bool join(Piece& first, Piece& second) {
    if (first.end.distanceTo(second.start) < kTiny) {
        second.start = first.end;
        return true;
    }
    if (first.bulge != 0.0 || second.bulge != 0.0) return false;
    const double ux = first.end.x - first.start.x, uy = first.end.y - first.start.y;
    const double vx = second.end.x - second.start.x, vy = second.end.y - second.start.y;
    const double cross = ux * vy - uy * vx;
    if (std::fabs(cross) < kTiny * std::hypot(ux, uy) * std::hypot(vx, vy)) return false;
    const double t = ((second.start.x - first.start.x) * vy - (second.start.y - first.start.y) * vx) / cross;
    const KvGePoint2d at(first.start.x + t * ux, first.start.y + t * uy);
    first.end = at;
    second.start = at;
    return true;
}

bool sameWay(const Piece& offset, const KvGePoint2d& a, const KvGePoint2d& b) {
    if (offset.bulge != 0.0) return true;
    return (offset.end.x - offset.start.x) * (b.x - a.x) + (offset.end.y - offset.start.y) * (b.y - a.y) > 0.0;
}

Korv::ErrorStatus offsetPolyline(const KvDbPolyline* pl, double d, KvArray<void*>& out) {
    if (!upright(pl->normal())) return Korv::eBadInput;
    const unsigned int n = pl->numVerts();
    const unsigned int segments = pl->isClosed() ? n : (n == 0 ? 0 : n - 1);
    std::vector<Piece> pieces;
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> sources;
    for (unsigned int i = 0; i < segments; ++i) {
        KvGePoint2d a, b;
        double bulge = 0.0;
        if (pl->getPointAt(i, a) != Korv::eOk || pl->getPointAt((i + 1) % n, b) != Korv::eOk ||
            pl->getBulgeAt(i, bulge) != Korv::eOk)
            return Korv::eNotApplicable;
        if (a.distanceTo(b) < kTiny) continue;
        Piece p;
        if (!offsetPiece(a, b, bulge, d, p)) return Korv::eNotApplicable;
        pieces.push_back(p);
        sources.emplace_back(a, b);
    }
    if (pieces.empty()) return Korv::eNotApplicable;
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        if (!join(pieces[i], pieces[i + 1])) return Korv::eNotApplicable;
    if (pl->isClosed() && pieces.size() > 1 && !join(pieces.back(), pieces.front())) return Korv::eNotApplicable;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!sameWay(pieces[i], sources[i].first, sources[i].second)) return Korv::eNotApplicable;
    auto result = std::make_unique<KvDbPolyline>();
    unsigned int at = 0;
    for (const Piece& p : pieces)
        if (result->addVertexAt(at++, p.start, p.bulge) != Korv::eOk) return Korv::eNotApplicable;
    if (!pl->isClosed() && result->addVertexAt(at, pieces.back().end) != Korv::eOk) return Korv::eNotApplicable;
    result->setClosed(pl->isClosed());
    result->setElevation(pl->elevation());
    out.append(result.release());
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus kvdbGetOffsetCurves(const KvDbCurve* curve, double distance, KvArray<void*>& offsetCurves) {
    if (curve == nullptr || !std::isfinite(distance)) return Korv::eBadInput;
    if (const KvDbLine* line = KvDbLine::cast(curve)) {
        const KvGePoint3d a = line->startPoint(), b = line->endPoint();
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < kTiny) return Korv::eBadInput; // no direction in plan
        const KvGeVector3d right((b.y - a.y) / len * distance, -(b.x - a.x) / len * distance, 0.0);
        offsetCurves.append(new KvDbLine(a + right, b + right));
        return Korv::eOk;
    }
    if (const KvDbArc* arc = KvDbArc::cast(curve)) {
        if (!upright(arc->normal())) return Korv::eBadInput;
        const double radius = arc->radius() + distance;
        if (!(radius > kTiny)) return Korv::eNotApplicable;
        offsetCurves.append(new KvDbArc(arc->center(), radius, arc->startAngle(), arc->endAngle()));
        return Korv::eOk;
    }
    if (const KvDbCircle* circle = KvDbCircle::cast(curve)) {
        if (!upright(circle->normal())) return Korv::eBadInput;
        const double radius = circle->radius() + distance;
        if (!(radius > kTiny)) return Korv::eNotApplicable;
        offsetCurves.append(new KvDbCircle(circle->center(), KvGeVector3d(0, 0, 1), radius));
        return Korv::eOk;
    }
    if (const KvDbPolyline* pl = KvDbPolyline::cast(curve)) return offsetPolyline(pl, distance, offsetCurves);
    return Korv::eWrongClass;
}

Korv::ErrorStatus KvDbCurve::getOffsetCurves(double distance, KvArray<void*>& offsetCurves) const {
    return kvdbGetOffsetCurves(this, distance, offsetCurves);
}

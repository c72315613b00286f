// Interruptions of a straight wall's plan section: crossing walls (X joins) and openings.
#include "QelWallSectionCuts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallSection.h"
#include "qelprofile/QelGeRing.h"

namespace {

using P2 = KvGePoint2d;
using V2 = KvGeVector2d;

constexpr double kTol = 1e-6;

// Into the frame's coordinates: x along the baseline from the start, y to the left.
P2 toLocal(const qelarch::StraightWall& f, const P2& p) {
    const V2 v = p - f.s;
    return P2(v.dotProduct(f.d), v.dotProduct(f.n));
}

// True when the baselines cross at a point inside both, away from every end.
bool crosses(const qelarch::StraightWall& a, const qelarch::StraightWall& b) {
    const double den = a.d.crossProduct(b.d);
    if (std::fabs(den) < 1e-9) return false;
    const double la = a.s.distanceTo(a.e), lb = b.s.distanceTo(b.e);
    const double t = (b.s - a.s).crossProduct(b.d) / den, u = (b.s - a.s).crossProduct(a.d) / den;
    return t > kTol && t < la - kTol && u > kTol && u < lb - kTol;
}

// The baseline part of a straight wall's description (no component extent).
qelarch::StraightWall baselineOf(const QelDbWall* w) {
    qelarch::StraightWall f;
    f.s = P2(w->startPoint().x, w->startPoint().y);
    f.e = P2(w->endPoint().x, w->endPoint().y);
    f.d = (f.e - f.s).normal();
    f.n = V2(-f.d.y, f.d.x);
    return f;
}

void appendQuad(const P2 (&q)[4], QelGeProfile& out) {
    KvArray<KvGePoint2d> pts;
    for (const P2& p : q) pts.append(p);
    auto ring = std::make_unique<QelGeRing>(pts);
    ring->setOrientation(true);
    out.takeRing(ring.release());
}

} // namespace

namespace qelarch {

bool boxesApart(const P2& as, const P2& ae, const P2& bs, const P2& be, double margin) {
    return std::max(as.x, ae.x) + margin < std::min(bs.x, be.x) ||
           std::max(bs.x, be.x) + margin < std::min(as.x, ae.x) ||
           std::max(as.y, ae.y) + margin < std::min(bs.y, be.y) || std::max(bs.y, be.y) + margin < std::min(as.y, ae.y);
}

StraightWall describeStraightWall(const QelDbWall* w) {
    StraightWall f = baselineOf(w);
    f.lo = 1e300;
    f.hi = -1e300;
    for (const QelWallComponent& c : w->components()) {
        f.lo = std::min(f.lo, c.edgeOffset);
        f.hi = std::max(f.hi, c.edgeOffset + c.width);
    }
    return f;
}

Korv::ErrorStatus cutWallSection(const QelDbWall* wall, const QelWallSectionOptions& options, QelWallSection& section) {
    const StraightWall a = describeStraightWall(wall);
    QelGeProfile cutters;
    // Crossing walls earlier in the block run through this one.
    {
        // Only walls whose baselines come near can cross it: the block's plan index names them.
        const std::vector<KvDbObjectId> ids = wallsNear(wall, 4 * kTol, true);
        for (size_t i = 0; i < ids.size(); ++i) {
            QelDbWall* other = nullptr;
            if (kvdbOpenObject(other, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            // The crossing depends on the baselines alone: test it before walking the
            // other wall's components, which most walls of a block never need.
            // A wall of another storey (heights that only meet or miss) runs past, not through.
            if (qelWallHeightsMeet(wall, other) && other->bulge() == 0.0 &&
                !boxesApart(a.s, a.e, P2(other->startPoint().x, other->startPoint().y),
                            P2(other->endPoint().x, other->endPoint().y), 2 * kTol) &&
                other->length() > 0 && crosses(a, baselineOf(other))) {
                const StraightWall b = describeStraightWall(other);
                const P2 q[4] = {toLocal(a, b.s + b.n * b.lo), toLocal(a, b.e + b.n * b.lo),
                                 toLocal(a, b.e + b.n * b.hi), toLocal(a, b.s + b.n * b.hi)};
                appendQuad(q, cutters);
            }
            other->close();
        }
    }
    if (options.cutOpenings) {
        for (const KvDbObjectId& id : wall->openings()) {
            QelDbOpeningBase* o = nullptr;
            if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) continue;
            if (o->sill() <= options.cutHeight && options.cutHeight < o->sill() + o->height()) {
                const double y0 = a.lo - 1.0, y1 = a.hi + 1.0;
                const P2 q[4] = {P2(o->offset(), y0), P2(o->offset() + o->width(), y0),
                                 P2(o->offset() + o->width(), y1), P2(o->offset(), y1)};
                appendQuad(q, cutters);
            }
            o->close();
        }
    }
    const KvGeTol tol(kTol, kTol);
    for (int i = 0; i < cutters.numRings(); ++i) {
        QelGeProfile cutter;
        cutter.takeRing(*cutters.ringAt(i));
        for (QelWallSectionComponent& comp : section.components) {
            if (comp.profile.numRings() == 0) continue;
            std::unique_ptr<QelGeProfile> rest(comp.profile.subtract(cutter, tol));
            if (!rest) return Korv::eModelerFailed;
            comp.profile = *rest;
        }
    }
    return Korv::eOk;
}

} // namespace qelarch

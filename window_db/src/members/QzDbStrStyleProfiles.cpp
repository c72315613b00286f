/// \file Member bodies cut into cross-section profiles, the console start profile and the ring
/// helpers the member style writer and reader share.
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelArchGeometry.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {
/// The member code's "is zero": 0 to 2e-6.
bool strIsZero(double value) { return std::fabs(value - 1e-6) <= 1e-6; }

void strDeleteProfiles(QzArray<QelGeProfile*>& profiles) {
    for (INT_PTR i = 0; i < profiles.GetSize(); ++i) delete profiles[i];
    profiles.RemoveAll();
}

/// One new empty profile per plane; false (nothing left in the list) when one cannot be made.
bool strAllocateProfiles(INT_PTR count, QzArray<QelGeProfile*>& profiles) {
    strDeleteProfiles(profiles);
    profiles.resizeExactly(count);
    for (INT_PTR i = 0; i < count; ++i) profiles[i] = nullptr;
    for (INT_PTR i = 0; i < count; ++i) {
        profiles[i] = new (std::nothrow) QelGeProfile;
        if (!profiles[i]) {
            strDeleteProfiles(profiles);
            return false;
        }
    }
    return true;
}
/// A vertex on the plane whose surroundings in the plane all lie in the body is inside the
/// section, not on its outline (the axis vertex of a revolved cap, say). Taken into the fan it
/// would cut a slit in to it and back out. A failed query keeps the vertex.
bool strInsideSection(const Volumod::Body& body, const Volumod::Point3d& p, const KvGeVector3d& normal, double step) {
    const KvGeVector3d u = normal.perpVector().normal(), v = normal.normal().crossProduct(u);
    try {
        for (int k = 0; k < 16; ++k) {
            const double a = k * KvGe::kPi / 8;
            const KvGeVector3d d = u * (step * std::cos(a)) + v * (step * std::sin(a));
            if (body.contains(p + Volumod::Vector3d(d.x, d.y, d.z)) == Volumod::kPointOutside) return false;
        }
    } catch (...) {
        return false;
    }
    return true;
}
} // namespace

Korv::ErrorStatus QzDbStrStyleManagerImp::sectionProfiles(const Volumod::Body& body, const QzArray<KvGePlane>& planes,
                                                          QzArray<QelGeProfile*>& profiles) {
    if (body.isNull() || planes.GetSize() == 0) return Korv::eBadInput;
    if (!strAllocateProfiles(planes.GetSize(), profiles)) return Korv::eOutOfMemory;
    QelSectionStream stream;
    bool failed = false;
    for (INT_PTR i = 0; i < planes.GetSize() && !failed; ++i) {
        try {
            stream.reset();
            failed = stream.setPlane(planes[i]) != Korv::eOk || stream.sectionBody(body.copy()) != Korv::eOk;
            if (failed) break;
            delete profiles[i];
            profiles[i] = stream.takeProfile();
            failed = !profiles[i]->isValid();
        } catch (...) {
            failed = true;
        }
    }
    if (!failed) return Korv::eOk;
    strDeleteProfiles(profiles);
    return Korv::eNotApplicable;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::sectionProfilesByVertices(const Volumod::Body& body,
                                                                    const QzArray<KvGePlane>& planes,
                                                                    QzArray<QelGeProfile*>& profiles) {
    if (!strAllocateProfiles(planes.GetSize(), profiles)) return Korv::eOutOfMemory;
    for (INT_PTR i = 0; i < planes.GetSize(); ++i) (void)sectionProfileByVertices(body, planes[i], profiles[i]);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::sectionProfileByVertices(const Volumod::Body& body,
                                                                   const KvGePlanarEnt& plane, QelGeProfile* profile) {
    if (!profile) return Korv::eBadInput;
    const Volumod::Plane cut(KvGePlane(plane.pointOnPlane(), plane.normal()));
    Volumod::Body copy = body.copy();
    try {
        // A plane at the body's bottom takes the bottom face as it is.
        if (std::fabs(plane.pointOnPlane().z - copy.interval().low().z) > 1e-6) copy.section(cut, true);
    } catch (...) {
        return Korv::eDataMissing;
    }
    std::vector<Volumod::Point3d> hits;
    const Volumod::Point3d origin(0, 0, 0);
    for (Volumod::Vertex* v = copy.vertexList(); v; v = v->next()) {
        const Volumod::Point3d p = v->point();
        if (p.isEqual(origin, 1e-6)) continue;
        if (strIsZero(cut.absDist(p))) hits.push_back(p);
    }
    QzArray<KvGePoint2d> points;
    const double step = 1e-3 * copy.interval().low().dist(copy.interval().high());
    for (const Volumod::Point3d& p : hits)
        if (hits.size() <= 3 || !strInsideSection(copy, p, plane.normal(), step)) points.Add(KvGePoint2d(p.x, p.y));
    if (points.GetSize() < 3) return Korv::eDataMissing;
    KvArray<KvGePoint2d> ordered;
    if (points.GetSize() == 3) {
        for (INT_PTR i = 0; i < 3; ++i) ordered.append(points[i]);
    } else {
        // A fan around the first point: each time the remaining point that no other lies
        // to the right of, seen from the first point.
        const KvGePoint2d first = points[0];
        ordered.append(first);
        points.RemoveAt(0);
        while (points.GetSize() > 1) {
            INT_PTR candidate = 0;
            for (INT_PTR i = 1; i < points.GetSize(); ++i)
                if (!QzDbGeometryUtils::isUp(first, points[candidate], points[i])) candidate = i;
            ordered.append(points[candidate]);
            points.RemoveAt(candidate);
        }
        ordered.append(points[0]);
    }
    ordered.append(ordered[0]);
    auto* ring = new (std::nothrow) QelGeRing(ordered);
    if (!ring) return Korv::eOutOfMemory;
    orientRing(*ring, false);
    if (profile->appendRing(ring) != Korv::eOk) delete ring;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::createConsoleProfile(const double& depth, const double& width,
                                                               const double& inset, const short& count,
                                                               QelGeProfile* profile) {
    if (!profile || strIsZero(depth) || strIsZero(width)) return Korv::eBadInput;
    const short consoles = count >= 1 && count <= 4 ? count : 1;
    profile->removeAllRings();
    // Along X lies the depth, along Y the width, as in the console engine, so the node shape
    // lines up with the shaft also when width and depth differ.
    const KvGePoint2d start(-depth / 2.0, width / 2.0);
    QzArray<KvGePoint2d> points;
    points.Add(start);
    auto side = [&](const KvGeVector2d& direction, double length, bool carries) {
        const KvGePoint2d from = points[points.GetSize() - 1];
        if (!carries) {
            points.Add(from + direction * length);
            return;
        }
        QzArray<KvGePoint2d> three;
        (void)edgePoints(from, direction, length, inset, three);
        points.Append(three);
    };
    side(KvGeVector2d(0, -1), width, true);
    side(KvGeVector2d(1, 0), depth, consoles >= 3);
    side(KvGeVector2d(0, 1), width, consoles >= 2);
    side(KvGeVector2d(-1, 0), depth, consoles >= 4);
    KvArray<KvGePoint2d> list;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) list.append(points[i]);
    auto* ring = new (std::nothrow) QelGeRing(list);
    if (!ring) return Korv::eOutOfMemory;
    const Korv::ErrorStatus es = profile->appendRing(ring);
    if (es != Korv::eOk) delete ring;
    return es;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::edgePoints(const KvGePoint2d& start, const KvGeVector2d& direction,
                                                     const double& length, const double& inset,
                                                     QzArray<KvGePoint2d>& points) {
    points.RemoveAll();
    points.Add(start + direction * inset);
    points.Add(start + direction * (length - inset));
    points.Add(start + direction * length);
    return Korv::eOk;
}

void QzDbStrStyleManagerImp::orientRing(QelGeRing& ring, bool clockwise) {
    if ((ring.area() < 0.0) != clockwise) ring.reverse();
}

Korv::ErrorStatus QzDbStrStyleManagerImp::splitLineSegments(QelGeRing& ring) {
    QelGeRing split;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* segment = ring.segmentAt(i);
        if (!segment->isLine()) {
            if (split.appendSegment(*segment) != Korv::eOk) return Korv::eOutOfMemory;
            continue;
        }
        const KvGeLineSeg2d* line = segment->line();
        if (!line) return Korv::eNotApplicable;
        const KvGePoint2d middle = segment->midPoint();
        if (split.appendSegment(QelGeSegment2d(segment->startPoint(), middle)) != Korv::eOk ||
            split.appendSegment(QelGeSegment2d(middle, segment->endPoint())) != Korv::eOk)
            return Korv::eOutOfMemory;
    }
    if (!split.isValid()) return Korv::eNotApplicable;
    ring = split;
    return Korv::eOk;
}

ZevaIfPriorities* QzDbStrStyleManagerImp::queryIfPriorities() {
    // Asked afresh on every call: a service kept from an earlier call dangles once the
    // priorities module unloads.
    return zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities");
}

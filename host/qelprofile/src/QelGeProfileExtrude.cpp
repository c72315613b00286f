#include <qelprofile/QelGeProfileExtrude.h>

#include <qelprofile/QelGeFaceting.h>
#include <qelprofile/QelGeProfile.h>
#include <qelprofile/QelGeRing.h>
#include <qelprofile/QelGeSegment2d.h>

#include <kvbase/ErrorStatus.h>
#include <kvbase/export.h>
#include <kvge/KvGeCircArc2d.h>
#include <volumod/Body.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qelprofile {


namespace {

Volumod::Body ringPrism(const QelGeRing& ring, const Volumod::Vector3d& direction, int chordsPerTurn) {
    std::vector<Volumod::Point3d> pts;
    std::vector<Volumod::PolygonVertexData> data;
    std::vector<int> arcOf; // index into data per point, -1 for a line
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s == nullptr || s->isEmpty()) continue;
        KvGePoint2d a = s->startPoint();
        pts.emplace_back(a.x, a.y, 0.0);
        const KvGeCircArc2d* arc = s->arc();
        if (arc != nullptr && std::fabs(s->bulge()) > 0) {
            KvGePoint2d c = arc->center();
            Volumod::PolygonVertexData d(
                Volumod::PolygonVertexData::kArc3d,
                Volumod::Circle3d(Volumod::Point3d(c.x, c.y, 0.0), Volumod::Vector3d(0, 0, 1), arc->radius()),
                chordsPerTurn);
            d.bulge = s->bulge();
            arcOf.push_back(static_cast<int>(data.size()));
            data.push_back(d);
        } else {
            arcOf.push_back(-1);
        }
    }
    if (pts.size() < 2) return Volumod::Body();
    std::vector<Volumod::PolygonVertexData*> ptrs(pts.size(), nullptr);
    for (size_t i = 0; i < pts.size(); ++i)
        if (arcOf[i] >= 0) ptrs[i] = &data[static_cast<size_t>(arcOf[i])];
    return Volumod::Body::extrusion(pts.data(), ptrs.data(), static_cast<int>(pts.size()), direction);
}

} // namespace

[[nodiscard]] Korv::ErrorStatus extrudeProfile(const QelGeProfile& profile, double height, int chordsPerTurn,
                                               Volumod::Body& body) {
    body.init(true);
    if (profile.isEmpty() || !(height > 0.0) || !std::isfinite(height) || chordsPerTurn < 1) return Korv::eBadInput;
    std::vector<const QelGeRing*> rings;
    for (int i = 0; i < profile.numRings(); ++i)
        if (const QelGeRing* r = profile.ringAt(i)) rings.push_back(r);
    std::stable_sort(rings.begin(), rings.end(), [](const QelGeRing* a, const QelGeRing* b) {
        return std::fabs(a->area()) > std::fabs(b->area());
    });
    try {
        for (const QelGeRing* r : rings) {
            Volumod::Body prism = ringPrism(*r, Volumod::Vector3d(0, 0, height), chordsPerTurn);
            if (prism.isNull()) continue;
            if (r->area() >= 0) {
                if (body.isNull()) body = prism;
                else body += prism;
            } else if (!body.isNull()) {
                body -= prism;
            }
        }
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    return body.isNull() ? Korv::eBadInput : Korv::eOk;
}

Korv::ErrorStatus extrudeProfile(const QelGeProfile& profile, double height, Volumod::Body& body, double deviation,
                                 int maxSegments) {
    if (maxSegments < 1) {
        body.init(true);
        return Korv::eBadInput;
    }
    return extrudeProfile(profile, height, chordsPerTurn(deviation, maxSegments), body);
}

Korv::ErrorStatus profileBody(const QelGeProfile& profile, const KvGeVector3d& vector, double deviation,
                              int maxSegments, bool /*flag*/, Volumod::Body& body) {
    const double z = vector.z;
    if (vector.x != 0.0 || vector.y != 0.0 || !std::isfinite(z) || z == 0.0) {
        body.init(true);
        return Korv::eBadInput;
    }
    const Korv::ErrorStatus es = extrudeProfile(profile, std::fabs(z), body, deviation, maxSegments);
    if (es == Korv::eOk && z < 0.0) body.translate(Volumod::Vector3d(0.0, 0.0, z));
    return es;
}

Korv::ErrorStatus extrudeRing(const QelGeRing& ring, const KvGeVector3d& direction, int chordsPerTurn, bool bothSides,
                              Volumod::Body& body) {
    body.init(true);
    const double len = direction.length();
    if (!(len > 0.0) || !std::isfinite(len) || chordsPerTurn < 1 || std::fabs(ring.area()) <= 0.0)
        return Korv::eBadInput;
    QelGeRing outline(ring);
    outline.setOrientation(true);
    Volumod::Vector3d dir(direction.x, direction.y, direction.z);
    try {
        body = ringPrism(outline, bothSides ? dir * 2.0 : dir, chordsPerTurn);
        if (bothSides && !body.isNull()) body.transform(Volumod::Transf3d::translation(dir * -1.0));
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus extrudeRing(const QelGeRing& ring, const KvGeVector3d& direction, double deviation, int maxSegments,
                              bool bothSides, Volumod::Body& body) {
    if (maxSegments < 1) {
        body.init(true);
        return Korv::eBadInput;
    }
    return extrudeRing(ring, direction, chordsPerTurn(deviation, maxSegments), bothSides, body);
}

} // namespace qelprofile

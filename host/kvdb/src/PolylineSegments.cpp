// Segments of the lightweight polyline: their kinds, line and arc geometry,
// the polyline's length and enclosed area.
#include <cmath>

#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"

namespace {
// Bulges this small give arcs no modeler or filer tells from a line.
constexpr double kMinBulge = 1e-12;
} // namespace

unsigned int KvDbPolyline::numSegs() const {
    const auto n = static_cast<unsigned int>(mVerts.size());
    if (n < 2) return 0;
    return mClosed ? n : n - 1;
}

KvDbPolyline::SegType KvDbPolyline::segType(unsigned int index) const {
    assertReadEnabled();
    if (mVerts.empty()) return kEmpty;
    if (mVerts.size() == 1) return kPoint;
    if (index >= numSegs()) return kEmpty;
    const Vertex& a = mVerts[index];
    const Vertex& b = mVerts[(index + 1) % mVerts.size()];
    if (a.pt.x == b.pt.x && a.pt.y == b.pt.y) return kCoincident;
    return std::fabs(a.bulge) > kMinBulge ? kArc : kLine;
}

Korv::ErrorStatus KvDbPolyline::getLineSegAt(unsigned int index, KvGeLineSeg2d& line) const {
    assertReadEnabled();
    if (index >= numSegs()) return Korv::eOutOfRange;
    if (segType(index) != kLine) return Korv::eNotApplicable;
    line.set(mVerts[index].pt, mVerts[(index + 1) % mVerts.size()].pt);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getArcSegAt(unsigned int index, KvGeCircArc2d& arc) const {
    assertReadEnabled();
    if (index >= numSegs()) return Korv::eOutOfRange;
    if (segType(index) != kArc) return Korv::eNotApplicable;
    KvGeCircArc2d a;
    if (!a.set(mVerts[index].pt, mVerts[(index + 1) % mVerts.size()].pt, mVerts[index].bulge))
        return Korv::eNotApplicable;
    arc = a;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getLength(double& length) const {
    assertReadEnabled();
    length = 0.0;
    for (unsigned int i = 0; i < numSegs(); ++i) {
        KvGeLineSeg2d line;
        KvGeCircArc2d arc;
        if (getLineSegAt(i, line) == Korv::eOk) length += line.length();
        else if (getArcSegAt(i, arc) == Korv::eOk) length += arc.length(arc.startAng(), arc.endAng());
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getArea(double& area) const {
    assertReadEnabled();
    // Shoelace over the closed vertex loop, plus for every bulged segment the
    // circular segment between its chord and its arc (signed by the bulge, so a
    // bulge outward adds and one inward takes away for either ring direction).
    const size_t n = mVerts.size();
    double twice = 0.0, arcs = 0.0;
    for (size_t i = 0; n >= 2 && i < n; ++i) {
        const Vertex& a = mVerts[i];
        const Vertex& b = mVerts[(i + 1) % n];
        twice += a.pt.x * b.pt.y - b.pt.x * a.pt.y;
        // The closing segment of an open polyline counts as a straight chord.
        if (i + 1 == n && !mClosed) continue;
        if (std::fabs(a.bulge) <= kMinBulge) continue;
        const double chord = std::hypot(b.pt.x - a.pt.x, b.pt.y - a.pt.y);
        if (chord <= 0.0) continue;
        const double theta = 4.0 * std::atan(std::fabs(a.bulge));
        const double r = chord / (2.0 * std::sin(theta / 2.0));
        const double segment = 0.5 * r * r * (theta - std::sin(theta));
        arcs += a.bulge > 0 ? segment : -segment;
    }
    area = std::fabs(0.5 * twice + arcs);
    return Korv::eOk;
}

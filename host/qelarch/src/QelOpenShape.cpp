// The opening-shape factory: outlines of the shape codes, their bodies and the frame solid.
#include "qelarch/QelOpenShape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelArchGeometry.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "QelArchInternal.h"

namespace {
constexpr int kOvalChords = 64;

using qelarch::finitePositive;

// Segment codes of the outlines: the sides of an opening's reveal.
constexpr unsigned char kJambCode = 5, kSillCode = 6, kHeadCode = 7;

// The ring with the segment codes in segment order (the last code for further segments).
Korv::ErrorStatus addRing(QelGeProfile& profile, const KvArray<KvGePoint2d>& points, const KvArray<double>& bulges,
                          std::initializer_list<unsigned char> codes) {
    auto* ring = new QelGeRing(points, bulges);
    const unsigned char* code = codes.begin();
    for (int i = 0; i < ring->numSegments(); ++i) {
        if (QelGeSegment2d* seg = ring->segmentAt(i)) seg->setCode(*code);
        if (code + 1 != codes.end()) ++code;
    }
    return profile.appendRing(ring);
}
} // namespace

bool QelOpenShape::hasArchedTop(int type) { return type == kArchedTop; }

bool QelOpenShape::hasRise(int type) {
    return hasArchedTop(type) || type == kPointedArch || type == kTrapezoid || type == kPeakPentagon;
}

bool QelOpenShape::isEllipse(int type) { return type == kOval || type == kRound; }

bool QelOpenShape::hasRoundOutline(int type) { return type == kHalfRound || type == kQuarterRound || type == kCircle; }

QelOpenShape::QelOpenShape(int type, double width, double height, double rise, double frameWidth, double frameDepth,
                           double a, double b)
    : mType(type), mWidth(width), mHeight(height), mRise(rise), mFrameWidth(frameWidth), mFrameDepth(frameDepth), mA(a),
      mB(b) {}

QelOpenShape::~QelOpenShape() = default;

Korv::ErrorStatus QelOpenShape::profile(QelGeProfile& out) const {
    out.removeAllRings();
    if (!finitePositive(mWidth) || !finitePositive(mHeight)) return Korv::eBadInput;
    const double W = mWidth, H = mHeight;
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    if (isEllipse(mType)) {
        for (int i = 0; i < kOvalChords; ++i) {
            const double a = 2.0 * M_PI * i / kOvalChords - M_PI / 2.0;
            pts.append(KvGePoint2d(W / 2.0 + W / 2.0 * std::cos(a), H / 2.0 + H / 2.0 * std::sin(a)));
            bulges.append(0.0);
        }
        return addRing(out, pts, bulges, {kJambCode});
    }
    if (mType == kCustom) {
        if (mCustom.isEmpty()) return Korv::eBadInput;
        KvGePoint2d lo, hi;
        mCustom.getExtents(lo, hi);
        if (!(hi.x - lo.x > 0.0) || !(hi.y - lo.y > 0.0)) return Korv::eBadInput;
        out = mCustom;
        out.translateBy(KvGeVector2d(-lo.x, -lo.y));
        out.scaleBy(W / (hi.x - lo.x), H / (hi.y - lo.y));
        return Korv::eOk;
    }
    if (Korv::ErrorStatus es = fixedOutline(W, H, out); es != Korv::eNotApplicable) return es;
    const bool arched = hasArchedTop(mType) && mRise > 0.0;
    const bool peaked = mType == kPeakPentagon && mRise > 0.0;
    const bool sloped = mType == kTrapezoid && mRise > 0.0;
    const bool pointed = mType == kPointedArch && mRise > 0.0;
    if (!std::isfinite(mRise) || mRise < 0.0 || ((arched || peaked || sloped || pointed) && mRise > H))
        return Korv::eBadInput;
    // Each arc of a pointed arch springs upright from its jamb (its centre on the springing
    // line), so it cannot rise less than half the width: below that its arcs would climb above
    // the apex.
    if (pointed && mRise < W / 2.0) return Korv::eBadInput;
    const double top = arched || peaked || sloped || pointed ? H - mRise : H;
    if (pointed || peaked) {
        // Two edges from the sides' tops up to the apex (W/2, H) in the middle: straight for
        // the peak; for the pointed arch two arcs of the radius r = ((W/2)^2 + rise^2) / W,
        // centred on the springing line at W - r and r, each sweeping the angle whose tangent is
        // rise / (r - W/2) (a quarter turn for the rise W/2, the round arch). A rise of the
        // whole height leaves no sides: the edges stand on the sill.
        double bulge = 0.0;
        if (pointed) {
            const double r = (W * W / 4.0 + mRise * mRise) / W;
            bulge = std::tan(std::atan2(mRise, r - W / 2.0) / 4.0);
        }
        pts.append(KvGePoint2d(0, 0));
        pts.append(KvGePoint2d(W, 0));
        if (top > 0.0) pts.append(KvGePoint2d(W, top));
        pts.append(KvGePoint2d(W / 2.0, H));
        if (top > 0.0) pts.append(KvGePoint2d(0, top));
        for (int i = 0; i < pts.length(); ++i) bulges.append(0.0);
        if (top > 0.0) {
            bulges[2] = bulges[3] = bulge;
            return addRing(out, pts, bulges, {kSillCode, kJambCode, kHeadCode, kHeadCode, kJambCode});
        }
        bulges[1] = bulges[2] = bulge;
        return addRing(out, pts, bulges, {kSillCode, kHeadCode});
    }
    if (sloped) {
        // The head falls in one straight edge from the high side at the left to the low one;
        // a rise of the whole height leaves no low side, the right triangle on the sill.
        pts.append(KvGePoint2d(0, 0));
        pts.append(KvGePoint2d(W, 0));
        if (top > 0.0) pts.append(KvGePoint2d(W, top));
        pts.append(KvGePoint2d(0, H));
        for (int i = 0; i < pts.length(); ++i) bulges.append(0.0);
        if (top > 0.0) return addRing(out, pts, bulges, {kSillCode, kJambCode, kHeadCode, kJambCode});
        return addRing(out, pts, bulges, {kSillCode, kHeadCode, kJambCode});
    }
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(W, 0));
    pts.append(KvGePoint2d(W, top));
    pts.append(KvGePoint2d(0, top));
    bulges.append(0.0);
    bulges.append(0.0);
    // The arc from (W, top) over (W/2, H) to (0, top): its bulge is twice the rise over the chord.
    bulges.append(arched ? 2.0 * mRise / W : 0.0);
    bulges.append(0.0);
    if (top <= 0.0) { // the arc stands on the sill: no vertical sides
        pts.removeAt(3);
        bulges.removeAt(3);
        pts.removeAt(2);
        bulges.removeAt(2);
        bulges[1] = 2.0 * mRise / W;
        pts[1] = KvGePoint2d(W, 0);
        return addRing(out, pts, bulges, {kSillCode, kHeadCode});
    }
    return addRing(out, pts, bulges, {kSillCode, kJambCode, kHeadCode, kJambCode});
}

Korv::ErrorStatus QelOpenShape::fixedOutline(double W, double H, QelGeProfile& out) const {
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    auto straight = [&](std::initializer_list<KvGePoint2d> corners) {
        for (const KvGePoint2d& p : corners) {
            pts.append(p);
            bulges.append(0.0);
        }
    };
    switch (mType) {
    case kCircle: { // two half circles: the lower one the sill, the upper one the head
        const double r = std::min(W, H) / 2.0;
        straight({KvGePoint2d(W / 2.0 - r, H / 2.0), KvGePoint2d(W / 2.0 + r, H / 2.0)});
        bulges[0] = bulges[1] = 1.0;
        return addRing(out, pts, bulges, {kSillCode, kHeadCode});
    }
    case kHalfRound: { // the half disc on the sill: bulge 1 is the half circle
        const double r = std::min(W / 2.0, H);
        straight({KvGePoint2d(W / 2.0 - r, 0.0), KvGePoint2d(W / 2.0 + r, 0.0)});
        bulges[1] = 1.0;
        return addRing(out, pts, bulges, {kSillCode, kHeadCode});
    }
    case kQuarterRound: { // the quarter disc round the bottom left corner: bulge tan(90° / 4)
        const double r = std::min(W, H);
        straight({KvGePoint2d(0.0, 0.0), KvGePoint2d(r, 0.0), KvGePoint2d(0.0, r)});
        bulges[1] = std::tan(M_PI / 8.0);
        return addRing(out, pts, bulges, {kSillCode, kHeadCode, kJambCode});
    }
    case kIsoscelesTriangle:
        straight({KvGePoint2d(0.0, 0.0), KvGePoint2d(W, 0.0), KvGePoint2d(W / 2.0, H)});
        return addRing(out, pts, bulges, {kSillCode, kHeadCode});
    case kRightTriangle:
        straight({KvGePoint2d(0.0, 0.0), KvGePoint2d(W, 0.0), KvGePoint2d(0.0, H)});
        return addRing(out, pts, bulges, {kSillCode, kHeadCode, kJambCode});
    case kOctagon: { // the regular octagon scaled to the box: each corner cut by 1 / (2 + sqrt 2) of the side
        const double cx = W / (2.0 + std::sqrt(2.0)), cz = H / (2.0 + std::sqrt(2.0));
        straight({KvGePoint2d(cx, 0.0), KvGePoint2d(W - cx, 0.0), KvGePoint2d(W, cz), KvGePoint2d(W, H - cz),
                  KvGePoint2d(W - cx, H), KvGePoint2d(cx, H), KvGePoint2d(0.0, H - cz), KvGePoint2d(0.0, cz)});
        // The slopes under the middle belong to the sill, those above it to the head.
        return addRing(out, pts, bulges,
                       {kSillCode, kSillCode, kJambCode, kHeadCode, kHeadCode, kHeadCode, kJambCode, kSillCode});
    }
    case kHexagon: // the regular hexagon with a flat sill and head, scaled to the box
        straight({KvGePoint2d(W / 4.0, 0.0), KvGePoint2d(3.0 * W / 4.0, 0.0), KvGePoint2d(W, H / 2.0),
                  KvGePoint2d(3.0 * W / 4.0, H), KvGePoint2d(W / 4.0, H), KvGePoint2d(0.0, H / 2.0)});
        return addRing(out, pts, bulges, {kSillCode, kSillCode, kHeadCode, kHeadCode, kHeadCode, kSillCode});
    default: return Korv::eNotApplicable;
    }
}

Korv::ErrorStatus QelOpenShape::body(double depth, Volumod::Body& body) const {
    body.init(true);
    if (!finitePositive(depth)) return Korv::eBadInput;
    QelGeProfile outline;
    if (Korv::ErrorStatus es = profile(outline); es != Korv::eOk) return es;
    return qelarch::extrudeElevationProfile(outline, depth, body);
}

Korv::ErrorStatus QelOpenShape::frameBody(Volumod::Body& body) const {
    body.init(true);
    if (!(mFrameWidth > 0.0) || !(mFrameDepth > 0.0)) return Korv::eOk;
    QelGeProfile outline;
    if (Korv::ErrorStatus es = profile(outline); es != Korv::eOk) return es;
    for (int i = 0; i < outline.numRings(); ++i) outline.ringAt(i)->setOrientation(true);
    std::unique_ptr<QelGeProfile> inner(outline.offset(mFrameWidth));
    if (inner != nullptr && !inner->isEmpty()) {
        std::unique_ptr<QelGeProfile> ring(outline.subtract(*inner));
        if (ring == nullptr || ring->isEmpty()) return Korv::eOk;
        outline = *ring;
    }
    return qelarch::extrudeElevationProfile(outline, mFrameDepth, body);
}

namespace qelarch {
Korv::ErrorStatus extrudeElevationProfile(const QelGeProfile& profile, double depth, Volumod::Body& body) {
    body.init(true);
    if (Korv::ErrorStatus es = extrudeProfile(profile, depth, body); es != Korv::eOk) return es;
    // Profile X -> x, profile Y -> z, extrusion z -> -y; then centred across the wall.
    KvGeMatrix3d upright;
    upright.setCoordSystem(KvGePoint3d(0, depth / 2.0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, 1),
                           KvGeVector3d(0, -1, 0));
    body.transform(Volumod::Transf3d(upright));
    return Korv::eOk;
}
} // namespace qelarch

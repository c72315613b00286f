/// \file The priority plan stream: plan linework clipped by a profile, the profile's outline
/// drawn once where linework ran along its boundary, hatches cut to the profile.
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvrx/KvRxDictionary.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

ZP_DEFINE_STREAM(ZevaDbStreamPriorityPlan, L"ZevaDbStreamForward")

namespace {
constexpr double kPlanParamTol = 1e-6;

bool planStreamIsExactly(const QelStreamKorv* stream, const wchar_t* name) {
    KvRxDictionary* classes = kvrxClassDictionary();
    auto* cls = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(name)) : nullptr;
    return cls != nullptr && stream->isA() == cls;
}

// A point with its parameter along the piece of linework being clipped.
struct PlanParamPoint {
    double param;
    KvGePoint2d point;
};

// Inserts in ascending order; a parameter within the tolerance of one already there is dropped.
void planInsertSorted(std::vector<PlanParamPoint>& sorted, const PlanParamPoint& p) {
    auto at = sorted.begin();
    for (; at != sorted.end(); ++at) {
        if (std::fabs(at->param - p.param) <= kPlanParamTol) return;
        if (at->param > p.param + kPlanParamTol) break;
    }
    sorted.insert(at, p);
}

// The scratch lists of the line and arc outputs, shared by every plan stream (not re-entrant).
std::vector<KvGePoint2d>& planLineScratch() {
    static std::vector<KvGePoint2d> points;
    return points;
}
std::vector<KvGePoint2d>& planArcScratch() {
    static std::vector<KvGePoint2d> points;
    return points;
}

// The crossings of `curve` with every ring of `clip`, rings and segments from last to first.
void planCrossings(const QelGeSegment2d& curve, const QelGeProfile& clip, std::vector<KvGePoint2d>& out) {
    for (int r = clip.numRings() - 1; r >= 0; --r) {
        const QelGeRing* ring = clip.ringAt(r);
        if (ring == nullptr) continue;
        for (int i = ring->numSegments() - 1; i >= 0; --i) {
            const QelGeSegment2d* edge = ring->segmentAt(i);
            if (edge == nullptr) continue;
            KvGePoint2d a, b;
            const int n = curve.intersectWith(*edge, a, b);
            if (n >= 1) out.push_back(a);
            if (n >= 2) out.push_back(b);
        }
    }
}

// Whether the straight piece a-b lies on an edge of the profile.
bool planPieceOnBoundary(const QelGeProfile& clip, const KvGePoint2d& a, const KvGePoint2d& b) {
    KvGeTol fine;
    fine.setEqualPoint(1e-6);
    fine.setEqualVector(1e-6);
    for (int r = clip.numRings() - 1; r >= 0; --r) {
        const QelGeRing* ring = clip.ringAt(r);
        if (ring == nullptr) continue;
        for (int i = ring->numSegments() - 1; i >= 0; --i) {
            const QelGeSegment2d* edge = ring->segmentAt(i);
            if (edge == nullptr) continue;
            const KvGePoint2d s = edge->startPoint(), e = edge->endPoint();
            if ((s.isEqualTo(a) && e.isEqualTo(b)) || (s.isEqualTo(b) && e.isEqualTo(a))) return true;
            if (edge->isLine() && edge->isOn(a, fine) && edge->isOn(b, fine)) return true;
        }
    }
    return false;
}

// The angle of `p` about `centre`, from `from` in the arc's direction, in [0, 2 pi).
double planArcOffset(const KvGePoint2d& centre, const KvGePoint2d& p, double from, bool counterClockwise) {
    const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
    double d = counterClockwise ? angle - from : from - angle;
    while (d < 0.0) d += 2.0 * M_PI;
    while (d >= 2.0 * M_PI) d -= 2.0 * M_PI;
    return d;
}
} // namespace

ZevaDbStreamPriorityPlan::ZevaDbStreamPriorityPlan() : mClip(new QelGeProfile) {}

ZevaDbStreamPriorityPlan::ZevaDbStreamPriorityPlan(QelStreamKorv* stream, const QelGeProfile& clip)
    : ZevaDbStreamForward(stream), mClip(new QelGeProfile(clip)) {}

ZevaDbStreamPriorityPlan::~ZevaDbStreamPriorityPlan() = default;

const QelGeProfile& ZevaDbStreamPriorityPlan::clipProfile() const { return *mClip; }

void ZevaDbStreamPriorityPlan::streamWcs(const KvGePoint3d& from, const KvGePoint3d& to) {
    QelStreamKorv* target = wrapped();
    if (target == nullptr) return;
    if (mDrawingInternally || mClip->numRings() == 0 || mDirectTarget) {
        if (mDirectTarget) {
            const KvGeMatrix3d& m = target->currentTransform();
            target->streamWcs(KvGePoint3d(from).transformBy(m), KvGePoint3d(to).transformBy(m));
        } else {
            target->streamWcs(from, to);
        }
        return;
    }
    const KvGePoint2d a(from.x, from.y), b(to.x, to.y);
    const KvGeVector2d along = b - a;
    const double length2 = along.dotProduct(along);
    if (length2 <= 0.0) return;
    std::vector<KvGePoint2d>& points = planLineScratch();
    points.clear();
    planCrossings(QelGeSegment2d(a, b), *mClip, points);
    points.push_back(a);
    points.push_back(b);
    std::vector<PlanParamPoint> sorted;
    for (auto p = points.rbegin(); p != points.rend(); ++p)
        planInsertSorted(sorted, {(*p - a).dotProduct(along) / length2, *p});
    bool saved = false;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const KvGePoint2d& p = sorted[i].point;
        const KvGePoint2d& q = sorted[i + 1].point;
        const KvGePoint2d mid(0.5 * (p.x + q.x), 0.5 * (p.y + q.y));
        if (mClip->pointLocation(mid) == QelGeProfile::kInside) continue;
        if (!planPieceOnBoundary(*mClip, p, q)) {
            target->streamWcs(KvGePoint3d(p.x, p.y, 0.0), KvGePoint3d(q.x, q.y, 0.0));
        } else if (!saved) {
            (void)saveProps(this);
            saved = true;
        }
    }
}

void ZevaDbStreamPriorityPlan::streamWcsArc(const KvGePoint3d& centre, double radius,
                                            const KvGeVector3d& normal, const KvGePoint3d& start,
                                            const KvGePoint3d& end) {
    QelStreamKorv* target = wrapped();
    if (target == nullptr) return;
    if (mDrawingInternally || mClip->numRings() == 0) {
        target->streamWcsArc(centre, radius, normal, start, end);
        return;
    }
    const bool ccw = normal.z >= 0.0;
    const KvGePoint2d c(centre.x, centre.y), s(start.x, start.y), e(end.x, end.y);
    const double from = std::atan2(s.y - c.y, s.x - c.x);
    double sweep = planArcOffset(c, e, from, ccw);
    if (sweep <= kPlanParamTol) sweep = 2.0 * M_PI; // start and end together: the full circle
    const double bulge = std::tan(sweep / 4.0) * (ccw ? 1.0 : -1.0);
    std::vector<KvGePoint2d>& points = planArcScratch();
    points.clear();
    planCrossings(QelGeSegment2d(s, e, bulge), *mClip, points);
    points.push_back(s);
    points.push_back(e);
    std::vector<PlanParamPoint> sorted;
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
        double t = planArcOffset(c, *p, from, ccw) / sweep;
        if (p->isEqualTo(e)) t = 1.0; // the end of a full circle is not its start
        planInsertSorted(sorted, {t, *p});
    }
    const auto onArc = [&](double t) {
        const double angle = from + (ccw ? 1.0 : -1.0) * t * sweep;
        return KvGePoint2d(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
    };
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const KvGePoint2d mid = onArc(0.5 * (sorted[i].param + sorted[i + 1].param));
        if (mClip->pointLocation(mid) == QelGeProfile::kInside) continue;
        const KvGePoint2d& p = sorted[i].point;
        const KvGePoint2d& q = sorted[i + 1].point;
        target->streamWcsArc(KvGePoint3d(c.x, c.y, 0.0), radius, normal, KvGePoint3d(p.x, p.y, 0.0),
                             KvGePoint3d(q.x, q.y, 0.0));
    }
}

void ZevaDbStreamPriorityPlan::streamHatch(const QelGeProfile& profile, const wchar_t* pattern, double scale,
                                           double angle, double elevation) {
    // The clip profile is in world coordinates, the hatch in those of the current matrix.
    QelGeProfile clip(*mClip);
    clip.transformBy(currentTransform().inverse());
    std::unique_ptr<QelGeProfile> cut(profile.intersect(clip));
    if (cut == nullptr || cut->numRings() == 0) {
        KvGeTol fine;
        fine.setEqualPoint(1e-16);
        fine.setEqualVector(1e-16);
        cut.reset(profile.intersect(clip, fine));
    }
    mDrawingInternally = true;
    QelStreamKorv::streamHatch(cut != nullptr && cut->numRings() > 0 ? *cut : clip, pattern, scale, angle,
                               elevation);
    mDrawingInternally = false;
}

void ZevaDbStreamPriorityPlan::streamProfile(const QelGeProfile& profile, double elevation) {
    mDrawingInternally = true;
    ZevaDbStreamForward::streamProfile(profile, elevation);
    mDrawingInternally = false;
}

void ZevaDbStreamPriorityPlan::streamProfileShell(const QelGeProfile& profile, KvGiVisibility edges,
                                                  double elevation) {
    mDrawingInternally = true;
    ZevaDbStreamForward::streamProfileShell(profile, edges, elevation);
    mDrawingInternally = false;
}

void ZevaDbStreamPriorityPlan::popObject() {
    QelStreamKorv* target = wrapped();
    if (mSaved.isSet && target != nullptr) {
        (void)pushProps(target);
        target->pushTransform(target->currentTransform().inverse());
        mDrawingInternally = true;
        target->streamProfile(*mClip, 0.0);
        mDrawingInternally = false;
        target->popTransform();
        (void)popProps(target);
        mSaved.isSet = false;
    }
    ZevaDbStreamForward::popObject();
}

Korv::ErrorStatus ZevaDbStreamPriorityPlan::saveProps(const QelStreamKorv* from) {
    if (from == nullptr) return Korv::eNothingThere;
    mSaved.colorIndex = from->currentColor();
    mSaved.layerId = from->currentLayer();
    mSaved.linetypeId = from->currentLinetype();
    mSaved.lineweight = from->currentLineweight();
    mSaved.linetypeScale = from->currentLinetypeScale();
    mSaved.isSet = true;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbStreamPriorityPlan::pushProps(QelStreamKorv* onto) const {
    if (onto == nullptr) return Korv::eNothingThere;
    onto->pushColor(mSaved.colorIndex);
    onto->pushLayer(mSaved.layerId);
    onto->pushLinetype(mSaved.linetypeId);
    onto->pushLineweight(mSaved.lineweight);
    onto->pushLinetypeScale(mSaved.linetypeScale);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbStreamPriorityPlan::popProps(QelStreamKorv* onto) const {
    if (onto == nullptr) return Korv::eNothingThere;
    onto->popColor();
    onto->popLayer();
    onto->popLinetype();
    onto->popLineweight();
    onto->popLinetypeScale();
    return Korv::eOk;
}

QelStreamKorv* createPriorityPlanStream(QelStreamKorv* stream, const QelGeProfile& clip) {
    if (stream == nullptr) return nullptr;
    const bool copyLinetype = !planStreamIsExactly(stream, L"QelStreamExtent");
    if (stream->isSpecialPurpose() || planStreamIsExactly(stream, L"QelStreamIntersect") ||
        planStreamIsExactly(stream, L"QelStreamOSnapCache"))
        return stream;
    auto* plan = new ZevaDbStreamPriorityPlan(stream, clip);
    // The plan stream draws in the context of the stream it wraps: taken over with forwarding off
    // so that nothing is pushed back onto that stream.
    plan->setForwarding(false);
    plan->setStreamMode(stream->streamMode());
    plan->pushDisplaySet(stream->currentDisplaySet());
    plan->setCurrentDisplayRep(stream->currentDisplayRep());
    plan->pushDrawingMode(stream->currentDrawingMode());
    plan->pushObject(stream->currentObject());
    if (copyLinetype) {
        plan->pushLinetype(stream->currentLinetype());
        plan->linetypePushed = true;
    }
    plan->setForwarding(true);
    plan->mDirectTarget =
        planStreamIsExactly(stream, L"ZevaDbGDIStream") || planStreamIsExactly(stream, L"QelStreamExtent");
    return plan;
}

QelStreamKorv* endPriorityPlanStream(QelStreamKorv* stream) {
    if (stream == nullptr || stream->isA() != ZevaDbStreamPriorityPlan::desc()) return stream;
    auto* plan = static_cast<ZevaDbStreamPriorityPlan*>(stream);
    plan->setForwarding(false);
    plan->popDrawingMode();
    plan->popDisplaySet();
    plan->popObject(); // draws a saved outline into the wrapped stream
    if (plan->linetypePushed) plan->popLinetype();
    QelStreamKorv* wrapped = plan->wrapped();
    delete plan;
    return wrapped;
}

/// \file The symbol line's drawing and explode: the path cut into chords of one repetition,
/// the fit of whole repetitions, and each repetition placed, mitred at corners and clipped at
/// the end of the path.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "kvdb/KvDbCurveOps.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelbase/QelStreamKorv.h"

namespace {

// The shortest repetition drawn, and the most repetitions of one path.
constexpr double kMinChord = 1e-6;
constexpr double kMaxRepetitions = 1e6;
// Steeper mitres than this are clamped (a path that turns back on itself).
constexpr double kMaxShear = 85 * zu::kPi / 180;

KvGeVector3d flat(const KvGePoint3d& from, const KvGePoint3d& to) { return {to.x - from.x, to.y - from.y, 0}; }

double clampedTan(double a) {
    while (a > zu::kPi / 2) a -= zu::kPi;
    while (a < -zu::kPi / 2) a += zu::kPi;
    return std::tan(std::max(-kMaxShear, std::min(kMaxShear, a)));
}

// What one draw or explode works with.
struct Run {
    const ZevaDbSymLine* line;
    const JnDbSymLineStyleData* style;
    double length, grow;
    bool turn, adjust;
    QelStreamKorv* draw;
    KvArray<void*>* out;
};

void takeProperties(const ZevaDbSymLine* from, KvDbEntity* to) {
    zeva::putOnLayer(to, from->layerId(), false);
    (void)to->setColor(from->color(), false);
    (void)to->setLinetype(from->linetypeId(), false);
    (void)to->setLinetypeScale(from->linetypeScale(), false);
    (void)to->setLineWeight(from->lineWeight(), false);
}

// Hands one placed entity on: raised to the line's elevation, with its properties.
void output(const Run& run, std::unique_ptr<KvDbEntity> entity) {
    const double e = run.line->elevation();
    takeProperties(run.line, entity.get());
    if (auto* point = KvDbPoint::cast(entity.get())) {
        KvGePoint3d p = point->position();
        (void)point->setPosition(KvGePoint3d(p.x, p.y, p.z + e));
        (void)point->setThickness(run.line->thickness());
    } else if (auto* poly = KvDbPolyline::cast(entity.get())) {
        poly->setElevation(e);
        (void)poly->setThickness(run.line->thickness());
    } else if (auto* spline = KvDbSpline::cast(entity.get())) {
        (void)spline->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 0, e)));
    }
    if (run.out != nullptr) {
        run.out->append(entity.release());
    } else if (run.draw != nullptr) {
        run.draw->stream(entity.get());
    }
}

// Shears x by tan(start) × y left of the origin and by tan(end) × y right of it.
void mitre(KvDbEntity* entity, double start, double end) {
    const double ts = clampedTan(start), te = clampedTan(end);
    auto shear = [&](double x, double y) { return x + (x < 0 ? ts : te) * y; };
    if (auto* poly = KvDbPolyline::cast(entity)) {
        for (unsigned i = 0; i < poly->numVerts(); ++i) {
            KvGePoint2d p;
            // i is a vertex of the polyline.
            (void)poly->getPointAt(i, p);
            (void)poly->setPointAt(i, KvGePoint2d(shear(p.x, p.y), p.y));
        }
    } else if (auto* point = KvDbPoint::cast(entity)) {
        const KvGePoint3d p = point->position();
        (void)point->setPosition(KvGePoint3d(shear(p.x, p.y), p.y, p.z));
    } else if (auto* spline = KvDbSpline::cast(entity)) {
        KvArray<KvGePoint3d> fit;
        int degree = 0;
        double tol = 0;
        bool tangents = false;
        KvGeVector3d st, et;
        if (spline->getFitData(fit, degree, tol, tangents, st, et) != Korv::eOk) return;
        for (KvGePoint3d& p : fit) p = KvGePoint3d(shear(p.x, p.y), p.y, p.z);
        (void)spline->setFitData(fit, degree, tol);
    }
}

// Draws one placed pattern entity, clipped at `clip` (the last piece) unless it is -1.
void drawPattern(const Run& run, std::unique_ptr<KvDbEntity> entity, double clip, const KvGeMatrix3d& m) {
    const double lg = run.length * run.grow;
    if (clip == -1) {
        (void)entity->transformBy(m);
        output(run, std::move(entity));
        return;
    }
    const double cut = clip - lg / 2;
    if (auto* point = KvDbPoint::cast(entity.get())) {
        if (cut > point->position().x) {
            (void)entity->transformBy(m);
            output(run, std::move(entity));
        }
        return;
    }
    auto* curve = KvDbCurve::cast(entity.get());
    if (curve == nullptr) return;
    if (auto* poly = KvDbPolyline::cast(curve); poly != nullptr && poly->numVerts() == 0) return;
    // A partial last repetition is dropped when whole repetitions are fitted.
    if (run.adjust && clip != lg) return;
    KvDbLine clipLine(KvGePoint3d(cut, 0, 0), KvGePoint3d(cut, lg, 0));
    KvArray<KvGePoint3d> hits;
    (void)kvdbIntersectCurve(curve, &clipLine, true, hits);
    auto keepLeft = [&](KvDbCurve* piece) {
        KvGePoint3d mid;
        return kvdbMidPoint(piece, mid) == Korv::eOk && mid.x < cut;
    };
    if (hits.isEmpty()) {
        if (keepLeft(curve)) {
            (void)entity->transformBy(m);
            output(run, std::move(entity));
        }
        return;
    }
    KvArray<void*> pieces;
    if (kvdbSplitCurve(curve, hits, pieces) != Korv::eOk) {
        // Every cut lies at an end: the entity lies wholly on one side.
        if (keepLeft(curve)) {
            (void)entity->transformBy(m);
            output(run, std::move(entity));
        }
        return;
    }
    for (void* p : pieces) {
        std::unique_ptr<KvDbEntity> piece(static_cast<KvDbEntity*>(p));
        if (!keepLeft(KvDbCurve::cast(piece.get()))) continue;
        (void)piece->transformBy(m);
        output(run, std::move(piece));
    }
}

// One repetition: every pattern entity moved onto the base line, turned, scaled, mitred and
// placed by M; polylines first, then points, then splines.
void drawPatterns(const Run& run, double startAngle, double endAngle, const KvGeMatrix3d& m, double clip) {
    const JnDbSymLineStyleData& s = *run.style;
    const KvGeMatrix3d t = KvGeMatrix3d::translation(KvGePoint3d::kOrigin - s.mBasePoint);
    const KvGeMatrix3d r = KvGeMatrix3d::rotation(s.mAngle + (run.turn ? zu::kPi : 0), KvGeVector3d(0, 0, 1));
    const KvGeMatrix3d sc = KvGeMatrix3d::scaling(run.grow);
    auto place = [&](KvDbEntity* copy) {
        std::unique_ptr<KvDbEntity> entity(copy);
        if (entity == nullptr) return;
        (void)entity->transformBy(t);
        (void)entity->transformBy(r);
        (void)entity->transformBy(sc);
        mitre(entity.get(), startAngle, endAngle);
        drawPattern(run, std::move(entity), clip, m);
    };
    for (KvDbPolyline* poly : s.mPolylines) {
        if (poly->numVerts() == 0) continue;
        KvDbPolyline* copy = nullptr;
        JnDbSymLineStyleData::copyPoly(poly, copy);
        place(copy);
    }
    for (KvDbPoint* point : s.mPoints) {
        auto* copy = new KvDbPoint(point->position());
        (void)copy->setThickness(point->thickness());
        place(copy);
    }
    for (KvDbSpline* spline : s.mSplines) {
        KvDbSpline* copy = nullptr;
        JnDbSymLineStyleData::copySpline(spline, copy);
        place(copy);
    }
}

} // namespace

double ZevaDbSymLine::bisec(KvGeVector3d u, KvGeVector3d v) {
    const double a = angle(KvGeVector3d(1, 0, 0), u), b = angle(u, v);
    double r = a + b / 2;
    r += b > zu::kPi ? -zu::kPi / 2 : zu::kPi / 2;
    while (r >= zu::kTwoPi) r -= zu::kTwoPi;
    while (r < 0) r += zu::kTwoPi;
    return r;
}

double ZevaDbSymLine::getRealGrowFactor() const {
    assertReadEnabled();
    return mGrowFactor;
}

std::vector<KvGePoint3d> ZevaDbSymLine::digitPoly(double growFactor) const {
    std::vector<KvGePoint3d> points;
    KvGePoint3d start, end;
    if (getStartPoint(start) != Korv::eOk || getEndPoint(end) != Korv::eOk) return points;
    points.push_back(start);
    const double chord = mStyleData.mLength * growFactor;
    double total = 0;
    if (getLength(total) != Korv::eOk) return points;
    // A repetition shorter than the tolerance (a factor or a style length near 0) would never
    // get to the end of the path.
    if (!(std::fabs(chord) >= kMinChord) || total / std::fabs(chord) > kMaxRepetitions) return points;
    KvGePoint3d current = start;
    double dist = 0;
    while (kvdbDistAtPoint(this, current, dist) == Korv::eOk) {
        KvDbCircle circle(current, KvGeVector3d(0, 0, 1), std::fabs(chord));
        KvArray<KvGePoint3d> hits;
        (void)kvdbIntersectCurve(this, &circle, false, hits);
        bool found = false;
        for (const KvGePoint3d& hit : hits) {
            double d = 0;
            if (kvdbDistAtPoint(this, hit, d) == Korv::eOk && d > dist + kMinChord) {
                current = hit;
                points.push_back(hit);
                found = true;
                break;
            }
        }
        if (found) continue;
        if (!end.isEqualTo(points.back())) points.push_back(end);
        break;
    }
    return points;
}

double ZevaDbSymLine::calculateFactor(double growFactor, double styleLength) const {
    const double g0 = growFactor, step = styleLength * g0 / 100;
    double g = g0, last = styleLength * g0, previous = 0;
    do {
        previous = last;
        const std::vector<KvGePoint3d> points = digitPoly(g);
        if (points.size() < 2) return g0;
        last = points[points.size() - 1].distanceTo(points[points.size() - 2]);
        g += step;
    } while (last > step && last < previous);
    if (last > step) g -= step;
    return g - step;
}

void ZevaDbSymLine::drawLine(QelStreamKorv* draw, KvArray<void*>* out) const {
    bool turn = false, adjust = false;
    double factor = 1;
    currentValues(turn, factor, adjust);
    JnDbSymLineStyleData loaded;
    if (JnDbSymLineStyleManager::instance()->getStyleData(effectiveStyleId(), loaded) == Korv::eOk) mStyleData = loaded;
    mGrowFactor = factor;
    if (adjust) mGrowFactor = calculateFactor(factor, mStyleData.mLength);
    const std::vector<KvGePoint3d> p = digitPoly(mGrowFactor);
    const Run run{this, &mStyleData, mStyleData.mLength, mGrowFactor, turn, adjust, draw, out};
    const size_t n = p.size();
    const KvGeVector3d xAxis(1, 0, 0);
    // The mitre at point a: the turn of the path there, halved.
    auto mitreAt = [&](size_t a, bool leaving) {
        if (a < 1 || a + 2 > n) return 0.0;
        const KvGeVector3d u = flat(p[a - 1], p[a]), v = flat(p[a], p[a + 1]);
        const double m = bisec(u, v) - zu::kPi / 2;
        return (leaving ? angle(xAxis, v) : angle(xAxis, u)) - m;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const double startAngle = mitreAt(i, true), endAngle = mitreAt(i + 1, false);
        const KvGeVector3d dir = flat(p[i], p[i + 1]);
        KvGeMatrix3d m = KvGeMatrix3d::rotation(angle(xAxis, dir), KvGeVector3d(0, 0, 1));
        double clip = -1;
        if (i + 2 < n) {
            m.setTranslation(KvGeVector3d((p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2, 0));
        } else {
            const double len = dir.length();
            const KvGeVector3d unit = len > 0 ? dir / len : KvGeVector3d(1, 0, 0);
            const double half = mStyleData.mLength * mGrowFactor / 2;
            m.setTranslation(KvGeVector3d(p[i].x + unit.x * half, p[i].y + unit.y * half, 0));
            clip = p[i].distanceTo(p[i + 1]);
        }
        drawPatterns(run, startAngle, endAngle, m, clip);
    }
}

bool ZevaDbSymLine::subWorldDraw(QelStreamKorv* draw) const {
    if (draw != nullptr) drawLine(draw, nullptr);
    return true;
}

Korv::ErrorStatus ZevaDbSymLine::explode(KvArray<void*>& entitySet) const {
    assertReadEnabled();
    drawLine(nullptr, &entitySet);
    return Korv::eOk;
}

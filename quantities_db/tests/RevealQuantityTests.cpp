// The reveal areas of openings: a plain opening in a wall of two components (split at the
// wall's middle, per component), the wall record's totals and plies, the cases that give
// no reveals, and the drawing left as it was.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdapterTestUtil.h"
#include "TapeFiler.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssemblyReveals.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdump/KvDump.h"
#include "kvge/KvGeVector2d.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {
// By hand: a hole of W x H across the chord of an opening in a curved wall of centre radius r,
// 0.36 thick, in the opening's axes (x along the chord from the left jamb, y across towards
// the centre at (f, yc), f = r sin(W / 2r), yc = r cos(W / 2r); the wall's first face at
// y = -0.18, its second at 0.18). A circle of radius R about the centre runs at
// y = yc - sqrt(R^2 - (x - f)^2) there.
struct CurvedHoleByHand {
    double r, W, H, f, yc;
    CurvedHoleByHand(double radius, double width, double height)
        : r(radius), W(width), H(height), f(radius * std::sin(width / (2 * radius))),
          yc(radius * std::cos(width / (2 * radius))) {}
    // The first root of the rising g in [lo, hi].
    template <typename G>
    static double solve(G g, double lo, double hi) {
        for (int i = 0; i < 200; ++i) {
            const double m = (lo + hi) / 2;
            g(m) >= 0 ? hi = m : lo = m;
        }
        return (lo + hi) / 2;
    }
    // Simpson over the radii r1 .. r2, 4000 steps.
    template <typename G>
    static double overRadii(double r1, double r2, G g) {
        const int steps = 4000;
        double sum = 0.0;
        for (int i = 0; i <= steps; ++i)
            sum += (i == 0 || i == steps ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0)) * g(r1 + (r2 - r1) * i / steps);
        return sum * (r2 - r1) / steps / 3.0;
    }
    // The arc of radius R between x = a and x = b.
    double arc(double R, double a, double b) const {
        return b > a ? R * (std::asin((b - f) / R) - std::asin((a - f) / R)) : 0.0;
    }
    // The plan of the rectangle xa..xb, ya..yb within the ring r1..r2: the circle R runs at
    // ya <= y <= yb where qa <= |x - f| <= qb, qa = sqrt(R^2 - (yc - ya)^2) (0 below), qb =
    // sqrt(R^2 - (yc - yb)^2).
    double rectIn(double xa, double xb, double ya, double yb, double r1, double r2) const {
        return overRadii(r1, r2, [&](double R) {
            const double da = yc - ya, db = yc - yb;
            if (R <= db) return 0.0;
            const double qa = R > da ? std::sqrt(R * R - da * da) : 0.0, qb = std::sqrt(R * R - db * db);
            return arc(R, std::max(xa, f - qb), std::min(xb, f - qa)) +
                   arc(R, std::max(xa, f + qa), std::min(xb, f + qb));
        });
    }
    // The length of the line x = x0, ya <= y <= yb, within the ring: y from yc - sqrt(r2^2 -
    // u^2) to yc - sqrt(r1^2 - u^2), u = x0 - f.
    double lineIn(double x0, double ya, double yb, double r1, double r2) const {
        const double u = x0 - f;
        auto yAt = [&](double R) { return R * R > u * u ? yc - std::sqrt(R * R - u * u) : yc; };
        return std::max(0.0, std::min(yb, yAt(r1)) - std::max(ya, yAt(r2)));
    }
    // Along the line y = ys within the ring (sqrt(r1^2 - d^2) <= |x - f| <= sqrt(r2^2 - d^2), d =
    // yc - ys), the integral of the heights of the pieces {x from, x to, height}.
    double acrossIn(double ys, std::initializer_list<std::array<double, 3>> pieces, double r1, double r2) const {
        const double d = yc - ys;
        if (r2 <= d) return 0.0;
        const double q1 = r1 > d ? std::sqrt(r1 * r1 - d * d) : 0.0, q2 = std::sqrt(r2 * r2 - d * d);
        double sum = 0.0;
        for (const auto& [a, b, h] : pieces)
            for (const auto& [lo, hi] : {std::pair(f - q2, f - q1), std::pair(f + q1, f + q2)})
                sum += h * std::max(0.0, std::min(b, hi) - std::max(a, lo));
        return sum;
    }
    // The lining of the W x H outline's curve in the ring r1 .. r2: at each of its points the
    // line across the wall there (lineIn) times the curve's length element (Simpson, 4000
    // steps). An arch of the rise e runs on the circle R = (W^2/4 + e^2) / 2e through (0, H -
    // e), (W/2, H), (W, H - e): x = W/2 + R sin phi, |phi| <= atan2(W/2, R - e), ds = R dphi;
    // the oval x = W/2 (1 + cos t), ds = hypot(W/2 sin t, H/2 cos t) dt.
    double curveIn(bool oval, double e, double r1, double r2) const {
        const int steps = 4000;
        const double a = W / 2;
        auto across = [&](double x) { return lineIn(x, -1.0, 1.0, r1, r2); };
        auto weight = [](int i) { return i == 0 || i == steps ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0); };
        double sum = 0.0;
        if (oval) {
            for (int i = 0; i <= steps; ++i) {
                const double t = 2 * M_PI * i / steps;
                sum += weight(i) * across(a + a * std::cos(t)) * std::hypot(a * std::sin(t), H / 2 * std::cos(t));
            }
            return sum * 2 * M_PI / steps / 3.0;
        }
        const double R = (a * a + e * e) / (2 * e), end = std::atan2(a, R - e);
        for (int i = 0; i <= steps; ++i) sum += weight(i) * across(a + R * std::sin(-end + 2 * end * i / steps)) * R;
        return sum * 2 * end / steps / 3.0;
    }
    // An arch (rise e > 0) or oval W x H splayed by 0.10 from the face y = s 0.18 over the depth
    // d (its outline at every y in front of y0 = s (0.18 - d) widened along x by c(y) = 0.10 (s
    // (y - y0)) / d on both sides, its heights kept): the lining in the ring of the splayed part
    // (or of the straight rest). Each outline point x(u) (shifted by -c on the left half, +c on
    // the right) runs across the wall on a line whose stretch in the ring is found by bisection
    // on its distance from the centre, times the length element and, on the splay, sqrt(1 +
    // (0.10 / d dz/ds)^2); the arch's straight jambs likewise over H - e; the level strips (the
    // sill 0 .. W with a sill, the outline's top at W/2 and the oval's foot, 2c wide) by the arcs
    // of each circle inside them, ends by bisection, integrated over the radii.
    // Cut by the wall's top at `cap` over the sill, only the outline below it is lined (the arch
    // from its ends up to acos((cap - H + R) / R) from its top, its jambs up to the cap; the oval
    // up to sin t = 2 cap / H - 1) and no strip lies at its top; an oval's foot strip lies only
    // above the wall's foot (on a sill). With `footBand` (an oval door's frame width) only the
    // oval's lowest stretch between the frame's jambs up to that height over the foot, and its
    // foot strip: what the frame, which has no bar at its foot, leaves bare in its band.
    // Of the hole splayed as in splayCurveLining, the stretch of the line of the outline point xs
    // (side -1 left, +1 right) in the ring r1 .. r2 on the chosen side of y0 (the distance falls as
    // y rises towards the centre).
    double leanedLineIn(bool second, double depth, double xs, double side, double r1, double r2, bool splayed) const {
        const double s = second ? 1.0 : -1.0, y0 = s * (0.18 - depth), k = 0.10 / depth;
        auto cOf = [&](double y) { return k * std::max(0.0, s * (y - y0)); };
        auto rho = [&](double y) { return std::hypot(xs + side * cOf(y) - f, y - yc); };
        const double yA = solve([&](double y) { return r2 - rho(y); }, -1.0, 1.0);
        const double yB = solve([&](double y) { return r1 - rho(y); }, -1.0, 1.0);
        const bool high = s > 0;
        const double lo = splayed == high ? std::max(yA, y0) : yA, hi = splayed == high ? yB : std::min(yB, y0);
        return std::max(0.0, hi - lo);
    }
    double splayCurveLining(bool second, double depth, bool oval, double e, bool sill, double r1, double r2,
                            bool splayed, double cap = std::numeric_limits<double>::max(),
                            double footBand = 0.0) const {
        const double k = 0.10 / depth, a = W / 2;
        auto across = [&](double xs, double side) { return leanedLineIn(second, depth, xs, side, r1, r2, splayed); };
        auto weight = [](int i, int n) { return i == 0 || i == n ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0); };
        const int n = 4000;
        double sum = 0.0;
        // Each half on its own (their lines part at the top and an oval's foot), 4000 steps.
        for (const double side : {-1.0, 1.0}) {
            if (oval) {
                double half = 0.0;
                const double tEnd = footBand > 0.0 ? -M_PI / 2 + std::min(std::acos(1 - footBand / (H / 2)),
                                                                          std::asin(1 - footBand / a))
                                                   : std::asin(std::clamp(2 * cap / H - 1, -1.0, 1.0));
                for (int i = 0; i <= n; ++i) {
                    const double t = -M_PI / 2 + (tEnd + M_PI / 2) * i / n,
                                 ds = std::hypot(a * std::sin(t), H / 2 * std::cos(t));
                    const double dz = H / 2 * std::cos(t) / ds;
                    half += weight(i, n) * across(a + side * a * std::cos(t), side) * ds *
                            (splayed ? std::sqrt(1 + k * k * dz * dz) : 1.0);
                }
                sum += half * (tEnd + M_PI / 2) / n / 3.0;
                continue;
            }
            const double R = (a * a + e * e) / (2 * e), end = std::atan2(a, R - e);
            const double from = std::min(end, std::acos(std::clamp((cap - H + R) / R, -1.0, 1.0)));
            double curve = 0.0;
            for (int i = 0; i <= n; ++i) {
                const double phi = from + (end - from) * i / n;
                curve += weight(i, n) * across(a + side * R * std::sin(phi), side) * R *
                         (splayed ? std::sqrt(1 + k * k * std::sin(phi) * std::sin(phi)) : 1.0);
            }
            sum += curve * (end - from) / n / 3.0 +
                   across(side < 0 ? 0.0 : W, side) * std::min(H - e, cap) * (splayed ? std::sqrt(1 + k * k) : 1.0);
        }
        auto strip = [&](double xa, double xb) { return splayStrip(second, depth, xa, xb, r1, r2, splayed); };
        if (splayed)
            sum += strip(a, a) * ((H < cap - 1e-9 && footBand == 0.0 ? 1.0 : 0.0) + (oval && sill ? 1.0 : 0.0));
        if (sill && !oval && footBand == 0.0) sum += strip(0.0, W);
        return sum;
    }
    // Of the hole splayed as in splayCurveLining, a level strip from xa to xb (widened by c on both
    // sides where the circle runs) in the ring r1 .. r2: the arc of each circle R within xa - c ..
    // xb + c on the chosen side of y0, integrated over the radii. The circle lies in front where s
    // (y - y0) > 0, y = yc - sqrt(R^2 - (x - f)^2), that is |x - f| below q0 = sqrt(R^2 - (yc -
    // y0)^2) for s < 0, above it for s > 0.
    double splayStrip(bool second, double depth, double xa, double xb, double r1, double r2, bool splayed) const {
        const double s = second ? 1.0 : -1.0, y0 = s * (0.18 - depth), k = 0.10 / depth;
        auto cOf = [&](double y) { return k * std::max(0.0, s * (y - y0)); };
        return overRadii(r1, r2, [&](double R) {
            auto y = [&](double x) { return yc - std::sqrt(R * R - (x - f) * (x - f)); };
            const double xl = solve([&](double x) { return x - xa + cOf(y(x)); }, xa - 0.5, xa);
            const double xr = solve([&](double x) { return x - xb - cOf(y(x)); }, xb, xb + 0.5);
            if (!(xr > xl)) return 0.0;
            const double d0 = yc - y0, q0 = R > d0 ? std::sqrt(R * R - d0 * d0) : 0.0;
            const double near = arc(R, std::max(xl, f - q0), std::min(xr, f + q0)), all = arc(R, xl, xr);
            const bool nearIsFront = s < 0;
            return splayed == nearIsFront ? near : all - near;
        });
    }
    // A door splayed as in splayCurveLining, in its frame's band r1 .. r2 (the frame fw wide, no
    // bar at its foot), of the splay's part alone: an oval's lowest stretch and on a sill its foot
    // strip (splayCurveLining's footBand); an arch's sill on a sill, W + 2c wide, less the jambs'
    // feet 0 .. fw and W - fw .. W over the splay's depth (rectIn in front of y0); on the floor
    // an arch has nothing there.
    double splayDoorBand(bool second, double depth, bool oval, double e, bool sill, double r1, double r2,
                         double fw) const {
        if (oval)
            return splayCurveLining(second, depth, true, e, sill, r1, r2, true, std::numeric_limits<double>::max(), fw);
        if (!sill) return 0.0;
        const double s = second ? 1.0 : -1.0, y0 = s * (0.18 - depth), big = 1.0;
        const double ya = s > 0 ? y0 : -big, yb = s > 0 ? big : y0;
        return splayStrip(second, depth, 0.0, W, r1, r2, true) - rectIn(0.0, fw, ya, yb, r1, r2) -
               rectIn(W - fw, W, ya, yb, r1, r2);
    }
    // A splay of 0.10 from the face y = s 0.18 (s = 1 for the second face) over the depth d,
    // starting at y0 = s (0.18 - d): the lining of its splayed part (or of the straight rest)
    // in the ring: jambs by bisection on the distance, head and sill by arcs over the radii.
    double splayLining(bool second, double depth, double r1, double r2, bool splayed) const {
        const double s = second ? 1.0 : -1.0, y0 = s * (0.18 - depth), slope = 0.10 / depth;
        auto cOf = [&](double y) { return slope * std::max(0.0, s * (y - y0)); };
        // The arc of radius R inside the hole on the splayed (true) or straight side.
        auto arcIn = [&](double R, bool onSplay) {
            auto y = [&](double x) { return yc - std::sqrt(R * R - (x - f) * (x - f)); };
            const double xL = solve([&](double x) { return x + cOf(y(x)); }, -0.5, 0.0);
            const double xR = solve([&](double x) { return x - W - cOf(y(x)); }, W, W + 0.5);
            const double q = R > yc - y0 ? std::sqrt(R * R - (yc - y0) * (yc - y0)) : 0.0;
            // Where |x - f| < q the circle runs at y < y0.
            const double below = arc(R, std::max(xL, f - q), std::min(xR, f + q));
            const bool lowSplayed = s < 0; // the splayed side lies below y0 for the first face
            return (onSplay == lowSplayed) ? below : arc(R, xL, xR) - below;
        };
        // One jamb (x0 its straight line, side -1 left, +1 right) within the ring, on a side.
        auto jamb = [&](double x0, double side) {
            auto x = [&](double y) { return x0 + side * cOf(y); };
            auto rho = [&](double y) { return std::hypot(x(y) - f, y - yc); };
            // The distance falls as y rises: the ring is yA <= y <= yB.
            const double yA = solve([&](double y) { return r2 - rho(y); }, -1.0, 1.0);
            const double yB = solve([&](double y) { return r1 - rho(y); }, -1.0, 1.0);
            const bool high = s > 0; // the splayed side lies above y0 for the second face
            const double lo = splayed == high ? std::max(yA, y0) : yA, hi = splayed == high ? yB : std::min(yB, y0);
            return hi > lo ? H * (hi - lo) * (splayed ? std::sqrt(1 + slope * slope) : 1.0) : 0.0;
        };
        return jamb(0.0, -1.0) + jamb(W, 1.0) + 2.0 * overRadii(r1, r2, [&](double R) { return arcIn(R, splayed); });
    }
    // A rebate rw wide from the face y = s 0.18 over the depth d, on the sides given (the
    // jambs; with 3 the sill, with 4 the head too): in front of its step y = ys = s (0.18 - d)
    // the hole is narrowed to rw .. W - rw and zlo .. zhi (zlo = rw with 3 sides or more, zhi =
    // H - rw with 4); the quoin (front) is its narrowed jambs, head and sill and the steps (the
    // W x H section less the narrowed one along y = ys); the rest, behind the step, the jambs x
    // = 0 and W over H and head and sill over 0 .. W.
    double rebateLining(bool second, double d, double rw, int sides, double r1, double r2, bool front) const {
        const double s = second ? 1.0 : -1.0, ys = s * (0.18 - d), big = 1.0;
        const double zlo = sides >= 3 ? rw : 0.0, zhi = sides >= 4 ? H - rw : H, hz = zhi - zlo;
        const double ya = front == second ? ys : -big, yb = front == second ? big : ys;
        if (!front)
            return (lineIn(0.0, ya, yb, r1, r2) + lineIn(W, ya, yb, r1, r2)) * H + 2.0 * rectIn(0.0, W, ya, yb, r1, r2);
        return (lineIn(rw, ya, yb, r1, r2) + lineIn(W - rw, ya, yb, r1, r2)) * hz +
               2.0 * rectIn(rw, W - rw, ya, yb, r1, r2) + acrossIn(ys, {{0.0, W, H}, {rw, W - rw, -hz}}, r1, r2);
    }
};


using adaptertest::expectList;

struct RevealTest : AdapterTest {
    ZevaIfReveals* reveals = ZevaIfReveals::instance();
    // A wall 0.30 wide along X, centred: component 0 of 0.24 on the left (+Y), component 1 of 0.06.
    KvDbObjectId twoPlyWall(double length = 6.0) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(length, 0, 0), 0.30, 2.75), Korv::eOk);
        QelWallComponent left, right;
        left.name = L"Mauerwerk";
        left.width = 0.24;
        left.edgeOffset = -0.09;
        left.id = 1;
        right.name = L"Putz";
        right.width = 0.06;
        right.edgeOffset = -0.15;
        right.id = 2;
        EXPECT_EQ(w->setComponents({left, right}), Korv::eOk);
        KvDbObjectId style;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Zweischalig", style), Korv::eOk);
        EXPECT_EQ(w->setStyleId(style), Korv::eOk);
        return add(w);
    }
    // Wall B of the corner windows: 0.30 wide from (6, 0) to (6, 6), one component.
    KvDbObjectId cornerWall() {
        auto* b = new QelDbWall;
        EXPECT_EQ(b->set(KvGePoint3d(6, 0, 0), KvGePoint3d(6, 6, 0), 0.30, 2.75), Korv::eOk);
        return add(b);
    }
    // Makes the window of wall A, 1.2 wide from 4.8, a corner window turning at (6, 0) into
    // wall B: its leg in A is 1.2, in B 0.9.
    void turnAtTheCorner(KvDbObjectId window, KvDbObjectId wallA, KvDbObjectId wallB) {
        KvDbObjectPointer<QelDbWindow> w(window, KvDb::kForWrite);
        ASSERT_EQ(w.openStatus(), Korv::eOk);
        QelCornerWindowRecord r;
        r.currentWallId = wallA;
        r.connectedWallId = wallB;
        r.jointPoint = KvGePoint3d(1.2, 0, 0);
        r.currentWallFlipped = true;
        r.currentLegLength = 1.2;
        r.connectedLegLength = 0.9;
        ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
    }
    // Gives the opening's anchor an opening end-cap style whose sides are as given.
    void endcaps(KvDbObjectId opening, KvDbObjectId firstSide = KvDbObjectId()) {
        KvDbObjectId style;
        ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), L"Leibung", style), Korv::eOk);
        if (!firstSide.isNull()) {
            KvDbObjectPointer<QelDbOpeningEndcapStyle> s(style, KvDb::kForWrite);
            ASSERT_EQ(s->setSideStyle(QelDbOpeningEndcapStyle::kLeftJamb, firstSide), Korv::eOk);
        }
        KvDbObjectPointer<QelDbOpeningBase> o(opening, KvDb::kForRead);
        ASSERT_EQ(reveals->setEndcapStyleId(o->anchorId(), style), Korv::eOk);
    }
    void measure(KvDbObjectId opening, QzArray<double>& inner, QzArray<double>& outer) {
        KvDbObjectPointer<QelDbOpeningBase> o(opening, KvDb::kForRead);
        ASSERT_EQ(o.openStatus(), Korv::eOk);
        reveals->getReveals(o, inner, outer);
    }
    // A door in the wall whose style gives it a frame 0.05 wide and 0.10 deep.
    KvDbObjectId framedDoor(KvDbObjectId wallId, double w, double h) {
        const KvDbObjectId frame = style<QelDbDoorStyle>(L"Tuer", [](QelDbDoorStyle& st) {
            ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
            ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
        });
        auto* d = new QelDbDoor;
        EXPECT_EQ(d->setStyleId(frame), Korv::eOk);
        return fill(d, wallId, w, h);
    }
    // A quarter round (or `quarters` of a turn, counter-clockwise) of radius r about c from the
    // turn on, 0.36 thick and 2.75 high: Mauer 0.24 on the inside (r - 0.18 .. r + 0.06), Daemm
    // 0.12 outside (.. r + 0.18).
    KvDbObjectId curvedTwoPlyWall(const KvGePoint3d& c, double r, double turn, int quarters = 1) {
        auto* w = new QelDbWall;
        const double sweep = quarters * M_PI / 2;
        EXPECT_EQ(w->set(c + r * KvGeVector3d(std::cos(turn), std::sin(turn), 0),
                         quarters == 1 ? c + r * KvGeVector3d(-std::sin(turn), std::cos(turn), 0)
                                       : c + r * KvGeVector3d(std::cos(turn + sweep), std::sin(turn + sweep), 0),
                         0.36, 2.75, std::tan(sweep / 4)),
                  Korv::eOk);
        EXPECT_EQ(w->setComponents(adaptertest::mauerDaemm()), Korv::eOk);
        return add(w);
    }
    // A straight wall 4.00 long from `start` along `angle`, 0.36 thick, `height` high, of the
    // curved wall's two plies (Mauer 0.24 at y -0.06 .. 0.18 across it, Daemm 0.12 at -0.18 ..
    // -0.06).
    KvDbObjectId straightTwoPlyWall(const KvGePoint3d& start, double angle, double height) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(start, start + 4.0 * KvGeVector3d(std::cos(angle), std::sin(angle), 0.0), 0.36, height),
                  Korv::eOk);
        EXPECT_EQ(w->setComponents(adaptertest::mauerDaemm()), Korv::eOk);
        return add(w);
    }
    enum OpeningKind { kPlain, kWindow, kDoor };
    // A plain opening of its own shape, or a window or door of a style of the name and shape
    // (its frame 0.05 wide and 0.10 deep, a window's sash 0.05), not yet in the drawing.
    // Of the custom shape, `outline` is its profile.
    QelDbOpeningBase* shapedOpening(OpeningKind kind, int code, const std::wstring& name,
                                    KvDbObjectId outline = KvDbObjectId()) {
        if (kind == kPlain) {
            auto* plain = new QelDbOpening;
            EXPECT_EQ(plain->setOwnShapeType(code), Korv::eOk);
            plain->setOwnProfileId(outline);
            return plain;
        }
        const KvDbObjectId st = kind == kDoor ? style<QelDbDoorStyle>(name.c_str(),
                                                                      [&](QelDbDoorStyle& d) {
                                                                          ASSERT_EQ(d.setFrameWidth(0.05), Korv::eOk);
                                                                          ASSERT_EQ(d.setFrameDepth(0.10), Korv::eOk);
                                                                          ASSERT_EQ(d.setShapeType(code), Korv::eOk);
                                                                          d.setProfileId(outline);
                                                                      })
                                              : style<QelDbWindowStyle>(name.c_str(), [&](QelDbWindowStyle& w) {
                                                    ASSERT_EQ(w.setFrameWidth(0.05), Korv::eOk);
                                                    ASSERT_EQ(w.setFrameDepth(0.10), Korv::eOk);
                                                    ASSERT_EQ(w.setSashWidth(0.05), Korv::eOk);
                                                    ASSERT_EQ(w.setShapeType(code), Korv::eOk);
                                                    w.setProfileId(outline);
                                                });
        QelDbOpeningBase* o = kind == kDoor ? static_cast<QelDbOpeningBase*>(new QelDbDoor) : new QelDbWindow;
        EXPECT_EQ(o->setStyleId(st), Korv::eOk);
        return o;
    }
    // The gable (1.00 wide, eaves 1.20, ridge 1.50 over x 0.50) as a plain opening, a window or a door of that
    // outline of its own, shaped by `shape`, at `offset` in the wall on a sill of 0.90 with an end-cap style of its
    // own: its reveals.
    void gableReveals(OpeningKind kind, KvDbObjectId wallId, const std::wstring& name, double offset,
                      const std::function<void(QelDbOpeningBase&)>& shape, QzArray<double>& inner,
                      QzArray<double>& outer) {
        const KvDbObjectId outline = adaptertest::ownOutline(
            db.get(), (L"Umriss " + name).c_str(),
            {KvGePoint2d(0, 0), KvGePoint2d(1.0, 0), KvGePoint2d(1.0, 1.2), KvGePoint2d(0.5, 1.5), KvGePoint2d(0, 1.2)},
            {0.0, 0.0, 0.0, 0.0, 0.0});
        QelDbOpeningBase* o = shapedOpening(kind, QelOpenShape::kCustom, name, outline);
        ASSERT_EQ(o->setSize(1.0, 1.5), Korv::eOk);
        if (shape) shape(*o);
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, offset, 0.9, name));
        measure(opening, inner, outer);
    }
    // Puts the opening into the wall at `offset` along it on `sill`, with an end-cap style of its
    // own ("Kappe " and the row's name), as a user's placement does.
    void anchorWithEndcap(KvDbObjectId wallId, KvDbObjectId opening, double offset, double sill,
                          const std::wstring& name) {
        {
            KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForWrite);
            KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForWrite);
            ASSERT_EQ(placed->anchorTo(wall.object(), offset, sill), Korv::eOk);
        }
        KvDbObjectId endcap;
        ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), (L"Kappe " + name).c_str(), endcap), Korv::eOk);
        KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForRead);
        ASSERT_EQ(reveals->setEndcapStyleId(placed->anchorId(), endcap), Korv::eOk);
    }
    // The hand model's figures per ply ([ply][inner, outer]) are the table's (Mauer inner, outer, Daemm inner, outer),
    // and the take-off's are the hand model's, all at 1e-6.
    static void expectPlyFigures(const QzArray<double>& inner, const QzArray<double>& outer, const double (&want)[2][2],
                                 const std::array<double, 4>& table) {
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(want[p][k], table[2 * p + k], 1e-6) << "ply " << p << " side " << k;
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        for (int p = 0; p < 2; ++p) {
            EXPECT_NEAR(inner[p], want[p][0], 1e-6) << "ply " << p;
            EXPECT_NEAR(outer[p], want[p][1], 1e-6) << "ply " << p;
        }
    }
    // The four reveal areas of a window or door in the two-ply wall, summed; the drawing
    // stays as it was.
    double framedRevealTotal(KvDbObjectId opening) {
        endcaps(opening);
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
        EXPECT_EQ(inner.GetSize(), 2);
        EXPECT_EQ(outer.GetSize(), 2);
        double all = 0.0;
        for (INT_PTR k = 0; k < inner.GetSize() && k < outer.GetSize(); ++k) all += inner[k] + outer[k];
        return all;
    }
    // The wall's quantity record with its reveal areas; null (and a failure) when the
    // adapter gives none.
    std::unique_ptr<QzQntWallData> wallRecord(KvDbObjectId wallId) {
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        ZevaIfWall* adapter = ZevaIfWall::instance();
        adapter->setObject(wall.object());
        QzQuantitiesData* data = nullptr;
        EXPECT_EQ(adapter->getQuantities(0x10 | 0x20, 0, data, true, QzArray<uint16_t>()), Korv::eOk);
        adapter->setObject(nullptr);
        std::unique_ptr<QzQuantitiesData> owned(data);
        if (!dynamic_cast<QzQntWallData*>(owned.get())) return nullptr;
        return std::unique_ptr<QzQntWallData>(static_cast<QzQntWallData*>(owned.release()));
    }
    // The wall's quantity record carries these reveal areas per ply and their sums as totals.
    void expectWallRecordReveals(KvDbObjectId wallId, const std::vector<double>& inner,
                                 const std::vector<double>& outer) {
        const std::unique_ptr<QzQntWallData> record = wallRecord(wallId);
        ASSERT_NE(record, nullptr);
        double innerSum = 0.0, outerSum = 0.0;
        for (double v : inner) innerSum += v;
        for (double v : outer) outerSum += v;
        EXPECT_NEAR(record->innerReveals, innerSum, 1e-6);
        EXPECT_NEAR(record->outerReveals, outerSum, 1e-6);
        ASSERT_EQ(record->plies.GetSize(), static_cast<INT_PTR>(inner.size()));
        for (size_t k = 0; k < inner.size() && k < outer.size(); ++k) {
            EXPECT_NEAR(record->plies[static_cast<INT_PTR>(k)].innerReveal, inner[k], 1e-6) << k;
            EXPECT_NEAR(record->plies[static_cast<INT_PTR>(k)].outerReveal, outer[k], 1e-6) << k;
        }
    }
};

TEST_F(RevealTest, PlainOpeningSplitAtTheWallsMiddlePerComponent) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId opening = fill(new QelDbOpening, wallId, 1.20, 1.30);
    endcaps(opening);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    QzArray<double> inner, outer;
    measure(opening, inner, outer);
    expectList(inner, {0.45, 0.30});
    expectList(outer, {0.75, 0.00});
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "measuring leaves the drawing as it was";

    // A modeler that fails on the way gives no reveals and still leaves the drawing as it was.
    for (int n : {1, 2, 3}) {
        Volumod::testing::failNextBooleans(n);
        QzArray<double> in, out;
        measure(opening, in, out);
        Volumod::testing::failNextBooleans(0);
        EXPECT_EQ(in.GetSize(), out.GetSize()) << n;
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "after a failure at boolean " << n;
    }
    // A wall body query that throws gives no reveals and leaves the drawing as it was.
    {
        qelarch::testing::failNthBodyQuery(1);
        QzArray<double> in, out;
        measure(opening, in, out);
        qelarch::testing::failNthBodyQuery(0);
        EXPECT_EQ(in.GetSize(), 0);
        EXPECT_EQ(out.GetSize(), 0);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "after a failed wall body query";
    }

    // The wall record: totals and plies.
    expectWallRecordReveals(wallId, {0.45, 0.30}, {0.75, 0.00});
}

// A plain opening of every shape code, 1.20 x 1.50 with a rise of 0.30 where the code takes one,
// neither splayed nor rebated: its reveal is its outline's perimeter P times the depth, split at
// the wall's middle per component as the rectangle's above (Mauerwerk -0.15 to 0.09: inner 0.09 P,
// outer 0.15 P; Daemmung 0.09 to 0.15: inner 0.06 P). The perimeters by hand (as the filling's
// table): 0 5.40, 1 4.254250 (the ellipse in the box), 2 3.084956, 3 4.284956, 6 5.136932, 8
// 4.431099, 9 4.620937, 10 1.20 + 2 x 1.20 + 2 sqrt(0.36 + 0.09) = 4.941641, 11 4.487271, 12
// 4.431099, 14 3.769911; the arcs and the ellipse lined along their true curves. The pointed arch
// (7) rises at least half its width: at a rise of 0.90 its arcs of r = (0.36 + 0.81) / 1.20 = 0.975
// spring from the jambs at 0.60, each over t = atan(0.90 / 0.375) = 1.176005, P = 1.20 + 2 x 0.60
// + 2 x 0.975 t = 4.693210; the rectangle at a rise of 0.
TEST_F(RevealTest, EveryShapeCodesRevealIsItsOwnOutlineAcrossTheWall) {
    struct Shape {
        int code;
        double perimeter, rise = 0.30;
    };
    const Shape shapes[] = {{QelOpenShape::kRectangular, 5.40},       {QelOpenShape::kRound, 4.254250},
                            {QelOpenShape::kHalfRound, 3.084956},     {QelOpenShape::kQuarterRound, 4.284956},
                            {QelOpenShape::kTrapezoid, 5.136932},     {QelOpenShape::kIsoscelesTriangle, 4.431099},
                            {QelOpenShape::kRightTriangle, 4.620937}, {QelOpenShape::kPeakPentagon, 4.941641},
                            {QelOpenShape::kOctagon, 4.487271},       {QelOpenShape::kHexagon, 4.431099},
                            {QelOpenShape::kCircle, 3.769911},        {QelOpenShape::kPointedArch, 4.693210, 0.90},
                            {QelOpenShape::kPointedArch, 5.40, 0.0}};
    const KvDbObjectId wallId = twoPlyWall(28.0);
    KvDbObjectId sides; // the opening end-cap style they share
    double along = 1.0; // each opening 2.00 further along the wall
    for (const auto& [shape, perimeter, rise] : shapes) {
        SCOPED_TRACE(testing::Message() << "code " << shape << " rise " << rise);
        auto* o = new QelDbOpening;
        ASSERT_EQ(o->setOwnShapeType(shape), Korv::eOk);
        ASSERT_EQ(o->setRise(rise), Korv::eOk);
        const KvDbObjectId opening = fill(o, wallId, 1.20, 1.50, along);
        along += 2.0;
        {
            KvDbObjectPointer<QelDbOpeningBase> w(opening, KvDb::kForRead);
            if (sides.isNull()) {
                endcaps(opening);
                ASSERT_EQ(reveals->getEndcapStyleId(w->anchorId(), sides), Korv::eOk);
            } else {
                ASSERT_EQ(reveals->setEndcapStyleId(w->anchorId(), sides), Korv::eOk);
            }
        }
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectList(inner, {0.09 * perimeter, 0.06 * perimeter});
        expectList(outer, {0.15 * perimeter, 0.0});
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
}

// A plain opening 1.20 x 1.30 whose jambs splay by 0.10 towards one face of the two-ply wall
// (the hole the host cuts widens from the outline on the plain face to 1.40 on the splayed one):
// the whole reveal is splayed, so it all goes to the splay's side, per component; the outer
// side is +y. By hand, a component from y0 to y1 has the two slanted jambs, 1.30 high and
// (y1 - y0) * sqrt(1 + (0.10 / 0.30)^2) long, and head and sill, each as wide as the hole.
TEST_F(RevealTest, SplayedPlainOpeningMeasuredInItsWall) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId opening = fill(new QelDbOpening, wallId, 1.20, 1.30);
    endcaps(opening);
    const double d = 0.10, span = 0.30, slope = std::sqrt(1.0 + d * d / (span * span));
    auto area = [&](double y0, double y1, double plainFace) {
        const double a = std::fabs(y0 - plainFace), b = std::fabs(y1 - plainFace);
        const double widening = d / span * std::fabs(b * b - a * a); // integral of 2 g(y)
        return 2 * 1.30 * (y1 - y0) * slope + 2 * (1.20 * (y1 - y0) + widening);
    };
    struct Case {
        bool second;
        std::vector<double> inner, outer;
    };
    const std::vector<double> none{0.0, 0.0};
    for (const Case& c : {Case{true, none, {area(-0.09, 0.15, -0.15), area(-0.15, -0.09, -0.15)}},
                          Case{false, {area(-0.09, 0.15, 0.15), area(-0.15, -0.09, 0.15)}, none}}) {
        SCOPED_TRACE(c.second);
        {
            KvDbObjectPointer<QelDbOpening> o(opening, KvDb::kForWrite);
            ASSERT_EQ(o->setSplay(d, c.second), Korv::eOk);
        }
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectList(inner, c.inner);
        expectList(outer, c.outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
}

// A splay that reaches only part of the way into the two-ply wall (y from -0.15 to 0.15, the
// components meet at -0.09): the splayed zone, from the splayed face to the splay's depth,
// is the splay's side; the straight rest of the hole is the other side, whichever ply it is
// in. By hand: a splayed zone of depth D has two jambs 1.30 high and D sqrt(1 + (0.10 / D)^2)
// long, head and sill each (1.20 + 0.10) D (the hole widens from 1.20 to 1.40 over D); a
// straight zone of depth t has the outline's perimeter 5.00 times t. The wall record carries
// the same per ply and in its totals.
TEST_F(RevealTest, SplayOverPartOfTheWallsDepthMeasuredInItsWall) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId opening = fill(new QelDbOpening, wallId, 1.20, 1.30);
    endcaps(opening);
    // The splayed zone of depth D seen between u0 and u1 from where it starts (c = 0.10 u / D).
    auto splayed = [](double D, double u0, double u1) {
        const double k = 0.10 / D;
        return 2 * 1.30 * (u1 - u0) * std::sqrt(1.0 + k * k) + 2 * (1.20 * (u1 - u0) + k * (u1 * u1 - u0 * u0));
    };
    auto splayedZone = [&](double D) { return splayed(D, 0.0, D); };
    auto straightZone = [](double t) { return 5.00 * t; };
    struct Case {
        bool second; // the splay on the outer face (+y)
        double depth;
        std::vector<double> inner, outer;
    };
    const Case cases[] = {
        {true, 0.24, {0.0, straightZone(0.06)}, {splayedZone(0.24), 0.0}}, // all of ply 0
        {true, 0.12, {straightZone(0.12), straightZone(0.06)}, {splayedZone(0.12), 0.0}},
        {false, 0.06, {0.0, splayedZone(0.06)}, {straightZone(0.24), 0.0}}, // all of ply 1, inside
        // inside through ply 1 and 0.04 into ply 0
        {false, 0.10, {splayed(0.10, 0.0, 0.04), splayed(0.10, 0.04, 0.10)}, {straightZone(0.20), 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second << " " << c.depth);
        {
            KvDbObjectPointer<QelDbOpening> o(opening, KvDb::kForWrite);
            ASSERT_EQ(o->setSplay(0.10, c.second, c.depth), Korv::eOk);
        }
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectList(inner, c.inner);
        expectList(outer, c.outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
        expectWallRecordReveals(wallId, c.inner, c.outer);
    }
}

// A rebate the host cuts into the two-ply wall (y from -0.15 to 0.15, plies meeting at -0.09):
// the 1.20 x 1.30 opening narrowed by 0.05 over the rebate's depth. The quoin is the narrowed
// lining over that depth and the step where the hole widens to the outline; it goes to the
// rebate's side, the straight lining to the other (with a splay on the other side, the splayed
// zone joins the straight lining there). With 2 sides (the end-cap style names the jambs only)
// the quoin's head and sill are lined by the outline's planes: they count as quoin, not as the
// straight part; its step is two strips, one at each jamb, on the face where the plies meet,
// and as a wall face is paired with the first measuring face it overlaps, one strip counts.
// By hand, a rebate t deep at 4 sides: 4.60 t + (1.56 - 1.10 x 1.20); at 2 sides: 2 x 1.30 t +
// 1.30 x 0.05 + 2 x 1.10 t; straight lining 5.00 per unit of depth.
TEST_F(RevealTest, RebatedOpeningMeasuredInItsWall) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId opening = fill(new QelDbOpening, wallId, 1.20, 1.30);
    KvDbObjectId jambsOnly, capStyle;
    ASSERT_EQ(QelDbEndcapStyle::create(db.get(), L"Anschlag", capStyle), Korv::eOk);
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), L"Nur Leibungen", jambsOnly), Korv::eOk);
    {
        KvDbObjectPointer<QelDbOpeningEndcapStyle> st(jambsOnly, KvDb::kForWrite);
        ASSERT_EQ(st->setSides(capStyle, 2), Korv::eOk);
    }
    KvDbObjectId allSides;
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), L"Ringsum", allSides), Korv::eOk);
    auto quoin4 = [](double t) { return 4.60 * t + (1.20 * 1.30 - 1.10 * 1.20); };
    auto quoin2 = [](double t) { return 2 * 1.30 * t + 1.30 * 0.05 + 2 * 1.10 * t; };
    auto straight = [](double t) { return 5.00 * t; };
    const double splay12 = 2 * 1.30 * 0.12 * std::sqrt(1.0 + 0.01 / (0.12 * 0.12)) + 2 * 1.30 * 0.12;
    struct Case {
        double depth;
        bool second;
        int sides;
        double splay; // on the outer face over 0.12
        std::vector<double> inner, outer;
    };
    const Case cases[] = {
        {0.06, false, 4, 0.0, {0.0, quoin4(0.06)}, {straight(0.24), 0.0}}, // all of ply 1, inside
        {0.06, false, 2, 0.0, {0.0, quoin2(0.06)}, {straight(0.24), 0.0}},
        {0.12, true, 4, 0.0, {straight(0.12), straight(0.06)}, {quoin4(0.12), 0.0}},  // outside, in ply 0
        {0.06, false, 4, 0.10, {0.0, quoin4(0.06)}, {straight(0.12) + splay12, 0.0}}, // and a splay outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.second << " " << c.sides << " " << c.splay);
        {
            KvDbObjectPointer<QelDbOpening> o(opening, KvDb::kForWrite);
            ASSERT_EQ(o->setRebate(0.05, c.depth, c.second, c.sides), Korv::eOk);
            ASSERT_EQ(o->setSplay(c.splay, true, 0.12), Korv::eOk);
        }
        {
            KvDbObjectPointer<QelDbOpeningBase> o(opening, KvDb::kForRead);
            ASSERT_EQ(reveals->setEndcapStyleId(o->anchorId(), c.sides == 2 ? jambsOnly : allSides), Korv::eOk);
        }
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectList(inner, c.inner);
        expectList(outer, c.outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
    // The wall record of the last case.
    expectWallRecordReveals(wallId, cases[3].inner, cases[3].outer);
}

// An opening filed before the splay had a depth (version 3) reads with its splay through the
// whole wall and no rebate, and the wall is cut as before: the hole takes 1.30 x 0.30 x (1.20 + 0.10), the
// reveal all goes to the splayed side.
TEST_F(RevealTest, AnOpeningFiledBeforeTheSplayDepthSplaysThroughTheWholeWall) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId opening = fill(new QelDbOpening, wallId, 1.20, 1.30);
    endcaps(opening);
    {
        KvDbObjectPointer<QelDbOpening> o(opening, KvDb::kForWrite);
        ASSERT_EQ(o->setSplay(0.10, true), Korv::eOk);
    }
    QzArray<double> wholeInner, wholeOuter;
    measure(opening, wholeInner, wholeOuter);
    {
        KvDbObjectPointer<QelDbOpening> o(opening, KvDb::kForWrite);
        ASSERT_EQ(o->setSplay(0.10, true, 0.12), Korv::eOk);
        ASSERT_EQ(o->setRebate(0.05, 0.06, false), Korv::eOk);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(o->dwgOutFields(&tape), Korv::eOk);
        // The opening's own fields end with the splay depth and the rebate (five values);
        // version 3 ended before them, 12 values after the version.
        for (int i = 0; i < 5; ++i) tape.tape.pop_back();
        std::any& version = tape.tape[tape.tape.size() - 13];
        ASSERT_EQ(std::any_cast<Korv::Int16>(version), 4);
        version = Korv::Int16(3);
        ASSERT_EQ(o->dwgInFields(&tape), Korv::eOk);
        EXPECT_TRUE(tape.tape.empty());
        EXPECT_DOUBLE_EQ(o->splay(), 0.10);
        EXPECT_TRUE(o->splayOnSecondFace());
        EXPECT_DOUBLE_EQ(o->splayDepth(), 0.0);
        EXPECT_DOUBLE_EQ(o->rebateWidth(), 0.0);
    }
    {
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        KvArray<void*> bodies;
        ASSERT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
        double volume = 0.0;
        for (int i = 0; i < bodies.length(); ++i) {
            volume += static_cast<Volumod::Body*>(bodies[i])->volume();
            delete static_cast<Volumod::Body*>(bodies[i]);
        }
        EXPECT_NEAR(volume, 6.0 * 2.75 * 0.30 - 1.30 * 0.30 * (1.20 + 0.10), 1e-9);
    }
    QzArray<double> inner, outer;
    measure(opening, inner, outer);
    expectList(inner, {0.0, 0.0});
    expectList(outer, {wholeOuter[0], wholeOuter[1]});
}

// An arched plain opening (a half circle of radius 0.60 on jambs 0.90 high, 1.20 wide), one under a
// gable (the same jambs, two straight edges up to the peak 0.60 higher, no arc) and an
// oval one (1.20 x 1.50) whose outlines splay by 0.10 at each side towards the outer face through
// the whole wall: the reveal is all splayed and goes to the outer side, per component, lined
// along the true curves (the modeler's hole has 16 and 64 chords). By hand, over a component
// from y0 to y1 (u the distance from the plain face, c = u / 3 the widening at each side): every
// outline point keeps its height and moves sideways by c as the lining runs across the wall, so
// each piece t of the outline is a strip of width sqrt(|t|^2 + (t_z / 3)^2) per unit of depth (a
// jamb: 0.90 sqrt(1 + 1/9)), summed over 20000 chords of the true curve; the level strips at
// the bottom and the top, 2c wide, add twice the integral of 2c. The arch's strips come to
// 5.033639 per unit of depth (the 16 chords gave 5.030530), the oval's 4.389139 (4.387376); the
// peak's two slopes, each 0.6 sqrt(2 + 1/9) = 0.871780, with its jambs and sill come to 4.840926.
TEST_F(RevealTest, SplayedArchedAndOvalOpeningsMeasuredInTheirWall) {
    const KvDbObjectId wallId = twoPlyWall(8.0);
    const double k = 0.10 / 0.30;
    struct Case {
        int shape;
        double rise, height;
        std::vector<KvGePoint2d> outline; // the outline, counter-clockwise
    };
    const int chords = 20000;
    std::vector<KvGePoint2d> arch{{0, 0}, {1.2, 0}};
    for (int i = 0; i <= chords; ++i)
        arch.emplace_back(0.6 + 0.6 * std::cos(M_PI * i / chords), 0.9 + 0.6 * std::sin(M_PI * i / chords));
    std::vector<KvGePoint2d> oval;
    for (int i = 0; i < chords; ++i) {
        const double a = 2 * M_PI * i / chords - M_PI / 2;
        oval.emplace_back(0.6 + 0.6 * std::cos(a), 0.75 + 0.75 * std::sin(a));
    }
    const std::vector<KvGePoint2d> peak{{0, 0}, {1.2, 0}, {1.2, 0.9}, {0.6, 1.5}, {0, 0.9}};
    KvDbObjectId sides; // the opening end-cap style they share
    for (const Case& c : {Case{QelOpenShape::kArchedTop, 0.60, 1.50, arch}, Case{QelOpenShape::kOval, 0.0, 1.50, oval},
                          Case{QelOpenShape::kPeakPentagon, 0.60, 1.50, peak}}) {
        SCOPED_TRACE(c.shape);
        auto* o = new QelDbOpening;
        ASSERT_EQ(o->setOwnShapeType(c.shape), Korv::eOk);
        ASSERT_EQ(o->setRise(c.rise), Korv::eOk);
        const double along = c.shape == QelOpenShape::kOval ? 3.5 : c.shape == QelOpenShape::kPeakPentagon ? 6.0 : 1.0;
        const KvDbObjectId opening = fill(o, wallId, 1.20, c.height, along);
        {
            KvDbObjectPointer<QelDbOpeningBase> w(opening, KvDb::kForRead);
            if (sides.isNull()) {
                endcaps(opening);
                ASSERT_EQ(reveals->getEndcapStyleId(w->anchorId(), sides), Korv::eOk);
            } else {
                ASSERT_EQ(reveals->setEndcapStyleId(w->anchorId(), sides), Korv::eOk);
            }
        }
        {
            KvDbObjectPointer<QelDbOpening> w(opening, KvDb::kForWrite);
            ASSERT_EQ(w->setSplay(0.10, true), Korv::eOk);
        }
        double strips = 0.0; // per unit of depth
        for (size_t i = 0; i < c.outline.size(); ++i) {
            const KvGePoint2d& p = c.outline[i];
            const KvGePoint2d& q = c.outline[(i + 1) % c.outline.size()];
            const double tx = q.x - p.x, tz = q.y - p.y;
            strips += std::sqrt(tx * tx + tz * tz + tz * tz * k * k);
        }
        auto area = [&](double y0, double y1) {
            const double u0 = y0 + 0.15, u1 = y1 + 0.15;
            return strips * (y1 - y0) + 2 * k * (u1 * u1 - u0 * u0);
        };
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectList(inner, {0.0, 0.0});
        expectList(outer, {area(-0.09, 0.15), area(-0.15, -0.09)});
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
}

// Under the refurbishment filter only openings of the asked states count, and their reveal
// lists lose the components the ply records leave out (component 1 is the style's listed
// one, asked for by state 2; the others by state 0), so that entry k stays with ply k.
TEST_F(RevealTest, TheWallRecordsRefurbishmentFilterTakesOpeningsAndComponentsAsThePlies) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId opening = fill(new QelDbOpening, wallId, 1.20, 1.30);
    endcaps(opening);
    KvDbObjectId styleId;
    {
        KvDbObjectPointer<QelDbWall> w(wallId, KvDb::kForRead);
        styleId = w->styleId();
    }
    testkit::RefurbishDouble refurbish;
    refurbish.componentLists[styleId] = {1};
    refurbish.modes[wallId] = 1;
    refurbish.states[opening] = 2;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    struct Case {
        std::vector<uint16_t> states;
        double inner, outer;
        std::vector<std::pair<double, double>> plies;
    };
    for (const Case& c : {Case{{2}, 0.30, 0.00, {{0.30, 0.00}}}, Case{{0, 2}, 0.75, 0.75, {{0.45, 0.75}, {0.30, 0.00}}},
                          Case{{0}, 0.00, 0.00, {{0.00, 0.00}}}}) {
        SCOPED_TRACE(testing::Message() << c.states.size() << " state(s), first " << c.states[0]);
        QzArray<uint16_t> states;
        for (uint16_t v : c.states) states.Add(v);
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        ZevaIfWall* adapter = ZevaIfWall::instance();
        adapter->setObject(wall.object());
        QzQuantitiesData* data = nullptr;
        ASSERT_EQ(adapter->getQuantities(0x10 | 0x20, 0, data, false, states), Korv::eOk);
        adapter->setObject(nullptr);
        std::unique_ptr<QzQuantitiesData> owned(data);
        auto* record = dynamic_cast<QzQntWallData*>(data);
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->innerReveals, c.inner, 1e-6);
        EXPECT_NEAR(record->outerReveals, c.outer, 1e-6);
        ASSERT_EQ(record->plies.GetSize(), static_cast<INT_PTR>(c.plies.size()));
        for (size_t k = 0; k < c.plies.size(); ++k) {
            EXPECT_NEAR(record->plies[k].innerReveal, c.plies[k].first, 1e-6) << k;
            EXPECT_NEAR(record->plies[k].outerReveal, c.plies[k].second, 1e-6) << k;
        }
    }
}

TEST_F(RevealTest, AWindowsRevealsLeaveItsFrameOut) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId frame = style<QelDbWindowStyle>(L"Fenster", [](QelDbWindowStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
        ASSERT_EQ(st.setSashWidth(0.05), Korv::eOk);
    });
    auto* w = new QelDbWindow;
    ASSERT_EQ(w->setStyleId(frame), Korv::eOk);
    EXPECT_NEAR(framedRevealTotal(fill(w, wallId, 1.20, 1.30)), 5.0 * (0.30 - 0.10), 1e-6)
        << "the lining less the 0.10 deep frame";
}

// A door's frame stands on the floor: its jambs and head take 0.10 of the lining's depth, the
// hole's foot (above the wall's bottom here) has no frame bar across it, only the jambs' feet.
TEST_F(RevealTest, ADoorsRevealsLeaveItsFrameOutButNotAtItsFoot) {
    const KvDbObjectId wallId = twoPlyWall();
    EXPECT_NEAR(framedRevealTotal(framedDoor(wallId, 0.885, 1.50)),
                (2 * 1.50 + 0.885) * (0.30 - 0.10) + 0.885 * 0.30 - 2 * 0.05 * 0.10, 1e-6);
    Volumod::Body body;
    EXPECT_EQ(reveals->getFrameBody(wallId, body), Korv::eWrongClass) << "a wall has no frame";
    EXPECT_TRUE(body.isNull());
}

TEST_F(RevealTest, ShapeBodiesOfADoorWithoutTheFrameFlagAndOfAPlainOpening) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId door = framedDoor(wallId, 0.885, 2.01);
    const KvDbObjectId plain = fill(new QelDbOpening, wallId, 1.20, 1.30, 3.0);
    auto size = [&](KvDbObjectId id, bool withPosition) {
        Volumod::Body body;
        EXPECT_EQ(reveals->getShapeBody(id, body, wallId, withPosition), Korv::eOk);
        const Volumod::Interval3d box = body.interval();
        return std::pair<double, double>(box.upper().x - box.lower().x, box.upper().z - box.lower().z);
    };
    auto [cw, ch] = size(door, false);
    EXPECT_NEAR(cw, 0.885, 1e-9);
    EXPECT_NEAR(ch, 1.96, 1e-9) << "the clear door loses one frame width of height";
    auto [ow, oh] = size(door, true);
    EXPECT_NEAR(ow, 0.985, 1e-9);
    EXPECT_NEAR(oh, 2.06, 1e-9);
    for (bool withPosition : {false, true}) {
        auto [pw, ph] = size(plain, withPosition);
        EXPECT_NEAR(pw, 1.20, 1e-9);
        EXPECT_NEAR(ph, 1.30, 1e-9);
    }
    Volumod::Body none;
    EXPECT_EQ(reveals->getShapeBody(KvDbObjectId(), none, wallId, false), Korv::eNullId);
}

// A wall 0.30 thick (y from -0.15 to 0.15) and 1.50 high whose hole, 1.00 wide and reaching the
// wall's top from 0.50, is straight on the -y half and splays to 1.20 wide on the +y half: the
// splayed zone's area goes to the splay's side. (The hole is a notch so that no wall face has
// an inner loop.)
TEST_F(RevealTest, SplayedOpeningGivesItsSplayToItsSide) {
    using Volumod::Point3d;
    const Volumod::Body straightPart = Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.15, 1.0));
    const Point3d splayCorners[] = {{0.5, 0, 0.5},    {1.5, 0, 0.5},    {1.5, 0, 1.5},    {0.5, 0, 1.5},
                                    {0.4, 0.15, 0.5}, {1.6, 0.15, 0.5}, {1.6, 0.15, 1.5}, {0.4, 0.15, 1.5}};
    Volumod::Body hole = Volumod::Body::convexHull(splayCorners, 8);
    hole += straightPart;
    Volumod::Body wall = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 1.5));
    wall -= hole;
    const double splay = 0.15 * (1.0 + 1.2) / 2 + 2 * std::hypot(0.1, 0.15); // sill and two jambs
    const double straight = 3 * 0.15;
    struct Case {
        double outerY;
        double inner, outer;
    };
    for (const Case& c : {Case{1.0, straight, splay}, Case{-1.0, splay, straight}}) {
        SCOPED_TRACE(c.outerY);
        Volumod::Body shape = Volumod::Body::box(Point3d(0.5, -0.3, 0.5), Volumod::Vector3d(1.0, 0.6, 1.0));
        QzArray<double> inner, outer;
        ASSERT_EQ(reveals->getOpeningReveal({&wall}, hole, Volumod::Body(), shape, 4, KvGeVector2d(0, c.outerY),
                                            KvGePoint3d(1, 0, 1), inner, outer),
                  Korv::eOk);
        expectList(inner, {c.inner});
        expectList(outer, {c.outer});
    }
    // The straight prism as the hole: split at the middle, half on each side.
    Volumod::Body prism = Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.30, 1.0));
    Volumod::Body plain = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 1.5));
    plain -= prism;
    Volumod::Body shape = Volumod::Body::box(Point3d(0.5, -0.3, 0.5), Volumod::Vector3d(1.0, 0.6, 1.0));
    QzArray<double> inner, outer;
    ASSERT_EQ(reveals->getOpeningReveal({&plain}, prism, Volumod::Body(), shape, 4, KvGeVector2d(0, 1),
                                        KvGePoint3d(1, 0, 1), inner, outer),
              Korv::eOk);
    expectList(inner, {0.45});
    expectList(outer, {0.45});
}

// A hole the wall closes round on every side: the wall's faces have the hole as an inner loop,
// and the hole's own end faces, lying in that loop, touch no wall surface. Straight and
// splayed as above.
TEST_F(RevealTest, AFaceLyingInTheWallFacesHoleIsNoReveal) {
    using Volumod::Point3d;
    const Volumod::Body prism = Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.30, 1.0));
    const Point3d splayCorners[] = {{0.5, 0, 0.5},    {1.5, 0, 0.5},    {1.5, 0, 1.5},    {0.5, 0, 1.5},
                                    {0.4, 0.15, 0.4}, {1.6, 0.15, 0.4}, {1.6, 0.15, 1.6}, {0.4, 0.15, 1.6}};
    Volumod::Body splayed = Volumod::Body::convexHull(splayCorners, 8);
    splayed += Volumod::Body::box(Point3d(0.5, -0.15, 0.5), Volumod::Vector3d(1.0, 0.15, 1.0));
    const double straightHalf = 4 * 1.0 * 0.15;
    const double splay = 4 * (1.0 + 1.2) / 2 * std::hypot(0.1, 0.15); // four slanted trapezoids
    struct Case {
        const Volumod::Body* hole;
        double inner, outer;
    };
    for (const Case& c : {Case{&prism, straightHalf, straightHalf}, Case{&splayed, straightHalf, splay}}) {
        SCOPED_TRACE(c.hole == &prism ? "straight" : "splayed");
        Volumod::Body wall = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 2.0));
        wall -= *c.hole;
        Volumod::Body shape = Volumod::Body::box(Point3d(0.5, -0.3, 0.5), Volumod::Vector3d(1.0, 0.6, 1.0));
        QzArray<double> inner, outer;
        ASSERT_EQ(reveals->getOpeningReveal({&wall}, *c.hole, Volumod::Body(), shape, 4, KvGeVector2d(0, 1),
                                            KvGePoint3d(1, 0, 1), inner, outer),
                  Korv::eOk);
        expectList(inner, {c.inner});
        expectList(outer, {c.outer});
    }
}

// The same wall with a rebated hole: 1.20 wide on the -y half, 1.00 on the +y half, its shape
// the 1.20 prism. The rebate's surfaces (two jambs of 0.15 and two steps of 0.10) go to the side
// the rebate stands on; with fewer than 4 reveal sides the sill in front of the rebate joins them.
TEST_F(RevealTest, RebatedOpeningGivesItsQuoinToItsSide) {
    using Volumod::Point3d;
    Volumod::Body hole = Volumod::Body::box(Point3d(0.4, -0.15, 0.5), Volumod::Vector3d(1.2, 0.15, 1.0));
    hole += Volumod::Body::box(Point3d(0.5, 0, 0.5), Volumod::Vector3d(1.0, 0.15, 1.0));
    Volumod::Body wall = Volumod::Body::box(Point3d(0, -0.15, 0), Volumod::Vector3d(2.0, 0.30, 1.5));
    wall -= hole;
    const double quoin = 2 * 0.15 + 2 * 0.10, straight = 2 * 0.15 + 0.33, sill = 1.0 * 0.15;
    struct Case {
        double outerY;
        unsigned sides;
        double inner, outer;
    };
    for (const Case& c :
         {Case{1.0, 4, straight, quoin}, Case{-1.0, 4, quoin, straight}, Case{1.0, 2, straight - sill, quoin + sill}}) {
        SCOPED_TRACE(testing::Message() << c.outerY << " " << c.sides);
        // The prism reaches above the wall, so that the rebate's tops are no wall surface it touches.
        Volumod::Body shape = Volumod::Body::box(Point3d(0.4, -0.3, 0.5), Volumod::Vector3d(1.2, 0.6, 1.1));
        QzArray<double> inner, outer;
        ASSERT_EQ(reveals->getOpeningReveal({&wall}, hole, Volumod::Body(), shape, c.sides, KvGeVector2d(0, c.outerY),
                                            KvGePoint3d(1, 0, 1), inner, outer),
                  Korv::eOk);
        expectList(inner, {c.inner});
        expectList(outer, {c.outer});
    }
}

// The outline with position has its faces tagged by the side they come from: sill 6, head
// 7, jambs 5; the two ends across the wall carry none, and freeResbufAttrib takes them off.
TEST_F(RevealTest, ShapeBodyWithPositionTagsItsSides) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId plain = fill(new QelDbOpening, wallId, 1.20, 1.30, 3.0);
    Volumod::Body body;
    ASSERT_EQ(reveals->getShapeBody(plain, body, wallId, true), Korv::eOk);
    const Volumod::Interval3d box = body.interval();
    std::map<int, int> counts;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const int code = ZevaIfReveals::facePosition(f);
        ++counts[code];
        const Volumod::Vector3d& n = f->plane().normal();
        if (code == 6) {
            EXPECT_NEAR(f->interval().upper().z, box.lower().z, 1e-9) << "the sill is the bottom";
        } else if (code == 7) {
            EXPECT_NEAR(f->interval().lower().z, box.upper().z, 1e-9) << "the head is the top";
        } else {
            EXPECT_NEAR(std::fabs(n.z), 0.0, 1e-9) << "a jamb or an end stands upright";
        }
    }
    EXPECT_EQ(counts, (std::map<int, int>{{-1, 2}, {5, 2}, {6, 1}, {7, 1}}));
    ZevaIfReveals::freeResbufAttrib(body);
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        EXPECT_EQ(ZevaIfReveals::facePosition(f), -1);
}

// The rebate of the wall above stepping down at the head (its narrow stretch is 0.90 high): with 3
// reveal sides the head has no reveal of its own, so the rebate's surface in the plane of the
// tagged outline's head does not count as quoin; with 4 sides it does.
TEST_F(RevealTest, QuoinLeavesOutTheSidesWithoutARevealOfTheirOwn) {
    using Volumod::Point3d;
    using Volumod::Vector3d;
    Volumod::Body hole = Volumod::Body::box(Point3d(0.4, -0.15, 0.5), Vector3d(1.2, 0.15, 1.0));
    hole += Volumod::Body::box(Point3d(0.5, 0, 0.5), Vector3d(1.0, 0.15, 0.9));
    Volumod::Body wall = Volumod::Body::box(Point3d(0, -0.15, 0), Vector3d(2.0, 0.30, 2.0));
    wall -= hole;
    Volumod::Body quoinBody = Volumod::Body::box(Point3d(0.4, -0.3, 0.5), Vector3d(1.2, 0.6, 1.0));
    quoinBody *= wall;
    // The outline 1.20 x 0.90 extruded up from its plane and tagged, stood upright at the hole.
    QelGeProfile outline;
    ASSERT_EQ(QelOpenShape(QelOpenShape::kRectangular, 1.2, 0.9, 0, 0, 0).profile(outline), Korv::eOk);
    Volumod::Body positioned;
    ASSERT_EQ(qelprofile::extrudeProfile(outline, 0.6, positioned), Korv::eOk);
    ASSERT_EQ(reveals->setFacePosition(outline.ringAt(0), positioned), Korv::eOk);
    positioned.rotate(Volumod::Line3d(Point3d::kNull, Vector3d(1, 0, 0)), Volumod::kPi / 2);
    positioned.translate(Vector3d(0.4, 0.3, 0.5));
    const double jambs = 2 * 0.15 * 0.9, head = 1.0 * 0.15, step = 1.2 * 1.0 - 1.0 * 0.9;
    struct Case {
        unsigned sides;
        bool tagged;
        double quoin;
    };
    for (const Case& c : {Case{4, true, jambs + head + step}, Case{3, false, jambs + head + step},
                          Case{3, true, jambs + step}, Case{2, true, jambs + step}}) {
        SCOPED_TRACE(testing::Message() << c.sides << (c.tagged ? " tagged" : " untagged"));
        double quoin = -1, parallel = -1;
        reveals->quoinArea(&wall, &hole, quoinBody, Volumod::Body(), c.tagged ? positioned : Volumod::Body(), c.sides,
                           quoin, parallel);
        EXPECT_NEAR(quoin, c.quoin, 1e-6);
        EXPECT_EQ(parallel, 0.0) << "no hull: nothing in front of the rebate";
    }
}

// An oval's outline of n chords: the body of 1200 faces whose cap has 1200 edges is rebuilt from
// 120 points; a cap of 999 edges, or a ring of fewer than 1000 segments, is left alone.
TEST_F(RevealTest, OvalsOfAThousandSegmentsAreThinnedToEveryTenthPoint) {
    auto ellipse = [](int n) {
        std::vector<Volumod::Point3d> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * Volumod::kPi * i / n;
            pts.emplace_back(0.6 + 0.6 * std::cos(a), 0.65 + 0.65 * std::sin(a), 0.0);
        }
        return pts;
    };
    auto capEdges = [](const Volumod::Body& body) {
        const Volumod::Face* cap = nullptr;
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
            if (cap == nullptr || f->area() > cap->area()) cap = f;
        return cap != nullptr ? cap->edgeCount() : 0;
    };
    for (auto [n, edges] : {std::pair<int, int>{1200, 120}, {999, 999}}) {
        SCOPED_TRACE(n);
        const std::vector<Volumod::Point3d> pts = ellipse(n);
        Volumod::Body body =
            Volumod::Body::extrusion(pts.data(), nullptr, static_cast<int>(pts.size()), Volumod::Vector3d(0, 0, 0.6));
        const double volume = body.volume();
        ZevaIfReveals::simplifyOvalBody(body);
        EXPECT_EQ(capEdges(body), edges);
        EXPECT_NEAR(body.volume(), volume, 0.001 * volume);
    }
    for (auto [n, segments] : {std::pair<int, int>{1000, 100}, {999, 999}}) {
        KvArray<KvGePoint2d> pts;
        for (const Volumod::Point3d& p : ellipse(n)) pts.append(KvGePoint2d(p.x, p.y));
        QelGeProfile profile;
        ASSERT_EQ(profile.appendRing(new QelGeRing(pts)), Korv::eOk);
        const double area = profile.area();
        ZevaIfReveals::simplifyOvalProfile(profile);
        ASSERT_EQ(profile.numRings(), 1);
        EXPECT_EQ(profile.ringAt(0)->numSegments(), segments) << n;
        EXPECT_NEAR(profile.area(), area, 0.001 * area) << n;
    }
}

TEST_F(RevealTest, NoEndcapStyleDifferentJambsOrNoOpeningGiveNoReveals) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId bare = fill(new QelDbOpening, wallId, 1.0, 1.0, 0.5);
    QzArray<double> inner, outer;
    measure(bare, inner, outer);
    EXPECT_EQ(inner.GetSize(), 0) << "no opening end-cap style";
    EXPECT_EQ(outer.GetSize(), 0);

    KvDbObjectId wallCap;
    ASSERT_EQ(QelDbEndcapStyle::create(db.get(), L"Anschlag", wallCap), Korv::eOk);
    const KvDbObjectId odd = fill(new QelDbOpening, wallId, 1.0, 1.0, 3.0);
    endcaps(odd, wallCap);
    measure(odd, inner, outer);
    EXPECT_EQ(inner.GetSize(), 0) << "the first two end caps differ";
    unsigned sides = 9;
    EXPECT_EQ(reveals->getRevealSides(sides, KvDbObjectId()), Korv::eNullId);
    EXPECT_EQ(sides, 0u);

    inner.Add(1.0);
    reveals->getReveals(nullptr, inner, outer);
    EXPECT_EQ(inner.GetSize(), 0) << "a null opening empties the lists";
}


// ---- window assemblies ----------------------------------------------------------------------

namespace {
// A window assembly 2.40 x 2.20 at 1.0 along the wall, 0.5 above its base, tied to the wall;
// its style has the shape code and, with `frameDepth` above 0, one frame definition that deep.
KvDbObjectId assemblyIn(RevealTest& t, KvDbObjectId wallId, int shape, double frameDepth, double x0 = 1.0) {
    static int n = 0;
    const KvDbObjectId styleId = t.style<QelDbWindowAssemblyStyle>(
        (L"Element" + std::to_wstring(n++)).c_str(), [&](QelDbWindowAssemblyStyle& s) {
            ASSERT_EQ(s.setShapeType(shape), Korv::eOk);
            if (frameDepth > 0) {
                ASSERT_EQ(s.setDefinitions({{L"Feld", 0}}, {{L"Rahmen", frameDepth}}), Korv::eOk);
            }
        });
    auto* a = new QelDbWindowAssembly;
    EXPECT_EQ(a->setBaseline(KvGePoint3d(x0, 0, 0.5), KvGePoint3d(x0 + 2.4, 0, 0.5)), Korv::eOk);
    EXPECT_EQ(a->setHeight(2.20), Korv::eOk);
    EXPECT_EQ(a->setDepth(0.1), Korv::eOk);
    EXPECT_EQ(a->setFrameWidth(0.05), Korv::eOk);
    EXPECT_EQ(a->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId id = t.add(a);
    KvDbObjectPointer<QelDbWall> w(wallId, KvDb::kForWrite);
    KvDbObjectPointer<QelDbWindowAssembly> o(id, KvDb::kForWrite);
    EXPECT_EQ(qelarch::tieToWall(o.object(), w.object()), Korv::eOk);
    return id;
}

Korv::ErrorStatus measureAssembly(KvDbObjectId id, QzArray<double>& inner, QzArray<double>& outer) {
    KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
    EXPECT_EQ(o.openStatus(), Korv::eOk);
    return ZevaIfAssemblyReveals::instance()->getReveals(o.object(), inner, outer);
}
} // namespace

// The hole's perimeter is 9.20; the outer half (+Y) lies in component 0, the inner half
// has 0.09 of component 0 and all of component 1. The frame, 0.06 deep on the assembly's
// right side, covers that much of the inner half.
TEST_F(RevealTest, WindowAssemblyRevealsPerComponentWithoutItsFrame) {
    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId framed = assemblyIn(*this, wallId, 0, 0.06);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    const double pointTol = KvGeContext::gTol.equalPoint(), eps = Volumod::gEpsAbs;
    QzArray<double> inner, outer;
    ASSERT_EQ(measureAssembly(framed, inner, outer), Korv::eOk);
    expectList(inner, {0.03 * 9.2, 0.06 * 9.2});
    expectList(outer, {0.15 * 9.2, 0.0});
    EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << "measuring leaves the drawing as it was";
    EXPECT_EQ(KvGeContext::gTol.equalPoint(), pointTol);
    EXPECT_EQ(Volumod::gEpsAbs, eps);

    // The wall record counts them with the openings' reveals; a window in a cell of the
    // assembly belongs to the assembly and adds none of its own.
    {
        QelGridCell cell;
        cell.upper = KvGePoint2d(1.2, 2.2);
        const KvDbObjectId inCell = add(new QelDbWindow);
        KvDbObjectPointer<QelDbWindowAssembly> a(framed, KvDb::kForWrite);
        KvDbObjectPointer<QelDbWindow> w(inCell, KvDb::kForWrite);
        ASSERT_EQ(a->setCells({cell}), Korv::eOk);
        ASSERT_EQ(qelarch::placeInCell(w.object(), a.object(), 0), Korv::eOk);
    }
    {
        {
            KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
            ASSERT_EQ(wall->anchoredOpenings().size(), 2u) << "the assembly and the window in its cell";
        }
        const std::unique_ptr<QzQntWallData> record = wallRecord(wallId);
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->innerReveals, 0.09 * 9.2, 1e-6);
        EXPECT_NEAR(record->outerReveals, 0.15 * 9.2, 1e-6);
        ASSERT_EQ(record->plies.GetSize(), 2);
        EXPECT_NEAR(record->plies[1].innerReveal, 0.06 * 9.2, 1e-6);
    }

    // Without frame definitions the frame has no depth: the whole hole is reveal.
    const KvDbObjectId bare = assemblyIn(*this, wallId, 0, 0.0, 3.5);
    ASSERT_EQ(measureAssembly(bare, inner, outer), Korv::eOk);
    expectList(inner, {0.09 * 9.2, 0.06 * 9.2});
    expectList(outer, {0.15 * 9.2, 0.0});
}

TEST_F(RevealTest, WindowAssemblyRevealStatuses) {
    ZevaIfAssemblyReveals* adapter = ZevaIfAssemblyReveals::instance();
    QzArray<double> inner, outer;
    inner.Add(1.0);
    EXPECT_EQ(adapter->getReveals(nullptr, inner, outer), Korv::eOk);
    EXPECT_EQ(inner.GetSize(), 0) << "a null object empties the lists";

    const KvDbObjectId wallId = twoPlyWall();
    const KvDbObjectId custom = assemblyIn(*this, wallId, QelOpenShape::kCustom, 0.06);
    EXPECT_EQ(measureAssembly(custom, inner, outer), Korv::eNotImplemented);
    EXPECT_EQ(inner.GetSize(), 0);
    EXPECT_EQ(outer.GetSize(), 0);

    // A modeler that throws while the wall is cut is reported, not taken for "no reveals";
    // wherever it throws, the lists are either whole or empty and the drawing unchanged.
    const KvDbObjectId plain = assemblyIn(*this, wallId, 0, 0.06, 3.5);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    for (int n = 1; n <= 12; ++n) {
        Volumod::testing::failNextBooleans(n);
        const Korv::ErrorStatus es = measureAssembly(plain, inner, outer);
        Volumod::testing::failNextBooleans(0);
        if (n <= 2) {
            EXPECT_EQ(es, Korv::eModelerFailed) << n;
        }
        EXPECT_EQ(inner.GetSize(), es == Korv::eOk ? 2 : 0) << n;
        EXPECT_EQ(outer.GetSize(), inner.GetSize()) << n;
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before) << n;
    }

    // Lists of different length: the second way of measuring the hole refuses them.
    KvArray<void*> one, none;
    one.append(nullptr);
    Volumod::Body body;
    EXPECT_EQ(adapter->getWallOpeningBodyMethod2(body, one, none), Korv::eDataMissing);
    EXPECT_EQ(adapter->getOpeningBody(KvDbObjectId(), body, wallId, one, none), Korv::eBadInput);

    // The midpoint: the middle of a straight plan line, the origin for an arc.
    KvGePoint3d mid;
    ASSERT_EQ(adapter->getMidPoint(plain, mid), Korv::eOk);
    EXPECT_TRUE(mid.isEqualTo(KvGePoint3d(4.7, 0, 0.5)));
    auto* arc = new QelDbCurtainWallLayout;
    ASSERT_EQ(arc->setBaseline(KvGePoint3d(5, 5, 0), KvGePoint3d(9, 5, 0), 1.0), Korv::eOk);
    const KvDbObjectId arcId = add(arc);
    ASSERT_EQ(adapter->getMidPoint(arcId, mid), Korv::eOk);
    EXPECT_TRUE(mid.isEqualTo(KvGePoint3d::kOrigin));
    EXPECT_EQ(adapter->getMidPoint(KvDbObjectId(), mid), Korv::eBadInput);
}


// A corner window at the corner of wall A (running on to the outer face of wall B) turning
// 0.9 into wall B: measured for A, then for B,
// each wall gives one entry per component of its own; another wall as owner gives none. The
// filling adapter is pointed back where it was, and the drawing stays as it was.
TEST_F(RevealTest, CornerWindowIsMeasuredForEachOfItsWalls) {
    const KvDbObjectId wallA = twoPlyWall(6.15);
    const KvDbObjectId wallB = cornerWall();
    auto* c = new QelDbWall;
    ASSERT_EQ(c->set(KvGePoint3d(0, 3, 0), KvGePoint3d(6, 3, 0), 0.30, 2.75), Korv::eOk);
    const KvDbObjectId wallC = add(c);
    const KvDbObjectId frame = style<QelDbWindowStyle>(L"Eckfenster", [](QelDbWindowStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
    });
    auto* window = new QelDbWindow;
    ASSERT_EQ(window->setStyleId(frame), Korv::eOk);
    const KvDbObjectId id = fill(window, wallA, 1.2, 1.5, 4.8);
    turnAtTheCorner(id, wallA, wallB);
    const std::wstring before = kvdump::dumpDatabase(db.get());
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    filling->setOwnerId(KvDbObjectId());
    struct Case {
        KvDbObjectId owner;
        INT_PTR entries;
    } cases[] = {{wallA, 2}, {wallB, 1}, {wallC, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entries);
        reveals->setOwnerId(k.owner);
        QzArray<double> inner, outer;
        measure(id, inner, outer);
        reveals->setOwnerId(KvDbObjectId());
        ASSERT_EQ(inner.GetSize(), k.entries);
        ASSERT_EQ(outer.GetSize(), k.entries);
        double all = 0.0;
        for (INT_PTR i = 0; i < k.entries; ++i) {
            EXPECT_GE(inner[i], 0.0);
            EXPECT_GE(outer[i], 0.0);
            all += inner[i] + outer[i];
        }
        // More than the lining less the frame of the shorter leg's sill, head and jamb, and
        // less than the whole lining of the longer leg with the mitre's face (the stand-in's
        // walls meet square at the corner, so the mitre stands against wall material).
        if (k.entries > 0) {
            EXPECT_GT(all, 0.20 * (2 * 0.6 + 1.5)) << all;
            EXPECT_LT(all, 0.30 * (2 * 1.2 + 1.5) + std::sqrt(2.0) * 0.30 * 1.5) << all;
        }
        EXPECT_TRUE(filling->ownerId().isNull()) << "the filling adapter is pointed back";
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
}

// The corner window's figures by hand, in each of its walls, without a frame: wall A (0.30,
// component 0 of 0.24 on +Y, component 1 of 0.06) runs on to the outer face of wall B; the
// window, 1.5 high from 0.9, has its leg of 1.2 in A up to the joint at (6, 0) on both
// middles. The leg's outline at A's middle (4.8 to 6) goes straight through the wall and is
// cut at the mitre x + y = 6, which shortens only the +Y half: there sill and head are
// 1.2 - y long; the -Y half ends square at x = 6. Neither the mitre nor that end is lined:
// the glass turns there, so there is no jamb (before, the mitre counted 1.5 x sqrt 2 and the
// square end 1.5 per metre of depth, where the stand-in's A runs on beyond them). The jamb
// at x = 4.8 is 1.5 high on both. Each half is split per component: the -Y half is the
// inner one, as for a window that is no corner window. In B (one component, starting at
// A's middle) the leg is 0.9 long: its -X half is cut at the same mitre, its +X half runs
// from B's end at y = 0 to the jamb at y = 0.9. E.g. A's inner component 0: (2 x 1.2 + 1.5)
// 0.09 = 0.351; A's outer: 2 (1.2 x 0.15 - 0.15^2 / 2) + 1.5 x 0.15 = 0.5625; B's outer
// 2 (0.9 x 0.15 - 0.01125) + 0.225 = 0.4725.
TEST_F(RevealTest, CornerWindowFiguresInEachOfItsWallsByHand) {
    const KvDbObjectId wallA = twoPlyWall(6.15);
    const KvDbObjectId wallB = cornerWall();
    const KvDbObjectId frameless = style<QelDbWindowStyle>(L"Eckfenster", [](QelDbWindowStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.0), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.0), Korv::eOk);
    });
    auto add1 = [&](KvDbObjectId wallId, double offset) {
        auto* window = new QelDbWindow;
        EXPECT_EQ(window->setStyleId(frameless), Korv::eOk);
        return fill(window, wallId, 1.2, 1.5, offset);
    };
    const KvDbObjectId id = add1(wallA, 4.8);
    turnAtTheCorner(id, wallA, wallB);
    // Over the depths a to b from the mitre's inner end, of a leg `leg` long: sill, head and
    // the free jamb.
    auto mitred = [&](double a, double b, double leg = 1.2) {
        return 2.0 * (leg * (b - a) - (b * b - a * a) / 2.0) + 1.5 * (b - a);
    };
    // Of the square half: sill, head and the free jamb.
    auto square = [](double a, double b, double leg = 1.2) { return (2.0 * leg + 1.5) * (b - a); };
    const std::wstring before = kvdump::dumpDatabase(db.get());
    struct Case {
        KvDbObjectId owner;
        std::vector<double> inner, outer;
    } cases[] = {
        {wallA, {square(-0.09, 0.0), square(-0.15, -0.09)}, {mitred(0.0, 0.15), 0.0}},
        {wallB, {square(0.0, 0.15, 0.9)}, {mitred(0.0, 0.15, 0.9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner.size());
        reveals->setOwnerId(c.owner);
        QzArray<double> inner, outer;
        measure(id, inner, outer);
        reveals->setOwnerId(KvDbObjectId());
        expectList(inner, c.inner);
        expectList(outer, c.outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }

    // The same window standing alone further along A, with two jambs (the second 1.5 high too):
    // the -Y half inner.
    const KvDbObjectId lone = add1(wallA, 1.0);
    endcaps(lone);
    QzArray<double> loneInner, loneOuter;
    measure(lone, loneInner, loneOuter);
    expectList(loneInner, {square(-0.09, 0.0) + 1.5 * 0.09, square(-0.15, -0.09) + 1.5 * 0.06});
}

// The corner window of the test above, its legs splayed or rebated: the host cuts the splay or the
// rebate at each leg's free jamb only, on the face of each wall on the same side of the corner as
// the window's own face (A's first face, -y, is the corner's outer side, where the leg stands
// whole; its second face the inner side, where the mitre shortens the leg by the depth y from the
// middle). Each leg is lined as a straight window's hole is, split at the wall's middle: sill, head
// and the free jamb, the splay's leaning jamb and widened sill and head, a rebate's narrowed lining
// and its step.
// - Splayed 0.10 over 0.10 from the outer face (it starts 0.05 off the middle): at the distance u
//   from its start the free jamb stands u further out, 1.5 high and sqrt(2) long per unit of depth;
//   over u0 .. u1: 2 (L (u1 - u0) + (u1^2 - u0^2) / 2) + 1.5 sqrt(2) (u1 - u0). In A the plies
//   part at -0.09, 0.04 into the splay: ply 1 takes u 0.04 .. 0.10, ply 0 0 .. 0.04 and the square
//   rest 0.05 deep.
// - Rebated 0.05 over 0.06 from 4 sides from the inner face (0.09 .. 0.15 off the middle): the leg
//   narrowed at the free jamb (L - 0.05), sill and head (1.4 high): 2 ((L - 0.05)(b - a) - (b^2 -
//   a^2) / 2) + 1.4 (b - a) with the mitre, the whole mitred lining 0 .. 0.09, and the step at 0.09:
//   (L - 0.09) 1.5 - (L - 0.14) 1.4 = 0.1 L + 0.061.
// The modeler's boolean of bodies had put all of a splay's lining on one side and missed the jamb.
TEST_F(RevealTest, SplayedOrRebatedCornerWindowLegsAreLinedAsAStraightWindowsHole) {
    const KvDbObjectId wallA = twoPlyWall(6.15);
    const KvDbObjectId wallB = cornerWall();
    const KvDbObjectId frameless = style<QelDbWindowStyle>(L"Eckfenster", [](QelDbWindowStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.0), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.0), Korv::eOk);
    });
    auto* window = new QelDbWindow;
    EXPECT_EQ(window->setStyleId(frameless), Korv::eOk);
    const KvDbObjectId id = fill(window, wallA, 1.2, 1.5, 4.8);
    turnAtTheCorner(id, wallA, wallB);
    auto mitred = [](double a, double b, double leg) {
        return 2.0 * (leg * (b - a) - (b * b - a * a) / 2.0) + 1.5 * (b - a);
    };
    auto square = [](double a, double b, double leg) { return (2.0 * leg + 1.5) * (b - a); };
    auto splayed = [](double u0, double u1, double leg) {
        return 2.0 * (leg * (u1 - u0) + (u1 * u1 - u0 * u0) / 2.0) + 1.5 * std::sqrt(2.0) * (u1 - u0);
    };
    auto rebated = [](double a, double b, double leg) {
        return 2.0 * ((leg - 0.05) * (b - a) - (b * b - a * a) / 2.0) + 1.4 * (b - a);
    };
    auto step = [](double leg) { return 0.1 * leg + 0.061; };
    struct Case {
        bool splay;
        KvDbObjectId owner;
        std::vector<double> inner, outer;
    } cases[] = {
        {true,
         wallA,
         {splayed(0.0, 0.04, 1.2) + square(0.0, 0.05, 1.2), splayed(0.04, 0.10, 1.2)},
         {mitred(0.0, 0.15, 1.2), 0.0}},
        {true, wallB, {splayed(0.0, 0.10, 0.9) + square(0.0, 0.05, 0.9)}, {mitred(0.0, 0.15, 0.9)}},
        {false,
         wallA,
         {square(0.0, 0.09, 1.2), square(0.09, 0.15, 1.2)},
         {mitred(0.0, 0.09, 1.2) + rebated(0.09, 0.15, 1.2) + step(1.2), 0.0}},
        {false, wallB, {square(0.0, 0.15, 0.9)}, {mitred(0.0, 0.09, 0.9) + rebated(0.09, 0.15, 0.9) + step(0.9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.splay << " " << (c.owner == wallA ? "A" : "B"));
        {
            KvDbObjectPointer<QelDbWindow> w(id, KvDb::kForWrite);
            ASSERT_EQ(w->setSplay(c.splay ? 0.10 : 0.0, false, 0.10), Korv::eOk);
            ASSERT_EQ(w->setRebate(c.splay ? 0.0 : 0.05, c.splay ? 0.0 : 0.06, true), Korv::eOk);
        }
        const std::wstring before = kvdump::dumpDatabase(db.get());
        reveals->setOwnerId(c.owner);
        QzArray<double> inner, outer;
        measure(id, inner, outer);
        reveals->setOwnerId(KvDbObjectId());
        expectList(inner, c.inner);
        expectList(outer, c.outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
    }
}

} // namespace

namespace {
// A splayed opening 1.00 x 1.50 (sill 0.90) at 1.00 along a quarter round of radius r, 0.36
// thick, Mauer 0.24 on the inside (R = r - 0.18 .. r + 0.06), Daemm 0.12 outside (.. r + 0.18),
// splay 0.10 from the face y = s 0.18 over the depth d (0.36: through the wall), the hole across
// the opening's chord (x along it from the left jamb, y towards the centre at (f, yc), f = r
// sin(W / 2r), yc = r cos(W / 2r); the splay starts at y0 = s (0.18 - d)). Its faces within a
// ply, split at y0: the splayed part (the splay's side: the outer one for the wall's second,
// left face, s = 1) and the straight rest.
// - Jambs: straight x = 0 and W for s (y0 - y) >= 0, at x = -c and W + c, c = 0.10 s (y - y0)
//   / d, beyond; each in the ply where R1 <= |(x, y) - (f, yc)| <= R2 (the distance falls as y
//   rises, so bisection finds the ends), 1.50 high, the splayed ones sqrt(1 + (0.10 / d)^2)
//   long per unit of y.
// - Head and sill: twice the plan area; a circle of radius R runs inside from xL to xR (the
//   jambs where it meets them, found by bisection as for the volumes), below y0 where |x - f| <
//   q = sqrt(R^2 - (yc - y0)^2) (nowhere below yc - y0); the arc lengths R (asin((b - f) / R) -
//   asin((a - f) / R)) integrated over the ply's radii (Simpson, 4000 steps).
// E.g. r 2, splay through the wall from the left face: Mauer 0 / 1.415964, Daemm 0.097967 (the
// straight hole between the plane y0 = -0.18 and the convex face's circle) / 0.565802; the
// faceted measure gave 0 / 1.415415 and 0.079729 / 0.587608, and at r 5.70 (splay 0.12 deep
// from the right face) it halved the Mauer's lining at the wall's middle, 0.626660 / 0.626046,
// where the hole gives 0.029979 splayed and 1.173611 straight.
TEST_F(RevealTest, ASplayedOpeningInACurvedWallIsLinedOnEachPlysCircles) {
    struct Row {
        double r, turn;
        bool second;
        double depth;
    };
    const double W = 1.0, H = 1.5;
    int n = 0;
    for (const Row& row : {Row{2.0, 0.4, true, 0.36}, Row{5.7, 2.1, false, 0.12}, Row{20.0, 4.0, true, 0.12}}) {
        SCOPED_TRACE(testing::Message() << "r " << row.r);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(-30.0 + 50.0 * n, 15.0 + 35.0 * n, 0.0), row.r, row.turn);
        ++n;
        auto* o = new QelDbOpening;
        ASSERT_EQ(o->setSplay(0.10, row.second, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        const KvDbObjectId opening = fill(o, wallId, W, H, 1.0);
        {
            KvDbObjectId style;
            ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), (L"Leibung " + std::to_wstring(n)).c_str(), style),
                      Korv::eOk);
            KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForRead);
            ASSERT_EQ(reveals->setEndcapStyleId(placed->anchorId(), style), Korv::eOk);
        }
        const double r = row.r;
        const CurvedHoleByHand hand(r, W, H);
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int k = 0; k < 2; ++k) {
            const double splayed = hand.splayLining(row.second, row.depth, plies[k][0], plies[k][1], true);
            const double straight = hand.splayLining(row.second, row.depth, plies[k][0], plies[k][1], false);
            const double wantOuter = row.second ? splayed : straight, wantInner = row.second ? straight : splayed;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
            EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
        }
    }
}
// The curved walls below run counter-clockwise, so the wall's left face (its second) lies on the
// centre's side: as in a straight wall that half of a window's or door's lining is its outer
// reveal (a room inside the arc reads it so); the figures name the centre's half first.
// Rebated plain openings, and splayed or rebated windows and doors, in the curved wall of two
// plies (CurvedHoleByHand's axes; each wall a quarter round turned and off the origin), all
// 1.00 x 1.50 at 1.00 along the wall, sill 0.90; rebates 0.05 wide, splays 0.10.
// - A plain opening's rebate lines its side with the quoin: the narrowed jambs, head and sill in
//   front of the step and the steps themselves (the hole's W x H section at y = ys less the
//   narrowed one, along the line's stretch in the ply); the lining behind the step goes to the
//   other side (the second face's side is the outer one).
// - A window or door is lined by the hole's faces in each ply, halved at the middle circle r,
//   less the frame's band r -/+ 0.05 (the frame 0.10 deep about the window's axis, which lies on
//   that circle); a door's sill (it has no bar there) is lined in the band too, less the
//   frame's two feet (x 0 .. 0.05 and W - 0.05 .. W over the band's radii).
// Rebates by hand (CurvedHoleByHand::rebateLining): the jambs' lines between the ply's circles
// in closed form, head and sill by arcs over the radii, the steps along the line y = ys; the
// splays as in the test above. E.g. r 2, a plain opening rebated 0.12 deep from the second face
// on 4 sides: Mauer 0.685221 behind the step (inner) / 0.697948 the quoin (outer), Daemm
// 0.612746 / 0; r 5.70, a window splayed through the wall from the second face: Mauer 0.723693
// (r - 0.18 .. r - 0.05) / 0.053559 (r + 0.05 .. r + 0.06), Daemm 0 / 0.633004. Before, a
// window's or door's splay was lined as the box of the hole's extent and a plain opening's
// rebate by the faceted body's chords.
TEST_F(RevealTest, RebatedOpeningsAndSplayedOrRebatedWindowsAndDoorsInACurvedWallAreLinedOnTheCircles) {
    enum Kind { kPlain, kWindow, kDoor };
    struct Row {
        Kind kind;
        double r, turn;
        bool splay; // else a rebate
        bool second;
        double depth;
        int sides;
    };
    const double W = 1.0, H = 1.5, rw = 0.05;
    const Row rows[] = {
        {kPlain, 2.0, 0.4, false, true, 0.12, 4},   {kPlain, 5.7, 2.1, false, false, 0.06, 3},
        {kPlain, 20.0, 4.0, false, false, 0.12, 2}, {kWindow, 5.7, 1.2, true, true, 0.36, 0},
        {kWindow, 2.0, 5.0, false, false, 0.12, 4}, {kWindow, 20.0, 3.0, true, false, 0.12, 0},
        {kDoor, 20.0, 0.9, true, false, 0.12, 0},   {kDoor, 5.7, 3.6, false, true, 0.12, 2},
        {kDoor, 2.0, 2.5, false, false, 0.08, 4},
    };
    const KvDbObjectId windowStyle = style<QelDbWindowStyle>(L"Fenster rund", [](QelDbWindowStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
        ASSERT_EQ(st.setSashWidth(0.05), Korv::eOk);
    });
    const KvDbObjectId doorStyle = style<QelDbDoorStyle>(L"Tuer rund", [](QelDbDoorStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
    });
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(40.0 - 45.0 * n, -20.0 + 30.0 * n, 0.0), row.r, row.turn);
        ++n;
        QelDbOpeningBase* o = row.kind == kPlain    ? static_cast<QelDbOpeningBase*>(new QelDbOpening)
                              : row.kind == kWindow ? static_cast<QelDbOpeningBase*>(new QelDbWindow)
                                                    : static_cast<QelDbOpeningBase*>(new QelDbDoor);
        if (row.kind != kPlain) {
            ASSERT_EQ(o->setStyleId(row.kind == kWindow ? windowStyle : doorStyle), Korv::eOk);
        }
        if (row.splay) {
            ASSERT_EQ(o->setSplay(0.10, row.second, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        } else {
            ASSERT_EQ(o->setRebate(rw, row.depth, row.second, row.sides), Korv::eOk);
        }
        const KvDbObjectId opening = fill(o, wallId, W, H, 1.0);
        {
            KvDbObjectId endcap;
            ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), (L"Rund " + std::to_wstring(n)).c_str(), endcap),
                      Korv::eOk);
            KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForRead);
            ASSERT_EQ(reveals->setEndcapStyleId(placed->anchorId(), endcap), Korv::eOk);
        }
        const double r = row.r;
        const CurvedHoleByHand hand(r, W, H);
        auto part = [&](double p, double q, bool front) {
            return row.splay ? hand.splayLining(row.second, row.depth, p, q, front)
                             : hand.rebateLining(row.second, row.depth, rw, row.sides, p, q, front);
        };
        // A window's or door's lining between the radii a and b.
        const double f0 = r - 0.05, f1 = r + 0.05;
        auto framed = [&](double a, double b) {
            double sum = 0.0;
            for (const auto& [p, q] : {std::pair(a, std::min(b, f0)), std::pair(std::max(a, f1), b)})
                if (q > p) sum += part(p, q, true) + part(p, q, false);
            const double p = std::max(a, f0), q = std::min(b, f1);
            if (row.kind == kDoor && q > p)
                sum += hand.rectIn(0.0, W, -1.0, 1.0, p, q) - hand.rectIn(0.0, 0.05, -1.0, 1.0, p, q) -
                       hand.rectIn(W - 0.05, W, -1.0, 1.0, p, q);
            return sum;
        };
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        for (int k = 0; k < 2; ++k) {
            const double lo = plies[k][0], hi = plies[k][1];
            double wantInner = 0.0, wantOuter = 0.0;
            if (row.kind == kPlain) {
                const double quoin = part(lo, hi, true), rest = part(lo, hi, false);
                wantOuter = row.second ? quoin : rest;
                wantInner = row.second ? rest : quoin;
            } else {
                wantOuter = std::min(hi, r) > lo ? framed(lo, std::min(hi, r)) : 0.0;
                wantInner = hi > std::max(lo, r) ? framed(std::max(lo, r), hi) : 0.0;
            }
            EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
        }
    }
}
// A door 1.00 x 2.00 standing on the floor of the two-ply curved wall (CurvedHoleByHand's axes,
// a quarter round turned and off the origin), rebated 0.05 on four sides from the first face
// (y = -0.18) over the depth d: in front of the step y = ys = -(0.18 - d) the hole is x 0.05 ..
// 0.95, z 0.05 .. 1.95. Each ply is lined by the hole's faces between its circles, halved at the
// middle circle r, less the frame's band r -/+ 0.05: behind the step the jambs x = 0 and 1 over
// 2.00 and the head over 0 .. 1 (no sill: the hole meets the wall's foot); in front of it the
// narrowed jambs over 1.90, the narrowed head and the rebate's own sill at z 0.05 (wall stands
// under it), and the steps, the 1 x 2 section less the 0.90 x 1.90 one along y = ys. So each
// part is CurvedHoleByHand::rebateLining less one head-sized plan behind the step (rectIn 0 .. 1
// from ys across). E.g. r 2, d 0.06: Mauer 0.670925 / 0.070544, Daemm 0 / 1.004453. At r 2 the
// step plane of d 0.06 .. 0.10 passes within 0.01 of the plies' faceted boundary circle r +
// 0.06 (ys + yc = 2.0578 at d 0.06): the union of the hole's two ply pieces failed in the
// modeler and the door had no reveals at all.
TEST_F(RevealTest, ADoorOnTheFloorRebatedOnFourSidesInACurvedWallIsLinedOnTheCirclesAtEveryDepth) {
    const double W = 1.0, H = 2.0, rw = 0.05;
    const KvDbObjectId doorStyle = style<QelDbDoorStyle>(L"Tuer Falz", [](QelDbDoorStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
    });
    int n = 0;
    for (const double r : {2.0, 5.7, 20.0})
        for (const double d : {0.02, 0.06, 0.10}) {
            SCOPED_TRACE(testing::Message() << "r " << r << " depth " << d);
            const KvDbObjectId wallId =
                curvedTwoPlyWall(KvGePoint3d(-60.0 + 25.0 * n, 35.0 - 20.0 * n, 0.0), r, 0.3 + 0.7 * n);
            ++n;
            auto* door = new QelDbDoor;
            ASSERT_EQ(door->setStyleId(doorStyle), Korv::eOk);
            ASSERT_EQ(door->setRebate(rw, d, false, 4), Korv::eOk);
            ASSERT_EQ(door->setSize(W, H), Korv::eOk);
            const KvDbObjectId opening = add(door);
            {
                KvDbObjectPointer<QelDbWall> w(wallId, KvDb::kForWrite);
                KvDbObjectPointer<QelDbDoor> o(opening, KvDb::kForWrite);
                ASSERT_EQ(o->anchorTo(w.object(), 1.0, 0.0), Korv::eOk);
            }
            {
                KvDbObjectId endcap;
                ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), (L"Falz " + std::to_wstring(n)).c_str(), endcap),
                          Korv::eOk);
                KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForRead);
                ASSERT_EQ(reveals->setEndcapStyleId(placed->anchorId(), endcap), Korv::eOk);
            }
            const CurvedHoleByHand hand(r, W, H);
            const double ys = -(0.18 - d), f0 = r - 0.05, f1 = r + 0.05;
            auto part = [&](double p, double q, bool front) {
                const double lining = hand.rebateLining(false, d, rw, 4, p, q, front);
                return front ? lining : lining - hand.rectIn(0.0, W, ys, 1.0, p, q);
            };
            auto framed = [&](double a, double b) {
                double sum = 0.0;
                for (const auto& [p, q] : {std::pair(a, std::min(b, f0)), std::pair(std::max(a, f1), b)})
                    if (q > p) sum += part(p, q, true) + part(p, q, false);
                return sum;
            };
            QzArray<double> inner, outer;
            measure(opening, inner, outer);
            ASSERT_EQ(inner.GetSize(), 2);
            ASSERT_EQ(outer.GetSize(), 2);
            const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
            for (int k = 0; k < 2; ++k) {
                const double lo = plies[k][0], hi = plies[k][1];
                const double wantOuter = std::min(hi, r) > lo ? framed(lo, std::min(hi, r)) : 0.0;
                const double wantInner = hi > std::max(lo, r) ? framed(std::max(lo, r), hi) : 0.0;
                EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
                EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
            }
        }
}
// A door 1.00 x 1.50 on a sill of 0.90 in the two-ply curved wall (CurvedHoleByHand's axes),
// its frame 0.05 wide and 0.10 deep about the middle circle r, rebated so deep that the rebate
// reaches into the frame's band r -/+ 0.05. Out of the band each ply is lined as in the table
// above (CurvedHoleByHand::rebateLining). In the band only the door's sill is lined (a door
// frame has no bar at its foot), but where the frame's feet stand: in front of the step the sill
// is the rebate's, x rw .. 1 - rw, behind it x 0 .. 1, and the feet stand on x 0 .. 0.05 and
// 0.95 .. 1. So the band's sill is the plan of x max(0.05, rw) .. 1 - max(0.05, rw) in front of
// the step plus x 0.05 .. 0.95 behind it, between the band's circles. E.g. r 2, rw 0.05, 0.20
// deep from the first face (the step at y 0.02), 4 sides: Mauer 0.783619 / 0.092223, of which
// the band's sill 0.045399 / 0.045379. The feet taken off over the band's whole radii (as
// before) gave less by their part in front of the step, where no sill lies under them: every
// row failed.
TEST_F(RevealTest, ADoorsFeetAreTakenOffOnlyWhereItsRebatedSillLiesUnderThem) {
    struct Row {
        double r, turn, rw, depth;
        bool second;
        int sides;
    };
    const double W = 1.0, H = 1.5, fw = 0.05;
    const Row rows[] = {
        {2.0, 0.7, 0.05, 0.20, false, 4},
        {5.7, 2.9, 0.08, 0.22, true, 3},
        {20.0, 4.4, 0.03, 0.24, false, 2},
        {5.7, 1.6, 0.05, 0.18, true, 4},
    };
    const KvDbObjectId doorStyle = style<QelDbDoorStyle>(L"Tuer Band", [](QelDbDoorStyle& st) {
        ASSERT_EQ(st.setFrameWidth(0.05), Korv::eOk);
        ASSERT_EQ(st.setFrameDepth(0.10), Korv::eOk);
    });
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(25.0 - 40.0 * n, 60.0 - 25.0 * n, 0.0), row.r, row.turn);
        ++n;
        auto* door = new QelDbDoor;
        ASSERT_EQ(door->setStyleId(doorStyle), Korv::eOk);
        ASSERT_EQ(door->setRebate(row.rw, row.depth, row.second, row.sides), Korv::eOk);
        const KvDbObjectId opening = fill(door, wallId, W, H, 1.0);
        {
            KvDbObjectId endcap;
            ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), (L"Band " + std::to_wstring(n)).c_str(), endcap),
                      Korv::eOk);
            KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForRead);
            ASSERT_EQ(reveals->setEndcapStyleId(placed->anchorId(), endcap), Korv::eOk);
        }
        const double r = row.r, f0 = r - 0.05, f1 = r + 0.05;
        const CurvedHoleByHand hand(r, W, H);
        const double s = row.second ? 1.0 : -1.0, ys = s * (0.18 - row.depth), q = std::max(fw, row.rw);
        // y of the part in front of the step and of the part behind it.
        const double frontLo = row.second ? ys : -1.0, frontHi = row.second ? 1.0 : ys;
        const double backLo = row.second ? -1.0 : ys, backHi = row.second ? ys : 1.0;
        auto band = [&](double a, double b) {
            return hand.rectIn(q, W - q, frontLo, frontHi, a, b) + hand.rectIn(fw, W - fw, backLo, backHi, a, b);
        };
        auto framed = [&](double a, double b) {
            double sum = 0.0;
            for (const auto& [p, e] : {std::pair(a, std::min(b, f0)), std::pair(std::max(a, f1), b)})
                if (e > p)
                    sum += hand.rebateLining(row.second, row.depth, row.rw, row.sides, p, e, true) +
                           hand.rebateLining(row.second, row.depth, row.rw, row.sides, p, e, false);
            const double p = std::max(a, f0), e = std::min(b, f1);
            return e > p ? sum + band(p, e) : sum;
        };
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int k = 0; k < 2; ++k) {
            const double lo = plies[k][0], hi = plies[k][1];
            const double wantOuter = std::min(hi, r) > lo ? framed(lo, std::min(hi, r)) : 0.0;
            const double wantInner = hi > std::max(lo, r) ? framed(std::max(lo, r), hi) : 0.0;
            EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
        }
    }
}
// Arched and oval windows, 1.00 wide, in the two-ply curved wall
// (CurvedHoleByHand's axes, x from the left jamb, the centre at x = f), on a sill of 0.90, the
// frame 0.10 deep about the middle circle r. Each ply is lined along the outline's true curve,
// halved at r and less the frame's band r -/+ 0.05: the jambs' lines in the ring times their
// straight height, the sill's plan, and the curve: at each of its points the line across the
// wall there within the ring (CurvedHoleByHand::lineIn) times the curve's length element. An
// arch of the rise e runs on the circle of radius R = (0.25 + e^2) / 2e through (0, H - e),
// (0.5, H), (1, H - e): x = 0.5 + R sin phi, |phi| <= atan2(0.5, R - e), ds = R dphi; the oval
// x = 0.5 + 0.5 cos t, ds = hypot(0.5 sin t, H/2 cos t) dt. E.g. r 2, half round (e
// 0.5) 1.00 x 1.50: Mauer 0.609202 / 0.046670, Daemm 0 / 0.559322; the arch alone on the Mauer's
// centre's part (r - 0.18 .. r - 0.05) 0.207951, about its developed length pi x 0.5 = 1.570796
// times that part's depth 0.13. Before, the faceted hole's chords were lined.
// The last row is a door with a half round (e 0.5), 1.00 x 2.20, on the floor at r 5.7, its
// frame 0.05 wide: lined as the windows but with no sill (it stands on the wall's foot, so no
// wall face lies under it) and no frame bar at its foot. Mauer outer (5.52 .. 5.65, 0.13 deep):
// the arch 0.204615 (pi x 0.5 x 0.13 = 0.204204, the lines a little longer off the centre's
// line: sqrt(q^2 - u^2) - sqrt(p^2 - u^2) for |u| <= 0.5 from it) plus the two jambs
// 2 x (2.20 - 0.50) x 0.13 x 1.00403 = 0.443782, together 0.648397; Mauer inner (5.75 .. 5.76)
// 0.049867 and Daemm inner (5.76 .. 5.88) 0.598359, about (pi x 0.5 + 3.40) x 0.01 and x 0.12.
// Turned so, the door had no reveals at all: the modeler refused the union of the hole's two
// ply pieces, which a window or door is not measured from. An oval door 1.00 x 2.00 on the floor
// at r 5.7 is lined along the oval as the windows, and in the frame's band also along the oval's
// lowest stretch, where the frame has no bar (z <= 0.05, x 0.05 .. 0.95: |s| <= acos(0.95) =
// 0.317560 about the foot), 0.016633 on each side of r, about 0.3327 long x 0.05. The oval's
// length, about 4.8442 (pi (4.5 - sqrt(2.5 x 3.5))), gives Mauer 0.647853 (4.8442 x 0.13 x
// 1.0023 + 0.016633) / 0.065182 (x 0.01 + 0.016633), Daemm 0 / 0.582556 (x 0.12); the faceted
// path it took before gave 0.924601 on both sides.
TEST_F(RevealTest, ArchedAndOvalWindowsInACurvedWallAreLinedAlongTheirCurves) {
    struct Row {
        int code;
        double r, turn, rise, H;
        bool door = false;
    };
    const double W = 1.0;
    const Row rows[] = {
        {QelOpenShape::kArchedTop, 2.0, 0.5, 0.5, 1.5},   {QelOpenShape::kArchedTop, 5.7, 2.3, 0.2, 1.4},
        {QelOpenShape::kOval, 20.0, 4.1, 0.0, 1.5},       {QelOpenShape::kOval, 2.0, 1.1, 0.0, 0.8},
        {QelOpenShape::kArchedTop, 20.0, 5.6, 0.15, 1.2}, {QelOpenShape::kArchedTop, 5.7, 4.1, 0.5, 2.2, true},
        {QelOpenShape::kOval, 5.7, 1.1, 0.0, 2.0, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r << " shape " << row.code);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(-15.0 + 35.0 * n, -45.0 + 20.0 * n, 0.0), row.r, row.turn);
        const std::wstring name = L"Bogen " + std::to_wstring(n);
        ++n;
        const KvDbObjectId st = row.door ? style<QelDbDoorStyle>(name.c_str(),
                                                                 [&](QelDbDoorStyle& d) {
                                                                     ASSERT_EQ(d.setFrameWidth(0.05), Korv::eOk);
                                                                     ASSERT_EQ(d.setFrameDepth(0.10), Korv::eOk);
                                                                     ASSERT_EQ(d.setShapeType(row.code), Korv::eOk);
                                                                 })
                                         : style<QelDbWindowStyle>(name.c_str(), [&](QelDbWindowStyle& w) {
                                               ASSERT_EQ(w.setFrameWidth(0.05), Korv::eOk);
                                               ASSERT_EQ(w.setFrameDepth(0.10), Korv::eOk);
                                               ASSERT_EQ(w.setSashWidth(0.05), Korv::eOk);
                                               ASSERT_EQ(w.setShapeType(row.code), Korv::eOk);
                                           });
        QelDbOpeningBase* o = row.door ? static_cast<QelDbOpeningBase*>(new QelDbDoor) : new QelDbWindow;
        ASSERT_EQ(o->setStyleId(st), Korv::eOk);
        ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        ASSERT_EQ(o->setSize(W, row.H), Korv::eOk);
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, 1.0, row.door ? 0.0 : 0.9, name));
        const double r = row.r, H = row.H, f0 = r - 0.05, f1 = r + 0.05;
        const CurvedHoleByHand hand(r, W, H);
        auto across = [&](double x, double p, double q) { return hand.lineIn(x, -1.0, 1.0, p, q); };
        auto curve = [&](double p, double q) { return hand.curveIn(row.code == QelOpenShape::kOval, row.rise, p, q); };
        auto lining = [&](double a, double b) {
            double sum = 0.0;
            for (const auto& [p, q] : {std::pair(a, std::min(b, f0)), std::pair(std::max(a, f1), b)}) {
                if (!(q > p)) continue;
                sum += curve(p, q);
                if (row.code != QelOpenShape::kOval)
                    sum += (across(0.0, p, q) + across(W, p, q)) * (H - row.rise) +
                           (row.door ? 0.0 : hand.rectIn(0.0, W, -1.0, 1.0, p, q));
            }
            // An oval door's bare foot in the frame's band: the oval's points with z <= 0.05 and
            // x in 0.05 .. 0.95, t = -pi/2 + s, |s| <= min(acos(1 - 0.05 / (H/2)), asin(0.9)).
            const double p = std::max(a, f0), q = std::min(b, f1);
            if (row.door && row.code == QelOpenShape::kOval && q > p) {
                const int steps = 4000;
                const double end = std::min(std::acos(1.0 - 0.05 / (H / 2)), std::asin(0.9));
                double foot = 0.0;
                for (int i = 0; i <= steps; ++i) {
                    const double u = -end + 2 * end * i / steps;
                    const double w = i == 0 || i == steps ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0);
                    foot +=
                        w * across(0.5 + 0.5 * std::sin(u), p, q) * std::hypot(0.5 * std::cos(u), H / 2 * std::sin(u));
                }
                sum += foot * 2 * end / steps / 3.0;
            }
            return sum;
        };
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int k = 0; k < 2; ++k) {
            const double lo = plies[k][0], hi = plies[k][1];
            const double wantOuter = std::min(hi, r) > lo ? lining(lo, std::min(hi, r)) : 0.0;
            const double wantInner = hi > std::max(lo, r) ? lining(std::max(lo, r), hi) : 0.0;
            EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
        }
    }
}
// Plain openings (no frame) in the two-ply curved wall (CurvedHoleByHand's axes; each wall a
// quarter round turned and off the origin, two of them turned 4.1 as the arched door whose
// reveals the modeler's union of the hole's ply pieces once took), 1.00 wide at 1.00 along the
// wall. Each ply is lined on its circles, halved at the middle circle r: the jambs' lines
// between the ply's circles (lineIn) times their straight height, the head's and the sill's
// plans between the jambs (rectIn), each only where wall lies beyond it (no sill on the floor,
// no head at the wall's top, 2.75), and an arch or oval along its true curve (curveIn). As in a
// straight wall (and as a splayed plain opening in a curved wall) the half at the wall's second
// face, its left, here the centre's side, is the outer reveal. E.g. row 0, r 2, 1.00 x 1.50 on
// a sill of 0.90, the Mauer's half 1.82 .. 2.00 towards the centre: the jambs' lines at u =
// -0.494808 and 0.505192 from the centre's line (f = 2 sin 0.25), sqrt(2.00^2 - u^2) -
// sqrt(1.82^2 - u^2) = 0.186378 and 0.186664, times 1.50 = 0.559563, head and sill 2 x 0.182128
// (about 0.18 x 1.00, the ring's plan between the jambs) = 0.364256, together 0.923819 (outer);
// its half 2.00 .. 2.06 0.306972 (inner); Daemm 0.612746 (inner) / 0 (outer). Row 2, a half
// round 1.00 x 2.20 on the floor at r 5.7 turned 4.1 (the arched door's place): Mauer outer
// 0.897753 (the arch 0.283308 ~ pi x 0.5 x 0.18 = 0.282743, the jambs 1.70 x (0.180718 +
// 0.180721) = 0.614446, no sill), inner 0.299209, Daemm 0.598359 / 0. Row 4 stands at the
// wall's top (sill 1.25 + 1.50 = 2.75): no head, Mauer 0.240062 / 0.720189. Before, the halves
// were cut by the plane across the wall's chord, not the opening's: row 0 gave Mauer 1.230027 /
// 0.373181 and Daemm 0.614496 / 0.186590 (more than the lining on both plies).
TEST_F(RevealTest, PlainOpeningsInACurvedWallAreLinedOnTheCircles) {
    struct Row {
        int code;
        double r, turn, sill, H, rise;
    };
    const double W = 1.0, top = 2.75;
    const Row rows[] = {
        {QelOpenShape::kRectangular, 2.0, 4.1, 0.9, 1.5, 0.0},   {QelOpenShape::kRectangular, 5.7, 4.1, 0.0, 2.0, 0.0},
        {QelOpenShape::kArchedTop, 5.7, 4.1, 0.0, 2.2, 0.5},     {QelOpenShape::kArchedTop, 20.0, 1.1, 0.9, 1.4, 0.2},
        {QelOpenShape::kRectangular, 20.0, 0.5, 1.25, 1.5, 0.0}, {QelOpenShape::kOval, 2.0, 2.3, 0.9, 1.2, 0.0},
        {QelOpenShape::kArchedTop, 2.0, 5.6, 0.9, 1.5, 0.5},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r << " shape " << row.code);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(25.0 - 40.0 * n, 60.0 - 25.0 * n, 0.0), row.r, row.turn);
        ++n;
        auto* o = new QelDbOpening;
        ASSERT_EQ(o->setOwnShapeType(row.code), Korv::eOk);
        ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        ASSERT_EQ(o->setSize(W, row.H), Korv::eOk);
        const KvDbObjectId opening = add(o);
        {
            KvDbObjectPointer<QelDbWall> w(wallId, KvDb::kForWrite);
            KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForWrite);
            ASSERT_EQ(placed->anchorTo(w.object(), 1.0, row.sill), Korv::eOk);
        }
        {
            KvDbObjectId endcap;
            ASSERT_EQ(QelDbOpeningEndcapStyle::create(db.get(), (L"Offen " + std::to_wstring(n)).c_str(), endcap),
                      Korv::eOk);
            KvDbObjectPointer<QelDbOpeningBase> placed(opening, KvDb::kForRead);
            ASSERT_EQ(reveals->setEndcapStyleId(placed->anchorId(), endcap), Korv::eOk);
        }
        const double r = row.r, H = row.H;
        const bool oval = row.code == QelOpenShape::kOval, arched = row.rise > 0.0;
        const double heads = !arched && !oval && row.sill + H < top - 1e-9 ? 1.0 : 0.0,
                     sills = !oval && row.sill > 0.0 ? 1.0 : 0.0;
        const CurvedHoleByHand hand(r, W, H);
        auto lining = [&](double p, double q) {
            if (!(q > p)) return 0.0;
            if (oval) return hand.curveIn(true, 0.0, p, q);
            double sum = (hand.lineIn(0.0, -1.0, 1.0, p, q) + hand.lineIn(W, -1.0, 1.0, p, q)) * (H - row.rise) +
                         hand.rectIn(0.0, W, -1.0, 1.0, p, q) * (heads + sills);
            if (arched) sum += hand.curveIn(false, row.rise, p, q);
            return sum;
        };
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int k = 0; k < 2; ++k) {
            const double lo = plies[k][0], hi = plies[k][1];
            // The half towards the centre lies at the second face (the wall's left): the outer one.
            const double wantOuter = lining(lo, std::min(hi, r)), wantInner = lining(std::max(lo, r), hi);
            EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
        }
    }
}
// Splayed arches and ovals, 1.00 wide at 1.00 along the two-ply curved wall (CurvedHoleByHand's
// axes; quarter rounds turned and off the origin), each splayed by 0.10 from one face over a
// depth: lined along the outline's true curve as it widens in front of the splay's start
// (CurvedHoleByHand::splayCurveLining). A plain opening gives each ply's splayed part to the
// splay's side and the rest to the other (the second face's side is the outer one); a window or
// door is lined on both parts, halved at the middle circle r and less the frame's band r -/+
// 0.05. E.g. row 0, a half round 1.00 x 1.50 on a sill of 0.90 at r 2, splayed through the wall
// from the second face (the jambs stand out by 0.10 (y + 0.18) / 0.36; the arch about pi x 0.5
// long, the jambs 1.00, the sill 1.00 widening to 1.20): the Mauer's splayed part (outer)
// 1.292258, and 0.103177 (inner) behind the splay's start, the plane y = -0.18, which the wall's
// curved first face passes beyond off the jambs (at the chord's middle it runs at y = 1.937825 -
// 2.18 = -0.242175); the Daemm's splayed stretch gives 0.500510. Before, a plain opening's splayed arch
// was lined along the faceted hole's chords (row 0: Mauer 0.103387 / 1.291443, Daemm 0.499897),
// a window's halves were cut by the plane across the wall's chord (row 3: Mauer 0.425860 /
// 0.482695 for 0.610246 / 0.048773) and the splayed door (row 5) had no reveals at all. Row 6, a
// segment-arch door on a sill of 0.30, splayed through the wall from the second face: in the
// frame's band, which has no bar at the foot, its sill is lined (as it widens) but where the
// jambs' feet stand (each 0.05 wide across the band's plan); before, it went to the faceted
// measurement. Rows 7, 8 are splayed oval doors, on the floor at r 5.7 (splayed through from the
// first face) and on a sill of 0.30 at r 2 (0.24 deep from the second): lined along the oval as
// the windows, and in the band along its lowest stretch, where the frame has no bar (z <= 0.05
// and x 0.05 .. 0.95: t within -pi/2 + min(acos(1 - 0.05 / (H / 2)), asin(0.90)) of the foot on
// each half; splayCurveLining's footBand), on the sill with its foot strip as it widens. Without
// that stretch row 7's Mauer would be 0.054069 / 0.691502 for 0.070007 / 0.707449.
TEST_F(RevealTest, SplayedArchesAndOvalsInACurvedWallAreLinedAlongTheirCurves) {
    enum Kind { kPlain, kWindow, kDoor };
    struct Row {
        Kind kind;
        int code;
        double r, turn, H, rise, sill;
        bool second;
        double depth;
    };
    const double W = 1.0;
    const Row rows[] = {
        {kPlain, QelOpenShape::kArchedTop, 2.0, 4.1, 1.5, 0.5, 0.9, true, 0.36},
        {kPlain, QelOpenShape::kOval, 5.7, 1.1, 1.2, 0.0, 0.9, false, 0.12},
        {kPlain, QelOpenShape::kArchedTop, 20.0, 5.6, 1.4, 0.2, 0.9, true, 0.12},
        {kWindow, QelOpenShape::kArchedTop, 5.7, 4.1, 1.5, 0.5, 0.9, false, 0.36},
        {kWindow, QelOpenShape::kOval, 20.0, 0.5, 1.5, 0.0, 0.9, true, 0.12},
        {kDoor, QelOpenShape::kArchedTop, 2.0, 2.3, 2.2, 0.5, 0.0, false, 0.12},
        {kDoor, QelOpenShape::kArchedTop, 5.7, 0.8, 2.0, 0.25, 0.30, true, 0.36},
        {kDoor, QelOpenShape::kOval, 5.7, 3.7, 2.2, 0.0, 0.0, false, 0.36},
        {kDoor, QelOpenShape::kOval, 2.0, 5.2, 2.0, 0.0, 0.30, true, 0.24},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r << " shape " << row.code);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(-60.0 + 30.0 * n, 35.0 - 45.0 * n, 0.0), row.r, row.turn);
        const std::wstring name = L"Schraeg " + std::to_wstring(n);
        ++n;
        QelDbOpeningBase* o = nullptr;
        if (row.kind == kPlain) {
            auto* plain = new QelDbOpening;
            EXPECT_EQ(plain->setOwnShapeType(row.code), Korv::eOk);
            o = plain;
        } else {
            const KvDbObjectId st = row.kind == kDoor
                                        ? style<QelDbDoorStyle>(name.c_str(),
                                                                [&](QelDbDoorStyle& d) {
                                                                    ASSERT_EQ(d.setFrameWidth(0.05), Korv::eOk);
                                                                    ASSERT_EQ(d.setFrameDepth(0.10), Korv::eOk);
                                                                    ASSERT_EQ(d.setShapeType(row.code), Korv::eOk);
                                                                })
                                        : style<QelDbWindowStyle>(name.c_str(), [&](QelDbWindowStyle& w) {
                                              ASSERT_EQ(w.setFrameWidth(0.05), Korv::eOk);
                                              ASSERT_EQ(w.setFrameDepth(0.10), Korv::eOk);
                                              ASSERT_EQ(w.setSashWidth(0.05), Korv::eOk);
                                              ASSERT_EQ(w.setShapeType(row.code), Korv::eOk);
                                          });
            o = row.kind == kDoor ? static_cast<QelDbOpeningBase*>(new QelDbDoor) : new QelDbWindow;
            EXPECT_EQ(o->setStyleId(st), Korv::eOk);
        }
        ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        ASSERT_EQ(o->setSize(W, row.H), Korv::eOk);
        ASSERT_EQ(o->setSplay(0.10, row.second, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, 1.0, row.sill, name));
        const double r = row.r, f0 = r - 0.05, f1 = r + 0.05;
        const bool oval = row.code == QelOpenShape::kOval, sill = row.sill > 0.0;
        const CurvedHoleByHand hand(r, W, row.H);
        auto part = [&](double p, double q, bool splayed) {
            return q > p ? hand.splayCurveLining(row.second, row.depth, oval, row.rise, sill, p, q, splayed) : 0.0;
        };
        auto framed = [&](double a, double b) {
            double sum = 0.0;
            for (const auto& [p, q] : {std::pair(a, std::min(b, f0)), std::pair(std::max(a, f1), b)})
                sum += part(p, q, true) + part(p, q, false);
            // A door on a sill: in the band its sill (the lining with a sill less that without)
            // but where the jambs' feet stand, 0 .. 0.05 and W - 0.05 .. W.
            const double p = std::max(a, f0), q = std::min(b, f1);
            if (row.kind == kDoor && sill && !oval && q > p)
                for (const bool splayed : {true, false})
                    sum += hand.splayCurveLining(row.second, row.depth, oval, row.rise, true, p, q, splayed) -
                           hand.splayCurveLining(row.second, row.depth, oval, row.rise, false, p, q, splayed);
            if (row.kind == kDoor && sill && !oval && q > p)
                sum -= hand.rectIn(0.0, 0.05, -1.0, 1.0, p, q) + hand.rectIn(W - 0.05, W, -1.0, 1.0, p, q);
            // An oval door: in the band its lowest stretch, where the frame has no bar.
            if (row.kind == kDoor && oval && q > p)
                for (const bool splayed : {true, false})
                    sum += hand.splayCurveLining(row.second, row.depth, true, 0.0, sill, p, q, splayed,
                                                 std::numeric_limits<double>::max(), 0.05);
            return sum;
        };
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int k = 0; k < 2; ++k) {
            const double lo = plies[k][0], hi = plies[k][1];
            double wantInner = 0.0, wantOuter = 0.0;
            if (row.kind == kPlain) {
                const double splayed = part(lo, hi, true), straight = part(lo, hi, false);
                wantOuter = row.second ? splayed : straight;
                wantInner = row.second ? straight : splayed;
            } else {
                wantOuter = std::min(hi, r) > lo ? framed(lo, std::min(hi, r)) : 0.0;
                wantInner = hi > std::max(lo, r) ? framed(std::max(lo, r), hi) : 0.0;
            }
            EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
        }
    }
}
// By hand: the lining of an outline W x H in a straight wall across a slab of its plies, in the
// opening's axes (x along the wall from the left jamb, y across towards the second face, z up
// from the sill). The outline's curve and jambs are a polyline of 20000 chords through points of
// the true curve (a chord sum, so no formula the code integrates): a half round or segment arch
// of the rise e on the circle through (0, H - e), (W/2, H), (W, H - e) over its jambs, or the
// oval of the box. Splayed by k per unit of depth from the start y0 towards the face it stands
// on, the outline at the depth u = |y - y0| in front of y0 has each half moved out along x by k u
// (its heights kept): each chord (dx, dz) is then a strip sqrt(dx^2 + dz^2 (1 + k^2)) wide per
// unit of depth, and each level strip (a sill W wide, the arch's top, the oval's top and foot,
// no width of their own) is w + 2 k u wide, which over u0 .. u1 gives w (u1 - u0) + k (u1^2 -
// u0^2). Behind y0 (or unsplayed) the strips are the chords' own lengths and w.
// The wall's top at z = cap over the sill cuts the polyline: only its chords below it are lined
// (a chord crossing it up to where it does), and the outline's top strip is gone where the top
// cuts or touches it.
struct StraightHoleByHand {
    double W, H, e;
    bool oval, sill;
    double cap;
    std::vector<std::array<double, 4>> chords; // x, z at both ends, along the lined curve and jambs
    StraightHoleByHand(double width, double height, double rise, bool isOval, bool withSill,
                       double top = std::numeric_limits<double>::max())
        : W(width), H(height), e(rise), oval(isOval), sill(withSill), cap(top) {
        const int n = 20000;
        std::vector<std::pair<double, double>> points;
        if (oval) {
            for (int i = 0; i <= n; ++i) {
                const double t = 2 * M_PI * i / n;
                points.emplace_back(W / 2 * (1 + std::cos(t)), H / 2 * (1 + std::sin(t)));
            }
        } else {
            const double R = (W * W / 4 + e * e) / (2 * e), end = std::atan2(W / 2, R - e);
            points.emplace_back(0.0, 0.0);
            for (int i = 0; i <= n; ++i) {
                const double phi = -end + 2 * end * i / n;
                points.emplace_back(W / 2 + R * std::sin(phi), H - R + R * std::cos(phi));
            }
            points.emplace_back(W, 0.0);
        }
        for (size_t i = 1; i < points.size(); ++i) {
            auto [xa, za] = points[i - 1];
            auto [xb, zb] = points[i];
            if (za >= cap && zb >= cap) continue;
            if (za > cap) {
                xa = xb + (xa - xb) * (cap - zb) / (za - zb);
                za = cap;
            } else if (zb > cap) {
                xb = xa + (xb - xa) * (cap - za) / (zb - za);
                zb = cap;
            }
            chords.push_back({xa, za, xb, zb});
        }
    }
    // The polyline's strips per unit of depth, splayed by k (0: its length).
    double strips(double k) const {
        double sum = 0.0;
        for (const auto& [xa, za, xb, zb] : chords)
            sum += std::sqrt((xb - xa) * (xb - xa) + (zb - za) * (zb - za) * (1 + k * k));
        return sum;
    }
    // The sum over the chords of across(x at the chord's middle) times its length.
    template <typename F>
    double along(F across) const {
        double sum = 0.0;
        for (const auto& [xa, za, xb, zb] : chords) sum += across((xa + xb) / 2) * std::hypot(xb - xa, zb - za);
        return sum;
    }
    double levelWidths() const { return sill && !oval ? W : 0.0; }
    // The level strips: the sill (an arch's), the outline's top below the wall's top, an oval's
    // foot above the wall's foot (on the floor it lies on the floor, no wall under it).
    int levels() const { return (sill ? 1 : 0) + (H < cap - 1e-9 ? 1 : 0); }
    // The lining between y = p and q of the hole splayed by k from y0 towards the side s (+1
    // the second face, -1 the first; k = 0 unsplayed), of its splayed part or of the rest.
    double lining(double p, double q, double k, double y0, double s, bool splayedPart) const {
        if (!(q > p)) return 0.0;
        // The part of p .. q in front of y0, as depths u from it.
        const double fa = s > 0 ? std::max(p, y0) : p, fb = s > 0 ? q : std::min(q, y0);
        if (!splayedPart || !(k > 0.0)) {
            const double behind = (q - p) - (k > 0.0 ? std::max(0.0, fb - fa) : 0.0);
            return (strips(0.0) + levelWidths()) * behind;
        }
        if (!(fb > fa)) return 0.0;
        const double u0 = std::min(std::fabs(fa - y0), std::fabs(fb - y0)),
                     u1 = std::max(std::fabs(fa - y0), std::fabs(fb - y0));
        return (strips(k) + levelWidths()) * (u1 - u0) + levels() * k * (u1 * u1 - u0 * u0);
    }
    // A door's lining in its frame's band (no bar at its foot, the frame fw wide) between y = p
    // and q, splayed as lining(): on a sill the sill, W + 2 k u wide in front of y0, less the
    // jambs' feet 2 fw; an oval's foot (ovalFoot, splayed by k in front) and, on a sill, its
    // level strip 2 k u wide.
    double doorBand(double p, double q, double k, double y0, double s, double fw) const {
        if (!(q > p)) return 0.0;
        const double fa = s > 0 ? std::max(p, y0) : p, fb = s > 0 ? q : std::min(q, y0);
        const double front = k > 0.0 ? std::max(0.0, fb - fa) : 0.0, behind = (q - p) - front;
        double u0 = 0.0, u1 = 0.0;
        if (front > 0.0) {
            u0 = std::min(std::fabs(fa - y0), std::fabs(fb - y0));
            u1 = std::max(std::fabs(fa - y0), std::fabs(fb - y0));
        }
        const double grown = k * (u1 * u1 - u0 * u0);
        if (oval) return ovalFoot(fw, k) * front + ovalFoot(fw) * behind + (sill ? grown : 0.0);
        return sill ? W * (q - p) + grown - 2 * fw * (q - p) : 0.0;
    }
    // An oval door's bare foot (no frame bar, the frame fw wide): the oval's points with z <= fw
    // and fw <= x <= W - fw, as a chord sum, each chord a strip splayed by k.
    double ovalFoot(double fw, double k = 0.0) const {
        const int n = 20000;
        const double end = std::min(std::acos(1 - fw / (H / 2)), std::asin(1 - 2 * fw / W));
        double sum = 0.0;
        for (int i = 1; i <= n; ++i) {
            auto at = [&](int j) {
                const double u = -end + 2 * end * j / n;
                return std::pair(W / 2 * (1 + std::sin(u)), H / 2 * (1 - std::cos(u)));
            };
            const auto [x0, z0] = at(i - 1);
            const auto [x1, z1] = at(i);
            sum += std::sqrt((x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0) * (1 + k * k));
        }
        return sum;
    }
};

// Ovals, and splayed arches and ovals, in straight walls of two plies running every way off the
// origin (Mauer 0.24 at y -0.06 .. 0.18 in the opening's axes, Daemm 0.12 at -0.18 .. -0.06,
// 0.36 thick, 2.75 high): lined along their true curves (StraightHoleByHand), not along the
// modeler's chords. Halves part at y = 0, where the opening stands; the second face's half (y >
// 0) is the outer one; a window's or door's frame, 0.10 deep about y = 0, is no reveal. A plain
// opening's splayed part goes to the splay's side, the rest to the other. E.g. row 0, a plain
// oval 1.20 x 1.50 on a sill: its length 4.254250, Mauer outer 0.18 x that = 0.765765, inner
// 0.06 x = 0.255255, Daemm inner 0.510510; the 64-gon's faces gave 0.04 % less (0.765458).
// Row 3, a half round 1.20 x 1.50 (radius 0.60 on jambs 0.90) on a sill, splayed 0.10 through
// the wall from the second face (k = 0.10 / 0.36, all of it in front of y0 = -0.18): per unit of
// depth the jambs 2 x 0.90 x sqrt(1 + k^2) = 1.868154, the arch 0.6 int_0^pi sqrt(1 + k^2
// cos^2) = 1.920807, the sill 1.20; the Mauer (u 0.12 .. 0.36) 4.988961 x 0.24 + 2 k (0.36^2 -
// 0.12^2) = 1.261351 (outer), the Daemm (u 0 .. 0.12) 0.606675 (outer); before, the hull at 32
// chords a turn made the arch 0.16 % short (1.260610 / 0.606305). Row 8, a segment arch 1.40
// wide of the rise 0.15, is cut by its chords below its top: its height comes from the arch's
// circle through the highest chord end. Rows 10 .. 13 are not splayed: an arch's lining is its
// developed length times the depth. Before, the hole's 16 chords a half round made a plain arch
// 0.06 % short, and the faceted path lined a window's curve within part of its frame's band too
// (row 11: Mauer 0.079824 / 0.628017 for 0.045708 / 0.594204; the 0.034 over on each side is
// about 0.43 of the arch's length times the band's half); row 0, the plain oval, gave Mauer
// 1.020610 / 0.463688. Rows 14 .. 17 are splayed doors: on a sill (rows 14, 15, 17) the frame,
// which has no bar at its foot, leaves the sill bare in its band but where its jambs' feet stand
// (StraightHoleByHand::doorBand: the sill W + 2 k u wide in front of y0, less 2 x 0.05 per unit of
// depth); an oval door's lowest stretch between the jambs is lined in the band too, splayed, and
// on the floor (row 16) the oval's foot lies on the floor: no level strip there. E.g. row 14, a
// half round 1.00 x 2.00 on a sill of 0.30 splayed 0.10 through the wall from the second face (k
// = 0.10 / 0.36, u = y + 0.18): in the band (u 0.13 .. 0.23) the sill gives 1.00 x 0.10 + k
// (0.23^2 - 0.13^2) - 0.10 x 0.10 = 0.100000. Before, such doors went to the faceted measurement
// (row 14 had no reveals at all).
TEST_F(RevealTest, ArchesAndOvalsInStraightWallsAreLinedAlongTheirCurves) {
    struct Row {
        OpeningKind kind;
        int code;
        KvGePoint3d start;
        double angle, W, H, rise, sill, splay, depth;
        bool second;
    };
    const Row rows[] = {
        {kPlain, QelOpenShape::kOval, {12.5, -7.25, 0.0}, 0.0, 1.20, 1.50, 0.0, 0.9, 0.0, 0.0, false},
        {kWindow, QelOpenShape::kOval, {-3.0, 40.0, 0.0}, M_PI / 2, 1.00, 1.50, 0.0, 0.9, 0.0, 0.0, false},
        {kDoor, QelOpenShape::kOval, {80.0, 20.0, 0.0}, M_PI, 1.00, 2.00, 0.0, 0.0, 0.0, 0.0, false},
        {kPlain, QelOpenShape::kArchedTop, {30.0, 30.0, 0.0}, -M_PI / 4, 1.20, 1.50, 0.60, 0.9, 0.10, 0.36, true},
        {kPlain, QelOpenShape::kArchedTop, {-25.0, -12.0, 0.0}, 3 * M_PI / 4, 1.00, 1.40, 0.20, 0.9, 0.05, 0.12, false},
        {kPlain, QelOpenShape::kOval, {44.0, -31.0, 0.0}, 2.3, 0.80, 1.60, 0.0, 0.9, 0.15, 0.24, true},
        {kWindow, QelOpenShape::kArchedTop, {-20.0, 15.0, 0.0}, -M_PI / 2, 1.00, 1.50, 0.50, 0.9, 0.10, 0.36, false},
        {kWindow, QelOpenShape::kOval, {7.0, 66.0, 0.0}, M_PI / 6, 1.00, 1.50, 0.0, 0.9, 0.10, 0.12, true},
        {kWindow, QelOpenShape::kArchedTop, {-61.0, 3.0, 0.0}, 4.1, 1.40, 1.20, 0.15, 0.9, 0.12, 0.30, true},
        {kDoor, QelOpenShape::kArchedTop, {15.0, -50.0, 0.0}, 5.6, 1.00, 2.20, 0.50, 0.0, 0.10, 0.12, false},
        {kPlain, QelOpenShape::kArchedTop, {-40.0, -40.0, 0.0}, 1.1, 1.00, 1.50, 0.50, 0.9, 0.0, 0.0, false},
        {kWindow, QelOpenShape::kArchedTop, {55.0, 12.0, 0.0}, 3.3, 1.00, 1.50, 0.50, 0.9, 0.0, 0.0, false},
        {kWindow, QelOpenShape::kArchedTop, {-8.0, -70.0, 0.0}, 0.4, 1.40, 1.20, 0.15, 0.9, 0.0, 0.0, false},
        {kDoor, QelOpenShape::kArchedTop, {66.0, -66.0, 0.0}, 2.0, 1.00, 2.20, 0.20, 0.0, 0.0, 0.0, false},
        {kDoor, QelOpenShape::kArchedTop, {-33.0, 27.0, 0.0}, 0.7, 1.00, 2.00, 0.50, 0.30, 0.10, 0.36, true},
        {kDoor, QelOpenShape::kArchedTop, {91.0, -4.0, 0.0}, 5.0, 1.20, 2.10, 0.25, 0.40, 0.08, 0.12, false},
        {kDoor, QelOpenShape::kOval, {48.0, 52.0, 0.0}, 4.4, 1.00, 2.00, 0.0, 0.0, 0.10, 0.24, false},
        {kDoor, QelOpenShape::kOval, {-72.0, -18.0, 0.0}, 1.9, 1.10, 2.10, 0.0, 0.50, 0.10, 0.36, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " shape " << row.code);
        const std::wstring name = L"Gerade " + std::to_wstring(n);
        ++n;
        const KvDbObjectId wallId = straightTwoPlyWall(row.start, row.angle, 2.75);
        QelDbOpeningBase* o = shapedOpening(row.kind, row.code, name);
        ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        ASSERT_EQ(o->setSize(row.W, row.H), Korv::eOk);
        if (row.splay > 0.0) {
            ASSERT_EQ(o->setSplay(row.splay, row.second, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        }
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, 1.2, row.sill, name));
        const StraightHoleByHand hand(row.W, row.H, row.rise, row.code == QelOpenShape::kOval, row.sill > 0.0);
        const double k = row.depth > 0.0 ? row.splay / row.depth : 0.0, s = row.second ? 1.0 : -1.0,
                     y0 = s * (0.18 - row.depth);
        auto both = [&](double p, double q) {
            return hand.lining(p, q, k, y0, s, true) + (k > 0.0 ? hand.lining(p, q, k, y0, s, false) : 0.0);
        };
        // A window's or door's half lo .. hi less the frame's band -0.05 .. 0.05 (a door's sill and
        // an oval door's foot are lined in the band too).
        auto framed = [&](double lo, double hi) {
            double sum = both(lo, std::min(hi, -0.05)) + both(std::max(lo, 0.05), hi);
            if (row.kind == kDoor) sum += hand.doorBand(std::max(lo, -0.05), std::min(hi, 0.05), k, y0, s, 0.05);
            return sum;
        };
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double plies[2][2] = {{-0.06, 0.18}, {-0.18, -0.06}};
        for (int j = 0; j < 2; ++j) {
            const double lo = plies[j][0], hi = plies[j][1];
            double wantInner = 0.0, wantOuter = 0.0;
            if (row.kind == kPlain && k > 0.0) {
                const double splayed = hand.lining(lo, hi, k, y0, s, true), rest = hand.lining(lo, hi, k, y0, s, false);
                wantOuter = row.second ? splayed : rest;
                wantInner = row.second ? rest : splayed;
            } else if (row.kind == kPlain) {
                wantOuter = both(std::max(lo, 0.0), hi);
                wantInner = both(lo, std::min(hi, 0.0));
            } else {
                wantOuter = framed(std::max(lo, 0.0), hi);
                wantInner = framed(lo, std::min(hi, 0.0));
            }
            EXPECT_NEAR(inner[j], wantInner, 1e-6 * std::max(1.0, wantInner)) << j;
            EXPECT_NEAR(outer[j], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << j;
        }
    }
}
// Arches and ovals the wall's top cuts, in straight walls of two plies running every way off the
// origin (as above: Mauer y -0.06 .. 0.18, Daemm -0.18 .. -0.06, the wall as high as the row
// says) and in the two-ply curved wall (CurvedHoleByHand's axes, 2.75 high): only the outline's
// stretch below the top is lined, from its ends (or its foot) up to where it meets the top, and
// no level strip lies at its top. By hand: the chords of the true curve and jambs below the cap =
// top - sill (StraightHoleByHand with the cap), per unit of depth and splayed as above in a
// straight wall; in a curved wall each chord's length times the line across the ring at its
// middle (CurvedHoleByHand::lineIn), and a sill's plan between the jambs (rectIn); splayed (rows
// 11, 12) CurvedHoleByHand::splayCurveLining with the cap. E.g. row 0, a
// half round 1.20 x 1.50 (radius 0.60 on jambs 0.90) on a sill of 0.90 in a wall 2.20 high:
// the top at 1.30 over the sill cuts the arch at phi = acos((1.30 - 0.90) / 0.60) = 0.841069
// from its top, so each side has 0.60 (pi/2 - 0.841069) = 0.437837 of arch and 0.90 of jamb:
// with the jambs and the sill 1.20 the outline is lined 3.875673 per unit of depth, Mauer outer
// 0.18 x that = 0.697621, inner 0.232540, Daemm inner 0.465081. Row 5, the top 0.70 over the
// sill, below the arch's springing: two jambs 0.70 and the sill, 2.60 per unit. Row 6, an oval
// whose top touches the wall's top, splayed: its whole curve but no level strip at its top.
// Before, such holes went to the faceted measurement: row 0 gave Mauer 0.930765 / 0.126192 (more
// than the whole lining, split across the wrong plane), row 1's oval window was lined within its
// frame's band (Mauer 0.076985 / 0.400403 for 0.026960 / 0.350480), and row 2's door had no
// reveals at all.
TEST_F(RevealTest, ArchesAndOvalsTheWallsTopCutsAreLinedBelowIt) {
    struct Row {
        OpeningKind kind;
        int code;
        bool curved;
        KvGePoint3d start;
        double angle; // a straight wall's direction, a curved wall's turn
        double r, top, W, H, rise, sill, splay, depth;
        bool second;
    };
    const double inf = 0.0;
    const Row rows[] = {
        {kPlain, QelOpenShape::kArchedTop, false, {12.5, -7.25, 0.0}, 0.0, inf, 2.20, 1.20, 1.50, 0.60, 0.9},
        {kWindow, QelOpenShape::kOval, false, {-3.0, 40.0, 0.0}, M_PI / 2, inf, 2.00, 1.00, 1.50, 0.0, 0.9},
        {kDoor, QelOpenShape::kArchedTop, false, {80.0, 20.0, 0.0}, M_PI, inf, 2.10, 1.00, 2.20, 0.20, 0.0},
        {kPlain,
         QelOpenShape::kOval,
         false,
         {44.0, -31.0, 0.0},
         2.3,
         inf,
         2.30,
         0.80,
         1.60,
         0.0,
         0.9,
         0.15,
         0.24,
         true},
        {kWindow,
         QelOpenShape::kArchedTop,
         false,
         {-20.0, 15.0, 0.0},
         -M_PI / 2,
         inf,
         2.10,
         1.00,
         1.50,
         0.50,
         0.9,
         0.10,
         0.36,
         false},
        {kPlain, QelOpenShape::kArchedTop, false, {30.0, 30.0, 0.0}, -M_PI / 4, inf, 1.60, 1.20, 1.50, 0.60, 0.9},
        {kPlain,
         QelOpenShape::kOval,
         false,
         {-61.0, 3.0, 0.0},
         4.1,
         inf,
         2.75,
         1.00,
         1.50,
         0.0,
         1.25,
         0.10,
         0.12,
         false},
        {kWindow, QelOpenShape::kArchedTop, true, {-15.0, -45.0, 0.0}, 4.1, 5.7, 2.75, 1.00, 1.50, 0.50, 1.60},
        {kPlain, QelOpenShape::kOval, true, {20.0, -25.0, 0.0}, 2.3, 2.0, 2.75, 1.00, 1.20, 0.0, 2.00},
        {kDoor, QelOpenShape::kArchedTop, true, {55.0, -5.0, 0.0}, 1.1, 20.0, 2.75, 1.00, 2.90, 0.30, 0.0},
        {kPlain, QelOpenShape::kArchedTop, true, {90.0, 15.0, 0.0}, 5.6, 20.0, 2.75, 1.00, 1.40, 0.20, 1.50},
        {kPlain,
         QelOpenShape::kArchedTop,
         true,
         {-50.0, 70.0, 0.0},
         4.1,
         2.0,
         2.75,
         1.00,
         1.50,
         0.50,
         1.60,
         0.10,
         0.36,
         true},
        {kWindow,
         QelOpenShape::kOval,
         true,
         {65.0, 40.0, 0.0},
         0.5,
         20.0,
         2.75,
         1.00,
         1.50,
         0.0,
         1.70,
         0.10,
         0.12,
         false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " shape " << row.code);
        const std::wstring name = L"Oben " + std::to_wstring(n);
        ++n;
        KvDbObjectId wallId;
        if (row.curved) {
            wallId = curvedTwoPlyWall(row.start, row.r, row.angle);
        } else {
            wallId = straightTwoPlyWall(row.start, row.angle, row.top);
        }
        QelDbOpeningBase* o = shapedOpening(row.kind, row.code, name);
        ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        ASSERT_EQ(o->setSize(row.W, row.H), Korv::eOk);
        if (row.splay > 0.0) {
            ASSERT_EQ(o->setSplay(row.splay, row.second, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        }
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, row.curved ? 1.0 : 1.2, row.sill, name));
        const bool oval = row.code == QelOpenShape::kOval, sill = row.sill > 0.0;
        const StraightHoleByHand hand(row.W, row.H, row.rise, oval, sill, row.top - row.sill);
        const double k = row.depth > 0.0 ? row.splay / row.depth : 0.0, s = row.second ? 1.0 : -1.0,
                     y0 = s * (0.18 - row.depth);
        const double r = row.r, mid = row.curved ? r : 0.0;
        const CurvedHoleByHand ring(row.curved ? r : 1.0, row.W, row.H);
        // The splayed part (or the rest) between p and q.
        auto part = [&](double p, double q, bool splayed) {
            if (!(q > p)) return 0.0;
            if (row.curved)
                return ring.splayCurveLining(row.second, row.depth, oval, row.rise, sill, p, q, splayed,
                                             row.top - row.sill);
            return hand.lining(p, q, k, y0, s, splayed);
        };
        // The lining between p and q: across the slab in a straight wall, the ring in a curved one.
        auto both = [&](double p, double q) {
            if (!(q > p)) return 0.0;
            if (row.curved && k > 0.0) return part(p, q, true) + part(p, q, false);
            if (row.curved)
                return hand.along([&](double x) { return ring.lineIn(x, -1.0, 1.0, p, q); }) +
                       (sill && !oval && row.kind != kDoor ? ring.rectIn(0.0, row.W, -1.0, 1.0, p, q) : 0.0);
            return hand.lining(p, q, k, y0, s, true) + (k > 0.0 ? hand.lining(p, q, k, y0, s, false) : 0.0);
        };
        // A window's or door's half less the frame's band 0.10 deep about the middle.
        auto framed = [&](double lo, double hi) {
            return both(lo, std::min(hi, mid - 0.05)) + both(std::max(lo, mid + 0.05), hi);
        };
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        // In the curved wall the second face (the outer side) is the centre's.
        const double plies[2][2] = {{-0.06, 0.18}, {-0.18, -0.06}};
        const double curvedPlies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int j = 0; j < 2; ++j) {
            const double lo = row.curved ? curvedPlies[j][0] : plies[j][0],
                         hi = row.curved ? curvedPlies[j][1] : plies[j][1];
            auto half = [&](double a, double b) { return row.kind == kPlain ? both(a, b) : framed(a, b); };
            double wantInner = 0.0, wantOuter = 0.0;
            if (row.kind == kPlain && k > 0.0) {
                const double splayed = part(lo, hi, true), rest = part(lo, hi, false);
                wantOuter = row.second ? splayed : rest;
                wantInner = row.second ? rest : splayed;
            } else if (row.curved) {
                wantOuter = half(lo, std::min(hi, r));
                wantInner = half(std::max(lo, r), hi);
            } else {
                wantOuter = half(std::max(lo, 0.0), hi);
                wantInner = half(lo, std::min(hi, 0.0));
            }
            EXPECT_NEAR(inner[j], wantInner, 1e-6 * std::max(1.0, wantInner)) << j;
            EXPECT_NEAR(outer[j], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << j;
        }
    }
}

// By hand: a rebate rw wide on the sides given (the jambs; with 3 the sill, with 4 the head
// too) narrows an arch's or oval's outline W x H (x from the left jamb, z from the sill): the
// outline moved by +-rw along x (and up by rw from 3 sides, down by rw at 4) and the moved ones
// intersected. Column by column: at x the narrowed outline runs from the highest of the moved
// feet to the lowest of the moved tops. Each outline (whole: rw 0) is taken as a polyline through
// its columns' ends (200,000 columns, gathered towards the ends, where an oval stands upright),
// the upright ends (an arch's jambs) closing it; its area in a stretch of x by Simpson on the
// columns' heights.
struct RebatedOutlineByHand {
    double W, H, e;
    bool oval;
    double cap = std::numeric_limits<double>::max(); // the wall's top over the sill
    bool corner = false;                             // the box whose upper right corner is a quarter round of 0.50
    // The outline's foot and top at x (foot above top outside it).
    double footAt(double x) const {
        if (x < -1e-12 || x > W + 1e-12) return 1.0; // the ends' columns in rounding
        if (!oval) return 0.0;
        const double u = (x - W / 2) / (W / 2);
        return H / 2 * (1 - std::sqrt(std::max(0.0, 1 - u * u)));
    }
    double topAt(double x) const {
        if (x < -1e-12 || x > W + 1e-12) return -1.0;
        if (corner) {
            const double u = std::max(0.0, x - (W - 0.5));
            return H - 0.5 + std::sqrt(std::max(0.0, 0.25 - u * u));
        }
        if (oval) {
            const double u = (x - W / 2) / (W / 2);
            return H / 2 * (1 + std::sqrt(std::max(0.0, 1 - u * u)));
        }
        const double R = (W * W / 4 + e * e) / (2 * e);
        return H - R + std::sqrt(R * R - (x - W / 2) * (x - W / 2));
    }
    double lowAt(double x, double rw, int sides) const {
        return std::max({footAt(x - rw), footAt(x + rw), sides >= 3 ? footAt(x) + rw : -1.0});
    }
    double highAt(double x, double rw, int sides) const {
        return std::min({topAt(x - rw), topAt(x + rw), sides >= 4 ? topAt(x) - rw : 2 * H});
    }
    // Where the narrowed outline has height: from rw, or for an oval from where it opens.
    std::pair<double, double> ends(double rw, int sides) const {
        if (!oval) return {rw, W - rw};
        auto open = [&](double x) { return highAt(x, rw, sides) - lowAt(x, rw, sides); };
        return {CurvedHoleByHand::solve([&](double x) { return open(x); }, rw, W / 2),
                W - CurvedHoleByHand::solve([&](double x) { return open(x); }, rw, W / 2)};
    }
    // The outline's chords {x, z at one end, x, z at the other, lying on the floor} (its foot
    // on the wall's foot when `onFloor`).
    std::vector<std::array<double, 5>> chords(double rw, int sides, bool onFloor) const {
        const int n = 200000;
        const auto [xl, xr] = ends(rw, sides);
        std::vector<std::array<double, 5>> out;
        // A chord, of it only what lies below the cap.
        auto add = [&](double xa, double za, double xb, double zb, double floor) {
            if (za >= cap && zb >= cap) return;
            if (za > cap || zb > cap) {
                const double t = (cap - za) / (zb - za), xc = xa + (xb - xa) * t;
                if (za > cap) {
                    xa = xc;
                    za = cap;
                } else {
                    xb = xc;
                    zb = cap;
                }
            }
            out.push_back({xa, za, xb, zb, floor});
        };
        auto xAt = [&](int i) { return xl + (xr - xl) * (1 - std::cos(M_PI * i / n)) / 2; };
        for (int i = 1; i <= n; ++i) {
            const double xa = xAt(i - 1), xb = xAt(i);
            const double la = lowAt(xa, rw, sides), lb = lowAt(xb, rw, sides);
            add(xa, highAt(xa, rw, sides), xb, highAt(xb, rw, sides), 0.0);
            add(xa, la, xb, lb, onFloor && la < 1e-12 && lb < 1e-12 ? 1.0 : 0.0);
        }
        for (const double x : {xl, xr})
            add(x, lowAt(x, rw, sides), x, std::max(lowAt(x, rw, sides), highAt(x, rw, sides)), 0.0);
        return out;
    }
    // Of the chord, the piece with fw <= x <= W - fw and z <= fw (a door's frame bar's place,
    // where its frame has none): {x at its middle, its length}, the length 0 where it has none.
    std::array<double, 2> inBar(const std::array<double, 5>& c, double fw) const {
        const auto [xa, za, xb, zb, floor] = c;
        // The stretch of the chord's parameter inside each bound, intersected.
        double t0 = 0.0, t1 = 1.0;
        auto keep = [&](double va, double vb, double lo, double hi) {
            if (va == vb) {
                if (va < lo || va > hi) t1 = -1.0;
                return;
            }
            double ta = (lo - va) / (vb - va), tb = (hi - va) / (vb - va);
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        };
        keep(xa, xb, fw, W - fw);
        keep(za, zb, -1e9, fw);
        if (!(t1 > t0)) return {0.0, 0.0};
        return {xa + (xb - xa) * (t0 + t1) / 2, (t1 - t0) * std::hypot(xb - xa, zb - za)};
    }
    // The outline's area between x = a and b (Simpson, 20,000 steps).
    double areaIn(double a, double b, double rw, int sides) const {
        const int n = 20000;
        const auto [xl, xr] = ends(rw, sides);
        a = std::max(a, xl);
        b = std::min(b, xr);
        if (!(b > a)) return 0.0;
        double sum = 0.0;
        for (int i = 0; i <= n; ++i) {
            const double x = a + (b - a) * i / n;
            sum += (i == 0 || i == n ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0)) *
                   std::max(0.0, std::min(highAt(x, rw, sides), cap) - std::min(lowAt(x, rw, sides), cap));
        }
        return sum * (b - a) / n / 3.0;
    }
};

// Arches and ovals rebated (not splayed) in straight and curved walls of two plies (the
// reveal tests' 0.36 walls, Mauer 0.24 and Daemm 0.12) are lined along their true curves: in
// front of the step y = ys (between the rebate's face and ys) along the narrowed outline, behind
// it along the whole one, and the step (the whole outline's section less the narrowed one) in
// the ply just in front of ys; the rebate's surfaces (in front and the step) go to its face's
// side, the rest to the other. Nothing is lined where the outline stands on the floor. Figures
// by RebatedOutlineByHand, each chord's length times the line across the ply at its middle (the
// slab's depth, or across the ring, CurvedHoleByHand::lineIn). E.g. row 0, a half round 1.20 x
// 1.50 (radius 0.60 over jambs 0.90) rebated 0.06 on 4 sides 0.12 deep from the first face
// (ys = -0.06, the plies' joint): the narrowed outline's jambs at x 0.06 and 1.14 from z 0.06,
// its top the lower of the circles about (0.54, 0.90) and (0.66, 0.90) and of the circle about
// (0.60, 0.84), all of radius 0.60; the step in the Daemm: Mauer outer 0.24 x 4.884956 (2 x 0.90 +
// 0.60 pi + 1.20) = 1.172389, Daemm inner 0.807951. Before, the faceted measure gave row 0's Mauer
// 1.228121 inner and its Daemm 0.541338 / 0.807237 (the rest on the rebate's side), row 2's
// Daemm 0.0096 inner (0.503397), and in curved walls the chords' figures, up to 0.1 % short (row
// 4's Mauer outer 0.622255 for 0.623008) and row 6's Daemm inner 0.278858 for 0.214765. Rows 7 ..
// 10 are windows: halved at the wall's middle (the second face's half, or the centre's, is the
// outer one), their frame's band 0.10 deep about it left out. Before, row 7 (straight) lined its
// curve within part of the band (Mauer 0.079824 / 0.799929 for 0.045708 / 0.766370), row 8 split
// its lining evenly (Mauer 0.491916 each for 0.048344 / 0.628471) and the curved rows 9, 10 put
// the rebate's lining on the wrong half (row 10's Mauer 0.427059 / 0.285001 for 0.045826 /
// 0.723253). Rows 11 .. 16 are doors, halved as the windows, but their frame has no bar at its
// foot: in the band the outline lined there (the narrowed one in front of the step, the whole
// one behind it) is lined where it runs through the bar's place, 0.05 <= x <= W - 0.05 and z <=
// 0.05 (RebatedOutlineByHand::inBar); the step in the band is the frame's. On the floor nothing
// is lined at the foot, but a rebate on 3 or 4 sides raises the sill in front of the step. E.g.
// row 11, a half-round door 1.00 x 2.10 (radius 0.50 over jambs 1.60) on the floor, rebated 0.04
// on 3 sides 0.20 deep from the first face (the step at y = +0.02, in the band): the narrowed
// outline, its jambs x 0.04 and 0.96 from its sill z 0.04 up to 1.60, its top the circles about
// (0.54, 1.60) and (0.46, 1.60) meeting at x 0.50, 2 x 1.56 + 2 x 0.50 (pi / 2 - asin 0.08) +
// 0.92 = 5.530710 long: Daemm inner 0.12 x that = 0.663685; Mauer inner 0.01 x that + the raised
// sill's bare stretch 0.90 over y -0.05 .. 0 = 0.100307; Mauer outer the bare sill over 0 .. 0.02
// and the whole outline but its foot on the floor over 0.05 .. 0.18, 0.018 + 0.13 x (3.20 + 0.50
// pi) = 0.638204. Before, rebated arched and oval doors went to the faceted measure: rows 11, 13,
// 14 and 16 had no reveals at all, rows 12 and 15 split every ply evenly (row 12's Mauer 1.109510
// each for 0.065073 / 0.830902). Rows 17, 18 are rebated through the whole wall (0.36, and 0.50
// for the wall's 0.36): in a straight wall the narrowed outline lines it from face to face with
// no step (row 17, a half round 1.00 x 1.60 rebated 0.05 on 4 sides: its narrowed outline
// 4.429256 long, all of it the rebate's, Mauer inner 0.24 x that = 1.063022); in a curved wall
// the host ends the rebate on the plane of the far face's middle, which the ring reaches past
// towards the jambs, so the step lies where that plane is in a ply, as any step (row 18). Rows
// 19 .. 22 are cut by the wall's top (a straight wall 2.20 or 2.10 high, the curved walls' 2.75):
// each outline lined below the top only, no level face there, the step the part of the whole
// outline's section below the top less the narrowed one's (RebatedOutlineByHand's cap). E.g.
// row 19, row 0's half round in a wall 2.20 high (the cap 1.30 over the sill): the Mauer behind
// the step, jambs 2 x 0.90, sill 1.20 and the arch where 0.90 + 0.60 cos phi <= 1.30 (phi >= acos
// 2/3 = 0.841069: 2 x 0.60 x (pi / 2 - 0.841069) = 0.875672), 3.875672 x 0.24 = 0.930161 outer.
// Before, these went to the faceted measure: row 17 lined nothing on the rebate's side, row 19
// gave Mauer 0.995247 / 0.642765 and Daemm 0.366048 / 0.626603, rows 18 and 20 split their
// windows' plies on the wrong planes (row 20's Mauer 0.509339 / 0.628682 for 0.077925 /
// 0.529759), and row 21, a door, had no reveals at all. Rows 23 .. 26 are splayed 0.10 from the
// other face as well, over a depth that leaves the rebate standing: the splay lined as a splay
// alone beyond its start y0s (StraightHoleByHand::lining, CurvedHoleByHand::splayCurveLining),
// the whole outline between y0s and the step, the narrowed one and the step as above; a plain
// opening's splay to the splay's side, all the rest to the rebate's. E.g. row 23, a half round
// 1.00 x 1.50 (rise 0.50) rebated 0.10 deep from the second face (the step y 0.08), splayed from
// the first over 0.20 (y0s = 0.02, k = 0.50): the Mauer's splayed part, u 0 .. 0.08 beyond y0s,
// per unit of depth the jambs 2 x 1.00 x sqrt(1 + k^2), the arch 0.50 int_0^pi sqrt(1 + k^2
// cos^2) and the sill 1.00 (4.902 together), times 0.08, plus the sill's and the top's level
// strips 2 x k x 0.08^2: 0.398469 inner. Before, these went to the faceted measure (row 23's
// Mauer 0.773633 / 0.849678 for 0.398469 / 0.910325). Rows 27 .. 30 are doors both rebated and splayed: the splay
// lined as a splay alone, the rest as a rebated door's (in the frame's band only the bar's place at the foot, the
// step there the frame's); the splays of rows 27 .. 30 end before the band, those of rows 31, 32 reach into it, where
// the frame leaves the splay's sill bare but where the jambs' feet stand, and an oval's lowest stretch
// (StraightHoleByHand::doorBand). E.g. row 27, row 11's half-round door 1.00 x 2.10
// rebated 0.04 on 3 sides 0.20 deep from the second face (the step y -0.02), splayed 0.10 from the first over 0.10
// (y0s = -0.08, k = 1): Daemm inner the splay, per unit of depth the jambs 2 x 1.60 x sqrt 2 and the arch 0.50
// int_0^pi sqrt(1 + cos^2) = 0.50 x 3.820198 (no sill on the floor), 6.435582 x 0.10, plus the top's level strip
// k 0.10^2, and the whole outline but its foot (3.20 + 0.50 pi) over -0.08 .. -0.06: 0.653558 + 0.095416 =
// 0.748974; Mauer inner the whole outline over -0.06 .. -0.05 (0.047708) and in the band the raised sill's bare
// 0.90 over -0.02 .. 0 (0.018): 0.065708; Mauer outer the bare sill over 0 .. 0.05 and row 11's narrowed outline
// 5.530710 over 0.05 .. 0.18: 0.045 + 0.718992 = 0.763992. Before, these went to the faceted measure, where the
// modeler failed on row 27 and it had no reveals at all. Rows 33 .. 35 are such doors in curved walls (r 5.7, 2,
// 20) with the splay reaching into the band, its bare part there by CurvedHoleByHand::splayDoorBand. E.g. row 33, a
// segment door 1.00 x 2.00 (rise 0.20) on a sill of 0.30 at r 5.7, rebated 0.05 on the jambs 0.10 deep from the
// second face, splayed 0.10 from the first over 0.20 (y0s = 0.02, k = 0.50): the band's half beyond the middle
// circle (radii r .. r + 0.05, all of it in front of y0s) lines the splay's sill, W + 2c wide, less the jambs'
// feet 2 x 0.05: 0.047210 (a straight wall's 0.90 x 0.05 + k (0.07^2 - 0.02^2) = 0.047250 at the depths u 0.02 ..
// 0.07 the jambs see), and the Mauer inner 0.061314 + 0.047210 = 0.108524; row 34, an oval door on a sill at r 2
// splayed from the second face over 0.22, lines its lowest stretch and foot strip in front of y0s = -0.04; row
// 35, a half-round door on the floor splayed over the whole band, lines nothing of the splay there. Rows 36 (r 5.7)
// and 37 (straight) have both the step and the splay's start in the band: there the narrowed outline's bare foot
// lies in front of the step, the whole one's between the step and the splay's start, the splay's beyond it.
// Rows 38 .. 45 are outlines of one's own, the box 1.00 x H whose upper right corner is a quarter round of 0.50
// (RebatedOutlineByHand's corner): convex, so the host rebates them as the arches, and they are lined the same way.
// E.g. row 38, H 1.50 on a sill of 0.90 rebated 0.05 on the jambs 0.12 deep from the first face (the step y -0.06,
// in the Daemm): the narrowed outline, the sill 0.90, the left jamb at x 0.05 1.50, the head 0.05 .. 0.45 (0.40),
// the quarter round moved in by 0.05 (pi / 4) and the right jamb at x 0.95 1.00, is 4.585398 long; the step is the
// two jambs' strips 2 x 0.05 x 1.50 = 0.15: Daemm inner 0.12 x 4.585398 + 0.15 = 0.700248, Mauer outer the whole
// outline 0.24 x 4.785398 = 1.148496. Row 39 is cut by the wall's top, rows 40, 41 stand in curved walls (r 5.7, a
// window; r 20, cut by the top), rows 42, 43 are doors rebated (straight, on the floor; r 2 on a sill), rows 44,
// 45 doors of the plain prism (no rebate). E.g. row 44, a door 1.00 x 2.10 on the floor in a straight wall: the
// outline but its foot, 2.10 + 0.50 + pi / 4 + 1.60 = 4.985398, halved at y 0 less the frame's band -0.05 .. 0.05:
// Mauer outer 0.13 x that = 0.648102, inner 0.01 x that = 0.049854, Daemm inner 0.598248 (the frame bar's place at
// the foot lies on the floor: nothing bare). Before, such openings had no reveals at all; and the door's frame of
// an outline of its own was never built (its shape lacked the style's profile), so once lined the door would have
// lined the band too (row 44's Mauer inner 0.299124).
TEST_F(RevealTest, RebatedArchesAndOvalsAreLinedAlongTheirTrueAndNarrowedCurves) {
    struct Row {
        int code;
        bool curved;
        KvGePoint3d start;
        double angle, r, W, H, rise, sill, rw, depth;
        bool second;
        int sides;
        OpeningKind kind = kPlain;
        double top = 2.75;       // the wall's height (a curved wall's is 2.75)
        double splayDepth = 0.0; // a splay of 0.10 from the other face over this depth
    };
    const Row rows[] = {
        {QelOpenShape::kArchedTop, false, {12.5, -7.25, 0.0}, 0.0, 0.0, 1.20, 1.50, 0.60, 0.9, 0.06, 0.12, false, 4},
        {QelOpenShape::kOval, false, {-3.0, 40.0, 0.0}, M_PI / 2, 0.0, 1.00, 1.50, 0.0, 0.9, 0.05, 0.10, true, 3},
        {QelOpenShape::kArchedTop, false, {80.0, 20.0, 0.0}, M_PI, 0.0, 1.40, 1.60, 0.20, 0.0, 0.04, 0.24, false, 2},
        {QelOpenShape::kOval, false, {44.0, -31.0, 0.0}, 2.3, 0.0, 0.80, 1.20, 0.0, 0.0, 0.06, 0.06, true, 4},
        {QelOpenShape::kArchedTop, true, {-50.0, 70.0, 0.0}, 4.1, 2.0, 1.00, 1.50, 0.50, 0.9, 0.05, 0.12, true, 4},
        {QelOpenShape::kOval, true, {20.0, -25.0, 0.0}, 1.1, 5.7, 1.00, 1.20, 0.0, 1.0, 0.06, 0.24, false, 2},
        {QelOpenShape::kArchedTop, true, {90.0, 15.0, 0.0}, 5.6, 20.0, 1.00, 1.40, 0.20, 0.0, 0.05, 0.30, true, 3},
        {QelOpenShape::kArchedTop,
         false,
         {-20.0, 15.0, 0.0},
         -M_PI / 2,
         0.0,
         1.00,
         1.50,
         0.50,
         0.9,
         0.05,
         0.12,
         true,
         4,
         kWindow},
        {QelOpenShape::kArchedTop,
         false,
         {61.0, -3.0, 0.0},
         4.1,
         0.0,
         1.20,
         1.40,
         0.25,
         0.9,
         0.04,
         0.10,
         false,
         3,
         kWindow},
        {QelOpenShape::kOval, true, {65.0, 40.0, 0.0}, 0.5, 20.0, 1.00, 1.50, 0.0, 0.9, 0.06, 0.12, false, 4, kWindow},
        {QelOpenShape::kArchedTop,
         true,
         {-15.0, -45.0, 0.0},
         4.1,
         5.7,
         1.00,
         1.50,
         0.50,
         0.9,
         0.05,
         0.06,
         true,
         2,
         kWindow},
        {QelOpenShape::kArchedTop,
         false,
         {30.0, 12.0, 0.0},
         0.6,
         0.0,
         1.00,
         2.10,
         0.50,
         0.0,
         0.04,
         0.20,
         false,
         3,
         kDoor},
        {QelOpenShape::kOval, false, {-25.0, -8.0, 0.0}, 2.5, 0.0, 1.00, 2.00, 0.0, 0.3, 0.05, 0.12, true, 4, kDoor},
        {QelOpenShape::kArchedTop,
         false,
         {7.0, 55.0, 0.0},
         -2.2,
         0.0,
         1.20,
         2.20,
         0.25,
         0.3,
         0.03,
         0.24,
         false,
         2,
         kDoor},
        {QelOpenShape::kArchedTop,
         true,
         {-70.0, -20.0, 0.0},
         0.9,
         2.0,
         1.00,
         2.00,
         0.50,
         0.0,
         0.05,
         0.16,
         true,
         4,
         kDoor},
        {QelOpenShape::kOval, true, {35.0, 80.0, 0.0}, 3.3, 5.7, 1.00, 2.00, 0.0, 0.0, 0.04, 0.20, false, 3, kDoor},
        {QelOpenShape::kArchedTop,
         true,
         {-40.0, 95.0, 0.0},
         5.0,
         5.7,
         1.10,
         2.10,
         0.20,
         0.3,
         0.06,
         0.12,
         true,
         2,
         kDoor},
        {QelOpenShape::kArchedTop, false, {5.0, -60.0, 0.0}, 1.9, 0.0, 1.00, 1.60, 0.50, 0.9, 0.05, 0.36, false, 4},
        {QelOpenShape::kOval, true, {-85.0, 10.0, 0.0}, 2.2, 5.7, 1.00, 1.40, 0.0, 0.9, 0.04, 0.50, true, 2, kWindow},
        {QelOpenShape::kArchedTop,
         false,
         {55.0, 66.0, 0.0},
         3.6,
         0.0,
         1.20,
         1.50,
         0.60,
         0.9,
         0.05,
         0.12,
         false,
         4,
         kPlain,
         2.20},
        {QelOpenShape::kOval, true, {100.0, -50.0, 0.0}, 5.9, 2.0, 1.00, 2.20, 0.0, 0.9, 0.05, 0.24, true, 3, kWindow},
        {QelOpenShape::kArchedTop,
         false,
         {-90.0, -40.0, 0.0},
         0.25,
         0.0,
         1.00,
         2.20,
         0.20,
         0.0,
         0.04,
         0.20,
         false,
         3,
         kDoor,
         2.10},
        {QelOpenShape::kOval, true, {-10.0, -90.0, 0.0}, 1.3, 5.7, 0.90, 2.00, 0.0, 1.0, 0.06, 0.30, false, 2},
        {QelOpenShape::kArchedTop,
         false,
         {-33.0, 22.0, 0.0},
         5.2,
         0.0,
         1.00,
         1.50,
         0.50,
         0.9,
         0.05,
         0.10,
         true,
         4,
         kPlain,
         2.75,
         0.20},
        {QelOpenShape::kOval,
         true,
         {70.0, -70.0, 0.0},
         0.4,
         5.7,
         1.00,
         1.40,
         0.0,
         0.9,
         0.04,
         0.12,
         false,
         3,
         kWindow,
         2.75,
         0.20},
        {QelOpenShape::kArchedTop,
         true,
         {-120.0, 40.0, 0.0},
         2.6,
         2.0,
         1.00,
         1.40,
         0.20,
         0.9,
         0.05,
         0.12,
         true,
         2,
         kPlain,
         2.75,
         0.16},
        {QelOpenShape::kArchedTop,
         false,
         {140.0, 5.0, 0.0},
         1.2,
         0.0,
         1.20,
         1.50,
         0.60,
         0.9,
         0.05,
         0.06,
         false,
         4,
         kWindow,
         2.75,
         0.24},
        // Doors both rebated and splayed (the splay kept out of the frame's band).
        {QelOpenShape::kArchedTop,
         false,
         {25.0, -35.0, 0.0},
         0.7,
         0.0,
         1.00,
         2.10,
         0.50,
         0.0,
         0.04,
         0.20,
         true,
         3,
         kDoor,
         2.75,
         0.10},
        {QelOpenShape::kOval,
         true,
         {-60.0, -60.0, 0.0},
         2.9,
         5.7,
         1.00,
         2.00,
         0.0,
         0.3,
         0.05,
         0.12,
         false,
         4,
         kDoor,
         2.75,
         0.10},
        {QelOpenShape::kArchedTop,
         false,
         {-5.0, 110.0, 0.0},
         -2.2,
         0.0,
         1.20,
         2.20,
         0.25,
         0.4,
         0.05,
         0.10,
         true,
         2,
         kDoor,
         2.75,
         0.12},
        {QelOpenShape::kArchedTop,
         true,
         {120.0, 90.0, 0.0},
         0.3,
         2.0,
         1.00,
         2.10,
         0.50,
         0.0,
         0.04,
         0.24,
         true,
         3,
         kDoor,
         2.75,
         0.05},
        // ... and with the splay reaching into the band, in straight and in curved walls.
        {QelOpenShape::kArchedTop,
         false,
         {150.0, -30.0, 0.0},
         3.6,
         0.0,
         1.00,
         2.00,
         0.20,
         0.3,
         0.05,
         0.10,
         true,
         2,
         kDoor,
         2.75,
         0.20},
        {QelOpenShape::kOval,
         false,
         {-140.0, 60.0, 0.0},
         -0.4,
         0.0,
         1.00,
         2.00,
         0.0,
         0.0,
         0.04,
         0.12,
         false,
         3,
         kDoor,
         2.75,
         0.16},
        {QelOpenShape::kArchedTop,
         true,
         {160.0, 70.0, 0.0},
         4.4,
         5.7,
         1.00,
         2.00,
         0.20,
         0.3,
         0.05,
         0.10,
         true,
         2,
         kDoor,
         2.75,
         0.20},
        {QelOpenShape::kOval,
         true,
         {-170.0, -80.0, 0.0},
         1.7,
         2.0,
         1.00,
         2.00,
         0.0,
         0.3,
         0.04,
         0.12,
         false,
         3,
         kDoor,
         2.75,
         0.22},
        {QelOpenShape::kArchedTop,
         true,
         {200.0, -120.0, 0.0},
         3.0,
         20.0,
         1.00,
         2.10,
         0.50,
         0.0,
         0.04,
         0.10,
         true,
         4,
         kDoor,
         2.75,
         0.24},
        // The step and the splay's start both in the band.
        {QelOpenShape::kArchedTop,
         true,
         {-230.0, 150.0, 0.0},
         5.3,
         5.7,
         1.00,
         2.10,
         0.50,
         0.3,
         0.04,
         0.15,
         true,
         3,
         kDoor,
         2.75,
         0.16},
        {QelOpenShape::kOval,
         false,
         {210.0, 40.0, 0.0},
         2.0,
         0.0,
         1.00,
         2.00,
         0.0,
         0.3,
         0.05,
         0.14,
         false,
         4,
         kDoor,
         2.75,
         0.17},
        // Outlines of one's own, the round-cornered box.
        {QelOpenShape::kCustom, false, {-260.0, -40.0, 0.0}, 1.9, 0.0, 1.00, 1.50, 0.0, 0.9, 0.05, 0.12, false, 2},
        {QelOpenShape::kCustom,
         false,
         {95.0, 230.0, 0.0},
         4.6,
         0.0,
         1.00,
         1.50,
         0.0,
         0.9,
         0.05,
         0.10,
         true,
         4,
         kPlain,
         2.20},
        {QelOpenShape::kCustom,
         true,
         {-35.0, 250.0, 0.0},
         0.8,
         5.7,
         1.00,
         1.50,
         0.0,
         0.9,
         0.04,
         0.10,
         true,
         3,
         kWindow},
        {QelOpenShape::kCustom, true, {270.0, 15.0, 0.0}, 2.9, 20.0, 1.00, 1.50, 0.0, 1.5, 0.05, 0.12, true, 4},
        {QelOpenShape::kCustom,
         false,
         {-280.0, 90.0, 0.0},
         -1.2,
         0.0,
         1.00,
         2.10,
         0.0,
         0.0,
         0.04,
         0.20,
         false,
         3,
         kDoor},
        {QelOpenShape::kCustom,
         true,
         {240.0, -210.0, 0.0},
         5.9,
         2.0,
         1.00,
         2.00,
         0.0,
         0.3,
         0.05,
         0.12,
         false,
         2,
         kDoor},
        {QelOpenShape::kCustom,
         false,
         {-300.0, -150.0, 0.0},
         3.3,
         0.0,
         1.00,
         2.10,
         0.0,
         0.0,
         0.0,
         0.12,
         false,
         2,
         kDoor},
        {QelOpenShape::kCustom, true, {310.0, 120.0, 0.0}, 1.4, 5.7, 1.00, 2.00, 0.0, 0.3, 0.0, 0.12, true, 2, kDoor},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " shape " << row.code);
        const std::wstring name = L"Anschlag " + std::to_wstring(n);
        ++n;
        const KvDbObjectId wallId = row.curved ? curvedTwoPlyWall(row.start, row.r, row.angle)
                                               : straightTwoPlyWall(row.start, row.angle, row.top);
        const bool corner = row.code == QelOpenShape::kCustom;
        const KvDbObjectId outline =
            corner ? adaptertest::roundCornerOutline(db.get(), (L"Eckbogen " + name).c_str(), row.H) : KvDbObjectId();
        QelDbOpeningBase* o = shapedOpening(row.kind, row.code, name, outline);
        ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        ASSERT_EQ(o->setSize(row.W, row.H), Korv::eOk);
        ASSERT_EQ(o->setRebate(row.rw, row.depth, row.second, row.sides), Korv::eOk);
        if (row.splayDepth > 0.0) {
            ASSERT_EQ(o->setSplay(0.10, !row.second, row.splayDepth), Korv::eOk);
        }
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, row.curved ? 1.0 : 1.2, row.sill, name));
        const bool oval = row.code == QelOpenShape::kOval, onFloor = row.sill == 0.0;
        const RebatedOutlineByHand hand{row.W, row.H, row.rise, oval, row.top - row.sill, corner};
        // A rebate through the whole wall has no step.
        // (In a curved wall the host's rebate ends on the plane of the far face's middle: the
        // ring reaches past it towards the jambs, and the step lies where the plane is in a ply.)
        const bool through = !row.curved && row.depth > 0.36 - 1e-9;
        const CurvedHoleByHand ring(row.curved ? row.r : 1.0, row.W, row.H);
        const double s = row.second ? 1.0 : -1.0, ys = s * (0.18 - std::min(row.depth, 0.36)), big = 1.0;
        // The rebate's stretch across the wall and the rest.
        const double fa = row.second ? ys : -big, fb = row.second ? big : ys;
        // Splayed from the other face too, the whole outline lines the hole between the step and
        // the splay's start y0s, the splay its part beyond (StraightHoleByHand::lining,
        // CurvedHoleByHand::splayCurveLining).
        const bool splayed = row.splayDepth > 0.0;
        const double y0s = -s * (0.18 - row.splayDepth);
        const double ba = splayed      ? std::min(ys, y0s)
                          : row.second ? -big
                                       : ys,
                     bb = splayed      ? std::max(ys, y0s)
                          : row.second ? ys
                                       : big;
        const StraightHoleByHand straightSplay(row.W, row.H, row.rise, oval, row.sill > 0.0, row.top - row.sill);
        auto splayPart = [&](double p, double q) {
            if (!splayed || !(q > p)) return 0.0;
            return row.curved ? ring.splayCurveLining(!row.second, row.splayDepth, oval, row.rise, row.sill > 0.0, p, q,
                                                      true, row.top - row.sill)
                              : straightSplay.lining(p, q, 0.10 / row.splayDepth, y0s, -s, true);
        };
        auto across = [&](double x, double ya, double yb, double p, double q) {
            return row.curved ? ring.lineIn(x, ya, yb, p, q) : std::max(0.0, std::min(q, yb) - std::max(p, ya));
        };
        auto lined = [&](double rw, double p, double q, double ya, double yb) {
            double sum = 0.0;
            for (const auto& [xa, za, xb, zb, floor] : hand.chords(rw, row.sides, onFloor))
                if (floor == 0.0) sum += std::hypot(xb - xa, zb - za) * across((xa + xb) / 2, ya, yb, p, q);
            return sum;
        };
        // A door's outline in its frame's band where the frame has no bar (its foot).
        auto bare = [&](double rw, double p, double q, double ya, double yb) {
            double sum = 0.0;
            for (const auto& c : hand.chords(rw, row.sides, onFloor))
                if (c[4] == 0.0) {
                    const auto [x, len] = hand.inBar(c, 0.05);
                    sum += len * across(x, ya, yb, p, q);
                }
            return sum;
        };
        // The step in the ply: where the plane y = ys (just in front of it) lies in the slab, or
        // in the ring where |x - f| is between sqrt(p^2 - d^2) and sqrt(q^2 - d^2), d = yc - y.
        auto step = [&](double p, double q) {
            if (through) return 0.0;
            const double y = ys + s * 1e-7;
            auto both = [&](double a, double b) {
                return hand.areaIn(a, b, 0.0, 2) - hand.areaIn(a, b, row.rw, row.sides);
            };
            if (!row.curved) return y >= p && y < q ? both(0.0, row.W) : 0.0;
            const double d = ring.yc - y;
            if (q <= std::fabs(d)) return 0.0;
            const double q1 = p > std::fabs(d) ? std::sqrt(p * p - d * d) : 0.0, q2 = std::sqrt(q * q - d * d);
            return both(ring.f - q2, ring.f - q1) + both(ring.f + q1, ring.f + q2);
        };
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double r = row.r;
        const double plies[2][2] = {{-0.06, 0.18}, {-0.18, -0.06}};
        const double curvedPlies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int j = 0; j < 2; ++j) {
            const double lo = row.curved ? curvedPlies[j][0] : plies[j][0],
                         hi = row.curved ? curvedPlies[j][1] : plies[j][1];
            double wantOuter = 0.0, wantInner = 0.0;
            if (row.kind == kPlain) {
                const double quoin = lined(row.rw, lo, hi, fa, fb) + step(lo, hi), rest = lined(0.0, lo, hi, ba, bb);
                // Splayed too, the rebate's side takes all but the splay's part.
                const double rebateSide = splayed ? quoin + rest : quoin, other = splayed ? splayPart(lo, hi) : rest;
                wantOuter = row.second ? rebateSide : other;
                wantInner = row.second ? other : rebateSide;
            } else {
                // A window's halves (the second face's, y > 0 or the centre's, is the outer one)
                // less its frame's band 0.10 deep about the middle.
                const double mid = row.curved ? r : 0.0;
                auto both = [&](double p, double q) {
                    return q > p ? lined(row.rw, p, q, fa, fb) + step(p, q) + lined(0.0, p, q, ba, bb) + splayPart(p, q)
                                 : 0.0;
                };
                auto half = [&](double a, double b) {
                    const double p = std::max(a, mid - 0.05), q = std::min(b, mid + 0.05);
                    // A splay reaching into the band: what the door's frame leaves bare of it
                    // (StraightHoleByHand::doorBand over the band's part in front of y0s).
                    const double sa = s < 0 ? std::max(p, y0s) : p, sb = s < 0 ? q : std::min(q, y0s);
                    double splayBand = 0.0;
                    if (splayed && row.curved && q > p)
                        splayBand =
                            ring.splayDoorBand(!row.second, row.splayDepth, oval, row.rise, row.sill > 0.0, p, q, 0.05);
                    else if (splayed && !row.curved && sb > sa)
                        splayBand = straightSplay.doorBand(sa, sb, 0.10 / row.splayDepth, y0s, -s, 0.05);
                    const double band = row.kind == kDoor && q > p
                                            ? bare(row.rw, p, q, fa, fb) + bare(0.0, p, q, ba, bb) + splayBand
                                            : 0.0;
                    return both(a, std::min(b, mid - 0.05)) + both(std::max(a, mid + 0.05), b) + band;
                };
                wantOuter = row.curved ? half(lo, std::min(hi, r)) : half(std::max(lo, 0.0), hi);
                wantInner = row.curved ? half(std::max(lo, r), hi) : half(lo, std::min(hi, 0.0));
            }
            EXPECT_NEAR(inner[j], wantInner, 1e-6 * std::max(1.0, wantInner)) << j;
            EXPECT_NEAR(outer[j], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << j;
        }
    }
}

// Outlines of the user's own (a box 1.00 x 1.50 whose upper right corner is a quarter round of 0.50 about
// (0.50, 1.00)), neither splayed nor rebated: lined along their pieces, the arc along its length, as the arches
// along their curves. In the straight walls (Mauer y -0.06 .. 0.18, Daemm -0.18 .. -0.06, halves parting at y 0,
// the second face's the outer one) per unit of depth: the sill 1.00 (on a sill above the wall's foot), the right
// jamb 1.00, the arc pi / 4 = 0.785398, the head 0.50, the left jamb 1.50: 4.785398, Mauer outer 0.18 x that =
// 0.861372, inner 0.287124, Daemm inner 0.574248. Cut by the wall's top 1.30 above the sill: the arc up to
// asin(0.30 / 0.50) = 0.643501 from its foot (0.321751), the left jamb 1.30, no head: 3.621751. A window's frame
// band -0.05 .. 0.05 is no reveal (Mauer outer 0.13, inner 0.01 of the length). In the curved walls
// (CurvedHoleByHand's axes) each point of the outline gives the line across the ring there (lineIn) times the
// length element, summed along the pieces (Simpson), halved at the middle circle r; on the floor no sill. An
// outline that is not convex (the box whose head is an arc of radius 0.625 about (0.50, 1.875) hanging 0.25 into
// it) is cut as a plain prism though it is set to be splayed, and lined as one: the jambs 1.50 each, the arc 2 x
// 0.625 asin(0.80) = 1.159119, the sill 1.00: 5.159119 per unit of depth. Before, such outlines had no reveals at
// all.
TEST_F(RevealTest, OutlinesOfTheirOwnAreLinedAlongTheirPieces) {
    const KvDbObjectId outlineId = adaptertest::roundCornerOutline(db.get(), L"Eckbogen", 1.5);
    const KvDbObjectId hollowId = adaptertest::ownOutline(
        db.get(), L"Hohlbogen", {KvGePoint2d(0, 0), KvGePoint2d(1.0, 0), KvGePoint2d(1.0, 1.5), KvGePoint2d(0, 1.5)},
        {0.0, 0.0, -0.5, 0.0});
    struct Row {
        OpeningKind kind;
        KvGePoint3d at;
        double r, turn, wallHeight, sill; // r 0: a straight wall from `at` along `turn`
        bool hollow = false;              // the outline that is not convex, splayed 0.10 through the wall
    };
    const Row rows[] = {
        {kPlain, {14.0, -9.0, 0.0}, 0.0, 0.7, 2.75, 0.9},
        {kPlain, {-31.0, 22.0, 0.0}, 0.0, 3.9, 2.2, 0.9},
        {kWindow, {47.0, 35.0, 0.0}, 0.0, 5.1, 2.75, 0.9},
        {kPlain, {-60.0, -45.0, 0.0}, 5.7, 2.2, 2.75, 0.9},
        {kPlain, {85.0, -70.0, 0.0}, 2.0, 5.0, 2.75, 0.0},
        {kPlain, {120.0, 95.0, 0.0}, 20.0, 0.4, 2.75, 0.9},
        {kPlain, {-95.0, 130.0, 0.0}, 0.0, 2.6, 2.75, 0.9, true},
        {kPlain, {150.0, -120.0, 0.0}, 5.7, 1.3, 2.75, 0.9, true},
    };
    const double W = 1.0, H = 1.5;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r);
        const std::wstring name = L"Eigen " + std::to_wstring(n);
        ++n;
        const KvDbObjectId wallId = row.r > 0.0 ? curvedTwoPlyWall(row.at, row.r, row.turn)
                                                : straightTwoPlyWall(row.at, row.turn, row.wallHeight);
        QelDbOpeningBase* o = nullptr;
        if (row.kind == kWindow) {
            const KvDbObjectId st = style<QelDbWindowStyle>(name.c_str(), [&](QelDbWindowStyle& w) {
                ASSERT_EQ(w.setFrameWidth(0.05), Korv::eOk);
                ASSERT_EQ(w.setFrameDepth(0.10), Korv::eOk);
                ASSERT_EQ(w.setSashWidth(0.05), Korv::eOk);
                ASSERT_EQ(w.setShapeType(QelOpenShape::kCustom), Korv::eOk);
                w.setProfileId(outlineId);
            });
            o = new QelDbWindow;
            ASSERT_EQ(o->setStyleId(st), Korv::eOk);
        } else {
            auto* plain = new QelDbOpening;
            ASSERT_EQ(plain->setOwnShapeType(QelOpenShape::kCustom), Korv::eOk);
            plain->setOwnProfileId(row.hollow ? hollowId : outlineId);
            o = plain;
        }
        ASSERT_EQ(o->setSize(W, H), Korv::eOk);
        if (row.hollow) {
            ASSERT_EQ(o->setSplay(0.10, true, 0.0), Korv::eOk);
        }
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, row.r > 0.0 ? 1.0 : 1.2, row.sill, name));
        const std::wstring before = kvdump::dumpDatabase(db.get());
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        EXPECT_EQ(kvdump::dumpDatabase(db.get()), before);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        if (row.r > 0.0) {
            const CurvedHoleByHand hand(row.r, W, H);
            auto simpson = [](double a, double b, const auto& g) {
                const int steps = 4000;
                double sum = g(a) + g(b);
                for (int i = 1; i < steps; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * g(a + (b - a) * i / steps);
                return sum * (b - a) / steps / 3.0;
            };
            auto lining = [&](double p, double q) {
                if (!(q > p)) return 0.0;
                auto line = [&](double x) { return hand.lineIn(x, -1.0, 1.0, p, q); };
                double sum = 0.0;
                if (row.hollow) {
                    const double end = std::asin(0.8);
                    sum = line(0.0) * 1.5 + line(W) * 1.5 +
                          simpson(-end, end, [&](double psi) { return line(0.5 + 0.625 * std::sin(psi)) * 0.625; });
                } else {
                    sum = line(0.0) * 1.5 + line(W) * 1.0 + simpson(0.0, 0.5, line);
                    sum += simpson(0.0, M_PI / 2, [&](double phi) { return line(0.5 + 0.5 * std::cos(phi)) * 0.5; });
                }
                if (row.sill > 0.0) sum += simpson(0.0, W, line);
                return sum;
            };
            const double r = row.r, plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
            for (int k = 0; k < 2; ++k) {
                const double lo = plies[k][0], hi = plies[k][1];
                const double wantOuter = lining(lo, std::min(hi, r)), wantInner = lining(std::max(lo, r), hi);
                EXPECT_NEAR(inner[k], wantInner, 1e-6 * std::max(1.0, wantInner)) << k;
                EXPECT_NEAR(outer[k], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << k;
            }
            continue;
        }
        const double length = row.hollow                      ? 5.159119
                              : row.wallHeight - row.sill < H ? 3.621751
                                                              : 4.785398,
                     band = row.kind == kWindow ? 0.05 : 0.0;
        const double plies[2][2] = {{-0.06, 0.18}, {-0.18, -0.06}};
        for (int k = 0; k < 2; ++k) {
            const double lo = plies[k][0], hi = plies[k][1];
            const double wantOuter = std::max(0.0, hi - std::max(lo, band)) * length,
                         wantInner = std::max(0.0, std::min(hi, -band) - lo) * length;
            EXPECT_NEAR(inner[k], wantInner, 1e-6) << k;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6) << k;
        }
    }
}

// Outlines of the user's own splayed by 0.10 from the face y = s 0.18 over the depth d (the box 1.00 x H whose upper
// right corner is a quarter round of 0.50): convex, so the host splays them as an arch, about the column that stands
// from the foot to the top (x 0.25, the middle of the top's level stretch 0 .. 0.50 and the foot's 0 .. 1.00). In
// front of the splay's start y0 = s (0.18 - d) each piece leans out on its side of that column by c(y) = k s (y -
// y0), k = 0.10 / d: the left jamb (H high) to the left, the right jamb (H - 0.50) and the quarter round to the
// right, each lined per unit of y sqrt(1 + (k dz/ds)^2) long per unit of its length (the jambs sqrt(1 + k^2), the
// round at x = 0.50 + 0.50 cos t, dz/ds = cos t, Simpson); the head 0 .. 0.50 and the sill 0 .. 1.00 are level
// strips widened by c on both sides (each wing k times the integral of |y - y0| over the ply's stretch in front).
// Behind y0 the outline is lined as a plain prism. A plain opening gives the splay's part to the splayed face's
// side, the rest to the other (the second face's side is the outer one); a window's and door's halves part at the
// wall's middle, their frame's band -0.05 .. 0.05 left out but for a door's sill there, less its jambs' feet (0.05
// each). In the curved walls each line runs across the ring (CurvedHoleByHand::leanedLineIn, splayStrip). E.g. row
// 0, a plain opening H 1.50 on a sill of 0.90 in a straight wall, splayed through the wall from the first face (k =
// 0.277778, all of it in front): per unit of y the jambs 2.50 x 1.037863 = 2.594659, the round 0.50 x 1.600672 =
// 0.800336, head and sill 1.50: 4.894995; Mauer inner 0.24 x that + 4 k 0.24^2 / 2 = 1.206799, Daemm inner 0.12 x
// that + 4 k (0.36^2 - 0.24^2) / 2 = 0.627399, no outer. Before, such openings had no reveals at all.
TEST_F(RevealTest, SplayedOutlinesOfTheirOwnAreLinedAlongTheirPiecesAsTheyLean) {
    struct Row {
        OpeningKind kind;
        KvGePoint3d at;
        double r, turn, wallHeight, sill, H, depth; // r 0: a straight wall from `at` along `turn`
        bool second;
    };
    const Row rows[] = {
        {kPlain, {33.0, -12.0, 0.0}, 0.0, 0.7, 2.75, 0.9, 1.5, 0.36, false},
        {kWindow, {-40.0, 25.0, 0.0}, 0.0, 2.5, 2.75, 0.9, 1.5, 0.22, true},
        {kPlain, {61.0, 48.0, 0.0}, 0.0, 5.1, 2.2, 0.9, 1.5, 0.36, true},
        {kDoor, {-72.0, -18.0, 0.0}, 0.0, 4.4, 2.75, 0.3, 2.0, 0.22, false},
        {kPlain, {-55.0, 80.0, 0.0}, 2.0, 4.1, 2.75, 0.9, 1.5, 0.36, false},
        {kWindow, {95.0, -35.0, 0.0}, 5.7, 1.1, 2.75, 1.0, 1.2, 0.22, true},
        {kPlain, {140.0, 60.0, 0.0}, 5.7, 2.9, 2.75, 0.9, 1.5, 0.12, true},
    };
    const double W = 1.0;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r);
        const std::wstring name = L"Schraeg " + std::to_wstring(n);
        ++n;
        const bool curved = row.r > 0.0;
        const KvDbObjectId wallId =
            curved ? curvedTwoPlyWall(row.at, row.r, row.turn) : straightTwoPlyWall(row.at, row.turn, row.wallHeight);
        const KvDbObjectId outline = adaptertest::roundCornerOutline(db.get(), (L"Eckbogen " + name).c_str(), row.H);
        QelDbOpeningBase* o = shapedOpening(row.kind, QelOpenShape::kCustom, name, outline);
        ASSERT_EQ(o->setSize(W, row.H), Korv::eOk);
        ASSERT_EQ(o->setSplay(0.10, row.second, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, curved ? 1.0 : 1.2, row.sill, name));
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const CurvedHoleByHand ring(curved ? row.r : 1.0, W, row.H);
        const double s = row.second ? 1.0 : -1.0, y0 = s * (0.18 - row.depth), k = 0.10 / row.depth;
        const double cap = row.wallHeight - row.sill;
        const bool capped = cap < row.H;
        const double leftJamb = std::min(row.H, cap), rightJamb = std::min(row.H - 0.5, cap),
                     roundEnd = capped ? std::asin(std::clamp((cap - row.H + 0.5) / 0.5, -1.0, 1.0)) : M_PI / 2;
        // The stretch of [p, q] in front of y0 (front) or behind it.
        auto stretch = [&](double p, double q, bool front) {
            const bool high = (s > 0) == front;
            return high ? std::pair(std::max(p, y0), q) : std::pair(p, std::min(q, y0));
        };
        auto across = [&](double x, double side, double p, double q, bool front) {
            if (curved) return ring.leanedLineIn(row.second, row.depth, x, side, p, q, front);
            const auto [a, b] = stretch(p, q, front);
            return std::max(0.0, b - a);
        };
        auto strip = [&](double xa, double xb, double p, double q, bool front) {
            if (curved) return ring.splayStrip(row.second, row.depth, xa, xb, p, q, front);
            const auto [a, b] = stretch(p, q, front);
            if (!(b > a)) return 0.0;
            const double wing = std::fabs((b - y0) * (b - y0) - (a - y0) * (a - y0)) / 2;
            return (xb - xa) * (b - a) + (front ? 2 * k * wing : 0.0);
        };
        auto simpson = [](double a, double b, const auto& g) {
            const int steps = 4000;
            double sum = g(a) + g(b);
            for (int i = 1; i < steps; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * g(a + (b - a) * i / steps);
            return sum * (b - a) / steps / 3.0;
        };
        auto lining = [&](double p, double q, bool front) {
            if (!(q > p)) return 0.0;
            const double slant = front ? std::sqrt(1 + k * k) : 1.0;
            double sum = (across(0.0, -1.0, p, q, front) * leftJamb + across(W, 1.0, p, q, front) * rightJamb) * slant;
            sum += simpson(0.0, roundEnd, [&](double t) {
                const double dz = std::cos(t);
                return across(0.5 + 0.5 * std::cos(t), 1.0, p, q, front) * 0.5 *
                       (front ? std::sqrt(1 + k * k * dz * dz) : 1.0);
            });
            if (!capped) sum += strip(0.0, 0.5, p, q, front);
            if (row.sill > 0.0) sum += strip(0.0, W, p, q, front);
            return sum;
        };
        auto both = [&](double p, double q) { return lining(p, q, true) + lining(p, q, false); };
        const double mid = curved ? row.r : 0.0;
        // A window's or door's half [a, b] less the frame's band; a door's sill there but for its feet.
        auto half = [&](double a, double b) {
            const double p = std::max(a, mid - 0.05), q = std::min(b, mid + 0.05);
            double band = 0.0;
            if (row.kind == kDoor && q > p)
                band = strip(0.0, W, p, q, true) + strip(0.0, W, p, q, false) -
                       2 * (curved ? ring.rectIn(0.0, 0.05, -1.0, 1.0, p, q) : 0.05 * (q - p));
            return both(a, std::min(b, mid - 0.05)) + both(std::max(a, mid + 0.05), b) + band;
        };
        const double r = row.r;
        const double plies[2][2] = {{-0.06, 0.18}, {-0.18, -0.06}};
        const double curvedPlies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int j = 0; j < 2; ++j) {
            const double lo = curved ? curvedPlies[j][0] : plies[j][0], hi = curved ? curvedPlies[j][1] : plies[j][1];
            double wantOuter = 0.0, wantInner = 0.0;
            if (row.kind == kPlain) {
                const double splay = lining(lo, hi, true), rest = lining(lo, hi, false);
                wantOuter = row.second ? splay : rest;
                wantInner = row.second ? rest : splay;
            } else {
                wantOuter = curved ? half(lo, std::min(hi, r)) : half(std::max(lo, 0.0), hi);
                wantInner = curved ? half(std::max(lo, r), hi) : half(lo, std::min(hi, 0.0));
            }
            EXPECT_NEAR(inner[j], wantInner, 1e-6 * std::max(1.0, wantInner)) << j;
            EXPECT_NEAR(outer[j], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << j;
        }
    }
}
// Outlines of the user's own splayed by 0.10 from the face y = s 0.18 over the depth d (k = 0.10 / d, the splay's
// start y0 = s (0.18 - d)), plain openings on a sill of 0.90, the splay's part to the splayed face's side, the rest
// to the other. Two outlines: the leaning parallelogram (0, 0) (0.40, 0) (1.00, 1.20) (0.60, 1.20), whose foot
// (0 .. 0.40) and top (0.60 .. 1.00) share no column, and the box 1.00 x 1.50 whose upper right corner is a quarter
// round of 0.50. The host widens a convex outline as the hull of its copies moved by c(y) = k s (y - y0) both ways
// along the wall, so in front of y0 each piece leans to the side its outward normal looks to (counter-clockwise a
// rising piece to the right, a falling one to the left), lined per unit of y sqrt(1 + (k dz/ds)^2) long per unit of
// its length, and the level foot and top are strips widened by c on both sides (each wing k times the integral of
// |y - y0| over the ply's stretch in front). Rows 2 .. 4 are rebated as well, 0.05 on the jambs 0.12 deep from the
// first face (the step at y = -0.06, the plies' joint): in front of the step the narrowed outline (the copies moved
// by 0.05 both ways intersected) is lined, between the step and y0 the whole one, and the step (whole less
// narrowed section) counts to the ply in front; all of it goes to the rebate's side. In the curved walls each
// line runs across the ring (CurvedHoleByHand::leanedLineIn, lineIn, splayStrip), the step in the plane y = -0.06
// within the ring. E.g. row 0, the parallelogram in a straight wall splayed through it from the first face (k =
// 0.277778, all of it in front): per unit of y the slanted sides 2 x sqrt 1.8 = 2.683282 times sqrt(1 + 0.8 k^2) =
// 1.030393, 2.764836, and the strips 0.40 + 0.40: 3.564836; Mauer inner 0.24 x that + 4 k 0.24^2 / 2 = 0.887561,
// Daemm inner 0.12 x that + 4 k (0.36^2 - 0.24^2) / 2 = 0.467780. Row 2, the parallelogram rebated and splayed from
// the second face over 0.22 (y0 = -0.04, k = 0.454545): Mauer outer the splay over 0.22, 0.22 x (2.683282 x
// sqrt(1 + 0.8 k^2) + 0.80) + 4 k 0.22^2 / 2 = 0.857390; Mauer inner the whole outline (3.483282) over -0.06 ..
// -0.04, 0.069666; Daemm inner the narrowed outline (foot and top 0.30 each, 3.283282) over 0.12 and the step 2 x
// 0.05 x 1.20: 0.513994. Before, none of these had reveals.
TEST_F(RevealTest, SplayedOutlinesOfTheirOwnThatLeanOrAreRebatedTooAreLinedByTheSameRule) {
    enum Outline { kParallelogram, kRoundCorner, kPentagon };
    struct Row {
        Outline shape;
        KvGePoint3d at;
        double r, turn, depth; // r 0: a straight wall from `at` along `turn`
        bool second, rebated;
    };
    const Row rows[] = {
        {kParallelogram, {48.0, -27.0, 0.0}, 0.0, 0.9, 0.36, false, false},
        {kParallelogram, {-63.0, 41.0, 0.0}, 5.7, 3.6, 0.22, true, false},
        {kParallelogram, {-21.0, -84.0, 0.0}, 0.0, 2.2, 0.22, true, true},
        {kParallelogram, {117.0, 29.0, 0.0}, 5.7, 5.3, 0.22, true, true},
        {kRoundCorner, {-98.0, -52.0, 0.0}, 5.7, 0.4, 0.20, true, true},
        {kPentagon, {74.0, 88.0, 0.0}, 5.7, 1.9, 0.36, false, false},
    };
    const double W = 1.0, w = 0.05, ys = -0.06, sill = 0.9;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n << " r " << row.r);
        const std::wstring name = L"Lehnt " + std::to_wstring(n);
        ++n;
        const bool curved = row.r > 0.0;
        const double H = row.shape == kRoundCorner ? 1.5 : 1.2;
        const KvDbObjectId wallId =
            curved ? curvedTwoPlyWall(row.at, row.r, row.turn) : straightTwoPlyWall(row.at, row.turn, 2.75);
        const std::wstring outlineName = L"Umriss " + name;
        const KvDbObjectId outline =
            row.shape == kRoundCorner ? adaptertest::roundCornerOutline(db.get(), outlineName.c_str(), H)
            : row.shape == kParallelogram
                ? adaptertest::ownOutline(
                      db.get(), outlineName.c_str(),
                      {KvGePoint2d(0, 0), KvGePoint2d(0.4, 0), KvGePoint2d(1.0, 1.2), KvGePoint2d(0.6, 1.2)},
                      {0.0, 0.0, 0.0, 0.0})
                : adaptertest::ownOutline(db.get(), outlineName.c_str(),
                                          {KvGePoint2d(0, 0), KvGePoint2d(0.2, 0), KvGePoint2d(1.0, 1.2),
                                           KvGePoint2d(0.9, 1.2), KvGePoint2d(0.5, 1.0)},
                                          {0.0, 0.0, 0.0, 0.0, 0.0});
        QelDbOpeningBase* o = shapedOpening(kPlain, QelOpenShape::kCustom, name, outline);
        ASSERT_EQ(o->setSize(W, H), Korv::eOk);
        ASSERT_EQ(o->setSplay(0.10, row.second, row.depth < 0.36 ? row.depth : 0.0), Korv::eOk);
        if (row.rebated) {
            ASSERT_EQ(o->setRebate(w, 0.12, false, 2), Korv::eOk);
        }
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, curved ? 1.0 : 1.2, sill, name));
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const CurvedHoleByHand ring(curved ? row.r : 1.0, W, H);
        const double s = row.second ? 1.0 : -1.0, y0 = s * (0.18 - row.depth), k = 0.10 / row.depth;
        // A piece of an outline: a chord (xa, za) .. (xb, zb), or a quarter round of 0.50 about (0.50, H - 0.50)
        // from the angle 0 to pi / 2, shifted by dx.
        struct Piece {
            double xa, za, xb, zb;
            bool round;
            double dx;
        };
        auto point = [&](const Piece& p, double u) {
            if (!p.round) return std::pair(p.xa + (p.xb - p.xa) * u, p.za + (p.zb - p.za) * u);
            const double t = u * M_PI / 2;
            return std::pair(p.dx + 0.5 + 0.5 * std::cos(t), H - 0.5 + 0.5 * std::sin(t));
        };
        auto simpson = [](double a, double b, const auto& g) {
            const int steps = 2000;
            double sum = g(a) + g(b);
            for (int i = 1; i < steps; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * g(a + (b - a) * i / steps);
            return sum * (b - a) / steps / 3.0;
        };
        // Along a piece the line across [p, q] at each point times its length element: leaning (the splay's part in
        // front of y0), or straight across ya .. yb.
        auto along = [&](const Piece& pc, double p, double q, bool lean, double ya, double yb) {
            return simpson(0.0, 1.0, [&](double u) {
                const auto [x, z] = point(pc, u);
                const double len = pc.round ? 0.5 * M_PI / 2 : std::hypot(pc.xb - pc.xa, pc.zb - pc.za);
                const double dzds = pc.round ? std::cos(u * M_PI / 2) : (pc.zb - pc.za) / len;
                if (!lean) {
                    if (curved) return ring.lineIn(x, ya, yb, p, q) * len;
                    return std::max(0.0, std::min(q, yb) - std::max(p, ya)) * len;
                }
                const double side = dzds > 0 ? 1.0 : -1.0, slant = std::sqrt(1 + k * k * dzds * dzds);
                if (curved) return ring.leanedLineIn(row.second, row.depth, x, side, p, q, true) * len * slant;
                const double a = s > 0 ? std::max(p, y0) : p, b = s > 0 ? q : std::min(q, y0);
                return std::max(0.0, b - a) * len * slant;
            });
        };
        // A level strip xa .. xb, widened by c in front of y0.
        auto strip = [&](double xa, double xb, double p, double q) {
            if (curved) return ring.splayStrip(row.second, row.depth, xa, xb, p, q, true);
            const double a = s > 0 ? std::max(p, y0) : p, b = s > 0 ? q : std::min(q, y0);
            if (!(b > a)) return 0.0;
            return (xb - xa) * (b - a) + k * std::fabs((b - y0) * (b - y0) - (a - y0) * (a - y0));
        };
        // The outline's sides (no level foot or top), moved in by d at its jambs: the rebate's narrowed outline.
        auto sides = [&](double d) {
            if (row.shape == kParallelogram)
                return std::vector<Piece>{{0.4 - d, 0.0, 1.0 - d, 1.2, false, 0.0}, {0.6 + d, 1.2, d, 0.0, false, 0.0}};
            if (row.shape == kPentagon)
                return std::vector<Piece>{{0.2, 0.0, 1.0, 1.2, false, 0.0},
                                          {0.9, 1.2, 0.5, 1.0, false, 0.0},
                                          {0.5, 1.0, 0.0, 0.0, false, 0.0}};
            return std::vector<Piece>{{1.0 - d, 0.0, 1.0 - d, H - 0.5, false, 0.0},
                                      {0.0, 0.0, 0.0, 0.0, true, -d},
                                      {d, H, d, 0.0, false, 0.0}};
        };
        const double footEnd = row.shape == kParallelogram ? 0.4
                               : row.shape == kPentagon    ? 0.2
                                                           : 1.0,
                     topFrom = row.shape == kParallelogram ? 0.6
                               : row.shape == kPentagon    ? 0.9
                                                           : 0.0,
                     topTo = row.shape == kRoundCorner ? 0.5 : 1.0;
        auto splayPart = [&](double p, double q) {
            double sum = strip(0.0, footEnd, p, q) + strip(topFrom, topTo, p, q);
            for (const Piece& pc : sides(0.0)) sum += along(pc, p, q, true, 0.0, 0.0);
            return sum;
        };
        // Straight across ya .. yb, the outline moved in by d at its jambs with its foot and top.
        auto straightPart = [&](double d, double p, double q, double ya, double yb) {
            double sum = 0.0;
            for (const Piece& pc : sides(d)) sum += along(pc, p, q, false, ya, yb);
            sum += along({d, 0.0, footEnd - d, 0.0, false, 0.0}, p, q, false, ya, yb) +
                   along({topTo - d, H, topFrom + d, H, false, 0.0}, p, q, false, ya, yb);
            return sum;
        };
        // The step in the ply [p, q] where it holds y = ys - 1e-7: the whole section less the narrowed one, the
        // jambs' strips 0.05 wide (over x the height of the whole column less the narrowed one's), in the ring.
        auto step = [&](double p, double q) {
            const double yq = ys - 1e-7;
            if (!curved) return yq >= p && yq < q ? 2 * w * H : 0.0;
            auto foot = [&](double x) { return row.shape == kParallelogram ? std::max(0.0, 2 * (x - 0.4)) : 0.0; };
            auto head = [&](double x) {
                if (row.shape == kParallelogram) return std::min(1.2, 2 * x);
                return x <= 0.5 ? H : H - 0.5 + std::sqrt(std::max(0.0, 0.25 - (x - 0.5) * (x - 0.5)));
            };
            // The whole outline's column at x (over 0 .. W) less the narrowed one's (over w .. W - w), in the ring.
            auto inRing = [&](double x) {
                const double rho = std::hypot(x - ring.f, yq - ring.yc);
                return rho >= p && rho < q ? 1.0 : 0.0;
            };
            auto whole = [&](double x) { return std::max(0.0, head(x) - foot(x)) * inRing(x); };
            auto narrowed = [&](double x) {
                return std::max(0.0, std::min(head(x - w), head(x + w)) - std::max(foot(x - w), foot(x + w))) *
                       inRing(x);
            };
            // The columns change their rule at the corners and their copies 0.05 either way, and the ring's
            // circles cross the plane: Simpson piece by piece between those x.
            std::vector<double> cuts{0.0, 0.05, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.95, 1.0};
            const double d = ring.yc - yq;
            for (const double R : {p, q})
                if (R > std::fabs(d))
                    for (const double x : {ring.f - std::sqrt(R * R - d * d), ring.f + std::sqrt(R * R - d * d)})
                        if (x > 0.0 && x < W) cuts.push_back(x);
            std::sort(cuts.begin(), cuts.end());
            double sum = 0.0;
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                sum += simpson(cuts[i], cuts[i + 1], whole);
                if (cuts[i] >= w && cuts[i + 1] <= W - w) sum -= simpson(cuts[i], cuts[i + 1], narrowed);
            }
            return sum;
        };
        const double r = row.r;
        const double plies[2][2] = {{-0.06, 0.18}, {-0.18, -0.06}};
        const double curvedPlies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        for (int j = 0; j < 2; ++j) {
            const double lo = curved ? curvedPlies[j][0] : plies[j][0], hi = curved ? curvedPlies[j][1] : plies[j][1];
            const double splay = splayPart(lo, hi);
            const double rest =
                row.rebated ? straightPart(w, lo, hi, -1.0, ys) + step(lo, hi) + straightPart(0.0, lo, hi, ys, y0)
                            : (s > 0 ? straightPart(0.0, lo, hi, -1.0, y0) : straightPart(0.0, lo, hi, y0, 1.0));
            const double wantOuter = row.second ? splay : rest, wantInner = row.second ? rest : splay;
            EXPECT_NEAR(inner[j], wantInner, 1e-6 * std::max(1.0, wantInner)) << j;
            EXPECT_NEAR(outer[j], wantOuter, 1e-6 * std::max(1.0, wantOuter)) << j;
        }
    }
}
// An outline of the user's own whose hole is open to the wall's end (the gable 1.00 wide, its eaves at 1.20 and its
// ridge at 1.50 over x 0.50, on a sill of 0.90 in the straight walls 4.00 long): only the faces the modeler's hole
// keeps in the plies are reveals, halved at the wall's middle (Mauer y -0.06 .. 0.18, Daemm -0.18 .. -0.06, the
// halves parting at y 0, the second face's the outer one). Set at 3.40 the wall ends at x 0.60 of it: the left
// jamb 1.20, the sill 0.60, the left slope sqrt(0.25 + 0.09) = 0.583095 and a fifth of the right one, 0.116619:
// 2.499714 per unit of depth, Mauer outer 0.18 x that = 0.449949, inner 0.149983, Daemm inner 0.299966. Set at
// -0.40 the wall starts at x 0.40 of it: the mirror image, the same figures. Before, such holes had no reveals at
// all.
TEST_F(RevealTest, OutlinesOfTheirOwnOpenToTheWallsEndAreLinedWhereTheirFacesStand) {
    struct Row {
        KvGePoint3d at;
        double turn, offset;
    };
    const Row rows[] = {
        {{26.0, -41.0, 0.0}, 0.6, 3.4},
        {{-52.0, 17.0, 0.0}, 2.3, -0.4},
    };
    const double W = 1.0, H = 1.5, L = 1.2 + 0.6 + std::hypot(0.5, 0.3) * 1.2;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const std::wstring name = L"Giebel " + std::to_wstring(n);
        ++n;
        const KvDbObjectId wallId = straightTwoPlyWall(row.at, row.turn, 2.75);
        const KvDbObjectId outline = adaptertest::ownOutline(
            db.get(), (L"Umriss " + name).c_str(),
            {KvGePoint2d(0, 0), KvGePoint2d(1.0, 0), KvGePoint2d(1.0, 1.2), KvGePoint2d(0.5, 1.5), KvGePoint2d(0, 1.2)},
            {0.0, 0.0, 0.0, 0.0, 0.0});
        QelDbOpeningBase* o = shapedOpening(kPlain, QelOpenShape::kCustom, name, outline);
        ASSERT_EQ(o->setSize(W, H), Korv::eOk);
        const KvDbObjectId opening = add(o);
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, row.offset, 0.9, name));
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double plies[2][2] = {{-0.06, 0.18}, {-0.18, -0.06}};
        for (int k = 0; k < 2; ++k) {
            const double lo = plies[k][0], hi = plies[k][1];
            const double wantOuter = std::max(0.0, hi - std::max(lo, 0.0)) * L,
                         wantInner = std::max(0.0, std::min(hi, 0.0) - lo) * L;
            EXPECT_NEAR(inner[k], wantInner, 1e-6) << k;
            EXPECT_NEAR(outer[k], wantOuter, 1e-6) << k;
        }
    }
}
// The gable of the test above (1.00 wide, eaves 1.20, ridge 1.50 over x 0.50, on a sill of 0.90) in windows, doors and
// shaped plain openings whose hole is open to the wall's end, each face of the hole that stands in a ply given to the
// side it lies on. Per unit of depth the faces that stand where the wall ends at x 0.60 (set at 3.40) or starts at x
// 0.40 (set at -0.40, the mirror image) are P = 1.20 + 0.60 + 0.583095 + 0.116619 = 2.499714 (the jamb, the sill, the
// near slope, a fifth of the far one).
// - A window (frame 0.10 deep about y 0, y -0.05 .. 0.05): halved at the wall's middle y 0, the band left out: Mauer
//   outer 0.13 P = 0.324963, inner 0.01 P = 0.024997, Daemm inner 0.12 P = 0.299966.
// - A door of the style (no bar at its foot): the same and, in the band, the sill bare between the jambs' feet (x
//   0.05 .. 0.60 at the end) on each half: 0.05 x 0.55 = 0.0275 more on the Mauer's halves: 0.352463, 0.052497.
// - A plain opening rebated 0.05 on the jambs 0.12 deep from the first face (the Daemm, the step y -0.06): in front of
//   the step the outline narrowed by the two copies moved 0.05 along the wall, its jamb at 0.05 (1.20), its sill 0.05
//   .. 0.60 (0.55), its near slope (0.05, 1.20) .. (0.50, 1.47) (0.524786) and its far one from 0.50 to 0.60
//   (0.116619): Daemm 0.12 x 2.391405 = 0.286969; the step, the whole section over 0 .. 0.60 (0.675 + 0.147) less the
//   narrowed one over 0.05 .. 0.60 (0.60075 + 0.144) = 0.07725; both to the rebate's (inner) side: Daemm inner
//   0.364219; the rest to the other: Mauer outer 0.24 P = 0.599931.
// - A plain opening splayed 0.10 over the whole depth from the second face (k = 0.10 / 0.36, c(y) = k (y + 0.18)):
//   every face to the outer side. Each piece leans to the side it faces: the jamb by sqrt(1 + k^2) per unit of its
//   length and depth, the near slope (dz/ds 0.514496) by s1 = sqrt(1 + k^2 0.264706); the sill widens by c, the
//   ridge becomes a level strip 2c wide, the far slope stands from 0.50 + c to 0.60, (0.10 - c) / 0.50 of it. With
//   the plies' d (0.24, 0.12) and the integrals of c over them (0.016, 0.002): outer 1.20 d sqrt(1 + k^2) + 0.60 d +
//   Ic + 0.583095 d s1 + 2 Ic + 1.166190 s1 (0.10 d - Ic): Mauer 0.641694, Daemm 0.309915.
// Before, windows and doors of such outlines had no reveals there, and the plain ones were halved at the middle.
TEST_F(RevealTest, OutlinesOfTheirOwnOpenToTheWallsEndGiveEachFaceToItsSide) {
    enum Shaping { kNone, kRebated, kSplayed };
    struct Row {
        OpeningKind kind;
        Shaping shaping;
        KvGePoint3d at;
        double turn, offset;
        double mauerIn, mauerOut, daemmIn, daemmOut;
    };
    const double P = 2.499714, k = 0.1 / 0.36, jamb = std::sqrt(1 + k * k), s1 = std::sqrt(1 + k * k * 0.264706);
    auto splayed = [&](double d, double ic) {
        return 1.2 * d * jamb + 0.6 * d + ic + 0.583095 * d * s1 + 2 * ic + 1.166190 * s1 * (0.1 * d - ic);
    };
    const Row rows[] = {
        {kWindow, kNone, {31.0, -12.0, 0.0}, 0.4, 3.4, 0.01 * P, 0.13 * P, 0.12 * P, 0.0},
        {kWindow, kNone, {-44.0, 63.0, 0.0}, 2.9, -0.4, 0.01 * P, 0.13 * P, 0.12 * P, 0.0},
        {kDoor, kNone, {58.0, 21.0, 0.0}, -1.1, 3.4, 0.01 * P + 0.0275, 0.13 * P + 0.0275, 0.12 * P, 0.0},
        {kPlain, kRebated, {-17.0, -66.0, 0.0}, 1.7, -0.4, 0.0, 0.24 * P, 0.364219, 0.0},
        {kPlain, kSplayed, {73.0, -38.0, 0.0}, 0.9, 3.4, 0.0, splayed(0.24, 0.016), 0.0, splayed(0.12, 0.002)},
    };
    // The figures by hand, as the comment gives them.
    EXPECT_NEAR(rows[3].daemmIn, 0.12 * (1.2 + 0.55 + std::hypot(0.45, 0.27) + std::hypot(0.1, 0.06)) + 0.07725, 1e-6);
    EXPECT_NEAR(rows[4].mauerOut, 0.641694, 1e-6);
    EXPECT_NEAR(rows[4].daemmOut, 0.309915, 1e-6);
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const std::wstring name = L"Giebelende " + std::to_wstring(n);
        ++n;
        const KvDbObjectId wallId = straightTwoPlyWall(row.at, row.turn, 2.75);
        QzArray<double> inner, outer;
        gableReveals(
            row.kind, wallId, name, row.offset,
            [&](QelDbOpeningBase& o) {
                if (row.shaping == kRebated) {
                    EXPECT_EQ(o.setRebate(0.05, 0.12, false, 2), Korv::eOk);
                }
                if (row.shaping == kSplayed) {
                    EXPECT_EQ(o.setSplay(0.1, true), Korv::eOk);
                }
            },
            inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        EXPECT_NEAR(inner[0], row.mauerIn, 1e-6);
        EXPECT_NEAR(outer[0], row.mauerOut, 1e-6);
        EXPECT_NEAR(inner[1], row.daemmIn, 1e-6);
        EXPECT_NEAR(outer[1], row.daemmOut, 1e-6);
    }
}
// The gable in a curved wall (r 5.7, its middle 8.953539 long) open to its start (set at -0.40) or end (at 8.353539).
// Lined on the rings it was measured as if the wall ran on (a window gave the figures of one wholly in the wall). In
// the opening's axes (x along its chord from the left jamb, y across towards the centre at (f, yc), f = r sin(W / 2r),
// yc = r cos(W / 2r), W = 1.00) the wall ends on the plane through the centre at the angle phi_S = (0.40 - W / 2) / r
// (its start; phi >= phi_S kept) or phi_E = (0.60 - W / 2) / r (its end; phi <= phi_E kept) from the chord's middle.
// On the line across the wall at x (dx = x - f) the ring a .. b holds y from yc - sqrt(b^2 - dx^2) to yc - sqrt(a^2 -
// dx^2), and the wall's part of it lies below yc - dx / tan(phi) where dx / tan(phi) > 0 (all of it elsewhere): L(x).
// Each face of the hole is its piece of the outline times L along it (jambs 1.20 at x 0 and 1, the sill, the slopes
// sqrt(1 + 0.36) per unit of x), summed per half: a plain prism's halves part at r (Mauer outer r - 0.18 .. r, inner r
// .. r + 0.06, Daemm inner r + 0.06 .. r + 0.18; the centre's side is the outer one); a window's and door's frame band
// r -+ 0.05 is left out, a door keeping its bare sill there over x 0.05 .. 0.95. Simpson, 20,000 steps a piece:
// Mauer outer, inner and Daemm inner of the window at the start 0.325395, 0.025091, 0.301376; of the plain prism at the
// end 0.450202, 0.150325, 0.301039; of the door there 0.352499, 0.052576, 0.301039 (the straight wall's 0.324963,
// 0.024997, 0.299966 and so on, the rings a little wider on the far side).
TEST_F(RevealTest, OutlinesOfTheirOwnOpenToACurvedWallsEndTakeTheFacesWithinTheWall) {
    struct Row {
        OpeningKind kind;
        double offset;
        bool atStart;
    };
    const double r = 5.7, W = 1.0, f = r * std::sin(W / (2 * r)), yc = r * std::cos(W / (2 * r));
    const Row rows[] = {
        {kWindow, -0.4, true},
        {kPlain, r * M_PI / 2 - 0.6, false},
        {kDoor, r * M_PI / 2 - 0.6, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const std::wstring name = L"Bogenende " + std::to_wstring(n);
        const KvDbObjectId wallId = curvedTwoPlyWall(KvGePoint3d(-35.0 + 30.0 * n, 48.0 - 20.0 * n, 0.0), r, 0.3 + n);
        ++n;
        QzArray<double> inner, outer;
        gableReveals(row.kind, wallId, name, row.offset, nullptr, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        // The hand model of the comment.
        const double T = std::tan(((row.atStart ? 0.4 : 0.6) - W / 2) / r);
        auto L = [&](double x, double a, double b) {
            const double dx = x - f;
            if (!(b > a) || std::fabs(dx) >= a) return 0.0;
            const double y0 = yc - std::sqrt(b * b - dx * dx), y1 = yc - std::sqrt(a * a - dx * dx);
            const double lim = dx / T > 0.0 ? yc - dx / T : std::numeric_limits<double>::infinity();
            return std::max(0.0, std::min(y1, lim) - y0);
        };
        auto alongX = [&](double x0, double x1, double a, double b) {
            const int m = 20000;
            const double h = (x1 - x0) / m;
            double sum = L(x0, a, b) + L(x1, a, b);
            for (int i = 1; i < m; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * L(x0 + i * h, a, b);
            return sum * h / 3.0;
        };
        auto faces = [&](double a, double b) {
            return 1.2 * (L(0.0, a, b) + L(1.0, a, b)) + alongX(0.0, 1.0, a, b) +
                   std::sqrt(1.36) * (alongX(0.0, 0.5, a, b) + alongX(0.5, 1.0, a, b));
        };
        const bool framed = row.kind != kPlain;
        const double band = framed ? 0.05 : 0.0;
        auto bare = [&](double a, double b) { return row.kind == kDoor ? alongX(0.05, 0.95, a, b) : 0.0; };
        const double mauerOuter = faces(r - 0.18, r - band) + bare(r - band, r);
        const double mauerInner = faces(r + band, r + 0.06) + bare(r, r + band);
        const double daemmInner = faces(r + 0.06, r + 0.18);
        EXPECT_NEAR(outer[0], mauerOuter, 1e-6);
        EXPECT_NEAR(inner[0], mauerInner, 1e-6);
        EXPECT_NEAR(inner[1], daemmInner, 1e-6);
        EXPECT_NEAR(outer[1], 0.0, 1e-9);
    }
}
// The gable splayed or rebated where its hole is open to a curved wall's start or end (the quarter rounds of the test
// above, r 5.7 and 2.0, and a three-quarter round, each off the origin at a turn of its own). In the opening's axes (x
// along its chord from the left jamb, y across towards the centre at (f, yc), f = r sin(W / 2r), yc = r cos(W / 2r), W
// = 1.00; the wall's faces at y -0.18 and 0.18 across the baseline) the wall ends on the plane through the centre at
// the angle phi = (s - W / 2) / r from the chord's middle, s the wall's start or end along the arc from the left jamb's
// point (0.40 set at -0.40; 0.60 set at L - 0.60; 0 and 1.00 where the opening starts or ends right at the wall's start
// or end, L = r pi / 2 a quarter turn): the plan point p is in the wall where cos(phi) (x - f) + sin(phi) (y - yc) is
// <= 0 at the end, >= 0 at the start, and a ply's ring a .. b holds a <= |p - (f, yc)| <= b. Along any plan segment
// both are exact: a quadratic and a linear condition on its parameter.
// - Splayed by 0.10 from a face over the depth d (0.36: the whole wall), starting at y_s = 0.18 - d from the second
//   face (+y) or -0.18 + d from the first: in front of y_s the outline widens by c(y) = (0.10 / d) |y - y_s| on both
//   sides, each piece moving to the side it faces (the jambs and the slopes: the right ones right, the left ones
//   left), the sill widening to -c .. 1 + c and the ridge becoming a level strip 0.5 -+ c. A piece of slope dz/ds
//   leans by sqrt(1 + k^2 dz^2), k = 0.10 / d, so each point of it lines its plan line x(s) + sigma k |y - y_s| over y
//   within the ring and the wall, times that; the strips are their plans' lengths along x at each y. Behind y_s the
//   outline stands straight.
// - Rebated 0.05 on the jambs 0.12 deep, from the first face (step y_s = -0.06) or the second (0.06): in front of the
//   step the narrowed outline (jambs at 0.05 and 0.95, the slopes meeting at (0.50, 1.47)), behind it the whole one;
//   the step in the plane y = y_s is the whole section less the narrowed one: 1.20 + 0.6 x over each jamb's 0.05 and
//   0.03 between them, where it lies in the ring and the wall.
// - A plain opening gives what stands in front of y_s (the splay, or the rebate's surfaces and its step) to the face
//   it stands on, the rest to the other (the second face's side, the centre's, is the outer one); a window's or door's
//   halves part on the middle circle r, the frame's band r -+ 0.05 left out but for a door's sill there between the
//   jambs' feet (x 0.05 .. 0.95). Each piece is summed along its length by Simpson's rule (20,000 steps), each strip
//   along y; the step exactly. Every figure agrees to 1e-6: the outline has no arc, and the rings' circles are met
//   exactly on the hole's flat faces.
// The rows (Mauer inner, outer, Daemm inner, outer):
// - plain, splayed through the wall from the second face, r 5.7, the wall ending at 0.60: 0, 0.653047, 0.021682,
//   0.293340 (the splay on the outer side but for the Daemm's sliver behind y_s = -0.18 near the jambs);
// - plain, splayed 0.24 deep from the first face, r 2.0, starting at 0.40: 0.360723, 0.256114, 0.321082, 0;
// - plain, rebated from the first face, r 2.0, ending right at the wall's end (1.00): 0.263844, 0.739698, 0.533952,
//   0.000880;
// - a window splayed through the wall from the second face, r 5.7, starting at 0.40: 0.026636, 0.357892, 0.315388, 0;
// - a door rebated from the second face, r 2.0, ending at 0.60: 0.052900, 0.404512, 0.305468, 0;
// - plain, rebated from the second face, r 5.7, starting right at the wall's start (0): 0.507802, 0.624811, 0.549332,
//   0.
// - plain, splayed through the wall from the first face, r 5.7, ending right at the wall's end (1.00): 0.825319,
//   0.000867, 0.427783, 0.
// - a door splayed through the wall from the first face, r 2.0, ending at 0.60 of a three-quarter round (whose
//   start's plane through the centre has the door on its far side): 0.053696, 0.355116, 0.319269, 0.
// Before, the splayed ones had no reveals and the rebated ones were lined as if the wall ran on (the door: 0.092004,
// 0.743877, 0.558787, 0); so was an opening that ends right at the wall's end, whose jamb, square to the chord,
// stands past the wall's end inside the baseline's circle.
TEST_F(RevealTest, ShapedOutlinesOfTheirOwnOpenToACurvedWallsEndPartTheirFacesInTheWall) {
    enum Shaping { kSplayed, kRebated };
    struct Row {
        OpeningKind kind;
        Shaping shaping;
        bool onSecond;
        double depth, r, along; // along: the wall's start (below W / 2) or end from the left jamb, along the arc
        bool atStart;
        int quarters;                                // the wall's turn in quarters
        double mauerIn, mauerOut, daemmIn, daemmOut; // the hand model's figures, as the comment derives them
    };
    const double W = 1.0;
    const Row rows[] = {
        {kPlain, kSplayed, true, 0.36, 5.7, 0.6, false, 1, 0.0, 0.653047, 0.021682, 0.293340},
        {kPlain, kSplayed, false, 0.24, 2.0, 0.4, true, 1, 0.360723, 0.256114, 0.321082, 0.0},
        {kPlain, kRebated, false, 0.12, 2.0, 1.0, false, 1, 0.263844, 0.739698, 0.533952, 0.000880},
        {kWindow, kSplayed, true, 0.36, 5.7, 0.4, true, 1, 0.026636, 0.357892, 0.315388, 0.0},
        {kDoor, kRebated, true, 0.12, 2.0, 0.6, false, 1, 0.052900, 0.404512, 0.305468, 0.0},
        {kPlain, kRebated, true, 0.12, 5.7, 0.0, true, 1, 0.507802, 0.624811, 0.549332, 0.0},
        {kPlain, kSplayed, false, 0.36, 5.7, 1.0, false, 1, 0.825319, 0.000867, 0.427783, 0.0},
        {kDoor, kSplayed, false, 0.36, 2.0, 0.6, false, 3, 0.053696, 0.355116, 0.319269, 0.0},
    };
    struct P2 {
        double x, y;
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const double r = row.r, f = r * std::sin(W / (2 * r)), yc = r * std::cos(W / (2 * r));
        const double phi = (row.along - W / 2) / r, side = row.atStart ? -1.0 : 1.0;
        const double nx = side * std::cos(phi), ny = side * std::sin(phi);
        // The stretches of t in [0, 1] for which p + t d lies in the ring a .. b and in the wall, and their sum.
        auto stretches = [&](P2 p, P2 d, double a, double b) {
            std::vector<std::pair<double, double>> out;
            const double ex = p.x - f, ey = p.y - yc, A = d.x * d.x + d.y * d.y, B = ex * d.x + ey * d.y,
                         C = ex * ex + ey * ey;
            auto roots = [&](double R, double& lo, double& hi) {
                const double disc = B * B - A * (C - R * R);
                if (!(disc > 0.0)) return false;
                lo = (-B - std::sqrt(disc)) / A;
                hi = (-B + std::sqrt(disc)) / A;
                return true;
            };
            double lo = 0.0, hi = 0.0;
            if (!(b > a) || !roots(b, lo, hi)) return out;
            lo = std::max(lo, 0.0);
            hi = std::min(hi, 1.0);
            const double g0 = nx * ex + ny * ey, g1 = nx * d.x + ny * d.y;
            if (g1 > 0.0) hi = std::min(hi, -g0 / g1);
            else if (g1 < 0.0) lo = std::max(lo, -g0 / g1);
            else if (g0 > 0.0) return out;
            double alo = 0.0, ahi = 0.0;
            if (!roots(a, alo, ahi)) alo = ahi = hi;
            if (std::min(hi, alo) > lo) out.emplace_back(lo, std::min(hi, alo));
            if (hi > std::max(lo, ahi)) out.emplace_back(std::max(lo, ahi), hi);
            return out;
        };
        auto share = [&](P2 p, P2 d, double a, double b) {
            double sum = 0.0;
            for (const auto& [t0, t1] : stretches(p, d, a, b)) sum += t1 - t0;
            return sum;
        };
        auto simpson = [](double a, double b, const std::function<double(double)>& g) {
            const int m = 20000;
            const double h = (b - a) / m;
            double sum = g(a) + g(b);
            for (int i = 1; i < m; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * g(a + i * h);
            return sum * h / 3.0;
        };
        // The zone in front of y_s runs from it towards u (the shaped face) out of the wall (to |y| = 1, where no ring
        // is left), the rest from it the other way.
        const double d = row.depth, u = row.onSecond ? 1.0 : -1.0;
        const double ys =
            row.shaping == kSplayed ? (row.onSecond ? 0.18 - d : -0.18 + d) : (row.onSecond ? 0.06 : -0.06);
        const double k = row.shaping == kSplayed ? 0.1 / d : 0.0, front = 1.0 - u * ys, behind = 1.0 + u * ys;
        // A piece (xa, za) .. (xb, zb) over the stretch from y_s along v (u or -u) of length D, leaning by kk.
        auto piece = [&](double xa, double za, double xb, double zb, double v, double D, double kk, double a,
                         double b) {
            const double len = std::hypot(xb - xa, zb - za), dz = (zb - za) / len, sigma = zb > za ? 1.0 : -1.0;
            const double slant = std::sqrt(1.0 + kk * kk * dz * dz);
            return simpson(0.0, len,
                           [&](double s) {
                               return share({xa + (xb - xa) * s / len, ys}, {sigma * kk * D, v * D}, a, b) * D;
                           }) *
                   slant;
        };
        // A level strip xl - c .. xr + c over the same stretch, x clipped to x0 .. x1.
        auto strip = [&](double xl, double xr, double v, double D, double kk, double a, double b, double x0 = -9.0,
                         double x1 = 9.0) {
            return simpson(0.0, D, [&](double t) {
                const double lo = std::max(xl - kk * t, x0), hi = std::min(xr + kk * t, x1);
                return hi > lo ? share({lo, ys + v * t}, {hi - lo, 0.0}, a, b) * (hi - lo) : 0.0;
            });
        };
        using Outline = std::vector<std::array<double, 4>>;
        const Outline whole = {{1, 0, 1, 1.2}, {1, 1.2, 0.5, 1.5}, {0.5, 1.5, 0, 1.2}, {0, 1.2, 0, 0}};
        const Outline narrowed = {
            {0.95, 0, 0.95, 1.2}, {0.95, 1.2, 0.5, 1.47}, {0.5, 1.47, 0.05, 1.2}, {0.05, 1.2, 0.05, 0}};
        auto sides = [&](const Outline& o, double v, double D, double kk, double a, double b) {
            double sum = 0.0;
            for (const auto& [xa, za, xb, zb] : o) sum += piece(xa, za, xb, zb, v, D, kk, a, b);
            return sum;
        };
        // The step: along the line y = y_s, the section's difference h, linear between 0.05, 0.50 and 0.95, over the
        // stretches of each such piece in the ring and the wall (the middle point's h times the length).
        auto step = [&](double a, double b) {
            auto h = [](double x) { return x < 0.05 ? 1.2 + 0.6 * x : x > 0.95 ? 1.2 + 0.6 * (1 - x) : 0.03; };
            double sum = 0.0;
            const double cuts[] = {0.0, 0.05, 0.5, 0.95, 1.0};
            for (int i = 0; i < 4; ++i)
                for (const auto& [t0, t1] : stretches({cuts[i], ys}, {cuts[i + 1] - cuts[i], 0.0}, a, b)) {
                    const double x0 = cuts[i] + t0 * (cuts[i + 1] - cuts[i]),
                                 x1 = cuts[i] + t1 * (cuts[i + 1] - cuts[i]);
                    sum += h((x0 + x1) / 2.0) * (x1 - x0);
                }
            return sum;
        };
        // What stands in front of y_s (the splay, the rebate's surfaces and its step) and behind it, in the ring a ..
        // b.
        auto special = [&](double a, double b) {
            if (row.shaping == kSplayed)
                return sides(whole, u, front, k, a, b) + strip(0.0, 1.0, u, front, k, a, b) +
                       strip(0.5, 0.5, u, front, k, a, b);
            return sides(narrowed, u, front, 0.0, a, b) + strip(0.05, 0.95, u, front, 0.0, a, b) + step(a, b);
        };
        auto rest = [&](double a, double b) {
            return sides(whole, -u, behind, 0.0, a, b) + strip(0.0, 1.0, -u, behind, 0.0, a, b);
        };
        auto all = [&](double a, double b) { return special(a, b) + rest(a, b); };
        // A door's sill in the frame's band, between the jambs' feet.
        auto bare = [&](double a, double b) {
            if (row.kind != kDoor) return 0.0;
            return strip(row.shaping == kRebated ? 0.05 : 0.0, row.shaping == kRebated ? 0.95 : 1.0, u, front, k, a, b,
                         0.05, 0.95) +
                   strip(0.0, 1.0, -u, behind, 0.0, a, b, 0.05, 0.95);
        };
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        double want[2][2] = {}; // [ply][inner, outer]
        for (int p = 0; p < 2; ++p) {
            const double lo = plies[p][0], hi = plies[p][1];
            if (row.kind == kPlain) {
                want[p][row.onSecond ? 1 : 0] = special(lo, hi);
                want[p][row.onSecond ? 0 : 1] = rest(lo, hi);
                continue;
            }
            want[p][1] = all(lo, std::min(hi, r - 0.05)) + bare(std::max(lo, r - 0.05), std::min(hi, r));
            want[p][0] = all(std::max(lo, r + 0.05), hi) + bare(std::max(lo, r), std::min(hi, r + 0.05));
        }
        const std::wstring name = L"Bogenende geformt " + std::to_wstring(n);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(62.0 - 27.0 * n, -33.0 + 14.0 * n, 0.0), r, 1.1 * n - 0.7, row.quarters);
        ++n;
        const double L = r * row.quarters * M_PI / 2, offset = row.atStart ? -row.along : L - row.along;
        QzArray<double> inner, outer;
        gableReveals(
            row.kind, wallId, name, offset,
            [&](QelDbOpeningBase& o) {
                if (row.shaping == kSplayed) {
                    EXPECT_EQ(o.setSplay(0.1, row.onSecond, d), Korv::eOk);
                } else {
                    EXPECT_EQ(o.setRebate(0.05, d, row.onSecond, 2), Korv::eOk);
                }
            },
            inner, outer);
        // The hand model gives the table's figures.
        expectPlyFigures(inner, outer, want, {row.mauerIn, row.mauerOut, row.daemmIn, row.daemmOut});
    }
}
} // namespace
namespace {
// Rectangles, arches and ovals (a plain opening, a window, a door) whose hole is open to a curved wall's start or
// end, in the two-ply quarter and three-quarter rounds of the tables above (r 2.0 and 5.7, each off the origin at a
// turn of its own). In the opening's axes (x along its chord from the left jamb, y across towards the centre at (f,
// yc), f = r sin(W / 2r), yc = r cos(W / 2r), W = 1.00) the wall ends on the plane through the centre at the angle
// phi = (s - W / 2) / r from the chord's middle, s the wall's start or end along the arc from the left jamb's point
// (0.40 set at -0.40, 0.60 at L - 0.60, 0 and 1.00 where the opening starts right at the wall's start or ends right
// at its end): a plan point is in the wall where cos(phi) (x - f) + sin(phi) (y - yc) is <= 0 at the end, >= 0 at
// the start. The jambs stand square to the chord, so even the one that ends right at the end (x = W, the chord's end
// at 2f < W) stands past the end plane inside the baseline's circle.
// The line across the wall at x lies in the ring a .. b for yc - sqrt(b^2 - u^2) <= y <= yc - sqrt(a^2 - u^2), u = x -
// f, and in the wall on one side of y = yc - cot(phi) u: its stretch `across(x)` is exact. Each point of the outline
// lines that stretch times the outline's length element: the jambs straight up (H, an arch's H - e), the arch x = W/2
// + R sin psi, |psi| <= atan2(W/2, R - e), R = (W^2/4 + e^2) / 2e, ds = R dpsi, the oval x = W/2 (1 + cos t), ds =
// hypot(W/2 sin t, H/2 cos t) dt; the head's and a sill's level faces are the integral of across(x) over 0 .. W (no
// sill on the floor; every head lies below the wall's top, 2.75). Simpson's rule, 20,000 steps each (the stretch bends
// where the end's line crosses a circle: its error there is of the step squared, below 1e-8). A plain opening is
// halved on the middle circle r, a window or door too, its frame's band r -+ 0.05 left out; the half towards the
// centre (the second face's) is the outer one. The rows (Mauer inner, outer, Daemm inner, outer):
// - a window 1.00 x 1.50 on 0.90, r 5.7, ending right at the wall's end: 0.050139, 0.453168, 0.601632, 0 (the right
//   jamb's inner half, 0.00073 past the chord's end, stands beyond the end plane inside the baseline: the outer Mauer
//   half keeps only its sliver in front of that plane);
// - a door 1.00 x 2.00 on the floor, r 2.0, ending at 0.60 (its right jamb 0.40 past the end): 0.026631, 0.346803,
//   0.319473, 0;
// - a plain rectangle 1.00 x 1.50 on 0.90, r 2.0, starting right at the wall's start: 0.306972, 0.635961, 0.612746, 0
//   (within the wall 0.923819 outer: the left jamb's half towards the centre, 0.186378 x 1.50, and the head's and
//   sill's slivers beside it, 0.287858 in all, lie beyond the start);
// - a window, a half round 1.00 x 1.50 (rise 0.50) on 0.90, r 2.0, ending right at the end: 0.046670, 0.442506,
//   0.559322, 0;
// - a plain segment arch 1.00 x 1.40 (rise 0.20) on 0.90, r 5.7, starting at 0.40: 0.147625, 0.442160, 0.295608, 0;
// - a window, an oval 1.00 x 1.50 on 0.90, r 5.7, ending at 0.60: 0.021910, 0.284053, 0.263196, 0;
// - a plain oval 1.00 x 1.20 on 0.90, r 2.0, ending right at the end of a three-quarter round: 0.204123, 0.555958,
//   0.421794, 0;
// - a door, a half round 1.00 x 2.20 on the floor, r 5.7, starting right at the start of a three-quarter round:
//   0.049867, 0.413571, 0.598359, 0.
// Before, each was lined as if the wall ran on (row 0's Mauer outer 0.651921, row 2's 0.923819, row 4's 0.270927 /
// 0.812876 and Daemm 0.541810).
// The hand model of the comment above: the stretch of the line across the wall at x within the ring a .. b and the
// wall short of its start or end, and Simpson's rule in 20,000 steps.
struct CurvedEndByHand {
    double W, f, yc, phi, side;
    CurvedEndByHand(double r, double width, double along, bool atStart)
        : W(width), f(r * std::sin(width / (2 * r))), yc(r * std::cos(width / (2 * r))), phi((along - width / 2) / r),
          side(atStart ? -1.0 : 1.0) {}
    double across(double x, double a, double b) const {
        const double u = x - f;
        if (!(b > a) || std::fabs(u) >= a) return 0.0;
        double y0 = yc - std::sqrt(b * b - u * u), y1 = yc - std::sqrt(a * a - u * u);
        // side (cos(phi) u + sin(phi) (y - yc)) <= 0
        const double s = side * std::sin(phi), t = side * std::cos(phi) * u;
        if (s > 0.0) y1 = std::min(y1, yc - t / s);
        else if (s < 0.0) y0 = std::max(y0, yc - t / s);
        else if (t > 0.0) return 0.0;
        return std::max(0.0, y1 - y0);
    }
    // The share of t in [0, 1] for which (px, py) + t (dx, dy) lies in the ring a .. b and in the wall: the ring a
    // quadratic in t, the wall a linear condition.
    double share(double px, double py, double dx, double dy, double a, double b) const {
        const double ex = px - f, ey = py - yc, A = dx * dx + dy * dy, B = ex * dx + ey * dy, C = ex * ex + ey * ey;
        auto roots = [&](double R, double& lo, double& hi) {
            const double disc = B * B - A * (C - R * R);
            if (!(disc > 0.0)) return false;
            lo = (-B - std::sqrt(disc)) / A;
            hi = (-B + std::sqrt(disc)) / A;
            return true;
        };
        double lo = 0.0, hi = 0.0;
        if (!(b > a) || !roots(b, lo, hi)) return 0.0;
        lo = std::max(lo, 0.0);
        hi = std::min(hi, 1.0);
        const double g0 = side * (std::cos(phi) * ex + std::sin(phi) * ey),
                     g1 = side * (std::cos(phi) * dx + std::sin(phi) * dy);
        if (g1 > 0.0) hi = std::min(hi, -g0 / g1);
        else if (g1 < 0.0) lo = std::max(lo, -g0 / g1);
        else if (g0 > 0.0) return 0.0;
        double alo = 0.0, ahi = 0.0;
        if (!roots(a, alo, ahi)) alo = ahi = hi;
        return std::max(0.0, std::min(hi, alo) - lo) + std::max(0.0, hi - std::max(lo, ahi));
    }
    static double simpson(double lo, double hi, const std::function<double(double)>& g) {
        const int m = 20000;
        const double h = (hi - lo) / m;
        double sum = g(lo) + g(hi);
        for (int i = 1; i < m; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * g(lo + i * h);
        return sum * h / 3.0;
    }
};
TEST_F(RevealTest, RectanglesArchesAndOvalsOpenToACurvedWallsEndAreLinedWithinTheWall) {
    struct Row {
        OpeningKind kind;
        int code;
        double rise, H, r, along; // along: the wall's start (below W / 2) or end from the left jamb, along the arc
        bool atStart;
        int quarters;
        double mauerIn, mauerOut, daemmIn, daemmOut; // the hand model's figures
    };
    const double W = 1.0;
    const int rect = QelOpenShape::kRectangular, arch = QelOpenShape::kArchedTop, seg = QelOpenShape::kArchedTop,
              oval = QelOpenShape::kOval;
    const Row rows[] = {
        {kWindow, rect, 0.0, 1.5, 5.7, 1.0, false, 1, 0.050139, 0.453168, 0.601632, 0.0},
        {kDoor, rect, 0.0, 2.0, 2.0, 0.6, false, 1, 0.026631, 0.346803, 0.319473, 0.0},
        {kPlain, rect, 0.0, 1.5, 2.0, 0.0, true, 1, 0.306972, 0.635961, 0.612746, 0.0},
        {kWindow, arch, 0.5, 1.5, 2.0, 1.0, false, 1, 0.046670, 0.442506, 0.559322, 0.0},
        {kPlain, seg, 0.2, 1.4, 5.7, 0.4, true, 1, 0.147625, 0.442160, 0.295608, 0.0},
        {kWindow, oval, 0.0, 1.5, 5.7, 0.6, false, 1, 0.021910, 0.284053, 0.263196, 0.0},
        {kPlain, oval, 0.0, 1.2, 2.0, 1.0, false, 3, 0.204123, 0.555958, 0.421794, 0.0},
        {kDoor, arch, 0.5, 2.2, 5.7, 0.0, true, 3, 0.049867, 0.413571, 0.598359, 0.0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const double r = row.r, H = row.H, e = row.rise;
        const CurvedEndByHand hand(r, W, row.along, row.atStart);
        auto across = [&](double x, double a, double b) { return hand.across(x, a, b); };
        const auto simpson = &CurvedEndByHand::simpson;
        const bool sill = row.kind != kDoor;
        auto lining = [&](double a, double b) {
            if (!(b > a)) return 0.0;
            const double strip = simpson(0.0, W, [&](double x) { return across(x, a, b); });
            if (row.code == oval)
                return simpson(0.0, 2 * M_PI, [&](double t) {
                    return across(W / 2 * (1 + std::cos(t)), a, b) *
                           std::hypot(W / 2 * std::sin(t), H / 2 * std::cos(t));
                });
            const double jambs = (across(0.0, a, b) + across(W, a, b)) * (H - e) + (sill ? strip : 0.0);
            if (row.code == rect) return jambs + strip;
            const double R = (W * W / 4 + e * e) / (2 * e), end = std::atan2(W / 2, R - e);
            return jambs + simpson(-end, end, [&](double psi) { return across(W / 2 + R * std::sin(psi), a, b) * R; });
        };
        const double band = row.kind == kPlain ? 0.0 : 0.05;
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        double want[2][2] = {}; // [ply][inner, outer]
        for (int p = 0; p < 2; ++p) {
            want[p][0] = lining(std::max(plies[p][0], r + band), plies[p][1]);
            want[p][1] = lining(plies[p][0], std::min(plies[p][1], r - band));
        }
        const std::wstring name = L"Rund am Ende " + std::to_wstring(n);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(-48.0 + 23.0 * n, 27.0 - 11.0 * n, 0.0), r, 0.9 * n - 1.3, row.quarters);
        ++n;
        QelDbOpeningBase* o = shapedOpening(row.kind, row.code, name);
        if (row.code != rect) {
            ASSERT_EQ(o->setRise(e), Korv::eOk);
        }
        ASSERT_EQ(o->setSize(W, H), Korv::eOk);
        const KvDbObjectId opening = add(o);
        const double L = r * row.quarters * M_PI / 2, offset = row.atStart ? -row.along : L - row.along;
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, offset, sill ? 0.9 : 0.0, name));
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectPlyFigures(inner, outer, want, {row.mauerIn, row.mauerOut, row.daemmIn, row.daemmOut});
    }
}
// Outlines of their own with an arc (1.00 wide, jambs 1.00 high under a half round of radius 0.50 to 1.50; sill 0.90)
// open to a curved wall's start or end, in the axes and hand model of the table above (across(x), the wall short of
// its end). The modeler cuts such a hole with its arcs as chords, 32 to a turn: the half round is 16 chords between
// (0.5 + 0.5 cos(pi i / 16), 1 + 0.5 sin(pi i / 16)), each a flat face of the hole, which the wall's end cuts as any
// other. Each face lines the integral along its chord of across(x) (the sill's over 0 .. 1, the jambs' across(0) and
// across(1) times 1.00); those are the faces measured, so the take-off is held to the chorded hand model at 1e-6. Along
// the true half round (across(0.5 + 0.5 cos t) 0.5 dt) the figures differ: each chord is sin(pi / 32) / (pi / 32) =
// 0.998394 of its arc and stands up to its sagitta, 0.5 (1 - cos(pi / 32)) = 1.2 mm, inside it; where the wall's end
// crosses the outline across(x) changes by up to cot(phi) (11 at r 5.7) per unit of x, and the arc, upright there,
// lines more of its length where the stretch is short than its chord does: the row below that ends right at the end
// is 1.5e-3 (0.24 % of the figure, 0.55 % of the arc's share) above the arc's figure. So against the true arc each
// figure is held at 1 % of the arc's share. Rows (Mauer inner, outer, Daemm inner, outer; on the chords, then along
// the arc):
// - a plain opening, r 5.7, ending right at the wall's end: 0.260016, 0.627394, 0.549578, 0 (arc 0.259914, 0.625919,
//   0.549884, 0);
// - a window, r 2.0, starting at 0.40: 0.025501, 0.330532, 0.306445, 0 (arc 0.025514, 0.330725, 0.306590, 0).
// Before this, such holes were already lined by their faces cut at the end (the take-off then as now).
TEST_F(RevealTest, OutlinesOfTheirOwnWithAnArcOpenToACurvedWallsEndAreLinedOnTheirChords) {
    struct Row {
        OpeningKind kind;
        double r, along;
        bool atStart;
        double mauerIn, mauerOut, daemmIn, daemmOut;
    };
    const double W = 1.0;
    const Row rows[] = {
        {kPlain, 5.7, 1.0, false, 0.260016, 0.627394, 0.549578, 0.0},
        {kWindow, 2.0, 0.4, true, 0.025501, 0.330532, 0.306445, 0.0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const double r = row.r;
        const CurvedEndByHand hand(r, W, row.along, row.atStart);
        // The chorded outline's lining and the arc's alone, true and chorded, in the ring a .. b.
        auto chordsOf = [&](double a, double b) {
            double sum = 0.0;
            for (int i = 0; i < 16; ++i) {
                const double t0 = M_PI * i / 16, t1 = M_PI * (i + 1) / 16;
                const double x0 = 0.5 + 0.5 * std::cos(t0), x1 = 0.5 + 0.5 * std::cos(t1), len = std::sin(M_PI / 32);
                sum += CurvedEndByHand::simpson(0.0, 1.0,
                                                [&](double s) { return hand.across(x0 + (x1 - x0) * s, a, b); }) *
                       len;
            }
            return sum;
        };
        auto trueArc = [&](double a, double b) {
            return CurvedEndByHand::simpson(0.0, M_PI,
                                            [&](double t) { return hand.across(0.5 + 0.5 * std::cos(t), a, b); }) *
                   0.5;
        };
        auto rest = [&](double a, double b) {
            return hand.across(0.0, a, b) + hand.across(1.0, a, b) +
                   CurvedEndByHand::simpson(0.0, 1.0, [&](double x) { return hand.across(x, a, b); });
        };
        const double band = row.kind == kPlain ? 0.0 : 0.05;
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        double want[2][2] = {}, arcs[2][2] = {}, chorded[2][2] = {}; // [ply][inner, outer]
        for (int p = 0; p < 2; ++p) {
            const double ring[2][2] = {{std::max(plies[p][0], r + band), plies[p][1]},
                                       {plies[p][0], std::min(plies[p][1], r - band)}};
            for (int k = 0; k < 2; ++k) {
                const double a = ring[k][0], b = ring[k][1];
                if (!(b > a)) continue;
                chorded[p][k] = chordsOf(a, b);
                arcs[p][k] = trueArc(a, b);
                want[p][k] = rest(a, b) + chorded[p][k];
            }
        }
        const std::wstring name = L"Bogen am Ende " + std::to_wstring(n);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(37.0 - 51.0 * n, -29.0 + 18.0 * n, 0.0), r, 2.2 - 1.7 * n);
        ++n;
        const KvDbObjectId outline = adaptertest::ownOutline(
            db.get(), (L"Umriss " + name).c_str(),
            {KvGePoint2d(0, 0), KvGePoint2d(1.0, 0), KvGePoint2d(1.0, 1.0), KvGePoint2d(0, 1.0)}, {0.0, 0.0, 1.0, 0.0});
        QelDbOpeningBase* o = shapedOpening(row.kind, QelOpenShape::kCustom, name, outline);
        ASSERT_EQ(o->setSize(1.0, 1.5), Korv::eOk);
        const KvDbObjectId opening = add(o);
        const double L = r * M_PI / 2, offset = row.atStart ? -row.along : L - row.along;
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, offset, 0.9, name));
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        ASSERT_EQ(inner.GetSize(), 2);
        ASSERT_EQ(outer.GetSize(), 2);
        const double got[2][2] = {{inner[0], outer[0]}, {inner[1], outer[1]}};
        const double table[2][2] = {{row.mauerIn, row.mauerOut}, {row.daemmIn, row.daemmOut}};
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(testing::Message() << "ply " << p << (k == 0 ? " inner" : " outer"));
                EXPECT_NEAR(want[p][k], table[p][k], 1e-6);
                EXPECT_NEAR(got[p][k], want[p][k], 1e-6);
                // Against the true arc: within 1 % of the arc's share (the comment's bound).
                const double onArc = want[p][k] - chorded[p][k] + arcs[p][k];
                EXPECT_NEAR(got[p][k], onArc, 1e-2 * arcs[p][k] + 1e-9);
            }
    }
}
// Splayed and rebated rectangles (1.00 x 1.50; a plain opening and a window on 0.90, a door on the floor) open to a
// curved wall's start or end, in the axes and walls of the tables above (CurvedEndByHand: a plan segment's share in a
// ring and the wall, exact). Splayed by 0.10 from a face over the depth d, starting at y_s = 0.18 - d from the second
// face (+y) or -0.18 + d from the first: in front of y_s each jamb leans out by k = 0.10 / d per unit of depth (its
// line from (x, y_s) along (-+k, u) towards the face, u = +-1, times 1.50 sqrt(1 + k^2)), and head and sill are level
// strips -k t .. 1 + k t wide at the depth t in front of y_s; behind y_s the jambs' lines and the strips 0 .. 1 stand
// straight. Rebated 0.05 on the jambs 0.12 deep: in front of the step y_s = -+0.06 the jambs at 0.05 and 0.95 and the
// strips 0.05 .. 0.95, the step in the plane y_s the section less the narrowed one, 1.50 over x 0 .. 0.05 and 0.95 ..
// 1 (its lines along x in the ring and the wall); behind it the whole hole. Each strip is summed along the depth by
// Simpson's rule (20,000 steps). A plain opening gives what stands in front of y_s (the splay, the rebate's surfaces
// with the step) to the face it stands on, the rest to the other (the second face's side, the centre's, the outer); a
// window's or door's halves part on the middle circle r, its frame band r -+ 0.05 left out (no sill on the floor). The
// rows (Mauer inner, outer, Daemm inner, outer):
// - plain, rebated from the first face, r 2.0, ending right at the wall's end: 0.265097, 0.786837, 0.590414, 0.001100;
// - plain, splayed through the wall from the second face, r 5.7, starting at 0.40: 0, 0.707651, 0.020120, 0.321059;
// - a window splayed 0.24 deep from the first face, r 5.7, ending right at the end: 0.036726, 0.453862, 0.448177, 0;
// - a door on the floor rebated from the second face, r 2.0, starting right at the start: 0.041031, 0.597782,
//   0.491604, 0.
// Before, each was lined as if the wall ran on (the Mauer's outer half 1.144471, 1.319641, 0.601504 and 0.653299).
TEST_F(RevealTest, SplayedOrRebatedRectanglesOpenToACurvedWallsEndPartTheirFacesInTheWall) {
    struct Row {
        OpeningKind kind;
        bool splayed, onSecond;
        double depth, r, along; // along: the wall's start (below W / 2) or end from the left jamb, along the arc
        bool atStart;
        double mauerIn, mauerOut, daemmIn, daemmOut;
    };
    const double W = 1.0, H = 1.5;
    const Row rows[] = {
        {kPlain, false, false, 0.12, 2.0, 1.0, false, 0.265097, 0.786837, 0.590414, 0.001100},
        {kPlain, true, true, 0.36, 5.7, 0.4, true, 0.0, 0.707651, 0.020120, 0.321059},
        {kWindow, true, false, 0.24, 5.7, 1.0, false, 0.036726, 0.453862, 0.448177, 0.0},
        {kDoor, false, true, 0.12, 2.0, 0.0, true, 0.041031, 0.597782, 0.491604, 0.0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const double r = row.r, d = row.depth, u = row.onSecond ? 1.0 : -1.0;
        const CurvedEndByHand hand(r, W, row.along, row.atStart);
        const auto simpson = &CurvedEndByHand::simpson;
        const double ys = row.splayed ? (row.onSecond ? 0.18 - d : -0.18 + d) : (row.onSecond ? 0.06 : -0.06);
        const double k = row.splayed ? 0.1 / d : 0.0, big = 1.0; // no ring lies 1.00 beyond y_s
        const bool sill = row.kind != kDoor;
        // A jamb's line from (x, y_s) along (sigma k, v) over the depth `big`, in the ring, times its height.
        auto jamb = [&](double x, double sigma, double v, double kk, double a, double b) {
            return hand.share(x, ys, sigma * kk * big, v * big, a, b) * big * H * std::sqrt(1.0 + kk * kk);
        };
        // A level strip xl - kk t .. xr + kk t at the depth t from y_s along v.
        auto strip = [&](double xl, double xr, double v, double kk, double a, double b) {
            return simpson(0.0, big, [&](double t) {
                const double lo = xl - kk * t, hi = xr + kk * t;
                return hand.share(lo, ys + v * t, hi - lo, 0.0, a, b) * (hi - lo);
            });
        };
        auto special = [&](double a, double b) {
            const double xl = row.splayed ? 0.0 : 0.05, xr = row.splayed ? 1.0 : 0.95;
            double sum =
                jamb(xl, -1.0, u, k, a, b) + jamb(xr, 1.0, u, k, a, b) + strip(xl, xr, u, k, a, b) * (sill ? 2.0 : 1.0);
            if (!row.splayed)
                sum += H * (hand.share(0.0, ys, 0.05, 0.0, a, b) * 0.05 + hand.share(0.95, ys, 0.05, 0.0, a, b) * 0.05);
            return sum;
        };
        auto rest = [&](double a, double b) {
            return jamb(0.0, -1.0, -u, 0.0, a, b) + jamb(1.0, 1.0, -u, 0.0, a, b) +
                   strip(0.0, 1.0, -u, 0.0, a, b) * (sill ? 2.0 : 1.0);
        };
        const double band = row.kind == kPlain ? 0.0 : 0.05;
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        double want[2][2] = {}; // [ply][inner, outer]
        for (int p = 0; p < 2; ++p) {
            const double lo = plies[p][0], hi = plies[p][1];
            if (row.kind == kPlain) {
                want[p][row.onSecond ? 1 : 0] = special(lo, hi);
                want[p][row.onSecond ? 0 : 1] = rest(lo, hi);
                continue;
            }
            auto all = [&](double a, double b) { return b > a ? special(a, b) + rest(a, b) : 0.0; };
            want[p][0] = all(std::max(lo, r + band), hi);
            want[p][1] = all(lo, std::min(hi, r - band));
        }
        const std::wstring name = L"Rechteck am Ende " + std::to_wstring(n);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(-71.0 + 33.0 * n, 44.0 - 29.0 * n, 0.0), r, 0.8 * n - 2.1);
        ++n;
        QelDbOpeningBase* o = shapedOpening(row.kind, QelOpenShape::kRectangular, name);
        ASSERT_EQ(o->setSize(W, H), Korv::eOk);
        if (row.splayed) {
            ASSERT_EQ(o->setSplay(0.1, row.onSecond, d), Korv::eOk);
        } else {
            ASSERT_EQ(o->setRebate(0.05, d, row.onSecond, 2), Korv::eOk);
        }
        const KvDbObjectId opening = add(o);
        const double L = r * M_PI / 2, offset = row.atStart ? -row.along : L - row.along;
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, offset, sill ? 0.9 : 0.0, name));
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectPlyFigures(inner, outer, want, {row.mauerIn, row.mauerOut, row.daemmIn, row.daemmOut});
    }
}
// Rebated arches (0.05 on the jambs, d deep) open to a curved wall's start or end, in the axes and walls of the tables
// above. The whole and the narrowed outline are RebatedOutlineByHand's polylines (200,000 columns): in front of the
// step y_s = -0.18 + d or 0.18 - d (towards the rebate's face, u = -+1) each chord of the narrowed outline lines its
// middle's line across the wall within the ring and short of the end (CurvedEndByHand::share) times its length, behind
// it each chord of the whole one. The step is the whole section less the narrowed one along the line y = y_s: the
// columns' heights (the whole outline's top over 0 .. 1 less the narrowed one's over 0.05 .. 0.95) integrated over the
// stretches of x where that line lies in the ring (|x - f| between sqrt(a^2 - (yc - y_s)^2) and sqrt(b^2 - (yc -
// y_s)^2)) and short of the end (x on one side of f - tan(phi) (y_s - yc)), Simpson in pieces between those bounds and
// 0.05, 0.50 and 0.95 (400,000 steps each: the heights have square-root ends where an arch meets its jamb). A plain
// opening gives the narrowed lining and the step to the rebate's face, the rest to the other; a window's halves part on
// the middle circle r, its frame band r -+ 0.05 left out. The rows (Mauer inner, outer, Daemm inner, outer):
// - plain, a half round 1.00 x 1.50 on 0.90 rebated 0.10 deep from the first face (y_s = -0.08, in the Daemm), r 2.0,
//   ending right at the wall's end: 0.076841, 0.801807, 0.639200, 0.047968;
// - a window, a segment arch 1.00 x 1.40 (rise 0.20) on 0.90 rebated 0.12 deep from the second face, r 5.7, starting
//   at 0.40: 0.024612, 0.372559, 0.295608, 0.
// Before, both were lined as if the wall ran on (row 0's Mauer outer 1.074234; row 1's Mauer 0.045154 / 0.692606,
// Daemm 0.541810). A step on the plies' joint (d 0.12 from the first face) is not tabled: the take-off gives it to the
// ply just in front of it, 1e-7 towards the face, and where the step's line grazes the joint's circle (r 2) that moves
// some 1e-6 of it between the plies.
TEST_F(RevealTest, RebatedArchesOpenToACurvedWallsEndAreLinedWithinTheWall) {
    struct Row {
        OpeningKind kind;
        int code;
        double rise, H, r, along;
        bool atStart, onSecond;
        double depth;
        double mauerIn, mauerOut, daemmIn, daemmOut;
    };
    const double W = 1.0;
    const Row rows[] = {
        {kPlain, QelOpenShape::kArchedTop, 0.5, 1.5, 2.0, 1.0, false, false, 0.10, 0.076841, 0.801807, 0.639200,
         0.047968},
        {kWindow, QelOpenShape::kArchedTop, 0.2, 1.4, 5.7, 0.4, true, true, 0.12, 0.024612, 0.372559, 0.295608, 0.0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const double r = row.r, u = row.onSecond ? 1.0 : -1.0, big = 1.0;
        const double ys = row.onSecond ? 0.18 - row.depth : -0.18 + row.depth;
        const CurvedEndByHand hand(r, W, row.along, row.atStart);
        RebatedOutlineByHand outline;
        outline.W = W;
        outline.H = row.H;
        outline.e = row.rise;
        outline.oval = false;
        const auto whole = outline.chords(0.0, 2, false), narrowed = outline.chords(0.05, 2, false);
        auto lined = [&](const std::vector<std::array<double, 5>>& chords, double v, double a, double b) {
            double sum = 0.0;
            for (const auto& [xa, za, xb, zb, floor] : chords)
                sum += hand.share((xa + xb) / 2, ys, 0.0, v * big, a, b) * big * std::hypot(xb - xa, zb - za);
            return sum;
        };
        auto height = [&](double x, double rw) {
            return std::max(0.0, outline.highAt(x, rw, 2) - outline.lowAt(x, rw, 2));
        };
        auto step = [&](double a, double b) {
            const double d = hand.yc - ys;
            if (!(b > d)) return 0.0;
            const double qa = a > d ? std::sqrt(a * a - d * d) : 0.0, qb = std::sqrt(b * b - d * d);
            // The wall: side (cos(phi) (x - f) + sin(phi) (ys - yc)) <= 0.
            const double edge = hand.f - std::tan(hand.phi) * (ys - hand.yc);
            const bool below = hand.side * std::cos(hand.phi) > 0.0; // the wall lies at x <= edge
            double sum = 0.0;
            for (const auto& [lo0, hi0] : {std::pair(hand.f - qb, hand.f - qa), std::pair(hand.f + qa, hand.f + qb)}) {
                const double lo = std::max({lo0, 0.0, below ? -9.0 : edge}),
                             hi = std::min({hi0, W, below ? edge : 9.0});
                if (!(hi > lo)) continue;
                std::vector<double> cuts{lo, hi};
                for (const double x : {0.05, 0.5, 0.95})
                    if (x > lo && x < hi) cuts.push_back(x);
                std::sort(cuts.begin(), cuts.end());
                // The columns' heights have square-root ends where an arch meets its jamb (x 0.95 and 1): Simpson in
                // 400,000 steps there brings them below 1e-8.
                for (size_t i = 1; i < cuts.size(); ++i) {
                    const int m = 400000;
                    const double a0 = cuts[i - 1], h = (cuts[i] - a0) / m;
                    auto g = [&](double x) { return height(x, 0.0) - height(x, 0.05); };
                    double piece = g(a0) + g(cuts[i]);
                    for (int j = 1; j < m; ++j) piece += (j % 2 == 1 ? 4.0 : 2.0) * g(a0 + j * h);
                    sum += piece * h / 3.0;
                }
            }
            return sum;
        };
        auto special = [&](double a, double b) { return lined(narrowed, u, a, b) + step(a, b); };
        auto rest = [&](double a, double b) { return lined(whole, -u, a, b); };
        const double band = row.kind == kPlain ? 0.0 : 0.05;
        const double plies[2][2] = {{r - 0.18, r + 0.06}, {r + 0.06, r + 0.18}};
        double want[2][2] = {};
        for (int p = 0; p < 2; ++p) {
            const double lo = plies[p][0], hi = plies[p][1];
            if (row.kind == kPlain) {
                want[p][row.onSecond ? 1 : 0] = special(lo, hi);
                want[p][row.onSecond ? 0 : 1] = rest(lo, hi);
                continue;
            }
            auto all = [&](double a, double b) { return b > a ? special(a, b) + rest(a, b) : 0.0; };
            want[p][0] = all(std::max(lo, r + band), hi);
            want[p][1] = all(lo, std::min(hi, r - band));
        }
        const std::wstring name = L"Bogen gefalzt am Ende " + std::to_wstring(n);
        const KvDbObjectId wallId =
            curvedTwoPlyWall(KvGePoint3d(53.0 - 88.0 * n, 61.0 - 97.0 * n, 0.0), r, 1.7 - 2.9 * n);
        ++n;
        QelDbOpeningBase* o = shapedOpening(row.kind, row.code, name);
        ASSERT_EQ(o->setRise(row.rise), Korv::eOk);
        ASSERT_EQ(o->setSize(W, row.H), Korv::eOk);
        ASSERT_EQ(o->setRebate(0.05, row.depth, row.onSecond, 2), Korv::eOk);
        const KvDbObjectId opening = add(o);
        const double L = r * M_PI / 2, offset = row.atStart ? -row.along : L - row.along;
        ASSERT_NO_FATAL_FAILURE(anchorWithEndcap(wallId, opening, offset, 0.9, name));
        QzArray<double> inner, outer;
        measure(opening, inner, outer);
        expectPlyFigures(inner, outer, want, {row.mauerIn, row.mauerOut, row.daemmIn, row.daemmOut});
    }
}
} // namespace

/// \file Tolerances, points, vectors, matrices, scales and planes.

#include <kvge/KvGeMatrix2d.h>
#include <kvge/KvGeMatrix3d.h>
#include <kvge/KvGePlane.h>
#include <kvge/KvGeLinearEnt2d.h>
#include <kvge/KvGeLinearEnt3d.h>
#include <kvge/KvGeScale2d.h>
#include <kvge/KvGeScale3d.h>

#include <algorithm>
#include <cmath>

#include "KvGeAngle.h"

KvGeTol::KvGeTol() : point_(KvGe::kDefaultEqualPoint), vector_(KvGe::kDefaultEqualVector) {}
KvGeTol KvGeContext::gTol;

namespace {
using kvge::detail::wrapTwoPi;

// The first axis of the coordinate system of a normal by the arbitrary-axis rule.
KvGeVector3d arbitraryXAxis(const KvGeVector3d& n) {
    const double limit = 1.0 / 64.0;
    KvGeVector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? KvGeVector3d::kYAxis.crossProduct(n)
                                                                         : KvGeVector3d::kZAxis.crossProduct(n);
    double len = ax.length();
    return len > 0 ? ax / len : ax;
}
} // namespace

// ---------------------------------------------------------------- 2D vector
const KvGeVector2d KvGeVector2d::kIdentity(1.0, 0.0);
const KvGeVector2d KvGeVector2d::kXAxis(1.0, 0.0);
const KvGeVector2d KvGeVector2d::kYAxis(0.0, 1.0);

double KvGeVector2d::length() const { return std::hypot(x, y); }
double KvGeVector2d::angle() const {
    if (x == 0.0 && y == 0.0) return 0.0;
    return wrapTwoPi(std::atan2(y, x));
}
double KvGeVector2d::angleTo(const KvGeVector2d& v) const {
    return std::atan2(std::fabs(crossProduct(v)), dotProduct(v));
}
KvGeVector2d KvGeVector2d::normal(const KvGeTol& tol) const {
    double len = length();
    if (len <= tol.equalVector() || len == 0.0) return *this;
    return {x / len, y / len};
}
KvGeVector2d& KvGeVector2d::normalize(const KvGeTol& tol) { return *this = normal(tol); }
KvGeVector2d& KvGeVector2d::rotateBy(double a) {
    double c = std::cos(a), s = std::sin(a);
    return set(c * x - s * y, s * x + c * y);
}
KvGeVector2d& KvGeVector2d::transformBy(const KvGeMatrix2d& m) {
    return set(m.entry[0][0] * x + m.entry[0][1] * y, m.entry[1][0] * x + m.entry[1][1] * y);
}
KvGeVector2d& KvGeVector2d::mirror(const KvGeVector2d& line) {
    KvGeVector2d d = line.normal();
    double k = 2.0 * dotProduct(d);
    return set(k * d.x - x, k * d.y - y);
}
bool KvGeVector2d::isZeroLength(const KvGeTol& tol) const { return length() <= tol.equalVector(); }
bool KvGeVector2d::isUnitLength(const KvGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }
bool KvGeVector2d::isEqualTo(const KvGeVector2d& v, const KvGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}
bool KvGeVector2d::isParallelTo(const KvGeVector2d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return std::fabs(normal().crossProduct(v.normal())) <= tol.equalVector();
}
bool KvGeVector2d::isCodirectionalTo(const KvGeVector2d& v, const KvGeTol& tol) const {
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}
bool KvGeVector2d::isPerpendicularTo(const KvGeVector2d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

// ---------------------------------------------------------------- 2D point
const KvGePoint2d KvGePoint2d::kOrigin(0.0, 0.0);

double KvGePoint2d::distanceTo(const KvGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
bool KvGePoint2d::isEqualTo(const KvGePoint2d& p, const KvGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}
KvGePoint2d& KvGePoint2d::transformBy(const KvGeMatrix2d& m) {
    return set(m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2],
               m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2]);
}
KvGePoint2d& KvGePoint2d::rotateBy(double angle, const KvGePoint2d& wrt) {
    return transformBy(KvGeMatrix2d::rotation(angle, wrt));
}
KvGePoint2d& KvGePoint2d::scaleBy(double f, const KvGePoint2d& wrt) {
    return set(wrt.x + (x - wrt.x) * f, wrt.y + (y - wrt.y) * f);
}
KvGePoint2d& KvGePoint2d::mirror(const KvGeLine2d& line) { return transformBy(KvGeMatrix2d::mirroring(line)); }

// ---------------------------------------------------------------- 3D vector
const KvGeVector3d KvGeVector3d::kIdentity(1.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kXAxis(1.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kYAxis(0.0, 1.0, 0.0);
const KvGeVector3d KvGeVector3d::kZAxis(0.0, 0.0, 1.0);

double KvGeVector3d::length() const { return std::sqrt(x * x + y * y + z * z); }
double KvGeVector3d::angleTo(const KvGeVector3d& v) const {
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}
double KvGeVector3d::angleTo(const KvGeVector3d& v, const KvGeVector3d& reference) const {
    KvGeVector3d c = crossProduct(v);
    double a = std::atan2(c.length(), dotProduct(v));
    if (c.dotProduct(reference) < 0.0) a = KvGe::kTwoPi - a;
    return wrapTwoPi(a);
}
double KvGeVector3d::angleOnPlane(const KvGePlanarEnt& plane) const {
    KvGePoint3d o;
    KvGeVector3d u, v;
    plane.getCoordSystem(o, u, v);
    double a = std::atan2(dotProduct(v), dotProduct(u));
    return wrapTwoPi(a);
}
KvGeVector3d KvGeVector3d::normal(const KvGeTol& tol) const {
    double len = length();
    if (len <= tol.equalVector() || len == 0.0) return *this;
    return {x / len, y / len, z / len};
}
KvGeVector3d& KvGeVector3d::normalize(const KvGeTol& tol) { return *this = normal(tol); }
KvGeVector3d KvGeVector3d::perpVector() const {
    double len = length();
    if (len == 0.0) return {};
    return arbitraryXAxis(*this / len);
}
KvGeVector3d& KvGeVector3d::rotateBy(double angle, const KvGeVector3d& axis) {
    KvGeVector3d k = axis.normal();
    double c = std::cos(angle), s = std::sin(angle);
    KvGeVector3d r = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
    return *this = r;
}
KvGeVector3d& KvGeVector3d::transformBy(const KvGeMatrix3d& m) {
    const auto& e = m.entry;
    return set(e[0][0] * x + e[0][1] * y + e[0][2] * z, e[1][0] * x + e[1][1] * y + e[1][2] * z,
               e[2][0] * x + e[2][1] * y + e[2][2] * z);
}
KvGeVector3d KvGeVector3d::orthoProject(const KvGeVector3d& planeNormal) const {
    KvGeVector3d n = planeNormal.normal();
    return *this - n * dotProduct(n);
}
bool KvGeVector3d::isZeroLength(const KvGeTol& tol) const { return length() <= tol.equalVector(); }
bool KvGeVector3d::isUnitLength(const KvGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }
bool KvGeVector3d::isEqualTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}
bool KvGeVector3d::isParallelTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return normal().crossProduct(v.normal()).length() <= tol.equalVector();
}
bool KvGeVector3d::isCodirectionalTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return normal().isEqualTo(v.normal(), tol);
}
bool KvGeVector3d::isPerpendicularTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
    return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

// ---------------------------------------------------------------- 3D point
const KvGePoint3d KvGePoint3d::kOrigin(0.0, 0.0, 0.0);

KvGePoint3d::KvGePoint3d(const KvGePlanarEnt& plane, const KvGePoint2d& p) {
    KvGePoint3d o;
    KvGeVector3d u, v;
    plane.getCoordSystem(o, u, v);
    *this = o + u * p.x + v * p.y;
}
double KvGePoint3d::distanceTo(const KvGePoint3d& p) const { return (*this - p).length(); }
bool KvGePoint3d::isEqualTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}
KvGePoint2d KvGePoint3d::convert2d(const KvGePlanarEnt& plane) const {
    KvGePoint3d o;
    KvGeVector3d u, v;
    plane.getCoordSystem(o, u, v);
    KvGeVector3d d = *this - o;
    return {d.dotProduct(u), d.dotProduct(v)};
}
KvGePoint3d& KvGePoint3d::transformBy(const KvGeMatrix3d& m) {
    const auto& e = m.entry;
    return set(e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3], e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3],
               e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3]);
}
KvGePoint3d& KvGePoint3d::rotateBy(double angle, const KvGeVector3d& axis, const KvGePoint3d& wrt) {
    KvGeVector3d v = *this - wrt;
    v.rotateBy(angle, axis);
    return *this = wrt + v;
}
KvGePoint3d& KvGePoint3d::scaleBy(double f, const KvGePoint3d& wrt) { return *this = wrt + (*this - wrt) * f; }
KvGePoint3d KvGePoint3d::orthoProject(const KvGePlanarEnt& plane) const {
    KvGeVector3d n = plane.normal();
    return *this - n * (*this - plane.pointOnPlane()).dotProduct(n);
}
KvGePoint3d KvGePoint3d::project(const KvGePlanarEnt& plane, const KvGeVector3d& dir) const {
    KvGeVector3d n = plane.normal();
    double dn = dir.dotProduct(n);
    if (std::fabs(dn) <= 1e-300 || dir.isPerpendicularTo(n)) return *this;
    double t = (plane.pointOnPlane() - *this).dotProduct(n) / dn;
    return *this + dir * t;
}

// ---------------------------------------------------------------- 2D matrix
const KvGeMatrix2d KvGeMatrix2d::kIdentity;

KvGeMatrix2d::KvGeMatrix2d() { setToIdentity(); }
KvGeMatrix2d& KvGeMatrix2d::setToIdentity() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}
KvGeMatrix2d& KvGeMatrix2d::setToTranslation(const KvGeVector2d& v) {
    setToIdentity();
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}
KvGeMatrix2d& KvGeMatrix2d::setToRotation(double a, const KvGePoint2d& c) {
    setToIdentity();
    double co = std::cos(a), si = std::sin(a);
    entry[0][0] = co;
    entry[0][1] = -si;
    entry[1][0] = si;
    entry[1][1] = co;
    entry[0][2] = c.x - co * c.x + si * c.y;
    entry[1][2] = c.y - si * c.x - co * c.y;
    return *this;
}
KvGeMatrix2d& KvGeMatrix2d::setToScaling(double s, const KvGePoint2d& c) {
    setToIdentity();
    entry[0][0] = s;
    entry[1][1] = s;
    entry[0][2] = c.x * (1 - s);
    entry[1][2] = c.y * (1 - s);
    return *this;
}
KvGeMatrix2d& KvGeMatrix2d::setToMirroring(const KvGePoint2d& p) {
    setToIdentity();
    entry[0][0] = -1;
    entry[1][1] = -1;
    entry[0][2] = 2 * p.x;
    entry[1][2] = 2 * p.y;
    return *this;
}
KvGeMatrix2d& KvGeMatrix2d::setToMirroring(const KvGeLine2d& line) {
    KvGeVector2d d = line.direction();
    KvGePoint2d p = line.pointOnLine();
    setToIdentity();
    entry[0][0] = 2 * d.x * d.x - 1;
    entry[0][1] = 2 * d.x * d.y;
    entry[1][0] = 2 * d.x * d.y;
    entry[1][1] = 2 * d.y * d.y - 1;
    entry[0][2] = p.x - (entry[0][0] * p.x + entry[0][1] * p.y);
    entry[1][2] = p.y - (entry[1][0] * p.x + entry[1][1] * p.y);
    return *this;
}
KvGeMatrix2d& KvGeMatrix2d::setCoordSystem(const KvGePoint2d& o, const KvGeVector2d& xa, const KvGeVector2d& ya) {
    setToIdentity();
    entry[0][0] = xa.x;
    entry[0][1] = ya.x;
    entry[0][2] = o.x;
    entry[1][0] = xa.y;
    entry[1][1] = ya.y;
    entry[1][2] = o.y;
    return *this;
}
void KvGeMatrix2d::getCoordSystem(KvGePoint2d& o, KvGeVector2d& xa, KvGeVector2d& ya) const {
    o.set(entry[0][2], entry[1][2]);
    xa.set(entry[0][0], entry[1][0]);
    ya.set(entry[0][1], entry[1][1]);
}
KvGeMatrix2d KvGeMatrix2d::translation(const KvGeVector2d& v) { return KvGeMatrix2d().setToTranslation(v); }
KvGeMatrix2d KvGeMatrix2d::rotation(double a, const KvGePoint2d& c) { return KvGeMatrix2d().setToRotation(a, c); }
KvGeMatrix2d KvGeMatrix2d::scaling(double s, const KvGePoint2d& c) { return KvGeMatrix2d().setToScaling(s, c); }
KvGeMatrix2d KvGeMatrix2d::mirroring(const KvGeLine2d& l) { return KvGeMatrix2d().setToMirroring(l); }
double KvGeMatrix2d::det() const {
    const auto& e = entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}
double KvGeMatrix2d::scale() const {
    return std::max(std::hypot(entry[0][0], entry[1][0]), std::hypot(entry[0][1], entry[1][1]));
}
bool KvGeMatrix2d::isSingular(const KvGeTol& tol) const { return std::fabs(det()) <= tol.equalVector(); }
bool KvGeMatrix2d::isUniScaledOrtho(const KvGeTol& tol) const {
    KvGeVector2d a(entry[0][0], entry[1][0]), b(entry[0][1], entry[1][1]);
    return std::fabs(a.length() - b.length()) <= tol.equalVector() && std::fabs(a.dotProduct(b)) <= tol.equalVector() &&
           a.length() > tol.equalVector();
}
bool KvGeMatrix2d::isEqualTo(const KvGeMatrix2d& m, const KvGeTol& tol) const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector()) return false;
    return true;
}
namespace {
template <int N>
bool invertGauss(const double (&in)[N][N], double (&out)[N][N]) {
    double a[N][2 * N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < 2 * N; ++c) a[r][c] = c < N ? in[r][c] : (c - N == r ? 1.0 : 0.0);
    for (int col = 0; col < N; ++col) {
        int piv = col;
        for (int r = col + 1; r < N; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
        if (std::fabs(a[piv][col]) < 1e-300) return false;
        if (piv != col)
            for (int c = 0; c < 2 * N; ++c) std::swap(a[piv][c], a[col][c]);
        double d = a[col][col];
        for (int c = 0; c < 2 * N; ++c) a[col][c] /= d;
        for (int r = 0; r < N; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            double f = a[r][col];
            for (int c = 0; c < 2 * N; ++c) a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) out[r][c] = a[r][c + N];
    return true;
}
} // namespace
KvGeMatrix2d KvGeMatrix2d::inverse() const {
    KvGeMatrix2d r;
    if (!invertGauss<3>(entry, r.entry)) return *this;
    return r;
}
KvGeMatrix2d& KvGeMatrix2d::invert() { return *this = inverse(); }
KvGeMatrix2d& KvGeMatrix2d::transposeIt() {
    for (int r = 0; r < 3; ++r)
        for (int c = r + 1; c < 3; ++c) std::swap(entry[r][c], entry[c][r]);
    return *this;
}
KvGeMatrix2d KvGeMatrix2d::operator*(const KvGeMatrix2d& m) const {
    KvGeMatrix2d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

// ---------------------------------------------------------------- 3D matrix
const KvGeMatrix3d KvGeMatrix3d::kIdentity;

KvGeMatrix3d::KvGeMatrix3d() { setToIdentity(); }
KvGeMatrix3d& KvGeMatrix3d::setToIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}
KvGeMatrix3d& KvGeMatrix3d::setToTranslation(const KvGeVector3d& v) {
    setToIdentity();
    return setTranslation(v);
}
KvGeMatrix3d& KvGeMatrix3d::setTranslation(const KvGeVector3d& v) {
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}
KvGeMatrix3d& KvGeMatrix3d::setToRotation(double a, const KvGeVector3d& axis, const KvGePoint3d& c) {
    setToIdentity();
    KvGeVector3d k = axis.normal();
    double co = std::cos(a), si = std::sin(a), t = 1 - co;
    entry[0][0] = t * k.x * k.x + co;
    entry[0][1] = t * k.x * k.y - si * k.z;
    entry[0][2] = t * k.x * k.z + si * k.y;
    entry[1][0] = t * k.x * k.y + si * k.z;
    entry[1][1] = t * k.y * k.y + co;
    entry[1][2] = t * k.y * k.z - si * k.x;
    entry[2][0] = t * k.x * k.z - si * k.y;
    entry[2][1] = t * k.y * k.z + si * k.x;
    entry[2][2] = t * k.z * k.z + co;
    KvGeVector3d cv = c.asVector();
    KvGeVector3d rc = cv;
    rc.transformBy(*this);
    return setTranslation(cv - rc);
}
KvGeMatrix3d& KvGeMatrix3d::setToScaling(double s, const KvGePoint3d& c) {
    setToIdentity();
    entry[0][0] = entry[1][1] = entry[2][2] = s;
    return setTranslation(c.asVector() * (1 - s));
}
KvGeMatrix3d& KvGeMatrix3d::setToMirroring(const KvGePlane& plane) {
    setToIdentity();
    KvGeVector3d n = plane.normal();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) entry[r][c] = (r == c ? 1.0 : 0.0) - 2 * n[r] * n[c];
    KvGeVector3d o = plane.pointOnPlane().asVector();
    return setTranslation(n * (2 * o.dotProduct(n)));
}
KvGeMatrix3d& KvGeMatrix3d::setToMirroring(const KvGePoint3d& p) {
    setToIdentity();
    entry[0][0] = entry[1][1] = entry[2][2] = -1;
    return setTranslation(p.asVector() * 2);
}
KvGeMatrix3d& KvGeMatrix3d::setToMirroring(const KvGeLine3d& line) {
    setToIdentity();
    KvGeVector3d d = line.direction();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) entry[r][c] = 2 * d[r] * d[c] - (r == c ? 1.0 : 0.0);
    KvGeVector3d p = line.pointOnLine().asVector();
    KvGeVector3d mp = p;
    mp.transformBy(*this);
    return setTranslation(p - mp);
}
KvGeMatrix3d& KvGeMatrix3d::setToProjection(const KvGePlane& plane, const KvGeVector3d& dir) {
    setToIdentity();
    KvGeVector3d n = plane.normal();
    double dn = dir.dotProduct(n);
    if (std::fabs(dn) < 1e-300) return *this;
    // p' = p − ((p − o)·n / (dir·n)) dir
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) entry[r][c] = (r == c ? 1.0 : 0.0) - dir[r] * n[c] / dn;
    double on = plane.pointOnPlane().asVector().dotProduct(n);
    return setTranslation(dir * (on / dn));
}
KvGeMatrix3d& KvGeMatrix3d::setCoordSystem(const KvGePoint3d& o, const KvGeVector3d& xa, const KvGeVector3d& ya,
                                           const KvGeVector3d& za) {
    setToIdentity();
    for (int r = 0; r < 3; ++r) {
        entry[r][0] = xa[r];
        entry[r][1] = ya[r];
        entry[r][2] = za[r];
        entry[r][3] = o[r];
    }
    return *this;
}
void KvGeMatrix3d::getCoordSystem(KvGePoint3d& o, KvGeVector3d& xa, KvGeVector3d& ya, KvGeVector3d& za) const {
    for (int r = 0; r < 3; ++r) {
        xa[r] = entry[r][0];
        ya[r] = entry[r][1];
        za[r] = entry[r][2];
        o[r] = entry[r][3];
    }
}
KvGeMatrix3d& KvGeMatrix3d::setToAlignCoordSys(const KvGePoint3d& o1, const KvGeVector3d& x1, const KvGeVector3d& y1,
                                               const KvGeVector3d& z1, const KvGePoint3d& o2, const KvGeVector3d& x2,
                                               const KvGeVector3d& y2, const KvGeVector3d& z2) {
    KvGeMatrix3d from, to;
    from.setCoordSystem(o1, x1, y1, z1);
    to.setCoordSystem(o2, x2, y2, z2);
    return *this = to * from.inverse();
}
KvGeMatrix3d& KvGeMatrix3d::setToPlaneToWorld(const KvGeVector3d& normal) {
    KvGeVector3d n = normal.normal();
    KvGeVector3d ax = arbitraryXAxis(n);
    return setCoordSystem(KvGePoint3d::kOrigin, ax, n.crossProduct(ax), n);
}
KvGeMatrix3d& KvGeMatrix3d::setToPlaneToWorld(const KvGePlane& plane) {
    KvGePoint3d o;
    KvGeVector3d u, v;
    plane.getCoordSystem(o, u, v);
    return setCoordSystem(o, u, v, plane.normal());
}
KvGeMatrix3d& KvGeMatrix3d::setToWorldToPlane(const KvGeVector3d& n) { return *this = planeToWorld(n).inverse(); }
KvGeMatrix3d& KvGeMatrix3d::setToWorldToPlane(const KvGePlane& p) { return *this = planeToWorld(p).inverse(); }

KvGeMatrix3d KvGeMatrix3d::translation(const KvGeVector3d& v) { return KvGeMatrix3d().setToTranslation(v); }
KvGeMatrix3d KvGeMatrix3d::rotation(double a, const KvGeVector3d& ax, const KvGePoint3d& c) {
    return KvGeMatrix3d().setToRotation(a, ax, c);
}
KvGeMatrix3d KvGeMatrix3d::scaling(double s, const KvGePoint3d& c) { return KvGeMatrix3d().setToScaling(s, c); }
KvGeMatrix3d KvGeMatrix3d::mirroring(const KvGePlane& p) { return KvGeMatrix3d().setToMirroring(p); }
KvGeMatrix3d KvGeMatrix3d::mirroring(const KvGePoint3d& p) { return KvGeMatrix3d().setToMirroring(p); }
KvGeMatrix3d KvGeMatrix3d::mirroring(const KvGeLine3d& l) { return KvGeMatrix3d().setToMirroring(l); }
KvGeMatrix3d KvGeMatrix3d::projection(const KvGePlane& p, const KvGeVector3d& d) {
    return KvGeMatrix3d().setToProjection(p, d);
}
KvGeMatrix3d KvGeMatrix3d::alignCoordSys(const KvGePoint3d& o1, const KvGeVector3d& x1, const KvGeVector3d& y1,
                                         const KvGeVector3d& z1, const KvGePoint3d& o2, const KvGeVector3d& x2,
                                         const KvGeVector3d& y2, const KvGeVector3d& z2) {
    return KvGeMatrix3d().setToAlignCoordSys(o1, x1, y1, z1, o2, x2, y2, z2);
}
KvGeMatrix3d KvGeMatrix3d::planeToWorld(const KvGeVector3d& n) { return KvGeMatrix3d().setToPlaneToWorld(n); }
KvGeMatrix3d KvGeMatrix3d::planeToWorld(const KvGePlane& p) { return KvGeMatrix3d().setToPlaneToWorld(p); }
KvGeMatrix3d KvGeMatrix3d::worldToPlane(const KvGeVector3d& n) { return planeToWorld(n).inverse(); }
KvGeMatrix3d KvGeMatrix3d::worldToPlane(const KvGePlane& p) { return planeToWorld(p).inverse(); }

double KvGeMatrix3d::det() const {
    const auto& e = entry;
    // Affine matrices have (0, 0, 0, 1) as last row in practice, but stay general.
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = e[r][c];
    double d = 1.0;
    for (int col = 0; col < 4; ++col) {
        int piv = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[piv][col])) piv = r;
        if (m[piv][col] == 0.0) return 0.0;
        if (piv != col) {
            for (int c = 0; c < 4; ++c) std::swap(m[piv][c], m[col][c]);
            d = -d;
        }
        d *= m[col][col];
        for (int r = col + 1; r < 4; ++r) {
            double f = m[r][col] / m[col][col];
            for (int c = col; c < 4; ++c) m[r][c] -= f * m[col][c];
        }
    }
    return d;
}
double KvGeMatrix3d::scale() const {
    double s = 0;
    for (int c = 0; c < 3; ++c) s = std::max(s, KvGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length());
    return s;
}
bool KvGeMatrix3d::isSingular(const KvGeTol& tol) const { return std::fabs(det()) <= tol.equalVector(); }
bool KvGeMatrix3d::isScaledOrtho(const KvGeTol& tol) const {
    KvGeVector3d a(entry[0][0], entry[1][0], entry[2][0]), b(entry[0][1], entry[1][1], entry[2][1]),
        c(entry[0][2], entry[1][2], entry[2][2]);
    return a.isPerpendicularTo(b, tol) && b.isPerpendicularTo(c, tol) && a.isPerpendicularTo(c, tol);
}
bool KvGeMatrix3d::isUniScaledOrtho(const KvGeTol& tol) const {
    if (!isScaledOrtho(tol)) return false;
    double la = KvGeVector3d(entry[0][0], entry[1][0], entry[2][0]).length();
    double lb = KvGeVector3d(entry[0][1], entry[1][1], entry[2][1]).length();
    double lc = KvGeVector3d(entry[0][2], entry[1][2], entry[2][2]).length();
    return std::fabs(la - lb) <= tol.equalVector() * la && std::fabs(la - lc) <= tol.equalVector() * la;
}
bool KvGeMatrix3d::isEqualTo(const KvGeMatrix3d& m, const KvGeTol& tol) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector()) return false;
    return true;
}
KvGeMatrix3d KvGeMatrix3d::inverse() const {
    KvGeMatrix3d r;
    if (!invertGauss<4>(entry, r.entry)) return *this;
    return r;
}
KvGeMatrix3d& KvGeMatrix3d::invert() { return *this = inverse(); }
KvGeMatrix3d& KvGeMatrix3d::transposeIt() {
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
    return *this;
}
KvGeMatrix3d KvGeMatrix3d::transpose() const {
    KvGeMatrix3d m(*this);
    return m.transposeIt();
}
KvGeMatrix3d KvGeMatrix3d::operator*(const KvGeMatrix3d& m) const {
    KvGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}
KvGeMatrix2d KvGeMatrix3d::convertToLocal2d() const {
    KvGeMatrix2d m;
    m.entry[0][0] = entry[0][0];
    m.entry[0][1] = entry[0][1];
    m.entry[0][2] = entry[0][3];
    m.entry[1][0] = entry[1][0];
    m.entry[1][1] = entry[1][1];
    m.entry[1][2] = entry[1][3];
    return m;
}

// ---------------------------------------------------------------- scales
const KvGeScale2d KvGeScale2d::kIdentity(1.0, 1.0);
const KvGeScale3d KvGeScale3d::kIdentity(1.0, 1.0, 1.0);
bool KvGeScale2d::isEqualTo(const KvGeScale2d& s, const KvGeTol& tol) const {
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector();
}
void KvGeScale2d::getMatrix(KvGeMatrix2d& m) const {
    m.setToIdentity();
    m.entry[0][0] = sx;
    m.entry[1][1] = sy;
}
bool KvGeScale3d::isEqualTo(const KvGeScale3d& s, const KvGeTol& tol) const {
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
           std::fabs(sz - s.sz) <= tol.equalVector();
}
void KvGeScale3d::getMatrix(KvGeMatrix3d& m) const {
    m.setToIdentity();
    m.entry[0][0] = sx;
    m.entry[1][1] = sy;
    m.entry[2][2] = sz;
}
KvGeScale3d& KvGeScale3d::extractScale(const KvGeMatrix3d& m) {
    sx = KvGeVector3d(m.entry[0][0], m.entry[1][0], m.entry[2][0]).length();
    sy = KvGeVector3d(m.entry[0][1], m.entry[1][1], m.entry[2][1]).length();
    sz = KvGeVector3d(m.entry[0][2], m.entry[1][2], m.entry[2][2]).length();
    return *this;
}

// ---------------------------------------------------------------- planes
KvGePoint3d KvGePlanarEnt::closestPointTo(const KvGePoint3d& p) const {
    return p - normal_ * (p - origin_).dotProduct(normal_);
}
bool KvGePlanarEnt::isOn(const KvGePoint3d& p, const KvGeTol& tol) const {
    return std::fabs((p - origin_).dotProduct(normal_)) <= tol.equalPoint();
}
bool KvGePlanarEnt::isParallelTo(const KvGePlanarEnt& o, const KvGeTol& tol) const {
    return normal_.isParallelTo(o.normal_, tol);
}
bool KvGePlanarEnt::isCoplanarTo(const KvGePlanarEnt& o, const KvGeTol& tol) const {
    return isParallelTo(o, tol) && isOn(o.origin_, tol);
}
bool KvGePlanarEnt::isPerpendicularTo(const KvGePlanarEnt& o, const KvGeTol& tol) const {
    return normal_.isPerpendicularTo(o.normal_, tol);
}
KvGeEntity3d& KvGePlanarEnt::transformBy(const KvGeMatrix3d& m) {
    origin_.transformBy(m);
    KvGeVector3d u = u_, v = v_;
    u.transformBy(m);
    v.transformBy(m);
    normal_ = u.crossProduct(v).normal();
    u_ = u.normal();
    v_ = normal_.crossProduct(u_);
    return *this;
}
bool KvGePlanarEnt::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (!other.isKindOf(KvGe::kPlanarEnt)) return false;
    const auto& o = static_cast<const KvGePlanarEnt&>(other);
    return normal_.isEqualTo(o.normal_, tol) && isOn(o.origin_, tol);
}

const KvGePlane KvGePlane::kXYPlane(KvGePoint3d::kOrigin, KvGeVector3d(1, 0, 0), KvGeVector3d(0, 1, 0));
const KvGePlane KvGePlane::kYZPlane(KvGePoint3d::kOrigin, KvGeVector3d(0, 1, 0), KvGeVector3d(0, 0, 1));
const KvGePlane KvGePlane::kZXPlane(KvGePoint3d::kOrigin, KvGeVector3d(0, 0, 1), KvGeVector3d(1, 0, 0));

KvGePlane::KvGePlane() = default;
KvGePlane::KvGePlane(const KvGePoint3d& o, const KvGeVector3d& n) { set(o, n); }
KvGePlane::KvGePlane(const KvGePoint3d& o, const KvGeVector3d& u, const KvGeVector3d& v) { set(o, u, v); }
KvGePlane::KvGePlane(const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3) { set(p1, p2 - p1, p3 - p1); }
KvGePlane::KvGePlane(double a, double b, double c, double d) { set(a, b, c, d); }
KvGePlane& KvGePlane::set(const KvGePoint3d& o, const KvGeVector3d& n) {
    origin_ = o;
    normal_ = n.normal();
    u_ = arbitraryXAxis(normal_);
    v_ = normal_.crossProduct(u_);
    return *this;
}
KvGePlane& KvGePlane::set(const KvGePoint3d& o, const KvGeVector3d& u, const KvGeVector3d& v) {
    origin_ = o;
    u_ = u.normal();
    normal_ = u.crossProduct(v).normal();
    v_ = normal_.crossProduct(u_);
    return *this;
}
KvGePlane& KvGePlane::set(double a, double b, double c, double d) {
    KvGeVector3d n(a, b, c);
    double l2 = n.lengthSqrd();
    if (l2 == 0.0) return *this;
    return set(KvGePoint3d::kOrigin + n * (-d / l2), n);
}
void KvGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
    a = normal_.x;
    b = normal_.y;
    c = normal_.z;
    d = -normal_.dotProduct(origin_.asVector());
}
double KvGePlane::signedDistanceTo(const KvGePoint3d& p) const { return (p - origin_).dotProduct(normal_); }
double KvGePlane::distanceTo(const KvGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }
bool KvGePlane::intersectWith(const KvGeLinearEnt3d& line, KvGePoint3d& p, const KvGeTol& tol) const {
    return line.intersectWith(*this, p, tol);
}
bool KvGePlane::intersectWith(const KvGePlane& o, KvGeLine3d& line, const KvGeTol& tol) const {
    KvGeVector3d dir = normal_.crossProduct(o.normal_);
    if (dir.isZeroLength(tol)) return false;
    // Point on both planes nearest the origin: solve with the two plane equations and dir.
    double d1 = normal_.dotProduct(origin_.asVector());
    double d2 = o.normal_.dotProduct(o.origin_.asVector());
    KvGeVector3d p = (o.normal_.crossProduct(dir) * d1 + dir.crossProduct(normal_) * d2) / dir.lengthSqrd();
    line.set(KvGePoint3d::kOrigin + p, dir.normal());
    return true;
}

#include <volumod/Geometry.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Volumod {

const Vector3d Vector3d::kNull(0, 0, 0);
const Vector3d Vector3d::kXDir(1, 0, 0);
const Vector3d Vector3d::kYDir(0, 1, 0);
const Vector3d Vector3d::kZDir(0, 0, 1);
const Point3d Point3d::kNull(0, 0, 0);

Vector3d& Vector3d::normalize() {
    double l = length();
    if (l > 0.0) {
        x /= l;
        y /= l;
        z /= l;
    }
    return *this;
}

double Vector3d::angle(const Vector3d& v) const {
    double l = length() * v.length();
    if (l <= 0.0) return 0.0;
    return std::atan2(cross(v).length(), dot(v));
}

bool Vector3d::isParallelTo(const Vector3d& v, double epsNor) const {
    Vector3d a = normal(), b = v.normal();
    return a.cross(b).length() <= epsNor;
}

Vector3d Vector3d::perpVector() const {
    Vector3d n = normal();
    Vector3d r = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? kYDir.cross(n) : kZDir.cross(n);
    return r.normalize();
}

Plane::Plane(const Point3d& point, const Vector3d& normal) : mNormal(normal.normal()) {
    mD = -mNormal.dot(point.asVector());
}

Plane::Plane(double a, double b, double c, double d) : mNormal(a, b, c) {
    double l = mNormal.length();
    if (l > 0) {
        mNormal = mNormal / l;
        mD = d / l;
    } else {
        mNormal = Vector3d(0, 0, 1);
        mD = 0;
    }
}

bool Plane::isEqual(const Plane& p, double epsAbs, double epsNor) const {
    return mNormal.isEqual(p.mNormal, epsNor) && std::fabs(mD - p.mD) <= epsAbs;
}

double Line3d::param(const Point3d& p) const {
    double l2 = mDir.lengthSqrd();
    if (l2 <= 0.0) return 0.0;
    return (p - mPoint).dot(mDir) / l2;
}

Circle3d::Circle3d(const Point3d& start, const Point3d& end, const Vector3d& normal, double radius, bool side)
    : mNormal(normal.normal()), mRadius(std::fabs(radius)) {
    Vector3d chord = end - start;
    double c = chord.length();
    Point3d mid = start + chord * 0.5;
    double h2 = mRadius * mRadius - c * c / 4;
    double h = h2 > 0 ? std::sqrt(h2) : 0.0;
    Vector3d left = mNormal.cross(chord).normal();
    mCentre = mid + left * (side ? h : -h);
}

Circle3d::Circle3d(const Point3d& centre, const Vector3d& normal, double radius)
    : mCentre(centre), mNormal(normal.normal()), mRadius(std::fabs(radius)) {}

Transf3d::Transf3d() {
    std::memset(m, 0, sizeof m);
    m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0;
}

Transf3d::Transf3d(const double mm[4][4]) { std::memcpy(m, mm, sizeof m); }

Transf3d Transf3d::translation(const Vector3d& v) {
    Transf3d t;
    t.m[0][3] = v.x;
    t.m[1][3] = v.y;
    t.m[2][3] = v.z;
    return t;
}

Transf3d Transf3d::rotation(const Line3d& axis, double angle) {
    Vector3d u = axis.direction().normal();
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Transf3d r;
    r.m[0][0] = t * u.x * u.x + c;
    r.m[0][1] = t * u.x * u.y - s * u.z;
    r.m[0][2] = t * u.x * u.z + s * u.y;
    r.m[1][0] = t * u.x * u.y + s * u.z;
    r.m[1][1] = t * u.y * u.y + c;
    r.m[1][2] = t * u.y * u.z - s * u.x;
    r.m[2][0] = t * u.x * u.z - s * u.y;
    r.m[2][1] = t * u.y * u.z + s * u.x;
    r.m[2][2] = t * u.z * u.z + c;
    Point3d p = axis.point();
    Vector3d rp = r * p.asVector();
    r.m[0][3] = p.x - rp.x;
    r.m[1][3] = p.y - rp.y;
    r.m[2][3] = p.z - rp.z;
    return r;
}

namespace {
Transf3d viewFromAxes(const Vector3d& x, const Vector3d& y, const Vector3d& z) {
    const double m[4][4] = {{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {z.x, z.y, z.z, 0}, {0, 0, 0, 1}};
    return Transf3d(m);
}
} // namespace

const Transf3d Transf3d::kRightView = viewFromAxes({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
const Transf3d Transf3d::kIsometricView = viewFromAxes({-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0},
                                                       {-1 / std::sqrt(6.0), -1 / std::sqrt(6.0), 2 / std::sqrt(6.0)},
                                                       {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)});

Transf3d Transf3d::mirroring(const Plane& plane) {
    Vector3d n = plane.normal();
    double d = plane.d();
    Transf3d t;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) t.m[i][j] = (i == j ? 1.0 : 0.0) - 2 * n[i] * n[j];
        t.m[i][3] = -2 * n[i] * d;
    }
    return t;
}

Transf3d Transf3d::scaling(double sx, double sy, double sz, const Point3d& b) {
    Transf3d t;
    t.m[0][0] = sx;
    t.m[1][1] = sy;
    t.m[2][2] = sz;
    t.m[0][3] = b.x - sx * b.x;
    t.m[1][3] = b.y - sy * b.y;
    t.m[2][3] = b.z - sz * b.z;
    return t;
}

Point3d Transf3d::operator*(const Point3d& p) const {
    Point3d r;
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
    double w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    if (w != 1.0 && w != 0.0) {
        r.x /= w;
        r.y /= w;
        r.z /= w;
    }
    return r;
}

Vector3d Transf3d::operator*(const Vector3d& v) const {
    Vector3d r;
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z;
    return r;
}

Transf3d Transf3d::operator*(const Transf3d& t) const {
    Transf3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * t.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

double Transf3d::det() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Transf3d Transf3d::inverse() const {
    double d = det();
    Transf3d r;
    if (d == 0.0) return r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            r.m[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / d;
        }
    for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * m[0][3] + r.m[i][1] * m[1][3] + r.m[i][2] * m[2][3]);
    return r;
}

Vector3d Transf3d::transformNormal(const Vector3d& n) const {
    // Cofactor matrix = det * inverse transpose; the sign of det is kept so that
    // a mirroring turns the normal with the reversed face.
    double c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    Vector3d r;
    for (int i = 0; i < 3; ++i) r[i] = c[i][0] * n.x + c[i][1] * n.y + c[i][2] * n.z;
    return r.normalize();
}

bool Transf3d::isIdentity() const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != (i == j ? 1.0 : 0.0)) return false;
    return true;
}

Interval3d& Interval3d::extend(const Point3d& p) {
    if (mEmpty) {
        mLo = mHi = p;
        mEmpty = false;
        return *this;
    }
    for (int i = 0; i < 3; ++i) {
        mLo[i] = std::min(mLo[i], p[i]);
        mHi[i] = std::max(mHi[i], p[i]);
    }
    return *this;
}

Interval3d& Interval3d::extend(const Interval3d& o) {
    if (!o.mEmpty) {
        extend(o.mLo);
        extend(o.mHi);
    }
    return *this;
}

Interval3d& Interval3d::enlarge(double d) {
    if (mEmpty) return *this;
    for (int i = 0; i < 3; ++i) {
        mLo[i] -= d;
        mHi[i] += d;
    }
    return *this;
}

bool Interval3d::contains(const Point3d& p, double eps) const {
    if (mEmpty) return false;
    for (int i = 0; i < 3; ++i)
        if (p[i] < mLo[i] - eps || p[i] > mHi[i] + eps) return false;
    return true;
}

bool Interval3d::intersects(const Interval3d& o, double eps) const {
    if (mEmpty || o.mEmpty) return false;
    for (int i = 0; i < 3; ++i)
        if (mHi[i] + eps < o.mLo[i] || o.mHi[i] + eps < mLo[i]) return false;
    return true;
}

} // namespace Volumod

#pragma once
// Value types of the solid modeler: points, vectors, planes, lines, circles,
// transformations, intervals and the arc record of polygon vertices.
#include <cmath>

#include <kvbase/export.h>
#include <volumod/Epsilon.h>

class KvGePoint3d;
class KvGeVector3d;
class KvGeMatrix3d;
class KvGePlane;

namespace Volumod {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = 0.5 * kPi;

class KV_EXPORT Vector3d {
public:
    double x = 0.0, y = 0.0, z = 0.0;

    Vector3d() = default;
    Vector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    Vector3d(const KvGeVector3d& v);
    operator KvGeVector3d() const;

    static const Vector3d kNull;
    static const Vector3d kXDir;
    static const Vector3d kYDir;
    static const Vector3d kZDir;

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    // Normalises in place (a null vector stays null) and returns *this.
    Vector3d& normalize();
    Vector3d normal() const {
        Vector3d v(*this);
        return v.normalize();
    }
    double dot(const Vector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3d cross(const Vector3d& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    double operator%(const Vector3d& v) const { return dot(v); }
    Vector3d operator*(const Vector3d& v) const { return cross(v); }
    // Angle between the two vectors, 0 to pi.
    double angle(const Vector3d& v) const;
    // Length of the difference.
    double dist(const Vector3d& v) const { return (*this - v).length(); }
    bool isEqual(const Vector3d& v, double eps = gEpsNor) const { return dist(v) <= eps; }
    bool isNull(double eps = gEpsAbs) const { return length() <= eps; }
    bool isParallelTo(const Vector3d& v, double epsNor = gEpsNor) const;
    // Any unit vector perpendicular to this one (arbitrary-axis rule).
    Vector3d perpVector() const;

    Vector3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator-() const { return {-x, -y, -z}; }
    Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    Vector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    Vector3d& operator+=(const Vector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3d& operator-=(const Vector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3d& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

inline Vector3d operator*(double s, const Vector3d& v) { return v * s; }

class KV_EXPORT Point3d {
public:
    double x = 0.0, y = 0.0, z = 0.0;

    Point3d() = default;
    Point3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    Point3d(const KvGePoint3d& p);
    operator KvGePoint3d() const;

    static const Point3d kNull;

    double dist(const Point3d& p) const { return (*this - p).length(); }
    double distSqrd(const Point3d& p) const { return (*this - p).lengthSqrd(); }
    bool isEqual(const Point3d& p, double eps = gEpsAbs) const { return dist(p) <= eps; }
    Vector3d asVector() const { return {x, y, z}; }

    Point3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Point3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator-(const Point3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    Point3d& operator+=(const Vector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Point3d& operator-=(const Vector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

// Plane n.p + d = 0 with a unit normal n.
class KV_EXPORT Plane {
public:
    Plane() : mNormal(0, 0, 1), mD(0) {}
    Plane(const Point3d& point, const Vector3d& normal);
    Plane(double a, double b, double c, double d);
    Plane(const KvGePlane& p);
    operator KvGePlane() const;

    const Vector3d& normal() const { return mNormal; }
    double d() const { return mD; }
    // The point of the plane nearest the origin.
    Point3d point() const { return Point3d(0, 0, 0) - mNormal * mD; }
    // Signed distance, positive on the side the normal points to.
    double dist(const Point3d& p) const { return mNormal.dot(p.asVector()) + mD; }
    double absDist(const Point3d& p) const { return std::fabs(dist(p)); }
    Point3d project(const Point3d& p) const { return p - mNormal * dist(p); }
    // Same normal within gEpsNor and same offset within gEpsAbs (or the given values).
    bool isEqual(const Plane& p, double epsAbs = gEpsAbs, double epsNor = gEpsNor) const;
    Plane operator-() const {
        Plane p(*this);
        p.negate();
        return p;
    }
    Plane& negate() {
        mNormal = -mNormal;
        mD = -mD;
        return *this;
    }

private:
    Vector3d mNormal;
    double mD;
};

// Line through a point with a direction; the direction keeps its length.
class KV_EXPORT Line3d {
public:
    Line3d() = default;
    Line3d(const Point3d& point, const Vector3d& direction) : mPoint(point), mDir(direction) {}
    static Line3d fromPoints(const Point3d& a, const Point3d& b) { return Line3d(a, b - a); }

    const Point3d& point() const { return mPoint; }
    const Vector3d& direction() const { return mDir; }
    Point3d pointAt(double t) const { return mPoint + mDir * t; }
    // Parameter of the foot of the perpendicular (0 at point(), 1 at point()+direction()).
    double param(const Point3d& p) const;
    Point3d project(const Point3d& p) const { return pointAt(param(p)); }
    // Distance of p from the unbounded line.
    double dist(const Point3d& p) const { return p.dist(project(p)); }

private:
    Point3d mPoint;
    Vector3d mDir{0, 0, 1};
};

// A circle given by an arc's start and end points, the normal of its plane, the
// radius and the side of the centre: side true puts the centre to the left of
// start->end seen against the normal (normal x (end - start)), false to the right.
class KV_EXPORT Circle3d {
public:
    Circle3d() = default;
    Circle3d(const Point3d& start, const Point3d& end, const Vector3d& normal, double radius, bool side);
    Circle3d(const Point3d& centre, const Vector3d& normal, double radius);

    const Point3d& centre() const { return mCentre; }
    const Vector3d& normal() const { return mNormal; }
    double radius() const { return mRadius; }

private:
    Point3d mCentre;
    Vector3d mNormal{0, 0, 1};
    double mRadius = 0.0;
};

// One polygon edge that is an arc. The arc runs from its polygon vertex to the
// next one on `circle`; a positive bulge turns counter-clockwise about the
// circle's normal, a negative one clockwise, 0 takes the shorter arc.
// `approximation` is the number of chords of a full turn; an arc gets the share
// of its sweep, at least 2 chords.
class KV_EXPORT PolygonVertexData {
public:
    enum Type { kArc3d = 0, kUnspecified = 1 };

    PolygonVertexData() = default;
    PolygonVertexData(int type, const Circle3d& c, int approx = 20) : type(type), circle(c), approximation(approx) {}
    virtual ~PolygonVertexData() = default;

    int type = kUnspecified;
    Circle3d circle;
    int approximation = 20;
    double bulge = 0.0;
};

// Affine transformation, a 4x4 matrix acting on column vectors.
class KV_EXPORT Transf3d {
public:
    Transf3d();
    explicit Transf3d(const double m[4][4]);
    Transf3d(const KvGeMatrix3d& m);

    static Transf3d translation(const Vector3d& v);
    static Transf3d rotation(const Line3d& axis, double angle);
    static Transf3d mirroring(const Plane& plane);
    static Transf3d scaling(double sx, double sy, double sz, const Point3d& base = Point3d::kNull);

    // Viewing transformations (world into view coordinates; the viewer looks
    // along the view's -Z): from the right (+X, world Z up) and the isometric
    // view from (1, 1, 1) with world Z pointing up the screen.
    static const Transf3d kRightView;
    static const Transf3d kIsometricView;

    Point3d operator*(const Point3d& p) const;
    Vector3d operator*(const Vector3d& v) const;
    Transf3d operator*(const Transf3d& t) const;
    double det() const;
    // The inverse of an invertible affine transformation (identity otherwise).
    Transf3d inverse() const;
    // Normals transform by the inverse transpose.
    Vector3d transformNormal(const Vector3d& n) const;
    bool isIdentity() const;

    double m[4][4];
};

class KV_EXPORT Interval3d {
public:
    Interval3d() = default;
    Interval3d(const Point3d& lo, const Point3d& hi) : mLo(lo), mHi(hi), mEmpty(false) {}

    bool isEmpty() const { return mEmpty; }
    const Point3d& lower() const { return mLo; }
    const Point3d& upper() const { return mHi; }
    Point3d low() const { return mLo; }
    Point3d high() const { return mHi; }
    Point3d mid() const { return {(mLo.x + mHi.x) / 2, (mLo.y + mHi.y) / 2, (mLo.z + mHi.z) / 2}; }
    // Length of the diagonal.
    double length() const { return mEmpty ? 0.0 : mHi.dist(mLo); }
    Interval3d& extend(const Point3d& p);
    Interval3d& extend(const Interval3d& i);
    // Grows every side by d.
    Interval3d& enlarge(double d);
    bool contains(const Point3d& p, double eps = gEpsAbs) const;
    bool intersects(const Interval3d& o, double eps = gEpsAbs) const;
    bool operator*(const Interval3d& o) const { return intersects(o); }

private:
    Point3d mLo, mHi;
    bool mEmpty = true;
};

using Point = Point3d;
using Vector = Vector3d;
using Line = Line3d;
using Circle = Circle3d;
using Transf = Transf3d;
using Interval = Interval3d;

} // namespace Volumod

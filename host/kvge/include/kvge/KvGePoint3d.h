#pragma once
/// \file 3D point.

#include <kvge/KvGePoint2d.h>
#include <kvge/KvGeVector3d.h>

class KvGeMatrix3d;
class KvGePlanarEnt;

class KV_EXPORT KvGePoint3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    KvGePoint3d() = default;
    KvGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    /// The 2D point lifted into the plane (through its coordinate system).
    KvGePoint3d(const KvGePlanarEnt& plane, const KvGePoint2d& p);

    static const KvGePoint3d kOrigin;

    KvGePoint3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    double distanceTo(const KvGePoint3d& p) const;
    bool isEqualTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeVector3d asVector() const { return {x, y, z}; }
    KvGePoint2d convert2d() const { return {x, y}; }
    /// Coordinates of the point in the plane's coordinate system (x, y).
    KvGePoint2d convert2d(const KvGePlanarEnt& plane) const;
    KvGePoint3d& transformBy(const KvGeMatrix3d& m);
    KvGePoint3d& rotateBy(double angle, const KvGeVector3d& axis, const KvGePoint3d& wrt = KvGePoint3d::kOrigin);
    KvGePoint3d& scaleBy(double factor, const KvGePoint3d& wrt = KvGePoint3d::kOrigin);
    /// Orthogonal projection onto the plane.
    KvGePoint3d orthoProject(const KvGePlanarEnt& plane) const;
    /// Projection onto the plane along dir (the point itself when dir is parallel to it).
    KvGePoint3d project(const KvGePlanarEnt& plane, const KvGeVector3d& dir) const;

    KvGePoint3d operator+(const KvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KvGePoint3d operator-(const KvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    KvGeVector3d operator-(const KvGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    KvGePoint3d& operator+=(const KvGeVector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    KvGePoint3d& operator-=(const KvGeVector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    KvGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
    bool operator==(const KvGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const KvGePoint3d& p) const { return !isEqualTo(p); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

// Conversions between the modeler's value types and the host geometry library.
#include <volumod/Geometry.h>

#include <kvge/KvGeMatrix3d.h>
#include <kvge/KvGePlane.h>
#include <kvge/KvGePoint3d.h>
#include <kvge/KvGeVector3d.h>

namespace Volumod {

Vector3d::Vector3d(const KvGeVector3d& v) : x(v.x), y(v.y), z(v.z) {}
Vector3d::operator KvGeVector3d() const { return KvGeVector3d(x, y, z); }
Point3d::Point3d(const KvGePoint3d& p) : x(p.x), y(p.y), z(p.z) {}
Point3d::operator KvGePoint3d() const { return KvGePoint3d(x, y, z); }

Plane::Plane(const KvGePlane& p) : Plane(Point3d(p.pointOnPlane()), Vector3d(p.normal())) {}
Plane::operator KvGePlane() const { return KvGePlane(KvGePoint3d(point()), KvGeVector3d(mNormal)); }

Transf3d::Transf3d(const KvGeMatrix3d& mm) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = mm(i, j);
}

} // namespace Volumod

// Moving a wall: the baseline is the wall's geometry, so it moves with the transform (the
// coordinate system follows from it); a mirror reverses the arc and swaps the components'
// sides, a uniform scale scales the sizes (body modifiers included).
#include <cmath>

#include "qelarch/QelDbWall.h"

Korv::ErrorStatus QelDbWall::transformBy(const KvGeMatrix3d& xform) {
    const KvGeVector3d x = xform * KvGeVector3d(1, 0, 0), y = xform * KvGeVector3d(0, 1, 0);
    const double scale = x.length();
    if (!std::isfinite(scale) || scale <= 0) return Korv::eBadInput;
    const bool mirrored = x.x * y.y - x.y * y.x < 0;
    std::vector<QelWallComponent> comps = components();
    for (QelWallComponent& c : comps) {
        c.width *= scale;
        c.edgeOffset = mirrored ? -(c.edgeOffset + c.width / scale) * scale : c.edgeOffset * scale;
    }
    const double bulge = mirrored ? -mBulge : mBulge;
    if (Korv::ErrorStatus es = set(xform * mStart, xform * mEnd, mWidth * scale, mHeight * scale, bulge);
        es != Korv::eOk)
        return es;
    // Body modifiers lie in wall coordinates: they take the scale, and a mirror's swap of the sides.
    for (QelBodyModifier& m : mModifiers) {
        if (m.body.isNull()) continue;
        if (scale != 1.0) m.body.transform(Volumod::Transf3d(KvGeMatrix3d::scaling(scale)));
        if (mirrored) m.body.mirror(Volumod::Plane(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 1, 0)));
    }
    return setComponents(comps);
}

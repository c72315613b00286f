#pragma once
/// \file Spaces: a room of the building model with a name, a style and a base
/// boundary (a profile relative to the space's location). An associative space
/// is rebuilt from its bounding objects: each edge of its boundary names the
/// object that bounds it (`QelGeSegmentSource`).
///
/// Host rules (register): the profile query of kind 6 answers the base boundary
/// with its holes in world coordinates; the enumerated boundary mode 1 means
/// "from the base boundary"; the layer key is "SPACE".
#include <string>

#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"

class KvDbPolyline;

class KV_EXPORT QelDbSpace : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbSpace);
    /// The profile kinds the space answers.
    enum ProfileKind { kBaseBoundaryWorld = 6 };
    /// The enumerated boundary mode.
    enum BoundaryMode { kBoundaryFree = 0, kBoundaryFromBase = 1 };

    QelDbSpace();
    ~QelDbSpace() override;
    /// Layer key "SPACE".
    bool layerKey(std::wstring& key) const override;

    const std::wstring& name() const {
        assertReadEnabled();
        return mName;
    }
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    /// The turn of the space's coordinate system about its Z axis, radians.
    double rotation() const;
    /// Turns the coordinate system about Z to `angle`, keeping the location.
    [[nodiscard]] Korv::ErrorStatus setRotation(double angle);
    /// The base boundary relative to the location (its segments may carry source references).
    const QelGeProfile& baseBoundary() const {
        assertReadEnabled();
        return mBoundary;
    }
    /// Any profile, an empty one included (a space without boundary has area 0).
    [[nodiscard]] Korv::ErrorStatus setBaseBoundary(const QelGeProfile& boundary);
    bool isAssociative() const {
        assertReadEnabled();
        return mAssociative;
    }
    [[nodiscard]] Korv::ErrorStatus setAssociative(bool on);
    int boundaryMode() const {
        assertReadEnabled();
        return mMode;
    }
    /// 3 for a mode other than 0 and 1.
    [[nodiscard]] Korv::ErrorStatus setBoundaryMode(int mode);
    /// The profile of a kind: 6 the base boundary in world coordinates; 2 for another kind.
    [[nodiscard]] Korv::ErrorStatus getProfile(int kind, QelGeProfile& out) const;

    /// Source references of the space's own drawing are filed with the boundary;
    /// those of other drawings live as long as the space is in memory.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mName;
    QelGeProfile mBoundary;
    bool mAssociative = false;
    int mMode = kBoundaryFree;
};

namespace qelarch {
/// The turn about Z of a coordinate system, radians.
KV_EXPORT double rotationOf(const KvGeMatrix3d& ecs);
/// A coordinate system at `location` turned about Z by `angle`.
KV_EXPORT KvGeMatrix3d placement(const KvGePoint3d& location, double angle);
/// A new closed polyline (not in a drawing, owned by the caller) of the ring's lines
/// and arcs; null for an empty ring.
KV_EXPORT KvDbPolyline* ringToPolyline(const QelGeRing& ring);
} // namespace qelarch

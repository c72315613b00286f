#pragma once
/// \file Simple roofs: an outline of edges at a plate height, each edge with a
/// slope or a gable.
///
/// Geometry rule (register): the outline is a convex counter-clockwise polygon
/// in the object's XY plane at z = plate height. Each sloped edge carries the
/// roof plane through the edge at plate height that rises inwards at its slope;
/// the body is the prism over the outline from the plate height upwards, cut by
/// every roof plane (the lower envelope of the planes). A gable edge carries no
/// plane. Slopes are angles in radians in (0, 89 degrees].
#include <vector>

#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint2d.h"
#include "qelbase/QelDbGeo.h"

struct QelRoofEdge {
    double slope = 0.0;
    bool gable = false;
};

class KV_EXPORT QelDbRoof : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbRoof);
    /// Layer key "ROOF".
    bool layerKey(std::wstring& key) const override;
    QelDbRoof();
    ~QelDbRoof() override;
    /// One edge per outline point (edge i runs from point i to point i + 1).
    /// 3 for fewer than three points, a clockwise or degenerate outline, an edge
    /// list of another length or a slope outside the range.
    [[nodiscard]] Korv::ErrorStatus set(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges,
                          double plateHeight);
    const std::vector<KvGePoint2d>& outline() const { return mOutline; }
    const std::vector<QelRoofEdge>& edges() const { return mEdges; }
    double plateHeight() const { return mPlate; }
    /// The roof planes in object coordinates (normals pointing up and outwards),
    /// one per sloped edge in edge order.
    std::vector<KvGePlane> facePlanes() const;
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<KvGePoint2d> mOutline;
    std::vector<QelRoofEdge> mEdges;
    double mPlate = 0.0;
};

#pragma once
/// \file Slabs and roof slabs from an outline profile and a thickness.
///
/// Geometry rule (register): the outline lies in the object's XY plane; the
/// body is its prism from z = 0 to z = thickness in object coordinates. A roof
/// slab is the same solid; its slope comes from its coordinate system. The
/// component and shrink-wrap queries (QelSlabParts) layer the components from
/// the top; the thickness set here is the base thickness.
#include <vector>

#include "kvge/KvGePlane.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelSlabParts.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"

/// The slab-base kind, common to slabs and roof slabs: an outline prism in the object's
/// XY plane. The outline's rings carry identifiers (0 the outer ring, then the holes in
/// the order given).
class KV_EXPORT QelDbSlabBase : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbSlabBase);
    ~QelDbSlabBase() override;
    virtual const QelGeProfile& outline() const = 0;
    virtual double thickness() const = 0;
    /// The plane of the outline (the body's base, z = 0 in object coordinates), in world
    /// coordinates: through the object's location with the normal of its Z axis.
    KvGePlane plane() const;
    /// The outline's elements: 0 the outer ring, then the holes in ring order.
    int numOutlineElements() const { return outline().numRings(); }
    /// The body of one element, object coordinates: the prism of its ring alone (made
    /// counter-clockwise) over the thickness. 8 for another index, else the status of the prism.
    [[nodiscard]] Korv::ErrorStatus outlineElementBody(int index, Volumod::Body& body) const;
};

class KV_EXPORT QelDbSlab : public QelDbSlabBase {
public:
    KV_DECLARE_MEMBERS(QelDbSlab);
    /// Layer key "SLAB".
    bool layerKey(std::wstring& key) const override;
    QelDbSlab();
    ~QelDbSlab() override;
    const QelGeProfile& outline() const override { return mOutline; }
    /// 3 for an empty or invalid profile.
    [[nodiscard]] Korv::ErrorStatus setOutline(const QelGeProfile& outline);
    double thickness() const override { return mThickness; }
    /// 3 for a thickness that is not positive.
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    QELARCH_SLAB_PARTS_MEMBERS(QelDbSlabStyle)
    /// A copy not added to any drawing (the caller deletes it; null when it cannot be
    /// made): it follows the rules of the original's drawing and answers the body queries.
    QelDbSlab* copyNotInDrawing() const;

private:
    QelGeProfile mOutline;
    double mThickness = 0.2;
    QelSlabParts mParts;
};

/// How one edge of a roof slab is cut: two cut switches the slab keeps for its users and the
/// angle its side face leans by (radians; 0 square to the slab, positive inwards: the top
/// edge lies thickness · tan(angle) inside the bottom edge, seen square to the slab).
struct KV_EXPORT QelRoofSlabEdgeCut {
    bool cutTop = false;
    bool cutBottom = false;
    double angle = 0.0;
};

/// One body of a roof slab's auxiliary body lists (slab coordinates) with the name of its
/// material (empty: none).
struct KV_EXPORT QelRoofSlabAuxiliaryBody {
    Volumod::Body body;
    std::wstring material;
};

class KV_EXPORT QelDbRoofSlab : public QelDbSlabBase {
public:
    KV_DECLARE_MEMBERS(QelDbRoofSlab);
    /// Layer key "ROOFSLAB".
    bool layerKey(std::wstring& key) const override;
    QelDbRoofSlab();
    ~QelDbRoofSlab() override;
    const QelGeProfile& outline() const override { return mOutline; }
    [[nodiscard]] Korv::ErrorStatus setOutline(const QelGeProfile& outline);
    double thickness() const override { return mThickness; }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    /// The slab's solid: bodyOfOutline less the openings the objects standing on it cut
    /// (dormers, roof windows: see qelarch::setRoofOpeningCutter).
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    /// The slab's solid whole over those openings: its outline's body with its holes and parts.
    [[nodiscard]] Korv::ErrorStatus bodyOfOutline(Volumod::Body& body) const;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    QELARCH_SLAB_PARTS_MEMBERS(QelDbRoofSlabStyle)
    /// As QelDbSlab::copyNotInDrawing.
    QelDbRoofSlab* copyNotInDrawing() const;
    /// The slope: the angle between the slab's normal and world Z, radians.
    double slope() const;
    /// The point the slab's elevation is read at: its location (world).
    KvGePoint3d elevationPoint() const { return location(); }

    // ---- edge lists and rotation (QelRoofSlabEdges.cpp) -------------------------------------
    /// The slab's two edge lists: 1 the edges of the outline's outer ring, 2 the
    /// same ring moved out by the edges' overhangs (the eaves; list 1 again when
    /// the ring cannot be moved out). 0 edges for another list.
    int numEdges(int list) const;
    /// Edge `index` of a list in slab coordinates, its points at the underside
    /// (selector 1, z = 0) or at the top (selector 2, z = the overall thickness of
    /// the base thickness). 3 for another list or selector, 8 for another index.
    [[nodiscard]] Korv::ErrorStatus getEdgePoints(int list, int index, int selector, KvGePoint3d& start,
                                                  KvGePoint3d& end) const;
    /// The slab's rotation: the angle of its x axis about the world z axis from
    /// the world x axis (radians, −pi to pi; 0 for an x axis along the world z axis).
    double rotation() const;

    // ---- outline from points, edge cuts, holes (QelRoofSlabEdges.cpp) -----------------------
    /// The outline from a planar ring of world points (the last point need not repeat the
    /// first). The slab's normal sides with `direction` (the points' own normal when that
    /// is zero); with `toPlane` the slab's coordinate system moves into the points' plane
    /// (origin its location projected onto it, x axis horizontal), otherwise the points are
    /// projected onto the slab's plane. The edge cuts start anew, one square edge per
    /// segment. 3 for fewer than three points, points without area or an outline that
    /// crosses itself; 150 (refused) when one segment runs twice, either way round (a
    /// keyhole's bridge). Nothing changes on a refusal.
    [[nodiscard]] Korv::ErrorStatus setOutline(const KvArray<KvGePoint3d>& points, const KvGeVector3d& direction,
                                               bool toPlane);
    /// The edge cuts, one per segment of the outline's outer ring, in ring order.
    int numEdgeCuts() const {
        assertReadEnabled();
        return static_cast<int>(mEdgeCuts.size());
    }
    /// 8 for another index.
    [[nodiscard]] Korv::ErrorStatus getEdgeCut(int index, QelRoofSlabEdgeCut& cut) const;
    /// The two cut switches of an edge; 8 for another index.
    [[nodiscard]] Korv::ErrorStatus setEdgeCutSettings(int index, bool cutTop, bool cutBottom);
    /// The angle an edge's side face leans by; 8 for another index, 3 for an angle that is
    /// not finite or not within (−89°, 89°).
    [[nodiscard]] Korv::ErrorStatus setEdgeAngle(int index, double angle);
    /// Brings the edge cuts to the outer ring: kept by index, new edges square, surplus
    /// ones dropped.
    void updateEdges();
    /// Updates the edges and builds the body again: 0, or the status of the body.
    [[nodiscard]] Korv::ErrorStatus recompute();
    /// Adds a hole from a ring of world points whose normal (either way round) is `normal`
    /// within `tol`; the points are projected onto the slab's plane. False for fewer than
    /// three points, another normal, a ring without area or one not inside the outline.
    bool addHole(const KvArray<KvGePoint3d>& points, const KvGeVector3d& normal, const KvGeTol& tol);

    // ---- auxiliary body lists ---------------------------------------------------------------
    /// The slab's two auxiliary body lists (0 the first, 1 the second): bodies it shows beside
    /// its components, each with a material. Filed with the slab.
    int numAuxiliaryBodies(int list) const;
    /// Appends a body to a list; 3 (nothing added) for another list or an empty body.
    [[nodiscard]] Korv::ErrorStatus addAuxiliaryBody(int list, const Volumod::Body& body,
                                                     const std::wstring& material = std::wstring());
    /// Empties a list; 3 for another list.
    [[nodiscard]] Korv::ErrorStatus clearAuxiliaryBodies(int list);
    /// New copies of a list's bodies (slab coordinates; the caller deletes them), the list
    /// emptied first (what it held is not freed). 3 for another list.
    [[nodiscard]] Korv::ErrorStatus getAuxiliaryBodies(int list, KvArray<Volumod::Body*>& bodies) const;
    /// The material names of a list's bodies, in order (empty for another list).
    std::vector<std::wstring> auxiliaryBodyMaterials(int list) const;

    // ---- roof queries (QelRoofSlabEdges.cpp) ------------------------------------------------
    /// The slab's body as a roof (slab coordinates): the outline's prism over the base
    /// thickness, its side faces leaning by the edges' angles. `interference` cuts it by the
    /// kind-1 interference items, `applyModifiers` applies every body modifier, `cutHoles`
    /// cuts the outline's holes (off: the body of the outer ring alone). 153 when the modeler
    /// fails; an empty body for a slab without outline.
    [[nodiscard]] Korv::ErrorStatus getRoofBody(Volumod::Body& body, bool interference, bool applyModifiers,
                                                bool cutHoles) const;
    /// The outline as a polyline of closed rings (slab coordinates): 0 the outline, then the
    /// holes in ring order, each as stored (holes clockwise). Empty without outline.
    void getOutlinePolylineRings(std::vector<QelGePolyline2d>& rings) const;

private:
    QelGeProfile mOutline;
    double mThickness = 0.2;
    QelSlabParts mParts;
    std::vector<QelRoofSlabEdgeCut> mEdgeCuts;
    std::vector<QelRoofSlabAuxiliaryBody> mAuxiliary[2];
};

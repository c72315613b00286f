#pragma once
/// \file Simple roofs: an outline of edges at a plate height, each edge with a
/// slope or a gable.
///
/// Geometry rule (register): the outline is a counter-clockwise polygon
/// in the object's XY plane at z = plate height. Each sloped edge carries the
/// roof plane through the edge at plate height that rises inwards at its slope;
/// each face is the part of the outline (moved out by the overhangs) where its plane is
/// the lowest of all (the lower envelope of the planes). A concave outline whose
/// edges all slope alike (an L house) is roofed by its straight skeleton instead,
/// with hips and valleys. A gable edge carries no plane. Slopes are angles in
/// radians in (0, 89 degrees]. The body is the faces with their thickness, eaves
/// and verges included.
#include <vector>

#include "kvbase/KvArray.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint2d.h"
#include "qelarch/QelRoofFaces.h"
#include "qelbase/QelDbGeo.h"

class QelDbDispRep;

struct KV_EXPORT QelRoofEdge {
    double slope = 0.0;
    bool gable = false;
    /// How the edge's roof plane breaks above it (register): 0 one slope, 1 a
    /// second, steeper or flatter slope above (a mansard edge), 2 a third one.
    int kind = 0;
    /// How far the roof reaches out beyond the edge, in plan.
    double overhang = 0.0;
    /// A gable edge carries no roof plane; a slope within `tol` of a right
    /// angle counts as one too.
    bool isGable(double tol) const;
};

/// One edge of a roof face, with the slope of the face along it (radians).
struct QelRoofFaceEdge {
    double slopeAngle = 0.0;
};

/// One plane of a roof with the edges that bound it, in order.
struct QelRoofFace {
    std::vector<QelRoofFaceEdge> edges;
};

class QelDbRoof;

/// What cuts the openings of the objects standing on a roof or a roof slab out of its body (in
/// its own coordinates; `thickness` the depth the openings reach through): the plug-in whose
/// objects they are hands the host one cutter while it is loaded.
using QelRoofOpeningCutter = void (*)(const QelDbGeo& roof, double thickness, Volumod::Body& body);

namespace qelarch {
/// Sets the cutter (null: roofs and roof slabs are their bodies alone). A body asked for while
/// the cutter works (the cutter measuring the roof) is the body alone.
KV_EXPORT void setRoofOpeningCutter(QelRoofOpeningCutter cutter);
/// A roof's or roof slab's body less what the objects standing on it open (bodyWithoutOpenings
/// cut by the cutter); without a cutter, while it works or when it fails the body is whole.
/// The cut body of a roof in a drawing is kept, keyed on the modification stamps of the roof and
/// of every object the body and the cut read (kvdbModificationStamp), and handed out again
/// while none of them has changed; nothing is kept while an object of the drawing is open for
/// write (a change half made), nor across a change of the cutter.
KV_EXPORT Korv::ErrorStatus bodyLessStandingOpenings(const QelDbGeo& roof, double thickness, Volumod::Body& body);
/// The object's own body (bodyLocal, or with `world` bodyWorld) asked for with every roof and
/// roof slab whole over the openings cut into it (QelDbRoof::bodyOfFaces,
/// QelDbRoofSlab::bodyOfOutline): what an object placed on a roof measures it by.
KV_EXPORT Korv::ErrorStatus bodyWithoutOpenings(const QelDbGeo& object, Volumod::Body& body, bool world = false);
} // namespace qelarch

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
    /// Grips: the outline's corners at plate height in the world, one per corner in order.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(KvArray<KvGePoint3d>& gripPoints, KvArray<int>& osnapModes,
                                                  KvArray<int>& geomIds) const override;
    /// Moves the listed corners by the offset's plan part (in the roof's plane); the outline is
    /// not checked (see isValidRoof). 8 for an index outside the corners.
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(const KvArray<int>& indices, const KvGeVector3d& offset);
    /// The outline has at least three corners, runs counter-clockwise with an area and does not
    /// cross itself.
    bool isValidRoof() const;
    /// The host's update after an edit: the faces are worked out anew; 3 (faces left as they
    /// were worked out) when the roof is not valid.
    [[nodiscard]] Korv::ErrorStatus updateRoof();
    /// The outline's curves: one line per outline edge at plate height, world coordinates
    /// (edge i from corner i to corner i + 1). 8 for another index.
    int numOutlineCurves() const {
        assertReadEnabled();
        return static_cast<int>(mOutline.size());
    }
    [[nodiscard]] Korv::ErrorStatus getOutlineCurve(int index, KvGeLineSeg3d& curve) const;
    const std::vector<QelRoofEdge>& edges() const { return mEdges; }
    double plateHeight() const { return mPlate; }
    /// The world elevation of edge `index` (its start point at plate height through the
    /// coordinate system); 0 outside the edges.
    double edgeElevation(int index) const;
    /// The faces: the explicitly set ones, else one per sloped edge whose edges
    /// are the outline's edges starting at that edge, each with the face's slope.
    int numFaces() const;
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus getFace(int index, QelRoofFace& face) const;
    /// Gives the roof its faces explicitly (roofs the edge rule cannot describe:
    /// flat roofs, faces of several slopes); an empty list returns to the rule.
    [[nodiscard]] Korv::ErrorStatus setFaces(const std::vector<QelRoofFace>& faces);
    /// The outline edges (the framework's roof-edge query): 2 for a roof without outline.
    [[nodiscard]] Korv::ErrorStatus getRoofEdges(std::vector<QelRoofEdge>& edges) const;
    /// Sets one edge's kind (0, 1 or 2); 8 for another index, 3 for another kind.
    [[nodiscard]] Korv::ErrorStatus setEdgeKind(int index, int kind);
    /// Scales the outline, the plate height and the coordinate-system origin.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

    // ---- face model (register "roof faces") ------------------------------------------------
    /// Thickness of every face, measured square to the face (0.2 by default).
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    /// 3 for a thickness that is not positive and finite.
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    /// 8 for another index, 3 for a value that is not finite.
    [[nodiscard]] Korv::ErrorStatus setEdgeOverhang(int index, double overhang);
    /// The roof's material: a material definition (`QelDbMaterialDef`) of the drawing, null when
    /// none is set (and for roofs filed before roofs had one). Filed and copied with the roof;
    /// not the entity's render material.
    KvDbObjectId roofMaterialId() const {
        assertReadEnabled();
        return mMaterial;
    }
    /// A null id clears it; 3 for an id that does not open as a material definition (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setRoofMaterialId(KvDbObjectId material);
    /// How the thickness is measured (filed): 0 square to the face (the default), 1 vertically.
    int thicknessMode() const {
        assertReadEnabled();
        return mThicknessMode;
    }
    /// 3 for a mode other than 0 and 1.
    [[nodiscard]] Korv::ErrorStatus setThicknessMode(int mode);
    /// The roof face over outline edge `edgeIndex` (the face whose edge it is); false, the face
    /// untouched, for a gable edge, an edge whose plane is nowhere the lowest or another index.
    /// The flag (callers set it in thickness mode 1) is accepted; the face is the same.
    bool getRoofFaceOverEdge(int edgeIndex, bool thicknessFlag, QelRoofFaceGeometry& face) const;
    /// The plan outline with the overhangs; 2 for a roof without outline.
    [[nodiscard]] Korv::ErrorStatus getOutline(QelRoofOutline& outline) const;
    /// The faces, one per sloped edge whose plane is the lowest somewhere, in edge order.
    std::vector<QelRoofFaceGeometry> roofFaces() const;
    int numRoofFaces() const;
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus getRoofFace(int index, QelRoofFaceGeometry& face) const;
    /// -1 no face, 4 one face (shed), 2 with a gable edge, 3 with an edge of kind 1, 0 otherwise (hip).
    Korv::Int16 shapeCode() const;
    /// World to roof coordinates.
    KvGeMatrix3d worldToOwn() const { return getEcs().inverse(); }
    /// The roof's Z axis in the world.
    KvGeVector3d normal() const;

    /// The roof planes in object coordinates (normals pointing up and outwards),
    /// one per sloped edge in edge order.
    std::vector<KvGePlane> facePlanes() const;

    // ---- mode, pieces, display points, refresh (QelRoofQueries.cpp) -------------------------
    /// The roof's "mode" property: a whole number the roof keeps and files for
    /// the objects that depend on it (0 for a new roof).
    int mode() const {
        assertReadEnabled();
        return mMode;
    }
    void setMode(int mode) {
        assertWriteEnabled();
        mMode = mode;
    }
    /// The roof's pieces as bodies: one solid per face in roofFaces order, in
    /// world coordinates, each with its piece index (the face's outline edge).
    /// 2 for a roof without faces (both lists empty).
    [[nodiscard]] Korv::ErrorStatus getPieceBodies(std::vector<Volumod::Body>& bodies,
                                                   KvArray<int>& pieceIndices) const;
    /// The piece of one outline edge in the roof's own coordinates: a sloped edge's face solid;
    /// a gable edge (or a sloped edge whose plane is nowhere the lowest) an empty body. False
    /// (body empty) for an index outside the edges.
    bool getEdgePieceBody(int edgeIndex, Volumod::Body& body) const;
    /// The direction the roof rises in, in the world: the plan direction square to its first
    /// sloped edge, into the roof; zero for a roof without sloped edge. A shed roof (shape code 4)
    /// rises along it.
    KvGeVector3d direction() const;
    /// The display name of the representation that draws the roof now:
    /// selector 1 in the top view's display set, 2 in the set of the current
    /// view direction. 3 for another selector, 124 outside a drawing, 137 when
    /// the set has no representation of the roof's class.
    [[nodiscard]] Korv::ErrorStatus currentDispRepName(int selector, std::wstring& name) const;
    /// The roof's points as a representation of the roof class draws them: the
    /// corners of every face's underside, in roof coordinates, each once, face by
    /// face. 3 for a null representation, 46 for one of another class.
    [[nodiscard]] Korv::ErrorStatus getDispRepPoints(const QelDbDispRep* rep, std::vector<KvGePoint3d>& points) const;
    /// Its faces are worked out anew (open for read or write; see QelDbGeo::refresh).
    void refresh() const override;

    /// The roof's solid: its faces' solids (bodyOfFaces) less the openings the objects standing
    /// on it cut (dormers, roof windows: see qelarch::setRoofOpeningCutter); 2 for a roof
    /// without faces.
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    /// The union of the faces' solids (roofFaces), each its thickness across its slope, out over
    /// the eaves and verges, with no opening cut: the roof's material wherever it is whole.
    [[nodiscard]] Korv::ErrorStatus bodyOfFaces(Volumod::Body& body) const;
    /// The space the roof covers: the prism over the plate's outline from the plate height up
    /// to the faces' undersides (no overhang); 2 for a roof without sloped edge.
    [[nodiscard]] Korv::ErrorStatus bodyUnderFaces(Volumod::Body& body) const;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<KvGePoint2d> mOutline;
    std::vector<QelRoofEdge> mEdges;
    double mPlate = 0.0;
    double mThickness = 0.2;
    int mMode = 0;
    int mThicknessMode = 0;
    KvDbObjectId mMaterial;
    std::vector<QelRoofFace> mFaces;
    // The faces last computed and what they were computed from (measures ask
    // for faces one by one; the envelope is worked out once per change).
    struct FaceCache {
        std::vector<KvGePoint2d> outline;
        std::vector<QelRoofEdge> edges;
        double plate = 0.0, thickness = 0.0;
        std::vector<QelRoofFaceGeometry> faces;
        bool valid = false;
    };
    mutable FaceCache mFaceCache;
    std::vector<QelRoofFaceGeometry> computeRoofFaces() const;
    // The cache brought up to date, read in place (a count or one face copies no list).
    const std::vector<QelRoofFaceGeometry>& currentRoofFaces() const;
};

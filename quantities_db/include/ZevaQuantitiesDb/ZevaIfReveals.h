#pragma once
/// \file The reveal adapter: the reveals of openings, the wall surfaces that line the hole a
/// window, door or plain opening cuts into its wall. This is the adapter object with its
/// owner wall and the state its reveal-body operations keep, and the 2D work behind the
/// reveal bodies: the sweep path along an opening's outline and the cut and add
/// cross-sections made from an end-cap profile (x across the jamb, y across the wall).
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelOpenShape.h"
#include "qelprofile/QelGeProfile.h"

class KvDbObject;
class KvRxObject;
class QelDbOpeningBase;
class QelDbWindow;
class QelGeRing;
class KvGeVector2d;
class KvGeVector3d;
namespace Volumod {
class Body;
class Face;
class Plane;
class PolygonVertexData;
} // namespace Volumod

class ZEVA_QNTDB_API ZevaIfReveals {
public:
    virtual ~ZevaIfReveals();

    // ---- reveal bodies: the opening's solid with its jambs shaped by end caps ----
    /// Takes the opening's shape code and profile definition (through the filling adapter)
    /// and its anchor's offset across the wall (negated for reference kind 2, direction 1);
    /// must run before getRevealBodies. Nothing for null.
    virtual void getFillingData(const QelDbOpeningBase* opening);
    /// The opening's solid (drawing coordinates) when its end caps carry reveal data: its
    /// outline extruded ten wall widths deep and centred on the wall, the swept cut
    /// cross-sections taken away, the add cross-sections united; the adding pieces also come
    /// back one by one in `bodies` (new, owned by the caller) with the end-cap ring each
    /// comes from. With `position` a window or door sits where its frame sits in the wall.
    /// False (body empty) for another object, no reveal data, no shape or outline, and when
    /// the window or door style does not open for positioning (body as far as it got).
    virtual bool getRevealBodies(const KvRxObject* object, const double& w, const KvArray<double>& thicknesses,
                                 const KvArray<double>& offsets, Volumod::Body& body, KvArray<void*>& bodies,
                                 KvArray<int>& ringIndexes, bool position);
    /// Clears the anchor's opening end-cap style (an anchor that does not open is skipped).
    virtual void resetRevealEndcaps(const QelDbOpeningBase* opening);
    /// The anchor's opening end-cap style (null first): 0 for a null anchor id, else the
    /// anchor's open status.
    [[nodiscard]] virtual Korv::ErrorStatus getEndcapStyleId(const KvDbObjectId& anchorId, KvDbObjectId& id);
    /// Sets the anchor's opening end-cap style (null clears it), writing only a change: 0 for
    /// a null anchor id, else the anchor's open status.
    [[nodiscard]] virtual Korv::ErrorStatus setEndcapStyleId(const KvDbObjectId& anchorId, const KvDbObjectId& id);
    // ---- reveal quantities ----------------------------------------------------------------
    /// The reveal areas of the opening in its wall, one entry per component with a body (in
    /// component order) on the wall's inner half and on its outer half (the outer half lies
    /// towards the wall's outer direction). Both lists are emptied first and stay empty for
    /// a null opening, no filling adapter, a shape that cannot be had or the custom shape
    /// 13, no wall or wall bodies, no opening end-cap style, or a style whose first two end
    /// caps differ. The drawing is left as it was.
    virtual void getReveals(const QelDbOpeningBase* opening, QzArray<double>& innerReveals,
                            QzArray<double>& outerReveals);
    /// The reveals of a corner window in the wall set as owner (its anchored wall or the
    /// wall it turns into), as getReveals gives them: one entry per component of that wall.
    /// Empty lists for a null window, no filling adapter, the custom shape, or when the wall
    /// bodies cannot be had.
    virtual void getRevealsCorner(const QelDbWindow* window, QzArray<double>& innerReveals,
                                  QzArray<double>& outerReveals);
    /// The owner wall's component bodies in drawing coordinates (owned by the caller) with
    /// the window's leg in that wall cut, cut at the corner, and without any opening: 2 for a
    /// window that is no corner window or an owner that is neither of its walls, else the
    /// open status of the owner wall or its body status.
    [[nodiscard]] Korv::ErrorStatus getWallBodiesCorner(const QelDbWindow* window, KvArray<void*>& withHole,
                                                        KvArray<void*>& withoutOpenings);
    /// The number of reveal sides of an opening end-cap style: 4 all sides alike, 3 the
    /// jambs and head alike, 2 the jambs alike; 335 otherwise, else the style's open status.
    [[nodiscard]] Korv::ErrorStatus getRevealSides(unsigned& sides, const KvDbObjectId& endcapStyleId);
    /// The opening's shape through twice its wall's width, in drawing coordinates: without
    /// position the clear opening (a window's or door's nominal size less its frame: two
    /// frame widths across and, for a window or a door with the frame flag, two up, for a
    /// door without it one), with position the frame's outside outline (the nominal size
    /// with the frame flag, else grown by the frame) centred where the clear shape stands,
    /// each face tagged with the code of the outline side it comes from (setFacePosition;
    /// freeResbufAttrib takes the tags off). An oval's outline of 1000 or more segments is
    /// thinned to every tenth point when its size stays within 0.1 %.
    /// The open statuses of the opening and the wall, else the shape factory's.
    [[nodiscard]] Korv::ErrorStatus getShapeBody(const KvDbObjectId& opening, Volumod::Body& body,
                                                 const KvDbObjectId& wall, bool withPosition);
    /// The frame solid of a window or door in drawing coordinates, which is no reveal: a
    /// window's frame part; a door's frame ring of its shape (frame width wide, frame depth
    /// deep, centred across the wall) without the bar at its foot, as a door's frame stands
    /// on the floor. 46 for another object, else the open status.
    [[nodiscard]] Korv::ErrorStatus getFrameBody(const KvDbObjectId& opening, Volumod::Body& body);
    /// Tags the faces of a body extruded from the ring along +z: a face whose edge in the
    /// plane z = 0 runs along a segment of the ring gets an attribute of one 16-bit integer
    /// (result type 5003), the segment's code; every other face none. eOk.
    [[nodiscard]] Korv::ErrorStatus setFacePosition(const QelGeRing* ring, Volumod::Body& body);
    /// The side code a face carries (setFacePosition), -1 for none.
    static int facePosition(const Volumod::Face* face);
    /// Takes every face's tag off.
    static void freeResbufAttrib(Volumod::Body& body);
    /// Oval outlines come with a thousand or more segments: a body of 1000 or more faces
    /// whose largest face (the cap) has 1000 or more edges is rebuilt as the extrusion of
    /// every tenth point of the cap, and a ring of 1000 or more segments as the ring
    /// through every tenth vertex, each only when the volume (area) stays within 0.1 %.
    static void simplifyOvalBody(Volumod::Body& body);
    static void simplifyOvalProfile(QelGeProfile& profile);
    /// The area the body shares with the wall body's faces (faces of either orientation,
    /// overlapping outlines), without the body's faces in the cut plane (when given).
    double area(Volumod::Body* wallBody, Volumod::Body* body, const Volumod::Plane* cutPlane);
    /// The area the body shares with the wall body's faces, every overlap counted.
    double angleArea(Volumod::Body* wallBody, Volumod::Body* body);
    /// The reveals of a plain opening per wall body (in order), from the hole `openingBody`
    /// and the straight prism of its shape `shapeBody` (changed): a hole that is the prism
    /// is split at the plane through `midPoint` across `outer`. A hole that widens beyond
    /// the prism (a splay) gives the splayed zone's area on its side and the straight rest
    /// on the other; wall material inside the prism (a rebate, the quoin) gives the rebate's
    /// surfaces on the side they stand on (without those in the planes of the sides the
    /// tagged `shapeBodyWithPosition` marks as having no reveal, see quoinArea), and with
    /// fewer than 4 reveal `sides` also the straight part in front of the rebate. eOk;
    /// modeler exceptions leave it.
    [[nodiscard]] Korv::ErrorStatus getOpeningReveal(const std::vector<Volumod::Body*>& wallBodies,
                                                     const Volumod::Body& openingBody,
                                                     const Volumod::Body& shapeBodyWithPosition,
                                                     Volumod::Body& shapeBody, unsigned sides,
                                                     const KvGeVector2d& outer, const KvGePoint3d& midPoint,
                                                     QzArray<double>& innerReveals, QzArray<double>& outerReveals);
    /// The quoin's area on the wall body: the hole's faces that stand against the quoin,
    /// without those in the planes of the head (3 sides) or of the head and sill (2 sides)
    /// of the tagged `shapeBodyWithPosition`, and with fewer than 4 sides the straight part
    /// of the hole in front of the rebate (`quoinHull`), which is also handed back as
    /// `parallelPart`.
    void quoinArea(Volumod::Body* wallBody, Volumod::Body* openingBody, const Volumod::Body& quoinBody,
                   const Volumod::Body& quoinHull, const Volumod::Body& shapeBodyWithPosition, unsigned sides,
                   double& quoin, double& parallelPart);

    /// The adapter singleton, created on first use.
    static ZevaIfReveals* instance();
    void setObject(KvRxObject* object) { mObject = object; }
    /// The wall that owns the opening being measured; callers reset it to null after use.
    void setOwnerId(const KvDbObjectId& id) { mOwnerId = id; }

    KvRxObject* object() const { return mObject; }
    KvDbObjectId ownerId() const { return mOwnerId; }
    const QelGeProfile* endcapProfile1() const { return mEndcapProfile1.get(); }
    const QelGeProfile* endcapProfile2() const { return mEndcapProfile2.get(); }
    const QelOpenShape* shapeObject() const { return mShapeObject.get(); }
    bool anchorFlipped() const { return mAnchorFlipped; }
    int shape() const { return mShape; }
    KvDbObjectId profileId() const { return mProfileId; }
    double offset() const { return mOffset; }
    double endcapOffset() const { return mEndcapOffset; }
    int endcapMode() const { return mEndcapMode; }

protected:
    ZevaIfReveals();
    void setShape(int shape) { mShape = shape; }
    void setEndcapOffset(double offset) { mEndcapOffset = offset; }
    void setEndcapMode(int mode) { mEndcapMode = mode; }
    /// The sweep path of the outline's first ring (z 0) by the end-cap mode: 1 an open path
    /// over every side but the first (from the first side's end round to its start), 2 a
    /// closed path starting in the middle of the first side; arcs keep their vertex data
    /// (owned by the caller). False (all empty) for another mode, no ring or a path of
    /// fewer than two points.
    bool getSweepPath(const QelGeProfile& outline, KvArray<KvGePoint3d>& verts,
                      QzArray<Volumod::PolygonVertexData*>& vertData, int& numVerts) const;
    /// A copy of the rings moved to the origin: all together by their lower-left corner for
    /// the shape codes 14, 1, 4, 11 and 12, else each ring by its own start point.
    void moveRingsToOrigin(const QelGeProfile& source, QelGeProfile& result) const;
    /// The cut and add cross-sections of an end-cap profile for a wall of width w (the
    /// profile is moved and its rings shifted by their component offsets): cut, with an
    /// end-cap offset below -1e-5, the part between x = 0 and the profile's right edge; add
    /// the strip left of x = 0 the profile does not fill; both mirrored about the Y axis.
    /// False for an empty profile, one of no width, or neither a cut nor an add.
    /// The end-cap profiles of the opening's jambs: per component i (of `thicknesses`) that
    /// the anchor's starting wall end-cap style caps, its chain closed into a ring and moved
    /// up by offsets[i], into `first`; the same from the ending style into `second` (a copy
    /// of `first` when both styles are one). Takes the anchor's second flip and the style's
    /// offset (its first capped component's). False without an opening-to-wall anchor,
    /// without any end-cap style, or when a style does not open; the mode becomes 1.
    bool getEndcapProfiles(const KvDbObject* opening, const double& w, const KvArray<double>& thicknesses,
                           const KvArray<double>& offsets, QelGeProfile& first, QelGeProfile& second);
    /// The cross-sections of an end-cap profile P along the sweep path of the opening's
    /// outline (the shape object's, else the profile definition's fitted to the opening):
    /// new single-face bodies to cut away, to add, and to add and hand back (with their ring
    /// indexes), placed at the start of the path perpendicular to it; `verts`/`vertData`
    /// the path (vertex data owned by the caller). False, nothing added, for an empty P, no
    /// outline, a mode other than 1 and 2 or a path of fewer than two points.
    bool getExtrusionData(const QelDbOpeningBase* opening, const QelGeProfile* P, const double& w,
                          const KvArray<double>& thicknesses, const KvArray<double>& offsets,
                          KvArray<void*>& cutBodyCut, KvArray<void*>& cutBodyAdd, KvArray<void*>& revealBodyAdd,
                          KvArray<int>& ringIndexes, KvArray<KvGePoint3d>& verts,
                          QzArray<Volumod::PolygonVertexData*>& vertData, int& numVerts);
    /// The adding pieces: per ring (component), the parts of the ring (closed by its chord)
    /// outside the band between the heights of its first and last point, after the same
    /// move as the cut profiles; mirrored about the Y axis, counter-clockwise. Empty for a
    /// source of no width or height. The height ratios are computed and not used further.
    void getAddingBodyProfile(const QelGeProfile& source, QelGeProfile& result, KvArray<int>& ringIndexes,
                              KvArray<double>& heightRatios, bool close) const;
    /// One cross-section ring as a planar face at `start`, perpendicular to `direction`: the
    /// ring's x across the jamb (against the path's perpendicular), its point (0, w/2) on
    /// the path. False (body empty) for a zero direction, a ring of no width, not a polygon
    /// ring or of area below 1e-5, or a face the modeler refuses.
    bool getExtrusionRing(const QelGeRing& ring, const double& w, const double& ignored, const KvGePoint3d& start,
                          const KvGeVector3d& direction, Volumod::Body& out) const;
    bool getCutBodyModelingProfiles(QelGeProfile& profile, const double& w, const KvArray<double>& thicknesses,
                                    const KvArray<double>& offsets, std::unique_ptr<QelGeProfile>& cut,
                                    std::unique_ptr<QelGeProfile>& add) const;
    /// Replaces the state the reveal-body operations leave behind (owned from then on).
    void keepBodyState(std::unique_ptr<QelGeProfile> profile1, std::unique_ptr<QelGeProfile> profile2,
                       std::unique_ptr<QelOpenShape> shape) {
        mEndcapProfile1 = std::move(profile1);
        mEndcapProfile2 = std::move(profile2);
        mShapeObject = std::move(shape);
    }

private:
    /// Whether the opening's end caps carry reveal data: its anchor's opening end-cap style
    /// names a wall end-cap style (through the left jamb) with the record "REVEALS_DATA".
    bool hasReveals(KvDbObject* object) const;
    /// The outline the body and the path are built from (the shape object's first, else
    /// the profile definition's); false without either.
    bool outline(const QelDbOpeningBase* opening, QelGeProfile& profile) const;

    std::unique_ptr<QelGeProfile> mEndcapProfile1, mEndcapProfile2;
    std::unique_ptr<QelOpenShape> mShapeObject;
    bool mAnchorFlipped = false;
    int mShape = QelOpenShape::kRectangular;
    KvDbObjectId mProfileId;
    double mOffset = 0.0;
    double mEndcapOffset = 0.0;
    KvRxObject* mObject = nullptr;
    int mEndcapMode = 2;
    KvDbObjectId mOwnerId;
    static QzAutoPtr<ZevaIfReveals> mInstance;
};

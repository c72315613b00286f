#pragma once
/// \file The filling adapter: doors, windows and openings (the host's opening-base objects)
/// in their walls. Pointed at one object with setObject, it answers sizes, types, hand,
/// style texts, outline and wall depth, measures the filling against its wall (face areas
/// per wall component, the volume it removes) and fills the quantity records. Without an
/// owner wall id every query works on the wall the object is anchored to.
#include <memory>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class KvDbObject;
class KvRxObject;
class QelDbOpeningBase;
class QelDbWall;
class QelDbWindow;
struct QelWallComponent;
class QelGeProfile;
class QzQuantitiesData;
class QzQntFilingData;
namespace Volumod {
class Body;
class Face;
} // namespace Volumod
namespace qzadapters {
class AdapterObjectWatch;
}

class ZEVA_QNTDB_API ZevaIfFilling {
public:
    virtual ~ZevaIfFilling();
    /// The adapter singleton, created on first use.
    static ZevaIfFilling* instance();

    /// The object the measuring operations work on (null: none). A drawing object is
    /// forgotten when it is deleted (with its drawing or on its own), so that the adapter
    /// never works on an object that is gone.
    void setObject(KvRxObject* object);
    /// The wall a corner window is measured for (null: the anchored wall) and its corner point.
    void setOwnerId(const KvDbObjectId& id) { mOwnerId = id; }
    void setOwnerLocation(const KvGePoint3d& point) { mOwnerLocation = point; }
    KvDbObjectId ownerId() const { return mOwnerId; }
    KvGePoint3d ownerLocation() const { return mOwnerLocation; }
    KvRxObject* object() const { return mObject; }
    /// A corner window's body (drawing coordinates) in its owner wall: turned round the
    /// corner for the connected wall, and cut at the plane halving the corner; nothing for
    /// other objects or without an owner wall. False where the cut was refused (the body
    /// is then kept whole) or nothing was cut.
    bool cutAtCorner(const QelDbOpeningBase* opening, Volumod::Body& body) const;
    /// The first half of that: a corner window's body turned round the corner into the
    /// connected wall when that is the owner wall, not cut; nothing otherwise.
    void turnAtCorner(const QelDbOpeningBase* opening, Volumod::Body& body) const;
    /// A corner window measured in its connected wall: a copy of the window outside any
    /// drawing, as wide as its leg in that wall and moved along the current wall so that the
    /// leg ends at the joint; what is built from the copy is turned round the corner like the
    /// window's own bodies. Null for other objects, without an owner wall, for the current
    /// wall as owner, or when a wall of the corner does not open.
    std::unique_ptr<QelDbWindow> connectedLeg(const QelDbOpeningBase* opening) const;
    /// Whether the opening is a corner window measured in its connected wall (owner set,
    /// both walls open).
    bool inConnectedWall(const QelDbOpeningBase* opening) const;
    /// Where a corner window's leg measured in its owner wall (a straight one) is cut on the face
    /// at `faceY` across that wall (wall coordinates): the plane halving the corner crosses the
    /// face on a vertical line at `x` along the measured leg's own x (the window's, or the
    /// connected leg's copy's turned round the corner), and the leg keeps the side of it below
    /// x (`keepBelow`) or above. False for other objects, without an owner wall, or when a wall
    /// of the corner does not open.
    bool legCutOnFace(const QelDbOpeningBase* opening, const QelDbWall* wall, double faceY, double& x,
                      bool& keepBelow) const;
    /// The depths across one component of `wall` (its two faces, then each depth where the
    /// mitre's cut passes one of the outline's `corners`, along the leg's x) at which a leg's
    /// section bends; false where the cut cannot be found on a face.
    bool legCutsAcross(const QelDbOpeningBase* opening, const QelDbWall* wall, const QelWallComponent& component,
                       const std::vector<double>& corners, std::vector<double>& cuts) const;
    /// Whether the second face (+y) of `wall`, one of the corner window's two walls, lies on the
    /// corner's inner side (towards the other leg); false where there is no such corner.
    bool secondFaceInsideCorner(const QelDbOpeningBase* opening, const QelDbWall* wall, bool& inside) const;
    /// Per component of the owner wall (straight, `wall` open): the lining of a corner window's
    /// leg on its true outline, its sill, head and free jamb (none on the mitre or across the
    /// joint, where the glass turns), below the wall's middle (`inner`) and above it, the frame's
    /// band `bandLo` .. `bandHi` across the wall left out. A splayed or rebated leg is lined with
    /// its splay or rebate at the free jamb (and a rebate's step), as a straight window's hole
    /// parts at the wall's middle. False where that does not measure it: a splayed or rebated
    /// leg that is no rectangle, a splay the mitre reaches, a wall with body modifiers.
    bool legReveals(QelDbOpeningBase* o, const QelDbWall* wall, double bandLo, double bandHi, QzArray<double>& inner,
                    QzArray<double>& outer);
    bool calcFromOwner() const { return mCalcFromOwner; }

    /// The largest signed ring area of the outline (0 first): 46 not an opening, the
    /// outline's status, 2 for an outline the host does not accept.
    [[nodiscard]] virtual Korv::ErrorStatus getArea(KvDbObject* object, double& area);
    /// The same with the ring lengths; 335 for an outline the host does not accept.
    [[nodiscard]] virtual Korv::ErrorStatus getPerimeter(KvDbObject* object, double& perimeter);
    /// The material text of a window's or door's style (text emptied first): 3 null object
    /// or style not available, 46 for openings and other classes.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents);
    /// The name of a window's or door's style: 46 for openings, 3 style not available.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(KvDbObject* object, QelRmCString& text);
    /// The description of a window's or door's style, as getStyleName.
    [[nodiscard]] virtual Korv::ErrorStatus getDescription(KvDbObject* object, QelRmCString& text);
    /// The host's notes of the object.
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    /// The shape code (0 first): the window's or door's style's, an opening's own; 46 otherwise.
    [[nodiscard]] virtual Korv::ErrorStatus getShape(KvDbObject* object, QelOpenShape::ShapeType& type);
    /// The outline name: the profile definition's name; 3 without one.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(KvDbObject* object, QelRmCString& name);
    [[nodiscard]] virtual Korv::ErrorStatus getWindowType(KvDbObject* object, QelArch::WindowType& type);
    [[nodiscard]] virtual Korv::ErrorStatus getDoorType(KvDbObject* object, QelArch::DoorType& type);
    [[nodiscard]] virtual Korv::ErrorStatus getHeight(KvDbObject* object, double& height);
    [[nodiscard]] virtual Korv::ErrorStatus getWidth(KvDbObject* object, double& width);
    [[nodiscard]] virtual Korv::ErrorStatus getRise(KvDbObject* object, double& rise);
    /// "Left" or "Right": "Right" when the plan turn from the door's X axis to its Y axis is
    /// counter-clockwise by more than the tolerance; 46 for anything but a door.
    [[nodiscard]] virtual Korv::ErrorStatus getDinLeftOrDinRight(KvDbObject* object, QelRmCString& text);
    /// The quantity record of the adapter's object under the first flag word (the second is
    /// not read): 335 no object, 46 not an opening, 6 another exact class; else 0 with the record.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const unsigned long long& flags1,
                                                          const unsigned long long& flags2, QzQuantitiesData*& record,
                                                          const KvDbObjectId& referenceId);
    /// The volume the object removes from its wall, in total and per wall component: the
    /// wall's bodies without the openings minus its bodies with them, measured with the
    /// wall's other fillings erased for the time of the query (restored on every path).
    /// 3 null object, 46 not an opening; 0 with total 0 and no list without a wall.
    [[nodiscard]] virtual Korv::ErrorStatus getVMRVolume(KvDbObject* object, double& total, QzArray<double>& volumes);
    /// The frame depth of a window's or door's style (output untouched otherwise): 46 for
    /// other objects, the style's open status.
    [[nodiscard]] virtual Korv::ErrorStatus getDepth(KvDbObject* object, double& depth);
    virtual void setBCalcFromOwner(bool calc) { mCalcFromOwner = calc; }

    /// The outline of the object in its own plane (register "opening shapes"): 3 null object,
    /// 335 no shape, 2 a profile definition that cannot be fitted.
    [[nodiscard]] Korv::ErrorStatus getProfile(KvDbObject* object, QelGeProfile& profile);
    /// The profile definition the object uses (null: none); 46 for other objects.
    [[nodiscard]] Korv::ErrorStatus getProfileId(KvDbObject* object, KvDbObjectId& id);
    /// A new shape of the object (owned by the caller); null for other objects.
    QelOpenShape* getShape(KvDbObject* object);
    /// The thickness of the wall the opening sits in (0 first): 3 no opening, 335 no anchor
    /// or no wall; a wall with shape modifiers gives the larger |Y| bound of its shrink-wrap body.
    [[nodiscard]] Korv::ErrorStatus getWallDepth(const QelDbOpeningBase* opening, double& depth);
    /// The solid the adapter's object occupies in its wall, in wall coordinates: the reveal
    /// adapter's body when it gives one, else its outline extruded to four times the wall
    /// thickness and centred on the wall (empty for a wall of no thickness or an anchor of
    /// another kind); a corner window's leg in the owner wall, cut at the corner (in the
    /// connected wall the outline as long as the leg there, turned round the corner). 46 not
    /// an opening, 335 no anchor or wall, 2 no outline.
    [[nodiscard]] Korv::ErrorStatus getBody(Volumod::Body& body, QelDbWall** wallOut = nullptr);
    /// Per wall component, the area the object takes on the wall's left and right face.
    /// Without a wall both lists get the plain area once. With `volumes`, per component the
    /// volume of the object's solid within it (straight walls only; else left empty).
    [[nodiscard]] Korv::ErrorStatus getArea(QzArray<double>& left, QzArray<double>& right,
                                            QzArray<double>* volumes = nullptr);
    /// The display properties of the door Plan 50 representation that govern the object
    /// (a door or a door style: its override; null: the representation's defaults); false
    /// when there is none.
    bool getPlan50DispProps(const KvDbObject* object, KvDbDatabase* db, KvDbObjectId& props);
    /// Twice the signed plan area of the triangle (Z ignored).
    static double area(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c);

    /// Per component of a wall that is not straight, the area the body (wall coordinates; an
    /// opening's or an assembly's) takes on the component's two sides, sorted by the wall adapter
    /// from the faces the body shares with the component; with `radii`, per component the radii
    /// of the two sides' circles about the wall's centre (0 where the body takes nothing of a side).
    [[nodiscard]] Korv::ErrorStatus sideAreasByFaces(QelDbWall* wall, const Volumod::Body& body, QzArray<double>& left,
                                                     QzArray<double>& right,
                                                     std::vector<std::pair<double, double>>* radii = nullptr);

protected:
    ZevaIfFilling();
    [[nodiscard]] Korv::ErrorStatus getDoorQuantities(QzQntFilingData* record, QelDbOpeningBase* door,
                                                      unsigned long long flags1);
    [[nodiscard]] Korv::ErrorStatus getWindowQuantities(QzQntFilingData* record, QelDbOpeningBase* window,
                                                        unsigned long long flags1, const KvDbObjectId& referenceId);
    [[nodiscard]] Korv::ErrorStatus getOpeningQuantities(QzQntFilingData* record, QelDbOpeningBase* opening,
                                                         unsigned long long flags1);
    /// The wall to measure: the owner id when set, else the anchored wall (null: none).
    KvDbObjectId wallIdOf(const QelDbOpeningBase* opening) const;
    /// The rise a record takes: the host's rise for the shapes with one (the arches 5, 6, 7, the peak 10), else 0.
    double recordRise(KvDbObject* object);
    /// The outline of a corner window's leg in the owner wall, in the plane of that wall's
    /// face through the owner location (register "corner windows"): false when the object
    /// is no corner window, no owner wall is set or a wall of the corner does not open.
    bool cornerProfile(const KvDbObject* object, QelGeProfile& profile) const;
    /// The outline of the whole object by its shape or profile definition (corner windows
    /// too): 46 not an opening, 335 no shape, 2 a profile definition that cannot be fitted.
    [[nodiscard]] Korv::ErrorStatus plainProfile(KvDbObject* object, QelGeProfile& profile);
    /// True for an oval of no profile definition: its figures are the ellipse's, and
    /// `onArcs` (when given) receives the ellipse on arcs that its areas and deductions are
    /// measured on; the shape's own outline is a polygon of chords.
    bool trueOval(KvDbObject* object, QelGeProfile* onArcs = nullptr);
    /// A corner window measured as a whole (no owner wall set): the area or the perimeter of
    /// both legs unfolded, each leg its own outline at its own length; false when the object is
    /// no such window or has no second leg, and then its own outline measures it.
    bool wholeCornerMeasure(KvDbObject* object, bool perimeter, double& value);
    /// The coplanar, overlapping vertical face pairs of two bodies: for each vertical face
    /// of `first` (in order) the first face of `second` on its plane (either orientation)
    /// whose outline overlaps it, and the outline of the overlap in the first face's plane
    /// (owned by the caller). The three lists are emptied first; 3 for a null body.
    [[nodiscard]] Korv::ErrorStatus getIntersectionFaces(Volumod::Body* first, Volumod::Body* second,
                                                         QzArray<Volumod::Face*>& firstFaces,
                                                         QzArray<Volumod::Face*>& secondFaces,
                                                         QzArray<QelGeProfile*>& overlaps);
    /// Per component side of a straight wall: a side that shows an oval's whole hole (its
    /// polygon of chords) takes the ellipse's area, and a ply both of whose sides do its volume
    /// through the ply on the ellipse.
    void takeEllipseOfAnOval(QelDbOpeningBase* o, QzArray<double>& left, QzArray<double>& right,
                             QzArray<double>* volumes);
    /// Per component side of a straight wall: a side that shows an arch's, an outline's with arcs
    /// or a splayed oval's whole outline (the prism `body`, its curve as chords) takes the
    /// outline's true area.
    void takeTrueCurve(QelDbOpeningBase* o, const Volumod::Body& body, QzArray<double>& left, QzArray<double>& right);
    /// Per component side of a straight wall: a corner window's leg of an outline with arcs takes on
    /// each side its outline's true area on the leg's side of the plane halving the corner (the
    /// hole's faces have the arcs as chords, and the side a mitre cuts is no whole outline).
    void takeTrueCurveAtCorner(QelDbOpeningBase* o, const QelDbWall* wall, QzArray<double>& left,
                               QzArray<double>& right);
    /// Per component side of a straight wall: where the plane halving the corner crosses a side past
    /// the joint, a corner window's leg that shows its whole outline there also loses the wall up to
    /// the mitre (no post stands in the corner): the outline's edge at the joint, swept that far.
    void takeOpenCornerOnFaces(QelDbOpeningBase* o, const QelDbWall* wall, QzArray<double>& left,
                               QzArray<double>& right);
    /// The open corner past a corner window's joint in the owner wall (a straight one, `wall` open),
    /// in wall coordinates: the leg's outline edge on the joint's line swept away from the leg, cut
    /// at the plane halving the corner, so that what it shares with the wall is the part of the
    /// wall's mitred end the host's body loses past the joint. False for other objects, an outline
    /// with no edge at the joint or a refused cut.
    bool openCornerBody(QelDbOpeningBase* o, const QelDbWall* wall, Volumod::Body& box);
    /// True where a corner window's leg is measured by the modeler's body (`getBody`) rather than
    /// on its outline alone: a wall with body modifiers, or a leg the wall does not hold whole
    /// between its base and its top or that does not stand upright.
    bool legOnBodyAlone(QelDbOpeningBase* o, const QelDbWall* wall);
    /// What a corner window's leg takes of each component of the owner wall (a straight one): the
    /// leg's outline through the wall, cut at the plane halving the corner. Without an owner wall,
    /// the sum over both walls of the corner.
    Korv::ErrorStatus cornerLegVolumes(QelDbOpeningBase* o, double& total, QzArray<double>& volumes);
    /// Per component of the owner wall (straight, `wall` open): the leg's true outline (arcs kept)
    /// integrated across the component, clipped at each depth where the plane halving the corner
    /// crosses it, a splay or a rebate (of a convex outline) taken at the leg's free jamb only.
    /// False where that does not measure the leg: one the wall does not hold whole between its
    /// base and its top, a wall with body modifiers, or a splay the mitre reaches.
    bool legVolumesOnOutline(QelDbOpeningBase* o, const QelDbWall* wall, QzArray<double>& volumes);
    /// Where a corner window's splay and rebate stand across the owner wall (wall coordinates): the
    /// splay from its face to where it starts, the rebate from its face to its step, each on the
    /// owner wall's face on the same side of the corner as the window's face. A rebate the splay
    /// meets or shares a face with is none, as the host cuts it; a leg whose outline is not
    /// `convex` has neither. False where a face cannot be mapped into the owner wall.
    struct LegSteps {
        bool splayed = false, rebated = false;
        double splayFace = 0.0, splayStart = 0.0, rebateFace = 0.0, rebateEnd = 0.0;
    };
    bool legSteps(const QelDbOpeningBase* o, const QelDbWall* wall, bool convex, LegSteps& steps) const;
    /// The true area of an arch's, an outline's with arcs or a splayed oval's outline (its hole has
    /// the curve as chords), 0 for any other opening: one rebated, a plain oval (taken as its
    /// ellipse elsewhere), or of straight edges only.
    double curveArea(QelDbOpeningBase* o);
    /// Per component side of a curved wall (`radii` as `sideAreasByFaces` gives them): a side
    /// that shows the opening's whole hole takes its outline with the outline's own arcs,
    /// unrolled on the side's circle, where the modeler's hole has them as chords.
    void takeOutlineOnItsArcs(QelDbOpeningBase* o, const QelDbWall* wall, const Volumod::Body& body,
                              QzArray<double>& left, QzArray<double>& right,
                              const std::vector<std::pair<double, double>>& radii);

private:
    KvRxObject* mObject = nullptr;
    std::unique_ptr<qzadapters::AdapterObjectWatch> mWatch;
    bool mCalcFromOwner = true;
    KvDbObjectId mOwnerId;
    KvGePoint3d mOwnerLocation;
    static QzAutoPtr<ZevaIfFilling> mInstance;
};

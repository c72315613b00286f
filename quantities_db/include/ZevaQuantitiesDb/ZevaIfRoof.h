#pragma once
/// \file The roof and roof-slab adapter: pointed at one host roof or roof slab with setObject, it measures it for the
/// quantity take-off. It never opens, closes or owns the object; the caller keeps it open
/// for read while it asks. Bodies are cached per object and operation while the cache is on.
///
/// A roof is measured face by face (each roof face is a solid of its own with two sections,
/// 0 the underside and 1 the top); a roof slab through its style's components. Every measure
/// resets its outputs first and returns a status (0 success, 3 no object, 15 no roof slab or
/// profile, 46 another kind of object, 153 the modeler threw, 335 no current object or a
/// host part that cannot be had).
#include <cstdint>

#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint2d.h"

class CString;
class KvDbObject;
class KvDbObjectId;
class KvRxObject;
class QelDbRoof;
class QelDbRoofSlab;
class QelGeProfile;
class QelRmCString;
class QzQntRoofSlabPlyData;
class QzQuantitiesData;
class ZevaIfDormex;
namespace Volumod {
class Body;
class Face;
class Plane;
} // namespace Volumod

class ZEVA_QNTDB_API ZevaIfRoof {
public:
    /// Subtracts every tool body that overlaps the target from it at the modeler epsilon `eps`;
    /// a throwing boolean leaves the target as it was. The modeler epsilon is back at its old
    /// value afterwards.
    static void subtractInterferingBodies(Volumod::Body& target, const KvArray<Volumod::Body*>& tools,
                                          double eps = 1e-10);
    /// Entries of the per-component working tables of a roof slab's plies.
    static constexpr int kPlyTableSize = 20;

    virtual ~ZevaIfRoof();
    /// The adapter singleton, created on first use.
    static ZevaIfRoof* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

    // ---- bodies -------------------------------------------------------------------------
    /// The roof face bodies of the current roof in world coordinates, numbered by face
    /// (appended to the lists, which the caller owns). False without a current roof.
    /// `updateDisplay` lets the display priorities cut them; `s` only selects a cache entry.
    virtual bool components(QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool updateDisplay, bool s);
    /// The roof slab's own component bodies (its coordinates, one per component, null for
    /// a component without body), cached and retried once at a finer modeler epsilon: 15
    /// without slab, 153 when the host threw, else the host's status.
    [[nodiscard]] virtual Korv::ErrorStatus getIfComponentBodies(QelDbRoofSlab* slab, bool i, bool fs, bool bm, bool h,
                                                                 KvArray<Volumod::Body*>& bodies);
    /// The roof slab's shrink-wrap body in its coordinates, cached and retried the same way.
    [[nodiscard]] virtual Korv::ErrorStatus getIfShrinkWrapBody(QelDbRoofSlab* slab, bool i, bool fs, bool sf, bool bm,
                                                                bool h, Volumod::Body& body);
    /// The roof face bodies of `roof` (own coordinates unless `toWorld`), appended with
    /// their face numbers; a face that builds no body is left out. Nothing for null.
    void getComponentsModel(const QelDbRoof* roof, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers,
                            bool updateDisplay, bool toWorld);
    /// The component bodies of the current roof slab in world coordinates, numbered by
    /// position (an absent body stays in the list). `r` asks without the outline holes,
    /// `s` without the displayed-geometry cut. False without a current roof slab.
    bool componentsWithoutHoles(QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool r, bool s);

    // ---- single measures ------------------------------------------------------------------
    /// Roof: underside (interior) and top (exterior) areas of the face bodies, dormer and
    /// roof-window openings cut by the roof service; `side` 0, `middle` untouched.
    /// Roof slab: faces against, along and across the slab normal, the side less what
    /// touches other roof slabs of its block, and the mid-thickness section added to
    /// `middle`; `gross` leaves the openings and holes in. 3 null, 46 another kind.
    [[nodiscard]] virtual Korv::ErrorStatus getArea(KvDbObject* object, double& interior, double& exterior,
                                                    double& middle, double& side, bool noRefurbishFilter,
                                                    QzArray<unsigned short> refurbishStates, bool gross);
    /// The total volume of a roof slab's components: 3 null, 46 not a roof slab.
    [[nodiscard]] virtual Korv::ErrorStatus getVolume(KvDbObject* object, double& volume);
    /// One volume per roof face body (dormer and roof-window cuts taken off) into
    /// `perFace[k]` for body position k below `capacity`; the caller zeroes the table.
    /// 3 null object or no face bodies, 46 not a roof.
    [[nodiscard]] virtual Korv::ErrorStatus getVolume(KvDbObject* object, double* const perFace, int capacity,
                                                      bool noRefurbishFilter, QzArray<unsigned short> refurbishStates);
    /// Roof slab: its style's material text; roof: the first component's material (with
    /// `detailed` "component: material"). 3 null, 46 another kind.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* object, QelRmCString& text, bool detailed);
    /// The host's notes of any object, with the host's status.
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    /// The roof shape (-1 undetermined, 0 hipped, 1 flat, 2 with gables, 3 with kind-1
    /// edges, 4 one sloped face). 3 null, 46 not a roof, 335 a missing face, section or outline.
    [[nodiscard]] virtual Korv::ErrorStatus getShape(KvDbObject* object, short& shape);
    /// Whether a roof is hipped at an end: one of its faces, between two sloped edges, rises to
    /// a point. With gables beside (`getShape` 2, which its gables' measures go by) that is a
    /// roof hipped at one end and gabled at another, which is no gable roof.
    static bool hasHippedEnd(const QelDbRoof& roof);
    /// The roof slab's style name: 3 null, 46 not a roof slab, 335 no dictionary entry.
    [[nodiscard]] virtual Korv::ErrorStatus getStyle(KvDbObject* object, CString& name);
    /// The roof slab's style description: 15 not a roof slab or no style.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(KvDbObject* object, CString& text);
    /// Roof: lowest base height of the faces' undersides; roof slab: its elevation point's z.
    [[nodiscard]] virtual Korv::ErrorStatus getElevation(KvDbObject* object, double& elevation);
    /// Slope in degrees: a roof's first distinct slope, a roof slab's slope (45 within 1e-5).
    [[nodiscard]] virtual Korv::ErrorStatus getAngle(KvDbObject* object, double& angle);
    /// The common overhang of a roof's non-gable edges (2 when they differ), or a roof
    /// slab's first-edge overhang.
    [[nodiscard]] virtual Korv::ErrorStatus getExtension(KvDbObject* object, double& extension);
    /// The highest point of a roof slab's component bodies (world).
    [[nodiscard]] virtual Korv::ErrorStatus getRidgeHeight(KvDbObject* object, double& height);
    /// The roof slab's overall thickness: 3 null, 46 not a roof slab.
    [[nodiscard]] virtual Korv::ErrorStatus getThickness(KvDbObject* object, double& thickness);
    /// The common overhang of a roof's gable edges (0 without any, 2 when they differ).
    [[nodiscard]] virtual Korv::ErrorStatus getGableExtension(KvDbObject* object, double& extension);
    /// Copies the roof's plan outline (repeated segments removed, cleaned, in the world)
    /// into the caller's profile: 15 null profile, 46 not a roof.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(const KvDbObject* object, QelGeProfile*& profile, bool flag);
    /// The roof's highest point (world z) of its united face bodies: 3 null, 44 not open.
    [[nodiscard]] virtual Korv::ErrorStatus getRidge(const QelDbRoof* roof, double& height);
    /// A new roof or roof-slab record of the current object (owned by the caller, also
    /// on failure) with the values whose bits are set in `word1`: 335 no current object,
    /// 46 another kind, 6 no record.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const uint64_t& word1, const uint64_t& word2,
                                                          QzQuantitiesData*& record, bool noRefurbishFilter,
                                                          QzArray<unsigned short> refurbishStates);
    // ---- roofs against rooms and mass elements ----------------------------------------------
    /// The underside area of the roof (current object) inside the first ring of the room
    /// outline and above `height` along the roof's normal, dormer and roof-window openings
    /// taken off; with `cutAtPlane` only the part behind `plane`. `toRoom` carries the roof
    /// into the room's space. 15 null outline or not a roof, 3 null object.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomArea(const KvDbObject* roof, const Volumod::Plane& plane,
                                                        const QelGeProfile* roomOutline, double height, double& area,
                                                        bool cutAtPlane, const KvGeMatrix3d& toRoom);
    /// The area of the roof's underside (or top) inside the mass element: 3 null object, a
    /// mass element that does not open or a face body that is not valid; 15 not a roof.
    [[nodiscard]] virtual Korv::ErrorStatus getMassArea(const KvDbObject* roof, const KvDbObjectId& massElement,
                                                        bool underside, double& area);
    /// Underside area, top area and volume of the roof inside the mass element: 15 not a
    /// roof, 3 a mass element that does not open.
    [[nodiscard]] virtual Korv::ErrorStatus getMassQnt(const KvDbObject* roof, const QzDbObjectId& roofId,
                                                       const QzDbObjectId& massElementId, double& undersideArea,
                                                       double& topArea, double& volume);

    // ---- mass elements that belong to roofs ----------------------------------------------------
    /// For each roof or roof slab of the list, the mass elements of lower display priority
    /// that overlap it (interference 2) and, for a roof slab, the mass elements its
    /// interference items of kind 1 name; openings, volume rooms and dormer roofs never
    /// count. An entry already in `result` stays. Always 0; without the priorities service
    /// every priority is 0 and nothing is listed.
    [[nodiscard]] virtual Korv::ErrorStatus getMassElemFor(const QzArray<QzDbObjectId>& roofs,
                                                           std::map<QzDbObjectId, QzArray<QzDbObjectId>>& result);
    /// The mass elements that touch or overlap one roof (the current object) or, in slab
    /// mode, roof slab, its body moved by `transformation`; for a roof slab only its own
    /// modifiers and mass elements of lower priority. 15 null object, another kind, or a
    /// roof slab outside slab mode; 153 when its body throws; 335 without the mass-element
    /// adapter. `massElements` is cleared once the body is built.
    [[nodiscard]] virtual Korv::ErrorStatus
    getMassElemFor(const KvDbObject* object, QzArray<QzDbObjectId>& massElements, KvGeMatrix3d transformation,
                   bool slabMode, bool noRefurbishFilter, QzArray<unsigned short> refurbishStates);

    // ---- roof-slab holes -----------------------------------------------------------------------
    /// One roof-slab record per hole ring of the current roof slab (in ring order; null
    /// for a missing ring), then one per object of `ids` that cuts it (mass elements,
    /// dormers, roof windows); `ids` comes back as exactly the objects that got a record,
    /// in record order. `ownerId` is the roof slab's own id. 335 no current roof slab;
    /// 153 when the copy that keeps one hole ring gave no bodies (that hole's record holds
    /// zeros); else the status of the slab's component-body query, or 153 when the modeler
    /// could not intersect an object with a component (that ply of its record stays 0).
    [[nodiscard]] virtual Korv::ErrorStatus getHoleQuantities(QzArray<QzQuantitiesData*>& records,
                                                              QzArray<QzDbObjectId>& ids, const QzDbObjectId& ownerId);

    /// Switches the body cache; `clear` deletes what it holds.
    virtual void setBodyCacheActive(bool active, bool clear) { mBodyCache.setActive(active, clear); }
    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }

    // ---- plies and touching slabs ---------------------------------------------------------
    /// One ply record per style component of the current roof slab (those the
    /// refurbishment filter keeps): 335 no current object, 46 not a roof slab, the open
    /// status of a style that cannot be opened.
    [[nodiscard]] Korv::ErrorStatus getPlyQuantities(const uint64_t& word1, QzArray<QzQntRoofSlabPlyData>& plies,
                                                     bool noRefurbishFilter, QzArray<unsigned short> refurbishStates);
    /// Per-component tables of `tableSize` entries, indexed by component number (numbers
    /// outside the table are not measured): perimeter and volume set, the areas added to.
    /// 3 null slab, 46 not a roof slab.
    [[nodiscard]] Korv::ErrorStatus getPerimeterAreaVolumePerPly(KvDbObject* slab, const uint64_t& word1,
                                                                 double* perimeter, double* interior, double* exterior,
                                                                 double* middle, double* side, double* volume,
                                                                 int tableSize);
    /// The area in which the side faces of `slab` lie against faces of other roof slabs
    /// of its block; 0 when none.
    double getSideAreaOfTouchingRoofSlabs(KvDbObject* slab, const QzArray<Volumod::Face*>& sideFaces);
    /// The highest vertex z of a body (0 for an empty body).
    static double computeMaxRidge(const Volumod::Body& body);

protected:
    ZevaIfRoof();

    // ---- roof lines -------------------------------------------------------------------------
    /// The distinct slope angles of a roof in degrees, in face order.
    [[nodiscard]] Korv::ErrorStatus getAngles(KvDbObject* object, QzArray<double>& angles);
    [[nodiscard]] Korv::ErrorStatus getEaveLength(double& length);
    [[nodiscard]] Korv::ErrorStatus getGableLength(double& length);
    /// Adds the valley, first-ridge and hip lengths of the current roof to the outputs.
    [[nodiscard]] Korv::ErrorStatus getRidgesLength(double& valleys, double& firstRidges, double& hips);
    [[nodiscard]] Korv::ErrorStatus getEaves(const QelDbRoof* roof, short shape, const double& extension,
                                             QzArray<KvGeLineSeg3d>& segments);
    [[nodiscard]] Korv::ErrorStatus getGableSegments(const QelDbRoof* roof, const double& extension,
                                                     QzArray<KvGeLineSeg3d>& segments);
    [[nodiscard]] Korv::ErrorStatus getGablePlanes(const QelDbRoof* roof, QzArray<KvGePlane>& planes);
    [[nodiscard]] Korv::ErrorStatus getRidges(const QelDbRoof* roof, QzArray<KvGeLineSeg3d>& ridges);
    [[nodiscard]] Korv::ErrorStatus getFirstRidges(const bool& filter, QzArray<KvGeLineSeg3d>& ridges,
                                                   QzArray<KvGeLineSeg3d>& firstRidges);
    [[nodiscard]] Korv::ErrorStatus getValleyRidges(const QelDbRoof* roof, const bool& filter,
                                                    QzArray<KvGeLineSeg3d>& ridges, QzArray<KvGeLineSeg3d>& valleys);
    [[nodiscard]] Korv::ErrorStatus getValleyRidgesFromPnts(const KvArray<KvGePoint2d>& points,
                                                            QzArray<KvGeLineSeg3d>& ridges,
                                                            QzArray<KvGeLineSeg3d>& valleys, bool keep);
    [[nodiscard]] Korv::ErrorStatus getNonConvexPnts(const QelDbRoof* roof, KvArray<KvGePoint2d>& points);

    /// The dormer and roof-window cut bodies of the object (appended; the caller frees them).
    void collectCutBodies(const KvDbObject* object, bool a, bool b, bool c, QzArray<unsigned short> refurbishStates,
                          bool d, double thickness, KvArray<Volumod::Body*>& cutBodies);

    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;

private:
    Korv::ErrorStatus roofQuantities(const QelDbRoof* roof, const uint64_t& word1, QzQuantitiesData* record,
                                     bool noRefurbishFilter, const QzArray<unsigned short>& refurbishStates);
    Korv::ErrorStatus roofSlabQuantities(QelDbRoofSlab* slab, const uint64_t& word1, QzQuantitiesData* record,
                                         bool noRefurbishFilter, const QzArray<unsigned short>& refurbishStates);
    Korv::ErrorStatus roofArea(const QelDbRoof* roof, double& interior, double& exterior, bool noRefurbishFilter,
                               const QzArray<unsigned short>& refurbishStates);
    Korv::ErrorStatus roofSlabArea(QelDbRoofSlab* slab, double& interior, double& exterior, double& middle,
                                   double& side, bool noRefurbishFilter, const QzArray<unsigned short>& refurbishStates,
                                   bool gross);
    static QzAutoPtr<ZevaIfRoof> mInstance;
};

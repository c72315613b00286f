#pragma once
/// \file The slab adapter: pointed at one host slab with setObject, it measures it for the
/// quantity take-off. It never opens, closes or owns the object; the caller keeps it open
/// for read while it asks. Bodies are cached per object and operation while the cache is on.
#include <cstdint>
#include <map>

#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;
class KvGeMatrix3d;
class KvGePoint3d;
class KvRxObject;
class QelDbWall;
class QzDbObjectId;
class QzQntWallPlyData;
class QelDbGeo;
class QelDbSlab;
class QelGeProfile;
class QelRmCString;
class QzQntSlabPlyData;
class QzQuantitiesData;
namespace Volumod {
class Body;
class Face;
class Plane;
} // namespace Volumod

class ZEVA_QNTDB_API ZevaIfSlab {
public:
    virtual ~ZevaIfSlab();
    /// The adapter singleton, created on first use.
    static ZevaIfSlab* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

    /// The host's component bodies of the slab in its own coordinates (position =
    /// component, null for a component without body), cached per slab and switch set while
    /// the cache is on and retried once at a finer modeler epsilon: 15 without slab, 153 when
    /// the host threw, else the host's status. The caller owns the bodies.
    [[nodiscard]] virtual Korv::ErrorStatus getIfComponentBodies(QelDbSlab* slab, bool i, bool fs, bool bm, bool h,
                                                                 KvArray<Volumod::Body*>& bodies);
    /// The host's shrink-wrap body of the slab, cached and retried like the component bodies.
    [[nodiscard]] virtual Korv::ErrorStatus getIfShrinkWrapBody(QelDbSlab* slab, bool i, bool fs, bool sf, bool bm,
                                                                bool h, Volumod::Body& body);
    /// The name of the slab's style (empty without one): 3 null id, the open status, 124 no
    /// drawing, 335 no style dictionary.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(QelRmCString& text, KvDbObjectId id);
    /// The materials of slab and style as one text (with component labels on request):
    /// 3 null id, the open statuses, else the material manager's status.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(QelRmCString& text, const KvDbObjectId& id,
                                                        bool withComponentLabels);
    /// The overall thickness for the slab's base thickness, the slab opened for the call.
    [[nodiscard]] virtual Korv::ErrorStatus getThickness(double& thickness, KvDbObjectId id);
    /// As above for a slab held open: 3 null, 46 not a slab, 44 not open for read.
    [[nodiscard]] virtual Korv::ErrorStatus getThickness(double& thickness, QelDbGeo* object);
    /// The plan outline of the given slab (world), into a profile the caller passes: 3 null
    /// object, else as the current-object form. The adapter is pointed back afterwards.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(KvDbObject* object, QelGeProfile*& profile);
    /// The current slab's plan outline in world coordinates: 335 no current object, 15 not a
    /// slab or no profile given.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(QelGeProfile*& profile) const;
    /// The style's description: 3 null id, the open statuses.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(QelRmCString& text, KvDbObjectId id);
    /// The current slab style's description: 335 no current object, 15 not a slab or no style.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(QelRmCString& text);
    /// The slab's notes: 3 null id, the open status.
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(QelRmCString& text, KvDbObjectId id);
    /// Sum of the component volumes without column holes: 3 null, 46 not a slab, 335 no bodies.
    [[nodiscard]] virtual Korv::ErrorStatus getVolume(KvDbObject* object, double& volume);
    /// Length of the outline's longest ring: 3 null, 46 not a slab, else as getProfile.
    [[nodiscard]] virtual Korv::ErrorStatus getPerimeter(KvDbObject* object, double& perimeter);
    /// Area of the current slab's edge faces: 335 no current object, 2 not a slab.
    [[nodiscard]] virtual Korv::ErrorStatus getFrontFaces(double& area);
    /// The slab quantity record with one ply per kept component; only word 1 is read. On
    /// success (0) `record` is a new QzQntSlabData the caller owns; 335 no slab, 6 no memory.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const uint64_t& word1, const uint64_t& word2,
                                                          QzQuantitiesData*& record, bool noRefurbishFilter,
                                                          QzArray<unsigned short> refurbishStates);
    /// Total of the faces looking against the slab's normal.
    [[nodiscard]] virtual Korv::ErrorStatus getAreaLower(KvDbObject* object, double& area);
    /// Total of the faces looking along the slab's normal.
    [[nodiscard]] virtual Korv::ErrorStatus getAreaUpper(KvDbObject* object, double& area);
    /// The larger of upper and lower totals (the lower when equal) and the edge-face total:
    /// 3 null object or no body, 46 not a slab, 335 no bodies, 153 the union threw.
    [[nodiscard]] virtual Korv::ErrorStatus getArea(KvDbObject* object, double& area, double& sideArea);

    // ---- holes and columns ------------------------------------------------------------------
    /// Appends one slab record per hole ring of the current slab's outline (ring order; null
    /// for a ring the outline does not give or a record that cannot be made; all values 0
    /// when the hole cannot be measured), then one per column of `columns` that still opens
    /// as a structural member (the others are removed from the list), each with one ply per
    /// style component holding what the hole or column takes from it. Column records carry
    /// the column's style name and materials. 335 no current slab or no bodies, else the
    /// status of the slab's body query for the columns. The drawing is left as it was.
    [[nodiscard]] virtual Korv::ErrorStatus
    getHoleQuantities(QzArray<QzQuantitiesData*>& records, QzArray<QzDbObjectId>& columns, const QzDbObjectId& slabId);
    /// For each slab of the list through which columns of lower display priority pass, an
    /// entry (slab, columns) in the map (an entry already there stays): the intersecting
    /// columns, then the columns its kind-1 interference items name. Always 0.
    [[nodiscard]] virtual Korv::ErrorStatus getColumnsFor(const QzArray<QzDbObjectId>& slabs,
                                                          std::map<QzDbObjectId, QzArray<QzDbObjectId>>& columnMap);

    // ---- slabs against walls and rooms -------------------------------------------------------
    /// The current slab's record with, for the slab ply at position `slabPly` of its body
    /// list, one pair per wall ply: contact areas on both sides of the wall ply, the volume
    /// of the slab ply inside it and that volume's length and width along the wall. With an
    /// area bit the ply surfaces are added to the record's `area`, with 0x2000 the ply side
    /// areas to its `sideArea`. `record` keeps whatever was allocated, also on failure.
    /// 335 no current slab, no plies or no contact; 3 no wall, no wall plies or a slab ply
    /// beyond the body list; else the record query's status or that of the last length.
    [[nodiscard]] virtual Korv::ErrorStatus
    getSlabQuantities(QelDbWall* wall, const QzDbObjectId& wallId, const QzDbObjectId& slabId,
                      const QzArray<QzQntWallPlyData>& wallPlies, const uint64_t& word1, const uint64_t& word2,
                      QzQuantitiesData*& record, const QzArray<unsigned short>& refurbishStates, int slabPly,
                      bool diagnostics);
    /// The area of the current slab's upper (or lower) surface inside the room: the slab's
    /// body in the room's system, sectioned by the planes, with `clipToRoom` cut to the
    /// prism of the room's outer ring; step faces next to a surface count to it. 335 no
    /// current slab, 46 not a slab, 153 the modeler failed.
    [[nodiscard]] virtual Korv::ErrorStatus getAreaRoom(const KvDbObject* object, const QelGeProfile* roomProfile,
                                                        bool upper, QzArray<Volumod::Plane>& planes, double& area,
                                                        bool cutBody, bool unused, const KvGeMatrix3d& toRoom,
                                                        const bool& clipToRoom);
    /// Pairs the coplanar, overlapping faces of two bodies: faces of a, faces of b and their
    /// overlap outlines (the caller frees these). 3 for a missing body.
    [[nodiscard]] Korv::ErrorStatus getIntersectionFaces(Volumod::Body* a, Volumod::Body* b,
                                                         const bool& sameOrientation, QzArray<Volumod::Face*>& facesA,
                                                         QzArray<Volumod::Face*>& facesB,
                                                         QzArray<QelGeProfile*>& overlaps);

    /// Switches the body cache; `clear` deletes what it holds.
    virtual void setBodyCacheActive(bool active, bool clear) { mBodyCache.setActive(active, clear); }
    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }

    /// The current slab's component bodies in world coordinates with their component
    /// numbers, appended; `r` only keys a separate cache entry, `s` applies the displayed-
    /// geometry cut before (true) or after the first body is checked. False without a slab.
    bool components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool r, bool s);
    /// As components, without the cuts of the slab's column items: they are removed inside a
    /// transaction that is aborted, so the drawing is left as it was on every path.
    bool componentsWithoutHoles(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool r, bool s);

protected:
    ZevaIfSlab();
    /// Fills one ply record per component of the current slab's style (of the slab's own
    /// components when the style gives none): 335 no current object, 46 not a slab.
    [[nodiscard]] Korv::ErrorStatus getPlyQuantities(const uint64_t& word1, QzArray<QzQntSlabPlyData>& plies,
                                                     bool noRefurbishFilter, QzArray<unsigned short> refurbishStates);
    /// Per-component circumference, surface, side area and volume, indexed by component
    /// number in tables of `tableSize` entries (higher numbers are skipped): 3 null, 46 not a
    /// slab, 335 no bodies.
    [[nodiscard]] Korv::ErrorStatus getPerimeterAreaVolumePerPly(KvDbObject* object, const uint64_t& word1,
                                                                 int tableSize, double* circumference, double* area,
                                                                 double* sideArea, double* volume);
    /// The diagnostics hook of getSlabQuantities: draws nothing.
    void addPolyToModelSpace(KvArray<KvGePoint3d>& points, const QelRmCString& name, const unsigned short& number);
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;

private:
    // Face totals of the current slab's united bodies without column holes: upper faces look
    // along the slab's normal, lower faces against it, edge faces are all others.
    [[nodiscard]] Korv::ErrorStatus classifiedFaces(double& upper, double& lower, double& edges);
    // The upper and lower totals of the given slab.
    [[nodiscard]] Korv::ErrorStatus faceTotal(KvDbObject* object, double& upper, double& lower);
    bool componentBodies(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool r, bool s,
                         bool withoutHoles);
    static QzAutoPtr<ZevaIfSlab> mInstance;
};

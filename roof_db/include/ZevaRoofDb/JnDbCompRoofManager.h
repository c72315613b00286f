#pragma once
/// \file The composite-roof manager: composite roofs are free-form mass elements joining two roofs
/// (host roofs or earlier composite roofs) or swept along a curve. It reads roof bodies, outlines,
/// ridges and upper faces, joins and checks bodies, creates and marks the mass elements, moves the
/// dormers and roof windows of replaced roofs and converts a composite roof back into roof slabs.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaBaseDb/QzDbFreeformData.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

class KvDbEntity;
class QelDbMassElem;
class QelDbRoof;
class QelGeProfile;
struct resbuf;
namespace Volumod {
class Body;
class Face;
} // namespace Volumod

class ZEVA_ROOFDB_API JnDbCompRoofManager {
public:
    static JnDbCompRoofManager& instance();
    virtual ~JnDbCompRoofManager();
    JnDbCompRoofManager(const JnDbCompRoofManager&) = delete;
    JnDbCompRoofManager& operator=(const JnDbCompRoofManager&) = delete;

    // ---- roof bodies, outlines and faces ----------------------------------------------------
    /// The body of a host roof or of a mass element, in world coordinates; false (the body
    /// unchanged) for an id that does not open, another class or a mass element without body.
    bool getRoofBody(const KvDbObjectId& id, Volumod::Body& body);
    /// The union of the roof's piece bodies, in world coordinates; false with a null body when a
    /// piece cannot be had, false with the partial union when a union fails.
    bool getQelRoofBody(const QelDbRoof* roof, Volumod::Body& body);
    /// The outline of a host roof as a profile in world coordinates (a segment met twice the
    /// same way round only once); false (the profile unchanged) for anything else.
    bool getRoofProfile(const KvDbObjectId& id, QelGeProfile& profile);
    /// True with the roof's direction for a shed roof; false with the zero vector for another
    /// host roof, false with `dir` unchanged for anything else.
    bool getShedYDir(const KvDbObjectId& id, KvGeVector3d& dir);
    /// The elevation of the roof's highest point (its location's z without pieces); 3 for null.
    [[nodiscard]] Korv::ErrorStatus getRoofRidge(const QelDbRoof* roof, double& height);
    /// The element's bodies as they are shown, in world coordinates, appended to `bodies` (with
    /// 0 in `indices` for the element's own body); false for a null element or an empty body.
    /// The modeler works with an absolute epsilon of 1e-12 meanwhile. The caller frees the
    /// bodies (`QzDbBodyUtils::killBodyArray`).
    bool components(const QelDbMassElem* massElem, QzArray<Volumod::Body*>& bodies, KvArray<int>& indices);
    /// The upper faces of a roof body (`Volumod::Face` pointers into the body, in face order):
    /// the faces looking up that touch another one at a vertex (a lone one among three or
    /// more is left out), or, for a wedge of five faces with two such faces, the larger one.
    /// 3 for a body that is not valid (the list is empty then).
    [[nodiscard]] Korv::ErrorStatus getExteriorFaces(const Volumod::Body& body, KvArray<void*>& faces);
    /// The face's vertices against its loop's direction, starting at its lowest vertex (the
    /// first of equally low ones, or the last point when that closes the lowest edge).
    void getFaceVertices(Volumod::Face* face, KvArray<KvGePoint3d>& points);

    // ---- validation -------------------------------------------------------------------------
    /// 1 for a valid body; −1 volume below 1e-6, −2 a face not planar, −3 an edge shorter than
    /// 1e-6, −4 a face outline crossing itself, −5 an edge of the body through the inside of a
    /// face, −6 Escape pressed (polled once per face). With `full` false the edge-through-face
    /// test and the Escape poll are left out.
    int isValid(const Volumod::Body& body, bool full);
    /// 0 on the polygon's boundary, 1 inside, 2 outside (also off its plane).
    int pointPositionToDomain(const KvGePoint3d& point, const KvArray<KvGePoint3d>& polygon);
    /// Twice the vector area of the ring; zero for fewer than three points.
    KvGeVector3d area3d(const KvArray<KvGePoint3d>& points);

    // ---- geometry, creation and completion --------------------------------------------------
    /// The joined body of two roofs (world coordinates): each cut back where it runs under the
    /// other, then united; a shed roof as `first` also trims the second by its sweep. 1 when a
    /// body is missing, a Boolean step fails or the roofs' tops lie below −100 in the working
    /// frame (the construction needs a positive height).
    QzDbFreeformData::ErrorStatus computeGeometry(Volumod::Body& body, const KvDbObjectId& first,
                                                  const KvDbObjectId& second);
    /// A new free-form mass element with the working drawing's defaults, in no drawing; always
    /// 0, `massElem` unchanged without a working drawing.
    QzDbFreeformData::ErrorStatus createEntity(QelDbMassElem*& massElem);
    /// Writes the composite-roof mark "ZINTARELX2000_PROPS" [70 valid, 70 0, 70 kind, 290
    /// false, 40 0.0] on the element: kind 19 for composite and dormer roofs, 16 for free roofs.
    /// 3 for a null element.
    [[nodiscard]] Korv::ErrorStatus applyToEntity(short valid, int kind, QelDbMassElem* massElem);
    /// Fills the element (open for write) with the joined body of the two roofs, placed at the
    /// centre of the first roof's extents at its eave elevation, and marks it (kind 19). 5 when
    /// `first` does not open, 1 without a body, 8 when the element refuses the body (location
    /// and mark written all the same).
    QzDbFreeformData::ErrorStatus completeRoof(QelDbMassElem*& massElem, const KvDbObjectId& first,
                                               const KvDbObjectId& second);
    /// Fills the element (open for write) with a rectangle swept along the curve, placed at the
    /// centre of the curve's extents, and marks it (kind 16). 5 when the curve does not open,
    /// else the sweep's status, 8 when the element refuses the body.
    QzDbFreeformData::ErrorStatus completeFreeRoof(QelDbMassElem* massElem, const QzLineToSolidData& data);

    // ---- anchored objects and conversion ----------------------------------------------------
    /// Moves the dormers and roof windows of the old roofs onto the new composite roof (one new
    /// mass element) or onto the roof slab under each (one old roof, new roof slabs), erasing
    /// those that no longer fit a composite roof. 3 for an empty list or lists that do not fit,
    /// 15 without the roof service; else the first failure of the transfer (0 when none).
    [[nodiscard]] Korv::ErrorStatus transferAnchoredObjects(const KvArray<KvDbObjectId>& oldIds,
                                                            const KvArray<KvDbObjectId>& newIds);
    /// Converts the composite roof into roof slabs, one per pair of an upper face and the facing
    /// lower face nearest to it, and moves its dormers and roof windows onto them. 15 for null,
    /// 3 when the body gives no pair; else the first slab failure, or the transfer's status.
    [[nodiscard]] Korv::ErrorStatus convertComplexRoof(QelDbMassElem* massElem, KvDbObjectId styleId,
                                                       KvDbObjectId layerId);

protected:
    JnDbCompRoofManager();

private:
    friend struct JnDbCompRoofManagerAccess;
    static QzAutoPtr<JnDbCompRoofManager> mInstance;
    /// The slabs made by the conversion in progress (empty between conversions).
    KvArray<KvDbObjectId> mSlabIds;

    Korv::ErrorStatus addRoofSlab(KvArray<KvGePoint3d>& lower, KvArray<KvGePoint3d>& upper, double thickness,
                                  KvGeVector3d& normal, KvDbObjectId styleId, KvDbObjectId layerId, bool hasChain,
                                  const resbuf* chain, double z0);
    void correctVertices(KvArray<KvGePoint3d>& points);
    bool split(KvArray<KvGePoint3d>& outline, KvArray<KvGePoint3d>& hole);
    void getCorrespondentUpVertices(KvArray<KvGePoint3d> lower, KvArray<KvGePoint3d> upper, double thickness,
                                    KvGeVector3d normal, KvArray<KvGePoint3d>& result);
    void findClosestParallelFaces(Volumod::Face* top, QzArray<Volumod::Face*> candidates,
                                  QzArray<Volumod::Face*>& closest, double& distance);
    bool eligibleFaces(Volumod::Face* a, Volumod::Face* b);
};

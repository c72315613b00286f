#pragma once
/// \file Static functions over the solid modeler's bodies: guarded booleans and
/// sections, body lists and chains, face matching and classification, face
/// contours and outlines, lifted bodies.
#include <functional>
#include <list>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeTol.h"
#include "kvge/KvGeVector3d.h"
#include "volumod/Body.h"

class QelDbWall;
class QelGeProfile;
// ---- bodies of drawing objects, measures, picking, roof heights (declarations)
class CString;
class KvDbBlockReference;
class KvDbEntity;
class KvDbObjectId;
class KvGeCurve3d;
class KvRxClass;
class QelDbGeo;
class QelDbMassElem;
class QelDbMassGroup;
class QelStreamKorv;
// ---- end bodies of drawing objects

class ZEVA_BASEDB_API QzDbBodyUtils {
public:
    // ---- guarded booleans, sections, body lists

    /// body := body kind tool, with one retry on fresh copies; false (body as
    /// before) when both attempts fail. A subtraction that changes the volume by
    /// less than 1e-5 leaves the body exactly as it was. The tool is never changed.
    static bool safeBodyBoolOperation(Volumod::Body& body, Volumod::Body& tool, Volumod::BoolOperType kind);
    /// A new heap body first kind tool (the caller deletes it); empty when both
    /// attempts fail, never null.
    static Volumod::Body* safeBodyBoolOperation1(Volumod::Body& first, Volumod::Body& tool, Volumod::BoolOperType kind);
    /// The union of the bodies (at least one), the two halves of the list united, each the same
    /// way, so that only the last union carries all of them; false when a union fails (`out` then
    /// says nothing).
    static bool uniteHalves(const std::vector<Volumod::Body>& bodies, Volumod::Body& out);
    /// Cuts the body by two planes (both) or keeps the part on P1's kept side
    /// together with the part beyond P1 that lies on P2's kept side (exterior form).
    /// A modeler failure leaves the body as it was (the union of the exterior form
    /// excepted: it leaves the body empty).
    static void sectionBodyExterior(Volumod::Body* body, KvGePoint3d origin1, KvGeVector3d normal1, KvGePoint3d origin2,
                                    KvGeVector3d normal2, bool both);
    /// A prism between two loops of equal length, the top above the bottom.
    static void makeBody(const KvArray<KvGePoint3d>& bottom, const KvArray<KvGePoint3d>& top, Volumod::Body& body);
    static void killBodyArray(QzArray<Volumod::Body*>& list);
    static Volumod::Body* lastBody(const Volumod::Body& body);
    /// Transforms the first body of every chain.
    static void transformBy(QzArray<Volumod::Body*>& list, const KvGeMatrix3d& m);
    /// Translates the whole chain.
    static void translateBy(Volumod::Body*& chain, const KvGeVector3d& v);
    static void translateBy(KvArray<void*>& list, const KvGeVector3d& v);
    /// The move that takes a point (a body's lowest corner, a footprint's) near the origin, for
    /// every boolean, cut or measure made on bodies that may lie in site coordinates, where a
    /// coordinate's last digit is coarser than the modeler's tolerances. A coordinate within 512
    /// of the origin does not move (every digit is there already, and results there keep their
    /// bits); one further out goes by its whole metres, to within half a metre of the origin,
    /// where the modeler's booleans behave as at the origin. As a coordinate and its whole
    /// metres lie within a factor two of each other the difference is exact, so a body moved
    /// there, worked on and moved back once loses nothing.
    static KvGeVector3d homeShift(const KvGePoint3d& corner);
    /// homeShift of the lowest corner of the body's box.
    static Volumod::Vector3d homeShift(const Volumod::Body& body);

    // ---- face matching and interior faces

    static bool getFaces(Volumod::Body* a, Volumod::Body* b, KvArray<void*>& freeFaces, KvArray<void*>& contactFaces);
    [[nodiscard]] static Korv::ErrorStatus
    getInteriorFaces(const Volumod::Body& body, const KvArray<void*>& exteriorFaces, KvArray<void*>& interiorFaces);
    [[nodiscard]] static Korv::ErrorStatus getInteriorFaces(Volumod::Face* first, const KvArray<void*>& exteriorFaces,
                                                            KvArray<void*>& interiorFaces);
    [[nodiscard]] static Korv::ErrorStatus isInsideFace(const Volumod::Face* face, bool& inside);

    // ---- face classification and contours

    [[nodiscard]] static Korv::ErrorStatus getExteriorFaces(const Volumod::Body& body, KvArray<void*>& faces,
                                                            bool keepLevelFaces);
    [[nodiscard]] static Korv::ErrorStatus getConvexLinearFaces(QelDbWall* wall, const Volumod::Body* body,
                                                                KvArray<void*>& side1, KvArray<void*>& side2);
    [[nodiscard]] static Korv::ErrorStatus getConcavLinearFaces(const QelDbWall* wall, Volumod::Body* body,
                                                                KvArray<void*>& side1, KvArray<void*>& side2);
    [[nodiscard]] static Korv::ErrorStatus getArcFaces(Volumod::Body* body, const KvGePoint3d& centre,
                                                       const KvGeVector3d& referenceDirection, const KvGeTol& tol,
                                                       KvArray<void*>& firstList, KvArray<void*>& arcFaces);
    /// The holes first, in the order they close, then the outer boundary.
    static void getFaceContours(Volumod::Face* face, std::list<std::vector<KvGePoint3d>>& contours);

    // ---- body chains, copies and face outlines

    static short countBodies(const Volumod::Body& first);
    static Volumod::Body* getBodyAt(Volumod::Body* first, const int& position);
    static short deleteBodies(Volumod::Body* first);
    static void cleanupComponents(QzArray<Volumod::Body*>& list);
    static unsigned short copyBody(const Volumod::Body& source, Volumod::Body& destination);
    static short copyNumBodies(const short& count, const Volumod::Body& source, Volumod::Body& destination);
    static void bodyFaceToProfile(const Volumod::Face* face, const KvGePoint3d& origin, QelGeProfile& profile,
                                  bool splitAtBridges, bool dropShortPieces, KvGeVector3d* normal);
    static void bodyFaceWithoutHolesToProfile(const Volumod::Face* face, QelGeProfile& profile);

    // ---- lifted bodies

    /// The faces that look against the direction, swept by height along it and
    /// united. False (and an empty result) for an empty source or when no face
    /// looks against the direction.
    static bool getLiftedBody(const Volumod::Body& source, Volumod::Body& result, double height,
                              KvGeVector3d direction);
    static bool getLiftedBody(const Volumod::Body& source, Volumod::Body& result, double height);
    // ---- bodies of drawing objects, measures, picking, roof heights ----

    /// Side area of a wall: the larger of the summed areas of its two sides (the
    /// outer side of a curved wall). 3 null wall, empty or invalid body; 335 curved
    /// wall without a baseline arc; otherwise the side-face function's status.
    [[nodiscard]] static Korv::ErrorStatus getWallArea(QelDbWall* wall, Volumod::Body& body, double& area);
    /// Vertical extent of the body's vertices; 0 for an empty or invalid body.
    static double height(const Volumod::Body& body);
    /// The mass group's body from the members the areas service marks (legacy
    /// property value 0); empty without the service.
    static void getGRVBody(const QelDbMassGroup* group, Volumod::Body& body);
    /// Lets the priorities service cut the bodies when the model display set
    /// shows the object's class with one of its representations.
    static void updateDisplayedGeometry(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies, KvArray<int>& indices,
                                        QelStreamKorv* stream);
    static void updateDisplayedGeometry(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies, KvArray<int>& indices,
                                        QzArray<KvRxClass*> classes, QelStreamKorv* stream, CString text);

    /// The body the framework generates for the object under the current model
    /// display set; true when it is not empty and valid.
    static bool getBody(QelDbGeo* object, Volumod::Body& body, bool cutting);
    static bool getBody(const KvDbObjectId& id, Volumod::Body& body, bool cutting);
    /// Any entity (block references go to the block form): eOk, 15 no entity and
    /// no id or no display set, 335 empty or invalid body (also when the modeler
    /// throws), or the status of the open.
    [[nodiscard]] static Korv::ErrorStatus getBody(Volumod::Body& body, KvDbEntity* entity, KvDbObjectId* id, bool a,
                                                   bool b, bool cutting, KvGeMatrix3d* transform, bool c);
    /// Unites the bodies of the reference's entities (nested references too) into
    /// the body; the status of the last entity handled.
    [[nodiscard]] static Korv::ErrorStatus getBody(Volumod::Body& body, KvDbBlockReference* reference, KvDbObjectId* id,
                                                   KvGeMatrix3d transform, bool a, bool b, bool cutting);
    static void getBodyFromMassGroup(const QelDbMassGroup* group, Volumod::Body& body);
    /// The same, each member's world body first passed to `adjust` (the member open for read).
    static void getBodyFromMassGroup(const QelDbMassGroup* group, Volumod::Body& body,
                                     const std::function<void(const QelDbMassElem*, Volumod::Body&)>& adjust);

    /// Width of the body across a path and the length of the path (moved to the
    /// middle of that width) over the body's outline. 15 no path, 3 no start point.
    [[nodiscard]] static Korv::ErrorStatus getBodyLengthWidth(Volumod::Body& body, KvGeCurve3d* path, double& length,
                                                              double& width, const KvGeVector3d& normal);
    [[nodiscard]] static Korv::ErrorStatus getBodyTouchIntersection(const Volumod::Body& a, const Volumod::Body& b,
                                                                    QzArray<KvGePlane>& planes,
                                                                    QzArray<QelGeProfile*>& outlines);
    [[nodiscard]] static Korv::ErrorStatus getFaceIntersection(Volumod::Face* f, Volumod::Face* g, KvGePlane& plane,
                                                               QelGeProfile*& outline);
    [[nodiscard]] static Korv::ErrorStatus getBodyTouchLength(const Volumod::Body& a, const Volumod::Body& b,
                                                              KvGeCurve3d* path, double& length);
    /// The plan of every face of the body, projected to the plane (the body is left as it is).
    static bool getBodyProjection(const Volumod::Body& body, QelGeProfile& profile, KvGePlane plane);
    static bool getBodyProjection2(Volumod::Body& body, QelGeProfile& profile, KvGePlane plane);

    /// First hit of the ray: eOk; 2 crossed edge and ray do not meet; 3 the
    /// modeler throws; 15 nothing hit.
    [[nodiscard]] static Korv::ErrorStatus intersect(Volumod::Line3d& ray, Volumod::Body& body, Volumod::Point3d& hit,
                                                     Volumod::Entity*& entity, Volumod::Face*& face);
    /// Point and face of the body under the pick along the direction: eOk; 3 empty
    /// or invalid body (also when the modeler throws); 15 no face; ZevaDb::eSinglePoint
    /// (155) the body's extent along the line is a single point.
    [[nodiscard]] static Korv::ErrorStatus getPointOnEntity(Volumod::Body* body, const KvGePoint3d& pick,
                                                            KvGePoint3d& point, Volumod::Face*& face,
                                                            KvGeVector3d direction);
    [[nodiscard]] static Korv::ErrorStatus getPickedEdge(const KvGePoint3d& pick, const KvGeMatrix3d& view,
                                                         const double& size, const Volumod::Face* face,
                                                         short& edgeIndex, KvGePoint3d& start, KvGePoint3d& end);
    [[nodiscard]] static Korv::ErrorStatus getPickedEdge(const KvGePoint3d& pick, const KvGeMatrix3d& view,
                                                         const double& size, const Volumod::Body& body,
                                                         short& bodyIndex, short& faceIndex, short& edgeIndex,
                                                         KvGePoint3d& start, KvGePoint3d& end);
    [[nodiscard]] static Korv::ErrorStatus setEdgeInvisible(const KvGePoint3d& pick, const KvGeMatrix3d& view,
                                                            const double& size, Volumod::Body& body, short& bodyIndex,
                                                            short& faceIndex, short& edgeIndex, int& oldColour,
                                                            KvGePoint3d& start, KvGePoint3d& end);

    /// The point of the sloped body surface at the height on the fall line through
    /// the start point, walking from face to face (statuses in the register; the
    /// module's own: ZevaDb::eStoppedAtSteepFace, ePointOutsideBody, eSinglePoint).
    [[nodiscard]] static Korv::ErrorStatus getBodyPoint(Volumod::Face* face, Volumod::Body& body,
                                                        const KvGePoint3d& start, double height, KvGePoint3d& result,
                                                        QzArray<Volumod::Face*>& visited, bool addOnlyNew,
                                                        bool crossRidges, bool seenAgain);
    // ---- end bodies of drawing objects, measures, picking, roof heights ----
};

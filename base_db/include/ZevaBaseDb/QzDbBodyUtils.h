#pragma once
/// \file Static functions over the solid modeler's bodies: guarded booleans and
/// sections, body lists and chains, face matching and classification, face
/// contours and outlines, lifted bodies.
#include <list>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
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

class ZEVA_BASEDB_API QzDbBodyUtils {
public:
    // ---- guarded booleans, sections, body lists

    /// body := body kind tool, with one retry on fresh copies; false (body as
    /// before) when both attempts fail. A subtraction that changes the volume by
    /// less than 1e-5 leaves the body exactly as it was. The tool is never changed.
    static bool safeBodyBoolOperation(Volumod::Body& body, Volumod::Body& tool, Volumod::BoolOperType kind);
    /// A new heap body first kind tool (the caller deletes it); empty when both
    /// attempts fail, never null.
    static Volumod::Body* safeBodyBoolOperation1(Volumod::Body& first, Volumod::Body& tool,
                                                 Volumod::BoolOperType kind);
    /// Cuts the body by two planes (both) or keeps the part on P1's kept side
    /// together with the part beyond P1 that lies on P2's kept side (exterior form).
    /// A modeler failure leaves the body as it was (the union of the exterior form
    /// excepted: it leaves the body empty).
    static void sectionBodyExterior(Volumod::Body* body, KvGePoint3d origin1, KvGeVector3d normal1,
                                    KvGePoint3d origin2, KvGeVector3d normal2, bool both);
    /// A prism between two loops of equal length, the top above the bottom.
    static void makeBody(const KvArray<KvGePoint3d>& bottom, const KvArray<KvGePoint3d>& top, Volumod::Body& body);
    static void killBodyArray(QzArray<Volumod::Body*>& list);
    static Volumod::Body* lastBody(const Volumod::Body& body);
    /// Transforms the first body of every chain.
    static void transformBy(QzArray<Volumod::Body*>& list, const KvGeMatrix3d& m);
    /// Translates the whole chain.
    static void translateBy(Volumod::Body*& chain, const KvGeVector3d& v);
    static void translateBy(KvArray<void*>& list, const KvGeVector3d& v);

    // ---- face matching and interior faces

    static bool getFaces(Volumod::Body* a, Volumod::Body* b, KvArray<void*>& freeFaces, KvArray<void*>& contactFaces);
    static Korv::ErrorStatus getInteriorFaces(const Volumod::Body& body, const KvArray<void*>& exteriorFaces,
                                              KvArray<void*>& interiorFaces);
    static Korv::ErrorStatus getInteriorFaces(Volumod::Face* first, const KvArray<void*>& exteriorFaces,
                                              KvArray<void*>& interiorFaces);
    static Korv::ErrorStatus isInsideFace(const Volumod::Face* face, bool& inside);

    // ---- face classification and contours

    static Korv::ErrorStatus getExteriorFaces(const Volumod::Body& body, KvArray<void*>& faces, bool keepLevelFaces);
    static Korv::ErrorStatus getConvexLinearFaces(QelDbWall* wall, const Volumod::Body* body, KvArray<void*>& side1,
                                                  KvArray<void*>& side2);
    static Korv::ErrorStatus getConcavLinearFaces(const QelDbWall* wall, Volumod::Body* body, KvArray<void*>& side1,
                                                  KvArray<void*>& side2);
    static Korv::ErrorStatus getArcFaces(Volumod::Body* body, const KvGePoint3d& centre,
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
};

#pragma once
// The dormer-wall manager's implementation. Its non-virtual helpers are public so that the
// module's tests reach the wall paths, placements and data exchange one by one.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaRoofDb/JnDbDormerWallData.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeTol.h"
#include "kvge/KvGeVector3d.h"
#include "volumod/Body.h"

class QelDbWall;
class QelGeRing;
class QelWallCutLine;

/// The values a wall's node anchor gets (the anchor placement table).
struct DormerWallAnchorValues {
    bool flagA = true, flagB = true;
    double rotation = 0.0;
    KvGeVector3d offset;
};

class ZEVA_ROOFDB_API JnDbDormerWallManagerImp : public JnDbDormerWallManager {
public:
    bool applyEntityData(QelDbGeo* dormer, JnDbDormerData& data) override;
    bool getEntityData(KvDbObject* dormer, JnDbDormerData& data) override;
    bool getWallData(KvDbEntity* wall, JnDbDormerWallData& data) override;
    bool applyWallData(const JnDbDormerWallData& data, KvDbObject* wall) override;
    [[nodiscard]] Korv::ErrorStatus fitWallsToDormer(QelDbGeo* dormer, JnDbDormerData& data) override;
    bool getRoofOpeningBodyAtEave(KvDbObject* dormer, const Volumod::Body& masterRoofBody, const double& topZ,
                                  Volumod::Body& body, bool ignoreWallsOnTop) override;
    bool getRoofOpeningBody(KvDbObject* dormer, const double& height, const double& baseZ, Volumod::Body& body,
                            bool ignoreWallsOnTop) override;
    bool getWallFaceProfile(const JnDbDormerData& data, const KvDbObjectId& wall, const KvGeVector2d& direction,
                            QelGeProfile& profile) override;
    bool getStyleWidth(const KvDbObjectId& wallStyleId, const double& baseWidth, double& width) override;

    // ---- creation (applyEntityData) ---------------------------------------------------------
    bool createSideWall(QelDbGeo* dormer, const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& line,
                        const double& height, const bool& isFirst, const bool& wallsOnTop, KvDbObjectId& newWallId);
    bool createFrontWall(QelDbGeo* dormer, const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& line,
                         const double& height, KvDbObjectId& newWallId);
    bool copyCleanupGroup(const KvDbObjectId& groupId, KvDbObjectId& newGroupId);

    // ---- placing and checking -----------------------------------------------------------------
    bool sideWallNeedsUpdate(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path, const double& height,
                             const bool& isFirst, const bool& wallsOnTop, const bool& geometryOnly, QelDbGeo* dormer,
                             KvDbObject* wall);
    bool placeSideWall(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path, const double& height,
                       const bool& isFirst, const bool& wallsOnTop, const bool& geometryOnly, QelDbGeo* dormer,
                       KvDbObject* wall);
    bool frontWallNeedsUpdate(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path, const double& height,
                              const KvDbObjectId& roofId, const bool& geometryOnly, QelDbGeo* dormer, KvDbObject* wall);
    bool placeFrontWall(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path, const double& height,
                        const KvDbObjectId& roofId, const bool& geometryOnly, QelDbGeo* dormer, KvDbObject* wall);
    bool isWallDifferentFromData(const JnDbDormerWallData& data, KvDbObject* wall);
    bool setFlatFloorLine(const double& z, KvDbObject* wall);
    bool isFlatFloorLineDifferent(const double& z, KvDbObject* wall);
    bool setFloorLineAlongPath(const KvArray<KvGePoint3d>& path, KvDbObject* wall);
    bool isFloorLineAlongPathDifferent(const KvArray<KvGePoint3d>& path, KvDbObject* wall);
    /// The anchor placement table for a side wall (isFront false) or the front wall.
    static DormerWallAnchorValues anchorValues(bool isFront, bool isFirst, bool reversed, int justification,
                                               double length, double width);

    // ---- wall paths on the roof ---------------------------------------------------------------
    bool getSideWallLength(QelDbGeo* dormer, double& length);
    bool buildWallPathOnFaces(const QzArray<Volumod::Face*>& faces, const KvGePoint2d& start, const KvGePoint2d& end,
                              KvArray<KvGePoint3d>& path);
    bool getFaceOutline(Volumod::Face* face, QelGeRing& ring);
    bool getFaceTopEdge(Volumod::Face* face, KvGePoint3d& top, KvGePoint3d& neighbour);
    bool projectPointOnFace(Volumod::Face* face, const KvGePoint3d& point, const KvGeVector3d& direction,
                            KvGePoint3d& result);

    // ---- data exchange ------------------------------------------------------------------------
    void markDataDifferences(const JnDbDormerWallData& a, JnDbDormerWallData& b);
    bool readWallDefaults(JnDbDormerWallData& data, bool frontWall);
    bool getWallBodyInWorld(QelDbWall* wall, Volumod::Body& body);

    // ---- roof openings ------------------------------------------------------------------------
    /// The upward faces of a roof body that open to the sky (a flat roof's horizontal ones).
    bool collectUpperFaces(const Volumod::Body& body, std::vector<Volumod::Face*>& faces);
    /// The distance from the dormer's front edge to the front wall's face that lies further back.
    bool getFrontWallInnerOffset(const KvDbObjectId& wallId, const KvGePoint2d& frontLeft,
                                 const KvGePoint2d& frontRight, const KvGeVector2d& depth, double& offset);
    /// The plan move the dormer's roof opening is built at and moved back from: the footprint as
    /// the dormer stands taken near the origin (QzDbBodyUtils::homeShift of its lower corner);
    /// false without a four-node footprint.
    bool roofOpeningHome(KvDbObject* dormer, KvGeVector2d& home);
    /// The plan distance from the front-left corner back to the eave of the roof under the front.
    bool getEaveDistance(const Volumod::Body& body, const KvGePoint3d& frontLeft, const KvGePoint3d& frontRight,
                         double& distance);
    /// A new profile of the wall's plan footprint (its two outer edges), the end towards the
    /// back moved back by the extension and the other end forwards by `forwardExtension` when
    /// the wall runs along the depth; the front wall is not moved.
    bool getWallFootprint(const KvDbObjectId& wallId, const KvGeVector3d& depth, double backExtension,
                          const KvGeTol& tol, QelGeProfile*& profile, double forwardExtension = 0.0);
};

#pragma once
/// \file The dormer half of the roof service: which objects are dormers or dormer elements,
/// the bodies dormers cut out of their roofs (with the two body caches), the dormer sections,
/// walls and parameters. The roof-window operations are ZevaIfDormexRwImp's; isA answers
/// ZevaIfDormex's class.
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/ZevaRoofRx.h"

class QelDbLayoutGrid2d;
class QelDbWall;
class ZevaDbDormer;
class ZevaIfAreas;

class ZEVA_ROOFDB_API ZevaIfDormexImp : public ZevaIfDormex {
public:
    ZevaIfDormexImp();
    ~ZevaIfDormexImp() override;

    KvDbObject* isDormer(KvDbObject* object) override;
    bool getDormersOfRoof(const KvDbObject* roof, KvDbObjectIdArray& dormerIds, bool byContourSettings,
                          bool byRoomMaterialSettings, bool byStates, bool allStates,
                          QzArray<unsigned short> states) override;
    bool getDormerBodiesForObject(const KvDbObject* roof, const KvDbObjectIdArray& dormerIds,
                                  QzArray<Volumod::Body>& bodies, QzArray<bool>& interruptsEave, bool cutWithDormerRoof,
                                  bool honourInterruptEave, bool bypassCache) override;
    bool getDormerCutBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                            QzArray<bool>& interruptsEave, bool cutWithDormerRoof) override;
    bool getDormerOpeningBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                                bool cutWithDormerRoof) override;
    bool getRoofThicknessAt(const KvDbObject* massElement, double& thickness, const KvGePoint3d* point) override;
    bool getDormerOfRoof(const KvDbObject* object, KvDbObjectId& dormerId) override;
    bool isDormerRoof(const KvDbObject* object) override;
    bool getDormerOfWall(const KvDbObject* object, KvDbObjectId& dormerId) override;
    bool isDormerWall(const KvDbObject* object) override;
    bool isDormerWindow(const KvDbObject* object) override;
    bool getDormerOfWindow(const KvDbObject* object, KvDbObjectId& dormerId) override;
    bool isDormerElement(const KvDbObject* object) override;
    bool getDormerOfElement(const KvDbObject* object, KvDbObjectId& dormerId) override;
    CString getDormerRoofText(const KvDbObject* dormerRoof) override;
    bool getMasterRoofOfElement(const KvDbObject* object, KvDbObjectId& roofId) override;
    bool getDormerRoofBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies) override;
    void subtractOpeningBodies(const KvDbObject* roof, const double& thickness, QzArray<Volumod::Body*>& bodies,
                               bool allStates, QzArray<unsigned short> states) override;
    [[nodiscard]] Korv::ErrorStatus
    getDormerData(const KvDbObject* dormer, bool& createWalls, bool& createWindow, bool& frontWallIsDifferent,
                  double& insertionHeight, bool& interruptEave, double& roofCuttingHeight, short& roofEaveType,
                  double& roofFrontElevation, double& roofFrontExtension, double& roofFront1stAngle,
                  double& roofFront2ndAngle, double& roofGableExtension, double& roofSideElevation,
                  double& roofSideExtension, double& roofSide1stAngle, double& roofSide2ndAngle,
                  KvDbObjectId& roofStyleId, double& roofThickness, short& shape, double& wallFrontElevation,
                  bool& wallFrontReversed, double& wallSideElevation, bool& wallSideReversed, bool& wallsOnTop,
                  bool& windowAdjustSize, short& windowBuildingPart, double& windowDistFromBottom,
                  double& windowDistFromSide, double& windowDistFromTop, double& length, double& width,
                  bool& frontWallCleanup, bool& sideWallsCleanup, double& frontWallCleanupRadius,
                  double& sideWallsCleanupRadius, double& windowFrameDistance) override;
    [[nodiscard]] Korv::ErrorStatus
    setDormerData(KvDbObject* dormer, const bool& createWalls, const bool& createWindow,
                  const bool& frontWallIsDifferent, const double& insertionHeight, const bool& interruptEave,
                  const double& roofCuttingHeight, const short& roofEaveType, const double& roofFrontElevation,
                  const double& roofFrontExtension, const double& roofFront1stAngle, const double& roofFront2ndAngle,
                  const double& roofGableExtension, const double& roofSideElevation, const double& roofSideExtension,
                  const double& roofSide1stAngle, const double& roofSide2ndAngle, const KvDbObjectId& roofStyleId,
                  const double& roofThickness, const short& shape, const double& wallFrontElevation,
                  const bool& wallFrontReversed, const double& wallSideElevation, const bool& wallSideReversed,
                  const bool& wallsOnTop, const bool& windowAdjustSize, const short& windowBuildingPart,
                  const double& windowDistFromBottom, const double& windowDistFromSide, const double& windowDistFromTop,
                  const double& length, const double& width, const bool& frontWallCleanup, const bool& sideWallsCleanup,
                  const double& frontWallCleanupRadius, const double& sideWallsCleanupRadius,
                  const double& windowFrameDistance) override;
    [[nodiscard]] Korv::ErrorStatus remapDormerElementIds(KvDbObject* dormer,
                                                          const std::map<KvDbObjectId, KvDbObjectId>* idMap) override;
    bool updateDormerIfDirty(KvDbObject* dormer) override;
    bool markDormerDirty(KvDbObject* dormer, bool dirty) override;
    void setDormerWindowIds(KvDbObject* dormer, KvDbObjectIdArray windowIds) override;
    bool isDormerInPreview() override;
    KvDbObjectId getDormerRoofId(const KvDbObjectId& dormerId) override;
    bool getDormerRoofIdOfWallAnchor(const KvDbObjectId& anchorId, KvDbObjectId& roofId) override;
    [[nodiscard]] Korv::ErrorStatus getDormerElementIds(const KvRxObject* dormer, KvDbObjectIdArray& ids) override;
    bool getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces) override;
    bool getDormerRoofOutlines(const KvDbObjectIdArray& dormerIds, QzArray<QelGeProfile>& outlines) override;
    void subtractDormerWalls(QelGeProfile& roomContour, const KvGeMatrix3d& transform) override;
    void getDormerWallsAtHeight(const QelGeProfile& roomContour, double& height, KvDbObjectIdArray& wallIds,
                                QzArray<KvGeMatrix3d>& transforms, bool skipWallsOnTop) override;
    void collectDormerWalls(const QelGeProfile& roomContour, KvDbObjectIdArray& wallIds,
                            QzArray<KvGeMatrix3d>& transforms, bool skipWallsOnTop) override;
    bool getDormerWallsOutline(const KvDbObjectId& dormerId, QelGeProfile& outline, bool ignoreWallsOnTop) override;
    bool getDormerWallCuttingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes) override;
    bool getDormerWallStandingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes) override;
    bool getDormerLiftedBodies(const KvDbObject* roof, QzArray<Volumod::Body>& bodies) override;
    void getDormerSectionsAtHeight(const KvDbObject* roof, double& height, QzArray<QelGeProfile*>& sections,
                                   bool honourInterruptEave) override;
    [[nodiscard]] Korv::ErrorStatus getWallIdsOfDormer(const KvRxObject* dormer, KvDbObjectIdArray& wallIds) override;
    void clearBodyCaches() override;
    void setBodyCacheDisabled(const bool& disabled) override;
    [[nodiscard]] Korv::ErrorStatus convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* dormer,
                                                              KvDbObjectId& gridId) override;
    int getDormerShape(const KvDbObjectId& dormerId) override;
    double getDormerRoofEdgeDistance(const KvDbObjectId& dormerId) override;
    void setWallsOnTopMode(bool on) override;

    /// The faces of the body that neither are top faces nor touch one (a vertex of a top face
    /// within 2e-6 of one of their edge lines); false for an empty body or no top faces.
    bool getUndersideFaces(const Volumod::Body& body, const QzArray<Volumod::Face*>& topFaces,
                           QzArray<Volumod::Face*>& faces) const;
    /// Whether cache A holds a usable result (for tests and the benchmark).
    bool isCacheAValid() const { return mCacheAValid; }
    INT_PTR cacheABodyCount() const { return mCacheABodies.GetSize(); }
    bool isCacheBValid() const { return mCacheBValid; }

    /// Moves the dormer's anchors over to the grid made of it (open, in the drawing): its roof
    /// and walls onto the grid, the grid onto the master roof. 3 for a missing argument or a
    /// dormer in no drawing; the status of opening the master roof (the roof and walls are
    /// re-anchored by then).
    [[nodiscard]] Korv::ErrorStatus reanchorToLayoutGrid(const ZevaDbDormer* dormer, QelDbLayoutGrid2d* grid);

    /// The dormers of the roofs, composite roofs and roof slabs (of the working drawing and,
    /// through temporary copies, of its external references) whose plan meets the profile.
    void getDormersOverProfile(const QelGeProfile& profile, KvDbObjectIdArray& dormerIds);
    /// A copy of a wall, roof, mass element or roof slab (exact classes) in the working drawing's
    /// model space, moved by the transform, into `copyId`; anything else is not copied.
    void copyIntoWorkingDrawing(const KvDbObjectId& sourceId, const KvGeMatrix3d& transform, KvDbObjectId& copyId);
    /// The wall's plan outline in world coordinates, rings counter-clockwise.
    bool getWallOutline(const QelDbWall* wall, QelGeProfile& outline) const;
    /// Whether a round or compass dormer's arch rises above the half circle over its length (its
    /// front elevation more than half the length): the bodies it cuts then follow the arch's
    /// inner face above that level. An elevation of exactly half the length is a half circle.
    static bool hasHighArch(int shape, double frontElevation, double length);

protected:
    /// The areas service (null while the areas module is absent).
    ZevaIfAreas* areas();
    /// Appends to `ids` (once each) the objects of exactly `exactClass` whose master roof is the
    /// roof: those in the roof's owner, or for a filtered request on a roof seen through an
    /// external reference, those of the reference map; then the refurbishment filters.
    void collectOnRoof(const KvDbObject* roof, KvRxClass* exactClass, KvDbObjectId (*masterRoofOf)(const KvDbObject*),
                       KvDbObjectIdArray& ids, bool byContourSettings, bool byRoomMaterialSettings, bool byStates,
                       bool allStates, const QzArray<unsigned short>& states);

private:
    enum class BodyUse { forObject, cut, opening };
    // The planes that cut a dormer's wall as it is shown, or (`standing`) as it stands, for
    // measuring it.
    bool wallPlanes(KvDbObject* object, bool standing, QzArray<KvGePlane>& planes);
    // One dormer's cut body (steps of the body operations); false when the dormer gives none.
    bool dormerCutBody(const KvDbObjectId& dormerId, KvDbObject* givenRoof, BodyUse use, bool cutWithDormerRoof,
                       bool honourInterruptEave, double& cutDistance, bool& cutDistanceKnown, Volumod::Body& body,
                       bool& interruptsEave, bool& masterMissing);
    // `cutDepth` (when not negative) trims the bodies that far under the master roof's faces
    // instead of the roof's own thickness.
    bool collectCutBodies(const KvDbObject* roof, const KvDbObjectIdArray& dormerIds, BodyUse use,
                          bool cutWithDormerRoof, bool honourInterruptEave, QzArray<Volumod::Body>& bodies,
                          QzArray<bool>* interruptsEave, bool* aborted, double cutDepth = -1.0);
    void emptyCacheA();
    void emptyCacheB();

    ZevaDbDormer* mCurrentDormer = nullptr;
    KvDbObjectId mCacheAKey;
    KvDbObjectId mCacheBKey;
    QzArray<Volumod::Body> mCacheABodies;
    QzArray<Volumod::Body> mCacheBBodies;
    QzArray<bool> mCacheAFlags;
    bool mCacheACutWithDormerRoof = false;
    bool mCacheAHonourInterruptEave = false;
    bool mWallsOnTopMode = false;
    bool mCacheAValid = false;
    bool mCacheBValid = false;
    bool mCachingDisabled = true;
};

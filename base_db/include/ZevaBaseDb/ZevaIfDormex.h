#pragma once
/// \file The roof service: implemented by ZevaRoofDb, attached to the
/// run-time class of its settings object "ZevaDbVarsRoof". Look it up with
/// queryIfDormex(); null means the feature is not available.
///
/// The operations stand in their slot order (the frame's own seven come first: the
/// destructor, isA and the five inherited run-time operations). Every default answers as if
/// the roof module were not loaded, so a double overrides only what its test asks.
#include <map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "mfcx/CString.h"
#include "volumod/Body.h"

class KvDbObject;
class KvDbBlockTableRecord;
class KvDbEntity;
class QelDbWindow;
class QelGeProfile;

class ZEVA_BASEDB_API ZevaIfDormex : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfDormex);

public:
    ZevaIfDormex();
    ~ZevaIfDormex() override;
    ZevaIfDormex(const ZevaIfDormex&) = delete;
    ZevaIfDormex& operator=(const ZevaIfDormex&) = delete;

    // ---- dormers and their elements ----------------------------------------------------------
    /// 7: the object as a dormer (the roof module: also as a roof window), remembered as the
    /// current one; null for anything else and for null. The default answers null.
    virtual KvDbObject* isDormer(KvDbObject* object);
    /// 8: the dormers whose master roof is `roof`, `dormerIds` emptied first. The refurbishment
    /// settings filter them with `byContourSettings` or `byRoomMaterialSettings`, the states with
    /// `byStates` unless `allStates`. False for a null roof; by default true with none.
    virtual bool getDormersOfRoof(const KvDbObject* roof, KvDbObjectIdArray& dormerIds, bool byContourSettings,
                                  bool byRoomMaterialSettings, bool byStates, bool allStates,
                                  QzArray<unsigned short> states);
    /// 9: one body (world coordinates) per listed dormer that cuts the roof (open for read), with
    /// its interrupt-eave flag at the same index; both lists emptied first. True when a body was
    /// delivered; by default false with none.
    virtual bool getDormerBodiesForObject(const KvDbObject* roof, const KvDbObjectIdArray& dormerIds,
                                          QzArray<Volumod::Body>& bodies, QzArray<bool>& interruptsEave,
                                          bool cutWithDormerRoof, bool honourInterruptEave, bool bypassCache);
    /// 10: as 9 for dormers on any roof (each dormer's own master roof); false by default.
    virtual bool getDormerCutBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                                    QzArray<bool>& interruptsEave, bool cutWithDormerRoof);
    /// 11: the bodies of 10 without the flags; false by default.
    virtual bool getDormerOpeningBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                                        bool cutWithDormerRoof);
    /// 12: the roof windows whose master roof is `roof`, filtered as in 8; `ids` emptied first.
    /// By default 0 with none for a roof, 15 for a null one.
    [[nodiscard]] virtual Korv::ErrorStatus getRoofWindowsOfRoof(const KvDbObject* roof, KvDbObjectIdArray& ids,
                                                                 bool byContourSettings, bool byRoomMaterialSettings,
                                                                 bool byStates, bool allStates,
                                                                 QzArray<unsigned short> states);
    /// 13: one cut body (world coordinates) per listed roof window for a roof of the thickness;
    /// `bodies` emptied first. True for a non-empty list; by default false with none.
    virtual bool getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double thickness, QzArray<Volumod::Body>& bodies);
    /// 14: the plan outline of the roof window's cut; 46 (profile untouched) by default.
    [[nodiscard]] virtual Korv::ErrorStatus getRoofWindowPlanOutline(const KvDbObject* roofWindow,
                                                                     QelGeProfile& profile);
    /// 15: the thickness of a roof made of a mass element (measured through its body, plus
    /// 1e-6), at the point when given; false and 0 by default.
    virtual bool getRoofThicknessAt(const KvDbObject* massElement, double& thickness, const KvGePoint3d* point);
    /// 16: the dormer whose roof the object is, into `dormerId`; false (id untouched) by default.
    virtual bool getDormerOfRoof(const KvDbObject* object, KvDbObjectId& dormerId);
    /// 17: whether the mass element is the roof of a dormer; false by default.
    virtual bool isDormerRoof(const KvDbObject* object);
    /// 18: the dormer the wall belongs to; false by default.
    virtual bool getDormerOfWall(const KvDbObject* object, KvDbObjectId& dormerId);
    /// 19: whether the object is a wall of a dormer (its anchor ties it to one); false by default.
    virtual bool isDormerWall(const KvDbObject* object);
    /// 20: whether the object is a window in a dormer's wall; false by default.
    virtual bool isDormerWindow(const KvDbObject* object);
    /// 21: the dormer whose wall holds the window; false by default.
    virtual bool getDormerOfWindow(const KvDbObject* object, KvDbObjectId& dormerId);
    /// 22: whether the object is a dormer's roof, wall or window; false by default.
    virtual bool isDormerElement(const KvDbObject* object);
    /// 23: the dormer of a roof, wall or window; false by default.
    virtual bool getDormerOfElement(const KvDbObject* object, KvDbObjectId& dormerId);
    /// 24: the slopes of a dormer's roof as its shape defines them: degrees without trailing
    /// zeros joined by ", " (or "---" for the arched shapes); empty when the roof belongs to no
    /// dormer (always, by default).
    virtual CString getDormerRoofText(const KvDbObject* dormerRoof);
    /// 25: the master roof of the dormer whose roof or wall the object is; false by default.
    virtual bool getMasterRoofOfElement(const KvDbObject* object, KvDbObjectId& roofId);
    /// 26: the bodies of the listed dormers' roofs (world coordinates), emptied first; true.
    virtual bool getDormerRoofBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies);
    /// 27: subtracts the opening and cut bodies of the roof's dormers and roof windows from the
    /// bodies (roof coordinates) they overlap; a refused subtraction leaves the body. Nothing by
    /// default.
    virtual void subtractOpeningBodies(const KvDbObject* roof, const double& thickness, QzArray<Volumod::Body*>& bodies,
                                       bool allStates, QzArray<unsigned short> states);
    /// 28: the planes of the dormer roof that cut a wall anchored to a dormer (a section keeps
    /// the part below). Empties `planes`; false (none) by default.
    virtual bool getDormerWallCuttingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes);
    /// The planes that bound a wall anchored to a dormer as it stands, for measuring it: the
    /// dormer roof's planes of 28 on every wall, whatever the master roof's umbrella flag, and on
    /// a side wall also the planes of the master roof's upper faces it stands on, facing down
    /// (a section keeps the part above them); the planes placed for the wall's plies, which
    /// stay centred on its base line where the wall stands to one side of it. Empties `planes`;
    /// by default the planes of 28.
    virtual bool getDormerWallStandingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes);

    // ---- roof windows ------------------------------------------------------------------------
    /// 29: a new host window, in no drawing, with the defaults of the roof window's drawing and
    /// the style, width, height, rise and size setting of the host window the roof window wraps;
    /// owned by the caller. Null when the object is no roof window (the default).
    virtual QelDbWindow* getHostWindow(const KvDbObject* roofWindow);
    /// 30: the roof-window block of the drawing's roof settings (the working drawing when null):
    /// the block that holds the host windows roof windows wrap; the null id without one (the
    /// default).
    virtual KvDbObjectId getRoofWindowBlockId(KvDbDatabase* db = nullptr);
    /// 31: the roof window's (window) style; the null id by default.
    virtual KvDbObjectId getRoofWindowStyleId(const KvDbObject* roofWindow);
    /// 32: gives the roof window (open for write) the window style; 46 by default.
    [[nodiscard]] virtual Korv::ErrorStatus setRoofWindowStyleId(KvDbObject* roofWindow, const KvDbObjectId& styleId);
    /// 33: whether a roof window opens on its lower or upper side: `sides` set, 0; 15 (and
    /// `sides` unchanged) for an object that is no roof window, which is all the default knows.
    [[nodiscard]] virtual Korv::ErrorStatus hasRoofWindowOpeningSides(const KvRxObject* roofWindow, bool& sides);
    /// 34: the roof window's fourteen placement and size values; 46 (nothing written) by default.
    [[nodiscard]] virtual Korv::ErrorStatus getRoofWindowData(const KvDbObject* roofWindow, short& justify,
                                                              double& parapetDistance, double& headDistance,
                                                              bool& fromParapet, bool& free, bool& useDrawnSize,
                                                              KvDbObjectId& styleId, double& width, double& height,
                                                              double& rise, bool& flipX, bool& flipY,
                                                              short& upperOpeningSide, short& lowerOpeningSide);
    /// 35: writes the same fourteen values into the roof window (open for write); 46 by default.
    [[nodiscard]] virtual Korv::ErrorStatus
    setRoofWindowData(KvDbObject* roofWindow, const short& justify, const double& parapetDistance,
                      const double& headDistance, const bool& fromParapet, const bool& free, const bool& useDrawnSize,
                      const KvDbObjectId& styleId, const double& width, const double& height, const double& rise,
                      const bool& flipX, const bool& flipY, const short& upperOpeningSide,
                      const short& lowerOpeningSide);

    // ---- dormer parameters -------------------------------------------------------------------
    /// 36: the dormer's (open for read) 36 parameters; 15 for null, 3 for no dormer or one not
    /// open for read; 1 (nothing written) by default.
    [[nodiscard]] virtual Korv::ErrorStatus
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
                  double& sideWallsCleanupRadius, double& windowFrameDistance);
    /// 37: writes the same 36 values into the dormer (open for write); 15 for null, 3 for no
    /// dormer or one not open for write; 1 by default.
    [[nodiscard]] virtual Korv::ErrorStatus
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
                  const double& windowFrameDistance);
    /// 38: gives the dormer (open for write) the roof, wall and window ids that a clone operation
    /// made of its own (`idMap`: old id to new id; ids without an entry stay), then regenerates
    /// it. 15 for a missing argument, 3 for an object that is no dormer or not open for write,
    /// else the regeneration's status. The default: 1.
    [[nodiscard]] virtual Korv::ErrorStatus remapDormerElementIds(KvDbObject* dormer,
                                                                  const std::map<KvDbObjectId, KvDbObjectId>* idMap);
    /// 39: regenerates the dormer when it is marked dirty and clears the mark; false when the
    /// object is no dormer (always, by default).
    virtual bool updateDormerIfDirty(KvDbObject* dormer);
    /// 40: marks the dormer dirty (or not); false when the object is no dormer (the default).
    virtual bool markDormerDirty(KvDbObject* dormer, bool dirty);
    /// 41: gives the dormer (open for write) the window ids; nothing by default.
    virtual void setDormerWindowIds(KvDbObject* dormer, KvDbObjectIdArray windowIds);
    /// 42: whether a dormer is being dragged or built for a preview; false by default.
    virtual bool isDormerInPreview();
    /// 43: the dormer's roof; the null id by default.
    virtual KvDbObjectId getDormerRoofId(const KvDbObjectId& dormerId);
    /// 44: the dormer roof of the dormer a wall anchor ties its wall to; false by default.
    virtual bool getDormerRoofIdOfWallAnchor(const KvDbObjectId& anchorId, KvDbObjectId& roofId);
    /// 45: the dormer's roof, walls and the openings of its front wall; 46 by default.
    [[nodiscard]] virtual Korv::ErrorStatus getDormerElementIds(const KvRxObject* dormer, KvDbObjectIdArray& ids);
    /// 46: the upward-looking faces of a body (pointers into it); false (none) by default.
    virtual bool getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces);
    /// 47: the plan outline of each listed dormer's roof, index-aligned with the ids (an entry
    /// stays empty for a dormer or roof that does not open); false for an empty list (and by
    /// default).
    virtual bool getDormerRoofOutlines(const KvDbObjectIdArray& dormerIds, QzArray<QelGeProfile>& outlines);
    /// 48: takes the plan outlines of the walls of the dormers over the room contour,
    /// transformed, out of it. The default leaves the contour as it is.
    virtual void subtractDormerWalls(QelGeProfile& roomContour, const KvGeMatrix3d& transform);
    /// 49: the lifted bodies under the roof's dormers; false (none) by default.
    virtual bool getDormerLiftedBodies(const KvDbObject* roof, QzArray<Volumod::Body>& bodies);
    /// 50: empties `wallIds`; for a contour with rings, lists the dormer walls the roof module
    /// finds for it (also those of external references, by their own ids) whose height range
    /// holds `height`, each with the transformation it is seen through. The default lists none.
    virtual void getDormerWallsAtHeight(const QelGeProfile& roomContour, double& height, KvDbObjectIdArray& wallIds,
                                        QzArray<KvGeMatrix3d>& transforms, bool skipWallsOnTop);
    /// 51: as 50 at any height; `transforms` is appended to. The default lists none.
    virtual void collectDormerWalls(const QelGeProfile& roomContour, KvDbObjectIdArray& wallIds,
                                    QzArray<KvGeMatrix3d>& transforms, bool skipWallsOnTop);
    /// 52: the dormer's (open for read) walls, front wall first; 20 for null, 3 for no dormer or
    /// one not open for read; 3 by default.
    [[nodiscard]] virtual Korv::ErrorStatus getWallIdsOfDormer(const KvRxObject* dormer, KvDbObjectIdArray& wallIds);
    /// 53: the plan sections at `height` of the roof's dormer bodies, owned by the caller (an
    /// entry may be null); emptied first and left empty by default.
    virtual void getDormerSectionsAtHeight(const KvDbObject* roof, double& height, QzArray<QelGeProfile*>& sections,
                                           bool honourInterruptEave);
    /// 54: empties both body caches; nothing by default.
    virtual void clearBodyCaches();
    /// 55: switches the body caches off (true) or on; nothing by default.
    virtual void setBodyCacheDisabled(const bool& disabled);
    /// 56: the volume the current roof window (see 7) cuts out of its master roof, starting from
    /// 0: 335 when there is no current roof window (always, by default).
    [[nodiscard]] virtual Korv::ErrorStatus getRoofWindowCutVolume(double& volume);
    /// 57: a plain host window made of the roof window, appended to the block table record;
    /// 1 and the null id by default.
    [[nodiscard]] virtual Korv::ErrorStatus convertRoofWindowToWindow(KvDbObject* blockRecord, KvDbObject* roofWindow,
                                                                      KvDbObjectId& windowId);
    /// 58: a plain host layout grid made from the dormer (open for read), appended to the block
    /// table record (upgraded to write when needed); its id into `gridId`. 3 for a missing
    /// argument, 124 for a dormer in no drawing, 46 when the object is no dormer, else the first
    /// failing status. The default: 1, the null id.
    [[nodiscard]] virtual Korv::ErrorStatus convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* dormer,
                                                                      KvDbObjectId& gridId);
    /// 59: the plan outline of the dormer's walls (not the front wall of one that interrupts the
    /// eave); false (empty) for a dormer with walls on top unless `ignoreWallsOnTop`, and by
    /// default.
    virtual bool getDormerWallsOutline(const KvDbObjectId& dormerId, QelGeProfile& outline, bool ignoreWallsOnTop);
    /// 60: the dormer's shape number; -1 when it does not open (and by default).
    virtual int getDormerShape(const KvDbObjectId& dormerId);
    /// 61: how far a dormer that interrupts the eave lies from the roof edge; -1.0 when not
    /// applicable (and by default).
    virtual double getDormerRoofEdgeDistance(const KvDbObjectId& dormerId);
    /// 62: switches the walls-on-top mode of the body operations; nothing by default.
    virtual void setWallsOnTopMode(bool on);
    /// 63: the roof window's material components (index and material per component); 46 by
    /// default.
    [[nodiscard]] virtual Korv::ErrorStatus getRoofWindowMaterials(const KvDbObject* roofWindow,
                                                                   KvArray<int>& componentIndices,
                                                                   KvDbObjectIdArray& materialIds);
    /// 64: new roof-window display properties owned by the caller; null by default.
    virtual KvDbObject* createRoofWindowDispProps();
    /// 65: `profiles` sized to one profile per listed dormer, in list order, each the plan region
    /// in which that dormer interrupts the eave of its master roof; a dormer that does not open
    /// leaves its profile empty (all of them, by default).
    virtual void getDormerEaveInterruption(const KvDbObjectIdArray& dormerIds, QzArray<QelGeProfile>& profiles);
    /// 66: the bodies (world coordinates) the listed dormers add to their roof, appended to
    /// `bodies`; false with none (and by default).
    virtual bool getDormerVolumeBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies);
};

/// The roof service attached to "ZevaDbVarsRoof", looked up on every call; null
/// when the roof module is not loaded.
ZEVA_BASEDB_API ZevaIfDormex* queryIfDormex();

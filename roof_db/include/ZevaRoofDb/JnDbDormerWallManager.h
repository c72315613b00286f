#pragma once
/// \file The dormer-wall manager: creates, refits, re-creates or removes a dormer's three walls
/// (front wall, side wall A at the first front corner, side wall B at the second), reads them
/// back into the wall records, fits them to a changed dormer, gives the bodies a dormer opens
/// in its master roof, a wall's face profile and a wall style's width.
///
/// Earlier names of these operations, still found in older callers' notes: `getDormerWallsData`
/// (getEntityData), `cutWallsWithRoof` (fitWallsToDormer), `updateWalls`, `getWallBody` and
/// `getWallPlacement` (the slots 6 to 8: the two roof-opening bodies and getWallFaceProfile).
#include <memory>

#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeVector2d.h"
#include "volumod/Body.h"

class JnDbDormerData;
class KvDbDatabase;
class JnDbDormerWallData;
class KvDbEntity;
class KvDbObject;
class QelDbGeo;
class QelGeProfile;

class ZEVA_ROOFDB_API JnDbDormerWallManager {
public:
    /// The one manager, made on the first call.
    static JnDbDormerWallManager& instance();
    virtual ~JnDbDormerWallManager();

    /// Makes the walls agree with the record: creates them, refits them, re-creates lost ones,
    /// erases the side walls of a shape without them, or all walls when the dormer wants none;
    /// the ids go into the record's `wallsId` as [front, side A, side B]. False without dormer,
    /// master-roof body or selected faces, when the top point cannot be had, for shape -1 (or
    /// -2 without walls) and when the layer states cannot be recorded.
    virtual bool applyEntityData(QelDbGeo* dormer, JnDbDormerData& data) = 0;
    /// Reads the dormer's three walls into the record's front-wall and side-wall records (the
    /// registry defaults for a dormer without walls, during "ZEVA_MODIFY" and "ZEVA_DORMER").
    virtual bool getEntityData(KvDbObject* dormer, JnDbDormerData& data) = 0;
    /// Reads one wall (open for read) into a wall record.
    virtual bool getWallData(KvDbEntity* wall, JnDbDormerWallData& data) = 0;
    /// Writes a wall record into a wall open for write, skipping the fields flagged different.
    virtual bool applyWallData(const JnDbDormerWallData& data, KvDbObject* wall) = 0;
    /// Moves the existing walls to the dormer's current geometry (base height, base line, floor
    /// line, anchor offset) and changes nothing else. 3 for bad input, or the status of the top
    /// point.
    [[nodiscard]] virtual Korv::ErrorStatus fitWallsToDormer(QelDbGeo* dormer, JnDbDormerData& data) = 0;
    /// The body a dormer that interrupts the eave opens in its master roof: from the roof's
    /// lowest z up to `topZ`, reaching forward to the eave.
    virtual bool getRoofOpeningBodyAtEave(KvDbObject* dormer, const Volumod::Body& masterRoofBody, const double& topZ,
                                          Volumod::Body& body, bool ignoreWallsOnTop) = 0;
    /// The body a dormer opens in its master roof: from `baseZ` up by `height`.
    virtual bool getRoofOpeningBody(KvDbObject* dormer, const double& height, const double& baseZ, Volumod::Body& body,
                                    bool ignoreWallsOnTop) = 0;
    /// The profile of the wall's face whose outward plan normal is the direction.
    virtual bool getWallFaceProfile(const JnDbDormerData& data, const KvDbObjectId& wall, const KvGeVector2d& direction,
                                    QelGeProfile& profile) = 0;
    /// The total width the wall style yields for the base width; false (width 0) when the
    /// style does not open.
    virtual bool getStyleWidth(const KvDbObjectId& wallStyleId, const double& baseWidth, double& width) = 0;

    // The plan cut of a new dormer wall: the wall drops its own plan overrides and gets one per
    // wall plan representation, a copy of its style's (the style's first for that
    // representation) or the representation's properties, cut 0.2 m above its base, or 0.1 m
    // above the window's sill for a re-created front wall of a dormer with windows
    // (`skipWindowHeight` false). False for a null wall, no drawing or display system, a wall
    // or style that does not open; a representation that fails is left out.
    bool setWallCutPlane(const KvDbObjectId& wallId, const bool& skipWindowHeight, const JnDbDormerData& data);
    /// The same for the representations the current configuration shows in top view only.
    bool setWallCutPlaneForPreview(const KvDbObjectId& wallId, const bool& skipWindowHeight,
                                   const JnDbDormerData& data);
    /// The outward face profile of the record's front wall (the first of `wallsId`), which the
    /// window assembly of a trapezoid dormer re-uses while its style stays; null without walls,
    /// when the wall does not open or its face profile cannot be had.
    std::unique_ptr<QelGeProfile> frontWallFaceProfile(const JnDbDormerData& data);
    /// The factor from metres into the drawing's length unit (1 for metres); false without one.
    static bool getMetersScale(KvDbDatabase* db, double& scale);

protected:
    JnDbDormerWallManager();
    static QzAutoPtr<JnDbDormerWallManager> mInstance;
};

/// Whether a wall style takes a component width or edge offset from the wall's base width.
/// False (usesBaseWidth false) for a null id or a style that does not open.
ZEVA_ROOFDB_API bool styleUsesBaseWidth(const KvDbObjectId& wallStyleId, bool& usesBaseWidth);

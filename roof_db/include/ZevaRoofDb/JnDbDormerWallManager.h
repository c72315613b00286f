#pragma once
/// \file The dormer-wall manager: creates a dormer's three walls (front wall, then the two side
/// walls) or brings them up to date from the record, reads them back into the wall records,
/// refits them to the dormer and the master roof, and gives the profile of a wall.
#include "ZevaRoofDb/JnDbDormerElementCalls.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeVector3d.h"

class JnDbDormerData;
class KvDbDatabase;
class QelGeProfile;
class ZevaDbDormer;

class ZEVA_ROOFDB_API JnDbDormerWallManager {
public:
    static JnDbDormerWallManager& instance();
    virtual ~JnDbDormerWallManager();

    /// Creates the walls or updates them; their identifiers go into the record's `wallsId`.
    [[nodiscard]] virtual Korv::ErrorStatus applyEntityData(ZevaDbDormer* dormer, JnDbDormerData& data) = 0;
    /// Reads the dormer's walls into the side-wall and front-wall records.
    [[nodiscard]] virtual Korv::ErrorStatus getDormerWallsData(const ZevaDbDormer* dormer,
                                                               JnDbDormerData& data) = 0;
    /// Refits the walls to the dormer's outline, its height and the master roof's selected faces.
    [[nodiscard]] virtual Korv::ErrorStatus cutWallsWithRoof(ZevaDbDormer* dormer, JnDbDormerData& data) = 0;
    /// The profile of the wall for the plan direction; false when none was made.
    virtual bool getWallPlacement(const JnDbDormerData& data, const KvDbObjectId& wall,
                                  const KvGeVector3d& direction, QelGeProfile& profile) = 0;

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
    /// The factor from metres into the drawing's length unit (1 for metres); false without one.
    static bool getMetersScale(KvDbDatabase* db, double& scale);

protected:
    JnDbDormerWallManager();
};

/// Until the wall generators exist: three straight walls on the dormer's outline (front wall on
/// the base line, side walls across it by the dormer's width), made once and then only
/// recorded; the calls recorded and the statuses scripted.
class ZEVA_ROOFDB_API JnDbDormerWallManagerImp : public JnDbDormerWallManager {
public:
    JnDbDormerElementCalls script;
    /// What getWallPlacement answers.
    bool placementFound = true;

    [[nodiscard]] Korv::ErrorStatus applyEntityData(ZevaDbDormer* dormer, JnDbDormerData& data) override;
    [[nodiscard]] Korv::ErrorStatus getDormerWallsData(const ZevaDbDormer* dormer,
                                                       JnDbDormerData& data) override;
    [[nodiscard]] Korv::ErrorStatus cutWallsWithRoof(ZevaDbDormer* dormer, JnDbDormerData& data) override;
    bool getWallPlacement(const JnDbDormerData& data, const KvDbObjectId& wall, const KvGeVector3d& direction,
                          QelGeProfile& profile) override;
    static JnDbDormerWallManagerImp& current() { return static_cast<JnDbDormerWallManagerImp&>(instance()); }
};

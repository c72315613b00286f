#pragma once
/// \file The dormer-wall manager: creates a dormer's three walls (front wall, then the two side
/// walls) or brings them up to date from the record, reads them back into the wall records,
/// refits them to the dormer and the master roof, and gives the profile of a wall.
#include "ZevaRoofDb/JnDbDormerElementCalls.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeVector3d.h"

class JnDbDormerData;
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
    /// The total width that the wall style yields for the base width; false (width 0) when the
    /// style does not open.
    virtual bool getStyleWidth(const KvDbObjectId& styleId, const double& baseWidth, double& width) = 0;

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
    bool getStyleWidth(const KvDbObjectId& styleId, const double& baseWidth, double& width) override;
    static JnDbDormerWallManagerImp& current() { return static_cast<JnDbDormerWallManagerImp&>(instance()); }
};

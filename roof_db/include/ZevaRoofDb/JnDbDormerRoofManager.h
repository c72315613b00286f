#pragma once
/// \file The dormer-roof manager: builds the dormer roof (a host mass element) from a dormer
/// record, brings an existing one up to date, and works out the dormer's top and bottom points
/// on the master roof. One generator per dormer shape.
#include "ZevaRoofDb/JnDbDormerElementCalls.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector2d.h"

class JnDbDormerData;
class QelDbMassElem;

class ZEVA_ROOFDB_API JnDbDormerRoofManager {
public:
    static JnDbDormerRoofManager& instance();
    virtual ~JnDbDormerRoofManager();

    /// A new dormer roof, not yet in a drawing, from the record.
    [[nodiscard]] virtual Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbMassElem*& roof) = 0;
    /// Writes the record into an existing dormer roof (open for write).
    [[nodiscard]] virtual Korv::ErrorStatus applyEntityData(QelDbMassElem* roof, JnDbDormerData& data) = 0;
    /// Whether the roof differs from what the record would make of it.
    virtual bool applyEntityDataIsNeeded(const QelDbMassElem* roof, const JnDbDormerData& data) = 0;
    /// The dormer roof's top and bottom points for the record; writes the record's width and walls
    /// direction.
    [[nodiscard]] virtual Korv::ErrorStatus getDormerTopBottomPoints(JnDbDormerData& data, KvGePoint3d& top,
                                                                     KvGePoint3d& bottom, void* extra) = 0;

protected:
    JnDbDormerRoofManager();
};

/// Until the shape generators exist: a box over the dormer's base (length x width x height,
/// at the record's cell origin), the calls recorded and the statuses scripted.
class ZEVA_ROOFDB_API JnDbDormerRoofManagerImp : public JnDbDormerRoofManager {
public:
    JnDbDormerElementCalls script;
    /// What applyEntityDataIsNeeded answers.
    bool updateNeeded = true;
    /// The plan direction of the walls across the base line that getDormerTopBottomPoints writes
    /// (the perpendicular of the record's direction when zero).
    KvGeVector2d wallsDirection{0, 0};

    [[nodiscard]] Korv::ErrorStatus createEntity(JnDbDormerData& data, QelDbMassElem*& roof) override;
    [[nodiscard]] Korv::ErrorStatus applyEntityData(QelDbMassElem* roof, JnDbDormerData& data) override;
    bool applyEntityDataIsNeeded(const QelDbMassElem* roof, const JnDbDormerData& data) override;
    [[nodiscard]] Korv::ErrorStatus getDormerTopBottomPoints(JnDbDormerData& data, KvGePoint3d& top,
                                                             KvGePoint3d& bottom, void* extra) override;
    static JnDbDormerRoofManagerImp& current() { return static_cast<JnDbDormerRoofManagerImp&>(instance()); }
};

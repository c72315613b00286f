#pragma once
/// \file The calculation service as it answers without a calculation: the operations
/// that need no calculation chain (the change flags and all-rooms flag of stored room
/// calculations, the work positions, the refurbishment filters of host objects, the
/// progress meter) are built here, every other one answers 1 (not implemented), or 3
/// for the output into an attribute tree, and changes nothing. The service object is
/// one of these while no class of the chain is installed; the chain builds on it, and
/// tests derive their doubles from it.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"

class ZEVA_QNTDB_API JnDbQntCalculationStandIn : public JnDbQntCalculationManager {
public:
    JnDbQntCalculationStandIn();
    ~JnDbQntCalculationStandIn() override;

    // ---- the service's operations, in the order of its table: what this class does not
    // build answers 1 (not implemented) and changes nothing.

    /// 2: a new stored room calculation with the data applied (the caller owns it).
    [[nodiscard]] Korv::ErrorStatus createRoomCalculation(JnDbQntRoomCalculationData& data,
                                                          ZevaDbQntRoomCalculation*& calculation) override;
    /// 3: every building part of the working drawing with all flags set.
    [[nodiscard]] Korv::ErrorStatus collectEntitiesByStandardSelection(QzArray<QzQntEntityData>& records) override;
    /// 4: what the stored calculation's range and selection decide.
    [[nodiscard]] Korv::ErrorStatus collectEntitiesOfCalculation(const KvDbObjectId& calculation,
                                                                 QzArray<QzQntEntityData>& records) override;
    // 5, 7 and 18: kept free for later use; they answer 1.
    [[nodiscard]] Korv::ErrorStatus reservedOperation1() override;
    /// 6: the stored room calculation into `data`.
    [[nodiscard]] Korv::ErrorStatus getRoomCalculationData(const KvDbObjectId& calculation,
                                                           JnDbQntRoomCalculationData& data) override;
    [[nodiscard]] Korv::ErrorStatus reservedOperation2() override;
    /// 8: the all-rooms flag of the stored room calculation.
    [[nodiscard]] Korv::ErrorStatus getAllRoomsSelected(const KvDbObjectId& calculation, bool& all) override;
    /// 9: the stored building-part calculation named `data.name()` into `data`.
    [[nodiscard]] Korv::ErrorStatus getBpCalculationData(JnDbQntBpCalculationData& data) override;
    // 10 to 12: the output into an attribute tree, built by the output managers; here
    // they write nothing and answer 3 (no writer).
    [[nodiscard]] Korv::ErrorStatus outputPropertySets(const QzQuantitiesData* quantities, QzAttrNode* node) override;
    [[nodiscard]] Korv::ErrorStatus outputRoomObject(const JnDbQntRoomCalculationData& data, int kind,
                                                     QzAttrNode* node) override;
    [[nodiscard]] Korv::ErrorStatus outputEntityQuantities(const QzArray<QzQntEntityData>& records,
                                                           const QzQntEntityType* typeCode, QzAttrNode* node,
                                                           bool* wpWritten) override;
    /// 13: the room's boundary segments into `profile`.
    [[nodiscard]] Korv::ErrorStatus getRoomBoundarySegments(const QzDbObjectId& room, QelGeProfile* profile) override;
    /// 14: the length of a wall's boundary segments in `contour`.
    [[nodiscard]] Korv::ErrorStatus getRoomBoundaryLengthAlongObject(const QelGeProfile& contour,
                                                                     const KvDbEntity* wall, const QzDbObjectId& wallId,
                                                                     bool& severalDirections, double& contactArea,
                                                                     double& length) override;
    /// 15: the wall area above a band of height `height` at the wall's foot.
    [[nodiscard]] Korv::ErrorStatus getWallAreaBelowHeight(const QzQntEntityData& record, double height,
                                                           double& area) override;
    /// 16: sets the change flags of every room of the stored room calculation.
    [[nodiscard]] Korv::ErrorStatus markAreaChangingFlag(const KvDbObjectId& calculation, bool wallAreaChanged,
                                                         bool slabAreaChanged) override;
    /// 17: merges new entity records into the stored calculation's entity list.
    [[nodiscard]] Korv::ErrorStatus updateBpCalculationEntities(const KvDbObjectId& calculation,
                                                                const QzArray<QzQntEntityData>& records) override;
    [[nodiscard]] Korv::ErrorStatus reservedOperation3() override;
    /// 19: writes the fields the data's mask names into the stored room calculation.
    [[nodiscard]] Korv::ErrorStatus applyRoomCalculationData(ZevaDbQntRoomCalculation* calculation,
                                                             JnDbQntRoomCalculationData& data) override;
    /// 20: the stored building-part calculation into `data`.
    [[nodiscard]] Korv::ErrorStatus getBpCalculationEntities(const KvDbObjectId& calculation,
                                                             JnDbQntBpCalculationData& data) override;
    /// 21: stores the room calculation under its name; true when stored.
    bool saveRoomCalculation(JnDbQntRoomCalculationData& data) override;
    /// 22: stores the building-part calculation under its name.
    [[nodiscard]] Korv::ErrorStatus saveBpCalculation(JnDbQntBpCalculationData& data) override;
    /// 23: fills the rooms of `records` from the stored room calculation (null: none stored).
    [[nodiscard]] Korv::ErrorStatus collectRoomsOfCalculation(const KvDbObjectId& calculation,
                                                              JnDbQntRoomCalculationData& records) override;
    /// 24: the net quantities of an entity from its sub-areas (0 when recomputed).
    int calculateEntityQuantities(QzQntEntityData& record) override;
    /// 25: the record of one object at the room.
    [[nodiscard]] Korv::ErrorStatus createRoomSubEntityData(const QzDbObjectId& room, QzQntSubEntityData& record,
                                                            QzArray<int> naming) override;
    /// 26: one sub-area record's quantities and name.
    [[nodiscard]] Korv::ErrorStatus createRoomSubAreaData(QzQntSubAreaData& record, QzArray<int> naming,
                                                          bool withInternalId) override;
    /// 27: the VOB sum of the sub-areas into the entity's record.
    [[nodiscard]] Korv::ErrorStatus sumSubAreaVobAreas(QzQntEntityData& record) override;
    /// 28: the floor finishes of the group's rooms, one entry per member room in member
    /// order (nested groups give their rooms in their place). `finishes` is replaced.
    [[nodiscard]] Korv::ErrorStatus getRoomGroupFloorFinishes(const KvDbObjectId& group,
                                                              QzArray<CString>& finishes) override;
    /// 29, 30: the meter shown during a run (not owned).
    void setProgressMeter(QzProgressMeter* meter) override { mMeter = meter; }
    QzProgressMeter* progressMeter() const override { return mMeter; }
    /// 31: holds the detail-component manager of the UI framework; null lets go of it.
    void adoptHelperObject(JnDbDtlCompManager* manager) override;
    /// 32: the rooms measured anew, stored entries carried over.
    [[nodiscard]] Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms, QzArray<QzRoomQntData>& records,
                                                   const CString& name) override;
    /// 33: the room refurbishment test.
    bool matchesRefurbishClassification(const ZevaDbAreaRoom* room, bool ignoreDemolished) override;
    /// 34: the floor-finish refurbishment test: whether the picked object (an area room
    /// or a room group) is left out of a take-off by the refurbishment state of the floor
    /// finishes it stands for. `drawingName` names the drawing the object lies in (empty:
    /// the current one).
    bool getRoomSurfacesForFloorFinish(const KvDbObject* object, bool ignoreDemolished,
                                       const CString& drawingName) override;
    /// 35: empties the record's work-position lists (and its plies') and fills them
    /// again from the tender export, per property-set entry.
    void calculateWorkPositionValues(int buildingPartType, QzQuantitiesData* record) override;
    // 36 to 39: the body caches of the building-part and room calculations.
    [[nodiscard]] Korv::ErrorStatus activateBodyCaches() override;
    [[nodiscard]] Korv::ErrorStatus deactivateBodyCaches() override;
    [[nodiscard]] Korv::ErrorStatus activateRoomBodyCaches() override;
    [[nodiscard]] Korv::ErrorStatus deactivateRoomBodyCaches() override;
    // 40 to 45: the refurbishment filters. The host-id filters and
    // filterIdsByRefurbishSettings (mode 0: room-material switches, else contour
    // switches) keep every id without the refurbishment service; the filters of ids seen
    // through references are built by the calculation chain.
    [[nodiscard]] Korv::ErrorStatus filterIdsByRefurbishState(bool ignoreDemolished,
                                                              QzArray<QzDbObjectId>& ids) override;
    [[nodiscard]] Korv::ErrorStatus filterHostIdsByRefurbishState(bool ignoreDemolished,
                                                                  KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus filterIdsByRefurbishSettings(int mode, QzArray<QzDbObjectId>& ids) override;
    [[nodiscard]] Korv::ErrorStatus filterHostIdsByRefurbishSettings(bool forContour, KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus filterIdsAndTypesByRefurbishState(const QzArray<uint16_t>& selected,
                                                                      QzArray<QzDbObjectId>& ids) override;
    [[nodiscard]] Korv::ErrorStatus filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                          KvDbObjectIdArray& ids) override;

    /// The work-position amounts and quantities of a record and its plies (the
    /// building-part chain's own addition to the table).
    [[nodiscard]] Korv::ErrorStatus calculatePlyQuantities(short partType, QzQuantitiesData* record) override;

private:
    QzProgressMeter* mMeter = nullptr;
};

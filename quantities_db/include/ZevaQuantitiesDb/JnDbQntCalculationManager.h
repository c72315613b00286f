#pragma once
/// \file The quantity calculation service as the module core, the areas service
/// and every other module reach it. The service object is made on first use: by
/// an installed factory (tests install a double), else it is the module's output
/// manager. It declares every operation of the service's table; the stand-in
/// (JnDbQntCalculationStandIn) gives the answers of a service without calculation, and
/// the classes of the calculation chain build on it.
#include <cstdint>
#include <functional>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/QzQntEntityType.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/QzRoomQntKinds.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbDtlCompManager;
class JnDbQntBpCalculationData;
class JnDbQntRoomCalculationData;
class KvDbEntity;
class KvDbObject;
class QelGeProfile;
class QzAttrNode;
class QzProgressMeter;
class QzQntEntityData;
class QzQntSubAreaData;
class QzQntSubEntityData;
class ZevaDbAreaRoom;
class ZevaDbQntRoomCalculation;

class ZEVA_QNTDB_API JnDbQntCalculationManager {
public:
    using Factory = std::function<std::unique_ptr<JnDbQntCalculationManager>()>;
    virtual ~JnDbQntCalculationManager();
    JnDbQntCalculationManager(const JnDbQntCalculationManager&) = delete;
    JnDbQntCalculationManager& operator=(const JnDbQntCalculationManager&) = delete;

    /// The one service object, made by the installed factory on the first call
    /// (deleted when the factory changes or the module unloads).
    static JnDbQntCalculationManager& instance();
    /// Installs the factory and drops the current service object (the next
    /// instance() makes a new one); an empty factory restores the stand-in.
    static void setFactory(Factory factory);
    /// The classes of the calculation chain install the maker of their concrete
    /// form when the module loads (depth 1 building parts, 2 rooms, 3 outputs);
    /// without a factory of setFactory, instance() uses the deepest one installed.
    /// An empty factory removes that depth's maker.
    static void installChainFactory(int depth, Factory factory);

    // ---- the service's operations, in the order of its table.

    /// 2: a new stored room calculation with the data applied (the caller owns it).
    [[nodiscard]] virtual Korv::ErrorStatus createRoomCalculation(JnDbQntRoomCalculationData& data,
                                                                  ZevaDbQntRoomCalculation*& calculation) = 0;
    /// 3: every building part of the working drawing with all flags set.
    [[nodiscard]] virtual Korv::ErrorStatus collectEntitiesByStandardSelection(QzArray<QzQntEntityData>& records) = 0;
    /// 4: what the stored calculation's range and selection decide.
    [[nodiscard]] virtual Korv::ErrorStatus collectEntitiesOfCalculation(const KvDbObjectId& calculation,
                                                                         QzArray<QzQntEntityData>& records) = 0;
    // 5, 7 and 18: kept free for later use; they answer 1.
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation1() = 0;
    /// 6: the stored room calculation into `data`.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomCalculationData(const KvDbObjectId& calculation,
                                                                   JnDbQntRoomCalculationData& data) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation2() = 0;
    /// 8: the all-rooms flag of the stored room calculation.
    [[nodiscard]] virtual Korv::ErrorStatus getAllRoomsSelected(const KvDbObjectId& calculation, bool& all) = 0;
    /// 9: the stored building-part calculation named `data.name()` into `data`.
    [[nodiscard]] virtual Korv::ErrorStatus getBpCalculationData(JnDbQntBpCalculationData& data) = 0;
    // 10 to 12: the output into an attribute tree, built by the output managers. A tree
    // that lacks a node or cell (memory ran out) is answered with Korv::eNotCreated: it
    // misses a figure, and no bill may be written from it.
    [[nodiscard]] virtual Korv::ErrorStatus outputPropertySets(const QzQuantitiesData* quantities,
                                                               QzAttrNode* node) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus outputRoomObject(const JnDbQntRoomCalculationData& data, int kind,
                                                             QzAttrNode* node) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus outputEntityQuantities(const QzArray<QzQntEntityData>& records,
                                                                   const QzQntEntityType* typeCode, QzAttrNode* node,
                                                                   bool* wpWritten) = 0;
    /// 13: the room's boundary segments into `profile`.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomBoundarySegments(const QzDbObjectId& room,
                                                                    QelGeProfile* profile) = 0;
    /// 14: the length of a wall's boundary segments in `contour`.
    [[nodiscard]] virtual Korv::ErrorStatus
    getRoomBoundaryLengthAlongObject(const QelGeProfile& contour, const KvDbEntity* wall, const QzDbObjectId& wallId,
                                     bool& severalDirections, double& contactArea, double& length) = 0;
    /// 15: the wall area above a band of height `height` at the wall's foot.
    [[nodiscard]] virtual Korv::ErrorStatus getWallAreaBelowHeight(const QzQntEntityData& record, double height,
                                                                   double& area) = 0;
    /// 16: sets the change flags of every room of the stored room calculation.
    [[nodiscard]] virtual Korv::ErrorStatus markAreaChangingFlag(const KvDbObjectId& calculation, bool wallAreaChanged,
                                                                 bool slabAreaChanged) = 0;
    /// 17: merges new entity records into the stored calculation's entity list.
    [[nodiscard]] virtual Korv::ErrorStatus updateBpCalculationEntities(const KvDbObjectId& calculation,
                                                                        const QzArray<QzQntEntityData>& records) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation3() = 0;
    /// 19: writes the fields the data's mask names into the stored room calculation.
    [[nodiscard]] virtual Korv::ErrorStatus applyRoomCalculationData(ZevaDbQntRoomCalculation* calculation,
                                                                     JnDbQntRoomCalculationData& data) = 0;
    /// 20: the stored building-part calculation into `data`.
    [[nodiscard]] virtual Korv::ErrorStatus getBpCalculationEntities(const KvDbObjectId& calculation,
                                                                     JnDbQntBpCalculationData& data) = 0;
    /// 21: stores the room calculation under its name; true when stored.
    virtual bool saveRoomCalculation(JnDbQntRoomCalculationData& data) = 0;
    /// 22: stores the building-part calculation under its name.
    [[nodiscard]] virtual Korv::ErrorStatus saveBpCalculation(JnDbQntBpCalculationData& data) = 0;
    /// 23: fills the rooms of `records` from the stored room calculation (null: none stored).
    [[nodiscard]] virtual Korv::ErrorStatus collectRoomsOfCalculation(const KvDbObjectId& calculation,
                                                                      JnDbQntRoomCalculationData& records) = 0;
    /// 24: the net quantities of an entity from its sub-areas (0 when recomputed).
    virtual int calculateEntityQuantities(QzQntEntityData& record) = 0;
    /// 25: the record of one object at the room.
    [[nodiscard]] virtual Korv::ErrorStatus
    createRoomSubEntityData(const QzDbObjectId& room, QzQntSubEntityData& record, QzArray<int> naming) = 0;
    /// 26: one sub-area record's quantities and name.
    [[nodiscard]] virtual Korv::ErrorStatus createRoomSubAreaData(QzQntSubAreaData& record, QzArray<int> naming,
                                                                  bool withInternalId) = 0;
    /// 27: the VOB sum of the sub-areas into the entity's record.
    [[nodiscard]] virtual Korv::ErrorStatus sumSubAreaVobAreas(QzQntEntityData& record) = 0;
    /// 28: the floor finishes of the group's rooms, one entry per member room in member
    /// order (nested groups give their rooms in their place). `finishes` is replaced.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomGroupFloorFinishes(const KvDbObjectId& group,
                                                                      QzArray<CString>& finishes) = 0;
    /// 29, 30: the meter shown during a run (not owned).
    virtual void setProgressMeter(QzProgressMeter* meter) = 0;
    virtual QzProgressMeter* progressMeter() const = 0;
    /// 31: holds the detail-component manager of the UI framework; null lets go of it.
    virtual void adoptHelperObject(JnDbDtlCompManager* manager) = 0;
    /// 32: the rooms measured anew, stored entries carried over.
    [[nodiscard]] virtual Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms,
                                                           QzArray<QzRoomQntData>& records, const CString& name) = 0;
    /// 33: the room refurbishment test.
    virtual bool matchesRefurbishClassification(const ZevaDbAreaRoom* room, bool ignoreDemolished) = 0;
    /// 34: the floor-finish refurbishment test: whether the picked object (an area room
    /// or a room group) is left out of a take-off by the refurbishment state of the floor
    /// finishes it stands for. `drawingName` names the drawing the object lies in (empty:
    /// the current one).
    virtual bool getRoomSurfacesForFloorFinish(const KvDbObject* object, bool ignoreDemolished,
                                               const CString& drawingName) = 0;
    /// 35: empties the record's work-position lists (and its plies') and fills them
    /// again from the tender export, per property-set entry.
    virtual void calculateWorkPositionValues(int buildingPartType, QzQuantitiesData* record) = 0;
    // 36 to 39: the body caches of the building-part and room calculations.
    [[nodiscard]] virtual Korv::ErrorStatus activateBodyCaches() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus deactivateBodyCaches() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus activateRoomBodyCaches() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus deactivateRoomBodyCaches() = 0;
    // 40 to 45: the refurbishment filters (filterIdsByRefurbishSettings: mode 0 follows
    // the room-material switches, any other mode the contour switches); without the
    // refurbishment service they keep every id.
    [[nodiscard]] virtual Korv::ErrorStatus filterIdsByRefurbishState(bool ignoreDemolished,
                                                                      QzArray<QzDbObjectId>& ids) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsByRefurbishState(bool ignoreDemolished,
                                                                          KvDbObjectIdArray& ids) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus filterIdsByRefurbishSettings(int mode, QzArray<QzDbObjectId>& ids) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsByRefurbishSettings(bool forContour,
                                                                             KvDbObjectIdArray& ids) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus filterIdsAndTypesByRefurbishState(const QzArray<uint16_t>& selected,
                                                                              QzArray<QzDbObjectId>& ids) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                                  KvDbObjectIdArray& ids) = 0;

    /// The work-position amounts and quantities of a record and its plies (the
    /// building-part chain's own addition to the table).
    [[nodiscard]] virtual Korv::ErrorStatus calculatePlyQuantities(short partType, QzQuantitiesData* record) = 0;

protected:
    JnDbQntCalculationManager() = default;
};

#pragma once
/// \file The calculation manager of the quantity take-off as the module core
/// and the areas service reach it. The take-off's building-part and room
/// calculations replace these operations; until then the module's own manager
/// answers every calculation with 1 (not implemented) and leaves lists alone,
/// and tests install a manager of their own (`setInstance`).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbQntRoomCalculationData;
class QzProgressMeter;
class QzQntEntityData;
class QzQuantitiesData;

/// The quantities of one room as the areas service hands them out: the room,
/// its number and its description (each with the story in front when the
/// room's style asks for it). The kinds of quantities join with the room
/// calculation.
struct ZEVA_QNTDB_API QzRoomQntData {
    KvDbObjectId room;
    CString roomNumber, roomDescription;
};

class ZEVA_QNTDB_API JnDbQntCalculationManager {
public:
    virtual ~JnDbQntCalculationManager();
    /// The installed manager, else the module's own (made on the first call,
    /// deleted when the module unloads).
    static JnDbQntCalculationManager* instance();
    /// Installs a manager the caller keeps owning; null goes back to the module's own.
    static void setInstance(JnDbQntCalculationManager* manager);

    [[nodiscard]] virtual Korv::ErrorStatus activateBodyCaches();
    [[nodiscard]] virtual Korv::ErrorStatus deactivateBodyCaches();
    [[nodiscard]] virtual Korv::ErrorStatus activateRoomBodyCaches();
    [[nodiscard]] virtual Korv::ErrorStatus deactivateRoomBodyCaches();
    [[nodiscard]] virtual Korv::ErrorStatus calculatePlyQuantities(short partType, QzQuantitiesData* record);
    [[nodiscard]] virtual Korv::ErrorStatus collectEntitiesByStandardSelection(QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus collectEntitiesOfCalculation(const KvDbObjectId& calculation,
                                                                         QzArray<QzQntEntityData>& records);
    /// Fills the rooms of `records` from the stored room calculation (null: none stored).
    [[nodiscard]] virtual Korv::ErrorStatus collectRoomsOfCalculation(const KvDbObjectId& calculation,
                                                                      JnDbQntRoomCalculationData& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms,
                                                           QzArray<QzRoomQntData>& records, const CString& name);
    [[nodiscard]] virtual Korv::ErrorStatus getWallAreaBelowHeight(const QzQntEntityData& record, double height,
                                                                   double& area);
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsByRefurbishState(bool ignoreDemolished,
                                                                          KvDbObjectIdArray& ids);
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsByRefurbishSettings(bool forContour, KvDbObjectIdArray& ids);
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                                  KvDbObjectIdArray& ids);

    /// The meter shown during a run (not owned).
    void setProgressMeter(QzProgressMeter* meter) { mMeter = meter; }
    QzProgressMeter* progressMeter() const { return mMeter; }

protected:
    JnDbQntCalculationManager() = default;

private:
    QzProgressMeter* mMeter = nullptr;
};

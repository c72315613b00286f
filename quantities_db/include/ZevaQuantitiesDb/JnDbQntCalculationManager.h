#pragma once
/// \file The quantity calculation service as the module core, the areas service
/// and every other module reach it. The service object is made on first use: by
/// an installed factory (tests install a double), else it is the module's output
/// manager. This class's own operations answer 1 (not implemented) and leave lists
/// alone, and its refurbishment filters keep every id; the classes of the calculation
/// chain override them.
#include <functional>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/QzRoomQntKinds.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbQntRoomCalculationData;
class QzAttrNode;
class QzProgressMeter;
class QzQntEntityData;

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

    /// Empties the record's work-position lists (and its plies') and fills them
    /// again from the tender export, per property-set entry.
    virtual void calculateWorkPositionValues(int buildingPartType, QzQuantitiesData* record);
    /// Sets the change flags of every room of the stored room calculation.
    [[nodiscard]] virtual Korv::ErrorStatus markAreaChangingFlag(const KvDbObjectId& calculation,
                                                                 bool wallAreaChanged, bool slabAreaChanged);
    /// The all-rooms flag of the stored room calculation.
    [[nodiscard]] virtual Korv::ErrorStatus getAllRoomsSelected(const KvDbObjectId& calculation, bool& all);
    // Kept free for later use; they answer 1.
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation1();
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation2();
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation3();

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
    /// The same for objects seen through references: mode 0 follows the room-material
    /// switches, any other mode the contour switches.
    [[nodiscard]] virtual Korv::ErrorStatus filterIdsByRefurbishSettings(int mode, QzArray<QzDbObjectId>& ids);
    [[nodiscard]] virtual Korv::ErrorStatus filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                                  KvDbObjectIdArray& ids);

    // The output into an attribute tree, built by the output managers; here
    // they write nothing and answer 3 (no writer).
    [[nodiscard]] virtual Korv::ErrorStatus outputPropertySets(const QzQuantitiesData* quantities, QzAttrNode* node);
    [[nodiscard]] virtual Korv::ErrorStatus outputRoomObject(const JnDbQntRoomCalculationData& data, int kind,
                                                             QzAttrNode* node);
    [[nodiscard]] virtual Korv::ErrorStatus outputEntityQuantities(const QzArray<QzQntEntityData>& records,
                                                                   const int* typeCode, QzAttrNode* node,
                                                                   bool* wpWritten);

    /// The meter shown during a run (not owned).
    void setProgressMeter(QzProgressMeter* meter) { mMeter = meter; }
    QzProgressMeter* progressMeter() const { return mMeter; }

protected:
    JnDbQntCalculationManager() = default;

private:
    QzProgressMeter* mMeter = nullptr;
};

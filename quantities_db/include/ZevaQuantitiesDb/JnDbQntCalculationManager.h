#pragma once
/// \file The quantity calculation service as every module reaches it. The
/// service object is made on first use by a factory that the output module
/// installs (tests install a double); without one, a service that answers
/// every operation with "not implemented" (1) stands in.
#include <functional>
#include <memory>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_QNTDB_API JnDbQntCalculationManager {
public:
    using Factory = std::function<std::unique_ptr<JnDbQntCalculationManager>()>;
    virtual ~JnDbQntCalculationManager();
    JnDbQntCalculationManager(const JnDbQntCalculationManager&) = delete;
    JnDbQntCalculationManager& operator=(const JnDbQntCalculationManager&) = delete;

    /// The one service object, made by the installed factory on the first call.
    static JnDbQntCalculationManager& instance();
    /// Installs the factory and drops the current service object (the next
    /// instance() makes a new one); an empty factory restores the stand-in.
    static void setFactory(Factory factory);

    /// Empties the record's work-position lists (and its plies') and fills them
    /// again from the tender export, per property-set entry.
    virtual void calculateWorkPositionValues(int buildingPartType, QzQuantitiesData* record) = 0;
    /// Sets the change flags of every room of the stored room calculation.
    [[nodiscard]] virtual Korv::ErrorStatus markAreaChangingFlag(const KvDbObjectId& calculation,
                                                                 bool wallAreaChanged, bool slabAreaChanged) = 0;
    /// The all-rooms flag of the stored room calculation.
    [[nodiscard]] virtual Korv::ErrorStatus getAllRoomsSelected(const KvDbObjectId& calculation, bool& all) = 0;
    // Kept free for later use; the implementation answers 1.
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation1() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation2() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus reservedOperation3() = 0;

protected:
    JnDbQntCalculationManager() = default;
};

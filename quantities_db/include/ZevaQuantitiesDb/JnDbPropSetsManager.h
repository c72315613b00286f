#pragma once
/// \file The property-set service of the take-off: which property-set
/// definitions of the drawing and of its attached references apply to which
/// building-part type, keeping a range's property-set list and per-type
/// selections up to date, numbering properties for the selection dialog, and
/// reading the selected property values of one object as texts.
///
/// Callers set the cached data stale with setDataUpdated(false) whenever the
/// drawing may have changed, then refresh a range with getProps; the dialog uses
/// getEntityIndexes and getCommonRanges. The calculation hands its range to
/// setPropSetsData once and calls getEntityPropValues per object.
#include <memory>

#include "ZevaBaseDb/QzDbPropSetsRange.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"

class KvDbEntity;
class ZevaIfGaebExport;

/// Building-part types of a range's per-type columns (0 to 21), as the
/// property-set service numbers them. Distinct from the output's entity types.
enum class QzRangeBpType : int {
    kWall = 0,
    kCurtainWall = 1,
    kCurtainWallUnit = 2,
    kWindow = 3,
    kDoor = 4,
    kOpening = 5,
    kWindowAssembly = 6,
    kColumnMember = 7,
    kOtherMember = 8,
    kSlab = 9,
    kStair = 10,
    kRailing = 11,
    kRoof = 12,
    kRoofSlab = 13,
    kCompositeRoof = 14,
    kMassElement = 15,
    kMassGroup = 16,
    kMvBlock = 17,
    kBlockReference = 18,
    k2dElement = 19,
    kNewBreakThrough = 20,
    kClosedBreakThrough = 21,
};
constexpr int kQzRangeBpTypeCount = 22;
namespace zq {
/// The type a range column number (as a selection entry holds it) stands for; a number no
/// enumerator names is kept as it is.
constexpr QzRangeBpType rangeBpTypeOfColumn(int column) { return static_cast<QzRangeBpType>(column); }
/// The column number of a range type in the per-type lists.
constexpr int rangeColumnOf(QzRangeBpType type) { return static_cast<int>(type); }
} // namespace zq

class ZEVA_QNTDB_API JnDbPropSetsManager {
public:
    /// The module's service, made on the first call; it lives until the module unloads.
    static JnDbPropSetsManager& instance();
    virtual ~JnDbPropSetsManager();
    JnDbPropSetsManager(const JnDbPropSetsManager&) = delete;
    JnDbPropSetsManager& operator=(const JnDbPropSetsManager&) = delete;

    /// Appends the positions in `sets` of the sets whose definitions apply to the
    /// type (each definition name once). Nothing for a type outside 0..21 or
    /// before the first refresh.
    virtual void getEntityIndexes(int type, QzArray<QzPropSetData> sets, QzArray<int>& indexes) = 0;
    /// Numbers the properties of all sets consecutively; appends one list per set.
    virtual void getCommonRanges(int type, QzArray<QzPropSetData> sets, QzArray<QzArray<int>>& ranges) = 0;
    /// Refreshes the range from the working drawing and its references while the
    /// cached data is stale; selections follow their sets and properties by name.
    virtual void getProps(QzDbPropSetsRange& range, bool excludeWorkPositions) = 0;
    /// The range of the running calculation.
    virtual void setPropSetsData(QzDbPropSetsRange range) = 0;
    /// The selected property values of the object, as texts, by the range last
    /// given to setPropSetsData. 3 for no object, an object of no building-part
    /// type, or a selection list of the type that does not fit the range's sets.
    [[nodiscard]] virtual Korv::ErrorStatus getEntityPropValues(KvDbEntity* entity, QzArray<QzPropSetData>& values) = 0;
    virtual void setDataUpdated(bool updated) = 0;

protected:
    JnDbPropSetsManager();

private:
    static std::unique_ptr<JnDbPropSetsManager> mInstance;
};

/// The tender-export service, or null when the tender-export module is not loaded.
ZEVA_QNTDB_API ZevaIfGaebExport* queryIfGaebExport();

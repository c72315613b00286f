#pragma once
// The property-set service's implementation, shared by its two sources: the
// definitions and range refresh (JnDbPropSetsManager.cpp) and the values of an
// object (JnDbPropSetsValues.cpp).
#include <string>
#include <vector>

#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

class JnDbPropSetsManagerImp : public JnDbPropSetsManager {
public:
    JnDbPropSetsManagerImp();
    ~JnDbPropSetsManagerImp() override;

    void getEntityIndexes(int type, QzArray<QzPropSetData> sets, QzArray<int>& indexes) override;
    void getCommonRanges(int type, QzArray<QzPropSetData> sets, QzArray<QzArray<int>>& ranges) override;
    void getProps(QzDbPropSetsRange& range, bool excludeWorkPositions) override;
    void setPropSetsData(QzDbPropSetsRange range) override;
    [[nodiscard]] Korv::ErrorStatus getEntityPropValues(KvDbEntity* entity, QzArray<QzPropSetData>& values) override;
    void setDataUpdated(bool updated) override;

    /// The 22 rows of the type table: host class names, each followed by "|".
    static const wchar_t* const* typeRows();

private:
    QzDbPropSetsRange rangeData;
    QzArray<CString> classTable;
    bool dataUpdated = false;
};

namespace zq {
/// A row of the type table split at "|".
std::vector<std::wstring> splitClassRow(const wchar_t* row);
/// The definitions of the working drawing (dictionary order), then those of each
/// attached, resolved and inserted reference (block-table order). False when
/// the working drawing has no usable definition dictionary. `drawingCount`
/// receives the number of the drawing's own definitions.
bool collectPropertySetDefs(KvDbDatabase* db, KvDbObjectIdArray& ids, int* drawingCount = nullptr);
/// A selection list split into its groups: the leading marker moved to the end
/// and the list cut at every marker. The list must start with the marker.
std::vector<std::vector<int>> selectionGroups(const QzArray<int>& selection);
} // namespace zq

/// \file The fields of one line of the building-part exchange file, chosen by
/// the kind of quantity record: pieces for fillings, blocks and assemblies,
/// volumes for members and solids, areas for slabs, roofs, stairs and
/// railings, lengths for curves.
#include <type_traits>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"

namespace {

struct LineKind {
    unsigned kind, unit, prefix;
    double value;
    CString material;
};

template <class T>
const T* as(const QzQuantitiesData* record) {
    return dynamic_cast<const T*>(record);
}

bool chooseLine(const QzQuantitiesData* record, double L, bool byArea, LineKind& line) {
    const double A = L * L, V = L * L * L;
    if (auto* r = as<QzQntWindowData>(record)) {
        line = {8515, 8545, 8549, 1, r->material};
    } else if (as<QzQntOpeningData>(record) != nullptr) {
        line = {8517, 8545, 8551, 1, CString()};
    } else if (as<QzQntFilingData>(record) != nullptr) {
        line = {8516, 8545, 8550, 1, CString()};
    } else if (auto* r = as<QzQntRoofSlabData>(record)) {
        line = byArea ? LineKind{8525, 8543, 8559, r->area * A, r->material}
                      : LineKind{8525, 8544, 8559, r->volume * V, r->material};
    } else if (auto* r = as<QzQntSlabData>(record)) {
        line = byArea ? LineKind{8522, 8543, 8556, r->area * A, r->material}
                      : LineKind{8522, 8544, 8556, r->volume * V, r->material};
    } else if (auto* r = as<QzQntBeamData>(record)) {
        line = {8519, 8544, 8553, r->volume * V, r->material};
    } else if (auto* r = as<QzQntColumnData>(record)) {
        line = {8520, 8544, 8554, r->volume * V, r->material};
    } else if (auto* r = as<QzQntStructureData>(record)) {
        line = {8521, 8544, 8555, r->volume * V, r->material};
    } else if (auto* r = as<QzQntRoofData>(record)) {
        line = byArea ? LineKind{8524, 8543, 8558, r->exteriorSurface * A, r->material}
                      : LineKind{8524, 8544, 8558, r->volume * V, r->material};
    } else if (auto* r = as<QzQnt3dSolidData>(record)) {
        line = {8528, 8544, 8562, r->volume * V, r->material};
    } else if (auto* r = as<QzQntStairData>(record)) {
        line = {8577, 8543, 8585, r->floorArea * A, r->material};
    } else if (auto* r = as<QzQntRailingData>(record)) {
        line = {8576, 8543, 8586, r->area * A, r->material};
    } else if (auto* r = as<QzQntAssemblyData>(record)) {
        line = {8518, 8545, 8552, 1, r->material};
    } else if (as<QzQntMVBlockData>(record) != nullptr) {
        line = {8530, 8545, 8564, 1, CString()};
    } else if (as<QzQntBlockData>(record) != nullptr) {
        line = {8531, 8545, 8565, 1, CString()};
    } else if (auto* r = as<QzQntPLineData>(record)) {
        line = {8533, 8542, 8567, r->length * L, CString()};
    } else if (auto* r = as<QzQntWallData>(record)) {
        line = byArea ? LineKind{8512, 8543, 8546, r->area * A, r->material}
                      : LineKind{8512, 8544, 8546, r->volume * V, r->material};
    } else {
        return false;
    }
    return true;
}

} // namespace

bool JnUiQntPropSheet::lineValues(JnUiQntPropSheet* /*sheet*/, const KvDbObjectId& /*object*/,
                                  const QzQuantitiesData* record, bool /*mainLine*/, CString& text, CString& kind,
                                  CString& style, CString& unit, double& value, int& index, CString& identifier,
                                  unsigned& number, int position, bool byArea, int elementType, int subAreaKind) {
    // Break-throughs are never written on their own.
    if (elementType == 24 || elementType == 25 || record == nullptr) return false;
    const double L = zeva::quantities::drawingUnitFactor();
    LineKind line;
    if (!chooseLine(record, L, byArea, line)) return false;
    if (subAreaKind != 8 && subAreaKind != 15) index = 0;
    text = line.material;
    kind = zeva::quantities::text(line.kind);
    style = record->styleName;
    unit = zeva::quantities::text(line.unit);
    value = line.value;
    if (position >= 0 && position < record->mainIds.GetSize()) number = record->mainIds[position];
    identifier = QzUiUtils::createAllrightId(zeva::quantities::text(line.prefix), static_cast<int>(number)).GetString();
    return true;
}

/// \file The areas dialog manager: access, precisions and rounding.
#include "ZevaAreasUi/JnUiAreasDialogManager.h"

#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelprofile/QelGeRing.h"

namespace {
std::unique_ptr<JnUiAreasDialogManager>& managerHolder() {
    static std::unique_ptr<JnUiAreasDialogManager> holder;
    return holder;
}
} // namespace

JnUiAreasDialogManager& JnUiAreasDialogManager::instance() {
    std::unique_ptr<JnUiAreasDialogManager>& holder = managerHolder();
    if (!holder) holder.reset(new JnUiAreasDialogManager());
    return *holder;
}

JnUiAreasDialogManager::~JnUiAreasDialogManager() = default;

void JnUiAreasDialogManager::getPrecisions(double& length, double& area, double& volume, short* roundingType) {
    double l = 2, a = 2, v = 2;
    short type = 0;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        l = vars->lengthPrecision();
        a = vars->areaPrecision();
        v = vars->volumePrecision();
        if (roundingType != nullptr && vars->useAreaRounding()) {
            type = static_cast<short>(vars->areaRoundingType());
            a = vars->areaRoundingValue();
        }
        vars->close();
    }
    length = l;
    area = a;
    volume = v;
    if (roundingType != nullptr) *roundingType = type;
}

void JnUiAreasDialogManager::roundArea(short roundingType, double stepOrPrecision, double value, double& rounded,
                                       double* decimals) {
    (void)JnDbAreaRoomManager::instance().roundAreaValues(roundingType, stepOrPrecision, value, rounded, decimals);
}

bool JnUiAreasDialogManager::editAreaRoom(JnDbAreaRoomData& data, int mode, bool* displayChanged) {
    // The settings saved after the sheet read the mode too: only a new room stores its number.
    setMode(mode);
    editMode = mode;
    // Null: the host main frame owns the sheet.
    JnUiAreaRoomPropSheet sheet(nullptr, 0, 0);
    if (mode == 2) sheet.enableMultiSelectMode(true);
    sheet.setRoomData(data);
    sheet.enableMruAndPreview(false);
    auto* attributes = dynamic_cast<JnUiFreeAttributesGrid*>(sheet.getProperty(1152));
    if (sheet.DoModal() != IDOK) {
        // Indexes handed out for attributes added in the cancelled sheet go back.
        if (attributes != nullptr) attributes->rollbackIndexes();
        return false;
    }
    if (displayChanged != nullptr) *displayChanged = sheet.isDisplayChanged();
    (void)sheet.getRoomData(data); // a control the sheet lacks leaves the record's value
    if (attributes != nullptr) attributes->commitIndexes();
    return true;
}

bool JnUiAreasDialogManager::getRoomParameterRow(int index, JnUiRoomParameterRow& row) {
    JnUiRoomParameters table;
    if (index < 0 || index >= table.rowCount()) return false;
    row.roomType = table.roomTypes[index];
    row.accountability = table.percentages[index];
    row.usageType = table.usageTypes[index];
    row.detailedUsage = table.detailedUsages[index];
    row.nfaDivision = table.nfaDivisions[index];
    row.materialStyle = table.materialStyles[index];
    return true;
}

bool isClockwiseRing(const QelGeRing& ring) { return ring.area() < 0.0; }

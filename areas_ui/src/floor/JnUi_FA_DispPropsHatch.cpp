/// \file The usage-type hatches of floor areas.
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"

#include "../core/JnUiGridLayout.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorHatchDispPropGrid.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {

// Texts of the usage types 1..19 by collection type (0 DIN 277 of 1987, 1 of 2005, 2 of 2016).
constexpr unsigned kUsageTexts[3][19] = {
    {8256, 8257, 8258, 8259, 8260, 8261, 8262, 8263, 8264, 8265, 8266, 8267, 8268, 8269, 8270, 8271, 8272, 8273, 8274},
    {8039, 8040, 8041, 8042, 8043, 8044, 8045, 8046, 8047, 8048, 8049, 8050, 8051, 8052, 8053, 8063, 8064, 8065, 8066},
    {8039, 8040, 8079, 8042, 8043, 8044, 8045, 8080, 8047, 8048, 8049, 8050, 8051, 8052, 8053, 8082, 8083, 8084, 8081}};

JnUiFloorHatchDispPropGrid* hatchGrid(const QzUiCompositeProperty& dialog) {
    return dynamic_cast<JnUiFloorHatchDispPropGrid*>(dialog.getProperty(JnUi_FA_DispPropsHatch::kGrid));
}

} // namespace

int countDisplayComponents(const QzDbPropsData* data) {
    // The flat count covers the plain components and those of every sub-record.
    return data != nullptr ? static_cast<int>(data->numComponents()) : 0;
}

JnUi_FA_DispPropsHatch::JnUi_FA_DispPropsHatch(CWnd* parent)
    : QzUiDialog(L"ZevaAreasUi", kTemplate, parent, 3, false, false, 0, 0, false, 1533) {
    addProperty(new JnUiFloorHatchDispPropGrid(kGrid));
}

JnUi_FA_DispPropsHatch::~JnUi_FA_DispPropsHatch() = default;

CString JnUi_FA_DispPropsHatch::usageTypeName(int index) const {
    if (index < 1 || index > 19 || mCollectionType < 0 || mCollectionType > 2) return L"???";
    return zeva::areas::qntDbText(kUsageTexts[mCollectionType][index - 1]);
}

bool JnUi_FA_DispPropsHatch::setPropsData(QzDbPropsData* data) {
    if (data == nullptr) return false;
    mData = data;
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    JnUiFloorHatchDispPropGrid* grid = hatchGrid(*this);
    if (grid == nullptr) return true;
    QzArray<JnUiAreaDispPropsGridUsedComp>& used = grid->usedComponents();
    used.RemoveAll();
    const int count = countDisplayComponents(data);
    for (int c = kFirstUsageComponent; c < count; ++c) {
        JnUiAreaDispPropsGridUsedComp row;
        row.index = c;
        row.name = usageTypeName(c - (kFirstUsageComponent - 1));
        used.Add(row);
    }
    grid->setVal(QzDbPropsDataPtr(data));
    return true;
}

BOOL JnUi_FA_DispPropsHatch::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"DispPropsHatch Position");
    return TRUE;
}

QelRmCString JnUi_FA_DispPropsHatch::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

bool JnUi_FA_DispPropsHatch::saveDialogSettings() {
    zeva::areas::storeGridLayout(hatchGrid(*this), kGrid, L"Areas_Room\\Dialog", true);
    return true;
}

bool JnUi_FA_DispPropsHatch::restoreDialogSettings() {
    zeva::areas::storeGridLayout(hatchGrid(*this), kGrid, L"Areas_Room\\Dialog", false);
    return true;
}

void JnUi_FA_DispPropsHatch::childWasChanged(QzUiAbstractProperty*, unsigned int) {
    setModified(true);
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

/// \file The floor-area hatch dialog.
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"

#include "ZevaAreasUi/JnUiFA_DispPropPage.h"
#include "ZevaAreasUi/JnUiFloorHatchDispPropGrid.h"
#include "ZevaBaseDb/QzDispCompData.h"

JnUi_FA_DispPropsHatch::JnUi_FA_DispPropsHatch(CWnd* parent) : QzUiDialog(L"ZevaAreasUi", kTemplate, parent) {
    addProperty(new JnUiFloorHatchDispPropGrid(kGrid));
}

JnUi_FA_DispPropsHatch::~JnUi_FA_DispPropsHatch() = default;

void JnUi_FA_DispPropsHatch::setDispProps(QzDbPropsData* data) {
    auto* grid = dynamic_cast<JnUiFloorHatchDispPropGrid*>(getProperty(kGrid));
    if (grid == nullptr) return;
    // One row per hatch component, named as the component is.
    grid->usedComponents().RemoveAll();
    const int64_t count = data != nullptr ? data->numComponents() : 0;
    for (int64_t i = JnUiFA_DispPropPage::kFirstHatch; i < count; ++i) {
        QzDispCompData* component = nullptr;
        if (!data->getDataAt(i, component) || component == nullptr) continue;
        JnUiAreaDispPropsGridUsedComp used;
        used.index = i;
        used.name = component->name() != nullptr ? component->name() : L"";
        delete component;
        grid->usedComponents().Add(used);
    }
    grid->setVal(QzDbPropsDataPtr(data));
}

void JnUi_FA_DispPropsHatch::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == kGrid) setModified(true);
    QzUiDialog::childWasChanged(child, code);
}

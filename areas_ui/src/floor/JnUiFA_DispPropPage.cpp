/// \file The floor-area display-properties page.
#include "ZevaAreasUi/JnUiFA_DispPropPage.h"

#include <memory>

#include "../rooms/JnUiAreaCellText.h"
#include "ZevaAreasUi/JnUiAreaDispPropGrid.h"
#include "ZevaAreasUi/JnUiAreaFloorStyleManager.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreasPropertySheet.h"
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"

namespace {
const wchar_t kSection[] = L"Areas_FloorAreas\\Dialog";
} // namespace

JnUiFA_DispPropPage::JnUiFA_DispPropPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : JnUiAreaRoomDispProps(moduleName, templateId, resizeLayoutId, ZevaDictAreaFloorStyle::desc()) {
    addProperty(new QzUiButton(kFloorOthers, false));
}

JnUiFA_DispPropPage::~JnUiFA_DispPropPage() = default;

bool JnUiFA_DispPropPage::saveDialogSettings() {
    if (JnUiAreaDispPropGrid* g = grid()) {
        g->saveColumnSizesToReg(kGrid, kSection);
        if (g->allowSorting()) g->saveSortOrderToReg(kGrid, kSection);
    }
    return true;
}

bool JnUiFA_DispPropPage::restoreDialogSettings() {
    if (JnUiAreaDispPropGrid* g = grid()) {
        g->restoreColumnSizesFromReg(kGrid, kSection);
        if (g->allowSorting()) g->restoreSortOrderFromReg(kGrid, kSection);
    }
    return true;
}

bool JnUiFA_DispPropPage::getComponentNames(QzArray<JnUiAreaDispPropsGridUsedComp>& names) {
    names.RemoveAll();
    const bool din2016 = ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2;
    const CString unit = L" " + zeva::areas::areaUnitText();
    auto t = [](unsigned id) { return zeva::areas::text(id); };
    // The areas in the table's order; the third is the net area of the edition.
    const unsigned areas[3] = {1832, 1831, din2016 ? 1894u : 1833u};
    std::vector<CString> list;
    for (unsigned area : areas) {
        list.push_back(t(area) + unit);
        list.push_back(t(area) + L"%");
    }
    if (din2016) {
        for (unsigned area : areas)
            for (unsigned category : {1895u, 1896u}) list.push_back(t(area) + t(category) + unit);
    } else {
        for (unsigned area : areas)
            for (unsigned category : {1866u, 1867u, 1868u}) list.push_back(t(area) + t(category) + unit);
    }
    list.push_back(t(1829));
    for (size_t i = 0; i < list.size(); ++i) {
        JnUiAreaDispPropsGridUsedComp name;
        name.index = static_cast<int64_t>(i);
        name.name = list[i];
        names.Add(name);
    }
    return true;
}

bool JnUiFA_DispPropPage::editHatches(QzDbPropsData* data) {
    if (data == nullptr) return false;
    std::unique_ptr<QzDbPropsData> clone(dynamic_cast<QzDbPropsData*>(data->clone()));
    if (clone == nullptr) return false;
    JnUi_FA_DispPropsHatch dialog(this);
    // False only for no record, ruled out above.
    (void)dialog.setPropsData(clone.get());
    const bool changed = dialog.DoModal() == IDOK && dialog.isModified();
    if (!changed) return false;
    // Only the hatch components come back; the texts are the grid's.
    for (int64_t i = kFirstHatch; i < data->numComponents(); ++i) {
        QzDispCompData* component = nullptr;
        if (!clone->getDataAt(i, component) || component == nullptr) continue;
        (void)data->setDataAt(i, component);
        delete component;
    }
    return true;
}

CString JnUiFA_DispPropPage::storeStyleData() {
    JnDbAreaFloorStyleData style;
    if (QzUiCatalogGroup* group = catalogGroup()) {
        style.name = isStyleChanging() ? group->getOldName() : group->getSelectedName();
        style.description = isStyleChanging() ? group->getOldDescription() : group->getSelectedDescription();
    }
    bool inSheet = false;
    for (QzUiCompositeProperty* c = getContainer(); c != nullptr && !inSheet; c = c->getContainer())
        inSheet = dynamic_cast<JnUiFloorAreasPropertySheet*>(c) != nullptr;
    if (!inSheet) return style.name;
    JnDbAreaFloorManager& floors = JnDbAreaFloorManager::instance();
    ZevaDbFloorArea* edited = floors.currentFloorArea();
    const bool editing = JnUiAreasDialogManager::instance().editMode == 1 && edited != nullptr;
    const bool upgraded = editing && edited->upgradeOpen() == Korv::eOk;
    (void)JnUiAreaFloorStyleManager::instance()->saveStyleData(style);
    if (upgraded) (void)edited->downgradeOpen();
    if (editing) floors.setCurrentFloorArea(edited);
    return style.name;
}

/// \file The display page of the room sheet.
#include <memory>

#include "../styles/JnUiStampRows.h"
#include "JnUiBoundControl.h"
#include "ZevaAreasUi/JnUiAreaDispPropGrid.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiAreaRoomStyleManager.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUiRoomDispPropsPage.h"
#include "ZevaAreasUi/JnUiSubAreasDispProps.h"
#include "ZevaAreasUi/JnUi_FA_DispPropsHatch.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispPropsAreaRoomOther.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"

JnUiRoomDispPropsPage::JnUiRoomDispPropsPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : JnUiAreaRoomDispProps(moduleName, templateId, resizeLayoutId, ZevaDictAreaRoomStyle::desc()) {
    addProperty(new QzUiButton(kRoomOthers, false));
    addProperty(new QzUiButton(kStoryToNumber, false));
    addProperty(new QzUiButton(kStoryToName, false));
}

JnUiRoomDispPropsPage::~JnUiRoomDispPropsPage() = default;

bool JnUiRoomDispPropsPage::saveDialogSettings() {
    zeva::areas::storeGridSettings(*this, L"Areas_Room\\Dialog", true);
    return true;
}

bool JnUiRoomDispPropsPage::restoreDialogSettings() {
    zeva::areas::storeGridSettings(*this, L"Areas_Room\\Dialog", false);
    return true;
}

bool JnUiRoomDispPropsPage::getComponentRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) {
    using zeva::areas::addStampRow;
    using zeva::areas::text;
    rows.RemoveAll();
    zeva::areas::addStampHeadRows(rows);
    addStampRow(rows, text(1819));
    // The DIN 277 (2016) collection has one row where the others have two.
    if (static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType()) == 2) {
        addStampRow(rows, text(1897));
    } else {
        addStampRow(rows, text(1820));
        addStampRow(rows, text(1821));
    }
    for (unsigned id : {1822u, 1825u, 1826u, 1827u}) addStampRow(rows, text(id));
    zeva::areas::addStampAttributeRows(rows);
    for (unsigned id : {5050u, 5051u, 5062u, 1828u, 1829u, 1893u, 1830u}) addStampRow(rows, text(id));
    return true;
}

bool JnUiRoomDispPropsPage::callOthersDialog(QzDbPropsData* data) {
    if (data == nullptr) return false;
    std::unique_ptr<QzDbAbstractNodeData> cloned(data->clone());
    auto* copy = dynamic_cast<QzDbPropsData*>(cloned.get());
    if (copy == nullptr) return false;
    JnUiSubAreasDispProps dialog(this);
    (void)dialog.setData(copy);
    if (dialog.DoModal() != IDOK) return false;
    (void)dialog.getData(copy); // it always takes the switch over; only a null record answers at all
    if (!dialog.isModified()) return false;
    // Only the sub-areas' components and the further display data come back.
    const int count = countDisplayComponents(data);
    for (int i = JnUiSubAreasDispProps::kFirstComponent; i < count; ++i) {
        QzDispCompData* component = nullptr;
        if (!copy->getDataAt(i, component) || component == nullptr) continue;
        const std::unique_ptr<QzDispCompData> owned(component);
        // False only for an index outside the record; the index comes from the record itself.
        (void)data->setDataAt(i, owned.get());
    }
    const std::unique_ptr<QzDbAbstractOtherData> other(copy->otherData());
    if (auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get())) data->setOtherData(*room);
    return true;
}

bool JnUiRoomDispPropsPage::showOtherData(QzDbPropsData* data) {
    auto* toNumber = zeva::areas::boundControl<QzUiButton>(*this, kStoryToNumber);
    auto* toName = zeva::areas::boundControl<QzUiButton>(*this, kStoryToName);
    if (toNumber == nullptr || toName == nullptr || data == nullptr) return false;
    const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
    auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get());
    if (room == nullptr) return false;
    toNumber->setVal(room->addStoryToNumber() ? 1 : 0);
    toName->setVal(room->addStoryToName() ? 1 : 0);
    return true;
}

// In a multiple selection the switches are offered only while style and level are the same for all rooms.
void JnUiRoomDispPropsPage::updateStorySwitches() {
    if (!isMultiSelectModeEnabled()) return;
    const QzUiAbstractProperty* style = getProperty(kStyleList);
    const QzUiAbstractProperty* source = getProperty(kSource);
    const bool same = !(style != nullptr && style->isMultiSelect()) && !(source != nullptr && source->isMultiSelect());
    for (unsigned id : {kStoryToNumber, kStoryToName})
        if (auto* button = zeva::areas::boundControl<QzUiButton>(*this, id); button != nullptr && button->GetSafeHwnd())
            button->EnableWindow(same ? TRUE : FALSE);
}

bool JnUiRoomDispPropsPage::initialize() {
    if (!JnUiAreaRoomDispProps::initialize()) return false;
    updateStorySwitches();
    return true;
}

void JnUiRoomDispPropsPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    JnUiAreaRoomDispProps::childWasChanged(child, code);
    const unsigned id = child != nullptr ? child->getId() : 0u;
    if (id == kSource || (id == kCatalogGroup && code == QzUiCatalogGroup::kSelectionChanged)) updateStorySwitches();
    if (id == kStoryToNumber || id == kStoryToName) {
        JnUiAreaDispPropGrid* g = grid();
        QzDbPropsData* data = g != nullptr ? g->getVal().get() : nullptr;
        auto* button = zeva::areas::boundControl<QzUiButton>(*this, id);
        if (data != nullptr && button != nullptr) {
            const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
            if (auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get())) {
                if (id == kStoryToNumber) room->setAddStoryToNumber(button->getVal() == 1);
                else room->setAddStoryToName(button->getVal() == 1);
                data->setOtherData(*room);
            }
        }
        if (g != nullptr) {
            (void)QzDbDispPropsManager::instance().restoreContent();
            setModified(currentSource() == QzDispPropSourceData::kStyle);
        }
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
}

CString JnUiRoomDispPropsPage::saveStyle() {
    CString name, description;
    zeva::areas::styleNameAndDescription(catalogGroup(), styleChanging, name, description);
    JnDbAreaRoomStyleData style;
    style.name = name;
    style.description = description;
    auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer());
    if (sheet == nullptr) return name;
    if (auto* attributes = zeva::areas::boundControl<JnUiFreeAttributesGrid>(*sheet, 1152))
        zeva::areas::appendStyleAttributes(attributes->getVal(), style.freeAttributes);
    JnDbAreaRoomManager& rooms = JnDbAreaRoomManager::instance();
    ZevaDbAreaRoom* room = rooms.currentRoom();
    const bool existing = JnUiAreasDialogManager::instance().editMode == 1 && room != nullptr;
    // The edited room stays open while its style is written; it is writable meanwhile.
    if (existing) (void)room->upgradeOpen();
    (void)JnUiAreaRoomStyleManager::instance().setStyleData(style);
    if (existing) {
        (void)room->downgradeOpen();
        rooms.setCurrentRoom(room);
    }
    return name;
}

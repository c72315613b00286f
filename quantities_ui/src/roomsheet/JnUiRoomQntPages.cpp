/// \file The selection and range pages of the room sheet in the form the sheet
/// needs: the selection's entries with their counts, and the room range combo.
#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiRoomQntRangePage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSelectionPage.h"

namespace room = zeva::quantities::room;

JnUiRoomQntSelectionPage::JnUiRoomQntSelectionPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId) {
    for (unsigned id : {unsigned(room::kSelectedRooms), unsigned(room::kSelectedGroups)}) {
        auto* count = new QzUiDistPrecStatic(id);
        count->setUnits(2);
        count->setPrecision(0);
        addProperty(count);
    }
}

JnUiRoomQntSelectionPage::~JnUiRoomQntSelectionPage() = default;

bool JnUiRoomQntSelectionPage::initialize() {
    updateCounts();
    return true;
}

void JnUiRoomQntSelectionPage::childWasChanged(QzUiAbstractProperty*, unsigned int code) {
    updateCounts();
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(this, code);
}

void JnUiRoomQntSelectionPage::updateCounts() {
    auto count = [](const QzArray<Entry>& entries) {
        double n = 0;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) n += entries[i].selected ? 1 : 0;
        return n;
    };
    if (auto* rooms = dynamic_cast<QzUiDistPrecStatic*>(getProperty(room::kSelectedRooms))) rooms->setVal(count(mRooms));
    if (auto* groups = dynamic_cast<QzUiDistPrecStatic*>(getProperty(room::kSelectedGroups)))
        groups->setVal(count(mGroups));
}

void JnUiRoomQntSelectionPage::loadCalculationSelection(const CString& name) {
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), name, id, nullptr)) return;
    auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    JnDbQntRoomCalculationData record;
    if (manager == nullptr || manager->getRoomCalculationData(id, record) != Korv::eOk) return;
    mRooms.RemoveAll();
    mGroups.RemoveAll();
    const QzArray<Entry>& entries = record.selection();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) (entries[i].number != 0 ? mGroups : mRooms).Add(entries[i]);
    updateCounts();
}

JnUiRoomQntRangePage::JnUiRoomQntRangePage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId) {
    addProperty(new QzUiStyleCombo(room::kRangeCombo, ZevaDictRoomRange::desc(), false, nullptr, false));
}

JnUiRoomQntRangePage::~JnUiRoomQntRangePage() = default;

void JnUiRoomQntRangePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

void JnUiRoomQntRangePage::refreshRange() {
    if (GetSafeHwnd()) UpdateData(FALSE);
}

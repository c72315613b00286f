/// \file The detail and display pages of the room sheet: their bound
/// controls; each passes its events on to the sheet.
#include "ZevaAreasUi/JnUiAreaRoomDetailPage.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUiRoomDispPropsPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"

namespace {

void passToSheet(QzUiCompositeProperty& page, QzUiAbstractProperty* child, unsigned int code) {
    if (auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(page.getContainer())) sheet->childWasChanged(child, code);
}

} // namespace

JnUiAreaRoomDetailPage::JnUiAreaRoomDetailPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                               UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    addProperty(new QzUiStringEdit(1134));
    addProperty(new QzUiStringEdit(1130));
    addProperty(new QzUiStringComboBox(1103));
    addProperty(new QzUiButton(1043, false));
    addProperty(new QzUiButton(1048, false));
    addProperty(new QzUiDistEdit(1097));
    addProperty(new QzUiDistEditVaries(1118));
    addProperty(new JnUiFreeAttributesGrid(1152));
}

JnUiAreaRoomDetailPage::~JnUiAreaRoomDetailPage() = default;

void JnUiAreaRoomDetailPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    // The field shows the fixed reduction the sheet keeps.
    if (child != nullptr && child->getId() == 1118)
        if (auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer()))
            if (auto* field = dynamic_cast<QzUiDistEdit*>(child)) sheet->fixedReductionData.value = field->getVal();
    passToSheet(*this, child, code);
}

JnUiRoomDispPropsPage::JnUiRoomDispPropsPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                             UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    addProperty(new QzUiStringComboBox(1182));
}

JnUiRoomDispPropsPage::~JnUiRoomDispPropsPage() = default;

bool JnUiRoomDispPropsPage::initialize() {
    auto* style = dynamic_cast<QzUiStringComboBox*>(getProperty(1182));
    if (style == nullptr) return false;
    QzArray<CString> names;
    (void)QzUiStyleManager::instance().getStyleNames(ZevaDictAreaRoomStyle::desc(), names, nullptr);
    if (!style->getVal().IsEmpty() && names.find(style->getVal()) < 0) names.Add(style->getVal());
    style->AddStrings(names);
    return true;
}

void JnUiRoomDispPropsPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    passToSheet(*this, child, code);
}

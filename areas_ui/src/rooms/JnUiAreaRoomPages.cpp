/// \file The display page of the room sheet: its bound controls; it passes
/// its events on to the sheet.
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiRoomDispPropsPage.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"

namespace {

void passToSheet(QzUiCompositeProperty& page, QzUiAbstractProperty* child, unsigned int code) {
    if (auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(page.getContainer())) sheet->childWasChanged(child, code);
}

} // namespace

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

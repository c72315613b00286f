/// \file The detail, sub-areas and display pages of the room sheet: their bound
/// controls; each passes its events on to the sheet.
#include "ZevaAreasUi/JnUiAreaRoomDetailPage.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUiRoomDispPropsPage.h"
#include "ZevaAreasUi/JnUiSubAreasPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "../evaluation/JnUiAreaEvalGridSupport.h"

namespace {

void passToSheet(QzUiCompositeProperty& page, QzUiAbstractProperty* child, unsigned int code) {
    if (auto* sheet = dynamic_cast<JnUiAreaRoomPropSheet*>(page.getContainer())) sheet->childWasChanged(child, code);
}

CString areaText(double value) {
    CString text;
    text.Format(L"%.2f", value);
    return text;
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

JnUiSubAreasGrid::JnUiSubAreasGrid(unsigned int id)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 3, 1, 0, CString(), false) {}

JnUiSubAreasGrid::~JnUiSubAreasGrid() = default;

void JnUiSubAreasGrid::updateGridFromValue() {
    const QzArray<JnDbAreaRoomData::SubAreaData>& rows = getVal().subAreas();
    setRowCount(static_cast<int>(rows.GetSize()) + 1, false);
    for (int i = 0; i < rows.GetSize(); ++i) {
        zeva::areas::evalgrid::setTextCell(*this, i + 1, 0, rows[i].name);
        zeva::areas::evalgrid::setTextCell(*this, i + 1, 1, areaText(rows[i].areaValue));
        zeva::areas::evalgrid::setTextCell(*this, i + 1, 2, areaText(rows[i].livingAreaValue));
    }
}

// The rows are shown, not edited here: the record stays as the sheet gave it.
void JnUiSubAreasGrid::updateValueFromGrid(CDataExchange*) {}

JnUiSubAreasPage::JnUiSubAreasPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                   UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    addProperty(new JnUiSubAreasGrid(1114));
    addProperty(new QzUiButton(1313, false));
}

JnUiSubAreasPage::~JnUiSubAreasPage() = default;

void JnUiSubAreasPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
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

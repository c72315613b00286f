/// \file The quantities page of the building-part sheet.
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"

#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"

namespace {
constexpr unsigned kShowButton = 1044, kTypeCombo = 1037, kResultGrid = 1098;
// Kept once found, for as long as the plug-in stays loaded.
ZevaIfRefurbish* gQuantitiesPageRefurbish = nullptr;
} // namespace

JnUiBPQuantitiesPage::JnUiBPQuantitiesPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1008, 0, 1415) {
    addProperty(new QzUiBitmapButton(kShowButton, CString(L"ZevaQuantitiesUi")));
    addProperty(new QzUiStringComboBox(kTypeCombo));
    addProperty(new JnUiBPQQuantitiesGrid(kResultGrid));
}

JnUiBPQuantitiesPage::~JnUiBPQuantitiesPage() = default;

JnUiBPQQuantitiesGrid* JnUiBPQuantitiesPage::grid() const {
    return dynamic_cast<JnUiBPQQuantitiesGrid*>(getProperty(kResultGrid));
}

void JnUiBPQuantitiesPage::enablePick(bool enable) {
    auto* button = dynamic_cast<QzUiBitmapButton*>(getProperty(kShowButton));
    if (button != nullptr && button->GetSafeHwnd()) button->EnableWindow(enable ? TRUE : FALSE);
}

bool JnUiBPQuantitiesPage::initialize() {
    if (gQuantitiesPageRefurbish == nullptr) gQuantitiesPageRefurbish = queryIfRefurbish();
    if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(kTypeCombo))) {
        QzArray<CString> types;
        for (unsigned id : {5007u, 5189u, 5008u, 5009u, 5010u, 5176u, 5011u, 5012u, 5013u, 8579u, 8578u, 5014u, 5192u,
                            5016u, 5017u, 5018u, 5175u})
            types.Add(zeva::quantities::text(id));
        if (gQuantitiesPageRefurbish != nullptr) {
            types.Add(zeva::quantities::text(5223));
            types.Add(zeva::quantities::text(5224));
        }
        if (combo->GetSafeHwnd()) (void)combo->AddStrings(types);
        combo->setVal(zeva::quantities::text(5007));
        if (JnUiBPQQuantitiesGrid* g = grid()) {
            g->setElementType(combo->getVal());
            if (g->GetSafeHwnd()) g->autoSize(false);
        }
    }
    enablePick(false);
    if (auto* sheet = dynamic_cast<JnUiQntPropSheet*>(getContainer())) sheet->enableResultControls();
    return true;
}

void JnUiBPQuantitiesPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == kTypeCombo) {
        auto* combo = dynamic_cast<QzUiStringComboBox*>(child);
        JnUiBPQQuantitiesGrid* g = grid();
        if (code != 1 && combo != nullptr && g != nullptr) {
            g->setRowCount(1, true);
            g->setElementType(combo->getVal());
        }
        enablePick(false);
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

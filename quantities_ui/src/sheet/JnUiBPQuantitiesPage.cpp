/// \file The quantities page of the building-part sheet.
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"

JnUiBPQuantitiesPage::JnUiBPQuantitiesPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1008) {}
JnUiBPQuantitiesPage::~JnUiBPQuantitiesPage() = default;

void JnUiBPQuantitiesPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

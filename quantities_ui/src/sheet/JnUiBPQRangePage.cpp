/// \file The range page of the building-part sheet.
#include "ZevaQuantitiesUi/JnUiBPQRangePage.h"

JnUiBPQRangePage::JnUiBPQRangePage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1004) {}
JnUiBPQRangePage::~JnUiBPQRangePage() = default;

void JnUiBPQRangePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

void JnUiBPQRangePage::loadRange() {}

/// \file The room quantities sheet.
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"

JnUiRoomQntPropSheet::JnUiRoomQntPropSheet(CWnd* parent, UINT selectPage, UINT compositeFlag)
    : QzUiPropertySheet(parent, selectPage, compositeFlag) {}

JnUiRoomQntPropSheet::~JnUiRoomQntPropSheet() = default;

void JnUiRoomQntPropSheet::childWasChanged(QzUiAbstractProperty*, unsigned int) {}

#pragma once
/// \file The sub-areas page of the room sheet: the grid of the room's main
/// area (row 1) and its sub-areas, and the switch that skips columns.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/export.h"

/// Its value is a whole room record whose sub-area 0 stands for the main area.
class KV_EXPORT JnUiSubAreasGrid : public QzUiGridProperty<JnDbAreaRoomData> {
public:
    explicit JnUiSubAreasGrid(unsigned int id = 1114);
    ~JnUiSubAreasGrid() override;

    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
};

class KV_EXPORT JnUiSubAreasPage : public QzUiPropertyPage {
public:
    JnUiSubAreasPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId = 0);
    ~JnUiSubAreasPage() override;

    unsigned getHelpId() override { return getId() + 10000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};

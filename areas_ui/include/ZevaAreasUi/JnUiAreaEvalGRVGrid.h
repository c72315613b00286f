#pragma once
/// \file The grid of gross volumes of the area evaluation: running number, check
/// mark (the selected flag), description, story and, for the volumes of other
/// drawings (1351), the drawing's path. Volumes of the current drawing cannot
/// be deleted; the check marks are read back into the list.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiAreaEvalGRVGrid : public QzUiGridProperty<QzArray<VolumeEvalData>> {
public:
    explicit JnUiAreaEvalGRVGrid(unsigned int id);
    ~JnUiAreaEvalGRVGrid() override;

    void updateGridFromValue() override { valueToGrid(); }
    void updateValueFromGrid(CDataExchange*) override { gridToValue(); }
    virtual void valueToGrid();
    virtual void gridToValue();
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getCheckBoxData(CString& text, int& image) const override;
};

#pragma once
/// \file The sub-areas dialog of one building part and its grid (control 1138):
/// the grid is bound to a copy of the part's record, lists its sub-areas and
/// hands the edited record back on OK.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBPQSubAreasGrid : public QzUiGridProperty<QzQntEntityData> {
public:
    JnUiBPQSubAreasGrid(unsigned id, int ply);
    ~JnUiBPQSubAreasGrid() override;
    /// The element type by its display text (the column set follows it).
    void setElementType(const CString& text) { mElementType = text; }
    const CString& elementType() const { return mElementType; }
    int ply() const { return mPly; }
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange*) override {}

private:
    CString mElementType;
    int mPly;
};

class KV_EXPORT JnUiBPQQntSubAreas : public QzUiDialog {
public:
    JnUiBPQQntSubAreas(UINT templateId, int ply, CWnd* parent);
    ~JnUiBPQQntSubAreas() override;
    unsigned getHelpId() override { return 1009 + 20000; }
    JnUiBPQSubAreasGrid* subAreasGrid() const;
};

/// \file The sub-areas dialog of one building part.
#include "ZevaQuantitiesUi/JnUiBPQQntSubAreas.h"

JnUiBPQSubAreasGrid::JnUiBPQSubAreasGrid(unsigned id, int ply)
    : QzUiGridProperty<QzQntEntityData>(L"ZevaQuantitiesUi", id, 1, 1, 1, 0, CString(), true), mPly(ply) {}

JnUiBPQSubAreasGrid::~JnUiBPQSubAreasGrid() = default;

void JnUiBPQSubAreasGrid::updateGridFromValue() {
    const QzArray<QzQntSubAreaData>& subAreas = getVal().subAreaArray();
    setColumnCount(1, true);
    setRowCount(static_cast<int>(subAreas.GetSize()) + 1, true);
    for (INT_PTR i = 0; i < subAreas.GetSize(); ++i)
        (void)setItemText(QzCellID(static_cast<int>(i) + 1, 0), subAreas[i].name());
}

JnUiBPQQntSubAreas::JnUiBPQQntSubAreas(UINT templateId, int ply, CWnd* parent)
    : QzUiDialog(L"ZevaQuantitiesUi", templateId, parent) {
    addProperty(new JnUiBPQSubAreasGrid(1138, ply));
}

JnUiBPQQntSubAreas::~JnUiBPQQntSubAreas() = default;

JnUiBPQSubAreasGrid* JnUiBPQQntSubAreas::subAreasGrid() const {
    return dynamic_cast<JnUiBPQSubAreasGrid*>(getProperty(1138));
}

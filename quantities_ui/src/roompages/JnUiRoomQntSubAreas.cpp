/// \file The room sub-areas dialog: the grid of one surface's sub-areas, picking
/// of further sub-areas, and its placement and column widths.
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreas.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"

namespace room = zeva::quantities::room;
using room::kDialogSection;
using room::roomCalculations;


JnUiRoomQntSubAreas::JnUiRoomQntSubAreas(UINT templateId, QzQntEntityType entityType, CWnd* parent, bool wallMode)
    : QzUiDialog(L"ZevaQuantitiesUi", templateId, parent, 3, false, false, 0, 0, false, 1421), mWallMode(wallMode) {
    addProperty(new QzUiBitmapButton(room::kPickSubAreas, L"ZevaQuantitiesUi"));
    addProperty(new JnUiRoomQntSubAreasGrid(room::kSubAreasGrid, wallMode, entityType));
    const QzArray<CString> materials = JnUiRoomQntGrid::materialNames();
    mDefaultSurfaceMaterial = materials.GetSize() > 0 ? materials[0] : CString();
}

JnUiRoomQntSubAreas::~JnUiRoomQntSubAreas() {
    JnUiQuantitiesDialogManager& manager = JnUiQuantitiesDialogManager::instance();
    if (manager.subAreasGrid() == subAreasGrid()) manager.setSubAreasGrid(nullptr);
}

JnUiRoomQntSubAreasGrid* JnUiRoomQntSubAreas::subAreasGrid() const {
    return dynamic_cast<JnUiRoomQntSubAreasGrid*>(getProperty(room::kSubAreasGrid));
}

BOOL JnUiRoomQntSubAreas::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(kDialogSection, L"RoomQntSubAreas Position");
    return TRUE;
}

bool JnUiRoomQntSubAreas::initialize() {
    JnUiRoomQntSubAreasGrid* grid = subAreasGrid();
    if (grid != nullptr && grid->columns() >= 3) (void)grid->setColumnWidth(3, 80);
    return true;
}

bool JnUiRoomQntSubAreas::saveDialogSettings() {
    if (JnUiRoomQntSubAreasGrid* grid = subAreasGrid()) grid->saveColumnSizesToReg(room::kSubAreasGrid, kDialogSection);
    return true;
}

bool JnUiRoomQntSubAreas::restoreDialogSettings() {
    if (JnUiRoomQntSubAreasGrid* grid = subAreasGrid())
        grid->restoreColumnSizesFromReg(room::kSubAreasGrid, kDialogSection);
    return true;
}

void JnUiRoomQntSubAreas::subAreaNameCounters(QzArray<int>& counters) const {
    JnUiQuantitiesDialogManager& manager = JnUiQuantitiesDialogManager::instance();
    JnUiRoomQntSubAreasGrid* before = manager.subAreasGrid();
    manager.setSubAreasGrid(subAreasGrid());
    manager.countSubAreaNumbers(counters);
    manager.setSubAreasGrid(before);
}

void JnUiRoomQntSubAreas::pickSubAreas() {
    JnUiRoomQntSubAreasGrid* grid = subAreasGrid();
    if (grid == nullptr) return;
    displayDialog(false);
    JnUiQuantitiesDialogManager& manager = JnUiQuantitiesDialogManager::instance();
    manager.setSubAreasGrid(grid);
    KvArray<KvDbObjectId> ids;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    manager.pickSubAreaObjects(mWallMode ? 0 : 1, KvArray<KvDbObjectId>(), ids, handles, paths);
    JnDbQntRoomCalculationManager* calculations = roomCalculations();
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    for (int i = 0; calculations != nullptr && i < ids.length(); ++i) {
        QzArray<int> counters;
        subAreaNameCounters(counters);
        QzQntSubAreaData record;
        record.setType(2);
        record.setEntityId(QzDbObjectId(ids[i], i < handles.GetSize() ? handles[i] : KvDbHandle(),
                                        i < paths.GetSize() ? paths[i] : QzArray<KvDbHandle>()));
        record.setSubEntity(zeva::kSubAreaPolyline);
        record.setSurface(mDefaultSurfaceMaterial);
        (void)calculations->createRoomSubAreaData(record, counters, true);
        if (refurbish != nullptr) record.setRefType(static_cast<short>(refurbish->getRefurbishState(ids[i], 0)));
        grid->getVal().Add(record);
    }
    displayDialog(true);
}

void JnUiRoomQntSubAreas::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == room::kPickSubAreas) pickSubAreas();
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* owner = getContainer()) owner->childWasChanged(child, code);
}

/// \file Small helpers of the room objects: the defaults of a new room-side record,
/// the boundary shape class of walls and assemblies, the column test.
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

/// Whether the assembly's style carries a custom grid; `opened` false when the
/// style did not open.
bool styleHasCustomGrid(const QelDbGridAssembly* assembly, bool& opened) {
    opened = false;
    KvDbObject* style = nullptr;
    if (assembly->styleId().isNull() || kvdbOpenObject(style, assembly->styleId(), KvDb::kForRead) != Korv::eOk)
        return false;
    opened = true;
    // Only window-assembly styles carry a grid definition of the custom kind here.
    const QelDbWindowAssemblyStyle* assemblyStyle = QelDbWindowAssemblyStyle::cast(style);
    const bool custom = assemblyStyle != nullptr && !assemblyStyle->customGridCells().empty();
    style->close();
    return custom;
}

} // namespace

void JnDbQntRoomCalculationManager::setSubEntityDefaults(QzQntSubEntityData& record) {
    record.setSubtract(false);
    record.setCalculationType(1);
}

int JnDbQntRoomCalculationManager::getBoundaryShapeClass(const KvDbObject* object) {
    if (object == nullptr) return 0;
    if (const QelDbWall* wall = QelDbWall::cast(object)) return wall->baselineKind() == 2 ? 2 : 1;
    const bool curtainWall = object->isA() == QelDbCurtainWallLayout::desc();
    const bool windowAssembly = object->isA() == QelDbWindowAssembly::desc();
    if (!curtainWall && !windowAssembly) return 0;
    const auto* assembly = static_cast<const QelDbGridAssembly*>(object);
    bool opened = false;
    if (styleHasCustomGrid(assembly, opened)) return 4;
    if (!opened || windowAssembly) return 0;
    switch (assembly->baselineType()) {
    case 0: return 1;
    case 1: return 2;
    default: return 3;
    }
}

bool JnDbQntRoomCalculationManager::isColumnMember(const KvDbObject* object) {
    const QelsDbMember* member = QelsDbMember::cast(object);
    return member != nullptr && member->memberType() == QelsDbMember::kColumn;
}

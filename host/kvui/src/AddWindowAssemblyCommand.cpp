// The host's add-window-assembly command (stand-in): what its dialog would open with, and one
// assembly placed at a point, anchored in the wall the point lies on.
#include <cassert>
#include <cmath>
#include <cwchar>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvui/HostSheets.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

// The straight wall of the current space whose plan band (its baseline, half its width to either
// side, between its ends) holds the point, and the point's distance along its baseline; the
// first such wall in drawing order, null id for none.
KvDbObjectId wallAt(KvDbDatabase* db, const KvGePoint3d& at, double& along) {
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectIdArray ids = space->entityIds();
    space->close();
    for (const KvDbObjectId& id : ids) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvGePoint3d s = wall->startPoint(), e = wall->endPoint();
        const double half = wall->width() / 2;
        const bool straight = wall->baselineKind() == 1;
        wall->close();
        const double dx = e.x - s.x, dy = e.y - s.y, length = std::hypot(dx, dy);
        if (!straight || length <= 0) continue;
        const double t = ((at.x - s.x) * dx + (at.y - s.y) * dy) / length;
        const double side = std::fabs((at.x - s.x) * dy - (at.y - s.y) * dx) / length;
        if (t < 0 || t > length || side > half + 1e-9) continue;
        along = t;
        return id;
    }
    return KvDbObjectId();
}

// The preset insertion height in drawing units: the dialog's values are in its own unit, which
// the preset height relates to the style's default height; 0 without a usable value.
double presetSill(const kvui::AddWindowAssemblySettings& settings, double styleHeight) {
    const double preset = std::wcstod(settings.height.c_str(), nullptr);
    const double insert = std::wcstod(settings.insertHeight.c_str(), nullptr);
    if (!std::isfinite(preset) || !std::isfinite(insert) || preset <= 0) return 0.0;
    return insert * styleHeight / preset;
}

// "DoorWinAssemblyAdd" (sent as "_DoorWinAssemblyAdd", its global name): prints the settings the add dialog
// would open with and places one assembly of the preset style (its own size) at a prompted point, anchored in
// the wall the point lies on (centred on the point, its sill the preset insertion height); Escape places
// nothing.
void commandDoorWinAssemblyAdd() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    kvui::AddWindowAssemblySettings settings;
    const bool metric = db->measurement() == KvDb::kMetric;
    if (!settings.read(kvdbHostApplicationServices()->getCurrentProfileRegistryKey(), metric)) {
        kvutPrintf(L"\nNo add-window-assembly settings.");
    } else {
        kvutPrintf(L"\nStyleName=%s Height=%s Length=%s isSillHt=%lu InsertHt=%s", settings.styleName.c_str(),
                   settings.height.c_str(), settings.length.c_str(),
                   static_cast<unsigned long>(settings.sillHeightMode), settings.insertHeight.c_str());
    }
    ads_point at;
    if (kvedGetPoint(nullptr, L"\nInsertion point: ", at) != RTNORM) return;
    QelDictWindowAssemblyStyle styles;
    KvDbObjectId styleId;
    if (styles.openDictionary() != Korv::eOk || styles.getIdExact(settings.styleName.c_str(), styleId) != Korv::eOk) {
        kvutPrintf(L"\nThe style \"%s\" is not in the drawing.", settings.styleName.c_str());
        return;
    }
    QelDbWindowAssemblyStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return;
    const double width = style->defaultWidth(), height = style->defaultHeight();
    style->close();
    auto* assembly = new QelDbWindowAssembly;
    if (assembly->setStyleId(styleId) != Korv::eOk || assembly->setSize(width, height) != Korv::eOk ||
        assembly->setLocation(KvGePoint3d(at[0], at[1], at[2])) != Korv::eOk) {
        delete assembly;
        return;
    }
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete assembly;
        return;
    }
    KvDbObjectId id;
    if (space->appendKvDbEntity(id, assembly) != Korv::eOk) {
        delete assembly;
        space->close();
        return;
    }
    space->close();
    double along = 0;
    const KvDbObjectId wallId = wallAt(db, KvGePoint3d(at[0], at[1], at[2]), along);
    QelDbWall* wall = nullptr;
    if (!wallId.isNull() && kvdbOpenObject(wall, wallId, KvDb::kForWrite) == Korv::eOk) {
        if (assembly->anchorTo(wall, along - width / 2, presetSill(settings, height)) != Korv::eOk)
            kvutPrintf(L"\nThe assembly stands free: the wall does not take it.");
        wall->close();
    }
    assembly->close();
}

const bool gAddRegistered = [] {
    [[maybe_unused]] Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(
        L"QEL_ARCH_UI", L"DoorWinAssemblyAdd", L"DoorWinAssemblyAdd", KvEd::kModal, &commandDoorWinAssemblyAdd);
    assert(es == Korv::eOk && "DoorWinAssemblyAdd is registered twice");
    return true;
}();

} // namespace

// The host's add-window-assembly command (stand-in): what its dialog would open with, and one
// assembly placed at a point.
#include <cassert>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvui/HostSheets.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbWindow.h"

namespace {

// "DoorWinAssemblyAdd" (sent as "_DoorWinAssemblyAdd", its global name): prints the settings the add dialog
// would open with and places one assembly of the preset style (its own size) at a prompted point; Escape
// places nothing.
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
    if (styles.openDictionary() != Korv::eOk ||
        styles.getIdExact(settings.styleName.c_str(), styleId) != Korv::eOk) {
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
    if (space->appendKvDbEntity(id, assembly) == Korv::eOk)
        assembly->close();
    else
        delete assembly;
    space->close();
}

const bool gAddRegistered = [] {
    [[maybe_unused]] Korv::ErrorStatus es =
        KvEdCommandStack::instance().addCommand(L"QEL_ARCH_UI", L"DoorWinAssemblyAdd", L"DoorWinAssemblyAdd",
                                                KvEd::kModal, &commandDoorWinAssemblyAdd);
    assert(es == Korv::eOk && "DoorWinAssemblyAdd is registered twice");
    return true;
}();

} // namespace

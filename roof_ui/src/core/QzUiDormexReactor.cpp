/// \file The roof plug-in's command reactor.
#include "ZevaRoofUi/QzUiDormexReactor.h"

#include <cwchar>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "qelbase/QelGrip.h"

namespace {
const wchar_t* const kReactorConversionCommand = L"ZEVA_2DCONVERSIONS";
const wchar_t* const kReactorGripStretch = L"GRIP_STRETCH";

bool reactorNameIn(const wchar_t* name, std::initializer_list<const wchar_t*> names) {
    if (name == nullptr) return false;
    for (const wchar_t* n : names)
        if (std::wcscmp(name, n) == 0) return true;
    return false;
}

bool reactorMovesDormers(const wchar_t* name) {
    return reactorNameIn(name, {L"MIRROR", L"_MIRROR", L"COPY", L"_COPY", L"MOVE", L"_MOVE", L"SCALE", L"_SCALE",
                                L"DROPGEOM", L"_DROPGEOM"});
}

void reactorClearCaches() {
    if (ZevaIfDormex* service = queryIfDormex()) service->clearBodyCaches();
}
} // namespace

QzUiDormexReactor::~QzUiDormexReactor() = default;

bool QzUiDormexReactor::updatesDormers(const wchar_t* name) {
    return reactorMovesDormers(name) || reactorNameIn(name, {kReactorGripStretch});
}

void QzUiDormexReactor::commandWillStart(const wchar_t* name) {
    reactorClearCaches();
    if (reactorNameIn(name, {kReactorConversionCommand})) mUndoRefreshEnabled = false;
}

void QzUiDormexReactor::commandCancelled(const wchar_t* name) { commandEnded(name); }
void QzUiDormexReactor::commandFailed(const wchar_t* name) { commandEnded(name); }
void QzUiDormexReactor::modelessOperationEnded(const wchar_t*) { reactorClearCaches(); }

void QzUiDormexReactor::commandEnded(const wchar_t* name) {
    ZevaIfDormex* service = queryIfDormex();
    if (service != nullptr) service->clearBodyCaches();
    JnDbDormerManager& manager = JnDbDormerManager::instance();

    KvArray<KvDbObjectId> dormers;
    if (reactorNameIn(name, {kReactorGripStretch})) {
        // The objects of the grip edit, and those the dormer grips noted while it ran.
        std::vector<KvDbObjectId> edited;
        qel::gripEditedObjects(nullptr, edited);
        KvArray<KvDbObjectId> reported;
        for (const KvDbObjectId& id : edited) reported.append(id);
        manager.addGripStretchedEntities(reported);
        manager.getGripStretchedEntities(dormers);
    } else if (reactorMovesDormers(name)) {
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbDormer::desc(), true, true, false, false, false, dormers);
    }
    for (int i = 0; service != nullptr && i < dormers.length(); ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (kvdbOpenObject(dormer, dormers[i], KvDb::kForRead) != Korv::eOk) continue;
        (void)service->updateDormerIfDirty(dormer);
        dormer->close();
    }

    if (!mUndoRefreshEnabled && reactorNameIn(name, {kReactorConversionCommand})) mUndoRefreshEnabled = true;
    if (mUndoRefreshEnabled && reactorNameIn(name, {L"UNDO", L"_U", L"U", L"Z"})) {
        KvArray<KvDbObjectId> windows;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoofWindow::desc(), true, true, true, false, false,
                                                      windows);
        for (int i = 0; i < windows.length(); ++i) {
            ZevaDbRoofWindow* window = nullptr;
            if (kvdbOpenObject(window, windows[i], KvDb::kForWrite) != Korv::eOk) continue;
            window->setDoUpdate(true);
            window->close();
        }
    }
    manager.resetGripStretchedEntities();
}

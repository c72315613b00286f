/// \file The roof plug-in's command reactor.
#include "ZevaRoofUi/QzUiDormexReactor.h"

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvwin/kernel.h"

QzUiDormexReactor::~QzUiDormexReactor() = default;

bool QzUiDormexReactor::updatesDormers(const wchar_t* name) {
    if (name == nullptr) return false;
    if (*name == L'_') ++name;
    for (const wchar_t* c : {L"GRIP_STRETCH", L"MIRROR", L"COPY", L"MOVE", L"SCALE", L"DROPGEOM"})
        if (_wcsicmp(name, c) == 0) return true;
    return false;
}

void QzUiDormexReactor::commandEnded(const wchar_t* name) {
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr) return;
    service->clearBodyCaches();
    if (!updatesDormers(name)) return;
    // Every dormer of the drawing is asked; only those marked for regeneration change.
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbDormer::desc(), true, true, true, false, false, ids);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* dormer = nullptr;
        if (kvdbOpenObject(dormer, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        (void)service->updateDormerIfDirty(dormer);
        dormer->close();
    }
}

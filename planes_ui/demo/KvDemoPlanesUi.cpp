// Sample module of the main job: PLANESSHOW prints the current drawing's reference planes (id,
// elevation and the default top and bottom), each wall's location z, base height and whether
// it is connected, each slab's visibility, and the text of the planes pane of the current
// document's status bar.
#include <cstdio>
#include <string>

#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "ZevaPlanesUi/JnUiOPMManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvStatusBar.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"

namespace {

std::wstring handleOf(const KvDbObjectId& id) {
    wchar_t text[17] = {0};
    // A handle always fits the buffer.
    (void)id.handle().getIntoAsciiBuffer(text);
    return text;
}

void show() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDbPlanesManager* manager = nullptr;
    if (db == nullptr || ZevaDbPlanesManager::open(manager, KvDb::kForRead, db) != Korv::eOk) {
        kvutPrintf(L"\nplanes: no planes manager");
        return;
    }
    for (unsigned i = 0; i < manager->planeCount(); ++i) {
        const ZevaDbPlanesManager::JnRefPlane& p = manager->planeAt(i);
        kvutPrintf(L"\nplane %u: %.2f \"%ls\"%ls%ls", p.id, p.elevation, p.name.c_str(),
                   p.id == manager->top() ? L" top" : L"", p.id == manager->bottom() ? L" bottom" : L"");
    }
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        KvDbBlockTableRecordIterator* it = nullptr;
        if (ms->newIterator(it) == Korv::eOk) {
            for (; !it->done(); it->step()) {
                KvDbEntity* e = nullptr;
                if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
                bool viaAnchor = false;
                if (const QelDbWall* wall = QelDbWall::cast(e)) {
                    kvutPrintf(L"\nwall h:%ls: z %.2f, height %.2f, %ls", handleOf(e->objectId()).c_str(),
                               wall->location().z, wall->baseHeight(),
                               manager->isConnected(e, viaAnchor) ? L"connected" : L"not connected");
                } else if (QelDbSlab::cast(e) != nullptr) {
                    kvutPrintf(L"\nslab h:%ls: %ls, %ls", handleOf(e->objectId()).c_str(),
                               e->visibility() == 0 ? L"visible" : L"invisible",
                               manager->isConnected(e, viaAnchor) ? L"connected" : L"not connected");
                }
                e->close();
            }
            delete it;
        }
        ms->close();
    }
    manager->close();
    KvApDocument* doc = KvApDocManager::instance().curDocument();
    KvPane* pane = JnUiOPMManager::instance()->pane(doc);
    kvutPrintf(L"\npane: %ls\n", pane != nullptr ? pane->text() : L"(none)");
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOPLANES", L"PLANESSHOW", L"PLANESSHOW", KvEd::kModal,
                                                    &show) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOPLANES");
    }
    return KvRx::kRetOK;
}

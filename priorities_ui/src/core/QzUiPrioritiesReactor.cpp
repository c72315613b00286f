/// \file The priorities plug-in's reactor.
#include "ZevaPrioritiesUi/QzUiPrioritiesReactor.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

// Shared by every drawing for the whole process.
int gRememberedXRefCount = 0;

// Looked up at each use: a kept pointer would outlive a priorities database that unloads.
ZevaIfPriorities* startService() { return queryIfPriorities(); }
ZevaIfPriorities* endService() { return queryIfPriorities(); }

bool isOneOf(const wchar_t* name, std::initializer_list<const wchar_t*> names) {
    if (name == nullptr) return false;
    for (const wchar_t* n : names)
        if (wcscmp(name, n) == 0) return true;
    return false;
}

bool otherUiLoaded() { return ZevaDbApp::isLoadedAreasUi() || ZevaDbApp::isLoadedQuantitiesUi(); }

KvDbDatabase* workingDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

// Renames the earlier product's dictionary entries of a drawing coming in.
void convert(KvDbDatabase* drawing) {
    if (drawing == nullptr) return;
    if (ZevaDbAppPriorities* app = ZevaDbAppPriorities::getApp()) app->renameDictEntries(drawing);
}

void updateFromXRefs(ZevaIfPriorities* service) {
    ZevaDbApp::updateXRefsData();
    service->updateRelations();
}

} // namespace

QzUiPrioritiesReactor::~QzUiPrioritiesReactor() = default;

int QzUiPrioritiesReactor::rememberedXRefCount() { return gRememberedXRefCount; }
void QzUiPrioritiesReactor::setRememberedXRefCount(int count) { gRememberedXRefCount = count; }

void QzUiPrioritiesReactor::commandWillStart(const wchar_t* name) {
    ZevaIfPriorities* service = startService();
    if (service != nullptr) service->resetModified();
    if (name == nullptr || service == nullptr || otherUiLoaded()) return;
    if (!isOneOf(name, {L"QELOBJRELUPDATE", L"REGENALL", L"REGEN"})) return;
    const int count = ZevaDbApp::getXRefsMap().GetSize();
    const QzXRefObjMap* objects = ZevaDbApp::getObjFromXRefsMap();
    if (count > 0 && objects != nullptr && !objects->empty()) updateFromXRefs(service);
    else if (count != gRememberedXRefCount) updateFromXRefs(service);
    gRememberedXRefCount = ZevaDbApp::getXRefsMap().GetSize();
}

void QzUiPrioritiesReactor::commandEnded(const wchar_t* name) {
    ZevaIfPriorities* service = endService();
    if (service == nullptr) return;
    if (isOneOf(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE", L"COPY", L"MIRROR"})) {
        if (!otherUiLoaded()) ZevaDbApp::updateXRefsData();
        if (service->messageCount() > 0 || !isOneOf(name, {L"COPY", L"MIRROR"})) service->updateRelations();
    }
    service->processMessages(true);
}

void QzUiPrioritiesReactor::beginInsert(KvDbDatabase* to, const wchar_t* /*blockName*/, KvDbDatabase* from) {
    KvDbDatabase* working = workingDrawing();
    if (to == working && from != working) convert(from);
}

void QzUiPrioritiesReactor::beginWblockObjects(KvDbDatabase* from, KvDbIdMapping& idMap) {
    KvDbDatabase* working = workingDrawing();
    if (from == working) return;
    if (idMap.deepCloneContext() != KvDb::kDcWblkObjects) return;
    if (idMap.duplicateRecordCloning() != KvDb::kDrcMangleName) return;
    KvDbDatabase* destination = nullptr;
    if (idMap.destDb(destination) != Korv::eOk || destination != working) return;
    convert(from);
}

void QzUiPrioritiesReactor::beginAttach(KvDbDatabase* /*to*/, const wchar_t* /*fileName*/, KvDbDatabase* from) {
    if (from != workingDrawing()) convert(from);
}

void QzUiPrioritiesReactor::beginRestore(KvDbDatabase* /*to*/, const wchar_t* /*fileName*/, KvDbDatabase* from) {
    if (from != workingDrawing()) convert(from);
}

void QzUiPrioritiesReactor::xrefSubcommandBindItem(KvDbDatabase* host, int activity, KvDbObjectId blockId) {
    KvDbDatabase* working = workingDrawing();
    if (host != working || activity != 2 || blockId.isNull()) return;
    KvRxClass* cls = QzDbUtils::getClass(blockId);
    if (cls == nullptr || !cls->isDerivedFrom(KvDbBlockTableRecord::desc())) return;
    KvDbDatabase* xrefDrawing = nullptr;
    {
        KvDbObjectPointer<KvDbBlockTableRecord> record(blockId, KvDb::kForRead);
        if (record.openStatus() != Korv::eOk) return;
        xrefDrawing = record->xrefDatabase(false);
    }
    if (xrefDrawing != nullptr && xrefDrawing != working) convert(xrefDrawing);
}

/// \file Registration of the module's run-time classes with the host, its resource texts, the
/// version head of its filed classes and the suspension of the relation graph.
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"

#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"

#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelResMgr.h"

namespace zp {

KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor,
                          KvRxAppNameChangeFuncPtr appNameChange) {
    return newKvRxClass(name, parent, 33, 0, 895, ctor, zeva::upperDxfName(name).c_str(),
                        zeva::registrationDescription(kModuleName, zeva::kProductDescription).c_str(),
                        appNameChange);
}

KvRxClass* registerTransientKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor) {
    return newKvRxClass(name, parent, 80, ctor, nullptr, nullptr);
}

KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent) {
    return newKvRxClass(name, parent, 0, static_cast<KvRxPseudoConstructor>(nullptr), nullptr, nullptr);
}

std::wstring moduleText(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(kModuleName, id, text);
    return text;
}

KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, const KvDbObject* object, short& frameworkVersion,
                               short& classVersion, short currentVersion) {
    if (Korv::ErrorStatus es = zeva::readVersions(filer, frameworkVersion, classVersion, currentVersion);
        es != Korv::eOk)
        return es;
    ZevaDbVarsPriorities::migrateVars(object != nullptr ? object->database() : nullptr);
    return Korv::eOk;
}

void layoutAndReferenceEntities(KvDbDatabase* db, bool forward, KvDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it, forward, true) == Korv::eOk && it != nullptr) {
        for (; !it->done(); it->step(forward, true)) {
            KvDbBlockTableRecord* record = nullptr;
            if (openIteratorRecord(it, record, KvDb::kForRead) != Korv::eOk) continue;
            const bool loadedReference = record->isFromExternalReference() && !record->isUnloaded() &&
                                         record->xrefStatus() == KvDb::kXrfResolved;
            if (record->isLayout() || loadedReference) ids.append(record->entityIds());
            record->close();
        }
    }
    delete it;
    table->close();
}

GraphSuspension::GraphSuspension(KvDbDatabase* db) : mGraph(QelObjRelGraph::graphOf(db)) {
    if (mGraph != nullptr && mGraph->isSuspended()) mGraph = nullptr;
    if (mGraph != nullptr) mGraph->suspend();
}

GraphSuspension::~GraphSuspension() {
    if (mGraph != nullptr) mGraph->resume();
}

} // namespace zp

/// \file Registration of the module's run-time classes with the host, its resource texts, the
/// version head of its filed classes and the suspension of the relation graph.
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"

#include <algorithm>
#include <vector>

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
                        zeva::registrationDescription(kModuleName, zeva::kProductDescription).c_str(), appNameChange);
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

// The entities of the loaded references of an attached drawing, and of theirs, in turn: objects
// of nested attachments are seen in the working drawing as well. A drawing is walked once.
void nestedReferenceEntities(KvDbDatabase* db, bool forward, KvDbObjectIdArray& ids,
                             std::vector<KvDbDatabase*>& walked) {
    if (db == nullptr || std::find(walked.begin(), walked.end(), db) != walked.end()) return;
    walked.push_back(db);
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    std::vector<KvDbDatabase*> inner;
    if (table->newIterator(it, forward, true) == Korv::eOk && it != nullptr) {
        for (; !it->done(); it->step(forward, true)) {
            KvDbBlockTableRecord* record = nullptr;
            if (openIteratorRecord(it, record, KvDb::kForRead) != Korv::eOk) continue;
            if (record->isFromExternalReference() && !record->isUnloaded() &&
                record->xrefStatus() == KvDb::kXrfResolved) {
                ids.append(record->entityIds());
                inner.push_back(record->xrefDatabase());
            }
            record->close();
        }
    }
    delete it;
    table->close();
    for (KvDbDatabase* d : inner) nestedReferenceEntities(d, forward, ids, walked);
}

void layoutAndReferenceEntities(KvDbDatabase* db, bool forward, KvDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    std::vector<KvDbDatabase*> attached;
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
            if (loadedReference) attached.push_back(record->xrefDatabase());
            record->close();
        }
    }
    delete it;
    table->close();
    std::vector<KvDbDatabase*> walked{db};
    for (KvDbDatabase* d : attached) nestedReferenceEntities(d, forward, ids, walked);
}

GraphSuspension::GraphSuspension(KvDbDatabase* db) : mGraph(QelObjRelGraph::graphOf(db)) {
    if (mGraph != nullptr && mGraph->isSuspended()) mGraph = nullptr;
    if (mGraph != nullptr) mGraph->suspend();
}

GraphSuspension::~GraphSuspension() {
    if (mGraph != nullptr) mGraph->resume();
}

} // namespace zp

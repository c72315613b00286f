// The space-bounding property kept as extended data.
#include "qelarch/QelBoundSpace.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"

namespace {
constexpr int kAppCode = 1001;
constexpr int kValueCode = 1070;

Korv::ErrorStatus ensureApp(KvDbDatabase* db) {
    KvDbRegAppTable* table = nullptr;
    Korv::ErrorStatus es = db->getRegAppTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (!table->has(qelBoundSpaceAppName())) {
        es = table->upgradeOpen();
        if (es == Korv::eOk) {
            auto* rec = new KvDbRegAppTableRecord();
            es = rec->setName(qelBoundSpaceAppName());
            if (es == Korv::eOk) es = table->add(rec);
            if (es == Korv::eOk) rec->close();
            else delete rec;
        }
    }
    table->close();
    return es;
}
} // namespace

const wchar_t* qelBoundSpaceAppName() { return L"QEL_XDATA_BOUND_SPACE"; }

bool qelCanBoundSpaces(const KvDbObject* obj) {
    if (obj == nullptr) return false;
    resbuf* data = obj->xData(qelBoundSpaceAppName());
    bool result = true;
    for (const resbuf* rb = data; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == kValueCode) {
            result = rb->resval.rint != 0;
            break;
        }
    kvutRelRb(data);
    return result;
}

bool qelCanBoundSpaces(const KvDbObject* obj, const KvArray<KvDbObjectId>& containers) {
    if (!qelCanBoundSpaces(obj)) return false;
    for (int i = 0; i < containers.length(); ++i) {
        KvDbObject* container = nullptr;
        if (kvdbOpenObject(container, containers[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool allows = qelCanBoundSpaces(container);
        container->close();
        if (!allows) return false;
    }
    return true;
}

Korv::ErrorStatus qelSetBoundSpaces(KvDbObject* obj, bool canBound) {
    if (obj == nullptr) return Korv::eBadInput;
    KvDbDatabase* db = obj->database();
    if (db == nullptr) return Korv::eNotInDatabase;
    if (Korv::ErrorStatus es = ensureApp(db); es != Korv::eOk) return es;
    resbuf* data = kvutBuildList(kAppCode, qelBoundSpaceAppName(), kValueCode, canBound ? 1 : 0, 0);
    if (data == nullptr) return Korv::eOutOfMemory;
    Korv::ErrorStatus es = obj->setXData(data);
    kvutRelRb(data);
    return es;
}

Korv::ErrorStatus qelSetSpaceBoundingSetting(KvDbObject* obj, int setting) {
    if (setting != 0 && setting != 1) return Korv::eBadInput;
    return qelSetBoundSpaces(obj, setting == 0);
}

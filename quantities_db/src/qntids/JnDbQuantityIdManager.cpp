/// \file The numbering service's singleton and the quantity-number xrecord.
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"

#include <vector>

#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"

std::unique_ptr<JnDbQuantityIdManager> JnDbQuantityIdManager::mInstance;

JnDbQuantityIdManager::JnDbQuantityIdManager() = default;
JnDbQuantityIdManager::~JnDbQuantityIdManager() = default;
JnDbQuantityIdManagerImp::JnDbQuantityIdManagerImp() = default;
JnDbQuantityIdManagerImp::~JnDbQuantityIdManagerImp() = default;

JnDbQuantityIdManager& JnDbQuantityIdManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbQuantityIdManagerImp);
    return *mInstance;
}

namespace {

/// One entry of the quantity-number xrecord: the number and, when the entry has
/// its identity items, the identity's handle and path.
struct QidEntry {
    unsigned number = 0;
    bool hasIdentity = false;
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> path;
};

/// Reads the chain structurally: every code-90 item starts an entry, the
/// identity items behind it (1000 handle, 70 count, the counted handles) belong
/// to that entry. A count that runs past the chain ends the walk; the entry it
/// belongs to is left without identity.
std::vector<QidEntry> readQidEntries(const resbuf* chain) {
    std::vector<QidEntry> entries;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 90) {
            QidEntry e;
            e.number = static_cast<unsigned>(rb->resval.rlong);
            entries.push_back(e);
        } else if (rb->restype == 1000 && !entries.empty() && kvdbGroupCodeType(rb->restype) == RTSTR) {
            entries.back().xrefHandle = KvDbHandle(rb->resval.rstring);
        } else if (rb->restype == 70 && !entries.empty()) {
            const int count = rb->resval.rint;
            QzArray<KvDbHandle> path;
            bool complete = count >= 0;
            for (int i = 0; complete && i < count; ++i) {
                rb = rb->rbnext;
                complete = rb != nullptr && kvdbGroupCodeType(rb->restype) == RTSTR;
                if (complete) path.Add(KvDbHandle(rb->resval.rstring));
            }
            if (!complete) break;
            entries.back().path = path;
            entries.back().hasIdentity = true;
        }
    }
    return entries;
}

bool sameIdentity(const QidEntry& e, const QzDbObjectId& id) {
    return e.hasIdentity && e.xrefHandle == id.getXRefHandle() && e.path == id.getRefPath();
}

resbuf* entryChain(const QzDbObjectId& identity, unsigned number) {
    resbuf* head = kvutBuildList(90, static_cast<int32_t>(number), 1000, identity.getXRefHandle().ascii().c_str(), 70,
                                 static_cast<int>(identity.getRefPath().GetSize()), 0);
    resbuf* tail = head;
    while (tail != nullptr && tail->rbnext != nullptr) tail = tail->rbnext;
    const QzArray<KvDbHandle>& path = identity.getRefPath();
    for (INT_PTR i = 0; i < path.GetSize() && tail != nullptr; ++i) {
        tail->rbnext = kvutBuildList(1000, path[i].ascii().c_str(), 0);
        tail = tail->rbnext;
    }
    return head;
}

} // namespace

Korv::ErrorStatus JnDbQuantityIdManagerImp::writeQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& identity,
                                                                   const unsigned& number) {
    if (object == nullptr) return Korv::eNothingThere;
    const CString key = quantityIdStyleName();
    resbuf* entry = entryChain(identity, number);
    resbuf* chain = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        QzVoDRecordManager& records = QzVoDRecordManager::instance();
        es = records.getXRecord(object, 0, chain, key);
        if (es != Korv::eOk || chain == nullptr) {
            if (chain != nullptr) kvutRelRb(chain);
            chain = entry;
        } else {
            resbuf* tail = chain;
            while (tail->rbnext != nullptr) tail = tail->rbnext;
            tail->rbnext = entry;
        }
        entry = nullptr;
        // The object's own drawing: the working drawing's document for its objects,
        // else the document of the attached drawing (a lock held already is kept).
        const KvAxDocLock lock(object->database());
        // A store that failed, also by an exception, never counts as stored: the
        // caller gives a freshly taken number back on any status but 0.
        try {
            es = records.setXRecordAt(object, 0, chain, key);
        } catch (...) {
            es = Korv::eNotCreated;
        }
    } catch (...) {
        if (es == Korv::eOk) es = Korv::eNotCreated;
    }
    if (entry != nullptr) kvutRelRb(entry);
    if (chain != nullptr) kvutRelRb(chain);
    return es;
}

Korv::ErrorStatus JnDbQuantityIdManagerImp::readQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& identity,
                                                                  unsigned& number, CString key) {
    if (object == nullptr) return Korv::eNothingThere;
    const bool explicitKey = !key.IsEmpty();
    if (!explicitKey) key = quantityIdStyleName();
    resbuf* chain = nullptr;
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().getXRecord(object, 0, chain, key);
    if (es != Korv::eOk) {
        if (chain != nullptr) kvutRelRb(chain);
        return es;
    }
    if (explicitKey) {
        // The older form: the number is the first item.
        if (chain != nullptr && chain->restype == 90) number = static_cast<unsigned>(chain->resval.rlong);
        kvutRelRb(chain);
        return es;
    }
    const std::vector<QidEntry> entries = readQidEntries(chain);
    kvutRelRb(chain);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (sameIdentity(*it, identity)) {
            number = it->number;
            return Korv::eOk;
        }
    return Korv::eCannotAdd;
}

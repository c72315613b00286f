/// \file Quantity numbers per reference in the labelled object's extension dictionary.
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"

#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"

namespace {

// The record: one entry per reference the object was numbered under, each the
// number (90), the reference's handle as text (1000), the path length (70) and the
// path's handles as texts (1000 each).
struct Entry {
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> path;
    unsigned int number = 0;
};

bool readEntries(const KvDbXrecord* rec, QzArray<Entry>& entries) {
    resbuf* chain = nullptr;
    if (rec->rbChain(chain) != Korv::eOk) return false;
    QzArray<unsigned int> numbers;
    Entry working;
    bool ok = true;
    for (const resbuf* rb = chain; rb != nullptr && ok; rb = rb->rbnext) {
        if (rb->restype == 90) {
            numbers.Add(static_cast<unsigned int>(rb->resval.rlong));
        } else if (rb->restype == 1000) {
            working.xrefHandle = KvDbHandle(rb->resval.rstring);
        } else if (rb->restype == 70) {
            const int count = rb->resval.rint;
            working.path.RemoveAll();
            for (int i = 0; ok && i < count; ++i) {
                rb = rb->rbnext;
                ok = rb != nullptr && kvdbGroupCodeType(rb->restype) == RTSTR;
                if (ok) working.path.Add(KvDbHandle(rb->resval.rstring));
            }
            // The entry's number is the one at the same position.
            ok = ok && numbers.GetSize() > entries.GetSize();
            if (ok) {
                working.number = numbers[entries.GetSize()];
                entries.Add(working);
            }
        } else {
            ok = false;
        }
    }
    kvutRelRb(chain);
    return ok;
}

resbuf* chainOf(const QzArray<Entry>& entries) {
    resbuf head{};
    resbuf* tail = &head;
    auto append = [&tail](resbuf* item) {
        tail->rbnext = item;
        while (tail->rbnext) tail = tail->rbnext;
    };
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const Entry& e = entries[i];
        append(kvutBuildList(90, static_cast<int32_t>(e.number), 1000, e.xrefHandle.ascii().c_str(), 70,
                             static_cast<int>(e.path.GetSize()), 0));
        for (INT_PTR k = 0; k < e.path.GetSize(); ++k) append(kvutBuildList(1000, e.path[k].ascii().c_str(), 0));
    }
    return head.rbnext;
}

bool sameReference(const Entry& e, const QzDbObjectId& id) {
    const QzArray<KvDbHandle>& path = id.getRefPath();
    if (e.xrefHandle != id.getXRefHandle() || e.path.GetSize() != path.GetSize()) return false;
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        if (e.path[i] != path[i]) return false;
    return true;
}

} // namespace

Korv::ErrorStatus JnDbQuantityIdManager::writeQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& id,
                                                                unsigned int number) {
    if (object == nullptr) return Korv::eNothingThere;
    if (object->extensionDictionary().isNull()) {
        if (Korv::ErrorStatus es = object->createExtensionDictionary(); es != Korv::eOk) return es;
    }
    KvDbDictionary* dict = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    QzArray<Entry> entries;
    KvDbObject* existing = nullptr;
    KvDbXrecord* rec = nullptr;
    if (dict->getAt(recordName(), existing, KvDb::kForWrite) == Korv::eOk) {
        rec = KvDbXrecord::cast(existing);
        if (rec == nullptr || !readEntries(rec, entries)) entries.RemoveAll();  // a damaged record is replaced
        if (rec == nullptr) existing->close();
    }
    bool found = false;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (sameReference(entries[i], id)) {
            entries[i].number = number;
            found = true;
        }
    if (!found) {
        Entry e;
        e.xrefHandle = id.getXRefHandle();
        e.path = id.getRefPath();
        e.number = number;
        entries.Add(e);
    }
    resbuf* chain = chainOf(entries);
    if (rec == nullptr) {
        rec = new KvDbXrecord;
        es = dict->setAt(recordName(), rec);
        if (es != Korv::eOk) {
            delete rec;
            rec = nullptr;
        }
    }
    if (rec != nullptr) {
        es = rec->setFromRbChain(chain);
        rec->close();
    }
    kvutRelRb(chain);
    dict->close();
    return es;
}

Korv::ErrorStatus JnDbQuantityIdManager::readQuantityIdXRecord(const KvDbObject* object, const QzDbObjectId& id,
                                                               unsigned int& number, const wchar_t* name) {
    if (object == nullptr) return Korv::eNothingThere;
    if (object->extensionDictionary().isNull()) return Korv::eKeyAbsent;
    KvDbDictionary* dict = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* obj = nullptr;
    es = dict->getAt(name && *name ? name : recordName(), obj, KvDb::kForRead);
    dict->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    QzArray<Entry> entries;
    const KvDbXrecord* rec = KvDbXrecord::cast(obj);
    const bool ok = rec != nullptr && readEntries(rec, entries);
    obj->close();
    if (!ok) return Korv::eFileCorrupt;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (sameReference(entries[i], id)) {
            number = entries[i].number;
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

// The override list of a framework object, the dictionary of its override
// display properties, and the override-collection object.
#include "qeldisplay/QelDispPropsOverrides.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qeldisplay/QelDbDispRep.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsOverrideList, KvDbObject, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kListVersion = 1;
const wchar_t* const kListKey = L"QEL_DISP_PROPS_OVERRIDE_LIST";
const wchar_t* const kPropsKey = L"QEL_OVERRIDES";

// The object's list holder, opened in the mode; null (eOk) when it has none.
[[nodiscard]] Korv::ErrorStatus openList(const KvDbObject* object, QelDbDispPropsOverrideList*& list,
                                         KvDb::OpenMode mode) {
    list = nullptr;
    KvDbObjectId ext = object->extensionDictionary();
    if (ext.isNull()) return Korv::eOk;
    KvDbDictionary* xd = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(xd, ext, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObjectId id;
    const bool has = xd->getAt(kListKey, id) == Korv::eOk;
    xd->close();
    return has ? kvdbOpenObject(list, id, mode) : Korv::eOk;
}

// Entry `key` of the object's extension dictionary; both are made when missing
// (a new T for the entry).
template <class T>
[[nodiscard]] Korv::ErrorStatus ensureEntry(KvDbObject* object, const wchar_t* key, KvDbObjectId& id) {
    if (object->extensionDictionary().isNull()) {
        Korv::ErrorStatus es = object->createExtensionDictionary();
        if (es != Korv::eOk) return es;
    }
    KvDbDictionary* xd = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(xd, object->extensionDictionary(), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (xd->getAt(key, id) == Korv::eOk) {
        xd->close();
        return Korv::eOk;
    }
    if ((es = xd->upgradeOpen()) != Korv::eOk) {
        xd->close();
        return es;
    }
    T* entry = new T();
    es = xd->setAt(key, entry, id);
    xd->close();
    if (es != Korv::eOk) {
        delete entry;
        return es;
    }
    entry->close();
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus checkChange(const KvDbObject* object) {
    if (object == nullptr) return Korv::eBadInput;
    if (object->database() == nullptr) return Korv::eNotInDatabase;
    if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    return Korv::eOk;
}

// Drops an empty list holder from the extension dictionary.
void dropEmptyList(KvDbObject* object, QelDbDispPropsOverrideList* list) {
    if (list->records().length() != 0) return;
    KvDbDictionary* xd = nullptr;
    if (kvdbOpenObject(xd, object->extensionDictionary(), KvDb::kForWrite) != Korv::eOk) return;
    (void)xd->remove(list->objectId()); // the holder is the entry: found
    xd->close();
    (void)list->erase(); // open for write: cannot fail
}
} // namespace

QelDbDispPropsOverrideList::QelDbDispPropsOverrideList() = default;
QelDbDispPropsOverrideList::~QelDbDispPropsOverrideList() = default;

Korv::ErrorStatus QelDbDispPropsOverrideList::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = KvDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kListVersion);
    mRecords.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsOverrideList::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = KvDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kListVersion) return Korv::eNewerVersion;
    return mRecords.dwgIn(f);
}

namespace qeldisplay {

bool takesDispPropsOverrides(const KvDbObject* object) {
    return object && (object->isKindOf(QelDbObject::desc()) || object->isKindOf(QelDbEntity::desc()));
}

int numDispPropsOverrides(const KvDbObject* object) {
    if (object == nullptr) return 0;
    QelDbDispPropsOverrideList* list = nullptr;
    if (openList(object, list, KvDb::kForRead) != Korv::eOk || list == nullptr) return 0;
    const int n = list->records().length();
    list->close();
    return n;
}

std::unique_ptr<QelDbDispPropsOverride> dispPropsOverrideAt(const KvDbObject* object, int index) {
    if (object == nullptr) return nullptr;
    QelDbDispPropsOverrideList* list = nullptr;
    if (openList(object, list, KvDb::kForRead) != Korv::eOk || list == nullptr) return nullptr;
    std::unique_ptr<QelDbDispPropsOverride> copy;
    if (const auto* rec = QelDbDispPropsOverride::cast(list->records().at(index)))
        copy.reset(QelDbDispPropsOverride::cast(rec->clone()));
    list->close();
    return copy;
}

Korv::ErrorStatus setDispPropsOverrideAt(KvDbObject* object, int index, const QelDbDispPropsOverride& record) {
    if (Korv::ErrorStatus es = checkChange(object); es != Korv::eOk) return es;
    QelDbDispPropsOverrideList* list = nullptr;
    Korv::ErrorStatus es = openList(object, list, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (list == nullptr) return Korv::eInvalidIndex;
    QelDbOverrideList& records = list->records();
    if (index < 0 || index >= records.length()) {
        list->close();
        return Korv::eInvalidIndex;
    }
    // Rebuild the list with the copy in place of the old record.
    QelDbOverrideList rebuilt;
    for (int i = 0; i < records.length(); ++i)
        rebuilt.append(QelDbOverride::cast(i == index ? record.clone() : records.at(i)->clone()));
    records = rebuilt;
    list->close();
    return Korv::eOk;
}

Korv::ErrorStatus appendDispPropsOverride(KvDbObject* object, QelDbDispPropsOverride* record) {
    if (record == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = checkChange(object); es != Korv::eOk) return es;
    KvDbObjectId listId;
    Korv::ErrorStatus es = ensureEntry<QelDbDispPropsOverrideList>(object, kListKey, listId);
    if (es != Korv::eOk) return es;
    QelDbDispPropsOverrideList* list = nullptr;
    if ((es = kvdbOpenObject(list, listId, KvDb::kForWrite)) != Korv::eOk) return es;
    list->records().append(record);
    list->close();
    return Korv::eOk;
}

Korv::ErrorStatus removeDispPropsOverrideAt(KvDbObject* object, int index, QelDbDispPropsOverride*& removed) {
    removed = nullptr;
    if (Korv::ErrorStatus es = checkChange(object); es != Korv::eOk) return es;
    QelDbDispPropsOverrideList* list = nullptr;
    Korv::ErrorStatus es = openList(object, list, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (list == nullptr) return Korv::eInvalidIndex;
    QelDbOverride* rec = list->records().at(index);
    if (rec == nullptr) {
        list->close();
        return Korv::eInvalidIndex;
    }
    removed = QelDbDispPropsOverride::cast(rec->clone());
    (void)list->records().removeAt(index); // in range: checked above
    dropEmptyList(object, list);
    list->close();
    return Korv::eOk;
}

Korv::ErrorStatus storeOverrideDispProps(KvDbObject* object, QelDbDispProps* props, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (object == nullptr || props == nullptr) return Korv::eBadInput;
    if (!props->objectId().isNull()) return Korv::eAlreadyInDb;
    if (object->database() == nullptr) return Korv::eNotInDatabase;
    if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    KvDbObjectId dictId;
    Korv::ErrorStatus es = ensureEntry<KvDbDictionary>(object, kPropsKey, dictId);
    if (es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if ((es = kvdbOpenObject(dict, dictId, KvDb::kForWrite)) != Korv::eOk) return es;
    es = dict->setAt(L"*", props, id);
    dict->close();
    if (es != Korv::eOk) {
        id = KvDbObjectId();
        return es;
    }
    props->close();
    return Korv::eOk;
}

Korv::ErrorStatus openDispRep(KvDbObjectId id, QelDbDispRep*& rep, KvDb::OpenMode mode) {
    rep = nullptr;
    if (id.isNull() || !id.isValid() || id.isErased()) return Korv::eNullId;
    KvDbObject* obj = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(obj, id, mode);
    if (es == Korv::eWasErased || es == Korv::eErasedObject) return Korv::eNullId;
    if (es != Korv::eOk) return es;
    rep = QelDbDispRep::cast(obj);
    if (rep == nullptr) {
        obj->close();
        return Korv::eNullId;
    }
    return Korv::eOk;
}

// ---- the older by-representation calls, on the list --------------------------------------

namespace {
// Index of the first record (kind-of) for the representation; -1 for none.
int firstFor(const KvDbObject* object, KvDbObjectId rep, KvDbObjectId* props = nullptr) {
    const int n = numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<QelDbDispPropsOverride> rec = dispPropsOverrideAt(object, i);
        if (rec && rec->dispRepId() == rep) {
            if (props) *props = rec->dispPropsId();
            return i;
        }
    }
    return -1;
}
} // namespace

Korv::ErrorStatus setOverride(KvDbObject* object, KvDbObjectId rep, const QelDbDispProps& props) {
    if (object == nullptr || rep.isNull()) return Korv::eBadInput;
    if (object->database() == nullptr) return Korv::eNotInDatabase;
    KvDbObjectId propsId;
    if (firstFor(object, rep, &propsId) >= 0) {
        QelDbDispProps* p = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(p, propsId, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        es = p->copyFrom(&props);
        p->close();
        return es;
    }
    QelDbDispProps* p = QelDbDispProps::cast(props.isA()->create());
    if (p == nullptr) return Korv::eNotCreated;
    (void)p->copyFrom(&props);  // a new object of the same class: cannot fail
    (void)p->setDispRepId(rep); // not in a drawing: write enabled
    Korv::ErrorStatus es = storeOverrideDispProps(object, p, propsId);
    if (es != Korv::eOk) {
        delete p;
        return es;
    }
    auto* rec = new QelDbDispPropsOverride();
    (void)rec->setDatabaseDefaults(object->database()); // a drawing: accepted
    (void)rec->setDispRepId(rep);
    (void)rec->setDispPropsId(propsId);
    es = appendDispPropsOverride(object, rec);
    if (es != Korv::eOk) {
        delete rec;
        // Nothing points to the stored properties: take them back out.
        if (kvdbOpenObject(p, propsId, KvDb::kForWrite) == Korv::eOk) {
            (void)p->erase(); // open for write: cannot fail
            p->close();
        }
    }
    return es;
}

Korv::ErrorStatus getOverride(const KvDbObject* object, KvDbObjectId rep, KvDbObjectId& props) {
    props = KvDbObjectId();
    if (object == nullptr) return Korv::eBadInput;
    if (firstFor(object, rep, &props) < 0 || props.isNull()) {
        props = KvDbObjectId();
        return Korv::eKeyAbsent;
    }
    return Korv::eOk;
}

Korv::ErrorStatus removeOverride(KvDbObject* object, KvDbObjectId rep) {
    if (object == nullptr) return Korv::eBadInput;
    const int index = firstFor(object, rep);
    if (index < 0) return Korv::eKeyAbsent;
    QelDbDispPropsOverride* rec = nullptr;
    Korv::ErrorStatus es = removeDispPropsOverrideAt(object, index, rec);
    if (es != Korv::eOk) return es;
    KvDbObject* p = nullptr;
    if (kvdbOpenObject(p, rec->dispPropsId(), KvDb::kForWrite) == Korv::eOk) {
        (void)p->erase(); // an object already erased needs nothing more
        p->close();
    }
    delete rec;
    return Korv::eOk;
}

} // namespace qeldisplay

// ---- the override-collection object ------------------------------------------------------

Korv::ErrorStatus QelDispPropsOverrideCollection::load(KvDbObject* object) {
    release();
    if (object == nullptr) return Korv::eBadInput;
    if (!qeldisplay::takesDispPropsOverrides(object)) return Korv::eWrongClass;
    if (object->database() == nullptr) return Korv::eNotInDatabase;
    mObject = object;
    const int n = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i) mRecords.push_back(qeldisplay::dispPropsOverrideAt(object, i));
    return Korv::eOk;
}

const QelDbDispPropsOverride* QelDispPropsOverrideCollection::at(int index) const {
    return index >= 0 && index < length() ? mRecords[static_cast<size_t>(index)].get() : nullptr;
}

Korv::ErrorStatus QelDispPropsOverrideCollection::append(QelDbDispPropsOverride* record) {
    if (mObject == nullptr) return Korv::eNotOpen;
    if (record == nullptr) return Korv::eBadInput;
    std::unique_ptr<QelDbDispPropsOverride> copy(QelDbDispPropsOverride::cast(record->clone()));
    Korv::ErrorStatus es = qeldisplay::appendDispPropsOverride(mObject, record);
    if (es == Korv::eOk) mRecords.push_back(std::move(copy));
    return es;
}

void QelDispPropsOverrideCollection::release() {
    mObject = nullptr;
    mRecords.clear();
}

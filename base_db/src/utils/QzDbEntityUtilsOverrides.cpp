// Display-property overrides of framework objects and styles: adding, copying
// (within and across drawings), testing, reading, removing, and cleaning a
// drawing of records whose representation is gone.
#include <algorithm>
#include <memory>
#include <vector>

#include "DictionaryEntries.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbArchUtils.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace QzDbEntityUtils {

namespace {

using Record = std::unique_ptr<QelDbDispPropsOverride>;

bool isBaseRecord(const QelDbDispPropsOverride* rec) { return rec && rec->isA() == QelDbDispPropsOverride::desc(); }

// Index of the first record (kind-of) for the representation; -1 when none.
int firstRecordFor(const KvDbObject* object, const KvDbObjectId& rep, Record* found = nullptr) {
    const int n = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i) {
        Record rec = qeldisplay::dispPropsOverrideAt(object, i);
        if (rec && rec->dispRepId() == rep) {
            if (found) *found = std::move(rec);
            return i;
        }
    }
    return -1;
}

// Erases display properties by id (a stored object no one points to any more).
void eraseProps(const KvDbObjectId& id) {
    QelDbDispProps* p = nullptr;
    if (kvdbOpenObject(p, id, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(p);
    p->close();
}

// Takes the record at the index off the list and deletes it (the properties stay).
void dropRecordAt(KvDbObject* object, int index) {
    QelDbDispPropsOverride* removed = nullptr;
    if (qeldisplay::removeDispPropsOverrideAt(object, index, removed) == Korv::eOk) delete removed;
}

// Removes every record of exactly the base class, from the last to the first.
void removeBaseRecords(KvDbObject* object) {
    for (int i = qeldisplay::numDispPropsOverrides(object) - 1; i >= 0; --i)
        if (isBaseRecord(qeldisplay::dispPropsOverrideAt(object, i).get())) dropRecordAt(object, i);
}

// A new record bound to the drawing, for the representation; null when it cannot be made.
QelDbDispPropsOverride* newRecord(KvDbDatabase* db, const KvDbObjectId& rep, Korv::ErrorStatus& es) {
    auto* rec = new (std::nothrow) QelDbDispPropsOverride();
    if (rec == nullptr) {
        es = Korv::eNotCreated;
        return nullptr;
    }
    if ((es = rec->setDatabaseDefaults(db)) == Korv::eOk) es = rec->setDispRepId(rep);
    if (es != Korv::eOk) {
        delete rec;
        return nullptr;
    }
    return rec;
}

// Stores `props` for the object and appends a record pointing to them; on any
// failure nothing stays behind (the properties are erased once stored, deleted
// otherwise) and the caller's pointer is cleared only when the drawing took them.
Korv::ErrorStatus storeWithRecord(KvDbObject* object, QelDbDispPropsOverride* rec, QelDbDispProps*& props,
                                  KvDbObjectId& propsId) {
    Korv::ErrorStatus es = qeldisplay::storeOverrideDispProps(object, props, propsId);
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    props = nullptr; // the drawing owns them now
    if ((es = rec->setDispPropsId(propsId)) == Korv::eOk) es = qeldisplay::appendDispPropsOverride(object, rec);
    if (es != Korv::eOk) {
        delete rec;
        eraseProps(propsId);
    }
    return es;
}

KvDbDatabase* working() { return kvdbHostApplicationServices()->workingDatabase(); }

// Restores the working drawing when it leaves scope.
class WorkingDatabaseSwitch {
public:
    explicit WorkingDatabaseSwitch(KvDbDatabase* db) : mOld(working()) {
        if (db && db != mOld) kvdbHostApplicationServices()->setWorkingDatabase(db);
    }
    ~WorkingDatabaseSwitch() { kvdbHostApplicationServices()->setWorkingDatabase(mOld); }
    WorkingDatabaseSwitch(const WorkingDatabaseSwitch&) = delete;
    WorkingDatabaseSwitch& operator=(const WorkingDatabaseSwitch&) = delete;

private:
    KvDbDatabase* mOld;
};

// The representation of the destination drawing that matches a source one:
// the same name in "QEL_DISP_REPS", else the destination's representation of
// the same representation class. Null when none.
KvDbObjectId matchingRep(const QelDbDispRep* source, KvDbDatabase* dest) {
    const KvDbObjectIdArray candidates = zevadb::namedDictionaryEntries(dest, L"QEL_DISP_REPS");
    for (int i = 0; i < candidates.length(); ++i) {
        QelDbDispRep* r = nullptr;
        if (qeldisplay::openDispRep(candidates[i], r, KvDb::kForRead) != Korv::eOk) continue;
        const bool same = r->isA() == source->isA() && std::wstring(r->displayName()) == source->displayName();
        r->close();
        if (same) return candidates[i];
    }
    return QelDispRepManager::getDispRep(dest, source->isA());
}

template <class T>
Korv::ErrorStatus copyOverridesImp(T* x, T* y) {
    if (x == nullptr || y == nullptr) return Korv::eNothingThere;
    if (x->isA() != y->isA()) return Korv::eBadInput;
    if (!y->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (!x->isReadEnabled()) return Korv::eNeedsReadOpen;
    KvDbDatabase* ydb = y->database();
    if (ydb == nullptr) return Korv::eCannotAdd;
    if (QelDispRepManager::currentConfiguration(ydb).isNull()) return Korv::eDataMissing;
    KvDbDatabase* xdb = x->database();
    const bool sameDb = xdb == ydb;
    removeBaseRecords(y);
    WorkingDatabaseSwitch switchTo(sameDb ? nullptr : ydb);
    std::vector<KvDbObjectId> handled;
    Korv::ErrorStatus last = Korv::eOk;
    const int n = qeldisplay::numDispPropsOverrides(x);
    for (int i = 0; i < n; ++i) {
        Record rec = qeldisplay::dispPropsOverrideAt(x, i);
        if (!rec) continue;
        QelDbDispRep* r = nullptr;
        if ((last = qeldisplay::openDispRep(rec->dispRepId(), r, KvDb::kForRead)) != Korv::eOk) continue;
        QelDbDispRep* t = r;
        if (!sameDb) {
            const KvDbObjectId tid = matchingRep(r, ydb);
            r->close();
            if ((last = qeldisplay::openDispRep(tid, t, KvDb::kForRead)) != Korv::eOk) continue;
        }
        KvRxClass* propsClass = t->displayPropsClass();
        std::unique_ptr<QelDbDispProps> fresh(t->createDefaultDispProps());
        const KvDbObjectId tid = t->objectId();
        t->close();
        if (std::find(handled.begin(), handled.end(), tid) != handled.end())
            continue; // only the first per representation
        handled.push_back(tid);
        if (!fresh) continue;
        QelDbDispProps* s = nullptr;
        if ((last = kvdbOpenObject(s, rec->dispPropsId(), KvDb::kForRead)) != Korv::eOk) continue;
        if (s->isA() != propsClass) {
            s->close();
            continue;
        }
        const bool member = fresh->isKindOf(QelsDbDispPropsMember::desc());
        if (sameDb || !member) last = fresh->copyValuesFrom(s);
        s->close();
        if (last != Korv::eOk) continue;
        if (!sameDb && !member && (last = resolveEquivalentDispProps(ydb, fresh.get())) != Korv::eOk) continue;
        QelDbDispPropsOverride* made = newRecord(ydb, tid, last);
        if (made == nullptr) continue;
        QelDbDispProps* p = fresh.release();
        KvDbObjectId pid;
        last = storeWithRecord(y, made, p, pid);
        delete p; // left to us only when the drawing did not take them
    }
    return last;
}

template <class T>
Korv::ErrorStatus copyOverrideImp(T* object, const KvDbObjectId& a, const KvDbObjectId& b) {
    if (object == nullptr || object->database() == nullptr) return Korv::eNothingThere;
    if (QelDispRepManager::currentConfiguration(object->database()).isNull()) return Korv::eNothingThere;
    Record found;
    if (firstRecordFor(object, a, &found) < 0) return Korv::eDataMissing;
    QelDbDispRep* rep = nullptr;
    if (qeldisplay::openDispRep(a, rep, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    QelDbDispProps* fresh = rep->createDefaultDispProps();
    rep->close();
    if (fresh == nullptr) return Korv::eNothingThere;
    QelDbDispProps* src = nullptr;
    if (kvdbOpenObject(src, found->dispPropsId(), KvDb::kForRead) != Korv::eOk) {
        delete fresh;
        return Korv::eNothingThere;
    }
    Korv::ErrorStatus es = fresh->copyValuesFrom(src);
    src->close();
    QelDbDispPropsOverride* rec = es == Korv::eOk ? newRecord(object->database(), b, es) : nullptr;
    if (rec == nullptr) {
        delete fresh;
        return es;
    }
    KvDbObjectId pid;
    es = storeWithRecord(object, rec, fresh, pid);
    delete fresh; // null once the drawing took them
    return es;
}

template <class T>
Korv::ErrorStatus getDispPropOverrideImp(T* object, const KvDbObjectId& rep, QelDbDispProps*& props,
                                         KvDb::OpenMode mode) {
    props = nullptr;
    if (object == nullptr) return Korv::eNothingThere;
    if (rep.isNull() || !rep.isValid()) return Korv::eBadInput;
    Record found;
    if (firstRecordFor(object, rep, &found) < 0) return Korv::eNotApplicable;
    return kvdbOpenObject(props, found->dispPropsId(), mode);
}

template <class T>
bool hasOverrideImp(T* object, const KvDbObjectId& rep) {
    if (object == nullptr || rep.isNull()) return false;
    const int n = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i) {
        Record rec = qeldisplay::dispPropsOverrideAt(object, i);
        if (isBaseRecord(rec.get()) && rec->dispRepId() == rep) return true;
    }
    return false;
}

// Step 2 of the clean-up: drops the records whose representation is gone.
void dropDanglingRecords(KvDbObject* object) {
    std::vector<int> gone;
    const int n = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i) {
        Record rec = qeldisplay::dispPropsOverrideAt(object, i);
        if (!rec) continue;
        QelDbDispRep* rep = nullptr;
        const Korv::ErrorStatus es = qeldisplay::openDispRep(rec->dispRepId(), rep, KvDb::kForRead);
        if (es == Korv::eOk) rep->close();
        else if (es == Korv::eNullId) gone.push_back(i);
    }
    if (gone.empty() || object->upgradeOpen() != Korv::eOk) return;
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) dropRecordAt(object, *it);
}

} // namespace

Korv::ErrorStatus getOverrideDictionary(KvDbObject* object, KvDbDictionary*& dict, KvDb::OpenMode mode) {
    // The same look-up as the display-properties manager's.
    return QzDbDispPropsManager::instance().getOverridesDictionary(object, dict, mode);
}

Korv::ErrorStatus addDispPropObjectOverride(KvDbObject*& object, QelDbDispProps*& props, const KvDbObjectId& rep) {
    if (object == nullptr || props == nullptr) return Korv::eBadInput;
    if (!qeldisplay::takesDispPropsOverrides(object)) return Korv::eWrongClass;
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eCannotAdd;
    if (firstRecordFor(object, rep) >= 0) return Korv::eNullPointer;
    Korv::ErrorStatus es = Korv::eOk;
    QelDbDispPropsOverride* rec = newRecord(db, rep, es);
    if (rec == nullptr) return es;
    // Mass elements and roof slabs take the representation's own defaults first.
    std::unique_ptr<QelDbDispProps> defaults;
    QelDbDispRep* r = nullptr;
    if (qeldisplay::openDispRep(rep, r, KvDb::kForRead) == Korv::eOk) {
        if (object->isA() == QelDbMassElem::desc() || object->isA() == QelDbRoofSlab::desc()) {
            defaults.reset(object->isA() == QelDbMassElem::desc() ? r->createDefaultDispProps()
                                                                  : r->createNewDispProps());
            if (defaults && defaults->copyValuesFrom(props) != Korv::eOk) defaults.reset();
        }
        r->close();
    }
    // Unlike a record left without properties, a failure takes back the record
    // and the stored properties: the object stays as it was.
    QelDbDispProps* p = props;
    KvDbObjectId pid;
    if ((es = storeWithRecord(object, rec, p, pid)) != Korv::eOk) return es;
    props = nullptr;
    if ((es = kvdbOpenObject(props, pid, KvDb::kForWrite)) != Korv::eOk) return es;
    if (defaults) es = props->copyValuesFrom(defaults.get());
    return es;
}

Korv::ErrorStatus addOverride(KvDbObject* object, const KvDbObjectId& rep, QelDbDispProps* props) {
    if (object == nullptr) return Korv::eNothingThere;
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eCannotAdd;
    QelDispPropsOverrideCollection collection;
    if (collection.load(object) != Korv::eOk) return Korv::eWrongClass;
    int found = -1;
    for (int i = 0; i < collection.length() && found < 0; ++i)
        if (collection.at(i)->dispRepId() == rep) found = i;
    const bool raised = !object->isWriteEnabled();
    Korv::ErrorStatus es = Korv::eOk;
    if (raised && (es = object->upgradeOpen()) != Korv::eOk) return es;
    KvDbObjectId pid;
    es = qeldisplay::storeOverrideDispProps(object, props, pid);
    if (es == Korv::eOk) {
        if (found >= 0) {
            Record rec(QelDbDispPropsOverride::cast(collection.at(found)->clone()));
            eraseProps(rec->dispPropsId());
            if ((es = rec->setDispPropsId(pid)) == Korv::eOk)
                es = qeldisplay::setDispPropsOverrideAt(object, found, *rec);
        } else {
            QelDbDispPropsOverride* rec = newRecord(db, rep, es);
            if (rec == nullptr) {
                eraseProps(pid);
            } else if ((es = rec->setDispPropsId(pid)) != Korv::eOk || (es = collection.append(rec)) != Korv::eOk) {
                delete rec;
                eraseProps(pid);
            }
        }
    }
    collection.release();
    if (raised) (void)object->downgradeOpen(); // raised above: lowering cannot fail
    return es;
}

Korv::ErrorStatus addOverride(const KvDbObjectId& objectId, const KvDbObjectId& rep, QelDbDispProps* props) {
    KvDbObject* object = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(object, objectId, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = addOverride(object, rep, props);
    object->close();
    return es;
}

Korv::ErrorStatus createDispPropsOverride(KvRxClass* cls, KvDbObject* object, QelDbDispProps* source,
                                          QelDbDispProps*& props) {
    if (object == nullptr) return Korv::eBadInput;
    KvDbDatabase* db = working();
    QelDbDispRepSet* set = getCurrentPlanSet(KvDb::kForRead, db);
    if (set == nullptr) return Korv::eNothingThere;
    const KvDbObjectId setId = set->objectId();
    set->close();
    KvDbObjectId repId;
    Korv::ErrorStatus es = getPlanDispRep(cls, setId, repId, db);
    if (es != Korv::eOk) return es;
    QelDbDispRep* rep = nullptr;
    if (qeldisplay::openDispRep(repId, rep, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    if (cls == QelDbRoof::desc() || cls == QelDbMassElem::desc() || cls == QelDbRoofSlab::desc()) {
        props = cls == QelDbRoofSlab::desc() ? rep->createNewDispProps() : rep->createDefaultDispProps();
        if (props && source) (void)props->copyValuesFrom(source); // another class keeps the defaults
    }
    rep->close();
    if (props == nullptr) return Korv::eBadInput;
    const bool raised = !object->isWriteEnabled();
    if (raised && (es = object->upgradeOpen()) != Korv::eOk) return es;
    es = addDispPropObjectOverride(object, props, repId);
    if (raised) (void)object->downgradeOpen(); // raised above: lowering cannot fail
    return es;
}

Korv::ErrorStatus copyOverride(QelDbEntity* object, const KvDbObjectId& from, const KvDbObjectId& to) {
    return copyOverrideImp(object, from, to);
}
Korv::ErrorStatus copyOverride(QelDbObject* object, const KvDbObjectId& from, const KvDbObjectId& to) {
    return copyOverrideImp(object, from, to);
}
Korv::ErrorStatus copyOverrides(QelDbEntity* source, QelDbEntity* destination) {
    return copyOverridesImp(source, destination);
}
Korv::ErrorStatus copyOverrides(QelDbObject* source, QelDbObject* destination) {
    return copyOverridesImp(source, destination);
}

bool hasDispPropOverride(QelDbEntity* object, const KvDbObjectId& rep) {
    return object && firstRecordFor(object, rep) >= 0;
}
bool hasOverride(QelDbEntity* object, const KvDbObjectId& rep) { return hasOverrideImp(object, rep); }
bool hasOverride(QelDbObject* object, const KvDbObjectId& rep) { return hasOverrideImp(object, rep); }

Korv::ErrorStatus getDispPropOverride(QelDbEntity* object, const KvDbObjectId& rep, QelDbDispProps*& props,
                                      KvDb::OpenMode mode) {
    return getDispPropOverrideImp(object, rep, props, mode);
}
Korv::ErrorStatus getDispPropOverride(QelDbObject* object, const KvDbObjectId& rep, QelDbDispProps*& props,
                                      KvDb::OpenMode mode) {
    return getDispPropOverrideImp(object, rep, props, mode);
}

namespace {
Korv::ErrorStatus openRepDefaults(QelDbDispRep* rep, QelDbDispProps*& props) {
    return kvdbOpenObject(props, rep->defaultDispPropsId(), KvDb::kForRead);
}
} // namespace

Korv::ErrorStatus getDispProp(QelDbDictRecord* style, QelDbDispRep* rep, QelDbDispProps*& props) {
    props = nullptr;
    if (style == nullptr || rep == nullptr) return Korv::eNothingThere;
    Korv::ErrorStatus es = getDispPropOverride(style, rep->objectId(), props, KvDb::kForRead);
    return es == Korv::eNotApplicable ? openRepDefaults(rep, props) : es;
}

Korv::ErrorStatus getDispProp(QelDbGeo* object, QelDbDispRep* rep, QelDbDispProps*& props) {
    props = nullptr;
    if (object == nullptr || rep == nullptr) return Korv::eNothingThere;
    Korv::ErrorStatus es = getDispPropOverride(object, rep->objectId(), props, KvDb::kForRead);
    if (es != Korv::eNotApplicable) return es;
    QelDbDictRecord* style = nullptr;
    if (kvdbOpenObject(style, QzDbEntityUtils::getStyleId(object), KvDb::kForRead) == Korv::eOk) {
        es = getDispPropOverride(style, rep->objectId(), props, KvDb::kForRead);
        style->close();
        if (es != Korv::eNotApplicable) return es;
    }
    return openRepDefaults(rep, props);
}

Korv::ErrorStatus getDispProp(QelDbGeo* object, QelDbDispProps*& props, const wchar_t* setName) {
    props = nullptr;
    if (object == nullptr) return Korv::eNothingThere;
    QelDbDispRep* rep = nullptr;
    if (getView(object->isA(), rep, setName) != Korv::eOk || rep == nullptr) {
        if (rep) rep->close();
        return ZevaDb::eNoDispRepInSet;
    }
    Korv::ErrorStatus es = getDispProp(object, rep, props);
    rep->close();
    return es;
}

Korv::ErrorStatus removeDispPropOverrides(QelDbObject* object) {
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    removeBaseRecords(object);
    return Korv::eOk;
}

Korv::ErrorStatus cleanDispPropsOverrides(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eNothingThere;
    // Framework objects in the dictionaries of the named-objects dictionary (styles ...).
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) == Korv::eOk) {
        KvDbDictionaryIterator* it = nod->newIterator();
        for (; !it->done(); it->next()) {
            KvDbDictionary* sub = nullptr;
            if (kvdbOpenObject(sub, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
            KvDbDictionaryIterator* inner = sub->newIterator();
            for (; !inner->done(); inner->next()) {
                QelDbObject* obj = nullptr;
                if (kvdbOpenObject(obj, inner->objectId(), KvDb::kForRead) != Korv::eOk) continue;
                dropDanglingRecords(obj);
                obj->close();
            }
            delete inner;
            sub->close();
        }
        delete it;
        nod->close();
    }
    // Framework entities of every block.
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    KvDbSymbolTableIterator* bit = nullptr;
    if (table->newIterator(bit) == Korv::eOk) {
        for (; !bit->done(); bit->step()) {
            KvDbSymbolTableRecord* rec = nullptr;
            if (bit->getRecord(rec, KvDb::kForRead) != Korv::eOk) continue;
            KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(rec);
            if (block == nullptr) {
                rec->close();
                continue;
            }
            // One walk over the block, each entity opened as the walk reaches it: the clean-up
            // changes the entities' override lists only, never what the block holds.
            KvDbBlockTableRecordIterator* it = nullptr;
            if (block->newIterator(it, true, true) == Korv::eOk && it != nullptr) {
                for (; !it->done(); it->step(true, true)) {
                    KvDbObjectId id;
                    QelDbEntity* ent = nullptr;
                    if (it->getEntityId(id) != Korv::eOk || kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk)
                        continue;
                    dropDanglingRecords(ent);
                    ent->close();
                }
                delete it;
            }
            block->close();
        }
        delete bit;
    }
    table->close();
    return Korv::eOk;
}

} // namespace QzDbEntityUtils

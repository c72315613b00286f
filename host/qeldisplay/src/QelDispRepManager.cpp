// The display system of a drawing and drawing objects through representations.
#include "qeldisplay/QelDispRepManager.h"

#include <memory>

#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepRegistration.h"

namespace QelDispRepManager {

namespace {

const wchar_t* const kReps = L"QEL_DISP_REPS";
const wchar_t* const kDefaults = L"QEL_DISPLAY_PROPS_DEFAULTS";
const wchar_t* const kSets = L"QEL_DISP_REP_SETS";
const wchar_t* const kConfigs = L"QEL_DISP_REP_CONFIGURATIONS";
const wchar_t* const kCurrentVar = L"QELDISPREPCONFIG";
const wchar_t* const kDesignatedVar = L"QELDESIGNATEDSET";

KvGeVector3d gViewDir(0, 0, 1);

// The named-objects dictionary entry `key`; created (when `create`) as an empty
// dictionary.
KvDbObjectId namedDict(KvDbDatabase* db, const wchar_t* key, bool create) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    if (nod->getAt(key, id) == Korv::eOk || !create) {
        nod->close();
        return id;
    }
    if (nod->upgradeOpen() != Korv::eOk) {
        nod->close();
        return KvDbObjectId();
    }
    KvDbDictionary* d = new KvDbDictionary();
    if (nod->setAt(key, d, id) != Korv::eOk) {
        delete d;
        id = KvDbObjectId();
    } else {
        d->close();
    }
    nod->close();
    return id;
}

KvDbObjectId entryOf(KvDbDatabase* db, const wchar_t* dictKey, const wchar_t* key) {
    KvDbObjectId dictId = namedDict(db, dictKey, false);
    if (dictId.isNull()) return KvDbObjectId();
    KvDbDictionary* d = nullptr;
    if (kvdbOpenObject(d, dictId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    (void)d->getAt(key, id); // a missing entry answers null
    d->close();
    return id;
}

// Files obj under key in the named dictionary; the object stays open (caller closes).
[[nodiscard]] Korv::ErrorStatus fileInto(KvDbDatabase* db, const wchar_t* dictKey, const wchar_t* key, KvDbObject* obj,
                                         KvDbObjectId& id) {
    KvDbObjectId dictId = namedDict(db, dictKey, true);
    KvDbDictionary* d = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(d, dictId, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = d->setAt(key, obj, id);
    d->close();
    return es;
}

KvDbDatabase* orWorking(KvDbDatabase* db) { return db ? db : kvdbHostApplicationServices()->workingDatabase(); }

// The copies of a representation class ("<class>$D<n>" entries and the duplicates filed under
// "<class>$<name>"), in filing order.
std::vector<KvDbObjectId> copiesOf(KvDbDatabase* db, const wchar_t* repClassName) {
    std::vector<KvDbObjectId> ids;
    KvDbObjectId dictId = namedDict(db, kReps, false);
    KvDbDictionary* d = nullptr;
    if (dictId.isNull() || kvdbOpenObject(d, dictId, KvDb::kForRead) != Korv::eOk) return ids;
    const std::wstring prefix = std::wstring(repClassName) + L"$";
    KvDbDictionaryIterator* it = d->newIterator();
    for (; !it->done(); it->next())
        if (std::wstring(it->name()).compare(0, prefix.size(), prefix) == 0 && !it->objectId().isErased())
            ids.push_back(it->objectId());
    delete it;
    d->close();
    return ids;
}

// The default sets and the view types whose representations they show: a section set
// shows the model representations and after them the section ones, so that a class
// with a section representation is drawn by it there (the set's last one wins).
struct DefaultSet {
    const wchar_t* name;
    bool plan, model, section;
};
const DefaultSet kDefaultSets[] = {{L"Plan", true, false, false},
                                   {L"Model", false, true, false},
                                   {L"Section", false, true, true},
                                   {L"Model Section", false, true, true}};

// Registered representations per view type, in registration order.
struct RepsByView {
    std::vector<KvDbObjectId> plan, model, section;
    std::vector<KvDbObjectId>& of(qeldisplay::ViewType view) {
        return view == qeldisplay::kPlanView ? plan : view == qeldisplay::kSectionView ? section : model;
    }
};

// Files a new representation (not yet in a drawing) under the key of "QEL_DISP_REPS" with new
// default properties filed under `propsKey` in "QEL_DISPLAY_PROPS_DEFAULTS"; they keep the
// values of `sourceProps` (when given) where the classes agree. The representation is deleted
// when it cannot be filed.
[[nodiscard]] Korv::ErrorStatus fileCopy(KvDbDatabase* db, QelDbDispRep* rep, const wchar_t* key,
                                         const wchar_t* propsKey, KvDbObjectId sourceProps, KvDbObjectId& newRep,
                                         KvDbObjectId& newProps) {
    Korv::ErrorStatus es = fileInto(db, kReps, key, rep, newRep);
    if (es != Korv::eOk) {
        delete rep;
        return es;
    }
    QelDbDispProps* props = rep->createDefaultDispProps();
    QelDbDispProps* from = nullptr;
    if (!sourceProps.isNull() && kvdbOpenObject(from, sourceProps, KvDb::kForRead) == Korv::eOk) {
        (void)props->copyValuesFrom(from);
        from->close();
    }
    es = fileInto(db, kDefaults, propsKey, props, newProps);
    if (es != Korv::eOk) {
        delete props;
        rep->close();
        return es;
    }
    props->close();
    es = rep->setDefaultDispPropsId(newProps);
    rep->close();
    return es;
}

// The representations (with default properties) of the registered classes the
// drawing lacks. `reps` gets those meant for the default sets of their view:
// every such one, or with `onlyNew` the ones made now.
[[nodiscard]] Korv::ErrorStatus makeMissingReps(KvDbDatabase* db, bool onlyNew, RepsByView& reps) {
    for (const auto& e : qeldisplay::registeredDispRepClasses()) {
        const wchar_t* name = e.repClass->name();
        KvDbObjectId repId = entryOf(db, kReps, name);
        const bool made = repId.isNull();
        if (made) {
            QelDbDispRep* rep = QelDbDispRep::cast(e.repClass->create());
            if (rep == nullptr) continue;
            KvDbObjectId propsId;
            const Korv::ErrorStatus es = fileCopy(db, rep, name, name, KvDbObjectId(), repId, propsId);
            if (es != Korv::eOk) return es;
        }
        if ((made || !onlyNew) && !qeldisplay::isOutsideDefaultSets(e.repClass)) reps.of(e.view).push_back(repId);
    }
    return Korv::eOk;
}

void addToSet(const KvDbObjectId& setId, const std::vector<KvDbObjectId>& reps) {
    QelDbDispRepSet* set = nullptr;
    if (reps.empty() || kvdbOpenObject(set, setId, KvDb::kForWrite) != Korv::eOk) return;
    for (const KvDbObjectId& r : reps)
        if (!set->isDisplayed(r)) (void)set->addDispRep(r); // not in the set yet: cannot fail
    set->close();
}

// Each default set the drawing has gets the representations of its view types.
void addToDefaultSets(KvDbDatabase* db, RepsByView& reps) {
    for (const DefaultSet& d : kDefaultSets) {
        const KvDbObjectId set = entryOf(db, kSets, d.name);
        if (set.isNull()) continue;
        if (d.plan) addToSet(set, reps.plan);
        if (d.model) addToSet(set, reps.model);
        if (d.section) addToSet(set, reps.section);
    }
}
} // namespace

[[nodiscard]] Korv::ErrorStatus addRegisteredDispReps(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eNoDrawing;
    if (namedDict(db, kConfigs, false).isNull()) return Korv::eOk;
    RepsByView reps;
    if (Korv::ErrorStatus es = makeMissingReps(db, true, reps); es != Korv::eOk) return es;
    addToDefaultSets(db, reps);
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus ensureDefaultDisplaySystem(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eNoDrawing;
    // Representations and their default properties, for every registered class
    // that the drawing does not have yet.
    RepsByView reps;
    if (Korv::ErrorStatus es = makeMissingReps(db, false, reps); es != Korv::eOk) return es;
    // The default sets the drawing lacks; then the representations join the sets of their view type.
    for (const DefaultSet& d : kDefaultSets) {
        if (!entryOf(db, kSets, d.name).isNull()) continue;
        auto* set = new QelDbDispRepSet();
        (void)set->setName(d.name); // a fixed, valid name on a new set
        KvDbObjectId setId;
        Korv::ErrorStatus es = fileInto(db, kSets, d.name, set, setId);
        if (es != Korv::eOk) {
            delete set;
            return es;
        }
        set->close();
    }
    addToDefaultSets(db, reps);
    const KvDbObjectId planSet = entryOf(db, kSets, L"Plan"), modelSet = entryOf(db, kSets, L"Model");
    // Configurations.
    struct Cfg {
        const wchar_t* name;
        KvDbObjectId top, other;
    } cfgs[] = {{L"Standard", planSet, modelSet}, {L"Plan", planSet, planSet}, {L"Model", modelSet, modelSet}};
    for (const Cfg& c : cfgs) {
        if (!entryOf(db, kConfigs, c.name).isNull()) continue;
        QelDbDispRepConfig* cfg = new QelDbDispRepConfig();
        // Fixed names and view codes 0 to 5 on a new configuration: none of these can fail.
        (void)cfg->setName(c.name); // a name taken from a valid record: accepted
        (void)cfg->setViewSet(0, c.top);
        for (int code = 1; code <= 5; ++code) (void)cfg->setViewSet(code, c.other);
        (void)cfg->setDefaultSet(c.other);
        KvDbObjectId id;
        Korv::ErrorStatus es = fileInto(db, kConfigs, c.name, cfg, id);
        if (es != Korv::eOk) {
            delete cfg;
            return es;
        }
        cfg->close();
    }
    std::wstring current;
    if (db->getHeaderVar(kCurrentVar, current) != Korv::eOk || current.empty() ||
        entryOf(db, kConfigs, current.c_str()).isNull())
        (void)db->setHeaderVar(kCurrentVar, L"Standard"); // a fixed, valid name: cannot fail
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus addDispRepToSet(KvDbDatabase* db, const wchar_t* setName, KvDbObjectId rep) {
    db = orWorking(db);
    if (db == nullptr) return Korv::eNoDrawing;
    if (setName == nullptr || *setName == 0) return Korv::eBadInput;
    if (rep.isNull()) return Korv::eNullId;
    QelDbDispRep* r = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(r, rep, KvDb::kForRead); es != Korv::eOk) return es;
    r->close();
    const KvDbObjectId setId = entryOf(db, kSets, setName);
    if (setId.isNull()) return Korv::eKeyAbsent;
    QelDbDispRepSet* set = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(set, setId, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = set->isDisplayed(rep) ? Korv::eOk : set->addDispRep(rep);
    set->close();
    return es;
}

[[nodiscard]] Korv::ErrorStatus getDispReps(KvDbDatabase* db, const KvRxClass* objectClass, KvDbObjectIdArray& reps) {
    reps.removeAll();
    db = orWorking(db);
    if (db == nullptr) return Korv::eNoDrawing;
    for (const auto& e : qeldisplay::registeredDispRepClasses()) {
        if (objectClass == nullptr || !objectClass->isDerivedFrom(e.objectClass)) continue;
        KvDbObjectId id = entryOf(db, kReps, e.repClass->name());
        if (!id.isNull()) reps.append(id);
        for (const KvDbObjectId& copy : copiesOf(db, e.repClass->name())) reps.append(copy);
    }
    return Korv::eOk;
}

KvDbObjectId getDispRep(KvDbDatabase* db, const KvRxClass* repClass) {
    return repClass ? getDispRep(db, repClass->name()) : KvDbObjectId();
}


Korv::ErrorStatus copyDispRep(KvDbDatabase* db, KvDbObjectId source, const wchar_t* newName, KvDbObjectId& newRep,
                              KvDbObjectId& newProps) {
    newRep = newProps = KvDbObjectId();
    db = orWorking(db);
    if (db == nullptr || newName == nullptr || *newName == 0) return Korv::eBadInput;
    QelDbDispRep* src = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(src, source, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvRxClass* cls = src->isA();
    const KvDbObjectId srcProps = src->defaultDispPropsId();
    src->close();
    for (const KvDbObjectId& copy : copiesOf(db, cls->name())) {
        QelDbDispRep* r = nullptr;
        if (kvdbOpenObject(r, copy, KvDb::kForRead) != Korv::eOk) continue;
        const bool taken = r->isUserDefined() && r->userName() == newName;
        r->close();
        if (taken) return Korv::eNullPointer;
    }
    QelDbDispRep* rep = QelDbDispRep::cast(cls->create());
    if (rep == nullptr) return Korv::eNotCreated;
    // A new representation, not yet in a drawing: write enabled.
    (void)rep->setIsUserDefined(true);
    (void)rep->setUserName(newName);
    const std::wstring display = std::wstring(newName) + L" (" + rep->viewTypeDisplayName() + L")";
    (void)rep->setDisplayName(display.c_str());
    std::wstring key;
    for (size_t n = copiesOf(db, cls->name()).size() + 1;; ++n) {
        key = std::wstring(cls->name()) + L"$D" + std::to_wstring(n);
        if (entryOf(db, kReps, key.c_str()).isNull()) break;
    }
    return fileCopy(db, rep, key.c_str(), L"*", srcProps, newRep, newProps);
}

Korv::ErrorStatus duplicateDispRep(KvDbDatabase* db, KvDbObjectId source, const wchar_t* displayName,
                                   const wchar_t* key, KvDbObjectId& newRep) {
    newRep = KvDbObjectId();
    db = orWorking(db);
    if (db == nullptr || displayName == nullptr || *displayName == 0 || key == nullptr || *key == 0)
        return Korv::eBadInput;
    if (!entryOf(db, kReps, key).isNull()) return Korv::eDuplicateKey;
    QelDbDispRep* src = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(src, source, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvRxClass* cls = src->isA();
    const KvDbObjectId srcProps = src->defaultDispPropsId();
    src->close();
    QelDbDispRep* rep = QelDbDispRep::cast(cls->create());
    if (rep == nullptr) return Korv::eNotCreated;
    (void)rep->setDisplayName(displayName);
    KvDbObjectId propsId;
    return fileCopy(db, rep, key, L"*", srcProps, newRep, propsId);
}

Korv::ErrorStatus cloneDictRecord(KvDbDatabase* db, const wchar_t* dictKey, const wchar_t* sourceKey,
                                  const wchar_t* newKey, KvDbObjectId& newId) {
    newId = KvDbObjectId();
    db = orWorking(db);
    if (db == nullptr || dictKey == nullptr || sourceKey == nullptr || newKey == nullptr || *sourceKey == 0 ||
        *newKey == 0)
        return Korv::eBadInput;
    const KvDbObjectId source = entryOf(db, dictKey, sourceKey);
    if (source.isNull()) return Korv::eKeyAbsent;
    if (!entryOf(db, dictKey, newKey).isNull()) return Korv::eDuplicateKey;
    KvDbObject* src = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(src, source, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* copy = KvDbObject::cast(src->clone());
    src->close();
    if (copy == nullptr) return Korv::eNotCreated;
    if (auto* set = QelDbDispRepSet::cast(copy)) (void)set->setName(newKey);
    else if (auto* config = QelDbDispRepConfig::cast(copy)) (void)config->setName(newKey);
    es = fileInto(db, dictKey, newKey, copy, newId);
    if (es != Korv::eOk) {
        delete copy;
        return es;
    }
    copy->close();
    return Korv::eOk;
}

KvDbObjectId getDispRep(KvDbDatabase* db, const wchar_t* repClassName) {
    db = orWorking(db);
    return db && repClassName ? entryOf(db, kReps, repClassName) : KvDbObjectId();
}

KvDbObjectId getConfiguration(KvDbDatabase* db, const wchar_t* name) {
    db = orWorking(db);
    return db && name ? entryOf(db, kConfigs, name) : KvDbObjectId();
}

KvDbObjectId getDisplaySet(KvDbDatabase* db, const wchar_t* name) {
    db = orWorking(db);
    return db && name ? entryOf(db, kSets, name) : KvDbObjectId();
}

KvDbObjectId currentConfiguration(KvDbDatabase* db) {
    db = orWorking(db);
    if (db == nullptr) return KvDbObjectId();
    // Without a display system there is no configuration: the look-up below answers null.
    if (namedDict(db, kConfigs, false).isNull()) (void)ensureDefaultDisplaySystem(db);
    std::wstring name;
    (void)db->getHeaderVar(kCurrentVar, name); // a missing variable leaves the text empty
    KvDbObjectId id = name.empty() ? KvDbObjectId() : entryOf(db, kConfigs, name.c_str());
    return id.isNull() ? entryOf(db, kConfigs, L"Standard") : id;
}

[[nodiscard]] Korv::ErrorStatus setCurrentConfiguration(KvDbDatabase* db, KvDbObjectId config) {
    db = orWorking(db);
    if (db == nullptr) return Korv::eNoDrawing;
    QelDbDispRepConfig* cfg = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(cfg, config, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    std::wstring name = cfg->name();
    cfg->close();
    if (entryOf(db, kConfigs, name.c_str()) != config) return Korv::eWrongDatabase;
    return db->setHeaderVar(kCurrentVar, name.c_str());
}

KvDbObjectId designatedSet(KvDbDatabase* db) {
    db = orWorking(db);
    if (db == nullptr) return KvDbObjectId();
    std::wstring name;
    (void)db->getHeaderVar(kDesignatedVar, name); // a missing variable leaves the text empty
    return name.empty() ? KvDbObjectId() : entryOf(db, kSets, name.c_str());
}

Korv::ErrorStatus setDesignatedSet(KvDbDatabase* db, KvDbObjectId set) {
    db = orWorking(db);
    if (db == nullptr) return Korv::eNoDrawing;
    std::wstring name;
    if (!set.isNull()) {
        if (set.database() != db) return Korv::eWrongDatabase;
        QelDbDispRepSet* record = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(record, set, KvDb::kForRead); es != Korv::eOk) return es;
        name = record->name();
        record->close();
        if (entryOf(db, kSets, name.c_str()) != set) return Korv::eNotInDatabase;
    }
    return db->setHeaderVar(kDesignatedVar, name.c_str());
}

KvDbObjectId displaySetFor(KvDbDatabase* db, const KvGeVector3d& viewDir) {
    QelDbDispRepConfig* cfg = nullptr;
    if (kvdbOpenObject(cfg, currentConfiguration(db), KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId set = cfg->getDisplayRepSet(viewDir, gViewDir);
    cfg->close();
    return set;
}

double cutPlaneHeight(KvDbDatabase* db) {
    QelDbDispRepConfig* cfg = nullptr;
    if (kvdbOpenObject(cfg, currentConfiguration(db), KvDb::kForRead) != Korv::eOk) return 1.0;
    double h = cfg->cutPlaneHeight();
    cfg->close();
    return h;
}

KvGeVector3d currentViewDirection() { return gViewDir; }
void setCurrentViewDirection(const KvGeVector3d& dir) { gViewDir = dir; }

KvDbObjectId dispPropsFor(const KvDbObject* object, KvDbObjectId dispRep) {
    const QelDbGeo* geo = object != nullptr ? QelDbGeo::cast(object) : nullptr;
    return dispPropsFor(object, geo != nullptr ? geo->styleId() : KvDbObjectId(), dispRep);
}

KvDbObjectId dispPropsFor(const KvDbObject* object, KvDbObjectId styleId, KvDbObjectId dispRep) {
    KvDbObjectId props;
    if (object && qeldisplay::getOverride(object, dispRep, props) == Korv::eOk) return props;
    KvDbObject* style = nullptr;
    if (!styleId.isNull() && kvdbOpenObject(style, styleId, KvDb::kForRead) == Korv::eOk) {
        const bool found = qeldisplay::getOverride(style, dispRep, props) == Korv::eOk;
        style->close();
        if (found) return props;
    }
    QelDbDispRep* rep = nullptr;
    if (kvdbOpenObject(rep, dispRep, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    props = rep->defaultDispPropsId();
    rep->close();
    return props;
}

namespace {
// The display properties to draw with, opened for read; when an open
// transaction holds them open for write (a page editing them), the
// transaction's object, which the caller must not close. Null when neither.
QelDbDispProps* propsForDraw(KvDbDatabase* db, KvDbObjectId id, bool& mustClose) {
    mustClose = false;
    QelDbDispProps* props = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(props, id, KvDb::kForRead);
    if (es == Korv::eOk) {
        mustClose = true;
        return props;
    }
    KvDbTransactionManager* tm = db ? db->transactionManager() : nullptr;
    if (es != Korv::eNeedsReadOpen || tm == nullptr || tm->numActiveTransactions() == 0) return nullptr;
    KvDbObject* held = nullptr;
    if (tm->getObject(held, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    return QelDbDispProps::cast(held);
}
} // namespace

namespace {
thread_local int gDrawDepth = 0;

Korv::ErrorStatus dispPropsDrawGuard(const KvDbObject* object) {
    if (gDrawDepth == 0 || QelDbDispProps::cast(object) == nullptr) return Korv::eOk;
    KvApDocManager& dm = KvApDocManager::instance();
    if (!dm.lockChecking()) return Korv::eOk;
    const KvApDocument* doc = dm.document(object->database());
    if (doc == nullptr || doc->lockCount() > 0) return Korv::eOk;
    return Korv::eLockViolation;
}
} // namespace

DrawScope::DrawScope() {
    static const bool installed = (kvdb::setObjectWriteOpenGuard(&dispPropsDrawGuard), true);
    (void)installed;
    ++gDrawDepth;
}
DrawScope::~DrawScope() { --gDrawDepth; }
bool isDrawing() { return gDrawDepth > 0; }

bool drawThroughDispRep(const KvDbEntity* entity, QelStreamKorv* stream) {
    if (entity == nullptr || stream == nullptr) return false;
    // Only framework objects have representations.
    if (!entity->isKindOf(QelDbEntity::desc())) return false;
    KvDbDatabase* db = entity->database() ? entity->database() : orWorking(stream->database());
    if (db == nullptr) return false;
    KvDbObjectId repId;
    if (const QelDbDispRepSet* own = QelDbDispRepSet::cast(stream->currentPrivateDisplaySet())) {
        repId = own->dispRepFor(entity->isA());
    } else {
        KvDbObjectId setId = stream->currentDisplaySet();
        if (const auto* pushed = QelDbDispRepConfig::cast(stream->currentDisplayConfiguration())) {
            KvGeVector3d view = gViewDir;
            (void)stream->configurationViewDirection(view);
            setId = pushed->getDisplayRepSet(view, view);
        }
        if (setId.isNull()) setId = displaySetFor(db, gViewDir);
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return false;
        repId = set->dispRepFor(entity->isA());
        set->close();
    }
    QelDbDispRep* rep = nullptr;
    if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return false;
    // Without properties the representation draws with its defaults.
    bool closeProps = false;
    QelDbDispProps* props = propsForDraw(db, dispPropsFor(entity, repId), closeProps);
    std::unique_ptr<QelDispRepTData> data(rep->createTransientData());
    data->setEntity(entity);
    if (const auto* geo = QelDbGeo::cast(entity)) data->setLabelRecordId(geo->styleId());
    data->setStream(stream);
    data->setDispProps(props);
    {
        const DrawScope drawing;
        if (rep->preDraw(stream, data.get()) == Korv::eOk) {
            rep->draw(stream, data.get());
            rep->postDraw(stream, data.get());
        }
    }
    if (props && closeProps) props->close();
    rep->close();
    return true;
}

namespace {
// Draws the entity anew through its representation (with `refresh` after renewing what it keeps
// worked out) and notes it as drawn by the last update.
void drawAnew(KvDbDatabase* db, KvDbEntity* entity, bool refresh) {
    if (refresh)
        if (const QelDbGeo* geo = QelDbGeo::cast(entity)) geo->refresh();
    QelStreamKorv stream;
    stream.setDatabase(db);
    stream.stream(entity);
    kvcore::displayRecord().lastUpdateDrawn.push_back(entity->objectId());
}
} // namespace

Korv::ErrorStatus updateDisplay(KvDbDatabase* db, bool refreshObjects, bool redraw) {
    db = orWorking(db);
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbObjectIdArray entities;
    if (Korv::ErrorStatus es = qelbase::getLayoutEntities(db, entities); es != Korv::eOk) return es;
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    ++record.displayUpdates;
    record.lastUpdateDrawn.clear();
    // Objects that do not open (one open for write elsewhere) keep what they show.
    for (int i = 0; i < entities.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, entities[i], KvDb::kForRead) != Korv::eOk) continue;
        if (redraw) drawAnew(db, entity, refreshObjects);
        else if (refreshObjects)
            if (const QelDbGeo* geo = QelDbGeo::cast(entity)) geo->refresh();
        entity->close();
    }
    if (redraw) (void)kvedRedraw(nullptr, 1);
    return Korv::eOk;
}

Korv::ErrorStatus updateObject(const KvDbObjectId& id, bool redraw) {
    if (id.isNull()) return Korv::eBadInput;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForRead); es != Korv::eOk) return es;
    const bool isLayer = KvDbLayerTableRecord::cast(object) != nullptr;
    KvDbDatabase* db = object->database();
    object->close();
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    record.updatedObjects.push_back(id);
    record.lastUpdateDrawn.clear();
    KvDbObjectIdArray entities;
    if (!isLayer) entities.append(id);
    else if (db != nullptr && qelbase::getLayoutEntities(db, entities) != Korv::eOk) entities = KvDbObjectIdArray();
    for (int i = 0; i < entities.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, entities[i], KvDb::kForRead) != Korv::eOk) continue;
        if (!isLayer || entity->layerId() == id) drawAnew(db, entity, true);
        entity->close();
    }
    if (redraw) (void)kvedRedraw(nullptr, 1);
    return Korv::eOk;
}

} // namespace QelDispRepManager

namespace {
// The editor's REGEN and REGENALL run the drawing-wide update from the time the library is loaded.
struct InstallRegenHook {
    InstallRegenHook() {
        kvcore::setRegenHook([](KvDbDatabase* db) { return QelDispRepManager::updateDisplay(db, true, true); });
    }
} gInstallRegenHook;
} // namespace

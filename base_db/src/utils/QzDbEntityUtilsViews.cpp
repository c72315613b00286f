// The representation sets and configurations in force, the representations of
// a class or an object, and the dictionary of default display properties.
#include "DictionaryEntries.h"
#include "WorkingDrawing.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

#include <map>

namespace QzDbEntityUtils {

namespace {

using zevadb::kDispRepConfigsDict;
using zevadb::kDispRepSetsDict;

using zevadb::dbOrWorking;

QelDbDispRepConfig* openCurrentConfig(KvDbDatabase* db) {
    if (db == nullptr) return nullptr;
    QelDbDispRepConfig* cfg = nullptr;
    if (kvdbOpenObject(cfg, QelDispRepManager::currentConfiguration(db), KvDb::kForRead) != Korv::eOk) return nullptr;
    return cfg;
}

QelDbDispRepSet* setFor(KvDbDatabase* db, const KvGeVector3d& dir, const KvGeVector3d& second, KvDb::OpenMode mode) {
    QelDbDispRepConfig* cfg = openCurrentConfig(db);
    if (cfg == nullptr) return nullptr;
    KvDbObjectId setId;
    const Korv::ErrorStatus es = cfg->getDisplayRepSet(dir, second, setId);
    cfg->close();
    QelDbDispRepSet* set = nullptr;
    if (es != Korv::eOk || kvdbOpenObject(set, setId, mode) != Korv::eOk) return nullptr;
    return set;
}

// The name of the entry with the id in a named dictionary of the working drawing.
Korv::ErrorStatus nameInDictionary(const wchar_t* dictName, const KvDbObjectId& id, QelRmCString& name) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    KvDbObjectId dictId;
    const bool has = nod->getAt(dictName, dictId) == Korv::eOk;
    nod->close();
    KvDbDictionary* dict = nullptr;
    if (!has || kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    std::wstring key;
    const Korv::ErrorStatus es = dict->nameAt(id, key);
    dict->close();
    if (es == Korv::eOk) name = key.c_str();
    return es;
}

// Walks the set's representations: the first that draws exactly the class stays open.
Korv::ErrorStatus findInSet(QelDbDispRepSet* set, const KvRxClass* cls, QelDbDispRep*& rep) {
    rep = nullptr;
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < set->numDispReps(); ++i) {
        QelDbDispRep* r = nullptr;
        last = kvdbOpenObject(r, set->dispRepAt(i), KvDb::kForRead);
        if (last != Korv::eOk) continue;
        if (r->worksWith() == cls) {
            rep = r;
            break;
        }
        r->close();
    }
    return last;
}

} // namespace

QelDbDispRepSet* getCurrentPlanSet(KvDb::OpenMode mode, KvDbDatabase* db) {
    return db ? setFor(db, KvGeVector3d(0, 0, 1), KvGeVector3d(0, 0, 0), mode) : nullptr;
}

namespace {
// The model sets found under the living scopes, per drawing (null outside every scope).
std::map<const KvDbDatabase*, KvDbObjectId>* gScopedModelSets = nullptr;
} // namespace

ModelSetScope::ModelSetScope() : mOuter(gScopedModelSets == nullptr) {
    if (mOuter) gScopedModelSets = new std::map<const KvDbDatabase*, KvDbObjectId>;
}

ModelSetScope::~ModelSetScope() {
    if (!mOuter) return;
    delete gScopedModelSets;
    gScopedModelSets = nullptr;
}

QelDbDispRepSet* getCurrentModelSet(KvDb::OpenMode mode, KvDbDatabase* db) {
    db = dbOrWorking(db);
    if (gScopedModelSets != nullptr && db != nullptr) {
        auto known = gScopedModelSets->find(db);
        QelDbDispRepSet* set = nullptr;
        if (known != gScopedModelSets->end() && kvdbOpenObject(set, known->second, mode) == Korv::eOk) return set;
    }
    QelDbDispRepSet* set = setFor(db, KvGeVector3d(1, 1, 1), KvGeVector3d(0, 0, 0), mode);
    if (set != nullptr && gScopedModelSets != nullptr) (*gScopedModelSets)[db] = set->objectId();
    return set;
}

QelDbDispRepSet* getViewSetByDirection(const KvGeVector3d& dir, KvDb::OpenMode mode, KvDbDatabase* db) {
    return setFor(dbOrWorking(db), dir, dir, mode);
}

QelDbDispRepSet* getViewSetCurrent() {
    return setFor(dbOrWorking(nullptr), QelDispRepManager::currentViewDirection(), KvGeVector3d(0, 0, 0),
                  KvDb::kForRead);
}

CString getViewSetCurrentName() {
    QelDbDispRepSet* set = getViewSetCurrent();
    if (set == nullptr) return CString();
    CString name(set->name().c_str());
    set->close();
    return name;
}

QelDbDispRepConfig* getViewConfigurationCurrent() { return openCurrentConfig(dbOrWorking(nullptr)); }

CString getViewConfigurationCurrentName() {
    QelDbDispRepConfig* cfg = getViewConfigurationCurrent();
    if (cfg == nullptr) return CString();
    CString name(cfg->name().c_str());
    cfg->close();
    return name;
}

QzArray<CString> getViewConfigurations() {
    QzArray<CString> names;
    KvDbDatabase* db = dbOrWorking(nullptr);
    if (db == nullptr) return names;
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return names;
    KvDbObjectId id;
    const bool has = nod->getAt(kDispRepConfigsDict, id) == Korv::eOk;
    nod->close();
    KvDbDictionary* dict = nullptr;
    if (!has || kvdbOpenObject(dict, id, KvDb::kForRead) != Korv::eOk) return names;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) names.Add(CString(it->name()));
    delete it;
    dict->close();
    return names;
}

Korv::ErrorStatus getViewDirDependentForDispRepConfig(QelRmCString config, KvArray<KvGeVector3d>& dirs,
                                                      KvArray<KvDbObjectId>& sets) {
    dirs.removeAll();
    sets.removeAll();
    QelDbDispRepConfig* cfg = QzDbDispPropsManager::instance().openDispRepConfig(config, KvDb::kForRead, nullptr);
    if (cfg == nullptr) return Korv::eNothingThere;
    if (!cfg->isViewDirectionDependent()) {
        cfg->close();
        return Korv::eNotApplicable;
    }
    for (int i = 0; i < cfg->numViewDirections(); ++i) {
        KvGeVector3d dir;
        KvDbObjectId set;
        if (cfg->getViewDirection(i, dir, set) == Korv::eOk && QzDbUtils::checkId(set)) {
            dirs.append(dir);
            sets.append(set);
        }
    }
    cfg->close();
    return Korv::eOk;
}

Korv::ErrorStatus getDefaultDispRepSet(QelRmCString config, KvDbObjectId& set, QelRmCString& setName) {
    QelDbDispRepConfig* cfg = QzDbDispPropsManager::instance().openDispRepConfig(config, KvDb::kForRead, nullptr);
    if (cfg == nullptr) return Korv::eNullId;
    if (!cfg->isViewDirectionDependent()) {
        cfg->close();
        return Korv::eNotApplicable;
    }
    set = cfg->defaultSet();
    cfg->close();
    if (!QzDbUtils::checkId(set)) return Korv::eBadInput;
    return nameInDictionary(kDispRepSetsDict, set, setName);
}

Korv::ErrorStatus getSystemDefaultDispConfig(KvDbObjectId object, KvDbObjectId& config, QelRmCString& name) {
    KvDbDatabase* db = dbOrWorking(nullptr);
    if (db == nullptr) return Korv::eNothingThere;
    // The stand-in assigns every object the drawing's current configuration.
    (void)object;
    config = QelDispRepManager::currentConfiguration(db);
    if (config.isNull()) return Korv::eNothingThere;
    return nameInDictionary(kDispRepConfigsDict, config, name);
}

double getConfigCutPlaneElevation() {
    KvDbObjectId id;
    QelRmCString name;
    (void)getSystemDefaultDispConfig(KvDbObjectId(), id, name); // a missing name opens nothing below
    QelDbDispRepConfig* cfg = QzDbDispPropsManager::instance().openDispRepConfig(name, KvDb::kForRead, nullptr);
    if (cfg == nullptr) return 0.0;
    const double h = cfg->cutPlaneHeight();
    cfg->close();
    return h;
}

Korv::ErrorStatus getView(KvRxClass* cls, QelDbDispRep*& rep, const wchar_t* setName) {
    rep = nullptr;
    if (cls == nullptr) return Korv::eNothingThere;
    QelDbDispRepSet* set = nullptr;
    if (setName) set = QzDbDispPropsManager::instance().openDispRepSet(setName, KvDb::kForRead, nullptr);
    else if (cls == kvrxFindKvRxClass(L"QelDbDimensionGroup"))
        set = getCurrentPlanSet(KvDb::kForRead, dbOrWorking(nullptr));
    else set = getViewSetCurrent();
    if (set == nullptr) return Korv::eNothingThere;
    const Korv::ErrorStatus es = findInSet(set, cls, rep);
    set->close();
    return es;
}

Korv::ErrorStatus getViewName(KvRxClass* cls, CString& name) {
    if (cls == nullptr) return Korv::eNothingThere;
    QelDbDispRep* rep = nullptr;
    const Korv::ErrorStatus es = getView(cls, rep);
    if (es == Korv::eOk && rep) name = rep->displayName();
    if (rep) rep->close();
    return es;
}

namespace {
Korv::ErrorStatus viewsOfCurrentSet(const KvRxClass* cls, KvArray<KvDbObjectId>& ids) {
    if (cls == nullptr) return Korv::eNothingThere;
    QelDbDispRepSet* set = getViewSetCurrent();
    if (set == nullptr) return Korv::eDataMissing;
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < set->numDispReps(); ++i) {
        QelDbDispRep* r = nullptr;
        if ((last = kvdbOpenObject(r, set->dispRepAt(i), KvDb::kForRead)) != Korv::eOk) continue;
        if (r->worksWith() == cls) ids.append(set->dispRepAt(i));
        r->close();
    }
    set->close();
    return last;
}
} // namespace

Korv::ErrorStatus getViews(QelDbGeo* object, KvArray<KvDbObjectId>& ids) {
    return object ? viewsOfCurrentSet(object->isA(), ids) : Korv::eNothingThere;
}

Korv::ErrorStatus getViewsCurrent(KvRxClass* cls, KvArray<KvDbObjectId>& ids) { return viewsOfCurrentSet(cls, ids); }

Korv::ErrorStatus getViewsForEnt(KvRxClass* cls, KvArray<KvDbObjectId>& ids, QzArray<CString>& names, bool displayNames,
                                 bool clear) {
    KvDbDatabase* db = dbOrWorking(nullptr);
    if (cls == nullptr || db == nullptr) return Korv::eNothingThere;
    if (clear) {
        ids.removeAll();
        names.RemoveAll();
    }
    KvDbObjectIdArray reps;
    Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, cls, reps);
    if (es != Korv::eOk) return es;
    for (int i = 0; i < reps.length(); ++i) ids.append(reps[i]);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbDispRep* r = nullptr;
        if ((es = kvdbOpenObject(r, ids[i], KvDb::kForRead)) != Korv::eOk) continue;
        names.Add(CString(displayNames || !r->isUserDefined() ? r->displayName() : r->userName().c_str()));
        r->close();
    }
    return es;
}

Korv::ErrorStatus getViewsForEnt(const KvDbObjectId& objectId, KvArray<KvDbObjectId>& ids, QzArray<CString>& names,
                                 bool displayNames, bool clear) {
    if (objectId.isNull()) return Korv::eNothingThere;
    QelDbEntity* object = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(object, objectId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    es = getViewsForEnt(object->isA(), ids, names, displayNames, clear);
    object->close();
    return es;
}

Korv::ErrorStatus getPlanDispRep(KvRxClass* cls, const KvDbObjectId& setId, KvDbObjectId& rep, KvDbDatabase* db) {
    db = dbOrWorking(db);
    if (db == nullptr || cls == nullptr) return Korv::eNothingThere;
    KvDbObjectIdArray reps;
    Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, cls, reps);
    if (es != Korv::eOk) return es;
    QelDbDispRepSet* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    KvDbObjectId first;
    for (int i = 0; i < reps.length() && first.isNull(); ++i) {
        int index = -1;
        if (set->containsDispRep(reps[i], index)) first = reps[i];
    }
    set->close();
    if (first.isNull()) return Korv::eDataMissing;
    rep = first;
    return Korv::eOk;
}

bool getDispProps(KvRxClass* cls, KvDbObject* object, KvDbObjectId& props, KvDbDatabase* db) {
    db = dbOrWorking(db);
    QelDbDispRepSet* set = getCurrentPlanSet(KvDb::kForRead, db);
    if (set == nullptr) return false;
    const KvDbObjectId setId = set->objectId();
    set->close();
    KvDbObjectId repId;
    if (getPlanDispRep(cls, setId, repId, db) != Korv::eOk) return false;
    if (object) {
        if (!qeldisplay::takesDispPropsOverrides(object)) return false;
        const int n = qeldisplay::numDispPropsOverrides(object);
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<QelDbDispPropsOverride> rec = qeldisplay::dispPropsOverrideAt(object, i);
            if (rec && rec->dispRepId() == repId) {
                props = rec->dispPropsId();
                return true;
            }
        }
        return false;
    }
    QelDbDispRep* rep = nullptr;
    if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return false;
    props = rep->defaultDispPropsId();
    rep->close();
    return true;
}

int64_t getDispRepSetsFor(const QelRmCString& view, QzArray<CString>& names, KvDbDatabase* db,
                          KvArray<KvDbObjectId>* ids, bool ownSetsOnly) {
    names.RemoveAll();
    if (ids) ids->removeAll();
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    int64_t index = 0;
    QzDbTree* viewNode = manager.findCurrentView(CString(view), index);
    if (viewNode == nullptr) return 0;
    QzDispViewVisitor viewVisitor;
    viewNode->accept(viewVisitor);
    QzDbViewData* viewData = viewVisitor.view();
    if (viewData == nullptr || viewData->ownerNode() == nullptr) return 0;
    QzDbAbstractTree* classNode = viewData->ownerNode()->owner();
    auto* classTree = dynamic_cast<QzDbTree*>(classNode);
    if (classTree == nullptr) return 0;
    QzDispWorkWithVisitor classVisitor;
    classTree->accept(classVisitor);
    QzDbObjForData* objFor = classVisitor.worksWith();
    if (objFor == nullptr) return 0;
    QelDbDispRep* rep = nullptr;
    if (manager.openDispRep(db, objFor->object(), viewData->viewClass(), CString(view), rep, KvDb::kForRead) !=
            Korv::eOk ||
        rep == nullptr)
        return 0;
    const KvDbObjectId repId = rep->objectId();
    rep->close();
    const KvDbObjectIdArray setIds = zevadb::namedDictionaryEntries(dbOrWorking(nullptr), kDispRepSetsDict);
    for (int i = 0; i < setIds.length(); ++i) {
        if (ownSetsOnly && !manager.isOwnDispRepSet(setIds[i])) continue;
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, setIds[i], KvDb::kForRead) != Korv::eOk) continue;
        int at = -1;
        if (set->containsDispRep(repId, at)) {
            names.Add(CString(set->name().c_str()));
            if (ids) ids->append(setIds[i]);
        }
        set->close();
    }
    return names.GetSize();
}

Korv::ErrorStatus createDefaultDispPropDictionary(KvDbObjectId& id, KvDbDatabase* db) {
    db = dbOrWorking(db);
    if (db == nullptr) return Korv::eNoDrawing;
    id = KvDbObjectId();
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (nod->getAt(L"QEL_DISPLAY_PROPS_DEFAULTS", id) == Korv::eOk) {
        nod->close();
        return Korv::eNullPointer;
    }
    auto* dict = new KvDbDictionary();
    es = nod->upgradeOpen();
    if (es == Korv::eOk) es = nod->setAt(L"QEL_DISPLAY_PROPS_DEFAULTS", dict, id);
    if (es != Korv::eOk) {
        delete dict;
        id = KvDbObjectId();
    } else {
        dict->close();
    }
    nod->close();
    return es;
}

} // namespace QzDbEntityUtils

// Look-ups of display representations, configurations and sets.
#include <cwctype>

#include "../utils/DictionaryEntries.h"
#include "../utils/WorkingDrawing.h"
#include "QzDbDispPropsManagerImp.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using zevadb::dbOrWorking;
using zevadb::kDispRepConfigsDict;
using zevadb::kDispRepSetsDict;

// The name a look-up knows a representation by.
CString repName(const QelDbDispRep* rep) {
    return CString(rep->isUserDefined() ? rep->userName().c_str() : rep->displayName());
}

Korv::ErrorStatus entryName(const KvDbObjectId& id, const wchar_t* dictName, KvRxClass* cls, QelRmCString& name) {
    name.Empty();
    if (!QzDbUtils::checkId(id)) return Korv::eBadInput;
    KvDbDatabase* db = id.database();
    if (!db) return Korv::eNoDrawing;
    QelDict dict(dictName, cls, db);
    KvDbObjectId dictId;
    if (!dict.isUsable() || dict.dictionaryId(dictId, false) != Korv::eOk || !QzDbUtils::checkId(dictId))
        return Korv::eBadInput;
    std::wstring n;
    Korv::ErrorStatus es = dict.nameOf(id, n);
    name = n.c_str();
    return es;
}

} // namespace

Korv::ErrorStatus QzDbDispPropsManagerImp::findDispRepId(const CString& name, const KvRxClass* objectClass,
                                                         KvDbObjectId& id) {
    if (name.IsEmpty() || !objectClass) return Korv::eBadInput;
    KvDbDatabase* db = dbOrWorking(nullptr);
    if (!db) return Korv::eNoDrawing;
    KvDbObjectIdArray reps;
    Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, objectClass, reps);
    if (es != Korv::eOk) return es;
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        bool match = repName(rep) == name;
        rep->close();
        if (match) {
            id = reps[i];
            return Korv::eOk;
        }
    }
    return Korv::eCannotAdd;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::getDispRepInfo(const KvDbObjectId& id, CString& name, KvRxClass*& viewClass,
                                                          KvRxClass*& objectClass) {
    QelDbDispRep* rep = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(rep, id, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    name = repName(rep);
    viewClass = rep->isA();
    objectClass = rep->worksWith();
    rep->close();
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::openDispRep(KvDbDatabase* db, const KvRxClass* objectClass,
                                                       const KvRxClass* viewClass, const CString& name,
                                                       QelDbDispRep*& out, KvDb::OpenMode mode) {
    out = nullptr;
    if (!objectClass || !viewClass || name.IsEmpty()) return Korv::eBadInput;
    db = dbOrWorking(db);
    if (!db) return Korv::eNothingThere;
    KvDbObjectIdArray reps;
    Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, objectClass, reps);
    if (es != Korv::eOk) return es;
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], mode) != Korv::eOk) continue;
        if (rep->isA() == viewClass && name == rep->displayName()) {
            out = rep;
            return Korv::eOk;
        }
        rep->close();
    }
    return Korv::eCannotAdd;
}

QelDbDispRepConfig* QzDbDispPropsManagerImp::openDispRepConfig(const wchar_t* name, KvDb::OpenMode mode,
                                                               KvDbDatabase* db) {
    QelDict dict(kDispRepConfigsDict, QelDbDispRepConfig::desc(), dbOrWorking(db));
    if (!dict.isUsable() || !name) return nullptr;
    KvDbObjectId id = dict.getAt(name);
    QelDbDispRepConfig* config = nullptr;
    if (id.isNull() || kvdbOpenObject(config, id, mode) != Korv::eOk) return nullptr;
    return config;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::getDispRepConfigName(const KvDbObjectId& id, QelRmCString& name) {
    return entryName(id, kDispRepConfigsDict, QelDbDispRepConfig::desc(), name);
}

Korv::ErrorStatus QzDbDispPropsManagerImp::getDispRepSetName(const KvDbObjectId& id, QelRmCString& name) {
    return entryName(id, kDispRepSetsDict, QelDbDispRepSet::desc(), name);
}

Korv::ErrorStatus QzDbDispPropsManagerImp::getSystemDefaultDispConfig(const KvDbObjectId&, KvDbObjectId& config,
                                                                      QelRmCString& name, KvDbDatabase* db) {
    db = dbOrWorking(db);
    if (!db) return Korv::eNothingThere;
    // The stand-in assigns every object the drawing's current configuration.
    config = QelDispRepManager::currentConfiguration(db);
    if (config.isNull()) return Korv::eNothingThere;
    return getDispRepConfigName(config, name);
}

Korv::ErrorStatus QzDbDispPropsManagerImp::getDispRepSetOfConfig(const wchar_t* configName, KvDbObjectId& set,
                                                                 QelRmCString& name) {
    QelDbDispRepConfig* config = openDispRepConfig(configName, KvDb::kForRead, nullptr);
    if (!config) return Korv::eNullId;
    // View-direction dependent: the directions do not all use one set.
    bool dependent = false;
    KvDbObjectId first = config->defaultSet();
    for (int code = 0; code < 6 && !dependent; ++code) {
        KvDbObjectId s = config->viewSet(code);
        if (s.isNull()) continue;
        if (first.isNull()) first = s;
        dependent = s != first;
    }
    if (!dependent) {
        config->close();
        return Korv::eNotApplicable;
    }
    set = config->defaultSet();
    config->close();
    if (!QzDbUtils::checkId(set)) return Korv::eBadInput;
    return getDispRepSetName(set, name);
}

QelDbDispRepSet* QzDbDispPropsManagerImp::openDispRepSet(const wchar_t* name, KvDb::OpenMode mode, KvDbDatabase* db) {
    db = dbOrWorking(db);
    if (!db || !name) return nullptr;
    QelDict dict(kDispRepSetsDict, QelDbDispRepSet::desc(), db);
    if (!dict.isUsable()) return nullptr;
    KvDbObjectId id = dict.getAt(name);
    QelDbDispRepSet* set = nullptr;
    if (id.isNull() || kvdbOpenObject(set, id, mode) != Korv::eOk) return nullptr;
    return set;
}

KvDbObjectId QzDbDispPropsManagerImp::getDispRepSetId(const wchar_t* name) {
    QelDbDispRepSet* set = openDispRepSet(name, KvDb::kForRead, nullptr);
    if (!set) return KvDbObjectId();
    KvDbObjectId id = set->objectId();
    set->close();
    return id;
}

bool QzDbDispPropsManagerImp::isOwnDispRepSet(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return false;
    bool own = false;
    if (auto* set = QelDbDispRepSet::cast(obj)) {
        std::wstring n = set->name();
        for (wchar_t& c : n) c = static_cast<wchar_t>(std::towlower(c));
        size_t start = 0;
        while (start < n.size() && !std::iswalpha(n[start])) ++start;
        n = n.substr(start);
        own = n.size() >= 2 && n.compare(0, 2, L"qz") == 0;
    }
    if (!own) {
        ZevaIfRefurbish* service = queryIfRefurbish();
        own = service && service->findObjectIndex(obj, 0) != -1;
    }
    obj->close();
    return own;
}

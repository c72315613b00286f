// Building the display-properties tree from the working drawing: the views of a
// class with their system defaults, and the overrides of a style or an object.
#include <algorithm>
#include <cwchar>

#include "../utils/WorkingDrawing.h"
#include "DisplayPropsHelpers.h"
#include "QzDbDispPropsManagerImp.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using zevadb::workingDb;

using zeva::display_props::classNamed;

// The representations the current configuration uses (every set it assigns).
KvDbObjectIdArray activeReps(KvDbDatabase* db) {
    KvDbObjectIdArray active;
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForRead) != Korv::eOk) return active;
    std::vector<KvDbObjectId> sets{config->defaultSet()};
    for (int code = 0; code < 6; ++code) sets.push_back(config->viewSet(code));
    config->close();
    for (const KvDbObjectId& id : sets) {
        QelDbDispRepSet* set = nullptr;
        if (id.isNull() || kvdbOpenObject(set, id, KvDb::kForRead) != Korv::eOk) continue;
        for (const KvDbObjectId& rep : set->dispReps())
            if (!active.contains(rep)) active.append(rep);
        set->close();
    }
    return active;
}

// Reads display properties into level data; the status of opening them.
Korv::ErrorStatus readProps(const KvDbObjectId& propsId, QzDbPropsData& into) {
    QelDbDispProps* props = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(props, propsId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    es = into.getData(props);
    props->close();
    return es;
}

} // namespace

void QzDbDispPropsManagerImp::removeForeignDispReps(KvArray<KvDbObjectId>& ids) {
    for (int i = ids.length() - 1; i >= 0; --i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        KvRxClass* cls = obj->isA();
        obj->close();
        const wchar_t* name = cls ? cls->name() : L"";
        bool exempt = cls == QelDbDispPropsMaterial::desc();
        bool own = std::wcslen(name) < 4 || std::wcsncmp(name, L"Zeva", 4) == 0;
        if (!exempt && !own) ids.removeAt(i);
    }
}

Korv::ErrorStatus QzDbDispPropsManagerImp::readClassFromDwg(KvRxClass* cls, QzDbTree*& classNode, bool ownOnly) {
    classNode = nullptr;
    KvDbDatabase* db = workingDb();
    if (!cls || !db) return Korv::eNothingThere;
    KvDbObjectIdArray reps;
    Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, cls, reps);
    if (es != Korv::eOk) return es;
    if (ownOnly) removeForeignDispReps(reps);
    if (reps.length() == 0) return Korv::eOk;
    KvDbObjectIdArray active = activeReps(db);
    if (ownOnly) removeForeignDispReps(active);
    QzDbTree* node = getClassNode(cls);
    if (!node) {
        node = newClassNode(cls);
        if (mTree->add(node) < 0) {
            delete node;
            return Korv::eBadInput;
        }
    }
    classNode = node;
    if (mCurrentClass != cls) mCurrentClass = cls;
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        CString name(rep->isUserDefined() ? rep->userName().c_str() : rep->displayName());
        bool isActive = active.contains(reps[i]);
        KvDbObjectId defaults = rep->defaultDispPropsId();
        QzDbTree* view = dynamic_cast<QzDbTree*>(node->child(name.GetString()));
        if (!view) {
            view = newViewNode(name.GetString(), rep->isA(), isActive, rep->isUserDefined());
            if (node->add(view) < 0) {
                rep->close();
                delete view;
                continue;
            }
        }
        rep->close();
        QzDbTree* sys = levelOf(view, QzDispPropSourceData::kSysDef);
        if (sys) {
            // Refreshed in place: a second read of the class duplicates nothing.
            if (auto* data = dynamic_cast<QzDbPropsData*>(sys->nodeData())) last = readProps(defaults, *data);
        } else {
            QzDbPropsData data(QzDispPropSourceData::kSysDef);
            last = readProps(defaults, data);
            if (last == Korv::eOk) {
                QzDbTree* level = newLevelNode(data);
                if (view->add(level) < 0) delete level;
            }
        }
    }
    return last;
}

namespace {

// The twin readers of style and object overrides.
Korv::ErrorStatus readOverrides(QzDbDispPropsManagerImp& manager, QzDbTree* node, KvDbObject* owner,
                                QzDispPropSourceData::Source source, bool inCurrent, KvRxClass* excludedRep) {
    QzArray<QzDbViewData*> views = manager.getViewData(node);
    QzDbViewData::Control bit = static_cast<QzDbViewData::Control>(source);
    const int count = qeldisplay::numDispPropsOverrides(owner);
    if (count == 0) {
        for (INT_PTR i = 0; i < views.GetSize(); ++i)
            if (views[i]->controlled() & bit) views[i]->setControlled(bit, false);
        return Korv::eCannotAdd;
    }
    QzArray<CString> overridden;
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<QelDbDispPropsOverride> ov = qeldisplay::dispPropsOverrideAt(owner, i);
        if (!ov) continue;
        KvDbObjectId repId = ov->dispRepId(), propsId = ov->dispPropsId();
        QelDbDispRep* rep = nullptr;
        last = kvdbOpenObject(rep, repId, KvDb::kForRead);
        if (last != Korv::eOk) continue;
        if (excludedRep && rep->isA() == excludedRep) {
            rep->close();
            continue;
        }
        CString name(rep->displayName());
        rep->close();
        QzDbPropsData* data = nullptr;
        manager.getSourceDispProps(name, source, data, inCurrent);
        overridden.Add(name);
        if (data) last = readProps(propsId, *data);
    }
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
        if (!overridden.contains(CString(views[i]->viewName())) && (views[i]->controlled() & bit))
            views[i]->setControlled(bit, false);
    return last;
}

} // namespace

Korv::ErrorStatus QzDbDispPropsManagerImp::readEntityOverrides(KvDbObject* object, const bool& inCurrent) {
    if (!object || !mCurrentClass) return Korv::eNothingThere;
    QzDbTree* node = inCurrent ? dynamic_cast<QzDbTree*>(mCurrent) : getClassNode(mCurrentClass);
    if (!node) return Korv::eNothingThere;
    return readOverrides(*this, node, object, QzDispPropSourceData::kEntity, inCurrent, nullptr);
}

Korv::ErrorStatus QzDbDispPropsManagerImp::readStyleOverrides(KvDbObject* style, const bool& inCurrent) {
    if (!style || !mCurrentClass) return Korv::eNothingThere;
    QzDbTree* node = inCurrent ? dynamic_cast<QzDbTree*>(mCurrent) : getClassNode(mCurrentClass);
    if (!node) return Korv::eNothingThere;
    // Windows read no style override of the roof-window plan (the roof module's own).
    KvRxClass* windowClass = classNamed(L"QelDbWindow");
    KvRxClass* excluded =
        windowClass && mCurrentClass == windowClass ? classNamed(L"ZevaDbDispRepRoofWindowPlan") : nullptr;
    return readOverrides(*this, node, style, QzDispPropSourceData::kStyle, inCurrent, excluded);
}

// The display-properties manager writing its tree back to a drawing: system
// defaults into the representations, style and object levels into overrides;
// the override and defaults primitives they rest on.
//
// Views are matched to representations by the name the reader gives them (the
// user name of a user-defined representation, else its display name), so the
// write-back finds again what readClassFromDwg read.
#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

#include "../utils/DictionaryEntries.h"
#include "../utils/WorkingDrawing.h"
#include "DisplayPropsHelpers.h"
#include "QzDbDispPropsManagerImp.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvrx/KvRxDictionary.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using zevadb::dbOrWorking;
using zevadb::workingDb;

using zeva::display_props::classNamed;

// The name the reader gives a representation's view.
CString viewNameOf(const QelDbDispRep* rep) {
    return CString(rep->isUserDefined() && !rep->userName().empty() ? rep->userName().c_str() : rep->displayName());
}

// The view data of a view node; null for any other node.
QzDbViewData* viewNodeData(QzDbAbstractTree* node) {
    auto* t = dynamic_cast<QzDbTree*>(node);
    if (!t || t->type() != QzDbDispPropsManagerImp::kViewType) return nullptr;
    return dynamic_cast<QzDbViewData*>(t->nodeData());
}

// The level data of a source below a view node; null when the level or its data is missing.
const QzDbPropsData* levelData(QzDbTree* view, QzDispPropSourceData::Source source) {
    QzDbTree* level = QzDbDispPropsManagerImp::levelOf(view, source);
    return level ? dynamic_cast<QzDbPropsData*>(level->nodeData()) : nullptr;
}

void eraseObject(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(obj);
    obj->close();
}

// Closes an object and opens it again for write by id; null when that fails.
Korv::ErrorStatus reopenForWrite(KvDbObject*& object, const KvDbObjectId& id) {
    object = nullptr;
    return kvdbOpenObject(object, id, KvDb::kForWrite);
}

// Holds the object in its drawing's relation graph for the length of an operation.
class GraphHold {
public:
    GraphHold(KvDbDatabase* db, const KvDbObjectId& id) : mId(id) {
        mGraph = QelObjRelGraph::graphOf(db);
        if (mGraph && !mGraph->isHeld(id) && mGraph->hold(id) == Korv::eOk) mHeld = true;
    }
    ~GraphHold() {
        if (mHeld) (void)mGraph->release(mId); // held above: the release is found
    }
    GraphHold(const GraphHold&) = delete;
    GraphHold& operator=(const GraphHold&) = delete;

private:
    QelObjRelGraph* mGraph = nullptr;
    KvDbObjectId mId;
    bool mHeld = false;
};

// The classes whose foreign overrides an own-only clean-up still removes.
bool onExemptList(const KvRxClass* cls, bool style) {
    static const wchar_t* const styles[] = {L"QelDbWallStyle",  L"QelDbWindowStyle",   L"QelDbDoorStyle",
                                            L"QelDbSlabStyle",  L"QelDbRoofSlabStyle", L"QelDbMassElemStyle",
                                            L"QelDbMaterialDef"};
    static const wchar_t* const objects[] = {L"QelDbWall",           L"QelDbWindow",   L"QelDbDoor", L"QelDbOpening",
                                             L"QelDbSlab",           L"QelDbRoofSlab", L"QelDbRoof", L"QelDbMassElem",
                                             L"QelDbWindowAssembly", L"QelDbStair"};
    if (cls == nullptr) return false;
    if (style)
        return std::any_of(std::begin(styles), std::end(styles),
                           [&](const wchar_t* n) { return std::wcscmp(n, cls->name()) == 0; });
    return std::any_of(std::begin(objects), std::end(objects),
                       [&](const wchar_t* n) { return std::wcscmp(n, cls->name()) == 0; });
}

bool ownPropsClass(const KvRxClass* cls) {
    return cls && (std::wcsncmp(cls->name(), L"Zeva", 4) == 0 || cls == QelDbDispPropsMaterial::desc());
}

// Opens the named defaults dictionary of a drawing (made when missing).
Korv::ErrorStatus openDefaults(KvDbDatabase* db, KvDbDictionary*& dict, KvDb::OpenMode mode) {
    dict = nullptr;
    KvDbObjectId id;
    const Korv::ErrorStatus es = QzDbEntityUtils::createDefaultDispPropDictionary(id, db);
    if (es != Korv::eOk && es != Korv::eNullPointer) return es;
    return kvdbOpenObject(dict, id, mode);
}

// Whether the representation is of the view class and has the view's name.
bool repOfView(const KvDbObjectId& repId, const KvRxClass* viewClass, const CString& view) {
    QelDbDispRep* rep = nullptr;
    if (qeldisplay::openDispRep(repId, rep, KvDb::kForRead) != Korv::eOk) return false;
    const bool match = rep->isA() == viewClass && viewNameOf(rep) == view;
    rep->close();
    return match;
}

bool recordOfView(const QelDbDispPropsOverride* rec, const KvRxClass* viewClass, const CString& view) {
    return rec && repOfView(rec->dispRepId(), viewClass, view);
}

// Whether display properties belong to a representation of the view class with the view's name.
bool propsOfView(const QelDbDispProps* props, const KvRxClass* viewClass, const CString& view) {
    return repOfView(props->dispRepId(), viewClass, view);
}

} // namespace

// ---- levels -------------------------------------------------------------------------------

bool QzDbDispPropsManagerImp::hasViewsOfLevel(int16_t type, QzDbTree* node) {
    if (node == nullptr) return false;
    const int16_t mask = type == 5 ? 2 : (type == 6 ? 4 : 1);
    if (node->type() == kClassType) {
        for (INT_PTR i = 0; i < node->children().GetSize(); ++i)
            if (QzDbViewData* d = viewNodeData(node->children()[i]); d && (d->controlled() & mask)) return true;
        return false;
    }
    QzDbViewData* d = viewNodeData(node);
    return d && (d->controlled() & mask);
}

int QzDbDispPropsManagerImp::collectViewsOfLevel(int16_t type, QzDbTree* node, QzArray<QzDbTree*>& missing,
                                                 KvArray<KvDbObjectId>& ids) {
    missing.RemoveAll();
    ids.removeAll();
    if (node == nullptr) return 0;
    QzDbTree* classNode = nullptr;
    QzArray<QzDbTree*> views;
    if (node->type() == kClassType) {
        classNode = node;
        for (INT_PTR i = 0; i < node->children().GetSize(); ++i)
            if (viewNodeData(node->children()[i])) views.Add(static_cast<QzDbTree*>(node->children()[i]));
    } else if (node->type() == kViewType) {
        classNode = dynamic_cast<QzDbTree*>(node->owner());
        views.Add(node);
    } else if (node->type() == type && node->owner()) {
        auto* view = dynamic_cast<QzDbTree*>(node->owner());
        classNode = view ? dynamic_cast<QzDbTree*>(view->owner()) : nullptr;
        if (view) views.Add(view);
    }
    auto* objFor = classNode ? dynamic_cast<QzDbObjForData*>(classNode->nodeData()) : nullptr;
    if (objFor == nullptr || objFor->object() == nullptr) return 0;
    for (INT_PTR i = 0; i < views.GetSize(); ++i) {
        const int16_t bits = viewNodeData(views[i])->controlled();
        const bool taken = type == 4 ? bits == 1 : (type == 5 ? (bits & 2) && !(bits & 4) : (bits & 4) != 0);
        if (!taken) continue;
        KvDbObjectId id;
        if (findDispRepId(CString(views[i]->name()), objFor->object(), id) == Korv::eOk) ids.append(id);
        else missing.Add(views[i]);
    }
    return ids.length();
}

// ---- system defaults ----------------------------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::applySystemDefaults(bool ownOnly) {
    KvDbDatabase* db = workingDb();
    if (mTree == nullptr || db == nullptr) return Korv::eNothingThere;
    for (INT_PTR c = 0; c < mTree->children().GetSize(); ++c) {
        auto* classNode = dynamic_cast<QzDbTree*>(mTree->children()[c]);
        auto* objFor = classNode ? dynamic_cast<QzDbObjForData*>(classNode->nodeData()) : nullptr;
        if (objFor == nullptr || objFor->object() == nullptr) continue;
        KvRxClass* cls = objFor->object();
        KvDbObjectIdArray reps;
        if (QelDispRepManager::getDispReps(db, cls, reps) != Korv::eOk) continue;
        if (ownOnly) removeForeignDispReps(reps);
        if (reps.length() == 0) continue;
        KvDbObjectIdArray toDelete = reps;
        QzArray<QzDbTree*> missing;
        for (INT_PTR v = 0; v < classNode->children().GetSize(); ++v) {
            auto* view = dynamic_cast<QzDbTree*>(classNode->children()[v]);
            QzDbViewData* d = viewNodeData(view);
            if (d == nullptr || d->viewClass() == nullptr) continue;
            bool found = false;
            for (int r = 0; r < reps.length() && !found; ++r) {
                QelDbDispRep* rep = nullptr;
                if (qeldisplay::openDispRep(reps[r], rep, KvDb::kForRead) != Korv::eOk) continue;
                found = rep->isA() == d->viewClass() && viewNameOf(rep) == CString(d->viewName());
                const KvDbObjectId defaults = rep->defaultDispPropsId();
                rep->close();
                if (!found) continue;
                toDelete.remove(reps[r]);
                QelDbDispProps* props = nullptr;
                const QzDbPropsData* data = levelData(view, QzDispPropSourceData::kSysDef);
                if (data && kvdbOpenObject(props, defaults, KvDb::kForRead) == Korv::eOk) {
                    (void)applyData(data, props); // a failed write leaves the defaults as they were
                    props->close();
                }
            }
            if (!found) missing.Add(view);
        }
        if (QzDbDispPropsManager::instance().allowDispRepDeletion())
            for (int r = 0; r < toDelete.length(); ++r) (void)deleteDispRep(toDelete[r]); // the rest go on
        for (INT_PTR m = 0; m < missing.GetSize(); ++m) {
            QzDbViewData* d = viewNodeData(missing[m]);
            QzArray<QzDbTree*> siblings;
            // The number found: no sibling gives no template, passed over below.
            (void)getViewNodes(cls, d->viewClass(), siblings, false);
            KvDbObjectId templ;
            for (INT_PTR s = 0; s < siblings.GetSize() && templ.isNull(); ++s)
                if (findDispRepId(CString(siblings[s]->name()), cls, templ) != Korv::eOk) templ = KvDbObjectId();
            if (templ.isNull()) continue;
            KvDbObjectId newRep, newProps;
            if (QelDispRepManager::copyDispRep(db, templ, d->viewName(), newRep, newProps) != Korv::eOk) continue;
            QelDbDispProps* props = nullptr;
            const QzDbPropsData* data = levelData(missing[m], QzDispPropSourceData::kSysDef);
            if (data && kvdbOpenObject(props, newProps, KvDb::kForWrite) == Korv::eOk) {
                (void)applyData(data, props); // the copy keeps its template's values otherwise
                props->close();
            }
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::deleteDispRep(const KvDbObjectId& repId) {
    if (repId.isNull()) return Korv::eBadInput;
    KvDbDatabase* db = repId.database();
    if (db == nullptr) return Korv::eInvalidExtents;
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return Korv::eInvalidExtents;
    KvDbObjectId setsId, repsId;
    const bool hasSets = nod->getAt(L"QEL_DISP_REP_SETS", setsId) == Korv::eOk;
    const bool hasReps = nod->getAt(L"QEL_DISP_REPS", repsId) == Korv::eOk;
    nod->close();
    if (!hasSets) return Korv::eInvalidExtents;
    const KvDbObjectIdArray setIds = zevadb::namedDictionaryEntries(db, L"QEL_DISP_REP_SETS");
    for (int i = 0; i < setIds.length(); ++i) {
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, setIds[i], KvDb::kForRead) != Korv::eOk) continue;
        int index = -1;
        if (set->containsDispRep(repId, index)) {
            es = set->upgradeOpen();
            if (es == Korv::eOk) es = set->removeDispRepAt(index);
        }
        set->close();
        if (es != Korv::eOk) return es;
    }
    if (!hasReps) return Korv::eBadInput;
    KvDbDictionary* reps = nullptr;
    if ((es = kvdbOpenObject(reps, repsId, KvDb::kForWrite)) != Korv::eOk) return es;
    es = reps->remove(repId);
    reps->close();
    KvDbObject* rep = nullptr;
    if ((es = kvdbOpenObject(rep, repId, KvDb::kForWrite)) != Korv::eOk) return es;
    es = rep->erase();
    rep->close();
    return es;
}

// ---- styles and objects ---------------------------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::applyToEntity(KvDbObject*& object, bool ownOnly) {
    if (object == nullptr) return Korv::eBadInput;
    return applyToObject(object->isA(), object, ownOnly, QzDispPropSourceData::kEntity, nullptr);
}

Korv::ErrorStatus QzDbDispPropsManagerImp::applyToStyle(KvRxClass* cls, KvDbObject*& style, bool ownOnly) {
    if (cls == nullptr) return Korv::eBadInput;
    KvRxClass* window = classNamed(L"QelDbWindow");
    KvRxClass* excluded = window && cls == window ? classNamed(L"ZevaDbDispRepRoofWindowPlan") : nullptr;
    return applyToObject(cls, style, ownOnly, QzDispPropSourceData::kStyle, excluded);
}

void QzDbDispPropsManagerImp::addNewOverride(KvDbObject*& object, QelDbDispRep* rep, const QzDbPropsData* data) {
    std::unique_ptr<QelDbDispProps> fresh(rep->createDefaultDispProps());
    const KvDbObjectId repId = rep->objectId();
    if (!fresh) return;
    QelDbDispProps* props = fresh.get();
    if (addOverride(object, props, repId) != Korv::eOk) return; // refused: `fresh` still ours, deleted here
    (void)fresh.release();
    const KvDbObjectId propsId = props->objectId(), objectId = object->objectId();
    props->close();
    object->close();
    if (kvdbOpenObject(props, propsId, KvDb::kForWrite) == Korv::eOk) {
        (void)applyData(data, props); // the override keeps its defaults otherwise
        props->close();
    }
    (void)reopenForWrite(object, objectId); // null when it cannot be reopened
}

Korv::ErrorStatus QzDbDispPropsManagerImp::applyToObject(const KvRxClass* cls, KvDbObject*& object, bool ownOnly,
                                                         Source source, const KvRxClass* excludedRep) {
    if (object == nullptr || !object->isWriteEnabled()) return Korv::eBadInput;
    QzDbTree* classNode = getClassNode(cls);
    if (classNode == nullptr) return Korv::eWrongClass;
    KvDbDatabase* db = object->database() ? object->database() : workingDb();
    const KvDbObjectId objectId = object->objectId();
    GraphHold hold(db, objectId);
    const int16_t type = levelType(source);
    const int16_t bit = static_cast<int16_t>(source);
    const bool anyView = hasViewsOfLevel(type, classNode);
    KvDbDictionary* dict = nullptr;
    const bool hasDict = getOverridesDictionary(object, dict, KvDb::kForRead) == Korv::eOk && dict != nullptr;
    if (dict) dict->close();

    if (hasDict && !anyView) return cleanOverrides(object, true, ownOnly);
    if (hasDict) {
        QzArray<QzDbTree*> views;
        (void)getViewNodes(cls, nullptr, views, false); // a framework class: the count is not -1
        std::vector<int> toRemove;
        const int n = qeldisplay::numDispPropsOverrides(object);
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<QelDbDispPropsOverride> rec = qeldisplay::dispPropsOverrideAt(object, i);
            if (!rec) continue;
            QelDbDispRep* rep = nullptr;
            if (qeldisplay::openDispRep(rec->dispRepId(), rep, KvDb::kForRead) != Korv::eOk) continue;
            const bool excluded = excludedRep && rep->isA() == excludedRep;
            const CString name = viewNameOf(rep);
            rep->close();
            if (excluded) continue;
            QzDbTree* view = nullptr;
            for (INT_PTR v = 0; v < views.GetSize() && view == nullptr; ++v)
                if (name == CString(views[v]->name())) view = views[v];
            const QzDbPropsData* data = nullptr;
            if (view) {
                QzDbViewData* d = viewNodeData(view);
                data = d && (d->controlled() & bit) ? levelData(view, source) : nullptr;
                if (data == nullptr) {
                    toRemove.push_back(i);
                    continue;
                }
            }
            if (data == nullptr) continue; // an override whose representation has no view keeps its values
            object->close();
            QelDbDispProps* props = nullptr;
            if (kvdbOpenObject(props, rec->dispPropsId(), KvDb::kForRead) == Korv::eOk) {
                (void)applyData(data, props); // a failed write leaves the override as it was
                props->close();
            }
            Korv::ErrorStatus es = reopenForWrite(object, objectId);
            if (es != Korv::eOk) return es;
        }
        for (auto it = toRemove.rbegin(); it != toRemove.rend(); ++it) {
            std::unique_ptr<QelDbDispPropsOverride> rec = qeldisplay::dispPropsOverrideAt(object, *it);
            if (!rec || rec->isA() != QelDbDispPropsOverride::desc()) continue;
            QelDbDispPropsOverride* removed = nullptr;
            if (qeldisplay::removeDispPropsOverrideAt(object, *it, removed) != Korv::eOk) continue;
            eraseObject(removed->dispPropsId());
            delete removed;
        }
        for (INT_PTR v = 0; v < views.GetSize(); ++v) {
            QzDbViewData* d = viewNodeData(views[v]);
            const QzDbPropsData* data = levelData(views[v], source);
            if (views[v]->status() == QzDbAbstractTree::kSaved || !d || !(d->controlled() & bit) || !data) continue;
            KvDbObjectId repId;
            QelDbDispRep* rep = nullptr;
            if (findDispRepId(CString(views[v]->name()), cls, repId) != Korv::eOk ||
                qeldisplay::openDispRep(repId, rep, KvDb::kForRead) != Korv::eOk)
                continue;
            addNewOverride(object, rep, data);
            rep->close();
            if (object == nullptr) return Korv::eWasErased;
        }
        return Korv::eOk;
    }
    if (!anyView) return Korv::eOk;
    QzArray<QzDbTree*> missing;
    KvArray<KvDbObjectId> ids;
    (void)collectViewsOfLevel(type, classNode, missing, ids);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (qeldisplay::openDispRep(ids[i], rep, KvDb::kForRead) != Korv::eOk) continue;
        QzDbTree* view = viewBelow(classNode, viewNameOf(rep));
        QzDbViewData* d = viewNodeData(view);
        const QzDbPropsData* data = d && (d->controlled() & bit) ? levelData(view, source) : nullptr;
        if (data) addNewOverride(object, rep, data);
        rep->close();
        if (object == nullptr) return Korv::eWasErased;
    }
    return Korv::eOk;
}

// ---- override primitives ----------------------------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::addOverride(KvDbObject* object, QelDbDispProps*& props,
                                                       const KvDbObjectId& rep) {
    if (object == nullptr || props == nullptr) return Korv::eBadInput;
    if (!qeldisplay::takesDispPropsOverrides(object)) return Korv::eWrongClass;
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eCannotAdd;
    const int n = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i)
        if (qeldisplay::dispPropsOverrideAt(object, i)->dispRepId() == rep) return Korv::eNullPointer;
    auto* rec = new (std::nothrow) QelDbDispPropsOverride();
    if (rec == nullptr) return Korv::eNotCreated;
    Korv::ErrorStatus es = rec->setDatabaseDefaults(db);
    if (es == Korv::eOk) es = rec->setDispRepId(rep);
    if (es == Korv::eOk) es = qeldisplay::appendDispPropsOverride(object, rec);
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    // A failure from here on takes the appended record back; the caller keeps
    // properties the drawing did not take.
    auto rollBack = [&]() {
        QelDbDispPropsOverride* removed = nullptr;
        if (qeldisplay::removeDispPropsOverrideAt(object, n, removed) == Korv::eOk) delete removed;
    };
    KvDbObjectId propsId;
    if ((es = qeldisplay::storeOverrideDispProps(object, props, propsId)) != Korv::eOk) {
        rollBack();
        return es;
    }
    props = nullptr;
    std::unique_ptr<QelDbDispPropsOverride> stored = qeldisplay::dispPropsOverrideAt(object, n);
    if ((es = stored->setDispPropsId(propsId)) == Korv::eOk)
        es = qeldisplay::setDispPropsOverrideAt(object, n, *stored);
    if (es != Korv::eOk) {
        rollBack();
        eraseObject(propsId);
        return es;
    }
    return kvdbOpenObject(props, propsId, KvDb::kForRead);
}

Korv::ErrorStatus QzDbDispPropsManagerImp::removeOverride(const KvRxClass* viewClass, const CString& view,
                                                          KvDbObject* object) {
    if (object == nullptr || viewClass == nullptr) return Korv::eBadInput;
    if (!object->isWriteEnabled()) return Korv::eNotFound;
    if (!qeldisplay::takesDispPropsOverrides(object)) return Korv::eWrongClass;
    for (int i = qeldisplay::numDispPropsOverrides(object) - 1; i >= 0; --i) {
        std::unique_ptr<QelDbDispPropsOverride> rec = qeldisplay::dispPropsOverrideAt(object, i);
        if (!recordOfView(rec.get(), viewClass, view)) continue;
        QelDbDispPropsOverride* removed = nullptr;
        if (qeldisplay::removeDispPropsOverrideAt(object, i, removed) == Korv::eOk) {
            eraseObject(removed->dispPropsId());
            delete removed;
        }
        break;
    }
    (void)cleanOverrides(object, false, false); // drops an emptied dictionary; nothing else
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::cleanOverrides(KvDbObject* object, bool erase, bool ownOnly) {
    if (object == nullptr) return Korv::eBadInput;
    if (object->extensionDictionary().isNull()) return Korv::eNullId;
    KvDbDictionary* dict = nullptr;
    Korv::ErrorStatus es = getOverridesDictionary(object, dict, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    uint32_t live = 0;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next())
        if (!it->objectId().isErased()) ++live;
    delete it;
    const KvDbObjectId dictId = dict->objectId();
    dict->close();
    if (live == 0) {
        KvDbDictionary* ext = nullptr;
        if ((es = kvdbOpenObject(ext, object->extensionDictionary(), KvDb::kForWrite)) != Korv::eOk) return es;
        es = ext->remove(L"QEL_OVERRIDES");
        ext->close();
        if (es == Korv::eOk) eraseObject(dictId);
        return es;
    }
    if (!erase) return Korv::eOk;
    if (!qeldisplay::takesDispPropsOverrides(object)) return Korv::eWrongClass;
    const bool isStyle = !object->isKindOf(QelDbEntity::desc());
    const KvRxClass* window = classNamed(L"QelDbWindow");
    const KvRxClass* roofWindowProps = classNamed(L"ZevaDbDispPropsRoofWindow");
    for (int i = qeldisplay::numDispPropsOverrides(object) - 1; i >= 0; --i) {
        std::unique_ptr<QelDbDispPropsOverride> rec = qeldisplay::dispPropsOverrideAt(object, i);
        if (!rec) continue;
        KvRxClass* propsClass = QzDbEntityUtils::getClassType(rec->dispPropsId());
        if (ownOnly && !ownPropsClass(propsClass) && !onExemptList(object->isA(), isStyle)) continue;
        if (isStyle && window && mCurrentClass == window && roofWindowProps && propsClass == roofWindowProps) continue;
        QelDbDispPropsOverride* removed = nullptr;
        if ((es = qeldisplay::removeDispPropsOverrideAt(object, i, removed)) != Korv::eOk) continue;
        eraseObject(removed->dispPropsId());
        delete removed;
    }
    return es;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::findOverrideIndex(KvDbObject* object, const KvDbObjectId& props,
                                                             int& index) {
    if (object == nullptr || props.isNull()) return Korv::eBadInput;
    if (!qeldisplay::takesDispPropsOverrides(object)) return Korv::eWrongClass;
    const int n = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i)
        if (qeldisplay::dispPropsOverrideAt(object, i)->dispPropsId() == props) {
            index = i;
            break;
        }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::openOverrideDispProps(KvDbObject* object, const KvRxClass* viewClass,
                                                                 const CString& view, QelDbDispProps*& props,
                                                                 KvDb::OpenMode mode) {
    props = nullptr;
    if (object == nullptr || viewClass == nullptr || view.IsEmpty()) return Korv::eBadInput;
    if (object->database() == nullptr) return Korv::eCannotAdd;
    if (!qeldisplay::takesDispPropsOverrides(object)) return Korv::eWrongClass;
    const int n = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<QelDbDispPropsOverride> rec = qeldisplay::dispPropsOverrideAt(object, i);
        if (!recordOfView(rec.get(), viewClass, view)) continue;
        const Korv::ErrorStatus es = kvdbOpenObject(props, rec->dispPropsId(), mode);
        if (es == Korv::eOk) return es;
    }
    return Korv::eCannotAdd;
}

namespace {
// Transforms every entry of a dictionary that is display properties (proxies left alone).
void transformEntries(KvDbDictionary* dict, const KvGeMatrix3d& xform) {
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) {
        QelDbDispProps* props = nullptr;
        if (kvdbOpenObject(props, it->objectId(), KvDb::kForWrite) != Korv::eOk) continue;
        if (!props->isAProxy()) (void)props->transformBy(xform); // a matrix without scale changes nothing
        props->close();
    }
    delete it;
}
} // namespace

void QzDbDispPropsManagerImp::transformOverrides(const KvGeMatrix3d& xform, KvDbObject* object) {
    KvDbDictionary* dict = nullptr;
    if (getOverridesDictionary(object, dict, KvDb::kForRead) != Korv::eOk || dict == nullptr) return;
    transformEntries(dict, xform);
    dict->close();
}

// ---- defaults -------------------------------------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::addDefaultDispProps(QelDbDispProps*& props, KvDbDatabase* db) {
    if (props == nullptr) return Korv::eBadInput;
    KvDbDictionary* dict = nullptr;
    Korv::ErrorStatus es = openDefaults(dbOrWorking(db), dict, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (!props->objectId().isNull() && dict->has(props->objectId())) {
        dict->close();
        return Korv::eOk;
    }
    if ((es = dict->upgradeOpen()) == Korv::eOk) es = dict->setAt(L"*", props);
    dict->close();
    if (props->objectId().isNull()) {
        delete props;
        props = nullptr;
        return es != Korv::eOk ? es : Korv::eNothingThere;
    }
    return es;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::removeDefaultDispProps(const KvRxClass* viewClass, const CString& view,
                                                                  KvDbDatabase* db) {
    if (viewClass == nullptr || view.IsEmpty()) return Korv::eBadInput;
    KvDbDictionary* dict = nullptr;
    Korv::ErrorStatus es = openDefaults(dbOrWorking(db), dict, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbObjectIdArray gone;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) {
        QelDbDispProps* props = nullptr;
        if (kvdbOpenObject(props, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
        if (propsOfView(props, viewClass, view)) gone.append(it->objectId());
        props->close();
    }
    delete it;
    for (int i = 0; i < gone.length(); ++i)
        if (dict->remove(gone[i]) == Korv::eOk) eraseObject(gone[i]);
    dict->close();
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::openDefaultDispProps(const KvRxClass* viewClass, const CString& view,
                                                                QelDbDispProps*& props, KvDb::OpenMode mode) {
    props = nullptr;
    if (viewClass == nullptr || view.IsEmpty()) return Korv::eBadInput;
    KvDbDictionary* dict = nullptr;
    Korv::ErrorStatus es = openDefaults(workingDb(), dict, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done() && props == nullptr; it->next()) {
        QelDbDispProps* p = nullptr;
        if (kvdbOpenObject(p, it->objectId(), mode) != Korv::eOk) continue;
        if (propsOfView(p, viewClass, view)) props = p;
        else p->close();
    }
    delete it;
    dict->close();
    return props ? Korv::eOk : Korv::eCannotAdd;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::getDefaultDispPropsKey(KvDbDictionary* dict, const KvRxClass* viewClass,
                                                                  const CString& view, CString& key) {
    key.Empty();
    if (dict == nullptr || viewClass == nullptr || view.IsEmpty()) return Korv::eBadInput;
    if (!dict->isReadEnabled()) return Korv::eNeedsReadOpen;
    Korv::ErrorStatus last = Korv::eOk;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done() && key.IsEmpty(); it->next()) {
        QelDbDispProps* p = nullptr;
        if ((last = kvdbOpenObject(p, it->objectId(), KvDb::kForRead)) != Korv::eOk) continue;
        if (propsOfView(p, viewClass, view)) key = it->name();
        p->close();
    }
    delete it;
    return last;
}

void QzDbDispPropsManagerImp::transformDefaultDispProps(const KvGeMatrix3d& xform) {
    KvDbDictionary* dict = nullptr;
    if (openDefaults(workingDb(), dict, KvDb::kForRead) != Korv::eOk) return;
    transformEntries(dict, xform);
    dict->close();
}

Korv::ErrorStatus QzDbDispPropsManagerImp::createDefaultDispPropDictionary(KvDbObjectId& id, KvDbDatabase* db) {
    return QzDbEntityUtils::createDefaultDispPropDictionary(id, db);
}

// ---- by source ----------------------------------------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::openDispProps(const Source& source, KvDb::OpenMode mode,
                                                         const KvDbObjectId& style, const KvRxClass* viewClass,
                                                         const CString& view, QelDbDispProps*& props,
                                                         KvDbObject* object) {
    props = nullptr;
    if (viewClass == nullptr || view.IsEmpty()) return Korv::eBadInput;
    switch (source) {
    case QzDispPropSourceData::kSysDef: return openDefaultDispProps(viewClass, view, props, mode);
    case QzDispPropSourceData::kStyle: {
        if (style.isNull()) return Korv::eBadInput;
        KvDbObject* s = nullptr;
        if (kvdbOpenObject(s, style, KvDb::kForRead) != Korv::eOk) return Korv::eInvalidExtents;
        const Korv::ErrorStatus es = openOverrideDispProps(s, viewClass, view, props, mode);
        s->close();
        return es;
    }
    case QzDispPropSourceData::kEntity:
        return object ? openOverrideDispProps(object, viewClass, view, props, mode) : Korv::eBadInput;
    }
    return Korv::eBadInput;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::addDispProps(const KvDbObjectId& style, const KvDbObjectId& rep,
                                                        const Source& source, QelDbDispProps*& props,
                                                        KvDbObject* object) {
    if (props == nullptr) return Korv::eBadInput;
    switch (source) {
    case QzDispPropSourceData::kSysDef: return addDefaultDispProps(props, workingDb());
    case QzDispPropSourceData::kStyle: {
        if (style.isNull()) return Korv::eBadInput;
        KvDbObject* s = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(s, style, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        es = addOverride(s, props, rep);
        s->close();
        return es;
    }
    case QzDispPropSourceData::kEntity: return object ? addOverride(object, props, rep) : Korv::eBadInput;
    }
    return Korv::eBadInput;
}

void QzDbDispPropsManagerImp::attachDispProps(const Source& source, QelDbDispRep* rep, QelDbDispProps* props) {
    if (rep == nullptr || props == nullptr) return;
    if (source == QzDispPropSourceData::kSysDef) {
        // The representation takes them only when the caller opened it for write.
        if (!props->objectId().isNull() && rep->isWriteEnabled()) (void)rep->setDefaultDispPropsId(props->objectId());
        return;
    }
    (void)rep->attachDispProps(props); // properties of another class stay as they are
}

Korv::ErrorStatus QzDbDispPropsManagerImp::applyData(const QzDbPropsData* data, QelDbDispProps* props) {
    if (props == nullptr) return Korv::eNothingThere;
    if (data == nullptr) return Korv::eOk;
    (void)data->applyData(props); // the level data writes itself; the status is not the result
    return Korv::eOk;
}

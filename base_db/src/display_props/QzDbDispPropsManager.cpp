// The display-properties manager: the tree, the working copy a page edits,
// sources of views and the view operations of user-defined views.
#include "QzDbDispPropsManagerImp.h"
#include "DisplayPropsHelpers.h"

#include <cwchar>
#include <memory>

#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvDbDictionary.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelDbGeo.h"

std::unique_ptr<QzDbDispPropsManager> QzDbDispPropsManager::mInstance;

QzDbDispPropsManager::~QzDbDispPropsManager() = default;

QzDbDispPropsManager& QzDbDispPropsManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbDispPropsManagerImp());
    return *mInstance;
}

void QzDbDispPropsManager::classUnregistering(const KvRxClass* cls) {
    if (mInstance && cls) mInstance->dropClass(cls);
}

namespace {

using zeva::display_props::sameText;

QzDbViewData* viewDataOf(QzDbAbstractTree* node) {
    auto* t = dynamic_cast<QzDbTree*>(node);
    return t ? dynamic_cast<QzDbViewData*>(t->nodeData()) : nullptr;
}

QzDbObjForData* objForOf(QzDbAbstractTree* node) {
    auto* t = dynamic_cast<QzDbTree*>(node);
    return t ? dynamic_cast<QzDbObjForData*>(t->nodeData()) : nullptr;
}

bool sameClass(const KvRxClass* a, const KvRxClass* b) { return a && b && sameText(a->name(), b->name()); }

// Below a class node: removes the views whose representation class is `cls`.
void dropViewsOf(QzDbTree* classNode, const KvRxClass* cls) {
    if (!classNode) return;
    for (INT_PTR v = classNode->children().GetSize() - 1; v >= 0; --v) {
        QzDbAbstractTree* view = classNode->children()[v];
        QzDbViewData* d = viewDataOf(view);
        if (d && d->viewClass() == cls && classNode->remove(view)) delete view;
    }
}

// Below the root: removes the class node of `cls`, and from the others the views of it. Compared
// by address only, since a node may still name a class that is gone.
void dropClassBelow(QzDbTree* root, const KvRxClass* cls) {
    if (!root) return;
    for (INT_PTR i = root->children().GetSize() - 1; i >= 0; --i) {
        QzDbAbstractTree* node = root->children()[i];
        QzDbObjForData* d = objForOf(node);
        if (d && d->object() == cls) {
            if (root->remove(node)) delete node;
        } else {
            dropViewsOf(dynamic_cast<QzDbTree*>(node), cls);
        }
    }
}

} // namespace

// ---- construction and node makers -------------------------------------------------------

QzDbDispPropsManagerImp::QzDbDispPropsManagerImp() {
    mTree = new QzDbTree(L"DisplayPropsTree");
    mTree->setType(kRootType);
}

QzDbDispPropsManagerImp::~QzDbDispPropsManagerImp() {
    delete mCurrent;
    delete mTree;
}

int16_t QzDbDispPropsManagerImp::levelType(Source source) {
    return source == QzDispPropSourceData::kStyle ? 5 : (source == QzDispPropSourceData::kEntity ? 6 : 4);
}

QzDbDispPropsManager::Source QzDbDispPropsManagerImp::sourceOf(const wchar_t* name) {
    if (sameText(name, L"kStyle")) return QzDispPropSourceData::kStyle;
    if (sameText(name, L"kEntity")) return QzDispPropSourceData::kEntity;
    return QzDispPropSourceData::kSysDef;
}

QzDbDispPropsManager::Source QzDbDispPropsManagerImp::effectiveSource(int16_t controlled) {
    if (controlled & QzDbViewData::kEntityControl) return QzDispPropSourceData::kEntity;
    if (controlled & QzDbViewData::kStyleControl) return QzDispPropSourceData::kStyle;
    return QzDispPropSourceData::kSysDef;
}

namespace {
const wchar_t* levelNameOf(QzDispPropSourceData::Source source) {
    return source == QzDispPropSourceData::kStyle ? L"kStyle"
                                                  : (source == QzDispPropSourceData::kEntity ? L"kEntity" : L"kSysDef");
}
} // namespace

QzDbTree* QzDbDispPropsManagerImp::newClassNode(const KvRxClass* cls) {
    auto* n = new QzDbTree(cls->name());
    n->setType(kClassType);
    n->setNodeData(new QzDbObjForData(const_cast<KvRxClass*>(cls)));
    return n;
}

QzDbTree* QzDbDispPropsManagerImp::newLevelNode(Source source) {
    auto* n = new QzDbTree(levelNameOf(source));
    n->setType(levelType(source));
    n->setNodeData(new QzDbPropsData(source));
    return n;
}

QzDbTree* QzDbDispPropsManagerImp::newLevelNode(const QzDbPropsData& data) {
    auto* n = new QzDbTree(levelNameOf(data.source()));
    n->setType(levelType(data.source()));
    n->setNodeData(data.clone());
    return n;
}

QzDbTree* QzDbDispPropsManagerImp::newViewNode(const QzDbViewData& data) {
    auto* n = new QzDbTree(data.viewName());
    n->setType(kViewType);
    n->setNodeData(data.clone());
    return n;
}

QzDbTree* QzDbDispPropsManagerImp::newViewNode(const wchar_t* name, KvRxClass* repClass, bool active, bool userRep) {
    auto* n = new QzDbTree(name);
    n->setType(kViewType);
    auto* data = new QzDbViewData(name, repClass, active);
    data->setUserRep(userRep);
    n->setNodeData(data);
    return n;
}

// ---- finding nodes ----------------------------------------------------------------------

QzDbTree* QzDbDispPropsManagerImp::findClassNode(const KvRxClass* cls, int64_t& index) {
    index = -1;
    if (!mTree || !cls) return nullptr;
    const QzArray<QzDbAbstractTree*>& children = mTree->children();
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* node = dynamic_cast<QzDbTree*>(children[i]);
        if (!node) continue;
        QzDispWorkWithVisitor v;
        node->accept(v);
        if (v.worksWith() && sameClass(v.worksWith()->object(), cls)) {
            index = i;
            return node;
        }
    }
    return nullptr;
}

QzDbTree* QzDbDispPropsManagerImp::getClassNode(const KvRxClass* cls) {
    int64_t index = -1;
    return findClassNode(cls, index);
}

QzDbTree* QzDbDispPropsManagerImp::viewBelow(QzDbTree* classNode, const CString& view, int64_t* index) {
    if (index) *index = -1;
    if (!classNode || classNode->type() != kClassType || view.IsEmpty()) return nullptr;
    const QzArray<QzDbAbstractTree*>& children = classNode->children();
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* node = dynamic_cast<QzDbTree*>(children[i]);
        if (!node) continue;
        QzDispViewVisitor v;
        node->accept(v);
        if (v.view() && sameText(v.view()->viewName(), view.GetString())) {
            if (index) *index = i;
            return node;
        }
    }
    return nullptr;
}

QzDbTree* QzDbDispPropsManagerImp::levelOf(QzDbTree* viewNode, Source source) {
    if (!viewNode || viewNode->type() != kViewType) return nullptr;
    if (source != QzDispPropSourceData::kSysDef && source != QzDispPropSourceData::kStyle &&
        source != QzDispPropSourceData::kEntity)
        return nullptr;
    int16_t type = levelType(source);
    const QzArray<QzDbAbstractTree*>& children = viewNode->children();
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i]->type() == type) return dynamic_cast<QzDbTree*>(children[i]);
    return nullptr;
}

QzDbTree* QzDbDispPropsManagerImp::viewNode(const CString& view, bool inCurrent) {
    if (inCurrent) {
        int64_t index = -1;
        return findCurrentView(view, index);
    }
    return viewBelow(getClassNode(mCurrentClass), view);
}

QzDbTree* QzDbDispPropsManagerImp::findCurrentView(const CString& view, int64_t& index) {
    index = -1;
    if (view.IsEmpty()) return nullptr;
    return viewBelow(dynamic_cast<QzDbTree*>(mCurrent), view, &index);
}

QzDbPropsData* QzDbDispPropsManagerImp::getLevelData(const Source& source, QzDbTree* viewNode) {
    if (!viewNode || !viewDataOf(viewNode)) return nullptr;
    const QzArray<QzDbAbstractTree*>& children = viewNode->children();
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        auto* t = dynamic_cast<QzDbTree*>(children[i]);
        auto* d = t ? dynamic_cast<QzDbPropsData*>(t->nodeData()) : nullptr;
        if (d && d->source() == source) return d;
    }
    return nullptr;
}

// ---- current class and working copy -----------------------------------------------------

void QzDbDispPropsManagerImp::setCurrentClass(const KvRxClass* cls) {
    if (!cls || cls == mCurrentClass) return;
    QzDbTree* node = getClassNode(cls);
    if (node) {
        if (QzDbObjForData* d = objForOf(node)) {
            mCurrentClass = d->object();
        } else {
            node->setNodeData(new QzDbObjForData(const_cast<KvRxClass*>(cls)));
            mCurrentClass = cls;
        }
        return;
    }
    QzDbTree* fresh = newClassNode(cls);
    if (mTree->add(fresh) < 0) {
        delete fresh;
        return;
    }
    mCurrentClass = cls;
}

void QzDbDispPropsManagerImp::clearCurrentContent() {
    delete mCurrent;
    mCurrent = nullptr;
    mCurrentClass = nullptr;
}

QzDbAbstractTree* QzDbDispPropsManagerImp::getCurrentContent(const KvRxClass* cls, const bool& create) {
    if (!cls) {
        clearCurrentContent();
        return nullptr;
    }
    if (cls != mCurrentClass) {
        clearCurrentContent();
        setCurrentClass(cls);
    }
    if (mCurrent) {
        QzDbObjForData* d = objForOf(mCurrent);
        if (!d || !sameClass(d->object(), cls)) {
            clearCurrentContent();
            setCurrentClass(cls);
        }
    }
    if (create && !mCurrent) {
        if (QzDbTree* node = getClassNode(cls)) mCurrent = node->clone();
    }
    return mCurrent;
}

bool QzDbDispPropsManagerImp::restoreContent() {
    if (!mCurrentClass) return false;
    const KvRxClass* cls = mCurrentClass;
    clearCurrentContent();
    getCurrentContent(cls, true);
    return true;
}

void QzDbDispPropsManagerImp::createDisplayPropsTree() {
    clearCurrentContent();
    delete mTree;
    mTree = new QzDbTree(L"DisplayPropsTree");
    mTree->setType(kRootType);
}

void QzDbDispPropsManagerImp::dropClass(const KvRxClass* cls) {
    if (!cls) return;
    QzDbObjForData* current = objForOf(mCurrent);
    if (mCurrentClass == cls || (current && current->object() == cls)) clearCurrentContent();
    else dropViewsOf(dynamic_cast<QzDbTree*>(mCurrent), cls); // the working copy is one class node
    dropClassBelow(mTree, cls);
}

bool QzDbDispPropsManagerImp::saveCurrentContent() {
    if (!mCurrent || !mCurrentClass) return false;
    QzDbObjForData* d = objForOf(mCurrent);
    if (!d || !sameClass(d->object(), mCurrentClass)) {
        clearCurrentContent();
        return false;
    }
    QzDbTree* main = getClassNode(mCurrentClass);
    auto* work = dynamic_cast<QzDbTree*>(mCurrent);
    if (!main || !work) return false;
    QzArray<CString> kept;
    const QzArray<QzDbAbstractTree*>& views = work->children();
    for (INT_PTR v = 0; v < views.GetSize(); ++v) {
        auto* wview = dynamic_cast<QzDbTree*>(views[v]);
        QzDbViewData* wdata = viewDataOf(wview);
        if (!wdata) continue;
        CString name(wdata->viewName());
        kept.Add(name);
        QzDbTree* mview = viewBelow(main, name);
        if (mview) {
            viewDataOf(mview)->setControlFlag(wdata->controlled());
            const QzArray<QzDbAbstractTree*>& levels = wview->children();
            for (INT_PTR l = 0; l < levels.GetSize(); ++l) {
                auto* wlevel = dynamic_cast<QzDbTree*>(levels[l]);
                auto* wprops = wlevel ? dynamic_cast<QzDbPropsData*>(wlevel->nodeData()) : nullptr;
                if (!wlevel || !wlevel->isDirty() || !wprops) continue;
                auto* mlevel = dynamic_cast<QzDbTree*>(mview->child(wlevel->name()));
                if (!mlevel) {
                    mlevel = newLevelNode(sourceOf(wlevel->name()));
                    if (mview->add(mlevel) < 0) {
                        delete mlevel;
                        continue;
                    }
                }
                mlevel->setNodeData(wprops->clone());
                wlevel->setStatus(QzDbAbstractTree::kSaved);
            }
            if (mview->children().GetSize() != wview->children().GetSize())
                for (INT_PTR l = mview->children().GetSize() - 1; l >= 0; --l) {
                    QzDbAbstractTree* mlevel = mview->children()[l];
                    if (!wview->child(mlevel->name())) {
                        mview->remove(mlevel);
                        delete mlevel;
                    }
                }
        } else {
            QzDbTree* fresh = newViewNode(*wdata);
            int added = 0;
            const QzArray<QzDbAbstractTree*>& levels = wview->children();
            for (INT_PTR l = 0; l < levels.GetSize(); ++l) {
                auto* wlevel = dynamic_cast<QzDbTree*>(levels[l]);
                auto* wprops = wlevel ? dynamic_cast<QzDbPropsData*>(wlevel->nodeData()) : nullptr;
                if (!wprops) continue;
                QzDbTree* level = newLevelNode(*wprops);
                if (fresh->add(level) < 0) {
                    delete level;
                    continue;
                }
                wlevel->setStatus(QzDbAbstractTree::kSaved);
                ++added;
            }
            if ((added == 0 && levels.GetSize() > 0) || main->add(fresh) < 0) delete fresh;
        }
    }
    for (INT_PTR v = main->children().GetSize() - 1; v >= 0; --v) {
        QzDbAbstractTree* mview = main->children()[v];
        QzDbViewData* md = viewDataOf(mview);
        CString name(md && md->viewName() ? md->viewName() : (mview->name() ? mview->name() : L""));
        if (!kept.contains(name)) {
            main->remove(mview);
            delete mview;
        }
    }
    return true;
}

// ---- sources ----------------------------------------------------------------------------

QzDbDispPropsManager::Source QzDbDispPropsManagerImp::getCurrentSource(const CString& view, const bool& inCurrent) {
    QzDbViewData* d = viewDataOf(viewNode(view, inCurrent));
    return d ? effectiveSource(d->controlled()) : QzDispPropSourceData::kSysDef;
}

void QzDbDispPropsManagerImp::getCurrentDispProps(const CString& view, QzDbPropsData*& data, const bool& inCurrent) {
    data = nullptr;
    QzDbTree* node = viewNode(view, inCurrent);
    QzDbViewData* d = viewDataOf(node);
    if (!d) return;
    QzDbTree* level = levelOf(node, effectiveSource(d->controlled()));
    if (level) data = dynamic_cast<QzDbPropsData*>(level->nodeData());
}

void QzDbDispPropsManagerImp::getSourceDispProps(const CString& view, const Source& source, QzDbPropsData*& data,
                                                 const bool& inCurrent) {
    data = nullptr;
    QzDbTree* node = viewNode(view, inCurrent);
    QzDbViewData* d = viewDataOf(node);
    if (!d) return;
    QzDbTree* level = levelOf(node, source);
    // A missing level starts as a copy of the next lower one.
    auto copyOf = [&](QzDbTree* from, const wchar_t* name, int16_t type) -> QzDbTree* {
        QzDbAbstractTree* c = from->clone();
        auto* t = dynamic_cast<QzDbTree*>(c);
        if (!t) {
            delete c;
            return nullptr;
        }
        t->setName(name);
        t->setType(type);
        t->setOwner(nullptr);
        return t;
    };
    QzDbTree* sys = levelOf(node, QzDispPropSourceData::kSysDef);
    switch (source) {
    case QzDispPropSourceData::kSysDef:
        if (!level) level = newLevelNode(source);
        d->setControlled(QzDbViewData::kSysDefControl, true);
        break;
    case QzDispPropSourceData::kStyle:
        if (!level) {
            level = sys ? copyOf(sys, L"kStyle", 5) : newLevelNode(source);
            if (!level) return;
        }
        d->setControlled(QzDbViewData::kStyleControl, true);
        break;
    case QzDispPropSourceData::kEntity:
        if (!level) {
            QzDbTree* style = levelOf(node, QzDispPropSourceData::kStyle);
            QzDbTree* from = style ? style : sys;
            level = from ? copyOf(from, L"kEntity", 6) : newLevelNode(source);
            if (!level) return;
        }
        d->setControlled(QzDbViewData::kEntityControl, true);
        break;
    default: return;
    }
    if (level->owner() != node && node->add(level) < 0) {
        delete level;
        return;
    }
    data = dynamic_cast<QzDbPropsData*>(level->nodeData());
    if (data) data->setSource(source);
}

bool QzDbDispPropsManagerImp::changeSource(const CString& view, const Source& source) {
    QzDbTree* node = viewNode(view, true);
    QzDbViewData* d = viewDataOf(node);
    if (!d) return false;
    if (source != QzDispPropSourceData::kSysDef && source != QzDispPropSourceData::kStyle &&
        source != QzDispPropSourceData::kEntity)
        return false;
    if (!levelOf(node, source)) {
        QzDbPropsData* made = nullptr;
        getSourceDispProps(view, source, made, true);
        if (!made) return false;
    }
    if (source == QzDispPropSourceData::kSysDef) {
        d->setControlled(QzDbViewData::kEntityControl, false);
        d->setControlled(QzDbViewData::kStyleControl, false);
    } else if (source == QzDispPropSourceData::kStyle) {
        d->setControlled(QzDbViewData::kEntityControl, false);
    }
    d->setControlled(static_cast<QzDbViewData::Control>(source), true);
    return true;
}

// ---- lists ------------------------------------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::getViewNames(const KvRxClass* cls, QzArray<CString>& names,
                                                        QzArray<bool>& active) {
    names.RemoveAll();
    active.RemoveAll();
    if (!mTree) return Korv::eNothingThere;
    if (!cls) return Korv::eBadInput;
    QzDbTree* node = getClassNode(cls);
    if (!node) return Korv::eNothingThere;
    for (QzDbViewData* d : getViewData(node)) {
        names.Add(CString(d->viewName() ? d->viewName() : L""));
        active.Add(d->isActive());
    }
    return Korv::eOk;
}

bool QzDbDispPropsManagerImp::getCurrentViewNames(QzArray<CString>& names) {
    names.RemoveAll();
    if (!mCurrent) return false;
    for (QzDbViewData* d : getViewData(dynamic_cast<QzDbTree*>(mCurrent)))
        names.Add(CString(d->viewName() ? d->viewName() : L""));
    return true;
}

int QzDbDispPropsManagerImp::getViewNodes(const KvRxClass* cls, const KvRxClass* viewClass, QzArray<QzDbTree*>& nodes,
                                          const bool& includeDerived) {
    nodes.RemoveAll();
    if (!cls || !(cls->isDerivedFrom(QelDbEntity::desc()) || cls->isDerivedFrom(QelDbObject::desc()))) return -1;
    QzDbTree* node = getClassNode(cls);
    if (!node) return 0;
    for (INT_PTR i = 0; i < node->children().GetSize(); ++i) {
        auto* view = dynamic_cast<QzDbTree*>(node->children()[i]);
        QzDbViewData* d = viewDataOf(view);
        if (!d) continue;
        if (!viewClass || d->viewClass() == viewClass ||
            (includeDerived && d->viewClass() && d->viewClass()->isDerivedFrom(viewClass)))
            nodes.Add(view);
    }
    return static_cast<int>(nodes.GetSize());
}

QzArray<QzDbObjForData*> QzDbDispPropsManagerImp::getObjForData(const bool& currentOnly) {
    QzArray<QzDbObjForData*> out;
    if (currentOnly) {
        if (QzDbObjForData* d = objForOf(mCurrent)) out.Add(d);
        return out;
    }
    if (!mTree) return out;
    for (INT_PTR i = 0; i < mTree->children().GetSize(); ++i)
        if (QzDbObjForData* d = objForOf(mTree->children()[i])) out.Add(d);
    return out;
}

QzArray<QzDbViewData*> QzDbDispPropsManagerImp::getViewData(QzDbTree* classNode) {
    QzArray<QzDbViewData*> out;
    if (!classNode || !objForOf(classNode)) return out;
    for (INT_PTR i = 0; i < classNode->children().GetSize(); ++i)
        if (QzDbViewData* d = viewDataOf(classNode->children()[i])) out.Add(d);
    return out;
}

bool QzDbDispPropsManagerImp::getViewOfData(const QzDbAbstractNodeData* data, QelRmCString& viewName,
                                            KvRxClass*& viewClass) {
    viewName.Empty();
    viewClass = nullptr;
    if (!data || !data->ownerNode()) return false;
    QzDbViewData* d = viewDataOf(data->ownerNode()->owner());
    if (!d) return false;
    viewName = d->viewName() ? d->viewName() : L"";
    viewClass = d->viewClass();
    return true;
}

bool QzDbDispPropsManagerImp::getOtherData(const KvRxClass* cls, const CString& view, QzDbAbstractOtherData*& other,
                                           const bool& inCurrent) {
    other = nullptr;
    if (!mTree || !cls) return false;
    QzDbTree* node = inCurrent ? viewBelow(dynamic_cast<QzDbTree*>(getCurrentContent(cls, false)), view)
                               : viewBelow(getClassNode(cls), view);
    if (!node || node->children().GetSize() == 0) return false;
    auto* first = dynamic_cast<QzDbTree*>(node->children()[0]);
    auto* d = first ? dynamic_cast<QzDbPropsData*>(first->nodeData()) : nullptr;
    if (!d) return false;
    other = d->otherData();
    return d->hasOtherData();
}

bool QzDbDispPropsManagerImp::hasHatchComponents(const CString& view) {
    QzDbTree* node = viewNode(view, true);
    if (!node) return false;
    for (INT_PTR i = 0; i < node->children().GetSize(); ++i) {
        auto* t = dynamic_cast<QzDbTree*>(node->children()[i]);
        auto* d = t ? dynamic_cast<QzDbPropsData*>(t->nodeData()) : nullptr;
        if (d && d->numHatchComponents() > 0) return true;
    }
    return false;
}

bool QzDbDispPropsManagerImp::isUserView(const CString& view) {
    QzDbViewData* d = viewDataOf(viewNode(view, true));
    return d && d->userRep();
}

// ---- view operations on the working copy ------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::copyView(const KvRxClass* cls, const CString& source,
                                                    const CString& newName) {
    if (!cls || source.IsEmpty() || newName.IsEmpty()) return Korv::eBadInput;
    auto* work = dynamic_cast<QzDbTree*>(getCurrentContent(cls, true));
    if (!work) return Korv::eNothingThere;
    if (viewBelow(work, newName)) return ZevaDb::eViewNameTaken;
    QzDbTree* from = viewBelow(work, source);
    if (!from) return ZevaDb::eViewToCopyMissing;
    auto* copy = dynamic_cast<QzDbTree*>(from->clone());
    QzDbViewData* d = viewDataOf(copy);
    if (!copy || !d) {
        delete copy;
        return ZevaDb::eViewNotCopied;
    }
    copy->setName(newName.GetString());
    d->setViewName(newName.GetString());
    d->setUserRep(true);
    if (work->add(copy) < 0) {
        delete copy;
        return ZevaDb::eViewNotAdded;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::deleteView(const KvRxClass* cls, const CString& view) {
    if (!cls || view.IsEmpty()) return Korv::eBadInput;
    auto* work = dynamic_cast<QzDbTree*>(getCurrentContent(cls, true));
    if (!work) return Korv::eNothingThere;
    QzDbAbstractTree* node = work->child(view.GetString());
    if (!node) return Korv::eOk;
    QzDbViewData* d = viewDataOf(node);
    if (d && !d->userRep()) return ZevaDb::eViewNotDeletable;
    QzDbAbstractTree* removed = work->remove(view.GetString());
    delete removed;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsManagerImp::renameView(const KvRxClass* cls, const CString& oldName,
                                                      const CString& newName) {
    if (!cls || oldName.IsEmpty() || newName.IsEmpty()) return Korv::eBadInput;
    auto* work = dynamic_cast<QzDbTree*>(getCurrentContent(cls, true));
    if (!work) return Korv::eNothingThere;
    QzDbTree* node = viewBelow(work, oldName);
    if (!node) return ZevaDb::eViewToRenameMissing;
    QzDbViewData* d = viewDataOf(node);
    if (!d) return Korv::eBadInput;
    // Two views of one name could no longer be told apart: refused as for copies.
    if (oldName != newName && (viewBelow(work, newName) || work->child(newName.GetString())))
        return ZevaDb::eViewNameTaken;
    if (!d->userRep()) return ZevaDb::eViewNotRenamable;
    d->setViewName(newName.GetString());
    node->setName(newName.GetString());
    return Korv::eOk;
}

// ---- overrides of an object ------------------------------------------------------------

Korv::ErrorStatus QzDbDispPropsManagerImp::getOverridesDictionary(const KvDbObject* object, KvDbDictionary*& dict,
                                                                  KvDb::OpenMode mode) {
    dict = nullptr;
    if (object == nullptr) return Korv::eBadInput;
    KvDbDictionary* ext = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(ext, object->extensionDictionary(), KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* entry = nullptr;
    es = ext->getAt(L"QEL_OVERRIDES", entry, mode);
    ext->close();
    if (es != Korv::eOk) return es;
    dict = KvDbDictionary::cast(entry);
    if (dict == nullptr) {
        entry->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}

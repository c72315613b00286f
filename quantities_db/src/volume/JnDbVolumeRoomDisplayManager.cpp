/// \file The display manager of volume rooms.
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"

#include <memory>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/QzDbDispPropsVolumeRoomOther.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispRep.h"

namespace {

class JnDbVolumeRoomDisplayManagerImp final : public JnDbVolumeRoomDisplayManager {
public:
    Korv::ErrorStatus storeDispPropsData(const QzDbPropsData* node, KvDbObject* object) override;
    Korv::ErrorStatus writeDispPropsData(const QzDbPropsData* node, QelDbDispProps* props) override;
    Korv::ErrorStatus removeDispProps(int level, const KvRxClass* repClass, const CString& view,
                                      KvDbObject* object) override;
    Korv::ErrorStatus setOtherData(const QzDbAbstractOtherData* source, QzDbAbstractOtherData* target) override;
    Korv::ErrorStatus applyDispProps(KvDbObject* object, const QzDbPropsData* node) override;
    Korv::ErrorStatus setDispPropsData(KvDbObject* object) override;
    Korv::ErrorStatus buildDispPropsTree(QzDbTree*& tree) override;
    Korv::ErrorStatus loadObjectOverrides(KvDbObject* object) override;
    Korv::ErrorStatus loadDispPropsTree(KvDbObject* object) override;
};

// Whether the host framework's own representations are hidden (the display
// priorities' switch; off without that module).
bool hideHostReps() {
    ZevaIfPriorities* priorities = queryIfPriorities();
    return priorities != nullptr && priorities->hideQELReps();
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::setDispPropsData(KvDbObject* object) {
    Korv::ErrorStatus es = baseInstance().applySystemDefaults(hideHostReps());
    if (object != nullptr) es = baseInstance().applyToEntity(object, hideHostReps());
    return es;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::buildDispPropsTree(QzDbTree*& tree) {
    Korv::ErrorStatus es = baseInstance().readClassFromDwg(QelDbMassGroup::desc(), tree, hideHostReps());
    if (es == Korv::eOk) es = completeOtherData(tree);
    if (es == Korv::eOk) es = baseInstance().readClassFromDwg(QelDbMassGroup::desc(), tree, hideHostReps());
    return es;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::loadObjectOverrides(KvDbObject* object) {
    Korv::ErrorStatus es = baseInstance().readEntityOverrides(object, false);
    if (es != Korv::eOk) return es;
    // The mass-group class node: the class whose tree buildDispPropsTree reads.
    int64_t index = -1;
    es = completeOtherData(baseInstance().findClassNode(QelDbMassGroup::desc(), index));
    if (es == Korv::eOk) es = baseInstance().readEntityOverrides(object, false);
    return es;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::loadDispPropsTree(KvDbObject* object) {
    QzDbTree* tree = nullptr;
    Korv::ErrorStatus es = buildDispPropsTree(tree);
    if (tree != nullptr && object != nullptr) es = loadObjectOverrides(object);
    return es;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::storeDispPropsData(const QzDbPropsData* node, KvDbObject* object) {
    QelRmCString viewName;
    KvRxClass* repClass = nullptr;
    if (object == nullptr || node == nullptr || !baseInstance().getViewOfData(node, viewName, repClass) ||
        repClass == nullptr || viewName.IsEmpty())
        return Korv::eBadInput;
    KvDbDatabase* db = object->database();
    QelDbDispRep* rep = nullptr;
    if (baseInstance().openDispRep(db, QelDbMassGroup::desc(), repClass, viewName, rep, KvDb::kForRead) != Korv::eOk ||
        rep == nullptr)
        return Korv::eNothingThere;
    const KvDbObjectId repId = rep->objectId();
    rep->close();
    const QzDispPropSourceData::Source level = node->source();
    QelDbDispProps* props = nullptr;
    const Korv::ErrorStatus fetched =
        baseInstance().openDispProps(level, KvDb::kForWrite, KvDbObjectId(), repClass, viewName, props, object);
    if (fetched != Korv::eCannotAdd) { // found, or failed otherwise (137 is "none")
        if (props == nullptr) return fetched;
        const Korv::ErrorStatus written = writeDispPropsData(node, props);
        if (kvdbOpenObject(rep, repId, KvDb::kForWrite) == Korv::eOk) {
            baseInstance().attachDispProps(level, rep, props);
            rep->close();
        }
        props->close();
        return fetched == Korv::eOk ? Korv::eNullPointer : written; // 26: existing ones updated
    }
    if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    props = rep->createNewDispProps();
    rep->close();
    if (props == nullptr) return Korv::eNothingThere;
    (void)writeDispPropsData(node, props); // new properties keep their defaults where the node has none
    const Korv::ErrorStatus es = baseInstance().addDispProps(KvDbObjectId(), repId, level, props, object);
    if (props->objectId().isNull()) delete props; // not taken into the drawing
    else props->close();
    return es;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::writeDispPropsData(const QzDbPropsData* node,
                                                                      QelDbDispProps* props) {
    if (Korv::ErrorStatus es = baseInstance().applyData(node, props); es != Korv::eOk) return es;
    if (QelDbDispPropsMassGroup::cast(props) == nullptr || node == nullptr) return Korv::eNothingThere;
    std::unique_ptr<QzDbAbstractOtherData> other(node->otherData());
    const auto* volume = dynamic_cast<const QzDbDispPropsVolumeRoomOther*>(other.get());
    if (volume == nullptr) return Korv::eNothingThere;
    volume->applyData(props);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::removeDispProps(int level, const KvRxClass* repClass,
                                                                   const CString& view, KvDbObject* object) {
    if (object == nullptr || repClass == nullptr) return Korv::eBadInput;
    if (!object->isWriteEnabled()) return Korv::eNotFound; // 100: not open for write
    switch (level) {
    case QzDispPropSourceData::kSysDef:
        return baseInstance().removeDefaultDispProps(repClass, view, object->database());
    case QzDispPropSourceData::kEntity: return baseInstance().removeOverride(repClass, view, object);
    default: return Korv::eBadInput;
    }
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::setOtherData(const QzDbAbstractOtherData* source,
                                                                QzDbAbstractOtherData* target) {
    if (source == nullptr || target == nullptr) return Korv::eBadInput;
    target->clear();
    target->copyFrom(source);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbVolumeRoomDisplayManagerImp::applyDispProps(KvDbObject* object, const QzDbPropsData* node) {
    QelRmCString viewName;
    KvRxClass* repClass = nullptr;
    if (object == nullptr || node == nullptr || !baseInstance().getViewOfData(node, viewName, repClass) ||
        repClass == nullptr || viewName.IsEmpty())
        return Korv::eBadInput;
    KvDbDictionary* overrides = nullptr;
    (void)baseInstance().getOverridesDictionary(object, overrides, KvDb::kForRead); // none: no overrides
    const bool own = overrides != nullptr;
    if (overrides != nullptr) overrides->close();
    const QzDispPropSourceData::Source source = own ? QzDispPropSourceData::kEntity : QzDispPropSourceData::kSysDef;
    QelDbDispProps* props = nullptr;
    const Korv::ErrorStatus fetched =
        baseInstance().openDispProps(source, KvDb::kForWrite, KvDbObjectId(), repClass, viewName, props, object);
    if (fetched != Korv::eOk) {
        if (props != nullptr) props->close();
        return fetched;
    }
    if (props == nullptr) return Korv::eCannotAdd; // 137: nothing found
    const Korv::ErrorStatus es = writeDispPropsData(node, props);
    props->close();
    return es;
}

} // namespace

Korv::ErrorStatus JnDbVolumeRoomDisplayManager::completeOtherData(QzDbTree* classNode) {
    if (classNode == nullptr) return Korv::eBadInput;
    for (QzDbAbstractTree* viewChild : classNode->children()) {
        auto* view = dynamic_cast<QzDbTree*>(viewChild);
        const auto* viewData = view != nullptr ? dynamic_cast<const QzDbViewData*>(view->nodeData()) : nullptr;
        if (viewData == nullptr || viewData->viewClass() == nullptr) continue;
        for (QzDbAbstractTree* propsChild : view->children()) {
            auto* node = dynamic_cast<QzDbTree*>(propsChild);
            auto* props = node != nullptr ? dynamic_cast<QzDbPropsData*>(node->nodeData()) : nullptr;
            if (props != nullptr && !props->hasOtherData()) props->setOtherData(QzDbDispPropsVolumeRoomOther());
        }
    }
    return Korv::eOk;
}

JnDbVolumeRoomDisplayManager::~JnDbVolumeRoomDisplayManager() = default;

JnDbVolumeRoomDisplayManager& JnDbVolumeRoomDisplayManager::instance() {
    static const std::unique_ptr<JnDbVolumeRoomDisplayManager> manager(new JnDbVolumeRoomDisplayManagerImp);
    return *manager;
}

QzDbDispPropsManager& JnDbVolumeRoomDisplayManager::baseInstance() { return QzDbDispPropsManager::instance(); }

/// \file The display manager of structural members.
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"

#include <memory>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispComp.h"

QzAutoPtr<QzDbStructuralMemberDisplayManager> QzDbStructuralMemberDisplayManager::mInstance;

namespace {

// The member representation classes, by their names in the host's class dictionary.
const KvRxClass* memberRepClass(const wchar_t* name) { return kvrxFindKvRxClass(name); }
const KvRxClass* planSketchClass() { return memberRepClass(L"QelsDbDispRepMemberPlanSketch"); }
const KvRxClass* planClass() { return memberRepClass(L"QelsDbDispRepMemberPlan"); }
const KvRxClass* memberClass() { return memberRepClass(L"QelsDbDispRepMember"); }
const KvRxClass* crossSectionClass() { return memberRepClass(L"QelDbDispRepMemberXSection"); }

bool memberRepDerives(const KvRxClass* cls, const KvRxClass* base) {
    return cls != nullptr && base != nullptr && cls->isDerivedFrom(base);
}

// The member record a properties node of the representation class gets (null: none).
std::unique_ptr<QzDbAbstractOtherData> memberRecordFor(const KvRxClass* cls) {
    if (cls != nullptr && cls == planSketchClass()) return std::make_unique<QzDbDispPropsMemberPlanSketchOther>();
    if (memberRepDerives(cls, planClass())) return std::make_unique<QzDbDispPropsMemberPlanOther>();
    if (memberRepDerives(cls, memberClass())) return std::make_unique<QzDbDispPropsMemberOther>();
    return nullptr;
}

// Whether the priorities module hides the host's own representations (false without it).
bool memberHideHostReps() {
    ZevaIfPriorities* priorities = QzDbStrStyleManagerImp::queryIfPriorities();
    return priorities != nullptr && priorities->hideQELReps();
}

KvDbDatabase* dispWorkingDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

class QzDbStructuralMemberDisplayManagerImp final : public QzDbStructuralMemberDisplayManager {
public:
    ~QzDbStructuralMemberDisplayManagerImp() override = default;
    Korv::ErrorStatus applyDisplayProps(const QzDbPropsData* node, QelDbDispProps*& props) override;
    Korv::ErrorStatus applyMemberDisplayProps(QelsDbMember* member, const QzDbPropsData* node,
                                              const QzDbDispRepReference& rep, bool flag) override;
    Korv::ErrorStatus saveDisplayProps(KvDbObject* object) override;
    Korv::ErrorStatus loadClassDisplayProps(QzDbTree*& classNode) override;
    Korv::ErrorStatus loadStyleDisplayProps(const CString& styleName) override;
    Korv::ErrorStatus loadMemberDisplayProps(KvDbObject* member) override;
    Korv::ErrorStatus loadDisplayProps(KvDbObject* object) override;
    bool attachViewOtherData(const CString& viewName) override;
    void initCustomBlockData(QzDispCompCustomMemberBlockData& block, KvDbDatabase* db) override;

private:
    Korv::ErrorStatus loadStyle(KvDbObject* style);
    QzDbTree* memberClassNode() {
        int64_t index = -1;
        return baseInstance().findClassNode(QelsDbMember::desc(), index);
    }
};

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::applyDisplayProps(const QzDbPropsData* node,
                                                                           QelDbDispProps*& props) {
    if (props == nullptr) return Korv::eNothingThere;
    if (Korv::ErrorStatus es = baseInstance().applyData(node, props); es != Korv::eOk) return es;
    const std::unique_ptr<QzDbAbstractOtherData> other(node != nullptr ? node->otherData() : nullptr);
    // Each kind of properties takes only the record of its own kind; the record writes its
    // fields in the host's order (custom blocks, elevation, configuration bit, cut-body bit,
    // then the sketch values).
    const QzDbDispPropsMemberOther* record = nullptr;
    if (QelsDbDispPropsMemberPlanSketch::cast(props) != nullptr)
        record = dynamic_cast<const QzDbDispPropsMemberPlanSketchOther*>(other.get());
    else if (QelsDbDispPropsMemberPlan::cast(props) != nullptr)
        record = dynamic_cast<const QzDbDispPropsMemberPlanOther*>(other.get());
    else if (QelsDbDispPropsMember::cast(props) != nullptr)
        record = dynamic_cast<const QzDbDispPropsMemberOther*>(other.get());
    else return Korv::eWrongClass;
    if (record == nullptr) return Korv::eNothingThere;
    if (!props->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    record->applyData(props);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::applyMemberDisplayProps(QelsDbMember* member,
                                                                                 const QzDbPropsData* node,
                                                                                 const QzDbDispRepReference& ref,
                                                                                 bool /*flag*/) {
    if (member == nullptr || node == nullptr) return Korv::eBadInput;
    QelRmCString viewName(static_cast<const wchar_t*>(ref.name));
    KvRxClass* viewClass = ref.repClass;
    if (viewName.IsEmpty() || viewClass == nullptr) {
        if (!baseInstance().getViewOfData(node, viewName, viewClass)) return Korv::eBadInput;
        if (viewName.IsEmpty() || viewClass == nullptr) return Korv::eBadInput;
    }
    const KvDbObjectId styleId = member->styleId();
    KvDbDatabase* db = member->database() != nullptr ? member->database() : styleId.database();
    if (db == nullptr) return Korv::eBadInput;
    QelDbDispRep* rep = nullptr;
    if (baseInstance().openDispRep(db, QelsDbMember::desc(), viewClass, viewName, rep, KvDb::kForRead) != Korv::eOk ||
        rep == nullptr)
        return Korv::eNothingThere;
    const KvDbObjectId repId = rep->objectId();
    rep->close();

    const QzDispPropSourceData::Source level = node->source();
    QelDbDispProps* props = nullptr;
    const Korv::ErrorStatus fetched =
        baseInstance().openDispProps(level, KvDb::kForWrite, styleId, viewClass, viewName, props, member);
    if (props != nullptr) {
        (void)applyDisplayProps(node, props);
        if (kvdbOpenObject(rep, repId, KvDb::kForWrite) == Korv::eOk) {
            baseInstance().attachDispProps(level, rep, props);
            rep->close();
        }
        props->close();
        // 26: existing properties were written.
        return fetched == Korv::eOk || fetched == Korv::eCannotAdd ? Korv::eNullPointer : fetched;
    }
    if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    props = rep->createNewDispProps();
    rep->close();
    if (props == nullptr) return Korv::eNothingThere;
    // New properties get the node before they are filed, so nothing half-written reaches the
    // drawing.
    (void)applyDisplayProps(node, props);
    const Korv::ErrorStatus es = baseInstance().addDispProps(styleId, repId, level, props, member);
    if (props->objectId().isNull()) delete props; // not taken into the drawing
    else props->close();
    return es;
}

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::saveDisplayProps(KvDbObject* object) {
    const bool ownOnly = memberHideHostReps();
    Korv::ErrorStatus es = baseInstance().applySystemDefaults(ownOnly);
    if (auto* member = QelsDbMember::cast(object)) {
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, member->styleId(), KvDb::kForWrite) == Korv::eOk && style != nullptr) {
            try {
                es = baseInstance().applyToStyle(QelsDbMember::desc(), style, ownOnly);
            } catch (...) {
                if (style != nullptr) style->close();
                throw;
            }
            if (style != nullptr) style->close();
        }
        KvDbObject* target = member;
        return baseInstance().applyToEntity(target, ownOnly);
    }
    if (QelsDbMemberStyle::cast(object) != nullptr)
        return baseInstance().applyToStyle(QelsDbMember::desc(), object, ownOnly);
    return object == nullptr ? es : Korv::eNothingThere;
}

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::loadClassDisplayProps(QzDbTree*& classNode) {
    const bool ownOnly = memberHideHostReps();
    Korv::ErrorStatus es = baseInstance().readClassFromDwg(QelsDbMember::desc(), classNode, ownOnly);
    if (es == Korv::eOk) es = attachOtherData(classNode);
    if (es == Korv::eOk) es = baseInstance().readClassFromDwg(QelsDbMember::desc(), classNode, ownOnly);
    return es;
}

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::loadStyle(KvDbObject* style) {
    if (style == nullptr) return Korv::eNothingThere;
    Korv::ErrorStatus es = baseInstance().readStyleOverrides(style, false);
    if (es == Korv::eOk) es = attachOtherData(memberClassNode());
    if (es == Korv::eOk) es = baseInstance().readStyleOverrides(style, false);
    return es;
}

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::loadStyleDisplayProps(const CString& styleName) {
    const QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(),
                         dispWorkingDrawing());
    if (!styles.isUsable()) return Korv::eInvalidExtents; // 292: no member styles
    KvDbObjectId id;
    if (Korv::ErrorStatus es = styles.getIdExact(static_cast<const wchar_t*>(styleName), id); es != Korv::eOk)
        return es;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk || style == nullptr) return Korv::eDataMissing;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        es = loadStyle(style);
    } catch (...) {
        style->close();
        throw;
    }
    style->close();
    return es;
}

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::loadMemberDisplayProps(KvDbObject* member) {
    Korv::ErrorStatus es = baseInstance().readEntityOverrides(member, false);
    if (es == Korv::eOk) es = attachOtherData(memberClassNode());
    if (es == Korv::eOk) es = baseInstance().readEntityOverrides(member, false);
    return es;
}

Korv::ErrorStatus QzDbStructuralMemberDisplayManagerImp::loadDisplayProps(KvDbObject* object) {
    QzDbTree* classNode = nullptr;
    Korv::ErrorStatus es = loadClassDisplayProps(classNode);
    if (classNode == nullptr) return es;
    if (auto* member = QelsDbMember::cast(object)) {
        std::wstring styleName;
        if (!member->styleId().isNull()) (void)QelDict::recordName(member->styleId(), styleName);
        if (!styleName.empty()) es = loadStyleDisplayProps(CString(styleName.c_str()));
        return loadMemberDisplayProps(member);
    }
    if (QelsDbMemberStyle::cast(object) != nullptr) return loadStyle(object);
    return Korv::eNothingThere;
}

bool QzDbStructuralMemberDisplayManagerImp::attachViewOtherData(const CString& viewName) {
    int64_t index = -1;
    QzDbTree* view = baseInstance().findCurrentView(viewName, index);
    const auto* data = view != nullptr ? dynamic_cast<const QzDbViewData*>(view->nodeData()) : nullptr;
    const KvRxClass* cls = data != nullptr ? data->viewClass() : nullptr;
    if (cls == nullptr || cls == crossSectionClass()) return false;
    attachViewNodes(view, cls);
    return view->children().GetSize() > 0;
}

void QzDbStructuralMemberDisplayManagerImp::initCustomBlockData(QzDispCompCustomMemberBlockData& block,
                                                                KvDbDatabase* db) {
    KvDbDatabase* drawing = db != nullptr ? db : dispWorkingDrawing();
    QelCustomMemberBlock standard;
    (void)standard.setToStandard(drawing); // the component's and the block's standard values
    block = standard;
}

} // namespace

Korv::ErrorStatus QzDbStructuralMemberDisplayManager::attachOtherData(QzDbTree* classNode) {
    if (classNode == nullptr) return Korv::eBadInput;
    for (QzDbAbstractTree* child : classNode->children()) {
        auto* view = dynamic_cast<QzDbTree*>(child);
        const auto* data = view != nullptr ? dynamic_cast<const QzDbViewData*>(view->nodeData()) : nullptr;
        if (data != nullptr && data->viewClass() != nullptr) attachViewNodes(view, data->viewClass());
    }
    return Korv::eOk;
}

void QzDbStructuralMemberDisplayManager::attachViewNodes(QzDbTree* view, const KvRxClass* cls) {
    if (view == nullptr) return;
    for (QzDbAbstractTree* child : view->children()) {
        auto* node = dynamic_cast<QzDbTree*>(child);
        auto* props = node != nullptr ? dynamic_cast<QzDbPropsData*>(node->nodeData()) : nullptr;
        if (props == nullptr || props->hasOtherData()) continue;
        if (const std::unique_ptr<QzDbAbstractOtherData> record = memberRecordFor(cls)) props->setOtherData(*record);
    }
}

QzDbStructuralMemberDisplayManager::~QzDbStructuralMemberDisplayManager() = default;

QzDbStructuralMemberDisplayManager& QzDbStructuralMemberDisplayManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbStructuralMemberDisplayManagerImp);
    return *mInstance;
}

QzDbDispPropsManager& QzDbStructuralMemberDisplayManager::baseInstance() { return QzDbDispPropsManager::instance(); }

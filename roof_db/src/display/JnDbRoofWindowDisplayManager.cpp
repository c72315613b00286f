/// \file The roof windows' display manager over the framework's display-properties manager.
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"

#include <memory>
#include <string>

#include "ZevaBaseDb/JnDbWindowDisplay.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaRoofDb/ZevaDbAppDormex.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRegistrySection.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispRepManager.h"

QzAutoPtr<JnDbRoofWindowDisplayManager> JnDbRoofWindowDisplayManager::mInstance;

namespace {

using Source = QzDispPropSourceData::Source;

// The section representation's name: the configuration node the dialogs leave alone.
constexpr unsigned kRwSectionViewText = 8021;
constexpr int kRwMmUnit = 25, kRwInchUnit = 31;
// The standard muntins: 25 × 25 with a hub of 150 (mm), the same in inches as the settings keep them.
constexpr double kMuntinMm = 25.0, kMuntinInch = 0.984251968503937;
constexpr double kMuntinRadiusMm = 150.0, kMuntinRadiusInch = 5.905511811023622;
constexpr int kMuntinColor = 24;
const wchar_t* const kDefaultMuntinName = L"M_";

KvDbDatabase* rwDisplayDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// Gives one view's properties nodes a default roof-window record where they have none.
void attachViewNodes(QzDbTree* view) {
    if (view == nullptr) return;
    const ZevaDbDispPropsRoofWindowOther standard;
    for (QzDbAbstractTree* child : view->children()) {
        auto* node = dynamic_cast<QzDbTree*>(child);
        auto* props = node != nullptr ? dynamic_cast<QzDbPropsData*>(node->nodeData()) : nullptr;
        if (props != nullptr && !props->hasOtherData()) props->setOtherData(standard);
    }
}

bool hasView(const QzDbTree* node) {
    const auto* data = node != nullptr ? dynamic_cast<const QzDbViewData*>(node->nodeData()) : nullptr;
    return data != nullptr && data->viewClass() != nullptr;
}

class JnDbRoofWindowDisplayManagerImp final : public JnDbRoofWindowDisplayManager {
public:
    Korv::ErrorStatus applyDispPropsToObject(const QzDbPropsData* data, ZevaDbRoofWindow* window) override {
        return applyAtLevel(window, data, CString(), nullptr, false);
    }
    Korv::ErrorStatus getDispProps(const QzDbPropsData* data, QelDbDispProps*& props) override;
    Korv::ErrorStatus removeDispPropsAtLevel(int level, const KvRxClass* repClass, const CString& repName,
                                             KvDbObject* object) override;
    Korv::ErrorStatus setOtherData(QelDbDispProps* props, QzDbPropsData* data) override;
    Korv::ErrorStatus applyDispProps(ZevaDbRoofWindow* window, const QzDbPropsData* data, const CString& repName,
                                     KvRxClass* repClass, bool /*flag*/) override {
        return applyAtLevel(window, data, repName, repClass, true);
    }
    Korv::ErrorStatus saveDispProps(ZevaDbRoofWindow* window, const KvDbObjectId& styleId) override;
    Korv::ErrorStatus createClassTree(QzDbTree*& classNode) override;
    Korv::ErrorStatus createStyleTree(const CString& styleName) override;
    Korv::ErrorStatus createObjectTree(KvDbObject* object) override;
    Korv::ErrorStatus createTrees(ZevaDbRoofWindow* window) override;
    bool prepareConfigurationNode(const wchar_t* name) override;
    void addDefaultMuntinBlock(const wchar_t* name, QelDbDispPropsWindow* props, KvDbDatabase* db) override;
    void addDefaultModelBlock(QelDbDispPropsWindow* props, KvDbDatabase* db) override {
        addBlock(std::make_unique<QelCustomWindowBlock>(), props, db);
    }
    void addDefaultPlanBlock(QelDbDispPropsWindow* props, KvDbDatabase* db) override {
        addBlock(std::make_unique<QelCustomOpeningBlock>(), props, db);
    }

private:
    // Slots 1 and 5: `fromRep` gives new properties the representation's own settings and
    // reopens the roof window around the filling, as the representation expects.
    Korv::ErrorStatus applyAtLevel(ZevaDbRoofWindow* window, const QzDbPropsData* data, const CString& repName,
                                   KvRxClass* repClass, bool fromRep);
    static void addBlock(std::unique_ptr<QelDispComp> block, QelDbDispPropsWindow* props, KvDbDatabase* db) {
        if (props == nullptr) return;
        (void)block->setToStandard(db != nullptr ? db : rwDisplayDrawing());
        // The properties take a copy; the temporary goes with `block`.
        QelDispComp* copy = block->clone();
        if (props->addCustomBlock(copy) != Korv::eOk) delete copy;
    }
    static QzDbTree* roofWindowClassNode() {
        int64_t index = -1;
        return baseInstance().findClassNode(ZevaDbRoofWindow::desc(), index);
    }
    // Loads overrides, gives the class node's properties records and loads again, so that the
    // nodes read the records' values too.
    template <class Load>
    static Korv::ErrorStatus loadTwice(Load load) {
        Korv::ErrorStatus es = load();
        if (QzDbTree* node = roofWindowClassNode()) (void)attachRoofWindowOtherData(node);
        es = load();
        return es;
    }
};

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::getDispProps(const QzDbPropsData* data, QelDbDispProps*& props) {
    if (Korv::ErrorStatus es = baseInstance().applyData(data, props); es != Korv::eOk) return es;
    if (ZevaDbDispPropsRoofWindow::cast(props) == nullptr) return Korv::eOk;
    const std::unique_ptr<QzDbAbstractOtherData> other(data != nullptr ? data->otherData() : nullptr);
    const auto* record = dynamic_cast<const ZevaDbDispPropsRoofWindowOther*>(other.get());
    if (record == nullptr) return Korv::eBadInput;
    record->applyData(props);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::removeDispPropsAtLevel(int level, const KvRxClass* repClass,
                                                                          const CString& repName, KvDbObject* object) {
    if (object == nullptr || repClass == nullptr) return Korv::eBadInput;
    if (!object->isWriteEnabled()) return Korv::eNotFound;
    switch (level) {
    case QzDispPropSourceData::kSysDef:
        return baseInstance().removeDefaultDispProps(repClass, repName, object->database());
    case QzDispPropSourceData::kStyle: {
        const QelDbGeo* geo = QelDbGeo::cast(object);
        KvDbObject* style = nullptr;
        if (geo == nullptr || kvdbOpenObject(style, geo->styleId(), KvDb::kForWrite) != Korv::eOk)
            return Korv::eInvalidExtents;
        const Korv::ErrorStatus es = baseInstance().removeOverride(repClass, repName, style);
        style->close();
        return es;
    }
    case QzDispPropSourceData::kEntity: return baseInstance().removeOverride(repClass, repName, object);
    default: return Korv::eBadInput;
    }
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::setOtherData(QelDbDispProps* props, QzDbPropsData* data) {
    if (props == nullptr || data == nullptr) return Korv::eBadInput;
    data->clear();
    if (data->hasOtherData() || ZevaDbDispPropsRoofWindow::cast(props) == nullptr) return Korv::eBadInput;
    data->setOtherData(ZevaDbDispPropsRoofWindowOther());
    return data->getData(props);
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::applyAtLevel(ZevaDbRoofWindow* window, const QzDbPropsData* data,
                                                                const CString& repName, KvRxClass* repClass,
                                                                bool fromRep) {
    if (window == nullptr || data == nullptr) return Korv::eBadInput;
    QelRmCString viewName(static_cast<const wchar_t*>(repName));
    KvRxClass* viewClass = repClass;
    if (viewName.IsEmpty() || viewClass == nullptr) {
        if (!baseInstance().getViewOfData(data, viewName, viewClass) || viewName.IsEmpty() || viewClass == nullptr)
            return Korv::eBadInput;
    }
    const KvDbObjectId styleId = window->styleId();
    KvDbDatabase* db = window->database() != nullptr ? window->database() : styleId.database();
    if (db == nullptr) return Korv::eBadInput;
    const CString view(static_cast<const wchar_t*>(viewName));
    QelDbDispRep* rep = nullptr;
    if (baseInstance().openDispRep(db, ZevaDbRoofWindow::desc(), viewClass, view, rep, KvDb::kForRead) != Korv::eOk ||
        rep == nullptr)
        return Korv::eNothingThere;
    const KvDbObjectId repId = rep->objectId();
    rep->close();

    const Source level = data->source();
    QelDbDispProps* props = nullptr;
    const Korv::ErrorStatus found =
        baseInstance().openDispProps(level, KvDb::kForWrite, styleId, viewClass, view, props, window);
    if (props != nullptr) {
        // 3 only for a record of another kind, whose framework part is filled all the same.
        (void)getDispProps(data, props);
        if (kvdbOpenObject(rep, repId, KvDb::kForWrite) == Korv::eOk) {
            baseInstance().attachDispProps(level, rep, props);
            rep->close();
        }
        props->close();
        if (found != Korv::eOk && found != Korv::eCannotAdd) return found;
        return Korv::eNullPointer; // 26: the level's properties were updated, none added
    }
    if (found != Korv::eOk && found != Korv::eCannotAdd) return found;

    if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    props = rep->createNewDispProps();
    if (props != nullptr && fromRep) (void)rep->setOverriddenDispPropsDefaults(props);
    // Fresh properties of an opening representation start from the opening's own settings.
    if (const auto* opening = QelDbDispRepOpeningPlan::cast(rep); props != nullptr && opening != nullptr)
        (void)opening->applyOpeningDefaults(props);
    rep->close();
    if (props == nullptr) return Korv::eNothingThere;
    if (!fromRep) {
        Korv::ErrorStatus es = baseInstance().addDispProps(styleId, repId, level, props, window);
        if (es == Korv::eOk) es = getDispProps(data, props);
        if (props->objectId().isNull()) delete props; // never taken into the drawing
        else props->close();
        return es;
    }
    Korv::ErrorStatus es = baseInstance().addDispProps(styleId, repId, level, props, window);
    if (es != Korv::eOk) {
        if (props->objectId().isNull()) delete props;
        else props->close();
        return es;
    }
    props->close();
    props = nullptr;
    // The new properties are filled with the roof window closed: the framework finds them
    // through the window's overrides, which it reads from the filed object.
    const KvDbObjectId windowId = window->objectId();
    if (!windowId.isNull()) {
        window->close();
        KvDbObject* reopened = nullptr;
        (void)kvdbOpenObject(reopened, windowId, KvDb::kForRead);
        es = baseInstance().openDispProps(level, KvDb::kForWrite, styleId, viewClass, view, props,
                                          reopened != nullptr ? reopened : window);
        if (reopened != nullptr) reopened->close();
    } else {
        es = baseInstance().openDispProps(level, KvDb::kForWrite, styleId, viewClass, view, props, window);
    }
    if (props != nullptr) {
        es = getDispProps(data, props);
        props->close();
    } else if (es == Korv::eOk || es == Korv::eCannotAdd) {
        es = Korv::eNothingThere;
    }
    // The host keeps a resident object at its address, so the caller's pointer stays good.
    if (!windowId.isNull()) {
        KvDbObject* again = nullptr;
        (void)kvdbOpenObject(again, windowId, KvDb::kForWrite);
    }
    return es;
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::saveDispProps(ZevaDbRoofWindow* window,
                                                                 const KvDbObjectId& styleId) {
    Korv::ErrorStatus es = Korv::eOk;
    KvDbObject* style = nullptr;
    try {
        es = baseInstance().applySystemDefaults(false);
        if ((es = kvdbOpenObject(style, styleId, KvDb::kForWrite)) == Korv::eOk && style != nullptr) {
            es = baseInstance().applyToStyle(ZevaDbRoofWindow::desc(), style, false);
            if (style != nullptr) style->close();
            style = nullptr;
        }
        if (window != nullptr) {
            KvDbObject* target = window;
            es = baseInstance().applyToEntity(target, false);
        }
    } catch (...) {
        if (style != nullptr) style->close();
    }
    return es;
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::createClassTree(QzDbTree*& classNode) {
    if (Korv::ErrorStatus es = baseInstance().readClassFromDwg(ZevaDbRoofWindow::desc(), classNode, false);
        es != Korv::eOk)
        return es;
    (void)attachRoofWindowOtherData(classNode);
    return baseInstance().readClassFromDwg(ZevaDbRoofWindow::desc(), classNode, false);
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::createStyleTree(const CString& styleName) {
    const QelDictWindowStyle styles(rwDisplayDrawing());
    if (!styles.isUsable()) return Korv::eInvalidExtents;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = styles.getIdExact(static_cast<const wchar_t*>(styleName), id); es != Korv::eOk)
        return es;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk || style == nullptr) return Korv::eInvalidExtents;
    const Korv::ErrorStatus es = loadTwice([style] { return baseInstance().readStyleOverrides(style, false); });
    style->close();
    return es;
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::createObjectTree(KvDbObject* object) {
    return loadTwice([object] { return baseInstance().readEntityOverrides(object, false); });
}

Korv::ErrorStatus JnDbRoofWindowDisplayManagerImp::createTrees(ZevaDbRoofWindow* window) {
    QzDbTree* classNode = nullptr;
    Korv::ErrorStatus es = createClassTree(classNode);
    if (classNode != nullptr && window != nullptr) {
        std::wstring name;
        if (QelDbDictRecord* style = window->openStyle(KvDb::kForRead)) {
            (void)QelDict::recordName(style->objectId(), name);
            style->close();
        }
        if (!name.empty()) es = createStyleTree(CString(name.c_str()));
    }
    if (window != nullptr) es = createObjectTree(window);
    return es;
}

bool JnDbRoofWindowDisplayManagerImp::prepareConfigurationNode(const wchar_t* name) {
    if (name == nullptr || zr::moduleText(kRwSectionViewText) == name) return false;
    int64_t index = -1;
    QzDbTree* node = baseInstance().findCurrentView(CString(name), index);
    if (!hasView(node)) return false;
    attachViewNodes(node);
    return node->children().GetSize() > 0;
}

void JnDbRoofWindowDisplayManagerImp::addDefaultMuntinBlock(const wchar_t* name, QelDbDispPropsWindow* props,
                                                            KvDbDatabase* db) {
    if (props == nullptr) return;
    KvDbDatabase* drawing = db != nullptr ? db : rwDisplayDrawing();
    QelWindowMuntinsBlock block;
    (void)block.setToStandard(drawing);
    (void)block.setBlockName(name != nullptr && *name != L'\0' ? name : kDefaultMuntinName);
    QelRegistrySection settings(drawing, ZevaDbAppDormex::getApp(), L"Window\\DispProps");
    (void)settings.setUnitCode(kRwMmUnit);
    const bool inch = settings.isImperial() == 1;
    if (inch) (void)settings.setUnitCode(kRwInchUnit);
    const double width = settings.readReal(L"MuntinWidth", inch ? kMuntinInch : kMuntinMm);
    const double depth = settings.readReal(L"MuntinDepth", inch ? kMuntinInch : kMuntinMm);
    const double radius = settings.readReal(L"MuntinRadius", inch ? kMuntinRadiusInch : kMuntinRadiusMm);
    // A 2 × 2 pattern of lights, the hub clear and every pane alike.
    (void)block.setPattern(2);
    (void)block.setLightsHigh(2);
    (void)block.setLightsWide(2);
    (void)block.setMuntinWidth(width);
    (void)block.setMuntinDepth(depth);
    (void)block.setIsClearHubCenter(true);
    (void)block.setIsAppliedToAllPanes(true);
    (void)block.setHubRadius(radius);
    kv::setConstantColorIndex<kMuntinColor>(block);
    (void)block.setIsVisible(true);
    auto* copy = static_cast<QelWindowMuntinsBlock*>(block.clone());
    if (props->addMuntinsBlock(copy) != Korv::eOk) delete copy;
}

} // namespace

Korv::ErrorStatus JnDbRoofWindowDisplayManager::attachRoofWindowOtherData(QzDbTree* node) {
    if (node == nullptr) return Korv::eCannotAdd;
    for (QzDbAbstractTree* child : node->children()) {
        auto* view = dynamic_cast<QzDbTree*>(child);
        if (hasView(view)) attachViewNodes(view);
    }
    return Korv::eOk;
}

CString JnDbRoofWindowDisplayManager::representationName(KvDbDatabase* db, const KvRxClass* repClass) {
    KvDbObjectIdArray reps;
    if (QelDispRepManager::getDispReps(db, ZevaDbRoofWindow::desc(), reps) != Korv::eOk) return CString();
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        const CString name = rep->isA() == repClass ? CString(rep->displayName()) : CString();
        rep->close();
        if (!name.IsEmpty()) return name;
    }
    return CString();
}

bool JnDbRoofWindowDisplayManager::isDispRepActive(KvDbObjectId& rep) {
    rep = KvDbObjectId();
    QelDbDispRepSet* set = jnwindow::openViewRepSet(KvDbObjectId(), QelDispRepManager::currentViewDirection());
    if (set == nullptr) return false;
    const KvDbObjectId setId = set->objectId();
    set->close();
    if (jnwindow::findDisplayRep(ZevaDbRoofWindow::desc(), setId, rep) != Korv::eOk) rep = KvDbObjectId();
    return !rep.isNull();
}

Korv::ErrorStatus JnDbRoofWindowDisplayManager::createDispRepsInConfigs(const CString& styleName) {
    KvDbDatabase* db = rwDisplayDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    const QelDictWindowStyle styles(db);
    if (!styles.isUsable()) return Korv::eInvalidExtents;
    KvDbObjectId styleId;
    if (Korv::ErrorStatus es = styles.getIdExact(static_cast<const wchar_t*>(styleName), styleId); es != Korv::eOk)
        return es;
    KvDbObjectIdArray configs;
    if (Korv::ErrorStatus es = jnwindow::getDisplayConfigurations(configs); es != Korv::eOk) return es;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForWrite) != Korv::eOk || style == nullptr) return Korv::eInvalidExtents;
    const KvRxClass* cls = ZevaDbRoofWindow::desc();
    Korv::ErrorStatus es = Korv::eOk;
    for (int c = 0; c < configs.length(); ++c) {
        for (int d = 0; d < jnwindow::kViewDirectionCount; ++d) {
            const KvGeVector3d& dir = jnwindow::viewDirections()[d];
            QelDbDispRepSet* set = jnwindow::openViewRepSet(configs[c], dir);
            if (set == nullptr) continue;
            const KvDbObjectId setId = set->objectId();
            set->close();
            KvDbObjectId rep, own;
            if (jnwindow::findDisplayRep(cls, setId, rep) != Korv::eOk) continue;
            if (qeldisplay::getOverride(style, rep, own) == Korv::eOk) continue; // also where sets share it
            // The style starts from what the drawing shows for the representation; a
            // representation without defaults (the section) starts from its own.
            KvDbObjectId defaultsId;
            QelDbDispProps* defaults = nullptr;
            if (jnwindow::findDisplayProps(cls, nullptr, defaultsId, configs[c], dir) && !defaultsId.isNull() &&
                kvdbOpenObject(defaults, defaultsId, KvDb::kForRead) != Korv::eOk)
                defaults = nullptr;
            QelDbDispProps* made = nullptr;
            es = jnwindow::createDisplayPropsOverride(cls, style, defaults, made, configs[c], dir);
            if (defaults != nullptr) defaults->close();
            if (es == Korv::eOk && made != nullptr) made->close();
        }
    }
    style->close();
    return es;
}

Korv::ErrorStatus JnDbRoofWindowDisplayManager::removeOverrides(KvDbObject* object) {
    if (object == nullptr) return Korv::eBadInput;
    // An object without an extension dictionary or override dictionary has nothing to remove.
    if (object->extensionDictionary().isNull() || qeldisplay::numDispPropsOverrides(object) == 0) return Korv::eOk;
    Korv::ErrorStatus es = baseInstance().cleanOverrides(object, true, false);
    // The emptied dictionary goes as well.
    if (es == Korv::eOk) es = baseInstance().cleanOverrides(object, false, false);
    return es;
}

void JnDbRoofWindowDisplayManager::applyStyleDispProps(ZevaDbRoofWindow* window) {
    KvDbObjectId rep;
    if (!isDispRepActive(rep) || window == nullptr) return;
    std::wstring name;
    (void)QelDict::recordName(window->styleId(), name);
    if (!name.empty()) (void)createDispRepsInConfigs(CString(name.c_str()));
    (void)removeOverrides(window);
}

JnDbRoofWindowDisplayManager::~JnDbRoofWindowDisplayManager() = default;

JnDbRoofWindowDisplayManager& JnDbRoofWindowDisplayManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbRoofWindowDisplayManagerImp);
    return *mInstance;
}

QzDbDispPropsManager& JnDbRoofWindowDisplayManager::baseInstance() { return QzDbDispPropsManager::instance(); }

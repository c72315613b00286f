/// \file Display overrides around roof windows: the prototypes' overrides, and what a plain window
/// made from a roof window takes over (the roof window's own overrides, its style's).
#include "roofwindow/ZevaRoofWindowOverrides.h"

#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbOverride.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

KvDbDatabase* overridesDrawing() {
    return kvdbHostApplicationServices() != nullptr ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// The view a representation class is registered for (-1: none).
int registeredView(const KvRxClass* repClass) {
    for (const qeldisplay::DispRepClassEntry& e : qeldisplay::registeredDispRepClasses())
        if (e.repClass == repClass) return e.view;
    return -1;
}

// The host window representations of the drawing.
KvDbObjectIdArray windowReps(KvDbDatabase* db) {
    KvDbObjectIdArray reps;
    if (db == nullptr || QelDispRepManager::getDispReps(db, QelDbWindow::desc(), reps) != Korv::eOk)
        reps.setLogicalLength(0);
    return reps;
}

// The view of a roof-window representation class: plan or model (-1 for the others).
int roofWindowView(const KvRxClass* repClass) {
    if (repClass == ZevaDbDispRepRoofWindowPlan::desc()) return qeldisplay::kPlanView;
    if (repClass == ZevaDbDispRepRoofWindowModel::desc()) return qeldisplay::kModelView;
    return -1;
}

// Fresh properties of the host window representation filled from roof-window properties, and
// attached to `target` for it (an old override of the same class and name removed first when
// `replace`). Properties that are not taken are deleted.
void takeOver(KvDbObject* target, const KvDbObjectId& repId, const ZevaDbDispPropsRoofWindow* source, bool replace) {
    QelDbDispRep* rep = nullptr;
    if (qeldisplay::openDispRep(repId, rep, KvDb::kForRead) != Korv::eOk) return;
    QelDbDispProps* fresh = rep->createNewDispProps();
    if (fresh != nullptr) (void)rep->setOverriddenDispPropsDefaults(fresh);
    KvRxClass* repClass = rep->isA();
    const CString name(rep->displayName());
    rep->close();
    auto* window = QelDbDispPropsWindow::cast(fresh);
    if (window == nullptr) {
        delete fresh;
        return;
    }
    (void)source->copyTo(window);
    QzDbDispPropsManager& base = QzDbDispPropsManager::instance();
    if (replace) (void)base.removeOverride(repClass, name, target);
    QelDbDispProps* props = window;
    if (base.addOverride(target, props, repId) != Korv::eOk) delete window;
    else if (props != nullptr) props->close();
}

// Opens the properties as roof-window properties for read (null otherwise).
ZevaDbDispPropsRoofWindow* openRoofWindowProps(const KvDbObjectId& id) {
    ZevaDbDispPropsRoofWindow* props = nullptr;
    return kvdbOpenObject(props, id, KvDb::kForRead) == Korv::eOk ? props : nullptr;
}

// The class of the override's representation (null when it does not open).
KvRxClass* repClassOf(const QelDbDispPropsOverride& record) {
    QelDbDispRep* rep = nullptr;
    if (!record.dispRepId().isValid() || qeldisplay::openDispRep(record.dispRepId(), rep, KvDb::kForRead) != Korv::eOk)
        return nullptr;
    KvRxClass* cls = rep->isA();
    rep->close();
    return cls;
}

// Takes the override at the index off the object's list; its properties are erased with it.
void dropOverrideAt(KvDbObject* object, int index) {
    QelDbDispPropsOverride* removed = nullptr;
    if (qeldisplay::removeDispPropsOverrideAt(object, index, removed) != Korv::eOk) return;
    const std::unique_ptr<QelDbDispPropsOverride> record(removed);
    KvDbObject* props = nullptr;
    if (record && kvdbOpenObject(props, record->dispPropsId(), KvDb::kForWrite) == Korv::eOk) {
        zeva::eraseOpened(props);
        props->close();
    }
}

} // namespace

void ZevaDbRoofWindow::setOverrides(QelDbWindow* window, bool variant) {
    if (window == nullptr) return;
    const KvDbObjectIdArray reps = windowReps(overridesDrawing());
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (qeldisplay::openDispRep(reps[i], rep, KvDb::kForRead) != Korv::eOk) continue;
        QelDbDispProps* copy = rep->createDefaultDispProps();
        KvRxClass* repClass = rep->isA();
        const CString repName(rep->displayName());
        rep->close();
        auto* props = QelDbDispPropsWindow::cast(copy);
        if (props == nullptr) {
            delete copy;
            continue;
        }
        // The frame window's prototype shows the parts inside the frame, the main window's the frame;
        // the roof window's own properties are copied over these on every draw.
        for (const wchar_t* name : {L"Frame", L"Sash", L"Glass"})
            if (QelDispComp* comp = props->findComponent(name)) (void)comp->setIsVisible((name[0] == L'F') == variant);
        // A renewal replaces the override the prototype has (the host takes one per representation).
        QzDbDispPropsManager& base = QzDbDispPropsManager::instance();
        (void)base.removeOverride(repClass, repName, window);
        QelDbDispProps* added = props;
        if (base.addOverride(window, added, reps[i]) != Korv::eOk) delete props;
        else if (added != nullptr) added->close();
    }
}

namespace zr {

Korv::ErrorStatus transferObjectOverrides(const ZevaDbRoofWindow* roofWindow, QelDbWindow* window) {
    if (roofWindow == nullptr || window == nullptr) return Korv::eBadInput;
    const KvDbObjectIdArray reps = windowReps(window->database() != nullptr ? window->database() : overridesDrawing());
    const int n = qeldisplay::numDispPropsOverrides(roofWindow);
    for (int i = 0; i < n; ++i) {
        const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(roofWindow, i);
        const int view = record ? roofWindowView(repClassOf(*record)) : -1;
        if (view < 0) continue;
        ZevaDbDispPropsRoofWindow* source = openRoofWindowProps(record->dispPropsId());
        if (source == nullptr) continue;
        for (int r = 0; r < reps.length(); ++r) {
            QelDbDispRep* rep = nullptr;
            if (qeldisplay::openDispRep(reps[r], rep, KvDb::kForRead) != Korv::eOk) continue;
            const bool sameView = registeredView(rep->isA()) == view;
            rep->close();
            if (sameView) takeOver(window, reps[r], source, false);
        }
        source->close();
    }
    for (int i = 0; i < roofWindow->numOverrides(); ++i)
        if (const auto* material = QelDbMaterialOverride::cast(roofWindow->overrideAt(i))) {
            auto* copy = static_cast<QelDbOverride*>(material->clone());
            if (window->addOverride(copy) != Korv::eOk) delete copy;
        }
    return Korv::eOk;
}

Korv::ErrorStatus transferStyleDispProps(const KvDbObjectId& styleId) {
    if (!styleId.isValid()) return Korv::eBadInput;
    KvDbDatabase* db = styleId.database();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbObject* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, styleId, KvDb::kForWrite); es != Korv::eOk) return es;
    // The last override of each roof-window kind counts.
    int plan = -1, model = -1, section = -1;
    const auto roofWindowKind = [](const KvRxClass* cls) {
        return cls == ZevaDbDispRepRoofWindowPlan::desc() || cls == ZevaDbDispRepRoofWindowModel::desc() ||
               cls == ZevaDbDispRepRoofWindowSection::desc();
    };
    for (int i = 0; i < qeldisplay::numDispPropsOverrides(style); ++i) {
        const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(style, i);
        const KvRxClass* cls = record ? repClassOf(*record) : nullptr;
        if (cls == ZevaDbDispRepRoofWindowPlan::desc()) plan = i;
        if (cls == ZevaDbDispRepRoofWindowModel::desc()) model = i;
        if (cls == ZevaDbDispRepRoofWindowSection::desc()) section = i;
    }
    KvDbObjectId planProps, modelProps;
    if (plan >= 0) planProps = qeldisplay::dispPropsOverrideAt(style, plan)->dispPropsId();
    if (model >= 0) modelProps = qeldisplay::dispPropsOverrideAt(style, model)->dispPropsId();
    if (section >= 0) dropOverrideAt(style, section);
    if (!planProps.isNull() || !modelProps.isNull()) {
        const KvDbObjectIdArray reps = windowReps(db);
        for (int r = 0; r < reps.length(); ++r) {
            QelDbDispRep* rep = nullptr;
            if (qeldisplay::openDispRep(reps[r], rep, KvDb::kForRead) != Korv::eOk) continue;
            const int view = registeredView(rep->isA());
            rep->close();
            const KvDbObjectId from = view == qeldisplay::kPlanView    ? planProps
                                      : view == qeldisplay::kModelView ? modelProps
                                                                       : KvDbObjectId();
            if (from.isNull()) continue;
            ZevaDbDispPropsRoofWindow* source = openRoofWindowProps(from);
            if (source == nullptr) continue;
            takeOver(style, reps[r], source, true);
            source->close();
        }
    }
    // The style keeps no roof-window display overrides: every roof window of it loses them.
    for (int i = qeldisplay::numDispPropsOverrides(style) - 1; i >= 0; --i) {
        const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(style, i);
        if (record && roofWindowKind(repClassOf(*record))) dropOverrideAt(style, i);
    }
    style->close();
    return Korv::eOk;
}

} // namespace zr

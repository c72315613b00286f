/// \file The module's plan representations in the drawing's display
/// configurations, and the cleaning of surplus display-properties overrides of
/// room and group styles.
#include <set>
#include <string>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntSupportFiles.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelDisplayViews.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"

namespace {
// Whether `part` occurs in `name` after its first character.
bool containsAfterFirst(const std::wstring& name, const wchar_t* part) {
    return name.size() > 1 && name.find(part, 1) != std::wstring::npos;
}

// The framework's table of view directions the configurations are asked for:
// top, bottom, left, right, front, back, and the isometric view (index 6),
// which no configuration assigns a set of its own.
KvGeVector3d directionOfIndex(int index) {
    if (index == 6) return KvGeVector3d(-1, -1, 1);
    return QelDbDispRepConfig::directionOfCode(index);
}

// The set a configuration gives to the direction: a view-dependent
// configuration with direction entries answers for the direction, any other
// its default set.
KvDbObjectId setOfConfig(const QelDbDispRepConfig* config, int directionIndex) {
    if (config->isViewDirectionDependent() && config->numViewDirections() > 0)
        return config->getDisplayRepSet(directionOfIndex(directionIndex), KvGeVector3d());
    return config->defaultSet();
}

std::wstring setName(const KvDbObjectId& set) {
    QelDbDispRepSet* s = nullptr;
    if (set.isNull() || kvdbOpenObject(s, set, KvDb::kForRead) != Korv::eOk) return std::wstring();
    std::wstring name = s->name();
    s->close();
    return name;
}

// The name the representation goes by: its own when it carries one, else
// what the framework reports.
std::wstring repName(const QelDbDispRep* rep) {
    if (rep->isUserDefined()) return rep->userName();
    return rep->displayName();
}

// Adds the representations the set does not hold yet; the last status.
Korv::ErrorStatus addToSet(const KvDbObjectId& set, const KvDbObjectIdArray& reps) {
    QelDbDispRepSet* s = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(s, set, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    for (int i = 0; i < reps.length(); ++i) {
        if (s->isDisplayed(reps[i])) continue;
        if (!s->isWriteEnabled() && (es = s->upgradeOpen()) != Korv::eOk) break;
        es = s->addDispRep(reps[i]);
    }
    s->close();
    return es;
}
} // namespace

namespace {
// The three lists of the framework's views: model, plan, elevation.
void viewLists(QzArray<KvRxClass*>& model, QzArray<KvRxClass*>& plan, QzArray<KvRxClass*>& elevation) {
    auto add = [](QzArray<KvRxClass*>& list, KvRxClass* cls) {
        if (cls != nullptr) list.Add(cls);
    };
    add(model, ZevaDbDispRepVolumeRoomModel::desc());
    for (KvRxClass* cls :
         {ZevaDbDispRepQuantityId::desc(), ZevaDbDispRepAreaRoom::desc(), ZevaDbDispRepAreaRoomGroup::desc(),
          ZevaDbDispRepAreaFloor::desc(), ZevaDbDispRepSurfaceId::desc(), ZevaDbDispRepVB::desc()})
        add(plan, cls);
    add(elevation, ZevaDbDispRepVolumeRoomModel::desc());
}
} // namespace

namespace {
// The representations the module draws, with the host's display system: the
// plain class of each object kind shows in the drawings' default set of its view;
// the Min and Sketch classes are held by every drawing for the configurations
// that name them.
void registerPlanDrawing(bool on) {
    const struct {
        KvRxClass* rep;
        KvRxClass* object;
        bool inDefaultSet;
        qeldisplay::ViewType view = qeldisplay::kPlanView;
    } reps[] = {
        {ZevaDbDispRepAreaRoom::desc(), ZevaDbAreaRoom::desc(), true},
        {ZevaDbDispRepAreaRoomMin::desc(), ZevaDbAreaRoom::desc(), false},
        {ZevaDbDispRepAreaRoomSketch::desc(), ZevaDbAreaRoom::desc(), false},
        {ZevaDbDispRepAreaFloor::desc(), ZevaDbFloorArea::desc(), true},
        {ZevaDbDispRepAreaFloorMin::desc(), ZevaDbFloorArea::desc(), false},
        {ZevaDbDispRepAreaFloorSketch::desc(), ZevaDbFloorArea::desc(), false},
        {ZevaDbDispRepAreaRoomGroup::desc(), ZevaDbRoomGroup::desc(), true},
        {ZevaDbDispRepAreaRoomGroupMin::desc(), ZevaDbRoomGroup::desc(), false},
        {ZevaDbDispRepAreaRoomGroupSketch::desc(), ZevaDbRoomGroup::desc(), false},
        {ZevaDbDispRepQuantityId::desc(), ZevaDbQuantityId::desc(), true},
        {ZevaDbDispRepVB::desc(), ZevaDbVB::desc(), true},
        {ZevaDbDispRepSurfaceId::desc(), ZevaDbSurfaceId::desc(), true},
        // Volume rooms are the host's mass groups: their plan outline and model body with
        // its marker take the mass groups over in the default sets.
        {ZevaDbDispRepVolumeRoomPlan::desc(), QelDbMassGroup::desc(), true},
        {ZevaDbDispRepVolumeRoomPlanMin::desc(), QelDbMassGroup::desc(), false},
        {ZevaDbDispRepVolumeRoomModel::desc(), QelDbMassGroup::desc(), true, qeldisplay::kModelView},
    };
    for (const auto& r : reps) {
        if (r.rep == nullptr || r.object == nullptr) continue;
        if (!on) qeldisplay::unregisterDispRepClass(r.rep);
        else if (r.inDefaultSet) qeldisplay::registerDispRepClass(r.rep, r.object, r.view);
        else qeldisplay::registerDispRepClassOutsideSets(r.rep, r.object, r.view);
    }
}
} // namespace

void ZevaDbAppQuantities::registerViews() {
    registerPlanDrawing(true);
    // Registered without a display-set name; the answers are not examined.
    for (KvRxClass* cls :
         {ZevaDbDispRepQuantityId::desc(), ZevaDbDispRepAreaRoom::desc(), ZevaDbDispRepAreaRoomGroup::desc(),
          ZevaDbDispRepAreaFloor::desc(), ZevaDbDispRepSurfaceId::desc(), ZevaDbDispRepVB::desc(),
          ZevaDbDispRepVolumeRoomPlan::desc(), ZevaDbDispRepAreaRoomMin::desc(), ZevaDbDispRepAreaRoomGroupMin::desc(),
          ZevaDbDispRepAreaFloorMin::desc(), ZevaDbDispRepVolumeRoomPlanMin::desc(),
          ZevaDbDispRepAreaRoomSketch::desc(), ZevaDbDispRepAreaRoomGroupSketch::desc(),
          ZevaDbDispRepAreaFloorSketch::desc(), ZevaDbDispRepVolumeRoomModel::desc()})
        (void)qel::registerViewClass(L"", cls);
    QzArray<KvRxClass*> model, plan, elevation;
    viewLists(model, plan, elevation);
    ZevaDbApp::registerViews(model, plan, elevation);
}

void ZevaDbAppQuantities::unRegisterViews() {
    registerPlanDrawing(false);
    for (KvRxClass* cls :
         {ZevaDbDispRepVolumeRoomModel::desc(), ZevaDbDispRepAreaFloorSketch::desc(),
          ZevaDbDispRepAreaRoomGroupSketch::desc(), ZevaDbDispRepAreaRoomSketch::desc(),
          ZevaDbDispRepAreaFloorMin::desc(), ZevaDbDispRepAreaRoomGroupMin::desc(), ZevaDbDispRepAreaRoomMin::desc(),
          ZevaDbDispRepVolumeRoomPlanMin::desc(), ZevaDbDispRepSurfaceId::desc(), ZevaDbDispRepAreaRoomGroup::desc(),
          ZevaDbDispRepAreaRoom::desc(), ZevaDbDispRepAreaFloor::desc(), ZevaDbDispRepQuantityId::desc(),
          ZevaDbDispRepVB::desc(), ZevaDbDispRepVolumeRoomPlan::desc()})
        (void)qel::unregisterViewClass(L"", cls);
    QzArray<KvRxClass*> model, plan, elevation;
    viewLists(model, plan, elevation);
    ZevaDbApp::unRegisterViews(model, plan, elevation);
}

Korv::ErrorStatus ZevaDbAppQuantities::getAllDispConfigs(KvDbObjectIdArray& configs) {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(L"QEL_DISP_REP_CONFIGURATIONS", obj, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return Korv::eBadInput;
    auto* dict = KvDbDictionary::cast(obj);
    if (dict == nullptr) {
        obj->close();
        return Korv::eBadInput;
    }
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; it != nullptr && !it->done(); it->next()) configs.append(it->objectId());
    delete it;
    dict->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAppQuantities::getAllViewsOnForObj(const KvRxClass* objectClass, const KvDbObjectId& set,
                                                           KvDbObjectIdArray& reps) {
    reps.setLogicalLength(0);
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    KvDbObjectIdArray all;
    if (Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, objectClass, all); es != Korv::eOk) return es;
    QelDbDispRepSet* s = nullptr;
    if (kvdbOpenObject(s, set, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    for (int i = 0; i < all.length(); ++i)
        if (s->isDisplayed(all[i])) reps.append(all[i]);
    s->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAppQuantities::getJnPlanDispRepForObj(const KvRxClass* objectClass, KvDbObjectId& rep,
                                                              const wchar_t* name) {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    KvDbObjectIdArray all;
    if (Korv::ErrorStatus es = QelDispRepManager::getDispReps(db, objectClass, all); es != Korv::eOk) return es;
    if (all.length() == 0) return Korv::eCannotAdd;
    for (int i = 0; i < all.length(); ++i) {
        QelDbDispRep* r = nullptr;
        if (qeldisplay::openDispRep(all[i], r, KvDb::kForRead) != Korv::eOk) continue;
        bool match = false;
        try {
            match = name != nullptr && repName(r) == name;
        } catch (...) {
            match = false; // a representation that cannot be read is skipped
        }
        r->close();
        if (match) {
            rep = all[i];
            break;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAppQuantities::activateJnPlanInDispConfigs(const KvDbObjectIdArray& configs) {
    const std::wstring plan100 = qnt::moduleText(8019), plan = qnt::moduleText(8020), plan200 = qnt::moduleText(8022);
    for (int c = 0; c < configs.length(); ++c) {
        QelDbDispRepConfig* config = nullptr;
        if (kvdbOpenObject(config, configs[c], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId set = setOfConfig(config, 0);
        config->close();
        const std::wstring name = setName(set);
        if (name.empty()) continue;
        std::wstring chosen = plan;
        if (containsAfterFirst(name, L"1-100")) chosen = plan100;
        else if (containsAfterFirst(name, L"1-200") || containsAfterFirst(name, L"1-500")) chosen = plan200;
        const struct {
            KvRxClass* cls;
            const std::wstring& repName;
        } wanted[] = {
            {ZevaDbAreaRoom::desc(), chosen}, {ZevaDbRoomGroup::desc(), chosen}, {ZevaDbFloorArea::desc(), chosen},
            {ZevaDbQuantityId::desc(), plan}, {ZevaDbSurfaceId::desc(), plan},   {ZevaDbVB::desc(), plan},
            {QelDbMassGroup::desc(), chosen},
        };
        KvDbObjectIdArray noted;
        for (const auto& w : wanted) {
            if (w.cls == nullptr) continue;
            KvDbObjectIdArray on;
            if (getAllViewsOnForObj(w.cls, set, on) != Korv::eOk || on.length() > 0) continue;
            KvDbObjectId rep;
            if (getJnPlanDispRepForObj(w.cls, rep, w.repName.c_str()) == Korv::eOk && !rep.isNull()) noted.append(rep);
        }
        if (noted.length() > 0) (void)addToSet(set, noted);
    }

    // The detailed plan sets (their names begin with text 8238) show volume
    // rooms through a plan representation of their own name.
    Korv::ErrorStatus last = Korv::eOk;
    KvDbDatabase* db = zq::workingDrawing();
    const std::wstring detailPrefix = qnt::moduleText(8238), volumePlan = qnt::moduleText(8224);
    KvRxClass* massGroup = QelDbMassGroup::desc();
    for (int c = 0; db != nullptr && massGroup != nullptr && c < configs.length(); ++c) {
        QelDbDispRepConfig* config = nullptr;
        if (kvdbOpenObject(config, configs[c], KvDb::kForRead) != Korv::eOk) continue;
        const bool dependent = config->isViewDirectionDependent() && config->numViewDirections() > 0;
        const KvDbObjectId set6 = dependent ? setOfConfig(config, 6) : KvDbObjectId();
        const KvDbObjectId set2 = dependent ? setOfConfig(config, 2) : KvDbObjectId();
        config->close();
        if (!dependent) continue;
        const std::wstring name = setName(set6);
        if (name.empty() || detailPrefix.empty() || name.compare(0, detailPrefix.size(), detailPrefix) != 0) continue;
        if (!containsAfterFirst(name, L"1-50") && !containsAfterFirst(name, L"1-100") &&
            !containsAfterFirst(name, L"1-200") && !containsAfterFirst(name, L"1-500"))
            continue;
        KvDbObjectIdArray on;
        if ((last = getAllViewsOnForObj(massGroup, set6, on)) != Korv::eOk || on.length() > 0) continue;
        KvDbObjectId source;
        if ((last = getJnPlanDispRepForObj(massGroup, source, volumePlan.c_str())) != Korv::eOk || source.isNull())
            continue;
        KvDbObjectId rep;
        last = getJnPlanDispRepForObj(massGroup, rep, name.c_str());
        if (rep.isNull()) {
            KvDbObjectId props;
            last = QelDispRepManager::copyDispRep(db, source, name.c_str(), rep, props);
            if (last != Korv::eOk) rep = source;
        }
        KvDbObjectIdArray one;
        one.append(rep);
        last = addToSet(set6, one);
        KvDbObjectIdArray on2;
        if (!set2.isNull() && getAllViewsOnForObj(massGroup, set2, on2) == Korv::eOk && on2.length() == 0)
            last = addToSet(set2, one);
    }
    return last;
}

void ZevaDbAppQuantities::cleanUnusedDispPropsOverrides() {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return;
    KvDbObjectIdArray styles;
    {
        std::vector<std::wstring> names;
        ZevaDictAreaRoomStyle rooms(db);
        // A dictionary that cannot be read lists no styles.
        if (rooms.isPresent()) (void)rooms.getNameList(names, styles);
        ZevaDictAreaRoomGroupStyle groups(db);
        KvDbObjectIdArray groupStyles;
        if (groups.isPresent() && groups.getNameList(names, groupStyles) == Korv::eOk)
            for (int i = 0; i < groupStyles.length(); ++i) styles.append(groupStyles[i]);
    }
    for (int s = 0; s < styles.length(); ++s) {
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, styles[s], KvDb::kForRead) != Korv::eOk) continue;
        const int count = qeldisplay::numDispPropsOverrides(style);
        if (count <= 6) {
            style->close();
            continue;
        }
        // Keys of the display-properties overrides (null for other overrides).
        std::vector<KvDbObjectId> keys(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto record = qeldisplay::dispPropsOverrideAt(style, i);
            if (record != nullptr && record->isKindOf(QelDbDispPropsOverride::desc()))
                keys[static_cast<size_t>(i)] = record->dispRepId();
        }
        // From the last override to the first: repeats of a seen key go on the
        // removal list (falling indexes).
        std::set<KvDbObjectId> seen;
        std::vector<int> removal;
        for (int i = count - 1; i >= 0; --i) {
            const KvDbObjectId& key = keys[static_cast<size_t>(i)];
            if (key.isNull()) continue;
            if (!seen.insert(key).second) removal.push_back(i);
        }
        // From the end of the list (the lowest index) back: the first entry of
        // each key stays, so of several overrides the highest and the lowest stay.
        for (int r = static_cast<int>(removal.size()) - 1; r >= 0 && !seen.empty(); --r) {
            const KvDbObjectId& key = keys[static_cast<size_t>(removal[static_cast<size_t>(r)])];
            if (seen.erase(key) > 0) removal.erase(removal.begin() + r);
        }
        if (!removal.empty() && style->upgradeOpen() == Korv::eOk) {
            for (int index : removal) {
                QelDbDispPropsOverride* removed = nullptr;
                if (qeldisplay::removeDispPropsOverrideAt(style, index, removed) == Korv::eOk) delete removed;
            }
        }
        style->close();
    }
}

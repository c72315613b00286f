/// \file The display system of the working drawing for plans after German drawing rules: the
/// 1:50 configuration and sets, the scale copies of the module's plan and model
/// representations in every scale set, the plan representation of early builds, the wall plan
/// switch and the repair of stored record names.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "display/ZevaDisplayNames.h"
#include "kvdb/KvDbDictionary.h"
#include "kvrx/KvRxDictionary.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace zp {

const std::vector<std::wstring>& scaleSuffixes() {
    static const std::vector<std::wstring> suffixes = {L" 1-50", L" 1-100", L" 1-200", L" 1-500"};
    return suffixes;
}

const std::vector<std::wstring>& baseSetNames() {
    static const std::vector<std::wstring> names = {moduleText(kDefaultSetText), moduleText(kPlanSetText),
                                                    moduleText(kSideSetText)};
    return names;
}

const std::vector<std::wstring>& representationNames() {
    static const std::vector<std::wstring> names = {moduleText(kModelRepText), moduleText(kPlanRepText)};
    return names;
}

KvDbDictionary* openNamedDictionary(KvDbDatabase* db, const wchar_t* key, KvDb::OpenMode mode) {
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(key, obj, mode);
    nod->close();
    if (es != Korv::eOk) return nullptr;
    auto* dict = KvDbDictionary::cast(obj);
    if (dict == nullptr) obj->close();
    return dict;
}

std::map<std::wstring, KvDbObjectId> entriesOf(const KvDbDictionary* dict) {
    std::map<std::wstring, KvDbObjectId> map;
    if (dict == nullptr) return map;
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; it != nullptr && !it->done(); it->next())
        if (!it->objectId().isErased()) map[it->name()] = it->objectId();
    delete it;
    return map;
}

bool beginsWith(const std::wstring& text, const std::wstring& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace zp

namespace {

using zp::beginsWith;

bool contains(const KvDbObjectIdArray& ids, const KvDbObjectId& id) { return ids.contains(id); }

// The areas service (null while the areas module is not loaded). Looked up at each use: the
// areas module deletes its service when it stops, so a kept pointer could outlive it.
ZevaIfAreas* areasService() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }

// The class name of the entity a representation draws ("" when it draws none).
std::wstring drawnClassName(const QelDbDispRep* rep) {
    const KvRxClass* cls = rep->worksWith();
    return cls != nullptr && cls->name() != nullptr ? cls->name() : L"";
}

// Metres in the drawing's length unit (1 for a drawing in metres or without a unit).
double metreFactor(KvDbDatabase* db) {
    const int unit = QelUnit::linearUnitOf(db);
    if (unit == QelUnit::kMeter || unit == QelUnit::kNoUnit) return 1.0;
    const double perMetre = QelUnit::unitsPerMeter(unit);
    return perMetre > 0.0 ? perMetre : 1.0;
}

// The representations of a class with their display names.
std::vector<std::pair<KvDbObjectId, std::wstring>> namedReps(KvDbDatabase* db, const KvRxClass* cls) {
    std::vector<std::pair<KvDbObjectId, std::wstring>> out;
    KvDbObjectIdArray reps;
    if (cls == nullptr || QelDispRepManager::getDispReps(db, cls, reps) != Korv::eOk) return out;
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        out.emplace_back(reps[i], rep->displayName() != nullptr ? rep->displayName() : L"");
        rep->close();
    }
    return out;
}

} // namespace

void ZevaDbAppPriorities::updateDisplaySystem() {
    KvDbDatabase* db = zp::workingDrawing();
    if (db == nullptr) return;
    const zp::GraphSuspension suspension(db);
    const std::vector<std::wstring>& bases = zp::baseSetNames();
    const std::vector<std::wstring>& suffixes = zp::scaleSuffixes();
    KvDbObjectIdArray createdConfigs, createdSets, createdReps;

    // 1:50 configuration.
    const std::wstring configName = zp::moduleText(zp::kConfigBaseText) + suffixes[0];
    if (!QelDispRepManager::getDisplaySet(db, bases[0].c_str()).isNull() ||
        !QelDispRepManager::getDisplaySet(db, bases[1].c_str()).isNull() || true) {
        KvDbDictionary* configs = zp::openNamedDictionary(db, L"QEL_DISP_REP_CONFIGURATIONS", KvDb::kForWrite);
        KvDbDictionary* sets = zp::openNamedDictionary(db, L"QEL_DISP_REP_SETS", KvDb::kForRead);
        if (configs != nullptr && sets != nullptr && !configs->has(configName.c_str())) {
            auto* config = new QelDbDispRepConfig;
            KvDbObjectId configId;
            if (config->setName(configName.c_str()) != Korv::eOk ||
                configs->setAt(configName.c_str(), config, configId) != Korv::eOk) {
                delete config;
            } else {
                sets->close();
                sets = nullptr;
                for (size_t n = 0; n < bases.size(); ++n) {
                    const std::wstring scaled = bases[n] + suffixes[0];
                    KvDbObjectId setId = QelDispRepManager::getDisplaySet(db, scaled.c_str());
                    if (setId.isNull() && !QelDispRepManager::getDisplaySet(db, bases[n].c_str()).isNull() &&
                        QelDispRepManager::cloneDictRecord(db, L"QEL_DISP_REP_SETS", bases[n].c_str(), scaled.c_str(),
                                                           setId) == Korv::eOk)
                        createdSets.append(setId);
                    if (setId.isNull()) continue;
                    if (n == 0) (void)config->setDefaultSet(setId);
                    if (n == 1) {
                        (void)config->removeViewDirectionAt(0);
                        (void)config->setViewSet(0, setId);
                    }
                    if (n == 2)
                        for (int code : {2, 3, 4, 5}) (void)config->setViewSet(code, setId);
                }
                config->close();
                createdConfigs.append(configId);
            }
        }
        if (sets != nullptr) sets->close();
        if (configs != nullptr) configs->close();
    }

    // Scale copies of the module's representations in every scale set.
    KvDbDictionary* reps = zp::openNamedDictionary(db, L"QEL_DISP_REPS", KvDb::kForRead);
    KvDbDictionary* setDict = zp::openNamedDictionary(db, L"QEL_DISP_REP_SETS", KvDb::kForRead);
    if (reps != nullptr && setDict != nullptr) {
        std::map<std::wstring, KvDbObjectId> repMap = zp::entriesOf(reps);
        const std::map<std::wstring, KvDbObjectId> setMap = zp::entriesOf(setDict);
        std::map<KvDbObjectId, std::wstring> keyOfRep;
        for (const auto& e : repMap) keyOfRep[e.second] = e.first;
        reps->close();
        setDict->close();
        reps = setDict = nullptr;
        const std::vector<std::wstring>& repNames = zp::representationNames();
        for (const std::wstring& base : bases) {
            const auto baseIt = setMap.find(base);
            if (baseIt == setMap.end()) continue;
            std::vector<std::pair<std::wstring, KvDbObjectId>> scaleSets;
            for (const std::wstring& s : suffixes) {
                const auto it = setMap.find(base + s);
                if (it != setMap.end()) scaleSets.emplace_back(s, it->second);
            }
            QelDbDispRepSet* set = nullptr;
            if (scaleSets.empty() || kvdbOpenObject(set, baseIt->second, KvDb::kForRead) != Korv::eOk) continue;
            const std::vector<KvDbObjectId> members = set->dispReps();
            set->close();
            for (const KvDbObjectId& repId : members) {
                QelDbDispRep* rep = nullptr;
                if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) continue;
                const std::wstring drawn = drawnClassName(rep);
                const std::wstring name = rep->displayName() != nullptr ? rep->displayName() : L"";
                rep->close();
                if (drawn.empty() || beginsWith(drawn, L"Zeva")) continue;
                const auto keyIt = keyOfRep.find(repId);
                if (keyIt == keyOfRep.end() || std::find(repNames.begin(), repNames.end(), name) == repNames.end())
                    continue;
                for (const auto& [suffix, scaleSetId] : scaleSets) {
                    const std::wstring copyName = name + suffix;
                    const std::wstring copyKey = keyIt->second + L"$" + copyName;
                    KvDbObjectId copyId;
                    const auto found = repMap.find(copyKey);
                    if (found != repMap.end()) {
                        copyId = found->second;
                    } else if (QelDispRepManager::duplicateDispRep(db, repId, copyName.c_str(), copyKey.c_str(),
                                                                   copyId) == Korv::eOk) {
                        repMap[copyKey] = copyId;
                        createdReps.append(copyId);
                    } else {
                        continue;
                    }
                    if (!contains(createdSets, scaleSetId) && !contains(createdReps, copyId)) continue;
                    QelDbDispRepSet* scaleSet = nullptr;
                    if (kvdbOpenObject(scaleSet, scaleSetId, KvDb::kForWrite) != Korv::eOk) continue;
                    (void)scaleSet->removeDispRep(repId);
                    (void)scaleSet->addDispRep(copyId);
                    scaleSet->close();
                }
            }
        }
    }
    if (reps != nullptr) reps->close();
    if (setDict != nullptr) setDict->close();

    // Description, cut plane and display limits of the new configurations.
    const double factor = metreFactor(db);
    const std::wstring description = zp::moduleText(zp::kConfigDescriptionText);
    for (int i = 0; i < createdConfigs.length(); ++i) {
        QelDbDispRepConfig* config = nullptr;
        if (kvdbOpenObject(config, createdConfigs[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)config->setDescription(description.c_str());
        (void)config->setCutPlaneHeight(1.4 * factor);
        (void)config->setUpperDisplayLimit(3.0 * factor);
        (void)config->setLowerDisplayLimit(0.0 * factor);
        config->close();
    }
    // Descriptions and switches of the new sets.
    const unsigned setTexts[] = {zp::kDefaultSetDescriptionText, zp::kPlanSetDescriptionText,
                                 zp::kSideSetDescriptionText};
    for (int i = 0; i < createdSets.length(); ++i) {
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, createdSets[i], KvDb::kForWrite) != Korv::eOk) continue;
        const std::wstring name = set->name();
        for (size_t n = 0; n < bases.size(); ++n)
            if (beginsWith(name, bases[n])) {
                (void)set->setDescription(zp::moduleText(setTexts[n]).c_str());
                break;
            }
        (void)set->setSwitch(QelDbDispRepSet::kHiddenEdges, false);
        (void)set->setSwitch(QelDbDispRepSet::kCutLines, false);
        (void)set->setSwitch(QelDbDispRepSet::kFaceHatching, false);
        (void)set->setSwitch(QelDbDispRepSet::kSurfaceHatching, !beginsWith(name, bases[0]));
        set->close();
    }
    // The member model copies of 1:50 draw members with the finest shape detail.
    for (int i = 0; i < createdReps.length(); ++i) {
        ZevaDbDispRepMemberModel* rep = nullptr;
        if (kvdbOpenObject(rep, createdReps[i], KvDb::kForWrite) != Korv::eOk) continue;
        const std::wstring name = rep->displayName() != nullptr ? rep->displayName() : L"";
        if (rep->isA() == ZevaDbDispRepMemberModel::desc() && name.size() >= 4 &&
            name.compare(name.size() - 4, 4, L"1-50") == 0)
            (void)rep->setDetailLevel(2);
        rep->close();
    }
    if (createdConfigs.length() > 0)
        if (ZevaIfAreas* areas = areasService()) (void)areas->activateJnPlanInDispConfigs(createdConfigs);
}

void ZevaDbAppPriorities::duplicateDispRep(KvRxClass* entityClass, const QelRmCString& name) {
    KvDbDatabase* db = zp::workingDrawing();
    if (db == nullptr || entityClass == nullptr) return;
    KvDbDictionary* reps = zp::openNamedDictionary(db, L"QEL_DISP_REPS", KvDb::kForRead);
    if (reps == nullptr) return;
    std::map<KvDbObjectId, std::wstring> keyOfRep;
    for (const auto& e : zp::entriesOf(reps)) keyOfRep[e.second] = e.first;
    reps->close();
    const auto named = namedReps(db, entityClass);
    const std::wstring wanted = name.GetString();
    const auto source = std::find_if(named.begin(), named.end(), [&](const auto& r) { return r.second == wanted; });
    if (source == named.end() || keyOfRep.count(source->first) == 0) return;
    const std::wstring planName = zp::moduleText(zp::kPlanRepText);
    for (const std::wstring& s : zp::scaleSuffixes()) {
        if (QelDispRepManager::getDisplaySet(db, (zp::baseSetNames()[1] + s).c_str()).isNull()) continue;
        const bool exists =
            std::any_of(named.begin(), named.end(), [&](const auto& r) { return r.second == planName + s; });
        if (exists) continue;
        KvDbObjectId copy;
        (void)QelDispRepManager::duplicateDispRep(db, source->first, (wanted + s).c_str(),
                                                  (keyOfRep[source->first] + L"$" + wanted + s).c_str(), copy);
    }
}

void ZevaDbAppPriorities::activatePlanReps(KvRxClass* entityClass, const QelRmCString& oldName,
                                           const QelRmCString& newName) {
    KvDbDatabase* db = zp::workingDrawing();
    if (db == nullptr || entityClass == nullptr) return;
    const auto named = namedReps(db, entityClass);
    for (const std::wstring& s : zp::scaleSuffixes()) {
        const KvDbObjectId setId = QelDispRepManager::getDisplaySet(db, (zp::baseSetNames()[1] + s).c_str());
        if (setId.isNull()) continue;
        std::vector<KvDbObjectId> off, on;
        for (const auto& [id, display] : named) {
            if (display == std::wstring(oldName.GetString()) + s) off.push_back(id);
            if (display == std::wstring(newName.GetString()) + s) on.push_back(id);
        }
        QelDbDispRepSet* set = nullptr;
        if ((off.empty() && on.empty()) || kvdbOpenObject(set, setId, KvDb::kForWrite) != Korv::eOk) continue;
        for (const KvDbObjectId& id : off) (void)set->removeDispRep(id);
        for (const KvDbObjectId& id : on) (void)set->addDispRep(id);
        set->close();
    }
}

void ZevaDbAppPriorities::adjustRepsAndProps() {
    const QelRmCString oldName = zp::moduleText(zp::kOldPlanRepText).c_str();
    const QelRmCString newName = zp::moduleText(zp::kPlanRepText).c_str();
    auto cls = [](const wchar_t* name) { return kvrxFindKvRxClass(name); };
    for (const wchar_t* c : {L"QelDbRoof", L"QelDbRoofSlab", L"QelDbWindow", L"QelDbMassElem", L"QelDbOpening",
                             L"QelDbDoor", L"QelDbWindowAssembly"})
        duplicateDispRep(cls(c), newName);
    for (const wchar_t* c : {L"QelDbRoof", L"QelDbRoofSlab", L"QelDbWindow", L"QelDbOpening", L"QelDbDoor",
                             L"QelDbWindowAssembly", L"QelDbMassElem"})
        activatePlanReps(cls(c), oldName, newName);
}

void ZevaDbAppPriorities::updateWallPlanDispProps() {
    KvDbDatabase* db = zp::workingDrawing();
    KvDbObjectIdArray reps;
    if (db == nullptr || QelDispRepManager::getDispReps(db, QelDbWall::desc(), reps) != Korv::eOk) return;
    for (int i = 0; i < reps.length(); ++i) {
        ZevaDbDispRepWallPlan* rep = nullptr;
        if (ZevaDbDispRepWallPlan::open(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId propsId = rep->defaultDispPropsId();
        rep->close();
        QelDbDispPropsWallPlan* props = nullptr;
        if (kvdbOpenObject(props, propsId, KvDb::kForRead) != Korv::eOk) continue;
        if (props->hatchAtCleanups() && props->upgradeOpen() == Korv::eOk) (void)props->setHatchAtCleanups(false);
        props->close();
    }
}

void ZevaDbAppPriorities::checkStyles() {
    KvDbDatabase* db = zp::workingDrawing();
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead, db);
    if (vars == nullptr) return;
    const int version = vars->getVersion();
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    vars->close();
    const int build = builds.GetSize() == 0 ? 0 : _wtoi(builds[builds.GetSize() - 1].GetString());
    if (!(version < 37 || (version == 37 && build <= 114))) return;
    const zp::GraphSuspension suspension(db);
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return;
    const std::map<std::wstring, KvDbObjectId> subs = zp::entriesOf(nod);
    nod->close();
    for (const auto& sub : subs) {
        KvDbDictionary* dict = nullptr;
        if (kvdbOpenObject(dict, sub.second, KvDb::kForRead) != Korv::eOk) continue;
        const std::map<std::wstring, KvDbObjectId> records = zp::entriesOf(dict);
        dict->close();
        for (const auto& [key, id] : records) {
            QelDbDictRecord* record = nullptr;
            if (kvdbOpenObject(record, id, KvDb::kForRead) != Korv::eOk) continue;
            std::wstring stored;
            if (record->getStoredName(stored) != Korv::eOk) {
                record->close();
                continue;
            }
            if ((stored == L"ZevaTmpStyle" || (!stored.empty() && stored != key)) && record->upgradeOpen() == Korv::eOk)
                (void)record->setStoredName(key.c_str());
            record->close();
        }
    }
}

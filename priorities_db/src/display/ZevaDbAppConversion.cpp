/// \file The conversion of drawings of the earlier product: configurations, display sets,
/// representation keys and display names, blocks, text styles, property-set definitions,
/// schedule-table and layer-key styles take this system's names.
#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "display/ZevaDisplayNames.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDictionary.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbStyles.h"
#include "qelproject/QelPropertySets.h"

namespace {

using zp::beginsWith;

std::wstring replaceAll(std::wstring text, const std::wstring& from, const std::wstring& to) {
    if (from.empty()) return text;
    for (size_t pos = text.find(from); pos != std::wstring::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::wstring upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

bool containsAny(const std::wstring& text, const std::vector<std::wstring>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const std::wstring& p) { return text.find(p) != std::wstring::npos; });
}

bool beginsWithAny(const std::wstring& text, std::initializer_list<const wchar_t*> prefixes) {
    for (const wchar_t* p : prefixes)
        if (beginsWith(text, p)) return true;
    return false;
}

// "Qz2004" … "Qz2020".
const std::vector<std::wstring>& yearMarkers() {
    static const std::vector<std::wstring> markers = [] {
        std::vector<std::wstring> m;
        for (int year = 2004; year <= ZevaDbApp::get_QZ_PRODUCT_VERSION(); ++year)
            m.push_back(L"Qz" + std::to_wstring(year));
        return m;
    }();
    return markers;
}

// "2004" … "2019".
const std::vector<std::wstring>& layerKeyYears() {
    static const std::vector<std::wstring> years = [] {
        std::vector<std::wstring> y;
        for (int year = 2004; year < ZevaDbApp::get_QZ_PRODUCT_VERSION(); ++year) y.push_back(std::to_wstring(year));
        return y;
    }();
    return years;
}

std::vector<std::wstring> toVector(const CStringArray& keys) {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) out.emplace_back(keys[i].GetString());
    return out;
}

// Renames a dictionary entry. When the new key is taken, the entry holding it is removed,
// `release` takes the removed object out of whatever refers to it, the rename runs again and the
// removed object is erased. When the second rename fails too, the removed entry is put back.
template <class Release>
void renameEntry(KvDbDictionary* dict, const std::wstring& oldKey, const std::wstring& newKey, Release release) {
    if (oldKey == newKey || dict->setName(oldKey.c_str(), newKey.c_str()) == Korv::eOk) return;
    KvDbObjectId removedId;
    if (!dict->has(newKey.c_str()) || dict->remove(newKey.c_str(), removedId) != Korv::eOk) return;
    release(removedId);
    KvDbObject* removed = nullptr;
    const bool opened = kvdbOpenObject(removed, removedId, KvDb::kForWrite) == Korv::eOk;
    if (dict->setName(oldKey.c_str(), newKey.c_str()) != Korv::eOk) {
        if (opened) {
            (void)dict->setAt(newKey.c_str(), removed);
            removed->close();
        }
        return;
    }
    if (opened) {
        zeva::eraseOpened(removed);
        removed->close();
    }
}

// The ids of the dictionary's live entries.
std::vector<KvDbObjectId> idsOf(KvDbDatabase* db, const wchar_t* dictKey) {
    std::vector<KvDbObjectId> ids;
    KvDbDictionary* dict = zp::openNamedDictionary(db, dictKey, KvDb::kForRead);
    if (dict == nullptr) return ids;
    for (const auto& e : zp::entriesOf(dict)) ids.push_back(e.second);
    dict->close();
    return ids;
}

std::wstring classNameOf(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return L"";
    const std::wstring name = obj->isA() != nullptr ? obj->isA()->name() : L"";
    obj->close();
    return name;
}

} // namespace

void ZevaDbAppPriorities::renameDictEntries(KvDbDatabase* db) {
    if (db == nullptr) return;
    const bool early = isEarlyBuild(db);
    CStringArray configKeys, setKeys, repKeys;
    auto collect = [&](const wchar_t* dictKey, CStringArray& out, auto take) {
        KvDbDictionary* dict = zp::openNamedDictionary(db, dictKey, KvDb::kForRead);
        if (dict == nullptr) return;
        for (const auto& [key, id] : zp::entriesOf(dict))
            if (take(key, id)) out.Add(key.c_str());
        dict->close();
    };
    collect(L"QEL_DISP_REP_CONFIGURATIONS", configKeys,
            [](const std::wstring& key, const KvDbObjectId&) { return containsAny(key, yearMarkers()); });
    renameConfigurationDictEntries(db, configKeys);
    collect(L"QEL_DISP_REP_SETS", setKeys, [&](const std::wstring& key, const KvDbObjectId&) {
        return key.find(L"_QZV ") != std::wstring::npos || (early && key.find(L"Jn") != std::wstring::npos);
    });
    renameSetDictEntries(db, setKeys);
    collect(L"QEL_DISP_REPS", repKeys, [](const std::wstring& key, const KvDbObjectId& id) {
        return containsAny(key, {L"KEMU_Jn", L"KEMU_Qz"}) &&
               beginsWithAny(classNameOf(id), {L"Zeva", L"KEMU_Jn", L"KEMU_Qz"});
    });
    renameRepresentationDictEntries(db, repKeys);
    renameRepresentations(db, early);
    renameOthers(db);
}

void ZevaDbAppPriorities::renameConfigurationDictEntries(KvDbDatabase* db, const CStringArray& keys) {
    if (db == nullptr || keys.GetSize() == 0) return;
    const zp::GraphSuspension suspension(db);
    KvDbDictionary* dict = zp::openNamedDictionary(db, L"QEL_DISP_REP_CONFIGURATIONS", KvDb::kForWrite);
    if (dict == nullptr) return;
    const std::wstring base = zp::moduleText(zp::kConfigBaseText);
    for (const std::wstring& key : toVector(keys)) {
        std::wstring newKey = key;
        for (const std::wstring& marker : yearMarkers()) newKey = replaceAll(newKey, marker, base);
        renameEntry(dict, key, newKey, [](const KvDbObjectId&) {});
        KvDbObjectId id;
        QelDbDispRepConfig* config = nullptr;
        if (dict->getAt(newKey.c_str(), id) == Korv::eOk && kvdbOpenObject(config, id, KvDb::kForWrite) == Korv::eOk) {
            (void)config->setName(newKey.c_str());
            config->close();
        }
    }
    dict->close();
}

void ZevaDbAppPriorities::renameSetDictEntries(KvDbDatabase* db, const CStringArray& keys) {
    if (db == nullptr || keys.GetSize() == 0) return;
    const zp::GraphSuspension suspension(db);
    KvDbDictionary* dict = zp::openNamedDictionary(db, L"QEL_DISP_REP_SETS", KvDb::kForWrite);
    if (dict == nullptr) return;
    const std::vector<KvDbObjectId> configs = idsOf(db, L"QEL_DISP_REP_CONFIGURATIONS");
    for (const std::wstring& key : toVector(keys)) {
        std::wstring newKey = upper(replaceAll(replaceAll(key, L"_QZV ", L"TRELVO "), L"Jn", L"TRELVO "));
        if (newKey == L"TRELVO MODEL") newKey += L"L";
        KvDbObjectId renamed;
        // A missing key leaves the null id, and nothing is renamed for it.
        (void)dict->getAt(key.c_str(), renamed);
        renameEntry(dict, key, newKey, [&](const KvDbObjectId& removed) {
            // The configurations stop naming the set that goes: its direction entries go with it,
            // and a configuration whose default it was takes the renamed set instead.
            for (const KvDbObjectId& configId : configs) {
                QelDbDispRepConfig* config = nullptr;
                if (kvdbOpenObject(config, configId, KvDb::kForRead) != Korv::eOk) continue;
                for (int i = config->numViewDirections() - 1; i >= 0; --i) {
                    KvGeVector3d dir;
                    KvDbObjectId set;
                    if (config->getViewDirection(i, dir, set) != Korv::eOk || set != removed) continue;
                    if (config->upgradeOpen() == Korv::eOk) (void)config->removeViewDirectionAt(i);
                }
                if (config->defaultSet() == removed && config->upgradeOpen() == Korv::eOk)
                    (void)config->setDefaultSet(renamed);
                config->close();
            }
        });
        KvDbObjectId id;
        QelDbDispRepSet* set = nullptr;
        if (dict->getAt(newKey.c_str(), id) == Korv::eOk && kvdbOpenObject(set, id, KvDb::kForWrite) == Korv::eOk) {
            (void)set->setName(newKey.c_str());
            set->close();
        }
    }
    dict->close();
}

void ZevaDbAppPriorities::renameRepresentationDictEntries(KvDbDatabase* db, const CStringArray& keys) {
    if (db == nullptr || keys.GetSize() == 0) return;
    const zp::GraphSuspension suspension(db);
    KvDbDictionary* dict = zp::openNamedDictionary(db, L"QEL_DISP_REPS", KvDb::kForWrite);
    if (dict == nullptr) return;
    const std::vector<KvDbObjectId> sets = idsOf(db, L"QEL_DISP_REP_SETS");
    // Every mass-element plan representation gives way to the first extended one. An entry that
    // can be neither removed nor erased is passed over from then on, so the walk ends.
    std::set<KvDbObjectId> failed;
    for (bool again = true; again;) {
        again = false;
        KvDbObjectId planX, plan;
        std::wstring planKey;
        for (const auto& [key, id] : zp::entriesOf(dict)) {
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) continue;
            KvRxClass* cls = obj->isA();
            obj->close();
            if (cls == ZevaDbDispRepMassElemPlanX::desc() && planX.isNull()) planX = id;
            if (cls == ZevaDbDispRepMassElemPlan::desc() && plan.isNull() && failed.count(id) == 0) {
                plan = id;
                planKey = key;
            }
        }
        if (plan.isNull()) break;
        KvDbObject* obj = nullptr;
        if (dict->remove(planKey.c_str()) != Korv::eOk || kvdbOpenObject(obj, plan, KvDb::kForWrite) != Korv::eOk) {
            failed.insert(plan);
            again = true;
            continue;
        }
        zeva::eraseOpened(obj);
        obj->close();
        for (const KvDbObjectId& setId : sets) {
            QelDbDispRepSet* set = nullptr;
            if (kvdbOpenObject(set, setId, KvDb::kForWrite) != Korv::eOk) continue;
            int index = -1;
            if (set->containsDispRep(plan, index)) {
                (void)set->removeDispRepAt(index);
                if (!planX.isNull()) (void)set->addDispRep(planX);
            }
            set->close();
        }
        again = true;
    }
    const std::wstring sideSet = zp::moduleText(zp::kSideSetText);
    for (const std::wstring& key : toVector(keys)) {
        const std::wstring newKey = replaceAll(replaceAll(key, L"KEMU_Jn", L"Zeva"), L"KEMU_Qz", L"Zeva");
        KvDbObjectId renamed;
        if (dict->getAt(key.c_str(), renamed) != Korv::eOk) continue;
        renameEntry(dict, key, newKey, [&](const KvDbObjectId& removed) {
            for (const KvDbObjectId& setId : sets) {
                QelDbDispRepSet* set = nullptr;
                if (kvdbOpenObject(set, setId, KvDb::kForWrite) != Korv::eOk) continue;
                int index = -1;
                if (set->containsDispRep(removed, index)) {
                    (void)set->removeDispRepAt(index);
                    if (set->name() == sideSet) (void)set->addDispRep(renamed);
                }
                set->close();
            }
        });
    }
    dict->close();
}

void ZevaDbAppPriorities::renameRepresentations(KvDbDatabase* db, bool earlyBuild) {
    if (db == nullptr) return;
    std::vector<KvRxClass*> entityClasses;
    for (const wchar_t* name : {L"QelDbRoof", L"QelDbRoofSlab", L"QelDbSlab", L"QelDbWindow", L"QelDbOpening",
                                L"QelDbMassElem", L"QelDbMassGroup", L"QelsDbMember", L"QelDbDoor",
                                L"QelDbWindowAssembly", L"QelDbWall", L"ZevaDbRoofWindow", L"ZevaDbDormer"})
        if (KvRxClass* cls = kvrxFindKvRxClass(name)) entityClasses.push_back(cls);
    std::vector<KvDbObjectId> reps;
    for (const KvDbObjectId& id : idsOf(db, L"QEL_DISP_REPS")) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool take =
            beginsWithAny(rep->isA()->name(), {L"Zeva", L"KEMU_Jn", L"KEMU_Qz"}) &&
            std::find(entityClasses.begin(), entityClasses.end(), rep->worksWith()) != entityClasses.end();
        rep->close();
        if (take) reps.push_back(id);
    }
    const zp::GraphSuspension suspension(db);
    for (const KvDbObjectId& id : reps) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name = upper(rep->displayName() != nullptr ? rep->displayName() : L"");
        const std::wstring before = name;
        if (rep->isA() == ZevaDbDispRepMassElemPlanX::desc() && name.find(L"PLANX", 1) != std::wstring::npos)
            name = replaceAll(name, L"PLANX", L"PLAN");
        std::wstring renamed;
        if (beginsWith(name, L"_QZV")) renamed = L"TRELVO" + name.substr(4);
        else if (beginsWith(name, L"_QZ")) renamed = L"TRELVO" + name.substr(3);
        else if (earlyBuild && beginsWith(name, L"JN"))
            renamed = L"TRELVO " + name.substr(2) + (name == L"JNMODEL" ? L"L" : L"");
        else if (name != before) renamed = name;
        if (!renamed.empty() && rep->upgradeOpen() == Korv::eOk) (void)rep->setDisplayName(renamed.c_str());
        rep->close();
    }
}

namespace {

std::wstring zevaClassName(const std::wstring& name) {
    return replaceAll(replaceAll(name, L"KEMU_Qz", L"Zeva"), L"KEMU_Jn", L"Zeva");
}

bool anyLegacyClass(const std::vector<std::wstring>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::wstring& n) { return beginsWith(n, L"KEMU_"); });
}

// The dictionary's entries from the last to the first.
std::vector<std::pair<std::wstring, KvDbObjectId>> entriesBackwards(KvDbDictionary* dict) {
    const std::map<std::wstring, KvDbObjectId> map = zp::entriesOf(dict);
    return std::vector<std::pair<std::wstring, KvDbObjectId>>(map.rbegin(), map.rend());
}

// Renames a record's key; a taken key leaves it as it is. The key it carries afterwards.
std::wstring renameKey(KvDbDictionary* dict, const std::wstring& key, const std::wstring& newKey) {
    return key == newKey || dict->setName(key.c_str(), newKey.c_str()) != Korv::eOk ? key : newKey;
}

void renamePropertySetDefs(KvDbDatabase* db) {
    KvDbDictionary* dict = zp::openNamedDictionary(db, L"QEL_PROPERTY_SET_DEFS", KvDb::kForWrite);
    if (dict == nullptr) return;
    for (const auto& [key, id] : entriesBackwards(dict)) {
        QelDbPropertySetDef* def = nullptr;
        if (kvdbOpenObject(def, id, KvDb::kForRead) != Korv::eOk) continue;
        if (beginsWith(key, L"QZ")) {
            (void)renameKey(dict, key, replaceAll(key, L"QZ", L"TRELVO"));
            if (def->upgradeOpen() == Korv::eOk)
                (void)def->setDescription(replaceAll(def->description(), L"ZINTAREL X", L"TRELVO").c_str());
        }
        const std::vector<std::wstring> classes = def->appliesToFilter();
        if (!def->appliesToAll() && anyLegacyClass(classes) &&
            (def->isWriteEnabled() || def->upgradeOpen() == Korv::eOk)) {
            for (int i = 0; i < def->numPropertyDefs(); ++i) {
                const QelPropertyDef* property = def->propertyDefAt(i);
                if (property == nullptr || !property->automatic) continue;
                const std::wstring name = property->name;
                for (const std::wstring& cls : classes) {
                    QelAutoPropertySource source;
                    if (!beginsWith(cls, L"KEMU_") || !def->autoSource(name.c_str(), cls.c_str(), source)) continue;
                    (void)def->removeAutoSource(name.c_str(), cls.c_str());
                    (void)def->addAutoSource(name.c_str(), zevaClassName(cls).c_str(), source);
                }
            }
            std::vector<std::wstring> renamed;
            for (const std::wstring& cls : classes)
                renamed.push_back(beginsWith(cls, L"KEMU_") ? zevaClassName(cls) : cls);
            (void)def->setAppliesToFilter(renamed);
        }
        def->close();
    }
    dict->close();
}

void renameScheduleTableStyles(KvDbDatabase* db) {
    KvDbDictionary* dict = zp::openNamedDictionary(db, L"QEL_SCHEDULE_TABLE_STYLES", KvDb::kForWrite);
    if (dict == nullptr) return;
    for (const auto& [key, id] : entriesBackwards(dict)) {
        QelDbScheduleTableStyle* style = nullptr;
        if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) continue;
        if (beginsWith(key, L"QZ")) {
            (void)renameKey(dict, key, replaceAll(key, L"QZ", L"TRELVO"));
            if (style->upgradeOpen() == Korv::eOk) {
                (void)style->setDescription(replaceAll(style->description(), L"ZINTAREL X", L"TRELVO").c_str());
                (void)style->setTitle(replaceAll(style->title(), L"QZ", L"Trelvo").c_str());
            }
        }
        const std::vector<std::wstring> classes = style->appliesTo();
        if (anyLegacyClass(classes) && (style->isWriteEnabled() || style->upgradeOpen() == Korv::eOk)) {
            std::vector<std::wstring> renamed;
            for (const std::wstring& cls : classes)
                renamed.push_back(beginsWith(cls, L"KEMU_") ? zevaClassName(cls) : cls);
            (void)style->setAppliesTo(renamed);
        }
        style->close();
    }
    dict->close();
}

void renameLayerKeyStyles(KvDbDatabase* db) {
    QelDbVarsDwgSetup* setup = nullptr;
    std::wstring remembered, original;
    if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, false) == Korv::eOk) {
        remembered = original = setup->layerKeyStyleName();
        setup->close();
    }
    KvDbDictionary* dict = zp::openNamedDictionary(db, L"QEL_LAYERKEY_STYLES", KvDb::kForWrite);
    if (dict != nullptr) {
        const std::wstring version = ZevaDbApp::get_QZ_SYMBOLIC_VERSION();
        const std::wstring product = zp::moduleText(zp::kProductText);
        for (const auto& [key, id] : entriesBackwards(dict)) {
            if (!beginsWith(key, L"Qz") &&
                !(key.find(L"20") != std::wstring::npos && key.find(version) == std::wstring::npos))
                continue;
            std::wstring newKey = replaceAll(key, L"Qz", L"TRELVO");
            for (const std::wstring& year : layerKeyYears()) newKey = replaceAll(newKey, year, version);
            std::wstring carried = renameKey(dict, key, newKey);
            if (carried == key) carried = renameKey(dict, key, replaceAll(key, L"Qz", L"TRELVO"));
            if (key == remembered) remembered = carried;
            QelDbLayerKeyStyle* style = nullptr;
            if (kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk) continue;
            std::wstring text =
                replaceAll(replaceAll(style->description(), L"ZINTAREL X", product), L"korvGraph ", L"");
            for (const std::wstring& year : layerKeyYears()) text = replaceAll(text, year, version);
            (void)style->setDescription(text.c_str());
            style->close();
        }
        dict->close();
    }
    if (remembered != original && QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite, false) == Korv::eOk) {
        (void)setup->setLayerKeyStyleName(remembered.c_str());
        setup->close();
    }
}

void renameStyleRecords(KvDbDatabase* db) {
    renamePropertySetDefs(db);
    renameScheduleTableStyles(db);
    renameLayerKeyStyles(db);
}

} // namespace

void ZevaDbAppPriorities::renameOthers(KvDbDatabase* db) {
    if (db == nullptr) return;
    // Blocks and text styles: a name that is taken keeps the old one.
    auto renameRecords = [](KvDbSymbolTable* table, std::initializer_list<const wchar_t*> names, const wchar_t* from,
                            const wchar_t* to) {
        for (const wchar_t* name : names) {
            KvDbSymbolTableRecord* record = nullptr;
            if (table->getAt(name, record, KvDb::kForWrite) != Korv::eOk) continue;
            const std::wstring newName = replaceAll(name, from, to);
            if (!table->has(newName.c_str())) (void)record->setName(newName.c_str());
            record->close();
        }
    };
    KvDbBlockTable* blocks = nullptr;
    if (db->getBlockTable(blocks, KvDb::kForWrite) == Korv::eOk) {
        renameRecords(blocks, {L"QZ_WO", L"QZ_FO", L"QZ_SO", L"QZ_WC", L"QZ_WR"}, L"QZ", L"TRELVO");
        blocks->close();
    }
    KvDbTextStyleTable* styles = nullptr;
    if (db->getTextStyleTable(styles, KvDb::kForWrite) == Korv::eOk) {
        renameRecords(styles, {L"ZINTXQID", L"ZINTXAR", L"ZINTXFIL", L"ZINTXARIAL"}, L"ZINTX", L"TRELVO");
        styles->close();
    }
    renameStyleRecords(db);
}

/// \file The object-free copy's display representations: each of the system's is replaced by a
/// copy of the host one it derives from, in every display-representation set and in the
/// overrides of objects, so that the objects draw as before without the system's classes.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelArchDispReps.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// The sub-dictionary of the named-objects dictionary under the key, open for read, or null.
KvDbDictionary* dispRepsOpenRootEntry(KvDbDatabase* db, const wchar_t* key, Korv::ErrorStatus& es) {
    KvDbDictionary* root = nullptr;
    if ((es = db->getNamedObjectsDictionary(root, KvDb::kForRead)) != Korv::eOk) return nullptr;
    KvDbObject* entry = nullptr;
    es = root->getAt(key, entry, KvDb::kForRead);
    root->close();
    if (es != Korv::eOk) return nullptr;
    KvDbDictionary* dictionary = KvDbDictionary::cast(entry);
    if (dictionary == nullptr) {
        entry->close();
        es = Korv::eWrongClass;
    }
    return dictionary;
}

std::wstring dispRepsUpper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// The host class a system representation class stands on: its first parent outside the system.
const KvRxClass* dispRepsHostClass(const KvRxClass* cls) {
    const KvRxClass* parent = cls != nullptr ? cls->myParent() : nullptr;
    while (parent != nullptr && std::wstring(parent->name()).rfind(L"Zeva", 0) == 0) parent = parent->myParent();
    return parent;
}

// The host class whose representation a replacement copies, and whether the standard name
// wanted is the extension module's. Members shown by the system draw in the host's design
// display, so their plan and model representations give way to the design ones; a class the
// framework gives a stand-in for gives way to that; a class missing from the class dictionary
// leaves the host class as it is.
const KvRxClass* dispRepsExchangedClass(const KvRxClass* host, bool& extension) {
    extension = host != nullptr && host == qelarch::extensionModuleDispRepClass();
    if (host == nullptr || extension) return host;
    static const struct {
        const wchar_t* from;
        const wchar_t* to;
    } exchanges[] = {{L"QelsDbDispRepMemberPlan", L"QelsDbDispRepMemberPlanDesign"},
                     {L"QelsDbDispRepMemberModel", L"QelsDbDispRepMemberModelDesign"}};
    for (const auto& e : exchanges) {
        if (std::wstring(host->name()) != e.from) continue;
        const auto* to = dynamic_cast<const KvRxClass*>(kvrxClassDictionary()->at(e.to));
        return to != nullptr ? to : host;
    }
    if (const KvRxClass* standIn = qelarch::standardDispRepClassFor(host)) return standIn;
    return host;
}

// The default display properties of a representation, or null.
KvDbObjectId dispRepsDefaults(KvDbObjectId repId) {
    QelDbDispRep* rep = nullptr;
    if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId props = rep->defaultDispPropsId();
    rep->close();
    return props;
}

// The replacement draws as the system representation did: its defaults take the system one's.
void dispRepsCopyDefaults(KvDbObjectId systemRep, KvDbObjectId replacement) {
    QelDbDispProps* source = nullptr;
    if (kvdbOpenObject(source, dispRepsDefaults(systemRep), KvDb::kForRead) != Korv::eOk) return;
    QelDbDispProps* target = nullptr;
    if (kvdbOpenObject(target, dispRepsDefaults(replacement), KvDb::kForWrite) == Korv::eOk) {
        // A copy that fails leaves the replacement with the host representation's properties.
        (void)JnUiObjectFreeJob::copyDisplayProps(source, target);
        target->close();
    }
    source->close();
}

// An override for the replacement with the values of the system representation's override, in
// properties of the replacement's own (host) class. An object that has one for the replacement
// already keeps it.
void dispRepsTransferOverride(KvDbObject* object, KvDbObjectId systemRep, KvDbObjectId replacement) {
    KvDbObjectId propsId;
    if (qeldisplay::getOverride(object, systemRep, propsId) != Korv::eOk) return;
    QelDbDispProps* fresh = nullptr;
    {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, replacement, KvDb::kForRead) != Korv::eOk) return;
        fresh = rep->createDefaultDispProps();
        rep->close();
    }
    if (fresh == nullptr) return;
    QelDbDispProps* values = nullptr;
    if (kvdbOpenObject(values, propsId, KvDb::kForRead) == Korv::eOk) {
        (void)JnUiObjectFreeJob::copyDisplayProps(values, fresh);
        values->close();
    }
    if (QzDbDispPropsManager::instance().addOverride(object, fresh, replacement) == Korv::eOk) fresh->close();
    else delete fresh;
}

} // namespace

Korv::ErrorStatus JnUiObjectFreeJob::copyDisplayProps(const QelDbDispProps* source, QelDbDispProps* target) {
    if (source == nullptr || target == nullptr) return Korv::eBadInput;
    if (!target->isWriteEnabled())
        if (Korv::ErrorStatus es = target->upgradeOpen(); es != Korv::eOk) return es;
    if (source->isA() == target->isA()) return target->copyFrom(source);
    // The priorities module's properties derive from host classes of another kind than the
    // host's own representations use; what the host class holds is copied.
    const std::wstring name = source->isA()->name();
    const KvRxClass* kind = name == L"ZevaDbDispPropsMassElemPlanX"  ? QelDbDispPropsMassElem::desc()
                            : name == L"ZevaDbDispPropsRoof"         ? QelDbDispPropsRoof::desc()
                            : name == L"ZevaDbDispPropsRoofSlabPlan" ? QelDbDispPropsRoofSlabPlan::desc()
                                                                     : nullptr;
    if (kind == nullptr || !source->isKindOf(kind) || !target->isKindOf(kind)) return Korv::eBadInput;
    return target->copyFrom(source);
}

Korv::ErrorStatus JnUiObjectFreeJob::findHostDisplayRep(KvDbDatabase* db, const QelDbDispRep* systemRep,
                                                        KvDbObjectId& id) {
    id = KvDbObjectId();
    if (db == nullptr || systemRep == nullptr) return Korv::eBadInput;
    const bool plan = dispRepsUpper(systemRep->displayName()).find(L"PLAN") != std::wstring::npos;
    Korv::ErrorStatus es = Korv::eOk;
    KvDbDictionary* reps = dispRepsOpenRootEntry(db, L"QEL_DISP_REPS", es);
    if (reps == nullptr) return es;
    bool extension = false;
    const KvRxClass* host = dispRepsExchangedClass(dispRepsHostClass(systemRep->isA()), extension);
    const std::wstring wanted = dispRepsUpper(QelResMgr::getString(L"ZevaBaseUi", extension ? 10217
                                                                                  : plan    ? 10214
                                                                                            : 10215));
    KvDbDictionaryIterator* it = host != nullptr ? reps->newIterator() : nullptr;
    for (; it != nullptr && !it->done(); it->next()) {
        QelDbDispRep* rep = nullptr;
        es = kvdbOpenObject(rep, it->objectId(), KvDb::kForRead);
        if (es != Korv::eOk) continue;
        const bool found = rep->isA() == host && dispRepsUpper(rep->displayName()) == wanted;
        rep->close();
        if (found) {
            id = it->objectId();
            break;
        }
    }
    delete it;
    reps->close();
    return es;
}

Korv::ErrorStatus JnUiObjectFreeJob::convertDisplayRepresentations(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    Korv::ErrorStatus es = Korv::eOk;
    // The system's representations.
    std::vector<KvDbObjectId> system;
    {
        KvDbDictionary* reps = dispRepsOpenRootEntry(db, L"QEL_DISP_REPS", es);
        // A drawing without representations has none of the system's to replace.
        if (reps == nullptr) return es == Korv::eKeyAbsent ? Korv::eOk : es;
        KvDbDictionaryIterator* it = reps->newIterator();
        for (; it != nullptr && !it->done(); it->next()) {
            KvDbObject* rep = nullptr;
            if (kvdbOpenObject(rep, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
            if (isSystemObject(rep)) system.push_back(rep->objectId());
            rep->close();
        }
        delete it;
        reps->close();
    }
    // A replacement for each: a copy of the host's standard representation of the class it
    // derives from.
    const std::wstring suffix = QelResMgr::getString(L"ZevaBaseUi", 10216);
    for (KvDbObjectId id : system) {
        QelDbDispRep* rep = nullptr;
        if ((es = kvdbOpenObject(rep, id, KvDb::kForRead)) != Korv::eOk) return es;
        const std::wstring name = std::wstring(rep->displayName()) + suffix;
        const KvRxClass* plain = dispRepsHostClass(rep->isA());
        bool extension = false;
        const KvRxClass* host = dispRepsExchangedClass(plain, extension);
        KvDbObjectId source;
        const std::wstring hostName = host != nullptr ? dispRepsUpper(host->name()) : L"";
        const bool eligible = !hostName.empty() && hostName != L"QELDBDISPREP";
        if (eligible) (void)findHostDisplayRep(db, rep, source);
        rep->close();
        KvDbObjectId replacement;
        if (eligible) {
            // A drawing that holds no design representation of members (one filed before there
            // were any) still shows its members in the copy, through the plain host representation.
            if (source.isNull() && host != plain && !qelarch::standardDispRepClassFor(plain)) {
                host = plain;
                source = QelDispRepManager::getDispRep(db, host);
            }
            KvDbObjectId made;
            if (!source.isNull()) {
                const std::wstring key = std::wstring(host->name()) + L"$" + name;
                if (QelDispRepManager::duplicateDispRep(db, source, name.c_str(), key.c_str(), made) == Korv::eOk) {
                    replacement = made;
                    dispRepsCopyDefaults(id, replacement);
                }
            }
        }
        displayRepMap[id] = replacement;
    }
    // The sets show the replacements instead.
    KvDbDictionary* sets = dispRepsOpenRootEntry(db, L"QEL_DISP_REP_SETS", es);
    if (sets == nullptr) return es == Korv::eKeyAbsent ? Korv::eOk : es;
    // A set that cannot be changed would go on showing a system representation, which the
    // removal erases: every set is tried, the first refusal is the result.
    Korv::ErrorStatus result = Korv::eOk;
    KvDbDictionaryIterator* it = sets->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        QelDbDispRepSet* set = nullptr;
        if (Korv::ErrorStatus opened = kvdbOpenObject(set, it->objectId(), KvDb::kForWrite); opened != Korv::eOk) {
            zeva::keepFirstFailure(result, opened);
            continue;
        }
        for (const auto& [systemRep, replacement] : displayRepMap) {
            const auto& shown = set->dispReps();
            if (std::find(shown.begin(), shown.end(), systemRep) == shown.end()) continue;
            (void)set->removeDispRep(systemRep);
            if (!replacement.isNull()) (void)set->addDispRep(replacement);
        }
        set->close();
    }
    delete it;
    sets->close();
    return result;
}

Korv::ErrorStatus JnUiObjectFreeJob::purgeAttachments(KvDbObject* object, JnUiObjectIdList& graph) {
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbGeo::cast(object) == nullptr && !qeldisplay::takesDispPropsOverrides(object)) return Korv::eOk;
    // Overrides of system representations: their properties go over to the replacement, unless
    // the object has its own for it already, and the system ones are removed.
    std::vector<KvDbObjectId> systemReps;
    const int count = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(object, i);
        if (record == nullptr) continue;
        KvDbObject* rep = nullptr;
        if (kvdbOpenObject(rep, record->dispRepId(), KvDb::kForRead) != Korv::eOk) continue;
        const bool system = isSystemObject(rep);
        rep->close();
        if (system) systemReps.push_back(record->dispRepId());
    }
    if (!systemReps.empty()) {
        if (!object->isWriteEnabled())
            if (Korv::ErrorStatus es = object->upgradeOpen(); es != Korv::eOk) return es;
        for (KvDbObjectId systemRep : systemReps) {
            const auto found = displayRepMap.find(systemRep);
            if (found != displayRepMap.end() && !found->second.isNull())
                dispRepsTransferOverride(object, systemRep, found->second);
            (void)qeldisplay::removeOverride(object, systemRep);
        }
    }
    const KvDbObjectId extension = object->extensionDictionary();
    if (extension.isNull()) return Korv::eOk;
    KvDbDictionary* dictionary = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(dictionary, extension, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    (void)collectDictionaryEntries(dictionary, graph, false);
    dictionary->close();
    return Korv::eOk;
}

/// \file Reading an object's work positions back from its property sets.
#include <memory>

#include "JnDbPropertySetsImpl.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"
#include "kvdb/KvDbDictionary.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qelproject/QelPropertySets.h"

namespace {

/// The entries of the object's "QEL_PROPERTY_SETS" (none made): 15 without extension
/// dictionary or sets dictionary, else the failing lookup's status.
Korv::ErrorStatus setsOf(const KvDbObjectId& objectId, std::vector<KvDbObjectId>& entries) {
    KvDbObjectId extension;
    if (Korv::ErrorStatus es = JnDbUtils::getExtDictId(objectId, extension, false); es != Korv::eOk) return es;
    if (extension.isNull()) return Korv::eNothingThere;
    KvDbDictionary* sets = nullptr;
    if (Korv::ErrorStatus es = JnDbUtils::getQelPropertySetsDictId(extension, sets, KvDb::kForRead, false);
        es != Korv::eOk)
        return es;
    if (sets == nullptr) return Korv::eNothingThere;
    std::unique_ptr<KvDbDictionaryIterator> it(sets->newIterator());
    sets->close();
    for (; !it->done(); it->next()) entries.push_back(it->objectId());
    return Korv::eOk;
}

Korv::ErrorStatus definitionName(const QelDbPropertySet* set, std::wstring& name, int& count) {
    QelDbPropertySetDef* def = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(def, set->propertySetDef(), KvDb::kForRead); es != Korv::eOk) return es;
    count = def->numPropertyDefs();
    def->close();
    return QelDict::recordName(set->propertySetDef(), name);
}

/// One set's work position into the material. `workPosition` tells whether the set holds one
/// (false too for a set that cannot be opened, which cannot tell): 3 for a set that holds none,
/// else the first failing step's status (the open, its definition, the record).
Korv::ErrorStatus readWorkPosition(const KvDbObjectId& setId, JnDbExtCatalogData& material, bool switchCodes,
                                   bool& workPosition) {
    workPosition = false;
    QelDbPropertySet* set = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(set, setId, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbObject* object = set;
    if (!QzVoDRecordManager::instance().hasXRecord(object, zgps::kWorkPositionKey)) {
        set->close();
        return Korv::eBadInput;
    }
    workPosition = true;
    std::wstring name;
    int count = 0;
    if (Korv::ErrorStatus es = definitionName(set, name, count); es != Korv::eOk) {
        set->close();
        return es;
    }
    // Properties by caption while the set has at most the members, else by position;
    // the xrecord then gives what it holds over them.
    const bool byName = count <= JnDbExtCatalogData::kMemberCount - 1;
    for (int i = 0; i < count && i < set->numProperties(); ++i) {
        _variant_t value;
        if (set->getValueAt(i, value) != Korv::eOk) continue;
        if (byName) (void)material.setMember(set->propertyNameAt(i), value);
        else (void)material.setMember(i, value);
    }
    const Korv::ErrorStatus es = zgps::readSetXRecord(set, material, switchCodes);
    set->close();
    return es;
}

} // namespace

Korv::ErrorStatus JnDbPropertySetManager::getPropertySetData(const KvDbObjectId& setId, QelRmCString& name,
                                                             int& count) {
    QelDbPropertySet* set = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(set, setId, KvDb::kForRead); es != Korv::eOk) return es;
    std::wstring text;
    const Korv::ErrorStatus es = definitionName(set, text, count);
    set->close();
    if (es == Korv::eOk) name = text.c_str();
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::getPropertySetDataFromObject(const KvDbObjectId& setId,
                                                                       JnDbExtCatalogData& material) {
    bool workPosition = false;
    return readWorkPosition(setId, material, mbSwitchCodes, workPosition);
}

Korv::ErrorStatus JnDbPropertySetManager::getPropertySetDataFromObject(const KvDbObjectId& objectId,
                                                                       JnDbExtCatalogDataGroup& group,
                                                                       KvDbObjectIdArray& setIds,
                                                                       std::vector<UnreadableSet>* unreadable) {
    std::vector<KvDbObjectId> entries;
    if (Korv::ErrorStatus es = setsOf(objectId, entries); es != Korv::eOk) return es;
    Korv::ErrorStatus first = Korv::eOk;
    for (const KvDbObjectId& entry : entries) {
        JnDbExtCatalogDataGroup position;
        position.reset();
        bool workPosition = false;
        const Korv::ErrorStatus es = readWorkPosition(entry, position, mbSwitchCodes, workPosition);
        if (es == Korv::eOk) {
            position.setType(JnDbExtCatalogDataGroup::kPosition);
            group.getChilds().Add(position);
            setIds.append(entry);
            continue;
        }
        // Objects carry sets of their own besides their work positions: those are not ours.
        if (es == Korv::eBadInput && !workPosition) continue;
        if (first == Korv::eOk) first = es;
        if (unreadable != nullptr) unreadable->push_back(UnreadableSet{objectId, entry, es});
    }
    return first;
}

Korv::ErrorStatus JnDbPropertySetManager::getPropertySetDataNamedFromObject(const KvDbObjectId& objectId,
                                                                            JnDbExtCatalogDataGroup& group,
                                                                            QzArray<CString>& names) {
    std::vector<KvDbObjectId> entries;
    if (Korv::ErrorStatus es = setsOf(objectId, entries); es != Korv::eOk) return es;
    for (const KvDbObjectId& entry : entries) {
        QelRmCString name;
        int count = 0;
        if (getPropertySetData(entry, name, count) != Korv::eOk) continue;
        JnDbExtCatalogDataGroup position;
        position.reset();
        if (getPropertySetDataFromObject(entry, position) != Korv::eOk) continue;
        position.setType(JnDbExtCatalogDataGroup::kPosition);
        group.getChilds().Add(position);
        names.Add(name);
    }
    return names.GetSize() == 0 ? Korv::eBadInput : Korv::eOk;
}

Korv::ErrorStatus JnDbPropertySetManager::getPropertySetDataNamedFromObject(const KvDbObjectId& objectId,
                                                                            const wchar_t* definitionName,
                                                                            JnDbExtCatalogData& material) {
    std::vector<KvDbObjectId> entries;
    if (setsOf(objectId, entries) != Korv::eOk) return Korv::eNothingThere;
    for (const KvDbObjectId& entry : entries) {
        QelRmCString name;
        int count = 0;
        if (getPropertySetData(entry, name, count) != Korv::eOk) continue;
        if (definitionName != nullptr && name == definitionName) return getPropertySetDataFromObject(entry, material);
    }
    return Korv::eBadInput;
}

Korv::ErrorStatus JnDbPropertySetManager::getPropertySetDataNamedFromObject(const KvDbObjectId& objectId,
                                                                            QzPropSetData& request) {
    std::vector<KvDbObjectId> entries;
    if (setsOf(objectId, entries) != Korv::eOk) return Korv::eNothingThere;
    for (const KvDbObjectId& entry : entries) {
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, entry, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name;
        int count = 0;
        if (definitionName(set, name, count) != Korv::eOk || request.name != name.c_str()) {
            set->close();
            continue;
        }
        KvDbObject* object = set;
        if (!QzVoDRecordManager::instance().hasXRecord(object, zgps::kWorkPositionKey)) {
            set->close();
            return Korv::eBadInput;
        }
        // Only positions the caller made are filled: the value list never grows.
        for (INT_PTR i = 0; i < request.propNames.GetSize() && i < request.propValues.GetSize(); ++i) {
            int id = -1;
            std::wstring text;
            if (set->propertyIdByName(request.propNames[i].GetString(), id) != Korv::eOk) continue;
            if (set->getValueTextAt(id, text) != Korv::eOk) continue;
            request.propValues[i] = text.c_str();
        }
        set->close();
        return Korv::eOk;
    }
    return Korv::eBadInput;
}

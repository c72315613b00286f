/// \file The property-set manager: the definition cache, definition names, attaching a
/// material to an object and erasing its set again.
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"

#include <memory>
#include <set>

#include "JnDbPropertySetsImpl.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelRmCString.h"
#include "qelproject/QelPropertySets.h"
#include "core/ZevaGaebExportDbModule.h"

namespace {
uint64_t drawingSerial(KvDbDatabase* db) { return db != nullptr ? db->serialNumber() : 0; }
} // namespace

JnDbPropertySetManager& JnDbPropertySetManager::instance() {
    // Owned by the module, so that its caches go when the module is unloaded.
    static JnDbPropertySetManager manager;
    return manager;
}

JnDbPropertySetManager::JnDbPropertySetManager() = default;
JnDbPropertySetManager::~JnDbPropertySetManager() = default;

void JnDbPropertySetManager::cleanMaterialDefinitionCache() { mMaterialDefinitions.clear(); }

int JnDbPropertySetManager::cachedDefinitions() const {
    int n = 0;
    for (JnDbDataCacheDefinition* e = mMaterialDefinitions.first(); e != nullptr; e = e->next()) ++n;
    return n;
}

namespace {

JnDbDataCacheDefinition keyOf(const JnDbExtCatalogData& material, bool forStyles) {
    JnDbDataCacheDefinition key;
    key.mMatId = material.getMatId();
    key.mName = material.getName();
    key.mCatalogType = material.getCatalogType();
    key.mAppliesToObjects = !forStyles;
    key.mDrawing = drawingSerial(zg::workingDrawing());
    return key;
}

/// A cached definition is used only while it is a definition of the working drawing.
bool usable(const KvDbObjectId& id) {
    KvDbDatabase* db = zg::workingDrawing();
    return !id.isNull() && id.isValid() && !id.isErased() && id.database() == db;
}

KvDbObjectId idFromValue(int64_t value) {
    KvDbObjectId id;
    id.setFromOldId(value);
    return id;
}

/// Retries an operation once under the document lock when it reports 320.
template <class Op>
Korv::ErrorStatus withLockRetry(Op op) {
    Korv::ErrorStatus es = op();
    if (es != Korv::eLockViolation) return es;
    KvDbDatabase* db = zg::workingDrawing();
    KvApDocument* doc = kvDocManager() != nullptr && db != nullptr ? kvDocManager()->document(db) : nullptr;
    if (doc == nullptr || kvDocManager()->lockDocument(doc) != Korv::eOk) return es;
    es = op();
    // The lock is released on every path.
    (void)kvDocManager()->unlockDocument(doc);
    return es;
}

std::vector<std::wstring> toVector(const QelRmCStringArray& list) {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(list[i].GetString());
    return out;
}

} // namespace

bool JnDbPropertySetManager::findMaterialDefinition(const JnDbExtCatalogData& material, bool forStyles,
                                                    int64_t& definitionId, bool add) {
    const JnDbDataCacheDefinition key = keyOf(material, forStyles);
    if (JnDbDataCacheDefinition* found = mMaterialDefinitions.find(key)) {
        if (usable(found->mDefinitionId)) {
            definitionId = static_cast<int64_t>(found->mDefinitionId.asOldId());
            return true;
        }
        // Erased behind the cache (or never of this drawing): forget it.
        (void)mMaterialDefinitions.remove(found);
        delete found;
    }
    if (add) {
        auto* element = new JnDbDataCacheDefinition(key);
        element->mDefinitionId = idFromValue(definitionId);
        (void)mMaterialDefinitions.insert(element);
    }
    return false;
}

Korv::ErrorStatus JnDbPropertySetManager::getValidMaterialDefinitionName(const JnDbExtCatalogData& material,
                                                                         CString& name, bool forStyles) {
    const wchar_t* catalogue = JnDbExtCatalogsManager::getExtCatalogName(material.getCatalogType(), false);
    if (catalogue == nullptr) return Korv::eBadInput;
    CString valid = material.getName();
    QzDbUtils::makeStrRecordNameValid(valid);
    const CString owner = JnDbUtils::loadText(forStyles ? 1026 : 1032);
    const CString source =
        JnDbUtils::loadText(material.getMatId().getApplySrc() == JnDbMatId::kObjectSelection ? 5373 : 5372);
    name.Format(L"%s - %s_%s_%s", catalogue, valid.GetString(), owner.GetString(), source.GetString());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbPropertySetManager::getUniqueMaterialDefinitionName(const QelDictPropertySetDef& dict,
                                                                          const CString& base, CString& name) {
    KvDbObjectId taken;
    if (dict.getIdExact(base.GetString(), taken) != Korv::eOk) {
        name = base;
        return Korv::eOk;
    }
    for (int n = 1; n <= 9999; ++n) {
        CString candidate;
        candidate.Format(L"%s_%d", base.GetString(), n);
        if (dict.getIdExact(candidate.GetString(), taken) != Korv::eOk) {
            name = candidate;
            return Korv::eOk;
        }
    }
    return Korv::eDataMissing;
}

Korv::ErrorStatus JnDbPropertySetManager::setPropertySetDefinitionOnObject(const KvDbObjectId& objectId,
                                                                           const JnDbExtCatalogData& material,
                                                                           KvDbObjectId& setId) {
    KvRxClass* cls = QzDbUtils::getClass(objectId, false);
    if (cls == nullptr) return Korv::eNothingThere;
    const bool forStyles = cls->isDerivedFrom(QelDbStyle::desc());
    QzArray<CString> classes;
    classes.Add(CString(cls->name()));
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(zg::workingDrawing());
    const bool suspend = graph != nullptr && !graph->isSuspended();
    if (suspend) graph->suspend();
    CString name;
    const Korv::ErrorStatus named = getValidMaterialDefinitionName(material, name, forStyles);
    KvDbObjectId definitionId;
    Korv::ErrorStatus es = Korv::eOk;
    // A catalogue type without a name gives no definition name: nothing is attached.
    if (named != Korv::eOk) es = named;
    if (es == Korv::eOk) {
        es = createPropertySetDefinition(name, classes, material, forStyles, definitionId);
        if (es == Korv::eNullPointer) es = Korv::eOk; // the definition existed
    }
    if (es == Korv::eOk) {
        es = createPropertySet(objectId, definitionId, setId);
        if (es == Korv::eNullPointer) es = Korv::eOk; // the object carried the set
    }
    if (es == Korv::eOk) es = applyPropertySetData(setId, material);
    if (suspend) graph->resume();
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::createPropertySetDefinition(const CString& name,
                                                                      const QzArray<CString>& classes,
                                                                      const JnDbExtCatalogData& material,
                                                                      bool forStyles, KvDbObjectId& definitionId) {
    KvDbDatabase* db = zg::workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    QelDictPropertySetDef dict(db);
    KvDbObjectId formatId;
    if (!dict.isUsable() || qelproject::standardDataFormat(db, formatId) != Korv::eOk) return Korv::eBadInput;
    int64_t found = 0;
    if (findMaterialDefinition(material, forStyles, found, false)) {
        definitionId = idFromValue(found);
        QelDbPropertySetDef* def = nullptr;
        if (kvdbOpenObject(def, definitionId, KvDb::kForRead) == Korv::eOk) {
            if (def->isStyleBased() == forStyles) {
                QelRmCStringArray filter;
                for (const std::wstring& c : def->appliesToFilter()) filter.append(c.c_str());
                const INT_PTR before = filter.GetSize();
                for (const CString& c : classes) JnDbUtils::addUniqueStrToArray(c, filter);
                if (filter.GetSize() > before && def->upgradeOpen() == Korv::eOk)
                    (void)def->setAppliesToFilter(toVector(filter));
            }
            def->close();
        }
        return Korv::eNullPointer;
    }
    std::unique_ptr<QelDbPropertySetDef> def(new QelDbPropertySetDef());
    std::vector<std::wstring> filter;
    for (const CString& c : classes) filter.emplace_back(c.GetString());
    (void)def->setAppliesToFilter(filter);
    (void)def->setIsStyleBased(forStyles);
    (void)def->setAppliesToObjects(!forStyles);
    for (int j = 0; j < JnDbExtCatalogData::kMemberCount; ++j) {
        _variant_t value;
        Jn_String_Bool_Int_Long data;
        if (Korv::ErrorStatus es = material.getMember(j, value, data); es != Korv::eOk) return es;
        QelPropertyDef property;
        property.name = data.mString.GetString();
        property.description = data.mString.GetString();
        if (!qelproject::dataTypeOfValueKind(data.mInt, property.dataType)) return Korv::eBadInput;
        property.defaultValue = value.vt == VT_BSTR && value.bstrVal == nullptr ? _variant_t(L"") : value;
        property.dataFormat = formatId;
        property.displayOrder = j;
        // Shown, and managed by the tender export only.
        property.automatic = false;
        property.visible = true;
        property.readOnly = true;
        if (Korv::ErrorStatus es = def->addPropertyDef(property); es != Korv::eOk) return es;
        def->announcePropertyAdded();
    }
    CString recordName;
    if (Korv::ErrorStatus es = getUniqueMaterialDefinitionName(dict, name, recordName); es != Korv::eOk) return es;
    QelDbPropertySetDef* raw = def.release();
    KvDbObjectId added;
    if (Korv::ErrorStatus es = dict.addNewRecord(recordName.GetString(), raw, added); es != Korv::eOk) {
        delete raw;
        return es;
    }
    definitionId = added;
    QelDbPropertySetDef* open = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(open, added, KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = zgps::writeDefinitionXRecord(open, material);
        open->close();
    }
    int64_t value = static_cast<int64_t>(added.asOldId());
    (void)findMaterialDefinition(material, forStyles, value, true);
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::createPropertySet(const KvDbObjectId& objectId,
                                                            const KvDbObjectId& definitionId, KvDbObjectId& setId) {
    setId = KvDbObjectId();
    KvDbObjectId extension;
    if (Korv::ErrorStatus es = JnDbUtils::getExtDictId(objectId, extension, true); es != Korv::eOk) return es;
    if (extension.isNull()) return Korv::eNothingThere;
    KvDbDictionary* sets = nullptr;
    if (Korv::ErrorStatus es = JnDbUtils::getQelPropertySetsDictId(extension, sets, KvDb::kForRead, true);
        es != Korv::eOk)
        return es;
    if (sets == nullptr) return Korv::eNothingThere;
    std::unique_ptr<KvDbDictionaryIterator> it(sets->newIterator());
    sets->close();
    for (; it != nullptr && !it->done(); it->next()) {
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
        const bool same = set->propertySetDef() == definitionId;
        set->close();
        if (same) {
            setId = it->objectId();
            return Korv::eNullPointer;
        }
    }
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, objectId, KvDb::kForWrite); es != Korv::eOk) return es;
    // The host makes the set whole or not at all: its properties are those of the definition.
    const Korv::ErrorStatus es = qelproject::attachPropertySet(object, definitionId, setId);
    object->close();
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::applyPropertySetData(const KvDbObjectId& setId,
                                                               const JnDbExtCatalogData& material) {
    QelDbPropertySet* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForWrite) != Korv::eOk) return Korv::eNothingThere;
    QelDbPropertySetDef* def = nullptr;
    if (kvdbOpenObject(def, set->propertySetDef(), KvDb::kForRead) != Korv::eOk) {
        set->close();
        return Korv::eKeyOrClassMissing;
    }
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < def->numPropertyDefs(); ++i) {
        int id = -1;
        es = set->propertyIdByName(def->propertyDefAt(i)->name.c_str(), id);
        if (es != Korv::eOk || id < 0 || id >= JnDbExtCatalogData::kMemberCount) continue;
        _variant_t value;
        Jn_String_Bool_Int_Long data;
        es = material.getMember(id, value, data);
        if (es == Korv::eOk) {
            if (value.vt == VT_BSTR && value.bstrVal == nullptr) value = _variant_t(L"");
            es = set->setValueAt(id, value);
        }
    }
    (void)zgps::writeSetXRecord(set, material);
    def->close();
    set->close();
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::erasePropertySet(const KvDbObjectId& setId) {
    KvDbObjectId definitionId;
    {
        QelDbPropertySet* set = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(set, setId, KvDb::kForRead); es != Korv::eOk) return es;
        definitionId = set->propertySetDef();
        set->close();
    }
    Korv::ErrorStatus es = withLockRetry([&] {
        KvDbObject* set = nullptr;
        Korv::ErrorStatus open = kvdbOpenObject(set, setId, KvDb::kForWrite);
        if (open != Korv::eOk) return open;
        const Korv::ErrorStatus erased = set->erase();
        set->close();
        return erased;
    });
    if (es != Korv::eOk) return es;
    KvDbObjectIdArray users;
    if ((es = getPropertySetsFromPropertySetDef(definitionId, users)) != Korv::eOk) return es;
    QelRmCStringArray inUse;
    for (int i = 0; i < users.length(); ++i) {
        KvDbObjectId owner;
        if (zgps::ownerOfSet(users[i], owner) != Korv::eOk) continue;
        if (KvRxClass* cls = QzDbUtils::getClass(owner, false)) JnDbUtils::addUniqueStrToArray(cls->name(), inUse);
    }
    QelDbPropertySetDef* def = nullptr;
    if ((es = kvdbOpenObject(def, definitionId, KvDb::kForRead)) != Korv::eOk) return es;
    if (static_cast<INT_PTR>(def->appliesToFilter().size()) > inUse.GetSize()) {
        es = withLockRetry([&] { return def->upgradeOpen(); });
        // The definition stays, even unused: purging removes it.
        if (es == Korv::eOk) es = def->setAppliesToFilter(toVector(inUse));
    }
    def->close();
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::getPropertySetsFromPropertySetDef(const KvDbObjectId& definitionId,
                                                                            KvDbObjectIdArray& sets) {
    std::vector<std::wstring> filter;
    {
        QelDbPropertySetDef* def = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(def, definitionId, KvDb::kForRead); es != Korv::eOk) return es;
        filter = def->appliesToFilter();
        def->close();
    }
    const QzDbDefinesManager& kinds = QzDbDefinesManager::instance();
    std::set<KvDbObjectId> seen;
    for (const std::wstring& name : filter) {
        KvRxClass* cls = kvrxFindKvRxClass(name.c_str());
        const int kind = cls != nullptr ? kinds.objectFromClass(cls) : -1;
        JnDbObjectDatas* objects = nullptr;
        if (kind < 0 || QzDbObjectIdManager::instance().getObjectIds(kind, objects) != Korv::eOk) continue;
        for (int i = 0; i < objects->QelStrObjIdList::length(); ++i) {
            KvDbObjectId extension;
            if (JnDbUtils::getExtDictId(objects->idAt(i), extension, false) != Korv::eOk || extension.isNull())
                continue;
            KvDbDictionary* dict = nullptr;
            if (JnDbUtils::getQelPropertySetsDictId(extension, dict, KvDb::kForRead, false) != Korv::eOk) continue;
            std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
            dict->close();
            for (; !it->done(); it->next()) {
                QelDbPropertySet* set = nullptr;
                if (kvdbOpenObject(set, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
                const bool match = set->propertySetDef() == definitionId;
                set->close();
                if (match && seen.insert(it->objectId()).second) sets.append(it->objectId());
            }
        }
    }
    return Korv::eOk;
}

namespace zgps {
Korv::ErrorStatus ownerOfSet(const KvDbObjectId& setId, KvDbObjectId& object) {
    if (zg::workingDrawing() == nullptr) return Korv::eNothingThere;
    KvDbObject* set = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(set, setId, KvDb::kForRead); es != Korv::eOk) return es;
    const KvDbObjectId setsId = set->ownerId();
    set->close();
    KvDbObject* sets = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(sets, setsId, KvDb::kForRead); es != Korv::eOk) return es;
    const bool plain = sets->isA() == KvDbDictionary::desc();
    const KvDbObjectId extensionId = sets->ownerId();
    sets->close();
    if (!plain) return Korv::eDataMissing;
    KvDbObject* extension = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(extension, extensionId, KvDb::kForRead); es != Korv::eOk) return es;
    const bool dictionary = extension->isA() == KvDbDictionary::desc();
    object = extension->ownerId();
    extension->close();
    return dictionary ? Korv::eOk : Korv::eDataMissing;
}
} // namespace zgps

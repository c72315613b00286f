// Property sets of exported spaces and zones: the names from the module texts and the
// space extension's configuration, the definition made on demand, and the numbers.
#include <climits>
#include <cwchar>
#include <memory>
#include <cwctype>

#include "JnDbExportManagerImp.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvwin/modules.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelproject/QelDbXmlSettingsFiller.h"
#include "qelproject/QelPropertySets.h"

namespace {
constexpr const wchar_t* kItemPath = L"//Configuration/Item[@UID = \"%d\"]";
constexpr const wchar_t* kPropertyPath = L"/Property[@UID = \"%d\"]";

std::wstring path(const wchar_t* format, int uid) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, uid);
    return buffer;
}

KvRxClass* targetClassOf(KvDbObjectId id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvRxClass* cls = obj->isA();
    obj->close();
    return cls;
}
} // namespace

namespace jnexport {
// The number of a number text: the run of digits that ends the text once everything
// after its last digit is dropped; 0 without digits. A run beyond 32 bits saturates.
int numberOf(const wchar_t* text) {
    const std::wstring t = text ? text : L"";
    size_t end = t.size();
    while (end > 0 && !(t[end - 1] >= L'0' && t[end - 1] <= L'9')) --end;
    size_t begin = end;
    while (begin > 0 && t[begin - 1] >= L'0' && t[begin - 1] <= L'9') --begin;
    long long value = 0;
    for (size_t i = begin; i < end; ++i) {
        value = value * 10 + (t[i] - L'0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}
} // namespace jnexport

Korv::ErrorStatus JnDbExportManagerImp::readSpaceExConfig() {
    try {
        QelDbXmlSettingsFiller reader(L"QelSpaceExConfig.xml", GetModuleHandleW(L"QelSpaceExDb"));
        Korv::ErrorStatus es = reader.load();
        // A file that is there but damaged is said, by its path; the names keep
        // their defaults. A missing file is the usual case and says nothing.
        if (es == Korv::eInvalidFormat)
            kvutPrintf(L"\n%s %s\n", jnexport::text(5398).c_str(), reader.foundPath().c_str());
        if (es != Korv::eOk) return es;
        struct Item {
            int uid;
            int properties[4];
            std::wstring* targets[4];
        };
        const Item items[] = {
            {101, {1011, 1012, 1013, 1014}, {&spaceSetName, &spaceNumberProperty, nullptr, nullptr}},
            {102, {1021, 1022, 1023, 1024}, {&zoneSetName, &zoneNumberProperty, nullptr, nullptr}},
        };
        for (const Item& item : items) {
            if ((es = reader.clearPath()) != Korv::eOk) return es;
            if ((es = reader.pushPath(path(kItemPath, item.uid).c_str())) != Korv::eOk) return es;
            for (int p = 0; p < 4; ++p) {
                if ((es = reader.pushPath(path(kPropertyPath, item.properties[p]).c_str())) != Korv::eOk) return es;
                std::wstring value;
                if (reader.readText(L"Value", value) == Korv::eOk && item.targets[p] != nullptr)
                    *item.targets[p] = value;
                if ((es = reader.popPath()) != Korv::eOk) return es;
            }
        }
        return reader.clearPath();
    } catch (...) {
        return Korv::eWrongItemType; // 53 in the reader's terms: the reader threw
    }
}

Korv::ErrorStatus JnDbExportManagerImp::exportProperties(KvDbObjectId target, const CString& number, const CString&) {
    KvDbObjectId def;
    (void)ensurePropertySetDefinition(target, def);
    return setNumberProperties(target, def, number);
}

Korv::ErrorStatus JnDbExportManagerImp::ensurePropertySetDefinition(KvDbObjectId target, KvDbObjectId& defId) {
    defId = KvDbObjectId();
    KvRxClass* cls = targetClassOf(target);
    const bool isSpace = cls == QelDbSpace::desc();
    if (!isSpace && cls != QelDbZone::desc()) return Korv::eNotApplicable;
    KvDbDatabase* db = target.database();
    const std::wstring& setName = isSpace ? spaceSetName : zoneSetName;
    QelDictPropertySetDef dict(db);
    if (!dict.isUsable()) return Korv::eBadInput;
    Korv::ErrorStatus es = Korv::eOk;
    defId = dict.getAt(setName.c_str());
    if (defId.isNull()) {
        es = QelDbPropertySetDef::create(db, setName.c_str(), defId);
        if (es != Korv::eOk) return Korv::eKeyOrClassMissing;
        QelDbPropertySetDef* def = nullptr;
        if ((es = kvdbOpenObject(def, defId, KvDb::kForWrite)) != Korv::eOk) return es;
        (void)def->setAppliesToFilter({cls->name()});
        (void)def->setAppliesToObjects(cls->isDerivedFrom(KvDbEntity::desc()));
        def->close();
    }
    KvDbObjectId format;
    (void)qelproject::standardDataFormat(db, format);
    QelPropertyDef wanted[3];
    wanted[0].name = isSpace ? spaceAutoProperty : zoneAutoProperty;
    wanted[0].automatic = true;
    wanted[0].autoSourceClass = cls->name();
    wanted[0].autoQueryClass = std::wstring(L"QelQuery") + cls->name();
    wanted[0].autoSourceId = isSpace ? 539 : 504;
    wanted[1].name = isSpace ? spaceNumberProperty : zoneNumberProperty;
    wanted[1].dataType = QelPropertyDataType::kInteger;
    wanted[1].defaultValue = _variant_t(static_cast<long>(101));
    wanted[1].description = wanted[1].name;
    wanted[2].name = isSpace ? spaceAreasNumberProperty : zoneAreasNumberProperty;
    wanted[2].dataType = QelPropertyDataType::kText;
    wanted[2].defaultValue = _variant_t(L"01");
    wanted[2].description = wanted[2].name;
    QelDbPropertySetDef* def = nullptr;
    if ((es = kvdbOpenObject(def, defId, KvDb::kForRead)) != Korv::eOk) return es;
    for (QelPropertyDef& p : wanted) {
        if (def->propertyDef(p.name.c_str()) != nullptr) continue;
        if (!def->isWriteEnabled() && (es = def->upgradeOpen()) != Korv::eOk) break;
        p.displayOrder = def->numPropertyDefs();
        p.dataFormat = format;
        p.readOnly = false;
        p.visible = true;
        es = def->addPropertyDef(p);
        if (es == Korv::eOk) def->announcePropertyAdded();
    }
    def->close();
    return es;
}

Korv::ErrorStatus JnDbExportManagerImp::openPropertySetsDictionary(KvDbObjectId target, KvDbObject*& dictionary) {
    dictionary = nullptr;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, target, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    Korv::ErrorStatus es = Korv::eOk;
    if (obj->extensionDictionary().isNull()) {
        es = obj->upgradeOpen();
        if (es == Korv::eOk) es = obj->createExtensionDictionary();
    }
    const KvDbObjectId extId = obj->extensionDictionary();
    obj->close();
    if (es != Korv::eOk) return es;
    KvDbDictionary* ext = nullptr;
    if ((es = kvdbOpenObject(ext, extId, KvDb::kForWrite)) != Korv::eOk) return es;
    KvDbObjectId setsId;
    if (ext->getAt(QelDbPropertySet::dictionaryName(), setsId) != Korv::eOk) {
        auto* sets = new KvDbDictionary();
        es = ext->setAt(QelDbPropertySet::dictionaryName(), sets, setsId);
        if (es == Korv::eOk) sets->close();
        else delete sets;
    }
    ext->close();
    if (es != Korv::eOk) return es;
    return kvdbOpenObject(dictionary, setsId, KvDb::kForWrite);
}

Korv::ErrorStatus JnDbExportManagerImp::setNumberProperties(KvDbObjectId target, KvDbObjectId defId,
                                                            const CString& number) {
    KvRxClass* cls = targetClassOf(target);
    const bool isSpace = cls == QelDbSpace::desc();
    if (!isSpace && cls != QelDbZone::desc()) return Korv::eNotApplicable;
    const std::wstring& numberName = isSpace ? spaceNumberProperty : zoneNumberProperty;
    const std::wstring& textName = isSpace ? spaceAreasNumberProperty : zoneAreasNumberProperty;
    const int digits = jnexport::numberOf(number.GetString());
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, target, KvDb::kForWrite) != Korv::eOk) return Korv::eNothingThere;
    KvDbObjectId attached;
    (void)qelproject::attachPropertySet(obj, defId, attached); // 23 when it carries one already
    obj->close();
    KvDbObject* dictObj = nullptr;
    Korv::ErrorStatus es = openPropertySetsDictionary(target, dictObj);
    KvDbDictionary* dict = KvDbDictionary::cast(dictObj);
    if (es != Korv::eOk || dict == nullptr) {
        if (dictObj != nullptr) dictObj->close();
        return Korv::eNothingThere;
    }
    KvDbObjectId setId;
    std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done() && setId.isNull(); it->next()) {
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
        if (set->propertySetDef() == defId) setId = it->objectId();
        set->close();
    }
    dict->close();
    if (setId.isNull()) return Korv::eKeyAbsent;
    QelDbPropertySetDef* def = nullptr;
    if ((es = kvdbOpenObject(def, defId, KvDb::kForRead)) != Korv::eOk) return es;
    const bool hasText = def->propertyDef(textName.c_str()) != nullptr;
    const bool hasNumber = def->propertyDef(numberName.c_str()) != nullptr;
    def->close();
    QelDbPropertySet* set = nullptr;
    if ((es = kvdbOpenObject(set, setId, KvDb::kForWrite)) != Korv::eOk) return es;
    // A set made before the definition gained properties learns their names.
    if ((hasText && !set->knowsProperty(textName.c_str())) || (hasNumber && !set->knowsProperty(numberName.c_str())))
        (void)set->setPropertySetDef(defId);
    if (hasText) es = set->setValue(textName.c_str(), _variant_t(number.GetString()));
    if (hasNumber) es = set->setValue(numberName.c_str(), _variant_t(static_cast<long>(digits)));
    set->close();
    return es;
}

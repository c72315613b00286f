// Property-set definitions, data formats and property sets.
#include "qelproject/QelPropertySets.h"

#include "qelbase/QelQuery.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "QelPropertyFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbPropertyDataFormat, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbPropertySetDef, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbPropertySet, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS(QelDictPropertySetDef, QelDict)

namespace {
constexpr Korv::Int16 kFormatVersion = 1;
constexpr Korv::Int16 kDefVersion = 3; // 3: applies to all, automatic sources by class
constexpr Korv::Int16 kSetVersion = 1;

bool knownDataType(QelPropertyDataType t) {
    switch (t) {
    case QelPropertyDataType::kInteger:
    case QelPropertyDataType::kText:
    case QelPropertyDataType::kTrueFalse:
    case QelPropertyDataType::kReal: return true;
    }
    return false;
}

bool sameIgnoringCase(const std::wstring& a, const wchar_t* b) {
    if (a.size() != std::wcslen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// A number with `decimals` decimals, then the zero suppressions.
std::wstring fixedText(double value, int decimals, bool trailing, bool leading) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.*f", decimals, value);
    std::wstring text = buffer;
    if (trailing && text.find(L'.') != std::wstring::npos) {
        while (!text.empty() && text.back() == L'0') text.pop_back();
        if (!text.empty() && text.back() == L'.') text.pop_back();
    }
    if (leading) {
        const size_t digits = text[0] == L'-' ? 1 : 0;
        if (text.compare(digits, 2, L"0.") == 0) text.erase(digits, 1);
    }
    return text;
}
} // namespace

// ---- data formats ---------------------------------------------------------------

QelDbPropertyDataFormat::QelDbPropertyDataFormat() = default;
QelDbPropertyDataFormat::~QelDbPropertyDataFormat() = default;
const wchar_t* QelDbPropertyDataFormat::dictionaryName() { return L"QEL_PROPERTY_DATA_FORMATS"; }

Korv::ErrorStatus QelDbPropertyDataFormat::create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (!db) return Korv::eNoDrawing;
    QelDict dict(dictionaryName(), QelDbPropertyDataFormat::desc(), db);
    auto* format = new QelDbPropertyDataFormat;
    const Korv::ErrorStatus es = dict.addNewRecord(name, format, id);
    if (es != Korv::eOk) delete format;
    return es;
}

Korv::ErrorStatus QelDbPropertyDataFormat::setPrecision(int decimals) {
    if (decimals < 0 || decimals > 8) return Korv::eBadInput;
    assertWriteEnabled();
    mPrecision = decimals;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertyDataFormat::setSuppressTrailingZeros(bool on) {
    assertWriteEnabled();
    mTrailing = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertyDataFormat::setSuppressLeadingZeros(bool on) {
    assertWriteEnabled();
    mLeading = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertyDataFormat::setSuffix(const wchar_t* text) {
    assertWriteEnabled();
    mSuffix = text ? text : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertyDataFormat::format(const VARIANT& value, const QelPropertyEvalContext*,
                                                  std::wstring& text) const {
    assertReadEnabled();
    switch (value.vt) {
    case VT_EMPTY: text.clear(); return Korv::eOk;
    case VT_R8: text = fixedText(value.dblVal, mPrecision, mTrailing, mLeading); break;
    case VT_R4: text = fixedText(value.fltVal, mPrecision, mTrailing, mLeading); break;
    case VT_I4: text = std::to_wstring(value.lVal); break;
    case VT_I2: text = std::to_wstring(value.iVal); break;
    case VT_BOOL: text = value.boolVal != VARIANT_FALSE ? L"1" : L"0"; break;
    case VT_BSTR: text = value.bstrVal ? value.bstrVal : L""; break;
    default: return Korv::eBadInput;
    }
    if (!text.empty()) text += mSuffix;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertyDataFormat::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kFormatVersion);
    f->writeInt32(mPrecision);
    f->writeBool(mTrailing);
    f->writeBool(mLeading);
    f->writeString(mSuffix);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbPropertyDataFormat::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelproject::readVersion(f, kFormatVersion); es != Korv::eOk) return es;
    Korv::Int32 precision = 2;
    bool trailing = false, leading = false;
    std::wstring suffix;
    f->readInt32(&precision);
    f->readBool(&trailing);
    f->readBool(&leading);
    f->readString(suffix);
    if (Korv::ErrorStatus es = f->filerStatus(); es != Korv::eOk) return es;
    if (precision < 0 || precision > 8) return Korv::eFileCorrupt;
    mPrecision = precision;
    mTrailing = trailing;
    mLeading = leading;
    mSuffix = suffix;
    return Korv::eOk;
}

// ---- definitions -----------------------------------------------------------------

QelDbPropertySetDef::QelDbPropertySetDef() = default;
QelDbPropertySetDef::~QelDbPropertySetDef() = default;

Korv::ErrorStatus QelDbPropertySetDef::create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (!db) return Korv::eNoDrawing;
    QelDictPropertySetDef dict(db);
    auto* def = new QelDbPropertySetDef;
    const Korv::ErrorStatus es = dict.addNewRecord(name, def, id);
    if (es != Korv::eOk) delete def;
    return es;
}

Korv::ErrorStatus QelDbPropertySetDef::setAppliesToFilter(const std::vector<std::wstring>& classNames) {
    assertWriteEnabled();
    mAppliesTo = classNames;
    return Korv::eOk;
}

bool QelDbPropertySetDef::appliesToClassName(const wchar_t* className) const {
    assertReadEnabled();
    if (!className) return false;
    for (const std::wstring& name : mAppliesTo)
        if (sameIgnoringCase(name, className)) return true;
    return false;
}

Korv::ErrorStatus QelDbPropertySetDef::setAppliesToObjects(bool on) {
    assertWriteEnabled();
    mAppliesToObjects = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySetDef::setIsStyleBased(bool styleBased) {
    assertWriteEnabled();
    mStyleBased = styleBased;
    return Korv::eOk;
}

const QelPropertyDef* QelDbPropertySetDef::propertyDefAt(int index) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mProps.size())) return nullptr;
    return &mProps[static_cast<size_t>(index)];
}

const QelPropertyDef* QelDbPropertySetDef::propertyDef(const wchar_t* name) const {
    assertReadEnabled();
    if (!name) return nullptr;
    for (const QelPropertyDef& p : mProps)
        if (p.name == name) return &p;
    return nullptr;
}

Korv::ErrorStatus QelDbPropertySetDef::addPropertyDef(const QelPropertyDef& def) {
    if (def.name.empty()) return Korv::eInvalidKey;
    if (propertyDef(def.name.c_str())) return Korv::eDuplicateKey;
    if (!knownDataType(def.dataType) || !qelproject::isStoredVariant(def.defaultValue)) return Korv::eBadInput;
    assertWriteEnabled();
    mProps.push_back(def);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySetDef::renamePropertyDef(int index, const wchar_t* newName) {
    if (index < 0 || index >= static_cast<int>(mProps.size())) return Korv::eInvalidIndex;
    if (!newName || !*newName) return Korv::eInvalidKey;
    const QelPropertyDef* other = propertyDef(newName);
    if (other && other != &mProps[static_cast<size_t>(index)]) return Korv::eDuplicateKey;
    assertWriteEnabled();
    mProps[static_cast<size_t>(index)].name = newName;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySetDef::getValue(const wchar_t* propertyName, KvDbObjectId objectId,
                                                const KvDbObjectIdArray&, const QelPropertyEvalContext*,
                                                _variant_t& value, QelPropertyDataType& dataType) const {
    const QelPropertyDef* def = propertyDef(propertyName);
    if (!def) return Korv::eKeyAbsent;
    value = def->defaultValue;
    dataType = def->dataType;
    const QelQueryRegistry* registry = QelQueryRegistry::instance();
    if (!def->automatic || registry == nullptr) return Korv::eOk;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, objectId, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    _variant_t answer;
    QelUnitDesc unit;
    if (registry->getValue(obj, def->autoSourceId, answer, unit) == Korv::eOk) {
        value = answer;
        dataType = QelPropertyDataType::kReal;
    }
    obj->close();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySetDef::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kDefVersion);
    f->writeInt32(static_cast<Korv::Int32>(mAppliesTo.size()));
    for (const std::wstring& name : mAppliesTo) f->writeString(name);
    f->writeBool(mStyleBased);
    f->writeInt32(static_cast<Korv::Int32>(mProps.size()));
    for (const QelPropertyDef& p : mProps) {
        f->writeString(p.name);
        f->writeString(p.description);
        f->writeInt16(static_cast<Korv::Int16>(p.dataType));
        qelproject::writeVariant(f, p.defaultValue);
        f->writeHardPointerId(KvDbHardPointerId(p.dataFormat));
    }
    // Version 2: the applies-to-objects switch and the automatic and list settings.
    f->writeBool(mAppliesToObjects);
    for (const QelPropertyDef& p : mProps) {
        f->writeBool(p.automatic);
        f->writeString(p.autoSourceClass);
        f->writeString(p.autoQueryClass);
        f->writeInt32(p.autoSourceId);
        f->writeInt32(p.displayOrder);
        f->writeBool(p.readOnly);
        f->writeBool(p.visible);
    }
    // Version 3: the applies-to-all switch and the automatic sources by class.
    f->writeBool(mAppliesToAll);
    Korv::Int32 sources = 0;
    for (const auto& byProperty : mSources) sources += static_cast<Korv::Int32>(byProperty.second.size());
    f->writeInt32(sources);
    for (const auto& [property, byClass] : mSources)
        for (const auto& [cls, source] : byClass) {
            f->writeString(property);
            f->writeString(cls);
            f->writeString(source.propertyName);
            f->writeInt32(source.code);
            f->writeString(source.dataName);
        }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbPropertySetDef::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kDefVersion) return Korv::eNewerVersion;
    Korv::Int32 n = 0;
    if (Korv::ErrorStatus es = qelproject::readCount(f, n, 2); es != Korv::eOk) return es;
    std::vector<std::wstring> appliesTo(static_cast<size_t>(n));
    for (std::wstring& name : appliesTo) f->readString(name);
    bool styleBased = false;
    f->readBool(&styleBased);
    if (Korv::ErrorStatus es = qelproject::readCount(f, n, 8); es != Korv::eOk) return es;
    std::vector<QelPropertyDef> props(static_cast<size_t>(n));
    for (QelPropertyDef& p : props) {
        Korv::Int16 type = 0;
        KvDbHardPointerId format;
        f->readString(p.name);
        f->readString(p.description);
        f->readInt16(&type);
        qelproject::readVariant(f, p.defaultValue);
        f->readHardPointerId(&format);
        if (f->filerStatus() != Korv::eOk) break;
        p.dataType = static_cast<QelPropertyDataType>(type);
        if (!knownDataType(p.dataType)) f->setFilerStatus(Korv::eFileCorrupt);
        p.dataFormat = format;
    }
    bool appliesToObjects = false;
    if (version >= 2 && f->filerStatus() == Korv::eOk) {
        f->readBool(&appliesToObjects);
        for (QelPropertyDef& p : props) {
            Korv::Int32 source = 0, order = 0;
            f->readBool(&p.automatic);
            f->readString(p.autoSourceClass);
            f->readString(p.autoQueryClass);
            f->readInt32(&source);
            f->readInt32(&order);
            f->readBool(&p.readOnly);
            f->readBool(&p.visible);
            p.autoSourceId = source;
            p.displayOrder = order;
        }
    }
    bool appliesToAll = false;
    std::map<std::wstring, std::map<std::wstring, QelAutoPropertySource>> sources;
    if (version >= 3 && f->filerStatus() == Korv::eOk) {
        f->readBool(&appliesToAll);
        Korv::Int32 count = 0;
        if (Korv::ErrorStatus es = qelproject::readCount(f, count, 5); es != Korv::eOk) return es;
        for (Korv::Int32 i = 0; i < count && f->filerStatus() == Korv::eOk; ++i) {
            std::wstring property, cls;
            QelAutoPropertySource source;
            Korv::Int32 code = 0;
            f->readString(property);
            f->readString(cls);
            f->readString(source.propertyName);
            f->readInt32(&code);
            f->readString(source.dataName);
            source.code = code;
            sources[property][cls] = source;
        }
    }
    if (Korv::ErrorStatus es = f->filerStatus(); es != Korv::eOk) return es;
    mAppliesTo = std::move(appliesTo);
    mAppliesToObjects = appliesToObjects;
    mAppliesToAll = appliesToAll;
    mSources = std::move(sources);
    mStyleBased = styleBased;
    mProps = std::move(props);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySetDef::setAppliesToAll(bool on) {
    assertWriteEnabled();
    mAppliesToAll = on;
    return Korv::eOk;
}

bool QelDbPropertySetDef::autoSource(const wchar_t* propertyName, const wchar_t* className,
                                     QelAutoPropertySource& source) const {
    assertReadEnabled();
    if (propertyName == nullptr || className == nullptr) return false;
    const auto byProperty = mSources.find(propertyName);
    if (byProperty == mSources.end()) return false;
    const auto found = byProperty->second.find(className);
    if (found == byProperty->second.end()) return false;
    source = found->second;
    return true;
}

Korv::ErrorStatus QelDbPropertySetDef::addAutoSource(const wchar_t* propertyName, const wchar_t* className,
                                                     const QelAutoPropertySource& source) {
    if (className == nullptr || *className == 0) return Korv::eInvalidKey;
    if (propertyName == nullptr || propertyDef(propertyName) == nullptr) return Korv::eKeyAbsent;
    assertWriteEnabled();
    mSources[propertyName][className] = source;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySetDef::removeAutoSource(const wchar_t* propertyName, const wchar_t* className) {
    if (propertyName == nullptr || className == nullptr) return Korv::eKeyAbsent;
    const auto byProperty = mSources.find(propertyName);
    if (byProperty == mSources.end() || byProperty->second.count(className) == 0) return Korv::eKeyAbsent;
    assertWriteEnabled();
    byProperty->second.erase(className);
    if (byProperty->second.empty()) mSources.erase(byProperty);
    return Korv::eOk;
}

QelDictPropertySetDef::QelDictPropertySetDef(KvDbDatabase* db)
    : QelDict(dictionaryName(), QelDbPropertySetDef::desc(), db) {}
QelDictPropertySetDef::~QelDictPropertySetDef() = default;
const wchar_t* QelDictPropertySetDef::dictionaryName() { return L"QEL_PROPERTY_SET_DEFS"; }

// ---- property sets ----------------------------------------------------------------

QelDbPropertySet::QelDbPropertySet() = default;
QelDbPropertySet::~QelDbPropertySet() = default;
const wchar_t* QelDbPropertySet::dictionaryName() { return L"QEL_PROPERTY_SETS"; }

Korv::ErrorStatus QelDbPropertySet::setPropertySetDef(KvDbObjectId defId) {
    QelDbPropertySetDef* def = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(def, defId, KvDb::kForRead); es != Korv::eOk) return es;
    std::vector<Item> items;
    for (int i = 0; i < def->numPropertyDefs(); ++i) items.push_back({def->propertyDefAt(i)->name, false, {}});
    def->close();
    assertWriteEnabled();
    mDef = defId;
    mItems = std::move(items);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySet::propertySetDefName(std::wstring& name) const {
    KvDbObject* def = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(def, propertySetDef(), KvDb::kForRead); es != Korv::eOk) return es;
    const KvDbObjectId owner = def->ownerId();
    def->close();
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, owner, KvDb::kForRead) != Korv::eOk) return Korv::eKeyAbsent;
    const Korv::ErrorStatus es = dict->nameAt(propertySetDef(), name);
    dict->close();
    return es;
}

const QelDbPropertySet::Item* QelDbPropertySet::find(const wchar_t* name) const {
    assertReadEnabled();
    if (!name) return nullptr;
    for (const Item& item : mItems)
        if (item.name == name) return &item;
    return nullptr;
}

bool QelDbPropertySet::knowsProperty(const wchar_t* name) const { return find(name) != nullptr; }

bool QelDbPropertySet::storedValue(const wchar_t* name, _variant_t& value) const {
    const Item* item = find(name);
    if (!item || !item->hasValue) return false;
    value = item->value;
    return true;
}

Korv::ErrorStatus QelDbPropertySet::setValue(const wchar_t* name, const VARIANT& value) {
    const Item* item = find(name);
    if (!item) return Korv::eKeyAbsent;
    if (!qelproject::isStoredVariant(value)) return Korv::eBadInput;
    assertWriteEnabled();
    Item& target = mItems[static_cast<size_t>(item - mItems.data())];
    target.hasValue = true;
    target.value = value;
    return Korv::eOk;
}

int QelDbPropertySet::numProperties() const {
    assertReadEnabled();
    return static_cast<int>(mItems.size());
}

const wchar_t* QelDbPropertySet::propertyNameAt(int id) const {
    assertReadEnabled();
    return id >= 0 && id < static_cast<int>(mItems.size()) ? mItems[static_cast<size_t>(id)].name.c_str() : nullptr;
}

Korv::ErrorStatus QelDbPropertySet::propertyIdByName(const wchar_t* name, int& id) const {
    const Item* item = find(name);
    if (!item) return Korv::eKeyAbsent;
    id = static_cast<int>(item - mItems.data());
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySet::getValueAt(int id, _variant_t& value) const {
    const wchar_t* name = propertyNameAt(id);
    if (!name) return Korv::eInvalidIndex;
    const Item& item = mItems[static_cast<size_t>(id)];
    if (item.hasValue) {
        value = item.value;
        return Korv::eOk;
    }
    QelDbPropertySetDef* def = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(def, mDef, KvDb::kForRead); es != Korv::eOk) return es;
    const QelPropertyDef* pd = def->propertyDef(name);
    value = pd ? pd->defaultValue : _variant_t();
    def->close();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySet::getValueTextAt(int id, std::wstring& text) const {
    _variant_t value;
    if (Korv::ErrorStatus es = getValueAt(id, value); es != Korv::eOk) return es;
    wchar_t buffer[64];
    switch (value.vt) {
    case VT_I4:
        std::swprintf(buffer, 64, L"%ld", static_cast<long>(value.lVal));
        text = buffer;
        break;
    case VT_R8:
        std::swprintf(buffer, 64, L"%.15g", value.dblVal);
        text = buffer;
        break;
    case VT_BOOL: text = value.boolVal ? L"1" : L"0"; break;
    case VT_BSTR: text = value.bstrVal ? value.bstrVal : L""; break;
    default: text.clear(); break;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySet::setValueAt(int id, const VARIANT& value) {
    const wchar_t* name = propertyNameAt(id);
    if (!name) return Korv::eInvalidIndex;
    return setValue(name, value);
}

Korv::ErrorStatus QelDbPropertySet::setValueFromText(int id, const wchar_t* text) {
    const wchar_t* name = propertyNameAt(id);
    if (!name) return Korv::eInvalidIndex;
    QelPropertyDataType type = QelPropertyDataType::kText;
    QelDbPropertySetDef* def = nullptr;
    if (kvdbOpenObject(def, mDef, KvDb::kForRead) == Korv::eOk) {
        if (const QelPropertyDef* pd = def->propertyDef(name)) type = pd->dataType;
        def->close();
    }
    const std::wstring input = text ? text : L"";
    wchar_t* end = nullptr;
    switch (type) {
    case QelPropertyDataType::kInteger: {
        const long v = std::wcstol(input.c_str(), &end, 10);
        if (input.empty() || *end != 0) return Korv::eBadInput;
        return setValue(name, _variant_t(static_cast<long>(v)));
    }
    case QelPropertyDataType::kReal: {
        const double v = std::wcstod(input.c_str(), &end);
        if (input.empty() || *end != 0) return Korv::eBadInput;
        return setValue(name, _variant_t(v));
    }
    case QelPropertyDataType::kTrueFalse:
        if (input != L"0" && input != L"1") return Korv::eBadInput;
        return setValue(name, _variant_t(input == L"1"));
    default: return setValue(name, _variant_t(input.c_str()));
    }
}

Korv::ErrorStatus QelDbPropertySet::clearValue(const wchar_t* name) {
    const Item* item = find(name);
    if (!item) return Korv::eKeyAbsent;
    assertWriteEnabled();
    Item& target = mItems[static_cast<size_t>(item - mItems.data())];
    target.hasValue = false;
    target.value.Clear();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbPropertySet::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kSetVersion);
    f->writeHardPointerId(KvDbHardPointerId(mDef));
    f->writeInt32(static_cast<Korv::Int32>(mItems.size()));
    for (const Item& item : mItems) {
        f->writeString(item.name);
        f->writeBool(item.hasValue);
        qelproject::writeVariant(f, item.value);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbPropertySet::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbObject::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelproject::readVersion(f, kSetVersion); es != Korv::eOk) return es;
    KvDbHardPointerId def;
    f->readHardPointerId(&def);
    Korv::Int32 n = 0;
    if (Korv::ErrorStatus es = qelproject::readCount(f, n, 4); es != Korv::eOk) return es;
    std::vector<Item> items(static_cast<size_t>(n));
    for (Item& item : items) {
        f->readString(item.name);
        f->readBool(&item.hasValue);
        qelproject::readVariant(f, item.value);
        if (f->filerStatus() != Korv::eOk) break;
    }
    if (Korv::ErrorStatus es = f->filerStatus(); es != Korv::eOk) return es;
    mDef = def;
    mItems = std::move(items);
    return Korv::eOk;
}

// ---- attaching -------------------------------------------------------------------

namespace qelproject {

KvDbObjectIdArray propertySetsOf(const KvDbObject* object) {
    KvDbObjectIdArray ids;
    if (!object) return ids;
    KvDbDictionary* ext = nullptr;
    if (kvdbOpenObject(ext, object->extensionDictionary(), KvDb::kForRead) != Korv::eOk) return ids;
    KvDbObject* sub = nullptr;
    if (ext->getAt(QelDbPropertySet::dictionaryName(), sub, KvDb::kForRead) == Korv::eOk) {
        if (auto* sets = KvDbDictionary::cast(sub)) {
            std::unique_ptr<KvDbDictionaryIterator> it(sets->newIterator());
            for (; !it->done(); it->next()) ids.append(it->objectId());
        }
        sub->close();
    }
    ext->close();
    return ids;
}

namespace {
// The sub-dictionary of the sets, made on demand, open for write.
Korv::ErrorStatus openSetsForWrite(KvDbObject* object, KvDbDictionary*& sets) {
    sets = nullptr;
    if (object->extensionDictionary().isNull())
        if (Korv::ErrorStatus es = object->createExtensionDictionary(); es != Korv::eOk) return es;
    KvDbDictionary* ext = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(ext, object->extensionDictionary(), KvDb::kForWrite); es != Korv::eOk)
        return es;
    KvDbObject* sub = nullptr;
    Korv::ErrorStatus es = ext->getAt(QelDbPropertySet::dictionaryName(), sub, KvDb::kForWrite);
    if (es == Korv::eOk) {
        sets = KvDbDictionary::cast(sub);
        if (!sets) {
            sub->close();
            es = Korv::eWrongClass;
        }
    } else if (es == Korv::eKeyAbsent) {
        sets = new KvDbDictionary;
        es = ext->setAt(QelDbPropertySet::dictionaryName(), sets);
        if (es != Korv::eOk) {
            delete sets;
            sets = nullptr;
        }
    }
    ext->close();
    return es;
}
} // namespace

Korv::ErrorStatus attachPropertySet(KvDbObject* object, KvDbObjectId defId, KvDbObjectId& setId) {
    setId = KvDbObjectId();
    if (!object) return Korv::eBadInput;
    if (object->objectId().isNull()) return Korv::eNotInDatabase;
    for (const KvDbObjectId& id : propertySetsOf(object)) {
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool same = set->propertySetDef() == defId;
        set->close();
        if (same) return Korv::eDuplicateKey;
    }
    auto* set = new QelDbPropertySet;
    {
        // The definition is read before anything is made.
        QelDbPropertySetDef* def = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(def, defId, KvDb::kForRead); es != Korv::eOk) {
            delete set;
            return es;
        }
        def->close();
    }
    if (Korv::ErrorStatus es = set->setPropertySetDef(defId); es != Korv::eOk) {
        delete set;
        return es;
    }
    KvDbDictionary* sets = nullptr;
    Korv::ErrorStatus es = openSetsForWrite(object, sets);
    if (es != Korv::eOk) {
        delete set;
        return es;
    }
    std::wstring key;
    for (unsigned n = sets->numEntries() + 1;; ++n) {
        key = L"PropertySet" + std::to_wstring(n);
        if (!sets->has(key.c_str())) break;
    }
    es = sets->setAt(key.c_str(), set, setId);
    sets->close();
    if (es != Korv::eOk) {
        delete set;
        return es;
    }
    set->close();
    return Korv::eOk;
}

bool dataTypeOfValueKind(int kind, QelPropertyDataType& type) {
    // The one place where the modules' value kinds meet the host's data types.
    static const QelPropertyDataType kTypes[] = {QelPropertyDataType::kInteger, QelPropertyDataType::kReal,
                                                 QelPropertyDataType::kText};
    if (kind < 0 || kind > 2) return false;
    type = kTypes[kind];
    return true;
}

void initPropertySetClasses() {
    qelbase::initFrameworkClasses();
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders(
            {QelDbPropertySet::className(), QelDbPropertySetDef::className(), QelDbPropertyDataFormat::className()});
    }
    QelDbPropertyDataFormat::rxInit();
    QelDbPropertySetDef::rxInit();
    QelDbPropertySet::rxInit();
    QelDictPropertySetDef::rxInit();
    kvrxBuildClassHierarchy();
}

} // namespace qelproject

namespace {
struct PropertySetClassesAtLoad {
    PropertySetClassesAtLoad() { qelproject::initPropertySetClasses(); }
} gPropertySetClassesAtLoad;
} // namespace

Korv::ErrorStatus qelproject::standardDataFormat(KvDbDatabase* db, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (db == nullptr) return Korv::eNoDrawing;
    QelDict dict(QelDbPropertyDataFormat::dictionaryName(), QelDbPropertyDataFormat::desc(), db);
    id = dict.getAt(QelDict::standardEntryName());
    if (!id.isNull()) return Korv::eOk;
    return QelDbPropertyDataFormat::create(db, QelDict::standardEntryName(), id);
}
